#include "ui/shell/startup_ui.h"

#include "engine/engine.h"
#include "ui/fileopen/fileopen.h"
#include "ui/theme/panelcontext.h"

#include <QUrl>

namespace tolv {
namespace ui {

MainWindow::MainWindow(PanelContext& context, QWidget*)
    : context_(context)
{
}

void MainWindow::openFromShell(const fileopen::ShellRequest& request)
{
    if (request.file.isEmpty())
        return; // "come to the front": there is no window to raise
    const fileopen::Check verdict = fileopen::check(context_.engine(), request.file, false, request.atStartup);
    if (verdict.status != fileopen::Check::CanOpen || verdict.confirm) {
        qWarning("Preset not opened: %s (check %d%s%s)", qPrintable(request.file), verdict.status,
                 verdict.detail.isEmpty() ? "" : ": ", qPrintable(verdict.detail));
        return;
    }
    const FunctionResult result = context_.dispatch(QStringLiteral("OpenPreset"), QString(), request.file);
    if (!result.ok)
        qWarning("Preset not opened: %s (%s)", qPrintable(request.file), qPrintable(result.message));
}

MainWindow::~MainWindow() = default;

void MainWindow::setOutputs(media::OutputManager* outputs, OutputFrames* frames)
{
    outputs_ = outputs;
    frames_ = frames;
}

void MainWindow::showStatusMessage(const QString& text, int)
{
    lastStatus_ = text;
    qInfo("Status: %s", qPrintable(text));
}

bool SplashScreen::wanted(bool)
{
    return false;
}

SplashScreen::SplashScreen(const QString&) {}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showStep(const QString&, double progress)
{
    progress_ = qBound(progress_, progress, 1.0);
}

void SplashScreen::finish(QObject*)
{
    progress_ = 1.0;
    deleteLater();
}

namespace layoutui {
namespace {
ThumbnailProvider& provider()
{
    static ThumbnailProvider installed;
    return installed;
}
} // namespace

void setThumbnails(ThumbnailProvider thumbnails)
{
    provider() = std::move(thumbnails);
}

ThumbnailProvider thumbnails()
{
    return provider();
}
} // namespace layoutui

namespace livepenui {
QImage backgroundFor(const Engine&, const MediaCache&, const QUuid&, quint64*)
{
    return QImage();
}
} // namespace livepenui

} // namespace ui

} // namespace tolv

#include "moc_startup_ui.cpp"
