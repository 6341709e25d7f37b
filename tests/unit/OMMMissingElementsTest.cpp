// A set that lacks one of its six orbital elements is refused, in every form
// the value can be missing in; before, it loaded with 0 (an equatorial orbit
// for a missing inclination). A missing EPOCH stays refused and the other
// keys keep their default of 0. A CSV row that lacks a cell altogether (a
// download cut short) is no set: it is named, counted and passed over, and
// the rows after it load; before, it loaded with the lost values as 0.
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
    };
    return forms;
}

// The forms of a CSV row that lacks the key's cell: the file of a complete
// set FIRST and the set SECOND, its row ending before that cell.
const std::vector<MissingForm>& CutForms()
{
    static const std::vector<MissingForm> forms = {
        {"CSV blank last cell after a final comma", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"), Named("SECOND", {{key, ""}})}, KeysEndingWith({key}));
         }},
        {"CSV row one cell short", "csv",
         [](const std::string& key) {
             return Csv({Named("FIRST"), Named("SECOND", {{key, kAbsent}})}, KeysEndingWith({key}));
         }},
        {"CSV row two cells short", "csv",
         [](const std::string& key) {
             const std::string other = key == "OBJECT_ID" ? "EPOCH" : "OBJECT_ID";
             return Csv({Named("FIRST"), Named("SECOND", {{key, kAbsent}, {other, kAbsent}})},
                        KeysEndingWith({key, other}));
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
    // a cut row too: no row can hold a set, so none is named
    const wxString path = Write(
        "no-column.csv",
        Csv({Named("FIRST"), Named("SECOND"), Named("CUT", {{"MEAN_MOTION_DDOT", kAbsent}})},
            order));
    EXPECT_TRUE(list.LoadFile(path));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.skippedRecords, 3);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

class CutRow : public ElementFileTests::Fixture
{
protected:
    // The load is true, the sets named are those loaded, and the cut rows
    // were each named once and counted.
    void ExpectSkipped(const wxString& path, const std::vector<wxString>& names, int cut)
    {
        log.Clear();
        EXPECT_TRUE(list.LoadFile(path)) << log.Dump();
        EXPECT_EQ(ElementFileTests::Names(list), names);
        EXPECT_EQ(list.skippedRecords, cut);
        EXPECT_EQ(log.Entries().size(), static_cast<std::size_t>(cut)) << log.Dump();
        for (const TestSupport::LogEntry& e : log.Entries())
        {
            EXPECT_EQ(e.level, wxLOG_Error);
            EXPECT_EQ(e.text, "Error in CSV TLE file format: " + path);
        }
    }
};

TEST_F(CutRow, ARowLackingTheCellOfAnyColumnIsNamedAndSkipped)
{
    for (const MissingForm& form : CutForms())
        for (const Key& k : Keys())
        {
            SCOPED_TRACE(std::string(form.what) + ", " + k.key);
            ExpectSkipped(Write("cut.csv", form.file(k.key)), {"FIRST"}, 1);
        }
}

TEST_F(CutRow, ALastRowCutShortLoadsTheRowsBeforeIt)
{
    // A download stopped inside the last row: it has no line end, and the
    // cells after the cut are gone.
    const std::string header = Csv({});
    const std::string row = Csv({Values{}}).substr(header.size());
    // The row through the first place it holds the text.
    auto through = [&](const std::string& text) {
        EXPECT_NE(row.find(text), std::string::npos) << text;
        return row.substr(0, row.find(text) + text.size());
    };
    const struct
    {
        const char* what;
        std::string row;
    } cases[] = {
        {"after MEAN_ANOMALY", through(",325.0288")},
        {"after MEAN_ANOMALY and its comma", through(",325.0288,")},
        {"after NORAD_CAT_ID", through(",25544")},
        {"after REV_AT_EPOCH", through(",56353")},
        {"inside MEAN_MOTION_DOT", through(",-0.000011606,-0.000")},
        {"after MEAN_MOTION_DOT and its comma", through(",-0.00002182,")},
        {"inside EPOCH", through(",2008-09")},
        {"after the name", through("ISS (ZARYA)")},
    };
    const std::string rows = Csv({Named("FIRST"), Named("SECOND")});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectSkipped(Write("cut.csv", rows + c.row), {"FIRST", "SECOND"}, 1);
        // and with its line end, as another tool may have written it
        ExpectSkipped(Write("cut.csv", rows + c.row + "\r\n"), {"FIRST", "SECOND"}, 1);
    }
}

TEST_F(CutRow, ARowCutBeforeItsOrbitalElementsDoesNotStopTheRowsAfterIt)
{
    const std::string head = Csv({Named("FIRST")});
    const std::string tail = Csv({Named("SECOND"), Named("THIRD")});
    const wxString path =
        Write("middle.csv", head + "CUT,1998-067A,2008-09-20T12:00:00\n" +
                                "CUT TOO,1998-067A,2008-09-20T12:00:00,15.7\n" +
                                tail.substr(tail.find('\n') + 1));
    ExpectSkipped(path, {"FIRST", "SECOND", "THIRD"}, 2);
}

TEST_F(CutRow, AShortRowOfAPublishedTableIsSkipped)
{
    // The second row ends after three of its 17 cells; its columns come
    // in the reverse of the published order.
    ExpectSkipped(TestSupport::DataDir() + "/tlecmd/short_row.csv",
                  {"geo relay", "OBJECT A", "VANGUARD 1"}, 1);
}

TEST_F(CutRow, EmptyLinesAndLinesOfBlanksAreNoRecords)
{
    const struct
    {
        const char* what;
        std::vector<std::string> order;
    } headers[] = {{"name first", {}}, {"name last", KeysEndingWith({"OBJECT_NAME"})}};
    for (const auto& h : headers)
    {
        SCOPED_TRACE(h.what);
        const std::string head = Csv({}, h.order);
        const std::string first = Csv({Named("FIRST")}, h.order).substr(head.size());
        const std::string second = Csv({Named("SECOND")}, h.order).substr(head.size());
        ExpectSkipped(Write("blank.csv", head + "\n" + first + "\r\n \t\n" + second + "\n   "),
                      {"FIRST", "SECOND"}, 0);
        ExpectSkipped(Write("blank.csv", head + first + second + "\t \n\n"), {"FIRST", "SECOND"},
                      0);
    }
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
