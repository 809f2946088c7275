// The replay panel offscreen on one core over a replay session with 8
// cameras: the event table rebuilt whole for 500 and 2000 events (with the
// column resize), updateControls and updateTime when nothing changed (no
// style sheet, text or scrub bar repaint). Prints the median of 11 runs:
//   replay rebuildTable <N> events, 8 cameras: X ms   (goals 15 and 60)
//   replay updateControls unchanged: X us              (goal 300)
//   replay updateTime unchanged: X us                  (goal 100)
//   replay refreshBars 4 h 8 cameras: X ms             (goal 50)
// The last one is the session form's bars on a folder change in the
// add-input page, over a generated 4-hour, 8-camera session folder of
// index files only (20-minute segments at 59.94 frames a second): the time
// on the GUI thread, the folder scan running on the pool; the scan's own
// time follows as "replay bars scan 4 h 8 cameras: X ms" (no goal).
#include "bench/benchcore.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/replaysession.h"
#include "i18n/fonts.h"
#include "replay/replayarea.h"
#include "replay/recordings/replayreader.h"
#include "replay/recordings/replaystorage.h"
#include "replay/sessionfile.h"
#include "ui/replay/replaypanel.h"
#include "ui/replay/replaysessionform.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr qint64 kFirst = 1'700'000'000'000;

// A session of n events in list 1, cameras 1 to 8 fed by outputs and clips.
void prepare(const QString& folder, int n)
{
    QDir().mkpath(folder);
    ReplayState state;
    state.config.folder = folder;
    state.tags = {QStringLiteral("Goal"), QStringLiteral("Foul")};
    for (int i = 0; i < n; ++i) {
        ReplayEvent e;
        e.id = i;
        e.inMs = kFirst + i * 1000;
        e.outMs = e.inMs + 4000;
        e.cameras = quint32(1 + (i % 7));
        e.text = QStringLiteral("Event %1").arg(i);
        e.tags = {QStringLiteral("Goal")};
        state.lists[0].events.append(e);
    }
    state.nextEventId = n;
    replay::saveSession(state);
}

// Index files of hours of recording for cameras 1 to cameras, in 20-minute
// segments at 59.94 frames a second; the data files stay empty.
void prepareIndexes(const QString& folder, int hours, int cameras)
{
    QDir().mkpath(replay::dataFolder(folder));
    const double frameMs = 1001.0 / 60.0;
    const qint64 segmentMs = 20 * 60 * 1000;
    for (int camera = 1; camera <= cameras; ++camera) {
        for (qint64 start = 0; start < qint64(hours) * 3600 * 1000; start += segmentMs) {
            const QString base = replay::segmentBaseName(kFirst + start, camera);
            const QString data = folder + u'/' + base + QStringLiteral(".mjpg");
            QFile(data).open(QIODevice::WriteOnly);
            QByteArray index("ZRVI");
            const auto put32 = [&index](qint32 v) {
                char b[4];
                qToLittleEndian(v, b);
                index.append(b, 4);
            };
            const auto put64 = [&index](qint64 v) {
                char b[8];
                qToLittleEndian(v, b);
                index.append(b, 8);
            };
            put32(1);
            put32(1920);
            put32(1080);
            put32(59940);
            const QByteArray path = data.toUtf8();
            put32(qint32(path.size()));
            index.append(path);
            const qint64 frames = qint64(segmentMs / frameMs);
            for (qint64 f = 0; f < frames; ++f) {
                put64((kFirst + start) * 1000 + qint64(f * frameMs * 1000));
                put64(f * 100'000);
                put32(100'000);
                put32(0);
            }
            QFile file(replay::dataFolder(folder) + u'/' + base + QStringLiteral(".mjpg.vidx"));
            file.open(QIODevice::WriteOnly);
            file.write(index);
        }
    }
}

double medianUs(const std::function<void()>& run, int runs = 11, int inner = 1)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        timer.start();
        for (int i = 0; i < inner; ++i)
            run();
        times.push_back(timer.nsecsElapsed() / 1e3 / inner);
    }
    return bench::median(times);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToOneCore();
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) { return std::make_unique<replay::ReplayArea>(context); }});
    QTemporaryDir dir;
    const QString cameras = QStringLiteral("|Camera1=Output1|Camera2=Output2|Camera3=Output3|Camera4=Output4"
                                           "|Camera5=Clips|Camera6=Output1|Camera7=Output2|Camera8=Clips");
    for (int n : {500, 2000}) {
        Engine engine;
        ui::PanelContext context(engine);
        const QString folder = dir.path() + QStringLiteral("/s%1").arg(n);
        prepare(folder, n);
        replay::ReplayPanel panel(context);
        if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Replay|") + folder + cameras).ok) {
            std::fprintf(stderr, "no replay session\n");
            return 1;
        }
        replaySession(engine)->reportReplayRange(kFirst, kFirst + qint64(n) * 1000 + 10'000);
        panel.resize(1400, 800);
        panel.show();
        QCoreApplication::processEvents();
        std::printf("replay rebuildTable %d events, %d cameras: %.1f ms\n", n, panel.cameraCount(),
                    medianUs([&] { panel.rebuildTable(); }) / 1000);
        if (n == 500) {
            panel.updateControls();
            panel.updateTime();
            QCoreApplication::processEvents();
            std::printf("replay updateControls unchanged: %.1f us\n",
                        medianUs([&] { panel.updateControls(); }, 11, 100));
            std::printf("replay updateTime unchanged: %.1f us\n", medianUs([&] { panel.updateTime(); }, 11, 100));
        }
    }
    {
        Engine engine;
        const QString folder = dir.path() + QStringLiteral("/bars");
        prepareIndexes(folder, 4, 8);
        replay::ReplaySessionForm form(engine, replay::ReplaySessionForm::Mode::AddInputPage);
        form.setFolder(folder);
        std::printf("replay refreshBars 4 h 8 cameras: %.1f ms\n", medianUs([&] { form.refreshBars(); }) / 1000);
        QThreadPool::globalInstance()->waitForDone();
        std::printf("replay bars scan 4 h 8 cameras: %.1f ms\n", medianUs([&] {
                        replay::ReplayReader reader(folder);
                        reader.refresh();
                        reader.bytesOnDisk();
                    }) / 1000);
    }
    return 0;
}
