#include "Common/OMMElements.h"

#include "Common/Platform.h"
#include "Common/TLEElements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>

namespace
{

// Added (relative) before a binary value is truncated to its field's
// digits, so that a value whose decimal text fits the field comes out digit
// for digit: -1.2E-7 times 1e8 is 11.999999999999998 in binary.
const double kDigitSlack = 1e-9;

// The epoch's fraction of the day has eight digits: steps of 1e-8 day.
const std::int64_t kStepsPerDay = 100000000;
const std::int64_t kMicrosecondsPerStep = 864; // 86400 s / 1e8

// Digits of a field wider than the format allows are capped here; the line
// is then too long and the line checks refuse it (no overflow on the way).
const double kDigitCap = 1e12;

std::int64_t CappedDigits(double magnitude)
{
    return static_cast<std::int64_t>(std::floor(std::min(magnitude * (1 + kDigitSlack), kDigitCap)));
}

// The letter of a value 10..33 in the catalogue field (I and O skipped).
char CatalogLetter(int value)
{
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    return letters[value - 10];
}

char CatalogChar(int value)
{
    return value < 10 ? char('0' + value) : CatalogLetter(value);
}

// sign, five mantissa digits (assumed leading point), exponent sign and
// digit: the second derivative and the drag term. False when the value is
// not finite or too large for a one-digit exponent.
bool ExponentField(double value, std::string& field)
{
    if (!std::isfinite(value))
        return false;
    if (value == 0)
    {
        field = " 00000+0";
        return true;
    }
    // as %5.4e: [-]d.dddde[+-]xx
    char buffer[32];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 4);
    if (r.ec != std::errc())
        return false;
    const std::string printed(buffer, r.ptr);
    std::size_t i = 0;
    const char sign = value < 0 ? '-' : ' ';
    if (printed[i] == '-')
        ++i;
    if (printed.size() < i + 8 || printed[i + 1] != '.' || printed[i + 6] != 'e')
        return false;
    const int exponent = std::atoi(printed.c_str() + i + 7) + 1;
    if (exponent > 9)
        return false;
    if (exponent < -9)
    {
        // Below 1e-10 the mantissa takes leading zeros at the smallest
        // exponent the field holds; what is still below its last digit is 0.
        const long long digits = std::llround(std::fabs(value) * 1e14);
        if (digits == 0)
        {
            field = " 00000+0";
            return true;
        }
        field = sign + Platform::FormatCStd("%05lld-9", digits);
        return true;
    }
    field.clear();
    field += sign;
    field += printed[i];
    field.append(printed, i + 2, 4);
    field += exponent < 0 ? '-' : '+';
    field += char('0' + std::abs(exponent));
    return true;
}

std::string CatalogText(int n)
{
    if (n < 0)
        return std::string();
    if (n <= 99999)
        return Platform::FormatCStd("%05d", n);
    char f[6] = {0, 0, 0, 0, 0, 0};
    if (n <= 339999)
        return CatalogLetter(n / 10000) + Platform::FormatCStd("%04d", n % 10000);
    if (n <= 32412063)
    {
        const int m = n - 339990 - 10;
        int x = m / 24;
        f[4] = CatalogLetter(m % 24 + 10);
        for (int k = 3; k >= 0; --k, x /= 34)
            f[k] = CatalogChar(x % 34);
        return f;
    }
    if (n <= 41845023)
    {
        const int m = n - 32411964;
        f[4] = char('0' + m % 10);
        const int k10 = m / 10 - 10;
        f[3] = CatalogLetter(k10 % 24 + 10);
        int y = k10 / 24;
        for (int k = 2; k >= 0; --k, y /= 34)
            f[k] = CatalogChar(y % 34);
        return f;
    }
    if (n <= 44619423)
    {
        const int m = n - 41844024;
        f[4] = char('0' + m % 10);
        f[3] = char('0' + (m / 10) % 10);
        const int k100 = m / 100 - 10;
        f[2] = CatalogLetter(k100 % 24 + 10);
        int y = k100 / 24;
        for (int k = 1; k >= 0; --k, y /= 34)
            f[k] = CatalogChar(y % 34);
        return f;
    }
    if (n <= 45435423)
    {
        const int m = n - 44609424;
        f[4] = char('0' + m % 10);
        f[3] = char('0' + (m / 10) % 10);
        f[2] = char('0' + (m / 100) % 10);
        const int k1000 = m / 1000 - 10;
        f[1] = CatalogLetter(k1000 % 24 + 10);
        f[0] = CatalogChar(k1000 / 24);
        return f;
    }
    return std::string();
}

bool IsLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Digits [i, i + count) of t as a number; false when one is not a digit.
bool Digits(const wchar_t* t, std::size_t i, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        const wchar_t c = t[i + k];
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<int>(c - L'0');
    }
    return true;
}

// The time of day of the fields as written, in microseconds (the fraction
// in microseconds, fractionZero when every digit written of it is 0).
// Two forms at the day's end stand for the next day's start, nextDay then
// true: hour 24 with nothing after it but zeros, and a leap second, 60 at
// 23:59 (no table of leap seconds is kept, so any date may have one), plus
// its fraction. Every other field must lie in its range: a time the date
// library would roll over (25:00, 12:60, 12:30:60) is no time.
bool TimeOfDay(int hours, int minutes, int seconds, int fraction, bool fractionZero,
               std::int64_t& microseconds, bool& nextDay)
{
    nextDay = false;
    if (hours == 24 && minutes == 0 && seconds == 0 && fractionZero)
    {
        nextDay = true;
        microseconds = 0;
        return true;
    }
    if (hours == 23 && minutes == 59 && seconds == 60)
    {
        nextDay = true;
        microseconds = fraction;
        return true;
    }
    if (hours > 23 || minutes > 59 || seconds > 59)
        return false;
    microseconds = ((hours * 60 + minutes) * 60 + seconds) * std::int64_t(1000000) + fraction;
    return true;
}

// The day after dayOfYear of year.
void NextDay(int& year, int& dayOfYear)
{
    if (++dayOfYear > (IsLeap(year) ? 366 : 365))
    {
        ++year;
        dayOfYear = 1;
    }
}

// Digits from position k to the end, at most ten, as microseconds (digits
// past them dropped); zero when every digit is 0.
bool FractionDigits(const wchar_t* t, std::size_t k, std::size_t n, int& fraction, bool& zero)
{
    fraction = 0;
    zero = true;
    if (n > k + 10)
        return false;
    int scale = 100000;
    for (; k < n; ++k)
    {
        if (t[k] < L'0' || t[k] > L'9')
            return false;
        fraction += static_cast<int>(t[k] - L'0') * scale;
        zero = zero && t[k] == L'0';
        scale /= 10;
    }
    return true;
}

// "HH:MM:SS" with an optional fraction of one to ten digits, from
// position i to the end.
bool ReadTimeOfDay(const wchar_t* t, std::size_t i, std::size_t n, std::int64_t& microseconds,
                   bool& nextDay)
{
    int hours = 0, minutes = 0, seconds = 0;
    if (n < i + 8 || !Digits(t, i, 2, hours) || t[i + 2] != L':' || !Digits(t, i + 3, 2, minutes) ||
        t[i + 5] != L':' || !Digits(t, i + 6, 2, seconds))
        return false;
    int fraction = 0;
    bool zero = true;
    const std::size_t k = i + 8;
    if (k < n && (t[k] != L'.' || n == k + 1 || !FractionDigits(t, k + 1, n, fraction, zero)))
        return false;
    return TimeOfDay(hours, minutes, seconds, fraction, zero, microseconds, nextDay);
}

// The CCSDS day-of-year forms, "2009-087T12:00:00.000" and "2009-087":
// the day maps straight onto the TLE epoch.
bool ReadDayOfYearEpoch(const wxString& text, int& year, int& dayOfYear, std::int64_t& microseconds)
{
    const std::size_t n = text.length();
    const wchar_t* t = text.wc_str();
    if (n < 8 || !Digits(t, 0, 4, year) || t[4] != L'-' || !Digits(t, 5, 3, dayOfYear))
        return false;
    if (dayOfYear < 1 || dayOfYear > (IsLeap(year) ? 366 : 365))
        return false;
    microseconds = 0;
    if (n == 8)
        return true;
    bool nextDay = false;
    if (t[8] != L'T' || !ReadTimeOfDay(t, 9, n, microseconds, nextDay))
        return false;
    if (nextDay)
        NextDay(year, dayOfYear);
    return true;
}

// A date only, "2024-01-15" (the separators may also be '/', '.', ',' or a
// blank), at midnight.
bool ReadDateOnly(const wxString& text, int& year, int& dayOfYear)
{
    const wchar_t* t = text.wc_str();
    int month = 0, day = 0;
    auto separator = [](wchar_t c) {
        return c == L'-' || c == L'/' || c == L'.' || c == L',' || c == L' ';
    };
    if (text.length() != 10 || !Digits(t, 0, 4, year) || !separator(t[4]) ||
        !Digits(t, 5, 2, month) || !separator(t[7]) || !Digits(t, 8, 2, day))
        return false;
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 ||
        day > length[month - 1] + (IsLeap(year) && month == 2 ? 1 : 0))
        return false;
    dayOfYear = before[month - 1] + (IsLeap(year) && month > 2 ? 1 : 0) + day;
    return true;
}

// The calendar form, "2024-01-15T12:34:56.789012": the month, day, hour,
// minute and second of one or two digits, the minutes and seconds each
// optional after the one before ("2024-1-5T7", "...T07:08"), and after the
// seconds a point and up to ten digits of fraction (none too). Read here
// rather than by the date library, which takes each field past its range
// and rolls the time over into another day, month or year.
bool ReadCalendarEpoch(const wxString& text, int& yearOut, int& dayOfYear,
                       std::int64_t& microseconds)
{
    const wchar_t* t = text.wc_str();
    const std::size_t n = text.length();
    std::size_t i = 0;
    auto field = [&](std::size_t minimum, std::size_t maximum, int& value) {
        value = 0;
        std::size_t count = 0;
        while (i < n && t[i] >= L'0' && t[i] <= L'9' && count < maximum)
        {
            value = value * 10 + static_cast<int>(t[i] - L'0');
            ++i;
            ++count;
        }
        return count >= minimum;
    };
    auto expect = [&](wchar_t c) {
        if (i >= n || t[i] != c)
            return false;
        ++i;
        return true;
    };
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    if (!field(4, 4, year) || !expect(L'-') || !field(1, 2, month) || !expect(L'-') ||
        !field(1, 2, day) || !expect(L'T') || !field(1, 2, hours))
        return false;
    if (i < n && (!expect(L':') || !field(1, 2, minutes)))
        return false;
    if (i < n && (!expect(L':') || !field(1, 2, seconds)))
        return false;
    int fraction = 0;
    bool zero = true;
    if (i < n && (!expect(L'.') || !FractionDigits(t, i, n, fraction, zero)))
        return false;
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The years the date library reads.
    if (year < 1400 || month < 1 || month > 12 || day < 1 ||
        day > length[month - 1] + (IsLeap(year) && month == 2 ? 1 : 0))
        return false;
    bool nextDay = false;
    if (!TimeOfDay(hours, minutes, seconds, fraction, zero, microseconds, nextDay))
        return false;
    yearOut = year;
    dayOfYear = before[month - 1] + (IsLeap(year) && month > 2 ? 1 : 0) + day;
    if (nextDay)
        NextDay(yearOut, dayOfYear);
    return true;
}

const wchar_t* const kBlanks = L" \t\r\n\v\f";

// The bounds of a text without the white space at its ends, found without
// copying it.
void TrimmedBounds(const wxString& text, std::size_t& start, std::size_t& length)
{
    const wchar_t* w = text.wc_str();
    auto blank = [](wchar_t c) { return c != L'\0' && std::wcschr(kBlanks, c) != nullptr; };
    std::size_t end = text.length();
    while (end > 0 && blank(w[end - 1]))
        --end;
    start = 0;
    while (start < end && blank(w[start]))
        ++start;
    length = end - start;
}

// The characters [start, start + count) of the trimmed text, clipped to it.
wxString TrimmedPart(const wxString& text, std::size_t start, std::size_t count)
{
    std::size_t from = 0, length = 0;
    TrimmedBounds(text, from, length);
    if (start >= length)
        return wxString();
    return wxString(text.wc_str() + from + start, std::min(count, length - start));
}

// No epoch form read is longer than this: a longer text (a file may hold
// megabytes in its place) is refused without being copied.
const std::size_t kLongestEpoch = 30;

// The two lines are assembled field by field: printf-style formatting of
// every field costs more than the rest of loading a set. Numbers follow the
// printf conversions they stand for ('.' always, to_chars rounds exactly as
// printf does).
class LineText
{
public:
    LineText() { text.reserve(80); }

    LineText& Ascii(const char* s, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<wchar_t>(static_cast<unsigned char>(s[i]));
        return *this;
    }
    LineText& Ascii(const std::string& s) { return Ascii(s.data(), s.size()); }
    LineText& Char(char c) { return Ascii(&c, 1); }

    // Characters [start, start + count) of a text, clipped to its length.
    LineText& Part(const wxString& s, std::size_t start, std::size_t count)
    {
        if (start < s.length())
            text.append(s.wc_str() + start, std::min(count, s.length() - start));
        return *this;
    }

    // As %<width>lld, or %0<width>lld when zeros.
    LineText& Integer(long long v, int width, bool zeros)
    {
        char digits[24];
        const unsigned long long magnitude =
            v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
        const int length = static_cast<int>(end - digits) + (v < 0 ? 1 : 0);
        const int padding = std::max(width - length, 0);
        if (!zeros)
            text.append(static_cast<std::size_t>(padding), L' ');
        if (v < 0)
            text += L'-';
        if (zeros)
            text.append(static_cast<std::size_t>(padding), L'0');
        return Ascii(digits, static_cast<std::size_t>(end - digits));
    }

    // An angle of the orientation as %8.4f, folded into [0, 360) after
    // its rounding to four decimals: no sign and never 360.0000.
    LineText& Angle(double v)
    {
        double folded = std::fmod(v, 360.0);
        if (folded < 0)
            folded += 360.0;
        char digits[64];
        const std::to_chars_result r =
            std::to_chars(digits, digits + sizeof digits, folded, std::chars_format::fixed, 4);
        if (r.ec != std::errc() || std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)) == "360.0000")
            folded = 0; // 359.99996 and -1e-20 + 360 round to 360
        return Fixed(folded, 8, 4);
    }

    // As %<width>.<precision>f, -0 without its sign (the decoder would read
    // the '-' as a digit).
    LineText& Fixed(double v, int width, int precision)
    {
        v += 0.0; // -0 + 0 is +0
        char digits[64];
        const std::to_chars_result r =
            std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
        if (r.ec != std::errc())
        {
            // too wide for any field: the line checks refuse it
            const std::string wide = Platform::FormatCStd("%*.*f", width, precision, v);
            return Ascii(wide);
        }
        const int length = static_cast<int>(r.ptr - digits);
        if (length < width)
            text.append(static_cast<std::size_t>(width - length), L' ');
        return Ascii(digits, static_cast<std::size_t>(length));
    }

    wxString WithChecksum()
    {
        wxString line(text);
        line += wxUniChar(char('0' + TLEChecksum(line)));
        return line;
    }

private:
    std::wstring text;
};

} // namespace

wxString OMMElements::CatalogField(int n)
{
    return wxString::FromAscii(CatalogText(n).c_str());
}

bool OMMElements::ReadEpoch(const wxString& epochText, int& year, int& dayOfYear,
                            long long& microseconds)
{
    std::size_t start = 0, length = 0;
    TrimmedBounds(epochText, start, length);
    if (length > kLongestEpoch)
        return false;
    const wxString text(epochText.wc_str() + start, length);
    std::int64_t us = 0;
    if (ReadCalendarEpoch(text, year, dayOfYear, us) || ReadDayOfYearEpoch(text, year, dayOfYear, us))
    {
        microseconds = us;
        return true;
    }
    if (ReadDateOnly(text, year, dayOfYear))
    {
        microseconds = 0;
        return true;
    }
    return false;
}

bool OMMElements::ToTLE(const OMMElements& r, wxString& line1, wxString& line2)
{
    wxString field;
    return ToTLE(r, line1, line2, field);
}

bool OMMElements::ToTLE(const OMMElements& r, wxString& line1, wxString& line2, wxString& field)
{
    field.clear();
    auto Refuse = [&field](const char* name) {
        field = name;
        return false;
    };
    try
    {
        // The record's texts are read trimmed where they are, never copied:
        // a file may hold megabytes in any of them.
        const wxString classification =
            r.CLASSIFICATION_TYPE.empty() ? wxString(" ") : r.CLASSIFICATION_TYPE.Left(1);
        wxString launch = TrimmedPart(r.OBJECT_ID, 5, 6);
        while (launch.length() < 6)
            launch += ' ';
        // An empty designator is written as blanks, as the format allows.
        std::size_t idStart = 0, idLength = 0, epochStart = 0, epochLength = 0;
        TrimmedBounds(r.OBJECT_ID, idStart, idLength);
        TrimmedBounds(r.EPOCH, epochStart, epochLength);
        const wxString launchYear = idLength == 0 ? wxString("  ") : TrimmedPart(r.OBJECT_ID, 2, 2);
        if (epochLength == 0)
            return Refuse("EPOCH");

        struct Number
        {
            const char* name;
            double value;
        };
        const Number numbers[] = {{"MEAN_MOTION", r.MEAN_MOTION},
                                  {"ECCENTRICITY", r.ECCENTRICITY},
                                  {"INCLINATION", r.INCLINATION},
                                  {"RA_OF_ASC_NODE", r.RA_OF_ASC_NODE},
                                  {"ARG_OF_PERICENTER", r.ARG_OF_PERICENTER},
                                  {"MEAN_ANOMALY", r.MEAN_ANOMALY},
                                  {"BSTAR", r.BSTAR},
                                  {"MEAN_MOTION_DOT", r.MEAN_MOTION_DOT},
                                  {"MEAN_MOTION_DDOT", r.MEAN_MOTION_DDOT}};
        for (const Number& n : numbers)
            if (!std::isfinite(n.value))
                return Refuse(n.name);
        if (r.NORAD_CAT_ID < 0)
            return Refuse("NORAD_CAT_ID");
        // No field of the lines holds a sign for these.
        if (r.ECCENTRICITY < 0)
            return Refuse("ECCENTRICITY");
        if (r.MEAN_MOTION < 0)
            return Refuse("MEAN_MOTION");
        if (r.REV_AT_EPOCH < 0)
            return Refuse("REV_AT_EPOCH");
        if (r.ELEMENT_SET_NO < 0)
            return Refuse("ELEMENT_SET_NO");
        // The field has no sign, and an orbit's inclination is 0 to 180.
        if (!(r.INCLINATION >= 0 && r.INCLINATION <= 180))
            return Refuse("INCLINATION");

        int year = 0, dayOfYear = 0;
        long long microseconds = 0;
        if (!ReadEpoch(r.EPOCH, year, dayOfYear, microseconds))
            return Refuse("EPOCH");
        // The nearest step of the field, a half going up; from 23:59:59.999568
        // on that is the next day's start, and the year checked is that day's.
        std::int64_t fraction = (microseconds + kMicrosecondsPerStep / 2) / kMicrosecondsPerStep;
        if (fraction == kStepsPerDay)
        {
            NextDay(year, dayOfYear);
            fraction = 0;
        }
        if (year < 1957 || year > 2056)
            return Refuse("EPOCH");

        const char dotSign = r.MEAN_MOTION_DOT >= 0 ? ' ' : '-';
        const std::int64_t dotDigits = CappedDigits(std::fabs(r.MEAN_MOTION_DOT) * 1e8);

        std::string ddotField, bstarField;
        if (!ExponentField(r.MEAN_MOTION_DDOT, ddotField))
            return Refuse("MEAN_MOTION_DDOT");
        if (!ExponentField(r.BSTAR, bstarField))
            return Refuse("BSTAR");

        std::string catalog = CatalogText(r.NORAD_CAT_ID);
        if (catalog.empty())
            catalog = Platform::FormatCStd("%d", r.NORAD_CAT_ID); // too wide: the checks refuse it

        LineText l1;
        l1.Ascii("1 ", 2).Ascii(catalog).Part(classification, 0, 1).Char(' ');
        // The year of the time read, which an epoch at the year's last
        // moment (24:00, or a leap second) moves on from the text's.
        l1.Part(launchYear, 0, 2).Part(launch, 0, 6).Char(' ').Integer(year % 100, 2, true);
        l1.Integer(dayOfYear, 3, true).Char('.').Integer(fraction, 8, true).Char(' ');
        l1.Char(dotSign).Char('.').Integer(dotDigits, 8, true).Char(' ');
        l1.Ascii(ddotField).Char(' ').Ascii(bstarField).Char(' ');
        l1.Integer(r.EPHEMERIS_TYPE, 1, false).Char(' ').Integer(r.ELEMENT_SET_NO, 4, false);

        const double eccentricity = r.ECCENTRICITY * 1e7 + 0.5;
        const std::int64_t eccentricityDigits =
            eccentricity >= 0 ? CappedDigits(eccentricity)
                              : static_cast<std::int64_t>(std::floor(std::max(eccentricity, -kDigitCap)));
        LineText l2;
        l2.Ascii("2 ", 2).Ascii(catalog).Char(' ').Fixed(r.INCLINATION, 8, 4).Char(' ');
        l2.Angle(r.RA_OF_ASC_NODE).Char(' ').Integer(eccentricityDigits, 7, true).Char(' ');
        l2.Angle(r.ARG_OF_PERICENTER).Char(' ').Angle(r.MEAN_ANOMALY).Char(' ');
        l2.Fixed(r.MEAN_MOTION, 11, 8).Integer(r.REV_AT_EPOCH, 5, false);

        line1 = l1.WithChecksum();
        line2 = l2.WithChecksum();
        return true;
    }
    catch (...)
    {
        // any failure while forming the fields
        return Refuse("EPOCH");
    }
}
