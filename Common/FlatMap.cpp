/*
 * Draws a world map into the off-screen bitmap and puts markers on it. SetZoom turns a centre into
 * the view limits and zoomRect, and must run before the first DrawMap, as the limits start at 0 to
 * 1 degree. DrawMap fits the image to the bitmap, makes the fitted area the plot area and lays the
 * equator and grid over it. Markers come after DrawMap, which clears the bitmap and sets the world
 * window they are placed by.
 */
#include "Common/FlatMap.h"

#include "Common/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// floor, plus 1 for a fraction of one half or more.
int Round(double v)
{
    return PlotPanel::RoundHalfUp(v);
}

bool Usable(const wxBitmap* image)
{
    return image && image->IsOk();
}

// A high-resolution map that zooming can read from: 2 x 2 pixels at least,
// or the column and row formulas divide by zero.
bool Zoomable(const wxBitmap* image)
{
    return Usable(image) && image->GetWidth() >= 2 && image->GetHeight() >= 2;
}

} // namespace

FlatMap::FlatMap(wxWindow* parent) : PlotPanel(parent)
{
    defaultMap = new wxBitmap(Platform::LoadBitmapByName("defaultmap"));
}

FlatMap::~FlatMap()
{
    // hiresMap is left alone: its owner must keep it alive while it is set here.
    delete defaultMap;
}

const wxBitmap* FlatMap::ShownImage() const
{
    if (Usable(hiresMap))
        return hiresMap;
    if (Usable(defaultMap))
        return defaultMap;
    return nullptr;
}

void FlatMap::GridSteps(bool isZoomed, int width, int& lineStep, int& dotStep)
{
    // At 20 degrees the parallels run -90, -70 ... -10, 10 ... 90 and miss the equator; at 10
    // degrees one falls on it.
    if (isZoomed || width > 1000)
    {
        lineStep = 10;
        dotStep = 1;
    }
    else if (width >= 500)
    {
        lineStep = 10;
        dotStep = 2;
    }
    else
    {
        lineStep = 20;
        dotStep = 2;
    }
}

void FlatMap::FitImageRect(wxRect& rect) const
{
    const float q = static_cast<float>(rect.width) / static_cast<float>(rect.height);
    if (!zoomed)
    {
        const wxBitmap* image = ShownImage();
        if (!image)
            return;
        const float a = static_cast<float>(image->GetWidth()) / static_cast<float>(image->GetHeight());
        // An image wider in shape than rect keeps the width and loses height: 2000 x 1000 in a
        // 1000 x 800 rect at 0, 0 gives Round(999 / 2) + 1 = 501 rows.
        if (a > q)
            rect.height = Round((rect.x + rect.width - 1) / a) - rect.y + 1;
        else if (a < q)
            rect.width = Round((rect.y + rect.height - 1) * a) - rect.x + 1;
        return;
    }
    if (!Zoomable(hiresMap) || zoomRect.width < 2 || zoomRect.height < 2)
        return;
    const float zw = static_cast<float>(zoomRect.width);
    const float zh = static_cast<float>(zoomRect.height);
    // The two limits leave a band of one pixel in which rect stays as it is. A zoomRect of 800 x
    // 600 in an 800 x 600 window has 799 / 600 below q and 800 / 599 above it, so nothing is
    // shrunk and the pixels map one to one.
    if ((zw - 1) / zh > q)
        rect.height = Round((rect.x + rect.width - 1) / zw * zh) - rect.y + 1;
    else if (q > zw / (zh - 1))
        rect.width = Round((rect.y + rect.height - 1) / zh * zw) - rect.x + 1;
}

void FlatMap::SetZoom(bool& zoom, double& lat, double& lon)
{
    zoomed = zoom;
    if (zoomed && Zoomable(hiresMap))
    {
        const int W = hiresMap->GetWidth();
        const int H = hiresMap->GetHeight();
        // departure: an image smaller than the bitmap is shown whole in that
        // direction, never from a negative column or row.
        const int bw = std::min(bitmapRight + 1, W);
        const int bh = std::min(bitmapBottom + 1, H);
        // Column of the centre less half the window: for W = 3600, an 800 pixel window and
        // longitude 0, Round(1799.5) - 400 = 1400. The clamps below then keep the window inside
        // the image.
        int c = Round(std::fabs((lon + 180) * (W - 1) / 360)) - (bitmapRight + 1) / 2;
        if (c < 0)
            c = 0;
        else if (c + bw - 1 >= W)
            c = W - bw;
        // Rows count down from the north edge, so the latitude is taken from H. With H = 1800, a
        // 600 pixel window and latitude 0, r = 1800 - 900 - 1 - 300 = 599.
        int r = H - Round(std::fabs((lat + 90) * (H - 1) / 180)) - 1 - (bitmapBottom + 1) / 2;
        if (r < 0)
            r = 0;
        else if (r + bh - 1 >= H)
            r = H - bh;
        zoomRect = wxRect(c, r, bw, bh);
        // The first column stands for -180 and the last for 180, hence W - 1 steps; columns 1400
        // to 2199 of 3600 give about -39.96 to 39.96.
        viewMinLon = c * 360.0 / (W - 1) - 180;
        viewMaxLon = (c + bw - 1) * 360.0 / (W - 1) - 180;
        viewMaxLat = (H - r - 1) * 180.0 / (H - 1) - 90;
        // The row just below the window's last row, as the window has always
        // been drawn.
        viewMinLat = (H - r - bh - 1) * 180.0 / (H - 1) - 90;
        // Near an edge the clamped window is no longer centred on the point asked for, so the
        // caller gets the real centre back.
        lat = (viewMaxLat + viewMinLat) / 2;
        lon = (viewMaxLon + viewMinLon) / 2;
        zoom = true;
        return;
    }
    // Also reached when zoom was asked for without a zoomable map; the caller sees the refusal in
    // zoom.
    zoomed = false;
    viewMinLon = -180;
    viewMaxLon = 180;
    viewMinLat = -90;
    viewMaxLat = 90;
    zoomRect = Usable(hiresMap) ? wxRect(0, 0, hiresMap->GetWidth(), hiresMap->GetHeight())
                                : wxRect(0, 0, 1, 1);
    lat = 0;
    lon = 0;
    zoom = false;
}

void FlatMap::DrawMap()
{
    ResetBitmap();
    if (!dc || !dc->IsOk())
        return;
    // Black stays visible wherever the fitted image does not cover the bitmap.
    Clear(wxColour(0, 0, 0));
    wxRect r(0, 0, bitmapRight + 1, bitmapBottom + 1);
    FitImageRect(r);
    if (Usable(hiresMap))
    {
        const bool fromZoom = zoomed && Zoomable(hiresMap) && zoomRect.width > 0 &&
                              zoomRect.height > 0;
        DrawBitmap(*hiresMap, r, fromZoom ? &zoomRect : nullptr);
    }
    else if (Usable(defaultMap))
    {
        DrawBitmap(*defaultMap, r);
    }
    const int w = r.width;
    const int h = r.height;
    SetColour(wxColour(255, 255, 255));
    // The plot area is the fitted image, not the whole bitmap, so that longitudes and latitudes
    // land on the right image pixels.
    plotLeft = 0;
    plotRight = w - 1;
    plotTop = 0;
    plotBottom = h - 1;
    plotWidth = w - 1;
    plotHeight = h - 1;
    plotOriginX = 0;
    plotOriginY = 0;
    clipping = true;
    SetWorld(viewMinLon, viewMaxLon, viewMinLat, viewMaxLat);
    ResetFont();
    SetTextSize(2);
    SetClipRect(plotLeft, plotTop, plotRight, plotBottom, true);

    if (showEquator)
    {
        SetColour(wxColour(0, 0, 255));
        // Starts and ends 0.1 degree outside the map, leaving the clip rectangle to cut the line
        // at the borders.
        MoveTo(-180.1, 0);
        LineTo(180.1, 0);
    }
    if (showGrid)
    {
        SetColour(wxColour(192, 192, 192));
        int s = 10;
        int d = 2;
        GridSteps(zoomed, w, s, d);
        // Dots along the meridians first, then along the parallels.
        for (int lon = -180; lon <= 180; lon += s)
            for (int lat = -90; lat <= 90; lat += d)
                DrawPoint(lon, lat);
        for (int lat = -90; lat <= 90; lat += s)
            for (int lon = -180; lon <= 180; lon += d)
                DrawPoint(lon, lat);
    }
    Refresh(true);
}

void FlatMap::DrawMapMarker(double lat, double lon, const wxColour& colour, const wxString& label,
                            int shape)
{
    if (!dc || !dc->IsOk())
        return;
    // Takes off one turn at most, so 190 becomes -170; longitudes beyond 540 either way stay
    // outside the map.
    if (lon > 180)
        lon -= 360;
    else if (lon < -180)
        lon += 360;
    SetColour(colour);
    const int d = markerSize;
    int px = 0;
    int py = 0;
    WorldToPixel(lon, lat, px, py);
    switch (shape)
    {
    case 1:
        MoveToPixel(px - d, py + d);
        LineToPixel(px + d, py - d);
        MoveToPixel(px - d, py - d);
        LineToPixel(px + d, py + d);
        break;
    case 2:
        // Keeps the map visible inside the circle; the canvas brush is put back for later drawing.
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        dc->DrawEllipse(px - d, py - d, 2 * d, 2 * d);
        dc->SetBrush(brush);
        break;
    // Pixel rows grow downwards, so this triangle points down.
    case 3:
        MoveToPixel(px - d, py - d);
        LineToPixel(px + d, py - d);
        LineToPixel(px, py + d);
        LineToPixel(px - d, py - d);
        break;
    case 4:
        DrawPoint(lon, lat);
        break;
    case 5:
        DrawMarker(lon, lat);
        break;
    case 6:
        MoveToPixel(px, py - 2 * d);
        LineToPixel(px, py + 2 * d);
        MoveToPixel(px - 2 * d, py);
        LineToPixel(px + 2 * d, py);
        break;
    default:
        MoveToPixel(px - d, py + d);
        LineToPixel(px - d, py - d);
        LineToPixel(px + d, py - d);
        LineToPixel(px + d, py + d);
        LineToPixel(px - d, py + d);
        break;
    }
    // The shapes leave the pen on their last corner; it returns to the marked point before the
    // label is drawn.
    MoveTo(lon, lat);
    if (!label.empty())
        DrawText(label);
}
