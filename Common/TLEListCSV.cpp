// The OMM CSV reader: one element set per row, its values found by the
// header's column names.
#include "Common/TLEList.h"

#include "Common/CSVTable.h"
#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/TLEListShared.h"

#include <wx/file.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

using namespace TLEListShared;

namespace
{

// A CSV cell without the white space around it and, when it is then
// written in double quotes, without them (a doubled quote inside stands for
// one): ` "1998-067A"` reads as 1998-067A. In place: a name may be
// megabytes long.
void Unquote(wxString& cell)
{
    TrimValue(cell);
    if (cell.length() < 2 || cell[0] != '"' || cell.Last() != '"')
        return;
    cell.erase(cell.length() - 1);
    cell.erase(0, 1);
    const std::size_t first = cell.find(L"\"\"");
    if (first == wxString::npos)
        return;
    // Each doubled quote as one, from the left, as Replace does.
    const wchar_t* w = cell.wc_str();
    const std::size_t n = cell.length();
    std::size_t out = first;
    for (std::size_t i = first; i < n; ++i)
    {
        if (w[i] == L'"' && i + 1 < n && w[i + 1] == L'"')
            ++i;
        cell[out++] = w[i];
        w = cell.wc_str();
    }
    cell.erase(out);
}

// The cell unquoted, the cell itself left as it was; the text is left in
// scratch.
const wxString& Unquoted(const wxString& cell, wxString& scratch)
{
    scratch = cell;
    Unquote(scratch);
    return scratch;
}

} // namespace

bool TLEList::LoadCSVFile(wxString path)
{
    const char* const function = "TLEList::LoadCSVFile";
    CSVTable table;
    wxFile file;
    if (!OpenQuietly(file, path))
        return false;
    {
        wxFileInputStream stream(file);
        if (!table.Load(stream) || !table.hasData || table.rows.empty() || table.header.empty() ||
            table.columnIndex.empty())
        {
            PZ_LOG_ERROR(kSource, function)("Error loading CSV file: %s", path);
            return false;
        }
    }

    // Each column looked up once for the file; the cells are then read in
    // place.
    std::map<const char*, int> positions;
    auto column = [&](const char* key) -> int {
        const auto known = positions.find(key);
        if (known != positions.end())
            return known->second;
        const auto found = table.columnIndex.find(wxString::FromAscii(key));
        const int position = found == table.columnIndex.end() ? -1 : found->second;
        positions[key] = position;
        return position;
    };
    auto cellOf = [&](const char* key, int row) -> wxString* {
        const int position = column(key);
        std::vector<wxString>& cells = table.rows[static_cast<std::size_t>(row)];
        if (position < 0 || static_cast<std::size_t>(position) >= cells.size())
            return nullptr;
        return &cells[static_cast<std::size_t>(position)];
    };
    // A row holds a set only with a cell in every one of the columns read:
    // one that ends sooner (a download cut short) would load with the cells
    // it lost as 0. A row ending in a comma lacks its last cell too. When
    // the header lacks one of the columns, no row can hold a set.
    bool headerComplete = true;
    std::size_t cellsNeeded = 0;
    auto need = [&](const char* key) {
        const int position = column(key);
        headerComplete = headerComplete && position >= 0;
        cellsNeeded = std::max(cellsNeeded, static_cast<std::size_t>(position + 1));
    };
    for (const char* key :
         {"OBJECT_NAME", "OBJECT_ID", "EPOCH", "EPHEMERIS_TYPE", "CLASSIFICATION_TYPE"})
        need(key);
    for (const DoubleKey& k : kDoubleKeys)
        need(k.key);
    for (const IntKey& k : kIntKeys)
        need(k.key);
    NoradSat check;
    const ScopedSlot<NoradSat> checking(m_check, check);
    m_readingPath = path;
    bool result = true;
    const int rowCount = static_cast<int>(table.rows.size());
    for (int row = 0; row < rowCount && result; ++row)
    {
        const std::vector<wxString>& cells = table.rows[static_cast<std::size_t>(row)];
        // A line of white space is no record, as an empty line is none.
        if (cells.size() == 1 && IsBlank(cells.front()))
            continue;
        OMMElements record;
        wxString* nameCell = cellOf("OBJECT_NAME", row);
        if (!nameCell || (headerComplete && cells.size() < cellsNeeded))
        {
            PZ_LOG_ERROR(kSource, function)("Error in CSV TLE file format: %s", path);
            ++skippedRecords;
            continue;
        }
        if (!headerComplete)
        {
            ++skippedRecords;
            continue;
        }
        // Each text cell is read once: it is unquoted in place and taken
        // whole into the record, not copied.
        Unquote(*nameCell);
        record.OBJECT_NAME.swap(*nameCell);
        // Number cells are unquoted in place too, the catalogue number's
        // once only: a message may name the set by it.
        bool catalogueUnquoted = false;
        // The set as a message names it: its name, else its catalogue number.
        auto shownName = [&]() -> wxString {
            if (!IsBlank(record.OBJECT_NAME))
                return Quoted(record.OBJECT_NAME); // cut as the message cuts it
            wxString number;
            const wxString& cell = *cellOf("NORAD_CAT_ID", row);
            return Quoted(catalogueUnquoted ? cell : Unquoted(cell, number));
        };

        // The columns in the order they are asked for, every cell there. A
        // blank cell leaves its value empty: 0 for most numbers, a refusal
        // for an orbital element.
        auto text = [&](const char* key, wxString& out) {
            wxString& cell = *cellOf(key, row);
            Unquote(cell);
            out.swap(cell);
        };
        auto number = [&](const char* key, double* d, int* i, bool orbital) {
            if (!result)
                return;
            wxString& cell = *cellOf(key, row);
            Unquote(cell);
            if (i == &record.NORAD_CAT_ID)
                catalogueUnquoted = true;
            const ValueState state = d ? ParseDoubleText(cell, *d) : ParseIntText(cell, *i);
            if (state == ValueState::Missing && orbital)
            {
                MissingValueMessage(function, key, shownName(), path);
                result = false;
            }
            else if (state == ValueState::Invalid || (i == &record.NORAD_CAT_ID && *i < 0))
            {
                InvalidValueMessage(function, key, shownName(), cell, path);
                result = false;
            }
        };
        text("OBJECT_ID", record.OBJECT_ID);
        text("EPOCH", record.EPOCH);
        for (const DoubleKey& k : kDoubleKeys)
            if (k.orbital)
                number(k.key, &(record.*k.member), nullptr, true);
        number("EPHEMERIS_TYPE", nullptr, &record.EPHEMERIS_TYPE, false);
        text("CLASSIFICATION_TYPE", record.CLASSIFICATION_TYPE);
        number("NORAD_CAT_ID", nullptr, &record.NORAD_CAT_ID, false);
        number("ELEMENT_SET_NO", nullptr, &record.ELEMENT_SET_NO, false);
        number("REV_AT_EPOCH", nullptr, &record.REV_AT_EPOCH, false);
        for (const DoubleKey& k : kDoubleKeys)
            if (!k.orbital)
                number(k.key, &(record.*k.member), nullptr, false);
        if (result)
            result = AddOMM(record, function);
    }
    m_readingPath.clear();
    if (!empty())
        SortByName(*this);
    return result;
}
