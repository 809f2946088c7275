#pragma once
// tolv::replay::ReplayScrubBar: the thin time bar of the replay panel. It
// shows the recorded range (dark green), the in-to-out spans of the events
// of the list on show (blue) and the playback position (a white line), and
// seeks with the left mouse button (press and drag) through onSeek. It holds
// no engine: the panel pushes range, position, events and zoom into it.
// Times are milliseconds on the replay clock. With zoom on only the last two
// minutes of the range are shown.
//
// Threads: GUI thread only.

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>

namespace tolv::replay {

class ReplayScrubBar : public QWidget {
    Q_OBJECT

public:
    using Span = QPair<qint64, qint64>; // in, out

    explicit ReplayScrubBar(QWidget* parent = nullptr);

    // Called with the time under the mouse on every left press and drag step.
    std::function<void(qint64 ms)> onSeek;

    // These three repaint only when the value changed.
    void setRange(qint64 first, qint64 last);
    void setPosition(qint64 ms);
    void setEvents(const QList<Span>& spans);
    // Always repaints.
    void setZoom(bool on);
    bool isZoomed() const { return zoom_; }
    qint64 position() const { return position_; }
    const QList<Span>& events() const { return events_; }
    // The time window on show.
    void viewRange(qint64* start, qint64* end) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool rangeValid() const { return rangeStart_ < rangeEnd_; }

    qint64 rangeStart_ = 0;
    qint64 rangeEnd_ = 0;
    qint64 position_ = 0;
    bool zoom_ = false;
    QList<Span> events_;
};

} // namespace tolv::replay
