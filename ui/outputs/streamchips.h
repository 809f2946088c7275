#pragma once
// tolv::ui::StreamChips: the status bar's chips of the running streams, one
// per stream slot that is not Off (health dot, "LIVE" badge, name, short
// state, bitrate, dropped frames, time on air). When the bar is narrow the
// chips drop the time, then the bitrate, then fold into one summary chip,
// then disappear; a richer level comes back only with 40 px to spare.
// Static functions only (a QObject for its translation context); the
// status bar keeps the chips, the rectangles and the mouse.
//
// Figures are measured and drawn in fixed digit cells with
// netui::tabularAdvance and netui::drawTabular (Qt 6.4 cannot switch on the
// font's tabular figures); digitFont() is netui::digitFont().
//
// Threads: GUI thread only.

#include "outputs/streamhealth.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QPainter;

namespace tolv {

namespace platform::net {
class NetworkMonitor;
}

namespace ui {

class StreamMonitor;

class StreamChips : public QObject {
    Q_OBJECT

public:
    struct Chip {
        int slot = 0;
        streamhealth::Health health = streamhealth::Health::Off;
        StreamStatus status = StreamStatus::Off;
        QString name;
        QString stateText;      // empty for a healthy Live slot
        QString rateText;
        qint64 droppedTotal = 0;
        QString timeText;
        bool longElapsed = false;
        QString tooltip;
    };

    enum class Level : int { Full = 0, NoElapsed = 1, NoBitrate = 2, Summary = 3, Hidden = 4 };

    struct Layout {
        Level level = Level::Hidden;
        int width = 0;
        QList<QRect> rects;     // one at Summary, none at Hidden
    };

    static QFont nameFont();
    static QFont digitFont();
    // The label of the present, up link that carries the default route, and
    // its send rate into *sendRate; empty without one.
    static QString linkLabel(const platform::net::NetworkMonitor* net, QString* sendRate = nullptr);
    static QList<Chip> chipsFor(const StreamMonitor& monitor, const platform::net::NetworkMonitor* net);
    static QString summaryText(const QList<Chip>& chips);
    static streamhealth::Health worst(const QList<Chip>& chips);
    static int chipWidth(const Chip& chip, Level level);
    static int groupWidth(const QList<Chip>& chips, Level level);
    static Layout layout(const QList<Chip>& chips, int width, int height, Level previous);
    static void paint(QPainter& painter, const Chip& chip, const QRect& rect, Level level, bool hovered);
    static void paintSummary(QPainter& painter, const QList<Chip>& chips, const QRect& rect, bool hovered);

private:
    StreamChips() = default;
};

} // namespace ui
} // namespace tolv
