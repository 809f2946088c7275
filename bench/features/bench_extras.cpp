// bench_extras formats [SECONDS]: the data formats of title fields bound to
// data-source cells, run on one core for SECONDS (2 when not given) over a
// mix of number, span, date and plain formats. Prints
//   data formats per second: <n>
// and exits with 0 when n is at least 200000, else 1.
//
// bench_extras tick [SECONDS]: the extras' step of the frame tick with 16
// overlay channels mirrored into a Mix input, 10 Mix cuts pending and 400
// running countdown fields. Prints
//   extras tick ms: <x>
// (the mean over SECONDS, 2 when not given) and exits with 0 when x is below
// 0.3, else 1.
//
// bench_extras virtualsets: paints each built-in virtual set at 1920x1080 and
// at 3840x2160 (the best of three paintings) and prints
//   virtual set background ms: <set> <size> <ms>
// for each; exits with 0 when every 1080p picture took under 25 ms and every
// 2160p picture under 100 ms, else 1.
#include "engine/area.h"
#include "engine/tests/enginefixture.h"
#include "extras/dataformat.h"
#include "extras/extrasarea.h"
#include "extras/virtualsets.h"
#include "render/virtualsetbackground.h"
#include "video/videoarea.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Sample {
    QString format;
    QString type;
    QString value;
};

int formats(double seconds)
{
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
    const qint64 limit = qint64(seconds * 1e9);
    while (timer.nsecsElapsed() < limit) {
        for (const Sample& s : samples)
            length += tolv::extras::formatDataValue(s.format, s.type, s.value).size();
        count += samples.size();
    }
    const double rate = double(count) / (double(timer.nsecsElapsed()) / 1e9);
    std::printf("data formats per second: %.0f\n", rate);
    std::fflush(stdout);
    std::fprintf(stderr, "(%lld formats, %lld characters)\n", static_cast<long long>(count),
                 static_cast<long long>(length));
    return rate >= 200000 ? 0 : 1;
}

int tick(double seconds)
{
    using namespace tolv;
    installAreas({[](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
                  [](AreaContext& c) { return std::make_unique<extras::ExtrasArea>(c); }});
    test::Rig rig;
    rig.clock->set(1000);
    Engine& engine = rig.engine;
    bool ready = true;
    const auto call = [&](const QString& function, const QString& input, const QString& value, const QString& mix) {
        const FunctionResult r = engine.dispatch(function, input, value, QString(), QString(), mix);
        if (!r.ok)
            std::fprintf(stderr, "%s: %s\n", qPrintable(function), qPrintable(r.message));
        ready = ready && r.ok;
    };
    for (int i = 0; i < 8; ++i)
        call(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#336699"), QString());
    call(QStringLiteral("AddInput"), QString(), QStringLiteral("Mix"), QString());
    // Overlay channels 1 to 8 on the programme and the Mix; stingers 1 to 8
    // in the Mix only, cutting it in ten minutes (stingers 1 and 2 twice).
    for (int n = 1; n <= 8; ++n) {
        rig.state().overlaySettings[std::size_t(n - 1)].effect = QStringLiteral("Cut");
        call(QStringLiteral("OverlayInput%1In").arg(n), QString::number(n), QString(), QStringLiteral("0,1"));
        OverlaySettings& stinger = rig.state().overlaySettings[std::size_t(n + 7)];
        stinger.stingerInput = engine.inputAt(n)->key;
        stinger.stingerCutPoint = 600000;
        stinger.autoOff = 600000;
    }
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 1, 2})
        call(QStringLiteral("Stinger%1").arg(n), QString(), QString(), QStringLiteral("1"));

    // A title with 400 running countdowns.
    InputItem title;
    title.key = QUuid::createUuid();
    title.type = InputType::Title;
    CountdownState hour;
    hour.enabled = true;
    hour.duration = 3600000;
    hour.runState = CountdownState::kRunning;
    hour.startedAt = 1000;
    title.titleData.fields.resize(400);
    for (qsizetype i = 0; i < title.titleData.fields.size(); ++i) {
        title.titleData.fields[i].name = QStringLiteral("Clock%1.Text").arg(i);
        title.titleData.fields[i].countdown = hour;
    }
    rig.state().inputs.append(title);

    extras::ExtrasArea* area = engine.area<extras::ExtrasArea>();
    int mirrored = 0;
    for (int c = 0; c < kOverlayChannels; ++c)
        mirrored += area->mixOverlays().mixMask(c) != 0;
    if (!ready || mirrored != 16 || area->mixOverlays().pendingMixCuts() != 10) {
        std::fprintf(stderr, "set-up failed: %d channels mirrored, %lld cuts pending\n", mirrored,
                     static_cast<long long>(area->mixOverlays().pendingMixCuts()));
        return 2;
    }

    qint64 frames = 0;
    bool moved = false;
    QElapsedTimer timer;
    timer.start();
    const qint64 limit = qint64(seconds * 1e9);
    while (timer.nsecsElapsed() < limit) {
        rig.clock->advance(16);
        area->tick(TickStep::AfterFade, rig.clock->now(), moved);
        ++frames;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6 / double(frames);
    std::printf("extras tick ms: %.4f\n", ms);
    std::fflush(stdout);
    std::fprintf(stderr, "(%lld frames, %lld countdown fields remembered, %lld cuts pending)\n",
                 static_cast<long long>(frames), static_cast<long long>(area->countdownMemory().size()),
                 static_cast<long long>(area->mixOverlays().pendingMixCuts()));
    return ms < 0.3 ? 0 : 1;
}

int virtualSets()
{
    bool fast = true;
    for (const tolv::VirtualSetDef& set : tolv::virtualsets::builtIn()) {
        for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
            double best = 1e9;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer timer;
                timer.start();
                const QImage picture = tolv::render::virtualSetBackground(set, size, {});
                best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
                if (picture.size() != size)
                    return 2;
            }
            std::printf("virtual set background ms: %s %dx%d %.2f\n", qPrintable(set.id), size.width(),
                        size.height(), best);
            fast = fast && best < (size.height() > 1080 ? 100.0 : 25.0);
        }
    }
    return fast ? 0 : 1;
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
        if (!ok || seconds <= 0)
            seconds = -1;
    }
    const QString mode = args.value(1);
    if (mode == QLatin1String("virtualsets"))
        return virtualSets();
    if ((mode != QLatin1String("formats") && mode != QLatin1String("tick")) || seconds <= 0) {
        std::fprintf(stderr, "usage: bench_extras formats|tick [SECONDS] | virtualsets\n");
        return 2;
    }
    return mode == QLatin1String("tick") ? tick(seconds) : formats(seconds);
}
