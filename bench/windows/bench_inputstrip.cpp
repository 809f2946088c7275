// The input strip offscreen with a production of 100 Colour inputs: the
// rebuild after one more AddInput (every existing tile kept, one created,
// the strip laid out again) and one paint pass over all the tiles, each averaged
// over 50 rounds. Prints "strip rebuild ms: X" and "strip repaint ms: Y".
// Goals on 2 cores: under 20 and under 8.
//
// Then a production of 997 Colour inputs arriving (loadPresetData, as an
// opened preset brings it) at the strip, 5 times with new inputs each time:
// the longest single hold of the GUI thread from it, the engine's apply with
// the strip's first slice or one of the later passes of the event loop
// after it (the strip's slices, paints, the old tiles' deletion), the
// median of the 5. Prints "997 inputs arrive, longest GUI hold ms: X (the
// apply with the strip's first slice Y)". Goal: under 16.7 on a quiet
// machine.
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    Engine engine(std::make_shared<ManualClock>(1000));
    engine.newProduction();
    ui::PanelContext context(engine);
    for (int i = 0; i < 100; ++i)
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour"));
    ui::InputBar bar(context);
    bar.resize(1300, 400);
    bar.show();

    constexpr int kRounds = 50;
    QElapsedTimer timer;
    qint64 rebuildNs = 0;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour"));
        rebuildNs += timer.nsecsElapsed();
        engine.dispatch(QStringLiteral("RemoveInput"), QString::number(engine.state().inputs.size()));
        QCoreApplication::processEvents();
    }

    // One paint pass over the whole container, as a full repaint of the
    // strip's tiles runs.
    QWidget* container = bar.widget();
    QImage canvas(container->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 repaintNs = 0;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        container->render(&canvas);
        repaintNs += timer.nsecsElapsed();
    }
    std::printf("inputs: %d\n", int(bar.tiles().size()));

    std::vector<double> longest;
    std::vector<double> applies;
    for (int round = 0; round < 5; ++round) {
        PresetData data = engine.presetData();
        data.inputs.clear();
        for (int i = 1; i <= 997; ++i) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = InputType::Colour;
            item.title = QStringLiteral("Colour %1").arg(i);
            data.inputs.append(item);
        }
        data.preview = data.inputs.at(1).key;
        data.active = data.inputs.at(0).key;
        QCoreApplication::processEvents();
        timer.start();
        engine.loadPresetData(std::move(data), QString());
        const double apply = timer.nsecsElapsed() / 1e6;
        // The passes after it: the strip's slices, its paints, the old
        // tiles' deletion (as many passes as it takes, and some more).
        double worst = apply;
        for (int pass = 0; pass < 300; ++pass) {
            timer.start();
            QCoreApplication::processEvents();
            worst = std::max(worst, timer.nsecsElapsed() / 1e6);
        }
        longest.push_back(worst);
        applies.push_back(apply);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("997 inputs arrive, longest GUI hold ms: %.1f (the apply with the strip's first slice %.1f)\n",
                median(longest), median(applies));
    std::printf("strip rebuild ms: %.3f\n", rebuildNs / 1e6 / kRounds);
    std::printf("strip repaint ms: %.3f\n", repaintNs / 1e6 / kRounds);
    return 0;
}
