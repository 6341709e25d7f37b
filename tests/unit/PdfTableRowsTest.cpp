// The rows of a PDF table as the row store keeps them until the table is
// laid out: every number of a row (cell counts, columns, spans, paragraph and
// item counts, style numbers, text lengths in bytes) is stored in one, two or
// three bytes by its size, and each comes back as it went in.
#include "Common/PdfTableRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PdfFlow;

namespace
{

// A text of exactly `bytes` bytes of UTF-8 whose characters change along it:
// a piece lost, doubled or moved shows. With `wide`, two-byte characters
// (and one ASCII letter when `bytes` is odd).
wxString TextOfBytes(std::size_t bytes, bool wide = false)
{
    const char* const narrow = "0123456789abcdefghijklmnopqrstuvwxyz";
    const char* const twoByte[] = {"\xC3\xA9", "\xC3\xA0", "\xC3\xBC", "\xC3\xB6", "\xC3\xA7",
                                   "\xC3\xB1", "\xC3\xA5", "\xC3\x9F"};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i)
    {
        if (wide && bytes - text.size() >= 2)
            text += twoByte[i % 8];
        else
            text += narrow[i % 36];
    }
    return wxString::FromUTF8(text.data(), text.size());
}

Style StyleNumber(int n)
{
    Style s;
    s.face = static_cast<Face>(n % 3);
    s.bold = n % 2 == 0;
    s.italic = n % 5 == 0;
    s.size = 6.0 + n * 0.25;
    s.red = (n % 7) / 7.0;
    s.green = (n % 11) / 11.0;
    s.blue = (n % 13) / 13.0;
    return s;
}

Item TextItem(const wxString& text, const Style& s = Style())
{
    Item item{Item::Text, text, s};
    return item;
}

Cell CellOf(int col, std::vector<Paragraph> paragraphs, int colSpan = 1, int rowSpan = 1)
{
    Cell cell;
    cell.col = col;
    cell.colSpan = colSpan;
    cell.rowSpan = rowSpan;
    cell.paragraphs = std::move(paragraphs);
    return cell;
}

Paragraph ParagraphOf(std::vector<Item> items, Align align = AlignLeft)
{
    Paragraph p;
    p.items = std::move(items);
    p.align = align;
    return p;
}

// Where two rows differ, in words; empty when they agree.
std::string Difference(const std::vector<Cell>& a, const std::vector<Cell>& b, int row)
{
    if (a.size() != b.size())
        return "cells " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
    for (std::size_t c = 0; c < a.size(); ++c)
    {
        const std::string at = "cell " + std::to_string(c) + ": ";
        const Cell& x = a[c];
        const Cell& y = b[c];
        if (y.row != row)
            return at + "row " + std::to_string(y.row);
        if (x.col != y.col || x.colSpan != y.colSpan || x.rowSpan != y.rowSpan)
            return at + "place " + std::to_string(y.col) + "/" + std::to_string(y.colSpan) + "/" +
                   std::to_string(y.rowSpan);
        if (x.paragraphs.size() != y.paragraphs.size())
            return at + "paragraphs " + std::to_string(y.paragraphs.size());
        for (std::size_t p = 0; p < x.paragraphs.size(); ++p)
        {
            const Paragraph& px = x.paragraphs[p];
            const Paragraph& py = y.paragraphs[p];
            if (px.align != py.align || px.items.size() != py.items.size())
                return at + "paragraph " + std::to_string(p);
            for (std::size_t i = 0; i < px.items.size(); ++i)
            {
                const Item& ix = px.items[i];
                const Item& iy = py.items[i];
                const Style& sx = ix.style;
                const Style& sy = iy.style;
                if (ix.kind != iy.kind || ix.text != iy.text)
                    return at + "item " + std::to_string(i) + " text of " +
                           std::to_string(iy.text.length()) + " characters";
                if (sx.face != sy.face || sx.bold != sy.bold || sx.italic != sy.italic ||
                    sx.size != sy.size || sx.red != sy.red || sx.green != sy.green ||
                    sx.blue != sy.blue)
                    return at + "item " + std::to_string(i) + " style";
            }
        }
    }
    return std::string();
}

} // namespace

TEST(PdfTableRows, NumbersOfOneTwoAndThreeBytesComeBackAsStored)
{
    std::vector<std::vector<Cell>> rows;
    // Texts whose lengths take one byte (127), two (128, 16383) and three
    // (16384, 20,000); one of two-byte characters, 128 and 20,000 bytes.
    for (const std::size_t bytes : {127u, 128u, 16383u, 16384u, 20000u})
        rows.push_back({CellOf(0, {ParagraphOf({TextItem(TextOfBytes(bytes))})}),
                        CellOf(1, {ParagraphOf({TextItem("after")})})});
    rows.push_back({CellOf(0, {ParagraphOf({TextItem(TextOfBytes(128, true))})}),
                    CellOf(1, {ParagraphOf({TextItem(TextOfBytes(20000, true))})})});
    // 130 styles: the numbers 128 and 129 take two bytes.
    {
        std::vector<Item> items;
        for (int n = 0; n < 130; ++n)
            items.push_back(TextItem(wxString::Format("s%d", n), StyleNumber(n)));
        rows.push_back({CellOf(0, {ParagraphOf(items)})});
    }
    // A row of 130 cells (the count and the last columns take two bytes);
    // spans, a paragraph count and an item count of 128 and more.
    {
        std::vector<Cell> cells;
        for (int c = 0; c < 130; ++c)
            cells.push_back(CellOf(c, {ParagraphOf({TextItem(wxString::Format("c%d", c))},
                                                   static_cast<Align>(c % 4))}));
        rows.push_back(cells);
        std::vector<Paragraph> paragraphs;
        for (int p = 0; p < 128; ++p)
            paragraphs.push_back(ParagraphOf({TextItem(wxString::Format("p%d", p))}, AlignRight));
        std::vector<Item> items;
        for (int i = 0; i < 200; ++i)
            items.push_back(i % 2 ? Item{Item::Space, "", StyleNumber(129)}
                                  : TextItem(wxString::Format("i%d", i), StyleNumber(128)));
        items.push_back(Item{Item::Break, "", Style()});
        rows.push_back({CellOf(0, paragraphs, 128, 200), CellOf(128, {ParagraphOf(items)}, 2, 16384)});
    }
    // Rows that fill the store's first blocks and one longer than a block.
    for (int r = 0; r < 8; ++r)
        rows.push_back({CellOf(0, {ParagraphOf({TextItem(TextOfBytes(r == 5 ? 70000 : 20000 + r))})}),
                        CellOf(1, {ParagraphOf({TextItem(wxString::Format("row %d", r))})})});
    rows.push_back({CellOf(0, {ParagraphOf({TextItem("last")})})});

    TableRows store;
    for (const std::vector<Cell>& row : rows)
        store.Append(row);
    EXPECT_EQ(store.Count(), static_cast<int>(rows.size()));
    std::vector<Cell> back;
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        SCOPED_TRACE("row " + std::to_string(r));
        ASSERT_TRUE(store.Next(back));
        ASSERT_EQ(Difference(rows[r], back, static_cast<int>(r)), "");
    }
    EXPECT_FALSE(store.Next(back));
    EXPECT_TRUE(back.empty());
}
