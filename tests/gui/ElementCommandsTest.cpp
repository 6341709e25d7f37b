// The element-set commands through the real main window: load by Ctrl+L
// with the picker and the track settings, a one-set file, the recent-file
// menu, the replace question, save, clear, sort and the catalogue page.
// File dialogs and questions are answered by a script; the picker and the
// track settings are shown and driven through their own controls.
#include "Common/Platform.h"
#include "Common/SatSelectDlg.h"
#include "Common/TLEList.h"
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

using DialogDriver::DialogScript;
using DialogDriver::Drive;

// Answers a file dialog without showing it: a result other than wxID_NONE from the hook becomes
// the result of ShowModal. The path is captured by value because the step runs later, when the
// command opens its dialog.
DialogScript::Step ChooseFile(const wxString& path)
{
    return [path](wxDialog* dialog)
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr) << "not a file dialog: " << dialog->GetTitle();
        if (!files)
            return int(wxID_CANCEL);
        // The program reads the path from the dialog object after ShowModal returns, so it has to
        // be in place before the step gives OK.
        files->SetPath(path);
        return int(wxID_OK);
    };
}

// Answers a message box with `button` and, if asked, keeps its text as "caption|message". The
// string behind `question` is written when the dialog comes up, so it must outlive the step. A
// dialog of another type fails the test but still gets the button id.
DialogScript::Step Answer(int button, wxString* question = nullptr)
{
    return [button, question](wxDialog* dialog)
    {
        auto* message = dynamic_cast<wxMessageDialog*>(dialog);
        EXPECT_NE(message, nullptr) << "not a question: " << dialog->GetTitle();
        if (message && question)
            *question = message->GetCaption() + "|" + message->GetMessage();
        return button;
    };
}

// The picker: the filter narrows the list, the first row is taken with OK.
// `rows` receives the filtered names, `helpTopic` the main window's topic.
DialogScript::Step PickWithFilter(const wxString& filter, std::vector<wxString>* rows = nullptr,
                                  int* helpTopic = nullptr)
{
    // Drive lets the picker open and runs this inside its event loop. `rows` and `helpTopic` are
    // therefore filled during the command, not when the step is made, and must live until then.
    return Drive<SatSelectDlg>(
        [filter, rows, helpTopic](SatSelectDlg& picker)
        {
            // Read while the picker is open, because the topic is back at 0 once the command has
            // finished.
            if (helpTopic)
                if (auto* frame = dynamic_cast<MainFrame*>(picker.GetParent()))
                    *helpTopic = frame->m_HelpContextId;
            // SetValue sends a text event, as typing does, so the filter has been applied before
            // the rows are read below. ChangeValue would send none.
            picker.m_FilterText->SetValue(filter);
            if (rows)
                for (long row = 0; row < picker.m_List->GetItemCount(); ++row)
                    rows->push_back(picker.m_List->GetItemText(row, 0));
            // A filter that matches nothing leaves no row 0 to select.
            if (picker.m_List->GetItemCount() > 0)
                picker.m_List->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            DialogDriver::Click(picker.m_OKButton);
        });
}

// Accepts the track settings as the dialog opened with them, which is how the tests see the values
// a new selection starts from.
DialogScript::Step TrackSettingsOK()
{
    return Drive<TLETrackSetDlg>([](TLETrackSetDlg& dialog)
                                 { DialogDriver::Click(dialog.m_OKButton); });
}

// Pixels of pure red (the track colour) in the chart's drawing.
int RedPixels(MainFrame& frame)
{
    // Without a drawing there is nothing to convert, and the count is 0.
    if (!frame.m_PlotPanel || !frame.m_PlotPanel->bitmap)
        return 0;
    const wxImage image = frame.m_PlotPanel->bitmap->ConvertToImage();
    const unsigned char* data = image.GetData();
    int count = 0;
    // The image holds three bytes for each pixel (red, green, blue) without padding, so pixel 5
    // starts at byte 15. The match is exact: a blended edge pixel such as 255, 40, 40 is not
    // counted.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        if (data[3 * i] == 255 && data[3 * i + 1] == 0 && data[3 * i + 2] == 0)
            ++count;
    return count;
}

// A copy of the chart's pixels, for telling whether a command changed the drawing at all. Without
// a drawing it is empty.
std::string ChartBytes(MainFrame& frame)
{
    if (!frame.m_PlotPanel || !frame.m_PlotPanel->bitmap)
        return std::string();
    const wxImage image = frame.m_PlotPanel->bitmap->ConvertToImage();
    // The length is passed because the data may contain zero bytes, which would otherwise end the
    // string early. A 10 by 4 image gives 120 bytes.
    return std::string(reinterpret_cast<const char*>(image.GetData()),
                       static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
}

// Gives each test its own main window, temporary configuration folder and copies of the element
// files. The usual course is to fill a script, send a command and then check the window's fields,
// the chart and the log.
class ElementCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new MainFrame;
        // Set before Show, like the size, so that the blank chart counted below and the charts
        // drawn later are compared at the same size.
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1000, 700);
        m_frame->Show();
        Waits::Shown(*m_frame);
        // The blank chart may hold red of its own, so later counts are compared with this one. It
        // is taken after the window is shown, when the chart has been drawn.
        m_blankRed = RedPixels(*m_frame);
        // The tests work on copies because one of them deletes its file and others write new files
        // beside them.
        for (const char* name : {"three.tle", "one.tle", "geo.tle", "one_unreadable.csv"})
            wxCopyFile(DataDir() + "/tlecmd/" + name, m_dir.File(name));
    }
    void TearDown() override
    {
        // Destroy puts off deleting a top-level window until the event loop is idle, so the wait
        // below keeps this window from reaching into the next test.
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // Sends the menu event directly. The modal dialogs of the command run inside
    // ProcessWindowEvent, so the script can be checked as soon as this returns; the wait then lets
    // the events left in the queue run.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_frame->ProcessWindowEvent(event);
        Waits::Queued();
    }

    // Keys pressed while the chart panel has the focus; false when the
    // display gives the window no keyboard focus.
    bool Keys(int key)
    {
        // The simulated keys go to whichever window has the focus on the display, so this window
        // is raised and the focus confirmed before they are sent.
        m_frame->Raise();
        m_frame->m_PlotPanel->SetFocus();
        if (!Waits::Until([this] { return wxWindow::FindFocus() == m_frame->m_PlotPanel; },
                          "the chart panel to have the keyboard focus"))
            return false;
        wxUIActionSimulator keys;
        keys.Char(key, wxMOD_CONTROL);
        // The keys have reached the window, and what they started (modal
        // dialogs included) has run.
        Waits::DisplayCaughtUp();
        return true;
    }

    // Loads the ISS from the three-set file through the menu command.
    void LoadIss(DialogScript& script)
    {
        // The steps follow the order in which the command opens its dialogs. Then appends, so the
        // script must have no steps left over, or those would answer first.
        script.Then(ChooseFile(m_dir.File("three.tle")))
            .Then(PickWithFilter("iss"))
            .Then(TrackSettingsOK());
        Command(ID_LOAD_TLE);
    }

    // The window with the ISS of `file` loaded and its pass drawn, from a
    // day's track in 1-minute steps.
    void ExpectIssLoaded(const wxString& file)
    {
        SCOPED_TRACE("loaded from " + file);
        const MainFrame& f = *m_frame;
        EXPECT_TRUE(f.m_TLELoaded);
        EXPECT_EQ(f.m_TLE.name, "ISS (ZARYA)");
        // The file name is kept with its full path, while m_SatPath holds just the folder.
        EXPECT_EQ(f.m_TLEFileName, m_dir.File(file));
        EXPECT_EQ(f.m_SatPath, m_dir.Path());
        EXPECT_EQ(f.m_TrackHours, 24);
        EXPECT_EQ(f.m_LabelStepMinutes, 1);
        EXPECT_TRUE(f.m_TrackPresent);
        EXPECT_FALSE(f.m_PassFailed);
        EXPECT_FALSE(f.m_Track.points.empty());
        EXPECT_FALSE(f.m_Labels.m_List.empty());
        // The margin of 50 pixels above the blank chart asks for a visible line, not a few stray
        // pixels.
        EXPECT_GT(RedPixels(*m_frame), m_blankRed + 50) << "the chart shows no track";
    }

    // The window with its element set gone: no satellite, no pass, and the
    // chart as it was drawn blank.
    void ExpectCleared(const char* after)
    {
        SCOPED_TRACE(after);
        const MainFrame& f = *m_frame;
        EXPECT_FALSE(f.m_TLELoaded);
        EXPECT_TRUE(f.m_TLE.name.empty() && f.m_TLE.line1.empty() && f.m_TLE.line2.empty());
        EXPECT_TRUE(f.m_TLEFileName.empty());
        EXPECT_FALSE(f.m_Sat.valid);
        EXPECT_FALSE(f.m_TrackPresent);
        EXPECT_TRUE(f.m_Track.points.empty());
        EXPECT_TRUE(f.m_Labels.m_List.empty());
        // Equality with the blank count shows that the chart was redrawn, not merely that the data
        // behind it was dropped.
        EXPECT_EQ(RedPixels(*m_frame), m_blankRed) << "the chart still shows the pass";
    }

    // The order of these members matters: the folder must exist before the environment variable
    // names it. Both are ready when SetUp creates the window and outlast TearDown, so the window
    // works with this folder from start to end.
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    TempDir m_dir;
    MainFrame* m_frame = nullptr;
    int m_blankRed = 0;
};

} // namespace

TEST_F(ElementCommandsTest, CtrlLLoadsPicksConfirmsAndDrawsThePass)
{
    LogCapture log;
    DialogScript script;
    std::vector<wxString> rows;
    int pickerTopic = 0;
    script.Then(ChooseFile(m_dir.File("three.tle")))
        .Then(PickWithFilter("iss", &rows, &pickerTopic))
        .Then(TrackSettingsOK());
    // Without an element set its commands are off; loading is always on.
    auto enabled = [this](int id)
    {
        // The menu items take their state from update events, which normally come in idle time;
        // sending them here makes the answer current.
        m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        return item && item->IsEnabled();
    };
    for (int id : {ID_SAVE_TLE, ID_CLEAR_TLE, ID_TRACK_SETTINGS})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {ID_LOAD_TLE, ID_SORT_TLE, ID_DOWNLOAD_TLE, ID_CLEAR_RECENT})
        EXPECT_TRUE(enabled(id)) << id;
    // The three dialogs run inside Keys, so the script is finished when it returns true. Without
    // the focus no key is sent, and the test is skipped instead of failing on unused steps.
    if (!Keys('l'))
        GTEST_SKIP() << "the display gives no keyboard focus";
    ASSERT_TRUE(script.Finished()) << log.Dump();

    MainFrame& f = *m_frame;
    EXPECT_EQ(rows, std::vector<wxString>{"ISS (ZARYA)"});
    EXPECT_EQ(pickerTopic, 15);
    // Index 0 is the file dialog, so the picker is 1 and the track settings are 2.
    EXPECT_EQ(script.shown.at(1), "Select Satellite:");
    EXPECT_EQ(script.shown.at(2), "TLE Orbit Track Settings");
    ExpectIssLoaded("three.tle");
    EXPECT_EQ(f.m_HelpContextId, 0);
    ASSERT_EQ(f.m_FileHistory->GetCount(), 1u);
    EXPECT_EQ(f.m_FileHistory->GetHistoryFile(0), m_dir.File("three.tle"));
}

TEST_F(ElementCommandsTest, OneSetSkipsThePickerAndTheRecentMenuReopensIt)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    {
        DialogScript script;
        // No step is listed for the picker. If it opened, the track settings step would receive it
        // and fail on its type.
        script.Then(ChooseFile(m_dir.File("one.tle"))).Then(TrackSettingsOK());
        Command(ID_LOAD_TLE);
        ASSERT_TRUE(script.Finished()) << log.Dump();
        EXPECT_EQ(script.shown.size(), 2u) << "the picker was shown";
    }
    ASSERT_TRUE(f.m_TLELoaded);
    EXPECT_EQ(f.m_TLE.name, "ISS (ZARYA)");
    EXPECT_FALSE(f.m_Track.points.empty());

    // A new selection starts from a day's track and a 1-minute step.
    f.m_TrackHours = 3;
    f.m_LabelStepMinutes = 7;
    // Another folder is put in, so the check below proves that reopening the file sets the folder
    // again. The 3 hours and 7 minutes do the same for the values 24 and 1.
    f.m_SatPath = m_config.Path();
    {
        DialogScript script;
        script.Then(TrackSettingsOK());
        // wxID_FILE1 is the id of the first entry in the recent-file menu; the following entries
        // count up from it.
        Command(wxID_FILE1);
        ASSERT_TRUE(script.Finished()) << log.Dump();
    }
    ExpectIssLoaded("one.tle");

    // A vanished file: the satellite goes first, then the entry.
    ASSERT_TRUE(wxRemoveFile(m_dir.File("one.tle")));
    {
        DialogScript script; // no dialog at all
        Command(wxID_FILE1);
    }
    ExpectCleared("the file vanished");
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Error - File not found:\n" + m_dir.File("one.tle")));
    EXPECT_EQ(f.m_FileHistory->GetCount(), 0u);
}

TEST_F(ElementCommandsTest, RecentFilesOfEveryFormatKeepTheirFullPath)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    for (const char* name : {"four.json", "four.csv", "four.xml"})
    {
        SCOPED_TRACE(name);
        const wxString path = m_dir.File(name);
        ASSERT_TRUE(wxCopyFile(DataDir() + "/elements/" + name, path));
        // A file added to the history goes to the top, so wxID_FILE1 opens this round's file. From
        // the second round on a set is already loaded, and the script expects no replace question
        // from the recent menu.
        f.m_FileHistory->AddFileToHistory(path);
        DialogScript script;
        script
            .Then(
                [](wxDialog* dialog)
                {
                    auto* picker = dynamic_cast<SatSelectDlg*>(dialog);
                    EXPECT_NE(picker, nullptr);
                    if (!picker || picker->m_Source->size() != 4)
                        return int(wxID_CANCEL);
                    // The picker is not shown here, so its result is put in directly: the second
                    // of the four sets. The size check above also keeps this step within the list.
                    picker->m_Selected.Add(*std::next(picker->m_Source->begin(), 1));
                    return int(wxID_OK);
                })
            .Then([](wxDialog*) { return int(wxID_OK); });
        Command(wxID_FILE1);
        EXPECT_TRUE(script.Finished()) << log.Dump();
        EXPECT_TRUE(f.m_TLELoaded);
        EXPECT_EQ(f.m_TLEFileName, path);
        EXPECT_EQ(f.m_FileHistory->GetHistoryFile(0), path);
    }
}

TEST_F(ElementCommandsTest, RecentIndexOutsideTheListClearsAndRedraws)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    script.Then(ChooseFile(m_dir.File("one.tle"))).Then(TrackSettingsOK());
    Command(ID_LOAD_TLE);
    ASSERT_TRUE(f.m_TrackPresent) << log.Dump();
    // Makes sure the pass was drawn, so that the blank chart checked below is the work of the
    // command.
    ASSERT_GT(RedPixels(f), m_blankRed + 50);

    // This asks for index 4 of a history whose one entry has index 0. The loaded set is cleared as
    // for a file that cannot be opened, but the history keeps its entry.
    Command(wxID_FILE1 + 4); // the history holds one entry
    ExpectCleared("a recent entry beyond the list");
    EXPECT_EQ(f.m_FileHistory->GetCount(), 1u);
}

TEST_F(ElementCommandsTest, LoadWhileLoadedAsksAndNoLeavesEverything)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    LoadIss(script);
    ASSERT_TRUE(script.Finished()) << log.Dump();
    ASSERT_TRUE(f.m_TrackPresent);
    // The chart and both counts are taken before the question, so that "No" can be checked against
    // the exact state it must leave alone.
    const std::string chart = ChartBytes(f);
    const size_t points = f.m_Track.points.size();
    const size_t labels = f.m_Labels.m_List.size();

    wxString question;
    script.Then(Answer(wxID_NO, &question));
    Command(ID_LOAD_TLE);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(question, "Please confirm|There is existing Orbit data, do you want to replace it?");
    EXPECT_TRUE(f.m_TLELoaded);
    EXPECT_EQ(f.m_TLE.name, "ISS (ZARYA)");
    EXPECT_EQ(f.m_Track.points.size(), points);
    EXPECT_EQ(f.m_Labels.m_List.size(), labels);
    EXPECT_TRUE(ChartBytes(f) == chart) << "the chart changed";

    // Yes, then the file dialog cancelled: nothing is loaded any more.
    f.m_AzLeft = -90;
    // The finished script is used again: steps appended now answer the next dialogs. The old set
    // goes with the "Yes", before a new file is chosen, so cancelling the file dialog does not
    // bring it back.
    script.Then(Answer(wxID_YES)).Then([](wxDialog*) { return int(wxID_CANCEL); });
    Command(ID_LOAD_TLE);
    EXPECT_TRUE(script.Finished());
    ExpectCleared("yes, then no file");
    // The left edge was moved to -90 before the command; clearing puts it back to -180.
    EXPECT_DOUBLE_EQ(f.m_AzLeft, -180);
}

TEST_F(ElementCommandsTest, CtrlCClearsAndRedrawsWithoutAQuestion)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    LoadIss(script);
    ASSERT_TRUE(f.m_TrackPresent) << log.Dump();
    // Two view settings are moved off their defaults so that the checks at the end can tell that
    // clearing resets them as well.
    f.m_ShowTimeLabels = false;
    f.m_ElUpper = 45;

    if (!Keys('c'))
        GTEST_SKIP() << "the display gives no keyboard focus";
    // The three dialogs are those of LoadIss; a fourth would be a question asked by the clear
    // command.
    EXPECT_TRUE(script.shown.size() == 3u) << "a question was asked";
    ExpectCleared("Ctrl+C");
    EXPECT_TRUE(f.m_ShowTimeLabels);
    EXPECT_DOUBLE_EQ(f.m_ElUpper, 90);
}

TEST_F(ElementCommandsTest, CtrlSSavesUnderTheSatelliteName)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    LoadIss(script);
    ASSERT_TRUE(f.m_TLELoaded) << log.Dump();

    wxString proposed;
    const wxString path = m_dir.File("saved.tle");
    script.Then(
        [&](wxDialog* dialog)
        {
            auto* files = dynamic_cast<wxFileDialog*>(dialog);
            EXPECT_NE(files, nullptr);
            if (!files)
                return int(wxID_CANCEL);
            // Read before SetPath, which replaces the proposed name.
            proposed = files->GetFilename();
            files->SetPath(path);
            return int(wxID_OK);
        });
    if (!Keys('s'))
        GTEST_SKIP() << "the display gives no keyboard focus";
    ASSERT_TRUE(script.Finished()) << log.Dump();
    // The space in the satellite's name becomes an underscore, while the brackets stay.
    EXPECT_EQ(proposed, "ISS_(ZARYA)");
    EXPECT_EQ(f.m_TLEFileName, path);
    EXPECT_EQ(f.m_FileHistory->GetHistoryFile(0), path);
    const std::string text = ReadFile(path);
    // The name must stand on the line right before the first element line. The check for NOAA
    // shows that the loaded set alone was written, not the whole of three.tle.
    EXPECT_NE(text.find("ISS (ZARYA)\n1 25544U"), std::string::npos) << text;
    EXPECT_EQ(text.find("NOAA"), std::string::npos);
    EXPECT_TRUE(f.m_TrackPresent);
}

TEST_F(ElementCommandsTest, TrackSettingsGoInAndComeBackRounded)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    LoadIss(script);
    ASSERT_TRUE(f.m_TLELoaded) << log.Dump();
    // Colour and width are set to values other than the defaults, so the dialog is seen to receive
    // the current settings.
    f.m_Colours[7] = wxColour(0, 0, 255);
    f.m_TrackLineWidth = 4;

    struct Case
    {
        float width;
        int stored;
    };
    // The dialog's width is a fraction and the window stores a whole number: 2.5 goes up to 3,
    // 2.49 goes down to 2, and 7.0 stays 7.
    for (const Case c : {Case{2.5f, 3}, Case{2.49f, 2}, Case{7.0f, 7}})
    {
        SCOPED_TRACE(c.width);
        bool seen = false;
        int helpTopic = 0;
        script.Then(
            [&](wxDialog* dialog)
            {
                auto* settings = dynamic_cast<TLETrackSetDlg*>(dialog);
                EXPECT_NE(settings, nullptr);
                if (!settings)
                    return int(wxID_CANCEL);
                seen = true;
                helpTopic = f.m_HelpContextId;
                EXPECT_EQ(settings->m_TLE.name, "ISS (ZARYA)");
                EXPECT_EQ(settings->m_FileName, "three.tle");
                EXPECT_EQ(settings->m_Colour, f.m_Colours[7]);
                // The width comes back in on the next round: the dialog is given 4 first, then 3,
                // then 2, each being what the window stored before.
                EXPECT_FLOAT_EQ(settings->m_LineWidth, float(f.m_TrackLineWidth));
                EXPECT_EQ(settings->m_DefaultColour, wxColour(255, 0, 0));
                EXPECT_EQ(settings->m_DefaultLabelStepMinutes, 1);
                EXPECT_EQ(settings->m_TrackHours, f.m_TrackHours);
                // The dialog is not shown, so the fields are written directly; the OK returned
                // below makes the command take them over.
                settings->m_LineWidth = c.width;
                settings->m_TrackHours = 2;
                settings->m_TrackMinutes = 30;
                settings->m_Colour = wxColour(0, 128, 0);
                return int(wxID_OK);
            });
        Command(ID_TRACK_SETTINGS);
        EXPECT_TRUE(seen);
        EXPECT_EQ(helpTopic, 16);
        EXPECT_EQ(f.m_HelpContextId, 0);
        EXPECT_EQ(f.m_TrackLineWidth, c.stored);
        EXPECT_EQ(f.m_TrackHours, 2);
        EXPECT_EQ(f.m_TrackMinutes, 30);
        EXPECT_EQ(f.m_Colours[7], wxColour(0, 128, 0));
    }

    // Cancel takes nothing back.
    script.Then(
        [](wxDialog* dialog)
        {
            if (auto* settings = dynamic_cast<TLETrackSetDlg*>(dialog))
            {
                settings->m_LineWidth = 9;
                settings->m_TrackHours = 5;
            }
            return int(wxID_CANCEL);
        });
    Command(ID_TRACK_SETTINGS);
    // 7 and 2 are left from the last accepted round; the 9 and 5 written before the cancel are
    // dropped.
    EXPECT_EQ(f.m_TrackLineWidth, 7);
    EXPECT_EQ(f.m_TrackHours, 2);
    EXPECT_TRUE(script.Finished());
}

TEST_F(ElementCommandsTest, APassBelowTheHorizonIsReported)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    script.Then(ChooseFile(m_dir.File("geo.tle"))).Then([](wxDialog*) { return int(wxID_OK); });
    Command(ID_LOAD_TLE);
    ASSERT_TRUE(script.Finished()) << log.Dump();
    EXPECT_TRUE(f.m_TLELoaded);
    // The set stays loaded though there is no pass to draw. This outcome is kept apart from a
    // failed calculation, which m_PassFailed would mark.
    EXPECT_FALSE(f.m_TrackPresent);
    EXPECT_FALSE(f.m_PassFailed) << "a later site change would not recompute";
    EXPECT_TRUE(log.Contains(
        wxLOG_Message,
        " All of the selected TLE orbit is below the horizon at the current location. "))
        << log.Dump();
}

TEST_F(ElementCommandsTest, SortReportsTheRecordsAndFollowsTheSite)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    DialogScript script;
    LoadIss(script);
    ASSERT_TRUE(f.m_TrackPresent) << log.Dump();
    // A copy, because sorting recalculates the pass and replaces the points in the window.
    const std::vector<AzElPoint> before = f.m_Track.points;
    const wxString historyTop = f.m_FileHistory->GetHistoryFile(0);

    // An edit of the site not yet taken: sorting takes it, and the pass with it.
    f.m_LatDegText->ChangeValue("20");
    wxString proposed;
    // Sorting opens two file dialogs: the first names the file to read, the second the file to
    // write.
    script.Then(ChooseFile(m_dir.File("three.tle")))
        .Then(
            [&](wxDialog* dialog)
            {
                auto* files = dynamic_cast<wxFileDialog*>(dialog);
                if (!files)
                    return int(wxID_CANCEL);
                proposed = files->GetFilename();
                files->SetPath(m_dir.File("sorted.tle"));
                return int(wxID_OK);
            });
    Command(ID_SORT_TLE);
    ASSERT_TRUE(script.Finished()) << log.Dump();
    // The proposed name is that of the source file, three.tle, without its extension.
    EXPECT_EQ(proposed, "three");
    EXPECT_TRUE(log.Contains(wxLOG_Message,
                             "Sorted and Saved TLE File OK.\nFile contains 3 TLE records.\n"))
        << log.Dump();
    const std::string sorted = ReadFile(m_dir.File("sorted.tle"));
    const size_t iss = sorted.find("ISS (ZARYA)"), noaa = sorted.find("NOAA 19"),
                 vanguard = sorted.find("VANGUARD TEST");
    // The records are expected in order of name. A name not found gives npos, the largest value,
    // so the rising order together with the last test proves that all three are present.
    EXPECT_TRUE(iss < noaa && noaa < vanguard && vanguard != std::string::npos) << sorted;

    // ChangeValue sent no text event for the edit, so it was the sort command that took it. The
    // field holds 20 without a sign; the latitude stored is -20.
    EXPECT_DOUBLE_EQ(f.m_Latitude, -20);
    EXPECT_EQ(f.m_TLE.name, "ISS (ZARYA)");
    // Neither the source nor the sorted file enters the history, and the loaded satellite stays.
    EXPECT_EQ(f.m_FileHistory->GetCount(), 1u);
    EXPECT_EQ(f.m_FileHistory->GetHistoryFile(0), historyTop);
    ASSERT_TRUE(f.m_TrackPresent);
    // A different number of points already proves a new pass. With equal numbers the azimuths are
    // compared in pairs up to the first difference, so the index stays inside both lists.
    bool differs = before.size() != f.m_Track.points.size();
    for (size_t i = 0; !differs && i < before.size(); ++i)
        differs = before[i].azimuth != f.m_Track.points[i].azimuth;
    EXPECT_TRUE(differs) << "the pass still belongs to the old site";
}

TEST_F(ElementCommandsTest, SortAsksBeforeLeavingOutUnreadableRecords)
{
    LogCapture log;
    wxString question;
    DialogScript script;
    // After "No" the command must stop: a dialog for the output file would find the script empty
    // and fail the test.
    script.Then(ChooseFile(m_dir.File("one_unreadable.csv"))).Then(Answer(wxID_NO, &question));
    Command(ID_SORT_TLE);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(question.StartsWith("Please confirm|1 record of the file could not be read"))
        << question;
    // The log keeps its messages for the whole test, so this has to be checked before the second
    // run adds the same text.
    EXPECT_FALSE(log.Contains("Sorted and Saved"));

    script.Then(ChooseFile(m_dir.File("one_unreadable.csv")))
        .Then(Answer(wxID_YES))
        .Then(ChooseFile(m_dir.File("sorted.tle")));
    Command(ID_SORT_TLE);
    EXPECT_TRUE(script.Finished());
    // The count in the message covers the records written, without the one left out.
    EXPECT_TRUE(log.Contains(wxLOG_Message,
                             "Sorted and Saved TLE File OK.\nFile contains 2 TLE records.\n"))
        << log.Dump();
}

TEST_F(ElementCommandsTest, ClearRecentHistoryAsksNothing)
{
    LogCapture log;
    MainFrame& f = *m_frame;
    f.m_FileHistory->AddFileToHistory(m_dir.File("one.tle"));
    f.m_FileHistory->AddFileToHistory(m_dir.File("three.tle"));
    // The script has no steps, so a dialog opened by the command fails the test.
    DialogScript script;
    Command(ID_CLEAR_RECENT);
    EXPECT_EQ(f.m_FileHistory->GetCount(), 0u);
}

TEST_F(ElementCommandsTest, DownloadOpensTheCataloguePage)
{
    LogCapture log;
    std::vector<std::pair<Platform::OpenKind, wxString>> opened;
    bool succeed = true;
    // The hook takes the place of the browser: it notes the request and returns whether opening is
    // to succeed, true for the first command and false for the second.
    Platform::SetOpenerHook(
        [&](Platform::OpenKind kind, const wxString& target)
        {
            opened.emplace_back(kind, target);
            return succeed;
        });
    Command(ID_DOWNLOAD_TLE);
    succeed = false;
    Command(ID_DOWNLOAD_TLE);
    // The hook refers to local variables, so it is removed before they go out of scope, and before
    // the ASSERT below, which could leave the function early.
    Platform::SetOpenerHook({});

    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].first, Platform::OpenKind::Browser);
    EXPECT_EQ(opened[0].second, MainFrame::TLEDownloadURL);
    EXPECT_TRUE(MainFrame::TLEDownloadURL.StartsWith("https://"));
    EXPECT_TRUE(MainFrame::TLEDownloadURL.EndsWith("/NORAD/elements/"));
    // Both commands reached the hook, so the single error belongs to the one that was told it
    // failed.
    EXPECT_EQ(log.Count(wxLOG_Error), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(wxLOG_Error, "Failed to open link in browser:\n" +
                                              MainFrame::TLEDownloadURL + "\n"));
}

TEST_F(ElementCommandsTest, AVeryLongNameIsShownCutAndKeptWhole)
{
    // Before: a name of megabytes went whole into the status bar, the chart
    // and the dialogs, and laying it out froze the program for minutes.
    LogCapture log;
    // 300 characters in two halves, so a cut at 200 falls among the B's: 150 A's and 50 B's
    // remain.
    const std::string name = std::string(150, 'A') + std::string(150, 'B');
    ASSERT_TRUE(WriteFile(m_dir.File("long.tle"),
                          name + "\n" + "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927\n" +
                              "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537\n"));
    DialogScript script;
    wxString shownInDialog;
    script.Then(ChooseFile(m_dir.File("long.tle")))
        .Then(Drive<TLETrackSetDlg>([&](TLETrackSetDlg& dialog) {
            shownInDialog = dialog.m_SatNameField->GetValue();
            DialogDriver::Click(dialog.m_OKButton);
        }));
    Command(ID_LOAD_TLE);
    ASSERT_TRUE(script.Finished()) << log.Dump();
    MainFrame& f = *m_frame;
    EXPECT_EQ(f.m_TLE.name, wxString(name)) << "the set keeps its whole name";
    const wxString shown = wxString(name.substr(0, 200)) + "...";
    EXPECT_EQ(shownInDialog, shown);
    // Runs the update handlers so that the status bar's text is current before it is read.
    f.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ(f.m_StatusBar->GetStatusText(1), shown);
    f.RedrawPlot();
    // The chart cuts it further, to the room its information block has.
    bool onChart = false;
    for (const PlotPanel::DrawnText& t : f.m_PlotPanel->drawnTexts)
    {
        // "Satellite: ..." has 14 characters, so a text of 114 holds 100 characters of the name.
        // For a text shorter than 14 the unsigned subtraction wraps to a huge number; the length
        // test below rejects it before the value is used.
        const std::size_t cut = t.text.length() - std::string("Satellite: ...").size();
        onChart = onChart || (t.text.length() > 15 && cut <= 200 &&
                              t.text == "Satellite: " + wxString(name.substr(0, cut)) + "...");
    }
    EXPECT_TRUE(onChart);
    // A short name comes back unchanged, without the dots.
    EXPECT_EQ(ShownName("ISS (ZARYA)"), "ISS (ZARYA)");
}
