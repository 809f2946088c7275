#pragma once
// Pictures for the news tests: an image filled with one colour, encoded in a
// format (a JPEG with an orientation tag too), and a named file or FIFO in a
// temporary folder.

#include "platform/tests/turnedjpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace tolv::news::test {

inline QImage filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QImage decoded(const QByteArray& bytes)
{
    return QImage::fromData(bytes);
}

// The image as a JPEG whose orientation tag says how it is to be turned.
using tolv::test::jpegWithOrientation;

} // namespace tolv::news::test
