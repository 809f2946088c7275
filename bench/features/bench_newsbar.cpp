// The news bar renderer's per-frame work, headless:
//
//   bench_newsbar [--png DIR]
//   bench_newsbar --sample FILE
//   bench_newsbar --sample-style N FILE
//
// renders a classic ticker-only bar (three text lines tagged "경제", "사회"
// and "날씨", the clock "18:19", one weather city "한빛" at 21°, the navy
// theme, on air, ticker epoch 0, the ticker region (0, 1028, 1920, 52)) at
// 1920x1080 and 59.94 frames a second (t = k x 1001 / 60 ms), holding each
// frame until the next as the media cache does, then prints
//
//   flip p95 <ms> ms          600 frames of flip mode with 2 s pages
//   scroll p95 <ms> ms        600 frames of scroll mode at 100 px/s
//   invalidate <ms> ms        a render after a theme change (average of 10)
//   frame allocations <n>     output frames the renderer allocated
//   full p95 <ms> ms          600 frames of a full bar: top band, headline
//                             block with a headline change every 2 s, the
//                             topic changing every 5 s, scrolling ticker
//
// on one core. Goals: flip and scroll p95 at most 2 ms, full p95 at most
// 3 ms, invalidate at most 40 ms, at most 4 frame allocations. With --png fresh renderers write flip-<t>.png
// for t = 0, 1900, 2250, 2310 and 2400 and scroll-<t>.png for t = 1000 and
// 1500 (ms since the epoch) into DIR. --sample writes the editors' sample
// picture of the default look (navy, 1920x1080, over transparency, the
// online profile) into FILE and --sample-style the same sample attached in
// bar style N.

#include "bench/benchcore.h"
#include "news/bars/newsbarrenderer.h"
#include "news/bars/newsbarstills.h"
#include "news/core/newslook.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

const QSize kSize(1920, 1080);

news::TickerItem line(const QString& section, const QString& text)
{
    news::TickerItem item;
    item.section = section;
    item.text = text;
    return item;
}

news::NewsBarSettings barSettings(int mode)
{
    news::NewsBarSettings settings;
    settings.partTop = false;
    settings.partHeadline = false;
    settings.partTicker = true;
    settings.tickerItems
        = {line(QStringLiteral("경제"), QStringLiteral("코스피 2,650선 회복, 외국인 매수세 사흘째 이어져")),
           line(QStringLiteral("사회"), QStringLiteral("수도권 대설특보 확대, 출근길 교통 혼잡 주의 당부")),
           line(QStringLiteral("날씨"), QStringLiteral("내일 아침 영하 10도 강추위, 한낮에도 영하권"))};
    settings.tickerMode = mode;
    settings.tickerSeconds = 2;
    settings.tickerSpeed = 100;
    news::WeatherCity city;
    city.name = QStringLiteral("한빛");
    city.icon = news::WeatherIcon::Sun;
    city.temperature = 21;
    settings.cities = {city};
    settings.tickerStartMs = 0;
    return settings;
}

news::NewsBarFrameInput frameInput(const news::NewsBarSettings& settings, const QList<news::Person>& people)
{
    news::NewsBarFrameInput input;
    input.settings = &settings;
    input.people = &people;
    input.theme = news::builtinTheme(QStringLiteral("navy"));
    input.regions.ticker.visible = true;
    input.regions.ticker.rect = QRectF(0.0, 1028.0, 1920.0, 52.0);
    input.regions.ticker.layer = 8;
    input.regions.ticker.opacity = 1.0;
    input.settledRegions = input.regions;
    input.onAir = true;
    input.clockText = QStringLiteral("18:19");
    input.time = QTime(18, 19);
    input.date = QDate(2026, 12, 19);
    return input;
}

qint64 frameTime(int k)
{
    return qint64(k) * 1001 / 60;
}

// The 95th percentile of the times, ms.
double p95(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns.at(std::size_t(double(ns.size() - 1) * 0.95))) / 1e6;
}

// 600 frames of a mode, each held until the next is rendered.
double run(news::NewsBarRenderer& renderer, news::NewsBarFrameInput& input)
{
    std::vector<qint64> times;
    times.reserve(600);
    QImage held;
    QElapsedTimer timer;
    for (int k = 0; k < 600; ++k) {
        input.now = frameTime(k);
        bool changed = false;
        timer.start();
        held = renderer.render(input, kSize, &changed);
        times.push_back(timer.nsecsElapsed());
    }
    return p95(times);
}

// A full bar on air: programme bug, topic, channel bug with the live chip,
// three ranked headlines and the scrolling ticker, regions as the editors
// work them out.
news::NewsBarSettings fullSettings()
{
    news::NewsBarSettings settings = barSettings(1);
    settings.partTop = true;
    settings.partHeadline = true;
    settings.programBug = QStringLiteral("ZEVO 뉴스");
    settings.topic = QStringLiteral("‘요금 동결’ 실효성 논쟁");
    settings.channelBug = QStringLiteral("ZEVO");
    settings.liveChip = true;
    const QStringList texts = {QStringLiteral("한빛시, 대중교통 요금 내년까지 동결"),
                               QStringLiteral("수도권 대설특보, 출근길 교통 혼잡 주의"),
                               QStringLiteral("코스피 2,650선 회복, 외국인 사흘째 순매수")};
    for (int k = 0; k < int(texts.size()); ++k) {
        news::HeadlineItem item;
        item.id = QStringLiteral("h%1").arg(k + 1);
        item.text = texts.at(k);
        item.chip = news::HeadlineChip::Rank;
        item.rank = k + 1;
        settings.items.append(item);
    }
    return settings;
}

// 600 frames of the full bar; a headline change every 2 s and a topic
// change every 5 s raise the revision as the engine does.
double runFull()
{
    const QList<news::Person> people;
    news::NewsBarSettings settings = fullSettings();
    news::NewsBarFrameInput input = frameInput(settings, people);
    input.regions = news::newsBarRegions(settings, people, news::SafeProfile::Online);
    input.settledRegions = input.regions;
    const QStringList topics = {settings.topic, QStringLiteral("대설특보 확대")};
    news::NewsBarRenderer renderer;
    std::vector<qint64> times;
    times.reserve(600);
    QImage held;
    QElapsedTimer timer;
    for (int k = 0; k < 600; ++k) {
        const qint64 now = frameTime(k);
        const int item = int(now / 2000) % int(settings.items.size());
        if (item != settings.current) {
            settings.previousItem = settings.current;
            settings.current = item;
            settings.itemChangedMs = now;
            settings.revision += 1;
        }
        const QString topic = topics.at(int(now / 5000) % 2);
        if (topic != settings.topic) {
            settings.previousTopic = settings.topic;
            settings.topic = topic;
            settings.topicChangedMs = now;
            settings.revision += 1;
        }
        input.now = now;
        bool changed = false;
        timer.start();
        held = renderer.render(input, kSize, &changed);
        times.push_back(timer.nsecsElapsed());
    }
    return p95(times);
}

// The sample of the default look, attached in style when style >= 0.
bool writeSample(const QString& file, int style)
{
    news::NewsBarSettings look;
    if (style >= 0) {
        look.placement = news::HeadlinePlacement::Attached;
        look.style = news::BarStyle(style);
    }
    return news::renderNewsBarFrame(news::newsBarSample(look), {}, news::builtinTheme(QStringLiteral("navy")), kSize,
                                    QImage(), news::SafeProfile::Online)
        .save(file);
}

bool writePictures(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return false;
    const QDir out(dir);
    const QList<news::Person> people;
    const auto write = [&](int mode, const char* prefix, std::initializer_list<qint64> times) {
        for (const qint64 t : times) {
            const news::NewsBarSettings settings = barSettings(mode);
            news::NewsBarFrameInput input = frameInput(settings, people);
            news::NewsBarRenderer renderer;
            input.now = t;
            bool changed = false;
            const QString name = QStringLiteral("%1-%2.png").arg(QLatin1String(prefix)).arg(t);
            if (!renderer.render(input, kSize, &changed).save(out.filePath(name)))
                return false;
        }
        return true;
    };
    return write(0, "flip", {0, 1900, 2250, 2310, 2400}) && write(1, "scroll", {1000, 1500});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--sample"))
        return writeSample(args.at(2), -1) ? 0 : 1;
    if (args.size() == 4 && args.at(1) == QLatin1String("--sample-style")) {
        bool ok = false;
        const int style = args.at(2).toInt(&ok);
        if (!ok || style < 0 || style > 18) {
            std::fprintf(stderr, "bench_newsbar: the style is a number from 0 to 18\n");
            return 2;
        }
        return writeSample(args.at(3), style) ? 0 : 1;
    }
    QString pngDir;
    if (!bench::pngOption(app.arguments(), "bench_newsbar", &pngDir))
        return 2;
    bench::pinToOneCore();

    const QList<news::Person> people;
    news::NewsBarSettings settings = barSettings(0);
    news::NewsBarFrameInput input = frameInput(settings, people);
    news::NewsBarRenderer renderer;
    const double flip = run(renderer, input);
    settings.tickerMode = 1;
    settings.revision += 1;
    const double scroll = run(renderer, input);

    constexpr int kChanges = 10;
    qint64 invalidateNs = 0;
    QImage held;
    QElapsedTimer timer;
    for (int i = 0; i < kChanges; ++i) {
        input.theme = news::builtinTheme(i % 2 ? QStringLiteral("navy") : QStringLiteral("white"));
        input.now = frameTime(600 + i);
        bool changed = false;
        const int builds = renderer.builds();
        timer.start();
        held = renderer.render(input, kSize, &changed);
        invalidateNs += timer.nsecsElapsed();
        if (renderer.builds() == builds) {
            std::fprintf(stderr, "a theme change did not bake the layers again\n");
            return 1;
        }
    }
    std::printf("flip p95 %.3f ms\n", flip);
    std::printf("scroll p95 %.3f ms\n", scroll);
    std::printf("invalidate %.2f ms\n", double(invalidateNs) / kChanges / 1e6);
    std::printf("frame allocations %d\n", renderer.frameAllocations());
    std::printf("full p95 %.3f ms\n", runFull());

    if (!pngDir.isEmpty() && !writePictures(pngDir)) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(pngDir));
        return 1;
    }
    return 0;
}
