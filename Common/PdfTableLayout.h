// The geometry of a PdfLayout table before it goes on pages: column widths
// (given, or from the text between its widest word and its unwrapped
// width), every cell's lines, row heights with room for row spans, and the
// groups of rows a row span joins. Lengths in mm. Used by PdfLayout alone.
#pragma once

#include "Common/PdfLineBreak.h"

#include <vector>

namespace PdfFlow
{

struct TableLayout
{
    std::vector<double> colX;                          // column edges, from `left`
    std::vector<std::vector<std::vector<Line>>> lines; // per cell, per paragraph
    std::vector<double> rowHeight;
    std::vector<int> groupEnd; // per row: the last row its group reaches
};

// The table laid out between left and left + width; t has rows and columns.
TableLayout LayOutTable(const Table& t, const LineBreaker& breaker, double left, double width);

} // namespace PdfFlow
