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
// else 1.
#include "bench/benchcore.h"
#include "control/controlarea.h"
#include "engine/areacontext.h"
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
    return frame < 500.0 && pass < 1000.0 ? 0 : 1;
}
