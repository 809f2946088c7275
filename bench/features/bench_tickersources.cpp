// The ticker sources service's two passes on the GUI thread, on one core:
// the rescan that walks every input after a coalesced engine change, and
// the tick that scans the source table every second. 50 news bars, each
// with 3 cities, 4 feed items and 4 live news items, many shared between
// bars. Nothing reaches a network: the forecast service and the feeds sit
// on loopback, which the outside-address rule refuses before connecting,
// and without a token live news sends nothing. Prints the medians of 21
// runs: "tickersources rescan 50 bars: <ms> ms, sources <n>" and
// "tickersources tick 50 bars: <us> us" (no source due). Goals: at most
// 2 ms and at most 100 us.
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "news/bars/newsfeeds.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/feeds/tickersources.h"

#include <QGuiApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;
constexpr int kBars = 50;
constexpr int kPasses = 20;

} // namespace

namespace tolv::news {

struct TickerSourcesBench {
    static void rescan(TickerSources& sources) { sources.rescan(); }
    static void tick(TickerSources& sources) { sources.tick(); }
};

} // namespace tolv::news

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Settings settings;
    settings.ticker.metNoBase = QStringLiteral("http://127.0.0.1:9");
    auto clock = std::make_shared<ManualClock>(1000);
    Engine engine(clock, settings);

    PresetData data = engine.presetData();
    data.inputs.clear();
    for (int b = 0; b < kBars; ++b) {
        InputItem bar;
        bar.key = QUuid::createUuid();
        bar.type = InputType::NewsBar;
        bar.title = QStringLiteral("Bar %1").arg(b);
        news::NewsBarSettings& s = bar.newsBar;
        s.weatherSource = b % 2 ? news::WeatherSource::Kma : news::WeatherSource::MetNo;
        s.weatherRefresh = 10 + b % 30;
        for (int c = 0; c < 3; ++c) {
            news::WeatherCity city;
            city.name = QStringLiteral("City");
            city.hasLocation = true;
            city.latitude = 33.0 + (b + c) % 12 * 0.7;
            city.longitude = 124.0 + (b * 3 + c) % 12 * 0.5;
            s.cities.append(city);
        }
        for (int i = 0; i < 4; ++i) {
            news::TickerItem feed;
            feed.kind = news::TickerKind::Feed;
            feed.url = QStringLiteral("http://127.0.0.1:9/feed/%1.xml").arg((b + i * 7) % 25);
            feed.refresh = 5 + (b + i) % 40;
            s.tickerItems.append(feed);
            news::TickerItem live;
            live.kind = news::TickerKind::News;
            live.sort = i % 2 ? news::kLiveNewsLatest : QString();
            live.newsSection = news::liveNewsSections().value((b + i) % 5);
            live.refresh = 2 + (b + i) % 20;
            s.tickerItems.append(live);
        }
        data.inputs.append(bar);
    }
    engine.loadPresetData(data, QString());

    news::TickerSources sources(engine);
    sources.setZevoService(QUrl(QStringLiteral("http://127.0.0.1:9/")), [] { return QByteArray(); });
    // The first pass fetches everything once; the refusals arrive queued.
    news::TickerSourcesBench::rescan(sources);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    std::vector<double> rescans;
    std::vector<double> ticks;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kPasses; ++i)
            news::TickerSourcesBench::rescan(sources);
        rescans.push_back(double(timer.nsecsElapsed()) / kPasses / 1e6);
        timer.restart();
        for (int i = 0; i < kPasses * 10; ++i)
            news::TickerSourcesBench::tick(sources);
        ticks.push_back(double(timer.nsecsElapsed()) / (kPasses * 10) / 1e3);
    }
    std::printf("tickersources rescan %d bars: %.3f ms, sources %d\n", kBars, bench::median(rescans),
                int(sources.wanted().size()));
    std::printf("tickersources tick %d bars: %.1f us\n", kBars, bench::median(ticks));
    return 0;
}
