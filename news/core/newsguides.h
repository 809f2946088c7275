#pragma once
// The guide overlay of the preview, with which the operator judges the news
// look off air: the action-safe and graphics-safe areas, every region the
// on-air coordinator handed out (outlined in its layer's colour and tagged
// with its name and layer), the regions of the switched-on placeholders
// filled, and the bottom line that lower graphics stay above.
//
// Threads: painting functions; the news layers call them on the GUI thread.

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QStringList>

class QImage;
class QPainter;

namespace tolv::news {

struct RegionMap;
struct Theme;

// The safe areas of the 1920x1080 reference frame.
inline constexpr QRectF kActionSafe{67.0, 38.0, 1786.0, 1004.0};
inline constexpr QRectF kGraphicsSafe{96.0, 54.0, 1728.0, 972.0};

// The outline colour of a region's layer number, clamped to 0..10.
QColor guideLayerColour(int layer);
// The overlay on a painter already scaled to reference units; placeholder
// ids ("topic", "bug", "quote", "comment", "nametag", "caption1",
// "caption2", "livecaption", "headline1", "headline2", "ticker") are
// compared exactly.
void drawGuides(QPainter& painter, const RegionMap& map, const Theme& theme, const QStringList& placeholders);
// The overlay as a transparent picture of the size (null below 1x1).
QImage renderGuides(const RegionMap& map, const Theme& theme, QSize size, const QStringList& placeholders);

} // namespace tolv::news
