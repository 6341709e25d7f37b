// The preferences file through the real window: what "Save Preferences",
// "Set As Default Site" and Exit write, what the next start reads back,
// values that are out of range, and the failures to save.
#include "Common/CitySelectDlg.h"
#include "Common/Platform.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/PreferencesValues.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LinkedTargets.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

using namespace TestSupport;

namespace
{
using IniGroups = std::map<wxString, std::map<wxString, wxString>>;

// The file as groups of key=value lines.
IniGroups ReadIni(const wxString& path)
{
    IniGroups groups;
    wxString group;
    wxStringTokenizer lines(wxString::FromUTF8(ReadFile(path)), "\n");
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken().Trim();
        if (line.StartsWith("[") && line.EndsWith("]"))
            group = line.Mid(1, line.length() - 2);
        else if (line.Find('=') != wxNOT_FOUND)
            groups[group][line.BeforeFirst('=')] = line.AfterFirst('=');
    }
    return groups;
}

class PreferencesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // A new window as the program builds it, shown unless asked not to.
    MainFrame& Start(bool show = true)
    {
        if (m_frame)
            m_frame->Destroy();
        Waits::Gone(m_frame);
        m_frame = new MainFrame;
        if (show)
        {
            m_frame->m_StartMaximised = false;
            m_frame->Show();
            Waits::Shown(*m_frame);
        }
        return *m_frame;
    }

    // File > Exit: the window closes through its close handler and goes.
    void Exit()
    {
        wxCommandEvent event(wxEVT_MENU, wxID_EXIT);
        MainFrame* closing = m_frame;
        m_frame->ProcessWindowEvent(event);
        m_frame = nullptr;
        Waits::Gone(closing);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Failures are notified; without the notification they are logged,
    // where the test can read them.
    void LogNotifications()
    {
        delete m_frame->m_Notification;
        m_frame->m_Notification = nullptr;
    }

    wxString IniPath() const { return m_config.File("Pelorin/Pelorin.ini"); }

    void WriteIni(const std::string& text)
    {
        wxFileName::Mkdir(m_config.File("Pelorin"), 0777, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteFile(IniPath(), text));
    }

    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* m_frame = nullptr;
};
} // namespace

TEST_F(PreferencesTest, SavePreferencesWritesTheDefaults)
{
    // Numbers in the file keep '.' under a decimal-comma locale.
    ScopedNumericLocale german("de_DE.UTF-8");
    Start();
    Command(ID_SAVE_PREFERENCES);
    IniGroups ini = ReadIni(IniPath());

    const struct
    {
        const char* group;
        const char* key;
        const char* value;
    } expected[] = {
        {"Colours", "Hor", "3031903"},
        {"Colours", "HorLab", "32512"},
        {"Colours", "Sat", "0"},
        {"Colours", "Fore", "0"},
        {"Colours", "Back", "16777215"},
        {"Colours", "Track", "255"},
        {"Colours", "BackPolar", "14997156"},
        {"Font", "FHAxes", "1.2"},
        {"Font", "FHLabels", "2"},
        {"Font", "FHSats", "0.6"},
        {"Font", "FHHor", "0.6"},
        {"Font", "FHTitle", "2.5"},
        {"Font", "FHInfo", "1.23"},
        {"Background", "Back-Type", "1"},
        {"Background", "Back-Location", "1"},
        {"Background", "Back-Top", "16777215"},
        {"Background", "Back-Bottom", "16777215"},
        {"Background", "Back-Filename", ""},
        {"LineWidth", "TLE", "2"},
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(std::string(e.group) + "/" + e.key);
        ASSERT_EQ(ini[e.group].count(e.key), 1u);
        EXPECT_EQ(ini[e.group][e.key], e.value);
    }
    for (const char* font : {"Axes", "Labels", "Sats", "Hor", "Title", "Info"})
        EXPECT_FALSE(ini["Font"][font].empty()) << font;
    // Nothing else is saved by this command.
    EXPECT_EQ(ini.count("DEFAULT"), 0u);
    EXPECT_EQ(ini.count("Recent"), 0u);
}

TEST_F(PreferencesTest, ExitWritesAndTheNextStartReadsBack)
{
    TempDir folders;
    wxFileName::Mkdir(folders.File("sats"), 0777);

    MainFrame& first = Start();
    EXPECT_FALSE(wxFileName::FileExists(IniPath())) << "no file yet";

    // A default site that seconds to 3 decimals cannot carry exactly.
    first.m_Latitude = -33.8688;
    first.m_Longitude = 151.2093;
    first.m_AltitudeM = 58.5;
    first.m_SiteName = "Sydney";
    // As a site command names a site: the reference position first.
    first.m_PrevLatitude = first.m_Latitude;
    first.m_PrevLongitude = first.m_Longitude;
    first.SplitSiteCoordinates();
    first.Recalculate(false);
    Command(ID_SET_DEFAULT_SITE);
    EXPECT_TRUE(first.m_SiteIsDefault);

    first.m_Fonts[7] = wxFont(wxFontInfo(16).FaceName("Liberation Serif").Italic());
    first.m_Fonts[2].SetWeight(wxFONTWEIGHT_BOLD);
    first.m_FontFactors[7] = 3.1;
    first.m_FontFactors[1] = 0.1 + 0.2; // 0.30000000000000004
    first.m_Colours[0] = wxColour(1, 2, 3);
    first.m_Colours[6] = wxColour(9, 9, 9); // not kept
    first.m_BackgroundType = 3;
    first.m_BackgroundLocation = 0;
    first.m_BackTopColour = wxColour(10, 20, 30);
    first.m_BackBottomColour = wxColour(200, 100, 0);
    first.m_TrackLineWidth = 5;
    Command(ID_SAVE_PREFERENCES);

    first.m_LastPath = folders.Path();
    first.m_SatPath = folders.File("sats/gone/deeper");
    first.m_FileHistory->AddFileToHistory(folders.File("b.tle"));
    first.m_FileHistory->AddFileToHistory(folders.File("a $HOME.tle"));
    first.SetSize(900, 640);
    Waits::Settled(first);
    ASSERT_FALSE(first.IsMaximized());
    const wxSize size = first.GetSize();
    Exit();

    IniGroups ini = ReadIni(IniPath());
    EXPECT_EQ(ini["INIT"]["MAX"], "0");
    EXPECT_EQ(ini["INIT"]["LAST_X"], wxString::Format("%i", size.GetWidth()));
    EXPECT_EQ(ini["INIT"]["LAST_Y"], wxString::Format("%i", size.GetHeight()));
    EXPECT_EQ(ini["DEFAULT"]["LAT"], "-33.8688");
    EXPECT_EQ(ini["DEFAULT"]["LON"], "151.2093");
    EXPECT_EQ(ini["DEFAULT"]["ALTM"], "58.5");
    EXPECT_EQ(ini["Font"]["FHSats"], "0.30000000000000004");
    EXPECT_EQ(ini["Recent"]["file1"], folders.File("a $HOME.tle"));
    EXPECT_EQ(ini["Recent"]["file2"], folders.File("b.tle"));
    EXPECT_EQ(ini["Recent"]["file3"], "");
    EXPECT_EQ(ini["Recent"].count("file9"), 1u);

    // The next start, before and after its first show.
    MainFrame& next = Start(false);
    EXPECT_EQ(next.m_Latitude, -33.8688);
    EXPECT_EQ(next.m_Longitude, 151.2093);
    EXPECT_EQ(next.m_AltitudeM, 58.5);
    EXPECT_EQ(next.m_SiteName, "Sydney");
    EXPECT_FALSE(next.m_StartMaximised);
    EXPECT_EQ(next.GetSize(), size);
    EXPECT_EQ(next.m_LastPath, folders.Path());
    EXPECT_EQ(next.m_SatPath, folders.File("sats")) << "the nearest folder that exists";
    ASSERT_EQ(next.m_FileHistory->GetCount(), 2u);
    EXPECT_EQ(next.m_FileHistory->GetHistoryFile(0), folders.File("a $HOME.tle"));

    EXPECT_EQ(next.m_Fonts[7].GetFaceName(), "Liberation Serif");
    EXPECT_EQ(next.m_Fonts[7].GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(next.m_Fonts[8].GetWeight(), wxFONTWEIGHT_NORMAL) << "a copy of font 2";
    EXPECT_EQ(next.m_FontFactors[7], 3.1);
    EXPECT_EQ(next.m_FontFactors[1], 0.1 + 0.2);
    EXPECT_EQ(next.m_Colours[0], wxColour(1, 2, 3));
    EXPECT_EQ(next.m_Colours[6], wxColour(128, 128, 128));
    EXPECT_EQ(next.m_BackgroundType, 3);
    EXPECT_EQ(next.m_BackgroundLocation, 0);
    EXPECT_EQ(next.m_BackTopColour, wxColour(10, 20, 30));
    EXPECT_EQ(next.m_BackBottomColour, wxColour(200, 100, 0));
    EXPECT_EQ(next.m_TrackLineWidth, 5);

    next.Show();
    Waits::Shown(next);
    EXPECT_EQ(next.m_Latitude, -33.8688);
    EXPECT_EQ(next.m_Longitude, 151.2093) << "the first show keeps the site exactly";
    EXPECT_EQ(next.m_SiteName, "Sydney");
    EXPECT_TRUE(next.m_SiteIsDefault);
    next.DoMenuUpdates();
    EXPECT_FALSE(next.m_ToolsMenu->IsEnabled(ID_SET_DEFAULT_SITE));
}

TEST_F(PreferencesTest, ValuesOutOfRangeTakeTheDefaults)
{
    WriteIni("[INIT]\nLAST_X=0\nLAST_Y=-5\nMAX=7\n"
             "[DEFAULT]\nLAT=999\nLON=nan\nALTM=12abc\nNAME=Nowhere\n"
             "[Font]\nAxes=Liberation Sans 12\nFHAxes=nan\nFHLabels=0\nFHTitle=1e9\nFHInfo=inf\n"
             "FHSats=,5\n"
             "[Colours]\nHor=-1\nBack=16777216\nTrack=2.5\nSat=255\n"
             "[Background]\nBack-Type=9\nBack-Location=2\n"
             "[LineWidth]\nTLE=0\n");
    MainFrame& f = Start(false);
    EXPECT_EQ(f.m_Latitude, -34.0);
    EXPECT_EQ(f.m_Longitude, 151.0);
    EXPECT_EQ(f.m_AltitudeM, 0.0);
    EXPECT_EQ(f.m_SiteName, "Nowhere");
    EXPECT_TRUE(f.m_StartMaximised);
    const double factors[8] = {0.6, 0.6, 0.8, 1.2, 1.0, 2.0, 1.23, 2.5};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f.m_FontFactors[i], factors[i]) << i;
    EXPECT_EQ(f.m_Colours[0], wxColour(95, 67, 46));
    EXPECT_EQ(f.m_Colours[4], wxColour(255, 255, 255));
    EXPECT_EQ(f.m_Colours[7], wxColour(255, 0, 0));
    EXPECT_EQ(f.m_Colours[2], wxColour(255, 0, 0)) << "a colour of 255 is red";
    EXPECT_EQ(f.m_BackgroundType, 1);
    EXPECT_EQ(f.m_BackgroundLocation, 1);
    EXPECT_EQ(f.m_TrackLineWidth, 2);
}

TEST_F(PreferencesTest, StoredWindowSizeIsKeptWithinTheDisplay)
{
    WriteIni("[INIT]\nLAST_X=20000\nLAST_Y=15000\nMAX=0\n");
    MainFrame& f = Start(false);
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_LE(f.GetSize().GetWidth(), area.GetWidth());
    EXPECT_LE(f.GetSize().GetHeight(), area.GetHeight());
    EXPECT_FALSE(f.m_StartMaximised);
}

TEST_F(PreferencesTest, BackgroundFileRulesAtLoad)
{
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File("broken.png"), "no picture"));
    const struct
    {
        std::string type, file;
        const char* message; // logged at error level, the path after it
    } cases[] = {
        {"2", dir.File("missing.png").utf8_string(), "Error - File not found:\n"},
        {"2", dir.File("broken.png").utf8_string(), "Unsupported image file\n"},
        {"2", "", nullptr},
        {"1", dir.File("broken.png").utf8_string(), nullptr}, // not read for type 1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type + " " + c.file);
        WriteIni("[Font]\nAxes=Liberation Sans 12\n[Background]\nBack-Type=" + c.type +
                 "\nBack-Filename=" + c.file + "\n");
        LogCapture log;
        MainFrame& f = Start(false);
        EXPECT_EQ(f.m_BackgroundType, c.type == "1" ? 1 : 0);
        EXPECT_TRUE(f.m_BackFilename.empty());
        EXPECT_EQ(f.m_BackBitmap, nullptr);
        if (c.message)
        {
            ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
            EXPECT_TRUE(log.AtLevel(wxLOG_Error)[0].text.StartsWith(wxString(c.message) +
                                                                    wxString::FromUTF8(c.file)))
                << log.Dump();
        }
        EXPECT_EQ(log.Count(wxLOG_Error) + log.Count(wxLOG_Warning), c.message ? 1 : 0)
            << log.Dump();
    }
}

TEST_F(PreferencesTest, LoadPreferencesWithoutSavedFonts)
{
    MainFrame& f = Start();
    LogCapture log;
    Command(ID_LOAD_PREFERENCES);
    EXPECT_TRUE(log.Contains(wxLOG_Message, "Saved Preferences not found!")) << log.Dump();

    // Default fonts and colours leave the file alone: loading brings the
    // saved look back.
    f.m_Colours[3] = wxColour(0, 0, 200);
    Command(ID_SAVE_PREFERENCES);
    Command(ID_DEFAULT_COLOURS);
    EXPECT_EQ(f.m_Colours[3], wxColour(0, 0, 0));
    log.Clear();
    Command(ID_LOAD_PREFERENCES);
    EXPECT_EQ(f.m_Colours[3], wxColour(0, 0, 200));
    EXPECT_FALSE(log.Contains("not found")) << log.Dump();
}

// Before, a save that could not be written counted as done: the toolkit's
// write succeeds even when its flush fails.
TEST_F(PreferencesTest, AFileThatCannotBeWrittenGivesE1)
{
    // A folder where the file should be: nothing can replace it.
    wxFileName::Mkdir(IniPath(), 0777, wxPATH_MKDIR_FULL);
    MainFrame& f = Start();
    LogNotifications();
    f.m_LatDeg = 35;
    f.Recalculate(false);
    ASSERT_FALSE(f.m_SiteIsDefault);

    const wxString e1 = "Unable to save preferences. (E1)";
    for (int command : {ID_SET_DEFAULT_SITE, ID_SAVE_PREFERENCES})
    {
        SCOPED_TRACE(command);
        LogCapture log;
        Command(command);
        ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, e1);
    }
    EXPECT_FALSE(f.m_SiteIsDefault);
    f.DoMenuUpdates();
    EXPECT_TRUE(f.m_ToolsMenu->IsEnabled(ID_SET_DEFAULT_SITE));
}

// Before, a failure at close went into a notification that the close
// handler then closed at once.
TEST_F(PreferencesTest, AFailureAtCloseIsLoggedOnce)
{
    WriteIni("[INIT]\nMAX=0\n");
    Start();
    LogCapture log;
    {
        // A full disk: the close's file cannot be written.
        FileSizeLimit full(16);
        ASSERT_TRUE(full.Ok());
        Exit();
    }
    ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, "Unable to save preferences. (E1)");
    EXPECT_EQ(ReadFile(IniPath()), "[INIT]\nMAX=0\n");
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeGivesE2)
{
    // The config folder is a file: no folder can be made below it.
    ASSERT_TRUE(WriteFile(m_config.File("config"), "x"));
    ScopedEnv xdg("XDG_CONFIG_HOME", m_config.File("config").utf8_str());
    Start();
    LogNotifications();
    LogCapture log;
    Command(ID_SAVE_PREFERENCES);
    ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, "Unable to save preferences. (E2)");
    EXPECT_FALSE(wxFileName::FileExists(IniPath()));
}

TEST_F(PreferencesTest, SetAsDefaultSiteLeavesTheStatusField)
{
    MainFrame& f = Start();
    f.m_LatDeg = 35;
    f.Recalculate(false);
    LogCapture log;
    Command(ID_SET_DEFAULT_SITE);
    // Before, the command cleared the status field first.
    EXPECT_EQ(log.Count(wxLOG_Status), 0) << log.Dump();
    EXPECT_TRUE(f.m_SiteIsDefault);
}

TEST_F(PreferencesTest, AFailedSaveIsNotifiedWithTheInformationIcon)
{
    wxFileName::Mkdir(IniPath(), 0777, wxPATH_MKDIR_FULL);
    MainFrame& f = Start();
    ASSERT_NE(f.m_Notification, nullptr);
    LogCapture log;
    Command(ID_SAVE_PREFERENCES);
    // Before, the notification carried the warning icon.
    EXPECT_EQ(f.m_Notification->Flags(), wxICON_INFORMATION);
    f.m_Notification->Close();
}

TEST_F(PreferencesTest, NamesOutsideWindows1252AreSavedAndReadBack)
{
    // Before, a folder named "данные" made every save fail with E1 and the
    // folders and window state were lost at Exit.
    TempDir folders;
    const wxString named = folders.File(wxString::FromUTF8("\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"));
    ASSERT_TRUE(wxFileName::Mkdir(named, 0777));
    MainFrame& first = Start();
    LogNotifications();
    first.m_LastPath = named;
    first.m_SiteName = wxString::FromUTF8("\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xC5\x81\xC3\xB3\xC5\xBA"); // "Αθήνα Łóź"
    LogCapture log;
    Command(ID_SET_DEFAULT_SITE);
    Exit();
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
    const std::string bytes = ReadFile(IniPath());
    EXPECT_TRUE(Platform::IsValidUtf8(bytes.data(), bytes.size()));

    MainFrame& next = Start(false);
    EXPECT_EQ(next.m_LastPath, named);
    EXPECT_EQ(next.m_SiteName, wxString::FromUTF8("\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xC5\x81\xC3\xB3\xC5\xBA"));
}

TEST_F(PreferencesTest, AUtf16FileIsReadAndRewrittenAsUtf8)
{
    // Before, the first save wrote mixed encodings and the next start lost
    // every setting.
    const std::string text = "[DEFAULT]\r\nLAT=12.5\r\nNAME=Z\xC3\xBCrich\r\n[Font]\r\nAxes=Sans 12\r\n"
                             "FHAxes=1,5\r\n";
    const std::wstring wide = wxString::FromUTF8(text).ToStdWstring();
    std::string utf16 = "\xFF\xFE";
    for (wchar_t c : wide)
    {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>((c >> 8) & 0xFF);
    }
    WriteIni(utf16);
    MainFrame& first = Start(false);
    EXPECT_EQ(first.m_Latitude, 12.5);
    EXPECT_EQ(first.m_SiteName, wxString::FromUTF8("Z\xC3\xBCrich"));
    EXPECT_EQ(first.m_FontFactors[3], 1.5) << "a decimal comma is read back";
    Exit();

    const std::string bytes = ReadFile(IniPath());
    EXPECT_TRUE(Platform::IsValidUtf8(bytes.data(), bytes.size()));
    EXPECT_NE(bytes.find("NAME=Z\xC3\xBCrich"), std::string::npos) << bytes;
    MainFrame& next = Start(false);
    EXPECT_EQ(next.m_Latitude, 12.5);
    EXPECT_EQ(next.m_SiteName, wxString::FromUTF8("Z\xC3\xBCrich"));
    EXPECT_EQ(next.m_FontFactors[3], 1.5);
}

TEST_F(PreferencesTest, ALineHoldingOnlyAnEqualsSignStillStarts)
{
    // Before, the toolkit's parser asserted on it (which fails this test).
    WriteIni("[DEFAULT]\n=\nLAT=12.5\n[Font]\nAxes=Sans 12\n=\nFHAxes=1,5\nFHLabels=1,x\n");
    MainFrame& f = Start(false);
    EXPECT_EQ(f.m_Latitude, 12.5);
    EXPECT_EQ(f.m_FontFactors[3], 1.5);
    EXPECT_EQ(f.m_FontFactors[5], 2.0) << "a bad value keeps the default";
}

// Before, a file that failed its first read ended the program at every
// start ("Unhandled unknown exception"), before the window showed.
TEST_F(PreferencesTest, AnUnreadableFileIsSaidOnceAndTheCloseKeepsIt)
{
    // A link to /proc/self/mem opens, then fails its first read with EIO.
    wxFileName::Mkdir(m_config.File("Pelorin"), 0777, wxPATH_MKDIR_FULL);
    ASSERT_EQ(symlink("/proc/self/mem", IniPath().fn_str()), 0);
    const wxString said = "Preferences could not be read: " + IniPath() + "\nInput/output error";
    auto linkTarget = [this]() {
        struct stat info;
        char target[PATH_MAX] = {};
        if (lstat(IniPath().fn_str(), &info) != 0 || !S_ISLNK(info.st_mode) ||
            readlink(IniPath().fn_str(), target, sizeof target - 1) < 0)
            return std::string("(no link)");
        return std::string(target);
    };

    LogCapture log;
    MainFrame& f = Start();
    EXPECT_TRUE(f.IsShown());
    ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, said);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    // The defaults.
    EXPECT_EQ(f.m_Latitude, -34.0);
    EXPECT_EQ(f.m_Longitude, 151.0);
    EXPECT_TRUE(f.m_SiteName.empty());

    // View > Load Preferences says it again, and nothing else.
    log.Clear();
    Command(ID_LOAD_PREFERENCES);
    ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, said);
    EXPECT_EQ(log.Count(wxLOG_Message), 0) << log.Dump();

    // The close writes nothing over it, and says nothing more.
    log.Clear();
    Exit();
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
    EXPECT_EQ(linkTarget(), "/proc/self/mem");
}

TEST_F(PreferencesTest, OverAnUnreadableFileTheUsersCommandsStillWrite)
{
    // NUL bytes (damage) stay unreadable, and a save can replace them; a
    // save through a link to /proc/self/mem now fails, as it should.
    WriteIni(std::string(4096, '\0'));
    MainFrame* f = nullptr;
    {
        LogCapture quiet; // the warning of the start, tested above
        f = &Start();
    }
    LogNotifications();
    LogCapture log;
    // View > Save Preferences: the display keys only.
    Command(ID_SAVE_PREFERENCES);
    IniGroups ini = ReadIni(IniPath());
    EXPECT_EQ(ini.count("DEFAULT"), 0u);
    EXPECT_EQ(ini.count("INIT"), 0u);
    EXPECT_FALSE(ini["Font"]["Axes"].empty());
    // Tools > Set As Default Site adds the site.
    f->m_Latitude = -35.25;
    f->m_PrevLatitude = f->m_Latitude;
    f->SplitSiteCoordinates();
    Command(ID_SET_DEFAULT_SITE);
    EXPECT_TRUE(f->m_SiteIsDefault);
    ini = ReadIni(IniPath());
    EXPECT_EQ(ini["DEFAULT"]["LAT"], "-35.25");
    EXPECT_FALSE(ini["Font"]["Axes"].empty());
    // The file is this run's own now: the close adds the folders and window.
    Exit();
    ini = ReadIni(IniPath());
    EXPECT_EQ(ini["INIT"].count("LAST_PATH"), 1u);
    EXPECT_EQ(ini["DEFAULT"]["LAT"], "-35.25");
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
}

// Before, the file was parsed four times at start and twice at close: with a
// site name of 10 MB in it the window took 30-45 s and 1.26 GB to appear.
TEST_F(PreferencesTest, TheFileIsParsedOnceAtStartAndOnceAtCloseAndNamesAreCut)
{
#ifdef PELORIN_TEST_SANITIZED
    // The sanitizers check every copy the toolkit's parser makes of the
    // line: minutes for 20 MB. Two show the same.
    const std::string hugeName(2 * 1000 * 1000, 'N');
#else
    const std::string hugeName(20 * 1000 * 1000, 'N');
#endif
    WriteIni("[INIT]\nMAX=0\n[DEFAULT]\nLAT=-35.5\nNAME=" + hugeName + "\n[Recent]\nfile1=" +
             IniPath().utf8_string() + "\n");
    const std::size_t before = PreferencesValues::ParseCount();
    MainFrame& f = Start();
    EXPECT_EQ(PreferencesValues::ParseCount() - before, 1u);
    EXPECT_EQ(f.m_Latitude, -35.5);
    EXPECT_EQ(f.m_SiteName, wxString(PreferencesValues::MaxSiteNameLength, 'N'));
    EXPECT_EQ(f.m_FileHistory->GetCount(), 1u);

    // A place picked from a place file or the city list is cut the same way.
    {
        CitySelectDlg picker(&f, -1, "Select City:");
        picker.lat = 10;
        picker.lon = 20;
        picker.name = wxString(5000, 'P');
        f.TakePickedPlace(picker);
    }
    EXPECT_EQ(f.m_SiteName, wxString(PreferencesValues::MaxSiteNameLength, 'P'));

    Exit();
    EXPECT_EQ(PreferencesValues::ParseCount() - before, 2u);
    EXPECT_NE(ReadFile(IniPath()).find("\nMAX=0\n"), std::string::npos) << "the close wrote nothing";
}

// ---- Damaged files and what stands in the file's place -------------------------

namespace
{
wxString Warning(const wxString& path, const wxString& reason)
{
    return "Preferences could not be read: " + path + "\n" + reason;
}

// A file the program wrote, with NUL bytes over its middle (a block a power
// cut left unwritten).
std::string GoodFileWithNulsInside()
{
    std::string text = "[INIT]\nMAX=0\nLAST_X=900\nLAST_Y=640\n[DEFAULT]\nLAT=12.5\nLON=20\n"
                       "NAME=Somewhere\n[Font]\nAxes=Sans 12\nFHAxes=3\n";
    const std::size_t middle = text.size() / 3;
    text.replace(middle, text.size() / 3, text.size() / 3, '\0');
    return text;
}
} // namespace

// Before, each NUL was read as U+FFFD and the close wrote 12 KB of them and
// the defaults over the file, without a word.
TEST_F(PreferencesTest, ADamagedFileIsSaidOnceAndTheCloseLeavesItByteForByte)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"4,096 NUL bytes", std::string(4096, '\0')},
        {"a good file with NUL bytes over its middle", GoodFileWithNulsInside()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteIni(c.bytes);
        LogCapture log;
        MainFrame& f = Start();
        EXPECT_TRUE(f.IsShown());
        ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text,
                  Warning(IniPath(), "the file holds NUL bytes"));
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
        // The defaults, nothing of the file's readable lines.
        EXPECT_EQ(f.m_Latitude, -34.0);
        EXPECT_TRUE(f.m_SiteName.empty());
        EXPECT_EQ(f.m_FontFactors[3], 1.2);

        log.Clear();
        Exit();
        EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
        EXPECT_TRUE(ReadFile(IniPath()) == c.bytes) << "the file was written over";
    }
}

// Before, a FIFO or a folder in the file's place was taken for no file: no
// word at start, and the close put a file in the FIFO's place.
TEST_F(PreferencesTest, AFifoOrAFolderInTheFilesPlaceIsSaidOnceAndLeftAsItIs)
{
    const struct
    {
        const char* what;
        const char* reason;
        std::function<bool(const wxString&)> make, still;
    } cases[] = {
        {"a FIFO", "a named pipe (FIFO) stands in the file's place",
         [](const wxString& p) { return mkfifo(p.fn_str(), 0666) == 0; }, IsFifo},
        {"a folder", "a folder stands in the file's place",
         [](const wxString& p) { return wxFileName::Mkdir(p, 0777); },
         [](const wxString& p)
         { return wxFileName::DirExists(p) && Listing(p.utf8_string()).empty(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir config;
        ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().utf8_str());
        const wxString path = config.File("Pelorin/Pelorin.ini");
        ASSERT_TRUE(wxFileName::Mkdir(config.File("Pelorin"), 0777));
        ASSERT_TRUE(c.make(path));

        LogCapture log;
        MainFrame& f = Start();
        EXPECT_TRUE(f.IsShown());
        ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
        EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, Warning(path, c.reason));
        EXPECT_EQ(f.m_Latitude, -34.0);
        log.Clear();
        Exit();
        EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
        EXPECT_TRUE(c.still(path)) << "the close replaced it";
    }
}

TEST_F(PreferencesTest, AnEmptyFileOrAMarkedUtf32FileIsNoDamage)
{
    std::string utf32 = "\xFF\xFE";
    utf32 += '\0';
    utf32 += '\0';
    for (const char c : std::string("[DEFAULT]\nLAT=12.5\n"))
    {
        utf32 += c;
        utf32.append(3, '\0');
    }
    const struct
    {
        const char* what;
        std::string bytes;
        double latitude;
    } cases[] = {
        {"0 bytes", "", -34.0},
        {"UTF-32 with its mark", utf32, 12.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteIni(c.bytes);
        LogCapture log;
        MainFrame& f = Start();
        EXPECT_EQ(f.m_Latitude, c.latitude);
        Exit();
        EXPECT_EQ(log.Count(wxLOG_Warning) + log.Count(wxLOG_Error), 0) << log.Dump();
        IniGroups ini = ReadIni(IniPath());
        EXPECT_EQ(ini["INIT"].count("MAX"), 1u) << "the close wrote the window state";
        if (c.latitude != -34.0)
        {
            EXPECT_EQ(ini["DEFAULT"]["LAT"], "12.5");
        }
    }
}

// The guard of the close: a file read fine at start and damaged since (a
// power cut during the session) is not replaced by this run's values.
TEST_F(PreferencesTest, AFileDamagedAfterTheStartIsLeftAsItIsAtTheClose)
{
    WriteIni("[INIT]\nMAX=0\n[DEFAULT]\nLAT=12.5\n");
    MainFrame& f = Start();
    EXPECT_EQ(f.m_Latitude, 12.5);
    const std::string damaged(4096, '\0');
    WriteIni(damaged);
    LogCapture log;
    Exit();
    ASSERT_EQ(log.Count(wxLOG_Warning), 1) << log.Dump();
    EXPECT_EQ(log.AtLevel(wxLOG_Warning)[0].text, Warning(IniPath(), "the file holds NUL bytes"));
    EXPECT_TRUE(ReadFile(IniPath()) == damaged) << "the close wrote over it";
}

// View > Save Preferences alone (without Set As Default Site) makes the
// file the session's own: the close then adds what it keeps.
TEST_F(PreferencesTest, OverADamagedFileSavePreferencesAloneLetsTheCloseWrite)
{
    WriteIni(std::string(4096, '\0'));
    TempDir folders;
    MainFrame* f = nullptr;
    {
        LogCapture quiet; // the warning of the start, tested above
        f = &Start();
    }
    LogNotifications();
    LogCapture log;
    Command(ID_SAVE_PREFERENCES);
    f->m_LastPath = folders.Path();
    f->m_FileHistory->AddFileToHistory(folders.File("a.tle"));
    Exit();
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
    IniGroups ini = ReadIni(IniPath());
    EXPECT_EQ(ini["INIT"]["LAST_PATH"], folders.Path());
    EXPECT_EQ(ini["INIT"].count("MAX"), 1u);
    EXPECT_EQ(ini["Recent"]["file1"], folders.File("a.tle"));
    EXPECT_FALSE(ini["Font"]["Axes"].empty());
}

// Before, the first save replaced a linked Pelorin.ini (kept in a dotfiles
// folder) by a plain file: the folder it pointed to was never written again.
TEST_F(PreferencesTest, AFileLinkedFromElsewhereIsWrittenThereAndTheLinkStays)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_config.File("dotfiles"), 0777));
    ASSERT_TRUE(wxFileName::Mkdir(m_config.File("Pelorin"), 0777));
    const wxString kept = m_config.File("dotfiles/Pelorin.ini");
    ASSERT_TRUE(WriteFile(kept, "[DEFAULT]\nLAT=12.5\n"));
    ASSERT_EQ(symlink("../dotfiles/Pelorin.ini", IniPath().fn_str()), 0);
    LinkedTarget link{
        "the preferences", IniPath(), kept, true, {{IniPath(), "../dotfiles/Pelorin.ini"}}};

    MainFrame& f = Start();
    EXPECT_EQ(f.m_Latitude, 12.5);
    LogNotifications();
    LogCapture log;
    f.m_Colours[3] = wxColour(0, 0, 200);
    Command(ID_SAVE_PREFERENCES);
    Exit();
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Dump();
    EXPECT_EQ(LinksChanged(link), "");
    IniGroups ini = ReadIni(kept);
    EXPECT_EQ(ini["DEFAULT"]["LAT"], "12.5");
    EXPECT_EQ(ini["Colours"]["Fore"], "13107200");
    EXPECT_EQ(ini["INIT"].count("MAX"), 1u);

    MainFrame& next = Start(false);
    EXPECT_EQ(next.m_Colours[3], wxColour(0, 0, 200));
}
