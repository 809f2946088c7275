#include "ui/shell/startup_ui.h"

namespace tolv {
namespace ui {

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
