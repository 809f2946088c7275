/*
 * Names the two places where an installation may keep a library and picks the first path that is a
 * file, so the order of the list is the order of preference.
 */
#include "platform/runtimelibrary.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace tolv::platform {

QStringList installedLibraryPaths(const QString& dir, const QString& fileName)
{
    const QDir folder(dir);
    return {QDir::cleanPath(folder.filePath(QStringLiteral("../lib/") + fileName)),
            QDir::cleanPath(folder.filePath(fileName))};
}

QString firstExistingFile(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.exists() && info.isFile())
            return info.absoluteFilePath();
    }
    return QString();
}

} // namespace tolv::platform
