// The input strip offscreen with a production of 100 Colour inputs: the
// rebuild after one more AddInput (every existing tile kept, one created,
// the strip laid out again) and one paint pass over all the tiles, each averaged
// over 50 rounds. Prints "strip rebuild ms: X" and "strip repaint ms: Y".
// Goals on 2 cores: under 20 and under 8.
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cstdio>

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
    std::printf("strip rebuild ms: %.3f\n", rebuildNs / 1e6 / kRounds);
    std::printf("strip repaint ms: %.3f\n", repaintNs / 1e6 / kRounds);
    return 0;
}
