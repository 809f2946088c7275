// The control windows' rebuilds offscreen on one core, each the median of
// 21 runs, over 40 inputs of 5 triggers each:
// - "triggerstab refresh 40 inputs: X ms": an input's triggers page
//   rebuilding its 301-entry input list and its table;
// - "triggersmanager refresh 200 triggers: Y ms": the trigger overview
//   rebuilding its whole table.
// Goals: at most 5 ms and 10 ms.
#include "bench/benchcore.h"
#include "control/controlarea.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/control/triggersmanager.h"
#include "ui/control/triggerstab.h"
#include "ui/settings/functionpicker.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

// Times each call on its own, reading nanoseconds so that a refresh below one millisecond still
// gives a usable figure. The median keeps a slow first call, or a single interruption, from moving
// the result.
template <class Run> double medianMs(Run run)
{
    std::vector<double> runs;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        runs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return bench::median(runs);
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    // Must come before the QApplication, which picks its platform plugin while it is constructed;
    // set later, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) { return std::make_unique<control::ControlArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    static const char* const kEvents[] = {"OnCompletion", "OnTransitionIn", "OnPlaybackTime", "OnAudioMeterDB6",
                                          "OnCallConnected"};
    for (int i = 0; i < 40; ++i) {
        // The number is padded to six digits, so i = 7 gives "Colour|000007" and each input gets a
        // different value.
        ui::callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|%1").arg(i, 6, 10, QLatin1Char('0')));
        const QString input = engine.state().inputs.last().key.toString(QUuid::WithoutBraces);
        for (int t = 0; t < 5; ++t) {
            // Input runs from 1 (i = 0, t = 0) to 44 (i = 39, t = 4), so a few triggers name a
            // number above the 40 inputs. Time runs from 0 to 4000 in steps of 1000.
            const QString query = QStringLiteral("Trigger=%1&Function=Fade&Input=%2&Value=v%3&Time=%4")
                                      .arg(QLatin1String(kEvents[t]))
                                      .arg((i + t) % 45 + 1)
                                      .arg(t)
                                      .arg(t * 1000);
            ui::callFunction(engine, QStringLiteral("TriggerAdd"), input, query);
        }
    }
    int triggers = 0;
    for (const InputItem& item : engine.state().inputs)
        triggers += int(item.triggers.size());
    // 40 inputs of 5 triggers make 200. A shortfall ends the run here, because smaller lists would
    // refresh faster and give figures that can't be compared.
    if (engine.state().inputs.size() != 40 || triggers != 200) {
        std::fprintf(stderr, "setup failed: %d inputs, %d triggers\n", int(engine.state().inputs.size()), triggers);
        return 1;
    }

    ui::TriggersTab tab(engine, engine.state().inputs.at(20).key, nullptr, &ui::FunctionPickerDialog::service());
    tab.resize(900, 310);
    tab.show();
    // Done outside the timed call, so the figure covers refreshes with a row already loaded, not
    // the loading itself.
    tab.loadRow(2);
    // main runs no event loop, so repaints that a refresh leaves queued are not part of either
    // figure.
    const double tabMs = medianMs([&] { tab.refresh(); });

    ui::PanelContext context(engine);
    ui::TriggersManagerDialog overview(context);
    overview.show();
    const double overviewMs = medianMs([&] { overview.refresh(); });

    std::printf("triggerstab refresh 40 inputs: %.3f ms\n", tabMs);
    std::printf("triggersmanager refresh 200 triggers: %.3f ms\n", overviewMs);
    // The figures don't affect the exit code; 1 is returned only for a failed setup.
    return 0;
}
