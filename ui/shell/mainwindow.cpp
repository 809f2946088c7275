#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "ui/fileopen/fileopen.h"
#include "ui/shell/missingfiles.h"
#include "ui/theme/display.h"
#include "ui/theme/padlock.h"
#include "ui/theme/panelcontext.h"

#include <QCloseEvent>
#include <QCoreApplication>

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
    setCentralWidget(central_);

    // On a display the operator is asked about the missing media files of a
    // preset being opened from the windows; headless they go offline.
    if (hasDisplay()) {
        context_.engine().setMissingFilesHandler([this](QList<preset::MissingFile>& files) {
            MissingFilesDialog dialog(files, this);
            return dialog.exec() == QDialog::Accepted;
        });
        installsHandler_ = true;
    }
}

MainWindow::~MainWindow()
{
    if (installsHandler_)
        context_.engine().setMissingFilesHandler({});
}

void MainWindow::openFromShell(const fileopen::ShellRequest& request)
{
    fileopen::openFromShell(context_.engine(), request, padlock());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::showStatusMessage(const QString& text, int)
{
    lastStatus_ = text;
    qInfo("Status: %s", qPrintable(text));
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
