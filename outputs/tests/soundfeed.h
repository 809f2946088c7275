#pragma once
// An audio engine on test devices and a block clock the test moves, with one
// source on the master (and, at half level, on bus A): play() mixes blocks of
// 480 frames as the audio thread would, and every tap sees them.

#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "audio/tests/fakeoutputs.h"

#include <QUuid>

#include <vector>

namespace tolv::test {

struct SoundFeed {
    static constexpr int kBlock = 480;

    ManualBlockClock clock;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), clock.function()};
    std::shared_ptr<audio::AudioRing> ring;
    qint64 blocks = 0;

    SoundFeed()
    {
        audio.outputsDisabled = true;
        const QUuid key = QUuid::createUuid();
        ring = audio.mixer().addSource(key, QStringLiteral("tone"), kBlock, 96000, false);
        audio::MixParams p;
        p.gainLeft = p.gainRight = 1.0f;
        p.audible = 1.0f;
        p.masterSend = 1.0f;
        p.busSend[0] = 0.5f;
        audio.mixer().setParams({{key, p}}, audio::MasterParams());
        std::array<audio::BusParams, kAudioBuses> buses{};
        buses[0].enabled = true;
        audio.mixer().setBusParams(buses, audio::HeadphonesParams());
    }

    // Mixes `count` blocks; the source's sound changes from block to block.
    void play(int count)
    {
        for (int i = 0; i < count; ++i, ++blocks) {
            std::vector<float> block(kBlock * 2);
            for (int f = 0; f < kBlock; ++f) {
                const float v = float((blocks * kBlock + f) % 200) / 200.0f - 0.5f;
                block[size_t(f) * 2] = v;
                block[size_t(f) * 2 + 1] = -v * 0.5f;
            }
            ring->write(block.data(), kBlock);
            clock.setFrames((blocks + 1) * kBlock);
            audio.process();
        }
    }
};

} // namespace tolv::test
