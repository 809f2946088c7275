#include "media/extrasource.h"

#include "platform/files.h"
#include "render/mediacache.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace tolv::media {

namespace {

// Image files larger than this are not read.
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;

QImage transparent(QSize size)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QImage fitImage(const QImage& picture, QSize size)
{
    QImage canvas = transparent(size);
    if (canvas.isNull() || picture.isNull())
        return canvas;
    const QImage scaled
        = picture.size() == size ? picture : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.end();
    return canvas;
}

QImage loadFittedImage(const QString& path, QSize size, bool held)
{
    QFile file;
    if (!platform::files::openRegular(path, kMaxImageBytes, &file))
        return fitImage(QImage(), size);
    QImageReader reader(&file);
    if (held && !platform::files::holdPictureReader(reader))
        return fitImage(QImage(), size);
    reader.setAutoTransform(true);
    // The reader tells the size as stored and scales as stored, before its
    // orientation tag turns the picture: one turned by a quarter (a phone's
    // photo) shows with its sides swapped, and is fitted as it shows.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize stored = reader.size();
    const QSize shown = turned ? stored.transposed() : stored;
    if (shown.isValid() && (shown.width() > size.width() || shown.height() > size.height())) {
        const QSize fitted = shown.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(turned ? fitted.transposed() : fitted);
    }
    const QImage picture = reader.read();
    return fitImage(picture.isNull() ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), size);
}

void ExtraSource::deliverImage(const QImage& image)
{
    MediaCache* cache = context().cache;
    if (!cache)
        return;
    const QImage picture = image.isNull() ? transparent(context().outputSize) : image;
    if (!picture.isNull())
        cache->setLiveFrame(key(), picture);
}

} // namespace tolv::media

#include "moc_extrasource.cpp"
