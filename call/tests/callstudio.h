#pragma once
// The studio of the call session tests: the engine with the calls area
// (callrig.h), the render side with output frames at a small size, the
// return-video hub at 59.94, an audio engine on test devices with a block
// clock moved by hand (started on demand), and a session context that
// points at all of them.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "call/callsession.h"
#include "call/returnvideohub.h"
#include "call/tests/callrig.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <memory>

namespace tolv::test {

struct CallStudio {
    static constexpr QSize outputSize() { return QSize(160, 90); }

    CallDesk desk;
    MediaCache cache{desk.engine, outputSize()};
    CpuCompositor compositor{cache, outputSize()};
    RenderEngine render{desk.engine, cache, compositor, 59.94};
    OutputFrames frames{desk.engine, cache, render};
    call::ReturnVideoHub hub{&frames, 59.94};
    ManualBlockClock clock;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), clock.function()};
    std::unique_ptr<AudioThreadDriver> driver;
    call::SessionContext context;

    CallStudio()
    {
        render.setTimeSource([] { return qint64(0); });
        audio.outputsDisabled = true;
        context.engine = &desk.engine;
        context.cache = &cache;
        context.audio = &audio;
        context.hub = &hub;
    }
    ~CallStudio()
    {
        audio.stop();
        driver.reset();
    }

    void startAudio()
    {
        audio.start(QStringLiteral("none"));
        driver = std::make_unique<AudioThreadDriver>(audio);
        driver->settle();
    }
    // One tick of the block clock on the audio thread once `frames` are due.
    void tickAudio(qint64 frames)
    {
        clock.setFrames(frames);
        media::AudioEngine* engine = &audio;
        driver->run([engine] { engine->process(); });
    }
};

} // namespace tolv::test
