// The passes over a JSON text that the OMM JSON reader makes before the
// parser sees it: numbers beyond the double range inside the array's element
// objects quoted, and long strings cut out of the parser's way (read from the
// text itself where a kept member needs them). Each pass scans the text once,
// minding strings and their escapes and the nesting of arrays and objects.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace TLEListJSONScan
{

// A string of the text that the parser was given as "" (it would build two
// copies of it, byte by byte): where its content lies in the text, and its
// place among the text's strings, keys included.
struct LongString
{
    std::size_t start, length, ordinal;
};

// Whether an element member of this name is one the reader keeps.
using MemberTest = std::function<bool(std::string_view name)>;

// Numbers beyond the double range (1e999) that are members of the array's
// element objects are rewritten as strings holding their text, so that the
// element reader refuses that one set with the invalid-value message: the
// parser would refuse the whole file. Anywhere else such a number still
// refuses the file. One pass over the text; a copy only when one is found.
void QuoteOverflowingMembers(std::string& bytes);

// The text of a string CutLongStrings listed (its content between the
// quotes), as the parser and TextFileLines::AssignUtf8 would make it,
// written straight into out.
void DecodeJSONString(const char* s, std::size_t n, wxString& out);

// Strings longer than 64 KiB are not given to the parser: it would copy each
// byte into two buffers of its own, and a name may be megabytes long.
// Copies the text with each long string the parser would take given as ""
// wherever its content cannot matter: outside the array's element objects,
// as an element object's key, and within a member the reader passes over.
// An element member's long string value is given as "" too, and listed,
// to be read from the text itself. False, with nothing copied, when no
// string was cut. A text the parser then refuses is to be parsed again as
// it was, for the parser's own message.
bool CutLongStrings(const std::string& bytes, const MemberTest& keptMember, std::string& cut,
                    std::vector<LongString>& members);

} // namespace TLEListJSONScan
