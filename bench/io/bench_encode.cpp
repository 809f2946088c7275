// The encoder benchmark: generated pictures of a moving pattern (RGBX 8888,
// as the render engine hands them on) and silent sound go through one
// LibavOutput set up as the programme recording is (MP4, H.264 Baseline,
// 8 Mbit/s, 384 kbit/s AAC, 59.94 frames a second).
//
//   bench_encode [--out <file or address>] [--seconds <n>] [--codec <videoCodec>]
//                [--size <WxH>] [--channels <n>] [--split-stereo] [--realtime] [--paced]
//
// Without --paced the pictures go in as fast as the queue takes them, never
// dropping one: "encode fps" is what the encoder sustains. With --paced they
// are offered at 59.94 a second, as the frame clock does, and a full queue
// drops them: "queue max" shows how close the encoder runs to falling behind.
// Prints "encoder: ...", "frames: <in> in, <written> written, <dropped>
// dropped", "encode fps: ..." and "queue max: ...", or "error: ..." with
// exit status 1.
#include "media/encode/libavoutput.h"
#include "outputs/outputmanager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tolv::media;

namespace {

constexpr int kPatternMargin = 512; // the pattern moves within this many pixels

// A picture larger than the output by the margin; each frame shows a window
// of it moved a few pixels, so the encoder sees motion without the benchmark
// drawing anything per frame.
std::vector<uchar> makePattern(int width, int height, int* stride)
{
    const int w = width + kPatternMargin;
    const int h = height + kPatternMargin;
    *stride = w * 4;
    std::vector<uchar> pixels(size_t(*stride) * h);
    quint32 noise = 2463534242u;
    for (int y = 0; y < h; ++y) {
        uchar* line = pixels.data() + size_t(y) * *stride;
        for (int x = 0; x < w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 15) - 8;
            const double wave = std::sin(x * 0.02) * std::cos(y * 0.015);
            const bool check = ((x / 64) + (y / 64)) % 2 == 0;
            line[4 * x + 0] = uchar(std::clamp(int(128 + 100 * wave) + grain, 0, 255));
            line[4 * x + 1] = uchar(std::clamp((check ? 180 : 60) + grain, 0, 255));
            line[4 * x + 2] = uchar(std::clamp(x * 255 / w + grain, 0, 255));
            line[4 * x + 3] = 255;
        }
    }
    return pixels;
}

int fail(const QString& error)
{
    std::printf("error: %s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("File or address to write."),
                                 QStringLiteral("file or address"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Length (default 3)."),
                                     QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption codec(QStringLiteral("codec"), QStringLiteral("Video codec (H264, HEVC, ...)."),
                                   QStringLiteral("videoCodec"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Picture size (default 1920x1080)."),
                                  QStringLiteral("WxH"), QStringLiteral("1920x1080"));
    const QCommandLineOption channels(QStringLiteral("channels"), QStringLiteral("Sound channels (default 2)."),
                                      QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption splitStereo(QStringLiteral("split-stereo"), QStringLiteral("One track per pair."));
    const QCommandLineOption realtime(QStringLiteral("realtime"), QStringLiteral("Live encoding settings."));
    const QCommandLineOption paced(QStringLiteral("paced"), QStringLiteral("Offer pictures at 59.94 a second."));
    parser.addOptions({out, seconds, codec, size, channels, splitStereo, realtime, paced});
    parser.process(app);

    const QStringList wh = parser.value(size).split(u'x');
    const int width = wh.size() == 2 ? wh[0].toInt() : 0;
    const int height = wh.size() == 2 ? wh[1].toInt() : 0;
    if (width < 16 || height < 16 || width > 8192 || height > 8192)
        return fail(QStringLiteral("--size must be WxH, such as 1280x720"));
    const double length = parser.value(seconds).toDouble();
    if (!(length > 0 && length <= 3600))
        return fail(QStringLiteral("--seconds must be above 0"));
    const int channelCount = parser.value(channels).toInt();
    if (channelCount < 1 || channelCount > 16)
        return fail(QStringLiteral("--channels must be 1 to 16"));

    EncodeConfig config
        = OutputManager::fileConfig(QStringLiteral("MP4"), QString(), QString(), 8, QStringLiteral("H264Baseline"),
                                    true, 384, true, QSize(width, height), 59.94);
    QTemporaryDir scratch;
    if (parser.isSet(out)) {
        config.url = parser.value(out);
        if (config.url.contains(QLatin1String("://")))
            config.format.clear(); // a network address picks its own muxer
    } else {
        config.url = scratch.filePath(QStringLiteral("bench.mp4"));
    }
    if (parser.isSet(codec))
        config.videoCodec = parser.value(codec);
    config.audioChannels = channelCount;
    config.splitStereo = parser.isSet(splitStereo);
    config.realtime = parser.isSet(realtime);

    // The pattern outlives the output: queued pictures point into it.
    int stride = 0;
    const std::vector<uchar> pattern = makePattern(width, height, &stride);
    LibavOutput output;
    QSemaphore openedSignal;
    bool openedOk = false;
    QString openError;
    output.openAsync(config, [&](bool ok, const QString& error) {
        openedOk = ok;
        openError = error;
        openedSignal.release();
    });
    openedSignal.acquire();
    if (!openedOk)
        return fail(openError);
    std::printf("encoder: %s\n", qPrintable(output.stats().encoder));
    std::fflush(stdout);

    const qint64 frames = std::llround(length * config.fpsNum / config.fpsDen);
    const QByteArray silence(480 * channelCount * int(sizeof(float)), '\0');
    qint64 audioPosition = 0;
    int queueMax = 0;

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(qint64(1e9 * config.fpsDen / config.fpsNum));
    QElapsedTimer timer;
    timer.start();
    const auto start = Clock::now();
    for (qint64 i = 0; i < frames; ++i) {
        const int dx = int((i * 7) % kPatternMargin);
        const int dy = int((i * 3) % kPatternMargin);
        const QImage view(pattern.data() + size_t(dy) * stride + size_t(dx) * 4, width, height, stride,
                          QImage::Format_RGBX8888);
        if (parser.isSet(paced)) {
            std::this_thread::sleep_until(start + period * i);
        } else {
            while (output.stats().queued >= 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        output.pushVideo(view, i);
        const qint64 soundUntil = (i + 1) * 48000 * config.fpsDen / config.fpsNum;
        for (; audioPosition + 480 <= soundUntil; audioPosition += 480)
            output.pushAudio(silence, audioPosition);
        queueMax = std::max(queueMax, output.stats().queued);
        if (!output.stats().error.isEmpty())
            break;
    }

    QSemaphore doneSignal;
    bool doneOk = false;
    QString doneError;
    output.finish([&](bool ok, const QString& error) {
        doneOk = ok;
        doneError = error;
        doneSignal.release();
    });
    doneSignal.acquire();
    const double elapsed = timer.nsecsElapsed() / 1e9;
    if (!doneOk)
        return fail(doneError);

    const LibavOutput::Stats stats = output.stats();
    std::printf("frames: %lld in, %lld written, %lld dropped\n", stats.framesIn, stats.framesWritten,
                stats.framesDropped);
    std::printf("encode fps: %.1f\n", elapsed > 0 ? stats.framesWritten / elapsed : 0.0);
    std::printf("queue max: %d\n", queueMax);
    return 0;
}
