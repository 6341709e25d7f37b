// The texts of both charts over a grid of panel sizes: no two of the title,
// the header lines, the information block, the north legend, the TN and MN
// texts and the axis titles share a pixel, and none leaves the panel; on the
// full-sky charts the compass words and the rim numbers stay on the panel.
// The compass words keep clear of every text and of the panel's edge, the
// numbers inside the full-sky disc clear of each other.
#include "Common/DateTimeUtils.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/ChartText.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/ChartTextChecks.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// An earth station in Cornwall: the magnetic declination there is a fraction
// of a degree, so the TN and MN marks stand almost on each other.
void SetUpStation(MainFrame& f, double hours)
{
    f.m_Latitude = 50.0480;
    f.m_Longitude = -5.1820;
    f.m_AltitudeKm = 0.1;
    f.m_SiteName = "Goonhilly Satellite Earth Station GHY"; // 37 characters
    StationScene::LoadIss(f);
    f.m_TrackStart = PtimeToWxDateTime(f.m_Sat.GetEpoch(true));
    f.m_TrackHours = static_cast<int>(hours);
    f.m_Track.Calc(f.m_Sat, f.m_Latitude, f.m_Longitude, f.m_AltitudeKm, 0, hours * 60, 1);
    f.m_Labels.CalcPass(f.m_Sat, f.m_Latitude, f.m_Longitude, f.m_AltitudeKm, 0, hours * 60, 5);
    f.m_TrackPresent = true;
    StationScene::AddRidgeHorizon(f.m_Horizon);
    f.m_HorizonFile = "/srv/station/Goonhilly-horizon.txt";
    f.m_ShowHorizon = true;
    f.m_ShowHorizonLabels = true;
    f.m_ShowAntennaLimits = true;
    f.m_ShowAzElLimits = true;
    StationScene::SetAzElLimits(f);
}

struct ViewCase
{
    const char* name;
    bool zenith, xy, xOverY;
};
const ViewCase kViews[] = {{"horizon", false, false, false},
                           {"sky-azel", true, false, false},
                           {"sky-x-over-y", true, true, true},
                           {"sky-y-over-x", true, true, false}};

// Where the horizon chart last drawn put the texts it moves or cuts to make
// room: each compass word at every azimuth of its direction that the scale
// shows, its middle over the plot, clear of every axis number and of the
// panel's edge (moved inward from an end of the plot, not left out); the TN
// and MN texts inside the plot and clear of the axes' ticks at its ends
// (moved inward, not clipped to a letter); the satellite's name line within
// the room its row of the information block leaves (cut with "...", not
// run into the legend or the azimuth title). One line a fault.
std::vector<std::string> MovedAndCutFaults(const MainFrame& f, const std::string& where)
{
    const PlotPanel& p = *f.m_PlotPanel;
    std::vector<std::string> faults;
    auto at = [](const PlotPanel::DrawnText& t) {
        return "\"" + t.text.Left(24).utf8_string() + "\" at " + std::to_string(t.box.x) + "," +
               std::to_string(t.box.y) + " (" + std::to_string(t.box.width) + " wide)";
    };
    std::vector<const PlotPanel::DrawnText*> words, marks, names, layout;
    std::vector<wxRect> numbers;
    for (const PlotPanel::DrawnText& t : p.drawnTexts)
    {
        if (ChartTextChecks::CompassWord(t.text))
            words.push_back(&t);
        else if (t.text == "TN" || t.text == "MN")
            marks.push_back(&t);
        else if (t.text.StartsWith("Satellite: "))
            names.push_back(&t);
        else if (ChartTextChecks::RimText(t.text))
            numbers.push_back(t.box); // the axis numbers: no other numbers are drawn here
        else if (ChartTextChecks::LaidOutText(f, t.text))
            layout.push_back(&t);
    }

    std::size_t expected = 0;
    for (double direction : {0.0, 90.0, 180.0, 270.0})
        expected += ChartLayout::AzimuthImages(direction, f.m_AzLeft, f.m_AzRight).size();
    if (words.size() != expected)
        faults.push_back(where + ": " + std::to_string(words.size()) + " compass words, not " +
                         std::to_string(expected));
    const wxRect panel(wxPoint(0, 0), p.bitmap->GetSize());
    for (const PlotPanel::DrawnText* w : words)
    {
        const int middle = w->box.x + w->box.width / 2;
        if (middle < p.plotLeft || middle > p.plotRight)
            faults.push_back(where + ": " + at(*w) + " is not over the plot " +
                             std::to_string(p.plotLeft) + ".." + std::to_string(p.plotRight));
        for (const wxRect& number : numbers)
            if (wxRect(number).Inflate(1, 0).Intersects(w->box))
                faults.push_back(where + ": " + at(*w) + " touches an axis number at " +
                                 std::to_string(number.x) + "," + std::to_string(number.y));
        const int edge = std::max(2, w->box.height / 4);
        if (!wxRect(panel).Deflate(edge, edge).Contains(w->box))
            faults.push_back(where + ": " + at(*w) + " touches the panel's edge");
    }

    // The axes' long ticks reach 6 pixels into the plot from its ends.
    const int ticks = 6;
    if (marks.size() != 2)
        faults.push_back(where + ": " + std::to_string(marks.size()) + " north mark texts");
    for (const PlotPanel::DrawnText* m : marks)
        if (m->box.GetLeft() < p.plotLeft + ticks || m->box.GetRight() > p.plotRight - ticks)
            faults.push_back(where + ": " + at(*m) + " is not inside the plot " +
                             std::to_string(p.plotLeft) + ".." + std::to_string(p.plotRight) +
                             " clear of its ticks");

    if (names.size() != 1)
        faults.push_back(where + ": " + std::to_string(names.size()) + " satellite lines");
    for (const PlotPanel::DrawnText* name : names)
    {
        if (name->box.GetRight() > panel.GetRight())
            faults.push_back(where + ": " + at(*name) + " runs off the panel");
        // A text beside it in its rows (the legend, the azimuth title) ends
        // its room.
        for (const PlotPanel::DrawnText* other : layout)
            if (other->box.GetBottom() >= name->box.GetTop() &&
                other->box.GetTop() <= name->box.GetBottom() &&
                other->box.GetLeft() > name->box.GetLeft() &&
                name->box.GetRight() >= other->box.GetLeft())
                faults.push_back(where + ": " + at(*name) + " runs up to " + at(*other));
    }
    return faults;
}

class ChartTextLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f = new MainFrame;
        f->m_BackgroundType = 0;
    }
    void TearDown() override
    {
        f->Destroy();
        Waits::Gone(f);
    }
    MainFrame* f = nullptr;
};

// One case per view, so that the views can be drawn side by side.
class ChartTextLayoutViewTest : public ChartTextLayoutTest,
                                public ::testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(AllViews, ChartTextLayoutViewTest, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& p)
                         {
                             std::string name;
                             for (const char* c = kViews[p.param].name; *c; ++c)
                                 if (*c != '-')
                                     name += *c;
                             return name;
                         });

TEST_P(ChartTextLayoutViewTest, NoTextsOverlapOrLeaveThePanelAtAnySize)
{
    // Before: at 1920 x 1080 the information block's lines were drawn over
    // each other, the legend ran into the azimuth axis title, the title and
    // the header were cut at the panel's edges, TN and MN overlapped and
    // "East" left the maximised full-sky chart.
    SetUpStation(*f, 3);
    // Only the texts matter here: the layers that cost time and place no
    // text of the list are left out.
    f->m_ShowTimeLabels = false;
    f->m_ShowHorizonLabels = false;
    // The sanitizer build is about four times slower: there it draws one
    // size in six (a different sixth in each view, each view meeting every
    // width and every height); this build draws them all.
    const int sampleEvery = ChartTextChecks::SanitizedBuild ? 6 : 1;
    int faults = 0;
    const int maxReported = 25;
    PlotPanel& p = *f->m_PlotPanel;
    const int v = GetParam();
    {
        const ViewCase& view = kViews[v];
        f->m_ZenithView = view.zenith;
        f->m_XYView = view.xy;
        f->m_XOverY = view.xOverY;
        for (int w = 0; w <= 13 && faults < maxReported; ++w)
            for (int h = 0; h <= 35 && faults < maxReported; ++h)
            {
                if ((v + w + h) % sampleEvery != 0)
                    continue;
                const int width = 600 + 100 * w;
                const int height = 500 + 20 * h;
                p.SetSize(0, 0, width, height);
                f->RedrawPlot();
                ASSERT_EQ(p.bitmap->GetSize(), wxSize(width, height));
                // Every text of the list is there (none dropped to make room),
                // and the compass words and the numbers in the disc keep apart.
                const std::string where = std::string(view.name) + " " + std::to_string(width) +
                                          "x" + std::to_string(height);
                std::vector<std::string> found =
                    ChartTextChecks::Faults(*f, where, view.zenith ? 16 : 14);
                const std::vector<std::string> scale = ChartTextChecks::ScaleFaults(*f, where);
                found.insert(found.end(), scale.begin(), scale.end());
                for (const std::string& fault : found)
                {
                    ++faults;
                    ADD_FAILURE() << fault;
                }
            }
    }
}

// The chart panel's sizes the texts below the plot are checked at: the grid
// of NoTextsOverlapOrLeaveThePanelAtAnySize and the chart panels of the
// window maximised on 1024 x 768, 1366 x 768 and 1920 x 1080 screens.
std::vector<wxSize> FootPanelSizes()
{
    std::vector<wxSize> sizes = {{527, 702}, {869, 702}, {1423, 1014}};
    for (int w = 0; w <= 13; ++w)
        for (int h = 0; h <= 35; ++h)
            sizes.emplace_back(600 + 100 * w, 500 + 20 * h);
    return sizes;
}

// Names of 13, 24 and 60 characters, wide letters among them; a horizon
// file's name with its extension.
wxString NameOfLength(const wxString& start, std::size_t length, const wxString& end = "")
{
    wxString name = start;
    while (name.length() + end.length() < length)
        name += " WIDEMOON WALKER";
    return name.Left(length - end.length()) + end;
}

// Where the texts below the plot stand when everything fits at its own type
// (see TextsBelowThePlotKeepApartInEveryStateAndName).
std::vector<std::string> InPlaceFaults(MainFrame& f, const std::string& where)
{
    PlotPanel& p = *f.m_PlotPanel;
    std::vector<std::string> faults;
    std::vector<PlotPanel::DrawnText> drawn = p.drawnTexts;
    auto find = [&](const wxString& start)
    {
        for (const PlotPanel::DrawnText& t : drawn)
            if (t.text.StartsWith(start))
                return t;
        return PlotPanel::DrawnText{};
    };
    p.ResetScale();
    auto expect =
        [&](const PlotPanel::DrawnText& t, const wxFont& font, int x, double y, int alignH)
    {
        p.SetFont(font);
        p.MoveToPixel(x, p.WorldToPixelY(y));
        p.alignH = alignH;
        p.alignV = 0;
        p.textAngle = 0;
        const wxRect box = p.TextBox(t.text);
        if (t.box != box)
            faults.push_back(where + ": \"" + t.text.Left(30).utf8_string() + "\" at " +
                             std::to_string(t.box.x) + "," + std::to_string(t.box.y) + " " +
                             std::to_string(t.box.width) + "x" + std::to_string(t.box.height) +
                             ", not in its place at " + std::to_string(box.x) + "," +
                             std::to_string(box.y) + " " + std::to_string(box.width) + "x" +
                             std::to_string(box.height));
    };
    const PlotPanel::DrawnText magnetic = find("MN = Magnetic North");
    p.SetFont(f.m_Fonts[4]);
    const int legendLeft = p.bitmapRight + 1 -
                           p.TextExtent(f.m_ZenithView ? "MN = Magnetic North (epoch 2020) "
                                                       : "MN = Magnetic North (epoch 2018) ")
                               .GetWidth();
    expect(magnetic, f.m_Fonts[4], legendLeft, 1, 0);
    // The block's first line: the time line, or the version alone.
    const PlotPanel::DrawnText first =
        f.m_TrackPresent ? find("Time (UTC): ")
                         : find(f.m_ZenithView ? "Zenith Sky Plot: " : f.m_VersionText);
    expect(first, f.m_Fonts[4], p.WorldToPixelX(3), 1, 0);
    if (!f.m_ZenithView)
        expect(find("Satellite Azimuth"), f.m_Fonts[5], p.WorldToPixelX(71), 3, 1);
    return faults;
}

// The texts below the plot in the places of their Part, whatever their
// type: the block's first line from x = 3 on y = 1, the legend's first line
// on y = 1 ending at the panel's right edge, the title on y = 3 (centred:
// see FootFaults).
std::vector<std::string> PlacesFaults(MainFrame& f, const std::string& where)
{
    PlotPanel& p = *f.m_PlotPanel;
    std::vector<std::string> faults;
    const std::vector<PlotPanel::DrawnText> drawn = p.drawnTexts;
    p.ResetScale();
    auto check = [&](const wxString& start, int bottom, int left)
    {
        for (const PlotPanel::DrawnText& t : drawn)
            if (t.text.StartsWith(start))
            {
                if (t.box.GetBottom() != bottom || (left >= 0 && t.box.GetLeft() != left))
                    faults.push_back(where + ": \"" + t.text.Left(30).utf8_string() + "\" at " +
                                     std::to_string(t.box.x) + "," + std::to_string(t.box.y) + " " +
                                     std::to_string(t.box.width) + "x" +
                                     std::to_string(t.box.height) + ", not on its row " +
                                     std::to_string(bottom) +
                                     (left >= 0 ? " from " + std::to_string(left) : ""));
                return;
            }
        faults.push_back(where + ": no \"" + start.utf8_string() + "\"");
    };
    const int one = p.WorldToPixelY(1) - 1;
    check(f.m_TrackPresent ? wxString("Time (UTC): ")
                           : wxString(f.m_ZenithView ? "Zenith Sky Plot: " : f.m_VersionText),
          one, p.WorldToPixelX(3));
    check("MN = Magnetic North", one, -1);
    if (!f.m_ZenithView)
        check("Satellite Azimuth", p.WorldToPixelY(3) - 1, -1);
    return faults;
}

struct FootState
{
    const char* name;
    bool satellite;
    bool horizonFile;
};

// The texts below the plot in every state the window meets (no satellite,
// a satellite, a satellite and a horizon file), with names of 13, 24 and 60
// characters, on each azimuth scale and at every panel size of the grid.
TEST_P(ChartTextLayoutViewTest, TextsBelowThePlotKeepApartInEveryStateAndName)
{
    // Before, at 1024 x 768: the TN/MN legend stood over the azimuth
    // numbers 60 and 90; without a satellite the azimuth axis title stood
    // 117 px left of the plot's centre; a 13-character satellite name was
    // cut ("Satellite: DRAGON C...") where the panel had room for it.
    const ViewCase& view = kViews[GetParam()];
    MainFrame& frame = *f;
    frame.m_ZenithView = view.zenith;
    frame.m_XYView = view.xy;
    frame.m_XOverY = view.xOverY;
    frame.m_Latitude = 50.0480;
    frame.m_Longitude = -5.1820;
    frame.m_AltitudeKm = 0.1;
    frame.m_SiteName = "Goonhilly Satellite Earth Station GHY";
    ASSERT_TRUE(StationScene::LoadIss(frame));
    frame.m_TrackStart = PtimeToWxDateTime(frame.m_Sat.GetEpoch(true));
    frame.m_TrackHours = 3;
    // Only the texts matter here: no track, profile or limits to draw, and
    // the block's lines stand as with them.
    frame.m_ShowTimeLabels = false;
    frame.m_ShowHorizonLabels = false;
    frame.m_ShowAntennaLimits = false;

    const FootState states[] = {{"no satellite", false, false},
                                {"satellite", true, false},
                                {"satellite and file", true, true}};
    const std::size_t lengths[] = {13, 24, 60};
    const double scales[][2] = {{-180, 180}, {0, 360}, {-90, 270}, {90, 450},
                                {30, 120},   {0, 5},   {-0.5, 0.5}};
    const std::size_t scaleCount = view.zenith ? 1 : std::size(scales);
    // The sanitizer build is about four times slower: there it draws the
    // charts of one size in six, a different sixth in each view, and of the
    // three window sizes. Most of a chart's time goes on a new size; the
    // states and names at one size cost little more.
    const std::size_t sampleEvery = ChartTextChecks::SanitizedBuild ? 6 : 1;
    const std::size_t windowSizes = 3;
    PlotPanel& p = *frame.m_PlotPanel;
    int faults = 0;
    const int maxReported = 30;
    int drawn = 0;
    int cut = 0;
    int cutShort = 0;
    std::vector<std::string> lowered;
    const std::vector<wxSize> sizes = FootPanelSizes();
    for (std::size_t s = 0; s < sizes.size() && faults < maxReported; ++s)
    {
        if (s >= windowSizes && (s + static_cast<std::size_t>(GetParam())) % sampleEvery != 0)
            continue;
        const wxSize size = sizes[s];
        // Every name length with both names shown; with the satellite's
        // alone one length a size, in turn.
        for (const FootState& state : states)
            for (std::size_t n = 0; n < (state.horizonFile ? std::size(lengths) : 1); ++n)
            {
                const std::size_t combo = s * 5 + (state.horizonFile ? 2 : state.satellite) + n;
                const std::size_t length = lengths[state.horizonFile ? n : s % std::size(lengths)];
                const wxString satellite = NameOfLength("DRAGON CRS-31", length);
                const wxString file = NameOfLength("Goonhilly-W", length, ".txt");
                frame.m_TrackPresent = state.satellite;
                frame.m_TLE.name = satellite;
                frame.m_ShowHorizon = state.horizonFile;
                frame.m_HorizonFile = state.horizonFile ? "/srv/station/" + file : wxString();
                const double* scale = scales[combo % scaleCount];
                frame.m_AzLeft = view.zenith ? -180 : scale[0];
                frame.m_AzRight = view.zenith ? 180 : scale[1];
                p.SetSize(0, 0, size.x, size.y);
                frame.RedrawPlot();
                ++drawn;
                ASSERT_EQ(p.bitmap->GetSize(), size);
                const std::string where =
                    std::string(view.name) + " " + std::to_string(size.x) + "x" +
                    std::to_string(size.y) + " " + state.name +
                    (state.satellite ? ", names of " + std::to_string(length) : std::string()) +
                    (view.zenith ? std::string() : ", azimuth " + std::to_string(scale[0]));
                std::vector<std::string> found = ChartTextChecks::FootFaults(frame, where);
                for (const std::string& fault : ChartTextChecks::Faults(frame, where))
                    found.push_back(fault);
                for (const std::string& fault : ChartTextChecks::ScaleFaults(frame, where))
                    found.push_back(fault);

                // Names of up to 24 characters whole on the panel of a
                // 1024 x 768 screen and every larger one; only a longer one
                // cut, after its first 24 characters at least.
                const bool roomy = size.x >= 527 && size.y >= 702;
                auto checkName = [&](const wxString& prefix, const wxString& name)
                {
                    std::vector<const PlotPanel::DrawnText*> shown;
                    for (const PlotPanel::DrawnText& t : p.drawnTexts)
                        if (t.text.StartsWith(prefix))
                            shown.push_back(&t);
                    if (shown.size() != 1)
                    {
                        found.push_back(where + ": " + std::to_string(shown.size()) + " lines \"" +
                                        prefix.utf8_string() + "\"");
                        return;
                    }
                    const wxRect line = shown.front()->box;
                    const wxString text = shown.front()->text.Mid(prefix.length());
                    const bool whole = text == name;
                    const bool cutAfter24 = text.EndsWith("...") &&
                                            name.StartsWith(text.Left(text.length() - 3)) &&
                                            text.length() >= 24 + 3;
                    if (whole)
                        return;
                    ++(name.length() <= 24 ? cutShort : cut);
                    if (roomy && (name.length() <= 24 || !cutAfter24))
                        found.push_back(where + ": \"" + prefix.utf8_string() + text.utf8_string() +
                                        "\" for \"" + name.utf8_string() + "\"");
                    // Cut only where the row ends: at the next text beside
                    // it, the full-sky disc (with the ring its rim numbers
                    // stand in) or the panel's edge, less than three of its
                    // characters on.
                    int end = p.bitmapRight;
                    for (const PlotPanel::DrawnText& t : p.drawnTexts)
                        if (t.box.GetLeft() > line.GetRight() && t.box.GetBottom() >= line.GetTop() &&
                            t.box.GetTop() <= line.GetBottom())
                            end = std::min(end, t.box.GetLeft() - 1);
                    if (view.zenith)
                    {
                        const int dy = std::clamp(p.polarCentreY, line.GetTop(), line.GetBottom()) -
                                       p.polarCentreY;
                        p.SetFont(frame.m_Fonts[9]);
                        const wxSize number = p.TextExtent("350");
                        const double reach =
                            p.polarRadius + 1.0 +
                            (view.xy ? 0 : std::hypot(number.GetWidth(), number.GetHeight()));
                        if (dy * dy < reach * reach)
                            end = std::min(end, static_cast<int>(std::floor(
                                                    p.polarCentreX -
                                                    std::sqrt(reach * reach - dy * dy))));
                    }
                    const int letters = static_cast<int>(prefix.length() + text.length());
                    const int unused = end - line.GetRight();
                    if (unused >= 3 * line.GetWidth() / letters)
                        found.push_back(where + ": \"" + prefix.utf8_string() + text.utf8_string() +
                                        "\" cut with " + std::to_string(unused) +
                                        " px of its row left");
                };
                if (state.satellite)
                    checkName("Satellite: ", satellite);
                if (state.horizonFile)
                    checkName("Horizon File: ", file);

                // The plot keeps the place its Part gives it, unless the
                // texts below it cannot fit even at the smallest type.
                const int partBottom = PlotPanel::RoundHalfUp(
                    p.bitmapBottom - (view.zenith ? 4 : 15) * p.bitmapBottom / 100.0);
                if (p.plotBottom != partBottom)
                    lowered.push_back(where);

                // On the panel of a 1920 x 1080 screen and on wider ones
                // everything fits at its own type in its place: the title
                // centred on x = 71 standing on y = 3, the block from x = 3
                // up from y = 1, the legend at the right edge on y = 1.
                if (size == wxSize(1423, 1014) || (size.x >= 1500 && size.y >= 1000))
                    for (const std::string& fault : InPlaceFaults(frame, where))
                        found.push_back(fault);
                // Elsewhere smaller type keeps them in those places: at none of
                // these sizes do they need rows of their own.
                for (const std::string& fault : PlacesFaults(frame, where))
                    found.push_back(fault);
                for (const std::string& fault : found)
                {
                    ++faults;
                    ADD_FAILURE() << fault;
                }
            }
    }
    // Every chart of the grid, or the sanitizer build's sixth of them.
    EXPECT_GE(drawn, static_cast<int>((sizes.size() - windowSizes) / sampleEvery * 5));
    std::string list;
    for (const std::string& l : lowered)
        list += (list.empty() ? "" : "; ") + l;
    RecordProperty("plotRaised", list);
    RecordProperty("longNamesCut", cut);
    RecordProperty("shortNamesCut", cutShort);
    std::cout << "[ NOTE     ] " << view.name << ": " << drawn << " charts; cut: " << cut
              << " names of 60 characters, " << cutShort
              << " of 24 or fewer (panels below 527 x 702); the plot raised in " << lowered.size()
              << (lowered.empty() ? "" : ": " + list) << "\n";
}

// The block, the legend and no title below a chart, in `font`.
ChartText::FootTexts ChartFootTexts(const wxFont& font)
{
    ChartText::FootTexts texts;
    texts.blockFont = font;
    texts.lines = {"Time (UTC): 2008-09-20 12:25:40 - 2008-09-20 15:25:40",
                   "Satellite: DRAGON CRS-31", "Pelorin version 1.5"};
    texts.namePrefixes = ChartText::InfoNamePrefixes();
    texts.legendSample = "MN = Magnetic North (epoch 2018) ";
    texts.magneticLine = "MN = Magnetic North (epoch 2025)";
    texts.trueLine = "TN = True North                 ";
    return texts;
}

TEST_F(ChartTextLayoutTest, TypeTooLargeForTheRoomBelowThePlotTakesHeightFromThePlot)
{
    // The chart fonts larger (the display options allow it): even at the
    // smallest chart type the texts below the plot need more room than the
    // plot's place leaves them, and the plot gives up the height. The
    // full-sky disc leaves room beside it: there it takes three times the
    // type on a wide panel.
    SetUpStation(*f, 3);
    f->m_ShowTimeLabels = false;
    f->m_ShowHorizonLabels = false;
    f->m_TLE.name = "COSMOS 2251 DEB (WM) 24A";
    PlotPanel& p = *f->m_PlotPanel;
    const struct
    {
        int view;
        double scale;
        wxSize size;
    } cases[] = {{0, 1.6, {527, 702}}, {0, 1.6, {1423, 1014}}, {1, 3, {1100, 700}}};
    const double factors[8] = {f->m_FontFactors[0], f->m_FontFactors[1], f->m_FontFactors[2],
                               f->m_FontFactors[3], f->m_FontFactors[4], f->m_FontFactors[5],
                               f->m_FontFactors[6], f->m_FontFactors[7]};
    for (const auto& c : cases)
    {
        const ViewCase& view = kViews[c.view];
        f->m_ZenithView = view.zenith;
        for (int i = 0; i < 8; ++i)
            f->m_FontFactors[i] = factors[i] * c.scale;
        const std::string where = std::string(view.name) + " " + std::to_string(c.size.x) + "x" +
                                  std::to_string(c.size.y);
        p.SetSize(0, 0, c.size.x, c.size.y);
        f->RedrawPlot();
        const int partBottom = PlotPanel::RoundHalfUp(p.bitmapBottom - (view.zenith ? 4 : 15) *
                                                                           p.bitmapBottom / 100.0);
        EXPECT_LT(p.plotBottom, partBottom) << where;
        std::vector<std::string> found = ChartTextChecks::FootFaults(*f, where);
        int names = 0;
        for (const PlotPanel::DrawnText& t : p.drawnTexts)
            names += t.text == "Satellite: COSMOS 2251 DEB (WM) 24A" ||
                     t.text == "Horizon File: Goonhilly-horizon.txt";
        if (names != 2)
            found.push_back(where + ": " + std::to_string(names) + " names whole, not 2");
        for (const std::string& fault : found)
            ADD_FAILURE() << fault;
    }
}

TEST_F(ChartTextLayoutTest, TextsThatCannotStandSideBySideTakeRowsOfTheirOwn)
{
    // The texts below the plot at a type that may not get smaller: in their
    // places where the panel is wide enough; else the title above the block
    // and the legend; else the title's row, the legend's and the block's;
    // with too little height for that, nothing fits (the chart then gives
    // up plot height).
    PlotPanel& p = *f->m_PlotPanel;
    p.SetSize(0, 0, 2000, 400);
    p.ResetBitmap();
    p.ResetScale();
    wxFont font(wxFontInfo(wxSize(0, 16)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    ChartText::FootTexts texts = ChartFootTexts(font);
    texts.titleFont = font.Bold();
    texts.title = "Satellite Azimuth (" + wxString::FromUTF8("\xC2\xB0") + "TN)";
    texts.blockLeft = 10;
    p.SetFont(font);
    const int floor = p.PixelHeight(font);
    const int line = p.CharHeight();
    const int block = p.TextExtent(texts.lines[0]).GetWidth();
    const int legend = p.TextExtent(texts.legendSample).GetWidth();
    p.SetFont(texts.titleFont);
    const int title = p.TextExtent(texts.title).GetWidth();
    const int roomy = 2 * (texts.blockLeft + std::max(block, legend) + 40) + title;
    const int sideBySide = texts.blockLeft + block + legend + 40;
    const int narrow = texts.blockLeft + std::max({block, legend, title}) + 40;
    ASSERT_LT(sideBySide, texts.blockLeft + block + title + legend);
    const struct
    {
        int width;
        int rows; // the height the texts may take, in lines
        bool fits;
        ChartText::FootArrangement arrangement;
    } cases[] = {{roomy, 3, true, ChartText::FootArrangement::InPlace},
                 {sideBySide, 4, true, ChartText::FootArrangement::TitleAbove},
                 {sideBySide, 3, false, ChartText::FootArrangement::OwnRows},
                 {narrow, 6, true, ChartText::FootArrangement::OwnRows},
                 {narrow, 5, false, ChartText::FootArrangement::OwnRows}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.rows << " lines");
        p.SetSize(0, 0, c.width, 400);
        p.ResetBitmap();
        p.ResetScale();
        texts.bottom = 390;
        texts.titleBottom = 390 - line / 2;
        texts.titleCentreX = c.width / 2;
        // A line's height of room beyond what the texts take, less a pixel.
        const int top = texts.bottom - c.rows * line - line / 2;
        const ChartText::Refused above = [top](const wxRect& box) { return box.GetTop() < top; };
        const ChartText::FootPlan plan = ChartText::PlanFoot(p, texts, floor, above);
        EXPECT_EQ(plan.fits, c.fits);
        EXPECT_EQ(plan.arrangement, c.arrangement);
        if (!plan.fits)
            continue;
        const ChartText::FootBoxes boxes = ChartText::DrawFoot(p, texts, plan, above);
        std::vector<wxRect> all = boxes.block;
        all.insert(all.end(), boxes.legend.begin(), boxes.legend.end());
        all.push_back(boxes.title);
        for (std::size_t i = 0; i < all.size(); ++i)
        {
            EXPECT_GE(all[i].GetTop(), top) << i;
            EXPECT_TRUE(wxRect(0, 0, c.width, 400).Contains(all[i])) << i;
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].Intersects(all[j])) << i << " and " << j;
        }
        EXPECT_LE(std::abs(boxes.title.x + boxes.title.width / 2 - c.width / 2), 1);
        // Each text keeps its type: none was made smaller.
        EXPECT_EQ(boxes.block[0].GetWidth(), block);
        EXPECT_EQ(boxes.title.GetWidth(), title);
        if (c.arrangement == ChartText::FootArrangement::InPlace)
        {
            EXPECT_EQ(boxes.title.GetBottom(), texts.titleBottom - 1);
        }
        else
        {
            EXPECT_LT(boxes.title.GetBottom(),
                      std::min(boxes.block.back().GetTop(), boxes.legend.back().GetTop()));
        }
        if (c.arrangement == ChartText::FootArrangement::OwnRows)
        {
            EXPECT_LT(boxes.legend.front().GetBottom(), boxes.block.back().GetTop());
        }
    }
}

TEST_F(ChartTextLayoutTest, TextsTooLargeForTheirRoomTakeTheLargestTypeThatFits)
{
    // Type of 24 pixels with a floor of 8, where neither fits at 24 but a
    // type between does: that type is the one planned and drawn, not the
    // floor.
    PlotPanel& p = *f->m_PlotPanel;
    p.SetSize(0, 0, 2000, 400);
    p.ResetBitmap();
    p.ResetScale();
    const int full = 24;
    const int floor = 8;
    const wxFont font(wxFontInfo(wxSize(0, full)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    auto at = [&font](int height)
    {
        wxFont sized = font;
        sized.SetPixelSize(wxSize(0, height));
        return sized;
    };
    auto widthAt = [&p](const wxFont& sized, const wxString& text)
    {
        p.SetFont(sized);
        return p.TextExtent(text).GetWidth();
    };

    // A title wider than its room: made smaller until it fits.
    const wxString title = "ISS (ZARYA) - Goonhilly Satellite Earth Station GHY";
    const int room = widthAt(at(full), title) * 2 / 3;
    ASSERT_GT(widthAt(at(floor), title), 0);
    const wxFont fitted = ChartText::FitFont(p, font, {title}, room, floor);
    const int fittedHeight = p.PixelHeight(fitted);
    EXPECT_GT(fittedHeight, floor);
    EXPECT_LT(fittedHeight, full);
    EXPECT_LE(widthAt(fitted, title), room);

    // The texts below the plot with room for three lines of 14 pixels'
    // type above the bottom line, and no more.
    ChartText::FootTexts texts = ChartFootTexts(font);
    texts.blockLeft = 10;
    texts.bottom = 390;
    p.SetFont(at(14));
    const int top = texts.bottom - 3 * p.CharHeight() - 1;
    const ChartText::Refused above = [top](const wxRect& box) { return box.GetTop() < top; };
    const ChartText::FootPlan plan = ChartText::PlanFoot(p, texts, floor, above);
    ASSERT_TRUE(plan.fits);
    EXPECT_EQ(plan.arrangement, ChartText::FootArrangement::InPlace);
    const int planned = p.PixelHeight(plan.blockFont);
    EXPECT_GT(planned, floor);
    EXPECT_LT(planned, full);
    // It is the largest: no larger type fits, even as the floor. (Pixel
    // heights the toolkit has no font for come out a pixel smaller.)
    for (int larger = planned + 1; larger <= full; ++larger)
    {
        ChartText::FootTexts bigger = texts;
        bigger.blockFont = at(larger);
        const ChartText::FootPlan tried = ChartText::PlanFoot(p, bigger, larger, above);
        EXPECT_TRUE(!tried.fits || p.PixelHeight(tried.blockFont) <= planned)
            << p.PixelHeight(tried.blockFont) << " fits, planned " << planned;
    }

    // Drawn at that type.
    const ChartText::FootBoxes boxes = ChartText::DrawFoot(p, texts, plan, above);
    ASSERT_EQ(boxes.block.size(), texts.lines.size());
    EXPECT_EQ(boxes.block[0].GetWidth(), widthAt(at(planned), texts.lines[0]));
    EXPECT_GT(boxes.block[0].GetWidth(), widthAt(at(floor), texts.lines[0]));
    for (const wxRect& box : boxes.block)
        EXPECT_GE(box.GetTop(), top);
}

TEST_F(ChartTextLayoutTest, LongNamesAndOtherAzimuthScalesAtAnySize)
{
    // Before: a name wider than the information block shrank the block and
    // the azimuth axis title; on other azimuth scales compass words were
    // missing or stood over the elevation numbers.
    SetUpStation(*f, 3);
    f->m_ShowTimeLabels = false;
    f->m_ShowHorizonLabels = false;
    f->m_TLE.name = wxString('N', 300);
    f->m_HorizonFile = "/srv/station/" + wxString('h', 250) + ".txt";
    const double scales[][2] = {{-180, 180}, {0, 360}, {-90, 270}, {90, 450}, {30, 120}};
    const int sampleEvery = ChartTextChecks::SanitizedBuild ? 3 : 1;
    int faults = 0;
    const int maxReported = 25;
    int drawn = 0;
    PlotPanel& p = *f->m_PlotPanel;
    for (int v = 0; v < 2; ++v)
    {
        const ViewCase& view = kViews[v];
        f->m_ZenithView = view.zenith;
        for (int w = 0; w <= 13 && faults < maxReported; w += 2)
            for (int h = 0; h <= 35 && faults < maxReported; h += 5)
            {
                const int width = 600 + 100 * w;
                const int height = 500 + 20 * h;
                for (int s = 0; s < (view.zenith ? 1 : 5); ++s)
                {
                    if ((v + w / 2 + h / 5 + s) % sampleEvery != 0)
                        continue;
                    f->m_AzLeft = scales[s][0];
                    f->m_AzRight = scales[s][1];
                    p.SetSize(0, 0, width, height);
                    f->RedrawPlot();
                    ++drawn;
                    const std::string where = std::string(view.name) + " " + std::to_string(width) +
                                              "x" + std::to_string(height) + " azimuth " +
                                              std::to_string(int(scales[s][0]));
                    std::vector<std::string> found =
                        ChartTextChecks::Faults(*f, where, view.zenith ? 16 : 14);
                    const std::vector<std::string> scale = ChartTextChecks::ScaleFaults(*f, where);
                    found.insert(found.end(), scale.begin(), scale.end());
                    if (!view.zenith)
                    {
                        const std::vector<std::string> moved = MovedAndCutFaults(*f, where);
                        found.insert(found.end(), moved.begin(), moved.end());
                    }
                    // Both name lines there, the satellite's cut (the
                    // file's fits on a wide panel).
                    int names = 0;
                    for (const PlotPanel::DrawnText& t : p.drawnTexts)
                        if (t.text.StartsWith("Horizon File: ") ||
                            (t.text.StartsWith("Satellite: N") && t.text.EndsWith("N...")))
                            ++names;
                    if (names != 2)
                        found.push_back(where + ": " + std::to_string(names) + " name lines");
                    for (const std::string& fault : found)
                    {
                        ++faults;
                        ADD_FAILURE() << fault;
                    }
                }
            }
    }
    EXPECT_GT(drawn, 50);
}

// The texts the canvas records are where it drew them: a box of ink.
TEST_F(ChartTextLayoutTest, RecordedBoxesHoldTheDrawnText)
{
    PlotPanel& p = *f->m_PlotPanel;
    p.SetSize(0, 0, 400, 300);
    p.ResetBitmap();
    p.Clear(*wxWHITE);
    p.ResetScale();
    p.SetColour(*wxBLACK);
    p.SetTextSize(8);
    for (int angle : {0, 900, 450})
    {
        p.drawnTexts.clear();
        p.MoveToPixel(200, 150);
        p.alignH = 1;
        p.alignV = 1;
        p.textAngle = angle;
        const wxRect predicted = p.TextBox("Wagon");
        p.DrawText("Wagon");
        ASSERT_EQ(p.drawnTexts.size(), 1u);
        EXPECT_EQ(p.drawnTexts[0].box, predicted);
        const wxBitmap& b = *p.bitmap;
        const wxImage image =
            b.GetSubBitmap(wxRect(0, 0, b.GetWidth(), b.GetHeight())).ConvertToImage();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) < 128)
                    ++(predicted.Contains(x, y) ? inside : outside);
        EXPECT_GT(inside, 20) << angle;
        EXPECT_EQ(outside, 0) << angle;
        p.Clear(*wxWHITE);
    }
}

} // namespace
