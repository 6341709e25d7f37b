// A set that lacks one of its six orbital elements is refused, in every form
// the value can be missing in; before, it loaded with 0 (an equatorial orbit
// for a missing inclination) and a short CSV row was skipped without a word.
// A missing EPOCH stays refused and the other keys keep their default of 0.
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/OmmTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace OmmTestFiles;

namespace
{

const char* const kOrbital[] = {"MEAN_MOTION",    "ECCENTRICITY",      "INCLINATION",
                                "RA_OF_ASC_NODE", "ARG_OF_PERICENTER", "MEAN_ANOMALY"};

// The header's keys with those given moved to its end, in that order.
std::vector<std::string> KeysEndingWith(const std::vector<std::string>& last)
{
    std::vector<std::string> order;
    for (const Key& k : Keys())
        if (std::find(last.begin(), last.end(), k.key) == last.end())
            order.push_back(k.key);
    order.insert(order.end(), last.begin(), last.end());
    return order;
}

// One way a value can be missing: the file of a complete set FIRST and a
// set SECOND without the key's value.
struct MissingForm
{
    const char* what;
    const char* extension;
    std::function<std::string(const std::string& key)> file;
};

const std::vector<MissingForm>& MissingForms()
{
    static const std::vector<MissingForm> forms = {
        {"JSON member absent", "json",
         [](const std::string& key) {
             return Json({Named("FIRST"), Named("SECOND", {{key, kAbsent}})});
         }},
        {"JSON null", "json",
         [](const std::string& key) {
             return Json({Named("FIRST"), Named("SECOND", {{key, "null"}})});
         }},
        {"JSON blank string", "json",
         [](const std::string& key) {
             return Json({Named("FIRST"), Named("SECOND", {{key, "\" \""}})});
         }},
        {"XML element absent", "xml",
         [](const std::string& key) {
             return Xml({Named("FIRST"), Named("SECOND", {{key, kAbsent}})});
         }},
        {"XML element empty", "xml",
         [](const std::string& key) {
             return Xml({Named("FIRST"), Named("SECOND", {{key, ""}})});
         }},
        {"XML element of blanks and a comment", "xml",
         [](const std::string& key) {
             return Xml({Named("FIRST"), Named("SECOND", {{key, " <!-- none --> "}})});
         }},
        {"CSV blank cell inside the row", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"), Named("SECOND", {{key, " "}})},
                        KeysEndingWith({key, "OBJECT_ID"}));
         }},
        {"CSV blank last cell", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"), Named("SECOND", {{key, ""}})}, KeysEndingWith({key}));
         }},
        {"CSV row one cell short", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"), Named("SECOND", {{key, kAbsent}})}, KeysEndingWith({key}));
         }},
        {"CSV row two cells short", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"),
                         Named("SECOND", {{key, kAbsent}, {"OBJECT_ID", kAbsent}})},
                        KeysEndingWith({key, "OBJECT_ID"}));
         }},
    };
    return forms;
}

class MissingValue : public ElementFileTests::Fixture
{
};

TEST_F(MissingValue, EveryFormOfAMissingOrbitalElementIsRefusedWithTheKeyNamed)
{
    for (const MissingForm& form : MissingForms())
        for (const char* key : kOrbital)
        {
            SCOPED_TRACE(std::string(form.what) + ", " + key);
            const wxString path = Write((std::string("missing.") + form.extension).c_str(), form.file(key));
            log.Clear();
            EXPECT_FALSE(list.LoadFile(path));
            EXPECT_EQ(ElementFileTests::Names(list), std::vector<wxString>{"FIRST"});
            EXPECT_TRUE(log.Contains(
                wxLOG_Error,
                wxString::Format("Invalid value for %s, on satellite: SECOND\nValue: \nFile: %s",
                                 key, path)))
                << log.Dump();
        }
}

TEST_F(MissingValue, AMissingEpochIsRefused)
{
    for (const MissingForm& form : MissingForms())
    {
        SCOPED_TRACE(form.what);
        const wxString path = Write((std::string("epoch.") + form.extension).c_str(), form.file("EPOCH"));
        log.Clear();
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(ElementFileTests::Names(list), std::vector<wxString>{"FIRST"});
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid value for EPOCH, on satellite: SECOND\n"))
            << log.Dump();
    }
}

TEST_F(MissingValue, TheOtherKeysKeepTheirZero)
{
    // The fields of a zero value as the format writes them.
    const struct
    {
        const char* key;
        int line, from, to;
        const char* zero;
    } keys[] = {
        {"BSTAR", 1, 54, 61, " 00000+0"},
        {"MEAN_MOTION_DOT", 1, 34, 43, " .00000000"},
        {"MEAN_MOTION_DDOT", 1, 45, 52, " 00000+0"},
        {"ELEMENT_SET_NO", 1, 65, 68, "   0"},
        {"REV_AT_EPOCH", 2, 64, 68, "    0"},
    };
    for (const MissingForm& form : MissingForms())
        for (const auto& k : keys)
        {
            SCOPED_TRACE(std::string(form.what) + ", " + k.key);
            const wxString path = Write((std::string("zero.") + form.extension).c_str(), form.file(k.key));
            log.Clear();
            ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
            EXPECT_EQ(log.Count(wxLOG_Error), 0);
            ASSERT_EQ(ElementFileTests::Names(list), (std::vector<wxString>{"FIRST", "SECOND"}));
            const TLEData& second = list.back();
            EXPECT_EQ(Columns((k.line == 1 ? second.line1 : second.line2).ToStdString(), k.from, k.to),
                      k.zero);
            // and the orbital elements are the file's
            EXPECT_EQ(Columns(second.line2.ToStdString(), 9, 16), " 51.6416");
        }
}

TEST_F(MissingValue, ACsvHeaderWithoutAColumnSkipsEveryRowAsBefore)
{
    std::vector<std::string> order;
    for (const Key& k : Keys())
        if (std::string(k.key) != "INCLINATION")
            order.push_back(k.key);
    const wxString path = Write("no-column.csv", Csv({Named("FIRST"), Named("SECOND")}, order));
    EXPECT_TRUE(list.LoadFile(path));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.skippedRecords, 2);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

TEST_F(MissingValue, AShortRowOfAPublishedTableIsRefused)
{
    // The second row ends after three of its 17 cells.
    const wxString path = TestSupport::DataDir() + "/tlecmd/short_row.csv";
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_EQ(ElementFileTests::Names(list), std::vector<wxString>{"VANGUARD 1"});
    EXPECT_TRUE(log.Contains(
        wxLOG_Error, "Invalid value for MEAN_MOTION, on satellite: ISS (ZARYA)\nValue: \nFile: " + path))
        << log.Dump();
}

TEST_F(MissingValue, AnXmlSegmentTakesTheElementsOfTheOneBeforeIt)
{
    // The record runs on from segment to segment, its values with it: the
    // second segment holds only a name, and every element was given.
    std::string file = Xml({Named("FIRST")});
    const std::string end = "</segment>";
    file.insert(file.find(end) + end.size(),
                "<segment><metadata><OBJECT_NAME>SECOND</OBJECT_NAME></metadata></segment>");
    const wxString path = Write("segments.xml", file);
    ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
    ASSERT_EQ(ElementFileTests::Names(list), (std::vector<wxString>{"FIRST", "SECOND"}));
    EXPECT_EQ(list.back().line2, list.front().line2);
}

} // namespace
