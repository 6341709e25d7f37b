#include "Common/NoradSat.h"

#include "Common/Log.h"
#include "Common/MathHelpers.h"
#include "Common/DeepSpace.h"
#include "Common/OrbitModels.h"
#include "Common/Sgp8Models.h"
#include "Common/StateVector.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <wx/intl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

// Longer runs than this are refused as lack of memory rather than risking the
// allocation: a day at 0.1 minutes is 14,401 samples.
constexpr double kMaxSamples = 20000000.0;

bool ElementsInRange(const TLEElements& el)
{
    return el.meanMotion > 0.0 && el.eccentricity >= 0.0 && el.eccentricity <= 1.0;
}

// The propagators a run may use. Type 'H' sets run as OrbitModel SDP4 but
// are propagated by the state-vector integrator.
enum class Propagator
{
    Sgp,
    Sgp4,
    Sdp4,
    Sgp8,
    Sdp8,
    StateVector
};

// Every model's state for one run, on the run's stack.
struct ModelRun
{
    Propagator propagator = Propagator::Sgp4;
    SgpState sgp{};
    Sgp4State sgp4{};
    Sdp4State sdp4{};
    Sgp8State sgp8{};
    StateVectorState stateVector{};
    int setUpCode = OrbitCode::Ok; // a set-up refusal, reported by the first step
};

// Sets the run's model up; false when the model is not available.
bool SetUpModel(const TLEElements& el, ModelRun& run)
{
    switch (run.propagator)
    {
    case Propagator::Sgp:
        SgpInit(el, run.sgp);
        return true;
    case Propagator::Sgp4:
        Sgp4Init(el, run.sgp4);
        return true;
    case Propagator::Sdp4:
        Sdp4Init(el, run.sdp4);
        return true;
    case Propagator::Sgp8:
        Sgp8Init(run.sgp8, el);
        return true;
    case Propagator::Sdp8:
        Sdp8Init(run.sgp8, el);
        return true;
    case Propagator::StateVector:
        run.setUpCode = StateVectorInit(el, run.stateVector);
        return true;
    }
    return false;
}

// One step at time t; position in km, velocity in km/min.
int StepModel(double t, const TLEElements& el, ModelRun& run, double* position, double* velocity)
{
    switch (run.propagator)
    {
    case Propagator::Sgp:
        return SgpPropagate(t, el, run.sgp, position, velocity);
    case Propagator::Sgp4:
        return Sgp4Propagate(t, el, run.sgp4, position, velocity);
    case Propagator::Sdp4:
        return Sdp4Propagate(t, el, run.sdp4, position, velocity);
    case Propagator::Sgp8:
        return Sgp8Propagate(t, el, run.sgp8, position, velocity);
    case Propagator::Sdp8:
        return Sdp8Propagate(t, el, run.sgp8, position, velocity);
    case Propagator::StateVector:
        if (run.setUpCode != OrbitCode::Ok)
        {
            for (int k = 0; k < 3; ++k)
                position[k] = velocity[k] = 0.0;
            return run.setUpCode;
        }
        return IntegrateState(t, el, run.stateVector, position, velocity);
    }
    return OrbitCode::KeplerFailed; // not reached: SetUpModel refused the run
}

Propagator PropagatorFor(OrbitModel model, char ephemerisType)
{
    if (ephemerisType == 'H')
        return Propagator::StateVector;
    switch (model)
    {
    case ModelSGP:
        return Propagator::Sgp;
    case ModelSDP4:
        return Propagator::Sdp4;
    case ModelSGP8:
        return Propagator::Sgp8;
    case ModelSDP8:
        return Propagator::Sdp8;
    case ModelSGP4:
    case ModelNone:
        break;
    }
    return Propagator::Sgp4;
}

double GmstDegrees(double jd)
{
    double w = std::fmod(jd + 0.5, 1.0);
    double t = (jd - w - 2451545.0) / 36525.0;
    double g = std::fmod((24110.54841 + 8640184.812866 * t + 0.093104 * t * t -
                          6.2e-6 * t * t * t) / 86400.0 +
                             w * 1.00273790935,
                         1.0);
    if (g < 0.0)
        g += 1.0;
    return g * kTwoPi15Digits * 180.0 / kPi15Digits;
}

bool AllFinite(const double* position, const double* velocity)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(position[i]) || !std::isfinite(velocity[i]))
            return false;
    return true;
}

} // namespace

const wxString NoradSat::ModelNames[6] = {"???", "SGP ", "SGP4", "SDP4", "SGP8", "SDP8"};

NoradSat::NoradSat()
    : valid(false), orbitComputed(false), modelError(0), elements{}, gmstAtEpoch(0.0)
{
    Reset();
}

NoradSat::~NoradSat() = default;

void NoradSat::Reset()
{
    valid = false;
    name.clear();
    catalogText.clear();
    designation.clear();
    line1.clear();
    line2.clear();
    ClearOrbit();
}

void NoradSat::ClearOrbit()
{
    x.clear();
    y.clear();
    z.clear();
    t.clear();
    vx.clear();
    vy.clear();
    vz.clear();
    orbitComputed = false;
    modelError = 0;
    gmstAtEpoch = 0.0;
    modelName.clear();
}

bool NoradSat::SetTLELines(wxString satName, wxString tleLine1, wxString tleLine2)
{
    Reset();
    valid = false;
    name = satName;
    static const wxString kBlanks(" \t");
    qzFileCommon::TrimLeading(name, kBlanks);
    qzFileCommon::TrimTrailing(name, kBlanks);
    line1 = tleLine1;
    line2 = tleLine2;
    ClearOrbit();
    if (Decode())
        valid = true;
    return valid;
}

bool NoradSat::SetTLE(const TLEData& tle)
{
    Reset();
    valid = false;
    name = tle.name;
    line1 = tle.line1;
    line2 = tle.line2;
    ClearOrbit();
    if (Decode())
        valid = true;
    return valid;
}

bool NoradSat::Decode()
{
    // The lines become bytes as the system's code page (Windows-1252) writes
    // them, whatever the C locale: a character outside blank..'z' then stays
    // one byte that the line checks refuse as invalid. A character the code
    // page lacks becomes DEL, refused the same way.
    // Plain ASCII lines (nearly all) are narrowed directly: the encoder gives
    // the same bytes, far slower.
    auto narrow = [](const wxString& line, std::string& out) -> const char* {
        const wchar_t* w = line.wc_str();
        const std::size_t n = line.length();
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (w[i] <= 0 || w[i] >= 0x80)
            {
                out = Platform::EncodeWindows1252(line, '\x7f');
                return out.c_str();
            }
            out[i] = static_cast<char>(w[i]);
        }
        return out.c_str();
    };
    std::string narrow1, narrow2;
    const char* text1 = narrow(line1, narrow1);
    const char* text2 = narrow(line2, narrow2);
    int code = ParseTLE(text1, text2, elements);
    if (code != 0)
    {
        PZ_LOG_ERROR("Common/NoradSat", "NoradSat::Decode")
        (_("\nError parsing TLE elements, Sat: %s\nError code: %i, %s"), name, code,
         DecodeErrorText(code));
        return false;
    }
    catalogText = Platform::FromUtf8(std::to_string(static_cast<int>(elements.catalogNumber)));
    const char* d = elements.designator;
    int launchYear = 0;
    for (int i = 0; i < 2 && (d[i] == ' ' || (d[i] >= '0' && d[i] <= '9')); ++i)
        if (d[i] != ' ')
            launchYear = launchYear * 10 + (d[i] - '0');
    char text[12] = {launchYear < 57 ? '2' : '1', launchYear < 57 ? '0' : '9', d[0], d[1], '-',
                     d[2], d[3], d[4], d[5], d[6], d[7], 0};
    designation = Platform::FromUtf8(text, std::strlen(text));
    return true;
}

wxString NoradSat::DecodeErrorText(int code)
{
    switch (code)
    {
    case 0:
        return wxString();
    case 1:
        return _("Checksum error in first line.");
    case 2:
        return _("Checksum error in second line.");
    case 3:
        return _("Checksum errors in both lines.");
    case -3:
    case -103:
        return _("Lines must contain 69 characters exactly.");
    case -2:
    case -102:
        return _("Invalid character found.");
    case -1:
    case -101:
    case -104:
        return _("Line 1 must begin with '1', and Line 2 must begin with '2'.");
    default:
        return _("Error parsing TLE lines.");
    }
}

wxString NoradSat::OrbitErrorText(int code)
{
    switch (code)
    {
    case OrbitCode::NearlyParabolic:
        return _("Error - orbit is nearly parabolic.");
    case OrbitCode::NegativeMajorAxis:
        return _("Error - orbit has negative major axis.");
    case OrbitCode::WithinEarth:
        return _("Warning - orbit passes within the Earth.");
    case OrbitCode::PerigeeInEarth:
        return _("Warning - orbit perigee is within the Earth.");
    case OrbitCode::NegativeMeanMotion:
        return _("Error - orbit has negative XN.");
    case OrbitCode::KeplerFailed:
        return _("Error - orbit convergence failed.");
    case OrbitCode::NearlyRetrograde:
        return _("Error - inclination too near 180 degrees for the SGP8 and SDP8 models.");
    default:
        return wxString();
    }
}

bool NoradSat::IsDeep()
{
    char type = elements.ephemerisType;
    if (type == 'H')
        return true;
    if (!ElementsInRange(elements))
    {
        PZ_LOG_ERROR("Common/NoradSat", "NoradSat::IsDeep")
        (_("Error in TLE Input Data, Sat: %s"), name);
        return false;
    }
    if (type == '2' || type == '4')
        return false;
    if (type == '3' || type == '5')
        return true;
    MeanMotionRecord mm;
    double n = RecoverMeanMotion(elements, mm);
    return 2.0 * kPi15Digits / n >= 225.0;
}

OrbitModel NoradSat::ChooseModel()
{
    char type = elements.ephemerisType;
    if (type == '1')
        return ModelSGP;
    if (IsDeep())
        return type == '5' ? ModelSDP8 : ModelSDP4;
    return type == '4' ? ModelSGP8 : ModelSGP4;
}

bool NoradSat::CalcOrbit(double t0, double t1, double step)
{
    if (!valid)
    {
        ClearOrbit();
        return false;
    }
    ClearOrbit();

    // departure: the small allowance keeps a last sample that lies a hair
    // past t1 through rounding (0 to 720 at 0.1 is 7,201 samples).
    double quotient = std::floor((t1 - t0) / step + 1e-9);
    bool sized = false;
    if (quotient >= -2147483648.0 && quotient <= kMaxSamples)
    {
        std::int32_t q = static_cast<std::int32_t>(quotient);
        if (q < 0)
            ++q;
        std::int32_t count = q + 1;
        if (count >= 0)
        {
            try
            {
                for (std::vector<double>* v : {&x, &y, &z, &t, &vx, &vy, &vz})
                    v->assign(static_cast<size_t>(count), 0.0);
                sized = true;
            }
            catch (...)
            {
            }
        }
    }
    if (!sized)
    {
        PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")
        (_("Not enough memory to calculate the number of Orbit Points Specified. Sat: %s"), name);
        ClearOrbit();
        return false;
    }
    const size_t count = t.size();

    // departure: mean elements outside their range are not propagated (the
    // deep-space test only warned about them, and SGP sets skipped it).
    if (elements.ephemerisType != 'H' && !ElementsInRange(elements))
    {
        PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")
        (_("Error in TLE Input Data, Sat: %s"), name);
        ClearOrbit();
        return false;
    }

    OrbitModel model = ChooseModel();
    modelName = ModelNames[model];
    ModelRun run;
    run.propagator = PropagatorFor(model, elements.ephemerisType);
    if (!SetUpModel(elements, run))
    {
        PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")
        (_("Orbit model %s is not available (ephemeris type '%c'), Sat: %s"), modelName,
         elements.ephemerisType, name);
        ClearOrbit();
        return false;
    }

    size_t stored = 0;
    if (!(std::fabs(t1) < std::fabs(t0)))
    {
        // Sample i lies at t0 + i step, computed by multiplication.
        for (size_t i = 0; i < count && modelError == 0; ++i)
        {
            double ti = t0 + static_cast<double>(i) * step;
            double position[3];
            double velocity[3];
            int code = StepModel(ti, elements, run, position, velocity);
            // departure: a non-finite result is never stored
            if ((code == OrbitCode::Ok || code == OrbitCode::PerigeeInEarth) &&
                !AllFinite(position, velocity))
                code = OrbitCode::KeplerFailed;
            // departure: a position inside the earth is never stored as a pass; the
            // models only test the perigee of the mean orbit, and a decaying set
            // reaches below the surface before that test trips.
            if (code == OrbitCode::Ok &&
                position[0] * position[0] + position[1] * position[1] +
                        position[2] * position[2] <
                    Wgs72::XKMPER * Wgs72::XKMPER)
                code = OrbitCode::PerigeeInEarth;
            modelError = code;
            if (code == OrbitCode::Ok)
            {
                x[stored] = position[0];
                y[stored] = position[1];
                z[stored] = position[2];
                t[stored] = ti;
                vx[stored] = velocity[0] / 60.0;
                vy[stored] = velocity[1] / 60.0;
                vz[stored] = velocity[2] / 60.0;
                ++stored;
                orbitComputed = true;
            }
            else
            {
                PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")
                (_("Error calculating satellite orbit\n\nSat: %s, Ephem: %s, Error: %i\n%s"),
                 name, modelName, code, OrbitErrorText(code));
            }
        }
    }

    if (stored == 0)
    {
        ClearOrbit();
        return false;
    }
    // departure: a state vector that reaches the earth's surface ends the run without
    // an orbit; the mean-element models keep the samples before their warning.
    if (modelError == OrbitCode::Ok ||
        (modelError == OrbitCode::PerigeeInEarth && run.propagator != Propagator::StateVector))
    {
        gmstAtEpoch = GmstDegrees(elements.epoch);
        return true;
    }
    ClearOrbit();
    return false;
}

boost::posix_time::ptime NoradSat::GetEpoch(bool roundToSecond) const
{
    using namespace boost::posix_time;
    if (!valid)
        return ptime(boost::date_time::not_a_date_time);
    double jd = elements.epoch;
    double yearsGuess = (jd - 2415019.5) / 365.0;
    if (!(yearsGuess >= 0.0 && yearsGuess <= 8000.0))
        return ptime(boost::date_time::not_a_date_time);
    int years = static_cast<int>(yearsGuess);
    double day = 0.0;
    for (; years >= 0; --years)
    {
        day = jd - (365.0 * years + 2415019.5 + (years - 1) / 4);
        if (day >= 1.0)
            break;
    }
    int year = 1900 + years;
    if (!(year >= 1400 && year <= 9999))
        return ptime(boost::date_time::not_a_date_time);
    double wholeDay = std::floor(day);
    boost::gregorian::date date =
        boost::gregorian::date(static_cast<unsigned short>(year), 1, 1) +
        boost::gregorian::days(static_cast<long>(wholeDay) - 1);
    // departure: the time of day is taken in whole milliseconds with an
    // allowance of 0.03 ms for the resolution of a Julian date near 2.45e6
    // (about 0.04 ms), so 12:00:00.600 does not come out as 12:00:00.599.
    long long msOfDay = static_cast<long long>(std::floor((day - wholeDay) * 86400000.0 + 0.03));
    long long millis = msOfDay % 1000;
    time_duration tod = boost::posix_time::seconds(static_cast<long>(msOfDay / 1000));
    if (roundToSecond)
    {
        if (millis >= 500)
            tod += boost::posix_time::seconds(1);
    }
    else
    {
        tod += milliseconds(static_cast<long>(millis));
    }
    return ptime(date, tod);
}
