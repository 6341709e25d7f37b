// The element-set commands: load, recent files, save, clear, sort, the
// catalogue page, and the two steps every load shares (picking one set out
// of a freshly read list, and the track settings that end in a pass).
#include "Pelorin/MainFrame.h"

#include "Common/Colours.h"
#include "Common/DateTimeUtils.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/SatSelectDlg.h"
#include "Common/TLEList.h"
#include "Common/TLETrackSetDlg.h"
#include "Common/zwxFileCommon.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{
// Brings one satellite element set into the frame and turns it into a pass on the chart. Loading
// clears the present set, reads a list and hands it to SelectTLE, which settles on one set,
// prepares m_Sat and opens ModTLETrack; settings confirmed there run CalcTrack. m_TLELoaded tells
// whether m_TLE is usable, and m_PassFailed keeps Recalculate from repeating a failed computation.
// SelectTLE and ModTLETrack do not redraw the chart themselves, so the handlers call RedrawPlot
// after them. Sorting works on a list of its own.
const char* const Source = "Pelorin/MainFrame";

// A question whose only safe answer is No.
bool Confirmed(wxWindow* parent, const wxString& question)
{
    return wxMessageBox(question, _("Please confirm"), wxYES_NO | wxICON_EXCLAMATION, parent) ==
           wxYES;
}
} // namespace

// Also returns the axes to azimuth -180 to 180 and elevation 0 to 90. Nothing is redrawn here, and
// m_PassFailed and the track settings keep their values.
void MainFrame::ClearTLE()
{
    m_Track.Clear();
    m_TLE.name.clear();
    m_TLE.line1.clear();
    m_TLE.line2.clear();
    m_Labels.Clear();
    m_TLELoaded = false;
    m_TLEFileName.clear();
    m_TrackPresent = false;
    m_ShowTimeLabels = true;
    m_Sat.Reset();
    m_ElLower = 0;
    m_ElUpper = 90;
    m_AzLeft = -180;
    m_AzRight = 180;
}

// The former set is gone whatever happens next: an empty list, a cancelled choice or a set that
// SetTLE refuses ends with m_TLELoaded false. A single set is taken without a dialog.
void MainFrame::SelectTLE(TLEList& list)
{
    ClearTLE();
    if (list.empty())
    {
        m_HelpContextId = 0;
        return;
    }
    if (list.size() == 1)
    {
        m_TLE = list.front();
        m_TLELoaded = true;
    }
    else
    {
        SatSelectDlg* dialog = new SatSelectDlg(this, -1, _("Select Satellite:"));
        // The dialog gets the address of the caller's list, so the list must outlive the dialog's
        // use of it.
        dialog->m_Source = &list;
        dialog->m_SingleSelection = true;
        m_HelpContextId = 15;
        if (dialog->ShowModal() == wxID_OK && !dialog->m_Selected.empty())
        {
            m_TLE = dialog->m_Selected.front();
            m_TLELoaded = true;
        }
        dialog->Destroy();
        if (!m_TLELoaded)
        {
            m_HelpContextId = 0;
            return;
        }
    }

    {
        wxBusyCursor busy(&Platform::BusyCursor());
        PZ_LOG_STATUS(Source, "MainFrame::SelectTLE")(_("Calculating orbit..."));
        // A chosen set is not yet a usable one: the flag stays down until SetTLE accepts it, so
        // OnTLESave ignores a refused set.
        m_TLELoaded = false;
        m_TrackHours = 24;
        m_TrackMinutes = 0;
        m_LabelStepMinutes = 1;
        m_LabelStepSeconds = 0;
        if (m_Sat.SetTLE(m_TLE))
        {
            m_TLELoaded = true;
            m_TLEFileName = list.fileName;
            // ModTLETrack reads the start and the lengths above, so they are set first. A new set
            // begins at its own epoch, with 24 hours of track and a label step of one minute.
            m_TrackStart = PtimeToWxDateTime(m_Sat.GetEpoch(false));
            ModTLETrack();
        }
    }
    m_HelpContextId = 0;
}

// The dialog works on copies and only OK writes them back, so Cancel keeps the former settings and
// pass. The results are read before Destroy.
void MainFrame::ModTLETrack()
{
    TLETrackSetDlg* dialog = new TLETrackSetDlg(this, -1, _("TLE Orbit Track Settings"));
    dialog->m_TLE = m_TLE;
    dialog->m_FileName = qzFileCommon::GetFullName(m_TLEFileName);
    dialog->m_Start = m_TrackStart;
    dialog->m_TrackHours = m_TrackHours;
    dialog->m_TrackMinutes = m_TrackMinutes;
    dialog->m_LabelStepMinutes = m_LabelStepMinutes;
    dialog->m_LabelStepSeconds = m_LabelStepSeconds;
    dialog->m_Colour = m_Colours[7];
    dialog->m_LineWidth = static_cast<float>(m_TrackLineWidth);
    dialog->m_DefaultColour = ColourRed;
    dialog->m_DefaultLabelStepMinutes = 1;
    m_HelpContextId = 16;

    if (dialog->ShowModal() == wxID_OK)
    {
        wxBusyCursor busy(&Platform::BusyCursor());
        PZ_LOG_STATUS(Source, "MainFrame::ModTLETrack")(_("Calculating orbit..."));
        m_TrackStart = dialog->m_Start;
        m_TrackHours = dialog->m_TrackHours;
        m_TrackMinutes = dialog->m_TrackMinutes;
        m_LabelStepMinutes = dialog->m_LabelStepMinutes;
        m_LabelStepSeconds = dialog->m_LabelStepSeconds;
        m_Colours[7] = dialog->m_Colour;
        m_TrackLineWidth = TLETrackSetDlg::RoundLineWidth(dialog->m_LineWidth);
        if (m_Sat.valid)
        {
            // Confirmed settings permit another attempt after a failure; Recalculate skips the
            // pass while this flag is set.
            m_PassFailed = false;
            bool aboveHorizon = false;
            const bool computed = CalcTrack(m_Sat, aboveHorizon);
            m_PassFailed = !computed;
            // aboveHorizon starts out false, so after a failed computation it says nothing about
            // the orbit. The message therefore needs both conditions.
            if (computed && !aboveHorizon)
                PZ_LOG_MESSAGE(Source, "MainFrame::ModTLETrack")
                (_(" All of the selected TLE orbit is below the horizon at the current "
                   "location. "));
        }
        PZ_LOG_STATUS(Source, "MainFrame::ModTLETrack")("");
    }
    m_HelpContextId = 0;
    dialog->Destroy();
}

void MainFrame::OnTLELoad(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnTLELoad");
    if (m_TLELoaded &&
        !Confirmed(this, _("There is existing Orbit data, do you want to replace it?")))
    {
        RedrawPlot();
        return;
    }
    // The set is dropped before a file is chosen, so cancelling the file dialog leaves none
    // loaded, and the redraw at the end shows that.
    ClearTLE();
    {
        TLEList list;
        if (list.ChooseAndLoadFile(this, m_SatPath))
        {
            if (m_FileHistory)
                m_FileHistory->AddFileToHistory(list.fileName);
            SelectTLE(list);
        }
    }
    RedrawPlot();
}

void MainFrame::OnRecent(wxCommandEvent& event)
{
    ClearStatus("MainFrame::OnRecent");
    ClearTLE();
    // Menu ids run from wxID_FILE1, so the second entry gives 1. An id outside the history is
    // turned away before it serves as an index.
    const int index = event.GetId() - wxID_FILE1;
    if (!m_FileHistory || index < 0 || index >= static_cast<int>(m_FileHistory->GetCount()))
    {
        // The set is gone already: the chart must not keep showing its pass.
        RedrawPlot();
        return;
    }
    const wxString path = m_FileHistory->GetHistoryFile(index);
    if (wxFileName::FileExists(path))
    {
        TLEList list;
        bool loaded = false;
        {
            wxBusyCursor busy(&Platform::BusyCursor());
            loaded = list.LoadFile(path);
        }
        if (loaded && !list.empty())
        {
            // Adding a file that is already in the history moves it to the top.
            m_FileHistory->AddFileToHistory(path);
            m_SatPath = qzFileCommon::GetFolder(path);
            // SelectTLE copies this name into m_TLEFileName, which is passed to the track settings
            // dialog.
            list.fileName = path;
            SelectTLE(list);
        }
        else if (loaded)
        {
            PZ_LOG_ERROR(Source, "MainFrame::OnRecent")
            (_("No TLE records found in file.\n%s"), path);
        }
    }
    else
    {
        qzFileCommon::FileNotFoundMessage(path);
        m_FileHistory->RemoveFileFromHistory(index);
    }
    RedrawPlot();
}

void MainFrame::OnDelRecent(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnDelRecent");
    if (!m_FileHistory)
        return;
    // The later entries move down when the first goes, so removing entry 0 until none is left
    // reaches them all.
    while (m_FileHistory->GetCount() > 0)
        m_FileHistory->RemoveFileFromHistory(0);
}

void MainFrame::OnTLESave(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnTLESave");
    if (!m_TLELoaded)
        return;
    TLEList list;
    list.Add(m_TLE);
    if (list.ChooseAndSaveFile(this, m_SatPath, wxString(), m_TLE.name))
    {
        m_TLEFileName = list.fileName;
        if (m_FileHistory)
            m_FileHistory->AddFileToHistory(list.fileName);
    }
}

void MainFrame::OnClearTLE(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnClearTLE");
    ClearTLE();
    RedrawPlot();
}

void MainFrame::OnModTLE(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnModTLE");
    ModTLETrack();
    RedrawPlot();
}

void MainFrame::OnSortTLE(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnSortTLE");
    TransferDataFromWindow();
    // The site is taken from the entries; the pass follows it, so that the
    // chart and a pointing list never pair one site with another's angles.
    Recalculate(true);

    wxBusyCursor busy(&Platform::BusyCursor());
    TLEList list;
    if (!list.ChooseAndLoadFile(this, m_SatPath))
        return;
    // Skipped records are not in the list, so saving over the same file would lose them; the user
    // has to agree first. The count is passed twice, once to choose singular or plural and once to
    // fill in the number.
    if (list.skippedRecords > 0 &&
        !Confirmed(
            this, wxString::Format(wxPLURAL("%i record of the file could not be read and would be "
                                            "missing from the sorted file.\nSave the sorted file "
                                            "without it?",
                                            "%i records of the file could not be read and would be "
                                            "missing from the sorted file.\nSave the sorted file "
                                            "without them?",
                                            list.skippedRecords),
                                   list.skippedRecords)))
        return;
    if (list.ChooseAndSaveFile(this, m_SatPath, wxString(), wxString()))
        PZ_LOG_MESSAGE(Source, "MainFrame::OnSortTLE")
        (_("Sorted and Saved TLE File OK.\nFile contains %i TLE records.\n"),
         static_cast<int>(list.size()));
}

void MainFrame::OnDownloadTLE(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnDownloadTLE");
    wxBusyCursor busy(&Platform::BusyCursor());
    Platform::OpenInBrowser(TLEDownloadURL,
                            []
                            {
                                // Reports that the browser could not be opened. It captures
                                // nothing, so it does not depend on this frame.
                                PZ_LOG_ERROR(Source, "MainFrame::OnDownloadTLE")
                                (_("Failed to open link in browser:\n%s\n"), TLEDownloadURL);
                            });
}
