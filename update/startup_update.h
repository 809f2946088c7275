#pragma once
// The updater's parts that start-up calls and that are not built yet: the
// description of the running installation, the check at start and the
// install of a staged update at exit. This platform has no installed copy
// to replace yet: the running installation is never an installed one, the
// check at start finds nothing and nothing staged is ever installed.
//
// Threads: GUI thread only.

#include <QString>

namespace tolv {

struct Settings;

namespace platform::updateinstall {

struct Installation {
    bool installed = false; // runs from an installed copy
    QString bundlePath;
    QString description;
    bool onDiskImageOrMoved = false; // runs from a disk image, or moved by the system
    bool ownFrameworks = false; // an installed copy carrying its own Qt libraries
};

Installation current();

} // namespace platform::updateinstall

namespace update {

// False: nothing to install at start-up.
bool runAtStartup(const Settings& settings);
// Installs nothing.
void finishPendingInstall();

} // namespace update
} // namespace tolv
