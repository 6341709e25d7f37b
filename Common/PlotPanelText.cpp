// The text side of the plot canvas: the font sized as a fraction of the
// bitmap height, measuring, and text drawn at the current point with an
// alignment and an angle (tenths of a degree, counter-clockwise).
#include "Common/PlotPanel.h"

#include <algorithm>
#include <cmath>

namespace
{

const double kPi = 3.14159265358979;
const int kMinTextHeight = 4;
// Beyond any sensible chart; keeps a wild size factor from asking the
// toolkit for an absurd font.
const int kMaxTextHeight = 1000;

int ClampTextHeight(double h)
{
    if (!(h >= kMinTextHeight))
        return kMinTextHeight;
    if (!(h <= kMaxTextHeight))
        return kMaxTextHeight;
    return static_cast<int>(h);
}

// Rounds down and then adds 1 to a negative result.
int AnchorRound(double v)
{
    int r = PlotPanel::RoundHalfUp(std::floor(v));
    if (r < 0)
        r += 1;
    return r;
}

} // namespace

void PlotPanel::ResetFont()
{
    const int h = ClampTextHeight(std::trunc(static_cast<float>(bitmapBottom) / 50.0f));
    textHeight = h;
    font = wxFont(wxSize(0, h), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                  false, "Arial", wxFONTENCODING_DEFAULT);
    textSize = 1;
    bold = false;
    textAngle = 0;
    if (dc)
        dc->SetFont(font);
}

bool PlotPanel::SetFont(const wxFont& newFont)
{
    if (!newFont.IsOk())
        return false;
    font = newFont;
    if (dc)
        dc->SetFont(font);
    bold = font.GetNumericWeight() == wxFONTWEIGHT_BOLD;
    textAngle = 0;
    if (bitmapBottom > 0)
        textSize = std::abs(font.GetPixelSize().GetHeight()) * 50.0 / bitmapBottom;
    return true;
}

void PlotPanel::SetTextSize(double factor)
{
    textSize = factor;
    textHeight =
        ClampTextHeight(std::trunc(static_cast<double>(static_cast<float>(bitmapBottom)) *
                                   factor / 50.0));
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    font.SetPixelSize(wxSize(0, textHeight));
    dc->SetFont(font);
}

void PlotPanel::ScaleFont(wxFont& target, double factor) const
{
    if (!target.IsOk())
        return;
    const int h = ClampTextHeight(RoundHalfUp(bitmapBottom * factor / 50.0));
    target.SetPixelSize(wxSize(0, h));
}

int PlotPanel::GetTextWidth(const wxString& text) const
{
    if (text.empty())
        return dc->GetCharWidth();
    return dc->GetTextExtent(text).GetWidth();
}

double PlotPanel::GetTextWidthWorld(const wxString& text) const
{
    return GetTextWidth(text) / xScale;
}

void PlotPanel::DrawText(const wxString& text)
{
    wxCoord w = 0;
    wxCoord h = 0;
    dc->GetTextExtent(text, &w, &h);
    const int px = currentPixelX;
    const int py = currentPixelY;
    const int dx = alignH == 1 ? w / 2 : (alignH == 2 ? w : 0);
    const int dy = alignV == 0 ? h : (alignV == 1 ? h / 2 : 0);

    SetShapeAntialiasing(dc, true);
    if (textAngle == 0)
    {
        dc->DrawText(text, px - dx, py - dy);
        currentPixelX = px - dx + w;
        currentX = (currentPixelX - plotLeft) / xScale + xMin;
    }
    else if (textAngle == 900)
    {
        dc->DrawRotatedText(text, px - dy, py + dx, 90.0);
        currentPixelY = py + dx - w;
        currentY = (plotHeight - (currentPixelY - plotTop)) / yScale + yMin;
    }
    else
    {
        const double degrees =
            std::fmod(static_cast<double>(static_cast<float>(textAngle / 10.0)), 360.0);
        const double t = degrees * kPi / 180.0;
        const double c = std::cos(t);
        const double s = std::sin(t);
        const int ax = AnchorRound(px - dx * c - dy * s);
        const int ay = AnchorRound(py + dx * s - dy * c);
        dc->DrawRotatedText(text, ax, ay, degrees);
        currentPixelX = ax + AnchorRound(w * c);
        currentPixelY = ay - AnchorRound(w * s);
        currentX = (currentPixelX - plotLeft) / xScale + xMin;
        currentY = (plotHeight - (currentPixelY - plotTop)) / yScale + yMin;
    }
    SetShapeAntialiasing(dc, false);
}

void PlotPanel::DrawNumber(double value, int width, const wxString& conversion)
{
    // Only a floating-point conversion may meet a double.
    const wxString safe = (conversion == "f" || conversion == "e" || conversion == "E" ||
                           conversion == "g" || conversion == "G")
                              ? conversion
                              : wxString("f");
    const int w = std::max(0, std::min(width, 64));
    const wxString format = wxString::Format("%%%1i.%1i%s", w, 0, safe);
    DrawText(wxString::Format(format, value));
}

void PlotPanel::SetTextBackground(const wxColour& colour)
{
    const bool transparentBlack = colour.IsOk() && colour.Red() == 0 && colour.Green() == 0 &&
                                  colour.Blue() == 0 && colour.Alpha() == 0;
    if (colour.IsOk() && !transparentBlack)
    {
        dc->SetTextBackground(colour);
        dc->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    }
    else
    {
        dc->SetTextBackground(*wxWHITE);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
}
