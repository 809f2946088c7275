/*
 * Replaces the running copy of the program in two stages. prepare does the slow work: it proves
 * that the running copy can be moved, checks the signature, unpacks the package, copies the result
 * next to the running copy and reads the marker of that copy. run later swaps the staged copy in
 * and starts it. Each early end of prepare goes through refuse, whose manual flag tells a copy
 * that cannot be replaced from a package that is no good. The tools table is the only state kept
 * between calls.
 */
#include "update/installer.h"

#include "platform/files.h"
#include "update/manifest.h"
#include "update/session.h"
#include "update/signature.h"
#include "update/version.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>

#ifndef ZEVO_BUNDLE_ID
#define ZEVO_BUNDLE_ID "zevo"
#endif
#ifndef ZEVO_UPDATE_KEY
#define ZEVO_UPDATE_KEY ""
#endif

namespace tolv::platform::updateinstall {

using update::removeEntry;

namespace {

constexpr int kToolTimeoutMs = 120000;
constexpr int kStartTimeoutMs = 10000;
constexpr int kKillWaitMs = 2000;
// The move back after the rename check: attempts and the pause after each.
constexpr int kMoveBackAttempts = 20;
constexpr int kMoveBackPauseMs = 50;
// The largest marker read.
constexpr qint64 kMarkerMaxBytes = 64 * 1024;

const QString kMarker = QStringLiteral("zevo-install.json");
const QString kPackageFolder = QStringLiteral("ZEVO");

Tools& storedTools()
{
    static Tools value;
    return value;
}

struct Marker {
    bool read = false;
    QString identifier;
    QString version;
};

// The marker of a copy's folder.
Marker readMarker(const QString& folder)
{
    Marker marker;
    QByteArray bytes;
    if (!files::readRegular(QDir(folder).filePath(kMarker), kMarkerMaxBytes, &bytes))
        return marker;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return marker;
    const QJsonObject object = document.object();
    // Any JSON object counts as read. A missing or non-string field becomes an empty string, which
    // callers catch by comparing the fields.
    marker.read = true;
    marker.identifier = object.value(QLatin1String("identifier")).toString();
    marker.version = object.value(QLatin1String("version")).toString();
    return marker;
}

Prepared refuse(Prepared result, bool manual, const QString& error)
{
    result.manual = manual;
    result.error = error;
    return result;
}

QString pid()
{
    return QString::number(QCoreApplication::applicationPid());
}

} // namespace

const Tools& tools()
{
    return storedTools();
}

void setTools(const Tools& tools)
{
    storedTools() = tools;
}

QString bundleIdentifier()
{
    return QStringLiteral(ZEVO_BUNDLE_ID);
}

QByteArray updateKey()
{
    return QByteArrayLiteral(ZEVO_UPDATE_KEY).trimmed();
}

Signing signingFor(const update::Asset& asset, const update::Session& session)
{
    Signing signing;
    signing.signature = asset.signature;
    signing.publicKey = updateKey();
    // A key in the build always rules unsigned packages out; without one, both session flags must
    // be set as well.
    signing.allowUnsigned = signing.publicKey.isEmpty() && session.overridden && session.allowLoopback;
    return signing;
}

Current current()
{
    return describe(QCoreApplication::applicationDirPath());
}

Current describe(const QString& executableFolder)
{
    Current result;
    // The path is worked out as text, without resolving links: "/opt/zevo/bin" becomes
    // "/opt/zevo/bin/.." and then "/opt/zevo".
    result.bundlePath = QDir::cleanPath(QDir(executableFolder).absolutePath() + QStringLiteral("/.."));
    // An executable in "/usr/bin" gives exactly "/usr", hence the first test; the slash in the
    // second keeps "/usrdata" from counting.
    const bool systemPackage
        = result.bundlePath == QLatin1String("/usr") || result.bundlePath.startsWith(QLatin1String("/usr/"));
    const Marker marker = readMarker(result.bundlePath);
    result.installed = marker.read && marker.identifier == bundleIdentifier() && !systemPackage;
    if (result.installed) {
        result.mode = update::InstallMode::AppBundle;
        result.description = QStringLiteral("app bundle %1").arg(result.bundlePath);
    } else {
        result.description = QStringLiteral("%1 (development bundle)").arg(result.bundlePath);
    }
    return result;
}

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that asks for input meets end of file instead of waiting until the time-out.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(kStartTimeoutMs)) {
        result.output = process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
        result.output = QStringLiteral("timed out");
        return result;
    }
    // The exit code means nothing after a crash, so -1 takes its place and callers need to test
    // only for 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll()).trimmed();
    return result;
}

Prepared prepare(const QString& imagePath, const QString& fromVersion, const QString& toVersion,
                 const Signing& signing)
{
    return prepare(imagePath, fromVersion, toVersion, signing, current());
}

Prepared prepare(const QString& imagePath, const QString& fromVersion, const QString& toVersion,
                 const Signing& signing, const Current& running)
{
    Prepared result;
    result.fromVersion = fromVersion;
    result.toVersion = toVersion;
    result.imagePath = imagePath;
    result.bundlePath = running.bundlePath;
    result.mode = running.mode;
    const QString bundle = running.bundlePath;
    const QString parent = QFileInfo(bundle).absolutePath();

    if (!running.installed)
        return refuse(result, true, QStringLiteral("%1 is a development bundle; not replaced").arg(bundle));
    if (signing.publicKey.isEmpty() && !signing.allowUnsigned)
        return refuse(result, true, QStringLiteral("this build has no update key"));

    {
        // The braces matter: QTemporaryFile deletes its file when probe goes out of scope. Staging
        // has to create its folder in this same parent.
        QTemporaryFile probe(parent + QStringLiteral("/.ZEVO-write-test-XXXXXX"));
        if (!probe.open())
            return refuse(result, true, QStringLiteral("cannot write in %1").arg(parent));
    }

    const QString renameCheck = parent + QStringLiteral("/.ZEVO-rename-check-%1").arg(pid());
    // Being able to write in the parent does not prove that the folder can be moved: a sticky
    // parent can refuse that for a folder of another owner. So the move is tried now, before any
    // unpacking. Files the running program has open are not disturbed by a rename.
    if (!QDir().rename(bundle, renameCheck))
        return refuse(result, true,
                      QStringLiteral("the system does not let ZEVO replace %1 (folder permissions)").arg(bundle));
    bool back = false;
    for (int attempt = 0; attempt < kMoveBackAttempts && !back; ++attempt) {
        back = QDir().rename(renameCheck, bundle);
        if (!back)
            QThread::msleep(kMoveBackPauseMs);
    }
    if (!back) {
        const QString error
            = QStringLiteral("could not put %1 back after the rename check (it is at %2)").arg(bundle, renameCheck);
        qWarning("Update: %s", qPrintable(error));
        return refuse(result, true, error);
    }

    // The package's origin, before anything of it is unpacked.
    if (!signing.publicKey.isEmpty()) {
        // allowUnsigned is not consulted here, so a build with a key refuses a missing signature
        // in every session.
        if (signing.signature.isEmpty())
            return refuse(result, false, QStringLiteral("the package is not signed"));
        QString why;
        if (!update::verifySignature(imagePath, signing.signature, signing.publicKey, &why))
            return refuse(result, false, QStringLiteral("the package's signature does not check out: %1").arg(why));
    }

    const QString mountPoint = QFileInfo(imagePath).absolutePath() + QStringLiteral("/mnt-%1").arg(pid());
    // Process ids are reused, so a folder of this name may be left from an earlier run, and its
    // files would mix with the package's.
    removeEntry(mountPoint);
    QDir().mkpath(mountPoint);
    // Run by root, tar would restore the owners recorded in the archive; --no-same-owner gives the
    // files to the running user instead.
    const ToolResult unpacked = runTool(tools().tar,
                                        {QStringLiteral("-x"), QStringLiteral("-f"), imagePath, QStringLiteral("-C"),
                                         mountPoint, QStringLiteral("--no-same-owner")},
                                        kToolTimeoutMs);
    if (unpacked.exitCode != 0) {
        removeEntry(mountPoint);
        return refuse(result, false,
                      QStringLiteral("tar failed (%1): %2").arg(unpacked.exitCode).arg(unpacked.output));
    }

    const QString staged = parent + QStringLiteral("/.%1-%2-new").arg(QFileInfo(bundle).fileName(), toVersion);
    // For the bundle "zevo" and version "1.4.0" the name is ".zevo-1.4.0-new". It must not exist
    // when cp runs: cp -a into an existing folder would put the new files one level down, in its
    // "ZEVO".
    removeEntry(staged);
    const QFileInfo source(QDir(mountPoint).filePath(kPackageFolder));
    bool copied = false;
    QString copyError;
    // cp -a copies a link as a link, so a linked "ZEVO" would be staged as a link and not as a
    // copy. isDir alone would let it through.
    if (source.isDir() && !source.isSymLink()) {
        const ToolResult copy
            = runTool(tools().copy, {QStringLiteral("-a"), source.filePath(), staged}, kToolTimeoutMs);
        copied = copy.exitCode == 0;
        copyError = copy.output;
    } else {
        copyError = QStringLiteral("no ZEVO folder in the package");
    }
    removeEntry(mountPoint);
    if (!copied) {
        removeEntry(staged);
        return refuse(result, false, QStringLiteral("copy failed: %1").arg(copyError));
    }

    // Read from the staged copy and not from the unpacked folder, so what is checked is what run
    // will swap in. An unreadable marker leaves its fields empty and fails against an identifier
    // such as "zevo".
    const Marker marker = readMarker(staged);
    const QString expected = update::Version::parse(toVersion).numeric();
    if (marker.identifier != bundleIdentifier() || update::compareVersions(marker.version, expected) != 0) {
        removeEntry(staged);
        return refuse(result, false,
                      QStringLiteral("the new bundle does not check out (id %1, version %2, expected %3)")
                          .arg(marker.identifier, marker.version, expected));
    }
    qInfo("Update: staged %s (version %s, signature %s)", qPrintable(staged), qPrintable(marker.version),
          signing.publicKey.isEmpty() ? "not checked: no update key, loopback test" : "ok");
    result.stagedBundle = staged;
    result.ok = true;
    return result;
}

bool openManual(const QString& imagePath, QString* error)
{
    const QString folder = QFileInfo(imagePath).absolutePath();
    if (QProcess::startDetached(tools().opener, {folder}))
        return true;
    qWarning("Update: cannot open %s", qPrintable(folder));
    if (error)
        *error = QStringLiteral("cannot open %1").arg(folder);
    return false;
}

bool run(const update::PendingInstall& pending, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (pending.stagedBundle.isEmpty())
        return fail(QStringLiteral("nothing staged"));

    const QString relaunch = update::relaunchFile();
    // Written before the swap so that the file is in place by the time the new version starts. A
    // failure here does not stop the update.
    if (!update::writeRelaunch(relaunch, pending.fromVersion, pending.toVersion,
                               update::argumentsToCarry(QCoreApplication::arguments())))
        qWarning("Update: cannot write %s (ZEVO reopens without its arguments)", qPrintable(relaunch));

    QString oldBundle;
    QString swapError;
    if (!update::swapBundle(pending.bundlePath, pending.stagedBundle, &oldBundle, &swapError)) {
        // The staged copy has no use after a failed swap, while the package stays for the install
        // by hand. The opener's result is ignored because the swap's reason is the one to report.
        removeEntry(pending.stagedBundle);
        openManual(pending.imagePath);
        return fail(swapError);
    }

    qInfo("Update: %s replaced, opening it", qPrintable(pending.bundlePath));
    const bool started
        = QProcess::startDetached(pending.bundlePath + QStringLiteral("/bin/zevo"), {QStringLiteral("--updated")});
    // Linux keeps deleted files alive while a process has them open or mapped, so this process can
    // finish quitting after its own folder is gone. The old copy goes even when the new one did
    // not start.
    if (!oldBundle.isEmpty())
        removeEntry(oldBundle);
    if (!started)
        return fail(QStringLiteral("cannot open %1").arg(pending.bundlePath));
    return true;
}

void cleanup(const Current& current)
{
    // prepare refuses a development copy before staging, so entries beside one are not this code's
    // to remove.
    if (current.installed)
        update::cleanupBundleLeftovers(current.bundlePath);
}

} // namespace tolv::platform::updateinstall
