// The main window's shell: the main window as start-up builds it (title,
// size, central colour of the theme), its status texts in the log and the
// operator's opens of handed-over preset files, headless.
#include "engine/engine.h"
#include "engine/preset/presetfiles.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/fileopen/fileopen.h"
#include "ui/shell/mainwindow.h"
#include "ui/theme/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tolv;

namespace {

// A production of one Video input whose file is missing, written as a preset.
QString presetWithMissingVideo(const QTemporaryDir& dir)
{
    Engine engine(std::make_shared<ManualClock>());
    engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#336699"));
    PresetData data = engine.presetData();
    InputItem video;
    video.key = QUuid::createUuid();
    video.type = InputType::Video;
    video.title = QStringLiteral("clip");
    video.file = dir.filePath(QStringLiteral("gone/clip.mp4"));
    data.inputs.append(video);
    const QString path = dir.filePath(QStringLiteral("show.zevo"));
    QString error;
    if (!preset::writeFile(path, data, &error))
        qWarning("%s", qPrintable(error));
    return path;
}

} // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    void theMainWindowAsBuilt_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("window");
        QTest::newRow("default") << "graphite" << QColor("#1d2126");
        QTest::newRow("navy") << "navy" << QColor("#16233a");
        QTest::newRow("Blue") << "Blue" << QColor("#16233a");
        QTest::newRow("black") << "MDE" << QColor("#101112");
    }
    void theMainWindowAsBuilt()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, window);
        theme::setTheme(theme);
        theme::apply(*qApp);
        Engine engine(std::make_shared<ManualClock>());
        ui::PanelContext context(engine);
        ui::MainWindow main(context);
        QCOMPARE(main.windowTitle(), "ZEVO " + Settings::appVersion());
        QCOMPARE(main.size(), QSize(1600, 900));
        QCOMPARE(main.minimumSize(), QSize(1000, 620));
        QVERIFY(main.acceptDrops());
        QVERIFY(main.centralWidget());
        QVERIFY(!main.isVisible()); // nothing shows it headless
        const QImage picture = main.grab().toImage();
        QCOMPARE(picture.size(), QSize(1600, 900));
        QCOMPARE(picture.pixelColor(800, 450), window);
        QCOMPARE(picture.pixelColor(5, 895), window);
        theme::setTheme(QStringLiteral("graphite"));
        theme::apply(*qApp);
    }

    void statusTextsGoToTheLog()
    {
        Engine engine(std::make_shared<ManualClock>());
        ui::PanelContext context(engine);
        ui::MainWindow main(context);
        QTest::ignoreMessage(QtInfoMsg, "Status: API: http://127.0.0.1:8088/api");
        main.showStatusMessage(QStringLiteral("API: http://127.0.0.1:8088/api"), 8000);
        QCOMPARE(main.lastStatusMessage(), QStringLiteral("API: http://127.0.0.1:8088/api"));
    }

    // An accepted close of the main window ends the application's event
    // loop; a tool window closing does not.
    void anAcceptedCloseEndsTheRun()
    {
        Engine engine(std::make_shared<ManualClock>());
        ui::PanelContext context(engine);
        ui::MainWindow main(context);
        QApplication::setQuitOnLastWindowClosed(false);
        auto* tool = new QWidget;
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->show();
        bool toolClosedFirst = false;
        QTimer::singleShot(0, tool, [tool] { tool->close(); });
        QTimer::singleShot(50, &main, [&] {
            toolClosedFirst = true;
            main.close();
        });
        QTimer::singleShot(10000, &main, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(toolClosedFirst);
    }

    // Headless a preset with a missing video opens with that input offline
    // and nothing asks.
    void handedOverPresetOpensHeadless()
    {
        QTemporaryDir dir;
        const QString path = presetWithMissingVideo(dir);
        Engine engine(std::make_shared<ManualClock>());
        ui::PanelContext context(engine);
        ui::MainWindow main(context);
        main.openFromShell(ui::fileopen::ShellRequest{path, 0, true});
        QCOMPARE(engine.presetPath(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(engine.state().inputs.size(), 2);
        QVERIFY(engine.state().inputs.at(1).fileMissing);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
