// OMT discovery over a scripted DNS-SD backend and with the OS backend off:
// use counting, the merged list of browsed instances and this process's
// senders, lookups, display names, device endpoints and the backend's
// results arriving from another thread.
#include "omt/omtdiscovery.h"
#include "platform/dnssd.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace tolv;
using omt::OmtDiscovery;
using omt::SourceInfo;

namespace {

// What the discovery asked of its backend, and the callbacks to answer with.
struct BackendLog {
    // The counts start at zero and only the scripted backend raises them, so a test can tell how
    // many calls got through to the backend.
    int starts = 0;
    int stops = 0;
    int refreshes = 0;
    QString type;
    // Names in the order of the calls, repeats included, so a test can check the order of a pass
    // as well as its content.
    QStringList resolves;
    // One text per registration, made of name, type and port, such as "DESK (Out) _omt._tcp 6405".
    // The TXT values are not recorded.
    QStringList registered;
    QList<int> unregistered;
    platform::dnssd::Callbacks callbacks;
    // Holds the callback of the latest registration alone: after two calls to registerService it
    // answers for the second one.
    std::function<void(bool, const QString&)> done;
    // Read inside startBrowse, so a test has to set it before the first acquire().
    bool browseFails = false;
};

// Records each call and reports nothing by itself. A test plays the daemon by calling the saved
// callbacks, from whichever thread it wants to try.
class ScriptedBackend final : public platform::dnssd::Backend {
public:
    // The log is borrowed. Discovery owns the backend and calls it while being destroyed, so tests
    // declare the log before the discovery and it is destroyed after it.
    explicit ScriptedBackend(BackendLog* log)
        : log_(log)
    {
    }
    bool startBrowse(const QString& type, const platform::dnssd::Callbacks& callbacks, QString* error) override
    {
        // Counted before the outcome is decided, so a browse that fails counts as a start too.
        ++log_->starts;
        log_->type = type;
        log_->callbacks = callbacks;
        // The error text is optional: with a null pointer the failure shows in the return value
        // alone.
        if (log_->browseFails && error)
            *error = QStringLiteral("DNS-SD error -65537");
        return !log_->browseFails;
    }
    void stopBrowse() override { ++log_->stops; }
    bool refresh() override
    {
        ++log_->refreshes;
        return true;
    }
    void resolve(const QString& name) override { log_->resolves.append(name); }
    int registerService(const QString& name, const QString& type, quint16 port, const QMap<QString, QString>&,
                        std::function<void(bool, const QString&)> done) override
    {
        // The two strings go in with one arg() call and the port with a second, which fills the
        // remaining %3.
        log_->registered.append(QStringLiteral("%1 %2 %3").arg(name, type).arg(port));
        log_->done = std::move(done);
        // The size is taken after the append, so the first handle is 1 + 40 = 41 and the second
        // 42. Discovery's own ids start at 1, so passing an id where a handle belongs shows up in
        // the unregistered list.
        return int(log_->registered.size()) + 40;
    }
    void unregisterService(int handle) override { log_->unregistered.append(handle); }

private:
    BackendLog* log_;
};

// Parses literal addresses, IPv4 and IPv6 alike, with no name lookup. The order of the texts is
// kept, which matters because the lists are compared element by element.
QList<QHostAddress> addresses(const QStringList& texts)
{
    QList<QHostAddress> list;
    for (const QString& text : texts)
        list.append(QHostAddress(text));
    return list;
}

// Keeps the order of the list it is given, so comparing the result checks the sorting as well as
// the content.
QStringList names(const QList<SourceInfo>& sources)
{
    QStringList list;
    for (const SourceInfo& info : sources)
        list.append(info.name);
    return list;
}

} // namespace

// QTest runs the private slots in the order declared, with initTestCase first. A slot ending in
// _data is not a test itself: it fills the table for the slot of the same name without the ending.
class OmtDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void usesAreCounted();
    void failedBrowseStillCountsAndTimes();
    void registryWithTheOsBackendOff();
    void unresolvedInstances();
    void localSenderAlsoAnnounced();
    void resolutionsChangeOnlyWhenTheyDiffer();
    void namesFoldCase();
    void displayNames_data();
    void displayNames();
    void deviceEndpoints();
    void unregistering();
    void failedAdvertisement();
    void resultsArriveFromTheBackendsThread();
    void resolveAgain();
    void oneProcessWideObject();
};

// Runs once before the first test, so the switch already holds when a discovery without a scripted
// backend gets its first use.
void OmtDiscoveryTest::initTestCase()
{
    // No test here reaches the machine's DNS-SD daemon.
    OmtDiscovery::setOsBackendEnabled(false);
}

void OmtDiscoveryTest::usesAreCounted()
{
    BackendLog log;
    OmtDiscovery discovery;
    discovery.setBackend(std::make_unique<ScriptedBackend>(&log));
    discovery.acquire();
    discovery.acquire();
    // Only the step from no use to one use starts the browse; the second acquire() just raises the
    // count to 2.
    QCOMPARE(log.starts, 1);
    QCOMPARE(log.type, QStringLiteral("_omt._tcp"));
    QVERIFY(discovery.browsing());
    QCOMPARE(discovery.status(), QString());
    discovery.release();
    // The count went from 2 to 1, so the browse has to go on for the remaining user.
    QVERIFY(discovery.browsing());
    QCOMPARE(log.stops, 0);
    discovery.release();
    QVERIFY(!discovery.browsing());
    QCOMPARE(log.stops, 1);
    discovery.release(); // one too many changes nothing
    QCOMPARE(log.stops, 1);
    // The surplus release() leaves 0 and not -1. With -1 the next acquire() would only get back to
    // 0, and the browse expected below would not start.
    QCOMPARE(discovery.users(), 0);
    discovery.acquire(); // the next first use browses again
    QCOMPARE(log.starts, 2);
    QVERIFY(discovery.browsing());

    // From another thread a use is posted to the object's thread.
    std::thread([&] { discovery.acquire(); }).join();
    // The thread has been joined, yet the count is still 1: the use waits in this thread's event
    // queue until QTRY_COMPARE runs the event loop.
    QCOMPARE(discovery.users(), 1);
    QTRY_COMPARE(discovery.users(), 2);
}

void OmtDiscoveryTest::failedBrowseStillCountsAndTimes()
{
    BackendLog log;
    log.browseFails = true;
    OmtDiscovery discovery;
    discovery.setBackend(std::make_unique<ScriptedBackend>(&log));
    QSignalSpy status(&discovery, &OmtDiscovery::statusChanged);
    discovery.acquire();
    // The use is counted although the browse failed, so users() and browsing() are separate facts
    // and a caller still owes its release().
    QVERIFY(!discovery.browsing());
    QCOMPARE(discovery.status(), QStringLiteral("DNS-SD error -65537"));
    QCOMPARE(status.count(), 1);
    QCOMPARE(discovery.users(), 1);
    // The re-resolve pass asks nothing of a backend that does not browse.
    discovery.resolveAgain();
    QCOMPARE(log.refreshes, 0);
    // The status stays after the last use goes.
    discovery.release();
    // Releasing does not clear the error, so the reason for the failure can still be read when
    // nobody uses the object.
    QCOMPARE(discovery.status(), QStringLiteral("DNS-SD error -65537"));
}

void OmtDiscoveryTest::registryWithTheOsBackendOff()
{
    OmtDiscovery discovery;
    // The spies are connected before acquire(), so a signal sent during that call would be
    // counted.
    QSignalSpy status(&discovery, &OmtDiscovery::statusChanged);
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    discovery.acquire();
    QVERIFY(!discovery.browsing());
    QCOMPARE(discovery.status(), QStringLiteral("DNS-SD off (process registry only)"));
    QCOMPARE(status.count(), 0); // set without a signal

    const int id = discovery.registerSource(QStringLiteral("STUDIO (Program)"), 6402, {{"n", "STUDIO (Program)"}});
    QCOMPARE(id, 1);
    // registerSource() returns before the signal is sent. A caller that reads sources() at once
    // does so ahead of the notification.
    QCOMPARE(sources.count(), 0); // posted
    QTRY_COMPARE(sources.count(), 1);
    const QList<SourceInfo> list = discovery.sources();
    QCOMPARE(list.size(), 1);
    const SourceInfo& info = list.first();
    QCOMPARE(info.name, QStringLiteral("STUDIO (Program)"));
    // The name is split at the parentheses: "STUDIO (Program)" gives machine "STUDIO" and source
    // "Program".
    QCOMPARE(info.machine, QStringLiteral("STUDIO"));
    QCOMPARE(info.source, QStringLiteral("Program"));
    // No resolution is involved for a sender of this process: the entry is complete at once, with
    // the loopback host and the registered port.
    QCOMPARE(info.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(info.port, quint16(6402));
    QCOMPARE(info.addresses, addresses({"127.0.0.1"}));
    QVERIFY(info.local);
    SourceInfo found;
    QVERIFY(discovery.lookup(QStringLiteral("studio (program)"), &found));
    QCOMPARE(found.port, quint16(6402));
    QVERIFY(found.local);

    // The same name twice is two registrations; ids are never reused.
    const int second = discovery.registerSource(QStringLiteral("STUDIO (Program)"), 6403, {});
    // The second registration neither replaces the first nor is refused. Both entries exist under
    // ids 1 and 2, with ports 6402 and 6403.
    QCOMPARE(second, 2);
    discovery.unregisterSource(id);
    QVERIFY(discovery.lookup(QStringLiteral("STUDIO (Program)"), &found));
    // Removing id 1 leaves the entry of id 2, so the same name now answers with port 6403. Removal
    // goes by id and not by name.
    QCOMPARE(found.port, quint16(6403));
    // Id 1 is free by now, but the next id is still 3, so an old id kept by a caller cannot hit a
    // newer registration.
    QCOMPARE(discovery.registerSource(QStringLiteral("X (Y)"), 1, {}), 3);
}

void OmtDiscoveryTest::unresolvedInstances()
{
    OmtDiscovery discovery;
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    discovery.onBrowsed(QStringLiteral("CAMERA (One)"), false);
    discovery.onBrowsed(QStringLiteral("Plain"), false);
    // Called on the object's own thread, onBrowsed() sends its signal before it returns, unlike
    // registerSource(), which posts it. No event loop has run here.
    QCOMPARE(sources.count(), 2);
    const QList<SourceInfo> list = discovery.sources();
    QCOMPARE(names(list), (QStringList{"CAMERA (One)", "Plain"}));
    // Port 0 marks an instance that was browsed but has not been resolved yet.
    QCOMPARE(list[0].port, quint16(0));
    QVERIFY(!list[0].resolved());
    QCOMPARE(list[1].machine, QStringLiteral("Plain")); // no "(...)": the whole name
    QCOMPARE(list[1].source, QString());
    // The instance is listed but cannot be looked up until it has somewhere to connect to. The
    // output pointer may be null when only the answer matters.
    QVERIFY(!discovery.lookup(QStringLiteral("CAMERA (One)"), nullptr));

    // Resolved with a host name alone is enough to be found.
    discovery.onResolved(QStringLiteral("CAMERA (One)"), QStringLiteral("camera.local"), 6400, {}, {});
    // The resolution above carried a host and a port but no addresses and no TXT values.
    SourceInfo found;
    QVERIFY(discovery.lookup(QStringLiteral("CAMERA (One)"), &found));
    QCOMPARE(found.host, QStringLiteral("camera.local"));
    QVERIFY(!found.local);

    // Withdrawn: gone, with one signal; withdrawing it again says nothing.
    sources.clear();
    // The withdrawal is spelled in lower case and still removes "CAMERA (One)".
    discovery.onBrowsed(QStringLiteral("camera (one)"), true);
    discovery.onBrowsed(QStringLiteral("camera (one)"), true);
    QCOMPARE(sources.count(), 1);
    QCOMPARE(names(discovery.sources()), QStringList{"Plain"});
}

void OmtDiscoveryTest::localSenderAlsoAnnounced()
{
    OmtDiscovery discovery;
    discovery.registerSource(QStringLiteral("DESK (Program)"), 6400, {});
    discovery.onBrowsed(QStringLiteral("DESK (Program)"), false);
    discovery.onBrowsed(QStringLiteral("ALPHA (Cam)"), false);

    // Before resolution the registry's entry stands for it.
    QList<SourceInfo> list = discovery.sources();
    // DESK is known both from the registry and from browsing but is listed once. ALPHA comes first
    // because of the sorting, although it was announced last.
    QCOMPARE(names(list), (QStringList{"ALPHA (Cam)", "DESK (Program)"}));
    QCOMPARE(list[1].host, QStringLiteral("127.0.0.1"));
    QVERIFY(list[1].local);
    QVERIFY(!list[0].local);

    // After resolution: DNS-SD's host, port and addresses, still local.
    discovery.onResolved(QStringLiteral("DESK (Program)"), QStringLiteral("desk.local"), 6400,
                         addresses({"192.0.2.7", "2001:db8::7"}), {});
    list = discovery.sources();
    QCOMPARE(list.size(), 2);
    // For the list, DNS-SD's resolved data takes the place of the loopback entry, while the local
    // flag still comes from the registry.
    QCOMPARE(list[1].host, QStringLiteral("desk.local"));
    QCOMPARE(list[1].addresses, addresses({"192.0.2.7", "2001:db8::7"}));
    QVERIFY(list[1].local);

    // A lookup finds this process's sender first, at 127.0.0.1, ignoring case.
    SourceInfo found;
    QVERIFY(discovery.lookup(QStringLiteral("desk (PROGRAM)"), &found));
    // List and lookup rank the two origins differently: sources() now shows desk.local for this
    // name, while lookup() returns 127.0.0.1.
    QCOMPARE(found.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(found.addresses, addresses({"127.0.0.1"}));
    QVERIFY(found.local);
}

// Each step changes one field against the state left by the step before, so a rise in the count
// can be pinned on that field.
void OmtDiscoveryTest::resolutionsChangeOnlyWhenTheyDiffer()
{
    OmtDiscovery discovery;
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    const QMap<QString, QString> txt{{"n", "HOST (Cam)"}};
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6400, addresses({"192.0.2.1"}),
                         txt);
    QCOMPARE(sources.count(), 1); // new
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6400, addresses({"192.0.2.1"}),
                         txt);
    QCOMPARE(sources.count(), 1); // the same again
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6400, {}, txt);
    QCOMPARE(sources.count(), 1); // an empty list keeps the addresses
    // The empty list caused no signal and did not erase the stored address either.
    QCOMPARE(discovery.sources().first().addresses, addresses({"192.0.2.1"}));
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6401, {}, txt);
    QCOMPARE(sources.count(), 2); // the port
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6401, {}, {{"n", "x"}});
    QCOMPARE(sources.count(), 3); // the TXT values
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("host.local"), 6401,
                         addresses({"192.0.2.2", "192.0.2.1"}), {{"n", "x"}});
    QCOMPARE(sources.count(), 4); // the addresses
    discovery.onResolved(QStringLiteral("HOST (Cam)"), QStringLiteral("other.local"), 6401, {}, {{"n", "x"}});
    QCOMPARE(sources.count(), 5); // the host
}

void OmtDiscoveryTest::namesFoldCase()
{
    OmtDiscovery discovery;
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    discovery.onBrowsed(QStringLiteral("Studio (Cam)"), false);
    discovery.onBrowsed(QStringLiteral("STUDIO (CAM)"), false);
    // The second announcement has the same folded name, so it updates the existing entry and sends
    // no signal.
    QCOMPARE(sources.count(), 1);
    const QList<SourceInfo> list = discovery.sources();
    // The spelling heard last wins, and the source part below is taken from it: "CAM" and no
    // longer "Cam".
    QCOMPARE(names(list), QStringList{"STUDIO (CAM)"});
    QCOMPARE(list.first().source, QStringLiteral("CAM"));

    // Ordered by the lower-case name.
    discovery.onBrowsed(QStringLiteral("beta (x)"), false);
    discovery.registerSource(QStringLiteral("Alpha (y)"), 6400, {});
    // Compared by character code, "STUDIO" would come before "beta", since capitals sort before
    // small letters. Folding gives alpha, beta, studio.
    QCOMPARE(names(discovery.sources()), (QStringList{"Alpha (y)", "beta (x)", "STUDIO (CAM)"}));
}

// The column names and types have to match the QFETCH lines of displayNames(). The last column is
// the name expected on screen.
void OmtDiscoveryTest::displayNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // The TXT value under "n" replaces the name when the two differ in case alone.
    QTest::newRow("the sender's spelling") << "studio (cam)" << "n" << "STUDIO (Cam)" << "STUDIO (Cam)";
    // "Cam2" is another name and not another spelling, so the instance name is shown.
    QTest::newRow("differs in more than case") << "studio (cam)" << "n" << "STUDIO (Cam2)" << "studio (cam)";
    QTest::newRow("empty value") << "studio (cam)" << "n" << "" << "studio (cam)";
    // TXT keys are compared exactly: "N" does not stand in for "n".
    QTest::newRow("another key") << "studio (cam)" << "N" << "STUDIO (Cam)" << "studio (cam)";
}

void OmtDiscoveryTest::displayNames()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // A bare SourceInfo is enough, since displayName() works from the name and the TXT values
    // alone.
    SourceInfo info;
    info.name = name;
    info.txt.insert(key, value);
    QCOMPARE(info.displayName(), shown);
}

void OmtDiscoveryTest::deviceEndpoints()
{
    OmtDiscovery discovery;
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    QStringList hosts{"unchanged"};
    quint16 port = 99;
    QVERIFY(!discovery.deviceEndpoint(QStringLiteral("pd_one"), &hosts, &port));
    // A failed query leaves the outputs as they were, so a caller must check the return value
    // before using them.
    QCOMPARE(hosts, QStringList{"unchanged"});

    discovery.setDeviceEndpoint(QStringLiteral("pd_one"), {"127.0.0.1", "::1"}, 0); // not sending yet
    QVERIFY(discovery.deviceEndpoint(QStringLiteral("pd_one"), &hosts, &port));
    QCOMPARE(hosts, (QStringList{"127.0.0.1", "::1"}));
    // An endpoint with port 0 is found and returns true, so a true result alone does not mean
    // there is a port to connect to.
    QCOMPARE(port, quint16(0));
    QVERIFY(!discovery.deviceEndpoint(QStringLiteral("PD_ONE"), nullptr, nullptr)); // exact ids

    discovery.setDeviceEndpoint(QStringLiteral("pd_one"), {"127.0.0.1"}, 7000);
    // Setting the id again replaces the entry. Either output may be null when the caller does not
    // need it.
    QVERIFY(discovery.deviceEndpoint(QStringLiteral("pd_one"), nullptr, &port));
    QCOMPARE(port, quint16(7000));
    QVERIFY(discovery.sources().isEmpty()); // never listed
    discovery.clearDeviceEndpoint(QStringLiteral("pd_one"));
    QVERIFY(!discovery.deviceEndpoint(QStringLiteral("pd_one"), nullptr, nullptr));
    QCoreApplication::processEvents();
    // The event loop has just run, so a posted signal would have arrived by now. Device endpoints
    // send none.
    QCOMPARE(sources.count(), 0);
}

void OmtDiscoveryTest::unregistering()
{
    BackendLog log;
    OmtDiscovery discovery;
    discovery.setBackend(std::make_unique<ScriptedBackend>(&log));
    const int id = discovery.registerSource(QStringLiteral("DESK (Out)"), 6405, {});
    // Registering reaches the backend at once and without an acquire(): advertising does not
    // depend on browsing.
    QCOMPARE(log.registered, QStringList{"DESK (Out) _omt._tcp 6405"});
    QSignalSpy sources(&discovery, &OmtDiscovery::sourcesChanged);
    // Wait for the signal of the registration here, or it would arrive after the clear() below and
    // be counted against the unknown id.
    QTRY_COMPARE(sources.count(), 1);

    sources.clear();
    // The id is 1, so 11 was never handed out. Removing it must reach neither the backend nor the
    // listeners.
    discovery.unregisterSource(id + 10);
    QCoreApplication::processEvents();
    QCOMPARE(sources.count(), 0);
    QVERIFY(log.unregistered.isEmpty());

    discovery.unregisterSource(id);
    // Id 1 is translated to handle 41, the value registerService() returned for it.
    QCOMPARE(log.unregistered, QList<int>{41}); // the backend's handle
    QTRY_COMPARE(sources.count(), 1);
    QCoreApplication::processEvents();
    // The second run of the event loop shows that one removal posts one signal and no late second
    // one.
    QCOMPARE(sources.count(), 1);
    QVERIFY(discovery.sources().isEmpty());
}

void OmtDiscoveryTest::failedAdvertisement()
{
    BackendLog log;
    // Kept on the heap so the test can destroy it halfway while the log lives on to record what
    // the destructor does.
    auto discovery = std::make_unique<OmtDiscovery>();
    discovery->setBackend(std::make_unique<ScriptedBackend>(&log));
    discovery->registerSource(QStringLiteral("DESK (Out)"), 6405, {});
    discovery->registerSource(QStringLiteral("DESK (Two)"), 6406, {});
    QSignalSpy status(discovery.get(), &OmtDiscovery::statusChanged);
    // The saved callback belongs to "DESK (Two)", the second registration, which is why the status
    // names that sender. It is called from another thread, so the status changes once the event
    // loop runs.
    std::thread([&] { log.done(false, QStringLiteral("DNS-SD error -65540")); }).join();
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(discovery->status(), QStringLiteral("DESK (Two): DNS-SD error -65540"));
    std::thread([&] { log.done(true, QString()); }).join();
    QCoreApplication::processEvents();
    QCOMPARE(status.count(), 1); // success changes nothing

    // Going, the object withdraws what it advertised.
    discovery.reset();
    // Both handles are withdrawn in the order of registration, including the one whose
    // advertisement failed.
    QCOMPARE(log.unregistered, (QList<int>{41, 42}));
    // The destructor stops the backend although nothing was acquired here, so a backend has to
    // accept a stop without a start.
    QCOMPARE(log.stops, 1);
}

void OmtDiscoveryTest::resultsArriveFromTheBackendsThread()
{
    BackendLog log;
    auto discovery = std::make_unique<OmtDiscovery>();
    discovery->setBackend(std::make_unique<ScriptedBackend>(&log));
    // The callbacks reach the log through startBrowse(), so this has to come before the thread
    // uses them.
    discovery->acquire();
    QSignalSpy sources(discovery.get(), &OmtDiscovery::sourcesChanged);
    QSignalSpy status(discovery.get(), &OmtDiscovery::statusChanged);
    std::thread([&] {
        log.callbacks.browsed(QStringLiteral("CAM (A)"), false);
        log.callbacks.resolved(QStringLiteral("CAM (A)"), QStringLiteral("cam.local"), 6400,
                               addresses({"192.0.2.9"}), {});
        log.callbacks.failed(QStringLiteral("DNS-SD error -65563"));
    }).join();
    QVERIFY(discovery->sources().isEmpty()); // posted, not yet handled
    // One signal for the browsed instance and one for its resolution. The failure changes the
    // status and adds nothing to this count.
    QTRY_COMPARE(sources.count(), 2);
    QVERIFY(discovery->lookup(QStringLiteral("CAM (A)"), nullptr));
    QCOMPARE(status.count(), 1);
    QCOMPARE(discovery->status(), QStringLiteral("DNS-SD error -65563"));

    // Once the object is gone its callbacks post nothing.
    const platform::dnssd::Callbacks callbacks = log.callbacks;
    // The copied callbacks outlive the object, as they can in a backend thread that is still
    // finishing. Calling one must not touch the destroyed object.
    discovery.reset();
    std::thread([&] { callbacks.browsed(QStringLiteral("CAM (B)"), false); }).join();
    QCoreApplication::processEvents();
}

void OmtDiscoveryTest::resolveAgain()
{
    BackendLog log;
    OmtDiscovery discovery;
    discovery.setBackend(std::make_unique<ScriptedBackend>(&log));
    // Fed straight to the object, so there are instances to resolve although no browse has
    // started.
    discovery.onBrowsed(QStringLiteral("B (x)"), false);
    discovery.onBrowsed(QStringLiteral("A (y)"), false);
    discovery.resolveAgain(); // not browsing
    QCOMPARE(log.refreshes, 0);
    discovery.acquire();
    discovery.resolveAgain();
    QCOMPARE(log.refreshes, 1);
    // One pass refreshes the browse and asks for the instances one by one, in name order and not
    // in the order they were announced.
    QCOMPARE(log.resolves, (QStringList{"A (y)", "B (x)"}));
    QCOMPARE(OmtDiscovery::kReresolveMs, 20000);
}

void OmtDiscoveryTest::oneProcessWideObject()
{
    OmtDiscovery* first = OmtDiscovery::instance();
    QCOMPARE(OmtDiscovery::instance(), first);
    // The application owns the object as its parent and would delete it at the end if nobody did
    // so before.
    QCOMPARE(first->parent(), QCoreApplication::instance());
    // Asked first from another thread, it still lives on the main thread.
    delete first;
    // Deleting the object also made instance() forget it. The call from the thread therefore
    // builds a new one and does not return a dangling pointer.
    OmtDiscovery* made = nullptr;
    std::thread([&] { made = OmtDiscovery::instance(); }).join();
    QVERIFY(made);
    // A QObject belongs to the thread that creates it unless it is moved. Left on the finished
    // thread it would get no posted events.
    QCOMPARE(made->thread(), QCoreApplication::instance()->thread());
    QCOMPARE(OmtDiscovery::instance(), made);
    delete made;
}

// Creates a QCoreApplication without a GUI, which the posted calls and instance() rely on. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(OmtDiscoveryTest)
#include "tst_omtdiscovery.moc"
