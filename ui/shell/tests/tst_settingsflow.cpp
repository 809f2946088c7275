// The settings hand-over of the main window, offscreen, with the settings
// window's answer edited through a hosted page: the API and restart
// notices, the copies kept in step, a cancelled window, the engine's
// recording fields, the restart's command line and the language question.
#include "engine/engine.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/kit/parts/settingspages.h"
#include "ui/settings/settingsdialog.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/tests/shellrig.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

// A window whose settings window is accepted with the edits of `edit` made
// to what its pages give back (through a hosted page of the kit's settings
// parts, whose apply runs last), or cancelled when edit is empty.
struct SettingsRig {
    test::DeskRig rig;
    ui::MainWindow main{rig.context};
    std::function<void(Settings&)> edit;
    int shownPage = -2;
    SettingsRig()
    {
        ui::SettingsPageParts parts;
        parts.ai = [this](Engine&, QDialog&) {
            ui::SettingsPage page;
            page.widget = new QWidget;
            page.apply = [this](Settings& settings) {
                if (edit)
                    edit(settings);
            };
            return page;
        };
        ui::installSettingsPageParts(parts);
        main.dialogs.settings = [this](ui::SettingsDialog& dialog) {
            shownPage = dialog.currentTab();
            return edit ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }
    ~SettingsRig() { ui::installSettingsPageParts({}); }
};

// The object names of the widgets shown while it filters, and the texts of
// the message boxes among them.
class ShowSpy : public QObject {
public:
    QStringList shown;
    QStringList boxTexts;
    QStringList boxButtons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !watched->objectName().isEmpty())
            shown << watched->objectName();
        if (const auto* box = qobject_cast<const QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            boxTexts << box->text();
            for (const QAbstractButton* button : box->buttons())
                boxButtons << button->text();
        }
        return false;
    }
};

} // namespace

class SettingsFlowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(test::prepareShell(dir_.path()));
    }
    void init() { Settings().save(); }

    void whatAChangeTells_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("api");
        QTest::addColumn<bool>("restart");
        QTest::newRow("API password") << "password" << true << false;
        QTest::newRow("TCP port") << "tcpPort" << true << false;
        QTest::newRow("HTTP port") << "port" << false << true;
        QTest::newRow("frame rate") << "frameRate" << false << true;
        QTest::newRow("bind address") << "bindAddress" << true << true;
        QTest::newRow("pages without login") << "noLoginPages" << true << false;
        QTest::newRow("recording folder") << "folder" << false << false;
    }
    void whatAChangeTells()
    {
        QFETCH(QString, change);
        QFETCH(bool, api);
        QFETCH(bool, restart);
        SettingsRig s;
        s.edit = [&change](Settings& settings) {
            if (change == "password")
                settings.api.password = QStringLiteral("secret-2");
            else if (change == "tcpPort")
                settings.api.tcpPort = 18099;
            else if (change == "port")
                settings.api.port = 18088;
            else if (change == "frameRate")
                settings.display.frameRate = 50.0;
            else if (change == "bindAddress")
                settings.api.bindAddress = QStringLiteral("127.0.0.1");
            else if (change == "noLoginPages")
                settings.api.noLoginPages = QStringLiteral("titles");
            else
                settings.recording.folder = QStringLiteral("/tmp/takes");
        };
        QSignalSpy apis(&s.main, &ui::MainWindow::apiSettingsChanged);
        s.main.openSettings(3);
        QCOMPARE(s.shownPage, 3);
        QCOMPARE(apis.count(), api ? 1 : 0);
        QCOMPARE(s.main.lastStatusMessage() == QStringLiteral("일부 설정(출력 형식·HTTP 포트)은 다시 시작하면 적용됩니다"),
                 restart);
        if (change == "folder") {
            // Stored, and in the window's and the engine's copies.
            QCOMPARE(Settings::load().recording.folder, QStringLiteral("/tmp/takes"));
            QCOMPARE(s.main.settings().recording.folder, QStringLiteral("/tmp/takes"));
            QCOMPARE(s.rig.engine.settings().recording.folder, QStringLiteral("/tmp/takes"));
        }
    }

    // The HTTP API's port and switch apply at the next start: they are
    // stored, and the engine's copy keeps the ones this run listens with
    // (a command line's port here), which the windows' addresses show.
    void theHttpPortWaitsForTheNextStart()
    {
        SettingsRig s;
        Settings run = s.rig.engine.settings();
        run.api.port = 9123;
        s.rig.engine.setSettings(run);
        s.edit = [](Settings& settings) {
            settings.api.port = 18088;
            settings.api.enabled = false;
        };
        s.main.openSettings(9);
        QCOMPARE(Settings::load().api.port, 18088);
        QVERIFY(!Settings::load().api.enabled);
        QCOMPARE(s.rig.engine.settings().api.port, 9123);
        QVERIFY(s.rig.engine.settings().api.enabled);
        QCOMPARE(s.main.lastStatusMessage(), QStringLiteral("일부 설정(출력 형식·HTTP 포트)은 다시 시작하면 적용됩니다"));
    }

    // The engine keeps its own values of the fields nobody touched.
    void onlyTheChangesReachTheEngine()
    {
        SettingsRig s;
        Settings engineOwn = s.rig.engine.settings();
        engineOwn.options.showTBar = false;
        s.rig.engine.setSettings(engineOwn);
        s.edit = [](Settings& settings) { settings.options.showFtb = false; };
        s.main.openSettings(-1);
        QCOMPARE(s.shownPage, 2);
        QVERIFY(!s.rig.engine.settings().options.showFtb);
        QVERIFY(!s.rig.engine.settings().options.showTBar);
    }

    void aCancelledWindowChangesNothing()
    {
        SettingsRig s;
        QSignalSpy changed(&s.rig.engine, &Engine::settingsChanged);
        s.main.openSettings(0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Settings::load().api.port, Settings().api.port);
    }

    // The engine's recording fields reach the window's copy whatever
    // changed them.
    void theEnginesRecordingFields()
    {
        SettingsRig s;
        Settings changed = s.rig.engine.settings();
        changed.recording.stem = QStringLiteral("take");
        changed.recording.bitrateMbps = 20;
        s.rig.engine.setSettings(changed);
        QCOMPARE(s.main.settings().recording.stem, QStringLiteral("take"));
        QCOMPARE(s.main.settings().recording.bitrateMbps, 20);
    }

    void theRestartsCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a language and one more") << QStringList{"zevo", "--language", "ja", "--x"} << QStringList{"--x"};
        QTest::newRow("the = form") << QStringList{"zevo", "--language=de", "show.zevo"} << QStringList{"show.zevo"};
        QTest::newRow("one dash") << QStringList{"zevo", "-language", "ko"} << QStringList{};
        QTest::newRow("last without value") << QStringList{"zevo", "--x", "--language"} << QStringList{"--x"};
    }
    void theRestartsCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, kept);
        QCOMPARE(ui::MainWindow::restartArguments(arguments), kept);
    }

    // In test mode the question shows without blocking and counts as later.
    // It and its buttons read in the language in use and in the one chosen,
    // where that one has them.
    void theLanguageQuestion_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        const QString korean = QStringLiteral("언어는 ZEVO를 다시 시작하면 바뀝니다. 지금 다시 시작할까요?");
        QTest::newRow("English") << "en"
                                 << korean + QStringLiteral("\n\nThe language changes when ZEVO restarts. Restart now?")
                                 << QStringList{"지금 다시 시작 / Restart Now", "나중에 / Later"};
        // A catalogue without these texts shows them once, as they are.
        QTest::newRow("without them") << "ja" << korean << QStringList{"지금 다시 시작", "나중에"};
    }
    void theLanguageQuestion()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        SettingsRig s;
        qputenv("TOLV_TEST_LANGUAGE_PROMPT", "1");
        ShowSpy spy;
        qApp->installEventFilter(&spy);
        s.main.offerRestartForLanguage(language);
        qApp->removeEventFilter(&spy);
        qunsetenv("TOLV_TEST_LANGUAGE_PROMPT");
        QVERIFY(spy.shown.contains(QStringLiteral("languageRestartBox")));
        QCOMPARE(spy.boxTexts, QStringList{text});
        QStringList shownButtons = spy.boxButtons;
        shownButtons.sort();
        buttons.sort();
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(s.main.lastStatusMessage(), QStringLiteral("언어는 다음에 시작할 때 바뀝니다"));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(SettingsFlowTest)
#include "tst_settingsflow.moc"
