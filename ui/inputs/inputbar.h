#pragma once
// tolv::ui::InputBar: the input strip below the category bar, a vertically
// scrolling area in which one InputTile per input stands in input-number
// order, wrapping into rows; a tile dragged onto another sends MoveInput to
// that tile's number. Each engine inputsChanged rebuilds the tiles,
// keeping every tile whose input is still there (found by its key); the
// layout shows only the tiles that pass the search text and the category
// filter. The main window makes it through the kit's panel registry
// (inputBarPanelKind, id "inputBar").
//
// Threads: GUI thread only.

#include <QList>
#include <QScrollArea>
#include <QUuid>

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
    // The tiles, in input order.
    QList<InputTile*> tiles() const { return tiles_; }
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
    // Shows, hides and places the tiles.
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
    PanelContext& context_;
    QWidget* container_ = nullptr;
    QList<InputTile*> tiles_;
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
