#pragma once
// The processes of the machine as the system and application sound capture
// and the held pages' memory need them: a snapshot of every process's parent
// and executable path (from /proc), the top process of an application, the
// tree of a process and its descendants, look-ups by application name, and
// a process's memory of its own. This platform has no
// application bundles: an application's name is its executable's file name,
// and its top process the highest ancestor running the same executable.
//
// Threads: pure functions over a snapshot; any thread.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tolv::platform {

struct ProcessTable {
    QHash<qint64, qint64> parents; // parent of every process whose status could be read
    QHash<qint64, QString> paths; // executable of every process whose path could be read

    // The processes now, read from a /proc-like folder.
    static ProcessTable snapshot(const QString& procFolder = QStringLiteral("/proc"));

    // The application's top process: from pid up through the parents while
    // they run the same executable, at most 64 steps, never to a parent
    // below 2 or one without a record. pid itself when its path is unknown.
    qint64 root(qint64 pid) const;
    // pid, then its descendants breadth first, each once; the walk stops
    // once the list holds 4096 entries.
    QList<qint64> tree(qint64 pid) const;
};

// The application name of an executable path: its file name (empty for an
// empty path).
QString appNameOf(const QString& path);

// The executable of a /proc entry ("/proc/<pid>"), without a " (deleted)"
// mark; empty when it cannot be read.
QString executablePathIn(const QString& processFolder);

// The parent of a running process; 0 when its record cannot be read.
qint64 parentProcess(qint64 pid, const QString& procFolder = QStringLiteral("/proc"));

// The memory a process holds of its own: its resident anonymous and shared
// memory (RssAnon and RssShmem of its status), in bytes; -1 when its record
// cannot be read (the process is gone). Cheap enough to ask many times a
// second.
qint64 processMemory(qint64 pid, const QString& procFolder = QStringLiteral("/proc"));

// This program's process id.
qint64 currentProcessId();
// The application name of a running process; empty when pid is not positive
// or its executable cannot be read.
QString processExe(qint64 pid);
// A running application of that name (case ignored): a process that is its
// own top process first, else the top process of the first match; 0 when
// none runs or the name is empty.
qint64 findProcessByExe(const QString& name);

} // namespace tolv::platform
