#include "news/core/library/pictures.h"

#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace tolv::news {

namespace {

QImage decode(QIODevice* device, int maxSide, bool autoTransform, QSize* fullSize)
{
    QImageReader reader(device);
    reader.setAutoTransform(autoTransform);
    const QSize size = reader.size();
    if (fullSize)
        *fullSize = size;
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    if (maxSide > 0 && size.isValid() && std::max(size.width(), size.height()) > maxSide)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // A reader that could not tell the size first decodes in full.
    if (fullSize && !size.isValid())
        *fullSize = image.size();
    if (!image.isNull() && maxSide > 0 && std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QByteArray jpegOn(const QImage& image, const QColor& fill, int quality)
{
    if (image.isNull())
        return QByteArray();
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(fill);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return canvas.save(&buffer, "JPG", quality) ? out : QByteArray();
}

QImage decodePicture(const QByteArray& bytes, int maxSide, QSize* fullSize)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, maxSide, false, fullSize);
}

QImage decodePictureFile(const QString& path, int maxSide)
{
    // The bytes are read once, at most the cap even when the file grows
    // while it is read, and decoded from memory.
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxPictureFileBytes, &bytes) || bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, maxSide, true, nullptr);
}

} // namespace tolv::news
