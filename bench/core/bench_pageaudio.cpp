// The sound of a web page input while a file input plays, as the program
// runs them headless: the engine with its feature areas, the media cache,
// the frame clock with the CPU compositor, the audio engine mixing in real
// time (no output devices), the media manager and the input source manager
// with a real web engine offscreen.
//
//   bench_pageaudio SECONDS [FILE]
//
// adds a Browser input of a page playing a 1 kHz oscillator at gain 0.5
// through Web Audio and puts it on programme; with FILE, a looping Video
// input of FILE plays in preview. After a second of warm-up it measures for
// SECONDS and prints the page input's ring counters over that time (frames
// written, read, filled with silence and dropped), its meter and the CPU of
// the page audio reader thread.
//
// Target, on 2 cores (taskset -c 0,1) with a 1920x1080 file: no silence and
// no dropped frames after the first second, the reader under 1 % of one core.
#include "app/areas.h"
#include "audio/audioengine.h"
#include "audio/audioring.h"
#include "engine/engine.h"
#include "media/extrasource.h"
#include "media/inputsourcemanager.h"
#include "media/mediasource.h"
#include "platform/web/webhost.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "sources/mediamanager.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>

#include <unistd.h>

#include <cstdio>

using namespace tolv;

namespace {

const char* const kTonePage
    = "<!doctype html><html><body><script>"
      "var ctx=new AudioContext();var osc=ctx.createOscillator();osc.frequency.value=1000;"
      "var gain=ctx.createGain();gain.gain.value=0.5;osc.connect(gain);gain.connect(ctx.destination);osc.start();"
      "</script></body></html>";

// CPU seconds of this process's threads named name.
double threadCpuSeconds(const QByteArray& name)
{
    qint64 ticks = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(::getpid());
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + QLatin1Char('/') + tid + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(tasks + QLatin1Char('/') + tid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv)
{
    platform::prepareWebHosts();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_pageaudio SECONDS [FILE]\n");
        return 2;
    }
    const int seconds = qMax(1, args[1].toInt());
    const QString file = args.size() > 2 ? QFileInfo(args[2]).absoluteFilePath() : QString();

    QTemporaryDir dir;
    const QString page = dir.path() + QStringLiteral("/tone.html");
    QFile out(page);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(kTonePage);
    out.close();

    app::installStandardAreas();
    Settings settings;
    Engine engine(std::make_shared<SteadyClock>(), settings);
    MediaCache cache(engine, settings.display.outputSize);
    CpuCompositor compositor(cache, settings.display.outputSize);
    RenderEngine render(engine, cache, compositor, settings.display.frameRate);
    render.setSceneBuilders([&engine] { return engine.programScene(); }, [&engine] { return engine.previewScene(); });
    media::AudioEngine audio;
    audio.outputsDisabled.store(true);
    audio.start(QStringLiteral("none"));
    media::MediaManager manager(engine, cache, audio, settings);
    media::InputSourceManager sources(engine, cache, audio, &render, settings);
    QObject::connect(&render, &RenderEngine::frameTick, &manager, &media::MediaManager::onFrame);
    QObject::connect(&render, &RenderEngine::frameTick, &sources, &media::InputSourceManager::onFrame);

    FunctionResult added
        = engine.dispatch(QStringLiteral("AddInput"), QString(),
                          QStringLiteral("Browser|%1|1000x1000").arg(QUrl::fromLocalFile(page).toString()));
    if (!added.ok) {
        std::fprintf(stderr, "bench_pageaudio: %s\n", qPrintable(added.message));
        return 1;
    }
    const QUuid key = engine.lastAddedKey();
    engine.dispatch(QStringLiteral("CutDirect"), key.toString(QUuid::WithoutBraces));
    if (!file.isEmpty()) {
        added = engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + file);
        if (!added.ok) {
            std::fprintf(stderr, "bench_pageaudio: %s\n", qPrintable(added.message));
            return 1;
        }
        const QString video = engine.lastAddedKey().toString(QUuid::WithoutBraces);
        engine.dispatch(QStringLiteral("LoopOn"), video);
        engine.dispatch(QStringLiteral("Play"), video);
        engine.dispatch(QStringLiteral("PreviewInput"), video);
    }
    render.start();

    audio::AudioRing::Stats start;
    double cpuStart = 0;
    QElapsedTimer window;
    const auto ring = [&]() -> std::shared_ptr<audio::AudioRing> {
        media::MediaSource* source = sources.source(key);
        return source ? source->ring() : nullptr;
    };
    // The page loads and starts playing; the first second after its first
    // sound is warm-up.
    auto* wait = new QTimer(&app);
    QObject::connect(wait, &QTimer::timeout, &app, [&, wait] {
        if (!ring() || ring()->stats().written == 0)
            return;
        wait->stop();
        QTimer::singleShot(1000, &app, [&] {
            start = ring()->stats();
            cpuStart = threadCpuSeconds("ZEVO page audio");
            window.start();
            QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        });
    });
    wait->start(50);
    QCoreApplication::exec();

    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const double cpu = threadCpuSeconds("ZEVO page audio") - cpuStart;
    const audio::AudioRing::Stats end = ring() ? ring()->stats() : start;
    const InputItem* item = engine.input(key);
    std::printf("page tone%s%s, %.1f s after 1 s of warm-up\n", file.isEmpty() ? "" : " with file ", qPrintable(file),
                elapsed);
    std::printf("ring: written %lld, read %lld, silence %lld, dropped %lld, buffered %d\n",
                static_cast<long long>(end.written - start.written), static_cast<long long>(end.read - start.read),
                static_cast<long long>(end.silence - start.silence),
                static_cast<long long>(end.dropped - start.dropped), end.buffered);
    std::printf("meter: %.3f\n", item ? double(item->meterF1) : -1.0);
    std::printf("reader thread CPU: %.3f s in %.1f s = %.2f %% of one core\n", cpu, elapsed,
                elapsed > 0 ? 100.0 * cpu / elapsed : 0.0);
    audio.stop();
    return 0;
}
