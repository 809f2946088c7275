// The YouTube tile badge as the input tiles call it on every paint and
// layout, on one core, offscreen: a list input of 10 entries at entry 3,
// playing 65 of 252 s, with overlays held in front of it. Each line is the
// median of 11 runs of 10,000 calls:
//   youtubeui tileBadge: <us> us
//   youtubeui layoutTileBadge 90x15: <us> us
//   youtubeui paintTileBadge 90x15: <us> us
#include "bench/benchcore.h"
#include "ui/youtube/tests/youtuberig.h"
#include "ui/youtube/youtubeui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

using namespace tolv;
namespace yu = ui::youtubeui;

namespace {

constexpr int kRuns = 11;
constexpr int kCalls = 10000;

double microseconds(const std::function<void()>& call)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCalls; ++i)
            call();
        runs.push_back(double(timer.nsecsElapsed()) / 1000.0 / kCalls);
    }
    return bench::median(runs);
}

} // namespace

int main(int argc, char** argv)
{
    tolv::test::installYouTubeRigAreas();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToOneCore();
    test::YouTubeRig rig;
    const QUuid key = rig.addPlayingList();
    InputItem& item = rig.item(key);
    rig.hold(true, {1, 2}, {key});
    const QRect rect(0, 0, 90, 15);
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const yu::TileBadge badge = yu::tileBadge(rig.engine, item);

    int sink = 0;
    const double build = microseconds([&] { sink += int(yu::tileBadge(rig.engine, item).text.size()); });
    const double layout = microseconds([&] { sink += yu::layoutTileBadge(badge, rect).textRect.width(); });
    image.fill(Qt::black);
    const double paint =
        microseconds([&] { sink += yu::paintTileBadge(painter, rect, rig.engine, item, Qt::white); });
    std::printf("youtubeui tileBadge: %.2f us\n", build);
    std::printf("youtubeui layoutTileBadge 90x15: %.2f us\n", layout);
    std::printf("youtubeui paintTileBadge 90x15: %.2f us\n", paint);
    return sink == -1 ? 1 : 0;
}
