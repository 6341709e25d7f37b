// The texts of both charts over a grid of panel sizes: no two of the title,
// the header lines, the information block, the north legend, the TN and MN
// texts and the axis titles share a pixel, and none leaves the panel; on the
// full-sky charts the compass words and the rim numbers stay on the panel.
// The compass words keep clear of every text and of the panel's edge, the
// numbers inside the full-sky disc clear of each other.
#include "Common/DateTimeUtils.h"
#include "Pelorin/ChartLayout.h"
#include "Pelorin/MainFrame.h"
#include "tests/gui/ChartTextChecks.h"
#include "tests/support/StationScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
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
    // The sanitizer build is about four times slower: there it draws every
    // third size (a different third in each view, so each size is drawn in
    // some view and each view meets every width and every height).
    const int sampleEvery = ChartTextChecks::SanitizedBuild ? 3 : 1;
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
