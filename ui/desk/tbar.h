#pragma once
// tolv::ui::TBar: the manual transition lever of the transition column. A
// horizontal track with a handle dragged from the preview end ("PVW", left,
// 0) to the programme end ("PGM", right, 255); each new handle position is
// sent as SetFader through the window function call, and the engine runs a
// T-bar driven transition with the first transition button's effect,
// completing it at 255. Let go, the lever sends the value under the
// pointer, and 255 at the programme end of the track, however few moves
// came on the way. The handle always shows the engine's fader value, so
// another caller's SetFader moves it too; an automatic transition shows its
// effect, its progress and a marker, while the handle stays where the fader
// is.
//
// The column gives it its geometry: 52 px tall; with W its width the travel
// is W - 26. It repaints on every state change and, while an automatic
// transition runs, on every frame tick the column passes on.
//
// Threads: GUI thread only.

#include <QWidget>

namespace tolv {

class Engine;

namespace ui {

class TBar : public QWidget {
    Q_OBJECT

public:
    TBar(Engine& engine, QWidget* parent = nullptr);

    QRect trackRect() const;
    QRect handleRect(int value) const;
    // The fader value under x, 0 to 255.
    int valueAt(int x) const;
    // The colour from the preview tally colour (0) to the programme one (1),
    // the shorter way round the hue circle.
    static QColor blend(double t);
    // "페이드 40%" during an automatic transition, "50%" while the fader is
    // up or dragged, else empty.
    QString labelText() const;
    // Sends SetFader with the value unless the fader holds it already; 255
    // ends the drag.
    void send(int value);

    bool dragging() const { return dragging_; }

public slots:
    // The frame tick: the engine moves an automatic transition's progress
    // on every frame without a state change, so while one runs (or was
    // shown at the last paint) the lever repaints; an idle lever does not.
    void frameTicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int travel() const { return width() - 26; }
    // The fader value a drag puts under x: (x - grab offset - 13) · 255 /
    // travel, rounded and clamped.
    int dragValue(int x) const;
    bool automatic() const;

    Engine& engine_;
    bool dragging_ = false;
    bool hover_ = false;
    int grabOffset_ = 0;
    bool paintedAutomatic_ = false; // the last paint showed an automatic transition
};

} // namespace ui
} // namespace tolv
