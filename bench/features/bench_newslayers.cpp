// The news layers' and layout layers' per-frame work, headless:
//
//   bench_newslayers [--png DIR]
//
// builds an engine with 50 Colour inputs that each show a source label (set
// with SourceSet) and a media cache at 1920x1080, then prints
//
//   news idle <us> us       the average onFrame over 1000 frames in which
//                           nothing changed (goal: at most 50)
//   news refresh <ms> ms    the frame after a theme change of the surface,
//                           which renders all 50 labels again (goal: at
//                           most 40), averaged over 10 changes
//
// then an engine with 8 layout inputs of 4 boxes each (graphic background,
// dividers on, one person with a name tag) and prints
//
//   layout idle <us> us     the average layout layers' onFrame over 1000
//                           frames in which nothing changed (goal: at most 40)
//   nametags frame <ms> ms  the average onFrame of a frame while the tag
//                           comes in or goes (goal: at most 2)
//
// on one core. With --png it writes into DIR label.png and label-720.png (a
// label "자료화면" / "YTN · 2024. 3. 5." of 300x40 reference units at 22
// pixels, rendered for 1920x1080 and 1280x720), guides.png (the guide
// overlay at 1920x1080 of a map whose only region is the ticker),
// theme-sample.png and theme-sample-over.png (the navy theme's sample at
// 1920x1080 over its backdrop colour and over the sample picture) and
// layout-graphic.png (the graphic layout background in navy at 1920x1080 with
// the dividers of t11's two bleed boxes), and prints
// "nametags 1280x720: <w>x<h> at <x>,<y>" for tags enclosed by
// (96, 832, 500, 100).

#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "news/core/coordinator.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/newsguides.h"
#include "news/core/newslayerpictures.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textmeasure.h"
#include "news/layouts/layoutarea.h"
#include "news/layouts/layoutlayers.h"
#include "news/layouts/layoutpictures.h"
#include "news/layouts/themesample.h"
#include "render/mediacache.h"
#include "video/videoarea.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <memory>

using namespace tolv;

namespace {

bool writePictures(const QString& dir, const news::Theme& theme)
{
    if (!QDir().mkpath(dir))
        return false;
    news::FontMeasurer measurer;
    news::SourceLabelLayout label;
    label.kind = QStringLiteral("자료화면");
    label.text = QStringLiteral("YTN · 2024. 3. 5.");
    label.width = 300.0;
    label.height = 40.0;
    label.pixelSize = 22;
    label.kindWidth = measurer.advance(label.kind, label.pixelSize, news::typeStyle(news::TextRole::SourceName).weight, 0.0);
    label.textWidth = measurer.advance(label.text, label.pixelSize, news::typeStyle(news::TextRole::SourceDetail).weight, 0.0);

    news::RegionMap map;
    map.bottomLine = 1012.0;
    map.ticker.visible = true;
    map.ticker.rect = QRectF(0.0, 1028.0, 1920.0, 52.0);
    map.ticker.layer = 8;
    map.ticker.opacity = 1.0;

    const news::Theme navy = news::builtinTheme(QStringLiteral("navy"));
    const QList<QRectF> t11{QRectF(0.0, 0.0, 956.0, 1080.0), QRectF(964.0, 0.0, 956.0, 1080.0)};
    news::LayoutDraw tags;
    news::NameTagDraw tag;
    tag.rect = QRectF(96.0, 832.0, 500.0, 100.0);
    tag.tag.name = QStringLiteral("김하늘");
    tag.opacity = 1.0;
    tags.tags = {tag};
    tags.tagBounds = tag.rect;
    QRect placed;
    const QImage tagPicture = news::renderNameTags(tags, navy, QSize(1280, 720), &placed);
    std::printf("nametags 1280x720: %dx%d at %d,%d\n", tagPicture.width(), tagPicture.height(), placed.x(), placed.y());

    const QDir out(dir);
    return news::renderThemeSample(navy, QSize(1920, 1080), false).save(out.filePath(QStringLiteral("theme-sample.png")))
        && news::renderThemeSample(navy, QSize(1920, 1080), true)
               .save(out.filePath(QStringLiteral("theme-sample-over.png")))
        && news::renderLayoutBackground(news::LayoutBackground::Graphic, navy, QSize(1920, 1080), t11, true)
               .save(out.filePath(QStringLiteral("layout-graphic.png")))
        && news::renderSourceLabel(label, theme, QSize(1920, 1080)).save(out.filePath(QStringLiteral("label.png")))
        && news::renderSourceLabel(label, theme, QSize(1280, 720)).save(out.filePath(QStringLiteral("label-720.png")))
        && news::renderGuides(map, theme, QSize(1920, 1080), {}).save(out.filePath(QStringLiteral("guides.png")));
}

// The average onFrame over 1000 frames in which nothing changed.
template <typename Layers>
double idleMicroseconds(Layers& layers)
{
    constexpr int kIdleFrames = 1000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kIdleFrames; ++i)
        layers.onFrame();
    return double(timer.nsecsElapsed()) / kIdleFrames / 1000.0;
}

// The layout layers' idle frame and name tag frames; false when the layout
// did not come up as expected.
bool benchLayouts()
{
    auto clock = std::make_shared<ManualClock>();
    Engine engine(clock, Settings());
    MediaCache cache(engine, QSize(1920, 1080));
    LayoutLayers layers(engine, cache);
    auto add = [&engine](const QString& value) {
        return engine.dispatch(QStringLiteral("AddInput"), QString(), value).ok ? engine.lastAddedKey() : QUuid();
    };
    QList<QUuid> layouts;
    for (int i = 0; i < 8; ++i) {
        QStringList boxes;
        for (int b = 0; b < 4; ++b) {
            const QUuid colour = add(QStringLiteral("Colour|#%1").arg(0x203040 + 0x10 * (4 * i + b), 6, 16, QLatin1Char('0')));
            boxes << QStringLiteral("Box%1=%2").arg(b + 1).arg(colour.toString(QUuid::WithoutBraces));
        }
        layouts << add(QStringLiteral("Layout|t1111|Background=graphic|Divider=on|") + boxes.join(u'|'));
        if (layouts.last().isNull())
            return false;
    }
    const QString firstBox = engine.state().inputs.at(0).key.toString(QUuid::WithoutBraces);
    if (!engine.dispatch(QStringLiteral("PersonAdd"), QString(), QStringLiteral(R"({"id":"kim","name":"김하늘","title":"국토교통부 대변인"})")).ok
        || !engine.dispatch(QStringLiteral("PersonAssign"), firstBox, QStringLiteral("kim")).ok)
        return false;
    engine.dispatch(QStringLiteral("PreviewInput"), layouts.first().toString(QUuid::WithoutBraces), QString());
    engine.dispatch(QStringLiteral("CutDirect"), layouts.at(1).toString(QUuid::WithoutBraces), QString());
    engine.dispatch(QStringLiteral("PreviewInput"), layouts.first().toString(QUuid::WithoutBraces), QString());

    qint64 now = 0;
    auto frame = [&](qint64* spentNs) {
        now += 20;
        clock->set(now);
        engine.tick();
        QElapsedTimer timer;
        timer.start();
        layers.onFrame();
        if (spentNs)
            *spentNs += timer.nsecsElapsed();
    };
    for (int i = 0; i < 50; ++i)
        frame(nullptr);
    const QUuid tags = news::LayoutArea::layoutPictureKey(layouts.first(), news::LayoutPart::Tags);
    if (!cache.graphicKeys().contains(tags) || cache.graphicKeys().size() != 8 + 1) {
        std::fprintf(stderr, "expected 8 backgrounds and one name tag picture, got %d pictures\n",
                     int(cache.graphicKeys().size()));
        return false;
    }

    const double idleUs = idleMicroseconds(layers);

    // The tag goes and comes back ten times; every frame that renders it again counts.
    qint64 tagNs = 0;
    int tagFrames = 0;
    for (int round = 0; round < 20; ++round) {
        engine.dispatch(QStringLiteral("PersonAssign"), firstBox, round % 2 ? QStringLiteral("kim") : QString());
        for (int i = 0; i < 30; ++i) {
            const quint64 before = cache.frameRevision(tags);
            qint64 spent = 0;
            frame(&spent);
            if (cache.frameRevision(tags) != before) {
                tagNs += spent;
                ++tagFrames;
            }
        }
    }
    if (tagFrames == 0) {
        std::fprintf(stderr, "the name tag never moved\n");
        return false;
    }
    std::printf("layout idle %.2f us\n", idleUs);
    std::printf("nametags frame %.3f ms\n", double(tagNs) / tagFrames / 1e6);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString pngDir;
    if (!bench::pngOption(app.arguments(), "bench_newslayers", &pngDir))
        return 2;
    bench::pinToOneCore();
    installAreas({
        [](AreaContext& context) { return std::make_unique<video::VideoArea>(context); },
        [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); },
        [](AreaContext& context) { return std::make_unique<news::LayoutArea>(context); },
    });
    Engine engine(std::make_shared<ManualClock>(), Settings());
    MediaCache cache(engine, QSize(1920, 1080));
    NewsLayers layers(engine, cache);
    for (int i = 0; i < 50; ++i) {
        if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|FF0000")).ok)
            return 1;
        const QString key = engine.lastAddedKey().toString(QUuid::WithoutBraces);
        const QString source = QStringLiteral(R"({"kind":"footage","provider":"YTN %1","date":"2024-03-05"})").arg(i);
        if (!engine.dispatch(QStringLiteral("SourceSet"), key, source).ok)
            return 1;
    }
    cache.sync();
    layers.onFrame();
    if (cache.graphicKeys().size() != 50) {
        std::fprintf(stderr, "expected 50 label pictures, got %d\n", int(cache.graphicKeys().size()));
        return 1;
    }

    const double idleUs = idleMicroseconds(layers);

    QElapsedTimer timer;
    constexpr int kChanges = 10;
    qint64 refreshNs = 0;
    for (int i = 0; i < kChanges; ++i) {
        const quint64 revision = cache.revision();
        engine.dispatch(QStringLiteral("ThemeSet"), QString(), i % 2 ? QStringLiteral("navy") : QStringLiteral("white"));
        timer.start();
        layers.onFrame();
        refreshNs += timer.nsecsElapsed();
        if (cache.revision() < revision + 50) {
            std::fprintf(stderr, "a theme change did not render every label again\n");
            return 1;
        }
    }
    std::printf("news idle %.2f us\n", idleUs);
    std::printf("news refresh %.2f ms\n", double(refreshNs) / kChanges / 1e6);
    if (!benchLayouts())
        return 1;

    if (!pngDir.isEmpty() && !writePictures(pngDir, news::newsTheme(engine))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(pngDir));
        return 1;
    }
    return 0;
}
