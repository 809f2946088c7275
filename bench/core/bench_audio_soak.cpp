// bench_audio_soak SECONDS: the real audio engine on the steady clock with no
// output device, sixteen writer threads each feeding one input's ring a
// 10 ms block every 10 ms, and one layout tap (MAB) that notes every block
// and how late it came. After SECONDS (20 when not given) it prints
//   audio soak: <s> s, blocks <n>, resets <r>, silence <frames>, dropped <frames>, worst lag <ms> ms
// and exits with 0 when there was no reset, at least 99 blocks a second, no
// silence or dropped frame in the rings and no block later than 20 ms, else 1.
// The lag of a block is how long after its last frame was due the tap got it.
#include "audio/audioengine.h"
#include "audio/outputrouting.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kWriters = 16;
constexpr int kBlock = 480;

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 20;
    if (argc > 1) {
        bool ok = false;
        seconds = QString::fromLocal8Bit(argv[1]).toInt(&ok);
        if (!ok || seconds < 1) {
            std::fprintf(stderr, "usage: bench_audio_soak [SECONDS]\n");
            return 2;
        }
    }

    tolv::media::AudioEngine engine;
    engine.outputsDisabled = true;
    tolv::audio::AudioMixer& mixer = engine.mixer();

    QHash<QUuid, tolv::audio::MixParams> params;
    std::vector<std::shared_ptr<tolv::audio::AudioRing>> rings;
    for (int k = 0; k < kWriters; ++k) {
        const QUuid key = QUuid::createUuid();
        rings.push_back(mixer.addSource(key, QStringLiteral("writer %1").arg(k)));
        tolv::audio::MixParams p;
        p.gainLeft = p.gainRight = 0.5f;
        p.audible = 1.0f;
        p.busSend[std::size_t(k % 2)] = 0.5f;
        params.insert(key, p);
    }
    std::array<tolv::audio::BusParams, tolv::kAudioBuses> buses{};
    buses[0].enabled = buses[1].enabled = true;
    mixer.setParams(params, tolv::audio::MasterParams());
    mixer.setBusParams(buses, tolv::audio::HeadphonesParams());

    std::atomic<qint64> blocks{0};
    std::atomic<qint64> worstLagFrames{0};
    engine.addLayoutTap(tolv::audio::audioLayoutOutputs(QStringLiteral("MAB")),
                        [&](const float*, int, int frames, qint64 samplePos) {
                            blocks.fetch_add(1, std::memory_order_relaxed);
                            const qint64 lag = engine.currentSample() - (samplePos + frames);
                            if (lag > worstLagFrames.load(std::memory_order_relaxed))
                                worstLagFrames.store(lag, std::memory_order_relaxed);
                        });

    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    const auto begin = std::chrono::steady_clock::now();
    for (int k = 0; k < kWriters; ++k) {
        writers.emplace_back([&, k] {
            std::vector<float> block(std::size_t(kBlock) * 2);
            for (int i = 0; i < kBlock; ++i) {
                const float v = 0.1f * float(std::sin(6.283185307179586 * (220.0 + 20.0 * k) * i / 48000.0));
                block[std::size_t(2 * i)] = v;
                block[std::size_t(2 * i + 1)] = v;
            }
            auto next = begin;
            while (!stop.load(std::memory_order_relaxed)) {
                rings[std::size_t(k)]->write(block.data(), kBlock);
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
    }

    engine.start(QStringLiteral("none"));
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
    engine.stop();
    stop = true;
    for (std::thread& writer : writers)
        writer.join();

    qint64 silence = 0;
    qint64 dropped = 0;
    for (const auto& ring : rings) {
        const tolv::audio::AudioRing::Stats stats = ring->stats();
        silence += stats.silence;
        dropped += stats.dropped;
    }
    const tolv::media::AudioEngineStatus status = engine.status();
    const double worstLagMs = double(worstLagFrames.load()) / 48.0;
    std::printf("audio soak: %d s, blocks %lld, resets %lld, silence %lld, dropped %lld, worst lag %.1f ms\n", seconds,
                static_cast<long long>(blocks.load()), static_cast<long long>(status.resets),
                static_cast<long long>(silence), static_cast<long long>(dropped), worstLagMs);
    const bool met = status.resets == 0 && blocks.load() >= qint64(99) * seconds && silence == 0 && dropped == 0
        && worstLagMs <= 20.0;
    return met ? 0 : 1;
}
