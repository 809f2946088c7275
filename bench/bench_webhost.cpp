// The web host's cost: a page with a CSS animation (pictures delivered per
// second) or a still page (CPU of the whole process tree, the program and the
// web engine's processes, once the page has settled), against the program
// with no host at all.
//
//   bench_webhost animated SECONDS [WIDTHxHEIGHT]
//   bench_webhost still SECONDS [WIDTHxHEIGHT]
//   bench_webhost none SECONDS
//
// Run it offscreen (QT_QPA_PLATFORM=offscreen); `taskset -c 0,1` limits the
// program and the engine's processes to two cores.
#include "bench/benchcore.h"
#include "platform/web/webhost.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv)
{
    tolv::platform::prepareWebHosts();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || !QStringList{"animated", "still", "none"}.contains(args[1])) {
        std::fprintf(stderr, "usage: bench_webhost animated|still|none SECONDS [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QString mode = args[1];
    const int seconds = qMax(1, args[2].toInt());
    QSize size(1920, 1080);
    if (args.size() > 3) {
        const QStringList parts = args[3].split(QLatin1Char('x'));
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
