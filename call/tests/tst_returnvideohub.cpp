// The return-video hub: the buffer's layout, the pictures' conversion into
// planes (colours, sizes, formats, scaling), frames thinned to the return
// rate for outputs and routes, shared feeds and shared conversions, refused
// subscriptions, frames dropped for their size, a missing buffer or a busy
// feed, slots after a new buffer, time stamps, and a destruction that waits
// for its jobs.
#include "call/callmedia.h"
#include "call/returnvideohub.h"
#include "engine/tests/enginefixture.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <QPainter>
#include <QSemaphore>
#include <QTest>
#include <QtEndian>

#include <thread>
#include <vector>

using namespace tolv;
using namespace tolv::call;

namespace {

const QSize kOutputSize(160, 90);

// The colour of a luma and chroma triple (BT.601, limited range), as a
// browser shows it.
QRgb rgbOf(int y, int u, int v)
{
    const double l = 1.164 * (y - 16);
    const auto clamp = [](double c) { return std::clamp(int(std::lround(c)), 0, 255); };
    return qRgb(clamp(l + 1.596 * (v - 128)), clamp(l - 0.392 * (u - 128) - 0.813 * (v - 128)),
                clamp(l + 2.017 * (u - 128)));
}

// The picture that planes of a w x h picture show.
QImage shown(const uchar* planes, int w, int h)
{
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    const uchar* u = planes + w * h;
    const uchar* v = u + cw * ch;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, rgbOf(planes[y * w + x], u[(y / 2) * cw + x / 2], v[(y / 2) * cw + x / 2]));
    }
    return image;
}

QImage shown(const ReturnPicture& picture)
{
    return shown(reinterpret_cast<const uchar*>(picture.planes.constData()), picture.width, picture.height);
}

// Whether two colours differ by at most `steps` in each channel.
bool near(QColor a, QColor b, int steps = 3)
{
    return std::abs(a.red() - b.red()) <= steps && std::abs(a.green() - b.green()) <= steps
           && std::abs(a.blue() - b.blue()) <= steps;
}

QString text(QColor c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define QVERIFY_NEAR(a, b) QVERIFY2(near((a), (b)), qPrintable(text(a) + QStringLiteral(" not ") + text(b)))

Settings smallSettings()
{
    Settings s;
    s.display.outputSize = kOutputSize;
    return s;
}

// The engine, the render engine on a CPU compositor and the output frames;
// output 1 shows the plain programme.
struct Studio {
    test::Rig rig{smallSettings()};
    MediaCache cache{rig.engine, kOutputSize};
    CpuCompositor compositor{cache, kOutputSize};
    RenderEngine render{rig.engine, cache, compositor, 59.94};
    OutputFrames frames{rig.engine, cache, render};

    Studio() { render.setTimeSource([] { return qint64(0); }); }

    // One programme frame of a single colour, as the render engine hands it on.
    QImage programme(const QColor& colour = Qt::red, QSize size = QSize(128, 72))
    {
        QImage image(size, QImage::Format_RGBA8888_Premultiplied);
        image.fill(colour);
        frames.onProgramFrame(CpuFrame{image, 0, 0});
        return image;
    }
};

// A session's end: its buffer and the notifications it got.
struct Session : QObject {
    std::shared_ptr<VideoTarget> target = std::make_shared<VideoTarget>();
    std::vector<uchar> buffer;
    struct Note {
        int slot, sequence, w, h;
        bool operator==(const Note&) const = default;
    };
    QList<Note> notes;

    explicit Session(QSize size)
    {
        replaceBuffer(size);
        target->receiver = this;
        target->notify = [this](int slot, int sequence, int w, int h) { notes.append({slot, sequence, w, h}); };
    }

    // What a session does when it makes a new buffer.
    void replaceBuffer(QSize size)
    {
        QMutexLocker lock(&target->mutex);
        buffer.assign(std::size_t(videoBufferSize(size.width(), size.height())), 0xAB);
        writeVideoBufferHeader(buffer.data(), size.width(), size.height());
        target->buffer = buffer.data();
        target->slotWidth = size.width();
        target->slotHeight = size.height();
        target->nextSlot = 0;
    }

    int sequence()
    {
        QMutexLocker lock(&target->mutex);
        return target->sequence;
    }

    quint32 word(qint64 at) const { return qFromLittleEndian<quint32>(buffer.data() + at); }

    // The picture in a slot, from its own words.
    QImage picture(int slot) const
    {
        const qint64 at = videoSlotOffset(target->slotWidth, target->slotHeight, slot);
        return shown(buffer.data() + at + 16, int(word(at + 4)), int(word(at + 8)));
    }
};

} // namespace

class ReturnVideoHubTest : public QObject {
    Q_OBJECT

private slots:
    void bufferLayout();
    void conversion_data();
    void conversion();
    void scaling();
    void rates_data();
    void rates();
    void outputEverySecondFrame();
    void onePicturesFramesLeaveOnItsFirst();
    void routeEveryFourthFrame();
    void badSubscriptions();
    void sharedFeed();
    void sharedConversions();
    void droppedFrames();
    void slotsAfterANewBuffer();
    void busyFeedDrops();
    void stampedFrames();
    void destructionWaitsForJobs();
};

void ReturnVideoHubTest::bufferLayout()
{
    QCOMPARE(returnPictureBytes(1280, 720), qint64(1280 * 720 * 3 / 2));
    QCOMPARE(returnPictureBytes(5, 3), qint64(15 + 2 * 3 * 2));
    QCOMPARE(returnPictureBytes(1, 1), qint64(3));
    QCOMPARE(videoBufferSize(1280, 720), qint64(64) + 3 * (16 + 1280 * 720 * 3 / 2));
    QCOMPARE(videoSlotOffset(1280, 720, 0), qint64(64));
    QCOMPARE(videoSlotOffset(1280, 720, 2), qint64(64) + 2 * (16 + 1280 * 720 * 3 / 2));
    QCOMPARE(videoBufferSize(426, 240), qint64(64) + 3 * (16 + 426 * 240 + 2 * 213 * 120));
    Session session(QSize(9, 4));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(session.buffer.data()), 4), QByteArray("ZCVI"));
    QCOMPARE(session.word(4), 3u);
    QCOMPARE(session.word(8), 16u + 9 * 4 + 2 * 5 * 2);
    QCOMPARE(session.word(12), 9u);
    QCOMPARE(session.word(16), 4u);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(session.buffer.data()) + 20, 4), QByteArray("I420"));
    for (int i = 24; i < 64; ++i)
        QCOMPARE(int(session.buffer[std::size_t(i)]), 0);
}

// Pictures of every kind become planes of the asked size whose colours are
// the picture's: even and odd sides, sides below the converter's least,
// each 32-bit order, premultiplied pixels over black, another format.
void ReturnVideoHubTest::conversion_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("seen");
    const QColor orange(240, 140, 20);
    QTest::newRow("RGBA 64x36") << QImage::Format_RGBA8888_Premultiplied << QSize(64, 36) << orange << orange;
    QTest::newRow("RGBA odd 33x17") << QImage::Format_RGBA8888 << QSize(33, 17) << orange << orange;
    QTest::newRow("RGBA 1x1") << QImage::Format_RGBA8888 << QSize(1, 1) << orange << orange;
    QTest::newRow("RGBA 6x2") << QImage::Format_RGBX8888 << QSize(6, 2) << QColor(Qt::green) << QColor(Qt::green);
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied << QSize(64, 36) << orange << orange;
    QTest::newRow("RGB32 blue") << QImage::Format_RGB32 << QSize(20, 10) << QColor(Qt::blue) << QColor(Qt::blue);
    QTest::newRow("RGB888") << QImage::Format_RGB888 << QSize(16, 9) << QColor(Qt::red) << QColor(Qt::red);
    QTest::newRow("white") << QImage::Format_RGBA8888 << QSize(16, 8) << QColor(Qt::white) << QColor(Qt::white);
    QTest::newRow("black") << QImage::Format_RGBA8888 << QSize(16, 8) << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("half transparent over black") << QImage::Format_RGBA8888_Premultiplied << QSize(16, 8)
                                                  << QColor(200, 100, 50, 128) << QColor(100, 50, 25);
}

void ReturnVideoHubTest::conversion()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(QColor, seen);
    QImage image(size, format);
    image.fill(colour);
    const ReturnPicture picture = makeReturnPicture(image, size, false);
    QCOMPARE(picture.width, size.width());
    QCOMPARE(picture.height, size.height());
    QCOMPARE(qint64(picture.planes.size()), returnPictureBytes(size.width(), size.height()));
    const QImage back = shown(picture);
    for (const QPoint at : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, 0)})
        QVERIFY_NEAR(back.pixelColor(at), seen);
    // Grey is luma alone: 16 for black and 235 for white, chroma 128.
    if (colour == QColor(Qt::white) || colour == QColor(Qt::black)) {
        const auto* y = reinterpret_cast<const uchar*>(picture.planes.constData());
        const int luma = colour == QColor(Qt::white) ? 235 : 16;
        QCOMPARE(int(y[0]), luma);
        QCOMPARE(int(y[size.width() * size.height() - 1]), luma);
        QCOMPARE(int(y[size.width() * size.height()]), 128);
        QCOMPARE(int(y[picture.planes.size() - 1]), 128);
    }
    QVERIFY(makeReturnPicture(QImage(), size, false).isNull());
    QVERIFY(makeReturnPicture(image, QSize(0, 4), false).isNull());
}

// Scaling takes the picture's colours where they are, up and down, and a
// picture reduced to a third shows the mean of fine detail instead of
// picking some of its pixels.
void ReturnVideoHubTest::scaling()
{
    QImage halves(1920, 1080, QImage::Format_RGBA8888_Premultiplied);
    halves.fill(Qt::red);
    QPainter(&halves).fillRect(960, 0, 960, 1080, Qt::blue);
    for (const QSize size : {QSize(1280, 720), QSize(640, 360), QSize(426, 240), QSize(2560, 1440)}) {
        const QImage back = shown(makeReturnPicture(halves, size, false));
        QCOMPARE(back.size(), size);
        QVERIFY_NEAR(back.pixelColor(2, size.height() / 2), QColor(Qt::red));
        QVERIFY_NEAR(back.pixelColor(size.width() / 2 - 4, 3), QColor(Qt::red));
        QVERIFY_NEAR(back.pixelColor(size.width() / 2 + 4, size.height() - 1), QColor(Qt::blue));
        QVERIFY_NEAR(back.pixelColor(size.width() - 1, 0), QColor(Qt::blue));
    }

    // Black and white columns of one pixel, reduced to a third: grey
    // everywhere.
    QImage lines(1920, 1080, QImage::Format_RGBA8888);
    lines.fill(Qt::black);
    {
        QPainter painter(&lines);
        for (int x = 1; x < 1920; x += 2)
            painter.fillRect(x, 0, 1, 1080, Qt::white);
    }
    const ReturnPicture third = makeReturnPicture(lines, QSize(640, 360), false);
    const auto* luma = reinterpret_cast<const uchar*>(third.planes.constData());
    int lowest = 255, highest = 0;
    for (int i = 0; i < 640 * 360; ++i) {
        lowest = std::min(lowest, int(luma[i]));
        highest = std::max(highest, int(luma[i]));
    }
    QVERIFY2(lowest >= 122 && highest <= 130, qPrintable(QStringLiteral("%1..%2").arg(lowest).arg(highest)));
}

void ReturnVideoHubTest::rates_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("divider");
    QTest::addColumn<double>("returnFps");
    QTest::addColumn<int>("stepAt15");
    QTest::newRow("59.94") << 59.94 << 2 << 29.97 << 4;
    QTest::newRow("30") << 30.0 << 1 << 30.0 << 2;
    QTest::newRow("25") << 25.0 << 1 << 25.0 << 2;
    QTest::newRow("50") << 50.0 << 2 << 25.0 << 4;
    QTest::newRow("120") << 120.0 << 4 << 30.0 << 8;
}

void ReturnVideoHubTest::rates()
{
    QFETCH(double, rate);
    QFETCH(int, divider);
    QFETCH(double, returnFps);
    QFETCH(int, stepAt15);
    ReturnVideoHub hub(nullptr, rate);
    QCOMPARE(hub.divider(), divider);
    QCOMPARE(hub.returnFps(), returnFps);
    QCOMPARE(ReturnVideoHub::routeFrameStep(rate, 15.0), stepAt15);
    QCOMPARE(ReturnVideoHub::routeFrameStep(rate, 0.0), std::max(1, int(std::ceil(rate - 0.01))));
    QCOMPARE(ReturnVideoHub::routeFrameStep(rate, 1000.0), 1);
}

// At 59.94 an output subscription gets every second frame, scaled to its
// size, in the slots 0, 1, 2, 0, ... with rising sequence numbers.
void ReturnVideoHubTest::outputEverySecondFrame()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 59.94);
    Session session(QSize(64, 36));
    QVERIFY(hub.subscribe(1, QSize(64, 36), session.target) > 0);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::white,
                              Qt::gray, Qt::darkRed, Qt::black};
    for (const QColor& colour : colours) {
        studio.programme(colour);
        hub.waitForJobs();
    }
    QCOMPARE(session.sequence(), 5);
    QTRY_COMPARE(session.notes.size(), 5);
    QCOMPARE(session.notes, (QList<Session::Note>{{0, 1, 64, 36}, {1, 2, 64, 36}, {2, 3, 64, 36}, {0, 4, 64, 36},
                                                  {1, 5, 64, 36}}));
    // Frames 0, 2, 4, 6 and 8 were kept: red, blue and cyan in slots 0 to 2,
    // then white and dark red over the first two.
    const qint64 slot0 = videoSlotOffset(64, 36, 0);
    QCOMPARE(session.word(slot0), 4u);
    QCOMPARE(session.word(slot0 + 12), 64u);
    QVERIFY_NEAR(session.picture(0).pixelColor(10, 10), QColor(Qt::white));
    QVERIFY_NEAR(session.picture(1).pixelColor(63, 35), QColor(Qt::darkRed));
    QVERIFY_NEAR(session.picture(2).pixelColor(0, 0), QColor(Qt::cyan));
}

// A programme that is one input's picture whole and alone (a clip of 29.97
// frames a second on a 59.94 programme): each picture leaves on the first
// frame that shows it, whatever frame the pictures start on, and a still
// picture still goes every second frame.
void ReturnVideoHubTest::onePicturesFramesLeaveOnItsFirst()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 59.94);
    Session session(QSize(64, 36));
    QVERIFY(hub.subscribe(1, QSize(64, 36), session.target) > 0);
    // Frame 0 shows picture 0, then pictures 1 to 4 two frames each from
    // frame 1 on, picture 4 still until frame 11, then 5 and 6 at frames 12
    // and 14 and from 15 on again two frames each, which the step would
    // send on their second frames.
    QList<QImage> pictures;
    for (int p = 0; p < 10; ++p) {
        QImage image(128, 72, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(24 * p + 12, 0, 0));
        pictures << image;
    }
    const QList<int> shown{0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6, 7, 7, 8, 8, 9, 9};
    QStringList sent; // "frame:picture" of each frame a job took
    for (int n = 0; n < shown.size(); ++n) {
        const int before = session.sequence();
        const QImage& picture = pictures.at(shown.at(n));
        studio.frames.onProgramFrame(CpuFrame{picture, quint64(n + 1), 0, picture});
        hub.waitForJobs();
        if (session.sequence() != before)
            sent << QStringLiteral("%1:%2").arg(n).arg(
                qRound((session.picture((session.sequence() - 1) % 3).pixelColor(10, 10).red() - 12) / 24.0));
    }
    // Each new picture on the first frame that shows it, at most 30 a
    // second over any two sends; the still one every fourth frame; picture
    // 7, which came a frame after a send, one frame late, and from picture 8
    // on first frames again.
    QCOMPARE(sent, (QStringList{"0:0", "1:1", "3:2", "5:3", "7:4", "11:4", "12:5", "14:6", "16:7", "17:8", "19:9"}));
}

// A route at most 15 frames a second at 59.94 gets every fourth frame.
void ReturnVideoHubTest::routeEveryFourthFrame()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 59.94);
    Session session(QSize(80, 45));
    OutputRoute preview;
    preview.source = OutputSource::Preview;
    QVERIFY(hub.subscribeRoute(preview, QSize(80, 45), 15.0, session.target) > 0);
    for (int i = 0; i < 12; ++i) {
        studio.frames.onTick();
        hub.waitForJobs();
    }
    QCOMPARE(session.sequence(), 3);
    QTRY_COMPARE(session.notes.size(), 3);
    QCOMPARE(session.notes.last(), (Session::Note{2, 3, 80, 45}));
}

void ReturnVideoHubTest::badSubscriptions()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 59.94);
    const auto target = std::make_shared<VideoTarget>();
    QCOMPARE(hub.subscribe(0, QSize(640, 360), target), 0);
    QCOMPARE(hub.subscribe(5, QSize(640, 360), target), 0);
    QCOMPARE(hub.subscribe(1, QSize(0, 720), target), 0);
    QCOMPARE(hub.subscribe(1, QSize(640, -1), target), 0);
    QCOMPARE(hub.subscribe(1, QSize(640, 360), nullptr), 0);
    QCOMPARE(hub.subscribeRoute(OutputRoute(), QSize(0, 0), 15.0, target), 0);
    QCOMPARE(hub.feedCount(), 0);
    QCOMPARE(studio.frames.programSinkId(), 0);

    ReturnVideoHub without(nullptr, 59.94);
    QCOMPARE(without.subscribe(1, QSize(640, 360), target), 0);
    QCOMPARE(without.subscribeRoute(OutputRoute(), QSize(640, 360), 15.0, target), 0);
    without.unsubscribe(1); // unknown: nothing
}

// Two sessions wanting output 1 at the same size share one feed and sink;
// the sink goes with the last of them.
void ReturnVideoHubTest::sharedFeed()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 30.0);
    Session first(QSize(64, 36)), second(QSize(64, 36)), other(QSize(32, 18));
    const int a = hub.subscribe(1, QSize(64, 36), first.target);
    const int b = hub.subscribe(1, QSize(64, 36), second.target);
    QVERIFY(a > 0 && b > a);
    QCOMPARE(hub.feedCount(), 1);
    QVERIFY(studio.frames.programSinkId() != 0);
    const int c = hub.subscribe(1, QSize(32, 18), other.target);
    QCOMPARE(hub.feedCount(), 2);

    // Routes that differ only in the mix number share a feed too.
    OutputRoute mix1, mix2;
    mix1.source = mix2.source = OutputSource::Preview;
    mix2.mix = 3;
    const int r1 = hub.subscribeRoute(mix1, QSize(32, 18), 15.0, other.target);
    const int r2 = hub.subscribeRoute(mix2, QSize(32, 18), 15.0, other.target);
    QCOMPARE(hub.feedCount(), 3);
    hub.unsubscribe(r1);
    hub.unsubscribe(r2);
    QCOMPARE(hub.feedCount(), 2);

    studio.programme(Qt::blue);
    hub.waitForJobs();
    QCOMPARE(first.sequence(), 1);
    QCOMPARE(second.sequence(), 1);
    QCOMPARE(other.sequence(), 1);
    QVERIFY_NEAR(first.picture(0).pixelColor(5, 5), QColor(Qt::blue));
    QVERIFY_NEAR(second.picture(0).pixelColor(5, 5), QColor(Qt::blue));

    hub.unsubscribe(a);
    QCOMPARE(hub.feedCount(), 2);
    hub.unsubscribe(a); // twice: nothing
    hub.unsubscribe(c);
    QCOMPARE(hub.feedCount(), 1);
    QVERIFY(studio.frames.programSinkId() != 0);
    hub.unsubscribe(b);
    QCOMPARE(hub.feedCount(), 0);
    QCOMPARE(studio.frames.programSinkId(), 0);
    // Ids are never used again.
    QVERIFY(hub.subscribe(1, QSize(64, 36), first.target) > r2);
}

// Feeds that get the same frame at the same size (two outputs of the
// programme, a route of it) convert it once and write the same planes; a
// feed of another size converts its own, and the next frame is converted
// anew.
void ReturnVideoHubTest::sharedConversions()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 30.0);
    Session one(QSize(64, 36)), two(QSize(64, 36)), routed(QSize(64, 36)), smaller(QSize(32, 18));
    QVERIFY(hub.subscribe(1, QSize(64, 36), one.target) > 0);
    QVERIFY(hub.subscribe(2, QSize(64, 36), two.target) > 0);
    QVERIFY(hub.subscribeRoute(OutputRoute(), QSize(64, 36), 30.0, routed.target) > 0);
    QVERIFY(hub.subscribe(2, QSize(32, 18), smaller.target) > 0);
    QCOMPARE(hub.feedCount(), 4);
    studio.programme(Qt::magenta);
    hub.waitForJobs();
    QCOMPARE(hub.conversionsMade(), quint64(2));
    for (Session* session : {&one, &two, &routed, &smaller})
        QCOMPARE(session->sequence(), 1);
    const qint64 at = videoSlotOffset(64, 36, 0) + 16;
    const qint64 bytes = returnPictureBytes(64, 36);
    QVERIFY(std::equal(one.buffer.begin() + at, one.buffer.begin() + at + bytes, two.buffer.begin() + at));
    QVERIFY(std::equal(one.buffer.begin() + at, one.buffer.begin() + at + bytes, routed.buffer.begin() + at));
    QVERIFY_NEAR(smaller.picture(0).pixelColor(3, 3), QColor(Qt::magenta));
    QImage next(QSize(128, 72), QImage::Format_RGBA8888_Premultiplied);
    next.fill(Qt::magenta);
    studio.frames.onProgramFrame(CpuFrame{next, 1, 0});
    hub.waitForJobs();
    QCOMPARE(hub.conversionsMade(), quint64(4));
}

// A picture larger than the slots, a session without a buffer, a null
// picture or one whose planes do not fit its size: nothing is written.
void ReturnVideoHubTest::droppedFrames()
{
    Session session(QSize(1280, 720));
    const std::vector<uchar> before = session.buffer;
    QImage big(1920, 1080, QImage::Format_RGBA8888);
    big.fill(Qt::red);
    ReturnVideoHub::writeFrame(makeReturnPicture(big, big.size(), false), *session.target);
    ReturnVideoHub::writeFrame(makeReturnPicture(big, QSize(100, 721), false), *session.target);
    ReturnVideoHub::writeFrame(ReturnPicture(), *session.target);
    ReturnPicture cut = makeReturnPicture(big, QSize(64, 36), false);
    cut.planes.chop(1);
    ReturnVideoHub::writeFrame(cut, *session.target);
    QVERIFY(session.buffer == before);
    QCOMPARE(session.sequence(), 0);
    QCOMPARE(session.target->nextSlot, 0);

    // Through the hub: a feed at 1920 x 1080 for a session of 1280 x 720.
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 30.0);
    QVERIFY(hub.subscribe(1, QSize(1920, 1080), session.target) > 0);
    studio.programme(Qt::green, QSize(1920, 1080));
    hub.waitForJobs();
    QVERIFY(session.buffer == before);
    QCOMPARE(session.sequence(), 0);

    // The session let its buffer go.
    {
        QMutexLocker lock(&session.target->mutex);
        session.target->buffer = nullptr;
    }
    ReturnVideoHub::writeFrame(makeReturnPicture(big, QSize(64, 36), false), *session.target);
    QCOMPARE(session.sequence(), 0);
    QCoreApplication::processEvents();
    QVERIFY(session.notes.isEmpty());
}

// A new buffer starts at slot 0 with the next sequence number.
void ReturnVideoHubTest::slotsAfterANewBuffer()
{
    Session session(QSize(64, 36));
    QImage image(64, 36, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    const ReturnPicture red = makeReturnPicture(image, image.size(), false);
    ReturnVideoHub::writeFrame(red, *session.target);
    ReturnVideoHub::writeFrame(red, *session.target);
    QCOMPARE(session.target->nextSlot, 2);
    session.replaceBuffer(QSize(32, 18));
    QImage smaller(21, 11, QImage::Format_RGBA8888_Premultiplied);
    smaller.fill(Qt::blue);
    ReturnVideoHub::writeFrame(makeReturnPicture(smaller, smaller.size(), false), *session.target);
    QCOMPARE(session.sequence(), 3);
    QCOMPARE(session.word(videoSlotOffset(32, 18, 0)), 3u);
    // The planes are packed at the frame's own size.
    QCOMPARE(session.word(videoSlotOffset(32, 18, 0) + 12), 21u);
    QCOMPARE(session.picture(0).size(), QSize(21, 11));
    QVERIFY_NEAR(session.picture(0).pixelColor(20, 10), QColor(Qt::blue));
    QCOMPARE(int(session.buffer[std::size_t(videoSlotOffset(32, 18, 0) + 16 + returnPictureBytes(21, 11))]), 0xAB);
    QTRY_COMPARE(session.notes.size(), 3);
    QCOMPARE(session.notes.last(), (Session::Note{0, 3, 21, 11}));
}

// While a feed's job runs, its next candidates are dropped, not queued.
void ReturnVideoHubTest::busyFeedDrops()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 30.0);
    Session session(QSize(64, 36));
    QVERIFY(hub.subscribe(1, QSize(64, 36), session.target) > 0);
    session.target->mutex.lock(); // the job waits at the target
    studio.programme(Qt::red);
    studio.programme(Qt::green);
    studio.programme(Qt::blue);
    session.target->mutex.unlock();
    hub.waitForJobs();
    QCOMPARE(session.sequence(), 1);
    QVERIFY_NEAR(session.picture(0).pixelColor(1, 1), QColor(Qt::red));
    // Once the job is done the next frame is taken again.
    studio.programme(Qt::yellow);
    hub.waitForJobs();
    QCOMPARE(session.sequence(), 2);
    QVERIFY_NEAR(session.picture(1).pixelColor(1, 1), QColor(Qt::yellow));
}

// A target that asks for a stamp gets the current time in its pictures, and
// so does every other target of the feed.
void ReturnVideoHubTest::stampedFrames()
{
    Studio studio;
    ReturnVideoHub hub(&studio.frames, 30.0);
    Session asking(QSize(640, 360)), sharing(QSize(640, 360));
    asking.target->stamp = true;
    QVERIFY(hub.subscribe(2, QSize(640, 360), asking.target) > 0);
    QVERIFY(hub.subscribe(2, QSize(640, 360), sharing.target) > 0);
    const qint64 before = QDateTime::currentMSecsSinceEpoch() % (qint64(1) << 40);
    studio.programme(Qt::darkGreen, QSize(1280, 720));
    hub.waitForJobs();
    const qint64 after = QDateTime::currentMSecsSinceEpoch() % (qint64(1) << 40);
    for (Session* session : {&asking, &sharing}) {
        qint64 ms = 0;
        QVERIFY(readTimeStamp(session->picture(0), &ms));
        QVERIFY2(ms >= before && ms <= after, qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(ms).arg(after)));
    }

    // The job shares the programme's picture; a stamp on a frame of the
    // feed's own size goes into planes of the job's own, never into the
    // programme's.
    Session same(QSize(640, 360));
    same.target->stamp = true;
    QVERIFY(hub.subscribe(1, QSize(640, 360), same.target) > 0);
    const QImage shown = studio.programme(Qt::darkGreen, QSize(640, 360));
    const QImage untouched = shown.copy();
    hub.waitForJobs();
    qint64 ms = 0;
    QVERIFY(readTimeStamp(same.picture(0), &ms));
    QVERIFY(!readTimeStamp(shown, &ms));
    QCOMPARE(shown, untouched);
}

// The hub's destruction waits for a job that is still running; the job's
// frame is written before the destructor returns.
void ReturnVideoHubTest::destructionWaitsForJobs()
{
    Studio studio;
    auto hub = std::make_unique<ReturnVideoHub>(&studio.frames, 30.0);
    Session session(QSize(64, 36));
    QVERIFY(hub->subscribe(1, QSize(64, 36), session.target) > 0);
    QSemaphore held;
    std::thread holder([&] {
        QMutexLocker lock(&session.target->mutex);
        held.release();
        // Long enough for the destructor to be under way.
        QThread::msleep(100);
    });
    held.acquire();
    studio.programme(Qt::red);
    hub.reset();
    // The holder has let go and the job has written: the target is free.
    const bool free = session.target->mutex.tryLock();
    if (free)
        session.target->mutex.unlock();
    holder.join();
    QVERIFY(free);
    QCOMPARE(session.sequence(), 1);
    QCOMPARE(studio.frames.programSinkId(), 0);
}

QTEST_GUILESS_MAIN(ReturnVideoHubTest)
#include "tst_returnvideohub.moc"
