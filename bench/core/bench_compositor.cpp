// The CPU compositor drawing the programme at 1920x1080 at progress 0.45 in each
// transition effect of the menus (tolv::effects::menuEffects()), from two full-frame opaque inputs: the cost
// of one programme picture per effect. A frame at 59.94 fps leaves 16.7 ms
// for the programme, the preview and everything else.
//
// The floor runs first: four plain premultiplied source-over blends of a
// full frame, in the compositor's bands and row loop, on the thread pool and
// on one core. Each effect reports its wall time as a multiple of the pooled
// floor ("floors"); the CPU column is the whole process's CPU time.

#include "engine/model/effects.h"
#include "render/cpucompositor.h"
#include "video/cpublend.h"
#include "video/framesource.h"
#include "video/pixelprocess.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using tolv::FrameSource;

const QUuid kFrom = QUuid::createUuid();
const QUuid kTo = QUuid::createUuid();
const QSize kSize(1920, 1080);

// Two fixed pictures, each with one revision.
class TwoPictures final : public FrameSource {
public:
    TwoPictures()
    {
        pictures.insert(kFrom, pattern(0));
        pictures.insert(kTo, pattern(97));
    }
    const QImage& frame(const QUuid& key) const override
    {
        static const QImage none;
        const auto it = pictures.constFind(key);
        return it == pictures.constEnd() ? none : it.value();
    }
    quint64 frameRevision(const QUuid& key) const override { return pictures.contains(key) ? 1 : 0; }
    QList<QUuid> keys() const override { return pictures.keys(); }
    QRectF contentRect(const QUuid&) const override { return QRectF(0.0, 0.0, 1.0, 1.0); }
    QRegion changedSince(const QUuid&, quint64) const override { return QRegion(); }

private:
    static QImage pattern(int shift)
    {
        QImage picture(kSize, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = qRgb((x + shift) % 256, (y + shift) % 256, (x + y) % 256);
        }
        return picture;
    }
    QHash<QUuid, QImage> pictures;
};

// The effect of a benchmark's argument.
QString effectAt(std::int64_t index)
{
    return tolv::effects::menuEffects().at(qsizetype(index));
}

// Wall time of the pooled floor in ms, once measured.
double floorMs = 0.0;

// A picture with every alpha from 0 to 255, so that each pixel is blended.
QImage translucent()
{
    QImage picture(kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qPremultiply(qRgba(x % 256, y % 256, (x + y) % 256, (x * 7 + y) % 256));
    }
    return picture;
}

// Four full-frame blends; range(0) = 0 on the thread pool, 1 on one core.
void floorFourBlends(benchmark::State& state)
{
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    const QImage layer = translucent();
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const auto rows = [&](int first, int last) {
        for (int y = first; y < last; ++y)
            tolv::cpublend::over(reinterpret_cast<std::uint32_t*>(bits + stride * y),
                                 reinterpret_cast<const std::uint32_t*>(layer.constScanLine(y)), kSize.width());
    };
    const bool pooled = state.range(0) == 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (int layerNumber = 0; layerNumber < 4; ++layerNumber) {
            if (pooled)
                tolv::video::forBands(kSize.height(), 16, rows);
            else
                rows(0, kSize.height());
        }
        benchmark::DoNotOptimize(target.constBits());
    }
    if (pooled && state.iterations() > 0)
        floorMs = clock.nsecsElapsed() / 1e6 / double(state.iterations());
    state.SetLabel(pooled ? "4 blends, thread pool" : "4 blends, one core");
}

// The wall time of the loop so far against the floor.
void reportFloors(benchmark::State& state, const QElapsedTimer& clock)
{
    if (floorMs > 0.0 && state.iterations() > 0)
        state.counters["floors"] = clock.nsecsElapsed() / 1e6 / double(state.iterations()) / floorMs;
}

void programmeMidTransition(benchmark::State& state)
{
    const TwoPictures frames;
    tolv::CpuCompositor compositor(frames, kSize);
    tolv::Scene scene;
    scene.base = kFrom;
    scene.target = kTo;
    scene.progress = 0.45;
    scene.effect = effectAt(state.range(0));
    QImage picture(kSize, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        compositor.renderScene(scene, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
    reportFloors(state, clock);
    state.SetLabel(effectAt(state.range(0)).toStdString());
}

// One whole tick: the Mix inputs, the programme mid-fade, the preview and the
// programme frame handed to a receiver.
void renderTick(benchmark::State& state)
{
    const TwoPictures frames;
    tolv::CpuCompositor compositor(frames, kSize);
    compositor.setProgramFrameCallback([](const tolv::CpuFrame& frame) { benchmark::DoNotOptimize(frame.image.constBits()); });
    tolv::Scene programme;
    programme.base = kFrom;
    programme.target = kTo;
    programme.progress = 0.45;
    programme.effect = effectAt(state.range(0));
    tolv::Scene preview;
    preview.base = kTo;
    quint64 frame = 0;
    QElapsedTimer clock;
    clock.start();
    // Each render publishes the frame before it: one frame per iteration.
    for (auto _ : state)
        compositor.render(programme, preview, ++frame, 0);
    compositor.finishFrame();
    reportFloors(state, clock);
    state.SetLabel(effectAt(state.range(0)).toStdString());
}

} // namespace

BENCHMARK(floorFourBlends)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(programmeMidTransition)
    ->DenseRange(0, int(tolv::effects::menuEffects().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(renderTick)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

BENCHMARK_MAIN();
