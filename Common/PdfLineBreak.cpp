/*
 * Measures text in the PDF core fonts and breaks paragraphs into lines that fit a width. Text is
 * turned into Windows-1252 bytes first, because measuring, breaking and drawing all work on these
 * bytes. BreakLines gathers neighbouring text items into words and places them one after another,
 * recording for each piece its x and the gaps before it, which justified drawing needs later.
 * NaturalWidths uses the same breaker with a width no text reaches. The Fonts object is shared and
 * fills on demand; while it has no document, widths come out as 0.
 */
#include "Common/PdfLineBreak.h"

#include "Common/Platform.h"

#include <algorithm>

namespace PdfFlow
{

namespace
{
// Baselines are at least this many font sizes apart.
const double MinLineSpacing = 1.1;
} // namespace

std::string WinAnsi(const wxString& text)
{
    wxString plain = text;
    // Replaced before encoding, as 0xA0 is a valid Windows-1252 byte and would pass the checks
    // below.
    plain.Replace(wxString(wxUniChar(0xA0)), " ");
    std::string bytes = Platform::EncodeWindows1252(plain, '?');
    for (char& c : bytes)
    {
        // Compared unsigned: where char is signed, an accented letter such as 0xE9 would be
        // negative, count as below 0x20 and turn into '?'.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
            c = '?';
    }
    return bytes;
}

HPDF_Font Fonts::Get(const Style& s)
{
    int variant = (s.bold ? 1 : 0) + (s.italic ? 2 : 0);
    // The face is the row of the names table and the variant its column, 3 being bold italic, so
    // the Face values must keep the order of the rows. A font that fails to load stays null and is
    // tried again on the next call.
    HPDF_Font& font = m_fonts[s.face][variant];
    if (!font && doc)
    {
        static const char* const names[3][4] = {
            {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
            {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
            {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}};
        font = HPDF_GetFont(doc, names[s.face][variant], "WinAnsiEncoding");
    }
    return font;
}

double Fonts::TextWidth(const std::string& bytes, const Style& s)
{
    HPDF_Font font = Get(s);
    if (!font || bytes.empty())
        return 0;
    HPDF_TextWidth tw = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                            static_cast<HPDF_UINT>(bytes.size()));
    // The library gives thousandths of the font size: 2500 units at 10 points are 25 points, about
    // 8.82 mm.
    return tw.width / 1000.0 * s.size / PointsPerMm;
}

double LineBreaker::LineHeightFor(const Style& s) const
{
    // With a 4 mm least distance, 10 points need 11 points or 3.88 mm, so 4 stays; 12 points need
    // 13.2 points and get 4.66 mm.
    return std::max(m_lineHeight, MinLineSpacing * s.size / PointsPerMm);
}

std::vector<Line> LineBreaker::BreakLines(const Paragraph& p, double width) const
{
    // In a width of 30 with 1 mm spaces, words of 10, 15 and 8 mm go like this: the second starts
    // at 11 and ends at 26, the third would end at 35 and opens a new line at 0.
    std::vector<Line> lines;
    Line line;
    bool lineOpen = false; // a break opened a line that must be kept
    double pendingSpace = 0;
    bool pendingGap = false;
    auto finish = [&](bool last)
    {
        line.lastInBlock = last;
        lines.push_back(line);
        line = Line();
        pendingSpace = 0;
        pendingGap = false;
    };
    auto grow = [&](const Style& s) { line.height = std::max(line.height, LineHeightFor(s)); };

    size_t i = 0;
    while (i < p.items.size())
    {
        const Item& item = p.items[i];
        if (item.kind == Item::Break)
        {
            // The break's own style gives a line without text its height. finish(true) marks the
            // line as last, so the text before a break is not stretched when justified.
            grow(item.style);
            finish(true);
            lineOpen = true;
            ++i;
            continue;
        }
        if (item.kind == Item::Space)
        {
            // A space only waits here until a word follows on the same line. Blanks at the start
            // or end of a line therefore add neither width nor a gap.
            if (!line.pieces.empty())
            {
                pendingSpace = m_fonts.TextWidth(" ", item.style);
                pendingGap = true;
            }
            ++i;
            continue;
        }
        // Gather one word.
        std::vector<Piece> word;
        double wordWidth = 0;
        size_t j = i;
        // Text items side by side are one word even when their styles differ, so a word with one
        // bold letter is not split at the change of style.
        for (; j < p.items.size() && p.items[j].kind == Item::Text; ++j)
        {
            std::string bytes = WinAnsi(p.items[j].text);
            double w = m_fonts.TextWidth(bytes, p.items[j].style);
            word.push_back({wordWidth, bytes, p.items[j].style});
            wordWidth += w;
        }
        i = j;
        double start = line.pieces.empty() ? 0 : line.width + pendingSpace;
        // The tolerance lets a word that fits exactly stay despite rounding. finish also clears
        // the waiting space, so the new line starts without it.
        if (!line.pieces.empty() && start + wordWidth > width + 1e-6)
        {
            finish(false);
            start = 0;
        }
        if (line.pieces.empty() && wordWidth > width + 1e-6)
        {
            // Longer than the line: broken by characters.
            for (const Piece& part : word)
            {
                std::string chunk;
                auto push = [&]()
                {
                    line.pieces.push_back({line.width, chunk, part.style});
                    line.spaceBefore.push_back(line.spaces);
                    line.width += m_fonts.TextWidth(chunk, part.style);
                    grow(part.style);
                };
                for (char ch : part.bytes)
                {
                    std::string next = chunk + ch;
                    // A line takes at least one character even if that is wider than the line;
                    // otherwise empty lines would be put out. With 3 mm characters in 10 mm, the
                    // fourth would reach 12, so three go on each line. The last part stays open
                    // for the words that follow.
                    bool holdsText = !chunk.empty() || !line.pieces.empty();
                    if (holdsText &&
                        line.width + m_fonts.TextWidth(next, part.style) > width + 1e-6)
                    {
                        if (!chunk.empty())
                            push();
                        finish(false);
                        chunk = std::string(1, ch);
                    }
                    else
                        chunk = next;
                }
                if (!chunk.empty())
                    push();
            }
            pendingGap = false;
            pendingSpace = 0;
            continue;
        }
        // Counted before the pieces are added, so that each piece's spaceBefore includes the gap
        // just in front of it.
        if (!line.pieces.empty() && pendingGap)
            ++line.spaces;
        for (const Piece& part : word)
        {
            line.pieces.push_back({start + part.x, part.bytes, part.style});
            line.spaceBefore.push_back(line.spaces);
            grow(part.style);
        }
        line.width = start + wordWidth;
        pendingGap = false;
        pendingSpace = 0;
    }
    // A paragraph that ends in a break gets one more, empty line; one with no items gets no line
    // at all.
    if (!line.pieces.empty() || lineOpen)
    {
        if (line.height <= 0)
            line.height =
                p.items.empty() ? LineHeightFor(m_docStyle) : LineHeightFor(p.items.back().style);
        finish(true);
    }
    return lines;
}

double LinesHeight(const std::vector<Line>& lines)
{
    double h = 0;
    for (const Line& l : lines)
        h += l.height;
    return h;
}

void LineBreaker::NaturalWidths(const Paragraph& p, double& widest, double& longestWord) const
{
    // At 1e9 mm only breaks end a line. Both results are raised and not reset, so the caller sets
    // their start values and can pass several paragraphs in turn.
    std::vector<Line> lines = BreakLines(p, 1e9);
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    double word = 0;
    for (const Item& item : p.items)
    {
        if (item.kind == Item::Text)
            word += m_fonts.TextWidth(WinAnsi(item.text), item.style);
        else
            word = 0;
        longestWord = std::max(longestWord, word);
    }
}

} // namespace PdfFlow
