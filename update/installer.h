#pragma once
// The installer: what the running copy is, how a verified package becomes a
// verified new copy beside it, how the operator installs by hand when it
// cannot be replaced in place, how the staged copy replaces the running one
// when the program quits and the new version starts, and the tidy-up of
// earlier attempts at start.
//
// An installed copy is a folder holding "bin/zevo" and the marker
// "zevo-install.json" ({"identifier": ..., "version": ...}, written by the
// release packaging): the folder above the executable's, whose marker names
// this build's identifier (ZEVO_BUNDLE_ID, "zevo" by default) and which does
// not lie under "/usr/" (a system package is the package manager's to
// update). Anything else is a development copy and is never replaced.
//
// A package is a tar archive with the folder "ZEVO" at its top. Before
// anything of it is unpacked it must carry the Ed25519 signature of the
// build's update key (ZEVO_UPDATE_KEY); a build without a key stages only
// for a loopback test session (an `update-url` on a loopback host). The
// unpacked copy is staged as ".<name>-<version>-new" beside the running
// copy "<name>" only when its marker names this build's identifier and the
// version the manifest promised.
//
// The system tools ("/usr/bin/tar", "/usr/bin/cp", "/usr/bin/xdg-open") run
// by absolute path with argument lists, never through a shell, each with a
// time-out.
//
// Threads: `current`, `describe`, `runTool` and `prepare` on any thread
// (`prepare` blocks, the update dialog runs it on a worker thread);
// `openManual`, `run` and `cleanup` on the GUI thread. `setTools` only
// before any of them runs (tests).

#include "update/pendinginstall.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tolv::update {
struct Asset;
struct Session;
} // namespace tolv::update

namespace tolv::platform::updateinstall {

struct Current {
    update::InstallMode mode = update::InstallMode::NotInstalled; // AppBundle when installed
    bool installed = false;
    QString bundlePath; // the copy's folder: the executable's folder followed by "/.."
    QString description; // "app bundle %1" or "%1 (development bundle)"
    bool unmoved = false; // never on this platform: an installed copy is replaced in place
};

struct Prepared {
    bool ok = false; // a verified new copy is staged
    bool manual = false; // replacing in place is impossible: the operator installs by hand
    QString error; // English reason when not ok
    QString fromVersion;
    QString toVersion;
    QString imagePath; // the downloaded package
    QString stagedBundle; // set only when ok
    QString bundlePath; // of the running copy at the time of the call
    update::InstallMode mode = update::InstallMode::NotInstalled;
};

struct ToolResult {
    int exitCode = -1; // -1: did not start, crashed or ran out of time
    QString output; // standard output and error, trimmed; "timed out" on a time-out
};

// How prepare checks the package's origin.
struct Signing {
    QByteArray signature; // the manifest's, 128 hex characters; empty when it gives none
    QByteArray publicKey; // 64 hex characters; empty in a build without an update key
    bool allowUnsigned = false; // no key and a loopback test session: the package is staged unsigned
};

// The system tools the installer runs.
struct Tools {
    QString tar = QStringLiteral("/usr/bin/tar");
    QString copy = QStringLiteral("/usr/bin/cp");
    QString opener = QStringLiteral("/usr/bin/xdg-open");
};
const Tools& tools();
void setTools(const Tools& tools);

// This build's identifier (ZEVO_BUNDLE_ID) and update key (ZEVO_UPDATE_KEY,
// 64 hex characters; empty without one).
QString bundleIdentifier();
QByteArray updateKey();
// The signing of a download for this build and session.
Signing signingFor(const update::Asset& asset, const update::Session& session);

// The running copy.
Current current();
// The copy whose executable lies in the folder.
Current describe(const QString& executableFolder);

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs);

// Stages the package beside the running copy (see above); blocking.
Prepared prepare(const QString& imagePath, const QString& fromVersion, const QString& toVersion,
                 const Signing& signing);
// The same beside a given copy.
Prepared prepare(const QString& imagePath, const QString& fromVersion, const QString& toVersion,
                 const Signing& signing, const Current& running);

// Opens the package's folder in the file manager for an install by hand.
// False when the opener cannot start: the warning "Update: cannot open %1"
// is logged and *error (when given) gets "cannot open %1" (the folder).
bool openManual(const QString& imagePath, QString* error = nullptr);

// Writes the relaunch file, swaps the staged copy in and starts its
// "bin/zevo" with "--updated" as a detached process with this process's
// environment. True when the new version started; otherwise *error (when
// given) says why: "nothing staged", the swap's reason (the staged copy is
// then removed and the package opened for an install by hand) or "cannot
// open %1" (the new copy stays in place).
bool run(const update::PendingInstall& pending, QString* error);

// At start: removes staged and moved-aside copies left beside an installed
// one. (No disk images are attached on this platform.)
void cleanup(const Current& current);

} // namespace tolv::platform::updateinstall
