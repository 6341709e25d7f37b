// One satellite: its element set as text, the decoded elements and the orbit
// propagated over a span of time as seven parallel arrays. Positions in km
// and velocities in km/s in the orbit models' earth-centred inertial frame;
// times in minutes since the element epoch.
#pragma once

#include "Common/TLEData.h"
#include "Common/TLEElements.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <wx/string.h>

#include <vector>

enum OrbitModel : int
{
    ModelNone = 0,
    ModelSGP = 1,
    ModelSGP4 = 2,
    ModelSDP4 = 3, // also names the state-vector integrator of type 'H' sets
    ModelSGP8 = 4,
    ModelSDP8 = 5
};

class NoradSat
{
public:
    NoradSat();
    virtual ~NoradSat();

    wxString name;
    wxString catalogText; // "%i" of elements.catalogNumber
    wxString designation; // e.g. "1998-067A  " (trailing blanks kept)
    bool valid;           // the two lines decoded without error
    bool orbitComputed;   // the arrays hold at least one sample of the last run
    wxString line1;       // exactly as given
    wxString line2;
    wxString modelName;   // ModelNames[model] of the last run; empty without orbit
    int modelError;       // code of the model's last step (0, -1..-7)
    TLEElements elements; // meaningful only while valid
    double gmstAtEpoch;   // Greenwich mean sidereal angle at epoch, degrees [0, 360)
    std::vector<double> x, y, z; // km
    std::vector<double> t;       // minutes since epoch
    std::vector<double> vx, vy, vz; // km/s

    // "???", "SGP ", "SGP4", "SDP4", "SGP8", "SDP8", indexed by OrbitModel.
    static const wxString ModelNames[6];

    void Reset();
    void ClearOrbit();
    // The name is trimmed of blanks and tabs at both ends.
    bool SetTLELines(wxString name, wxString line1, wxString line2);
    // The name is taken as it stands.
    bool SetTLE(const TLEData& tle);
    bool Decode();
    static wxString DecodeErrorText(int code);
    static wxString OrbitErrorText(int code);

    bool IsDeep();
    // The model a run would use for the decoded elements (may log as IsDeep).
    OrbitModel ChooseModel();

    // Samples t0 + i step for i = 0 .. floor((t1 - t0) / step + 1e-9).
    // True when at least one sample is kept.
    bool CalcOrbit(double t0, double t1, double step);

    // The element epoch as a UTC time point; not-a-date-time when not valid.
    boost::posix_time::ptime GetEpoch(bool roundToSecond) const;
};
