#pragma once
// The production as the start-up wires it, for the end-to-end tests of
// media inputs over the HTTP API: engine, media cache, CPU compositor,
// render engine, audio engine (fake outputs, not started), media manager,
// input source manager and API server, on manual clocks: the engine's and
// the file players' (which the frame clock and the media cache's live clock
// read too) move only when the test moves them, and frame steps run when the
// test asks for them.

#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "media/files/playclock.h"
#include "media/inputsourcemanager.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "sources/filesource.h"
#include "sources/mediamanager.h"

#include <QHash>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>

namespace tolv::test {

struct Production {
    using Attributes = QHash<QString, QString>;
    static constexpr int kBlock = 480;
    // A decoded block of sound lasts up to this long (AAC 21 ms, MP3 24 ms).
    static constexpr qint64 kBlockSlackMs = 30;

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<media::ManualPlayClock> playClock = std::make_shared<media::ManualPlayClock>();
    Engine engine;
    MediaCache cache;
    CpuCompositor compositor;
    RenderEngine render;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    media::MediaManager manager;
    media::InputSourceManager sources;
    ApiServer api;

    static Settings settings(QSize output)
    {
        Settings s;
        s.display.outputSize = output;
        return s;
    }

    explicit Production(QSize output)
        : engine(clock, settings(output))
        , cache(engine, output)
        , compositor(cache, output)
        , render(engine, cache, compositor, 25.0)
        , manager(engine, cache, audio, settings(output), playClock)
        , sources(engine, cache, audio, &render, settings(output), playClock)
        , api(engine)
    {
        QObject::connect(&render, &RenderEngine::frameTick, &manager, &media::MediaManager::onFrame);
        QObject::connect(&render, &RenderEngine::frameTick, &sources, &media::InputSourceManager::onFrame);
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
        // The frame clock, the file players and the cache's live clock tell one time.
        render.setTimeSource([clock = playClock] { return clock->nowUs() * 1000; });
        cache.setLiveClock([clock = playClock] { return clock->nowUs(); });
        engine.setDeviceResolver([](int kind, const QString& text, QString& id, QString& name, QString& error) {
            return media::MediaManager::resolveDevice(kind, text, &id, &name, &error);
        });
    }

    // A function over the HTTP API; its status and message.
    Reply call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return functionCall(api.port(), function, input, value);
    }
    // The attributes of the first element of that name in the state
    // document whose attribute `match` has the value `value` (any when empty).
    Attributes element(const QString& name, const QString& match = QString(), const QString& value = QString())
    {
        QXmlStreamReader xml(httpRequest(api.port(), "/api").body);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != name)
                continue;
            Attributes attributes;
            for (const QXmlStreamAttribute& a : xml.attributes())
                attributes.insert(a.name().toString(), a.value().toString());
            if (match.isEmpty() || attributes.value(match) == value)
                return attributes;
        }
        return {};
    }
    Attributes input(const QUuid& key)
    {
        return element(QStringLiteral("input"), QStringLiteral("key"), key.toString(QUuid::WithoutBraces));
    }
    // Plays on by ms in 10 ms steps as the audio thread and the frame clock
    // would: the sound that the file source `file` gives sent is mixed block
    // by block, a frame step every 40 ms.
    void playAndMix(const std::function<media::FileSource*()>& file, qint64 ms)
    {
        const audio::AudioRing* ring = nullptr;
        qint64 writtenBefore = 0;
        qint64 playedMs = 0;
        for (qint64 t = 0; t < ms; t += 10) {
            media::FileSource* source = file();
            playClock->advance(10000);
            clock->advance(10);
            if (source && source->ring().get() != ring) {
                ring = source->ring().get();
                writtenBefore = ring->stats().written;
                playedMs = 0;
            }
            playedMs += 10;
            // The player sends its sound ahead of time: a block is there,
            // and the sound up to the time played (within a decoded block),
            // unless its thread fell behind. A ring still filling up to
            // where it starts holds a block before the player caught up.
            const auto caughtUp = [&] {
                return ring->bufferedFrames() >= kBlock
                    && ring->stats().written - writtenBefore >= (playedMs - kBlockSlackMs) * 48;
            };
            if (source && !QTest::qWaitFor(caughtUp, 2000))
                qWarning("The player sent no sound for 10 ms of playing");
            audio.mixer().mixAll(kBlock);
            if (t % 40 == 0) {
                render.frameStep();
                compositor.finishFrame();
            }
        }
    }
};

} // namespace tolv::test
