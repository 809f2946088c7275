// The YouTube on-air rules, headless, on one core, the median of 11 runs:
//
//   bench_youtuberules
//
//   applyPlayerRules 50 inputs 16 overlays 4 players: X us   (goal: at most 50)
//     a production of 50 inputs: 10 inputs with layers, 2 Mix inputs, 4
//     YouTube players (one on the programme inside a layered input, one on
//     an overlay, one inside a Mix input on an overlay, one as a layer of an
//     overlay); all 16 overlay channels show, most of them beside or over a
//     player; the draw test scans real 1920x1080 ARGB pictures through the
//     picture cache (warm after the first frame, as on air)
//   applyPlayerRules no YouTube: X us                       (goal: at most 2)
//     the same scene with the players turned into clips
//   pictureDrawsIn 1080p uncached: X us                     (goal: at most 2000)
//     the whole of a transparent 1920x1080 picture, every row scanned
//   pictureDrawsIn cached: X us                             (goal: at most 10)
//   tickYouTube 50 inputs 4 players: X us                   (goal: at most 30)

#include "bench/benchcore.h"
#include "youtube/youtubearea.h"
#include "youtube/youtuberules.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "video/videoarea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstdio>

using namespace tolv;

namespace {

constexpr int kRuns = 11;

template <class Fn>
double medianUs(int repeats, Fn&& fn)
{
    QList<qint64> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        for (int r = 0; r < repeats; ++r)
            fn();
        times.append(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return double(times.at(kRuns / 2)) / repeats / 1000.0;
}

// A transparent 1080p picture with a block drawn in one corner.
QImage lowerThird(int n)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int x = (n % 2) * 1200;
    for (int y = 860; y < 1000; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        std::fill(row + x, row + x + 600, 0xFF203040u);
    }
    return image;
}

struct Production {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QHash<QUuid, QImage> pictures;
    QList<QUuid> players;

    SwitcherState& state() { return EngineTestAccess::state(engine); }
    QUuid add(InputType type)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.hasAudio = type == InputType::YouTube;
        state().inputs.append(item);
        return item.key;
    }
    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }

    Production()
    {
        for (int n = 0; n < 4; ++n)
            players.append(add(InputType::YouTube));
        QList<QUuid> mixes{add(InputType::Mix), add(InputType::Mix)};
        item(mixes[0]).video.mixActive = players[2];
        item(mixes[1]).video.mixActive = QUuid();
        QList<QUuid> titles;
        for (int n = 0; n < 16; ++n) {
            titles.append(add(InputType::Title));
            pictures.insert(titles.last(), lowerThird(n));
        }
        QList<QUuid> layered;
        for (int n = 0; n < 10; ++n)
            layered.append(add(InputType::Blank));
        while (state().inputs.size() < 50)
            add(InputType::Video);

        // The layered inputs show titles and clips; the first shows player
        // 0 as its layer 3, the second player 3.
        for (int n = 0; n < 10; ++n) {
            VideoLayers& layers = item(layered[n]).video.layers;
            for (int l = 0; l < 6; ++l) {
                layers[std::size_t(l)].input = titles[(n + l) % 16];
                layers[std::size_t(l)].position.zoomX = layers[std::size_t(l)].position.zoomY = 0.3;
                layers[std::size_t(l)].position.panX = -0.6 + 0.25 * l;
            }
        }
        item(layered[0]).video.layers[2].input = players[0];
        item(layered[1]).video.layers[4].input = players[3];
        state().program = layered[0];
        state().preview = layered[1];

        // All 16 channels: titles, player 1 as a picture in picture, the
        // Mix input with player 2, the layered input with player 3.
        for (int c = 0; c < kOverlayChannels; ++c) {
            OverlayChannel& ch = state().overlays[std::size_t(c)];
            ch.key = titles[c];
            ch.state = OverlayChannel::On;
            ch.progress = 1.0;
        }
        state().overlays[1].key = players[1];
        state().overlaySettings[1].type = 1;
        state().overlays[3].key = mixes[0];
        state().overlaySettings[3].type = 1;
        state().overlaySettings[3].panX = -0.4;
        state().overlays[5].key = layered[1];
        state().overlaySettings[5].type = 1;
        state().overlaySettings[5].panY = -0.4;
        engine.inputsDirty();

        youtube::YouTubeArea::of(engine)->setPictureProvider([this](const QUuid& key) { return pictures.value(key); });
    }

    // The programme scene as the steps before the rules leave it.
    Scene unruled()
    {
        Scene scene = engine.switcherScene(true);
        for (Area* area : engine.areas()) {
            if (!dynamic_cast<youtube::YouTubeArea*>(area)) {
                for (SceneStep step : {SceneStep::Looks, SceneStep::Layers, SceneStep::Morph})
                    area->addToScene(step, scene, true);
            }
        }
        return scene;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() > 1) {
        std::fprintf(stderr, "usage: bench_youtuberules\n");
        return 2;
    }
    bench::pinToOneCore();
    installAreas({[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<video::VideoArea>(c); },
                  [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<youtube::YouTubeArea>(c); }});

    Production production;
    youtube::YouTubeArea& area = *youtube::YouTubeArea::of(production.engine);
    const Scene scene = production.unruled();
    const QSize hd(1920, 1080);
    Scene ruled;
    const auto rules = [&] {
        ruled = scene;
        const Scene& built = ruled;
        youtube::applyPlayerRules(ruled, production.engine.state(), hd, [&](const QUuid& key, const QRectF& rect) {
            return area.pictureDrawsIn(key, rect, built);
        });
    };
    rules();  // the pictures' answers into the cache
    const double withPlayers = medianUs(200, rules);
    const qsizetype held = ruled.heldChannels.size();
    const qsizetype kept = ruled.layers.size();

    // The same production without players.
    for (const QUuid& key : std::as_const(production.players))
        production.item(key).type = InputType::Video;
    const double without = medianUs(2000, [&] {
        ruled = scene;
        youtube::applyPlayerRules(ruled, production.engine.state(), hd, {});
    });
    const bool untouched = ruled == scene;
    for (const QUuid& key : std::as_const(production.players))
        production.item(key).type = InputType::YouTube;

    // Whole transparent pictures, each new to the cache.
    QList<QImage> fresh;
    for (int i = 0; i < kRuns; ++i) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        fresh.append(image);
    }
    const QUuid probe = production.add(InputType::Image);
    int next = 0;
    bool drew = false;
    const Scene plain;
    const double uncached = medianUs(1, [&] {
        production.pictures.insert(probe, fresh.at(next++ % kRuns));
        drew = drew || area.pictureDrawsIn(probe, QRectF(0, 0, 1, 1), plain);
    });
    const double cached = medianUs(1000, [&] { drew = drew || area.pictureDrawsIn(probe, QRectF(0, 0, 1, 1), plain); });

    area.tickYouTube();
    const double tick = medianUs(1000, [&] { area.tickYouTube(); });

    std::printf("applyPlayerRules 50 inputs 16 overlays 4 players: %.1f us   (goal: at most 50; %lld channels held, "
                "%lld layers kept)\n",
                withPlayers, qlonglong(held), qlonglong(kept));
    std::printf("applyPlayerRules no YouTube: %.2f us   (goal: at most 2%s)\n", without,
                untouched ? "" : "; THE SCENE CHANGED");
    std::printf("pictureDrawsIn 1080p uncached: %.0f us   (goal: at most 2000%s)\n", uncached,
                drew ? "; A TRANSPARENT PICTURE DREW" : "");
    std::printf("pictureDrawsIn cached: %.2f us   (goal: at most 10)\n", cached);
    std::printf("tickYouTube 50 inputs 4 players: %.1f us   (goal: at most 30)\n", tick);
    return 0;
}
