// The geometry of a PdfLayout table: column widths (given, or from the text
// between its widest word and its unwrapped width), then, a group of rows at
// a time, every cell's lines and the row heights with room for row spans. A
// group is a row and the rows that row spans join to it. The rows are held
// compactly until the table ends, and only one group's lines at a time, so
// a long table costs little more than its text. Lengths in mm. Used by
// PdfLayout alone.
#pragma once

#include "Common/PdfLineBreak.h"
#include "Common/PdfTableRows.h"

#include <functional>
#include <vector>

namespace PdfFlow
{

// A group of rows laid out.
struct RowGroup
{
    int firstRow = 0;
    std::vector<Cell> cells;                           // row after row
    std::vector<std::vector<std::vector<Line>>> lines; // per cell, per paragraph
    std::vector<double> rowHeight;                     // per row of the group
};

class TableFlow
{
public:
    // padding: the frame's, in mm.
    explicit TableFlow(double padding) : m_padding(padding) {}

    // A row as it is read, its cells left to right; what the column widths
    // need of it is taken now.
    void AddRow(const std::vector<Cell>& cells, const LineBreaker& breaker);
    int Rows() const { return m_rows.Count(); }

    // Lays the rows out between left and left + width in columns of the
    // frame (cols of them), handing each group in turn to place with the
    // column edges (from left). Once only: the rows are read as it goes.
    void LayOut(const TableFrame& frame, int cols, const LineBreaker& breaker, double left,
                double width,
                const std::function<void(const std::vector<double>& colX, const RowGroup&)>& place);

private:
    // What a cell over several columns needs, in the order of the cells.
    struct SpanNeed
    {
        int col, colSpan;
        double wide, word;
    };

    std::vector<double> ColumnWidths(const TableFrame& frame, int cols, double avail) const;

    double m_padding;
    TableRows m_rows;
    // Cells of one column: the widest unwrapped text and the longest word, padding included.
    std::vector<double> m_natural, m_least;
    std::vector<SpanNeed> m_spans;
};

} // namespace PdfFlow
