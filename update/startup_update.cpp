#include "update/startup_update.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#ifndef ZEVO_UPDATE_MANIFEST
#define ZEVO_UPDATE_MANIFEST ""
#endif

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

namespace {
Session& current()
{
    static Session session;
    return session;
}
} // namespace

QString relaunchFile()
{
    return QFileInfo(QSettings().fileName()).absolutePath() + QStringLiteral("/update/relaunch.json");
}

bool takeRelaunch(const QString&, int, QString*, QList<QString>*)
{
    return false;
}

Session makeSession(const QString& url, bool urlGiven, bool installed, const QString& installation,
                    const QByteArray& noCheck)
{
    Session session;
    session.url = urlGiven ? url : QStringLiteral(ZEVO_UPDATE_MANIFEST);
    if (noCheck.trimmed() == "1") {
        session.checksEnabled = false;
        session.offReason = QStringLiteral("ZEVO_NO_UPDATE_CHECK=1");
    } else if (!urlGiven && !installed) {
        session.checksEnabled = false;
        session.offReason = QStringLiteral("not an installed ZEVO (%1)").arg(installation);
    }
    return session;
}

void setSession(const Session& session)
{
    current() = session;
}

const Session& session()
{
    return current();
}

bool runAtStartup(const Settings&)
{
    return false;
}

void finishPendingInstall() {}

} // namespace update
} // namespace tolv
