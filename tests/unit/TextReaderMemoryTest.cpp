// The peak memory of the line-based readers for a file of one huge name
// line: beyond the text they keep (4 bytes a character), at most 4 times the
// file's size. Measured in a forked child, whose peak resident size is reset
// just before the load (under AddressSanitizer: the peak of the allocator's
// count of live bytes).
#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_ADDRESS_SANITIZER 1
#endif
#endif

#include "Common/HorizonList.h"
#include "Common/MapList.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#ifdef PELORIN_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Under AddressSanitizer the resident size says little of the readers' own
// memory: freed blocks stay resident in its quarantine and its shadow grows
// with the heap. There the allocator's own count of the live blocks is
// measured instead, its peak taken by a pair of allocation hooks.
#ifdef PELORIN_ADDRESS_SANITIZER
long long g_live = 0; // bytes allocated less bytes freed since the hooks went in
long long g_peak = 0;

void CountAllocation(const volatile void*, std::size_t size)
{
    g_live += static_cast<long long>(size);
    g_peak = std::max(g_peak, g_live);
}

void CountRelease(const volatile void* block)
{
    if (block)
        g_live -= static_cast<long long>(__sanitizer_get_allocated_size(block));
}
#endif

#ifndef PELORIN_ADDRESS_SANITIZER
// A value of /proc/self/status in bytes (its lines say kB), or -1.
long long StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    return -1;
}
#endif

struct Peak
{
    long long beyond = -1; // peak less the size before and the kept text
    long long kept = 0;    // characters of the kept text
    bool reset = false;
};

// Runs load in a child; load returns the characters of the text it keeps.
Peak MeasureInChild(const std::function<long long()>& load)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return Peak();
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        Peak peak;
#ifdef PELORIN_ADDRESS_SANITIZER
        // The child has one thread: the hooks may go in now.
        peak.reset = __sanitizer_install_malloc_and_free_hooks(CountAllocation, CountRelease) > 0;
        g_live = 0;
        g_peak = 0;
        peak.kept = load();
        peak.beyond = g_peak - 4 * peak.kept;
#else
        // Freed memory the parent left resident would be reused unseen.
        malloc_trim(0);
        // "5" resets the peak resident size to the present one.
        if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
        {
            peak.reset = std::fputs("5", refs) >= 0;
            peak.reset = std::fclose(refs) == 0 && peak.reset;
        }
        const long long before = StatusBytes("VmRSS");
        peak.kept = load();
        const long long high = StatusBytes("VmHWM");
        peak.beyond = high - before - 4 * peak.kept;
#endif
        const ssize_t written = write(pipeEnds[1], &peak, sizeof peak);
        _exit(written == static_cast<ssize_t>(sizeof peak) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Peak peak;
    if (child > 0)
    {
        if (read(pipeEnds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak))
            peak = Peak();
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return peak;
}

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
        const Peak peak = MeasureInChild([&c]() { return c.load(c.path); });
        ASSERT_TRUE(peak.reset) << "the peak could not be reset (/proc/self/clear_refs, or the "
                                   "sanitizer's allocation hooks)";
        // every character of the name kept (each word has one two-byte character)
        ASSERT_EQ(peak.kept, nameCharacters);
        RecordProperty(std::string(c.reader) + "_beyond_kept_bytes", std::to_string(peak.beyond));
        EXPECT_GE(peak.beyond, 0);
        EXPECT_LE(peak.beyond, 4 * fileSize)
            << "peak beyond the kept text: " << peak.beyond / 1e6 << " MB for a file of "
            << fileSize / 1e6 << " MB";
    }
}
