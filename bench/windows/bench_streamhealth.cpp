// Stream health on one core, offscreen, as the median of 101 runs after a
// warm-up:
//   "stream monitor refresh 5 slots: X us" (all five slots live with full
//     sample windows and 200 events each; goal at most 1000)
//   "stream chips build+layout+paint 5 chips: X us" (into 1600 x 22)
//   "network chips build+layout+paint 5 chips: X us"
//   "stream status panel paint 5 rows: X us" (230 x 200, full rows)
//   "stream health window paint: X us" (760 x 680, a live slot with a full
//     history, drop ticks and a gap)
//   "network window paint 5 links: X us" (five cards with 60-sample
//     histories and the total card, 760 x 720)
//   "stream alerts evaluate 5 slots: X us" (every slot down)
//   "window memory filter per event: X ns" (mouse-move and paint events of
//     child widgets)
// Goals: the chips and the panel at most 2000 us each; each window paint
// at most 8000 us (they repaint once a second); the alerts at most 200 us;
// the filter at most 1000 ns, since it sees every event of the
// application. The refresh runs once a second and on every output change;
// the status bar paints both chip groups on every repaint of the GUI thread.
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "platform/net/networkmonitor.h"
#include "platform/net/slotmap.h"
#include "ui/outputs/netchips.h"
#include "ui/outputs/networkwindow.h"
#include "ui/outputs/streamalerts.h"
#include "ui/outputs/streamhealthwindow.h"
#include "ui/outputs/streamchips.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/settings/windowmemory.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tolv;

namespace {

double medianUs(const std::function<void()>& work)
{
    for (int i = 0; i < 10; ++i)
        work();
    std::vector<double> runs;
    QElapsedTimer timer;
    for (int i = 0; i < 101; ++i) {
        timer.start();
        work();
        runs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return bench::median(runs);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToCores(1);
    fonts::ensureBundled();
    theme::apply(app);
    Engine engine(std::make_shared<ManualClock>(1000));
    for (int n = 0; n < 5; ++n) {
        OutputConfig config = engine.settings().outputs.config;
        config.streaming.streamSlots[size_t(n)].destination = QStringLiteral("YouTube Live");
        config.streaming.streamSlots[size_t(n)].label = QStringLiteral("채널 %1").arg(n + 1);
        engine.setOutputConfig(config);
    }

    qint64 now = 0;
    std::array<ui::StreamMonitor::Info, 5> infos{};
    for (ui::StreamMonitor::Info& info : infos) {
        info.kbps = 4480.0;
        info.encoder = QStringLiteral("libx264");
        info.url = QStringLiteral("rtmp://live.example.net/app/••••");
        info.elapsedMs = 3725000;
    }
    ui::StreamMonitor monitor(engine);
    monitor.setClock([&now] { return now; });
    monitor.setInfoSource([&infos](int n) { return infos[size_t(n)]; });
    // 200 events per slot: each drop and return adds two.
    for (int i = 0; i < 100; ++i) {
        for (StreamStatus status : {StreamStatus::Live, StreamStatus::Reconnecting}) {
            now += 10;
            for (int n = 0; n < 5; ++n)
                engine.setStreamStatus(n, status, QString());
        }
    }
    for (int n = 0; n < 5; ++n)
        engine.setStreamStatus(n, StreamStatus::Live, QString());
    for (int i = 0; i < 62; ++i) {
        now += 1000;
        monitor.refreshNow();
    }
    for (int n = 0; n < 5; ++n) {
        const ui::StreamMonitor::Slot& slot = monitor.slot(n);
        if (slot.status != StreamStatus::Live || slot.samples.size() < 61 || slot.events.size() != 200) {
            std::fprintf(stderr, "slot %d is not live with a full history\n", n + 1);
            return 1;
        }
    }
    std::printf("stream monitor refresh 5 slots: %.0f us\n", medianUs([&] {
                    now += 1000;
                    for (ui::StreamMonitor::Info& info : infos)
                        info.droppedFrames += 1;
                    monitor.refreshNow();
                }));

    QImage bar(1600, 22, QImage::Format_ARGB32_Premultiplied);
    std::printf("stream chips build+layout+paint 5 chips: %.0f us\n", medianUs([&] {
                    bar.fill(Qt::black);
                    QPainter painter(&bar);
                    const QList<ui::StreamChips::Chip> chips = ui::StreamChips::chipsFor(monitor, nullptr);
                    const ui::StreamChips::Layout layout =
                        ui::StreamChips::layout(chips, 1600, 22, ui::StreamChips::Level::Full);
                    for (qsizetype i = 0; i < layout.rects.size(); ++i)
                        ui::StreamChips::paint(painter, chips[i], layout.rects[i], layout.level, i == 0);
                }));

    QList<platform::net::Link> links;
    for (int i = 0; i < 5; ++i) {
        platform::net::Link link;
        link.id = QStringLiteral("eth%1").arg(i);
        link.name = link.id;
        link.kind = i == 4 ? platform::net::Kind::WiFi : platform::net::Kind::Wired;
        link.state = platform::net::LinkState::Up;
        link.ipv4 = {QStringLiteral("192.168.1.%1").arg(20 + i)};
        link.hasWifi = i == 4;
        link.signalPercent = i == 4 ? 70 : -1;
        link.rxRate = 12345678;
        link.txRate = 4567890;
        link.isDefaultRoute = i == 0;
        links.append(link);
    }
    platform::net::SlotMap map;
    map.assign(links);
    std::printf("network chips build+layout+paint 5 chips: %.0f us\n", medianUs([&] {
                    bar.fill(Qt::black);
                    QPainter painter(&bar);
                    QList<ui::netui::Chip> shown;
                    for (const ui::netui::Chip& chip : ui::netui::chipsFor(links, map, 5000)) {
                        if (chip.active)
                            shown.append(chip);
                    }
                    const ui::netui::ChipLayout layout = ui::netui::layoutChips(
                        int(shown.size()), 1000, 22, QFontMetrics(ui::netui::labelFont()),
                        QFontMetrics(ui::netui::digitFont()), ui::netui::Level::Full);
                    for (qsizetype i = 0; i < layout.chips.size(); ++i)
                        ui::netui::paintChip(painter, shown[i], layout.chips[i], layout.level, i == 0);
                    ui::netui::paintUnit(painter, layout.unit);
                }));

    ui::StreamStatusPanel panel(engine);
    panel.setMonitor(&monitor);
    panel.resize(230, 200);
    if (panel.density() != ui::StreamStatusPanel::Density::Full || panel.rows().size() != 5) {
        std::fprintf(stderr, "the panel does not show five full rows\n");
        return 1;
    }
    QImage picture(230, 200, QImage::Format_ARGB32_Premultiplied);
    std::printf("stream status panel paint 5 rows: %.0f us\n", medianUs([&] {
                    picture.fill(Qt::black);
                    panel.render(&picture);
                }));

    // A gap in slot 1's history, then more live seconds with drops.
    now += 1000;
    engine.setStreamStatus(0, StreamStatus::Reconnecting, QString());
    now += 1000;
    engine.setStreamStatus(0, StreamStatus::Live, QString());
    for (int i = 0; i < 5; ++i) {
        now += 1000;
        for (ui::StreamMonitor::Info& info : infos)
            info.droppedFrames += 3;
        monitor.refreshNow();
    }
    {
        ui::StreamHealthWindow window(monitor, nullptr);
        window.selectSlot(0);
        window.show();
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        std::printf("stream health window paint: %.0f us\n", medianUs([&] {
                        image.fill(Qt::black);
                        window.render(&image);
                    }));
    }

    {
        platform::net::NetworkMonitor network([] { return std::unique_ptr<platform::net::Backend>(); });
        for (platform::net::Link& link : links) {
            for (int i = 0; i < 60; ++i) {
                link.rxHistory.append(1000000.0 + 10000.0 * i);
                link.txHistory.append(400000.0 + 5000.0 * (i % 7));
            }
        }
        network.tracker.links = links;
        network.slotMap.assign(network.tracker.links);
        ui::netui::NetworkWindow window(network);
        if (window.cardCount() != 5) {
            std::fprintf(stderr, "the network window does not show five cards\n");
            return 1;
        }
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        std::printf("network window paint 5 links: %.0f us\n", medianUs([&] {
                        image.fill(Qt::black);
                        window.render(&image);
                    }));
    }

    for (int n = 0; n < 5; ++n)
        engine.setStreamStatus(n, StreamStatus::Reconnecting, QString());
    ui::StreamAlerts alerts(monitor);
    if (alerts.band().kind != ui::AlertBand::Kind::Down || alerts.band().others != 4) {
        std::fprintf(stderr, "the alerts do not see five slots down\n");
        return 1;
    }
    std::printf("stream alerts evaluate 5 slots: %.1f us\n", medianUs([&] { alerts.evaluate(); }));

    // The filter alone, called as the application calls it.
    const QObjectList before = app.children();
    ui::windowmemory::install();
    QObject* filter = nullptr;
    for (QObject* child : app.children())
        filter = before.contains(child) ? filter : child;
    if (!filter) {
        std::fprintf(stderr, "no window memory filter\n");
        return 1;
    }
    QWidget top;
    QWidget* child = new QWidget(&top);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QPaintEvent paint(QRect(0, 0, 10, 10));
    constexpr int kEvents = 1000;
    const double us = medianUs([&] {
        for (int i = 0; i < kEvents; i += 2) {
            filter->eventFilter(child, &move);
            filter->eventFilter(child, &paint);
        }
    });
    std::printf("window memory filter per event: %.1f ns\n", us * 1000.0 / kEvents);
    return 0;
}
