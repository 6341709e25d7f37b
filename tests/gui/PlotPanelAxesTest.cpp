// Axes, grids and their labels on the plot canvas, checked by the pixels
// they leave: tick counts and lengths, grid lines, label places, the polar
// and mount grids, and steps that used to make the loops run for ever.
#include "Common/MathHelpers.h"
#include "Common/PlotPanel.h"
#include "tests/gui/PlotCanvasSupport.h"

#include <gtest/gtest.h>

using namespace PlotTest;

namespace
{

// A horizon-chart frame whose world window ends inside the clipping
// rectangle, so the last tick at xMax can be seen.
void HorizonFrame(PlotPanel& p, double xMax, double yMax)
{
    p.SetPlotArea(15, 127, 15, 82);
    p.plotOriginX = 20;
    p.SetWorld(0, xMax, 0, yMax);
}

} // namespace

TEST(PlotAxes, TicksAreLongWhereMajorAndTheCanvasClipsAfterwards)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    HorizonFrame(p, 20, 90);
    // Clipping is turned off first, so the checks at the end show that DrawAxes itself turned it
    // on again.
    p.clipping = false;
    p.dc->DestroyClippingRegion();
    p.DrawAxes(0, 45, 1, 0, 5, 0); // x axis through the middle: ticks on both sides

    const wxImage image = canvas.Image();
    const int row = p.WorldToPixelY(45);
    // The distance from the axis tells the two tick lengths apart. Rows 2 and 3 pixels away cut
    // all 21 ticks from 0 to 20, rows 4 to 6 away cut only the five major ones, and row 7 is past
    // them all.
    EXPECT_EQ(DarkRunsInRow(image, row - 2, p.plotLeft, p.plotRight), 21) << "all ticks";
    EXPECT_EQ(DarkRunsInRow(image, row + 2, p.plotLeft, p.plotRight), 21);
    EXPECT_EQ(DarkRunsInRow(image, row - 5, p.plotLeft, p.plotRight), 5) << "0, 5, 10, 15, 20";
    EXPECT_EQ(DarkRunsInRow(image, row + 6, p.plotLeft, p.plotRight), 5);
    EXPECT_EQ(DarkRunsInRow(image, row + 7, p.plotLeft, p.plotRight), 0);
    EXPECT_EQ(DarkRunsInRow(image, row - 4, p.plotLeft, p.plotRight), 5);
    EXPECT_EQ(DarkRunsInRow(image, row - 3, p.plotLeft, p.plotRight), 21);
    EXPECT_TRUE(IsDark(image, p.WorldToPixelX(15), row - 6));
    EXPECT_FALSE(IsDark(image, p.WorldToPixelX(16), row - 4));
    // Halfway between the ticks at 0 and 1 the column meets only the horizontal axis line, hence
    // one run.
    EXPECT_EQ(DarkRunsInColumn(image, p.WorldToPixelX(0.5), p.plotTop, p.plotBottom), 1)
        << "no y axis when its tick step is 0";

    EXPECT_TRUE(p.clipping);
    wxRect clip;
    ASSERT_TRUE(p.dc->GetClippingBox(clip));
    EXPECT_EQ(clip, wxRect(p.plotLeft, p.plotTop, p.plotRight - p.plotLeft,
                           p.plotBottom - p.plotTop));
    // The current point ends at world (0, 0), not at (0, 45), where the axes were placed.
    EXPECT_DOUBLE_EQ(p.currentX, 0);
    EXPECT_DOUBLE_EQ(p.currentY, 0);
}

TEST(PlotAxes, YTicksAndAMajorSpacingOfZero)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    HorizonFrame(p, 20, 90);
    // A grid spacing of 1 halves to a major spacing of 0: no major ticks.
    p.DrawAxes(10, 0, 0, 10, 0, 0);
    const wxImage image = canvas.Image();
    const int column = p.WorldToPixelX(10);
    // Two pixels beside the axis cuts the short ticks; five pixels beside it would be reached by a
    // major tick only.
    EXPECT_EQ(DarkRunsInColumn(image, column + 2, p.plotTop, p.plotBottom), 9)
        << "10 to 90 (the tick at 0 lies on the clipped bottom row)";
    EXPECT_EQ(DarkRunsInColumn(image, column + 5, p.plotTop, p.plotBottom), 0);
}

TEST(PlotAxes, StepsThatNeverEndedBeforeNowDrawNothing)
{
    Canvas canvas(600, 400);
    PlotPanel& p = *canvas;
    HorizonFrame(p, 20, 90);
    // Before: a negative tick or label step looped for ever.
    p.DrawAxes(0, 0, -1, -10, 5, 5);
    p.DrawGrid(-5, 0);
    p.DrawAxisLabels(0, 0, 20, 90, -1, -10);
    // A tiny step is capped rather than run to its end.
    p.DrawAxes(0, 0, 1e-12, 0, 0, 0);
    const wxImage image = canvas.Image();
    EXPECT_TRUE(IsDark(image, p.WorldToPixelX(10), p.WorldToPixelY(0))) << "the axis line";
    // The box stops 7 pixels above the axis, just past the reach of a long tick. Whatever the
    // capped tiny step left on the axis is ignored, while a grid line crossing the window would be
    // found.
    EXPECT_FALSE(AnyDark(image, p.plotLeft + 1, p.plotTop, p.plotRight, p.WorldToPixelY(0) - 7));

    // The axes drawn above must go first, or their ink would be taken for polar rings, spokes or
    // labels.
    p.Clear(*wxWHITE);
    canvas.MakePolar();
    p.SetColour(*wxBLACK);
    p.DrawPolarGrid(0, -2, 0, 0);
    p.DrawMountGrid(-1, 0, 0, true);
    p.DrawPolarLabels(0, -10);
    p.DrawMountLabels(0);
    p.DrawMountLabels(-10);
    // Before, only that the calls returned was checked. The rim and both
    // diameters are drawn whatever the steps; no ring, spoke, tick or label.
    const wxImage polar = canvas.Image();
    const int cx = p.polarCentreX, cy = p.polarCentreY, r = p.polarRadius;
    EXPECT_TRUE(AnyDark(polar, cx + r / 2 - 2, cy - 2, cx + r / 2 + 2, cy + 2)) << "a diameter";
    EXPECT_TRUE(AnyDark(polar, cx - 2, cy - r / 2 - 2, cx + 2, cy - r / 2 + 2)) << "a diameter";
    EXPECT_TRUE(AnyDark(polar, cx + r - 3, cy - 3, cx + r + 3, cy + 3)) << "the rim";
    // Going 0.35 of the radius both across and down lands about 0.49 of the radius from the
    // centre, on a diagonal, well away from the rim and both diameters. The product comes first
    // because 35 / 100 in integers is 0; a radius of 150 gives 52.
    const int d = r * 35 / 100;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
        {
            SCOPED_TRACE(testing::Message() << "quadrant " << sx << "," << sy);
            EXPECT_FALSE(AnyDark(polar, cx + sx * d - 12, cy + sy * d - 12, cx + sx * d + 12,
                                 cy + sy * d + 12));
        }
    EXPECT_FALSE(AnyDark(polar, cx + 20, cy + 8, cx + r - 20, cy + 30)) << "no diameter ticks";
}

TEST(PlotAxes, GridLinesSpanTheWindowWithTheFirstAndLastOnItsEdges)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    p.SetPlotArea(15, 127, 15, 82);
    p.SetWorld(0, 360, 0, 90);
    p.DrawGrid(45, 0);
    wxImage image = canvas.Image();
    // A step of 45 over 0 to 360 makes 8 spaces and so 9 lines, counting both edges.
    EXPECT_EQ(DarkRunsInRow(image, 300, 0, 999), 9);
    EXPECT_TRUE(IsDark(image, p.plotLeft, 300));
    EXPECT_TRUE(IsDark(image, p.plotRight, 300)) << "drawn unclipped";
    // Column 500 falls between two vertical lines, and a step of 0 draws no horizontal ones, so
    // nothing dark is met.
    EXPECT_EQ(DarkRunsInColumn(image, 500, 0, 699), 0);
    EXPECT_TRUE(p.clipping);

    p.DrawGrid(0, 10);
    image = canvas.Image();
    // This grid is added to the first one. World x 100 lies between the vertical lines at 90 and
    // 135, so the column counts horizontal lines alone.
    EXPECT_EQ(DarkRunsInColumn(image, p.WorldToPixelX(100), 0, 699), 10) << "0 to 90";
}

TEST(PlotAxes, AxisLabelsStopAtTheLastValue)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    p.SetPlotArea(15, 127, 15, 82);
    p.SetWorld(0, 360, 0, 90);
    // The last y value, 50, is lower than the window's top of 90, so the end of the labels can be
    // told from the end of the window.
    p.DrawAxisLabels(0, 0, 360, 50, 30, 10);
    const wxImage image = canvas.Image();
    // The y numbers are looked for in a strip 60 pixels wide, just left of the plot area.
    const int right = p.plotLeft - 1;
    const int left = p.plotLeft - 60;
    for (int v = 0; v <= 90; v += 10)
    {
        SCOPED_TRACE(v);
        const int row = p.WorldToPixelY(v);
        // Labels must be present at 0 to 50 and absent at 60 to 90, so one comparison covers both
        // cases.
        EXPECT_EQ(AnyDark(image, left, row - 3, right, row + 3), v <= 50);
    }
    EXPECT_FALSE(AnyDark(image, left, p.WorldToPixelY(55) - 3, right, p.WorldToPixelY(55) + 3));
    // x labels below the axis, one per step, reading upwards.
    const int below = p.WorldToPixelY(0) + 3;
    for (int v = 0; v <= 360; v += 30)
    {
        SCOPED_TRACE(v);
        EXPECT_TRUE(AnyDark(image, p.WorldToPixelX(v) - 3, below, p.WorldToPixelX(v) + 3,
                            below + 30));
        // Half a step further on there must be a gap, which shows that the labels are separate and
        // no closer than 30 apart. For 360 this looks at 375, right of the window.
        EXPECT_FALSE(AnyDark(image, p.WorldToPixelX(v + 15) - 3, below,
                             p.WorldToPixelX(v + 15) + 3, below + 30));
    }
    // The x labels are drawn turned, so the angle has to be put back or the next text would be
    // turned as well.
    EXPECT_EQ(p.textAngle, 0);
    EXPECT_TRUE(p.clipping);
}

TEST(PlotAxes, RightHandAxisLabelsGoOnItsRight)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    p.SetPlotArea(15, 127, 15, 82);
    p.SetWorld(0, 360, 0, 90);
    p.DrawAxisLabels(360, 0, 360, 90, 30, 10);
    const wxImage image = canvas.Image();
    const int row = p.WorldToPixelY(40);
    EXPECT_TRUE(AnyDark(image, p.plotRight + 1, row - 3, p.plotRight + 60, row + 3));
    // The box takes in the full height of the bitmap up to the axis, so numbers on the left or x
    // labels under the plot would fail here too.
    EXPECT_FALSE(AnyDark(image, 0, 0, p.plotRight, 699));
}

namespace
{

// A large full-sky canvas: a degree of elevation is about 6.7 pixels.
struct SkyCanvas : Canvas
{
    SkyCanvas() : Canvas(1900, 1450) { MakePolar(); }
    // Relies on the polar set-up made by the constructor. Azimuth 90 lies right of the centre and
    // 270 left of it; elevation 90 is the centre and 0 the rim, so elevation 45 is about 300
    // pixels out.
    wxPoint Pixel(double azimuth, double elevation)
    {
        wxPoint pt;
        panel->WorldToPixel(azimuth, elevation, pt.x, pt.y);
        return pt;
    }
};

} // namespace

TEST(PlotAxes, PolarGridRingsSpokesAndDiameterTicks)
{
    SkyCanvas canvas;
    PlotPanel& p = *canvas;
    // The probes below need room: at this scale diameter ticks 2 degrees apart are at least 13
    // pixels from each other, and the middle of a 10 degree space is over 32 pixels from its
    // rings.
    ASSERT_GT(p.pixelsPerDegree, 6.5);
    // Asks for rim ticks at 1 degree, diameter ticks at 2, and both rings and spokes at 10.
    p.DrawPolarGrid(1, 2, 10, 10);
    const wxImage image = canvas.Image();
    auto darkNear = [&](double azimuth, double elevation) {
        // A box of 3 by 3 pixels allows for the rounding of a point to whole pixels.
        const wxPoint pt = canvas.Pixel(azimuth, elevation);
        return AnyDark(image, pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1);
    };
    for (int e = 10; e <= 80; e += 10)
    {
        SCOPED_TRACE(e);
        // Azimuth 45 lies between the spokes at 40 and 50, so ink here comes from the ring.
        EXPECT_TRUE(darkNear(45, e)) << "ring";
        // A ring that stopped short of a full turn would leave its gap just before azimuth 360.
        EXPECT_TRUE(darkNear(359.5, e)) << "the ring is closed";
        EXPECT_FALSE(darkNear(45, e + 5));
    }
    EXPECT_TRUE(darkNear(45, 0)) << "the horizon";
    for (int a = 0; a < 360; a += 10)
    {
        SCOPED_TRACE(a);
        // Elevation 45 lies between the rings at 40 and 50, so ink here comes from the spoke.
        EXPECT_TRUE(darkNear(a, 45)) << "spoke";
        EXPECT_FALSE(darkNear(a + 5, 45));
    }
    // Diameter ticks every 2 degrees from 0 to 88, 3 pixels above the east radius.
    for (int e = 0; e <= 88; e += 2)
    {
        SCOPED_TRACE(e);
        const wxPoint pt = canvas.Pixel(90, e);
        EXPECT_TRUE(IsDark(image, pt.x, pt.y - 3));
        EXPECT_TRUE(IsDark(image, pt.x, pt.y + 3));
        const wxPoint between = canvas.Pixel(90, e + 1);
        if ((e + 1) % 10 != 0 && e < 80) // rings and, near the centre, spokes pass there
        {
            EXPECT_FALSE(IsDark(image, between.x, between.y - 3));
        }
    }
    // Elevation 42 has a tick but no ring, so ink 4 pixels above the radius could only be a tick
    // longer than 3 pixels.
    EXPECT_FALSE(IsDark(image, canvas.Pixel(90, 42).x, canvas.Pixel(90, 42).y - 4));
    // Rim ticks: 4 pixels inwards at every degree.
    const wxPoint rim = canvas.Pixel(45.0, 0);
    // Dividing by the scale turns 4.5 pixels into degrees, about 0.67 at 6.7 pixels per degree, to
    // reach the inner end of the tick. No spoke runs at azimuth 45 to hide a missing one.
    const wxPoint inside = canvas.Pixel(45.0, 4.5 / p.pixelsPerDegree);
    EXPECT_TRUE(IsDark(image, inside.x, inside.y)) << "rim tick " << rim.x << "," << rim.y;
    // The grid must leave a thin pen and plain copying behind, or later drawing would combine with
    // the chart.
    EXPECT_EQ(p.pen.GetWidth(), 1);
    EXPECT_TRUE(p.dc->GetLogicalFunction() == wxCOPY);
}

TEST(PlotAxes, HorizonAndRingsAreAndedOntoTheChart)
{
    SkyCanvas canvas;
    PlotPanel& p = *canvas;
    const wxColour sky(164, 214, 228);
    p.dc->SetBrush(wxBrush(sky));
    p.dc->SetPen(*wxTRANSPARENT_PEN);
    // The sky goes 10 pixels past the rim so that the horizon line lies wholly on it, and has no
    // outline to add a colour of its own.
    p.dc->DrawCircle(p.polarCentreX, p.polarCentreY, p.polarRadius + 10);
    p.SetColour(*wxRED);
    p.DrawPolarGrid(1, 2, 10, 10);
    const wxImage image = canvas.Image();
    // Red ANDed with sky blue gives (164, 0, 0); copied red stays (255, 0, 0).
    auto count = [&](double azimuth, double elevation, const char* rgb) {
        // Only exact colours count within the 5 by 5 box. Blended pixels at a line's edge match
        // nothing, so the checks ask for at least one match and not for a set number.
        const wxPoint pt = canvas.Pixel(azimuth, elevation);
        int n = 0;
        for (int y = pt.y - 2; y <= pt.y + 2; ++y)
            for (int x = pt.x - 2; x <= pt.x + 2; ++x)
                n += Rgb(image, x, y) == rgb ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(45, 0, "(164,0,0)"), 0) << "horizon";
    EXPECT_GT(count(45, 40, "(164,0,0)"), 0) << "ring";
    EXPECT_EQ(count(45, 40, "(255,0,0)"), 0);
    // Azimuth 40 at elevation 45 is on a spoke and between two rings, so the copied red belongs to
    // the spoke.
    EXPECT_GT(count(40, 45, "(255,0,0)"), 0) << "spokes are copied";
    EXPECT_GT(count(45, 42, "(164,214,228)"), 0) << "the sky between";
}

TEST(PlotAxes, PolarLabelsRoundTheRimAndAlongTheWestRadius)
{
    SkyCanvas canvas;
    PlotPanel& p = *canvas;
    p.SetTextSize(0.5);
    p.DrawPolarLabels(10, 10);
    const wxImage image = canvas.Image();
    const int h = p.dc->GetCharHeight();

    // Where the number of azimuth a lies: outside the disc, the alignment
    // turning with the quadrant (north at the bottom).
    auto labelBox = [&](double a, double value) {
        // The corner or side of the text nearest the disc touches the rim point. At azimuth 20
        // that is the top left corner; at 200 the box moves left by its width and up by its
        // height, so it is the bottom right; at 180 it is centred above the point.
        const wxPoint rim = canvas.Pixel(a, 0);
        const int w = p.GetTextWidth(wxString::Format("%1.0f", value));
        int dx = 0;
        int dy = 0;
        if (a == 0 || a == 180)
            dx = w / 2;
        else if (a > 180)
            dx = w;
        if (a == 90 || a == 270)
            dy = h / 2;
        else if (a > 90 && a < 270)
            dy = h;
        // At the two ends of the horizontal diameter the number also stands off sideways, by a
        // quarter of the text height.
        const int shift = a == 90 ? p.textHeight / 4 : (a == 270 ? -(p.textHeight / 4) : 0);
        return wxRect(rim.x + shift - dx, rim.y - dy, w, h);
    };
    int numbers = 0;
    for (int a = 0; a < 360; a += 10)
    {
        SCOPED_TRACE(a);
        const wxRect box = labelBox(a, a);
        const bool ink = AnyDark(image, box.x, box.y, box.GetRight(), box.GetBottom());
        EXPECT_TRUE(ink);
        numbers += ink ? 1 : 0;
        EXPECT_FALSE(box.Contains(wxPoint(p.polarCentreX, p.polarCentreY)));
        // No number belongs halfway between two labels. The box is shrunk by a pixel so that a
        // neighbour touching its border is not counted.
        const wxRect between = labelBox(a + 5, a + 5).Deflate(1);
        EXPECT_FALSE(AnyDark(image, between.x, between.y, between.GetRight(), between.GetBottom()));
    }
    EXPECT_EQ(numbers, 36);

    // Elevation numbers along the west radius, above it and a little right
    // of each point.
    int elevations = 0;
    // Numbers are expected from 0 at the rim to 80, nine in all; the centre, at 90, is not looked
    // at.
    for (int e = 0; e < 90; e += 10)
    {
        SCOPED_TRACE(e);
        const wxPoint pt = canvas.Pixel(270, e);
        const int x = pt.x + p.textHeight / 4;
        const bool ink = AnyDark(image, x, pt.y - h, x + p.GetTextWidth("80"), pt.y);
        EXPECT_TRUE(ink);
        elevations += ink ? 1 : 0;
        const wxPoint mid = canvas.Pixel(270, e + 5);
        EXPECT_FALSE(AnyDark(image, mid.x + p.textHeight / 4, mid.y - h, mid.x + 4, mid.y));
    }
    EXPECT_EQ(elevations, 9);
    EXPECT_FALSE(AnyDark(image, p.polarCentreX - p.polarRadius, p.polarCentreY + 2,
                         p.polarCentreX + p.polarRadius - 2 * h, p.polarCentreY + h))
        << "nothing below the west radius";
}

TEST(PlotAxes, MountGridHasSeventeenLinesOfEachAngle)
{
    for (bool xOverY : {true, false})
    {
        SCOPED_TRACE(xOverY ? "X over Y" : "Y over X");
        SkyCanvas canvas;
        PlotPanel& p = *canvas;
        p.DrawMountGrid(1, 2, 10, xOverY);
        const wxImage image = canvas.Image();
        auto darkAt = [&](double x, double y) {
            // The mount angles go through the conversion to azimuth and elevation first, with the
            // same axis order as the grid, and only then to a pixel.
            double azimuth = 0;
            double elevation = 0;
            XYToAzEl(x, y, azimuth, elevation, xOverY);
            const wxPoint pt = canvas.Pixel(azimuth, elevation);
            return AnyDark(image, pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1);
        };
        int xLines = 0;
        int yLines = 0;
        // From -80 to 80 in tens makes 160 / 10 + 1 = 17 lines. The fixed angle of 25 is midway
        // between the lines at 20 and 30.
        for (int k = -80; k <= 80; k += 10)
        {
            SCOPED_TRACE(k);
            // Halfway between two lines of the other angle, only this line passes.
            xLines += darkAt(k, 25) ? 1 : 0;
            yLines += darkAt(25, k) ? 1 : 0;
            EXPECT_FALSE(darkAt(k + 5, 25));
            EXPECT_FALSE(darkAt(25, k + 5));
        }
        EXPECT_EQ(xLines, 17);
        EXPECT_EQ(yLines, 17);
        // The gaps tested in the loop run from -75 to 85, so the one beyond the first line needs
        // its own check.
        EXPECT_FALSE(darkAt(-85, 25));
    }
    // The X = 0 line of an X-over-Y mount is the north-south meridian.
    double azimuth = 0;
    double elevation = 0;
    XYToAzEl(0, 30, azimuth, elevation, true);
    // The remainder by 180 is 0 for azimuth 0 and for 180, so north and south both satisfy it.
    EXPECT_NEAR(std::fmod(azimuth, 180.0), 0, 1e-9);
}

TEST(PlotAxes, MountLabelsEightOnEachHalfDiameter)
{
    SkyCanvas canvas;
    PlotPanel& p = *canvas;
    p.DrawMountLabels(10);
    const wxImage image = canvas.Image();
    const int h = p.textHeight;
    int west = 0;
    int east = 0;
    int north = 0;
    int south = 0;
    // Elevations 10 to 80 give eight points on each half-diameter; the rim and the centre are left
    // out.
    for (int e = 10; e < 90; e += 10)
    {
        const wxPoint w = canvas.Pixel(270, e);
        const wxPoint ea = canvas.Pixel(90, e);
        const wxPoint n = canvas.Pixel(0, e);
        const wxPoint s = canvas.Pixel(180, e);
        west += AnyDark(image, w.x - 2, w.y - h, w.x + 2, w.y - 1) ? 1 : 0; // above the point
        east += AnyDark(image, ea.x - 2, ea.y - h, ea.x + 2, ea.y - 1) ? 1 : 0;
        north += AnyDark(image, n.x - 4, n.y - 2, n.x + 4, n.y + 2) ? 1 : 0; // centred on it
        south += AnyDark(image, s.x - 4, s.y - 2, s.x + 4, s.y + 2) ? 1 : 0;
    }
    EXPECT_EQ(west, 8);
    EXPECT_EQ(east, 8);
    EXPECT_EQ(north, 8);
    EXPECT_EQ(south, 8);
    // The shaft letters.
    const wxPoint x = canvas.Pixel(270, 45);
    // Elevation 45 is midway between the numbers at 40 and 50, and this box lies below the radius
    // while the numbers stand above it, so the ink found is the letter's.
    EXPECT_TRUE(AnyDark(image, x.x - h / 2, x.y + 1, x.x + h / 2, x.y + h));
    const wxPoint y = canvas.Pixel(0, 45);
    // Here the letter is looked for left of the vertical radius, within two text heights of it.
    EXPECT_TRUE(AnyDark(image, y.x - 2 * h, y.y - h / 2, y.x - 1, y.y + h / 2));
}

TEST(PlotAxes, PolarGridsDrawNothingOutsidePolarMode)
{
    Canvas canvas(600, 400);
    PlotPanel& p = *canvas;
    canvas.MakePolar();
    // The disc is fully set up before the flag is cleared, so the flag alone decides that nothing
    // is drawn.
    p.polar = false;
    // Copied before the calls, to show that a grid which draws nothing also leaves the brush as it
    // was.
    const wxBrush brush = p.brush;
    p.DrawPolarGrid(1, 2, 10, 10);
    p.DrawMountGrid(1, 2, 10, true);
    const wxImage image = canvas.Image();
    EXPECT_FALSE(AnyDark(image, 0, 0, 599, 399));
    EXPECT_EQ(p.pen.GetWidth(), 1);
    EXPECT_TRUE(p.brush == brush);
    EXPECT_FALSE(p.polar);
}
