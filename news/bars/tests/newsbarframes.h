#pragma once
// What the news bar renderer's tests share: one bar with its renderer,
// on air over the full frame in the navy theme at the clock "18:19".

#include "news/bars/barcolours.h"
#include "news/bars/newsbarrenderer.h"
#include "news/core/newslook.h"

#include <QImage>

namespace tolv::news {

struct NewsBarRig {
    NewsBarSettings settings;
    QList<Person> people;
    NewsBarFrameInput input;
    NewsBarRenderer renderer;

    NewsBarRig()
    {
        input.settings = &settings;
        input.people = &people;
        input.theme = builtinTheme(QStringLiteral("navy"));
        input.onAir = true;
        input.clockText = QStringLiteral("18:19");
        input.time = QTime(18, 19);
        input.date = QDate(2026, 12, 19);
    }
    NewsBarRig(const NewsBarRig&) = delete;
    NewsBarRig& operator=(const NewsBarRig&) = delete;

    // The frame at now with the settings and regions as they are.
    QImage frame(qint64 now, bool* changed = nullptr, QSize size = QSize(1920, 1080))
    {
        input.now = now;
        bool moving = false;
        QImage image = renderer.render(input, size, &moving);
        if (changed)
            *changed = moving;
        return image;
    }
    BarPalette palette() const { return barPalette(input.theme, settings.colours); }
    // The device rect of a cached layer; empty when missing or empty.
    QRect layerRect(int key) const
    {
        const gfx::Layer* layer = renderer.cachedLayer(key);
        return layer && !layer->image.isNull() ? QRect(layer->origin, layer->image.size()) : QRect();
    }
};

} // namespace tolv::news
