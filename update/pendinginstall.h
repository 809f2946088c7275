#pragma once
// What links a staged update to the next run: the process-wide pending
// install (set when a verified new copy is staged beside the running one,
// consumed when the program quits), the relaunch file through which the new
// copy learns the version it replaced and takes over the old run's
// arguments, the swap of the running copy for the staged one with its
// roll-back, the sweep of leftover copies and the search for update disk
// images still attached.
//
// The running copy is a folder: an application bundle "<name>.app" on
// macOS, the installed copy's folder "<name>" elsewhere. Beside it the
// staged copy is ".<name>-<version>-new" and the one moved aside at the swap
// ".<name>-old-<pid>" (each with ".app" on macOS); every move is a rename
// within that one folder.
//
// The relaunch file "update/relaunch.json" in the application's local data
// folder is one compact JSON object: "from", "to", "args" (strings) and
// "written" (UTC, ISO 8601 with a "Z"); it is readable by its owner only
// (the arguments may name addresses and files) and deleted on first read.
//
// Threads: GUI thread only; the process-wide value takes no lock.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tolv::update {

enum class InstallMode { NotInstalled = 0, CurrentUser = 1, AllUsers = 2, AppBundle = 3 };

// "not installed", "current user", "all users", "app bundle"; "not
// installed" for any other value.
QString installModeName(InstallMode mode);

struct PendingInstall {
    QString fromVersion; // running now
    QString toVersion; // staged
    QString imagePath; // the downloaded package, for a manual install when the swap fails
    QString stagedBundle; // the verified new copy, beside the running one
    QString bundlePath; // the running copy
    InstallMode mode = InstallMode::NotInstalled;
};

void setPendingInstall(const PendingInstall& pending);
// A copy of the process-wide value; present when its imagePath is not empty.
PendingInstall pendingInstall();
void clearPendingInstall();

// "update/relaunch.json" in the application's local data folder.
QString relaunchFile();
// The arguments after the program's path, without any "--updated".
QStringList argumentsToCarry(const QStringList& arguments);
// Writes the relaunch file atomically (its folder made first); true once
// committed.
bool writeRelaunch(const QString& path, const QString& fromVersion, const QString& toVersion,
                   const QStringList& arguments);
// Reads and deletes the relaunch file. True when it was written at most
// maxAgeSeconds before now and at most 60 seconds after (clock skew), or
// carries no readable time; then *fromVersion and *arguments (when given)
// get its values. A file that cannot be read: false, left alone.
bool takeRelaunch(const QString& path, int maxAgeSeconds, QString* fromVersion, QStringList* arguments);
// The same at a given time (UTC).
bool takeRelaunch(const QString& path, int maxAgeSeconds, QString* fromVersion, QStringList* arguments,
                  const QDateTime& now);

// Moves a folder; the system's rename unless a caller gives another.
using MoveFolder = std::function<bool(const QString& from, const QString& to)>;
// Moves the running copy aside and the staged one into its place. On
// failure *error (when given) gets one English message and the running copy
// is where it was (nothing moved, or moved back). On success *oldBundle
// gets the aside path, empty when there was no running copy; the caller
// removes it once the new copy runs.
bool swapBundle(const QString& current, const QString& staged, QString* oldBundle, QString* error,
                const MoveFolder& move = {});
// Removes a folder with its contents, or a file or link, never following a
// link; nothing when the path names nothing.
void removeEntry(const QString& path);
// Removes staged copies never swapped in and old copies never removed from
// the folder that holds the running copy.
void cleanupBundleLeftovers(const QString& bundle);
// The mount points of disk images attached from the download folder, read
// from the disk image tool's "info" text, without the volume the running
// copy lies on; in the order first printed, as printed.
QStringList staleUpdateMounts(const QString& info, const QString& downloadFolder, const QString& bundle);

} // namespace tolv::update
