// Small numeric helpers shared by the orbit, geodesy, terrain, horizon and
// chart code, and the conversion between azimuth/elevation and the two shaft
// angles of an X/Y antenna mount.
//
// Angles: ArcSin and ArcTan2 work in radians; ArcSinDeg returns degrees.
// AzElToXY and XYToAzEl take and give degrees: azimuth clockwise from true
// north, elevation above the horizon, X and Y the mount's shaft angles.
// pi is taken as 3.14159265358979 throughout, and angles in degrees are
// reduced with fmod by 360 (keeping their sign) before any sine, cosine or
// tangent, so that results match the program's published pointing lists.
#pragma once

#include <wx/string.h>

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

// Text of a number for the screen (chart labels, dialog fields), with the
// user's decimal separator: at most `decimals` decimals with trailing zeros
// and a trailing separator removed ("12.5", "100", "-2"); 0 gives "0";
// magnitudes below 0.001 or above 10000000 take the exponent form with
// `decimals` mantissa decimals ("9.990e-04", "1.235e+07").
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
