// The layout frame: eight 2x2 layout inputs showing 32 colour inputs, each
// with a person of the production, on the programme, in the preview and on
// overlay channels 1 to 6, their name tags coming in. On a manual clock at
// 59.94 frames a second it runs 3,000 frames through the engine and times
// the layout area's tick plus its steps of the programme and preview scenes
// (the areas around it are left out of the figure). It prints one line:
//
//   layout frame: mean <ms> ms, p99 <ms> ms, steady boxStates replacements <n>, AICameraMatchBox calls <n>
//
// The two counts cover the last 1,000 frames; a layout at rest should cost no
// replacement and no call (goal on 2 cores: mean at most 0.5 ms, p99 at most
// 2 ms, both counts 0).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "i18n/fonts.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "video/videoarea.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tolv;

namespace {

// Nanoseconds spent between a Start and a Stop area, per frame.
qint64 gSpent = 0;
QElapsedTimer gTimer;
qint64 gStarted = 0;
int gMatchCalls = 0;

// Brackets the layout area: the one before it starts the clock, the one
// after it stops it, for the tick and for each scene step.
class Mark final : public Area {
public:
    Mark(AreaContext&, bool start) : start_(start) {}
    QString name() const override { return start_ ? QStringLiteral("markstart") : QStringLiteral("markstop"); }
    void registerFunctions(FunctionTable& table) override
    {
        if (!start_)
            return;
        // Counts what the AI camera would be asked.
        table.add(FunctionGroup::Ai, QStringLiteral("AICameraMatchBox"), [](const FunctionCall&) {
            ++gMatchCalls;
            return FunctionResult::success();
        });
    }
    void tick(TickStep step, qint64, bool&) override
    {
        if (step == TickStep::AfterFade)
            mark();
    }
    void addToScene(SceneStep step, Scene&, bool) const override
    {
        if (step == SceneStep::Layers || step == SceneStep::Graphics)
            mark();
    }

private:
    void mark() const
    {
        if (start_)
            gStarted = gTimer.nsecsElapsed();
        else
            gSpent += gTimer.nsecsElapsed() - gStarted;
    }
    bool start_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    fonts::ensureBundled();
    bench::pinToOneCore();
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<Mark>(c, true); },
        [](AreaContext& c) { return std::make_unique<news::LayoutArea>(c); },
        [](AreaContext& c) { return std::make_unique<Mark>(c, false); },
    });
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock);
    auto run = [&engine](const QString& function, const QString& input, const QString& value = QString()) {
        const FunctionResult r = engine.dispatch(function, input, value);
        if (!r.ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(function), qPrintable(r.message));
    };

    QList<QUuid> layouts;
    for (int l = 0; l < 8; ++l) {
        QStringList boxes;
        for (int b = 0; b < 4; ++b) {
            const int n = l * 4 + b + 1;
            run(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#%1").arg(n * 7, 6, 16, QLatin1Char('0')));
            const QString input = engine.lastAddedKey().toString(QUuid::WithoutBraces);
            const QString person = QStringLiteral("p%1").arg(n);
            run(QStringLiteral("PersonAdd"), QString(),
                QStringLiteral("{\"id\":\"%1\",\"name\":\"기자%2\",\"title\":\"사회부\"}").arg(person).arg(n));
            run(QStringLiteral("PersonAssign"), input, person);
            boxes << QStringLiteral("Box%1=%2").arg(b + 1).arg(input);
        }
        run(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|g22|") + boxes.join(u'|'));
        layouts.append(engine.lastAddedKey());
    }
    auto key = [&layouts](int l) { return layouts.at(l).toString(QUuid::WithoutBraces); };
    run(QStringLiteral("PreviewInput"), key(0));
    run(QStringLiteral("CutDirect"), key(0));
    run(QStringLiteral("PreviewInput"), key(1));
    for (int c = 0; c < 6; ++c)
        run(QStringLiteral("OverlayInput%1In").arg(c + 1), key(c + 2));

    constexpr int kFrames = 3000;
    constexpr int kSteady = 1000;
    const double frameMs = 1000.0 / 59.94;
    QList<qint64> times;
    times.reserve(kFrames);
    int replacements = 0;
    int callsBefore = 0;
    news::LayoutArea* layoutArea = news::layoutAreaOf(engine);
    auto boxStates = [&engine, &layouts] {
        QList<QList<news::BoxState>> all;
        for (const QUuid& k : layouts)
            all.append(engine.input(k)->news.layout.boxStates);
        return all;
    };
    gTimer.start();
    for (int f = 0; f < kFrames; ++f) {
        clock->set(qint64(std::llround(f * frameMs)));
        if (f == kFrames - kSteady)
            callsBefore = gMatchCalls;
        const QList<QList<news::BoxState>> before = f >= kFrames - kSteady ? boxStates() : QList<QList<news::BoxState>>();
        gSpent = 0;
        engine.tick();
        const Scene programme = engine.programScene();
        const Scene preview = engine.previewScene();
        times.append(gSpent);
        if (f >= kFrames - kSteady && boxStates() != before)
            ++replacements;
    }
    // The figures only mean something with the tags on screen.
    int tags = 0;
    for (const QUuid& k : layouts)
        tags += layoutArea ? int(layoutArea->layoutDraw(k).tags.size()) : 0;
    if (tags == 0)
        std::fprintf(stderr, "no name tag is shown\n");

    std::vector<qint64> sorted(times.cbegin(), times.cend());
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (qint64 t : sorted)
        total += double(t);
    const double mean = total / double(sorted.size()) / 1e6;
    const double p99 = double(sorted[std::size_t(std::ceil(0.99 * double(sorted.size()))) - 1]) / 1e6;
    std::printf("layout frame: mean %.3f ms, p99 %.3f ms, steady boxStates replacements %d, AICameraMatchBox calls %d\n",
                mean, p99, replacements, gMatchCalls - callsBefore);
    return 0;
}
