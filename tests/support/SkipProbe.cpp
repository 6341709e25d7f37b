// A test program whose cases only skip, run by the test of the CI skip check
// (SkipCheckTest.cpp): one skip that no entry of the allowed list names, and
// one that an entry names with its message.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(SkipProbe, SkipsWithoutLeave)
{
    GTEST_SKIP() << "a skip of the probe";
}

TEST(TLEListSave, RelativePathIsWrittenBesideItsTarget)
{
    GTEST_SKIP() << "needs root";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return TestSupport::CheckSkips(RUN_ALL_TESTS());
}
