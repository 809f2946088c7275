#include "ui/shell/startup_ui.h"

namespace tolv {
namespace ui {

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

void attach(QWidget*, PanelContext&, QWidget*, QWidget*) {}
} // namespace livepenui

} // namespace ui

} // namespace tolv
