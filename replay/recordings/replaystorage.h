#pragma once
// How instant-replay recordings lie on disk, and the two writers that make
// them. Other tools and later sessions read these files, so every byte is
// fixed; everything is little-endian.
//
// Folders of a session: the session folder holds the master sound (number
// 9); its "data" sub-folder (dataFolder) every index file; a camera's
// storage folder (storageFolder) its pictures and camera sound. A segment is
// named "stream-<yyyyMMdd-HHmmss>-<number>" after the local time of its first
// frame or sound block (segmentBaseName); numbers 1 to 8 are cameras, 9 the
// master sound. A segment's files:
//
//   <base>.mjpg       complete JPEG images one after another, nothing else
//   <base>.mjpg.vidx  index header "ZRVI", then 24-byte records
//                     {int64 us, int64 offset, int32 size, int32 repeat}
//   <base>.wav        RIFF WAVE, 44-byte header, 32-bit float at 48000 Hz
//   <base>.wav.aidx   index header "ZRAI", then 16-byte records
//                     {int64 us, int64 frame position}
//
// The index header: magic, int32 version 1, three int32 (video: width,
// height, round(fps x 1000); sound: channels, 48000, 0), int32 length N and
// N bytes of the data file's absolute path ("/" separators, UTF-8). Headers
// are written once and never rewritten; the WAV header is rewritten at open,
// every 96000 frames and at close, so a reader takes sound positions from
// the index and never from the WAV header.
//
// These files grow while they are read and cannot be written atomically:
// the video files are flushed after every record and the sound index after
// each of its records, so a reader sees what was written; the sound data is
// flushed with each header rewrite.
//
// Threads: the functions are pure. A writer is used by one thread at a time
// (its owner says which); writers of different segments are independent.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtEndian>

#include <array>

class QImage;

namespace tolv::replay {

// A segment ends after 20 minutes; the next frame or block opens a new one.
constexpr qint64 kSegmentMs = 1200000;
// The number of the master sound's segments.
constexpr int kMasterSoundNumber = 9;
// Sound is always 48000 frames a second.
constexpr int kSoundRate = 48000;
// A sound index record at most every 100 ms of sound.
constexpr qint64 kSoundIndexFrames = 4800;
// Index record and header sizes.
constexpr int kVideoRecordBytes = 24;
constexpr int kSoundRecordBytes = 16;
constexpr int kIndexHeaderBytes = 24; // before the path
constexpr int kWavHeaderBytes = 44;

// Appends a number in little-endian byte order.
template <typename T>
void appendLittleEndian(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, qsizetype(sizeof(T)));
}

// The JPEG quality of a replay quality name: "LQ" 70, "SQ" 82, anything
// else ("HQ") 92; exact, case-sensitive.
int jpegQuality(const QString& quality);

// The picture as one complete JPEG image through the image writer "jpeg" at
// a quality (0 to 100); empty when it cannot be encoded.
QByteArray encodeJpeg(const QImage& picture, int quality);

// "stream-<local yyyyMMdd-HHmmss of ms>-<number>".
QString segmentBaseName(qint64 ms, int number);

// The "data" sub-folder of the session folder.
QString dataFolder(const QString& sessionFolder);

// A camera's storage folder: the session folder when the storage root is
// empty after trimming, else the root's sub-folder "zevoreplay".
QString storageFolder(const QString& sessionFolder, const QString& storageRoot);

// The number of a segment file name: the text after the last "-" of the part
// before the first ".", 0 when it is no number ("stream-20250302-140509-3.mjpg.vidx" gives 3).
int segmentNumber(const QString& fileName);

// The data file of an index file of a session's data folder, found by the
// index file's name alone: in the storage folder of its camera (storage
// roots of cameras 1 to 8), the session folder for the master sound.
QString segmentDataPath(const QString& sessionFolder, const std::array<QString, 8>& storageRoots,
                        const QString& indexName);

// One video segment: the ".mjpg" pictures and their ".mjpg.vidx" index.
class VideoSegmentWriter {
public:
    VideoSegmentWriter() = default;
    ~VideoSegmentWriter() { close(); }
    VideoSegmentWriter(const VideoSegmentWriter&) = delete;
    VideoSegmentWriter& operator=(const VideoSegmentWriter&) = delete;

    // Ends the current segment, creates both parent folders and opens both
    // files anew with the index header. On failure both files are closed and
    // *error says "Cannot write <native path>".
    bool open(const QString& dataPath, const QString& indexPath, QSize size, double fps, QString* error);
    // A picture (appended to the data file), or with empty bytes a repeat of
    // the last picture of this segment; one index record either way. False
    // when nothing could be recorded: not open, a repeat before any picture,
    // a short write.
    bool append(qint64 ms, const QByteArray& jpeg);
    // Closes both files; writes nothing.
    void close();

    bool isOpen() const { return data_.isOpen(); }
    // The absolute paths of the current (or last) segment's files.
    QString dataPath() const { return dataPath_; }
    QString indexPath() const { return indexPath_; }
    qint64 lastOffset() const { return lastOffset_; }
    int lastSize() const { return lastSize_; }
    qint64 recordCount() const { return recordCount_; }
    qint64 firstMs() const { return firstMs_; }
    qint64 totalBytes() const { return totalBytes_; }

private:
    QFile data_;
    QFile index_;
    QString dataPath_;
    QString indexPath_;
    qint64 lastOffset_ = -1;
    int lastSize_ = 0;
    qint64 recordCount_ = 0;
    qint64 firstMs_ = 0;
    qint64 totalBytes_ = 0;
};

// One sound segment: the float ".wav" and its ".wav.aidx" index.
class AudioSegmentWriter {
public:
    AudioSegmentWriter() = default;
    ~AudioSegmentWriter() { close(); }
    AudioSegmentWriter(const AudioSegmentWriter&) = delete;
    AudioSegmentWriter& operator=(const AudioSegmentWriter&) = delete;

    // Ends the current segment (its header rewritten), creates both parent
    // folders and opens both files anew for 1 to 16 channels (counts outside
    // are limited). On failure both files are closed and *error says
    // "Cannot write <native WAV path>".
    bool open(const QString& wavPath, const QString& indexPath, int channels, QString* error);
    // `frames` interleaved frames of the writer's channels starting at `ms`;
    // an index record first when none was written yet or the last one lies
    // at least 4800 frames back. Nothing when not open or frames < 1. False
    // when a write came up short (counted in failedWrites).
    bool append(const float* samples, int frames, double ms);
    // Rewrites the 44-byte header for the frames written so far.
    void writeHeader();
    // Rewrites the header, closes both files.
    void close();

    bool isOpen() const { return data_.isOpen(); }
    QString wavPath() const { return wavPath_; }
    QString indexPath() const { return indexPath_; }
    int channels() const { return channels_; }
    qint64 totalFrames() const { return totalFrames_; }
    qint64 lastIndexedFrame() const { return lastIndexedFrame_; }
    // Appends of this segment that did not reach the files whole.
    int failedWrites() const { return failedWrites_; }

private:
    QFile data_;
    QFile index_;
    QString wavPath_;
    QString indexPath_;
    int channels_ = 2;
    qint64 totalFrames_ = 0;
    qint64 lastIndexedFrame_ = -1;
    int failedWrites_ = 0;
};

// The 44-byte float WAV header for `frames` frames of `channels` channels
// (the data size limited so that the RIFF size fits in 32 bits).
QByteArray wavHeader(int channels, qint64 frames);

} // namespace tolv::replay
