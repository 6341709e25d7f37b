#include "Common/CSVTable.h"

#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"

namespace
{

// The next cell of a line from position used on, as qzFileCommon::PopToken
// with the comma, quotes kept and "\n" added when a quote is still open at
// the end of the line; used moves past the cell and its comma. The line is
// read in place rather than shortened cell by cell.
wxString NextCell(const wxString& line, std::size_t& used, bool startInQuote)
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
    wxString cell(text + start, i - start);
    if (i < length)
        used = i + 1;
    else
    {
        used = length;
        if (inQuote)
            cell += L'\n';
    }
    return cell;
}

wxString TrimmedName(const wxString& name)
{
    const wchar_t* w = name.wc_str();
    std::size_t end = name.length();
    auto blank = [](wchar_t c) {
        return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
    };
    while (end > 0 && blank(w[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && blank(w[start]))
        ++start;
    return wxString(w + start, end - start);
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
    const wxString first = lines.Next(reachedEnd);
    if (reachedEnd)
        return false; // an empty file, or a single line without a line end
    ParseHeader(first);

    while (!lines.AtEnd())
    {
        wxString line = lines.Next(reachedEnd);
        std::size_t used = 0;
        std::vector<wxString> row;
        row.reserve(header.size());
        while (used < line.length())
        {
            wxString cell = NextCell(line, used, false);
            while (!cell.empty() && cell.Last() == L'\n')
            {
                if (lines.AtEnd())
                    break; // still open at the end of the file: the cell keeps its "\n"
                line = lines.Next(reachedEnd);
                used = 0;
                cell += NextCell(line, used, true);
            }
            row.push_back(std::move(cell));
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

void CSVTable::ParseHeader(wxString line)
{
    header.clear();
    columnIndex.clear();
    m_nextNumber.clear();
    const wxUniChar quote('"');
    wxString::const_iterator it = line.begin();
    const wxString::const_iterator end = line.end();
    while (it != end)
    {
        wxString name;
        bool inQuote = false;
        wxUniChar previous(' ');
        bool finished = false;
        while (it != end && !finished)
        {
            const wxUniChar c = *it;
            ++it;
            if (c == quote)
            {
                if (!inQuote && previous == quote)
                    name += quote;
                inQuote = !inQuote;
            }
            else if (c == ',' && !inQuote)
                finished = true;
            else
                name += c;
            previous = c;
        }
        // "OBJECT_NAME, EPOCH" names EPOCH: white space around a name is
        // not part of it.
        AddColumnName(TrimmedName(name));
    }
}

void CSVTable::AddColumnName(wxString name)
{
    // Each name's next number is kept, so that many equal (or empty) names
    // take linear time: every number below it is in use already, names
    // being only ever added.
    wxString used = name;
    if (columnIndex.count(used) != 0)
    {
        int& next = m_nextNumber[name];
        do
            used = wxString::Format("%s(%d)", name, ++next);
        while (columnIndex.count(used) != 0);
    }
    header.push_back(used);
    columnIndex[used] = static_cast<int>(header.size()) - 1;
}
