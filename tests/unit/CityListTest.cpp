// The places the city picker offers: names split at the last comma, breaks,
// unnamed points and circle rims skipped, sorting without regard to case
// and neighbours merged only when every field is equal.
#include "Common/CityList.h"
#include "Common/MapList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

MapPoint Named(const wxString& name, double lat = 1, double lon = 2, int type = MapPointMarked)
{
    MapPoint p;
    p.lat = lat;
    p.lon = lon;
    p.name = name;
    p.type = type;
    return p;
}

MapPoint Break()
{
    MapPoint p;
    p.lat = -999;
    p.type = MapPointBreak;
    return p;
}

std::vector<wxString> Cities(const CityList& list)
{
    std::vector<wxString> out;
    for (const CityPoint& p : list)
        out.push_back(p.city);
    return out;
}

} // namespace

TEST(CityList, NamesSplitAtTheLastComma)
{
    struct Case
    {
        const char* name;
        bool split;
        const char* city;
        const char* country;
    };
    const Case cases[] = {
        {"A, B, C", true, "A, B", "C"},
        {"X ,Y", true, "X ", "Y"},
        {"Nowhere", true, "Nowhere", ""},
        {"Lima,\t  Peru", true, "Lima", "Peru"},
        {",Leading", true, "", "Leading"},
        {"A, B, C", false, "A, B, C", ""},
        {"Trailing,", true, "Trailing", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MapList places;
        places.push_back(Named(wxString::FromUTF8(c.name)));
        CityList list;
        list.LoadFromMapList(places, c.split);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().city, wxString::FromUTF8(c.city));
        EXPECT_EQ(list.front().country, wxString::FromUTF8(c.country));
    }
}

TEST(CityList, BreaksUnnamedPointsAndCircleRimsGiveNoPlace)
{
    MapList places;
    places.push_back(Break());
    places.push_back(Named(""));
    places.push_back(Named("NaN place", std::numeric_limits<double>::quiet_NaN()));
    places.push_back(Named("Beyond the pole", -90.5));
    // A circle as the place-file reader builds it: break, unnamed header,
    // named centre, rim whose last point has the name again, break.
    places.push_back(Break());
    places.push_back(Named("", 5, 0, MapPointCircle));
    places.push_back(Named("Ring", -10, 20, MapPointCircle));
    for (int i = 0; i < 5; ++i)
        places.push_back(Named(i == 4 ? "Ring" : "", -10.5, 20, MapPointCircle));
    places.push_back(Break());
    places.push_back(Named("After", 3, 4));
    // A circle cut short by the end of the list.
    places.push_back(Named("Open ring", 7, 8, MapPointCircle));
    places.push_back(Named("Open ring", 7.5, 8, MapPointCircle));

    CityList list;
    list.LoadFromMapList(places, true);
    EXPECT_EQ(Cities(list), (std::vector<wxString>{"Ring", "After", "Open ring"}));
    EXPECT_DOUBLE_EQ(list.front().lat, -10);
    EXPECT_DOUBLE_EQ(list.front().lon, 20);
}

TEST(CityList, OnlyAnAbsoluteAltitudeIsASiteAltitude)
{
    MapList places;
    MapPoint absolute = Named("Absolute");
    absolute.alt = 120;
    MapPoint relative = Named("Relative");
    relative.alt = 120;
    relative.altMode = 1;
    places.push_back(absolute);
    places.push_back(relative);
    CityList list;
    list.LoadFromMapList(places, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list.front().alt, 120);
    EXPECT_DOUBLE_EQ(list.back().alt, -9999);
}

TEST(CityList, SortsWithoutCaseAndMergesOnlyEqualNeighbours)
{
    MapList places;
    places.push_back(Named("Bravo", 1, 1));
    places.push_back(Named("alpha", 1, 1));
    places.push_back(Named("Charlie", 1, 1));
    places.push_back(Named("Bravo", 1, 1)); // the same place again: merged
    places.push_back(Named("Bravo", 5, 5)); // same name elsewhere: kept
    places.push_back(Named("ALPHA", 1, 1)); // differs in case only: kept
    places.push_back(Named("Alp", 1, 1));   // a prefix sorts first
    CityList list;
    list.LoadFromMapList(places, true);
    list.SortAndRemoveDuplicates();
    EXPECT_EQ(Cities(list),
              (std::vector<wxString>{"Alp", "alpha", "ALPHA", "Bravo", "Bravo", "Charlie"}));
    // Stable: equal names keep their file order.
    auto bravo = std::next(list.begin(), 3);
    EXPECT_DOUBLE_EQ(bravo->lat, 1);
    EXPECT_DOUBLE_EQ(std::next(bravo)->lat, 5);

    CityList empty;
    empty.SortAndRemoveDuplicates();
    EXPECT_TRUE(empty.empty());
}

// Before, the names were compared after the C library's conversion, which
// under LANG=C gave an empty text for every name with a letter beyond ASCII,
// so "Côte d'Ivoire" sorted before "Abidjan".
TEST(CityList, NamesBeyondAsciiSortByTheirLettersUnderTheCLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    MapList places;
    places.push_back(Named(wxString::FromUTF8("Zürich")));
    places.push_back(Named(wxString::FromUTF8("Côte")));
    places.push_back(Named("Abidjan"));
    places.push_back(Named("Dakar"));
    CityList list;
    list.LoadFromMapList(places, true);
    list.SortAndRemoveDuplicates();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(Cities(list), (std::vector<wxString>{"Abidjan", wxString::FromUTF8("Côte"), "Dakar",
                                                   wxString::FromUTF8("Zürich")}));
    EXPECT_LT(CityList::CompareNoCase(wxString::FromUTF8("Côte"), "Dakar"), 0);
    EXPECT_GT(CityList::CompareNoCase(wxString::FromUTF8("Côte"), "Abidjan"), 0);
    EXPECT_EQ(CityList::CompareNoCase("bravo", "BRAVO"), 0);
}
