// The settings folder's tool work on one core, offscreen, median of 101
// runs: one on-monitor alerts check ("alerts check: X us"; goal at most
// 100, it runs four times a second on the GUI thread); one statistics
// refresh over 50 video inputs with audio sources, five stream rows, four
// SRT outputs and a vision table of 10 rows ("statistics refresh 50
// inputs: X us"; goal at most 5000, once a second even while hidden); and
// the diagnostics match of 500 process names ("diagnostics match 500
// processes: X us"; goal at most 2000).
#include "ai/vision/analyzer.h"
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "ui/settings/alertsmonitor.h"
#include "ui/settings/diagnosticsdialog.h"
#include "ui/settings/statisticsdialog.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 101;

template <class F> double medianUs(F&& run)
{
    std::vector<double> us;
    QElapsedTimer timer;
    for (int i = 0; i < kRuns; ++i) {
        timer.start();
        run(i);
        us.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return bench::median(us);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToOneCore();
    fonts::ensureBundled();
    theme::apply(app);

    auto clock = std::make_shared<ManualClock>(1000);
    Engine engine(clock);
    engine.newProduction();
    Settings settings = engine.settings();
    settings.alerts.volume = true;
    settings.alerts.fadeToBlack = true;
    settings.alerts.noRecording = true;
    for (int i = 0; i < kSrtOutputs; ++i)
        settings.outputs.config.net[size_t(i)].srt = true;
    engine.setSettings(settings);

    // Alerts: a quiet master, fade to black going on and off.
    ui::AlertsMonitor monitor(engine);
    const double alerts = medianUs([&](int i) {
        if (i % 10 == 0)
            engine.toggleFadeToBlack();
        clock->advance(250);
        monitor.check();
    });

    // Statistics: 50 video inputs, each an audio source of the mixer.
    PresetData data = engine.presetData();
    QList<QUuid> keys;
    for (int i = 0; i < 50; ++i) {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = InputType::Video;
        item.title = QStringLiteral("Clip %1").arg(i + 1);
        data.inputs.append(item);
        keys << item.key;
    }
    engine.loadPresetData(data, QString());
    media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), [] { return qint64(0); });
    std::vector<std::shared_ptr<audio::AudioRing>> rings;
    for (const QUuid& key : keys)
        rings.push_back(audio.mixer().addSource(key, QStringLiteral("Clip")));
    for (int i = 0; i < kSrtOutputs; ++i)
        engine.setSrtOutputStatus(i, true, QString());
    vision::VisionService service;
    service.setAnalyzerFactory([](QString* error) {
        *error = QStringLiteral("no model");
        return std::unique_ptr<vision::Analyzer>();
    });
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (int i = 0; i < 10; ++i) {
        service.setAnalysed(keys.at(i), 5);
        service.submit(keys.at(i), picture);
    }
    service.waitIdle(5000);

    ui::PanelContext context(engine);
    context.provide(&audio);
    ui::StatisticsDialog window(context);
    ui::StatisticsDialog::OutputFeeds feeds;
    feeds.streamInfo = [](int slot) {
        media::OutputManager::StreamInfo info;
        info.status = StreamStatus::Live;
        info.destination = QStringLiteral("Custom");
        info.url = slot % 2 ? QStringLiteral("srt://example.net:9000") : QStringLiteral("rtmp://example.net/live");
        info.encoder = QStringLiteral("libx264");
        info.frames = 9000;
        info.liveMs = 300000;
        info.kbps = 2500;
        info.bytes = 1 << 26;
        return info;
    };
    window.setOutputFeeds(feeds);
    const double statistics = medianUs([&](int) { window.refresh(); });
    if (window.overviewRowCount() != 51 || window.encoderRowCount() != 9 || window.srtRowCount() != 6
        || window.visionRowCount() != 10)
        std::printf("statistics rows differ: %d %d %d %d\n", window.overviewRowCount(), window.encoderRowCount(),
                    window.srtRowCount(), window.visionRowCount());

    // Diagnostics: 500 names, a few of them known programs.
    QStringList names;
    for (int i = 0; i < 500; ++i)
        names << (i % 100 == 7 ? QStringLiteral("Boom 3D") : QStringLiteral("process-%1").arg(i));
    int found = 0;
    const double match = medianUs([&](int) { found = int(ui::DiagnosticsDialog::findInterfering(names).size()); });
    if (found != 1)
        std::printf("diagnostics found %d\n", found);

    std::printf("alerts check: %.1f us\n", alerts);
    std::printf("statistics refresh 50 inputs: %.1f us\n", statistics);
    std::printf("diagnostics match 500 processes: %.1f us\n", match);
    return 0;
}
