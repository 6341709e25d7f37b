#include "fuzz/FuzzSupport.h"

#include <wx/init.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

namespace FuzzSupport
{
namespace
{

// Formatting still happens in the logger, so a format that does not fit its
// arguments is still caught; the record itself goes nowhere.
class DropLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

// A toolkit assertion is a fault of the reader's use of the toolkit.
void AbortOnAssert(const wxString& file, int line, const wxString& function,
                   const wxString& condition, const wxString& message)
{
    std::fprintf(stderr, "wx assertion failed: %s:%d %s: %s %s\n",
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(function.utf8_str()),
                 static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

// Kept until the exit handler below has run: never destroyed.
std::string& Folder()
{
    static std::string* folder = new std::string;
    return *folder;
}

// Every file name handed out, removed at exit with the folder.
std::set<std::string>& Files()
{
    static std::set<std::string>* files = new std::set<std::string>;
    return *files;
}

void RemoveFolder()
{
    for (const std::string& file : Files())
        ::unlink((Folder() + "/" + file).c_str());
    if (!Folder().empty())
        ::rmdir(Folder().c_str());
}

// Folders of runs that ended without their exit handler (a crash, a
// time-out, a kill): named by a process that no longer exists.
void RemoveStaleFolders(const std::string& base)
{
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return;
    const std::string prefix = "pelorin-fuzz-";
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string folder = base + "/" + name;
        if (DIR* inner = ::opendir(folder.c_str()))
        {
            while (const dirent* file = ::readdir(inner))
                if (file->d_name[0] != '.')
                    ::unlink((folder + "/" + file->d_name).c_str());
            ::closedir(inner);
        }
        ::rmdir(folder.c_str());
    }
    ::closedir(dir);
}

} // namespace

void Init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!wxInitialize())
    {
        std::fprintf(stderr, "The toolkit could not be initialised.\n");
        std::abort();
    }
    wxSetAssertHandler(AbortOnAssert);
    delete wxLog::SetActiveTarget(new DropLog);
    wxLog::SetLogLevel(wxLOG_Max);

    // A memory file system when there is one: rewriting a file on disk for
    // every input costs milliseconds.
    std::string base = "/dev/shm";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        base = tmp;
    else if (::access(base.c_str(), W_OK) != 0)
        base = "/tmp";
    RemoveStaleFolders(base);
    std::string pattern = base + "/pelorin-fuzz-" + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    Folder() = pattern;
    std::atexit(RemoveFolder);
}

wxString TempPath(const char* fileName)
{
    Init();
    Files().insert(fileName);
    return wxString::FromUTF8(Folder() + "/" + fileName);
}

wxString WriteInput(const std::uint8_t* data, std::size_t size, const char* extension)
{
    Init();
    const std::string name = std::string("input.") + extension;
    Files().insert(name);
    const std::string path = Folder() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
    {
        std::perror(path.c_str());
        std::abort();
    }
    return wxString::FromUTF8(path);
}

} // namespace FuzzSupport
