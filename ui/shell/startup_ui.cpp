#include "ui/shell/startup_ui.h"

#include "livepen/livepenarea.h"
#include "ui/theme/inputform.h"

#include <QCoreApplication>

namespace tolv {
namespace ui {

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

void paintTileStatus(QPainter&, const QRect&, const Engine&, const InputItem&) {}

LivePenTileStatus& tileStatus()
{
    class Status final : public LivePenTileStatus {
    public:
        void paintTileStatus(QPainter& painter, const QRect& thumbnail, const Engine& engine,
                             const InputItem& input) const override
        {
            livepenui::paintTileStatus(painter, thumbnail, engine, input);
        }
    };
    static Status status;
    return status;
}
} // namespace livepenui

} // namespace ui

} // namespace tolv
