// The news layers' per-frame work, headless:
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
// on one core. With --png it writes into DIR label.png and label-720.png (a
// label "자료화면" / "YTN · 2024. 3. 5." of 300x40 reference units at 22
// pixels, rendered for 1920x1080 and 1280x720) and guides.png (the guide
// overlay at 1920x1080 of a map whose only region is the ticker).

#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "news/coordinator.h"
#include "news/newsarea.h"
#include "news/newsgrid.h"
#include "news/newsguides.h"
#include "news/newslayerpictures.h"
#include "news/newstext.h"
#include "news/sourcelabel.h"
#include "news/textmeasure.h"
#include "render/mediacache.h"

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

    const QDir out(dir);
    return news::renderSourceLabel(label, theme, QSize(1920, 1080)).save(out.filePath(QStringLiteral("label.png")))
        && news::renderSourceLabel(label, theme, QSize(1280, 720)).save(out.filePath(QStringLiteral("label-720.png")))
        && news::renderGuides(map, theme, QSize(1920, 1080), {}).save(out.filePath(QStringLiteral("guides.png")));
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
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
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

    QElapsedTimer timer;
    constexpr int kIdleFrames = 1000;
    timer.start();
    for (int i = 0; i < kIdleFrames; ++i)
        layers.onFrame();
    const double idleUs = double(timer.nsecsElapsed()) / kIdleFrames / 1000.0;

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

    if (!pngDir.isEmpty() && !writePictures(pngDir, news::newsTheme(engine))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(pngDir));
        return 1;
    }
    return 0;
}
