/*
 * Gives start-up fixed answers: an installation that is never marked as installed, a check that
 * never asks to quit, and an exit step that does nothing.
 */
#include "update/startup_update.h"

#include <QCoreApplication>

namespace tolv {

namespace platform::updateinstall {

Installation current()
{
    Installation installation;
    installation.bundlePath = QCoreApplication::applicationDirPath();
    installation.description = QStringLiteral("no application bundle: %1").arg(installation.bundlePath);
    return installation;
}

} // namespace platform::updateinstall

namespace update {

bool runAtStartup(const Settings&)
{
    return false;
}

void finishPendingInstall() { }

} // namespace update
} // namespace tolv
