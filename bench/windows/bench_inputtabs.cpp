// The input windows' refresh paths offscreen on one core, each the median
// of 5 runs:
// - "omt page refill 200 sources: X ms": the OMT source page rebuilding its
//   grid of 200 discovered sources (the thumbnail receivers are idle
//   stand-ins, so the page's own work is measured);
// - "ndi dialog refresh: Y us": the NDI input window reading its input and
//   a published status with video, sound and reconnections;
// - "position designer drag step: Z us": one mouse move of a corner drag
//   with snapping on the Position page's designer, with the calls it sends,
//   the page's queued refresh and the designer's repaint; beside it
//   "position designer outlines QPainter alone: Z2 us", the designer's
//   outline and handles for a rectangle of the drag's size drawn by
//   QPainter alone (antialiased, as the designer draws them);
// - "position tab refresh: W us": the Position page reloading an input
//   whose ten layers all show inputs;
// - "layers template list rebuild: V ms": the Layers page building its
//   template list again (13 built-in, 20 user templates and every news
//   preset, one thumbnail each);
// - "layer overlay paint 10 layers: U us": the layer overlay painting the
//   outlines of ten layers over a 808 x 458 picture;
// - "position tool refresh 100 inputs 10 layers 16 channels: T us": one
//   pointer move of the preview monitor's position tool over a preview
//   input of 100 whose ten layers each show an input with a layer of its
//   own, the tool walking all sixteen overlay channels (the engine switches
//   eight onto preview: channels 9 to 16 take no input, so eight hold one);
// - "graphic picker first batch: S ms": the graphic picker drawing its
//   first 8 thumbnails of 128 x 72 after a colour change, with the slowest
//   single style named;
// - "colour correction tab refresh: R us": the colour correction page
//   reloading an input with a correction in every group, with the repaints
//   of its wheels and bars;
// - "colour wheel drag step: Q us": one mouse move on the lift wheel with
//   the three calls it sends, the page's queued refresh and the repaint.
// Goals: at most 20 ms, 500 us, 1,000 us, 500 us, 30 ms, 1,000 us, 500 us,
// 50 ms, 500 us and 1,000 us.
#include "bench/benchcore.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "extras/extrasarea.h"
#include "graphics/catalogue.h"
#include "graphics/renderer.h"
#include "i18n/fonts.h"
#include "ndi/ndistatus.h"
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"
#include "ui/inputs/ndiinputdialog.h"
#include "ui/inputs/sourcepages.h"
#include "ui/inputtabs/colourcorrectiontab.h"
#include "ui/inputtabs/layerdesigner.h"
#include "ui/inputtabs/layerstab.h"
#include "ui/inputtabs/positiondesigner.h"
#include "ui/inputtabs/positiontab.h"
#include "ui/inputtabs/previewpositiontool.h"
#include "ui/kit/callfunction.h"
#include "ui/inputtabs/graphicpicker.h"
#include "ui/kit/windowservices.h"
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

// The designer's pens and brushes over a rectangle of the drag's size, on a
// picture of the designer's size, nothing else.
double designerOutlinesQtUs()
{
    PositionRig rig;
    const QSize size = rig.tab->designer()->size();
    const QSize fitted = QSize(1920, 1080).scaled(size - QSize(8, 8), Qt::KeepAspectRatio);
    const QRectF frame((size.width() - fitted.width()) / 2.0, (size.height() - fitted.height()) / 2.0,
                       fitted.width(), fitted.height());
    const QRectF placed(frame.topLeft() + QPointF(frame.width() / 4, frame.height() / 4), QPointF(730, 390));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const QColor orange(0xf0, 0x8a, 0x24);
    const auto handle = [](QPointF at, double w, double h) { return QRectF(at.x() - w / 2, at.y() - h / 2, w, h); };
    constexpr int kRounds = 400;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0, 0, 0, 140), 4));
            painter.drawRect(placed);
            painter.setPen(QPen(orange, 2));
            painter.drawRect(placed);
            painter.setPen(QPen(QColor(0x1d, 0x21, 0x26), 1));
            painter.setBrush(Qt::white);
            for (const QPointF& at : {placed.topLeft(), placed.topRight(), placed.bottomRight(), placed.bottomLeft()})
                painter.drawRect(handle(at, 10, 10));
            painter.setBrush(orange);
            const QPointF centre = placed.center();
            painter.drawRect(handle(QPointF(placed.left(), centre.y()), 6, 18));
            painter.drawRect(handle(QPointF(placed.right(), centre.y()), 6, 18));
            painter.drawRect(handle(QPointF(centre.x(), placed.top()), 18, 6));
            painter.drawRect(handle(QPointF(centre.x(), placed.bottom()), 18, 6));
        }
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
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

// A preview monitor of a 960 x 540 picture for the position tool.
class BenchMonitor : public QWidget, public ui::MonitorSurface {
public:
    BenchMonitor() { resize(960, 564); }
    QWidget* monitorWidget() override { return this; }
    QRect pictureArea() const override { return QRect(0, 24, 960, 540); }
    QWindow* pictureWindow() const override { return nullptr; }
    QRect stripRect() const override { return QRect(); }
    bool playbackBarShown() const override { return false; }
    bool showsProgramme() const override { return false; }
    void setPictureMark(const QRectF&, const QColor&, const QString&) override {}
    void setToolPainter(ToolPainter, const QString&) override {}
    QRect headerIconRect(const QString&) const override { return QRect(); }
    void setHeaderIconLit(const QString&, bool) override {}
};

double positionToolMoveUs()
{
    auto clock = std::make_shared<ManualClock>(1000);
    Engine engine(clock);
    engine.newProduction();
    PresetData data = engine.presetData();
    data.inputs.clear();
    QList<QUuid> keys;
    for (int i = 0; i < 100; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Colour;
        item.title = QStringLiteral("In %1").arg(i + 1);
        data.inputs.append(item);
        keys.append(item.key);
    }
    data.preview = keys[0];
    data.active = keys[99];
    engine.loadPresetData(data, QString());
    auto call = [&](const QString& function, const QUuid& key, const QString& value) {
        ui::callFunction(engine, function, key.isNull() ? QString() : key.toString(QUuid::WithoutBraces), value);
    };
    for (int layer = 1; layer <= 10; ++layer) {
        call(QStringLiteral("SetLayer"), keys[0], QStringLiteral("%1,%2").arg(layer).arg(keys[layer].toString(QUuid::WithoutBraces)));
        call(QStringLiteral("SetInputPosition"), keys[0], QStringLiteral("%1,Zoom,0.3").arg(layer));
        call(QStringLiteral("SetLayer"), keys[layer], QStringLiteral("1,%1").arg(keys[20 + layer].toString(QUuid::WithoutBraces)));
    }
    for (int channel = 1; channel <= 8; ++channel) {
        call(QStringLiteral("PreviewOverlayInput%1").arg(channel), keys[40 + channel], QString());
        call(QStringLiteral("SetInputPosition"), keys[40 + channel], QStringLiteral("0,Zoom,0.05"));
        call(QStringLiteral("SetInputPosition"), keys[40 + channel], QStringLiteral("0,PanX,%1").arg(-0.9 + 0.1 * channel));
        call(QStringLiteral("SetInputPosition"), keys[40 + channel], QStringLiteral("0,PanY,0.9"));
    }
    BenchMonitor monitor;
    ui::positiontool::Tool tool(&monitor, engine, nullptr, nullptr);
    tool.setOn(true);
    constexpr int kRounds = 500;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round)
            tool.hoverAt(QPointF(480 + round % 2, 300));
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
}

// The first batch after a colour change, and the slowest single style.
double pickerBatchMs(QString* slowest, double* slowestMs)
{
    ui::GraphicPicker picker(nullptr, QSize(128, 72));
    picker.resize(900, 500);
    picker.show();
    int round = 0;
    const double ms = medianOf5([&] {
        graphics::GraphicSettings look = picker.settings();
        look.primary = QColor(20 + 30 * round, 40, 90);
        ++round;
        QElapsedTimer timer;
        timer.start();
        picker.setSettings(look);
        return timer.nsecsElapsed() / 1e6;
    });
    *slowestMs = 0;
    for (const graphics::Style& style : graphics::styles()) {
        graphics::GraphicSettings look = graphics::defaults();
        look.style = style.key;
        QElapsedTimer timer;
        timer.start();
        graphics::render(look, QSize(128, 72));
        const double one = timer.nsecsElapsed() / 1e6;
        if (one > *slowestMs) {
            *slowestMs = one;
            *slowest = style.key;
        }
    }
    return ms;
}

// An input with lift, gamma, gain, hue and saturation set and its colour
// correction page, shown.
struct CorrectionRig {
    CorrectionRig()
    {
        engine.newProduction();
        ui::callFunction(engine, QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#203040"));
        key = engine.lastAddedKey();
        const QString input = key.toString(QUuid::WithoutBraces);
        for (const auto& [function, value] : {std::pair{"SetCCLiftR", "0.1"}, std::pair{"SetCCGammaG", "-0.2"},
                                              std::pair{"SetCCGainB", "1.3"}, std::pair{"SetCCHue", "0.1"},
                                              std::pair{"SetCCSaturation", "0.2"}})
            ui::callFunction(engine, QLatin1String(function), input, QLatin1String(value));
        tab = std::make_unique<ui::ColourCorrectionTab>(engine, key, nullptr);
        tab->resize(1100, 310);
        tab->show();
        QCoreApplication::processEvents();
    }

    Engine engine{std::make_shared<ManualClock>(1000)};
    QUuid key;
    std::unique_ptr<ui::ColourCorrectionTab> tab;
};

double correctionRefreshUs()
{
    CorrectionRig rig;
    constexpr int kRounds = 1000;
    return medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            rig.tab->doRefresh();
            QCoreApplication::processEvents();
        }
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
}

double wheelDragUs()
{
    CorrectionRig rig;
    auto* wheel = rig.tab->findChild<ui::ColourWheel*>(QStringLiteral("ccWheelLift"));
    const QPointF centre(wheel->width() / 2.0, wheel->height() / 2.0);
    sendMouse(wheel, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    constexpr int kRounds = 400;
    const double us = medianOf5([&] {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            const QPointF to = centre + QPointF(round % 7 * 5 - 15, round % 5 * 6 - 12);
            sendMouse(wheel, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        return timer.nsecsElapsed() / 1e3 / kRounds;
    });
    sendMouse(wheel, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    return us;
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
    std::printf("position designer outlines QPainter alone: %.1f us\n", designerOutlinesQtUs());
    std::printf("position tab refresh: %.1f us\n", positionRefreshUs());
    QStandardPaths::setTestModeEnabled(true);
    std::printf("layers template list rebuild: %.3f ms\n", templateRebuildMs());
    std::printf("layer overlay paint 10 layers: %.1f us\n", overlayPaintUs());
    std::printf("position tool refresh 100 inputs 10 layers 16 channels: %.1f us\n", positionToolMoveUs());
    QString slowest;
    double slowestMs = 0;
    const double batch = pickerBatchMs(&slowest, &slowestMs);
    std::printf("graphic picker first batch: %.2f ms (slowest style %s: %.2f ms)\n", batch, qPrintable(slowest),
                slowestMs);
    std::printf("colour correction tab refresh: %.1f us\n", correctionRefreshUs());
    std::printf("colour wheel drag step: %.1f us\n", wheelDragUs());
    return 0;
}
