// Small numeric helpers shared by the orbit, geodesy, terrain, horizon and
// chart code, and the conversion between azimuth/elevation and the two shaft
// angles of an X/Y antenna mount.
//
// Angles: ArcSin and ArcTan2 work in radians; ArcSinDeg returns degrees.
// AzElToXY and XYToAzEl take and give degrees: azimuth clockwise from true
// north, elevation above the horizon, X and Y the mount's shaft angles.
// These helpers take pi as kPi15Digits, and reduce angles in degrees with
// fmod by 360 (keeping their sign) before any sine, cosine or tangent, so
// that results match the program's published pointing lists.
#pragma once

#include <wx/string.h>

// pi to 15 significant digits: the value of these helpers, the geodesy, the
// look angles and the charts, whose published results were worked out with
// it. The values derived from it are exact to the double.
inline constexpr double kPi15Digits = 3.14159265358979;
inline constexpr double kHalfPi15Digits = kPi15Digits / 2.0;    // 1.570796326794895
inline constexpr double kTwoPi15Digits = 2.0 * kPi15Digits;     // 6.28318530717958
inline constexpr double kDegToRad15Digits = kPi15Digits / 180.0; // 0.017453292519943278
inline constexpr double kRadToDeg15Digits = 180.0 / kPi15Digits; // 57.29577951308238

// pi to the double's full precision: the orbit models' value.
inline constexpr double kPiDouble = 3.141592653589793;
inline constexpr double kTwoPiDouble = 2.0 * kPiDouble; // 6.283185307179586

// pi to 12 significant digits: the magnetic field model's value.
inline constexpr double kPi12Digits = 3.14159265359;

// One turn of the earth against the stars (the sidereal day), minutes.
inline constexpr double kSiderealDayMinutes = 1436.0681833333333;

// Arcsine in radians; arguments at or beyond +-1 give +-pi/2, never NaN.
double ArcSin(double x);

// Arcsine in degrees; arguments at or beyond +-1 give exactly +-90.
double ArcSinDeg(double x);

// The angle of the point (x, y) in radians, 0 to below 2 pi: 0 along +x,
// growing towards +y. Note the argument order (y first).
double ArcTan2(double y, double x);

// x to the power n by repeated multiplication; n = 0 gives 1 (also for x = 0),
// a negative n gives 1 / x^|n|.
double IntPower(double x, int n);

// The value to print with `decimals` decimals in fixed notation: +0 when it
// rounds to zero there, so that no "-0" or "-0.0" is shown; any other value
// as it is.
double UnsignedZero(double value, int decimals);

// Text of a number for the screen (chart labels, dialog fields), with the
// user's decimal separator: at most `decimals` decimals with trailing zeros
// and a trailing separator removed ("12.5", "100", "-2"); 0 gives "0";
// magnitudes below 0.001 or above 10000000 take the exponent form with
// `decimals` mantissa decimals ("9.990e-04", "1.235e+07"); a negative value
// that rounds to zero gives "0".
wxString FormatNumber(double x, unsigned int decimals);

// The same text with '.' as decimal separator whatever the locale: for
// numbers written to files (pointing lists, reports).
wxString FormatNumberC(double x, unsigned int decimals);

// Direction (degrees) to mount shaft angles (degrees, each within -90..90).
// xOverY true: X-over-Y mount (X = arcsin(east), Y from the zenith towards
// north); false: Y-over-X mount (Y = arcsin(north), X from the zenith towards
// east). A direction at or below the horizon gets the horizon angle of its
// half of the sky on the arctangent shaft.
void AzElToXY(double azimuth, double elevation, double& x, double& y, bool xOverY);

// Mount shaft angles (degrees) to the direction: azimuth 0 to below 360,
// elevation in degrees. The inverse of AzElToXY above the horizon.
void XYToAzEl(double x, double y, double& azimuth, double& elevation, bool xOverY);
