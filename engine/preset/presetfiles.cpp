#include "engine/preset/presetfiles.h"

#include "callers/callerwrites.h"
#include "platform/files.h"

#include "engine/preset/presetxml.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace tolv::preset {
namespace {

QString cannotOpen(const QString& path)
{
    return QCoreApplication::translate("tolv::preset", "Preset file cannot be opened: %1").arg(path);
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QCoreApplication::translate("tolv::preset", "Preset file cannot be written: %1 (%2)")
        .arg(path, reason);
}

QString noFileName(const QString& path)
{
    return cannotWrite(path, QCoreApplication::translate("tolv::preset", "no file name"));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// How a refusal names the target: for a caller on the network (whose file
// goes through caller) by its name in its folder, never by the folders of
// this computer above it.
QString namedTo(const QString& target, const platform::CallerWrites* caller)
{
    return caller ? QFileInfo(target).fileName() : target;
}

} // namespace

QString presetFilePath(const QString& path)
{
    // ".zevo" and ".xml" are the preset's own suffixes; any other name gets ".zevo".
    if (path.endsWith(QLatin1String(kPresetSuffix), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return path;
    return path + QLatin1String(kPresetSuffix);
}

bool readFile(const QString& path, PresetData* out, QString* error, const Sections& sections)
{
    // Only regular files (links to them included) of a bounded size: a named
    // device, pipe or folder, or a huge file, is refused before reading.
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxPresetFileBytes, &bytes))
        return fail(error, cannotOpen(path));
    return read(bytes, out, error, sections);
}

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error, platform::CallerWrites* caller)
{
    if (path.isEmpty())
        return fail(error, noFileName(path));
    const QString target = presetFilePath(path);
    QDir().mkpath(QFileInfo(target).absolutePath());  // a failure shows when the file is opened

    // The bytes go to a temporary file beside the target, which replaces the
    // target only after everything was written and is on the disk. Owner
    // only: a stream key written into an address's path stays in the file.
    QString reason;
    if (caller ? !caller->write(target, bytes, &reason, 0600) : !platform::files::writeAtomic(target, bytes, &reason, 0600))
        return fail(error, cannotWrite(namedTo(target, caller), reason));
    return true;
}

} // namespace

bool writeFile(const QString& path, const PresetData& data, QString* error, const Sections& sections,
               platform::CallerWrites* caller)
{
    // Nothing is made (no secret kept) for a write that cannot happen.
    if (path.isEmpty())
        return fail(error, noFileName(path));
    QString reason;
    if (caller && !caller->mayWrite(presetFilePath(path), 0, &reason))
        return fail(error, cannotWrite(namedTo(presetFilePath(path), caller), reason));
    return writeBytes(path, write(data, sections), error, caller);
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeBytes(path, bytes, error, nullptr);
}

QList<MissingFile> missingFiles(const PresetData& data)
{
    QList<MissingFile> missing;
    for (qsizetype i = 0; i < data.inputs.size(); ++i) {
        const InputItem& item = data.inputs[i];
        if (item.type != InputType::Image && item.type != InputType::Video)
            continue;
        if (!item.file.isEmpty() && QFileInfo(item.file).isFile())
            continue;
        missing.append(MissingFile{int(i), item.title, item.file, QString()});
    }
    return missing;
}

QString storedFileName(const QString& stored)
{
    // A preset made on another system keeps that system's separators, which
    // this one's own path functions may not take for any.
    const qsizetype last = std::max(stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')));
    return stored.mid(last + 1);
}

int locateInFolder(QList<MissingFile>& files, const QString& folder)
{
    int located = 0;
    const QDir dir(folder);
    for (MissingFile& entry : files) {
        if (!entry.found.isEmpty())
            continue;
        const QString name = storedFileName(entry.file);
        if (name.isEmpty())
            continue;
        const QString candidate = dir.filePath(name);
        if (!QFileInfo(candidate).isFile())
            continue;
        entry.found = QDir::cleanPath(candidate);
        ++located;
    }
    return located;
}

} // namespace tolv::preset
