#pragma once
// tolv::ui::InputBar: the input strip below the category bar, a vertically
// scrolling area in which one InputTile per input stands in input-number
// order, wrapping into rows; a tile dragged onto another sends MoveInput to
// that tile's number. Each engine inputsChanged lays the strip out again
// from the engine's input list, keeping every tile whose input is still
// there (found by its key); the layout holds only the inputs that pass the
// search text and the category filter.
//
// The layout is worked out for every input (a place per input, no widget),
// but tiles are made only for the places in view and one view's height
// above and below it, the ones in view first: a production of a thousand
// inputs costs the tiles of a screenful, not a thousand widgets. What does
// not fit in one slice of work (kSliceMs) goes on in the next pass of the
// event loop, so the frame clock, which runs on the same thread, ticks in
// between; a scroll or resize makes the tiles that come into view. Once
// more than kSpareTiles tiles are made, those far out of view go (never the
// one being dragged).
//
// The main window makes it through the kit's panel registry
// (inputBarPanelKind, id "inputBar").
//
// Threads: GUI thread only.

#include <QHash>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QTimer>
#include <QUuid>

#include <vector>

namespace tolv {

class Engine;

namespace ui {

class InputTile;
class PanelContext;
struct PanelKind;

class InputBar : public QScrollArea {
    Q_OBJECT

public:
    explicit InputBar(PanelContext& context, QWidget* parent = nullptr);

    // InputTile::tileHeightForWidth of the tile width.
    int tileHeight() const;
    int tileWidth() const { return tileWidth_; }
    // Hands a new width to every tile, sets the scroll step to a quarter
    // of the tile height and lays out again.
    void setTileWidth(int width);
    // Hands the flag to every tile; the layout stays.
    void setBasicMode(bool on);
    bool basicMode() const { return basic_; }
    int categoryFilter() const { return categoryFilter_; }
    // The title filter of the tiles (any letter case); lays out again.
    void setSearch(const QString& text);
    QString search() const { return search_; }
    // The tiles made now, in input order: those in and near the view.
    QList<InputTile*> tiles() const { return tiles_; }
    // The inputs the layout holds (past the search text and the category
    // filter), in input order, and the place of one in container
    // coordinates (empty when the layout does not hold it).
    QList<QUuid> shownKeys() const;
    QRect placeOf(const QUuid& key) const;
    // The tile made for the input, else null.
    InputTile* tileFor(const QUuid& key) const { return byKey_.value(key); }
    // Tiles of places in or near the view wait for a later slice.
    bool slicesPending() const { return slices_.isActive(); }

    // At most this many tiles are made in one slice as well (0: no such
    // bound, only the slice's time); for tests.
    void setSliceLimit(int tiles) { sliceLimit_ = tiles; }

    // The work of a slice in a pass of its own, of the first one (inside
    // the engine's inputsChanged, scrolling or resizing: a part of that job),
    // the tiles a slice makes whatever its time (a small production's strip
    // is whole at once), and the tiles kept out of view at least.
    static constexpr int kSliceMs = 6;
    static constexpr int kFirstSliceMs = 1;
    static constexpr int kMinSliceTiles = 8;
    static constexpr int kSpareTiles = 96;
    // The first visible tile whose geometry (container coordinates) holds
    // the point, else null.
    InputTile* tileAt(const QPoint& point) const;
    // The input number a drop of the input key at point (container
    // coordinates) moves it to: that of the tile under the point, 0 for no
    // move (no tile there, the dragged input's own tile, or an input that
    // is gone).
    int dropTargetNumber(const QPoint& point, const QUuid& key) const;
    // Moves the drop highlight to the tile (null: none).
    void setHighlight(InputTile* tile);
    InputTile* highlight() const { return highlight_; }

public slots:
    // Brings the tiles in line with the engine's input list.
    void rebuild();
    // Places every input of the layout and makes, places and shows the
    // tiles in and near the view.
    void relayout();
    // 0 shows every input; lays out again.
    void setCategoryFilter(int category);

signals:
    // The failure message of a MoveInput a drop sent.
    void statusMessage(const QString& text);
    void notImplemented(const QString& feature);
    void inputSettingsRequested(const QUuid& input);

protected:
    // The container's drags of input keys: a tile dropped on another moves
    // its input to that tile's number.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Place {
        QUuid key;
        QRect rect;
    };
    // Makes, places and shows the tiles of the places in and near the
    // view (those in view first) until the slice's time is up (or its
    // limit of tiles is reached), then drops
    // spare tiles far out of view; what is left goes to the next slice.
    void fillView(int budgetMs);
    // Drops a tile: hidden at once, deleted later.
    void dropTile(InputTile* tile);
    // tiles_ again from byKey_, in the engine's input order.
    void orderTiles();

    PanelContext& context_;
    QWidget* container_ = nullptr;
    QList<InputTile*> tiles_;
    QHash<QUuid, InputTile*> byKey_;
    std::vector<Place> places_;
    QHash<QUuid, int> placeIndex_;
    QTimer slices_;
    int sliceLimit_ = 0;
    QString search_;
    int categoryFilter_ = 0;
    bool basic_ = false;
    int tileWidth_ = 208;
    InputTile* highlight_ = nullptr;
};

// The strip as the registry's kind "inputBar".
PanelKind inputBarPanelKind();

} // namespace ui
} // namespace tolv
