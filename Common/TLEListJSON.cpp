// The OMM JSON reader: a top-level array of element-set objects, read
// element by element as the text goes by.
#include "Common/TLEList.h"

#include "Common/Log.h"
#include "Common/NoradSat.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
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
#include <cstring>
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

// A string of the text that the parser was given as "" (it would build two
// copies of it, byte by byte): where its content lies in the text, and its
// place among the text's strings, keys included.
struct LongString
{
    std::size_t start, length, ordinal;
};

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

// How deep a scan outside strings stands in the text's containers, and which
// containers hold it at depths 1 and 2.
struct Nesting
{
    long depth = 0;
    char level1 = 0, level2 = 0;

    // Takes one character outside strings; false for a blank, which the
    // scan passes over.
    bool Step(char c)
    {
        switch (c)
        {
            case '[':
            case '{':
                ++depth;
                if (depth == 1)
                    level1 = c;
                else if (depth == 2)
                    level2 = c;
                return true;
            case ']':
            case '}':
                --depth;
                return true;
            case ' ':
            case '\t':
            case '\r':
            case '\n':
                return false;
            default:
                return true;
        }
    }
    // Within an element object of a top-level array.
    bool InElement() const { return level1 == '[' && level2 == '{'; }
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
    Nesting nesting;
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
        if (c == '"')
        {
            inString = true;
            continue;
        }
        if (!nesting.Step(c))
            continue;
        if ((c == '-' || (c >= '0' && c <= '9')) && nesting.depth == 2 && nesting.InElement() &&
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

// Strings longer than this are not given to the parser: it would copy each
// byte into two buffers of its own, and a name may be megabytes long.
const std::size_t kLongString = 65536;

bool Hex4(const char* s, std::size_t n, std::size_t at, unsigned& value)
{
    if (at + 4 > n)
        return false;
    value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
    {
        const char c = s[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// Whether the parser would take a string's content (between its quotes):
// no control characters, UTF-8, only JSON's escapes, surrogates in pairs.
// A string it would refuse is left to it, for its own message.
bool PlainJSONString(const char* s, std::size_t n)
{
    if (!Platform::IsValidUtf8(s, n))
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20)
            return false;
        if (c != '\\')
            continue;
        if (++i >= n)
            return false;
        switch (s[i])
        {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                break;
            case 'u':
            {
                unsigned u = 0, low = 0;
                if (!Hex4(s, n, i + 1, u) || (u >= 0xDC00 && u <= 0xDFFF))
                    return false;
                i += 4;
                if (u >= 0xD800 && u <= 0xDBFF)
                {
                    if (i + 2 >= n || s[i + 1] != '\\' || s[i + 2] != 'u' ||
                        !Hex4(s, n, i + 3, low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    i += 6;
                }
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// The text of a string PlainJSONString accepted, as the parser and
// TextFileLines::AssignUtf8 would make it, written straight into out.
void DecodeJSONString(const char* s, std::size_t n, wxString& out)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < n; ++i)
        characters += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    out.clear();
    out.reserve(characters);
    wchar_t piece[4096];
    std::size_t used = 0;
    for (std::size_t i = 0; i < n;)
    {
        std::uint32_t c = static_cast<unsigned char>(s[i]);
        if (c == '\\')
        {
            const char e = s[i + 1];
            i += 2;
            switch (e)
            {
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'u':
                {
                    unsigned u = 0, low = 0;
                    Hex4(s, n, i, u);
                    i += 4;
                    if (u >= 0xD800 && u <= 0xDBFF)
                    {
                        Hex4(s, n, i + 2, low);
                        i += 6;
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    }
                    c = u;
                    break;
                }
                default: c = static_cast<unsigned char>(e); break; // " \ /
            }
        }
        else
            c = TextFileLines::Utf8CharAt(reinterpret_cast<const unsigned char*>(s), i);
        piece[used++] = static_cast<wchar_t>(c);
        if (used == sizeof piece / sizeof piece[0])
        {
            out.append(piece, used);
            used = 0;
        }
    }
    out.append(piece, used);
}

// Whether an element member of this name (its text between the quotes) is
// one the reader keeps; a name with an escape may be, so it counts as kept.
bool KeptMember(const char* s, std::size_t n)
{
    if (std::memchr(s, '\\', n))
        return true;
    return MemberIndex(std::string_view(s, n)) >= 0;
}

// Copies the text with each long string the parser would take given as ""
// wherever its content cannot matter: outside the array's element objects,
// as an element object's key, and within a member the reader passes over.
// An element member's long string value is given as "" too, and listed,
// to be read from the text itself. False, with nothing copied, when no
// string was cut. A text the parser then refuses is to be parsed again as
// it was, for the parser's own message.
bool CutLongStrings(const std::string& bytes, std::string& cut, std::vector<LongString>& members)
{
    const std::size_t n = bytes.size();
    const char* text = bytes.data();
    Nesting nesting;
    char last = 0;               // the last character outside strings, blanks aside
    bool memberKept = true;      // the element member being read
    std::size_t ordinal = 0, copied = 0;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const char c = text[i];
        if (c == '"')
        {
            std::size_t end = i + 1;
            for (bool escaped = false; end < n; ++end)
            {
                if (escaped)
                    escaped = false;
                else if (text[end] == '\\')
                    escaped = true;
                else if (text[end] == '"')
                    break;
            }
            if (end >= n)
                break; // not closed: the parser refuses the text
            const std::size_t start = i + 1, length = end - start;
            const bool inElement = nesting.depth >= 2 && nesting.InElement();
            const bool isKey = inElement && nesting.depth == 2 && (last == '{' || last == ',');
            if (isKey)
                memberKept = KeptMember(text + start, length);
            if (length > kLongString && !(inElement && nesting.depth > 2 && memberKept) &&
                PlainJSONString(text + start, length))
            {
                cut.append(text + copied, start - copied);
                copied = end; // the closing quote stays
                if (inElement && nesting.depth == 2 && last == ':')
                    members.push_back(LongString{start, length, ordinal});
                any = true;
            }
            ++ordinal;
            i = end;
            last = '"';
            continue;
        }
        if (!nesting.Step(c))
            continue;
        last = c;
    }
    if (!any)
    {
        members.clear();
        return false;
    }
    cut.append(text + copied, n - copied);
    return true;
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

    // Long strings are read from the text itself, not by the parser.
    std::string cut;
    std::vector<LongString> longStrings;
    const bool wasCut = CutLongStrings(bytes, cut, longStrings);

    auto onElement = [&](const JSONArrayElements::Element& object) -> bool {
        if (!object.isObject)
        {
            refusal.any = true;
            return false;
        }
        // Strings lose the white space around them; other values read as
        // their JSON text. Decoded straight into the record.
        auto readText = [&](int member, wxString& out) {
            out.clear();
            const nlohmann::ordered_json* value = object.member[member];
            if (!value)
                return;
            if (const LongString* text = object.longText[member])
                DecodeJSONString(bytes.data() + text->start, text->length, out);
            else if (value->is_string())
            {
                const std::string& valueBytes = value->get_ref<const std::string&>();
                TextFileLines::AssignUtf8(out, valueBytes.data(), valueBytes.size());
            }
            else
                out = qzJSON::ValueText(*value);
            TrimValue(out);
        };
        auto text = [&](int member) {
            wxString out;
            readText(member, out);
            return out;
        };
        OMMElements record;
        readText(kObjectName, record.OBJECT_NAME);
        readText(kObjectId, record.OBJECT_ID);
        readText(kEpoch, record.EPOCH);
        readText(kClassification, record.CLASSIFICATION_TYPE);
        // The set as the message names it: its name, else its catalogue number.
        auto shownName = [&]() {
            // cut as the message cuts it: a name may be megabytes long
            return IsBlank(record.OBJECT_NAME) ? Quoted(text(kFirstNumber))
                                               : Quoted(record.OBJECT_NAME);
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
                // read as far as a first NUL, as from the parser's text
                if (const LongString* longText = object.longText[index])
                {
                    DecodeJSONString(bytes.data() + longText->start, longText->length, shown);
                    const std::size_t nul = shown.find(L'\0');
                    if (nul != wxString::npos)
                        shown.erase(nul);
                }
                else
                    AssignUtf8(shown, it->get_ref<const std::string&>().c_str());
                TrimValue(shown);
                state = integer ? ParseIntText(shown, whole) : ParseDoubleText(shown, number);
            }
            else
                shown = FromUtf8(it->dump().c_str());
            if (state == ValueState::Invalid)
            {
                refusal = Refusal{true, key, shownName(), Quoted(shown)};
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
            refusal = Refusal{true, "NORAD_CAT_ID", shownName(), Quoted(text(kFirstNumber))};
            return false;
        }
        records.emplace_back();
        MoveRecord(record, records.back());
        return true;
    };

    JSONArrayElements reader;
    auto parse = [&](const std::string& text, const std::vector<LongString>* cutStrings) {
        records.clear();
        refusal = Refusal();
        reader = JSONArrayElements();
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
    };
    parse(wasCut ? cut : bytes, wasCut ? &longStrings : nullptr);
    if (reader.failed && wasCut)
        parse(bytes, nullptr); // for the parser's own message on the text as it is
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
