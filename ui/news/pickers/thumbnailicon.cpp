#include "ui/news/pickers/thumbnailicon.h"

#include <QCoreApplication>
#include <QList>
#include <QPixmap>

namespace tolv::ui {

namespace {

QList<ThumbnailCache*>& caches()
{
    static QList<ThumbnailCache*> all;
    return all;
}

} // namespace

QIcon twoScaleIcon(const QImage& picture, QSize size)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    QPixmap full = QPixmap::fromImage(picture);
    full.setDevicePixelRatio(2.0);
    icon.addPixmap(full);
    return icon;
}

ThumbnailCache* newThumbnailCache()
{
    auto* cache = new ThumbnailCache;
    if (caches().isEmpty()) {
        qAddPostRoutine([] {
            for (ThumbnailCache* each : std::as_const(caches()))
                each->clear();
        });
    }
    caches().append(cache);
    return cache;
}

} // namespace tolv::ui
