// Long runs of a message box's text broken by measured width: breaks fall
// between whole characters (a character with its combining marks, a joined
// emoji, a flag, a surrogate pair), and removing them gives the text back.
#include "Common/MessageText.h"
#include "Common/Platform.h"

#include <gtest/gtest.h>

#include <wx/tokenzr.h>

#include <set>
#include <string>
#include <vector>

namespace
{
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

wxString WithoutBreaks(const wxString& text, const wxString& original)
{
    // Only line ends were added: take out those the original lacks.
    wxString out;
    std::size_t at = 0;
    for (const wxUniChar c : text)
    {
        if (c == '\n' && (at >= original.length() || original[at] != '\n'))
            continue;
        out += c;
        ++at;
    }
    return out;
}
} // namespace

TEST(MessageText, TextWithoutLongRunsComesBackAsItIs)
{
    const auto width = [](const wxString& s) { return int(s.length()) * 10; };
    for (const wxString& text :
         {wxString(), wxString("Error - Failed to open file:\n/tmp/a.tle"),
          wxString("short words only, as many as there may be, each under the width"),
          wxString(9, 'x') + "\n" + wxString(9, 'y')})
    {
        SCOPED_TRACE(text.utf8_string());
        EXPECT_EQ(MessageText::BreakLongRuns(text, 100, width), text);
    }
}

TEST(MessageText, ARunIsBrokenIntoLinesOfAtMostTheWidth)
{
    const auto width = [](const wxString& s) { return int(s.length()) * 10; };
    const wxString text = "Line 2 is out of range:\n95.0 10.0 " + wxString(25, 'R') + " end";
    const wxString broken = MessageText::BreakLongRuns(text, 95, width);
    EXPECT_EQ(broken, "Line 2 is out of range:\n95.0 10.0 " + wxString(9, 'R') + "\n" +
                          wxString(9, 'R') + "\n" + wxString(7, 'R') + " end");
    // A character wider than a line keeps a line of its own.
    EXPECT_EQ(MessageText::BreakLongRuns("WWW", 5, width), "W\nW\nW");
}

TEST(MessageText, BreaksFallBetweenWholeCharactersOnly)
{
    // Each of these is one character as the reader sees it.
    const std::vector<wxString> clusters = {
        "a",
        U("e\xCC\x81"),                                        // e + combining acute
        U("a\xCC\x81\xCC\xA3"),                                // a + two combining marks
        U("\xE0\xA4\x95\xE0\xA4\xBF"),                         // Devanagari ka + vowel sign i
        U("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"),     // woman, joiner, laptop
        U("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"),                 // thumbs up + skin tone
        U("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"),                 // the flag of two indicators
        U("\xE2\x9D\xA4\xEF\xB8\x8F"),                         // heart + variation selector
        wxString(wchar_t(0xD83D)) + wxString(wchar_t(0xDE00)), // a surrogate pair
    };
    const std::set<wxString> whole(clusters.begin(), clusters.end());
    for (const wxString& cluster : clusters)
    {
        SCOPED_TRACE(cluster.utf8_string());
        // 7 of them in a row; two fit a line of 20.
        wxString text;
        for (int i = 0; i < 7; ++i)
            text += cluster;
        std::vector<wxString> measured;
        const wxString broken = MessageText::BreakLongRuns(text, 20,
                                                           [&measured](const wxString& s)
                                                           {
                                                               measured.push_back(s);
                                                               return 10;
                                                           });
        for (const wxString& m : measured)
            EXPECT_EQ(whole.count(m), 1u) << "measured a piece: " << m.utf8_string();
        wxStringTokenizer lines(broken, "\n");
        int count = 0;
        while (lines.HasMoreTokens())
        {
            const wxString line = lines.GetNextToken();
            ++count;
            EXPECT_TRUE(line == cluster + cluster || (line == cluster && !lines.HasMoreTokens()))
                << "line " << count << ": " << line.utf8_string();
        }
        EXPECT_EQ(count, 4);
        EXPECT_EQ(WithoutBreaks(broken, text), text);
    }

    // Flags side by side break between flags, not inside one.
    const wxString flags = clusters[6] + clusters[6] + clusters[6];
    EXPECT_EQ(MessageText::BreakLongRuns(flags, 10, [](const wxString&) { return 10; }),
              clusters[6] + "\n" + clusters[6] + "\n" + clusters[6]);
}

TEST(MessageText, TheBrokenTextIsTheOriginalWithLineEndsAdded)
{
    // Mixed scripts, as a quoted line of a place file may hold.
    const wxString text =
        "Refused: " + U("\xC5\x81\xC3\xB3\xC5\xBA\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1") +
        wxString(300, 'x') + U("\xE4\xB8\xAD\xE6\x96\x87\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA") +
        U("e\xCC\x81") + "\nnext line";
    const wxString broken =
        MessageText::BreakLongRuns(text, 64, [](const wxString& s) { return 5 * int(s.length()); });
    EXPECT_NE(broken, text);
    EXPECT_EQ(WithoutBreaks(broken, text), text);
    const wxScopedCharBuffer utf8 = broken.utf8_str();
    EXPECT_TRUE(Platform::IsValidUtf8(utf8.data(), utf8.length()));
}
