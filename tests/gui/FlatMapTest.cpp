// The world map canvas: the image fitted to the bitmap, the grid steps, the
// zoom window and its clamping, markers across the antimeridian, and images
// too small for the canvas.
#include "Common/FlatMap.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <memory>

namespace
{

// A map canvas of an exact client size inside a frame that does no layout.
struct MapCanvas
{
    // A frame stretches its single child over its client area. The host takes that stretching, so
    // the map inside it keeps the size set here. The size must be set before ResetBitmap, which
    // makes the bitmap to draw on.
    MapCanvas(int width, int height)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "map", wxDefaultPosition, wxSize(400, 300));
        host = new wxWindow(frame, wxID_ANY);
        map = new FlatMap(host);
        map->SetSize(0, 0, width, height);
        map->ResetBitmap();
    }
    // Destroying the frame also destroys the host and the map, so neither is deleted by itself.
    ~MapCanvas() { frame->Destroy(); }
    // Returns a copy of the pixels as they are now; drawing done later does not show in it.
    wxImage Image() const
    {
        return map->bitmap->GetSubBitmap(wxRect(0, 0, map->bitmap->GetWidth(),
                                                map->bitmap->GetHeight()))
            .ConvertToImage();
    }
    wxFrame* frame;
    wxWindow* host;
    FlatMap* map;
};

// One even grey, so that a pixel of another colour must come from what the map draws. Grey 0 gives
// a black ground.
wxBitmap Picture(int width, int height, unsigned char grey = 120)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), grey, grey, grey);
    return wxBitmap(image);
}

} // namespace

TEST(FlatMap, BuiltInImageIsFittedToTheBitmapShape)
{
    MapCanvas c(644, 324);
    ASSERT_TRUE(c.map->defaultMap && c.map->defaultMap->IsOk());
    EXPECT_EQ(c.map->defaultMap->GetWidth(), 640);
    EXPECT_EQ(c.map->defaultMap->GetHeight(), 320);
    wxRect r(0, 0, 644, 324);
    // The image is twice as wide as high, so the full width of 644 needs 323 rows and one row of
    // the bitmap is left over.
    c.map->FitImageRect(r);
    EXPECT_EQ(r, wxRect(0, 0, 644, 323));

    bool zoom = false;
    double lat = 0, lon = 0;
    c.map->SetZoom(zoom, lat, lon);
    c.map->DrawMap();
    // The plot edges are the last pixels inside the fitted rectangle: 644 - 1 and 323 - 1.
    EXPECT_EQ(c.map->plotRight, 643);
    EXPECT_EQ(c.map->plotBottom, 322);
    const wxImage image = c.Image();
    // The bottom row stays black.
    for (int x = 0; x < 644; x += 50)
        EXPECT_EQ(image.GetRed(x, 323) + image.GetGreen(x, 323) + image.GetBlue(x, 323), 0) << x;
    // A tall canvas keeps the width and shortens the height.
    wxRect tall(0, 0, 400, 400);
    c.map->FitImageRect(tall);
    EXPECT_EQ(tall, wxRect(0, 0, 400, 201));
    // Here the height is the limit: 300 rows allow 599 columns, and the rest of the 800 stays
    // unused.
    wxRect wide(0, 0, 800, 300);
    c.map->FitImageRect(wide);
    EXPECT_EQ(wide, wxRect(0, 0, 599, 300));
}

TEST(FlatMap, GridStepsFollowTheImageWidth)
{
    struct Case
    {
        bool zoomed;
        int width, line, dot;
    };
    // The widths lie on both sides of each limit: the line step drops from 20 to 10 at 500, and
    // the dot step from 2 to 1 above 1000. A zoomed map takes the fine steps even at 480.
    const Case cases[] = {{false, 480, 20, 2}, {false, 499, 20, 2}, {false, 500, 10, 2},
                          {false, 644, 10, 2}, {false, 1000, 10, 2}, {false, 1001, 10, 1},
                          {false, 1200, 10, 1}, {true, 480, 10, 1}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.zoomed << " " << k.width);
        int line = 0, dot = 0;
        FlatMap::GridSteps(k.zoomed, k.width, line, dot);
        EXPECT_EQ(line, k.line);
        EXPECT_EQ(dot, k.dot);
    }
    // At 480 pixels the parallels fall at -90, -70, ..., 90: none on the
    // equator row, which the equator alone takes.
    MapCanvas c(480, 240);
    bool zoom = false;
    double lat = 0, lon = 0;
    c.map->SetZoom(zoom, lat, lon);
    c.map->showGrid = true;
    // Switched off so that the equator's own line cannot colour the row tested below.
    c.map->showEquator = false;
    c.map->hiresMap = nullptr;
    // The map holds the default image by a plain pointer, so the old one is deleted before another
    // takes its place.
    delete c.map->defaultMap;
    c.map->defaultMap = new wxBitmap(Picture(480, 240, 0));
    c.map->DrawMap();
    const wxImage image = c.Image();
    int py = 0, px = 0;
    // Longitude comes first here. Meridians 20 degrees apart from -180 miss 5 and 4, so these two
    // points can be coloured by a parallel alone: none at 0, one at -70.
    c.map->WorldToPixel(5, 0, px, py);
    EXPECT_EQ(image.GetRed(px, py), 0);
    c.map->WorldToPixel(4, -70, px, py);
    EXPECT_EQ(image.GetRed(px, py), 192);
}

TEST(FlatMap, ZoomWindowAndItsClamps)
{
    MapCanvas c(644, 324);
    wxBitmap hires = Picture(2048, 1024);
    c.map->hiresMap = &hires;
    struct Case
    {
        double lat, lon;
        wxRect rect;
        // The last two are the centre of the window really shown, which SetZoom hands back in
        // place of the point asked for.
        double minLon, maxLon, minLat, maxLat, backLat, backLon;
    };
    // At longitude 151.21 a centred window would pass the right edge, so x stops at 2048 - 644 =
    // 1404. The left edge is then -180 + 1404 * 360 / 2047 = 66.917, and the centre moves to
    // 123.459. At latitude 90 the window stops at row 0 in the same way.
    const Case cases[] = {
        {0, 0, wxRect(702, 349, 644, 324), -56.541, 56.541, -28.416, 28.592, 0.088, 0},
        {90, 0, wxRect(702, 0, 644, 324), -56.541, 56.541, 32.991, 90, 61.496, 0},
        {-33.87, 151.21, wxRect(1404, 542, 644, 324), 66.917, 180, -62.375, -5.367, -33.871,
         123.459},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.lat << ", " << k.lon);
        bool zoom = true;
        // Copies, since SetZoom changes both arguments.
        double lat = k.lat, lon = k.lon;
        c.map->SetZoom(zoom, lat, lon);
        EXPECT_TRUE(zoom);
        EXPECT_TRUE(c.map->zoomed);
        EXPECT_EQ(c.map->zoomRect, k.rect);
        EXPECT_NEAR(c.map->viewMinLon, k.minLon, 5e-4);
        EXPECT_NEAR(c.map->viewMaxLon, k.maxLon, 5e-4);
        EXPECT_NEAR(c.map->viewMinLat, k.minLat, 5e-4);
        EXPECT_NEAR(c.map->viewMaxLat, k.maxLat, 5e-4);
        EXPECT_NEAR(lat, k.backLat, 5e-4);
        EXPECT_NEAR(lon, k.backLon, 5e-4);
    }
    // Zoom asked for without a high-resolution map: the whole world.
    c.map->hiresMap = nullptr;
    bool zoom = true;
    // Values other than 0, so that the reset to the centre of the world can be seen.
    double lat = 12, lon = 34;
    c.map->SetZoom(zoom, lat, lon);
    EXPECT_FALSE(zoom);
    EXPECT_FALSE(c.map->zoomed);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    EXPECT_EQ(c.map->viewMinLon, -180);
    EXPECT_EQ(c.map->viewMaxLat, 90);
    EXPECT_EQ(c.map->zoomRect, wxRect(0, 0, 1, 1));
}

// Before, an image narrower or shorter than the canvas gave a negative
// source column or row (c = W - bw), and one of 1 pixel divided by zero.
TEST(FlatMap, SmallImagesNeverReadOutsideThemselves)
{
    MapCanvas c(644, 324);
    struct Case
    {
        int w, h;
        bool zooms;
    };
    // Each image is smaller than the 644 x 324 canvas in width, height or both. The scale divides
    // by the width less one, so an image 1 pixel wide refuses the zoom, while 2 x 2 still takes
    // it.
    const Case cases[] = {{400, 1024, true}, {2048, 200, true}, {300, 100, true},
                          {1, 1, false},     {1, 500, false},   {2, 2, true}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
        wxBitmap hires = Picture(k.w, k.h);
        c.map->hiresMap = &hires;
        bool zoom = true;
        // A point near the right edge, where the window has to be pushed back into the image.
        double lat = 10, lon = 170;
        c.map->SetZoom(zoom, lat, lon);
        EXPECT_EQ(zoom, k.zooms);
        if (zoom)
        {
            const wxRect& z = c.map->zoomRect;
            EXPECT_GE(z.x, 0);
            EXPECT_GE(z.y, 0);
            EXPECT_LE(z.x + z.width, k.w);
            EXPECT_LE(z.y + z.height, k.h);
            EXPECT_TRUE(std::isfinite(c.map->viewMinLon) && std::isfinite(c.map->viewMaxLat));
            // The small margin allows for rounding in the conversion from pixels to degrees.
            EXPECT_LE(c.map->viewMaxLon, 180 + 1e-9);
            EXPECT_GE(c.map->viewMinLon, -180 - 1e-9);
        }
        c.map->DrawMap();
        EXPECT_GT(c.map->plotRight, 0);
        // The bitmap ends with this pass of the loop, so the map must not keep its address.
        c.map->hiresMap = nullptr;
    }
}

TEST(FlatMap, MarkerBeyondTheAntimeridianAndThePlusShape)
{
    MapCanvas c(644, 324);
    bool zoom = false;
    double lat = 0, lon = 0;
    c.map->SetZoom(zoom, lat, lon);
    c.map->showEquator = false;
    delete c.map->defaultMap;
    c.map->defaultMap = new wxBitmap(Picture(640, 320, 0));
    c.map->DrawMap();
    // The pixel distances checked below hold for this marker size, so the test stops if it
    // differs.
    ASSERT_EQ(c.map->markerSize, 2);
    // Latitude comes first here, unlike in WorldToPixel. Longitude 190 is 10 degrees past the
    // antimeridian and must be drawn at 190 - 360 = -170.
    c.map->DrawMapMarker(20, 190, wxColour(255, 255, 255), wxEmptyString, 6);
    int px = 0, py = 0;
    c.map->WorldToPixel(-170, 20, px, py);
    EXPECT_EQ(c.map->currentPixelX, px);
    EXPECT_EQ(c.map->currentPixelY, py);
    EXPECT_DOUBLE_EQ(c.map->currentX, -170);
    const wxImage image = c.Image();
    // The arms reach 4 pixels from the centre and end before 5. The black pixel at 3, 3 shows a
    // plus and not a filled square.
    EXPECT_EQ(image.GetRed(px, py - 4), 255);
    EXPECT_EQ(image.GetRed(px + 4, py), 255);
    EXPECT_EQ(image.GetRed(px - 4, py), 255);
    EXPECT_EQ(image.GetRed(px + 5, py), 0);
    EXPECT_EQ(image.GetRed(px + 3, py + 3), 0);
}

TEST(FlatMap, NoImageLeavesABlackCanvasWithTheEquator)
{
    MapCanvas c(300, 200);
    delete c.map->defaultMap;
    // Set to null after the delete, so that drawing finds no image instead of a freed one.
    c.map->defaultMap = nullptr;
    bool zoom = false;
    double lat = 0, lon = 0;
    c.map->SetZoom(zoom, lat, lon);
    c.map->DrawMap();
    // Without an image there is no shape to fit, so the plot takes the whole bitmap: 300 - 1 and
    // 200 - 1.
    EXPECT_EQ(c.map->plotRight, 299);
    EXPECT_EQ(c.map->plotBottom, 199);
    const wxImage image = c.Image();
    int px = 0, py = 0;
    c.map->WorldToPixel(0, 0, px, py);
    EXPECT_EQ(image.GetBlue(px, py), 255);
    EXPECT_EQ(image.GetRed(10, 10), 0);
}
