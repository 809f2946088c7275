// The title source's render decisions on a manual wall clock, with the
// built-in lower third: the first tick renders, a static title renders again
// only on a new revision or a new remote picture, a paused title keeps its
// picture, a clock renders once per wall-clock second at any frame rate, an
// animating title every tick, and a missing template is reported once. The
// title is drawn off the frame tick, the newest of the renders asked for
// meanwhile next, and a picture field shows its picture before until its
// new file is decoded. The pictures a title shows are kept, no larger than
// it draws them, while its source is there, and given back when it goes.
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "titles/titlesource.h"

#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace tolv;

namespace {

const QSize kOutput(640, 360);

struct Desk {
    test::Rig rig;
    QUuid key = rig.add(QStringLiteral("Title"), InputType::Title);
    MediaCache cache{rig.engine, kOutput};
    QDateTime wall = QDateTime::fromMSecsSinceEpoch(1'700'000'000'500);
    media::TitleSource source{item(), {&rig.engine, &cache, nullptr, kOutput}, 59.94};

    Desk()
    {
        cache.sync();
        source.setWallClock([this] { return wall; });
    }
    InputItem& item()
    {
        InputItem& it = rig.item(key);
        if (it.titleData.templateId.isEmpty()) {
            it.titleData.templateId = QStringLiteral("tolv.lowerthird.blue");
            it.titleData.fields = {field(QStringLiteral("Headline.Text"), QStringLiteral("Breaking")),
                                   field(QStringLiteral("Clock.Text"), QStringLiteral("{0:HH:mm:ss}"))};
        }
        return it;
    }
    static TitleField field(const QString& name, const QString& text)
    {
        TitleField f;
        f.name = name;
        f.text = text;
        return f;
    }
    void hideClock() { item().titleData.fields[1].visible = false; }
    // One frame tick; whether the source rendered.
    bool tick(qint64 wallStepMs = 17)
    {
        const quint64 before = source.renders();
        source.update(item());
        source.waitForRenders();
        wall = wall.addMSecs(wallStepMs);
        return source.renders() > before;
    }
};

} // namespace

class TitleSourceTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstTickRendersIntoTheCache();
    void aStaticTitleRendersOnNewContent();
    void pausedTitlesKeepTheirPicture();
    void clocksRenderOncePerSecond_data();
    void clocksRenderOncePerSecond();
    void animatingTitlesRenderEveryTick();
    void aMissingTemplateIsReportedOnce();
    void titlesAreDrawnOffTheFrameTick();
    void aNewPictureShowsTheOneBeforeUntilDecoded();
    void aTitleHoldsItsPicturesWhileItIsThere();
};

void TitleSourceTest::theFirstTickRendersIntoTheCache()
{
    Desk desk;
    QCOMPARE(desk.source.renders(), quint64(0)); // nothing at construction
    const quint64 revision = desk.cache.frameRevision(desk.key);
    QVERIFY(desk.tick());
    desk.cache.pollLiveFrames();
    QVERIFY(desk.cache.frameRevision(desk.key) != revision);
    const QImage picture = desk.cache.frame(desk.key);
    QCOMPARE(picture.size(), kOutput);
    // The lower third is drawn, the top of the frame stays transparent.
    QCOMPARE(qAlpha(picture.pixel(320, 20)), 0);
    QCOMPARE(qAlpha(picture.pixel(100, 300)), 255);
}

void TitleSourceTest::aStaticTitleRendersOnNewContent()
{
    Desk desk;
    desk.hideClock();
    QVERIFY(desk.tick());
    for (int i = 0; i < 120; ++i)
        QVERIFY(!desk.tick(1000)); // no time-driven content: seconds pass unseen
    // A new text raises the title's revision.
    desk.item().titleData.fields[0].text = QStringLiteral("Update");
    ++desk.item().titleData.revision;
    QVERIFY(desk.tick());
    QVERIFY(!desk.tick());
    // A remote picture arrives: one more render.
    titlerender::setRemoteImage(QStringLiteral("https://example.invalid/a.png"), QImage(4, 4, QImage::Format_RGB32));
    QVERIFY(desk.tick());
    QVERIFY(!desk.tick());
}

void TitleSourceTest::pausedTitlesKeepTheirPicture()
{
    Desk desk;
    desk.hideClock();
    // Paused before it ever rendered: it still renders once.
    desk.item().titleData.renderPaused = true;
    QVERIFY(desk.tick());
    ++desk.item().titleData.revision;
    titlerender::setRemoteImage(QStringLiteral("https://example.invalid/b.png"), QImage(4, 4, QImage::Format_RGB32));
    for (int i = 0; i < 10; ++i)
        QVERIFY(!desk.tick(1000));
    // Resumed: the change that came meanwhile shows.
    desk.item().titleData.renderPaused = false;
    QVERIFY(desk.tick());
    QVERIFY(!desk.tick());
}

void TitleSourceTest::clocksRenderOncePerSecond_data()
{
    QTest::addColumn<double>("fps");
    QTest::newRow("25 fps") << 25.0;
    QTest::newRow("59.94 fps") << 59.94;
}

void TitleSourceTest::clocksRenderOncePerSecond()
{
    QFETCH(double, fps);
    Desk desk;
    // Ticks over 3 s of wall clock from x.500 s: the first render, then one
    // at each of the three second boundaries.
    const int ticks = int(3000.0 * fps / 1000.0);
    qint64 elapsedUs = 0;
    int renders = 0;
    for (int i = 0; i < ticks; ++i) {
        const qint64 nextUs = qint64((i + 1) * 1e6 / fps);
        renders += desk.tick(nextUs / 1000 - elapsedUs / 1000) ? 1 : 0;
        elapsedUs = nextUs;
    }
    QCOMPARE(renders, 4);
}

void TitleSourceTest::animatingTitlesRenderEveryTick()
{
    Desk desk;
    desk.hideClock();
    desk.item().titleData.anim = TitleAnim::In;
    for (int i = 0; i < 30; ++i)
        QVERIFY(desk.tick());
    // The animation ends: back to rendering on change only.
    desk.item().titleData.anim = TitleAnim::None;
    QVERIFY(!desk.tick());
}

void TitleSourceTest::aMissingTemplateIsReportedOnce()
{
    Desk desk;
    const quint64 revision = desk.cache.frameRevision(desk.key);
    desk.item().titleData.templateId = QStringLiteral("no.such.template");
    QVERIFY(!desk.tick());
    QCOMPARE(desk.rig.item(desk.key).mediaError, QStringLiteral("Title template not found: no.such.template"));
    desk.rig.engine.reportMediaError(desk.key, QString());
    QVERIFY(!desk.tick());
    QVERIFY(desk.rig.item(desk.key).mediaError.isEmpty());
    desk.cache.pollLiveFrames();
    QCOMPARE(desk.cache.frameRevision(desk.key), revision);
}

void TitleSourceTest::titlesAreDrawnOffTheFrameTick()
{
    Desk desk;
    desk.hideClock();
    // The renderer waits for the test: a tick that drew the title itself
    // would wait with it.
    QSemaphore started;
    QSemaphore go;
    QMutex mutex;
    QStringList drawn;
    QList<QThread*> threads;
    desk.source.setRenderer([&](const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                                const QDateTime& now, double fps) {
        started.release();
        const bool released = go.tryAcquire(1, 20000);
        {
            QMutexLocker lock(&mutex);
            drawn << (released ? data.fields[0].text : QStringLiteral("not released"));
            threads << QThread::currentThread();
        }
        return titlerender::render(tpl, data, size, timeMs, now, fps);
    });
    const quint64 revision = desk.cache.frameRevision(desk.key);
    desk.source.update(desk.item());
    desk.cache.pollLiveFrames();
    QCOMPARE(desk.cache.frameRevision(desk.key), revision); // nothing drawn yet
    QVERIFY(started.tryAcquire(1, 20000));
    // Three new texts while the first is drawn: the newest is drawn next.
    for (const char* text : {"Two", "Three", "Four"}) {
        desk.item().titleData.fields[0].text = QLatin1String(text);
        ++desk.item().titleData.revision;
        desk.source.update(desk.item());
    }
    QCOMPARE(desk.source.renders(), quint64(4));
    go.release(2);
    desk.source.waitForRenders();
    QCOMPARE(drawn, (QStringList{QStringLiteral("Breaking"), QStringLiteral("Four")}));
    QVERIFY(!threads.contains(QThread::currentThread()));
    desk.cache.pollLiveFrames();
    QVERIFY(desk.cache.frameRevision(desk.key) != revision);
}

void TitleSourceTest::aNewPictureShowsTheOneBeforeUntilDecoded()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.png"));
    const QString second = dir.filePath(QStringLiteral("second.png"));
    for (const QString& path : {first, second}) {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(path == first ? Qt::red : Qt::blue);
        QVERIFY(picture.save(path));
    }
    Desk desk;
    TitleField photo = Desk::field(QStringLiteral("Photo.Source"), first);
    photo.kind = TitleFieldKind::Image;
    desk.item().titleData.templateId = QStringLiteral("tolv.lowerthird.image");
    desk.item().titleData.fields = {photo};
    QMutex mutex;
    QStringList drawn;
    desk.source.setRenderer([&](const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                                const QDateTime& now, double fps) {
        {
            QMutexLocker lock(&mutex);
            drawn << data.fields[0].text;
        }
        return titlerender::render(tpl, data, size, timeMs, now, fps);
    });
    QTRY_VERIFY(!titlerender::cachedImage(first).isNull());
    QVERIFY(desk.tick());
    // The second picture's file waits for the decoder: the first is drawn.
    desk.item().titleData.fields[0].text = second;
    ++desk.item().titleData.revision;
    QVERIFY(desk.tick());
    QCOMPARE(drawn, (QStringList{first, first}));
    QCOMPARE(desk.item().titleData.fields[0].text, second);
    // Decoded: the new picture is drawn at the next tick.
    QTRY_VERIFY(!titlerender::pictureComing(second));
    QVERIFY(desk.tick());
    QCOMPARE(drawn.last(), second);
    desk.cache.pollLiveFrames();
    const QImage picture = desk.cache.frame(desk.key);
    bool blue = false;
    for (int x = 0; x < picture.width() && !blue; ++x) {
        for (int y = picture.height() / 2; y < picture.height() && !blue; ++y)
            blue = picture.pixel(x, y) == qRgb(0, 0, 255);
    }
    QVERIFY(blue);
}

void TitleSourceTest::aTitleHoldsItsPicturesWhileItIsThere()
{
    QTemporaryDir dir;
    // Two large pictures nobody holds fill the budget of those let go.
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("loose%1.png").arg(i));
        QImage loose(titlerender::kMaxPictureSide, titlerender::kMaxPictureSide, QImage::Format_Mono);
        loose.fill(0);
        QVERIFY(loose.save(path));
        QVERIFY(titlerender::pictureComing(path));
        QTRY_VERIFY_WITH_TIMEOUT(!titlerender::pictureComing(path), 20000);
    }
    QVERIFY(titlerender::pictureBytes() <= titlerender::kLetGoBudgetBytes);
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    QImage picture(1200, 1200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(photo));
    auto desk = std::make_unique<Desk>();
    TitleField field = Desk::field(QStringLiteral("Photo.Source"), photo);
    field.kind = TitleFieldKind::Image;
    desk->item().titleData.templateId = QStringLiteral("tolv.lowerthird.image");
    desk->item().titleData.fields = {field};
    const TitleTemplate* tpl = titles::findTemplate(QStringLiteral("tolv.lowerthird.image"), nullptr);
    QVERIFY(tpl);
    const titlerender::PictureUse use = titlerender::fieldPictureUse(*tpl, field.name, kOutput);
    QVERIFY(desk->tick());
    QTRY_VERIFY_WITH_TIMEOUT(!titlerender::pictureComing(photo, use), 20000);
    // Kept as large as the title draws it, held beside the pictures let go.
    QCOMPARE(titlerender::cachedImage(photo).size(), titlerender::keptSize(picture.size(), use));
    QVERIFY(titlerender::keptSize(picture.size(), use).width() < 100);
    QVERIFY(titlerender::pictureBytes() > titlerender::kLetGoBudgetBytes);
    // The title goes: what it held is let go, and the budget of those holds.
    desk.reset();
    QVERIFY(titlerender::pictureBytes() <= titlerender::kLetGoBudgetBytes);
}

QTEST_MAIN(TitleSourceTest)
#include "tst_titlesource.moc"
