// The address a held stream output opens: RTMP and SRT callers pinned to
// the address their host was judged by, with RTMP's server still told the
// name; RTMPS through the proxy's held port; an SRT listener as it is;
// anything of this computer, or of another kind, refused.
#include "media/encode/heldoutput.h"
#include "platform/net/guardproxy.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QTest>

using namespace tolv;

class HeldOutputTest : public QObject {
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
};

void HeldOutputTest::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");  // empty: refused
    QTest::addColumn<QString>("tcUrl");  // the RTMP server's name of it; empty: none set
    QTest::addColumn<bool>("proxied");
    QTest::newRow("RTMP by name") << "rtmp://far.test/live/KEY" << "rtmp://192.0.2.10/live/KEY"
                                  << "rtmp://far.test:1935/live" << false;
    QTest::newRow("RTMP with an instance") << "rtmp://far.test:1936/app/inst/stream"
                                           << "rtmp://192.0.2.10:1936/app/inst/stream"
                                           << "rtmp://far.test:1936/app/inst" << false;
    QTest::newRow("RTMP play path with a colon") << "rtmp://far.test/vod/mp4:dir/file"
                                                 << "rtmp://192.0.2.10/vod/mp4:dir/file"
                                                 << "rtmp://far.test:1935/vod" << false;
    QTest::newRow("RTMP by address") << "rtmp://192.0.2.10/live/KEY" << "rtmp://192.0.2.10/live/KEY"
                                     << "rtmp://192.0.2.10:1935/live" << false;
    QTest::newRow("RTMPS") << "rtmps://far.test/live/KEY" << "rtmps://far.test/live/KEY" << "" << true;
    QTest::newRow("SRT caller") << "srt://far.test:9000?mode=caller&latency=200000"
                                << "srt://192.0.2.10:9000?mode=caller&latency=200000" << "" << false;
    QTest::newRow("SRT listener") << "srt://0.0.0.0:9000?mode=listener" << "srt://0.0.0.0:9000?mode=listener" << ""
                                  << false;
    QTest::newRow("RTMP to loopback") << "rtmp://127.0.0.1/live" << "" << "" << false;
    QTest::newRow("RTMP to zero") << "rtmp://0/live" << "" << "" << false;
    QTest::newRow("RTMP to a name of loopback") << "rtmp://loop.test/live" << "" << "" << false;
    QTest::newRow("RTMP to a name of loopback and elsewhere") << "rtmp://mixed.test/live" << "" << "" << false;
    QTest::newRow("RTMP to an address of its own") << "rtmp://192.0.2.77/live" << "" << "" << false;
    QTest::newRow("RTMPS to loopback") << "rtmps://[::1]/live" << "" << "" << false;
    QTest::newRow("RTMPS to localhost") << "rtmps://localhost/live" << "" << "" << false;
    QTest::newRow("SRT caller to the unspecified address") << "srt://0.0.0.0:9000?mode=caller" << "" << "" << false;
    QTest::newRow("SRT rendezvous to loopback") << "srt://127.0.0.1:9000?mode=rendezvous" << "" << "" << false;
    QTest::newRow("a file") << "/tmp/out.ts" << "" << "" << false;
    QTest::newRow("UDP") << "udp://192.0.2.10:9000" << "" << "" << false;
}

void HeldOutputTest::addresses()
{
    QFETCH(QString, url);
    QFETCH(QString, opened);
    QFETCH(QString, tcUrl);
    QFETCH(bool, proxied);
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    const platform::net::HostTableForTests names(
        {{QStringLiteral("far.test"), {QHostAddress(QStringLiteral("192.0.2.10"))}},
         {QStringLiteral("loop.test"), {QHostAddress(QHostAddress::LocalHost)}},
         {QStringLiteral("mixed.test"), {QHostAddress(QStringLiteral("192.0.2.10")), QHostAddress(QHostAddress::LocalHost)}}});
    const media::HeldOutputAddress held = media::holdOutputAddress(url);
    if (opened.isEmpty()) {
        QVERIFY(!held.error.isEmpty());
        QVERIFY(held.url.isEmpty());
        return;
    }
    QVERIFY2(held.error.isEmpty(), qPrintable(held.error));
    QCOMPARE(held.url, opened);
    QList<std::pair<QString, QString>> options;
    if (!tcUrl.isEmpty())
        options.append({QStringLiteral("rtmp_tcurl"), tcUrl});
    if (proxied) {
        const QString proxy = platform::net::GuardProxy::heldProxyUrl();
        QVERIFY(proxy.startsWith(QLatin1String("http://127.0.0.1:")));
        options.append({QStringLiteral("http_proxy"), proxy});
    }
    QCOMPARE(held.options, options);
}

QTEST_GUILESS_MAIN(HeldOutputTest)
#include "tst_heldoutput.moc"
