// The file source's decode path on the file that ZEVO_BENCH_FILE names, as
// fast as it goes: the file is demuxed and decoded, every picture converted
// to a premultiplied ARGB picture and fitted to a 1920x1080 output's aspect,
// every block of sound converted to 48 kHz stereo float and written to an
// audio ring. One iteration plays the whole file; the counter "fps" is
// pictures per second of wall time (the decoder runs on threads of its own).
//
// Target: at least 120 fps for a 1920x1080 60 fps H.264 file with AAC sound
// on 2 cores (taskset -c 0,1).

#include "audio/devices/audioconverter.h"
#include "audio/audioring.h"
#include "media/files/filedecoder.h"
#include "media/mediasource.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void fileDecode(benchmark::State& state)
{
    const char* path = std::getenv("ZEVO_BENCH_FILE");
    if (!path || !*path) {
        state.SkipWithError("ZEVO_BENCH_FILE names no media file");
        return;
    }
    tolv::media::FileDecoder decoder;
    QString error;
    if (!decoder.open(QString::fromLocal8Bit(path), &error)) {
        state.SkipWithError(qPrintable(QStringLiteral("cannot open the file: ") + error));
        return;
    }
    tolv::media::AudioConverter converter;
    std::vector<float> scratch;
    tolv::audio::AudioRing ring(96000, 2400, 12000);
    std::vector<float> heard(480 * 2);
    tolv::media::FileDecoder::Picture picture;
    tolv::media::FileDecoder::Sound sound;
    double pictures = 0;
    for (auto _ : state) {
        decoder.seek(0);
        for (;;) {
            const auto result = decoder.next(&picture, &sound);
            if (result == tolv::media::FileDecoder::Result::End)
                break;
            if (result == tolv::media::FileDecoder::Result::Picture) {
                const QImage fitted = tolv::media::padToAspect(picture.image, QSize(1920, 1080));
                benchmark::DoNotOptimize(fitted.constBits());
                ++pictures;
                continue;
            }
            const auto& format = converter.format();
            if (format.sampleFormat != sound.format.sampleFormat || format.channelCount != sound.format.channelCount
                || format.sampleRate != sound.format.sampleRate)
                converter.setFormat(sound.format);
            scratch.clear();
            converter.convert(sound.data.constData(), sound.data.size(), scratch);
            ring.write(scratch.data(), int(scratch.size() / 2));
            ring.read(heard.data(), 480);
        }
    }
    state.counters["fps"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(fileDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
