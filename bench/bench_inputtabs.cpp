// The input windows' refresh paths offscreen on one core, each the median
// of 5 runs:
// - "omt page refill 200 sources: X ms": the OMT source page rebuilding its
//   grid of 200 discovered sources (the thumbnail receivers are idle
//   stand-ins, so the page's own work is measured);
// - "ndi dialog refresh: Y us": the NDI input window reading its input and
//   a published status with video, sound and reconnections;
// - "position designer drag step: Z us": one mouse move of a corner drag
//   with snapping on the Position page's designer, with the calls it sends,
//   the page's queued refresh and the designer's repaint;
// - "position tab refresh: W us": the Position page reloading an input
//   whose ten layers all show inputs;
// - "layers template list rebuild: V ms": the Layers page building its
//   template list again (13 built-in, 20 user templates and every news
//   preset, one thumbnail each);
// - "layer overlay paint 10 layers: U us": the layer overlay painting the
//   outlines of ten layers over a 808 x 458 picture.
// Goals: at most 20 ms, 500 us, 1,000 us, 500 us, 30 ms and 1,000 us.
#include "bench/benchcore.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "ndi/ndistatus.h"
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"
#include "ui/inputs/layerdesigner.h"
#include "ui/inputs/layerstab.h"
#include "ui/inputs/ndiinputdialog.h"
#include "ui/inputs/positiondesigner.h"
#include "ui/inputs/positiontab.h"
#include "ui/inputs/sourcepages.h"
#include "ui/theme/callfunction.h"
#include "ui/theme/theme.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

// Started, it receives nothing.
class IdleReceiver final : public omt::OmtReceiver {
public:
    void start(const omt::ReceiverOptions&) override {}
};

template <class Run> double medianOf5(Run run)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i)
        runs.push_back(run());
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

double omtRefillMs()
{
    omt::OmtDiscovery& discovery = *omt::OmtDiscovery::instance();
    for (int i = 0; i < 200; ++i) {
        const QString name = QStringLiteral("HOST-%1 (Camera %2)").arg(i % 20).arg(i);
        discovery.onBrowsed(name, false);
        discovery.onResolved(name, QString(), quint16(6400 + i), {QHostAddress(QStringLiteral("127.0.0.2"))},
                             {{QStringLiteral("n"), name}});
    }
    ui::OmtSourcePage page(nullptr);
    page.resize(900, 600);
    page.show();
    constexpr int kRounds = 10;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            page.refill();
        return timer.nsecsElapsed() / 1e6 / kRounds;
    });
}

double ndiRefreshUs()
{
    Engine engine(std::make_shared<ManualClock>(1000));
    engine.newProduction();
    ui::callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("NDI|STUDIO (Camera 1)"));
    const QUuid key = engine.lastAddedKey();
    ndi::InputStatus status;
    status.state = ndi::ReceiverState::Receiving;
    status.source = {QStringLiteral("STUDIO (Camera 1)"), QStringLiteral("127.0.0.2:5961")};
    status.stats.width = 1920;
    status.stats.height = 1080;
    status.stats.frameRateN = 60000;
    status.stats.frameRateD = 1001;
    status.stats.fps = 59.9;
    status.stats.fourcc = ndi::fourcc('U', 'Y', 'V', 'Y');
    status.stats.audioChannels = 2;
    status.stats.audioSampleRate = 48000;
    status.stats.connects = 3;
    ndi::publishInputStatus(key, status);
    ui::NdiInputDialog dialog(engine, key, nullptr);
    dialog.show();
    constexpr int kRounds = 1000;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            dialog.refresh();
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
}

// An input whose ten layers show ten other inputs, the main position
// zoomed to half, and its Position page over a 808 x 458 picture.
struct PositionRig {
    PositionRig()
    {
        engine.newProduction();
        for (int i = 0; i <= kVideoLayers; ++i) {
            ui::callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#203040"));
            keys.append(engine.lastAddedKey());
        }
        const QString owner = keys.first().toString(QUuid::WithoutBraces);
        for (int n = 1; n <= kVideoLayers; ++n)
            ui::callFunction(engine, QStringLiteral("SetLayer"), owner,
                             QStringLiteral("%1,%2").arg(n).arg(keys.at(n).toString(QUuid::WithoutBraces)));
        ui::callFunction(engine, QStringLiteral("SetInputPosition"), owner, QStringLiteral("0,Zoom,0.5"));
        host.resize(808, 458);
        host.show();
        tab = std::make_unique<ui::PositionTab>(engine, keys.first(), &host);
        tab->show();
        QCoreApplication::processEvents();
    }

    Engine engine{std::make_shared<ManualClock>(1000)};
    QList<QUuid> keys;
    QWidget host;
    std::unique_ptr<ui::PositionTab> tab;
};

void sendMouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

double designerDragUs()
{
    PositionRig rig;
    ui::PositionDesigner* designer = rig.tab->designer();
    // The bottom-right corner of the half-size picture, dragged back and
    // forth near the 95 % line so every step snaps.
    const QPointF corner(604, 341.5);
    sendMouse(designer, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    constexpr int kRounds = 400;
    const double us = medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            const QPointF to(700 + round % 2 * 60, 380 + round % 3 * 10);
            sendMouse(designer, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            // The repaint the step asked for, and the page's refresh.
            QCoreApplication::processEvents();
        }
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
    sendMouse(designer, QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
    return us;
}

double positionRefreshUs()
{
    PositionRig rig;
    rig.tab->selectTarget(3);
    constexpr int kRounds = 1000;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            rig.tab->doRefresh();
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
}

// The Layers page over the same input, with 20 user templates stored in the
// test mode's data folder.
double templateRebuildMs()
{
    QList<video::LayerTemplate> users;
    for (int i = 0; i < 20; ++i)
        users.append({QStringLiteral("T%1").arg(i), video::builtinLayerTemplates().at(i % 13).positions});
    ui::LayersTab::saveUserTemplates(users);
    PositionRig rig;
    ui::LayersTab tab(rig.engine, rig.keys.first(), &rig.host);
    tab.resize(1100, 330);
    tab.show();
    QCoreApplication::processEvents();
    constexpr int kRounds = 5;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            tab.buildTemplates();
        return timer.nsecsElapsed() / 1e6 / kRounds;
    });
}

double overlayPaintUs()
{
    PositionRig rig;
    ui::LayersTab tab(rig.engine, rig.keys.first(), &rig.host);
    tab.show();
    QCoreApplication::processEvents();
    tab.selectLayer(4);
    ui::LayerDesigner* overlay = tab.designer();
    QImage image(overlay->size(), QImage::Format_ARGB32_Premultiplied);
    constexpr int kRounds = 500;
    QPainter painter(&image);
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            overlay->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToOneCore();
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<video::VideoArea>(context); },
                  [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(context); }});
    omt::OmtDiscovery::setOsBackendEnabled(false);
    ui::OmtSourcePage::setReceiverFactory([] { return std::make_unique<IdleReceiver>(); });

    std::printf("omt page refill 200 sources: %.3f ms\n", omtRefillMs());
    std::printf("ndi dialog refresh: %.1f us\n", ndiRefreshUs());
    std::printf("position designer drag step: %.1f us\n", designerDragUs());
    std::printf("position tab refresh: %.1f us\n", positionRefreshUs());
    QStandardPaths::setTestModeEnabled(true);
    std::printf("layers template list rebuild: %.3f ms\n", templateRebuildMs());
    std::printf("layer overlay paint 10 layers: %.1f us\n", overlayPaintUs());
    return 0;
}
