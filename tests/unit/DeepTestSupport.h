// Helpers shared by the deep-space, SGP8/SDP8 and state-vector tests: the report's
// test element sets, their printed results and element records built from numbers.
#pragma once

#include "Common/NoradSat.h"
#include "Common/TLEElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace DeepTest
{

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kRevPerDay = 2.0 * 3.14159265358979323846 / 1440.0; // to rad/min

// Spacetrack Report No. 3, section 13: the two test element sets.
inline const char* k88888Line1 = "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87";
inline const char* k88888Line2 = "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058";
inline const char* k11801Line1 = "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13";
inline const char* k11801Line2 = "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13";

// One printed result: minutes since epoch, position (km), velocity (km/s).
struct ReportRow
{
    double t, x, y, z, vx, vy, vz;
};

// Line 1 with column 63 (the ephemeris type) replaced and the checksum recomputed.
inline std::string WithType(const std::string& line1, char type)
{
    std::string line = line1;
    line[62] = type;
    line[68] = static_cast<char>('0' + TLEChecksum(wxString(line.substr(0, 68))));
    return line;
}

// The reference file's tolerance: relative 1e-5 of max(|value|, 2000 km or 0.5 km/s).
inline void ExpectNear(double actual, double expected, double floor, const char* what)
{
    const double tolerance = 1e-5 * std::max(std::fabs(expected), floor);
    EXPECT_NEAR(actual, expected, tolerance) << what;
}

// Propagates the set with NoradSat over the rows' times and compares every component.
template <size_t N>
void ExpectReportRows(const std::string& line1, const std::string& line2, const char* model,
                      const ReportRow (&rows)[N])
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLELines("TEST", line1, line2));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 360.0));
    EXPECT_EQ(sat.modelName, model);
    ASSERT_EQ(sat.t.size(), N);
    for (size_t i = 0; i < N; ++i)
    {
        const ReportRow& r = rows[i];
        SCOPED_TRACE(testing::Message() << model << " at " << r.t << " min");
        EXPECT_DOUBLE_EQ(sat.t[i], r.t);
        ExpectNear(sat.x[i], r.x, 2000.0, "x");
        ExpectNear(sat.y[i], r.y, 2000.0, "y");
        ExpectNear(sat.z[i], r.z, 2000.0, "z");
        ExpectNear(sat.vx[i], r.vx, 0.5, "vx");
        ExpectNear(sat.vy[i], r.vy, 0.5, "vy");
        ExpectNear(sat.vz[i], r.vz, 0.5, "vz");
    }
}

// A mean element set from numbers (degrees, revolutions per day).
inline TLEElements MakeElements(double inclDeg, double nodeDeg, double ecc, double argpDeg,
                                double maDeg, double revPerDay, double bstar, char type)
{
    TLEElements el{};
    el.epoch = 2459945.5; // 2023-01-01 00:00 UTC
    el.ndot2 = 0.0;
    el.nddot6 = 0.0;
    el.bstar = bstar;
    el.inclination = inclDeg * kDeg;
    el.node = nodeDeg * kDeg;
    el.eccentricity = ecc;
    el.argPerigee = argpDeg * kDeg;
    el.meanAnomaly = maDeg * kDeg;
    el.meanMotion = revPerDay * kRevPerDay;
    el.catalogNumber = 99999;
    el.ephemerisType = type;
    el.classification = 'U';
    return el;
}

inline double Norm(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

} // namespace DeepTest
