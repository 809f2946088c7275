// The AI audio windows offscreen on one core, with 40 audio-file inputs
// with AI on and a role, each on a built input tile: one sync of every
// tile's AI overlay as the engine's stateChanged runs it, and one live
// refresh of an input page as metersChanged runs it. Medians of 21 runs.
// Prints "aiaudio overlay sync 40 tiles: <us> us" (goal at most 2000) and
// "aiaudio page live refresh: <us> us" (goal at most 300).
#include "app/areas.h"
#include "app/panels.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/ai/aiaudioinputpage.h"
#include "ui/ai/aiaudioui.h"
#include "ui/inputs/inputtile.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <sched.h>

using namespace tolv;

namespace {

template <class Work> double medianUs(Work work)
{
    std::vector<double> runs;
    QElapsedTimer timer;
    for (int run = 0; run < 21; ++run) {
        timer.start();
        work();
        runs.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof(one), &one);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    app::installStandardAreas();
    Engine engine(std::make_shared<ManualClock>(1000));
    engine.newProduction();
    ui::PanelContext context(engine);
    app::provideWindowServices(context);

    QTemporaryDir dir;
    QWidget strip;
    std::vector<ui::InputTile*> tiles;
    std::vector<ui::AiTileOverlay*> overlays;
    for (int i = 0; i < 40; ++i) {
        const QString path = dir.filePath(QStringLiteral("music%1.mp3").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + path);
        const QString input = engine.lastAddedKey().toString(QUuid::WithoutBraces);
        engine.dispatch(QStringLiteral("AudioAIOn"), input);
        engine.dispatch(QStringLiteral("SetAudioRole"), input, i % 2 ? QStringLiteral("MIC%1").arg(i % 10 + 1)
                                                                      : QStringLiteral("BGM:background"));
        auto* tile = new ui::InputTile(context, engine.lastAddedKey(), &strip);
        tile->move((i % 8) * 240, (i / 8) * 160);
        tiles.push_back(tile);
        overlays.push_back(static_cast<ui::AiTileOverlay*>(tile->findChild<QObject*>(QStringLiteral("aiTileOverlay"))));
    }
    strip.resize(1920, 800);
    strip.show();
    QCoreApplication::processEvents();
    int badges = 0;
    for (ui::AiTileOverlay* overlay : overlays)
        badges += overlay && overlay->badge()->isVisible() ? 1 : 0;
    if (badges != 40) {
        std::fprintf(stderr, "only %d of 40 tiles show the AI badge\n", badges);
        return 1;
    }

    const double syncUs = medianUs([&] {
        for (ui::AiTileOverlay* overlay : overlays)
            overlay->sync();
    });

    // The page of a microphone: the live line asks for its output reach.
    ui::AiAudioInputPage page(engine, tiles[1]->key());
    page.show();
    AudioMeterSnapshot snapshot;
    audio::AiLiveState live;
    live.active = true;
    int round = 0;
    const double liveUs = medianUs([&] {
        live.aiGainDb = float(round++ % 7) - 3.0f;
        live.talking = round % 2;
        engine.mutableInput(tiles[1]->key())->aiLive = live;
        page.refreshLive();
    });

    std::printf("aiaudio overlay sync 40 tiles: %.0f us\n", syncUs);
    std::printf("aiaudio page live refresh: %.0f us\n", liveUs);
    return 0;
}
