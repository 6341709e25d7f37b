#include "Common/MathHelpers.h"

#include "Common/Platform.h"

#include <algorithm>
#include <clocale>
#include <cmath>

namespace
{

// Degrees to radians after reducing by 360 with the sign kept.
double Rad(double degrees)
{
    return std::fmod(degrees, 360.0) * kDegToRad15Digits;
}

// atan in degrees, with an exact 0 (never -0) for q = 0.
double AtanDeg(double q)
{
    if (q == 0.0)
        return 0.0;
    return std::atan(q) * kRadToDeg15Digits;
}

double IntoHalfCircle(double a)
{
    if (a > 180.0)
        a -= 360.0;
    else if (a <= -180.0)
        a += 360.0;
    return a;
}

// Removes trailing zeros and then a single trailing decimal separator.
// Only a text holding the separator loses zeros: "100" stays "100".
void TrimFixed(wxString& text, const wxString& separator)
{
    text.Trim(true);
    if (text.find(separator) != wxString::npos)
    {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith(separator))
            text.RemoveLast(separator.length());
    }
    text.Trim(false);
}

enum class NumberRules
{
    Locale,
    C
};

wxString FormatWith(double x, unsigned int decimals, NumberRules rules)
{
    const double magnitude = std::fabs(x);
    const bool exponent = magnitude < 0.001 || magnitude > 10000000.0;
    if (!exponent)
        x = UnsignedZero(x, static_cast<int>(decimals));
    if (x == 0.0)
        return "0";
    // The format itself is built with the "C" rules: it holds no number.
    const std::string format = Platform::FormatCStd(exponent ? "%%6.%ue" : "%%6.%uf", decimals);
    wxString text;
    wxString separator = ".";
    if (rules == NumberRules::C)
    {
        text = Platform::FormatC(format.c_str(), x);
    }
    else
    {
        text = wxString::Format(wxString(format), x);
        const lconv* conv = std::localeconv();
        if (conv && conv->decimal_point && conv->decimal_point[0])
            separator = wxString(conv->decimal_point, wxConvLibc);
        if (separator.empty())
            separator = ".";
    }
    if (exponent)
        text.Trim(false);
    else
        TrimFixed(text, separator);
    return text;
}

} // namespace

double ArcSin(double x)
{
    if (x >= 1.0)
        return kHalfPi15Digits;
    if (x <= -1.0)
        return -kHalfPi15Digits;
    return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcSinDeg(double x)
{
    if (x >= 1.0)
        return 90.0;
    if (x <= -1.0)
        return -90.0;
    return std::atan(x / std::sqrt(1.0 - x * x)) * 57.2957795130823;
}

double ArcTan2(double y, double x)
{
    if (x != 0.0)
    {
        double a = std::atan(y / x);
        if (x < 0.0)
            a += kPi15Digits;
        else if (y < 0.0)
            a += kTwoPi15Digits;
        // A tiny negative angle rounds up to a whole turn, which is 0.
        return a >= kTwoPi15Digits ? 0.0 : a;
    }
    if (y > 0.0)
        return kHalfPi15Digits;
    if (y < 0.0)
        return kPi15Digits + kHalfPi15Digits;
    return 0.0;
}

double IntPower(double x, int n)
{
    // The magnitude is taken in unsigned arithmetic so that INT_MIN is safe.
    unsigned int count = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    double result = 1.0;
    if (std::fabs(x) == 1.0)
    {
        // Only the sign can change: no need to count out a huge power.
        result = (x < 0.0 && (count & 1u)) ? -1.0 : 1.0;
        return result;
    }
    for (unsigned int i = 0; i < count; ++i)
    {
        result *= x;
        if (result == 0.0 || !std::isfinite(result))
        {
            // Further factors would only flip the sign.
            if (x < 0.0 && ((count - i - 1) & 1u))
                result = -result;
            break;
        }
    }
    return n < 0 ? 1.0 / result : result;
}

double UnsignedZero(double value, int decimals)
{
    // -0 itself included; NaN and anything from -1 down keep their sign.
    if (!(value <= 0.0) || value <= -1.0)
        return value;
    // What printf makes of it: a zero shows no digit but 0.
    const std::string text = Platform::FormatCStd("%.*f", std::max(0, decimals), value);
    return text.find_first_of("123456789") == std::string::npos ? 0.0 : value;
}

wxString FormatNumber(double x, unsigned int decimals)
{
    return FormatWith(x, decimals, NumberRules::Locale);
}

wxString FormatNumberC(double x, unsigned int decimals)
{
    return FormatWith(x, decimals, NumberRules::C);
}

void AzElToXY(double azimuth, double elevation, double& x, double& y, bool xOverY)
{
    double az = azimuth;
    if (az > 180.0)
        az -= 360.0;
    const double el = elevation;
    if (xOverY)
    {
        if (el > 0.0)
            y = AtanDeg(std::cos(Rad(az)) / std::tan(Rad(el)));
        else
            y = (az > 90.0 || az < -90.0) ? -90.0 : 90.0;
        x = ArcSinDeg(std::cos(Rad(el)) * std::sin(Rad(az)));
    }
    else
    {
        if (el > 0.0)
            x = AtanDeg(std::sin(Rad(az)) / std::tan(Rad(el)));
        else if (az > 0.0)
            x = 90.0;
        else if (az < 0.0)
            x = -90.0;
        else
            x = 0.0;
        y = ArcSinDeg(std::cos(Rad(el)) * std::cos(Rad(az)));
    }
    x = IntoHalfCircle(x);
    y = IntoHalfCircle(y);
}

void XYToAzEl(double x, double y, double& azimuth, double& elevation, bool xOverY)
{
    if (y >= 90.0 || y <= -90.0)
        elevation = 0.0;
    else
        elevation = ArcSinDeg(std::cos(Rad(x)) * std::cos(Rad(y)));

    double az;
    if (y == 0.0)
    {
        az = x > 0.0 ? 90.0 : (x < 0.0 ? 270.0 : 0.0);
    }
    else
    {
        const double q =
            xOverY ? std::tan(Rad(x)) / std::sin(Rad(y)) : std::sin(Rad(x)) / std::tan(Rad(y));
        az = AtanDeg(q);
        if (y < 0.0)
            az += 180.0;
    }
    if (az < 0.0)
        az += 360.0;
    else if (az >= 360.0)
        az -= 360.0;
    azimuth = az;
}
