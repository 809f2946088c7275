#pragma once
// tolv::ui::GraphicPicker: the gallery of graphic styles and palettes with
// which the operator chooses a graphic input's look. In its least form
// until the input settings tabs are built: no gallery; it holds the
// catalogue's default look (or the settings it is given), a style is
// selected while its settings name a catalogue style and the selection was
// not cleared, and it never emits changed or activated.
//
// Threads: GUI thread only.

#include "engine/model/graphicsettings.h"

#include <QSize>
#include <QWidget>

namespace tolv::ui {

class GraphicPicker : public QWidget {
    Q_OBJECT

public:
    GraphicPicker(QWidget* parent, QSize thumbnailSize);

    const graphics::GraphicSettings& settings() const { return settings_; }
    // Shows the settings and selects their style; emits nothing.
    void setSettings(const graphics::GraphicSettings& settings);
    void clearStyleSelection() { styleSelected_ = false; }
    bool styleSelected() const { return styleSelected_; }
    QSize thumbnailSize() const { return thumbnailSize_; }

signals:
    void changed();
    void activated();

private:
    graphics::GraphicSettings settings_;
    QSize thumbnailSize_;
    bool styleSelected_ = false;
};

} // namespace tolv::ui
