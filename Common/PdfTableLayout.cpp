#include "Common/PdfTableLayout.h"

#include <algorithm>

namespace PdfFlow
{

namespace
{

std::vector<double> ColumnWidths(const Table& t, const LineBreaker& breaker, double avail)
{
    std::vector<double> widths(t.cols, 0.0);
    if (t.cols == 0)
        return widths;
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
    auto cellNeeds = [&](const Cell& cell, double& wide, double& word)
    {
        wide = 0;
        word = 0;
        for (const Paragraph& p : cell.paragraphs)
            breaker.NaturalWidths(p, wide, word);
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

} // namespace

TableLayout LayOutTable(const Table& t, const LineBreaker& breaker, double left, double width)
{
    TableLayout laid;
    std::vector<double> widths = ColumnWidths(t, breaker, width);
    laid.colX.assign(t.cols + 1, left);
    for (int c = 0; c < t.cols; ++c)
        laid.colX[c + 1] = laid.colX[c] + widths[c];

    // Every cell's lines, then the row heights.
    std::vector<double> cellHeight(t.cells.size(), 0.0);
    laid.lines.resize(t.cells.size());
    laid.rowHeight.assign(t.rows, 0.0);
    for (size_t k = 0; k < t.cells.size(); ++k)
    {
        const Cell& cell = t.cells[k];
        double inner = laid.colX[cell.col + cell.colSpan] - laid.colX[cell.col] - 2 * t.padding;
        double h = 0;
        for (const Paragraph& p : cell.paragraphs)
        {
            laid.lines[k].push_back(breaker.BreakLines(p, std::max(inner, 1.0)));
            h += LinesHeight(laid.lines[k].back());
        }
        cellHeight[k] = h + 2 * t.VerticalPadding();
        if (cell.rowSpan == 1)
            laid.rowHeight[cell.row] = std::max(laid.rowHeight[cell.row], cellHeight[k]);
    }
    for (int r = 0; r < t.rows; ++r)
        if (laid.rowHeight[r] <= 0)
            laid.rowHeight[r] = breaker.EmptyLineHeight() + 2 * t.VerticalPadding();
    for (size_t k = 0; k < t.cells.size(); ++k)
    {
        const Cell& cell = t.cells[k];
        if (cell.rowSpan <= 1)
            continue;
        double have = 0;
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r)
            have += laid.rowHeight[r];
        if (cellHeight[k] > have)
            laid.rowHeight[cell.row + cell.rowSpan - 1] += cellHeight[k] - have;
    }
    // Rows joined by a row span stay on one page (unless they fill more than a page).
    laid.groupEnd.assign(t.rows, 0);
    for (int r = 0; r < t.rows;)
    {
        int end = r;
        for (int q = r; q <= end; ++q)
            for (const Cell& cell : t.cells)
                if (cell.row == q)
                    end = std::max(end, cell.row + cell.rowSpan - 1);
        for (int q = r; q <= end; ++q)
            laid.groupEnd[q] = end;
        r = end + 1;
    }
    return laid;
}

} // namespace PdfFlow
