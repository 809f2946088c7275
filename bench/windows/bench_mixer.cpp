// The audio mixer panel offscreen on one core: a 1600 x 900 panel with 40
// input strips, the master and seven buses. Prints the microseconds of one
// meter update (the engine's metersChanged with new levels and the paint
// it causes), of one full repaint and of one relayout with 100 inputs, each
// the median of 200 rounds, the full repaints that 120 meter ticks cause,
// and the share of a 59.94 Hz frame the meter updates take; then one step
// of a fader drag with the input's audio window open (the mouse move, the
// call, the engine's change, the panel's relayout and repaint and the
// window's refresh) and one refresh of that window (7 buses).
// Goals: at most 2000, 8000 and 500 us, 0 full repaints, at most 15 %;
// at most 3000 us a drag step, 2000 us a window refresh.
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/audio/audiowindow.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tolv;

namespace {

double medianUs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return ns.empty() ? 0.0 : double(ns[ns.size() / 2]) / 1000.0;
}

void addSoundInputs(Engine& engine, const QTemporaryDir& dir, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("input %1.mp4").arg(engine.state().inputs.size() + 1));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + path);
    }
}

AudioMeterSnapshot levels(const Engine& engine, int round)
{
    AudioMeterSnapshot snapshot;
    int i = 0;
    for (const InputItem& input : engine.state().inputs) {
        const float level = float((round * 7 + i++ * 13) % 100 + 1) / 100.0f;
        snapshot.inputs.insert(input.key, {level, level * 0.8f, level, level});
    }
    snapshot.master = {0.7f, 0.6f};
    snapshot.busLeft.fill(0.5f);
    snapshot.busRight.fill(0.4f);
    return snapshot;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    QTemporaryDir dir;
    Engine engine(std::make_shared<ManualClock>(1000));
    engine.newProduction();
    Settings settings = engine.settings();
    settings.audio.busDevices = QStringLiteral("default|default|default|default|default|default|default");
    engine.setSettings(settings);
    addSoundInputs(engine, dir, 40);
    ui::PanelContext context(engine);
    ui::AudioMixerPanel panel(context);
    panel.resize(1600, 900);
    panel.show();
    QCoreApplication::processEvents();

    constexpr int kRounds = 200;
    std::vector<qint64> meterNs;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        const AudioMeterSnapshot snapshot = levels(engine, round);
        const int before = panel.meterPaints();
        timer.start();
        engine.updateAudioMeters(snapshot);
        QCoreApplication::processEvents();
        meterNs.push_back(timer.nsecsElapsed());
        if (panel.meterPaints() == before) {
            std::printf("a meter update caused no meter paint\n");
            return 1;
        }
    }

    std::vector<qint64> fullNs;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        panel.repaint();
        fullNs.push_back(timer.nsecsElapsed());
    }

    const int fullBefore = panel.fullPaints();
    for (int round = 0; round < 120; ++round) {
        engine.updateAudioMeters(levels(engine, round));
        QCoreApplication::processEvents();
    }
    const int fullForTicks = panel.fullPaints() - fullBefore;

    // A drag of the first input's fader, one whole step a move, with its
    // audio window open.
    const QUuid firstKey = engine.state().inputs.at(2).key;
    const QString firstId = firstKey.toString(QUuid::WithoutBraces);
    ui::AudioSettingsWindow* window = ui::AudioSettingsWindow::openFor(context, firstKey, nullptr);
    engine.dispatch(QStringLiteral("SetVolume"), firstId, QStringLiteral("50"));
    QCoreApplication::processEvents();
    const QRect fader = panel.controlRectForTest(firstId, QStringLiteral("fader"));
    const QRect handle = panel.controlRectForTest(firstId, QStringLiteral("handle"));
    auto mouse = [&](QEvent::Type type, int x) {
        const QPointF at(x, fader.center().y());
        QMouseEvent event(type, at, panel.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &event);
    };
    const int grabX = handle.center().x();
    mouse(QEvent::MouseButtonPress, grabX);
    const int grab = grabX - (fader.left() + fader.width() / 2 - 1);
    std::vector<qint64> dragNs;
    for (int round = 0; round < kRounds; ++round) {
        const int position = 20 + round % 60;
        const int x = fader.left() + int(std::lround(position * fader.width() / 100.0)) + grab;
        timer.start();
        mouse(QEvent::MouseMove, x);
        QCoreApplication::processEvents();
        dragNs.push_back(timer.nsecsElapsed());
    }
    mouse(QEvent::MouseButtonRelease, grabX);
    if (std::lround(engine.input(firstKey)->volume) != 20 + (kRounds - 1) % 60) {
        std::printf("the fader drag did not follow the mouse\n");
        return 1;
    }
    std::vector<qint64> refreshNs;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        window->refresh();
        refreshNs.push_back(timer.nsecsElapsed());
    }
    delete window;

    addSoundInputs(engine, dir, 100 - int(engine.state().inputs.size()) + 2);
    QCoreApplication::processEvents();
    std::vector<qint64> layoutNs;
    for (int round = 0; round < kRounds; ++round) {
        timer.start();
        panel.relayout();
        layoutNs.push_back(timer.nsecsElapsed());
    }

    const double meterUs = medianUs(meterNs);
    std::printf("mixer strips at the relayout: %d\n", int(panel.stripsForTest().size()));
    std::printf("mixer meter repaint 40 inputs: %.0f us\n", meterUs);
    std::printf("mixer full repaint 40 inputs: %.0f us\n", medianUs(fullNs));
    std::printf("mixer relayout 100 inputs: %.0f us\n", medianUs(layoutNs));
    std::printf("mixer full repaints per 120 meter ticks: %d\n", fullForTicks);
    std::printf("mixer share of a 59.94 Hz frame: %.1f %%\n", meterUs / (1e6 / 59.94) * 100.0);
    std::printf("mixer fader drag step: %.0f us\n", medianUs(dragNs));
    std::printf("audio window refresh: %.0f us\n", medianUs(refreshNs));
    return 0;
}
