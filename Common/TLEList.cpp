#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/CSVTable.h"
#include "Common/TLEElements.h"
#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"
#include "Common/zwxJSON.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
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

namespace
{

const char* const kSource = "Common/TLEList";

// Texts from a file quoted in a message are cut to this length, so a 2 MB
// line makes a readable message and not a window the size of the file.
const size_t kQuotedTextLimit = 200;

wxString Quoted(const wxString& text)
{
    if (text.length() <= kQuotedTextLimit)
        return text;
    return text.Left(kQuotedTextLimit) + "...";
}

class BusyCursorScope
{
public:
    BusyCursorScope() { wxBeginBusyCursor(&Platform::BusyCursor()); }
    ~BusyCursorScope() { wxEndBusyCursor(); }
};

// ---- OMM values ----------------------------------------------------------------

enum class ValueState
{
    Missing, // absent, empty or null: the field keeps 0
    Number,
    Invalid
};

bool IsBlank(const wxString& text)
{
    for (wxUniChar c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

// Whole-text numbers: blanks around them are allowed, nothing else; inf,
// nan, 1e999 and "12abc" are not numbers.
ValueState ParseDoubleText(const wxString& text, double& value)
{
    if (IsBlank(text))
        return ValueState::Missing;
    return Platform::ParseDouble(text, value) ? ValueState::Number : ValueState::Invalid;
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

// A CSV cell written in double quotes, without them (a doubled quote
// inside stands for one).
// The cell itself when it is not quoted, else the text in scratch.
const wxString& Unquoted(const wxString& cell, wxString& scratch)
{
    if (cell.length() < 2 || cell[0] != '"' || cell.Last() != '"')
        return cell;
    scratch = cell.Mid(1, cell.length() - 2);
    scratch.Replace("\"\"", "\"");
    return scratch;
}

void InvalidValueMessage(const char* function, const wxString& key, const wxString& name,
                         const wxString& value, const wxString& path)
{
    PZ_LOG_ERROR(kSource, function)
    ("Invalid value for %s, on satellite: %s\nValue: %s\nFile: %s", key, Quoted(name),
     Quoted(value), path);
}

// The nine numbers and four integers of a record, by key, in the order the
// readers ask for them.
struct DoubleKey
{
    const char* key;
    double OMMElements::*member;
};
struct IntKey
{
    const char* key;
    int OMMElements::*member;
};

const DoubleKey kDoubleKeys[] = {
    {"MEAN_MOTION", &OMMElements::MEAN_MOTION},
    {"ECCENTRICITY", &OMMElements::ECCENTRICITY},
    {"INCLINATION", &OMMElements::INCLINATION},
    {"RA_OF_ASC_NODE", &OMMElements::RA_OF_ASC_NODE},
    {"ARG_OF_PERICENTER", &OMMElements::ARG_OF_PERICENTER},
    {"MEAN_ANOMALY", &OMMElements::MEAN_ANOMALY},
    {"BSTAR", &OMMElements::BSTAR},
    {"MEAN_MOTION_DOT", &OMMElements::MEAN_MOTION_DOT},
    {"MEAN_MOTION_DDOT", &OMMElements::MEAN_MOTION_DDOT},
};
const IntKey kIntKeys[] = {
    {"NORAD_CAT_ID", &OMMElements::NORAD_CAT_ID},
    {"ELEMENT_SET_NO", &OMMElements::ELEMENT_SET_NO},
    {"REV_AT_EPOCH", &OMMElements::REV_AT_EPOCH},
    {"EPHEMERIS_TYPE", &OMMElements::EPHEMERIS_TYPE},
};

// Opens a file for reading; on failure the standard message, not the
// toolkit's own as well.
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
    return Platform::FromUtf8(text, std::strlen(text));
}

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

// Sorts as list.sort(TLEList::CompareNames) does (stable, CmpNoCase
// order), but lowers each name once rather than at every comparison.
// CmpNoCase compares character by character through towlower, an embedded
// NUL counting as the lowest character and a prefix coming first: the same
// as comparing the lowered texts.
void SortByName(TLEList& list)
{
    struct Key
    {
        std::size_t start, length;
        TLEList::iterator record;
    };
    std::vector<wchar_t> lowered;
    std::vector<Key> keys;
    keys.reserve(list.size());
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const std::size_t start = lowered.size();
        for (wxString::const_iterator c = it->name.begin(); c != it->name.end(); ++c)
            lowered.push_back(static_cast<wchar_t>(std::towlower(static_cast<wint_t>((*c).GetValue()))));
        keys.push_back(Key{start, lowered.size() - start, it});
    }
    const wchar_t* text = lowered.data();
    std::stable_sort(keys.begin(), keys.end(), [text](const Key& a, const Key& b) {
        const std::size_t n = std::min(a.length, b.length);
        for (std::size_t i = 0; i < n; ++i)
        {
            const wint_t x = static_cast<wint_t>(text[a.start + i]);
            const wint_t y = static_cast<wint_t>(text[b.start + i]);
            if (x != y)
                return x < y;
        }
        return a.length < b.length;
    });
    // Moving each record to the end in key order leaves the list sorted.
    for (const Key& k : keys)
        list.splice(list.end(), list, k.record);
}

} // namespace

// ---- The list ---------------------------------------------------------------------

void TLEList::Clear()
{
    clear();
}

void TLEList::Add(TLEData record)
{
    push_back(std::move(record));
}

bool TLEList::CompareNames(const TLEData& a, const TLEData& b)
{
    return a.name.CmpNoCase(b.name) < 0;
}

wxString TLEList::GetDesignation(TLEData record)
{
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
    std::string text = "\xEF\xBB\xBF";
    for (const TLEData& record : *this)
    {
        if (!nameFilter.empty() && !record.name.Contains(nameFilter))
            continue;
        text += record.name.utf8_string();
        text += '\n';
        text += record.line1.utf8_string();
        text += '\n';
        text += record.line2.utf8_string();
        text += '\n';
    }

    // Written beside the target and renamed over it only when complete, so
    // a failed save leaves the old file as it was.
    const wxFileName target(path);
    std::string temp =
        (target.GetPath() + "/." + target.GetFullName() + ".XXXXXX").fn_str().data();
    const int fd = mkstemp(&temp[0]);
    if (fd < 0)
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    struct stat existing;
    mode_t mode;
    if (stat(path.fn_str(), &existing) == 0)
        mode = existing.st_mode & 07777;
    else
    {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0)
    {
        // the temporary file's own mode stays: no reason to fail the save
    }
    bool ok = true;
    const char* data = text.data();
    size_t left = text.size();
    while (ok && left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ok = false;
        else
        {
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path.fn_str()) != 0)
        ok = false;
    if (!ok)
    {
        ::unlink(temp.c_str());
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

// ---- TLE text -----------------------------------------------------------------------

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
    bool result = true;
    bool reachedEnd = false;
    while (result && !lines.AtEnd())
    {
        wxString name = lines.Next(reachedEnd);
        if (reachedEnd)
            break; // a last line without a line end is never a name
        TrimBlanks(name);
        if (name.empty())
            continue;

        wxString line1 = lines.Next(reachedEnd);
        if (reachedEnd)
        {
            PZ_LOG_ERROR(kSource, function)
            ("TLE Format Error, unexpected end of file, Sat: %s\nFile: %s", Quoted(name), path);
            result = false;
            break;
        }
        TrimBlanks(line1);
        if (!isLine(line1, '1'))
        {
            PZ_LOG_ERROR(kSource, function)
            ("TLE Format Error, Bad Checksum, Sat: %s\nFile: %s", Quoted(name), path);
            result = false;
            break;
        }

        // A last line 2 without a line end still completes its record.
        wxString line2 = lines.Next(reachedEnd);
        if (reachedEnd && line2.empty())
        {
            PZ_LOG_ERROR(kSource, function)
            ("TLE Format Error, unexpected end of file, Sat: %s\nFile: %s", Quoted(name), path);
            result = false;
            break;
        }
        TrimBlanks(line2);
        if (!isLine(line2, '2'))
        {
            PZ_LOG_ERROR(kSource, function)
            ("TLE Format Error, Bad Checksum, Sat: %s\nFile: %s", Quoted(name), path);
            result = false;
            break;
        }
        Add(TLEData{std::move(name), std::move(line1), std::move(line2)});
    }
    if (!empty())
        SortByName(*this);
    return result;
}

// ---- OMM ------------------------------------------------------------------------------

bool TLEList::AddOMM(const OMMElements& record)
{
    wxString line1, line2;
    if (!OMMElements::ToTLE(record, line1, line2))
        return false;
    NoradSat check;
    if (!check.SetTLELines(record.OBJECT_NAME, line1, line2))
        return false;
    Add(TLEData{record.OBJECT_NAME, std::move(line1), std::move(line2)});
    return true;
}

namespace
{

// The members of an OMM object the reader takes; every other member is
// passed over.
enum JSONMember
{
    kObjectName,
    kObjectId,
    kEpoch,
    kClassification,
    kFirstNumber // the int keys, then the double keys, in the order of their tables
};
const int kIntMembers = static_cast<int>(sizeof kIntKeys / sizeof kIntKeys[0]);
const int kDoubleMembers = static_cast<int>(sizeof kDoubleKeys / sizeof kDoubleKeys[0]);
const int kMemberCount = kFirstNumber + kIntMembers + kDoubleMembers;

int MemberIndex(std::string_view name)
{
    static const std::unordered_map<std::string_view, int> index = [] {
        std::unordered_map<std::string_view, int> m{{"OBJECT_NAME", kObjectName},
                                                    {"OBJECT_ID", kObjectId},
                                                    {"EPOCH", kEpoch},
                                                    {"CLASSIFICATION_TYPE", kClassification}};
        for (int i = 0; i < kIntMembers; ++i)
            m[kIntKeys[i].key] = kFirstNumber + i;
        for (int i = 0; i < kDoubleMembers; ++i)
            m[kDoubleKeys[i].key] = kFirstNumber + kIntMembers + i;
        return m;
    }();
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

// Reads a JSON text whose top level should be an array of OMM objects
// without building the document: of each element only the members above
// are kept (a nested value in full, as the library's document builder
// would build it), and handed on. Of two members of one name the later
// counts, as in the document. A catalogue of tens of thousands of sets
// otherwise costs hundreds of thousands of allocations held at once.
class JSONArrayElements
{
public:
    using json = nlohmann::ordered_json;
    enum class Top
    {
        None,
        Null,
        Array,
        Other
    };

    // An element of the array: an object's members by JSONMember (null
    // when absent), or nothing when the element is not an object.
    struct Element
    {
        bool isObject = false;
        const json* member[kMemberCount] = {};
    };

    // Called with each element in order; returning false stops further
    // calls (the text is still read to its end, so a later syntax error is
    // still found).
    std::function<bool(const Element&)> onElement;
    Top top = Top::None;
    std::size_t elements = 0;
    bool failed = false;
    std::string error;

    bool null() { return Value(json(nullptr)); }
    bool boolean(bool v) { return Value(json(v)); }
    bool number_integer(json::number_integer_t v) { return Value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(json(v)); }
    bool string(json::string_t& v) { return Value(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Value(json(json::binary_t(std::move(v)))); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name)
    {
        if (top != Top::Array || !elementIsObject)
            return true;
        if (depth == 2)
            slot = MemberIndex(name);
        else if (!stack.empty() && stack.back()->is_object())
            nestedSlot = &(*stack.back())[name];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        failed = true;
        error = e.what();
        return false;
    }

private:
    // depth 0: the top level; 1: inside the array; 2: inside an element
    // object; more: inside a member's value.
    int depth = 0;
    bool elementIsObject = false;
    bool stopped = false;
    int slot = -1; // the JSONMember of the element member being read, or -1
    json values[kMemberCount];
    bool present[kMemberCount] = {};
    // The open containers of a kept member's value, innermost last; empty
    // while a member is passed over.
    std::vector<json*> stack;
    json* nestedSlot = nullptr; // where the next value of an open object goes

    void Hand(bool isObject)
    {
        ++elements;
        if (!stopped && onElement)
        {
            Element e;
            e.isObject = isObject;
            for (int i = 0; isObject && i < kMemberCount; ++i)
                e.member[i] = present[i] ? &values[i] : nullptr;
            if (!onElement(e))
                stopped = true;
        }
        for (int i = 0; i < kMemberCount; ++i)
            if (present[i])
            {
                values[i] = json();
                present[i] = false;
            }
        stack.clear();
    }
    json* Keep(json&& value)
    {
        if (depth == 2)
        {
            if (slot < 0)
                return nullptr;
            present[slot] = true;
            values[slot] = std::move(value);
            return &values[slot];
        }
        if (stack.empty())
            return nullptr;
        json& container = *stack.back();
        if (container.is_array())
        {
            container.push_back(std::move(value));
            return &container.back();
        }
        *nestedSlot = std::move(value);
        return nestedSlot;
    }
    bool Value(json&& value)
    {
        if (depth == 0)
            top = value.is_null() ? Top::Null : Top::Other;
        else if (top == Top::Array && depth == 1)
            Hand(false);
        else if (top == Top::Array && elementIsObject)
            Keep(std::move(value));
        return true;
    }
    bool Open(json::value_t type)
    {
        // A kept member's value is written out by recursion (and so would
        // be any nesting the reader were to build): deep texts are refused.
        if (depth >= qzJSON::MaxDepth)
        {
            failed = true;
            error = qzJSON::NestingError;
            return false;
        }
        if (depth == 0)
            top = type == json::value_t::array ? Top::Array : Top::Other;
        else if (top == Top::Array && depth == 1)
        {
            elementIsObject = type == json::value_t::object;
            slot = -1;
        }
        else if (top == Top::Array && elementIsObject)
        {
            if (json* container = Keep(json(type)))
                stack.push_back(container);
        }
        ++depth;
        return true;
    }
    bool Close()
    {
        --depth;
        if (top != Top::Array || depth == 0)
            return true;
        if (depth == 1)
        {
            Hand(elementIsObject);
            elementIsObject = false;
        }
        else if (!stack.empty())
            stack.pop_back();
        return true;
    }
};

} // namespace
bool TLEList::LoadJSONFile(wxString path)
{
    const char* const function = "TLEList::LoadJSONFile";
    wxFile file;
    if (!OpenQuietly(file, path))
        return false;
    std::string bytes;
    {
        wxFileInputStream fileStream(file);
        bytes.resize(static_cast<size_t>(std::max<wxFileOffset>(fileStream.GetLength(), 0)));
        if (!bytes.empty())
            fileStream.Read(&bytes[0], bytes.size());
        if (fileStream.LastRead() != bytes.size())
        {
            qzFileCommon::FileReadErrorMessage(path);
            return false;
        }
    }

    // The sets are gathered while the text is read and added once it has
    // been read whole: a syntax error anywhere loads nothing. The first
    // element that cannot be taken ends the gathering, and its message is
    // given in its place, after the sets before it.
    std::deque<OMMElements> records; // grows without moving the records
    struct Refusal
    {
        bool any = false;
        wxString key, name, shown; // no key: not an object
    } refusal;

    JSONArrayElements reader;
    reader.onElement = [&](const JSONArrayElements::Element& object) -> bool {
        if (!object.isObject)
        {
            refusal.any = true;
            return false;
        }
        auto text = [&](int member) {
            return object.member[member] ? qzJSON::ValueText(*object.member[member]) : wxString();
        };
        OMMElements record;
        record.OBJECT_NAME = text(kObjectName);
        record.OBJECT_ID = text(kObjectId);
        record.EPOCH = text(kEpoch);
        record.CLASSIFICATION_TYPE = text(kClassification);

        // A number may also be written as a string holding it (Space-Track
        // does so); null and a missing member leave 0.
        auto member = [&](int index, const char* key, bool integer, double& number,
                          int& whole) -> bool {
            const nlohmann::ordered_json* it = object.member[index];
            if (!it || it->is_null())
                return true;
            ValueState state = ValueState::Invalid;
            wxString shown;
            if (it->is_number())
            {
                // as qzJSON::ReadDouble and ReadInt take the member found here
                if (!integer)
                    number = it->get<double>();
                else if (it->is_number_unsigned())
                    whole = static_cast<int>(it->get<std::uint64_t>());
                else if (it->is_number_integer())
                    whole = static_cast<int>(it->get<std::int64_t>());
                return true;
            }
            if (it->is_string())
            {
                shown = FromUtf8(it->get_ref<const std::string&>().c_str());
                state = integer ? ParseIntText(shown, whole) : ParseDoubleText(shown, number);
            }
            else
                shown = FromUtf8(it->dump().c_str());
            if (state == ValueState::Invalid)
            {
                refusal = Refusal{true, key, record.OBJECT_NAME, shown};
                return false;
            }
            return true;
        };
        double unusedDouble = 0;
        int unusedInt = 0;
        for (int i = 0; i < kIntMembers; ++i)
            if (!member(kFirstNumber + i, kIntKeys[i].key, true, unusedDouble, record.*kIntKeys[i].member))
                return false;
        for (int i = 0; i < kDoubleMembers; ++i)
            if (!member(kFirstNumber + kIntMembers + i, kDoubleKeys[i].key, false,
                        record.*kDoubleKeys[i].member, unusedInt))
                return false;
        if (record.NORAD_CAT_ID < 0)
        {
            refusal = Refusal{true, "NORAD_CAT_ID", record.OBJECT_NAME, text(kFirstNumber)};
            return false;
        }
        records.push_back(std::move(record));
        return true;
    };

    try
    {
        nlohmann::ordered_json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &reader);
    }
    catch (const std::exception& e)
    {
        reader.failed = true;
        reader.error = e.what();
    }
    if (reader.failed)
    {
        qzJSON::LogLibraryError(reader.error.c_str());
        PZ_LOG_ERROR(kSource, function)("Invalid JSON file.");
        return false;
    }
    if (reader.top == JSONArrayElements::Top::Null)
    {
        PZ_LOG_ERROR(kSource, function)("Invalid JSON file.");
        return false;
    }
    if (reader.top != JSONArrayElements::Top::Array || reader.elements == 0)
    {
        PZ_LOG_ERROR(kSource, function)("Invalid JSON TLE file.");
        return false;
    }

    bool result = true;
    for (OMMElements& record : records)
        if (!(result = AddOMM(record)))
            break;
    if (result && refusal.any)
    {
        if (refusal.key.empty())
            PZ_LOG_ERROR(kSource, function)("Invalid JSON TLE file.");
        else
            InvalidValueMessage(function, refusal.key, refusal.name, refusal.shown, path);
        result = false;
    }
    if (!empty())
        SortByName(*this);
    return result;
}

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
    // place. A row shorter than a column's position lacks that cell.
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
    auto cellOf = [&](const char* key, int row) -> const wxString* {
        const int position = column(key);
        const std::vector<wxString>& cells = table.rows[static_cast<std::size_t>(row)];
        if (position < 0 || static_cast<std::size_t>(position) >= cells.size())
            return nullptr;
        return &cells[static_cast<std::size_t>(position)];
    };
    bool result = true;
    const int rowCount = static_cast<int>(table.rows.size());
    wxString scratch;
    for (int row = 0; row < rowCount && result; ++row)
    {
        OMMElements record;
        const wxString* nameCell = cellOf("OBJECT_NAME", row);
        if (!nameCell)
        {
            PZ_LOG_ERROR(kSource, function)("Error in CSV TLE file format: %s", path);
            ++skippedRecords;
            continue;
        }
        record.OBJECT_NAME = Unquoted(*nameCell, scratch);

        // The columns in the order they are asked for; a row lacking one of
        // them is skipped without a message.
        bool complete = true;
        auto text = [&](const char* key, wxString& out) {
            const wxString* cell = complete ? cellOf(key, row) : nullptr;
            if (cell)
                out = Unquoted(*cell, scratch);
            else
                complete = false;
        };
        auto number = [&](const char* key, double* d, int* i) {
            if (!complete || !result)
                return;
            const wxString* cell = cellOf(key, row);
            if (!cell)
            {
                complete = false;
                return;
            }
            const wxString& value = Unquoted(*cell, scratch);
            const ValueState state = d ? ParseDoubleText(value, *d) : ParseIntText(value, *i);
            if (state == ValueState::Invalid || (i == &record.NORAD_CAT_ID && *i < 0))
            {
                InvalidValueMessage(function, key, record.OBJECT_NAME, value, path);
                result = false;
            }
        };
        text("OBJECT_ID", record.OBJECT_ID);
        text("EPOCH", record.EPOCH);
        number("MEAN_MOTION", &record.MEAN_MOTION, nullptr);
        number("ECCENTRICITY", &record.ECCENTRICITY, nullptr);
        number("INCLINATION", &record.INCLINATION, nullptr);
        number("RA_OF_ASC_NODE", &record.RA_OF_ASC_NODE, nullptr);
        number("ARG_OF_PERICENTER", &record.ARG_OF_PERICENTER, nullptr);
        number("MEAN_ANOMALY", &record.MEAN_ANOMALY, nullptr);
        number("EPHEMERIS_TYPE", nullptr, &record.EPHEMERIS_TYPE);
        text("CLASSIFICATION_TYPE", record.CLASSIFICATION_TYPE);
        number("NORAD_CAT_ID", nullptr, &record.NORAD_CAT_ID);
        number("ELEMENT_SET_NO", nullptr, &record.ELEMENT_SET_NO);
        number("REV_AT_EPOCH", nullptr, &record.REV_AT_EPOCH);
        number("BSTAR", &record.BSTAR, nullptr);
        number("MEAN_MOTION_DOT", &record.MEAN_MOTION_DOT, nullptr);
        number("MEAN_MOTION_DDOT", &record.MEAN_MOTION_DDOT, nullptr);
        if (result && complete)
            result = AddOMM(record);
        else if (!complete)
            ++skippedRecords;
    }
    if (!empty())
        SortByName(*this);
    return result;
}

bool TLEList::LoadXMLFile(wxString path)
{
    const char* const function = "TLEList::LoadXMLFile";
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.utf8_str().data());
    if (!parsed)
    {
        PZ_LOG_ERROR(kSource, function)("Error loading XML file:\n%s", path);
        return false;
    }
    const pugi::xml_node root = document.first_child();
    const wxString rootName = FromUtf8(root.name());
    if (rootName != "ndm")
    {
        PZ_LOG_ERROR(kSource, function)
        ("XML file is not valid NDM format.\n%s\nType: %s\n", path, Quoted(rootName));
        return false;
    }
    m_readingPath = path;
    bool result = true;
    for (pugi::xml_node omm = root.child("omm"); omm && result; omm = omm.next_sibling("omm"))
    {
        const size_t before = size();
        result = LoadXMLOMM(omm);
        if (result && size() == before)
            ++skippedRecords;
    }
    m_readingPath.clear();
    if (!result)
    {
        PZ_LOG_ERROR(kSource, function)("Error in XML-NDM file:\n%s", path);
        return false;
    }
    return true;
}

bool TLEList::LoadXMLOMM(const pugi::xml_node& omm)
{
    OMMElements record;
    bool result = true;
    for (pugi::xml_node body = omm.child("body"); body && result; body = body.next_sibling("body"))
    {
        for (pugi::xml_node segment = body.child("segment"); segment && result;
             segment = segment.next_sibling("segment"))
        {
            for (pugi::xml_node part = segment.first_child(); part && result;
                 part = part.next_sibling())
            {
                const std::string_view name = part.name();
                if (name == "metadata")
                    result = LoadXMLMetadata(part, record);
                else if (name == "data")
                {
                    for (pugi::xml_node item = part.first_child(); item && result;
                         item = item.next_sibling())
                    {
                        const std::string_view itemName = item.name();
                        if (itemName == "meanElements")
                            result = LoadXMLMeanElements(item, record);
                        else if (itemName == "tleParameters")
                            result = LoadXMLTLEParameters(item, record);
                    }
                }
            }
            if (result)
                result = AddOMM(record);
        }
    }
    return result;
}

bool TLEList::LoadXMLMetadata(const pugi::xml_node& metadata, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLMetadata";
    bool result = true;
    for (pugi::xml_node item = metadata.first_child(); item && result; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        const wxString text = FromUtf8(item.child_value());
        if (name == "OBJECT_NAME")
            record.OBJECT_NAME = text;
        else if (name == "OBJECT_ID")
            record.OBJECT_ID = text;
        else if (name == "CENTER_NAME")
        {
            if (text != L"EARTH")
            {
                PZ_LOG_ERROR(kSource, function)
                ("Invalid orbit center: %s, on satellite: %s\nOnly EARTH centered orbits accepted by "
                 "this application.",
                 Quoted(text), Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
        else if (name == "TIME_SYSTEM")
        {
            if (text != L"UTC")
            {
                PZ_LOG_ERROR(kSource, function)
                ("Invalid time system: %s, on satellite: %s\nOnly UTC time accepted by this "
                 "application.",
                 Quoted(text), Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
        else if (name == "MEAN_ELEMENT_THEORY")
        {
            // Publishers write SGP4 for every general-perturbations set, deep-space
            // ones included: it leaves the model to the orbit's period (SGP4 or SDP4).
            if (text == L"SGP")
                record.EPHEMERIS_TYPE = 1;
            else if (text == L"SGP4")
                record.EPHEMERIS_TYPE = 0;
            else if (text == L"SDP4")
                record.EPHEMERIS_TYPE = 3;
            else if (text == L"SGP8")
                record.EPHEMERIS_TYPE = 4;
            else if (text == L"SDP8")
                record.EPHEMERIS_TYPE = 5;
            else
            {
                PZ_LOG_ERROR(kSource, function)
                ("Unrecognised Mean Element Theory: %s, on satellite: %s", Quoted(text),
                 Quoted(record.OBJECT_NAME));
                result = false;
            }
        }
    }
    return result;
}

namespace
{

bool ReadXMLDouble(const pugi::xml_node& item, const wxString& text, const char* function,
                   const OMMElements& record, const wxString& path, double& value)
{
    if (ParseDoubleText(text, value) != ValueState::Invalid)
        return true;
    InvalidValueMessage(function, FromUtf8(item.name()), record.OBJECT_NAME, text, path);
    return false;
}

bool ReadXMLInt(const pugi::xml_node& item, const wxString& text, const char* function,
                const OMMElements& record, const wxString& path, int& value)
{
    if (ParseIntText(text, value) != ValueState::Invalid)
        return true;
    InvalidValueMessage(function, FromUtf8(item.name()), record.OBJECT_NAME, text, path);
    return false;
}

} // namespace

bool TLEList::LoadXMLMeanElements(const pugi::xml_node& meanElements, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLMeanElements";
    for (pugi::xml_node item = meanElements.first_child(); item; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        const wxString text = FromUtf8(item.child_value());
        if (name == "EPOCH")
        {
            record.EPOCH = text;
            continue;
        }
        for (const DoubleKey& k : kDoubleKeys)
        {
            if (name != k.key || k.member == &OMMElements::BSTAR ||
                k.member == &OMMElements::MEAN_MOTION_DOT || k.member == &OMMElements::MEAN_MOTION_DDOT)
                continue;
            if (!ReadXMLDouble(item, text, function, record, m_readingPath, record.*k.member))
                return false;
        }
    }
    return true;
}

bool TLEList::LoadXMLTLEParameters(const pugi::xml_node& tleParameters, OMMElements& record)
{
    const char* const function = "TLEList::LoadXMLTLEParameters";
    for (pugi::xml_node item = tleParameters.first_child(); item; item = item.next_sibling())
    {
        const std::string_view name = item.name();
        const wxString text = FromUtf8(item.child_value());
        if (name == "EPHEMERIS_TYPE")
        {
            int type = 0;
            if (!ReadXMLInt(item, text, function, record, m_readingPath, type))
                return false;
            if (record.EPHEMERIS_TYPE == 0)
                record.EPHEMERIS_TYPE = type;
            else if (type != 0 && type != record.EPHEMERIS_TYPE)
                PZ_LOG_WARNING(kSource, function)
            ("Warning, EPHEMERIS_TYPE does not match MEAN_ELEMENT_THEORY, on Satellite: "
             "%s\nProceeding with default.",
             Quoted(record.OBJECT_NAME));
        }
        else if (name == "CLASSIFICATION_TYPE")
            record.CLASSIFICATION_TYPE = text;
        else if (name == "NORAD_CAT_ID" || name == "ELEMENT_SET_NO" || name == "REV_AT_EPOCH")
        {
            int* target = name == "NORAD_CAT_ID"     ? &record.NORAD_CAT_ID
                          : name == "ELEMENT_SET_NO" ? &record.ELEMENT_SET_NO
                                                     : &record.REV_AT_EPOCH;
            if (!ReadXMLInt(item, text, function, record, m_readingPath, *target))
                return false;
            if (target == &record.NORAD_CAT_ID && *target < 0)
            {
                InvalidValueMessage(function, "NORAD_CAT_ID", record.OBJECT_NAME, text, m_readingPath);
                return false;
            }
        }
        else if (name == "BSTAR" || name == "MEAN_MOTION_DOT" || name == "MEAN_MOTION_DDOT")
        {
            double* target = name == "BSTAR"             ? &record.BSTAR
                             : name == "MEAN_MOTION_DOT" ? &record.MEAN_MOTION_DOT
                                                         : &record.MEAN_MOTION_DDOT;
            if (!ReadXMLDouble(item, text, function, record, m_readingPath, *target))
                return false;
        }
    }
    return true;
}
