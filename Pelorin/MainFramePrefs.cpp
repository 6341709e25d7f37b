// The preferences file: remembered folders, default site, window state,
// recent files and the chart look, kept in Pelorin/Pelorin.ini of the user's
// config folder. The file is read once at start, its values handed to each
// reader, and once at close for the close's writes; the commands read or
// write it themselves. Numbers are written in the shortest form that reads
// back exactly and every value read back is range-checked: a bad one keeps
// the default. A file that cannot be read, a damaged one (NUL bytes) and a
// folder, FIFO or device in the file's place are said once and never
// written over by the close.
#include "Pelorin/MainFrame.h"

#include "Common/AppIdentity.h"
#include "Common/AsciiCase.h"
#include "Common/Log.h"
#include "Common/Platform.h"
#include "Common/zwxFileCommon.h"
#include "Pelorin/PreferencesValues.h"

#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/fontutil.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace
{
const char* const Source = "Pelorin/MainFrame";

// The one path every check is made on.
bool PreferencesNameOk(const wxString& path)
{
    const wxFileName name(path);
    return name.IsOk() && name.IsAbsolute() && !name.GetFullName().empty();
}

bool PreferencesExist()
{
    const wxString path = Platform::PreferencesFile();
    return PreferencesNameOk(path) && wxFileExists(path);
}

// A damaged file reads as empty, and so does one that cannot be read, whose
// reason goes into readError; the readers then keep their defaults.
std::unique_ptr<wxFileConfig> OpenPreferences(wxString& readError)
{
    readError.clear();
    return PreferencesValues::Open(Platform::PreferencesFile(), AppName(), AppVendorName(),
                                   &readError);
}

void UnreadableMessage(const char* function, const wxString& reason)
{
    PZ_LOG_WARNING(Source, function)
    (_("Preferences could not be read: %s\n%s"), Platform::PreferencesFile(), reason);
}

using PreferencesValues::MaxWindowExtent;
using PreferencesValues::ReadFlag;
using PreferencesValues::ReadWhole;

// ---- Writing -------------------------------------------------------------------

bool WriteNumber(wxFileConfig& config, const wxString& key, double value)
{
    return config.Write(key, wxString(Platform::ShortestNumber(value)));
}

bool WriteColour(wxFileConfig& config, const wxString& key, const wxColour& colour)
{
    return config.Write(key, static_cast<long>(colour.GetRGB() & 0xFFFFFF));
}
} // namespace

// ---- The writers' common steps ---------------------------------------------------

namespace
{
enum class SaveError
{
    None,
    WriteRefused, // E1: the first key was refused, or the file was not written
    NoFolder,     // E2
    BadName,      // E3
    NoConfig,     // E4
    Unreadable    // the file could not be read, and was kept
};

// Opens the file for writing and runs write, whose result is that of its
// first key; then flushes. The first failure ends the save. A file that
// cannot be read is written over only when keepUnreadable is false (the
// user's own command), else kept as it is.
template <typename Writer>
SaveError SaveToPreferences(Writer write, bool keepUnreadable, wxString& readError)
{
    std::unique_ptr<wxFileConfig> config = OpenPreferences(readError);
    if (!config)
        return SaveError::NoConfig;
    if (keepUnreadable && !readError.empty())
        return SaveError::Unreadable;
    const wxString path = Platform::PreferencesFile();
    if (!PreferencesNameOk(path))
        return SaveError::BadName;
    const wxString folder = wxFileName(path).GetPath();
    if (!wxFileName::DirExists(folder))
    {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777);
    }
    if (!wxFileName::DirExists(folder))
        return SaveError::NoFolder;
    if (!write(*config))
        return SaveError::WriteRefused;
    return PreferencesValues::Save(*config, path) ? SaveError::None : SaveError::WriteRefused;
}

wxString SaveErrorText(SaveError error)
{
    switch (error)
    {
    case SaveError::WriteRefused:
        return _("Unable to save preferences. (E1)");
    case SaveError::NoFolder:
        return _("Unable to save preferences. (E2)");
    case SaveError::BadName:
        return _("Unable to save preferences. (E3)");
    case SaveError::NoConfig:
        return _("Unable to save preferences. (E4)");
    case SaveError::None:
    case SaveError::Unreadable:
        break;
    }
    return wxString();
}
} // namespace

// ---- Start-up ------------------------------------------------------------------

void MainFrame::ReadStartPreferences()
{
    wxString readError;
    m_StartPreferences = OpenPreferences(readError);
    m_PreferencesUnreadable = !readError.empty();
    if (m_PreferencesUnreadable)
        UnreadableMessage("MainFrame::ReadStartPreferences", readError);
}

bool MainFrame::LoadStartupSettings(const wxFileConfig& config)
{
    if (m_PreferencesUnreadable || !PreferencesExist())
        return false;

    PreferencesValues::Site site;
    site.lastPath = m_LastPath;
    site.satPath = m_SatPath;
    site.pointPath = m_PointPath;
    site.latitude = m_Latitude;
    site.longitude = m_Longitude;
    site.altitudeM = m_AltitudeM;
    site.name = m_SiteName;
    PreferencesValues::ReadSite(config, site);
    m_LastPath = qzFileCommon::DefaultFolder(site.lastPath);
    m_SatPath = qzFileCommon::DefaultFolder(site.satPath);
    m_PointPath = qzFileCommon::DefaultFolder(site.pointPath);
    m_Latitude = site.latitude;
    m_Longitude = site.longitude;
    m_AltitudeM = site.altitudeM;
    m_SiteName = site.name;

    m_PrevLongitude = m_Longitude;
    m_PrevLatitude = m_Latitude;
    m_AltitudeKm = m_AltitudeM / 1000;
    m_SiteIsDefault = true;
    SplitSiteCoordinates();
    return true;
}

void MainFrame::LoadFileHistory(wxFileConfig& config)
{
    if (!m_FileHistory || m_PreferencesUnreadable || !PreferencesExist())
        return;
    config.SetPath("/Recent");
    m_FileHistory->Load(config);
    config.SetPath("/");
}

void MainFrame::ApplyStoredWindowSize(const wxFileConfig& config)
{
    if (m_PreferencesUnreadable || !PreferencesExist())
        return;
    long width = ReadWhole(config, "INIT/LAST_X", -1, -1, MaxWindowExtent);
    long height = ReadWhole(config, "INIT/LAST_Y", -1, -1, MaxWindowExtent);
    m_StartMaximised = ReadFlag(config, "INIT/MAX", m_StartMaximised);
    m_HasNormalSize = width >= 1 && height >= 1;

    const wxSize present = GetSize();
    if (width < 1)
        width = present.GetWidth();
    if (height < 1)
        height = present.GetHeight();
    // A size saved on a larger display would put the window partly off this one.
    const wxRect area = Platform::WorkAreaOf(this);
    if (area.GetWidth() > 0 && width > area.GetWidth())
        width = area.GetWidth();
    if (area.GetHeight() > 0 && height > area.GetHeight())
        height = area.GetHeight();
    // A size below the window's minimum (saved by an older layout, or edited)
    // comes back as the minimum.
    const wxSize minimum = GetMinSize();
    if (width < minimum.GetWidth())
        width = minimum.GetWidth();
    if (height < minimum.GetHeight())
        height = minimum.GetHeight();
    SetSize(wxSize(int(width), int(height)));
    Centre(wxBOTH);
}

// ---- Chart look ----------------------------------------------------------------

namespace
{
// A font as its description was written, face name included. The toolkit's
// reader swaps a face its font list lacks for the interface font, and a face
// such as "Arial" is no font of its own here but a name the font
// configuration maps to a metric twin: read back that way, the chart would
// change face after a restart. The face is the description less what the
// toolkit writes round a face for the font's other attributes, whose words
// the toolkit takes in any case of their ASCII letters.
bool ReadFont(const wxString& description, wxFont& font)
{
    wxNativeFontInfo info;
    if (!info.FromString(description))
        return false;
    wxNativeFontInfo rest = info;
    rest.SetFaceName("X");
    const wxString probe = rest.ToString();
    const int at = probe.Find('X');
    const wxString head = at == wxNOT_FOUND ? wxString() : probe.Left(size_t(at));
    const wxString tail = at == wxNOT_FOUND ? wxString() : probe.Mid(size_t(at) + 1);
    if (at != wxNOT_FOUND && description.length() > head.length() + tail.length() &&
        AsciiCase::Same(description.Left(head.length()), head) &&
        AsciiCase::Same(description.Right(tail.length()), tail))
    {
        wxString face =
            description.Mid(head.length(), description.length() - head.length() - tail.length());
        face.Trim().Trim(false);
        if (face.EndsWith(","))
            face.RemoveLast().Trim();
        if (!face.empty())
            info.SetFaceName(face);
    }
    wxFont read;
    read.SetNativeFontInfo(info);
    if (!read.IsOk())
        return false;
    font = read;
    return true;
}
} // namespace

bool MainFrame::LoadPreferences(const wxFileConfig& config)
{
    if (!PreferencesExist())
        return false;
    PreferencesValues::ChartLook look;
    std::copy(std::begin(m_FontFactors), std::end(m_FontFactors), look.fontFactors);
    std::copy(std::begin(m_Colours), std::end(m_Colours), look.colours);
    look.backTop = m_BackTopColour;
    look.backBottom = m_BackBottomColour;
    look.backgroundType = m_BackgroundType;
    look.backgroundLocation = m_BackgroundLocation;
    look.backFilename = m_BackFilename;
    look.trackLineWidth = m_TrackLineWidth;
    if (!PreferencesValues::ReadChartLook(config, look))
        return false;
    for (int i = 0; i < 8; ++i)
    {
        wxFont read;
        if (!look.fontInfo[i].empty() && ReadFont(look.fontInfo[i], read))
            m_Fonts[i] = read;
    }
    m_Fonts[8] = m_Fonts[2];
    m_Fonts[9] = m_Fonts[3];
    m_Fonts[10] = m_Fonts[1];
    m_Fonts[11] = m_Fonts[0];
    std::copy(std::begin(look.fontFactors), std::end(look.fontFactors), m_FontFactors);
    std::copy(std::begin(look.colours), std::end(look.colours), m_Colours);
    m_BackTopColour = look.backTop;
    m_BackBottomColour = look.backBottom;
    m_BackgroundType = look.backgroundType;
    m_BackgroundLocation = look.backgroundLocation;
    m_BackFilename = look.backFilename;
    m_TrackLineWidth = look.trackLineWidth;

    if (m_BackgroundType == 2 && !m_BackFilename.empty())
    {
        // Reports a missing file or one that is no picture; no picture then
        // means no background.
        LoadBackBitmap();
        if (!m_BackBitmap)
        {
            m_BackgroundType = 0;
            m_BackFilename.clear();
        }
    }
    else
    {
        if (m_BackgroundType == 2)
            m_BackgroundType = 0;
        LoadBackBitmap(); // no file: drops an image loaded before
    }

    ScaleFonts();
    Refresh(true);
    return true;
}

bool MainFrame::SavePreferences()
{
    wxString readError;
    const SaveError error = SaveToPreferences(
        [this](wxFileConfig& config)
        {
            if (!config.Write("Font/Axes", m_Fonts[3].GetNativeFontInfoDesc()))
                return false;
            config.Write("Font/Labels", m_Fonts[5].GetNativeFontInfoDesc());
            config.Write("Font/Sats", m_Fonts[1].GetNativeFontInfoDesc());
            config.Write("Font/Hor", m_Fonts[0].GetNativeFontInfoDesc());
            config.Write("Font/Title", m_Fonts[7].GetNativeFontInfoDesc());
            config.Write("Font/Info", m_Fonts[6].GetNativeFontInfoDesc());
            WriteNumber(config, "Font/FHAxes", m_FontFactors[3]);
            WriteNumber(config, "Font/FHLabels", m_FontFactors[5]);
            WriteNumber(config, "Font/FHSats", m_FontFactors[1]);
            WriteNumber(config, "Font/FHHor", m_FontFactors[0]);
            WriteNumber(config, "Font/FHTitle", m_FontFactors[7]);
            WriteNumber(config, "Font/FHInfo", m_FontFactors[6]);
            WriteColour(config, "Colours/Hor", m_Colours[0]);
            WriteColour(config, "Colours/HorLab", m_Colours[1]);
            WriteColour(config, "Colours/Sat", m_Colours[2]);
            WriteColour(config, "Colours/Fore", m_Colours[3]);
            WriteColour(config, "Colours/Back", m_Colours[4]);
            WriteColour(config, "Colours/Track", m_Colours[7]);
            WriteColour(config, "Colours/BackPolar", m_Colours[5]);
            WriteColour(config, "Background/Back-Top", m_BackTopColour);
            WriteColour(config, "Background/Back-Bottom", m_BackBottomColour);
            config.Write("Background/Back-Type", static_cast<long>(m_BackgroundType));
            config.Write("Background/Back-Location", static_cast<long>(m_BackgroundLocation));
            config.Write("Background/Back-Filename", m_BackFilename);
            config.Write("LineWidth/TLE", static_cast<long>(m_TrackLineWidth));
            return true;
        },
        false, readError);
    if (error == SaveError::None)
    {
        // The file is one this run wrote: the close may add to it.
        m_PreferencesUnreadable = false;
        return true;
    }
    DoNotify(SaveErrorText(error));
    return false;
}

// ---- Folders, default site and window state ---------------------------------------

bool MainFrame::SavePaths(wxFileConfig& config)
{
    if (!config.Write("INIT/LAST_PATH", m_LastPath))
        return false;
    config.Write("INIT/SAT_PATH", m_SatPath);
    config.Write("INIT/POINT_PATH", m_PointPath);
    return true;
}

// Leaves the status field as it is.
void MainFrame::OnSetDefaultSite(wxCommandEvent&)
{
    wxString readError;
    const SaveError error = SaveToPreferences(
        [this](wxFileConfig& config)
        {
            if (!config.Write("DEFAULT/NAME", m_SiteName))
                return false;
            WriteNumber(config, "DEFAULT/LAT", m_Latitude);
            WriteNumber(config, "DEFAULT/LON", m_Longitude);
            WriteNumber(config, "DEFAULT/ALTM", m_AltitudeM);
            return true;
        },
        false, readError);
    if (error != SaveError::None)
    {
        DoNotify(SaveErrorText(error));
        return;
    }
    m_PreferencesUnreadable = false;
    // The named site is here now: the next recalculation keeps the name.
    m_PrevLatitude = m_Latitude;
    m_PrevLongitude = m_Longitude;
    m_SiteIsDefault = true;
}

void MainFrame::SaveWindowState(wxFileConfig& config)
{
    const bool maximised = IsMaximized();
    config.Write("INIT/MAX", maximised);
    if (!maximised)
    {
        // A maximised window keeps the size it had before.
        const wxSize size = GetSize();
        config.Write("INIT/LAST_X", static_cast<long>(size.GetWidth()));
        config.Write("INIT/LAST_Y", static_cast<long>(size.GetHeight()));
    }
    if (m_FileHistory)
    {
        config.SetPath("/Recent");
        m_FileHistory->Save(config);
        config.SetPath("/");
    }
}

void MainFrame::SavePreferencesAtClose()
{
    // Defaults written over a file that could not be read would lose all
    // the user kept there (a network home folder that failed for a moment).
    if (m_PreferencesUnreadable)
        return;
    wxString readError;
    const SaveError error = SaveToPreferences(
        [this](wxFileConfig& config)
        {
            if (!SavePaths(config))
                return false;
            SaveWindowState(config);
            return true;
        },
        true, readError);
    if (error == SaveError::Unreadable)
        UnreadableMessage("MainFrame::SavePreferencesAtClose", readError);
    else if (error != SaveError::None)
        DoNotify(SaveErrorText(error));
}

// ---- Commands ----------------------------------------------------------------------

void MainFrame::OnSaveFonts(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnSaveFonts");
    SavePreferences();
}

void MainFrame::OnLoadFonts(wxCommandEvent&)
{
    ClearStatus("MainFrame::OnLoadFonts");
    wxString readError;
    const std::unique_ptr<wxFileConfig> config = OpenPreferences(readError);
    if (!readError.empty())
        UnreadableMessage("MainFrame::OnLoadFonts", readError);
    else if (!LoadPreferences(*config))
        PZ_LOG_MESSAGE(Source, "MainFrame::OnLoadFonts")(_("Saved Preferences not found!"));
}

void MainFrame::DoNotify(const wxString& text)
{
    if (m_Notification && m_Notification->Show(AppName(), text, 5, this, wxICON_INFORMATION))
        return;
    PZ_LOG_WARNING(Source, "MainFrame::DoNotify")("%s", text);
}
