#include "titles/titlepictures.h"

#include "news/core/library/pictures.h"
#include "platform/files.h"
#include "platform/sysinfo.h"

#include <QDateTime>
#include <QDir>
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
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tolv::titlerender {

namespace {

// Pictures no title source holds, at most (beyond them the least recently
// looked up go).
constexpr qsizetype kLetGoLocal = 64;
constexpr qsizetype kLetGoRemote = 400;
// Files waiting for the decoder at most; a lookup beyond them asks again
// later (a picture that comes makes the titles it could not serve draw
// again).
constexpr qsizetype kMostDecoding = 8;
// Freed memory is given back to the system from this much on.
constexpr qint64 kGiveBackBytes = qint64(4) << 20;
// The pictures title sources hold share what the let-go ones leave.
constexpr qint64 kHeldBudgetBytes = kPictureBudgetBytes - kLetGoBudgetBytes;

// A decoded picture.
struct Held {
    QImage picture;
    QSize own;          // the picture's own size as it shows, before it was kept smaller
    PictureUse use;     // the largest use it is kept for
    QDateTime modified; // of a local file: the modification time it was read at
    quint64 used = 0;   // the store's look-up count at its last look-up
    quint64 stamp = 0;  // the store's change count when it was stored
    // Came decoded with its downloaded file, as large as pictures are kept:
    // made as small as it is drawn at the first look-up that says how.
    bool primed = false;
};

// A file waiting for the decoder or being decoded.
struct Decoding {
    QDateTime modified;
    PictureUse use; // the largest use asked for meanwhile
};

// A URL's download, read as a local file.
struct RemoteFile {
    QString path;
    quint64 stamp = 0; // the store's change count when it was mapped
};

struct PictureStore {
    QMutex mutex;
    QHash<QString, Held> local;              // absolute path -> picture
    QHash<QString, Decoding> decoding;       // absolute path -> what is being decoded
    QHash<QString, Held> remote;             // URL -> picture
    QHash<QString, RemoteFile> remoteFiles;  // URL -> local file
    QSet<QString> pending;                   // asked for, not taken
    QSet<QString> requested;                 // taken by the fetcher
    QHash<QString, PictureUse> asked;        // URL not here yet -> the largest use its look-ups asked
    QSet<QString> refused;                   // paths a look-up found no room at the decoder for
    QHash<const void*, QStringList> holders; // what each title source shows
    qint64 bytes = 0;                        // of the local and remote pictures
    quint64 lookups = 0;
    quint64 changes = 0;                     // raised under the mutex with every picture stored or dropped
    quint64 decoded = 0;                     // files decoded so far
    int shrinking = 0;                       // shrink jobs waiting for the decoder thread or running
    int step = 0;                            // the held pictures are kept at kStep^step of their size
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

// When the held pictures would take more than their budget, all of them are
// kept smaller by one factor: kStep per step on each side, so that a step
// frees about a third and a picture that comes or goes seldom moves it.
constexpr double kStep = 0.8408964152537145; // 2^(-1/4)
constexpr int kMostSteps = 40;

// The size a picture of that own size is kept at for the use, the held
// pictures being kept `step` steps smaller.
QSize keptAt(QSize own, const PictureUse& use, int step)
{
    const QSize kept = keptSize(own, use);
    if (step <= 0 || kept.isEmpty())
        return kept;
    const double factor = std::pow(kStep, step);
    return QSize(std::max(1, int(std::ceil(kept.width() * factor))), std::max(1, int(std::ceil(kept.height() * factor))));
}

qint64 bytesOf(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

// The table work below runs under the store's mutex.

void put(PictureStore& s, QHash<QString, Held>& table, const QString& key, Held held)
{
    held.used = ++s.lookups;
    held.stamp = ++s.changes;
    s.bytes += held.picture.sizeInBytes();
    const auto old = table.find(key);
    if (old != table.end()) {
        s.bytes -= old->picture.sizeInBytes();
        *old = std::move(held);
    } else {
        table.insert(key, std::move(held));
    }
}

// The key of a source's picture in the tables: its absolute path, its
// downloaded file's or its URL.
QString localKey(const QString& source)
{
    // The documents folder only for a relative path: finding it reads a file.
    const bool relative = !platform::files::namesAbsolutePath(source);
    return platform::files::userFilePath(source, relative ? platform::files::documentsFolder() : QString());
}

QString keyOf(const PictureStore& s, const QString& source)
{
    if (source.contains(QLatin1String("://"))) {
        const auto file = s.remoteFiles.constFind(source);
        return file == s.remoteFiles.constEnd() ? source : file->path;
    }
    return localKey(source);
}

// The keys of the pictures title sources hold.
QSet<QString> heldKeys(const PictureStore& s)
{
    QSet<QString> held;
    for (const QStringList& sources : std::as_const(s.holders)) {
        for (const QString& source : sources)
            held.insert(keyOf(s, source));
    }
    return held;
}

// Drops the least recently looked up of the pictures no title holds (never
// `keep`) until they fit their budget and their number; a picture a title
// holds is never dropped (the step keeps those within theirs). The bytes
// freed.
qint64 trim(PictureStore& s, const QString& keep)
{
    const QSet<QString> held = heldKeys(s);
    struct Loose {
        QHash<QString, Held>* table;
        qsizetype most;
        qsizetype count = 0;
    };
    Loose loose[] = {{&s.local, kLetGoLocal}, {&s.remote, kLetGoRemote}};
    qint64 letGo = 0;
    for (Loose& table : loose) {
        for (auto it = table.table->cbegin(); it != table.table->cend(); ++it) {
            if (!held.contains(it.key())) {
                letGo += it->picture.sizeInBytes();
                ++table.count;
            }
        }
    }
    qint64 freed = 0;
    for (;;) {
        const bool overBytes = letGo > kLetGoBudgetBytes;
        Loose* from = nullptr;
        QHash<QString, Held>::iterator victim;
        for (Loose& table : loose) {
            if (!overBytes && table.count <= table.most)
                continue;
            for (auto it = table.table->begin(); it != table.table->end(); ++it) {
                if (it.key() == keep || held.contains(it.key()) || (overBytes && it->picture.isNull()))
                    continue;
                if (!from || it->used < victim->used) {
                    from = &table;
                    victim = it;
                }
            }
        }
        if (!from)
            break;
        const qint64 size = victim->picture.sizeInBytes();
        letGo -= size;
        s.bytes -= size;
        freed += size;
        --from->count;
        from->table->erase(victim);
    }
    return freed;
}

// A held picture to be made smaller in place, off the caller's thread, to
// the size the step keeps it at when that is done.
struct Shrink {
    bool remote = false;
    QString key;
};

// The step at which the held pictures (with the picture about to be decoded
// under extraKey, when extraOwn is given) fit their budget: the step they
// are kept at, further while they do not fit, back only while they would
// fit with room to spare, so that the step seldom moves. With shrinks, the
// step is taken: the held pictures it asks to be smaller go to *shrinks,
// and those held smaller than a step back keeps them are stamped anew, so
// that their titles look them up again and they are decoded larger.
int refit(PictureStore& s, const QString& extraKey, const QSize& extraOwn, const PictureUse& extraUse,
          QList<Shrink>* shrinks)
{
    const QSet<QString> held = heldKeys(s);
    struct Need {
        bool remote;
        QHash<QString, Held>::iterator it;
    };
    QList<Need> needs;
    for (QHash<QString, Held>* table : {&s.local, &s.remote}) {
        for (auto it = table->begin(); it != table->end(); ++it) {
            if (held.contains(it.key()) && !it->picture.isNull() && (extraOwn.isEmpty() || it.key() != extraKey))
                needs.append({table == &s.remote, it});
        }
    }
    const auto bytesAt = [&](int step) {
        qint64 sum = extraOwn.isEmpty() ? 0 : bytesOf(keptAt(extraOwn, extraUse, step));
        for (const Need& need : std::as_const(needs))
            sum += bytesOf(keptAt(need.it->own, need.it->use, step));
        return sum;
    };
    int step = s.step;
    while (step < kMostSteps && bytesAt(step) > kHeldBudgetBytes)
        ++step;
    while (step > 0 && bytesAt(step - 1) * 100 <= kHeldBudgetBytes * 85)
        --step;
    if (!shrinks)
        return step;
    const bool grew = step < s.step;
    s.step = step;
    for (const Need& need : std::as_const(needs)) {
        const QSize target = keptAt(need.it->own, need.it->use, step);
        const QSize now = need.it->picture.size();
        if (now.width() > target.width() + 1 || now.height() > target.height() + 1)
            shrinks->append({need.remote, need.it.key()});
        else if (grew && !need.remote && (now.width() + 1 < target.width() || now.height() + 1 < target.height()))
            need.it->stamp = ++s.changes;
    }
    return step;
}

void giveBack(qint64 freed)
{
    // The pictures of titles that went go back to the system, not only to
    // the heap.
    if (freed >= kGiveBackBytes)
        platform::releaseFreeMemory();
}

// On the decoder thread: the held pictures the step asks to be smaller,
// each scaled down from the picture held (no file is read again) to the
// size the step keeps it at by then, and taken where the picture is still
// the one it was scaled from.
void shrink(const QList<Shrink>& shrinks)
{
    PictureStore& s = store();
    qint64 freed = 0;
    for (const Shrink& one : shrinks) {
        QMutexLocker lock(&s.mutex);
        for (;;) {
            QHash<QString, Held>& table = one.remote ? s.remote : s.local;
            const auto it = table.constFind(one.key);
            if (it == table.constEnd() || it->picture.isNull())
                break;
            const QSize target = keptAt(it->own, it->use, s.step);
            const QImage picture = it->picture;
            if (picture.width() <= target.width() + 1 && picture.height() <= target.height() + 1)
                break;
            lock.unlock();
            const QImage smaller = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            lock.relock();
            const auto now = table.find(one.key);
            if (now == table.end() || now->picture.cacheKey() != picture.cacheKey())
                continue; // replaced meanwhile: looked at again
            freed += picture.sizeInBytes() - smaller.sizeInBytes();
            s.bytes += smaller.sizeInBytes() - picture.sizeInBytes();
            now->picture = smaller;
            break;
        }
    }
    {
        QMutexLocker lock(&s.mutex);
        --s.shrinking;
    }
    giveBack(freed);
}

// After the held pictures changed (under the mutex): the step again, and
// the shrinkings it asks for sent to the decoder thread.
void refitAndShrink(PictureStore& s)
{
    QList<Shrink> shrinks;
    refit(s, QString(), QSize(), {}, &shrinks);
    if (!shrinks.isEmpty()) {
        ++s.shrinking;
        s.decoder.start([shrinks] { shrink(shrinks); });
    }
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

// Whether a held picture is drawn at the use without a larger decoding.
bool serves(const PictureStore& s, const Held& held, const PictureUse& use)
{
    if (held.picture.isNull() || use.box.isEmpty())
        return true;
    const QSize needed = keptAt(held.own, larger(held.use, use), s.step);
    return held.picture.width() + 1 >= needed.width() && held.picture.height() + 1 >= needed.height();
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
    // large file is scaled while it is read), the held pictures with it
    // within their budget; a picture of more than news::kMaxPicturePixels
    // is none.
    const auto keep = [&s, &path, use](QSize own) {
        QMutexLocker lock(&s.mutex);
        const bool isHeld = heldKeys(s).contains(path);
        return keptAt(own, use, isHeld ? refit(s, path, own, use, nullptr) : s.step);
    };
    QSize own;
    const QImage picture = prepared(news::decodePictureFile(path, keep, &own));
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        ++s.decoded;
        put(s, s.local, path, {picture, own.isValid() ? own : picture.size(), use, modified});
        if (s.decoding.value(path).modified == modified)
            s.decoding.remove(path);
        freed = trim(s, path);
        refitAndShrink(s);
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
        if (held->primed && !use.box.isEmpty()) {
            // Now it is known how it is drawn: made that small, in place.
            held->primed = false;
            held->use = use;
            ++s.shrinking;
            s.decoder.start([path] { shrink({{false, path}}); });
            refitAndShrink(s);
        }
        if (serves(s, *held, use))
            return held->picture;
    }
    const auto decoding = s.decoding.find(path);
    if (decoding != s.decoding.end() && decoding->modified == modified) {
        // The decoder reads the use when it starts.
        decoding->use = larger(decoding->use, use);
        *coming = true;
    } else if (s.decoding.size() < kMostDecoding) {
        s.decoding.insert(path, {modified, current ? larger(held->use, use) : use});
        s.refused.remove(path);
        s.decoder.start([path, modified] { decode(path, modified); });
        *coming = true;
    } else {
        s.refused.insert(path);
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
            path = it->path;
        } else {
            if (!s.requested.contains(source))
                s.pending.insert(source);
            if (!use.box.isEmpty()) {
                const auto asked = s.asked.find(source);
                if (asked == s.asked.end())
                    s.asked.insert(source, use);
                else
                    *asked = larger(*asked, use);
            }
            return QImage();
        }
    } else {
        path = localKey(source);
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
        refitAndShrink(s);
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
    return int(s.decoding.size()) + s.shrinking;
}

quint64 picturesDecoded()
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    return s.decoded;
}

QSize downloadSize(const QString& url, QSize own)
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    return keptSize(own, s.asked.value(url));
}

QList<quint64> pictureStamps(const QStringList& sources)
{
    PictureStore& s = store();
    QMutexLocker lock(&s.mutex);
    QList<quint64> stamps;
    stamps.reserve(sources.size());
    for (const QString& source : sources) {
        quint64 stamp = 0;
        if (const auto it = s.remote.constFind(source); it != s.remote.constEnd())
            stamp = it->stamp;
        if (const auto it = s.remoteFiles.constFind(source); it != s.remoteFiles.constEnd())
            stamp = std::max(stamp, it->stamp);
        const QString key = keyOf(s, source);
        if (const auto it = s.local.constFind(key); it != s.local.constEnd())
            stamp = std::max(stamp, it->stamp);
        // One the decoder had no room for moves with every picture that
        // comes, so that its title asks again.
        if (s.refused.contains(key))
            stamp = std::max(stamp, s.changes);
        stamps.append(stamp);
    }
    return stamps;
}

void setRemoteImage(const QString& url, const QImage& picture)
{
    PictureStore& s = store();
    const QImage stored = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        put(s, s.remote, url, {stored, stored.size(), {}, {}});
        s.pending.remove(url);
        s.requested.remove(url);
        s.asked.remove(url);
        freed = trim(s, url);
        refitAndShrink(s);
    }
    s.generation.fetch_add(1);
    giveBack(freed);
}

void setRemoteImageFile(const QString& url, const QString& filePath, const QImage& decoded, QSize own)
{
    PictureStore& s = store();
    const QString path = QFileInfo(filePath).absoluteFilePath();
    const QImage picture = prepared(decoded);
    const QDateTime modified = picture.isNull() ? QDateTime() : QFileInfo(path).lastModified();
    qint64 freed = 0;
    {
        QMutexLocker lock(&s.mutex);
        s.remoteFiles.insert(url, {path, ++s.changes});
        const PictureUse asked = s.asked.take(url);
        if (!picture.isNull() && modified.isValid()) {
            // Kept for the use its titles asked for, as it was decoded for
            // it; with none known, made small at the first look-up that says.
            Held held{picture, own.isValid() ? own : picture.size(), asked, modified};
            held.primed = asked.box.isEmpty();
            put(s, s.local, path, std::move(held));
            freed = trim(s, path);
            refitAndShrink(s);
        }
    }
    s.generation.fetch_add(1);
    giveBack(freed);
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
                QFile::remove(it->path);
                if (const auto held = s.local.constFind(it->path); held != s.local.constEnd()) {
                    s.bytes -= held->picture.sizeInBytes();
                    s.local.erase(held);
                }
                it = s.remoteFiles.erase(it);
                ++removed;
            } else {
                ++it;
            }
        }
        if (removed > 0) {
            ++s.changes;
            refitAndShrink(s);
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
        // encodeText reads a C string, which a U+0000 would end early: such
        // a text goes in whole as bytes.
        const qrcodegen::QrCode code
            = utf8.contains('\0')
                  ? qrcodegen::QrCode::encodeSegments(
                      {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(utf8.cbegin(), utf8.cend()))},
                      qrcodegen::QrCode::Ecc::MEDIUM)
                  : qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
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
