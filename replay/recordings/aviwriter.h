#pragma once
// tolv::replay::AviWriter: one AVI file (RIFF, little-endian) with one MJPEG
// video stream and optionally one 16-bit PCM sound stream at 48 kHz, with a
// classic "idx1" index. The JPEG pictures go into the file unchanged, so an
// AVI export encodes no video at all.
//
// Chunks stream to the file as they come ("00dc" pictures, "01wb" sound,
// each padded to an even size); only the 12-byte index entries stay in
// memory. finish writes the index and then the headers over the placeholder
// at the start: 212 bytes with one stream, 314 with sound; the "movi" list
// follows them.
//
// The file is written atomically: the bytes go to a temporary file beside
// it, which takes the file's name only when finish succeeds. A writer
// destroyed before finish, or one whose file would have grown past the
// limit (4,026,531,833 bytes: the last chunk that fits leaves room for the
// index of a 32-bit RIFF file), leaves no file behind. The path keeps the
// suffix ".avi" (appended when it has another).
//
// Threads: a writer belongs to the thread that uses it; no locks.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <memory>

class QSaveFile;

namespace tolv::replay {

class AviWriter {
public:
    // A chunk that would make the file reach this size is refused.
    static constexpr qint64 kSizeLimit = 0xEFFFFFF9;

    // limitBytes: the size limit (smaller ones for tests).
    explicit AviWriter(qint64 limitBytes = kSizeLimit);
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // Creates the folder (with its parents) and the file, and writes the
    // placeholders. audioChannels is kept within 0 to 8; 0: no sound stream.
    // On failure *error says "Cannot write <native path>".
    bool open(const QString& path, QSize size, int rateNum, int rateDen, int audioChannels, QString* error);
    // One chunk with a four-character id; false once a chunk was refused
    // at the size limit (and for every chunk after it).
    bool chunk(const char* id, const QByteArray& data);
    // A JPEG picture ("00dc").
    bool addVideo(const QByteArray& jpeg);
    // Interleaved signed 16-bit samples of audioChannels channels ("01wb");
    // true without writing when there is no sound stream or no sound.
    bool addAudio(const QByteArray& pcm);
    // Writes the index and the headers and gives the file its name. False
    // when not open; after a refused chunk the file goes and *error says
    // "The clip is larger than an AVI file can hold (4 GB)."; false without
    // an error text when the file could not be written whole.
    bool finish(QString* error);

    // The file's path (with its suffix), once open was called.
    QString path() const { return path_; }
    bool isOpen() const;
    qint64 videoFrames() const { return videoFrames_; }
    qint64 audioBytes() const { return audioBytes_; }

private:
    struct IndexEntry {
        char id[4];
        quint32 offset;
        quint32 size;
    };
    QByteArray headers(qint64 fileEnd, qint64 moviEnd) const;

    std::unique_ptr<QSaveFile> file_;
    QString path_;
    QSize size_;
    int rateNum_ = 0;
    int rateDen_ = 1;
    int audioChannels_ = 0;
    qint64 moviPos_ = 0;
    qint64 videoFrames_ = 0;
    qint64 audioBytes_ = 0;
    quint32 maxChunk_ = 0;
    QList<IndexEntry> index_;
    bool full_ = false;
    qint64 limit_ = kSizeLimit;
};

} // namespace tolv::replay
