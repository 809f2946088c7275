// bench_control: the trigger runtime on one core, the control area alone on a
// manual clock. Prints
//   tickControl 1000 inputs x 5 triggers: <us> us per frame
// the control area's frame step over 1000 playing inputs, each with an
// "OnCompletion", "OnTransitionIn", "OnOverlayIn", "OnPlaybackTime" and
// "OnAudioMeterDB6" trigger (positions moving, meters moving under the
// threshold, nothing due), the median of 15 runs of 200 frames; and
//   runDueTriggers 256 due: <us> us
// one pass over 256 due calls to a function that does nothing, so the figure
// is the runtime's and dispatch's own cost, the median of 15 passes. Exits
// with 0 when the frame step is under 500 us and the pass under 1000 us,
// else 1. Then, on two cores,
//   script bridge: <n> calls/s while rendering
// a JavaScript loop of API.Function("PreviewInput", ...) against an engine
// ticking at 60 fps on a manual clock (median of 5 runs of 2 s), and
//   script stop: <ms> ms from stop to idle
// the worst of a script blocked in Sleep and one in a tight loop. Goals: at
// least 300 calls per second; every stop within 50 ms (exit 1 otherwise).
#include "bench/benchcore.h"
#include "control/controlarea.h"
#include "control/scriptrunner.h"
#include "engine/areacontext.h"
#include "engine/model/scriptdef.h"
#include "engine/tests/enginefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tolv;

namespace {

constexpr int kInputs = 1000;
constexpr int kPasses = 15;

const bool kControlArea = [] {
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
    return true;
}();

InputTrigger trigger(const char* event, int time = 0)
{
    InputTrigger t;
    t.event = QString::fromLatin1(event);
    t.function = QStringLiteral("Nothing");
    t.time = time;
    return t;
}

double tickControl()
{
    test::Rig rig;
    for (int i = 0; i < kInputs; ++i) {
        const QUuid key = rig.add(QStringLiteral("Clip %1").arg(i), InputType::Video);
        InputItem& item = rig.item(key);
        item.playing = true;
        item.duration = 3600000;
        item.triggers = {trigger("OnCompletion"), trigger("OnTransitionIn"), trigger("OnOverlayIn"),
                         trigger("OnPlaybackTime", 3500000), trigger("OnAudioMeterDB6")};
    }
    control::ControlArea* area = rig.engine.area<control::ControlArea>();
    std::vector<double> runs;
    bool moved = false;
    qint64 now = 0;
    for (int run = 0; run < kPasses; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int frame = 0; frame < 200; ++frame) {
            now += 16;
            // The sources' reports between frames: positions move, meters swing.
            const float level = (frame % 40) < 20 ? 0.05f : 0.3f;
            for (InputItem& item : rig.state().inputs) {
                item.position = now;
                item.meterF1 = level;
            }
            area->tick(TickStep::AfterFade, now, moved);
        }
        runs.push_back(double(timer.nsecsElapsed()) / 1e3 / 200.0);
    }
    return bench::median(runs);
}

double runDue()
{
    test::Rig rig;
    const QUuid key = rig.add(QStringLiteral("Owner"));
    rig.engine.reg(QStringLiteral("Nothing"), [](const FunctionCall&) { return FunctionResult::success(); });
    control::ControlArea* area = rig.engine.area<control::ControlArea>();
    const InputTrigger t = trigger("OnCompletion");
    std::vector<double> runs;
    for (int run = 0; run < kPasses; ++run) {
        for (int i = 0; i < control::TriggerRuntime::kPassLimit; ++i)
            area->queueTrigger(key, t.event, t, rig.clock->now());
        QElapsedTimer timer;
        timer.start();
        area->runDue();
        runs.push_back(double(timer.nsecsElapsed()) / 1e3);
        if (!area->runtime().dueTriggers().isEmpty())
            return -1;
    }
    return bench::median(runs);
}

ScriptDef jsScript(const QString& name, const QString& code)
{
    ScriptDef s;
    s.name = name;
    s.code = code;
    return s;
}

// Handles the GUI thread's events for `ms`, ticking the engine every 16.7 ms.
void renderFor(test::Rig& rig, qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    qint64 frames = 0;
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const qint64 due = timer.elapsed() * 60 / 1000;
        while (frames < due) {
            ++frames;
            rig.tickAt(frames * 1000 / 60);
        }
    }
}

double bridgeCallsPerSecond()
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        test::Rig rig;
        rig.add(QStringLiteral("A"));
        rig.add(QStringLiteral("B"));
        int calls = 0;
        rig.engine.reg(QStringLiteral("Counted"), [&calls](const FunctionCall&) {
            ++calls;
            return FunctionResult::success();
        });
        control::ScriptRunnerImpl runner(rig.engine, {});
        QString error;
        runner.start(jsScript(QStringLiteral("Loop"), QStringLiteral("for (var i = 0; ; ++i) {\n"
                                                                     "  API.Function(\"PreviewInput\", i % 2 + 1);\n"
                                                                     "  API.Function(\"Counted\");\n"
                                                                     "}")),
                     error);
        renderFor(rig, 2000);
        runner.stopAll();
        runner.waitIdle(3000);
        // Two calls per round (the preview switch and the counted call) over 2 s.
        const double seconds = 2.0;
        runs.push_back(2 * calls / seconds);
    }
    return bench::median(runs);
}

double stopToIdleMs(const QString& code)
{
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        test::Rig rig;
        control::ScriptRunnerImpl runner(rig.engine, {});
        QString error;
        runner.start(jsScript(QStringLiteral("S"), code), error);
        renderFor(rig, 100);
        QElapsedTimer timer;
        timer.start();
        runner.stopAll();
        if (!runner.waitIdle(3000))
            return 1e9;
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::max_element(runs.begin(), runs.end());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::pinToCores(1);
    const double frame = tickControl();
    std::printf("tickControl 1000 inputs x 5 triggers: %.1f us per frame\n", frame);
    const double pass = runDue();
    if (pass < 0) {
        std::fprintf(stderr, "the pass left due calls behind\n");
        return 2;
    }
    std::printf("runDueTriggers 256 due: %.1f us\n", pass);
    bench::pinToCores(2);
    const double calls = bridgeCallsPerSecond();
    std::printf("script bridge: %.0f calls/s while rendering\n", calls);
    const double stop = std::max(stopToIdleMs(QStringLiteral("Sleep(100000);")),
                                 stopToIdleMs(QStringLiteral("var n = 0; for (;;) { ++n; }")));
    std::printf("script stop: %.1f ms from stop to idle\n", stop);
    return frame < 500.0 && pass < 1000.0 && calls >= 300 && stop <= 50 ? 0 : 1;
}
