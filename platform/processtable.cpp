/*
 * Reads a /proc-like folder once into two maps, parent by process id and executable path by
 * process id, and answers questions about process families from those maps alone. The climb to an
 * application's top process and the walk down to its descendants both work on such a copy, so
 * later starts and exits do not show in it. The look-ups of a single process read its /proc entry
 * afresh at the call instead. The two maps are filled independently, so a process may be in one
 * and not in the other.
 */
#include "platform/processtable.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <algorithm>

#include <unistd.h>

namespace tolv::platform {

namespace {

// Entries are read one after another while processes come and go, so the parent links need not
// form a clean tree; the cap ends a climb even when the links run in a circle.
constexpr int kRootSteps = 64;
constexpr qsizetype kTreeLimit = 4096;

// The parent process id of a /proc/<pid>/stat line: the fourth field, after
// the command name in parentheses (which may hold spaces and parentheses).
qint64 parentOf(const QByteArray& stat, bool* ok)
{
    *ok = false;
    // The last parenthesis ends the name whatever the name holds: "7 (a) b) S 3 9" leaves "S 3 9",
    // where field 0 is the state and field 1 the parent, 3.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toLongLong(ok);
}

} // namespace

ProcessTable ProcessTable::snapshot(const QString& procFolder)
{
    ProcessTable table;
    const QStringList entries = QDir(procFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber || pid <= 0)
            continue;
        const QString folder = procFolder + QLatin1Char('/') + entry;
        QFile stat(folder + QStringLiteral("/stat"));
        if (stat.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 parent = parentOf(stat.read(4096), &ok);
            if (ok)
                table.parents.insert(pid, parent);
        }
        const QString path = executablePathIn(folder);
        if (!path.isEmpty())
            table.paths.insert(pid, path);
    }
    return table;
}

qint64 ProcessTable::root(qint64 pid) const
{
    const QString key = paths.value(pid);
    qint64 at = pid;
    for (int step = 0; !key.isEmpty() && step < kRootSteps; ++step) {
        const auto parent = parents.constFind(at);
        if (parent == parents.constEnd() || *parent < 2 || *parent == at)
            break;
        // A parent whose path could not be read yields an empty string here, which never equals
        // the non-empty key, so the climb ends below it.
        if (paths.value(*parent) != key)
            break;
        at = *parent;
    }
    return at;
}

QList<qint64> ProcessTable::tree(qint64 pid) const
{
    QHash<qint64, QList<qint64>> children;
    for (auto it = parents.constBegin(); it != parents.constEnd(); ++it) {
        if (it.key() != it.value())
            children[it.value()].append(it.key());
    }
    QList<qint64> list{pid};
    QSet<qint64> listed{pid};
    // The list is its own queue: next moves through it while children are appended behind, which
    // gives the breadth-first order.
    for (qsizetype next = 0; next < list.size() && list.size() < kTreeLimit; ++next) {
        for (qint64 child : children.value(list.at(next))) {
            if (list.size() >= kTreeLimit)
                break;
            if (!listed.contains(child)) {
                listed.insert(child);
                list.append(child);
            }
        }
    }
    return list;
}

QString appNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString executablePathIn(const QString& processFolder)
{
    char path[4096];
    const ssize_t n
        = ::readlink(QFile::encodeName(processFolder + QStringLiteral("/exe")).constData(), path, sizeof path - 1);
    // readlink adds no terminating null, so the length it returns is what bounds the text.
    if (n <= 0)
        return QString();
    QString exe = QString::fromUtf8(path, n);
    static const QLatin1String deleted(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    return exe;
}

qint64 parentProcess(qint64 pid, const QString& procFolder)
{
    if (pid <= 0)
        return 0;
    QFile stat(procFolder + QStringLiteral("/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 parent = parentOf(stat.read(4096), &ok);
    return ok ? parent : 0;
}

qint64 processMemory(qint64 pid, const QString& procFolder)
{
    if (pid <= 0)
        return -1;
    QFile status(procFolder + QStringLiteral("/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.read(16384);
    if (text.isEmpty())
        return -1;
    qint64 kilobytes = 0;
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith("RssAnon:") && !line.startsWith("RssShmem:"))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A line without a number adds 0. "RssAnon: 120 kB" and "RssShmem: 8 kB" sum to 128,
        // returned as 131072 bytes.
        kilobytes += fields.value(1).toLongLong();
    }
    return kilobytes * 1024;
}

qint64 currentProcessId()
{
    return qint64(::getpid());
}

QString processExe(qint64 pid)
{
    if (pid <= 0)
        return QString();
    return appNameOf(executablePathIn(QStringLiteral("/proc/%1").arg(pid)));
}

qint64 findProcessByExe(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const ProcessTable table = ProcessTable::snapshot();
    QList<qint64> pids = table.paths.keys();
    // A hash gives its keys in no fixed order; sorting makes the lowest suitable process id win,
    // so equal snapshots give equal answers.
    std::sort(pids.begin(), pids.end());
    qint64 found = 0;
    for (qint64 pid : std::as_const(pids)) {
        if (appNameOf(table.paths.value(pid)).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const qint64 root = table.root(pid);
        if (root == pid)
            return root;
        if (!found)
            found = root;
    }
    return found;
}

} // namespace tolv::platform
