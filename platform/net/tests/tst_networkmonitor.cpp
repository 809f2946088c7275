// The network monitor with a scripted backend: threads that follow demand,
// feeding, stored slots and probe rounds against listeners on 127.0.0.1.

#include "platform/net/networkmonitor.h"
#include "platform/net/probe.h"

#include <QDir>
#include <QMutex>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "platform/net/tests/loopbackpeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tolv::platform::net;
using namespace tolv::platform::net::test;
using Demand = NetworkMonitor::Demand;

namespace {

// What the scripted backend returns and what happened to it.
struct Script {
    // Guards adapters alone; the other members are atomic because the test's thread reads them
    // while the backend's thread writes.
    QMutex mutex;
    QList<Adapter> adapters;
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};
    std::atomic<int> snapshots{0};
    // The thread of the latest snapshot() call, compared with the monitor's status thread.
    std::atomic<QThread*> usedOn{nullptr};
    std::atomic<QThread*> destroyedOn{nullptr};
};

// Reports into a Script it shares with the test, so the counts can still be read after the monitor
// has destroyed the backend.
class ScriptedBackend final : public Backend {
public:
    explicit ScriptedBackend(std::shared_ptr<Script> script) : script_(std::move(script))
    {
        ++script_->created;
    }
    ~ScriptedBackend() override
    {
        // Stored before the count goes up, so whoever sees the new count also sees the thread that
        // belongs to it.
        script_->destroyedOn = QThread::currentThread();
        ++script_->destroyed;
    }
    Snapshot snapshot() override
    {
        Snapshot s;
        s.takenAt = monotonicMsecs();
        s.source = name();
        {
            // The list is copied under the lock, and the lock is gone before the counters change.
            QMutexLocker lock(&script_->mutex);
            s.adapters = script_->adapters;
        }
        script_->usedOn = QThread::currentThread();
        // Counted last: a test that waits for this number can rely on the snapshot having been
        // filled by then.
        ++script_->snapshots;
        return s;
    }
    QString name() const override { return QStringLiteral("scripted"); }

private:
    std::shared_ptr<Script> script_;
};

NetworkMonitor::BackendFactory factoryFor(const std::shared_ptr<Script>& script)
{
    // The lambda keeps its own reference to the script and makes a new backend per call, which is
    // how created reaches 2 when the status thread is started a second time.
    return [script] { return std::unique_ptr<Backend>(new ScriptedBackend(script)); };
}

// A factory that yields no backend: nothing is polled, snapshots come only by feed().
NetworkMonitor::BackendFactory noBackend()
{
    return [] { return std::unique_ptr<Backend>(); };
}

Adapter link(const QString& id, Kind kind = Kind::Wired, const QString& ipv4 = "127.0.0.1")
{
    Adapter a;
    a.id = id;
    a.name = id;
    a.description = id;
    a.kind = kind;
    a.state = LinkState::Up;
    // An empty argument leaves the list empty instead of storing an empty text as an address.
    if (!ipv4.isEmpty())
        a.ipv4 = {ipv4};
    return a;
}

// The time is given by the caller, so rates between two fed snapshots come out as exact numbers
// instead of depending on the clock.
Snapshot snapshotOf(const QList<Adapter>& adapters, qint64 at = 0)
{
    Snapshot s;
    s.takenAt = at;
    s.adapters = adapters;
    s.source = QStringLiteral("fed");
    s.message = QStringLiteral("status line");
    s.notice = QStringLiteral("a notice");
    return s;
}

// Finds a thread through the monitor's QObject children, so it depends on the threads being
// parented to the monitor and carrying an object name; null if there is none.
QThread* threadNamed(NetworkMonitor& monitor, const QString& name)
{
    for (QThread* t : monitor.findChildren<QThread*>()) {
        if (t->objectName() == name)
            return t;
    }
    return nullptr;
}

// The names the system gives this process's threads (cut to 15 bytes), with
// their nice values.
QMultiHash<QString, int> systemThreads()
{
    // A multi hash, because several threads of a process can have the same name.
    QMultiHash<QString, int> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid + QStringLiteral("/stat")));
        // A thread may end between the listing and the opening of its file; it is then left out.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        // The name stands in parentheses and may itself hold spaces or parentheses, as the names
        // looked for here hold spaces. Taking the first opening and the last closing one is what
        // keeps the fields after it aligned.
        const qsizetype open = stat.indexOf('(');
        const qsizetype close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        // Skipping the parenthesis and the space makes index 0 the third field of the stat line,
        // the state; index 16 is then the nineteenth, the nice value.
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() > 16)
            threads.insert(QString::fromUtf8(stat.mid(open + 1, close - open - 1)),
                           fields[16].toInt());
    }
    return threads;
}

QStringList systemThreadNames()
{
    return systemThreads().keys();
}


void setProbeTarget(quint16 port)
{
    // The environment belongs to the whole process, so cleanup() unsets this after each test and
    // init() sets it anew.
    qputenv("TOLV_NET_PROBE_TARGET", QByteArray("127.0.0.1:") + QByteArray::number(port));
}

} // namespace

class TestNetworkMonitor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threadsFollowDemand();
    void snapshotAfterDemandDroppedIsIgnored();
    void feedTracksLinksAndStoresSlots();
    void slotsSurviveARestart();
    void resetAndEmptySlots();
    void showVirtualSignalsOnlyOnChange();
    void probeRoundAfterFirstFeed();
    void probeRoundAtOnceWhenLinksAreKnown();
    void probesOfClosedPortAndMissingAddress();
    void noProbeTargetLeavesNoResults();
    void stoppingProbesDiscardsTheRunningRound();
    void destroyWhileRoundRuns();

private:
    QTemporaryDir settingsDir_;
    QTcpServer listener_;
};

void TestNetworkMonitor::initTestCase()
{
    QVERIFY(settingsDir_.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    // Settings made with the default constructor follow this format, and both scopes point into
    // the temporary directory, so the tests leave the user's own settings alone. This has to
    // happen before the first QSettings is created.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settingsDir_.path());
    // Port 0 lets the system choose a free one; init() reads it back for the probe target.
    QVERIFY(listener_.listen(QHostAddress::LocalHost, 0));
}

void TestNetworkMonitor::init()
{
    // Slots stored by one test would otherwise be remembered links in the next and shift its
    // numbering.
    QSettings().clear();
    setProbeTarget(listener_.serverPort());
}

void TestNetworkMonitor::cleanup()
{
    qunsetenv("TOLV_NET_PROBE_TARGET");
}

void TestNetworkMonitor::threadsFollowDemand()
{
    auto script = std::make_shared<Script>();
    script->adapters = {link("eth0"), link("eth1")};
    NetworkMonitor monitor(factoryFor(script));
    // Both thread objects exist from construction on, but neither runs until something is
    // demanded.
    QThread* status = threadNamed(monitor, "ZEVO network status");
    QThread* probe = threadNamed(monitor, "ZEVO network probe");
    QVERIFY(status);
    QVERIFY(probe);
    QVERIFY(!status->isRunning());
    QVERIFY(!probe->isRunning());

    QSignalSpy updated(&monitor, &NetworkMonitor::updated);
    monitor.setDemand(Demand::Links, true);
    // Repeating a demand must change nothing; the count of one created backend below confirms it.
    monitor.setDemand(Demand::Links, true);
    QVERIFY(status->isRunning());
    QVERIFY(!probe->isRunning());
    QVERIFY(updated.wait()); // the first snapshot comes at once
    QCOMPARE(monitor.tracker.links.size(), 2);
    QCOMPARE(monitor.source, QStringLiteral("scripted"));
    QCOMPARE(script->created.load(), 1);
    QCOMPARE(script->usedOn.load(), status);
    // Retried because the new thread sets its system name itself, shortly after isRunning() has
    // turned true.
    QTRY_VERIFY(systemThreadNames().contains(QStringLiteral("ZEVO network st")));

    monitor.setDemand(Demand::Probes, true);
    QVERIFY(probe->isRunning());
    QTRY_VERIFY(systemThreadNames().contains(QStringLiteral("ZEVO network pr")));
    // Both run below the priority of the threads that render and play sound.
    const auto niceAtLeast10 = [](const QString& name) {
        // Exactly one thread may carry the name, so a leftover from an earlier start would fail
        // the check as well.
        const QList<int> values = systemThreads().values(name);
        return values.size() == 1 && values[0] >= 10;
    };
    QTRY_VERIFY(niceAtLeast10(QStringLiteral("ZEVO network st")));
    QTRY_VERIFY(niceAtLeast10(QStringLiteral("ZEVO network pr")));

    monitor.setDemand(Demand::Probes, false);
    QTRY_VERIFY(!probe->isRunning());
    QVERIFY(status->isRunning());

    monitor.setDemand(Demand::Links, false);
    // The links are cleared within setDemand() itself, while the thread may still be ending; hence
    // a plain check here and a retried one for the thread.
    QVERIFY(monitor.tracker.links.isEmpty());
    QCOMPARE(monitor.tracker.nextOrder, 0);
    QTRY_VERIFY(!status->isRunning());
    QCOMPARE(script->destroyed.load(), 1);
    // The backend has to be destroyed on the thread that used it, not on the one that dropped the
    // demand.
    QCOMPARE(script->destroyedOn.load(), status);
    // The system thread outlives the framework's running flag by a moment.
    QTRY_VERIFY(!systemThreadNames().contains(QStringLiteral("ZEVO network st")));
    QTRY_VERIFY(!systemThreadNames().contains(QStringLiteral("ZEVO network pr")));

    // Asked again: the threads come back (once the ended ones have been
    // noticed) and links are numbered from 0.
    updated.clear();
    // Demanding probes alone starts the status thread too, since a round needs to know the links;
    // dropping it below stops both.
    monitor.setDemand(Demand::Probes, true);
    QTRY_VERIFY(status->isRunning() && probe->isRunning());
    QTRY_COMPARE(updated.count(), 1);
    QCOMPARE(script->created.load(), 2);
    QCOMPARE(monitor.tracker.find("eth0")->order, 0);
    monitor.setDemand(Demand::Probes, false);
    QTRY_VERIFY(!status->isRunning() && !probe->isRunning());
}

void TestNetworkMonitor::snapshotAfterDemandDroppedIsIgnored()
{
    auto script = std::make_shared<Script>();
    script->adapters = {link("eth0")};
    NetworkMonitor monitor(factoryFor(script));
    QThread* status = threadNamed(monitor, "ZEVO network status");
    QSignalSpy updated(&monitor, &NetworkMonitor::updated);
    monitor.setDemand(Demand::Links, true);
    // Let the status thread take its first snapshot without delivering it here.
    QDeadlineTimer deadline(10000);
    while (script->snapshots.load() == 0 && !deadline.hasExpired())
        QThread::yieldCurrentThread();
    QVERIFY(script->snapshots.load() > 0);
    // Dropped with the snapshot taken but not delivered: when it arrives through the event loop it
    // must neither signal nor bring links back.
    monitor.setDemand(Demand::Links, false);
    QTRY_VERIFY(!status->isRunning()); // its snapshot has been posted by then
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 0);
    QVERIFY(monitor.tracker.links.isEmpty());
}

void TestNetworkMonitor::feedTracksLinksAndStoresSlots()
{
    QSettings().setValue("network/lanSlots", QStringList{"1=en7"});
    NetworkMonitor monitor(noBackend());
    monitor.setSlotStorage("network/lanSlots");
    QCOMPARE(monitor.slotMap.toStrings(), QStringList{"1=en7"});

    QSignalSpy updated(&monitor, &NetworkMonitor::updated);
    Adapter a = link("en1");
    monitor.feed(snapshotOf({link("en0", Kind::WiFi), a, link("en7")}, 1000));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(monitor.source, QStringLiteral("fed"));
    QCOMPARE(monitor.message, QStringLiteral("status line"));
    QCOMPARE(monitor.notice, QStringLiteral("a notice"));
    // en7 keeps its remembered slot 1 although it comes last in the snapshot, en1 takes the next
    // free slot, 2, and the Wi-Fi link goes to 5 instead of 3.
    QCOMPARE(monitor.slotMap.toStrings(), (QStringList{"1=en7", "2=en1", "5=en0"}));
    QCOMPARE(QSettings().value("network/lanSlots").toStringList(),
             (QStringList{"1=en7", "2=en1", "5=en0"}));

    a.rxBytes = 125000;
    monitor.feed(snapshotOf({link("en0", Kind::WiFi), a, link("en7")}, 2000));
    // 125000 bytes within the 1000 ms between the two feeds are 125000 * 8 = 1e6, so the rate is
    // in bits per second.
    QCOMPARE(monitor.tracker.find("en1")->rxRate, 1e6);
    QCOMPARE(updated.count(), 2);
}

void TestNetworkMonitor::slotsSurviveARestart()
{
    {
        NetworkMonitor first(noBackend());
        first.setSlotStorage("network/lanSlots");
        // b0 comes first in the snapshot but gets slot 2: links that are new together are not
        // numbered by their place in the list.
        first.feed(snapshotOf({link("b0"), link("a0")}, 1000));
        QCOMPARE(first.slotMap.toStrings(), (QStringList{"1=a0", "2=b0"}));
    }
    NetworkMonitor second(noBackend());
    second.setSlotStorage("network/lanSlots");
    // A different appearance order does not renumber the remembered links.
    second.feed(snapshotOf({link("c0"), link("b0")}, 1000));
    // a0 is absent from this snapshot and still holds slot 1, so the new c0 gets 3 and not the
    // slot of a missing link.
    QCOMPARE(second.slotMap.toStrings(), (QStringList{"1=a0", "2=b0", "3=c0"}));
}

void TestNetworkMonitor::resetAndEmptySlots()
{
    NetworkMonitor monitor(noBackend());
    monitor.setSlotStorage("network/lanSlots");
    monitor.feed(snapshotOf({link("a0"), link("b0")}, 1000));
    monitor.feed(snapshotOf({link("b0")}, 2000));
    QCOMPARE(monitor.slotMap.toStrings(), (QStringList{"1=a0", "2=b0"}));

    QSignalSpy updated(&monitor, &NetworkMonitor::updated);
    // A reset numbers just the links present now: a0, gone since the second feed, loses its slot
    // and b0 moves from 2 to 1. It also stores the result and signals once.
    monitor.resetSlots();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(monitor.slotMap.toStrings(), QStringList{"1=b0"});
    QCOMPARE(QSettings().value("network/lanSlots").toStringList(), QStringList{"1=b0"});

    monitor.slotMap.clear();
    monitor.saveSlots();
    // An empty map removes the key instead of storing an empty list.
    QVERIFY(!QSettings().contains("network/lanSlots"));

    // An empty key keeps the slots in memory and stores nothing.
    monitor.resetSlots();
    monitor.setSlotStorage(QString());
    QCOMPARE(monitor.slotMap.toStrings(), QStringList{"1=b0"});
    monitor.feed(snapshotOf({link("b0"), link("c0")}, 3000));
    QCOMPARE(monitor.slotMap.toStrings(), (QStringList{"1=b0", "2=c0"}));
    // The stored list is still the one from the reset, without c0, which shows that the last feed
    // wrote nothing.
    QCOMPARE(QSettings().value("network/lanSlots").toStringList(), QStringList{"1=b0"});
}

void TestNetworkMonitor::showVirtualSignalsOnlyOnChange()
{
    NetworkMonitor monitor(noBackend());
    QSignalSpy updated(&monitor, &NetworkMonitor::updated);
    // Hiding virtual links is the starting state, so setting it again is no change and gives no
    // signal.
    monitor.setShowVirtual(false);
    QCOMPARE(updated.count(), 0);
    monitor.setShowVirtual(true);
    QCOMPARE(updated.count(), 1);
    QVERIFY(monitor.showVirtual);
    monitor.setShowVirtual(true);
    QCOMPARE(updated.count(), 1);
}

void TestNetworkMonitor::probeRoundAfterFirstFeed()
{
    NetworkMonitor monitor(noBackend());
    QSignalSpy probed(&monitor, &NetworkMonitor::probesUpdated);
    monitor.setDemand(Demand::Probes, true);
    // No link is known yet, so the demand alone yields no result; the feed below sets off the
    // round.
    QVERIFY(monitor.probes.isEmpty());
    Adapter down = link("down0");
    down.state = LinkState::Down;
    // Like the link that is down, this one has an address that could be probed, so its missing
    // result comes from the state or the loopback flag, not from the address.
    Adapter lo = link("lo");
    lo.isLoopback = true;
    monitor.feed(snapshotOf({link("test0"), down, lo}, 1000));
    QTRY_VERIFY(monitor.probes.contains("test0"));
    const ProbeResult r = monitor.probes.value("test0");
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.latencyMs >= 0);
    QVERIFY(!monitor.probes.contains("down0"));
    QVERIFY(!monitor.probes.contains("lo"));
    QVERIFY(probed.count() >= 1);

    monitor.setDemand(Demand::Probes, false);
    // Results vanish as soon as the demand does, with no wait for the probe thread.
    QVERIFY(monitor.probes.isEmpty());
}

void TestNetworkMonitor::probeRoundAtOnceWhenLinksAreKnown()
{
    NetworkMonitor monitor(noBackend());
    monitor.setDemand(Demand::Links, true);
    monitor.feed(snapshotOf({link("test0")}, 1000));
    QVERIFY(monitor.probes.isEmpty());
    // No further snapshot comes; the round must start from setDemand itself.
    monitor.setDemand(Demand::Probes, true);
    QTRY_VERIFY(monitor.probes.contains("test0"));
    QVERIFY(monitor.probes.value("test0").ok);
}

void TestNetworkMonitor::probesOfClosedPortAndMissingAddress()
{
    setProbeTarget(closedPort());
    NetworkMonitor monitor(noBackend());
    monitor.setDemand(Demand::Probes, true);
    QSignalSpy probed(&monitor, &NetworkMonitor::probesUpdated);
    monitor.feed(snapshotOf({link("test0"), link("auto0", Kind::Wired, "169.254.9.9")}, 1000));
    // The link without a usable address is marked at once, before the round returns.
    QCOMPARE(monitor.probes.value("auto0").error, QStringLiteral("주소 없음"));
    // Minus one marks a latency that was not measured, which 0 could not do, as a successful probe
    // may report 0.
    QCOMPARE(monitor.probes.value("auto0").latencyMs, -1.0);
    QTRY_VERIFY(monitor.probes.contains("test0"));
    QCOMPARE(monitor.probes.value("test0").error, QStringLiteral("연결 거부"));
    QVERIFY(!monitor.probes.value("test0").ok);
    QCOMPARE(monitor.probes.value("auto0").error, QStringLiteral("주소 없음"));
    // One signal covers both links: marking auto0 early and the round's return do not add up to
    // two.
    QCOMPARE(probed.count(), 1);
}

// Without a probe target a round measures nothing and leaves no result,
// not even for a link without a usable address: nothing can read as a link
// without internet.
void TestNetworkMonitor::noProbeTargetLeavesNoResults()
{
    qputenv("TOLV_NET_PROBE_TARGET", " ");
    // The blank target is empty unless a default host takes its place; with such a host the round
    // would really measure, and the test is skipped.
    if (!probeTarget().isEmpty())
        QSKIP("this build names a default probe host");
    NetworkMonitor monitor(noBackend());
    QSignalSpy probed(&monitor, &NetworkMonitor::probesUpdated);
    monitor.setDemand(Demand::Links, true);
    monitor.setDemand(Demand::Probes, true);
    monitor.feed(snapshotOf({link("test0"), link("auto0", Kind::Wired, "169.254.9.9")}, 1000));
    // The signal comes even though nothing was measured, so waiting for it shows that the empty
    // result is an outcome and not just a round still to come.
    QTRY_VERIFY(probed.count() >= 1);
    QVERIFY(monitor.probes.isEmpty());
    monitor.startProbeRound();
    QVERIFY(monitor.probes.isEmpty());
}

void TestNetworkMonitor::stoppingProbesDiscardsTheRunningRound()
{
    SilentListener silent;
    QVERIFY(silent.ready());
    setProbeTarget(silent.port());
    NetworkMonitor monitor(noBackend());
    QThread* probe = threadNamed(monitor, "ZEVO network probe");
    monitor.setDemand(Demand::Links, true);
    monitor.setDemand(Demand::Probes, true);
    monitor.feed(snapshotOf({link("test0")}, 1000)); // the round starts and waits
    // Created after the feed, so it counts what follows from dropping the demand and nothing
    // earlier.
    QSignalSpy probed(&monitor, &NetworkMonitor::probesUpdated);

    monitor.setDemand(Demand::Probes, false);
    // Counted without running the event loop: setDemand() clears the results and signals by
    // itself.
    QCOMPARE(probed.count(), 1);
    QVERIFY(monitor.probes.isEmpty());
    // The round ends early; the thread stops after it, and its results have been
    // handed back by then.
    QTRY_VERIFY_WITH_TIMEOUT(!probe->isRunning(), 2000);
    QCoreApplication::processEvents();
    // Still one: the results handed back by the abandoned round were delivered by processEvents()
    // and dropped without a signal.
    QCOMPARE(probed.count(), 1);
    QVERIFY(monitor.probes.isEmpty());

    // Probing again works once the old round is gone.
    setProbeTarget(listener_.serverPort());
    monitor.setDemand(Demand::Probes, true);
    // value() gives a default result while the key is missing, so the check is repeated until the
    // new round has reported.
    QTRY_VERIFY(monitor.probes.value("test0").ok);
}

void TestNetworkMonitor::destroyWhileRoundRuns()
{
    SilentListener silent;
    QVERIFY(silent.ready());
    setProbeTarget(silent.port());
    auto script = std::make_shared<Script>();
    script->adapters = {link("test0")};
    // On the heap, so that it can be deleted at a chosen moment, in the middle of a round.
    auto* monitor = new NetworkMonitor(factoryFor(script));
    QSignalSpy updated(monitor, &NetworkMonitor::updated);
    monitor->setDemand(Demand::Probes, true);
    QVERIFY(updated.wait()); // first snapshot fed, round under way
    delete monitor;
    // Checked right after the delete with no retry: the destructor must have waited for the status
    // thread, or the backend could still be alive here. The script outlives the monitor because
    // the test holds a reference.
    QCOMPARE(script->destroyed.load(), script->created.load());
}

// Sets up a core application without a GUI, whose event loop delivers what the monitor's threads
// post back.
QTEST_GUILESS_MAIN(TestNetworkMonitor)
#include "tst_networkmonitor.moc"
