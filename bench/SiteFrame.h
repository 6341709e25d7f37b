// The main window the site-change benchmarks share: 1920 x 1080, a 24-hour
// ISS track with time labels, a horizon profile with labels and antenna
// limits, computed once.
#pragma once

#include "Pelorin/MainFrame.h"
#include "tests/support/StationScene.h"

inline MainFrame* SiteFrame()
{
    static MainFrame* frame = [] {
        auto* f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, 1920, 1080);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();
        StationScene::LoadIss(*f);
        StationScene::ShowEverything(*f);
        f->TransferDataFromWindow();
        f->Recalculate(true);
        return f;
    }();
    return frame;
}
