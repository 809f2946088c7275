#pragma once
// tolv::ui::netui: the pictures and texts of the network links: the status
// bar's network chips (one per numbered link slot, LAN 1 to LAN 4 and
// Wi-Fi, with glyph, label and send and receive rates), their tooltips, the
// link-kind glyphs, the width rules that let the chip group shrink step by
// step, the rate sparkline, and digits drawn in fixed-width cells so that
// changing figures do not make text jitter.
//
// Tabular figures: Qt 6.4 cannot switch a font's "tnum" feature on
// (QFont::setFeature came with 6.7), so every figure of the stream health
// and network displays is measured with tabularAdvance and drawn with
// drawTabular, which give each digit the cell of the widest digit of the
// font; digitFont() is the 12 px regular UI font those functions measure.
//
// The functions keep no state: the caller keeps the chips, the layout and
// the level of its previous layout. Texts are translated in the context
// "QObject".
//
// Threads: GUI thread only (fonts and painting).

#include "platform/net/ratetracker.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

namespace tolv {

namespace platform::net {
class SlotMap;
}

namespace ui::netui {

// How much the chip group shows; a higher value shows less.
enum class Level : int {
    Full = 0,    // glyph, long label, both rates, unit
    Compact = 1, // glyph, short label, both rates, unit
    Label = 2,   // glyph and short label
    Glyph = 3,   // glyph only
    Hidden = 4,  // nothing
};

struct Chip {
    int slot = 0;          // 0 to 3 LAN 1 to LAN 4, 4 Wi-Fi
    bool active = false;   // a link holds the slot and is present and up
    QString linkId;        // the id the slot map assigns to the slot
    platform::net::Kind kind = platform::net::Kind::Wired;
    platform::net::Health health = platform::net::Health::Down;
    QString label;         // "LAN 1" .. "Wi-Fi"
    QString shortLabel;    // "L1" .. "W"
    QString up;            // send rate field, empty when none
    QString down;          // receive rate field
    bool defaultRoute = false;
    int bars = -1;         // signal bars 0 to 3, -1: none
    QString tooltip;
};

struct ChipLayout {
    Level level = Level::Hidden;
    int chipWidth = 0;
    int width = 0;         // of the whole group
    QList<QRect> chips;    // one per chip, relative to the group
    QRect unit;            // the unit text; null for none
};

// Bars of a signal strength in percent: -1 below 0, 0, 1 (1-33), 2 (34-66), 3.
int signalBars(int percent);
// The slot label of a link that holds a slot, else "가상" for an adapter
// that never gets one, "Wi-Fi +" or "LAN +" for one that waits for one.
QString labelFor(const QString& linkId, const platform::net::SlotMap& slotMap, const platform::net::Adapter& adapter);
QString tooltipFor(const platform::net::Link& link, const QString& label, qint64 now);
// The link speed ("1 Gb/s", "↓%1 ↑%2"), empty when both speeds are 0.
QString linkSpeedText(const platform::net::Adapter& link);
// "IPv4 ..", "IPv6 .." (two at most) and "MAC .." joined, or "주소 없음".
QString addressText(const platform::net::Adapter& link);
// SSID (or "이름 숨김"), signal, channel and band of a Wi-Fi link.
QString wifiText(const platform::net::Adapter& link);
// Always five chips, slots 0 to 4 in order.
QList<Chip> chipsFor(const QList<platform::net::Link>& links, const platform::net::SlotMap& slotMap, qint64 now);

QFont labelFont();
QFont digitFont();
QString unitText();

// Width of a text whose digits all take the widest digit's advance.
int tabularAdvance(const QFontMetrics& metrics, const QString& text);
// Draws the text right-aligned in rect with the painter's font, each
// character centred in its own cell as tabularAdvance counts it.
void drawTabular(QPainter& painter, const QRect& rect, const QString& text);

// The widest rate field rateField can give.
int fieldWidth(const QFontMetrics& digit);
int labelWidth(Level level, const QFontMetrics& label);
int chipWidth(Level level, const QFontMetrics& label, const QFontMetrics& digit);
int groupWidth(Level level, int count, const QFontMetrics& label, const QFontMetrics& digit);
ChipLayout layoutChips(int count, int width, int height, const QFontMetrics& label, const QFontMetrics& digit,
                       Level previous);

QColor healthColour(platform::net::Health health);

void paintGlyph(QPainter& painter, platform::net::Kind kind, platform::net::Health health, int bars,
                const QRectF& rect);
void paintChip(QPainter& painter, const Chip& chip, const QRect& rect, Level level, bool hovered);
void paintUnit(QPainter& painter, const QRect& rect);
// Two rate histories in bits per second, oldest first; scale 0 or less
// fits the larger series.
void paintSparkline(QPainter& painter, const QRect& rect, const QList<double>& first, const QList<double>& second,
                    double scale);

} // namespace ui::netui
} // namespace tolv
