// Entry point of the tests that need no display: the toolkit's base library
// is initialised, its assertions fail the running test.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/image.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    TestSupport::InstallAssertHandler();
    return TestSupport::CheckSkips(RUN_ALL_TESTS());
}
