#pragma once
// The look of a Graphic input: a painted style in a palette or in two custom
// colours. A default-constructed value has empty keys and invalid colours;
// `defaults()` gives the usable starting look.
//
// Threads: a plain value and a pure function; any thread.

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

// The first catalogue style in the first palette with that palette's colours.
GraphicSettings defaults();

} // namespace tolv::graphics
