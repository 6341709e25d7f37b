// Names sorted and matched without regard to case in one order whatever the
// locale: every letter lowered by its Unicode simple case mapping, then
// compared by code point, a prefix first, equal names in their file order.
// Before, the C library's towlower, wxString::CmpNoCase and Lower()/Upper()
// changed only ASCII letters under LANG=C: İstanbul sorted after Zürich and
// "Ärhus" and "ärhus" sorted apart, and the filter "ärhus" found no ÄRHUS.
#include "Common/CityList.h"
#include "Common/CitySelectDlg.h"
#include "Common/MapList.h"
#include "Common/SatSelectDlg.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// The whole locale for the life of the object.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

const char* const kLocales[] = {"C", "C.UTF-8"};

// In file order.
const char* const kNames[] = {"Øresund", "ärhus", "Zürich",   "İzmir", "Abidjan", "ßad", "Ärhus",
                              "Ibiza",   "Öland", "İstanbul", "Jena",  "zulu",    "Zul"};

// Written from the rule: U+0130 İ lowers to i (U+0069), so İstanbul and
// İzmir stand among the i's; after z come ß (U+00DF), ä (U+00E4), ö
// (U+00F6) and ø (U+00F8); Zul is a prefix of zulu; "ärhus" and "Ärhus" are
// one name, kept in file order.
const std::vector<std::string> kSorted = {"Abidjan", "Ibiza", "İstanbul", "İzmir", "Jena",
                                          "Zul",     "zulu",  "Zürich",   "ßad",   "ärhus",
                                          "Ärhus",   "Öland", "Øresund"};

std::vector<std::string> Utf8(const std::vector<wxString>& texts)
{
    std::vector<std::string> out;
    for (const wxString& text : texts)
        out.push_back(text.utf8_string());
    return out;
}

std::vector<std::string> Names(const TLEList& list)
{
    std::vector<std::string> out;
    for (const TLEData& record : list)
        out.push_back(record.name.utf8_string());
    return out;
}

TLEList Records()
{
    TLEList list;
    for (const char* name : kNames)
        list.Add(TLEData{wxString::FromUTF8(name), TleTest::kLine1_88888, TleTest::kLine2_88888});
    return list;
}

} // namespace

TEST(NameOrder, EveryNameSortGivesOneOrderUnderEveryLocale)
{
    TempDir dir;
    std::string tle;
    for (const char* name : kNames)
        tle +=
            std::string(name) + "\n" + TleTest::kLine1_88888 + "\n" + TleTest::kLine2_88888 + "\n";
    const wxString tlePath = dir.File("names.tle");
    ASSERT_TRUE(WriteFile(tlePath, tle));

    for (const char* locale : kLocales)
    {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.Ok()) << "locale " << locale << " is not installed";

        // The city list, as the city picker builds it.
        MapList places;
        for (const char* name : kNames)
        {
            MapPoint place;
            place.type = MapPointMarked;
            place.name = wxString::FromUTF8(name) + ", " + wxString::FromUTF8(name);
            place.lat = static_cast<double>(places.size()); // no two alike
            places.push_back(place);
        }
        CityList cities;
        cities.LoadFromMapList(places, true);
        cities.SortAndRemoveDuplicates();
        std::vector<wxString> cityNames;
        for (const CityPoint& city : cities)
            cityNames.push_back(city.city);
        EXPECT_EQ(Utf8(cityNames), kSorted) << "CityList::SortAndRemoveDuplicates";

        // The city picker's column sorts, from file order.
        CityList unsorted;
        unsorted.LoadFromMapList(places, true);
        const std::vector<const CityPoint*> index = [&]
        {
            std::vector<const CityPoint*> out;
            for (const CityPoint& city : unsorted)
                out.push_back(&city);
            return out;
        }();
        for (auto compare : {CitySelectDlg::CompareByCity, CitySelectDlg::CompareByCountry})
        {
            std::vector<wxIntPtr> rows;
            for (std::size_t i = 0; i < index.size(); ++i)
                rows.push_back(static_cast<wxIntPtr>(i));
            std::stable_sort(rows.begin(), rows.end(),
                             [&](wxIntPtr a, wxIntPtr b)
                             { return compare(a, b, reinterpret_cast<wxIntPtr>(&index)) < 0; });
            std::vector<wxString> shown;
            for (wxIntPtr row : rows)
                shown.push_back(compare == CitySelectDlg::CompareByCity
                                    ? index[static_cast<std::size_t>(row)]->city
                                    : index[static_cast<std::size_t>(row)]->country);
            EXPECT_EQ(Utf8(shown), kSorted) << "a column sort of the city picker";
        }

        // Element sets as a TLE file is read, and as CompareNames orders them.
        TLEList read;
        ASSERT_TRUE(read.LoadFile(tlePath));
        EXPECT_EQ(Names(read), kSorted) << "the TLE text reader's sort";
        TLEList records = Records();
        records.sort(TLEList::CompareNames);
        EXPECT_EQ(Names(records), kSorted) << "TLEList::CompareNames";

        // The satellite picker's name column: its keys and its callback.
        const TLEList source = Records();
        std::vector<const TLEData*> byIndex;
        for (const TLEData& record : source)
            byIndex.push_back(&record);
        std::vector<wxIntPtr> rows;
        for (std::size_t i = 0; i < byIndex.size(); ++i)
            rows.push_back(static_cast<wxIntPtr>(i));
        std::stable_sort(rows.begin(), rows.end(),
                         [&](wxIntPtr a, wxIntPtr b) {
                             return SatSelectDlg::CompareByName(
                                        a, b, reinterpret_cast<wxIntPtr>(&byIndex)) < 0;
                         });
        std::vector<wxString> shown;
        for (wxIntPtr row : rows)
            shown.push_back(byIndex[static_cast<std::size_t>(row)]->name);
        EXPECT_EQ(Utf8(shown), kSorted) << "SatSelectDlg::CompareByName";
        EXPECT_EQ(SatSelectDlg::NameKey(TLEData{wxString::FromUTF8("İzmir ÄØÖ ẞ Ǆ"), "", ""})
                      .utf8_string(),
                  "izmir äøö ß ǆ");
    }
}

TEST(NameOrder, TheFilterFindsTheSameNamesUnderEveryLocale)
{
    // The filter is compared in capitals with the names as stored.
    const char* const names[] = {"ÄRHUS NORD", "Ärhus",  "ISS (ZARYA)", "İSTANBUL SAT",
                                 "ÖLAND 1",    "ØRSTED", "STRAßE"};
    const struct
    {
        const char* filter;
        std::vector<std::string> listed;
    } cases[] = {
        {"ärhus", {"ÄRHUS NORD"}},
        {"Ärhus", {"ÄRHUS NORD"}},
        {"iss", {"ISS (ZARYA)"}},
        // the dotless ı has the capital I; the dotted İ is a capital of its own
        {"ıss", {"ISS (ZARYA)"}},
        {"İstanbul", {"İSTANBUL SAT"}},
        {"öland", {"ÖLAND 1"}},
        {"ørsted", {"ØRSTED"}},
        // ß has no capital of one letter: it stays ß
        {"straße", {"STRAßE"}},
    };
    for (const char* locale : kLocales)
    {
        const ScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.Ok()) << "locale " << locale << " is not installed";
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(locale) + " / " + c.filter);
            std::vector<std::string> listed;
            for (const char* name : names)
                if (SatSelectDlg::NameMatches(wxString::FromUTF8(name),
                                              wxString::FromUTF8(c.filter)))
                    listed.push_back(name);
            EXPECT_EQ(listed, c.listed);
        }
    }
}
