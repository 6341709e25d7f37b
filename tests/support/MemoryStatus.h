// The process's memory as /proc/self/status tells it, and a reset of its
// peak resident size, for tests and benchmarks that bound what a piece of
// work costs.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace TestSupport
{

// A value of /proc/self/status in bytes (its lines say kB), or -1:
// "VmRSS" the resident size now, "VmHWM" its peak.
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

// Gives freed memory back to the system, so that work after it cannot reuse
// resident pages unseen, and makes the present resident size the peak.
// False when the peak could not be reset.
inline bool ResetPeakResident()
{
    malloc_trim(0);
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}

} // namespace TestSupport
