#pragma once
// What the NDI tests share: the stand-in runtime's control record, a backend
// that loads the stand-in from its file, scripted frames, and a clock the
// tests move by hand while the receiving thread reads it.

#include "engine/clock.h"
#include "ndi/ndibackend.h"
#include "ndi/tests/ndifixture.h"

#include <QLibrary>
#include <QTest>

#include <atomic>
#include <memory>

namespace ndifixture {

// The control record of the stand-in built as file (each variant has its own).
inline State* stateOf(const char* file)
{
    return reinterpret_cast<StateFunction>(QLibrary::resolve(QLatin1String(file), "NdiFixture_State"))();
}

inline State* state()
{
    static State* const fixture = stateOf(ZEVO_NDI_FIXTURE);
    return fixture;
}

// A runtime backend over the stand-in (loaded on first use).
inline std::shared_ptr<tolv::ndi::Backend> backend()
{
    return tolv::ndi::runtime::makeBackend({QStringLiteral(ZEVO_NDI_FIXTURE)}, QString());
}

// A capture answering a video frame of the format with its bytes.
inline Capture videoCapture(std::uint32_t fourcc, int width, int height, std::vector<std::uint8_t> pixels,
                            int frameRateN = 30000, int frameRateD = 1001)
{
    Capture capture;
    capture.answer = tolv::ndi::runtime::abi::kFrameVideo;
    capture.video.width = width;
    capture.video.height = height;
    capture.video.fourcc = fourcc;
    capture.video.frameRateN = frameRateN;
    capture.video.frameRateD = frameRateD;
    capture.video.formatType = tolv::ndi::runtime::abi::kFormatProgressive;
    capture.pixels = std::move(pixels);
    return capture;
}

inline Capture audioCapture(int sampleRate, int channels, int samples)
{
    Capture capture;
    capture.answer = tolv::ndi::runtime::abi::kFrameAudio;
    capture.audio.sampleRate = sampleRate;
    capture.audio.channels = channels;
    capture.audio.samples = samples;
    capture.audio.channelStride = samples * int(sizeof(float));
    capture.samples.assign(std::size_t(channels) * std::size_t(samples), 0.25f);
    return capture;
}

// A clock moved by the test and read by another thread; reads counts the
// readings, so a test can wait until the reader has seen a new time.
class HandClock final : public tolv::Clock {
public:
    qint64 now() const override
    {
        reads.fetch_add(1);
        return now_.load();
    }
    void set(qint64 ms) { now_.store(ms); }
    // Sets the time and waits until the reader took it at least twice
    // (one whole pass of its loop saw it).
    bool moveTo(qint64 ms)
    {
        set(ms);
        const int seen = reads.load();
        return QTest::qWaitFor([&] { return reads.load() >= seen + 2; }, 5000);
    }
    mutable std::atomic<int> reads{0};

private:
    std::atomic<qint64> now_{0};
};

// Keeps the stand-in's captures waiting for permits while it lives; lets
// them all run again at its end so that a receiver can stop.
class Gate {
public:
    Gate()
    {
        auto held = state()->lock();
        state()->gated = true;
    }
    ~Gate()
    {
        auto held = state()->lock();
        state()->gated = false;
        state()->changed.notify_all();
    }
    // Waits until a capture waits at the gate.
    bool waitForCapture()
    {
        return QTest::qWaitFor(
            [] {
                auto held = state()->lock();
                return state()->waiting && state()->permits == 0;
            },
            5000);
    }
    // Lets one capture through and waits until the next one waits again
    // (the round in between is over).
    bool round()
    {
        {
            auto held = state()->lock();
            state()->waiting = false;
            ++state()->permits;
            state()->changed.notify_all();
        }
        return waitForCapture();
    }
};

} // namespace ndifixture
