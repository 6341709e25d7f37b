// An OMM record of fuzzed values written as TLE lines by OMMElements::ToTLE
// and decoded back by ParseTLE: whenever the lines pass the text reader's
// checks (length, checksum, fields), every decoded value is the record's
// within the format's precision (the epoch as a calendar reading of this
// target's own gives it, to half the line's step of 1e-8 day). A record
// whose every value fits the
// format is written, and its lines pass those checks.
//
// The input is lines of KEY=value (the OMM keys, in any order; others are
// passed over); numbers are read with strtod and strtoll.
#include "Common/OMMElements.h"
#include "Common/TLEElements.h"
#include "fuzz/FuzzSupport.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

namespace
{

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = kTwoPi / 360.0;
constexpr double kMinutesPerDay = 1440.0;

[[noreturn]] void Fail(const char* what, double expected, double decoded, const wxString& line1,
                       const wxString& line2)
{
    std::fprintf(stderr, "OMMValue: %s: record %.17g, decoded %.17g\n%s\n%s\n", what, expected,
                 decoded, static_cast<const char*>(line1.utf8_str()),
                 static_cast<const char*>(line2.utf8_str()));
    std::abort();
}

double Number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

int Integer(const std::string& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

OMMElements Record(const std::string& bytes)
{
    OMMElements r;
    std::size_t start = 0;
    while (start < bytes.size())
    {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        const wxString text = wxString::FromUTF8(value.data(), value.size());
        if (key == "EPOCH")
            r.EPOCH = text;
        else if (key == "OBJECT_ID")
            r.OBJECT_ID = text;
        else if (key == "CLASSIFICATION_TYPE")
            r.CLASSIFICATION_TYPE = text;
        else if (key == "NORAD_CAT_ID")
            r.NORAD_CAT_ID = Integer(value);
        else if (key == "EPHEMERIS_TYPE")
            r.EPHEMERIS_TYPE = Integer(value);
        else if (key == "ELEMENT_SET_NO")
            r.ELEMENT_SET_NO = Integer(value);
        else if (key == "REV_AT_EPOCH")
            r.REV_AT_EPOCH = Integer(value);
        else if (key == "MEAN_MOTION")
            r.MEAN_MOTION = Number(value);
        else if (key == "ECCENTRICITY")
            r.ECCENTRICITY = Number(value);
        else if (key == "INCLINATION")
            r.INCLINATION = Number(value);
        else if (key == "RA_OF_ASC_NODE")
            r.RA_OF_ASC_NODE = Number(value);
        else if (key == "ARG_OF_PERICENTER")
            r.ARG_OF_PERICENTER = Number(value);
        else if (key == "MEAN_ANOMALY")
            r.MEAN_ANOMALY = Number(value);
        else if (key == "BSTAR")
            r.BSTAR = Number(value);
        else if (key == "MEAN_MOTION_DOT")
            r.MEAN_MOTION_DOT = Number(value);
        else if (key == "MEAN_MOTION_DDOT")
            r.MEAN_MOTION_DDOT = Number(value);
    }
    return r;
}

// The civil calendar, proleptic Gregorian, as a count of days from
// 1970-01-01 (H. Hinnant's days_from_civil and civil_from_days).
long long DaysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

// The epoch read from its text by a reading of this target's own: the
// forms by pattern, the date checked by a round trip through the day count,
// the time of day added as seconds, so that 24:00:00 and a leap second at
// 23:59:60 fall into the next day by the arithmetic itself. True with the
// Julian date (the fraction of the second to the microsecond, digits past
// it dropped) and the year of that moment as the line holds it: to the
// nearest 1e-8 day (864 us, a half up), so that a day's last 432 us belong
// to the next day and 1956-12-31T23:59:59.9996 is in 1957.
bool ExpectedEpoch(const wxString& epoch, double& jd, long long& yearOut)
{
    // Characters beyond ASCII belong to no form: each stands as DEL (the
    // text may hold code points that no encoding writes).
    std::string text;
    for (wxString::const_iterator it = epoch.begin(); it != epoch.end(); ++it)
        text += (*it).GetValue() < 0x80 ? static_cast<char>((*it).GetValue()) : '\x7f';
    const char* const blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return false;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (text.size() > 30) // no form is longer
        return false;
    static const std::regex calendar(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})T(\d{1,2})(?::(\d{1,2})(?::(\d{1,2})(?:\.(\d{0,10}))?)?)?$)");
    static const std::regex ordinal(R"(^(\d{4})-(\d{3})(?:T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,10}))?)?$)");
    static const std::regex dateOnly(R"(^(\d{4})[-/., ](\d{2})[-/., ](\d{2})$)");
    auto number = [](const std::ssub_match& m) { return m.matched ? std::stoi(m.str()) : 0; };
    std::smatch m;
    long long day = 0;
    int hours = 0, minutes = 0, seconds = 0;
    std::string fraction;
    if (std::regex_match(text, m, calendar) || std::regex_match(text, m, dateOnly))
    {
        const int year = number(m[1]), month = number(m[2]), dom = number(m[3]);
        if (m.size() > 4)
        {
            if (year < 1400) // the date library's years
                return false;
            hours = number(m[4]);
            minutes = number(m[5]);
            seconds = number(m[6]);
            fraction = m[7].str();
        }
        if (month < 1 || month > 12 || dom < 1 || dom > 31)
            return false;
        day = DaysFromCivil(year, month, dom);
        long long y = 0;
        int mm = 0, dd = 0;
        CivilFromDays(day, y, mm, dd);
        if (y != year || mm != month || dd != dom)
            return false; // 30 February and the like
    }
    else if (std::regex_match(text, m, ordinal))
    {
        const int year = number(m[1]), ordinalDay = number(m[2]);
        day = DaysFromCivil(year, 1, 1) + ordinalDay - 1;
        long long y = 0;
        int mm = 0, dd = 0;
        CivilFromDays(day, y, mm, dd);
        if (ordinalDay < 1 || y != year)
            return false;
        hours = number(m[3]);
        minutes = number(m[4]);
        seconds = number(m[5]);
        fraction = m[6].str();
    }
    else
        return false;
    const bool zeros = fraction.find_first_not_of('0') == std::string::npos;
    const bool inRange = hours <= 23 && minutes <= 59 && seconds <= 59;
    const bool midnight = hours == 24 && minutes == 0 && seconds == 0 && zeros;
    const bool leapSecond = hours == 23 && minutes == 59 && seconds == 60;
    if (!inRange && !midnight && !leapSecond)
        return false;
    const long long micros =
        fraction.empty() ? 0 : std::stoll((fraction + "000000").substr(0, 6));
    const long long clock = (hours * 3600 + minutes * 60 + seconds) * 1000000LL + micros;
    const long long perDay = 86400000000LL;
    long long y = 0;
    int mm = 0, dd = 0;
    CivilFromDays(day + (clock + 432) / 864 / 100000000, y, mm, dd);
    yearOut = y;
    jd = 2440587.5 + static_cast<double>(day + clock / perDay) +
         static_cast<double>(clock % perDay) / static_cast<double>(perDay);
    return true;
}

// "1998-067A": four digits, a hyphen, three digits and one to three
// upper-case letters, or nothing but white space.
bool DesignatorFits(const wxString& id)
{
    wxString t = id;
    t.Trim(true).Trim(false);
    if (t.empty())
        return true;
    if (t.length() < 9 || t.length() > 11 || t[4] != '-')
        return false;
    for (std::size_t i = 0; i < t.length(); ++i)
    {
        const wxUniChar c = t[i];
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'A' && c <= 'Z';
        if ((i < 4 || (i > 4 && i < 8)) ? !digit : (i > 4 && !letter))
            return false;
    }
    return true;
}

// Every value within what the lines hold, with a margin for the rounding
// of the last digit.
bool Fits(const OMMElements& r)
{
    double jd = 0;
    long long year = 0;
    const wxString& c = r.CLASSIFICATION_TYPE;
    const bool letter = c.empty() || (c[0] >= 'A' && c[0] <= 'Z') || (c[0] >= 'a' && c[0] <= 'z');
    return ExpectedEpoch(r.EPOCH, jd, year) && year >= 1957 && year <= 2056 &&
           r.NORAD_CAT_ID >= 0 && r.NORAD_CAT_ID <= 45435423 && r.MEAN_MOTION >= 0 &&
           r.MEAN_MOTION < 99.99999999 && r.ECCENTRICITY >= 0 && r.ECCENTRICITY < 0.9999999 &&
           r.INCLINATION >= 0 && r.INCLINATION <= 180 && std::isfinite(r.RA_OF_ASC_NODE) &&
           std::isfinite(r.ARG_OF_PERICENTER) && std::isfinite(r.MEAN_ANOMALY) &&
           std::fabs(r.MEAN_MOTION_DOT) < 0.9999999 && std::fabs(r.MEAN_MOTION_DDOT) < 1e8 &&
           std::fabs(r.BSTAR) < 1e8 && r.EPHEMERIS_TYPE >= 0 && r.EPHEMERIS_TYPE <= 9 &&
           r.ELEMENT_SET_NO >= 0 && r.ELEMENT_SET_NO <= 9999 && r.REV_AT_EPOCH >= 0 &&
           r.REV_AT_EPOCH <= 99999 && letter && DesignatorFits(r.OBJECT_ID);
}

bool PassesReaderChecks(const wxString& line1, const wxString& line2)
{
    if (!TLELineValid(line1) || !TLELineValid(line2) || line1[0] != '1' || line2[0] != '2')
        return false;
    const wxUniChar type = line1[62];
    return TLEBadFieldColumn(line1, type) == 0 && TLEBadFieldColumn(line2, type) == 0 &&
           TLESameCatalogNumber(line1, line2);
}

// An angle's difference brought into [-180, 180).
double AngleDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d >= 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

double Folded(double a)
{
    const double f = std::fmod(a, 360.0);
    return f < 0 ? f + 360.0 : f;
}

void CheckValues(const OMMElements& r, const wxString& line1, const wxString& line2)
{
    const std::string l1 = line1.ToStdString(), l2 = line2.ToStdString();
    TLEElements el{};
    const int code = ParseTLE(l1.c_str(), l2.c_str(), el);
    if (code != 0)
        Fail("ParseTLE refused lines the reader takes", 0, code, line1, line2);

    auto same = [&](const char* what, double expected, double decoded, double tolerance) {
        if (!(std::fabs(decoded - expected) <= tolerance))
            Fail(what, expected, decoded, line1, line2);
    };
    same("NORAD_CAT_ID", r.NORAD_CAT_ID, el.catalogNumber, 0);
    same("ELEMENT_SET_NO", r.ELEMENT_SET_NO, el.elementSet, 0);
    same("REV_AT_EPOCH", r.REV_AT_EPOCH, el.revNumber, 0);
    same("EPHEMERIS_TYPE", r.EPHEMERIS_TYPE, el.ephemerisType - '0', 0);
    const char classification =
        r.CLASSIFICATION_TYPE.empty() ? ' ' : static_cast<char>(r.CLASSIFICATION_TYPE[0].GetValue());
    same("CLASSIFICATION_TYPE", classification, el.classification, 0);

    double jd = 0;
    long long year = 0;
    if (!ExpectedEpoch(r.EPOCH, jd, year))
        Fail("EPOCH written that the calendar does not read", 0, 0, line1, line2);
    if (year < 1957 || year > 2056)
        Fail("EPOCH written outside the two-digit year", static_cast<double>(year), 0, line1, line2);
    // the line holds the epoch to the nearest 1e-8 day; 1e-9 day (86 us)
    // covers the doubles' last places near JD 2.4e6
    same("EPOCH (days)", jd, el.epoch, 0.5e-8 + 1e-9);

    // Angles to the field's four decimals (the inclination as it is, the
    // orientation modulo 360).
    const double angle = 0.5e-4 + 1e-9;
    same("INCLINATION", r.INCLINATION, el.inclination / kDegree, angle);
    auto sameAngle = [&](const char* what, double expected, double decodedRadians) {
        const double decoded = decodedRadians / kDegree;
        if (!(std::fabs(AngleDifference(decoded, Folded(expected))) <= angle))
            Fail(what, expected, decoded, line1, line2);
        if (!(decoded >= 0 && decoded < 360))
            Fail(what, expected, decoded, line1, line2);
    };
    sameAngle("RA_OF_ASC_NODE", r.RA_OF_ASC_NODE, el.node);
    sameAngle("ARG_OF_PERICENTER", r.ARG_OF_PERICENTER, el.argPerigee);
    sameAngle("MEAN_ANOMALY", r.MEAN_ANOMALY, el.meanAnomaly);

    // Rounded half up to seven digits.
    same("ECCENTRICITY", r.ECCENTRICITY, el.eccentricity, 0.5e-7 + 2e-9);
    same("MEAN_MOTION", r.MEAN_MOTION, el.meanMotion * kMinutesPerDay / kTwoPi,
         0.5e-8 + 1e-13 * r.MEAN_MOTION);

    // Truncated to eight decimals, never away from zero.
    const double dot = el.ndot2 * kMinutesPerDay * kMinutesPerDay / kTwoPi;
    const double lost = std::fabs(r.MEAN_MOTION_DOT) - std::fabs(dot);
    if (!(lost < 1e-8 + 1e-15 && lost > -(std::fabs(r.MEAN_MOTION_DOT) * 2e-9 + 1e-15)))
        Fail("MEAN_MOTION_DOT", r.MEAN_MOTION_DOT, dot, line1, line2);
    if (dot != 0 && (dot < 0) != (r.MEAN_MOTION_DOT < 0))
        Fail("MEAN_MOTION_DOT sign", r.MEAN_MOTION_DOT, dot, line1, line2);

    // Five significant digits; below 1e-10 the last digit is at 1e-14.
    auto sameExponent = [&](const char* what, double expected, double decoded) {
        const double tolerance = std::max(std::fabs(expected) * 5e-5, 0.5e-14) * (1 + 1e-9) + 1e-300;
        same(what, expected, decoded, tolerance);
    };
    sameExponent("MEAN_MOTION_DDOT", r.MEAN_MOTION_DDOT,
                 el.nddot6 * kMinutesPerDay * kMinutesPerDay * kMinutesPerDay / kTwoPi);
    sameExponent("BSTAR", r.BSTAR, el.bstar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Init();
    const OMMElements record = Record(FuzzSupport::Bytes(data, size));
    wxString line1, line2, field;
    const bool written = OMMElements::ToTLE(record, line1, line2, field);
    const bool passes = written && PassesReaderChecks(line1, line2);
    if (Fits(record) && !passes)
        Fail(written ? "a record that fits gave lines the reader refuses"
                     : "a record that fits was refused",
             0, 0, line1, line2);
    if (passes)
        CheckValues(record, line1, line2);
    return 0;
}
