/*
 * Holds a graphic's settings and whether the catalogue knows their style.
 */
#include "ui/inputs/graphicpicker.h"

#include "graphics/catalogue.h"

namespace tolv::ui {

GraphicPicker::GraphicPicker(QWidget* parent, QSize thumbnailSize)
    : QWidget(parent)
    , thumbnailSize_(thumbnailSize)
{
    setSettings(graphics::defaults());
}

void GraphicPicker::setSettings(const graphics::GraphicSettings& settings)
{
    settings_ = settings;
    // A known style also undoes an earlier clearStyleSelection().
    styleSelected_ = graphics::findStyle(settings.style) != nullptr;
}

} // namespace tolv::ui

#include "moc_graphicpicker.cpp"
