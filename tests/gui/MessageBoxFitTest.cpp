// The log target's message box as a user meets it on a 1024 x 768 screen:
// the refusal of a place-file line of megabytes (quoted to 200 characters,
// without a space) must give a box that lies inside the work area, its
// buttons included, and Copy must copy the message as it was logged. The
// box is the toolkit's own GTK dialog, shown for real and read through GTK.
// The width its long runs are broken at is that of the screen it is on.
#include "Common/MapList.h"
#include "Common/MessageText.h"
#include "Pelorin/MyLogGui.h"
#include "tests/gui/ClipboardLock.h"
#include "tests/gui/WindowManager.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

using namespace TestSupport;

namespace
{
const char* const OnItsScreen = "PELORIN_TEST_ON_ITS_SCREEN";

// This case again, in a process of its own under an X server of the size
// given ("1024x768"); its output when it failed, else empty.
std::string RunOnAScreen(const std::string& screen, const std::string& test)
{
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return "the test program cannot be found";
    const std::string spec = screen + "x24";
    ScopedEnv size("PELORIN_XSERVER_SCREEN", spec.c_str());
    ScopedEnv inner(OnItsScreen, "1");
    int status = 0;
    const std::string out =
        RunTool({"bash", (DataDir() + "/../../scripts/xserver.sh").utf8_string(), self,
                 "--gtest_filter=" + test},
                &status);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                        out.find("[  PASSED  ] 1 test") != std::string::npos;
    return passed ? std::string() : out.empty() ? std::string("no output") : out;
}

// Whether the running case is on a screen of that size; when it is not,
// the case is run again on one (and its result is this case's).
bool OnAScreenOf(const wxSize& size)
{
    if (wxDisplay(0u).GetGeometry().GetSize() == size)
        return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    if (std::getenv(OnItsScreen))
        ADD_FAILURE() << "run on a screen of " << wxDisplay(0u).GetGeometry().GetSize().x << "x"
                      << wxDisplay(0u).GetGeometry().GetSize().y;
    else
        EXPECT_EQ(RunOnAScreen(std::to_string(size.x) + "x" + std::to_string(size.y), name), "");
    return false;
}

// The lines a long run of a box's text is broken into on this screen, as
// wide as the box's font measures them: none wider than `most`, and the
// widest within a character of it.
void ExpectLinesOfAtMost(int most)
{
    EXPECT_EQ(MessageText::MaxLineWidth(nullptr), most);
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(30, 30), wxSize(300, 200));
    parent->Show();
    Waits::Shown(*parent);
    EXPECT_EQ(MessageText::MaxLineWidth(parent), most);
    parent->Destroy();
    Waits::Gone(parent);

    const wxString run = "/srv/station/" + wxString('W', 150) + wxString('i', 150) + ".maplist";
    const wxString broken = MessageText::ForBox("Cannot open:\n" + run, nullptr);
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const int widest = dc.GetTextExtent("W").GetWidth();
    wxStringTokenizer lines(broken, "\n");
    lines.GetNextToken();
    int longest = 0;
    int count = 0;
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        const int width = dc.GetTextExtent(line).GetWidth();
        EXPECT_LE(width, most) << line.utf8_string();
        longest = std::max(longest, width);
        ++count;
    }
    EXPECT_GT(count, 1);
    EXPECT_GT(longest, most - widest);
}
} // namespace

// A box's lines take at most half the work area and at most 640 pixels:
// on a wide screen the 640 pixels bind...
TEST(MessageBoxFit, LinesOfABoxTakeAtMost640PixelsAt1920x1080)
{
    if (!OnAScreenOf(wxSize(1920, 1080)))
        return;
    const int half = wxDisplay(0u).GetClientArea().GetWidth() / 2;
    ASSERT_GT(half, 640);
    ExpectLinesOfAtMost(640);
}

// ...on a small one half the work area.
TEST(MessageBoxFit, LinesOfABoxTakeAtMostHalfTheWorkAreaAt1024x768)
{
    if (!OnAScreenOf(wxSize(1024, 768)))
        return;
    const int half = wxDisplay(0u).GetClientArea().GetWidth() / 2;
    ASSERT_LT(half, 640);
    ExpectLinesOfAtMost(half);
}

namespace
{
GtkWidget* ShownMessageBox()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

// Where a widget lies on the screen.
wxRect OnScreen(GtkWidget* widget)
{
    GtkAllocation a;
    gtk_widget_get_allocation(widget, &a);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    if (!gtk_widget_get_has_window(widget))
    {
        x += a.x;
        y += a.y;
    }
    return wxRect(x, y, a.width, a.height);
}

wxString MainText(GtkWidget* box)
{
    wxString text;
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    if (children && GTK_IS_LABEL(children->data))
        text = wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(children->data)));
    g_list_free(children);
    return text;
}

// What the box showed, read once the window manager has framed and placed
// it (two looks in a row agree; a minute at most), then its Copy button
// pressed.
class BoxReader : public wxTimer
{
public:
    bool seen = false;
    wxRect frame, copy, ok;
    wxString text;

    void Notify() override
    {
        GtkWidget* box = ShownMessageBox();
        if (!box)
            return;
        GdkRectangle r;
        gdk_window_get_frame_extents(gtk_widget_get_window(box), &r);
        const wxRect now(r.x, r.y, r.width, r.height);
        GtkWidget* copyButton =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
        GtkWidget* okButton =
            gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        if (!copyButton || !okButton)
            return;
        // Framed by the window manager (the frame is larger than the box)
        // and where it was at the last look.
        GtkAllocation inside;
        gtk_widget_get_allocation(box, &inside);
        const bool framed = now.width > inside.width || now.height > inside.height;
        const bool placed = framed && now == m_last && gtk_widget_get_mapped(okButton);
        m_last = now;
        if (!placed && ++m_looks < 2400)
            return;
        seen = placed;
        frame = now;
        copy = OnScreen(copyButton);
        ok = OnScreen(okButton);
        text = MainText(box);
        Stop();
        gtk_button_clicked(GTK_BUTTON(copyButton));
    }

private:
    wxRect m_last;
    int m_looks = 0;
};

bool Inside(const wxRect& inner, const wxRect& outer)
{
    return outer.Contains(inner.GetTopLeft()) && outer.Contains(inner.GetBottomRight());
}
} // namespace

// Before, the quote of 200 characters without a break made the box 1,684
// pixels wide: half of its OK button lay off a 1,280-pixel screen.
TEST(MessageBoxFit, ARefusedLineOfTenMegabytesGivesABoxInsideTheWorkAreaAt1024x768)
{
    if (!std::getenv(OnItsScreen))
    {
        const std::string failed = RunOnAScreen(
            "1024x768",
            "MessageBoxFit.ARefusedLineOfTenMegabytesGivesABoxInsideTheWorkAreaAt1024x768");
        EXPECT_EQ(failed, "");
        return;
    }
    ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 768));
    ScopedWindowManager windowManager;

    TempDir dir;
    const wxString path = dir.File("ridge.maplist");
    std::string bytes = "-35.5 149.1 Canberra\n95.0 10.0 ";
    while (bytes.size() < 10 * 1000 * 1000)
        bytes += "RidgeLineWithoutAnySpace";
    bytes += "\n";
    ASSERT_TRUE(WriteFile(path, bytes));
    std::string().swap(bytes);

    // The message as the log holds it.
    wxString logged;
    {
        LogCapture log;
        MapList list;
        EXPECT_FALSE(list.LoadFile(path));
        ASSERT_EQ(log.Count(wxLOG_Error), 1) << log.Dump().substr(0, 1000);
        logged = log.AtLevel(wxLOG_Error)[0].text;
    }

    MyLogGui target;
    wxLog* previous = wxLog::SetActiveTarget(&target);
    {
        MapList list;
        EXPECT_FALSE(list.LoadFile(path));
    }
    BoxReader reader;
    reader.Start(25);
    target.Flush();
    reader.Stop();
    wxLog::SetActiveTarget(previous);

    ASSERT_TRUE(reader.seen) << "no box was shown, or the window manager never placed it";
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(Inside(reader.frame, area))
        << "box at " << reader.frame.x << "," << reader.frame.y << " " << reader.frame.width << "x"
        << reader.frame.height;
    EXPECT_TRUE(Inside(reader.ok, area)) << "OK at " << reader.ok.x << "," << reader.ok.y;
    EXPECT_TRUE(Inside(reader.copy, area)) << "Copy at " << reader.copy.x << "," << reader.copy.y;

    // The shown text is the message with line ends added; Copy copies the
    // message as logged.
    EXPECT_NE(reader.text, logged);
    wxString joined = reader.text;
    joined.Replace("\n", "");
    wxString plain = logged;
    plain.Replace("\n", "");
    EXPECT_EQ(joined, plain);
    EXPECT_EQ(ClipboardText(), logged);
}
