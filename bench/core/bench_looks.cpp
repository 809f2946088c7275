// One live 1920x1080 input (a new picture every frame) with colour
// correction, colour adjustment, a colour key and a 33-step LUT, on both
// render paths: the CPU pixel stage alone (the pixel pass of the CPU
// pictures), the whole CPU compositor frame, and the whole GPU compositor
// frame (upload, per-input passes, buses, ending the frame, which waits for
// the device). Prints milliseconds per frame of each and the GPU frame's
// share of the CPU pixel stage's time.
//
// Needs an X display for the GPU path: run it under xvfb-run, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_looks 200 vulkan
// Arguments: frames (default 200), back end "vulkan" (default) or "opengl".
#include "bench/core/benchlook.h"
#include "render/cpucompositor.h"
#include "render/gpucompositor.h"
#include "render/gpudevice.h"
#include "video/framesource.h"
#include "video/lut.h"
#include "video/pixelprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cmath>
#include <cstdio>

using namespace tolv;

namespace {

const QSize kSize(1920, 1080);

// One input whose picture gets a new revision whenever it is touched.
class LiveSource final : public FrameSource {
public:
    LiveSource(const QUuid& key, QImage picture)
        : key_(key)
        , picture_(std::move(picture))
    {
    }
    void touch() { ++revision_; }

    const QImage& frame(const QUuid& key) const override
    {
        static const QImage none;
        return key == key_ ? picture_ : none;
    }
    quint64 frameRevision(const QUuid& key) const override { return key == key_ ? revision_ : 0; }
    QList<QUuid> keys() const override { return {key_}; }
    QRectF contentRect(const QUuid&) const override { return QRectF(0.0, 0.0, 1.0, 1.0); }
    QRegion changedSince(const QUuid&, quint64) const override { return QRegion(); }

private:
    QUuid key_;
    QImage picture_;
    quint64 revision_ = 1;
};

QImage testPicture()
{
    QImage picture(kSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = qRgb(x % 256, y % 256, (x + y) % 256);
    }
    return picture;
}

QString writeLut(const QString& folder)
{
    constexpr int n = 33;
    QByteArray text = "LUT_3D_SIZE 33\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const double x = double(r) / (n - 1), y = double(g) / (n - 1), z = double(b) / (n - 1);
                text += QByteArray::number(std::sqrt(x), 'f', 6) + ' ' + QByteArray::number(y * y, 'f', 6) + ' '
                    + QByteArray::number(1.0 - z * 0.5, 'f', 6) + '\n';
            }
    const QString path = folder + QStringLiteral("/bench.cube");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// The pixel benchmarks' look with the table as its effect.
InputLook benchLook(const QString& lut)
{
    InputLook look = bench::lookOf(bench::All);
    InputEffect effect(InputEffectType::LUT);
    effect.file = lut;
    look.effects.append(effect);
    return look;
}

template <typename Step> double msPerFrame(int frames, Step&& step)
{
    for (int i = 0; i < 5; ++i) // warm-up: caches, pipelines, first uploads
        step();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i)
        step();
    return double(timer.nsecsElapsed()) / 1e6 / frames;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int frames = args.size() > 1 ? std::max(args.at(1).toInt(), 1) : 200;
    const bool opengl = args.size() > 2 && args.at(2).compare(QLatin1String("opengl"), Qt::CaseInsensitive) == 0;

    QTemporaryDir folder;
    const QString lut = writeLut(folder.path());
    video::lutFromCache(lut);
    video::waitForLutReads();

    const QUuid key = QUuid::createUuid();
    LiveSource source(key, testPicture());
    Scene programme;
    programme.base = key;
    programme.looks.insert(key, benchLook(lut));
    const InputLook& look = programme.looks[key];

    std::printf("bench_looks: 1920x1080 input, new picture every frame; correction, adjustment, key, 33-step LUT; "
                "%d frames, %d pool threads\n",
                frames, QThreadPool::globalInstance()->maxThreadCount());

    const double pixels = msPerFrame(frames, [&] {
        source.touch();
        const QImage out = video::processPixels(source.frame(key), look, QImage());
        Q_UNUSED(out);
    });
    std::printf("CPU pixel stage:     %8.2f ms/frame\n", pixels);

    CpuCompositor cpu(source, kSize);
    quint64 frame = 0;
    const double cpuFrame = msPerFrame(frames, [&] {
        source.touch();
        cpu.render(programme, Scene(), ++frame, 0);
        cpu.finishFrame();
    });
    std::printf("CPU compositor:      %8.2f ms/frame\n", cpuFrame);

    RhiCompositor gpu(source, kSize, {opengl ? RhiBackend::OpenGL : RhiBackend::Vulkan});
    QString error;
    if (!gpu.initialize(&error)) {
        std::printf("GPU compositor does not start: %s\n", qPrintable(error));
        return 1;
    }
    const double gpuFrame = msPerFrame(frames, [&] {
        source.touch();
        gpu.render(programme, Scene(), ++frame, 0);
    });
    std::printf("%s\n  with the look:     %8.2f ms/frame (%.2f times the CPU pixel stage)\n", qPrintable(gpu.name()),
                gpuFrame, gpuFrame / pixels);
    // The same frame without the look: the upload and the buses, the floor
    // under the per-input passes.
    Scene plain;
    plain.base = key;
    const double floorFrame = msPerFrame(frames, [&] {
        source.touch();
        gpu.render(plain, Scene(), ++frame, 0);
    });
    std::printf("  without the look:  %8.2f ms/frame (the per-input passes: %.2f ms)\n", floorFrame,
                gpuFrame - floorFrame);
    return 0;
}
