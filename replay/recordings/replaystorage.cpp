/*
 * Builds the names, folders and bytes of replay segments and writes them through one writer for
 * pictures and one for sound. Each writer owns a data file and an index file and goes through
 * open, any number of appends and close; open closes the segment before it, so one writer can
 * serve many segments in turn. The video writer stores a picture first and then the index record
 * that points to it, while the sound writer puts its index record ahead of the samples it
 * describes. Offsets, counts and the last picture's place belong to the current segment and start
 * afresh with the next one.
 */
#include "replay/recordings/replaystorage.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>
#include <QtGui/QImageWriter>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

// The storage folder's name: the application's name in lower case and "replay".
const QString kStorageFolderName = QStringLiteral("zevoreplay");
// The largest data size whose RIFF size (data + 36) still fits in 32 bits.
constexpr qint64 kMaxWavDataBytes = 4294967259LL;
// The WAV header is rewritten (and the data flushed) every two seconds.
constexpr qint64 kHeaderFrames = 96000;

// Magic, version 1, three numbers and the data file's absolute path.
QByteArray indexHeader(const char* magic, qint32 a, qint32 b, qint32 c, const QString& dataPath)
{
    // The length field counts UTF-8 bytes, so the path is converted before it is measured. A path
    // of 30 bytes gives a header of 24 + 30 = 54 bytes, and the first record starts at byte 54; a
    // reader needs the length to find it.
    const QByteArray path =
        QDir::fromNativeSeparators(QFileInfo(dataPath).absoluteFilePath()).toUtf8();
    QByteArray out;
    out.reserve(kIndexHeaderBytes + path.size());
    out.append(magic, 4);
    appendLittleEndian<qint32>(out, 1);
    appendLittleEndian<qint32>(out, a);
    appendLittleEndian<qint32>(out, b);
    appendLittleEndian<qint32>(out, c);
    appendLittleEndian<qint32>(out, qint32(path.size()));
    out.append(path);
    return out;
}

bool makeParent(const QString& path)
{
    // Succeeds also when the folder already exists. The writers don't look at the result, because
    // a missing folder shows up when the file in it fails to open.
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

bool writeAll(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size();
}

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path));
}

} // namespace

QByteArray encodeJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    // A first guess of a quarter byte per pixel, 518400 bytes for 1920 x 1080, to spare
    // reallocations; a larger image still grows the array.
    bytes.reserve(qsizetype(picture.width()) * picture.height() / 4);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A failed write may have left part of an image in the buffer, so an empty array is returned
    // instead. VideoSegmentWriter::append takes empty bytes as a repeat, so a caller has to tell
    // the two cases apart.
    if (!writer.write(picture))
        return QByteArray();
    return bytes;
}

int jpegQuality(const QString& quality)
{
    if (quality == QLatin1String("LQ"))
        return 70;
    if (quality == QLatin1String("SQ"))
        return 82;
    return 92;
}

QString segmentBaseName(qint64 ms, int number)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return QStringLiteral("stream-%1-%2").arg(local.toString(QStringLiteral("yyyyMMdd-HHmmss"))).arg(number);
}

QString dataFolder(const QString& sessionFolder)
{
    return sessionFolder + QStringLiteral("/data");
}

QString storageFolder(const QString& sessionFolder, const QString& storageRoot)
{
    if (storageRoot.trimmed().isEmpty())
        return sessionFolder;
    return storageRoot + u'/' + kStorageFolderName;
}

QString segmentDataPath(const QString& sessionFolder, const std::array<QString, 8>& storageRoots,
                        const QString& indexName)
{
    // Cuts the last extension only: "stream-20250302-140509-3.mjpg.vidx" becomes
    // "stream-20250302-140509-3.mjpg".
    const QString name = indexName.left(indexName.lastIndexOf(u'.')); // without ".vidx" / ".aidx"
    const int number = segmentNumber(indexName);
    // Camera 3 uses storageRoots[2]. Number 9 and the 0 of an unreadable name fall outside the
    // array and lead to the session folder.
    const QString folder =
        number >= 1 && number <= 8 ? storageFolder(sessionFolder, storageRoots[size_t(number - 1)]) : sessionFolder;
    return folder + u'/' + name;
}

int segmentNumber(const QString& fileName)
{
    // Cutting at the first "." removes both extensions at once. Without a "-" the search gives -1,
    // so the whole stem is tried as the number.
    const QString stem = fileName.section(u'.', 0, 0);
    bool ok = false;
    const int number = stem.mid(stem.lastIndexOf(u'-') + 1).toInt(&ok);
    return ok ? number : 0;
}

QByteArray wavHeader(int channels, qint64 frames)
{
    // Two channels and 96000 frames give 768000 data bytes and a RIFF size of 768036. The limit
    // touches the header's figures only; append goes on writing samples beyond it.
    const quint32 dataBytes = quint32(std::min(frames * channels * 4, kMaxWavDataBytes));
    QByteArray out;
    out.reserve(kWavHeaderBytes);
    out.append("RIFF", 4);
    appendLittleEndian<quint32>(out, dataBytes + 36);
    out.append("WAVEfmt ", 8);
    appendLittleEndian<quint32>(out, 16);
    appendLittleEndian<quint16>(out, 3); // IEEE float
    appendLittleEndian<quint16>(out, quint16(channels));
    appendLittleEndian<quint32>(out, quint32(kSoundRate));
    // Bytes a second: 48000 frames of 4 bytes are 192000 for one channel, 384000 for two.
    appendLittleEndian<quint32>(out, quint32(channels) * 192000u);
    appendLittleEndian<quint16>(out, quint16(channels * 4));
    appendLittleEndian<quint16>(out, 32);
    out.append("data", 4);
    appendLittleEndian<quint32>(out, dataBytes);
    return out;
}

// --- VideoSegmentWriter --------------------------------------------------------

bool VideoSegmentWriter::open(const QString& dataPath, const QString& indexPath, QSize size, double fps,
                              QString* error)
{
    // The old files must be closed before the QFile objects get new names.
    close();
    dataPath_ = QFileInfo(dataPath).absoluteFilePath();
    indexPath_ = QFileInfo(indexPath).absoluteFilePath();
    makeParent(dataPath);
    makeParent(indexPath);
    data_.setFileName(dataPath);
    index_.setFileName(indexPath);
    const bool dataOpen = data_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The index is opened only once the data file is, so dataOpen alone tells which of the two
    // paths the error message names.
    const bool indexOpen = dataOpen && index_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    const QByteArray header =
        indexHeader("ZRVI", size.width(), size.height(), qint32(std::lround(fps * 1000.0)), dataPath);
    if (!indexOpen || !writeAll(index_, header) || !index_.flush()) {
        if (error)
            *error = cannotWrite(dataOpen ? indexPath : dataPath);
        close();
        return false;
    }
    // An offset of -1 marks a segment without a picture. Resetting it keeps a repeat from pointing
    // at bytes of the segment before, which lie in another file.
    lastOffset_ = -1;
    lastSize_ = 0;
    recordCount_ = 0;
    firstMs_ = 0;
    totalBytes_ = 0;
    return true;
}

bool VideoSegmentWriter::append(qint64 ms, const QByteArray& jpeg)
{
    if (!data_.isOpen())
        return false;
    qint64 offset = lastOffset_;
    qint32 size = lastSize_;
    qint32 repeat = 1;
    if (!jpeg.isEmpty()) {
        // Taken before the write, so it is the picture's first byte. After a first picture of 5000
        // bytes the second gets offset 5000; a repeat of the first is recorded as offset 0, size
        // 5000, repeat 1.
        offset = data_.pos();
        if (!writeAll(data_, jpeg))
            return false;
        // Flushed before the index record is written, so a reader that follows the index finds the
        // picture's bytes already there.
        data_.flush();
        totalBytes_ += jpeg.size();
        lastOffset_ = offset;
        lastSize_ = size = qint32(jpeg.size());
        repeat = 0;
    } else if (lastOffset_ < 0) {
        return false;
    }
    QByteArray record;
    record.reserve(kVideoRecordBytes);
    // The index counts microseconds, while callers pass milliseconds.
    appendLittleEndian<qint64>(record, ms * 1000);
    appendLittleEndian<qint64>(record, offset);
    appendLittleEndian<qint32>(record, size);
    appendLittleEndian<qint32>(record, repeat);
    if (!writeAll(index_, record))
        return false;
    index_.flush();
    if (recordCount_ == 0)
        firstMs_ = ms;
    ++recordCount_;
    return true;
}

void VideoSegmentWriter::close()
{
    data_.close();
    index_.close();
}

// --- AudioSegmentWriter --------------------------------------------------------

bool AudioSegmentWriter::open(const QString& wavPath, const QString& indexPath, int channels, QString* error)
{
    close();
    wavPath_ = QFileInfo(wavPath).absoluteFilePath();
    indexPath_ = QFileInfo(indexPath).absoluteFilePath();
    makeParent(wavPath);
    makeParent(indexPath);
    // append reads this many values for each frame, so callers must interleave their samples by
    // the limited count, which channels() returns.
    channels_ = std::clamp(channels, 1, 16);
    totalFrames_ = 0;
    lastIndexedFrame_ = -1;
    failedWrites_ = 0;
    data_.setFileName(wavPath);
    index_.setFileName(indexPath);
    const bool opened = data_.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        index_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A header for zero frames holds the first 44 bytes, so samples start right behind it and
    // writeHeader can later replace it in place.
    if (!opened || !writeAll(data_, wavHeader(channels_, 0)) ||
        !data_.flush() || !writeAll(index_, indexHeader("ZRAI", channels_, kSoundRate, 0, wavPath)) ||
        !index_.flush()) {
        if (error)
            *error = cannotWrite(wavPath);
        // Closed directly, because close() would first write the WAV header again into a file that
        // has just failed.
        data_.close();
        index_.close();
        return false;
    }
    return true;
}

bool AudioSegmentWriter::append(const float* samples, int frames, double ms)
{
    // Nothing to write is no failure, so it returns true and failedWrites stays as it is.
    if (frames <= 0 || !data_.isOpen())
        return true;
    bool whole = true;
    // Checked once per call, so records fall on block starts. With blocks of 1024 frames they lie
    // at frames 0, 5120 and 10240, not at exact multiples of 4800.
    if (lastIndexedFrame_ < 0 || totalFrames_ - lastIndexedFrame_ >= kSoundIndexFrames) {
        QByteArray record;
        record.reserve(kSoundRecordBytes);
        appendLittleEndian<qint64>(record, std::llround(ms * 1000.0));
        appendLittleEndian<qint64>(record, totalFrames_);
        whole = writeAll(index_, record) && index_.flush();
        lastIndexedFrame_ = totalFrames_;
    }
    const qint64 bytes = qint64(frames) * channels_ * qint64(sizeof(float));
    if (data_.write(reinterpret_cast<const char*>(samples), bytes) != bytes)
        whole = false;
    totalFrames_ += frames;
    // True when this block reached or passed a multiple of 96000. With blocks of 1024 frames the
    // total goes from 95232 to 96256, whose remainder 256 is below 1024, so the header is
    // rewritten.
    if (totalFrames_ % kHeaderFrames < frames) {
        writeHeader();
        if (!data_.flush())
            whole = false;
    }
    if (!whole)
        ++failedWrites_;
    return whole;
}

void AudioSegmentWriter::writeHeader()
{
    if (!data_.isOpen())
        return;
    // The write position is put back after the header, or the next samples would overwrite the
    // start of the sound. The lower bound of 44 keeps them out of the header in any case.
    const qint64 position = data_.pos();
    data_.seek(0);
    data_.write(wavHeader(channels_, totalFrames_));
    data_.seek(std::max<qint64>(position, kWavHeaderBytes));
}

void AudioSegmentWriter::close()
{
    // Only an open file gets its final header, so a second close, such as the destructor's, writes
    // nothing.
    if (data_.isOpen()) {
        writeHeader();
        data_.close();
    }
    index_.close();
}

} // namespace tolv::replay
