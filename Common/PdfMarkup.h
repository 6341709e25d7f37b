// The markup of PdfLayout read into blocks: paragraphs of styled words,
// spaces and line breaks, tables of cells, and breaks between blocks. Only
// reading: nothing here measures or draws. Font sizes are points, lengths
// millimetres. Used by PdfLayout alone.
#pragma once

#include <wx/string.h>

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

// "Times...", "Courier..." (any case); anything else is Helvetica.
Face FaceOf(wxString family);

// Appends the text as words and single spaces: runs of blanks count once,
// none at the start of the paragraph or after a break.
void AddText(Paragraph& p, const wxString& text, const Style& s);

// The blocks of the children of a parsed fragment, starting in style s.
std::vector<Block> ReadBlocks(const pugi::xml_node& node, const Style& s);

} // namespace PdfFlow
