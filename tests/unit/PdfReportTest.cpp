/*
 * Writes PDF reports through PdfReport and reads the saved files back with poppler's command-line
 * tools, judging the page as it comes out and not the calls that made it. A test usually fills a
 * report in an inner scope and closes it, then turns the tools' output into words, paragraphs or
 * pixels and compares their places. Report lengths are in millimetres and poppler's in points, so
 * 72 / 25.4 links the two. Several tests also capture the log, because faulty markup shows up
 * there as an error and not in the result of Close.
 */
#include "Common/PdfReport.h"
#include "Common/zwxFileCommon.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace TestSupport;

namespace
{

// The text of one page; "-layout" keeps lines in reading order, "-raw" the
// content order with every space character.
std::string PageText(const wxString& pdf, int page, const char* mode = "-layout")
{
    // The same number as first and last page limits the output to that page; the closing "-" sends
    // the text to standard output.
    std::string p = std::to_string(page);
    return RunTool({"pdftotext", "-f", p, "-l", p, mode, std::string(pdf.utf8_str()), "-"});
}

// Returns the rest of the line after the first "field:", without the blanks between, so a line
// "Pages:    2" gives "2". A field that is not found gives an empty string. The name is pasted
// into a regular expression, so special characters in it would count as such.
std::string InfoField(const std::string& info, const std::string& field)
{
    std::smatch m;
    if (std::regex_search(info, m, std::regex(field + ":\\s*([^\\n]*)")))
        return m[1];
    return std::string();
}

int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search resumes one character further on, so overlapping finds count: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The lines of one paragraph as poppler finds them on the page: edges in
// points from the page's left, word heights in points.
struct Paragraph
{
    struct Line
    {
        double xMin, xMax, height;
    };
    std::vector<Line> lines;
    int words = 0;

    // "left", "center", "right" or "justify" from where the lines start and
    // end between the 20 mm margins; "?" for anything else.
    std::string Alignment() const
    {
        // The margins lie at 56.69 and 538.58 points on the 210 mm wide page. A tenth of a point
        // allows for rounding in poppler's output.
        const double left = 20 * 72 / 25.4, right = (210 - 20) * 72 / 25.4, tol = 0.1;
        auto near = [tol](double a, double b) { return std::abs(a - b) < tol; };
        auto all = [this](auto test) { return std::all_of(lines.begin(), lines.end(), test); };
        if (lines.empty())
            return "?";
        const Line& last = lines.back();
        // The last line has to end clearly before the margin, because a full one would look the
        // same in justified, centred and right-aligned text.
        const bool lastShort = last.xMax < right - 5;
        // Lines that share the left edge are either justified or left-aligned; what tells them
        // apart is where the lines before the last one end.
        if (all([&](const Line& l) { return near(l.xMin, left); }))
        {
            // Justified lines all reach the right margin but the last.
            bool full = true;
            // The last line is left out here. With a single line the loop does not run and "full"
            // stays true, so a lone short line would read as "justify"; callers need at least two
            // lines for a meaningful answer.
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                full = full && near(lines[i].xMax, right);
            // Left-aligned text must leave a gap of more than one point on each line but the last.
            // A mixture of full and ragged lines passes neither check and gives "?".
            bool ragged = true;
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                ragged = ragged && lines[i].xMax < right - 1;
            if (full && lastShort)
                return "justify";
            if (ragged)
                return "left";
            return "?";
        }
        // Centred lines have their middle at (56.69 + 538.58) / 2 = 297.64 points, whatever their
        // length.
        if (lastShort &&
            all([&](const Line& l) { return near((l.xMin + l.xMax) / 2, (left + right) / 2); }))
            return "center";
        // The last line must also start well inside the left margin, or a line as wide as the text
        // area would count as right-aligned.
        if (last.xMin > left + 5 && all([&](const Line& l) { return near(l.xMax, right); }))
            return "right";
        return "?";
    }

    // Helvetica's words are 0.925 of the font size high in poppler's boxes.
    double FontSize() const { return lines.empty() ? 0 : lines.front().height / 0.925; }
};

// Page 1 of a PDF read back: its text with word boxes, its fonts and its
// pixels at 30 dpi.
struct PdfPage
{
    std::string xml, fonts;
    std::vector<unsigned char> rgb;

    // The lines holding words that start with `word`.
    Paragraph ParagraphOf(const std::string& word) const
    {
        Paragraph p;
        // The four groups are xMin, yMin, xMax and yMax, in the order in which poppler writes
        // them. The pattern depends on that order and on the single blanks between the attributes.
        const std::regex lineTag("<line xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                 "yMax=\"([0-9.]+)\">");
        // Lower-case letters may follow, so "key" finds both "keyed" and "keyword" but not a word
        // that merely contains it.
        const std::regex wordTag(">" + word + "[a-z]*</word>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), lineTag);
             it != std::sregex_iterator(); ++it)
        {
            // The words of a line stand between its opening tag and the next closing one, so the
            // search for words is confined to that stretch.
            const size_t end = xml.find("</line>", it->position());
            const std::string body = xml.substr(it->position(), end - it->position());
            const auto found = std::distance(
                std::sregex_iterator(body.begin(), body.end(), wordTag), std::sregex_iterator());
            if (found == 0)
                continue;
            p.words += static_cast<int>(found);
            // Group numbers start at 1. The line's height is yMax - yMin, groups 4 and 2, and
            // FontSize later works from it.
            const auto at = [&](int k) { return std::stod((*it)[k].str()); };
            p.lines.push_back({at(1), at(3), at(4) - at(2)});
        }
        return p;
    }

    bool HasFont(const std::string& name) const
    {
        // The name must begin a line and be followed by a blank, so "Helvetica" does not match the
        // entry of "Helvetica-Bold".
        return std::regex_search(fonts, std::regex("(^|\n)" + name + " "));
    }
    int FontCount() const
    {
        // Two heading lines, then one line a font.
        return std::max(0, Occurrences(fonts, "\n") - 2);
    }
    int RedPixels() const
    {
        int n = 0;
        // Black and grey text have equal channels and so cannot pass both limits. Thin red strokes
        // blend with the white paper at 30 dpi, and pixels that are mostly paper are not counted.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 150 && rgb[i + 1] < 100 && rgb[i + 2] < 100)
                ++n;
        return n;
    }
};

// Page 1 of a PDF as pixels, RGB row after row.
struct Pixels
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // The longest horizontal run of pixels darker than the paper in the
    // pixel rows from `top` to `bottom`.
    int LongestRule(int top, int bottom) const
    {
        int longest = 0;
        // Both ends are clamped to the page, so callers may pass rows a little outside it. An
        // empty page gives 0.
        for (int y = std::max(0, top); y <= bottom && y < height; ++y)
        {
            // The run starts anew in each pixel row, so dark pixels at the end of one row never
            // join those at the start of the next.
            int run = 0;
            for (int x = 0; x < width; ++x)
            {
                const size_t i = (static_cast<size_t>(y) * width + x) * 3;
                // The limit is close to white because a thin line is smoothed to a light grey when
                // the page is rendered. Gaps between letters break the runs of text, so a long run
                // means a drawn line.
                const bool dark = rgb[i] < 230 && rgb[i + 1] < 230 && rgb[i + 2] < 230;
                run = dark ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }
};

// Renders page 1 and parses the picture. With -singlefile the tool adds just ".ppm" to the name,
// without a page number, so the file to read is known beforehand.
Pixels RenderPage(const wxString& pdf, int dpi)
{
    const std::string file(pdf.utf8_str());
    const std::string out = file + "-page";
    RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", "-singlefile", file,
             out});
    // A binary PPM: "P6", width, height, 255, then the pixels.
    const std::string ppm = ReadFile(out + ".ppm");
    std::vector<std::string> fields;
    size_t at = 0;
    // Collects four fields separated by white space; "P6\n596 842\n255\n" gives "P6", "596", "842"
    // and "255". The loop also ends when the data runs out, which leaves the page empty.
    while (fields.size() < 4 && at < ppm.size())
    {
        while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at])))
            ++at;
        const size_t begin = at;
        while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at])))
            ++at;
        fields.push_back(ppm.substr(begin, at - begin));
    }
    Pixels page;
    if (fields.size() == 4 && at < ppm.size())
    {
        page.width = std::stoi(fields[1]);
        page.height = std::stoi(fields[2]);
        // Exactly one white-space byte follows the last field, hence the + 1. Skipping more would
        // eat pixels whose value happens to be that of a blank or a line break.
        page.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(at) + 1, ppm.end());
    }
    // A picture whose data does not match its size is dropped whole, so that LongestRule can index
    // the pixels without a check of its own.
    if (page.rgb.size() != static_cast<size_t>(page.width) * page.height * 3)
        page = Pixels();
    return page;
}

PdfPage ReadPage(const wxString& pdf)
{
    PdfPage page;
    const std::string file(pdf.utf8_str());
    // The layout variant also writes line tags, which ParagraphOf needs; Words uses the plain
    // variant, which gives pages and words.
    page.xml = RunTool({"pdftotext", "-f", "1", "-l", "1", "-bbox-layout", file, "-"});
    page.fonts = RunTool({"pdffonts", file});
    page.rgb = RenderPage(pdf, 30).rgb;
    return page;
}

// The words of a PDF as poppler reads them, page after page in reading
// order; edges in points from the page's top left corner.
struct Word
{
    int page = 0;
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

std::vector<Word> Words(const wxString& pdf)
{
    const std::string xml = RunTool({"pdftotext", "-bbox", std::string(pdf.utf8_str()), "-"});
    // One pattern finds both page starts and words, so a single pass over the text keeps track of
    // which page a word belongs to.
    const std::regex tag("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                         "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<Word> words;
    int page = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator();
         ++it)
    {
        const std::smatch& m = *it;
        // The coordinates are captured for words alone, so an unmatched first group means a page
        // tag. The counter goes up before that page's words come, which makes the first page
        // number 1.
        if (!m[1].matched)
        {
            ++page;
            continue;
        }
        Word w;
        w.page = page;
        w.xMin = std::stod(m[1]);
        w.yMin = std::stod(m[2]);
        w.xMax = std::stod(m[3]);
        w.yMax = std::stod(m[4]);
        // Poppler escapes the text in its output. The ampersand is the one character turned back
        // here; other escapes stay as written.
        w.text = std::regex_replace(std::string(m[5]), std::regex("&amp;"), "&");
        words.push_back(w);
    }
    return words;
}

// A pointing list as the pointing-list writer builds it, with enough rows to
// carry the table on to a second page.
void WritePointingList(PdfReport& report, int rows)
{
    // Creator and title are set before WriteHeader, which prints them. The title is given as plain
    // text with "&" and "<" in it, while text for Write is escaped by the caller, as in the note
    // below.
    report.m_Creator = "Pelorin 1.5";
    report.m_Title = "ZOV SATELLITE POINTING ANGLES & <co>";
    report.WriteHeader();
    report.WriteHeading("ZOV SATELLITE - ISS (ZARYA)", 16);
    report.WriteHeading("Earth Station Location: Home", 10);
    std::vector<double> widths = {40, 40};
    report.StartTable("", &widths);
    report.StartRow("");
    // The last two arguments are the columns and then the rows that a cell covers.
    report.WriteCell("Latitude : \n", "", 1, 1);
    report.WriteCell(wxString::FromUTF8("34\xC2\xB0 00' 00.0\" S\n-34\xC2\xB0"), "mid", 1, 1);
    report.EndTable();
    report.StartParagraph("note");
    report.Write(qzFileCommon::HTMLEscape("Note all azimuth values given below are relative to "
                                        "True North. Note X-Y assumes: X-Axis aligned to True "
                                        "North; 0,0 zenith; X positive East; Y positive North."));
    report.EndParagraph();
    report.WriteHeading("Antenna Pointing Angles:", 10);
    report.StartTable("", nullptr);
    report.StartRow("");
    // This cell covers two columns and two rows. Together with the three headings of two columns
    // each the table has eight columns, and the next row fills the six that remain free beside it.
    report.WriteCell("Time (UTC)\n ", "mid", 2, 2);
    report.WriteCell("Elevation over Azimuth", "mid", 2, 1);
    report.WriteCell("X over Y Mount", "mid", 2, 1);
    report.WriteCell("Y over X Mount", "mid", 2, 1);
    report.StartRow("");
    for (const char* h : {"Azimuth", "Elevation", "X-Angle", "Y-Angle", "X-Angle", "Y-Angle"})
        report.WriteCell(h, "mid", 1, 1);
    for (int i = 0; i < rows; ++i)
    {
        // Halfway down comes a row of dashes, so a list of 50 rows has it before R025. It has no
        // mark and therefore does not disturb the counting of the rows.
        if (i == rows / 2)
            report.WriteRow("-\t\t-\t-\t-\t-\t-\t-", "mid");
        // Two tabs in a row widen the cell before them to two columns: the time takes two and the
        // six values take one each, which makes the eight of the heading. The R number identifies
        // the row when the page is read back.
        report.WriteRow(wxString::Format("2024-03-05 06:%02d:%02d\t\tR%03d\t%5.1f\t%5.1f\t%5.1f"
                                         "\t%5.1f\t%5.1f",
                                         i / 60, i % 60, i, 1.5, 2.5, -3.5, 4.5, 5.5),
                        "mid");
        report.EndParagraph();
        report.EndRow();
    }
    report.EndParagraph();
    report.EndTable();
    report.StartParagraph("");
    report.Write("End of list.");
    report.EndParagraph();
}

} // namespace

TEST(PdfReport, ParagraphKeywordsSetTheLookOfTheirText)
{
    // What each keyword's paragraph looks like on the page; the plain
    // paragraph written after it shows that nothing of the look carries on.
    struct Case
    {
        const char* keyword;
        const char* align;
        double size; // points
        bool bold, red;
    } cases[] = {
        {"red", "left", 10, false, true},      {"mid", "center", 10, false, false},
        {"midred", "center", 10, false, true}, {"top", "center", 12, true, false},
        {"ver", "left", 8, false, false},      {"8", "left", 8, false, false},
        {"note", "justify", 8, false, false},  {"12", "left", 12, false, false},
        {"Mid", "left", 10, false, false},     {"", "left", 10, false, false},
    };
    wxString keyed, plain;
    // Mixing a short and a long word makes the lines end at different places, without which
    // left-aligned text could not be told from justified text. The two texts begin with "key" and
    // "plain", so ParagraphOf can separate them.
    for (int i = 0; i < 60; ++i)
    {
        keyed += i % 3 ? " keyed" : " keyword";
        plain += i % 4 ? " plain" : " plainly";
    }
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("keyword \"") + c.keyword + "\"");
        const wxString path = dir.File("k.pdf");
        LogCapture log;
        {
            PdfReport report(path, "");
            ASSERT_TRUE(report.m_Document);
            report.StartParagraph(c.keyword);
            report.Write(keyed);
            // No EndParagraph comes before this: starting a paragraph has to close the open one
            // and take back its font, colour and alignment.
            report.StartParagraph("");
            report.Write(plain);
            report.EndParagraph();
            EXPECT_TRUE(report.Close());
        }
        // Tags left open or closed twice make markup that is not well formed.
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

        const PdfPage page = ReadPage(path);
        const Paragraph sample = page.ParagraphOf("key");
        const Paragraph after = page.ParagraphOf("plain");
        // Two lines are the least that Alignment can judge, so anything less stops the test here.
        ASSERT_GE(sample.lines.size(), 2u) << page.xml;
        ASSERT_GE(after.lines.size(), 2u) << page.xml;
        // All 60 words must be found; a word lost or split at a line end would lower the count.
        EXPECT_EQ(sample.words, 60);
        EXPECT_EQ(after.words, 60);
        EXPECT_EQ(sample.Alignment(), c.align);
        EXPECT_NEAR(sample.FontSize(), c.size, 0.1);
        EXPECT_EQ(page.HasFont("Helvetica-Bold"), c.bold) << page.fonts;
        EXPECT_EQ(page.RedPixels() > 0, c.red);
        EXPECT_EQ(after.Alignment(), "left");
        EXPECT_NEAR(after.FontSize(), 10, 0.1);
        EXPECT_TRUE(page.HasFont("Helvetica")) << page.fonts;
        // The bold keyword may bring in one more font, and the plain paragraph after it must use
        // the regular one. Any other font on the page would raise the count.
        EXPECT_EQ(page.FontCount(), c.bold ? 2 : 1) << page.fonts;
    }
}

TEST(PdfReport, TableCellsComeOutInTheirColumnsAndRows)
{
    // A bordered table of given widths whose first cell spans two rows and
    // whose last row starts with a cell over two columns, then a frameless
    // table holding a table in its first cell, which is set as the
    // paragraphs of that cell. Nothing of a table is laid out before its
    // last EndTable.
    TempDir dir;
    const wxString path = dir.File("t.pdf");
    LogCapture log;
    {
        PdfReport report(path, "");
        ASSERT_TRUE(report.m_Document);
        // With the title and the creator both empty the header prints no words, so the page holds
        // the words of the tables and nothing else.
        report.m_Title.clear();
        report.WriteHeader();
        const double start = report.m_Document->GetY();
        const std::vector<double> widths = {40.5, 30};
        {
            // The widths are file numbers: '.' under a decimal-comma locale too.
            ScopedNumericLocale german("de_DE.UTF-8");
            ASSERT_TRUE(german.Ok());
            report.StartTable("", &widths);
        }
        // The table has three columns although two widths are given. The first ends at 20 + 40.5 =
        // 60.5 mm and the second at 90.5 mm, where the third begins.
        report.StartRow("");
        // A span of 0 makes no cell.
        report.StartCell(0, 1, "");
        report.StartCell(1, 0, "");
        // One column wide and two rows high, so the next row's first cell, "delta", has to move on
        // to the second column.
        report.WriteCell("alpha & beta", "", 1, 2);
        report.WriteCell("gamma", "", 1, 1);
        report.StartRow("");
        report.WriteCell("delta", "", 1, 1);
        // The double tab makes "epsilon" two columns wide, which puts "zeta" in the third.
        report.WriteRow("epsilon\t\tzeta", "");
        EXPECT_EQ(report.m_Document->GetY(), start);
        report.EndTable();
        const double first = report.m_Document->GetY();
        EXPECT_GT(first, start);

        report.StartTable("nofrill", nullptr);
        report.StartRow("");
        report.StartCell(1, 1, "");
        // The inner table opens inside a cell that is still open. Its EndTable has to leave the
        // outer table unfinished, which the unchanged height below confirms.
        report.StartTable("", nullptr);
        report.WriteRow("eta\ttheta", "");
        report.EndTable();
        report.WriteCell("iota", "mid", 1, 1);
        EXPECT_EQ(report.m_Document->GetY(), first);
        report.EndTable();
        EXPECT_GT(report.m_Document->GetY(), first);
        // The counters must be back at zero, or rows and cells would still be open when the report
        // is closed.
        EXPECT_EQ(report.m_TableDepth, 0);
        EXPECT_EQ(report.m_OpenRows, 0);
        EXPECT_EQ(report.m_OpenCells, 0);
        EXPECT_TRUE(report.Close());
    }
    // Cells closed twice or left open make markup that is not well formed.
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    // In reading order: row after row, each from the left.
    std::vector<Word> words = Words(path);
    // Poppler's own order may differ from the rows of a table. Words whose tops lie within one
    // point count as being in the same row and are then ordered from left to right; the rows
    // themselves lie much further apart.
    std::stable_sort(words.begin(), words.end(),
                     [](const Word& a, const Word& b)
                     {
                         if (a.page != b.page)
                             return a.page < b.page;
                         if (std::abs(a.yMin - b.yMin) > 1)
                             return a.yMin < b.yMin;
                         return a.xMin < b.xMin;
                     });
    std::string order;
    for (const Word& w : words)
        order += w.text + " ";
    EXPECT_EQ(order, "alpha & beta gamma delta epsilon zeta eta iota theta ");
    const auto at = [&](const std::string& text)
    {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        // A missing word is reported and an empty one returned, so the remaining cells are still
        // checked.
        ADD_FAILURE() << "no word " << text;
        return Word();
    };
    // Text starts 2 mm inside its column: columns at 20, 60.5 and 90.5 mm.
    const double mm = 72 / 25.4;
    // Each word is tied to its column by its left edge. Its row is given by a neighbour at the
    // same height or by a word that must end above it.
    const struct
    {
        const char* word;
        double x; // mm
        const char* sameRowAs;
        const char* rowAbove;
    } cells[] = {
        {"alpha", 22, "gamma", nullptr},
        {"gamma", 62.5, "alpha", nullptr},
        {"delta", 62.5, nullptr, "gamma"}, // beside the cell over two rows
        {"epsilon", 22, "zeta", "delta"},
        {"zeta", 92.5, "epsilon", "delta"}, // after the cell over two columns
        {"eta", 22, "iota", "zeta"},
        {"theta", 22, nullptr, "eta"},
    };
    for (const auto& c : cells)
    {
        SCOPED_TRACE(c.word);
        const Word w = at(c.word);
        EXPECT_NEAR(w.xMin, c.x * mm, 0.5);
        if (c.sameRowAs)
        {
            EXPECT_NEAR(w.yMin, at(c.sameRowAs).yMin, 0.1);
        }
        if (c.rowAbove)
        {
            EXPECT_GT(w.yMin, at(c.rowAbove).yMax);
        }
    }
    // "iota" is centred in the second column, so it must stand clearly to the right of the text in
    // the first cell.
    EXPECT_GT(at("iota").xMin, at("theta").xMax + 10);

    // Rules: the frame of the first row's two cells; none in the frameless table.
    const Pixels page = RenderPage(path, 72);
    const int firstTop = static_cast<int>(at("alpha").yMin);
    const int secondTop = static_cast<int>(at("eta").yMin);
    const int secondBottom = static_cast<int>(at("theta").yMax);
    // The top rule runs over both columns, 70.5 mm or about 200 pixels, and lies within six pixels
    // above the text. Two pixels are allowed for rounding at its ends.
    EXPECT_GT(page.LongestRule(firstTop - 6, firstTop), (40.5 + 30) * mm - 2);
    // Without a frame, strokes of letters are the longest dark runs left, far below 40 pixels.
    EXPECT_LT(page.LongestRule(secondTop - 6, secondBottom + 6), 40);
}

TEST(PdfReport, ReportWithoutDocumentWritesNothingAndClosesTrue)
{
    TempDir dir;
    LogCapture log;
    const wxString path = dir.File("no/such/folder/list.pdf");
    // The folder does not exist, so the constructor leaves the report without a document and with
    // an empty path. The calls that follow must cope with that, and Close returns true because
    // there is nothing to save.
    PdfReport report(path, "Pelorin 1.5");
    EXPECT_FALSE(report.m_Document);
    EXPECT_TRUE(report.m_Path.empty());
    EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump(); // the write check's reason
    report.WriteHeader();
    report.StartTable("", nullptr);
    report.WriteRow("a\tb", "");
    EXPECT_TRUE(report.Close());
    EXPECT_FALSE(wxFileExists(path));
}

TEST(PdfReport, FailedSaveMakesCloseFalse)
{
    TempDir dir;
    wxString folder = dir.File("gone");
    ASSERT_TRUE(wxMkdir(folder));
    PdfReport report(folder + "/list.pdf", "");
    ASSERT_TRUE(report.m_Document);
    report.WriteHeader();
    // A folder can be removed only while it is empty, so this also shows that the report has put
    // no file there before Close. The save then has nowhere to go.
    ASSERT_TRUE(wxRmdir(folder));
    EXPECT_FALSE(report.Close());
    // A failed save must still let go of the document and forget the path.
    EXPECT_TRUE(report.m_Path.empty());
    EXPECT_FALSE(report.m_Document);
}

TEST(PdfReport, TwoPageListWithTableAcrossThePageBreak)
{
    TempDir dir;
    const wxString path = dir.File("pointing.pdf");
    LogCapture log;
    // Fifty rows of 6 mm need 300 mm, more than an A4 page is high, so the table must break.
    const int rows = 50;
    {
        PdfReport report(path, "");
        ASSERT_TRUE(report.m_Document);
        WritePointingList(report, rows);
        EXPECT_TRUE(report.Close());
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    ASSERT_TRUE(wxFileExists(path));

    std::string info = RunTool({"pdfinfo", std::string(path.utf8_str())});
    // The information fields show whether the members set after construction reach the file: the
    // constructor was given an empty creator, yet author and creator must carry the later name.
    EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
    EXPECT_NE(InfoField(info, "Page size").find("(A4)"), std::string::npos) << info;
    // Before: the information title was the escaped text ("&amp;").
    EXPECT_EQ(InfoField(info, "Title"), "ZOV SATELLITE POINTING ANGLES & <co>");
    EXPECT_EQ(InfoField(info, "Subject"), "ZOV SATELLITE POINTING ANGLES & <co>");
    EXPECT_EQ(InfoField(info, "Author"), "Pelorin 1.5");
    EXPECT_EQ(InfoField(info, "Creator"), "Pelorin 1.5");
    EXPECT_FALSE(InfoField(info, "CreationDate").empty());

    std::string page1 = PageText(path, 1);
    std::string page2 = PageText(path, 2);
    // Page 1 in order: title, version, heading, site, notes, table heading, first rows.
    std::vector<std::string> order = {"ZOV SATELLITE POINTING ANGLES & <co>",
                                      "Pelorin 1.5",
                                      "ZOV SATELLITE - ISS (ZARYA)",
                                      "Earth Station Location: Home",
                                      "Latitude :",
                                      "Note all azimuth values",
                                      "Antenna Pointing Angles:",
                                      "Time (UTC)",
                                      "Elevation over Azimuth",
                                      "X-Angle",
                                      "R000",
                                      "R001"};
    size_t at = 0;
    for (const std::string& s : order)
    {
        SCOPED_TRACE(s);
        // Each search starts after the end of the previous find, so a text that comes too early on
        // the page does not count.
        size_t found = page1.find(s, at);
        ASSERT_NE(found, std::string::npos) << page1;
        at = found + s.size();
    }
    EXPECT_NE(page1.find("34\xC2\xB0 00' 00.0\" S"), std::string::npos);
    // Every row exactly once, in order, the last ones on page 2 with the end line.
    std::string both = page1 + page2;
    size_t previous = 0;
    for (int i = 0; i < rows; ++i)
    {
        std::string row = wxString::Format("2024-03-05 06:%02d:%02d", i / 60, i % 60).ToStdString();
        std::string mark = wxString::Format("R%03d", i).ToStdString();
        SCOPED_TRACE(mark);
        // Counted over both pages, so a row that is lost at the break or repeated after it is
        // noticed.
        EXPECT_EQ(Occurrences(both, mark), 1);
        EXPECT_EQ(Occurrences(both, row), 1);
        size_t where = both.find(mark);
        EXPECT_GE(where, previous);
        previous = where;
    }
    EXPECT_NE(page2.find(wxString::Format("R%03d", rows - 1).ToStdString()), std::string::npos);
    EXPECT_NE(page2.find("End of list."), std::string::npos);
    EXPECT_EQ(page1.find("End of list."), std::string::npos);
    EXPECT_EQ(page2.find("Antenna Pointing Angles:"), std::string::npos);

    // A picture of the first page for a person to look at.
    wxFileName::Mkdir(OutputDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string png = std::string(OutputDir().utf8_str()) + "/PdfReport-pointing-list-p1";
    // Removes the picture of an earlier run, which could otherwise pass the check below if
    // rendering failed.
    wxRemoveFile(png + ".png");
    int status = -1;
    RunTool({"pdftoppm", "-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile",
         std::string(path.utf8_str()), png},
        &status);
    EXPECT_EQ(status, 0);
    CheckPicture(png + ".png");
    wxCopyFile(path, OutputDir() + "/PdfReport-pointing-list.pdf");
}

TEST(PdfReport, LongTableGoesOnPageAfterPageWithItsRowsInOrder)
{
    // Thousands of rows: each page takes up the rows where the page before
    // ended and goes down to its foot; rows that a row span joins stay on
    // one page with the spanning cell.
    TempDir dir;
    const wxString path = dir.File("long.pdf");
    const int rows = 3000;
    LogCapture log;
    {
        PdfReport report(path, "");
        ASSERT_TRUE(report.m_Document);
        report.WriteHeader();
        report.StartTable("", nullptr);
        report.WriteRow("Row\tGroup\tValue", "mid");
        for (int i = 0; i < rows; ++i)
        {
            const wxString mark = wxString::Format("R%05d", i);
            const wxString value = wxString::Format("%.1f", i * 0.5);
            // A group begins at rows 50, 147, 244 and so on, with a cell that covers three rows.
            // The second condition keeps a group from starting where the table ends before its
            // last row.
            if (i % 97 == 50 && i + 2 < rows)
            {
                report.StartRow("");
                report.WriteCell(mark, "", 1, 1);
                report.WriteCell(wxString::Format("G%05d", i), "", 1, 3);
                report.WriteCell(value, "mid", 1, 1);
            }
            else if (i % 97 == 51 || i % 97 == 52)
                report.WriteRow(mark + "\t" + value, "mid");
            else
                report.WriteRow(mark + "\tg\t" + value, "mid");
            report.EndRow();
        }
        report.EndTable();
        report.StartParagraph("");
        report.Write("End of table.");
        report.EndParagraph();
        EXPECT_TRUE(report.Close());
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    const std::vector<Word> words = Words(path);
    // Points into the vector of words, which must therefore stay unchanged while the marks are in
    // use.
    std::vector<const Word*> marks;
    std::map<std::string, int> groupPage;
    const std::regex mark("R\\d{5}"), group("G\\d{5}");
    int lastPage = 0;
    for (const Word& w : words)
    {
        if (std::regex_match(w.text, mark))
            marks.push_back(&w);
        else if (std::regex_match(w.text, group))
            groupPage[w.text.substr(1)] = w.page;
        lastPage = std::max(lastPage, w.page);
    }
    ASSERT_EQ(static_cast<int>(marks.size()), rows);
    ASSERT_GT(lastPage, 40);
    // The text area ends 20 mm above the lower edge of the 297 mm page, and a row of one line is 6
    // mm high.
    const double footMm = 297 - 20, rowMm = 6, mm = 72 / 25.4;
    for (int i = 0; i < rows; ++i)
    {
        const Word& w = *marks[i];
        ASSERT_EQ(w.text, wxString::Format("R%05d", i).ToStdString());
        if (i == 0)
            continue;
        const Word& before = *marks[i - 1];
        ASSERT_GE(w.page, before.page);
        if (w.page == before.page)
            ASSERT_GT(w.yMin, before.yMax) << w.text;
        else
        {
            // A page ends short of its foot only to keep a group whole.
            ASSERT_EQ(w.page, before.page + 1) << w.text;
            const bool groupNext = i % 97 == 50;
            // The last row of a page must end within one row of the foot, below 271 mm. If the
            // next row opens a group of three, up to three rows may stay free, which moves the
            // limit to 259 mm.
            EXPECT_GT(before.yMax, (footMm - (groupNext ? 3 : 1) * rowMm) * mm) << w.text;
            // The top margin is 15 mm, so the first row's text has to begin above 21 mm, with no
            // empty row before it.
            EXPECT_LT(w.yMin, (15 + rowMm) * mm) << w.text;
        }
    }
    int groups = 0;
    for (int i = 50; i + 2 < rows; i += 97)
    {
        SCOPED_TRACE(i);
        const std::string key = wxString::Format("%05d", i).ToStdString();
        ASSERT_EQ(groupPage.count(key), 1u);
        // The first and the last row of a group must share the page of the spanning cell; the
        // middle one lies between them by the order checked above.
        EXPECT_EQ(marks[i]->page, groupPage[key]);
        EXPECT_EQ(marks[i + 2]->page, groupPage[key]);
        ++groups;
    }
    // The starts run from 50 to 50 + 30 * 97 = 2960, which makes 31. The count shows that the loop
    // really covered them.
    EXPECT_EQ(groups, 31);
    const auto end = std::find_if(words.begin(), words.end(),
                                  [](const Word& w) { return w.text == "table."; });
    // "table." stands in the closing line alone, so it marks the text after the table, which must
    // follow the last row on the same page.
    ASSERT_NE(end, words.end());
    EXPECT_EQ(end->page, lastPage);
    EXPECT_GT(end->yMin, marks.back()->yMax);
}

TEST(PdfReport, LongCellsComeOutWholeInTheirCellsAndTheRowsAfterInOrder)
{
    // A cell of 128 bytes or more is kept with a longer length than the
    // others until the table is laid out. One word each, so that the text
    // is one item of that length; the line breaker cuts it into lines.
    auto word = [](std::size_t bytes, bool wide) {
        const char* const narrow = "0123456789abcdefghijklmnopqrstuvwxyz";
        const char* const twoByte[] = {"\xC3\xA9", "\xC3\xA0", "\xC3\xBC", "\xC3\xB6",
                                       "\xC3\xA7", "\xC3\xB1", "\xC3\xA5", "\xC3\x9F"};
        std::string text;
        for (std::size_t i = 0; text.size() < bytes; ++i)
            text += wide && bytes - text.size() >= 2 ? twoByte[i % 8] : std::string(1, narrow[i % 36]);
        return text;
    };
    // The lengths lie just below the limit, on it and far beyond it. The short cells afterwards
    // show that the rows behind a long one are still found in their places.
    const std::vector<std::string> cells = {word(127, false), word(128, true), word(300, false),
                                            "after", "and", "more"};
    TempDir dir;
    const wxString path = dir.File("cells.pdf");
    LogCapture log;
    {
        PdfReport report(path, "");
        ASSERT_TRUE(report.m_Document);
        report.m_Title.clear();
        report.WriteHeader();
        const std::vector<double> widths = {25, 120, 25};
        report.StartTable("", &widths);
        for (size_t i = 0; i < cells.size(); ++i)
        {
            report.WriteRow(wxString::Format("A%02d\t", int(i)) + wxString::FromUTF8(cells[i]) +
                                wxString::Format("\tZ%02d", int(i)),
                            "");
            report.EndRow();
        }
        report.EndTable();
        EXPECT_TRUE(report.Close());
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    const std::vector<Word> words = Words(path);
    const auto find = [&words](const std::string& text) {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        ADD_FAILURE() << "no word " << text;
        return Word();
    };
    // The middle column lies between 20 + 25 = 45 mm and 45 + 120 = 165 mm.
    const double mm = 72 / 25.4, left = 45 * mm, right = 165 * mm;
    size_t pieces = 0;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Word a = find(wxString::Format("A%02d", int(i)).ToStdString());
        const Word z = find(wxString::Format("Z%02d", int(i)).ToStdString());
        EXPECT_NEAR(z.yMin, a.yMin, 0.1);
        // The top of the next row bounds this one; the last row has no successor and gets a height
        // beyond the page. Page numbers are not compared, so the table has to fit on one page.
        const double next = i + 1 < cells.size()
                                ? find(wxString::Format("A%02d", int(i + 1)).ToStdString()).yMin
                                : 1e9;
        EXPECT_GT(next, a.yMax);
        // The middle column's lines of this row, top to bottom, make the cell.
        std::string text;
        for (const Word& w : words)
            if (w.xMin > left && w.xMin < right && w.yMin > a.yMin - 1 && w.yMin < next)
            {
                // A long word is cut into lines, and none of the pieces may reach past the
                // column's right edge.
                EXPECT_LE(w.xMax, right + 0.5) << w.text;
                text += w.text;
                ++pieces;
            }
        EXPECT_EQ(text, cells[i]);
    }
    // Each row has its two marks besides the pieces counted above, so any surplus word lies
    // outside the cells or was picked up twice.
    EXPECT_EQ(words.size(), pieces + 2 * cells.size()) << "words outside their cells";
}

TEST(PdfReport, RowsThatAChainOfSpansJoinsGoToTheNextPageTogether)
{
    // A span over two rows from a group's first row and one over three rows
    // from its second join four rows: they go on one page. The groups stand
    // every 11 rows, so the page feet fall at every place in one of them.
    TempDir dir;
    const wxString path = dir.File("chain.pdf");
    const int rows = 600;
    auto mark = [](int i) { return wxString::Format("R%05d", i); };
    // Row 3 gives 0 and row 6 gives 3; values outside 0 to 3 mean a row that stands alone.
    auto inGroup = [](int i) { return i % 11 - 3; }; // 0 to 3 in a group
    LogCapture log;
    {
        PdfReport report(path, "");
        ASSERT_TRUE(report.m_Document);
        report.WriteHeader();
        report.StartTable("", nullptr);
        for (int i = 0; i < rows; ++i)
        {
            // The last three rows of the table count as single ones, so a group cannot be cut off
            // by the table's end.
            const int k = i + 3 < rows ? inGroup(i) : -1;
            if (k == 0 || k == 1)
            {
                report.StartRow("");
                report.WriteCell(mark(i), "", 1, 1);
                // The first row's cell is named S2 and covers two rows, the second row's is S3 and
                // covers three. Both carry the number of the group's first row, i - k.
                report.WriteCell(wxString::Format("S%d-%05d", k + 2, i - k), "", 1, k + 2);
                // In the second row S2 still fills the middle column, so S3 lands in the third and
                // no further cell fits.
                if (k == 0)
                    report.WriteCell("a", "", 1, 1);
            }
            else if (k == 2 || k == 3)
                report.WriteRow(mark(i) + "\tc", "");
            else
                report.WriteRow(mark(i) + "\tg\tv", "");
            report.EndRow();
        }
        report.EndTable();
        EXPECT_TRUE(report.Close());
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();

    std::vector<const Word*> marks;
    std::map<std::string, int> spanPage;
    const std::vector<Word> words = Words(path);
    for (const Word& w : words)
    {
        if (std::regex_match(w.text, std::regex("R\\d{5}")))
            marks.push_back(&w);
        else if (std::regex_match(w.text, std::regex("S[23]-\\d{5}")))
            spanPage[w.text] = w.page;
    }
    ASSERT_EQ(static_cast<int>(marks.size()), rows);
    for (int i = 0; i < rows; ++i)
        ASSERT_EQ(marks[i]->text, mark(i).ToStdString());
    const double footMm = 297 - 20, rowMm = 6, mm = 72 / 25.4;
    int groups = 0, moved = 0;
    for (int i = 3; i + 3 < rows; i += 11)
    {
        SCOPED_TRACE(i);
        const int page = marks[i]->page;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(marks[i + k]->page, page);
        const std::string at = wxString::Format("%05d", i).ToStdString();
        // A cell that was not found gives page 0 from the map, which is no page's number, so its
        // absence fails the comparison.
        EXPECT_EQ(spanPage["S2-" + at], page);
        EXPECT_EQ(spanPage["S3-" + at], page);
        // Moved: the page before ended with room for a row or more.
        if (marks[i - 1]->page != page && marks[i - 1]->yMax < (footMm - rowMm) * mm)
            ++moved;
        ++groups;
    }
    EXPECT_EQ(groups, 54);
    // If no group had been moved, the other checks would have passed without the case that this
    // test is about.
    EXPECT_GE(moved, 1) << "no group met a page foot";
}

TEST(PdfReport, LongTableCostsLittleMemoryARow)
{
    // A list is laid out and written page by page, never held whole: the
    // pages the PDF library keeps until it saves and the rows' text, within
    // 2 KB a row. Before, every line of every cell was held, 9 KB a row.
    TempDir dir;
    const wxString path = dir.File("memory.pdf");
    const int rows = 8000;
    // The function reports success through its return value, which is checked after the
    // measurement, so the assertions are not part of what is measured.
    const PeakGrowth peak = MeasurePeakGrowth(
        [&]() -> long long
        {
            PdfReport report(path, "");
            if (!report.m_Document)
                return 0;
            WritePointingList(report, rows);
            return report.Close() ? 1 : 0;
        });
    ASSERT_TRUE(peak.reset) << "the peak could not be reset";
    ASSERT_EQ(peak.result, 1) << "the list was not written";
    ASSERT_GT(peak.bytes, 0) << "no measurement";
    // For 8000 rows the limit is 16,384,000 bytes. The page count below confirms that a long list
    // was really written.
    EXPECT_LT(peak.bytes, 2048LL * rows) << peak.bytes / rows << " bytes a row";
    const std::string info = RunTool({"pdfinfo", std::string(path.utf8_str())});
    EXPECT_GT(std::atoi(InfoField(info, "Pages").c_str()), 100) << info;
}

TEST(PdfReport, AlwaysExactlyOneFirstPage)
{
    TempDir dir;
    struct Case
    {
        const char* name;
        bool callerSetsUpPage;
        bool writes;
    } cases[] = {{"empty", false, false},
                 {"empty, caller adds the first page again", true, false},
                 {"short, caller adds the first page again", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("one.pdf");
        {
            PdfReport report(path, "");
            ASSERT_TRUE(report.m_Document);
            if (c.callerSetsUpPage)
            {
                // The caller sets up a page although the report already has one. AddPage on a page
                // that is still empty must not add another, even when called twice.
                report.SetMargins(20, 15, -1);
                report.AddPage();
                report.AddPage();
            }
            if (c.writes)
                report.WriteHeader();
            EXPECT_TRUE(report.Close());
        }
        std::string info = RunTool({"pdfinfo", std::string(path.utf8_str())});
        EXPECT_EQ(InfoField(info, "Pages"), "1") << info;
        if (c.writes)
        {
            // The title was left untouched, so the header prints the one that a new report starts
            // with.
            EXPECT_NE(PageText(path, 1).find("REPORT TITLE"), std::string::npos);
        }
    }
}

TEST(PdfReport, WinAnsiTextAndNonBreakingSpace)
{
    TempDir dir;
    const wxString path = dir.File("text.pdf");
    LogCapture log;
    {
        PdfReport report(path, "");
        report.m_Title.clear();
        report.WriteHeader();
        report.StartTable("", nullptr);
        // The literals are split after \xB0 and \xAC because the following "C" and "5" are
        // hexadecimal digits and would be read as part of the escape.
        report.WriteRow(wxString::FromUTF8("caf\xC3\xA9 20\xC2\xB0"
                                           "C \xE2\x82\xAC"
                                           "5\t\xE6\x97\xA5\xE6\x9C\xAC\tA&nbsp;B"),
                        "");
        report.EndTable();
        EXPECT_TRUE(report.Close());
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump(); // "&nbsp;" is no markup error
    std::string text = PageText(path, 1, "-raw");
    EXPECT_NE(text.find("caf\xC3\xA9 20\xC2\xB0" "C \xE2\x82\xAC" "5"), std::string::npos) << text;
    // The two Japanese characters do not exist in the WinAnsi set, and each comes out as one
    // question mark.
    EXPECT_NE(text.find("??"), std::string::npos) << text;
    // The entity must be read as a non-breaking space and print as a blank, not as its name.
    EXPECT_NE(text.find("A B"), std::string::npos) << text;
    EXPECT_EQ(text.find("nbsp"), std::string::npos) << text;
}

TEST(PdfReport, TextStaysInsideTheMarginsAndItsCells)
{
    TempDir dir;
    const wxString path = dir.File("fit.pdf");
    {
        PdfReport report(path, "");
        report.m_Title.clear();
        report.WriteHeader();
        wxString words;
        for (int i = 0; i < 60; ++i)
            words += "wrapping words ";
        report.StartParagraph("note");
        report.Write(words);
        report.EndParagraph();
        report.StartTable("", nullptr);
        // The first cell holds one word without a place to break, which has to be cut inside its
        // column. The third holds enough text to wrap many times.
        report.WriteRow("Averyveryverylongwordthathasnobreakinganywhereatallinsideitwhatsoever"
                        "\tshort\t" + words,
                        "");
        report.EndTable();
        std::vector<double> widths = {40, 40};
        report.StartTable("", &widths);
        report.WriteRow("Latitude : \t34 00 00.0 S and a longer text that must wrap", "mid");
        report.EndTable();
        EXPECT_TRUE(report.Close());
    }
    std::string bbox = RunTool({"pdftotext", "-bbox", std::string(path.utf8_str()), "-"});
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"");
    const double left = 20 * 72 / 25.4, right = (210 - 20) * 72 / 25.4;
    int count = 0;
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word);
         it != std::sregex_iterator(); ++it)
    {
        double xMin = std::stod((*it)[1]), xMax = std::stod((*it)[2]);
        EXPECT_GE(xMin, left - 0.5);
        EXPECT_LE(xMax, right + 0.5);
        ++count;
    }
    // The long text has 120 words and is written twice, so a lower count would mean that the loop
    // had hardly any boxes to check.
    EXPECT_GT(count, 200);
    // The 40 mm columns: the wrapped value never crosses the second column's right edge.
    std::regex mustWrap("<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>wrap<");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bbox, m, mustWrap));
    // The second of the two columns ends at 20 + 40 + 40 = 100 mm.
    EXPECT_LE(std::stod(m[1]), (20 + 80) * 72 / 25.4);
}

TEST(PdfReport, CreationDateIsUtcAndViewerFitsThePage)
{
    // New York is four or five hours behind UTC, so a date written in local time would fall
    // outside the interval measured around the writing.
    ScopedTimeZone newYork("America/New_York");
    TempDir dir;
    const wxString path = dir.File("date.pdf");
    std::time_t before = std::time(nullptr);
    {
        PdfReport report(path, "Pelorin 1.5");
        report.WriteHeader();
        EXPECT_TRUE(report.Close());
    }
    std::time_t after = std::time(nullptr);
    std::string bytes = ReadFile(path);
    std::smatch m;
    // The search runs over the raw bytes of the file; the "Z" after the 14 digits marks the time
    // as UTC.
    ASSERT_TRUE(std::regex_search(bytes, m, std::regex("/CreationDate \\(D:(\\d{14})Z")));
    // Formats a time with the same fixed width as the file does, from year down to second, so that
    // comparing the strings compares the times.
    auto digits = [](std::time_t t) {
        char text[32];
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &tm);
        return std::string(text);
    };
    EXPECT_GE(m[1].str(), digits(before));
    EXPECT_LE(m[1].str(), digits(after));
    EXPECT_NE(bytes.find("/PageLayout /OneColumn"), std::string::npos);
    // The opening action is a reference to another object, and that object is the array with the
    // page and /Fit that the next pattern looks for.
    EXPECT_TRUE(std::regex_search(bytes, std::regex("/OpenAction \\d+ 0 R")));
    EXPECT_TRUE(std::regex_search(bytes, std::regex("\\[\\s*\\d+ 0 R\\s*/Fit\\s*\\]")));
}
