#include "ui/inputs/inputbar.h"

#include "engine/engine.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

namespace tolv::ui {

namespace {

// The palette's Window role, all colour groups, as a solid brush of the
// theme's window colour.
void fillWithWindow(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, theme::palette().window);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

InputBar::InputBar(PanelContext& context, QWidget* parent)
    : QScrollArea(parent)
    , context_(context)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    container_ = new QWidget;
    setWidget(container_);
    fillWithWindow(container_);
    fillWithWindow(viewport());
    verticalScrollBar()->setSingleStep(39);
    container_->setAcceptDrops(true);
    container_->installEventFilter(this);
    connect(&context_.engine(), &Engine::inputsChanged, this, &InputBar::rebuild);
    rebuild();
}

int InputBar::tileHeight() const
{
    return InputTile::tileHeightForWidth(tileWidth_);
}

void InputBar::setTileWidth(int width)
{
    if (width == tileWidth_)
        return;
    tileWidth_ = width;
    for (InputTile* tile : std::as_const(tiles_))
        tile->setTileWidth(width);
    verticalScrollBar()->setSingleStep(tileHeight() / 4);
    relayout();
}

void InputBar::setBasicMode(bool on)
{
    basic_ = on;
    for (InputTile* tile : std::as_const(tiles_))
        tile->setBasicMode(on);
}

void InputBar::setSearch(const QString& text)
{
    search_ = text;
    relayout();
}

void InputBar::setCategoryFilter(int category)
{
    categoryFilter_ = category;
    relayout();
}

void InputBar::rebuild()
{
    QHash<QUuid, InputTile*> byKey;
    for (InputTile* tile : std::as_const(tiles_))
        byKey.insert(tile->key(), tile);
    QList<InputTile*> next;
    for (const InputItem& input : context_.engine().state().inputs) {
        InputTile* tile = byKey.take(input.key);
        if (!tile) {
            tile = new InputTile(context_, input.key, container_, tileWidth_);
            tile->setBasicMode(basic_);
            connect(tile, &InputTile::settingsRequested, this, &InputBar::inputSettingsRequested);
        }
        tile->syncCollapsed();
        tile->update();
        next.append(tile);
    }
    for (InputTile* gone : std::as_const(byKey)) {
        if (gone == highlight_)
            highlight_ = nullptr;
        gone->hide();
        gone->deleteLater();
    }
    tiles_ = next;
    relayout();
}

void InputBar::relayout()
{
    const int h = tileHeight();
    const int room = viewport()->width();
    const Engine& engine = context_.engine();
    int x = 2;
    int y = 2;
    bool placed = false;
    for (InputTile* tile : std::as_const(tiles_)) {
        const InputItem* input = engine.input(tile->key());
        bool shown = search_.isEmpty() || (input && input->title.contains(search_, Qt::CaseInsensitive));
        if (categoryFilter_ != 0)
            shown = shown && input && input->category == categoryFilter_;
        if (!shown) {
            tile->hide();
            continue;
        }
        const int w = tile->width();
        if (placed && x + w > room - 2) {
            x = 2;
            y += h + 5;
        }
        tile->move(x, y);
        tile->show();
        x += w + 4;
        placed = true;
    }
    const int content = placed ? y + h + 5 : 2;
    container_->resize(room, std::max(content, viewport()->height()));
}

InputTile* InputBar::tileAt(const QPoint& point) const
{
    for (InputTile* tile : tiles_) {
        if (tile->isVisibleTo(container_) && tile->geometry().contains(point))
            return tile;
    }
    return nullptr;
}

void InputBar::setHighlight(InputTile* tile)
{
    if (highlight_ && tiles_.contains(highlight_))
        highlight_->setDropHighlight(false);
    highlight_ = tile;
    if (tile)
        tile->setDropHighlight(true);
}

int InputBar::dropTargetNumber(const QPoint& point, const QUuid& key) const
{
    const InputTile* tile = tileAt(point);
    if (!tile || tile->key() == key)
        return 0;
    const Engine& engine = context_.engine();
    if (engine.numberOf(key) == 0)
        return 0;
    return engine.numberOf(tile->key());
}

namespace {

// The input key a drag carries; null without the format.
QUuid draggedKey(const QMimeData* data, bool* carried)
{
    const QString format = QLatin1String(InputTile::kKeyMime);
    *carried = data && data->hasFormat(format);
    return *carried ? QUuid::fromString(QLatin1String(data->data(format))) : QUuid();
}

} // namespace

bool InputBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != container_)
        return QScrollArea::eventFilter(watched, event);
    bool carried = false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QUuid key = draggedKey(drag->mimeData(), &carried);
        if (!carried) {
            drag->ignore();
            return true;
        }
        const QPoint point = drag->position().toPoint();
        setHighlight(dropTargetNumber(point, key) > 0 ? tileAt(point) : nullptr);
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        setHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        setHighlight(nullptr);
        const QUuid key = draggedKey(drop->mimeData(), &carried);
        if (!carried) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        const int number = dropTargetNumber(drop->position().toPoint(), key);
        if (number > 0) {
            const FunctionResult result = context_.dispatch(QStringLiteral("MoveInput"), key.toString(QUuid::WithoutBraces),
                                                            QString::number(number));
            if (!result.ok)
                emit statusMessage(result.message);
        }
        return true;
    }
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void InputBar::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

PanelKind inputBarPanelKind()
{
    return {QStringLiteral("inputBar"), QCoreApplication::translate("tolv::ui::InputBar", "입력"),
            [](PanelContext& context, QWidget* parent) -> QWidget* { return new InputBar(context, parent); }};
}

} // namespace tolv::ui

#include "moc_inputbar.cpp"
