/*
 * Tells pictures by their file suffix and turns a path into the list of files it stands for,
 * reading M3U playlists from disk and giving back other paths as a single entry.
 */
#include "extras/inputextras.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace tolv::inputextras {

namespace {

constexpr qint64 kMaxPlaylistBytes = qint64(16) * 1024 * 1024;

} // namespace

bool isImageFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList kSuffixes{QStringLiteral("png"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("bmp"),  QStringLiteral("gif"), QStringLiteral("tif"),
                                       QStringLiteral("tiff"), QStringLiteral("webp")};
    return kSuffixes.contains(suffix);
}

QStringList expandPlaylist(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("m3u") && suffix != QLatin1String("m3u8"))
        return {QDir::cleanPath(info.absoluteFilePath())};
    QByteArray bytes;
    if (!platform::files::readRegular(path, kMaxPlaylistBytes, &bytes))
        return {};
    const QDir folder = info.absoluteDir();
    QStringList files;
    // Splitting at the line feed leaves a carriage return on files with CRLF ends; trimming the
    // line takes it off.
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // An entry that is already absolute passes through absoluteFilePath unchanged.
        const QString entry = QDir::cleanPath(folder.absoluteFilePath(line));
        // A playlist listed inside this one is kept as a plain file; its own entries are not read.
        if (QFileInfo(entry).isFile())
            files.append(entry);
    }
    return files;
}

} // namespace tolv::inputextras
