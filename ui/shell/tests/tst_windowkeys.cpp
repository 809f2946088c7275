// The keyboard follows the windows, offscreen with real clicks and keys
// typed to whatever window has the keyboard: every window or dialog a
// button or a menu of the main window opens takes the keys typed next, so
// Escape closes it, and the keyboard then goes back to the main window;
// after a question answered with a key, the main window's Ctrl+Q closes
// it at once.
#include "control/controlarea.h"
#include "datasources/datasourcesarea.h"
#include "engine/engine.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/monitorview.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panels.h"
#include "ui/settings/settingsdialog.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"
#include "ui/shell/topbar.h"
#include "ui/theme/panelbutton.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <functional>

using namespace tolv;

namespace {

// The main window shown (offscreen), laid out at its first size, with the
// keyboard.
struct KeysRig {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    KeysRig()
    {
        main.dialogs.settings = [](ui::SettingsDialog& dialog) { return dialog.exec(); };
        main.resize(1600, 900);
        main.show();
        main.activateWindow();
    }
    ~KeysRig() { main.interactive = false; }
};

// A key typed on the keyboard: delivered to the window that has the
// keyboard, as the platform delivers it (shortcuts first). False when no
// window has it: the key lands nowhere.
bool type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return false;
    QTest::keyClick(focus, key, modifiers);
    return true;
}

// The entry with this text of the next pop-up menu, chosen with the
// keyboard: Return on it.
void chooseFromMenu(QObject* owner, const QString& text)
{
    QTimer::singleShot(0, owner, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
}

// Waits (with the event loop running, a modal dialog's own loop too) for a
// window other than the main window to take the keyboard, notes it and
// types Escape into it. When none does within 10 s, a modal dialog still
// open is closed so the test goes on, and `took` stays false. `opened`
// follows the window (null once a window that deletes itself closed).
struct EscapeWhenOpen {
    QPointer<QWidget> opened;
    bool took = false;
    bool done = false;
    QTimer poll;
    EscapeWhenOpen(QWidget* main)
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, main, tries = 0]() mutable {
            QWindow* focus = QGuiApplication::focusWindow();
            if (focus && focus != main->windowHandle() && !QApplication::activePopupWidget()) {
                opened = QApplication::activeWindow();
                took = opened && opened != main;
                poll.stop();
                done = true;
                type(Qt::Key_Escape);
                return;
            }
            if (++tries > 2000) {
                poll.stop();
                done = true;
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            }
        });
        poll.start();
    }
};

QPoint middleOf(const QRect& rect)
{
    return rect.center();
}

} // namespace

class WindowKeysTest : public QObject {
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
            [](AreaContext& context) -> std::unique_ptr<Area> {
                return std::make_unique<datasources::DataSourcesArea>(context);
            },
        });
        QVERIFY(ui::installPanels({ui::audioMixerPanelKind()}).isEmpty());
    }
    void init()
    {
        Settings().save();
        ui::padlock() = false;
    }

    // Each window from its button or menu: it takes the keyboard, Escape
    // closes it, the keyboard is the main window's again.
    void escapeClosesWhatOpens_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"statistics", "shortcut pad", "diagnostics", "trigger overview", "audio buses",
                                 "data sources", "settings", "add input", "input settings", "streaming settings",
                                 "statistics again"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void escapeClosesWhatOpens()
    {
        QFETCH(QString, window);
        KeysRig k;
        ui::MainWindow& main = k.main;
        main.setOutputs(nullptr, nullptr);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        QVERIFY(type(Qt::Key_Escape)); // nothing to close yet: the main window stays

        const auto open = [&](const QString& which) {
            ui::FooterBar* footer = main.footerBar();
            const auto tools = [&](const char* entry) {
                chooseFromMenu(this, QString::fromUtf8(entry));
                QTest::mouseClick(footer->toolsButton, Qt::LeftButton);
            };
            if (which.startsWith(QLatin1String("statistics")))
                QTest::mouseClick(footer->statisticsButton, Qt::LeftButton);
            else if (which == QLatin1String("shortcut pad"))
                QTest::mouseClick(footer->shortcutsButton, Qt::LeftButton);
            else if (which == QLatin1String("diagnostics"))
                tools("진단");
            else if (which == QLatin1String("trigger overview"))
                tools("트리거 관리자");
            else if (which == QLatin1String("audio buses"))
                tools("오디오 버스 관리자");
            else if (which == QLatin1String("data sources"))
                tools("데이터 소스 관리자");
            else if (which == QLatin1String("settings"))
                QTest::mouseClick(main.topBar()->settingsButton, Qt::LeftButton);
            else if (which == QLatin1String("add input")) {
                chooseFromMenu(this, QStringLiteral("더 보기..."));
                QTest::mouseClick(footer->addInputButton, Qt::LeftButton);
            } else if (which == QLatin1String("input settings")) {
                ui::MonitorView* preview = main.previewMonitor();
                QTest::mouseClick(preview, Qt::LeftButton, {}, middleOf(preview->headerIconRect(QStringLiteral("settings"))));
            } else if (which == QLatin1String("streaming settings")) {
                QTest::mouseClick(footer->streamButton, Qt::LeftButton);
            }
        };

        // The window before a second one of its kind: "statistics again"
        // opens statistics once more after another window came and went.
        if (window == QLatin1String("statistics again")) {
            EscapeWhenOpen first(&main);
            open(QStringLiteral("shortcut pad"));
            QTRY_VERIFY(first.done);
            QVERIFY(first.took);
            QTRY_VERIFY(!first.opened || !first.opened->isVisible());
            QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        }
        EscapeWhenOpen escape(&main);
        open(window);
        QTRY_VERIFY(escape.done);
        QVERIFY2(escape.took, "no window took the keyboard");
        QTRY_VERIFY(!escape.opened || !escape.opened->isVisible());
        // Back with the window it was opened from: its keys work again.
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
    }

    // A question answered with a key (the stop of a recording, asked
    // first): the keyboard goes back to the main window, and the first
    // Ctrl+Q closes it.
    void ctrlQAfterAQuestion()
    {
        KeysRig k;
        ui::MainWindow& main = k.main;
        main.interactive = false; // the close asks nothing more
        main.settings().options.confirmRecording = true;
        bool asked = false;
        main.dialogs.stopRecording = [&asked](QWidget* parent) {
            QDialog question(parent);
            question.setWindowTitle(QStringLiteral("녹화"));
            asked = true;
            return question.exec() == QDialog::Accepted;
        };
        k.rig.engine.setRecordingStatus(true, QString());
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        EscapeWhenOpen answer(&main);
        QTest::mouseClick(main.footerBar()->recordButton, Qt::LeftButton);
        QVERIFY(asked);
        QVERIFY(answer.took);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        QVERIFY(main.isVisible());
        QVERIFY(type(Qt::Key_Q, Qt::ControlModifier));
        QTRY_VERIFY(!main.isVisible());
        k.rig.engine.setRecordingStatus(false, QString());
    }

    // Ctrl+N typed to the main window: in the full layout it is New (a
    // clean production is replaced at once); in the basic layout, whose
    // file menu has no New, it changes nothing and says where New is, in
    // the status text and beside the file menu (the status bar is hidden).
    void ctrlNInEitherLayout()
    {
        KeysRig k;
        ui::MainWindow& main = k.main;
        QSignalSpy calls(&k.rig.engine, &Engine::functionExecuted);
        QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
        const QString said = QStringLiteral("기본 모드에는 새로 만들기가 없습니다. 고급 모드로 바꾼 뒤 ZEVO 메뉴에서 고르세요");

        main.setBasicMode(true);
        QVERIFY(!main.topBar()->fileMenu->actions().contains(main.topBar()->newAction)
                || !main.topBar()->newAction->isVisible());
        QVERIFY(type(Qt::Key_N, Qt::ControlModifier));
        QCOMPARE(test::callValues(calls, QStringLiteral("NewPreset")).size(), 0);
        QCOMPARE(main.lastStatusMessage(), said);
        QTRY_COMPARE(QToolTip::text(), said);
        QToolTip::hideText();

        main.setBasicMode(false);
        QVERIFY(type(Qt::Key_N, Qt::ControlModifier));
        QCOMPARE(test::callValues(calls, QStringLiteral("NewPreset")).size(), 1);
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(WindowKeysTest)
#include "tst_windowkeys.moc"
