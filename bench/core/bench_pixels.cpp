// The CPU pixel pass on one 1920x1080 input per frame, with colour
// correction, colour adjustment and a colour key: the per-input cost of the
// CPU render path. The target is at most 8 ms on 8 cores.
//
// The YUV conversions of one 1080p picture, each beside swscale set up as
// the code that uses it sets it up: 4:2:0 to BGRA as the file decoder does
// it (at most 2 ms on one core), BGRA to 4:2:0 as the FFmpeg output does it
// (at most 2.5 ms on one core).

#include "bench/core/benchlook.h"
#include "media/encode/yuvconvert.h"
#include "video/pixelprocess.h"

#include <QImage>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <vector>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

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

constexpr int kW = 1920;
constexpr int kH = 1080;

// The picture as 4:2:0 planes, the way the FFmpeg output makes it.
struct Planes {
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kW) * kH);
    std::vector<uint8_t> u = std::vector<uint8_t>(size_t(kW / 2) * (kH / 2));
    std::vector<uint8_t> v = std::vector<uint8_t>(size_t(kW / 2) * (kH / 2));
    tolv::media::YuvPlanes view()
    {
        return {kW, kH, y.data(), kW, u.data(), kW / 2, v.data(), kW / 2};
    }
};

// The FFmpeg output's scaler: RGBA to BT.709 limited 4:2:0, same size.
SwsContext* outputScaler(int threads)
{
    SwsContext* scaler = sws_alloc_context();
    av_opt_set_int(scaler, "srcw", kW, 0);
    av_opt_set_int(scaler, "srch", kH, 0);
    av_opt_set_int(scaler, "src_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(scaler, "dstw", kW, 0);
    av_opt_set_int(scaler, "dsth", kH, 0);
    av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_YUV420P, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR | SWS_FULL_CHR_H_INP, 0);
    av_opt_set_int(scaler, "threads", threads, 0);
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    return scaler;
}

void scale(SwsContext* scaler, const QImage& picture, Planes& planes)
{
    const uint8_t* source[4] = {picture.constBits(), nullptr, nullptr, nullptr};
    const int sourceStrides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    uint8_t* out[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
    const int strides[4] = {kW, kW / 2, kW / 2, 0};
    sws_scale(scaler, source, sourceStrides, 0, kH, out, strides);
}

// BGRA (RGBA 8888 premultiplied, the compositor's pictures) to 4:2:0 with
// the output's conversion; argument: threads.
void bgraTo420(benchmark::State& state)
{
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const QImage picture = testPicture().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Planes planes;
    for (auto _ : state) {
        tolv::media::rgbaToYuv(picture.constBits(), int(picture.bytesPerLine()), {true, false}, planes.view());
        benchmark::DoNotOptimize(planes.y.data());
    }
    state.counters["threads"] = threads;
}

void bgraTo420Swscale(benchmark::State& state)
{
    const QImage picture = testPicture().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    SwsContext* scaler = outputScaler(1);
    if (!scaler) {
        state.SkipWithError("no scaler");
        return;
    }
    Planes planes;
    for (auto _ : state) {
        scale(scaler, picture, planes);
        benchmark::DoNotOptimize(planes.y.data());
    }
    sws_freeContext(scaler);
}

// 4:2:0 (BT.709 limited) to premultiplied ARGB32 as the file decoder
// converts: swscale's own vector path for planar 4:2:0 of even height.
void yuv420ToBgra(benchmark::State& state)
{
    const QImage picture = testPicture().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    SwsContext* scaler = outputScaler(1);
    if (!scaler) {
        state.SkipWithError("no scaler");
        return;
    }
    Planes planes;
    scale(scaler, picture, planes);
    sws_freeContext(scaler);
    SwsContext* decoder = sws_getContext(kW, kH, AV_PIX_FMT_YUV420P, kW, kH, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                         nullptr, nullptr);
    sws_setColorspaceDetails(decoder, sws_getCoefficients(SWS_CS_ITU709), 0, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                             0, 1 << 16, 1 << 16);
    QImage out(kW, kH, QImage::Format_ARGB32_Premultiplied);
    const uint8_t* source[4] = {planes.y.data(), planes.u.data(), planes.v.data(), nullptr};
    const int strides[4] = {kW, kW / 2, kW / 2, 0};
    uint8_t* target[4] = {out.bits(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {int(out.bytesPerLine()), 0, 0, 0};
    for (auto _ : state) {
        sws_scale(decoder, source, strides, 0, kH, target, targetStrides);
        benchmark::DoNotOptimize(out.constBits());
    }
    sws_freeContext(decoder);
}

} // namespace

BENCHMARK(bgraTo420)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bgraTo420Swscale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(yuv420ToBgra)->Unit(benchmark::kMillisecond)->UseRealTime();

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
