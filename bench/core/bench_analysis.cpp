// The automatic colour functions on a 3840x2160 picture of each format, as
// the engine runs them: the call through the function table, the picture
// from the input picture callback, the sampling and the values set. The
// target is at most 10 ms per call on one core, whatever the format.

#include "engine/clock.h"
#include "engine/engine.h"
#include "video/videoarea.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

const QSize kSize(3840, 2160);

// A green screen border around colour gradients: every analysis has work.
QImage basePicture()
{
    QImage picture(kSize, QImage::Format_ARGB32);
    const int band = kSize.height() / 10;
    for (int y = 0; y < kSize.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kSize.width(); ++x) {
            const bool border = y < band || y >= kSize.height() - band || x < band || x >= kSize.width() - band;
            row[x] = border ? qRgb(20 + x % 7, 200 + y % 5, 40) : qRgba(x % 256, y % 256, (x + y) % 256, 255 - x % 64);
        }
    }
    return picture;
}

struct Format {
    const char* name;
    QImage::Format format;
};

const Format kFormats[] = {
    {"ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied},
    {"ARGB32", QImage::Format_ARGB32},
    {"RGB32", QImage::Format_RGB32},
    {"RGB888", QImage::Format_RGB888},
    {"RGBA8888", QImage::Format_RGBA8888},
    {"RGB16", QImage::Format_RGB16},
    {"Grayscale8", QImage::Format_Grayscale8},
    {"Indexed8", QImage::Format_Indexed8},
    {"RGBA64", QImage::Format_RGBA64},
    {"RGBA32FPx4", QImage::Format_RGBA32FPx4},
    {"Mono", QImage::Format_Mono},
};

const QImage& pictureIn(int index)
{
    static QHash<int, QImage> pictures;
    auto it = pictures.find(index);
    if (it == pictures.end()) {
        static const QImage base = basePicture();
        const QImage::Format format = kFormats[index].format;
        // A palette picture is made directly: quantising the gradients
        // would take longer than everything measured here.
        QImage picture;
        if (format == QImage::Format_Indexed8) {
            picture = QImage(kSize, format);
            QList<QRgb> table;
            for (int i = 0; i < 256; ++i)
                table.append(qRgba(i, 255 - i, (i * 7) % 256, 128 + i / 2));
            picture.setColorTable(table);
            for (int y = 0; y < kSize.height(); ++y) {
                uchar* row = picture.scanLine(y);
                for (int x = 0; x < kSize.width(); ++x)
                    row[x] = uchar((x + y) % 256);
            }
        } else {
            picture = base.convertToFormat(format);
        }
        it = pictures.insert(index, picture);
    }
    return it.value();
}

const char* const kFunctions[]
    = {"ColourCorrectionAuto", "ColourAdjustAuto", "ColourAdjustAutoWhiteBalance", "ColourKeyAutoChroma"};

void analysis(benchmark::State& state)
{
    const char* function = kFunctions[state.range(0)];
    const int format = int(state.range(1));
    const QImage& picture = pictureIn(format);
    state.SetLabel(std::string(function) + " " + kFormats[format].name);

    tolv::Engine engine(std::make_shared<tolv::ManualClock>());
    engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|000000"));
    engine.area<tolv::video::VideoArea>()->setInputPicture([&picture](const QUuid&) { return picture; });
    const QString name = QLatin1String(function);
    const QString value = QStringLiteral("2");
    for (auto _ : state) {
        const tolv::FunctionResult r = engine.dispatch(name, QStringLiteral("1"), value);
        if (!r.ok) {
            state.SkipWithError(qPrintable(r.message));
            break;
        }
    }
}

void allCases(benchmark::internal::Benchmark* b)
{
    for (int f = 0; f < int(std::size(kFunctions)); ++f) {
        for (int p = 0; p < int(std::size(kFormats)); ++p)
            b->Args({f, p});
    }
}

} // namespace

// Arguments: the function (0 correction, 1 adjustment, 2 white balance, 3 key),
// then the picture format; the label names both.
BENCHMARK(analysis)->Apply(allCases)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt converts large pictures on its thread pool; one thread keeps the
    // figure that of one core (run under taskset to pin it).
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    tolv::installAreas({[](tolv::AreaContext& context) { return std::make_unique<tolv::video::VideoArea>(context); }});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
