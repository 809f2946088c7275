#include "platform/files.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QResource>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtGui/QImageReader>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform::files {

namespace {

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Opens path for reading when it is a regular file of at most maxBytes:
// the descriptor and its size, or -1 with the reason in *error.
int openChecked(const QString& path, qint64 maxBytes, qint64* size, QString* error)
{
    if (path.isEmpty()) {
        fail(error, QStringLiteral("no file named"));
        return -1;
    }
    // O_NONBLOCK: opening a FIFO without a writer, or a device, returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fail(error, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(error, QStringLiteral("not a regular file"));
        return -1;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        fail(error, QStringLiteral("larger than %1 bytes").arg(maxBytes));
        return -1;
    }
    *size = st.st_size;
    return fd;
}

} // namespace

bool writeTemporary(const QByteArray& temporary, const QByteArray& bytes, int mode, WriteStep* step, int* number)
{
    const auto failed = [step, number](WriteStep at, int code) {
        if (step)
            *step = at;
        if (number)
            *number = code;
        return false;
    };
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return failed(WriteStep::Open, errno);
    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return failed(WriteStep::Write, code);
    };
    const char* next = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return abandon(errno);
        if (written == 0)
            return abandon(EIO);
        next += written;
        left -= written;
    }
    // The content is on the disk before the name points at it.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return failed(WriteStep::Write, code);
    }
    return true;
}

bool writeThenRename(const QByteArray& temporary, const QByteArray& target, const QByteArray& bytes, int mode,
                     WriteStep* step, int* number)
{
    if (!writeTemporary(temporary, bytes, mode, step, number))
        return false;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        if (step)
            *step = WriteStep::Rename;
        if (number)
            *number = code;
        return false;
    }
    return true;
}

bool renameWithoutReplacing(const QByteArray& from, const QByteArray& to, int* number)
{
    const auto failed = [number](int code) {
        if (number)
            *number = code;
        return false;
    };
#if defined(Q_OS_LINUX)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return failed(errno);
#elif defined(Q_OS_MACOS)
    if (::renamex_np(from.constData(), to.constData(), RENAME_EXCL) == 0)
        return true;
    if (errno != EINVAL && errno != ENOTSUP)
        return failed(errno);
#endif
    // A volume that cannot rename so: a second name, which is never given
    // over an existing one, then the first name goes.
    if (::link(from.constData(), to.constData()) != 0)
        return failed(errno);
    ::unlink(from.constData());
    return true;
}

namespace {

// The temporary name beside a native absolute name, taken as it is written.
QByteArray besideName(QByteArray name)
{
    static std::atomic<quint64> serial{0};
    // Process id and a serial keep concurrent writers off one temporary file.
    const QByteArray suffix = ".tmp-" + QByteArray::number(qint64(::getpid())) + '-'
        + QByteArray::number(serial.fetch_add(1));
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype room = kMostNameBytes - suffix.size();
    if (name.size() - slash - 1 > room) {
        // A name near the limit: the temporary file's keeps its start, cut
        // before a character's continuation bytes (10xxxxxx).
        qsizetype end = slash + 1 + room;
        while (end > slash + 1 && (uchar(name.at(end)) & 0xC0) == 0x80)
            --end;
        name.truncate(end);
    }
    return name + suffix;
}

} // namespace

QByteArray temporaryBeside(const QString& path)
{
    return besideName(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
}

QString writtenName(const QString& path)
{
    QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // As many links as the system itself follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st{};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return QFile::decodeName(name);
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return QString();
        // A link changed while it was read (longer now): read again.
        if (length >= target.size())
            continue;
        target.truncate(length);
        // A relative link names a file in the link's folder; the folder is
        // kept as written, so that ".." in the link is read from there as
        // the system reads it.
        name = target.startsWith('/') ? target : name.left(name.lastIndexOf('/') + 1) + target;
    }
    errno = ELOOP;
    return QString();
}

bool writeAtomic(const QString& path, const QByteArray& bytes, QString* error, int mode)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("no file named"));
    const QString written = writtenName(path);
    if (written.isEmpty())
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray target = QFile::encodeName(written);
    // Beside the file the name leads to, in its folder as the link names it.
    const QByteArray temporary = besideName(target);
    int number = 0;
    if (!writeThenRename(temporary, target, bytes, mode, nullptr, &number))
        return fail(error, QString::fromLocal8Bit(std::strerror(number)));
    return true;
}

bool openRegular(const QString& path, qint64 maxBytes, QFile* file, QString* error)
{
    qint64 size = 0;
    const int fd = openChecked(path, maxBytes, &size, error);
    if (fd < 0)
        return false;
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(error, file->errorString());
    }
    return true;
}

bool readRegular(const QString& path, qint64 maxBytes, QByteArray* out, QString* error)
{
    qint64 size = 0;
    const int fd = openChecked(path, maxBytes, &size, error);
    if (fd < 0)
        return false;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    // A regular file never blocks; it may still grow or shrink while read.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return fail(error, reason);
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(done);
    *out = std::move(bytes);
    return true;
}

QString userFilePath(const QString& text, const QString& baseFolder)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        return QString();
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    const QString path = namesAbsolutePath(name) ? name : QDir(baseFolder).absolutePath() + u'/' + name;
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool namesAbsolutePath(const QString& text)
{
    const QString name = text.trimmed();
    return QDir::isAbsolutePath(name) && !name.startsWith(u':');
}

bool isPlainFileName(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

namespace {

// The path as the system reads it: from the start, each name taken in the
// folder reached so far with its links followed, so that ".." climbs out of
// where a link led (as the kernel reads it, not as the text reads); from
// the first name that does not exist, the rest as written. Absolute and
// clean.
QString resolvedPath(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QStringList names = absolute.split(u'/', Qt::SkipEmptyParts);
    QString reached = QStringLiteral("/");
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (name == u'.')
            continue;
        if (name == QLatin1String("..")) {
            reached = QFileInfo(reached).path();
            continue;
        }
        const QString next = reached == u'/' ? u'/' + name : reached + u'/' + name;
        const QString real = QFileInfo(next).canonicalFilePath();
        if (real.isEmpty())
            return QDir::cleanPath(next + u'/' + names.mid(i + 1).join(u'/'));
        reached = real;
    }
    return reached;
}

bool inside(const QString& path, const QString& folder)
{
#ifdef Q_OS_MACOS
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive; // the usual volumes ignore case
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return path.compare(folder, cs) == 0 || (path.startsWith(folder, cs) && path.at(folder.size()) == u'/');
}

} // namespace

QStringList programFolders()
{
    QStringList named;
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation, QStandardPaths::CacheLocation,
          QStandardPaths::AppConfigLocation})
        named.append(QStandardPaths::writableLocation(location));
    named.append(QSettings().fileName());
    QStringList folders;
    for (const QString& folder : std::as_const(named)) {
        // The root, or a location the system could not give, holds everything.
        if (folder.size() < 2 || !QDir::isAbsolutePath(folder))
            continue;
        folders << QDir::cleanPath(folder) << resolvedPath(folder);
    }
    folders.removeDuplicates();
    folders.removeAll(QStringLiteral("/"));
    return folders;
}

bool isProgramFile(const QString& path, const QStringList& folders)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString named = QDir::cleanPath(QDir(path).absolutePath());
    const QString real = resolvedPath(path);
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString& folder) { return inside(named, folder) || inside(real, folder); });
}

QByteArray builtinFile(const QString& name)
{
    const QResource file(name);
    if (!file.isValid())
        return QByteArray();
    if (file.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    return file.uncompressedData();
}

QImage readPicture(const QString& path, qint64 maxBytes, bool held)
{
    QByteArray bytes;
    if (!readRegular(path, maxBytes, &bytes))
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (held && !holdPictureReader(reader))
        return QImage();
    reader.setAutoTransform(true);
    return reader.read();
}

bool holdPictureReader(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    // What the format plug-ins recognise in the first bytes; the name's
    // suffix plays no part.
    const QByteArray format = reader.format().toLower();
    static const QByteArrayList kinds{"png", "jpeg", "jpg", "gif", "bmp", "webp", "tiff", "tif"};
    return kinds.contains(format);
}

bool isHeldPicture(const QString& path, qint64 maxBytes)
{
    QFile file;
    if (!openRegular(path, maxBytes, &file))
        return false;
    QImageReader reader(&file);
    if (!holdPictureReader(reader))
        return false;
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty();
}

bool hasPictureName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList kSuffixes{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("bmp"),  QStringLiteral("gif"), QStringLiteral("tif"),
                                       QStringLiteral("tiff"), QStringLiteral("webp")};
    return kSuffixes.contains(suffix);
}

} // namespace tolv::platform::files
