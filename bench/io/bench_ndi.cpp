// bench_ndi: NDI video frames to pictures on one core. Prints
//   ndi toImage UYVY 1920x1080: <ms> ms
//   ndi toImage UYVA 1920x1080: <ms> ms
//   ndi toImage BGRA 1920x1080: <ms> ms
// each the median of 21 conversions of a 1080p frame of that format (a
// gradient, so no value is special). Exits with 0 when UYVY takes at most
// 4 ms, else 1.
#include "bench/benchcore.h"
#include "ndi/ndiimage.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace tolv;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kRuns = 21;
constexpr double kUyvyGoalMs = 4.0;

double medianMs(const ndi::VideoFrame& frame)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QImage picture = ndi::toImage(frame);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (picture.isNull()) {
            std::fprintf(stderr, "bench_ndi: %s gave no picture\n", qPrintable(ndi::fourccName(frame.fourcc)));
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double measure(quint32 fourcc)
{
    std::vector<uchar> bytes(std::size_t(ndi::frameBytes(fourcc, kWidth, kHeight, 0)));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uchar((i * 7 + i / 3840) & 0xFF);
    ndi::VideoFrame frame;
    frame.fourcc = fourcc;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.data = bytes.data();
    const double ms = medianMs(frame);
    std::printf("ndi toImage %s %dx%d: %.2f ms\n", qPrintable(ndi::fourccName(fourcc)), kWidth, kHeight, ms);
    std::fflush(stdout);
    return ms;
}

} // namespace

int main()
{
    bench::pinToOneCore();
    const double uyvy = measure(ndi::fourcc('U', 'Y', 'V', 'Y'));
    const double uyva = measure(ndi::fourcc('U', 'Y', 'V', 'A'));
    const double bgra = measure(ndi::fourcc('B', 'G', 'R', 'A'));
    return uyvy >= 0 && uyvy <= kUyvyGoalMs && uyva >= 0 && bgra >= 0 ? 0 : 1;
}
