#pragma once
// Templates for the titles' tests, written inline as JSON, and the box a
// picture draws into.

#include "titles/titletemplate.h"

#include <QtCore/QDebug>
#include <QtGui/QImage>

namespace tolv::test {

// The template of the JSON text; an empty one (with a warning naming the
// reason) when it does not parse.
inline TitleTemplate parsedTemplate(const QByteArray& json)
{
    TitleTemplate tpl;
    QString error;
    if (!titles::parseTemplate(json, &tpl, &error))
        qWarning("parse failed: %s", qPrintable(error));
    return tpl;
}

// The box of the pixels with alpha above `threshold`.
inline QRect opaqueBox(const QImage& image, int threshold = 0)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > threshold)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace tolv::test
