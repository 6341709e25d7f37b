#include "Common/PlotPanel.h"

#include "Common/zwxFileCommon.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

const double kPi = 3.14159265358979;
const int kMinBitmapSide = 20;
const int kMaxPolygonPoints = 1000;

// One channel of a raster operation, as GDI defines them (s the drawing, d
// what was there).
unsigned char CombineChannel(wxRasterOperationMode mode, unsigned char s, unsigned char d)
{
    switch (mode)
    {
    case wxCLEAR:
        return 0;
    case wxXOR:
        return s ^ d;
    case wxINVERT:
        return static_cast<unsigned char>(~d);
    case wxOR_REVERSE:
        return s | static_cast<unsigned char>(~d);
    case wxAND_REVERSE:
        return s & static_cast<unsigned char>(~d);
    case wxCOPY:
        return s;
    case wxAND:
        return s & d;
    case wxAND_INVERT:
        return static_cast<unsigned char>(~s) & d;
    case wxNO_OP:
        return d;
    case wxNOR:
        return static_cast<unsigned char>(~(s | d));
    case wxEQUIV:
        return static_cast<unsigned char>(~(s ^ d));
    case wxSRC_INVERT:
        return static_cast<unsigned char>(~s);
    case wxOR_INVERT:
        return static_cast<unsigned char>(~s) | d;
    case wxNAND:
        return static_cast<unsigned char>(~(s & d));
    case wxOR:
        return s | d;
    case wxSET:
        return 255;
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
    DropScratch();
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
    DropScratch();
    if (dc)
        dc->SelectObject(wxNullBitmap);
    delete bitmap;
    bitmap = nullptr;
    delete dc;
    dc = nullptr;

    const wxSize client = GetClientSize();
    const int width = std::max(kMinBitmapSide, client.GetWidth());
    const int height = std::max(kMinBitmapSide, client.GetHeight());
    bitmap = new wxBitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    dc = new wxMemoryDC();
    if (bitmap->IsOk())
        dc->SelectObject(*bitmap);
    if (!dc->IsOk())
        return;

    SetShapeAntialiasing(dc, false);
    dc->SetBackground(*wxWHITE_BRUSH);
    dc->Clear();
    dc->SetMapMode(wxMM_TEXT);
    bitmapRight = width - 1;
    bitmapBottom = height - 1;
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
    dc->DrawLine(currentPixelX, currentPixelY, px, py);
    dc->DrawPoint(px, py);
    currentX = x;
    currentY = y;
    currentPixelX = px;
    currentPixelY = py;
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
    dc->DrawLine(currentPixelX, currentPixelY, px, py);
    dc->DrawPoint(px, py);
    MoveToPixel(px, py);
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
    LineToPixel(cx, cy - markerSize);
    LineToPixel(cx + markerSize, cy);
    LineToPixel(cx, cy + markerSize);
    LineToPixel(cx - markerSize, cy);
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

void PlotPanel::DropScratch()
{
    if (m_chartDC)
    {
        dc = m_chartDC;
        m_chartDC = nullptr;
    }
    m_rasterMode = wxCOPY;
    if (m_scratchDC)
        m_scratchDC->SelectObject(wxNullBitmap);
    delete m_scratchDC;
    m_scratchDC = nullptr;
    delete m_scratchBitmap;
    m_scratchBitmap = nullptr;
}

namespace
{

// Makes a rectangle of the scratch bitmap fully transparent again.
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

} // namespace

void PlotPanel::BeginEmulatedRasterOp(wxRasterOperationMode mode)
{
    const int width = bitmapRight + 1;
    const int height = bitmapBottom + 1;
    if (!m_scratchDC)
    {
        wxImage clear(width, height);
        clear.InitAlpha();
        std::memset(clear.GetAlpha(), 0, static_cast<std::size_t>(width) * height);
        m_scratchBitmap = new wxBitmap(clear, 32);
        m_scratchDC = new wxMemoryDC(*m_scratchBitmap);
        if (!m_scratchDC->IsOk())
        {
            DropScratch();
            return;
        }
    }
    wxMemoryDC* scratch = m_scratchDC;
    scratch->SetLogicalFunction(wxCOPY);
    SetShapeAntialiasing(scratch, false);
    scratch->SetPen(dc->GetPen());
    scratch->SetBrush(dc->GetBrush());
    scratch->SetFont(dc->GetFont());
    scratch->SetTextForeground(dc->GetTextForeground());
    scratch->SetTextBackground(dc->GetTextBackground());
    scratch->SetBackgroundMode(dc->GetBackgroundMode());
    scratch->DestroyClippingRegion();
    wxRect clip;
    if (dc->GetClippingBox(clip))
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
    // The bounding box counts coordinates only: allow for wide pens and the
    // reach of text and caps.
    const int margin = std::max(1, scratch->GetPen().GetWidth()) + 2;
    wxRect box(wxPoint(scratch->MinX() - margin, scratch->MinY() - margin),
               wxPoint(scratch->MaxX() + margin, scratch->MaxY() + margin));
    box.Intersect(whole);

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
        const wxImage drawn = m_scratchBitmap->GetSubBitmap(box).ConvertToImage();
        wxImage chartPart = bitmap->GetSubBitmap(box).ConvertToImage();
        if (drawn.IsOk() && drawn.HasAlpha() && chartPart.IsOk())
        {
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
                {
                    const unsigned char before = d[3 * i + c];
                    const unsigned char after = CombineChannel(mode, s[3 * i + c], before);
                    // Partly covered pixels (text edges) blend towards the result.
                    d[3 * i + c] =
                        static_cast<unsigned char>((after * a + before * (255 - a) + 127) / 255);
                }
            }
            chart->DestroyClippingRegion();
            chart->DrawBitmap(wxBitmap(chartPart), box.x, box.y, false);
        }
        ClearToTransparent(scratch, box);
    }
    m_chartDC = nullptr;
    m_rasterMode = wxCOPY;
    dc = chart;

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
