/*
 * Splits each signalling message into a part posted at once and candidates kept by name in names_.
 * A name's first candidate starts its look-up, later ones join its waiting list, and found() posts
 * that list or drops it. From then on the entry answers for the name directly, until reset()
 * forgets it.
 */
#include "call/candidatefilter.h"

#include "platform/net/hostlookup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <utility>

namespace tolv::call {

namespace {

std::atomic_int underWay{0};

QThreadPool& lookUpPool()
{
    // Never deleted, so no destructor waits for a slow look-up at exit.
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        made->setObjectName(QStringLiteral("call candidate names"));
        return made;
    }();
    return *pool;
}

} // namespace

CandidateFilter::CandidateFilter(Post post, QObject* parent)
    : QObject(parent)
    , post_(std::move(post))
{
}

int CandidateFilter::lookUpsUnderWay()
{
    return underWay.load();
}

void CandidateFilter::pass(const QJsonObject& message)
{
    const ElsewhereSignal judged = signalElsewhereOnly(message);
    if (!judged.message.isEmpty())
        post_(judged.message);
    for (const NamedCandidate& candidate : judged.named) {
        auto it = names_.find(candidate.name);
        if (it == names_.end()) {
            if (names_.size() >= kMaxNames)
                continue;
            it = names_.insert(candidate.name, Name());
            // Must come before lookUp(), which at the bound calls found() directly and settles the
            // waiting list within this call.
            it->waiting.append(candidate);
            lookUp(candidate.name);
        } else if (!it->found) {
            it->waiting.append(candidate);
        } else if (!it->address.isNull()) {
            postAt(candidate, it->address);
        }
    }
}

void CandidateFilter::reset()
{
    names_.clear();
    ++connection_;
}

void CandidateFilter::lookUp(const QString& name)
{
    // Past the bound the name is taken as found nowhere.
    if (underWay.fetch_add(1) >= kMaxLookUps) {
        // fetch_add gave the count before this name: at 7 the name may start, at 8 it gives its
        // place back here.
        --underWay;
        found(connection_, name, {});
        return;
    }
    QPointer<CandidateFilter> self(this);
    const quint64 connection = connection_;
    lookUpPool().start([self, connection, name] {
        const QList<QHostAddress> addresses = platform::net::lookUpHostNow(name);
        --underWay;
        // Queued to qApp, since the filter may be gone by now; self is tested only on the GUI
        // thread, where the filter lives.
        QMetaObject::invokeMethod(
            qApp,
            [self, connection, name, addresses] {
                if (self)
                    self->found(connection, name, addresses);
            },
            Qt::QueuedConnection);
    });
}

void CandidateFilter::found(quint64 connection, const QString& name, const QList<QHostAddress>& addresses)
{
    if (connection != connection_)
        return;
    const auto it = names_.find(name);
    if (it == names_.end() || it->found)
        return;
    it->found = true;
    // all_of is true for an empty list, so without the first test first() would read from nothing.
    if (!addresses.isEmpty() && std::all_of(addresses.begin(), addresses.end(), candidateAddressElsewhere))
        it->address = addresses.first();
    // List and address leave the entry before posting, so a post_ that led to reset() could not
    // pull them away mid-loop.
    const QList<NamedCandidate> waiting = std::exchange(it->waiting, {});
    if (it->address.isNull())
        return;
    const QHostAddress address = it->address;
    for (const NamedCandidate& candidate : waiting)
        postAt(candidate, address);
}

void CandidateFilter::postAt(const NamedCandidate& candidate, const QHostAddress& address)
{
    post_(namedCandidateAt(candidate, address));
}

} // namespace tolv::call

#include "moc_candidatefilter.cpp"
