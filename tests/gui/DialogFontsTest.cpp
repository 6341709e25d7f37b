// Every dialog of the program and the main window's control panel, walked
// control by control: bold are only the group-box titles and the controls
// the design names (the AMG dialog's OK and Cancel, the map's "+" and "-",
// the pickers' headings, the options' tabs and title label, the About
// box's version); every other control draws its text in the normal weight.
// Before, the AMG and map dialogs drew everything inside their boxes bold.
#include "Common/AMGEntryDlg.h"
#include "Common/AboutDialog.h"
#include "Common/CitySelectDlg.h"
#include "Common/ImagePanel.h"
#include "Common/SatSelectDlg.h"
#include "Common/TLETrackSetDlg.h"
#include "Pelorin/MainFrame.h"
#include "Pelorin/MapDlg.h"
#include "Pelorin/OptionsDlg.h"
#include "tests/gui/WindowPicture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <set>
#include <string>
#include <utility>

using namespace TestSupport;

namespace
{

// The weight GTK draws a native control's text in: the font of the
// widget's style (what wx set on it, or what it inherits from the widgets
// around it). The GTK functions are looked up in the running process: the
// tests do not link GTK themselves.
int StyleWeight(void* widget)
{
    using Context = void* (*)(void*);
    using Description = const void* (*)(void*);
    using Weight = int (*)(const void*);
    static const auto context =
        reinterpret_cast<Context>(dlsym(RTLD_DEFAULT, "gtk_widget_get_pango_context"));
    static const auto description =
        reinterpret_cast<Description>(dlsym(RTLD_DEFAULT, "pango_context_get_font_description"));
    static const auto weight =
        reinterpret_cast<Weight>(dlsym(RTLD_DEFAULT, "pango_font_description_get_weight"));
    if (!context || !description || !weight || !widget)
        return -1;
    return weight(description(context(widget)));
}

void* FrameLabel(void* frame)
{
    using Label = void* (*)(void*);
    static const auto label =
        reinterpret_cast<Label>(dlsym(RTLD_DEFAULT, "gtk_frame_get_label_widget"));
    return label ? label(frame) : nullptr;
}

bool IsNative(wxWindow* window)
{
    return dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxStaticText*>(window) ||
           dynamic_cast<wxButton*>(window) || dynamic_cast<wxCheckBox*>(window) ||
           dynamic_cast<wxRadioButton*>(window) || dynamic_cast<wxTextCtrl*>(window) ||
           dynamic_cast<wxSpinCtrl*>(window) || dynamic_cast<wxNotebook*>(window);
}

// Whether the window's text is drawn bold: a native control by its GTK
// style (a box by its title's), a window that draws itself by its font.
bool DrawnBold(wxWindow* window, std::string* how)
{
    const bool fontBold = window->GetFont().GetNumericWeight() >= wxFONTWEIGHT_SEMIBOLD;
    int style = -1;
    if (IsNative(window))
    {
        void* widget = window->GetHandle();
        if (dynamic_cast<wxStaticBox*>(window))
            widget = FrameLabel(widget);
        style = StyleWeight(widget);
    }
    *how = "font " + std::to_string(window->GetFont().GetNumericWeight()) + ", style " +
           std::to_string(style);
    return style >= 0 ? style >= 600 || fontBold : fontBold;
}

wxString Describe(wxWindow* window)
{
    wxString label = window->GetLabel();
    if (wxStaticBox* box = dynamic_cast<wxStaticBox*>(window))
        label = box->GetLabel();
    return window->GetClassInfo()->GetClassName() + wxString(" \"") + label + "\"";
}

// Every window below `top`, the list controls as one (their rows and header
// are drawn by the list).
void Walk(wxWindow* top, const std::set<wxWindow*>& bold, int* seen, int* boldSeen)
{
    for (wxWindow* child : top->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        std::string how;
        const bool drawnBold = DrawnBold(child, &how);
        const bool wanted = bold.count(child) > 0;
        EXPECT_EQ(drawnBold, wanted) << Describe(child) << " (" << how << ")";
        ++*seen;
        *boldSeen += wanted;
        if (!dynamic_cast<wxListCtrl*>(child))
            Walk(child, bold, seen, boldSeen);
    }
}

// The windows of `top` that are group boxes, with those named added.
std::set<wxWindow*> BoxesAnd(wxWindow* top, std::set<wxWindow*> named)
{
    for (wxWindow* child : top->GetChildren())
    {
        if (dynamic_cast<wxStaticBox*>(child))
            named.insert(child);
        if (!child->IsTopLevel())
        {
            const std::set<wxWindow*> below = BoxesAnd(child, {});
            named.insert(below.begin(), below.end());
        }
    }
    return named;
}

// Shown as the user sees it, then walked; `boxes` is how many group boxes
// the window holds, so a box built some other way is not missed.
void CheckWeights(wxWindow& window, wxWindow* top, size_t boxes, std::set<wxWindow*> named)
{
    SCOPED_TRACE(window.GetClassInfo()->GetClassName());
    window.Show();
    Waits::Shown(window);
    const size_t namedCount = named.size();
    const std::set<wxWindow*> bold = BoxesAnd(top, std::move(named));
    EXPECT_EQ(bold.size() - namedCount, boxes);
    int seen = 0;
    int boldSeen = 0;
    Walk(top, bold, &seen, &boldSeen);
    EXPECT_EQ(size_t(boldSeen), bold.size()) << "a bold control not below the window";
    EXPECT_GT(seen, int(bold.size())) << "no normal control walked";
    // A bold title fits its frame: GTK does not widen a box for it.
    for (wxWindow* shown : bold)
    {
        if (wxStaticBox* box = dynamic_cast<wxStaticBox*>(shown))
        {
            EXPECT_GE(box->GetSize().GetWidth(),
                      box->GetTextExtent(box->GetLabel()).GetWidth() + 10)
                << Describe(box);
        }
    }
}

TEST(DialogFonts, OnlyBoxTitlesAndTheNamedControlsAreBold)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    {
        AMGEntryDlg amg(parent, -1, "Enter AMG Coordinates");
        CheckWeights(amg, &amg, 2, {amg.FindWindow(wxID_OK), amg.FindWindow(wxID_CANCEL)});
        SaveWindowPicture(amg, "amg-dialog");
    }
    {
        MapDlg map(parent, -1, "Site Location");
        CheckWeights(map, &map, 2, {map.m_ZoomInButton, map.m_ZoomOutButton});
        SaveWindowPicture(map, "map-dialog");
    }
    {
        OptionsDlg options(parent, -1, "Pelorin View Options");
        for (size_t page = 0; page < options.m_Notebook->GetPageCount(); ++page)
        {
            SCOPED_TRACE(page);
            // Laid out once the dialog has painted it (below).
            options.m_Notebook->ChangeSelection(page);
            const size_t boxes[] = {2, 2, 1, 2, 1};
            std::set<wxWindow*> named;
            if (page == 0)
                named.insert(options.m_TitleLabel);
            CheckWeights(options, options.m_Notebook->GetPage(page), boxes[page], named);
        }
        // The tabs are bold, the rest of the dialog is not.
        std::string how;
        EXPECT_TRUE(DrawnBold(options.m_Notebook, &how)) << how;
        for (wxWindow* window : {static_cast<wxWindow*>(options.m_OKButton),
                                 static_cast<wxWindow*>(options.m_CancelButton),
                                 static_cast<wxWindow*>(options.m_HelpButton),
                                 static_cast<wxWindow*>(options.m_NoteText)})
            EXPECT_FALSE(DrawnBold(window, &how)) << Describe(window) << " (" << how << ")";
    }
    {
        TLETrackSetDlg track(parent, -1, "TLE Orbit Track Settings");
        track.m_TLE = {"ISS (ZARYA)",
                       "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927",
                       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537"};
        CheckWeights(track, &track, 3, {});
    }
    {
        SatSelectDlg sats(parent, -1, "Select Satellite");
        CheckWeights(sats, &sats, 0, {sats.m_SelectLabel});
    }
    {
        CitySelectDlg cities(parent, -1, "Select Location");
        CheckWeights(cities, &cities, 0, {cities.m_Label});
    }
    {
        AboutDialog about(parent, "Pelorin", "Pelorin 1.0.0", "Notice");
        CheckWeights(about, &about, 0, {about.versionLabel});
    }
    parent->Destroy();
    Waits::Gone(parent);
}

TEST(DialogFonts, TheControlPanelHasBoldGroupTitlesOnly)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path().utf8_str());
    MainFrame* frame = new MainFrame;
    frame->m_StartMaximised = false;
    CheckWeights(*frame, frame->m_ControlPanel, 3, {});
    frame->Destroy();
    Waits::Gone(frame);
}

} // namespace
