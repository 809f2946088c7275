#include "callers/callerwrites.h"

#include "platform/files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform {

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

QString exists()
{
    return QStringLiteral("the file exists, and a caller on the network replaces only files it wrote itself");
}

QString isLink()
{
    return QStringLiteral("the name is a link, and a caller on the network writes no file through a link");
}

QString folderExists()
{
    return QStringLiteral("the folder exists, and a caller on the network records only in folders it made itself");
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1'000'000'000)
        return QStringLiteral("%1 GB").arg(QString::number(double(bytes) / 1e9, 'g', 3));
    if (bytes >= 1'000'000)
        return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / 1e6, 'g', 3));
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

bool CallerWrites::Stamp::operator==(const Stamp& other) const
{
    return seconds == other.seconds && nanoseconds == other.nanoseconds;
}

// What the system tells of the file at a name (a link not followed), or of
// an open descriptor (name empty): false with errno set when there is none.
bool CallerWrites::look(int fd, const QByteArray& name, Seen* seen)
{
#if defined(Q_OS_LINUX)
    struct statx st{};
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_CTIME | STATX_BTIME;
    const int done = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, mask, &st)
                             : ::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, mask, &st);
    if (done != 0)
        return false;
    seen->regular = S_ISREG(st.stx_mode);
    seen->folder = S_ISDIR(st.stx_mode);
    seen->link = S_ISLNK(st.stx_mode);
    seen->device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    seen->inode = st.stx_ino;
    seen->size = qint64(st.stx_size);
    seen->changed = Stamp{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
    // A volume that keeps no birth time: a folder there is known by its
    // volume and number alone.
    seen->born = (st.stx_mask & STATX_BTIME) ? Stamp{st.stx_btime.tv_sec, st.stx_btime.tv_nsec} : Stamp{};
#else
    struct stat st{};
    if ((fd >= 0 ? ::fstat(fd, &st) : ::lstat(name.constData(), &st)) != 0)
        return false;
    seen->regular = S_ISREG(st.st_mode);
    seen->folder = S_ISDIR(st.st_mode);
    seen->link = S_ISLNK(st.st_mode);
    seen->device = quint64(st.st_dev);
    seen->inode = quint64(st.st_ino);
    seen->size = qint64(st.st_size);
#if defined(Q_OS_MACOS)
    seen->changed = Stamp{qint64(st.st_ctimespec.tv_sec), quint32(st.st_ctimespec.tv_nsec)};
    seen->born = Stamp{qint64(st.st_birthtimespec.tv_sec), quint32(st.st_birthtimespec.tv_nsec)};
#else
    seen->changed = Stamp{qint64(st.st_ctim.tv_sec), quint32(st.st_ctim.tv_nsec)};
    seen->born = Stamp{};
#endif
#endif
    return true;
}

CallerWrites::CallerWrites(int mostFiles, qint64 mostBytes) : mostFiles_(mostFiles), mostBytes_(mostBytes) {}

CallerWrites& CallerWrites::shared()
{
    static CallerWrites writes;
    return writes;
}

QString CallerWrites::keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

CallerWrites::Name CallerWrites::lookLocked(const QString& key, const File** own) const
{
    Seen seen;
    if (!look(-1, QFile::encodeName(key), &seen))
        return errno == ENOENT ? Name::Free : Name::Taken;
    if (seen.link)
        return Name::Link;
    const auto it = files_.constFind(key);
    if (it == files_.constEnd() || it->device != seen.device || it->inode != seen.inode)
        return Name::Taken;
    // A file is theirs only unchanged since their write: its change time
    // (which no one can set) and size are those their write left. A number
    // the volume gave a new file after theirs went, or bytes written into
    // theirs (a copy over it), make it someone else's. A folder changes as
    // what they record in it is added: it is theirs by its birth.
    const bool same = it->folder ? seen.folder && seen.born == it->stamp
                                 : seen.regular && seen.changed == it->stamp && seen.size == it->bytes;
    if (!same)
        return Name::Taken;
    if (own)
        *own = &*it;
    return Name::Own;
}

bool CallerWrites::refuseLocked(const QString& key, qint64 bytes, QString* reason, Name* name) const
{
    const File* own = nullptr;
    *name = lookLocked(key, &own);
    if (*name == Name::Own && own->folder)
        *name = Name::Taken;
    if (*name == Name::Link)
        return !fail(reason, isLink());
    if (*name == Name::Taken)
        return !fail(reason, exists());
    const int files = int(files_.size()) + writingFiles_ + (own ? 0 : 1);
    if (files > mostFiles_)
        return !fail(reason, QStringLiteral("callers on the network may leave at most %1 files in one run").arg(mostFiles_));
    return pastBytesLocked(writingBytes_ - (own ? own->bytes : 0) + bytes, reason);
}

bool CallerWrites::pastBytesLocked(qint64 bytes, QString* reason) const
{
    if (total_ + bytes > mostBytes_)
        return !fail(reason, QStringLiteral("callers on the network may leave at most %1 in one run").arg(sizeText(mostBytes_)));
    return false;
}

bool CallerWrites::mayWrite(const QString& path, qint64 bytes, QString* reason) const
{
    const std::lock_guard guard(lock_);
    Name name = Name::Free;
    return !refuseLocked(keyOf(path), bytes, reason, &name);
}

void CallerWrites::noteLocked(const QString& key, const Seen& seen, qint64 bytes, bool folder)
{
    File& file = files_[key];
    total_ += bytes - file.bytes;
    file = File{bytes, seen.device, seen.inode, folder ? seen.born : seen.changed, folder};
}

bool CallerWrites::write(const QString& path, const QByteArray& bytes, QString* reason, int mode)
{
    if (path.isEmpty())
        return fail(reason, QStringLiteral("no file named"));
    const QString key = keyOf(path);
    const QByteArray target = QFile::encodeName(key);
    Name name = Name::Free;
    {
        const std::lock_guard guard(lock_);
        if (refuseLocked(key, bytes.size(), reason, &name))
            return false;
        writingFiles_ += name == Name::Own ? 0 : 1;
        writingBytes_ += bytes.size();
    }
    const auto release = [this, name, &bytes] {
        writingFiles_ -= name == Name::Own ? 0 : 1;
        writingBytes_ -= bytes.size();
    };
    const QByteArray temporary = files::temporaryBeside(key);
    int number = 0;
    if (!files::writeTemporary(temporary, bytes, mode, nullptr, &number)) {
        const std::lock_guard guard(lock_);
        release();
        return fail(reason, QString::fromLocal8Bit(std::strerror(number)));
    }
    // Open until it has its name, so that what is noted is the file written
    // here even should another take the name at once (the rename sets its
    // change time); by its name where it cannot be opened.
    const int written = ::open(temporary.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const std::lock_guard guard(lock_);
    release();
    bool renamed = false;
    if (name == Name::Free) {
        renamed = files::renameWithoutReplacing(temporary, target, &number);
    } else if (lookLocked(key, nullptr) == Name::Own) {
        // Still the file they wrote, right before it is replaced.
        renamed = ::rename(temporary.constData(), target.constData()) == 0;
        number = renamed ? 0 : errno;
    } else {
        number = EEXIST;
    }
    Seen seen;
    const bool seenNow = renamed && look(written, written >= 0 ? QByteArray() : target, &seen);
    if (written >= 0)
        ::close(written);
    if (!renamed) {
        ::unlink(temporary.constData());
        return fail(reason, number == EEXIST ? exists() : QString::fromLocal8Bit(std::strerror(number)));
    }
    if (seenNow)
        noteLocked(key, seen, bytes.size());
    return true;
}

void CallerWrites::wrote(const QString& path)
{
    const QString key = keyOf(path);
    Seen seen;
    if (!look(-1, QFile::encodeName(key), &seen) || !seen.regular)
        return;
    const std::lock_guard guard(lock_);
    noteLocked(key, seen, seen.size);
}

bool CallerWrites::makeFolder(const QString& path, QString* reason)
{
    const QString key = keyOf(path);
    const QByteArray native = QFile::encodeName(key);
    const std::lock_guard guard(lock_);
    const File* own = nullptr;
    const Name name = lookLocked(key, &own);
    if (name == Name::Own && own->folder)
        return true;
    if (name == Name::Link)
        return fail(reason, isLink());
    if (name != Name::Free)
        return fail(reason, folderExists());
    Name free = Name::Free;
    if (refuseLocked(key, 0, reason, &free))
        return false;
    // Made here, or refused when the name was taken meanwhile.
    QDir().mkpath(QFileInfo(key).absolutePath());
    if (::mkdir(native.constData(), 0755) != 0)
        return fail(reason, errno == EEXIST ? folderExists() : QString::fromLocal8Bit(std::strerror(errno)));
    Seen seen;
    if (look(-1, native, &seen) && seen.folder)
        noteLocked(key, seen, 0, true);
    return true;
}

bool CallerWrites::madeFolder(const QString& path) const
{
    const QString key = keyOf(path);
    const std::lock_guard guard(lock_);
    const File* own = nullptr;
    return lookLocked(key, &own) == Name::Own && own->folder;
}

bool CallerWrites::holdInFolder(const QString& path, qint64 bytes, QString* reason)
{
    const QString key = keyOf(path);
    const std::lock_guard guard(lock_);
    const auto it = files_.find(key);
    if (it == files_.end() || !it->folder)
        return true;
    total_ += bytes - it->bytes;
    it->bytes = bytes;
    return !pastBytesLocked(0, reason);
}

int CallerWrites::files() const
{
    const std::lock_guard guard(lock_);
    return int(files_.size());
}

qint64 CallerWrites::bytes() const
{
    const std::lock_guard guard(lock_);
    return total_;
}

void CallerWrites::reset(int mostFiles, qint64 mostBytes)
{
    const std::lock_guard guard(lock_);
    files_.clear();
    total_ = 0;
    mostFiles_ = mostFiles;
    mostBytes_ = mostBytes;
}

} // namespace tolv::platform
