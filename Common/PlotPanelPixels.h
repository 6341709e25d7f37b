// Pixels of the canvas's bitmaps as cairo holds them, shared by the raster
// operation emulation and the kept layers: 32-bit image surfaces, RGB24 for
// the chart and premultiplied ARGB32 for the scratch drawing.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/graphics.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace PlotPixels
{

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

// The cairo image surface a DC draws on, when it draws on one at scale 1
// without offset; else null.
inline cairo_surface_t* ImageSurfaceOf(wxDC* target)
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
inline bool SurfaceHolds(cairo_surface_t* surface, cairo_format_t format, const wxRect& box)
{
    return surface && cairo_image_surface_get_format(surface) == format &&
           cairo_image_surface_get_data(surface) && box.x >= 0 && box.y >= 0 &&
           box.GetRight() < cairo_image_surface_get_width(surface) &&
           box.GetBottom() < cairo_image_surface_get_height(surface);
}

inline std::uint32_t* SurfaceRow(cairo_surface_t* surface, int y)
{
    unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t*>(
        data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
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

// Reads the rows of a box of a 32-bit image surface into a vector.
inline void ReadBox(cairo_surface_t* surface, const wxRect& box, std::vector<std::uint32_t>& into)
{
    into.resize(static_cast<std::size_t>(box.width) * box.height);
    std::uint32_t* out = into.data();
    for (int y = box.y; y <= box.GetBottom(); ++y, out += box.width)
        std::memcpy(out, SurfaceRow(surface, y) + box.x,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
}

inline void WriteBox(cairo_surface_t* surface, const wxRect& box, const std::vector<std::uint32_t>& pixels)
{
    const std::uint32_t* in = pixels.data();
    for (int y = box.y; y <= box.GetBottom(); ++y, in += box.width)
        std::memcpy(SurfaceRow(surface, y) + box.x, in,
                    static_cast<std::size_t>(box.width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty_rectangle(surface, box.x, box.y, box.width, box.height);
}

} // namespace PlotPixels
