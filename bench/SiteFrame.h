// The main window the site-change benchmarks share: 1920 x 1080, a 24-hour
// ISS track with time labels, a horizon profile with labels and antenna
// limits, computed once.
#pragma once

#include "Pelorin/MainFrame.h"

inline MainFrame* SiteFrame()
{
    static MainFrame* frame = [] {
        auto* f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, 1920, 1080);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();
        TLEData tle;
        tle.name = "ISS (ZARYA)";
        tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
        tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
        f->m_TLE = tle;
        f->m_Sat.SetTLE(tle);
        f->m_TLELoaded = true;
        f->m_TrackHours = 24;
        f->m_TrackMinutes = 0;
        f->m_ShowTimeLabels = true;
        for (int az = -180; az <= 180; az += 15)
            f->m_Horizon.AddPoint({static_cast<double>(az), 3 + (az + 180) % 40 / 4.0,
                                   az % 60 == 0 ? "Ridge" : ""});
        f->m_Horizon.Normalise(true);
        f->m_HorizonFile = "/srv/station/Horizon.txt";
        f->m_ShowHorizon = true;
        f->m_ShowHorizonLabels = true;
        f->m_ShowAntennaLimits = true;
        f->m_LimAzLeft = -150;
        f->m_LimAzRight = 120;
        f->m_LimElLower = 5;
        f->m_LimElUpper = 80;
        f->m_LimXLower = -60;
        f->m_LimXUpper = 50;
        f->m_LimYLower = -70;
        f->m_LimYUpper = 65;
        f->TransferDataFromWindow();
        f->Recalculate(true);
        return f;
    }();
    return frame;
}
