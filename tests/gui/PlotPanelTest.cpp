// The plot canvas: bitmap and frame, world/pixel/polar transforms with
// rounding half up, lines, markers, polygons, the emulated raster
// operations, fonts and text placement, image files and the size-change
// request.
#include "Common/PlotPanel.h"
#include "tests/gui/PlotCanvasSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PlotTest;

TEST(PlotPanel, NewCanvasIsWhiteWithTheDefaultFrame)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    // The right and bottom values are the last pixel indices, so each is one less than the size:
    // 1000 x 700 gives 999 and 699.
    EXPECT_EQ(p.bitmapRight, 999);
    EXPECT_EQ(p.bitmapBottom, 699);
    EXPECT_EQ(p.markerSize, 3);
    EXPECT_EQ(p.backgroundBrush, nullptr);
    EXPECT_FALSE(p.polar);
    EXPECT_DOUBLE_EQ(p.xMax, 133.33333730697632);
    EXPECT_DOUBLE_EQ(p.yMax, 100);

    const wxImage image = canvas.Image();
    ASSERT_EQ(image.GetWidth(), 1000);
    ASSERT_EQ(image.GetHeight(), 700);
    // Counting first gives one failure carrying the number of wrong pixels; an expectation inside
    // the loops could print up to 700,000 messages.
    int notWhite = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1000; ++x)
            notWhite += IsWhite(image, x, y) ? 0 : 1;
    EXPECT_EQ(notWhite, 0);

    // No pixel of the bitmap is -1, so a transform that left its output arguments untouched would
    // fail the first comparison.
    int px = -1;
    int py = -1;
    p.WorldToPixel(133.33333730697632, 100, px, py);
    EXPECT_EQ(px, 999);
    EXPECT_EQ(py, 0);
    // World y grows upwards and pixel y downwards, so the world origin lands on the bottom row,
    // 699, and y = 100 on row 0.
    p.WorldToPixel(0, 0, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 699);
    EXPECT_EQ(p.currentPixelX, 0);
    EXPECT_EQ(p.currentPixelY, 699);
}

TEST(PlotPanel, MarkerSizeAndBitmapFollowTheClientSize)
{
    struct Case
    {
        int width, height, right, bottom, marker;
    };
    // The first two rows pin the step in the marker size: 800 pixels wide still gives 2, and 801
    // gives 3. The third asks for less than the minimum, so its last index is 19 both ways.
    const Case cases[] = {
        {800, 600, 799, 599, 2},
        {801, 600, 800, 599, 3},
        {10, 5, 19, 19, 2}, // never below 20 x 20
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Canvas canvas(c.width, c.height);
        EXPECT_EQ(canvas->bitmapRight, c.right);
        EXPECT_EQ(canvas->bitmapBottom, c.bottom);
        EXPECT_EQ(canvas->markerSize, c.marker);
        EXPECT_EQ(canvas->bitmap->GetWidth(), c.right + 1);
    }
}

TEST(PlotPanel, RoundsHalfUp)
{
    // The rule is floor(v + 0.5), which differs from std::round on negative halves: -2.5 gives
    // floor(-2.0) = -2, where std::round gives -3. For -0.51 the sum is -0.01 and the floor is -1.
    const std::pair<double, int> cases[] = {{2.5, 3},   {-2.5, -2}, {2.4999, 2}, {-0.5, 0},
                                            {-0.51, -1}, {0, 0},    {699.5, 700}};
    for (const auto& c : cases)
        EXPECT_EQ(PlotPanel::RoundHalfUp(c.first), c.second) << c.first;
    // Values no pixel can hold come back clamped, not undefined.
    EXPECT_EQ(PlotPanel::RoundHalfUp(NAN), -1000000000);
    EXPECT_EQ(PlotPanel::RoundHalfUp(1e300), 1000000000);
}

TEST(PlotPanel, PlotAreaOfTheHorizonChart)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    // Polar mode is switched on first so that the later check proves SetPlotArea switches it off
    // again.
    p.polar = true;
    p.SetPlotArea(15, 127, 15, 82);
    // The four arguments are left, right, bottom and top in the default world frame. Left is 15 /
    // 133.33 * 999 = 112.39, so 112; right is 951.55, so 952. Top is 699 - 82 * 6.99 = 125.82, so
    // 126; bottom is 594.15, so 594.
    EXPECT_EQ(p.plotLeft, 112);
    EXPECT_EQ(p.plotRight, 952);
    EXPECT_EQ(p.plotTop, 126);
    EXPECT_EQ(p.plotBottom, 594);
    EXPECT_DOUBLE_EQ(p.plotWidth, 840);
    EXPECT_DOUBLE_EQ(p.plotHeight, 468);
    EXPECT_EQ(p.xMin, 15);
    EXPECT_EQ(p.xMax, 127);
    EXPECT_EQ(p.yMin, 15);
    EXPECT_EQ(p.yMax, 82);
    EXPECT_TRUE(p.clipping);
    EXPECT_FALSE(p.polar);
    // The current point moves to the lower left corner of the new plot area.
    EXPECT_EQ(p.currentPixelX, 112);
    EXPECT_EQ(p.currentPixelY, 594);
    wxRect clip;
    ASSERT_TRUE(p.dc->GetClippingBox(clip));
    // A rectangle 840 wide from 112 ends at column 951, so the clip leaves out column 952
    // (plotRight) and likewise row 594 (plotBottom).
    EXPECT_EQ(clip, wxRect(112, 126, 840, 468));

    // The world window may change; the rectangle stays.
    p.SetWorld(0, 360, 0, 90);
    EXPECT_EQ(p.WorldToPixelX(360), 952);
    EXPECT_EQ(p.WorldToPixelY(90), 126);
    EXPECT_EQ(p.WorldToPixelY(0), 594);

    // Pixels turn back into the world point they came from.
    p.MoveToPixel(532, 360);
    int px = 0;
    int py = 0;
    // The pixel is the middle of the plot area: (532 - 112) / 840 * 360 = 180 and (594 - 360) /
    // 468 * 90 = 45. Going back through WorldToPixel must land on the same pixel.
    p.WorldToPixel(p.currentX, p.currentY, px, py);
    EXPECT_EQ(px, 532);
    EXPECT_EQ(py, 360);
}

TEST(PlotPanel, PolarTransformPutsNorthBelowTheCentre)
{
    Canvas canvas(1000, 800);
    PlotPanel& p = *canvas;
    p.polar = true;
    // The test fills the polar fields by hand, so they have to agree with each other: 90 degrees
    // of elevation spread over a radius of 300 pixels make the scale 300 / 90.
    p.polarCentreX = 500;
    p.polarCentreY = 400;
    p.polarRadius = 300;
    p.centreElevation = 90;
    p.rimElevation = 0;
    p.elevationMax = 90;
    p.elevationMin = 0;
    p.pixelsPerDegree = 300.0 / 90;
    struct Case
    {
        double azimuth, elevation;
        int x, y;
    };
    // The distance from the centre is (90 - elevation) * 300 / 90, and azimuth turns from straight
    // down towards the right. Azimuth 180 at elevation 45 is thus 150 pixels above the centre, at
    // y = 250. Elevations outside 0 to 90 are clamped: -10 lands on the rim and 95 on the centre.
    // Azimuths 360 and -90 wrap to 0 and 270.
    const Case cases[] = {
        {0, 0, 500, 700},    {90, 0, 800, 400},   {180, 45, 500, 250}, {270, 0, 200, 400},
        {0, -10, 500, 700},  {45, 95, 500, 400},  {360, 0, 500, 700},  {-90, 0, 200, 400},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "az " << c.azimuth << " el " << c.elevation);
        int px = 0;
        int py = 0;
        p.WorldToPixel(c.azimuth, c.elevation, px, py);
        EXPECT_EQ(px, c.x);
        EXPECT_EQ(py, c.y);
    }
}

TEST(PlotPanel, LinesEndOnTheirEndPixelAndMarkersAreDiamonds)
{
    Canvas canvas(200, 200);
    PlotPanel& p = *canvas;
    p.MoveToPixel(20, 30);
    p.LineToPixel(120, 30);
    p.MoveToPixel(20, 60);
    p.LineToPixel(80, 90);
    p.MoveTo(0, 0);
    p.LineTo(50, 50);
    // The end of LineTo is compared with what WorldToPixel gives for the same world point, so the
    // check does not depend on the scale of this canvas.
    int ex = 0;
    int ey = 0;
    p.WorldToPixel(50, 50, ex, ey);
    EXPECT_EQ(p.currentPixelX, ex);
    EXPECT_EQ(p.currentPixelY, ey);

    // A marker in the middle of the canvas, on a 200-pixel-wide canvas: size 2.
    p.DrawMarker(100, 75);
    int cx = 0;
    int cy = 0;
    p.WorldToPixel(100, 75, cx, cy);
    // Drawing the marker must leave the current point on its centre and not on the last corner of
    // the outline, or a track that draws markers between its lines would be bent.
    EXPECT_EQ(p.currentPixelX, cx);
    EXPECT_DOUBLE_EQ(p.currentX, 100);

    const wxImage image = canvas.Image();
    EXPECT_TRUE(IsDark(image, 20, 30));
    EXPECT_TRUE(IsDark(image, 120, 30)) << "the end pixel belongs to the line";
    // One pixel past each end must stay white, so including the end pixel may not lengthen the
    // line further.
    EXPECT_TRUE(IsWhite(image, 121, 30));
    EXPECT_TRUE(IsWhite(image, 19, 30));
    EXPECT_TRUE(IsWhite(image, 70, 29)) << "a 1-pixel pen is 1 pixel wide";
    EXPECT_TRUE(IsWhite(image, 70, 31));
    EXPECT_TRUE(IsDark(image, 80, 90));
    EXPECT_TRUE(IsDark(image, ex, ey));

    // With size 2 the outline passes through the points where |dx| + |dy| = 2: the four corners on
    // the axes and, for the slanted edges, (-1,-1) and (1,1).
    for (auto [dx, dy] : {std::pair{-2, 0}, {0, -2}, {2, 0}, {0, 2}, {-1, -1}, {1, 1}})
        EXPECT_TRUE(IsDark(image, cx + dx, cy + dy)) << dx << "," << dy;
    EXPECT_TRUE(IsWhite(image, cx, cy)) << "a diamond is an outline";
    // Three pixels to the left is just past the corner at 2, which bounds the size from above.
    EXPECT_TRUE(IsWhite(image, cx - 3, cy));
}

TEST(PlotPanel, PolygonsFillByTheOddEvenRuleAndUseAtMostAThousandPoints)
{
    Canvas canvas(400, 300);
    PlotPanel& p = *canvas;
    // One world unit is now almost one pixel (399 / 400 across), so the coordinates below can be
    // read as pixels with y upwards.
    p.SetWorld(0, 400, 0, 300);
    p.SetFillColour(*wxRED);
    // A pentagram: its centre is wound twice and stays empty.
    std::vector<PlotPoint> star;
    for (int i = 0; i < 5; ++i)
    {
        // Steps of 144 degrees join every second corner of a pentagon, which makes the edges
        // cross. A winding fill would colour the middle as well; the odd-even rule leaves it
        // empty.
        const double a = (90 + i * 144) * 3.14159265358979 / 180;
        star.push_back({100 + 80 * std::cos(a), 150 + 80 * std::sin(a)});
    }
    p.DrawPolygon(star.data(), 5);

    // 1000 points of a small square, then a big square that must not be drawn.
    std::vector<PlotPoint> many(1004, PlotPoint{300, 200});
    // The first four points are the small square from (250,200) to (300,250). The fill up to index
    // 999 repeats its last corner, which adds points without changing the shape.
    many[0] = {250, 250};
    many[1] = {300, 250};
    many[2] = {300, 200};
    many[3] = {250, 200};
    std::fill(many.begin() + 4, many.begin() + 1000, PlotPoint{250, 200});
    // These four have indices 1000 to 1003, just past the limit. If they were used, the point
    // (300,50) probed below would turn red.
    many[1000] = {200, 10};
    many[1001] = {390, 10};
    many[1002] = {390, 100};
    many[1003] = {200, 100};
    p.DrawPolygon(many.data(), 1004);
    // A null array and a count of zero are both accepted and must leave the picture as it is.
    p.DrawPolygon(nullptr, 3);
    p.DrawPolygon(star.data(), 0);

    const wxImage image = canvas.Image();
    // Exact red can be demanded because the probes lie inside the shapes, away from the outline
    // drawn with the pen.
    auto isRed = [&](int x, int y) {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    };
    EXPECT_TRUE(IsWhite(image, p.WorldToPixelX(100), p.WorldToPixelY(150)))
        << "centre of the star " << Rgb(image, p.WorldToPixelX(100), p.WorldToPixelY(150));
    // The upper tip is at y = 230. At 215 the arm reaches about 5 units to each side (15 * tan
    // 18), so the probe is well inside it.
    EXPECT_TRUE(isRed(p.WorldToPixelX(100), p.WorldToPixelY(215))) << "a point of the star";
    EXPECT_TRUE(isRed(p.WorldToPixelX(275), p.WorldToPixelY(225)));
    EXPECT_TRUE(IsWhite(image, p.WorldToPixelX(300), p.WorldToPixelY(50)));
}

TEST(PlotPanel, PenBrushAndColourSettersReturnWhatWasBefore)
{
    Canvas canvas(100, 100);
    PlotPanel& p = *canvas;
    EXPECT_EQ(p.SetColour(*wxRED), *wxBLACK);
    // One colour setter serves lines and text alike, so both the pen and the text foreground of
    // the DC have to follow.
    EXPECT_EQ(p.dc->GetPen().GetColour(), *wxRED);
    EXPECT_EQ(p.dc->GetTextForeground(), *wxRED);
    EXPECT_EQ(p.SetLineWidth(3), 1);
    EXPECT_EQ(p.dc->GetPen().GetWidth(), 3);
    // A new width must not lose the round join of the pen the canvas keeps.
    EXPECT_EQ(p.pen.GetJoin(), wxJOIN_ROUND);
    p.SetFillColour(*wxGREEN);
    EXPECT_EQ(p.dc->GetBrush().GetColour(), *wxGREEN);
    const wxBrush before = p.SetBrush(*wxBLUE_BRUSH);
    EXPECT_EQ(before.GetColour(), *wxGREEN);
    EXPECT_EQ(p.dc->GetBrush().GetColour(), *wxBLUE);

    p.Clear(wxColour(10, 20, 30));
    // The background brush is null on a new canvas and exists once Clear has been given a colour.
    ASSERT_NE(p.backgroundBrush, nullptr);
    const wxImage image = canvas.Image();
    EXPECT_EQ(Rgb(image, 50, 50), "(10,20,30)");

    // ResetScale brings black back, and the whole bitmap as plot area.
    p.SetPlotArea(10, 50, 10, 50);
    p.ResetScale();
    EXPECT_EQ(p.pen.GetColour(), *wxBLACK);
    EXPECT_FALSE(p.clipping);
    EXPECT_EQ(p.plotRight, p.bitmapRight);
    wxRect clip;
    // GetClippingBox may report that no clipping is set or hand back the full area. Both are
    // accepted, but a box that is returned has to cover the 100 x 100 bitmap.
    if (p.dc->GetClippingBox(clip))
    {
        EXPECT_EQ(clip, wxRect(0, 0, 100, 100)) << "no clipping: the whole bitmap";
    }
}

// The toolkit's memory DC draws nothing under wxAND and wxAND_REVERSE; the
// canvas combines the pixels itself.
TEST(PlotPanel, AndAndAndReverseCombineWithTheChart)
{
    struct Case
    {
        wxRasterOperationMode mode;
        const char* name;
        unsigned char r, g, b; // pen (60,255,170) over background (240,15,255)
    };
    // The results are taken channel by channel. For red, AND gives 60 & 240 = 48, AND_REVERSE (pen
    // AND NOT background) gives 60 & 15 = 12, OR gives 252 and XOR gives 204. The colours are
    // chosen so that the four modes give four different results.
    const Case cases[] = {
        {wxAND, "AND", 60 & 240, 255 & 15, 170 & 255},
        {wxAND_REVERSE, "AND_REVERSE", 60 & ~240 & 255, 255 & ~15 & 255, 170 & ~255 & 255},
        {wxOR, "OR", 60 | 240, 255 | 15, 170 | 255},
        {wxXOR, "XOR", 60 ^ 240, 255 ^ 15, 170 ^ 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Canvas canvas(300, 200);
        PlotPanel& p = *canvas;
        p.Clear(wxColour(240, 15, 255));
        p.SetPlotArea(10, 100, 10, 90); // clipping must carry over to the scratch drawing
        // The pointer is kept because p.dc has to be this same chart DC again once copy mode is
        // back.
        wxMemoryDC* chartDC = p.dc;
        p.SetColour(wxColour(60, 255, 170));
        p.SetLineWidth(3);
        p.SetLogicalFunction(c.mode);
        EXPECT_EQ(p.GetLogicalFunction(), c.mode);
        // The line runs across the full bitmap and so crosses both side edges of the clip, which
        // leaves it up to the clip to keep the outside untouched.
        p.MoveToPixel(0, 100);
        p.LineToPixel(299, 100);
        // The width changes while the operation is still open. The check on the pen below shows
        // that it reaches the chart DC and is not lost with the scratch drawing.
        p.SetLineWidth(1);
        // Going back to copy ends the operation, so this has to come before the image is read.
        p.SetLogicalFunction(wxCOPY);
        EXPECT_EQ(p.dc, chartDC);
        EXPECT_EQ(p.dc->GetPen().GetWidth(), 1);
        EXPECT_TRUE(p.dc->GetLogicalFunction() == wxCOPY);

        const wxImage image = canvas.Image();
        const int inside = p.plotLeft + 20;
        EXPECT_EQ(image.GetRed(inside, 100), c.r) << Rgb(image, inside, 100);
        EXPECT_EQ(image.GetGreen(inside, 100), c.g);
        EXPECT_EQ(image.GetBlue(inside, 100), c.b);
        EXPECT_EQ(Rgb(image, inside, 90), "(240,15,255)") << "off the line";
        // The line was drawn over this column too, so the background survives here thanks to the
        // clip alone.
        EXPECT_EQ(Rgb(image, p.plotLeft - 3, 100), "(240,15,255)") << "outside the clip";
        wxRect clip;
        // The chart DC must still have its clip after the operation, or later drawing would spill
        // over the axes.
        ASSERT_TRUE(p.dc->GetClippingBox(clip));
        EXPECT_EQ(clip.x, p.plotLeft);
    }
}

TEST(PlotPanel, EachEmulatedRasterOperationStartsFromNothing)
{
    Canvas canvas(300, 200);
    PlotPanel& p = *canvas;
    p.SetColour(wxColour(0, 0, 255));
    p.SetLogicalFunction(wxAND);
    p.MoveToPixel(10, 50);
    p.LineToPixel(290, 50);
    p.SetLogicalFunction(wxCOPY);
    // Blue AND the white background is blue, so the drawing appears in its own colour.
    EXPECT_EQ(Rgb(canvas.Image(), 150, 50), "(0,0,255)");

    // The first drawing must not come back with the second.
    p.Clear(wxColour(255, 255, 0));
    // AND_REVERSE makes a leftover visible: if the line at row 50 were still in the scratch
    // drawing, blue AND NOT yellow would paint it blue there again. Row 50 must therefore stay
    // yellow.
    p.SetLogicalFunction(wxAND_REVERSE);
    p.MoveToPixel(10, 150);
    p.LineToPixel(290, 150);
    p.SetLogicalFunction(wxCOPY);
    const wxImage image = canvas.Image();
    EXPECT_EQ(Rgb(image, 150, 50), "(255,255,0)");
    EXPECT_EQ(Rgb(image, 150, 150), "(0,0,255)") << "blue AND NOT yellow";

    // A new bitmap drops an operation left open.
    p.SetLogicalFunction(wxAND);
    // The operation is still open here. The new bitmap has to start in copy mode, so that the next
    // line shows without another mode change.
    p.ResetBitmap();
    EXPECT_TRUE(p.GetLogicalFunction() == wxCOPY);
    p.MoveToPixel(10, 10);
    p.LineToPixel(100, 10);
    EXPECT_TRUE(IsDark(canvas.Image(), 50, 10));
}

TEST(PlotPanel, FontHeightsFollowTheBitmapHeight)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    // One unit of text size is a fiftieth of bitmapBottom, 699 / 50 = 13.98 pixels. The canvas
    // font comes out at 13, while ScaleFont below gives 14 for the same factor.
    EXPECT_EQ(p.textHeight, 13);
    EXPECT_EQ(p.font.GetFaceName(), "Arial");
    p.SetTextSize(1);
    EXPECT_EQ(p.textHeight, 13);
    EXPECT_EQ(p.dc->GetCharHeight(), 13);
    wxFont chartFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold());
    p.ScaleFont(chartFont, 1);
    EXPECT_EQ(chartFont.GetPixelSize().GetHeight(), 14);
    EXPECT_EQ(chartFont.GetNumericWeight(), wxFONTWEIGHT_BOLD) << "only the size changes";
    EXPECT_EQ(p.textHeight, 13) << "the canvas font is not touched";

    p.SetTextSize(2.5);
    // 2.5 * 13.98 = 34.95, and the height again comes out as the whole number below.
    EXPECT_EQ(p.textHeight, 34);
    EXPECT_DOUBLE_EQ(p.textSize, 2.5);

    const wxFont twenty(wxSize(0, 20), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                        false, "Arial");
    // Angles are in tenths of a degree, so 900 is vertical. It is set to show that SetFont turns
    // the text back to horizontal.
    p.textAngle = 900;
    EXPECT_TRUE(p.SetFont(twenty));
    // SetFont works the size back from the pixel height: 20 * 50 / 699 is about 1.43.
    EXPECT_DOUBLE_EQ(p.textSize, 20 * 50.0 / 699);
    EXPECT_TRUE(p.bold);
    EXPECT_EQ(p.textAngle, 0);
    EXPECT_EQ(p.textHeight, 34) << "SetFont leaves textHeight alone";
    // An invalid font is refused and the previous state, here bold, stays.
    EXPECT_FALSE(p.SetFont(wxNullFont));
    EXPECT_TRUE(p.bold);
    p.SetTextSize(1);
    EXPECT_EQ(p.font.GetNumericWeight(), wxFONTWEIGHT_BOLD) << "bold survives a size change";

    // Wild factors give a usable font, not a hang.
    p.SetTextSize(NAN);
    // NaN ends at the lower bound of 4 pixels. The huge factor after it would ask for about 1.4e13
    // pixels, more than an int can hold, and has to be capped.
    EXPECT_EQ(p.textHeight, 4);
    p.SetTextSize(1e12);
    EXPECT_LE(p.textHeight, 1000);
}

TEST(PlotPanel, SmallCanvasStillGetsAFourPixelFont)
{
    Canvas canvas(150, 100);
    PlotPanel& p = *canvas;
    EXPECT_EQ(p.bitmapBottom, 99);
    // 99 / 50 gives 1.98 pixels for size 1, so the minimum of 4 takes over, in ScaleFont as well.
    EXPECT_EQ(p.textHeight, 4);
    p.SetTextSize(1);
    EXPECT_EQ(p.textHeight, 4);
    wxFont f(wxFontInfo(12).FaceName("Arial"));
    p.ScaleFont(f, 1);
    EXPECT_EQ(f.GetPixelSize().GetHeight(), 4);
}

TEST(PlotPanel, TextWidths)
{
    Canvas canvas(1000, 700);
    PlotPanel& p = *canvas;
    // An empty text counts as one average character wide and not as zero.
    EXPECT_EQ(p.GetTextWidth(""), p.dc->GetCharWidth());
    EXPECT_GT(p.GetTextWidth(""), 0);
    EXPECT_EQ(p.GetTextWidth("Azimuth"), p.dc->GetTextExtent("Azimuth").GetWidth());
    // xScale is in pixels per world unit, so dividing by it turns a pixel width into a world
    // width.
    EXPECT_DOUBLE_EQ(p.GetTextWidthWorld("Azimuth"), p.GetTextWidth("Azimuth") / p.xScale);
}

namespace
{

// The dark pixels' bounding box, or an empty rectangle.
wxRect InkBox(const wxImage& image)
{
    // The minima start past the image and the maxima before it, so the first dark pixel sets all
    // four. If x1 is still -1 at the end, no dark pixel was found.
    int x0 = image.GetWidth();
    int y0 = image.GetHeight();
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsDark(image, x, y))
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // The two-point constructor includes both corners, so a single dark pixel gives a 1 x 1
    // rectangle.
    return x1 < 0 ? wxRect() : wxRect(wxPoint(x0, y0), wxPoint(x1, y1));
}

} // namespace

TEST(PlotPanel, TextIsPlacedByItsAlignmentAndAdvancesTheCurrentPoint)
{
    // H and M have upright stems and nothing below the baseline, so their ink comes close to the
    // edges of the text box and the tolerances can be tight.
    const wxString text = "HMMH";
    {
        SCOPED_TRACE("right, above: ends at the point and sits on it");
        Canvas canvas(400, 300);
        PlotPanel& p = *canvas;
        p.SetTextSize(3);
        p.alignH = 2;
        p.alignV = 0;
        p.MoveToPixel(200, 150);
        p.DrawText(text);
        // Right-aligned text ends at its anchor, so the current point stays at 200. The ink may
        // stop up to 4 pixels short of it because of the space beside the last letter.
        EXPECT_EQ(p.currentPixelX, 200);
        const wxRect ink = InkBox(canvas.Image());
        EXPECT_LE(ink.GetRight(), 200);
        EXPECT_GE(ink.GetRight(), 196);
        EXPECT_LE(ink.GetBottom(), 150);
        EXPECT_GE(ink.GetBottom(), 150 - p.dc->GetCharHeight() / 2);
    }
    {
        SCOPED_TRACE("left: consecutive texts continue each other");
        Canvas canvas(400, 300);
        PlotPanel& p = *canvas;
        p.MoveToPixel(50, 150);
        const double y = p.currentY;
        p.DrawText(text);
        EXPECT_EQ(p.currentPixelX, 50 + p.GetTextWidth(text));
        EXPECT_DOUBLE_EQ(p.currentY, y);
        p.DrawNumber(5, 2, "f");
        // The width pads but does not cut: 5 becomes \" 5\", while 80 fills both places. The pen
        // must advance by the padded text.
        EXPECT_EQ(p.currentPixelX, 50 + p.GetTextWidth(text) + p.GetTextWidth(" 5"))
            << "a width of 2 pads 5 with a blank";
        const int before = p.currentPixelX;
        p.DrawNumber(80, 2, "f");
        EXPECT_EQ(p.currentPixelX, before + p.GetTextWidth("80"));
        p.DrawNumber(1, 1, "s"); // only floating conversions are used
        EXPECT_EQ(p.currentPixelX, before + p.GetTextWidth("80") + p.GetTextWidth("1"));
    }
    {
        SCOPED_TRACE("vertical and centred both ways");
        Canvas canvas(400, 300);
        PlotPanel& p = *canvas;
        p.SetTextSize(2);
        p.textAngle = 900;
        p.alignH = 1;
        p.alignV = 1;
        p.MoveToPixel(200, 150);
        const double x = p.currentX;
        p.DrawText(text);
        const int w = p.GetTextWidth(text);
        // The text starts w / 2 below the anchor and runs up by w. The integer division matters:
        // for w = 41 it starts at 170 and ends at 129, not at 150 - 20 = 130.
        EXPECT_EQ(p.currentPixelY, 150 + w / 2 - w) << "the upper end of the text";
        EXPECT_DOUBLE_EQ(p.currentX, x);
        const wxRect ink = InkBox(canvas.Image());
        EXPECT_GT(ink.GetHeight(), ink.GetWidth()) << "reads upwards";
        EXPECT_NEAR(ink.x + ink.width / 2.0, 200, 4);
        EXPECT_NEAR(ink.y + ink.height / 2.0, 150, 4);
    }
    {
        SCOPED_TRACE("45 degrees: the end lies above and right of the anchor");
        Canvas canvas(400, 300);
        PlotPanel& p = *canvas;
        p.textAngle = 450;
        p.alignH = 0;
        p.alignV = 2;
        p.MoveToPixel(100, 200);
        p.DrawText(text);
        EXPECT_GT(p.currentPixelX, 100);
        EXPECT_LT(p.currentPixelY, 200);
        const wxRect ink = InkBox(canvas.Image());
        EXPECT_GE(ink.x, 95);
        // At 45 degrees the text rises by about 0.71 of its width, so asking for half leaves room
        // for the letter shapes.
        EXPECT_LE(ink.y, 200 - p.GetTextWidth(text) / 2);
    }
}

TEST(PlotPanel, OpaqueTextBackgroundOnlyForARealColour)
{
    // A transparent colour is a valid wxColour with zero alpha, so testing IsOk alone would paint
    // a background for the third case.
    const std::pair<wxColour, bool> cases[] = {
        {wxColour(255, 255, 0), true},
        {wxNullColour, false},
        {wxTransparentColour, false},
    };
    for (const auto& [colour, opaque] : cases)
    {
        SCOPED_TRACE(colour.IsOk() ? colour.GetAsString().ToStdString() : "invalid");
        Canvas canvas(300, 100);
        PlotPanel& p = *canvas;
        // The canvas is just 100 pixels high, so a large size is needed for gaps between the
        // letters that are wide enough to probe.
        p.SetTextSize(8);
        p.SetTextBackground(colour);
        EXPECT_EQ(p.dc->GetBackgroundMode(),
                  opaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
        p.alignV = 2;
        p.MoveToPixel(20, 20);
        p.DrawText("i i i");
        const wxImage image = canvas.Image();
        // Between the letters.
        const int x = 20 + p.GetTextWidth("i ") - 1;
        // The column is the last one of the blank before the second letter. The row is half a text
        // height below the anchor, since alignV = 2 hangs the text under the point.
        const int y = 20 + p.textHeight / 2;
        // White has high blue and black letters have low red, so low blue together with high red
        // can only be the background colour.
        const bool yellow = image.GetBlue(x, y) < 50 && image.GetRed(x, y) > 200;
        EXPECT_EQ(yellow, opaque) << Rgb(image, x, y);
    }
}

TEST(PlotPanel, ImageTypeComesFromTheExtension)
{
    // Case is ignored, but just the listed spelling of each type counts: jpg and tif are known,
    // jpeg and tiff are not. A dot in a directory name, as in my.data, must not be taken for the
    // start of an extension.
    const std::pair<const char*, wxBitmapType> cases[] = {
        {"/tmp/chart.png", wxBITMAP_TYPE_PNG},    {"/tmp/chart.JPG", wxBITMAP_TYPE_JPEG},
        {"/tmp/chart.jpg", wxBITMAP_TYPE_JPEG},   {"/tmp/chart.Bmp", wxBITMAP_TYPE_BMP},
        {"/tmp/chart.tif", wxBITMAP_TYPE_TIFF},   {"/tmp/chart.tga", wxBITMAP_TYPE_TGA},
        {"/tmp/chart.jpeg", wxBITMAP_TYPE_INVALID}, {"/tmp/chart.tiff", wxBITMAP_TYPE_INVALID},
        {"/tmp/chart", wxBITMAP_TYPE_INVALID},    {"/d/my.data/chart", wxBITMAP_TYPE_INVALID},
        {"", wxBITMAP_TYPE_INVALID},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(PlotPanel::GetImageType(path), type) << path;
    EXPECT_EQ(PlotPanel::ImageSaveExtension, "png");
    EXPECT_TRUE(PlotPanel::ImageSaveWildcard.StartsWith("PNG - Portable Network Graphics|*.png|"));
    EXPECT_TRUE(PlotPanel::ImageLoadWildcard.StartsWith("All Image Files|*.png;*.jpg;*.jpeg;"));
}

TEST(PlotPanel, ChartSavesAndReadsBackInEveryImageType)
{
    TestSupport::TempDir dir;
    Canvas canvas(320, 240);
    PlotPanel& p = *canvas;
    p.SetWorld(0, 320, 0, 240);
    p.SetFillColour(*wxRED);
    // The outline is drawn with the pen, so it is made red as well and the square has one colour
    // throughout.
    p.SetColour(*wxRED);
    PlotPoint square[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    p.DrawPolygon(square, 4);
    for (const char* name : {"chart.png", "chart.jpg", "chart.bmp", "chart.tif", "chart.tga"})
    {
        SCOPED_TRACE(name);
        const wxString path = dir.File(name);
        const wxBitmapType type = PlotPanel::GetImageType(path);
        ASSERT_NE(type, wxBITMAP_TYPE_INVALID);
        ASSERT_TRUE(p.bitmap->SaveFile(path, type));
        wxImage back;
        ASSERT_TRUE(back.LoadFile(path, type));
        EXPECT_EQ(back.GetSize(), wxSize(320, 240));
        const int x = p.WorldToPixelX(150);
        const int y = p.WorldToPixelY(150);
        // The limits leave 40 levels of slack because JPEG does not give back exact colours.
        EXPECT_GT(back.GetRed(x, y), 215) << Rgb(back, x, y);
        EXPECT_LT(back.GetGreen(x, y), 40);
        EXPECT_GT(back.GetGreen(10, 10), 215) << "white outside";
    }
}

TEST(PlotPanel, PaintAsksTheParentOnceForARedrawWhenTheSizeChanged)
{
    Canvas canvas(300, 200);
    int requests = 0;
    int paints = 0;
    // The request reaches the parent as a menu command with the id wxID_REFRESH and the panel as
    // its event object.
    canvas.host->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetEventObject(), canvas.panel);
        ++requests;
    }, wxID_REFRESH);
    canvas.panel->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++paints;
        // Without Skip this handler would swallow the event, the panel's own paint code would not
        // run and no request could ever be counted.
        e.Skip();
    });
    // Frame and host are made larger than the panel so that it can grow to 360 x 260 later and
    // still be fully visible.
    canvas.frame->SetClientSize(600, 400);
    canvas.host->SetSize(0, 0, 600, 400);
    canvas.frame->Show();
    auto paintNow = [&]() {
        // The counters restart before Refresh, so the paints and requests of an earlier step do
        // not leak into this one.
        paints = 0;
        requests = 0;
        canvas.panel->Refresh();
        // A request queued by the last paint is handled before counting.
        Waits::Drawn(*canvas.frame);
        Waits::Queued();
    };
    paintNow();
    ASSERT_GE(paints, 1) << "no paint event arrived";
    EXPECT_EQ(requests, 0) << "same size: no request";

    canvas.panel->SetSize(0, 0, 360, 260);
    paintNow();
    ASSERT_GE(paints, 1);
    // The handler here only counts and does not give the panel a new bitmap, so the sizes still
    // differ and each paint asks once.
    EXPECT_EQ(requests, paints);
    EXPECT_EQ(canvas->bitmap->GetWidth(), 300) << "the panel itself does not redraw";

    // Before: a panel below 20 pixels asked on every paint, for ever.
    canvas.panel->SetSize(0, 0, 12, 8);
    // The bitmap becomes 20 x 20 although the panel is 12 x 8. The paint code has to compare
    // against that minimum; comparing 12 with 20 would raise a request each time.
    canvas->ResetBitmap();
    paintNow();
    ASSERT_GE(paints, 1);
    EXPECT_EQ(requests, 0);
}
