// Stream inputs without FFmpeg: how settings become an FFmpeg plan, how
// addresses are masked for the log, the pacing clock, PCM interleaving and
// the fitting of decoded pictures to the output.
#include "sources/streampacing.h"
#include "sources/streamplan.h"

#include <QTest>

using namespace tolv;
using media::PcmFormat;
using media::PresentClock;
using media::StreamOpenPlan;

using Options = QList<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(tolv::SourceParams)
Q_DECLARE_METATYPE(Options)

namespace {

SourceParams params(const QString& type, const QString& url)
{
    SourceParams p;
    p.streamType = type;
    p.url = url;
    return p;
}

Options opts(std::initializer_list<std::pair<const char*, const char*>> list)
{
    Options out;
    for (const auto& [k, v] : list)
        out.append({QString::fromLatin1(k), QString::fromLatin1(v)});
    return out;
}

} // namespace

class StreamPlanTest : public QObject {
    Q_OBJECT

private slots:
    void plans_data();
    void plans();
    void planErrors_data();
    void planErrors();
    void planValues();
    void masks_data();
    void masks();
    void clock();
    void interleave();
    void fitting_data();
    void fitting();
    void colour();
};

void StreamPlanTest::plans_data()
{
    QTest::addColumn<SourceParams>("in");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("format");
    QTest::addColumn<Options>("options");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("retry");

    SourceParams listener = params(QStringLiteral("SRT (Listener)"), {});
    listener.srtPort = 9000;
    QTest::newRow("srt listener") << listener << "srt://0.0.0.0:9000?mode=listener&latency=200000"
                                  << "mpegts" << Options{} << true << 200;
    SourceParams caller = params(QStringLiteral("SRT (Caller)"), QStringLiteral("srt://other:7000"));
    caller.srtHost = QStringLiteral("10.0.0.2");
    caller.srtPort = 0;
    QTest::newRow("srt caller host and url port") << caller << "srt://10.0.0.2:7000?mode=caller&latency=200000"
                                                  << "mpegts" << Options{} << false << 2000;
    SourceParams secret = params(QStringLiteral("SRT (Rendezvous)"), QStringLiteral("srt://peer"));
    secret.srtPassphrase = QStringLiteral("very secret");
    secret.srtKeyLength = 20;
    secret.srtLatencyMs = 90000;
    secret.srtStreamId = QStringLiteral("cam1");
    QTest::newRow("srt passphrase key length stream id")
        << secret
        << "srt://peer:5000?mode=rendezvous&latency=60000000&passphrase=very%20secret&pbkeylen=32&streamid=cam1"
        << "mpegts" << Options{} << false << 2000;
    QTest::newRow("srt mode from the address")
        << params(QStringLiteral("URL"), QStringLiteral("srt://h:1234?mode=Listener&foo=1"))
        << "srt://0.0.0.0:5000?mode=listener&latency=200000"
        << "mpegts" << Options{} << true << 200;
    QTest::newRow("unknown type is a plain address")
        << params(QStringLiteral("Camera thing"), QStringLiteral("rtsp://cam/1")) << "rtsp://cam/1"
        << "" << opts({{"analyzeduration", "3000000"}}) << false << 3000;
    QTest::newRow("rtsp over tcp lower case")
        << params(QStringLiteral("rtsp over tcp"), QStringLiteral("rtsp://cam/1")) << "rtsp://cam/1"
        << "" << opts({{"rtsp_transport", "tcp"}, {"timeout", "5000000"}, {"analyzeduration", "3000000"}}) << false
        << 3000;
    QTest::newRow("rtsp over udp")
        << params(QStringLiteral("RTSP over UDP"), QStringLiteral(" rtsp://cam/1 ")) << "rtsp://cam/1"
        << "" << opts({{"rtsp_transport", "udp"}, {"timeout", "5000000"}, {"analyzeduration", "3000000"}}) << false
        << 3000;
    SourceParams bound = params(QStringLiteral("Transport Stream over UDP"), QStringLiteral("9000"));
    bound.bindAddress = QStringLiteral("192.168.1.5");
    QTest::newRow("ts udp bound") << bound
                                  << "udp://192.168.1.5:9000?localaddr=192.168.1.5&overrun_nonfatal=1&fifo_size=278876"
                                  << "mpegts" << opts({{"analyzeduration", "3000000"}}) << true << 200;
    // A production file's bind address is kept as it stands, "%1" too.
    SourceParams stored = bound;
    stored.bindAddress = QStringLiteral("10.0.0.%1");
    QTest::newRow("ts udp bound to a stored text")
        << stored << "udp://10.0.0.%1:9000?localaddr=10.0.0.%1&overrun_nonfatal=1&fifo_size=278876"
        << "mpegts" << opts({{"analyzeduration", "3000000"}}) << true << 200;
    SourceParams storedTcp = params(QStringLiteral("Transport Stream over TCP"), QStringLiteral("9001"));
    storedTcp.bindAddress = QStringLiteral("10.0.0.%1");
    QTest::newRow("ts tcp listen bound to a stored text")
        << storedTcp << "tcp://10.0.0.%1:9001?listen=1" << "mpegts" << opts({{"analyzeduration", "3000000"}}) << true
        << 200;
    QTest::newRow("ts udp url") << params(QStringLiteral("Transport Stream over UDP"),
                                          QStringLiteral("udp://0.0.0.0:9000"))
                                << "udp://0.0.0.0:9000?overrun_nonfatal=1&fifo_size=278876"
                                << "mpegts" << opts({{"analyzeduration", "3000000"}}) << true << 200;
    QTest::newRow("ts tcp listen") << params(QStringLiteral("Transport Stream over TCP"), QStringLiteral("host:9001/x"))
                                   << "tcp://0.0.0.0:9001?listen=1"
                                   << "mpegts" << opts({{"analyzeduration", "3000000"}}) << true << 200;
    QTest::newRow("ts tcp pull") << params(QStringLiteral("Transport Stream over TCP Pull"),
                                           QStringLiteral("192.168.1.10:9000"))
                                 << "tcp://192.168.1.10:9000"
                                 << "mpegts" << opts({{"rw_timeout", "5000000"}, {"analyzeduration", "3000000"}})
                                 << false << 3000;
    SourceParams http = params(QStringLiteral("URL"), QStringLiteral("http://host/live.m3u8"));
    http.lowLatency = true;
    QTest::newRow("http low latency") << http << "http://host/live.m3u8"
                                      << ""
                                      << opts({{"rw_timeout", "5000000"},
                                               {"fflags", "nobuffer"},
                                               {"probesize", "262144"},
                                               {"analyzeduration", "1000000"}})
                                      << false << 3000;
    QTest::newRow("udp address waits") << params(QStringLiteral("URL"), QStringLiteral("udp://239.1.1.1:5000"))
                                       << "udp://239.1.1.1:5000"
                                       << "" << opts({{"analyzeduration", "3000000"}}) << true << 3000;
}

void StreamPlanTest::plans()
{
    QFETCH(SourceParams, in);
    const StreamOpenPlan plan = media::planStream(in);
    QCOMPARE(plan.error, QString());
    QFETCH(QString, url);
    QCOMPARE(plan.url, url);
    QFETCH(QString, format);
    QCOMPARE(plan.format, format);
    QFETCH(Options, options);
    QCOMPARE(plan.options, options);
    QFETCH(bool, wait);
    QCOMPARE(plan.waitForSender, wait);
    QFETCH(int, retry);
    QCOMPARE(plan.retryMs, retry);
    QCOMPARE(plan.srt, url.startsWith(QLatin1String("srt:")));
}

void StreamPlanTest::planErrors_data()
{
    QTest::addColumn<SourceParams>("in");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty address") << params(QStringLiteral("RTSP over UDP"), QStringLiteral("  "))
                                   << "스트림 주소가 없습니다";
    QTest::newRow("srt caller without host")
        << params(QStringLiteral("SRT (Caller)"), {}) << "SRT 호스트 이름이 필요합니다";
    SourceParams anyHost = params(QStringLiteral("SRT (Rendezvous)"), {});
    anyHost.srtHost = QStringLiteral("0.0.0.0");
    QTest::newRow("srt rendezvous any host") << anyHost << "SRT 호스트 이름이 필요합니다";
    SourceParams badPort = params(QStringLiteral("SRT (Listener)"), {});
    badPort.srtPort = 70000;
    QTest::newRow("srt port") << badPort << "SRT 포트가 올바르지 않습니다";
    QTest::newRow("udp without port") << params(QStringLiteral("Transport Stream over UDP"),
                                                QStringLiteral("udp://host"))
                                      << "UDP 포트 번호가 필요합니다";
    QTest::newRow("udp port too big") << params(QStringLiteral("Transport Stream over UDP"), QStringLiteral("99999"))
                                      << "UDP 포트 번호가 필요합니다";
    QTest::newRow("tcp without port") << params(QStringLiteral("Transport Stream over TCP"), QStringLiteral("host"))
                                      << "TCP 수신 포트 번호가 필요합니다";
    QTest::newRow("pull without port") << params(QStringLiteral("Transport Stream over TCP Pull"),
                                                 QStringLiteral("host"))
                                       << "호스트:포트가 필요합니다 (예: 192.168.1.10:9000)";
    QTest::newRow("no scheme") << params(QStringLiteral("URL"), QStringLiteral("camera1"))
                               << "주소에 프로토콜이 없습니다 (rtsp://, http://, rtmp:// ...)";
}

void StreamPlanTest::planErrors()
{
    QFETCH(SourceParams, in);
    QFETCH(QString, error);
    QCOMPARE(media::planStream(in).error, error);
}

void StreamPlanTest::planValues()
{
    SourceParams p = params(QStringLiteral("SRT (Listener)"), {});
    p.srtDecoderDelayMs = 20000;
    p.bufferMs = 5;
    p.audioTrack = -3;
    p.hardwareDecoder = false;
    StreamOpenPlan plan = media::planStream(p);
    QCOMPARE(plan.bufferMs, 10000);
    QCOMPARE(plan.audioTrack, 0);
    QCOMPARE(plan.hardwareDecoder, false);
    QVERIFY(plan.options.isEmpty());

    SourceParams q = params(QStringLiteral("URL"), QStringLiteral("http://a/b"));
    q.bufferMs = 20000;
    q.audioTrack = 2;
    plan = media::planStream(q);
    QCOMPARE(plan.bufferMs, 10000);
    QCOMPARE(plan.audioTrack, 2);
    QCOMPARE(plan.option(QStringLiteral("rw_timeout")), QStringLiteral("5000000"));
    QCOMPARE(plan.option(QStringLiteral("missing")), QString());

    // Plans compare field by field, options in order.
    QCOMPARE(media::planStream(q), plan);
    StreamOpenPlan reordered = plan;
    std::swap(reordered.options[0], reordered.options[1]);
    QVERIFY(!(reordered == plan));
    q.url = QStringLiteral("http://a/c");
    QVERIFY(!(media::planStream(q) == plan));
}

void StreamPlanTest::masks_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("not a url") << "http://[bad"
                               << "http://[bad";
    QTest::newRow("srt passphrase moves last") << "srt://h:9000?mode=caller&passphrase=abc%20def&latency=200000"
                                               << "srt://h:9000?mode=caller&latency=200000&passphrase=***";
    QTest::newRow("password") << "rtsp://user:pw@cam/1"
                              << "rtsp://user:***@cam/1";
    QTest::newRow("key and password items") << "rtmp://h/app?key=1&x=2&key=3&password=p"
                                            << "rtmp://h/app?x=2&password=***&key=***";
    QTest::newRow("nothing secret") << "udp://0.0.0.0:9000?overrun_nonfatal=1"
                                    << "udp://0.0.0.0:9000?overrun_nonfatal=1";
}

void StreamPlanTest::masks()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(media::maskedStreamUrl(in), out);
}

void StreamPlanTest::clock()
{
    PresentClock c(300);
    QCOMPARE(c.dueAt(5000, 1000), 1300);
    QCOMPARE(c.dueAt(5040, 1010), 1340);
    // A jump forward of more than 5 s, or back of more than 1 s, anchors anew.
    QCOMPARE(c.dueAt(11100, 1020), 1320);
    QCOMPARE(c.dueAt(9500, 1030), 1330);
    QCOMPARE(c.dueAt(9100, 1040), 930); // 400 ms back: same anchor

    // schedule catches up an entry due 600 ms in the past; later ones keep their spacing.
    PresentClock late(300);
    QCOMPARE(late.schedule(0, 0), 300);
    bool caught = false;
    QCOMPARE(late.schedule(100, 1000, &caught), 1000);
    QVERIFY(caught);
    QCOMPARE(late.schedule(140, 1000, &caught), 1040);
    QVERIFY(!caught);
    // More than delay + 1500 ms ahead is caught up too.
    QCOMPARE(late.schedule(2100, 1000, &caught), 1000);
    QVERIFY(caught);
}

void StreamPlanTest::interleave()
{
    const quint8 u8[] = {0, 128, 255};
    const quint8* planes[] = {u8, nullptr};
    std::vector<float> out{7.0f};
    QVERIFY(media::interleavePcm(planes, PcmFormat::UInt8, false, 1, 3, out));
    QCOMPARE(out, (std::vector<float>{7.0f, -1.0f, 0.0f, 0.9921875f}));

    out.clear();
    QVERIFY(!media::interleavePcm(planes, PcmFormat::UInt8, false, 9, 1, out));
    QVERIFY(!media::interleavePcm(planes, PcmFormat::UInt8, true, 2, 1, out));
    QVERIFY(!media::interleavePcm(planes, PcmFormat::UInt8, false, 1, -1, out));
    QVERIFY(!media::interleavePcm(nullptr, PcmFormat::UInt8, false, 1, 1, out));
    QVERIFY(out.empty());
    QVERIFY(media::interleavePcm(planes, PcmFormat::UInt8, false, 1, 0, out));
    QVERIFY(out.empty());

    const qint16 left[] = {16384, -32768};
    const qint16 right[] = {-16384, 0};
    const quint8* planar[] = {reinterpret_cast<const quint8*>(left), reinterpret_cast<const quint8*>(right)};
    QVERIFY(media::interleavePcm(planar, PcmFormat::Int16, true, 2, 2, out));
    QCOMPARE(out, (std::vector<float>{0.5f, -0.5f, -1.0f, 0.0f}));

    out.clear();
    const qint32 packed32[] = {1073741824, -1073741824};
    const quint8* p32[] = {reinterpret_cast<const quint8*>(packed32)};
    QVERIFY(media::interleavePcm(p32, PcmFormat::Int32, false, 2, 1, out));
    QCOMPARE(out, (std::vector<float>{0.5f, -0.5f}));

    out.clear();
    const float f[] = {0.25f, -0.75f};
    const double d[] = {0.125, 2.0};
    const quint8* pf[] = {reinterpret_cast<const quint8*>(f), reinterpret_cast<const quint8*>(d)};
    QVERIFY(media::interleavePcm(pf, PcmFormat::Float, false, 2, 1, out));
    QVERIFY(media::interleavePcm(pf + 1, PcmFormat::Double, false, 1, 2, out));
    QCOMPARE(out, (std::vector<float>{0.25f, -0.75f, 0.125f, 2.0f}));
}

void StreamPlanTest::fitting_data()
{
    QTest::addColumn<QSize>("decoded");
    QTest::addColumn<int>("sarNum");
    QTest::addColumn<int>("sarDen");
    QTest::addColumn<QSize>("master");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("anamorphic 1440") << QSize(1440, 1080) << 4 << 3 << QSize(1920, 1080) << QSize(1920, 1080)
                                     << QSize(1920, 1080) << 0 << 0;
    QTest::newRow("portrait") << QSize(1080, 1920) << 1 << 1 << QSize(1920, 1080) << QSize(608, 1080)
                              << QSize(1920, 1080) << 656 << 0;
    QTest::newRow("uhd on 720p") << QSize(3840, 2160) << 0 << 1 << QSize(1280, 720) << QSize(1280, 720)
                                 << QSize(1280, 720) << 0 << 0;
    QTest::newRow("one pixel") << QSize(1, 1) << 1 << 1 << QSize(1920, 1080) << QSize(2, 2) << QSize(4, 2) << 1 << 0;
    QTest::newRow("wider than output") << QSize(1920, 800) << 1 << 1 << QSize(1920, 1080) << QSize(1920, 800)
                                       << QSize(1920, 1080) << 0 << 140;
    QTest::newRow("odd size rounds down to even")
        << QSize(721, 405) << 1 << 1 << QSize(1920, 1080) << QSize(720, 404) << QSize(720, 404) << 0 << 0;
}

void StreamPlanTest::fitting()
{
    QFETCH(QSize, decoded);
    QFETCH(int, sarNum);
    QFETCH(int, sarDen);
    QFETCH(QSize, master);
    const media::StreamFit fit = media::fitStreamPicture(decoded.width(), decoded.height(), sarNum, sarDen, master);
    QFETCH(QSize, picture);
    QFETCH(QSize, canvas);
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(fit.picture, picture);
    QCOMPARE(fit.canvas, canvas);
    QCOMPARE(fit.x, x);
    QCOMPARE(fit.y, y);
}

void StreamPlanTest::colour()
{
    // AVCOL_SPC_BT709 = 1, UNSPECIFIED = 2, BT470BG = 5; AVCOL_RANGE_JPEG = 2, MPEG = 1.
    QVERIFY(media::streamColour(1, 1, 480).bt709);
    QVERIFY(media::streamColour(2, 0, 720).bt709);
    QVERIFY(!media::streamColour(2, 0, 576).bt709);
    QVERIFY(!media::streamColour(5, 0, 1080).bt709);
    QVERIFY(media::streamColour(5, 2, 1080).fullRange);
    QVERIFY(!media::streamColour(5, 1, 1080).fullRange);
}

QTEST_GUILESS_MAIN(StreamPlanTest)
#include "tst_streamplan.moc"
