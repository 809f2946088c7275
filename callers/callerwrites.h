#pragma once
// tolv::platform::CallerWrites: the files that callers on the network
// (FunctionCall::untrustedPeer: off loopback while the API has no password)
// wrote in this run, and what they may write. Such a caller names the file
// of a preset, a play list export, a snapshot or a replay export; it may
// make a new file, or replace one it wrote itself in this run, but never a
// file it did not write (the operator's show file, a list the operator
// exported): that write is refused. What all such callers leave on disk in
// one run is capped (kMostFiles files, kMostBytes bytes); a write past
// either is refused. Every writer of files such a caller names goes
// through here; the operator's own writes do not.
//
// A file is theirs while it is the very file they wrote: the same volume and
// file number, and still the change time (to the nanosecond, which no one
// can set) and the size their write left. One the operator saved over it
// since, bytes copied into it (a copy keeps the file number), a file the
// volume gave their freed number to, or any other change since makes it
// not theirs. Nothing is held open for it.
//
// write() checks and writes in one: the bytes go to a temporary file beside
// the target (files::writeTemporary), which takes the target's name only
// while nothing has it (files::renameWithoutReplacing: a file that appeared
// meanwhile stays and the write is refused), or replaces the caller's own
// file after one more look right before the rename. A write in progress
// holds its place in the caps, so writers at once cannot pass them
// together.
//
// A name that is a symbolic link is refused, whatever it leads to: such a
// caller writes no file through a link (the operator's show saved under a
// second name, which an operator's own save writes through).
//
// The refusals are reasons for a writer's own message ("Preset file cannot
// be written: %1 (%2)"): what the file is, and why.
//
// A folder for what such a caller records (a replay session) is theirs in
// the same way: made by them in this run (the same volume, number and birth
// time; its other times change as their recording adds files), counted as
// one of their files, with what it holds counted in their bytes. On a
// volume that keeps no birth time a folder is known by its volume and
// number alone.
//
// Threads: any thread (snapshots are written on a pool); one lock guards
// the record, and no write's bytes go to the disk while it is held.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <mutex>

namespace tolv::platform {

class CallerWrites {
public:
    static constexpr int kMostFiles = 200;
    static constexpr qint64 kMostBytes = 2'000'000'000; // 2 GB

    explicit CallerWrites(int mostFiles = kMostFiles, qint64 mostBytes = kMostBytes);

    // The process's record, which every writer for such callers uses.
    static CallerWrites& shared();

    // Whether such a caller may now write a file of `bytes` bytes at path:
    // false, with the reason in *reason, when something other than a file
    // of theirs has the name, or when the file would pass a cap. A writer
    // whose size is known only at the end (a replay export) asks with 0
    // before it starts.
    bool mayWrite(const QString& path, qint64 bytes, QString* reason = nullptr) const;
    // Writes bytes to path for such a caller (see above), the file made with
    // the permission bits, and notes it; false with the reason (a refusal
    // above, or the system's) when nothing was written.
    bool write(const QString& path, const QByteArray& bytes, QString* reason = nullptr, int mode = 0644);
    // Notes a file such a caller's writer completed itself (its size and
    // identity read from the disk): a replay export, which never replaces
    // a file.
    void wrote(const QString& path);

    // Folders for what such a caller records (a replay session): makes the
    // folder at path, with its parents, when nothing has the name, and notes
    // it (one of kMostFiles); true at once for a folder such a caller made
    // in this run; false with the reason when something else has the name
    // (the operator's session, whose files it would write over and could
    // delete) or the caps are reached.
    bool makeFolder(const QString& path, QString* reason = nullptr);
    // Whether path is the very folder such a caller made in this run.
    bool madeFolder(const QString& path) const;
    // Notes what a folder of theirs holds now (recordings growing in it):
    // false with the reason when that passes the byte cap, and whoever
    // writes there stops.
    bool holdInFolder(const QString& path, qint64 bytes, QString* reason = nullptr);

    // The files noted, and their bytes together.
    int files() const;
    qint64 bytes() const;
    // Forgets every file and takes these caps: a new run (tests).
    void reset(int mostFiles = kMostFiles, qint64 mostBytes = kMostBytes);

private:
    struct Stamp {
        qint64 seconds = 0;
        quint32 nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    struct File {
        qint64 bytes = 0; // a file's size as written
        quint64 device = 0;
        quint64 inode = 0;
        Stamp stamp;      // a file's change time, a folder's birth time
        bool folder = false;
    };
    struct Seen {
        bool regular = false;
        bool folder = false;
        bool link = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        Stamp changed;
        Stamp born;
    };
    static bool look(int fd, const QByteArray& name, Seen* seen);
    // What has the name now: none, a file of theirs (*own set), a link, or
    // something else.
    enum class Name { Free, Own, Link, Taken };
    Name lookLocked(const QString& key, const File** own) const;
    bool refuseLocked(const QString& key, qint64 bytes, QString* reason, Name* name) const;
    void noteLocked(const QString& key, const Seen& seen, qint64 bytes, bool folder = false);
    bool pastBytesLocked(qint64 bytes, QString* reason) const;
    static QString keyOf(const QString& path);

    mutable std::mutex lock_;
    QHash<QString, File> files_;
    qint64 total_ = 0;
    // Writes between their check and their note: their places in the caps.
    int writingFiles_ = 0;
    qint64 writingBytes_ = 0;
    int mostFiles_;
    qint64 mostBytes_;
};

} // namespace tolv::platform
