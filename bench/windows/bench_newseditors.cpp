// The news editors on one core over an engine with the news areas and one
// quote card input that holds a staged version. Prints the medians of 11
// runs of the quote editor's commit of a 2,000-character body text (one
// "QuoteStage" patch; "quote editor commit 2000 chars: <ms> ms", goal 5 ms)
// and of building the window up to its first refresh, caches warm ("quote
// editor open: <ms> ms", goal 400 ms); its headline list when nothing
// changed and with no picture cached ("news bar list refresh <N> headlines
// warm: <ms> ms", goals 10 and 40 ms; "... cold: <ms> ms", goal 400 ms for
// 500). With the card on air: the window's
// refresh when nothing changed ("quote editor refresh warm: <ms> ms", goal
// 5 ms) and after a new 2,000-character body ("quote editor refresh changed
// text: <ms> ms", goal 40 ms); and typing 10 characters a second for 10 s
// into the body while the engine reports a change every frame, counting the
// frame ticks (59.94 a second) the GUI thread's work would skip ("quote
// editor skipped ticks typing: <n>", goal 0). The news bar editor over a
// news bar input: its refresh when nothing changed with 100 and 500
// headlines ("news bar editor refresh <N> headlines warm: <ms> ms", goals
// 10 and 40 ms) and building the window up to its first refresh ("news bar
// editor open: <ms> ms", goal 400 ms); its headline list when nothing
// changed and with no picture cached ("news bar list refresh <N> headlines
// warm: <ms> ms", goals 10 and 40 ms; "... cold: <ms> ms", goal 400 ms for
// 500). The quote editor's prepared list of 50 quotes of mixed templates
// refreshed with its thumbnails cached
// ("quote list refresh 50 quotes warm: <ms> ms", goal 5 ms) and with the
// cache emptied, every thumbnail painted again ("quote list refresh 50
// quotes cold: <ms> ms", goal 400 ms). The news bar editor's paste of 500
// headline lines in place of the list, the call with the refresh ("news
// bar paste 500 lines: <ms> ms", goal 200 ms); and the ticker sources'
// status line over 10 feeds and 10 weather cities, all received ("news bar
// ticker status refresh: <ms> ms", goal 5 ms). The page fetcher's reading
// of a 512 KiB page head with 40 meta tags ("open graph parse 512 KiB:
// <ms> ms", goal 5 ms).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/news/newsbarsettings.h"
#include "news/bars/weather.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/opengraph.h"
#include "news/quotes/quotejson.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 11;
constexpr int kChars = 2000;

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote|Template=article")).ok) {
        std::fprintf(stderr, "no quote input\n");
        return 1;
    }
    const QUuid key = engine.state().inputs.last().key;
    engine.dispatch(QStringLiteral("QuoteStage"), key.toString(), QStringLiteral(R"({"section":"정치"})"));
    if (!news::quoteStaged(engine, key)) {
        std::fprintf(stderr, "nothing staged\n");
        return 1;
    }

    std::vector<double> opens;
    delete new ui::QuoteEditor(engine, key, nullptr); // warms the caches
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* editor = new ui::QuoteEditor(engine, key, nullptr);
        opens.push_back(timer.nsecsElapsed() / 1e6);
        delete editor;
    }

    ui::QuoteEditor editor(engine, key, nullptr);
    editor.show();
    auto* body = editor.findChild<QPlainTextEdit*>(QStringLiteral("quoteBody"));
    const QString text = QString(QStringLiteral("기사의 본문이 길게 이어집니다. ")).repeated(kChars / 17 + 1).left(kChars);
    std::vector<double> commits;
    for (int run = 0; run < kRuns; ++run) {
        QString typed = text;
        typed[run] = QLatin1Char('x');
        body->setPlainText(typed);
        QElapsedTimer timer;
        timer.start();
        editor.commitNow();
        commits.push_back(timer.nsecsElapsed() / 1e6);
        if (news::quoteStaged(engine, key)->text != typed) {
            std::fprintf(stderr, "the commit did not reach the staged card\n");
            return 1;
        }
    }
    // On air, nothing staged: the window's refresh, warm and after a new body.
    engine.dispatch(QStringLiteral("QuoteRevert"), key.toString(), QString());
    engine.dispatch(QStringLiteral("CutDirect"), key.toString(), QString());
    if (!news::newsPlacement(engine, key).onProgram) {
        std::fprintf(stderr, "the card is not on air\n");
        return 1;
    }
    editor.refresh();
    std::vector<double> warm;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        editor.refresh();
        warm.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::vector<double> changed;
    for (int run = 0; run < kRuns; ++run) {
        QString typed = text;
        typed[run] = QLatin1Char('y');
        engine.dispatch(QStringLiteral("QuoteRevert"), key.toString(), QString());
        const QString patch = QStringLiteral(R"({"text":"%1"})").arg(typed);
        QElapsedTimer timer;
        timer.start();
        // The staged change emits the engine's signals, which refresh the window.
        engine.dispatch(QStringLiteral("QuoteStage"), key.toString(), patch);
        changed.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Typing: one key each 100 ms for 10 s, the engine's change signal each
    // frame; each piece of GUI work longer than a frame skips ticks.
    constexpr double kFrameMs = 1000.0 / 59.94;
    body->setFocus();
    long skipped = 0;
    double carried = 0.0;
    for (int frame = 0; frame < int(10 * 59.94); ++frame) {
        QElapsedTimer timer;
        timer.start();
        if (frame % 6 == 0)
            QTest::keyClick(body, Qt::Key_A);
        engine.changed(true);
        carried += timer.nsecsElapsed() / 1e6;
        if (carried > kFrameMs)
            skipped += long(carried / kFrameMs);
        carried = 0.0;
    }
    editor.commitNow();

    std::printf("quote editor commit %d chars: %.3f ms\n", kChars, bench::median(commits));
    std::printf("quote editor refresh warm: %.3f ms\n", bench::median(warm));
    std::printf("quote editor refresh changed text: %.3f ms\n", bench::median(changed));
    std::printf("quote editor skipped ticks typing: %ld\n", skipped);
    std::printf("quote editor open: %.3f ms\n", bench::median(opens));

    // A second quote card with 50 quotes, the templates in turn.
    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote")).ok) {
        std::fprintf(stderr, "no second quote input\n");
        return 1;
    }
    const QUuid listKey = engine.lastAddedKey();
    constexpr int kQuotes = 50;
    for (int i = 1; i < kQuotes; ++i) {
        const auto t = static_cast<news::QuoteTemplate>(i % (int(news::QuoteTemplate::Notice) + 1));
        const QString value = ui::compactJson(news::articleToJson(news::newQuoteItem(t, news::QuoteContent())));
        if (!engine.dispatch(QStringLiteral("QuoteItemAdd"), listKey.toString(), value).ok) {
            std::fprintf(stderr, "a quote was not added\n");
            return 1;
        }
    }
    ui::QuoteEditor listEditor(engine, listKey, nullptr);
    listEditor.refresh();
    if (listEditor.current().articles.size() != kQuotes) {
        std::fprintf(stderr, "the list holds %d quotes\n", int(listEditor.current().articles.size()));
        return 1;
    }
    std::vector<double> listWarm;
    std::vector<double> listCold;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        listEditor.refreshArticleList(listEditor.current());
        listWarm.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < kRuns; ++run) {
        listEditor.clearThumbnailCache();
        QElapsedTimer timer;
        timer.start();
        listEditor.refreshArticleList(listEditor.current());
        listCold.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("quote list refresh %d quotes warm: %.3f ms\n", kQuotes, bench::median(listWarm));
    std::printf("quote list refresh %d quotes cold: %.3f ms\n", kQuotes, bench::median(listCold));

    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("NewsBar")).ok) {
        std::fprintf(stderr, "no news bar input\n");
        return 1;
    }
    const QUuid bar = engine.state().inputs.last().key;
    std::vector<double> barOpens;
    delete new ui::NewsBarEditor(engine, bar, nullptr); // warms the caches
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* barEditor = new ui::NewsBarEditor(engine, bar, nullptr);
        barOpens.push_back(timer.nsecsElapsed() / 1e6);
        delete barEditor;
    }
    for (const int count : {100, 500}) {
        QList<news::HeadlineItem> items;
        for (int i = 0; i < count; ++i) {
            news::HeadlineItem item;
            item.id = QStringLiteral("h%1").arg(i + 1);
            item.text = QStringLiteral("헤드라인 %1: 오늘의 주요 소식을 전합니다").arg(i + 1);
            items.append(item);
        }
        engine.mutableInput(bar)->newsBar.items = items;
        engine.changed(true);
        ui::NewsBarEditor barEditor(engine, bar, nullptr);
        barEditor.refresh();
        if (!barEditor.windowTitle().startsWith(QStringLiteral("뉴스 바 편집"))) {
            std::fprintf(stderr, "the news bar editor shows nothing: %s\n", qPrintable(barEditor.windowTitle()));
            return 1;
        }
        std::vector<double> barWarm;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            barEditor.refresh();
            barWarm.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("news bar editor refresh %d headlines warm: %.3f ms\n", count, bench::median(barWarm));

        const news::NewsBarSettings& settings = engine.input(bar)->newsBar;
        std::vector<double> listWarm;
        std::vector<double> listCold;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            barEditor.refreshList(settings, false);
            listWarm.push_back(timer.nsecsElapsed() / 1e6);
        }
        for (int run = 0; run < kRuns; ++run) {
            barEditor.thumbnailCache.clear();
            barEditor.listKey.clear();
            QElapsedTimer timer;
            timer.start();
            barEditor.refreshList(settings, false);
            listCold.push_back(timer.nsecsElapsed() / 1e6);
        }
        if (barEditor.findChild<QListWidget*>()->count() != count) {
            std::fprintf(stderr, "the headline list shows %d rows\n", barEditor.findChild<QListWidget*>()->count());
            return 1;
        }
        std::printf("news bar list refresh %d headlines warm: %.3f ms\n", count, bench::median(listWarm));
        std::printf("news bar list refresh %d headlines cold: %.3f ms\n", count, bench::median(listCold));
    }
    std::printf("news bar editor open: %.3f ms\n", bench::median(barOpens));

    {
        QString text;
        for (int i = 0; i < 500; ++i)
            text += QStringLiteral("%1|붙여 넣은 헤드라인 %1: 오늘의 주요 소식\n").arg(i % 9 + 2);
        ui::NewsBarEditor barEditor(engine, bar, nullptr);
        std::vector<double> pastes;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            barEditor.pasteHeadlines(text, true);
            pastes.push_back(timer.nsecsElapsed() / 1e6);
        }
        if (engine.input(bar)->newsBar.items.size() != 500) {
            std::fprintf(stderr, "the paste left %lld headlines\n",
                         static_cast<long long>(engine.input(bar)->newsBar.items.size()));
            return 1;
        }
        std::printf("news bar paste 500 lines: %.3f ms\n", bench::median(pastes));
    }

    {
        news::NewsBarSettings& settings = engine.mutableInput(bar)->newsBar;
        news::NewsGfxArea* area = news::newsGfxAreaOf(engine);
        settings.tickerItems.clear();
        settings.cities.clear();
        settings.weatherSource = news::WeatherSource::MetNo;
        for (int i = 0; i < 10; ++i) {
            news::TickerItem feed;
            feed.kind = news::TickerKind::Feed;
            feed.url = QStringLiteral("https://feed%1.example/rss").arg(i);
            feed.filter = QStringLiteral("경제, 증시");
            settings.tickerItems.append(feed);
            news::FeedNow titles;
            titles.ok = true;
            for (int t = 0; t < 20; ++t)
                titles.titles.append(QStringLiteral("%1 증시 마감 소식 %2").arg(t % 2 ? QStringLiteral("경제") : QString()).arg(t));
            area->setNewsFeed(feed.url, titles);
            const news::KnownCity& known = news::knownCities().at(i);
            news::WeatherCity city;
            city.name = QString::fromUtf8(known.name);
            city.hasLocation = true;
            city.latitude = known.latitude;
            city.longitude = known.longitude;
            settings.cities.append(city);
            news::WeatherNow now;
            now.ok = true;
            now.source = QStringLiteral("metno");
            area->setNewsWeather(news::weatherKey(city.latitude, city.longitude), now);
        }
        engine.changed(true);
        ui::NewsBarEditor barEditor(engine, bar, nullptr);
        barEditor.finishTabs();
        std::vector<double> statuses;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            barEditor.refreshSources();
            statuses.push_back(timer.nsecsElapsed() / 1e6);
        }
        const QString status = barEditor.findChild<QLabel*>(QStringLiteral("tickerSourceStatus"))->text();
        if (!status.startsWith(QStringLiteral("자동 날씨: 10곳 중 10곳 받음")) || status.count(QLatin1Char('\n')) != 10) {
            std::fprintf(stderr, "the status reads %s\n", qPrintable(status));
            return 1;
        }
        std::printf("news bar ticker status refresh: %.3f ms\n", bench::median(statuses));
    }

    // A page head of 512 KiB: 40 meta tags among scripts.
    QByteArray head = "<!doctype html><html><head><meta charset=\"utf-8\">";
    for (int i = 0; i < 40; ++i) {
        const QByteArray property = i == 20 ? QByteArray("og:title") : "twitter:tag" + QByteArray::number(i);
        head += "<meta property=\"" + property + "\" content=\"경제 뉴스 " + QByteArray::number(i) + "\">\n";
        head += "<script>var x" + QByteArray::number(i) + " = '" + QByteArray(12000, 'a') + "';</script>\n";
    }
    head += QByteArray(int(news::kOpenGraphPageBytes) - head.size() - 7, ' ') + "</head>";
    std::vector<double> parses;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const news::OpenGraph og = news::parseOpenGraph(head, QString());
        parses.push_back(timer.nsecsElapsed() / 1e6);
        if (og.title.isEmpty()) {
            std::fprintf(stderr, "the page head gave no title\n");
            return 1;
        }
    }
    std::printf("open graph parse %lld KiB: %.3f ms\n", static_cast<long long>(head.size() / 1024),
                bench::median(parses));
    return 0;
}
