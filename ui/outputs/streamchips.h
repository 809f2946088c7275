#pragma once
// tolv::ui::StreamChips: the status bar's chips of the running streams. In
// their least form until stream health is built: there are no chips, so
// the status bar shows none and their layout answers level 4 (nothing
// fits).
//
// Threads: GUI thread only.

#include <QList>
#include <QRect>
#include <QString>

class QPainter;

namespace tolv {

namespace platform::net {
class NetworkMonitor;
}

namespace ui {

class StreamMonitor;

class StreamChips {
public:
    struct Chip {
        int slot = -1;   // the stream slot
        int level = 0;   // its health level; higher is worse
        QString text;
        QString detail;
        QString toolTip;
    };
    struct Layout {
        int level = 4;          // 4: nothing fits; 3: one summary chip
        int groupWidth = 0;
        QList<QRect> rects;     // relative to the group
    };

    static QList<Chip> chipsFor(const StreamMonitor& monitor, const platform::net::NetworkMonitor* network);
    // The worst level among the chips; 0 without chips.
    static int worst(const QList<Chip>& chips);
    // The width the chips need at a layout level.
    static int groupWidth(const QList<Chip>& chips, int level);
    static Layout layout(const QList<Chip>& chips, int width, int height, int previousLevel);
    static void paint(QPainter& painter, const Chip& chip, const QRect& rect, int level, bool hovered);
    static void paintSummary(QPainter& painter, const QList<Chip>& chips, const QRect& rect, bool hovered);
};

} // namespace ui
} // namespace tolv
