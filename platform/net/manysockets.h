#pragma once
// tolv::platform::net::eventDispatcherForManySockets: an event loop for a
// thread that holds thousands of sockets (the API servers' network thread).
// Qt's own event loops on this system ask the system about every socket
// they watch each time they wait, so that a thread holding 5,000 idle
// connections spends most of its time asking, and a crowd of connections
// slows every answer. This one is told once which sockets it watches and
// asks the system only for those that are ready (Linux's epoll), so that
// each pass costs what happens in it.
//
// It keeps Qt's order of a pass (posted events, then the sockets that are
// ready, then the timers that are due) and Qt's timer rules (an interval
// of 0 runs at the next pass; a coarse timer may come up to 5 % late, a
// very coarse one on whole seconds).
//
// Threads: made on any thread for the thread it is given to
// (QThread::setEventDispatcher, before the thread starts); every member is
// called on that thread but wakeUp and interrupt, which any thread may
// call. On a system without epoll the function makes none (nullptr), and
// the thread keeps Qt's own.

#include <QtCore/QAbstractEventDispatcher>

namespace tolv::platform::net {

QAbstractEventDispatcher* eventDispatcherForManySockets();

} // namespace tolv::platform::net
