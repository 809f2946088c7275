// Stream health on one core, offscreen, as the median of 101 runs after a
// warm-up:
//   "stream monitor refresh 5 slots: X us" (all five slots live with full
//     sample windows and 200 events each; goal at most 1000)
//   "stream chips build+layout+paint 5 chips: X us" (into 1600 x 22)
//   "network chips build+layout+paint 5 chips: X us"
//   "stream status panel paint 5 rows: X us" (230 x 200, full rows)
// Goals of the last three: at most 2000 each. The refresh runs once a
// second and on every output change; the status bar paints both chip
// groups on every repaint of the GUI thread.
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "platform/net/slotmap.h"
#include "ui/outputs/netchips.h"
#include "ui/outputs/streamchips.h"
#include "ui/outputs/streammonitor.h"
#include "ui/outputs/streamstatuspanel.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tolv;

namespace {

// Gives the median time of one call of work in microseconds. Ten untimed calls come first, then
// 101 timed ones; the odd count leaves a true middle, the 51st figure after sorting. Work
// therefore runs 111 times in all, which matters to callers whose work changes state on each call.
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
    // Must come before the QApplication is constructed, since Qt picks its platform plugin there.
    // It also replaces a value set by the caller's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pin holds for the calling thread and is inherited by threads started later, so it comes
    // before the engine and the widgets are built.
    bench::pinToCores(1);
    fonts::ensureBundled();
    theme::apply(app);
    Engine engine(std::make_shared<ManualClock>(1000));
    for (int n = 0; n < 5; ++n) {
        // A fresh copy of the engine's current configuration on each pass, so setting slot n keeps
        // the destinations and labels given to the slots before it.
        OutputConfig config = engine.settings().outputs.config;
        config.streaming.streamSlots[size_t(n)].destination = QStringLiteral("YouTube Live");
        config.streaming.streamSlots[size_t(n)].label = QStringLiteral("채널 %1").arg(n + 1);
        engine.setOutputConfig(config);
    }

    // The monitor's clock, moved by hand. The monitor's callbacks hold references to now and
    // infos, so both are declared before it and outlive it.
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
    // The loop above ends on Reconnecting, so each slot needs this 201st status call to be Live
    // again; the check below still expects exactly 200 events.
    for (int n = 0; n < 5; ++n)
        engine.setStreamStatus(n, StreamStatus::Live, QString());
    // Each refresh is one second after the last; 62 of them leave room for the 61 samples the
    // check asks for.
    for (int i = 0; i < 62; ++i) {
        now += 1000;
        monitor.refreshNow();
    }
    for (int n = 0; n < 5; ++n) {
        const ui::StreamMonitor::Slot& slot = monitor.slot(n);
        // Stops with exit code 1 before a figure is printed, because a refresh over short
        // histories would look cheaper than the case being measured.
        if (slot.status != StreamStatus::Live || slot.samples.size() < 61 || slot.events.size() != 200) {
            std::fprintf(stderr, "slot %d is not live with a full history\n", n + 1);
            return 1;
        }
    }
    std::printf("stream monitor refresh 5 slots: %.0f us\n", medianUs([&] {
                    // Moves time on and changes the drop counts so that no run repeats the one
                    // before. Over the 111 calls the clock goes from 64000 to 175000.
                    now += 1000;
                    for (ui::StreamMonitor::Info& info : infos)
                        info.droppedFrames += 1;
                    monitor.refreshNow();
                }));

    QImage bar(1600, 22, QImage::Format_ARGB32_Premultiplied);
    std::printf("stream chips build+layout+paint 5 chips: %.0f us\n", medianUs([&] {
                    bar.fill(Qt::black);
                    // Created inside the work, so setting up and ending the painter count towards
                    // the figure.
                    QPainter painter(&bar);
                    const QList<ui::StreamChips::Chip> chips = ui::StreamChips::chipsFor(monitor, nullptr);
                    const ui::StreamChips::Layout layout =
                        ui::StreamChips::layout(chips, 1600, 22, ui::StreamChips::Level::Full);
                    // Goes by the rectangles the layout returned, and paints at the level it
                    // reports rather than assuming the one requested.
                    for (qsizetype i = 0; i < layout.rects.size(); ++i)
                        ui::StreamChips::paint(painter, chips[i], layout.rects[i], layout.level, i == 0);
                }));

    QList<platform::net::Link> links;
    for (int i = 0; i < 5; ++i) {
        platform::net::Link link;
        link.id = QStringLiteral("eth%1").arg(i);
        link.name = link.id;
        // Four wired links and, last, one Wi-Fi link with a signal of 70; the wired ones carry -1
        // instead. Only the first is the default route.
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
    // Slots are assigned once, outside the timed work; only building, laying out and painting the
    // chips are measured.
    map.assign(links);
    std::printf("network chips build+layout+paint 5 chips: %.0f us\n", medianUs([&] {
                    bar.fill(Qt::black);
                    QPainter painter(&bar);
                    QList<ui::netui::Chip> shown;
                    for (const ui::netui::Chip& chip : ui::netui::chipsFor(links, map, 5000)) {
                        // Inactive chips are dropped before the layout, which is given the count
                        // of shown, so index i means the same chip in shown and in layout.chips.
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
    // Checked after the resize, as the figure is meant for five rows at full density; otherwise
    // the program ends with exit code 1, the earlier figures already printed.
    if (panel.density() != ui::StreamStatusPanel::Density::Full || panel.rows().size() != 5) {
        std::fprintf(stderr, "the panel does not show five full rows\n");
        return 1;
    }
    QImage picture(230, 200, QImage::Format_ARGB32_Premultiplied);
    std::printf("stream status panel paint 5 rows: %.0f us\n", medianUs([&] {
                    picture.fill(Qt::black);
                    // Draws the panel straight into the image, which has the panel's own size,
                    // without the widget ever being shown.
                    panel.render(&picture);
                }));
    return 0;
}
