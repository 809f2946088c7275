// The title source's render decisions on a manual wall clock, with the
// built-in lower third: the first tick renders, a static title renders again
// only on a new revision or when a picture it shows changes, a paused title
// keeps its picture, a clock renders once per wall-clock second at any frame
// rate, an animating title every tick, and a missing template is reported
// once. The title is drawn off the frame tick, the newest of the renders
// asked for meanwhile next, and a picture field shows its picture before
// until its new file is decoded. The pictures a title shows are kept, no
// larger than it draws them, while its source is there, and given back when
// it goes; 200 titles with distinct pictures decode each once. What a title
// keeps in the media cache follows what shows it (whole, its drawn part, or
// small), within one budget for all titles, and a title cut to air shows
// whole at the tick of the cut.
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "titles/titlesource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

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

// Title inputs of one template with their sources, over one media cache, on
// the rig's manual clock and a wall clock that stands still (a clock in a
// title draws it once, however long the ticks take); the frame ticks take
// the pictures in as the frame clock does.
struct Studio {
    test::Rig rig;
    QSize output;
    MediaCache cache;
    QList<QUuid> keys;
    std::vector<std::unique_ptr<media::TitleSource>> sources;
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(1'700'000'000'500);

    Studio(QSize size, const QString& templateId, int count) : output(size), cache(rig.engine, size)
    {
        for (int i = 0; i < count; ++i) {
            const QUuid key = rig.add(QStringLiteral("Title %1").arg(i), InputType::Title);
            InputItem& item = rig.item(key);
            item.titleData.templateId = templateId;
            if (const TitleTemplate* tpl = titles::findTemplate(templateId, nullptr))
                item.titleData.fields = tpl->defaultFields();
            keys << key;
        }
        rig.engine.inputsDirty();
        cache.sync();
        for (const QUuid& key : std::as_const(keys)) {
            sources.push_back(std::make_unique<media::TitleSource>(
                rig.item(key), media::MediaContext{&rig.engine, &cache, nullptr, size}, 59.94));
            sources.back()->setWallClock([this] { return wall; });
        }
    }
    media::TitleSource& source(int i) { return *sources[std::size_t(i)]; }
    // One frame tick, 17 ms on: every title updated (and, when `drawn`, drawn
    // off the tick before the pictures are taken), then the pictures taken.
    void tick(bool drawn = true)
    {
        rig.clock->set(rig.clock->now() + 17);
        for (int i = 0; i < keys.size(); ++i)
            source(i).update(rig.item(keys[i]));
        if (drawn) {
            for (const auto& one : sources)
                one->waitForRenders();
        }
        cache.pollLiveFrames();
    }
    bool call(const QString& function, int input)
    {
        return rig.engine.dispatch(function, QString::number(rig.engine.numberOf(keys[input])), QString()).ok;
    }
    // The title as a whole frame, as the renderer draws it.
    QImage drawnWhole(int i)
    {
        const InputItem& item = rig.item(keys[i]);
        const TitleTemplate* tpl = titles::findTemplate(item.titleData.templateId, nullptr);
        return titlerender::render(*tpl, item.titleData, output, rig.clock->now(), wall, 59.94);
    }
};

// A template that draws the whole frame: a card with a headline.
QString cardTemplate(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("card.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"id":"test.card","elements":[
            {"type":"rect","rect":[0,0,1920,1080],"fill":"#20406080"},
            {"type":"rect","rect":[200,200,600,300],"fill":"#FF8000","field":"Box.Fill"}]})");
    return path;
}

} // namespace

class TitleSourceTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstTickRendersIntoTheCache();
    void aStaticTitleRendersOnNewContent();
    void itsOwnPicturesDrawItAgain();
    void pausedTitlesKeepTheirPicture();
    void clocksRenderOncePerSecond_data();
    void clocksRenderOncePerSecond();
    void animatingTitlesRenderEveryTick();
    void aMissingTemplateIsReportedOnce();
    void titlesAreDrawnOffTheFrameTick();
    void aNewPictureShowsTheOneBeforeUntilDecoded();
    void aTitleHoldsItsPicturesWhileItIsThere();
    void manyTitlesDecodeTheirPicturesOnce_data();
    void manyTitlesDecodeTheirPicturesOnce();
    void whatATitleKeepsFollowsWhatShowsIt();
    void aTitleCutToAirIsDrawnBeforeItShows_data();
    void aTitleCutToAirIsDrawnBeforeItShows();
    void aSmallPictureStillDrawnNeverShowsAfterACut();
    void pausedTitlesKeepTheirPictureInEveryForm();
    void allTitlesKeepWithinOneBudget();
    void titlesOverTheWholeFrameKeepWithinItHoweverMany();
    void aTitleDrawnAtEveryTickDrawsOverItsPictures();
    void aTitleGoingInAndOutDrawsOverItsPictures();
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
    // A picture it does not show arrives: nothing to draw.
    titlerender::setRemoteImage(QStringLiteral("https://example.invalid/a.png"), QImage(4, 4, QImage::Format_RGB32));
    QVERIFY(!desk.tick());
}

// A title draws again when a picture it shows arrives, is decoded or goes,
// and not for other titles' pictures.
void TitleSourceTest::itsOwnPicturesDrawItAgain()
{
    Desk desk;
    const QString url = QStringLiteral("https://example.invalid/own.png");
    TitleField photo = Desk::field(QStringLiteral("Photo.Source"), url);
    photo.kind = TitleFieldKind::Image;
    desk.item().titleData.templateId = QStringLiteral("tolv.lowerthird.image");
    desk.item().titleData.fields = {photo};
    QVERIFY(desk.tick()); // the placeholder, and a request
    QVERIFY(titlerender::takeRemoteImageRequests().contains(url));
    QVERIFY(!desk.tick());
    titlerender::setRemoteImage(QStringLiteral("https://example.invalid/other.png"), QImage(4, 4, QImage::Format_RGB32));
    QVERIFY(!desk.tick());
    // Its own, downloaded to a file: drawn again once it arrives and once it is decoded.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("own.png"));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(file));
    titlerender::setRemoteImageFile(url, file);
    QVERIFY(desk.tick());
    QTRY_VERIFY(!titlerender::cachedImage(url).isNull());
    QVERIFY(desk.tick());
    QVERIFY(!desk.tick());
    // Dropped: drawn again, with its placeholder.
    QCOMPARE(titlerender::dropRemoteImages([&url](const QString& u) { return u == url; }), 1);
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

void TitleSourceTest::manyTitlesDecodeTheirPicturesOnce_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<bool>("wholeFrame");
    // Lower thirds draw their photos small: all of them fit the budget.
    QTest::newRow("lower thirds") << QSize(640, 360) << false;
    // Photos over the whole frame need far more than the budget: all of
    // them are kept smaller, none dropped.
    QTest::newRow("whole frames") << QSize(960, 540) << true;
}

// 200 titles with distinct pictures, shown for 10 s of frame ticks: each
// picture is decoded once (or once more, larger, when its title is drawn
// larger), none again while they are shown, and all of them stay within
// the picture budget.
void TitleSourceTest::manyTitlesDecodeTheirPicturesOnce()
{
    QFETCH(QSize, output);
    QFETCH(bool, wholeFrame);
    constexpr int kTitles = 200;
    QTemporaryDir dir;
    QString templateId = QStringLiteral("tolv.lowerthird.image");
    if (wholeFrame) {
        templateId = dir.filePath(QStringLiteral("frame.json"));
        QFile file(templateId);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(R"({"id":"test.frame","elements":[
            {"type":"image","rect":[0,0,1920,1080],"field":"Photo.Source","text":"","cover":true}]})") > 0);
        file.close();
    }
    test::Rig rig;
    MediaCache cache{rig.engine, output};
    std::vector<std::unique_ptr<media::TitleSource>> sources;
    QList<QUuid> keys;
    for (int i = 0; i < kTitles; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.png").arg(i));
        QImage picture(wholeFrame ? output : QSize(400, 300), QImage::Format_RGB32);
        picture.fill(QColor(i, 255 - i, (i * 7) % 256));
        QVERIFY(picture.save(path));
        const QUuid key = rig.add(QStringLiteral("Photo %1").arg(i), InputType::Title);
        InputItem& item = rig.item(key);
        item.titleData.templateId = templateId;
        TitleField photo = Desk::field(QStringLiteral("Photo.Source"), path);
        photo.kind = TitleFieldKind::Image;
        item.titleData.fields = {photo};
        keys << key;
    }
    cache.sync();
    for (const QUuid& key : std::as_const(keys))
        sources.push_back(std::make_unique<media::TitleSource>(rig.item(key),
                                                               media::MediaContext{&rig.engine, &cache, nullptr, output},
                                                               59.94));
    // One frame tick: every title updated and drawn, every picture taken.
    const auto tick = [&] {
        for (std::size_t i = 0; i < sources.size(); ++i)
            sources[i]->update(rig.item(keys[int(i)]));
        for (const auto& source : sources)
            source->waitForRenders();
        cache.pollLiveFrames();
        for (const QUuid& key : std::as_const(keys))
            cache.frame(key);
    };
    const quint64 before = titlerender::picturesDecoded();
    const auto rendered = [&sources] {
        quint64 renders = 0;
        for (const auto& source : sources)
            renders += source->renders();
        return renders;
    };
    // Until every picture is decoded (the decoder works on its own thread),
    // as long as the decoder and the titles get on, however slowly a busy
    // machine lets them: a minute without a picture decoded or a title
    // drawn is a fault.
    QElapsedTimer stalled;
    stalled.start();
    quint64 progress = titlerender::picturesDecoded() + rendered();
    do {
        tick();
        QTest::qWait(5);
        if (const quint64 now = titlerender::picturesDecoded() + rendered(); now != progress) {
            progress = now;
            stalled.restart();
        }
    } while ((titlerender::picturesDecoding() > 0 || titlerender::picturesDecoded() - before < kTitles)
             && stalled.elapsed() < 60000);
    for (int i = 0; i < 3; ++i)
        tick();
    const quint64 settled = titlerender::picturesDecoded() - before;
    QVERIFY(settled >= quint64(kTitles));
    QVERIFY(settled <= quint64(2 * kTitles));
    for (int i = 0; i < kTitles; ++i)
        QVERIFY(!titlerender::cachedImage(dir.filePath(QStringLiteral("photo%1.png").arg(i))).isNull());
    QVERIFY(titlerender::pictureBytes() <= titlerender::kPictureBudgetBytes);
    // 10 s of frame ticks: nothing is decoded again, nothing drawn again.
    const quint64 renders = rendered();
    for (int i = 0; i < 600; ++i)
        tick();
    QCOMPARE(titlerender::picturesDecoded() - before, settled);
    QCOMPARE(titlerender::picturesDecoding(), 0);
    QCOMPARE(rendered(), renders);
}

// Nothing shows a lower third: it keeps the part it draws, which a consumer
// that takes it gets as the whole frame; shown (taken each tick), it keeps
// its whole frame, and some time after nothing shows it any more, only the
// part again.
void TitleSourceTest::whatATitleKeepsFollowsWhatShowsIt()
{
    Studio studio(QSize(1920, 1080), QStringLiteral("tolv.lowerthird.blue"), 1);
    media::TitleSource& source = studio.source(0);
    const QUuid key = studio.keys[0];
    const qint64 whole = qint64(1920) * 1080 * 4;
    studio.tick();
    QCOMPARE(source.kept(), media::TitleSource::Kept::Drawn);
    const qint64 part = media::TitleSource::keptBytes();
    QVERIFY(part > 0);
    QVERIFY(part < whole / 4);
    QCOMPARE(studio.cache.pictureBytes(), part);
    for (int i = 0; i < 10; ++i)
        studio.tick();
    QCOMPARE(source.renders(), quint64(1));
    // Taken: the whole frame as drawn, made from the part.
    const QImage expected = studio.drawnWhole(0);
    QCOMPARE(studio.cache.frame(key), expected);
    // Taken at every tick: drawn whole once, and kept so.
    for (int i = 0; i < 30; ++i) {
        studio.tick();
        QCOMPARE(studio.cache.frame(key), expected);
    }
    QCOMPARE(source.kept(), media::TitleSource::Kept::Whole);
    QCOMPARE(source.renders(), quint64(2));
    QCOMPARE(media::TitleSource::keptBytes(), whole);
    // Nothing takes it: whole a while longer, then the part again.
    for (quint64 i = 0; i <= MediaCache::kAskedTicks; ++i)
        studio.tick();
    QCOMPARE(source.kept(), media::TitleSource::Kept::Whole);
    studio.rig.clock->set(studio.rig.clock->now() + media::TitleSource::kLingerMs);
    studio.tick();
    studio.tick();
    QCOMPARE(source.kept(), media::TitleSource::Kept::Drawn);
    QCOMPARE(source.renders(), quint64(3));
    QCOMPARE(media::TitleSource::keptBytes(), part);
    for (int i = 0; i < 200; ++i)
        studio.tick();
    QCOMPARE(studio.cache.pictureBytes(), part);
    QCOMPARE(source.renders(), quint64(3));
}

void TitleSourceTest::aTitleCutToAirIsDrawnBeforeItShows_data()
{
    QTest::addColumn<QString>("function");
    QTest::newRow("cut to the programme") << QStringLiteral("CutDirect");
    QTest::newRow("put on preview") << QStringLiteral("PreviewInput");
}

// A title cut to air shows whole at the tick that draws the cut: kept as
// its drawn part, the cache makes it whole; kept small (past the budget),
// the title is drawn on the tick itself, before the pictures are taken.
void TitleSourceTest::aTitleCutToAirIsDrawnBeforeItShows()
{
    QFETCH(QString, function);
    QTemporaryDir dir;
    // Cards over the whole frame: more of them than the budget keeps whole.
    const qint64 whole = qint64(1280) * 720 * 4;
    const int count = int(media::TitleSource::kKeptBudgetBytes / whole) + 6;
    Studio studio(QSize(1280, 720), cardTemplate(dir), count);
    for (int i = 0; i < 3; ++i)
        studio.tick();
    int drawn = -1;
    int small = -1;
    for (int i = 0; i < count; ++i) {
        if (studio.source(i).kept() == media::TitleSource::Kept::Drawn)
            drawn = i;
        else if (studio.source(i).kept() == media::TitleSource::Kept::Small)
            small = i;
    }
    QVERIFY(drawn >= 0);
    QVERIFY(small >= 0);
    QVERIFY(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes);
    // The renderers are held back from here on: what shows at the cut's
    // tick cannot come from them.
    QSemaphore go;
    QList<QThread*> threads;
    QMutex mutex;
    for (int i : {drawn, small}) {
        studio.source(i).setRenderer([&](const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                                         const QDateTime& now, double fps) {
            {
                QMutexLocker lock(&mutex);
                threads << QThread::currentThread();
            }
            if (QThread::currentThread() != qApp->thread())
                go.tryAcquire(1, 20000);
            return titlerender::render(tpl, data, size, timeMs, now, fps);
        });
    }
    for (int i : {drawn, small}) {
        QVERIFY(studio.call(function, i));
        studio.tick(false);
        QCOMPARE(studio.cache.frame(studio.keys[i]), studio.drawnWhole(i));
        go.release(4);
        studio.source(i).waitForRenders();
    }
    // The small one was drawn on the tick; the other only off it.
    QVERIFY(threads.contains(qApp->thread()));
    QCOMPARE(threads.count(qApp->thread()), 1);
}

// A title whose small picture is still being drawn when it is cut to air:
// the cut's tick draws it whole, and the small picture, handed over after,
// never reaches the programme.
void TitleSourceTest::aSmallPictureStillDrawnNeverShowsAfterACut()
{
    QTemporaryDir dir;
    // Cards over the whole frame, all but the last taken whole at every
    // tick (shown, never made small), more of them than the budget holds.
    const qint64 whole = qint64(1280) * 720 * 4;
    const int count = int(media::TitleSource::kKeptBudgetBytes / whole) + 2;
    const int last = count - 1;
    Studio studio(QSize(1280, 720), cardTemplate(dir), count);
    const auto tick = [&studio, last](bool wait) {
        studio.rig.clock->set(studio.rig.clock->now() + 17);
        for (int i = 0; i < studio.keys.size(); ++i)
            studio.source(i).update(studio.rig.item(studio.keys[i]));
        if (wait) {
            for (const auto& one : studio.sources)
                one->waitForRenders();
        }
        studio.cache.pollLiveFrames();
        for (int i = 0; i < last; ++i)
            studio.cache.frame(studio.keys[i]);
    };
    for (int i = 0; i < 3; ++i)
        tick(true);
    media::TitleSource& title = studio.source(last);
    QCOMPARE(title.kept(), media::TitleSource::Kept::Small);
    // On air, then off it: whole, and small again once it lingered.
    QVERIFY(studio.call(QStringLiteral("CutDirect"), last));
    tick(true);
    QCOMPARE(title.kept(), media::TitleSource::Kept::Whole);
    QVERIFY(studio.call(QStringLiteral("CutDirect"), 0));
    tick(true);
    studio.rig.clock->set(studio.rig.clock->now() + media::TitleSource::kLingerMs);
    // Its small picture is held back on the renderer's thread.
    QSemaphore started;
    QSemaphore go;
    QSemaphore second;
    QSemaphore goSecond;
    std::atomic<int> offTick{0};
    title.setRenderer([&](const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                          const QDateTime& now, double fps) {
        if (QThread::currentThread() != qApp->thread()) {
            if (offTick.fetch_add(1) == 0) {
                started.release();
                go.tryAcquire(1, 20000);
            } else {
                second.release();
                goSecond.tryAcquire(1, 20000);
            }
        }
        return titlerender::render(tpl, data, size, timeMs, now, fps);
    });
    tick(false);
    QCOMPARE(title.kept(), media::TitleSource::Kept::Small);
    QVERIFY(started.tryAcquire(1, 20000));
    // Cut to air while it is drawn: the tick's updates, then the small
    // picture handed over, then the pictures taken.
    QVERIFY(studio.call(QStringLiteral("CutDirect"), last));
    studio.rig.clock->set(studio.rig.clock->now() + 17);
    for (int i = 0; i < count; ++i)
        studio.source(i).update(studio.rig.item(studio.keys[i]));
    go.release();
    // Handed over once the renderer takes what comes next, if anything does.
    if (!second.tryAcquire(1, 1000))
        title.waitForRenders();
    studio.cache.pollLiveFrames();
    QCOMPARE(studio.cache.frame(studio.keys[last]), studio.drawnWhole(last));
    goSecond.release(4);
    title.waitForRenders();
    studio.cache.pollLiveFrames();
    QCOMPARE(studio.cache.frame(studio.keys[last]), studio.drawnWhole(last));
}

// A paused title keeps the picture it had, whatever shows it: a change of
// form draws that picture again, not what changed meanwhile.
void TitleSourceTest::pausedTitlesKeepTheirPictureInEveryForm()
{
    QTemporaryDir dir;
    Studio studio(QSize(1280, 720), cardTemplate(dir), 1);
    media::TitleSource& source = studio.source(0);
    studio.tick();
    QCOMPARE(source.kept(), media::TitleSource::Kept::Drawn);
    const QImage before = studio.drawnWhole(0);
    InputItem& item = studio.rig.item(studio.keys[0]);
    item.titleData.renderPaused = true;
    for (TitleField& field : item.titleData.fields) {
        if (field.name == QLatin1String("Box.Fill"))
            field.colour = Qt::green;
    }
    ++item.titleData.revision;
    studio.tick();
    QCOMPARE(studio.cache.frame(studio.keys[0]), before);
    // Shown: drawn whole, as it was.
    for (int i = 0; i < 5; ++i) {
        studio.tick();
        QCOMPARE(studio.cache.frame(studio.keys[0]), before);
    }
    QCOMPARE(source.kept(), media::TitleSource::Kept::Whole);
    // Resumed: the change shows.
    item.titleData.renderPaused = false;
    studio.tick();
    QVERIFY(studio.cache.frame(studio.keys[0]) != before);
    QCOMPARE(studio.cache.frame(studio.keys[0]), studio.drawnWhole(0));
}

// All titles' kept pictures share one budget: past it, those nothing showed
// for longest are kept small; shown, a title is kept whole, however many
// there are.
void TitleSourceTest::allTitlesKeepWithinOneBudget()
{
    QTemporaryDir dir;
    const qint64 whole = qint64(1280) * 720 * 4;
    const int count = int(2 * media::TitleSource::kKeptBudgetBytes / whole);
    Studio studio(QSize(1280, 720), cardTemplate(dir), count);
    for (int i = 0; i < 3; ++i)
        studio.tick();
    QVERIFY(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes);
    int small = 0;
    for (int i = 0; i < count; ++i)
        small += studio.source(i).kept() == media::TitleSource::Kept::Small ? 1 : 0;
    QVERIFY(small >= count / 2);
    QVERIFY(small < count);
    // Every one of them, kept small or not, shows the whole card to a consumer.
    for (int i : {0, count - 1}) {
        const QImage picture = studio.cache.frame(studio.keys[i]);
        QCOMPARE(picture.size(), studio.output);
        QCOMPARE(qAlpha(picture.pixel(640, 360)), qAlpha(studio.drawnWhole(i).pixel(640, 360)));
    }
    // Those just taken are drawn whole now: the budget makes room, those
    // shown least lately going small first.
    studio.tick();
    QCOMPARE(studio.source(0).kept(), media::TitleSource::Kept::Whole);
    QCOMPARE(studio.source(count - 1).kept(), media::TitleSource::Kept::Whole);
    for (int i = 0; i < 3; ++i)
        studio.tick();
    QVERIFY(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes + 2 * whole);
    // 10 s of ticks with nothing shown: nothing is drawn again and the budget holds.
    for (quint64 i = 0; i <= MediaCache::kAskedTicks; ++i)
        studio.tick();
    studio.rig.clock->set(studio.rig.clock->now() + media::TitleSource::kLingerMs);
    for (int i = 0; i < 3; ++i)
        studio.tick();
    QVERIFY(studio.source(0).kept() != media::TitleSource::Kept::Whole);
    QVERIFY(studio.source(count - 1).kept() != media::TitleSource::Kept::Whole);
    quint64 renders = 0;
    for (const auto& one : studio.sources)
        renders += one->renders();
    for (int i = 0; i < 600; ++i)
        studio.tick();
    quint64 after = 0;
    for (const auto& one : studio.sources)
        after += one->renders();
    QCOMPARE(after, renders);
    QVERIFY(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes);
    studio.sources.clear();
    QCOMPARE(media::TitleSource::keptBytes(), qint64(0));
}

// A title drawn whole at every tick (a moving ticker on air) draws over the
// memory of a picture the media cache let go of, rather than taking a new
// frame of memory each tick, and shows what it draws now.
// Titles over the whole frame, more than the budget holds even kept small:
// those kept small are drawn smaller, so that all of them keep within it,
// each still showing the whole card to a consumer.
void TitleSourceTest::titlesOverTheWholeFrameKeepWithinItHoweverMany()
{
    QTemporaryDir dir;
    const QSize output(1920, 1080);
    const qint64 whole = qint64(output.width()) * output.height() * 4;
    const double small = media::TitleSource::kSmallScale * media::TitleSource::kSmallScale;
    const int count = int(double(media::TitleSource::kKeptBudgetBytes) / (double(whole) * small)) + 20;
    Studio studio(output, cardTemplate(dir), count);
    for (int i = 0; i < 4; ++i)
        studio.tick();
    QVERIFY2(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes,
             qPrintable(QString::number(media::TitleSource::keptBytes())));
    quint64 renders = 0;
    for (const auto& one : studio.sources)
        renders += one->renders();
    // Settled: nothing is drawn again.
    for (int i = 0; i < 30; ++i)
        studio.tick();
    quint64 after = 0;
    for (const auto& one : studio.sources)
        after += one->renders();
    QCOMPARE(after, renders);
    QVERIFY(media::TitleSource::keptBytes() <= media::TitleSource::kKeptBudgetBytes);
    const QImage picture = studio.cache.frame(studio.keys[count - 1]);
    QCOMPARE(picture.size(), output);
    QCOMPARE(qAlpha(picture.pixel(960, 540)), qAlpha(studio.drawnWhole(count - 1).pixel(960, 540)));
}

void TitleSourceTest::aTitleDrawnAtEveryTickDrawsOverItsPictures()
{
    Studio studio(QSize(1280, 720), QStringLiteral("tolv.ticker"), 1);
    const QUuid key = studio.keys[0];
    QSet<qint64> memories;
    for (int i = 0; i < 40; ++i) {
        studio.tick();
        const QImage shown = studio.cache.frame(key); // taken: kept whole
        if (i >= 5)
            memories.insert(shown.cacheKey() >> 32); // the picture, not its detach count
    }
    QCOMPARE(studio.source(0).kept(), media::TitleSource::Kept::Whole);
    QVERIFY(studio.source(0).renders() >= 38);
    QVERIFY2(memories.size() <= 3, qPrintable(QString::number(memories.size())));
    studio.tick();
    QCOMPARE(studio.cache.frame(key), studio.drawnWhole(0));
}

// A lower third on air going in and out every 2.5 s draws each animation
// over the pictures it kept from the animation before (no new frame of
// memory at each one); still for more than 5 s, it lets go of them, and the
// next animation takes new ones.
void TitleSourceTest::aTitleGoingInAndOutDrawsOverItsPictures()
{
    Studio studio(QSize(1280, 720), QStringLiteral("tolv.lowerthird.blue"), 1);
    const QUuid key = studio.keys[0];
    const TitleTemplate* tpl = titles::findTemplate(QStringLiteral("tolv.lowerthird.blue"), nullptr);
    QVERIFY(tpl && tpl->inDurationMs() > 0 && tpl->outDurationMs() > 0);
    QSet<qint64> memories;
    int drawnTicks = 0;
    // The animation the overlay functions start, and its end after its
    // duration (as the titles' tick step ends it).
    const auto animate = [&](TitleAnim anim, int stillTicks) {
        TitleData& data = studio.rig.item(key).titleData;
        data.anim = anim;
        data.animStart = studio.rig.clock->now();
        data.animDuration = anim == TitleAnim::In ? tpl->inDurationMs() : tpl->outDurationMs();
        ++data.revision;
        const int animationTicks = int(data.animDuration / 17) + 1;
        for (int i = 0; i < animationTicks + stillTicks; ++i) {
            if (i == animationTicks) {
                studio.rig.item(key).titleData.anim = TitleAnim::None;
                ++studio.rig.item(key).titleData.revision;
            }
            const quint64 before = studio.source(0).renders();
            studio.tick();
            drawnTicks += studio.source(0).renders() > before ? 1 : 0;
            const QImage shown = studio.cache.frame(key); // on air: kept whole
            if (!shown.isNull())
                memories.insert(shown.cacheKey() >> 32); // the picture, not its detach count
        }
    };
    for (int cycle = 0; cycle < 6; ++cycle) {
        animate(TitleAnim::In, 100);
        animate(TitleAnim::Out, 100);
    }
    QCOMPARE(studio.source(0).kept(), media::TitleSource::Kept::Whole);
    QVERIFY2(drawnTicks >= 12 * 20, qPrintable(QString::number(drawnTicks)));
    QVERIFY2(memories.size() <= 4, qPrintable(QString::number(memories.size())));

    // Still for 6 s: the next animation draws into new memory.
    const QSet<qint64> before = memories;
    animate(TitleAnim::In, 6000 / 17);
    memories.clear();
    animate(TitleAnim::Out, 10);
    QVERIFY(!memories.isEmpty());
    for (const qint64 memory : std::as_const(memories))
        QVERIFY(!before.contains(memory));
}

QTEST_MAIN(TitleSourceTest)
#include "tst_titlesource.moc"
