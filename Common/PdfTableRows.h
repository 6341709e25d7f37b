// The rows of a PdfLayout table held compactly until the table is laid out:
// each cell's place and spans, its paragraphs' alignment and its items, with
// the text as UTF-8 and the styles as numbers into a table of the styles
// met. A long table costs a little more than its text. Used by
// PdfTableLayout alone.
#pragma once

#include "Common/PdfMarkup.h"

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace PdfFlow
{

class TableRows
{
public:
    // Appends a row: its cells, left to right (their `row` is not kept).
    void Append(const std::vector<Cell>& cells);
    int Count() const { return m_count; }

    // The cells of the next row, in the order appended, with `row` set to
    // the row's number; false after the last row.
    bool Next(std::vector<Cell>& cells);

private:
    using StyleKey = std::tuple<int, bool, bool, double, double, double, double>;

    void PutNumber(std::size_t value);
    std::size_t GetNumber();
    unsigned char GetByte();

    // A row is written whole into one chunk, so chunks are never copied as they grow.
    std::vector<std::string> m_chunks;
    std::string m_row; // the row being written
    std::vector<Style> m_styles;
    std::map<StyleKey, std::size_t> m_styleNumbers;
    int m_count = 0;

    // Reading.
    int m_read = 0;
    std::size_t m_chunk = 0;
    std::size_t m_at = 0;
};

} // namespace PdfFlow
