#include "Common/DecimalNumber.h"

#include "Common/Platform.h"

#include <cmath>

namespace DecimalNumber
{

namespace
{

// The white space the C library's conversion skips before a number.
template <typename C> bool IsSpace(C c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename C> bool IsDigit(C c)
{
    return c >= '0' && c <= '9';
}

template <typename C> bool IsHexDigit(C c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether text[at..] begins with word (lower-case ASCII), letter case aside.
template <typename C>
bool StartsWithWord(const C* text, std::size_t length, std::size_t at, const char* word)
{
    for (; *word; ++word, ++at)
    {
        if (at >= length)
            return false;
        const C c = text[at];
        const C lower = c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
        if (lower != static_cast<C>(*word))
            return false;
    }
    return true;
}

// Where the C library would read a number in a form other than decimal:
// "0x" or "0X" before a hexadecimal digit (or a point and one), and the
// words inf and nan.
template <typename C> bool OtherForm(const C* text, std::size_t length, std::size_t at)
{
    if (StartsWithWord(text, length, at, "inf") || StartsWithWord(text, length, at, "nan"))
        return true;
    if (at + 2 >= length || text[at] != '0' || (text[at + 1] != 'x' && text[at + 1] != 'X'))
        return false;
    const C next = text[at + 2];
    return IsHexDigit(next) || (next == '.' && at + 3 < length && IsHexDigit(text[at + 3]));
}

template <typename C> Leading Read(const C* text, std::size_t length, std::size_t from)
{
    Leading result;
    std::size_t i = from;
    while (i < length && IsSpace(text[i]))
        ++i;
    const std::size_t start = i;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (OtherForm(text, length, i))
    {
        result.form = Form::Refused;
        return result;
    }
    std::size_t digits = 0;
    for (; i < length && IsDigit(text[i]); ++i)
        ++digits;
    if (i < length && text[i] == '.')
        for (++i; i < length && IsDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return result; // a sign or a point alone is no number
    // An exponent counts only with a digit in it: "5e" and "5e+" read 5.
    if (i < length && (text[i] == 'e' || text[i] == 'E'))
    {
        std::size_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < length && IsDigit(text[j]))
        {
            i = j;
            while (i < length && IsDigit(text[i]))
                ++i;
        }
    }
    // The characters are decimal by now: the C library converts them (with
    // '.' whatever the locale) to the nearest double.
    std::string ascii(i - start, '\0');
    for (std::size_t k = start; k < i; ++k)
        ascii[k - start] = static_cast<char>(text[k]);
    const double value = Platform::StrToDoubleC(ascii.c_str());
    if (!std::isfinite(value))
    {
        result.form = Form::Refused;
        return result;
    }
    result.form = Form::Number;
    result.value = value;
    result.used = i - from;
    return result;
}

template <typename C> bool ParseWhole(const C* text, std::size_t length, double& value)
{
    const Leading number = Read(text, length, 0);
    if (number.form != Form::Number)
        return false;
    for (std::size_t i = number.used; i < length; ++i)
        if (!IsSpace(text[i]))
            return false;
    value = number.value;
    return true;
}

} // namespace

Leading ReadLeading(const wxString& text, std::size_t from)
{
    return Read(text.wc_str(), text.length(), from);
}

Leading ReadLeading(const char* text, std::size_t length)
{
    return Read(text, length, 0);
}

bool Parse(const wxString& text, double& value)
{
    return ParseWhole(text.wc_str(), text.length(), value);
}

bool Parse(const char* text, std::size_t length, double& value)
{
    return ParseWhole(text, length, value);
}

bool Parse(const std::string& text, double& value)
{
    return ParseWhole(text.data(), text.size(), value);
}

} // namespace DecimalNumber
