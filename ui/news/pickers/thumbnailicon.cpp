/*
 * Makes two-resolution icons, registers icon caches for clearing at application shutdown, and
 * fills a button's icon now or after a background render. The finished picture becomes a pixmap
 * only in the callback, after which the cache serves later requests.
 */
#include "ui/news/pickers/thumbnailicon.h"

#include "ui/kit/picturejobs.h"

#include <QAbstractButton>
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
    // With ratio 2 this pixmap has the same logical size as the 1x one.
    full.setDevicePixelRatio(2.0);
    icon.addPixmap(full);
    return icon;
}

ThumbnailCache* newThumbnailCache()
{
    auto* cache = new ThumbnailCache;
    // The first cache registers the single post routine; it walks the list at shutdown, so caches
    // added later are cleared too.
    if (caches().isEmpty()) {
        qAddPostRoutine([] {
            for (ThumbnailCache* each : std::as_const(caches()))
                each->clear();
        });
    }
    caches().append(cache);
    return cache;
}

void setIconLater(QAbstractButton* button, ThumbnailCache& cache, const QString& key, QSize size,
                  std::function<QImage()> render)
{
    // The property records the key last asked for; a late picture is cached regardless but shown
    // only if its key still matches.
    static const char* const kWanted = "zevoThumbnailKey";
    button->setProperty(kWanted, key);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        button->setIcon(found.value());
        return;
    }
    QPixmap blank(size);
    blank.fill(Qt::transparent);
    button->setIcon(QIcon(blank));
    makePicture(button, std::move(render), [button, cache = &cache, key, size](const QImage& picture) {
        // A picture made twice meanwhile keeps the first icon, so every
        // button of a key shows the same one.
        auto at = cache->constFind(key);
        if (at == cache->constEnd())
            at = cache->insert(key, twoScaleIcon(picture, size));
        if (button->property(kWanted).toString() == key)
            button->setIcon(at.value());
    });
}

} // namespace tolv::ui
