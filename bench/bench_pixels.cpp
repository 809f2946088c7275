// The CPU pixel pass on one 1920x1080 input per frame, with colour
// correction, colour adjustment and a colour key: the per-input cost of the
// CPU render path. The target is at most 8 ms on 8 cores.

#include "video/pixelprocess.h"

#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

QImage testPicture()
{
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return picture;
}

enum Parts { Adjust = 1, Correction = 2, Key = 4, All = 7 };

tolv::InputLook lookOf(int parts)
{
    tolv::InputLook look;
    if (parts & Adjust) {
        look.adjust.red = 10;
        look.adjust.saturation = 20;
        look.adjust.blackStretch = 16;
        look.adjust.whiteStretch = 235;
    }
    if (parts & Correction) {
        look.colourCorrection.lift = {0.05, 0.0, -0.05, 0.0};
        look.colourCorrection.gamma = {0.2, 0.1, 0.3, 0.2};
        look.colourCorrection.gain = {1.1, 1.0, 0.9, 1.0};
        look.colourCorrection.hue = 0.1;
        look.colourCorrection.saturation = 0.2;
    }
    if (parts & Key) {
        look.key.enabled = true;
        look.key.colour = QColor(0, 255, 0);
        look.key.toleranceR = look.key.toleranceG = look.key.toleranceB = 40;
        look.key.antiAliasing = true;
        look.key.antiAliasingLevel = 1;
        look.key.chroma = 30;
        look.key.chromaFilter = true;
        look.key.chromaFilterAmount = 50;
    }
    return look;
}

void pixelPass(benchmark::State& state)
{
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const QImage picture = testPicture();
    const tolv::InputLook look = lookOf(int(state.range(1)));
    for (auto _ : state) {
        QImage out = tolv::video::processPixels(picture, look, QImage());
        benchmark::DoNotOptimize(out.constBits());
    }
    state.counters["threads"] = threads;
}

} // namespace

// Arguments: threads, then the parts of the look (1 adjustment, 2 correction,
// 4 key; 7 all three, the figure that counts).
BENCHMARK(pixelPass)
    ->Args({8, All})
    ->Args({1, All})
    ->Args({1, Adjust})
    ->Args({1, Correction})
    ->Args({1, Key})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
