/*
 * Streams chunks into a save file and patches the sizes in at the end. open reserves zeroed header
 * space, chunk appends data and notes an index entry, and finish writes the index, seeks back to 0
 * and lets headers fill the reserved space from the counters gathered on the way. The calls must
 * come in that order, and finish closes the writer whether it succeeds or not. A refused chunk
 * sets full_, which makes finish discard the file.
 */
#include "replay/recordings/aviwriter.h"

#include "replay/recordings/replaystorage.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tolv::replay {

namespace {

// 12 bytes of RIFF head, 8 of list head and the 192 of "hdrl". Sound adds a stream list of 8 + 94
// bytes, giving 314. These must match what headers emits before its final "LIST", or the rewrite
// would run into the "movi" data.
constexpr int kVideoHeaderBytes = 212;
constexpr int kAudioHeaderBytes = 314;
constexpr quint32 kKeyFrame = 16;

// Appends little-endian numbers and four-character codes.
struct Bytes {
    QByteArray out;

    void u32(quint32 v) { appendLittleEndian(out, v); }
    void u16(quint16 v) { appendLittleEndian(out, v); }
    void code(const char* fourCc) { out.append(fourCc, 4); }
    void zeros(int count) { out.append(count, '\0'); }
};

// Saturates instead of wrapping: -1 becomes 0, and anything above 0xFFFFFFFF becomes 0xFFFFFFFF.
quint32 u32Of(qint64 v)
{
    return quint32(std::clamp<qint64>(v, 0, 0xFFFFFFFFll));
}

} // namespace

AviWriter::AviWriter(qint64 limitBytes) : limit_(limitBytes) {}

AviWriter::~AviWriter() = default; // an unfinished file is discarded with its temporary

bool AviWriter::isOpen() const
{
    return file_ && file_->isOpen();
}

bool AviWriter::open(const QString& path, QSize size, int rateNum, int rateDen, int audioChannels, QString* error)
{
    path_ = path;
    // "clip.AVI" stays as it is, while "clip.mov" becomes "clip.mov.avi".
    if (!path_.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive))
        path_ += QStringLiteral(".avi");
    QDir().mkpath(QFileInfo(path_).absolutePath());
    file_ = std::make_unique<QSaveFile>(path_);
    if (!file_->open(QIODevice::WriteOnly)) {
        file_.reset();
        if (error)
            *error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(path_));
        return false;
    }
    size_ = size;
    rateNum_ = rateNum;
    rateDen_ = rateDen;
    audioChannels_ = std::clamp(audioChannels, 0, 8);
    videoFrames_ = 0;
    audioBytes_ = 0;
    maxChunk_ = 0;
    index_.clear();
    full_ = false;
    // Any count below 1 is clamped to 0 above, so this test picks the same layout as headers does
    // later from audioChannels_.
    file_->write(QByteArray(audioChannels < 1 ? kVideoHeaderBytes : kAudioHeaderBytes, '\0'));
    // The length is explicit because the literal holds zero bytes. headers overwrites these 8
    // bytes too, once the list size is known.
    file_->write("LIST\0\0\0\0", 8);
    // Points at the "movi" code itself, the base for both the index offsets and the list size.
    moviPos_ = file_->pos();
    file_->write("movi", 4);
    return true;
}

bool AviWriter::chunk(const char* id, const QByteArray& data)
{
    if (full_ || !isOpen())
        return false;
    const qint64 at = file_->pos();
    // With a limit of 1000 and the file at 900, 99 bytes are accepted and 100 are refused. The
    // flag stays set, so a smaller chunk cannot slip in after a missing one.
    if (at + data.size() >= limit_) {
        full_ = true;
        return false;
    }
    char head[8];
    std::memcpy(head, id, 4);
    qToLittleEndian(quint32(data.size()), head + 4);
    file_->write(head, 8);
    file_->write(data);
    // The padding byte counts neither in the chunk's size nor in the index, but it does move the
    // next chunk.
    if (data.size() % 2 != 0)
        file_->write("\0", 1);
    IndexEntry entry;
    std::memcpy(entry.id, id, 4);
    // The first chunk gets offset 4, just after "movi". If it holds 5 bytes it takes 8 + 5 + 1, so
    // the next one gets 18.
    entry.offset = quint32(at - moviPos_);
    entry.size = quint32(data.size());
    index_.append(entry);
    maxChunk_ = std::max(maxChunk_, entry.size);
    return true;
}

bool AviWriter::addVideo(const QByteArray& jpeg)
{
    if (!chunk("00dc", jpeg))
        return false;
    ++videoFrames_;
    return true;
}

bool AviWriter::addAudio(const QByteArray& pcm)
{
    // Returns true so that a caller without sound does not mistake this for a refused chunk.
    if (audioChannels_ <= 0 || pcm.isEmpty())
        return true;
    if (!chunk("01wb", pcm))
        return false;
    audioBytes_ += pcm.size();
    return true;
}

bool AviWriter::finish(QString* error)
{
    if (!isOpen())
        return false;
    if (full_) {
        file_->cancelWriting();
        file_.reset();
        if (error)
            *error = QStringLiteral("The clip is larger than an AVI file can hold (4 GB).");
        return false;
    }
    // Both ends are taken before the seek to 0, since afterwards the position no longer tells the
    // file's length.
    const qint64 moviEnd = file_->pos();
    Bytes idx;
    idx.out.reserve(8 + index_.size() * 16);
    idx.code("idx1");
    idx.u32(u32Of(index_.size() * 16));
    for (const IndexEntry& entry : std::as_const(index_)) {
        idx.out.append(entry.id, 4);
        // Each JPEG picture decodes on its own, so every video entry is marked as a key frame.
        idx.u32(std::memcmp(entry.id, "00dc", 4) == 0 ? kKeyFrame : 0);
        idx.u32(entry.offset);
        idx.u32(entry.size);
    }
    file_->write(idx.out);
    const qint64 fileEnd = file_->pos();
    file_->seek(0);
    file_->write(headers(fileEnd, moviEnd));
    // commit also reports write errors from earlier calls, which is why the results of the single
    // writes are not checked.
    const bool ok = file_->commit();
    file_.reset();
    return ok;
}

// Builds the bytes for the start of the file, up to and including the size of the "movi" list. The
// fixed list sizes are sums of the fields below them, so adding or removing a field means changing
// those sizes and the placeholder constants as well.
QByteArray AviWriter::headers(qint64 fileEnd, qint64 moviEnd) const
{
    const bool audio = audioChannels_ > 0;
    const quint32 width = quint32(std::max(size_.width(), 0));
    const quint32 height = quint32(std::max(size_.height(), 0));
    // The largest chunk plus its 8-byte head.
    const quint32 buffer = maxChunk_ + 8;
    const quint32 frames = u32Of(videoFrames_);
    Bytes h;
    h.out.reserve(kAudioHeaderBytes + 12);
    h.code("RIFF");
    // A RIFF size leaves out its own code and size field, hence the 8 bytes less.
    h.u32(u32Of(fileEnd - 8));
    h.code("AVI ");
    h.code("LIST");
    h.u32(audio ? 294 : 192);
    h.code("hdrl");

    h.code("avih");
    h.u32(56);
    // Microseconds per frame: 60000/1001 gives 16683. A rate of zero or less gives 0 instead of a
    // division by zero.
    h.u32(rateNum_ > 0 ? u32Of(std::llround(double(rateDen_) * 1000000.0 / double(rateNum_))) : 0);
    h.u32(0);   // max bytes per second
    h.u32(0);   // padding granularity
    h.u32(272); // has index, interleaved
    h.u32(frames);
    h.u32(0); // initial frames
    h.u32(audio ? 2 : 1);
    h.u32(buffer);
    h.u32(width);
    h.u32(height);
    h.zeros(16);

    h.code("LIST");
    h.u32(116);
    h.code("strl");
    h.code("strh");
    h.u32(56);
    h.code("vids");
    h.code("MJPG");
    h.u32(0); // flags
    h.u16(0); // priority
    h.u16(0); // language
    h.u32(0); // initial frames
    // Scale first, then rate: rate divided by scale is the number of frames per second.
    h.u32(u32Of(rateDen_));
    h.u32(u32Of(rateNum_));
    h.u32(0); // start
    h.u32(frames);
    h.u32(buffer);
    h.u32(0xFFFFFFFFu); // quality
    h.u32(0);           // sample size
    h.u16(0);
    h.u16(0);
    h.u16(quint16(width));
    h.u16(quint16(height));
    h.code("strf");
    h.u32(40);
    h.u32(40);
    h.u32(width);
    h.u32(height);
    h.u16(1);  // planes
    h.u16(24); // bits per pixel
    h.code("MJPG");
    h.u32(u32Of(qint64(width) * height * 3));
    h.zeros(16);

    if (audio) {
        const quint32 a = quint32(audioChannels_);
        h.code("LIST");
        h.u32(94);
        h.code("strl");
        h.code("strh");
        h.u32(56);
        h.code("auds");
        h.u32(0); // handler
        h.u32(0); // flags
        h.u16(0);
        h.u16(0);
        h.u32(0); // initial frames
        h.u32(a * 2);
        h.u32(a * 96000);
        h.u32(0); // start
        // Length in sample frames: with 2 channels a frame is 4 bytes, so 192000 bytes make 48000
        // frames, one second.
        h.u32(u32Of(audioBytes_ / (a * 2)));
        h.u32(a * 9600);
        h.u32(0xFFFFFFFFu);
        h.u32(a * 2);
        h.zeros(8);
        h.code("strf");
        h.u32(18);
        h.u16(1); // PCM
        h.u16(quint16(a));
        h.u32(48000);
        h.u32(a * 96000);
        h.u16(quint16(a * 2));
        h.u16(16);
        h.u16(0);
    }

    h.code("LIST");
    // Counts from the "movi" code to the end of the last chunk, without the index.
    h.u32(u32Of(moviEnd - moviPos_));
    return h.out;
}

} // namespace tolv::replay
