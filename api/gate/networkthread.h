#pragma once
// tolv::NetworkThread: the thread on which the API servers' connections
// live: their listeners take connections there, their gates and framers
// read and judge what the callers send, and their answers are written
// there, so that no caller, however many connections it opens or however
// slowly it reads, holds the GUI thread (which carries the programme's
// frame clock). Only a whole, admitted call crosses to the GUI thread,
// through the engine queue (api/gate/enginequeue.h), and its answer
// crosses back.
//
// The process keeps a few such threads (shared(n)): each server takes one of
// its own (the HTTP API the first, the TCP API the second), so that a
// crowd on one port does not slow the answers of the other. Each is started
// on first use and runs an event loop until stopShared(), which the
// application calls after the servers that live on them are gone.
//
// Threads: shared and stopShared are called on the GUI thread.

#include <QtCore/QThread>

namespace tolv {

class NetworkThread {
public:
    static constexpr int kThreads = 2;
    // The process's network thread number n (0 to kThreads - 1; others are
    // the last), started on first use.
    static QThread* shared(int n = 0);
    // Ends their event loops and waits for them; a later shared() starts a
    // new one.
    static void stopShared();
};

} // namespace tolv
