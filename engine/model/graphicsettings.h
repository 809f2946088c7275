#pragma once
// The look of a Graphic input: a painted style in a palette or in two custom
// colours. A default-constructed value has empty keys and invalid colours;
// the graphic catalogue (graphics/catalogue.h) gives the usable default, the
// spec texts and the palettes.
//
// Threads: a plain value; any thread.

#include <QColor>
#include <QString>

namespace tolv::graphics {

struct GraphicSettings {
    QString style;    // style key, for example "studio.beams"
    QString palette;  // palette key, or "custom"
    QColor primary;
    QColor secondary;
    bool operator==(const GraphicSettings&) const = default;
};

} // namespace tolv::graphics
