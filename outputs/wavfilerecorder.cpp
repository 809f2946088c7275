/*
 * Turns the float blocks queued by a route tap into 16-bit samples on disk. start() ends any
 * earlier run, opens the first part with a header that counts no data, and only then attaches the
 * tap. drain() converts the queued blocks, opens another part when a block would not fit, and
 * rewrites the header in place. stop() and fail() both remove the tap before finishPart() closes
 * the file. The final header is computed from channels_ and partBytes_, so these may be reset for
 * a new part only after the earlier one is closed.
 */
#include "outputs/wavfilerecorder.h"

#include "outputs/freefile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>

namespace tolv::media {

namespace {

constexpr int kRate = 48000;
const QString kSuffix = QStringLiteral("wav");

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The file's frame is fixed at the start: a block of another width keeps
// its first channels, or is padded with silence.
std::vector<float> fitChannels(const float* samples, int channels, int frames, int out)
{
    if (channels == out)
        return std::vector<float>(samples, samples + size_t(channels) * size_t(frames));
    std::vector<float> block(size_t(out) * size_t(frames), 0.0f);
    // Four channels into two drop the last two; two into four leave channels 3 and 4 at the zeros
    // set above.
    const int kept = std::min(channels, out);
    for (int f = 0; f < frames; ++f)
        std::copy_n(samples + size_t(f) * size_t(channels), kept, block.begin() + ptrdiff_t(f) * out);
    return block;
}

} // namespace

qint16 WavFileRecorder::sample(float x)
{
    if (!(x == x)) // NaN
        return 0;
    if (x > 1.0f)
        return 32767;
    if (x < -1.0f)
        return -32767;
    // lround() takes halves away from zero whatever the rounding mode: 16383.5 becomes 16384 and
    // -16383.5 becomes -16384.
    return qint16(std::lround(double(x) * 32767.0));
}

WavFileRecorder::WavFileRecorder(AudioEngine& audio, QObject* parent)
    : RouteFileRecorder(audio, parent)
{
}

WavFileRecorder::~WavFileRecorder()
{
    // Done here because file_ is gone by the time the base class destructor runs.
    stop();
}

QString WavFileRecorder::pathFor(const QString& path)
{
    const QFileInfo info(path);
    return QDir::toNativeSeparators(info.dir().filePath(info.completeBaseName() + QStringLiteral(".wav")));
}

QByteArray WavFileRecorder::header(int channels, unsigned dataBytes)
{
    const bool extensible = channels > 2;
    QByteArray h;
    h.reserve(extensible ? 68 : 44);
    h.append("RIFF", 4);
    // The header size less the 8 bytes before the counted part: 68 - 8 or 44 - 8.
    put32(h, dataBytes + (extensible ? 60u : 36u));
    h.append("WAVEfmt ", 8);
    put32(h, extensible ? 40 : 16);
    put16(h, extensible ? 0xFFFE : 1);
    put16(h, quint16(channels));
    put32(h, kRate);
    put32(h, quint32(channels) * kRate * 2);
    put16(h, quint16(channels * 2));
    put16(h, 16);
    if (extensible) {
        put16(h, 22);
        put16(h, 16);
        put32(h, 0);
        static const char kPcm[16] = {0x01,       0x00, 0x00, 0x00,       0x00, 0x00, 0x10,       0x00,
                                      char(0x80), 0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};
        h.append(kPcm, 16);
    }
    h.append("data", 4);
    put32(h, dataBytes);
    return h;
}

bool WavFileRecorder::start(const QString& path, const audio::AudioRoute& route, QString* error)
{
    // Comes before the fields change, since closing the old file still needs its channel count and
    // byte count.
    stop();
    if (route.isEmpty()) {
        if (error)
            *error = noSoundText();
        return false;
    }
    base_ = stemOf(path, kSuffix);
    part_ = 1;
    framesWritten_ = 0;
    failed_ = false;
    // Two channels per output, at most 16: two outputs give 4, nine give 16. A route with an input
    // is recorded as stereo.
    channels_ = route.input.isNull() ? int(std::min<qsizetype>(2 * route.outputs.size(), 16)) : 2;
    QDir().mkpath(QFileInfo(base_).absolutePath());
    if (!openPart(error))
        return false;
    startTap(route, channels_, fitChannels);
    return true;
}

bool WavFileRecorder::openPart(QString* error)
{
    const QString path = createPart(base_, kSuffix, part_, &file_, error);
    if (path.isEmpty())
        return false;
    lastFile_ = path;
    partBytes_ = 0;
    const QByteArray h = header(channels_, 0);
    if (file_.write(h) != h.size()) {
        if (error)
            *error = writeFailedText(QFileInfo(path).fileName());
        file_.close();
        return false;
    }
    return true;
}

bool WavFileRecorder::finishPart()
{
    // Makes a repeated call harmless, for example stop() after a failure has already closed the
    // file.
    if (!file_.isOpen())
        return true;
    const QByteArray h = header(channels_, unsigned(partBytes_));
    const bool ok = file_.seek(0) && file_.write(h) == h.size();
    file_.close();
    return ok;
}

void WavFileRecorder::drain()
{
    // The queue is emptied even when no file is open, so blocks that arrive late are dropped
    // instead of piling up.
    const std::deque<std::vector<float>> blocks = takeQueue();
    if (blocks.empty() || !file_.isOpen())
        return;
    QByteArray bytes;
    for (const std::vector<float>& block : blocks) {
        bytes.resize(qsizetype(block.size() * 2));
        auto* out = reinterpret_cast<uchar*>(bytes.data());
        for (size_t i = 0; i < block.size(); ++i)
            qToLittleEndian(sample(block[i]), out + 2 * i);
        // Checked before the write, so a block is never split between two parts. A part may be
        // filled to exactly the limit.
        if (partBytes_ + bytes.size() > partLimit_) {
            finishPart();
            ++part_;
            QString why;
            if (!openPart(&why)) {
                fail(why);
                return;
            }
        }
        if (file_.write(bytes) != bytes.size()) {
            // A block written in part is taken back, so the file ends with
            // the data its header counts.
            file_.resize(header(channels_, 0).size() + partBytes_);
            fail(writeFailedText(QFileInfo(lastFile_).fileName()));
            return;
        }
        partBytes_ += bytes.size();
        framesWritten_ += block.size() / size_t(channels_);
    }
    // The header now counts everything written, and the write position
    // goes back to the end of the data.
    const qint64 end = file_.pos();
    const QByteArray h = header(channels_, unsigned(partBytes_));
    if (!file_.seek(0) || file_.write(h) != h.size() || !file_.seek(end))
        fail(writeFailedText(QFileInfo(lastFile_).fileName()));
}

void WavFileRecorder::fail(const QString& error)
{
    if (failed_)
        return;
    failed_ = true;
    // The order matters: the tap goes first so no new blocks come in, and the failure is announced
    // last, when the file is closed and the queue empty.
    stopTap();
    finishPart();
    clearQueue();
    qWarning("WAV recording: %s", qPrintable(error));
    announceFailure(error);
}

void WavFileRecorder::stop()
{
    // With the tap removed first, the drain that follows writes the last blocks, and finishPart()
    // can then store the final size.
    stopTap();
    drain();
    finishPart();
    clearQueue();
}

QString WavFileRecorder::file() const
{
    return lastFile_;
}

} // namespace tolv::media

#include "moc_wavfilerecorder.cpp"
