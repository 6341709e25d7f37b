// The text side of the plot canvas: the font sized as a fraction of the
// bitmap height, measuring, and text drawn at the current point with an
// alignment and an angle (tenths of a degree, counter-clockwise).
#include "Common/PlotPanel.h"

#include "Common/MathHelpers.h"

#include <wx/graphics.h>
#include <wx/math.h>

#include <algorithm>
#include <cmath>

namespace
{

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
        textSize = PixelHeight(font) * 50.0 / bitmapBottom;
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
    // A font this canvas gave that height and nobody changed since (a
    // change would have parted it from the copy kept here) needs nothing:
    // setting the size again would only make a new font.
    if (keepWork)
        for (const auto& scaled : m_scaledFonts)
            if (scaled.second == h && scaled.first.IsSameAs(target))
                return;
    target.SetPixelSize(wxSize(0, h));
    if (!keepWork)
        return;
    const std::size_t kMaxScaledFonts = 64;
    if (m_scaledFonts.size() >= kMaxScaledFonts)
        m_scaledFonts.clear();
    m_scaledFonts.emplace_back(target, h);
}

wxSize PlotPanel::TextExtent(const wxString& text) const
{
    // Only the chart's own DC: the scratch DC of an emulated raster
    // operation draws on a surface of another kind.
    if (!keepWork || m_chartDC)
        return dc->GetTextExtent(text);
    const wxFont& current = dc->GetFont();
    if (!current.IsOk())
        return dc->GetTextExtent(text);
    FontExtents* entry = nullptr;
    for (FontExtents& e : m_extents)
        if (e.font.IsSameAs(current))
            entry = &e;
    if (!entry)
    {
        const std::size_t kMaxFonts = 64;
        if (m_extents.size() >= kMaxFonts)
            m_extents.clear();
        m_extents.push_back({current, {}});
        entry = &m_extents.back();
    }
    const auto found = entry->extents.find(text);
    if (found != entry->extents.end())
        return found->second;
    const wxSize extent = dc->GetTextExtent(text);
    const std::size_t kMaxTexts = 4096;
    if (entry->extents.size() >= kMaxTexts)
        entry->extents.clear();
    entry->extents.emplace(text, extent);
    return extent;
}

int PlotPanel::PixelHeight(const wxFont& f) const
{
    if (!f.IsOk())
        return 0;
    if (!keepWork)
        return std::abs(f.GetPixelSize().GetHeight());
    for (const auto& known : m_pixelHeights)
        if (known.first.IsSameAs(f))
            return known.second;
    const int h = std::abs(f.GetPixelSize().GetHeight());
    const std::size_t kMaxFonts = 64;
    if (m_pixelHeights.size() >= kMaxFonts)
        m_pixelHeights.clear();
    m_pixelHeights.emplace_back(f, h);
    return h;
}

int PlotPanel::CharHeight() const
{
    // As the toolkit measures it.
    return TextExtent("g").GetHeight();
}

int PlotPanel::GetTextWidth(const wxString& text) const
{
    if (text.empty())
        return dc->GetCharWidth();
    return TextExtent(text).GetWidth();
}

double PlotPanel::GetTextWidthWorld(const wxString& text) const
{
    return GetTextWidth(text) / xScale;
}

namespace
{

// Where a text of extent w x h drawn from (px, py) with an alignment and an
// angle goes: the anchor the toolkit is given and the box it covers.
struct TextPlacement
{
    int ax = 0;
    int ay = 0;
    double degrees = 0;
    double c = 1;
    double s = 0;
    wxRect box;
};

TextPlacement PlaceText(int px, int py, int w, int h, int alignH, int alignV, int textAngle)
{
    TextPlacement t;
    const int dx = alignH == 1 ? w / 2 : (alignH == 2 ? w : 0);
    const int dy = alignV == 0 ? h : (alignV == 1 ? h / 2 : 0);
    if (textAngle == 0)
    {
        t.ax = px - dx;
        t.ay = py - dy;
        t.box = wxRect(t.ax, t.ay, w, h);
    }
    else if (textAngle == 900)
    {
        t.degrees = 90;
        t.c = 0;
        t.s = 1;
        t.ax = px - dy;
        t.ay = py + dx;
        t.box = wxRect(t.ax, t.ay - w, h, w);
    }
    else
    {
        t.degrees = std::fmod(static_cast<double>(static_cast<float>(textAngle / 10.0)), 360.0);
        const double r = t.degrees * kPi15Digits / 180.0;
        t.c = std::cos(r);
        t.s = std::sin(r);
        t.ax = AnchorRound(px - dx * t.c - dy * t.s);
        t.ay = AnchorRound(py + dx * t.s - dy * t.c);
        // The corners of the text rotated about its top-left corner.
        double left = t.ax, right = t.ax, top = t.ay, bottom = t.ay;
        for (int k = 1; k < 4; ++k)
        {
            const double u = (k & 1) ? w : 0;
            const double v = (k & 2) ? h : 0;
            const double x = t.ax + u * t.c + v * t.s;
            const double y = t.ay - u * t.s + v * t.c;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        t.box = wxRect(wxPoint(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top))),
                       wxPoint(static_cast<int>(std::ceil(right)) - 1,
                               static_cast<int>(std::ceil(bottom)) - 1));
    }
    return t;
}

} // namespace

wxRect PlotPanel::TextBox(const wxString& text) const
{
    const wxSize extent = TextExtent(text);
    return PlaceText(currentPixelX, currentPixelY, extent.GetWidth(), extent.GetHeight(), alignH,
                     alignV, textAngle)
        .box;
}

namespace
{

// Draws a text at its anchor. On the chart's own DC, level or upright, it
// goes straight to the graphics context as the DC would send it: the DC
// would first measure the text once more for a bounding box that nothing
// here reads. (At other angles the DC does not place it quite alike.)
void PutText(wxDC& target, bool direct, const wxString& text, int x, int y, double degrees)
{
    const bool square = degrees == 0 || degrees == 90;
    wxGraphicsContext* gc = direct && square ? target.GetGraphicsContext() : nullptr;
    if (!gc || text.empty() || text.find('\n') != wxString::npos)
    {
        if (degrees == 0)
            target.DrawText(text, x, y);
        else
            target.DrawRotatedText(text, x, y, degrees);
        return;
    }
    const double radians = wxDegToRad(degrees);
    if (target.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
    {
        if (degrees == 0)
            gc->DrawText(text, x, y);
        else
            gc->DrawText(text, x, y, radians);
        return;
    }
    const wxGraphicsBrush back =
        gc->CreateBrush(wxBrush(target.GetTextBackground(), wxBRUSHSTYLE_SOLID));
    if (degrees == 0)
        gc->DrawText(text, x, y, back);
    else
        gc->DrawText(text, x, y, radians, back);
}

} // namespace

void PlotPanel::DrawText(const wxString& text)
{
    const wxSize extent = TextExtent(text);
    const int w = extent.GetWidth();
    const int h = extent.GetHeight();
    const TextPlacement t =
        PlaceText(currentPixelX, currentPixelY, w, h, alignH, alignV, textAngle);
    drawnTexts.push_back({text, t.box});

    SetShapeAntialiasing(dc, true);
    // Only the chart's own DC: an emulated raster operation reads the
    // scratch DC's bounding box.
    PutText(*dc, !m_chartDC, text, t.ax, t.ay, t.degrees);

    if (textAngle == 0)
    {
        currentPixelX = t.ax + w;
        currentX = (currentPixelX - plotLeft) / xScale + xMin;
    }
    else if (textAngle == 900)
    {
        currentPixelY = t.ay - w;
        currentY = (plotHeight - (currentPixelY - plotTop)) / yScale + yMin;
    }
    else
    {
        currentPixelX = t.ax + AnchorRound(w * t.c);
        currentPixelY = t.ay - AnchorRound(w * t.s);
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
