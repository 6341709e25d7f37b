// The main window's menu bar item by item, the identifier ranges of its
// event table, Ctrl+C in a text entry and a picture of the window.
#include "Pelorin/MainFrame.h"
#include "tests/gui/ClipboardLock.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>

using namespace TestSupport;

namespace
{
// Builds a real main window for each test and compares what it holds with written expectations.
// The menus are tables of these rows in display order, and ExpectMenu walks a table and the live
// menu side by side. The other tests share the fixture's window: they visit its menu items and
// child windows to check identifiers, send it real keys, and copy its pixels from the screen. The
// fixture sets an empty configuration folder before the window exists, so saved preferences do not
// shape the results.
struct Item
{
    const char* label; // nullptr for a separator
    // Compared even when empty: "" demands an item without help text. It is null in separator
    // rows, which ExpectMenu leaves before reading it.
    const char* help;
    int id;            // 0: any (the submenu)
    wxItemKind kind;
};

// Rows are matched by position, separators included, so an added row shifts all that follow.
// RecentFilesStartEmptyWithoutPreferences also relies on this order: "&Recent Files" is position
// 9, counted from 0.
const Item FileItems[] = {
    {"&Load TLE Orbit Data\tCtrl+L", "Load Satellite TLE from a file", ID_LOAD_TLE, wxITEM_NORMAL},
    {"&Save TLE Data\tCtrl+S", "Save the current TLE to file", ID_SAVE_TLE, wxITEM_NORMAL},
    {"&Clear TLE Data\tCtrl+C", "Clear the current TLE data", ID_CLEAR_TLE, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Load &Horizon File", "Load a Horizon Profile file and display.", ID_LOAD_HORIZON,
     wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Save &Image", "Save the AzEl plot to an Image File", ID_SAVE_IMAGE, wxITEM_NORMAL},
    {"Save &Pointing List", "Save the Pointing Angle data to a List File", ID_SAVE_LIST,
     wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"&Recent Files", "", 0, wxITEM_NORMAL},
    {"Clear Recent History", "Delete list of recent files", ID_CLEAR_RECENT, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"E&xit\tAlt+F4", "", wxID_EXIT, wxITEM_NORMAL},
};

const Item ToolsItems[] = {
    {"ITU Altitude Estimate", "ITU Altitude Estimate", ID_ITU_ALTITUDE, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Major City Selection", "Major City Selection", ID_CITY, wxITEM_NORMAL},
    {"User Site Selection", "User Site Selection", ID_USER_SITE, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Set As Default Site", "Set Current Location As Default Site", ID_SET_DEFAULT_SITE,
     wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Enter AMG Coordinates", "Enter AMG Coordinates", ID_AMG_COORD, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Download a TLE File", "Open Celestrak web site in browser", ID_DOWNLOAD_TLE, wxITEM_NORMAL},
    {"Sort a TLE File...", "Sort a TLE file", ID_SORT_TLE, wxITEM_NORMAL},
};

// The four plots stand together because wxWidgets makes adjacent radio items one exclusive group,
// which the separator ends. Save Preferences is the sixth item without counting separators;
// RunAndSave in MainAppTest.cpp reaches it with five Down keys, so a change of order here must be
// followed there.
const Item ViewItems[] = {
    {"Standard Plot", "Display Standard Az/El Horizon Plot", ID_STANDARD_PLOT, wxITEM_RADIO},
    {"Full Sky Plot: Az-El", "Display Fish-eye View Full Sky Az/El Plot", ID_ZENITH_PLOT_AZEL,
     wxITEM_RADIO},
    {"Full Sky Plot: X over Y", "Display Fish-eye View Full Sky X/Y Plot, X over Y mount",
     ID_ZENITH_PLOT_XY1, wxITEM_RADIO},
    {"Full Sky Plot: Y over X", "Display Fish-eye View Full Sky X/Y Plot, Y over X mount",
     ID_ZENITH_PLOT_XY2, wxITEM_RADIO},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Default Axis Scale", "Reset Axis Scales to Default", ID_DEFAULT_AXES, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Save Preferences", "Save User Colour and Font Preferences", ID_SAVE_PREFERENCES,
     wxITEM_NORMAL},
    {"Load Preferences", "Load User Colour and Font Preferences", ID_LOAD_PREFERENCES,
     wxITEM_NORMAL},
    {"Default Fonts", "Reset to Default Fonts", ID_DEFAULT_FONTS, wxITEM_NORMAL},
    {"Default Colours", "Reset to Default Colours", ID_DEFAULT_COLOURS, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"&Orbit Track Settings...", "Edit settings for satellite TLE orbit track",
     ID_TRACK_SETTINGS, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"Display Options...", "Show User Options Settings", ID_OPTIONS, wxITEM_NORMAL},
};

const Item HelpItems[] = {
    {"&View Help\tCtrl+F1", "Open help file", wxID_HELP, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"&Licence", "View software licence information", ID_LICENCE, wxITEM_NORMAL},
    {"&Check for Updates...", "Check online for program updates", ID_CHECK_UPDATE, wxITEM_NORMAL},
    {nullptr, nullptr, 0, wxITEM_SEPARATOR},
    {"&About Pelorin...", "", wxID_ABOUT, wxITEM_NORMAL},
};

// N comes from the array itself, so the length of the table is also the expected item count.
template <std::size_t N>
void ExpectMenu(wxMenu* menu, const Item (&items)[N])
{
    // A wrong count leaves this helper at once, so the loop never asks for a position the menu
    // lacks. The caller still goes on to the next menu.
    ASSERT_EQ(menu->GetMenuItemCount(), N);
    for (std::size_t i = 0; i < N; ++i)
    {
        SCOPED_TRACE(i);
        const wxMenuItem* item = menu->FindItemByPosition(i);
        const Item& want = items[i];
        if (!want.label)
        {
            EXPECT_TRUE(item->IsSeparator());
            continue;
        }
        // GetItemLabel() keeps the "&" mnemonic and the accelerator after the tab, so this one
        // comparison covers text, mnemonic and shortcut.
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(want.label));
        // Before, Exit and About carried the toolkit's stock help texts
        // ("Quit this program", "Show about dialog").
        EXPECT_EQ(item->GetHelp(), wxString::FromUTF8(want.help));
        EXPECT_EQ(item->GetKind(), want.kind);
        if (want.id)
            EXPECT_EQ(item->GetId(), want.id);
        else
            EXPECT_TRUE(item->IsSubMenu());
    }
}

// The members' order matters: the folder must exist before its path goes into the environment, and
// both come before SetUp() makes the window. They are destroyed in reverse, after TearDown().
class MainFrameMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new MainFrame;
        m_frame->Show();
        Waits::Shown(*m_frame);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() only queues the deletion of a top-level window, so the wait keeps this window
        // from living on into the next test or outliving its configuration folder.
        Waits::Gone(m_frame);
    }
    TempDir m_config;
    ScopedEnv m_xdg{"XDG_CONFIG_HOME", m_config.Path().utf8_str()};
    MainFrame* m_frame = nullptr;
};

// Visits all descendants depth first, a parent before its children; the root itself is not
// visited. The visitor must not add or remove windows, as the child lists are being iterated.
void ForEachWindow(wxWindow* root, const std::function<void(wxWindow*)>& visit)
{
    for (wxWindow* child : root->GetChildren())
    {
        visit(child);
        ForEachWindow(child, visit);
    }
}
} // namespace

TEST_F(MainFrameMenuTest, EveryLabelAcceleratorAndHelpTextOnTheRealMenuBar)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Tools");
    EXPECT_EQ(bar->GetMenuLabel(2), "&View");
    EXPECT_EQ(bar->GetMenuLabel(3), "&Help");
    EXPECT_EQ(bar->GetMenu(0), m_frame->m_FileMenu);
    EXPECT_EQ(bar->GetMenu(1), m_frame->m_ToolsMenu);
    EXPECT_EQ(bar->GetMenu(2), m_frame->m_ViewMenu);
    {
        SCOPED_TRACE("File");
        ExpectMenu(bar->GetMenu(0), FileItems);
    }
    {
        SCOPED_TRACE("Tools");
        ExpectMenu(bar->GetMenu(1), ToolsItems);
    }
    {
        SCOPED_TRACE("View");
        ExpectMenu(bar->GetMenu(2), ViewItems);
    }
    {
        SCOPED_TRACE("Help");
        ExpectMenu(bar->GetMenu(3), HelpItems);
    }
}

TEST_F(MainFrameMenuTest, RecentFilesStartEmptyWithoutPreferences)
{
    ASSERT_NE(m_frame->m_FileHistory, nullptr);
    EXPECT_EQ(m_frame->m_FileHistory->GetCount(), 0u);
    EXPECT_EQ(m_frame->m_FileHistory->GetMaxFiles(), 9);
    EXPECT_EQ(m_frame->m_FileHistory->GetBaseId(), wxID_FILE1);
    wxMenu* recent = m_frame->m_FileMenu->FindItemByPosition(9)->GetSubMenu();
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetMenuItemCount(), 0u);
}

TEST_F(MainFrameMenuTest, IdentifiersFallInTheRangesOfTheEventTable)
{
    // Every menu command of our own lies in the menu-update range.
    for (std::size_t m = 0; m < m_frame->GetMenuBar()->GetMenuCount(); ++m)
        for (const wxMenuItem* item : m_frame->GetMenuBar()->GetMenu(m)->GetMenuItems())
        {
            if (item->IsSeparator() || item->IsSubMenu())
                continue;
            const int id = item->GetId();
            SCOPED_TRACE(item->GetItemLabel().ToStdString());
            // These are the toolkit's stock identifiers, not the program's own, so the range does
            // not apply to them.
            if (id == wxID_EXIT || id == wxID_HELP || id == wxID_ABOUT)
                continue;
            EXPECT_TRUE(id >= ID_LOAD_TLE && id <= ID_CHECK_UPDATE);
        }

    // The control-update range holds exactly the radio buttons and check
    // boxes; neither the recalculation nor the map button.
    int radios = 0, checks = 0;
    ForEachWindow(m_frame, [&](wxWindow* w) {
        const bool choice = dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxCheckBox*>(w);
        const bool inRange = w->GetId() >= ID_NORTH && w->GetId() <= ID_SHOW_HORIZON_LABELS;
        // Equality checks both directions: a choice control outside the range fails, and so does
        // any other window inside it.
        EXPECT_EQ(choice, inRange) << w->GetName();
        radios += dynamic_cast<wxRadioButton*>(w) != nullptr;
        checks += dynamic_cast<wxCheckBox*>(w) != nullptr;
        EXPECT_NE(w->GetId(), ID_CALC);
    });
    // The exact counts also keep the loop honest: with no windows visited, the checks inside it
    // would pass unnoticed.
    EXPECT_EQ(radios, 8);
    EXPECT_EQ(checks, 4);
    EXPECT_FALSE(ID_CALC >= ID_NORTH && ID_CALC <= ID_SHOW_HORIZON_LABELS);
    EXPECT_FALSE(ID_MAP_BUTTON >= ID_NORTH && ID_MAP_BUTTON <= ID_SHOW_HORIZON_LABELS);
    // Together these three checks allow one value, the first multiple of 16 above ID_SPARE. If
    // ID_SPARE were 100 or 96, it would be 112 in both cases.
    EXPECT_EQ(MainFrame::AboutMenuId % 16, 0);
    EXPECT_GT(MainFrame::AboutMenuId, ID_SPARE);
    EXPECT_LE(MainFrame::AboutMenuId, ID_SPARE + 16);
}

TEST_F(MainFrameMenuTest, CtrlCInATextEntryCopiesAndClearsNothing)
{
    // Clear TLE Data is on Ctrl+C; in an entry the keys copy its text.
    int clears = 0;
    // Skip() lets the event travel on, so counting does not replace the window's own handling.
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent& e) { ++clears; e.Skip(); }, ID_CLEAR_TLE);
    // The command is disabled until element sets can be loaded; enable it so
    // the accelerator would reach it.
    m_frame->GetMenuBar()->Enable(ID_CLEAR_TLE, true);

    ClipboardLock lock;
    if (wxTheClipboard->Open())
    {
        // The clipboard takes ownership of the data object. The known text ensures that a "1234"
        // read later was copied by this test.
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        wxTheClipboard->Close();
    }
    m_frame->Raise();
    // ChangeValue() sends no text event, unlike SetValue(), so filling the field does not set off
    // the window's reaction to typing.
    m_frame->m_AltitudeText->ChangeValue("1234");
    m_frame->m_AltitudeText->SetFocus();
    m_frame->m_AltitudeText->SelectAll();
    // Focus may arrive later than the request, and simulated keys go to whichever window has it.
    if (!Waits::Until([this] { return wxWindow::FindFocus() == m_frame->m_AltitudeText; },
                      "the keyboard focus in the altitude field"))
        GTEST_SKIP() << "the display gives no keyboard focus";

    wxUIActionSimulator keys;
    keys.Char('c', wxMOD_CONTROL);
    // The keys pass through the display, so they must be handled before the clipboard and the
    // counter are read.
    Waits::DisplayCaughtUp();

    wxString copied;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            copied = data.GetText();
        wxTheClipboard->Close();
    }
    EXPECT_EQ(copied, "1234");
    EXPECT_EQ(clears, 0);
}

TEST_F(MainFrameMenuTest, PictureOfTheMainWindow)
{
    // The copy is taken from the screen, so a window lying on top would appear in the picture.
    m_frame->Raise();
    m_frame->Refresh();
    Waits::Drawn(*m_frame);
    const wxRect rect = m_frame->GetScreenRect();
    wxBitmap picture(rect.GetWidth(), rect.GetHeight());
    {
        // The block ends the memory DC's hold on the bitmap before ConvertToImage() reads it.
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        // Source coordinates are the screen's: a window at (40, 30) sized 800 by 600 is read from
        // x 40 to 839 and y 30 to 629, and lands at (0, 0).
        memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    }
    const wxString path = OutputDir() + "/main-window.png";
    SavePicture(picture.ConvertToImage(), "main-window");
    RecordProperty("picture", path.ToStdString());
}
