// The main window's bars: the top bar's save status as it follows the
// engine (on a hand-moved "now" and hand-run ticks, the engine's other
// thread answering whether the production changed), its layout, basic
// mode and tool tips; the footer's output buttons (width, tool tips, painting)
// and the footer's layout, icon buttons' tool tips on hover while another
// window is active, basic mode and status setters. Offscreen,
// measured in the built-in fonts.
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/tests/countedwrites.h"
#include "ui/shell/topbar.h"
#include "ui/theme/tests/widgetprobes.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

using namespace tolv;
using test::CountedWrites;
using ui::probes::hasPixel;
using ui::probes::PaintCounter;

namespace {

const QColor kOrange("#ee880e");
const QColor kTeal("#2ec4b6");

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// A shown top bar 1600 pixels wide over an engine with a new production,
// with "now" moved by hand.
struct Top {
    Engine engine{std::make_shared<ManualClock>(1000)};
    QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    ui::TopBar bar;
    Top()
    {
        engine.newProduction();
        bar.setClock([this] { return now; });
        bar.resize(1600, 28);
        bar.show();
    }
    // One tick of the one-second timer, a second later.
    void tick()
    {
        now = now.addSecs(1);
        bar.statusTick();
    }
    // Waits until the engine's other thread answered every question asked
    // so far and the bar took its answers (test::settle).
    bool settle() { return test::settle(engine); }
};

// The tool tip a hover at pos brings up, or empty when none shows: a
// marker tip shows first, and a hover that shows nothing leaves it.
QString hoverTip(QWidget& widget, const QPoint& pos)
{
    const QString marker = QStringLiteral("-");
    QToolTip::showText(widget.mapToGlobal(pos), marker, &widget);
    QHelpEvent help(QEvent::ToolTip, pos, widget.mapToGlobal(pos));
    QApplication::sendEvent(&widget, &help);
    const QString shown = QToolTip::text();
    return shown == marker ? QString() : shown;
}

// A shown footer bar 1600 pixels wide.
struct Footer {
    ui::FooterBar bar;
    Footer()
    {
        bar.resize(1600, 30);
        bar.show();
    }
};

} // namespace

class BarsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void savedAgoText_data();
    void savedAgoText();
    void saveStatusFollowsTheEngine();
    void savedAgoKeepsCountingWhileNothingChanges();
    void refreshComparesOffTheGuiThread_data();
    void refreshComparesOffTheGuiThread();
    void answerAskedBeforeASaveIsDropped();
    void sameStateDoesNotRepaint();
    void topBarLayout();
    void longNamesStayClearOfTheButtons();
    void basicModeTopBar();
    void nameToolTip();

    void outputButtonWidth_data();
    void outputButtonWidth();
    void outputButtonToolTips();
    void outputButtonPaintsItsStatus();
    void recordingStatus();
    void recordingLossesAndFinishing();
    void streamingStatus_data();
    void streamingStatus();
    void footerLayout();
    void footerIconTipsBesideAnotherWindow();
    void basicModeFooter();
};

void BarsTest::savedAgoText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "저장됨 · 방금";
    QTest::newRow("59") << qint64(59) << "저장됨 · 방금";
    QTest::newRow("60") << qint64(60) << "저장됨 · 1분 전";
    QTest::newRow("3599") << qint64(3599) << "저장됨 · 59분 전";
    QTest::newRow("3600") << qint64(3600) << "저장됨 · 1시간 전";
    QTest::newRow("7199") << qint64(7199) << "저장됨 · 1시간 전";
    QTest::newRow("7200") << qint64(7200) << "저장됨 · 2시간 전";
}

void BarsTest::savedAgoText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(ui::TopBar::savedAgoText(seconds), text);
}

void BarsTest::saveStatusFollowsTheEngine()
{
    Top top;
    // Before watching: a new production, no status.
    QCOMPARE(top.bar.presetName(), QStringLiteral("새 프로젝트"));
    QVERIFY(top.bar.statusText().isEmpty());
    QVERIFY(top.bar.statusRect().isNull());
    QCOMPARE(top.bar.toolTip(), QStringLiteral("아직 파일로 저장하지 않았습니다"));

    top.bar.watchPreset(top.engine);
    QVERIFY(!top.bar.refreshDue());
    QVERIFY(top.bar.statusText().isEmpty());

    // A change only marks the status due; the next tick shows it.
    QVERIFY(top.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#336699")).ok);
    QVERIFY(top.bar.refreshDue());
    QVERIFY(top.bar.statusText().isEmpty());
    top.tick();
    QTRY_COMPARE(top.bar.statusText(), QStringLiteral("저장 안 됨"));
    QCOMPARE(top.bar.statusColour(), kOrange);
    QCOMPARE(top.bar.presetName(), QStringLiteral("새 프로젝트"));
    QCOMPARE(top.bar.toolTip(), QStringLiteral("아직 파일로 저장하지 않았습니다"));
    QVERIFY(top.bar.statusRect().isValid());
    QVERIFY(hasPixel(top.bar.grab(top.bar.statusRect()).toImage(),
                     [](QColor c) { return c == kOrange; }));

    // Saving shows the file's name at once, saved just now, in teal.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("evening.show.zevo"));
    QVERIFY(top.engine.dispatch(QStringLiteral("SavePreset"), QString(), path).ok);
    QCOMPARE(top.bar.presetName(), QStringLiteral("evening.show"));
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
    QCOMPARE(top.bar.statusColour(), kTeal);
    QCOMPARE(top.bar.toolTip(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));

    // Changing it again, then undoing the change by hand, follows the dirty test.
    QVERIFY(top.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000")).ok);
    top.tick();
    QTRY_COMPARE(top.bar.statusText(), QStringLiteral("저장 안 됨"));
    QVERIFY(top.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("4")).ok);
    top.tick();
    QTRY_COMPARE(top.bar.statusColour(), kTeal);

    // Opened, it reads as opened with its file name, however long ago; saved
    // only after a save.
    QVERIFY(top.engine.openPreset(path, Origin::Operator).ok);
    QCOMPARE(top.bar.presetName(), QStringLiteral("evening.show"));
    QCOMPARE(top.bar.statusText(), QStringLiteral("열었음 · evening.show.zevo"));
    QCOMPARE(top.bar.statusColour(), kTeal);
    top.now = top.now.addSecs(600);
    for (int i = 0; i < 15; ++i)
        top.tick();
    QVERIFY(top.settle());
    QCOMPARE(top.bar.statusText(), QStringLiteral("열었음 · evening.show.zevo"));
    QVERIFY(top.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#00ff00")).ok);
    top.tick();
    QTRY_COMPARE(top.bar.statusText(), QStringLiteral("저장 안 됨"));
    // A save, under any spelling of its name, reads as saved.
    QVERIFY(top.engine.dispatch(QStringLiteral("savepreset"), QString(), path).ok);
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
}

void BarsTest::savedAgoKeepsCountingWhileNothingChanges()
{
    Top top;
    top.bar.watchPreset(top.engine);
    QTemporaryDir dir;
    QVERIFY(top.engine.dispatch(QStringLiteral("SavePreset"), QString(), dir.filePath(QStringLiteral("a"))).ok);
    QCOMPARE(top.bar.presetName(), QStringLiteral("a"));
    const QDateTime saved = top.now;
    top.tick(); // the save's own change, due at once

    // Time alone does not refresh the status: only every 15th tick does.
    top.now = saved.addSecs(70);
    top.bar.statusTick();
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
    int ticks = 1;
    while (top.bar.statusText() == QStringLiteral("저장됨 · 방금") && ticks < 20) {
        top.bar.statusTick();
        ++ticks;
    }
    QVERIFY(ticks <= 15);
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 1분 전"));
    // From that refresh on, every 15th tick refreshes, and none between.
    top.now = saved.addSecs(130);
    for (int i = 1; i < 15; ++i)
        top.bar.statusTick();
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 1분 전"));
    top.bar.statusTick();
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 2분 전"));

    // Saved 2 minutes ago and left alone: within 15 s after the third minute
    // starts it reads 3 minutes.
    while (top.now < saved.addSecs(179))
        top.tick();
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 2분 전"));
    const QDateTime thirdMinute = saved.addSecs(180);
    while (top.bar.statusText() != QStringLiteral("저장됨 · 3분 전") && top.now < thirdMinute.addSecs(20))
        top.tick();
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 3분 전"));
    QVERIFY2(thirdMinute.secsTo(top.now) <= 15, qPrintable(QString::number(thirdMinute.secsTo(top.now))));
}

void BarsTest::refreshComparesOffTheGuiThread_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::newRow("input added") << "AddInput" << "" << "Colour|#336699";
    QTest::newRow("input renamed") << "SetInputName" << "1" << "Renamed";
    QTest::newRow("cut") << "Cut" << "" << "";
}

void BarsTest::refreshComparesOffTheGuiThread()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    CountedWrites writes;
    Top top;
    top.bar.watchPreset(top.engine);
    QTemporaryDir dir;
    QVERIFY(top.engine.dispatch(QStringLiteral("SavePreset"), QString(), dir.filePath(QStringLiteral("a"))).ok);
    QVERIFY(top.settle());
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
    const int elsewhere = writes.counter.elsewhere;
    writes.counter.onGuiThread = 0;

    // The tick after a change shows what it knows at once and compares on
    // the engine's other thread; the answer follows.
    QVERIFY(top.engine.dispatch(function, input, value).ok);
    QVERIFY(top.bar.refreshDue());
    top.tick();
    QCOMPARE(writes.counter.onGuiThread.load(), 0);
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
    QTRY_COMPARE(top.bar.statusText(), QStringLiteral("저장 안 됨"));
    QVERIFY(writes.counter.elsewhere > elsewhere);

    // So does the refresh of every 15th tick.
    for (int i = 0; i < 15; ++i)
        top.tick();
    QVERIFY(top.settle());
    QCOMPARE(writes.counter.onGuiThread.load(), 0);
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장 안 됨"));
}

void BarsTest::answerAskedBeforeASaveIsDropped()
{
    Top top;
    top.bar.watchPreset(top.engine);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zevo"));
    QVERIFY(top.engine.dispatch(QStringLiteral("SavePreset"), QString(), path).ok);

    // Asked while changed, answered after the save: the save's "unchanged" stands.
    QVERIFY(top.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#336699")).ok);
    top.tick();
    QVERIFY(top.engine.dispatch(QStringLiteral("SavePreset"), QString(), path).ok);
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));
    QVERIFY(top.settle());
    QCOMPARE(top.bar.statusText(), QStringLiteral("저장됨 · 방금"));

    // And after an open, which reads as opened.
    QVERIFY(top.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#ff0000")).ok);
    top.tick();
    QVERIFY(top.engine.openPreset(path, Origin::Operator).ok);
    QCOMPARE(top.bar.statusText(), QStringLiteral("열었음 · a.zevo"));
    QVERIFY(top.settle());
    QCOMPARE(top.bar.statusText(), QStringLiteral("열었음 · a.zevo"));
}

void BarsTest::sameStateDoesNotRepaint()
{
    Top top;
    QVERIFY(QTest::qWaitForWindowExposed(&top.bar));
    PaintCounter counter;
    top.bar.installEventFilter(&counter);
    const QDateTime saved = top.now.addSecs(-30);
    top.bar.setPresetState(QStringLiteral("/shows/news.zevo"), false, saved);
    QTRY_COMPARE(counter.paints, 1);
    top.bar.setPresetState(QStringLiteral("/shows/news.zevo"), false, saved);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    top.bar.setPresetState(QStringLiteral("/shows/news.zevo"), true, saved);
    QTRY_COMPARE(counter.paints, 2);
}

void BarsTest::topBarLayout()
{
    Top top;
    ui::TopBar& bar = top.bar;
    QCOMPARE(bar.height(), 28);
    QCOMPARE(bar.centerX(), -1);
    QCOMPARE(bar.helpButton->geometry(), QRect(1574, 2, 22, 24));
    QCOMPARE(bar.displayButton->width(), 118);
    QCOMPARE(bar.displayButton->x() + bar.displayButton->width() / 2, 800);
    const int fileW = advance(theme::uiFont(12, true), QStringLiteral("ZEVO")) + 52;
    QCOMPARE(bar.fileButton->geometry(), QRect(6, 2, fileW, 24));
    QCOMPARE(bar.settingsButton->x() + bar.settingsButton->width(), 1574 - 4);
    QVERIFY(bar.settingsButton->width() >= 92);
    QCOMPARE(bar.modeButton->x() + bar.modeButton->width(), bar.settingsButton->x() - 4);
    QCOMPARE(bar.pauseButton->x() + bar.pauseButton->width(), bar.modeButton->x() - 4);
    QVERIFY(bar.pauseButton->width() >= 98);
    QCOMPARE(bar.displayButton->arrow, 1);
    QCOMPARE(bar.settingsButton->arrow, 1);
    QVERIFY(bar.undoButton->isHidden());

    // The name 12 pixels after the file button, the status 10 after it, the
    // undo button 10 after the status.
    bar.setPresetState(QStringLiteral("/a/show.zevo"), true, QDateTime());
    bar.setUndoVisible(true);
    const int nameW = advance(theme::uiFont(12, true), QStringLiteral("show")) + 2;
    QCOMPARE(bar.nameRect(), QRect(fileW + 18, 0, nameW, 28));
    const int statusW = advance(theme::uiFont(11, false), QStringLiteral("저장 안 됨")) + 2;
    QCOMPARE(bar.statusRect(), QRect(fileW + 18 + nameW + 10, 0, statusW, 28));
    QCOMPARE(bar.undoButton->geometry(), QRect(bar.statusRect().x() + statusW + 10, 2, 26, 24));

    // The main window's centre moves the display button.
    bar.setCenterX(700);
    QCOMPARE(bar.displayButton->x(), 700 - 59);
}

void BarsTest::longNamesStayClearOfTheButtons()
{
    Top top;
    ui::TopBar& bar = top.bar;
    const QString name = QStringLiteral("아주 긴 프리셋 이름 ").repeated(20) + QStringLiteral("끝");
    bar.setUndoVisible(true);
    bar.setPresetState("/shows/" + name + ".zevo", true, QDateTime());
    const int display = bar.displayButton->x();
    QVERIFY(bar.nameRect().width() < advance(theme::uiFont(12, true), name));
    QVERIFY(bar.statusRect().isValid());
    QCOMPARE(bar.statusRect().width(), advance(theme::uiFont(11, false), QStringLiteral("저장 안 됨")) + 2);
    QVERIFY(bar.statusRect().right() < display);
    QVERIFY(bar.undoButton->geometry().right() < display);
    // Elided in its middle: both ends show.
    const QString shown = QFontMetrics(theme::uiFont(12, true)).elidedText(name, Qt::ElideMiddle, bar.nameRect().width());
    QVERIFY(shown.startsWith(QStringLiteral("아주")));
    QVERIFY(shown.endsWith(QStringLiteral("끝")));

    // Even a bar too narrow for any name leaves the right-hand buttons free.
    bar.resize(1000, 28);
    QVERIFY(bar.undoButton->geometry().right() < bar.displayButton->x());
}

void BarsTest::basicModeTopBar()
{
    Top top;
    ui::TopBar& bar = top.bar;
    QCOMPARE(bar.modeButton->text(), QStringLiteral("기본"));
    QCOMPARE(bar.modeButton->toolTip(), QStringLiteral("기본 모드(간단한 화면)로 전환"));
    const QString name = QStringLiteral("긴 이름 ").repeated(60);
    bar.setPresetState("/x/" + name + ".zevo", true, QDateTime());
    const int advancedRight = bar.statusRect().right();

    bar.setBasicMode(true);
    QVERIFY(bar.basicMode());
    QCOMPARE(bar.modeButton->text(), QStringLiteral("고급"));
    QCOMPARE(bar.modeButton->toolTip(), QStringLiteral("고급 모드(전체 화면 구성)로 전환"));
    QVERIFY(!bar.newAction->isVisible());
    QVERIFY(!bar.lastAutosaveAction->isVisible());
    QVERIFY(bar.displayButton->isHidden());
    QVERIFY(bar.pauseButton->isHidden());
    QVERIFY(bar.openAction->isVisible());
    // The texts may now reach up to the mode button.
    QVERIFY(bar.statusRect().right() > advancedRight);
    QVERIFY(bar.statusRect().right() < bar.modeButton->x() - 16);

    bar.setBasicMode(false);
    QCOMPARE(bar.modeButton->text(), QStringLiteral("기본"));
    QVERIFY(bar.newAction->isVisible());
    QVERIFY(!bar.displayButton->isHidden());
    QCOMPARE(bar.statusRect().right(), advancedRight);
}

void BarsTest::nameToolTip()
{
    Top top;
    QVERIFY(QTest::qWaitForWindowExposed(&top.bar));
    top.bar.setPresetState(QStringLiteral("/shows/late.zevo"), true, QDateTime());
    const QString path = QDir::toNativeSeparators(QStringLiteral("/shows/late.zevo"));
    QCOMPARE(hoverTip(top.bar, top.bar.nameRect().center()), path);
    QCOMPARE(hoverTip(top.bar, top.bar.statusRect().center()), path);
    // Between the texts and the buttons there is none.
    QCOMPARE(hoverTip(top.bar, QPoint(top.bar.displayButton->x() - 5, 14)), QString());
    QToolTip::hideText();
}

void BarsTest::outputButtonWidth_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("samples");
    QTest::newRow("no samples") << "외부 출력" << QStringList();
    QTest::newRow("a time") << "녹화" << QStringList{QStringLiteral("00:00:00")};
    QTest::newRow("the widest") << "송출" << QStringList{QStringLiteral("LIVE 9곳"), QStringLiteral("연결 중")};
    QTest::newRow("empty samples") << "송출" << QStringList{QString()};
}

void BarsTest::outputButtonWidth()
{
    QFETCH(QString, label);
    QFETCH(QStringList, samples);
    ui::OutputButton button(label);
    QCOMPARE(button.arrow, 1);
    QVERIFY(button.bold);
    button.statusSamples = samples;
    const int l = advance(theme::uiFont(12, true), label);
    int m = 0;
    for (const QString& sample : samples)
        m = std::max(m, advance(theme::uiFont(12, false), sample));
    const int s = m > 0 ? m + 7 : 0;
    QCOMPARE(button.neededWidth(), l + s + 42);
}

void BarsTest::outputButtonToolTips()
{
    Footer footer;
    QVERIFY(QTest::qWaitForWindowExposed(&footer.bar));
    ui::OutputButton& record = *footer.bar.recordButton;
    const int w = record.width();
    const QString body = QStringLiteral("녹화 시작/중지");
    const QString arrow = QStringLiteral("녹화 설정, 녹화 정보");
    QCOMPARE(record.toolTipAt(QPoint(w - 15, 10)), body);
    QCOMPARE(record.toolTipAt(QPoint(w - 14, 10)), arrow);
    QCOMPARE(record.toolTipAt(QPoint(w - 1, 10)), arrow);

    // A detail shows only while lit; the arrow area keeps its own tip.
    record.setStatus(QStringLiteral("00:00:01"), QStringLiteral("detail"));
    QCOMPARE(record.toolTipAt(QPoint(5, 10)), body);
    record.setLitColor(QColor("#ff2d3d"));
    QCOMPARE(record.toolTipAt(QPoint(5, 10)), body + "\ndetail");
    QCOMPARE(record.toolTipAt(QPoint(w - 14, 10)), arrow);
    QCOMPARE(hoverTip(record, QPoint(w - 7, 10)), arrow);
    QCOMPARE(hoverTip(record, QPoint(10, 10)), body + "\ndetail");
    record.setStatus(QStringLiteral("00:00:01"), QString());
    QCOMPARE(hoverTip(record, QPoint(10, 10)), body);

    // The add-input button's arrow area has no tip of its own.
    QCOMPARE(footer.bar.addInputButton->arrow, 2);
    QCOMPARE(footer.bar.addInputButton->toolTip(), QStringLiteral("입력 추가 (▴ 입력 종류)"));
    QToolTip::hideText();
}

void BarsTest::outputButtonPaintsItsStatus()
{
    ui::OutputButton button(QStringLiteral("녹화"));
    button.statusSamples = {QStringLiteral("00:00:00")};
    button.resize(button.neededWidth(), 28);
    const theme::Palette& pal = theme::palette();
    QImage image = button.grab().toImage();
    QCOMPARE(image.pixelColor(button.width() / 2, 2), pal.button);
    QVERIFY(hasPixel(image, [&](QColor c) { return c == pal.text; }));

    const QColor red("#ff2d3d");
    button.setLitColor(red);
    button.setStatus(QStringLiteral("00:01:02"), QString());
    image = button.grab().toImage();
    QCOMPARE(image.pixelColor(button.width() / 2, 2), red);
    // The white dot at the group's start, 6 pixels from the left at least.
    const int l = advance(theme::uiFont(12, true), QStringLiteral("녹화"));
    const int s = advance(theme::uiFont(12, false), QStringLiteral("00:01:02"));
    const int f = std::max((button.width() - 15 - l - 10 - (s + 7)) / 2, 6);
    QCOMPARE(image.pixelColor(f + 3, 14), QColor(Qt::white));
    // The status text's ink lies right of the label.
    bool statusInk = false;
    for (int x = f + l + 18; x < button.width() - 15 && !statusInk; ++x)
        for (int y = 6; y < 22 && !statusInk; ++y)
            statusInk = image.pixelColor(x, y).green() > 200;
    QVERIFY(statusInk);
}

void BarsTest::recordingStatus()
{
    Footer footer;
    QVERIFY(QTest::qWaitForWindowExposed(&footer.bar));
    ui::OutputButton& record = *footer.bar.recordButton;
    const QPoint body(10, 10);
    footer.bar.setRecordingStatus(true, QStringLiteral("00:01:02 60 0"), QString());
    QVERIFY(footer.bar.recording());
    QCOMPARE(record.litColor, QColor("#ff2d3d"));
    QCOMPARE(record.statusText, QStringLiteral("00:01:02"));
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지\n녹화 중 00:01:02 · 60 fps · 드롭 프레임 0"));

    // The same call twice does not repaint.
    QCoreApplication::processEvents();
    PaintCounter counter;
    record.installEventFilter(&counter);
    footer.bar.setRecordingStatus(true, QStringLiteral("00:01:02 60 0"), QString());
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    // Fewer than three words add no line; a given detail wins.
    footer.bar.setRecordingStatus(true, QStringLiteral("  00:01:03   60 "), QString());
    QCOMPARE(record.statusText, QStringLiteral("00:01:03"));
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지"));
    QTRY_COMPARE(counter.paints, 1);
    footer.bar.setRecordingStatus(true, QStringLiteral("00:01:04"), QStringLiteral("MP3 녹화 중"));
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지\nMP3 녹화 중"));

    footer.bar.setRecordingStatus(false, QString(), QString());
    QVERIFY(!footer.bar.recording());
    QVERIFY(!record.litColor.isValid());
    QVERIFY(record.statusText.isEmpty());
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지"));
}

// Losses of the last 10 s turn the lit record button to the warning colour
// with their count after the time; a stopped recording's file still being
// written lights it dim with the seconds left. Neither needs more room than
// the button kept from the start.
void BarsTest::recordingLossesAndFinishing()
{
    Footer footer;
    ui::OutputButton& record = *footer.bar.recordButton;
    const QPoint body(10, 10);
    const int width = record.width();
    footer.bar.setRecordingStatus(true, QStringLiteral("00:01:02 60 4"), QString());
    footer.bar.setRecordingLosses(4, QStringLiteral("최근 10초 동안 잃은 것: 프레임 4, 소리 끊김 0번"));
    QCOMPARE(record.litColor, QColor("#ee880e"));
    QCOMPARE(record.statusText, QStringLiteral("00:01:02 손실 4"));
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지\n최근 10초 동안 잃은 것: 프레임 4, 소리 끊김 0번"));
    QVERIFY(advance(theme::uiFont(12, false), QStringLiteral("00:00:00 손실 99")) + 7 <= record.neededWidth());
    footer.bar.setRecordingStatus(true, QStringLiteral("00:01:03 60 4"), QString());
    QCOMPARE(record.statusText, QStringLiteral("00:01:03 손실 4"));
    // Ten seconds without a loss: red again with the time alone.
    footer.bar.setRecordingLosses(0, QString());
    QCOMPARE(record.litColor, QColor("#ff2d3d"));
    QCOMPARE(record.statusText, QStringLiteral("00:01:03"));
    QCOMPARE(record.toolTipAt(body), QStringLiteral("녹화 시작/중지\n녹화 중 00:01:03 · 60 fps · 드롭 프레임 4"));

    // Stopped, the file still written.
    footer.bar.setRecordingStatus(false, QString(), QString());
    footer.bar.setRecordingFinishing(37, QStringLiteral("녹화를 멈췄습니다. 파일에 아직 쓰는 중: 남은 그림 37초 분량"));
    QVERIFY(!footer.bar.recording());
    QVERIFY(footer.bar.recordingFinishing());
    QCOMPARE(record.litColor, QColor("#8c1f28"));
    QCOMPARE(record.statusText, QStringLiteral("마무리 37초"));
    QVERIFY(record.toolTipAt(body).endsWith(QStringLiteral("남은 그림 37초 분량")));
    // Losses count only while recording.
    footer.bar.setRecordingLosses(3, QString());
    QCOMPARE(record.statusText, QStringLiteral("마무리 37초"));
    footer.bar.setRecordingLosses(0, QString());
    footer.bar.setRecordingFinishing(-1, QString());
    QVERIFY(!footer.bar.recordingFinishing());
    QVERIFY(!record.litColor.isValid());
    QVERIFY(record.statusText.isEmpty());
    QCOMPARE(record.width(), width);
}

void BarsTest::streamingStatus_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("live");
    QTest::addColumn<QString>("text");
    QTest::newRow("connecting") << QColor("#e08a1a") << 0 << "연결 중";
    QTest::newRow("connecting, below 0") << QColor("#e08a1a") << -1 << "연결 중";
    QTest::newRow("live") << QColor("#ff2d3d") << 2 << "LIVE 2곳";
    QTest::newRow("off") << QColor() << 3 << "";
}

void BarsTest::streamingStatus()
{
    QFETCH(QColor, colour);
    QFETCH(int, live);
    QFETCH(QString, text);
    Footer footer;
    footer.bar.setStreamingStatus(QColor("#ff2d3d"), 1);
    footer.bar.setStreamingStatus(colour, live);
    QCOMPARE(footer.bar.streamButton->litColor, colour);
    QCOMPARE(footer.bar.streamButton->statusText, text);
    QVERIFY(footer.bar.streamButton->statusDetail.isEmpty());

    footer.bar.setExternalStatus(true);
    footer.bar.setRazuzOvurovStatus(true);
    QCOMPARE(footer.bar.externalButton->litColor, QColor("#ff2d3d"));
    QCOMPARE(footer.bar.razuzOvurovButton->litColor, QColor("#ff2d3d"));
    footer.bar.setExternalStatus(false);
    QVERIFY(!footer.bar.externalButton->litColor.isValid());
}

void BarsTest::footerLayout()
{
    Footer footer;
    ui::FooterBar& bar = footer.bar;
    QCOMPARE(bar.height(), 30);
    const int a = std::max(bar.addInputButton->fullTextWidth(), 118);
    QCOMPARE(bar.addInputButton->geometry(), QRect(2, 1, a, 28));
    QCOMPARE(bar.dividerX(), a + 12);
    const int g = advance(theme::uiFont(11, false), QStringLiteral("출력"));
    QCOMPARE(bar.outputsLabelRect(), QRect(a + 21, 0, g + 2, 30));

    int x = a + g + 31;
    const QList<std::pair<ui::OutputButton*, int>> outputs = {{bar.recordButton, 96},
                                                              {bar.externalButton, 100},
                                                              {bar.streamButton, 96},
                                                              {bar.razuzOvurovButton, 108},
                                                              {bar.playListButton, 96}};
    for (const auto& [button, minimum] : outputs) {
        const int w = std::max({button->neededWidth(), button->fullTextWidth(), minimum});
        QCOMPARE(button->geometry(), QRect(x, 1, w, 28));
        x += w + 6;
    }
    // The stream button reserves room for "LIVE 9곳" beside its label.
    QVERIFY(bar.streamButton->width() > 96);

    const int o = std::max(bar.overlayButton->fullTextWidth(), 68);
    QCOMPARE(bar.overlayButton->geometry(), QRect(1600 - 155 - o, 1, o, 28));
    const QList<std::pair<ui::PanelButton*, int>> icons = {{bar.toolsButton, 1451},
                                                           {bar.statisticsButton, 1480},
                                                           {bar.shortcutsButton, 1509},
                                                           {bar.snapshotButton, 1538},
                                                           {bar.lockButton, 1568}};
    for (const auto& [button, left] : icons) {
        QCOMPARE(button->geometry(), QRect(left, 3, 26, 24));
        QVERIFY(button->flat);
        QVERIFY(button->text().isEmpty());
    }
    QCOMPARE(bar.lockButton->icon, icons::Icon::Lock);
    QCOMPARE(bar.toolsButton->icon, icons::Icon::Menu);

    // A status never lays the bar out again.
    bar.setStreamingStatus(QColor("#ff2d3d"), 9);
    bar.setRecordingStatus(true, QStringLiteral("10:00:00 60 0"), QString());
    QCOMPARE(bar.playListButton->x() + bar.playListButton->width() + 6, x);

    // The divider and "출력" in the dim text.
    const QImage image = bar.grab().toImage();
    QCOMPARE(image.pixelColor(a + 12, 15), theme::palette().line);
    QVERIFY(hasPixel(image.copy(bar.outputsLabelRect()), [](QColor c) { return c == theme::palette().textDim; }));
}

// The icon buttons say what they are on hover, also while another window
// of the program has the keys (a tool window open beside the main window).
void BarsTest::footerIconTipsBesideAnotherWindow()
{
    Footer footer;
    ui::FooterBar& bar = footer.bar;
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!bar.isActiveWindow());
    const QList<std::pair<ui::PanelButton*, QString>> tips = {
        {bar.toolsButton, QStringLiteral("도구 메뉴")},
        {bar.statisticsButton, QStringLiteral("통계")},
        {bar.shortcutsButton, QStringLiteral("단축키")},
        {bar.snapshotButton, QStringLiteral("스냅샷: 송출 화면을 이미지로 저장")},
        {bar.lockButton, QStringLiteral("잠금: 닫기·녹화 같은 버튼 잠금/해제")}};
    for (const auto& [button, tip] : tips) {
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QTest::mouseMove(button, button->rect().center());
        QTRY_COMPARE(QToolTip::text(), tip);
        QVERIFY(QToolTip::isVisible());
    }
    QToolTip::hideText();
}

void BarsTest::basicModeFooter()
{
    Footer footer;
    ui::FooterBar& bar = footer.bar;
    QCOMPARE(bar.advancedWidgets.size(), 10);
    bar.setBasicMode(true);
    QVERIFY(bar.basicMode());
    for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QCOMPARE(!child->isHidden(), child == bar.addInputButton || child == bar.lockButton);
    // The plain bar: no divider, no "출력".
    const QImage image = bar.grab().toImage();
    const QColor plain = theme::palette().bar;
    QCOMPARE(image.pixelColor(bar.dividerX(), 15), plain);
    QVERIFY(!hasPixel(image.copy(bar.outputsLabelRect()), [&](QColor c) { return c != plain; }));

    bar.setBasicMode(false);
    for (QWidget* widget : std::as_const(bar.advancedWidgets))
        QVERIFY(!widget->isHidden());
}

QTEST_MAIN(BarsTest)
#include "tst_bars.moc"
