// The city picker on its own: the columns and titles of its two modes, rows
// sorted by a heading, each row choosing its own place through its item data
// after sorting, and an empty or missing list.
#include "Common/CitySelectDlg.h"
#include "Common/MapList.h"
#include "tests/gui/DialogDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listctrl.h>

#include <vector>

using namespace TestSupport;

namespace
{

// The name carries "city, country" in one string. In the two-column mode "Lima, Peru" is shown as
// "Lima" in column 0 and "Peru" in column 1.
MapPoint Place(const wxString& name, double lat, double lon)
{
    MapPoint p;
    p.lat = lat;
    p.lon = lon;
    p.name = name;
    p.type = MapPointMarked;
    return p;
}

// Reads the texts from the control in the order the rows stand now, so the result shows the effect
// of a sort.
std::vector<wxString> Column(wxListCtrl& list, int column)
{
    std::vector<wxString> out;
    for (long row = 0; row < list.GetItemCount(); ++row)
        out.push_back(list.GetItemText(row, column));
    return out;
}

// ProcessEvent runs the handlers before it returns, so the rows can be read straight after this
// call.
void ClickHeading(CitySelectDlg& picker, int column)
{
    wxListEvent click(wxEVT_LIST_COL_CLICK, picker.m_List->GetId());
    click.SetEventObject(picker.m_List);
    click.m_col = column;
    picker.m_List->GetEventHandler()->ProcessEvent(click);
}

} // namespace

TEST(CitySelectDlg, RowsSortedByAHeadingStillChooseTheirOwnPlace)
{
    MapList places;
    places.push_back(Place("Lima, Peru", -12.04, -77.03));
    places.push_back(Place("Auckland, New Zealand", -36.85, 174.76));
    places.push_back(Place(", Nowhere", 1, 1)); // empty city: no row
    places.push_back(Place("Oslo, Norway", 59.91, 10.75));
    // The small "b" tests the order: by character code "bergen" would come after "Oslo", but it is
    // expected between "Auckland" and "Lima".
    places.push_back(Place("bergen, Norway", 60.39, 5.32));
    CitySelectDlg picker(nullptr, -1, "Select City:");
    picker.mapList = &places;
    std::vector<wxString> cities, countries;
    const int result = DialogDriver::ShowWith(picker, [&] {
        // Read before a heading is clicked, so this checks the order the dialog opens with; the
        // list itself starts with Lima.
        cities = Column(*picker.m_List, 0);
        ClickHeading(picker, 1);
        ClickHeading(picker, 1); // a second click keeps the order ascending
        countries = Column(*picker.m_List, 1);
        // The row now at the top is Auckland; choosing it must give Auckland.
        picker.m_List->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        DialogDriver::Click(picker.m_OKButton);
    });
    EXPECT_EQ(cities, (std::vector<wxString>{"Auckland", "bergen", "Lima", "Oslo"}));
    EXPECT_EQ(countries, (std::vector<wxString>{"New Zealand", "Norway", "Norway", "Peru"}));
    EXPECT_EQ(picker.GetTitle(), "Select City:");
    EXPECT_EQ(result, wxID_OK);
    EXPECT_TRUE(picker.selected);
    // Auckland is row 0 after the sort but index 1 in `places`; using the row number as an index
    // would give Lima.
    EXPECT_EQ(picker.name, "Auckland");
    EXPECT_DOUBLE_EQ(picker.lat, -36.85);
    EXPECT_DOUBLE_EQ(picker.lon, 174.76);
}

TEST(CitySelectDlg, OneColumnModeNamesTheFile)
{
    struct Case
    {
        const char* file;
        const char* title;
    };
    // A file name is added after " : "; an empty one gives the bare title without the separator.
    // Both replace the title given to the constructor.
    const Case cases[] = {{"sites.kml", "Select Location : sites.kml"}, {"", "Select Location"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        MapList places;
        // The commas must not split the name here: the whole text is expected in the one column.
        places.push_back(Place("Hill, top, north", 1, 2));
        CitySelectDlg picker(nullptr, -1, "Select City:");
        picker.mapList = &places;
        picker.splitNames = false;
        picker.fileName = c.file;
        int columns = 0;
        wxString heading, row;
        DialogDriver::ShowWith(picker, [&] {
            columns = picker.m_List->GetColumnCount();
            wxListItem item;
            // GetColumn fills in the parts named by the mask, so without this the heading would
            // not be asked for.
            item.SetMask(wxLIST_MASK_TEXT);
            picker.m_List->GetColumn(0, item);
            heading = item.GetText();
            row = picker.m_List->GetItemText(0, 0);
            picker.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(columns, 1);
        EXPECT_EQ(heading, "Location");
        EXPECT_EQ(row, "Hill, top, north");
        EXPECT_EQ(picker.GetTitle(), c.title);
        EXPECT_FALSE(picker.selected);
        EXPECT_EQ(picker.lat, -999);
        EXPECT_EQ(picker.alt, -9999);
    }
}

// Before, the picker read the list through its pointer unconditionally.
TEST(CitySelectDlg, MissingOrEmptyListGivesNoRowsAndNoOK)
{
    MapList unnamed;
    unnamed.push_back(Place("", 1, 2));
    // The second list has one entry, but its name is empty, so it gives no row. The cast gives
    // both elements the same type, which the braced list needs.
    for (MapList* list : {static_cast<MapList*>(nullptr), &unnamed})
    {
        CitySelectDlg picker(nullptr, -1, "Select City:");
        picker.mapList = list;
        // Both start values are the opposite of what is expected, so the checks fail if the steps
        // do not run.
        int rows = -1;
        bool okEnabled = true;
        const int result = DialogDriver::ShowWith(picker, [&] {
            rows = picker.m_List->GetItemCount();
            // Sends the update events now instead of waiting for idle time, so the button's state
            // is current when read.
            picker.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            okEnabled = picker.m_OKButton->IsEnabled();
            // Escape itself has to end the dialog: otherwise ShowWith returns GuardResult and the
            // check for wxID_CANCEL fails.
            DialogDriver::PressKey(picker, WXK_ESCAPE);
        });
        EXPECT_EQ(rows, 0);
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_FALSE(picker.selected);
    }
}
