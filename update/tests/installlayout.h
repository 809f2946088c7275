#pragma once
// What the installer tests build in a temporary folder: an installed copy
// (a folder with "bin/zevo" and the marker "zevo-install.json"), update
// packages (tar archives with the folder "ZEVO" at the top) and small
// shell scripts that stand in for a copy's program or for a system tool.
//
// Threads: the test's thread.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStringList>

namespace tolv::update::test {

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An executable shell script.
inline bool writeScript(const QString& path, const QByteArray& body)
{
    if (!writeBytes(path, "#!/bin/sh\n" + body))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// A program that appends its arguments as one line to the record file.
inline QByteArray recordingProgram(const QString& record)
{
    return "echo \"$@\" >> '" + QFile::encodeName(record) + "'\n";
}

// A copy's folder: its marker and, unless program is empty, "bin/zevo".
inline bool writeCopy(const QString& folder, const QString& identifier, const QString& version,
                      const QByteArray& program)
{
    QJsonObject marker;
    marker.insert(QStringLiteral("identifier"), identifier);
    marker.insert(QStringLiteral("version"), version);
    if (!writeBytes(folder + QStringLiteral("/zevo-install.json"), QJsonDocument(marker).toJson()))
        return false;
    return program.isEmpty() || writeScript(folder + QStringLiteral("/bin/zevo"), program);
}

// A tar archive at path of the folder `top` (named as given) holding a
// copy; with an empty identifier the folder holds only a note.
inline bool writePackage(const QString& path, const QString& work, const QString& top, const QString& identifier,
                         const QString& version, const QByteArray& program)
{
    const QString source = work + QStringLiteral("/package-source");
    QDir(source).removeRecursively();
    const QString folder = source + QLatin1Char('/') + top;
    const bool written = identifier.isEmpty() ? writeBytes(folder + QStringLiteral("/note.txt"), "no copy")
                                              : writeCopy(folder, identifier, version, program);
    if (!written)
        return false;
    QFile::remove(path);
    const int code = QProcess::execute(QStringLiteral("/usr/bin/tar"),
                                       {QStringLiteral("-c"), QStringLiteral("-f"), path, QStringLiteral("-C"), source,
                                        top});
    QDir(source).removeRecursively();
    return code == 0;
}

// The folder's entries, hidden ones too.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace tolv::update::test
