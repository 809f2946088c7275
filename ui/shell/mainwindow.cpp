#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "render/renderengine.h"
#include "ui/fileopen/fileopen.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/missingfiles.h"
#include "ui/shell/topbar.h"
#include "ui/shell/statusbarview.h"
#include "ui/theme/display.h"
#include "ui/theme/padlock.h"
#include "ui/theme/panelcontext.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
    if (RenderEngine* render = context_.service<RenderEngine>())
        statusBar_ = new StatusBarView(*render, context_.engine().settings().formatLabel(), central_);
    // The other windows' feedback reaches the status bar while the window lives.
    context_.setStatusSink([window = QPointer<MainWindow>(this)](const QString& text, int ms) {
        if (window)
            window->showStatusMessage(text, ms);
    });

    // On a display the operator is asked about the missing media files of a
    // preset being opened from the windows; headless they go offline.
    if (hasDisplay()) {
        context_.engine().setMissingFilesHandler([this](QList<preset::MissingFile>& files) {
            MissingFilesDialog dialog(files, this);
            return dialog.exec() == QDialog::Accepted;
        });
        installsHandler_ = true;
    }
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == central_ && event->type() == QEvent::Resize)
        relayout();
    return QMainWindow::eventFilter(watched, event);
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

void MainWindow::setOutputs(media::OutputManager* outputs, OutputFrames* frames)
{
    context_.provide(outputs);
    context_.provide(frames);
}

void MainWindow::setReplay(replay::ReplayManager* replay)
{
    context_.provide(replay);
}

} // namespace tolv::ui

#include "moc_mainwindow.cpp"
