// The graphic renderer: each style painted N times on the calling thread (run
// it under taskset -c 0 for one core), the median per style; optionally the
// pictures, and the blur at two radii on a 1920x1080 picture.
//
//   bench_graphics [--size WxH] [--repeat N] [--png DIR] [--blur] [KEY ...]
//
// Keys default to every catalogue style, in navy colours. Prints
// "<key> <W>x<H> <median> ms" per style and, with --blur,
// "blur r=2 <ms> ms" and "blur r=60 <ms> ms".
#include "graphics/blur.h"
#include "graphics/catalogue.h"
#include "graphics/renderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>

using namespace tolv;

namespace {

// Returns 2 so that main can print the text and leave with the exit code in one return statement.
int usage()
{
    std::fprintf(stderr, "usage: bench_graphics [--size WxH] [--repeat N] [--png DIR] [--blur] [KEY ...]\n");
    return 2;
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty;
// both callers fill it repeat times, and main refuses a repeat below 1. An even count averages the
// middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double blurMs(double radius, int repeat)
{
    // Rendered once, outside the timing, and always at this size: --size and the keys do not reach
    // the blur figures.
    QImage picture = graphics::render(graphics::defaults(), QSize(1920, 1080));
    QList<double> times;
    for (int i = 0; i < repeat; ++i) {
        // A deep copy made before the timer starts, so each run blurs the same unblurred picture
        // and the copying is not counted.
        QImage copy = picture.copy();
        QElapsedTimer timer;
        timer.start();
        news::blurImage(copy, radius);
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    QSize size(1920, 1080);
    int repeat = 3;
    QString pngFolder;
    bool blur = false;
    QStringList keys;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but stands last fails its own branch, falls through to the
        // "--" check and ends in usage.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--size") && hasValue) {
            static const QRegularExpression form(QStringLiteral("^(\\d+)[xX](\\d+)$"));
            const QRegularExpressionMatch match = form.match(args[++i]);
            if (!match.hasMatch())
                return usage();
            size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
            // The pattern lets zero through, as in 0x1080, and toInt gives 0 for a number too
            // large for int; both are caught here.
            if (size.isEmpty())
                return usage();
        } else if (arg == QLatin1String("--repeat") && hasValue) {
            bool ok = false;
            repeat = args[++i].toInt(&ok);
            if (!ok || repeat < 1)
                return usage();
        } else if (arg == QLatin1String("--png") && hasValue) {
            pngFolder = args[++i];
            if (!QDir().mkpath(pngFolder)) {
                std::fprintf(stderr, "bench_graphics: cannot make %s\n", qPrintable(pngFolder));
                return 1;
            }
        } else if (arg == QLatin1String("--blur")) {
            blur = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            // Keys are checked while parsing, so an unknown one ends the run before anything is
            // painted. A key given twice is measured twice.
            const graphics::Style* style = graphics::findStyle(arg);
            if (!style) {
                std::fprintf(stderr, "bench_graphics: no style %s\n", qPrintable(arg));
                return 2;
            }
            keys << style->key;
        }
    }
    if (keys.isEmpty()) {
        for (const graphics::Style& style : graphics::styles())
            keys << style.key;
    }

    graphics::GraphicSettings look = graphics::defaults();
    for (const QString& key : std::as_const(keys)) {
        look.style = key;
        QList<double> times;
        QImage picture;
        for (int i = 0; i < repeat; ++i) {
            QElapsedTimer timer;
            timer.start();
            picture = graphics::render(look, size);
            times << timer.nsecsElapsed() / 1e6;
        }
        std::printf("%s %dx%d %.1f ms\n", qPrintable(key), size.width(), size.height(), median(times));
        // Shows each result as soon as its style is done, even when stdout is a pipe and would be
        // buffered.
        std::fflush(stdout);
        // Saves the picture of the last run, outside the timing; a failed save is reported and the
        // remaining styles still run.
        if (!pngFolder.isEmpty() && !picture.save(QDir(pngFolder).filePath(key + QStringLiteral(".png"))))
            std::fprintf(stderr, "bench_graphics: %s.png could not be written\n", qPrintable(key));
    }
    if (blur) {
        std::printf("blur r=2 %.1f ms\n", blurMs(2.0, repeat));
        std::printf("blur r=60 %.1f ms\n", blurMs(60.0, repeat));
    }
    return 0;
}
