// The streaming status dialog offscreen, as it refreshes once a second while
// five streams run and its slot's log rolls at 1000 lines: every refresh
// builds the five status lines and, the log having grown by one line,
// replaces the log view. Prints the median of 5 runs of 20 refreshes each:
// "stream status refresh 5 slots 1000 log lines: X us". Goal on one core:
// at most 2,000.
// The output controls' footer refresh with five live slots ("footer refresh
// 5 slots: X us", goal 300) and the multi-recorder dialog's table rebuilt
// and refreshed with 20 sources, the four outputs and 16 cameras
// ("multi-recorder table refresh 20 sources: X us", goal 3,000).
// The settings window's output routing page built with its six rows, the
// multiview buttons and the layout icons over 16 inputs ("output routing
// page build: X ms", goal 30), and the audio outputs page made and loaded
// with seven buses on, the device list already read ("audio outputs page
// load: X ms", goal 10).
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "ui/audio/audiosettingspages.h"
#include "ui/outputs/outputsettingspages.h"
#include "ui/outputs/outputui.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/streamingstatusdialog.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tolv;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToCores(1);
    fonts::ensureBundled();
    theme::apply(app);
    Engine engine(std::make_shared<ManualClock>(1000));

    std::array<media::OutputManager::StreamInfo, 5> infos{};
    for (int n = 0; n < 5; ++n) {
        media::OutputManager::StreamInfo& info = infos[size_t(n)];
        info.status = StreamStatus::Live;
        info.url = QStringLiteral("rtmp://live.example.net/app/••••");
        info.encoder = QStringLiteral("libx264 (software)");
        info.kbps = 2500.4;
    }
    QList<QString> log;
    qint64 next = 0;
    auto grow = [&log, &next] {
        log.append(QStringLiteral("2026-01-01 12:00:00.000, frame=%1 fps=60 q=23.0 size=%2kB bitrate=2500.1kbits/s")
                       .arg(next)
                       .arg(next * 3));
        ++next;
        while (log.size() > 1000)
            log.removeFirst();
    };
    for (int i = 0; i < 1000; ++i)
        grow();
    ui::StreamingStatusDialog::Source source{
        [&infos](int slot) { return slot >= 0 && slot < 5 ? infos[size_t(slot)] : media::OutputManager::StreamInfo(); },
        [&log](int) { return log; }};
    ui::StreamingStatusDialog dialog(engine, source, 0);
    dialog.show();
    QCoreApplication::processEvents();

    constexpr int kRuns = 5;
    constexpr int kRefreshes = 20;
    std::vector<double> runs;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        qint64 ns = 0;
        for (int i = 0; i < kRefreshes; ++i) {
            grow();
            for (auto& info : infos) {
                info.frames += 60;
                info.liveMs += 1000;
            }
            timer.start();
            dialog.refresh();
            ns += timer.nsecsElapsed();
            QCoreApplication::processEvents();
        }
        runs.push_back(double(ns) / kRefreshes / 1000.0);
    }
    if (dialog.logReplacements() != 1 + kRuns * kRefreshes)
        std::printf("the log view was not replaced on every change\n");
    std::printf("stream status refresh 5 slots 1000 log lines: %.0f us\n", bench::median(runs));

    // Runs `step` 20 times per run and answers the median of the runs' mean
    // in microseconds.
    const auto measure = [&timer](const std::function<void()>& step) {
        std::vector<double> means;
        for (int run = 0; run < kRuns; ++run) {
            qint64 ns = 0;
            for (int i = 0; i < kRefreshes; ++i) {
                timer.start();
                step();
                ns += timer.nsecsElapsed();
                QCoreApplication::processEvents();
            }
            means.push_back(double(ns) / kRefreshes / 1000.0);
        }
        return bench::median(means);
    };

    for (int slot = 0; slot < 5; ++slot)
        engine.setStreamStatus(slot, StreamStatus::Live, QString());
    ui::OutputUi outputs(engine, nullptr, nullptr);
    int lit = 0;
    QObject::connect(&outputs, &ui::OutputUi::footerStatus, [&lit](const QColor&, int live, bool, bool) { lit = live; });
    const double footer = measure([&outputs] { outputs.refresh(); });
    if (lit != 5)
        std::printf("the footer did not count five live slots\n");
    std::printf("footer refresh 5 slots: %.1f us\n", footer);

    PresetData data = engine.presetData();
    for (int n = 0; n < 16; ++n) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Camera;
        item.title = QStringLiteral("Camera %1").arg(n + 1);
        data.inputs.append(item);
    }
    engine.loadPresetData(data, QString());
    ui::RazuzOvurovDialog recorder(engine, nullptr);
    recorder.show();
    QCoreApplication::processEvents();
    const double table = measure([&recorder] { recorder.rebuildRows(); });
    std::printf("multi-recorder table refresh 20 sources: %.0f us\n", table);

    // Built once per settings window; each run builds a few pages.
    const auto measureMs = [&timer](const std::function<void()>& step) {
        std::vector<double> means;
        for (int run = 0; run < kRuns; ++run) {
            constexpr int kBuilds = 5;
            qint64 ns = 0;
            for (int i = 0; i < kBuilds; ++i) {
                timer.start();
                step();
                ns += timer.nsecsElapsed();
                QCoreApplication::processEvents();
            }
            means.push_back(double(ns) / kBuilds / 1e6);
        }
        return bench::median(means);
    };
    QDialog window;
    const double routing = measureMs([&engine, &window] { ui::OutputsSettingsPage page(engine, &window); });
    std::printf("output routing page build: %.1f ms\n", routing);

    Settings audio = engine.settings();
    for (int bus = 1; bus <= 7; ++bus) {
        setAudioBusDevice(audio, bus, bus % 2 ? QStringLiteral("enabled") : QStringLiteral("default"));
        setAudioBusChannels(audio, bus, QStringLiteral("%1 + %2").arg(2 * bus - 1).arg(2 * bus));
    }
    { ui::AudioOutputsPage first; } // reads the device list
    const double load = measureMs([&audio] {
        ui::AudioOutputsPage page;
        page.load(audio);
    });
    std::printf("audio outputs page load: %.1f ms\n", load);
    return 0;
}
