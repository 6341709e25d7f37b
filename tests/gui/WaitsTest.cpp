// The waits the window tests rest on: each returns only once what it names
// has happened, so a test looking right after it sees it, however slow the
// machine.
#include "tests/gui/WindowManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

using namespace TestSupport;

namespace
{

// A frame whose panel counts its paints and paints the colour `colourFor`
// gives for the paint's number (from 1), then asks for another paint while
// `again` says so. `painted` hears of each paint once it is done.
struct PaintedFrame
{
    explicit PaintedFrame(const wxString& title)
    {
        frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(40, 40), wxSize(200, 150));
        panel = new wxPanel(frame);
        panel->Bind(wxEVT_PAINT,
                    [this](wxPaintEvent&)
                    {
                        ++paints;
                        wxPaintDC dc(panel);
                        dc.SetBackground(wxBrush(colourFor(paints)));
                        dc.Clear();
                        if (again(paints))
                            panel->CallAfter([this] { panel->Refresh(); });
                        if (painted)
                            panel->CallAfter([this, n = paints] { painted(n); });
                    });
    }
    ~PaintedFrame()
    {
        frame->Destroy();
        Waits::Gone(frame);
    }
    wxFrame* frame;
    wxPanel* panel;
    std::function<wxColour(int)> colourFor = [](int) { return *wxRED; };
    std::function<bool(int)> again = [](int) { return false; };
    std::function<void(int)> painted;
    int paints = 0;
};

} // namespace

TEST(Waits, ShownReturnsOnceTheWindowIsMappedAndPaintedAndDrawnAfterEachRefresh)
{
    PaintedFrame f("shown");
    f.frame->Show();
    ASSERT_TRUE(Waits::Shown(*f.frame));
    EXPECT_GE(f.paints, 1) << "returned before the first paint";
    EXPECT_TRUE(f.panel->IsShownOnScreen());

    // What is asked of a shown window is drawn by the time Drawn returns.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        const int before = f.paints;
        f.panel->Refresh();
        ASSERT_TRUE(Waits::Drawn(*f.frame));
        EXPECT_GT(f.paints, before) << "returned before the refresh was painted";
    }
}

TEST(Waits, GoneReturnsOnceADestroyedWindowIsDeleted)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "gone");
    bool deleted = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == frame)
            deleted = true;
        e.Skip();
    });
    frame->Show();
    Waits::Shown(*frame);
    frame->Destroy();
    ASSERT_TRUE(Waits::Gone(frame));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr);
}

// A maximise is the window manager's to grant: once it has caught up, the
// window knows the answer, with no pause of the test's own.
TEST(Waits, AfterTheWindowManagerHasCaughtUpAMaximisedWindowKnowsIt)
{
    ScopedWindowManager wm;
    PaintedFrame f("maximised");
    f.frame->Show();
    ASSERT_TRUE(Waits::Shown(*f.frame));
    for (const bool maximise : {true, false, true})
    {
        SCOPED_TRACE(maximise);
        f.frame->Maximize(maximise);
        ASSERT_TRUE(Waits::WindowManagerCaughtUp());
        EXPECT_EQ(f.frame->IsMaximized(), maximise);
    }
    // Settled holds the same for what follows from the answer.
    f.frame->Maximize(false);
    ASSERT_TRUE(Waits::Settled(*f.frame));
    EXPECT_FALSE(f.frame->IsMaximized());
}

// A window that goes on changing after the first look: each resize, once
// painted at its new size, asks the window manager for the next place and
// size, 8 times. Settled returns only after the last of them, and the
// window has the size last asked for; a wait that took one look returned
// at the second or third.
TEST(Waits, SettledReturnsOnceTheWindowHasStoppedChanging)
{
    ScopedWindowManager wm;
    // Before the frame: its last paints, while it closes, still see them.
    const int steps = 8;
    int asked = 0;
    wxSize last;
    std::function<void()> resize;
    PaintedFrame f("resized");
    f.frame->Show();
    ASSERT_TRUE(Waits::Shown(*f.frame));
    resize = [&]
    {
        ++asked;
        last = wxSize(220 + 20 * asked, 160 + 12 * asked);
        f.frame->SetSize(wxRect(wxPoint(60 + 9 * asked, 50 + 7 * asked), last));
    };
    // A paint at the size last asked for asks for the next one.
    f.painted = [&](int)
    {
        if (asked < steps && f.panel->GetSize() == f.frame->GetClientSize() &&
            f.frame->GetSize() == last)
            resize();
    };
    resize();
    ASSERT_TRUE(Waits::Settled(*f.frame));
    EXPECT_EQ(asked, steps) << "returned while the window still changed";
    EXPECT_EQ(f.frame->GetSize(), last);
    EXPECT_EQ(f.panel->GetSize(), f.frame->GetClientSize());
}

// The picture of a window whose first paints differ from its last: the
// settled picture is the last one.
TEST(Waits, ASettledPictureShowsTheWindowAsItEndsUp)
{
    ScopedWindowManager wm;
    PaintedFrame f("settling");
    // Another colour for each of the first 30 paints, each asking for the
    // next, then blue: no two pictures agree before the end.
    f.colourFor = [](int paint)
    { return paint <= 30 ? wxColour(8 * paint, 255 - 8 * paint, 0) : *wxBLUE; };
    f.again = [](int paint) { return paint <= 30; };
    f.frame->Show();
    unsigned long window = 0;
    ASSERT_TRUE(Waits::Until(
        [&]
        {
            for (unsigned long client : Waits::Screen::Clients())
                if (Waits::Screen::Title(client) == "settling")
                    window = client;
            return window != 0;
        },
        "the frame in the window manager's list", 20));
    const wxImage screen = Waits::Screen::SettledPicture(window, "the frame to settle");
    ASSERT_TRUE(screen.IsOk());
    const wxPoint inside = f.panel->ClientToScreen(wxPoint(20, 20));
    EXPECT_EQ(wxColour(screen.GetRed(inside.x, inside.y), screen.GetGreen(inside.x, inside.y),
                       screen.GetBlue(inside.x, inside.y)),
              *wxBLUE)
        << "after " << f.paints << " paints";
    EXPECT_GT(f.paints, 30);
}

TEST(Waits, ExitedGivesTheStatusOfTheEndedChild)
{
    const struct
    {
        const char* script;
        int status;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        const pid_t child = fork();
        if (child == 0)
        {
            execl("/bin/sh", "sh", "-c", c.script, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(child, 0);
        EXPECT_EQ(Waits::Exited(child, "the shell to end"), c.status);
    }
}

// A file replaced by a rename counts as written anew, even with the same
// size and time as the one it replaced.
TEST(Waits, AFileReplacedByARenameHasANewStamp)
{
    TempDir dir;
    const wxString path = dir.File("preferences.ini");
    const wxString staged = dir.File("preferences.ini.new");
    ASSERT_TRUE(WriteFile(path, "[Font]\nTitle=Arial\n"));
    const timeval when[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimes(path.fn_str(), when), 0);
    const Waits::FileStamp first = Waits::Stamp(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(Waits::Stamp(path), first) << "nothing changed";

    ASSERT_TRUE(WriteFile(staged, "[Font]\nTitle=Arial\n"));
    ASSERT_EQ(utimes(staged.fn_str(), when), 0);
    ASSERT_EQ(std::rename(staged.fn_str(), path.fn_str()), 0);
    EXPECT_NE(Waits::Stamp(path), first);
    EXPECT_FALSE(Waits::Stamp(dir.File("none")).exists);
}
