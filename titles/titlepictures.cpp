#include "titles/titlepictures.h"

#include "news/core/library/pictures.h"
#include "platform/files.h"
#include "platform/sysinfo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace tolv::titlerender {

namespace {

constexpr qsizetype kLocalLimit = 64;   // emptied when more are held
constexpr qsizetype kRemoteLimit = 400; // likewise
// Files waiting for the decoder at most; a lookup beyond them asks again
// later (a decoded picture makes its titles draw again).
constexpr qsizetype kMostDecoding = 8;
// Freed memory is given back to the system from this much on.
constexpr qint64 kGiveBackBytes = qint64(4) << 20;

// A decoded picture.
struct Held {
    QImage picture;
    QSize own;          // the picture's own size, before it was kept smaller
    QDateTime modified; // of a local file: the modification time it was read at
    quint64 used = 0;   // the store's look-up count at its last look-up
};

// A file waiting for the decoder or being decoded.
struct Decoding {
    QDateTime modified;
    PictureUse use; // the largest use asked for meanwhile
};

struct PictureStore {
    QMutex mutex;
    QHash<QString, Held> local;              // absolute path -> picture
    QHash<QString, Decoding> decoding;       // absolute path -> what is being decoded
    QHash<QString, Held> remote;             // URL -> picture
    QHash<QString, QString> remoteFiles;     // URL -> local file
    QSet<QString> pending;                   // asked for, not taken
    QSet<QString> requested;                 // taken by the fetcher
    QHash<const void*, QStringList> holders; // what each title source shows
    qint64 bytes = 0;                        // of the local and remote pictures
    quint64 lookups = 0;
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

// The table work below runs under the store's mutex.

void put(PictureStore& s, QHash<QString, Held>& table, const QString& key, Held held)
{
    held.used = ++s.lookups;
    s.bytes += held.picture.sizeInBytes();
    const auto old = table.find(key);
    if (old != table.end()) {
        s.bytes -= old->picture.sizeInBytes();
        *old = std::move(held);
    } else {
        table.insert(key, std::move(held));
    }
}

void empty(PictureStore& s, QHash<QString, Held>& table)
{
    for (const Held& held : std::as_const(table))
        s.bytes -= held.picture.sizeInBytes();
    table.clear();
}

// The key of a source's picture in the tables: its absolute path, its
// downloaded file's or its URL.
QString keyOf(const PictureStore& s, const QString& source)
{
    if (source.contains(QLatin1String("://")))
        return s.remoteFiles.value(source, source);
    return platform::files::userFilePath(source, platform::files::documentsFolder());
}

// Drops the least recently looked up pictures (never `keep`) until all of
// them fit the budget and those no title holds fit theirs, those first; the
// bytes freed.
qint64 trim(PictureStore& s, const QString& keep)
{
    QSet<QString> held;
    for (const QStringList& sources : std::as_const(s.holders)) {
        for (const QString& source : sources)
            held.insert(keyOf(s, source));
    }
    qint64 letGo = 0;
    for (QHash<QString, Held>* table : {&s.local, &s.remote}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            if (!held.contains(it.key()))
                letGo += it->picture.sizeInBytes();
        }
    }
    qint64 freed = 0;
    while (s.bytes > kPictureBudgetBytes || letGo > kLetGoBudgetBytes) {
        // The oldest of those no title holds, else (over the whole budget)
        // the oldest of all.
        QHash<QString, Held>* from = nullptr;
        QHash<QString, Held>::iterator victim;
        bool victimHeld = true;
        for (QHash<QString, Held>* table : {&s.local, &s.remote}) {
            for (auto it = table->begin(); it != table->end(); ++it) {
                if (it.key() == keep || it->picture.isNull())
                    continue;
                const bool isHeld = held.contains(it.key());
                if (isHeld && letGo > kLetGoBudgetBytes && s.bytes <= kPictureBudgetBytes)
                    continue;
                if (!from || (victimHeld && !isHeld) || (victimHeld == isHeld && it->used < victim->used)) {
                    from = table;
                    victim = it;
                    victimHeld = isHeld;
                }
            }
        }
        if (!from)
            break;
        const qint64 size = victim->picture.sizeInBytes();
        if (!victimHeld)
            letGo -= size;
        s.bytes -= size;
        freed += size;
        from->erase(victim);
    }
    return freed;
}

// Whether a held picture is drawn at the use without a larger decoding.
bool serves(const Held& held, const PictureUse& use)
{
    if (held.picture.isNull() || use.box.isEmpty())
        return true;
    const QSize needed = keptSize(held.own, use);
    return held.picture.width() + 1 >= needed.width() && held.picture.height() + 1 >= needed.height();
}

// The use of a decoding asked for with use `a`, asked for again with `b`:
// at least what both ask for. A look-up that asks for nothing in
// particular takes what comes.
PictureUse larger(const PictureUse& a, const PictureUse& b)
{
    if (a.box.isEmpty() || b.box.isEmpty())
        return a;
    return {a.box.expandedTo(b.box), a.cover || b.cover};
}

void giveBack(qint64 freed)
{
    // The pictures of titles that went go back to the system, not only to
    // the heap.
    if (freed >= kGiveBackBytes)
        platform::releaseFreeMemory();
}

void decode(const QString& path, const QDateTime& modified)
{
    PictureStore& s = store();
    PictureUse use;
    {
        QMutexLocker lock(&s.mutex);
        use = s.decoding.value(path).use;
    }
    // Decoded no larger than it is kept for the largest use asked for (a
    // large file is scaled while it is read); a picture of more than
    // news::kMaxPicturePixels is none.
    QSize own;
    const QImage picture = prepared(
        news::decodePictureFile(path, [use](QSize full) { return keptSize(full, use); }, &own));
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (s.local.size() > kLocalLimit)
            empty(s, s.local);
        put(s, s.local, path, {picture, own.isValid() ? own : picture.size(), modified});
        if (s.decoding.value(path).modified == modified)
            s.decoding.remove(path);
        freed = trim(s, path);
    }
    s.generation.fetch_add(1);
    giveBack(freed);
}

// The picture of a local file: the held one while the file is unchanged
// and it serves the use; otherwise its decoding is scheduled (unless
// kMostDecoding files wait) and the held one (or null) answers, *coming set.
QImage localPicture(const QString& path, const PictureUse& use, bool* coming)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    const QDateTime modified = info.lastModified();
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    const auto held = s.local.find(path);
    const bool current = held != s.local.end() && held->modified == modified;
    if (current) {
        held->used = ++s.lookups;
        if (serves(*held, use))
            return held->picture;
    }
    const auto decoding = s.decoding.find(path);
    if (decoding != s.decoding.end() && decoding->modified == modified) {
        // The decoder reads the use when it starts.
        decoding->use = larger(decoding->use, use);
        *coming = true;
    } else if (s.decoding.size() < kMostDecoding) {
        s.decoding.insert(path, {modified, use});
        s.decoder.start([path, modified] { decode(path, modified); });
        *coming = true;
    }
    return held != s.local.end() ? held->picture : QImage();
}

QImage lookUp(const QString& source, const PictureUse& use, bool* coming)
{
    *coming = false;
    if (source.isEmpty())
        return QImage();
    QString path;
    if (source.contains(QLatin1String("://"))) {
        PictureStore& s = store();
        QMutexLocker lock(&s.mutex);
        if (const auto it = s.remote.find(source); it != s.remote.end()) {
            it->used = ++s.lookups;
            return it->picture;
        }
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
    return localPicture(path, use, coming);
}

} // namespace

QSize keptSize(QSize own, const PictureUse& use)
{
    if (own.isEmpty())
        return own;
    QSize kept = own;
    if (!use.box.isEmpty()) {
        const double sx = double(use.box.width()) / own.width();
        const double sy = double(use.box.height()) / own.height();
        const double scale = std::min(1.0, use.cover ? std::max(sx, sy) : std::min(sx, sy));
        kept = QSize(std::max(1, int(std::ceil(own.width() * scale))), std::max(1, int(std::ceil(own.height() * scale))))
                   .boundedTo(own);
    }
    if (std::max(kept.width(), kept.height()) > kMaxPictureSide)
        kept = kept.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio);
    return kept;
}

QImage cachedImage(const QString& source, const PictureUse& use)
{
    bool coming = false;
    return lookUp(source, use, &coming);
}

bool pictureComing(const QString& source, const PictureUse& use)
{
    bool coming = false;
    lookUp(source, use, &coming);
    return coming;
}

void holdPictures(const void* holder, const QStringList& sources)
{
    PictureStore& s = store();
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        const auto it = s.holders.constFind(holder);
        if (it == s.holders.constEnd() ? sources.isEmpty() : *it == sources)
            return;
        if (sources.isEmpty())
            s.holders.remove(holder);
        else
            s.holders.insert(holder, sources);
        freed = trim(s, QString());
    }
    giveBack(freed);
}

qint64 pictureBytes()
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    return s.bytes;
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
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        if (s.remote.size() > kRemoteLimit)
            empty(s, s.remote);
        put(s, s.remote, url, {stored, stored.size(), {}});
        s.pending.remove(url);
        s.requested.remove(url);
        freed = trim(s, url);
    }
    s.generation.fetch_add(1);
    giveBack(freed);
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
                s.bytes -= it->picture.sizeInBytes();
                it = s.remote.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        for (auto it = s.remoteFiles.begin(); it != s.remoteFiles.end();) {
            if (match(it.key())) {
                QFile::remove(it.value());
                if (const auto held = s.local.constFind(it.value()); held != s.local.constEnd()) {
                    s.bytes -= held->picture.sizeInBytes();
                    s.local.erase(held);
                }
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
