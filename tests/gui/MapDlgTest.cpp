// The world-map picker on its own: the coordinate texts, clicks clamped to
// the map's edge, the high-resolution map missing, unreadable or present,
// zooming in once and panning against the image's edge.
#include "Common/FlatMap.h"
#include "Common/Platform.h"
#include "Pelorin/MapDlg.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

using namespace TestSupport;

namespace
{

// Opens a MapDlg without a parent, sends mouse events to its canvas and clicks to its buttons, and
// reads back the site, the zoom state and the notices. The fixture aims hiresMapPath at a file in
// a temporary folder, so a case chooses whether the large map is missing, unreadable or written by
// WriteHiresMap, and it gathers the notify messages in m_notices. Show runs a case's steps while
// the dialog is modal; steps that rely on pixel positions call ReferenceCanvas first. The last
// case uses the map beside the program instead and is skipped when there is none.
void Click(MapDlg& picker, int x, int y, bool right = false)
{
    wxMouseEvent click(right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN);
    click.m_x = x;
    click.m_y = y;
    click.SetEventObject(picker.map);
    picker.map->GetEventHandler()->ProcessEvent(click);
}

// The map canvas's drawing as a PNG in the test output.
void SaveMap(MapDlg& picker, const std::string& name)
{
    SavePicture(picker.map->bitmap->ConvertToImage(), name);
}

// The canvas at the reference size, whole world.
void ReferenceCanvas(MapDlg& picker)
{
    // Only the size changes, the position is kept. The pixel numbers in the cases, such as column
    // 643 for longitude 180 and row 322 for latitude -90, hold for this size alone.
    picker.map->SetSize(picker.map->GetPosition().x, picker.map->GetPosition().y, 644, 324);
    picker.map->ResetBitmap();
    picker.DrawMap();
}

class MapDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_picker = new MapDlg(nullptr, -1, "World Map - click to select new location.");
        m_picker->hiresMapPath = m_dir.File("map2048.jpg");
        m_picker->notify = [this](const wxString& message) { m_notices.push_back(message); };
    }
    void TearDown() override
    {
        m_picker->Destroy();
        Waits::Gone(m_picker);
    }
    void WriteHiresMap()
    {
        wxImage image(2048, 1024);
        image.SetRGB(wxRect(0, 0, 2048, 1024), 30, 90, 160);
        image.SetRGB(wxRect(1024, 0, 1024, 1024), 60, 140, 60);
        // A failed ASSERT leaves only this helper, not the case that called it. Saving needs the
        // toolkit's JPEG handler to be registered already.
        ASSERT_TRUE(image.SaveFile(m_dir.File("map2048.jpg"), wxBITMAP_TYPE_JPEG));
    }
    int Show(std::function<void(MapDlg&)> steps)
    {
        MapDlg& picker = *m_picker;
        return DialogDriver::ShowWith(picker, [&picker, steps] {
            Waits::Shown(picker);
            steps(picker);
            // A failed ASSERT inside the steps returns from the steps only, so the dialog is still
            // ended here. The check covers steps that closed it themselves, since EndModal is
            // valid only while the dialog is modal.
            if (picker.IsModal())
                picker.EndModal(wxID_CANCEL);
        });
    }
    TempDir m_dir;
    MapDlg* m_picker = nullptr;
    std::vector<wxString> m_notices;
};

} // namespace

TEST_F(MapDlgTest, OpeningShowsTheSiteTexts)
{
    struct Case
    {
        double lat, lon;
        const char *latText, *lonText;
    };
    const Case cases[] = {{-33.86, 151.2, "-33.86", "151.2"}, {0, 0, "0", "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.latText);
        m_picker->lat = c.lat;
        m_picker->lon = c.lon;
        wxString latText, lonText;
        // Starts as true, so the false expected below can only come from the steps having run.
        bool panShown = true;
        Show([&](MapDlg& picker) {
            latText = picker.m_LatText->GetValue();
            lonText = picker.m_LonText->GetValue();
            panShown = picker.m_UpButton->IsShown();
        });
        EXPECT_EQ(latText, c.latText);
        EXPECT_EQ(lonText, c.lonText);
        EXPECT_FALSE(panShown);
        EXPECT_FALSE(m_picker->changed);
    }
    EXPECT_GE(m_picker->map->GetSize().x, 644);
    EXPECT_GE(m_picker->map->GetSize().y, 324);
}

// Before, a click on the black strip below or beside the image gave a point
// just beyond the map (latitude below -90, longitude above 180).
TEST_F(MapDlgTest, ClicksAreClampedToTheMapsEdge)
{
    struct Case
    {
        int x, y;
        double lat, lon;
    };
    // Columns 0 to 643 span -180 to 180 and rows 0 to 322 span 90 to -90. Row 323 is still on the
    // canvas but past the map, and the last two points lie outside the canvas altogether.
    const Case cases[] = {{0, 0, 90, -180}, {643, 322, -90, 180}, {643, 323, -90, 180},
                          {700, 400, -90, 180}, {-5, -5, 90, -180}};
    Show([&](MapDlg& picker) {
        ReferenceCanvas(picker);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
            Click(picker, c.x, c.y);
            EXPECT_NEAR(picker.lat, c.lat, 1e-9);
            EXPECT_NEAR(picker.lon, c.lon, 1e-9);
            // The tolerance above would let a value a hair past the edge through; these two bounds
            // are exact.
            EXPECT_GE(picker.lat, -90);
            EXPECT_LE(picker.lon, 180);
        }
        EXPECT_TRUE(picker.changed);
        EXPECT_TRUE(picker.siteName.empty());
    });
}

TEST_F(MapDlgTest, MissingHiresMapIsReportedOnEveryZoomRequest)
{
    m_picker->siteName = "Home";
    Show([&](MapDlg& picker) {
        ReferenceCanvas(picker);
        Click(picker, 322, 100, true);
        EXPECT_FALSE(picker.zoomed);
        // Column 322 of 643 gives 322 / 643 * 360 - 180, about 0.28; row 100 of 322 gives 90 - 100
        // / 322 * 180, about 34.1.
        EXPECT_NEAR(picker.lon, 0.28, 0.01) << "the site moves to the point";
        EXPECT_NEAR(picker.lat, 34.1, 0.1);
        DialogDriver::Click(picker.m_ZoomInButton);
        EXPECT_FALSE(picker.zoomed);
        EXPECT_FALSE(picker.map->zoomed);
    });
    // One notice for the right click and one for the button.
    EXPECT_EQ(m_notices, (std::vector<wxString>(2, "Hires map not found, using lores map.")));
}

// Before, a file that could not be read as JPEG was dropped without a word.
TEST_F(MapDlgTest, UnreadableHiresMapIsReportedOncePerOpening)
{
    ASSERT_TRUE(WriteFile(m_dir.File("map2048.jpg"), "not a picture at all"));
    for (int opening = 0; opening < 2; ++opening)
    {
        Show([&](MapDlg& picker) {
            ReferenceCanvas(picker);
            Click(picker, 320, 160, true);
            DialogDriver::Click(picker.m_ZoomInButton);
            Click(picker, 100, 100, true);
            EXPECT_FALSE(picker.zoomed);
            EXPECT_EQ(picker.hiresMap, nullptr);
        });
        // The notices add up over both openings of the same dialog: one after the first, two after
        // the second, although each opening asks for the zoom three times.
        EXPECT_EQ(m_notices, (std::vector<wxString>(static_cast<size_t>(opening) + 1,
                                                    "Hires map could not be read")));
    }
}

TEST_F(MapDlgTest, ZoomOncePanAndZoomOut)
{
    WriteHiresMap();
    // On a map 1024 rows high 85 degrees is about row 28, nearer the top than half of the 324-row
    // window, so the window cannot be centred there.
    m_picker->lat = 85;
    m_picker->lon = 0;
    Show([&](MapDlg& picker) {
        ReferenceCanvas(picker);
        DialogDriver::Click(picker.m_ZoomInButton);
        ASSERT_TRUE(picker.zoomed);
        ASSERT_NE(picker.hiresMap, nullptr);
        // The dialog and its canvas point to the same image, so both pointers have to be cleared
        // when it is released.
        EXPECT_EQ(picker.map->hiresMap, picker.hiresMap);
        EXPECT_TRUE(picker.m_UpButton->IsShown());
        const wxRect first = picker.map->zoomRect;
        EXPECT_EQ(first.y, 0) << "at 85 degrees the window starts at the top row";
        DialogDriver::Click(picker.m_ZoomInButton);
        EXPECT_EQ(picker.map->zoomRect, first) << "one zoom level";
        // Up from the top: the centre is clamped, the window stays.
        DialogDriver::Click(picker.m_UpButton);
        EXPECT_EQ(picker.map->zoomRect, first);
        // The centre is checked as well, because a window held at the top row looks the same
        // however far past the pole its centre has gone.
        EXPECT_LT(picker.zoomLat, 90);
        // A right click in the zoomed view moves the site, not the view.
        Click(picker, 10, 300, true);
        EXPECT_EQ(picker.map->zoomRect, first);
        // The view is centred on longitude 0, so a point 10 pixels from its left edge lies to the
        // west.
        EXPECT_LT(picker.lon, 0);
        DialogDriver::Click(picker.m_RightButton);
        EXPECT_GT(picker.map->zoomRect.x, first.x);
        DialogDriver::Click(picker.m_ZoomOutButton);
        EXPECT_FALSE(picker.zoomed);
        EXPECT_FALSE(picker.m_UpButton->IsShown());
        EXPECT_EQ(picker.map->viewMinLon, -180);
    });
    EXPECT_TRUE(m_notices.empty());
    // Show ended the dialog with EndModal, which sends no close event, so the handler that
    // releases the map is called by hand.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW);
    m_picker->OnClose(close);
    EXPECT_EQ(m_picker->hiresMap, nullptr) << "released when the dialog closes";
    EXPECT_EQ(m_picker->map->hiresMap, nullptr);
}

// The map the build draws beside the program, whole and zoomed at Sydney,
// with the grid, as pictures for a person to look at.
TEST_F(MapDlgTest, InstalledHiresMapWholeAndZoomed)
{
    m_picker->hiresMapPath = Platform::ProgramFolder() + "/" + MapDlgHiresMapFile;
    if (!wxFileName::FileExists(m_picker->hiresMapPath))
        GTEST_SKIP() << "no " << MapDlgHiresMapFile << " beside the tests";
    m_picker->lat = -33.87;
    m_picker->lon = 151.21;
    m_picker->siteName = "Sydney";
    m_picker->showGrid = true;
    Show([&](MapDlg& picker) {
        ReferenceCanvas(picker);
        DialogDriver::Click(picker.m_ZoomInButton);
        ASSERT_TRUE(picker.zoomed);
        ASSERT_NE(picker.hiresMap, nullptr);
        EXPECT_EQ(picker.hiresMap->GetWidth(), 2048);
        EXPECT_EQ(picker.hiresMap->GetHeight(), 1024);
        // Longitude 151.21 is column 1884, and half a window to the left would be 1562, but the
        // last start that fits is 2048 - 644 = 1404. Latitude -33.87 is row 704, less 162 gives
        // 542, which needs no clamping.
        EXPECT_EQ(picker.map->zoomRect, wxRect(1404, 542, 644, 324));
        SaveMap(picker, "site_world_map_zoomed");
        DialogDriver::Click(picker.m_ZoomOutButton);
        SaveMap(picker, "site_world_map_whole");
    });
    EXPECT_TRUE(m_notices.empty());
}
