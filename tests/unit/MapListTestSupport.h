// A place file written into a temporary folder and loaded through
// MapList::LoadFile, with the log captured, for the place-file reader tests.
#pragma once

#include "Common/MapList.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PlaceFileTest : public ::testing::Test
{
protected:
    bool Load(const std::string& name, const std::string& bytes)
    {
        path = dir.File(name);
        EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
        log.Clear();
        return list.LoadFile(path);
    }
    std::vector<MapPoint> Points() const { return {list.begin(), list.end()}; }
    // One letter a record, by type: L line vertex, M marked, B break, C circle.
    std::string Shape() const
    {
        std::string shape;
        for (const MapPoint& point : list)
            shape += "LMBC?"[point.type >= 0 && point.type <= 3 ? point.type : 4];
        return shape;
    }
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (const MapPoint& point : list)
            if (point.type != MapPointBreak)
                names.push_back(point.name);
        return names;
    }
    bool Logged(wxLogLevel level, const wxString& fragment) const
    {
        return log.Contains(level, fragment);
    }

    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    wxString path;
    MapList list;
};

inline std::string RGB(const wxColour& colour)
{
    if (!colour.IsOk())
        return "invalid";
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue()) + "," + std::to_string(colour.Alpha());
}
