// The work the chart keeps from one redraw to the next (its bitmap, text
// extents, font heights, scaled fonts, the antenna-limit hatching, the
// horizon chart's axes and grid, the full-sky grids, the background picture)
// never shows in the picture: a redraw that uses it gives the same bytes as
// a redraw with nothing kept, in each view, after a site change, a resize,
// an options change and a background change, whether or not the chart was
// told to forget. And the kept layers do serve the redraws that keep them.
#include "Common/Colours.h"
#include "Common/DateTimeUtils.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/PlotCanvasSupport.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace TestSupport;

namespace
{

enum class View
{
    Horizon,
    SkyAzEl,
    XOverY,
    YOverX
};

std::string ViewName(const ::testing::TestParamInfo<View>& info)
{
    switch (info.param)
    {
    case View::Horizon:
        return "Horizon";
    case View::SkyAzEl:
        return "SkyAzEl";
    case View::XOverY:
        return "XOverY";
    case View::YOverX:
        return "YOverX";
    }
    return "Unknown";
}

// The two pictures have the same bytes; else how many pixels differ, and where.
void ExpectSame(const wxImage& a, const wxImage& b, const char* which)
{
    ASSERT_TRUE(a.IsOk() && b.IsOk()) << which;
    ASSERT_EQ(a.GetSize(), b.GetSize()) << which;
    const std::size_t bytes = static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3;
    if (std::memcmp(a.GetData(), b.GetData(), bytes) == 0)
        return;
    int differing = 0;
    wxString first;
    for (std::size_t i = 0; i < bytes; i += 3)
        if (std::memcmp(a.GetData() + i, b.GetData() + i, 3) != 0)
        {
            if (++differing <= 4)
            {
                const std::size_t pixel = i / 3;
                const unsigned char* p = a.GetData() + i;
                const unsigned char* q = b.GetData() + i;
                first += wxString::Format(" (%d,%d) %02x%02x%02x/%02x%02x%02x",
                                          static_cast<int>(pixel % a.GetWidth()),
                                          static_cast<int>(pixel / a.GetWidth()), p[0], p[1],
                                          p[2], q[0], q[1], q[2]);
            }
        }
    ADD_FAILURE() << which << ": " << differing << " pixels differ, first:" << first;
}

struct InputCase;

class ChartCacheTest : public ::testing::TestWithParam<View>
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        f->m_PlotPanel->SetSize(0, 0, 960, 640);
        f->m_PlotPanel->ResetBitmap();
        f->ScaleFonts();

        ASSERT_TRUE(StationScene::LoadIss(*f));
        f->m_TrackStart = PtimeToWxDateTime(f->m_Sat.GetEpoch(true));
        StationScene::ShowEverything(*f);

        const View view = GetParam();
        f->m_ZenithView = view != View::Horizon;
        f->m_XYView = view == View::XOverY || view == View::YOverX;
        f->m_XOverY = view == View::XOverY;
        f->m_ShowAzElLimits = !f->m_XYView;
        f->m_ShowXYLimits = f->m_XYView;
        f->TransferDataFromWindow();
        f->Recalculate(true);
    }
    void TearDown() override
    {
        f->Destroy();
        Waits::Gone(f);
    }

    wxImage Snapshot() const
    {
        const wxBitmap& b = *f->m_PlotPanel->bitmap;
        return b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight())).ConvertToImage();
    }

    // A redraw with whatever is kept, then one with nothing kept.
    wxImage Kept()
    {
        f->m_PlotPanel->keepWork = true;
        f->RedrawPlot();
        return Snapshot();
    }
    wxImage Full()
    {
        f->m_PlotPanel->keepWork = false;
        f->RedrawPlot();
        wxImage image = Snapshot();
        f->m_PlotPanel->keepWork = true;
        return image;
    }

    // The pictures after a redraw using what is kept (twice: the first may
    // draw and keep, the second uses it) equal the one with nothing kept.
    void ExpectKeptEqualsFull(const char* what)
    {
        SCOPED_TRACE(what);
        const wxImage first = Kept();
        const wxImage second = Kept();
        const wxImage full = Full();
        ExpectSame(first, full, "first redraw");
        ExpectSame(second, full, "second redraw");
    }

    // One input of a kept layer changed alone, and back (see InputCase).
    void CheckInputCase(InputCase& c);

    // Draws once with what is kept, changes something, then checks.
    void AfterChange(const char* what, const std::function<void()>& change)
    {
        Kept();
        Kept();
        change();
        ExpectKeptEqualsFull(what);
    }

    MainFrame* f = nullptr;
};

TEST_P(ChartCacheTest, RepeatedRedrawsGiveTheFullPicture)
{
    ExpectKeptEqualsFull("repeated");
    // The antenna limits hidden and shown again.
    AfterChange("limits hidden", [&] { f->m_ShowAntennaLimits = false; });
    AfterChange("limits shown", [&] { f->m_ShowAntennaLimits = true; });
}

TEST_P(ChartCacheTest, SiteChangeGivesTheFullPicture)
{
    // As typing into the latitude's minutes entry does: a new pass and
    // labels, a new header and magnetic-north mark.
    AfterChange("site", [&] {
        f->m_LatMin = 20;
        f->Recalculate(true);
    });
    AfterChange("site back", [&] {
        f->m_LatMin = 0;
        f->Recalculate(true);
    });
}

TEST_P(ChartCacheTest, ResizeGivesTheFullPicture)
{
    AfterChange("smaller", [&] { f->m_PlotPanel->SetSize(0, 0, 700, 500); });
    AfterChange("wider", [&] { f->m_PlotPanel->SetSize(0, 0, 1100, 520); });
}

// Options set as the options dialog's result sets them, once without the
// chart being told (the keys alone must catch every change) and once told.
TEST_P(ChartCacheTest, OptionsChangeGivesTheFullPicture)
{
    for (bool told : {false, true})
    {
        SCOPED_TRACE(told ? "cache invalidated" : "cache not told");
        auto tell = [&] {
            if (told)
                f->InvalidateChartCache();
        };
        AfterChange("foreground colour", [&] {
            f->m_Colours[3] = told ? ColourDarkGreen : ColourRed;
            tell();
        });
        AfterChange("hatch colour", [&] {
            f->m_Colours[6] = told ? ColourRed : ColourDarkBrown;
            tell();
        });
        AfterChange("limits", [&] {
            f->m_LimAzLeft = told ? -100 : -120;
            f->m_LimElLower = told ? 15 : 10;
            f->m_LimXLower = told ? -40 : -50;
            f->m_LimYUpper = told ? 45 : 55;
            tell();
        });
        AfterChange("axis scale", [&] {
            f->m_AzLeft = told ? -90 : 0;
            f->m_AzRight = told ? 270 : 360;
            f->m_ElUpper = told ? 60 : 80;
            tell();
        });
        AfterChange("axes font", [&] {
            // The options keep a chosen font's size on the chart now.
            wxFont chosen(wxFontInfo(told ? 14 : 11).Family(wxFONTFAMILY_ROMAN).Bold());
            f->m_Fonts[3] = chosen;
            f->m_FontFactors[3] =
                chosen.GetPixelSize().GetHeight() * 50.0 / f->m_PlotPanel->bitmapBottom;
            f->m_Fonts[9] = chosen;
            f->m_PlotPanel->ScaleFont(f->m_Fonts[9], f->m_FontFactors[3] * 0.8);
            tell();
        });
        AfterChange("title", [&] {
            f->m_Title = told ? "PASS OVER THE STATION" : "ANOTHER TITLE";
            tell();
        });
        AfterChange("background colour", [&] {
            f->m_Colours[f->m_ZenithView ? 5 : 4] = told ? ColourGrey : ColourSkyBlue;
            tell();
        });
    }
}

TEST_P(ChartCacheTest, BackgroundChangeGivesTheFullPicture)
{
    for (int location : {1, 0})
    {
        SCOPED_TRACE(location == 1 ? "plot area" : "whole panel");
        AfterChange("gradient", [&] {
            f->m_BackgroundLocation = location;
            f->m_BackgroundType = 3;
            f->m_BackTopColour = wxColour(30, 60, 160);
            f->m_BackBottomColour = wxColour(240, 220, 200);
        });
        AfterChange("gradient colours", [&] { f->m_BackTopColour = wxColour(200, 40, 40); });
        AfterChange("picture", [&] {
            // A picture put in place of the old one without the chart being
            // told, then one loaded as the options load it.
            wxImage picture(64, 48);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    picture.SetRGB(x, y, static_cast<unsigned char>(x * 4),
                                   static_cast<unsigned char>(y * 5), 128);
            delete f->m_BackBitmap;
            f->m_BackBitmap = new wxBitmap(picture);
            f->m_BackgroundType = 2;
        });
        TempDir dir;
        AfterChange("picture file", [&] {
            wxImage picture(40, 30);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    picture.SetRGB(x, y, 255, static_cast<unsigned char>(x * 6),
                                   static_cast<unsigned char>(y * 8));
            wxInitAllImageHandlers();
            ASSERT_TRUE(picture.SaveFile(dir.File("back.png"), wxBITMAP_TYPE_PNG));
            f->m_BackFilename = dir.File("back.png");
            f->LoadBackBitmap();
            ASSERT_NE(f->m_BackBitmap, nullptr);
        });
        AfterChange("sky picture", [&] { f->m_BackgroundType = 1; });
        AfterChange("none", [&] { f->m_BackgroundType = 0; });
    }
}

// One input of a kept layer changed alone: swapping holds the other value,
// so that a second swap puts the first back.
struct InputCase
{
    const char* input;
    std::function<void()> swap;
    const KeptPixels* layer; // the layer it is an input of
    const char* layerName;
    // The change stops the layer being drawn (its pixels stay as they were):
    // the whole picture shows it instead.
    bool hides = false;
};

template <typename T, typename Inputs>
InputCase Swap(const char* input, T& field, T other, const KeptLayer<Inputs>& layer,
               bool hides = false)
{
    return {input, [&field, other]() mutable { std::swap(field, other); }, &layer.pixels,
            layer.name, hides};
}

std::vector<std::uint32_t> PixelsOf(const KeptPixels& kept)
{
    std::vector<std::uint32_t> all(kept.where);
    all.insert(all.end(), kept.drawn.begin(), kept.drawn.end());
    return all;
}

// One input changed alone: the layer kept before the change, the pictures
// after it and after the change back those of a redraw with nothing kept,
// and what the layer drew (or the picture, for a change that hides it)
// changed.
void ChartCacheTest::CheckInputCase(InputCase& c)
{
    SCOPED_TRACE(std::string(c.layerName) + ": " + c.input);
    auto served = [&] {
        for (const char* name : f->m_PlotPanel->ServedFromKept())
            if (std::string(name) == c.layerName)
                return true;
        return false;
    };
    Kept();
    Kept();
    ASSERT_TRUE(served()) << "the layer is kept before the change";
    const std::vector<std::uint32_t> before = PixelsOf(*c.layer);
    const wxImage fullBefore = Full();
    Kept();
    c.swap();
    const wxImage first = Kept();
    const wxImage second = Kept();
    const std::vector<std::uint32_t> after = PixelsOf(*c.layer);
    const wxImage full = Full();
    ExpectSame(first, full, "first redraw after the change");
    ExpectSame(second, full, "second redraw after the change");
    if (c.hides)
        EXPECT_NE(std::memcmp(full.GetData(), fullBefore.GetData(),
                              static_cast<std::size_t>(full.GetWidth()) *
                                  full.GetHeight() * 3),
                  0)
            << "the change shows";
    else
        EXPECT_NE(after, before) << "the change shows in the layer";
    c.swap();
    const wxImage back = Kept();
    ExpectSame(back, Full(), "the change back");
}

// Every input of every kept layer of the chart (each field of its Inputs and
// the frame's pen), changed alone to a value that changes what the layer
// draws, gives the picture of a redraw with nothing kept, and so does the
// change back. A key that left one input out would serve the layer as it was
// for the old value. (The options test changes four limits at once: with the
// X-Y hatching reading its Y upper limit from outside its key it passed, and
// four limits were never changed alone.) The hatching is checked with each
// kind of limit on each chart.
TEST_P(ChartCacheTest, EachInputOfAKeptLayerChangedAloneGivesTheFullPicture)
{
    const View view = GetParam();
    const bool horizon = view == View::Horizon;
    MainFrame& m = *f;
    m.m_BackgroundLocation = 0;
    m.m_BackgroundType = 3; // a gradient over the whole panel: the kept background
    m.m_BackTopColour = wxColour(30, 60, 160);
    m.m_BackBottomColour = wxColour(240, 220, 200);
    wxImage picture(64, 48);
    picture.InitAlpha();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            picture.SetRGB(x, y, static_cast<unsigned char>(x * 4),
                           static_cast<unsigned char>(y * 5), 128);
            picture.SetAlpha(x, y, 160); // the fill beneath shows through
        }
    delete m.m_BackBitmap;
    m.m_BackBitmap = new wxBitmap(picture);
    const wxBitmap otherPicture(picture.Mirror());

    for (bool azEl : {true, false})
    {
        SCOPED_TRACE(azEl ? "azimuth-elevation limits" : "X-Y limits");
        m.m_ShowAzElLimits = azEl;
        m.m_ShowXYLimits = !azEl;
        m.m_BackgroundType = 3;
        const KeptLayer<LimitsHatching>& limits = m.m_KeptLimits;
        std::vector<InputCase> cases = {
            Swap("frame: the foreground colour", m.m_Colours[3], wxColour(20, 120, 40), limits),
            Swap("hatch colour", m.m_Colours[6], wxColour(200, 30, 90), limits),
            Swap("full sky or horizon chart", m.m_ZenithView, !m.m_ZenithView, limits),
        };
        if (azEl)
            cases.insert(cases.end(),
                         {Swap("azimuth left", m.m_LimAzLeft, -100.0, limits),
                          Swap("azimuth right", m.m_LimAzRight, 160.0, limits),
                          Swap("elevation lower", m.m_LimElLower, 15.0, limits),
                          Swap("elevation upper", m.m_LimElUpper, 60.0, limits)});
        else
            cases.insert(cases.end(),
                         {Swap("X lower", m.m_LimXLower, -40.0, limits),
                          Swap("X upper", m.m_LimXUpper, 30.0, limits),
                          Swap("Y lower", m.m_LimYLower, -45.0, limits),
                          Swap("Y upper", m.m_LimYUpper, 40.0, limits),
                          Swap("X over Y or Y over X", m.m_XOverY, !m.m_XOverY, limits),
                          // Both kinds on: the azimuth-elevation hatching is drawn.
                          Swap("azimuth-elevation limits", m.m_ShowAzElLimits, true, limits),
                          // The X-Y flag alone can only hide the hatching.
                          Swap("X-Y limits", m.m_ShowXYLimits, false, limits, true)});
        if (horizon)
        {
            // The chart's window: the hatching's and the axes'.
            const KeptLayer<std::array<double, 4>>& axes = m.m_KeptAxes;
            cases.insert(cases.end(),
                         {Swap("azimuth scale left", m.m_AzLeft, -150.0, limits),
                          Swap("azimuth scale right", m.m_AzRight, 200.0, limits),
                          Swap("elevation scale lower", m.m_ElLower, -10.0, limits),
                          Swap("elevation scale upper", m.m_ElUpper, 70.0, limits),
                          Swap("azimuth scale left", m.m_AzLeft, -150.0, axes),
                          Swap("azimuth scale right", m.m_AzRight, 200.0, axes),
                          Swap("elevation scale lower", m.m_ElLower, -10.0, axes),
                          Swap("elevation scale upper", m.m_ElUpper, 70.0, axes),
                          Swap("frame: the foreground colour", m.m_Colours[3],
                               wxColour(20, 120, 40), axes)});
        }
        if (azEl)
        {
            // The background over the whole panel (one set of cases is enough).
            const KeptLayer<ChartBackground>& back = m.m_KeptBackground;
            cases.insert(cases.end(),
                         {Swap("gradient top", m.m_BackTopColour, wxColour(200, 40, 40), back),
                          Swap("gradient bottom", m.m_BackBottomColour, wxColour(10, 90, 10), back),
                          Swap("type: the picture for the gradient", m.m_BackgroundType, 2, back)});
        }
        for (InputCase& c : cases)
            CheckInputCase(c);
    }

    // The pictures beneath: the fill shows through a picture that is not
    // opaque, and a new picture in place of the old one is an input.
    m.m_BackgroundType = 2;
    const KeptLayer<ChartBackground>& back = m.m_KeptBackground;
    wxBitmap& held = *m.m_BackBitmap;
    std::vector<InputCase> pictures = {
        Swap("fill", m.m_Colours[4], wxColour(250, 250, 120), back),
        Swap("picture", held, otherPicture, back),
    };
    for (InputCase& c : pictures)
        CheckInputCase(c);
}

// The kept layers do serve: a redraw of the same chart and the redraw after
// a site change take every layer from what was kept (a cache that never
// served would pass every picture test here), and a changed input is drawn
// anew. With reuse switched off nothing is served.
TEST_P(ChartCacheTest, RedrawsAndSiteChangesAreServedFromTheKeptLayers)
{
    f->m_BackgroundLocation = 0;
    f->m_BackgroundType = 3; // a gradient over the whole panel
    std::multiset<std::string> layers = {"background", "antenna limits"};
    switch (GetParam())
    {
    case View::Horizon:
        layers.insert("horizon chart axes");
        break;
    case View::SkyAzEl:
        layers.insert({"polar rings", "polar lines"});
        break;
    case View::XOverY:
    case View::YOverX:
        layers.insert({"mount rim", "mount lines"});
        break;
    }
    auto served = [&] {
        std::multiset<std::string> names;
        for (const char* name : f->m_PlotPanel->ServedFromKept())
            names.insert(name);
        return names;
    };
    Kept();
    Kept();
    EXPECT_EQ(served(), layers) << "the same chart again";
    f->m_LatMin = 20;
    f->Recalculate(true);
    EXPECT_EQ(served(), layers) << "the redraw after a site change";
    f->m_LatMin = 40;
    f->Recalculate(true);
    EXPECT_EQ(served(), layers) << "another site";

    f->m_Colours[6] = wxColour(12, 34, 56);
    Kept();
    std::multiset<std::string> withoutHatching = layers;
    withoutHatching.erase("antenna limits");
    EXPECT_EQ(served(), withoutHatching) << "a new hatch colour";
    Kept();
    EXPECT_EQ(served(), layers);

    Full();
    EXPECT_TRUE(f->m_PlotPanel->ServedFromKept().empty()) << "reuse switched off";
}

// A copy of the chart's bitmap held elsewhere keeps its picture: the next
// redraw draws on a new bitmap instead of the held one.
TEST_P(ChartCacheTest, HeldBitmapIsNotDrawnOver)
{
    Kept();
    const wxBitmap held = *f->m_PlotPanel->bitmap;
    const wxImage before = held.ConvertToImage();
    f->m_LatMin = 30;
    f->Recalculate(true);
    Kept();
    ExpectSame(held.ConvertToImage(), before, "held bitmap");
}

// The bitmap serving again for the next redraw: converting it straight
// after that redraw shows the new picture, not the one converted before.
// (It showed the old one before the DC selected the bitmap anew.)
TEST_P(ChartCacheTest, ConversionAfterARedrawShowsTheNewPicture)
{
    Kept();
    const wxImage before = f->m_PlotPanel->bitmap->ConvertToImage();
    f->m_LatMin = 30;
    f->Recalculate(true);
    const wxImage after = f->m_PlotPanel->bitmap->ConvertToImage();
    ExpectSame(after, Snapshot(), "converted after the redraw");
    EXPECT_NE(std::memcmp(before.GetData(), after.GetData(),
                          static_cast<std::size_t>(after.GetWidth()) * after.GetHeight() * 3),
              0)
        << "the site change shows";
}

// The full-sky grids' layers, drawn on a canvas with steps the charts do not
// use: each step and the mount's kind changed alone, and the pen (the
// frame's), give the picture of a drawing with nothing kept.
TEST(ChartCacheGrids, EachInputOfAGridLayerChangedAloneGivesTheFullPicture)
{
    PlotTest::Canvas canvas(700, 520);
    PlotPanel& p = *canvas;
    struct Grid
    {
        bool mount;
        double rim = 1, diameter = 2, line = 10, ring = 10;
        bool xOverY = true;
        wxColour pen = *wxBLACK;
    };
    auto draw = [&](const Grid& g, bool keep) {
        p.keepWork = keep;
        p.ResetBitmapTo(wxColour(164, 214, 228)); // the ANDed rings show on it
        canvas.MakePolar();
        p.SetColour(g.pen);
        if (g.mount)
            p.DrawMountGrid(g.rim, g.diameter, g.line, g.xOverY);
        else
            p.DrawPolarGrid(g.rim, g.diameter, g.line, g.ring);
        p.keepWork = true;
        return canvas.Image();
    };
    struct Case
    {
        const char* layer;
        const char* input;
        bool mount;
        std::function<void(Grid&)> change;
    } cases[] = {
        {"polar rings", "ring step", false, [](Grid& g) { g.ring = 15; }},
        {"polar lines", "rim tick step", false, [](Grid& g) { g.rim = 5; }},
        {"polar lines", "diameter tick step", false, [](Grid& g) { g.diameter = 5; }},
        {"polar lines", "spoke step", false, [](Grid& g) { g.line = 30; }},
        {"polar rings", "frame: the pen", false, [](Grid& g) { g.pen = *wxRED; }},
        {"polar lines", "frame: the pen", false, [](Grid& g) { g.pen = *wxRED; }},
        {"mount lines", "rim tick step", true, [](Grid& g) { g.rim = 5; }},
        {"mount lines", "diameter tick step", true, [](Grid& g) { g.diameter = 5; }},
        {"mount lines", "line step", true, [](Grid& g) { g.line = 30; }},
        {"mount lines", "X over Y or Y over X", true, [](Grid& g) { g.xOverY = false; }},
        {"mount rim", "frame: the pen", true, [](Grid& g) { g.pen = *wxRED; }},
        {"mount lines", "frame: the pen", true, [](Grid& g) { g.pen = *wxRED; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.layer) + ": " + c.input);
        const Grid old{c.mount};
        Grid changed = old;
        c.change(changed);
        draw(old, true);
        draw(old, true);
        bool served = false;
        for (const char* name : p.ServedFromKept())
            served = served || std::string(name) == c.layer;
        ASSERT_TRUE(served) << "the layer is kept before the change";
        const wxImage before = draw(old, false);
        draw(old, true);
        const wxImage first = draw(changed, true);
        const wxImage second = draw(changed, true);
        const wxImage full = draw(changed, false);
        ExpectSame(first, full, "first drawing after the change");
        ExpectSame(second, full, "second drawing after the change");
        EXPECT_NE(std::memcmp(full.GetData(), before.GetData(),
                              static_cast<std::size_t>(full.GetWidth()) * full.GetHeight() * 3),
                  0)
            << "the change shows";
        const wxImage back = draw(old, true);
        ExpectSame(back, draw(old, false), "the change back");
    }
}

INSTANTIATE_TEST_SUITE_P(AllViews, ChartCacheTest,
                         ::testing::Values(View::Horizon, View::SkyAzEl, View::XOverY,
                                           View::YOverX),
                         ViewName);

} // namespace
