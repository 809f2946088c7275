#include "outputs/mp3filerecorder.h"

#include "audio/outputaudiochoices.h"
#include "outputs/freefile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace tolv::media {

namespace {

constexpr int kRate = 48000;
constexpr qint64 kChunkFrames = 4800; // 100 ms
constexpr qint64 kPartReserve = 12320; // bytes kept free for the flush and the tag
constexpr int kFlushBytes = 8224;
constexpr int kTagBytes = 2880;
const QString kSuffix = QStringLiteral("mp3");

// The recording's stereo pair, or their mean for mono; a mono block is
// taken for both sides. Of more channels the first pair is taken.
std::vector<float> pairOrMono(const float* samples, int channels, int frames, int out)
{
    std::vector<float> block(size_t(frames) * size_t(out));
    for (int f = 0; f < frames; ++f) {
        const float* in = samples + size_t(f) * size_t(channels);
        const float left = in[0];
        const float right = channels > 1 ? in[1] : in[0];
        if (out == 2) {
            block[size_t(f) * 2] = left;
            block[size_t(f) * 2 + 1] = right;
        } else {
            block[size_t(f)] = channels > 1 ? (left + right) * 0.5f : left;
        }
    }
    return block;
}

} // namespace

Mp3FileRecorder::Mp3FileRecorder(AudioEngine& audio, QObject* parent)
    : RouteFileRecorder(audio, parent)
{
}

Mp3FileRecorder::~Mp3FileRecorder()
{
    stop();
}

int Mp3FileRecorder::clampKbps(int kbps)
{
    if (kbps <= 0)
        return 192;
    int best = 128;
    for (int rate : {128, 192, 256, 320}) {
        if (std::abs(kbps - rate) < std::abs(kbps - best))
            best = rate;
    }
    return best;
}

bool Mp3FileRecorder::start(const QString& path, const audio::AudioRoute& route, int kbps, QString* error)
{
    stop();
    if (route.isEmpty()) {
        if (error)
            *error = noSoundText();
        return false;
    }
    // An input route and a mix route both record a stereo pair; of several
    // mixer outputs the first pair is taken (see pairOrMono).
    if (!open(path, 2, kbps, route.delayMs, error))
        return false;
    startTap(route, channels_, pairOrMono);
    return true;
}

bool Mp3FileRecorder::open(const QString& path, int channels, int kbps, int delayMs, QString* error)
{
    stop();
    lame::Problem problem = lame::Problem::None;
    QString text;
    api_ = lame::api(&problem, &text);
    if (!api_) {
        if (error)
            *error = lame::unavailableText(problem, text);
        return false;
    }
    path_ = stemOf(path, kSuffix);
    part_ = 1;
    parts_.clear();
    current_.clear();
    framesEncoded_ = 0;
    partBytes_ = 0;
    totalBytes_ = 0;
    error_.clear();
    channels_ = channels < 2 ? 1 : 2;
    kbps_ = clampKbps(kbps);
    skipFrames_ = 0;
    clearQueue();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (!openPart(error))
        return false;
    const int delay = clampAudioDelayMs(delayMs);
    if (delay < 0) {
        skipFrames_ = qint64(-delay) * 48;
    } else if (delay > 0) {
        const std::vector<float> silence(size_t(delay) * 48 * size_t(channels_), 0.0f);
        encode(silence.data(), qint64(delay) * 48);
    }
    return true;
}

bool Mp3FileRecorder::openPart(QString* error)
{
    const QString file = createPart(path_, kSuffix, part_, &file_, error);
    if (file.isEmpty())
        return false;
    lame::Handle h = api_->init();
    bool ok = h != nullptr;
    if (ok) {
        api_->setInSamplerate(h, kRate);
        api_->setOutSamplerate(h, kRate);
        api_->setNumChannels(h, channels_);
        api_->setMode(h, channels_ == 1 ? 3 : 1);
        api_->setVbr(h, 0);
        api_->setBrate(h, kbps_);
        api_->setQuality(h, 2);
        api_->setWriteVbrTag(h, 1);
        api_->setWriteId3tagAutomatic(h, 0);
        ok = api_->initParams(h) >= 0;
    }
    if (!ok) {
        if (h)
            api_->close(h);
        file_.close();
        QFile::remove(file_.fileName());
        if (error)
            *error = tr("MP3 인코더를 시작할 수 없습니다 (%1 kb/s, %2채널)").arg(kbps_).arg(channels_);
        return false;
    }
    handle_ = h;
    current_ = file;
    parts_ << file;
    partBytes_ = 0;
    return true;
}

void Mp3FileRecorder::drain()
{
    const std::deque<std::vector<float>> blocks = takeQueue();
    for (const std::vector<float>& block : blocks) {
        if (!handle_ || !error_.isEmpty())
            break;
        qint64 frames = qint64(block.size()) / channels_;
        const float* samples = block.data();
        const qint64 skipped = std::min(skipFrames_, frames);
        skipFrames_ -= skipped;
        frames -= skipped;
        samples += skipped * channels_;
        if (frames > 0)
            encode(samples, frames);
    }
}

void Mp3FileRecorder::encode(const float* samples, qint64 frames)
{
    for (qint64 done = 0; done < frames && handle_ && error_.isEmpty();) {
        const int chunk = int(std::min(kChunkFrames, frames - done));
        if (partBytes_ > 0 && partBytes_ + kPartReserve + qint64(chunk) * kbps_ / 384 > partLimit_) {
            finishPart();
            ++part_;
            QString why;
            if (!openPart(&why)) {
                fail(why);
                return;
            }
        }
        const size_t need = size_t(chunk) * 5 / 4 + 7200;
        if (buffer_.size() < need)
            buffer_.resize(need);
        const float* in = samples + done * channels_;
        const int produced = channels_ == 1
            ? api_->encodeFloat(handle_, in, in, chunk, buffer_.data(), int(buffer_.size()))
            : api_->encodeInterleavedFloat(handle_, in, chunk, buffer_.data(), int(buffer_.size()));
        if (produced < 0) {
            fail(tr("MP3 인코더 오류 %1").arg(produced));
            return;
        }
        framesEncoded_ += chunk;
        done += chunk;
        if (!writeMp3(buffer_.data(), produced)) {
            fail(writeFailedText(QFileInfo(current_).fileName()));
            return;
        }
    }
}

bool Mp3FileRecorder::writeMp3(const unsigned char* data, int size)
{
    if (size <= 0)
        return true;
    if (file_.write(reinterpret_cast<const char*>(data), size) != size)
        return false;
    partBytes_ += size;
    totalBytes_ += size;
    return true;
}

bool Mp3FileRecorder::finishPart()
{
    if (!handle_)
        return true;
    bool ok = true;
    if (file_.isOpen()) {
        if (error_.isEmpty()) {
            unsigned char tail[kFlushBytes];
            const int n = api_->encodeFlush(handle_, tail, kFlushBytes);
            ok = n >= 0 && writeMp3(tail, n);
        }
        // The information tag replaces the placeholder frame at the start.
        unsigned char tag[kTagBytes];
        const std::size_t size = api_->getLametagFrame(handle_, tag, kTagBytes);
        if (size >= 1 && size <= std::size_t(kTagBytes)) {
            const qint64 end = file_.pos();
            ok = file_.seek(0) && file_.write(reinterpret_cast<const char*>(tag), qint64(size)) == qint64(size)
                && file_.seek(end) && ok;
        }
        ok = file_.flush() && ok;
        file_.close();
    }
    api_->close(handle_);
    handle_ = nullptr;
    return ok;
}

void Mp3FileRecorder::fail(const QString& error)
{
    if (!error_.isEmpty())
        return;
    error_ = error;
    qWarning("MP3 recording: %s", qPrintable(error));
    stopTap();
    announceFailure(error);
}

void Mp3FileRecorder::stop()
{
    stopTap();
    if (!handle_)
        return;
    drain();
    if (!finishPart() && error_.isEmpty())
        error_ = tr("MP3 파일을 마무리하지 못했습니다: %1").arg(current_);
}

} // namespace tolv::media

#include "moc_mp3filerecorder.cpp"
