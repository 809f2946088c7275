#pragma once
// A production with a replay session in a temporary folder and the render
// side and audio engine built as the start-up builds them, on the engine's
// manual clock, with helpers that write recordings straight into the
// session's files (pictures of a colour per frame, sound whose samples tell
// their time), for the player and manager tests.

#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/replaysession.h"
#include "engine/tests/enginefixture.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"
#include "replay/replayarea.h"
#include "replay/recordings/replaystorage.h"

#include <QTemporaryDir>

#include <functional>

namespace tolv::test {

using namespace tolv::replay;

inline const QSize kStudioSize(64, 36);

struct ReplayStudio {
    QTemporaryDir dir;
    Rig rig;
    MediaCache cache{rig.engine, kStudioSize};
    RecordingCompositor compositor;
    RenderEngine render{rig.engine, cache, compositor, 25.0};
    OutputFrames frames{rig.engine, cache, render};
    ManualBlockClock audioClock;
    media::AudioEngine audio{std::make_shared<FakeOutputs>(), audioClock.function()};
    QUuid cam1 = rig.add(QStringLiteral("Cam 1"), InputType::Camera);
    QUuid cam2 = rig.add(QStringLiteral("Cam 2"), InputType::Camera);
    // The replay clock when the session opened; recordings start here.
    qint64 t0 = 0;

    explicit ReplayStudio(const QString& settings = QString())
    {
        const FunctionResult opened = rig.engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                          QStringLiteral("Replay|") + folder() + settings);
        if (!opened.ok)
            qFatal("replay session: %s", qPrintable(opened.message));
        ReplaySessionConfig& c = replay().config;
        c.width = kStudioSize.width();
        c.height = kStudioSize.height();
        c.frameRate = QStringLiteral("25p");
        c.cameras = {};
        c.cameras[0].kind = ReplayCameraSource::Input;
        c.cameras[0].inputKey = cam1;
        c.cameras[1].kind = ReplayCameraSource::Input;
        c.cameras[1].inputKey = cam2;
        cache.sync();
        t0 = session().replayNowMs();
    }

    QString folder() const { return dir.path() + QStringLiteral("/Game"); }
    ReplayState& replay() { return rig.state().replay; }
    ReplayChannel& channel(int c) { return replay().channels[size_t(c)]; }
    ReplaySession& session() { return *replaySession(rig.engine); }

    // Pictures of a camera every 40 ms from t0 + fromMs, `count` of them,
    // frame k in colour(k); the recorded range then covers them.
    void video(int camera, int count, const std::function<QColor(int)>& colour, qint64 fromMs = 0)
    {
        const QString base = segmentBaseName(t0 + fromMs, camera);
        VideoSegmentWriter writer;
        if (!writer.open(folder() + u'/' + base + QStringLiteral(".mjpg"),
                         dataFolder(folder()) + u'/' + base + QStringLiteral(".mjpg.vidx"), kStudioSize, 25.0,
                         nullptr))
            qFatal("cannot write the recording");
        for (int k = 0; k < count; ++k) {
            QImage image(kStudioSize, QImage::Format_RGB32);
            image.fill(colour(k));
            writer.append(t0 + fromMs + k * 40, encodeJpeg(image, 92));
        }
        replay().firstMs = t0;
        replay().lastMs = std::max(replay().lastMs, t0 + fromMs + (count - 1) * 40);
    }

    // `seconds` of sound of a source (9 the master, 1 to 8 a camera) from
    // t0, every sample the time of its frame after t0 in seconds / 100.
    void sound(int source, int seconds, int channels = 2)
    {
        const QString base = segmentBaseName(t0, source);
        AudioSegmentWriter writer;
        if (!writer.open(folder() + u'/' + base + QStringLiteral(".wav"),
                         dataFolder(folder()) + u'/' + base + QStringLiteral(".wav.aidx"), channels, nullptr))
            qFatal("cannot write the sound");
        std::vector<float> block(size_t(480) * size_t(channels));
        for (int done = 0; done < seconds * 48000; done += 480) {
            for (int i = 0; i < 480; ++i) {
                for (int c = 0; c < channels; ++c)
                    block[size_t(i * channels + c)] = soundAt((done + i) / 48.0);
            }
            writer.append(block.data(), 480, double(t0) + done / 48.0);
        }
    }
    // The sample at ms after t0.
    static float soundAt(double ms) { return float(ms / 100000.0); }

    // One frame tick at engine clock ms.
    void tickAt(qint64 ms)
    {
        rig.clock->set(ms);
        emit render.frameTick();
    }
};

} // namespace tolv::test
