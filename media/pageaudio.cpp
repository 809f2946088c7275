/*
 * Brings a web page's sound into an input's audio ring by two routes that meet in
 * PageAudioReader::write. Page messages enter through handleMessage, which decodes samples on the
 * spot or, on "ready:", asks the host for a shared buffer. From then on a polling thread calls
 * step, which copies the frames the page added since the last look. Both threads share the reader,
 * whose lock covers the buffer pointer and the counter.
 */
#include "media/pageaudio.h"

#include "audio/audioring.h"
#include "platform/textcut.h"
#include "platform/web/webbridge.h"
#include "platform/web/webhost.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <chrono>

#include <cstring>
#include <pthread.h>

namespace tolv::media {

namespace {

const QString kPrefix = QStringLiteral("\u0001tolv-audio:");
constexpr qint64 kHeaderBytes = 64;
// With 4-byte floats this is 64 + 48000 * 2 * 4 = 384064 bytes.
constexpr qint64 kRingBytes = kHeaderBytes + qint64(PageAudioReader::kFrames) * 2 * sizeof(float);

} // namespace

QString browserPageAudioScript()
{
    QFile file(QStringLiteral(":/browser/page-audio.js"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

PageAudioReader::PageAudioReader(std::shared_ptr<audio::AudioRing> ring)
    : ring_(std::move(ring))
{
    scratch_.resize(size_t(kFrames) * 2);
}

void PageAudioReader::setMemory(void* memory)
{
    // step holds this lock for its whole copy, so once this returns no thread reads the old
    // memory.
    std::lock_guard lock(lock_);
    memory_ = memory;
    primed_ = false;
}

int PageAudioReader::step()
{
    quint32 n = 0;
    {
        std::lock_guard lock(lock_);
        if (!memory_)
            return 0;
        const quint32 c = platform::web::ringCounter(memory_);
        if (!primed_) {
            last_ = c;
            primed_ = true;
            return 0;
        }
        // Unsigned subtraction holds across the counter's wrap: from 4294967290 to 10 it gives 16.
        n = c - last_;
        if (n == 0)
            return 0;
        // Beyond one ring length the oldest frames are already overwritten. At 50000 behind, the
        // newest 4800 are taken; at exactly 48000 the whole ring is still copied.
        if (n > kFrames) {
            last_ = c - kCatchUp;
            n = kCatchUp;
        }
        const auto* frames = reinterpret_cast<const float*>(static_cast<const char*>(memory_) + kHeaderBytes);
        // Frame f lies at f mod kFrames, f counted in 32 bits as the page's
        // writer counts it: runs end at the ring's end and where f wraps.
        quint32 f = last_;
        quint32 done = 0;
        while (done < n) {
            const quint32 at = f % kFrames;
            quint64 run = std::min<quint64>(n - done, kFrames - at);
            // 2^32 is no multiple of 48000: the last frame before the wrap lies at 23295 and the
            // next at 0, so one copy across the wrap would take wrong frames.
            run = std::min<quint64>(run, (quint64(1) << 32) - f);
            std::memcpy(scratch_.data() + size_t(done) * 2, frames + size_t(at) * 2, size_t(run) * 2 * sizeof(float));
            done += quint32(run);
            f += quint32(run);
        }
        last_ = c;
    }
    // The scratch buffer is only used by the one thread that steps.
    write(scratch_.data(), int(n));
    return int(n);
}

void PageAudioReader::write(const float* frames, int count)
{
    if (count <= 0)
        return;
    if (ring_)
        ring_->write(frames, count);
    // Counts without a ring too. The GUI thread (messages) and the reader thread (step) both add
    // here, hence the atomic.
    takenIn_.fetch_add(count, std::memory_order_relaxed);
}

BrowserPageAudio::BrowserPageAudio(platform::WebHost* host, std::shared_ptr<audio::AudioRing> ring, QObject* parent)
    : QObject(parent)
    , host_(host)
    , reader_(std::make_shared<PageAudioReader>(std::move(ring)))
{
    // The lambda holds the reader by shared pointer but stop_ by plain pointer, so the thread must
    // be joined before the members go.
    thread_ = std::thread([reader = reader_, stop = &stop_] {
        pthread_setname_np(pthread_self(), "ZEVO page audio");
        while (!stop->load(std::memory_order_acquire)) {
            reader->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

BrowserPageAudio::~BrowserPageAudio()
{
    stop_.store(true, std::memory_order_release);
    if (thread_.joinable())
        thread_.join();
}

bool BrowserPageAudio::handleMessage(const QString& text)
{
    if (!text.startsWith(kPrefix))
        return false;
    const QStringView rest = QStringView(text).mid(kPrefix.size());
    if (rest.startsWith(QLatin1String("pcm:"))) {
        takePcm(rest.mid(4));
    } else if (rest.startsWith(QLatin1String("ready:"))) {
        makeRing(rest.mid(6).toString());
    } else if (rest.startsWith(QLatin1String("log:"))) {
        const QStringView line = rest.mid(4);
        if (line.startsWith(QLatin1String("mode:"))) {
            const QStringView mode = line.mid(5);
            const qsizetype space = mode.indexOf(QLatin1Char(' '));
            // "mode:worklet 48000" stores "worklet"; without a space the whole rest is the mode.
            mode_ = (space < 0 ? mode : mode.left(space)).toString();
        }
        qInfo("Web Browser sound: %s", qUtf8Printable(platform::cutText(line.toString(), 300)));
    }
    return true;
}

void BrowserPageAudio::takePcm(QStringView base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A stereo frame is 4 bytes. Bad base64 or an incomplete last frame drops the whole message.
    if (!decoded || decoded.decoded.size() % 4 != 0)
        return;
    const QByteArray& bytes = decoded.decoded;
    const int samples = int(bytes.size() / 2);
    std::vector<float> frames(static_cast<size_t>(samples));
    // 8 bytes give 4 samples, so 2 frames; -32768 becomes -1.0 and 32767 just under 1.0.
    for (int i = 0; i < samples; ++i)
        frames[size_t(i)] = float(qFromLittleEndian<qint16>(bytes.constData() + 2 * i)) * (1.0f / 32768.0f);
    reader_->write(frames.data(), samples / 2);
}

void BrowserPageAudio::makeRing(const QString& nonce)
{
    const QString metadata = QStringLiteral("{\"kind\":\"tolv-page-audio\",\"nonce\":%1,\"frames\":%2}")
                                 .arg(platform::web::jsonStringLiteral(nonce))
                                 .arg(PageAudioReader::kFrames);
    void* memory = host_ ? host_->createSharedBuffer(kRingBytes, metadata, true) : nullptr;
    // An earlier ring, if there is one, stays in use when this fails.
    if (!memory) {
        qInfo("Web Browser sound: no shared buffer, the page sends messages instead");
        return;
    }
    // The reader must move to the new memory before the old buffer is released, or step could read
    // released memory.
    reader_->setMemory(memory);
    if (memory_)
        host_->releaseSharedBuffer(memory_);
    memory_ = memory;
}

} // namespace tolv::media
