#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "render/renderengine.h"
#include "ui/desk/fullscreenoutput.h"
#include "ui/desk/overlayhints.h"
#include "ui/desk/overlaysettingsdialog.h"
#include "ui/desk/playlistwindow.h"
#include "ui/fileopen/fileopen.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/topbar.h"
#include "ui/shell/statusbarview.h"
#include "ui/theme/callfunction.h"
#include "ui/theme/display.h"
#include "ui/theme/padlock.h"
#include "ui/theme/panelcontext.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

namespace tolv::ui {

MainWindow::MainWindow(PanelContext& context, QWidget* parent)
    : QMainWindow(parent)
    , context_(context)
{
    setWindowTitle(QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(), Settings::appVersion()));
    resize(1600, 900);
    setMinimumSize(1000, 620);
    setAcceptDrops(true);

    // The panels are placed on it by hand; its background is the theme's
    // window colour (the application palette's Window).
    central_ = new QWidget(this);
    central_->setAutoFillBackground(true);
    central_->installEventFilter(this);
    setCentralWidget(central_);

    topBar_ = new TopBar(central_);
    footerBar_ = new FooterBar(central_);
    topBar_->watchPreset(context_.engine());
    // The overlay channels dialog runs modally over the window; the play
    // list button's arrow opens the one play list window.
    connect(footerBar_->overlayButton, &PanelButton::clicked, this, [this] {
        OverlaySettingsDialog dialog(context_, this);
        dialog.exec();
    });
    connect(footerBar_->playListButton, &PanelButton::arrowClicked, this,
            [this] { PlayListWindow::openFor(context_, this); });
    if (RenderEngine* render = context_.service<RenderEngine>())
        statusBar_ = new StatusBarView(*render, context_.engine().settings().formatLabel(), central_);
    // The other windows' feedback, and the overlay hints, reach the status
    // bar while the window lives.
    const auto statusSink = [window = QPointer<MainWindow>(this)](const QString& text, int ms) {
        if (window)
            window->showStatusMessage(text, ms);
    };
    context_.setStatusSink(statusSink);
    overlayHints_ = new OverlayHints(context_, statusSink, this);

    // On a display the operator is asked about the missing media files of a
    // preset being opened from the windows; headless they go offline.
    if (hasDisplay()) {
        context_.engine().setMissingFilesHandler([this](QList<preset::MissingFile>& files) {
            MissingFilesDialog dialog(files, this);
            return dialog.exec() == QDialog::Accepted;
        });
        installsHandler_ = true;
    }

    fullscreenOutput_ = new FullscreenOutput(context_, this, 1);
    connect(fullscreenOutput_, &FullscreenOutput::message, this,
            [this](const QString& text) { showStatusMessage(text, 8000); });
    fullscreenOutput_->applySettings(context_.engine().settings());
    // Keys typed anywhere in the application.
    QCoreApplication::instance()->installEventFilter(this);
    relayout();
}

MainWindow::~MainWindow()
{
    context_.setStatusSink({});
    if (installsHandler_)
        context_.engine().setMissingFilesHandler({});
}

void MainWindow::openFromShell(const fileopen::ShellRequest& request)
{
    fileopen::openFromShell(context_.engine(), request, padlock());
}

void MainWindow::relayout()
{
    const int w = central_->width();
    const int h = central_->height();
    const int usableH = h - 22;
    topBar_->setGeometry(0, 0, w, 28);
    footerBar_->setGeometry(0, usableH - 30, w, 30);
    if (statusBar_)
        statusBar_->setGeometry(0, h - 22, w, 22);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::showStatusMessage(const QString& text, int ms)
{
    lastStatus_ = text;
    qInfo("Status: %s", qPrintable(text));
    if (statusBar_)
        statusBar_->showMessage(text, ms);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && fullscreenOutput_ && fullscreenOutput_->coversMainWindow() && !QApplication::activeModalWidget()) {
        callFunction(context_.engine(), QStringLiteral("FullscreenOff"));
        return true;
    }
    if (watched == central_ && event->type() == QEvent::Resize)
        relayout();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setOutputs(media::OutputManager* outputs, OutputFrames* frames)
{
    context_.provide(outputs);
    context_.provide(frames);
    if (!secondFullscreenOutput_) {
        secondFullscreenOutput_ = new FullscreenOutput(context_, this, 2, frames);
        secondFullscreenOutput_->applySettings(context_.engine().settings());
    } else {
        secondFullscreenOutput_->setOutputFrames(frames);
    }
    fullscreenOutput_->setOutputFrames(frames);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        for (FullscreenOutput* output : {fullscreenOutput_, secondFullscreenOutput_}) {
            if (output)
                output->setMainMinimised(isMinimized());
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::showFullscreenMenu(QWidget* anchor)
{
    const int display =
        FullscreenOutput::numberOf(FullscreenOutput::screenFor(context_.engine().settings().display.fullscreenDisplay));
    QMenu menu(this);
    QMenu* sources = menu.addMenu(tr("디스플레이 %1").arg(display));
    auto* group = new QActionGroup(&menu);
    for (const QString& source : {QStringLiteral("Output"), QStringLiteral("Preview")}) {
        QAction* action = sources->addAction(source);
        action->setCheckable(true);
        action->setChecked(context_.engine().state().fullscreenSource == source);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, source] { context_.dispatch(QStringLiteral("SetOutputFullscreen"), QString(), source); });
    }
    sources->addSeparator();
    sources->addAction(tr("MultiView · Mix · 입력 (다음 단계)"))->setEnabled(false);
    menu.addSeparator();
    // The settings window comes later; until then its entry cannot be chosen.
    menu.addAction(tr("디스플레이 설정..."))->setEnabled(false);
    menu.exec(anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos());
}

void MainWindow::setReplay(replay::ReplayManager* replay)
{
    context_.provide(replay);
}

} // namespace tolv::ui

#include "moc_mainwindow.cpp"
