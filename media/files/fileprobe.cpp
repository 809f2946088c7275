/*
 * Answers what a media file holds by opening it with a FileDecoder and reading its streams.
 * probeMediaFile keeps its answers in a static table, failed ones too, so a broken file is not
 * opened again until its size or time changes. isHeldMedia opens the file on every call.
 */
#include "media/files/fileprobe.h"

#include "media/files/filedecoder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace tolv::media {

namespace {

constexpr int kKeptAnswers = 64;

struct Kept {
    qint64 size = -1;
    QDateTime modified;
    MediaFileFacts facts;
};

} // namespace

MediaFileFacts probeMediaFile(const QString& path)
{
    static QHash<QString, Kept> kept;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    const auto found = kept.constFind(path);
    if (found != kept.cend() && found->size == info.size() && found->modified == info.lastModified())
        return found->facts;

    MediaFileFacts facts;
    facts.exists = true;
    FileDecoder decoder;
    QString error;
    if (decoder.open(path, &error)) {
        // A picture stream the demuxer guessed from the name alone has no
        // size: nothing to show.
        facts.size = decoder.videoSize();
        facts.video = decoder.hasVideo() && !facts.size.isEmpty();
        facts.sound = decoder.hasAudio();
        facts.opens = facts.video || facts.sound;
        facts.fps = decoder.frameRate();
    } else {
        // A fresh look at the disk, since info may still hold its earlier answer: a file gone
        // meanwhile counts as missing.
        facts.exists = QFileInfo(path).isFile();
        facts.error = error;
        if (!error.isEmpty())
            qInfo("Media file %s does not open: %s", qUtf8Printable(path), qUtf8Printable(error));
    }
    // No single entry is dropped: with 64 kept, the next probe that needs the decoder empties the
    // table and leaves one.
    if (kept.size() >= kKeptAnswers)
        kept.clear();
    kept.insert(path, Kept{info.size(), info.lastModified(), facts});
    return facts;
}

bool isHeldMedia(const QString& path)
{
    FileDecoder decoder;
    QString error;
    if (!decoder.open(path, &error, true))
        return false;
    return (decoder.hasVideo() && !decoder.videoSize().isEmpty()) || decoder.hasAudio();
}

} // namespace tolv::media
