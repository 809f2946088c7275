// The main window's shell: the main window as start-up builds it (title,
// size, central colour of the theme), its status texts in the log, how its
// close ends the run and the operator's opens of handed-over preset files;
// the splash screen's steps, its dialog rule and its timing on a manual
// clock; the missing files dialog and the save question, answered through
// activeModalWidget(). Offscreen nothing asks; the runs on a display (CTest
// runs them under xvfb-run) check the splash's place and the missing files
// question over the main window.
#include "engine/engine.h"
#include "engine/preset/presetfiles.h"
#include "engine/settings/settings.h"
#include "i18n/fonts.h"
#include "ui/fileopen/fileopen.h"
#include "ui/kit/display.h"
#include "ui/kit/panelcontext.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/splashscreen.h"
#include "ui/shell/tests/shellrig.h"
#include "ui/shell/topbar.h"
#include "ui/theme/panelbutton.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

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

// Runs `answer` on the next modal window other than `besides` that shows,
// polled on zero-time timers for at most 5 s.
void whenModal(std::function<void(QWidget*)> answer, QWidget* besides = nullptr, qint64 deadline = 0)
{
    if (deadline == 0)
        deadline = QDateTime::currentMSecsSinceEpoch() + 5000;
    QTimer::singleShot(0, [answer = std::move(answer), besides, deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == besides) {
            if (QDateTime::currentMSecsSinceEpoch() < deadline)
                whenModal(std::move(answer), besides, deadline);
            return;
        }
        answer(modal);
    });
}

// Picks a file or folder in Qt's own file dialog, as the operator would
// with "모든 파일 (*)".
void choose(QWidget* modal, const QString& path)
{
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    QVERIFY(chooser);
    if (chooser->fileMode() != QFileDialog::Directory)
        chooser->selectNameFilter(chooser->nameFilters().constLast());
    chooser->selectFile(path);
    static_cast<QDialog*>(chooser)->accept();
}

QPushButton* buttonNamed(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

preset::MissingFile missing(int index, const QString& title, const QString& file)
{
    preset::MissingFile entry;
    entry.index = index;
    entry.title = title;
    entry.file = file;
    return entry;
}

QColor rowColour(const QTableWidget* table, int row)
{
    return table->item(row, 2)->foreground().color();
}

// A shown main window over an engine with a new production.
struct Shown {
    Engine engine{std::make_shared<ManualClock>()};
    ui::PanelContext context{engine};
    ui::MainWindow window{context};
    Shown()
    {
        engine.newProduction();
        window.show();
    }
};

} // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A close writes the last preset and the window's geometry: into the
        // test locations, not the user's.
        QVERIFY(settingsDir_.isValid());
        test::useTestLocations(settingsDir_.path());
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

    void splashWanted();
    void splashSteps();
    void splashStepsAsideForDialogs();
    void splashStaysAtLeast900ms();
    void missingFilesDialog();
    void missingFilesInAFolder();
    void missingFilesFromAnotherComputer();
    void saveQuestion_data();
    void saveQuestion();
    void splashOnADisplay();
    void missingFilesOnADisplay();
    void barsOnTheMainWindow();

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

private:
    QTemporaryDir settingsDir_;
};

void ShellTest::splashWanted()
{
    QVERIFY(!ui::SplashScreen::wanted(true));
    QVERIFY(!ui::SplashScreen::wanted(false)); // offscreen
}

void ShellTest::splashSteps()
{
    auto clock = std::make_shared<ManualClock>();
    QPointer<ui::SplashScreen> splash = new ui::SplashScreen(QStringLiteral("0.1.29"), clock);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowTitle(), QStringLiteral("ZEVO"));
    QCOMPARE(splash->size(), QSize(520, 300));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->message(), QStringLiteral("시작하는 중…"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(splash->pos(), QPoint((area.left() + area.right()) / 2 - 260, (area.top() + area.bottom()) / 2 - 150));
    QCOMPARE(splash->progress(), 0.0);
    QImage picture = splash->grab().toImage();
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);              // outside the rounded corner
    QCOMPARE(picture.pixelColor(100, 249), QColor("#171a1f")); // no line yet

    splash->showStep(QStringLiteral("a"), 0.5);
    splash->showStep(QStringLiteral("b"), 0.3);
    QCOMPARE(splash->progress(), 0.5);
    QCOMPARE(splash->message(), QStringLiteral("b"));
    picture = splash->grab().toImage();
    QVERIFY(picture.pixelColor(200, 249).blue() > 200);     // the line up to 260 px
    QCOMPARE(picture.pixelColor(300, 249), QColor("#171a1f"));
    splash->showStep(QStringLiteral("c"), 1.5);
    QCOMPARE(splash->progress(), 1.0);
    QVERIFY(splash->grab().toImage().pixelColor(510, 249).blue() > 200);
    delete splash;
}

void ShellTest::splashStepsAsideForDialogs()
{
    QPointer<ui::SplashScreen> splash = new ui::SplashScreen(QStringLiteral("0.1.29"));
    splash->resume(); // nothing hidden: nothing to do
    QVERIFY(splash->isVisible());
    QDialog question;
    question.show();
    QVERIFY(!splash->isVisible());
    QVERIFY(splash->hiddenForDialog());
    QDialog another;
    another.show(); // hidden already: nothing changes
    QVERIFY(splash->hiddenForDialog());
    QWidget plain;
    plain.show();
    splash->resume();
    QVERIFY(splash->isVisible());
    QVERIFY(!splash->hiddenForDialog());
    splash->finish(nullptr);
    QDialog late;
    late.show(); // after finish the splash no longer watches
    QVERIFY(!splash->hiddenForDialog());
    QTRY_VERIFY(!splash);
}

void ShellTest::splashStaysAtLeast900ms()
{
    auto clock = std::make_shared<ManualClock>(5000);
    Engine engine(std::make_shared<ManualClock>());
    ui::PanelContext context(engine);
    auto closeTimer = [](QObject* splash) { return splash->findChild<QTimer*>(QStringLiteral("zevoSplashClose")); };

    // Finished 200 ms after it appeared: it waits 700 ms more.
    QPointer<ui::SplashScreen> early = new ui::SplashScreen(QStringLiteral("0.1.29"), clock);
    QVERIFY(!closeTimer(early));
    clock->advance(200);
    auto* window = new ui::MainWindow(context);
    early->finish(window);
    QCOMPARE(early->progress(), 1.0);
    QTimer* timer = closeTimer(early);
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 700);
    QCoreApplication::processEvents();
    QVERIFY(early && early->isVisible());
    // The main window goes before the close: the splash still closes and
    // touches nothing else.
    delete window;
    QMetaObject::invokeMethod(timer, "timeout"); // the 700 ms are up
    QTRY_VERIFY(!early);

    // Finished after 2 s: it closes on the next turn of the event loop.
    QPointer<ui::SplashScreen> late = new ui::SplashScreen(QStringLiteral("0.1.29"), clock);
    clock->advance(2000);
    ui::MainWindow main(context);
    late->finish(&main);
    QCOMPARE(closeTimer(late)->interval(), 0);
    QTRY_VERIFY(!late);
}

void ShellTest::missingFilesDialog()
{
    QTemporaryDir dir;
    const QString found = dir.filePath(QStringLiteral("found"));
    touch(found + "/clip.mp4");
    touch(found + "/other.mov");
    QList<preset::MissingFile> files{missing(0, "카메라 앵글", dir.filePath("a/clip.mp4")),
                                     missing(2, "같은 이름", dir.filePath("b/clip.mp4")),
                                     missing(3, "다른 파일", dir.filePath("c/other.mov")),
                                     missing(4, "없는 것", dir.filePath("d/none.png"))};
    ui::MissingFilesDialog dialog(files);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("없는 파일"));
    QCOMPARE(dialog.size(), QSize(760, 360));
    QTableWidget* table = dialog.table();
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("입력"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("파일"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("상태"));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("카메라 앵글"));
    QCOMPARE(table->item(0, 1)->text(), QDir::toNativeSeparators(dir.filePath("a/clip.mp4")));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("없음"));
    QCOMPARE(rowColour(table, 0), QColor(224, 80, 80));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // "파일 찾기..." without a current row locates the first row; the other
    // missing files in the chosen file's folder are found with it.
    table->setCurrentIndex(QModelIndex());
    QCOMPARE(table->currentRow(), -1);
    QString asked;
    QStringList filters;
    whenModal(
        [&](QWidget* modal) {
            asked = modal->windowTitle();
            filters = qobject_cast<QFileDialog*>(modal)->nameFilters();
            choose(modal, found + "/clip.mp4");
        },
        &dialog);
    QTest::mouseClick(buttonNamed(&dialog, QStringLiteral("파일 찾기...")), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("clip.mp4 찾기"));
    QCOMPARE(filters, QStringList({"clip.mp4", "모든 파일 (*)"}));
    QCOMPARE(files.at(0).found, QDir::cleanPath(found + "/clip.mp4"));
    QCOMPARE(files.at(1).found, QDir::cleanPath(found + "/clip.mp4"));
    QCOMPARE(files.at(2).found, QDir::cleanPath(found + "/other.mov"));
    QVERIFY(files.at(3).found.isEmpty());
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(table->item(row, 2)->text(), QStringLiteral("찾음"));
        QCOMPARE(rowColour(table, row), QColor(92, 192, 92));
    }
    QCOMPARE(table->item(1, 1)->text(), QDir::toNativeSeparators(QDir::cleanPath(found + "/clip.mp4")));

    // A double click locates its row; a file of another name is taken.
    touch(dir.filePath("elsewhere/picture.jpg"));
    whenModal([&](QWidget* modal) { choose(modal, dir.filePath("elsewhere/picture.jpg")); }, &dialog);
    QWidget* viewport = table->viewport();
    const QPoint cell = table->visualItemRect(table->item(3, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell);
    QCOMPARE(files.at(3).found, QDir::cleanPath(dir.filePath("elsewhere/picture.jpg")));
    QCOMPARE(table->item(3, 2)->text(), QStringLiteral("찾음"));

    // Cancelled: what it located stays in the caller's list.
    dialog.hide(); // exec() makes only a hidden dialog modal
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(!files.at(0).found.isEmpty());
}

void ShellTest::missingFilesInAFolder()
{
    QTemporaryDir dir;
    touch(dir.filePath("all/a.mp4"));
    touch(dir.filePath("all/b.png"));
    QDir().mkpath(dir.filePath("none"));
    QList<preset::MissingFile> files{missing(0, "a", dir.filePath("x/a.mp4")), missing(1, "b", dir.filePath("y/b.png"))};
    ui::MissingFilesDialog dialog(files);
    dialog.show();

    // A folder with none of them: the information box.
    QString information;
    whenModal(
        [&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("파일이 있는 폴더"));
            choose(modal, dir.filePath("none"));
            whenModal(
                [&](QWidget* box) {
                    auto* message = qobject_cast<QMessageBox*>(box);
                    QVERIFY(message);
                    information = message->windowTitle() + "|" + message->text();
                    message->accept();
                },
                &dialog);
        },
        &dialog);
    QTest::mouseClick(buttonNamed(&dialog, QStringLiteral("폴더에서 모두 찾기...")), Qt::LeftButton);
    QCOMPARE(information, QStringLiteral("없는 파일|이 폴더에서 같은 이름의 파일을 찾지 못했습니다."));
    QVERIFY(files.at(0).found.isEmpty());

    // A folder with all of them turns every row green.
    whenModal([&](QWidget* modal) { choose(modal, dir.filePath("all")); }, &dialog);
    dialog.locateFolder();
    QCOMPARE(dialog.table()->item(0, 2)->text(), QStringLiteral("찾음"));
    QCOMPARE(dialog.table()->item(1, 2)->text(), QStringLiteral("찾음"));

    // "열기" is the default: Return accepts.
    dialog.hide();
    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

// A production saved on another computer keeps its paths with backslashes:
// the file of a row is looked for by the name after the last one, in a
// folder and by "파일 찾기...", whose filter is that name.
void ShellTest::missingFilesFromAnotherComputer()
{
    QTemporaryDir dir;
    touch(dir.filePath("media/pic.png"));
    touch(dir.filePath("media/clip.mp4"));
    QList<preset::MissingFile> files{missing(0, "pic.png", QStringLiteral("D:\\show\\media\\pic.png")),
                                     missing(1, "clip", QStringLiteral("\\\\studio\\share/clip.mp4"))};
    ui::MissingFilesDialog dialog(files);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QStringList filters;
    QString asked;
    whenModal(
        [&](QWidget* modal) {
            asked = modal->windowTitle();
            filters = qobject_cast<QFileDialog*>(modal)->nameFilters();
            static_cast<QDialog*>(modal)->reject();
        },
        &dialog);
    dialog.table()->setCurrentCell(0, 0);
    QTest::mouseClick(buttonNamed(&dialog, QStringLiteral("파일 찾기...")), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("pic.png 찾기"));
    QCOMPARE(filters, QStringList({"pic.png", "모든 파일 (*)"}));

    // A box after the folder ("none found") would show before the click
    // returns; it is noted and closed. The watch ends with the click.
    auto watching = std::make_shared<bool>(true);
    QString told;
    whenModal(
        [&, watching](QWidget* modal) {
            choose(modal, dir.filePath("media"));
            whenModal(
                [&told, watching](QWidget* box) {
                    if (!*watching)
                        return;
                    told = box->windowTitle();
                    static_cast<QDialog*>(box)->accept();
                },
                &dialog);
        },
        &dialog);
    QTest::mouseClick(buttonNamed(&dialog, QStringLiteral("폴더에서 모두 찾기...")), Qt::LeftButton);
    *watching = false;
    QCOMPARE(told, QString());
    QCOMPARE(files.at(0).found, QDir::cleanPath(dir.filePath("media/pic.png")));
    QCOMPARE(files.at(1).found, QDir::cleanPath(dir.filePath("media/clip.mp4")));
    QCOMPARE(dialog.table()->item(0, 2)->text(), QStringLiteral("찾음"));
    QCOMPARE(dialog.table()->item(1, 2)->text(), QStringLiteral("찾음"));
}

void ShellTest::saveQuestion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("save") << "" << "저장" << 0;
    QTest::newRow("don't save") << "/shows/evening.zevo" << "저장 안 함" << 1;
    QTest::newRow("cancel") << "" << "취소" << 2;
    QTest::newRow("escape") << "/shows/evening.zevo" << "Escape" << 2;
    QTest::newRow("return") << "" << "Return" << 0;
}
void ShellTest::saveQuestion()
{
    QFETCH(QString, path);
    QFETCH(QString, press);
    QFETCH(int, answer);
    QString asked;
    whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        asked = box->windowTitle() + "|" + box->text();
        if (press == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == "Return")
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(buttonNamed(box, press), Qt::LeftButton);
    });
    QCOMPARE(ui::askSaveChanges(nullptr, path), answer);
    const QString name = path.isEmpty() ? QStringLiteral("새 프리셋") : QStringLiteral("evening.zevo");
    QCOMPARE(asked, "프리셋|" + name + "의 변경 내용을 저장할까요?");
}

void ShellTest::splashOnADisplay()
{
    if (!ui::hasDisplay())
        QSKIP("needs a display: CTest runs it under xvfb-run");
    QVERIFY(ui::SplashScreen::wanted(false));
    qputenv("ZEVO_NO_SPLASH", "1");
    QVERIFY(!ui::SplashScreen::wanted(false));
    qputenv("ZEVO_NO_SPLASH", "0");
    QVERIFY(ui::SplashScreen::wanted(false));
    qunsetenv("ZEVO_NO_SPLASH");
    QPointer<ui::SplashScreen> splash = new ui::SplashScreen(QStringLiteral("0.1.29"));
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(splash->geometry(), QRect((screen.left() + screen.right()) / 2 - 260,
                                       (screen.top() + screen.bottom()) / 2 - 150, 520, 300));
    QCOMPARE(splash->windowTitle(), QStringLiteral("ZEVO"));
    delete splash;
}

// On a display the operator is asked over the main window: Escape cancels
// the open, Return opens with the input offline.
void ShellTest::missingFilesOnADisplay()
{
    if (!ui::hasDisplay())
        QSKIP("needs a display: CTest runs it under xvfb-run");
    QTemporaryDir dir;
    const QString path = presetWithMissingVideo(dir);
    Shown shown;
    Engine& engine = shown.engine;
    ui::MainWindow& main = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QList<QUuid> before{engine.state().inputs.at(0).key, engine.state().inputs.at(1).key};

    QString asked;
    whenModal([&](QWidget* modal) {
        asked = modal->windowTitle();
        QCOMPARE(modal->parentWidget(), &main);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    main.openFromShell(ui::fileopen::ShellRequest{path, 0, true});
    QCOMPARE(asked, QStringLiteral("없는 파일"));
    QCOMPARE(engine.state().inputs.size(), 2);
    QCOMPARE(engine.state().inputs.at(0).key, before.at(0));
    QVERIFY(engine.presetPath().isEmpty());

    whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    main.openFromShell(ui::fileopen::ShellRequest{path, 0, true});
    QCOMPARE(engine.presetPath(), QFileInfo(path).absoluteFilePath());
    QVERIFY(engine.state().inputs.at(1).fileMissing);
}

// The top bar across the top, the footer above the status bar's 22 pixels,
// the preset menu under the file button, and the save status following the
// engine from construction on; offscreen and on a display.
void ShellTest::barsOnTheMainWindow()
{
    theme::setTheme(QStringLiteral("graphite"));
    theme::apply(*qApp);
    Shown shown;
    Engine& engine = shown.engine;
    ui::MainWindow& main = shown.window;
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ui::TopBar& top = *main.topBar();
    ui::FooterBar& footer = *main.footerBar();
    QCOMPARE(top.geometry(), QRect(0, 0, 1600, 28));
    QCOMPARE(footer.geometry(), QRect(0, 848, 1600, 30));
    QCOMPARE(top.presetName(), QStringLiteral("새 프로젝트"));
    QVERIFY(!top.refreshDue());

    const theme::Palette& pal = theme::palette();
    QImage shot = main.grab().toImage();
    QCOMPARE(shot.pixelColor(6, 14), QColor("#2ec4b6")); // the file button's outline
    QCOMPARE(shot.pixelColor(3, 14), pal.bar);
    QCOMPARE(shot.pixelColor(500, 27), pal.bar);
    QCOMPARE(shot.pixelColor(500, 28), pal.window);
    const int gap = (footer.playListButton->geometry().right() + footer.overlayButton->x()) / 2;
    QCOMPARE(shot.pixelColor(gap, 847), pal.window);
    QCOMPARE(shot.pixelColor(gap, 848), pal.bar);
    QCOMPARE(shot.pixelColor(gap, 877), pal.bar);

    // The preset menu opens under the file button; Escape closes it.
    QTest::mouseClick(top.fileButton, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activePopupWidget(), top.fileMenu);
    QVERIFY(top.fileButton->menuOpen);
    QCOMPARE(top.fileMenu->geometry().topLeft(), top.fileButton->mapToGlobal(QPoint(0, top.fileButton->height())));
    QStringList entries;
    for (QAction* action : top.fileMenu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries, QStringList({"새로 만들기", "열기...", "최근에 연 것", "마지막 자동 저장본 열기", "-", "저장",
                                   "다른 이름으로 저장...", "번들로 저장"}));
    QVERIFY(!top.bundleAction->isEnabled());
    QTest::keyClick(top.fileMenu, Qt::Key_Escape);
    QTRY_VERIFY(!top.fileMenu->isVisible());
    QVERIFY(!top.fileButton->menuOpen);

    // A change shows "저장 안 됨" in orange at the next tick.
    QVERIFY(engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#336699")).ok);
    top.statusTick();
    QTRY_COMPARE(top.statusText(), QStringLiteral("저장 안 됨"));
    shot = main.grab().toImage();
    bool orange = false;
    const QRect status = top.statusRect();
    for (int x = status.left(); x <= status.right() && !orange; ++x)
        for (int y = status.top(); y <= status.bottom() && !orange; ++y)
            orange = shot.pixelColor(x, y) == QColor("#ee880e");
    QVERIFY(orange);
}

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
