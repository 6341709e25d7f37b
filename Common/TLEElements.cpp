#include "Common/TLEElements.h"

#include "Common/MathHelpers.h"

#include <cstring>

namespace
{

// 0-based offsets of the 1-based columns of the published layout.
constexpr int Col(int column) { return column - 1; }

constexpr double kMinutesPerDay = 1440.0;
constexpr double kAngleUnit = 1.7453292519943296e-6; // pi/180 * 1e-4

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Integer of the digits from column `from`, leading blanks skipped, up to the
// first non-digit or `width` characters.
long ReadDecimal(const char* line, int from, int width)
{
    const char* p = line + Col(from);
    const char* end = p + width;
    while (p < end && *p == ' ')
        ++p;
    long value = 0;
    while (p < end && IsDigit(*p))
        value = value * 10 + (*p++ - '0');
    return value;
}

// As ReadDecimal, with a leading '-' or '+' after the blanks.
long ReadSignedDecimal(const char* line, int from, int width)
{
    const char* p = line + Col(from);
    const char* end = p + width;
    while (p < end && *p == ' ')
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }
    long value = 0;
    while (p < end && IsDigit(*p))
        value = value * 10 + (*p++ - '0');
    return negative ? -value : value;
}

// Angle of four decimals written in an 8-column field: the digits with the
// point ignored, times 1e-4 degrees, in radians.
double ReadAngle(const char* line, int from)
{
    const char* p = line + Col(from);
    const char* end = p + 8;
    while (p < end && *p == ' ')
        ++p;
    long value = 0;
    for (; p < end && *p != ' '; ++p)
    {
        if (*p == '.')
            continue;
        value = value * 10 + (*p - '0');
    }
    return static_cast<double>(value) * kAngleUnit;
}

// The exponent form: sign, five mantissa digits with an assumed leading
// point, exponent sign and digit ("-11606-4" is -0.11606e-4).
double ReadExponentField(const char* line, int signColumn)
{
    if (line[Col(signColumn + 1)] == ' ')
        return 0.0;
    long mantissaDigits = ReadSignedDecimal(line, signColumn, 6);
    if (mantissaDigits == 0)
        return 0.0;
    double value = static_cast<double>(mantissaDigits) * 1e-5;
    char exponentSign = line[Col(signColumn + 6)];
    char exponentDigit = line[Col(signColumn + 7)];
    // A non-digit exponent leaves the mantissa unscaled.
    int n = IsDigit(exponentDigit) ? exponentDigit - '0' : 0;
    for (int i = 0; i < n; ++i)
        value *= exponentSign == '-' ? 0.1 : 10.0;
    return value;
}

// One base-36 state-vector field: a sign and eight digits.
double ReadBase36Field(const char* line, int from)
{
    const char* p = line + Col(from);
    if (*p != '+' && *p != '-')
        return 0.0;
    double value = 0.0;
    for (int i = 1; i <= 8; ++i)
    {
        char c = p[i];
        int digit = -1;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        value = value * 36.0 + digit;
    }
    return *p == '-' ? -value : value;
}

// Value of one catalogue character: blank 0, digits, then the letters
// without I and O from 10 to 33; -1 for anything else.
int CatalogCharValue(char c)
{
    if (c == ' ')
        return 0;
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'H')
        return c - 'A' + 10;
    if (c >= 'J' && c <= 'N')
        return c - 'J' + 18;
    if (c >= 'P' && c <= 'Z')
        return c - 'P' + 23;
    return -1;
}

// What a run of columns of a line may hold (see TLEBadFieldColumn).
enum class FieldKind
{
    Blank,      // a column the format leaves blank
    Point,      // the decimal point
    Digits,     // digits only
    Padded,     // a number right-justified: blanks, then at least one digit
    Fraction,   // digits, then blanks (the epoch's fraction)
    Sign,       // blank, '+' or '-'
    Catalog,    // the five-character catalogue field
    Letter,     // the classification: a letter or a blank
    Designator, // left-justified and blank-padded, or all blank
    Type,       // the ephemeris type: a digit, 'H' or a blank
    Base36      // '+' or '-' and eight digits 0-9, A-Z (state vectors)
};

struct FieldSpan
{
    int from, to; // 1-based columns, inclusive
    FieldKind kind;
};

using K = FieldKind;

// Columns 3-33 of line 1, the same in both layouts. The epoch's year may
// leave its tens digit blank (" 8" is 2008), never its units digit: two
// blanks are no year.
const FieldSpan kLine1Head[] = {
    {3, 7, K::Catalog},   {8, 8, K::Letter},    {9, 9, K::Blank},   {10, 17, K::Designator},
    {18, 18, K::Blank},   {19, 20, K::Padded},  {21, 23, K::Digits}, {24, 24, K::Point},
    {25, 32, K::Fraction}, {33, 33, K::Blank},
};
const FieldSpan kLine1Elements[] = {
    {34, 34, K::Sign},   {35, 35, K::Point},  {36, 43, K::Digits}, {44, 44, K::Blank},
    {45, 45, K::Sign},   {46, 50, K::Digits}, {51, 51, K::Sign},   {52, 52, K::Digits},
    {53, 53, K::Blank},  {54, 54, K::Sign},   {55, 59, K::Digits}, {60, 60, K::Sign},
    {61, 61, K::Digits}, {62, 62, K::Blank},  {63, 63, K::Type},   {64, 64, K::Blank},
    {65, 68, K::Padded},
};
const FieldSpan kLine1State[] = {
    {34, 42, K::Base36}, {43, 43, K::Blank}, {44, 52, K::Base36}, {53, 53, K::Blank},
    {54, 62, K::Base36}, {63, 63, K::Type},  {64, 64, K::Blank},  {65, 68, K::Padded},
};
// The angles are "ddd.dddd", the mean motion "dd.dddddddd", both padded.
const FieldSpan kLine2Elements[] = {
    {3, 7, K::Catalog},   {8, 8, K::Blank},     {9, 11, K::Padded},  {12, 12, K::Point},
    {13, 16, K::Digits},  {17, 17, K::Blank},   {18, 20, K::Padded}, {21, 21, K::Point},
    {22, 25, K::Digits},  {26, 26, K::Blank},   {27, 33, K::Digits}, {34, 34, K::Blank},
    {35, 37, K::Padded},  {38, 38, K::Point},   {39, 42, K::Digits}, {43, 43, K::Blank},
    {44, 46, K::Padded},  {47, 47, K::Point},   {48, 51, K::Digits}, {52, 52, K::Blank},
    {53, 54, K::Padded},  {55, 55, K::Point},   {56, 63, K::Digits}, {64, 68, K::Padded},
};
const FieldSpan kLine2State[] = {
    {3, 7, K::Catalog},  {8, 33, K::Blank},  {34, 42, K::Base36}, {43, 43, K::Blank},
    {44, 52, K::Base36}, {53, 53, K::Blank}, {54, 62, K::Base36}, {63, 63, K::Blank},
    {64, 68, K::Padded},
};

bool IsDigitW(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsUpperW(wchar_t c) { return c >= L'A' && c <= L'Z'; }

// The letters DecodeCatalogNumber reads: upper case without I and O.
bool IsCatalogLetter(wchar_t c) { return IsUpperW(c) && c != L'I' && c != L'O'; }

// Whether one character fits a field of one column's kind.
bool FitsColumn(FieldKind kind, wchar_t x)
{
    switch (kind)
    {
    case K::Blank:
        return x == L' ';
    case K::Point:
        return x == L'.';
    case K::Digits:
        return IsDigitW(x);
    case K::Sign:
        return x == L' ' || x == L'+' || x == L'-';
    case K::Letter:
        return x == L' ' || IsUpperW(x) || (x >= L'a' && x <= L'z');
    case K::Type:
        return x == L' ' || x == L'H' || IsDigitW(x);
    default:
        return false;
    }
}

// 0 when the columns [from, to] of w hold what kind allows, else the
// column of the first character that does not fit.
int BadColumn(const wchar_t* w, int from, int to, FieldKind kind)
{
    auto at = [w](int column) { return w[Col(column)]; };
    int c = from;
    switch (kind)
    {
    case K::Blank:
    case K::Point:
    case K::Digits:
    case K::Sign:
    case K::Letter:
    case K::Type:
        for (; c <= to; ++c)
            if (!FitsColumn(kind, at(c)))
                return c;
        return 0;
    case K::Padded:
        while (c < to && at(c) == L' ')
            ++c;
        for (; c <= to; ++c)
            if (!IsDigitW(at(c)))
                return c;
        return 0;
    case K::Fraction:
        while (c <= to && IsDigitW(at(c)))
            ++c;
        for (; c <= to; ++c)
            if (at(c) != L' ')
                return c;
        return 0;
    case K::Catalog:
    {
        // Blanks before plain digits, or five digits and letters.
        bool letters = false;
        for (int k = from; k <= to; ++k)
            letters = letters || IsCatalogLetter(at(k));
        if (letters)
        {
            for (; c <= to; ++c)
                if (!IsDigitW(at(c)) && !IsCatalogLetter(at(c)))
                    return c;
            return 0;
        }
        return BadColumn(w, from, to, K::Padded);
    }
    case K::Designator:
        // Any character the line check takes, as long as no blank stands
        // inside: nothing is read from it as a number.
        while (c <= to && at(c) > L' ' && at(c) <= L'z')
            ++c;
        for (; c <= to; ++c)
            if (at(c) != L' ')
                return c;
        return 0;
    case K::Base36:
        if (at(c) != L'+' && at(c) != L'-')
            return c;
        for (++c; c <= to; ++c)
            if (!IsDigitW(at(c)) && !IsUpperW(at(c)))
                return c;
        return 0;
    }
    return from;
}

// The epoch's day of year: columns 21-23 of line 1, after the two-digit
// year of columns 19-20.
constexpr int kYearColumn = 19;
constexpr int kDayColumn = 21;

// Whether the epoch's day of year (three digits) lies in its year: 1 to
// 365, or 366 in a leap year. The year is 1957 to 2056, whose leap years
// are those divisible by 4. A day 000 or 367 to 999 would otherwise fall in
// a neighbouring year.
bool DayInYear(const wchar_t* w)
{
    auto value = [w](int from, int count) {
        int v = 0;
        for (int c = from; c < from + count; ++c)
            if (IsDigitW(w[Col(c)]))
                v = v * 10 + static_cast<int>(w[Col(c)] - L'0');
        return v;
    };
    const int yy = value(kYearColumn, 2);
    const int day = value(kDayColumn, 3);
    return day >= 1 && day <= (yy % 4 == 0 ? 366 : 365);
}

template <std::size_t N>
int BadFieldColumn(const wchar_t* w, const FieldSpan (&fields)[N])
{
    for (const FieldSpan& f : fields)
        if (const int column = BadColumn(w, f.from, f.to, f.kind))
            return column;
    return 0;
}

} // namespace

int CheckTLELine(const char* line)
{
    if ((line[0] != '1' && line[0] != '2') || line[1] != ' ')
        return -1;
    int sum = 0;
    for (int i = 0; i < 68; ++i)
    {
        char c = line[i];
        if (c < ' ' || c > 'z')
            return -2;
        if (IsDigit(c))
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    // A line without checksum character ends at column 69; column 70 is then
    // never looked at. A checksum character that is no digit counts as layout.
    char check = line[Col(69)];
    if (check == '\0' || !IsDigit(check))
        return -3;
    if (line[Col(70)] > ' ')
        return -3;
    int result = (sum - (check - '0')) % 10;
    return result < 0 ? result + 10 : result;
}

int DecodeCatalogNumber(const char* field)
{
    int c[5];
    int lastLetter = 0; // 1-based position among 2..5, 0 for none
    for (int i = 0; i < 5; ++i)
    {
        c[i] = CatalogCharValue(field[i]);
        if (c[i] < 0)
            return 0;
        if (i >= 1 && c[i] >= 10)
            lastLetter = i + 1;
    }
    switch (lastLetter)
    {
    case 5:
        return 339990 + 24 * (((c[0] * 34 + c[1]) * 34 + c[2]) * 34 + c[3]) + c[4];
    case 4:
        return 32411964 + 10 * (24 * ((c[0] * 34 + c[1]) * 34 + c[2]) + c[3]) + c[4];
    case 3:
        return 41844024 + 100 * (24 * (c[0] * 34 + c[1]) + c[2]) + 10 * c[3] + c[4];
    case 2:
        return 44609424 + 1000 * (24 * c[0] + c[1]) + 100 * c[2] + 10 * c[3] + c[4];
    default:
    {
        // Positions 2 to 5 as a decimal number: "  123" is 123, "A0000" 100000.
        int i = 1;
        while (i < 5 && field[i] == ' ')
            ++i;
        int rest = 0;
        for (; i < 5 && IsDigit(field[i]); ++i)
            rest = rest * 10 + (field[i] - '0');
        return c[0] * 10000 + rest;
    }
    }
}

int ParseTLE(const char* line1, const char* line2, TLEElements& elements)
{
    if (line1[0] != '1' || line2[0] != '2')
        return -104;
    int check1 = CheckTLELine(line1);
    if (check1 < 0)
        return check1 - 100;
    int check2 = CheckTLELine(line2);
    if (check2 < 0)
        return check2;
    int flags = (check1 != 0 ? 1 : 0) | (check2 != 0 ? 2 : 0);

    // Epoch: years since 1900 for 1957 to 2056, day of year and fraction.
    int yy = 0;
    if (line1[Col(19)] >= '0')
        yy = (line1[Col(19)] - '0') * 10;
    yy += IsDigit(line1[Col(20)]) ? line1[Col(20)] - '0' : 0;
    int year = yy < 57 ? yy + 100 : yy;
    long day = ReadDecimal(line1, 21, 3);
    // departure: the fraction's digits are read by position, blanks after
    // them as zeros ("08264.5" and blanks is noon), not as an integer.
    long fractionDigits = 0;
    for (int column = 25; column <= 32; ++column)
    {
        const char c = line1[Col(column)];
        fractionDigits = fractionDigits * 10 + (IsDigit(c) ? c - '0' : 0);
    }
    double fraction = static_cast<double>(fractionDigits) * 1e-8;
    elements.epoch = 2415019.5 + 365.0 * year + (year - 1) / 4 + day + fraction;

    elements.catalogNumber = DecodeCatalogNumber(line1 + Col(3));
    elements.elementSet = static_cast<std::int32_t>(ReadDecimal(line1, 65, 4));
    elements.classification = line1[Col(8)];
    std::memcpy(elements.designator, line1 + Col(10), 8);
    elements.designator[8] = '\0';
    elements.revNumber = static_cast<std::int32_t>(ReadDecimal(line2, 64, 5));
    elements.ephemerisType = line1[Col(63)];

    if (elements.ephemerisType == 'H')
    {
        elements.inclination = ReadBase36Field(line1, 34);
        elements.node = ReadBase36Field(line1, 44);
        elements.eccentricity = ReadBase36Field(line1, 54);
        elements.argPerigee = ReadBase36Field(line2, 34) * 1e-4;
        elements.meanAnomaly = ReadBase36Field(line2, 44) * 1e-4;
        elements.meanMotion = ReadBase36Field(line2, 54) * 1e-4;
        return 0;
    }

    elements.meanAnomaly = ReadAngle(line2, 44);
    elements.node = ReadAngle(line2, 18);
    elements.argPerigee = ReadAngle(line2, 35);
    elements.inclination = ReadAngle(line2, 9);
    elements.eccentricity = static_cast<double>(ReadDecimal(line2, 27, 7)) * 1e-7;

    double revsPerDay = static_cast<double>(ReadDecimal(line2, 52, 4)) +
                        static_cast<double>(ReadDecimal(line2, 56, 8)) * 1e-8;
    elements.meanMotion = revsPerDay * kTwoPiDouble / kMinutesPerDay;

    double ndot = static_cast<double>(ReadDecimal(line1, 36, 8)) * 1e-8;
    if (line1[Col(34)] == '-')
        ndot = -ndot;
    elements.ndot2 = ndot * kTwoPiDouble / (kMinutesPerDay * kMinutesPerDay);
    elements.nddot6 = ReadExponentField(line1, 45) * kTwoPiDouble /
                      (kMinutesPerDay * kMinutesPerDay * kMinutesPerDay);
    elements.bstar = ReadExponentField(line1, 54);
    return flags;
}

int TLEChecksum(const wxString& line)
{
    int sum = 0;
    size_t n = line.length() < 68 ? line.length() : 68;
    for (size_t i = 0; i < n; ++i)
    {
        wxUniChar c = line[i];
        if (c >= '0' && c <= '9')
            sum += static_cast<int>(c.GetValue() - '0');
        else if (c == '-')
            sum += 1;
    }
    return sum % 10;
}

bool TLELineValid(const wxString& line)
{
    if (line.length() != 69)
        return false;
    return line[68] == wxUniChar('0' + TLEChecksum(line));
}

int TLEBadFieldColumn(const wxString& line, wxUniChar ephemerisType)
{
    if (line.length() != 69)
        return 1;
    const wchar_t* w = line.wc_str();
    if ((w[0] != L'1' && w[0] != L'2') || w[1] != L' ')
        return w[0] != L'1' && w[0] != L'2' ? 1 : 2;
    const bool state = ephemerisType == 'H';
    if (w[0] == L'2')
        return state ? BadFieldColumn(w, kLine2State) : BadFieldColumn(w, kLine2Elements);
    if (const int column = BadFieldColumn(w, kLine1Head))
        return column;
    if (!DayInYear(w))
        return kDayColumn;
    return state ? BadFieldColumn(w, kLine1State) : BadFieldColumn(w, kLine1Elements);
}

bool TLESameCatalogNumber(const wxString& line1, const wxString& line2)
{
    if (line1.length() < 7 || line2.length() < 7)
        return false;
    char field1[5], field2[5];
    for (int i = 0; i < 5; ++i)
    {
        // A character outside ASCII decodes as no number, as in the line.
        const wchar_t a = line1.wc_str()[2 + i], b = line2.wc_str()[2 + i];
        field1[i] = a > 0 && a < 0x80 ? static_cast<char>(a) : '\x7f';
        field2[i] = b > 0 && b < 0x80 ? static_cast<char>(b) : '\x7f';
    }
    return DecodeCatalogNumber(field1) == DecodeCatalogNumber(field2);
}
