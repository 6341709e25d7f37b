// Tests that use the clipboard share one X display with the tests running
// beside them: each holds this lock (across processes) while it does.
#pragma once

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/string.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class ClipboardLock
{
public:
    ClipboardLock() : m_fd(::open("/tmp/pelorin-test-clipboard.lock", O_CREAT | O_RDWR, 0666))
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

// The clipboard's text, or "" when it holds none.
inline wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}
