/*
 * Keeps account of what network callers leave on disk, refusing writes that would replace anything
 * else or exceed the limits on count or bytes. keyOf() turns a path into a key, lookLocked()
 * classes that name as free, taken or the callers' own, and refuseLocked() adds the limits.
 * write() reserves its share under the lock, writes a temporary file without it, then locks again
 * to rename and record. Methods ending in Locked expect lock_ to be held already.
 */
#include "platform/callerwrites.h"

#include "platform/files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform {

namespace {

// Answers false so that a refusal fits in one return statement; refuseLocked() and
// pastBytesLocked() answer true for a refusal and so negate it.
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

CallerWrites::CallerWrites(int mostFiles, qint64 mostBytes) : mostFiles_(mostFiles), mostBytes_(mostBytes) {}

CallerWrites& CallerWrites::shared()
{
    static CallerWrites writes;
    return writes;
}

QString CallerWrites::keyOf(const QString& path)
{
    // Spellings of one name must share one record: /srv/x/../a.txt becomes /srv/a.txt. Links in
    // the path are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Sets own only for Name::Own. It points into files_, so it may be used only under the same lock
// and before files_ changes.
CallerWrites::Name CallerWrites::lookLocked(const QString& key, const File** own) const
{
    struct stat st{};
    // The name itself: a link there is not followed.
    if (::lstat(QFile::encodeName(key).constData(), &st) != 0)
        return errno == ENOENT ? Name::Free : Name::Taken;
    // A record alone does not prove ownership: kind, device and inode must still match, so a
    // different file put under the name since counts as taken.
    const auto it = files_.constFind(key);
    if (it == files_.constEnd() || !(it->folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
        || it->device != quint64(st.st_dev) || it->inode != quint64(st.st_ino))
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
    if (*name == Name::Taken)
        return !fail(reason, exists());
    // Records, writes in progress, and this name unless it replaces an own file. With a limit of
    // 3, two records and one write in progress, a new name gives 2 + 1 + 1 = 4 and is refused.
    const int files = int(files_.size()) + writingFiles_ + (own ? 0 : 1);
    if (files > mostFiles_)
        return !fail(reason, QStringLiteral("callers on the network may leave at most %1 files in one run").arg(mostFiles_));
    // The replaced file's bytes are taken off: with a limit of 100, a total of 80 and no other
    // writes, replacing 30 bytes by 50 gives 80 - 30 + 50 = 100, which passes.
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

void CallerWrites::noteLocked(const QString& key, const QByteArray& native, qint64 bytes, bool folder)
{
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0)
        return;
    File& file = files_[key];
    // Only the difference counts: 30 bytes rewritten as 50 add 20. This must come before the old
    // record is overwritten.
    total_ += bytes - file.bytes;
    file = File{bytes, quint64(st.st_dev), quint64(st.st_ino), folder};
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
        // Check and reservation share one lock, so two simultaneous writes cannot both take the
        // last free place.
        if (refuseLocked(key, bytes.size(), reason, &name))
            return false;
        writingFiles_ += name == Name::Own ? 0 : 1;
        writingBytes_ += bytes.size();
    }
    // Undoes exactly what was reserved above; it must run once on either path, with lock_ held.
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
    const std::lock_guard guard(lock_);
    release();
    bool renamed = false;
    // The name was free at the check but may have been taken while the temporary file was being
    // written, so this rename must not replace.
    if (name == Name::Free) {
        renamed = files::renameWithoutReplacing(temporary, target, &number);
    } else if (lookLocked(key, nullptr) == Name::Own) {
        // Still the file they wrote, right before it is replaced.
        renamed = ::rename(temporary.constData(), target.constData()) == 0;
        // Saved at once, because unlink() below may change errno.
        number = renamed ? 0 : errno;
    } else {
        number = EEXIST;
    }
    if (!renamed) {
        ::unlink(temporary.constData());
        return fail(reason, number == EEXIST ? exists() : QString::fromLocal8Bit(std::strerror(number)));
    }
    noteLocked(key, target, bytes.size());
    return true;
}

void CallerWrites::wrote(const QString& path)
{
    const QString key = keyOf(path);
    const QByteArray native = QFile::encodeName(key);
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const std::lock_guard guard(lock_);
    noteLocked(key, native, qint64(st.st_size));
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
    if (name != Name::Free)
        return fail(reason, folderExists());
    Name free = Name::Free;
    if (refuseLocked(key, 0, reason, &free))
        return false;
    // Made here, or refused when the name was taken meanwhile.
    QDir().mkpath(QFileInfo(key).absolutePath());
    // Fails on a folder that appeared meanwhile, which mkpath() would accept. Parents made by
    // mkpath() get no record.
    if (::mkdir(native.constData(), 0755) != 0)
        return fail(reason, errno == EEXIST ? folderExists() : QString::fromLocal8Bit(std::strerror(errno)));
    noteLocked(key, native, 0, true);
    return true;
}

bool CallerWrites::madeFolder(const QString& path) const
{
    const QString key = keyOf(path);
    const std::lock_guard guard(lock_);
    const File* own = nullptr;
    return lookLocked(key, &own) == Name::Own && own->folder;
}

// bytes is the folder's whole size now, not an increase, and it is recorded even when the answer
// is false. A folder without a record is not limited.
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
    // The counts of writes in progress stay: each such write takes its own share off later, and
    // clearing them here would drive them below zero.
    const std::lock_guard guard(lock_);
    files_.clear();
    total_ = 0;
    mostFiles_ = mostFiles;
    mostBytes_ = mostBytes;
}

} // namespace tolv::platform
