/*
 * Sorts the texts recorded for a drawn chart by their wording and reports layout mistakes among
 * them as readable strings. The small predicates decide which group a text belongs to, and the
 * fault finders combine them with the recorded boxes, the plot edges and the disc's centre and
 * radius. The fault finders read the frame without changing it and return an empty list when
 * nothing is wrong. They need a chart to have been drawn first, since without a bitmap the only
 * fault returned is the missing chart.
 */
#include "tests/gui/ChartTextChecks.h"

#include "Pelorin/MainFrame.h"

#include <algorithm>
#include <cstdlib>

namespace ChartTextChecks
{

namespace
{

// The panel's rectangle; a fault where no chart was drawn on it.
bool DrawnPanel(const PlotPanel& p, const std::string& where, std::vector<std::string>& faults,
                wxRect& panel)
{
    if (!p.bitmap)
    {
        faults.push_back(where + ": no chart drawn");
        return false;
    }
    // The recorded boxes are compared with this rectangle directly, so they count from the
    // bitmap's top left corner.
    panel = wxRect(wxPoint(0, 0), p.bitmap->GetSize());
    return true;
}

} // namespace

// Fixed labels are matched by their start because values follow them; the leading spaces in some
// are part of the match. The title, version and short marks must match whole, so a longer text
// that merely begins with "TN" is not taken for the mark.
bool LaidOutText(const MainFrame& f, const wxString& text)
{
    static const char* const starts[] = {
        "Latitude:",        "Site Altitude:",  "Site Name:",        "Antenna Limits",
        "       Azimuth:",  "       Elevation:", "       X Limits:", "       Y Limits:",
        "Time (UTC):",      "Satellite: ",     "Horizon File:",     "Zenith Sky Plot:",
        "MN = Magnetic",    "TN = True North", "Satellite Azimuth", "Satellite Elevation"};
    for (const char* s : starts)
        if (text.StartsWith(s))
            return true;
    return text == f.m_Title || text == f.m_VersionText || text == "TN" || text == "MN" ||
           text == "X over Y mount" || text == "Y over X mount";
}

bool RimText(const wxString& text)
{
    if (text == "North" || text == "East" || text == "South" || text == "West")
        return true;
    // Trim changes the string it is called on, hence the copy. ToCDouble succeeds only if the
    // whole string is a number with a decimal point, whatever the locale: " 30 " passes, "30 km"
    // does not.
    const wxString s = wxString(text).Trim(true).Trim(false);
    double v = 0;
    return !s.empty() && s.ToCDouble(&v);
}

bool CompassWord(const wxString& text)
{
    for (const char* word : {"NORTH", "EAST", "SOUTH", "WEST", "North", "East", "South", "West"})
        if (text == word)
            return true;
    return false;
}

// RimText already accepts "North", but the capital forms such as "NORTH" come in only through
// CompassWord.
bool ScaleText(const wxString& text)
{
    return CompassWord(text) || RimText(text);
}

std::vector<std::string> ScaleFaults(const MainFrame& f, const std::string& where)
{
    std::vector<std::string> faults;
    const PlotPanel& p = *f.m_PlotPanel;
    wxRect panel;
    if (!DrawnPanel(p, where, faults, panel))
        return faults;
    // The numbers of the rings or of the mount grid: inside the disc.
    auto inner = [&](const PlotPanel::DrawnText& t)
    {
        // Compass words must be ruled out first, because RimText accepts "North" as well as
        // numbers. On the horizon chart this is always false, so there only the compass words are
        // examined.
        if (!f.m_ZenithView || CompassWord(t.text) || !RimText(t.text))
            return false;
        const double dx = t.box.x + t.box.width / 2.0 - p.polarCentreX;
        const double dy = t.box.y + t.box.height / 2.0 - p.polarCentreY;
        return dx * dx + dy * dy < double(p.polarRadius) * p.polarRadius;
    };
    const auto& texts = p.drawnTexts;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const bool word = CompassWord(texts[i].text);
        if (!word && !inner(texts[i]))
            continue;
        const std::string name = "\"" + texts[i].text.utf8_string() + "\" at " +
                                 std::to_string(texts[i].box.x) + "," +
                                 std::to_string(texts[i].box.y);
        // Clear of the panel's edge: a word a pixel or two from it reads as
        // cut off.
        const int edge = word ? std::max(2, texts[i].box.height / 4) : 1;
        // Deflate on a variable would shrink it in place, and the panel is needed whole for the
        // next text, so a copy is shrunk. A word 16 high must stay 4 pixels inside, one 6 high
        // still 2, a number 1.
        if (!wxRect(panel).Deflate(edge, edge).Contains(texts[i].box))
            faults.push_back(where + ": " + name + " touches the panel's edge");
        // Side by side a pixel apart, two texts read as one ("90NORTH"); two
        // numbers need a little more ("50|60|70" with a grid line between).
        const int apart = word ? 1 : std::max(1, texts[i].box.height / 4);
        // Only the sides are widened, so texts stacked closely in height are not reported. A
        // number 12 high gets 3 pixels each side: with a box covering x 10 to 29, a neighbour
        // starting at 32 touches and one at 33 is clear.
        const wxRect near = texts[i].box.Inflate(apart, 0);
        for (std::size_t j = 0; j < texts.size(); ++j)
        {
            // A word is held against the whole scale and the laid out texts, a number only against
            // what RimText accepts. A number running into "NORTH" is therefore found on the word's
            // turn, with the word's smaller gap. Two words that touch are reported twice, once
            // from each side.
            const bool other = word ? ScaleText(texts[j].text) || LaidOutText(f, texts[j].text)
                                    : RimText(texts[j].text);
            if (j != i && other && near.Intersects(texts[j].box))
                faults.push_back(where + ": " + name + " touches \"" + texts[j].text.utf8_string() +
                                 "\" at " + std::to_string(texts[j].box.x) + "," +
                                 std::to_string(texts[j].box.y));
        }
    }
    return faults;
}

namespace
{

bool BlockOrLegend(const MainFrame& f, const wxString& text)
{
    for (const char* s : {"Time (UTC):", "Satellite: ", "Horizon File:", "Zenith Sky Plot:",
                          "MN = Magnetic", "TN = True North"})
        if (text.StartsWith(s))
            return true;
    return text == f.m_VersionText;
}

// A number below the horizon chart's plot: the azimuth scale's.
bool AzimuthNumber(const MainFrame& f, const wxString& text, const wxRect& box)
{
    // The compass words are excluded because RimText lets "North" through, and the position tells
    // these numbers from those beside the plot.
    return !f.m_ZenithView && !CompassWord(text) && RimText(text) &&
           box.GetTop() > f.m_PlotPanel->plotBottom;
}

std::string Named(const PlotPanel::DrawnText& t)
{
    return "\"" + t.text.Left(40).utf8_string() + "\" at " + std::to_string(t.box.x) + "," +
           std::to_string(t.box.y) + " " + std::to_string(t.box.width) + "x" +
           std::to_string(t.box.height);
}

} // namespace

// What counts as standing below the plot depends on the view: the axis title and azimuth numbers
// belong only to the horizon chart, while the block and legend belong to both.
bool FootText(const MainFrame& f, const wxString& text, const wxRect& box)
{
    return BlockOrLegend(f, text) || (!f.m_ZenithView && text.StartsWith("Satellite Azimuth")) ||
           AzimuthNumber(f, text, box);
}

std::vector<std::string> FootFaults(const MainFrame& f, const std::string& where)
{
    std::vector<std::string> faults;
    const PlotPanel& p = *f.m_PlotPanel;
    wxRect panel;
    if (!DrawnPanel(p, where, faults, panel))
        return faults;
    const auto& texts = p.drawnTexts;
    // What a text below the plot keeps clear of: every text of the layout,
    // the compass words, the azimuth numbers or the numbers round the disc.
    // (The elevation numbers stand left of the plot.)
    auto obstacle = [&](const PlotPanel::DrawnText& t)
    {
        return LaidOutText(f, t.text) || CompassWord(t.text) ||
               (f.m_ZenithView ? RimText(t.text) : AzimuthNumber(f, t.text, t.box));
    };
    int titles = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const PlotPanel::DrawnText& t = texts[i];
        if (!FootText(f, t.text, t.box))
            continue;
        if (!panel.Contains(t.box))
            faults.push_back(where + ": " + Named(t) + " leaves the panel");
        for (std::size_t j = 0; j < texts.size(); ++j)
        {
            // Skipping an earlier foot text loses nothing: every foot text is also an obstacle, so
            // the pair was compared on that text's own turn. An earlier obstacle that is no foot
            // text, such as a compass word, is still compared here.
            const PlotPanel::DrawnText& u = texts[j];
            // Each pair of texts below the plot once.
            if (j == i || (j < i && FootText(f, u.text, u.box)) || !obstacle(u))
                continue;
            if (t.box.Intersects(u.box))
                faults.push_back(where + ": " + Named(t) + " and " + Named(u) + " overlap");
        }
        if (!f.m_ZenithView && t.text.StartsWith("Satellite Azimuth"))
        {
            ++titles;
            // Both middles are whole pixels with halves dropped, which the tolerance of 2 absorbs.
            // A plot from 60 to 500 has its centre at 280; a title at 231, 100 wide, has its
            // middle at 281 and passes.
            const int centre = (p.plotLeft + p.plotRight) / 2;
            const int middle = t.box.x + t.box.width / 2;
            if (std::abs(middle - centre) > 2)
                faults.push_back(where + ": " + Named(t) + " is centred on " +
                                 std::to_string(middle) + ", the plot on " +
                                 std::to_string(centre));
        }
        if (f.m_ZenithView)
        {
            // The box's point nearest the disc's centre.
            const int dx =
                std::clamp(p.polarCentreX, t.box.GetLeft(), t.box.GetRight()) - p.polarCentreX;
            // Clamping gives 0 along an axis where the box spans the centre, so a box lying across
            // the disc is caught even when its corners are outside.
            const int dy =
                std::clamp(p.polarCentreY, t.box.GetTop(), t.box.GetBottom()) - p.polarCentreY;
            // One pixel beyond the radius still counts as the disc. With radius 150 and a nearest
            // point 120 across and 90 down, the distance is 150, less than 151, so it is a fault.
            const double reach = p.polarRadius + 1.0;
            if (dx * dx + dy * dy < reach * reach)
                faults.push_back(where + ": " + Named(t) + " is on the disc of radius " +
                                 std::to_string(p.polarRadius) + " round " +
                                 std::to_string(p.polarCentreX) + "," +
                                 std::to_string(p.polarCentreY));
        }
    }
    // A missing title would pass the loop unnoticed, so the count catches it as well as a doubled
    // one.
    if (!f.m_ZenithView && titles != 1)
        faults.push_back(where + ": " + std::to_string(titles) + " azimuth axis titles");
    return faults;
}

// A negative expectedCount leaves the number of texts unchecked; zero demands that there be none.
std::vector<std::string> Faults(const MainFrame& f, const std::string& where, int expectedCount)
{
    std::vector<std::string> faults;
    const PlotPanel& p = *f.m_PlotPanel;
    wxRect panel;
    if (!DrawnPanel(p, where, faults, panel))
        return faults;
    // Holds pointers into the panel's own list, valid because nothing is drawn between here and
    // the return.
    std::vector<const PlotPanel::DrawnText*> laidOut;
    for (const PlotPanel::DrawnText& t : p.drawnTexts)
    {
        const bool checked = LaidOutText(f, t.text);
        if (checked)
            laidOut.push_back(&t);
        // The zenith chart's rim texts must also lie within the panel, but they are not collected,
        // so they take no part in the overlap test or the count.
        if ((checked || (f.m_ZenithView && RimText(t.text))) && !panel.Contains(t.box))
            faults.push_back(where + ": \"" + t.text.utf8_string() + "\" leaves the panel");
    }
    for (std::size_t i = 0; i < laidOut.size(); ++i)
        for (std::size_t j = i + 1; j < laidOut.size(); ++j)
            if (laidOut[i]->box.Intersects(laidOut[j]->box))
                faults.push_back(where + ": \"" + laidOut[i]->text.utf8_string() + "\" and \"" +
                                 laidOut[j]->text.utf8_string() + "\" overlap");
    // The sign is tested before the cast, which would turn -1 into a huge count that never
    // matches.
    if (expectedCount >= 0 && laidOut.size() != static_cast<std::size_t>(expectedCount))
        faults.push_back(where + ": " + std::to_string(laidOut.size()) + " texts, not " +
                         std::to_string(expectedCount));
    return faults;
}

} // namespace ChartTextChecks
