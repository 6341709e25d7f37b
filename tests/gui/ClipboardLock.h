// Tests that use the clipboard share one X display with the tests running
// beside them: each holds this lock (across processes) while it does.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class ClipboardLock
{
public:
    ClipboardLock()
        : m_fd(::open("/tmp/pelorin-test-clipboard.lock", O_CREAT | O_RDWR, 0666))
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~ClipboardLock()
    {
        if (m_fd >= 0)
        {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    int m_fd;
};
