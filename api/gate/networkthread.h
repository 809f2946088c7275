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
// One thread serves every server of the process (shared()); it is started
// on first use and runs an event loop until stopShared(), which the
// application calls after the servers that live on it are gone.
//
// Threads: shared and stopShared are called on the GUI thread.

#include <QtCore/QThread>

namespace tolv {

class NetworkThread {
public:
    // The process's network thread, started on first use.
    static QThread* shared();
    // Ends its event loop and waits for it; a later shared() starts a new
    // one.
    static void stopShared();
};

} // namespace tolv
