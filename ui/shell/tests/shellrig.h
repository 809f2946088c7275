#pragma once
// What the shell's window tests share: the test locations. A main window
// reads and writes the settings store ("window/...", "presets/recent") and
// a close writes the last preset, so every test points both at places of
// its own before the first window is made.
//
// Threads: GUI thread only.

#include "ui/desk/tests/deskrig.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

namespace tolv::test {

// The application's names, Qt's test locations for the data folders and an
// INI settings store in folder.
inline void useTestLocations(const QString& folder)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Before the first test of a window over the desk's rig: the test
// locations in folder, then the desk's set-up (faces, theme, areas).
inline bool prepareShell(const QString& folder)
{
    useTestLocations(folder);
    return prepareDesk();
}

} // namespace tolv::test
