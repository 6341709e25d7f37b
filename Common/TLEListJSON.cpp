// The OMM JSON reader: a top-level array of element-set objects, read
// element by element as the text goes by.
#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/TLEListJSONScan.h"
#include "Common/TLEListShared.h"
#include "Common/TextFileLines.h"
#include "Common/zwxFileCommon.h"
#include "Common/zwxJSON.h"

#include <wx/file.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace TLEListShared;
using namespace TLEListJSONScan;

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
        // a member given to the parser as "": its text is read from here
        const LongString* longText[kMemberCount] = {};
    };

    // Called with each element in order; returning false stops further
    // calls (the text is still read to its end, so a later syntax error is
    // still found).
    std::function<bool(const Element&)> onElement;
    // The strings given to the parser as "" whose text a member may need,
    // in the order of the text.
    const std::vector<LongString>* longStrings = nullptr;
    Top top = Top::None;
    std::size_t elements = 0;
    bool failed = false;
    std::string error;

    bool null() { return Value(json(nullptr)); }
    bool boolean(bool v) { return Value(json(v)); }
    bool number_integer(json::number_integer_t v) { return Value(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(json(v)); }
    bool string(json::string_t& v)
    {
        const LongString* cut = CountString();
        return Value(json(std::move(v)), cut);
    }
    bool binary(json::binary_t& v) { return Value(json(json::binary_t(std::move(v)))); }
    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name)
    {
        CountString();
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
    const LongString* longText[kMemberCount] = {};
    std::size_t strings = 0;  // the strings of the text so far, keys included
    std::size_t nextLong = 0; // the next of longStrings

    const LongString* CountString()
    {
        const std::size_t ordinal = strings++;
        if (longStrings && nextLong < longStrings->size() &&
            (*longStrings)[nextLong].ordinal == ordinal)
            return &(*longStrings)[nextLong++];
        return nullptr;
    }

    void Hand(bool isObject)
    {
        ++elements;
        if (!stopped && onElement)
        {
            Element e;
            e.isObject = isObject;
            for (int i = 0; isObject && i < kMemberCount; ++i)
            {
                e.member[i] = present[i] ? &values[i] : nullptr;
                e.longText[i] = present[i] ? longText[i] : nullptr;
            }
            if (!onElement(e))
                stopped = true;
        }
        for (int i = 0; i < kMemberCount; ++i)
            if (present[i])
            {
                values[i] = json();
                longText[i] = nullptr;
                present[i] = false;
            }
        stack.clear();
    }
    json* Keep(json&& value, const LongString* cut = nullptr)
    {
        if (depth == 2)
        {
            if (slot < 0)
                return nullptr;
            present[slot] = true;
            longText[slot] = cut;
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
    bool Value(json&& value, const LongString* cut = nullptr)
    {
        if (depth == 0)
            top = value.is_null() ? Top::Null : Top::Other;
        else if (top == Top::Array && depth == 1)
            Hand(false);
        else if (top == Top::Array && elementIsObject)
            Keep(std::move(value), cut);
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

// Whether an element member of this name is one the reader keeps.
bool KeptOMMMember(std::string_view name)
{
    return MemberIndex(name) >= 0;
}

// The file's text as UTF-8, decoded as every text file is. False, logged,
// when it cannot be read whole.
bool ReadJSONText(const wxString& path, std::string& bytes)
{
    wxFile file;
    if (!OpenQuietly(file, path))
        return false;
    wxFileInputStream fileStream(file);
    bytes.resize(static_cast<size_t>(std::max<wxFileOffset>(fileStream.GetLength(), 0)));
    if (!bytes.empty())
        fileStream.Read(&bytes[0], bytes.size());
    if (fileStream.LastRead() != bytes.size())
    {
        qzFileCommon::FileReadErrorMessage(path);
        return false;
    }
    Platform::TextToUtf8(bytes);
    return true;
}

// The element that ended the gathering of sets: no key when it was not an
// object, else the member that could not be taken.
struct Refusal
{
    bool any = false;
    wxString key, name, shown;
};

// Takes the elements of the array as OMM records, in order, until one
// cannot be taken; that one's refusal is kept for its message.
class OMMElementTaker
{
public:
    using Element = JSONArrayElements::Element;

    // text: the text the long strings are read from.
    OMMElementTaker(const std::string& text, std::deque<OMMElements>& records, Refusal& refusal)
        : m_text(text), m_records(records), m_refusal(refusal)
    {
    }

    bool operator()(const Element& object)
    {
        if (!object.isObject)
        {
            m_refusal.any = true;
            return false;
        }
        OMMElements record;
        ReadText(object, kObjectName, record.OBJECT_NAME);
        ReadText(object, kObjectId, record.OBJECT_ID);
        ReadText(object, kEpoch, record.EPOCH);
        ReadText(object, kClassification, record.CLASSIFICATION_TYPE);
        double unusedDouble = 0;
        int unusedInt = 0;
        for (int i = 0; i < kIntMembers; ++i)
            if (!ReadNumber(object, record, kFirstNumber + i, kIntKeys[i].key, true, false,
                            unusedDouble, record.*kIntKeys[i].member))
                return false;
        for (int i = 0; i < kDoubleMembers; ++i)
            if (!ReadNumber(object, record, kFirstNumber + kIntMembers + i, kDoubleKeys[i].key,
                            false, kDoubleKeys[i].orbital, record.*kDoubleKeys[i].member,
                            unusedInt))
                return false;
        if (record.NORAD_CAT_ID < 0)
        {
            m_refusal = Refusal{true, "NORAD_CAT_ID", ShownName(object, record),
                                Quoted(Text(object, kFirstNumber))};
            return false;
        }
        m_records.emplace_back();
        MoveRecord(record, m_records.back());
        return true;
    }

private:
    // Strings lose the white space around them; other values read as
    // their JSON text. Decoded straight into the record.
    void ReadText(const Element& object, int member, wxString& out) const
    {
        out.clear();
        const nlohmann::ordered_json* value = object.member[member];
        if (!value)
            return;
        if (const LongString* text = object.longText[member])
            DecodeJSONString(m_text.data() + text->start, text->length, out);
        else if (value->is_string())
        {
            const std::string& bytes = value->get_ref<const std::string&>();
            TextFileLines::AssignUtf8(out, bytes.data(), bytes.size());
        }
        else
            out = qzJSON::ValueText(*value);
        TrimValue(out);
    }
    wxString Text(const Element& object, int member) const
    {
        wxString out;
        ReadText(object, member, out);
        return out;
    }
    // The set as the message names it: its name, else its catalogue number
    // (cut as the message cuts it: a name may be megabytes long).
    wxString ShownName(const Element& object, const OMMElements& record) const
    {
        return IsBlank(record.OBJECT_NAME) ? Quoted(Text(object, kFirstNumber))
                                           : Quoted(record.OBJECT_NAME);
    }

    // A number may also be written as a string holding it (Space-Track
    // does so); null, a blank string and a missing member leave 0, except
    // for an orbital element, whose set is then refused. An integer member
    // takes a JSON number only when it is a whole number of int's range
    // (25544.0 is 25544; 25544.5 and 4294992840 are refused, not cut).
    bool ReadNumber(const Element& object, const OMMElements& record, int index, const char* key,
                    bool integer, bool orbital, double& number, int& whole)
    {
        const nlohmann::ordered_json* it = object.member[index];
        if (!it || it->is_null())
        {
            if (!orbital)
                return true;
            m_refusal = Refusal{true, key, ShownName(object, record), wxString()};
            return false;
        }
        ValueState state = ValueState::Invalid;
        wxString shown;
        if (it->is_number())
        {
            if (!integer)
            {
                number = it->get<double>();
                return true;
            }
            if (TakeWhole(*it, whole))
                return true;
            shown = FromUtf8(it->dump().c_str());
        }
        else if (it->is_string())
        {
            // read as far as a first NUL, as from the parser's text
            if (const LongString* text = object.longText[index])
            {
                DecodeJSONString(m_text.data() + text->start, text->length, shown);
                const std::size_t nul = shown.find(L'\0');
                if (nul != wxString::npos)
                    shown.erase(nul);
            }
            else
                AssignUtf8(shown, it->get_ref<const std::string&>().c_str());
            TrimValue(shown);
            state = integer ? ParseIntText(shown, whole) : ParseDoubleText(shown, number);
            if (state == ValueState::Missing && orbital)
                state = ValueState::Invalid;
        }
        else
            shown = FromUtf8(it->dump().c_str());
        if (state == ValueState::Invalid)
        {
            m_refusal = Refusal{true, key, ShownName(object, record), Quoted(shown)};
            return false;
        }
        return true;
    }
    // A JSON number that is a whole number of int's range.
    static bool TakeWhole(const nlohmann::ordered_json& value, int& whole)
    {
        if (value.is_number_unsigned())
        {
            const std::uint64_t u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT_MAX))
                return false;
            whole = static_cast<int>(u);
            return true;
        }
        if (value.is_number_integer())
        {
            const std::int64_t i = value.get<std::int64_t>();
            if (i < INT_MIN || i > INT_MAX)
                return false;
            whole = static_cast<int>(i);
            return true;
        }
        const double v = value.get<double>();
        if (!(v >= INT_MIN && v <= INT_MAX && v == std::floor(v)))
            return false;
        whole = static_cast<int>(v);
        return true;
    }

    const std::string& m_text;
    std::deque<OMMElements>& m_records;
    Refusal& m_refusal;
};

// Reads the text through the element reader, each element handed to
// onElement; a parse error is noted in the reader, not thrown.
JSONArrayElements ParseElements(const std::string& text, const std::vector<LongString>* cutStrings,
                                const std::function<bool(const JSONArrayElements::Element&)>& onElement)
{
    JSONArrayElements reader;
    reader.onElement = onElement;
    reader.longStrings = cutStrings;
    try
    {
        nlohmann::ordered_json::sax_parse(text.data(), text.data() + text.size(), &reader);
    }
    catch (const std::exception& e)
    {
        reader.failed = true;
        reader.error = e.what();
    }
    return reader;
}

// The message for a text that was read whole but holds no array of sets
// (logged); true when it is such an array.
bool TopIsArrayOfSets(const JSONArrayElements& reader, const char* function)
{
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
    return true;
}

} // namespace

bool TLEList::LoadJSONFile(wxString path)
{
    const char* const function = "TLEList::LoadJSONFile";
    std::string bytes;
    if (!ReadJSONText(path, bytes))
        return false;

    // The sets are gathered while the text is read and added once it has
    // been read whole: a syntax error anywhere loads nothing. The first
    // element that cannot be taken ends the gathering, and its message is
    // given in its place, after the sets before it.
    QuoteOverflowingMembers(bytes);
    m_readingPath = path;
    std::deque<OMMElements> records; // grows without moving the records
    Refusal refusal;

    // Long strings are read from the text itself, not by the parser.
    std::string cut;
    std::vector<LongString> longStrings;
    const bool wasCut = CutLongStrings(bytes, KeptOMMMember, cut, longStrings);

    OMMElementTaker take(bytes, records, refusal);
    auto gather = [&](const std::string& text, const std::vector<LongString>* cutStrings) {
        records.clear();
        refusal = Refusal();
        return ParseElements(text, cutStrings, std::ref(take));
    };
    JSONArrayElements reader = gather(wasCut ? cut : bytes, wasCut ? &longStrings : nullptr);
    if (reader.failed && wasCut)
        reader = gather(bytes, nullptr); // for the parser's own message on the text as it is
    if (!TopIsArrayOfSets(reader, function))
        return false;

    NoradSat check;
    const ScopedSlot<NoradSat> checking(m_check, check);
    bool result = true;
    for (OMMElements& record : records)
        if (!(result = AddOMM(record, function)))
            break;
    if (result && refusal.any)
    {
        if (refusal.key.empty())
            PZ_LOG_ERROR(kSource, function)("Invalid JSON TLE file.");
        else
            InvalidValueMessage(function, refusal.key, refusal.name, refusal.shown, path);
        result = false;
    }
    m_readingPath.clear();
    if (!empty())
        SortByName(*this);
    return result;
}
