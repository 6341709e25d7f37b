// What the display-options tests share: a script that answers the modal
// dialogs in order (the options dialog itself is shown and driven through
// its controls; the colour, font and file choosers are answered), control
// helpers that act as a click or a typed entry would, and a picture of a
// window for a person to look at.
#pragma once

#include "Pelorin/OptionsDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/image.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <dlfcn.h>

#include <functional>
#include <memory>
#include <vector>

namespace OptionsTest
{

using DialogDriver::DialogScript;

// Shows the options dialog; once it runs, `steps` work its controls.
inline DialogScript::Step DriveOptions(std::function<void(OptionsDlg&)> steps)
{
    return DialogDriver::Drive<OptionsDlg>(std::move(steps));
}

// The dialog shown for real (the one a test itself shows under a script).
inline DialogScript::Step LetShow()
{
    return [](wxDialog*) { return int(wxID_NONE); };
}

// GTK's colour, as its choosers take it.
struct NativeRgba
{
    double red, green, blue, alpha;
};

// Puts the colour into wxGTK's native colour dialog (a colour selection
// dialog, or a colour chooser in newer builds). The GTK functions are looked
// up in the running process: the tests do not link GTK themselves.
inline bool SetNativeColour(void* widget, const NativeRgba& rgba)
{
    using GetType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using GetSelection = void* (*)(void*);
    using SetRgba = void (*)(void*, const NativeRgba*);
    auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    auto isA = reinterpret_cast<IsA>(find("g_type_check_instance_is_a"));
    auto selectionDialogType =
        reinterpret_cast<GetType>(find("gtk_color_selection_dialog_get_type"));
    auto chooserType = reinterpret_cast<GetType>(find("gtk_color_chooser_get_type"));
    if (!widget || !isA)
        return false;
    if (selectionDialogType && isA(widget, selectionDialogType()))
    {
        auto selection = reinterpret_cast<GetSelection>(
            find("gtk_color_selection_dialog_get_color_selection"))(widget);
        auto set = reinterpret_cast<SetRgba>(find("gtk_color_selection_set_current_rgba"));
        if (!selection || !set)
            return false;
        set(selection, &rgba);
        return true;
    }
    if (chooserType && isA(widget, chooserType()))
    {
        auto set = reinterpret_cast<SetRgba>(find("gtk_color_chooser_set_rgba"));
        if (!set)
            return false;
        set(widget, &rgba);
        return true;
    }
    return false;
}

// The colour chooser answered with a colour. wxGTK reads the colour back
// from its native chooser on OK, so the answer goes there.
inline DialogScript::Step ChooseColour(const wxColour& colour, wxColour* offered = nullptr,
                                       int button = wxID_OK)
{
    return [colour, offered, button](wxDialog* dialog)
    {
        auto* chooser = dynamic_cast<wxColourDialog*>(dialog);
        EXPECT_NE(chooser, nullptr) << "not a colour chooser: " << dialog->GetTitle();
        if (!chooser)
            return int(wxID_CANCEL);
        EXPECT_TRUE(chooser->GetColourData().GetChooseFull());
        if (offered)
            *offered = chooser->GetColourData().GetColour();
        if (button != wxID_OK)
            return button;
        const NativeRgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                              1.0};
        EXPECT_TRUE(SetNativeColour(chooser->GetHandle(), rgba));
        chooser->GetColourData().SetColour(colour);
        return int(wxID_OK);
    };
}

// The font chooser answered with a font (or cancelled).
inline DialogScript::Step ChooseFont(const wxFont& font, wxFont* offered = nullptr,
                                     int button = wxID_OK)
{
    return [font, offered, button](wxDialog* dialog)
    {
        auto* chooser = dynamic_cast<wxFontDialog*>(dialog);
        EXPECT_NE(chooser, nullptr) << "not a font chooser: " << dialog->GetTitle();
        if (!chooser)
            return int(wxID_CANCEL);
        if (offered)
            *offered = chooser->GetFontData().GetInitialFont();
        if (button == wxID_OK)
            chooser->GetFontData().SetChosenFont(font);
        return button;
    };
}

// A file dialog answered with a path (or cancelled); `folder` receives the
// folder it opened in.
inline DialogScript::Step ChooseFile(const wxString& path, wxString* folder = nullptr,
                                     wxString* title = nullptr, int button = wxID_OK)
{
    return [path, folder, title, button](wxDialog* dialog)
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_NE(files, nullptr) << "not a file dialog: " << dialog->GetTitle();
        if (!files)
            return int(wxID_CANCEL);
        if (folder)
            *folder = files->GetDirectory();
        if (title)
            *title = files->GetMessage();
        if (button == wxID_OK)
            files->SetPath(path);
        return button;
    };
}

// A click on a check box or radio button, as the control itself sends it.
inline void Tick(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

inline void Pick(wxRadioButton* radio)
{
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

// Text typed into a field and the field left (the validator rewrites it).
inline void Type(wxTextCtrl* field, const wxString& text)
{
    field->ChangeValue(text);
}

// Whether the field's validator lets the character be typed at the end of
// the text it holds.
inline bool Accepts(wxTextCtrl* field, wxChar ch)
{
    field->SetInsertionPointEnd();
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = ch;
    event.m_uniChar = ch;
    event.SetEventObject(field);
    return !field->GetEventHandler()->ProcessEvent(event);
}

// Whether the control is enabled after the idle-time update of the dialog.
inline bool Enabled(OptionsDlg& dialog, wxWindow* control)
{
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return control->IsEnabled();
}

// A picture of the window as GTK draws it, saved in the test output. The
// window is drawn into an image of its own (a copy of the screen would show
// whatever the display last composed); cairo and GTK are looked up in the
// running process, as above.
inline void SavePicture(wxWindow& window, const wxString& name)
{
    window.Refresh();
    Waits::Drawn(window);
    auto find = [](const char* symbol) { return dlsym(RTLD_DEFAULT, symbol); };
    using Create = void* (*)(int, int, int);
    using Context = void* (*)(void*);
    using Draw = void (*)(void*, void*);
    using Release = void (*)(void*);
    using Data = unsigned char* (*)(void*);
    using Stride = int (*)(void*);
    auto create = reinterpret_cast<Create>(find("cairo_image_surface_create"));
    auto context = reinterpret_cast<Context>(find("cairo_create"));
    auto draw = reinterpret_cast<Draw>(find("gtk_widget_draw"));
    auto destroyContext = reinterpret_cast<Release>(find("cairo_destroy"));
    auto flush = reinterpret_cast<Release>(find("cairo_surface_flush"));
    auto destroySurface = reinterpret_cast<Release>(find("cairo_surface_destroy"));
    auto data = reinterpret_cast<Data>(find("cairo_image_surface_get_data"));
    auto stride = reinterpret_cast<Stride>(find("cairo_image_surface_get_stride"));
    using Allocated = int (*)(void*);
    auto allocatedWidth = reinterpret_cast<Allocated>(find("gtk_widget_get_allocated_width"));
    auto allocatedHeight = reinterpret_cast<Allocated>(find("gtk_widget_get_allocated_height"));
    ASSERT_TRUE(create && context && draw && destroyContext && flush && destroySurface && data &&
                stride && allocatedWidth && allocatedHeight);
    // A window that has just grown (the options dialog grows to the page
    // shown) is drawn only once GTK has laid it out at its new size: before,
    // gtk_widget_draw refused and the picture stayed black.
    // (The client area is GTK's widget of its own below a frame's bars.)
    const wxSize client = window.GetClientSize();
    void* area = window.m_wxwindow ? window.m_wxwindow : window.GetHandle();
    Waits::Until(
        [&] { return allocatedWidth(area) == client.x && allocatedHeight(area) == client.y; },
        "GTK to lay the window out at its new size");
    const wxSize size = window.GetSize();
    constexpr int Rgb24 = 1; // CAIRO_FORMAT_RGB24: 32 bits a pixel, blue first in memory
    void* surface = create(Rgb24, size.x, size.y);
    void* cr = context(surface);
    draw(window.GetHandle(), cr);
    destroyContext(cr);
    flush(surface);
    wxImage picture(size.x, size.y);
    const unsigned char* pixels = data(surface);
    const int rowBytes = stride(surface);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const unsigned char* p = pixels + y * rowBytes + 4 * x;
            picture.SetRGB(x, y, p[2], p[1], p[0]);
        }
    destroySurface(surface);
    TestSupport::SavePicture(picture, name);
}

} // namespace OptionsTest
