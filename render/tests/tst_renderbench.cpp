// The render benchmark: the sample statistics, the report's lines from fixed
// figures, the report file's suffix, a measurement driven tick by tick on a
// manual clock (production, transitions, samples only during transitions,
// readback), and a report file that cannot be written.
#include "engine/clock.h"
#include "engine/model/effects.h"
#include "engine/engine.h"
#include "render/mediacache.h"
#include "render/renderbench.h"
#include "render/renderengine.h"
#include "render/tests/fakecompositor.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

// Members are built in declaration order and destroyed in reverse: the render engine holds on to
// the engine, cache and compositor, so it has to stay last. Moving it up would hand it objects
// that do not exist yet.
struct Rig {
    Rig() : cache(engine, QSize(192, 108)), render(engine, cache, compositor, 50.0)
    {
        // The builders capture a pointer to this rig's own engine, so they are valid only while
        // the rig stays where it is.
        Engine* e = &engine;
        render.setSceneBuilders([e] { return e->programScene(); }, [e] { return e->previewScene(); });
        // Time stands still at 0, so the tests move frames only by calling frameStep themselves.
        render.setTimeSource([] { return qint64(0); });
        compositor.picture = QImage(64, 36, QImage::Format_ARGB32_Premultiplied);
        compositor.picture.fill(Qt::gray);
    }

    Engine engine{std::make_shared<ManualClock>()};
    MediaCache cache;
    test::RecordingCompositor compositor;
    RenderEngine render;
};

} // namespace

// The statistics, report text and path tests call free functions with fixed figures. The other
// three run a Bench against a Rig and drive it through its public steps.
class TestRenderBench : public QObject {
    Q_OBJECT

private slots:
    void stats_data();
    void stats();
    void reportLines();
    void reportOptionalLines();
    void reportDeskFigures();
    void moreInputsFillTheStrip();
    void reportPath_data();
    void reportPath();
    void measurementDrivenByHand();
    void unwritableReportFails();
};

void TestRenderBench::stats_data()
{
    QTest::addColumn<QList<double>>("samples");
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<double>("avg");
    QTest::addColumn<double>("p50");
    QTest::addColumn<double>("p95");
    QTest::addColumn<double>("max");
    // Without samples each figure is -1, which cannot be mistaken for a measured 0.
    QTest::newRow("empty") << QList<double>{} << qsizetype(0) << -1.0 << -1.0 << -1.0 << -1.0;
    QTest::newRow("one") << QList<double>{5.0} << qsizetype(1) << 5.0 << 5.0 << 5.0 << 5.0;
    // With two samples the index is trunc(1 x 0.5 + 0.5) = 1, the upper one after sorting, so the
    // median is 4 and not the mean of 3.
    QTest::newRow("two rounds up") << QList<double>{4.0, 2.0} << qsizetype(2) << 3.0 << 4.0 << 4.0 << 4.0;
    // Filled from 20 down to 1, so the percentiles come out right only if the samples are sorted
    // first. The average is 210 / 20 = 10.5.
    QList<double> twenty;
    for (int i = 20; i >= 1; --i)
        twenty.append(double(i));
    // Indices trunc(19 x 0.5 + 0.5) = 10 and trunc(19 x 0.95 + 0.5) = 18.
    QTest::newRow("twenty unsorted") << twenty << qsizetype(20) << 10.5 << 11.0 << 19.0 << 20.0;
}

void TestRenderBench::stats()
{
    QFETCH(QList<double>, samples);
    const BenchStats s = benchStats(samples);
    // QTEST compares with the column of that name in the current row. The types have to match
    // exactly, which is why the count's column is a qsizetype.
    QTEST(s.n, "n");
    QTEST(s.avg, "avg");
    QTEST(s.p50, "p50");
    QTEST(s.p95, "p95");
    QTEST(s.max, "max");
}

void TestRenderBench::reportLines()
{
    BenchResult r;
    // The 900 ms are cut off in the report and not rounded up: the first line ends in 08.
    r.when = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 900));
    r.renderer = QStringLiteral("CPU (QPainter)");
    r.seconds = 20.016;
    r.frames = 1199;
    r.cpuSamples = {3.0, 1.5, 12.25, 4.0};
    const QStringList lines = benchReport(r).split('\n');
    QCOMPARE(lines.size(), 8);  // seven lines, each ending in a line end
    QCOMPARE(lines.at(0), QStringLiteral("ZEVO bench 2024-03-05T06:07:08"));
    QCOMPARE(lines.at(1), QStringLiteral("renderer: CPU (QPainter)"));
    // The bench cycles through every effect of the menus.
    QCOMPARE(lines.at(2), QStringLiteral("scene: 4 image inputs (1920x1080), overlay 1 fullscreen alpha + overlay 2 "
                                         "PiP, transitions back to back (%1 effects x 1000 ms)")
                              .arg(effects::menuEffects().size()));
    QCOMPARE(lines.at(3), QStringLiteral("upload every frame: no, program readback: no"));
    // 1199 / 20.016 = 59.90207...; six significant digits.
    QCOMPARE(lines.at(4), QStringLiteral("duration: 20.016 s, frames: 1199, clock fps: 59.9021"));
    // Sorted, the samples are 1.5, 3, 4 and 12.25: the average is 20.75 / 4, p50 is at trunc(3 x
    // 0.5 + 0.5) = 2 and p95 at trunc(3 x 0.95 + 0.5) = 3.
    QCOMPARE(lines.at(5),
             QStringLiteral("render CPU ms (during transitions, n=4): avg 5.1875 p50 4 p95 12.25 max 12.25"));
    // The GPU line stays in the report without samples, so the lines after it keep their places.
    QCOMPARE(lines.at(6), QStringLiteral("GPU ms (n=0): avg -1 p95 -1"));
    QCOMPARE(lines.at(7), QString());
}

void TestRenderBench::reportOptionalLines()
{
    BenchResult r;
    r.when = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));
    r.renderer = QStringLiteral("GPU");
    r.upload = true;
    r.readback = true;
    r.seconds = 4.0;
    r.frames = 240;
    r.gpuSamples = {2.0, 1.0};
    // Memory is given in bytes and reported in units of 1048576: 3 of 12 is 25 %.
    r.gpu.memoryUsed = 3 * 1048576;
    r.gpu.memoryBudget = 12 * 1048576;
    r.delivered = 3;
    r.sinkMsTotal = 0.75;
    const QStringList lines = benchReport(r).split('\n');
    // Two lines more than the basic report: GPU memory, because a use is known, and readback,
    // because it was switched on.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(3), QStringLiteral("upload every frame: yes, program readback: yes"));
    QCOMPARE(lines.at(4), QStringLiteral("duration: 4 s, frames: 240, clock fps: 60"));
    QCOMPARE(lines.at(5), QStringLiteral("render CPU ms (during transitions, n=0): avg -1 p50 -1 p95 -1 max -1"));
    QCOMPARE(lines.at(6), QStringLiteral("GPU ms (n=2): avg 1.5 p95 2"));
    QCOMPARE(lines.at(7), QStringLiteral("GPU memory: 3 MB of 12 MB (25 %)"));
    // The rate is 3 frames / 4 s = 0.75, and the callback average is 0.75 ms / 3 = 0.25 ms.
    QCOMPARE(lines.at(8), QStringLiteral("readback frames delivered: 3 (0.75 /s), sink callback avg 0.25 ms"));

    // Nothing delivered: the callback average is 0, not a division by zero.
    r.delivered = 0;
    // A memory use of -1 means unknown and drops that line, so the readback line moves up from 8
    // to 7.
    r.gpu.memoryUsed = -1;
    const QStringList none = benchReport(r).split('\n');
    QCOMPARE(none.size(), 9);
    QCOMPARE(none.at(7), QStringLiteral("readback frames delivered: 0 (0 /s), sink callback avg 0 ms"));
}

// The desk figures: more inputs on the scene line, and the GUI stall and
// process CPU lines once they were measured.
void TestRenderBench::reportDeskFigures()
{
    BenchResult r;
    r.when = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));
    r.renderer = QStringLiteral("CPU (QPainter)");
    r.seconds = 20.0;
    r.frames = 1199;
    // The four pictures are part of the total, so 20 inputs are reported as 4 images and 16
    // colours.
    r.inputs = 20;
    r.longestStallMs = 7.25;
    r.processCores = 1.5;
    const QStringList lines = benchReport(r).split('\n');
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(2), QStringLiteral("scene: 4 image inputs (1920x1080) + 16 colour inputs, overlay 1 fullscreen "
                                         "alpha + overlay 2 PiP, transitions back to back (%1 effects x 1000 ms)")
                              .arg(effects::menuEffects().size()));
    QCOMPARE(lines.at(7), QStringLiteral("GUI thread longest stall: 7.25 ms"));
    QCOMPARE(lines.at(8), QStringLiteral("process CPU: 1.5 cores"));
    // A stall of nothing is a figure too.
    r.longestStallMs = 0.0;
    // Here -1 means not measured and removes the line, while the stall of 0 above is still
    // printed.
    r.processCores = -1.0;
    const QStringList noCpu = benchReport(r).split('\n');
    QCOMPARE(noCpu.size(), 9);
    QCOMPARE(noCpu.at(7), QStringLiteral("GUI thread longest stall: 0 ms"));
    // Frames drawn off the GUI thread: their times and the dropped ticks.
    r.drawSamples = {4.0, 2.0, 12.0};
    r.dropped = 3;
    const QStringList drawn = benchReport(r).split('\n');
    QCOMPARE(drawn.size(), 10);
    // The drawing line comes before the stall line and pushes it from 7 to 8. Sorted, the samples
    // are 2, 4 and 12, with the average 18 / 3 = 6.
    QCOMPARE(drawn.at(7),
             QStringLiteral("draw ms off the GUI thread (n=3): avg 6 p50 4 p95 12 max 12, dropped frames: 3"));
    QCOMPARE(drawn.at(8), QStringLiteral("GUI thread longest stall: 0 ms"));
}

void TestRenderBench::reportPath_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("txt") << "/r/bench.txt" << "/r/bench.txt";
    QTest::newRow("capital TXT") << "/r/bench.TXT" << "/r/bench.TXT";
    QTest::newRow("no suffix") << "/r/bench" << "/r/bench.txt";
    // A different suffix is kept and .txt is added after it, so naming a show file by mistake does
    // not overwrite the show.
    QTest::newRow("other kind of file") << "/r/show.zevo" << "/r/show.zevo.txt";
}

void TestRenderBench::reportPath()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    // The qualifier is needed: inside this class the plain name finds the test method, not the
    // function under test.
    QCOMPARE(tolv::reportPath(given), expected);
}

// More inputs than the pictures: colours, each its own, fill the strip
// after the four pictures, which keep their places on air.
void TestRenderBench::moreInputsFillTheStrip()
{
    Rig rig;
    BenchOptions options;
    options.inputs = 20;
    Bench bench(rig.engine, rig.render, options);
    bench.start();
    const SwitcherState& state = rig.engine.state();
    QCOMPARE(state.inputs.size(), 20);
    // A set drops duplicates, so 16 entries for inputs 4 to 19 prove that no two colours are
    // equal.
    QSet<QRgb> colours;
    for (int n = 4; n < 20; ++n) {
        QCOMPARE(state.inputs.at(n).type, InputType::Colour);
        colours.insert(state.inputs.at(n).colour.rgb());
    }
    QCOMPARE(colours.size(), 16);
    QCOMPARE(state.program, state.inputs.at(0).key);
    QCOMPARE(state.preview, state.inputs.at(1).key);
}

void TestRenderBench::measurementDrivenByHand()
{
    QTemporaryDir dir;
    Rig rig;
    BenchOptions options;
    // The five seconds never have to pass, because the test calls finish itself.
    options.seconds = 5;
    // Given without a suffix; the file is read back further down as report.txt.
    options.out = dir.path() + "/report";
    options.readback = true;
    // Held by pointer so that the benchmark can be deleted while the rig lives on, to look at the
    // compositor afterwards.
    auto bench = std::make_unique<Bench>(rig.engine, rig.render, options);
    QSignalSpy finished(bench.get(), &Bench::finished);

    bench->start();
    // A reference and not a copy: the checks below read the engine's current state through it
    // after each step.
    const SwitcherState& state = rig.engine.state();
    QCOMPARE(state.inputs.size(), 4);
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(state.inputs.at(n - 1).file, bench->scratchPath() + QStringLiteral("/bench%1.png").arg(n));
    QVERIFY(bench->scratchPath().startsWith(QDir::tempPath() + QStringLiteral("/tolv-bench-")));
    QCOMPARE(state.program, state.inputs.at(0).key);
    QCOMPARE(state.preview, state.inputs.at(1).key);
    QCOMPARE(state.overlays.at(0).key, state.inputs.at(2).key);
    QCOMPARE(state.overlays.at(1).key, state.inputs.at(3).key);
    // The overlay picture is transparent outside its bar; the others are not.
    const QImage overlay(state.inputs.at(2).file);
    QCOMPARE(overlay.size(), QSize(1920, 1080));
    // The same point is read in both pictures: alpha 0 in the overlay, 255 in the first input.
    QCOMPARE(qAlpha(overlay.pixel(1700, 100)), 0);
    // A point inside the bar. qRgb sets alpha to 255, so this also proves that the bar is opaque.
    QCOMPARE(overlay.pixel(125, 900), qRgb(0xE6, 0x3C, 0x3C));
    QCOMPARE(qAlpha(QImage(state.inputs.at(0).file).pixel(1700, 100)), 255);
    QVERIFY(rig.compositor.callback);  // the readback sink

    // The first transition starts at once, with the first effect of the menu; the ones after it
    // follow the menu's order.
    bench->beginMeasurement();
    QVERIFY(state.transition.running);
    QCOMPARE(state.transition.effect, effects::menuEffects().at(0));
    QCOMPARE(state.transition.durationMs, 1000);
    // Three frames inside the transition: they count as frames and as CPU samples.
    for (int i = 0; i < 3; ++i)
        rig.render.frameStep();
    // Frames outside a transition are not sampled, but still counted.
    rig.engine.finishTransitionNow();
    QVERIFY(!state.transition.running);
    rig.render.frameStep();
    bench->nextTransition();
    QCOMPARE(state.transition.effect, effects::menuEffects().at(1));
    // Sent by hand to supply a GPU time, which the test compositor's own frames lack. It adds a
    // CPU sample but no frame: the report has 3 + 1 samples and, with the step outside the
    // transition, 3 + 1 frames.
    emit rig.render.frameRendered(2.0, 1.5);

    bench->finish();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!bench->reportFailed());
    const QStringList lines = bench->report().split('\n');
    // Seven basic lines, then readback, stall and process CPU, and the empty piece after the last
    // line end. No frame was drawn off the GUI thread, so that line is absent.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.at(1), QStringLiteral("renderer: test"));
    QCOMPARE(lines.at(3), QStringLiteral("upload every frame: no, program readback: yes"));
    // The duration is real elapsed time, so only its form is checked; the frame count is exact.
    QVERIFY2(QRegularExpression("^duration: [0-9.e-]+ s, frames: 4, clock fps: ").match(lines.at(4)).hasMatch(),
             qPrintable(lines.at(4)));
    QVERIFY2(lines.at(5).startsWith("render CPU ms (during transitions, n=4): avg "), qPrintable(lines.at(5)));
    QCOMPARE(lines.at(6), QStringLiteral("GPU ms (n=1): avg 1.5 p95 1.5"));
    QVERIFY2(lines.at(7).startsWith("readback frames delivered: 4 ("), qPrintable(lines.at(7)));
    // The GUI thread and the process were watched over the measurement.
    QVERIFY2(QRegularExpression("^GUI thread longest stall: [0-9.e+-]+ ms$").match(lines.at(8)).hasMatch(),
             qPrintable(lines.at(8)));
    QVERIFY2(QRegularExpression("^process CPU: [0-9.e+-]+ cores$").match(lines.at(9)).hasMatch(), qPrintable(lines.at(9)));

    QFile file(dir.path() + "/report.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), bench->report());

    // The end timer cannot report a second time.
    bench->finish();
    QCOMPARE(finished.size(), 1);
    // Deleting the benchmark removes its readback sink.
    bench.reset();
    QVERIFY(!rig.compositor.callback);
}

void TestRenderBench::unwritableReportFails()
{
    QTemporaryDir dir;
    Rig rig;
    BenchOptions options;
    // The folder does not exist, so the file cannot be opened. The path already ends in .txt and
    // appears unchanged in the warning.
    options.out = dir.path() + "/missing/report.txt";
    Bench bench(rig.engine, rig.render, options);
    QSignalSpy finished(&bench, &Bench::finished);
    bench.beginMeasurement();
    // This has to come before finish, which writes the warning. The test also fails if the warning
    // never arrives, and the pattern demands some reason after the path.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ZEVO bench: the report could not be written to .*/missing/"
                                                          "report.txt: .+"));
    bench.finish();
    QVERIFY(bench.reportFailed());
    // A failed report still ends with the finished signal, so whoever waits for it is not left
    // waiting; reportFailed tells the two outcomes apart.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!QFile::exists(options.out));
}

// Unlike the position tests, these run with an application object, which Qt needs for timers and
// event delivery.
QTEST_MAIN(TestRenderBench)
#include "tst_renderbench.moc"
