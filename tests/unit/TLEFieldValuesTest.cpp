// Every set an element reader keeps decodes to the values its file holds,
// or the set is refused with a message: characters a field cannot hold, a
// line 2 of another satellite, an epoch fraction written short, OMM angles
// of -0 and inclinations out of range, and names that must survive a save.
// The expected values are written from the published TLE layout (and the
// ISS example set of 2008), not taken from the program.
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/TLEElements.h"
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/ElementFileTests.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace TestSupport;
using ElementFileTests::Names;
using TleTest::WithColumns;

namespace
{

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDeg = kTwoPi / 360.0;

// The TLE format's usual example (the International Space Station, 2008).
const std::string kIss1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string kIss2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// A type 'H' set: position x, y, z (m) on line 1, velocity (1e-4 m/s) on
// line 2, each a sign and eight base-36 digits.
const std::string kState1 = WithColumns(
    "1 99999U 23001A   23001.00000000 +00000100 -0000000A +00000ZZZH   170", 1, "1");
const std::string kState2 = WithColumns(
    "2 99999" + std::string(26, ' ') + "-00000001 +00000010 +00000100     10", 1, "2");

// The elements of the set the reader kept first, as the satellite decodes it.
TLEElements Decoded(const TLEList& list)
{
    NoradSat sat;
    EXPECT_TRUE(sat.SetTLE(list.front()));
    return sat.elements;
}

class ElementValues : public ElementFileTests::Fixture
{
};

// What the format lets each column hold, columns 1 to 69, one letter a
// column:
//   #  line number or checksum digit      _  blank
//   C  catalogue number (Alpha-5 too)     L  classification letter
//   D  international designator           N  digit (leading blanks pad a number)
//   .  decimal point                      s  sign: blank, '+' or '-'
//   T  ephemeris type                     S  state-vector sign: '+' or '-'
//   B  base-36 digit of a state vector
// The columns:
//            111111111122222222223333333333444444444455555555556666666666
//   123456789012345678901234567890123456789012345678901234567890123456789
const char kElementKinds1[] =
    "#_CCCCCL_DDDDDDDD_NNNNN.NNNNNNNN_s.NNNNNNNN_sNNNNNsN_sNNNNNsN_T_NNNN#";
const char kElementKinds2[] =
    "#_CCCCC_NNN.NNNN_NNN.NNNN_NNNNNNN_NNN.NNNN_NNN.NNNN_NN.NNNNNNNNNNNNN#";
// Another type in column 63 of a state-vector line 1 reads the line in
// the elements layout, which refuses it too.
const char kStateKinds1[] =
    "#_CCCCCL_DDDDDDDD_NNNNN.NNNNNNNN_SBBBBBBBB_SBBBBBBBB_SBBBBBBBBT_NNNN#";
const char kStateKinds2[] =
    "#_CCCCC__________________________SBBBBBBBB_SBBBBBBBB_SBBBBBBBB_NNNNN#";

// Characters that no column of the kind may hold, whatever else the line holds.
std::string RefusedIn(char kind)
{
    switch (kind)
    {
    case '_': return "0+-"; // a digit, and the signs of the signed fields beside
    case 'C': return "O"; // letter O: Alpha-5 leaves it out
    case 'L': return "1";
    case 'D': return std::string("~\x01", 2);
    case 'N': return "O";
    case '.': return ",";
    case 's': return "0";
    case 'T': return "O";
    case 'S': return " ";
    case 'B': return ".";
    }
    return std::string();
}

} // namespace

// Before, each of these loaded as another orbit: a letter or sign taken as
// a digit, a number ended early, a control character kept until the set
// was chosen.
TEST_F(ElementValues, FieldsHoldingWhatTheFormatDoesNotAllowAreRefused)
{
    struct Case
    {
        const char* what;
        std::string line1, line2;
    };
    const Case cases[] = {
        {"letter O for zero in the perigee", kIss1, WithColumns(kIss2, 35, "13O.5360")},
        {"'+' in an angle", kIss1, WithColumns(kIss2, 44, "+25.0288")},
        {"'-' in the inclination", kIss1, WithColumns(kIss2, 9, "-51.6416")},
        {"point out of place in an angle", kIss1, WithColumns(kIss2, 18, "2474.627")},
        {"sign in the eccentricity", kIss1, WithColumns(kIss2, 27, "000-703")},
        {"sign in the mean motion", kIss1, WithColumns(kIss2, 53, "-5.72125391")},
        {"blank inside the revolution number", kIss1, WithColumns(kIss2, 64, "56 53")},
        {"control character in a blank column", WithColumns(kIss1, 33, "\x01"), kIss2},
        {"tab in a blank column", kIss1, WithColumns(kIss2, 17, "\t")},
        {"lower-case catalogue letter", WithColumns(kIss1, 3, "a5544"), kIss2},
        {"catalogue letter I", WithColumns(kIss1, 3, "I5544"), WithColumns(kIss2, 3, "I5544")},
        {"blank inside the catalogue number", WithColumns(kIss1, 3, "25 44"), kIss2},
        {"digit as classification", WithColumns(kIss1, 8, "1"), kIss2},
        {"designator not left-justified", WithColumns(kIss1, 10, " 98067A "), kIss2},
        {"blank inside the designator", WithColumns(kIss1, 10, "98 067A "), kIss2},
        {"digit after a blank in the epoch fraction", WithColumns(kIss1, 25, "5178 528"), kIss2},
        {"letter in the epoch day", WithColumns(kIss1, 21, "2G4"), kIss2},
        {"'+' in the first derivative's digits", WithColumns(kIss1, 36, "0000+182"), kIss2},
        {"blank exponent digit", WithColumns(kIss1, 54, "-11606- "), kIss2},
        {"letter as ephemeris type", WithColumns(kIss1, 63, "X"), kIss2},
        {"letter in the element-set number", WithColumns(kIss1, 65, " 29A"), kIss2},
        {"type H: lower-case base-36 digit", WithColumns(kState1, 44, "-0000000a"), kState2},
        {"type H: no sign before a field", kState1, WithColumns(kState2, 44, " 00000010")},
        {"type H: an angle in line 2's blank columns", kState1,
         WithColumns(kState2, 9, " 51.6416")},
    };
    const std::string good = "AAA\n" + kIss1 + "\n" + kIss2 + "\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        const wxString path = Write("fields.tle", good + "ISS\n" + c.line1 + "\n" + c.line2 + "\n");
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(Names(list), std::vector<wxString>{"AAA"});
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_EQ(log.Entries()[0].text, "TLE Format Error, Bad Field, Sat: ISS\nFile: " + path);
    }

    // A two-line set is named by its catalogue number in the message.
    log.Clear();
    const wxString path = Write("two.txt", kIss1 + "\n" + WithColumns(kIss2, 35, "13O.5360") + "\n");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_TRUE(log.Contains(wxLOG_Error, "TLE Format Error, Bad Field, Sat: 25544\nFile: " + path))
        << log.Dump();
}

// Before, a column left out of the field check let its character through,
// and some decoded to a value ten times off without a word (letter O as the
// last digit of the first derivative of mean motion).
TEST_F(ElementValues, EveryColumnRefusesWhatItsFieldCannotHold)
{
    struct Layout
    {
        const char* what;
        std::string line1, line2;
        const char* kinds1;
        const char* kinds2;
    };
    const Layout layouts[] = {
        {"elements", kIss1, kIss2, kElementKinds1, kElementKinds2},
        {"state vector", kState1, kState2, kStateKinds1, kStateKinds2},
    };
    const std::string good = "AAA\n" + kIss1 + "\n" + kIss2 + "\n";
    auto load = [&](const std::string& line1, const std::string& line2, wxString& path) {
        log.Clear();
        path = Write("columns.tle", good + "ISS\n" + line1 + "\n" + line2 + "\n");
        return list.LoadFile(path);
    };
    // What a load of the lines did, when it was not the one refusal expected.
    auto outcome = [&](const std::string& line1, const std::string& line2, const char* what) {
        wxString path;
        const bool loaded = load(line1, line2, path);
        const wxString expected = wxString("TLE Format Error, ") + what + ", Sat: ISS\nFile: " + path;
        if (!loaded && Names(list) == std::vector<wxString>{"AAA"} &&
            log.Count(wxLOG_Error) == 1 && log.Entries()[0].text == expected)
            return std::string();
        return loaded ? std::string(" loaded") : " " + log.Dump();
    };
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.what);
        wxString path;
        ASSERT_TRUE(load(layout.line1, layout.line2, path)) << log.Dump();
        ASSERT_EQ(Names(list), (std::vector<wxString>{"AAA", "ISS"}));
        for (int number = 1; number <= 2; ++number)
        {
            const std::string& line = number == 1 ? layout.line1 : layout.line2;
            const std::string kinds = number == 1 ? layout.kinds1 : layout.kinds2;
            ASSERT_EQ(kinds.size(), 69u);
            // The kinds stand under the columns they name.
            for (size_t i = 0; i < kinds.size(); ++i)
            {
                if (kinds[i] == '.')
                {
                    ASSERT_EQ(line[i], '.') << "column " << i + 1 << " of line " << number;
                }
                if (kinds[i] == 'S')
                {
                    ASSERT_TRUE(line[i] == '+' || line[i] == '-')
                        << "column " << i + 1 << " of line " << number;
                }
            }
            auto with = [&](const std::string& changed) {
                return number == 1 ? std::make_pair(changed, layout.line2)
                                   : std::make_pair(layout.line1, changed);
            };
            std::string missed;
            for (int column = 2; column <= 68; ++column)
                for (const char refused : RefusedIn(kinds[column - 1]))
                {
                    const auto lines = with(WithColumns(line, column, std::string(1, refused)));
                    const std::string result = outcome(lines.first, lines.second, "Bad Field");
                    if (!result.empty())
                        missed += "\ncolumn " + std::to_string(column) + " '" +
                                  std::string(1, refused) + "':" + result;
                }
            // The line number and the checksum digit are the line check's.
            std::string wrongSum = line;
            wrongSum[68] = static_cast<char>('0' + (wrongSum[68] - '0' + 1) % 10);
            for (const std::string& changed : {WithColumns(line, 1, "X"), wrongSum})
            {
                const auto lines = with(changed);
                const std::string result = outcome(lines.first, lines.second, "Bad Checksum");
                if (!result.empty())
                    missed += "\n" + changed + ":" + result;
            }
            EXPECT_EQ(missed, "") << "line " << number;
        }
    }
}

// Well-formed lines in every form the format allows still read, to the
// values the format gives them.
TEST_F(ElementValues, WellFormedLinesReadToTheirValues)
{
    using Get = double (*)(const TLEElements&);
    struct Case
    {
        const char* what;
        std::string line1, line2;
        Get get;
        double expected;
    };
    const Get catalogue = [](const TLEElements& e) { return double(e.catalogNumber); };
    const Case cases[] = {
        {"inclination", kIss1, kIss2, [](const TLEElements& e) { return e.inclination / kDeg; },
         51.6416},
        {"node", kIss1, kIss2, [](const TLEElements& e) { return e.node / kDeg; }, 247.4627},
        {"perigee", kIss1, kIss2, [](const TLEElements& e) { return e.argPerigee / kDeg; },
         130.5360},
        {"anomaly", kIss1, kIss2, [](const TLEElements& e) { return e.meanAnomaly / kDeg; },
         325.0288},
        {"eccentricity", kIss1, kIss2, [](const TLEElements& e) { return e.eccentricity; },
         0.0006703},
        {"mean motion", kIss1, kIss2,
         [](const TLEElements& e) { return e.meanMotion * 1440.0 / kTwoPi; }, 15.72125391},
        {"'-' first derivative", kIss1, kIss2,
         [](const TLEElements& e) { return e.ndot2 * 1440.0 * 1440.0 / kTwoPi; }, -0.00002182},
        {"'-' drag term", kIss1, kIss2, [](const TLEElements& e) { return e.bstar; }, -0.11606e-4},
        {"'+' first derivative", WithColumns(kIss1, 34, "+"), kIss2,
         [](const TLEElements& e) { return e.ndot2 * 1440.0 * 1440.0 / kTwoPi; }, 0.00002182},
        {"'+' mantissa and exponent signs", WithColumns(kIss1, 45, "+12345+1 +11606+2"), kIss2,
         [](const TLEElements& e) { return e.bstar; }, 11.606},
        {"blank exponent sign", WithColumns(kIss1, 45, " 12345 1"), kIss2,
         [](const TLEElements& e) { return e.nddot6 * 1440.0 * 1440.0 * 1440.0 / kTwoPi; },
         1.2345},
        {"Alpha-5 catalogue number", WithColumns(kIss1, 3, "Z5544"), WithColumns(kIss2, 3, "Z5544"),
         catalogue, 335544},
        {"catalogue number past Alpha-5", WithColumns(kIss1, 3, "0000A"),
         WithColumns(kIss2, 3, "0000A"), catalogue, 340000},
        {"catalogue number of the last range", WithColumns(kIss1, 3, "ZZ999"),
         WithColumns(kIss2, 3, "ZZ999"), catalogue, 45435423},
        {"catalogue forms alike on the two lines", WithColumns(kIss1, 3, "  858"),
         WithColumns(kIss2, 3, "00858"), catalogue, 858},
        {"blank-padded element-set number", WithColumns(kIss1, 65, "   7"), kIss2,
         [](const TLEElements& e) { return double(e.elementSet); }, 7},
        {"blank-padded revolution number", kIss1, WithColumns(kIss2, 64, "    5"),
         [](const TLEElements& e) { return double(e.revNumber); }, 5},
        {"blank designator", WithColumns(kIss1, 10, "        "), kIss2,
         [](const TLEElements& e) { return double(e.designator[0]); }, ' '},
        {"blank classification", WithColumns(kIss1, 8, " "), kIss2,
         [](const TLEElements& e) { return double(e.classification); }, ' '},
        {"blank ephemeris type", WithColumns(kIss1, 63, " "), kIss2,
         [](const TLEElements& e) { return double(e.ephemerisType); }, ' '},
        {"type H position", kState1, kState2,
         [](const TLEElements& e) { return e.node; }, -10.0},
        {"type H velocity", kState1, kState2,
         [](const TLEElements& e) { return e.meanMotion; }, 36.0 * 36.0 * 1e-4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        ASSERT_TRUE(list.LoadFile(Write("good.tle", "SAT\n" + c.line1 + "\n" + c.line2 + "\n")))
            << log.Dump();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_NEAR(c.get(Decoded(list)), c.expected, 1e-12 * std::fabs(c.expected) + 1e-15);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

// The epoch's fraction holds eight decimals of a day (0.86 ms): each must
// be read. The fraction is compared on its own, since the Julian date's
// double resolves only about 5e-10 day.
TEST_F(ElementValues, TheEpochFractionReadsToItsLastDigit)
{
    const struct
    {
        const char* what;
        const char* fraction; // columns 25-32
        double expected;      // day fraction
    } cases[] = {
        {"eight digits", "51782528", 0.51782528},
        {"the last digit alone", "00000001", 0.00000001},
        {"the day's last count", "99999999", 0.99999999},
        // Before, "08264.5" and blanks was read as day 264.00000005.
        {"written short", "5       ", 0.5},
        {"seven digits and a blank", "5178252 ", 0.5178252},
    };
    // 2008-09-20 0h UTC, the start of day 264 of 2008.
    const double dayStart = 2454729.5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.Clear();
        ASSERT_TRUE(list.LoadFile(
            Write("epoch.tle", "SAT\n" + WithColumns(kIss1, 25, c.fraction) + "\n" + kIss2 + "\n")))
            << log.Dump();
        EXPECT_NEAR(Decoded(list).epoch - dayStart, c.expected, 1e-9);
    }
}

// Before, a line out of place made one satellite of two orbits.
TEST_F(ElementValues, LineTwoOfAnotherSatelliteIsRefused)
{
    const std::string other2 = WithColumns(kIss2, 3, "11111");
    const std::string good = "AAA\n" + kIss1 + "\n" + kIss2 + "\n";
    wxString path = Write("mixed.tle", good + "ISS\n" + kIss1 + "\n" + other2 + "\n");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_EQ(Names(list), std::vector<wxString>{"AAA"});
    EXPECT_TRUE(log.Contains(
        wxLOG_Error, "TLE Format Error, Line 2 of another satellite, Sat: ISS\nFile: " + path))
        << log.Dump();

    // two-line sets: before, "Bad Checksum" with line 1 as the name
    log.Clear();
    path = Write("mixed.txt", kIss1 + "\n" + kIss2 + "\n" + kIss1 + "\n" + other2 + "\n");
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(log.Contains(
        wxLOG_Error, "TLE Format Error, Line 2 of another satellite, Sat: 25544\nFile: " + path))
        << log.Dump();
}

// OMM records through the JSON reader: before, -0 was written "-0.0000"
// and a negative inclination with its sign, each decoded as another angle
// ("-0.0000" as -30 degrees).
TEST_F(ElementValues, OmmAnglesAreWrittenInTheirFieldsOrRefused)
{
    // The ISS set of 2008 as OMM values; each case replaces one of them.
    const std::vector<std::pair<std::string, std::string>> iss = {
        {"OBJECT_NAME", ""},
        {"OBJECT_ID", "\"1998-067A\""},
        {"EPOCH", "\"2008-09-20T12:25:40.104192\""},
        {"MEAN_MOTION", "15.72125391"},
        {"ECCENTRICITY", "0.0006703"},
        {"INCLINATION", "51.6416"},
        {"RA_OF_ASC_NODE", "247.4627"},
        {"ARG_OF_PERICENTER", "130.536"},
        {"MEAN_ANOMALY", "325.0288"},
        {"NORAD_CAT_ID", "25544"},
        {"ELEMENT_SET_NO", "292"},
        {"REV_AT_EPOCH", "56353"},
        {"BSTAR", "-0.11606e-4"},
        {"MEAN_MOTION_DOT", "-0.00002182"},
        {"MEAN_MOTION_DDOT", "0"},
        {"CLASSIFICATION_TYPE", "\"U\""},
    };
    auto object = [&iss](const std::string& name, const std::string& key,
                         const std::string& value) {
        std::string json;
        for (const auto& member : iss)
            json += (json.empty() ? "{\"" : ",\"") + member.first + "\":" +
                    (member.first == "OBJECT_NAME" ? "\"" + name + "\""
                     : member.first == key         ? value
                                                   : member.second);
        return json + "}";
    };
    struct Case
    {
        const char* key;
        const char* value;
        double inclination, node, perigee, anomaly; // degrees as decoded
    };
    const Case loaded[] = {
        {"INCLINATION", "-0.0", 0, 247.4627, 130.536, 325.0288},
        {"INCLINATION", "180", 180, 247.4627, 130.536, 325.0288},
        {"RA_OF_ASC_NODE", "-0.0", 51.6416, 0, 130.536, 325.0288},
        {"RA_OF_ASC_NODE", "-90", 51.6416, 270, 130.536, 325.0288},
        {"RA_OF_ASC_NODE", "-360", 51.6416, 0, 130.536, 325.0288},
        {"ARG_OF_PERICENTER", "359.99996", 51.6416, 247.4627, 0, 325.0288},
        {"MEAN_ANOMALY", "-0.00004", 51.6416, 247.4627, 130.536, 0},
        {"MEAN_ANOMALY", "719.5", 51.6416, 247.4627, 130.536, 359.5},
    };
    for (const Case& c : loaded)
    {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        log.Clear();
        ASSERT_TRUE(list.LoadFile(Write("angles.json", "[" + object("ISS", c.key, c.value) + "]")))
            << log.Dump();
        const TLEElements e = Decoded(list);
        EXPECT_NEAR(e.inclination / kDeg, c.inclination, 1e-9);
        EXPECT_NEAR(e.node / kDeg, c.node, 1e-9);
        EXPECT_NEAR(e.argPerigee / kDeg, c.perigee, 1e-9);
        EXPECT_NEAR(e.meanAnomaly / kDeg, c.anomaly, 1e-9);
        EXPECT_EQ(list.front().line2.find('-'), wxString::npos) << list.front().line2;
    }

    const std::pair<const char*, const char*> refused[] = {
        {"INCLINATION", "-45.5"},
        {"INCLINATION", "180.0001"},
        {"CLASSIFICATION_TYPE", "\"1\""},
        {"OBJECT_ID", "\"1998-067 A\""},
        // the first and the last character written into the designator
        {"OBJECT_ID", "\"19~8-067A\""},
        {"OBJECT_ID", "\"1998-067AB~\""},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        log.Clear();
        const wxString path =
            Write("refused.json", "[" + object("ISS", "", "") + "," + object("BAD", c.first, c.second) + "]");
        EXPECT_FALSE(list.LoadFile(path));
        EXPECT_EQ(Names(list), std::vector<wxString>{"ISS"});
        wxString value = c.second;
        value.Replace("\"", "");
        EXPECT_TRUE(log.Contains(wxLOG_Error, wxString::Format("Invalid value for %s, on satellite: "
                                                               "BAD\nValue: %s\nFile: %s",
                                                               c.first, value, path)))
            << log.Dump();
    }
}

// Found by fuzzing: an eccentricity of 1e6 wrote a line 2 six characters
// long past its end whose column 70 was a blank and column 69 a matching
// digit; the satellite's check took it and the set loaded with its fields
// out of place.
TEST_F(ElementValues, LongerLinesTheSetsCheckTakesAreRefused)
{
    const std::string header =
        "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
        "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n";
    auto row = [](const char* name, const char* eccentricity, const char* inclination,
                  const char* rev) {
        return std::string(name) + ",1998-067A,2008-09-20T12:25:40.104192,15.72125391," +
               eccentricity + "," + inclination + ",247.4627,130.536,325.0288,0,U,25544,292," +
               rev + ",-0.11606e-4,-0.00002182,0\n";
    };
    const wxString path = Write("wide.csv", header + row("GOOD", "0.0006703", "51.6416", "56353") +
                                                row("WIDE", "1000000", "51.6418", "0"));
    EXPECT_FALSE(list.LoadFile(path));
    EXPECT_EQ(Names(list), std::vector<wxString>{"GOOD"});
    EXPECT_TRUE(log.Contains(wxLOG_Error, "TLE Format Error, Bad Field, Sat: WIDE\nFile: " + path))
        << log.Dump();
}

// -0 in every number of a record is written without a sign: the lines pass
// the readers' field check and hold no '-' at all.
TEST(OMMToTLEValues, NegativeZeroIsWrittenWithoutSign)
{
    OMMElements r;
    r.EPOCH = "2008-09-20T12:25:40.104192";
    r.OBJECT_ID = "1998-067A";
    r.NORAD_CAT_ID = 25544;
    for (double OMMElements::*member :
         {&OMMElements::MEAN_MOTION, &OMMElements::ECCENTRICITY, &OMMElements::INCLINATION,
          &OMMElements::RA_OF_ASC_NODE, &OMMElements::ARG_OF_PERICENTER,
          &OMMElements::MEAN_ANOMALY, &OMMElements::BSTAR, &OMMElements::MEAN_MOTION_DOT,
          &OMMElements::MEAN_MOTION_DDOT})
        r.*member = -0.0;
    wxString line1, line2;
    ASSERT_TRUE(OMMElements::ToTLE(r, line1, line2));
    EXPECT_EQ(line1.Mid(33, 28), " .00000000  00000+0  00000+0") << line1;
    EXPECT_EQ(line2.Mid(8, 55), "  0.0000   0.0000 0000000   0.0000   0.0000  0.00000000") << line2;
    EXPECT_EQ(TLEBadFieldColumn(line1, line1[62]), 0);
    EXPECT_EQ(TLEBadFieldColumn(line2, line1[62]), 0);
}

// A UTF-16 surrogate without its partner became a name whose saved bytes
// (ED A1 98) were no UTF-8, and the whole saved file read back as
// Windows-1252 with every other name changed.
TEST_F(ElementValues, UnpairedSurrogateLoadsAsReplacementAndSavesAsUtf8)
{
    auto utf16 = [](const std::u16string& text) {
        std::string bytes = "\xFF\xFE";
        for (const char16_t c : text)
        {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    };
    const std::u16string lines1 = u"\n" + std::u16string(kIss1.begin(), kIss1.end()) + u"\n" +
                                  std::u16string(kIss2.begin(), kIss2.end()) + u"\n";
    const std::u16string text = std::u16string(u"SAT ") + char16_t(0xD858) + u"X" + lines1 +
                                u"SAT\u00c9LITE \u00e9" + lines1 + u"LOW " + char16_t(0xDC00) +
                                lines1 + u"LAST " + char16_t(0xD800) + lines1;
    ASSERT_TRUE(list.LoadFile(Write("names.tle", utf16(text)))) << log.Dump();
    const std::vector<wxString> names = {L"LAST \uFFFD", L"LOW \uFFFD", L"SAT \uFFFDX",
                                         L"SAT\u00c9LITE \u00e9"};
    EXPECT_EQ(Names(list), names);

    const wxString saved = dir.File("saved.tle");
    ASSERT_TRUE(list.SaveTLEFile(saved, ""));
    const std::string bytes = ReadFile(saved);
    EXPECT_TRUE(Platform::IsValidUtf8(bytes.data(), bytes.size()));
    TLEList back;
    ASSERT_TRUE(back.LoadFile(saved)) << log.Dump();
    EXPECT_EQ(Names(back), names);

    // A name that holds a surrogate however it came is saved as U+FFFD.
    TLEList held;
    held.Add(TLEData{wxString(L"A") + wxUniChar(0xDABC) + L"B", kIss1, kIss2});
    ASSERT_TRUE(held.SaveTLEFile(saved, ""));
    EXPECT_EQ(ReadFile(saved).substr(0, 6), "A\xEF\xBF\xBD" "B\n");

    // A first name that begins with U+FEFF keeps it: before, it was read
    // back as the byte-order mark and dropped.
    TLEList marked;
    marked.Add(TLEData{L"\uFEFFISS", kIss1, kIss2});
    ASSERT_TRUE(marked.SaveTLEFile(saved, ""));
    ASSERT_TRUE(back.LoadFile(saved)) << log.Dump();
    EXPECT_EQ(Names(back), std::vector<wxString>{L"\uFEFFISS"});
}

TEST(PlatformDecodeWide, UnpairedSurrogatesBecomeReplacementCharacters)
{
    struct Case
    {
        const char* what;
        std::string bytes; // UTF-16LE without its mark
        std::wstring text;
    };
    const Case cases[] = {
        {"pair", std::string("\x3D\xD8\x00\xDE", 4), L"\U0001F600"},
        {"high then a letter", std::string("\x3D\xD8" "A\0", 4), L"\uFFFDA"},
        {"high at the end", std::string("A\0\x3D\xD8", 4), L"A\uFFFD"},
        {"low alone", std::string("\x00\xDE" "B\0", 4), L"\uFFFDB"},
        {"two highs", std::string("\x3D\xD8\x3D\xD8\x00\xDE", 6), L"\uFFFD\U0001F600"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Platform::DecodeWide(c.bytes.data(), c.bytes.size(), Platform::TextEncoding::Utf16LE),
                  c.text);
    }
}
