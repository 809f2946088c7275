#pragma once
// The sound of a web page input. The web host is muted; the page audio
// script (resource ":/browser/page-audio.js", put into every document of the
// page) collects everything the page plays into one 48 kHz stereo stream
// and hands it over the host's bridge: first as "pcm:" messages of 16-bit
// samples, and once the handshake gave it one, through a page-written audio
// ring in a shared buffer. BrowserPageAudio answers the handshake, takes the
// messages and copies new ring frames into the input's audio ring on a
// reader thread of its own. It is the only way a page is heard here: an
// input that asks for process loopback sound is served by it as well.
//
// Page messages begin with U+0001 "tolv-audio:" and go on with
// "pcm:<base64>", "ready:<nonce>" or "log:<line>".
//
// Threads: BrowserPageAudio is made, fed and destroyed on the GUI thread.
// Its reader thread "zevo.pageaudio" polls every 5 ms. PageAudioReader's members may be called
// from any thread; its lock guards the ring memory, the primed flag and the
// last counter, so a ring swapped out under it is never read afterwards. The
// input's audio ring has its own lock.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tolv::audio {
class AudioRing;
}
namespace tolv::platform {
class WebHost;
}

namespace tolv::media {

// The page audio script; empty when the resource cannot be read.
QString browserPageAudioScript();

// Copies what the page writes into a page audio ring (48000 frames after a
// 64-byte header, header word 1 the frames written) into an audio ring.
class PageAudioReader {
public:
    static constexpr quint32 kFrames = 48000;
    // Taken when the reader is more than kFrames behind: the newest 100 ms.
    static constexpr quint32 kCatchUp = 4800;

    explicit PageAudioReader(std::shared_ptr<audio::AudioRing> ring);

    // Reads from memory from now on (null: reads nothing); the first step
    // after it only takes the counter, skipping what was written before.
    void setMemory(void* memory);
    // One look at the ring: new frames go to the audio ring. Answers the
    // frames written.
    int step();
    qint64 framesTakenIn() const { return takenIn_.load(std::memory_order_relaxed); }
    // Frames that arrived otherwise (messages) are counted here too.
    void write(const float* frames, int count);

private:
    std::mutex lock_;
    void* memory_ = nullptr;
    bool primed_ = false;
    quint32 last_ = 0;
    std::shared_ptr<audio::AudioRing> ring_;
    std::atomic<qint64> takenIn_{0};
    std::vector<float> scratch_;
};

class BrowserPageAudio : public QObject {
    Q_OBJECT

public:
    // Keeps host (not owned; it must outlive this object) and ring (may be
    // empty: the sound is then dropped) and starts the reader thread.
    BrowserPageAudio(platform::WebHost* host, std::shared_ptr<audio::AudioRing> ring, QObject* parent = nullptr);
    // Stops and joins the reader thread. The ring memory stays with the web
    // host, which frees it when it goes.
    ~BrowserPageAudio() override;

    // True when text is a page audio message (then it is this object's,
    // whatever follows the prefix).
    bool handleMessage(const QString& text);

    // The capture mode the page last reported ("worklet", "script"), else empty.
    QString captureMode() const { return mode_; }
    qint64 framesTakenIn() const { return reader_->framesTakenIn(); }

private:
    void takePcm(QStringView base64);
    void makeRing(const QString& nonce);

    platform::WebHost* host_;
    std::shared_ptr<PageAudioReader> reader_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    QString mode_;
    void* memory_ = nullptr;
};

} // namespace tolv::media
