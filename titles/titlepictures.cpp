#include "titles/titlepictures.h"

#include "news/core/library/pictures.h"
#include "platform/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <qrcodegen/qrcodegen.hpp>

#include <atomic>
#include <stdexcept>

namespace tolv::titlerender {

namespace {

constexpr qsizetype kLocalLimit = 64;   // emptied when more are held
constexpr qsizetype kRemoteLimit = 400; // likewise
// Files waiting for the decoder at most; a lookup beyond them asks again
// later (a decoded picture makes its titles draw again).
constexpr qsizetype kMostDecoding = 8;

struct LocalPicture {
    QImage picture;
    QDateTime modified;
};

struct PictureStore {
    QMutex mutex;
    QHash<QString, LocalPicture> local;      // absolute path -> picture
    QHash<QString, QDateTime> decoding;      // absolute path -> the modification time being decoded
    QHash<QString, QImage> remote;           // URL -> picture
    QHash<QString, QString> remoteFiles;     // URL -> local file
    QSet<QString> pending;                   // asked for, not taken
    QSet<QString> requested;                 // taken by the fetcher
    std::atomic<qint64> generation{1};
    QThreadPool decoder;                     // one thread: files are read one after another

    PictureStore()
    {
        decoder.setMaxThreadCount(1);
        decoder.setExpiryTimeout(10000);
        decoder.setThreadPriority(QThread::LowPriority);
    }
};

// Made on first use and kept to the end of the process: its decoder thread
// may still run when static objects go.
PictureStore& store()
{
    static PictureStore* instance = new PictureStore;
    return *instance;
}

QImage prepared(const QImage& picture)
{
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void decode(const QString& path, const QDateTime& modified)
{
    // Decoded no larger than it is kept (a large file is scaled while it is
    // read); a picture of more than news::kMaxPicturePixels is none.
    const QImage picture = prepared(news::decodePictureFile(path, kMaxPictureSide));
    PictureStore& s = store();
    {
        QMutexLocker lock(&s.mutex);
        if (s.local.size() > kLocalLimit)
            s.local.clear();
        s.local.insert(path, {picture, modified});
        if (s.decoding.value(path) == modified)
            s.decoding.remove(path);
    }
    s.generation.fetch_add(1);
}

// The picture of a local file: the held one while the file is unchanged;
// otherwise its decoding is scheduled (unless kMostDecoding files wait) and
// the held one (or null) answers, *coming set.
QImage localPicture(const QString& path, bool* coming)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    const QDateTime modified = info.lastModified();
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    const auto held = s.local.constFind(path);
    if (held != s.local.constEnd() && held->modified == modified)
        return held->picture;
    const auto decoding = s.decoding.constFind(path);
    if (decoding != s.decoding.constEnd() && *decoding == modified) {
        *coming = true;
    } else if (s.decoding.size() < kMostDecoding) {
        s.decoding.insert(path, modified);
        s.decoder.start([path, modified] { decode(path, modified); });
        *coming = true;
    }
    return held != s.local.constEnd() ? held->picture : QImage();
}

QImage lookUp(const QString& source, bool* coming)
{
    *coming = false;
    if (source.isEmpty())
        return QImage();
    QString path;
    if (source.contains(QLatin1String("://"))) {
        PictureStore& s = store();
        QMutexLocker lock(&s.mutex);
        if (const auto it = s.remote.constFind(source); it != s.remote.constEnd())
            return *it;
        if (const auto it = s.remoteFiles.constFind(source); it != s.remoteFiles.constEnd()) {
            path = *it;
        } else {
            if (!s.requested.contains(source))
                s.pending.insert(source);
            return QImage();
        }
    } else {
        path = platform::files::userFilePath(source, platform::files::documentsFolder());
        if (path.isEmpty())
            return QImage();
    }
    return localPicture(path, coming);
}

} // namespace

QImage cachedImage(const QString& source)
{
    bool coming = false;
    return lookUp(source, &coming);
}

bool pictureComing(const QString& source)
{
    bool coming = false;
    lookUp(source, &coming);
    return coming;
}

int picturesDecoding()
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    return int(s.decoding.size());
}

void setRemoteImage(const QString& url, const QImage& picture)
{
    PictureStore& s = store();
    const QImage stored = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QMutexLocker lock(&s.mutex);
        if (s.remote.size() > kRemoteLimit)
            s.remote.clear();
        s.remote.insert(url, stored);
        s.pending.remove(url);
        s.requested.remove(url);
    }
    s.generation.fetch_add(1);
}

void setRemoteImageFile(const QString& url, const QString& filePath)
{
    PictureStore& s = store();
    {
        QMutexLocker lock(&s.mutex);
        s.remoteFiles.insert(url, QFileInfo(filePath).absoluteFilePath());
    }
    s.generation.fetch_add(1);
}

QStringList takeRemoteImageRequests()
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    const QStringList urls(s.pending.cbegin(), s.pending.cend());
    for (const QString& url : urls)
        s.requested.insert(url);
    s.pending.clear();
    return urls;
}

int dropRemoteImages(const std::function<bool(const QString& url)>& match)
{
    PictureStore& s = store();
    int removed = 0;
    {
        QMutexLocker lock(&s.mutex);
        for (auto it = s.remote.begin(); it != s.remote.end();) {
            if (match(it.key())) {
                it = s.remote.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        for (auto it = s.remoteFiles.begin(); it != s.remoteFiles.end();) {
            if (match(it.key())) {
                QFile::remove(it.value());
                s.local.remove(it.value());
                it = s.remoteFiles.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
    }
    if (removed > 0)
        s.generation.fetch_add(1);
    return removed;
}

qint64 remoteImageGeneration()
{
    return store().generation.load();
}

int localPictureCount()
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    return int(s.local.size());
}

bool isYouTubeImageUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid())
        return false;
    const QString host = parsed.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return false;
    if (host == QLatin1String("yt3.ggpht.com") || host == QLatin1String("ytimg.com"))
        return true;
    for (const char* suffix : {".ytimg.com", ".ggpht.com", ".googleusercontent.com"}) {
        if (host.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}

QrModules qrCodeModules(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    try {
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        const int n = code.getSize();
        QrModules modules(n, QList<bool>(n, false));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x)
                modules[y][x] = code.getModule(x, y);
        }
        return modules;
    } catch (const std::length_error&) {
        return {}; // too long for any version
    }
}

} // namespace tolv::titlerender
