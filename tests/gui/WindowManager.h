// A window manager for the tests that need one: openbox on the display for
// the lifetime of the object, so windows are maximised, restored and given
// the keyboard as on a desktop. Left alone when a window manager is running.
#pragma once

#include "tests/support/RunTool.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class ScopedWindowManager
{
public:
    ScopedWindowManager()
    {
        if (Running())
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // It announces itself once it holds the screen: windows mapped
        // from then on are its to manage. It handles them once it answers:
        // what reached it before, while it was still starting, can lie
        // unread until something more arrives.
        if (Waits::Until([] { return Running(); }, "the window manager to start", 20))
            Waits::WindowManagerCaughtUp();
    }
    ~ScopedWindowManager()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    ScopedWindowManager(const ScopedWindowManager&) = delete;
    ScopedWindowManager& operator=(const ScopedWindowManager&) = delete;

    // A window manager has announced itself on the root window, and the
    // window it named is still there (one that has ended leaves the name).
    static bool Running()
    {
        const std::string check =
            TestSupport::RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        const size_t at = check.find("0x");
        if (at == std::string::npos)
            return false;
        const std::string id =
            check.substr(at, check.find_first_not_of("0123456789abcdefx", at) - at);
        return TestSupport::RunTool({"xprop", "-id", id, "_NET_WM_NAME"}).find('=') !=
               std::string::npos;
    }

private:
    pid_t m_pid = -1;
};

// A test suite whose windows need a window manager: one for the whole suite,
// started before its first test and ended after its last.
template <class Base = ::testing::Test>
class WithWindowManager : public Base
{
protected:
    static void SetUpTestSuite() { s_manager = new ScopedWindowManager; }
    static void TearDownTestSuite()
    {
        delete s_manager;
        s_manager = nullptr;
    }

private:
    static inline ScopedWindowManager* s_manager = nullptr;
};
