/*
 * Answers the remote source hooks with a note form, unused tile cells and a blank page. The tile
 * reaches the cell functions through one shared stateless object whose methods only forward, so a
 * change of behaviour belongs in the free functions.
 */
#include "ui/youtube/remoteui.h"

#include "ui/theme/inputform.h"

#include <QCoreApplication>
#include <QWidget>

namespace tolv::ui::remoteui {

namespace {

class Cells final : public RemoteTileCells {
public:
    bool tileCell(const InputItem& input, int cell) const override { return remoteui::tileCell(input, cell); }
    void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect) const override
    {
        remoteui::paintTileCell(painter, input, cell, rect);
    }
    QString tileTip(const InputItem& input, int cell) const override { return remoteui::tileTip(input, cell); }
    void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell) override
    {
        remoteui::tileClick(tile, engine, input, cell);
    }
};

} // namespace

InputForm* createForm(QWidget* parent, int kind)
{
    const char* names[] = {"%1 모바일 카메라", "%1 PC 캡처", "%1 모바일 캡처"};
    // Kinds other than 1 and 2 fall back to the first name, so the index stays inside the array:
    // kind 2 gives "%1 모바일 캡처", kind 7 "%1 모바일 카메라".
    const QString name = QCoreApplication::translate("tolv::ui::remoteui", names[kind == 1 ? 1 : kind == 2 ? 2 : 0])
                             .arg(QCoreApplication::applicationName());
    return makeNoteForm(QCoreApplication::translate("tolv::ui::remoteui", "%1: 준비 중").arg(name), parent);
}

bool tileCell(const InputItem&, int)
{
    return false;
}

void paintTileCell(QPainter&, const InputItem&, int, const QRect&) {}

QString tileTip(const InputItem&, int)
{
    return QString();
}

void tileClick(QWidget*, Engine&, const InputItem&, int) {}

RemoteTileCells& tileCells()
{
    static Cells cells;
    return cells;
}

bool hasConnectionPage(const InputItem&)
{
    return false;
}

// Answers a real, empty widget and not null, so a caller can lay it out.
QWidget* connectionPage(Engine&, const QUuid&, QWidget* parent)
{
    return new QWidget(parent);
}

} // namespace tolv::ui::remoteui
