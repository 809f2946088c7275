#pragma once
// The production as the start-up wires it for recordings of outputs: engine
// on a manual clock with the recording folder the test names, render engine
// at 59.94 on a time source the test moves, output frames, an audio engine
// with a source on the master (test::SoundFeed), the output manager as the
// engine's output control, and the HTTP API on loopback. Pictures are made
// faster than real time, but only as far as the encoders keep up.

#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "media/encode/encodesession.h"
#include "outputs/outputmanager.h"
#include "outputs/tests/soundfeed.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <limits>

namespace tolv::test {

struct OutputStudio {
    static constexpr double kRate = 60000.0 / 1001.0;
    static inline const QSize kMaster{64, 36};

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000000);
    Engine engine;
    MediaCache cache{engine, kMaster};
    CpuCompositor compositor{cache, kMaster};
    RenderEngine render{engine, cache, compositor, kRate};
    OutputFrames frames{engine, cache, render};
    SoundFeed feed;
    media::OutputManager manager{engine, render, feed.audio, frames};
    ApiServer api{engine};
    QSignalSpy messages{&manager, &media::OutputManager::message};
    qint64 nowNs = 0;

    // Software encoders only, files in `folder`.
    static Settings settings(const QString& folder)
    {
        Settings s;
        s.display.outputSize = kMaster;
        s.recording.folder = folder;
        s.recording.hardwareEncoder = false;
        s.outputs.config.recorder2.hardwareEncoder = false;
        s.outputs.config.razuzOvurov.hardwareEncoder = false;
        return s;
    }

    explicit OutputStudio(const QString& folder)
        : engine(clock, settings(folder))
    {
        render.setTimeSource([this] { return nowNs; });
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
        engine.setOutputControl(&manager);
        QVERIFY(api.start(QStringLiteral("127.0.0.1"), 0));
    }
    ~OutputStudio() { engine.setOutputControl(nullptr); }

    void configure(const std::function<void(OutputConfig&)>& change)
    {
        OutputConfig config = engine.settings().outputs.config;
        change(config);
        engine.setOutputConfig(config);
    }
    Reply call(const QString& function) { return functionCall(api.port(), function); }
    QString stateDocument() { return QString::fromUtf8(httpRequest(api.port(), "/api").body); }

    // One picture and the sound up to it; queued answers are handled.
    void step()
    {
        nowNs += qint64(1e9 / kRate);
        render.frameStep();
        const qint64 blocks = nowNs * 48000 / 1000000000 / SoundFeed::kBlock;
        if (blocks > feed.blocks)
            feed.play(int(blocks - feed.blocks));
        QCoreApplication::processEvents();
    }
    QList<media::EncodeSession*> sessions() const { return manager.findChildren<media::EncodeSession*>(); }
    // Frames the slowest encoder wrote so far.
    qint64 written() const
    {
        const QList<media::EncodeSession*> all = sessions();
        qint64 n = all.isEmpty() ? 0 : std::numeric_limits<qint64>::max();
        for (media::EncodeSession* s : all)
            n = std::min<qint64>(n, s->output.stats().framesWritten);
        return n;
    }
    // Pictures waiting in the fullest encoder queue.
    int queued() const
    {
        int most = 0;
        for (media::EncodeSession* s : sessions())
            most = std::max(most, s->output.stats().queued);
        return most;
    }
    // Pictures until `done`, or false after ms of real time.
    bool pumpUntil(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > ms)
                return false;
            if (queued() < 3)
                step();
            QTest::qWait(2);
        }
        return true;
    }
    // The messages so far that start with `start`.
    QStringList texts(const QString& start) const
    {
        QStringList found;
        for (const QList<QVariant>& m : messages) {
            if (m.at(0).toString().startsWith(start))
                found << m.at(0).toString();
        }
        return found;
    }
};

} // namespace tolv::test
