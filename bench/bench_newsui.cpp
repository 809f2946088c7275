// The news source tab offscreen over an engine with the news area, as the
// input settings window shows it: a video input with 4 masks, the tab and
// its mask designer shown over a 648 x 368 picture. Prints the medians of
// 11 runs of a drag of one mask over 300 mouse moves, each move one
// SourceSet with the whole list and the tab's refreshes it brings ("news
// mask drag 300 moves: X ms per move"), and of one refresh of the tab
// ("news source tab refresh: Y ms"). Goals on one core: at most 4 and at
// most 2.
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "news/core/newsarea.h"
#include "ui/news/maskdesigner.h"
#include "ui/news/newssourcetab.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 11;
constexpr int kMoves = 300;
constexpr int kRefreshes = 100;

void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));

    PresetData data = engine.presetData();
    data.inputs.clear();
    InputItem clip;
    clip.key = QUuid::createUuid();
    clip.type = InputType::Video;
    clip.title = QStringLiteral("Clip");
    data.inputs.append(clip);
    engine.loadPresetData(data, QString());
    // A labelled source with 4 masks in a row.
    QList<news::SourceMask> row;
    for (int i = 0; i < 4; ++i) {
        news::SourceMask mask;
        mask.x = 0.05 + 0.22 * i;
        mask.y = 0.3;
        mask.w = 0.15;
        mask.h = 0.15;
        row.append(mask);
    }
    const QString input = clip.key.toString(QUuid::WithoutBraces);
    engine.dispatch(QStringLiteral("SourceSet"), input, QStringLiteral(R"({"kind":"footage","provider":"시청"})"));
    engine.dispatch(QStringLiteral("SourceSet"), input, ui::NewsSourceTab::masksValue(row));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picture = new QWidget;
    picture->setFixedSize(648, 368);
    auto* tab = new ui::NewsSourceTab(engine, clip.key, picture, nullptr);
    layout->addWidget(tab);
    layout->addWidget(picture);
    window.show();
    QCoreApplication::processEvents();
    ui::MaskDesigner* designer = tab->designer();

    std::vector<double> drags;
    std::vector<double> refreshes;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        // The second mask, from its centre to and fro along a 100-pixel
        // line, three times a little lower.
        const news::SourceMask second = engine.input(clip.key)->news.source.masks.at(1);
        const QPointF from = designer->widgetRect(QRectF(second.x, second.y, second.w, second.h)).center();
        send(designer, QEvent::MouseButtonPress, from, Qt::LeftButton);
        timer.start();
        for (int i = 1; i <= kMoves; ++i)
            send(designer, QEvent::MouseMove, from + QPointF(i % 100, (i / 100) * 3), Qt::LeftButton);
        drags.push_back(timer.nsecsElapsed() / 1e6 / kMoves);
        send(designer, QEvent::MouseButtonRelease, from, Qt::NoButton);
        QCoreApplication::processEvents();

        timer.start();
        for (int i = 0; i < kRefreshes; ++i)
            tab->refresh();
        refreshes.push_back(timer.nsecsElapsed() / 1e6 / kRefreshes);
    }
    const QList<news::SourceMask>& masks = engine.input(clip.key)->news.source.masks;
    if (engine.stateRevision() < quint64(kRuns * kMoves) || masks.size() != 4)
        std::printf("the drags did not move the mask on every move\n");
    std::printf("news mask drag %d moves: %.3f ms per move\n", kMoves, bench::median(drags));
    std::printf("news source tab refresh: %.3f ms\n", bench::median(refreshes));
    return 0;
}
