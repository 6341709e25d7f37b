// A list of element sets read from one file (TLE text, or OMM as JSON, CSV
// or CCSDS NDM XML, each set rewritten as TLE lines), written back as
// three-line TLE text, sorted by name.
#pragma once

#include "Common/TLEData.h"

#include <wx/string.h>

#include <list>

class wxWindow;
class NoradSat;
class OMMElements;
namespace pugi
{
class xml_node;
}

class TLEList : public std::list<TLEData>
{
public:
    // The full path of the file last read or written through this list.
    wxString fileName;
    // Records the last read passed over while still succeeding: CSV rows
    // without a name, every row when the header lacks a column, XML "omm"
    // elements that gave no record (no body/segment). Set by every LoadFile.
    int skippedRecords = 0;

    static const wxString LoadFilter;
    static const wxString LoadTitle;
    static const wxString SaveFilter;
    static const wxString DefaultExtension;
    static const wxString SaveTitle;

    TLEList() = default;
    virtual ~TLEList() = default;

    // Removes every record; fileName is left alone.
    void Clear();
    void Add(TLEData record);

    // Names compared without regard to letter case, the same under every
    // locale (NameOrder.h).
    static bool CompareNames(const TLEData& a, const TLEData& b);
    // "1998-067A" from the designator columns of line 1 (pivot year 50).
    static wxString GetDesignation(const TLEData& record);

    // Lets the user choose a file and reads it. True when it gave records.
    bool ChooseAndLoadFile(wxWindow* parent, wxString& folder);
    // Lets the user choose where to save and writes the records whose name
    // holds nameFilter (all when it is empty). True when the file was
    // written completely; on failure an existing file is left as it was.
    bool ChooseAndSaveFile(wxWindow* parent, wxString& folder, wxString nameFilter,
                           wxString defaultName);

    // The reader chosen by the extension ("tle", "txt", "json", "xml", "csv",
    // letter case included). Records read before a failure stay.
    bool LoadFile(wxString path);
    bool LoadTLEFile(wxString path);
    bool LoadJSONFile(wxString path);
    bool LoadCSVFile(wxString path);
    bool LoadXMLFile(wxString path);
    bool LoadXMLOMM(const pugi::xml_node& omm);
    bool LoadXMLMetadata(const pugi::xml_node& metadata, OMMElements& record);
    bool LoadXMLMeanElements(const pugi::xml_node& meanElements, OMMElements& record);
    bool LoadXMLTLEParameters(const pugi::xml_node& tleParameters, OMMElements& record);

    // Writes the records (name filter as above) as UTF-8 three-line TLE text
    // without a byte-order mark (but before a first name that begins with
    // U+FEFF, which reading would drop) and with U+FFFD for a lone
    // surrogate: to a temporary file beside the path, renamed
    // over it once every write and the close succeeded. Logs its own error.
    bool SaveTLEFile(const wxString& path, const wxString& nameFilter);

private:
    // Writes the record as TLE lines, checks them with a scratch NoradSat and
    // appends it. False ends the reader; a value the lines cannot take gets
    // the invalid-value message, logged for the reader's function. A set
    // without a name is named by its catalogue number.
    // The record's name is taken from it (swapped out, never copied: it may
    // be megabytes long).
    bool AddOMM(OMMElements& record, const char* function);
    // The path of the OMM file being read, for the invalid-value message.
    wxString m_readingPath;
    // The set AddOMM checks the lines with while a reader runs: one for the
    // whole file, its texts keeping their room from set to set.
    NoradSat* m_check = nullptr;
    // The orbital elements the "omm" element being read has given so far,
    // one bit per key by its place in the reader's key table.
    unsigned m_orbitalGiven = 0;
    // The latest MEAN_ELEMENT_THEORY of that "omm" element is SGP4: its sets
    // keep ephemeris type 0, whatever EPHEMERIS_TYPE says.
    bool m_theorySGP4 = false;
};
