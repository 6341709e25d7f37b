// The TLE text reader: name line, line 1 and line 2 for each set.
#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/TLEElements.h"
#include "Common/TLEListShared.h"
#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"

#include <wx/file.h>
#include <wx/wfstream.h>

#include <utility>

using namespace TLEListShared;

namespace
{

// Blanks and tabs off both ends, as qzFileCommon::TrimLeading and
// TrimTrailing with " \t" do, without making the set for every line.
void TrimBlanks(wxString& text)
{
    const wchar_t* w = text.wc_str();
    const std::size_t size = text.length();
    std::size_t end = size;
    while (end > 0 && (w[end - 1] == L' ' || w[end - 1] == L'\t'))
        --end;
    std::size_t start = 0;
    while (start < end && (w[start] == L' ' || w[start] == L'\t'))
        ++start;
    if (end < size)
        text.erase(end);
    if (start > 0)
        text.erase(0, start);
}

// The texts are swapped into a new record: the toolkit's strings are copied
// when moved, and a name may be megabytes long.
void AddLines(TLEList& list, wxString& name, wxString& line1, wxString& line2)
{
    list.emplace_back();
    list.back().name.swap(name);
    list.back().line1.swap(line1);
    list.back().line2.swap(line2);
}

} // namespace

bool TLEList::LoadTLEFile(wxString path)
{
    const char* const function = "TLEList::LoadTLEFile";
    TextFileLines lines;
    wxFile file;
    if (!OpenQuietly(file, path))
        return false;
    {
        wxFileInputStream stream(file);
        if (!lines.Load(stream))
        {
            qzFileCommon::FileReadErrorMessage(path);
            return false;
        }
    }
    fileName = path;

    auto isLine = [](const wxString& line, char number) {
        return line.length() > 68 && line[0] == number && TLELineValid(line);
    };
    auto formatError = [&path, function](const char* what, const wxString& name) {
        PZ_LOG_ERROR(kSource, function)
        ("TLE Format Error, %s, Sat: %s\nFile: %s", what, Quoted(name), path);
    };
    // The message for a set whose lines passed the length and checksum test
    // but hold a character a field cannot, or belong to two satellites;
    // nullptr for a set that is whole.
    auto setError = [](const wxString& line1, const wxString& line2) -> const char* {
        const wxUniChar type = line1[62];
        if (TLEBadFieldColumn(line1, type) != 0 || TLEBadFieldColumn(line2, type) != 0)
            return "Bad Field";
        if (!TLESameCatalogNumber(line1, line2))
            return "Line 2 of another satellite";
        return nullptr;
    };
    // Line 1 standing where a name is expected: "1 ", the blanks and the
    // epoch's point of its layout, and a right checksum.
    auto isFirstLine = [&isLine](const wxString& line) {
        return isLine(line, '1') && line[1] == ' ' && line[8] == ' ' && line[23] == '.';
    };
    // A name line is decoded in full only once its set has proved valid,
    // and a line 1 or 2 only as far as a valid one could reach: a file of a
    // single line of many megabytes is refused in one pass over it.
    const std::size_t kNameStart = 65536;
    const std::size_t kLongestLine = 300; // 69 characters of up to four bytes, and more
    bool result = true;
    bool reachedEnd = false;
    while (result && !lines.AtEnd())
    {
        const std::size_t namePosition = lines.Position();
        bool nameCut = false, cut1 = false, cut2 = false, empty = false;
        wxString name = lines.NextTrimmed(kNameStart, reachedEnd, nameCut, empty);
        if (reachedEnd)
            break; // a last line without a line end is never a name
        if (name.empty())
            continue;

        wxString line1 = lines.NextTrimmed(kLongestLine, reachedEnd, cut1, empty);
        const bool line1Read = !(reachedEnd && empty);
        // A set without a name line (Space-Track's two-line files): a valid
        // line 1 followed by a valid line 2, named by its catalogue number.
        if (line1Read && !nameCut && !cut1 && isFirstLine(name) && isLine(line1, '2') &&
            line1[1] == ' ')
        {
            wxString number = name.Mid(2, 5);
            TrimBlanks(number);
            if (const char* error = setError(name, line1))
            {
                formatError(error, number);
                result = false;
                break;
            }
            AddLines(*this, number, name, line1);
            continue;
        }
        if (reachedEnd)
        {
            formatError("unexpected end of file", name);
            result = false;
            break;
        }
        if (cut1 || !isLine(line1, '1'))
        {
            formatError("Bad Checksum", name);
            result = false;
            break;
        }

        // A last line 2 without a line end still completes its record.
        wxString line2 = lines.NextTrimmed(kLongestLine, reachedEnd, cut2, empty);
        if (reachedEnd && empty)
        {
            formatError("unexpected end of file", name);
            result = false;
            break;
        }
        if (cut2 || !isLine(line2, '2'))
        {
            formatError("Bad Checksum", name);
            result = false;
            break;
        }
        if (const char* error = setError(line1, line2))
        {
            formatError(error, name);
            result = false;
            break;
        }
        if (nameCut)
        {
            lines.LineAt(namePosition, name);
            TrimBlanks(name);
        }
        AddLines(*this, name, line1, line2);
    }
    if (!empty())
        SortByName(*this);
    return result;
}
