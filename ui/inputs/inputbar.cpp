/*
 * Lays the inputs that pass the search and category filter out in rows and keeps tile widgets for
 * the places near the view. relayout() works out the places from the engine's state, and
 * fillView() then makes, shows and moves tiles in short slices until the neighbourhood is full.
 * byKey_ is the current set of tiles and tiles_ the same set in input order, so orderTiles() has
 * to follow once tiles are made or dropped. Drags over the container arrive through the event
 * filter, and a drop on another tile dispatches MoveInput.
 */
#include "ui/inputs/inputbar.h"

#include "engine/engine.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/kit/panels.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>

#include <algorithm>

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
    // relayout() sizes the container itself; a resizable widget would have its size set by the
    // scroll area.
    setWidgetResizable(false);
    container_ = new QWidget;
    setWidget(container_);
    fillWithWindow(container_);
    fillWithWindow(viewport());
    verticalScrollBar()->setSingleStep(39);
    // The container takes the drops, so drag positions are in the same coordinates as the tiles'
    // geometry.
    container_->setAcceptDrops(true);
    container_->installEventFilter(this);
    slices_.setObjectName(QStringLiteral("inputStripSlices"));
    slices_.setSingleShot(true);
    // A zero interval fires once pending events are handled, which lets input and painting in
    // between two slices.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, [this] { fillView(kSliceMs); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillView(kFirstSliceMs); });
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
    // One step scrolls a quarter of a tile: 40 pixels for a height of 160.
    verticalScrollBar()->setSingleStep(tileHeight() / 4);
    relayout();
}

void InputBar::setBasicMode(bool on)
{
    // Kept for the tiles that fillView() makes later.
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
    QSet<QUuid> present;
    const QList<InputItem>& inputs = context_.engine().state().inputs;
    present.reserve(inputs.size());
    for (const InputItem& input : inputs)
        present.insert(input.key);
    for (InputTile* tile : QList<InputTile*>(tiles_)) {
        if (!present.contains(tile->key())) {
            dropTile(tile);
            continue;
        }
        tile->syncCollapsed();
        tile->update();
    }
    // Must come before relayout(): dropTile() leaves the tile in tiles_, and relayout() walks that
    // list.
    orderTiles();
    relayout();
}

void InputBar::relayout()
{
    const int h = tileHeight();
    const int room = viewport()->width();
    places_.clear();
    placeIndex_.clear();
    int x = 2;
    int y = 2;
    bool placed = false;
    for (const InputItem& input : context_.engine().state().inputs) {
        bool shown = search_.isEmpty() || input.title.contains(search_, Qt::CaseInsensitive);
        // Category 0 means no category filter.
        if (categoryFilter_ != 0)
            shown = shown && input.category == categoryFilter_;
        if (!shown)
            continue;
        const int w = InputTile::widgetWidthFor(tileWidth_, input.collapsed);
        // With a room of 400 and tiles 120 wide, x runs 2, 126, 250; the fourth would end at 374 +
        // 120 = 494, past 398, and starts a new row. The placed test keeps a first tile wider than
        // the room from leaving an empty row above it.
        if (placed && x + w > room - 2) {
            x = 2;
            y += h + 5;
        }
        // The size before push_back is the index the place is about to get.
        placeIndex_.insert(input.key, int(places_.size()));
        places_.push_back({input.key, QRect(x, y, w, h)});
        x += w + 4;
        placed = true;
    }
    // Filtered tiles are hidden rather than dropped, so a cleared search can show them again
    // without making them anew.
    for (InputTile* tile : std::as_const(tiles_)) {
        if (!placeIndex_.contains(tile->key()))
            tile->hide();
    }
    const int content = placed ? y + h + 5 : 2;
    // At least as tall as the viewport, so that the empty space below the last row still belongs
    // to the container and its drag handling.
    container_->resize(room, std::max(content, viewport()->height()));
    fillView(kFirstSliceMs);
}

void InputBar::fillView(int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    // Scrolled by 300 in a viewport 200 high, with lower tiles, view spans 300 to 499 and near 100
    // to 699. The minimum of 1 keeps view from being empty before the bar has a size, as an empty
    // rectangle intersects nothing.
    const int reach = std::max(viewport()->height(), tileHeight());
    const QRect view(0, -container_->y(), std::max(viewport()->width(), 1), std::max(viewport()->height(), 1));
    const QRect near = view.adjusted(0, -reach, 0, reach);
    // The places from near's top to its bottom (rows run down the list).
    const auto first = std::partition_point(places_.begin(), places_.end(),
                                            [&](const Place& place) { return place.rect.bottom() < near.top(); });
    // Both binary searches need tops and bottoms that never fall along places_; relayout() ensures
    // this by giving all places one height.
    const auto last = std::partition_point(first, places_.end(),
                                           [&](const Place& place) { return place.rect.top() <= near.bottom(); });

    bool finished = true;
    bool made = false;
    int shown = 0;
    // In view first, then the rows above and below it.
    for (const bool inView : {true, false}) {
        for (auto it = first; it != last && finished; ++it) {
            if (it->rect.intersects(view) != inView)
                continue;
            InputTile* tile = byKey_.value(it->key);
            // A tile already showing is just moved and costs the slice nothing.
            if (tile && !tile->isHidden()) {
                tile->move(it->rect.topLeft());
                continue;
            }
            // Making a tile and showing it the first time are the work a
            // slice counts.
            const bool full = sliceLimit_ > 0
                ? shown >= sliceLimit_
                : shown >= kMinSliceTiles && clock.nsecsElapsed() >= qint64(budgetMs) * 1000000;
            // By the clock, a slice shows kMinSliceTiles tiles however slow they are, and stops
            // after that once budgetMs has passed. A positive sliceLimit_ stops at that count
            // instead and ignores the time.
            if (full) {
                finished = false;
                break;
            }
            ++shown;
            if (!tile) {
                tile = new InputTile(context_, it->key, container_, tileWidth_);
                // A new tile has missed the earlier setBasicMode() calls.
                tile->setBasicMode(basic_);
                connect(tile, &InputTile::settingsRequested, this, &InputBar::inputSettingsRequested);
                byKey_.insert(it->key, tile);
                made = true;
            }
            tile->move(it->rect.topLeft());
            tile->show();
        }
    }
    // The tiles further out keep their places, shown or not.
    for (InputTile* tile : std::as_const(tiles_)) {
        const auto index = placeIndex_.constFind(tile->key());
        if (index != placeIndex_.cend())
            tile->move(places_[size_t(*index)].rect.topLeft());
    }
    // Before the early return below, so that width and mode changes between two slices also reach
    // the new tiles.
    if (made)
        orderTiles();
    if (!finished) {
        slices_.start();
        return;
    }
    // Spare tiles far out of view go once there are many.
    if (byKey_.size() > kSpareTiles) {
        // Reaches one step further than near (-100 to 899 in the numbers above), so a small scroll
        // back and forth does not drop and remake the same tiles.
        const QRect keep = near.adjusted(0, -reach, 0, reach);
        bool dropped = false;
        for (InputTile* tile : QList<InputTile*>(tiles_)) {
            const auto index = placeIndex_.constFind(tile->key());
            const bool far = index == placeIndex_.cend() || !places_[size_t(*index)].rect.intersects(keep);
            // A tile in the middle of a drag is kept however far out it lies.
            if (far && !tile->dragging()) {
                dropTile(tile);
                dropped = true;
            }
        }
        if (dropped)
            orderTiles();
    }
}

void InputBar::dropTile(InputTile* tile)
{
    // Otherwise highlight_ would point at a deleted tile.
    if (tile == highlight_)
        highlight_ = nullptr;
    byKey_.remove(tile->key());
    tile->hide();
    // Deleted from the event loop, so a tile whose own handler led here is not destroyed under it.
    // Callers run orderTiles() before that happens.
    tile->deleteLater();
}

void InputBar::orderTiles()
{
    // Built anew from byKey_ in the engine's order, which leaves out dropped tiles and follows
    // moved inputs.
    QList<InputTile*> ordered;
    ordered.reserve(byKey_.size());
    for (const InputItem& input : context_.engine().state().inputs) {
        if (InputTile* tile = byKey_.value(input.key))
            ordered.append(tile);
    }
    tiles_ = ordered;
}

QList<QUuid> InputBar::shownKeys() const
{
    // Covers the inputs that pass the filters, including those scrolled away or still without a
    // tile.
    QList<QUuid> keys;
    keys.reserve(qsizetype(places_.size()));
    for (const Place& place : places_)
        keys.append(place.key);
    return keys;
}

QRect InputBar::placeOf(const QUuid& key) const
{
    const auto index = placeIndex_.constFind(key);
    // In container coordinates; a null rectangle for an input that is filtered out.
    return index == placeIndex_.cend() ? QRect() : places_[size_t(*index)].rect;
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
    // The old tile is touched only if it is still listed.
    if (highlight_ && tiles_.contains(highlight_))
        highlight_->setDropHighlight(false);
    highlight_ = tile;
    if (tile)
        tile->setDropHighlight(true);
}

int InputBar::dropTargetNumber(const QPoint& point, const QUuid& key) const
{
    // 0 means no move: the point lies in a gap or on the dragged tile itself, or the engine does
    // not know the key.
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
    // carried tells a missing format from a malformed key, which comes back as a null id with
    // carried true.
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
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QUuid key = draggedKey(drag->mimeData(), &carried);
        if (!carried) {
            drag->ignore();
            return true;
        }
        const QPoint point = drag->position().toPoint();
        setHighlight(dropTargetNumber(point, key) > 0 ? tileAt(point) : nullptr);
        // Accepted over gaps too, because a refused DragEnter would bring no further move or drop
        // events.
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        return true;
    }
    case QEvent::DragLeave:
        setHighlight(nullptr);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // No DragLeave follows a drop, so the highlight is cleared here.
        setHighlight(nullptr);
        const QUuid key = draggedKey(drop->mimeData(), &carried);
        if (!carried) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // The target is passed as its number: dropped on the tile of input 3, the dragged key is
        // sent with "3".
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
    // The viewport's width decides how many tiles fit in a row.
    relayout();
}

PanelKind inputBarPanelKind()
{
    // A free function has no tr(), so the context is named by hand; the title is translated at the
    // time of the call.
    return {QStringLiteral("inputBar"), QCoreApplication::translate("tolv::ui::InputBar", "입력"),
            [](PanelContext& context, QWidget* parent) -> QWidget* { return new InputBar(context, parent); }};
}

} // namespace tolv::ui

#include "moc_inputbar.cpp"
