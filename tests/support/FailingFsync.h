// The system's fsync as a test program sees it: a definition of its own that
// tells each call to a watcher and can fail for files or for folders, as a
// failing disk or a file system that cannot flush a folder does; every call
// is passed on to the C library unless it is made to fail. Include this in
// one source file of a test program only: it defines the program's fsync.
#pragma once

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

namespace TestSupport
{

enum class FsyncMode
{
    Pass,
    FailFile,     // EIO for a file
    FailFolder,   // EIO for a folder
    FolderInvalid // EINVAL for a folder
};

// Each way a flush can fail, with whether the save then counts as done and
// whether the old file is still there.
struct FlushCase
{
    const char* what;
    FsyncMode mode;
    bool saved, oldKept;
};
inline constexpr FlushCase kFlushCases[] = {
    {"EIO for the file", FsyncMode::FailFile, false, true},
    {"EIO for the folder", FsyncMode::FailFolder, false, false},
    {"EINVAL for the folder", FsyncMode::FolderInvalid, true, false},
};

inline FsyncMode g_fsyncMode = FsyncMode::Pass;
// Told of each call (the descriptor) while set.
inline std::function<void(int)> g_fsyncSeen;

// Makes fsync answer as mode for as long as it lives.
class ScopedFsync
{
public:
    explicit ScopedFsync(FsyncMode mode) { g_fsyncMode = mode; }
    ~ScopedFsync() { g_fsyncMode = FsyncMode::Pass; }
    ScopedFsync(const ScopedFsync&) = delete;
    ScopedFsync& operator=(const ScopedFsync&) = delete;
};

} // namespace TestSupport

extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    using TestSupport::FsyncMode;
    if (TestSupport::g_fsyncSeen)
        TestSupport::g_fsyncSeen(fd);
    const FsyncMode mode = TestSupport::g_fsyncMode;
    if (mode != FsyncMode::Pass)
    {
        struct stat info;
        const bool folder = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
        if ((mode == FsyncMode::FailFile && !folder) || (mode == FsyncMode::FailFolder && folder))
        {
            errno = EIO;
            return -1;
        }
        if (mode == FsyncMode::FolderInvalid && folder)
        {
            errno = EINVAL;
            return -1;
        }
    }
    return real(fd);
}
