// The window kit: the window function call runs functions as the operator
// and hands their answers back unchanged; the operator's lock and the
// display test; a window's context hands out the services start-up
// provided, by type, else the window services registered for the run, and
// a window following the state refreshes once for a
// burst of changes; the panel registry keeps one panel per id in its order
// and builds a panel for a context; the running outputs are named in list
// order.
#include "engine/engine.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/liveoutputs.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/serviceregistry.h"
#include "ui/kit/pagestack.h"
#include "ui/kit/panels.h"
#include "ui/kit/picturejobs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace tolv;

namespace {

struct Recorder {
    int files = 0;
};
struct Mixer {
    int strips = 0;
};

} // namespace

class KitTest : public QObject {
    Q_OBJECT

private slots:
    // A page of the stack is built once, when first shown or asked for, at
    // its index, and the page shown stays shown.
    void pagesBuiltWhenShown()
    {
        ui::PageStack stack;
        QStringList built;
        for (const char* name : {"first", "second", "third"})
            stack.addPage([&built, name] {
                built << QLatin1String(name);
                auto* page = new QLabel(QLatin1String(name));
                return page;
            });
        QSignalSpy made(&stack, &ui::PageStack::pageBuilt);
        QCOMPARE(stack.count(), 3);
        QVERIFY(built.isEmpty());
        stack.showPage(1);
        QCOMPARE(built, QStringList{"second"});
        QCOMPARE(qobject_cast<QLabel*>(stack.currentWidget())->text(), QStringLiteral("second"));
        QCOMPARE(stack.currentIndex(), 1);
        QWidget* third = stack.page(2);
        QCOMPARE(stack.indexOf(third), 2);
        QCOMPARE(stack.currentIndex(), 1); // built, not shown
        stack.showPage(1);
        stack.showPage(2);
        QCOMPARE(built, (QStringList{"second", "third"}));
        QCOMPARE(made.count(), 2);
        QVERIFY(!stack.isBuilt(0));
        QVERIFY(!stack.page(7));
    }

    // A picture is made off the GUI thread and handed back on it; a context
    // gone meanwhile gets nothing.
    void picturesMadeOffTheGuiThread()
    {
        QObject kept;
        auto* gone = new QObject;
        QThread* maker = nullptr;
        QImage handed;
        int toGone = 0;
        ui::makePicture(
            &kept,
            [&maker] {
                maker = QThread::currentThread();
                QImage picture(4, 4, QImage::Format_ARGB32);
                picture.fill(Qt::red);
                return picture;
            },
            [&handed](const QImage& picture) {
                QCOMPARE(QThread::currentThread(), qApp->thread());
                handed = picture;
            });
        ui::makePicture(gone, [] { return QImage(2, 2, QImage::Format_ARGB32); },
                        [&toGone](const QImage&) { ++toGone; });
        delete gone;
        QTRY_COMPARE_WITH_TIMEOUT(ui::picturesPending(), 0, 60000);
        QVERIFY(maker && maker != qApp->thread());
        QCOMPARE(handed.pixel(1, 1), QColor(Qt::red).rgba());
        QCOMPARE(toGone, 0);
    }

    void theLockIsOneFlagOffAtStart();
    void noDisplayOffscreen();
    void callFunctionHandsTheAnswerBack();
    void servicesByType();
    void windowServicesByType();
    void statusGoesToItsSink();
    void aBurstOfChangesIsOneRefresh();
    void callsRunAsTheOperator();
    void panelsKeepOnePerId();
    void aDialogKeepsItsContextAndGoesWhenClosed();
    void runningOutputsInListOrder();
    void picturesWaitABoundedTime();
    void saveSuffixes_data();
    void saveSuffixes();
    // Last: the run's end cannot be taken back in this process.
    void picturesStopOnceTheRunEnds();
};

void KitTest::theLockIsOneFlagOffAtStart()
{
    QVERIFY(!ui::padlock());
    bool& lock = ui::padlock();
    lock = true;
    QVERIFY(ui::padlock());
    QCOMPARE(&ui::padlock(), &lock);
    ui::padlock() = false;
    QVERIFY(!lock);
}

void KitTest::noDisplayOffscreen()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!ui::hasDisplay());
}

void KitTest::callFunctionHandsTheAnswerBack()
{
    Engine engine(std::make_shared<ManualClock>());
    // What the engine answers for a call it holds back comes back as it is.
    engine.reg(QStringLiteral("HeldBack"), [](const FunctionCall&) { return FunctionResult::queuedForLater(); });
    QSignalSpy executed(&engine, &Engine::functionExecuted);

    const FunctionResult held = ui::callFunction(engine, QStringLiteral("HeldBack"));
    QVERIFY(held.ok);
    QVERIFY(held.queued);
    QCOMPARE(held.message, QStringLiteral("Function queued (transition in progress)."));
    QCOMPARE(executed.size(), 1);
    const auto call = executed.first().first().value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("HeldBack"));
    QVERIFY(call.input.isNull() || call.input.isEmpty());
    QVERIFY(call.value.isEmpty());
    QVERIFY(call.duration.isEmpty() && call.selectedName.isEmpty() && call.mix.isEmpty());
    QVERIFY(call.selectedIndex.isEmpty() && call.channel.isEmpty());
    QCOMPARE(call.origin, Origin::Operator);

    const FunctionResult failed = ui::callFunction(engine, QStringLiteral("SetFader"), QString(), QStringLiteral("300"));
    QVERIFY(!failed.ok);
    QVERIFY(!failed.queued);
    QCOMPARE(failed.message, QStringLiteral("SetFader Value must be 0-255."));
    QCOMPARE(executed.last().at(1).value<FunctionResult>().message, failed.message);
}

void KitTest::servicesByType()
{
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    QCOMPARE(&context.engine(), &engine);
    QVERIFY(!context.service<Recorder>());
    Recorder recorder;
    Mixer mixer;
    context.provide(&recorder);
    context.provide(&mixer);
    QCOMPARE(context.service<Recorder>(), &recorder);
    QCOMPARE(context.service<Mixer>(), &mixer);
    // Taken back before the service goes.
    context.provide<Recorder>(nullptr);
    QVERIFY(!context.service<Recorder>());
    QCOMPARE(context.service<Mixer>(), &mixer);
}

// A window service is one per interface type for the whole run; a context
// answers it for the types it was not given, its own first, and nothing
// once it is withdrawn.
void KitTest::windowServicesByType()
{
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    QVERIFY(!ui::windowService<Recorder>());
    Recorder registered;
    Recorder own;
    Mixer mixer;
    ui::provideWindowService(&registered);
    QCOMPARE(ui::windowService<Recorder>(), &registered);
    QVERIFY(!ui::windowService<Mixer>());
    QCOMPARE(context.service<Recorder>(), &registered);
    QVERIFY(!context.service<Mixer>());
    context.provide(&own);
    QCOMPARE(context.service<Recorder>(), &own);
    QCOMPARE(ui::windowService<Recorder>(), &registered);
    context.provide<Recorder>(nullptr);
    QCOMPARE(context.service<Recorder>(), &registered);
    // A later registration replaces the earlier one.
    ui::provideWindowService(&mixer);
    Recorder second;
    ui::provideWindowService(&second);
    QCOMPARE(context.service<Recorder>(), &second);
    QCOMPARE(context.service<Mixer>(), &mixer);
    ui::provideWindowService<Recorder>(nullptr);
    ui::provideWindowService<Mixer>(nullptr);
    QVERIFY(!context.service<Recorder>());
    QVERIFY(!ui::windowService<Mixer>());
}

void KitTest::statusGoesToItsSink()
{
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    context.showStatus(QStringLiteral("nobody listens"), 4000);
    QStringList shown;
    context.setStatusSink([&](const QString& text, int ms) { shown << QStringLiteral("%1/%2").arg(text).arg(ms); });
    context.showStatus(QStringLiteral("복사했습니다"), 4000);
    QCOMPARE(shown, QStringList{"복사했습니다/4000"});
    context.setStatusSink({});
    context.showStatus(QStringLiteral("gone"), 6000);
    QCOMPARE(shown.size(), 1);
}

void KitTest::aBurstOfChangesIsOneRefresh()
{
    Engine engine(std::make_shared<ManualClock>());
    int refreshes = 0;
    QString seen;
    auto window = std::make_unique<QObject>();
    ui::followState(engine, window.get(), [&] {
        ++refreshes;
        seen = engine.dynamicValue(0);
    });
    // Three calls before the event loop runs: one refresh, which sees the last.
    for (const char* value : {"a", "b", "c"})
        QVERIFY(engine.dispatch(QStringLiteral("SetDynamicValue1"), QString(), QLatin1String(value)).ok);
    QCOMPARE(refreshes, 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(refreshes, 1);
    QCOMPARE(seen, QStringLiteral("c"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(refreshes, 1);
    // The next change asks again.
    QVERIFY(engine.dispatch(QStringLiteral("SetDynamicValue1"), QString(), QStringLiteral("d")).ok);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(refreshes, 2);
    QCOMPARE(seen, QStringLiteral("d"));
    // A refresh asked for by a window that is gone never runs.
    QVERIFY(engine.dispatch(QStringLiteral("SetDynamicValue1"), QString(), QStringLiteral("e")).ok);
    window.reset();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(refreshes, 2);
}

void KitTest::callsRunAsTheOperator()
{
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    QSignalSpy executed(&engine, &Engine::functionExecuted);
    const FunctionResult result = context.dispatch(QStringLiteral("NoSuchFunction"), QString(), QStringLiteral("1"));
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("No suitable Function could be found."));
    QCOMPARE(executed.size(), 1);
    const auto call = executed.first().first().value<FunctionCall>();
    QCOMPARE(call.function, QStringLiteral("NoSuchFunction"));
    QCOMPARE(call.value, QStringLiteral("1"));
    QCOMPARE(call.origin, Origin::Operator);
}

void KitTest::panelsKeepOnePerId()
{
    auto label = [](const QString& text) {
        return [text](ui::PanelContext&, QWidget* parent) -> QWidget* { return new QLabel(text, parent); };
    };
    const QStringList errors = ui::installPanels({{QStringLiteral("monitors"), QStringLiteral("모니터"), label("a")},
                                                  {QStringLiteral("inputs"), QStringLiteral("입력"), label("b")},
                                                  {QStringLiteral("monitors"), QStringLiteral("또"), label("c")}});
    QCOMPARE(errors, QStringList{QStringLiteral("Panel monitors is listed twice.")});
    QCOMPARE(ui::installedPanels().size(), 2);
    QCOMPARE(ui::installedPanels().at(1).id, QStringLiteral("inputs"));
    QVERIFY(!ui::panelKind(QStringLiteral("mixer")));

    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    QWidget host;
    const ui::PanelKind* monitors = ui::panelKind(QStringLiteral("monitors"));
    QVERIFY(monitors);
    auto* panel = qobject_cast<QLabel*>(monitors->make(context, &host));
    QVERIFY(panel);
    QCOMPARE(panel->text(), QStringLiteral("a")); // the first kind of the id
    QCOMPARE(panel->parentWidget(), &host);
    QVERIFY(ui::installPanels({}).isEmpty());
    QVERIFY(ui::installedPanels().isEmpty());
}

void KitTest::aDialogKeepsItsContextAndGoesWhenClosed()
{
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    QPointer<ui::Dialog> dialog = new ui::Dialog(context);
    QCOMPARE(&dialog->context(), &context);
    dialog->show();
    dialog->close();
    QTRY_VERIFY(!dialog);
}

void KitTest::runningOutputsInListOrder()
{
    SwitcherState state;
    QVERIFY(ui::runningOutputKeys(state).isEmpty());
    state.fullscreen = true;
    state.outputs.srtOutputs[3].on = true;
    state.outputs.streams[4].status = StreamStatus::Connecting;
    state.outputs.recording2On = true;
    state.outputs.razuzOvurovOn = true;
    state.outputs.externalOn = true;
    state.outputs.streams[1].status = StreamStatus::Live;
    state.replay.active = true;
    state.replay.recording = true;
    const QStringList keys = ui::runningOutputKeys(state);
    QCOMPARE(keys, (QStringList{"recording", "stream2", "stream5", "razuzovurov", "external", "srt", "replay",
                                "fullscreen"}));
    QCOMPARE(ui::runningOutputNames(keys),
             QStringLiteral("녹화, 송출 2, 송출 5, 멀티코더, 외부 출력, SRT 출력, 리플레이 녹화, 전체 화면 출력"));
    QCOMPARE(ui::runningOutputNames({"fullscreen", "nothing", "replay", "stream0", "stream6", "finishing"}),
             QStringLiteral("전체 화면 출력, 리플레이 녹화, 녹화 파일 마무리"));
    // As one phrase of a sentence.
    QCOMPARE(ui::runningOutputPhrase({}), QString());
    QCOMPARE(ui::runningOutputPhrase({"stream1"}), QStringLiteral("송출 1"));
    QCOMPARE(ui::runningOutputPhrase({"recording", "stream1"}), QStringLiteral("녹화 및 송출 1"));
    QCOMPARE(ui::runningOutputPhrase({"recording", "stream1", "replay"}), QStringLiteral("녹화, 송출 1 및 리플레이 녹화"));

    // A stream that stopped with an error does not run, nor does a replay
    // session that does not record.
    SwitcherState stopped;
    stopped.outputs.streams[0].status = StreamStatus::Error;
    stopped.replay.active = true;
    stopped.recording = true;
    QCOMPARE(ui::runningOutputKeys(stopped), QStringList{QStringLiteral("recording")});
}

// A development picture waits for what it shows only so long, then takes
// the picture as it is and says why.
void KitTest::picturesWaitABoundedTime()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    bool ready = false;
    QTimer::singleShot(0, [&ready] { ready = true; });
    QVERIFY(ui::waitUntil(60000, [&ready] { return ready; }));
    QVERIFY(!ui::waitUntil(30, [] { return false; }));
    QVERIFY(ui::waitUntil(0));

    QLabel label(QStringLiteral("waiting"));
    label.resize(120, 40);
    QTest::ignoreMessage(QtWarningMsg, "Grab: label.png taken without the link (not there after 30 ms)");
    QVERIFY(ui::grabToFile(&label, folder.path(), QStringLiteral("label.png"), 30, [] { return false; }, "the link"));
    QImage picture(folder.filePath(QStringLiteral("label.png")));
    QCOMPARE(picture.size(), QSize(120, 40));
    QVERIFY(!label.isVisible());
    QVERIFY(!ui::runEnding());

    // A picture the window asked for off the GUI thread is in the grab.
    QLabel code;
    code.resize(16, 16);
    ui::makePicture(
        &code,
        [] {
            QImage red(16, 16, QImage::Format_RGB32);
            red.fill(Qt::red);
            return red;
        },
        [&code](const QImage& red) { code.setPixmap(QPixmap::fromImage(red)); });
    QVERIFY(ui::grabToFile(&code, folder.path(), QStringLiteral("code.png")));
    QCOMPARE(ui::picturesPending(), 0);
    QCOMPARE(QImage(folder.filePath(QStringLiteral("code.png"))).pixelColor(8, 8), QColor(Qt::red));
}

// A termination that comes while a picture waits ends the wait at once, and
// no picture is taken after it, so the event loop can return.
// A save dialog's choice with its suffix: kept when it has one of them,
// else the first added; a file of the suffixed name asks (answered here),
// a folder of it or no file does not.
void KitTest::saveSuffixes_data()
{
    QTest::addColumn<QString>("chosen");  // in the scratch folder; empty: nothing chosen
    QTest::addColumn<QString>("existing"); // made there first: "name" a file, "name/" a folder
    QTest::addColumn<int>("answer");      // the question's answer; 0: no question may come
    QTest::addColumn<QString>("path");     // the answer, in the scratch folder; "-": empty
    QTest::newRow("nothing chosen") << "" << "" << 0 << "-";
    QTest::newRow("with the suffix") << "list.m3u" << "list.m3u" << 0 << "list.m3u";
    QTest::newRow("with the second suffix, in capitals") << "list.M3U8" << "" << 0 << "list.M3U8";
    QTest::newRow("added, no such file") << "list" << "" << 0 << "list.m3u";
    QTest::newRow("added over a file, Yes") << "list" << "list.m3u" << int(QMessageBox::Yes) << "list.m3u";
    QTest::newRow("added over a file, No") << "list" << "list.m3u" << int(QMessageBox::No) << "-";
    QTest::newRow("added over a folder") << "list" << "list.m3u/" << 0 << "list.m3u";
    QTest::newRow("another suffix gets the first") << "list.txt" << "" << 0 << "list.txt.m3u";
}

void KitTest::saveSuffixes()
{
    QFETCH(QString, chosen);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(QString, path);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    if (existing.endsWith(QLatin1Char('/'))) {
        QVERIFY(dir.mkdir(existing.chopped(1)));
    } else if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString asked;
    QTimer::singleShot(0, [&asked, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(answer == int(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    const QString result = ui::withSaveSuffix(nullptr, QStringLiteral("목록 내보내기"),
                                              chosen.isEmpty() ? QString() : dir.filePath(chosen),
                                              {QStringLiteral(".m3u"), QStringLiteral(".m3u8")});
    QCOMPARE(result, path == QLatin1String("-") ? QString() : dir.filePath(path));
    QCOMPARE(asked, answer ? QStringLiteral("목록 내보내기|list.m3u 파일이 이미 있습니다. 바꿀까요?") : QString());
    QCoreApplication::processEvents();
}

void KitTest::picturesStopOnceTheRunEnds()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QLabel label(QStringLiteral("waiting"));
    // What the termination signal does: mark the run's end, end every loop.
    QTimer::singleShot(10, [] {
        ui::markRunEnding();
        QCoreApplication::exit(0);
    });
    // A limit beyond the test's own time-out: a wait that went on to it
    // fails the test.
    QVERIFY(!ui::grabToFile(&label, folder.path(), QStringLiteral("first.png"), 3600000, [] { return false; }));
    QVERIFY(ui::runEnding());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("first.png"))));
    QVERIFY(!ui::grabToFile(&label, folder.path(), QStringLiteral("second.png")));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("second.png"))));
    QVERIFY(!ui::waitUntil(60000));
}

QTEST_MAIN(KitTest)
#include "tst_kit.moc"
