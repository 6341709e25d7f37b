// The track settings' start date drop-down, and the choosers and menus a
// dialog opens over itself, under a window manager with keys and clicks sent
// by the X server as a keyboard and a mouse send them. While the date's
// calendar is shown it takes the keys: arrows and pages move its day within
// the dates offered, Return, the keypad's Enter or Space picks the day into
// the date field without pressing OK, and Escape closes the calendar alone
// with the date the field held when it opened, whatever was browsed in it.
// Before, Escape cancelled the whole dialog and threw away what was typed,
// no key moved the day, and after a month's arrow or a click on a day
// Escape kept the day browsed to. Escape in a colour or font chooser and in
// a text field's context menu closes that alone too.
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/Ids.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/OptionsDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/gui/KeyTrain.h"
#include "tests/gui/WindowManager.h"
#include "tests/gui/WindowSteps.h"
#include "tests/support/KeyReady.h"
#include "tests/support/RunTool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UtcTime.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace TestSupport;
using namespace WindowSteps;
using Milliseconds = std::chrono::milliseconds;

namespace
{

const char* const TrackSettings = "TLE Orbit Track Settings";
const char* const Options = "Pelorin View Options";

// ISS (ZARYA), epoch 2008-09-20 12:25:40.104 UTC: no date before
// 2008-09-20 is offered.
const TLEData kIss{"ISS (ZARYA)",
                   "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                   "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};

// The drop-down of the date picker: the toolkit's generic picker is a combo
// whose pop-up is the calendar.
wxComboCtrl* DateCombo(const TLETrackSetDlg& dialog)
{
    for (wxWindow* child : dialog.m_StartDatePicker->GetChildren())
        if (auto* const combo = wxDynamicCast(child, wxComboCtrl))
            return combo;
    return nullptr;
}

// The toolkit's colour or font chooser, shown, else null.
GtkWidget* ShownChooser()
{
    const std::string choosers[] = {"GtkColorSelectionDialog", "GtkColorChooserDialog",
                                    "GtkFontChooserDialog", "GtkFontSelectionDialog"};
    GtkWidget* found = nullptr;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !found; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        if (gtk_widget_get_mapped(window) &&
            std::find(std::begin(choosers), std::end(choosers), G_OBJECT_TYPE_NAME(window)) !=
                std::end(choosers))
            found = window;
    }
    g_list_free(windows);
    return found;
}

// A pop-up menu shown, else null.
GtkWidget* ShownMenuWidget()
{
    GtkWidget* found = nullptr;
    GList* const windows = gtk_window_list_toplevels();
    for (GList* item = windows; item && !found; item = item->next)
    {
        auto* const window = static_cast<GtkWidget*>(item->data);
        GtkWidget* const child = gtk_bin_get_child(GTK_BIN(window));
        if (gtk_widget_get_mapped(window) && child && GTK_IS_MENU(child))
            found = child;
    }
    g_list_free(windows);
    return found;
}

// The right button clicked at (x, y) on the screen, as a mouse does it: the
// pointer arrives first and the button is held a moment.
class RightClick
{
public:
    RightClick(int x, int y)
        : m_thread(
              [this, x, y]
              {
                  Display* const display = XOpenDisplay(nullptr);
                  if (display)
                  {
                      XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
                      XFlush(display);
                      std::this_thread::sleep_for(Milliseconds(30));
                      XTestFakeButtonEvent(display, 3, True, CurrentTime);
                      XFlush(display);
                      std::this_thread::sleep_for(Milliseconds(30));
                      XTestFakeButtonEvent(display, 3, False, CurrentTime);
                      XSync(display, False);
                      XCloseDisplay(display);
                  }
                  m_done = true;
              })
    {
    }
    ~RightClick() { m_thread.join(); }
    bool Done() const { return m_done; }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A date as the date field shows it: the locale's short form, with the
// century.
wxString Shown(const wxDateTime& date)
{
    wxString format = wxLocale::GetInfo(wxLOCALE_SHORT_DATE_FMT);
    format.Replace("%y", "%Y");
    return date.Format(format);
}

wxPoint CentreOf(const wxWindow& window)
{
    const wxRect rect = window.GetScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

wxPoint CentreOf(const wxRect& rect)
{
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// The input windows of the toolkit's calendar widget (the pop-up's
// wxCalendarCtrl is a GtkCalendar) on the screen: the one of the days' grid,
// and the four arrows of its heading, left to right: month back, month on,
// year back, year on (the month stands before the year). Empty when it is
// not shown.
struct CalendarPlaces
{
    wxRect days;
    std::vector<wxRect> arrows;
};

CalendarPlaces PlacesOf(wxCalendarCtrl& calendar)
{
    CalendarPlaces places;
    GtkWidget* const widget = calendar.GetHandle();
    if (!GTK_IS_CALENDAR(widget) || !gtk_widget_get_mapped(widget))
        return places;
    std::vector<wxRect> inputs;
    GList* const children = gdk_window_get_children(gtk_widget_get_window(widget));
    for (GList* item = children; item; item = item->next)
    {
        GdkWindow* const window = GDK_WINDOW(item->data);
        gpointer owner = nullptr;
        gdk_window_get_user_data(window, &owner);
        if (owner != widget || !gdk_window_is_input_only(window) || !gdk_window_is_visible(window))
            continue;
        int x = 0, y = 0;
        gdk_window_get_origin(window, &x, &y);
        inputs.emplace_back(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
    }
    g_list_free(children);
    const auto largest = std::max_element(inputs.begin(), inputs.end(),
                                          [](const wxRect& a, const wxRect& b)
                                          { return a.width * a.height < b.width * b.height; });
    if (largest == inputs.end())
        return places;
    places.days = *largest;
    inputs.erase(largest);
    std::sort(inputs.begin(), inputs.end(),
              [](const wxRect& a, const wxRect& b) { return a.x < b.x; });
    places.arrows = inputs;
    return places;
}

// The centre of a day of the month shown, in the grid of six weeks of seven
// days that begins with the week of its first day; the first day of the
// week is the locale's, as for the toolkit.
wxPoint DayOnScreen(const wxRect& days, const wxDateTime& day)
{
    wxDateTime::WeekDay first = wxDateTime::Sun;
    wxDateTime::GetFirstWeekDay(&first);
    const wxDateTime firstOfMonth(1, day.GetMonth(), day.GetYear());
    const int lead = (firstOfMonth.GetWeekDay() - first + 7) % 7;
    const int place = lead + day.GetDay() - 1;
    return {days.x + days.width * (2 * (place % 7) + 1) / 14,
            days.y + days.height * (2 * (place / 7) + 1) / 12};
}

// What is clicked while the calendar is shown, before its keys. The days
// clicked lie after the epoch's date, the first offered.
enum class Click
{
    MonthOn,   // the month's ">" arrow
    YearOn,    // the year's ">" arrow
    DayOnce,   // 2008-09-24, once
    DayTwice,  // 2008-09-26, a double click
    DateArrow, // the date picker's own arrow again
    Beside,    // the dialog's Start Date/Time label, beside the calendar
};

const wxDateTime kClickedOnce(24, wxDateTime::Sep, 2008);
const wxDateTime kClickedTwice(26, wxDateTime::Sep, 2008);

class TrackSettingsKeysTest : public WithWindowManager<>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(RunTool({"sh", "-c", "command -v openbox"}).empty()) << "openbox is missing";
        m_frame = new MainFrame;
        m_frame->m_StartMaximised = false;
        m_frame->SetSize(1000, 700);
        m_frame->Show();
        m_frame->Raise();
        GtkWindow* const window = GTK_WINDOW(m_frame->GetHandle());
        ASSERT_TRUE(Waits::Until([window] { return gtk_window_is_active(window) != FALSE; },
                                 "the window manager to give the main window the keyboard"));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Waits::Gone(m_frame);
    }

    // What the main window writes before it shows the track settings.
    void WriteAsMainWindow(TLETrackSetDlg& dialog)
    {
        dialog.m_TLE = kIss;
        dialog.m_FileName = "iss.tle";
        dialog.m_Start = UtcDateTime(2008, 9, 20, 12, 25, 40);
        dialog.m_LabelStepMinutes = 1;
        dialog.m_DefaultColour = wxColour(255, 0, 0);
        dialog.m_DefaultLabelStepMinutes = 1;
    }

    // The keys of `train`, sent once `ready` holds, then received.
    void Send(Steps& steps, const char* what, std::function<bool()> ready,
              std::function<void(KeyTrain&)> train)
    {
        steps.When(what, std::move(ready),
                   [this, train]
                   {
                       m_train = std::make_unique<KeyTrain>();
                       train(*m_train);
                       m_train->Start();
                   });
        steps.When(
            "the keys were sent", [this] { return m_train->Done(); }, [] { ReceiveSentKeys(); });
    }

    // The window of this title shown and taking answering keys.
    static std::function<bool()> TakesKeys(const char* title)
    {
        return [title]
        {
            GtkWidget* const window = ShownWindow(title);
            return window && KeyGuard::TakesAnsweringKeys(window);
        };
    }

    MainFrame* m_frame = nullptr;
    std::unique_ptr<KeyTrain> m_train;
};

} // namespace

// The track settings with 6 typed into Track Length (hours) and the start
// date's calendar dropped down by a click on its arrow or by Alt+Down in the
// date field; then clicks in the calendar or beside it, each awaited (the
// field's text changed, or the calendar closed), and the keys. The dialog
// stays open with the 6, the date field shows the day picked (the start's
// own after Escape, whatever was browsed: the field follows every change of
// the calendar, and Escape used to keep the day browsed to), a handler of
// the date's changes last heard of that day, and OK hands back both.
TEST_F(TrackSettingsKeysTest, TheCalendarTakesItsKeysAndEscapeClosesItAlone)
{
    const struct
    {
        const char* what;
        bool byArrow; // else Alt+Down in the date field
        std::vector<Click> clicks;
        std::vector<std::string> keys;
        const char* date; // in the date field after the keys, and handed back
    } cases[] = {
        {"Escape, opened by its arrow", true, {}, {"Escape"}, "2008-09-20"},
        {"Escape, opened by Alt+Down", false, {}, {"Escape"}, "2008-09-20"},
        {"a day moved, then Escape", false, {}, {"Right", "Down", "Escape"}, "2008-09-20"},
        {"Right and Return", false, {}, {"Right", "Return"}, "2008-09-21"},
        {"Right and Return, opened by its arrow", true, {}, {"Right", "Return"}, "2008-09-21"},
        {"Down and the keypad's Enter", false, {}, {"Down", "KP_Enter"}, "2008-09-27"},
        {"Down, Up, Left held at the epoch's date, Right, Right and Space",
         false,
         {},
         {"Down", "Up", "Left", "Right", "Right", "space"},
         "2008-09-22"},
        {"Page Down and Return", true, {}, {"Next", "Return"}, "2008-10-20"},
        {"Page Down, Page Down, Page Up and Return",
         false,
         {},
         {"Next", "Next", "Prior", "Return"},
         "2008-10-20"},
        {"the keypad's Right, Page Down and Enter",
         false,
         {},
         {"KP_Right", "KP_Next", "KP_Enter"},
         "2008-10-21"},
        {"the keypad's Page Down, Page Down, Page Up and Enter",
         false,
         {},
         {"KP_Next", "KP_Next", "KP_Prior", "KP_Enter"},
         "2008-10-20"},
        {"Left on the epoch's date and Return", false, {}, {"Left", "Return"}, "2008-09-20"},
        {"Down, then Page Up past the epoch's date, and Return",
         false,
         {},
         {"Down", "Prior", "Return"},
         "2008-09-20"},
        {"Up past the epoch's date, Right and Return",
         true,
         {},
         {"Up", "Right", "Return"},
         "2008-09-21"},
        // Escape after browsing by mouse: the field already showed the day
        // browsed to.
        {"the month's arrow, then Escape, opened by its arrow",
         true,
         {Click::MonthOn},
         {"Escape"},
         "2008-09-20"},
        {"the month's arrow, then Escape, opened by Alt+Down",
         false,
         {Click::MonthOn},
         {"Escape"},
         "2008-09-20"},
        {"the year's arrow, then Escape, opened by its arrow",
         true,
         {Click::YearOn},
         {"Escape"},
         "2008-09-20"},
        {"the year's arrow, then Escape, opened by Alt+Down",
         false,
         {Click::YearOn},
         {"Escape"},
         "2008-09-20"},
        {"a click on a day, then Escape, opened by its arrow",
         true,
         {Click::DayOnce},
         {"Escape"},
         "2008-09-20"},
        {"a click on a day, then Escape, opened by Alt+Down",
         false,
         {Click::DayOnce},
         {"Escape"},
         "2008-09-20"},
        {"the month's arrow, Right, then Escape, opened by its arrow",
         true,
         {Click::MonthOn},
         {"Right", "Escape"},
         "2008-09-20"},
        {"the month's arrow, Right, then Escape, opened by Alt+Down",
         false,
         {Click::MonthOn},
         {"Right", "Escape"},
         "2008-09-20"},
        // Every other close keeps the calendar's day.
        {"the month's arrow and Return", false, {Click::MonthOn}, {"Return"}, "2008-10-20"},
        {"the month's arrow, then the date's arrow again",
         true,
         {Click::MonthOn, Click::DateArrow},
         {},
         "2008-10-20"},
        {"the year's arrow, then a click beside the calendar",
         false,
         {Click::YearOn, Click::Beside},
         {},
         "2009-09-20"},
        {"a double click on a day, opened by its arrow", true, {Click::DayTwice}, {}, "2008-09-26"},
        {"a double click on a day, opened by Alt+Down", false, {Click::DayTwice}, {}, "2008-09-26"},
    };
    bool pictured = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TLETrackSetDlg dialog(m_frame, -1, TrackSettings);
        WriteAsMainWindow(dialog);
        wxComboCtrl* const combo = DateCombo(dialog);
        ASSERT_NE(combo, nullptr) << "the date picker is no drop-down";
        wxCalendarCtrl* const calendar = dialog.m_StartDatePicker->GetCalendar();
        // As a handler of the dialog that recomputes something from the date.
        std::vector<wxDateTime> heard;
        dialog.m_StartDatePicker->Bind(wxEVT_DATE_CHANGED,
                                       [&heard](wxDateEvent& event)
                                       {
                                           heard.push_back(event.GetDate());
                                           event.Skip();
                                       });
        wxString fieldBefore, fieldAfter, hoursAfter, fieldBeforeClick;
        bool openAfter = false, calendarAfter = true;
        int result = wxID_NONE;
        const auto calendarShown = [&]
        {
            wxWindow* const popup = combo->GetPopupWindow();
            return combo->IsPopupShown() && popup && popup->IsShownOnScreen() &&
                   !PlacesOf(*calendar).arrows.empty() &&
                   KeyGuard::TakesAnsweringKeys(dialog.GetHandle());
        };
        Steps steps;
        Send(steps, "the track settings take keys", TakesKeys(TrackSettings),
             [&](KeyTrain& train)
             {
                 dialog.m_TrackHoursField->SetFocus();
                 dialog.m_TrackHoursField->SelectAll();
                 train.Type("6");
             });
        Send(
            steps, "6 was typed", [&] { return dialog.m_TrackHoursField->GetValue() == "6"; },
            [&](KeyTrain& train)
            {
                fieldBefore = combo->GetValue();
                if (c.byArrow)
                {
                    const wxRect rect = combo->GetScreenRect();
                    train.Click(rect.GetRight() - combo->GetButtonSize().x / 2,
                                rect.y + rect.height / 2);
                    return;
                }
                dialog.m_StartDatePicker->SetFocus();
                train.Chord("Alt_L", "Down");
            });
        steps.When("the calendar was shown and the dialog takes keys", calendarShown,
                   [&]
                   {
                       // Drawn, and so mapped where the clicks will land.
                       Waits::Shown(*combo->GetPopupWindow());
                       if (pictured)
                           return;
                       SavePicture(Waits::Screen::Picture(), "track-settings-calendar");
                       pictured = true;
                   });
        // Each click once the one before took effect.
        std::function<bool()> ready = [] { return true; };
        for (const Click click : c.clicks)
        {
            Send(steps, "the calendar is ready for a click", ready,
                 [&, click](KeyTrain& train)
                 {
                     fieldBeforeClick = combo->GetValue();
                     const CalendarPlaces places = PlacesOf(*calendar);
                     ASSERT_EQ(places.arrows.size(), 4u) << "the calendar's arrows are not found";
                     wxPoint at;
                     switch (click)
                     {
                     case Click::MonthOn:
                         at = CentreOf(places.arrows[1]);
                         break;
                     case Click::YearOn:
                         at = CentreOf(places.arrows[3]);
                         break;
                     case Click::DayOnce:
                         at = DayOnScreen(places.days, kClickedOnce);
                         break;
                     case Click::DayTwice:
                         at = DayOnScreen(places.days, kClickedTwice);
                         train.Click(at.x, at.y);
                         break;
                     case Click::DateArrow:
                     {
                         const wxRect rect = combo->GetScreenRect();
                         at = {rect.GetRight() - combo->GetButtonSize().x / 2,
                               rect.y + rect.height / 2};
                         break;
                     }
                     case Click::Beside:
                         at = CentreOf(*dialog.m_StartLabel);
                         break;
                     }
                     train.Click(at.x, at.y);
                 });
            const bool closes =
                click == Click::DayTwice || click == Click::DateArrow || click == Click::Beside;
            ready = [&, closes]
            {
                if (closes)
                    return !combo->IsPopupShown();
                return combo->GetValue() != fieldBeforeClick && calendarShown();
            };
        }
        Send(steps, "the clicks took effect", ready,
             [&](KeyTrain& train)
             {
                 for (const std::string& key : c.keys)
                     train.Tap(key, Milliseconds(40));
             });
        steps.When(
            "the keys were taken", [] { return true; },
            [&]
            {
                openAfter = dialog.IsModal();
                calendarAfter = combo->IsPopupShown();
                fieldAfter = combo->GetValue();
                hoursAfter = dialog.m_TrackHoursField->GetValue();
                if (openAfter)
                    DialogDriver::Click(dialog.m_OKButton);
            });
        steps.Run([&] { result = dialog.ShowModal(); });
        EXPECT_TRUE(openAfter) << "the dialog closed";
        EXPECT_FALSE(calendarAfter) << "the calendar stayed open";
        EXPECT_EQ(hoursAfter, "6");
        EXPECT_EQ(result, wxID_OK) << "OK did not close the dialog";
        if (result != wxID_OK)
            continue;
        EXPECT_EQ(dialog.m_TrackHours, 6);
        EXPECT_EQ(UtcFields(dialog.m_Start), std::string(c.date) + " 12:25:40");
        wxDateTime date;
        date.ParseISODate(c.date);
        EXPECT_EQ(fieldBefore, Shown(UtcDateTime(2008, 9, 20, 12, 0, 0)));
        EXPECT_EQ(fieldAfter, Shown(date)) << "the date field shows another day";
        if (!heard.empty())
        {
            EXPECT_EQ(Shown(heard.back()), Shown(date))
                << "the date's last change heard of is of another day";
        }
    }
}

// A chooser opened by a click on its button, or a text field's context menu
// opened by a right-click, then Escape: that closes alone, and the dialog
// under it stays open as it was.
TEST_F(TrackSettingsKeysTest, EscapeInAChooserOrAContextMenuLeavesTheDialogOpen)
{
    const struct
    {
        const char* what;
        const char* dialog; // the track settings or the display options
        std::function<wxWindow*(wxDialog&)> target;
        bool menu; // a right-click on a text field; else a click on a button
    } cases[] = {
        {"the track settings' colour chooser", TrackSettings,
         [](wxDialog& d) { return static_cast<TLETrackSetDlg&>(d).m_ColourButton; }, false},
        {"a context menu of the track settings' Track Length field", TrackSettings,
         [](wxDialog& d) { return static_cast<TLETrackSetDlg&>(d).m_TrackHoursField; }, true},
        {"the display options' colour chooser", Options,
         [](wxDialog& d) { return static_cast<OptionsDlg&>(d).m_BackColourButton; }, false},
        {"the display options' font chooser", Options,
         [](wxDialog& d) { return static_cast<OptionsDlg&>(d).m_TitleFontButton; }, false},
        {"a context menu of the display options' title field", Options,
         [](wxDialog& d) { return static_cast<OptionsDlg&>(d).m_TitleText; }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool track = std::string(c.dialog) == TrackSettings;
        std::unique_ptr<TLETrackSetDlg> trackDialog;
        if (track)
        {
            trackDialog = std::make_unique<TLETrackSetDlg>(m_frame, -1, TrackSettings);
            WriteAsMainWindow(*trackDialog);
        }
        wxWindow* target = nullptr;
        std::unique_ptr<RightClick> rightClick;
        bool shown = false, openAfter = false, closedByEscape = true;
        int looks = 0;
        Steps steps;
        steps.When("the dialog takes keys", TakesKeys(c.dialog),
                   [&]
                   {
                       target = c.target(*ShownWxDialog(c.dialog));
                       // The page that holds it, when it is on one.
                       for (wxWindow* page = target; page && page->GetParent();
                            page = page->GetParent())
                           if (auto* const pages = dynamic_cast<wxNotebook*>(page->GetParent()))
                               pages->SetSelection(pages->FindPage(page));
                   });
        steps.When(
            "the target is on the screen", [&] { return target->IsShownOnScreen(); },
            [&]
            {
                Waits::Drawn(*target);
                const wxPoint at = CentreOf(*target);
                if (c.menu)
                {
                    rightClick = std::make_unique<RightClick>(at.x, at.y);
                    return;
                }
                m_train = std::make_unique<KeyTrain>();
                m_train->Click(at.x, at.y);
                m_train->Start();
            });
        Send(
            steps, "the chooser or the menu has the keyboard",
            [&]
            {
                if (c.menu)
                    return ShownMenuWidget() != nullptr;
                GtkWidget* const chooser = ShownChooser();
                return chooser && gtk_window_is_active(GTK_WINDOW(chooser));
            },
            [&](KeyTrain& train)
            {
                shown = true;
                train.Tap("Escape");
            });
        steps.When(
            "the chooser or the menu closed",
            [&]
            {
                if (c.menu ? !ShownMenuWidget() : !ShownChooser())
                    return true;
                // The toolkit runs them in loops of its own that only they
                // end: one that Escape left open is closed here at last, so
                // that the test ends.
                if (++looks > 3000)
                {
                    closedByEscape = false;
                    if (GtkWidget* const chooser = ShownChooser())
                        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
                    if (GtkWidget* const menu = ShownMenuWidget())
                        gtk_menu_popdown(GTK_MENU(menu));
                }
                return false;
            },
            [&]
            {
                // The dialog had the time to follow, had Escape reached it.
                Waits::DisplayCaughtUp();
                Waits::Queued();
                wxDialog* const dialog = ShownWxDialog(c.dialog);
                openAfter = dialog != nullptr;
                if (dialog)
                    dialog->EndModal(wxID_CANCEL);
            });
        steps.Run(
            [&]
            {
                if (track)
                    trackDialog->ShowModal();
                else
                {
                    wxCommandEvent event(wxEVT_MENU, ID_OPTIONS);
                    m_frame->ProcessWindowEvent(event);
                }
            });
        EXPECT_TRUE(shown) << "the chooser or the menu never had the keyboard";
        EXPECT_TRUE(closedByEscape) << "Escape left it open";
        EXPECT_TRUE(openAfter) << "Escape closed the dialog too";
        if (trackDialog)
        {
            EXPECT_EQ(trackDialog->m_Colour, wxColour(0, 255, 0));
        }
        Waits::Queued();
    }
}
