#include "ui/shell/startup_ui.h"

#include "livepen/livepenarea.h"
#include "ui/theme/inputform.h"

#include <QCoreApplication>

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

InputForm* createForm(QWidget* parent)
{
    return makeNoteForm(QCoreApplication::translate("tolv::ui::livepenui", "%1: 준비 중").arg(livepen::displayName()),
                        parent);
}
} // namespace livepenui

} // namespace ui

} // namespace tolv
