#include "Common/NoradSat.h"
#include "Common/OrbitModels.h"
#include "Common/OrbitRunCache.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/TleTestLines.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <clocale>
#include <cmath>
#include <cstring>
#include <vector>

using namespace TestSupport;
using namespace TleTest;

namespace
{

TLEData Tle(const std::string& l1, const std::string& l2, const char* name = "TEST SAT")
{
    TLEData d;
    d.name = name;
    d.line1 = wxString::FromUTF8(l1.c_str());
    d.line2 = wxString::FromUTF8(l2.c_str());
    return d;
}

// 88888 with a different ephemeris type (line 1, column 63).
TLEData WithType(char type, const std::string& l1 = kLine1_88888,
                 const std::string& l2 = kLine2_88888)
{
    return Tle(WithColumns(l1, 63, std::string(1, type)), l2);
}

std::string Iso(const boost::posix_time::ptime& p)
{
    return boost::posix_time::to_iso_extended_string(p);
}

} // namespace

TEST(NoradSat, ConstructionIsEmptyAndModelNamesAreFixed)
{
    NoradSat sat;
    EXPECT_FALSE(sat.valid);
    EXPECT_FALSE(sat.orbitComputed);
    EXPECT_TRUE(sat.name.empty() && sat.modelName.empty());
    EXPECT_EQ(sat.modelError, 0);
    EXPECT_TRUE(sat.x.empty());
    EXPECT_TRUE(sat.GetEpoch(false).is_not_a_date_time());
    const char* names[] = {"???", "SGP ", "SGP4", "SDP4", "SGP8", "SDP8"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(NoradSat::ModelNames[i], names[i]);
}

TEST(NoradSat, DecodesAndDerivesTheDesignation)
{
    struct Case
    {
        const char* designator; // columns 10-17
        const char* designation;
    };
    const Case cases[] = {
        {"98067A  ", "1998-067A  "},
        {"56001B  ", "2056-001B  "},
        {"57001A  ", "1957-001A  "},
        {"        ", "20  -      "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.designator);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(Tle(WithColumns(kLine1_88888, 10, c.designator), kLine2_88888)));
        EXPECT_TRUE(sat.valid);
        EXPECT_EQ(sat.catalogText, "88888");
        EXPECT_EQ(sat.designation, c.designation);
        EXPECT_FALSE(sat.orbitComputed);
    }
}

TEST(NoradSat, NamesAreTrimmedOnlyBySetTLELines)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLELines(" \tISS (ZARYA)\t ", kLine1_88888, kLine2_88888));
    EXPECT_EQ(sat.name, "ISS (ZARYA)");
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888, " ISS ")));
    EXPECT_EQ(sat.name, " ISS ");
    EXPECT_EQ(sat.line1, wxString(kLine1_88888));
}

TEST(NoradSat, DecodeFailuresAreLoggedWithTheirText)
{
    std::string bad1 = kLine1_88888;
    bad1[68] = '1';
    struct Case
    {
        TLEData tle;
        const char* text;
    };
    const Case cases[] = {
        {Tle(bad1, kLine2_88888), "Error code: 1, Checksum error in first line."},
        {Tle(kLine2_88888, kLine1_88888), "Error code: -104, Line 1 must begin with '1'"},
        {Tle(kLine1_88888, kLine2_88888.substr(0, 68)),
         "Error code: -3, Lines must contain 69 characters exactly."},
        {TLEData(), "Error code: -104"},
        {Tle(kLine1_88888, WithColumns(kLine2_88888, 20, "\xC3\xA9")),
         "Error code: -2, Invalid character found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LogCapture log;
        NoradSat sat;
        EXPECT_FALSE(sat.SetTLE(c.tle));
        EXPECT_FALSE(sat.valid);
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        const LogEntry& entry = log.Entries().front();
        EXPECT_TRUE(entry.text.Contains("Error parsing TLE elements, Sat: TEST SAT") ||
                    c.tle.name.empty())
            << entry.text;
        EXPECT_TRUE(entry.text.Contains(c.text)) << entry.text;
        EXPECT_EQ(entry.file, "Common/NoradSat");
        EXPECT_EQ(entry.function, "NoradSat::Decode");
        EXPECT_TRUE(sat.catalogText.empty());
    }
    // The checksum failure filled the elements all the same.
    NoradSat sat;
    LogCapture log;
    sat.SetTLE(Tle(bad1, kLine2_88888));
    EXPECT_EQ(sat.elements.catalogNumber, 88888);
}

TEST(NoradSat, DecodeTakesTheLinesAsWindows1252WhateverTheLocale)
{
    // Before, the C locale's converter gave an empty line for any character
    // beyond ASCII: "-104, Line 1 must begin with '1'" whichever line held it.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    const wxString eAcute = wxString::FromUTF8("\xC3\xA9");
    auto withE = [&](const std::string& line) {
        wxString text = wxString::FromUTF8(line.c_str());
        return text.Left(20) + eAcute + text.Mid(21);
    };
    struct Case
    {
        wxString line1, line2;
        const char* text;
    } cases[] = {
        {withE(kLine1_88888), kLine2_88888, "Error code: -102, Invalid character found."},
        {kLine1_88888, withE(kLine2_88888), "Error code: -2, Invalid character found."},
        // A character that the code page lacks is refused the same way.
        {kLine1_88888, wxString(kLine2_88888).Left(20) + wxUniChar(0x0416) +
                           wxString(kLine2_88888).Mid(21),
         "Error code: -2, Invalid character found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LogCapture log;
        NoradSat sat;
        EXPECT_FALSE(sat.SetTLELines("TEST SAT", c.line1, c.line2));
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
        EXPECT_TRUE(log.Entries().front().text.Contains(c.text)) << log.Dump();
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(NoradSat, EpochAsCalendarTime)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    // 1980 day 275.98708465 = 1 October, 0.98708465 day = 23:41:24.1138 s.
    EXPECT_EQ(Iso(sat.GetEpoch(false)), "1980-10-01T23:41:24.113000");
    EXPECT_EQ(Iso(sat.GetEpoch(true)), "1980-10-01T23:41:24");

    // 2000-01-01 12:00:00.6 (J2000.0 plus 0.6 s) as a Julian date.
    sat.elements.epoch = 2451545.0 + 0.6 / 86400.0;
    EXPECT_EQ(Iso(sat.GetEpoch(true)), "2000-01-01T12:00:01");
    EXPECT_EQ(Iso(sat.GetEpoch(false)), "2000-01-01T12:00:00.600000");

    sat.elements.epoch = 2451910.5; // 2001-01-01, the first day of a year
    EXPECT_EQ(Iso(sat.GetEpoch(false)), "2001-01-01T00:00:00");
}

TEST(NoradSat, SampleCountsAndTimesFollowTheStep)
{
    // Before: repeated addition stopped 0..720 at 7,200 samples and left a
    // zero entry at the end.
    struct Case
    {
        double t0, t1, step;
        size_t count;
    };
    const Case cases[] = {
        {0.0, 1440.0, 0.1, 14401}, {0.0, 720.0, 0.1, 7201}, {0.0, 0.0, 1.0, 1},
        {10.0, 100.3, 0.1, 904},   {0.0, -5.0, -1.0, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t1);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
        ASSERT_TRUE(sat.CalcOrbit(c.t0, c.t1, c.step));
        ASSERT_EQ(sat.t.size(), c.count);
        for (auto* v : {&sat.x, &sat.y, &sat.z, &sat.vx, &sat.vy, &sat.vz})
            EXPECT_EQ(v->size(), c.count);
        EXPECT_EQ(sat.t.back(), c.t0 + static_cast<double>(c.count - 1) * c.step);
        EXPECT_NE(sat.x.back(), 0.0);
        EXPECT_EQ(sat.modelName, "SGP4");
        EXPECT_EQ(sat.modelError, 0);
        EXPECT_TRUE(sat.orbitComputed);
    }
}

TEST(NoradSat, VelocitiesAreKilometresPerSecondAndTimesMinutes)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 360.0));
    // Spacetrack Report No. 3, SGP4, set 88888 at 720 minutes.
    EXPECT_EQ(sat.t[2], 720.0);
    EXPECT_NEAR(sat.x[2], 2567.56195068, 0.03);
    EXPECT_NEAR(sat.vz[2], -7.31995916, 1e-4);
}

TEST(NoradSat, SgpIsChosenByTypeOne)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(WithType('1')));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 360.0));
    EXPECT_EQ(sat.modelName, "SGP ");
    // Spacetrack Report No. 3, SGP, set 88888 at 1440 minutes.
    EXPECT_NEAR(sat.z[4], -328.86091614, 0.03);
}

TEST(NoradSat, SpansThatStoreNothingOrCannotBeSized)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    {
        LogCapture log;
        EXPECT_FALSE(sat.CalcOrbit(-200.0, 100.0, 1.0)); // |t1| < |t0|
        EXPECT_TRUE(sat.t.empty());
        EXPECT_FALSE(sat.orbitComputed);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
    struct Span
    {
        double t0, t1, step;
    };
    // Ten steps backwards gives a negative count; a zero step no count at all.
    for (const Span& span : {Span{0.0, 10.0, -1.0}, Span{0.0, 5.0, 0.0}})
    {
        SCOPED_TRACE(span.step);
        LogCapture log;
        EXPECT_FALSE(sat.CalcOrbit(span.t0, span.t1, span.step));
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Not enough memory to calculate the number of "
                                              "Orbit Points Specified. Sat: TEST SAT"))
            << log.Dump();
        EXPECT_TRUE(sat.t.empty());
        EXPECT_TRUE(sat.modelName.empty());
    }
}

TEST(NoradSat, PerigeeWarningKeepsTheEarlierSamples)
{
    // SGP with a strong positive ndot: the semi-major axis falls below one
    // earth radius within the day.
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(WithType('1', WithColumns(kLine1_88888, 34, " .90000000"))));
    LogCapture log;
    ASSERT_TRUE(sat.CalcOrbit(0.0, 1440.0, 10.0));
    EXPECT_EQ(sat.modelError, -4);
    EXPECT_TRUE(sat.orbitComputed);
    EXPECT_EQ(sat.t.size(), 145u);
    EXPECT_NE(sat.x[0], 0.0);
    EXPECT_EQ(sat.x.back(), 0.0);
    EXPECT_EQ(sat.t.back(), 0.0);
    EXPECT_GT(sat.gmstAtEpoch, 0.0);
    ASSERT_EQ(log.Count(wxLOG_Error), 1);
    EXPECT_TRUE(log.Contains("Sat: TEST SAT, Ephem: SGP , Error: -4\n"
                             "Warning - orbit perigee is within the Earth."))
        << log.Dump();
    EXPECT_EQ(log.Entries().front().function, "NoradSat::CalcOrbit");
}

TEST(NoradSat, ModelErrorsClearTheOrbit)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(WithType('1', WithColumns(kLine1_88888, 34, "-.90000000"))));
    LogCapture log;
    // n0 + 2 ndot t turns negative after about 12,850 minutes.
    EXPECT_FALSE(sat.CalcOrbit(0.0, 20000.0, 100.0));
    EXPECT_EQ(sat.modelError, 0);
    EXPECT_TRUE(sat.modelName.empty());
    EXPECT_FALSE(sat.orbitComputed);
    EXPECT_TRUE(sat.x.empty());
    EXPECT_TRUE(log.Contains("Error: -2\nError - orbit has negative major axis.")) << log.Dump();
}

TEST(NoradSat, ElementsOutOfRangeAreNotPropagated)
{
    // Before: a zero mean motion was only warned about (and not even that for
    // SGP sets) and then propagated.
    std::string zeroMotion = WithColumns(kLine2_88888, 53, " 0.00000000");
    for (char type : {'0', '1', '2'})
    {
        SCOPED_TRACE(type);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(WithType(type, kLine1_88888, zeroMotion)));
        LogCapture log;
        EXPECT_FALSE(sat.CalcOrbit(0.0, 100.0, 1.0));
        EXPECT_TRUE(sat.x.empty());
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Error in TLE Input Data, Sat: TEST SAT"))
            << log.Dump();
    }
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(WithType('0', kLine1_88888, zeroMotion)));
    LogCapture log;
    EXPECT_FALSE(sat.IsDeep());
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error in TLE Input Data"));
    EXPECT_EQ(log.Entries().front().function, "NoradSat::IsDeep");
}

TEST(NoradSat, ModelChoiceByTypeAndPeriod)
{
    struct Case
    {
        const char* what;
        TLEData tle;
        bool deep;
        OrbitModel model;
    };
    const Case cases[] = {
        {"near, type 0", WithType('0'), false, ModelSGP4},
        {"near, type 1", WithType('1'), false, ModelSGP},
        {"near, type 3", WithType('3'), true, ModelSDP4},
        {"near, type 4", WithType('4'), false, ModelSGP8},
        {"near, type 5", WithType('5'), true, ModelSDP8},
        {"deep, blank type", Tle(kLine1_11801, kLine2_11801), true, ModelSDP4},
        {"deep, type 2", WithType('2', kLine1_11801, kLine2_11801), false, ModelSGP4},
        {"deep, type 4", WithType('4', kLine1_11801, kLine2_11801), false, ModelSGP8},
        {"deep, type 5", WithType('5', kLine1_11801, kLine2_11801), true, ModelSDP8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(c.tle));
        EXPECT_EQ(sat.IsDeep(), c.deep);
        EXPECT_EQ(sat.ChooseModel(), c.model);
    }
}

TEST(NoradSat, SiderealAngleAtEpoch)
{
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    sat.elements.epoch = 2451545.0; // J2000.0: GMST 280.46061837 degrees
    ASSERT_TRUE(sat.CalcOrbit(0.0, 0.0, 1.0));
    EXPECT_NEAR(sat.gmstAtEpoch, 280.46061837, 1e-6);
    sat.ClearOrbit();
    EXPECT_EQ(sat.gmstAtEpoch, 0.0);
}

TEST(NoradSat, InvalidSatelliteClearsItsOrbitAndFails)
{
    // An orbit computed while the elements were valid must not outlive them.
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    ASSERT_TRUE(sat.CalcOrbit(0.0, 10.0, 1.0));
    ASSERT_EQ(sat.x.size(), 11u);
    sat.valid = false;
    EXPECT_FALSE(sat.CalcOrbit(0.0, 10.0, 1.0));
    for (const std::vector<double>* v : {&sat.x, &sat.y, &sat.z, &sat.t, &sat.vx, &sat.vy, &sat.vz})
        EXPECT_TRUE(v->empty());
    EXPECT_FALSE(sat.orbitComputed);
    EXPECT_TRUE(sat.modelName.empty());
    EXPECT_EQ(sat.gmstAtEpoch, 0.0);
}

TEST(NoradSat, SampleInsideTheEarthEndsTheRunAsThePerigeeWarning)
{
    // Before, a decaying set stored positions below the surface as valid samples
    // (and drew them as a pass) until its mean perigee reached the earth. An
    // equatorial orbit 120 km up: its short-period terms put the position some
    // 10 km below the mean orbit.
    std::string line2 = WithColumns(kLine2_88888, 9, "  0.0000");
    line2 = WithColumns(line2, 27, "0001000");
    line2 = WithColumns(line2, 53, "16.40000000");
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(WithColumns(kLine1_88888, 54, " 50000-3"), line2)));
    LogCapture log;
    ASSERT_TRUE(sat.CalcOrbit(0.0, 14400.0, 1.0));
    EXPECT_EQ(sat.modelError, OrbitCode::PerigeeInEarth);
    EXPECT_EQ(sat.modelName, "SGP4");
    // The arrays keep their size; the samples stored come first.
    size_t stored = 1;
    while (stored < sat.t.size() && sat.t[stored] != 0.0)
        ++stored;
    ASSERT_LT(stored, 14401u);
    sat.t.resize(stored);
    for (size_t i = 0; i < stored; ++i)
        ASSERT_GE(std::sqrt(sat.x[i] * sat.x[i] + sat.y[i] * sat.y[i] + sat.z[i] * sat.z[i]),
                  Wgs72::XKMPER)
            << "at " << sat.t[i];
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error: -4\nWarning - orbit perigee is within the Earth."))
        << log.Dump();
    // The model itself raises nothing at the sample that ended the run.
    Sgp4State state;
    Sgp4Init(sat.elements, state);
    double p[3], v[3];
    ASSERT_EQ(Sgp4Propagate(sat.t.back() + 1.0, sat.elements, state, p, v), OrbitCode::Ok);
    EXPECT_LT(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), Wgs72::XKMPER);
}

TEST(NoradSat, NonFiniteResultsAreNeverStored)
{
    // Before: SGP's not-a-number positions for a nearly parabolic set were
    // stored as samples. Eccentricity 0.999 with type '1'.
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(WithType('1', kLine1_88888, WithColumns(kLine2_88888, 27, "9990000"))));
    LogCapture log;
    EXPECT_FALSE(sat.CalcOrbit(0.0, 1440.0, 10.0));
    EXPECT_TRUE(sat.x.empty());
    EXPECT_FALSE(sat.orbitComputed);
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Ephem: SGP , Error: -6\n"
                                          "Error - orbit convergence failed."))
        << log.Dump();
}

namespace
{
// Every member a run sets, bit for bit.
void ExpectSameOrbit(const NoradSat& a, const NoradSat& b)
{
    EXPECT_EQ(a.orbitComputed, b.orbitComputed);
    EXPECT_EQ(a.modelError, b.modelError);
    EXPECT_EQ(a.modelName, b.modelName);
    EXPECT_EQ(std::memcmp(&a.gmstAtEpoch, &b.gmstAtEpoch, sizeof(double)), 0);
    for (auto member : {&NoradSat::x, &NoradSat::y, &NoradSat::z, &NoradSat::t, &NoradSat::vx,
                        &NoradSat::vy, &NoradSat::vz})
    {
        const std::vector<double>& va = a.*member;
        const std::vector<double>& vb = b.*member;
        ASSERT_EQ(va.size(), vb.size());
        EXPECT_TRUE(va.empty() ||
                    std::memcmp(va.data(), vb.data(), va.size() * sizeof(double)) == 0);
    }
}

// The cache's look terms are those of the satellite's own run, bit for bit.
void ExpectLookTermsOf(OrbitRunCache& cache, const NoradSat& sat)
{
    const std::vector<AzElSatellite>* terms = cache.LookTerms();
    ASSERT_NE(terms, nullptr);
    ASSERT_EQ(terms->size(), sat.t.size());
    int differing = 0;
    for (size_t i = 0; i < terms->size(); ++i)
    {
        const AzElSatellite own = SatelliteLookTerms(sat, i);
        const AzElSatellite& kept = (*terms)[i];
        if (std::memcmp(&own.longitude, &kept.longitude, sizeof(double)) != 0 ||
            std::memcmp(&own.distanceCos, &kept.distanceCos, sizeof(double)) != 0 ||
            std::memcmp(&own.distanceSin, &kept.distanceSin, sizeof(double)) != 0)
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}
} // namespace

TEST(OrbitRunCache, EveryRunLeavesTheSatelliteAsAFreshPropagation)
{
    // One cache through a sequence of runs: each must leave the satellite as
    // its own propagation would, whether the kept run served or not.
    const TLEData nearEarth = Tle(kLine1_88888, kLine2_88888);
    const TLEData deep = Tle(kLine1_11801, kLine2_11801);
    const struct
    {
        const char* what;
        const TLEData* tle;
        double t0, t1, step;
    } runs[] = {
        {"first run", &nearEarth, 0.5, 1440.5, 0.1},
        {"the same again", &nearEarth, 0.5, 1440.5, 0.1},
        {"another step", &nearEarth, 0.5, 1440.5, 1.0},
        {"another end", &nearEarth, 0.5, 1440.0, 1.0},
        {"another start", &nearEarth, 0.0, 1440.0, 1.0},
        {"other elements, same samples", &deep, 0.0, 1440.0, 1.0},
        {"back to the first", &nearEarth, 0.5, 1440.5, 0.1},
        {"the same again", &nearEarth, 0.5, 1440.5, 0.1},
    };
    OrbitRunCache cache;
    NoradSat sat;
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.what);
        ASSERT_TRUE(sat.SetTLE(*run.tle));
        NoradSat fresh;
        ASSERT_TRUE(fresh.SetTLE(*run.tle));
        ASSERT_TRUE(fresh.CalcOrbit(run.t0, run.t1, run.step));
        // The satellite holds another run's orbit when asked.
        sat.x.assign(3, 1.0);
        ASSERT_TRUE(cache.CalcOrbit(sat, run.t0, run.t1, run.step));
        ExpectSameOrbit(sat, fresh);
        EXPECT_TRUE(cache.HoldsRun());
        // Terms of another run over the same samples must never serve.
        ExpectLookTermsOf(cache, fresh);
    }
}

TEST(OrbitRunCache, ElementsChangedInPlaceArePropagatedAgain)
{
    // The kept run is matched by the elements themselves, not by the
    // satellite or its lines: an edited field must not be served the old run.
    OrbitRunCache cache;
    NoradSat sat;
    ASSERT_TRUE(sat.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    ASSERT_TRUE(cache.CalcOrbit(sat, 0.0, 720.0, 1.0));
    ExpectLookTermsOf(cache, sat); // worked out for the first run
    const double firstX = sat.x.back();

    sat.elements.meanAnomaly += 1e-9;
    NoradSat fresh;
    ASSERT_TRUE(fresh.SetTLE(Tle(kLine1_88888, kLine2_88888)));
    fresh.elements = sat.elements;
    ASSERT_TRUE(fresh.CalcOrbit(0.0, 720.0, 1.0));
    ASSERT_TRUE(cache.CalcOrbit(sat, 0.0, 720.0, 1.0));
    ExpectSameOrbit(sat, fresh);
    EXPECT_NE(sat.x.back(), firstX);
    EXPECT_TRUE(cache.HoldsRun());
    ExpectLookTermsOf(cache, fresh);

    // A satellite that is not valid fails as CalcOrbit does, however well
    // its elements match.
    sat.valid = false;
    EXPECT_FALSE(cache.CalcOrbit(sat, 0.0, 720.0, 1.0));
    EXPECT_TRUE(sat.x.empty());
    EXPECT_FALSE(sat.orbitComputed);
}

TEST(OrbitRunCache, RunsThatLogAreNeverKept)
{
    // A warning or an error is logged by every run that meets it; a kept run
    // would drop it silently at the next site change.
    const struct
    {
        const char* what;
        TLEData tle;
        double t1, step;
        bool computed;
    } cases[] = {
        {"perigee warning", WithType('1', WithColumns(kLine1_88888, 34, " .90000000")), 1440.0,
         10.0, true},
        {"negative major axis", WithType('1', WithColumns(kLine1_88888, 34, "-.90000000")), 20000.0,
         100.0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OrbitRunCache cache;
        NoradSat sat;
        ASSERT_TRUE(sat.SetTLE(c.tle));
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            LogCapture log;
            EXPECT_EQ(cache.CalcOrbit(sat, 0.0, c.t1, c.step), c.computed);
            EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            EXPECT_FALSE(cache.HoldsRun());
            EXPECT_EQ(cache.LookTerms(), nullptr);
        }
    }
}
