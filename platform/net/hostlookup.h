#pragma once
// Looking up the addresses of a host for the rules that judge where an
// address leads (outsidefetch.h, thiscomputer.h, guardproxy.h): one look-up
// for all of them, so that what is judged is what is connected to.
//
// - A literal address (any spelling the toolkit reads: 127.1, 0x7f000001,
//   2130706433, ::ffff:127.0.0.1) answers itself; a name goes to the
//   system's resolver through the toolkit's host cache, which the network
//   access manager reads too.
// - Tests give names addresses of their own (HostTableForTests); the other
//   names are looked up as usual.
//
// Threads: lookUpHostNow on any thread (it blocks, so never on the GUI
// thread); lookUpHost on a thread with an event loop, answering on the
// thread of `context`. The test table is shared under a lock.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

#include <functional>

namespace tolv::platform::net {

// The literal address a host text spells (without brackets), in any of the
// spellings the toolkit and the system read as one (127.1, 0x7f000001,
// 2130706433, 0177.0.0.1, ::ffff:7f00:1); null for a name.
QHostAddress literalAddress(const QString& host);

// The addresses of host (a name, or a literal address without brackets);
// empty when it has none or cannot be found.
QList<QHostAddress> lookUpHostNow(const QString& host);

// The same without waiting: done is called once with the addresses on the
// thread of context, unless context goes first or the look-up is aborted.
// Answers an id for abortHostLookUp.
using HostFound = std::function<void(const QList<QHostAddress>& addresses)>;
int lookUpHost(const QString& host, QObject* context, HostFound done);
void abortHostLookUp(int id);

// Tests: while one lives, the names it holds (any case) have its addresses
// (an empty list: not found); tables made later are asked first.
class HostTableForTests {
public:
    explicit HostTableForTests(QHash<QString, QList<QHostAddress>> names);
    ~HostTableForTests();
    HostTableForTests(const HostTableForTests&) = delete;
    HostTableForTests& operator=(const HostTableForTests&) = delete;

private:
    QHash<QString, QList<QHostAddress>> names_;
};

} // namespace tolv::platform::net
