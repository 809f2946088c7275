// The fetcher of web data sources against a server of the test's own,
// reached through this machine's address on the network (loopback is never
// asked): a sheet fetched and shown in a bound title field, one fetch per
// source at a time, loopback hosts and redirects to them refused, the size
// cap, the sheet service's export address, a failed fetch keeping the
// tables, and redirects from https; a source a caller on the network gave
// names, and is fetched from, no address of this computer; a slow body that
// keeps coming loads, a silent server is given up; a caller's sources share
// the sources' budget and the operator's come all the same. The fetches run
// on the outside-fetch thread; the server, the area and the answers are on
// the test's thread.
#include "datasources/datasourcesarea.h"
#include "datasources/fetcher.h"
#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/tests/tlspeer.h"
#include "platform/net/thiscomputer.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QTest>

#include <memory>
#include <optional>

using namespace tolv;
using namespace tolv::datasources;

namespace {

struct Answer {
    QString name;
    QByteArray bytes;
    QString error;
};

// A fetcher wired to the area as the title support wires it; `seen`, when
// given, is shown every answer first.
using Seen = std::function<void(const QString& name, const QByteArray& bytes)>;
std::unique_ptr<DataSourceFetcher> wired(DataSourcesArea& area, Seen seen = {})
{
    auto fetcher = std::make_unique<DataSourceFetcher>(
        [&area](const QString& name) {
            const DataSource* source = area.find(name);
            return source ? source->type : QString();
        },
        [&area, seen](const QString& name, const QByteArray& bytes, const QString& error) {
            if (seen)
                seen(name, bytes);
            area.provideDataSourceContent(name, bytes, error);
        });
    fetcher->setHeldOf([&area](const QString& name) {
        const DataSource* source = area.find(name);
        return source && source->elsewhereOnly;
    });
    fetcher->setHold([&area](const QString& name, qint64 bytes) { return area.holdComing(name, bytes); });
    QObject::connect(&area, &DataSourcesArea::dataSourceFetchRequested, fetcher.get(), &DataSourceFetcher::fetch);
    return fetcher;
}

// A fetcher whose answers are collected; every source is of `type`.
struct Fetching {
    QList<Answer> answers;
    QString type = QStringLiteral("Excel/CSV");
    DataSourceFetcher fetcher{[this](const QString&) { return type; },
                              [this](const QString& name, const QByteArray& bytes, const QString& error) {
                                  answers.append({name, bytes, error});
                              }};

    bool waitFor(int count) { return QTest::qWaitFor([&] { return answers.size() >= count; }, 15000); }
};

} // namespace

class DataSourceFetcherTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
            return std::make_unique<DataSourcesArea>(context);
        }});
    }
    void aSheetOnTheNetworkIsShown();
    void oneFetchPerSource();
    void loopbackIsNeverAsked();
    void largeBodiesAreDropped();
    void sheetExportAddress_data();
    void sheetExportAddress();
    void aFailedFetchKeepsTheTables();
    void redirectsFromHttps();
    void aCallerOnTheNetworkReachesNoAddressOfThisComputer_data();
    void aCallerOnTheNetworkReachesNoAddressOfThisComputer();
    void aSlowBodyLoadsAndSilenceEnds();
    void aCallersSourcesShareTheBudget();
};

void DataSourceFetcherTest::aSheetOnTheNetworkIsShown()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/scores.csv", test::HttpPeer::Answer::ok("Name,Score\nKim,3.50\nLee,7\n"));
    // This machine's address stands for another computer's: a caller on the
    // network may not name one of this computer's own.
    const platform::net::OwnAddressesForTests otherComputer({});

    test::Rig rig;
    const QUuid title = rig.add(QStringLiteral("T"), InputType::Title);
    TitleField field;
    field.name = QStringLiteral("Headline.Text");
    rig.item(title).titleData.fields.append(field);
    DataSourcesArea& area = *rig.engine.area<DataSourcesArea>();
    const auto fetcher = wired(area);

    const auto call = [&](const QString& function, const QString& value, const QString& name = QString()) {
        FunctionCall c;
        c.function = function;
        c.value = value;
        c.input = QStringLiteral("1");
        c.selectedName = name;
        c.untrustedPeer = true; // an address on the network is fine from anywhere
        return rig.engine.dispatch(c);
    };
    QVERIFY(call(QStringLiteral("DataSourceAdd"), QStringLiteral("Excel/CSV|scores|") + peer.url(lan, "/scores.csv")).ok);
    QVERIFY(call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|FirstRowHeaders|True")).ok);
    QVERIFY(call(QStringLiteral("SetTitleDataSource"), QStringLiteral("scores||Score|Selected|{0} pts"),
                 QStringLiteral("Headline.Text"))
                .ok);
    QTRY_COMPARE_WITH_TIMEOUT(rig.item(title).titleData.fields.at(0).text, QStringLiteral("3.5 pts"), 15000);
    QCOMPARE(peer.requestsFor("/scores.csv"), 1);
}

void DataSourceFetcherTest::oneFetchPerSource()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/slow", test::HttpPeer::Answer::none());
    peer.set("/quick", test::HttpPeer::Answer::ok("a,b\n"));
    Fetching f;
    platform::net::OutsideLimits limits;
    limits.timeoutMs = 1500;
    f.fetcher.setLimits(limits);
    f.fetcher.fetch(QStringLiteral("slow"), peer.url(lan, "/slow"));
    f.fetcher.fetch(QStringLiteral("SLOW"), peer.url(lan, "/slow"));
    f.fetcher.fetch(QStringLiteral("quick"), peer.url(lan, "/quick"));
    QCOMPARE(f.fetcher.running(), 2);
    QVERIFY(f.waitFor(2));
    QTest::qWait(50);
    QCOMPARE(f.answers.size(), 2); // exactly one answer per fetch started
    QCOMPARE(f.answers.at(0).name, QStringLiteral("quick"));
    QCOMPARE(f.answers.at(0).bytes, QByteArray("a,b\n"));
    QCOMPARE(f.answers.at(1).name, QStringLiteral("slow"));
    QCOMPARE(f.answers.at(1).error, QStringLiteral("Timed out"));
    QCOMPARE(peer.requestsFor("/slow"), 1);
    // Once answered, the name may be fetched again.
    QCOMPARE(f.fetcher.running(), 0);
    f.fetcher.fetch(QStringLiteral("quick"), peer.url(lan, "/quick"));
    QVERIFY(f.waitFor(3));
}

void DataSourceFetcherTest::loopbackIsNeverAsked()
{
    test::HttpPeer peer;
    peer.set("/data.csv", test::HttpPeer::Answer::ok("x\n"));
    Fetching f;
    f.fetcher.fetch(QStringLiteral("local"), peer.url(QHostAddress::LocalHost, "/data.csv"));
    QVERIFY(f.waitFor(1));
    QCOMPARE(f.answers.at(0).error, QStringLiteral("Address not allowed: 127.0.0.1"));
    QVERIFY(f.answers.at(0).bytes.isEmpty());

    const QHostAddress lan = test::lanAddress();
    if (!lan.isNull()) {
        // Nor through a redirect.
        peer.set("/moved", test::HttpPeer::Answer::redirect(peer.url(QHostAddress::LocalHost, "/data.csv")));
        f.fetcher.fetch(QStringLiteral("moved"), peer.url(lan, "/moved"));
        QVERIFY(f.waitFor(2));
        QCOMPARE(f.answers.at(1).error, QStringLiteral("Address not allowed: 127.0.0.1"));
        QCOMPARE(peer.requestsFor("/moved"), 1);
    }
    QCOMPARE(peer.requestsFor("/data.csv"), 0);
}

void DataSourceFetcherTest::largeBodiesAreDropped()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/big", test::HttpPeer::Answer::unsized(QByteArray(5000, 'x')));
    Fetching f;
    platform::net::OutsideLimits limits;
    limits.maxBytes = 1000;
    f.fetcher.setLimits(limits);
    f.fetcher.fetch(QStringLiteral("big"), peer.url(lan, "/big"));
    QVERIFY(f.waitFor(1));
    QCOMPARE(f.answers.at(0).error, QStringLiteral("Data source is larger than 32 MiB."));
    QVERIFY(f.answers.at(0).bytes.isEmpty());
}

void DataSourceFetcherTest::sheetExportAddress_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fetched");
    QTest::newRow("sharing address") << "google sheets"
                                     << "https://docs.google.com/spreadsheets/d/1a_B-9/edit#gid=0"
                                     << "https://sheets.example/spreadsheets/d/1a_B-9/export?format=csv";
    QTest::newRow("no sheet id") << "Google Sheets" << "https://example.com/a.csv" << "https://example.com/a.csv";
    QTest::newRow("other type") << "Excel/CSV" << "https://docs.google.com/spreadsheets/d/abc/edit"
                                << "https://docs.google.com/spreadsheets/d/abc/edit";
}

void DataSourceFetcherTest::sheetExportAddress()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    QFETCH(QString, fetched);
    Fetching f;
    f.fetcher.setSheetHost(QUrl(QStringLiteral("https://sheets.example")));
    QCOMPARE(f.fetcher.addressFor(type, url).toString(), fetched);
}

void DataSourceFetcherTest::aFailedFetchKeepsTheTables()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    test::Rig rig;
    DataSourcesArea& area = *rig.engine.area<DataSourcesArea>();
    QVERIFY(rig.engine.dispatch(QStringLiteral("DataSourceAdd"), QString(),
                                QStringLiteral("Excel/CSV|web|") + peer.url(lan, "/gone.csv"))
                .ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("DataSourceSet"), QString(), QStringLiteral("web|FirstRowHeaders|True")).ok);
    area.provideDataSourceContent(QStringLiteral("web"), "a,b\n1,2\n", QString());
    const QList<DataTable> tables = area.find(QStringLiteral("web"))->tables;
    QCOMPARE(tables.size(), 1);
    DataSourceFetcher fetcher(
        [&area](const QString& name) { return area.find(name) ? area.find(name)->type : QString(); },
        [&area](const QString& name, const QByteArray& bytes, const QString& error) {
            area.provideDataSourceContent(name, bytes, error);
        });
    connect(&area, &DataSourcesArea::dataSourceFetchRequested, &fetcher, &DataSourceFetcher::fetch);
    rig.tickAt(1000); // the next refresh asks the fetcher
    QTRY_VERIFY_WITH_TIMEOUT(!area.find(QStringLiteral("web"))->error.isEmpty(), 10000);
    // The reply's own description of the failure.
    QVERIFY2(area.find(QStringLiteral("web"))->error.contains(QLatin1String("/gone.csv")),
             qPrintable(area.find(QStringLiteral("web"))->error));
    QCOMPARE(area.find(QStringLiteral("web"))->tables, tables);
    QCOMPARE(peer.requestsFor("/gone.csv"), 1);
    // Asked for again at the next refresh, and shown once it answers.
    peer.set("/gone.csv", test::HttpPeer::Answer::ok("a,b\n3,4\n"));
    rig.tickAt(2100);
    QTRY_COMPARE_WITH_TIMEOUT(area.find(QStringLiteral("web"))->error, QString(), 10000);
    QCOMPARE(peer.requestsFor("/gone.csv"), 2);
    QCOMPARE(area.find(QStringLiteral("web"))->tables.at(0).rows.at(0).at(0), QStringLiteral("3"));
}

void DataSourceFetcherTest::redirectsFromHttps()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::acceptAnyPeer();
    test::HttpPeer plain;
    plain.set("/data.csv", test::HttpPeer::Answer::ok("x\n"));
    test::TlsPeer toPlain("302 Found\r\nLocation: " + plain.url(lan, "/data.csv").toLatin1());
    test::TlsPeer target("200 OK");
    test::TlsPeer toSecure(
        QStringLiteral("302 Found\r\nLocation: https://%1:%2/data.csv").arg(lan.toString()).arg(target.serverPort()).toLatin1());
    const auto https = [&](const test::TlsPeer& peer) {
        return QStringLiteral("https://%1:%2/data.csv").arg(lan.toString()).arg(peer.serverPort());
    };
    Fetching f;
    f.fetcher.fetch(QStringLiteral("down"), https(toPlain));
    f.fetcher.fetch(QStringLiteral("across"), https(toSecure));
    QVERIFY(f.waitFor(2));
    for (const Answer& answer : std::as_const(f.answers)) {
        if (answer.name == QLatin1String("down"))
            QCOMPARE(answer.error, QStringLiteral("Redirect from https to http"));
        else
            QCOMPARE(answer.error, QString());
    }
    QCOMPARE(plain.requests(), 0);
    QCOMPARE(target.requests(), 1);
}

// DataSourceAdd and DataSourceSet of a caller on the network refuse this
// computer as written, in any spelling; a name that only its look-up shows
// to lead here, and a redirect from elsewhere to here, are refused when
// fetched; this computer's server is never asked. The operator's own
// source may point here as before (the rule for outside content allowing).
void DataSourceFetcherTest::aCallerOnTheNetworkReachesNoAddressOfThisComputer_data()
{
    QTest::addColumn<QString>("address"); // %1: the server's port; %2: this computer's address
    QTest::addColumn<bool>("refusedAsWritten");
    QTest::newRow("short loopback") << "http://127.1:%1/data.csv" << true;
    QTest::newRow("hexadecimal loopback") << "http://0x7f000001:%1/data.csv" << true;
    QTest::newRow("decimal loopback") << "http://2130706433:%1/data.csv" << true;
    QTest::newRow("IPv6 loopback") << "http://[::1]:%1/data.csv" << true;
    QTest::newRow("mapped loopback") << "http://[::ffff:127.0.0.1]:%1/data.csv" << true;
    QTest::newRow("localhost with the root dot") << "http://localhost.:%1/data.csv" << true;
    QTest::newRow("the host name") << QStringLiteral("http://%1:%2/data.csv").arg(QHostInfo::localHostName(), QStringLiteral("%1")) << true;
    QTest::newRow("this computer's address") << "http://%2:%1/data.csv" << true;
    QTest::newRow("a name of loopback") << "http://loopback.test:%1/data.csv" << false;
    QTest::newRow("a name of this computer's address") << "http://own.test:%1/data.csv" << false;
    QTest::newRow("a redirect to loopback") << "http://%2:%1/away" << false;
}

void DataSourceFetcherTest::aCallerOnTheNetworkReachesNoAddressOfThisComputer()
{
    QFETCH(QString, address);
    QFETCH(bool, refusedAsWritten);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/data.csv", test::HttpPeer::Answer::ok("a,b\n"));
    peer.set("/away", test::HttpPeer::Answer::redirect(peer.url(QHostAddress::LocalHost, "/data.csv")));
    const platform::net::HostTableForTests names({{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}},
                                                  {QStringLiteral("own.test"), {lan}}});
    const QString url = QString(address).replace(QLatin1String("%1"), QString::number(peer.serverPort()))
                            .replace(QLatin1String("%2"), lan.toString());
    test::Rig rig;
    // A setting changed reads a source at once.
    const auto read = [&](const QString& source) {
        return rig.engine.dispatch(QStringLiteral("DataSourceSet"), QString(), source + QStringLiteral("|FirstRowHeaders|True")).ok;
    };
    DataSourcesArea& area = *rig.engine.area<DataSourcesArea>();
    const auto fetcher = wired(area);
    // The redirect's server stands for another computer.
    std::optional<platform::net::OwnAddressesForTests> otherComputer;
    if (url.endsWith(QLatin1String("/away")))
        otherComputer.emplace(QList<QHostAddress>{QHostAddress(QStringLiteral("10.99.0.2"))});

    FunctionCall add;
    add.function = QStringLiteral("DataSourceAdd");
    add.value = QStringLiteral("Excel/CSV|sheet|") + url;
    add.untrustedPeer = true;
    const FunctionResult added = rig.engine.dispatch(add);
    if (refusedAsWritten) {
        QVERIFY(!added.ok);
        QCOMPARE(added.message,
                 QStringLiteral("Addresses of this computer can be used over the network only with an API password."));
        // Nor given to a source that is there.
        add.value = QStringLiteral("Excel/CSV|sheet|https://example.invalid/data.csv");
        QVERIFY(rig.engine.dispatch(add).ok);
        FunctionCall set;
        set.function = QStringLiteral("DataSourceSet");
        set.value = QStringLiteral("sheet|Url|") + url;
        set.untrustedPeer = true;
        QCOMPARE(rig.engine.dispatch(set).message, added.message);
    } else {
        QVERIFY2(added.ok, qPrintable(added.message));
        QVERIFY(read(QStringLiteral("sheet")));
        QTRY_VERIFY_WITH_TIMEOUT(area.find(QStringLiteral("sheet"))->error.startsWith(QStringLiteral("Address not allowed")), 15000);
        QVERIFY(area.find(QStringLiteral("sheet"))->elsewhereOnly);
    }
    QCOMPARE(peer.requestsFor("/data.csv"), 0);

    // The operator's own source of this computer's address is fetched.
    if (url.contains(lan.toString()) && !otherComputer) {
        QVERIFY(rig.engine.dispatch(QStringLiteral("DataSourceAdd"), QString(), QStringLiteral("Excel/CSV|own|") + url).ok);
        QVERIFY(read(QStringLiteral("own")));
        QTRY_COMPARE_WITH_TIMEOUT(peer.requestsFor("/data.csv"), 1, 15000);
        QVERIFY(!area.find(QStringLiteral("own"))->elsewhereOnly);
    }
}

// With the fetcher's own limits: a body that comes over 15 s, a piece a
// second, loads in one fetch; a server that sends nothing is given up after
// 10 s without bytes ("Timed out"), long before the ceiling of the whole
// fetch.
void DataSourceFetcherTest::aSlowBodyLoadsAndSilenceEnds()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    QByteArray json = "[";
    for (int i = 0; i < 15; ++i)
        json += QByteArray(i ? "," : "") + "{\"name\":\"row" + QByteArray::number(i) + "\",\"v\":" + QByteArray::number(i) + "}";
    json += "]";
    test::HttpPeer peer;
    peer.set("/slow.json", test::HttpPeer::Answer::trickle(json, 16, 1000));
    peer.set("/silent.json", test::HttpPeer::Answer::none());
    Fetching f;
    f.type = QStringLiteral("JSON");
    QElapsedTimer took;
    took.start();
    f.fetcher.fetch(QStringLiteral("slow"), peer.url(lan, "/slow.json"));
    f.fetcher.fetch(QStringLiteral("silent"), peer.url(lan, "/silent.json"));
    QHash<QString, qint64> answeredAt;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const Answer& answer : std::as_const(f.answers))
                answeredAt.insert(answer.name, answeredAt.value(answer.name, took.elapsed()));
            return f.answers.size() >= 2;
        },
        120000));
    for (const Answer& answer : std::as_const(f.answers)) {
        if (answer.name == QLatin1String("slow")) {
            QVERIFY2(answer.error.isEmpty(), qPrintable(answer.error));
            QCOMPARE(answer.bytes, json);
            QVERIFY2(answeredAt.value(answer.name) >= 14000, qPrintable(QString::number(answeredAt.value(answer.name))));
        } else {
            QCOMPARE(answer.error, QStringLiteral("Timed out"));
            QVERIFY(answer.bytes.isEmpty());
            const qint64 at = answeredAt.value(answer.name);
            QVERIFY2(at >= 9500 && at < DataSourceFetcher::kCeilingMs / 2, qPrintable(QString::number(at)));
        }
    }
    QCOMPARE(peer.requestsFor("/slow.json"), 1);
    QCOMPARE(peer.requestsFor("/silent.json"), 1);
}

// Sources a caller on the network gave, each with a body of 24 MB (192 MB
// on its way): the first comes, the others are refused once their heads
// announce them, their bodies never handed over, and come in turn while
// the tables leave room; the ones that find none stay refused with the
// budget's message. The operator's source of the same body comes whatever
// the callers' hold.
void DataSourceFetcherTest::aCallersSourcesShareTheBudget()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    const QByteArray line = QByteArray(999, 'r') + '\n';
    test::HttpPeer peer;
    peer.set("/big.txt", test::HttpPeer::Answer::ok(line.repeated(24 * 1024 * 1024 / line.size())));
    test::Rig rig;
    DataSourcesArea& area = *rig.engine.area<DataSourcesArea>();
    // Bodies handed over, by source.
    QHash<QString, int> bodies;
    const auto fetcher = wired(area, [&](const QString& name, const QByteArray& bytes) {
        if (!bytes.isEmpty())
            ++bodies[name];
    });
    FunctionCall add;
    add.function = QStringLiteral("DataSourceAdd");
    add.untrustedPeer = true;
    const QStringList held = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4")};
    for (const QString& name : held) {
        add.value = QStringLiteral("Text|%1|%2?%1").arg(name, peer.url(lan, "/big.txt"));
        QVERIFY(rig.engine.dispatch(add).ok);
        area.find(name)->refreshMs = 5000;
    }
    const auto loaded = [&](const QString& name) { return !area.find(name)->tables.isEmpty(); };
    const auto refused = [&](const QString& name) {
        return area.find(name)->error == DataSourcesArea::overBudgetText();
    };
    qint64 now = 0;
    const auto tickUntil = [&](const std::function<bool()>& done) {
        return QTest::qWaitFor(
            [&] {
                rig.tickAt(now += 250);
                return done();
            },
            60000);
    };
    // At most one on its way at a time; they come in turn while they fit.
    qint64 peak = 0;
    QVERIFY(tickUntil([&] {
        peak = std::max(peak, area.usedBytes());
        return std::count_if(held.cbegin(), held.cend(), loaded) >= 2
               && std::count_if(held.cbegin(), held.cend(), refused) == 2 && area.parsesRunning() == 0
               && fetcher->running() == 0;
    }));
    QVERIFY2(peak <= DataSourcesArea::kMaxHeldBytes, qPrintable(QString::number(peak)));
    QCOMPARE(area.heldBytes(), area.usedBytes());
    for (const QString& name : held)
        QVERIFY2(loaded(name) != refused(name), qPrintable(name + QLatin1String(": ") + area.find(name)->error));
    // The refused ones are not fetched again while nothing leaves room (the
    // others' refreshes may wait for each other, keeping their tables).
    QHash<QString, int> asked;
    for (const QString& name : held)
        asked.insert(name, peer.requestsFor("/big.txt?" + name.toLatin1()));
    for (int i = 0; i < 3; ++i) {
        rig.tickAt(now += 5000);
        QTest::qWait(300);
    }
    for (const QString& name : held) {
        const int now = peer.requestsFor("/big.txt?" + name.toLatin1());
        QVERIFY2(!refused(name) || now == asked.value(name), qPrintable(name));
        QVERIFY2(refused(name) == (bodies.value(name) == 0), qPrintable(name));
    }
    QTRY_VERIFY_WITH_TIMEOUT(fetcher->running() == 0 && area.parsesRunning() == 0, 20000);
    for (const QString& name : held)
        QVERIFY2(loaded(name) != refused(name), qPrintable(name + QLatin1String(": ") + area.find(name)->error));
    // The operator's comes.
    QVERIFY(rig.engine.dispatch(QStringLiteral("DataSourceAdd"), QString(),
                                QStringLiteral("Text|own|%1?own").arg(peer.url(lan, "/big.txt")))
                .ok);
    QVERIFY(tickUntil([&] { return loaded(QStringLiteral("own")) && area.parsesRunning() == 0; }));
    QVERIFY(area.find(QStringLiteral("own"))->error.isEmpty());
    QVERIFY(rig.engine.dispatch(QStringLiteral("DataSourceRemoveAll"), QString(), QString()).ok);
    area.waitForReleases();
}

QTEST_MAIN(DataSourceFetcherTest)
#include "tst_datasourcefetcher.moc"
