// Runs a piece of a test as an unprivileged user: permission checks mean
// nothing to root, and the tests run as root in CI. The body runs in a forked
// child that, when started as root, takes the user "nobody"; what it returns
// is the child's exit status (0 for success), which the parent gives back.
// A test that goes through windows cannot fork (the child would talk over
// the parent's display connection): it makes the whole process "nobody" for
// a while instead, with root kept as the saved user to come back to.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace TestSupport
{

// -1 when the child could not be started or become the user.
inline int RunUnprivileged(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        if (geteuid() == 0)
        {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0)
                _exit(255);
        }
        // No test-runner output or exit handlers from the child.
        _exit(body() & 0xFF);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    const int code = WEXITSTATUS(status);
    return code == 255 ? -1 : code;
}

// The process as the user "nobody" (real and effective user and group, no
// supplementary groups) for as long as it lives, when it runs as root;
// otherwise it stays the user it is, who has no privilege to lose. Every
// thread changes with it (the C library sees to that). Ok() is false when
// the change failed: the test must then fail, never pass as root.
class AsNobody
{
public:
    AsNobody()
    {
        if (geteuid() != 0)
        {
            m_ok = true;
            return;
        }
        const passwd* nobody = getpwnam("nobody");
        const int count = getgroups(0, nullptr);
        if (!nobody || count < 0)
            return;
        m_groups.resize(static_cast<std::size_t>(count));
        if (getgroups(count, m_groups.data()) != count)
            return;
        m_gid = getgid();
        m_switched = true;
        // The saved user and group stay root's, so that they can be taken back.
        m_ok = setgroups(0, nullptr) == 0 && setresgid(nobody->pw_gid, nobody->pw_gid, -1) == 0 &&
               setresuid(nobody->pw_uid, nobody->pw_uid, -1) == 0;
    }
    ~AsNobody()
    {
        if (!m_switched)
            return;
        // Nothing a test can do goes on safely as the wrong user.
        if (setresuid(0, 0, -1) != 0 || setresgid(m_gid, m_gid, -1) != 0 ||
            setgroups(m_groups.size(), m_groups.data()) != 0)
            std::abort();
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_switched = false;
    gid_t m_gid = 0;
    std::vector<gid_t> m_groups;
};

} // namespace TestSupport
