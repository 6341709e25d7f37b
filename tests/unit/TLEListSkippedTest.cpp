// The count of records a successful read passed over, which the sort
// command reports before it writes a file without them.
#include "Common/TLEList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace TestSupport;

TEST(TLEListSkipped, EachReaderCountsWhatItPassedOver)
{
    struct Case
    {
        const char* file;
        size_t records;
        int skipped;
    };
    const Case cases[] = {
        {"elements/four.csv", 4, 0},
        {"tlecmd/one_unreadable.csv", 2, 1}, // a row that ends before OBJECT_NAME
        {"tlecmd/no_bstar_column.csv", 0, 2}, // a header without BSTAR: every row
        {"elements/four.xml", 4, 0},
        {"tlecmd/unwrapped.xml", 3, 1}, // an omm whose set is outside body/segment
        {"tlecmd/three.tle", 3, 0},
    };
    LogCapture log;
    TLEList list;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(list.LoadFile(DataDir() + "/" + c.file)) << log.Dump();
        EXPECT_EQ(list.size(), c.records);
        EXPECT_EQ(list.skippedRecords, c.skipped);
    }
    // A failed read starts from zero as well.
    list.skippedRecords = 5;
    EXPECT_FALSE(list.LoadFile(DataDir() + "/tlecmd/missing.csv"));
    EXPECT_EQ(list.skippedRecords, 0);
}
