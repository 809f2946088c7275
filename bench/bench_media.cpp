// The media path of file inputs as the program runs it, headless: the
// engine, the media cache, the frame clock with the CPU compositor, the
// audio engine (mixing, no output devices) and the media manager with its
// file sources.
//
//   bench_media files FILE COUNT SECONDS [RATE]
//
// adds COUNT Video inputs of FILE, loops and plays them at playback rate
// RATE (default 1), puts the first on programme and the second in preview,
// and after a second of warm-up measures for SECONDS:
//
//   delivered: AVG % (min MIN %)   pictures handed to the media cache as a
//                                  share of those due (the file's frame rate
//                                  times RATE times the time), average and
//                                  worst input
//   clock fps: F                   frame ticks a second
//   gui stall max ms: S            the longest single stretch of work on the
//                                  GUI thread (one event handled, the frame
//                                  step among them)
//
// Targets: with 2 cores (taskset -c 0,1), one 1920x1080 59.94 H.264 file at
// rate 2: MIN >= 99, S <= 8. With 8 cores, eight 1920x1080 29.97 H.264 files
// under the 59.94 frame clock: F >= 57, MIN >= 98.

#include "app/areas.h"
#include "audio/audioengine.h"
#include "engine/engine.h"
#include "media/filedecoder.h"
#include "media/mediamanager.h"
#include "media/mediasource.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: bench_media files FILE COUNT SECONDS [RATE]\n");
    return 2;
}

// The file's picture rate from the length of its first picture; 0 when it
// has no pictures.
double pictureRate(const QString& path)
{
    media::FileDecoder decoder;
    QString error;
    if (!decoder.open(path, &error)) {
        std::fprintf(stderr, "bench_media: %s cannot be opened (%s)\n", qPrintable(path), qPrintable(error));
        return 0.0;
    }
    media::FileDecoder::Picture picture;
    media::FileDecoder::Sound sound;
    for (;;) {
        const media::FileDecoder::Result result = decoder.next(&picture, &sound);
        if (result == media::FileDecoder::Result::End)
            return 0.0;
        if (result == media::FileDecoder::Result::Picture && picture.durationUs > 0)
            return 1e6 / double(picture.durationUs);
    }
}

// The application, timing every event it hands out on the GUI thread: the
// longest single handling is the longest stretch of GUI-thread work.
class TimedApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0 || !measuring_ || QThread::currentThread() != thread())
            return QGuiApplication::notify(receiver, event);
        ++depth_;
        const qint64 start = timer_.nsecsElapsed();
        const bool handled = QGuiApplication::notify(receiver, event);
        longestNs_ = std::max(longestNs_, timer_.nsecsElapsed() - start);
        --depth_;
        return handled;
    }
    void startMeasuring()
    {
        timer_.start();
        longestNs_ = 0;
        measuring_ = true;
    }
    double longestMs() const { return double(longestNs_) / 1e6; }

private:
    QElapsedTimer timer_;
    qint64 longestNs_ = 0;
    int depth_ = 0;
    bool measuring_ = false;
};

int runFiles(TimedApplication& app, const QString& path, int count, int seconds, double rate)
{
    const double fileFps = pictureRate(path);
    if (fileFps <= 0.0) {
        std::fprintf(stderr, "bench_media: %s has no pictures\n", qPrintable(path));
        return 1;
    }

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
    QObject::connect(&render, &RenderEngine::frameTick, &manager, &media::MediaManager::onFrame);

    QList<QUuid> keys;
    for (int i = 0; i < count; ++i) {
        const FunctionResult added = engine.dispatch(QStringLiteral("AddInput"), QString(),
                                                     QStringLiteral("Video|") + QFileInfo(path).absoluteFilePath());
        if (!added.ok) {
            std::fprintf(stderr, "bench_media: %s\n", qPrintable(added.message));
            return 1;
        }
        const QString input = engine.lastAddedKey().toString(QUuid::WithoutBraces);
        keys.append(engine.lastAddedKey());
        engine.dispatch(QStringLiteral("LoopOn"), input);
        engine.dispatch(QStringLiteral("SetRate"), input, QString::number(rate));
        engine.dispatch(QStringLiteral("Play"), input);
    }
    engine.dispatch(QStringLiteral("CutDirect"), keys.first().toString(QUuid::WithoutBraces));
    if (keys.size() > 1)
        engine.dispatch(QStringLiteral("PreviewInput"), keys.at(1).toString(QUuid::WithoutBraces));

    std::vector<quint64> startCounts(size_t(keys.size()), 0);
    quint64 startFrame = 0;
    QElapsedTimer window;
    render.start();
    // A second to load the files and fill the decoders, then the measurement.
    QTimer::singleShot(1000, [&] {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const media::MediaSource* source = manager.source(keys.at(i));
            startCounts[size_t(i)] = source ? source->deliveredPictures() : 0;
        }
        startFrame = render.frameNumber();
        window.start();
        app.startMeasuring();
        QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    });
    QCoreApplication::exec();
    const double elapsed = double(window.nsecsElapsed()) / 1e9;
    const double stallMs = app.longestMs();
    const quint64 frames = render.frameNumber() - startFrame;

    const double due = fileFps * rate * elapsed;
    double sum = 0.0;
    double worst = 1e9;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const media::MediaSource* source = manager.source(keys.at(i));
        const quint64 delivered = source ? source->deliveredPictures() - startCounts[size_t(i)] : 0;
        const double share = std::min(100.0, 100.0 * double(delivered) / due);
        sum += share;
        worst = std::min(worst, share);
    }
    audio.stop();
    std::printf("file: %s, %.3f fps, %d inputs at rate %g, %.1f s\n", qPrintable(path), fileFps, count, rate, elapsed);
    std::printf("delivered: %.1f %% (min %.1f %%)\n", sum / double(keys.size()), worst);
    std::printf("clock fps: %.2f\n", double(frames) / elapsed);
    std::printf("gui stall max ms: %.1f\n", stallMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    // The engine gets the application's feature areas, as in the program.
    app::installStandardAreas();
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.at(1) != QLatin1String("files"))
        return usage();
    bool countOk = false;
    bool secondsOk = false;
    bool rateOk = true;
    const int count = args.at(3).toInt(&countOk);
    const int seconds = args.at(4).toInt(&secondsOk);
    const double rate = args.size() > 5 ? args.at(5).toDouble(&rateOk) : 1.0;
    if (!countOk || !secondsOk || !rateOk || count < 1 || seconds < 1 || rate < 0.1 || rate > 4.0)
        return usage();
    return runFiles(app, args.at(2), count, seconds, rate);
}
