// The emulated raster operations of the plot canvas: combining in place on
// the bitmaps' surfaces draws exactly what combining through image copies
// draws, at the bitmap's edges, with nothing drawn, and with the scratch
// bitmap kept from one bitmap to the next.
#include "Common/PlotPanel.h"
#include "tests/gui/PlotCanvasSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/graphics.h>

#include <cstring>
#include <string>

using namespace PlotTest;

namespace
{

const wxColour kBackground(240, 15, 255);
const wxColour kPen(60, 255, 170);

// Stripes of other colours, then wide lines, a filled polygon, a circle and
// anti-aliased text under each emulated mode.
void DrawScene(PlotPanel& p)
{
    p.Clear(kBackground);
    p.SetColour(wxColour(30, 200, 90));
    p.SetFillColour(wxColour(30, 200, 90));
    const PlotPoint band[] = {{0, 0}, {40, 0}, {40, 100}, {0, 100}};
    p.DrawPolygon(band, 4);
    p.SetPlotArea(10, 125, 8, 92);

    const wxRasterOperationMode modes[] = {wxAND, wxAND_REVERSE, wxOR, wxXOR};
    for (int i = 0; i < 4; ++i)
    {
        const double y = 15 + 20 * i;
        p.SetColour(kPen);
        p.SetFillColour(wxColour(200, 100, 20));
        p.SetLineWidth(3);
        p.SetLogicalFunction(modes[i]);
        p.MoveTo(0, y);
        p.LineTo(130, y + 5);
        const PlotPoint triangle[] = {{50, y}, {70, y + 12}, {90, y}};
        p.DrawPolygon(triangle, 3);
        p.dc->SetBrush(*wxTRANSPARENT_BRUSH);
        p.dc->DrawCircle(p.WorldToPixelX(110), p.WorldToPixelY(y), 25);
        p.SetTextSize(3);
        p.MoveTo(15, y + 3);
        p.DrawText("Rim 123");
        p.SetLineWidth(1);
        p.SetLogicalFunction(wxCOPY);
    }
}

// The first pixel where the two images differ, or "" when they are the same.
std::string FirstDifference(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return "sizes differ";
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (Rgb(a, x, y) != Rgb(b, x, y))
                return "at (" + std::to_string(x) + "," + std::to_string(y) + "): " + Rgb(a, x, y) +
                       " against " + Rgb(b, x, y);
    return "";
}

cairo_surface_t* SurfaceOf(wxDC* dc)
{
    wxGraphicsContext* gc = dc->GetGraphicsContext();
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    return cr ? cairo_get_target(cr) : nullptr;
}

} // namespace

TEST(PlotPanelRasterOp, InPlaceCombiningDrawsWhatImageCopiesDraw)
{
    Canvas direct(640, 480);
    // Otherwise this compares the fallback with itself.
    cairo_surface_t* surface = SurfaceOf(direct->dc);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(cairo_surface_get_type(surface), CAIRO_SURFACE_TYPE_IMAGE);
    EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_RGB24);
    DrawScene(*direct);
    // Twice, so the second pass uses the kept scratch bitmap.
    direct->ResetBitmap();
    DrawScene(*direct);

    Canvas copied(640, 480);
    copied->directPixels = false;
    DrawScene(*copied);

    const wxImage a = direct.Image();
    const wxImage b = copied.Image();
    EXPECT_EQ(FirstDifference(a, b), "");

    // The text's edges are partly covered pixels: blended between the green
    // stripe (30,200,90) and the full result of AND on it, (28,200,42).
    int blended = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            blended += a.GetGreen(x, y) == 200 && a.GetBlue(x, y) > 42 && a.GetBlue(x, y) < 90;
    EXPECT_GT(blended, 0);
    direct.SaveForViewing("PlotPanelRasterOp");
}

// White ANDed with a blue pen of width 3 gives blue where the pen reaches.
TEST(PlotPanelRasterOp, EdgesOfTheBitmapAndNothingDrawn)
{
    struct Case
    {
        const char* name;
        wxPoint from, to;
        wxPoint blue[3]; // pixels that must come out blue
        bool drawn;      // false: the chart stays white
    };
    const Case cases[] = {
        {"right edge", {199, -20}, {199, 170}, {{199, 0}, {199, 75}, {198, 149}}, true},
        {"bottom edge", {-20, 149}, {220, 149}, {{0, 149}, {100, 148}, {199, 149}}, true},
        {"top left corner", {-10, -10}, {5, 5}, {{0, 0}, {1, 1}, {5, 5}}, true},
        {"wholly outside", {-50, -50}, {-10, -10}, {}, false},
        {"beyond the right", {230, 10}, {400, 140}, {}, false},
        {"nothing", {0, 0}, {0, 0}, {}, false},
    };
    for (bool directPixels : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (directPixels ? ", in place" : ", copies"));
            Canvas canvas(200, 150);
            PlotPanel& p = *canvas;
            p.directPixels = directPixels;
            p.SetColour(wxColour(0, 0, 255));
            p.SetLineWidth(3);
            p.SetLogicalFunction(wxAND);
            if (c.from != c.to)
            {
                p.MoveToPixel(c.from.x, c.from.y);
                p.LineToPixel(c.to.x, c.to.y);
            }
            p.SetLogicalFunction(wxCOPY);
            const wxImage image = canvas.Image();
            int notWhite = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    notWhite += IsWhite(image, x, y) ? 0 : 1;
            if (!c.drawn)
            {
                EXPECT_EQ(notWhite, 0);
                continue;
            }
            EXPECT_GT(notWhite, 0);
            for (const wxPoint& b : c.blue)
                EXPECT_EQ(Rgb(image, b.x, b.y), "(0,0,255)") << b.x << "," << b.y;
        }
}

// The scratch bitmap outlives the chart's bitmap: nothing drawn for an
// earlier bitmap may come back in a later one, whether the operation was
// dropped by the reset or drawn beyond a smaller bitmap.
TEST(PlotPanelRasterOp, KeptScratchStartsFromNothing)
{
    for (bool directPixels : {true, false})
    {
        SCOPED_TRACE(directPixels ? "in place" : "copies");
        Canvas canvas(300, 200);
        PlotPanel& p = *canvas;
        p.directPixels = directPixels;
        p.SetColour(wxColour(0, 0, 255));
        p.SetLogicalFunction(wxAND);
        p.MoveToPixel(0, 30);
        p.LineToPixel(299, 30);
        p.ResetBitmap(); // drops the open operation

        // A smaller bitmap, drawn on beyond its right and bottom edges.
        p.SetSize(0, 0, 150, 100);
        p.ResetBitmap();
        p.SetColour(wxColour(0, 0, 255));
        p.SetLineWidth(3);
        p.SetLogicalFunction(wxAND);
        p.MoveToPixel(0, 60);
        p.LineToPixel(299, 60);
        p.MoveToPixel(200, 0);
        p.LineToPixel(200, 199);
        p.MoveToPixel(20, 0);
        p.LineToPixel(20, 199);
        p.SetLogicalFunction(wxCOPY);
        EXPECT_EQ(Rgb(canvas.Image(), 149, 60), "(0,0,255)");

        // Back to the first size: an operation over the whole bitmap.
        p.SetSize(0, 0, 300, 200);
        p.ResetBitmap();
        p.SetColour(wxColour(0, 0, 255));
        p.SetLogicalFunction(wxAND);
        p.MoveToPixel(0, 0);
        p.LineToPixel(299, 199);
        p.SetLogicalFunction(wxCOPY);
        const wxImage image = canvas.Image();
        EXPECT_EQ(Rgb(image, 150, 100), "(0,0,255)") << "the diagonal";
        for (const wxPoint& white : {wxPoint(10, 30), wxPoint(250, 30), wxPoint(250, 60),
                                     wxPoint(200, 150), wxPoint(20, 150), wxPoint(20, 50)})
            EXPECT_TRUE(IsWhite(image, white.x, white.y)) << white.x << "," << white.y;
    }
}
