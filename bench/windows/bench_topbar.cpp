// bench_topbar: the top bar's save status and the autosave over a saved
// production of 1000 colour inputs (the most a production holds),
// offscreen on two cores, the median of 21 runs each:
//
//   presetDirty on the GUI thread, 1000 colour inputs: <ms> ms
//     the whole comparison with the saved baseline where it is asked
//     synchronously (the operator's own "save changes?" before a new,
//     open or quit);
//   top bar refresh after a change, 1000 colour inputs: GUI thread <ms> ms, shown <ms> ms later
//     the one-second tick after a change (an input renamed, and named back
//     the next run): what the tick holds the GUI thread, and when the
//     status shows the answer;
//   presetDirtyLater call, 1000 colour inputs: GUI thread <ms> ms
//     the asking itself: the production taken as preset data;
//   a change while the comparison runs: <ms> ms (none running: <ms> ms)
//     an input renamed right after the asking, beside the same change with
//     no comparison under way: what the asking leaves to the next change;
//   the digest and the bytes on the GUI thread, 1000 colour inputs: <ms> ms
//     the production's digest and the last preset's bytes made where they
//     are asked for (the close makes the bytes so);
//   autosave tick, 1000 colour inputs: GUI thread <ms> ms, written <ms> ms later
//   autosave tick unchanged: GUI thread <ms> ms, answered <ms> ms later
//     the 60-second autosave after an input was renamed, and again with
//     nothing changed since: what the tick holds the GUI thread, and when
//     the file is on the disk (or the digest found it unchanged).
//
// Goal: the refresh's and the autosave tick's GUI thread time at most 2 ms
// each (the frame clock's step is 16.7 ms at 59.94; the comparisons, the
// digest and the bytes run on the engine's other thread, the write on the
// autosave writer's); exit 1 when one is missed.
#include "app/areas.h"
#include "bench/benchcore.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/shell/autosavewriter.h"
#include "ui/shell/topbar.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;
constexpr int kInputs = 1000;

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until done() holds; false after 20 s without.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(10);
    while (!done()) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool rename(Engine& engine, int input, const QString& name)
{
    return engine.dispatch(QStringLiteral("SetInputName"), QString::number(input), name).ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::pinToCores(2);
    fonts::ensureBundled();
    theme::apply(app);
    app::installStandardAreas();

    Engine engine(std::make_shared<ManualClock>(1000));
    for (int i = 0; i < kInputs; ++i) {
        if (!engine
                 .dispatch(QStringLiteral("AddInput"), QString(),
                           QStringLiteral("Colour|#%1").arg(i * 4099 % 0xffffff, 6, 16, QLatin1Char('0')))
                 .ok) {
            std::printf("cannot add input %d\n", i + 1);
            return 1;
        }
    }
    QTemporaryDir dir;
    if (!engine.dispatch(QStringLiteral("SavePreset"), QString(), dir.filePath(QStringLiteral("bench.zevo"))).ok) {
        std::printf("cannot save the preset\n");
        return 1;
    }
    const QString original = engine.state().inputs.first().title;
    const QString unchanged = ui::TopBar::savedAgoText(0);
    const QString notSaved = QStringLiteral("저장 안 됨"); // no translator installed

    std::vector<double> sync;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (engine.presetDirty()) {
            std::printf("the saved production reads as changed\n");
            return 1;
        }
        sync.push_back(msSince(timer));
    }
    std::printf("presetDirty on the GUI thread, %d colour inputs: %.1f ms\n", kInputs, bench::median(sync));

    ui::TopBar bar;
    bar.resize(1600, 28);
    bar.show();
    bar.watchPreset(engine);
    if (!waitFor([&] { return bar.statusText() == unchanged; })) {
        std::printf("the top bar never read as saved\n");
        return 1;
    }
    std::vector<double> ticks;
    std::vector<double> shown;
    for (int run = 0; run < kRuns; ++run) {
        const bool changed = run % 2 == 0;
        if (!rename(engine, 1, changed ? QStringLiteral("Renamed") : original) || !bar.refreshDue()) {
            std::printf("the rename left no refresh due\n");
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        bar.statusTick();
        ticks.push_back(msSince(timer));
        const QString expected = changed ? notSaved : unchanged;
        if (!waitFor([&] { return bar.statusText() == expected; })) {
            std::printf("the top bar never showed \"%s\"\n", qPrintable(expected));
            return 1;
        }
        shown.push_back(msSince(timer));
    }
    const double tickMs = bench::median(ticks);
    std::printf("top bar refresh after a change, %d colour inputs: GUI thread %.2f ms, shown %.0f ms later\n", kInputs,
                tickMs, bench::median(shown));

    QObject receiver;
    std::vector<double> asks;
    std::vector<double> during;
    std::vector<double> idle;
    for (int run = 0; run < kRuns; ++run) {
        bool answered = false;
        QElapsedTimer timer;
        timer.start();
        engine.presetDirtyLater(&receiver, [&answered](bool) { answered = true; });
        asks.push_back(msSince(timer));
        timer.restart();
        rename(engine, 2, QStringLiteral("During %1").arg(run));
        during.push_back(msSince(timer));
        if (!waitFor([&] { return answered; })) {
            std::printf("presetDirtyLater never answered\n");
            return 1;
        }
        timer.restart();
        rename(engine, 2, QStringLiteral("Idle %1").arg(run));
        idle.push_back(msSince(timer));
    }
    std::printf("presetDirtyLater call, %d colour inputs: GUI thread %.2f ms\n", kInputs, bench::median(asks));
    std::printf("a change while the comparison runs: %.2f ms (none running: %.2f ms)\n", bench::median(during),
                bench::median(idle));

    std::vector<double> made;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray digest = QCryptographicHash::hash(engine.presetContent(), QCryptographicHash::Sha1);
        const QByteArray bytes = engine.lastPresetBytes();
        made.push_back(msSince(timer));
        if (digest.isEmpty() || bytes.isEmpty())
            return 1;
    }
    std::printf("the digest and the bytes on the GUI thread, %d colour inputs: %.1f ms\n", kInputs,
                bench::median(made));

    const QString last = dir.filePath(QStringLiteral("LastPreset.zevo"));
    ui::AutosaveWriter writer(&receiver);
    bool failed = false;
    const ui::AutosaveWriter::Done done = [&failed](bool ok, const QString&) { failed = failed || !ok; };
    std::vector<double> autosaves;
    std::vector<double> written;
    std::vector<double> unchangedTicks;
    std::vector<double> answered;
    for (int run = 0; run < kRuns; ++run) {
        rename(engine, 3, QStringLiteral("Autosave %1").arg(run));
        QFile::remove(last);
        QElapsedTimer timer;
        timer.start();
        if (!writer.autosave(engine, last, done)) {
            std::printf("the autosave before never ended\n");
            return 1;
        }
        autosaves.push_back(msSince(timer));
        if (!waitFor([&] { return !writer.busy(); }) || failed || !QFileInfo::exists(last)) {
            std::printf("the autosave wrote no file\n");
            return 1;
        }
        written.push_back(msSince(timer));

        QFile::remove(last);
        timer.restart();
        writer.autosave(engine, last, done);
        unchangedTicks.push_back(msSince(timer));
        if (!waitFor([&] { return !writer.busy(); }) || QFileInfo::exists(last)) {
            std::printf("the unchanged autosave wrote again\n");
            return 1;
        }
        answered.push_back(msSince(timer));
    }
    const double autosaveMs = bench::median(autosaves);
    std::printf("autosave tick, %d colour inputs: GUI thread %.2f ms, written %.0f ms later\n", kInputs, autosaveMs,
                bench::median(written));
    std::printf("autosave tick unchanged: GUI thread %.2f ms, answered %.0f ms later\n",
                bench::median(unchangedTicks), bench::median(answered));

    bool missed = false;
    if (tickMs > 2.0) {
        std::printf("  goal: the refresh within 2 ms of the GUI thread\n");
        missed = true;
    }
    if (autosaveMs > 2.0) {
        std::printf("  goal: the autosave tick within 2 ms of the GUI thread\n");
        missed = true;
    }
    return missed ? 1 : 0;
}
