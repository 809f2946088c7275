#pragma once
// Descriptors of the process: the limit of open files, taking connections
// off a listening socket without running out of descriptors, and telling a
// connection the process made to itself.
//
// Every open file, socket, pipe and device of the process takes one
// descriptor, up to the soft limit. The limit most systems start a program
// with (1,024) is far below what a program serving many network clients
// needs, while the hard limit the system allows is usually much higher; the
// program raises its soft limit to the hard limit at start, and its network
// servers size their connection budgets from the limit in force.
//
// Threads: functions without shared state; any thread.

#include <QtCore/QtGlobal>

namespace tolv::platform {

// The soft limit of open descriptors in force now; a very large number when
// the system sets none.
qint64 openFileLimit();

// Raises the soft limit of open descriptors to the hard limit. Answers the
// soft limit in force afterwards (the old one when the system refused).
qint64 raiseOpenFileLimit();

// One attempt to take a connection waiting on a listening socket.
struct AcceptResult {
    qintptr descriptor = -1;       // the new connection's socket (non-blocking), or -1
    bool waiting = false;          // -1 because no connection can be taken now
    bool outOfDescriptors = false; // -1 because the process or the system has no descriptor left
};

// Takes the next waiting connection of the listening socket without
// blocking. A connection that went away before it was taken is skipped.
AcceptResult acceptConnection(qintptr listener);

// A second descriptor of the same open socket or file (closed on exec), or
// -1 when the process has none left.
qintptr duplicateDescriptor(qintptr descriptor);

// Closes a descriptor this process owns.
void closeDescriptor(qintptr descriptor);

// Ends the sending side of a connected socket (the peer reads an end of
// data once everything sent before has arrived); the receiving side stays
// open.
void shutdownSending(qintptr descriptor);

// Makes closing the socket drop what the system still holds to send and
// reset the connection, instead of sending it on after the close.
void discardOnClose(qintptr descriptor);

// The bytes of a connected socket that the system holds still to be taken
// by the peer (sent and not yet acknowledged, or not yet sent); -1 when the
// system does not tell.
qint64 unsentBytes(qintptr descriptor);

// Of those, the bytes the system has not sent at all (the peer's receive
// window has no room for them: it does not read), without what is on its
// way; where the system does not tell them apart, unsentBytes. -1 when the
// system tells neither.
qint64 bytesNotSent(qintptr descriptor);

// Whether the other end of a connected TCP socket is a socket of this
// process too: a connection the program made to one of its own servers
// (the web engine's network service and FFmpeg run inside the process).
// Looks among the process's open sockets (/proc/self/fd) for the one whose
// own end is this socket's peer and whose peer is this socket's own end;
// it costs about a microsecond per open descriptor. False when the other
// end is gone already, or the system does not tell.
bool connectedToThisProcess(qintptr descriptor);

} // namespace tolv::platform
