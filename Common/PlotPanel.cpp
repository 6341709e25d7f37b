/*
 * Draws charts into an off-screen bitmap through a memory DC and copies that bitmap to the window
 * on paint. ResetBitmap prepares the bitmap and default state, SetPlotArea and SetWorld then fix
 * the mapping from world units to pixels, and the line calls work from a current point held in
 * both units. Any raster operation other than wxCOPY swaps dc for a scratch DC over a transparent
 * bitmap; drawing lands there until the next SetLogicalFunction merges it into the chart and puts
 * dc back. Code that frees or replaces dc must therefore end or drop such an operation first.
 */
#include "Common/PlotPanel.h"

#include "Common/AsciiCase.h"
#include "Common/MathHelpers.h"
#include "Common/PlotPanelPixels.h"
#include "Common/zwxFileCommon.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace PlotPixels;

namespace
{

const int kMinBitmapSide = 20;
// Points beyond this are dropped, so a longer outline is closed from its 1000th point straight
// back to its first.
const int kMaxPolygonPoints = 1000;

} // namespace

// Pairs of description and pattern separated by bars, as wxFileDialog expects. Each extension
// offered here has a case in GetImageType, so a new format has to be added in both places.
const wxString PlotPanel::ImageSaveWildcard =
    "PNG - Portable Network Graphics|*.png|JPG - JPEG Format|*.jpg|BMP - Windows "
    "Bitmap|*.bmp|TIF - Tagged Image File Format|*.tif|TGA - Truevision Targa|*.tga";
const wxString PlotPanel::ImageSaveExtension = "png";
const wxString PlotPanel::ImageLoadWildcard =
    "All Image Files|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tga|PNG - Portable Network "
    "Graphics|*.png|JPG - JPEG Format|*.jpg;*.jpeg|BMP - Windows Bitmap|*.bmp|TIF - Tagged "
    "Image File Format|*.tif|TGA - Truevision Targa|*.tga";

wxIMPLEMENT_CLASS(PlotPanel, wxPanel);

wxBEGIN_EVENT_TABLE(PlotPanel, wxPanel)
    EVT_ERASE_BACKGROUND(PlotPanel::OnEraseBackground)
    EVT_PAINT(PlotPanel::OnPaint)
wxEND_EVENT_TABLE()

PlotPanel::PlotPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxTAB_TRAVERSAL, "panel")
{
    // Tells the toolkit that the paint handler covers the window itself, so no background is
    // erased first and redraws do not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Virtual dispatch in a constructor stops at this class: an override of ResetBitmap in a
    // derived class is not run here.
    ResetBitmap();
}

PlotPanel::~PlotPanel()
{
    // A raster operation still open: its drawing is dropped.
    FreeScratch();
    // FreeScratch has already pointed dc back at the chart's DC, so the scratch DC is not deleted
    // a second time below. The bitmap is deselected because it is deleted before the DC that draws
    // on it.
    if (dc)
        dc->SelectObject(wxNullBitmap);
    delete backgroundBrush;
    delete bitmap;
    delete dc;
}

int PlotPanel::RoundHalfUp(double v)
{
    const double limit = 1.0e9;
    // Written as a negated range test so that NaN, which fails every comparison, is caught too; it
    // comes out as -1000000000. The limit keeps the casts to int within range.
    if (!(v >= -limit && v <= limit))
        return v > 0 ? static_cast<int>(limit) : -static_cast<int>(limit);
    // Compares the fraction instead of taking floor(v + 0.5), because that sum can itself round
    // up: 0.49999999999999994 + 0.5 is 1.0 in double precision, while here the fraction stays
    // below 0.5 and the result is 0.
    const double f = std::floor(v);
    return static_cast<int>(f) + (v - f >= 0.5 ? 1 : 0);
}

void PlotPanel::SetShapeAntialiasing(wxDC* target, bool smooth)
{
    if (!target)
        return;
    wxGraphicsContext* gc = target->GetGraphicsContext();
    if (gc)
        gc->SetAntialiasMode(smooth ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
}

void PlotPanel::ResetBitmap()
{
    drawnTexts.clear();
    m_served.clear();
    // Puts dc back on the chart's DC before anything below tests, reselects or deletes it. It must
    // also run while bitmapRight and bitmapBottom still have their old values, since the scratch
    // area it clears is cut to them.
    DropEmulatedRasterOp();
    m_keeping = nullptr;

    const wxSize client = GetClientSize();
    const int width = std::max(kMinBitmapSide, client.GetWidth());
    const int height = std::max(kMinBitmapSide, client.GetHeight());
    // The same size: the bitmap and its DC serve again (making them is
    // slow), unless someone else holds the bitmap and expects it to stay.
    const bool again = keepWork && bitmap && dc && dc->IsOk() && bitmap->GetRefData() &&
                       bitmap->GetWidth() == width && bitmap->GetHeight() == height &&
                       bitmap->GetRefData()->GetRefCount() == m_bitmapRefs;
    if (again)
    {
        // Selected anew, so that the toolkit forgets any picture it made of
        // the bitmap's old drawing (a conversion after this redraw must see
        // the new one).
        dc->SelectObject(wxNullBitmap);
        dc->SelectObject(*bitmap);
        if (!dc->IsOk())
            return;
        m_bitmapRefs = bitmap->GetRefData()->GetRefCount();
        // A reused DC still carries the clipping, raster mode, text background and bounding box of
        // the last drawing; these lines return it to the state a new one starts in.
        dc->DestroyClippingRegion();
        dc->SetLogicalFunction(wxCOPY);
        dc->SetTextBackground(*wxWHITE);
        dc->ResetBoundingBox();
    }
    else
    {
        // A bitmap must not be deleted while it is selected into a DC, so it is taken out first.
        if (dc)
            dc->SelectObject(wxNullBitmap);
        delete bitmap;
        bitmap = nullptr;
        delete dc;
        dc = nullptr;
        // Measured extents belong to the DC they were measured on.
        m_extents.clear();

        bitmap = new wxBitmap(width, height, wxBITMAP_SCREEN_DEPTH);
        dc = new wxMemoryDC();
        if (bitmap->IsOk())
            dc->SelectObject(*bitmap);
        // Counted after the bitmap is selected, so any reference the DC takes is part of the
        // baseline and is not mistaken for an outside holder at the next reset.
        m_bitmapRefs = bitmap->GetRefData() ? bitmap->GetRefData()->GetRefCount() : 0;
        // With an unusable DC the reset ends here, and the bitmap limits, frame, pen and brush
        // keep their earlier values; ResetBitmapTo tests the DC again before it clears.
        if (!dc->IsOk())
            return;
    }

    SetShapeAntialiasing(dc, false);
    if (m_resetFill.IsOk())
    {
        delete backgroundBrush;
        backgroundBrush = new wxBrush(m_resetFill, wxBRUSHSTYLE_SOLID);
        dc->SetBackground(*backgroundBrush);
    }
    else
    {
        dc->SetBackground(*wxWHITE_BRUSH);
    }
    dc->SetMapMode(wxMM_TEXT);
    bitmapRight = width - 1;
    bitmapBottom = height - 1;
    // Needs bitmapRight and bitmapBottom to be current. When there is no picture, or it cannot be
    // restored, the plain fill below is done instead.
    m_pictureRestored = m_resetPicture && RestorePicture(*m_resetPicture);
    if (!m_pictureRestored)
        dc->Clear();
    // A bitmap 800 px wide has bitmapRight 799 and gets markers of 2; one of 801 px has 800 and
    // gets 3.
    markerSize = bitmapRight > 799 ? 3 : 2;
    pen = *wxBLACK_PEN;
    pen.SetJoin(wxJOIN_ROUND);
    SelectPen();
    brush = *wxWHITE_BRUSH;
    SelectBrush();
    dc->SetTextForeground(*wxBLACK);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Comes last because the frame is derived from bitmapRight and bitmapBottom, and setting its
    // colour alters and reselects the pen chosen above.
    ResetScale();
}

void PlotPanel::ResetBitmapTo(const wxColour& background)
{
    if (!background.IsOk() || background.Alpha() != 255)
    {
        ResetBitmap();
        if (dc && dc->IsOk())
            Clear(background);
        return;
    }
    // ResetBitmap is virtual and takes no argument, so the colour reaches it through this member,
    // even by way of an override that calls the base. It is cleared afterwards so that a later
    // plain reset fills with white again.
    m_resetFill = background;
    ResetBitmap();
    m_resetFill = wxColour();
}

void PlotPanel::ResetScale()
{
    SetColour(*wxBLACK);
    plotLeft = 0;
    plotTop = 0;
    plotRight = bitmapRight;
    plotBottom = bitmapBottom;
    // The distance between the first and last columns, one less than their number, so that xMax
    // falls on the last column itself: 799 for a bitmap 800 px wide.
    plotWidth = bitmapRight;
    plotHeight = bitmapBottom;
    plotOriginX = 0;
    plotOriginY = 0;
    dc->DestroyClippingRegion();
    clipping = false;
    // 4/3 is taken in single precision: 133.33333730697632.
    SetWorld(0, 100.0 * static_cast<double>(4.0f / 3.0f), 0, 100);
    ResetFont();
    alignH = 0;
    alignV = 0;
    textAngle = 0;
    polar = false;
    // Must follow both SetWorld and the clearing of polar, since WorldToPixel depends on them.
    // World (0, 0) lands on column 0 of the bottom row.
    MoveTo(xMin, yMin);
}

// The four values are converted under the default frame before that frame is replaced. On an 801 x
// 601 bitmap the default scale is about 6 px per unit, so left 20, right 120, bottom 10 and top 90
// give columns 120 to 720 and rows 540 to 60. The final SetWorld keeps those same values at those
// pixels; a caller wanting other units calls SetWorld again.
void PlotPanel::SetPlotArea(double left, double right, double bottom, double top)
{
    ResetScale();
    const int leftPx = WorldToPixelX(left);
    const int rightPx = WorldToPixelX(right);
    const int topPx = WorldToPixelY(top);
    const int bottomPx = WorldToPixelY(bottom);
    dc->DestroyClippingRegion();
    dc->SetClippingRegion(leftPx, topPx, rightPx - leftPx, bottomPx - topPx);
    clipping = true;
    plotLeft = leftPx;
    plotRight = rightPx;
    plotTop = topPx;
    plotBottom = bottomPx;
    plotWidth = rightPx - leftPx;
    plotHeight = bottomPx - topPx;
    plotOriginX = 0;
    plotOriginY = 0;
    SetWorld(left, right, bottom, top);
    MoveTo(left, bottom);
}

// The right column and bottom row are exclusive: left 120 and right 720 clip to the 600 columns
// 120 to 719.
void PlotPanel::SetClipRect(int left, int top, int right, int bottom, bool enable)
{
    // The toolkit intersects a new clipping region with the present one, so without this the clip
    // could shrink but never grow or move.
    dc->DestroyClippingRegion();
    if (enable)
        dc->SetClippingRegion(left, top, right - left, bottom - top);
}

void PlotPanel::ClipToPlotArea()
{
    SetClipRect(plotLeft, plotTop, plotRight, plotBottom, true);
}

// Each pair of limits must differ, as their difference is a divisor; a reversed pair gives a
// negative scale and mirrors the axis. The current pixel is not recomputed, so a MoveTo should
// follow before any line is drawn, as ResetScale and SetPlotArea do.
void PlotPanel::SetWorld(double newXMin, double newXMax, double newYMin, double newYMax)
{
    xMin = newXMin;
    xMax = newXMax;
    yMin = newYMin;
    yMax = newYMax;
    // Spreading 0 to 24 over 600 px gives 25 px per unit. The plot origins shorten the span but do
    // not shift it: xMin still falls on plotLeft, and xMax falls plotOriginX short of plotRight.
    xScale = (plotWidth - plotOriginX) / (xMax - xMin);
    yScale = (plotHeight - plotOriginY) / (yMax - yMin);
}

void PlotPanel::WorldToPixel(double x, double y, int& px, int& py) const
{
    if (!polar)
    {
        px = WorldToPixelX(x);
        py = WorldToPixelY(y);
        return;
    }
    // An elevation outside the range is drawn on the limiting circle, not beyond it.
    double e = std::min(elevationMax, y);
    e = std::max(elevationMin, e);
    // With centreElevation 90 and 3 px per degree, elevation 30 lies 180 px from the centre.
    const double r = (centreElevation - e) * pixelsPerDegree;
    // Azimuth 0 becomes -90 degrees, whose sine of -1 puts the point r below the centre; azimuth
    // 90 becomes 0 degrees, r to the right; azimuth 180 is r above.
    const double a = std::fmod(x - 90.0, 360.0) * kPi15Digits / 180.0;
    px = RoundHalfUp(polarCentreX + r * std::cos(a));
    py = RoundHalfUp(polarCentreY - r * std::sin(a));
}

int PlotPanel::WorldToPixelX(double x) const
{
    return RoundHalfUp((x - xMin) * xScale + plotLeft);
}

int PlotPanel::WorldToPixelY(double y) const
{
    // Rows grow downwards while y grows upwards, so the height above yMin is taken from the
    // bottom: with plotTop 60 and plotHeight 480, yMin gives row 540.
    return RoundHalfUp(plotHeight - (y - yMin) * yScale + plotTop);
}

void PlotPanel::MoveTo(double x, double y)
{
    currentX = x;
    currentY = y;
    WorldToPixel(x, y, currentPixelX, currentPixelY);
}

void PlotPanel::LineTo(double x, double y)
{
    int px = 0;
    int py = 0;
    WorldToPixel(x, y, px, py);
    StrokeTo(px, py);
    // The world position is kept as given and not recomputed from the rounded pixel, so rounding
    // does not build up along a path.
    currentX = x;
    currentY = y;
    currentPixelX = px;
    currentPixelY = py;
}

void PlotPanel::LinesTo(const std::vector<wxRealPoint>& points)
{
    if (points.empty())
        return;
    std::vector<wxPoint> pixels;
    pixels.reserve(points.size() + 1);
    // The stroke starts from the current point, so it joins on to whatever was drawn before it.
    pixels.emplace_back(currentPixelX, currentPixelY);
    for (const wxRealPoint& point : points)
    {
        int px = 0;
        int py = 0;
        WorldToPixel(point.x, point.y, px, py);
        pixels.emplace_back(px, py);
    }
    dc->DrawLines(static_cast<int>(pixels.size()), pixels.data());
    // One point is enough for the whole stroke, as each inner end is also the start of the next
    // piece.
    dc->DrawPoint(pixels.back());
    currentX = points.back().x;
    currentY = points.back().y;
    currentPixelX = pixels.back().x;
    currentPixelY = pixels.back().y;
}

// Inverts the Cartesian mapping, so currentX and currentY mean nothing in polar mode until they
// are set by a world call; the pixel position holds in both modes. With plotTop 60, plotHeight
// 480, yScale 6 and yMin 10, row 540 gives back y = 10.
void PlotPanel::MoveToPixel(int px, int py)
{
    currentPixelX = px;
    currentPixelY = py;
    currentX = (px - plotLeft) / xScale + xMin;
    currentY = (plotHeight - (py - plotTop)) / yScale + yMin;
}

void PlotPanel::LineToPixel(int px, int py)
{
    StrokeTo(px, py);
    MoveToPixel(px, py);
}

void PlotPanel::StrokeTo(int px, int py)
{
    // The toolkit's DrawLine leaves out the end point, hence the separate point; it also makes a
    // line of zero length show as one pixel.
    dc->DrawLine(currentPixelX, currentPixelY, px, py);
    dc->DrawPoint(px, py);
}

// Odd indices run from xMin to xMax and even ones back, so consecutive lines follow each other to
// and fro. The current point is left at the end of the line.
void PlotPanel::DrawLineAtY(double y, int index)
{
    if (index % 2 != 0)
    {
        MoveTo(xMin, y);
        LineTo(xMax, y);
    }
    else
    {
        MoveTo(xMax, y);
        LineTo(xMin, y);
    }
}

// Odd indices run down from yMax to yMin, even ones up.
void PlotPanel::DrawLineAtX(double x, int index)
{
    if (index % 2 != 0)
    {
        MoveTo(x, yMax);
        LineTo(x, yMin);
    }
    else
    {
        MoveTo(x, yMin);
        LineTo(x, yMax);
    }
}

void PlotPanel::DrawPoint(double x, double y)
{
    MoveTo(x, y);
    dc->DrawPoint(currentPixelX, currentPixelY);
}

void PlotPanel::DrawMarker(double x, double y)
{
    int cx = 0;
    int cy = 0;
    WorldToPixel(x, y, cx, cy);
    // Starts at the left corner and goes round by the top. With markerSize 2 at pixel (100, 50)
    // the path is (98, 50), (100, 48), (102, 50), (100, 52) and back to (98, 50).
    MoveToPixel(cx - markerSize, cy);
    const wxPoint corners[] = {{cx, cy - markerSize},
                               {cx + markerSize, cy},
                               {cx, cy + markerSize},
                               {cx - markerSize, cy}};
    for (const wxPoint& corner : corners)
    {
        StrokeTo(corner.x, corner.y);
        MoveToPixel(corner.x, corner.y);
    }
    // MoveToPixel left a corner's position here, worked out by the Cartesian formula. Restoring
    // the point as given makes the marker usable inside a path, and in polar mode too.
    currentX = x;
    currentY = y;
    currentPixelX = cx;
    currentPixelY = cy;
}

// Null or empty input draws nothing, and the current point is left where it was.
void PlotPanel::DrawPolygon(const PlotPoint* points, int count)
{
    if (!points || count <= 0)
        return;
    const int n = std::min(count, kMaxPolygonPoints);
    std::vector<wxPoint> pixels(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        WorldToPixel(points[i].x, points[i].y, pixels[i].x, pixels[i].y);
    dc->DrawPolygon(n, pixels.data(), 0, 0, wxODDEVEN_RULE);
}

void PlotPanel::DrawBitmap(const wxBitmap& image, const wxRect& destination, const wxRect* source)
{
    if (!image.IsOk())
        return;
    const wxRect from = source ? *source : wxRect(0, 0, image.GetWidth(), image.GetHeight());
    wxMemoryDC sourceDC;
    // Selected for reading only, which lets a const bitmap be used without the DC making its own
    // copy of the pixels.
    sourceDC.SelectObjectAsSource(image);
    if (!sourceDC.IsOk())
        return;
    // While a raster operation is emulated, dc is the scratch DC in wxCOPY, so the image is laid
    // down plainly there and takes part in the operation when the emulation ends.
    dc->StretchBlit(destination.x, destination.y, destination.width, destination.height,
                    &sourceDC, from.x, from.y, from.width, from.height,
                    dc->GetLogicalFunction(), false);
    // The toolkit's blit leaves the context believing it anti-aliases
    // while it still does not, so the next text would be drawn jagged:
    // shapes stay without anti-aliasing, as the canvas holds them.
    if (wxGraphicsContext* gc = dc->GetGraphicsContext())
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void PlotPanel::Clear(const wxColour& colour)
{
    delete backgroundBrush;
    backgroundBrush = new wxBrush(colour, wxBRUSHSTYLE_SOLID);
    dc->SetBackground(*backgroundBrush);
    dc->Clear();
}

void PlotPanel::SelectPen()
{
    // The DC holds its own pen, so a change made to the pen member reaches the drawing when it is
    // selected here; the same goes for brush in SelectBrush.
    dc->SetPen(pen);
}

void PlotPanel::SelectBrush()
{
    dc->SetBrush(brush);
}

// Alters only the colour of the pen, so its width and join survive. Passing the returned colour
// back restores the pen, but makes the text that colour as well, whatever it was before.
wxColour PlotPanel::SetColour(const wxColour& colour)
{
    const wxColour before = pen.GetColour();
    pen.SetColour(colour);
    SelectPen();
    dc->SetTextForeground(colour);
    return before;
}

int PlotPanel::SetLineWidth(int width)
{
    const int before = pen.GetWidth();
    pen.SetWidth(width);
    SelectPen();
    return before;
}

void PlotPanel::SetFillColour(const wxColour& colour)
{
    brush = wxBrush(colour, wxBRUSHSTYLE_SOLID);
    SelectBrush();
}

wxBrush PlotPanel::SetBrush(const wxBrush& newBrush)
{
    const wxBrush before = brush;
    brush = newBrush;
    SelectBrush();
    return before;
}

void PlotPanel::SetLogicalFunction(wxRasterOperationMode mode)
{
    // An open operation is finished before the next starts, so going straight from wxAND to wxOR
    // first combines what was drawn under wxAND.
    if (m_chartDC)
        EndEmulatedRasterOp();
    if (mode == wxCOPY)
    {
        dc->SetLogicalFunction(wxCOPY);
        // The toolkit turns anti-aliasing back on with every change of mode.
        SetShapeAntialiasing(dc, false);
        return;
    }
    BeginEmulatedRasterOp(mode);
}

namespace
{

// Makes a rectangle of a transparent ARGB32 surface transparent again.
void ClearSurface(cairo_surface_t* surface, const wxRect& box)
{
    // Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards,
    // or pending drawing and cached copies could disagree with the memory.
    cairo_surface_flush(surface);
    for (int y = box.y; y <= box.GetBottom(); ++y)
        std::memset(SurfaceRow(surface, y) + box.x, 0,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty_rectangle(surface, box.x, box.y, box.width, box.height);
}

// Makes a rectangle of the scratch bitmap fully transparent again, through
// the toolkit.
void ClearToTransparent(wxMemoryDC* scratch, const wxRect& box)
{
    wxGraphicsContext* gc = scratch->GetGraphicsContext();
    if (!gc || box.IsEmpty())
        return;
    scratch->DestroyClippingRegion();
    // This mode empties whatever the shape covers, whatever its colour, so the black brush only
    // supplies the coverage. It has to be set back to OVER afterwards, or later drawing on the
    // scratch would erase instead of paint.
    gc->SetCompositionMode(wxCOMPOSITION_CLEAR);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    gc->DrawRectangle(box.x, box.y, box.width, box.height);
    gc->SetCompositionMode(wxCOMPOSITION_OVER);
}

// Combines the drawing on the scratch surface (premultiplied ARGB32) with the
// chart surface (RGB24) in place, over the box, and clears the drawing; what
// was drawn goes into kept too when it is given.
void CombineSurfaces(cairo_surface_t* scratch, cairo_surface_t* chart, const wxRect& box,
                     wxRasterOperationMode mode, KeptPixels* kept)
{
    const int chartWidth = cairo_image_surface_get_width(chart);
    const int chunk = 8;
    cairo_surface_flush(scratch);
    cairo_surface_flush(chart);
    for (int y = box.y; y <= box.GetBottom(); ++y)
    {
        std::uint32_t* drawn = SurfaceRow(scratch, y) + box.x;
        std::uint32_t* target = SurfaceRow(chart, y) + box.x;
        int x = 0;
        while (x < box.width)
        {
            // Most of the box is not drawn on: skip it a chunk at a time.
            if (x + chunk <= box.width)
            {
                std::uint32_t any = 0;
                for (int k = 0; k < chunk; ++k)
                    any |= drawn[x + k];
                if (any == 0)
                {
                    x += chunk;
                    continue;
                }
            }
            // Handles a chunk that has some drawing, or a tail too short to be tested: in a box 20
            // px wide, columns 0 to 7 and 8 to 15 can be skipped whole, while 16 to 19 are looked
            // at one by one.
            for (const int end = std::min(box.width, x + chunk); x < end; ++x)
            {
                const std::uint32_t s = drawn[x];
                if (s == 0)
                    continue;
                // Cleared on the way, so the scratch is transparent again on return without a
                // second pass over the box.
                drawn[x] = 0;
                if ((s >> 24) == 0)
                    continue;
                const std::uint32_t straight = Straight(s);
                target[x] = CombineStraight(mode, straight, target[x]);
                if (kept)
                {
                    // The index counts along the chart's rows: on a chart 800 px wide, column 5 of
                    // row 2 is 1605. The colour stored with it is the one drawn, not the combined
                    // result, so it can be combined with a different background later.
                    kept->where.push_back(static_cast<std::uint32_t>(y) *
                                              static_cast<std::uint32_t>(chartWidth) +
                                          static_cast<std::uint32_t>(box.x + x));
                    kept->drawn.push_back(straight);
                }
            }
        }
    }
    cairo_surface_mark_dirty_rectangle(scratch, box.x, box.y, box.width, box.height);
    cairo_surface_mark_dirty_rectangle(chart, box.x, box.y, box.width, box.height);
}

// The same through image copies of the box, for bitmaps whose DCs draw on
// something other than image surfaces.
void CombineThroughImages(const wxBitmap& scratchBitmap, const wxBitmap& chartBitmap,
                          wxMemoryDC* chart, const wxRect& box, wxRasterOperationMode mode)
{
    // A wxImage holds plain colours with alpha apart, so unlike the surface version there is no
    // premultiplication to undo.
    const wxImage drawn = scratchBitmap.GetSubBitmap(box).ConvertToImage();
    wxImage chartPart = chartBitmap.GetSubBitmap(box).ConvertToImage();
    if (!(drawn.IsOk() && drawn.HasAlpha() && chartPart.IsOk()))
        return;
    const unsigned char* s = drawn.GetData();
    const unsigned char* alpha = drawn.GetAlpha();
    unsigned char* d = chartPart.GetData();
    const std::size_t count = static_cast<std::size_t>(box.width) * box.height;
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned a = alpha[i];
        if (a == 0)
            continue;
        for (int c = 0; c < 3; ++c)
            d[3 * i + c] =
                static_cast<unsigned char>(CombineChannel(mode, a, s[3 * i + c], d[3 * i + c]));
    }
    // The drawing was already clipped on the scratch DC, so the whole box can be written back;
    // EndEmulatedRasterOp sets the chart's clipping again afterwards.
    chart->DestroyClippingRegion();
    chart->DrawBitmap(wxBitmap(chartPart), box.x, box.y, false);
}

} // namespace


bool PlotPanel::MakeScratch(int width, int height)
{
    // A larger scratch serves a smaller chart, so it is replaced only when it is too small in
    // either direction.
    if (m_scratchDC && m_scratchBitmap->GetWidth() >= width &&
        m_scratchBitmap->GetHeight() >= height)
        return true;
    FreeScratch();
    if (directPixels)
    {
        // A new 32-bit surface is all zero, which is transparent; it is
        // cleared anyway, in case the toolkit filled it.
        m_scratchBitmap = new wxBitmap(width, height, 32);
        m_scratchDC = new wxMemoryDC(*m_scratchBitmap);
        const wxRect whole(0, 0, width, height);
        cairo_surface_t* surface = m_scratchDC->IsOk() ? ImageSurfaceOf(m_scratchDC) : nullptr;
        if (SurfaceHolds(surface, CAIRO_FORMAT_ARGB32, whole))
        {
            ClearSurface(surface, whole);
            return true;
        }
        FreeScratch();
    }
    // Fallback where the bitmap is not a directly usable image surface. InitAlpha makes the image
    // opaque, so its alpha is set to zero before the bitmap is built from it.
    wxImage clear(width, height);
    clear.InitAlpha();
    std::memset(clear.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
    m_scratchBitmap = new wxBitmap(clear, 32);
    m_scratchDC = new wxMemoryDC(*m_scratchBitmap);
    if (m_scratchDC->IsOk())
        return true;
    FreeScratch();
    return false;
}

void PlotPanel::FreeScratch()
{
    // Must come first: during an emulation dc points at the scratch DC, which is about to be
    // deleted.
    DropEmulatedRasterOp();
    if (m_scratchDC)
        m_scratchDC->SelectObject(wxNullBitmap);
    delete m_scratchDC;
    m_scratchDC = nullptr;
    delete m_scratchBitmap;
    m_scratchBitmap = nullptr;
}

wxRect PlotPanel::EmulatedBox() const
{
    // The bounding box counts coordinates only: allow for wide pens and the
    // reach of text and caps.
    const int margin = std::max(1, m_scratchDC->GetPen().GetWidth()) + 2;
    // With a 1 px pen the margin is 3, so drawing that spans columns 100 to 200 gives a box from
    // 97 to 203.
    wxRect box(wxPoint(m_scratchDC->MinX() - margin, m_scratchDC->MinY() - margin),
               wxPoint(m_scratchDC->MaxX() + margin, m_scratchDC->MaxY() + margin));
    // The scratch DC is clipped to the bitmap's area.
    box.Intersect(wxRect(0, 0, bitmapRight + 1, bitmapBottom + 1));
    return box;
}

void PlotPanel::ClearScratch(const wxRect& box)
{
    if (box.IsEmpty())
        return;
    cairo_surface_t* surface = directPixels ? ImageSurfaceOf(m_scratchDC) : nullptr;
    if (SurfaceHolds(surface, CAIRO_FORMAT_ARGB32, box))
        ClearSurface(surface, box);
    else
        ClearToTransparent(m_scratchDC, box);
}

void PlotPanel::DropEmulatedRasterOp()
{
    if (m_chartDC)
    {
        // The abandoned drawing has to be wiped, or the next operation would combine it with the
        // chart. Pens, brushes and fonts set on the scratch DC are not carried back, unlike in
        // EndEmulatedRasterOp.
        ClearScratch(EmulatedBox());
        dc = m_chartDC;
        m_chartDC = nullptr;
    }
    m_rasterMode = wxCOPY;
    // A drawing cut short is not kept (its kept record stays invalid).
    m_keeping = nullptr;
}

void PlotPanel::BeginEmulatedRasterOp(wxRasterOperationMode mode)
{
    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    // Without a scratch bitmap no emulation starts: dc stays the chart's DC, m_rasterMode stays
    // wxCOPY, and drawing goes straight to the chart.
    if (!MakeScratch(whole.width, whole.height))
        return;
    wxMemoryDC* scratch = m_scratchDC;
    scratch->SetLogicalFunction(wxCOPY);
    SetShapeAntialiasing(scratch, false);
    // Callers draw through dc without knowing it was swapped, so the scratch DC takes over the
    // whole drawing state, clipping included.
    scratch->SetPen(dc->GetPen());
    scratch->SetBrush(dc->GetBrush());
    scratch->SetFont(dc->GetFont());
    scratch->SetTextForeground(dc->GetTextForeground());
    scratch->SetTextBackground(dc->GetTextBackground());
    scratch->SetBackgroundMode(dc->GetBackgroundMode());
    // Never beyond the bitmap, even where the scratch is larger: only what
    // the box covers is cleared again.
    scratch->DestroyClippingRegion();
    wxRect clip;
    if (!dc->GetClippingBox(clip))
        clip = whole;
    clip.Intersect(whole);
    scratch->SetClippingRegion(clip);
    // The box combined later comes from the DC's bounding box, so it must count this operation's
    // drawing alone.
    scratch->ResetBoundingBox();

    // A non-null m_chartDC is what marks an emulation as open; it is set only once the scratch DC
    // is ready.
    m_chartDC = dc;
    m_rasterMode = mode;
    dc = scratch;
}

void PlotPanel::EndEmulatedRasterOp()
{
    wxMemoryDC* scratch = dc;
    wxMemoryDC* chart = m_chartDC;
    const wxRasterOperationMode mode = m_rasterMode;

    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    const wxRect box = EmulatedBox();

    // The toolkit reports the whole bitmap as the box of an unclipped DC.
    wxRect clip;
    // Read from the scratch DC, so a clip changed during the operation carries over to the chart.
    const bool clipped = scratch->GetClippingBox(clip) && clip != whole;
    // Pens, colours and fonts selected during the operation went to the scratch DC and are handed
    // back, so that they outlast it.
    chart->SetPen(scratch->GetPen());
    chart->SetBrush(scratch->GetBrush());
    chart->SetFont(scratch->GetFont());
    chart->SetTextForeground(scratch->GetTextForeground());
    chart->SetTextBackground(scratch->GetTextBackground());
    chart->SetBackgroundMode(scratch->GetBackgroundMode());

    if (!box.IsEmpty())
    {
        cairo_surface_t* drawn = directPixels ? ImageSurfaceOf(scratch) : nullptr;
        cairo_surface_t* target = directPixels ? ImageSurfaceOf(chart) : nullptr;
        // The direct way needs both surfaces in the expected formats and covering the box;
        // otherwise the slower image copies are used.
        if (SurfaceHolds(drawn, CAIRO_FORMAT_ARGB32, box) &&
            SurfaceHolds(target, CAIRO_FORMAT_RGB24, box))
        {
            CombineSurfaces(drawn, target, box, mode, m_keeping);
            // Stamped in this branch alone, because CombineThroughImages collects no pixels and
            // its record must not pass as complete.
            if (m_keeping)
                m_keeping->generation = m_generation;
        }
        else
        {
            CombineThroughImages(*m_scratchBitmap, *bitmap, chart, box, mode);
            ClearScratch(box);
        }
    }
    m_chartDC = nullptr;
    m_rasterMode = wxCOPY;
    dc = chart;
    if (m_keeping)
    {
        // Where the drawing left the current point is part of its effect, so it is recorded beside
        // the pixels.
        m_keeping->currentX = currentX;
        m_keeping->currentY = currentY;
        m_keeping->currentPixelX = currentPixelX;
        m_keeping->currentPixelY = currentPixelY;
        m_keeping = nullptr;
    }

    dc->SetLogicalFunction(wxCOPY);
    // Must follow the change of raster mode, which turns anti-aliasing back on.
    SetShapeAntialiasing(dc, false);
    dc->DestroyClippingRegion();
    if (clipped)
        dc->SetClippingRegion(clip);
}

wxBitmapType PlotPanel::GetImageType(const wxString& path)
{
    const wxString extension = AsciiCase::Lowered(qzFileCommon::GetExtension(path));
    if (extension == "jpg")
        return wxBITMAP_TYPE_JPEG;
    if (extension == "png")
        return wxBITMAP_TYPE_PNG;
    if (extension == "tif")
        return wxBITMAP_TYPE_TIFF;
    if (extension == "tga")
        return wxBITMAP_TYPE_TGA;
    if (extension == "bmp")
        return wxBITMAP_TYPE_BMP;
    return wxBITMAP_TYPE_INVALID;
}

void PlotPanel::OnPaint(wxPaintEvent& /*event*/)
{
    // Created before any early return, since a paint handler must construct a wxPaintDC for the
    // window's damaged area to count as repainted.
    wxPaintDC paintDC(this);
    // During an emulation the chart's own DC is shown, without the drawing still waiting on the
    // scratch.
    wxMemoryDC* chart = m_chartDC ? m_chartDC : dc;
    if (!chart || !bitmap)
        return;
    paintDC.Blit(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), chart, 0, 0, wxCOPY);

    // The bitmap is never smaller than 20 x 20: compare with the client size
    // clamped the same way, or a small panel would ask for ever.
    const wxSize client = GetClientSize();
    const wxSize wanted(std::max(kMinBitmapSide, client.GetWidth()),
                        std::max(kMinBitmapSide, client.GetHeight()));
    if (wanted != bitmap->GetSize() && GetParent())
    {
        // The panel cannot redraw its contents itself, so it asks its parent for a refresh. The
        // event is queued so that the bitmap is not replaced inside the paint handler, and the
        // queue takes ownership of it; until it is handled, the bitmap of the old size stays on
        // show.
        auto* request = new wxCommandEvent(wxEVT_MENU, wxID_REFRESH);
        request->SetEventObject(this);
        GetParent()->GetEventHandler()->QueueEvent(request);
    }
}

// Left empty on purpose: erasing before the copy in OnPaint would only cause flicker.
void PlotPanel::OnEraseBackground(wxEraseEvent& /*event*/)
{
}
