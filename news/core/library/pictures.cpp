#include "news/core/library/pictures.h"

#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace tolv::news {

namespace {

// No larger than maxSide a side (0: any size).
PictureSizer fitting(int maxSide)
{
    return [maxSide](QSize own) {
        return maxSide > 0 && std::max(own.width(), own.height()) > maxSide
                   ? own.scaled(maxSide, maxSide, Qt::KeepAspectRatio)
                   : own;
    };
}

QImage decode(QIODevice* device, const PictureSizer& keep, bool autoTransform, QSize* fullSize,
              QByteArray* format = nullptr)
{
    QImageReader reader(device);
    reader.setAutoTransform(autoTransform);
    if (format)
        *format = reader.format().toLower(); // told by the content: the reader has no file name
    // The reader tells the size as stored; a picture its orientation tag
    // turns by a quarter (a phone's photo) shows with the sides swapped, and
    // its scaled size is asked for as stored, before the turn.
    const bool turned = autoTransform && (reader.transformation() & QImageIOHandler::TransformationRotate90);
    const auto shown = [turned](QSize stored) { return turned ? stored.transposed() : stored; };
    const QSize size = shown(reader.size());
    if (fullSize)
        *fullSize = size;
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return QImage();
    // Never larger than the picture itself, never empty; asked once.
    const auto kept = [&keep](QSize own) { return keep(own).boundedTo(own).expandedTo(QSize(1, 1)); };
    const QSize target = size.isValid() ? kept(size) : QSize();
    if (target.isValid() && target != size)
        reader.setScaledSize(shown(target));
    QImage image = reader.read();
    // A reader that could not tell the size first decodes in full.
    if (fullSize && !size.isValid())
        *fullSize = image.size();
    const QSize wanted = target.isValid() ? target : kept(image.size());
    if (!image.isNull() && image.size() != wanted)
        image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
    return decode(&buffer, fitting(maxSide), false, fullSize);
}

KeptPicture pictureToKeep(const QByteArray& bytes, int maxSide, QImage* decoded, QSize* fullSize,
                          const PictureSizer& pictureSize)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format;
    const PictureSizer largest = fitting(maxSide);
    const PictureSizer keep = pictureSize ? PictureSizer([&](QSize own) { return pictureSize(own).boundedTo(largest(own)); })
                                          : largest;
    QImage picture = decode(&buffer, keep, true, fullSize, &format);
    if (picture.isNull())
        return {};
    if (decoded)
        *decoded = picture;
    // The kinds every reader of the program's files decodes from their own
    // bytes keep them; any other becomes a PNG of the program's own.
    static const QList<std::pair<QByteArray, QString>> kept{{"png", QStringLiteral("png")},
                                                            {"jpeg", QStringLiteral("jpg")},
                                                            {"jpg", QStringLiteral("jpg")},
                                                            {"gif", QStringLiteral("gif")},
                                                            {"bmp", QStringLiteral("bmp")},
                                                            {"webp", QStringLiteral("webp")}};
    for (const auto& [name, suffix] : kept) {
        if (format == name)
            return {bytes, suffix};
    }
    if (pictureSize) {
        // Its PNG is all that is kept of it: as large as maxSide lets.
        buffer.seek(0);
        picture = decode(&buffer, largest, true, nullptr);
        if (picture.isNull())
            return {};
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!picture.save(&out, "PNG"))
        return {};
    return {png, QStringLiteral("png")};
}

QImage decodePictureFile(const QString& path, int maxSide)
{
    return decodePictureFile(path, fitting(maxSide));
}

QImage decodePictureFile(const QString& path, const PictureSizer& keep, QSize* fullSize)
{
    // The bytes are read once, at most the cap even when the file grows
    // while it is read, and decoded from memory.
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxPictureFileBytes, &bytes) || bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, keep, true, fullSize);
}

} // namespace tolv::news
