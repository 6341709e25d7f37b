// Element files as other tools write them: two-line sets without names,
// OMM values with white space around them or in the day-of-year epoch form,
// values the TLE lines cannot hold, nameless sets, and saving beside a
// relative path.
#include "Common/CSVTable.h"
#include "Common/OMMElements.h"
#include "Common/StagedFile.h"
#include "Common/TLEElements.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/TextEncodingsSupport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TestSupport;
using ElementFileTests::Names;

namespace
{

const char* const kIss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const char* const kIss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

std::string WithChecksum(std::string line)
{
    line.resize(68);
    line += char('0' + TLEChecksum(wxString(line)));
    return line;
}
// The ISS lines under another catalogue number, written as given ("00634",
// "  858").
std::string Line(const char* iss, const std::string& number)
{
    return WithChecksum(std::string(iss, 2) + number + (iss + 7));
}

class UserFiles : public ElementFileTests::Fixture
{
};

// ---- TLE text -------------------------------------------------------------------

// Before, Space-Track's two-line files failed on their first set with
// "Bad Checksum": the line 1 was taken as a name.
TEST_F(UserFiles, TwoLineSetsAreNamedByTheirCatalogueNumber)
{
    const std::string a1 = Line(kIss1, "00634"), a2 = Line(kIss2, "00634");
    const std::string b1 = Line(kIss1, "  858"), b2 = Line(kIss2, "  858");
    ASSERT_TRUE(list.LoadFile(Write("two.txt", a1 + "\r\n" + a2 + "\r\n" + b1 + "\r\n" + b2 + "\r\n")))
        << log.Dump();
    EXPECT_EQ(Names(list), (std::vector<wxString>{"00634", "858"}));
    EXPECT_EQ(list.front().line1, a1);
    EXPECT_EQ(list.front().line2, a2);
    EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();

    // one two-line set among three-line ones, and a last line without an end
    const std::string mixed = std::string("ISS\n") + kIss1 + "\n" + kIss2 + "\n" + a1 + "\n" + a2 +
                              "\n" + "ZARYA\n" + kIss1 + "\n" + kIss2;
    ASSERT_TRUE(list.LoadFile(Write("mixed.tle", mixed))) << log.Dump();
    EXPECT_EQ(Names(list), (std::vector<wxString>{"00634", "ISS", "ZARYA"}));

    // a line 1 followed by line 2 of another set is refused, named by the
    // number of its line 1 (before, "Bad Checksum" with line 1 as the name)
    log.Clear();
    EXPECT_FALSE(list.LoadFile(Write("odd.tle", a1 + "\n" + b2 + "\n" + b1 + "\n")));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "TLE Format Error, Line 2 of another satellite, Sat: 00634"))
        << log.Dump();
}

// Before, a 20 MB name line took minutes and gigabytes; it is refused
// (or read) in one pass now. How fast is measured in the benchmarks.
TEST_F(UserFiles, HugeNameLineIsRefusedWithTheUsualMessage)
{
    const std::string name(20 * 1024 * 1024, 'N');
    EXPECT_FALSE(list.LoadFile(Write("huge.tle", name + "\n" + name + "\n")));
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Entries().size();
    EXPECT_TRUE(log.Entries()[0].text.StartsWith("TLE Format Error, Bad Checksum, Sat: NNN"));
    EXPECT_LT(log.Entries()[0].text.length(), 1000u);
}

// ---- OMM values --------------------------------------------------------------------

const char* const kJson =
    R"({"OBJECT_NAME":"%s","OBJECT_ID":"%s","EPOCH":"%s","CLASSIFICATION_TYPE":"U",)"
    R"("MEAN_MOTION":15.72125391,"ECCENTRICITY":0.0006703,"INCLINATION":51.6416,)"
    R"("RA_OF_ASC_NODE":%s,"ARG_OF_PERICENTER":130.536,"MEAN_ANOMALY":325.0288,)"
    R"("NORAD_CAT_ID":%s,"ELEMENT_SET_NO":292,"REV_AT_EPOCH":56353,"MEAN_MOTION_DOT":-0.00002182,)"
    R"("BSTAR":%s})";

std::string JsonSet(const char* name, const char* id = "1998-067A",
                    const char* epoch = "2008-09-20T12:25:40.104192", const char* node = "247.4627",
                    const char* number = "25544", const char* bstar = "-1.1606e-05")
{
    return wxString::Format(kJson, name, id, epoch, node, number, bstar).utf8_string();
}

const char* const kCsvHeader =
    "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
    "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
    "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";

std::string CsvRow(const char* name, const char* epoch = "2008-09-20T12:25:40.104192",
                   const char* eccentricity = ".0006703")
{
    return wxString::Format("%s,1998-067A,%s,15.72125391,%s,51.6416,247.4627,130.5360,325.0288,"
                            "0,U,25544,292,56353,-.11606E-4,-.00002182,0\n",
                            name, epoch, eccentricity)
        .utf8_string();
}

std::string XmlSet(const char* name, const char* epoch = "2008-09-20T12:25:40.104192",
                   const char* objectId = "1998-067A")
{
    return wxString::Format(
               "<omm><body><segment><metadata><OBJECT_NAME>%s</OBJECT_NAME>"
               "<OBJECT_ID>%s</OBJECT_ID><CENTER_NAME>EARTH</CENTER_NAME>"
               "<TIME_SYSTEM>UTC</TIME_SYSTEM><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>"
               "</metadata><data><meanElements><EPOCH>%s</EPOCH>"
               "<MEAN_MOTION>15.72125391</MEAN_MOTION><ECCENTRICITY>.0006703</ECCENTRICITY>"
               "<INCLINATION>51.6416</INCLINATION><RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE>"
               "<ARG_OF_PERICENTER>130.5360</ARG_OF_PERICENTER><MEAN_ANOMALY>325.0288"
               "</MEAN_ANOMALY></meanElements><tleParameters><CLASSIFICATION_TYPE>U"
               "</CLASSIFICATION_TYPE><NORAD_CAT_ID>25544</NORAD_CAT_ID>"
               "<ELEMENT_SET_NO>292</ELEMENT_SET_NO><REV_AT_EPOCH>56353</REV_AT_EPOCH>"
               "<BSTAR>-.11606E-4</BSTAR><MEAN_MOTION_DOT>-.00002182</MEAN_MOTION_DOT>"
               "<MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT></tleParameters></data></segment></body>"
               "</omm>",
               name, objectId, epoch)
        .utf8_string();
}

std::string Ndm(const std::string& sets)
{
    return "<?xml version=\"1.0\"?>\n<ndm>" + sets + "</ndm>";
}

// The ISS set's line 1 up to the checksum, as every form below should give it.
const wxString kIssBody1 = "1 25544U 98067A   08264.51782528 -.00002182  00000+0 -11606-4 0  292";

// Before, " 2008-09-20T..." read as the year 2000 and the designator came
// out shifted, with no message.
TEST_F(UserFiles, WhiteSpaceAroundOmmValuesIsNotPartOfThem)
{
    const std::pair<const char*, std::string> cases[] = {
        {"json", "[" + JsonSet(" ISS \\t", "\\n1998-067A ", " 2008-09-20T12:25:40.104192\\r\\n") + "]"},
        {"csv",
         "OBJECT_NAME, OBJECT_ID, EPOCH, MEAN_MOTION, ECCENTRICITY, INCLINATION, RA_OF_ASC_NODE, "
         "ARG_OF_PERICENTER, MEAN_ANOMALY, EPHEMERIS_TYPE, CLASSIFICATION_TYPE, \"NORAD_CAT_ID\" ,"
         "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
         " ISS, \"1998-067A\", 2008-09-20T12:25:40.104192 ,\t15.72125391, .0006703, 51.6416, "
         "247.4627, 130.5360, 325.0288, 0, U, 25544, 292, 56353, -.11606E-4, -.00002182, 0\n"},
        {"xml", Ndm(XmlSet("\n  ISS\n", " 2008-09-20T12:25:40.104192 ", "\t1998-067A\n"))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        log.Clear();
        ASSERT_TRUE(list.LoadFile(Write((std::string("ws.") + c.first).c_str(), c.second)))
            << log.Dump();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().name, "ISS");
        EXPECT_EQ(list.front().line1.Left(68), kIssBody1);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

// Before, the CCSDS day-of-year form and an empty designator failed the set.
TEST_F(UserFiles, DayOfYearEpochsAndEmptyDesignators)
{
    ASSERT_TRUE(list.LoadFile(Write(
        "doy.json", "[" + JsonSet("DOY", "1998-067A", "2008-264T12:25:40.104192") + "," +
                        JsonSet("NOID", "", "2009-087T12:00:00.000") + "," +
                        JsonSet("DATE", "1998-067A", "2008-264") + "]")))
        << log.Dump();
    ASSERT_EQ(list.size(), 3u);
    auto it = list.begin();
    EXPECT_EQ(it->name, "DATE");
    EXPECT_EQ(it->line1.Mid(18, 14), "08264.00000000");
    ++it;
    EXPECT_EQ(it->name, "DOY");
    EXPECT_EQ(it->line1.Left(68), kIssBody1);
    ++it;
    EXPECT_EQ(it->name, "NOID");
    EXPECT_EQ(it->line1.Mid(9, 8), "        ");
    EXPECT_EQ(it->line1.Mid(18, 14), "09087.50000000");
    // before, "20  -"
    EXPECT_EQ(TLEList::GetDesignation(*it), "");

    log.Clear();
    ASSERT_TRUE(list.LoadFile(Write("doy.xml", Ndm(XmlSet("X", "2009-087T12:00:00.000", ""))))) << log.Dump();
    EXPECT_EQ(list.front().line1.Mid(9, 23), "         09087.50000000");
}

// Before, a set that could not be written as lines failed the load without
// a word (or with only "Error in XML-NDM file").
TEST_F(UserFiles, SetsThatCannotBeTakenAreNamedInTheMessage)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::string text;
        const char* name;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"json epoch", "e.json", "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "2008-09-20X") + "]",
         "BAD", "EPOCH", "2008-09-20X"},
        {"json nameless", "n.json", "[" + JsonSet("GOOD") + "," + JsonSet("", "1998-067A", "yesterday") + "]",
         "25544", "EPOCH", "yesterday"},
        {"csv epoch", "e.csv", std::string(kCsvHeader) + CsvRow("GOOD") + CsvRow("BAD", "2008/09/20 12:00"),
         "BAD", "EPOCH", "2008/09/20 12:00"},
        {"xml epoch", "e.xml", Ndm(XmlSet("GOOD") + XmlSet("BAD", "2008-09-20T12:25:40Z")), "BAD", "EPOCH",
         "2008-09-20T12:25:40Z"},
        {"xml nameless", "n.xml", Ndm(XmlSet("GOOD") + XmlSet("", "2008-13-01")), "25544", "EPOCH",
         "2008-13-01"},
        // found by fuzzing: overflowed a signed integer inside the date library
        {"fuzzed epoch", "f.json", "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "-0-9\\\"20000") + "]",
         "BAD", "EPOCH", "-0-9\"20000"},
        {"epoch after 2056", "y.json", "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "2060-01-01") + "]",
         "BAD", "EPOCH", "2060-01-01"},
        {"epoch before 1957", "y.xml", Ndm(XmlSet("GOOD") + XmlSet("BAD", "1956-12-31T23:59:59")), "BAD",
         "EPOCH", "1956-12-31T23:59:59"},
        {"negative eccentricity", "n.csv", std::string(kCsvHeader) + CsvRow("GOOD") + CsvRow("BAD", "2008-09-20", "-.0006703"),
         "BAD", "ECCENTRICITY", "-0.0006703"},
        {"fraction in the catalogue number", "c.json",
         "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "2008-09-20", "247.4627", "25544.5") + "]",
         "BAD", "NORAD_CAT_ID", "25544.5"},
        {"catalogue number past int", "w.json",
         "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "2008-09-20", "247.4627", "4294992840") + "]",
         "BAD", "NORAD_CAT_ID", "4294992840"},
        {"number out of range", "r.json",
         "[" + JsonSet("GOOD") + "," + JsonSet("BAD", "1998-067A", "2008-09-20", "247.4627", "25544", "1e999") + "]",
         "BAD", "BSTAR", "1e999"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        const wxString path = Write(c.file, c.text);
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
        ASSERT_GE(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_EQ(log.Entries()[0].text, wxString::Format("Invalid value for %s, on satellite: %s\nValue: "
                                                          "%s\nFile: %s",
                                                          c.key, c.name, wxString::FromUTF8(c.value), path))
            << log.Dump();
        EXPECT_FALSE(log.Contains("-102")) << log.Dump();
    }

    // a number out of range where no set member is stays a whole-file refusal
    log.Clear();
    EXPECT_FALSE(list.LoadFile(Write("top.json", "[1e999]")));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid JSON file.")) << log.Dump();
}

TEST_F(UserFiles, WholeJsonNumbersAreIntegersAndAnglesAreTurnedIntoRange)
{
    ASSERT_TRUE(list.LoadFile(Write(
        "n.json", "[" + JsonSet("ISS", "1998-067A", "2008-09-20T12:25:40.104192", "-112.5373", "25544.0") + "]")))
        << log.Dump();
    ASSERT_EQ(list.size(), 1u);
    // Before, 25544.0 gave catalogue 00000 and -112.5373 a field of "-112.5373".
    EXPECT_EQ(list.front().line1.Left(68), kIssBody1);
    EXPECT_EQ(list.front().line2.Mid(0, 26), "2 25544  51.6416 247.4627 ");
}

TEST(OMMToTLEValues, RefusedValuesAreNamed)
{
    OMMElements iss;
    iss.OBJECT_ID = "1998-067A";
    iss.EPOCH = "2008-09-20T12:25:40.104192";
    iss.NORAD_CAT_ID = 25544;
    iss.MEAN_MOTION = 15.72125391;
    iss.ECCENTRICITY = 0.0006703;
    iss.INCLINATION = 51.6416;
    struct Case
    {
        const char* field;
        void (*change)(OMMElements&);
    };
    const Case cases[] = {
        {"ECCENTRICITY", [](OMMElements& r) { r.ECCENTRICITY = -1e-7; }},
        {"MEAN_MOTION", [](OMMElements& r) { r.MEAN_MOTION = -15.7; }},
        {"REV_AT_EPOCH", [](OMMElements& r) { r.REV_AT_EPOCH = -1; }},
        {"ELEMENT_SET_NO", [](OMMElements& r) { r.ELEMENT_SET_NO = -1; }},
        {"EPOCH", [](OMMElements& r) { r.EPOCH = "2057-01-01"; }},
        {"EPOCH", [](OMMElements& r) { r.EPOCH = "2008-09-20T123:25:40"; }},
        {"EPOCH", [](OMMElements& r) { r.EPOCH = "2008-09-20T12:25:40.12345678901"; }},
        {"EPOCH", [](OMMElements& r) { r.EPOCH = "2008-367T00:00:00"; }},
        {"EPOCH", [](OMMElements& r) { r.EPOCH = "2008-9-20T12:25:40+01"; }},
        {"BSTAR", [](OMMElements& r) { r.BSTAR = 1e12; }},
    };
    for (const Case& c : cases)
    {
        OMMElements r = iss;
        c.change(r);
        SCOPED_TRACE(r.EPOCH + " " + c.field);
        wxString line1, line2, field;
        EXPECT_FALSE(OMMElements::ToTLE(r, line1, line2, field));
        EXPECT_EQ(field, c.field);
    }
    // the edges of the two-digit year, and the library's shorter fields
    const std::pair<const char*, const char*> epochs[] = {
        {"1957-01-01", "57001.00000000"},
        {"2056-12-31T23:59:59.999", "56366.99999999"},
        {"2008-9-2T1:2:3", "08246.04309028"},
        {"2008.09.20", "08264.00000000"},
    };
    for (const auto& e : epochs)
    {
        SCOPED_TRACE(e.first);
        OMMElements r = iss;
        r.EPOCH = e.first;
        wxString line1, line2;
        ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
        EXPECT_EQ(line1.Mid(18, 14), e.second);
    }
}

// Before, a set without a name was saved as an empty name line and the
// saved file then lost every set on reading.
TEST_F(UserFiles, NamelessSetsAreNamedSoThatSavedFilesReadBack)
{
    const std::string sets = "[" + JsonSet("ONE") + "," + JsonSet("") + "," + JsonSet("   ") + "," +
                             JsonSet("TWO\\r\\nLINES\\nHERE") + "]";
    ASSERT_TRUE(list.LoadFile(Write("n.json", sets))) << log.Dump();
    EXPECT_EQ(Names(list), (std::vector<wxString>{"25544", "25544", "ONE", "TWO LINES HERE"}));
    const wxString saved = dir.File("saved.tle");
    ASSERT_TRUE(list.SaveTLEFile(saved, ""));
    TLEList back;
    ASSERT_TRUE(back.LoadFile(saved)) << log.Dump();
    EXPECT_EQ(Names(back), Names(list));
}

// ---- Long names ----------------------------------------------------------------------

// Long names take paths of their own: decoded once into the string that
// keeps them, a CSV cell taking its line's text, a JSON string read from
// the text rather than by the parser. Each form must still give the name
// whole, escapes, quotes and entities decoded, its line break a blank.
TEST_F(UserFiles, LongNamesLoadWholeInEveryForm)
{
    const int kRepeats = 12000; // 168,000 characters each side of the break
    wxString half;
    for (int i = 0; i < kRepeats; ++i)
        half += wxString::FromUTF8("Sat \"\xC3\xA9\" & co,");
    const wxString expected = half + " " + half;
    auto repeat = [&](const std::string& piece) {
        std::string text;
        for (int i = 0; i < kRepeats; ++i)
            text += piece;
        return text;
    };
    const std::string json = repeat("Sat \\\"\\u00e9\\\" & co,");
    const std::string csv = repeat("Sat \"\"\xC3\xA9\"\" & co,");
    const std::string xml = repeat("Sat \"\xC3\xA9\" &amp; co,");
    const std::string longMember = "\"COMMENT\":\"" + std::string(100000, 'c') + "\",\"" +
                                   std::string(70000, 'k') + "\":1,";
    const std::pair<const char*, std::string> files[] = {
        // the long name after a set of many strings, with a long member and a
        // long key before it
        {"json", "[" + JsonSet("ISS") + ",{" + longMember +
                     JsonSet((json + "\\r\\n" + json).c_str()).substr(1) + "]"},
        // (not through the helpers' formatting, which takes ASCII only)
        {"csv", std::string(kCsvHeader) + "\"" + csv + "\r\n" + csv + "\"" + CsvRow("X").substr(1)},
        {"xml", Ndm(XmlSet("@").replace(XmlSet("@").find('@'), 1, xml + "\r\n" + xml))},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.first);
        ASSERT_TRUE(list.LoadFile(Write((std::string("long.") + file.first).c_str(), file.second)))
            << log.Dump();
        ASSERT_EQ(list.size(), file.first == std::string("json") ? 2u : 1u);
        const TLEData& set = list.back();
        EXPECT_EQ(set.name.length(), expected.length());
        EXPECT_TRUE(set.name == expected);
        EXPECT_EQ(set.line1.Left(68), kIssBody1);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }

    const std::string name = half.utf8_string();
    ASSERT_TRUE(list.LoadFile(Write("long.tle", name + "\n" + kIss1 + "\n" + kIss2 + "\n")))
        << log.Dump();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front().name == half);
}

// Before, the OMM JSON reader refused a UTF-16 file with a mark ("parse error
// at line 1, column 1") that the other readers took.
TEST_F(UserFiles, EveryElementFileFormTakesTheSameEncodings)
{
    auto named = [](std::string text, const std::string& name) {
        return text.replace(text.find('@'), 1, name);
    };
    const std::string utf8Name = "Caf\xC3\xA9 \xF0\x9F\x9B\xB0";
    const std::pair<const char*, std::string> files[] = {
        {"tle", "@\n" + std::string(kIss1) + "\n" + kIss2 + "\n"},
        {"csv", std::string(kCsvHeader) + CsvRow("@")},
        {"json", "[" + JsonSet("@") + "]"},
    };
    for (const auto& file : files)
    {
        const wxString path = dir.File(std::string("enc.") + file.first);
        for (const TextEncodings::Form& form : TextEncodings::MarkedForms())
        {
            SCOPED_TRACE(std::string(file.first) + " " + form.name);
            ASSERT_TRUE(WriteFile(path, TextEncodings::Encode(named(file.second, utf8Name), form)));
            log.Clear();
            ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list.front().name, wxString::FromUTF8(utf8Name));
        }
        // without a mark and not UTF-8: Windows-1252
        SCOPED_TRACE(std::string(file.first) + " Windows-1252");
        ASSERT_TRUE(WriteFile(path, named(file.second, "Caf\xE9 \x80")));
        ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().name, wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"));
    }
}

// A JSON text with a long string that the parser refuses is refused with
// the parser's own message on the text as it is, positions included.
TEST_F(UserFiles, JsonErrorsAfterLongStringsKeepTheParsersMessage)
{
    const std::string name(100000, 'N');
    const std::string texts[] = {
        "[" + JsonSet(name.c_str()) + ",{\"OBJECT_NAME\":tru}]",   // a bad literal after it
        "[" + JsonSet((name + "\\ud800").c_str()) + "]",            // a lone surrogate in it
        "[" + JsonSet((name + "\\x").c_str()) + "]",                // a bad escape in it
    };
    for (const std::string& text : texts)
    {
        std::string expected;
        try
        {
            const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
            EXPECT_TRUE(parsed.is_null()); // not reached
        }
        catch (const std::exception& e)
        {
            expected = e.what();
            expected.erase(0, expected.find(']') + 1); // as the message quotes it
        }
        ASSERT_FALSE(expected.empty());
        log.Clear();
        EXPECT_FALSE(list.LoadFile(Write("bad.json", text)));
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid JSON file.")) << log.Dump();
        EXPECT_TRUE(log.Contains(wxString::FromUTF8(expected.substr(0, 120))))
            << expected.substr(0, 300);
    }
}

// Names are sorted by their first characters lowered once, and further on
// only where those agree: the order is still the case-blind one.
TEST_F(UserFiles, NamesAlikeInTheirFirstCharactersSortAsBefore)
{
    const std::string stem(40, 'a'), upper(40, 'A');
    std::string sets;
    for (const std::string& name : {upper + "b", stem + "A", upper, std::string("Z"), stem})
        sets += name + "\n" + kIss1 + "\n" + kIss2 + "\n";
    ASSERT_TRUE(list.LoadFile(Write("alike.tle", sets))) << log.Dump();
    std::vector<TLEData> expected(list.begin(), list.end());
    std::stable_sort(expected.begin(), expected.end(), TLEList::CompareNames);
    std::vector<wxString> sorted;
    for (const TLEData& r : expected)
        sorted.push_back(r.name);
    EXPECT_EQ(Names(list), sorted);
    EXPECT_EQ(Names(list), (std::vector<wxString>{upper, stem, stem + "A", upper + "b", "Z"}));
}

// ---- Saving ------------------------------------------------------------------------

// Runs the function as the unprivileged user in a child process, in the
// folder given; true when it returned true.
bool AsNobodyIn(const wxString& folder, bool (*body)())
{
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0 ||
            chdir(folder.fn_str()) != 0)
            _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Before, a bare file name put the temporary file in "/" (which an ordinary
// user may not write): the save failed.
TEST(TLEListSave, RelativePathIsWrittenBesideItsTarget)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to change to the unprivileged user";
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().fn_str(), 0777), 0);
    EXPECT_TRUE(AsNobodyIn(dir.Path(), [] {
        wxLogNull quiet;
        TLEList list;
        list.Add(TLEData{"ISS", kIss1, kIss2});
        return list.SaveTLEFile("relative.tle", "");
    }));
    EXPECT_EQ(ReadFile(dir.File("relative.tle")), std::string("ISS\n") + kIss1 + "\n" + kIss2 + "\n");
}

// Before, the staged file of a bare name was made in the system's
// temporary folder, from where the rename may not reach the target.
TEST(StagedFileRelative, TemporaryFileIsInTheWorkingFolder)
{
    TempDir dir;
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    {
        StagedFile staged("bare.txt");
        ASSERT_TRUE(staged.Ok());
        wxFileName temp(staged.TempPath());
        temp.MakeAbsolute();
        wxFileName here(dir.Path(), "");
        EXPECT_EQ(temp.GetPath(), here.GetPath()) << staged.TempPath();
    }
    wxSetWorkingDirectory(previous);
}

// ---- CSV headers -------------------------------------------------------------------

TEST(CSVHeaderNames, RepeatedNamesAreNumberedAsBefore)
{
    CSVTable table;
    table.ParseHeader("A,A,A(2),A,,,B,A(1)");
    EXPECT_EQ(table.header, (std::vector<wxString>{"A", "A(1)", "A(2)", "A(3)", "", "(1)", "B",
                                                   "A(1)(1)"}));
    EXPECT_EQ(table.columnIndex.size(), table.header.size());

    // 20,000 equal names: each numbered once (quadratic before: minutes)
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += i ? ",X" : "X";
    table.ParseHeader(many);
    ASSERT_EQ(table.header.size(), 20000u);
    EXPECT_EQ(table.header.back(), "X(19999)");
    EXPECT_EQ(table.columnIndex.size(), 20000u);
}

} // namespace
