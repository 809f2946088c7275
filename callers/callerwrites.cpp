/*
 * Decides whether a path may be written for a network caller, does the write, and remembers the
 * result. A path becomes a key in `files_`; lookLocked() compares the recorded identity with what
 * the disk shows now, refuseLocked() adds the two caps to that answer, and noteLocked() records
 * what was made. `fileCount_` and `byteCount_` mirror the record plus the writes in progress, so
 * whatever changes an entry must change them by the same amount. Methods ending in "Locked" expect
 * `lock_` to be held already and do not take it, since the mutex is not recursive.
 */
#include "callers/callerwrites.h"

#include "platform/files.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolv::platform {

namespace {

// Returns false whatever happens, so a bool method can refuse in one statement. Methods where true
// means "refused" return `!fail(...)` instead; mind the sign when moving such a line.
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

// Decimal units and three significant digits: 2'000'000'000 reads "2 GB", 500'000'000 reads "500
// MB", and 999'999 stays "999999 bytes".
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
bool CallerWrites::look(int fd, const QByteArray& name, Seen* seen) const
{
#if defined(Q_OS_LINUX)
    struct statx st{};
    // The kernel reports in `stx_mask` which of these fields it really filled; the birth time may
    // be missing even though it was asked for, so that bit is tested below before the value is
    // used.
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_CTIME | STATX_BTIME;
    const int done = fd >= 0 ? ::statx(fd, "", AT_EMPTY_PATH, mask, &st)
                             : ::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, mask, &st);
    if (done != 0)
        return false;
    seen->regular = S_ISREG(st.stx_mode);
    seen->folder = S_ISDIR(st.stx_mode);
    seen->link = S_ISLNK(st.stx_mode);
    // Major and minor number share one value, the major in the upper 32 bits: major 8, minor 1
    // gives 0x800000001. It only has to compare equal with itself later.
    seen->device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    seen->inode = st.stx_ino;
    seen->size = qint64(st.stx_size);
    seen->changed = Stamp{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
    // A volume that keeps no birth time: a folder there is known by its
    // volume and number alone.
    seen->bornKnown = birthTimes_ && (st.stx_mask & STATX_BTIME);
    seen->born = seen->bornKnown ? Stamp{st.stx_btime.tv_sec, st.stx_btime.tv_nsec} : Stamp{};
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
    seen->bornKnown = birthTimes_;
    seen->born = seen->bornKnown ? Stamp{qint64(st.st_birthtimespec.tv_sec), quint32(st.st_birthtimespec.tv_nsec)}
                                 : Stamp{};
#else
    seen->changed = Stamp{qint64(st.st_ctim.tv_sec), quint32(st.st_ctim.tv_nsec)};
    // `bornKnown` is left at its default of false here, so folders on these systems are judged by
    // their entries.
    seen->born = Stamp{};
#endif
#endif
    return true;
}

// The caps arrive as whole first, part second, while the counters take the part first. All are
// plain integers, so a swap would compile without a word.
CallerWrites::CallerWrites(int mostFiles, qint64 mostBytes, int filesPerNetwork, qint64 bytesPerNetwork)
    : fileCount_(filesPerNetwork, mostFiles)
    , byteCount_(bytesPerNetwork, mostBytes)
{
}

// A subfolder's change time moves whenever something is added or removed in it, so it is left out
// for folders; the walk lists what is inside as entries of their own, which are compared one by
// one.
bool CallerWrites::Entry::operator==(const Entry& other) const
{
    return inode == other.inode && folder == other.folder && (folder || changed == other.changed);
}

// Walks the tree with a list of folders still to read instead of recursion. Paths in the result
// are relative to key, such as "a/b.wav". On false the result may be half filled, so callers must
// not use it.
bool CallerWrites::entriesOf(const QString& key, Entries* entries)
{
    entries->clear();
    QList<QString> folders{QString()};
    while (!folders.isEmpty()) {
        const QString inside = folders.takeLast();
        QDir dir(inside.isEmpty() ? key : key + u'/' + inside);
        const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            // Tested before an entry is added: a folder with exactly 4096 entries passes, and the
            // 4097th ends the walk.
            if (entries->size() >= kMostFolderEntries)
                return false;
            const QString path = inside.isEmpty() ? name : inside + u'/' + name;
            struct stat st{};
            // lstat does not follow links, so a link to a folder is noted as a plain entry and
            // never walked into; a loop of links cannot trap the walk.
            if (::lstat(QFile::encodeName(key + u'/' + path).constData(), &st) != 0)
                return false;
            Entry entry;
            entry.inode = quint64(st.st_ino);
            entry.folder = S_ISDIR(st.st_mode);
#if defined(Q_OS_MACOS)
            entry.changed = Stamp{qint64(st.st_ctimespec.tv_sec), quint32(st.st_ctimespec.tv_nsec)};
#else
            entry.changed = Stamp{qint64(st.st_ctim.tv_sec), quint32(st.st_ctim.tv_nsec)};
#endif
            entries->insert(path, entry);
            if (entry.folder)
                folders.append(path);
        }
    }
    return true;
}

CallerWrites& CallerWrites::shared()
{
    static CallerWrites writes;
    return writes;
}

// Makes different spellings of one path share a record: "/a/x/../b.txt" and "/a/b.txt" both give
// "/a/b.txt". Links are not resolved, so a link at the name itself is still there for lookLocked()
// to see.
QString CallerWrites::keyOf(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The pointer put in `*own` leads into `files_`: it holds only under the lock and until an entry
// is added or erased. `*own` is written for Name::Own alone and otherwise keeps its former value.
CallerWrites::Name CallerWrites::lookLocked(const QString& key, const File** own) const
{
    // What is kept inside the program's files is theirs for the run.
    if (const auto kept = files_.constFind(key); kept != files_.constEnd() && kept->kept) {
        if (own)
            *own = &*kept;
        return Name::Own;
    }
    // A kept key that is not recorded names nothing on disk, so it must be answered before look()
    // would take it for a path.
    if (key.startsWith(QLatin1String("kept:")))
        return Name::Free;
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
    // what they record in it is added: it is theirs by its birth, or where
    // the volume keeps none, while it holds nothing but what they wrote.
    bool same = false;
    if (!it->folder) {
        same = seen.regular && seen.changed == it->stamp && seen.size == it->bytes;
    } else if (seen.folder && it->born) {
        same = seen.born == it->stamp;
    } else if (seen.folder && it->open) {
        // While their session records there, what it holds is theirs.
        same = true;
    } else if (seen.folder) {
        Entries now;
        same = entriesOf(key, &now);
        // Each entry there now must be known and unchanged, but a known entry may be missing:
        // deleting a recording leaves the folder theirs, adding a strange file does not.
        for (auto entry = now.cbegin(); same && entry != now.cend(); ++entry) {
            const auto was = it->entries.constFind(entry.key());
            same = was != it->entries.constEnd() && *was == *entry;
        }
    }
    if (!same)
        return Name::Taken;
    if (own)
        *own = &*it;
    return Name::Own;
}

// True means refused, with the reason set; false means the write may go on, and `*name` then tells
// whether it makes a new file or replaces one of theirs.
bool CallerWrites::refuseLocked(const QString& key, qint64 bytes, QString* reason, Name* name)
{
    const File* own = nullptr;
    *name = lookLocked(key, &own);
    // A folder of theirs cannot be replaced by a file, so for a write its name is as good as
    // taken.
    if (*name == Name::Own && own->folder)
        *name = Name::Taken;
    if (*name == Name::Link)
        return !fail(reason, isLink());
    if (*name == Name::Taken)
        return !fail(reason, exists());
    const QString network = net::callerNetworkOnThisThread();
    // Replacing a recorded file needs no further place in the file count.
    const int more = own ? 0 : 1;
    if (!fileCount_.mayTake(network, more)) {
        // When the network's own part is full, only its own files can make room, so only those are
        // looked at; when the whole is full, every network's are. Each look goes to the disk,
        // hence no sweep before a cap is reached.
        sweepLocked(network, !fileCount_.partFull(network, more));
        // What a file that went takes back may have been this one's own.
        *name = lookLocked(key, &own);
        if (*name == Name::Taken)
            return !fail(reason, exists());
    }
    if (!fileCount_.mayTake(network, own ? 0 : 1)) {
        if (fileCount_.partFull(network, own ? 0 : 1))
            return !fail(reason, QStringLiteral("callers on the network may leave at most %1 files in one run, and "
                                                "one device at most %2 of them")
                                     .arg(fileCount_.whole())
                                     .arg(fileCount_.part()));
        return !fail(reason, QStringLiteral("callers on the network may leave at most %1 files in one run")
                                 .arg(fileCount_.whole()));
    }
    // Only growth is asked for: replacing their 30 MB file by one of 40 MB asks for 10 MB. If the
    // recorded file counts for another network, the full 40 MB is asked for, since this network
    // has nothing to give back.
    return pastBytesLocked(network, bytes - (own && own->network == network ? own->bytes : 0), reason);
}

bool CallerWrites::pastBytesLocked(const QString& network, qint64 bytes, QString* reason)
{
    // True means refused here too. A write that adds nothing passes even when the caps are already
    // exceeded, which holdInFolder() and wrote() can bring about.
    if (bytes <= 0 || byteCount_.mayTake(network, bytes))
        return false;
    sweepLocked(network, !byteCount_.partFull(network, bytes));
    if (byteCount_.mayTake(network, bytes))
        return false;
    if (byteCount_.partFull(network, bytes))
        return !fail(reason, QStringLiteral("callers on the network may leave at most %1 in one run, and one device "
                                            "at most %2 of it")
                                 .arg(sizeText(byteCount_.whole()), sizeText(byteCount_.part())));
    return !fail(reason, QStringLiteral("callers on the network may leave at most %1 in one run")
                             .arg(sizeText(byteCount_.whole())));
}

// Each erased entry gives back exactly what noteLocked() took for it. Kept entries answer
// Name::Own without a look at the disk, so they stay for the run.
void CallerWrites::sweepLocked(const QString& network, bool whole)
{
    for (auto it = files_.begin(); it != files_.end();) {
        if ((whole || it->network == network) && lookLocked(it.key(), nullptr) != Name::Own) {
            fileCount_.giveBack(it->network);
            byteCount_.giveBack(it->network, it->bytes);
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reserves nothing: the answer can be outdated a moment later, which is why write() asks again for
// itself.
bool CallerWrites::mayWrite(const QString& path, qint64 bytes, QString* reason)
{
    const std::lock_guard guard(lock_);
    Name name = Name::Free;
    return !refuseLocked(keyOf(path), bytes, reason, &name);
}

void CallerWrites::noteLocked(const QString& key, const Seen& seen, qint64 bytes, const QString& network,
                              bool folder)
{
    // Whatever the key took before is given back first, to the network it was counted for. A file
    // replaced from another network thus moves to the new writer's part instead of counting twice.
    const auto before = files_.constFind(key);
    if (before != files_.constEnd()) {
        fileCount_.giveBack(before->network);
        byteCount_.giveBack(before->network, before->bytes);
    }
    fileCount_.take(network);
    byteCount_.take(network, bytes);
    File& file = files_[key];
    // Builds the entry anew, so `kept` and `open` fall back to false; keep() and makeFolder() set
    // them after this call. The stamp is the birth time for a folder that has one, and the change
    // time otherwise.
    file = File{bytes, seen.device, seen.inode, folder && seen.bornKnown ? seen.born : seen.changed, folder,
                !folder || seen.bornKnown, Entries(), network};
}

bool CallerWrites::write(const QString& path, const QByteArray& bytes, QString* reason, int mode)
{
    if (path.isEmpty())
        return fail(reason, QStringLiteral("no file named"));
    const QString key = keyOf(path);
    const QByteArray target = QFile::encodeName(key);
    const QString network = net::callerNetworkOnThisThread();
    Name name = Name::Free;
    {
        // The check and the taking of the place share one lock. With one file left in the cap, a
        // second writer already sees the first one's place and is refused, though nothing is on
        // disk yet.
        const std::lock_guard guard(lock_);
        if (refuseLocked(key, bytes.size(), reason, &name))
            return false;
        // The write holds its place in the caps until it is noted.
        fileCount_.take(network, name == Name::Own ? 0 : 1);
        byteCount_.take(network, bytes.size());
    }
    // Gives back what was taken above, judged by `name` as it was at the check, so `name` must not
    // change in between. It touches the counters and needs the lock.
    const auto release = [this, name, network, &bytes] {
        fileCount_.giveBack(network, name == Name::Own ? 0 : 1);
        byteCount_.giveBack(network, bytes.size());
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
    // The place is given up before the file is noted, but the lock is held through to
    // noteLocked(), so no other writer can slip into the gap.
    release();
    bool renamed = false;
    // A name that was free at the check must still be free now. Even a file another network caller
    // wrote meanwhile is not replaced.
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
    // Must come after the rename, since a change time read earlier would no longer match and their
    // own file would look foreign at the next write.
    const bool seenNow = renamed && look(written, written >= 0 ? QByteArray() : target, &seen);
    if (written >= 0)
        ::close(written);
    if (!renamed) {
        ::unlink(temporary.constData());
        return fail(reason, number == EEXIST ? exists() : QString::fromLocal8Bit(std::strerror(number)));
    }
    // If the look failed, the bytes are still in place and the write counts as done, but without a
    // matching record the name reads as taken from then on.
    if (seenNow)
        noteLocked(key, seen, bytes.size(), network);
    return true;
}

// Checks no cap, as the file is already complete; the counters may end up past a cap, and later
// writes that need room are then refused. Anything but a regular file is passed over.
void CallerWrites::wrote(const QString& path)
{
    const QString key = keyOf(path);
    Seen seen;
    if (!look(-1, QFile::encodeName(key), &seen) || !seen.regular)
        return;
    const std::lock_guard guard(lock_);
    noteLocked(key, seen, seen.size, net::callerNetworkOnThisThread());
}

bool CallerWrites::makeFolder(const QString& path, QString* reason)
{
    const QString key = keyOf(path);
    const QByteArray native = QFile::encodeName(key);
    const std::lock_guard guard(lock_);
    const File* own = nullptr;
    const Name name = lookLocked(key, &own);
    // Opening their folder again costs nothing in the caps: it is already counted.
    if (name == Name::Own && own->folder) {
        files_[key].open = true;
        return true;
    }
    if (name == Name::Link)
        return fail(reason, isLink());
    if (name != Name::Free)
        return fail(reason, folderExists());
    Name free = Name::Free;
    // Asked with 0 bytes, so only the file count can refuse here.
    if (refuseLocked(key, 0, reason, &free))
        return false;
    // Made here, or refused when the name was taken meanwhile.
    QDir().mkpath(QFileInfo(key).absolutePath());
    // The last folder is made by mkdir rather than mkpath, because mkdir fails when the name
    // exists while mkpath would accept a folder that someone else just made.
    if (::mkdir(native.constData(), 0755) != 0)
        return fail(reason, errno == EEXIST ? folderExists() : QString::fromLocal8Bit(std::strerror(errno)));
    Seen seen;
    if (look(-1, native, &seen) && seen.folder) {
        noteLocked(key, seen, 0, net::callerNetworkOnThisThread(), true);
        files_[key].open = true;
    }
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
    // A path that is not a recorded folder has nothing to count, so its writer is told to go on.
    if (it == files_.end() || !it->folder)
        return true;
    // A session of another in the place of theirs is not counted.
    if (!it->open && lookLocked(key, nullptr) != Name::Own)
        return true;
    if (it->open && !it->born)
        takeEntriesLocked(key, *it);
    // The old amount leaves before the new one is tested, so only the difference weighs. With a
    // part of 500 MB, 480 MB taken and 100 MB of it here, growing to 130 MB gives 380 + 130 = 510
    // MB: noted all the same, and answered with false.
    byteCount_.giveBack(it->network, it->bytes);
    it->bytes = std::max<qint64>(0, bytes);
    // What it holds counts whatever the caps say; its writer stops past them.
    const bool past = !byteCount_.mayTake(it->network, it->bytes);
    const QString network = it->network;
    byteCount_.take(network, it->bytes);
    if (!past)
        return true;
    // The new amount is already included, so a sum above the part means that the network's own
    // share is exceeded; otherwise it was the whole.
    if (byteCount_.of(network) > byteCount_.part())
        return fail(reason, QStringLiteral("callers on the network may leave at most %1 in one run, and one device "
                                           "at most %2 of it")
                                .arg(sizeText(byteCount_.whole()), sizeText(byteCount_.part())));
    return fail(reason, QStringLiteral("callers on the network may leave at most %1 in one run")
                            .arg(sizeText(byteCount_.whole())));
}

// Keys from keyOf() are absolute paths, so this prefix keeps the two kinds apart in one hash.
QString CallerWrites::keptKey(const QString& key)
{
    return QStringLiteral("kept:") + key;
}

bool CallerWrites::mayKeep(const QString& key, qint64 bytes, QString* reason)
{
    const std::lock_guard guard(lock_);
    Name name = Name::Free;
    return !refuseLocked(keptKey(key), bytes, reason, &name);
}

bool CallerWrites::keep(const QString& key, qint64 bytes, QString* reason)
{
    const QString kept = keptKey(key);
    const std::lock_guard guard(lock_);
    Name name = Name::Free;
    if (refuseLocked(kept, bytes, reason, &name))
        return false;
    // The identity stays zero and is never compared, since lookLocked() answers for kept entries
    // before it reaches the disk.
    noteLocked(kept, Seen{}, bytes, net::callerNetworkOnThisThread());
    // Without this flag the next sweep would find the key free and give its bytes back.
    files_[kept].kept = true;
    return true;
}

// Adopts the contents only if the very folder recorded is still at the name. Otherwise, or when
// the walk fails, the list is emptied, and then any entry found later makes the folder not theirs.
void CallerWrites::takeEntriesLocked(const QString& key, File& file) const
{
    Entries now;
    Seen seen;
    if (look(-1, QFile::encodeName(key), &seen) && seen.folder && seen.device == file.device
        && seen.inode == file.inode && entriesOf(key, &now))
        file.entries = std::move(now);
    else
        file.entries.clear();
}

void CallerWrites::closeFolder(const QString& path)
{
    const QString key = keyOf(path);
    const std::lock_guard guard(lock_);
    const auto it = files_.find(key);
    // A folder that is not open is left alone, so closing someone else's session there does not
    // turn its files into theirs.
    if (it == files_.end() || !it->folder || !it->open)
        return;
    if (!it->born)
        takeEntriesLocked(key, *it);
    it->open = false;
}

// Counts recorded folders and kept items too, and files that have gone since but were not yet
// swept; writes in progress are not in it.
int CallerWrites::files() const
{
    const std::lock_guard guard(lock_);
    return int(files_.size());
}

// Unlike files(), this includes the bytes reserved by writes still in progress; filesOf() likewise
// includes their places.
qint64 CallerWrites::bytes() const
{
    const std::lock_guard guard(lock_);
    return byteCount_.total();
}

int CallerWrites::filesOf(const QString& network) const
{
    const std::lock_guard guard(lock_);
    return int(fileCount_.of(network));
}

// Files on disk stay, but with the record gone they read as taken, so callers can no longer
// replace them.
void CallerWrites::reset(int mostFiles, qint64 mostBytes, int filesPerNetwork, qint64 bytesPerNetwork)
{
    const std::lock_guard guard(lock_);
    files_.clear();
    fileCount_.clear();
    byteCount_.clear();
    fileCount_.setBounds(filesPerNetwork, mostFiles);
    byteCount_.setBounds(bytesPerNetwork, mostBytes);
}

} // namespace tolv::platform
