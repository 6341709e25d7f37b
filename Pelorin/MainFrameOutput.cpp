// The commands that take the chart or the pass out of the program (the chart
// image, the pointing list and its opening) and those that change what the
// chart shows (the four views, the display check boxes, the horizon profile).
#include "Pelorin/MainFrame.h"

#include "Common/HorizonList.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/StagedFile.h"
#include "Common/zwxFileCommon.h"

#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/validate.h>
#include <wx/wfstream.h>

namespace
{
const char* const ImageTitle = "Save AzEl Plot Image As...";
const char* const ImageBaseName = "AzElPlot";
} // namespace

void MainFrame::OnSaveImage(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnSaveImage");

    wxString name = ImageBaseName;
    if (!m_SiteName.empty())
        name += "-" + m_SiteName;
    // A "/" in a site name must not lead into another folder.
    wxString path = qzFileCommon::SafeFileName(name);
    wxString extension;
    // A type the program cannot write is saved as PNG: the name that gets the
    // ".png" is the one the overwrite question must be about.
    const auto completeName = [](const wxString& chosen)
    {
        if (PlotPanel::GetImageType(chosen) == wxBITMAP_TYPE_INVALID)
            return chosen + "." + PlotPanel::ImageSaveExtension;
        return chosen;
    };
    if (qzFileCommon::ChooseOutFile(this, PlotPanel::ImageSaveWildcard, m_LastPath, path, extension,
                                    ImageTitle, completeName) != wxID_OK)
        return;

    wxBusyCursor busy(&Platform::BusyCursor());
    RedrawPlot();
    if (m_PlotPanel && m_PlotPanel->bitmap && m_PlotPanel->bitmap->IsOk())
        SaveChartImage(path, PlotPanel::GetImageType(path));
}

bool MainFrame::SaveChartImage(const wxString& path, wxBitmapType type)
{
    const wxImage image = m_PlotPanel->bitmap->ConvertToImage();
    StagedFile staged(path);
    bool ok = image.IsOk() && staged.Ok() && StagedFile::TargetWritable(path);
    if (ok)
    {
        // The toolkit would name the temporary file in its own messages; ours
        // below names the image.
        wxLogNull quiet;
        wxFFile file(staged.TempPath(), "wb");
        ok = file.IsOpened();
        if (ok)
        {
            {
                wxFFileOutputStream out(file);
                ok = image.SaveFile(out, type) && out.IsOk();
            }
            ok = file.Flush() && ok;
            ok = StagedFile::CloseFile(file) && ok;
        }
    }
    if (ok)
        ok = staged.Commit();
    if (!ok)
        qzFileCommon::FileWriteErrorMessage(path);
    return ok;
}

void MainFrame::OnSaveList(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnSaveList");
    if (m_Labels.m_List.empty())
        return;
    const wxString path = m_Labels.ChooseAndSaveFile(this, m_LastPath, m_Latitude, m_Longitude,
                                                     m_AltitudeKm, m_SiteName);
    wxBusyCursor busy(&Platform::BusyCursor());
    if (!path.empty() && wxFileExists(path))
        OpenSavedFile(path);
}

void MainFrame::OpenSavedFile(const wxString& path)
{
    // The extension as written: "LIST.HTM" goes to the associated application.
    const wxString extension = qzFileCommon::GetExtension(path);
    const bool html = extension == "htm" || extension == "html";
    auto failed = [path] { qzFileCommon::DefaultViewerFailMessage(path); };
    if (html)
        Platform::OpenInBrowser(path, failed);
    else
        Platform::OpenWithAssociatedApp(path, failed);
}

// ---- The four views -------------------------------------------------------------

namespace
{
void DefaultAxisScale(MainFrame& frame)
{
    frame.m_ElLower = 0;
    frame.m_ElUpper = 90;
    frame.m_AzLeft = -180;
    frame.m_AzRight = 180;
}
} // namespace

void MainFrame::OnStandardPlot(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnStandardPlot");
    DefaultAxisScale(*this);
    m_ZenithView = false;
    m_XYView = false;
    SyncViewControls();
    RedrawPlot();
}

void MainFrame::OnZenithPlotAzEl(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnZenithPlotAzEl");
    DefaultAxisScale(*this);
    m_ZenithView = true;
    m_XYView = false;
    SyncViewControls();
    RedrawPlot();
}

void MainFrame::OnZenithPlotXY1(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnZenithPlotXY1");
    DefaultAxisScale(*this);
    m_ZenithView = true;
    m_XYView = true;
    m_XOverY = true;
    SyncViewControls();
    RedrawPlot();
}

void MainFrame::OnZenithPlotXY2(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnZenithPlotXY2");
    DefaultAxisScale(*this);
    m_ZenithView = true;
    m_XYView = true;
    m_XOverY = false;
    SyncViewControls();
    RedrawPlot();
}

// ---- Display check boxes and the horizon profile ----------------------------------

void MainFrame::OnControlChange(wxCommandEvent& event)
{
    ClearStatus("MainFrame::OnControlChange");
    // Every bound control is taken in; the site entries without recalculation.
    TransferDataFromWindow();
    // The transfer stops at an entry it cannot read (one left empty): the
    // display switches are taken in whatever the entries hold.
    for (wxCheckBox* check : {m_ShowHorizonCheck, m_ShowHorizonLabelsCheck,
                              m_ShowAntennaLimitsCheck, m_ShowTimeLabelsCheck})
        if (check && check->GetValidator())
            check->GetValidator()->TransferFromWindow();
    event.Skip();
    RedrawPlot();
}

void MainFrame::OnLoadHorizon(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnLoadHorizon");
    if (m_Horizon.count > 0)
    {
        wxMessageDialog ask(this, _("There is existing Horizon data, do you want to replace it?"),
                            _("Please confirm"), wxYES_NO | wxICON_EXCLAMATION);
        if (ask.ShowModal() != wxID_YES)
            return;
    }
    m_Horizon.Clear();
    m_UseHorizonFile = false;

    wxString path = m_HorizonFile;
    wxString extension;
    if (qzFileCommon::ChooseInFile(this, HorizonFileWildcard, m_LastPath, path, extension,
                                   HorizonFileDialogTitle) == wxID_OK)
    {
        m_HorizonFile = path;
        m_Horizon.LoadFile(m_HorizonFile);
        if (m_Horizon.count > 0)
        {
            m_UseHorizonFile = true;
            m_ShowHorizon = true;
        }
        else
            m_HorizonFile.clear();
    }
    TransferDataToWindow();
    RedrawPlot();
}
