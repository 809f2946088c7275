// The call media helpers: the PCM16 text of guest sound, the statistics
// texts and the quality light, time stamps in pictures, the remote tally
// word and QR images of links.
#include "call/callmedia.h"
#include "engine/model/callsettings.h"
#include "engine/model/switcherstate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <vector>

using namespace tolv;
using namespace tolv::call;

namespace {

// The 16-bit samples of a PCM16 text.
QList<qint16> samplesOf(const QByteArray& text)
{
    // Each sample is two bytes, low byte first, so the bytes 00 40 give 0x4000 = 16384. The loop
    // tests i + 1, so an odd last byte is dropped and never read past the end.
    const QByteArray bytes = QByteArray::fromBase64(text);
    QList<qint16> out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8)));
    return out;
}

// A picture of mid grey with a stamp of `ms`.
QImage stamped(qint64 ms, QSize size = QSize(1280, 720), QImage::Format format = QImage::Format_RGBA8888)
{
    // The fill comes before the stamp because it overwrites the whole picture and a new QImage
    // holds uninitialised pixels.
    QImage image(size, format);
    image.fill(QColor(128, 90, 60));
    stampTime(image, ms);
    return image;
}

} // namespace

// Qt Test finds the private slots by name and runs them in the order declared. A slot ending in
// _data is not a test of its own: it fills the table of rows for the slot with the same stem,
// which then runs once per row.
class CallMediaTest : public QObject {
    Q_OBJECT

private slots:
    void encodesPcm16();
    void decodesPcm16();
    void statsTexts();
    void applyStats_data();
    void applyStats();
    void timeStamps_data();
    void timeStamps();
    void refusedTimeStamps();
    void tally();
    void qrImages();
};

void CallMediaTest::encodesPcm16()
{
    // Interleaved stereo: six values are three frames, and the second argument of encodePcm16
    // counts frames, not values.
    const float samples[] = {1.5f, -1.5f, 0.5f, -0.00001f, -1.0f, 0.25f};
    const QByteArray text = encodePcm16(samples, 3);
    // Values beyond full scale are clipped, not wrapped: 1.5 ends at 32767 and -1.5 at -32767. The
    // scale is symmetric, so -1.0 also gives -32767 and not -32768. The rest is rounded to the
    // nearest step, which turns -0.00001 into 0.
    QCOMPARE(samplesOf(text), (QList<qint16>{32767, -32767, 16384, 0, -32767, 8192}));
    // 3 frames x 2 channels x 2 bytes = 12 bytes, which base64 writes as 16 characters without
    // padding.
    QCOMPARE(QByteArray::fromBase64(text).size(), 12);
    QVERIFY(text.endsWith('=') || text.size() % 4 == 0);
    QCOMPARE(encodePcm16(samples, 0), QByteArray());
}

void CallMediaTest::decodesPcm16()
{
    // The vector starts with content because decodePcm16 appends to it. These three values must
    // survive both the refused texts and the good one.
    std::vector<float> out{9.0f, 8.0f, 7.0f};
    // 6 bytes are not whole frames.
    QCOMPARE(decodePcm16(QByteArray("AAECAwQF"), out), -1);
    QCOMPARE(out, (std::vector<float>{9.0f, 8.0f, 7.0f}));
    // A character outside the alphabet.
    QCOMPARE(decodePcm16(QByteArray("AAEC*wQFBgc="), out), -1);
    QCOMPARE(decodePcm16(QByteArray("AAECAwQFBg-_"), out), -1);
    QCOMPARE(out.size(), std::size_t(3));

    const float samples[] = {1.0f, -1.0f, 0.5f, 0.0f};
    // The result counts stereo frames, so two frames return 2 while the vector grows by four
    // values, from 3 to 7.
    QCOMPARE(decodePcm16(encodePcm16(samples, 2), out), 2);
    // Decoding divides by 32768 although full scale is encoded as 32767, so 1.0 comes back as
    // 32767/32768. A round trip is close but not exact at the ends of the range.
    QCOMPARE(out, (std::vector<float>{9.0f, 8.0f, 7.0f, 32767.0f / 32768.0f, -32767.0f / 32768.0f,
                                      16384.0f / 32768.0f, 0.0f}));
    // An empty text is valid and holds no frames: the result is 0, not the -1 of a refused text,
    // and nothing is appended.
    QCOMPARE(decodePcm16(QByteArray(), out), 0);
    QCOMPARE(out.size(), std::size_t(7));
}

void CallMediaTest::statsTexts()
{
    // The frame rate is rounded to a whole number, so 29.97 reads 30fps. In the next case the half
    // in 14.5 goes up to 15.
    QCOMPARE(formatVideoStats(1280, 720, 1850, 29.97, 35), QStringLiteral("1280x720 1850 kbps 30fps 35 ms"));
    QCOMPARE(formatVideoStats(640, 360, 300, 14.5, 0), QStringLiteral("640x360 300 kbps 15fps 0 ms"));
    QCOMPARE(formatAudioStats(48000, 64, 12), QStringLiteral("48000hz 64 kbps 12 ms"));
}

// Each row streams its values in the order of the columns below. Quality depends on the call state
// and on whether pictures and sound both arrive in good order, so most rows change one condition
// against the good case.
void CallMediaTest::applyStats_data()
{
    QTest::addColumn<QByteArray>("stats");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("rtt");
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("quality");
    // The enums travel through the table as int and are cast back in applyStats().
    const int connected = int(CallState::Connected);
    const QString goodAudio = QStringLiteral("48000hz 64 kbps 10 ms");
    QTest::newRow("green") << QByteArray(R"({"video":{"w":1280,"h":720,"kbps":1850,"fps":29.97,"frames":30,"jitterMs":35},
                                         "audio":{"kbps":64,"jitterMs":10},"rttMs":42,"route":"host"})")
                           << connected << QStringLiteral("1280x720 1850 kbps 30fps 35 ms") << goodAudio << 42
                           << QStringLiteral("host") << int(CallQuality::Green);
    // An empty video object counts as no video report: the text is empty and sound alone is enough
    // for green. A missing round trip time is -1, which tells it apart from a measured 0.
    QTest::newRow("no rtt, empty video object") << QByteArray(R"({"video":{},"audio":{"kbps":64,"jitterMs":10}})")
                                                << connected << QString() << goodAudio << -1 << QString()
                                                << int(CallQuality::Green);
    // A round trip time that is present but not a number reads as 0, unlike a missing one, which
    // gives -1.
    QTest::newRow("rtt not a number") << QByteArray(R"({"audio":{"kbps":64,"jitterMs":10},"rttMs":"x"})") << connected
                                      << QString() << goodAudio << 0 << QString() << int(CallQuality::Green);
    QTest::newRow("10 fps is amber") << QByteArray(R"({"video":{"w":640,"h":360,"kbps":500,"fps":10,"frames":10},
                                                   "audio":{"kbps":64,"jitterMs":10},"route":"relay"})")
                                     << connected << QStringLiteral("640x360 500 kbps 10fps 0 ms") << goodAudio << -1
                                     << QStringLiteral("relay") << int(CallQuality::Amber);
    // The sample rate is taken from the report when given, here 44100. The rows without one show
    // the default of 48000.
    QTest::newRow("no frames, no sound is red") << QByteArray(R"({"video":{"w":640,"h":360},"audio":{"rate":44100}})")
                                                << connected << QStringLiteral("640x360 0 kbps 0fps 0 ms")
                                                << QStringLiteral("44100hz 0 kbps 0 ms") << -1 << QString()
                                                << int(CallQuality::Red);
    // One member is enough to make the video object a report. Pictures are then expected, and
    // their absence costs the green light even though the sound is good.
    QTest::newRow("sound only, video reported without pictures is amber")
        << QByteArray(R"({"video":{"w":640},"audio":{"kbps":64,"jitterMs":10}})") << connected
        << QStringLiteral("640x0 0 kbps 0fps 0 ms") << goodAudio << -1 << QString() << int(CallQuality::Amber);
    QTest::newRow("concealed sound is amber")
        << QByteArray(R"({"audio":{"kbps":64,"jitterMs":10,"concealedPct":6}})") << connected << QString() << goodAudio
        << -1 << QString() << int(CallQuality::Amber);
    QTest::newRow("video loss is amber")
        << QByteArray(R"({"video":{"kbps":800,"fps":30,"lossPct":3.5},"audio":{"kbps":64,"jitterMs":10}})") << connected
        << QStringLiteral("0x0 800 kbps 30fps 0 ms") << goodAudio << -1 << QString() << int(CallQuality::Amber);
    // An audio report without a bit rate counts as no sound. Pictures still arrive, so the light
    // is amber and not red.
    QTest::newRow("pictures, audio report without bit rate is amber")
        << QByteArray(R"({"video":{"kbps":800,"fps":30},"audio":{"jitterMs":10}})") << connected
        << QStringLiteral("0x0 800 kbps 30fps 0 ms") << QStringLiteral("48000hz 0 kbps 10 ms") << -1 << QString()
        << int(CallQuality::Amber);
    // The figures alone would be good, but a call that is not connected is red whatever they say.
    // The texts are filled in all the same.
    QTest::newRow("not connected is red") << QByteArray(R"({"video":{"kbps":800,"fps":30},"audio":{"kbps":64,"jitterMs":10}})")
                                          << int(CallState::Connecting) << QStringLiteral("0x0 800 kbps 30fps 0 ms")
                                          << goodAudio << -1 << QString() << int(CallQuality::Red);
}

void CallMediaTest::applyStats()
{
    QFETCH(QByteArray, stats);
    QFETCH(int, state);
    QFETCH(QString, video);
    QFETCH(QString, audio);
    QFETCH(int, rtt);
    QFETCH(QString, route);
    QFETCH(int, quality);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(stats, &error).object();
    // A typing error in a row's JSON would otherwise yield an empty object and look like a fault
    // in the helper.
    QCOMPARE(error.error, QJsonParseError::NoError);
    CallRuntime runtime;
    runtime.state = CallState(state);
    // Old values are set first so that a field missing from the report has to be cleared: without
    // a route, "old" must become empty, and the 7 below must become -1.
    runtime.video = runtime.audio = runtime.route = QStringLiteral("old");
    runtime.rttMs = 7;
    // The full name is needed because inside this class a plain applyStats means the test slot,
    // which takes no arguments.
    tolv::call::applyStats(object, runtime);
    QCOMPARE(runtime.video, video);
    QCOMPARE(runtime.audio, audio);
    QCOMPARE(runtime.rttMs, rtt);
    QCOMPARE(runtime.route, route);
    QCOMPARE(int(runtime.quality), quality);
    QCOMPARE(runtime.state, CallState(state));
}

void CallMediaTest::timeStamps_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("scaledTo");
    QTest::addColumn<int>("format");
    // The stamp keeps the low 40 bits, so this value reads back as 1767225600123 - 1099511627776 =
    // 667713972347.
    const qint64 now = 1767225600123; // 2026-01-01, beyond 2^40 ms
    QTest::newRow("1280x720") << now << QSize(1280, 720) << QSize() << int(QImage::Format_RGBA8888);
    QTest::newRow("premultiplied") << now + 1 << QSize(1280, 720) << QSize() << int(QImage::Format_RGBA8888_Premultiplied);
    // The reader gets only the picture, not its history. A stamp shrunk with its picture and one
    // painted at 640x360, as in the next row, must both be found at that size.
    QTest::newRow("scaled to 640x360") << now + 999 << QSize(1280, 720) << QSize(640, 360) << int(QImage::Format_RGBA8888);
    QTest::newRow("stamped at 640x360") << qint64(1) << QSize(640, 360) << QSize() << int(QImage::Format_RGB32);
    QTest::newRow("1920x1080 to 1280x720") << now << QSize(1920, 1080) << QSize(1280, 720) << int(QImage::Format_ARGB32);
}

void CallMediaTest::timeStamps()
{
    QFETCH(qint64, ms);
    QFETCH(QSize, size);
    QFETCH(QSize, scaledTo);
    QFETCH(int, format);
    QImage image = stamped(ms, size, QImage::Format(format));
    // A default QSize is invalid and stands for a row without scaling.
    if (scaledTo.isValid())
        image = image.scaled(scaledTo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 read = -1;
    QVERIFY(readTimeStamp(image, &read));
    QCOMPARE(read, ms % (qint64(1) << 40));
}

void CallMediaTest::refusedTimeStamps()
{
    const qint64 ms = 1767225600123;
    qint64 read = -1;

    // One square flipped: the check byte no longer fits.
    QImage flipped = stamped(ms);
    // The low four bits of ms are 1011, so bit 3 is set and its square is light; it is painted
    // dark here.
    const bool bit3 = (ms >> 3) & 1;
    const QColor other = bit3 ? QColor(20, 20, 20) : QColor(235, 235, 235);
    // At 1280 pixels wide the squares are 24 pixels wide and start at 16, 16 with the lowest bit
    // on the left. Bit 3 therefore covers x from 88 to 111.
    for (int y = 16; y < 40; ++y)
        for (int x = 16 + 24 * 3; x < 16 + 24 * 4; ++x)
            flipped.setPixelColor(x, y, other);
    QVERIFY(!readTimeStamp(flipped, &read));
    // A refused picture leaves the caller's value untouched.
    QCOMPARE(read, qint64(-1));

    // Every square dark: the value 0 is no stamp.
    QImage black(1280, 720, QImage::Format_RGB32);
    black.fill(Qt::black);
    QVERIFY(!readTimeStamp(black, &read));
    // The same holds for a zero written by stampTime itself, so a time of 0 cannot be carried.
    QImage zero = stamped(0);
    QVERIFY(!readTimeStamp(zero, &read));
    QCOMPARE(read, qint64(-1));

    // Too narrow, or no picture at all.
    QVERIFY(!readTimeStamp(stamped(ms).scaled(63, 36), &read));
    QVERIFY(!readTimeStamp(QImage(), &read));
    QImage none;
    stampTime(none, ms); // nothing to paint, nothing happens
    QVERIFY(none.isNull());
}

void CallMediaTest::tally()
{
    SwitcherState state;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    state.program = a;
    state.preview = b;
    QCOMPARE(remoteTally(state, a), QStringLiteral("program"));
    QCOMPARE(remoteTally(state, b), QStringLiteral("preview"));
    QCOMPARE(remoteTally(state, c), QStringLiteral("off"));
    // A null id is on no output, so it reads as off.
    QCOMPARE(remoteTally(state, QUuid()), QStringLiteral("off"));

    // The destination of a running transition is on air while it runs.
    state.transition.running = true;
    // b is still the preview source here, so this also shows that program wins over preview.
    state.transition.from = a;
    state.transition.to = b;
    QCOMPARE(remoteTally(state, b), QStringLiteral("program"));
    QCOMPARE(remoteTally(state, a), QStringLiteral("program"));
    // Both ends of the transition stay set; only the running flag decides whether they count.
    state.transition.running = false;
    QCOMPARE(remoteTally(state, b), QStringLiteral("preview"));

    // In preview and in an overlay channel that is on: program.
    state.overlays[3].key = b;
    state.overlays[3].state = OverlayChannel::On;
    QCOMPARE(remoteTally(state, b), QStringLiteral("program"));
    // An overlay channel only on preview.
    state.overlays[5].key = c;
    state.overlays[5].state = OverlayChannel::Preview;
    QCOMPARE(remoteTally(state, c), QStringLiteral("preview"));
    state.overlays[6].key = d;
    // A key assigned to a channel that is off does not count, and d is used nowhere else.
    state.overlays[6].state = OverlayChannel::Off;
    QCOMPARE(remoteTally(state, d), QStringLiteral("off"));
}

void CallMediaTest::qrImages()
{
    // 20 bytes need version 2: 25 modules a side.
    const QString text = QStringLiteral("https://example.com/");
    const QList<QList<bool>> modules = qrModules(text);
    // A QR code of version v has 17 + 4v modules a side, so version 2 gives 25.
    QCOMPARE(modules.size(), 25);
    for (const auto& row : modules)
        QCOMPARE(row.size(), 25);
    QVERIFY(modules[0][0] && modules[0][6] && !modules[7][7]); // a finder pattern

    const QImage image = qrImage(text, 3);
    // A quiet zone of 4 modules surrounds the code: (25 + 2 x 4) x 3 = 99 pixels.
    QCOMPARE(image.size(), QSize(99, 99));
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < 99; ++y) {
        for (int x = 0; x < 99; ++x) {
            // The quiet zone is 4 x 3 = 12 pixels wide, so the code covers 12 to 86. Pixel 86
            // belongs to module (86 - 12) / 3 = 24, the last one. Modules are indexed row first,
            // then column.
            const bool quiet = x < 12 || y < 12 || x >= 87 || y >= 87;
            if (quiet)
                QCOMPARE(image.pixel(x, y), white);
            else
                QCOMPARE(image.pixel(x, y) == white, !modules[(y - 12) / 3][(x - 12) / 3]);
        }
    }
    // A module size of zero or less gives a null image.
    QVERIFY(qrImage(text, 0).isNull());
    QVERIFY(qrImage(text, -2).isNull());
    QVERIFY(qrImage(QString(3000, QLatin1Char('x')), 2).isNull()); // fits no version
    QVERIFY(qrModules(QString(3000, QLatin1Char('x'))).isEmpty());
    // 33 modules x 1000 would be 33000 pixels a side, over a thousand million pixels.
    QVERIFY(qrImage(text, 1000).isNull()); // a picture too large to make
}

// The tests run without a QGuiApplication, so the helpers must work on QImage alone, without
// pixmaps or fonts.
QTEST_GUILESS_MAIN(CallMediaTest)
#include "tst_callmedia.moc"
