/*
 * Fills a GraphicSettings with the navy "studio.beams" look and two opaque colours, leaving no
 * field empty.
 */
#include "engine/model/graphicsettings.h"

namespace tolv::graphics {

GraphicSettings defaults()
{
    GraphicSettings g;
    g.style = QStringLiteral("studio.beams");
    g.palette = QStringLiteral("navy");
    g.primary = QColor(0x1B, 0x3F, 0x8B);
    g.secondary = QColor(0x4F, 0xC3, 0xF7);
    return g;
}

} // namespace tolv::graphics
