#include "news/backdrops/graphicbackdrops.h"

#include "graphics/catalogue.h"
#include "graphics/renderer.h"
#include "news/core/newslook.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

namespace tolv::news {

namespace {

constexpr qsizetype kMaxPictures = 8;

struct GraphicBackdropCache {
    QMutex mutex;
    QWaitCondition finished; // signalled when a job stored its picture
    QHash<QString, QImage> images;
    QStringList order; // keys of images, oldest stored first
    QSet<QString> pending; // keys whose job runs
    QHash<QString, bool> darkness; // by signature
    qint32 pendingCount = 0;

    // Under the lock: the picture under key, the oldest leaving past eight.
    void store(const QString& key, const QImage& image)
    {
        images.insert(key, image);
        order.removeAll(key);
        order.append(key);
        while (order.size() > kMaxPictures)
            images.remove(order.takeFirst());
    }
};

// Made on first use and never destroyed: a job may still store into it
// while static objects go at exit.
GraphicBackdropCache& cache()
{
    static GraphicBackdropCache* const instance = new GraphicBackdropCache;
    return *instance;
}

QString cacheKey(const graphics::GraphicSettings& settings, QSize size)
{
    return graphics::signature(settings) + QStringLiteral("@%1x%2").arg(size.width()).arg(size.height());
}

class GraphicBackdropJob : public QRunnable {
public:
    GraphicBackdropJob(const graphics::GraphicSettings& settings, QSize size, const QString& key)
        : settings_(settings)
        , size_(size)
        , key_(key)
    {
    }

    void run() override
    {
        // On a busy or single core the new pool thread may take the CPU from
        // the live caller that started it; hand it back before painting.
        QThread::yieldCurrentThread();
        const QImage image = graphics::render(settings_, size_);
        GraphicBackdropCache& c = cache();
        const QMutexLocker lock(&c.mutex);
        c.store(key_, image);
        c.pending.remove(key_);
        --c.pendingCount;
        c.finished.wakeAll();
    }

private:
    const graphics::GraphicSettings settings_;
    const QSize size_;
    const QString key_;
};

// The stored picture of the look at size into *out. When there is none and
// startJob is set, a job paints it unless one for the key runs already.
bool lookUp(const graphics::GraphicSettings& settings, QSize size, QImage* out, bool startJob)
{
    const QString key = cacheKey(settings, size);
    GraphicBackdropCache& c = cache();
    const QMutexLocker lock(&c.mutex);
    const auto found = c.images.constFind(key);
    if (found != c.images.cend()) {
        *out = *found;
        return true;
    }
    if (startJob && !c.pending.contains(key)) {
        c.pending.insert(key);
        ++c.pendingCount;
        QThreadPool::globalInstance()->start(new GraphicBackdropJob(settings, size, key), 0);
    }
    return false;
}

bool emptySize(QSize size)
{
    return size.width() < 1 || size.height() < 1;
}

} // namespace

QImage graphicBackdrop(const graphics::GraphicSettings& settings, QSize size, bool* pending)
{
    *pending = false;
    QImage picture;
    if (!emptySize(size) && !lookUp(settings, size, &picture, true))
        *pending = true;
    return picture;
}

QImage graphicBackdropNow(const graphics::GraphicSettings& settings, QSize size)
{
    QImage picture;
    if (emptySize(size) || lookUp(settings, size, &picture, false))
        return picture;
    picture = graphics::render(settings, size);
    GraphicBackdropCache& c = cache();
    const QMutexLocker lock(&c.mutex);
    c.store(cacheKey(settings, size), picture);
    return picture;
}

void waitForGraphicBackdrops()
{
    GraphicBackdropCache& c = cache();
    QMutexLocker lock(&c.mutex);
    while (c.pendingCount > 0)
        c.finished.wait(&c.mutex);
}

bool graphicIsDark(const graphics::GraphicSettings& settings)
{
    const QString signature = graphics::signature(settings);
    GraphicBackdropCache& c = cache();
    {
        const QMutexLocker lock(&c.mutex);
        const auto found = c.darkness.constFind(signature);
        if (found != c.darkness.cend())
            return *found;
    }
    const QImage image = graphics::render(settings, QSize(96, 54)).convertToFormat(QImage::Format_RGB32);
    quint64 red = 0;
    quint64 green = 0;
    quint64 blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            red += quint64(qRed(line[x]));
            green += quint64(qGreen(line[x]));
            blue += quint64(qBlue(line[x]));
        }
    }
    const double n = double(std::max<qint64>(qint64(image.width()) * image.height(), 1)) * 255.0;
    const QColor mean = QColor::fromRgbF(float(red / n), float(green / n), float(blue / n));
    const bool dark = contrastRatio(Qt::white, mean) >= contrastRatio(QColor(0x11, 0x14, 0x18), mean);
    const QMutexLocker lock(&c.mutex);
    c.darkness.insert(signature, dark);
    return dark;
}

int graphicBackdropsPending()
{
    GraphicBackdropCache& c = cache();
    const QMutexLocker lock(&c.mutex);
    return c.pendingCount;
}

} // namespace tolv::news
