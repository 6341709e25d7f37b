/*
 * Reads a parsed markup tree into paragraphs, breaks and tables, without measuring or placing
 * anything. Walk handles the block level and hands inline content to InlineNode, while table cells
 * go through TableReader and CellBlocks. The style is copied on the way down the tree, so a change
 * ends with its element. Text ends up in AddText, which splits it into words and joins runs of
 * blanks. TableReader keeps its row count and row spans between calls to Read, so the rows of one
 * table can arrive in several pieces, in order.
 */
#include "Common/PdfMarkup.h"

#include "Common/AsciiCase.h"
#include "Common/Platform.h"

#include <pugixml.hpp>

#include <algorithm>
#include <utility>

namespace PdfFlow
{

namespace
{

bool ParseColour(const wxString& colour, Style& style)
{
    const wxString text = AsciiCase::Lowered(colour);
    struct Named
    {
        const char* name;
        unsigned rgb;
    } names[] = {{"black", 0x000000}, {"red", 0xFF0000},   {"green", 0x008000},
                 {"blue", 0x0000FF},  {"white", 0xFFFFFF}, {"gray", 0x808080},
                 {"grey", 0x808080},  {"navy", 0x000080},  {"maroon", 0x800000}};
    // The style changes only when the colour is understood, so an unknown name keeps the inherited
    // one. "#FF8000" gives red 1, green 128 / 255 or about 0.5, and blue 0.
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
    // A non-breaking space is not in the list: it stays inside its word, which keeps both sides on
    // one line, and turns into a plain space only in WinAnsi.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

Align AlignOf(const pugi::xml_node& node)
{
    // A missing attribute reads as empty text and so means left.
    const wxString align = AsciiCase::Lowered(wxString::FromUTF8(node.attribute("align").value()));
    if (align == "center")
        return AlignCenter;
    if (align == "right")
        return AlignRight;
    if (align == "justify")
        return AlignJustify;
    return AlignLeft;
}

void InlineNode(const pugi::xml_node& node, Paragraph& p, const Style& s);
void ApplyFontAttributes(const pugi::xml_node& node, Style& s);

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
    // Comments and other nodes that are neither text nor elements add nothing.
    if (node.type() != pugi::node_element)
        return;
    const wxString name = AsciiCase::Lowered(wxString::FromUTF8(node.name()));
    if (name == "br")
    {
        // The break carries the style around it, which sets the height of an empty line.
        p.items.push_back({Item::Break, wxString(), s});
        return;
    }
    // Elements with other names keep their content in the surrounding style; only the tag has no
    // effect.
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
        // The size is in points. Outside 1 to 200 the inherited size stays, which also covers text
        // that reads as 0.
        double points = Platform::StrToDoubleC(size.value());
        if (points >= 1 && points <= 200)
            s.size = points;
    }
    if (pugi::xml_attribute colour = node.attribute("color"))
        ParseColour(wxString::FromUTF8(colour.value()), s);
    if (pugi::xml_attribute face = node.attribute("face"))
        s.face = FaceOf(wxString::FromUTF8(face.value()));
}

// Block content of a cell: paragraphs; a table inside a cell is
// flattened into the paragraphs of its cells.
void CellBlocks(const pugi::xml_node& node, std::vector<Paragraph>& out, Style s)
{
    // Collects inline content that stands outside a paragraph. It is flushed before each paragraph
    // or nested table, so the order of the markup is kept. Line ends between elements add no items
    // to an empty paragraph, so indented markup makes no empty ones.
    Paragraph loose;
    auto flushLoose = [&]()
    {
        if (!loose.items.empty())
            out.push_back(loose);
        loose = Paragraph();
    };
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        // Text nodes have an empty name and so end up in InlineNode below.
        const wxString name = AsciiCase::Lowered(wxString::FromUTF8(child.name()));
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
    TableReader reader(node, s);
    Table t;
    reader.Read(node,
                [&t](std::vector<Cell>& cells)
                { t.cells.insert(t.cells.end(), cells.begin(), cells.end()); });
    static_cast<TableFrame&>(t) = reader.Frame();
    t.rows = reader.Rows();
    t.cols = reader.Columns();
    // A span may ask for more rows than the table has: in 3 rows, a cell in row 1 with a span of 5
    // is cut to 2. Layout adds up the height of each spanned row and needs them to exist.
    for (Cell& cell : t.cells)
        cell.rowSpan = std::min(cell.rowSpan, t.rows - cell.row);
    return t;
}

// The markup walk: paragraphs, tables and breaks at the top level; inline
// markup between them gathers into loose paragraphs.
void Walk(const pugi::xml_node& node, const Style& s, std::vector<Block>& out)
{
    Paragraph loose;
    auto flushLoose = [&]()
    {
        if (!loose.items.empty())
            out.push_back({Block::ParagraphBlock, loose, Table(), Style()});
        loose = Paragraph();
    };
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        const wxString name = AsciiCase::Lowered(wxString::FromUTF8(child.name()));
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
            out.push_back({Block::ParagraphBlock, p, Table(), Style()});
        }
        else if (name == "table")
        {
            flushLoose();
            out.push_back({Block::TableBlock, Paragraph(), ParseTable(child, s), Style()});
        }
        else if (name == "br")
        {
            // After text, the break closes the paragraph and goes into it; with nothing gathered
            // it is a block of its own. Text, two breaks and more text thus give a paragraph, a
            // break block and a second paragraph.
            if (!loose.items.empty())
            {
                loose.items.push_back({Item::Break, wxString(), s});
                flushLoose();
            }
            else
                out.push_back({Block::BreakBlock, Paragraph(), Table(), s});
        }
        else if (name == "b" || name == "strong" || name == "i" || name == "em" || name == "font")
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
                Walk(child, inner, out);
            }
            else
                Inline(child, loose, inner);
        }
        else
        {
            // Other elements only group: their children are read as blocks of this level.
            flushLoose();
            Walk(child, s, out);
        }
    }
    flushLoose();
}

} // namespace

Face FaceOf(const wxString& family)
{
    // Only the start of the name counts, so "Times New Roman" and "Courier New" match. Arial, an
    // empty name and unknown families give Helvetica.
    const wxString name = AsciiCase::Lowered(family);
    if (name.StartsWith("times"))
        return FaceTimes;
    if (name.StartsWith("courier"))
        return FaceCourier;
    return FaceHelvetica;
}

void AddText(Paragraph& p, const wxString& text, const Style& s)
{
    // Whether a blank counts depends on the last item of p and not on this call alone, so blanks
    // also join across tags: "a " followed by " b" from the next element gives a word, one space
    // and a word. Without a blank between two calls, the text items touch and BreakLines treats
    // them as one word.
    wxString word;
    auto flush = [&]()
    {
        if (!word.empty())
            p.items.push_back({Item::Text, word, s});
        word.clear();
    };
    for (wxUniChar c : text)
    {
        if (IsBlank(c))
        {
            // The word has to be stored first, since the check below looks for it as the last
            // item.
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

TableReader::TableReader(const pugi::xml_node& table, const Style& s) : m_style(s)
{
    // Without the attribute a border is drawn; "0" turns it off. A null node is allowed and gives
    // the same defaults.
    m_frame.border = Platform::StrToDoubleC(table.attribute("border").as_string("1")) > 0;
    if (pugi::xml_attribute pad = table.attribute("cellpadding"))
        m_frame.padding = std::max(0.0, Platform::StrToDoubleC(pad.value()));
}

int TableReader::Columns() const
{
    // Given widths may name more columns than the rows fill; the table then keeps the empty ones.
    return std::max(m_cols, static_cast<int>(m_frame.givenWidths.size()));
}

void TableReader::Read(const pugi::xml_node& parent,
                       const std::function<void(std::vector<Cell>&)>& row)
{
    // One vector serves all rows and is cleared for the next, so the callback has to copy or move
    // what it wants to keep.
    std::vector<Cell> cells;
    auto readRow = [&](const pugi::xml_node& tr)
    {
        ReadRow(tr, cells);
        row(cells);
    };
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    {
        const wxString name = AsciiCase::Lowered(wxString::FromUTF8(child.name()));
        if (name == "colgroup")
        {
            // Widths add up in the order they are read, one for each column from the left;
            // negative ones become 0.
            for (pugi::xml_node col = child.child("col"); col; col = col.next_sibling("col"))
                m_frame.givenWidths.push_back(
                    std::max(0.0, Platform::StrToDoubleC(col.attribute("width").value())));
        }
        else if (name == "col")
            m_frame.givenWidths.push_back(
                std::max(0.0, Platform::StrToDoubleC(child.attribute("width").value())));
        else if (name == "tbody" || name == "thead" || name == "tfoot")
        {
            for (pugi::xml_node tr = child.child("tr"); tr; tr = tr.next_sibling("tr"))
                readRow(tr);
        }
        else if (name == "tr")
            readRow(child);
    }
}

void TableReader::ReadRow(const pugi::xml_node& tr, std::vector<Cell>& cells)
{
    // Counted even when the row turns out to have no cells, so later rows keep their numbers.
    const int r = m_rows++;
    cells.clear();
    // m_freeFrom[c] is the first row in which column c is free again. If row 0 holds a cell
    // spanning two rows and then a plain one, it becomes 2, 1; in row 1 column 0 is still taken (2
    // > 1) and the first cell goes to column 1.
    auto taken = [&](int c)
    { return c < static_cast<int>(m_freeFrom.size()) && m_freeFrom[c] > r; };
    int c = 0;
    for (pugi::xml_node td = tr.first_child(); td; td = td.next_sibling())
    {
        const wxString name = AsciiCase::Lowered(wxString::FromUTF8(td.name()));
        if (name != "td" && name != "th")
            continue;
        while (taken(c))
            ++c;
        Cell cell;
        cell.row = r;
        cell.col = c;
        // A missing span means 1, and 0 or less becomes 1. The upper limits keep a huge number
        // from blowing up the grid.
        cell.colSpan = std::clamp(td.attribute("colspan").as_int(1), 1, 100);
        cell.rowSpan = std::clamp(td.attribute("rowspan").as_int(1), 1, 1000);
        Style inner = m_style;
        if (name == "th")
            inner.bold = true;
        CellBlocks(td, cell.paragraphs, inner);
        // Columns seen for the first time start at 0, free from the first row on.
        if (static_cast<int>(m_freeFrom.size()) < c + cell.colSpan)
            m_freeFrom.resize(c + cell.colSpan, 0);
        for (int dc = 0; dc < cell.colSpan; ++dc)
            m_freeFrom[c + dc] = std::max(m_freeFrom[c + dc], r + cell.rowSpan);
        m_cols = std::max(m_cols, c + cell.colSpan);
        // Moves past the columns just filled: a cell at column 1 spanning 2 puts the next one at
        // column 3 or later.
        c += cell.colSpan;
        cells.push_back(std::move(cell));
    }
}

std::vector<Block> ReadBlocks(const pugi::xml_node& node, const Style& s)
{
    std::vector<Block> blocks;
    // Only the children of the node are read, not the node itself, so callers pass the document or
    // a parent element.
    Walk(node, s, blocks);
    return blocks;
}

} // namespace PdfFlow
