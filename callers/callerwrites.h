#pragma once
// tolv::platform::CallerWrites: the files that callers on the network
// (FunctionCall::untrustedPeer: off loopback while the API has no password)
// wrote in this run, and what they may write. Such a caller names the file
// of a preset, a play list export, a snapshot or a replay export; it may
// make a new file, or replace one it wrote itself in this run, but never a
// file it did not write (the operator's show file, a list the operator
// exported): that write is refused. What all such callers leave on disk in
// one run is capped (kMostFiles files, kMostBytes bytes), and each network
// of such callers (the caller of the thread that writes,
// platform::net::CallerOnThisThread: an IPv4 address, an IPv6 /64) leaves
// at most its part of them (kFilesPerNetwork, kBytesPerNetwork); a write
// past either is refused. A file counts while it is theirs: once it is gone
// (removed, or no longer the file they wrote) what it took is given back,
// looked at when a part or the whole is full. Every writer of files such a
// caller names goes through here; the operator's own writes do not.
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
// volume that keeps no birth time (a folder made again in the place of
// theirs may have its number) a folder is theirs only while it holds
// nothing but what they wrote: what it held when their session there
// closed (closeFolder; while it is open, what it holds is theirs), every
// entry the same as then (its number, and a file's change time), at most
// kMostFolderEntries of them.
//
// Threads: any thread (snapshots are written on a pool); one lock guards
// the record, and no write's bytes go to the disk while it is held.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include "platform/net/networkparts.h"

#include <mutex>

namespace tolv::platform {

class CallerWrites {
public:
    static constexpr int kMostFiles = 200;
    static constexpr qint64 kMostBytes = 2'000'000'000; // 2 GB
    static constexpr int kFilesPerNetwork = 50;
    static constexpr qint64 kBytesPerNetwork = 500'000'000; // 500 MB
    static constexpr int kMostFolderEntries = 4096;

    explicit CallerWrites(int mostFiles = kMostFiles, qint64 mostBytes = kMostBytes,
                          int filesPerNetwork = kFilesPerNetwork, qint64 bytesPerNetwork = kBytesPerNetwork);

    // The process's record, which every writer for such callers uses.
    static CallerWrites& shared();

    // Whether such a caller may now write a file of `bytes` bytes at path:
    // false, with the reason in *reason, when something other than a file
    // of theirs has the name, or when the file would pass a cap. A writer
    // whose size is known only at the end (a replay export) asks with 0
    // before it starts.
    bool mayWrite(const QString& path, qint64 bytes, QString* reason = nullptr);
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
    // writes there stops. While their session is open there (since
    // makeFolder) what it holds is what they wrote; a session of another
    // in the same place changes nothing here.
    bool holdInFolder(const QString& path, qint64 bytes, QString* reason = nullptr);
    // The session that records at path closes: while one of theirs was open
    // there, what the folder holds now is what they wrote, and no more is.
    void closeFolder(const QString& path);

    // What such a caller leaves inside a file the program writes for it (a
    // person in the people library, with its photo): one of its files, of
    // `bytes` bytes, known by key, kept for the run. mayKeep asks first;
    // keep notes it: false with the reason past a cap, and nothing is noted.
    bool mayKeep(const QString& key, qint64 bytes, QString* reason = nullptr);
    bool keep(const QString& key, qint64 bytes, QString* reason = nullptr);

    // The files noted, and their bytes together; of one network.
    int files() const;
    qint64 bytes() const;
    int filesOf(const QString& network) const;
    // Forgets every file and takes these caps: a new run (tests).
    void reset(int mostFiles = kMostFiles, qint64 mostBytes = kMostBytes, int filesPerNetwork = kFilesPerNetwork,
               qint64 bytesPerNetwork = kBytesPerNetwork);
    // Tests: the volume is read as one that keeps no birth time.
    void ignoreBirthTimesForTests() { birthTimes_ = false; }

private:
    struct Stamp {
        qint64 seconds = 0;
        quint32 nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    // What a folder without a birth time held when they last told it: each
    // entry by its path inside, its number and a file's change time.
    struct Entry {
        quint64 inode = 0;
        Stamp changed;
        bool folder = false;
        bool operator==(const Entry& other) const;
    };
    using Entries = QHash<QString, Entry>;
    struct File {
        qint64 bytes = 0; // a file's size as written
        quint64 device = 0;
        quint64 inode = 0;
        Stamp stamp;      // a file's change time, a folder's birth time
        bool folder = false;
        bool born = true; // a folder's birth time is known
        Entries entries;  // without one, what it held
        QString network;  // whose part it takes
        bool kept = false; // kept inside a file of the program's (keep)
        bool open = false; // a folder their session records in now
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
        bool bornKnown = false;
    };
    bool look(int fd, const QByteArray& name, Seen* seen) const;
    // What the folder at key holds, or false when it holds more than
    // kMostFolderEntries or cannot be read.
    static bool entriesOf(const QString& key, Entries* entries);
    // What has the name now: none, a file of theirs (*own set), a link, or
    // something else.
    enum class Name { Free, Own, Link, Taken };
    Name lookLocked(const QString& key, const File** own) const;
    bool refuseLocked(const QString& key, qint64 bytes, QString* reason, Name* name);
    void noteLocked(const QString& key, const Seen& seen, qint64 bytes, const QString& network, bool folder = false);
    bool pastBytesLocked(const QString& network, qint64 bytes, QString* reason);
    // The files of network (every network's, when whole) that are no longer
    // theirs give back what they took.
    void sweepLocked(const QString& network, bool whole);
    // What a folder of theirs without a birth time holds now is theirs.
    void takeEntriesLocked(const QString& key, File& file) const;
    static QString keyOf(const QString& path);
    static QString keptKey(const QString& key);

    mutable std::mutex lock_;
    QHash<QString, File> files_;
    // What the files noted and the writes between their check and their
    // note (their places in the caps) take, per network.
    net::NetworkParts fileCount_;
    net::NetworkParts byteCount_;
    bool birthTimes_ = true;
};

} // namespace tolv::platform
