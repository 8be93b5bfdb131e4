/*
 * Carries SIGTERM from signal context into the Qt event loop through a pipe held in file-level
 * state. The constructor claims that state, opens the pipe, installs the handler and then watches
 * the read end; the destructor undoes this in an order that never leaves the handler or the
 * notifier with a closed descriptor.
 */
#include "platform/suite/TerminationNotifier.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = { -1, -1 };
struct sigaction g_previous;
std::atomic<bool> g_installed { false };

void onTerminate(int)
{
    // write() may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; the lost byte changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

bool openPipe()
{
    // Non-blocking ends keep the handler from stalling on a full pipe and let the draining read
    // stop when the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
        return true;
    g_pipe[0] = g_pipe[1] = -1;
    return false;
}

void closePipe()
{
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace

TerminationNotifier::TerminationNotifier(QObject *parent)
    : QObject(parent)
{
    // The exchange tests and claims in one step. A second instance stays inactive, and its
    // destructor then touches nothing.
    if (g_installed.exchange(true))
        return;
    if (!openPipe()) {
        g_installed = false;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Done only after the pipe is open, so the handler has a valid descriptor from its first run.
    if (::sigaction(SIGTERM, &action, &g_previous) != 0) {
        closePipe();
        g_installed = false;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationNotifier::onPipeReadable);
    m_active = true;
}

TerminationNotifier::~TerminationNotifier()
{
    if (!m_active)
        return;
    ::sigaction(SIGTERM, &g_previous, nullptr);
    // The handler is already replaced here, and the notifier goes before the descriptor it watches
    // is closed. The claim is released last, so a new instance cannot open its pipe while this one
    // is still closing.
    delete m_notifier;
    closePipe();
    g_installed = false;
}

void TerminationNotifier::onPipeReadable()
{
    char buffer[64];
    // Empties the pipe so the notifier does not fire again for old bytes; several signals that
    // arrive before this runs give one emit.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) { }
    emit terminationRequested();
}
