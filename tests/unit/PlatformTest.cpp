/*
 * Pins down how the Platform functions behave at the edges: where settings live, how bytes become
 * text and back, how numbers are read and written whatever the locale, and how opening a target or
 * loading a picture fails. The tests share no data, but some change state of the whole process:
 * XDG_CONFIG_HOME, the numeric locale and the opener hook. The first two are set through local
 * objects; the hook is cleared by hand.
 */
#include "Common/Platform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

using namespace TestSupport;

TEST(Platform, PreferencesFileLiesInTheXdgConfigFolderWhichIsCreated)
{
    TempDir dir;
    wxString config = dir.File("cfg/nested");
    ScopedEnv env("XDG_CONFIG_HOME", config.utf8_str());
    EXPECT_EQ(Platform::PreferencesFile(), config + "/Pelorin/Pelorin.ini");
    EXPECT_TRUE(wxFileName::DirExists(config));
    // The returned path runs through a Pelorin folder that the call does not create, so it must
    // not be taken as ready for writing.
    EXPECT_FALSE(wxFileName::DirExists(config + "/Pelorin"));
}

TEST(Platform, RelativeXdgConfigHomeIsIgnored)
{
    // A relative value would tie the settings to the working directory, so the fallback under the
    // home folder applies.
    ScopedEnv env("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(Platform::ConfigFolder(), wxFileName::GetHomeDir() + "/.config");
}

TEST(Platform, Windows1252DecodesTheHighHalfAndRoundTrips)
{
    // 0x80 and 0x93 differ from Latin-1, 0xB0 and 0xE9 agree with it, and 0x81 is unassigned: it
    // passes through as U+0081, which keeps the round trip lossless.
    const char bytes[] = "\x80\x93\xB0\xE9\x81";
    wxString s = Platform::DecodeWindows1252(bytes, 5);
    ASSERT_EQ(s.length(), 5u);
    EXPECT_EQ(s[0].GetValue(), 0x20ACu);
    EXPECT_EQ(s[1].GetValue(), 0x201Cu);
    EXPECT_EQ(s[2].GetValue(), 0xB0u);
    EXPECT_EQ(s[3].GetValue(), 0xE9u);
    EXPECT_EQ(s[4].GetValue(), 0x81u);
    EXPECT_EQ(Platform::EncodeWindows1252(s), std::string(bytes, 5));
    // The euro sign has a byte of its own; the second character has none and becomes one question
    // mark, not one for each of its three UTF-8 bytes.
    EXPECT_EQ(Platform::EncodeWindows1252(wxString::FromUTF8("\xE2\x82\xAC\xE6\x97\xA5")),
              std::string("\x80?"));
}

// FF FE also begins the four-byte mark FF FE 00 00, so the longer mark must win: after it, 30 F6
// 01 00 gives U+1F630.
TEST(Platform, DecodeTextFollowsByteOrderMarkThenUtf8ThenWindows1252)
{
    struct Case
    {
        // Inputs holding NUL bytes pass their length, or the string would end at the first NUL.
        std::string bytes;
        const char* expectedUtf8;
    } cases[] = {
        {"\xEF\xBB\xBF" "abc", "abc"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"caf\xE9", "caf\xC3\xA9"},
        {std::string("\xFF\xFE" "a\0b\0", 6), "ab"},
        {std::string("\xFE\xFF\0a\0b", 6), "ab"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"}, // overlong form is not UTF-8
        // a mark before text that is not UTF-8 after all: read as unmarked
        // text that is not UTF-8 would be, not lost
        {"\xEF\xBB\xBF" "caf\xE9", "caf\xC3\xA9"},
        {std::string("\xFF\xFE" "\xAC\x20" "=\0", 6), "\xE2\x82\xAC="},
        // Before, FF FE 00 00 was read as UTF-16LE with a NUL after the mark.
        {std::string("\xFF\xFE\0\0" "a\0\0\0" "\x30\xF6\x01\0", 12), "a\xF0\x9F\x98\xB0"},
        {std::string("\0\0\xFE\xFF" "\0\0\0a" "\0\x01\xF6\x30", 12), "a\xF0\x9F\x98\xB0"},
        {std::string("\xFF\xFE\0\0" "\0\xD8\0\0", 8), "\xEF\xBF\xBD"}, // a surrogate
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expectedUtf8);
        EXPECT_EQ(Platform::DecodeText(c.bytes.data(), c.bytes.size()),
                  wxString::FromUTF8(c.expectedUtf8));
    }
}

TEST(Platform, LeadingNumberReadsOnlyWhatTheNumberTakes)
{
    struct Case
    {
        std::string text;
        std::size_t from;
        double value;
        // Counted in characters from the start position, leading blank included: " 7e1" takes 4.
        // Zero means no number was found.
        std::size_t used;
    } cases[] = {
        {"12.5 rest", 0, 12.5, 4},
        {"a 7e1x", 1, 70, 4},
        {"Caf\xC3\xA9", 0, 0, 0},
        {"-3\xC3\xA9", 0, -3, 2},
        // longer than the first look of 64 characters
        {"1." + std::string(80, '0') + "1 name", 0, 1.0, 83},
        {std::string(70, '0') + "5 name", 0, 5, 71},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No case expects 99, so a call that leaves the count untouched fails.
        std::size_t used = 99;
        const double value = Platform::LeadingNumberC(wxString::FromUTF8(c.text), used, c.from);
        EXPECT_EQ(used, c.used);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(Platform, NumbersUseThePointUnderADecimalCommaLocale)
{
    ScopedNumericLocale de("de_DE.UTF-8");
    // Without the comma locale the checks below would pass and prove nothing.
    ASSERT_TRUE(de.Ok()) << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(Platform::FormatC("%.3f", 1.5), "1.500");
    double v = 0;
    EXPECT_TRUE(Platform::ParseDouble(wxString("  151.2093 "), v));
    EXPECT_DOUBLE_EQ(v, 151.2093);
    EXPECT_FALSE(Platform::ParseDouble(wxString("12abc"), v));
    EXPECT_FALSE(Platform::ParseDouble(wxString(""), v));
    EXPECT_FALSE(Platform::ParseDouble(wxString("nan"), v));
    EXPECT_FALSE(Platform::ParseDouble(wxString("1e999"), v));
    EXPECT_EQ(Platform::ShortestNumber(151.2093), "151.2093");
    EXPECT_EQ(Platform::ShortestNumber(0.6), "0.6");
}

TEST(Platform, OpenerHookRecordsWhichEntryPointWasCalled)
{
    std::vector<std::pair<Platform::OpenKind, wxString>> calls;
    Platform::SetOpenerHook([&](Platform::OpenKind k, const wxString& t) {
        calls.emplace_back(k, t);
        return t != "fail";
    });
    std::vector<wxString> failed;
    // The target is captured by copy because the parameter is gone once the callback has been
    // returned.
    auto failure = [&](const wxString& target)
    { return [&failed, target] { failed.push_back(target); }; };
    Platform::OpenInBrowser("https://example.invalid/", failure("https://example.invalid/"));
    Platform::OpenWithAssociatedApp("/tmp/LIST.HTM", failure("/tmp/LIST.HTM"));
    Platform::OpenWithAssociatedApp("fail", failure("fail"));
    // Cleared before the first assertion that can leave the test, since the hook refers to the
    // local list of calls.
    Platform::SetOpenerHook({});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].first, Platform::OpenKind::Browser);
    EXPECT_EQ(calls[1].first, Platform::OpenKind::Associated);
    EXPECT_EQ(calls[1].second, "/tmp/LIST.HTM");
    EXPECT_EQ(failed, std::vector<wxString>{"fail"}) << "a refusal is reported once, at once";
}

TEST(Platform, OpenerReportsAnEmptyTargetAtOnce)
{
    int failures = 0;
    // The counter is read straight after the call, so a failure reported later would not count.
    Platform::OpenWithAssociatedApp(wxString(), [&] { ++failures; });
    EXPECT_EQ(failures, 1);
}

TEST(Platform, UnknownPictureIsInvalidAndLogsNothing)
{
    LogCapture log;
    EXPECT_FALSE(Platform::LoadBitmapByName("no-such-picture").IsOk());
    EXPECT_TRUE(log.Entries().empty());
}
