#include "Common/StagedFile.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <sys/stat.h>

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

bool StagedFile::Commit()
{
    if (m_Temp.empty() || std::rename(m_Temp.fn_str(), m_Target.fn_str()) != 0)
        return false;
    m_Temp.clear();
    return true;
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
