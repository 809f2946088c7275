// The desk as start-up builds it, with the CPU renderer's frame clock at
// 59.94 and a recording going, while each window and dialog of the desk is
// opened, switched through and closed in turn, as the operator's buttons,
// menus and keys do. For each window it prints
//
//     window <name>: longest tick delay <ms>, late ticks <n>
//
// (the delay of a frame step past its ideal time; a late tick starts after
// the next one was due), and first, with nothing open,
//
//     main window: longest GUI-thread stall <ms>, longest tick delay <ms>, late ticks <n>
//
// (the stall: the widest gap between turns of a 1 ms timer, less that
// millisecond). Every GUI-thread job over 16 ms that the watchdog
// (ui/kit/guiwatchdog.h) saw the frame clock wait for is printed as a
// failing line:
//
//     FAIL <window>: GUI thread held <ms> ms: <event> to <receiver> in window "<title>" (the frame clock waited)
//
// and so is every window over the goal. A job over 16 ms inside which the
// clock caught up (RenderEngine::catchUp) holds the window, not the clock:
// it is printed as "long job <window>: ...", which is no failure. Goals, pinned to two cores of a
// quiet machine (`taskset -c 2,3`): every window's longest delay at most
// 16.7 ms and no late tick; the main window's stall at most 12 ms. The exit
// code is 1 when a goal was missed.
//
// Run it under a display (`xvfb-run -a -s "-screen 0 1920x1080x24"`) for the
// window system's part; offscreen it measures the windows' own work only.
// Options: --clip FILE (a video on programme, looped, instead of colour
// bars under a title), --only NAME[,NAME...] (those windows), --dwell MS
// (the time each page stays, 250 by default), --keep DIR (the recording is
// kept there), --gpu (the GPU compositor's section, below).
//
// The GPU compositor's section (--gpu) runs the same desk on the GPU
// compositor at 1280x720 and 29.97 fps, a software rasterizer included
// (under xvfb-run: offscreen neither OpenGL nor Vulkan starts). Such a
// device may make late ticks with no window open, so there a window's goal
// is to add none beyond that: its lines name the section,
//
//     window <name> (gpu): longest tick delay <ms>, late ticks <n>, skipped ticks <n>, added late ticks <n>
//
// where a skipped tick is one the clock never ran (a step that overran its
// interval, as a software rasterizer's may, restarts the clock), and the
// added ones are the late and skipped ticks beyond their rate with no
// window open (the main window at the start and 5 s after the windows)
// over the window's own time; a window that adds any fails.
#include "app/settingslocation.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "engine/settings/settings.h"
#include "media/cameradevices.h"
#include "platform/sysinfo.h"
#include "render/renderengine.h"
#include "ui/replay/replaypanel.h"
#include "ui/call/callui.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputtabs/inputsettingsdialog.h"
#include "ui/kit/display.h"
#include "ui/kit/guiwatchdog.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/newspeopledialog.h"
#include "ui/settings/functionpicker.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/shortcutdialog.h"
#include "ui/shell/footerbar.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/topbar.h"
#include "ui/titles/titleeditor.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QFileDialog>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

using namespace tolv;

namespace {

// What one window cost the frame clock.
struct Phase {
    QString name;
    double longestDelayMs = 0.0;
    int lateTicks = 0;
    QElapsedTimer since; // from the phase's start
    double seconds = 0.0;  // how long it ran
    quint64 skippedAtStart = 0; // the render engine's skipped ticks then
    int skippedTicks = 0;       // ticks lost in it (a step that overran)
    QStringList held;     // long jobs the frame clock waited for
    QStringList longJobs; // long jobs it ran inside (catch-up steps)
};

// Steps run one after the other, each on a timer of its own after its own
// wait. The next step is armed before a step runs, so a step that runs a
// modal dialog (an event loop of its own) is followed inside that loop.
// Each step's timer is named after the step ("settings: page 3"), which is
// how the watchdog names a step that held the GUI thread.
class Script : public QObject {
public:
    // The name the next steps get, with their number.
    void name(const QString& window)
    {
        window_ = window;
        count_ = 0;
    }
    void add(int waitMs, std::function<void()> run, const QString& what = QString())
    {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(waitMs);
        timer->setObjectName(window_ + QStringLiteral(": ") + (what.isEmpty() ? QStringLiteral("step %1").arg(++count_) : what));
        connect(timer, &QTimer::timeout, this, [this, run = std::move(run)] {
            arm();
            run();
        });
        steps_.push_back(timer);
    }
    void start(std::function<void()> done)
    {
        done_ = std::move(done);
        arm();
    }

private:
    void arm()
    {
        if (next_ >= steps_.size()) {
            QTimer::singleShot(0, this, [this] { done_(); });
            return;
        }
        steps_[next_++]->start();
    }

    std::vector<QTimer*> steps_;
    std::size_t next_ = 0;
    QString window_;
    int count_ = 0;
    std::function<void()> done_;
};

template <class T> T* modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// The widest gap between turns of a 1 ms timer while it runs.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            if (last_ >= 0)
                longestMs_ = std::max(longestMs_, double(now - last_) / 1e6 - 1.0);
            last_ = now;
        });
    }
    void start()
    {
        clock_.start();
        last_ = -1;
        longestMs_ = 0.0;
        timer_.start();
    }
    double stop()
    {
        timer_.stop();
        return std::max(0.0, longestMs_);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = -1;
    double longestMs_ = 0.0;
};

// The rows of a page list, each chosen in turn as a click does.
void addRows(Script& script, int dwell, const std::function<QListWidget*()>& list, int rows)
{
    for (int row = 0; row < rows; ++row) {
        script.add(
            dwell,
            [list, row] {
                if (QListWidget* widget = list())
                    widget->setCurrentRow(row);
            },
            QStringLiteral("page %1").arg(row));
    }
}

// The list of a window's pages: its first list widget with count rows.
QListWidget* pageList(QWidget* window, int count)
{
    if (!window)
        return nullptr;
    for (QListWidget* list : window->findChildren<QListWidget*>()) {
        if (list->count() == count)
            return list;
    }
    return nullptr;
}

// Each tab of the window's first tab widget in turn.
void addTabs(Script& script, int dwell, const std::function<QWidget*()>& window, int tabs)
{
    for (int tab = 0; tab < tabs; ++tab) {
        script.add(
            dwell,
            [window, tab] {
                QWidget* shown = window();
                QTabWidget* widget = shown ? shown->findChild<QTabWidget*>() : nullptr;
                if (widget && tab < widget->count())
                    widget->setCurrentIndex(tab);
            },
            QStringLiteral("tab %1").arg(tab));
    }
}

// The CPU seconds of the process's busiest threads, by name, busiest first:
// what shared the two cores with the GUI thread.
QString busiestThreads(int count)
{
    QHash<QString, double> byName;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            continue;
        const QStringList fields = line.mid(close + 2).split(QLatin1Char(' '));
        if (fields.size() < 13)
            continue;
        // utime and stime are the 14th and 15th fields of the line.
        const QString name = task.toLongLong() == getpid() ? QStringLiteral("GUI thread") : line.mid(open + 1, close - open - 1);
        byName[name] += (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    }
    QList<std::pair<double, QString>> sorted;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        sorted.append({it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList out;
    for (int i = 0; i < std::min(count, int(sorted.size())); ++i)
        out << QStringLiteral("%1 %2 s").arg(sorted.at(i).second).arg(sorted.at(i).first, 0, 'f', 1);
    return out.join(QStringLiteral(", "));
}

QString text(const FunctionResult& result)
{
    return result.ok ? QString() : result.message;
}

// The GPU compositor's section (--gpu): the master size and rate it runs
// at, written into the run's settings before start-up reads them, and its
// report.
namespace gpu {

const QSize kSize(1280, 720);
constexpr double kRate = 29.97;
// The phase with no window open after the windows.
constexpr const char* kNoWindow = "no window";

void prepareSettings(const QString& folder)
{
    app::useSettingsFolder(folder);
    Settings settings = Settings::load();
    settings.display.outputSize = kSize;
    settings.display.frameRate = kRate;
    QString error;
    if (!settings.save(&error))
        std::fprintf(stderr, "bench_windows --gpu: settings: %s\n", qPrintable(error));
}

// Prints the section's lines; the number of failures.
int report(const std::deque<Phase>& phases, double mainStallMs, const FrameTimings& timings)
{
    // What a full step costs the GUI thread on this device, drawing with
    // the read-back and presenting the monitors.
    if (timings.ticks > 0)
        std::printf("gpu frame step: render %.1f ms, present %.1f ms a tick (%llu full steps)\n",
                    timings.renderMs / double(timings.ticks), timings.presentMs / double(timings.ticks),
                    static_cast<unsigned long long>(timings.ticks));
    // The late and skipped ticks a second with no window open: the main
    // window's at the start and the stretch after the windows.
    const auto alone = [](const Phase& phase) {
        return phase.name == QLatin1String("main window") || phase.name == QLatin1String(kNoWindow);
    };
    const auto missed = [](const Phase& phase) { return phase.lateTicks + phase.skippedTicks; };
    int aloneMissed = 0;
    double aloneSeconds = 0.0;
    for (const Phase& phase : phases) {
        if (alone(phase)) {
            aloneMissed += missed(phase);
            aloneSeconds += phase.seconds;
        }
    }
    const double perSecond = aloneSeconds > 0.0 ? aloneMissed / aloneSeconds : 0.0;
    int failed = 0;
    for (const Phase& phase : phases) {
        if (phase.name == QLatin1String("main window")) {
            std::printf("main window (gpu): longest GUI-thread stall %.1f ms, longest tick delay %.1f ms, late ticks %d, "
                        "skipped ticks %d in %.1f s\n",
                        mainStallMs, phase.longestDelayMs, phase.lateTicks, phase.skippedTicks, phase.seconds);
        } else if (alone(phase)) {
            std::printf("%s (gpu): longest tick delay %.1f ms, late ticks %d, skipped ticks %d in %.1f s; "
                        "with no window open %.2f late or skipped ticks a second\n",
                        kNoWindow, phase.longestDelayMs, phase.lateTicks, phase.skippedTicks, phase.seconds, perSecond);
        } else {
            const double expected = perSecond * phase.seconds;
            const int added = std::max(0, missed(phase) - int(std::ceil(expected - 1e-9)));
            std::printf("window %s (gpu): longest tick delay %.1f ms, late ticks %d, skipped ticks %d, added late ticks %d "
                        "(%.1f expected in %.1f s)\n",
                        qPrintable(phase.name), phase.longestDelayMs, phase.lateTicks, phase.skippedTicks, added,
                        expected, phase.seconds);
            if (added > 0) {
                std::printf("FAIL %s (gpu): added late ticks %d\n", qPrintable(phase.name), added);
                ++failed;
            }
        }
        for (const QString& held : phase.held)
            std::printf("clock waited %s (gpu): %s\n", qPrintable(phase.name), qPrintable(held));
        for (const QString& job : phase.longJobs)
            std::printf("long job %s (gpu): %s\n", qPrintable(phase.name), qPrintable(job));
    }
    return failed;
}

} // namespace gpu

} // namespace

int main(int argc, char** argv)
{
    platform::preferPlainEventLoop();
    ui::WatchedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));

    QString clip;
    QString keep;
    QStringList only;
    int dwell = 250;
    bool onGpu = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--clip") && i + 1 < args.size()) {
            clip = QFileInfo(args.at(++i)).absoluteFilePath();
        } else if (arg == QLatin1String("--only") && i + 1 < args.size()) {
            only = args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (arg == QLatin1String("--dwell") && i + 1 < args.size()) {
            dwell = std::max(50, args.at(++i).toInt());
        } else if (arg == QLatin1String("--keep") && i + 1 < args.size()) {
            keep = QFileInfo(args.at(++i)).absoluteFilePath();
        } else if (arg == QLatin1String("--gpu")) {
            onGpu = true;
        } else {
            std::fprintf(stderr,
                         "usage: bench_windows [--clip FILE] [--only NAME,...] [--dwell MS] [--keep DIR] [--gpu]\n");
            return 2;
        }
    }

    // Every store of the run in a home of its own.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString recordings = keep.isEmpty() ? home.path() + "/recordings" : keep;
    QDir().mkpath(recordings);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEVO_SETTINGS_DIR"), home.path() + "/settings");
    if (onGpu)
        gpu::prepareSettings(home.path() + "/settings");
    app::Startup startup(app,
                         {QStringLiteral("zevo"), QStringLiteral("--no-api"), QStringLiteral("--new-instance"),
                          QStringLiteral("--renderer"), onGpu ? QStringLiteral("rhi") : QStringLiteral("cpu"),
                          QStringLiteral("--audio-device"), QStringLiteral("none"), QStringLiteral("--record-folder"),
                          recordings},
                         env);
    if (const auto early = startup.prepare())
        return *early;
    // Under a display start-up warms the camera layer before the clock
    // runs; offscreen it does not, and the first look-up (the platform's
    // plug-in scan) would fall inside Add Input's camera form. Warmed here
    // as a display's start-up does, the forms measure their own work.
    if (!ui::hasDisplay())
        media::cameraDevices()->videoInputs();
    startup.build();
    startup.launch();
    if (onGpu && !startup.renderEngine()->compositor().isGpu()) {
        std::fprintf(stderr, "bench_windows --gpu: the GPU compositor does not start here (run it under xvfb-run)\n");
        startup.shutdown(0);
        return 2;
    }
    if (onGpu)
        std::printf("gpu: %s, %dx%d at %.2f fps\n", qPrintable(startup.renderEngine()->compositor().name()),
                    gpu::kSize.width(), gpu::kSize.height(), gpu::kRate);

    Engine& engine = *startup.engine();
    RenderEngine& render = *startup.renderEngine();
    ui::MainWindow& window = *startup.mainWindow();
    ui::PanelContext& context = window.context();
    ui::GuiWatchdog& watchdog = app.watchdog();
    watchdog.setWatching([&render] { return render.isRunning(); });
    watchdog.setCpuClock(&ui::GuiWatchdog::threadCpuNs);

    // The questions a run asks nobody here are asked as on a display.
    window.dialogs.settings = [](ui::SettingsDialog& dialog) { return dialog.exec(); };
    window.dialogs.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    window.dialogs.saveFile = [](QWidget* parent, const QString& title, const QString& place, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, place, filter);
    };

    // The production: a moving clip or colour bars under a title, and one
    // input of each kind a window below edits.
    const auto add = [&engine](const QString& value) {
        const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        if (!result.ok)
            std::fprintf(stderr, "AddInput %s: %s\n", qPrintable(value), qPrintable(text(result)));
        return result.ok ? engine.lastAddedKey() : QUuid();
    };
    const QUuid programme = clip.isEmpty() ? add(QStringLiteral("ColourBars")) : add(QStringLiteral("Video|") + clip);
    if (!clip.isEmpty())
        engine.dispatch(QStringLiteral("LoopOn"), programme.toString(QUuid::WithoutBraces));
    const QUuid title = add(QStringLiteral("Title|tolv.lowerthird.blue"));
    const QUuid newsBar = add(QStringLiteral("NewsBar"));
    const QUuid quote = add(QStringLiteral("Quote|Template=article"));
    const QUuid layout = add(QStringLiteral("Layout|g22"));
    add(QStringLiteral("Replay|") + home.path() + QStringLiteral("/replay"));
    add(QStringLiteral("Colour|#336699"));
    const QString programmeKey = programme.toString(QUuid::WithoutBraces);
    engine.dispatch(QStringLiteral("CutDirect"), programmeKey);
    engine.dispatch(QStringLiteral("Play"), programmeKey);
    engine.dispatch(QStringLiteral("OverlayInput1In"), title.toString(QUuid::WithoutBraces));
    const FunctionResult recording = engine.dispatch(QStringLiteral("StartRecording"));
    if (!recording.ok)
        std::fprintf(stderr, "StartRecording: %s\n", qPrintable(text(recording)));

    std::deque<Phase> phases;
    Phase* current = nullptr;
    // Every tick counts, those the clock ran inside a window's job
    // (catch-up steps) too: the render engine keeps the longest delay and
    // the late ticks since the phase began, taken when it ends.
    const auto takeLateness = [&] {
        if (!current)
            return;
        current->longestDelayMs = std::max(current->longestDelayMs, render.longestTickLateMs());
        current->lateTicks = int(render.lateTicks());
        current->seconds = double(current->since.elapsed()) / 1000.0;
        current->skippedTicks = int(render.skippedTicks() - current->skippedAtStart);
    };
    watchdog.setReporter([&current](const ui::HeldJob& job) {
        if (current)
            (job.clockHeld ? current->held : current->longJobs) << job.text();
    });

    StallMeter stall;
    double mainStallMs = 0.0;
    Script script;
    const auto begin = [&](const QString& name) {
        return [&, name] {
            phases.emplace_back();
            phases.back().name = name;
            phases.back().since.start();
            phases.back().skippedAtStart = render.skippedTicks();
            current = &phases.back();
            render.resetTickLateness();
            std::fprintf(stderr, "bench_windows: %s\n", qPrintable(name));
        };
    };
    const auto end = [&] {
        return [&] {
            takeLateness();
            current = nullptr;
        };
    };
    const auto wanted = [&only](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    // The production settles (the recording's encoder starts, the first
    // pictures come), then the main window alone.
    script.name(QStringLiteral("main window"));
    script.add(3000, [&] {
        begin(QStringLiteral("main window"))();
        stall.start();
    });
    script.add(5000, [&] {
        mainStallMs = stall.stop();
        takeLateness();
        current = nullptr;
    });

    if (wanted("settings")) {
        // The top bar's Settings button, every page from the list, closed.
        script.name(QStringLiteral("settings"));
        script.add(500, begin(QStringLiteral("settings")));
        script.add(0, [&window] { window.topBar()->settingsButton->click(); }, QStringLiteral("open"));
        addRows(script, dwell, [] { return pageList(modal<ui::SettingsDialog>(), 19); },
                ui::SettingsDialog::tabNames().size());
        script.add(dwell, [] {
            if (auto* dialog = modal<ui::SettingsDialog>())
                dialog->reject();
        });
        script.add(500, end());
        // "?": Settings at About.
        script.name(QStringLiteral("settings about"));
        script.add(500, begin(QStringLiteral("settings about")));
        script.add(0, [&window] { window.topBar()->helpButton->click(); }, QStringLiteral("open"));
        script.add(dwell * 2, [] {
            if (auto* dialog = modal<ui::SettingsDialog>())
                dialog->reject();
        });
        script.add(500, end());
    }
    if (wanted("addinput")) {
        // The footer's Add Input button, every form of the picker.
        script.name(QStringLiteral("add input"));
        script.add(500, begin(QStringLiteral("add input")));
        script.add(0, [&window] { window.footerBar()->addInputButton->click(); }, QStringLiteral("open"));
        for (const QList<ui::InputSelectDialog::Type>& entry : ui::InputSelectDialog::menuEntries()) {
            for (ui::InputSelectDialog::Type type : entry) {
                script.add(
                    dwell,
                    [type] {
                        if (auto* dialog = modal<ui::InputSelectDialog>())
                            dialog->selectType(type);
                    },
                    ui::InputSelectDialog::typeName(type));
            }
        }
        script.add(dwell, [] {
            if (auto* dialog = modal<ui::InputSelectDialog>())
                dialog->reject();
        });
        script.add(500, end());
    }
    if (wanted("inputsettings")) {
        // The programme monitor's settings icon: the input's window, every tab.
        script.name(QStringLiteral("input settings"));
        script.add(500, begin(QStringLiteral("input settings")));
        script.add(0, [&context, &window, programme] { ui::InputSettingsDialog::openFor(context, programme, &window); }, QStringLiteral("open"));
        const auto dialog = [] {
            const QList<ui::InputSettingsDialog*> open = ui::InputSettingsDialog::openWindows();
            return open.isEmpty() ? nullptr : open.last();
        };
        addRows(script, dwell, [dialog] { return pageList(dialog(), ui::InputSettingsDialog::tabNames().size()); },
                ui::InputSettingsDialog::tabNames().size());
        script.add(dwell, [dialog] {
            if (QWidget* shown = dialog())
                shown->close();
        });
        script.add(500, end());
    }
    if (wanted("titleeditor")) {
        script.name(QStringLiteral("title editor"));
        script.add(500, begin(QStringLiteral("title editor")));
        auto editor = std::make_shared<QPointer<QWidget>>();
        script.add(0, [&context, &window, title, editor] { *editor = ui::TitleEditor::openFor(context, title, &window); }, QStringLiteral("open"));
        script.add(dwell * 4, [editor] {
            if (*editor)
                (*editor)->close();
        });
        script.add(500, end());
    }
    if (wanted("newsbar")) {
        script.name(QStringLiteral("news bar editor"));
        script.add(500, begin(QStringLiteral("news bar editor")));
        auto editor = std::make_shared<QPointer<QWidget>>();
        script.add(0, [&engine, &window, newsBar, editor] { *editor = ui::NewsBarEditor::openFor(engine, newsBar, &window); }, QStringLiteral("open"));
        addTabs(script, dwell, [editor] { return editor->data(); }, 6);
        script.add(dwell, [editor] {
            if (*editor)
                (*editor)->close();
        });
        script.add(500, end());
    }
    if (wanted("quote")) {
        script.name(QStringLiteral("quote editor"));
        script.add(500, begin(QStringLiteral("quote editor")));
        auto editor = std::make_shared<QPointer<QWidget>>();
        script.add(0, [&engine, &window, quote, editor] { *editor = ui::QuoteEditor::openFor(engine, quote, &window); }, QStringLiteral("open"));
        addTabs(script, dwell, [editor] { return editor->data(); }, 6);
        script.add(dwell, [editor] {
            if (*editor)
                (*editor)->close();
        });
        script.add(500, end());
    }
    if (wanted("layout")) {
        script.name(QStringLiteral("layout editor"));
        script.add(500, begin(QStringLiteral("layout editor")));
        script.add(0, [&engine, &window, layout] { ui::layoutui::openEditor(engine, layout, &window); }, QStringLiteral("open"));
        script.add(dwell * 4, [layout] {
            if (QWidget* editor = ui::LayoutWindow::find(layout))
                editor->close();
        });
        script.add(500, end());
    }
    if (wanted("people")) {
        script.name(QStringLiteral("people library"));
        script.add(500, begin(QStringLiteral("people library")));
        auto dialog = std::make_shared<QPointer<QWidget>>();
        script.add(0, [&engine, &window, dialog] { *dialog = ui::NewsPeopleDialog::open(engine, &window); }, QStringLiteral("open"));
        script.add(dwell * 4, [dialog] {
            if (*dialog)
                (*dialog)->close();
        });
        script.add(500, end());
    }
    if (wanted("export")) {
        // The replay panel's Export Clip.
        script.name(QStringLiteral("export clip"));
        script.add(500, begin(QStringLiteral("export clip")));
        script.add(
            0,
            [&window] {
                if (!window.replayShown())
                    window.toggleReplay();
            },
            QStringLiteral("replay panel"));
        script.add(dwell * 2, [&window] {
            if (replay::ReplayPanel* panel = window.replayPanel())
                panel->openExport();
        });
        script.add(dwell * 4, [] {
            for (QWidget* shown : QApplication::topLevelWidgets()) {
                if (shown->isVisible() && shown->inherits("tolv::replay::ReplayExportDialog"))
                    shown->close();
            }
        });
        script.add(dwell, [&window] {
            if (window.replayShown())
                window.toggleReplay();
        });
        script.add(500, end());
    }
    if (wanted("statistics")) {
        script.name(QStringLiteral("statistics"));
        script.add(500, begin(QStringLiteral("statistics")));
        script.add(0, [&window] { window.footerBar()->statisticsButton->click(); }, QStringLiteral("open"));
        script.add(dwell * 4, [&window] {
            if (QWidget* shown = window.statisticsWindow())
                shown->close();
        });
        script.add(500, end());
    }
    if (wanted("shortcut")) {
        // The shortcut editor, its function picker, both closed.
        script.name(QStringLiteral("shortcut editor"));
        script.add(500, begin(QStringLiteral("shortcut editor")));
        script.add(
            0,
            [&engine, &window] {
                ui::ShortcutDialog dialog(Shortcut(), engine, &window);
                dialog.exec();
            },
            QStringLiteral("open"));
        script.add(dwell * 2, [] {
            if (auto* dialog = modal<ui::ShortcutDialog>())
                dialog->pickFunction();
        });
        script.add(dwell * 2, [] {
            if (auto* picker = modal<ui::FunctionPickerDialog>())
                picker->reject();
        });
        script.add(dwell, [] {
            if (auto* dialog = modal<ui::ShortcutDialog>())
                dialog->reject();
        });
        script.add(500, end());
    }
    if (wanted("callmanager")) {
        script.name(QStringLiteral("call manager"));
        script.add(500, begin(QStringLiteral("call manager")));
        script.add(0, [&engine, &window] { ui::callui::toggleCallManager(&window, engine); }, QStringLiteral("open"));
        script.add(dwell * 4, [&engine, &window] {
            if (ui::callui::openCallManager())
                ui::callui::toggleCallManager(&window, engine);
        });
        script.add(500, end());
    }
    if (wanted("mixer")) {
        // The mixer's pin: the audio mixer in a window of its own, docked back.
        script.name(QStringLiteral("audio mixer window"));
        script.add(500, begin(QStringLiteral("audio mixer window")));
        script.add(0, [&window] { window.setMixerDetached(true); }, QStringLiteral("open"));
        script.add(dwell * 4, [&window] { window.setMixerDetached(false); });
        script.add(500, end());
    }
    if (wanted("openpreset")) {
        script.name(QStringLiteral("open preset"));
        script.add(500, begin(QStringLiteral("open preset")));
        script.add(0, [&window] { window.topBar()->openAction->trigger(); }, QStringLiteral("open"));
        script.add(dwell * 4, [] {
            if (auto* dialog = modal<QFileDialog>())
                dialog->reject();
        });
        script.add(500, end());
    }
    if (wanted("savepreset")) {
        script.name(QStringLiteral("save preset"));
        script.add(500, begin(QStringLiteral("save preset")));
        script.add(0, [&window] { window.topBar()->saveAsAction->trigger(); }, QStringLiteral("open"));
        script.add(dwell * 4, [] {
            if (auto* dialog = modal<QFileDialog>())
                dialog->reject();
        });
        script.add(500, end());
    }

    if (onGpu) {
        // The GPU section's second stretch with no window open, after the
        // windows: the rate the windows are measured against is both's.
        script.name(QString::fromLatin1(gpu::kNoWindow));
        script.add(500, begin(QString::fromLatin1(gpu::kNoWindow)));
        script.add(5000, end());
    }

    // What the settings window's opening reads first: the stored settings.
    std::vector<double> loads;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Settings stored = Settings::load();
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(loads.begin(), loads.end());
    std::printf("Settings::load: %.2f ms (median of 11)\n", loads[loads.size() / 2]);

    int failed = 0;
    script.start([&] {
        const double goalMs = 16.7;
        // The GPU section reports on its own.
        if (onGpu)
            failed += gpu::report(phases, mainStallMs, render.frameTimings());
        const std::deque<Phase> none;
        for (const Phase& phase : onGpu ? none : phases) {
            if (phase.name == QLatin1String("main window")) {
                std::printf("main window: longest GUI-thread stall %.1f ms, longest tick delay %.1f ms, late ticks %d\n",
                            mainStallMs, phase.longestDelayMs, phase.lateTicks);
                if (mainStallMs > 12.0) {
                    std::printf("FAIL main window: longest GUI-thread stall %.1f ms over 12 ms\n", mainStallMs);
                    ++failed;
                }
            } else {
                std::printf("window %s: longest tick delay %.1f ms, late ticks %d\n", qPrintable(phase.name),
                            phase.longestDelayMs, phase.lateTicks);
            }
            if (phase.longestDelayMs > goalMs || phase.lateTicks > 0) {
                std::printf("FAIL %s: longest tick delay %.1f ms, late ticks %d (goal %.1f ms, 0)\n",
                            qPrintable(phase.name), phase.longestDelayMs, phase.lateTicks, goalMs);
                ++failed;
            }
            for (const QString& held : phase.held) {
                std::printf("FAIL %s: %s\n", qPrintable(phase.name), qPrintable(held));
                ++failed;
            }
            for (const QString& job : phase.longJobs)
                std::printf("long job %s: %s\n", qPrintable(phase.name), qPrintable(job));
        }
        std::printf("frames %llu, skipped ticks %llu, dropped frames %llu, catch-up steps %llu, "
                    "ridden-out ticks %llu, deferred frames dropped %llu\n",
                    static_cast<unsigned long long>(render.frameNumber()),
                    static_cast<unsigned long long>(render.skippedTicks()),
                    static_cast<unsigned long long>(render.droppedFrames()),
                    static_cast<unsigned long long>(render.catchUpSteps()),
                    static_cast<unsigned long long>(render.rideOutTicks()),
                    static_cast<unsigned long long>(render.deferredFramesDropped()));
        std::printf("busiest threads: %s\n", qPrintable(busiestThreads(8)));
        std::fflush(stdout);
        engine.dispatch(QStringLiteral("StopRecording"));
        QCoreApplication::exit(0);
    });
    app.exec();
    watchdog.setReporter({});
    startup.shutdown(0);
    return failed > 0 ? 1 : 0;
}
