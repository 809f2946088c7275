// The desk's pieces: the T-bar (geometry, real presses and
// drags sending SetFader, its label and colours) and the playback bar
// (times, geometry, what it sends, at what rate, and what it paints),
// measured in the built-in fonts, with the engine's manual clock.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "ui/desk/playbackbar.h"
#include "ui/desk/tbar.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

// An engine on a manual clock with a new production (two Blank inputs, the
// second in preview).
struct Desk {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    Desk() { engine.newProduction(); }

    // Puts a Video input of that duration and position into preview.
    QUuid previewVideo(qint64 duration, qint64 position)
    {
        const QUuid key = QUuid::createUuid();
        PresetData data = engine.presetData();
        InputItem video;
        video.key = key;
        video.type = InputType::Video;
        video.title = QStringLiteral("clip");
        data.inputs.append(video);
        data.preview = key;
        engine.loadPresetData(data, QString());
        engine.reportPlayback(key, position, duration);
        return key;
    }
};

// A T-bar of the column's size over such an engine, shown, and the calls it
// makes the engine run.
struct Lever : Desk {
    ui::TBar bar{engine};
    QSignalSpy executed{&engine, &Engine::functionExecuted};
    Lever()
    {
        bar.resize(214, 52);
        bar.show();
    }
};


} // namespace

class DeskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void tbarGeometry();
    void tbarPressOnTrackAndOnHandle();
    void tbarDragPastTheEnds();
    void tbarLetGo_data();
    void tbarLetGo();
    void tbarLabelAndColours();

    void timeText_data();
    void timeText();
    void remainingTime();
    void stripGeometry();
    void pressesOnTheStrip();
    void dragsSeekAtMostEvery100ms();
    void programmeBarStaysOut();
    void signatureAndPaint();
};

void DeskTest::tbarGeometry()
{
    Desk desk;
    ui::TBar bar(desk.engine);
    bar.resize(214, 52);
    QCOMPARE(bar.trackRect(), QRect(QPoint(13, 26), QPoint(200, 33)));
    QCOMPARE(bar.handleRect(0).left(), 2);
    QCOMPARE(bar.handleRect(255).right(), 214 - 3);
    QCOMPARE(bar.handleRect(0).size(), QSize(22, 34));
    QCOMPARE(bar.valueAt(13), 0);
    QCOMPARE(bar.valueAt(201), 255);
    QCOMPARE(bar.valueAt(-40), 0);
    QCOMPARE(bar.valueAt(107), 128); // (107 - 13) · 255 / 188 = 127.5
    // Without travel the value is divided by 1.
    bar.resize(26, 52);
    QCOMPARE(bar.valueAt(13), 0);
    QCOMPARE(bar.valueAt(14), 255);
    QCOMPARE(bar.handleRect(255).left(), 2);
}

void DeskTest::tbarPressOnTrackAndOnHandle()
{
    Lever desk;
    ui::TBar& bar = desk.bar;
    const QSignalSpy& executed = desk.executed;
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    // On the handle (value 0): nothing until the mouse moves.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(14, 30));
    QCOMPARE(test::callValues(executed, "SetFader"), QStringList());
    QVERIFY(bar.dragging());
    QTest::mouseMove(&bar, QPoint(60, 30));
    // Grabbed 2 px right of the handle's centre (12): (60 - 2 - 13) · 255 / 188.
    QCOMPARE(test::callValues(executed, "SetFader"), QStringList{"61"});
    QCOMPARE(desk.engine.state().fader, 61);
    QCOMPARE(executed.last().first().value<FunctionCall>().origin, Origin::Operator);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(60, 30));
    QVERIFY(!bar.dragging());
    QCOMPARE(test::callValues(executed, "SetFader").size(), 1); // the release sends nothing

    // On the track away from the handle: the value under the pointer at once.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(150, 30));
    QCOMPARE(test::callValues(executed, "SetFader"), QStringList({"61", "186"}));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(150, 30));
    // Only the left button drags.
    QTest::mousePress(&bar, Qt::RightButton, {}, QPoint(40, 30));
    QCOMPARE(test::callValues(executed, "SetFader").size(), 2);
    QVERIFY(!bar.dragging());
}

void DeskTest::tbarDragPastTheEnds()
{
    Lever desk;
    ui::TBar& bar = desk.bar;
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QSignalSpy& executed = desk.executed;
    const QUuid preview = desk.engine.state().preview;

    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(100, 30));
    QTest::mouseMove(&bar, QPoint(60, 30));
    QTest::mouseMove(&bar, QPoint(-20, 30)); // past the left end: 0 once
    QTest::mouseMove(&bar, QPoint(-30, 30));
    QTest::mouseMove(&bar, QPoint(300, 30)); // past the right end: 255 once, the drag ends
    QTest::mouseMove(&bar, QPoint(320, 30));
    QTest::mouseMove(&bar, QPoint(100, 30));
    const QStringList sent = test::callValues(executed, "SetFader");
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.at(2), QStringLiteral("0"));
    QCOMPARE(sent.at(3), QStringLiteral("255"));
    QVERIFY(!bar.dragging());
    // The transition completed: the preview input is on air, the fader at 0.
    QCOMPARE(desk.engine.state().program, preview);
    QCOMPARE(desk.engine.state().fader, 0);
    QCOMPARE(bar.labelText(), QString());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(100, 30));
}

void DeskTest::tbarLetGo_data()
{
    // The drag's moves (x positions, maybe none: a loaded machine delivers
    // few), where the button is let go, and the fader value that leaves:
    // 255 finishes the transition (the engine's fader is back at 0).
    QTest::addColumn<QList<int>>("moves");
    QTest::addColumn<int>("release");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("moves stop at 98 %, let go at the track's last pixel")
        << QList<int>{60, 197} << 200 << QStringList{"64", "250", "255"};
    QTest::newRow("no move on the way, let go at the end") << QList<int>{} << 200 << QStringList{"255"};
    QTest::newRow("let go beyond the end") << QList<int>{120} << 260 << QStringList{"145", "255"};
    QTest::newRow("let go a pixel short of the end") << QList<int>{} << 199 << QStringList{"252"};
    QTest::newRow("let go halfway, no move on the way") << QList<int>{} << 107 << QStringList{"128"};
    QTest::newRow("let go where the last move was") << QList<int>{150} << 150 << QStringList{"186"};
}

// Letting go sends where the lever was let go: at the programme end of
// its track that is the end of the transition, whatever moves came on the
// way; anywhere else the transition stays there.
void DeskTest::tbarLetGo()
{
    QFETCH(QList<int>, moves);
    QFETCH(int, release);
    QFETCH(QStringList, sent);
    Lever desk;
    ui::TBar& bar = desk.bar;
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QUuid preview = desk.engine.state().preview;
    const QUuid program = desk.engine.state().program;
    QVERIFY(!preview.isNull() && preview != program);

    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(12, 30)); // the handle's centre at 0
    for (const int x : std::as_const(moves))
        QTest::mouseMove(&bar, QPoint(x, 30));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(release, 30));
    QCOMPARE(test::callValues(desk.executed, "SetFader"), sent);
    QVERIFY(!bar.dragging());
    const bool finished = sent.last() == QLatin1String("255");
    QCOMPARE(desk.engine.state().program, finished ? preview : program);
    QCOMPARE(desk.engine.state().fader, finished ? 0 : sent.last().toInt());
    QCOMPARE(desk.engine.state().transition.running, !finished);
}

void DeskTest::tbarLabelAndColours()
{
    Desk desk;
    ui::TBar bar(desk.engine);
    bar.resize(214, 52);
    QCOMPARE(bar.labelText(), QString());
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetFader"), QString(), QStringLiteral("128")).ok);
    QCOMPARE(bar.labelText(), QStringLiteral("50%"));
    // Another caller's SetFader moves the drawn handle: its stripe is left of
    // the middle at 128 · 188 / 255 + 12.
    const QImage half = bar.grab().toImage();
    QCOMPARE(half.pixel(107, 30), ui::TBar::blend(128 / 255.0).rgb());
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetFader"), QString(), QStringLiteral("0")).ok);

    // An automatic Fade at 0.4 shows its label; the handle stays at the fader.
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetTransitionDuration1"), QString(), QStringLiteral("1000")).ok);
    QVERIFY(desk.engine.dispatch(QStringLiteral("Transition1")).ok);
    desk.clock->advance(400);
    desk.engine.tick();
    QVERIFY(desk.engine.state().transition.running);
    QCOMPARE(bar.labelText(), QStringLiteral("페이드 40%"));
    const QImage running = bar.grab().toImage();
    QCOMPARE(running.pixel(13, 30), ui::TBar::blend(0).rgb()); // the handle's stripe at 0
    // The operator's lever is ignored meanwhile.
    bar.send(200);
    QCOMPARE(desk.engine.state().fader, 0);

    // The blend takes the shorter way round the hue circle.
    theme::setMonitorColours(QColor::fromHsvF(0.9f, 1, 1), QColor::fromHsvF(0.1f, 1, 1));
    const QColor middle = ui::TBar::blend(0.5);
    QVERIFY(middle.hueF() < 0.01f || middle.hueF() > 0.99f);
    QCOMPARE(ui::TBar::blend(-1), QColor::fromHsvF(0.9f, 1, 1));
    QCOMPARE(ui::TBar::blend(2), QColor::fromHsvF(0.1f, 1, 1));
    theme::setMonitorColours(QColor("#1fe06a"), QColor("#ff2d3d"));
}

void DeskTest::timeText_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-5) << "00:00:00";
    QTest::newRow("under a second") << qint64(999) << "00:00:00";
    QTest::newRow("1:02:03") << qint64(3723000) << "01:02:03";
    QTest::newRow("100 hours") << qint64(360000000) << "100:00:00";
}
void DeskTest::timeText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ui::PlaybackBar::timeText(ms), text);
}

void DeskTest::remainingTime()
{
    Desk desk;
    const QUuid key = desk.previewVideo(100000, 35000);
    ui::PlaybackBar bar(ui::PlaybackBar::Preview, desk.engine);
    bool nearEnd = true;
    QCOMPARE(bar.remainingText(&nearEnd), QStringLiteral("-00:01:05"));
    QVERIFY(!nearEnd);
    desk.engine.reportPlayback(key, 90000, -1);
    QCOMPARE(bar.remainingText(&nearEnd), QStringLiteral("-00:00:10"));
    QVERIFY(nearEnd);
    desk.engine.reportPlayback(key, 89999, -1);
    bar.remainingText(&nearEnd);
    QVERIFY(!nearEnd);
    // A position past the end is shown at the end.
    desk.engine.reportPlayback(key, 250000, -1);
    QCOMPARE(bar.shownPosition(), qint64(100000));
    QCOMPARE(bar.remainingText(), QStringLiteral("-00:00:00"));
    // Looping, it follows the round after the end, and a seek.
    QVERIFY(desk.engine.dispatch(QStringLiteral("LoopOn"), key.toString(QUuid::WithoutBraces)).ok);
    desk.engine.reportPlayback(key, 155000, -1);
    QCOMPARE(bar.remainingText(), QStringLiteral("-00:00:45"));
    QVERIFY(desk.engine.dispatch(QStringLiteral("SetPosition"), key.toString(QUuid::WithoutBraces), "80000").ok);
    QCOMPARE(bar.remainingText(), QStringLiteral("-00:00:20"));
    desk.engine.reportPlayback(key, 0, 0);
    QCOMPARE(bar.remainingText(&nearEnd), QString());
    QVERIFY(!nearEnd);
}

void DeskTest::stripGeometry()
{
    Desk desk;
    desk.previewVideo(60000, 0);
    ui::PlaybackBar bar(ui::PlaybackBar::Preview, desk.engine);
    const int a = QFontMetrics(theme::uiFont(12, true)).horizontalAdvance("-00:00:00");
    const int b = QFontMetrics(theme::uiFont(12, false)).horizontalAdvance("00:00:00 / 00:00:00");

    const QRect narrow(10, 100, 359, 30); // below 360 px: the remaining time alone
    QCOMPARE(bar.timeRect(narrow), QRect(QPoint(narrow.right() - 10 - a, 100), QPoint(narrow.right() - 7, 129)));
    const QRect wide(10, 100, 600, 30);
    QCOMPARE(bar.timeRect(wide).left(), wide.right() - 10 - a - 10 - b);
    const int t = bar.timeRect(wide).left() - 10 - 79;
    QCOMPARE(bar.trackRect(wide), QRect(QPoint(77, 112), QPoint(76 + t, 115)));
    QCOMPARE(bar.trackHitRect(wide), QRect(QPoint(69, 102), QPoint(10 + t + 74, 125)));
    QCOMPARE(ui::PlaybackBar::playRect(wide), QRect(QPoint(14, 103), QPoint(39, 126)));
    QCOMPARE(ui::PlaybackBar::restartRect(wide), QRect(QPoint(42, 103), QPoint(67, 126)));
    // Never shorter than 20 px.
    QCOMPARE(bar.trackRect(QRect(0, 0, 120, 30)).width(), 20);
    // Positions on the track, left of it and past it.
    QCOMPARE(bar.positionAt(77, wide, 60000), qint64(0));
    QCOMPARE(bar.positionAt(0, wide, 60000), qint64(0));
    QCOMPARE(bar.positionAt(77 + t / 2, wide, 60000), qint64(double(t / 2) / t * 60000));
    QCOMPARE(bar.positionAt(2000, wide, 60000), qint64(60000));

    QCOMPARE(bar.toolTipAt(QPoint(20, 110), wide), QStringLiteral("재생 / 일시 정지"));
    QCOMPARE(bar.toolTipAt(QPoint(50, 110), wide), QStringLiteral("다시 시작"));
    QCOMPARE(bar.toolTipAt(QPoint(200, 110), wide), QStringLiteral("재생 위치: 끌어서 이동"));
    QCOMPARE(bar.toolTipAt(QPoint(wide.right() - 20, 110), wide), QStringLiteral("위치 / 길이, 남은 시간"));
    QCOMPARE(bar.toolTipAt(QPoint(200, 90), wide), QString());
}

void DeskTest::pressesOnTheStrip()
{
    Desk desk;
    const QUuid key = desk.previewVideo(60000, 1000);
    const QString keyText = key.toString(QUuid::WithoutBraces);
    ui::PlaybackBar bar(ui::PlaybackBar::Preview, desk.engine);
    QSignalSpy executed(&desk.engine, &Engine::functionExecuted);
    const QRect strip(0, 0, 600, 30);

    QVERIFY(bar.mousePress(QPoint(50, 15), strip));
    QVERIFY(bar.mousePress(QPoint(20, 15), strip));
    QCOMPARE(executed.size(), 2);
    auto call = [&](int i) { return executed.at(i).first().value<FunctionCall>(); };
    QCOMPARE(call(0).function, QStringLiteral("Restart"));
    QCOMPARE(call(0).input, keyText);
    QCOMPARE(call(1).function, QStringLiteral("PlayPause"));
    QCOMPARE(call(1).input, keyText);
    QCOMPARE(call(1).origin, Origin::Operator);

    // A point in the strip where nothing is still taken; one outside is not.
    QVERIFY(bar.mousePress(QPoint(strip.right() - 2, 2), strip));
    QVERIFY(!bar.mousePress(QPoint(50, 40), strip));
    QCOMPARE(executed.size(), 2);

    // A duration of 0 cannot be dragged.
    desk.engine.reportPlayback(key, 0, 0);
    QVERIFY(bar.mousePress(QPoint(200, 15), strip));
    QVERIFY(!bar.dragging());
    QCOMPARE(executed.size(), 2);
    QVERIFY(!bar.mouseRelease());

    // A Blank input in preview has no strip.
    desk.engine.dispatch(QStringLiteral("PreviewInput"), QStringLiteral("1"));
    QVERIFY(!bar.shown());
    QVERIFY(!bar.mousePress(QPoint(20, 15), strip));
}

void DeskTest::dragsSeekAtMostEvery100ms()
{
    Desk desk;
    const QUuid key = desk.previewVideo(60000, 0);
    ui::PlaybackBar bar(ui::PlaybackBar::Preview, desk.engine);
    QSignalSpy executed(&desk.engine, &Engine::functionExecuted);
    const QRect strip(0, 0, 600, 30);
    const QRect track = bar.trackRect(strip);
    const int t = track.width();
    auto at = [&](double fraction) { return QPoint(track.left() + int(fraction * t), 15); };
    auto expected = [&](double fraction) { return QString::number(bar.positionAt(at(fraction).x(), strip, 60000)); };

    QVERIFY(bar.mousePress(at(0.25), strip)); // the first is always sent
    QVERIFY(bar.dragging());
    desk.clock->advance(40);
    QVERIFY(bar.mouseMove(at(0.3), strip));
    desk.clock->advance(40);
    QVERIFY(bar.mouseMove(at(0.35), strip));
    desk.clock->advance(20); // 100 ms since the last one
    QVERIFY(bar.mouseMove(at(0.4), strip));
    desk.clock->advance(10);
    QVERIFY(bar.mouseMove(at(0.5), strip));
    QCOMPARE(bar.shownPosition(), bar.positionAt(at(0.5).x(), strip, 60000));
    QVERIFY(bar.mouseRelease()); // the final one is always sent
    QVERIFY(!bar.dragging());
    QCOMPARE(test::callValues(executed, "SetPosition"), QStringList({expected(0.25), expected(0.4), expected(0.5)}));
    for (const QList<QVariant>& args : executed)
        QCOMPARE(args.first().value<FunctionCall>().input, key.toString(QUuid::WithoutBraces));
    QVERIFY(!bar.mouseMove(at(0.6), strip)); // no drag any more
}

void DeskTest::programmeBarStaysOut()
{
    Desk desk;
    const QUuid key = desk.previewVideo(65000, 0);
    desk.engine.dispatch(QStringLiteral("Cut"));
    QCOMPARE(desk.engine.state().program, key);
    ui::PlaybackBar bar(ui::PlaybackBar::Program, desk.engine);
    QSignalSpy executed(&desk.engine, &Engine::functionExecuted);
    const QRect strip(0, 0, 600, 30);
    QCOMPARE(bar.inputKey(), key);
    QVERIFY(!bar.shown());
    QVERIFY(!bar.mousePress(QPoint(20, 15), strip));
    QVERIFY(!bar.mousePress(QPoint(200, 15), strip));
    QCOMPARE(executed.size(), 0);
    QCOMPARE(bar.toolTipAt(QPoint(20, 15), strip), QString());
    QCOMPARE(bar.signature(strip), QString());
    QImage image(600, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bar.paint(painter, strip);
    painter.end();
    QCOMPARE(image.pixelColor(300, 15).alpha(), 0);
    // Its header still shows the remaining time.
    QCOMPARE(bar.remainingText(), QStringLiteral("-00:01:05"));
}

void DeskTest::signatureAndPaint()
{
    Desk desk;
    const QUuid key = desk.previewVideo(60000, 30000);
    ui::PlaybackBar bar(ui::PlaybackBar::Preview, desk.engine);
    const QRect strip(0, 0, 600, 30);
    const int t = bar.trackRect(strip).width();
    QCOMPARE(bar.signature(strip), QStringLiteral("0|%1|30|60|600|30").arg(30000 * t / 60000));
    // A few ms more change nothing the strip shows.
    desk.engine.reportPlayback(key, 30004, -1);
    QCOMPARE(bar.signature(strip), QStringLiteral("0|%1|30|60|600|30").arg(30000 * t / 60000));
    desk.engine.mutableInput(key)->playing = true;
    QVERIFY(bar.signature(strip).startsWith("1|"));
    QVERIFY(bar.signature(QRect(0, 0, 400, 30)).endsWith("|400|30"));

    QImage image(600, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    bar.paint(painter, strip);
    painter.end();
    const QRect track = bar.trackRect(strip);
    const int end = track.left() + 30004 * t / 60000;
    QVERIFY(image.pixelColor(track.left() + 10, track.top() + 1).lightness() > 200); // the fill
    QVERIFY(image.pixelColor(end + 30, track.top() + 1).lightness() < 100);          // the rest of the track
    QCOMPARE(image.pixelColor(end, track.top() - 4), QColor(Qt::white));             // the knob
    // 10 s left: the remaining time turns orange.
    auto orange = [&image] {
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() - 90; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 100 && c.green() < 160 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    QVERIFY(!orange());
    desk.engine.reportPlayback(key, 50000, -1);
    image.fill(Qt::black);
    painter.begin(&image);
    bar.paint(painter, strip);
    painter.end();
    QVERIFY(orange());
}

QTEST_MAIN(DeskTest)
#include "tst_desk.moc"
