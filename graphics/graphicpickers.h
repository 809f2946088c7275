#pragma once
// tolv::graphics::GraphicPickers: the graphic style picker as the windows
// make it (the palette row, the group tabs and the gallery of live
// thumbnails). The graphic input windows implement it (ui/inputtabs:
// graphicui::pickers) and register it as a window service at start-up; the
// add-input picker and the news windows take it from the registry
// (ui/kit/serviceregistry.h) and do without a picker when none is there.
//
// Threads: GUI thread only.

#include <functional>

class QColor;
class QSize;
class QString;
class QWidget;

namespace tolv::graphics {

struct GraphicSettings;

class GraphicPickers {
public:
    // What the operator's choices call back; any may be empty.
    struct Choices {
        std::function<void(const QString& styleKey)> styleClicked;
        std::function<void(const QString& paletteKey)> paletteClicked;
        std::function<void(bool secondary, const QColor& colour)> colourPicked;
        // After each of the three above.
        std::function<void()> changed;
        // A gallery item was double-clicked.
        std::function<void()> activated;
    };
    virtual ~GraphicPickers() = default;
    // A picker under parent with thumbnails of thumbnailSize and its gallery
    // list between galleryMinHeight and galleryMaxHeight pixels tall,
    // showing the default look.
    virtual QWidget* create(QWidget* parent, const QSize& thumbnailSize, int galleryMinHeight, int galleryMaxHeight,
                            Choices choices) = 0;
    // What a picker made here shows; setSettings shows settings on it and
    // selects their style, calling nothing back.
    virtual GraphicSettings settings(const QWidget* picker) const = 0;
    virtual void setSettings(QWidget* picker, const GraphicSettings& settings) = 0;
    // Clears the gallery's selection, calling nothing back; whether a style
    // is selected.
    virtual void clearStyleSelection(QWidget* picker) = 0;
    virtual bool styleSelected(const QWidget* picker) const = 0;
};

} // namespace tolv::graphics
