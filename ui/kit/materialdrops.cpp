/*
 * Sorts files by suffix into AddInput values and judges drops by the result. droppedFiles goes by
 * the prefix addInputValueForFile returns, so a suffix added to the video or image list is
 * accepted in drops as well, while audio files get a value but do not count as a drop for a box.
 */
#include "ui/kit/materialdrops.h"

#include "ui/kit/inputkeydrag.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace tolv::ui {

QString addInputValueForFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    static const QStringList video{"mp4", "mov", "m4v", "mkv", "avi", "wmv", "mpg", "mpeg", "mxf", "ts"};
    static const QStringList image{"png", "jpg", "jpeg", "bmp", "gif", "tif", "tiff", "webp"};
    static const QStringList audio{"mp3", "wav", "m4a", "aac", "flac", "ogg", "wma"};
    // Only the part after the last dot counts: "clip.final.MP4" gives "mp4". The lists must stay
    // in lower case to match.
    const QString suffix = info.suffix().toLower();
    const QString file = QDir::fromNativeSeparators(info.absoluteFilePath());
    if (video.contains(suffix))
        return QStringLiteral("Video|") + file;
    if (image.contains(suffix))
        return QStringLiteral("Image|") + file;
    if (audio.contains(suffix))
        return QStringLiteral("AudioFile|") + file;
    return QString();
}

namespace materialui {

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QString value = addInputValueForFile(path);
        if (value.startsWith(QLatin1String("Video|")) || value.startsWith(QLatin1String("Image|")))
            files.append(path);
    }
    return files;
}

bool canDropOnBox(const QMimeData* data)
{
    if (!data)
        return false;
    // The format is tested first, so a drag of an input key is accepted without touching the file
    // system.
    return data->hasFormat(QString::fromLatin1(kInputKeyMime)) || !droppedFiles(data).isEmpty();
}

} // namespace materialui

} // namespace tolv::ui
