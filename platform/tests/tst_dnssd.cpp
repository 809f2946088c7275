// The DNS-SD backend's rules over a scripted driver: browsing replaced,
// add and remove counts per announcement, resolutions of two address
// families merged (IPv4 first, link-local left out), host names, TXT values
// both ways, registration handles and their one answer, error texts. Then,
// where an avahi-daemon answers, one service registered and found through
// the daemon.
#include "platform/dnssd_linux.h"

#include <QMutex>
#include <QTest>

#include <unistd.h>

using namespace tolv::platform;
using dnssd::Family;
using dnssd::Found;
using dnssd::LinuxBackend;
using dnssd::RequestKey;

namespace {

// One resolver the backend asked for. The copy outlives the call, so a test can check the
// arguments later and pass key to resolverEvent to answer exactly this request. Each resolution
// that starts fully adds two of these, one per family.
struct ResolveCall {
    RequestKey key;
    int interface;
    int protocol;
    Family family;
    QByteArray name;
    QByteArray type;
    QByteArray domain;
};

// One registration the backend asked for, recorded even when the driver then refuses it. Its key
// is what a test hands to publishEvent to play the daemon's answer.
struct PublishCall {
    RequestKey key;
    QByteArray name;
    QByteArray type;
    quint16 port;
    QList<QByteArray> txt;
};

// Records what the backend asks and answers as scripted; events are sent
// by the test through the backend's event entries.
class FakeDriver final : public dnssd::Driver {
public:
    // Set by attach, not owned: the backend owns this driver, so the pointer only goes back to the
    // owner.
    LinuxBackend* backend = nullptr;
    int runs = 0;
    QList<QByteArray> browses;
    // What browse returns: 0 starts the browse, and a negative code makes startBrowse fail with
    // that code's text.
    int browseResult = 0;
    int stops = 0;
    QList<ResolveCall> resolves;
    // Index 0 refuses IPv4 resolvers and index 1 IPv6 ones. A refused call is not recorded in
    // resolves, so the list counts just the resolvers that started.
    bool failResolve[2] = {false, false};
    QList<PublishCall> publishes;
    int publishResult = 0;
    QList<RequestKey> cancels;
    // This and the next two pointers lead to variables of the test. The driver dies with the
    // backend, so its records could not be read through driver_ afterwards; the destructor copies
    // them out where a pointer is set.
    bool* destroyed = nullptr;
    QList<RequestKey>* finalCancels = nullptr;
    int* finalStops = nullptr;

    ~FakeDriver() override
    {
        if (destroyed)
            *destroyed = true;
        if (finalCancels)
            *finalCancels = cancels;
        if (finalStops)
            *finalStops = stops;
    }
    void attach(LinuxBackend* b) override { backend = b; }
    void run(const std::function<void()>& body) override
    {
        // The body runs at once on the calling thread, so whatever the backend does inside it is
        // finished when the backend's method returns, and the tests can check results without
        // waiting.
        ++runs;
        body();
    }
    int browse(const QByteArray& type) override
    {
        browses.append(type);
        return browseResult;
    }
    void stopBrowse() override { ++stops; }
    bool resolve(RequestKey key, int interface, int protocol, Family family, const QByteArray& name,
                 const QByteArray& type, const QByteArray& domain) override
    {
        // The refusal comes before the append. This keeps the positions in resolves predictable:
        // after a refused IPv6 lookup the next entry belongs to the next resolver that did start.
        if (failResolve[family == Family::IPv4 ? 0 : 1])
            return false;
        resolves.append(ResolveCall{key, interface, protocol, family, name, type, domain});
        return true;
    }
    int publish(RequestKey key, const QByteArray& name, const QByteArray& type, quint16 port,
                const QList<QByteArray>& txt) override
    {
        // Recorded before the result is returned, unlike in resolve. A refused registration
        // therefore takes a place in publishes, and a test can still send an answer for its key.
        publishes.append(PublishCall{key, name, type, port, txt});
        return publishResult;
    }
    void cancel(RequestKey key) override { cancels.append(key); }
};

// One report of the resolved callback, with its arguments copied so that they stay valid after the
// callback has returned.
struct Resolved {
    QString name;
    QString host;
    quint16 port;
    QList<QHostAddress> addresses;
    QMap<QString, QString> txt;
};

// What the callbacks received.
struct Events {
    QStringList browsed; // "+name" and "-name"
    QList<Resolved> resolved;
    QStringList failed;

    // The returned functions keep a pointer to this object, so it must stay where it is for as
    // long as the backend may call them. Copying an Events does not redirect callbacks made
    // earlier.
    dnssd::Callbacks callbacks()
    {
        dnssd::Callbacks c;
        c.browsed = [this](const QString& name, bool removed) {
            // The sign puts the removed flag and the name into one string, so a single list
            // comparison checks names, kinds of event and their order.
            browsed.append((removed ? QLatin1Char('-') : QLatin1Char('+')) + name);
        };
        c.resolved = [this](const QString& name, const QString& host, quint16 port,
                            const QList<QHostAddress>& addresses, const QMap<QString, QString>& txt) {
            resolved.append(Resolved{name, host, port, addresses, txt});
        };
        c.failed = [this](const QString& error) { failed.append(error); };
        return c;
    }
};

// Builds one resolver answer. The address goes through QHostAddress, so text that is no address
// gives a null one, which is how the tests make an answer without a usable address.
Found found(const char* host, quint16 port, const char* address, QList<QByteArray> txt = {})
{
    Found f;
    f.host = host;
    f.port = port;
    f.address = QHostAddress(QLatin1String(address));
    f.txt = std::move(txt);
    return f;
}

} // namespace

class DnssdTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void errorTexts();
    void browseReplaced();
    void browseFailures();
    void addsAndRemoves();
    void addressOrder_data();
    void addressOrder();
    void resolutionFailures();
    void hostNames_data();
    void hostNames();
    void txtValues();
    void registrationHandles();
    void registrationAnswers();
    void stopAndDestroy();
    void withDaemon();

private:
    // Points into the driver that backend_ owns. It is valid only while backend_ lives, and
    // cleanup clears it.
    FakeDriver* driver_ = nullptr;
    std::unique_ptr<LinuxBackend> backend_;
    // The target of most callbacks. init assigns a new value to it instead of making a new object,
    // so its address stays the same.
    Events events_;
};

// Gives each test a new backend over a new driver, so handles start at 1 and the call records are
// empty. The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
// comparison shows that attach has already run when the constructor returns.
void DnssdTest::init()
{
    auto driver = std::make_unique<FakeDriver>();
    driver_ = driver.get();
    backend_ = std::make_unique<LinuxBackend>(std::move(driver));
    QCOMPARE(driver_->backend, backend_.get());
    events_ = Events();
}

// Destroys the backend while events_ still exists, so a callback made during its destruction would
// still have a target.
void DnssdTest::cleanup()
{
    backend_.reset();
    driver_ = nullptr;
}

// One code has a text of its own; the others are expected as a general text with the number in it.
// The same general form comes back in the browse and registration tests.
void DnssdTest::errorTexts()
{
    QCOMPARE(dnssd::errorText(-65570), QStringLiteral("Local Network permission denied (kDNSServiceErr_PolicyDenied)"));
    QCOMPARE(dnssd::errorText(-65537), QStringLiteral("DNS-SD error -65537"));
    QCOMPARE(dnssd::errorText(-26), QStringLiteral("DNS-SD error -26"));
}

// Starting a second browse takes the first one's place: its callbacks get nothing more, and its
// type is no longer used for resolving. A successful start leaves the error string as it was,
// which the preset text makes visible.
void DnssdTest::browseReplaced()
{
    Events first;
    QString error = QStringLiteral("untouched");
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), first.callbacks(), &error));
    QCOMPARE(error, QStringLiteral("untouched"));
    QVERIFY(backend_->startBrowse(QStringLiteral("_other._tcp"), events_.callbacks(), &error));
    QCOMPARE(driver_->browses, (QList<QByteArray>{"_omt._tcp", "_other._tcp"}));

    backend_->browseEvent(2, 0, "Cam", "local", true);
    QVERIFY(first.browsed.isEmpty());
    // One announcement gives one "+" event and also starts two resolvers, IPv4 and IPv6, without
    // the test calling resolve.
    QCOMPARE(events_.browsed, QStringList{QStringLiteral("+Cam")});
    // The resolve asks for the type of the second browse.
    QCOMPARE(driver_->resolves.size(), 2);
    QCOMPARE(driver_->resolves[0].type, QByteArray("_other._tcp"));
    QVERIFY(backend_->refresh());
}

void DnssdTest::browseFailures()
{
    driver_->browseResult = -26;
    QString error;
    QVERIFY(!backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), &error));
    QCOMPARE(error, QStringLiteral("DNS-SD error -26"));
    // The error pointer is optional: the same failure with nullptr must return false without
    // writing through it.
    QVERIFY(!backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    driver_->browseResult = 0;
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), &error));
    // A failure after a successful start has no return value to travel in, so it arrives through
    // the failed callback, with the same wording as a failed start.
    backend_->browseFailed(-23);
    QCOMPARE(events_.failed, QStringList{QStringLiteral("DNS-SD error -23")});
}

void DnssdTest::addsAndRemoves()
{
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    // Announced on two interfaces: reported and resolved for each.
    backend_->browseEvent(2, 0, "STUDIO (Cam)", "local", true);
    backend_->browseEvent(3, 1, "STUDIO (Cam)", "local", true);
    QCOMPARE(events_.browsed, (QStringList{QStringLiteral("+STUDIO (Cam)"), QStringLiteral("+STUDIO (Cam)")}));
    QCOMPARE(driver_->resolves.size(), 4);
    // Calls 0 and 1 come from the announcement on interface 2, calls 2 and 3 from the one on
    // interface 3. Within each pair the even call is IPv4 and the odd one IPv6. Other tests rely
    // on this order when they pick resolves[0] as the IPv4 request.
    for (int i = 0; i < 4; ++i) {
        const ResolveCall& call = driver_->resolves[i];
        QCOMPARE(call.interface, i < 2 ? 2 : 3);
        QCOMPARE(call.protocol, i < 2 ? 0 : 1);
        QCOMPARE(call.family, i % 2 == 0 ? Family::IPv4 : Family::IPv6);
        QCOMPARE(call.name, QByteArray("STUDIO (Cam)"));
        QCOMPARE(call.domain, QByteArray("local"));
    }
    // Gone from one interface: still there. Gone from the second: removed.
    backend_->browseEvent(2, 0, "STUDIO (Cam)", "local", false);
    // The count went from 2 to 1, so no event was added; the next removal takes it to 0 and is the
    // one reported.
    QCOMPARE(events_.browsed.size(), 2);
    backend_->browseEvent(3, 1, "STUDIO (Cam)", "local", false);
    QCOMPARE(events_.browsed.last(), QStringLiteral("-STUDIO (Cam)"));
    QCOMPARE(events_.browsed.size(), 3);
    // A removal of a name never added is reported, and the count never goes below 0.
    backend_->browseEvent(2, 0, "Other", "local", false);
    QCOMPARE(events_.browsed.last(), QStringLiteral("-Other"));
    // Had the stray removal left the count at -1, this add would bring it to 0 and the counting
    // would be off by one from here on. Entries 0 to 3 of the list are the two adds and the two
    // removals above, so mid(4) holds just this pair.
    backend_->browseEvent(2, 0, "Other", "local", true);
    backend_->browseEvent(2, 0, "Other", "local", false);
    QCOMPARE(events_.browsed.mid(4), (QStringList{QStringLiteral("+Other"), QStringLiteral("-Other")}));
}

// In each row "first" is the IPv6 resolver's answer, sent first, and "second" the IPv4 resolver's.
// The answers thus arrive in the opposite order to the expected list, so a backend that merely
// appended addresses would fail the first row.
void DnssdTest::addressOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("IPv6 first, IPv4 to the front") << "2001:db8::5"
                                                   << "192.168.1.20" << QStringList{"192.168.1.20", "2001:db8::5"};
    QTest::newRow("IPv6 link-local left out") << "fe80::1"
                                              << "192.168.1.20" << QStringList{"192.168.1.20"};
    QTest::newRow("IPv4 link-local left out") << "2001:db8::5"
                                              << "169.254.3.4" << QStringList{"2001:db8::5"};
    QTest::newRow("null left out") << ""
                                   << "10.0.0.7" << QStringList{"10.0.0.7"};
    // Even with no address left the resolution is reported, with an empty list. That differs from
    // both lookups failing, where nothing is reported.
    QTest::newRow("nothing usable") << "fe80::1"
                                    << "" << QStringList{};
}

void DnssdTest::addressOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, addresses);
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    backend_->resolve(QStringLiteral("Cam"));
    QCOMPARE(driver_->resolves.size(), 2);
    // A resolve by name alone has no announcement to take an interface, protocol or domain from,
    // so any interface, any protocol and "local" are asked for.
    QCOMPARE(driver_->resolves[0].interface, dnssd::kAnyInterface);
    QCOMPARE(driver_->resolves[0].protocol, dnssd::kAnyProtocol);
    QCOMPARE(driver_->resolves[0].domain, QByteArray("local"));
    // Taken out by position: the IPv4 request comes first. The keys are needed again below, to
    // check the cancels and to send a late answer.
    const RequestKey v4 = driver_->resolves[0].key;
    const RequestKey v6 = driver_->resolves[1].key;

    Found a = found("studio.local", 6400, first.toLatin1().constData());
    backend_->resolverEvent(v6, &a);
    QVERIFY(events_.resolved.isEmpty()); // waits for the other family
    Found b = found("studio.local", 6400, second.toLatin1().constData());
    backend_->resolverEvent(v4, &b);
    QCOMPARE(events_.resolved.size(), 1);
    QStringList got;
    for (const QHostAddress& address : events_.resolved[0].addresses)
        got << address.toString();
    QCOMPARE(got, addresses);
    QCOMPARE(events_.resolved[0].name, QStringLiteral("Cam"));
    QCOMPARE(events_.resolved[0].port, quint16(6400));
    // Both resolvers are ended, and a late answer changes nothing.
    QVERIFY(driver_->cancels.contains(v4) && driver_->cancels.contains(v6));
    backend_->resolverEvent(v4, &b);
    QCOMPARE(events_.resolved.size(), 1);
}

void DnssdTest::resolutionFailures()
{
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    // Both lookups fail: nothing is reported.
    backend_->resolve(QStringLiteral("Gone"));
    // A null Found stands for a lookup that ended without an answer. It still counts as that
    // family's end, so the second null finishes the resolution.
    backend_->resolverEvent(driver_->resolves[0].key, nullptr);
    backend_->resolverEvent(driver_->resolves[1].key, nullptr);
    QVERIFY(events_.resolved.isEmpty());

    // One family times out: the other's answer is reported alone.
    backend_->resolve(QStringLiteral("Half"));
    Found a = found("half.local.", 6401, "10.1.2.3", {"n=Half"});
    // Entries 0 and 1 belong to "Gone", so "Half" has 2 and 3. The first answer is held back until
    // the null for the other family arrives; then one report goes out.
    backend_->resolverEvent(driver_->resolves[2].key, &a);
    backend_->resolverEvent(driver_->resolves[3].key, nullptr);
    QCOMPARE(events_.resolved.size(), 1);
    QCOMPARE(events_.resolved[0].host, QStringLiteral("half.local"));
    QCOMPARE(events_.resolved[0].addresses, QList<QHostAddress>{QHostAddress(QStringLiteral("10.1.2.3"))});

    // A resolver that cannot start: the resolution finishes with the one that did.
    driver_->failResolve[1] = true;
    backend_->resolve(QStringLiteral("One"));
    // Only the IPv4 resolver was recorded, as entry 4. Its answer alone must complete the
    // resolution, since no event will come for a resolver that did not start.
    QCOMPARE(driver_->resolves.size(), 5);
    Found c = found("one.local", 6402, "10.1.2.4");
    backend_->resolverEvent(driver_->resolves[4].key, &c);
    QCOMPARE(events_.resolved.size(), 2);
    QCOMPARE(events_.resolved[1].name, QStringLiteral("One"));

    // Neither starts: dropped without a report.
    driver_->failResolve[0] = true;
    backend_->resolve(QStringLiteral("None"));
    QCOMPARE(driver_->resolves.size(), 5);
    QCOMPARE(events_.resolved.size(), 2);
}

void DnssdTest::hostNames_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("host");
    QTest::newRow("trailing dot") << QByteArray("studio.local.") << QStringLiteral("studio.local");
    QTest::newRow("no trailing dot") << QByteArray("studio.local") << QStringLiteral("studio.local");
    // At most one dot is taken off the end: "a.." becomes "a.", not "a".
    QTest::newRow("one dot only") << QByteArray("a..") << QStringLiteral("a.");
    QTest::newRow("UTF-8") << QByteArray("스튜디오.local.") << QString::fromUtf8("스튜디오.local");
}

void DnssdTest::hostNames()
{
    QFETCH(QByteArray, target);
    QFETCH(QString, host);
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    backend_->browseEvent(2, 0, "Cam", "local", true);
    Found a = found(target.constData(), 1, "10.0.0.1");
    backend_->resolverEvent(driver_->resolves[0].key, &a);
    // Ends the IPv6 lookup without an answer. Without this the report would wait for the second
    // family and the list would still be empty.
    backend_->resolverEvent(driver_->resolves[1].key, nullptr);
    QCOMPARE(events_.resolved.size(), 1);
    QCOMPARE(events_.resolved[0].host, host);
}

void DnssdTest::txtValues()
{
    // Received: a later equal key wins, a key alone has an empty value, an
    // item without a key is skipped, and values keep their own '='.
    const QMap<QString, QString> map
        = LinuxBackend::txtMap({"n=STUDIO (Cam)", "flag", "n=later", "=bad", "k=v=w", QByteArray("u=\xEC\xB9\xB4")});
    QCOMPARE(map.value(QStringLiteral("n")), QStringLiteral("later"));
    QVERIFY(map.contains(QStringLiteral("flag")));
    QCOMPARE(map.value(QStringLiteral("flag")), QString());
    QCOMPARE(map.value(QStringLiteral("k")), QStringLiteral("v=w"));
    QCOMPARE(map.value(QStringLiteral("u")), QString::fromUtf8("카"));
    // Six items went in: the second "n" replaced the first and "=bad" was dropped, which leaves n,
    // flag, k and u.
    QCOMPARE(map.size(), 4);

    // Registered: every value cut to at most 255 bytes, never inside a
    // character (a cut at 255 would keep two of the 52nd's three bytes).
    const QString longText = QString(100, QLatin1Char('a')) + QString::fromUtf8("카").repeated(60); // 280 bytes
    const QList<QByteArray> items = LinuxBackend::txtItems({{QStringLiteral("n"), longText},
                                                            {QStringLiteral("e"), QString()},
                                                            {QStringLiteral("s"), QStringLiteral("x")}});
    // The items come out in key order, e, n, s, and not as written above. An empty value keeps its
    // "=", so "e" becomes "e=".
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], QByteArray("e="));
    // 100 bytes of "a" and 51 characters of 3 bytes make 253; a 52nd character would end at byte
    // 256. With "n=" in front the item is 255 bytes long.
    QCOMPARE(items[1], QByteArray("n=") + longText.toUtf8().left(100 + 51 * 3));
    QCOMPARE(items[1].size(), 2 + 253);
    QCOMPARE(items[2], QByteArray("s=x"));

    // Both through the backend.
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    QVERIFY(backend_->registerService(QStringLiteral("STUDIO (Cam)"), QStringLiteral("_omt._tcp"), 6400,
                                      {{QStringLiteral("n"), longText}}, nullptr)
            > 0);
    QCOMPARE(driver_->publishes[0].txt, QList<QByteArray>{QByteArray("n=") + longText.toUtf8().left(100 + 51 * 3)});
    backend_->resolve(QStringLiteral("Cam"));
    Found a = found("h", 1, "10.0.0.1", {"n=Cam", "n=Cam 2"});
    backend_->resolverEvent(driver_->resolves[0].key, &a);
    Found b = found("h", 1, "2001:db8::1", {"n=ignored"});
    backend_->resolverEvent(driver_->resolves[1].key, &b);
    // Two rules meet here: within the first answer the later "n" wins, and the TXT values of the
    // answer that came second do not replace those already held.
    QCOMPARE(events_.resolved[0].txt.value(QStringLiteral("n")), QStringLiteral("Cam 2"));
}

void DnssdTest::registrationHandles()
{
    QStringList answers;
    auto done = [&answers](bool ok, const QString& error) { answers << (ok ? QStringLiteral("ok") : error); };
    QCOMPARE(backend_->registerService(QStringLiteral("A"), QStringLiteral("_omt._tcp"), 6400, {}, done), 1);
    QCOMPARE(backend_->registerService(QStringLiteral("B"), QStringLiteral("_omt._tcp"), 6401, {}, done), 2);
    // publishes keeps the order of the calls, so entry 1 is "B", whose handle is 2: handles start
    // at 1, list positions at 0.
    QCOMPARE(driver_->publishes[1].name, QByteArray("B"));
    QCOMPARE(driver_->publishes[1].type, QByteArray("_omt._tcp"));
    QCOMPARE(driver_->publishes[1].port, quint16(6401));

    // A registration that cannot start: handle 0, no answer, no number used.
    driver_->publishResult = -26;
    QCOMPARE(backend_->registerService(QStringLiteral("C"), QStringLiteral("_omt._tcp"), 6402, {}, done), 0);
    // Entry 2 is the refused "C", which the driver recorded all the same. An answer for its key
    // must reach no callback, and "D" then gets handle 3, not 4.
    backend_->publishEvent(driver_->publishes[2].key, 0);
    driver_->publishResult = 0;
    QCOMPARE(backend_->registerService(QStringLiteral("D"), QStringLiteral("_omt._tcp"), 6403, {}, done), 3);
    QVERIFY(answers.isEmpty());

    // 0 and unknown handles do nothing; a known one ends its request once.
    backend_->unregisterService(0);
    backend_->unregisterService(99);
    QVERIFY(driver_->cancels.isEmpty());
    backend_->unregisterService(2);
    // The caller's handle is turned into the driver's key: withdrawing handle 2 cancels the
    // request recorded for "B". The second call finds nothing to end, so the list stays at one
    // entry.
    QCOMPARE(driver_->cancels, QList<RequestKey>{driver_->publishes[1].key});
    backend_->unregisterService(2);
    QCOMPARE(driver_->cancels.size(), 1);
    // A withdrawn registration's late answer reaches nobody.
    backend_->publishEvent(driver_->publishes[1].key, 0);
    QVERIFY(answers.isEmpty());
}

void DnssdTest::registrationAnswers()
{
    QStringList answers;
    auto done = [&answers](bool ok, const QString& error) { answers << (ok ? QStringLiteral("ok") : error); };
    QCOMPARE(backend_->registerService(QStringLiteral("A"), QStringLiteral("_omt._tcp"), 6400, {}, done), 1);
    QCOMPARE(backend_->registerService(QStringLiteral("B"), QStringLiteral("_omt._tcp"), 6401, {}, done), 2);
    // The first answer counts, whether good or bad. "A" gets 0 and then -15 and reports "ok"; "B"
    // gets -15 and then 0 and reports the error. Two registrations give two answers from four
    // events.
    backend_->publishEvent(driver_->publishes[0].key, 0);
    backend_->publishEvent(driver_->publishes[0].key, -15); // later answers call nothing
    backend_->publishEvent(driver_->publishes[1].key, -15);
    backend_->publishEvent(driver_->publishes[1].key, 0);
    QCOMPARE(answers, (QStringList{QStringLiteral("ok"), QStringLiteral("DNS-SD error -15")}));
    // The failed registration stays until it is withdrawn.
    backend_->unregisterService(2);
    QCOMPARE(driver_->cancels, QList<RequestKey>{driver_->publishes[1].key});
}

void DnssdTest::stopAndDestroy()
{
    QVERIFY(backend_->startBrowse(QStringLiteral("_omt._tcp"), events_.callbacks(), nullptr));
    backend_->browseEvent(2, 0, "Cam", "local", true);
    backend_->stopBrowse();
    QCOMPARE(driver_->stops, 1);
    // A resolution under way still reports after the browse stopped.
    Found a = found("cam.local", 6400, "10.0.0.9");
    backend_->resolverEvent(driver_->resolves[0].key, &a);
    backend_->resolverEvent(driver_->resolves[1].key, nullptr);
    QCOMPARE(events_.resolved.size(), 1);

    // Opens new requests for the destructor to end: two resolvers, entries 2 and 3, and one
    // registration. The earlier pair, entries 0 and 1, is already finished. The registration is
    // made without a callback, which is allowed.
    backend_->browseEvent(2, 0, "Other", "local", true);
    QCOMPARE(backend_->registerService(QStringLiteral("A"), QStringLiteral("_omt._tcp"), 6400, {}, nullptr), 1);
    QList<RequestKey> open{driver_->resolves[2].key, driver_->resolves[3].key, driver_->publishes[0].key};
    // Cancels made so far belong to the finished resolution. Remembering their number lets the
    // check below look only at what the destructor adds.
    const qsizetype before = driver_->cancels.size();
    bool destroyed = false;
    QList<RequestKey> cancelled;
    int stops = 0;
    driver_->destroyed = &destroyed;
    driver_->finalCancels = &cancelled;
    driver_->finalStops = &stops;
    // The destructor stops the browse and ends every open request, then the driver.
    backend_.reset();
    QVERIFY(destroyed);
    // One stop from the explicit stopBrowse above and one from the destructor, which stops again
    // although the browse had already been stopped.
    QCOMPARE(stops, 2);
    QList<RequestKey> ended = cancelled.mid(before);
    // Both lists are sorted because the order in which the destructor ends the requests is not
    // part of the rule. Equal lists then mean that each open request was cancelled exactly once
    // and no other was.
    std::sort(ended.begin(), ended.end());
    std::sort(open.begin(), open.end());
    QCOMPARE(ended, open);
}

void DnssdTest::withDaemon()
{
    std::unique_ptr<dnssd::Backend> backend = dnssd::createBackend();
    // Without a backend the reason must be in status(), ending in the error code. The test is
    // skipped only after that text has been checked, so a machine without the daemon still tests
    // something.
    if (!backend) {
        QVERIFY2(dnssd::status().startsWith(QStringLiteral("Avahi DNS-SD (avahi-daemon): DNS-SD error -")),
                 qPrintable(dnssd::status()));
        QSKIP("no avahi-daemon answers");
    }
    QCOMPARE(dnssd::status(), QStringLiteral("Avahi DNS-SD (avahi-daemon)"));

    // Shared by the callbacks and the test body. Both lock the mutex around each use, so the lists
    // can be read while events arrive, even from another thread.
    struct Seen {
        QMutex mutex;
        QStringList browsed;
        QList<Resolved> resolved;
        QString registered;
    } seen;
    const QString type = QStringLiteral("_zevo-test._tcp");
    // The process id keeps the names of test runs on the same network apart, so one run does not
    // find another's service.
    const QString name = QStringLiteral("ZEVO test %1").arg(getpid());
    dnssd::Callbacks callbacks;
    callbacks.browsed = [&seen](const QString& n, bool removed) {
        QMutexLocker lock(&seen.mutex);
        seen.browsed << (removed ? QLatin1Char('-') : QLatin1Char('+')) + n;
    };
    callbacks.resolved = [&seen](const QString& n, const QString& host, quint16 port,
                                 const QList<QHostAddress>& addresses, const QMap<QString, QString>& txt) {
        QMutexLocker lock(&seen.mutex);
        seen.resolved.append(Resolved{n, host, port, addresses, txt});
    };
    QString error;
    QVERIFY2(backend->startBrowse(type, callbacks, &error), qPrintable(error));
    const int handle
        = backend->registerService(name, type, 6499, {{QStringLiteral("n"), name}}, [&seen](bool ok, const QString& e) {
              QMutexLocker lock(&seen.mutex);
              seen.registered = ok ? QStringLiteral("ok") : e;
          });
    QCOMPARE(handle, 1);
    // Gives 0 until the service has been resolved, so it can be polled. The port is cast to int
    // because both returns of the lambda must have the same type.
    auto resolvedPort = [&] {
        QMutexLocker lock(&seen.mutex);
        for (const Resolved& r : seen.resolved)
            if (r.name == name)
                return int(r.port);
        return 0;
    };
    QTRY_COMPARE_WITH_TIMEOUT(resolvedPort(), 6499, 15000);
    {
        QMutexLocker lock(&seen.mutex);
        QCOMPARE(seen.registered, QStringLiteral("ok"));
        QVERIFY(seen.browsed.contains(QLatin1Char('+') + name));
        for (const Resolved& r : seen.resolved) {
            if (r.name != name)
                continue;
            QCOMPARE(r.txt.value(QStringLiteral("n")), name);
            QVERIFY(!r.host.isEmpty() && !r.host.endsWith(QLatin1Char('.')));
            bool sawIPv6 = false;
            for (const QHostAddress& address : r.addresses) {
                QVERIFY(!address.isNull() && !address.isLinkLocal());
                const bool v4 = address.protocol() == QAbstractSocket::IPv4Protocol;
                QVERIFY2(!(v4 && sawIPv6), "an IPv4 address after an IPv6 one");
                // Stays true from the first IPv6 address on, so an IPv4 address anywhere later in
                // the list fails, not just one directly after it.
                sawIPv6 = sawIPv6 || !v4;
            }
        }
    }
    // The same name again: the daemon's alternative is registered beside it.
    QString second;
    // The name is taken by the first registration, yet the answer expected is "ok" and not an
    // error, with a handle of its own, so both can be withdrawn separately.
    const int again = backend->registerService(name, type, 6498, {}, [&seen, &second](bool ok, const QString& e) {
        QMutexLocker lock(&seen.mutex);
        second = ok ? QStringLiteral("ok") : e;
    });
    QCOMPARE(again, 2);
    auto secondAnswer = [&] {
        QMutexLocker lock(&seen.mutex);
        return second;
    };
    QTRY_COMPARE_WITH_TIMEOUT(secondAnswer(), QStringLiteral("ok"), 15000);
    backend->unregisterService(again);
    backend->unregisterService(handle);
    auto removed = [&] {
        QMutexLocker lock(&seen.mutex);
        // contains compares whole entries, so the removal of the second service under its other
        // name does not satisfy this. The browse has to run until the removal has been seen, which
        // is why it is stopped last.
        return seen.browsed.contains(QLatin1Char('-') + name);
    };
    QTRY_VERIFY_WITH_TIMEOUT(removed(), 15000);
    backend->stopBrowse();
}

QTEST_GUILESS_MAIN(DnssdTest)
#include "tst_dnssd.moc"
