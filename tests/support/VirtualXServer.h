#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// An Xvfb of the test's own, on the display number it picks itself; DISPLAY and the xcb
// platform are set for the test process and what it starts. Stopped with the object.
class VirtualXServer
{
public:
    // False when no X server could be started. size is Xvfb's screen, "800x600x24".
    bool start(const char *size = "800x600x24")
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            // A test killed on its timeout takes its server with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size, "-nolisten",
                   "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        // Xvfb writes the number and its newline separately and gives up when the pipe is gone
        // in between, so read up to the newline before closing it.
        std::string number;
        char c = 0;
        while (m_pid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (m_pid < 0 || c != '\n' || number.empty())
            return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }
    ~VirtualXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};
