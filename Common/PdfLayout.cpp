// The page writer of PdfLayout: the document and its pages, the blocks of
// the markup (PdfMarkup) set on them line by line (PdfLineBreak) and table by
// table (PdfTableLayout), and the document information.
#include "Common/PdfLayout.h"

#include "Common/AsciiCase.h"
#include "Common/Log.h"
#include "Common/PdfLineBreak.h"
#include "Common/PdfMarkup.h"
#include "Common/PdfTableLayout.h"

#include <hpdf.h>
#include <pugixml.hpp>
#include <wx/intl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace PdfFlow;

namespace
{

const double PageWidthMm = 210.0;
const double PageHeightMm = 297.0;
const double BottomMarginMm = 20.0;
const double ParagraphGapMm = 1.0; // after a paragraph outside tables
const double BorderWidthMm = 0.2;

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

} // namespace

// Paragraph lines and table rows follow one pattern: Reserve finds room, the text is drawn at y,
// then y moves down by the height used. Anything new that is drawn has to keep that order and set
// pageHasContent.
struct PdfLayout::Impl
{
    HPDF_Doc doc = nullptr;
    Fonts fonts;
    HPDF_Page page = nullptr;
    HPDF_Page firstPage = nullptr;
    // While false, Reserve and AddPage start no new page. The blank distance of a break does not
    // set it.
    bool pageHasContent = false;
    bool fitOnOpen = false;
    int pageCount = 0;
    bool libraryError = false;
    bool saving = false;

    // A table that comes in pieces, until its end.
    struct OpenTable
    {
        TableReader reader;
        TableFlow flow;
        std::vector<Paragraph> after; // pieces not well formed, as plain text
    };
    // Set from StartTableXml until EndTable; while it is set, WriteTableRowsXml collects rows
    // instead of laying out markup.
    std::unique_ptr<OpenTable> open;

    double left = 20, top = 15, right = 20;
    double y = 15; // mm from the top of the current page
    double lineHeight = 4;
    Style docStyle;

    static void HPDF_STDCALL OnError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
    {
        // The data pointer is the Impl handed to HPDF_New. libraryError is never reset, so only
        // the first error is logged and a failure that repeats with each later call does not flood
        // the log.
        Impl* self = static_cast<Impl*>(data);
        // A file that cannot be written is the caller's to report.
        if (!self->libraryError && !self->saving)
            PZ_LOG_ERROR("Common/PdfLayout", "PdfLayout::OnError")
        (_("PDF library error 0x%04X (detail %u)."), static_cast<unsigned>(error),
         static_cast<unsigned>(detail));
        self->libraryError = true;
    }

    // Lines are broken with the line height and document style of the moment.
    LineBreaker Breaker() { return LineBreaker(fonts, lineHeight, docStyle); }

    // ---- pages ------------------------------------------------------------

    double ContentWidth() const { return PageWidthMm - left - right; }
    // 297 - 20 = 277 mm.
    double PageBottom() const { return PageHeightMm - BottomMarginMm; }

    void NewPage()
    {
        if (!doc)
            return;
        page = HPDF_AddPage(doc);
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        // The open action needs a page to point at, so a display mode asked for before there was
        // one takes effect here.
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
        // The 1e-6 mm keeps a block that ends exactly on the edge despite rounding. With y at 274
        // a 3 mm line stays, while a 4 mm line would reach 278, past 277, and goes to a new page.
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
    // PDF counts points upwards from the bottom edge, the layout millimetres downwards from the
    // top: 15 mm down is (297 - 15) * 72 / 25.4, about 799.4 points.
    double PdfY(double mm) const { return (PageHeightMm - mm) * PointsPerMm; }

    // ---- drawing ------------------------------------------------------------

    void DrawLine(const Line& line, double x0, double lineTop, double width, Align align)
    {
        // Needs a page. Pieces already carry their natural x, so alignment only adds to it: a 50
        // mm line centred in 170 mm shifts by 60. A justified 160 mm line with 5 gaps widens each
        // by 2 mm, so a piece with three gaps before it moves 6 mm.
        double shift = 0;
        double stretch = 0;
        if (align == AlignCenter)
            shift = (width - line.width) / 2;
        else if (align == AlignRight)
            shift = width - line.width;
        else if (align == AlignJustify && !line.lastInBlock && line.spaces > 0)
            stretch = (width - line.width) / line.spaces;
        // A line wider than its space, such as one character in a very narrow column, starts at
        // the left edge and not before it.
        if (shift < 0)
            shift = 0;
        for (size_t k = 0; k < line.pieces.size(); ++k)
        {
            const Piece& piece = line.pieces[k];
            HPDF_Font font = fonts.Get(piece.style);
            if (!font || piece.bytes.empty())
                continue;
            // Font metrics are thousandths of the font size, and the descent is negative, hence
            // its sign. The text is centred in the line height: with ascent 3, descent 1 and a 5
            // mm line, the baseline lies 0.5 + 3 = 3.5 mm below lineTop.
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
        // All lines are broken before the first is placed, as the content width is the same on the
        // next page. Three 4 mm lines from y = 15 end at 27, and the gap leaves y at 28. A
        // paragraph without lines adds no gap either.
        std::vector<Line> lines = Breaker().BreakLines(p, ContentWidth());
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
        y += Breaker().LineHeightFor(s);
        if (y > PageBottom())
            NewPage();
    }

    // The rows of a table: a group that row spans join goes on one page
    // when it fits on one; every cell is drawn on the page of its first row.
    void FlowTable(TableFlow& flow, const TableFrame& frame, int cols)
    {
        if (flow.Rows() == 0 || cols == 0)
            return;
        // The most a group can get on a fresh page: 277 - 15 = 262 mm with the default top margin.
        const double pageSpace = PageBottom() - top;
        auto place = [&](const std::vector<double>& colX, const RowGroup& group)
        {
            const std::vector<double>& rowHeight = group.rowHeight;
            double groupHeight = 0;
            for (double h : rowHeight)
                groupHeight += h;
            // A group that fits on a page is reserved whole, so the Reserve for each later row
            // finds room and does not split it. A taller group reserves its first row and may then
            // break between rows: of three 100 mm rows starting at 15, two end at 215 and the
            // third goes to the next page. A group needs at least one row.
            Reserve(groupHeight <= pageSpace ? groupHeight : rowHeight[0]);
            size_t k = 0;
            for (size_t i = 0; i < rowHeight.size(); ++i)
            {
                if (i > 0)
                    Reserve(rowHeight[i]);
                const int r = group.firstRow + static_cast<int>(i);
                // k passes over the cells once, so they must be sorted by row; a cell out of order
                // would stop it and leave the rest undrawn. group.lines[k] belongs to
                // group.cells[k].
                for (; k < group.cells.size() && group.cells[k].row == r; ++k)
                {
                    const Cell& cell = group.cells[k];
                    double height = 0;
                    // The rows a cell spans must all lie in its group, or the index runs past
                    // rowHeight.
                    for (int q = r; q < r + cell.rowSpan; ++q)
                        height += rowHeight[q - group.firstRow];
                    // colX holds column edges, one more than there are columns, because the right
                    // edge of the last column is read too.
                    DrawCell(frame, cell, group.lines[k], colX[cell.col], y,
                             colX[cell.col + cell.colSpan] - colX[cell.col], height);
                }
                y += rowHeight[i];
            }
        };
        flow.LayOut(frame, cols, Breaker(), left, ContentWidth(), place);
    }

    void FlowTable(const Table& t)
    {
        // Feeds a complete table through the same TableFlow as one that comes in pieces. A row
        // without cells is added as well, so the flow does not lose count of the rows.
        TableFlow flow(t.padding);
        std::vector<Cell> row;
        size_t k = 0;
        for (int r = 0; r < t.rows; ++r)
        {
            row.clear();
            for (; k < t.cells.size() && t.cells[k].row == r; ++k)
                row.push_back(t.cells[k]);
            flow.AddRow(row, Breaker());
        }
        FlowTable(flow, t, t.cols);
    }

    void DrawCell(const TableFrame& t, const Cell& cell, const std::vector<std::vector<Line>>& lines,
                  double x, double cellTop, double width, double height)
    {
        if (!page)
            return;
        if (t.border)
        {
            HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(BorderWidthMm * PointsPerMm));
            HPDF_Page_SetRGBStroke(page, 0, 0, 0);
            // A PDF rectangle starts at its lower left corner, hence cellTop + height.
            HPDF_Page_Rectangle(page, static_cast<HPDF_REAL>(PdfX(x)),
                                static_cast<HPDF_REAL>(PdfY(cellTop + height)),
                                static_cast<HPDF_REAL>(width * PointsPerMm),
                                static_cast<HPDF_REAL>(height * PointsPerMm));
            HPDF_Page_Stroke(page);
        }
        // Text starts at the top of the cell, and is aligned within the width less the padding on
        // both sides: 40 mm with 2 mm padding leaves 36. lines[p] holds the lines of
        // cell.paragraphs[p], so the two lists must keep the same order.
        double lineTop = cellTop + t.VerticalPadding();
        double inner = width - 2 * t.padding;
        for (size_t p = 0; p < lines.size(); ++p)
            for (const Line& line : lines[p])
            {
                DrawLine(line, x + t.padding, lineTop, inner, cell.paragraphs[p].align);
                lineTop += line.height;
            }
        // Set here as well, since a cell without text draws no line but still takes up its place
        // on the page.
        pageHasContent = true;
    }

    // ---- markup -------------------------------------------------------------

    // Character styles start upright and regular: bold and italic come from the markup.
    Style BaseStyle() const
    {
        Style base = docStyle;
        base.bold = false;
        base.italic = false;
        return base;
    }

    // The markup as a fragment; when it is not well formed, logged and false.
    static bool Parse(const wxString& markup, pugi::xml_document& fragment, const char* function)
    {
        // "&nbsp;" is the one HTML entity the reports use; XML does not know it.
        wxString text = markup;
        // Both spellings have six characters, so the swap does not shift the offset given in the
        // message, which counts UTF-8 bytes.
        text.Replace("&nbsp;", "&#160;");
        wxScopedCharBuffer utf8 = text.utf8_str();
        // parse_fragment accepts several top-level elements and loose text; parse_ws_pcdata keeps
        // text that is only blanks, without which a bold word and an italic word after it would
        // run together.
        pugi::xml_parse_result parsed = fragment.load_buffer(
            utf8.data(), utf8.length(),
            pugi::parse_default | pugi::parse_fragment | pugi::parse_ws_pcdata,
            pugi::encoding_utf8);
        if (!parsed)
            PZ_LOG_ERROR("Common/PdfLayout", function)
        (_("Report markup is not well formed (%s at char #%i); written as plain text."),
         parsed.description(), static_cast<int>(parsed.offset));
        return static_cast<bool>(parsed);
    }

    Paragraph PlainText(const wxString& markup) const
    {
        // Nothing is parsed here, so the tags show up in the text.
        Paragraph p;
        AddText(p, markup, BaseStyle());
        return p;
    }

    void ReadRows(const pugi::xml_node& parent)
    {
        // Each row goes to the flow as soon as it is read. The reader stays in the OpenTable
        // because row numbers and row spans carry on into the next piece.
        OpenTable& t = *open;
        t.reader.Read(parent, [&](std::vector<Cell>& cells) { t.flow.AddRow(cells, Breaker()); });
    }

    void EndTable()
    {
        if (!open)
            return;
        // Taken out of open first, so the table counts as ended while it is laid out and a second
        // call finds nothing to do.
        std::unique_ptr<OpenTable> t = std::move(open);
        FlowTable(t->flow, t->reader.Frame(), t->reader.Columns());
        for (const Paragraph& p : t->after)
            FlowParagraph(p);
    }

    // ---- the blocks on pages ------------------------------------------------

    void Flow(const std::vector<Block>& blocks)
    {
        for (const Block& block : blocks)
            switch (block.kind)
            {
            case Block::ParagraphBlock:
                FlowParagraph(block.paragraph);
                break;
            case Block::TableBlock:
                FlowTable(block.table);
                break;
            case Block::BreakBlock:
                FlowBreak(block.style);
                break;
            }
    }
};

PdfLayout::PdfLayout() : m(new Impl)
{
    // The library keeps the raw Impl pointer for its error handler; the Impl lives on the heap and
    // is never replaced, so the pointer holds as long as the document. Without a document the
    // methods that write return early.
    m->doc = HPDF_New(&Impl::OnError, m.get());
    m->fonts.doc = m->doc;
    if (!m->doc)
    {
        PZ_LOG_ERROR("Common/PdfLayout", "PdfLayout::PdfLayout")
        (_("Cannot create a PDF document."));
        return;
    }
    HPDF_SetCompressionMode(m->doc, HPDF_COMP_ALL);
}

PdfLayout::~PdfLayout()
{
    // Freed while m still exists, because the error handler uses the Impl. A table that is still
    // open is dropped without being laid out.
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
    // A tm counts years from 1900 and months from 0, and allows second 60 for a leap second, which
    // is cut to 59. 'Z' marks the time as UTC, in line with gmtime_r.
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
    // Remembered for NewPage, so the call works before or after the first page exists.
    m->fitOnOpen = true;
    if (m->doc)
        m->ApplyDisplayMode();
}

void PdfLayout::SetFont(const wxString& family, const wxString& style, double sizePoints)
{
    // Begins with a fresh Style, so a size outside 1 to 200 gives the default size and not the one
    // set before. Bold and italic are kept in docStyle only; BaseStyle drops them for markup.
    m->docStyle = Style();
    m->docStyle.face = FaceOf(family);
    const wxString letters = AsciiCase::Uppered(style);
    m->docStyle.bold = letters.Contains("B");
    m->docStyle.italic = letters.Contains("I");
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
    // Negated as a whole so that NaN is refused too; a refusal keeps all the old margins. More
    // than 10 mm must remain for content: left 100 and right 100 leave exactly 10 and are refused.
    if (!(left >= 0 && right >= 0 && left + right < PageWidthMm - 10 && top >= 0 &&
          top < PageHeightMm - BottomMarginMm - 10))
        return;
    // On a page with content y stays where it is, so nothing already drawn is written over; the
    // new top then applies from the next page on.
    bool fresh = !m->page || !m->pageHasContent;
    m->left = left;
    m->top = top;
    m->right = right;
    if (fresh)
        m->y = top;
}

void PdfLayout::AddPage()
{
    // Without a page none is made here: the first content or SaveAsFile does that.
    if (m->page && m->pageHasContent)
        m->NewPage();
}

void PdfLayout::WriteXml(const wxString& markup)
{
    if (!m->doc || markup.empty())
        return;
    m->EndTable();
    pugi::xml_document fragment;
    if (!Impl::Parse(markup, fragment, "PdfLayout::WriteXml"))
    {
        m->FlowParagraph(m->PlainText(markup));
        return;
    }
    m->Flow(ReadBlocks(fragment, m->BaseStyle()));
}

void PdfLayout::StartTableXml(const wxString& table)
{
    if (!m->doc)
        return;
    m->EndTable();
    pugi::xml_document fragment;
    const bool parsed = Impl::Parse(table, fragment, "PdfLayout::StartTableXml");
    if (!parsed)
        m->FlowParagraph(m->PlainText(table));
    // Markup that does not parse or has no table element still opens a table. The null node gives
    // the reader its defaults, and rows that follow are collected as usual.
    const pugi::xml_node element = parsed ? fragment.child("table") : pugi::xml_node();
    TableReader reader(element, m->BaseStyle());
    // Read before the reader is moved into the OpenTable; afterwards its frame can no longer be
    // relied on.
    const double padding = reader.Frame().padding;
    m->open.reset(new Impl::OpenTable{std::move(reader), TableFlow(padding), {}});
    m->ReadRows(element);
}

void PdfLayout::WriteTableRowsXml(const wxString& rows)
{
    if (!m->doc || rows.empty())
        return;
    if (!m->open)
    {
        WriteXml(rows);
        return;
    }
    pugi::xml_document fragment;
    // The fragment itself is the parent, so rows at its top level are found.
    if (Impl::Parse(rows, fragment, "PdfLayout::WriteTableRowsXml"))
        m->ReadRows(fragment);
    else
        m->open->after.push_back(m->PlainText(rows));
}

void PdfLayout::EndTableXml()
{
    m->EndTable();
}

bool PdfLayout::SaveAsFile(const wxString& path)
{
    if (!m->doc)
        return false;
    // Both steps come before saving is set, so their errors are still logged; a failed write shows
    // only in the return value.
    m->EndTable();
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
    // While a table is open, this is the position before it, as its rows take no room until the
    // end.
    return m->y;
}
