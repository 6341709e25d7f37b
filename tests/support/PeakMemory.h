// The peak memory of one piece of work: run in a forked child whose peak
// resident size is reset just before it, so that nothing the test program
// did before counts.
#pragma once

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace TestSupport
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true; // freed blocks stay resident in quarantine
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

// A value of /proc/self/status in bytes (its lines say kB), or -1.
inline long long StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    return -1;
}

struct PeakGrowth
{
    long long bytes = -1; // the peak resident size less the size before
    long long result = 0; // what the work returned
    bool reset = false;   // whether the peak could be reset
};

// Runs work in a child and gives its growth of the peak resident size.
inline PeakGrowth MeasurePeakGrowth(const std::function<long long()>& work)
{
    int ends[2];
    if (pipe(ends) != 0)
        return PeakGrowth();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
    {
        close(ends[0]);
        PeakGrowth peak;
        // Freed memory the parent left resident would be reused unseen.
        malloc_trim(0);
        // "5" resets the peak resident size to the present one.
        if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w"))
        {
            peak.reset = std::fputs("5", refs) >= 0;
            peak.reset = std::fclose(refs) == 0 && peak.reset;
        }
        const long long before = StatusBytes("VmRSS");
        peak.result = work();
        peak.bytes = StatusBytes("VmHWM") - before;
        const ssize_t written = write(ends[1], &peak, sizeof peak);
        _exit(written == static_cast<ssize_t>(sizeof peak) ? 0 : 1);
    }
    close(ends[1]);
    PeakGrowth peak;
    if (child > 0)
    {
        if (read(ends[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak))
            peak = PeakGrowth();
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(ends[0]);
    return peak;
}

} // namespace TestSupport
