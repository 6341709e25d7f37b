// The markup of PdfLayout read into blocks: paragraphs of styled words,
// spaces and line breaks, tables of cells, and breaks between blocks. Only
// reading: nothing here measures or draws. Font sizes are points, lengths
// millimetres. Used by PdfLayout alone.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace PdfFlow
{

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

struct Cell
{
    int row = 0, col = 0, colSpan = 1, rowSpan = 1;
    std::vector<Paragraph> paragraphs;
};

// What a table's rows are set in.
struct TableFrame
{
    bool border = true;
    double padding = 2.0; // mm, left and right
    // Above and below the text half as much, so a page holds more rows.
    double VerticalPadding() const { return padding / 2; }
    std::vector<double> givenWidths;
};

struct Table : TableFrame
{
    std::vector<Cell> cells; // row after row
    int rows = 0;
    int cols = 0;
};

// Reads a table's markup a row at a time, so that a long table may come in
// pieces: each row's cells go to the caller as soon as the row is read. A
// cell takes the first column that no cell of its row or a row span from
// above holds.
class TableReader
{
public:
    // The frame from the attributes of a <table> element (or of none: a
    // bordered table); text starts in style s.
    TableReader(const pugi::xml_node& table, const Style& s);

    // Children of a <table> element, or a piece of them: the widths of
    // <colgroup> and <col>, and rows from <tr> and from the <tr> of <tbody>,
    // <thead> and <tfoot>; anything else is left out.
    void Read(const pugi::xml_node& parent, const std::function<void(std::vector<Cell>&)>& row);

    const TableFrame& Frame() const { return m_frame; }
    int Rows() const { return m_rows; }
    int Columns() const;

private:
    void ReadRow(const pugi::xml_node& tr, std::vector<Cell>& cells);

    TableFrame m_frame;
    Style m_style;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<int> m_freeFrom; // per column: the first row that no row span above holds
};

// One piece of the page flow, in the order of the markup.
struct Block
{
    enum Kind
    {
        ParagraphBlock,
        TableBlock,
        BreakBlock // an empty line of the style's height
    } kind;
    Paragraph paragraph; // ParagraphBlock
    Table table;         // TableBlock
    Style style;         // BreakBlock
};

// "Times...", "Courier..." (any case of their ASCII letters); anything else
// is Helvetica.
Face FaceOf(const wxString& family);

// Appends the text as words and single spaces: runs of blanks count once,
// none at the start of the paragraph or after a break.
void AddText(Paragraph& p, const wxString& text, const Style& s);

// The blocks of the children of a parsed fragment, starting in style s.
std::vector<Block> ReadBlocks(const pugi::xml_node& node, const Style& s);

} // namespace PdfFlow
