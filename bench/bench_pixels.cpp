// The CPU pixel pass on one 1920x1080 input per frame, with colour
// correction, colour adjustment and a colour key: the per-input cost of the
// CPU render path. The target is at most 8 ms on 8 cores.

#include "bench/benchlook.h"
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

using tolv::bench::All;
using tolv::bench::Adjust;
using tolv::bench::Correction;
using tolv::bench::Key;
using tolv::bench::lookOf;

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
