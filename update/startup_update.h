#pragma once
// What the start-up uses of the updater. This platform has no application
// bundle and installs no update: the running installation is never an
// installed one, no relaunch record is written, the start-up check finds
// nothing and there is never a staged install. The update session is made
// as the updater makes it, so its checks are off unless an address is given.
//
// Threads: GUI thread only.

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolv {

struct Settings;

namespace platform::updateinstall {

struct Installation {
    bool installed = false;          // runs from an installed application bundle
    QString bundlePath;
    QString description;
    bool onDiskImageOrMoved = false; // runs from a disk image, or moved by the system
    bool ownFrameworks = false;      // an application bundle carrying its own Qt frameworks
};

Installation current();

} // namespace platform::updateinstall

namespace update {

struct Session {
    QString url;
    int timeoutMs = 5000;
    bool checksEnabled = true;
    QString offReason; // why checks are off; empty when on
};

// "update/relaunch.json" in the settings folder.
QString relaunchFile();
// The relaunch record of the run before an update; none is ever written here.
bool takeRelaunch(const QString& file, int maxAgeSeconds, QString* fromVersion, QList<QString>* arguments);
Session makeSession(const QString& url, bool urlGiven, bool installed, const QString& installation,
                    const QByteArray& noCheck);
void setSession(const Session& session);
const Session& session();
// False: nothing to install at start-up.
bool runAtStartup(const Settings& settings);
// Nothing is ever staged here.
void finishPendingInstall();

} // namespace update
} // namespace tolv
