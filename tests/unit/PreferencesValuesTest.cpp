// The preferences values without a window: the file's text as the toolkit's
// parser is given it, numbers in either decimal form, and the file written
// back as UTF-8 whatever it was read as.
#include "Common/Platform.h"
#include "Pelorin/PreferencesValues.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace TestSupport;

namespace
{

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << bytes;
}

std::unique_ptr<wxFileConfig> OpenBytes(const TempDir& dir, const std::string& bytes)
{
    const wxString path = dir.File("Pelorin.ini");
    WriteBytes(path, bytes);
    return PreferencesValues::Open(path, "Pelorin", "Tellwater Software");
}

// UTF-16 with its byte-order mark, from ASCII-or-BMP text given as UTF-8.
std::string Utf16(const std::string& utf8, bool little)
{
    const std::wstring wide = wxString::FromUTF8(utf8).ToStdWstring();
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (wchar_t c : wide)
    {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
        out += little ? lo : hi;
        out += little ? hi : lo;
    }
    return out;
}

const char* const Cyrillic = "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"; // "данные"

} // namespace

TEST(PreferencesValues, LinesTheParserAssertsOnAreMendedAndEveryOtherLineKept)
{
    const struct
    {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"=\n", ""},
        {"[DEFAULT]\n=\nLAT=10\n", "[DEFAULT]\nLAT=10\n"},
        {"  =x\n\t= \nLAT=1", "LAT=1"},
        {"=", ""},
        {"a=\n= =\n;=\n", "a=\n;=\n"},
        {"[INIT]\r\nMAX=1\r\n=\r\n", "[INIT]\nMAX=1\n"},
        {"x=1\r=\ry=2", "x=1\ny=2"},           // a lone CR ends a line for the parser
        {" \\ = 1\n\\=2\na\\==3\n", "\\=2\na\\==3\n"}, // a name that comes out empty
        // A group opened again: its lines join the first header's.
        {"[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n", "[A]\nx=1\nz=3\n[B]\ny=2\n"},
        {"[a/b]\nx=1\n[a]\n[c/../A/b]\ny=2\n", "[a/b]\nx=1\ny=2\n[a]\n"},
        {"r=1\n[]\ns=2\n[x]\n[/]\nt=3", "r=1\n[]\ns=2\n[/]\nt=3\n[x]"},
        {"[x\n[x\n", "[x\n[x\n"}, // no closing bracket: no group
        {"[a/...]\nx=1\n[a/./..]\ny=2\n", "[a/...]\nx=1\ny=2\n"}, // found by fuzzing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const std::string text = c.text;
        EXPECT_EQ(PreferencesValues::CleanText(text.data(), text.size()), c.cleaned);
    }
}

TEST(PreferencesValues, TextTheParserCannotTakeStillOpens)
{
    // Before, a line holding only "=" fired the toolkit's assertion (which
    // fails this test) in its parser.
    TempDir dir;
    const std::string inputs[] = {
        "=\n",
        "[DEFAULT]\n=\nLAT=12.5\n",
        "[\n[]\n[/]\n[a/../..]\nkey\n[INIT\n\\=x\nLAT=12.5\n",
        std::string("LAT=1\0\nNAME=a\0b\n", 17),
        "\xFE\xFF\xD8\x00\x00=",  // UTF-16 with a lone surrogate
        "[DEFAULT]\nLAT=12.5\nLAT=13\n",
        // Found by fuzzing: a group header that appears twice.
        "[DEFAULT]\nLAT=1\n[INIT]\nMAX=1\n[DEFAULT]\nLON=2\n",
        "[a/b]\n[A/./B]\n[a/c/../b]\nx=1\r=\r",
    };
    for (const std::string& input : inputs)
    {
        SCOPED_TRACE(testing::PrintToString(input));
        std::unique_ptr<wxFileConfig> config = OpenBytes(dir, input);
        ASSERT_TRUE(config);
        PreferencesValues::Site site;
        site.latitude = -34;
        PreferencesValues::ReadSite(*config, site);
        EXPECT_TRUE(site.latitude >= -90 && site.latitude <= 90);
        EXPECT_TRUE(PreferencesValues::Save(*config, dir.File("saved.ini")));
    }
    PreferencesValues::Site site;
    PreferencesValues::ReadSite(*OpenBytes(dir, "[DEFAULT]\n=\nLAT=12.5\n"), site);
    EXPECT_EQ(site.latitude, 12.5) << "the lines after a nameless entry are kept";
    PreferencesValues::ReadSite(
        *OpenBytes(dir, "[DEFAULT]\nLAT=1\n[INIT]\nMAX=1\n[Default]\nLAT=5\nLON=2\n"), site);
    EXPECT_EQ(site.latitude, 5.0) << "the later value, as the parser takes it";
    EXPECT_EQ(site.longitude, 2.0);
}

TEST(PreferencesValues, NumbersReadWithAPointOrADecimalComma)
{
    const struct
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},   {"1,5", true, 1.5},    {"-33,8688", true, -33.8688},
        {"2", true, 2},       {"1,5e3", true, 1500}, {",5", false, 0},
        {"1,", false, 0},     {"1,5,3", false, 0},   {"1.0,5", false, 0},
        {"1 ,5", false, 0},   {"a,5", false, 0},     {"", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = -1;
        EXPECT_EQ(PreferencesValues::ParseNumber(c.text, value), c.ok);
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST(PreferencesValues, ADecimalCommaIsReadBackAndABadValueKeepsTheDefault)
{
    // Before, "FHAxes=1,5" was refused and the factor stayed at its default.
    TempDir dir;
    std::unique_ptr<wxFileConfig> config =
        OpenBytes(dir, "[Font]\nAxes=Sans 12\nFHAxes=1,5\nFHLabels=2,x\nFHSats=0,3\n"
                       "[DEFAULT]\nLAT=-33,5\nLON=1,2,3\n");
    PreferencesValues::ChartLook look;
    look.fontFactors[3] = 1.2;
    look.fontFactors[5] = 2;
    look.fontFactors[1] = 0.6;
    ASSERT_TRUE(PreferencesValues::ReadChartLook(*config, look));
    EXPECT_EQ(look.fontInfo[3], "Sans 12");
    EXPECT_EQ(look.fontFactors[3], 1.5);
    EXPECT_EQ(look.fontFactors[5], 2.0);
    EXPECT_EQ(look.fontFactors[1], 0.3);

    PreferencesValues::Site site;
    site.longitude = 151;
    PreferencesValues::ReadSite(*config, site);
    EXPECT_EQ(site.latitude, -33.5);
    EXPECT_EQ(site.longitude, 151.0);
}

TEST(PreferencesValues, TextIsReadInEveryEncodingAndWrittenAsUtf8)
{
    const std::string name = std::string("/home/") + Cyrillic;
    const std::string body = "[INIT]\nLAST_PATH=" + name + "\n[DEFAULT]\nLAT=12.5\n";
    const struct
    {
        const char* form;
        std::string bytes;
        wxString expected;
    } cases[] = {
        {"UTF-8", body, wxString::FromUTF8(name)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body, wxString::FromUTF8(name)},
        // A mark that starts a line would be written back as the file's own
        // when the line comes first, and the line then read as another one.
        {"UTF-8 with two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + body, wxString::FromUTF8(name)},
        {"marks starting lines", "=\x06\n\xEF\xBB\xBF" + body + "\xEF\xBB\xBF\n",
         wxString::FromUTF8(name)},
        {"UTF-16 LE", Utf16(body, true), wxString::FromUTF8(name)},
        {"UTF-16 BE", Utf16(body, false), wxString::FromUTF8(name)},
        {"Windows-1252", "[INIT]\nLAST_PATH=/home/Z\xFCrich\n[DEFAULT]\nLAT=12.5\n",
         wxString::FromUTF8("/home/Z\xC3\xBCrich")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.form);
        TempDir dir;
        std::unique_ptr<wxFileConfig> config = OpenBytes(dir, c.bytes);
        PreferencesValues::Site site;
        PreferencesValues::ReadSite(*config, site);
        EXPECT_EQ(site.lastPath, c.expected);
        EXPECT_EQ(site.latitude, 12.5);

        // Before, a UTF-16 file was written back in mixed encodings and a
        // name outside Windows-1252 could not be written at all.
        config->Write("INIT/SAT_PATH", wxString::FromUTF8(name));
        const wxString path = dir.File("Pelorin.ini");
        ASSERT_TRUE(PreferencesValues::Save(*config, path));
        const std::string written = ReadBytes(path);
        EXPECT_TRUE(Platform::IsValidUtf8(written.data(), written.size()));
        EXPECT_NE(written.find("SAT_PATH=" + name), std::string::npos) << written;
        EXPECT_NE(written.find("LAT=12.5"), std::string::npos) << written;

        PreferencesValues::Site again;
        PreferencesValues::ReadSite(*PreferencesValues::Open(path, "Pelorin", "T"), again);
        EXPECT_EQ(again.lastPath, c.expected);
        EXPECT_EQ(again.satPath, wxString::FromUTF8(name));
        EXPECT_EQ(again.latitude, 12.5);
    }
}

TEST(PreferencesValues, AMissingFileReadsAsEmptyAndAFolderCannotBeWritten)
{
    TempDir dir;
    std::unique_ptr<wxFileConfig> config =
        PreferencesValues::Open(dir.File("none.ini"), "Pelorin", "T");
    ASSERT_TRUE(config);
    PreferencesValues::Site site;
    site.latitude = -34;
    PreferencesValues::ReadSite(*config, site);
    EXPECT_EQ(site.latitude, -34.0);
    config->Write("DEFAULT/LAT", "1");
    EXPECT_FALSE(PreferencesValues::Save(*config, dir.Path())) << "a folder is in the way";
}
