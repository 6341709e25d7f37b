// Text placement shared by the charts: lines stacked by the font's measured
// height, fonts scaled down to fit a width, and the information block with
// the north legend beside it or above it. Positions in pixels of the chart
// panel's bitmap unless said otherwise.
#pragma once

#include "Common/PlotPanel.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

namespace ChartText
{

// The height of a line of the current font in the current world units.
double LineHeight(const PlotPanel& p);

// Draws text at the world point with the alignment and angle; the box it took.
wxRect Put(PlotPanel& p, double x, double y, const wxString& text, int alignH, int alignV,
           int angle = 0);
wxRect PutAtPixel(PlotPanel& p, int px, int py, const wxString& text, int alignH, int alignV);

// The font, made smaller when the widest of the texts is wider than width,
// until it fits or reaches floor pixels high.
wxFont FitFont(PlotPanel& p, const wxFont& font, const std::vector<wxString>& texts, int width,
               int floor);

// Whether two boxes share a pixel.
bool Overlap(const wxRect& a, const wxRect& b);

// The starts of the information block's lines that name the satellite and
// the horizon file: the lines that may be cut (see DrawBlockAndLegend).
inline constexpr const char* SatellitePrefix = "Satellite: ";
inline constexpr const char* HorizonFilePrefix = "Horizon File: ";
inline std::vector<wxString> InfoNamePrefixes()
{
    return {SatellitePrefix, HorizonFilePrefix};
}

// The text cut after its first `keep` characters and ended with "..." so
// that it takes no more than width pixels in the current font; the text
// itself when it fits.
wxString CutToWidth(const PlotPanel& p, const wxString& text, std::size_t keep, int width);

// The information block (left, bottom line first, stacking upwards) and the
// two-line north legend at the right edge of the panel, legend sample text
// setting its left edge. The legend stands beside the block on the bottom
// line when the block's widest line stays clear of it, else above the
// block's top line. Returns the boxes of the block's lines and the legend's.
// The name lines (those starting with one of namePrefixes) take no part in
// choosing the fonts or the legend's place: each is cut with "..." to the
// room its row has, clear of the legend and of keepOut (where the chart
// will draw later) and leaving the text between room at its own size.
// A text drawn between the block and the legend (see DrawBetween): the
// legend goes above the block, and the block's font is made smaller, when
// that is what it takes for the text to fit at the smallest chart font.
struct MiddleText
{
    wxFont font;
    wxString text;
    int centreX;
    int bottomY;
};
struct BlockBoxes
{
    std::vector<wxRect> block;
    std::vector<wxRect> legend;
    wxRect middle;
};
BlockBoxes DrawBlockAndLegend(PlotPanel& p, const wxFont& font, int floor,
                              const std::vector<wxString>& lines,
                              const std::vector<wxString>& namePrefixes,
                              const wxString& legendSample, const wxString& magneticLine,
                              const wxString& trueLine, const MiddleText* middle = nullptr,
                              const std::vector<wxRect>& keepOut = {});

// Centred on centreX with its bottom at bottomY (pixels); when it would share
// pixels with an obstacle it is set smaller and centred in the room between
// the nearest obstacles on either side. The box it took.
wxRect DrawBetween(PlotPanel& p, const wxFont& font, int floor, const wxString& text,
                   int centreX, int bottomY, const std::vector<wxRect>& obstacles);

} // namespace ChartText
