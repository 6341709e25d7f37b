/*
 * Packs table rows into byte strings and unpacks them once, in the order they were added. Append
 * writes the counts, columns, spans, styles and text of a row, and Next must read the same fields
 * in the same order, as nothing in the bytes marks what a field is. Styles are stored once in
 * m_styles and referred to by number.
 */
#include "Common/PdfTableRows.h"

#include <algorithm>

namespace PdfFlow
{

namespace
{
const std::size_t ChunkBytes = 64 * 1024;
} // namespace

// The lowest bits go first: 300 becomes 0xAC (44 with the high bit set) and then 0x02, which
// GetNumber reads back as 44 + 2 * 128. Values must not be negative, since the cast to size_t
// would make them huge.
void TableRows::PutNumber(std::size_t value)
{
    // Seven bits a byte, the last byte below 0x80.
    while (value >= 0x80)
    {
        m_row += static_cast<char>(0x80 | (value & 0x7F));
        value >>= 7;
    }
    m_row += static_cast<char>(value);
}

void TableRows::Append(const std::vector<Cell>& cells)
{
    m_row.clear();
    PutNumber(cells.size());
    for (const Cell& cell : cells)
    {
        PutNumber(static_cast<std::size_t>(cell.col));
        PutNumber(static_cast<std::size_t>(cell.colSpan));
        PutNumber(static_cast<std::size_t>(cell.rowSpan));
        PutNumber(cell.paragraphs.size());
        for (const Paragraph& p : cell.paragraphs)
        {
            m_row += static_cast<char>(p.align);
            PutNumber(p.items.size());
            for (const Item& item : p.items)
            {
                m_row += static_cast<char>(item.kind);
                const Style& s = item.style;
                const StyleKey key(s.face, s.bold, s.italic, s.size, s.red, s.green, s.blue);
                auto found = m_styleNumbers.find(key);
                if (found == m_styleNumbers.end())
                {
                    // The number is the size before the push, which is the index the style then
                    // gets in m_styles.
                    found = m_styleNumbers.emplace(key, m_styles.size()).first;
                    m_styles.push_back(s);
                }
                PutNumber(found->second);
                if (item.kind == Item::Text)
                {
                    const wxScopedCharBuffer utf8 = item.text.utf8_str();
                    // The length counts UTF-8 bytes, not characters, as Next moves m_at by it.
                    PutNumber(utf8.length());
                    m_row.append(utf8.data(), utf8.length());
                }
            }
        }
    }
    // A row is never split over two chunks, because Next changes chunk only between rows. A row
    // above 64 KiB gets a chunk of its own size, and staying within capacity avoids regrowing a
    // chunk.
    if (m_chunks.empty() || m_chunks.back().size() + m_row.size() > m_chunks.back().capacity())
    {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(ChunkBytes, m_row.size()));
    }
    m_chunks.back() += m_row;
    ++m_count;
}

unsigned char TableRows::GetByte()
{
    return static_cast<unsigned char>(m_chunks[m_chunk][m_at++]);
}

std::size_t TableRows::GetNumber()
{
    std::size_t value = 0;
    int shift = 0;
    unsigned char byte = 0;
    do
    {
        byte = GetByte();
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

bool TableRows::Next(std::vector<Cell>& cells)
{
    cells.clear();
    if (m_read >= m_count)
        return false;
    // Reached only when another row exists, so the next chunk is there. Even a row without cells
    // takes one byte, its zero count.
    if (m_at >= m_chunks[m_chunk].size())
    {
        ++m_chunk;
        m_at = 0;
    }
    cells.resize(GetNumber());
    for (Cell& cell : cells)
    {
        // The row number is not stored; it follows from the reading order.
        cell.row = m_read;
        cell.col = static_cast<int>(GetNumber());
        cell.colSpan = static_cast<int>(GetNumber());
        cell.rowSpan = static_cast<int>(GetNumber());
        cell.paragraphs.resize(GetNumber());
        for (Paragraph& p : cell.paragraphs)
        {
            p.align = static_cast<Align>(GetByte());
            p.items.resize(GetNumber());
            for (Item& item : p.items)
            {
                item.kind = static_cast<Item::Kind>(GetByte());
                item.style = m_styles[GetNumber()];
                if (item.kind == Item::Text)
                {
                    const std::size_t length = GetNumber();
                    item.text = wxString::FromUTF8(m_chunks[m_chunk].data() + m_at, length);
                    m_at += length;
                }
            }
        }
    }
    ++m_read;
    return true;
}

} // namespace PdfFlow
