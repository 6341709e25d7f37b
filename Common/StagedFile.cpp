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
#include <string>
#include <vector>

namespace
{
// The most links a chain may hold, as the system's own path walk allows.
constexpr int MaxLinks = 40;

// StagedFile::LinkTarget in the file system's bytes. A name that is not
// there (a new file, or a link to a file not made yet) is the target itself.
// A target that is there but cannot be a file of ours (a FIFO, a device, a
// socket) is refused: replacing it would undo what the user set up.
bool ResolveTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int links = 0; links <= MaxLinks; ++links)
    {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0)
            return true; // nothing there, or a folder on the way fails later
        if (!S_ISLNK(info.st_mode))
            return S_ISREG(info.st_mode) || S_ISDIR(info.st_mode);
        std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        ssize_t length = 0;
        while ((length = ::readlink(target.c_str(), text.data(), text.size())) >= 0 &&
               static_cast<std::size_t>(length) == text.size())
            text.resize(text.size() * 2); // the link changed since its lstat
        if (length <= 0)
            return false;
        const std::string next(text.data(), static_cast<std::size_t>(length));
        const std::size_t slash = target.rfind('/');
        if (next[0] == '/' || slash == std::string::npos)
            target = next;
        else
            target = target.substr(0, slash + 1) + next;
    }
    return false;
}

wxString FileName(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}
} // namespace

StagedFile::StagedFile(const wxString& target)
{
    wxLogNull quiet;
    // A folder where the file should be is left to the rename, which then
    // fails: the caller reports it as a failed write.
    if (!LinkTarget(target, m_Target) || m_Target.empty())
    {
        m_Target.clear();
        return;
    }
    wxFileName name(m_Target);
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
    if (::stat(m_Target.fn_str(), &info) == 0)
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
// folder (EINVAL) has nothing more to make durable, and a folder the user
// may write but not read (a drop folder) cannot be opened for its flush:
// no other way to flush it is open to the user, so that is all a save can do.
bool Sync(const wxString& path, bool folder)
{
    const int fd = ::open(path.fn_str(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0)
        return folder && errno == EACCES;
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

bool StagedFile::LinkTarget(const wxString& path, wxString& target)
{
    target.clear();
    std::string resolved;
    if (path.empty() || !ResolveTarget(std::string(path.fn_str()), resolved))
        return false;
    target = FileName(resolved);
    return true;
}
