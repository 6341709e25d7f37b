// The layers a chart keeps from one drawing for the next: the pixels of a
// raster operation (combined again with whatever lies beneath) and a whole
// picture drawn over the bitmap's fill. Each layer holds one value of all
// that its drawing reads, and the drawing is a plain function of that value
// and the canvas, which the canvas calls (PlotPanel::DrawKept,
// PlotPanel::ResetBitmapTo): an input cannot reach the drawing without being
// in the value, so none can be missing when the values are compared.
#pragma once

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

#include <array>
#include <cstdint>
#include <vector>

class PlotPanel;

// The canvas state a drawing of lines reads: the bitmap, plot area, world
// window, polar set-up and marker size, the clipping, and the pens and
// brushes (the canvas's, and the DC's, which a caller may set directly).
struct PlotFrame
{
    std::array<int, 15> pixels{};
    std::array<double, 15> world{};
    std::array<bool, 3> flags{}; // clipping, polar, a clipping box
    wxPen pen, dcPen;
    wxBrush brush, dcBrush;

    bool operator==(const PlotFrame& other) const
    {
        return pixels == other.pixels && world == other.world && flags == other.flags &&
               pen == other.pen && dcPen == other.dcPen && brush == other.brush &&
               dcBrush == other.dcBrush;
    }
};

// What a kept drawing left: for a raster operation the pixels it drew with
// where they lie, for a picture every pixel, row by row.
struct KeptPixels
{
    unsigned generation = 0; // the canvas's when kept; 0 when nothing is
    wxRasterOperationMode mode = wxCOPY;
    int width = 0, height = 0; // the bitmap's size when kept
    std::vector<std::uint32_t> where; // y * width + x
    std::vector<std::uint32_t> drawn; // coverage and colour, taken back from premultiplied form
    // What each pixel held beneath when last combined, and what it became:
    // the same pixel beneath gives the same result.
    std::vector<std::uint32_t> beneath, result;
    double currentX = 0, currentY = 0; // the current point after the drawing
    int currentPixelX = 0, currentPixelY = 0;
};

// One kept layer. Inputs is a value type with operator== holding all that
// the drawing reads besides the canvas frame (for a picture, `fill` among
// them: the colour it is drawn over).
template <typename Inputs>
struct KeptLayer
{
    using Value = Inputs;
    using Draw = void (*)(PlotPanel&, const Inputs&); // a plain function: it reads nothing else
    explicit KeptLayer(const char* what) : name(what) {}
    const char* name; // as the canvas counts what it served (PlotPanel::ServedFromKept)
    PlotFrame frame;
    Inputs inputs{};
    KeptPixels pixels;
};

// The inputs of a drawing that reads nothing but the canvas frame.
struct FrameOnly
{
    bool operator==(const FrameOnly&) const { return true; }
};
