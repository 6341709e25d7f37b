// A comma-separated text file held in memory: the header's column names,
// an index from name to column, and the rows of cells. Cells keep their
// quote characters; names lose theirs.
#pragma once

#include <wx/string.h>

#include <map>
#include <vector>

class wxInputStream;

class CSVTable
{
public:
    // Column names of the first line in file order, made unique ("A(1)").
    std::vector<wxString> header;
    // Column name (exact, letter case included) to its position in header.
    std::map<wxString, int> columnIndex;
    // The cells of every stored data line; rows may be shorter or longer
    // than the header.
    std::vector<std::vector<wxString>> rows;
    // At least one row has been stored.
    bool hasData = false;

    CSVTable() = default;

    void Clear();
    // Reads the whole stream (byte-order mark, else UTF-8, else
    // Windows-1252). True when at least one data row was stored; a failed
    // load leaves the table empty.
    bool Load(wxInputStream& stream);
    // True when the row has a cell in the named column; the cell is empty
    // otherwise.
    bool GetCell(const wxString& name, int row, wxString& cell) const;
    // Names lose the white space around them.
    void ParseHeader(const wxString& line);
    // Adds the name, made unique with "(1)", "(2)", ... when already there.
    void AddColumnName(const wxString& name);

private:
    // ParseHeader on a line it may take text from.
    void ParseHeaderLine(wxString& line);
    // AddColumnName, the name taken (swapped out) rather than copied.
    void AddColumnNameTaking(wxString& name);
    // The number last given to a repeated name, per name.
    std::map<wxString, int> m_nextNumber;
};
