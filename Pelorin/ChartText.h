// Text placement shared by the charts: lines stacked by the font's measured
// height, fonts scaled down to fit a width, and the texts below the plot
// (the information block, the north legend, the azimuth axis title) set
// apart from each other and from what the chart draws round them.
// Positions in pixels of the chart panel's bitmap unless said otherwise.
#pragma once

#include "Common/PlotPanel.h"

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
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

// The starts of the information block's lines that name the satellite and
// the horizon file: the lines that may be cut (see DrawFoot).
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

// A satellite or horizon file name of up to this many characters is shown
// whole: the texts below the plot make room for it. A longer one shows at
// least its first so many, then "...".
inline constexpr std::size_t WholeNameLength = 24;

// The texts below a chart's plot: the information block, its lines bottom
// first from (blockLeft, bottom) upwards; the two-line north legend at the
// panel's right edge, its left edge set by the sample text, its first line's
// bottom at `bottom`; on the horizon chart the azimuth axis title, centred
// on titleCentreX with its bottom at titleBottom (no title when empty).
// Positions in pixels. The block's name lines start with one of
// namePrefixes.
struct FootTexts
{
    wxFont blockFont;
    std::vector<wxString> lines;
    std::vector<wxString> namePrefixes;
    wxString legendSample;
    wxString magneticLine;
    wxString trueLine;
    wxFont titleFont;
    wxString title;
    int titleCentreX = 0;
    int titleBottom = 0;
    int blockLeft = 0;
    int bottom = 0;
};

// Whether a text's box would meet what the chart draws round the texts
// below its plot (the azimuth numbers, the full-sky disc): such a place is
// refused.
using Refused = std::function<bool(const wxRect&)>;

// How the texts below the plot are set. In the order tried, each from the
// texts' own type down to the floor:
//   1. in their places: the title beside the block and the legend, the
//      legend beside the block on its bottom line;
//   2. the title on a row of its own above the block and the legend;
//   3. the title's row, below it the legend's, below that the block's.
// Without a title only 1 and 3 differ.
enum class FootArrangement
{
    InPlace = 1,
    TitleAbove = 2,
    OwnRows = 3,
};

struct FootPlan
{
    FootArrangement arrangement = FootArrangement::OwnRows;
    wxFont blockFont;
    wxFont legendFont;
    wxFont titleFont;
    // Nothing refused, nothing over another text, all on the panel.
    bool fits = false;
};

// The largest type and the first arrangement at which the texts fit; when
// none fits even at the floor, the rows of their own at the floor, not
// fitting.
FootPlan PlanFoot(PlotPanel& p, const FootTexts& texts, int floor, const Refused& refused);

// Draws the texts as planned. A name line takes the room its row leaves it,
// at least that of its first WholeNameLength characters, and is cut with
// "..." only when longer than that room. The boxes drawn: the block's
// lines (bottom first), the legend's, the title's.
struct FootBoxes
{
    std::vector<wxRect> block;
    std::vector<wxRect> legend;
    wxRect title;
};
FootBoxes DrawFoot(PlotPanel& p, const FootTexts& texts, const FootPlan& plan,
                   const Refused& refused);

// The lowest of the pixel rows from `lowest` up to `highest` (smaller y)
// for which fits(row) holds, trying as few as it can: fits must not turn
// false further up. `lowest` when none does.
int LowestRowThatFits(int lowest, int highest, const std::function<bool(int)>& fits);

} // namespace ChartText
