// The web host's cost: a page with a CSS animation (pictures delivered per
// second) or a still page (CPU of the whole process tree, the program and the
// web engine's processes, once the page has settled), against the program
// with no host at all; and what starting hosts costs a frame clock on the
// same thread.
//
//   bench_webhost animated SECONDS [WIDTHxHEIGHT]
//   bench_webhost still SECONDS [WIDTHxHEIGHT]
//   bench_webhost none SECONDS
//   bench_webhost start [WIDTHxHEIGHT]
//   bench_webhost early [WIDTHxHEIGHT]
//
// "start": a frame clock at 59.94 on the GUI thread that tells each step to
// the work in pieces (platform/framepace.h), as the program's does; the
// first host of the process starts (the web engine with it), then a second
// one, each with the still page and 3 s to settle. For each:
//
//     host <n> start: longest tick delay <ms>, late ticks <n>, longest job <ms> (<event> to <class>)
//
// (a late tick starts after the next one was due; the jobs are the GUI
// thread's deliveries from the event loop). Goal: no late tick.
//
// "early": as "start", but the web engine is started first, before the
// clock runs, as the program's start-up does (platform::startWebEngine):
//
//     engine start before the clock: <ms>
//
// then the two hosts on the clock as above.
//
// Run it offscreen (QT_QPA_PLATFORM=offscreen) or under a display; `taskset
// -c 0,1` limits the program and the engine's processes to two cores.
#include "bench/benchcore.h"
#include "platform/framepace.h"
#include "platform/web/webhost.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QMetaEnum>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const char* const kAnimated =
    "<!doctype html><html><head><style>html,body{margin:0;background:transparent;overflow:hidden}"
    "#box{position:absolute;top:40%;left:0;width:200px;height:200px;background:linear-gradient(45deg,#f00,#00f);"
    "border-radius:24px;animation:move 2s linear infinite alternate}"
    "@keyframes move{from{transform:translateX(0) rotate(0)}to{transform:translateX(1600px) rotate(360deg)}}"
    "</style></head><body><div id=box></div></body></html>";

const char* const kStill =
    "<!doctype html><html><head><style>html,body{margin:0;background:transparent}"
    "#sq{position:absolute;left:40%;top:40%;width:300px;height:300px;background:#2a6}"
    "</style></head><body><div id=sq></div><p style='font:48px sans-serif;color:#fff'>Still page</p></body></html>";

// The application object that times the GUI thread's jobs: each delivery
// from the event loop with all it does.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Job {
        double ms = 0;
        QString what;
    };
    Job longest;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const int type = event->type();
        const QString receiverClass = QString::fromLatin1(receiver->metaObject()->className());
        QElapsedTimer timer;
        timer.start();
        ++depth_;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (ms > longest.ms) {
            const char* name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            longest = {ms, QStringLiteral("%1 to %2").arg(QLatin1String(name ? name : "?"), receiverClass)};
        }
        return result;
    }

private:
    int depth_ = 0;
};

// A frame clock at 59.94 on the GUI thread, re-armed for each ideal tick,
// that tells each step to the work in pieces.
class StandInClock : public QObject {
public:
    StandInClock()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &StandInClock::step);
    }
    void start()
    {
        clock_.start();
        nextMs_ = 0;
        tolv::platform::setFramePaced(true);
        step();
    }
    void reset()
    {
        longestLateMs_ = 0;
        lateTicks_ = 0;
    }
    double longestLateMs() const { return longestLateMs_; }
    int lateTicks() const { return lateTicks_; }

private:
    void step()
    {
        const double now = double(clock_.nsecsElapsed()) / 1e6;
        const double late = std::max(0.0, now - nextMs_);
        longestLateMs_ = std::max(longestLateMs_, late);
        if (late > kIntervalMs)
            ++lateTicks_;
        tolv::platform::frameStepped();
        nextMs_ += kIntervalMs;
        if (now - nextMs_ > kIntervalMs)
            nextMs_ = now;
        timer_.start(int(std::max(0.0, std::floor(nextMs_ - double(clock_.nsecsElapsed()) / 1e6))));
    }

    static constexpr double kIntervalMs = 1001.0 / 60.0;
    QTimer timer_;
    QElapsedTimer clock_;
    double nextMs_ = 0;
    double longestLateMs_ = 0;
    int lateTicks_ = 0;
};

// Two hosts started one after the other on the stand-in clock.
int startRun(TimedApplication& app, const QString& url, QSize size, bool engineFirst)
{
    if (engineFirst) {
        QElapsedTimer timer;
        timer.start();
        tolv::platform::startWebEngine();
        std::printf("engine start before the clock: %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    }
    auto* clock = new StandInClock;
    std::vector<tolv::platform::WebHost*> hosts;
    clock->start();
    std::printf("%s, pages %dx%d started on a frame clock at 59.94\n", qPrintable(tolv::platform::webHostStatus()),
                size.width(), size.height());
    int host = 0;
    const std::function<void()> next = [&] {
        if (host > 0) {
            std::printf("host %d start: longest tick delay %.1f ms, late ticks %d, longest job %.1f ms (%s)\n", host,
                        clock->longestLateMs(), clock->lateTicks(), app.longest.ms, qPrintable(app.longest.what));
            std::fflush(stdout);
        }
        if (host == 2) {
            for (tolv::platform::WebHost* each : hosts)
                delete each;
            app.quit();
            return;
        }
        ++host;
        clock->reset();
        app.longest = {};
        tolv::platform::WebHost* made = tolv::platform::createWebHost(nullptr);
        if (!made) {
            std::fprintf(stderr, "%s\n", qPrintable(tolv::platform::webHostStatus()));
            app.exit(1);
            return;
        }
        hosts.push_back(made);
        made->start(size, url, QString());
        QTimer::singleShot(3000, &app, next);
    };
    // The clock settles first.
    QTimer::singleShot(1000, &app, next);
    const int code = app.exec();
    delete clock;
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    tolv::platform::prepareWebHosts();
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const bool early = mode == QLatin1String("early");
    const bool start = mode == QLatin1String("start") || early;
    if (!start && (args.size() < 3 || !QStringList{"animated", "still", "none"}.contains(mode))) {
        std::fprintf(stderr, "usage: bench_webhost animated|still|none SECONDS [WIDTHxHEIGHT]\n"
                             "       bench_webhost start|early [WIDTHxHEIGHT]\n");
        return 2;
    }
    QSize size(1920, 1080);
    const int sizeAt = start ? 2 : 3;
    if (args.size() > sizeAt) {
        const QStringList parts = args[sizeAt].split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(mode == QLatin1String("animated") ? kAnimated : kStill);
    file.close();
    if (start)
        return startRun(app, QUrl::fromLocalFile(path).toString(), size, early);
    const int seconds = qMax(1, args[2].toInt());

    tolv::platform::WebHost* host = nullptr;
    std::atomic<qint64> delivered{0};
    if (mode != QLatin1String("none")) {
        host = tolv::platform::createWebHost(&app);
        if (!host) {
            std::fprintf(stderr, "%s\n", qPrintable(tolv::platform::webHostStatus()));
            return 1;
        }
        host->onFrame = [&](const QImage&) { delivered.fetch_add(1); };
        host->start(size, QUrl::fromLocalFile(path).toString(), QString());
    }
    std::printf("%s, %s page %dx%d, %d s measured after 5 s of settling\n",
                qPrintable(tolv::platform::webHostStatus()), qPrintable(mode), size.width(),
                size.height(), seconds);

    // Settle: the engine starts, the page loads, a still page goes quiet.
    QElapsedTimer clock;
    double cpuStart = 0;
    qint64 deliveredStart = 0;
    QTimer::singleShot(5000, &app, [&] {
        cpuStart = tolv::bench::treeCpuSeconds();
        deliveredStart = delivered.load();
        clock.start();
        auto* tick = new QTimer(&app);
        QObject::connect(tick, &QTimer::timeout, &app, [&, tick] {
            if (host)
                std::printf("  %.1f frames/s delivered (the host's count)\n", host->framesPerSecond());
            if (clock.elapsed() < seconds * 1000)
                return;
            tick->stop();
            const double wall = clock.elapsed() / 1000.0;
            const double cpu = tolv::bench::treeCpuSeconds() - cpuStart;
            std::printf("pictures delivered: %lld in %.1f s = %.1f/s\n",
                        static_cast<long long>(delivered.load() - deliveredStart), wall,
                        (delivered.load() - deliveredStart) / wall);
            std::printf("process tree CPU: %.2f s in %.1f s = %.1f %% of one core\n", cpu, wall,
                        100.0 * cpu / wall);
            std::fflush(stdout);
            delete host;
            app.quit();
        });
        tick->start(1000);
    });
    return app.exec();
}
