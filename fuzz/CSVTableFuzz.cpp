// The comma-separated table reader on a file's bytes, then every stored cell
// fetched by its column name as the element-set reader fetches them.
#include "Common/CSVTable.h"
#include "fuzz/FuzzSupport.h"

#include <wx/mstream.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Init();
    wxMemoryInputStream stream(data, size);
    CSVTable table;
    if (!table.Load(stream))
        return 0;
    wxString cell;
    for (std::size_t row = 0; row < table.rows.size(); ++row)
    {
        const std::size_t cells = std::min(table.rows[row].size(), table.header.size());
        for (std::size_t column = 0; column < cells; ++column)
            table.GetCell(table.header[column], static_cast<int>(row), cell);
        table.GetCell("NO SUCH COLUMN", static_cast<int>(row), cell);
    }
    table.GetCell(table.header.empty() ? wxString() : table.header[0],
                  static_cast<int>(table.rows.size()), cell);
    return 0;
}
