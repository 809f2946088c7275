#include "platform/net/networkmonitor.h"

#include "platform/net/probe.h"
#include "platform/sysinfo.h"

#include <QSettings>
#include <QThread>
#include <QTimer>

#include <atomic>


namespace tolv::platform::net {

namespace {

constexpr int kPollIntervalMs = 1000;
constexpr int kProbeIntervalMs = 5000;
constexpr int kProbeBudgetMs = 3000;
constexpr int kWorkerNice = 10;

// Where a worker thread stands, as seen from the GUI thread. A thread asked to
// stop ends its event loop after the work already queued for it; it is started
// again once it has finished when its work is wanted by then.
enum class ThreadState { Stopped, Running, Stopping };

// Runs first on each worker thread. The framework's low priority does not
// change a thread under Linux's default scheduler, so the thread lowers its
// own nice value there.
void lowerOwnPriority()
{
    lowerThreadPriority(kWorkerNice);
}

bool startsWith(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

struct NetworkMonitor::Private {
    BackendFactory factory;
    QThread* statusThread = nullptr;
    QThread* probeThread = nullptr;
    QObject* statusContext = nullptr;
    QTimer* pollTimer = nullptr; // child of statusContext, runs on statusThread
    std::function<void()> poll;  // runs on statusThread
    std::unique_ptr<Backend> backend; // statusThread only
    QObject* probeContext = nullptr;
    QTimer probeTimer;
    std::atomic<bool> stopProbes{false};
    std::atomic<bool> probing{false};
    bool polling = false;

    ThreadState statusState = ThreadState::Stopped;
    ThreadState probeState = ThreadState::Stopped;
    quint64 probeRound = 0; // raised whenever probing stops; older rounds are discarded

    // Queued behind the status thread's pending work: stops polling, destroys
    // the backend on its own thread and ends the thread.
    void postStatusStop()
    {
        QMetaObject::invokeMethod(statusContext, [this] {
            pollTimer->stop();
            backend.reset();
            QThread::currentThread()->quit();
        });
    }

    // Queued behind a probe round in flight, which ends within 100 ms of stopProbes.
    void postProbeStop()
    {
        QMetaObject::invokeMethod(probeContext, [] { QThread::currentThread()->quit(); });
    }
};

NetworkMonitor::NetworkMonitor(QObject* parent)
    : NetworkMonitor(BackendFactory(createBackend), parent)
{
}

NetworkMonitor::NetworkMonitor(BackendFactory backendFactory, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->factory = std::move(backendFactory);
    d->statusThread = new QThread(this);
    d->statusThread->setObjectName(QStringLiteral("ZEVO network status"));
    d->probeThread = new QThread(this);
    d->probeThread->setObjectName(QStringLiteral("ZEVO network probe"));

    d->statusContext = new QObject;
    d->pollTimer = new QTimer(d->statusContext);
    d->pollTimer->setInterval(kPollIntervalMs);
    d->poll = [this] {
        if (!d->backend && d->factory)
            d->backend = d->factory();
        if (!d->backend)
            return;
        const Snapshot snapshot = d->backend->snapshot();
        // Queued to the monitor: dropped by the framework when the monitor is gone.
        QMetaObject::invokeMethod(
            this,
            [this, snapshot] {
                if (demand != 0)
                    feed(snapshot);
            },
            Qt::QueuedConnection);
    };
    connect(d->pollTimer, &QTimer::timeout, d->statusContext, [this] { d->poll(); });
    d->statusContext->moveToThread(d->statusThread);

    d->probeContext = new QObject;
    d->probeContext->moveToThread(d->probeThread);

    connect(d->statusThread, &QThread::started, &lowerOwnPriority);
    connect(d->probeThread, &QThread::started, &lowerOwnPriority);
    connect(d->statusThread, &QThread::finished, this, [this] {
        d->statusState = ThreadState::Stopped;
        syncThreads();
    });
    connect(d->probeThread, &QThread::finished, this, [this] {
        d->probeState = ThreadState::Stopped;
        syncThreads();
        // A round wanted while the thread was still ending starts now.
        if (probePending && !tracker.links.isEmpty())
            startProbeRound();
    });

    d->probeTimer.setInterval(kProbeIntervalMs);
    connect(&d->probeTimer, &QTimer::timeout, this, &NetworkMonitor::startProbeRound);
}

NetworkMonitor::~NetworkMonitor()
{
    d->stopProbes = true;
    d->probeTimer.stop();
    if (d->statusState == ThreadState::Running)
        d->postStatusStop();
    if (d->probeState == ThreadState::Running)
        d->postProbeStop();
    d->statusThread->wait();
    d->probeThread->wait();
    delete d->statusContext;
    delete d->probeContext;
    delete d->statusThread;
    delete d->probeThread;
}

void NetworkMonitor::syncThreads()
{
    if (d->polling && d->statusState == ThreadState::Stopped) {
        d->statusThread->start(QThread::LowPriority);
        d->statusState = ThreadState::Running;
        QMetaObject::invokeMethod(d->statusContext, [this] {
            d->pollTimer->start();
            d->poll(); // the first snapshot does not wait for the timer
        });
    } else if (!d->polling && d->statusState == ThreadState::Running) {
        d->statusState = ThreadState::Stopping;
        d->postStatusStop();
    }

    const bool probesWanted = demand & int(Demand::Probes);
    if (probesWanted && d->probeState == ThreadState::Stopped) {
        d->probeThread->start(QThread::LowPriority);
        d->probeState = ThreadState::Running;
    } else if (!probesWanted && d->probeState == ThreadState::Running) {
        d->probeState = ThreadState::Stopping;
        d->postProbeStop();
    }
}

void NetworkMonitor::setDemand(Demand flag, bool on)
{
    const int next = on ? (demand | int(flag)) : (demand & ~int(flag));
    if (next == demand)
        return;
    demand = next;
    applyDemand();
}

void NetworkMonitor::applyDemand()
{
    const bool wanted = demand != 0;
    if (wanted != d->polling) {
        d->polling = wanted;
        if (!wanted)
            tracker.clear();
    }
    syncThreads();

    const bool probesWanted = demand & int(Demand::Probes);
    if (probesWanted && !d->probeTimer.isActive()) {
        d->stopProbes = false;
        d->probeTimer.start();
        probePending = true;
        if (!tracker.links.isEmpty())
            startProbeRound();
    } else if (!probesWanted && d->probeTimer.isActive()) {
        d->probeTimer.stop();
        d->stopProbes = true;
        ++d->probeRound;
        probes.clear();
        probePending = false;
        emit probesUpdated();
    }
}

void NetworkMonitor::setShowVirtual(bool on)
{
    if (showVirtual == on)
        return;
    showVirtual = on;
    emit updated();
}

void NetworkMonitor::setSlotStorage(const QString& key)
{
    slotKey = key;
    if (slotKey.isEmpty())
        return;
    QSettings settings;
    slotMap = SlotMap::fromStrings(settings.value(slotKey).toStringList());
}

void NetworkMonitor::saveSlots()
{
    if (slotKey.isEmpty())
        return;
    QSettings settings;
    if (!slotMap.isEmpty())
        settings.setValue(slotKey, slotMap.toStrings());
    else
        settings.remove(slotKey);
}

void NetworkMonitor::resetSlots()
{
    slotMap.clear();
    slotMap.assign(tracker.links);
    saveSlots();
    emit updated();
}

void NetworkMonitor::feed(const Snapshot& snapshot)
{
    tracker.update(snapshot);
    if (slotMap.assign(tracker.links))
        saveSlots();
    source = snapshot.source;
    message = snapshot.message;
    notice = snapshot.notice;
    emit updated();
    if (probePending && (demand & int(Demand::Probes)))
        startProbeRound();
}

void NetworkMonitor::feedProbe(const ProbeResult& result)
{
    probes.insert(result.id, result);
    emit probesUpdated();
}

void NetworkMonitor::startProbeRound()
{
    if (!(demand & int(Demand::Probes)) || d->probing)
        return;
    if (d->probeState != ThreadState::Running) {
        // The probe thread is still ending an earlier run; the next snapshot retries.
        probePending = true;
        return;
    }
    probePending = false;

    QList<ProbeSource> sources;
    for (const Link& link : visibleLinks(tracker, showVirtual)) {
        if (!link.present || link.state != LinkState::Up || link.isLoopback)
            continue;
        ProbeSource src;
        src.id = link.id;
        src.ifIndex = link.ifIndex;
        for (const QString& a : link.ipv4) {
            if (!a.startsWith(QLatin1String("169.254."))) {
                src.ipv4 = a;
                break;
            }
        }
        for (const QString& a : link.ipv6) {
            if (!startsWith(a.toLower(), {"fe8", "fd", "fc"})) {
                src.ipv6 = a;
                break;
            }
        }
        sources.append(src);
        if (!hasUsableAddress(link)) {
            ProbeResult none;
            none.id = link.id;
            none.ok = false;
            none.latencyMs = -1;
            none.error = tr("주소 없음");
            none.measuredAt = monotonicMsecs();
            probes.insert(link.id, none);
        }
    }
    const QString target = probeTarget();
    // Without a target nothing is measured, and no link is said to lack
    // the internet: the results stay empty.
    if (target.isEmpty())
        probes.clear();
    if (sources.isEmpty() || target.isEmpty()) {
        emit probesUpdated();
        return;
    }

    d->probing = true;
    const quint64 round = d->probeRound;
    QMetaObject::invokeMethod(d->probeContext, [this, target, sources, round] {
        const QList<ProbeResult> results =
            probeLinks(target, sources, kProbeBudgetMs, &d->stopProbes);
        const bool stopped = d->stopProbes.load();
        QMetaObject::invokeMethod(
            this, [this, results, stopped, round] { finishProbeRound(results, stopped, round); },
            Qt::QueuedConnection);
    });
}

void NetworkMonitor::finishProbeRound(const QList<ProbeResult>& results, bool stopped,
                                      quint64 round)
{
    d->probing = false;
    if (stopped || round != d->probeRound || !(demand & int(Demand::Probes)))
        return;
    for (const ProbeResult& result : results)
        probes.insert(result.id, result);
    emit probesUpdated();
}

} // namespace tolv::platform::net

#include "moc_networkmonitor.cpp"
