/*
 * Turns SIGTERM into a Qt signal through a pipe, whose write end sits in a file-level variable
 * because a signal handler gets no object pointer.
 */
#include "app/termsignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tolv::app {

namespace {
volatile sig_atomic_t g_writeFd = -1;

void onTerminate(int)
{
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = 1;
    if (g_writeFd >= 0)
        [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = saved;
}
} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    // Non-blocking, so a full pipe cannot stall the handler and drain's loop ends once the pipe is
    // empty.
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("SIGTERM handler: cannot make its pipe (%s)", std::strerror(errno));
        fds_[0] = fds_[1] = -1;
        return;
    }
    // Set before sigaction, so that the first signal finds it.
    g_writeFd = fds_[1];
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0) {
        qWarning("SIGTERM handler: cannot install it (%s)", std::strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatcher::drain);
}

TerminationWatcher::~TerminationWatcher()
{
    // The notifier exists only after sigaction succeeded; a failed install restores nothing.
    if (notifier_) {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGTERM, &action, nullptr);
    }
    g_writeFd = -1;
    for (int fd : fds_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void TerminationWatcher::drain()
{
    char buffer[16];
    // Three signals pending leave three bytes, read at once, and give one emission.
    while (::read(fds_[0], buffer, sizeof buffer) > 0) {
    }
    emit terminationRequested();
}

} // namespace tolv::app

#include "moc_termsignal.cpp"
