#include "Common/CSVTable.h"

#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"

#include <algorithm>

namespace
{

// The next cell of a line from position used on, as qzFileCommon::PopToken
// with the comma, quotes kept and "\n" added when a quote is still open at
// the end of the line; used moves past the cell and its comma. The line is
// read in place rather than shortened cell by cell. A long cell that is
// most of what is left takes the line's own text, only the rest being
// copied: a name of many megabytes is never copied.
// Sets out to line's characters from start to end and returns rest: the
// range takes the line's own text when it is long and most of the line,
// the line then keeping only what follows from rest (and rest becoming 0).
std::size_t TakeRange(wxString& line, std::size_t start, std::size_t end, std::size_t rest,
                      wxString& out)
{
    const std::size_t kLong = 4096;
    const std::size_t length = line.length();
    if (end - start > kLong && end - start > length - rest)
    {
        wxString after(line.wc_str() + rest, length - rest);
        line.erase(end);
        line.erase(0, start);
        out.swap(line);
        line.swap(after);
        return 0;
    }
    out.assign(line.wc_str() + start, end - start);
    return rest;
}

// A cell still open from the line before (startInQuote) has the next part
// appended to it.
void TakeCell(wxString& line, std::size_t& used, bool startInQuote, wxString& cell)
{
    const wchar_t* text = line.wc_str();
    const std::size_t length = line.length();
    const std::size_t start = used;
    bool inQuote = startInQuote;
    std::size_t i = start;
    for (; i < length; ++i)
    {
        if (text[i] == L'"')
            inQuote = !inQuote;
        else if (text[i] == L',' && !inQuote)
            break;
    }
    if (startInQuote)
    {
        cell.append(text + start, i - start);
        used = i < length ? i + 1 : length;
    }
    else
        used = TakeRange(line, start, i, i < length ? i + 1 : length, cell);
    if (i >= length && inQuote)
        cell += L'\n';
}

void TrimName(wxString& name)
{
    const wchar_t* w = name.wc_str();
    const std::size_t size = name.length();
    std::size_t end = size;
    auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
    };
    while (end > 0 && blank(w[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && blank(w[start]))
        ++start;
    if (end < size)
        name.erase(end);
    if (start > 0)
        name.erase(0, start);
}

// A row's cells are moved to a larger row by swapping: growing the vector
// itself would copy each of them.
void MakeRoom(std::vector<wxString>& row)
{
    if (row.size() < row.capacity())
        return;
    std::vector<wxString> larger;
    larger.reserve(std::max<std::size_t>(8, 2 * row.size()));
    for (wxString& cell : row)
    {
        larger.emplace_back();
        larger.back().swap(cell);
    }
    row.swap(larger);
}

} // namespace

void CSVTable::Clear()
{
    header.clear();
    columnIndex.clear();
    m_nextNumber.clear();
    rows.clear();
    hasData = false;
}

bool CSVTable::Load(wxInputStream& stream)
{
    Clear();
    TextFileLines lines;
    lines.Load(stream); // a read error ends the table quietly; what was read counts

    bool reachedEnd = false;
    wxString line;
    lines.NextInto(line, reachedEnd);
    if (reachedEnd)
        return false; // an empty file, or a single line without a line end
    ParseHeaderLine(line);

    while (!lines.AtEnd())
    {
        lines.NextInto(line, reachedEnd);
        std::size_t used = 0;
        std::vector<wxString> row;
        row.reserve(header.size());
        while (used < line.length())
        {
            MakeRoom(row);
            row.emplace_back();
            wxString& cell = row.back();
            TakeCell(line, used, false, cell);
            while (!cell.empty() && cell.Last() == L'\n')
            {
                if (lines.AtEnd())
                    break; // still open at the end of the file: the cell keeps its "\n"
                lines.NextInto(line, reachedEnd);
                used = 0;
                TakeCell(line, used, true, cell);
            }
        }
        if (!row.empty())
        {
            rows.push_back(std::move(row));
            hasData = true;
        }
    }
    if (rows.empty())
    {
        Clear();
        return false;
    }
    return true;
}

bool CSVTable::GetCell(const wxString& name, int row, wxString& cell) const
{
    cell.clear();
    if (!hasData || header.empty() || columnIndex.empty())
        return false;
    const auto found = columnIndex.find(name);
    if (found == columnIndex.end())
        return false;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return false;
    const std::vector<wxString>& cells = rows[static_cast<std::size_t>(row)];
    const int column = found->second;
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size())
        return false;
    cell = cells[static_cast<std::size_t>(column)];
    return true;
}

void CSVTable::ParseHeader(const wxString& line)
{
    wxString text(line);
    ParseHeaderLine(text);
}

void CSVTable::ParseHeaderLine(wxString& line)
{
    header.clear();
    columnIndex.clear();
    m_nextNumber.clear();
    std::size_t i = 0;
    wxString name;
    while (i < line.length())
    {
        // The name's characters are taken in runs between its quotes.
        const wchar_t* w = line.wc_str();
        const std::size_t n = line.length();
        name.clear();
        bool inQuote = false, quoted = false;
        wchar_t previous = L' ';
        const std::size_t start = i;
        std::size_t run = i;
        std::size_t end = n; // of the last run
        bool finished = false;
        while (i < n && !finished)
        {
            const wchar_t c = w[i];
            ++i;
            if (c == L'"')
            {
                name.append(w + run, i - 1 - run);
                if (!inQuote && previous == L'"')
                    name += L'"';
                inQuote = !inQuote;
                quoted = true;
                run = i;
            }
            else if (c == L',' && !inQuote)
            {
                end = i - 1;
                finished = true;
            }
            previous = c;
        }
        if (quoted)
            name.append(w + run, end - run);
        else
            i = TakeRange(line, start, end, i, name); // a name of many megabytes is not copied
        // "OBJECT_NAME, EPOCH" names EPOCH: white space around a name is
        // not part of it.
        TrimName(name);
        AddColumnNameTaking(name);
    }
}

void CSVTable::AddColumnName(const wxString& name)
{
    wxString taken(name);
    AddColumnNameTaking(taken);
}

void CSVTable::AddColumnNameTaking(wxString& name)
{
    // Each name's next number is kept, so that many equal (or empty) names
    // take linear time: every number below it is in use already, names
    // being only ever added.
    MakeRoom(header);
    if (columnIndex.count(name) == 0)
    {
        header.emplace_back();
        header.back().swap(name);
        columnIndex.emplace(header.back(), static_cast<int>(header.size()) - 1);
        return;
    }
    wxString used;
    int& next = m_nextNumber[name];
    do
        used = wxString::Format("%s(%d)", name, ++next);
    while (columnIndex.count(used) != 0);
    header.push_back(used);
    columnIndex[used] = static_cast<int>(header.size()) - 1;
}
