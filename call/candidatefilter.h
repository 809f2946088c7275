#pragma once
// tolv::call::CandidateFilter: the one filter of what a call's host page is
// given of the other side's signalling: every guest's (guest server, relay,
// remote devices) and, for a held Connect to Call input, the other system's.
// Each message goes through signalElsewhereOnly (calllinks.h): what passes
// is posted at once; a candidate given by an mDNS name (".local") waits
// while its name is looked up, once for the connection, and is posted as an
// "ice" message at the address found when every address the name has lies
// elsewhere (candidateAddressElsewhere), so that the page's browser never
// looks the name up itself (and never finds another address a second time).
//
// Look-ups are bounded: at most kMaxNames names a connection (the
// candidates of further names are left out), and at most kMaxLookUps names
// looked up at once for all filters together, on a pool of their own with
// two threads, so that a guest's names never wait in front of the
// program's other look-ups (candidates of a name past that are left out
// too). reset() starts a new connection: the names are forgotten, and what
// is still being looked up is dropped when it comes back.
//
// Threads: the filter lives on the GUI thread with its session; pass and
// reset are called there and post is called there. Look-ups run on the pool
// and come back through queued calls guarded by the filter's lifetime.

#include "call/calllinks.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace tolv::call {

class CandidateFilter : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxNames = 8;
    static constexpr int kMaxLookUps = 8;

    // post gets each message the page may have, in order.
    using Post = std::function<void(const QJsonObject& signal)>;
    explicit CandidateFilter(Post post, QObject* parent = nullptr);

    void pass(const QJsonObject& message);
    void reset();

    // Names looked up at once for all filters (tests).
    static int lookUpsUnderWay();

private:
    struct Name {
        bool found = false;   // the look-up is done
        QHostAddress address; // null when it led anywhere but elsewhere
        QList<NamedCandidate> waiting;
    };

    void lookUp(const QString& name);
    void found(quint64 connection, const QString& name, const QList<QHostAddress>& addresses);
    void postAt(const NamedCandidate& candidate, const QHostAddress& address);

    Post post_;
    QHash<QString, Name> names_;
    quint64 connection_ = 0;
};

} // namespace tolv::call
