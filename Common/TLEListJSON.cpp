// The OMM JSON reader: a top-level array of element-set objects, read
// element by element as the text goes by.
#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/TLEListShared.h"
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

// Numbers beyond the double range (1e999) that are members of the array's
// element objects are rewritten as strings holding their text, so that the
// element reader refuses that one set with the invalid-value message: the
// parser would refuse the whole file. Anywhere else such a number still
// refuses the file. One pass over the text; a copy only when one is found.
void QuoteOverflowingMembers(std::string& bytes)
{
    std::string out;
    bool copying = false;
    std::size_t copied = 0; // bytes before this are in out
    bool inString = false, escaped = false;
    long depth = 0;
    char level1 = 0, level2 = 0; // the containers at depths 1 and 2
    char last = 0;               // the last character outside strings, blanks aside
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const char c = bytes[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
            {
                inString = false;
                last = c;
            }
            continue;
        }
        switch (c)
        {
            case '"':
                inString = true;
                continue;
            case '[':
            case '{':
                ++depth;
                if (depth == 1)
                    level1 = c;
                else if (depth == 2)
                    level2 = c;
                break;
            case ']':
            case '}':
                --depth;
                break;
            case ' ':
            case '\t':
            case '\r':
            case '\n':
                continue;
            default:
                break;
        }
        if ((c == '-' || (c >= '0' && c <= '9')) && depth == 2 && level1 == '[' && level2 == '{' &&
            last == ':')
        {
            std::size_t end = i;
            while (end < n && (bytes[end] == '-' || bytes[end] == '+' || bytes[end] == '.' ||
                               bytes[end] == 'e' || bytes[end] == 'E' ||
                               (bytes[end] >= '0' && bytes[end] <= '9')))
                ++end;
            const std::string token = bytes.substr(i, end - i);
            std::size_t used = 0;
            const double value = Platform::StrToDoubleC(token.c_str(), &used);
            if (used == token.size() && std::isinf(value))
            {
                copying = true;
                out.append(bytes, copied, i - copied);
                out += '"';
                out += token;
                out += '"';
                copied = end;
            }
            i = end - 1;
            last = '0';
            continue;
        }
        last = c;
    }
    if (copying)
    {
        out.append(bytes, copied, std::string::npos);
        bytes.swap(out);
    }
}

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
    QuoteOverflowingMembers(bytes);
    m_readingPath = path;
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
        // Strings lose the white space around them; other values read as
        // their JSON text.
        auto text = [&](int member) {
            return object.member[member] ? TrimmedValue(qzJSON::ValueText(*object.member[member]))
                                         : wxString();
        };
        OMMElements record;
        record.OBJECT_NAME = text(kObjectName);
        record.OBJECT_ID = text(kObjectId);
        record.EPOCH = text(kEpoch);
        record.CLASSIFICATION_TYPE = text(kClassification);
        // The set as the message names it: its name, else its catalogue number.
        auto shownName = [&]() {
            return IsBlank(record.OBJECT_NAME) ? text(kFirstNumber) : record.OBJECT_NAME;
        };

        // A number may also be written as a string holding it (Space-Track
        // does so); null and a missing member leave 0. An integer member
        // takes a JSON number only when it is a whole number of int's range
        // (25544.0 is 25544; 25544.5 and 4294992840 are refused, not cut).
        auto member = [&](int index, const char* key, bool integer, double& number,
                          int& whole) -> bool {
            const nlohmann::ordered_json* it = object.member[index];
            if (!it || it->is_null())
                return true;
            ValueState state = ValueState::Invalid;
            wxString shown;
            if (it->is_number())
            {
                const double v = it->get<double>();
                if (!integer)
                {
                    number = v;
                    return true;
                }
                if (it->is_number_unsigned())
                {
                    const std::uint64_t u = it->get<std::uint64_t>();
                    if (u <= static_cast<std::uint64_t>(INT_MAX))
                    {
                        whole = static_cast<int>(u);
                        return true;
                    }
                }
                else if (it->is_number_integer())
                {
                    const std::int64_t i = it->get<std::int64_t>();
                    if (i >= INT_MIN && i <= INT_MAX)
                    {
                        whole = static_cast<int>(i);
                        return true;
                    }
                }
                else if (v >= INT_MIN && v <= INT_MAX && v == std::floor(v))
                {
                    whole = static_cast<int>(v);
                    return true;
                }
                shown = FromUtf8(it->dump().c_str());
            }
            else if (it->is_string())
            {
                shown = TrimmedValue(FromUtf8(it->get_ref<const std::string&>().c_str()));
                state = integer ? ParseIntText(shown, whole) : ParseDoubleText(shown, number);
            }
            else
                shown = FromUtf8(it->dump().c_str());
            if (state == ValueState::Invalid)
            {
                refusal = Refusal{true, key, shownName(), shown};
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
            refusal = Refusal{true, "NORAD_CAT_ID", shownName(), text(kFirstNumber)};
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
