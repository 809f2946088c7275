/*
 * Finds the NDI runtime library on disk, tries to load it and keeps the outcome as one Problem for
 * the rest of the process. The first call of status runs probe over libraryFolders; builtWithSdk
 * judges only the kind of that stored result, so it can be the call that loads the library. The
 * other functions return fixed texts.
 */
#include "ndi/ndiruntime.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace tolv::ndi::runtime {

QStringList libraryNames()
{
    return {QStringLiteral("libndi.so.6"), QStringLiteral("libndi.so.5"), QStringLiteral("libndi.so")};
}

QString libraryFileName()
{
    return libraryNames().first();
}

QStringList libraryFolders()
{
    return {QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/local/lib/x86_64-linux-gnu"),
            QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib/x86_64-linux-gnu")};
}

// Names form the outer loop, so a preferred name wins in whatever folder it lies: libndi.so.6 in
// /usr/lib is taken before libndi.so.5 in /usr/local/lib.
QString findLibrary(const QStringList& folders, const QStringList& names)
{
    for (const QString& name : names) {
        for (const QString& folder : folders) {
            const QFileInfo file(QDir(folder).filePath(name));
            if (file.isFile())
                return file.absoluteFilePath();
        }
    }
    return QString();
}

Problem probe(const QStringList& folders)
{
    const QStringList names = libraryNames();
    const QString path = findLibrary(folders, names);
    if (path.isEmpty())
        return Problem{Problem::RuntimeMissing, names.first()};
    // RTLD_NOW resolves the library's undefined functions here, so an unresolved one fails this
    // call and not a later use.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror clears it, so the text is fetched once and kept.
        const char* error = dlerror();
        return Problem{Problem::RuntimeUnloadable, error ? QString::fromLocal8Bit(error) : path};
    }
    // The library stays loaded for the process; receiving over it is not
    // built, so NDI cannot start and the operator is told so.
    return Problem{Problem::CannotStart, QStringLiteral("receiving over %1 is not supported by this build").arg(path)};
}

const Problem& status()
{
    // Initialised once, even with concurrent first callers; a library installed afterwards is
    // noticed only after a restart.
    static const Problem problem = probe(libraryFolders());
    return problem;
}

} // namespace tolv::ndi::runtime

namespace tolv::ndi {

bool builtWithSdk()
{
    const int kind = runtime::status().kind;
    return kind != Problem::RuntimeMissing && kind != Problem::RuntimeUnloadable && kind != Problem::NotBuilt;
}

QString linkUrl()
{
    return QStringLiteral("https://ndi.video");
}

QString linkHtml()
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(linkUrl(), QStringLiteral("ndi.video"));
}

QString trademarkNotice()
{
    return QStringLiteral("NDI® is a registered trademark of Vizrt NDI AB.");
}

} // namespace tolv::ndi
