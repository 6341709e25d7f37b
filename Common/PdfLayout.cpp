#include "Common/PdfLayout.h"

#include "Common/Log.h"
#include "Common/Platform.h"

#include <hpdf.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const double PointsPerMm = 72.0 / 25.4;
const double PageWidthMm = 210.0;
const double PageHeightMm = 297.0;
const double BottomMarginMm = 20.0;
const double ParagraphGapMm = 1.0;  // after a paragraph outside tables
const double BorderWidthMm = 0.2;
// Baselines are at least this many font sizes apart.
const double MinLineSpacing = 1.1;

enum Face
{
    FaceHelvetica,
    FaceTimes,
    FaceCourier
};

enum Align
{
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify
};

struct Style
{
    Face face = FaceHelvetica;
    bool bold = false;
    bool italic = false;
    double size = 10.0; // points
    double red = 0, green = 0, blue = 0;
};

struct Item
{
    enum Kind
    {
        Text,
        Space,
        Break
    } kind;
    wxString text; // Text only; may hold non-breaking spaces
    Style style;
};

struct Paragraph
{
    std::vector<Item> items;
    Align align = AlignLeft;
};

// A piece of a laid-out line, x relative to the line's start.
struct Piece
{
    double x;
    std::string bytes;
    Style style;
};

struct Line
{
    std::vector<Piece> pieces;
    double width = 0;      // natural width, mm
    double height = 0;     // line height, mm
    int spaces = 0;        // stretchable gaps (justify)
    bool lastInBlock = false;
    std::vector<int> spaceBefore; // per piece: gaps before it (justify)
};

struct Cell
{
    int row = 0, col = 0, colSpan = 1, rowSpan = 1;
    std::vector<Paragraph> paragraphs;
};

struct Table
{
    bool border = true;
    double padding = 2.0; // mm, left and right
    // Above and below the text half as much, so a page holds more rows.
    double VerticalPadding() const { return padding / 2; }
    std::vector<double> givenWidths;
    std::vector<Cell> cells;
    int rows = 0;
    int cols = 0;
};

// WinAnsi bytes of a text: what Windows-1252 lacks, its undefined bytes and
// control characters become '?'; a non-breaking space prints as a space.
std::string WinAnsi(const wxString& text)
{
    wxString plain = text;
    plain.Replace(wxString(wxUniChar(0xA0)), " ");
    std::string bytes = Platform::EncodeWindows1252(plain, '?');
    for (char& c : bytes)
    {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 ||
            u == 0x9D)
            c = '?';
    }
    return bytes;
}

// Document information strings are PDFDocEncoding: Latin-1 above 0xA0,
// ASCII below; everything else becomes '?'.
std::string PdfDocText(const wxString& text)
{
    std::string out;
    for (wxUniChar ch : text)
    {
        wxUint32 v = ch.GetValue();
        if (v >= 0x20 && v < 0x7F)
            out += static_cast<char>(v);
        else if (v == 0xA0)
            out += ' ';
        else if (v > 0xA0 && v <= 0xFF && v != 0xAD)
            out += static_cast<char>(v);
        else if (v == 0x20AC)
            out += '\xA0';
        else
            out += '?';
    }
    return out;
}

bool ParseColour(wxString text, Style& style)
{
    text.MakeLower();
    struct Named
    {
        const char* name;
        unsigned rgb;
    } names[] = {{"black", 0x000000}, {"red", 0xFF0000},   {"green", 0x008000},
                 {"blue", 0x0000FF},  {"white", 0xFFFFFF}, {"gray", 0x808080},
                 {"grey", 0x808080},  {"navy", 0x000080},  {"maroon", 0x800000}};
    unsigned long rgb = 0;
    bool found = false;
    for (const Named& n : names)
        if (text == n.name)
        {
            rgb = n.rgb;
            found = true;
        }
    if (!found && text.length() == 7 && text[0] == '#' && text.Mid(1).ToULong(&rgb, 16))
        found = true;
    if (!found)
        return false;
    style.red = ((rgb >> 16) & 0xFF) / 255.0;
    style.green = ((rgb >> 8) & 0xFF) / 255.0;
    style.blue = (rgb & 0xFF) / 255.0;
    return true;
}

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

struct PdfLayout::Impl
{
    HPDF_Doc doc = nullptr;
    HPDF_Font fonts[3][4] = {}; // face, bold + 2 * italic
    HPDF_Page page = nullptr;
    HPDF_Page firstPage = nullptr;
    bool pageHasContent = false;
    bool fitOnOpen = false;
    int pageCount = 0;
    bool libraryError = false;
    bool saving = false;

    double left = 20, top = 15, right = 20;
    double y = 15; // mm from the top of the current page
    double lineHeight = 4;
    Style docStyle;

    static void HPDF_STDCALL OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
    {
        Impl* self = static_cast<Impl*>(data);
        // A file that cannot be written is the caller's to report.
        if (!self->libraryError && !self->saving)
            PZ_LOG_ERROR("Common/PdfLayout", "PdfLayout::OnError")
            (_("PDF library error 0x%04X (detail %u)."), static_cast<unsigned>(error),
             static_cast<unsigned>(detail));
        self->libraryError = true;
    }

    // ---- fonts and measures ---------------------------------------------

    HPDF_Font Font(const Style& s)
    {
        int variant = (s.bold ? 1 : 0) + (s.italic ? 2 : 0);
        HPDF_Font& font = fonts[s.face][variant];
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

    double TextWidth(const std::string& bytes, const Style& s)
    {
        HPDF_Font font = Font(s);
        if (!font || bytes.empty())
            return 0;
        HPDF_TextWidth tw = HPDF_Font_TextWidth(
            font, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
            static_cast<HPDF_UINT>(bytes.size()));
        return tw.width / 1000.0 * s.size / PointsPerMm;
    }

    double LineHeightFor(const Style& s) const
    {
        return std::max(lineHeight, MinLineSpacing * s.size / PointsPerMm);
    }

    double ContentWidth() const { return PageWidthMm - left - right; }
    double PageBottom() const { return PageHeightMm - BottomMarginMm; }

    // ---- pages ------------------------------------------------------------

    void NewPage()
    {
        if (!doc)
            return;
        page = HPDF_AddPage(doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        if (!firstPage)
        {
            firstPage = page;
            ApplyDisplayMode();
        }
        ++pageCount;
        pageHasContent = false;
        y = top;
    }

    void EnsurePage()
    {
        if (!page)
            NewPage();
    }

    // Moves to a new page when the height does not fit below the current
    // position, unless the page is still empty (then it goes here anyway).
    void Reserve(double height)
    {
        EnsurePage();
        if (y + height > PageBottom() + 1e-6 && pageHasContent)
            NewPage();
    }

    void ApplyDisplayMode()
    {
        if (!fitOnOpen || !firstPage)
            return;
        HPDF_SetPageLayout(doc, HPDF_PAGE_LAYOUT_ONE_COLUMN);
        HPDF_Destination dest = HPDF_Page_CreateDestination(firstPage);
        if (dest)
        {
            HPDF_Destination_SetFit(dest);
            HPDF_SetOpenAction(doc, dest);
        }
    }

    double PdfX(double mm) const { return mm * PointsPerMm; }
    double PdfY(double mm) const { return (PageHeightMm - mm) * PointsPerMm; }

    // ---- markup to blocks ---------------------------------------------------

    void AddText(Paragraph& p, const wxString& text, const Style& s)
    {
        wxString word;
        auto flush = [&]() {
            if (!word.empty())
                p.items.push_back({Item::Text, word, s});
            word.clear();
        };
        for (wxUniChar c : text)
        {
            if (IsBlank(c))
            {
                flush();
                // Runs of blanks count once; none at the start or after a break.
                if (!p.items.empty() && p.items.back().kind == Item::Text)
                    p.items.push_back({Item::Space, wxString(), s});
            }
            else
                word += c;
        }
        flush();
    }

    void Inline(const pugi::xml_node& node, Paragraph& p, const Style& s)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            InlineNode(child, p, s);
    }

    void InlineNode(const pugi::xml_node& node, Paragraph& p, const Style& s)
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        {
            AddText(p, wxString::FromUTF8(node.value()), s);
            return;
        }
        if (node.type() != pugi::node_element)
            return;
        wxString name = wxString::FromUTF8(node.name()).Lower();
        if (name == "br")
        {
            p.items.push_back({Item::Break, wxString(), s});
            return;
        }
        Style inner = s;
        if (name == "b" || name == "strong")
            inner.bold = true;
        else if (name == "i" || name == "em")
            inner.italic = true;
        else if (name == "font")
            ApplyFontAttributes(node, inner);
        Inline(node, p, inner);
    }

    void ApplyFontAttributes(const pugi::xml_node& node, Style& s)
    {
        if (pugi::xml_attribute size = node.attribute("size"))
        {
            double points = Platform::StrToDoubleC(size.value());
            if (points >= 1 && points <= 200)
                s.size = points;
        }
        if (pugi::xml_attribute colour = node.attribute("color"))
            ParseColour(wxString::FromUTF8(colour.value()), s);
        if (pugi::xml_attribute face = node.attribute("face"))
            s.face = FaceOf(wxString::FromUTF8(face.value()));
    }

    static Face FaceOf(wxString family)
    {
        family.MakeLower();
        if (family.StartsWith("times"))
            return FaceTimes;
        if (family.StartsWith("courier"))
            return FaceCourier;
        return FaceHelvetica;
    }

    static Align AlignOf(const pugi::xml_node& node)
    {
        wxString align = wxString::FromUTF8(node.attribute("align").value()).Lower();
        if (align == "center")
            return AlignCenter;
        if (align == "right")
            return AlignRight;
        if (align == "justify")
            return AlignJustify;
        return AlignLeft;
    }

    // Block content of a cell: paragraphs; a table inside a cell is
    // flattened into the paragraphs of its cells.
    void CellBlocks(const pugi::xml_node& node, std::vector<Paragraph>& out, Style s)
    {
        Paragraph loose;
        auto flushLoose = [&]() {
            if (!loose.items.empty())
                out.push_back(loose);
            loose = Paragraph();
        };
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            wxString name = wxString::FromUTF8(child.name()).Lower();
            if (child.type() == pugi::node_element && name == "p")
            {
                flushLoose();
                Paragraph p;
                p.align = AlignOf(child);
                Inline(child, p, s);
                out.push_back(p);
            }
            else if (child.type() == pugi::node_element &&
                     (name == "table" || name == "tbody" || name == "thead" || name == "tr" ||
                      name == "td" || name == "th"))
            {
                flushLoose();
                CellBlocks(child, out, s);
            }
            else
                InlineNode(child, loose, s);
        }
        flushLoose();
    }

    Table ParseTable(const pugi::xml_node& node, const Style& s)
    {
        Table t;
        t.border = Platform::StrToDoubleC(node.attribute("border").as_string("1")) > 0;
        if (pugi::xml_attribute pad = node.attribute("cellpadding"))
            t.padding = std::max(0.0, Platform::StrToDoubleC(pad.value()));
        std::vector<std::vector<bool>> taken; // [row][col]
        auto occupy = [&](int r, int c) {
            if (static_cast<int>(taken.size()) <= r)
                taken.resize(r + 1);
            if (static_cast<int>(taken[r].size()) <= c)
                taken[r].resize(c + 1, false);
            taken[r][c] = true;
        };
        auto isTaken = [&](int r, int c) {
            return r < static_cast<int>(taken.size()) && c < static_cast<int>(taken[r].size()) &&
                   taken[r][c];
        };
        std::vector<pugi::xml_node> rows;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            wxString name = wxString::FromUTF8(child.name()).Lower();
            if (name == "colgroup")
            {
                for (pugi::xml_node col = child.child("col"); col; col = col.next_sibling("col"))
                    t.givenWidths.push_back(
                        std::max(0.0, Platform::StrToDoubleC(col.attribute("width").value())));
            }
            else if (name == "col")
                t.givenWidths.push_back(
                    std::max(0.0, Platform::StrToDoubleC(child.attribute("width").value())));
            else if (name == "tbody" || name == "thead" || name == "tfoot")
            {
                for (pugi::xml_node tr = child.child("tr"); tr; tr = tr.next_sibling("tr"))
                    rows.push_back(tr);
            }
            else if (name == "tr")
                rows.push_back(child);
        }
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        {
            int c = 0;
            for (pugi::xml_node td = rows[r].first_child(); td; td = td.next_sibling())
            {
                wxString name = wxString::FromUTF8(td.name()).Lower();
                if (name != "td" && name != "th")
                    continue;
                while (isTaken(r, c))
                    ++c;
                Cell cell;
                cell.row = r;
                cell.col = c;
                cell.colSpan = std::clamp(td.attribute("colspan").as_int(1), 1, 100);
                cell.rowSpan = std::clamp(td.attribute("rowspan").as_int(1), 1, 1000);
                Style inner = s;
                if (name == "th")
                    inner.bold = true;
                CellBlocks(td, cell.paragraphs, inner);
                for (int dr = 0; dr < cell.rowSpan; ++dr)
                    for (int dc = 0; dc < cell.colSpan; ++dc)
                        occupy(r + dr, c + dc);
                t.cols = std::max(t.cols, c + cell.colSpan);
                c += cell.colSpan;
                t.cells.push_back(cell);
            }
        }
        t.rows = static_cast<int>(rows.size());
        for (Cell& cell : t.cells)
            cell.rowSpan = std::min(cell.rowSpan, t.rows - cell.row);
        t.cols = std::max(t.cols, static_cast<int>(t.givenWidths.size()));
        return t;
    }

    // ---- line breaking ------------------------------------------------------

    // Words are runs of text items with no space or break between them.
    std::vector<Line> BreakLines(const Paragraph& p, double width)
    {
        std::vector<Line> lines;
        Line line;
        bool lineOpen = false; // a break opened a line that must be kept
        double pendingSpace = 0;
        bool pendingGap = false;
        auto finish = [&](bool last) {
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
                grow(item.style);
                finish(true);
                lineOpen = true;
                ++i;
                continue;
            }
            if (item.kind == Item::Space)
            {
                if (!line.pieces.empty())
                {
                    pendingSpace = TextWidth(" ", item.style);
                    pendingGap = true;
                }
                ++i;
                continue;
            }
            // Gather one word.
            std::vector<Piece> word;
            double wordWidth = 0;
            size_t j = i;
            for (; j < p.items.size() && p.items[j].kind == Item::Text; ++j)
            {
                std::string bytes = WinAnsi(p.items[j].text);
                double w = TextWidth(bytes, p.items[j].style);
                word.push_back({wordWidth, bytes, p.items[j].style});
                wordWidth += w;
            }
            i = j;
            double start = line.pieces.empty() ? 0 : line.width + pendingSpace;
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
                    auto push = [&]() {
                        line.pieces.push_back({line.width, chunk, part.style});
                        line.spaceBefore.push_back(line.spaces);
                        line.width += TextWidth(chunk, part.style);
                        grow(part.style);
                    };
                    for (char ch : part.bytes)
                    {
                        std::string next = chunk + ch;
                        bool holdsText = !chunk.empty() || !line.pieces.empty();
                        if (holdsText && line.width + TextWidth(next, part.style) > width + 1e-6)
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
        if (!line.pieces.empty() || lineOpen)
        {
            if (line.height <= 0)
                line.height = p.items.empty() ? LineHeightFor(docStyle)
                                              : LineHeightFor(p.items.back().style);
            finish(true);
        }
        return lines;
    }

    double LinesHeight(const std::vector<Line>& lines) const
    {
        double h = 0;
        for (const Line& l : lines)
            h += l.height;
        return h;
    }

    // Widest line and widest word of a paragraph, unwrapped.
    void NaturalWidths(const Paragraph& p, double& widest, double& longestWord)
    {
        std::vector<Line> lines = BreakLines(p, 1e9);
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        double word = 0;
        for (const Item& item : p.items)
        {
            if (item.kind == Item::Text)
                word += TextWidth(WinAnsi(item.text), item.style);
            else
                word = 0;
            longestWord = std::max(longestWord, word);
        }
    }

    // ---- drawing ------------------------------------------------------------

    void DrawLine(const Line& line, double x0, double lineTop, double width, Align align)
    {
        double shift = 0;
        double stretch = 0;
        if (align == AlignCenter)
            shift = (width - line.width) / 2;
        else if (align == AlignRight)
            shift = width - line.width;
        else if (align == AlignJustify && !line.lastInBlock && line.spaces > 0)
            stretch = (width - line.width) / line.spaces;
        if (shift < 0)
            shift = 0;
        for (size_t k = 0; k < line.pieces.size(); ++k)
        {
            const Piece& piece = line.pieces[k];
            HPDF_Font font = Font(piece.style);
            if (!font || piece.bytes.empty())
                continue;
            double ascent = HPDF_Font_GetAscent(font) / 1000.0 * piece.style.size / PointsPerMm;
            double descent = -HPDF_Font_GetDescent(font) / 1000.0 * piece.style.size / PointsPerMm;
            double baseline = lineTop + (line.height - ascent - descent) / 2 + ascent;
            double x = x0 + shift + piece.x + stretch * line.spaceBefore[k];
            HPDF_Page_BeginText(page);
            HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(piece.style.size));
            HPDF_Page_SetRGBFill(page, static_cast<HPDF_REAL>(piece.style.red),
                                 static_cast<HPDF_REAL>(piece.style.green),
                                 static_cast<HPDF_REAL>(piece.style.blue));
            HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(PdfX(x)),
                              static_cast<HPDF_REAL>(PdfY(baseline)), piece.bytes.c_str());
            HPDF_Page_EndText(page);
        }
        pageHasContent = true;
    }

    void FlowParagraph(const Paragraph& p)
    {
        std::vector<Line> lines = BreakLines(p, ContentWidth());
        if (lines.empty())
            return;
        for (const Line& line : lines)
        {
            Reserve(line.height);
            if (page)
                DrawLine(line, left, y, ContentWidth(), p.align);
            y += line.height;
        }
        y += ParagraphGapMm;
    }

    void FlowBreak(const Style& s)
    {
        EnsurePage();
        y += LineHeightFor(s);
        if (y > PageBottom())
            NewPage();
    }

    std::vector<double> ColumnWidths(const Table& t)
    {
        std::vector<double> widths(t.cols, 0.0);
        if (t.cols == 0)
            return widths;
        double avail = ContentWidth();
        if (!t.givenWidths.empty())
        {
            double used = 0;
            int missing = 0;
            for (int c = 0; c < t.cols; ++c)
            {
                if (c < static_cast<int>(t.givenWidths.size()) && t.givenWidths[c] > 0)
                    used += widths[c] = t.givenWidths[c];
                else
                    ++missing;
            }
            double share = missing ? std::max(5.0, (avail - used) / missing) : 0;
            for (int c = 0; c < t.cols; ++c)
                if (widths[c] <= 0)
                    widths[c] = share;
            return widths;
        }
        // Natural widths from the text, the least from the longest word.
        std::vector<double> natural(t.cols, 0.0), least(t.cols, 0.0);
        auto cellNeeds = [&](const Cell& cell, double& wide, double& word) {
            wide = 0;
            word = 0;
            for (const Paragraph& p : cell.paragraphs)
                NaturalWidths(p, wide, word);
            wide += 2 * t.padding;
            word += 2 * t.padding;
        };
        for (const Cell& cell : t.cells)
            if (cell.colSpan == 1)
            {
                double wide, word;
                cellNeeds(cell, wide, word);
                natural[cell.col] = std::max(natural[cell.col], wide);
                least[cell.col] = std::max(least[cell.col], word);
            }
        for (const Cell& cell : t.cells)
            if (cell.colSpan > 1)
            {
                double wide, word;
                cellNeeds(cell, wide, word);
                double have = 0, haveLeast = 0;
                for (int c = cell.col; c < cell.col + cell.colSpan; ++c)
                {
                    have += natural[c];
                    haveLeast += least[c];
                }
                for (int c = cell.col; c < cell.col + cell.colSpan; ++c)
                {
                    if (wide > have)
                        natural[c] += (wide - have) / cell.colSpan;
                    if (word > haveLeast)
                        least[c] += (word - haveLeast) / cell.colSpan;
                }
            }
        double sumNatural = 0, sumLeast = 0;
        for (int c = 0; c < t.cols; ++c)
        {
            natural[c] = std::max(natural[c], least[c]);
            sumNatural += natural[c];
            sumLeast += least[c];
        }
        if (sumNatural <= avail)
        {
            // The table takes the width between the margins.
            double extra = (avail - sumNatural) / t.cols;
            for (int c = 0; c < t.cols; ++c)
                widths[c] = natural[c] + extra;
        }
        else if (sumLeast <= avail && sumNatural > sumLeast)
        {
            double f = (avail - sumLeast) / (sumNatural - sumLeast);
            for (int c = 0; c < t.cols; ++c)
                widths[c] = least[c] + (natural[c] - least[c]) * f;
        }
        else
        {
            for (int c = 0; c < t.cols; ++c)
                widths[c] = sumLeast > 0 ? least[c] * avail / sumLeast : avail / t.cols;
        }
        return widths;
    }

    void FlowTable(const Table& t)
    {
        if (t.rows == 0 || t.cols == 0)
            return;
        std::vector<double> widths = ColumnWidths(t);
        std::vector<double> colX(t.cols + 1, left);
        for (int c = 0; c < t.cols; ++c)
            colX[c + 1] = colX[c] + widths[c];

        // Lay out every cell's lines, then the row heights.
        struct Laid
        {
            std::vector<std::vector<Line>> lines; // per paragraph
            double height = 0;
        };
        std::vector<Laid> laid(t.cells.size());
        std::vector<double> rowHeight(t.rows, 0.0);
        for (size_t k = 0; k < t.cells.size(); ++k)
        {
            const Cell& cell = t.cells[k];
            double inner = colX[cell.col + cell.colSpan] - colX[cell.col] - 2 * t.padding;
            double h = 0;
            for (const Paragraph& p : cell.paragraphs)
            {
                laid[k].lines.push_back(BreakLines(p, std::max(inner, 1.0)));
                h += LinesHeight(laid[k].lines.back());
            }
            laid[k].height = h + 2 * t.VerticalPadding();
            if (cell.rowSpan == 1)
                rowHeight[cell.row] = std::max(rowHeight[cell.row], laid[k].height);
        }
        for (int r = 0; r < t.rows; ++r)
            if (rowHeight[r] <= 0)
                rowHeight[r] = LineHeightFor(docStyle) + 2 * t.VerticalPadding();
        for (size_t k = 0; k < t.cells.size(); ++k)
        {
            const Cell& cell = t.cells[k];
            if (cell.rowSpan <= 1)
                continue;
            double have = 0;
            for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
                have += rowHeight[r];
            if (laid[k].height > have)
                rowHeight[cell.row + cell.rowSpan - 1] += laid[k].height - have;
        }
        // Rows joined by a row span stay on one page (unless they fill more than a page).
        std::vector<int> groupEnd(t.rows);
        for (int r = 0; r < t.rows;)
        {
            int end = r;
            for (int q = r; q <= end; ++q)
                for (const Cell& cell : t.cells)
                    if (cell.row == q)
                        end = std::max(end, cell.row + cell.rowSpan - 1);
            for (int q = r; q <= end; ++q)
                groupEnd[q] = end;
            r = end + 1;
        }
        std::vector<double> rowTop(t.rows, 0.0);
        std::vector<HPDF_Page> rowPage(t.rows, nullptr);
        double pageSpace = PageBottom() - top;
        for (int r = 0; r < t.rows; ++r)
        {
            if (groupEnd[r] >= r && (r == 0 || groupEnd[r - 1] < r))
            {
                double groupHeight = 0;
                for (int q = r; q <= groupEnd[r]; ++q)
                    groupHeight += rowHeight[q];
                Reserve(groupHeight <= pageSpace ? groupHeight : rowHeight[r]);
            }
            else
                Reserve(rowHeight[r]);
            rowTop[r] = y;
            rowPage[r] = page;
            // Cells starting in this row are drawn now, on this row's page.
            for (size_t k = 0; k < t.cells.size(); ++k)
            {
                const Cell& cell = t.cells[k];
                if (cell.row != r)
                    continue;
                double height = 0;
                for (int q = r; q < r + cell.rowSpan; ++q)
                    height += rowHeight[q];
                DrawCell(t, cell, laid[k].lines, colX[cell.col], y,
                         colX[cell.col + cell.colSpan] - colX[cell.col], height);
            }
            y += rowHeight[r];
        }
    }

    void DrawCell(const Table& t, const Cell& cell, const std::vector<std::vector<Line>>& lines,
                  double x, double cellTop, double width, double height)
    {
        if (!page)
            return;
        if (t.border)
        {
            HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(BorderWidthMm * PointsPerMm));
            HPDF_Page_SetRGBStroke(page, 0, 0, 0);
            HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(PdfX(x)),
                                static_cast<HPDF_REAL>(PdfY(cellTop + height)),
                                static_cast<HPDF_REAL>(width * PointsPerMm),
                                static_cast<HPDF_REAL>(height * PointsPerMm));
            HPDF_Page_Stroke(page);
        }
        double lineTop = cellTop + t.VerticalPadding();
        double inner = width - 2 * t.padding;
        for (size_t p = 0; p < lines.size(); ++p)
            for (const Line& line : lines[p])
            {
                DrawLine(line, x + t.padding, lineTop, inner, cell.paragraphs[p].align);
                lineTop += line.height;
            }
        pageHasContent = true;
    }

    // ---- the markup walk ----------------------------------------------------

    void Flow(const pugi::xml_node& node, const Style& s)
    {
        Paragraph loose;
        auto flushLoose = [&]() {
            if (!loose.items.empty())
                FlowParagraph(loose);
            loose = Paragraph();
        };
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            wxString name = wxString::FromUTF8(child.name()).Lower();
            if (child.type() == pugi::node_pcdata)
            {
                AddText(loose, wxString::FromUTF8(child.value()), s);
                continue;
            }
            if (child.type() != pugi::node_element)
                continue;
            if (name == "p" || name == "div")
            {
                flushLoose();
                Paragraph p;
                p.align = AlignOf(child);
                Inline(child, p, s);
                FlowParagraph(p);
            }
            else if (name == "table")
            {
                flushLoose();
                FlowTable(ParseTable(child, s));
            }
            else if (name == "br")
            {
                if (!loose.items.empty())
                {
                    loose.items.push_back({Item::Break, wxString(), s});
                    flushLoose();
                }
                else
                    FlowBreak(s);
            }
            else if (name == "b" || name == "strong" || name == "i" || name == "em" ||
                     name == "font")
            {
                Style inner = s;
                if (name == "b" || name == "strong")
                    inner.bold = true;
                else if (name == "i" || name == "em")
                    inner.italic = true;
                else
                    ApplyFontAttributes(child, inner);
                // An inline wrapper may hold whole paragraphs too.
                if (child.child("p") || child.child("table"))
                {
                    flushLoose();
                    Flow(child, inner);
                }
                else
                    Inline(child, loose, inner);
            }
            else
            {
                flushLoose();
                Flow(child, s);
            }
        }
        flushLoose();
    }
};

PdfLayout::PdfLayout() : m(new Impl)
{
    m->doc = HPDF_New(&Impl::OnError, m.get());
    if (!m->doc)
    {
        PZ_LOG_ERROR("Common/PdfLayout", "PdfLayout::PdfLayout")(_("Cannot create a PDF document."));
        return;
    }
    HPDF_SetCompressionMode(m->doc, HPDF_COMP_ALL);
}

PdfLayout::~PdfLayout()
{
    if (m->doc)
        HPDF_Free(m->doc);
}

bool PdfLayout::IsOk() const
{
    return m->doc != nullptr;
}

void PdfLayout::SetCreator(const wxString& text)
{
    if (m->doc)
        HPDF_SetInfoAttr(m->doc, HPDF_INFO_CREATOR, PdfDocText(text).c_str());
}

void PdfLayout::SetAuthor(const wxString& text)
{
    if (m->doc)
        HPDF_SetInfoAttr(m->doc, HPDF_INFO_AUTHOR, PdfDocText(text).c_str());
}

void PdfLayout::SetTitle(const wxString& text)
{
    if (m->doc)
        HPDF_SetInfoAttr(m->doc, HPDF_INFO_TITLE, PdfDocText(text).c_str());
}

void PdfLayout::SetSubject(const wxString& text)
{
    if (m->doc)
        HPDF_SetInfoAttr(m->doc, HPDF_INFO_SUBJECT, PdfDocText(text).c_str());
}

void PdfLayout::SetCreationDate(std::time_t utcSeconds)
{
    if (!m->doc)
        return;
    std::tm tm{};
    gmtime_r(&utcSeconds, &tm);
    HPDF_Date date{};
    date.year = tm.tm_year + 1900;
    date.month = tm.tm_mon + 1;
    date.day = tm.tm_mday;
    date.hour = tm.tm_hour;
    date.minutes = tm.tm_min;
    date.seconds = std::min(tm.tm_sec, 59);
    date.ind = 'Z';
    HPDF_SetInfoDateAttr(m->doc, HPDF_INFO_CREATION_DATE, date);
}

void PdfLayout::SetDisplayModeFullPageContinuous()
{
    m->fitOnOpen = true;
    if (m->doc)
        m->ApplyDisplayMode();
}

void PdfLayout::SetFont(const wxString& family, const wxString& style, double sizePoints)
{
    m->docStyle = Style();
    m->docStyle.face = Impl::FaceOf(family);
    m->docStyle.bold = style.Upper().Contains("B");
    m->docStyle.italic = style.Upper().Contains("I");
    if (sizePoints >= 1 && sizePoints <= 200)
        m->docStyle.size = sizePoints;
}

void PdfLayout::SetLineHeight(double millimetres)
{
    if (millimetres > 0 && millimetres < 100)
        m->lineHeight = millimetres;
}

void PdfLayout::SetMargins(double left, double top, double right)
{
    if (right < 0)
        right = left;
    if (!(left >= 0 && right >= 0 && left + right < PageWidthMm - 10 && top >= 0 &&
          top < PageHeightMm - BottomMarginMm - 10))
        return;
    bool fresh = !m->page || !m->pageHasContent;
    m->left = left;
    m->top = top;
    m->right = right;
    if (fresh)
        m->y = top;
}

void PdfLayout::AddPage()
{
    if (m->page && m->pageHasContent)
        m->NewPage();
}

void PdfLayout::WriteXml(const wxString& markup)
{
    if (!m->doc || markup.empty())
        return;
    // "&nbsp;" is the one HTML entity the reports use; XML does not know it.
    wxString text = markup;
    text.Replace("&nbsp;", "&#160;");
    wxScopedCharBuffer utf8 = text.utf8_str();
    pugi::xml_document fragment;
    pugi::xml_parse_result parsed = fragment.load_buffer(
        utf8.data(), utf8.length(), pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata,
        pugi::encoding_utf8);
    // Character styles start upright and regular: bold and italic come from the markup.
    Style base = m->docStyle;
    base.bold = false;
    base.italic = false;
    if (!parsed)
    {
        PZ_LOG_ERROR("Common/PdfLayout", "PdfLayout::WriteXml")
        (_("Report markup is not well formed (%s at char #%i); written as plain text."),
         parsed.description(), static_cast<int>(parsed.offset));
        Paragraph p;
        m->AddText(p, markup, base);
        m->FlowParagraph(p);
        return;
    }
    m->Flow(fragment, base);
}

bool PdfLayout::SaveAsFile(const wxString& path)
{
    if (!m->doc)
        return false;
    m->EnsurePage();
    m->saving = true;
    bool saved = HPDF_SaveToFile(m->doc, path.fn_str()) == HPDF_OK;
    m->saving = false;
    return saved;
}

int PdfLayout::PageCount() const
{
    return m->pageCount;
}

double PdfLayout::GetY() const
{
    return m->y;
}
