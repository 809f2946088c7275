/*
 * Runs the update check at start and hands a staged update to the installer at exit. runAtStartup
 * is a row of early exits, and only an update that passes them all reaches the dialog. setSession
 * and setStartupDialog count only when called before it. The pending install is what links the two
 * ends: finishPendingInstall acts on it when its image path is not empty.
 */
#include "update/startupcheck.h"

#include "engine/settings/settings.h"
#include "update/downloader.h"
#include "update/installer.h"
#include "update/manifestfetcher.h"
#include "update/pendinginstall.h"
#include "update/session.h"

#include <QtCore/QElapsedTimer>

namespace tolv::update {

namespace {

// The outcomes of the update dialog.
constexpr int kContinue = 0;
constexpr int kQuit = 1;
constexpr int kInstall = 2;

// Downloads older than this are swept at start.
constexpr int kDownloadMaxAgeSeconds = 600;

// Holds an empty std::function until a dialog is set, which runAtStartup tests before calling it.
StartupDialog& storedDialog()
{
    static StartupDialog value;
    return value;
}

// ZEVO_UPDATE_TEST_ACCEPT reads as the number 1.
bool testAcceptAsked()
{
    // toInt clears the flag for text that is not a whole number, so an unset variable gives false.
    // The value counts, not the spelling: "01" is accepted as well.
    bool number = false;
    const int value = qEnvironmentVariable("ZEVO_UPDATE_TEST_ACCEPT").trimmed().toInt(&number);
    return number && value == 1;
}

} // namespace

void setStartupDialog(StartupDialog dialog)
{
    storedDialog() = std::move(dialog);
}

bool runAtStartup(const Settings& settings)
{
    // The tidying comes before the session is looked at, so leftovers go even when the check is
    // turned off.
    const platform::updateinstall::Current running = platform::updateinstall::current();
    platform::updateinstall::cleanup(running);
    cleanupDownloads(downloadFolder(), kDownloadMaxAgeSeconds);

    const Session& current = session();
    if (!current.enabled) {
        qInfo("Update check skipped: %s", qPrintable(current.disabledReason));
        return false;
    }

    QElapsedTimer timer;
    timer.start();
    // Start-up waits here for the result, for which the session's time-out is passed along.
    const CheckResult result = ManifestFetcher::fetchBlocking(current.manifestUrl, current.timeoutMs,
                                                              current.allowLoopback);
    const qint64 elapsed = timer.elapsed();
    if (result.status != CheckResult::Ok) {
        qInfo("Update check: %s (%s) after %lld ms from %s; starting normally", qPrintable(statusName(result.status)),
              qPrintable(result.error), elapsed, qPrintable(current.manifestUrl.toString()));
        return false;
    }

    const Manifest& manifest = result.manifest;
    const QString version = Settings::appVersion();
    const Need need = decide(version, manifest);
    qInfo("Update check: running %s, latest %s, minimum %s -> %s (%lld ms, %s)", qPrintable(version),
          qPrintable(manifest.latest), qPrintable(manifest.minimum), qPrintable(needName(need)), elapsed,
          qPrintable(running.description));
    if (need == Need::None)
        return false;
    if (!manifest.platforms.contains(platformKey())) {
        qInfo("Update check: no %s download in the manifest; starting normally", qPrintable(platformKey()));
        return false;
    }
    // The setting silences optional updates only; a mandatory one goes on to the dialog whatever
    // it says.
    if (need == Need::Optional && !settings.update.checkOnStartup) {
        qInfo("Update check: optional update not shown (시작할 때 업데이트 확인 is off)");
        return false;
    }

    // The test variable has no effect alone: the manifest address must also be an override on a
    // loopback host.
    const bool clickPrimary = testAcceptAsked() && current.overridden && current.allowLoopback;
    const StartupDialog& dialog = storedDialog();
    const int outcome = dialog ? dialog(manifest, need, clickPrimary) : (need == Need::Mandatory ? kQuit : kContinue);
    switch (outcome) {
    case kQuit:
        qInfo("Update: mandatory update %s not installed, ZEVO quits", qPrintable(manifest.latest));
        return true;
    case kInstall:
        qInfo("Update: %s ready, ZEVO closes to install it", qPrintable(manifest.latest));
        return true;
    default:
        qInfo("Update: %s postponed, starting %s", qPrintable(manifest.latest), qPrintable(version));
        return false;
    }
}

void finishPendingInstall()
{
    const PendingInstall pending = pendingInstall();
    if (pending.imagePath.isEmpty())
        return;
    // pending is a copy, so it outlives the clearing. Clearing before the run means that a second
    // call finds an empty path and returns, even when the install failed.
    clearPendingInstall();
    QString error;
    if (!platform::updateinstall::run(pending, &error))
        qWarning("Update: install of %s failed: %s", qPrintable(pending.toVersion), qPrintable(error));
}

} // namespace tolv::update
