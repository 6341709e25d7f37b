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

            if (dialog.m_AxisChanged)
            {
                m_AzLeft = dialog.m_AzLeft;
                m_AzRight = dialog.m_AzRight;
                // departure: the azimuth ends are held to the chart's own test
                // here, so the scale kept (and shown next time) is the one
                // drawn, and the user is told.
                if (!ChartLayout::AzimuthScaleUsable(m_AzLeft, m_AzRight))
                {
                    PZ_LOG_STATUS(Source, "MainFrame::OnOptions")
                    (_("Azimuth scale %s to %s cannot be drawn: reset to %s to %s."),
                     wxString::Format("%g", m_AzLeft), wxString::Format("%g", m_AzRight),
                     wxString::Format("%g", ChartLayout::DefaultAzLeft),
                     wxString::Format("%g", ChartLayout::DefaultAzRight));
                    m_AzLeft = ChartLayout::DefaultAzLeft;
                    m_AzRight = ChartLayout::DefaultAzRight;
                }
                m_ElUpper = dialog.m_ElUpper;
                m_ElLower = dialog.m_ElLower;
                SettleElevationScale(m_ElLower, m_ElUpper);
            }

            m_BackgroundType = dialog.m_BackgroundType;
            m_BackgroundLocation = dialog.m_BackgroundLocation;
            m_BackBottomColour = dialog.m_BackBottomColour;
            m_BackTopColour = dialog.m_BackTopColour;
            if (m_BackgroundType == 2)
            {
                m_BackFilename = dialog.m_BackFilename;
                LoadBackBitmap();
                if (m_BackFilename.empty() || !m_BackBitmap)
                    m_BackgroundType = 1;
            }
            else
            {
                m_BackFilename.clear();
                delete m_BackBitmap;
                m_BackBitmap = nullptr;
            }

            if (dialog.m_FontsChanged)
            {
                m_Fonts[TitleFont] = dialog.m_TitleFont;
                m_Fonts[InfoFont] = dialog.m_InfoFont;
                m_Fonts[LabelsFont] = dialog.m_LabelsFont;
                m_Fonts[AxesFont] = dialog.m_AxesFont;
                m_Fonts[SatsFont] = dialog.m_SatsFont;
                m_Fonts[HorFont] = dialog.m_HorFont;
                // The chosen fonts keep the size they have on the chart now
                // and scale with it from here on.
                const double maxPy = m_PlotPanel ? m_PlotPanel->bitmapBottom : 0;
                if (maxPy > 0)
                    for (int i : {TitleFont, InfoFont, LabelsFont, AxesFont, SatsFont, HorFont})
                        if (m_Fonts[i].IsOk())
                            m_FontFactors[i] = m_Fonts[i].GetPixelSize().GetHeight() * 50.0 / maxPy;
                if (m_PlotPanel)
                {
                    m_Fonts[10] = m_Fonts[SatsFont];
                    m_PlotPanel->ScaleFont(m_Fonts[10], m_FontFactors[SatsFont] * 0.83);
                    m_Fonts[11] = m_Fonts[HorFont];
                    m_PlotPanel->ScaleFont(m_Fonts[11], m_FontFactors[HorFont] * 0.83);
                    m_Fonts[9] = m_Fonts[AxesFont];
                    m_PlotPanel->ScaleFont(m_Fonts[9], m_FontFactors[AxesFont] * 0.8);
                }
            }

            if (dialog.m_UseHorizonFile != m_UseHorizonFile)
                m_ShowHorizon = dialog.m_UseHorizonFile;
            m_UseHorizonFile = dialog.m_UseHorizonFile;
            m_HorizonFile = dialog.m_HorizonFile;
            if (m_UseHorizonFile && !m_HorizonFile.empty())
            {
                m_ShowHorizonLabels = dialog.m_ShowHorizonLabels;
                m_Horizon.LoadFile(m_HorizonFile);
                // departure: a profile that yields no point is dropped as
                // the Load Horizon command drops it, not kept on with a name
                // and nothing drawn.
                if (m_Horizon.count == 0)
                {
                    m_HorizonFile.clear();
                    m_UseHorizonFile = false;
                    m_ShowHorizon = false;
                }
            }
            else
            {
                m_UseHorizonFile = false;
                m_ShowHorizon = false;
                m_ShowHorizonLabels = false;
                m_HorizonFile.clear();
                // departure: the points go with the file name, so "Show
                // Horizon" ticked later draws nothing the header does not
                // name, and Load Horizon asks about no data switched off.
                m_Horizon.Clear();
            }

            if (dialog.m_ShowAzElLimits != m_ShowAzElLimits)
            {
                m_ShowAzElLimits = dialog.m_ShowAzElLimits;
                if (m_ShowAzElLimits)
                    m_ShowAntennaLimits = true;
            }
            if (m_ShowAzElLimits)
            {
                m_LimAzRight = dialog.m_LimAzRight;
                m_LimAzLeft = dialog.m_LimAzLeft;
                m_LimElLower = dialog.m_LimElLower;
                m_LimElUpper = dialog.m_LimElUpper;
            }
            if (dialog.m_ShowXYLimits != m_ShowXYLimits)
            {
                m_ShowXYLimits = dialog.m_ShowXYLimits;
                if (m_ShowXYLimits)
                    m_ShowAntennaLimits = true;
            }
            if (m_ShowXYLimits)
            {
                m_LimXLower = dialog.m_LimXLower;
                m_LimXUpper = dialog.m_LimXUpper;
                m_LimYLower = dialog.m_LimYLower;
                m_LimYUpper = dialog.m_LimYUpper;
            }

            m_Colours[3] = dialog.m_ForeColour;
            m_Colours[2] = dialog.m_SatColour;
            m_Colours[0] = dialog.m_HorColour;
            m_Colours[1] = dialog.m_HorLabColour;
            m_Colours[7] = dialog.m_TrackColour;
            m_BackBottomColour = dialog.m_BackBottomColour;
            m_BackTopColour = dialog.m_BackTopColour;
            m_Colours[m_ZenithView ? 5 : 4] = dialog.m_BackColour;

            TransferDataToWindow();
            InvalidateChartCache();
        }
    }
    m_HelpContextId = 0;
    RedrawPlot();
}
