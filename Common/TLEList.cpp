#include "Common/TLEList.h"

#include "Common/DecimalNumber.h"
#include "Common/Log.h"
#include "Common/NameOrder.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/StagedFile.h"
#include "Common/TLEElements.h"
#include "Common/TLEListShared.h"
#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const wxString TLEList::LoadFilter =
    "Two Line Elements (*.tle;*.txt)|*.tle;*.txt|JSON Format TLE Files (*.json)|*.json|CCSDS OMM "
    "XML Format Files (*.xml)|*.xml|CSV Format TLE Files (*.csv)|*.csv|All Files (*.*)|*.*";
const wxString TLEList::LoadTitle = "Select TLE Input File...";
const wxString TLEList::SaveFilter = "Two Line Elements (*.tle)|*.tle|Text Files (*.txt)|*.txt";
const wxString TLEList::DefaultExtension = "tle";
const wxString TLEList::SaveTitle = "Select TLE Output File Name...";

namespace TLEListShared
{

const char* const kSource = "Common/TLEList";

namespace
{

bool IsSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

} // namespace

void TrimValue(wxString& text)
{
    const wchar_t* w = text.wc_str();
    const std::size_t size = text.length();
    std::size_t end = size;
    while (end > 0 && IsSpace(w[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsSpace(w[start]))
        ++start;
    if (end < size)
        text.erase(end);
    if (start > 0)
        text.erase(0, start);
}

void MakeOneLine(wxString& name)
{
    const std::size_t first = name.find_first_of(L"\r\n");
    if (first == wxString::npos)
        return;
    // Rewritten in place: each break becomes one blank, CR LF included.
    const wchar_t* w = name.wc_str();
    const std::size_t n = name.length();
    std::size_t out = first;
    for (std::size_t i = first; i < n; ++i)
    {
        wchar_t c = w[i];
        if (c == L'\r' && i + 1 < n && w[i + 1] == L'\n')
            ++i;
        if (c == L'\r' || c == L'\n')
            c = L' ';
        name[out++] = c;
        w = name.wc_str();
    }
    name.erase(out);
}

bool IsBlank(const wxString& text)
{
    const wchar_t* w = text.wc_str();
    const std::size_t n = text.length();
    for (std::size_t i = 0; i < n; ++i)
        if (w[i] != L' ' && w[i] != L'\t' && w[i] != L'\r' && w[i] != L'\n')
            return false;
    return true;
}

ValueState ParseDoubleText(const wxString& text, double& value)
{
    if (IsBlank(text))
        return ValueState::Missing;
    return DecimalNumber::Parse(text, value) ? ValueState::Number : ValueState::Invalid;
}

ValueState ParseIntText(const wxString& text, int& value)
{
    double v = 0;
    const ValueState state = ParseDoubleText(text, v);
    if (state != ValueState::Number)
        return state;
    if (!(v >= INT_MIN && v <= INT_MAX) || v != std::floor(v))
        return ValueState::Invalid;
    value = static_cast<int>(v);
    return ValueState::Number;
}

void InvalidValueMessage(const char* function, const wxString& key, const wxString& name,
                         const wxString& value, const wxString& path)
{
    PZ_LOG_ERROR(kSource, function)
    ("Invalid value for %s, on satellite: %s\nValue: %s\nFile: %s", key, Quoted(name),
     Quoted(value), path);
}

void MissingValueMessage(const char* function, const wxString& key, const wxString& name,
                         const wxString& path)
{
    InvalidValueMessage(function, key, name, wxString(), path);
}

bool OpenQuietly(wxFile& file, const wxString& path)
{
    {
        wxLogNull quiet;
        file.Open(path, wxFile::read);
    }
    if (!file.IsOpened())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    return true;
}

wxString FromUtf8(const char* text)
{
    wxString out;
    AssignUtf8(out, text);
    return out;
}

void AssignUtf8(wxString& out, const char* text)
{
    TextFileLines::AssignUtf8(out, text, std::strlen(text));
}

void MoveRecord(OMMElements& from, OMMElements& to)
{
    wxString name, id, epoch, classification;
    name.swap(from.OBJECT_NAME);
    id.swap(from.OBJECT_ID);
    epoch.swap(from.EPOCH);
    classification.swap(from.CLASSIFICATION_TYPE);
    to = from;
    to.OBJECT_NAME.swap(name);
    to.OBJECT_ID.swap(id);
    to.EPOCH.swap(epoch);
    to.CLASSIFICATION_TYPE.swap(classification);
}

// The order of TLEList::CompareNames (NameOrder::Compare): the lowered
// texts compared by code point, an embedded NUL the lowest character and a
// prefix first.
void SortByName(TLEList& list)
{
    if (list.size() < 2)
        return;
    // The first characters of each name are lowered once; names alike that
    // far are compared on, lowering as they go, so that a name of many
    // megabytes is never copied.
    const std::size_t kKeyLength = 24;
    struct Key
    {
        std::size_t start, length; // of the lowered start, at most kKeyLength
        TLEList::iterator record;
    };
    std::size_t total = 0;
    for (const TLEData& record : list)
        total += std::min(record.name.length(), kKeyLength);
    std::vector<wchar_t> lowered;
    lowered.reserve(total);
    std::vector<Key> keys;
    keys.reserve(list.size());
    // compared as the code points they are, as NameOrder::Compare does
    auto lower = [](wchar_t c) {
        return NameOrder::Lower(static_cast<wxUniChar::value_type>(c));
    };
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const std::size_t start = lowered.size();
        const wchar_t* name = it->name.wc_str();
        const std::size_t length = std::min(it->name.length(), kKeyLength);
        for (std::size_t i = 0; i < length; ++i)
            lowered.push_back(static_cast<wchar_t>(lower(name[i])));
        keys.push_back(Key{start, length, it});
    }
    const wchar_t* text = lowered.data();
    std::stable_sort(keys.begin(), keys.end(), [text, &lower](const Key& a, const Key& b) {
        const std::size_t n = std::min(a.length, b.length);
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto x = static_cast<wxUniChar::value_type>(text[a.start + i]);
            const auto y = static_cast<wxUniChar::value_type>(text[b.start + i]);
            if (x != y)
                return x < y;
        }
        if (a.length < kKeyLength || b.length < kKeyLength)
            return a.length < b.length;
        const wxString& nameA = a.record->name;
        const wxString& nameB = b.record->name;
        const wchar_t* wa = nameA.wc_str();
        const wchar_t* wb = nameB.wc_str();
        const std::size_t m = std::min(nameA.length(), nameB.length());
        for (std::size_t i = kKeyLength; i < m; ++i)
        {
            const wxUniChar::value_type x = lower(wa[i]);
            const wxUniChar::value_type y = lower(wb[i]);
            if (x != y)
                return x < y;
        }
        return nameA.length() < nameB.length();
    });
    // Moving each record to the end in key order leaves the list sorted.
    for (const Key& k : keys)
        list.splice(list.end(), list, k.record);
}

} // namespace TLEListShared

using namespace TLEListShared;

namespace
{

// The text as UTF-8 and a line feed. The toolkit writes a lone surrogate
// (from a broken UTF-16 file) as its three bytes, which are no UTF-8: the
// file would read back as Windows-1252, every other name changed. It is
// written as U+FFFD.
void AppendUtf8Line(std::string& out, const wxString& text)
{
    const wchar_t* w = text.wc_str();
    const std::size_t n = text.length();
    const wchar_t* surrogate =
        std::find_if(w, w + n, [](wchar_t c) { return c >= 0xD800 && c < 0xE000; });
    if (surrogate == w + n)
        out += text.utf8_string();
    else
    {
        std::wstring whole(w, n);
        for (wchar_t& c : whole)
            if (c >= 0xD800 && c < 0xE000)
                c = 0xFFFD;
        out += wxString(whole).utf8_string();
    }
    out += '\n';
}

class BusyCursorScope
{
public:
    BusyCursorScope() { wxBeginBusyCursor(&Platform::BusyCursor()); }
    ~BusyCursorScope() { wxEndBusyCursor(); }
};

} // namespace

// ---- The list ---------------------------------------------------------------------

void TLEList::Clear()
{
    clear();
}

void TLEList::Add(TLEData record)
{
    // swapped in: the toolkit's strings are copied when moved
    emplace_back();
    back().name.swap(record.name);
    back().line1.swap(record.line1);
    back().line2.swap(record.line2);
}

bool TLEList::CompareNames(const TLEData& a, const TLEData& b)
{
    return NameOrder::Compare(a.name, b.name) < 0;
}

wxString TLEList::GetDesignation(const TLEData& record)
{
    if (IsBlank(record.line1.Mid(9, 8)))
        return wxString(); // a blank designator, as the format allows
    const wxString yearText = record.line1.Mid(9, 2);
    int year = 0;
    size_t i = 0;
    while (i < yearText.length() && yearText[i] == ' ')
        ++i;
    for (; i < yearText.length() && yearText[i] >= '0' && yearText[i] <= '9'; ++i)
        year = year * 10 + int(yearText[i].GetValue() - '0');
    wxString designation = (year <= 50 ? "20" : "19") + yearText + "-" + record.line1.Mid(11, 6);
    qzFileCommon::TrimTrailing(designation, " \t");
    return designation;
}

bool TLEList::ChooseAndLoadFile(wxWindow* parent, wxString& folder)
{
    Clear();
    fileName.clear();
    wxString path, extension;
    if (qzFileCommon::ChooseInFile(parent, LoadFilter, folder, path, extension, LoadTitle) != wxID_OK)
        return false;

    BusyCursorScope busy;
    if (!LoadFile(path))
    {
        fileName.clear(); // set only when the file gave records
        return false;
    }
    if (empty())
    {
        PZ_LOG_ERROR(kSource, "TLEList::ChooseAndLoadFile")("No TLE records found in file.\n%s", path);
        fileName.clear();
        return false;
    }
    fileName = path;
    return true;
}

bool TLEList::ChooseAndSaveFile(wxWindow* parent, wxString& folder, wxString nameFilter,
                                wxString defaultName)
{
    if (empty())
    {
        PZ_LOG_ERROR(kSource, "TLEList::ChooseAndSaveFile")("Found no satellites to list!  ");
        return false;
    }
    wxString path = defaultName.empty() ? qzFileCommon::RemoveExtension(fileName)
                                        : qzFileCommon::SafeFileName(defaultName);
    if (path.empty())
        path = "SatelliteTLEList";
    wxString extension = DefaultExtension;
    if (qzFileCommon::ChooseOutFile(parent, SaveFilter, folder, path, extension, SaveTitle) != wxID_OK)
        return false;

    BusyCursorScope busy;
    return SaveTLEFile(path, nameFilter);
}

bool TLEList::SaveTLEFile(const wxString& path, const wxString& nameFilter)
{
    // No byte-order mark: other tools' readers take the file as plain
    // ASCII or UTF-8 (our reader still accepts one).
    std::string text;
    for (const TLEData& record : *this)
    {
        if (!nameFilter.empty() && !record.name.Contains(nameFilter))
            continue;
        AppendUtf8Line(text, record.name);
        AppendUtf8Line(text, record.line1);
        AppendUtf8Line(text, record.line2);
    }
    // A first name that begins with U+FEFF would be read back as the mark
    // and lose it: a mark stands before it then.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.insert(0, "\xEF\xBB\xBF");

    // Written beside the target and renamed over it only when complete, so
    // a failed save leaves the old file as it was.
    StagedFile staged(path);
    if (!staged.Ok())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    if (!staged.Write(text.data(), text.size()) || !staged.Commit())
    {
        qzFileCommon::FileWriteErrorMessage(path);
        return false;
    }
    fileName = path;
    return true;
}

bool TLEList::LoadFile(wxString path)
{
    Clear();
    fileName.clear();
    skippedRecords = 0;
    if (!wxFileName::FileExists(path))
    {
        qzFileCommon::FileNotFoundMessage(path);
        return false;
    }
    const wxString extension = qzFileCommon::GetExtension(path);
    if (extension == "tle" || extension == "txt")
        return LoadTLEFile(path);
    if (extension == "json")
        return LoadJSONFile(path);
    if (extension == "xml")
        return LoadXMLFile(path);
    if (extension == "csv")
        return LoadCSVFile(path);
    PZ_LOG_ERROR(kSource, "TLEList::LoadFile")("Unrecognised file extension.\n%s", path);
    return false;
}

// ---- OMM ------------------------------------------------------------------------------

bool TLEList::AddOMM(OMMElements& record, const char* function)
{
    wxString line1, line2, field;
    // A set without a name gets its catalogue number, so that a saved file
    // has a name line for every set and reads back whole.
    wxString name;
    name.swap(record.OBJECT_NAME);
    MakeOneLine(name);
    if (IsBlank(name))
    {
        name = OMMElements::CatalogField(record.NORAD_CAT_ID);
        TrimValue(name);
    }
    if (!OMMElements::ToTLE(record, line1, line2, field))
    {
        wxString shown;
        if (field == "EPOCH")
            shown = Quoted(record.EPOCH); // cut as the message cuts it
        else if (field == "NORAD_CAT_ID" || field == "REV_AT_EPOCH" || field == "ELEMENT_SET_NO" ||
                 field == "EPHEMERIS_TYPE")
            shown = wxString::Format("%d", field == "NORAD_CAT_ID"     ? record.NORAD_CAT_ID
                                           : field == "REV_AT_EPOCH" ? record.REV_AT_EPOCH
                                           : field == "ELEMENT_SET_NO"
                                               ? record.ELEMENT_SET_NO
                                               : record.EPHEMERIS_TYPE);
        else
            for (const DoubleKey& k : kDoubleKeys)
                if (field == k.key)
                    shown = wxString::FromUTF8(Platform::ShortestNumber(record.*k.member));
        InvalidValueMessage(function, field, name, shown, m_readingPath);
        return false;
    }
    // Lines of 69 characters get the text reader's field check; a value
    // wider than its field is left to the set's own check below.
    const bool whole = TLELineValid(line1) && TLELineValid(line2);
    if (whole)
    {
        const wxUniChar type = line1[62];
        const int bad1 = TLEBadFieldColumn(line1, type);
        if (bad1 != 0 || TLEBadFieldColumn(line2, type) != 0)
        {
            // Only the texts written as they come can hold what a field cannot.
            if (bad1 == 8)
                InvalidValueMessage(function, "CLASSIFICATION_TYPE", name,
                                    record.CLASSIFICATION_TYPE, m_readingPath);
            else if (bad1 >= 10 && bad1 <= 17)
                InvalidValueMessage(function, "OBJECT_ID", name, record.OBJECT_ID, m_readingPath);
            else
                PZ_LOG_ERROR(kSource, function)
                ("TLE Format Error, Bad Field, Sat: %s\nFile: %s", Quoted(name), m_readingPath);
            return false;
        }
    }
    // it needs the name only for its messages
    std::optional<NoradSat> own;
    NoradSat& check = m_check ? *m_check : own.emplace();
    if (!check.SetTLELines(Quoted(name), line1, line2))
        return false;
    if (!whole)
    {
        // A longer line that the set's check took all the same (a blank in
        // column 70 and a digit in 69 that happens to match): its fields
        // stand out of place.
        PZ_LOG_ERROR(kSource, function)
        ("TLE Format Error, Bad Field, Sat: %s\nFile: %s", Quoted(name), m_readingPath);
        return false;
    }
    emplace_back();
    back().name.swap(name);
    back().line1.swap(line1);
    back().line2.swap(line2);
    return true;
}
