#pragma once
// Libraries loaded at run time (QLibrary) instead of linked: their
// functions are bound by exported name into a table of function pointers
// that the caller keeps.
//
// Threads: any thread; the library object belongs to the caller.

#include <QtCore/QLibrary>
#include <QtCore/QStringList>

namespace tolv::platform {

// Where an installation keeps a library it brings: fileName in dir's
// "../lib" folder, then in dir itself (the executable's folder), as cleaned
// paths in that order.
QStringList installedLibraryPaths(const QString& dir, const QString& fileName);
// The absolute path of the first entry that is an existing regular file,
// else empty.
QString firstExistingFile(const QStringList& paths);

// Binds one exported function of a loaded library to its slot; false, with
// the name added to *missing, when the library lacks it.
template <typename F> bool bindFunction(QLibrary& library, const char* name, F* slot, QStringList* missing)
{
    *slot = reinterpret_cast<F>(library.resolve(name));
    if (*slot)
        return true;
    missing->append(QLatin1String(name));
    return false;
}

} // namespace tolv::platform
