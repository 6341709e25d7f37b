// Runs a command-line tool (poppler's pdftotext, pdfinfo, pdftoppm) with an
// argument list, no shell, and gives back what it printed on standard output.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace TestSupport
{

inline std::string RunTool(std::vector<std::string> args, int* status = nullptr)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::string();
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], 1);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    if (status)
        *status = st;
    return out;
}

} // namespace TestSupport
