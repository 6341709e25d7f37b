// Save targets reached through symbolic links, as users set them up (a file
// linked into a dotfiles or a shared folder), and the links a save must
// refuse. Each arrangement lies in a folder of its own below the test's
// folder: "real" holds the files the links end at, "links" the paths the
// saves are given, "hops/deeper" the middle link of a chain.
#pragma once

#include "tests/support/TestSupport.h"

#include <wx/filename.h>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

struct LinkedTarget
{
    std::string kind;                                    // for the test's trace
    wxString path;                                       // what the save is given
    wxString target;                                     // the file the links end at
    bool targetExisted;                                  // it held the old content before the save
    std::vector<std::pair<wxString, std::string>> links; // each link and its text
};

inline wxString LinkFolder(const TempDir& dir, const wxString& name, const char* part)
{
    const wxString folder = dir.File(name + ".links/" + part);
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    return folder;
}

inline bool MakeLink(std::vector<std::pair<wxString, std::string>>& links, const wxString& at,
                     const std::string& text)
{
    links.emplace_back(at, text);
    return ::symlink(text.c_str(), at.fn_str()) == 0;
}

// For a file called name: a link, a chain of two links whose second is
// relative to its own folder, a relative link, and a link to a file that is
// not there yet. The targets that are there hold old.
inline std::vector<LinkedTarget> MakeLinkedTargets(const TempDir& dir, const wxString& name,
                                                   const std::string& old)
{
    const wxString real = LinkFolder(dir, name, "real");
    const wxString links = LinkFolder(dir, name, "links");
    // One level deeper than the links: a text taken against another folder
    // than its own misses.
    const wxString hops = LinkFolder(dir, name, "hops/deeper");
    const std::string realText = std::string(real.fn_str());
    std::vector<LinkedTarget> made(4);
    bool ok = true;

    made[0].kind = "a link";
    made[0].path = links + "/one-" + name;
    made[0].target = real + "/one-" + name;
    ok = ok &&
         MakeLink(made[0].links, made[0].path, realText + "/one-" + std::string(name.fn_str()));

    // The second link is relative to the folder it lies in, not to the first.
    made[1].kind = "a chain of two links";
    made[1].path = links + "/chain-" + name;
    made[1].target = real + "/chain-" + name;
    ok = ok && MakeLink(made[1].links, made[1].path,
                        std::string(hops.fn_str()) + "/chain-" + std::string(name.fn_str()));
    ok = ok && MakeLink(made[1].links, hops + "/chain-" + name,
                        "../../real/chain-" + std::string(name.fn_str()));

    made[2].kind = "a relative link";
    made[2].path = links + "/relative-" + name;
    made[2].target = real + "/relative-" + name;
    ok = ok &&
         MakeLink(made[2].links, made[2].path, "../real/relative-" + std::string(name.fn_str()));

    made[3].kind = "a link to a file not there yet";
    made[3].path = links + "/new-" + name;
    made[3].target = real + "/new-" + name;
    ok = ok && MakeLink(made[3].links, made[3].path, "../real/new-" + std::string(name.fn_str()));

    for (std::size_t i = 0; i < made.size(); ++i)
    {
        made[i].targetExisted = i != 3;
        if (made[i].targetExisted)
            ok = ok && WriteFile(made[i].target, old);
    }
    return ok ? made : std::vector<LinkedTarget>();
}

// For a file called name: two links that point at each other, a link to a
// FIFO, and a FIFO itself. None may be written.
inline std::vector<LinkedTarget> MakeRefusedTargets(const TempDir& dir, const wxString& name)
{
    const wxString real = LinkFolder(dir, name, "real");
    const wxString links = LinkFolder(dir, name, "links");
    const std::string plain = std::string(name.fn_str());
    std::vector<LinkedTarget> made(3);
    bool ok = true;

    made[0].kind = "links that loop";
    made[0].path = links + "/loop-" + name;
    ok = ok && MakeLink(made[0].links, made[0].path, "loop-again-" + plain);
    ok = ok && MakeLink(made[0].links, links + "/loop-again-" + name, "loop-" + plain);

    made[1].kind = "a link to a FIFO";
    made[1].path = links + "/fifo-" + name;
    made[1].target = real + "/fifo-" + name;
    ok = ok && ::mkfifo(made[1].target.fn_str(), 0666) == 0;
    ok = ok && MakeLink(made[1].links, made[1].path, "../real/fifo-" + plain);

    made[2].kind = "a FIFO";
    made[2].path = real + "/pipe-" + name;
    made[2].target = made[2].path;
    ok = ok && ::mkfifo(made[2].path.fn_str(), 0666) == 0;
    for (LinkedTarget& t : made)
        t.targetExisted = !t.target.empty();
    return ok ? made : std::vector<LinkedTarget>();
}

// For as long as it lives, one folder of the links MakeLinkedTargets made
// for name is root's and read-only: that of the links (a file of the user's
// linked into a folder he may not change) or that of their targets (a link
// to a file of his in such a folder). The other folder, and the targets that
// are there, belong to the user "nobody" (to the user who runs the tests,
// when not root). The test's own folder must let that user through.
class LockedFolder
{
public:
    enum Which
    {
        Links,
        Targets
    };
    LockedFolder(const TempDir& dir, const wxString& name, Which locked)
        : m_links(dir.File(name + ".links/links")), m_real(dir.File(name + ".links/real"))
    {
        const passwd* nobody = getpwnam("nobody");
        const uid_t uid = geteuid() == 0 && nobody ? nobody->pw_uid : geteuid();
        const gid_t gid = geteuid() == 0 && nobody ? nobody->pw_gid : getegid();
        m_locked = locked == Links ? m_links : m_real;
        const wxString open = locked == Links ? m_real : m_links;
        m_ok = (geteuid() != 0 || nobody) && ::chown(open.fn_str(), uid, gid) == 0 &&
               ::chmod(open.fn_str(), 0755) == 0 && ::chmod(m_locked.fn_str(), 0555) == 0;
        DIR* real = ::opendir(m_real.fn_str());
        m_ok = m_ok && real;
        while (real && m_ok)
        {
            const dirent* entry = ::readdir(real);
            if (!entry)
                break;
            const std::string file = std::string(m_real.fn_str()) + "/" + entry->d_name;
            struct stat info;
            if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
                m_ok = ::chown(file.c_str(), uid, gid) == 0;
        }
        if (real)
            ::closedir(real);
    }
    ~LockedFolder() { ::chmod(m_locked.fn_str(), 0755); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool Ok() const { return m_ok; }

private:
    wxString m_links, m_real, m_locked;
    bool m_ok = false;
};

// The file a message names, after its text's prefix and up to its end or a
// line break, is path: the same folder (however its name is spelt) and name.
inline bool NamesFile(const wxString& message, const wxString& prefix, const wxString& path)
{
    wxString named;
    if (!message.StartsWith(prefix, &named))
        return false;
    named = named.BeforeFirst('\n');
    auto place = [](const wxString& file)
    {
        char folder[PATH_MAX];
        const wxFileName name(file);
        if (!::realpath(name.GetPath().fn_str(), folder))
            return std::string();
        return std::string(folder) + "/" + std::string(name.GetFullName().fn_str());
    };
    return !place(named).empty() && place(named) == place(path);
}

// What changed of the links: empty when each is still a link with its text.
inline std::string LinksChanged(const LinkedTarget& t)
{
    std::string changed;
    for (const auto& link : t.links)
    {
        struct stat info;
        char text[PATH_MAX] = {};
        if (::lstat(link.first.fn_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            changed += std::string(link.first.fn_str()) + " is no link now; ";
        else if (::readlink(link.first.fn_str(), text, sizeof text - 1) < 0 || link.second != text)
            changed += std::string(link.first.fn_str()) + " points at " + text + " now; ";
    }
    return changed;
}

// Whether path is (still) a FIFO.
inline bool IsFifo(const wxString& path)
{
    struct stat info;
    return ::lstat(path.fn_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Every name below folder with its kind (and a file's size), for "nothing
// was written". Read with the system's calls: the toolkit's listing leaves
// out links that loop.
inline std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        const char* kind = S_ISLNK(info.st_mode)    ? "link"
                           : S_ISFIFO(info.st_mode) ? "fifo"
                           : S_ISDIR(info.st_mode)  ? "folder"
                                                    : "file";
        names.push_back(name + " " + kind + " " +
                        std::to_string(S_ISREG(info.st_mode) ? info.st_size : 0));
        if (S_ISDIR(info.st_mode))
            for (const std::string& below : Listing(path))
                names.push_back(name + "/" + below);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace TestSupport
