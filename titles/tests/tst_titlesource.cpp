// The title source's render decisions on a manual wall clock, with the
// built-in lower third: the first tick renders, a static title renders again
// only on a new revision or a new remote picture, a paused title keeps its
// picture, a clock renders once per wall-clock second at any frame rate, an
// animating title every tick, and a missing template is reported once.
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "titles/titlerender.h"
#include "titles/titlesource.h"

#include <QTest>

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

QTEST_MAIN(TitleSourceTest)
#include "tst_titlesource.moc"
