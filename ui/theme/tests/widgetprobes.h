#pragma once
// Probes of the window tests: whether a rendered picture holds a pixel of
// some kind, and a count of the paint events a widget receives (so a test
// sees that a setter given the same value again does not repaint).

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>

#include <functional>

namespace tolv::ui::probes {

inline bool hasPixel(const QImage& image, const std::function<bool(QColor)>& test)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// Install it as the widget's event filter.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace tolv::ui::probes
