// The main window's wiring, offscreen over the desk's fake compositor: the
// shortcut keys and where they do not run, Escape over a full-screen
// output, the failure message of every call whatever its origin, the
// category drop, the side panel between mixer and instant replay, and the
// engine's replay signals.
#include "engine/engine.h"
#include "platform/applog.h"
#include "replay/replaymanager.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/inputbar.h"
#include "ui/kit/panels.h"
#include "ui/replay/replaypanel.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace tolv;

namespace {

// A shown, active main window whose engine binds F1 to Cut.
struct KeyRig {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    QSignalSpy calls{&rig.engine, &Engine::functionExecuted};
    KeyRig()
    {
        Shortcut cut;
        cut.key = QStringLiteral("F1");
        cut.function = QStringLiteral("Cut");
        rig.engine.setShortcuts({cut});
        main.show();
        QApplication::setActiveWindow(&main);
    }
    int cuts() const { return int(test::callValues(calls, QStringLiteral("Cut")).size()); }
};

// The "Status: " lines logged while it lives; every other message goes on
// to the handler that was there before.
struct StatusLines {
    static inline QStringList* lines = nullptr;
    static inline QtMessageHandler previous = nullptr;
    QStringList seen;
    StatusLines()
    {
        lines = &seen;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("Status: ")))
                lines->append(text);
            else if (previous)
                previous(type, context, text);
        });
    }
    ~StatusLines()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
};

} // namespace

class WiringTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
        QVERIFY(ui::installPanels({ui::categoryBarPanelKind(), ui::inputBarPanelKind(), ui::audioMixerPanelKind(),
                                   replay::replayPanelKind()})
                    .isEmpty());
    }

    // F1 runs Cut while the main window is active and nothing that takes
    // text has the focus; once per press, never on auto-repeat.
    void shortcutKeys()
    {
        KeyRig k;
        QVERIFY(QTest::qWaitForWindowActive(&k.main));
        QTest::keyClick(&k.main, Qt::Key_F1);
        QCOMPARE(k.cuts(), 1);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&k.main, &repeat);
        QCOMPARE(k.cuts(), 1);
        // A key bound to nothing, and bare modifiers, run nothing.
        QTest::keyClick(&k.main, Qt::Key_F2);
        QTest::keyClick(&k.main, Qt::Key_Shift);
        QCOMPARE(k.cuts(), 1);
        QTest::keyClick(&k.main, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(k.cuts(), 1);
    }

    void notInTextFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("line edit") << "line";
        QTest::newRow("text edit") << "text";
        QTest::newRow("spin box") << "spin";
    }
    void notInTextFields()
    {
        QFETCH(QString, kind);
        KeyRig k;
        QWidget* field = kind == "line"   ? static_cast<QWidget*>(new QLineEdit(k.main.centralWidget()))
                         : kind == "text" ? static_cast<QWidget*>(new QTextEdit(k.main.centralWidget()))
                                          : static_cast<QWidget*>(new QSpinBox(k.main.centralWidget()));
        field->show();
        QVERIFY(QTest::qWaitForWindowActive(&k.main));
        field->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() == field || QApplication::focusWidget()->parentWidget() == field);
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(k.cuts(), 0);
        // Once the focus leaves the field the key works again.
        field->clearFocus();
        QTest::keyClick(&k.main, Qt::Key_F1);
        QCOMPARE(k.cuts(), 1);
    }

    // Another window active: the key is that window's.
    void notInAnotherWindow()
    {
        KeyRig k;
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_F1);
        QCOMPARE(k.cuts(), 0);
    }

    // A key that is also an action's shortcut runs only the engine's: the
    // override is taken, so the action never fires.
    void theEngineWinsOverAnAction()
    {
        KeyRig k;
        QVERIFY(QTest::qWaitForWindowActive(&k.main));
        auto* action = new QAction(&k.main);
        action->setShortcut(QKeySequence(Qt::Key_F1));
        k.main.addAction(action);
        QSignalSpy fired(action, &QAction::triggered);
        QTest::keyClick(&k.main, Qt::Key_F1);
        QCOMPARE(k.cuts(), 1);
        QCOMPARE(fired.size(), 0);
        // A key the engine does not bind still reaches its action.
        action->setShortcut(QKeySequence(Qt::Key_F3));
        QTest::keyClick(&k.main, Qt::Key_F3);
        QCOMPARE(fired.size(), 1);
    }

    // The operator's own binding of Ctrl+Q runs instead of the quit.
    void anOperatorsCtrlQWinsOverTheQuit()
    {
        KeyRig k;
        Shortcut cut;
        cut.key = QStringLiteral("Ctrl+Q");
        cut.function = QStringLiteral("Cut");
        k.rig.engine.setShortcuts({cut});
        QVERIFY(QTest::qWaitForWindowActive(&k.main));
        QTest::keyClick(&k.main, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(k.cuts(), 1);
        QVERIFY(k.main.isVisible());
    }

    // Escape ends full screen only while it covers the main window and no
    // modal dialog is open.
    void escapeEndsFullScreen()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        QSignalSpy calls(&rig.engine, &Engine::functionExecuted);
        const auto escape = [&main] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&main, &press);
        };
        escape();
        QVERIFY(test::callValues(calls, QStringLiteral("FullscreenOff")).isEmpty());

        QVERIFY(rig.engine.dispatch(QStringLiteral("FullscreenOn")).ok);
        QVERIFY(main.fullscreenOutput()->coversMainWindow());
        QDialog modal(&main);
        bool sentWhileModal = true;
        QTimer::singleShot(0, &modal, [&] {
            escape();
            sentWhileModal = !test::callValues(calls, QStringLiteral("FullscreenOff")).isEmpty();
            modal.reject();
        });
        modal.exec();
        QVERIFY(!sentWhileModal);
        QVERIFY(rig.engine.state().fullscreen);

        escape();
        QCOMPARE(test::callValues(calls, QStringLiteral("FullscreenOff")).size(), 1);
        QVERIFY(!rig.engine.state().fullscreen);
        QVERIFY(!main.fullscreenOutput()->coversMainWindow());
    }

    // Every failed call shows "%1 실패: %2", whatever sent it; a success
    // leaves the status as it was.
    void everyFailureIsShown_data()
    {
        QTest::addColumn<int>("origin");
        QTest::newRow("window") << int(Origin::Operator);
        QTest::newRow("api") << int(Origin::External);
        QTest::newRow("automatic") << int(Origin::Automatic);
    }
    void everyFailureIsShown()
    {
        QFETCH(int, origin);
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        FunctionCall call;
        call.function = QStringLiteral("SetFader");
        call.value = QStringLiteral("300");
        call.origin = Origin(origin);
        const FunctionResult result = rig.engine.dispatch(call);
        QVERIFY(!result.ok);
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("SetFader 실패: %1").arg(result.message));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("SetFader 실패: SetFader Value must be 0-255."));
        main.showStatusMessage(QStringLiteral("before"), 1000);
        QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("before"));
    }

    // A caller on the network that repeats a call that fails is shown each
    // time, but reaches the log without its flood: once a window, with its
    // count once the window ended. The operator's own failures are all
    // logged, in the flood or not.
    void networkFailuresReachTheLogWithoutTheirFlood()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        const StatusLines log;
        FunctionCall network;
        network.function = QStringLiteral("SetFader");
        network.value = QStringLiteral("300");
        network.origin = Origin::External;
        network.peer = QStringLiteral("192.168.1.20");
        network.untrustedPeer = true;
        FunctionCall own = network;
        own.origin = Origin::Operator;
        own.peer.clear();
        own.untrustedPeer = false;
        const QString text = QStringLiteral("SetFader 실패: SetFader Value must be 0-255.");
        const QString line = QStringLiteral("Status: ") + text;
        for (int i = 0; i < 1000; ++i) {
            QVERIFY(!rig.engine.dispatch(network).ok);
            QCOMPARE(main.lastStatusMessage(), text);
            if (i % 400 == 0)
                QVERIFY(!rig.engine.dispatch(own).ok);
        }
        QCOMPARE(log.seen, QStringList({line, line, line, line}));

        rig.clock->advance(platform::applog::Repeats::kWindowMs);
        QVERIFY(!rig.engine.dispatch(network).ok);
        QCOMPARE(log.seen.mid(4), QStringList({line + QStringLiteral(" (and 999 more like it in 60 s)"), line}));
    }

    // A drop on a category sets the input's category; a failed one shows
    // the call's own message after the failure message.
    void categoryDrop()
    {
        test::DeskRig rig;
        const QUuid key = rig.addInput(InputType::Colour, QStringLiteral("Red"));
        ui::MainWindow main(rig.context);
        QVERIFY(main.categoryBar());
        emit main.categoryBar()->inputDroppedOnCategory(key, 3);
        QCOMPARE(rig.engine.input(key)->category, 3);
        emit main.categoryBar()->inputDroppedOnCategory(QUuid::createUuid(), 3);
        QVERIFY(!main.lastStatusMessage().isEmpty());
        QVERIFY(!main.lastStatusMessage().startsWith(QStringLiteral("SetInputProperty 실패")));
    }

    // The replay tab: only with an Instant Replay input; twice returns to
    // the mixer; from a hidden side panel it shows the replay panel; the
    // input's removal hides panel and tab.
    void theReplayTab()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        main.centralWidget()->resize(1600, 878);
        main.relayout();
        ui::CategoryBar* bar = main.categoryBar();
        QVERIFY(bar && main.replayPanel() && main.mixerPanel());
        emit bar->replayTabClicked();
        QVERIFY(!main.replayShown());
        QVERIFY(!bar->replayTabShown());

        const QUuid replayKey = rig.addInput(InputType::Replay, QStringLiteral("Replay"));
        QVERIFY(bar->replayTabShown());
        QVERIFY(!bar->replayTabLit());
        emit bar->replayTabClicked();
        QVERIFY(main.replayShown());
        QVERIFY(bar->replayTabLit());
        QVERIFY(!main.replayPanel()->isHidden());
        QVERIFY(main.mixerPanel()->isHidden());
        emit bar->replayTabClicked();
        QVERIFY(!main.replayShown());
        QVERIFY(main.sidePanelShown());
        QVERIFY(main.replayPanel()->isHidden());
        QVERIFY(!main.mixerPanel()->isHidden());

        // The engine's show-hide request is the same press; the mixer
        // toggle from the replay panel returns to the mixer.
        emit rig.engine.replayShowHideRequested();
        QVERIFY(main.replayShown());
        emit rig.engine.audioMixerToggleRequested();
        QVERIFY(!main.replayShown());
        QVERIFY(!main.mixerPanel()->isHidden());
        emit rig.engine.audioMixerToggleRequested();
        QVERIFY(!main.sidePanelShown());
        QVERIFY(main.mixerPanel()->isHidden());
        emit bar->replayTabClicked();
        QVERIFY(main.sidePanelShown());
        QVERIFY(main.replayShown());

        QVERIFY(rig.engine.dispatch(QStringLiteral("RemoveInput"), replayKey.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(!main.replayShown());
        QVERIFY(!bar->replayTabShown());
        QVERIFY(main.replayPanel()->isHidden());
        QVERIFY(!main.mixerPanel()->isHidden());
    }

    // The replay texts of the engine, the replay manager and the panel, and
    // the strip's messages reach the status bar.
    void replayTexts()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        emit rig.engine.replayMessage(QStringLiteral("engine text"));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("engine text"));
        emit main.replayPanel()->message(QStringLiteral("panel text"));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("panel text"));
        emit main.inputBar()->statusMessage(QStringLiteral("strip text"));
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("strip text"));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(WiringTest)
#include "tst_wiring.moc"
