#pragma once

#include <QtCore/QtGlobal>

// The crash signal handler: on SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT,
// SIGTRAP or SIGSYS it appends one crash line (time, signal, program
// counter, faulting address) and the back trace of the crashing thread to a
// file, then passes the signal on to the action that was in place before
// (chaining) or ends the process with status 128 + signal number.
//
// Everything done at crash time is async-signal-safe: fixed buffers, no
// allocation, no locks, no time zone lookup; the line goes out with one
// write() and the back trace with backtrace_symbols_fd().
//
// Threads: installSignalHandler is called once per process, normally by the
// application log on the GUI thread; the alternate signal stack is
// registered for that thread. The handler runs on whichever thread crashed.
namespace tolv::platform::crash {

// Installs the handler writing to `path` (file-system bytes). A null path or
// one of 1024 bytes or more installs nothing. Must not be called twice: the
// second call would save the handler itself as the previous action.
void installSignalHandler(const char *path, bool chain);

namespace detail {

// The name of a handled signal ("SIGSEGV"), or "?" for any other number.
const char *signalName(int signal);

// Builds the crash line into `buffer` (at least 512 bytes) and returns its
// length, at most 511 characters, line feed included. `seconds` and
// `micros` are the time since the epoch in UTC; `utcOffset` is the local
// zone's offset in seconds east of UTC. Async-signal-safe.
int formatCrashLine(char *buffer, qint64 seconds, qint64 micros, long utcOffset, int signal,
                    quint64 programCounter, quint64 address, bool chain);

} // namespace detail

} // namespace tolv::platform::crash
