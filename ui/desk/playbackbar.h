#pragma once
// tolv::ui::PlaybackBar: the transport strip a monitor draws along the
// bottom of its picture while it shows a media input (Video, VideoList,
// Photos, ImageSequence, PowerPoint, YouTube): play/pause, restart, a
// position track with a knob, the remaining time and, on strips of 360 px
// and more, position / duration. Not a widget: the monitor holds one, hands
// it the strip rectangle and forwards painting, the mouse and tool tips.
// It reads the followed input from the engine on every call (the preview
// input for the Preview role, the programme input for Program) and sends
// PlayPause, Restart and SetPosition through the window function call.
//
// Only the preview bar is live: the programme bar never paints, takes the
// mouse or gives tool tips, and serves only remainingText() for its
// monitor's header. During a drag SetPosition goes out at most every 100 ms
// (by the engine's clock), the first and the final one always. The shown
// position never passes the duration (when it is known), so fill and knob
// stay on the track.
//
// Threads: GUI thread only.

#include <QRect>
#include <QString>
#include <QUuid>

class QPainter;

namespace tolv {

class Engine;
struct InputItem;

namespace ui {

class PlaybackBar {
public:
    enum Role { Preview = 0, Program = 1 };

    PlaybackBar(Role role, Engine& engine);

    // "hh:mm:ss" of max(ms, 0); hours are not wrapped.
    static QString timeText(qint64 ms);

    QUuid inputKey() const;
    // The followed input when this is the preview bar and it is a media input.
    const InputItem* stripInput() const;
    bool shown() const { return stripInput() != nullptr; }
    // "-hh:mm:ss" left of a media input with a known duration (both roles);
    // *nearEnd when 10 s or less are left. Empty otherwise.
    QString remainingText(bool* nearEnd = nullptr) const;

    static QRect playRect(const QRect& strip);
    static QRect restartRect(const QRect& strip);
    QRect timeRect(const QRect& strip) const;
    QRect trackRect(const QRect& strip) const;
    // The track zone that takes presses: the track grown to a finger's size.
    QRect trackHitRect(const QRect& strip) const;

    // The drag position while dragging, else the input's position, never
    // below 0 nor past a known duration; 0 without an input.
    qint64 shownPosition() const;
    // The position under x on the track, 0 to duration, in whole ms.
    qint64 positionAt(int x, const QRect& strip, qint64 duration) const;

    void paint(QPainter& painter, const QRect& strip) const;
    // What the painted strip shows: playing, fill pixel, shown second,
    // duration second, strip size; the monitor repaints when it changes.
    QString signature(const QRect& strip) const;
    QString toolTipAt(const QPoint& point, const QRect& strip) const;

    // SetPosition of the followed input, unless forced no sooner than 100 ms
    // after the last one.
    void seekTo(qint64 ms, bool force);

    // True when the bar took the event.
    bool mousePress(const QPoint& point, const QRect& strip);
    bool mouseMove(const QPoint& point, const QRect& strip);
    bool mouseRelease();

    bool dragging() const { return dragging_; }

private:
    const InputItem* followed() const;
    int trackWidth(const QRect& strip) const;
    int fillEnd(const QRect& strip) const;
    QString keyText() const;

    Role role_;
    Engine& engine_;
    bool dragging_ = false;
    qint64 dragPosition_ = 0;
    qint64 lastSeekMs_ = 0;
};

} // namespace ui
} // namespace tolv
