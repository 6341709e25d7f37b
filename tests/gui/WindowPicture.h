// A picture of a window as GTK paints it, for a person to look at in
// build/test-output. A picture of one colour shows nothing and fails the
// test. The GTK function is looked up in the running process: the tests do
// not link GTK themselves.
#pragma once

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <set>

inline void SaveWindowPicture(wxWindow& window, const wxString& name)
{
    using Draw = void (*)(void* widget, void* cairo);
    static const auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    ASSERT_NE(draw, nullptr);
    TestSupport::PumpEvents(200);
    wxBitmap picture(window.GetSize(), 24);
    {
        wxMemoryDC memory(picture);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        draw(window.GetHandle(), memory.GetHandle());
    }
    const wxImage image = picture.ConvertToImage();
    std::set<unsigned long> colours;
    for (int i = 0; i < image.GetWidth() * image.GetHeight() && colours.size() < 2; ++i)
    {
        const unsigned char* p = image.GetData() + 3 * i;
        colours.insert((static_cast<unsigned long>(p[0]) << 16) | (p[1] << 8) | p[2]);
    }
    EXPECT_GT(colours.size(), 1u) << name << " is of one colour";
    EXPECT_TRUE(image.SaveFile(TestSupport::OutputDir() + "/" + name, wxBITMAP_TYPE_PNG));
}
