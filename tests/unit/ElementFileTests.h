// What the element-list tests share: the names of a list in its order, and
// a fixture with a temporary folder, a list and the captured log.
#pragma once

#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ElementFileTests
{

inline std::vector<wxString> Names(const TLEList& list)
{
    std::vector<wxString> names;
    for (const TLEData& r : list)
        names.push_back(r.name);
    return names;
}

class Fixture : public ::testing::Test
{
protected:
    // Writes a file of the given bytes into the folder; its path.
    wxString Write(const char* name, const std::string& bytes)
    {
        const wxString path = dir.File(name);
        EXPECT_TRUE(TestSupport::WriteFile(path, bytes));
        return path;
    }
    TestSupport::TempDir dir;
    TLEList list;
    TestSupport::LogCapture log;
};

} // namespace ElementFileTests
