/*
 * Loads colour lookup tables from .cube text or grid pictures, lays them out as atlas pictures and
 * caches both by file path. lutFromCache compares the file's modification time with the cached
 * entry, queues completeRead on a small private pool when neither a stored nor a running read
 * matches, and returns what is stored at that moment. completeRead loads without the lock and
 * takes the mutex only to store its result. Tickets record the order in which reads started, so a
 * slow old read cannot replace a newer one; revisions tell callers that the stored result has
 * changed.
 */
#include "video/lut.h"

#include "platform/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv::video {

namespace {

// Largest files read: a 256-step .cube text is about 350 MB, a 256-step grid
// picture 4096 x 4096 pixels.
constexpr qint64 kMaxCubeBytes = qint64(512) * 1024 * 1024;
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;

// Lets a loader report and return in one statement. The table it returns has size 0 and therefore
// fails isValid(); without an error pointer the message is dropped.
Lut3D fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return Lut3D();
}

Lut3D loadCube(const QString& path, QString* error)
{
    QFile file;
    if (!platform::files::openRegular(path, kMaxCubeBytes, &file))
        return fail(error, QStringLiteral("LUT file cannot be opened: %1").arg(path));

    std::array<double, 3> lo{0.0, 0.0, 0.0};
    std::array<double, 3> hi{1.0, 1.0, 1.0};
    Lut3D table;
    QList<float> values;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& first = parts.first();
        if ((first == QLatin1String("DOMAIN_MIN") || first == QLatin1String("DOMAIN_MAX")) && parts.size() >= 4) {
            auto& bound = first == QLatin1String("DOMAIN_MIN") ? lo : hi;
            for (int c = 0; c < 3; ++c)
                bound[c] = parts[c + 1].toDouble();
            continue;
        }
        if (first == QLatin1String("LUT_3D_SIZE") && parts.size() >= 2) {
            bool ok = false;
            int n = parts[1].toInt(&ok, 10);
            // Text that is no number is treated as size 0, so the range check below refuses both
            // cases. The upper limit also keeps 3 * n * n * n within int: 256 gives 50331648.
            if (!ok)
                n = 0;
            if (n < 2 || n > 256)
                return fail(error, QStringLiteral("Unsupported LUT size: %1").arg(n));
            table.size = n;
            // A repeated size line starts the table afresh, dropping the entries read before it.
            values.clear();
            values.reserve(3 * n * n * n);
            continue;
        }
        // Three-part lines count as entries once the size is known; before that they are skipped,
        // like other lines that match no case. A part that is no number fails the whole read.
        if (parts.size() == 3 && table.size > 0) {
            for (int c = 0; c < 3; ++c) {
                bool ok = false;
                const double v = parts[c].toDouble(&ok);
                if (!ok)
                    return fail(error, QStringLiteral("LUT file is damaged: %1").arg(path));
                values.append(float((v - lo[c]) / std::max(hi[c] - lo[c], 1e-9)));
            }
        }
    }
    const qsizetype n = table.size;
    // Too many values are refused as well as too few, and a file without a size line arrives here
    // with n = 0. Entries were appended in file order, which becomes the order of Lut3D::index
    // without any rearranging.
    if (n < 2 || values.size() != 3 * n * n * n)
        return fail(error, QStringLiteral("LUT file is incomplete: %1").arg(path));
    table.data = std::move(values);
    return table;
}

Lut3D loadGrid(const QString& path, QString* error)
{
    // Converting a null picture gives a null picture, so one check covers a failed read and a
    // failed conversion. RGB32 guarantees the four-byte pixels that the QRgb cast below relies on.
    const QImage picture = platform::files::readPicture(path, kMaxImageBytes).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return fail(error, QStringLiteral("LUT image cannot be read: %1").arg(path));

    for (int n = 2; n <= 256; ++n) {
        const int s = int(std::lround(std::sqrt(double(n))));
        // Only square step counts fit, since the slices form an s by s grid. A width of 512
        // matches n = 64 with s = 8; at most one n can match, because the width must equal s
        // cubed.
        if (n != s * s || picture.width() != n * s || picture.height() != picture.width())
            continue;
        Lut3D table;
        table.size = n;
        table.data.resize(3 * n * n * n);
        float* out = table.data.data();
        for (int b = 0; b < n; ++b) {
            // Slice b sits at column b % s and row b / s: for n = 64, slice 10 starts at x = 128,
            // y = 64.
            const int x0 = (b % s) * n;
            const int y0 = (b / s) * n;
            for (int g = 0; g < n; ++g) {
                const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y0 + g)) + x0;
                for (int r = 0; r < n; ++r) {
                    float* entry = out + Lut3D::index(r, g, b, n);
                    entry[0] = qRed(row[r]) / 255.0f;
                    entry[1] = qGreen(row[r]) / 255.0f;
                    entry[2] = qBlue(row[r]) / 255.0f;
                }
            }
        }
        return table;
    }
    return fail(error, QStringLiteral("LUT image must hold N^3 colours in a square grid (e.g. 512x512 for 64^3)."));
}

struct LutCacheEntry {
    QDateTime modified;        // the time of the completed read
    LutRead read;              // revision 0 until a read completed
    QDateTime pendingModified; // the time of the read under way, if any
    bool pending = false;
    quint64 ticket = 0;        // of the read stored last
};

// Guards the cache and both counters below.
QMutex lutCacheMutex;
quint64 lutRevisions = 0;  // reads completed so far, all paths
quint64 lutTickets = 0;    // reads started so far, all paths

// The returned reference may be used only while lutCacheMutex is held.
QHash<QString, LutCacheEntry>& lutCache()
{
    static QHash<QString, LutCacheEntry> cache;
    return cache;
}

// Reads run here, apart from the global pool that the pixel bands share.
QThreadPool& lutReaders()
{
    static QThreadPool pool;
    // The initialiser of a local static runs once even when two threads arrive together, so the
    // limit is set before the pool is first handed out. Further reads wait in the pool's queue.
    static const bool sized = [] {
        pool.setMaxThreadCount(2);
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

// Reads the file on the calling thread and stores the result, unless a read
// started later has already been stored.
void completeRead(const QString& path, const QDateTime& modified, quint64 ticket)
{
    LutRead read;
    read.table = loadLut(path);
    read.atlas = lutAtlas(read.table);
    const QMutexLocker lock(&lutCacheMutex);
    LutCacheEntry& entry = lutCache()[path];
    // If the file changed again meanwhile, the mark belongs to a later read and must stay, or
    // lutFromCache would start that read twice.
    if (entry.pending && entry.pendingModified == modified)
        entry.pending = false;
    // With two threads, ticket 6 may finish before ticket 5. Ticket 5 then finds 6 stored and is
    // dropped without using up a revision.
    if (ticket < entry.ticket)
        return;
    read.revision = ++lutRevisions;
    entry.ticket = ticket;
    entry.modified = modified;
    entry.read = std::move(read);
}

} // namespace

bool Lut3D::isValid() const
{
    // Widened so that the product below is not computed in int.
    const qsizetype n = size;
    return n >= 2 && data.size() == 3 * n * n * n;
}

Lut3D loadLut(const QString& path, QString* error)
{
    if (path.endsWith(QLatin1String(".cube"), Qt::CaseInsensitive))
        return loadCube(path, error);
    return loadGrid(path, error);
}

int lutAtlasColumns(int n)
{
    // The floating-point root is an estimate that the integer loops correct in either direction.
    // For n = 33 it gives 6, which stays: 25 is too few and 36 is enough. An n of 0 or less gives
    // 1.
    int columns = std::max(int(std::ceil(std::sqrt(double(std::max(n, 1))))), 1);
    while (columns > 1 && (columns - 1) * (columns - 1) >= n)
        --columns;
    while (columns * columns < n)
        ++columns;
    return columns;
}

QImage lutAtlas(const Lut3D& table)
{
    if (!table.isValid())
        return QImage();
    const int n = table.size;
    const int columns = lutAtlasColumns(n);
    // Rounds up: 17 slices in 5 columns need 4 rows, and the 3 cells left over stay black from the
    // fill.
    const int rows = (n + columns - 1) / columns;
    QImage atlas(columns * n, rows * n, QImage::Format_RGBA8888);
    atlas.fill(Qt::black);
    // Clamping comes first, as a value outside 0 to 1 would wrap in the cast to uchar. 0.5 becomes
    // 127.5 and rounds to 128.
    const auto toByte = [](float v) { return uchar(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int b = 0; b < n; ++b) {
        const int x0 = (b % columns) * n, y0 = (b / columns) * n;
        for (int g = 0; g < n; ++g) {
            uchar* row = atlas.scanLine(y0 + g) + 4 * x0;
            for (int r = 0; r < n; ++r) {
                const float* entry = table.data.constData() + Lut3D::index(r, g, b, n);
                uchar* px = row + 4 * r;
                px[0] = toByte(entry[0]);
                px[1] = toByte(entry[1]);
                px[2] = toByte(entry[2]);
                px[3] = 255;
            }
        }
    }
    return atlas;
}

LutRead lutFromCache(const QString& path)
{
    // The time is taken before the read starts. If the file changes during the read, the next call
    // sees a different time and starts another one. Asking the file system before locking also
    // keeps other callers from waiting on it.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QMutexLocker lock(&lutCacheMutex);
    LutCacheEntry& entry = lutCache()[path];
    // A failed read has a revision too, so a bad file is not read again on every call.
    const bool current = entry.read.revision != 0 && entry.modified == modified;
    const bool underWay = entry.pending && entry.pendingModified == modified;
    if (!current && !underWay) {
        entry.pending = true;
        entry.pendingModified = modified;
        const quint64 ticket = ++lutTickets;
        // The task gets copies, since the entry may be touched only under the lock. It can start
        // at once, but has to wait for the mutex before storing.
        lutReaders().start([path, modified, ticket] { completeRead(path, modified, ticket); });
    }
    // Copied while the lock is held; table and atlas are implicitly shared, so the copy is cheap
    // and a later read does not alter it.
    return entry.read;
}

// Must not be called with lutCacheMutex held, because completeRead needs it to finish, nor from a
// task of this pool, which would wait for itself.
void waitForLutReads()
{
    lutReaders().waitForDone();
}

} // namespace tolv::video
