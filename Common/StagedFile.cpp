#include "Common/StagedFile.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

StagedFile::StagedFile(const wxString& target) : m_Target(target)
{
    wxLogNull quiet;
    wxFileName name(target);
    // A bare file name is in the working folder: without a folder in the
    // prefix the toolkit would make the file in the system's temporary
    // folder, from where the rename may not reach the target.
    const wxString folder = name.GetPath().empty() ? wxString(".") : name.GetPath();
    const wxString prefix = folder + wxFILE_SEP_PATH + "." + name.GetFullName() + "~";
    m_Temp = wxFileName::CreateTempFileName(prefix);
    if (m_Temp.empty())
        return;
    // The temporary file is private (0600).
    struct stat info;
    mode_t mode = 0;
    if (::stat(target.fn_str(), &info) == 0)
        mode = info.st_mode & 07777;
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(m_Temp.fn_str(), mode);
}

StagedFile::~StagedFile()
{
    if (!m_Temp.empty())
    {
        wxLogNull quiet;
        wxRemoveFile(m_Temp);
    }
}

namespace
{
// fsync of the file or folder at path. A file system that cannot flush a
// folder (EINVAL) has nothing more to make durable.
bool Sync(const wxString& path, bool folder)
{
    const int fd = ::open(path.fn_str(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || (folder && errno == EINVAL);
    return ::close(fd) == 0 && synced;
}
} // namespace

bool StagedFile::Write(const void* data, std::size_t size)
{
    if (m_Temp.empty())
        return false;
    const int fd = ::open(m_Temp.fn_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const char* at = static_cast<const char*>(data);
    bool ok = true;
    while (ok && size > 0)
    {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
        {
            at += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    return ::close(fd) == 0 && ok;
}

bool StagedFile::Commit()
{
    if (m_Temp.empty() || !Sync(m_Temp, false) ||
        std::rename(m_Temp.fn_str(), m_Target.fn_str()) != 0)
        return false;
    m_Temp.clear();
    // The rename itself is in the folder's data.
    const wxString folder = wxFileName(m_Target).GetPath();
    return Sync(folder.empty() ? wxString(".") : folder, true);
}

bool StagedFile::CloseFile(wxFFile& file)
{
    wxLogNull quiet;
    if (file.Close())
        return true;
    // The toolkit keeps the stream of a failed close and would close it
    // again when the file object goes: forget it, the C library freed it.
    file.Detach();
    return false;
}

bool StagedFile::TargetWritable(const wxString& path)
{
    return !wxFileName::FileExists(path) || wxFileName::IsFileWritable(path);
}
