#pragma once
// tolv::ui::InputBar: the input strip below the category bar, a scroll area
// of input tiles. In its least form until the input list is built: an empty
// strip whose content widget and viewport fill with the palette's Window
// colour; it keeps its tile width (208 at first), basic mode and category
// filter, answers its tile height from the tile width, and never emits its
// signals. The main window makes it through the kit's panel registry
// (inputBarPanelKind, id "inputBar").
//
// Also here, as least forms: tolv::ui::InputSettingsDialog's openers (they open
// nothing), tolv::ui::positiontool::attach (attaches nothing) and
// tolv::ui::graphicui::addGraphicMenu (only its "그래픽 고르기..." entry).
//
// Threads: GUI thread only.

#include <QList>
#include <QScrollArea>
#include <QUuid>

#include <functional>

class QMenu;

namespace tolv {

class Engine;

namespace ui {

class PanelContext;
struct PanelKind;

class InputBar : public QScrollArea {
    Q_OBJECT

public:
    explicit InputBar(PanelContext& context, QWidget* parent = nullptr);

    // InputTile::tileHeightForWidth of the tile width.
    int tileHeight() const;
    int tileWidth() const { return tileWidth_; }
    void setTileWidth(int width);
    void setBasicMode(bool on) { basic_ = on; }
    bool basicMode() const { return basic_; }
    int categoryFilter() const { return categoryFilter_; }
    // The title filter of the tiles.
    void setSearch(const QString& text) { search_ = text; }
    QString search() const { return search_; }
    // The tile widgets, in input order (none yet).
    QList<QWidget*> tiles() const { return {}; }

public slots:
    void setCategoryFilter(int category) { categoryFilter_ = category; }

signals:
    void statusMessage(const QString& text);
    void notImplemented(const QString& feature);
    void inputSettingsRequested(const QUuid& input);

private:
    int tileWidth_ = 208;
    bool basic_ = false;
    int categoryFilter_ = 0;
    QString search_;
};

// The strip as the registry's kind "inputBar".
PanelKind inputBarPanelKind();

class InputSettingsDialog {
public:
    // Open or raise an input's settings window (on a tab: 7 = triggers):
    // nothing opens until the window is built.
    static void openFor(PanelContext& context, const QUuid& input, QWidget* parent);
    static void openOnTab(PanelContext& context, const QUuid& input, int tab, QWidget* parent);
};

namespace positiontool {
// Attaches the drag-to-position tool to the preview monitor: nothing yet.
void attach(QWidget* previewMonitor, PanelContext& context);
} // namespace positiontool

namespace graphicui {
// Adds the submenu "그래픽" with the graphic styles (none yet) and "그래픽
// 고르기...", which calls more.
void addGraphicMenu(QMenu* menu, PanelContext& context, QWidget* parent, std::function<void()> more);
} // namespace graphicui

} // namespace ui
} // namespace tolv
