// Numbers as the user's files write them: decimal, with '.' as the point
// whatever the locale. Every reader of element, place and horizon files and
// of the preferences file reads its numbers here, so that all of them take
// the same texts: an optional sign ('+' or '-'), digits with or without a
// point ("5", "5.", ".5", "0."), and an optional exponent ('e' or 'E', an
// optional sign, digits). The C library's conversion also takes
// hexadecimal ("0x1e" is 30), "inf", "infinity" and "nan": here those are
// refused, and so is a number beyond the range of a double ("1e999").
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace DecimalNumber
{

enum class Form
{
    None,    // no number starts there
    Number,  // a finite decimal number
    Refused  // a number the C library would read in another form (hexadecimal,
             // inf, nan), or a decimal one out of a double's range
};

struct Leading
{
    Form form = Form::None;
    double value = 0;     // with Form::Number
    std::size_t used = 0; // with Form::Number: characters taken, white space before it included
};

// The number at text[from] on, white space before it (blanks, tabs, line
// breaks, vertical tab, form feed) skipped. Reading stops at the first
// character that does not belong to the decimal number ("1200 m" reads
// 1200, "58m" 58, "5e" 5), as the C library's conversion stops; only
// where that conversion would read on as another form ("0x3A", "-0x21",
// "inf") is the number refused. Only the number's characters are looked
// at: a line may be megabytes long.
Leading ReadLeading(const wxString& text, std::size_t from = 0);
Leading ReadLeading(const char* text, std::size_t length);

// The whole text as one finite decimal number, white space around it
// allowed and nothing else: "12abc", "0x33", "nan" and "" are no numbers.
// value is set only on true.
bool Parse(const wxString& text, double& value);
bool Parse(const char* text, std::size_t length, double& value);
bool Parse(const std::string& text, double& value);

} // namespace DecimalNumber
