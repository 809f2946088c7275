// The quote card source across many takes, headless:
//
//   bench_newsgfx [TAKES]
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
    const int takes = args.size() > 1 ? args.at(1).toInt(&ok) : 100;
    if (!ok || takes < 1) {
        std::fprintf(stderr, "usage: bench_newsgfx [TAKES]\n");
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
