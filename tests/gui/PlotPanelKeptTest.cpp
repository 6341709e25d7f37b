// What the canvas keeps between drawings (its bitmap, text extents, a whole
// picture) gives the same bytes as drawing everything again, also when what
// lies beneath changes; a kept picture comes back only for the same inputs;
// and a text drawn after a stretched picture is anti-aliased like any other.
#include "Common/PlotPanel.h"
#include "tests/gui/PlotCanvasSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>

using namespace PlotTest;

namespace
{

// A drawing over a ground whose colour and stripe the case picks: what is
// drawn beneath the kept drawings changes from one drawing to the next.
struct Ground
{
    wxColour colour;
    int stripeY;
};

void DrawScene(PlotPanel& p, const Ground& ground)
{
    p.ResetBitmapTo(*wxWHITE);
    p.SetColour(ground.colour);
    p.SetFillColour(ground.colour);
    p.dc->DrawRectangle(0, ground.stripeY, p.bitmapRight + 1, 40);

    p.SetFont(wxFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS)));
    p.SetColour(*wxBLUE);
    for (int angle : {0, 900, 450, 1350})
    {
        p.MoveToPixel(60 + angle / 10, 100);
        p.textAngle = angle;
        p.alignH = 1;
        p.alignV = 1;
        p.DrawText("12:34 Ridge");
    }
    p.textAngle = 0;
    p.SetTextBackground(*wxYELLOW);
    p.MoveToPixel(250, 60);
    p.DrawText("opaque");
    p.SetTextBackground(wxTransparentColour);

    p.SetColour(*wxRED);
    p.SetLineWidth(2);
    p.MoveToPixel(10, 150);
    for (int x = 20; x < 380; x += 9)
        p.LineToPixel(x, 150 - (x % 50));
    p.SetLineWidth(1);
    for (int x = 30; x < 380; x += 40)
    {
        p.MoveToPixel(x, 90);
        p.DrawMarker(p.currentX, p.currentY);
    }
}

wxImage Drawn(Canvas& canvas, const Ground& ground, bool keep)
{
    PlotPanel& p = *canvas;
    p.keepWork = keep;
    DrawScene(p, ground);
    p.keepWork = true;
    return canvas.Image();
}

bool SameBytes(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       static_cast<std::size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

} // namespace

TEST(PlotPanelKept, KeptDrawingsGiveTheFullPictureWhateverLiesBeneath)
{
    Canvas canvas(400, 200);
    const Ground grounds[] = {
        {*wxWHITE, 300},                 // nothing beneath
        {wxColour(200, 230, 200), 80},   // a stripe under the texts and markers
        {wxColour(200, 230, 200), 80},   // the same again: everything copied
        {wxColour(90, 90, 160), 80},     // the same place, another colour
        {wxColour(90, 90, 160), 120},    // moved under the lines
        {*wxWHITE, 300},
    };
    for (const Ground& ground : grounds)
    {
        SCOPED_TRACE(ground.stripeY);
        const wxImage kept = Drawn(canvas, ground, true);
        const wxImage again = Drawn(canvas, ground, true);
        const wxImage full = Drawn(canvas, ground, false);
        EXPECT_TRUE(SameBytes(kept, full));
        EXPECT_TRUE(SameBytes(again, full));
    }
}

// A picture drawn over a fill, as the chart's background is kept.
struct Square
{
    wxColour fill;
    int x = 10;
    bool operator==(const Square& o) const { return fill == o.fill && x == o.x; }
};

void DrawSquare(PlotPanel& p, const Square& square)
{
    p.SetFillColour(*wxRED);
    p.dc->DrawRectangle(square.x, 10, 30, 30);
}

TEST(PlotPanelKept, AKeptPictureComesBackOnlyForTheSameInputsAndSize)
{
    Canvas canvas(120, 80);
    PlotPanel& p = *canvas;
    KeptLayer<Square> layer("square");
    auto draw = [&](const Square& square) {
        p.ResetBitmapTo(layer, square, &DrawSquare);
        return !p.ServedFromKept().empty();
    };
    const Square white{*wxWHITE, 10};
    EXPECT_FALSE(draw(white));
    const wxImage drawn = canvas.Image();
    EXPECT_TRUE(draw(white));
    EXPECT_TRUE(SameBytes(canvas.Image(), drawn));
    EXPECT_EQ(std::string(p.ServedFromKept().at(0)), "square");

    EXPECT_FALSE(draw({*wxWHITE, 50}));
    EXPECT_TRUE(IsWhite(canvas.Image(), 20, 20));
    EXPECT_FALSE(draw({*wxBLUE, 50})) << "the fill is an input";
    EXPECT_TRUE(draw({*wxBLUE, 50}));

    p.keepWork = false;
    EXPECT_FALSE(draw({*wxBLUE, 50}));
    p.keepWork = true;
    p.DropKeptWork();
    EXPECT_FALSE(draw({*wxBLUE, 50}));
    EXPECT_TRUE(draw({*wxBLUE, 50}));
    p.SetSize(0, 0, 100, 80);
    EXPECT_FALSE(draw({*wxBLUE, 50}));
}

// The toolkit's blit once left the context thinking it anti-aliased, and the
// text after it (the chart title over a picture background) came out jagged.
TEST(PlotPanelKept, TextAfterAStretchedPictureIsAntiAliased)
{
    wxImage picture(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetRGB(x, y, 255, 255, 255);
    const wxBitmap background(picture);

    auto shades = [&](bool withPicture) {
        Canvas canvas(300, 80);
        PlotPanel& p = *canvas;
        p.keepWork = false;
        p.ResetBitmapTo(*wxWHITE);
        if (withPicture)
            p.DrawBitmap(background, wxRect(0, 0, 300, 80));
        p.SetFont(wxFont(wxFontInfo(28).Family(wxFONTFAMILY_SWISS).Bold()));
        p.SetColour(*wxBLACK);
        p.MoveToPixel(10, 60);
        p.DrawText("ANOTHER TITLE");
        const wxImage image = canvas.Image();
        std::set<int> greys;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 300; ++x)
                greys.insert(image.GetRed(x, y));
        return greys.size();
    };
    const std::size_t plain = shades(false);
    EXPECT_GT(plain, 10u) << "anti-aliased text has many shades of grey";
    EXPECT_EQ(shades(true), plain);
}
