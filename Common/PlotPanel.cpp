#include "Common/PlotPanel.h"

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

namespace
{

const double kPi = 3.14159265358979;
const int kMinBitmapSide = 20;
const int kMaxPolygonPoints = 1000;

// A raster operation as GDI defines them (s the drawing, d what was there),
// bit by bit: on one channel or on several packed in a word alike. Bits
// above those of the channels come out undefined.
inline std::uint32_t CombineBits(wxRasterOperationMode mode, std::uint32_t s, std::uint32_t d)
{
    switch (mode)
    {
    case wxCLEAR:
        return 0;
    case wxXOR:
        return s ^ d;
    case wxINVERT:
        return ~d;
    case wxOR_REVERSE:
        return s | ~d;
    case wxAND_REVERSE:
        return s & ~d;
    case wxCOPY:
        return s;
    case wxAND:
        return s & d;
    case wxAND_INVERT:
        return ~s & d;
    case wxNO_OP:
        return d;
    case wxNOR:
        return ~(s | d);
    case wxEQUIV:
        return ~(s ^ d);
    case wxSRC_INVERT:
        return ~s;
    case wxOR_INVERT:
        return ~s | d;
    case wxNAND:
        return ~(s & d);
    case wxOR:
        return s | d;
    case wxSET:
        return ~0u;
    }
    return s;
}

} // namespace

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
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ResetBitmap();
}

PlotPanel::~PlotPanel()
{
    // A raster operation still open: its drawing is dropped.
    FreeScratch();
    if (dc)
        dc->SelectObject(wxNullBitmap);
    delete backgroundBrush;
    delete bitmap;
    delete dc;
}

int PlotPanel::RoundHalfUp(double v)
{
    const double limit = 1.0e9;
    if (!(v >= -limit && v <= limit))
        return v > 0 ? static_cast<int>(limit) : -static_cast<int>(limit);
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
        dc->DestroyClippingRegion();
        dc->SetLogicalFunction(wxCOPY);
        dc->SetTextBackground(*wxWHITE);
        dc->ResetBoundingBox();
    }
    else
    {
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
        m_bitmapRefs = bitmap->GetRefData() ? bitmap->GetRefData()->GetRefCount() : 0;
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
    m_pictureRestored = m_resetPicture && RestorePicture(*m_resetPicture);
    if (!m_pictureRestored)
        dc->Clear();
    markerSize = bitmapRight > 799 ? 3 : 2;
    pen = *wxBLACK_PEN;
    pen.SetJoin(wxJOIN_ROUND);
    SelectPen();
    brush = *wxWHITE_BRUSH;
    SelectBrush();
    dc->SetTextForeground(*wxBLACK);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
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
    m_resetFill = background;
    ResetBitmap();
    m_resetFill = wxColour();
}

bool PlotPanel::ResetBitmapTo(const wxColour& background, const std::string& picture)
{
    if (!keepWork || !background.IsOk() || background.Alpha() != 255)
    {
        ResetBitmapTo(background);
        return false;
    }
    m_resetPicture = &picture;
    ResetBitmapTo(background);
    m_resetPicture = nullptr;
    const bool restored = m_pictureRestored;
    m_pictureRestored = false;
    return restored;
}

void PlotPanel::DropKeptWork()
{
    m_extents.clear();
    m_scaledFonts.clear();
    m_pixelHeights.clear();
    // The next reset makes a new bitmap and DC.
    m_bitmapRefs = -1;
    m_keeping = nullptr;
    m_keptGridOp = KeptRasterOp();
    m_keptGridLines = KeptRasterOp();
    m_picture = KeptPicture();
}

void PlotPanel::AddKey(std::string& key, const wxColour& colour)
{
    AddKey(key, colour.IsOk());
    if (colour.IsOk())
        AddKey(key, static_cast<std::uint32_t>(colour.GetRGBA()));
}

void PlotPanel::AddKey(std::string& key, const wxPen& pen)
{
    AddKey(key, pen.IsOk());
    if (!pen.IsOk())
        return;
    AddKey(key, pen.GetColour());
    AddKey(key, pen.GetWidth());
    AddKey(key, static_cast<int>(pen.GetStyle()));
    AddKey(key, static_cast<int>(pen.GetCap()));
    AddKey(key, static_cast<int>(pen.GetJoin()));
}

void PlotPanel::AddKey(std::string& key, const wxBrush& brush)
{
    AddKey(key, brush.IsOk());
    if (!brush.IsOk())
        return;
    AddKey(key, brush.GetColour());
    AddKey(key, static_cast<int>(brush.GetStyle()));
}

void PlotPanel::AddGeometryKey(std::string& key) const
{
    for (int v : {bitmapRight, bitmapBottom, plotLeft, plotRight, plotTop, plotBottom,
                  polarCentreX, polarCentreY, polarRadius, markerSize})
        AddKey(key, v);
    for (double v : {plotWidth, plotHeight, plotOriginX, plotOriginY, xMin, xMax, yMin, yMax,
                     xScale, yScale, centreElevation, rimElevation, elevationMax, elevationMin,
                     pixelsPerDegree})
        AddKey(key, v);
    AddKey(key, clipping);
    AddKey(key, polar);
    wxRect clip;
    AddKey(key, dc && dc->GetClippingBox(clip));
    for (int v : {clip.x, clip.y, clip.width, clip.height})
        AddKey(key, v);
    // What the toolkit draws with may differ from what the canvas holds
    // (a caller may set the DC's pen and brush directly).
    if (dc)
    {
        AddKey(key, dc->GetPen());
        AddKey(key, dc->GetBrush());
    }
    AddKey(key, pen);
    AddKey(key, brush);
}

void PlotPanel::ResetScale()
{
    SetColour(*wxBLACK);
    plotLeft = 0;
    plotTop = 0;
    plotRight = bitmapRight;
    plotBottom = bitmapBottom;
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
    MoveTo(xMin, yMin);
}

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

void PlotPanel::SetClipRect(int left, int top, int right, int bottom, bool enable)
{
    dc->DestroyClippingRegion();
    if (enable)
        dc->SetClippingRegion(left, top, right - left, bottom - top);
}

void PlotPanel::ClipToPlotArea()
{
    SetClipRect(plotLeft, plotTop, plotRight, plotBottom, true);
}

void PlotPanel::SetWorld(double newXMin, double newXMax, double newYMin, double newYMax)
{
    xMin = newXMin;
    xMax = newXMax;
    yMin = newYMin;
    yMax = newYMax;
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
    double e = std::min(elevationMax, y);
    e = std::max(elevationMin, e);
    const double r = (centreElevation - e) * pixelsPerDegree;
    const double a = std::fmod(x - 90.0, 360.0) * kPi / 180.0;
    px = RoundHalfUp(polarCentreX + r * std::cos(a));
    py = RoundHalfUp(polarCentreY - r * std::sin(a));
}

int PlotPanel::WorldToPixelX(double x) const
{
    return RoundHalfUp((x - xMin) * xScale + plotLeft);
}

int PlotPanel::WorldToPixelY(double y) const
{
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
    pixels.emplace_back(currentPixelX, currentPixelY);
    for (const wxRealPoint& point : points)
    {
        int px = 0;
        int py = 0;
        WorldToPixel(point.x, point.y, px, py);
        pixels.emplace_back(px, py);
    }
    dc->DrawLines(static_cast<int>(pixels.size()), pixels.data());
    dc->DrawPoint(pixels.back());
    currentX = points.back().x;
    currentY = points.back().y;
    currentPixelX = pixels.back().x;
    currentPixelY = pixels.back().y;
}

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
    dc->DrawLine(currentPixelX, currentPixelY, px, py);
    dc->DrawPoint(px, py);
}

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
    currentX = x;
    currentY = y;
    currentPixelX = cx;
    currentPixelY = cy;
}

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
    sourceDC.SelectObjectAsSource(image);
    if (!sourceDC.IsOk())
        return;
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
    dc->SetPen(pen);
}

void PlotPanel::SelectBrush()
{
    dc->SetBrush(brush);
}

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

// The cairo image surface a DC draws on, when it draws on one at scale 1
// without offset; else null.
cairo_surface_t* ImageSurfaceOf(wxDC* target)
{
    wxGraphicsContext* gc = target ? target->GetGraphicsContext() : nullptr;
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    cairo_surface_t* surface = cr ? cairo_get_target(cr) : nullptr;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    double scaleX = 0;
    double scaleY = 0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    double offsetX = 0;
    double offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    if (scaleX != 1 || scaleY != 1 || offsetX != 0 || offsetY != 0)
        return nullptr;
    return surface;
}

// Whether the box lies on the surface, which is of the given format.
bool SurfaceHolds(cairo_surface_t* surface, cairo_format_t format, const wxRect& box)
{
    return surface && cairo_image_surface_get_format(surface) == format &&
           cairo_image_surface_get_data(surface) && box.x >= 0 && box.y >= 0 &&
           box.GetRight() < cairo_image_surface_get_width(surface) &&
           box.GetBottom() < cairo_image_surface_get_height(surface);
}

std::uint32_t* SurfaceRow(cairo_surface_t* surface, int y)
{
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

// Makes a rectangle of a transparent ARGB32 surface transparent again.
void ClearSurface(cairo_surface_t* surface, const wxRect& box)
{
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
    gc->SetCompositionMode(wxCOMPOSITION_CLEAR);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    gc->DrawRectangle(box.x, box.y, box.width, box.height);
    gc->SetCompositionMode(wxCOMPOSITION_OVER);
}

// One channel of a pixel drawn with coverage alpha (1..255) and colour s
// over the chart colour d, both 0..255: the raster operation, and partly
// covered pixels (text edges) blended towards its result.
inline unsigned CombineChannel(wxRasterOperationMode mode, unsigned a, unsigned s, unsigned d)
{
    const unsigned after = CombineBits(mode, s, d) & 0xFFu;
    if (a == 255)
        return after;
    return (after * a + d * (255 - a) + 127) / 255;
}

// A scratch pixel (premultiplied ARGB32, alpha not 0) with its colours taken
// back from premultiplied form as the toolkit's image conversion does, so
// that combining gives what combining through images gives; alpha on top.
inline std::uint32_t Straight(std::uint32_t s)
{
    const unsigned a = s >> 24;
    if (a == 255)
        return s;
    std::uint32_t out = s & 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= static_cast<std::uint32_t>(std::min(255u, (((s >> shift) & 0xFFu) * 255 + a / 2) / a))
               << shift;
    return out;
}

// A straight scratch pixel combined with the chart pixel d (RGB24).
inline std::uint32_t CombineStraight(wxRasterOperationMode mode, std::uint32_t s, std::uint32_t d)
{
    const unsigned a = s >> 24;
    // The top byte is unused in RGB24: left as it was.
    if (a == 255)
        return (d & 0xFF000000u) | (CombineBits(mode, s, d) & 0x00FFFFFFu);
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8)
        out |= static_cast<std::uint32_t>(
                   CombineChannel(mode, a, (s >> shift) & 0xFFu, (d >> shift) & 0xFFu))
               << shift;
    return out;
}


// Combines the drawing on the scratch surface (premultiplied ARGB32) with the
// chart surface (RGB24) in place, over the box, and clears the drawing; what
// was drawn goes into kept too when it is given.
void CombineSurfaces(cairo_surface_t* scratch, cairo_surface_t* chart, const wxRect& box,
                     wxRasterOperationMode mode, PlotPanel::KeptRasterOp* kept)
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
            for (const int end = std::min(box.width, x + chunk); x < end; ++x)
            {
                const std::uint32_t s = drawn[x];
                if (s == 0)
                    continue;
                drawn[x] = 0;
                if ((s >> 24) == 0)
                    continue;
                const std::uint32_t straight = Straight(s);
                target[x] = CombineStraight(mode, straight, target[x]);
                if (kept)
                {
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

// CombineStraight with the mode fixed, for the long loop over a kept
// drawing; a pixel that holds what it held last time gets last time's result.
template <wxRasterOperationMode Mode>
void CombineKeptPixels(PlotPanel::KeptRasterOp& kept, std::uint32_t* pixels)
{
    const std::size_t count = kept.where.size();
    if (kept.beneath.size() != count || kept.result.size() != count)
    {
        // Each result is always its drawing combined with what is beneath.
        kept.beneath.assign(count, 0);
        kept.result.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            kept.result[i] = CombineStraight(Mode, kept.drawn[i], 0);
    }
    const std::uint32_t* where = kept.where.data();
    const std::uint32_t* drawn = kept.drawn.data();
    std::uint32_t* beneath = kept.beneath.data();
    std::uint32_t* result = kept.result.data();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::uint32_t& target = pixels[where[i]];
        if (target != beneath[i])
        {
            beneath[i] = target;
            result[i] = CombineStraight(Mode, drawn[i], target);
        }
        target = result[i];
    }
}

// Combines a kept drawing with the chart surface (RGB24) as CombineSurfaces
// combined it when it was drawn.
void CombineKept(PlotPanel::KeptRasterOp& kept, cairo_surface_t* chart)
{
    cairo_surface_flush(chart);
    unsigned char* data = cairo_image_surface_get_data(chart);
    const std::ptrdiff_t stride = cairo_image_surface_get_stride(chart);
    const auto width = static_cast<std::uint32_t>(kept.width);
    const std::size_t count = kept.where.size();
    if (stride == static_cast<std::ptrdiff_t>(width) * 4)
    {
        // Rows without padding: the index is the pixel's place.
        auto* pixels = reinterpret_cast<std::uint32_t*>(data);
        switch (kept.mode)
        {
        case wxAND:
            CombineKeptPixels<wxAND>(kept, pixels);
            break;
        case wxAND_REVERSE:
            CombineKeptPixels<wxAND_REVERSE>(kept, pixels);
            break;
        case wxCOPY:
            CombineKeptPixels<wxCOPY>(kept, pixels);
            break;
        default:
            for (std::size_t i = 0; i < count; ++i)
            {
                std::uint32_t& target = pixels[kept.where[i]];
                target = CombineStraight(kept.mode, kept.drawn[i], target);
            }
            break;
        }
    }
    else
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint32_t y = kept.where[i] / width;
            const std::uint32_t x = kept.where[i] % width;
            std::uint32_t& target =
                reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
            target = CombineStraight(kept.mode, kept.drawn[i], target);
        }
    }
    if (count > 0)
    {
        // Kept in row order.
        const auto lowest = static_cast<int>(kept.where.front() / width);
        const auto highest = static_cast<int>(kept.where.back() / width);
        cairo_surface_mark_dirty_rectangle(chart, 0, lowest, kept.width, highest - lowest + 1);
    }
}

// The same through image copies of the box, for bitmaps whose DCs draw on
// something other than image surfaces.
void CombineThroughImages(const wxBitmap& scratchBitmap, const wxBitmap& chartBitmap,
                          wxMemoryDC* chart, const wxRect& box, wxRasterOperationMode mode)
{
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
    chart->DestroyClippingRegion();
    chart->DrawBitmap(wxBitmap(chartPart), box.x, box.y, false);
}

} // namespace

bool PlotPanel::BeginKeptRasterOp(KeptRasterOp& kept, const std::string& key,
                                  wxRasterOperationMode mode)
{
    if (!keepWork)
    {
        SetLogicalFunction(mode);
        return false;
    }
    if (m_chartDC)
        EndEmulatedRasterOp();
    const int width = bitmapRight + 1;
    const int height = bitmapBottom + 1;
    cairo_surface_t* chart = directPixels && dc ? ImageSurfaceOf(dc) : nullptr;
    // Lines drawn in an opaque colour without anti-aliasing cover whole
    // pixels with that colour: drawn on the scratch and copied, they give
    // the chart the pixels it would have had. Anything else in plain copy
    // mode is drawn directly, never kept.
    const bool copyable = mode != wxCOPY || (pen.IsOk() && pen.GetColour().Alpha() == 255);
    const bool direct =
        copyable && SurfaceHolds(chart, CAIRO_FORMAT_RGB24, wxRect(0, 0, width, height));
    if (direct && kept.valid && kept.mode == mode && kept.width == width &&
        kept.height == height && kept.key == key)
    {
        CombineKept(kept, chart);
        currentX = kept.currentX;
        currentY = kept.currentY;
        currentPixelX = kept.currentPixelX;
        currentPixelY = kept.currentPixelY;
        m_rasterMode = wxCOPY;
        return true;
    }
    kept.valid = false;
    kept.where.clear();
    kept.drawn.clear();
    kept.beneath.clear();
    kept.result.clear();
    if (mode == wxCOPY && direct)
        BeginEmulatedRasterOp(wxCOPY);
    else
        SetLogicalFunction(mode);
    if (direct && m_chartDC)
    {
        kept.key = key;
        kept.mode = mode;
        kept.width = width;
        kept.height = height;
        m_keeping = &kept;
    }
    return false;
}

namespace
{

// Reads the rows of a box of a 32-bit image surface into a vector.
void ReadBox(cairo_surface_t* surface, const wxRect& box, std::vector<std::uint32_t>& into)
{
    into.resize(static_cast<std::size_t>(box.width) * box.height);
    std::uint32_t* out = into.data();
    for (int y = box.y; y <= box.GetBottom(); ++y, out += box.width)
        std::memcpy(out, SurfaceRow(surface, y) + box.x,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
}

void WriteBox(cairo_surface_t* surface, const wxRect& box, const std::vector<std::uint32_t>& pixels)
{
    const std::uint32_t* in = pixels.data();
    for (int y = box.y; y <= box.GetBottom(); ++y, in += box.width)
        std::memcpy(SurfaceRow(surface, y) + box.x, in,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty_rectangle(surface, box.x, box.y, box.width, box.height);
}


} // namespace

bool PlotPanel::RestorePicture(const std::string& key)
{
    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    if (!keepWork || m_chartDC || !directPixels || !dc || m_picture.key != key ||
        m_picture.width != whole.width || m_picture.height != whole.height)
        return false;
    cairo_surface_t* chart = ImageSurfaceOf(dc);
    if (!SurfaceHolds(chart, CAIRO_FORMAT_RGB24, whole))
        return false;
    cairo_surface_flush(chart);
    WriteBox(chart, whole, m_picture.pixels);
    return true;
}

void PlotPanel::KeepPicture(const std::string& key, const wxBitmap& held)
{
    m_picture = KeptPicture();
    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    if (!keepWork || m_chartDC || !directPixels || !dc)
        return;
    cairo_surface_t* chart = ImageSurfaceOf(dc);
    if (!SurfaceHolds(chart, CAIRO_FORMAT_RGB24, whole))
        return;
    cairo_surface_flush(chart);
    ReadBox(chart, whole, m_picture.pixels);
    m_picture.key = key;
    m_picture.held = held;
    m_picture.width = whole.width;
    m_picture.height = whole.height;
}

bool PlotPanel::MakeScratch(int width, int height)
{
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
    if (!MakeScratch(whole.width, whole.height))
        return;
    wxMemoryDC* scratch = m_scratchDC;
    scratch->SetLogicalFunction(wxCOPY);
    SetShapeAntialiasing(scratch, false);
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
    scratch->ResetBoundingBox();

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
    const bool clipped = scratch->GetClippingBox(clip) && clip != whole;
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
        if (SurfaceHolds(drawn, CAIRO_FORMAT_ARGB32, box) &&
            SurfaceHolds(target, CAIRO_FORMAT_RGB24, box))
        {
            CombineSurfaces(drawn, target, box, mode, m_keeping);
            if (m_keeping)
                m_keeping->valid = true;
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
        m_keeping->currentX = currentX;
        m_keeping->currentY = currentY;
        m_keeping->currentPixelX = currentPixelX;
        m_keeping->currentPixelY = currentPixelY;
        m_keeping = nullptr;
    }

    dc->SetLogicalFunction(wxCOPY);
    SetShapeAntialiasing(dc, false);
    dc->DestroyClippingRegion();
    if (clipped)
        dc->SetClippingRegion(clip);
}

wxBitmapType PlotPanel::GetImageType(const wxString& path)
{
    const wxString extension = qzFileCommon::GetExtension(path).Lower();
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
    wxPaintDC paintDC(this);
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
        auto* request = new wxCommandEvent(wxEVT_MENU, wxID_REFRESH);
        request->SetEventObject(this);
        GetParent()->GetEventHandler()->QueueEvent(request);
    }
}

void PlotPanel::OnEraseBackground(wxEraseEvent& /*event*/)
{
}
