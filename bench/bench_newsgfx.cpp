// The quote card source across many takes, headless:
//
//   bench_newsgfx [TAKES]
//   bench_newsgfx tick [PASSES]
//
// adds a Quote input at 1920x1080 with its animations on, then TAKES times
// (default 100) raises its apply count and runs 30 frame ticks of 1/60 s on
// the engine clock (the 360 ms cross-fade and some still frames), with the
// media cache taking each picture over as the frame clock does. It prints
//
//   newsGfxFrameAllocations: N   frame buffers the on-air renderer's pool
//                                had to allocate (target: at most 4)
//   renders: R                   on-air pictures rendered
//   render ms avg: A             time of one update that rendered, average
//
// The news renderers are the stand-ins until the news subsystems land, so
// A measures the source's own work (fade mixing included) over a plain card.
//
// tick builds 100 inputs (80 colours, 10 news bars, 10 quote cards; a bar on
// the programme, a card in preview, the other bars and cards on the overlay
// channels) and times PASSES (default 2000) passes of the news graphics
// runtime's frame pass, after a warm-up, in two states:
//
//   tick idle us: M     nothing changed since the last pass (goal: under 20)
//   tick paging us: M   automatic paging on in every bar and card, no step
//                       due (goal: under 300)

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "news/newsarea.h"
#include "news/newsgfxarea.h"
#include "news/newsgfxsource.h"
#include "render/mediacache.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using namespace tolv;

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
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
    const int takes = args.size() > 1 ? args.at(1).toInt(&ok) : 100;
    if (!ok || takes < 1) {
        std::fprintf(stderr, "usage: bench_newsgfx [TAKES] | tick [PASSES]\n");
        return 2;
    }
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
    item.quote.text = QStringLiteral("A quotation that fills a line or two of the card.");
    item.quote.animations = true;
    context.appendInput(item);
    cache.sync();
    context.mutableState().program = item.key; // on air

    std::unique_ptr<media::ExtraSource> source(
        media::createNewsGfxSource(*engine.input(item.key), {&engine, &cache, nullptr, size}, nullptr));
    qint64 now = 0;
    qint64 renderNs = 0;
    int timedRenders = 0;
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
            if (media::newsGfxRenderCount(source.get()) != before) {
                renderNs += ns;
                ++timedRenders;
            }
            cache.pollLiveFrames();
            now += 1000 / 60;
        }
    }
    std::printf("quote takes: %d at %dx%d\n", takes, size.width(), size.height());
    std::printf("newsGfxFrameAllocations: %d\n", media::newsGfxFrameAllocations(source.get()));
    std::printf("renders: %d\n", media::newsGfxRenderCount(source.get()));
    std::printf("render ms avg: %.2f\n", timedRenders ? double(renderNs) / timedRenders / 1e6 : 0.0);
    return media::newsGfxFrameAllocations(source.get()) <= 4 ? 0 : 1;
}
