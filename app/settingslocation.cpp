/*
 * Redirects the default settings store and carries data over from the earlier name; the redirect
 * has to come first, because the copy fills a default-constructed QSettings, which takes its
 * format and path from it.
 */
#include "app/settingslocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tolv::app {

void useSettingsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QString path = QDir(folder).absolutePath();
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    // The default store also reads system-wide keys as a fallback; left elsewhere, those could
    // make it look non-empty and stop the copy below.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, path);
}

int migrateEarlierStore()
{
    QSettings store;
    if (!store.allKeys().isEmpty())
        return 0;
    // NativeFormat is named outright, so the redirect to INI does not move this store.
    QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TOLV"), QStringLiteral("TOLV"));
    const QStringList keys = earlier.allKeys();
    for (const QString& key : keys)
        store.setValue(key, earlier.value(key));
    if (!keys.isEmpty())
        store.sync();
    return int(keys.size());
}

QString earlierLastPresetPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    folder.replace(QStringLiteral("/ZEVO/ZEVO"), QStringLiteral("/TOLV/TOLV"));
    return folder + QStringLiteral("/LastPreset.tolv");
}

bool migrateLastPreset(const QString& oldPath, const QString& newPath)
{
    if (oldPath == newPath || !QFileInfo::exists(oldPath) || QFileInfo::exists(newPath))
        return false;
    QDir().mkpath(QFileInfo(newPath).absolutePath());
    return QFile::copy(oldPath, newPath);
}

} // namespace tolv::app
