// The photos and image sequence sources on a manual clock: the first photo
// without a fade, "Cut", a 1000 ms and a 1 ms fade, a change during a fade;
// an image sequence shows one frame per tick and waits for its decoder,
// reports positions in frames, ends or loops, seeks (past the end too),
// queues frames ahead and trims its cache, wrapping past the end.
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "sources/imagesequencesource.h"
#include "sources/photosource.h"
#include "sources/tests/poolhold.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <optional>

using namespace tolv;

namespace {

const QSize kOutput(64, 36);

// Picture n: n coded in red and green steps of 16.
QColor coded(int n)
{
    return QColor((n % 16) * 16 + 8, (n / 16 % 16) * 16 + 8, 128);
}

int decoded(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QRgb pixel = picture.pixel(picture.width() / 2, picture.height() / 2);
    if (qAlpha(pixel) == 0)
        return -2; // transparent
    return qRed(pixel) / 16 + 16 * (qGreen(pixel) / 16);
}

QString writePicture(const QTemporaryDir& dir, const QString& name, const QColor& colour)
{
    QImage picture(kOutput, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(name);
    if (!picture.save(path))
        return QString();
    return path;
}

struct Desk {
    test::Rig rig;
    QUuid key;
    MediaCache cache{rig.engine, kOutput};
    QTemporaryDir dir;

    explicit Desk(InputType type)
    {
        key = rig.add(QStringLiteral("Stills"), type);
        cache.sync();
    }
    media::MediaContext context() { return {&rig.engine, &cache, nullptr, kOutput}; }
    InputItem& item() { return rig.item(key); }
    // The input's picture after the frame's hand-over; nullopt when no new picture came.
    std::optional<QImage> poll()
    {
        const quint64 before = cache.frameRevision(key);
        cache.pollLiveFrames();
        if (cache.frameRevision(key) == before)
            return std::nullopt;
        return cache.frame(key);
    }
};


} // namespace

class StillSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void photosCutAndFade_data();
    void photosCutAndFade();
    void aChangeDuringAFadeStartsFromTheCurrentPhoto();
    void anUnreadablePhotoIsTransparent();
    void aPreloadedPhotoIsShownWithoutReadingIt();
    void sequencePlaysOneFramePerTick();
    void sequenceEndsOrLoops_data();
    void sequenceEndsOrLoops();
    void sequenceWaitsForItsDecoder();
    void sequenceSeeksInFrames();
    void sequenceTrimsItsCache();
};

void StillSourcesTest::photosCutAndFade_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("ms");
    // The picture after 0, 500 and 1000 ms: 0 the old photo, 1 the new one, -1 a mix.
    QTest::addColumn<QList<int>>("steps");
    QTest::newRow("cut") << "Cut" << 1000 << QList<int>{1, 1, 1};
    QTest::newRow("fade 1000 ms") << "Fade" << 1000 << QList<int>{0, -1, 1};
    QTest::newRow("any other effect fades") << "cut" << 1000 << QList<int>{0, -1, 1};
    QTest::newRow("1 ms") << "Fade" << 1 << QList<int>{0, 1, 1};
}

void StillSourcesTest::photosCutAndFade()
{
    QFETCH(QString, effect);
    QFETCH(int, ms);
    QFETCH(QList<int>, steps);
    Desk desk(InputType::Photos);
    desk.item().listItems = {writePicture(desk.dir, QStringLiteral("a.png"), coded(1)),
                             writePicture(desk.dir, QStringLiteral("b.png"), coded(2))};
    desk.item().slideEffect = effect;
    desk.item().slideEffectMs = ms;
    desk.rig.clock->set(1000);
    media::PhotosSource source(desk.item(), desk.context());
    QCOMPARE(decoded(desk.poll().value_or(QImage())), 1); // the first photo, without a fade
    QVERIFY(!source.fading());

    desk.item().listSelected = 1;
    source.apply(desk.item());
    QCOMPARE(source.currentPath(), desk.item().listItems.at(1));
    int step = 0;
    for (qint64 at : {0, 500, 1000}) {
        desk.rig.clock->set(1000 + at);
        source.update(desk.item());
        const std::optional<QImage> shown = desk.poll();
        const int expected = steps.at(step++);
        if (expected == 0) {
            QVERIFY(!shown || decoded(*shown) == 1);
        } else if (expected == 1) {
            if (shown) // "Cut" delivered it already
                QCOMPARE(decoded(*shown), 2);
            QCOMPARE(decoded(desk.cache.frame(desk.key)), 2);
            QVERIFY(!source.fading());
        } else {
            QVERIFY(shown);
            const QRgb pixel = shown->pixel(32, 18);
            const QColor from = coded(1), to = coded(2);
            QVERIFY2(qAbs(qRed(pixel) - (from.red() + to.red()) / 2) <= 2, qPrintable(QString::number(qRed(pixel))));
        }
    }
    QVERIFY(!desk.poll()); // nothing more once the fade is over
}

void StillSourcesTest::aChangeDuringAFadeStartsFromTheCurrentPhoto()
{
    Desk desk(InputType::Photos);
    desk.item().listItems = {writePicture(desk.dir, QStringLiteral("a.png"), QColor(0, 0, 0)),
                             writePicture(desk.dir, QStringLiteral("b.png"), QColor(200, 0, 0)),
                             writePicture(desk.dir, QStringLiteral("c.png"), QColor(200, 200, 0))};
    desk.item().slideEffectMs = 1000;
    media::PhotosSource source(desk.item(), desk.context());
    desk.item().listSelected = 1;
    source.apply(desk.item());
    desk.rig.clock->set(500);
    source.update(desk.item()); // half way from black to red
    desk.item().listSelected = 2;
    source.apply(desk.item());
    desk.rig.clock->set(1000);
    source.update(desk.item());
    const std::optional<QImage> shown = desk.poll();
    QVERIFY(shown);
    // Half way from full red (not the half-faded frame) to yellow.
    const QRgb pixel = shown->pixel(32, 18);
    QVERIFY2(qAbs(qRed(pixel) - 200) <= 2, qPrintable(QString::number(qRed(pixel))));
    QVERIFY2(qAbs(qGreen(pixel) - 100) <= 2, qPrintable(QString::number(qGreen(pixel))));
}

void StillSourcesTest::anUnreadablePhotoIsTransparent()
{
    Desk desk(InputType::Photos);
    desk.item().listItems = {desk.dir.filePath(QStringLiteral("missing.png"))};
    media::PhotosSource source(desk.item(), desk.context());
    QCOMPARE(decoded(desk.poll().value_or(QImage())), -2);
    desk.item().listSelected = -1; // outside the list: transparent, through the fade
    desk.item().slideEffect = QStringLiteral("Cut");
    source.apply(desk.item());
    QCOMPARE(source.currentPath(), QString());
    QCOMPARE(decoded(desk.poll().value_or(QImage())), -2);
}

namespace {

// A photos source whose owner decoded a photo elsewhere.
class PreloadingPhotos : public media::PhotosSource {
public:
    using PhotosSource::PhotosSource;
    using PhotosSource::preload;
};

} // namespace

// The preloaded picture stands in for reading the file, once, and only for
// its own path and the output size.
void StillSourcesTest::aPreloadedPhotoIsShownWithoutReadingIt()
{
    Desk desk(InputType::Photos);
    desk.item().listItems = {writePicture(desk.dir, QStringLiteral("a.png"), coded(1)),
                             writePicture(desk.dir, QStringLiteral("b.png"), coded(2)),
                             writePicture(desk.dir, QStringLiteral("c.png"), coded(3))};
    desk.item().slideEffect = QStringLiteral("Cut");
    PreloadingPhotos source(desk.item(), desk.context());
    QCOMPARE(decoded(desk.poll().value_or(QImage())), 1);

    QImage decodedElsewhere(kOutput, QImage::Format_ARGB32_Premultiplied);
    decodedElsewhere.fill(coded(4));
    source.preload(desk.item().listItems.at(1), decodedElsewhere);
    desk.item().listSelected = 1;
    source.apply(desk.item());
    QCOMPARE(decoded(desk.poll().value_or(QImage())), 4);

    // Used once: selecting it again reads the file.
    desk.item().listSelected = 0;
    source.apply(desk.item());
    desk.item().listSelected = 1;
    source.apply(desk.item());
    desk.poll();
    QCOMPARE(decoded(desk.cache.frame(desk.key)), 2);

    // Another path, or a picture of another size, is not taken.
    source.preload(desk.item().listItems.at(0), decodedElsewhere);
    desk.item().listSelected = 2;
    source.apply(desk.item());
    desk.poll();
    QCOMPARE(decoded(desk.cache.frame(desk.key)), 3);
    source.preload(desk.item().listItems.at(0), decodedElsewhere.scaled(kOutput / 2));
    desk.item().listSelected = 0;
    source.apply(desk.item());
    desk.poll();
    QCOMPARE(decoded(desk.cache.frame(desk.key)), 1);
}

namespace {

// A sequence of count coded pictures in the desk's folder.
void makeSequence(Desk& desk, int count)
{
    QStringList files;
    for (int n = 0; n < count; ++n)
        files << writePicture(desk.dir, QStringLiteral("f_%1.png").arg(n, 4, 10, QLatin1Char('0')), coded(n));
    desk.item().listItems = files;
}

// One tick with every decode job finished: the frame shown after it, -1 for none new.
int tick(Desk& desk, media::ImageSequenceSource& source)
{
    QThreadPool::globalInstance()->waitForDone();
    source.update(desk.item());
    const std::optional<QImage> shown = desk.poll();
    return shown ? decoded(*shown) : -1;
}

} // namespace

void StillSourcesTest::sequencePlaysOneFramePerTick()
{
    Desk desk(InputType::ImageSequence);
    makeSequence(desk, 20);
    desk.item().position = 3; // frames, not ms
    media::ImageSequenceSource source(desk.item(), desk.context());
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(source.cachedFrames(), 12);
    QVERIFY(source.isCached(3) && source.isCached(14) && !source.isCached(15));
    QCOMPARE(tick(desk, source), 3); // paused: the position's frame
    QCOMPARE(tick(desk, source), -1);
    QCOMPARE(desk.item().position, 3);
    QCOMPARE(desk.item().duration, 19);
    desk.item().playing = true;
    for (int n = 4; n < 10; ++n) {
        QCOMPARE(tick(desk, source), n);
        QCOMPARE(desk.item().position, n);
    }
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(source.isCached(1)); // queued ahead, wrapping past the end
    QVERIFY(!source.isCached(2));
}

void StillSourcesTest::sequenceEndsOrLoops_data()
{
    QTest::addColumn<bool>("loop");
    QTest::newRow("ends") << false;
    QTest::newRow("loops") << true;
}

void StillSourcesTest::sequenceEndsOrLoops()
{
    QFETCH(bool, loop);
    Desk desk(InputType::ImageSequence);
    makeSequence(desk, 5);
    desk.item().loop = loop;
    desk.item().playing = true;
    media::ImageSequenceSource source(desk.item(), desk.context());
    for (int n = 0; n < 5; ++n)
        QCOMPARE(tick(desk, source), n);
    if (loop) {
        QCOMPARE(tick(desk, source), 0);
        QVERIFY(desk.item().playing);
        QCOMPARE(desk.item().position, 0);
    } else {
        QCOMPARE(tick(desk, source), -1);
        QVERIFY(!desk.item().playing);
        QVERIFY(desk.item().completed);
        QCOMPARE(desk.item().position, 4);
        QCOMPARE(desk.item().duration, 4);
    }
}

void StillSourcesTest::sequenceWaitsForItsDecoder()
{
    Desk desk(InputType::ImageSequence);
    makeSequence(desk, 30);
    desk.item().playing = true;
    media::ImageSequenceSource source(desk.item(), desk.context());
    QCOMPARE(tick(desk, source), 0);
    {
        test::PoolHold hold;
        source.seek(20);
        source.update(desk.item());
        QVERIFY(!desk.poll()); // not decoded: the old picture stays
        source.update(desk.item());
        QVERIFY(!desk.poll());
        QCOMPARE(source.currentIndex(), 20);
    }
    QCOMPARE(tick(desk, source), 20); // shown once decoded, then played on
    QCOMPARE(tick(desk, source), 21);
}

void StillSourcesTest::sequenceSeeksInFrames()
{
    Desk desk(InputType::ImageSequence);
    makeSequence(desk, 10);
    media::ImageSequenceSource source(desk.item(), desk.context());
    QCOMPARE(tick(desk, source), 0);
    source.seek(6);
    QCOMPARE(tick(desk, source), 6);
    QCOMPARE(desk.item().position, 6);
    source.seek(500); // past the end: the last frame
    QCOMPARE(tick(desk, source), 9);
    source.seek(-4);
    QCOMPARE(tick(desk, source), 0);
}

void StillSourcesTest::sequenceTrimsItsCache()
{
    Desk desk(InputType::ImageSequence);
    makeSequence(desk, 100);
    media::ImageSequenceSource source(desk.item(), desk.context());
    source.seek(90);
    source.prefetch(0, 100);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(source.cachedFrames(), 100);
    QCOMPARE(tick(desk, source), 90);
    // 90..99 and 0..14 are the 25 frames ahead (the distance wraps); the
    // prefetch before the trim queued nothing new.
    QCOMPARE(source.cachedFrames(), 25);
    for (int n = 0; n < 100; ++n)
        QCOMPARE(source.isCached(n), n >= 90 || n < 15);
    // Up to 48 frames are kept untrimmed: 25 and the 13 queued from 20.
    source.seek(20);
    QCOMPARE(tick(desk, source), 20);
    QThreadPool::globalInstance()->waitForDone();
    QCOMPARE(source.cachedFrames(), 38);
}

QTEST_MAIN(StillSourcesTest)
#include "tst_stillsources.moc"
