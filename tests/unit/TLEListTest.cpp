// Element lists: TLE text files read and written, OMM element sets read from
// JSON, CSV and NDM XML, and the bad input each reader must survive.
#include "Common/NoradSat.h"
#include "Common/TLEElements.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <cstring>

#include <string>
#include <vector>

using namespace TestSupport;
using ElementFileTests::Names;

namespace
{

// The TLE format's usual example (the International Space Station, 2008).
const char* const kIss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
// The last columns run together: 15.72125391 is the mean motion, 56353 the revolution number and
// the final 7 the checksum. The OMM tests below compare whole lines with this one, so its digits
// must agree with the values in their sets.
const char* const kIss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// A second valid set: the ISS lines with another catalogue number and
// checksums to match.
std::string WithChecksum(std::string line)
{
    // Cutting to 68 characters drops the old checksum, so the sum is taken over the other columns
    // only and the new digit lands in column 69.
    line.resize(68);
    line += char('0' + TLEChecksum(wxString(line)));
    return line;
}
// The first 8 characters, "1 25544U", give way to 8 others, so the later columns stay in place.
// The digits of 25544 add up to 20 and those of 11111 to 5, so the checksum moves from 7 down by
// 15, which modulo 10 is 2.
const std::string kOther1 = WithChecksum(std::string("1 11111U") + (kIss1 + 8));
const std::string kOther2 = WithChecksum(std::string("2 11111") + (kIss2 + 7));

wxString Data(const char* name)
{
    return DataDir() + "/elements/" + name;
}

// The tests below take list, log, dir and Write from the base fixture. GoogleTest builds a new
// fixture for each test, but inside one test the list and the log carry over from load to load, so
// checks that count messages depend on what was logged earlier or on a Clear.
class TLEListFiles : public ElementFileTests::Fixture
{
};

// ---- TLE text ------------------------------------------------------------------

TEST_F(TLEListFiles, TextRecordsAreSortedWithoutRegardToCase)
{
    const std::string i1 = kIss1, i2 = kIss2;
    // One file mixes the three line ends (CR LF, LF and a lone CR), blanks and tabs around names
    // and element lines, and blank lines before, between and after records. All of it has to
    // vanish from the loaded names and lines.
    const wxString path = Write("sats.tle", "\n  beta \r\n" + i1 + "\r\n" + i2 + "\r\n\r\n" +
                                                "\tAlpha\n " + i1 + " \n" + i2 + "\n\n" +
                                                "gamma\r" + i1 + "\r" + i2 + "\r" + "ISS\n" + i1 +
                                                "\n" + i2 + "\n" + "ISS\n" + kOther1 + "\n" +
                                                kOther2 + "\n\n\n");
    ASSERT_TRUE(list.LoadFile(path)) << log.Dump();
    // An order by character code would put the capitals first: Alpha, ISS, ISS, beta, gamma. The
    // file itself starts with beta, so this also shows that loading sorts.
    EXPECT_EQ(Names(list), (std::vector<wxString>{"Alpha", "beta", "gamma", "ISS", "ISS"}));
    // Reading TLE text records the path in the list; reading JSON leaves it empty, as
    // EveryFormGivesTheSameLines checks.
    EXPECT_EQ(list.fileName, path);
    // two records of the same name keep their file order
    auto it = std::next(list.begin(), 3);
    EXPECT_EQ(it->line1, kIss1);
    EXPECT_EQ(std::next(it)->line1, kOther1);
    EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
}

TEST_F(TLEListFiles, LastLineWithoutLineEnd)
{
    // A last line 2 without a line end completes its record (it was refused).
    const wxString complete = Write("a.tle", std::string("ISS\n") + kIss1 + "\n" + kIss2);
    EXPECT_TRUE(list.LoadFile(complete)) << log.Dump();
    EXPECT_EQ(list.size(), 1u);

    // A last name line without one is ignored.
    const wxString name = Write("b.tle", std::string("ISS\n") + kIss1 + "\n" + kIss2 + "\nNEXT");
    EXPECT_TRUE(list.LoadFile(name)) << log.Dump();
    // The count is 1 and not 2 because a load replaces the list's content instead of adding to it.
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(log.Entries().size(), 0u);

    const wxString cut = Write("c.tle", std::string("ISS\n") + kIss1 + "\n" + kIss2 + "\nNEXT\n" + kIss1);
    EXPECT_FALSE(list.LoadFile(cut));
    EXPECT_EQ(list.size(), 1u);
    // The log was not cleared in this test, so a count of 1 also relies on the two loads above
    // having logged nothing.
    ASSERT_EQ(log.Count(wxLOG_Error), 1);
    EXPECT_EQ(log.Entries()[0].text,
              "TLE Format Error, unexpected end of file, Sat: NEXT\nFile: " + cut);
    // The log entry carries the reader's function name and its source path without an extension,
    // so renaming or moving LoadTLEFile breaks these two checks.
    EXPECT_EQ(log.Entries()[0].function, "TLEList::LoadTLEFile");
    EXPECT_EQ(log.Entries()[0].file, "Common/TLEList");
}

TEST_F(TLEListFiles, BrokenRecordsStopTheReaderAndKeepWhatCameBefore)
{
    const std::string good = std::string("AAA\n") + kIss1 + "\n" + kIss2 + "\n";
    std::string badChecksum = kIss1;
    // The last digit is raised by one, here from 7 to 8, and 9 wraps to 0, so the column still
    // holds a digit and only the sum is wrong.
    badChecksum[68] = badChecksum[68] == '9' ? '0' : char(badChecksum[68] + 1);
    struct Case
    {
        const char* what;
        // This text follows the good AAA record, so each case breaks the second record of the
        // file.
        std::string second;
        const char* message;
    };
    const Case cases[] = {
        {"wrong checksum", "ZZZ\n" + badChecksum + "\n" + kIss2 + "\n", "Bad Checksum"},
        {"70 characters", "ZZZ\n" + std::string(kIss1) + "0\n" + kIss2 + "\n", "Bad Checksum"},
        {"68 characters", "ZZZ\n" + std::string(kIss1).substr(0, 68) + "\n" + kIss2 + "\n",
         "Bad Checksum"},
        {"line 2 first", "ZZZ\n" + std::string(kIss2) + "\n" + kIss1 + "\n", "Bad Checksum"},
        {"blank line inside", "ZZZ\n\n" + std::string(kIss1) + "\n" + kIss2 + "\n", "Bad Checksum"},
        {"two-line set of two numbers", std::string(kIss1) + "\n" + kOther2 + "\n",
         "Line 2 of another satellite, Sat: 25544"},
        {"truncated line 2", "ZZZ\n" + std::string(kIss1) + "\n" + std::string(kIss2).substr(0, 40) +
                                 "\n",
         "Bad Checksum"},
        {"name at the end", "ZZZ\n", "unexpected end of file"},
        {"line 1 at the end", "ZZZ\n" + std::string(kIss1) + "\n", "unexpected end of file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case must log exactly one error, so messages of the case before have to go first.
        // The list needs no clearing, as a load replaces it.
        log.Clear();
        const wxString path = Write("bad.tle", good + c.second);
        EXPECT_FALSE(list.LoadFile(path));
        // This stops the test when the list is empty, because front() on an empty list is
        // undefined.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().name, "AAA");
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_TRUE(log.Entries()[0].text.Contains(c.message)) << log.Dump();
    }
}

TEST_F(TLEListFiles, ExtensionsAndMissingFiles)
{
    const std::string record = std::string("ISS\n") + kIss1 + "\n" + kIss2 + "\n";
    EXPECT_TRUE(list.LoadFile(Write("s.txt", record)));
    // Extensions are compared with regard to case: .tle and .txt are read, .TLE is refused.
    const wxString upper = Write("S.TLE", record);
    EXPECT_FALSE(list.LoadFile(upper));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Unrecognised file extension.\n" + upper));
    // The record loaded from s.txt is gone: a refused file also empties the list.
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.LoadFile(dir.File("none.tle")));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - File not found:\n" + dir.File("none.tle")));
}

TEST_F(TLEListFiles, HostileTextFilesEndCleanly)
{
    std::string binary;
    // 7919 is odd, so its multiples modulo 256 run through all 256 byte values before repeating:
    // 0, 239, 222 and so on. The 4096 bytes hold each value 16 times, NUL and both line-end
    // characters among them.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919) & 0xFF);
    const std::string longLine(2 * 1024 * 1024, 'x');
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"binary", binary},
        {"2 MB line", longLine + "\n" + kIss1 + "\n"},
        {"2 MB line alone", longLine},
        {"only blanks", "\n \n\t\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        log.Clear();
        // The result is left unchecked on purpose, since the cases need not agree on it. What
        // counts is an empty list, one error at most and messages of bounded length.
        list.LoadFile(Write("h.tle", c.second));
        EXPECT_TRUE(list.empty());
        EXPECT_LE(log.Count(wxLOG_Error), 1);
        for (const LogEntry& e : log.Entries())
            EXPECT_LT(e.text.length(), 1000u); // a quoted 2 MB name is cut
    }
}

// Other tools' readers stop at a byte-order mark: none is written.
TEST_F(TLEListFiles, SavedFileHasNoMarkAndReadsBack)
{
    // The names are added out of order, and one holds letters outside ASCII, to show what saving
    // does to order and encoding.
    list.Add(TLEData{"NOAA 19", kIss1, kIss2});
    list.Add(TLEData{wxString::FromUTF8("M\xc3\xa9t\xc3\xa9or"), kOther1, kOther2});
    list.Add(TLEData{"noaa 18", kIss1, kIss2});
    const wxString path = dir.File("out.tle");
    ASSERT_TRUE(list.SaveTLEFile(path, ""));
    EXPECT_EQ(list.fileName, path);
    const std::string bytes = ReadFile(path);
    // Saving keeps the list's order, so the first record added comes first. A UTF-8 mark would
    // take up the first three bytes and push the name out of this comparison.
    EXPECT_EQ(bytes.substr(0, 8), "NOAA 19\n");

    TLEList back;
    ASSERT_TRUE(back.LoadFile(path));
    // Reading back sorts the records, so the order differs from the one saved. The accented name
    // comes back whole only if it is written and read in the same encoding.
    EXPECT_EQ(Names(back), (std::vector<wxString>{wxString::FromUTF8("M\xc3\xa9t\xc3\xa9or"),
                                                   "noaa 18", "NOAA 19"}));

    // The second argument picks records by name and the empty string takes them all. The match
    // heeds case: "NOAA" keeps NOAA 19 and drops noaa 18.
    ASSERT_TRUE(list.SaveTLEFile(path, "NOAA"));
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(Names(back), (std::vector<wxString>{"NOAA 19"}));
}

TEST_F(TLEListFiles, FailedSaveLeavesTheOldFile)
{
    list.Add(TLEData{"ISS", kIss1, kIss2});
    // a folder in the target's place: the final rename fails
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("taken.tle")));
    EXPECT_FALSE(list.SaveTLEFile(dir.File("taken.tle"), ""));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error Writing to File:\n" + dir.File("taken.tle")));
    EXPECT_TRUE(wxFileName::DirExists(dir.File("taken.tle")));
    // fileName changes only when a save succeeds, so after this failure it is still empty.
    EXPECT_TRUE(list.fileName.empty());

    log.Clear();
    // The folder "gone" does not exist, so this save fails on opening, with a message other than
    // the one for a failed rename.
    EXPECT_FALSE(list.SaveTLEFile(dir.File("gone/x.tle"), ""));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - Failed to open file:\n" + dir.File("gone/x.tle")));

    // nothing but the target is left in the folder
    ASSERT_TRUE(WriteFile(dir.File("keep.tle"), "old"));
    // This save replaces an existing file, so the count below tells whether a working file was
    // left beside it, either here or by the two failed saves above.
    ASSERT_TRUE(list.SaveTLEFile(dir.File("keep.tle"), ""));
    wxArrayString files;
    // Hidden files are included so that a leftover with a hidden name is counted too. Without
    // wxDIR_DIRS the search does not go into the folder taken.tle.
    wxDir::GetAllFiles(dir.Path(), &files, "", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(files.size(), 1u);
}

TEST(TLEListDesignation, FromTheDesignatorColumns)
{
    // The two-digit year turns over between 50 and 51: 50012B gives 2050-012B and 51012B gives
    // 1951-012B. Blanks after the piece letter are dropped, and "1 2" ends before the designator
    // columns begin.
    const std::pair<std::string, const char*> cases[] = {
        {kIss1, "1998-067A"},
        {"1 25544U 05012B   08264.51782528", "2005-012B"},
        {"1 25544U 50012B   08264.51782528", "2050-012B"},
        {"1 25544U 51012B   08264.51782528", "1951-012B"},
        // blank (or missing) designator columns: no designation (before, "20  -")
        {"1 25544U          08264.51782528", ""},
        {"1 2", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(TLEList::GetDesignation(TLEData{"x", c.first, ""}), c.second);
    }
}

// ---- OMM ---------------------------------------------------------------------------

void ExpectSameRecords(const TLEList& a, const TLEList& b)
{
    // Different sizes end the helper here, as ib would otherwise run past the end of b. An ASSERT
    // returns only from this function, so the calling test goes on after the failure.
    ASSERT_EQ(a.size(), b.size());
    auto ib = b.begin();
    for (const TLEData& r : a)
    {
        EXPECT_EQ(r.name, ib->name);
        EXPECT_EQ(r.line1, ib->line1) << r.name;
        EXPECT_EQ(r.line2, ib->line2) << r.name;
        ++ib;
    }
}

TEST(OMMReaders, EveryFormGivesTheSameLines)
{
    LogCapture log;
    TLEList json, strings, csv, quoted, xml;
    ASSERT_TRUE(json.LoadFile(Data("four.json"))) << log.Dump();
    ASSERT_TRUE(strings.LoadFile(Data("four_strings.json"))) << log.Dump();
    ASSERT_TRUE(csv.LoadFile(Data("four.csv"))) << log.Dump();
    ASSERT_TRUE(quoted.LoadFile(Data("four_quoted.csv"))) << log.Dump();
    ASSERT_TRUE(xml.LoadFile(Data("four.xml"))) << log.Dump();
    EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();

    // The JSON reader sorts by name without regard to case, which puts "geo relay" before "ISS
    // (ZARYA)".
    EXPECT_EQ(Names(json), (std::vector<wxString>{"geo relay", "ISS (ZARYA)", "OBJECT A", "VANGUARD 1"}));
    // XML keeps the file's order
    EXPECT_EQ(Names(xml), (std::vector<wxString>{"VANGUARD 1", "ISS (ZARYA)", "geo relay", "OBJECT A"}));
    // The records are compared by position, so the XML list must first be put in the order the
    // other readers give.
    xml.sort(TLEList::CompareNames);
    ExpectSameRecords(json, strings);
    ExpectSameRecords(json, csv);
    ExpectSameRecords(json, quoted);
    ExpectSameRecords(json, xml);
    EXPECT_TRUE(json.fileName.empty());

    // The published lines but for the zero exponent field, written +0; the
    // epochs are the nearest 1e-8 day (12:25:40.104192 is 51,782,528 x
    // 864 us, 04:52:48.472320 is 20,333,880 x 864 us), which the millisecond
    // cut and the truncated division put one lower before.
    const TLEData& iss = *std::next(json.begin());
    // The checksum is 6 where kIss1 has 7: a minus sign counts as 1 in the sum and a plus sign as
    // nothing, so writing 00000+0 for 00000-0 lowers it by one.
    EXPECT_EQ(iss.line1, "1 25544U 98067A   08264.51782528 -.00002182  00000+0 -11606-4 0  2926");
    EXPECT_EQ(iss.line2, kIss2);
    const TLEData& vanguard = json.back();
    EXPECT_EQ(vanguard.line1.Mid(18, 14), "20287.20333880");
    EXPECT_EQ(vanguard.line1.Mid(33, 10), "-.00000016");
    // Index 62 is column 63, the ephemeris type.
    EXPECT_EQ(vanguard.line1[62], '0');
    const TLEData& objectA = *std::next(json.begin(), 2);
    // 100083 does not fit in five digits, so the leading 10 is written as the letter A: 10 x 10000
    // + 83 = 100083.
    EXPECT_EQ(objectA.line1.Mid(2, 5), "A0083");
    // A positive value has a blank in the sign column, not a plus.
    EXPECT_EQ(objectA.line1.Mid(33, 10), " .00013000");
}

TEST(OMMReaders, GeostationarySetWithTheorySGP4RunsSDP4)
{
    // SGP4 mapped to ephemeris type 2 forced the near-earth model on deep-space orbits.
    LogCapture log;
    TLEList xml;
    ASSERT_TRUE(xml.LoadFile(Data("four.xml")));
    // This counts on XML keeping the file's order, in which geo relay is third and the ISS second.
    const TLEData& geo = *std::next(xml.begin(), 2);
    ASSERT_EQ(geo.name, "geo relay");
    EXPECT_EQ(geo.line1[62], '0');
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(geo));
    // With type 0 the model follows from the orbit. The usual limit is a period of 225 minutes: a
    // geostationary orbit takes about 1436, while the ISS set below takes 1440 / 15.72, about 92.
    EXPECT_EQ(sat.ChooseModel(), ModelSDP4);
    const TLEData& iss = *std::next(xml.begin(), 1);
    ASSERT_TRUE(sat.SetTLE(iss));
    EXPECT_EQ(sat.ChooseModel(), ModelSGP4);
}

TEST(OMMReaders, SetAboveFiveDigitsRoundTripsThroughTLEText)
{
    LogCapture log;
    TLEList json;
    ASSERT_TRUE(json.LoadFile(Data("four.json")));
    TempDir dir;
    ASSERT_TRUE(json.SaveTLEFile(dir.File("four.tle"), ""));
    TLEList text;
    ASSERT_TRUE(text.LoadFile(dir.File("four.tle"))) << log.Dump();
    ExpectSameRecords(json, text);
    NoradSat sat;
    // In sorted order the third record is OBJECT A, whose text holds A0083. catalogText must give
    // the full number back, not the letter form.
    ASSERT_TRUE(sat.SetTLE(*std::next(text.begin(), 2)));
    EXPECT_EQ(sat.catalogText, "100083");
}

class OMMBadInput : public TLEListFiles
{
};

// One good set and the start of a second, in each form.
const char* const kGoodJson =
    R"({"OBJECT_NAME":"GOOD","OBJECT_ID":"1998-067A","EPOCH":"2008-09-20T12:25:40.104192",)"
    R"("MEAN_MOTION":15.72125391,"ECCENTRICITY":0.0006703,"INCLINATION":51.6416,)"
    R"("RA_OF_ASC_NODE":247.4627,"ARG_OF_PERICENTER":130.536,"MEAN_ANOMALY":325.0288,)"
    R"("NORAD_CAT_ID":25544,"ELEMENT_SET_NO":292,"REV_AT_EPOCH":56353,"BSTAR":-1.1606e-05})";

TEST_F(OMMBadInput, JsonFilesThatAreNotElementArrays)
{
    // The first message is for text that cannot be used as JSON at all, including a bare null and
    // a number too large for a double. The second is for sound JSON of the wrong shape: an object
    // at the top, an empty array, or an element that is not an object.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Invalid JSON file."},
        {"null", "Invalid JSON file."},
        {"[1,2", "Invalid JSON file."},
        {"[1e999]", "Invalid JSON file."},
        {"[NaN]", "Invalid JSON file."},
        {"{\"OBJECT_NAME\":\"X\"}", "Invalid JSON TLE file."},
        {"[]", "Invalid JSON TLE file."},
        {"[3]", "Invalid JSON TLE file."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        log.Clear();
        EXPECT_FALSE(list.LoadFile(Write("bad.json", c.first)));
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(log.Contains(wxLOG_Error, c.second)) << log.Dump();
    }
}

TEST_F(OMMBadInput, JsonValuesThatAreNotNumbersStopAtTheirSet)
{
    struct Case
    {
        // A whole member, key and value, pasted into the second set as it stands; shown is the
        // value as the message must quote it.
        const char* member;
        const char* shown;
    };
    // The C library's own number parsing takes "nan" and "inf" and stops quietly at the letters of
    // "12abc", so the reader has to refuse these itself. A catalogue number must also be whole,
    // not negative and within range.
    const Case cases[] = {
        {R"("MEAN_MOTION":"fast")", "fast"},   {R"("MEAN_MOTION":"nan")", "nan"},
        {R"("MEAN_MOTION":"inf")", "inf"},     {R"("BSTAR":"1e999")", "1e999"},
        {R"("MEAN_MOTION":"12abc")", "12abc"}, {R"("NORAD_CAT_ID":"25544.5")", "25544.5"},
        {R"("NORAD_CAT_ID":"99999999999")", "99999999999"}, {R"("INCLINATION":true)", "true"},
        {R"("ECCENTRICITY":[1])", "[1]"},      {R"("NORAD_CAT_ID":-4)", "-4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.member);
        log.Clear();
        std::string second = kGoodJson;
        second.replace(second.find("GOOD"), 4, "BAD");
        // size() - 1 is the place just before the closing brace, so the new member comes after the
        // sound one of the same name.
        second.insert(second.size() - 1, std::string(",") + c.member);
        // of two equal members the later one counts
        const wxString path = Write("v.json", std::string("[") + kGoodJson + "," + second + "]");
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        // The key is the text between the first two quotation marks, so "MEAN_MOTION":"fast" gives
        // MEAN_MOTION.
        const wxString key = wxString(c.member).AfterFirst('"').BeforeFirst('"');
        EXPECT_EQ(log.Entries()[0].text, "Invalid value for " + key + ", on satellite: BAD\nValue: " +
                                             c.shown + "\nFile: " + path);
    }
}

// The sets are read as the text goes by; what a syntax error after them
// says must still be all there is.
TEST_F(OMMBadInput, JsonSyntaxErrorAfterGoodAndBadSetsLoadsNothing)
{
    std::string bad = kGoodJson;
    bad.insert(bad.size() - 1, R"(,"MEAN_MOTION":"fast")");
    EXPECT_FALSE(list.LoadFile(Write("s.json", "[" + std::string(kGoodJson) + "," + bad + ",{")));
    EXPECT_TRUE(list.empty());
    // The bad set stands before the syntax error, so a reader that reported each set at once would
    // already have logged it. Records and messages must wait until the whole text has been parsed.
    EXPECT_FALSE(log.Contains("Invalid value")) << log.Dump();
    EXPECT_TRUE(log.Contains(wxLOG_Error, "JSON: ")) << log.Dump();
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid JSON file.")) << log.Dump();

    // a set that is not an object stops the reading at its place
    log.Clear();
    std::string second = kGoodJson;
    second.replace(second.find("GOOD"), 4, "SECOND");
    // The text is sound JSON this time, so GOOD is kept; SECOND is not read because it comes after
    // the element of the wrong kind.
    EXPECT_FALSE(list.LoadFile(Write("o.json", "[" + std::string(kGoodJson) + ",[1,{\"a\":2}]," + second + "]")));
    EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
    EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Invalid JSON TLE file.")) << log.Dump();
}

// Members the reader does not take are passed over whatever they hold; a
// taken member holding an object or array reads as its JSON text.
TEST_F(OMMBadInput, JsonNestedValuesInAndOutOfTheTakenMembers)
{
    std::string text = kGoodJson;
    text.replace(text.find(R"("GOOD")"), 6, R"({"b":[1,{"c":"d"}],"a":null})");
    // The nested OBJECT_NAME and EPOCH have the names of taken members but lie one level or more
    // below the set, so they must not replace the set's own values.
    text.insert(text.size() - 1, R"(,"EXTRA":{"OBJECT_NAME":"NO","x":[[],{}]},"MORE":[{"EPOCH":"x"}])");
    ASSERT_TRUE(list.LoadFile(Write("nest.json", "[" + text + "," + kGoodJson + "]"))) << log.Dump();
    // The record with the nested name is first in the file and last here, as "{" sorts after the
    // letters. That is why back() below is the record whose epoch could have been spoilt.
    EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD", R"({"b":[1,{"c":"d"}],"a":null})"}));
    EXPECT_EQ(list.back().line1.Mid(18, 14), "08264.51782528");
}

// Before, a name of 200,000 nested arrays (400 KB) was kept and written
// out by recursion, and the stack overflow ended the program.
TEST_F(OMMBadInput, JsonNestingDeeperThanTheLimitIsRefused)
{
    // Gives depth opening and depth closing brackets, so the text is twice as long as the nesting
    // is deep.
    auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    std::string deepName = kGoodJson;
    deepName.replace(deepName.find(R"("GOOD")"), 6, nested(200000));
    std::string deepExtra = kGoodJson;
    deepExtra.insert(deepExtra.size() - 1, ",\"EXTRA\":" + nested(50000));
    // The limit counts the outer array too: 512 nested arrays inside it make 513 levels. Where a
    // good set comes first it is dropped as well, since excess depth counts as a syntax error and
    // not as a bad set.
    const std::pair<const char*, std::string> cases[] = {
        {"top level, 50,000", nested(50000)},
        {"top level, 200,000", nested(200000)},
        {"in a taken member", "[" + std::string(kGoodJson) + "," + deepName + "]"},
        {"in another member", "[" + deepExtra + "]"},
        {"just past the limit", "[" + std::string(kGoodJson) + "," + nested(512) + "]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        log.Clear();
        EXPECT_FALSE(list.LoadFile(Write("deep.json", c.second)));
        EXPECT_TRUE(list.empty());
        ASSERT_EQ(log.Count(wxLOG_Error), 2) << log.Dump();
        EXPECT_EQ(log.Entries()[0].text, "JSON: nesting deeper than 512 levels");
        EXPECT_EQ(log.Entries()[1].text, "Invalid JSON file.");
    }
    // 512 levels in all are still read
    std::string atLimit = kGoodJson;
    // The outer array and the set's object are two levels, so 510 more make exactly 512.
    atLimit.insert(atLimit.size() - 1, ",\"EXTRA\":" + nested(510));
    log.Clear();
    EXPECT_TRUE(list.LoadFile(Write("limit.json", "[" + atLimit + "]"))) << log.Dump();
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(OMMBadInput, JsonNullAndMissingMembersGiveZero)
{
    std::string text = kGoodJson;
    // The null BSTAR follows the real one and wins as the later member. MEAN_MOTION_DOT is an
    // empty string and MEAN_MOTION_DDOT is absent altogether, so the three ways of giving no value
    // are tried in one set.
    text.insert(text.size() - 1, R"(,"BSTAR":null,"MEAN_MOTION_DOT":"")");
    ASSERT_TRUE(list.LoadFile(Write("n.json", "[" + text + "]"))) << log.Dump();
    // These 28 characters are the first derivative (10), a blank, the second derivative (8), a
    // blank and BSTAR (8), each in its zero form.
    EXPECT_EQ(list.front().line1.Mid(33, 28), " .00000000  00000+0  00000+0");
}

TEST_F(OMMBadInput, JsonSetWithBadEpochKeepsTheSetsBefore)
{
    std::string bad = kGoodJson;
    // Month 19 keeps the text the same length and shape, so only a check of the date's range can
    // refuse it.
    bad.replace(bad.find("2008-09-20T"), 11, "2008-19-20T");
    bad.replace(bad.find("GOOD"), 4, "BAD");
    std::string third = kGoodJson;
    third.replace(third.find("GOOD"), 4, "THIRD");
    const wxString path = Write("e.json", "[" + std::string(kGoodJson) + "," + bad + "," + third + "]");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
    // Before, the load failed without a word.
    ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_EQ(log.Entries()[0].text, "Invalid value for EPOCH, on satellite: BAD\nValue: "
                                     "2008-19-20T12:25:40.104192\nFile: " + path);
}

const char* const kCsvHeader =
    "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
    "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
    "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
const char* const kCsvGood = "GOOD,1998-067A,2008-09-20T12:25:40.104192,15.72125391,.0006703,"
                             "51.6416,247.4627,130.5360,325.0288,0,U,25544,292,56353,-.11606E-4,"
                             "-.00002182,0\n";

TEST_F(OMMBadInput, CsvValuesThatAreNotNumbersStopAtTheirRow)
{
    // The first text is looked up in the row and replaced by the second, so it must occur first in
    // the cell meant: 15.72125391 is the mean motion, 25544 the catalogue number and -.00002182
    // the first derivative.
    const std::pair<const char*, const char*> cases[] = {
        {"15.72125391", "nan"}, {"15.72125391", "inf"}, {"15.72125391", "1e999"},
        {"15.72125391", "12abc"}, {"25544", "\"x\""}, {"-.00002182", "--1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        log.Clear();
        std::string bad = kCsvGood;
        bad.replace(bad.find("GOOD"), 4, "BAD");
        bad.replace(bad.find(c.first), strlen(c.first), c.second);
        // A second GOOD row follows the bad one. If reading went on past the bad row, the list
        // would hold GOOD twice.
        const wxString path = Write("v.csv", std::string(kCsvHeader) + kCsvGood + bad + kCsvGood);
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_TRUE(log.Entries()[0].text.StartsWith("Invalid value for ")) << log.Dump();
        EXPECT_TRUE(log.Entries()[0].text.Contains(", on satellite: BAD\n")) << log.Dump();
    }
}

TEST_F(OMMBadInput, CsvMissingColumnsAndEmptyCells)
{
    // no OBJECT_NAME column: one message per row, true, no records
    std::string header = kCsvHeader;
    header.replace(0, 11, "NAME");
    // A row without a name is passed over and the load still succeeds, unlike a value that is not
    // a number, which ends it with false.
    EXPECT_TRUE(list.LoadFile(Write("a.csv", header + kCsvGood + kCsvGood)));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.Count(wxLOG_Error), 2);
    EXPECT_TRUE(log.Contains("Error in CSV TLE file format: "));

    // no BSTAR column: every row skipped silently
    log.Clear();
    header = kCsvHeader;
    header.replace(header.find("BSTAR"), 5, "DRAG");
    EXPECT_TRUE(list.LoadFile(Write("b.csv", header + kCsvGood)));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.Entries().size(), 0u);

    // empty cells count as missing and give 0
    std::string empties = kCsvGood;
    // The BSTAR column is still there and only its cell is empty, so the row is kept with a zero.
    // Without the column, as in b.csv above, the row is dropped.
    empties.replace(empties.find("-.11606E-4"), 10, "");
    ASSERT_TRUE(list.LoadFile(Write("c.csv", kCsvHeader + empties))) << log.Dump();
    EXPECT_EQ(list.front().line1.Mid(53, 8), " 00000+0");

    // No text, a header without rows, and blank lines only: with no data row to read, the load
    // fails instead of giving an empty list.
    const char* tables[] = {"", "OBJECT_NAME\n", "\n\n"};
    for (const char* t : tables)
    {
        log.Clear();
        EXPECT_FALSE(list.LoadFile(Write("d.csv", t)));
        EXPECT_TRUE(log.Contains("Error loading CSV file: ")) << t;
    }
}

// A format with six places, filled in this order: name, centre, time system, theory, mean motion
// and ephemeris type. A literal percent sign added here would have to be doubled.
const char* const kXmlSet =
    "<omm><body><segment><metadata><OBJECT_NAME>%s</OBJECT_NAME><OBJECT_ID>1998-067A</OBJECT_ID>"
    "<CENTER_NAME>%s</CENTER_NAME><TIME_SYSTEM>%s</TIME_SYSTEM>"
    "<MEAN_ELEMENT_THEORY>%s</MEAN_ELEMENT_THEORY></metadata><data><meanElements>"
    "<EPOCH>2008-09-20T12:25:40.104192</EPOCH><MEAN_MOTION>%s</MEAN_MOTION>"
    "<ECCENTRICITY>.0006703</ECCENTRICITY><INCLINATION>51.6416</INCLINATION>"
    "<RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE><ARG_OF_PERICENTER>130.5360</ARG_OF_PERICENTER>"
    "<MEAN_ANOMALY>325.0288</MEAN_ANOMALY></meanElements><tleParameters>"
    "<EPHEMERIS_TYPE>%s</EPHEMERIS_TYPE><CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE>"
    "<NORAD_CAT_ID>25544</NORAD_CAT_ID><ELEMENT_SET_NO>292</ELEMENT_SET_NO>"
    "<REV_AT_EPOCH>56353</REV_AT_EPOCH><BSTAR>-.11606E-4</BSTAR>"
    "<MEAN_MOTION_DOT>-.00002182</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT>"
    "</tleParameters></data></segment></body></omm>";

// The defaults make a set that loads, so a test names only the arguments up to the one it spoils.
std::string XmlSet(const char* name, const char* centre = "EARTH", const char* time = "UTC",
                   const char* theory = "SGP4", const char* motion = "15.72125391",
                   const char* type = "0")
{
    return wxString::Format(kXmlSet, name, centre, time, theory, motion, type).utf8_string();
}

std::string Ndm(const std::string& sets)
{
    return "<?xml version=\"1.0\"?>\n<ndm>" + sets + "</ndm>";
}

TEST_F(OMMBadInput, XmlRefusals)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* message;
    };
    // "Earth" is refused because the centre must be EARTH in capitals. Blanks and line feeds
    // around a value are cut before it is checked and quoted, so " MARS\n" is shown as MARS.
    const Case cases[] = {
        {"not XML", "<ndm><omm>", "Error loading XML file:\n"},
        {"empty", "", "Error loading XML file:\n"},
        {"a single OMM", "<omm/>", "XML file is not valid NDM format.\n"},
        {"centre Earth", Ndm(XmlSet("GOOD") + XmlSet("BAD", "Earth")), "Invalid orbit center: Earth, on satellite: BAD"},
        {"centre with blanks", Ndm(XmlSet("GOOD") + XmlSet("BAD", " MARS\n")), "Invalid orbit center: MARS, on satellite: BAD"},
        {"time system", Ndm(XmlSet("GOOD") + XmlSet("BAD", "EARTH", "TAI")), "Invalid time system: TAI, on satellite: BAD"},
        {"theory", Ndm(XmlSet("GOOD") + XmlSet("BAD", "EARTH", "UTC", "DSST")), "Unrecognised Mean Element Theory: DSST, on satellite: BAD"},
        {"not a number", Ndm(XmlSet("GOOD") + XmlSet("BAD", "EARTH", "UTC", "SGP4", "nan")), "Invalid value for MEAN_MOTION, on satellite: BAD\nValue: nan\n"},
        {"trailing text", Ndm(XmlSet("GOOD") + XmlSet("BAD", "EARTH", "UTC", "SGP4", "15.7x")), "Invalid value for MEAN_MOTION, on satellite: BAD\nValue: 15.7x\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        const wxString path = Write("x.xml", c.text);
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_TRUE(log.Contains(wxLOG_Error, c.message)) << log.Dump();
        // The word GOOD in the text marks the cases that fail at their second set. There the first
        // set stays, and a further error names the file; the others fail before any set is read.
        if (c.text.find("GOOD") != std::string::npos)
        {
            EXPECT_EQ(Names(list), (std::vector<wxString>{"GOOD"}));
            EXPECT_TRUE(log.Contains(wxLOG_Error, "Error in XML-NDM file:\n" + path)) << log.Dump();
        }
        else
            EXPECT_TRUE(list.empty());
    }
    log.Clear();
    EXPECT_FALSE(list.LoadFile(Write("o.xml", "<omm/>")));
    EXPECT_EQ(log.Entries()[0].text, "XML file is not valid NDM format.\n" + dir.File("o.xml") + "\nType: omm\n");
}

TEST_F(OMMBadInput, XmlTheoryAndEphemerisType)
{
    struct Case
    {
        const char* theory;
        const char* type;
        char digit;
        bool warning;
    };
    // The digit written follows the theory and not the file's type: SGP4 gives 0, SGP 1, SDP4 3
    // and SGP8 4. Type 0 passes with SGP4 and SDP4 and type 2 with SGP4, all without a warning.
    // Other mismatches, such as SGP8 with 5, warn once, but the set still loads.
    const Case cases[] = {
        {"SGP4", "0", '0', false}, {"SGP4", "2", '0', false}, {"SGP4", "3", '0', true},
        {"SDP4", "0", '3', false}, {"SDP4", "2", '3', true},  {"SGP", "1", '1', false},
        {"SGP8", "5", '4', true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.theory) + " " + c.type);
        log.Clear();
        ASSERT_TRUE(list.LoadFile(Write("t.xml", Ndm(XmlSet("S", "EARTH", "UTC", c.theory,
                                                             "15.72125391", c.type)))))
            << log.Dump();
        EXPECT_EQ(list.front().line1[62], c.digit);
        EXPECT_EQ(log.Count(wxLOG_Warning), c.warning ? 1 : 0) << log.Dump();
        if (c.warning)
        {
            EXPECT_TRUE(log.Contains(wxLOG_Warning, "Warning, EPHEMERIS_TYPE does not match "
                                                    "MEAN_ELEMENT_THEORY, on Satellite: S\nProceeding with default."));
        }
    }
}

TEST_F(OMMBadInput, XmlWithoutSetsIsEmptyButRead)
{
    // An ndm root without any omm is a sound but empty file, so this returns true, whereas an
    // empty JSON array or a CSV header without rows is refused.
    EXPECT_TRUE(list.LoadFile(Write("e.xml", "<ndm><other/></ndm>")));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(OMMReaders, NumbersUseThePointUnderADecimalCommaLocale)
{
    // C functions such as strtod and printf follow the numeric locale and would expect or write a
    // decimal comma here. The guard's name suggests no more than the code needs: the setting must
    // hold while both files are read.
    ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.Ok())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    LogCapture log;
    TLEList csv, xml;
    ASSERT_TRUE(csv.LoadFile(Data("four.csv"))) << log.Dump();
    ASSERT_TRUE(xml.LoadFile(Data("four.xml"))) << log.Dump();
    xml.sort(TLEList::CompareNames);
    ExpectSameRecords(csv, xml);
    // Comparing the two lists alone would miss a comma written in both, so one line is also held
    // against the fixed text.
    EXPECT_EQ(std::next(csv.begin())->line2, kIss2);
}

} // namespace
