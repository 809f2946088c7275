#pragma once
// The graphic style picker service for the news window tests: a
// plain widget that remembers the settings it was given, counts them and
// hands the test the choices to call as the operator's clicks would.
#include "graphics/catalogue.h"
#include "graphics/graphicpickers.h"

#include <QSize>
#include <QWidget>

namespace tolv::test {

class FakeGraphicPickers final : public graphics::GraphicPickers {
public:
    QWidget* made = nullptr;
    QSize thumbnails;
    int minHeight = 0;
    int maxHeight = 0;
    Choices choices;
    graphics::GraphicSettings shown = graphics::defaults();
    int given = 0;

    QWidget* create(QWidget* parent, const QSize& size, int galleryMin, int galleryMax, Choices calls) override
    {
        made = new QWidget(parent);
        thumbnails = size;
        minHeight = galleryMin;
        maxHeight = galleryMax;
        choices = std::move(calls);
        return made;
    }
    graphics::GraphicSettings settings(const QWidget*) const override { return shown; }
    void setSettings(QWidget*, const graphics::GraphicSettings& settings) override
    {
        shown = settings;
        ++given;
    }
    void clearStyleSelection(QWidget*) override {}
    bool styleSelected(const QWidget*) const override { return true; }
};

} // namespace tolv::test
