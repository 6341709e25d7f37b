#include "Common/OMMElements.h"

#include "Common/Platform.h"
#include "Common/TLEElements.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace
{

// Added (relative) before a binary value is truncated to its field's
// digits, so that a value whose decimal text fits the field comes out digit
// for digit: -1.2E-7 times 1e8 is 11.999999999999998 in binary.
const double kDigitSlack = 1e-9;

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
bool ExponentField(double value, wxString& field)
{
    if (!std::isfinite(value))
        return false;
    if (value == 0)
    {
        field = " 00000+0";
        return true;
    }
    const std::string printed = Platform::FormatCStd("%5.4e", value);
    // [-]d.dddde[+-]xx
    std::size_t i = 0;
    const char sign = value < 0 ? '-' : ' ';
    if (printed[i] == '-')
        ++i;
    if (printed.size() < i + 8 || printed[i + 1] != '.' || printed[i + 6] != 'e')
        return false;
    std::string mantissa;
    mantissa += printed[i];
    mantissa += printed.substr(i + 2, 4);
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
        field = wxString(sign) + Platform::FormatC("%05lld-9", digits);
        return true;
    }
    field = wxString(sign) + wxString(mantissa) + (exponent < 0 ? '-' : '+') +
            wxString(char('0' + std::abs(exponent)));
    return true;
}

} // namespace

wxString OMMElements::CatalogField(int n)
{
    if (n < 0)
        return wxString();
    if (n <= 99999)
        return Platform::FormatC("%05d", n);
    char f[6] = {0, 0, 0, 0, 0, 0};
    if (n <= 339999)
    {
        return wxString(CatalogLetter(n / 10000)) + Platform::FormatC("%04d", n % 10000);
    }
    if (n <= 32412063)
    {
        const int m = n - 339990 - 10;
        int x = m / 24;
        f[4] = CatalogLetter(m % 24 + 10);
        for (int k = 3; k >= 0; --k, x /= 34)
            f[k] = CatalogChar(x % 34);
        return wxString(f);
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
        return wxString(f);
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
        return wxString(f);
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
        return wxString(f);
    }
    return wxString();
}

bool OMMElements::ToTLE(OMMElements r, wxString& line1, wxString& line2)
{
    try
    {
        if (r.CLASSIFICATION_TYPE.empty())
            r.CLASSIFICATION_TYPE = " ";
        const wxString launchYear = r.OBJECT_ID.Mid(2, 2);
        wxString launch = r.OBJECT_ID.Mid(5, 6);
        while (launch.length() < 6)
            launch += ' ';
        if (r.EPOCH.empty())
            return false;
        const wxString epochYear = r.EPOCH.Mid(2, 2);

        const double numbers[] = {r.MEAN_MOTION,       r.ECCENTRICITY, r.INCLINATION,
                                  r.RA_OF_ASC_NODE,    r.ARG_OF_PERICENTER, r.MEAN_ANOMALY,
                                  r.BSTAR,             r.MEAN_MOTION_DOT, r.MEAN_MOTION_DDOT};
        for (double v : numbers)
            if (!std::isfinite(v))
                return false;
        if (r.NORAD_CAT_ID < 0)
            return false;

        namespace pt = boost::posix_time;
        namespace bg = boost::gregorian;
        const std::string epochText = Platform::EncodeWindows1252(r.EPOCH);
        pt::ptime epoch;
        if (epochText.size() == 10)
            epoch = pt::ptime(bg::from_simple_string(epochText));
        else
            epoch = pt::from_iso_extended_string(epochText);
        if (epoch.is_special())
            return false;
        const int dayOfYear = epoch.date().day_of_year();
        const std::int64_t milliseconds = epoch.time_of_day().total_milliseconds();
        const std::int64_t fraction = milliseconds * 1000 / 864;

        const char dotSign = r.MEAN_MOTION_DOT >= 0 ? ' ' : '-';
        const std::int64_t dotDigits = CappedDigits(std::fabs(r.MEAN_MOTION_DOT) * 1e8);

        wxString ddotField, bstarField;
        if (!ExponentField(r.MEAN_MOTION_DDOT, ddotField) || !ExponentField(r.BSTAR, bstarField))
            return false;

        wxString catalog = CatalogField(r.NORAD_CAT_ID);
        if (catalog.empty())
            catalog = Platform::FormatC("%d", r.NORAD_CAT_ID); // too wide: the checks refuse it

        wxString l1;
        // Wide literals: appended as they are, with no conversion each time.
        l1 << L"1 " << catalog << r.CLASSIFICATION_TYPE[0] << ' ' << launchYear << launch << ' '
           << epochYear
           << Platform::FormatC("%03d.%08lld", dayOfYear, static_cast<long long>(fraction))
           << ' ' << dotSign << Platform::FormatC(".%08lld", static_cast<long long>(dotDigits))
           << ' ' << ddotField << ' ' << bstarField << ' '
           << Platform::FormatC("%1d %4d", r.EPHEMERIS_TYPE, r.ELEMENT_SET_NO);
        l1 << wxString(char('0' + TLEChecksum(l1)));

        const double eccentricity = r.ECCENTRICITY * 1e7 + 0.5;
        const std::int64_t eccentricityDigits =
            eccentricity >= 0 ? CappedDigits(eccentricity)
                              : static_cast<std::int64_t>(std::floor(std::max(eccentricity, -kDigitCap)));
        wxString l2;
        l2 << L"2 " << catalog
           << Platform::FormatC(" %8.4f %8.4f %07lld %8.4f %8.4f %11.8f%5d", r.INCLINATION,
                                r.RA_OF_ASC_NODE, static_cast<long long>(eccentricityDigits),
                                r.ARG_OF_PERICENTER, r.MEAN_ANOMALY, r.MEAN_MOTION, r.REV_AT_EPOCH);
        l2 << wxString(char('0' + TLEChecksum(l2)));

        line1 = l1;
        line2 = l2;
        return true;
    }
    catch (...)
    {
        // a malformed epoch (the date library throws) or any other failure
        return false;
    }
}
