// bench_extras formats [SECONDS]: the data formats of title fields bound to
// data-source cells, run on one core for SECONDS (2 when not given) over a
// mix of number, span, date and plain formats. Prints
//   data formats per second: <n>
// and exits with 0 when n is at least 200000, else 1.
#include "extras/dataformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The three texts of one formatDataValue call, in argument order; numbers and dates stay text here
// too.
struct Sample {
    QString format;
    QString type;
    QString value;
};

// Runs whole rounds over the samples until the time is up, and returns the exit code that main
// passes on.
int formats(double seconds)
{
    // Built before the timer starts, so making the strings isn't measured. Each of the 16 samples
    // runs once per round and so counts equally, whatever it costs.
    const QList<Sample> samples{
        {QStringLiteral("{0:N2}"), QStringLiteral("Number"), QStringLiteral("1234.5")},
        {QStringLiteral("{0:F0}"), QStringLiteral("Number"), QStringLiteral("2.25")},
        {QStringLiteral("{0:P1}"), QStringLiteral("Number"), QStringLiteral("0.256")},
        {QStringLiteral("{0:D4}"), QStringLiteral("Number"), QStringLiteral("-42")},
        {QStringLiteral("{0:X}"), QStringLiteral("Number"), QStringLiteral("255")},
        {QStringLiteral("{0:E2}"), QStringLiteral("Number"), QStringLiteral("1234.5")},
        {QStringLiteral("{0:#,##0.##}"), QStringLiteral("Number"), QStringLiteral("1234.5")},
        {QStringLiteral("{0:0.00%}"), QStringLiteral("Number"), QStringLiteral("0.1234")},
        {QStringLiteral("Score {0:00} pts"), QStringLiteral("Number"), QStringLiteral("7")},
        {QStringLiteral("{0}"), QStringLiteral("Number"), QStringLiteral("2.50")},
        {QStringLiteral("{0:N2}"), QStringLiteral("Number"), QStringLiteral("n/a")},
        {QStringLiteral("Value {0} of {1}"), QStringLiteral("Number"), QStringLiteral("3")},
        {QStringLiteral("{0} items"), QStringLiteral("Text"), QStringLiteral("12")},
        {QStringLiteral("{0:mm:ss}"), QStringLiteral("Milliseconds"), QStringLiteral("90500")},
        {QStringLiteral("{0:yyyy}"), QStringLiteral("DateTime"), QStringLiteral("2024-03-05")},
        {QStringLiteral("{0}"), QStringLiteral(""), QStringLiteral("plain")},
    };
    qint64 count = 0;
    qsizetype length = 0; // keeps the results alive
    QElapsedTimer timer;
    timer.start();
    // In nanoseconds, the unit the loop compares with: 2 seconds give 2,000,000,000.
    const qint64 limit = qint64(seconds * 1e9);
    // The clock is read once per round, not per format, which keeps its cost out of the figure;
    // the last round may run past the limit.
    while (timer.nsecsElapsed() < limit) {
        for (const Sample& s : samples)
            length += tolv::extras::formatDataValue(s.format, s.type, s.value).size();
        count += samples.size();
    }
    // Divides by the time really taken, since the last round can overrun the seconds asked for.
    const double rate = double(count) / (double(timer.nsecsElapsed()) / 1e9);
    std::printf("data formats per second: %.0f\n", rate);
    // Without the flush, a buffered stdout could put this line after the stderr one.
    std::fflush(stdout);
    std::fprintf(stderr, "(%lld formats, %lld characters)\n", static_cast<long long>(count),
                 static_cast<long long>(length));
    // Compares the unrounded rate: 199999.7 prints as 200000 and still returns 1.
    return rate >= 200000 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    double seconds = 2;
    if (args.size() > 2) {
        bool ok = false;
        seconds = args.at(2).toDouble(&ok);
        // Text that is no number, zero and negatives all become -1, which the check below turns
        // into the usage message and exit code 2.
        if (!ok || seconds <= 0)
            seconds = -1;
    }
    // The size test comes first, as at(1) needs a second entry.
    if (args.size() < 2 || args.at(1) != QLatin1String("formats") || seconds <= 0) {
        std::fprintf(stderr, "usage: bench_extras formats [SECONDS]\n");
        return 2;
    }
    return formats(seconds);
}
