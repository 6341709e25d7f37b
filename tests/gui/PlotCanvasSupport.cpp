/*
 * Builds a plot panel of an exact pixel size on a hidden frame and reads back what was drawn on
 * it. A test draws through the panel, takes its bitmap as an image and hands that image to the
 * probes, which look at single pixels or boxes, or count dark runs along a line. The image is a
 * snapshot, so drawing done afterwards needs a new one.
 */
#include "tests/gui/PlotCanvasSupport.h"

#include "tests/support/TestSupport.h"

#include <algorithm>

namespace PlotTest
{

Canvas::Canvas(int width, int height)
{
    frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(400, 300));
    host = new wxWindow(frame, wxID_ANY);
    panel = new PlotPanel(host);
    panel->SetSize(0, 0, width, height);
    panel->ResetBitmap();
}

Canvas::~Canvas()
{
    // wxWidgets parents delete their children, so host and panel end with the frame and must not
    // be deleted here.
    frame->Destroy();
}

wxImage Canvas::Image() const
{
    return panel->bitmap->GetSubBitmap(wxRect(0, 0, panel->bitmap->GetWidth(),
                                              panel->bitmap->GetHeight()))
        .ConvertToImage();
}

void Canvas::SaveForViewing(const std::string& name) const
{
    TestSupport::SavePicture(Image(), name);
}

void Canvas::MakePolar()
{
    PlotPanel& p = *panel;
    p.SetPlotArea(40, 125, 4, 89);
    p.polar = true;
    p.polarCentreX = p.plotLeft + (p.plotRight - p.plotLeft) / 2;
    p.polarCentreY = p.plotTop + (p.plotBottom - p.plotTop) / 2;
    // Half of the shorter side keeps the disc inside the plot area, whatever its shape.
    p.polarRadius = static_cast<int>(std::min(p.plotWidth, p.plotHeight) / 2);
    p.centreElevation = 90;
    p.rimElevation = 0;
    p.elevationMax = 90;
    p.elevationMin = 0;
    // Elevation falls evenly from centre to rim: a radius of 603 gives 603 / 90 = 6.7 pixels per
    // degree.
    p.pixelsPerDegree = p.polarRadius / (p.centreElevation - p.rimElevation);
    // The region and the flag change together, so that the panel's record matches its context.
    p.dc->DestroyClippingRegion();
    p.clipping = false;
}

bool IsDark(const wxImage& image, int x, int y)
{
    // Pixels outside the image count as not dark, so a box may hang over the edge. IsWhite has no
    // such test and needs a pixel inside.
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    // The sum must be below 384: pure red, at 255, counts as dark, while a pale blue of
    // (164,214,228), at 606, does not.
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

bool AnyDark(const wxImage& image, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (IsDark(image, x, y))
                return true;
    return false;
}

int DarkRunsInRow(const wxImage& image, int y, int x0, int x1)
{
    // A run is counted at its first dark pixel, also when that is x0: dark, light, dark, dark
    // gives 2.
    int runs = 0;
    bool inRun = false;
    for (int x = x0; x <= x1; ++x)
    {
        const bool dark = IsDark(image, x, y);
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}

int DarkRunsInColumn(const wxImage& image, int x, int y0, int y1)
{
    int runs = 0;
    bool inRun = false;
    for (int y = y0; y <= y1; ++y)
    {
        const bool dark = IsDark(image, x, y);
        if (dark && !inRun)
            ++runs;
        inRun = dark;
    }
    return runs;
}

std::string Rgb(const wxImage& image, int x, int y)
{
    return "(" + std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) +
           "," + std::to_string(image.GetBlue(x, y)) + ")";
}

} // namespace PlotTest
