/*
 * Keeps the index files of a recordings folder in memory and answers questions by time from them.
 * refresh() finds new index files and reads only the records added since its last call, so it can
 * follow a recording that is still growing; before the first refresh() nothing is found. frameAt()
 * turns a time into a FrameRef, which readFrame() and decode() turn into a picture, while
 * readAudio() goes from time to samples in one step. One mutex guards the lists, and the data
 * files are read after it has been released.
 */
#include "replay/recordings/replayreader.h"

#include "platform/files.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QtEndian>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

namespace tolv::replay {

namespace {

// Size caps of what the reader opens. An index of a 20-minute segment holds
// a few MB even at high frame rates; data files are only read in slices.
constexpr qint64 kMaxIndexBytes = 64LL << 20;
constexpr qint64 kMaxDataBytes = 1LL << 40;
// The size of a picture comes from the index file, so this limits what a damaged record can make
// readFrame() allocate.
constexpr int kMaxPictureBytes = 64 << 20;
constexpr qint32 kMaxHeaderPath = 4096;
// Far beyond any sound segment (two years at 48 kHz).
constexpr qint64 kMaxFramePosition = qint64(1) << 41;

template <typename T>
T get(const char* bytes)
{
    // Works at any byte address, which the packed records need.
    return qFromLittleEndian<T>(bytes);
}

bool openIndex(const QString& path, QFile* file)
{
    return platform::files::openRegular(path, kMaxIndexBytes, file);
}

// Reads the index header at the start of `file`: the data path and the
// header's length, with the three numbers in *a, *b, *c.
bool readIndexHeader(QFile& file, const char* magic, QString* dataPath, qint64* length, qint32* a)
{
    // The fixed part begins with the four-letter mark, holds a number at byte 8 and the length of
    // the path at byte 20; the path follows as UTF-8.
    const QByteArray head = file.read(kIndexHeaderBytes);
    if (head.size() < kIndexHeaderBytes || !head.startsWith(QByteArray(magic, 4)))
        return false;
    const qint32 pathBytes = get<qint32>(head.constData() + 20);
    if (pathBytes < 0 || pathBytes > kMaxHeaderPath)
        return false;
    const QByteArray path = file.read(pathBytes);
    // The outputs are set only after the whole header was read. For a header still being written
    // the caller's position stays 0, and the next refresh() tries again.
    if (path.size() < pathBytes)
        return false;
    *dataPath = QString::fromUtf8(path);
    *length = kIndexHeaderBytes + pathBytes;
    *a = get<qint32>(head.constData() + 8);
    return true;
}

// The whole records past readPos, advancing readPos over them.
QByteArray newRecords(QFile& file, qint64* readPos, int recordBytes)
{
    const qint64 available = file.size() - *readPos;
    // A record may be half written at this moment. With 60 new bytes and records of 24, 48 are
    // read and 12 are left for the next call. A file that has become shorter gives a negative
    // count and nothing is read.
    const qint64 whole = available / recordBytes * recordBytes;
    if (whole <= 0 || !file.seek(*readPos))
        return QByteArray();
    QByteArray bytes = file.read(whole);
    // Covers a read that returned less than asked; the position moves only over whole records
    // really taken.
    bytes.truncate(bytes.size() / recordBytes * recordBytes);
    *readPos += bytes.size();
    return bytes;
}

void loadIndex(ReplayReader::Segment& segment)
{
    QFile file;
    if (!openIndex(segment.indexPath, &file))
        return;
    // Position 0 means that the header has not been read yet; the header is never empty, so it is
    // read only once.
    if (segment.readPos == 0) {
        qint32 width = 0;
        if (!readIndexHeader(file, "ZRVI", &segment.dataPath, &segment.readPos, &width))
            return;
    }
    const QByteArray bytes = newRecords(file, &segment.readPos, kVideoRecordBytes);
    const qsizetype count = bytes.size() / kVideoRecordBytes;
    segment.times.reserve(segment.times.size() + size_t(count));
    segment.offsets.reserve(segment.offsets.size() + size_t(count));
    segment.sizes.reserve(segment.sizes.size() + size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const char* record = bytes.constData() + i * kVideoRecordBytes;
        // Times are stored in thousandths of a millisecond and kept as whole milliseconds: 1016683
        // becomes 1016. The three vectors grow together, so one index means the same frame in
        // each.
        segment.times.push_back(get<qint64>(record) / 1000);
        segment.offsets.push_back(get<qint64>(record + 8));
        segment.sizes.push_back(get<qint32>(record + 16));
    }
}

void loadAudioIndex(ReplayReader::AudioSegment& segment)
{
    QFile file;
    if (!openIndex(segment.indexPath, &file))
        return;
    if (segment.readPos == 0) {
        qint32 channels = 0;
        if (!readIndexHeader(file, "ZRAI", &segment.dataPath, &segment.readPos, &channels))
            return;
        // 0 counts as mono, 1 to 15 are taken as they are, and any other value becomes 16, so the
        // count is at least 1 once the header has been read.
        segment.channels = channels == 0 ? 1 : (channels >= 1 && channels <= 15 ? channels : 16);
    }
    const QByteArray bytes = newRecords(file, &segment.readPos, kSoundRecordBytes);
    const qsizetype count = bytes.size() / kSoundRecordBytes;
    for (qsizetype i = 0; i < count; ++i) {
        const char* record = bytes.constData() + i * kSoundRecordBytes;
        const qint64 position = get<qint64>(record + 8);
        // A position no WAV file can reach is no record (and would
        // overflow the byte offsets computed from it).
        if (position < 0 || position > kMaxFramePosition)
            continue;
        // Unlike picture times these keep their fraction, because at 48 frames a millisecond a
        // rounded time would shift the sound.
        segment.times.push_back(double(get<qint64>(record)) / 1000.0);
        segment.framePositions.push_back(position);
    }
}

// Reads up to `bytes` bytes at `offset` of a regular data file into `out`;
// the bytes read.
qint64 readSlice(const QString& path, qint64 offset, char* out, qint64 bytes)
{
    QFile file;
    // Returns 0 for each kind of failure and leaves the rest of `out` as it was; readAudio()
    // relies on that for silence.
    if (bytes <= 0 || !platform::files::openRegular(path, kMaxDataBytes, &file) || !file.seek(offset))
        return 0;
    return std::max<qint64>(file.read(out, bytes), 0);
}

} // namespace

ReplayReader::ReplayReader(const QString& folder) : folder_(folder) {}

void ReplayReader::setFolder(const QString& folder)
{
    // The known names have to go too, or files of the same name in the new folder would be passed
    // over by refresh().
    QMutexLocker lock(&mutex_);
    folder_ = folder;
    knownFiles_.clear();
    videoSegments_.clear();
    masterAudio_.clear();
    cameraAudio_.clear();
}

QString ReplayReader::folder() const
{
    QMutexLocker lock(&mutex_);
    return folder_;
}

void ReplayReader::refresh()
{
    // Held for the whole refresh, file reading included, so lookups from other threads wait and
    // never see half-loaded lists.
    QMutexLocker lock(&mutex_);
    if (folder_.isEmpty())
        return;
    const QString data = dataFolder(folder_);
    const QStringList names =
        QDir(data).entryList({QStringLiteral("stream-*.vidx"), QStringLiteral("stream-*.aidx")}, QDir::Files,
                             QDir::Name);
    bool added = false;
    for (const QString& name : names) {
        if (knownFiles_.contains(name))
            continue;
        // Each file becomes a segment once; later calls only load what was added to it.
        // Remembering it before it loads does no harm, as a failed load is repeated below.
        knownFiles_ << name;
        added = true;
        const int number = segmentNumber(name);
        const QString indexPath = data + u'/' + name;
        if (name.endsWith(QLatin1String(".aidx"))) {
            auto segment = std::make_shared<AudioSegment>();
            segment->indexPath = indexPath;
            // Sound numbered 1 to 8 belongs to a camera; any other number goes to the master.
            // Video numbers outside 1 to 16 are ignored.
            if (number >= 1 && number <= 8)
                cameraAudio_[number].append(segment);
            else
                masterAudio_.append(segment);
        } else if (number >= 1 && number <= 16) {
            auto segment = std::make_shared<Segment>();
            segment->indexPath = indexPath;
            videoSegments_[number].append(segment);
        }
    }
    for (SegmentList& list : videoSegments_) {
        for (const auto& segment : std::as_const(list))
            loadIndex(*segment);
        // Sorted after loading, because the order depends on the first times. A FrameRef holds a
        // position in this list, so one taken before a refresh() that adds files may name another
        // segment afterwards.
        if (added) {
            std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
                if (x->times.empty() || y->times.empty())
                    return x->indexPath < y->indexPath;
                return x->times.front() < y->times.front();
            });
        }
    }
    for (const auto& segment : std::as_const(masterAudio_))
        loadAudioIndex(*segment);
    for (const AudioList& list : std::as_const(cameraAudio_)) {
        for (const auto& segment : list)
            loadAudioIndex(*segment);
    }
}

FrameRef ReplayReader::frameAt(int camera, qint64 ms) const
{
    QMutexLocker lock(&mutex_);
    const auto found = videoSegments_.constFind(camera);
    if (found == videoSegments_.constEnd())
        return {};
    const SegmentList& list = found.value();
    int chosen = -1;
    // Goes from the latest segment back to the first one that starts at or before the time. If
    // none does, `chosen` ends on the earliest segment with frames.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (list.at(i)->times.empty())
            continue;
        chosen = i;
        if (list.at(i)->times.front() <= ms)
            break;
    }
    if (chosen < 0)
        return {};
    const Segment& segment = *list.at(chosen);
    const auto after = std::upper_bound(segment.times.begin(), segment.times.end(), ms);
    // The last frame at or before the time. With frames at 1000, 1017 and 1033, 1020 gives 1017,
    // and 990 gives the first. A gap in the recording therefore shows the frame before it.
    const size_t k = after == segment.times.begin() ? 0 : size_t(after - segment.times.begin()) - 1;
    return {chosen, segment.offsets[k], segment.sizes[k], segment.times[k]};
}

void ReplayReader::range(qint64* first, qint64* last) const
{
    QMutexLocker lock(&mutex_);
    // Without any frames both results are 0. Only the first and last time of each segment count,
    // which relies on the times rising within it.
    bool any = false;
    qint64 lo = 0;
    qint64 hi = 0;
    for (const SegmentList& list : videoSegments_) {
        for (const auto& segment : list) {
            if (segment->times.empty())
                continue;
            lo = any ? std::min(lo, segment->times.front()) : segment->times.front();
            hi = any ? std::max(hi, segment->times.back()) : segment->times.back();
            any = true;
        }
    }
    if (first)
        *first = lo;
    if (last)
        *last = hi;
}

bool ReplayReader::hasCamera(int camera) const
{
    QMutexLocker lock(&mutex_);
    // True as soon as an index file was found, even when it holds no frames yet.
    return videoSegments_.contains(camera);
}

qint64 ReplayReader::framesOf(int camera) const
{
    QMutexLocker lock(&mutex_);
    qint64 count = 0;
    for (const auto& segment : videoSegments_.value(camera))
        count += qint64(segment->times.size());
    return count;
}

QByteArray ReplayReader::readFrame(int camera, const FrameRef& ref) const
{
    QString path;
    {
        // Only the path is copied under the lock, so that several decoders can read from disk at
        // the same time.
        QMutexLocker lock(&mutex_);
        const auto found = videoSegments_.constFind(camera);
        if (found == videoSegments_.constEnd() || ref.segment < 0 || ref.segment >= found->size())
            return QByteArray();
        path = found->at(ref.segment)->dataPath;
    }
    // Offset and size come from the index file and are checked before memory is allocated. The
    // path is empty while the header is unread.
    if (path.isEmpty() || ref.size <= 0 || ref.size > kMaxPictureBytes || ref.offset < 0)
        return QByteArray();
    QByteArray bytes(ref.size, Qt::Uninitialized);
    bytes.truncate(qsizetype(readSlice(path, ref.offset, bytes.data(), ref.size)));
    return bytes;
}

QImage ReplayReader::decode(int camera, const FrameRef& ref, QSize scaled) const
{
    QByteArray bytes = readFrame(camera, ref);
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // A default QSize is -1 by -1 and leaves the picture at its stored size.
    if (scaled.width() >= 0 && scaled.height() >= 0)
        reader.setScaledSize(scaled);
    return reader.read();
}

const ReplayReader::AudioList* ReplayReader::audioListLocked(int source) const
{
    // The caller holds the mutex and may use the pointer only as long as it does. A source without
    // any file gives null.
    if (source == kMasterSoundNumber)
        return &masterAudio_;
    const auto found = cameraAudio_.constFind(source);
    return found == cameraAudio_.constEnd() ? nullptr : &found.value();
}

std::vector<float> ReplayReader::readAudio(double ms, int frames, int source) const
{
    QString path;
    qint64 startFrame = 0;
    qint64 available = 0;
    int channels = 0;
    {
        QMutexLocker lock(&mutex_);
        const AudioList* list = audioListLocked(source);
        bool chosen = false;
        if (list) {
            // There is no break on a match: when several segments cover the time, the last in the
            // list wins.
            for (const auto& segment : *list) {
                if (segment->times.empty() || segment->times.front() > ms)
                    continue;
                const auto after = std::upper_bound(segment->times.begin(), segment->times.end(), ms);
                const size_t k = size_t(after - segment->times.begin()) - 1;
                // Counts on from the last record before the time, at 48 frames a millisecond. A
                // record at 2000 ms and position 48000 gives 48240 for 2005 ms. The index k cannot
                // fall below 0, since the first time was checked above.
                const qint64 start = segment->framePositions[k] +
                                     qint64(std::llround((ms - segment->times[k]) * kSoundRate / 1000.0));
                const qint64 end = segment->framePositions.back() + kSoundIndexFrames;
                // The segment ended before this time, so a later one may fit.
                if (start > end)
                    continue;
                chosen = true;
                path = segment->dataPath;
                startFrame = start;
                available = end - start;
                channels = segment->channels;
            }
            // Nothing covers the time, but the silence returned still gets the channel count that
            // audioChannels() reports for this source.
            if (!chosen) {
                for (const auto& segment : *list) {
                    if (!segment->times.empty()) {
                        channels = segment->channels;
                        break;
                    }
                }
            }
        }
    }
    if (frames <= 0)
        return {};
    // Zeroed, so whatever the file does not supply stays silent and the length is as asked.
    std::vector<float> out(size_t(std::max(channels, 1)) * size_t(frames), 0.0f);
    if (!path.isEmpty()) {
        // Allows one second past the end known from the index, since the data file may hold more
        // than has been indexed; the read stops at the end of the file anyway.
        const qint64 wanted = std::min<qint64>(available + kSoundRate, frames);
        const qint64 bytes = std::min<qint64>(qint64(channels) * wanted * 4, qint64(out.size() * sizeof(float)));
        // Samples are 4-byte floats, so frame 48240 of a 2-channel file lies 385920 bytes after
        // the header.
        readSlice(path, kWavHeaderBytes + startFrame * channels * 4, reinterpret_cast<char*>(out.data()), bytes);
    }
    return out;
}

std::vector<float> ReplayReader::readAudio(double ms, int frames) const
{
    return readAudio(ms, frames, kMasterSoundNumber);
}

int ReplayReader::audioChannels() const
{
    return audioChannels(kMasterSoundNumber);
}

int ReplayReader::audioChannels(int source) const
{
    QMutexLocker lock(&mutex_);
    if (const AudioList* list = audioListLocked(source)) {
        for (const auto& segment : *list) {
            // The first segment with records speaks for the whole source. One that has files but
            // no records yet counts as having no sound.
            if (!segment->times.empty())
                return segment->channels;
        }
    }
    return 0;
}

QStringList ReplayReader::filesLocked() const
{
    QStringList out;
    for (const SegmentList& list : videoSegments_) {
        for (const auto& segment : list)
            out << segment->dataPath << segment->indexPath;
    }
    const auto addAudio = [&out](const AudioList& list) {
        for (const auto& segment : list)
            out << segment->dataPath << segment->indexPath;
    };
    addAudio(masterAudio_);
    for (const AudioList& list : cameraAudio_)
        addAudio(list);
    // A segment whose header has not been read has no data path yet.
    out.removeAll(QString());
    return out;
}

QStringList ReplayReader::files() const
{
    QMutexLocker lock(&mutex_);
    return filesLocked();
}

qint64 ReplayReader::bytesOnDisk() const
{
    // Takes the list under the lock and asks for the sizes without it; files that are gone count
    // as nothing.
    const QStringList paths = files();
    qint64 total = 0;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.exists())
            total += info.size();
    }
    return total;
}

} // namespace tolv::replay
