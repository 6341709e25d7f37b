// A plot canvas of a given client size for drawing tests, and pixel probes.
#pragma once

#include "Common/PlotPanel.h"

#include <wx/frame.h>
#include <wx/image.h>

#include <string>

namespace PlotTest
{

// A canvas inside a host panel (which does no layout of its own), so its
// size is exactly the one asked for. The frame is never shown unless asked.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    PlotPanel& operator*() { return *panel; }
    PlotPanel* operator->() { return panel; }
    // The bitmap as it stands now.
    wxImage Image() const;
    // Saves the bitmap as build/test-output/<name>.png for a person to look at.
    void SaveForViewing(const std::string& name) const;
    // Sets up a full-sky disc over the plot area as the main window does,
    // clipping removed.
    void MakePolar();

    wxFrame* frame;
    wxWindow* host;
    PlotPanel* panel;
};

bool IsDark(const wxImage& image, int x, int y);
bool IsWhite(const wxImage& image, int x, int y);
// Whether any pixel of the box (inclusive) is dark.
bool AnyDark(const wxImage& image, int x0, int y0, int x1, int y1);
// The number of separate dark runs along a row from x0 to x1.
int DarkRunsInRow(const wxImage& image, int y, int x0, int x1);
int DarkRunsInColumn(const wxImage& image, int x, int y0, int y1);
// "(r,g,b)" for failure messages.
std::string Rgb(const wxImage& image, int x, int y);

} // namespace PlotTest
