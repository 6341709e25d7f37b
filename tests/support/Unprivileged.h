// Runs a piece of a test as an unprivileged user: permission checks mean
// nothing to root, and the tests run as root in CI. The body runs in a forked
// child that, when started as root, takes the user "nobody"; what it returns
// is the child's exit status (0 for success), which the parent gives back.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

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

} // namespace TestSupport
