#include "Common/TLEListJSONScan.h"

#include "Common/Platform.h"
#include "Common/TextFileLines.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace TLEListJSONScan
{

namespace
{

// Strings longer than this are not given to the parser: it would copy each
// byte into two buffers of its own, and a name may be megabytes long.
const std::size_t kLongString = 65536;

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

// Whether an element member of this name (its text between the quotes) is
// one the reader keeps; a name with an escape may be, so it counts as kept.
bool KeptMember(const char* s, std::size_t n, const MemberTest& keptMember)
{
    if (std::memchr(s, '\\', n))
        return true;
    return keptMember(std::string_view(s, n));
}

} // namespace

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

// Copies the text with each long string the parser would take given as ""
// wherever its content cannot matter: outside the array's element objects,
// as an element object's key, and within a member the reader passes over.
// An element member's long string value is given as "" too, and listed,
// to be read from the text itself. False, with nothing copied, when no
// string was cut. A text the parser then refuses is to be parsed again as
// it was, for the parser's own message.
bool CutLongStrings(const std::string& bytes, const MemberTest& keptMember, std::string& cut,
                    std::vector<LongString>& members)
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
                memberKept = KeptMember(text + start, length, keptMember);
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

} // namespace TLEListJSONScan
