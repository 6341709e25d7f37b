/*
 * Checks the bytes that HtmlReport leaves in its file. Most tests pass a lambda of writing steps
 * to Written, which runs them on a new report in a temporary folder and reads the file back after
 * the report is destroyed. Some lambdas also look at the report's open-row, open-cell and
 * paragraph state between steps. Nothing is added for elements still open when the report goes
 * away, so an expected string may stop in the middle of a cell.
 */
#include "Common/HtmlReport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TestSupport;

namespace
{

// Runs the writing steps on a fresh report and gives back the file's bytes.
std::string Written(const std::function<void(HtmlReport&)>& steps,
                    const wxString& name = "list.htm")
{
    // Declared outside the inner block, so the folder object outlives both the report and the
    // reading of its file.
    TempDir dir;
    {
        // The inner block destroys the report before ReadFile runs, so the bytes returned are
        // those left after its destructor.
        HtmlReport report(dir.File(name));
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a string can't do.
        EXPECT_TRUE(report.m_File.IsOpened());
        steps(report);
    }
    return ReadFile(dir.File(name));
}

} // namespace

TEST(HtmlReport, HeaderIsWrittenByteForByte)
{
    std::string bytes = Written(
        [](HtmlReport& r) {
            // Title and generator must be set before WriteHeader, which is the call that writes
            // them.
            r.m_Title = "ZOV SATELLITE POINTING ANGLES";
            r.m_Generator = "Pelorin 1.5 \"test\" build";
            r.WriteHeader("#e0ffff");
        },
        "a&b.htm");
    // Escaping depends on the place: the quotes of the generator become &quot; inside the content
    // attribute but stay plain in the version paragraph, and the & of the file name becomes &amp;
    // in the title. The colour argument lands in the body rule of the style sheet.
    const std::string expected =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
        "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
        "<html lang=\"en\">\n"
        "\t<head>\n"
        "\t\t<meta charset=\"utf-8\"/>\n"
        "\t\t<title>a&amp;b.htm - ZOV SATELLITE POINTING ANGLES</title>\n"
        // Before: the quotes of the version text ended the attribute early.
        "\t\t<meta name=\"GENERATOR\" content=\"Pelorin 1.5 &quot;test&quot; build\">\n"
        "\t\t<meta name=\"ROBOTS\" content=\"NOINDEX,NOFOLLOW\">\n"
        "\t\t<style type=\"text/css\">\n"
        "\t\t<!--\n"
        "\t\t\tbody { background:#e0ffff; color:black; margin-left:80px;}\n"
        "\t\t\ttable { border: solid blue; border-width:1px; padding:0; border-spacing:0; "
        "margin-left:auto; margin-right:auto; text-align:center; float:left;}\n"
        "\t\t\ttable.nofrill { border: none;}\n"
        "\t\t\tTD { border: solid black; border-width:1px; padding:2px;}\n"
        "\t\t\tTD.nofrill { border: none;}\n"
        "\t\t\tH1 { color: black; background: none; font-weight: bold; font-family: "
        "\"Arial\", sans-serif; font-size: 18pt; text-align:left; margin-top:0px; "
        "margin-bottom:6pt;}\n"
        "\t\t\tH2 { color: black; background: none; font-weight: bold; font-family: "
        "\"Arial\", sans-serif; font-size: 16pt; text-align:left; margin-top:6pt; "
        "margin-bottom:6pt; }\n"
        "\t\t\tH3 { color: black; background: none; font-weight: bold; font-family: "
        "\"Arial\", sans-serif; font-size: 10pt; text-align:left; margin-top:10pt; "
        "margin-bottom:1pt;}\n"
        "\t\t\tP { margin-top:2pt; margin-bottom:2pt; margin-left:6pt; margin-right:6pt; "
        "font-family: \"Arial\", sans-serif; font-size: 10pt; text-align:left; }\n"
        "\t\t\tTD P {text-align:left; }\n"
        "\t\t\tTD P.red {text-align:center; background-color:#e00000;}\n"
        "\t\t\tP.mid,TD P.mid {text-align:center; }\n"
        "\t\t\tP.top,TD P.top {text-align:center; font-size: 12pt; font-weight:bold;}\n"
        "\t\t\tP.ver {font-size: 8pt;}\n"
        "\t\t\tP.note {font-size: 8pt; width:700px; text-align:justify; }\n"
        "\t\t\tP.nomarg {margin-left:0px;}\n"
        "\t\t-->\n"
        "\t\t</style>\n"
        "\t</head>\n"
        "<body>\n\n"
        "<h1>ZOV SATELLITE POINTING ANGLES</h1>\n"
        "<p class=\"ver\">Pelorin 1.5 \"test\" build<br></p>\n\n";
    EXPECT_EQ(bytes, expected);
}

TEST(HtmlReport, EmptyTitleAndGeneratorLeaveOutHeadingAndVersionLine)
{
    std::string bytes = Written([](HtmlReport& r) {
        // The title has to be cleared because a fresh report carries a default one. The generator
        // is left as constructed, which must also give no version line.
        r.m_Title.clear();
        r.WriteHeader("white");
    });
    EXPECT_EQ(bytes.find("<h1>"), std::string::npos);
    EXPECT_EQ(bytes.find("class=\"ver\""), std::string::npos);
    // The separator after the file name stays even when the title is empty.
    EXPECT_NE(bytes.find("<title>list.htm - </title>"), std::string::npos);
    // "<body>" and two line breaks make 8 characters. The size is tested first because size() - 8
    // would wrap on a shorter string and compare would then throw.
    EXPECT_TRUE(bytes.size() >= 8 && bytes.compare(bytes.size() - 8, 8, "<body>\n\n") == 0);
}

TEST(HtmlReport, DefaultTitleAndUtf8Text)
{
    std::string bytes = Written([](HtmlReport& r) {
        r.WriteHeader("white");
        r.StartParagraph("", "");
        // The two UTF-8 sequences are decoded to a wxString here and must come out as the same
        // bytes, so the file is written as UTF-8 whatever the locale.
        r.WriteText(wxString::FromUTF8("12.5\xC2\xB0 caf\xC3\xA9"));
    });
    EXPECT_NE(bytes.find("<h1>HTML REPORT FORMAT</h1>"), std::string::npos);
    EXPECT_NE(bytes.find("<p>12.5\xC2\xB0 caf\xC3\xA9"), std::string::npos);
    // The file must not begin with a UTF-8 byte order mark.
    EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
}

TEST(HtmlReport, ParagraphsOpenAndCloseOnce)
{
    std::string bytes = Written([](HtmlReport& r) {
        r.StartParagraph("note", "color:red");
        r.WriteText("one");
        // Starting a paragraph while one is open ends the open one first, which gives the "</p>"
        // after "one". Empty class and style give a bare <p>.
        r.StartParagraph("", "");
        r.WriteText("two");
        r.EndParagraph();
        // With no paragraph open, this second call must write nothing.
        r.EndParagraph();
    });
    EXPECT_EQ(bytes, "<p class=\"note\" style=\"color:red\">one</p>\n<p>two</p>\n");
}

TEST(HtmlReport, TextIsEscapedWhereverItIsContent)
{
    // Covers both sorts of ampersand: the bare one is escaped, while those that already begin
    // &nbsp; or &amp; are kept, so entities aren't escaped twice. The line break turns into <br/>.
    const wxString text = "Tom & Jerry <b>\nA&nbsp;B &amp; C";
    const std::string escaped = "Tom &amp; Jerry &lt;b&gt;<br/>A&nbsp;B &amp; C";
    std::string bytes = Written([&](HtmlReport& r) {
        r.WriteHeading(text, "");
        r.StartParagraph("", "");
        r.WriteText(text);
        r.EndParagraph();
        r.StartTable("");
        r.StartRow("");
        r.WriteCell(text, "mid", 1, 1);
    });
    // Heading, paragraph and cell must all give the same escaped text. The cell's paragraph is
    // still open at the end, so no </p> follows it.
    EXPECT_EQ(bytes, "<h3>" + escaped + "</h3>\n<p>" + escaped +
                         "</p>\n\n<table > \n<tr>\n\n\t<td><p class=\"mid\">" + escaped);
}

TEST(HtmlReport, CellSpansAndZeroSpans)
{
    std::string bytes = Written([&](HtmlReport& r) {
        r.StartTable("nofrill");
        r.StartRow("nofrill");
        // A span of 0 in either direction means no cell at all: nothing is written and the
        // open-cell count stays at 0.
        r.StartCell(0, 1, "x");
        r.StartCell(1, 0, "x");
        EXPECT_EQ(r.m_OpenCells, 0);
        r.WriteCell("T", "mid", 2, 2);
        // A span of 1 writes no colspan or rowspan. Starting this cell ends the one before it only
        // in the count, which stays at 1; no </p> or </td> is written, as HTML 4.01 allows.
        r.StartCell(1, 1, "nofrill");
        EXPECT_EQ(r.m_OpenRows, 1);
        EXPECT_EQ(r.m_OpenCells, 1);
    });
    EXPECT_EQ(bytes, "\n<table class=\"nofrill\" > \n<tr class=\"nofrill\" >\n"
                     "\n\t<td colspan=\"2\" rowspan=\"2\"><p class=\"mid\">T"
                     "\n\t<td class=\"nofrill\">");
}

TEST(HtmlReport, RowsSplitAtTabsAndDoubleTabsSpanTwoColumns)
{
    struct Case
    {
        const char* text;
        // A tab ends a cell, and a second tab right after it widens that cell to two columns. So
        // in "a\t\t\tb" the first two tabs belong to a, the third ends an empty cell, and b
        // follows. A trailing tab adds no cell, and empty text gives a row without cells.
        const char* cells;
    } cases[] = {
        {"a\tb", "\n\t<td><p class=\"mid\">a\n\t<td><p class=\"mid\">b"},
        {"a\tb\t", "\n\t<td><p class=\"mid\">a\n\t<td><p class=\"mid\">b"},
        {"a\t\tb", "\n\t<td colspan=\"2\"><p class=\"mid\">a\n\t<td><p class=\"mid\">b"},
        {"a\t\t\tb", "\n\t<td colspan=\"2\"><p class=\"mid\">a\n\t<td><p class=\"mid\">"
                     "\n\t<td><p class=\"mid\">b"},
        {"", ""},
        {"\t", "\n\t<td><p class=\"mid\">"},
    };
    for (const Case& c : cases)
    {
        // PrintToString shows the tabs as \t, so a failing case can be told from the others.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        std::string bytes = Written([&](HtmlReport& r) {
            r.StartTable("");
            // WriteRow opens its row itself; calling StartRow as well would put a second <tr> in
            // the output.
            r.WriteRow(c.text, "mid");
        });
        EXPECT_EQ(bytes, std::string("\n<table > \n<tr>\n") + c.cells);
    }
}

TEST(HtmlReport, CountersFollowThePointingListSequence)
{
    std::string bytes = Written([](HtmlReport& r) {
        r.StartTable("");
        r.StartRow("");
        r.WriteCell("Time (UTC)\n ", "mid", 2, 2);
        r.WriteCell("Elevation over Azimuth", "mid", 2, 1);
        EXPECT_EQ(r.m_OpenRows, 1);
        // Two cells have been written, but only the latest counts as open.
        EXPECT_EQ(r.m_OpenCells, 1);
        EXPECT_TRUE(r.m_ParagraphOpen);
        // A new row replaces the open one: the row count stays at 1 and the cell count returns to
        // 0.
        r.StartRow("");
        EXPECT_EQ(r.m_OpenRows, 1);
        EXPECT_EQ(r.m_OpenCells, 0);
        // This starts a third row while the second is still open, so EndRow below has just one row
        // to end.
        r.WriteRow("12:00\t\t1.0\t2.0", "mid");
        r.EndRow();
        EXPECT_EQ(r.m_OpenRows, 0);
        EXPECT_EQ(r.m_OpenCells, 0);
        r.EndTable();
        EXPECT_EQ(r.m_TableDepth, 0);
        EXPECT_FALSE(r.m_ParagraphOpen);
        r.EndTable(); // one too many: no end tag, only the line break
    });
    const std::string tail = "\n</tr>\n\n</table>&nbsp;\n<br style=\"clear:left\">\n"
                             "<br style=\"clear:left\">\n";
    // Must stop the test if it fails, since the subtraction below would wrap and substr would
    // throw.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // The line break becomes <br/> and the space after it is kept.
    EXPECT_NE(bytes.find("<td colspan=\"2\" rowspan=\"2\"><p class=\"mid\">Time (UTC)<br/> "),
              std::string::npos);
}

TEST(HtmlReport, FileThatCannotBeOpenedStaysClosedAndWritesNothing)
{
    TempDir dir;
    // Set up before the report, so that messages from its constructor are caught too.
    LogCapture log;
    // The folder "missing" is never created, so the file can't be opened.
    const wxString path = dir.File("missing/list.htm");
    {
        HtmlReport report(path);
        EXPECT_FALSE(report.m_File.IsOpened());
        // Writing calls on a report whose file is closed must be harmless, so callers needn't
        // guard each one.
        report.WriteHeader("white");
        report.WriteRow("a\tb", "");
    }
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump(); // the caller reports it, once
}
