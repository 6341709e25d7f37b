// The peak memory of the line-based readers for a file of one huge name
// line: beyond the text they keep (4 bytes a character), at most 4 times the
// file's size. Measured in a forked child, whose peak resident size is reset
// just before the load (under AddressSanitizer: the peak of the allocator's
// count of live bytes).
#include "Common/HorizonList.h"
#include "Common/MapList.h"

#include "tests/support/PeakMemory.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

using namespace TestSupport;

namespace
{

// A name of about 20 MB: words, as a pasted description would be.
std::string HugeName()
{
    std::string name;
    const std::string word = "Ridge\xC3\xA9 ";
    while (name.size() < 20 * 1000 * 1000)
        name += word;
    name += "end";
    return name;
}

} // namespace

TEST(TextReaderMemory, AHugeNameLineCostsLittleBeyondTheKeptText)
{
    // Before, such a line cost about 24 bytes a byte of the file.
    TempDir dir;
    const std::string name = HugeName();
    long long nameCharacters = 0;
    for (const char b : name)
        nameCharacters += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    struct Case
    {
        const char* reader;
        wxString path;
        std::string bytes;
        std::function<long long(const wxString&)> load;
    } cases[] = {
        {"map-list", dir.File("huge.maplist"), "-35.5 149.1 " + name + "\n",
         [](const wxString& path) -> long long {
             wxLogNull quiet;
             MapList list;
             if (!list.LoadFile(path) || list.empty())
                 return -1;
             return static_cast<long long>(list.front().name.length());
         }},
        {"horizon", dir.File("huge-horizon.txt"), "10 5 " + name + "\n20 6\n",
         [](const wxString& path) -> long long {
             wxLogNull quiet;
             HorizonList list;
             list.LoadFile(path);
             if (list.count != 2)
                 return -1;
             return static_cast<long long>(list.points.front().label.length());
         }},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.reader);
        ASSERT_TRUE(WriteFile(c.path, c.bytes));
        const long long fileSize = static_cast<long long>(c.bytes.size());
        std::string().swap(c.bytes); // not part of the child's load
        const PeakGrowth peak = MeasurePeakGrowth([&c]() { return c.load(c.path); });
        ASSERT_TRUE(peak.reset) << "the peak could not be reset (/proc/self/clear_refs, or the "
                                   "sanitizer's allocation hooks)";
        // every character of the name kept (each word has one two-byte character)
        ASSERT_EQ(peak.result, nameCharacters);
        const long long beyond = peak.bytes - 4 * peak.result;
        RecordProperty(std::string(c.reader) + "_beyond_kept_bytes", std::to_string(beyond));
        EXPECT_GE(beyond, 0);
        EXPECT_LE(beyond, 4 * fileSize)
            << "peak beyond the kept text: " << beyond / 1e6 << " MB for a file of "
            << fileSize / 1e6 << " MB";
    }
}
