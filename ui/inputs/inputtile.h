#pragma once
// tolv::ui::InputTile: one input of the input strip. A narrow strip on the
// left (number, title written upwards, tally or category colour, close
// button), the live thumbnail beside it and two rows of cells under it:
// eight overlay channels (or audio buses for audio-only inputs), GO, Cut,
// loop, play, audio, the large preview window and settings. Every click is
// a named function sent as the operator; the tile keeps no production state
// and reads the input and the switcher state from the engine on each paint.
//
// Other window folders' pieces take part through the kit's window services
// (ui/kit/windowservices.h): the comments and YouTube badges, the live
// pen status, the remote-source cells, the YouTube rules, the feature
// menus, the news content editors, the AI audio overlay and the mix
// controls. A tile whose context was given none of them does without.
//
// Sizes: W (208 to 400) is the thumbnail width, S the strip width, T the
// thumbnail height and H = T + 41 the tile height; the widget is W + S
// wide, or 26 when the input is collapsed. Cells sit on a grid of 208 units
// scaled to W.
//
// Threads: GUI thread only (the static size functions from any thread).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QUuid>
#include <QWidget>

class QMenu;
class QMimeData;

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
struct InputItem;

namespace ui {

class PanelContext;

class InputTile : public QWidget {
    Q_OBJECT
    // For the pieces of other window folders that sit on the tile (the AI
    // audio overlay).
    Q_PROPERTY(int tileWidth READ tileWidth)
    Q_PROPERTY(int stripWidth READ stripWidth)
    Q_PROPERTY(int thumbHeight READ thumbHeight)
    Q_PROPERTY(bool collapsed READ collapsed)

public:
    enum Hit : int {
        None = 0,
        Body = 1,
        Close = 2,
        OverlayCell = 3,
        BusCell = 4,
        GoCell = 5,
        CutCell = 6,
        LoopCell = 7,
        PlayCell = 8,
        AudioCell = 9,
        MonitorCell = 10,
        SettingsCell = 11,
    };

    // The three strip colours; an invalid mark means no category mark.
    struct StripLook {
        QColor background;
        QColor text;
        QColor mark;
    };

    // The drag data's type: the input key as Latin-1 text without braces.
    static const char* const kKeyMime;

    InputTile(PanelContext& context, const QUuid& key, QWidget* parent = nullptr, int tileWidth = 208);

    // The number before the "x" when the name is exactly one of the six
    // sizes of inputSizes() (ui/kit/inputsizes.h, case-sensitive); 208
    // for any other text.
    static int widthForInputSize(const QString& name);
    // round(9 × w / 16) + 41, half away from zero, without clamping.
    static int tileHeightForWidth(int width);
    // ((clamp(w, 208, 400) − 208) / 16) + 22: 22 to 34.
    static int stripWidthFor(int width);
    // The widget's width for a tile width: W + S, or 26 when collapsed.
    static int widgetWidthFor(int tileWidth, bool collapsed);

    QUuid key() const { return key_; }
    int tileWidth() const { return w_; }
    int stripWidth() const { return s_; }
    int thumbHeight() const { return t_; }
    int tileHeight() const { return t_ + 41; }
    bool collapsed() const { return collapsed_; }
    bool basicMode() const { return basic_; }
    bool dropHighlight() const { return highlight_; }
    // A drag of this tile's input runs (startDrag's own event loop).
    bool dragging() const { return dragging_; }

    // Clamps to 208…400, recomputes S and T, tells the compositor the
    // thumbnail size, fixes the widget size and repaints.
    void setTileWidth(int width);
    // Follows the input's collapsed flag.
    void syncCollapsed();
    void setBasicMode(bool on);
    void setDropHighlight(bool on);

    // The part under a point; for OverlayCell and BusCell the cell 1…8 goes
    // to index.
    Hit hitTest(const QPoint& point, int* index = nullptr) const;
    // The rectangle of a part; empty for None, unknown hits and Close when
    // collapsed.
    QRect cellRect(Hit hit, int index = 0) const;
    // cellRect of "go", "cut", "loop", "play", "audio", "monitor",
    // "settings", "close" or "body"; empty for any other name.
    QRect namedCellRect(const QString& name) const;
    // Units x to x + w of the 208-unit grid over the rows y to y + h − 1.
    QRect scaledCell(int x, int y, int w, int h) const;
    QRect meterRect() const;
    QRect categoryMarkRect() const;
    QRect stripTitleRect() const;
    // Where a YouTube input's badge goes in the Audio cell; empty for other
    // inputs, a collapsed tile or a badge without text that hides no
    // overlays.
    QRect youtubeBadgeRect() const;

    // Audio-only inputs that carry audio: the small cells are the buses.
    bool busCells() const;
    StripLook stripLook() const;
    QString stripTitleText() const;

    // "%1 %2": number and display title; empty when the input is gone.
    QString fullTitle() const;
    // The PGM or PVW line and the category, joined by " · ".
    QString stripTip() const;
    QString tooltipFor(Hit hit, int index = 0) const;
    QString toolTipAt(const QPoint& point) const;

    // The context menu: a feature's whole menu (titles, calls, YouTube) or
    // the tile's own playback speed menu of a playable input, with the AI
    // audio and news layout entries after it; null when there is none. The
    // cog menu. The caller owns either.
    QMenu* createInputMenu();
    QMenu* createCogMenu();
    // Runs the context menu, when there is one, at a global position; it is
    // deleted when it closes.
    void showInputMenu(const QPoint& global);

    // What startDrag hands over: the key data and the drag picture.
    QMimeData* dragData() const;
    QPixmap dragPicture() const;
    void startDrag();

signals:
    void settingsRequested(const QUuid& key);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const InputItem* item() const;
    QString keyText() const;
    QRect thumbRect() const;
    bool playable() const;
    // The YouTube rule that holds this input's sound back off air.
    bool soundHeldOffAir(const InputItem* input) const;
    // Overlay channel i (1 to 8) holds this input on air or in preview.
    bool channelHolds(int channel) const;
    QMenu* createSpeedMenu(const InputItem& input);
    int collapsedWidthFor(bool collapsed) const;
    void fixSize();
    void send(const QString& function, const QString& value = QString());
    // The stored click or GO action as a call through the engine's dispatch.
    void runAction(const QString& action);
    void closeInput();
    void showTipAt(const QPoint& global, Hit hit, int index);
    void paintStripNumber(QPainter& painter, const QRect& box, const QColor& colour) const;
    void paintStripTitle(QPainter& painter, const QColor& colour, bool mark) const;
    void paintCollapsed(QPainter& painter, const StripLook& look) const;
    void paintStrip(QPainter& painter, const StripLook& look) const;
    void paintCells(QPainter& painter, const InputItem* input) const;
    // The pieces other window folders paint over the cell rows.
    void paintFeatureCells(QPainter& painter, const InputItem* input) const;
    void paintCommentsBadge(QPainter& painter, const InputItem& input) const;

    // A part of the tile (the strip, the cell rows) painted once into a
    // picture and drawn from it while its key, everything the part shows,
    // stays the same: a repaint of the strip's tiles then mostly copies
    // pixels instead of laying out text and drawing icons again. What other
    // window folders paint into the cell rows (the remote cells, the
    // YouTube badge) is drawn over the picture on every paint, since the
    // tile cannot tell when it changes.
    struct PaintedPart {
        QByteArray key;
        QImage picture;
    };
    QByteArray stripKey(const StripLook& look, const InputItem* input) const;
    QByteArray cellsKey(const InputItem* input) const;
    template <class Paint>
    void drawPart(QPainter& painter, PaintedPart& part, const QRect& area, const QByteArray& key, Paint&& paint);

    PanelContext& context_;
    Engine& engine_;
    MediaCache* cache_;
    RenderEngine* render_;
    const QUuid key_;
    mutable qsizetype place_ = -1; // where item() found the input last
    int w_ = 208;
    int s_ = 22;
    int t_ = 117;
    bool basic_ = false;
    bool collapsed_ = false;
    bool highlight_ = false;
    bool dragArmed_ = false;
    bool dragging_ = false;
    QPoint pressPoint_;
    PaintedPart strip_;
    PaintedPart cells_;
};

} // namespace ui
} // namespace tolv
