// The preset file flows of the main window: new, open, open recent, open
// the last autosave, save, save as, files handed over by the system, the
// recent list, the autosave and the close.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "ui/fileopen/fileopen.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/dialog.h"
#include "ui/kit/display.h"
#include "ui/kit/padlock.h"
#include "ui/kit/panelcontext.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/topbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace tolv::ui {

namespace {

// The list under this key is kept newest first.
const QString kRecentKey = QStringLiteral("presets/recent");
constexpr int kRecentLimit = 10;

// False for a folder as well as for a path that no longer exists.
bool isRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

// Must run once, after the top bar is made: a second call would connect the signals again, and one
// click would then run its flow twice.
void MainWindow::connectPresetFlows()
{
    // Headless nobody answers: no file is chosen and a changed production
    // is let go unsaved (the close still writes the last preset).
    dialogs.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        return hasDisplay() ? QFileDialog::getOpenFileName(parent, title, folder, filter) : QString();
    };
    dialogs.saveFile = [](QWidget* parent, const QString& title, const QString& place, const QString& filter) {
        return hasDisplay() ? QFileDialog::getSaveFileName(parent, title, place, filter) : QString();
    };
    dialogs.saveQuestion = [](QWidget* parent, const QString& path) {
        // The 1 is the "don't save" answer of askSaveChanges(), which confirmDiscardChanges()
        // takes as leave to go on.
        return hasDisplay() ? askSaveChanges(parent, path) : 1;
    };

    connect(topBar_->newAction, &QAction::triggered, this, &MainWindow::newPreset);
    connect(topBar_->openAction, &QAction::triggered, this, &MainWindow::openPresetDialog);
    // Refilled just before it shows, so the entries match the padlock and the disk at that moment.
    connect(topBar_->recentMenu, &QMenu::aboutToShow, this, [this] { fillRecentMenu(topBar_->recentMenu); });
    connect(topBar_->saveAction, &QAction::triggered, this, &MainWindow::savePreset);
    connect(topBar_->saveAsAction, &QAction::triggered, this, &MainWindow::savePresetAs);
    connect(topBar_->lastAutosaveAction, &QAction::triggered, this, &MainWindow::openLastPreset);
    // Recent files are recorded here rather than in the open and save flows. A production without
    // a file has an empty path and is not listed.
    connect(&context_.engine(), &Engine::presetChanged, this, [this] {
        if (!context_.engine().presetPath().isEmpty())
            addRecent(context_.engine().presetPath());
    });
    // One minute, in milliseconds. Setting the interval does not start the timer.
    autosaveTimer_.setInterval(60000);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] {
        if (interactive)
            autosaveLast();
    });
}

// True means the caller may replace or close the production. It asks only when there are unsaved
// changes.
bool MainWindow::confirmDiscardChanges()
{
    if (!context_.engine().presetDirty())
        return true;
    switch (dialogs.saveQuestion(this, context_.engine().presetPath())) {
    case 0:
        // A failed save, or a save-as dialog that was cancelled, gives false and so stops the
        // caller too; the changes are not lost.
        return savePreset();
    case 1:
        return true;
    default:
        return false;
    }
}

void MainWindow::newPreset()
{
    // Checked before the save question, so the operator is not asked about a step that cannot
    // follow.
    if (context_.engine().state().recording) {
        showStatusMessage(tr("녹화 중에는 새 프리셋을 만들 수 없습니다"), 4000);
        return;
    }
    if (confirmDiscardChanges())
        callFunction(context_.engine(), QStringLiteral("NewPreset"));
}

void MainWindow::openPresetDialog()
{
    if (padlock()) {
        showStatusMessage(tr("잠금 상태에서는 프리셋을 열 수 없습니다"), 4000);
        return;
    }
    // Nothing is discarded yet: after "don't save", cancelling the file dialog below still leaves
    // the production as it was.
    if (!confirmDiscardChanges())
        return;
    // Read after the question, because saving there may have just given the production its first
    // path.
    const QString current = context_.engine().presetPath();
    const QString folder = current.isEmpty() ? documentsFolder() : QFileInfo(current).absolutePath();
    const QString path
        = dialogs.openFile(this, tr("프리셋 열기"), folder, tr("ZEVO 프리셋 (*.zevo *.tolv);;모든 파일 (*)"));
    if (!path.isEmpty())
        openPresetFile(path);
}

void MainWindow::openLastPreset()
{
    if (padlock()) {
        showStatusMessage(tr("잠금 상태에서는 마지막 프리셋을 열 수 없습니다"), 4000);
        return;
    }
    // The file is looked for before the save question, so a missing autosave costs the operator no
    // answer.
    if (!isRegularFile(Engine::lastPresetPath())) {
        showStatusMessage(tr("자동 저장된 마지막 프리셋이 아직 없습니다"), 4000);
        return;
    }
    if (confirmDiscardChanges() && callFunction(context_.engine(), QStringLiteral("LastPreset")).ok)
        showStatusMessage(tr("마지막으로 자동 저장된 프리셋을 열었습니다"), 4000);
}

// Checks neither the padlock nor unsaved changes; callers do both before they get here.
bool MainWindow::openPresetFile(const QString& path)
{
    const FunctionResult result = callFunction(context_.engine(), QStringLiteral("OpenPreset"), QString(), path);
    if (!result.ok)
        return false;
    // A successful result can still carry a message. Anything but an empty or the standard success
    // text is reported as opened with offline inputs.
    if (result.message.isEmpty() || result.message == successMessage())
        showStatusMessage(tr("프리셋을 열었습니다: %1").arg(QFileInfo(path).fileName()), 6000);
    else
        showStatusMessage(tr("프리셋을 열었습니다. 찾지 못한 파일의 입력은 오프라인입니다."), 6000);
    return true;
}

// Takes a file handed over by the system through the checks in order: can it open, may it replace
// what is on air, may the changes go. The first refusal ends it with false.
bool MainWindow::openFromShell(const fileopen::ShellRequest& request)
{
    // Headless nobody answers a box: what needs no question opens, the
    // rest is logged.
    if (!hasDisplay())
        return fileopen::openFromShell(context_.engine(), request, padlock());
    bringToFront();
    if (request.file.isEmpty())
        return false;
    // Kept in a local because the log calls below use its constData(), which is valid only while
    // the array lives.
    const QByteArray name = QDir::toNativeSeparators(request.file).toLocal8Bit();
    const fileopen::Check verdict = fileopen::check(context_.engine(), request.file, padlock(), request.atStartup);
    if (verdict.status != fileopen::Check::CanOpen) {
        qInfo("Open %s from the system: not opened (problem %d: %s)", name.constData(), verdict.status,
              qPrintable(verdict.detail));
        // The pointer deletes the box at the end of this block, although the window is its parent;
        // otherwise each refused file would leave a box behind until the window goes.
        std::unique_ptr<QMessageBox> box(fileopen::problemBox(this, verdict, request.file));
        box->exec();
        return false;
    }
    // Asked before the save question, so a refusal here leaves the production unsaved and
    // untouched.
    if (verdict.confirm) {
        qInfo("Open %s from the system: on air (%s%s), asking", name.constData(),
              qPrintable(verdict.liveOutputs.join(QLatin1Char(','))), verdict.programPicture ? " PGM picture" : "");
        std::unique_ptr<QMessageBox> box(fileopen::onAirBox(this, verdict, request.file));
        box->exec();
        if (!fileopen::accepted(*box)) {
            qInfo("Open %s from the system: cancelled on air", name.constData());
            showStatusMessage(tr("방송 중이라 프리셋을 열지 않았습니다: %1").arg(QFileInfo(request.file).fileName()),
                              6000);
            return false;
        }
    }
    if (!confirmDiscardChanges())
        return false;
    const bool opened = openPresetFile(request.file);
    qInfo("Open %s from the system%s: %s", name.constData(), request.atStartup ? " (start-up)" : "",
          opened ? "opened" : "not opened");
    // The count includes the file that was opened: two skipped files are reported as three. It is
    // shown after openPresetFile() has put up its own message, so that this one stays.
    if (opened && request.skipped > 0)
        showStatusMessage(tr("프리셋 %1개를 한꺼번에 열려고 해서 마지막 파일만 열었습니다: %2")
                              .arg(request.skipped + 1)
                              .arg(QFileInfo(request.file).fileName()),
                          8000);
    return opened;
}

// False also when the operator cancels the save-as dialog that a production without a path leads
// to.
bool MainWindow::savePreset()
{
    const QString path = context_.engine().presetPath();
    if (path.isEmpty())
        return savePresetAs();
    const bool saved = callFunction(context_.engine(), QStringLiteral("SavePreset"), QString(), path).ok;
    if (saved)
        showStatusMessage(tr("프리셋을 저장했습니다: %1").arg(QFileInfo(path).fileName()), 4000);
    return saved;
}

bool MainWindow::savePresetAs()
{
    const QString current = context_.engine().presetPath();
    // With no file yet the dialog starts in Documents/ZEVOStorage, made
    // first so that it opens there; else in the file's own folder.
    const QString place = current.isEmpty() ? documentsFolder() + QStringLiteral("/ZEVOStorage") : current;
    const QFileInfo info(place);
    // The empty case is tested by itself because the default folder may not exist yet: isDir()
    // would be false and only Documents would be made. For "/shows/a.zevo" the folder made is
    // "/shows".
    QDir().mkpath(current.isEmpty() || info.isDir() ? place : info.absolutePath());
    const QString title = tr("다른 이름으로 저장");
    // SavePreset adds ".zevo" to a name that ends in neither ".zevo" nor ".xml".
    const QString path = withSaveSuffix(this, title, dialogs.saveFile(this, title, place, tr("ZEVO 프리셋 (*.zevo)")),
                                        {QString::fromLatin1(preset::kPresetSuffix), QStringLiteral(".xml")});
    if (path.isEmpty())
        return false;
    const bool saved = callFunction(context_.engine(), QStringLiteral("SavePreset"), QString(), path).ok;
    // The name shown is read back from the engine, since the saved file can have a suffix that the
    // chosen path lacked.
    if (saved)
        showStatusMessage(tr("프리셋을 저장했습니다: %1").arg(QFileInfo(context_.engine().presetPath()).fileName()),
                          4000);
    return saved;
}

void MainWindow::fillRecentMenu(QMenu* menu)
{
    // Deletes the menu's own actions from the last showing, and their connections with them.
    menu->clear();
    const QStringList recent = QSettings().value(kRecentKey).toStringList();
    for (const QString& path : recent) {
        QAction* action = menu->addAction(QDir::toNativeSeparators(path));
        // A file that is gone stays listed but greyed, so it can be used again once its drive is
        // back.
        action->setEnabled(isRegularFile(path) && !padlock());
        // The path is captured by value, as the list it comes from ends with this function.
        connect(action, &QAction::triggered, this, [this, path] {
            if (confirmDiscardChanges())
                openPresetFile(path);
        });
    }
    if (recent.isEmpty())
        menu->addAction(tr("(최근 프리셋 없음)"))->setEnabled(false);
}

void MainWindow::addRecent(const QString& path)
{
    QSettings store;
    const QStringList stored = store.value(kRecentKey).toStringList();
    QStringList recent = stored;
    // Removing before prepending moves a known path to the front instead of listing it twice. The
    // comparison is by exact text. With ten paths stored, a new one pushes out the last.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentLimit)
        recent.removeLast();
    // The file already first (the same preset opened again) writes nothing:
    // writing the settings file waits for the disk.
    if (recent != stored)
        store.setValue(kRecentKey, recent);
}

void MainWindow::autosaveLast()
{
    // Skipped while the one before still runs: the next one writes the
    // production as it is then.
    autosaveWriter_.autosave(context_.engine(), Engine::lastPresetPath(),
                             [this](bool ok, const QString& error) { autosaveWritten(ok, error); });
}

// Shared by the timed autosave and the write at close. Success is silent, so the status line does
// not change every minute.
void MainWindow::autosaveWritten(bool ok, const QString& error)
{
    if (!ok)
        showStatusMessage(tr("마지막 프리셋 자동 저장 실패: %1").arg(error), 6000);
}

// The questions come first and each can refuse the close; writing the last preset and the window's
// place follows only when all have agreed.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (interactive && !closeAccepted_) {
        if (padlock()) {
            showStatusMessage(tr("잠금 상태에서는 닫을 수 없습니다"), 4000);
            event->ignore();
            return;
        }
        const QStringList live = liveOutputKeys();
        if (!live.isEmpty() && !dialogs.quitWhileLive(this, quitQuestion(live))) {
            event->ignore();
            return;
        }
        if (!confirmDiscardChanges()) {
            event->ignore();
            return;
        }
        // The last preset is always rewritten at close, after a write that
        // still runs, and is on the disk before the window goes.
        autosaveWriter_.writeNow(context_.engine(), Engine::lastPresetPath(),
                                 [this](bool ok, const QString& error) { autosaveWritten(ok, error); });
        // A maximized window leaves the geometry stored earlier as it is, so its normal size is
        // not replaced by the full screen.
        if (settings_.options.rememberWindowPosition && !isMaximized())
            QSettings().setValue(QStringLiteral("window/geometry"), saveGeometry());
        // Set only after the last question. When the recording holds this close back, the next
        // close event skips the questions and the writes and goes straight to the recording check.
        closeAccepted_ = true;
    }
    // The recording's file is written to its end before the program ends;
    // the recording's figures close the window again once it is.
    if (interactive && holdCloseForRecording()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Ends the program even if other windows are still open.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::bringToFront()
{
    // Clears only the minimized flag, so a window that was maximized comes back maximized.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (!isVisible())
        show();
    raise();
    activateWindow();
    // An open modal dialog blocks the main window, so it is raised after it; left behind, it would
    // make the window seem not to respond.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace tolv::ui
