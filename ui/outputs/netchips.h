#pragma once
// tolv::ui::netui: the status bar's chips of the network links. In their
// least form until the network window and its chips are built: no link
// gives a chip that is shown, and the layout answers level 4 (nothing
// fits), so the status bar shows no network group.
//
// Threads: GUI thread only.

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

namespace tolv {

namespace platform::net {
struct Link;
class SlotMap;
}

namespace ui::netui {

struct Chip {
    int slot = -1;
    bool shown = false;
    QString toolTip;
};

struct Layout {
    int level = 4;          // 4: nothing fits
    int groupWidth = 0;
    QList<QRect> chips;     // relative to the group
    QRect unit;             // where the rate unit goes; null for none
};

// One chip per network slot at time ms.
QList<Chip> chipsFor(const QList<platform::net::Link>& links, const platform::net::SlotMap& slots, qint64 time);
QFont labelFont();
QFont digitFont();
Layout layoutChips(int count, int width, int height, const QFontMetrics& label, const QFontMetrics& digit,
                   int previousLevel);
void paintChip(QPainter& painter, const Chip& chip, const QRect& rect, int level, bool hovered);
void paintUnit(QPainter& painter, const QRect& rect);

} // namespace ui::netui
} // namespace tolv
