// The site commands through the real main window: a major city, a place of
// the user's own file, AMG coordinates and a click on the world map, each
// with the altitude it gives from a synthetic ITU-R grid (or without one),
// F1 in each dialog, and screenshots of the dialogs for a person to look at.
#include "Common/AMGEntryDlg.h"
#include "Common/CitySelectDlg.h"
#include "Common/FlatMap.h"
#include "Common/ITURTopo.h"
#include "Common/Platform.h"
#include "Common/TLEData.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/MapDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

using DialogDriver::DialogScript;

// Builds the step that answers a file dialog. It returns the code that ends the dialog, so a
// dialog of another kind is noted as a failure and cancelled, with no path given to it.
DialogScript::Step ChooseFile(const wxString& path, wxString* message = nullptr)
{
    // The lambda holds copies of path and of the pointer, since it runs after this function has
    // returned. What message points to must still exist when the dialog opens.
    return [path, message](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr) << "not a file dialog: " << dialog->GetTitle();
        if (!files)
            return int(wxID_CANCEL);
        if (message)
            *message = files->GetMessage();
        // The path has to be set before OK is returned, because the program asks the dialog for it
        // as soon as the dialog ends.
        files->SetPath(path);
        return int(wxID_OK);
    };
}

// Builds the step that answers a message box. On a dialog of another kind it records a failure but
// returns the button all the same, so the command under test still comes to an end.
DialogScript::Step Answer(int button)
{
    return [button](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<wxMessageDialog*>(dialog), nullptr)
            << "not a question: " << dialog->GetTitle();
        return button;
    };
}

// Shows the dialog; once it runs and its first drawing is through,
// `steps` work its controls.
template <class Dialog> DialogScript::Step Drive(std::function<void(Dialog&)> steps)
{
    // steps is copied into the inner lambda, because the step is run later, from inside the
    // command that opens the dialog.
    return DialogDriver::Drive<Dialog>(
        [steps](Dialog& dialog)
        {
            Waits::Shown(dialog);
            steps(dialog);
        });
}

// A window's own drawing as a PNG in the test output.
void SaveWindow(wxWindow& window, const std::string& name)
{
    // The picture is copied from the screen contents of the window, so a fresh drawing must be
    // asked for and completed before the copy.
    window.Refresh();
    Waits::Drawn(window);
    wxClientDC source(&window);
    const wxSize size = window.GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC dc(shot);
    dc.Blit(0, 0, size.x, size.y, &source, 0, 0);
    // A bitmap must be released from its memory DC before it is used elsewhere, here for the
    // conversion to an image.
    dc.SelectObject(wxNullBitmap);
    SavePicture(shot.ConvertToImage(), name);
}

// The row of a list whose first column reads text, -1 when none.
long FindRow(wxListCtrl& list, const wxString& text)
{
    // The comparison is exact, case included, and the first of several equal names wins.
    for (long row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == text)
            return row;
    return -1;
}

// Selects a row and presses Enter on it, as the list itself reports it.
void ActivateRow(wxListCtrl& list, long row)
{
    // Both bits stand in the mask as well as in the state, so the row becomes selected and focused
    // together, as it would under a user's cursor.
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list.EnsureVisible(row);
    // Changing the item state does not send an activation, so the event is built by hand with the
    // list as its source and the row as its index. The handler runs before ProcessEvent returns.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
    activated.SetEventObject(&list);
    activated.m_itemIndex = row;
    list.GetEventHandler()->ProcessEvent(activated);
}

// The waypoints are deliberately out of name order, which lets a test tell a sorted list from file
// order, and the last one has a negative elevation with a fraction.
const char* const GpxThree =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
    "  <wpt lat=\"-35.3075\" lon=\"149.1244\"><ele>580</ele><name>Parliament House</name></wpt>\n"
    "  <wpt lat=\"-33.8568\" lon=\"151.2153\"><ele>5</ele><name>Opera House</name></wpt>\n"
    "  <wpt lat=\"-31.9523\" lon=\"115.8613\"><ele>-12.5</ele><name>Perth Mint</name></wpt>\n"
    "</gpx>\n";

// Gives each test its own main window, configuration directory and scratch directory. The helpers
// set the window's state directly and send commands as events; a DialogScript set up beforehand
// answers the dialogs those commands open.
class SiteCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary configuration directory is already in the environment here, because
        // members are constructed before SetUp runs. A window made earlier could pick up the
        // settings of the person running the tests.
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1100, 760);
        m_frame->Show();
        Waits::Shown(*m_frame);
        // F1 in a dialog is recorded here with the topic the command set;
        // the help viewer itself is opened by the last test.
        m_frame->Bind(wxEVT_MENU, &SiteCommandsTest::RecordHelpTopic, this, wxID_HELP_CONTEXT);
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. The wait lets it happen while
        // the temporary directories and the environment setting still exist.
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // The topic is read at the moment of the F1 event, because the commands leave it at 0 when
    // they end. The event is not skipped and the latest binding is tried first, so the window's
    // own help handler does not run.
    void RecordHelpTopic(wxCommandEvent&) { m_helpTopics.push_back(m_frame->m_HelpContextId); }
    void StopRecordingHelp()
    {
        // Unbind removes a handler only when event type, method, object and id are the same as
        // those given to Bind.
        m_frame->Unbind(wxEVT_MENU, &SiteCommandsTest::RecordHelpTopic, this, wxID_HELP_CONTEXT);
    }

    void Command(int id)
    {
        // The event is processed at once, so a command with a modal dialog returns here only after
        // the dialog has closed. The script that answers it must therefore exist before this call.
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }
    void MapButton()
    {
        DialogDriver::Click(m_frame->m_MapButton);
        Waits::Queued();
    }

    // A grid of the real size with one height everywhere, read from a file
    // as the program reads its own.
    void LoadGrid(int metres)
    {
        // The cast through a signed 16-bit value keeps negative heights in two's complement: -40
        // becomes 0xFFD8.
        const auto h = static_cast<std::uint16_t>(static_cast<std::int16_t>(metres));
        std::string bytes(ITURTopo::FileBytes, '\0');
        // Each height takes two bytes, low byte first: -40 is written as D8 FF and 250 as FA 00.
        // The step of two relies on FileBytes being even.
        for (std::size_t i = 0; i < bytes.size(); i += 2)
        {
            bytes[i] = static_cast<char>(h & 0xff);
            bytes[i + 1] = static_cast<char>(h >> 8);
        }
        const wxString path = m_dir.File("grid.dat");
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(WriteFile(path, bytes));
        ASSERT_TRUE(m_frame->m_Topo->LoadTopo(path));
    }

    // The ISS, so that the site's pass is computed and drawn.
    void LoadSatellite()
    {
        TLEData tle;
        tle.name = "ISS (ZARYA)";
        tle.line1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
        tle.line2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
        m_frame->m_TLE = tle;
        // The start time is fixed, so the pass does not depend on the clock. It lies about a day
        // and a half after the elements' epoch, from day 264.5 to the start of day 266, where they
        // still describe the orbit well.
        ASSERT_TRUE(m_frame->m_Sat.SetTLE(tle));
        m_frame->m_TLELoaded = true;
        m_frame->m_TrackStart = wxDateTime(static_cast<time_t>(1222041600)); // 2008-09-22
        // Recalculation comes last because it needs the satellite, the loaded flag and the start
        // time set above.
        m_frame->Recalculate(true);
    }

    wxString StationTitle() const
    {
        // GetLabelText gives the title without mnemonic marks, so comparisons see the text as the
        // user does.
        return m_frame->m_StationBox->GetStaticBox()->GetLabelText();
    }

    // Returns the chart's pixels as three bytes each, for an equal or not equal comparison. The
    // length is passed explicitly because the pixel data may contain zero bytes, and the cast
    // makes the product be worked out in size_t.
    std::string ChartBytes() const
    {
        const wxImage image = m_frame->m_PlotPanel->bitmap->ConvertToImage();
        return std::string(reinterpret_cast<const char*>(image.GetData()),
                           static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
    }

    // The order of these members matters: m_xdg takes its value from m_config, so m_config must be
    // constructed first and is destroyed after it.
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    // A plain pointer, because a wxWidgets top-level window is released through Destroy and must
    // not be deleted by an owner here.
    MainFrame* m_frame = nullptr;
    std::vector<int> m_helpTopics;
};

} // namespace

TEST_F(SiteCommandsTest, SiteItemsAndTheMapButtonAreEnabled)
{
    // Update handlers normally wait for idle time or the opening of a menu. Running them now makes
    // the enabled states read below current.
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (int id : {ID_ITU_ALTITUDE, ID_CITY, ID_USER_SITE, ID_AMG_COORD})
    {
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->IsEnabled()) << id;
    }
    EXPECT_TRUE(m_frame->m_MapButton->IsEnabled());
}

TEST_F(SiteCommandsTest, MajorCitySydneyMovesTheSiteWithoutAQuestion)
{
    LogCapture log;
    LoadSatellite();
    LoadGrid(-40); // below sea level: the city command takes 0, silently
    // Taken after the satellite and the grid are loaded, so a later difference comes from the city
    // command and not from the loading.
    const std::string chartBefore = ChartBytes();
    const double firstAzimuth = m_frame->m_Track.points.empty() ? 0 : m_frame->m_Track.points.front().azimuth;
    DialogScript script;
    wxString title;
    std::vector<wxString> header;
    int rows = 0;
    // The lambda may use the test's locals by reference, because it runs inside Command(ID_CITY)
    // while they are still alive. An ASSERT within it leaves the lambda, not the test.
    script.Then(Drive<CitySelectDlg>([&](CitySelectDlg& picker) {
        title = picker.GetTitle();
        rows = picker.m_List->GetItemCount();
        for (int c = 0; c < picker.m_List->GetColumnCount(); ++c)
        {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            picker.m_List->GetColumn(c, column);
            header.push_back(column.GetText());
        }
        // With no row selected there is no city to accept, so OK has to be disabled at first.
        EXPECT_FALSE(picker.m_OKButton->IsEnabled());
        DialogDriver::PressKey(picker, WXK_F1);
        Waits::Queued();
        const long row = FindRow(*picker.m_List, "Sydney");
        ASSERT_GE(row, 0);
        picker.m_List->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        picker.m_List->EnsureVisible(row);
        // The OK button follows the selection through an update handler, which has to be run
        // before its state is checked.
        picker.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(picker.m_OKButton->IsEnabled());
        SaveWindow(picker, "site_city_picker");
        ActivateRow(*picker.m_List, row);
    }));
    Command(ID_CITY);
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    // A single dialog, the picker, proves that the -40 of the grid raised no altitude question,
    // since that question would have been counted too.
    ASSERT_EQ(script.shown.size(), 1u) << "a question was asked";
    EXPECT_EQ(title, "Select City:");
    EXPECT_EQ(header, (std::vector<wxString>{"City", "Country"}));
    EXPECT_GE(rows, 500);
    EXPECT_EQ(m_helpTopics, std::vector<int>{13});

    MainFrame& f = *m_frame;
    EXPECT_NEAR(f.m_Latitude, -33.86785, 1e-5);
    EXPECT_NEAR(f.m_Longitude, 151.20732, 1e-5);
    EXPECT_EQ(f.m_SiteName, "Sydney");
    EXPECT_FALSE(f.m_SiteIsDefault);
    // Degrees are stored without a sign and the hemisphere in a flag: -33.86785 gives 33 with
    // m_LatNorth false.
    EXPECT_EQ(f.m_LatDeg, 33);
    EXPECT_FALSE(f.m_LatNorth);
    EXPECT_EQ(f.m_LonDeg, 151);
    EXPECT_EQ(f.m_LatDegText->GetValue(), "33");
    EXPECT_EQ(f.m_AltitudeM, 0);
    EXPECT_EQ(f.m_AltitudeKm, 0);
    EXPECT_TRUE(StationTitle().EndsWith("(Sydney)")) << StationTitle();
    EXPECT_EQ(f.m_HelpContextId, 0);
    EXPECT_NE(ChartBytes(), chartBefore) << "the chart header did not change";
    // front() on an empty track is undefined, so the test stops here if no pass was computed.
    ASSERT_FALSE(f.m_Track.points.empty());
    EXPECT_NE(f.m_Track.points.front().azimuth, firstAzimuth) << "the pass was not recomputed";
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

TEST_F(SiteCommandsTest, CancelledPickerLeavesTheSite)
{
    LogCapture log;
    const double lat = m_frame->m_Latitude;
    DialogScript script;
    script.Then(Drive<CitySelectDlg>([](CitySelectDlg& picker) {
        // A row is selected before Escape, to show that a selection alone does not move the site.
        picker.m_List->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        DialogDriver::PressKey(picker, WXK_ESCAPE);
    }));
    Command(ID_CITY);
    Waits::Queued();
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(m_frame->m_Latitude, lat);
    EXPECT_TRUE(m_frame->m_SiteName.empty());
}

TEST_F(SiteCommandsTest, UserSiteFromGpxTakesItsAltitude)
{
    LogCapture log;
    const wxString path = m_dir.File("sites.gpx");
    ASSERT_TRUE(WriteFile(path, GpxThree));
    DialogScript script;
    wxString title, fileTitle;
    std::vector<wxString> names;
    // The steps are used in the order the dialogs appear: first the file dialog, then the list of
    // places read from that file.
    script.Then(ChooseFile(path, &fileTitle)).Then(Drive<CitySelectDlg>([&](CitySelectDlg& picker) {
        title = picker.GetTitle();
        for (long row = 0; row < picker.m_List->GetItemCount(); ++row)
            names.push_back(picker.m_List->GetItemText(row, 0));
        DialogDriver::PressKey(picker, WXK_F1);
        ActivateRow(*picker.m_List, FindRow(*picker.m_List, "Perth Mint"));
    }));
    Command(ID_USER_SITE);
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    EXPECT_EQ(fileTitle, "Select User Input File...");
    EXPECT_EQ(title, "Select Location : sites.gpx");
    // The list is sorted by name, whereas the file begins with Parliament House.
    EXPECT_EQ(names, (std::vector<wxString>{"Opera House", "Parliament House", "Perth Mint"}));
    EXPECT_EQ(m_helpTopics, std::vector<int>{14});
    MainFrame& f = *m_frame;
    EXPECT_DOUBLE_EQ(f.m_Latitude, -31.9523);
    EXPECT_DOUBLE_EQ(f.m_Longitude, 115.8613);
    EXPECT_EQ(f.m_SiteName, "Perth Mint");
    EXPECT_DOUBLE_EQ(f.m_AltitudeM, -12.5); // a negative altitude is kept
    EXPECT_DOUBLE_EQ(f.m_AltitudeKm, -0.0125);
    EXPECT_TRUE(StationTitle().EndsWith("(Perth Mint)")) << StationTitle();
    // The directory of the chosen file is remembered, without the file name.
    EXPECT_EQ(f.m_LastPath, m_dir.Path());
}

TEST_F(SiteCommandsTest, WaypointJustBelowSeaLevelShowsZeroMetres)
{
    // Before: "Site Altitude:   -0 m" on both charts and "-0 m" in the list.
    LogCapture log;
    // The charts and the saved list need a computed pass before they can show a site altitude.
    LoadSatellite();
    const wxString path = m_dir.File("low.gpx");
    ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<gpx version=\"1.1\" creator=\"test\" "
                                "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                "  <wpt lat=\"52.2\" lon=\"0.1\"><ele>-0.11</ele>"
                                "<name>Fen Edge</name></wpt>\n"
                                "</gpx>\n"));
    DialogScript script;
    script.Then(ChooseFile(path))
        .Then(Drive<CitySelectDlg>([](CitySelectDlg& picker) { ActivateRow(*picker.m_List, 0); }));
    Command(ID_USER_SITE);
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    MainFrame& f = *m_frame;
    // The stored altitude keeps its fraction; rounding to whole metres belongs to the display.
    ASSERT_DOUBLE_EQ(f.m_AltitudeM, -0.11);
    ASSERT_FALSE(f.m_Labels.m_List.empty());
    for (int view : {ID_STANDARD_PLOT, ID_ZENITH_PLOT_AZEL})
    {
        SCOPED_TRACE(view);
        Command(view);
        // Collecting every matching text and comparing the whole vector also checks that each
        // chart draws the altitude line exactly once.
        std::vector<std::string> altitudes;
        for (const PlotPanel::DrawnText& t : f.m_PlotPanel->drawnTexts)
            if (t.text.StartsWith("Site Altitude:"))
                altitudes.push_back(t.text.ToStdString());
        EXPECT_EQ(altitudes, std::vector<std::string>{"Site Altitude:    0 m"});
    }

    std::vector<wxString> opened;
    // The hook takes the place of opening a saved list in an outside program and reports success,
    // so the test starts no browser or spreadsheet.
    Platform::SetOpenerHook(
        [&](Platform::OpenKind, const wxString& target)
        {
            opened.push_back(target);
            return true;
        });
    for (const char* name : {"low.htm", "low.csv"})
    {
        SCOPED_TRACE(name);
        const wxString list = m_dir.File(name);
        DialogScript save;
        save.Then(ChooseFile(list));
        Command(ID_SAVE_LIST);
        ASSERT_TRUE(save.Finished());
        const std::string text = ReadFile(list);
        // The two formats round differently: the web page shows whole metres, so -0.11 must read 0
        // without a minus sign, while the CSV keeps one decimal and gives -0.1.
        if (wxString(name).EndsWith(".htm"))
            EXPECT_NE(text.find("<td><p>0 m<br/>"), std::string::npos) << text;
        else
            EXPECT_NE(text.find("\"Altitude (m):\",-0.1\n"), std::string::npos) << text;
    }
    // The hook refers to the local vector opened, so it must be removed before that vector goes
    // out of scope.
    Platform::SetOpenerHook({});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
}

TEST_F(SiteCommandsTest, UserSiteBeyond180DegreesTurnsRoundAndKeepsItsName)
{
    // Place files take longitudes up to 360 either way; the site shows the
    // same meridian within 180.
    LogCapture log;
    const wxString path = m_dir.File("far.gpx");
    ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<gpx version=\"1.1\" creator=\"test\" "
                                "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                                "  <wpt lat=\"-17.5\" lon=\"210.5\"><ele>3</ele>"
                                "<name>Tahiti East</name></wpt>\n"
                                "</gpx>\n"));
    DialogScript script;
    script.Then(ChooseFile(path)).Then(Drive<CitySelectDlg>([](CitySelectDlg& picker) {
        ActivateRow(*picker.m_List, 0);
    }));
    Command(ID_USER_SITE);
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    MainFrame& f = *m_frame;
    // 210.5 - 360 = -149.5, which the controls show as 149 degrees 30 minutes with West selected.
    EXPECT_DOUBLE_EQ(f.m_Longitude, -149.5);
    EXPECT_FALSE(f.m_LonEast);
    EXPECT_TRUE(f.m_WestRadio->GetValue());
    EXPECT_EQ(f.m_LonDegText->GetValue(), "149");
    EXPECT_EQ(f.m_LonMinText->GetValue(), "30");
    // The recalculation after the command finds the site where it was named.
    EXPECT_EQ(f.m_SiteName, "Tahiti East");
    // The remembered longitude is the turned one as well. With 210.5 here, a comparison with the
    // site's -149.5 would look like a move.
    EXPECT_DOUBLE_EQ(f.m_PrevLongitude, -149.5);
}

TEST_F(SiteCommandsTest, UserSiteWithoutAltitudeAsksForTheEstimate)
{
    LogCapture log;
    LoadGrid(250);
    const wxString path = m_dir.File("plain.maplist.txt");
    // The line holds latitude, longitude and a name but no altitude, which is what leads to the
    // question.
    ASSERT_TRUE(WriteFile(path, "L\n-27.4698 153.0251 \"Brisbane\"\n"));
    DialogScript script;
    script.Then(ChooseFile(path))
        .Then(Drive<CitySelectDlg>([](CitySelectDlg& picker) { ActivateRow(*picker.m_List, 0); }))
        .Then(Answer(wxID_YES));
    Command(ID_USER_SITE);
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    // File dialog, list and question make three, so the question is at index 2.
    ASSERT_EQ(script.shown.size(), 3u);
    EXPECT_EQ(script.shown[2],
              "Altitude Estimate: Selected Location does not include valid altitude data.\n\n"
              "The estimated altitude from ITU-R data is 250 metres.\n\n"
              "Do you want to use this altitude?\n");
    EXPECT_EQ(m_frame->m_SiteName, "Brisbane");
    EXPECT_NEAR(m_frame->m_AltitudeM, 250, 1e-9);
    EXPECT_NEAR(m_frame->m_AltitudeKm, 0.25, 1e-12);
}

TEST_F(SiteCommandsTest, AmgSydneyOnBothDatums)
{
    struct Case
    {
        int datum; // 0 AGD66, 2 GDA94
        double lat, lon;
    };
    // Both cases use the same zone, easting and northing. The datum alone shifts the result by
    // about 0.0017 degrees of latitude and 0.0012 of longitude, over two thousand times the
    // tolerance of 5e-7 used below.
    const Case cases[] = {{2, -33.859262, 151.205515}, {0, -33.857559, 151.206684}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.datum);
        LogCapture log;
        LoadGrid(0); // exactly 0: no question
        // A value other than 0, so the final check shows that the command wrote the 0 and did not
        // just leave it there.
        m_frame->m_AltitudeM = 77;
        // Both passes share one fixture, so the topic recorded in the first must be cleared before
        // the second.
        m_helpTopics.clear();
        DialogScript script;
        script.Then(Drive<AMGEntryDlg>([&](AMGEntryDlg& entry) {
            EXPECT_EQ(entry.GetTitle(), "Enter AMG Coordinates");
            EXPECT_TRUE(entry.m_GDA94Radio->GetValue());
            entry.m_ZoneText->SetValue("56");
            entry.m_EastingText->SetValue("334000");
            entry.m_NorthingText->SetValue("6252000");
            // GDA94 is selected when the dialog opens, as checked above, so only the AGD66 case
            // has to change the choice.
            if (c.datum == 0)
                entry.m_AGD66Radio->SetValue(true);
            DialogDriver::PressKey(entry, WXK_F1);
            if (c.datum == 2)
                SaveWindow(entry, "site_amg_entry");
            DialogDriver::Click(entry.m_OKButton);
        }));
        Command(ID_AMG_COORD);
        Waits::Queued();
        ASSERT_TRUE(script.Finished()) << log.Dump();
        EXPECT_EQ(script.shown.size(), 1u);
        EXPECT_EQ(m_helpTopics, std::vector<int>{5});
        EXPECT_NEAR(m_frame->m_Latitude, c.lat, 5e-7);
        EXPECT_NEAR(m_frame->m_Longitude, c.lon, 5e-7);
        // Grid coordinates come with no place name, so the site is left unnamed.
        EXPECT_TRUE(m_frame->m_SiteName.empty());
        EXPECT_EQ(m_frame->m_AltitudeM, 0);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Dump();
    }
}

TEST_F(SiteCommandsTest, AmgWithoutTheGridReportsIt)
{
    LogCapture log;
    // Clearing the flag is enough to make the program treat the grid as missing; the data itself
    // is not touched.
    m_frame->m_Topo->loaded = false;
    m_frame->m_AltitudeM = 77;
    DialogScript script;
    script.Then(Drive<AMGEntryDlg>([](AMGEntryDlg& entry) {
        entry.m_ZoneText->SetValue("55");
        entry.m_EastingText->SetValue("320000");
        entry.m_NorthingText->SetValue("5810000");
        DialogDriver::Click(entry.m_OKButton);
    }));
    Command(ID_AMG_COORD);
    Waits::Queued();
    ASSERT_TRUE(script.Finished());
    EXPECT_TRUE(log.Contains(wxLOG_Error, "ITUR Topo Data not loaded!\n" + ITURTopo::DefaultPath()))
        << log.Dump();
    // The site has moved, so the old 77 metres do not apply to it and the altitude falls back to
    // 0.
    EXPECT_EQ(m_frame->m_AltitudeM, 0);
    // Northings in the south count down from 10,000,000 at the equator, so 5,810,000 is 4,190 km
    // south of it, a little under 38 degrees.
    EXPECT_LT(m_frame->m_Latitude, -37);
}

// Before, zone 80 gave a site at longitude 297 and zone 0 a meridian of
// -183, and the dialog closed with OK on both.
TEST_F(SiteCommandsTest, AmgOutOfRangeStaysOpenWithItsMessage)
{
    struct Case
    {
        const char *zone, *easting, *northing;
    };
    // Each row breaks one limit and keeps the other two values valid: zone too high, zone too low,
    // easting one above 1,000,000, northing below 0, northing one above 10,000,000.
    const Case cases[] = {{"80", "334000", "6252000"}, {"0", "334000", "6252000"},
                          {"56", "1000001", "6252000"}, {"56", "334000", "-5"},
                          {"56", "334000", "10000001"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zone + std::string(" ") + c.easting + " " + c.northing);
        LogCapture log;
        const double lat = m_frame->m_Latitude;
        const double lon = m_frame->m_Longitude;
        bool stayedOpen = false;
        // Starts at -1, so the 0 expected below must have been read from the dialog.
        int point = -1;
        DialogScript script;
        script.Then(Drive<AMGEntryDlg>([&](AMGEntryDlg& entry) {
            entry.m_ZoneText->SetValue(c.zone);
            entry.m_EastingText->SetValue(c.easting);
            entry.m_NorthingText->SetValue(c.northing);
            DialogDriver::Click(entry.m_OKButton);
            Waits::Queued();
            // Checked after the queue has run, so that a close requested by the OK click would
            // have taken effect.
            stayedOpen = entry.IsModal();
            point = entry.point;
            // The dialog refuses to close on these values, so the test has to end it; otherwise
            // Command would not return.
            entry.EndModal(wxID_CANCEL);
        }));
        Command(ID_AMG_COORD);
        Waits::Queued();
        ASSERT_TRUE(script.Finished());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(point, 0);
        EXPECT_TRUE(log.Contains(wxLOG_Message, "Invalid AMG Coordinates.")) << log.Dump();
        EXPECT_EQ(m_frame->m_Latitude, lat);
        EXPECT_EQ(m_frame->m_Longitude, lon);
    }
}

TEST_F(SiteCommandsTest, AltitudeEstimateAsksAndTakesANegativeHeight)
{
    LogCapture log;
    LoadGrid(-40);
    m_frame->m_AltitudeM = 12;
    // Puts the 12 into the controls too, so the field and the window agree before the command
    // runs.
    m_frame->TransferDataToWindow();
    {
        // Each question has its own script in its own block, so the list of shown dialogs starts
        // empty and the previous script is gone before the next is set up.
        DialogScript script;
        script.Then(Answer(wxID_NO));
        Command(ID_ITU_ALTITUDE);
        ASSERT_TRUE(script.Finished());
        // at() throws when no dialog was shown, where an index would read past the end.
        EXPECT_EQ(script.shown.at(0),
                  "Altitude Estimate: The estimated altitude from ITU-R data is -40 metres.\n\n"
                  "Do you want to use this altitude?\n");
        EXPECT_EQ(m_frame->m_AltitudeM, 12);
    }
    {
        DialogScript script;
        script.Then(Answer(wxID_YES));
        Command(ID_ITU_ALTITUDE);
        ASSERT_TRUE(script.Finished());
        EXPECT_NEAR(m_frame->m_AltitudeM, -40, 1e-9);
        EXPECT_NEAR(m_frame->m_AltitudeKm, -0.04, 1e-12);
        EXPECT_EQ(m_frame->m_HelpContextId, 0);
    }
    // A height of exactly 0 is set without a question.
    LoadGrid(0);
    {
        // The script has no steps; it is there to record a dialog if one opens after all.
        DialogScript script;
        Command(ID_ITU_ALTITUDE);
        EXPECT_TRUE(script.shown.empty());
        EXPECT_EQ(m_frame->m_AltitudeM, 0);
    }
    // Without the grid: the error, the altitude untouched.
    m_frame->m_Topo->loaded = false;
    m_frame->m_AltitudeM = 33;
    m_frame->TransferDataToWindow();
    // Removes earlier entries, so the error found below must come from the next command.
    log.Clear();
    {
        DialogScript script;
        Command(ID_ITU_ALTITUDE);
    }
    EXPECT_TRUE(log.Contains(wxLOG_Error, "ITUR Topo Data not loaded!\n" + ITURTopo::DefaultPath()));
    EXPECT_EQ(m_frame->m_AltitudeM, 33);
}

TEST_F(SiteCommandsTest, MapClickMovesTheSiteToWholeMinutes)
{
    LogCapture log;
    m_frame->m_AltitudeM = 42;
    m_frame->TransferDataToWindow();
    DialogScript script;
    wxString latText, lonText;
    wxSize bitmap;
    wxRect image;
    script.Then(Drive<MapDlg>([&](MapDlg& picker) {
        EXPECT_EQ(picker.GetTitle(), "World Map - click to select new location.");
        DialogDriver::PressKey(picker, WXK_F1);
        // The canvas as the real dialog lays it out; the click below is
        // made for the 644 x 324 canvas of the reference case.
        picker.map->SetSize(picker.map->GetPosition().x, picker.map->GetPosition().y, 644, 324);
        // The bitmap must be made again for the new size before the map is drawn into it.
        picker.map->ResetBitmap();
        picker.DrawMap();
        bitmap = picker.map->bitmap->GetSize();
        // plotRight and plotBottom are the last pixels of the plot, so a width or height is one
        // more: 643 gives 644 and 322 gives 323.
        image = wxRect(0, 0, picker.map->plotRight + 1, picker.map->plotBottom + 1);
        SaveWindow(picker, "site_world_map");
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = 100;
        click.m_y = 50;
        click.SetEventObject(picker.map);
        picker.map->GetEventHandler()->ProcessEvent(click);
        latText = picker.m_LatText->GetValue();
        lonText = picker.m_LonText->GetValue();
        DialogDriver::Click(picker.m_OKButton);
    }));
    MapButton();
    Waits::Queued();
    ASSERT_TRUE(script.Finished()) << log.Dump();
    EXPECT_EQ(bitmap, wxSize(644, 324));
    EXPECT_EQ(image, wxRect(0, 0, 644, 323));
    // 643 pixel steps span 360 degrees, so x = 100 gives -180 + 100 * 360 / 643 = -124.012442.
    // Downwards, 322 steps span 180 degrees, so y = 50 gives 90 - 50 * 180 / 322 = 62.049689.
    EXPECT_EQ(lonText, "-124.012442");
    EXPECT_EQ(latText, "62.049689");
    EXPECT_EQ(m_helpTopics, std::vector<int>{4});
    MainFrame& f = *m_frame;
    EXPECT_EQ(f.m_LatDeg, 62);
    // The position is rounded to the nearest minute: 0.049689 degrees is 2.98 minutes and becomes
    // 3, and 0.012442 degrees is 0.75 and becomes 1. Latitude 62 degrees 3 minutes is then exactly
    // 62.05.
    EXPECT_EQ(f.m_LatMin, 3);
    EXPECT_EQ(f.m_LatSec, 0);
    EXPECT_TRUE(f.m_LatNorth);
    EXPECT_EQ(f.m_LonDeg, 124);
    EXPECT_EQ(f.m_LonMin, 1);
    EXPECT_EQ(f.m_LonSec, 0);
    EXPECT_FALSE(f.m_LonEast);
    EXPECT_NEAR(f.m_Latitude, 62.05, 1e-9);
    EXPECT_NEAR(f.m_Longitude, -(124 + 1.0 / 60), 1e-9);
    EXPECT_TRUE(f.m_SiteName.empty());
    EXPECT_EQ(f.m_AltitudeM, 42) << "the map does not change the altitude";
    EXPECT_EQ(f.m_HelpContextId, 0);
}

TEST_F(SiteCommandsTest, MapCancelKeepsTheSiteButTakesTheGrid)
{
    const double lat = m_frame->m_Latitude;
    DialogScript script;
    script.Then(Drive<MapDlg>([](MapDlg& picker) {
        picker.m_GridCheck->SetValue(true);
        // SetValue changes the box without sending an event, so the event of a real click is sent
        // by hand.
        wxCommandEvent check(wxEVT_CHECKBOX, picker.m_GridCheck->GetId());
        check.SetEventObject(picker.m_GridCheck);
        picker.m_GridCheck->GetEventHandler()->ProcessEvent(check);
        EXPECT_TRUE(picker.map->showGrid);
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = 10;
        click.m_y = 10;
        picker.map->GetEventHandler()->ProcessEvent(click);
        // Shows that the click did register, so it is the Cancel button that keeps the site where
        // it was.
        EXPECT_TRUE(picker.changed);
        DialogDriver::Click(picker.m_CancelButton);
    }));
    MapButton();
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(m_frame->m_Latitude, lat);
    // The grid setting is a matter of display and is taken over even when the dialog is cancelled.
    EXPECT_TRUE(m_frame->m_MapGrid);
}

namespace
{

// Finds an open help viewer, or null. A closed top-level window can stay in the list until it is
// deleted, so one already on its way out is passed over; otherwise the viewer of the previous case
// could be taken for the new one.
wxHtmlHelpFrame* OpenHelpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<wxHtmlHelpFrame*>(window))
            if (!frame->IsBeingDeleted())
                return frame;
    return nullptr;
}

// "cities.htm" of "file:/.../Pelorin.htb#zip:cities.htm#anchor".
wxString PageName(const wxString& location)
{
    // The mark "#zip:" has five characters, hence the 5. The mark is cut away first, because its
    // own # would otherwise end the name too early. A location without the mark loses just its
    // anchor.
    const int at = location.Find("#zip:");
    return (at == wxNOT_FOUND ? location : location.Mid(at + 5)).BeforeFirst('#');
}

} // namespace

TEST_F(SiteCommandsTest, F1InEachSiteDialogOpensItsPage)
{
    // Pages inside the help book need an archive handler. The list of handlers is shared by the
    // whole process and owns what it is given, so one is added only if none can read such a path.
    if (!wxFileSystem::HasHandlerForPath("book.htb#zip:index.htm"))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    // The real help command this time, not the recording stand-in.
    StopRecordingHelp();
    // open does not return until its dialog has closed, so everything done with the dialog has to
    // be arranged before the call.
    struct Case
    {
        const char* dialog;
        std::function<void()> open;
        const char* page;
    };
    const Case cases[] = {
        {"Select City:", [this] { Command(ID_CITY); }, "cities.htm"},
        {"Enter AMG Coordinates", [this] { Command(ID_AMG_COORD); }, "amg.htm"},
        {"World Map - click to select new location.", [this] { MapButton(); }, "worldmap.htm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        wxString page;
        // The timer looks for the viewer from whichever event loop is running, notes the page
        // shown and closes the viewer.
        wxTimer closer;
        closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wxHtmlHelpFrame* help = OpenHelpFrame())
            {
                // Stopped first, so that another tick cannot handle the same viewer again while it
                // closes.
                closer.Stop();
                wxHtmlHelpWindow* window = help->GetHelpWindow();
                if (window && window->GetHtmlWindow())
                    page = PageName(window->GetHtmlWindow()->GetOpenedPage());
                help->Close(true);
            }
        });
        // Queued before the dialog is opened, so it runs inside the dialog's own event loop. Its
        // references to this pass's locals stay valid because the pass ends only after the dialog
        // has closed and the queue has run.
        m_frame->CallAfter([&] {
            wxDialog* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(window))
                    if (d->IsModal() && d->GetTitle() == c.dialog)
                        dialog = d;
            if (!dialog)
            {
                ADD_FAILURE() << "the dialog did not open";
                return;
            }
            closer.Start(50);
            DialogDriver::PressKey(*dialog, WXK_F1);
            Waits::Until([&] { return !page.empty(); }, "the help viewer to show a page");
            // Also stops the timer when no viewer appeared and the wait gave up.
            closer.Stop();
            // Ends the dialog, which lets c.open() return and the checks below run.
            dialog->EndModal(wxID_CANCEL);
        });
        c.open();
        Waits::Queued();
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(m_frame->m_HelpContextId, 0);
    }
}
