// The source base: frames padded to the output aspect on their way to the
// media cache, one mixer registration per source (a rebuilt source keeps the
// input's sound), and the input's message.
#include "audio/mixer/audiomixer.h"
#include "engine/tests/enginefixture.h"
#include "media/mediasource.h"
#include "render/mediacache.h"

#include <QTest>
#include <QtMultimedia/QVideoFrame>

#include <memory>

using namespace tolv;

namespace {

// Opens the protected operations to the test.
class ProbeSource : public media::MediaSource {
public:
    using MediaSource::deliverFrame;
    using MediaSource::MediaSource;
    using MediaSource::openAudio;
    using MediaSource::reportError;
};

// An opaque blue video frame as cameras and players deliver them.
QVideoFrame blueFrame(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return QVideoFrame();
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0));
        for (int x = 0; x < size.width(); ++x)
            row[x] = 0xff0000ffu; // B, G, R, A in memory
    }
    frame.unmap();
    return frame;
}

struct Desk {
    test::Rig rig;
    QUuid key = rig.add(QStringLiteral("Camera"), InputType::Camera);
    MediaCache cache{rig.engine, QSize(1920, 1080)};
    audio::AudioMixer mixer;

    Desk() { cache.sync(); }
    media::MediaContext context(QSize output = QSize(1920, 1080)) { return {&rig.engine, &cache, &mixer, output}; }
};

} // namespace

class MediaSourceTest : public QObject {
    Q_OBJECT

private slots:
    void framesArePaddedToTheOutputAspect_data();
    void framesArePaddedToTheOutputAspect();
    void aPictureOfTheOutputAspectIsNotCopied();
    void aSourceRegistersItsRingOnce();
    void aRebuiltSourceKeepsTheInputsSound();
    void errorsBecomeTheInputsMessage();
};

void MediaSourceTest::framesArePaddedToTheOutputAspect_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("delivered");
    QTest::addColumn<QPoint>("firstOpaque"); // top left of the frame in the delivered picture
    QTest::newRow("4:3 into 16:9: columns") << QSize(1440, 1080) << QSize(1920, 1080) << QPoint(240, 0);
    QTest::newRow("wide into 16:9: rows") << QSize(1920, 800) << QSize(1920, 1080) << QPoint(0, 140);
    QTest::newRow("1366x768 is 16:9 within 0.01") << QSize(1366, 768) << QSize(1366, 768) << QPoint(0, 0);
}

void MediaSourceTest::framesArePaddedToTheOutputAspect()
{
    QFETCH(QSize, frame);
    QFETCH(QSize, delivered);
    QFETCH(QPoint, firstOpaque);
    Desk desk;
    ProbeSource source(desk.key, desk.context());
    const QVideoFrame video = blueFrame(frame);
    QVERIFY(video.isValid());
    source.deliverFrame(video);
    desk.cache.pollLiveFrames();
    const QImage picture = desk.cache.frame(desk.key);
    QCOMPARE(picture.size(), delivered);

    const QPoint last = firstOpaque + QPoint(frame.width() - 1, frame.height() - 1);
    for (const QPoint& p : {firstOpaque, last, (firstOpaque + last) / 2})
        QCOMPARE(picture.pixel(p), qRgba(0, 0, 255, 255));
    // The padding around the frame is transparent on both sides.
    if (firstOpaque.x() > 0) {
        QCOMPARE(qAlpha(picture.pixel(firstOpaque.x() - 1, 0)), 0);
        QCOMPARE(qAlpha(picture.pixel(last.x() + 1, delivered.height() - 1)), 0);
    }
    if (firstOpaque.y() > 0) {
        QCOMPARE(qAlpha(picture.pixel(0, firstOpaque.y() - 1)), 0);
        QCOMPARE(qAlpha(picture.pixel(delivered.width() - 1, last.y() + 1)), 0);
    }
}

void MediaSourceTest::aPictureOfTheOutputAspectIsNotCopied()
{
    QImage picture(1366, 768, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    const QImage same = media::padToAspect(picture, QSize(1920, 1080));
    QCOMPARE(same.constBits(), picture.constBits());
    // An unfilled output size pads nothing.
    QCOMPARE(media::padToAspect(picture, QSize(-1, -1)).constBits(), picture.constBits());
}

void MediaSourceTest::aSourceRegistersItsRingOnce()
{
    Desk desk;
    {
        ProbeSource source(desk.key, desk.context());
        QVERIFY(!source.ring());
        const auto first = source.openAudio(QStringLiteral("Camera"));
        const auto again = source.openAudio(QStringLiteral("Camera"));
        QVERIFY(first);
        QCOMPARE(again, first);
        QCOMPARE(source.ring(), first);
        QVERIFY(desk.mixer.hasSource(desk.key));
    }
    // Its one registration went with it: nothing holds the input any more.
    QVERIFY(!desk.mixer.hasSource(desk.key));

    // Without a mixer there is no ring, and nothing to take away.
    media::MediaContext noMixer = desk.context();
    noMixer.mixer = nullptr;
    ProbeSource mute(desk.key, noMixer);
    QVERIFY(!mute.openAudio(QStringLiteral("Camera")));
}

void MediaSourceTest::aRebuiltSourceKeepsTheInputsSound()
{
    Desk desk;
    auto old = std::make_unique<ProbeSource>(desk.key, desk.context());
    const auto oldRing = old->openAudio(QStringLiteral("Camera"));
    // The new source registers before the old one goes, as a manager rebuilds.
    ProbeSource rebuilt(desk.key, desk.context());
    const auto ring = rebuilt.openAudio(QStringLiteral("Camera"));
    QCOMPARE(ring, oldRing);
    old.reset();
    QVERIFY(desk.mixer.hasSource(desk.key));
}

void MediaSourceTest::errorsBecomeTheInputsMessage()
{
    Desk desk;
    ProbeSource source(desk.key, desk.context());
    source.reportError(QStringLiteral("카메라 없음"));
    QCOMPARE(desk.rig.item(desk.key).mediaError, QStringLiteral("카메라 없음"));
    source.reportError(QString());
    QVERIFY(desk.rig.item(desk.key).mediaError.isEmpty());
}

// A GUI application: QVideoFrame::toImage needs one.
QTEST_MAIN(MediaSourceTest)
#include "tst_mediasource.moc"
