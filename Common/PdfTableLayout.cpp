/*
 * Collects the width needs of a table's cells while its rows arrive, then sets column widths and
 * lays the rows out group by group. AddRow must have seen every row before LayOut runs, because a
 * late row can still widen a column. LayOut fixes the column edges first, since line breaks depend
 * on them and row heights depend on the line breaks. It then reads the stored rows back in order
 * and passes each finished group to the caller.
 */
#include "Common/PdfTableLayout.h"

#include <algorithm>

namespace PdfFlow
{

void TableFlow::AddRow(const std::vector<Cell>& cells, const LineBreaker& breaker)
{
    for (const Cell& cell : cells)
    {
        double wide = 0, word = 0;
        for (const Paragraph& p : cell.paragraphs)
            breaker.NaturalWidths(p, wide, word);
        wide += 2 * m_padding;
        word += 2 * m_padding;
        // Only one-column cells set a column's needs directly. Wider cells are kept for
        // ColumnWidths, which can tell what they lack only once the one-column needs of all rows
        // are known.
        if (cell.colSpan == 1)
        {
            if (static_cast<int>(m_natural.size()) <= cell.col)
            {
                m_natural.resize(cell.col + 1, 0.0);
                m_least.resize(cell.col + 1, 0.0);
            }
            m_natural[cell.col] = std::max(m_natural[cell.col], wide);
            m_least[cell.col] = std::max(m_least[cell.col], word);
        }
        else
            m_spans.push_back({cell.col, cell.colSpan, wide, word});
    }
    m_rows.Append(cells);
}

std::vector<double> TableFlow::ColumnWidths(const TableFrame& frame, int cols, double avail) const
{
    std::vector<double> widths(cols, 0.0);
    if (cols == 0)
        return widths;
    if (!frame.givenWidths.empty())
    {
        double used = 0;
        int missing = 0;
        for (int c = 0; c < cols; ++c)
        {
            // A zero, negative or absent width counts as missing and shares what is left. With 170
            // mm available and 50, 0 and 60 given for four columns, two are missing and get (170 -
            // 110) / 2 = 30 each. The 5 mm floor can make the table wider than avail.
            if (c < static_cast<int>(frame.givenWidths.size()) && frame.givenWidths[c] > 0)
                used += widths[c] = frame.givenWidths[c];
            else
                ++missing;
        }
        double share = missing ? std::max(5.0, (avail - used) / missing) : 0;
        for (int c = 0; c < cols; ++c)
            if (widths[c] <= 0)
                widths[c] = share;
        return widths;
    }
    // Natural widths from the text, the least from the longest word; a cell
    // over several columns widens them evenly by what it lacks.
    std::vector<double> natural(m_natural), least(m_least);
    natural.resize(cols, 0.0);
    least.resize(cols, 0.0);
    for (const SpanNeed& span : m_spans)
    {
        // Both sums are taken before any column is widened, so each column gets the same share. A
        // cell needing 50 over columns of 10 and 20 lacks 20 and makes them 20 and 30. Later spans
        // see the widened columns. The column count must reach past each span's last column.
        double have = 0, haveLeast = 0;
        for (int c = span.col; c < span.col + span.colSpan; ++c)
        {
            have += natural[c];
            haveLeast += least[c];
        }
        for (int c = span.col; c < span.col + span.colSpan; ++c)
        {
            if (span.wide > have)
                natural[c] += (span.wide - have) / span.colSpan;
            if (span.word > haveLeast)
                least[c] += (span.word - haveLeast) / span.colSpan;
        }
    }
    double sumNatural = 0, sumLeast = 0;
    for (int c = 0; c < cols; ++c)
    {
        // Widening can lift a least width above the natural one; keeping natural at or above least
        // means the blend below never goes under the longest word.
        natural[c] = std::max(natural[c], least[c]);
        sumNatural += natural[c];
        sumLeast += least[c];
    }
    if (sumNatural <= avail)
    {
        // The table takes the width between the margins.
        double extra = (avail - sumNatural) / cols;
        for (int c = 0; c < cols; ++c)
            widths[c] = natural[c] + extra;
    }
    else if (sumLeast <= avail && sumNatural > sumLeast)
    {
        // Each column gets the same fraction of its way from least to natural. With avail 170,
        // least sum 100 and natural sum 240, f is 70 / 140 = 0.5, so a column between 20 and 80
        // becomes 50.
        double f = (avail - sumLeast) / (sumNatural - sumLeast);
        for (int c = 0; c < cols; ++c)
            widths[c] = least[c] + (natural[c] - least[c]) * f;
    }
    else
    {
        // Even the longest words do not fit, so the least widths shrink in proportion: with a sum
        // of 200 and avail 170, a column of 100 becomes 85.
        for (int c = 0; c < cols; ++c)
            widths[c] = sumLeast > 0 ? least[c] * avail / sumLeast : avail / cols;
    }
    return widths;
}

void TableFlow::LayOut(
    const TableFrame& frame, int cols, const LineBreaker& breaker, double left, double width,
    const std::function<void(const std::vector<double>& colX, const RowGroup&)>& place)
{
    const std::vector<double> widths = ColumnWidths(frame, cols, width);
    std::vector<double> colX(cols + 1, left);
    for (int c = 0; c < cols; ++c)
        colX[c + 1] = colX[c] + widths[c];

    const int rows = m_rows.Count();
    const double vertical = 2 * frame.VerticalPadding();
    RowGroup group;
    std::vector<Cell> rowCells;
    std::vector<double> cellHeight;
    for (int r = 0; r < rows;)
    {
        // The rows that row spans join to row r; a span ends at the last row.
        group.firstRow = r;
        group.cells.clear();
        int end = r;
        // The test of q comes before Next, so the first row of the following group is not consumed
        // here. The end can move while rows are read: if row 0 spans two rows and a cell in row 1
        // spans three, the group grows to rows 0 to 3.
        for (int q = r; q <= end && m_rows.Next(rowCells); ++q)
            for (Cell& cell : rowCells)
            {
                cell.rowSpan = std::min(cell.rowSpan, rows - q);
                end = std::max(end, q + cell.rowSpan - 1);
                group.cells.push_back(std::move(cell));
            }
        const int count = end - r + 1;

        // Every cell's lines, then the row heights.
        group.lines.assign(group.cells.size(), {});
        group.rowHeight.assign(count, 0.0);
        cellHeight.assign(group.cells.size(), 0.0);
        for (size_t k = 0; k < group.cells.size(); ++k)
        {
            const Cell& cell = group.cells[k];
            double inner = colX[cell.col + cell.colSpan] - colX[cell.col] - 2 * frame.padding;
            double h = 0;
            for (const Paragraph& p : cell.paragraphs)
            {
                group.lines[k].push_back(breaker.BreakLines(p, std::max(inner, 1.0)));
                h += LinesHeight(group.lines[k].back());
            }
            cellHeight[k] = h + vertical;
            // Cells over several rows wait until the heights of their rows are known from the
            // one-row cells.
            if (cell.rowSpan == 1)
            {
                double& height = group.rowHeight[cell.row - r];
                height = std::max(height, cellHeight[k]);
            }
        }
        // A row without one-row cells has no height yet; it gets one empty line before the spans
        // are measured against it.
        for (double& height : group.rowHeight)
            if (height <= 0)
                height = breaker.EmptyLineHeight() + vertical;
        for (size_t k = 0; k < group.cells.size(); ++k)
        {
            const Cell& cell = group.cells[k];
            if (cell.rowSpan <= 1)
                continue;
            double have = 0;
            for (int q = cell.row; q < cell.row + cell.rowSpan; ++q)
                have += group.rowHeight[q - r];
            // The last spanned row takes the whole shortfall: a cell of 26 over rows of 10 and 10
            // makes the second 16.
            if (cellHeight[k] > have)
                group.rowHeight[cell.row + cell.rowSpan - 1 - r] += cellHeight[k] - have;
        }
        // The group is reused for the next round, so place must copy anything it wants to keep.
        // Cell rows count from the table's start, rowHeight from firstRow.
        place(colX, group);
        r = end + 1;
    }
}

} // namespace PdfFlow
