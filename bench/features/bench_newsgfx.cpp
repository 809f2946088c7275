// The quote card source across many takes, headless:
//
//   bench_newsgfx [TAKES] [--png DIR]
//   bench_newsgfx tick [PASSES]
//   bench_newsgfx layout
//
// adds a Quote input at 1920x1080 on the programme with its animations on,
// hands its source a fixed speech card layout the way the engine hands one
// (a white card with a quote-mark badge and an accent plate as its second
// part, three pages of two body lines, a highlight on the first line, a
// page indicator, the fit warning flag, the default backdrop, the navy
// theme), then TAKES times (default 100) raises its apply count and runs 30
// frame ticks of 1/60 s on the engine clock (the 360 ms cross-fade, the
// card's reveal and some still frames), with the media cache taking each
// picture over as the frame clock does. Run it on one core (taskset -c 0).
// It prints
//
//   newsGfxFrameAllocations: N   frame buffers the on-air renderer's pool
//                                had to allocate (target: at most 4)
//   renders: R                   on-air pictures rendered
//   render ms avg: A             time of one update that rendered, average
//                                (target: at most 5)
//   render ms p95: P             its 95th percentile (target: at most 8)
//   render ms max: M             the slowest, the first take's rebuild
//                                (target: at most 40)
//   cross-fade one pass ms: F    one cross-fade frame as the source makes
//                                it, the median of 50
//   cross-fade QPainter ms: Q    the same frame as Qt's raster engine
//                                paints it (a clear, two images at an
//                                opacity, the second with Plus), the floor
//                                of the fade when Qt draws it
//   card copy QPainter ms: C     one opaque frame drawn over another by
//                                Qt, the least a card's compose costs
//
// --png DIR writes the card's pictures: still.png and still-again.png (two
// stills of step 0), still-warn.png and still-warn-720.png (with the fit
// warning, at 1920x1080 and 1280x720), onair-<t>.png for t = 0, 100, 420
// and 720 ms after coming on air, and still-graphic.png (over a "graphic"
// backdrop of news.glass in the navy colours).
//
// tick builds 100 inputs (80 colours, 10 news bars, 10 quote cards; a bar on
// the programme, a card in preview, the other bars and cards on the overlay
// channels) and times PASSES (default 2000) passes of the news graphics
// runtime's frame pass, after a warm-up, in two states:
//
//   tick idle us: M     nothing changed since the last pass (goal: under 20)
//   tick paging us: M   automatic paging on in every bar and card, no step
//                       due (goal: under 300)
//
// layout lays out the sample story of every data-card template with the
// font measurer on the bundled faces, 50 times per case, at the basic size,
// at the full size and boxed in a narrow 600 x 1000 frame, and prints one
// line per case (goal on one core: every one under 10 ms):
//
//   layout <template id> <basic|full|narrow> ms <median of 50>

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "graphics/catalogue.h"
#include "i18n/fonts.h"
#include "news/backdrops/gfx.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/text/textmeasure.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxsource.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quoteink.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quoterenderer.h"
#include "news/quotes/quotesamples.h"
#include "render/mediacache.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

// The bench's speech card, laid out by hand on the 1920x1080 frame.
news::QuoteLayout fixtureLayout()
{
    news::QuoteLayout layout;
    layout.cardTemplate = news::QuoteTemplate::Speech;
    layout.canvas = QSizeF(1920, 1080);
    news::QuoteShape card;
    card.rect = QRectF(160, 600, 1600, 380);
    card.radius = -1;
    card.role = news::QuoteRole::Card;
    card.shadow = true;
    news::QuoteShape plate;
    plate.rect = QRectF(1180, 520, 520, 64);
    plate.radius = 0;
    plate.role = news::QuoteRole::Accent;
    plate.layer = 1;
    layout.shapes = {card, plate};
    news::QuotePicture badge;
    badge.kind = news::QuotePictureKind::QuoteBadge;
    badge.centre = QPointF(220, 640);
    badge.radius = 28;
    layout.pictures = {badge};
    const QFontMetricsF metrics(news::newsFont(48, 500, 0.0));
    const QStringList texts = {QStringLiteral("오늘 발표된 정책은 시민의 삶을"), QStringLiteral("더 낫게 바꾸는 첫걸음입니다."),
                               QStringLiteral("우리는 모든 지역에서 같은"), QStringLiteral("기회를 누리도록 하겠습니다."),
                               QStringLiteral("앞으로 1년 동안 그 결과를"), QStringLiteral("여러분께 직접 보고하겠습니다.")};
    for (int p = 0; p < 3; ++p) {
        news::QuotePage page;
        page.start = p * 100;
        for (int l = 0; l < 2; ++l) {
            news::QuoteLine line;
            line.text = texts.at(2 * p + l);
            line.x = 240;
            line.y = l == 0 ? 720 : 790;
            line.px = 48;
            line.weight = 500;
            line.role = news::QuoteRole::CardInk;
            line.width = metrics.horizontalAdvance(line.text);
            if (p == 0 && l == 0)
                line.highlights = {{metrics.horizontalAdvance(QStringLiteral("오늘 ")),
                                    metrics.horizontalAdvance(QStringLiteral("오늘 발표된 정책"))}};
            page.hasHighlights = !line.highlights.isEmpty() || page.hasHighlights;
            page.lines.append(line);
        }
        layout.pages.append(page);
        news::QuoteStep step;
        step.page = p;
        step.highlight = page.hasHighlights;
        layout.steps.append(step);
    }
    layout.counterAt = QPointF(1720, 950);
    layout.squeezed = true;
    layout.cardRect = card.rect;
    return layout;
}

news::QuoteSettings fixtureSettings()
{
    news::QuoteSettings settings;
    settings.cardTemplate = news::QuoteTemplate::Speech;
    settings.speakers.first().text = QStringLiteral("오늘 발표된 정책은 시민의 삶을 더 낫게 바꾸는 첫걸음입니다.");
    settings.animations = true;
    return settings;
}

bool save(const QImage& picture, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "bench_newsgfx: cannot write %s\n", qPrintable(path));
    return false;
}

// The card's stills and on-air frames into folder.
bool writePictures(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "bench_newsgfx: cannot make %s\n", qPrintable(folder));
        return false;
    }
    const news::QuoteLayout layout = fixtureLayout();
    news::QuoteSettings settings = fixtureSettings();
    const news::Theme navy = news::builtinTheme(QStringLiteral("navy"));
    const QList<news::Person> people;
    const QList<news::Outlet> outlets;
    const news::Placement placement;
    const QSize full(1920, 1080);
    auto still = [&](QSize size, bool warn) {
        return news::renderQuoteStill(layout, settings, people, navy, size, placement, 0, warn, outlets);
    };
    bool ok = save(still(full, false), folder, QStringLiteral("still.png"))
              && save(still(full, false), folder, QStringLiteral("still-again.png"))
              && save(still(full, true), folder, QStringLiteral("still-warn.png"))
              && save(still(QSize(1280, 720), true), folder, QStringLiteral("still-warn-720.png"));
    news::QuoteRenderer live;
    const auto shared = std::make_shared<const news::QuoteLayout>(layout);
    for (int t : {0, 100, 420, 720}) {
        news::QuoteFrameInput input = news::quoteFrameInput(shared, settings, people, outlets, navy);
        input.nowMs = t;
        input.onAirSinceMs = 0;
        input.photoKey = news::quotePhotoKey(settings, people, outlets);
        bool animating = false;
        ok = save(live.render(input, full, &animating).copy(), folder, QStringLiteral("onair-%1.png").arg(t)) && ok;
    }
    const graphics::GraphicSettings look = graphics::defaults();
    settings.backdrop.kind = news::BackdropKind::Graphic;
    settings.backdrop.style = QStringLiteral("news.glass");
    settings.backdrop.primary = look.primary;
    settings.backdrop.secondary = look.secondary;
    return save(still(full, false), folder, QStringLiteral("still-graphic.png")) && ok;
}

// The mean time of one frame pass over passes passes, in microseconds.
double meanPassUs(news::NewsGfxArea& area, ManualClock& clock, qint64& now, int passes)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < passes; ++i) {
        now += 1000 / 60;
        clock.set(now);
        area.tickNewsGfx(now);
    }
    return double(timer.nsecsElapsed()) / passes / 1000.0;
}

int tickBench(int passes)
{
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock, Settings());
    AreaContext context(engine);
    QList<QUuid> graphics;
    for (int i = 0; i < 100; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        if (i < 80) {
            item.type = InputType::Colour;
        } else if (i < 90) {
            item.type = InputType::NewsBar;
            for (int h = 0; h < 3; ++h) {
                news::HeadlineItem headline;
                headline.id = QStringLiteral("h%1").arg(h + 1);
                headline.text = QStringLiteral("헤드라인 %1번: 오늘의 주요 소식").arg(h + 1);
                item.newsBar.items.append(headline);
            }
            item.newsBar.autoSeconds = 600;
            graphics.append(item.key);
        } else {
            item.type = InputType::Quote;
            item.quote.cardTemplate = news::QuoteTemplate::Article;
            item.quote.text = QString(QStringLiteral("여러 쪽에 걸친 인용문의 본문입니다. ")).repeated(40);
            item.quote.autoSeconds = 120;
            graphics.append(item.key);
        }
        item.title = QStringLiteral("Input %1").arg(i + 1);
        context.appendInput(item);
    }
    SwitcherState& state = context.mutableState();
    state.program = graphics.first(); // a bar
    state.preview = graphics.at(10); // a card
    for (int channel = 0; channel < int(state.overlays.size()) && channel + 1 < graphics.size(); ++channel) {
        const int index = channel + 1 < 10 ? channel + 1 : channel + 2; // every graphic but the preview's card
        if (index >= graphics.size())
            break;
        state.overlays[std::size_t(channel)].key = graphics.at(index);
        state.overlays[std::size_t(channel)].state = OverlayChannel::On;
        state.overlays[std::size_t(channel)].progress = 1.0;
    }
    engine.changed(true);
    news::NewsGfxArea& area = *news::newsGfxAreaOf(engine);
    qint64 now = 0;
    meanPassUs(area, *clock, now, 50); // first layouts and measures
    const double idle = meanPassUs(area, *clock, now, passes);

    for (const QUuid& key : graphics) {
        InputItem& item = *engine.mutableInput(key);
        item.newsBar.autoPaging = item.type == InputType::NewsBar;
        item.quote.autoPage = item.type == InputType::Quote;
    }
    engine.changed(true);
    meanPassUs(area, *clock, now, 50);
    const double paging = meanPassUs(area, *clock, now, passes);
    int barsPaging = 0;
    int cardsOnAir = 0;
    for (const QUuid& key : graphics) {
        const InputItem& item = *engine.input(key);
        barsPaging += item.type == InputType::NewsBar && item.newsBar.autoOnAir;
        cardsOnAir += item.type == InputType::Quote && item.quote.onProgram;
    }
    std::printf("tick on air: %d bars paging, %d cards\n", barsPaging, cardsOnAir);
    std::printf("tick idle us: %.2f\n", idle);
    std::printf("tick paging us: %.2f\n", paging);
    return 0;
}

int layoutBench()
{
    fonts::ensureBundled();
    const news::FontMeasurer measurer;
    if (!measurer.usesFont()) {
        std::fprintf(stderr, "bench_newsgfx: no font to measure with\n");
        return 1;
    }
    news::QuoteGeometry narrow;
    narrow.boxed = true;
    narrow.canvasWidth = 600;
    narrow.canvasHeight = 1000;
    struct Case {
        const char* name;
        news::QuoteSize size;
        news::QuoteGeometry geometry;
    };
    const Case cases[] = {{"basic", news::QuoteSize::Basic, news::QuoteGeometry()},
                          {"full", news::QuoteSize::Full, news::QuoteGeometry()},
                          {"narrow", news::QuoteSize::Auto, narrow}};
    double slowest = 0.0;
    for (news::QuoteTemplate t : news::quoteTemplates()) {
        if (!news::isDataCard(t))
            continue;
        news::QuoteSettings sample = news::quoteTemplateSample(t);
        const news::QuotePeople people = news::resolveQuotePeople(sample, {}, {});
        for (const Case& c : cases) {
            sample.size = c.size;
            QList<double> ms;
            QElapsedTimer timer;
            for (int i = 0; i < 50; ++i) {
                timer.start();
                const news::QuoteLayout layout = news::layoutQuote(sample, people, c.geometry, measurer);
                ms.append(double(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(ms.begin(), ms.end());
            const double median = (ms.at(24) + ms.at(25)) / 2.0;
            slowest = std::max(slowest, median);
            std::printf("layout %s %s ms %.3f\n", qPrintable(news::quoteTemplateId(t)), c.name, median);
        }
    }
    return slowest < 10.0 ? 0 : 1;
}

} // namespace

// The median ms of 50 runs of work.
template <class Work>
double medianMs(Work work)
{
    std::vector<double> runs;
    QElapsedTimer timer;
    for (int run = 0; run < 50; ++run) {
        timer.start();
        work(run);
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// A frame of a flat colour with a soft edge, premultiplied.
QImage benchFrame(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 3, size.height()), QColor(0, 0, 0, 90));
    return image;
}

// The bare operations the quote take path ends in, side by side: the
// cross-fade as the source makes it and as QPainter paints it, and the
// plainest picture a compose draws.
void printQtFloors(QSize size)
{
    const QImage from = benchFrame(size, QColor(200, 30, 30));
    const QImage to = benchFrame(size, QColor(20, 40, 200));
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    const double pass = medianMs([&](int run) { news::gfx::crossFade(frame, from, to, (run % 49 + 1) / 50.0); });
    const double painted
        = medianMs([&](int run) { news::gfx::paintCrossFade(frame, from, to, (run % 49 + 1) / 50.0); });
    const double copy = medianMs([&](int) {
        QPainter painter(&frame);
        painter.drawImage(0, 0, to);
    });
    std::printf("cross-fade one pass ms: %.2f\n", pass);
    std::printf("cross-fade QPainter ms: %.2f\n", painted);
    std::printf("card copy QPainter ms: %.2f\n", copy);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
    if (args.size() > 1 && args.at(1) == QLatin1String("layout"))
        return layoutBench();
    if (args.size() > 1 && args.at(1) == QLatin1String("tick")) {
        installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                      [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
        const int passes = args.size() > 2 ? args.at(2).toInt(&ok) : 2000;
        if (!ok || passes < 1) {
            std::fprintf(stderr, "usage: bench_newsgfx tick [PASSES]\n");
            return 2;
        }
        return tickBench(passes);
    }
    int takes = 100;
    QString pngFolder;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--png") && i + 1 < args.size()) {
            pngFolder = args.at(++i);
        } else {
            takes = args.at(i).toInt(&ok);
            if (!ok || takes < 1) {
                std::fprintf(stderr, "usage: bench_newsgfx [TAKES] [--png DIR] | tick [PASSES] | layout\n");
                return 2;
            }
        }
    }
    fonts::ensureBundled();
    if (!pngFolder.isEmpty() && !writePictures(pngFolder))
        return 1;
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    auto clock = std::make_shared<ManualClock>();
    Settings settings;
    const QSize size = settings.display.outputSize;
    Engine engine(clock, settings);
    MediaCache cache(engine, size);
    AreaContext context(engine);
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Quote;
    item.title = QStringLiteral("Quote");
    item.quote = fixtureSettings();
    context.appendInput(item);
    cache.sync();
    context.mutableState().program = item.key; // on air
    // The engine lays the card out once; the bench's layout takes its place.
    news::quoteLayout(engine, item.key);
    news::QuoteCacheEntry& entry = news::newsGfxAreaOf(engine)->runtime().quoteCache[item.key];
    news::QuoteLayout fixture = fixtureLayout();
    fixture.geometry = entry.geometry;
    entry.layout = std::make_shared<const news::QuoteLayout>(fixture);

    std::unique_ptr<media::ExtraSource> source(
        media::createNewsGfxSource(*engine.input(item.key), {&engine, &cache, nullptr, size}, nullptr));
    qint64 now = 0;
    QList<double> renderMs;
    QElapsedTimer timer;
    for (int take = 0; take < takes; ++take) {
        engine.mutableInput(item.key)->quote.applyCount += 1;
        engine.changed(true);
        for (int frame = 0; frame < 30; ++frame) {
            clock->set(now);
            const int before = media::newsGfxRenderCount(source.get());
            timer.start();
            source->update(*engine.input(item.key));
            const qint64 ns = timer.nsecsElapsed();
            if (media::newsGfxRenderCount(source.get()) != before)
                renderMs.append(double(ns) / 1e6);
            cache.pollLiveFrames();
            now += 1000 / 60;
        }
    }
    std::printf("quote takes: %d at %dx%d\n", takes, size.width(), size.height());
    std::printf("newsGfxFrameAllocations: %d\n", media::newsGfxFrameAllocations(source.get()));
    std::printf("renders: %d\n", media::newsGfxRenderCount(source.get()));
    std::sort(renderMs.begin(), renderMs.end());
    double sum = 0;
    for (double ms : std::as_const(renderMs))
        sum += ms;
    const auto at = [&renderMs](double fraction) {
        return renderMs.isEmpty() ? 0.0 : renderMs.at(std::min(qsizetype(fraction * renderMs.size()), renderMs.size() - 1));
    };
    std::printf("render ms avg: %.2f\n", renderMs.isEmpty() ? 0.0 : sum / renderMs.size());
    std::printf("render ms p95: %.2f\n", at(0.95));
    std::printf("render ms max: %.2f\n", renderMs.isEmpty() ? 0.0 : renderMs.last());
    printQtFloors(size);
    return media::newsGfxFrameAllocations(source.get()) <= 4 ? 0 : 1;
}
