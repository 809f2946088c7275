/*
 * Names tools through a switch without a default, so a compiler can warn when a new enumerator has
 * no case.
 */
#include "engine/model/livepensettings.h"

namespace tolv::livepen {

QString toolName(Tool tool)
{
    switch (tool) {
    // Leaves the switch to share the final return with out-of-range values.
    case Tool::Pen: break;
    case Tool::Highlighter: return QStringLiteral("Highlighter");
    case Tool::Arrow: return QStringLiteral("Arrow");
    case Tool::Line: return QStringLiteral("Line");
    case Tool::Ellipse: return QStringLiteral("Ellipse");
    case Tool::Rectangle: return QStringLiteral("Rectangle");
    case Tool::Eraser: return QStringLiteral("Eraser");
    case Tool::Laser: return QStringLiteral("Laser");
    }
    return QStringLiteral("Pen");
}

} // namespace tolv::livepen
