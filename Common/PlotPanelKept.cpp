// The kept layers of the canvas: raster operations whose pixels are
// combined again with the chart, and whole pictures, each served while its
// inputs and the canvas frame stay the same and its generation is current.
#include "Common/PlotPanel.h"

#include "Common/PlotPanelPixels.h"

#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace PlotPixels;

namespace
{

// CombineStraight with the mode fixed, for the long loop over a kept
// drawing; a pixel that holds what it held last time gets last time's result.
template <wxRasterOperationMode Mode>
void CombineKeptPixels(KeptPixels& kept, std::uint32_t* pixels)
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

// Combines a kept drawing with the chart surface (RGB24, rows without
// padding, in one of the modes BeginKept keeps) as CombineSurfaces combined
// it when it was drawn.
void CombineKept(KeptPixels& kept, cairo_surface_t* chart)
{
    cairo_surface_flush(chart);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(chart));
    const auto width = static_cast<std::uint32_t>(kept.width);
    const std::size_t count = kept.where.size();
    if (kept.mode == wxAND)
        CombineKeptPixels<wxAND>(kept, pixels);
    else if (kept.mode == wxAND_REVERSE)
        CombineKeptPixels<wxAND_REVERSE>(kept, pixels);
    else
        CombineKeptPixels<wxCOPY>(kept, pixels);
    if (count > 0)
    {
        // Kept in row order.
        const auto lowest = static_cast<int>(kept.where.front() / width);
        const auto highest = static_cast<int>(kept.where.back() / width);
        cairo_surface_mark_dirty_rectangle(chart, 0, lowest, kept.width, highest - lowest + 1);
    }
}

} // namespace

PlotFrame PlotPanel::Frame() const
{
    PlotFrame f;
    wxRect clip;
    f.flags = {clipping, polar, dc && dc->GetClippingBox(clip)};
    f.pixels = {bitmapRight, bitmapBottom, plotLeft,     plotRight,   plotTop,
                plotBottom,  polarCentreX, polarCentreY, polarRadius, markerSize,
                clip.x,      clip.y,       clip.width,   clip.height, 0};
    f.world = {plotWidth, plotHeight,      plotOriginX,  plotOriginY,  xMin,
               xMax,      yMin,            yMax,         xScale,       yScale,
               centreElevation, rimElevation, elevationMax, elevationMin, pixelsPerDegree};
    f.pen = pen;
    f.brush = brush;
    if (dc)
    {
        f.dcPen = dc->GetPen();
        f.dcBrush = dc->GetBrush();
    }
    return f;
}

void PlotPanel::DropKeptWork()
{
    m_extents.clear();
    m_scaledFonts.clear();
    m_pixelHeights.clear();
    // The next reset makes a new bitmap and DC.
    m_bitmapRefs = -1;
    m_keeping = nullptr;
    // Every layer kept so far, wherever it is held, is of an older generation.
    ++m_generation;
}

bool PlotPanel::BeginKept(KeptPixels& kept, const char* name, bool same,
                          wxRasterOperationMode mode)
{
    m_keptPen = pen;
    m_keptBrush = brush;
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
    // Kept pixels are found again by their index, in the modes the charts
    // keep: rows without padding, and AND, AND_REVERSE or COPY.
    const bool direct =
        copyable && SurfaceHolds(chart, CAIRO_FORMAT_RGB24, wxRect(0, 0, width, height)) &&
        cairo_image_surface_get_stride(chart) == width * 4 &&
        (mode == wxAND || mode == wxAND_REVERSE || mode == wxCOPY);
    if (direct && same && kept.generation == m_generation && kept.mode == mode &&
        kept.width == width && kept.height == height)
    {
        CombineKept(kept, chart);
        currentX = kept.currentX;
        currentY = kept.currentY;
        currentPixelX = kept.currentPixelX;
        currentPixelY = kept.currentPixelY;
        m_rasterMode = wxCOPY;
        m_served.push_back(name);
        EndKept();
        return true;
    }
    kept = KeptPixels();
    if (mode == wxCOPY && direct)
        BeginEmulatedRasterOp(wxCOPY);
    else
        SetLogicalFunction(mode);
    if (direct && m_chartDC)
    {
        kept.mode = mode;
        kept.width = width;
        kept.height = height;
        m_keeping = &kept;
    }
    return false;
}

void PlotPanel::EndKept()
{
    SetLogicalFunction(wxCOPY);
    pen = m_keptPen;
    brush = m_keptBrush;
    SelectPen();
    SelectBrush();
}

bool PlotPanel::ResetToPicture(KeptPixels& kept, const char* name, bool same,
                               const wxColour& fill)
{
    if (!same)
        kept = KeptPixels();
    // A fill that is not opaque is drawn after the reset, over the picture.
    if (fill.IsOk() && fill.Alpha() == 255)
        m_resetPicture = &kept;
    ResetBitmapTo(fill);
    m_resetPicture = nullptr;
    const bool restored = m_pictureRestored;
    m_pictureRestored = false;
    if (restored)
        m_served.push_back(name);
    return restored;
}

bool PlotPanel::RestorePicture(KeptPixels& kept)
{
    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    if (!keepWork || m_chartDC || !directPixels || !dc || kept.generation != m_generation ||
        kept.width != whole.width || kept.height != whole.height)
        return false;
    cairo_surface_t* chart = ImageSurfaceOf(dc);
    if (!SurfaceHolds(chart, CAIRO_FORMAT_RGB24, whole))
        return false;
    cairo_surface_flush(chart);
    WriteBox(chart, whole, kept.drawn);
    return true;
}

void PlotPanel::KeepPicture(KeptPixels& kept)
{
    kept = KeptPixels();
    const wxRect whole(0, 0, bitmapRight + 1, bitmapBottom + 1);
    if (!keepWork || m_chartDC || !directPixels || !dc)
        return;
    cairo_surface_t* chart = ImageSurfaceOf(dc);
    if (!SurfaceHolds(chart, CAIRO_FORMAT_RGB24, whole))
        return;
    cairo_surface_flush(chart);
    ReadBox(chart, whole, kept.drawn);
    kept.generation = m_generation;
    kept.width = whole.width;
    kept.height = whole.height;
}
