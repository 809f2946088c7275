// The output manager's stream slots: destinations become final addresses
// (RTMP with key and login, RTMPS with the server checked, SRT with its
// query), the encoder configuration of a stream, masked addresses, the slot's
// life (connecting, live, reconnecting every 5 seconds on the engine's
// manual clock, stopped, ended by a configuration that fails), the stream
// log, and secrets that reach no log, status, message or reading. Streams go
// to receivers on loopback that the test runs in-process with libavformat:
// an RTMP listener and an SRT listener, and a TLS server; the production is
// driven over the HTTP API as the application wires it.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/settings/outputchoices.h"
#include "engine/tests/enginefixture.h"
#include "media/encode/encodesession.h"
#include "media/encode/libavoutput.h"
#include "media/libav.h"
#include "outputs/externaloutput.h"
#include "outputs/outputmanager.h"
#include "outputs/outputsarea.h"
#include "outputs/tests/loopbackreceiver.h"
#include "platform/net/hostlookup.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"
#include "platform/files.h"
#include "platform/sharedblock.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QUrl>
#include <QUrlQuery>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
}

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::bound;
using tolv::test::FakeOutputs;
using tolv::test::freePort;
using tolv::test::httpRequest;
using tolv::test::ManualBlockClock;
using tolv::test::Receiver;

namespace {

// The engines of this test have the output functions.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<OutputsArea>(context); }});
}

constexpr int kBlock = 480;
const QSize kMaster(64, 36);
constexpr double kRate = 60000.0 / 1001.0;
const QString kMask = QStringLiteral("••••");

QString testData(const char* name)
{
    return QStringLiteral(ZEVO_TEST_DATA "/") + QLatin1String(name);
}

// Starts an SRT listener on a loopback port of its own (`query` follows
// "mode=listener" in its address); the port, 0 when none could be bound. A
// port found free may be bound by another program before the receiver binds
// it (the copies of a test take ports of the same range for their own
// sockets): the receiver then cannot bind it, and another one is started on
// another port.
quint16 listenSrt(std::unique_ptr<Receiver>& receiver, const QString& query = QString())
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const quint16 port = freePort(true);
        receiver = std::make_unique<Receiver>();
        receiver->listen(QStringLiteral("srt://127.0.0.1:%1?mode=listener%2").arg(port).arg(query), {}, "mpegts");
        if (!QTest::qWaitFor([&] { return tolv::test::boundHere(port) || receiver->ended(); }, 10000))
            return 0;
        if (!receiver->ended())
            return port;
    }
    return 0;
}

// The production as the start-up wires it for streams: engine on a manual
// clock, render engine at 59.94 on a time source the test moves, output
// frames, the audio engine with a tone on the master, the output manager as
// the engine's output control, and the HTTP API.
struct Studio {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
    Engine engine{clock, settings()};
    MediaCache cache{engine, kMaster};
    CpuCompositor compositor{cache, kMaster};
    RenderEngine render{engine, cache, compositor, kRate};
    OutputFrames frames{engine, cache, render};
    ManualBlockClock audioClock;
    AudioEngine audio{std::make_shared<FakeOutputs>(), audioClock.function()};
    std::shared_ptr<audio::AudioRing> ring;
    QUuid tone = QUuid::createUuid();
    OutputManager manager{engine, render, audio, frames};
    ApiServer api{engine};
    qint64 nowNs = 0;
    qint64 mixedBlocks = 0;

    static Settings settings()
    {
        Settings s;
        s.display.outputSize = kMaster;
        return s;
    }

    Studio()
    {
        render.setTimeSource([this] { return nowNs; });
        audio.outputsDisabled = true;
        ring = audio.mixer().addSource(tone, QStringLiteral("tone"), kBlock, 96000, false);
        audio::MixParams p;
        p.gainLeft = p.gainRight = 1.0f;
        p.audible = 1.0f;
        p.masterSend = 1.0f;
        audio.mixer().setParams({{tone, p}}, audio::MasterParams());
        engine.setOutputControl(&manager);
    }
    ~Studio() { engine.setOutputControl(nullptr); }

    // Slot n's destination and quality, set as the operator would.
    void setDestination(int n, const QString& service, const QString& url, const QString& key = QString(),
                        QSize size = QSize(64, 36))
    {
        OutputConfig config = engine.settings().outputs.config;
        StreamDestination& d = config.streaming.streamSlots[size_t(n)];
        d.destination = service;
        d.url = url;
        d.key = key;
        d.useStream1Quality = false;
        d.quality.width = size.width();
        d.quality.height = size.height();
        d.quality.hardwareEncoder = false;
        engine.setOutputConfig(config);
    }
    StreamDestination& destination(OutputConfig& config, int n) { return config.streaming.streamSlots[size_t(n)]; }
    // Stream 1 with a quality of its own, encoded in software as fast as
    // x264 goes (the loopback receiver tests), for the caller to adjust.
    StreamQuality& softwareStream1(OutputConfig& config)
    {
        destination(config, 0).useStream1Quality = false;
        StreamQuality& q = destination(config, 0).quality;
        q.hardwareEncoder = false;
        q.preset = QStringLiteral("ultrafast");
        return q;
    }

    StreamStatus status(int n) const { return engine.state().outputs.streams[size_t(n)].status; }
    QString statusText(int n) const { return engine.state().outputs.streams[size_t(n)].message; }
    int sessions() const { return int(manager.findChildren<EncodeSession*>().size()); }
    // The sessions that the event loop has not deleted yet are gone.
    void collect() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // One picture (and the sound up to it) at the next frame time.
    void step()
    {
        nowNs += qint64(1e9 / kRate);
        render.frameStep();
        const qint64 blocks = nowNs * 48000 / 1000000000 / kBlock;
        for (; mixedBlocks < blocks; ++mixedBlocks) {
            std::vector<float> block(kBlock * 2, 0.25f);
            ring->write(block.data(), kBlock);
            audioClock.setFrames((mixedBlocks + 1) * kBlock);
            audio.process();
        }
    }
    // Sends pictures while the encoder keeps up and waits for the results,
    // until done() or ms of real time.
    bool pumpUntil(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            if (manager.streamInfo(0).queued < 3)
                step();
            QTest::qWait(2);
        }
        return true;
    }
    // Waits for slot n to leave the given state.
    bool waitWhile(int n, StreamStatus state, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return status(n) != state; }, ms);
    }
    // Waits for slot n's launch to end in a failure: the relaunch is due.
    bool waitForRetry(int n, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return manager.streamInfo(n).retryInMs >= 0; }, ms);
    }

    test::Reply call(const QString& function, const QString& value = QString())
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        if (!value.isEmpty())
            query.addQueryItem(QStringLiteral("Value"), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        return httpRequest(api.port(), "/api?" + query.toString(QUrl::FullyEncoded).toUtf8());
    }
    QString streamingElement()
    {
        const QString document = QString::fromUtf8(httpRequest(api.port(), "/api").body);
        static const QRegularExpression element(QStringLiteral("<streaming[^>]*>[^<]*</streaming>"));
        return element.match(document).captured(0);
    }
};

int countOf(const QList<QString>& lines, const QString& part)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(part); }));
}

// The audio position of external output n's block; 0 without a block.
quint64 readAudioPosition(int n)
{
    const auto block = platform::openSharedBlock(SharedMemoryExternal::keyFor(n));
    return block && block->size() >= 96 ? qFromLittleEndian<quint64>(static_cast<const uchar*>(block->data()) + 88) : 0;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Whether a UDP socket is bound to that IPv4 address and port (the
// kernel's table writes the address as it lies in memory).
bool boundAt(const QHostAddress& address, quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    const QByteArray local = QStringLiteral(" %1:%2 ")
                                 .arg(qFromBigEndian(address.toIPv4Address()), 8, 16, QLatin1Char('0'))
                                 .arg(port, 4, 16, QLatin1Char('0'))
                                 .toUpper()
                                 .toLatin1();
    return table.open(QIODevice::ReadOnly) && table.readAll().contains(local);
}

// An RTMP server that takes what a publisher sends as far as its first
// commands after "connect", which name the stream (the key): the simple
// handshake, then an answer to "connect"; everything received after the
// handshake is kept.
struct RtmpCommandsPeer {
    QTcpServer server;
    QByteArray received; // after the handshake, of every connection
    int connections = 0;

    explicit RtmpCommandsPeer(const QHostAddress& address)
    {
        server.listen(address, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++connections;
                auto buffer = std::make_shared<QByteArray>();
                auto stage = std::make_shared<int>(0); // 0 C0+C1, 1 C2, 2 commands, 3 answered
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, stage] {
                    buffer->append(socket->readAll());
                    if (*stage == 0 && buffer->size() >= 1537) {
                        QByteArray s1(1536, '\0');
                        for (int i = 8; i < 1536; ++i)
                            s1[i] = char(i * 7);
                        socket->write(QByteArray(1, '\x03') + s1 + buffer->mid(1, 1536));
                        buffer->remove(0, 1537);
                        *stage = 1;
                    }
                    if (*stage == 1 && buffer->size() >= 1536) {
                        buffer->remove(0, 1536);
                        *stage = 2;
                    }
                    if (*stage >= 2) {
                        received += *buffer;
                        buffer->clear();
                    }
                    if (*stage == 2 && received.contains("connect")) {
                        // _result of transaction 1, as AMF0: "_result", 1.0, null, null.
                        QByteArray body("\x02\x00\x07_result\x00\x3f\xf0\0\0\0\0\0\0\x05\x05", 20);
                        QByteArray chunk("\x03\0\0\0", 4);
                        chunk += char(0);
                        chunk += char(0);
                        chunk += char(body.size());
                        chunk += '\x14';
                        chunk += QByteArray(4, '\0');
                        socket->write(chunk + body);
                        *stage = 3;
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    // The publisher named its stream.
    bool named() const { return received.contains("releaseStream") || received.contains("FCPublish"); }
};

} // namespace

class OutputManagerTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();

    void resolveStream_data();
    void resolveStream();
    void streamConfig_data();
    void streamConfig();
    void maskUrl_data();
    void maskUrl();

    void reconnectsEveryFiveSeconds();
    void stopEndsEveryState();
    void failingConfigurationEndsTheStream();
    void secretsStayHidden();
    void logKeepsTheNewestLines();
    void refusalsReachTheApi();
    void externalOutputs();
    void srtConfig_data();
    void srtConfig();
    void srtOutputRefusals();
    void srtOutputRetriesHidingSecrets();
    void externalRefusals();

    void streamsOverRtmp();
    void streamDropsAreTheReceiversGaps();
    void stalledStopIsCutOff();
    void startAfterStopIsFresh();
    void streamsOverSrt();
    void srtOutputToListener();
    void rtmpsChecksTheServer();
    void heldDestinationsAtTheCall_data();
    void heldDestinationsAtTheCall();
    void heldStreamsReachNothingHere_data();
    void heldStreamsReachNothingHere();
    void callersMoveNoKey();
    void callersFilesSendNoKey_data();
    void callersFilesSendNoKey();
};

void OutputManagerTest::initTestCase()
{
    QVERIFY2(libav::available(), "FFmpeg is needed");
    // FFmpeg's complaints about the refused connections are expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("tolv.libav.warning=false"));
    // Shared memory names of this run's own, as other runs may be under way.
    SharedMemoryExternal::setKeyBase(QStringLiteral("ZEVO_External_test%1_").arg(QCoreApplication::applicationPid()));
}

// ---- pure rules ----

void OutputManagerTest::resolveStream_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("result"); // the final address, or the error
    QTest::addColumn<QString>("format"); // empty: refused
    QTest::addColumn<QStringList>("options"); // sorted "name=value", the certificate file left out

    const QString custom = QStringLiteral("Custom RTMP Server");
    const QString customSrt = QStringLiteral("Custom SRT Server");
    const QStringList rtmp{"rtmp_flashver=FMLE/3.0 (compatible; FMSc/1.0)", "rtmp_live=live"};
    const QString fmle = QStringLiteral("FMLE/3.0");
    // An SRT connection's close waits for the receiver's acknowledgements.
    const QStringList srt{"linger=1"};
    auto row = [](const char* name) { return &QTest::newRow(name); };

    *row("key after trailing slashes") << custom << " rtmp://h.example/live// "
                                       << "  KEY1 "
                                       << ""
                                       << "" << fmle << "rtmp://h.example/live/KEY1"
                                       << "flv" << rtmp;
    *row("no key keeps the address") << custom << "rtmp://h.example/live/"
                                     << ""
                                     << ""
                                     << "" << fmle << "rtmp://h.example/live/"
                                     << "flv" << rtmp;
    *row("login percent-encoded") << custom << "rtmp://h.example/app"
                                  << "K"
                                  << "me@home"
                                  << "pa:ss" << fmle << "rtmp://me%40home:pa%3Ass@h.example/app/K"
                                  << "flv" << rtmp;
    *row("empty password keeps the colon") << custom << "rtmp://h.example/app"
                                           << ""
                                           << "me"
                                           << "" << fmle << "rtmp://me:@h.example/app"
                                           << "flv" << rtmp;
    *row("address with a login gets none") << custom << "rtmp://a:b@h.example/app"
                                           << ""
                                           << "me"
                                           << "x" << fmle << "rtmp://a:b@h.example/app"
                                           << "flv" << rtmp;
    *row("wirecast agent") << custom << "RTMP://h.example/app"
                           << ""
                           << ""
                           << ""
                           << "Wirecast/8"
                           << "RTMP://h.example/app"
                           << "flv"
                           << QStringList{"rtmp_flashver=Wirecast/FM 1.0 (compatible; FMSc/1.0)", "rtmp_live=live"};
    *row("rtmps verifies the server") << custom << "rtmps://h.example:443/app"
                                      << "K"
                                      << ""
                                      << "" << fmle << "rtmps://h.example:443/app/K"
                                      << "flv" << QStringList(rtmp + QStringList{"tls_verify=1"});
    *row("srt defaults") << customSrt << "srt://h.example:9000"
                         << " SID "
                         << ""
                         << "pass phrase" << fmle
                         << "srt://h.example:9000?mode=caller&latency=200000&streamid=SID&passphrase=pass%20phrase"
                            "&pkt_size=1316"
                         << "mpegts" << srt;
    *row("srt latency in ms") << customSrt << "srt://h.example:9000?latency=120&pkt_size=1000"
                              << ""
                              << ""
                              << "" << fmle << "srt://h.example:9000?pkt_size=1000&mode=caller&latency=120000"
                              << "mpegts" << srt;
    *row("srt latency in us") << customSrt << "srt://h.example:9000?mode=listener&latency=20000"
                              << ""
                              << ""
                              << "" << fmle << "srt://h.example:9000?mode=listener&latency=20000&pkt_size=1316"
                              << "mpegts" << srt;
    *row("srt address wins") << custom << "SRT://h.example:9000?passphrase=inurl12345&streamid=s1"
                             << "key"
                             << ""
                             << "other" << fmle
                             << "srt://h.example:9000?passphrase=inurl12345&streamid=s1&mode=caller&latency=200000"
                                "&pkt_size=1316"
                             << "mpegts" << srt;

    *row("no destination") << "None"
                           << "rtmp://h.example/app"
                           << ""
                           << ""
                           << "" << fmle << "목적지가 없습니다 (None)"
                           << "" << QStringList();
    *row("empty destination") << ""
                              << "rtmp://h.example/app"
                              << ""
                              << ""
                              << "" << fmle << "목적지가 없습니다 (None)"
                              << "" << QStringList();
    *row("empty address") << custom << "  "
                          << ""
                          << ""
                          << "" << fmle << "URL이 비어 있습니다"
                          << "" << QStringList();
    *row("srt server with rtmp") << customSrt << "rtmp://h.example/app"
                                 << ""
                                 << ""
                                 << "" << fmle << "SRT URL은 srt://로 시작해야 합니다"
                                 << "" << QStringList();
    *row("bad scheme") << custom << "http://h.example/app"
                       << ""
                       << ""
                       << "" << fmle << "URL은 rtmp:// 또는 rtmps://로 시작해야 합니다"
                       << "" << QStringList();
}

void OutputManagerTest::resolveStream()
{
    QFETCH(QString, service);
    QFETCH(QString, url);
    QFETCH(QString, key);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, agent);
    QFETCH(QString, result);
    QFETCH(QString, format);
    QFETCH(QStringList, options);

    StreamDestination d;
    d.destination = service;
    d.url = url;
    d.key = key;
    d.username = user;
    d.password = password;
    d.userAgent = agent;
    QString finalUrl = QStringLiteral("untouched");
    QString muxer = QStringLiteral("untouched");
    QHash<QString, QString> given{{QStringLiteral("stale"), QStringLiteral("1")}};
    QString error;
    const bool ok = OutputManager::resolveStream(d, &finalUrl, &muxer, &given, &error);
    QCOMPARE(ok, !format.isEmpty());
    if (!ok) {
        QCOMPARE(error, result);
        QCOMPARE(finalUrl, QStringLiteral("untouched"));
        return;
    }
    QCOMPARE(finalUrl, result);
    QCOMPARE(muxer, format);
    const QString caFile = given.take(QStringLiteral("ca_file"));
    if (!caFile.isEmpty()) {
        QVERIFY(url.startsWith(QLatin1String("rtmps")));
        QVERIFY(QFileInfo(caFile).isFile());
    }
    QStringList got;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        got << it.key() + QLatin1Char('=') + it.value();
    got.sort();
    QCOMPARE(got, options);
}

void OutputManagerTest::streamConfig_data()
{
    QTest::addColumn<int>("maxFps");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QSize>("quality");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("frameStep");
    QTest::addColumn<QSize>("out");
    QTest::addColumn<int>("channels");

    QTest::newRow("30 at 59.94") << 30 << kRate << QSize(1280, 720) << "Master" << 2 << QSize(1280, 720) << 2;
    QTest::newRow("30 at 30") << 30 << 30.0 << QSize(1280, 720) << "Master" << 1 << QSize(1280, 720) << 2;
    QTest::newRow("no ceiling") << 0 << 120.0 << QSize(1281, 721) << "Master" << 1 << QSize(1280, 720) << 2;
    QTest::newRow("tiny") << 0 << 25.0 << QSize(10, 16) << "None" << 1 << QSize(16, 16) << 0;
}

void OutputManagerTest::streamConfig()
{
    QFETCH(int, maxFps);
    QFETCH(double, fps);
    QFETCH(QSize, quality);
    QFETCH(QString, audio);
    QFETCH(int, frameStep);
    QFETCH(QSize, out);
    QFETCH(int, channels);

    StreamingConfig streaming;
    streaming.keyframeSec = 4.0;
    streaming.strictCbr = true;
    StreamDestination& d = streaming.streamSlots[2];
    d.destination = QStringLiteral("Custom RTMP Server");
    d.url = QStringLiteral("rtmp://h.example/live");
    d.key = QStringLiteral("K");
    d.useStream1Quality = false;
    d.quality.maxFps = maxFps;
    d.quality.width = quality.width();
    d.quality.height = quality.height();
    d.quality.audioChannels = audio;
    d.quality.source = 3;
    d.quality.videoKbps = 4500;
    d.quality.audioKbps = 160;
    d.quality.profile = QStringLiteral("High");

    QString error = QStringLiteral("stale");
    const EncodeConfig c = OutputManager::streamConfig(streaming, 2, QSize(1920, 1080), fps, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(c.url, QStringLiteral("rtmp://h.example/live/K"));
    QCOMPARE(c.format, QStringLiteral("flv"));
    QCOMPARE(c.options.value(QStringLiteral("rw_timeout")), QStringLiteral("10000000"));
    QCOMPARE(QSize(c.width, c.height), QSize(1920, 1080));
    QCOMPARE(c.frameStep, frameStep);
    QCOMPARE(QSize(c.outWidth, c.outHeight), out);
    QCOMPARE(c.audioChannels, channels);
    QCOMPARE(c.videoKbps, 4500);
    QCOMPARE(c.audioKbps, 160);
    QCOMPARE(c.profile, QStringLiteral("High"));
    QCOMPARE(c.keyframeSec, 4.0);
    QVERIFY(c.cbr && c.realtime && c.audioOn);
    int num = 0;
    int den = 0;
    OutputManager::fpsFraction(fps, &num, &den);
    QCOMPARE(c.fpsNum, num);
    QCOMPARE(c.fpsDen, den);

    // A slot that cannot be streamed to answers the defaults and the reason.
    const EncodeConfig none = OutputManager::streamConfig(streaming, 4, QSize(1920, 1080), fps, &error);
    QCOMPARE(error, QStringLiteral("목적지가 없습니다 (None)"));
    QCOMPARE(none, EncodeConfig());
}

void OutputManagerTest::maskUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("masked");
    QTest::newRow("login, two segments, query") << "rtmp://u:p@h.example:1935/live/KEY?x=1"
                                                << "rtmp://h.example:1935/live/••••";
    QTest::newRow("one segment") << "rtmps://h.example/KEY"
                                 << "rtmps://h.example/••••";
    QTest::newRow("no path") << "rtmp://h.example"
                             << "rtmp://h.example";
    QTest::newRow("srt") << "srt://h.example:9000?streamid=S&passphrase=P"
                         << "srt://h.example:9000";
    QTest::newRow("no address") << "KEY-without-scheme"
                                << "••••";
}

void OutputManagerTest::maskUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, masked);
    QCOMPARE(OutputManager::maskUrl(url), masked);
}

// ---- the slot's life ----

void OutputManagerTest::reconnectsEveryFiveSeconds()
{
    const int outputsBefore = LibavOutput::liveCount();
    Studio s;
    const quint16 port = freePort();
    s.setDestination(0, QStringLiteral("Custom RTMP Server"), QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port),
                     QStringLiteral("KEY"));
    QString error;
    QVERIFY(s.manager.startStream(0, error));
    QCOMPARE(s.status(0), StreamStatus::Connecting);
    QCOMPARE(s.sessions(), 1);

    const QString failure = QStringLiteral("Cannot open rtmp://127.0.0.1:%1/live/••••: Connection refused").arg(port);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        QVERIFY(s.waitForRetry(0));
        QCOMPARE(s.status(0), StreamStatus::Reconnecting);
        QCOMPARE(s.statusText(0), failure + QStringLiteral(" (5초 뒤 다시 연결)"));
        QCOMPARE(s.manager.streamInfo(0).attempts, attempt);
        QCOMPARE(s.manager.streamInfo(0).retryInMs, qint64(5000));
        // The failed session and its output, with the output's queue and
        // FFmpeg objects, are gone before the relaunch.
        s.collect();
        QCOMPARE(s.sessions(), 0);
        QCOMPARE(LibavOutput::liveCount(), outputsBefore);

        s.clock->advance(4999);
        s.manager.runDueRetries();
        QCOMPARE(s.manager.streamInfo(0).retryInMs, qint64(1));
        QCOMPARE(countOf(s.manager.streamLog(0), QStringLiteral("Connecting ")), attempt);

        s.clock->advance(1);
        s.manager.runDueRetries();
        QCOMPARE(countOf(s.manager.streamLog(0), QStringLiteral("Connecting ")), attempt + 1);
        QCOMPARE(s.sessions(), 1);
        QCOMPARE(s.manager.streamInfo(0).retryInMs, qint64(-1));
        // During a relaunch the slot shows the last failure.
        QCOMPARE(s.status(0), StreamStatus::Reconnecting);
        QCOMPARE(s.statusText(0), failure);
    }
    QCOMPARE(countOf(s.manager.streamLog(0), QStringLiteral(", Error: ") + failure), 3);
    s.manager.stopStream(0);
    QCOMPARE(s.status(0), StreamStatus::Off);
}

void OutputManagerTest::stopEndsEveryState()
{
    Studio s;
    s.setDestination(0, QStringLiteral("Custom RTMP Server"),
                     QStringLiteral("rtmp://127.0.0.1:%1/live").arg(freePort()), QStringLiteral("KEY"));
    QString error;

    // Stopped while connecting: the late open result changes nothing.
    QVERIFY(s.manager.startStream(0, error));
    s.manager.stopStream(0);
    QCOMPARE(s.status(0), StreamStatus::Off);
    // Stopping joined the output's worker: whatever it reported is queued now.
    QCoreApplication::processEvents();
    s.collect();
    QCoreApplication::processEvents();
    QCOMPARE(s.status(0), StreamStatus::Off);
    QCOMPARE(s.sessions(), 0);
    QCOMPARE(s.manager.streamInfo(0).retryInMs, qint64(-1));

    // Stopped while waiting to reconnect: the relaunch is cancelled.
    QVERIFY(s.manager.startStream(0, error));
    QVERIFY(s.waitForRetry(0));
    const QString logFile = s.manager.streamInfo(0).logFile;
    s.manager.stopStream(0);
    QCOMPARE(s.status(0), StreamStatus::Off);
    s.clock->advance(60000);
    s.manager.runDueRetries();
    QCOMPARE(s.status(0), StreamStatus::Off);
    QCOMPARE(countOf(s.manager.streamLog(0), QStringLiteral("Connecting ")), 1);
    s.collect();
    QCOMPARE(s.sessions(), 0);
    QVERIFY(logFile.startsWith(QLatin1String("stream1 - ")));

    // Stopping an idle slot, or one outside 0..4, is harmless.
    s.manager.stopStream(0);
    s.manager.stopStream(7);
    QCOMPARE(s.status(0), StreamStatus::Off);
    QCOMPARE(s.manager.streamInfo(7).status, StreamStatus::Off);
    QCOMPARE(s.manager.streamInfo(7).retryInMs, qint64(-1));
    QVERIFY(s.manager.streamLog(-1).isEmpty());
}

void OutputManagerTest::failingConfigurationEndsTheStream()
{
    Studio s;
    s.setDestination(1, QStringLiteral("Custom RTMP Server"),
                     QStringLiteral("rtmp://127.0.0.1:%1/live").arg(freePort()), QStringLiteral("KEY"));
    QSignalSpy messages(&s.manager, &OutputManager::message);
    QString error;
    QVERIFY(s.manager.startStream(1, error));
    QVERIFY(s.waitForRetry(1));

    // The destination changes to one that cannot work: the relaunch ends the
    // stream instead of retrying.
    OutputConfig config = s.engine.settings().outputs.config;
    s.destination(config, 1).url = QStringLiteral("http://h.example/live");
    s.engine.setOutputConfig(config);
    s.clock->advance(5000);
    s.manager.runDueRetries();
    const QString refusal = QStringLiteral("URL은 rtmp:// 또는 rtmps://로 시작해야 합니다");
    QCOMPARE(s.status(1), StreamStatus::Error);
    QCOMPARE(s.statusText(1), refusal);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("송출 2 오류: ") + refusal);
    s.clock->advance(60000);
    s.manager.runDueRetries();
    QCOMPARE(s.status(1), StreamStatus::Error);
    QCOMPARE(s.sessions(), 0);
}

void OutputManagerTest::secretsStayHidden()
{
    Studio s;
    const quint16 port = freePort();
    const QString key = QStringLiteral("sk-4711-SECRET");
    const QString password = QStringLiteral("pw:Hunter2@x");
    OutputConfig config = s.engine.settings().outputs.config;
    StreamDestination& d = s.destination(config, 0);
    d.destination = QStringLiteral("Custom RTMP Server");
    d.url = QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port);
    d.key = QStringLiteral(" ") + key;
    d.username = QStringLiteral("studio");
    d.password = password;
    d.useStream1Quality = false;
    d.quality.width = 64;
    d.quality.height = 36;
    s.engine.setOutputConfig(config);
    QSignalSpy messages(&s.manager, &OutputManager::message);

    QString error;
    QVERIFY(s.manager.startStream(0, error));
    QVERIFY(s.waitForRetry(0));
    // The next launch fails in its configuration: a message and an Error.
    config.streaming.streamSlots[0].url = QStringLiteral("ftp://127.0.0.1/") + key;
    s.engine.setOutputConfig(config);
    s.clock->advance(5000);
    s.manager.runDueRetries();
    QCOMPARE(s.status(0), StreamStatus::Error);
    QCOMPARE(messages.size(), 1);

    const OutputManager::StreamInfo info = s.manager.streamInfo(0);
    QCOMPARE(info.url, QStringLiteral("rtmp://127.0.0.1:%1/live/••••").arg(port));
    const QString encodedPassword = QString::fromLatin1(QUrl::toPercentEncoding(password));
    QStringList texts = s.manager.streamLog(0);
    texts << messages.at(0).at(0).toString() << s.statusText(0) << info.url << info.statusText << info.destination
          << readAll(OutputManager::streamLogFolder() + QLatin1Char('/') + info.logFile);
    QVERIFY(texts.last().contains(QStringLiteral("Connecting rtmp://127.0.0.1:%1/live/••••").arg(port)));
    for (const QString& text : texts) {
        QVERIFY2(!text.contains(key), qPrintable(text));
        QVERIFY2(!text.contains(password), qPrintable(text));
        QVERIFY2(!text.contains(encodedPassword), qPrintable(text));
    }
}

void OutputManagerTest::logKeepsTheNewestLines()
{
    Studio s;
    s.setDestination(0, QStringLiteral("Custom RTMP Server"),
                     QStringLiteral("rtmp://127.0.0.1:%1/live").arg(freePort()), QStringLiteral("KEY"));
    QString error;
    QVERIFY(s.manager.startStream(0, error));
    const QString first = s.manager.streamLog(0).first();
    QVERIFY(first.endsWith(
        QStringLiteral(", %1 %2, %3")
            .arg(QCoreApplication::applicationName(), Settings::appVersion(), libav::versionText())));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}, "))
                .match(first)
                .hasMatch());
    // Each failed launch logs at least two lines.
    for (int launch = 0; launch < OutputManager::kLogLines / 2; ++launch) {
        QVERIFY(s.waitForRetry(0));
        s.clock->advance(5000);
        s.manager.runDueRetries();
    }
    const QList<QString> lines = s.manager.streamLog(0);
    QCOMPARE(lines.size(), OutputManager::kLogLines);
    QVERIFY(!lines.contains(first));
    const QStringList file
        = readAll(OutputManager::streamLogFolder() + QLatin1Char('/') + s.manager.streamInfo(0).logFile)
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(file.first(), first);
    QCOMPARE(file.mid(file.size() - lines.size()), QStringList(lines));
}

void OutputManagerTest::refusalsReachTheApi()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    const QStringList logs = QDir(OutputManager::streamLogFolder()).entryList(QDir::Files);
    QCOMPARE(s.call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,http://h.example/live")).status, 200);
    const test::Reply refused = s.call(QStringLiteral("StartStreaming"), QStringLiteral("0"));
    QCOMPARE(refused.status, 500);
    QCOMPARE(QString::fromUtf8(refused.body), QStringLiteral("URL은 rtmp:// 또는 rtmps://로 시작해야 합니다"));
    QCOMPARE(s.status(0), StreamStatus::Off);
    QCOMPARE(s.sessions(), 0);
    QCOMPARE(QDir(OutputManager::streamLogFolder()).entryList(QDir::Files), logs);

    QCOMPARE(s.call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,srt://h.example:9000")).status, 200);
    OutputConfig config = s.engine.settings().outputs.config;
    s.destination(config, 0).destination = QStringLiteral("Custom SRT Server");
    s.destination(config, 0).url = QStringLiteral("rtmp://h.example/live");
    s.engine.setOutputConfig(config);
    QCOMPARE(QString::fromUtf8(s.call(QStringLiteral("StartStreaming"), QStringLiteral("0")).body),
             QStringLiteral("SRT URL은 srt://로 시작해야 합니다"));

    QString error;
    QVERIFY(!s.manager.startStream(5, error));
    QCOMPARE(error, QStringLiteral("스트림 번호가 잘못되었습니다"));
}

// ---- external outputs ----

// External output 1 at stream 1's quality size publishes output 1 in its
// block, counted in its row; StopExternal removes the block and logs the
// counts. A red programme reads 255, 0, 0, 255.
void OutputManagerTest::externalOutputs()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    InputItem red;
    red.key = QUuid::createUuid();
    red.title = QStringLiteral("Red");
    red.type = InputType::Colour;
    red.colour = Qt::red;
    EngineTestAccess::state(s.engine).inputs.append(red);
    EngineTestAccess::state(s.engine).program = red.key;
    s.cache.sync();
    s.render.setSceneBuilders([&s] { return s.engine.programScene(); }, [&s] { return s.engine.previewScene(); });
    OutputConfig config = s.engine.settings().outputs.config;
    config.external[0].virtualDevice = true;
    config.external[0].useStreamingSettings = true;
    config.streaming.streamSlots[0].quality.width = 1280;
    config.streaming.streamSlots[0].quality.height = 720;
    s.engine.setOutputConfig(config);

    QCOMPARE(s.call(QStringLiteral("StartExternal")).status, 200);
    QVERIFY(s.engine.state().outputs.externalOn);
    QVERIFY(QString::fromUtf8(httpRequest(s.api.port(), "/api").body)
                .contains(QStringLiteral("<external>True</external>")));
    QVERIFY(QFileInfo::exists(QStringLiteral("/dev/shm/") + SharedMemoryExternal::keyFor(1)));
    s.step();
    quint64 frames = 0;
    QImage picture;
    // The writer goes on writing while the test reads: a read that meets a
    // write in progress gives no picture, so the test keeps the first
    // picture read whole (a condition re-read after the wait could be one
    // of those).
    QVERIFY(QTest::qWaitFor([&] {
        quint64 read = 0;
        const QImage whole = SharedMemoryExternal::readFrame(1, &read);
        if (whole.isNull() || read < 1)
            return false;
        picture = whole;
        frames = read;
        return true;
    }, 5000));
    QCOMPARE(picture.size(), QSize(1280, 720));
    const uchar* px = picture.constScanLine(360) + 640 * 4;
    QCOMPARE(QList<int>({px[0], px[1], px[2], px[3]}), QList<int>({255, 0, 0, 255}));
    // The master's sound reaches the ring.
    QTRY_VERIFY(readAudioPosition(1) > 0);
    // Its row for the statistics: the frames written (the writer's exact
    // counts are tst_externaloutput's).
    const QList<OutputManager::ExternalRow> rows = s.manager.externalRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).number, 1);
    QCOMPARE(rows.at(0).size, QSize(1280, 720));
    QVERIFY(rows.at(0).written >= frames);

    // Stopping logs what became of the programme's frames.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral(
                                        "^External output 1: [1-9]\\d* programme frames written, \\d+ not written \\(\\d+ "
                                        "never came to it, \\d+ replaced by a newer one before they were written\\)$")));
    QCOMPARE(s.call(QStringLiteral("StopExternal")).status, 200);
    QVERIFY(!s.engine.state().outputs.externalOn);
    QVERIFY(QString::fromUtf8(httpRequest(s.api.port(), "/api").body)
                .contains(QStringLiteral("<external>False</external>")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/shm/") + SharedMemoryExternal::keyFor(1)));
}

void OutputManagerTest::srtConfig_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("streamId");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QSize>("out");
    QTest::addColumn<QString>("error");
    const QString empty = QStringLiteral("SRT 호스트 이름이 비어 있습니다");
    QTest::newRow("caller") << "Caller" << " r.example " << "" << "" << "Default" << 50.0
                            << "srt://r.example:9000?mode=caller&latency=200000&pkt_size=1316" << kMaster << "";
    QTest::newRow("secrets") << "Caller" << "r.example" << "a b&c" << "#!::r=live" << "HD720" << 50.0
                             << "srt://r.example:9000?mode=caller&latency=200000&passphrase=a%20b%26c&pbkeylen=32"
                                "&streamid=%23%21%3A%3Ar%3Dlive&pkt_size=1316"
                             << QSize(1280, 720) << "";
    QTest::newRow("listener") << "Listener" << "" << "" << "" << "SD" << 25.0
                              << "srt://0.0.0.0:9000?mode=listener&latency=200000&pkt_size=1316" << QSize(720, 576)
                              << "";
    QTest::newRow("sd ntsc") << "Caller" << "h" << "" << "" << "SD" << 59.94
                             << "srt://h:9000?mode=caller&latency=200000&pkt_size=1316" << QSize(720, 480) << "";
    QTest::newRow("1080") << "Caller" << "h" << "" << "" << "HD1080" << 59.94
                          << "srt://h:9000?mode=caller&latency=200000&pkt_size=1316" << QSize(1920, 1080) << "";
    QTest::newRow("no host") << "Caller" << "  " << "" << "" << "Default" << 50.0 << "" << QSize(0, 0) << empty;
    QTest::newRow("rendezvous") << "Rendezvous" << "" << "" << "" << "Default" << 50.0 << "" << QSize(0, 0) << empty;
}

void OutputManagerTest::srtConfig()
{
    QFETCH(QString, type);
    QFETCH(QString, host);
    QFETCH(QString, passphrase);
    QFETCH(QString, streamId);
    QFETCH(QString, resolution);
    QFETCH(double, fps);
    QFETCH(QString, error);
    OutputNetConfig net;
    net.srtType = type;
    net.srtHost = host;
    net.srtPort = 9000;
    net.srtPassphrase = passphrase;
    net.srtStreamId = streamId;
    net.resolution = resolution;
    QString why;
    const EncodeConfig config = OutputManager::srtConfig(net, kMaster, fps, &why);
    QCOMPARE(why, error);
    if (!error.isEmpty())
        return;
    QTEST(config.url, "url");
    QTEST(QSize(config.outWidth, config.outHeight), "out");
    QCOMPARE(QSize(config.width, config.height), kMaster);
    QCOMPARE(config.format, QStringLiteral("mpegts"));
    QCOMPARE(config.options, (QHash<QString, QString>{{QStringLiteral("linger"), QStringLiteral("1")}}));
    // Open for the 200 ms latency and 100 ms after the last packet.
    QCOMPARE(config.closeHoldMs, 300);
    QVERIFY(config.audioFirst);
    QCOMPARE(config.profile, QStringLiteral("Main"));
    QCOMPARE(config.audioChannels, 2);
}

// The refusals of SRT outputs reach the API unchanged and start nothing.
void OutputManagerTest::srtOutputRefusals()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    const test::Reply reply = s.call(QStringLiteral("StartSRTOutput"), QStringLiteral("1"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(QString::fromUtf8(reply.body), QStringLiteral("SRT 호스트 이름이 비어 있습니다"));
    QVERIFY(!s.engine.state().outputs.srtOutputs[1].on);
    QString error;
    QVERIFY(!s.manager.startSrtOutput(4, error));
    QCOMPARE(error, QStringLiteral("출력 번호가 잘못되었습니다"));
    QCOMPARE(s.sessions(), 0);
}

// A receiver that is not there: the output stays on with the failure and the
// retry in its text, the address masked and the passphrase nowhere. The
// port is held by a socket that answers nothing, so that no other program's
// listener can take it meanwhile.
void OutputManagerTest::srtOutputRetriesHidingSecrets()
{
    Studio s;
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    const quint16 port = silent.localPort();
    OutputConfig config = s.engine.settings().outputs.config;
    OutputNetConfig& net = config.net[2];
    net.srtHost = QStringLiteral("127.0.0.1");
    net.srtPort = port;
    net.srtLatencyMs = 20;
    // (Its mark is letters: a port number in the text may hold any digits.)
    net.srtPassphrase = QStringLiteral("hidden passphrase heron");
    net.srtHardwareEncoder = false;
    s.engine.setOutputConfig(config);
    QString error;
    QVERIFY(s.manager.startSrtOutput(2, error));
    const SrtOutputState& state = s.engine.state().outputs.srtOutputs[2];
    QCOMPARE(state.message, QStringLiteral("연결 중: srt://127.0.0.1:%1").arg(port));
    QVERIFY(QTest::qWaitFor([&] { return state.message.endsWith(QStringLiteral("(5초 뒤 다시 연결)")); }, 20000));
    QVERIFY(state.on);
    QVERIFY2(!state.message.contains(QStringLiteral("heron")), qPrintable(state.message));
    QVERIFY2(!state.message.contains(QStringLiteral("passphrase")), qPrintable(state.message));
    // The failed session is gone; the relaunch comes 5 s later on the engine clock.
    s.collect();
    QCOMPARE(s.sessions(), 0);
    s.clock->advance(4999);
    s.manager.runDueRetries();
    QCOMPARE(s.sessions(), 0);
    s.clock->advance(1);
    s.manager.runDueRetries();
    QCOMPARE(s.sessions(), 1);
    QCOMPARE(state.message, QStringLiteral("연결 중: srt://127.0.0.1:%1").arg(port));
    QVERIFY(QTest::qWaitFor([&] { return state.message.endsWith(QStringLiteral("(5초 뒤 다시 연결)")); }, 20000));
    s.manager.stopSrtOutput(2);
    QVERIFY(!state.on);
    QCOMPARE(state.message, QString());
    s.collect();
    QCOMPARE(s.sessions(), 0);
}

// Nothing set, or only a renderer: the refusal reaches the API unchanged.
void OutputManagerTest::externalRefusals()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    OutputConfig config = s.engine.settings().outputs.config;
    for (ExternalConfig& e : config.external)
        e.virtualDevice = false;
    s.engine.setOutputConfig(config);
    QString error;
    QVERIFY(!s.manager.startExternal(error));
    QCOMPARE(error, QStringLiteral("외부 출력 장치가 설정되지 않았습니다 (설정 > 외부 출력)"));
    config.external[1].renderer = true;
    s.engine.setOutputConfig(config);
    const test::Reply reply = s.call(QStringLiteral("StartExternal"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(QString::fromUtf8(reply.body),
             QStringLiteral("외부 2: 외부 렌더러 장치가 없습니다 (캡처 카드 백엔드 미설치)"));
    QVERIFY(!s.engine.state().outputs.externalOn);
}

// ---- to receivers on loopback ----

void OutputManagerTest::streamsOverRtmp()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    // Stream 1's own quality: 720p H.264 in software with AAC, the master
    // in stereo.
    OutputConfig config = s.engine.settings().outputs.config;
    s.softwareStream1(config);
    s.engine.setOutputConfig(config);

    const quint16 port = freePort();
    const QString key = QStringLiteral("live-key-0042");
    const QString receiverUrl = QStringLiteral("rtmp://127.0.0.1:%1/live/%2").arg(port).arg(key);
    const QHash<QString, QString> listen{{QStringLiteral("listen"), QStringLiteral("1")}};
    auto receiver = std::make_unique<Receiver>();
    receiver->listen(receiverUrl, listen, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));

    QCOMPARE(s.call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,rtmp://127.0.0.1:%1/live").arg(port)).status,
             200);
    QCOMPARE(s.call(QStringLiteral("StreamingSetKey"), QStringLiteral("0,") + key).status, 200);
    const test::Reply started = s.call(QStringLiteral("StartStreaming"), QStringLiteral("0"));
    QCOMPARE(started.status, 200);
    QCOMPARE(started.body, QByteArray("Function completed successfully."));
    QCOMPARE(s.streamingElement(),
             QStringLiteral("<streaming channel1=\"True\" channel2=\"False\" channel3=\"False\" "
                            "channel4=\"False\" channel5=\"False\">True</streaming>"));

    QVERIFY(s.pumpUntil([&] { return receiver->opened() && receiver->videoPackets() > 30; }));
    QCOMPARE(s.status(0), StreamStatus::Live);
    const QList<Receiver::Track> tracks = receiver->tracks();
    QCOMPARE(tracks.size(), 2);
    for (const Receiver::Track& t : tracks) {
        if (t.codec == QLatin1String("h264")) {
            QCOMPARE(QSize(t.width, t.height), QSize(1280, 720));
            // The quality's level 3.1 cannot carry 720p at 59.94: the
            // stream says 3.2.
            QCOMPARE(t.level, 32);
        } else {
            QCOMPARE(t.codec, QStringLiteral("aac"));
            QCOMPARE(t.sampleRate, 48000);
            QCOMPARE(t.channels, 2);
        }
    }

    // The log starts with the version line, then the masked address.
    const OutputManager::StreamInfo live = s.manager.streamInfo(0);
    QVERIFY(QRegularExpression(QStringLiteral("^stream1 - \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.log$"))
                .match(live.logFile)
                .hasMatch());
    const QList<QString> log = s.manager.streamLog(0);
    QVERIFY(log.at(0).endsWith(Settings::appVersion() + QStringLiteral(", ") + libav::versionText()));
    QVERIFY2(log.at(1).contains(
                 QStringLiteral(", Connecting rtmp://127.0.0.1:%1/live/•••• (H264, 1280x720 2500 kbps, audio 128 "
                                "kbps, source Output 1)")
                     .arg(port)),
             qPrintable(log.at(1)));
    QVERIFY(log.at(2).contains(QStringLiteral(", Connected, encoder ")));
    QVERIFY2(log.at(2).endsWith(
                 QStringLiteral(", H.264 level 3.2 (level 3.1 does not carry this size, rate and bit rate)")),
             qPrintable(log.at(2)));
    QCOMPARE(s.engine.settings().outputs.config.streaming.streamSlots[0].quality.level, QStringLiteral("3.1"));
    QVERIFY(live.frames > 0 && live.bytes > 0);
    QCOMPARE(live.url, QStringLiteral("rtmp://127.0.0.1:%1/live/••••").arg(port));

    // The receiver goes away: the slot reconnects every 5 seconds until a
    // new receiver is there, and goes live again.
    receiver.reset();
    QVERIFY(s.pumpUntil([&] { return s.status(0) == StreamStatus::Reconnecting; }));
    QVERIFY(s.waitForRetry(0));
    QCOMPARE(s.manager.streamInfo(0).retryInMs, qint64(5000));
    s.clock->advance(5000);
    s.manager.runDueRetries();
    QVERIFY(s.waitForRetry(0)); // nobody listens: refused
    QCOMPARE(s.manager.streamInfo(0).attempts, 2);
    receiver = std::make_unique<Receiver>();
    receiver->listen(receiverUrl, listen, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    s.clock->advance(5000);
    s.manager.runDueRetries();
    QVERIFY(s.pumpUntil([&] { return receiver->opened() && receiver->videoPackets() > 10; }));
    QCOMPARE(s.status(0), StreamStatus::Live);
    QCOMPARE(s.manager.streamInfo(0).attempts, 2);

    QCOMPARE(s.call(QStringLiteral("StopStreaming"), QStringLiteral("0")).status, 200);
    QCOMPARE(s.streamingElement(), QStringLiteral("<streaming>False</streaming>"));
    // Off at once; the connection sends what it holds, then the log says so.
    QVERIFY(QTest::qWaitFor([&] { return !s.manager.streamDraining(0); }, 10000));
    const QList<QString> after = s.manager.streamLog(0);
    QVERIFY2(QRegularExpression(QStringLiteral(", Stopped: [1-9]\\d* frames, \\d+ dropped, [1-9]\\d* bytes, drained$"))
                 .match(after.last())
                 .hasMatch(),
             qPrintable(after.last()));
    // A live stream's trailer does not try to rewrite the stream's start.
    QVERIFY(!QStringList(after).join(QLatin1Char('\n')).contains(QStringLiteral("Failed to update header")));
    const QString file = readAll(OutputManager::streamLogFolder() + QLatin1Char('/') + live.logFile);
    QVERIFY(file.endsWith(after.last() + QLatin1Char('\n')));
    QVERIFY(!file.contains(key));
    QVERIFY(QTest::qWaitFor([&] { return receiver->ended(); }, 10000));
}

void OutputManagerTest::streamDropsAreTheReceiversGaps()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    OutputConfig config = s.engine.settings().outputs.config;
    s.softwareStream1(config);
    s.engine.setOutputConfig(config);

    const quint16 port = freePort();
    const QString receiverUrl = QStringLiteral("rtmp://127.0.0.1:%1/live/gaps").arg(port);
    Receiver receiver;
    receiver.listen(receiverUrl, {{QStringLiteral("listen"), QStringLiteral("1")}}, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    QCOMPARE(s.call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,rtmp://127.0.0.1:%1/live").arg(port)).status,
             200);
    QCOMPARE(s.call(QStringLiteral("StreamingSetKey"), QStringLiteral("0,gaps")).status, 200);
    QCOMPARE(s.call(QStringLiteral("StartStreaming"), QStringLiteral("0")).status, 200);
    QVERIFY(s.pumpUntil([&] { return receiver.opened() && receiver.videoPackets() > 30; }));

    // An encoder that stops taking pictures for a while: the live queue
    // fills, the session holds what it does not take up to its bound (a
    // burst of caught-up frames fits there), and beyond that pictures are
    // dropped, which the receiver never gets. A picture a tick brings them
    // there sooner than the clock's own timer.
    std::atomic<bool> hold{true};
    struct Ungate {
        std::atomic<bool>& hold;
        ~Ungate()
        {
            hold = false;
            LibavOutput::setEncodeGate({});
        }
    } ungate{hold};
    LibavOutput::setEncodeGate([&hold](qint64) {
        while (hold.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    for (int i = 0; i < 2000 && s.manager.streamInfo(0).dropped < 20; ++i) {
        s.step();
        QTest::qWait(2);
    }
    QVERIFY(s.manager.streamInfo(0).dropped >= 20);
    hold = false;
    const qint64 packets = receiver.videoPackets();
    QVERIFY(s.pumpUntil([&] { return receiver.videoPackets() > packets + 60; }));

    // The encoder holds pictures again, and the operator stops the stream:
    // what it holds still reaches the receiver, up to the last picture.
    // A tick whose picture the compositor has not finished yet brings none,
    // so the pictures are offered one tick at a time until six wait, short
    // of the ten that fill the queue.
    hold = true;
    for (int i = 0; i < 200 && s.manager.streamInfo(0).queued < 6; ++i) {
        s.step();
        QTest::qWait(2);
    }
    // The frame still being drawn goes out now, rather than once drawn while
    // the stop below is under way.
    s.render.compositor().finishFrame();
    const OutputManager::StreamInfo live = s.manager.streamInfo(0);
    QVERIFY(live.dropped >= 20);
    QCOMPARE(live.droppedRun, live.dropped);
    QVERIFY2(live.queued >= 6 && live.queued < 10, qPrintable(QString::number(live.queued)));
    const QList<EncodeSession*> sessions = s.manager.findChildren<EncodeSession*>();
    QCOMPARE(sessions.size(), 1);
    const LibavOutput::Stats accepted = sessions[0]->output.stats();
    // The slots from the first picture to the last one offered; every one
    // of them is a picture received or one counted as lost (the session's
    // drops never reached the output).
    const qint64 offered = accepted.framesIn - accepted.framesDropped + live.dropped;
    QCOMPARE(s.call(QStringLiteral("StopStreaming"), QStringLiteral("0")).status, 200);
    QCOMPARE(s.status(0), StreamStatus::Off);
    QVERIFY(s.manager.streamDraining(0));
    hold = false;
    QVERIFY(QTest::qWaitFor([&] { return !s.manager.streamDraining(0); }, 10000));
    // The stopped slot keeps its total, the log's figure.
    const OutputManager::StreamInfo stopped = s.manager.streamInfo(0);
    QCOMPARE(stopped.droppedRun, live.dropped);
    QVERIFY2(QRegularExpression(QStringLiteral(", Stopped: [1-9]\\d* frames, %1 dropped, [1-9]\\d* bytes, drained$")
                                    .arg(stopped.droppedRun))
                 .match(s.manager.streamLog(0).last())
                 .hasMatch(),
             qPrintable(s.manager.streamLog(0).last()));
    QVERIFY(QTest::qWaitFor([&] { return receiver.ended(); }, 10000));
    receiver.stop();
    // Every picture accepted arrived, the last one too; what the receiver
    // lacks by the time stamps is what was counted.
    QCOMPARE(receiver.videoPackets(), accepted.framesIn - accepted.framesDropped);
    const qint64 span = std::llround(receiver.videoSeconds() * s.render.fps()) + 1;
    QVERIFY2(std::abs(span - offered) <= 2,
             qPrintable(QStringLiteral("%1 slots received, %2 offered").arg(span).arg(offered)));
    const qint64 missing = receiver.missingPictures(s.render.fps());
    QVERIFY2(std::abs(missing - stopped.droppedRun) <= 2,
             qPrintable(QStringLiteral("missing %1, counted %2").arg(missing).arg(stopped.droppedRun)));
}

void OutputManagerTest::stalledStopIsCutOff()
{
    Studio s;
    OutputConfig config = s.engine.settings().outputs.config;
    StreamQuality& q = s.softwareStream1(config);
    // Filler up to a high constant rate fills the sockets' buffers soon.
    config.streaming.strictCbr = true;
    q.videoKbps = 20000;
    s.engine.setOutputConfig(config);

    const quint16 port = freePort();
    Receiver receiver;
    receiver.listen(
        QStringLiteral("rtmp://127.0.0.1:%1/live/stall").arg(port),
        {{QStringLiteral("listen"), QStringLiteral("1")}, {QStringLiteral("recv_buffer_size"), QStringLiteral("4096")}},
        "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    s.setDestination(0, QStringLiteral("Custom RTMP Server"), QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port),
                     QStringLiteral("stall"), QSize(1280, 720));
    QString error;
    QVERIFY2(s.manager.startStream(0, error), qPrintable(error));
    QVERIFY(s.pumpUntil([&] { return receiver.opened() && receiver.videoPackets() > 10; }));

    // The receiver stops reading: once the buffers are full the encoder's
    // queue is too, and it refuses pictures.
    receiver.stall();
    QElapsedTimer waited;
    waited.start();
    while (s.manager.streamInfo(0).dropped < 5 && waited.elapsed() < 60000) {
        s.step();
        QTest::qWait(2);
    }
    QVERIFY(s.manager.streamInfo(0).dropped >= 5);

    s.manager.stopStream(0);
    QCOMPARE(s.status(0), StreamStatus::Off);
    QVERIFY(s.manager.streamDraining(0));
    // Nothing moves while the peer reads nothing: the drain waits for its
    // time to be up, and no longer.
    s.clock->advance(OutputManager::kDrainMs - 1);
    s.manager.runDueRetries();
    QCoreApplication::processEvents();
    QVERIFY(s.manager.streamDraining(0));
    s.clock->advance(1);
    s.manager.runDueRetries();
    QVERIFY(!s.manager.streamDraining(0));
    QCOMPARE(s.status(0), StreamStatus::Off);
    QVERIFY2(s.manager.streamLog(0).last().endsWith(QStringLiteral(" bytes, draining cut off after 3000 ms")),
             qPrintable(s.manager.streamLog(0).last()));
    s.collect();
    QCOMPARE(s.sessions(), 0);
    receiver.stop();
}

void OutputManagerTest::startAfterStopIsFresh()
{
    Studio s;
    const quint16 port = freePort();
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/live/again").arg(port);
    const QHash<QString, QString> listen{{QStringLiteral("listen"), QStringLiteral("1")}};
    auto receiver = std::make_unique<Receiver>();
    receiver->listen(url, listen, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    s.setDestination(0, QStringLiteral("Custom RTMP Server"), QStringLiteral("rtmp://127.0.0.1:%1/live").arg(port),
                     QStringLiteral("again"));
    QString error;
    QVERIFY2(s.manager.startStream(0, error), qPrintable(error));
    QVERIFY(s.pumpUntil([&] { return receiver->opened() && receiver->videoPackets() > 10; }));
    const QPointer<EncodeSession> first = s.manager.findChildren<EncodeSession*>().value(0);
    QVERIFY(first);

    // Stopped and started again before the drain ends: the stopped
    // connection is cut off and the start makes a new one.
    s.manager.stopStream(0);
    QVERIFY(s.manager.streamDraining(0));
    QVERIFY2(s.manager.startStream(0, error), qPrintable(error));
    QVERIFY(!s.manager.streamDraining(0));
    QCOMPARE(s.status(0), StreamStatus::Connecting);
    s.collect();
    QVERIFY(first.isNull());
    const QList<EncodeSession*> sessions = s.manager.findChildren<EncodeSession*>();
    QCOMPARE(sessions.size(), 1);
    const OutputManager::StreamInfo fresh = s.manager.streamInfo(0);
    QCOMPARE(fresh.frames, qint64(0));
    QCOMPARE(fresh.droppedRun, qint64(0));
    QCOMPARE(fresh.attempts, 0);
    QVERIFY(QTest::qWaitFor([&] { return receiver->ended(); }, 10000));

    // The first receiver took its one connection; the new session reaches
    // the next one.
    QVERIFY(s.waitForRetry(0));
    receiver = std::make_unique<Receiver>();
    receiver->listen(url, listen, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    s.clock->advance(OutputManager::kRetryMs);
    s.manager.runDueRetries();
    QVERIFY(s.pumpUntil([&] { return receiver->opened() && receiver->videoPackets() > 10; }));
    QCOMPARE(s.status(0), StreamStatus::Live);
    s.manager.stopStream(0);
    QVERIFY(QTest::qWaitFor([&] { return !s.manager.streamDraining(0); }, 10000));
    QVERIFY(s.manager.streamLog(0).last().endsWith(QStringLiteral(", drained")));
}

void OutputManagerTest::streamsOverSrt()
{
    Studio s;
    // (Its mark is letters: a port number in the log may hold any digits.)
    const QString passphrase = QStringLiteral("srt passphrase kestrel");
    std::unique_ptr<Receiver> listening;
    const quint16 port
        = listenSrt(listening, QStringLiteral("&passphrase=") + QString::fromLatin1(QUrl::toPercentEncoding(passphrase)));
    QVERIFY(port);
    Receiver& receiver = *listening;

    OutputConfig config = s.engine.settings().outputs.config;
    StreamDestination& d = s.destination(config, 0);
    d.destination = QStringLiteral("Custom RTMP Server"); // any service streams an srt:// address as SRT
    d.url = QStringLiteral("srt://127.0.0.1:%1").arg(port);
    d.password = passphrase;
    d.useStream1Quality = false;
    d.quality.width = 320;
    d.quality.height = 180;
    d.quality.hardwareEncoder = false;
    s.engine.setOutputConfig(config);
    QString error;
    QVERIFY(s.manager.startStream(0, error));
    QVERIFY(s.pumpUntil([&] { return receiver.opened() && receiver.videoPackets() > 10; }));
    QCOMPARE(s.status(0), StreamStatus::Live);
    QCOMPARE(s.manager.streamInfo(0).url, QStringLiteral("srt://127.0.0.1:%1").arg(port));
    QStringList codecs;
    for (const Receiver::Track& t : receiver.tracks())
        codecs << t.codec;
    codecs.sort();
    QCOMPARE(codecs, QStringList({"aac", "h264"}));
    for (const QString& line : s.manager.streamLog(0))
        QVERIFY2(!line.contains(QStringLiteral("kestrel")), qPrintable(line));
    s.manager.stopStream(0);
    QCOMPARE(s.status(0), StreamStatus::Off);
    // The stopped stream drains: the receiver gets every picture its log
    // counts, the last ones too.
    QVERIFY(QTest::qWaitFor([&] { return !s.manager.streamDraining(0); }, 10000));
    const QRegularExpressionMatch stopped
        = QRegularExpression(QStringLiteral(", Stopped: (\\d+) frames, \\d+ dropped, \\d+ bytes, drained$"))
              .match(s.manager.streamLog(0).last());
    QVERIFY2(stopped.hasMatch(), qPrintable(s.manager.streamLog(0).last()));
    QVERIFY(QTest::qWaitFor([&] { return receiver.ended(); }, 10000));
    QCOMPARE(receiver.videoPackets(), stopped.captured(1).toLongLong());
}

// SRT output 1 in caller mode sends output 1 to a loopback listener as
// MPEG-TS with H.264 and AAC at the master size; StopSRTOutput ends it, and
// what it still held reaches the listener.
void OutputManagerTest::srtOutputToListener()
{
    Studio s;
    QVERIFY(s.api.start(QStringLiteral("127.0.0.1"), 0));
    std::unique_ptr<Receiver> listening;
    const quint16 port = listenSrt(listening);
    QVERIFY(port);
    Receiver& receiver = *listening;
    OutputConfig config = s.engine.settings().outputs.config;
    OutputNetConfig& net = config.net[0];
    net.srtHost = QStringLiteral("127.0.0.1");
    net.srtPort = port;
    net.srtHardwareEncoder = false;
    s.engine.setOutputConfig(config);

    QCOMPARE(s.call(QStringLiteral("StartSRTOutput"), QStringLiteral("0")).status, 200);
    QVERIFY(s.engine.state().outputs.srtOutputs[0].on);
    QElapsedTimer timer;
    timer.start();
    while (!(receiver.opened() && receiver.videoPackets() > 10) && timer.elapsed() < 20000) {
        s.step();
        QTest::qWait(2);
    }
    QVERIFY(receiver.opened() && receiver.videoPackets() > 10);
    QCOMPARE(s.engine.state().outputs.srtOutputs[0].message, QStringLiteral("송출 중"));
    QStringList codecs;
    for (const Receiver::Track& t : receiver.tracks()) {
        codecs << t.codec;
        if (t.codec == QLatin1String("h264"))
            QCOMPARE(QSize(t.width, t.height), kMaster);
    }
    codecs.sort();
    QCOMPARE(codecs, QStringList({"aac", "h264"}));
    // Stopped: off at once, while the connection sends what it holds; the
    // receiver gets every picture the output wrote.
    const QList<EncodeSession*> sessions = s.manager.findChildren<EncodeSession*>();
    QCOMPARE(sessions.size(), 1);
    qint64 written = -1;
    connect(sessions[0], &EncodeSession::finished, this,
            [&written, session = sessions[0]] { written = session->output.stats().framesWritten; });
    QCOMPARE(s.call(QStringLiteral("StopSRTOutput"), QStringLiteral("0")).status, 200);
    QVERIFY(!s.engine.state().outputs.srtOutputs[0].on);
    QCOMPARE(s.engine.state().outputs.srtOutputs[0].message, QString());
    QVERIFY(s.manager.srtOutputDraining(0));
    QVERIFY(QTest::qWaitFor([&] { return !s.manager.srtOutputDraining(0); }, 10000));
    QVERIFY(written > 10);
    QVERIFY(QTest::qWaitFor([&] { return receiver.ended(); }, 10000));
    QCOMPARE(receiver.videoPackets(), written);
    s.collect();
    QCOMPARE(s.sessions(), 0);
}

void OutputManagerTest::rtmpsChecksTheServer()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend for the test server");
    QFile certificate(testData("tls-loopback-cert.pem"));
    QFile privateKey(testData("tls-loopback-key.pem"));
    QVERIFY(certificate.open(QIODevice::ReadOnly) && privateKey.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificate.readAll()));
    tls.setPrivateKey(QSslKey(privateKey.readAll(), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    // A TLS server on loopback that counts the bytes it receives, and a
    // stream to it with its certificate's authority trusted or not.
    auto attempt = [&](bool trusted, qint64* received) {
        QSslServer server;
        server.setSslConfiguration(tls);
        qint64 bytes = 0;
        connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
            QTcpSocket* socket = server.nextPendingConnection();
            connect(socket, &QIODevice::readyRead, &server, [&bytes, socket] { bytes += socket->readAll().size(); });
        });
        if (!server.listen(QHostAddress::LocalHost, 0))
            return QStringLiteral("no server");
        StreamingConfig streaming;
        StreamDestination& d = streaming.streamSlots[0];
        d.destination = QStringLiteral("Custom RTMP Server");
        d.url = QStringLiteral("rtmps://127.0.0.1:%1/live").arg(server.serverPort());
        d.key = QStringLiteral("TLSKEY");
        d.useStream1Quality = false;
        d.quality.width = 64;
        d.quality.height = 36;
        d.quality.hardwareEncoder = false;
        QString error;
        EncodeConfig config = OutputManager::streamConfig(streaming, 0, kMaster, 25.0, &error);
        if (config.options.value(QStringLiteral("tls_verify")) != QLatin1String("1"))
            return QStringLiteral("not verified");
        if (trusted)
            config.options.insert(QStringLiteral("ca_file"), testData("tls-test-authority.pem"));
        LibavOutput output;
        std::atomic<int> result{-1};
        QString openError;
        std::mutex m;
        output.openAsync(config, [&](bool ok, const QString& e) {
            std::lock_guard lock(m);
            openError = e;
            result = ok ? 1 : 0;
        });
        // The server answers no RTMP handshake: a trusted connection sends
        // its first bytes and waits.
        if (!QTest::qWaitFor([&] { return result >= 0 || bytes > 0; }, 20000))
            return QStringLiteral("no answer");
        QString outcome;
        if (result == 0) {
            std::lock_guard lock(m);
            outcome = openError;
        }
        output.abort();
        QTest::qWait(100);
        *received = bytes;
        return outcome;
    };

    qint64 received = -1;
    const QString refused = attempt(false, &received);
    QVERIFY2(refused.startsWith(QLatin1String("Cannot open rtmps://127.0.0.1:")), qPrintable(refused));
    QVERIFY2(refused.contains(QStringLiteral("/live/••••: ")), qPrintable(refused));
    QCOMPARE(received, qint64(0));

    // The same server with its authority trusted receives the RTMP handshake.
    QCOMPARE(attempt(true, &received), QString());
    QVERIFY(received > 0);
}

void OutputManagerTest::heldDestinationsAtTheCall_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("taken");  // from a caller on the network without the password
    QTest::newRow("loopback RTMP") << "rtmp://127.0.0.1:1935/live" << false;
    QTest::newRow("zero RTMP") << "rtmp://0:1935/live" << false;
    QTest::newRow("unspecified RTMPS") << "rtmps://0.0.0.0/live" << false;
    QTest::newRow("IPv6 loopback SRT") << "srt://[::1]:9000" << false;
    QTest::newRow("unspecified SRT caller") << "srt://[::]:9000?mode=caller" << false;
    QTest::newRow("localhost") << "rtmp://localhost/live" << false;
    QTest::newRow("an SRT listener") << "srt://0.0.0.0:9000?mode=listener" << true;
    QTest::newRow("elsewhere") << "rtmp://live.example/app" << true;
}

// A stream address a caller on the network without the password gives is
// refused at the call when it names this computer (the unspecified address
// too, but where an SRT listener listens), and held when taken; one a
// trusted caller gives is its own.
void OutputManagerTest::heldDestinationsAtTheCall()
{
    QFETCH(QString, url);
    QFETCH(bool, taken);
    Studio s;
    FunctionCall set;
    set.function = QStringLiteral("StreamingSetURL");
    set.value = QStringLiteral("1,") + url;
    set.untrustedPeer = true;
    const FunctionResult result = s.engine.dispatch(set);
    const StreamDestination& destination = s.engine.settings().outputs.config.streaming.streamSlots[1];
    QCOMPARE(result.ok, taken);
    if (taken) {
        QCOMPARE(destination.url, url);
        QVERIFY(destination.elsewhereOnly);
    } else {
        QCOMPARE(result.message, thisComputerMessage());
        QVERIFY(destination.url.isEmpty());
    }
    QVERIFY(s.engine.dispatch(QStringLiteral("StreamingSetURL"), QString(), QStringLiteral("1,") + url).ok);
    QCOMPARE(destination.url, url);
    QVERIFY(!destination.elsewhereOnly);
    // Stored with the destination.
    OutputConfig held = s.engine.settings().outputs.config;
    held.streaming.streamSlots[1].elsewhereOnly = true;
    QVERIFY(OutputConfig::fromJson(held.toJson()).streaming.streamSlots[1].elsewhereOnly);
    QVERIFY(!OutputConfig::fromJson(held.toJson()).streaming.streamSlots[0].elsewhereOnly);
}

void OutputManagerTest::heldStreamsReachNothingHere_data()
{
    QTest::addColumn<QString>("url");  // %1: the port of a listener on every address here
    QTest::addColumn<bool>("udp");
    // Whether the stream says why; one through the proxy fails as its refused tunnel does.
    QTest::addColumn<bool>("said");
    QTest::newRow("RTMP to loopback") << "rtmp://127.0.0.1:%1/live" << false << true;
    QTest::newRow("RTMP to zero") << "rtmp://0:%1/live" << false << true;
    QTest::newRow("RTMP to IPv6 loopback") << "rtmp://[::1]:%1/live" << false << true;
    QTest::newRow("RTMP to a name of loopback") << "rtmp://loop.test:%1/live" << false << true;
    QTest::newRow("RTMP to a name of an address of its own") << "rtmp://own.test:%1/live" << false << true;
    QTest::newRow("RTMPS to loopback") << "rtmps://127.0.0.1:%1/live" << false << true;
    QTest::newRow("RTMPS to a name of loopback") << "rtmps://loop.test:%1/live" << false << false;
    QTest::newRow("SRT to loopback") << "srt://127.0.0.1:%1" << true << true;
    QTest::newRow("SRT to a name of loopback") << "srt://loop.test:%1" << true << true;
}

// A held stream (its destination a caller on the network gave, or came in
// a preset such a caller opened) connects to no address of this computer,
// by any spelling or name: the listener there hears nothing, and the
// stream says why. The operator's own stream to it connects.
void OutputManagerTest::heldStreamsReachNothingHere()
{
    QFETCH(QString, url);
    QFETCH(bool, udp);
    QFETCH(bool, said);
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    const platform::net::HostTableForTests names({{QStringLiteral("loop.test"), {QHostAddress(QHostAddress::LocalHost)}},
                                                  {QStringLiteral("own.test"), {QHostAddress(QStringLiteral("192.0.2.77"))}}});
    QTcpServer tcp;
    QVERIFY(tcp.listen(QHostAddress::Any, 0));
    int connections = 0;
    connect(&tcp, &QTcpServer::newConnection, &tcp, [&] {
        while (QTcpSocket* socket = tcp.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    QUdpSocket datagrams;
    QVERIFY(datagrams.bind(QHostAddress::Any, tcp.serverPort()) || datagrams.bind(QHostAddress::Any, 0));
    int received = 0;
    connect(&datagrams, &QUdpSocket::readyRead, &datagrams, [&] {
        while (datagrams.hasPendingDatagrams()) {
            datagrams.receiveDatagram();
            ++received;
        }
    });
    const quint16 port = udp ? datagrams.localPort() : tcp.serverPort();
    const QString address = url.arg(port);

    Studio s;
    s.setDestination(0, QStringLiteral("Custom RTMP Server"), address, QStringLiteral("KEY"));
    OutputConfig config = s.engine.settings().outputs.config;
    s.destination(config, 0).elsewhereOnly = true;
    s.engine.setOutputConfig(config);
    QString error;
    QVERIFY(s.manager.startStream(0, error));
    QVERIFY(s.waitForRetry(0));
    QCOMPARE(s.statusText(0).contains(QLatin1String("an address of this computer")), said);
    QCOMPARE(connections, 0);
    QCOMPARE(received, 0);
    s.manager.stopStream(0);

    // The operator's stream to the same listener reaches it (names only the
    // rule's own look-up knows aside).
    if (address.contains(QLatin1String(".test")))
        return;
    config.streaming.streamSlots[0].elsewhereOnly = false;
    s.engine.setOutputConfig(config);
    QVERIFY(s.manager.startStream(0, error));
    QVERIFY(QTest::qWaitFor([&] { return connections + received > 0; }, 10000));
    s.manager.stopStream(0);
}

// A caller on the network without the password that points the operator's
// stream, with its key, at its own server (a real one, on an address of this
// machine taken for another computer's) is refused: that server hears
// nothing when the caller starts the stream, which goes with its key to the
// operator's own server. The operator's own move reaches the other server.
void OutputManagerTest::callersMoveNoKey()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    QTcpServer theirs;
    QVERIFY(theirs.listen(lan, 0));
    int connections = 0;
    connect(&theirs, &QTcpServer::newConnection, &theirs, [&] {
        while (QTcpSocket* socket = theirs.nextPendingConnection()) {
            ++connections;
            socket->close();
        }
    });
    const QString theirAddress = QStringLiteral("rtmp://%1:%2/live").arg(lan.toString()).arg(theirs.serverPort());

    Studio s;
    OutputConfig config = s.engine.settings().outputs.config;
    s.softwareStream1(config);
    s.engine.setOutputConfig(config);
    const quint16 port = freePort();
    const QString key = QStringLiteral("operator-key-0077");
    Receiver ours;
    ours.listen(QStringLiteral("rtmp://127.0.0.1:%1/live/%2").arg(port).arg(key),
                {{QStringLiteral("listen"), QStringLiteral("1")}}, "flv");
    QVERIFY(QTest::qWaitFor([&] { return bound(port, false); }, 10000));
    const auto call = [&s](const QString& function, const QString& value, bool network) {
        FunctionCall c;
        c.function = function;
        c.value = value;
        c.untrustedPeer = network;
        return s.engine.dispatch(c);
    };
    QVERIFY(call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,rtmp://127.0.0.1:%1/live").arg(port), false).ok);
    QVERIFY(call(QStringLiteral("StreamingSetKey"), QStringLiteral("0,") + key, false).ok);

    const FunctionResult moved = call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,") + theirAddress, true);
    QVERIFY(call(QStringLiteral("StartStreaming"), QStringLiteral("0"), true).ok);
    QVERIFY(s.pumpUntil([&] { return connections > 0 || (ours.opened() && ours.videoPackets() > 10); }));
    QCOMPARE(connections, 0);
    s.manager.stopStream(0);
    QVERIFY(!moved.ok);
    QCOMPARE(moved.message, secretDestinationMessage());

    QVERIFY(call(QStringLiteral("StreamingSetURL"), QStringLiteral("0,") + theirAddress, false).ok);
    QVERIFY(call(QStringLiteral("StartStreaming"), QStringLiteral("0"), false).ok);
    QVERIFY(s.pumpUntil([&] { return connections > 0; }));
    s.manager.stopStream(0);
}

// A stream slot's key and an SRT output's passphrase reach only the
// server they were given for, whoever opens a file and after whatever: a
// file saved while slot 1 and SRT output 1 pointed at a caller's server
// (the caller's own StreamingSetURL, the operator's window for the SRT
// output) without secrets, then the operator's show with both pointing at
// the operator's servers with their secrets; both servers are real
// listeners that take a stream only with the operator's key or passphrase.
// The caller's file opened after NewPreset keeps the operator's
// destinations in force; after a restart, as the last preset or by the
// operator it streams to the caller's server without them; the operator's
// show after a restart streams to the operator's with them.
void OutputManagerTest::callersFilesSendNoKey_data()
{
    QTest::addColumn<bool>("srt");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("ours"); // the operator's server takes the stream, else no server does
    for (const bool srt : {false, true}) {
        const char* kind = srt ? "SRT output: " : "stream: ";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QLatin1String(kind) + QLatin1String(name)));
        };
        row("the caller's, after NewPreset") << srt << "caller new" << true;
        row("the caller's, after a restart") << srt << "caller restart" << false;
        row("the caller's, as the last preset") << srt << "caller last" << false;
        row("the caller's, opened by the operator") << srt << "operator" << false;
        row("the autosave of the caller's, by the operator") << srt << "operator last" << false;
        row("the operator's show after a restart") << srt << "show" << true;
    }
}

void OutputManagerTest::callersFilesSendNoKey()
{
    QFETCH(bool, srt);
    QFETCH(QString, road);
    QFETCH(bool, ours);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    const platform::net::OwnAddressesForTests otherComputer({});
    QVERIFY(QDir().mkpath(platform::files::documentsFolder()));
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString evil = stem + QStringLiteral("-evil.zevo");
    const QString show = stem + QStringLiteral("-show.zevo");
    const QString key = QStringLiteral("operator-key-") + stem.left(8);
    const QString phrase = QStringLiteral("operator-phrase-") + stem.left(8);
    // The operator's server and the caller's: for streams, servers that keep
    // the commands that name the stream; for SRT, listeners that take a
    // connection only with the operator's passphrase.
    RtmpCommandsPeer theirServer(lan);
    RtmpCommandsPeer ourServer(lan);
    // SRT listens on UDP: ports free for UDP at the address it listens on,
    // two different ones.
    const auto freeUdpPort = [&](quint16 besides) -> quint16 {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QUdpSocket socket;
            if (socket.bind(lan, 0) && socket.localPort() != besides)
                return socket.localPort();
        }
        return 0;
    };
    const quint16 theirPort = srt ? freeUdpPort(0) : theirServer.port();
    const quint16 ourPort = srt ? freeUdpPort(theirPort) : ourServer.port();
    QVERIFY(theirPort != 0 && ourPort != 0);
    const auto call = [](Studio& s, const QString& function, const QString& value, bool network) {
        FunctionCall c;
        c.function = function;
        c.value = value;
        c.untrustedPeer = network;
        c.peer = network ? QStringLiteral("192.0.2.50") : QString();
        return s.engine.dispatch(c);
    };
    const auto pointAt = [&](Studio& s, quint16 port, bool withSecret) {
        OutputConfig config = s.engine.settings().outputs.config;
        OutputNetConfig& net = config.net[0];
        net.srtHost = lan.toString();
        net.srtPort = port;
        net.srtHardwareEncoder = false;
        net.srtPassphrase = withSecret ? phrase : QString();
        s.engine.setOutputConfig(config);
    };

    auto s = std::make_unique<Studio>();
    OutputConfig config = s->engine.settings().outputs.config;
    s->softwareStream1(config);
    s->engine.setOutputConfig(config);
    if (srt)
        pointAt(*s, theirPort, false);
    else
        QVERIFY(call(*s, "StreamingSetURL", QStringLiteral("0,rtmp://%1:%2/live").arg(lan.toString()).arg(theirPort), true).ok);
    QVERIFY(call(*s, "SavePreset", evil, true).ok);
    if (srt) {
        pointAt(*s, ourPort, true);
    } else {
        QVERIFY(call(*s, "StreamingSetURL", QStringLiteral("0,rtmp://%1:%2/live").arg(lan.toString()).arg(ourPort), false).ok);
        QVERIFY(call(*s, "StreamingSetKey", "0," + key, false).ok);
    }
    QVERIFY(call(*s, "SavePreset", show, false).ok);

    const bool network = road.startsWith(QLatin1String("caller"));
    if (road == QLatin1String("caller new")) {
        QVERIFY(call(*s, "NewPreset", {}, true).ok);
    } else if (road.endsWith(QLatin1String("last"))) {
        s = std::make_unique<Studio>();
        QVERIFY(call(*s, "OpenPreset", evil, true).ok);
        QString error;
        QVERIFY2(s->engine.writeLastPreset(&error), qPrintable(error));
        s = std::make_unique<Studio>();
    } else if (road != QLatin1String("operator")) {
        s = std::make_unique<Studio>();
    }
    const FunctionResult opened = road.endsWith(QLatin1String("last"))
        ? call(*s, "LastPreset", {}, network)
        : call(*s, "OpenPreset", road == QLatin1String("show") ? show : evil, network);
    QVERIFY2(opened.ok, qPrintable(opened.message));

    Receiver theirs;
    Receiver operators;
    if (srt) {
        for (const auto& [receiver, port] : {std::pair{&theirs, theirPort}, std::pair{&operators, ourPort}}) {
            receiver->listen(QStringLiteral("srt://%1:%2?mode=listener&passphrase=%3").arg(lan.toString()).arg(port).arg(phrase),
                             {}, "mpegts");
            QVERIFY(QTest::qWaitFor([&, port = port] { return boundAt(lan, port); }, 10000));
        }
    }
    const StreamDestination& slot = s->engine.settings().outputs.config.streaming.streamSlots[0];
    const OutputNetConfig& net = s->engine.settings().outputs.config.net[0];
    QCOMPARE(srt ? net.srtPort : QUrl(slot.url).port(), int(ours ? ourPort : theirPort));
    QVERIFY(call(*s, srt ? "StartSRTOutput" : "StartStreaming", QStringLiteral("0"), network).ok);
    const SrtOutputState& state = s->engine.state().outputs.srtOutputs[0];
    if (srt) {
        // Where the operator's listener should take the stream, an attempt
        // that fails on a busy machine is tried again after 5 s: wait for the
        // connection. Elsewhere a refused attempt is the end of it.
        QVERIFY(s->pumpUntil(
            [&] {
                return theirs.opened() || operators.opened()
                    || (!ours && state.message.endsWith(QStringLiteral("(5초 뒤 다시 연결)")));
            },
            30000));
        QVERIFY(!theirs.opened());
        QCOMPARE(operators.opened(), ours);
    } else {
        QVERIFY(s->pumpUntil([&] { return theirServer.named() || ourServer.named(); }, 30000));
        QVERIFY(!theirServer.received.contains(key.toUtf8()));
        QCOMPARE(ourServer.received.contains(key.toUtf8()), ours);
        QCOMPARE(theirServer.named(), !ours);
    }
    s->manager.stopStream(0);
    s->manager.stopSrtOutput(0);
}

QTEST_MAIN(OutputManagerTest)
#include "tst_outputmanager.moc"
