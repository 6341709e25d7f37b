// The station the chart tests and benchmarks draw: the ISS elements of
// 2008-09-20, a horizon profile with a "Ridge" label every 60 degrees and
// antenna limits of both kinds.
#pragma once

#include "Pelorin/MainFrame.h"

namespace StationScene
{

inline TLEData IssTle()
{
    TLEData tle;
    tle.name = "ISS (ZARYA)";
    tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    return tle;
}

// The window holds the ISS set as after a load; whether the propagator took it.
inline bool LoadIss(MainFrame& f)
{
    f.m_TLE = IssTle();
    f.m_TLELoaded = true;
    return f.m_Sat.SetTLE(f.m_TLE);
}

// Every 15 degrees, 3 to 12.75 degrees high, normalised to -180..180.
inline void AddRidgeHorizon(HorizonList& horizon)
{
    for (int az = -180; az <= 180; az += 15)
        horizon.AddPoint({static_cast<double>(az), 3 + (az + 180) % 40 / 4.0,
                          az % 60 == 0 ? "Ridge" : ""});
    horizon.Normalise(true);
}

inline void SetAzElLimits(MainFrame& f)
{
    f.m_LimAzLeft = -150;
    f.m_LimAzRight = 120;
    f.m_LimElLower = 5;
    f.m_LimElUpper = 80;
}

inline void SetXYLimits(MainFrame& f)
{
    f.m_LimXLower = -60;
    f.m_LimXUpper = 50;
    f.m_LimYLower = -70;
    f.m_LimYUpper = 65;
}

// A 24-hour track with time labels, the ridge horizon with its labels and
// the limits of both kinds, all shown (the pass itself is not computed).
inline void ShowEverything(MainFrame& f)
{
    f.m_TrackHours = 24;
    f.m_TrackMinutes = 0;
    f.m_ShowTimeLabels = true;
    AddRidgeHorizon(f.m_Horizon);
    f.m_HorizonFile = "/srv/station/Horizon.txt";
    f.m_ShowHorizon = true;
    f.m_ShowHorizonLabels = true;
    f.m_ShowAntennaLimits = true;
    SetAzElLimits(f);
    SetXYLimits(f);
}

} // namespace StationScene
