// What the place-file readers' messages quote from a file: at most 200
// characters of a line, a name or a value, then "...", however long it is in
// the file; and a refused line of megabytes costs no more memory than a kept
// one.
#include "Common/MapList.h"
#include "Common/QuotedText.h"
#include "tests/support/PeakMemory.h"
#include "tests/unit/MapListTestSupport.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <string>

using namespace TestSupport;

namespace
{
// A run of one letter that no message has of its own.
const std::string kLong(20000, 'Q');
// The cut text's end (a JSON message quotes the string's opening quote too).
const std::string kShown = std::string(kQuotedTextLimit - 50, 'Q') + "...";
const std::string kTooMuch(kQuotedTextLimit + 1, 'Q');

// Whether every message quotes the long text cut, and one does at all.
::testing::AssertionResult QuotedCut(const LogCapture& log)
{
    bool quoted = false;
    for (const LogEntry& entry : log.Entries())
    {
        const std::string text = entry.text.utf8_string();
        if (text.find(kTooMuch) != std::string::npos)
            return ::testing::AssertionFailure()
                   << "a message quotes more than " << kQuotedTextLimit << " characters";
        quoted = quoted || text.find(kShown) != std::string::npos;
    }
    if (!quoted)
        return ::testing::AssertionFailure() << "no message quotes the text cut:\n" << log.Dump();
    return ::testing::AssertionSuccess();
}
} // namespace

// Before, each of these messages quoted the whole text: a line of 10 MB
// froze the window for over a minute while the message was laid out.
TEST_F(PlaceFileTest, MessagesQuoteAtMost200CharactersOfWhatTheyShow)
{
    const struct
    {
        const char* what;
        const char* file;
        std::string bytes;
    } cases[] = {
        {"map-list line out of range", "places.txt", "95.0 10.0 " + kLong + "\n"},
        {"map-list line without a number", "places.txt", "-35 149 first\n" + kLong + "\n"},
        {"AMG datum", "places.amg", "D 12 " + kLong + "\n"},
        {"GPX root", "places.gpx", "<" + kLong + "/>"},
        {"OSM root", "places.osm", "<" + kLong + "/>"},
        {"OSM missing node", "places.osm",
         "<osm><node id=\"1\" lat=\"1\" lon=\"2\"/><way id=\"9\"><nd ref=\"1\"/><nd ref=\"" +
             kLong + "\"/></way></osm>"},
        {"KML root", "places.kml", "<" + kLong + "/>"},
        {"KML geometry", "places.kml",
         "<kml><Placemark><MultiGeometry><" + kLong + "/></MultiGeometry></Placemark></kml>"},
        {"GeoJSON type", "places.geojson", "{\"type\":\"" + kLong + "\"}"},
        {"GeoJSON feature", "places.geojson",
         "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"" + kLong + "\"}]}"},
        {"GeoJSON geometry", "places.geojson",
         "{\"type\":\"Feature\",\"geometry\":{\"type\":\"" + kLong + "\"}}"},
        {"JSON unterminated string", "places.geojson", "{\"type\":\"" + kLong},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Load(c.file, c.bytes);
        EXPECT_TRUE(QuotedCut(log));
    }
}

TEST(ReaderQuotes, ARefusedLineOfMegabytesIsQuotedCutAndCostsLittleMemory)
{
    TempDir dir;
    const wxString path = dir.File("huge.maplist");
    // A latitude beyond the pole, then a name of 8 MB as a pasted text.
    std::string bytes = "-35.5 149.1 Canberra\n95.0 10.0 ";
    while (bytes.size() < 8 * 1000 * 1000)
        bytes += "Ridge line ";
    bytes += "end\n";
    ASSERT_TRUE(WriteFile(path, bytes));
    const long long fileSize = static_cast<long long>(bytes.size());
    std::string().swap(bytes);

    {
        LogCapture log;
        MapList list;
        EXPECT_FALSE(list.LoadFile(path));
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump().substr(0, 2000);
        const wxString text = log.AtLevel(wxLOG_Error)[0].text;
        EXPECT_LT(text.length(), 400u);
        EXPECT_NE(text.Find("\n95.0 10.0 Ridge line Ridge"), wxNOT_FOUND) << text;
        EXPECT_NE(text.Find("...\nTerminating file load."), wxNOT_FOUND) << text;
    }

    // The line itself, held as a wide string, is 4 times the file.
    const PeakGrowth peak = MeasurePeakGrowth([&path]() -> long long {
        wxLogNull quiet;
        MapList list;
        return list.LoadFile(path) ? 1 : 0;
    });
    ASSERT_TRUE(peak.reset) << "the peak could not be reset (/proc/self/clear_refs, or the "
                               "sanitizer's allocation hooks)";
    EXPECT_EQ(peak.result, 0);
    RecordProperty("refused_line_peak_bytes", std::to_string(peak.bytes));
    RecordProperty("file_bytes", std::to_string(fileSize));
    EXPECT_LE(peak.bytes, 6 * fileSize)
        << "peak " << peak.bytes / 1e6 << " MB for a file of " << fileSize / 1e6 << " MB";
}

// The limit itself: a text of 200 characters is quoted whole, one of 201
// loses its last character to "...". The two ends differ, so that a cut
// from the wrong end shows; characters are counted, not bytes.
TEST(QuotedText, ATextOfTheLimitIsWholeAndOneMoreIsCut)
{
    const wxString e = wxString::FromUTF8("\xC3\xA9"); // é, two bytes
    auto run = [](const wxString& c, int n) {
        wxString text;
        for (int i = 0; i < n; ++i)
            text += c;
        return text;
    };
    const struct
    {
        const char* what;
        wxString text, quoted;
    } cases[] = {
        {"199", "<" + run("m", 197) + ">", "<" + run("m", 197) + ">"},
        {"200", "<" + run("m", 198) + ">", "<" + run("m", 198) + ">"},
        {"201", "<" + run("m", 199) + ">", "<" + run("m", 199) + "..."},
        {"202", "<" + run("m", 199) + "k>", "<" + run("m", 199) + "..."},
        {"200 of two bytes", "<" + run(e, 198) + ">", "<" + run(e, 198) + ">"},
        {"201 of two bytes", "<" + run(e, 199) + ">", "<" + run(e, 199) + "..."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Quoted(c.text), c.quoted);
    }
}

// The same limit in a reader's message: the refused line as it stands.
TEST_F(PlaceFileTest, ARefusedLineOfTheLimitIsQuotedWholeAndOneMoreIsCut)
{
    // A latitude beyond the pole, then a name that ends in 'Z'.
    auto line = [](std::size_t length) {
        return "95.0 10.0 " + std::string(length - 11, 'm') + "Z";
    };
    const struct
    {
        std::size_t length;
        std::string shown;
    } cases[] = {
        {200, line(200)},
        {201, "95.0 10.0 " + std::string(190, 'm') + "..."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        EXPECT_FALSE(Load("places.txt", line(c.length) + "\n"));
        EXPECT_TRUE(Logged(wxLOG_Error, "out of range.\n" + c.shown + "\nTerminating file load."))
            << log.Dump();
    }
}
