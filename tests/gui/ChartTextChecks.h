// Where a chart put its texts, from the boxes the canvas records: the texts
// of the layout (the title, the header lines, the information block, the
// north legend, the TN and MN texts and both axis titles) share no pixel and
// none leaves the panel; on the full-sky charts the compass words and the
// rim numbers stay on the panel too.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class MainFrame;

namespace ChartTextChecks
{

// Under the sanitizers every drawing takes about four times as long: the
// long chart tests draw a subsample there.
#ifdef PELORIN_TEST_SANITIZED
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif

// Whether the text is one of the layout's texts, which must stay apart.
bool LaidOutText(const MainFrame& f, const wxString& text);
// The compass words and the grid numbers of the full-sky chart.
bool RimText(const wxString& text);

// The compass words of either chart.
bool CompassWord(const wxString& text);
// The compass words and every number of the scales.
bool ScaleText(const wxString& text);

// What is wrong with the compass words and, on the full-sky charts, the
// numbers inside the disc (of the rings or of the mount grid) in the chart
// last drawn on f's panel: one that touches another number or compass word
// (no clear pixel between; for a number less than a quarter of its height),
// a compass word that touches a layout text, or one that touches the
// panel's edge (a compass word keeps a quarter of its height clear). One
// line a fault, as Faults.
std::vector<std::string> ScaleFaults(const MainFrame& f, const std::string& where);

// The texts below the plot: the information block's lines, the north
// legend's and, on the horizon chart, the azimuth axis title and the
// azimuth numbers.
bool FootText(const MainFrame& f, const wxString& text, const wxRect& box);

// What is wrong with the texts below the plot of the chart last drawn on f's
// panel: one that shares a pixel with another text of the layout or with an
// azimuth number, or leaves the panel; on the horizon chart an azimuth axis
// title more than 2 pixels off the plot's centre; on the full-sky charts one
// that shares a pixel with the disc. One line a fault, as Faults.
std::vector<std::string> FootFaults(const MainFrame& f, const std::string& where);

// What is wrong with the texts of the chart last drawn on f's panel, one
// line a fault, each starting with `where`; empty when nothing is. With
// expectedCount at 0 or more, that many layout texts must have been drawn
// (none dropped to make room).
std::vector<std::string> Faults(const MainFrame& f, const std::string& where,
                                int expectedCount = -1);

} // namespace ChartTextChecks
