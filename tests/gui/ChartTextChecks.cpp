#include "tests/gui/ChartTextChecks.h"

#include "Pelorin/MainFrame.h"

#include <algorithm>

namespace ChartTextChecks
{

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

bool ScaleText(const wxString& text)
{
    return CompassWord(text) || RimText(text);
}

std::vector<std::string> ScaleFaults(const MainFrame& f, const std::string& where)
{
    std::vector<std::string> faults;
    const PlotPanel& p = *f.m_PlotPanel;
    if (!p.bitmap)
    {
        faults.push_back(where + ": no chart drawn");
        return faults;
    }
    const wxRect panel(wxPoint(0, 0), p.bitmap->GetSize());
    // The numbers of the rings or of the mount grid: inside the disc.
    auto inner = [&](const PlotPanel::DrawnText& t)
    {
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
        if (!wxRect(panel).Deflate(edge, edge).Contains(texts[i].box))
            faults.push_back(where + ": " + name + " touches the panel's edge");
        // Side by side a pixel apart, two texts read as one ("90NORTH"); two
        // numbers need a little more ("50|60|70" with a grid line between).
        const int apart = word ? 1 : std::max(1, texts[i].box.height / 4);
        const wxRect near = texts[i].box.Inflate(apart, 0);
        for (std::size_t j = 0; j < texts.size(); ++j)
        {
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

std::vector<std::string> Faults(const MainFrame& f, const std::string& where, int expectedCount)
{
    std::vector<std::string> faults;
    const PlotPanel& p = *f.m_PlotPanel;
    if (!p.bitmap)
    {
        faults.push_back(where + ": no chart drawn");
        return faults;
    }
    const wxRect panel(wxPoint(0, 0), p.bitmap->GetSize());
    std::vector<const PlotPanel::DrawnText*> laidOut;
    for (const PlotPanel::DrawnText& t : p.drawnTexts)
    {
        const bool checked = LaidOutText(f, t.text);
        if (checked)
            laidOut.push_back(&t);
        if ((checked || (f.m_ZenithView && RimText(t.text))) && !panel.Contains(t.box))
            faults.push_back(where + ": \"" + t.text.utf8_string() + "\" leaves the panel");
    }
    for (std::size_t i = 0; i < laidOut.size(); ++i)
        for (std::size_t j = i + 1; j < laidOut.size(); ++j)
            if (laidOut[i]->box.Intersects(laidOut[j]->box))
                faults.push_back(where + ": \"" + laidOut[i]->text.utf8_string() + "\" and \"" +
                                 laidOut[j]->text.utf8_string() + "\" overlap");
    if (expectedCount >= 0 && laidOut.size() != static_cast<std::size_t>(expectedCount))
        faults.push_back(where + ": " + std::to_string(laidOut.size()) + " texts, not " +
                         std::to_string(expectedCount));
    return faults;
}

} // namespace ChartTextChecks
