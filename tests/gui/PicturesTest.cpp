#include "Common/Platform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

// Every picture the windows load by name is compiled in, at the size its
// window lays out (0 where the picture is stretched and any size serves).
TEST(Pictures, EveryNamedPictureLoadsAtItsSize)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool transparent; // drawn over other pictures or buttons
    } cases[] = {
        {"programicon", 48, 48, true}, {"programiconbmp", 32, 32, true},
        {"skerrow", 60, 62, true},     {"aboutback", 0, 0, false},
        {"sky1", 0, 0, false},         {"defaultmap", 640, 320, false},
        {"left", 16, 16, true},        {"right", 16, 16, true},
        {"up", 16, 16, true},          {"down", 16, 16, true},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Platform::HasPicture(c.name));
        const wxBitmap bitmap = Platform::LoadBitmapByName(c.name);
        ASSERT_TRUE(bitmap.IsOk());
        if (c.width > 0)
        {
            EXPECT_EQ(bitmap.GetWidth(), c.width);
            EXPECT_EQ(bitmap.GetHeight(), c.height);
        }
        else
        {
            EXPECT_GE(bitmap.GetWidth(), 200);
            EXPECT_GE(bitmap.GetHeight(), 150);
        }
        const wxImage image = Platform::LoadImageByName(c.name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.HasAlpha(), c.transparent);
        if (c.transparent)
        {
            EXPECT_EQ(image.GetAlpha(0, 0), 0) << "corner should be transparent";
        }
    }
    EXPECT_TRUE(Platform::LoadIconByName("programicon").IsOk());
    EXPECT_EQ(log.Entries().size(), 0u) << log.Dump();
}

// The built-in world map is equirectangular, longitude -180..180 across and
// latitude 90..-90 down: probe a few places for land or sea.
TEST(Pictures, DefaultMapShowsLandAndSeaWhereTheyAre)
{
    const wxImage map = Platform::LoadImageByName("defaultmap");
    ASSERT_TRUE(map.IsOk());
    auto pixel = [&](double lon, double lat)
    {
        const int x = static_cast<int>((lon + 180.0) / 360.0 * map.GetWidth());
        const int y = static_cast<int>((90.0 - lat) / 180.0 * map.GetHeight());
        return wxColour(map.GetRed(x, y), map.GetGreen(x, y), map.GetBlue(x, y));
    };
    auto isSea = [](const wxColour& c) { return c.Blue() > c.Red() + 50 && c.Blue() > c.Green(); };
    struct Place
    {
        const char* name;
        double lon, lat;
        bool sea;
    } places[] = {
        {"Sahara", 15, 22, false},       {"Central Australia", 134, -25, false},
        {"Amazon", -60, -5, false},      {"Siberia", 100, 62, false},
        {"Mid Pacific", -150, 0, true},  {"South Atlantic", -20, -30, true},
        {"Indian Ocean", 80, -20, true}, {"North Atlantic", -40, 40, true},
    };
    for (const Place& p : places)
    {
        const wxColour c = pixel(p.lon, p.lat);
        EXPECT_EQ(isSea(c), p.sea) << p.name << ": " << c.GetAsString(wxC2S_CSS_SYNTAX);
    }
    // Antarctica spans the whole bottom row; the Arctic Ocean the top.
    EXPECT_FALSE(isSea(pixel(0, -89)));
    EXPECT_TRUE(isSea(pixel(0, 89)));
    // Land that crosses the 180th meridian (Fiji, Chukotka) once filled its
    // whole row: away from Antarctica every row has open sea somewhere.
    const int lastRow = map.GetHeight() * 150 / 180; // latitude -60
    for (int y = 0; y < lastRow; ++y)
    {
        const double lat = 90.0 - (y + 0.5) * 180.0 / map.GetHeight();
        EXPECT_TRUE(isSea(pixel(-170, lat)) || isSea(pixel(-140, lat)) || isSea(pixel(0, lat)))
            << "lat " << lat;
    }
}
