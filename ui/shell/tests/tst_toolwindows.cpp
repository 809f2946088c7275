// The main window's buttons and tool windows, offscreen over the desk's
// fake compositor with the control area (play lists): the lock and what it
// refuses, the lit colours, pause all, undo, the windows that exist once
// and the diagnostics that do not, the settings, safe-area and Tools menus
// answered from a zero-time timer, and the snapshot's text.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "control/controlarea.h"
#include "engine/engine.h"
#include "outputs/recorder.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/display.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panels.h"
#include "ui/settings/diagnosticsdialog.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/shortcutpad.h"
#include "ui/settings/statisticsdialog.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"
#include "ui/shell/toolsmenu.h"
#include "ui/shell/topbar.h"
#include "ui/theme/panelbutton.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace tolv;

namespace {

// The window laid out at its first size, so that every button has its
// place (a hidden window gets no resize of its own).
void layOut(ui::MainWindow& main)
{
    main.centralWidget()->resize(1600, 878);
    main.relayout();
}

struct ToolRig {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    QSignalSpy calls{&rig.engine, &Engine::functionExecuted};
    ToolRig() { layOut(main); }
    // The settings window, when asked for, says its page into page and is
    // cancelled.
    void settingsPageInto(int& page)
    {
        main.dialogs.settings = [&page](ui::SettingsDialog& dialog) {
            page = dialog.currentTab();
            return int(QDialog::Rejected);
        };
    }
    int count(const QString& function) const { return int(test::callValues(calls, function).size()); }
};

// The entries of the next popup menu ("text" or "text (off)", checked ones
// with "*"), then the entry with the text to choose triggered (none: closed).
struct MenuAnswer {
    QStringList entries;
    QList<QAction*> actions;
    QList<bool> enabled;
    explicit MenuAnswer(QObject* owner, const QString& choose = QString(), std::function<void(QMenu*)> look = {})
    {
        QTimer::singleShot(0, owner, [this, choose, look] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            if (look)
                look(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                entries << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString())
                               + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
                if (action->text() == choose)
                    chosen = action;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
    }
};

// Windows closed with WA_DeleteOnClose are gone.
void deleteClosed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
        installAreas({
            [](AreaContext& context) -> std::unique_ptr<Area> {
                return std::make_unique<youtube::OverlayStatusArea>(context);
            },
            [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<control::ControlArea>(context); },
        });
        QVERIFY(ui::installPanels({ui::audioMixerPanelKind()}).isEmpty());
    }
    void init()
    {
        Settings().save();
        ui::padlock() = false;
    }

    // Locked: lit, "잠금 해제", and closing, opening a preset (Ctrl+O) and
    // stopping the recording are refused; unlocked: the first tool tip again.
    void theLock()
    {
        ToolRig t;
        ui::PanelButton* lock = t.main.footerBar()->lockButton;
        const QString firstTip = lock->toolTip();
        QVERIFY(!firstTip.isEmpty());
        QTest::mouseClick(lock, Qt::LeftButton);
        QVERIFY(ui::padlock());
        QCOMPARE(lock->litColor, QColor(0xee, 0x88, 0x0e));
        QCOMPARE(lock->toolTip(), QStringLiteral("잠금 해제"));
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("잠금: 닫기·입력 닫기·프리셋 열기·녹화 정지를 막습니다"));

        t.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.main));
        t.main.activateWindow();
        QApplication::setActiveWindow(&t.main);
        QTRY_COMPARE(QApplication::activeWindow(), &t.main);
        QVERIFY(!t.main.close());
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 닫을 수 없습니다"));
        QVERIFY(t.main.isVisible());
        QTest::keyClick(&t.main, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 프리셋을 열 수 없습니다"));
        t.rig.engine.setRecordingStatus(true, QString());
        QTest::mouseClick(t.main.footerBar()->recordButton, Qt::LeftButton);
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("잠금 상태에서는 녹화를 멈출 수 없습니다"));
        QCOMPARE(t.count(QStringLiteral("StopRecording")), 0);

        QTest::mouseClick(lock, Qt::LeftButton);
        QVERIFY(!ui::padlock());
        QVERIFY(!lock->litColor.isValid());
        QCOMPARE(lock->toolTip(), firstTip);
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("잠금을 풀었습니다"));
        t.main.interactive = false;
    }

    // The display button lit while full screen is on; the play list button
    // while the list runs, its start and stop from the button, and a
    // failed start's own message.
    void litColours()
    {
        ToolRig t;
        ui::PanelButton* display = t.main.topBar()->displayButton;
        QVERIFY(!display->litColor.isValid());
        QTest::mouseClick(display, Qt::LeftButton, {}, QPoint(10, display->height() / 2));
        QCOMPARE(t.count(QStringLiteral("Fullscreen")), 1);
        QVERIFY(t.rig.engine.state().fullscreen);
        QCOMPARE(display->litColor, QColor(46, 196, 182));
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("FullscreenOff")).ok);
        QVERIFY(!display->litColor.isValid());

        ui::OutputButton* list = t.main.footerBar()->playListButton;
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->height() / 2));
        QCOMPARE(t.count(QStringLiteral("StartPlayList")), 1);
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("The play list is empty."));
        QVERIFY(!list->litColor.isValid());

        const QUuid key = t.rig.addInput(InputType::Colour, QStringLiteral("Red"));
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("PlayListAddItem"), key.toString(QUuid::WithoutBraces)).ok);
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->height() / 2));
        QVERIFY(t.rig.engine.state().playListRunning);
        QCOMPARE(list->litColor, QColor(192, 32, 32));
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->height() / 2));
        QCOMPARE(t.count(QStringLiteral("StopPlayList")), 1);
        QVERIFY(!t.rig.engine.state().playListRunning);
        QVERIFY(!list->litColor.isValid());
    }

    // "입력 일시정지" pauses the inputs that play, in input order, and no other.
    void pauseAll()
    {
        ToolRig t;
        const QUuid a = t.rig.addInput(InputType::Video, QStringLiteral("A"));
        t.rig.addInput(InputType::Video, QStringLiteral("B"));
        const QUuid c = t.rig.addInput(InputType::Video, QStringLiteral("C"));
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("Play"), c.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("Play"), a.toString(QUuid::WithoutBraces)).ok);
        t.calls.clear();
        QTest::mouseClick(t.main.topBar()->pauseButton, Qt::LeftButton);
        QStringList paused;
        for (const QList<QVariant>& args : t.calls) {
            const auto call = args.first().value<FunctionCall>();
            if (call.function == QLatin1String("Pause"))
                paused << call.input;
        }
        QCOMPARE(paused, (QStringList{a.toString(QUuid::WithoutBraces), c.toString(QUuid::WithoutBraces)}));
        t.calls.clear();
        QTest::mouseClick(t.main.topBar()->pauseButton, Qt::LeftButton);
        QCOMPARE(t.count(QStringLiteral("Pause")), 0);
    }

    // The undo button shows while a removed input can come back, and
    // brings it back.
    void undo()
    {
        ToolRig t;
        const QUuid key = t.rig.addInput(InputType::Colour, QStringLiteral("Red"));
        QVERIFY(t.main.topBar()->undoButton->isHidden());
        QVERIFY(t.rig.engine.dispatch(QStringLiteral("RemoveInput"), key.toString(QUuid::WithoutBraces)).ok);
        QVERIFY(!t.main.topBar()->undoButton->isHidden());
        QTest::mouseClick(t.main.topBar()->undoButton, Qt::LeftButton);
        QCOMPARE(t.count(QStringLiteral("Undo")), 1);
        QVERIFY(t.rig.engine.input(key));
        QVERIFY(t.main.topBar()->undoButton->isHidden());
    }

    // Statistics, shortcut pad, recording information and audio engine:
    // one window, raised on a second press, a new one after a close.
    void oneOfAKind_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("statistics") << 0;
        QTest::newRow("shortcut pad") << 1;
        QTest::newRow("recording information") << 2;
        QTest::newRow("audio engine") << 3;
    }
    void oneOfAKind()
    {
        QFETCH(int, which);
        test::DeskRig rig;
        media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), [] { return qint64(0); });
        media::Recorder recorder(rig.engine, rig.render, audio, Settings());
        rig.context.provide(&audio);
        rig.context.provide(&recorder);
        ui::MainWindow main(rig.context);
        layOut(main);
        const auto press = [&] {
            switch (which) {
            case 0: QTest::mouseClick(main.footerBar()->statisticsButton, Qt::LeftButton); break;
            case 1: QTest::mouseClick(main.footerBar()->shortcutsButton, Qt::LeftButton); break;
            case 2: main.openRecordingInfo(); break;
            default: emit main.mixerPanel()->audioEngineRequested(); break;
            }
        };
        const auto window = [&]() -> QWidget* {
            switch (which) {
            case 0: return main.statisticsWindow();
            case 1: return main.shortcutPadWindow();
            case 2: return main.recordingInfoWindow();
            default: return main.audioEngineWindow();
            }
        };
        press();
        QPointer<QWidget> first = window();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), &main);
        press();
        QCOMPARE(window(), first.data());
        const auto sameKind = [&] {
            int n = 0;
            for (QDialog* dialog : main.findChildren<QDialog*>())
                n += dialog->metaObject() == window()->metaObject();
            return n;
        };
        QCOMPARE(sameKind(), 1);
        first->close();
        deleteClosed();
        QVERIFY(!first);
        press();
        QVERIFY(window());
        QCOMPARE(sameKind(), 1);
        window()->close();
        deleteClosed();
    }

    // Without a recorder or an audio engine those two windows never open.
    void withoutTheirServices()
    {
        test::DeskRig rig;
        ui::MainWindow main(rig.context);
        main.openRecordingInfo();
        main.openAudioEngine();
        QVERIFY(!main.recordingInfoWindow());
        QVERIFY(!main.audioEngineWindow());
    }

    // The shortcut pad's edit request opens the shortcuts page.
    void theShortcutPadEdits()
    {
        ToolRig t;
        int page = -2;
        t.settingsPageInto(page);
        t.main.openShortcutPad();
        auto* pad = qobject_cast<ui::ShortcutPadDialog*>(t.main.shortcutPadWindow());
        QVERIFY(pad);
        emit pad->editRequested();
        QCOMPARE(page, 11);
        pad->close();
        deleteClosed();
    }

    // Every diagnostics request opens a new window with the compositor's
    // device text, or its name without one.
    void diagnostics()
    {
        ToolRig t;
        t.main.openDiagnostics();
        t.rig.compositor.stats.deviceName = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        t.main.openDiagnostics();
        const QList<ui::DiagnosticsDialog*> windows = t.main.findChildren<ui::DiagnosticsDialog*>();
        QCOMPARE(windows.size(), 2);
        QStringList texts;
        for (ui::DiagnosticsDialog* window : windows) {
            QVERIFY(window->isVisible());
            texts << window->graphicsAdapter();
        }
        texts.sort();
        QCOMPARE(texts, (QStringList{"Fake CPU", "llvmpipe (LLVM 15.0.6, 256 bits)"}));
        qDeleteAll(windows);
    }

    // The record menu's information entry only while a recording runs
    // (with a recorder).
    void recordingInformationEntry()
    {
        test::DeskRig rig;
        media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), [] { return qint64(0); });
        media::Recorder recorder(rig.engine, rig.render, audio, Settings());
        rig.context.provide(&recorder);
        ui::MainWindow main(rig.context);
        {
            MenuAnswer answer(this);
            main.showRecordingMenu();
            QCOMPARE(answer.entries, (QStringList{"녹화 설정...", "녹화 정보... (off)"}));
        }
        rig.engine.setRecordingStatus(true, QString());
        MenuAnswer answer(this, QStringLiteral("녹화 정보..."));
        main.showRecordingMenu();
        QCOMPARE(answer.entries, (QStringList{"녹화 설정...", "녹화 정보..."}));
        QVERIFY(main.recordingInfoWindow());
        main.recordingInfoWindow()->close();
        deleteClosed();
    }

    // The settings button's arrow lists the 19 pages; a page opens the
    // settings there; the help button opens the about page.
    void settingsPages()
    {
        ToolRig t;
        int page = -2;
        t.settingsPageInto(page);
        MenuAnswer answer(this, QStringLiteral("녹화"));
        emit t.main.topBar()->settingsButton->arrowClicked();
        QCOMPARE(answer.entries, ui::SettingsDialog::tabNames());
        QCOMPARE(page, 5);
        QTest::mouseClick(t.main.topBar()->helpButton, Qt::LeftButton);
        QCOMPARE(page, ui::SettingsDialog::aboutTab());
        QTest::mouseClick(t.main.topBar()->modeButton, Qt::LeftButton);
        QVERIFY(t.main.basicMode());
    }

    // The safe-area menu, from either monitor, acts on the preview monitor
    // and shows its kind checked.
    void safeAreas()
    {
        ToolRig t;
        const QStringList kinds = ui::MonitorView::safeAreaKinds();
        QVERIFY(kinds.contains(QStringLiteral("GRID 3")));
        const QString programme = t.main.programMonitor()->safeArea();
        {
            MenuAnswer answer(this, QStringLiteral("GRID 3"));
            emit t.main.programMonitor()->headerIconClicked(QStringLiteral("safeArea"));
            QCOMPARE(answer.entries.size(), kinds.size());
        }
        QCOMPARE(t.main.previewMonitor()->safeArea(), QStringLiteral("GRID 3"));
        QCOMPARE(t.main.programMonitor()->safeArea(), programme);
        MenuAnswer answer(this);
        emit t.main.previewMonitor()->headerIconClicked(QStringLiteral("safeArea"));
        QVERIFY(answer.entries.contains(QStringLiteral("GRID 3 *")));
        QCOMPARE(answer.entries.filter(QStringLiteral(" *")).size(), 1);

        emit t.main.previewMonitor()->headerIconClicked(QStringLiteral("waveform"));
        QCOMPARE(t.main.lastStatusMessage(), QStringLiteral("파형/벡터스코프 모니터: 아직 구현되지 않았습니다 (다음 마일스톤)"));
    }

    // The snapshot's text follows once its file is written, not before; a
    // write that failed is told as a failure.
    void snapshot()
    {
        ToolRig t;
        QSignalSpy requested(&t.rig.engine, &Engine::snapshotRequested);
        for (const bool written : {true, false}) {
            t.main.showStatusMessage(QString(), 0);
            QTest::mouseClick(t.main.footerBar()->snapshotButton, Qt::LeftButton);
            QCOMPARE(requested.size(), written ? 1 : 2);
            const auto answer = requested.last().at(2).value<std::shared_ptr<PendingResult>>();
            QVERIFY(answer);
            QCoreApplication::processEvents();
            QCOMPARE(t.main.lastStatusMessage(), QString());
            answer->finish(written ? FunctionResult::success()
                                   : FunctionResult::failure(QStringLiteral("Snapshot file cannot be written: x.png (No space left on device)")));
            QTRY_VERIFY(!t.main.lastStatusMessage().isEmpty());
            QCOMPARE(t.main.lastStatusMessage(),
                     written ? QStringLiteral("스냅샷을 문서/ZEVO/Snapshots 폴더에 저장했습니다")
                             : QStringLiteral("Snapshot 실패: Snapshot file cannot be written: x.png (No space left on device)"));
        }
    }

    // The Tools menu: nine entries in order, the data sources and
    // diagnostics served by the window, the rest of the placeholders off,
    // then a separator and the two news entries; the web controller's
    // address and switch; the trigger overview once.
    void theToolsMenu()
    {
        ToolRig t;
        {
            bool newsAfterSeparator = false;
            MenuAnswer answer(this, QStringLiteral("진단"), [&newsAfterSeparator](QMenu* menu) {
                const QList<QAction*> actions = menu->actions();
                newsAfterSeparator = actions.size() > 3 && actions.at(actions.size() - 3)->isSeparator();
            });
            QTest::mouseClick(t.main.footerBar()->toolsButton, Qt::LeftButton);
            QCOMPARE(answer.entries, (QStringList{"데이터 소스 관리자", "트리거 관리자", "오디오 버스 관리자", "소셜 (off)",
                                                  "타이틀 디자이너 (off)", "비디오 도구 (off)", "미디어 변환기 (off)", "진단",
                                                  "브라우저에서 웹 컨트롤러 열기", "뉴스 그래픽...", "인물 목록..."}));
            QVERIFY(newsAfterSeparator);
        }
        QCOMPARE(t.main.findChildren<ui::DiagnosticsDialog*>().size(), 1);
        qDeleteAll(t.main.findChildren<ui::DiagnosticsDialog*>());

        // On its own the menu keeps six placeholders off.
        std::unique_ptr<QMenu> bare(ui::createToolsMenu(t.rig.context, &t.main));
        QStringList off;
        for (QAction* action : bare->actions()) {
            if (!action->isEnabled())
                off << action->text();
        }
        QCOMPARE(off, (QStringList{"데이터 소스 관리자", "소셜", "타이틀 디자이너", "비디오 도구", "미디어 변환기", "진단"}));
        QCOMPARE(bare->actions().last()->data().toUrl(), QUrl(QStringLiteral("http://127.0.0.1:8088/")));

        Settings settings = t.rig.engine.settings();
        settings.api.port = 8188;
        t.rig.engine.setSettings(settings);
        bare.reset(ui::createToolsMenu(t.rig.context, &t.main));
        QVERIFY(bare->actions().last()->isEnabled());
        QCOMPARE(bare->actions().last()->data().toUrl(), QUrl(QStringLiteral("http://127.0.0.1:8188/")));
        // The API on one LAN address: the page is opened there.
        settings.api.bindAddress = QStringLiteral("192.168.1.20");
        t.rig.engine.setSettings(settings);
        bare.reset(ui::createToolsMenu(t.rig.context, &t.main));
        QCOMPARE(bare->actions().last()->data().toUrl(), QUrl(QStringLiteral("http://192.168.1.20:8188/")));
        settings.api.enabled = false;
        t.rig.engine.setSettings(settings);
        bare.reset(ui::createToolsMenu(t.rig.context, &t.main));
        QVERIFY(!bare->actions().last()->isEnabled());

        // "트리거 관리자" twice: one window; after a close, a new one.
        const auto triggers = [&] {
            MenuAnswer answer(this, QStringLiteral("트리거 관리자"));
            t.main.showToolsMenu();
        };
        triggers();
        triggers();
        QList<QDialog*> windows;
        for (QDialog* dialog : t.main.findChildren<QDialog*>()) {
            if (dialog->windowTitle() == QStringLiteral("트리거 관리자"))
                windows << dialog;
        }
        QCOMPARE(windows.size(), 1);
        QPointer<QDialog> first = windows.first();
        QVERIFY(first->isVisible());
        first->close();
        deleteClosed();
        QVERIFY(!first);
        triggers();
        int again = 0;
        for (QDialog* dialog : t.main.findChildren<QDialog*>()) {
            if (dialog->windowTitle() == QStringLiteral("트리거 관리자")) {
                ++again;
                dialog->close();
            }
        }
        QCOMPARE(again, 1);
        deleteClosed();
    }

    // Opening the web controller where no browser can be started says so,
    // over the window, with the address to open by hand; where one starts,
    // nothing is said. The same from the shortcut pad's button.
    void noBrowserIsSaid()
    {
        ToolRig t;
        ui::BrowserOpening& opening = ui::browserOpening();
        const ui::BrowserOpening before = opening;
        const auto restore = qScopeGuard([&opening, before] { opening = before; });
        bool starts = false;
        QList<QUrl> opened;
        QStringList told;
        opening.open = [&](const QUrl& url, const std::function<void(bool)>& done) {
            opened << url;
            done(starts);
        };
        opening.tell = [&](QWidget* parent, const QString& title, const QString& text) {
            told << (parent == &t.main ? QString() : QStringLiteral("elsewhere: ")) + title + u'|' + text;
        };
        const QString said = QStringLiteral("브라우저를 열 수 없습니다. 브라우저에서 이 주소를 여세요: %1");
        {
            MenuAnswer answer(this, QStringLiteral("브라우저에서 웹 컨트롤러 열기"));
            t.main.showToolsMenu();
        }
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:8088/"))});
        QCOMPARE(told, QStringList{QStringLiteral("브라우저에서 웹 컨트롤러 열기|")
                                   + said.arg(QStringLiteral("http://127.0.0.1:8088/"))});
        starts = true;
        {
            MenuAnswer answer(this, QStringLiteral("브라우저에서 웹 컨트롤러 열기"));
            t.main.showToolsMenu();
        }
        QCOMPARE(opened.size(), 2);
        QCOMPARE(told.size(), 1);

        starts = false;
        told.clear();
        ui::ShortcutPadDialog pad(t.rig.engine);
        auto* web = pad.findChild<QPushButton*>(QStringLiteral("webController"));
        QVERIFY(web);
        QTest::mouseClick(web, Qt::LeftButton);
        QCOMPARE(told, QStringList{QStringLiteral("elsewhere: 웹 컨트롤러|")
                                   + said.arg(QStringLiteral("http://127.0.0.1:8088/"))});
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(ToolWindowsTest)
#include "tst_toolwindows.moc"
