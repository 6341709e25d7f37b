// A picture of a window as GTK paints it, saved as OutputDir()/name.png by
// the shared picture saver. The GTK function is looked up in the running
// process: the tests do not link GTK themselves.
#pragma once

#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <dlfcn.h>

inline void SaveWindowPicture(wxWindow& window, const wxString& name)
{
    using Draw = void (*)(void* widget, void* cairo);
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    ASSERT_NE(draw, nullptr);
    Waits::Shown(window);
    wxBitmap picture(window.GetSize(), 24);
    {
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        draw(window.GetHandle(), memory.GetHandle());
    }
    TestSupport::SavePicture(picture.ConvertToImage(), name);
}
