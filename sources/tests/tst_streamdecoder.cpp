// The FFmpeg stream source against senders on loopback: transport stream
// over UDP (received), TCP (listening and pulled) and SRT (listener), with
// sound and picture, sound only and picture only; pictures reach the media
// cache fitted to the output and sound the input's ring; a stalled sender is
// reported and a new one reconnects; an unchanged plan keeps its connection
// and a new address connects anew; addresses are masked in the log lines.
// A stream a caller on the network gave reaches another computer by its
// name (through the program's proxy, or at the address judged) and never
// this computer: by address, name, redirect or a playlist's segment, over
// HTTP, RTSP and TCP alike; the operator's own stream still may.
#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "media/extrasource.h"
#include "media/inputsourcemanager.h"
#include "render/mediacache.h"
#include "sources/sourcekinds.h"
#include "sources/streamdecoder.h"
#include "sources/tests/testmedia.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;

namespace {

const QSize kOutput(64, 36);

Settings outputSettings()
{
    Settings settings;
    settings.display.outputSize = kOutput;
    return settings;
}

// The log lines of "tolv.stream.in".
QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && QByteArray(context.category) == "tolv.stream.in") {
        QMutexLocker lock(&g_logMutex);
        g_log.append(text);
    }
    g_previous(type, context, text);
}
QStringList logLines()
{
    QMutexLocker lock(&g_logMutex);
    return g_log;
}
int linesWith(const QString& part)
{
    return int(logLines().filter(part).size());
}

int freePort(bool udp)
{
    if (udp) {
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        return socket.localPort();
    }
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

struct Desk {
    test::Rig rig{outputSettings()};
    Engine& engine = rig.engine;
    MediaCache cache{engine, kOutput};
    AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    InputSourceManager manager{engine, cache, audio, nullptr, outputSettings()};

    Desk() { cache.sync(); }
    ~Desk()
    {
        rig.state().inputs.clear();
        engine.inputsDirty();
    }
    QUuid add(const QString& type, const QString& url, const QString& bind = QStringLiteral("127.0.0.1"),
              bool held = false)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Stream;
        item.title = QStringLiteral("Cam %1").arg(rig.state().inputs.size() + 1);
        item.hasAudio = true;
        item.sourceParams.streamType = type;
        item.sourceParams.url = url;
        item.sourceParams.bufferMs = 100;
        item.sourceParams.bindAddress = bind;
        item.elsewhereOnly = held;
        rig.state().inputs.append(item);
        engine.inputsDirty();
        return item.key;
    }
    QImage shown(const QUuid& key)
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
    qint64 soundFrames(const QUuid& key)
    {
        MediaSource* source = manager.source(key);
        return source && source->ring() ? source->ring()->stats().written : 0;
    }
    QString message(const QUuid& key) { return rig.item(key).mediaError; }
    bool showsPicture(const QUuid& key) { return qAlpha(shown(key).pixel(32, 18)) == 255; }
};

// Waits until the input shows a picture, for as long as its stream gets on
// (it connects, its sound comes in), however slowly a busy machine lets it:
// a minute without either is a stall (attempts that fail again and again
// are none), which fails naming where the input stands.
bool showsWhileGettingOn(Desk& desk, const QUuid& key, QString* stand)
{
    const QString connected = desk.rig.item(key).title + QStringLiteral(" connected:");
    const auto progress = [&] { return desk.soundFrames(key) + linesWith(connected); };
    QElapsedTimer stalled;
    stalled.start();
    qint64 seen = progress();
    while (!desk.showsPicture(key)) {
        if (stalled.elapsed() > 60000) {
            const QStringList lines = logLines();
            *stand = QStringLiteral("no picture, nothing new for a minute; the input says \"%1\", the log last: %2")
                         .arg(desk.message(key), lines.isEmpty() ? QString() : lines.last());
            return false;
        }
        QTest::qWait(20);
        if (const qint64 now = progress(); now != seen) {
            seen = now;
            stalled.restart();
        }
    }
    return true;
}

} // namespace

class StreamDecoderTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    void initTestCase();
    void cleanup();
    void senders_data();
    void senders();
    void stallAndReconnect();
    void planChanges();
    void busyPortLogsOnce();
    void heldStreamsReachOtherComputers();
    void heldStreamsNeverReachThisComputer_data();
    void heldStreamsNeverReachThisComputer();
    void theOperatorsStreamsMayReachThisComputer();

private:
    QTemporaryDir dir_;
    QString both_;
    QString soundOnly_;
    QString pictureOnly_;
};

void StreamDecoderTest::initTestCase()
{
    // A receiver joining a stream between its key frames makes the decoder
    // warn for every picture until the next one: expected here, and kept out
    // of the output so that a failure's own lines stay near its top.
    QLoggingCategory::setFilterRules(QStringLiteral("tolv.stream.in.info=true\ntolv.libav.warning=false"));
    g_previous = qInstallMessageHandler(collect);
    QVERIFY(dir_.isValid());
    QString error;
    both_ = dir_.filePath(QStringLiteral("both.ts"));
    QVERIFY2(test::makeMedia(both_, {QStringLiteral("testsrc=s=320x240:r=25:d=4"), test::toneGraph(4)}, &error),
             qPrintable(error));
    soundOnly_ = dir_.filePath(QStringLiteral("sound.ts"));
    QVERIFY2(test::makeMedia(soundOnly_, {QString(), test::toneGraph(4)}, &error), qPrintable(error));
    pictureOnly_ = dir_.filePath(QStringLiteral("picture.ts"));
    QVERIFY2(test::makeMedia(pictureOnly_, {QStringLiteral("testsrc=s=320x240:r=25:d=4"), QString()}, &error),
             qPrintable(error));
}

void StreamDecoderTest::cleanup()
{
    QTRY_COMPARE_WITH_TIMEOUT(streamWorkerCount(), 0, 5000);
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
}

void StreamDecoderTest::senders_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("pull");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("sound");
    QTest::newRow("udp") << "Transport Stream over UDP" << true << false << "both" << true << true;
    QTest::newRow("udp sound only") << "Transport Stream over UDP" << true << false << "sound" << false << true;
    QTest::newRow("udp picture only") << "Transport Stream over UDP" << true << false << "picture" << true << false;
    QTest::newRow("tcp listen") << "Transport Stream over TCP" << false << false << "both" << true << true;
    QTest::newRow("tcp pull") << "Transport Stream over TCP Pull" << false << true << "both" << true << true;
    QTest::newRow("srt listener") << "SRT (Listener)" << true << false << "both" << true << true;
}

void StreamDecoderTest::senders()
{
    QFETCH(QString, type);
    QFETCH(bool, udp);
    QFETCH(bool, pull);
    QFETCH(QString, file);
    QFETCH(bool, picture);
    QFETCH(bool, sound);
    const QString path = file == QLatin1String("both") ? both_
        : file == QLatin1String("sound")               ? soundOnly_
                                                       : pictureOnly_;
    const int port = freePort(udp);
    QVERIFY(port > 0);
    const bool srt = type.startsWith(QLatin1String("SRT"));

    Desk desk;
    QString url;
    QString sendTo;
    if (srt) {
        sendTo = QStringLiteral("srt://127.0.0.1:%1?mode=caller&passphrase=secretphrase1").arg(port);
    } else if (pull) {
        url = QStringLiteral("127.0.0.1:%1").arg(port);
        sendTo = QStringLiteral("tcp://127.0.0.1:%1?listen=1").arg(port);
    } else {
        url = QString::number(port);
        sendTo = QStringLiteral("%1://127.0.0.1:%2%3")
                     .arg(udp ? QStringLiteral("udp") : QStringLiteral("tcp"))
                     .arg(port)
                     .arg(udp ? QStringLiteral("?pkt_size=1316") : QString());
    }
    const QUuid key = desk.add(type, url);
    if (srt) {
        InputItem& item = desk.rig.item(key);
        item.sourceParams.srtPort = port;
        item.sourceParams.srtPassphrase = QStringLiteral("secretphrase1");
        desk.engine.changed(true);
    }
    QVERIFY(desk.manager.source(key));
    test::StreamSender sender(path, sendTo);

    if (picture) {
        QTRY_VERIFY_WITH_TIMEOUT(qAlpha(desk.shown(key).pixel(32, 18)) == 255, 10000);
        // 320x240 on a 64x36 output: 48x36 centred on a transparent 64x36 canvas.
        const QImage shown = desk.shown(key);
        QCOMPARE(shown.size(), kOutput);
        QCOMPARE(qAlpha(shown.pixel(2, 18)), 0);
        QCOMPARE(qAlpha(shown.pixel(32, 18)), 255);
    }
    if (sound)
        QTRY_VERIFY_WITH_TIMEOUT(desk.soundFrames(key) > 4800, 10000);
    else
        QCOMPARE(desk.soundFrames(key), 0);
    QCOMPARE(desk.message(key), QString());
    QTRY_VERIFY(linesWith(QStringLiteral("connected:")) >= 1);
    const QString connected = logLines().filter(QStringLiteral("connected:")).constFirst();
    QVERIFY2(connected.startsWith(QStringLiteral("Cam 1 connected: ")), qPrintable(connected));
    QVERIFY2(
        connected.contains(picture ? QStringLiteral("h264 320x240 (software decoder)") : QStringLiteral("no video")),
        qPrintable(connected));
    QVERIFY2(connected.endsWith(sound ? QStringLiteral("aac") : QStringLiteral("no audio")), qPrintable(connected));
    const QStringList opening = logLines().filter(QStringLiteral("opening"));
    QVERIFY(!opening.isEmpty());
    QCOMPARE(opening.constFirst().contains(QStringLiteral("(waiting for the sender)")), !pull);
    for (const QString& line : logLines())
        QVERIFY2(!line.contains(QStringLiteral("secretphrase1")), qPrintable(line));
    // The source may open once with the port it was added with before the
    // test gives it the listener's port and passphrase: the last opening
    // line is the one that connected.
    if (srt)
        QVERIFY2(opening.constLast().contains(QStringLiteral("passphrase=***")), qPrintable(opening.constLast()));
}

void StreamDecoderTest::stallAndReconnect()
{
    const int port = freePort(true);
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Transport Stream over UDP"), QString::number(port));
    const QString to = QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(port);
    auto sender = std::make_unique<test::StreamSender>(both_, to);
    QTRY_VERIFY_WITH_TIMEOUT(desk.soundFrames(key) > 0, 10000);
    sender.reset();
    const QString stalled = QStringLiteral("스트림이 끊겼습니다: 5초 동안 데이터가 없습니다");
    QTRY_COMPARE_WITH_TIMEOUT(desk.message(key), stalled, 10000);
    QCOMPARE(linesWith(QStringLiteral("Cam 1 stalled: no data for 5 s")), 1);
    const qint64 before = desk.soundFrames(key);
    sender = std::make_unique<test::StreamSender>(both_, to);
    QTRY_COMPARE_WITH_TIMEOUT(desk.message(key), QString(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(desk.soundFrames(key) > before, 10000);
    QCOMPARE(linesWith(QStringLiteral("connected:")), 2);
}

void StreamDecoderTest::planChanges()
{
    const int first = freePort(true);
    const int second = freePort(true);
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Transport Stream over UDP"), QString::number(first));
    test::StreamSender one(both_, QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(first));
    QTRY_VERIFY_WITH_TIMEOUT(linesWith(QStringLiteral("connected:")) == 1, 10000);

    // A new title keeps the plan and with it the connection.
    desk.rig.item(key).title = QStringLiteral("Renamed");
    desk.engine.changed(true);
    QCOMPARE(streamWorkerCount(), 1);
    QCOMPARE(linesWith(QStringLiteral("opening")), 1);

    // A new address stops the old connection and opens the new one.
    test::StreamSender two(pictureOnly_, QStringLiteral("udp://127.0.0.1:%1?pkt_size=1316").arg(second));
    desk.rig.item(key).sourceParams.url = QString::number(second);
    desk.engine.changed(true);
    QTRY_VERIFY_WITH_TIMEOUT(linesWith(QStringLiteral("Renamed connected:")) == 1, 10000);
    QVERIFY(logLines().filter(QStringLiteral("Renamed opening")).constFirst().contains(QString::number(second)));
    QVERIFY(logLines().filter(QStringLiteral("Renamed connected:")).constFirst().endsWith(QStringLiteral("no audio")));
}

void StreamDecoderTest::busyPortLogsOnce()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Transport Stream over TCP"), QString::number(taken.serverPort()));
    // A listener retries every 200 ms, but repeats the same failure in the
    // log at most once per 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(desk.message(key).startsWith(QStringLiteral("스트림을 열 수 없음: ")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(linesWith(QStringLiteral("open failed:")) == 1, 5000);
    QTest::qWait(1500);
    QCOMPARE(linesWith(QStringLiteral("open failed:")), 1);
    QCOMPARE(linesWith(QStringLiteral("opening")), 1);
}

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A listener that counts who connects and answers nothing.
struct Counted {
    QTcpServer server;
    int connections = 0;
    Counted()
    {
        server.listen(QHostAddress::Any, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                socket->deleteLater();
            }
        });
    }
};

} // namespace

// Over HTTP by a name (the name kept in the request, which the program's
// proxy sends on), an HLS playlist and its segment, and a TCP pull by a
// name, to a server that stands for another computer.
void StreamDecoderTest::heldStreamsReachOtherComputers()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    const platform::net::HostTableForTests names({{QStringLiteral("cam.test"), {lan}}});
    test::HttpPeer server;
    // Bodies that stay open, as a live stream's do: the pictures show at
    // their time while the connection lasts.
    server.set("/both.ts", test::HttpPeer::Answer::open(fileBytes(both_), "video/mp2t"));
    server.set("/live.m3u8",
               test::HttpPeer::Answer::typed("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n"
                                             "#EXTINF:4.0,\nsegment.ts\n",
                                             "application/vnd.apple.mpegurl"));
    server.set("/segment.ts", test::HttpPeer::Answer::open(fileBytes(both_), "video/mp2t"));
    Desk desk;
    const QString authority = QStringLiteral("cam.test:%1").arg(server.serverPort());
    QString stand;
    const QUuid web = desk.add(QStringLiteral("URL"), QStringLiteral("http://%1/both.ts").arg(authority), QString(), true);
    QVERIFY2(showsWhileGettingOn(desk, web, &stand), qPrintable(stand));
    QVERIFY(server.requestsFor("/both.ts") >= 1);
    QVERIFY2(server.heads().first().contains("\r\nHost: " + authority.toLatin1()), server.heads().first().constData());
    const QUuid hls = desk.add(QStringLiteral("URL"), QStringLiteral("http://%1/live.m3u8").arg(authority), QString(), true);
    QVERIFY2(showsWhileGettingOn(desk, hls, &stand), qPrintable(stand));
    QVERIFY(server.requestsFor("/segment.ts") >= 1);

    const int port = freePort(false);
    test::StreamSender sender(both_, QStringLiteral("tcp://0.0.0.0:%1?listen=1").arg(port));
    const QUuid pull = desk.add(QStringLiteral("Transport Stream over TCP Pull"), QStringLiteral("cam.test:%1").arg(port),
                                QString(), true);
    QVERIFY2(showsWhileGettingOn(desk, pull, &stand), qPrintable(stand));
    QCOMPARE(desk.message(pull), QString());
}

// Loopback in a spelling, a name of loopback, this computer's address, a
// redirect to loopback and a playlist whose segment lies on loopback: the
// server on this computer is never asked, and the input says why.
void StreamDecoderTest::heldStreamsNeverReachThisComputer_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("url"); // %1: the server on this computer's port, %2: the other computer's
    QTest::newRow("http to loopback") << "URL" << "http://127.0.0.1:%1/api?Function=SavePreset&Value=/tmp/x.zevo";
    QTest::newRow("http to hexadecimal loopback") << "URL" << "http://0x7f000001:%1/both.ts";
    QTest::newRow("https to IPv6 loopback") << "URL" << "https://[::1]:%1/both.ts";
    QTest::newRow("http to a name of loopback") << "URL" << "http://loopback.test:%1/both.ts";
    QTest::newRow("http to this computer's address") << "URL" << "http://own.test:%1/both.ts";
    QTest::newRow("a redirect to loopback") << "URL" << "http://cam.test:%2/away";
    QTest::newRow("a segment on loopback") << "URL" << "http://cam.test:%2/inside.m3u8";
    QTest::newRow("rtsp to a name of loopback") << "RTSP over TCP" << "rtsp://loopback.test:%1/cam";
    QTest::newRow("rtsp to loopback over UDP") << "RTSP over UDP" << "rtsp://127.1:%1/cam";
    QTest::newRow("a pull of loopback") << "Transport Stream over TCP Pull" << "127.0.0.1:%1";
    QTest::newRow("a pull of a name of loopback") << "Transport Stream over TCP Pull" << "loopback.test:%1";
    QTest::newRow("rtmp to loopback") << "URL" << "rtmp://[::ffff:127.0.0.1]:%1/live/a";
    QTest::newRow("a local file") << "URL" << "file:///etc/hostname";
}

void StreamDecoderTest::heldStreamsNeverReachThisComputer()
{
    QFETCH(QString, type);
    QFETCH(QString, url);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    Counted inside;
    test::HttpPeer outside;
    const QString loopback = QStringLiteral("http://127.0.0.1:%1").arg(inside.server.serverPort());
    outside.set("/away", test::HttpPeer::Answer::redirect(loopback + QStringLiteral("/both.ts")));
    outside.set("/inside.m3u8", test::HttpPeer::Answer::typed("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4.0,\n"
                                                              + loopback.toLatin1() + "/segment.ts\n#EXT-X-ENDLIST\n",
                                                              "application/vnd.apple.mpegurl"));
    const platform::net::HostTableForTests names({{QStringLiteral("loopback.test"), {QHostAddress(QHostAddress::LocalHost)}},
                                                  {QStringLiteral("own.test"), {lan}},
                                                  {QStringLiteral("cam.test"), {lan}}});
    // The server of the redirect and the playlist stands for another
    // computer; this computer's address stays its own for "own.test".
    std::optional<platform::net::OwnAddressesForTests> otherComputer;
    if (url.contains(QLatin1String("%2")))
        otherComputer.emplace(QList<QHostAddress>{});
    QLoggingCategory::setFilterRules(
        QStringLiteral("tolv.stream.in.info=true\ntolv.libav.warning=false\ntolv.net.proxy.warning=false"));
    Desk desk;
    const QString address = QString(url)
                                .replace(QLatin1String("%1"), QString::number(inside.server.serverPort()))
                                .replace(QLatin1String("%2"), QString::number(outside.serverPort()));
    const QUuid key = desk.add(type, address, QString(), true);
    QTRY_VERIFY_WITH_TIMEOUT(!desk.message(key).isEmpty(), 15000);
    // An attempt later, still nobody.
    QTest::qWait(500);
    QCOMPARE(inside.connections, 0);
    QCOMPARE(qAlpha(desk.shown(key).pixel(32, 18)), 0);
}

// The operator's own stream of a server on loopback plays.
void StreamDecoderTest::theOperatorsStreamsMayReachThisComputer()
{
    test::HttpPeer server;
    server.set("/both.ts", test::HttpPeer::Answer::open(fileBytes(both_), "video/mp2t"));
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("URL"), QStringLiteral("http://127.0.0.1:%1/both.ts").arg(server.serverPort()), QString());
    QTRY_VERIFY_WITH_TIMEOUT(qAlpha(desk.shown(key).pixel(32, 18)) == 255, 15000);
    QVERIFY(server.lastHead().startsWith("GET /both.ts"));
}

QTEST_MAIN(StreamDecoderTest)
#include "tst_streamdecoder.moc"
