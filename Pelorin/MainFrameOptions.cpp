// View > "Display Options...": the options dialog filled from the main
// window's state, and on OK the options applied: axis scale, background,
// fonts and their height factors, horizon profile, antenna limits, colours.
#include "Pelorin/MainFrame.h"

#include "Common/Log.h"
#include "Common/Platform.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/OptionsDlg.h"

#include <wx/notebook.h>
#include <wx/utils.h>

#include <utility>

namespace
{

const char Source[] = "Pelorin/MainFrame";

// Fonts 7, 6, 5, 3, 1 and 0 of the chart, in the dialog's order.
constexpr int TitleFont = 7, InfoFont = 6, LabelsFont = 5, AxesFont = 3, SatsFont = 1, HorFont = 0;

void WriteDialog(const MainFrame& f, OptionsDlg& d)
{
    d.m_LastPath = f.m_LastPath;
    d.m_Title = f.m_Title;
    d.m_AzLeft = f.m_AzLeft;
    d.m_AzRight = f.m_AzRight;
    d.m_ElLower = f.m_ElLower;
    d.m_ElUpper = f.m_ElUpper;
    d.m_BackgroundType = f.m_BackgroundType;
    d.m_BackgroundLocation = f.m_BackgroundLocation;
    d.m_BackFilename = f.m_BackFilename;
    d.m_BackTopColour = f.m_BackTopColour;
    d.m_BackBottomColour = f.m_BackBottomColour;
    d.m_TitleFont = f.m_Fonts[TitleFont];
    d.m_InfoFont = f.m_Fonts[InfoFont];
    d.m_LabelsFont = f.m_Fonts[LabelsFont];
    d.m_AxesFont = f.m_Fonts[AxesFont];
    d.m_SatsFont = f.m_Fonts[SatsFont];
    d.m_HorFont = f.m_Fonts[HorFont];
    d.m_HorizonFile = f.m_HorizonFile;
    d.m_UseHorizonFile = f.m_UseHorizonFile;
    d.m_ShowHorizonLabels = f.m_ShowHorizonLabels;
    d.m_ShowAzElLimits = f.m_ShowAzElLimits;
    d.m_LimElUpper = f.m_LimElUpper;
    d.m_LimElLower = f.m_LimElLower;
    d.m_LimAzRight = f.m_LimAzRight;
    d.m_LimAzLeft = f.m_LimAzLeft;
    d.m_ShowXYLimits = f.m_ShowXYLimits;
    d.m_LimXLower = f.m_LimXLower;
    d.m_LimXUpper = f.m_LimXUpper;
    d.m_LimYLower = f.m_LimYLower;
    d.m_LimYUpper = f.m_LimYUpper;
    d.m_BackColour = f.m_Colours[f.m_ZenithView ? 5 : 4];
    d.m_ForeColour = f.m_Colours[3];
    d.m_SatColour = f.m_Colours[2];
    d.m_HorLabColour = f.m_Colours[1];
    d.m_HorColour = f.m_Colours[0];
    d.m_TrackColour = f.m_Colours[7];
}

// The elevation scale ordered and kept within 0..90; equal ends go back to
// the default scale.
void SettleElevationScale(double& lower, double& upper)
{
    if (lower > upper)
        std::swap(lower, upper);
    auto clamp = [](double& v)
    {
        if (v > 90)
            v = 90;
        else if (v < 0)
            v = 0;
    };
    clamp(upper);
    clamp(lower);
    if (upper == lower)
    {
        upper = ChartLayout::DefaultElUpper;
        lower = ChartLayout::DefaultElLower;
    }
}

// The axis scale, when the dialog changed it: azimuth ends the chart can
// draw, elevation ends settled within 0..90.
void TakeAxisScale(MainFrame& f, const OptionsDlg& d)
{
    if (!d.m_AxisChanged)
        return;
    f.m_AzLeft = d.m_AzLeft;
    f.m_AzRight = d.m_AzRight;
    // departure: the azimuth ends are held to the chart's own test here, so
    // the scale kept (and shown next time) is the one drawn, and the user is
    // told.
    if (!ChartLayout::AzimuthScaleUsable(f.m_AzLeft, f.m_AzRight))
    {
        PZ_LOG_STATUS(Source, "MainFrame::OnOptions")
        (_("Azimuth scale %s to %s cannot be drawn: reset to %s to %s."),
         wxString::Format("%g", f.m_AzLeft), wxString::Format("%g", f.m_AzRight),
         wxString::Format("%g", ChartLayout::DefaultAzLeft),
         wxString::Format("%g", ChartLayout::DefaultAzRight));
        f.m_AzLeft = ChartLayout::DefaultAzLeft;
        f.m_AzRight = ChartLayout::DefaultAzRight;
    }
    f.m_ElUpper = d.m_ElUpper;
    f.m_ElLower = d.m_ElLower;
    SettleElevationScale(f.m_ElLower, f.m_ElUpper);
}

// The background: a picture that cannot be loaded falls back to the
// gradient, and any other kind lets the picture go.
void TakeBackground(MainFrame& f, const OptionsDlg& d)
{
    f.m_BackgroundType = d.m_BackgroundType;
    f.m_BackgroundLocation = d.m_BackgroundLocation;
    f.m_BackBottomColour = d.m_BackBottomColour;
    f.m_BackTopColour = d.m_BackTopColour;
    if (f.m_BackgroundType == 2)
    {
        f.m_BackFilename = d.m_BackFilename;
        f.LoadBackBitmap();
        if (f.m_BackFilename.empty() || !f.m_BackBitmap)
            f.m_BackgroundType = 1;
    }
    else
    {
        f.m_BackFilename.clear();
        delete f.m_BackBitmap;
        f.m_BackBitmap = nullptr;
    }
}

// The fonts, when the dialog changed them, with their height factors and
// the scaled copies the chart draws with.
void TakeFonts(MainFrame& f, const OptionsDlg& d)
{
    if (!d.m_FontsChanged)
        return;
    f.m_Fonts[TitleFont] = d.m_TitleFont;
    f.m_Fonts[InfoFont] = d.m_InfoFont;
    f.m_Fonts[LabelsFont] = d.m_LabelsFont;
    f.m_Fonts[AxesFont] = d.m_AxesFont;
    f.m_Fonts[SatsFont] = d.m_SatsFont;
    f.m_Fonts[HorFont] = d.m_HorFont;
    // The chosen fonts keep the size they have on the chart now and scale
    // with it from here on.
    const double maxPy = f.m_PlotPanel ? f.m_PlotPanel->bitmapBottom : 0;
    if (maxPy > 0)
        for (int i : {TitleFont, InfoFont, LabelsFont, AxesFont, SatsFont, HorFont})
            if (f.m_Fonts[i].IsOk())
                f.m_FontFactors[i] = f.m_Fonts[i].GetPixelSize().GetHeight() * 50.0 / maxPy;
    if (f.m_PlotPanel)
    {
        f.m_Fonts[10] = f.m_Fonts[SatsFont];
        f.m_PlotPanel->ScaleFont(f.m_Fonts[10], f.m_FontFactors[SatsFont] * 0.83);
        f.m_Fonts[11] = f.m_Fonts[HorFont];
        f.m_PlotPanel->ScaleFont(f.m_Fonts[11], f.m_FontFactors[HorFont] * 0.83);
        f.m_Fonts[9] = f.m_Fonts[AxesFont];
        f.m_PlotPanel->ScaleFont(f.m_Fonts[9], f.m_FontFactors[AxesFont] * 0.8);
    }
}

// The horizon profile: the named file loaded, or the profile dropped with
// its name, its points and its switches.
void TakeHorizon(MainFrame& f, const OptionsDlg& d)
{
    if (d.m_UseHorizonFile != f.m_UseHorizonFile)
        f.m_ShowHorizon = d.m_UseHorizonFile;
    f.m_UseHorizonFile = d.m_UseHorizonFile;
    f.m_HorizonFile = d.m_HorizonFile;
    if (f.m_UseHorizonFile && !f.m_HorizonFile.empty())
    {
        f.m_ShowHorizonLabels = d.m_ShowHorizonLabels;
        f.m_Horizon.LoadFile(f.m_HorizonFile);
        // departure: a profile that yields no point is dropped as the Load
        // Horizon command drops it, not kept on with a name and nothing
        // drawn.
        if (f.m_Horizon.count == 0)
        {
            f.m_HorizonFile.clear();
            f.m_UseHorizonFile = false;
            f.m_ShowHorizon = false;
        }
    }
    else
    {
        f.m_UseHorizonFile = false;
        f.m_ShowHorizon = false;
        f.m_ShowHorizonLabels = false;
        f.m_HorizonFile.clear();
        // departure: the points go with the file name, so "Show Horizon"
        // ticked later draws nothing the header does not name, and Load
        // Horizon asks about no data switched off.
        f.m_Horizon.Clear();
    }
}

// The antenna limits: a kind of limit switched on shows the limits; the
// values of a kind are taken while it is on.
void TakeAntennaLimits(MainFrame& f, const OptionsDlg& d)
{
    if (d.m_ShowAzElLimits != f.m_ShowAzElLimits)
    {
        f.m_ShowAzElLimits = d.m_ShowAzElLimits;
        if (f.m_ShowAzElLimits)
            f.m_ShowAntennaLimits = true;
    }
    if (f.m_ShowAzElLimits)
    {
        f.m_LimAzRight = d.m_LimAzRight;
        f.m_LimAzLeft = d.m_LimAzLeft;
        f.m_LimElLower = d.m_LimElLower;
        f.m_LimElUpper = d.m_LimElUpper;
    }
    if (d.m_ShowXYLimits != f.m_ShowXYLimits)
    {
        f.m_ShowXYLimits = d.m_ShowXYLimits;
        if (f.m_ShowXYLimits)
            f.m_ShowAntennaLimits = true;
    }
    if (f.m_ShowXYLimits)
    {
        f.m_LimXLower = d.m_LimXLower;
        f.m_LimXUpper = d.m_LimXUpper;
        f.m_LimYLower = d.m_LimYLower;
        f.m_LimYUpper = d.m_LimYUpper;
    }
}

// The chart colours; the background colour is the one of the view shown.
void TakeColours(MainFrame& f, const OptionsDlg& d)
{
    f.m_Colours[3] = d.m_ForeColour;
    f.m_Colours[2] = d.m_SatColour;
    f.m_Colours[0] = d.m_HorColour;
    f.m_Colours[1] = d.m_HorLabColour;
    f.m_Colours[7] = d.m_TrackColour;
    f.m_BackBottomColour = d.m_BackBottomColour;
    f.m_BackTopColour = d.m_BackTopColour;
    f.m_Colours[f.m_ZenithView ? 5 : 4] = d.m_BackColour;
}

} // namespace

void MainFrame::OnOptions(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnOptions");
    m_HelpContextId = -1;
    {
        OptionsDlg dialog(this, wxID_ANY, _("Pelorin View Options"));
        WriteDialog(*this, dialog);
        // Selected with the notifications, so the Fonts page colours its
        // samples before it is first shown.
        dialog.m_Notebook->SetSelection(static_cast<size_t>(m_LastOptionsPage));

        if (dialog.ShowModal() == wxID_OK)
        {
            wxBusyCursor busy(&Platform::BusyCursor());
            m_LastOptionsPage = dialog.m_Notebook->GetSelection();
            m_LastPath = dialog.m_LastPath;
            m_Title = dialog.m_Title;
            TakeAxisScale(*this, dialog);
            TakeBackground(*this, dialog);
            TakeFonts(*this, dialog);
            TakeHorizon(*this, dialog);
            TakeAntennaLimits(*this, dialog);
            TakeColours(*this, dialog);
            TransferDataToWindow();
            InvalidateChartCache();
        }
    }
    m_HelpContextId = 0;
    RedrawPlot();
}
