// The process's memory as /proc/self/status tells it, and the peak memory of
// one piece of work, for tests and benchmarks that bound what the work costs.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PELORIN_PEAK_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELORIN_PEAK_HEAP 1
#endif
#endif

#ifdef PELORIN_PEAK_HEAP
#include <sanitizer/allocator_interface.h>
#endif

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
    const bool written = std::fputs("5", refs) >= 0; // "5": peak := present
    return std::fclose(refs) == 0 && written;
}

struct PeakGrowth
{
    long long bytes = -1; // the peak less the memory held before the work
    long long result = 0; // what the work returned
    bool reset = false;   // whether the peak could be taken from the start
};

#ifdef PELORIN_PEAK_HEAP
// Under AddressSanitizer the resident size says little of the work's own
// memory: freed blocks stay resident in its quarantine and its shadow grows
// with the heap. There the allocator's count of live bytes is measured, its
// peak taken by a pair of allocation hooks.
namespace PeakHeap
{
inline std::atomic<long long> live{0};
inline std::atomic<long long> peak{0};

inline void OnAllocate(const volatile void*, std::size_t size)
{
    const long long now = live += static_cast<long long>(size);
    long long high = peak;
    while (now > high && !peak.compare_exchange_weak(high, now))
    {
    }
}

inline void OnFree(const volatile void* block)
{
    if (block)
        live -= static_cast<long long>(__sanitizer_get_allocated_size(block));
}
} // namespace PeakHeap
#endif

// Runs work in a forked child, so that nothing the test program did before
// counts, and gives its growth of the peak memory.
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
        PeakGrowth growth;
#ifdef PELORIN_PEAK_HEAP
        // The child has one thread: the hooks may go in now.
        growth.reset =
            __sanitizer_install_malloc_and_free_hooks(PeakHeap::OnAllocate, PeakHeap::OnFree) > 0;
        PeakHeap::live = 0;
        PeakHeap::peak = 0;
        growth.result = work();
        growth.bytes = PeakHeap::peak;
#else
        growth.reset = ResetPeakResident();
        const long long before = StatusBytes("VmRSS");
        growth.result = work();
        growth.bytes = StatusBytes("VmHWM") - before;
#endif
        const ssize_t written = write(ends[1], &growth, sizeof growth);
        _exit(written == static_cast<ssize_t>(sizeof growth) ? 0 : 1);
    }
    close(ends[1]);
    PeakGrowth growth;
    if (child > 0)
    {
        if (read(ends[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
            growth = PeakGrowth();
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(ends[0]);
    return growth;
}

} // namespace TestSupport
