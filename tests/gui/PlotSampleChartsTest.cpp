// Renders sample charts into build/test-output for a person to look at: the
// horizon chart's axes and labels, the full-sky grid, both mount grids and
// text at several angles. Each also probes a few pixels of what it drew (the
// colours at known places); the geometry is tested elsewhere.
#include "Common/PlotPanel.h"
#include "tests/gui/PlotCanvasSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using PlotTest::Canvas;

namespace
{

// The same constants draw the charts and check them. In at least one channel they are more than 24
// apart, the default tolerance below, so one cannot pass for another; sky and grid are closest,
// with a largest difference of 100 in blue.
const wxColour kSky(164, 214, 228);
const wxColour kGround(95, 67, 46);
const wxColour kTrack(255, 0, 0);
const wxColour kGrid(128, 128, 128);

// Whether a pixel of the box (inclusive, clipped to the image) is within
// tolerance of the colour.
bool AnyNear(const wxImage& image, const wxColour& colour, int x0, int y0, int x1, int y1,
             int tolerance = 24)
{
    // Clipping the bounds lets callers pass boxes that reach past the image. Each channel is
    // compared on its own: with the default of 24, a red of 164 accepts 140 to 188.
    for (int y = std::max(y0, 0); y <= std::min(y1, image.GetHeight() - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, image.GetWidth() - 1); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
                std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance)
                return true;
    return false;
}

bool Near(const wxImage& image, const wxColour& colour, int x, int y)
{
    // A box of one pixel with a tighter tolerance, for places where the colour should be flat.
    return AnyNear(image, colour, x, y, x, y, 8);
}

void ExpectWritten(const std::string& name)
{
    // SaveForViewing is given the bare name; the picture is expected as a PNG in the output
    // directory.
    EXPECT_TRUE(wxFileName::FileExists(TestSupport::OutputDir() + "/" + name + ".png")) << name;
}

} // namespace

TEST(PlotSampleCharts, HorizonChartWithAxesGridAndLabels)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    p.Clear(*wxWHITE);
    p.SetTextSize(1.6);
    p.alignH = 1;
    // The title is centred on 66.67, half of the default world width of 133.33. It is drawn before
    // SetPlotArea because it lies above the plot area, where the clip would cut it off.
    p.MoveTo(66.67, 94);
    p.DrawText("Horizon chart: elevation over azimuth");

    p.SetPlotArea(15, 127, 15, 82);
    // The plot area is set in the default frame first; this then maps azimuth and elevation onto
    // that same rectangle.
    p.SetWorld(0, 360, 0, 90);
    p.SetFillColour(kSky);
    PlotPoint sky[] = {{0, 0}, {360, 0}, {360, 90}, {0, 90}};
    p.DrawPolygon(sky, 4);
    // A horizon profile.
    std::vector<PlotPoint> ground;
    // The points at elevation 0 on both sides close the profile along the bottom edge. Later
    // drawing covers earlier drawing, so the order is sky, ground, pass and then axes, grid and
    // labels.
    ground.push_back({0, 0});
    for (int a = 0; a <= 360; a += 10)
        ground.push_back({double(a), 4 + 3 * std::sin(a * 0.05) + (a > 200 && a < 260 ? 9 : 0)});
    ground.push_back({360, 0});
    p.SetFillColour(kGround);
    // The pen takes the ground colour too, or the polygon would get an outline in another colour.
    p.SetColour(kGround);
    p.DrawPolygon(ground.data(), int(ground.size()));
    // A pass.
    p.SetColour(kTrack);
    p.SetLineWidth(2);
    p.MoveTo(20, 0);
    for (int i = 0; i <= 100; ++i)
    {
        // The pass runs from azimuth 20 to 180 and peaks at i = 50, at azimuth 100 and elevation
        // 62, where the track is probed below.
        const double a = 20 + i * 1.6;
        const double e = 62 * std::sin(i * 3.14159265358979 / 100);
        p.LineTo(a, e);
        if (i % 10 == 0)
            p.DrawMarker(a, e);
    }
    // The pen is shared by all drawing calls, so the track's width and colour have to be undone
    // before the axes.
    p.SetLineWidth(1);
    p.SetColour(*wxBLACK);
    p.DrawAxes(0, 0, 10, 5, 15, 15);
    p.DrawAxes(360, 0, 10, 5, 15, 15);
    p.SetColour(kGrid);
    p.DrawGrid(30, 10);
    p.SetColour(*wxBLACK);
    p.DrawAxisLabels(0, 0, 360, 90, 30, 10);
    canvas.SaveForViewing("plot_horizon_chart");
    ExpectWritten("plot_horizon_chart");

    // Before, only that a file was written was checked.
    const wxImage image = canvas.Image();
    const int x30 = p.WorldToPixelX(30), y45 = p.WorldToPixelY(45);
    // Elevation 45 lies midway between the grid lines at 40 and 50, so grey found here belongs to
    // the vertical line at 30.
    EXPECT_TRUE(AnyNear(image, kGrid, x30 - 1, y45, x30 + 1, y45)) << "grid line at 30 degrees";
    EXPECT_TRUE(Near(image, kSky, p.WorldToPixelX(45), p.WorldToPixelY(75)))
        << PlotTest::Rgb(image, p.WorldToPixelX(45), p.WorldToPixelY(75));
    // The hill between 200 and 260 is what makes this point ground: at 230 the profile is about 4
    // - 2.6 + 9 = 10.4, and without the hill it would be about 1.4, below the probe at 3.
    EXPECT_TRUE(Near(image, kGround, p.WorldToPixelX(230), p.WorldToPixelY(3)))
        << PlotTest::Rgb(image, p.WorldToPixelX(230), p.WorldToPixelY(3));
    const int xTop = p.WorldToPixelX(100), yTop = p.WorldToPixelY(62);
    EXPECT_TRUE(AnyNear(image, kTrack, xTop - 3, yTop - 3, xTop + 3, yTop + 3)) << "the pass";
    EXPECT_TRUE(PlotTest::AnyDark(image, p.plotLeft - 3, y45, p.plotLeft + 1, y45)) << "axis";
    // The box stops 4 pixels left of the plot area, so the axis line itself cannot count as the
    // label.
    EXPECT_TRUE(PlotTest::AnyDark(image, 0, p.WorldToPixelY(90) - 12, p.plotLeft - 4,
                                  p.WorldToPixelY(90) + 12))
        << "the label 90 left of the axis";
}

TEST(PlotSampleCharts, FullSkyGridAndLabels)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    p.Clear(*wxWHITE);
    canvas.MakePolar();
    // Brush and pen are set on the DC directly, past the panel, to get a disc without an outline.
    // The panel's own pen has to be put back before its line calls are used again.
    p.dc->SetBrush(wxBrush(kSky));
    p.dc->SetPen(*wxTRANSPARENT_PEN);
    p.dc->DrawCircle(p.polarCentreX, p.polarCentreY, p.polarRadius);
    p.dc->SetPen(p.pen);
    p.SetColour(kTrack);
    // Azimuth runs from 300 to 450, which is 90 after one full turn, so the track crosses north at
    // 360 without a jump.
    p.MoveTo(300, 0);
    for (int i = 1; i <= 60; ++i)
        p.LineTo(300 + i * 2.5, 70 * std::sin(i * 3.14159265358979 / 60));
    p.SetColour(kGrid);
    p.DrawPolarGrid(1, 2, 10, 10);
    p.SetColour(*wxBLACK);
    p.DrawPolarLabels(10, 10);
    canvas.SaveForViewing("plot_full_sky");
    ExpectWritten("plot_full_sky");

    const wxImage image = canvas.Image();
    const int cx = p.polarCentreX, cy = p.polarCentreY, r = p.polarRadius;
    EXPECT_TRUE(Near(image, *wxWHITE, 2, 2)) << "outside the sky disc";
    // A label or another dark line may cover the grey at this spot, so either colour counts as the
    // diameter.
    EXPECT_TRUE(PlotTest::AnyDark(image, cx + r / 2 - 2, cy - 2, cx + r / 2 + 2, cy + 2) ||
                AnyNear(image, kGrid, cx + r / 2 - 2, cy - 2, cx + r / 2 + 2, cy + 2))
        << "the east-west diameter";
    // The probe lies above the centre, the southern half, which the track through the north does
    // not touch. The box is larger than one pixel so that a grid line crossing it cannot hide the
    // sky.
    EXPECT_TRUE(AnyNear(image, kSky, cx + r / 4, cy - r / 4 - 5, cx + r / 4 + 10, cy - r / 4 + 5))
        << "the sky between the grid lines";
    EXPECT_TRUE(AnyNear(image, kTrack, 0, 0, image.GetWidth() - 1, image.GetHeight() - 1))
        << "the pass";
}

TEST(PlotSampleCharts, MountGridsOfBothMountTypes)
{
    for (bool xOverY : {true, false})
    {
        // Each mount type gets a new canvas, so the second picture holds nothing of the first
        // grid.
        Canvas canvas(1000, 700);
        PlotPanel& p = *canvas;
        p.Clear(*wxWHITE);
        canvas.MakePolar();
        p.SetColour(kGrid);
        p.DrawMountGrid(1, 2, 10, xOverY);
        p.SetColour(*wxBLACK);
        p.DrawMountLabels(10);
        // The title is ordinary text at a pixel position, so the polar transform is switched off
        // before it is placed.
        p.polar = false;
        p.alignH = 0;
        p.alignV = 2;
        p.MoveToPixel(10, 10);
        p.DrawText(xOverY ? "X over Y mount" : "Y over X mount");
        const std::string name = xOverY ? "plot_mount_x_over_y" : "plot_mount_y_over_x";
        canvas.SaveForViewing(name);
        ExpectWritten(name);

        const wxImage image = canvas.Image();
        const int cx = p.polarCentreX, cy = p.polarCentreY, r = p.polarRadius;
        // The strip is a single row, 7 pixels wide, halfway up from the centre, so a vertical line
        // through the zenith has to cross it. Dark is accepted too, since labels are drawn over
        // the grid.
        EXPECT_TRUE(AnyNear(image, kGrid, cx - 3, cy - r / 2, cx + 3, cy - r / 2) ||
                    PlotTest::AnyDark(image, cx - 3, cy - r / 2, cx + 3, cy - r / 2))
            << "a line through the zenith";
        EXPECT_TRUE(PlotTest::AnyDark(image, 8, 8, 200, 40)) << "the title text";
        EXPECT_TRUE(Near(image, *wxWHITE, image.GetWidth() - 3, image.GetHeight() - 3));
    }
}

TEST(PlotSampleCharts, TextAtSeveralAnglesAndAlignments)
{
    Canvas canvas(800, 600);
    PlotPanel& p = *canvas;
    p.Clear(*wxWHITE);
    p.SetTextSize(1.8);
    const int angles[] = {0, 450, 900, 1350, 1800, 2250, 2700, 3150};
    // The texts run out from one point like spokes. The two leading blanks keep the middle free,
    // and alignV = 1 centres each text on its ray.
    for (int i = 0; i < 8; ++i)
    {
        p.textAngle = angles[i];
        p.alignH = 0;
        p.alignV = 1;
        p.MoveToPixel(400, 300);
        p.DrawText(wxString::Format("  angle %d", angles[i] / 10));
    }
    // The nine alignments round marked points.
    p.textAngle = 0;
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v)
        {
            // The crosses run from (80,40) to (300,140). Each is drawn in red before its black
            // text, so the picture shows where the text sits relative to its anchor.
            const int x = 80 + h * 110;
            const int y = 40 + v * 50;
            p.SetColour(*wxRED);
            p.MoveToPixel(x - 4, y);
            p.LineToPixel(x + 4, y);
            p.MoveToPixel(x, y - 4);
            p.LineToPixel(x, y + 4);
            p.SetColour(*wxBLACK);
            p.alignH = h;
            p.alignV = v;
            p.MoveToPixel(x, y);
            p.DrawText(wxString::Format("H%dV%d", h, v));
        }
    // Vertical text centred on a point, and an opaque background.
    p.SetColour(*wxRED);
    p.MoveToPixel(700, 380);
    p.LineToPixel(700, 420);
    p.MoveToPixel(680, 400);
    p.LineToPixel(720, 400);
    // Blue sets the vertical text apart from the red cross under it, which the check below relies
    // on.
    p.SetColour(*wxBLUE);
    p.textAngle = 900;
    p.alignH = 1;
    p.alignV = 1;
    p.MoveToPixel(700, 400);
    p.DrawText("vertical");
    p.textAngle = 0;
    p.alignH = 0;
    p.alignV = 2;
    p.SetTextBackground(wxColour(255, 255, 160));
    p.MoveToPixel(40, 540);
    p.DrawText("Opaque text background ");
    // An invalid colour switches the opaque background off again. The numbers then follow where
    // the left-aligned text ended, without a new MoveToPixel.
    p.SetTextBackground(wxNullColour);
    p.DrawNumber(5, 2, "f");
    p.DrawNumber(80, 2, "f");
    canvas.SaveForViewing("plot_text_angles");
    ExpectWritten("plot_text_angles");

    const wxImage image = canvas.Image();
    EXPECT_TRUE(PlotTest::AnyDark(image, 420, 285, 540, 315)) << "the text at angle 0";
    EXPECT_TRUE(AnyNear(image, *wxBLUE, 690, 340, 710, 460)) << "the vertical text";
    // The text hangs below row 540, so the rows 540 to 545 of this box are the ones that can show
    // its background.
    EXPECT_TRUE(AnyNear(image, wxColour(255, 255, 160), 40, 500, 300, 545, 4))
        << "the opaque background";
    // The box reaches 2 pixels around the first cross, whose arms are 4 long, so it stays within
    // the mark.
    EXPECT_TRUE(AnyNear(image, *wxRED, 78, 38, 82, 42, 40)) << "a marked point";
}
