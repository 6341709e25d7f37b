// The element-set reader for OMM CSV on a file's bytes, through the
// list's LoadFile as the file dialog calls it; what it read is then written
// as TLE text, as the save command does. Every set kept must pass the
// text reader's checks and decode, and come from a row holding all 17
// cells: a row cut short is passed over, and a load that succeeds has kept
// every full row and counted every other one but lines of white space.
#include "Common/CSVTable.h"
#include "Common/TLEList.h"
#include "fuzz/ElementSetChecks.h"
#include "fuzz/FuzzSupport.h"

#include <wx/mstream.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{

const char* const kColumns[] = {"OBJECT_NAME",     "OBJECT_ID",           "EPOCH",
                                "MEAN_MOTION",     "ECCENTRICITY",        "INCLINATION",
                                "RA_OF_ASC_NODE",  "ARG_OF_PERICENTER",   "MEAN_ANOMALY",
                                "EPHEMERIS_TYPE",  "CLASSIFICATION_TYPE", "NORAD_CAT_ID",
                                "ELEMENT_SET_NO",  "REV_AT_EPOCH",        "BSTAR",
                                "MEAN_MOTION_DOT", "MEAN_MOTION_DDOT"};

bool BlankCell(const wxString& cell)
{
    for (const wxUniChar c : cell)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// The table's rows that hold a cell in each of the 17 columns, and those
// that are not a line of white space.
void CountRows(const std::uint8_t* data, std::size_t size, std::size_t& full, std::size_t& records)
{
    full = records = 0;
    wxMemoryInputStream stream(data, size);
    CSVTable table;
    if (!table.Load(stream))
        return;
    std::size_t needed = 0;
    bool headerComplete = true;
    for (const char* name : kColumns)
    {
        const auto found = table.columnIndex.find(name);
        if (found == table.columnIndex.end())
            headerComplete = false;
        else
            needed = std::max(needed, static_cast<std::size_t>(found->second) + 1);
    }
    for (const std::vector<wxString>& row : table.rows)
    {
        if (row.size() == 1 && BlankCell(row.front()))
            continue;
        ++records;
        if (headerComplete && row.size() >= needed)
            ++full;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = FuzzSupport::WriteInput(data, size, "csv");
    TLEList list;
    const bool read = list.LoadFile(path); // false on a bad file; the sets read before it stay
    FuzzSupport::CheckKeptSets(list);
    std::size_t full = 0, records = 0;
    CountRows(data, size, full, records);
    const std::size_t skipped = static_cast<std::size_t>(list.skippedRecords);
    if (list.size() > full || list.size() + skipped > records ||
        (read && (list.size() != full || list.size() + skipped != records)))
    {
        std::fprintf(stderr, "%s: %zu sets and %zu skipped of %zu rows, %zu of them full\n",
                     read ? "read" : "refused", list.size(), skipped, records, full);
        std::abort();
    }
    if (!list.empty())
        list.SaveTLEFile(FuzzSupport::TempPath("saved.tle"), wxString());
    return 0;
}
