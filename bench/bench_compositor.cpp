// The CPU compositor drawing the programme at 1920x1080 at progress 0.45 in each
// of the 19 transition effects, from two full-frame opaque inputs: the cost
// of one programme picture per effect. A frame at 59.94 fps leaves 16.7 ms
// for the programme, the preview and everything else.

#include "render/cpucompositor.h"
#include "video/framesource.h"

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

const char* const kEffects[19] = {
    "Fade",        "Zoom",          "Wipe",          "Slide",         "Fly",
    "CrossZoom",   "FlyRotate",     "Cube",          "CubeZoom",      "VerticalWipe",
    "VerticalSlide", "Merge",       "WipeReverse",   "SlideReverse",  "VerticalWipeReverse",
    "VerticalSlideReverse", "BarnDoor", "RollerDoor", "AlphaFade",
};

void programmeMidTransition(benchmark::State& state)
{
    const TwoPictures frames;
    tolv::CpuCompositor compositor(frames, kSize);
    tolv::Scene scene;
    scene.base = kFrom;
    scene.target = kTo;
    scene.progress = 0.45;
    scene.effect = QString::fromLatin1(kEffects[state.range(0)]);
    QImage picture(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        compositor.renderScene(scene, picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetLabel(kEffects[state.range(0)]);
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
    programme.effect = QString::fromLatin1(kEffects[state.range(0)]);
    tolv::Scene preview;
    preview.base = kTo;
    quint64 frame = 0;
    for (auto _ : state)
        compositor.render(programme, preview, ++frame, 0);
    state.SetLabel(kEffects[state.range(0)]);
}

} // namespace

BENCHMARK(programmeMidTransition)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(renderTick)->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
