// The load test: the row and verdict arithmetic from given window figures
// (empty and short sample lists, "-" fields, the drop allowance, the frame
// rate lines), the stream URL split and the stop reason; then short runs of
// the stage machine on a real frame clock with a generated clip: the result
// file's shape, stages that do not grow, the super chat card and the chat
// on the programme taking a new message at every step, and a video that
// cannot be added.
#include "app/sourcekinds.h"
#include "app/stressrun.h"
#include "comments/commentsarea.h"
#include "sources/tests/production.h"
#include "sources/tests/testmedia.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavutil/log.h>

}

// The input kinds of the application, and the comments area (the run's
// super chat card and chat).
static void installTestSourceKinds()
{
    tolv::app::installStandardSourceKinds();
    // The list holds one factory, which makes a comments area for the context it is given and
    // hands over ownership. Without it stagesEndToEnd would have no comment inputs 1 and 2 to look
    // at.
    tolv::installAreas({[](tolv::AreaContext& context) {
        return std::make_unique<tolv::comments::CommentsArea>(context);
    }});
}

using namespace tolv;
using media::StageFigures;
using media::StressRun;

namespace {

// A window of 10 s at 50 fps that passes every check: the allowance is
// 10 x 50 x 0.005 = 2.5 dropped frames.
StageFigures passing()
{
    // Recording is off and no stream is set, so only the frame rate and drop checks decide. 500
    // frames in 10 s give exactly the master's 50 fps, so a test that changes one field sees the
    // effect of that field alone.
    StageFigures f;
    f.stage = QStringLiteral("1");
    f.videos = 2;
    f.seconds = 10.0;
    f.masterFps = 50.0;
    f.frames = 500;
    f.fpsMin1s = 50.0;
    return f;
}

// The split keeps empty fields, so a position in the list stays equal to its Column value even if
// a field were written empty.
QStringList columns(const StageFigures& f)
{
    return StressRun::row(f).line.split(QLatin1Char('\t'));
}

// The order must match the fields of StressRun::row() and headerRow(), as the tests index the
// split line with these values. ColumnCount has to stay last: it is the expected number of fields,
// 23. The enum is unscoped so that its values convert to int for at().
enum Column {
    Stage = 0, Videos, Fps, FpsMin, RenderDrop, CpuAvg, CpuP95, CpuMax, GpuAvg, GpuP95, Cores, SystemPct, MemAvg,
    MemMax, GpuMem, RecFps, RecDrop, RecEncoder, Streams, Verdict, ThreadPct, FrameMs, MinorFaults, ColumnCount
};

} // namespace

// Needed to carry StageFigures through addColumn and QFETCH in the verdict table. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StageFigures)

class StressRunTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestSourceKinds(); }

private slots:
    // Qt Test calls this once before the first test function, and a failure here skips the others.
    void initTestCase();
    void headerNamesEveryColumn();
    void emptyWindowWritesDashes();
    void sampleStatistics_data();
    void sampleStatistics();
    void verdict_data();
    void verdict();
    void recordingAndStreamColumns();
    void frameTimingColumn();
    void frameClockReason_data();
    void frameClockReason();
    void splitStreamUrl_data();
    void splitStreamUrl();
    void resultPath_data();
    void resultPath();
    void stagesEndToEnd();
    void videoThatCannotBeAddedEndsTheRun();

private:
    // Runs one whole load test on p and gives the non-empty lines of its result file. The list is
    // empty on a timeout or an unreadable file, so callers check the size before they index it.
    QStringList run(test::Production& p, const media::StressOptions& options);

    // Holds the clip and the result files; the folder is removed with the test object.
    QTemporaryDir dir_;
    QString clip_;
};

void StressRunTest::initTestCase()
{
    av_log_set_level(AV_LOG_ERROR);
    QVERIFY(dir_.isValid());
    clip_ = dir_.filePath(QStringLiteral("clip.mp4"));
    QString error;
    // Two seconds at 25 fps, the same rate that run() sets for the master. On failure the message
    // shows what makeMedia() put into error.
    QVERIFY2(test::makeMedia(clip_, {QStringLiteral("testsrc2=s=160x90:r=25:d=2"), QString()}, &error),
             qPrintable(error));
}

void StressRunTest::headerNamesEveryColumn()
{
    const QStringList names = StressRun::headerRow().split(QLatin1Char('\t'));
    // The count comes first, because at() must not be called with an index past the end.
    QCOMPARE(names.size(), int(ColumnCount));
    QCOMPARE(names.at(Stage), QStringLiteral("stage"));
    QCOMPARE(names.at(GpuMem), QStringLiteral("gpu_mem_mb"));
    QCOMPARE(names.at(Streams), QStringLiteral("streams(fps/drop/kbps)"));
    QCOMPARE(names.at(Verdict), QStringLiteral("verdict"));
    QCOMPARE(names.at(FrameMs),
             QStringLiteral("frame_ms(tick/receivers/poll/render[gpu wait]/present/after/between)"));
    QCOMPARE(names.at(MinorFaults), QStringLiteral("minor_faults_per_s"));
}

void StressRunTest::emptyWindowWritesDashes()
{
    // Nothing sampled, nothing known: every such field is "-"; the verdict
    // compares the unsampled 1e9 with 0.9 x F and passes.
    StageFigures f = passing();
    f.fpsMin1s = 1e9;
    const QStringList c = columns(f);
    QCOMPARE(c.size(), int(ColumnCount));
    QCOMPARE(c.at(Fps), QStringLiteral("50.00"));
    QCOMPARE(c.at(FpsMin), QStringLiteral("-"));
    // One loop covers the fields that have no value to show. Its message carries the column
    // number, since the failing source line is the same for every column.
    for (int column : {CpuAvg, CpuP95, CpuMax, GpuAvg, GpuP95, MemAvg, MemMax, GpuMem, RecFps, RecDrop, RecEncoder,
                       Streams, ThreadPct, MinorFaults})
        QVERIFY2(c.at(column) == QStringLiteral("-"), qPrintable(QString::number(column) + ": " + c.at(column)));
    QCOMPARE(c.at(Verdict), QStringLiteral("OK"));
    // These two print a plain zero for an unset figure, unlike the dashes above.
    QCOMPARE(c.at(Cores), QStringLiteral("0.00"));
    QCOMPARE(c.at(SystemPct), QStringLiteral("0.0"));
}

void StressRunTest::sampleStatistics_data()
{
    QTest::addColumn<QList<double>>("cpuMs");
    QTest::addColumn<QString>("avg");
    QTest::addColumn<QString>("p95");
    QTest::addColumn<QString>("max");
    QTest::newRow("one sample") << QList<double>{4.25} << "4.25" << "4.25" << "4.25";
    // Index trunc(2 x 0.95 + 0.5) = 2 of three: the largest.
    QTest::newRow("three unsorted") << QList<double>{3.0, 1.0, 2.0} << "2.00" << "3.00" << "3.00";
    // Index trunc(19 x 0.95 + 0.5) = 18 of twenty: the second largest.
    QList<double> twenty;
    // Filled from 20 down to 1, so the percentile is right only if the samples are sorted first.
    // The average is 210 / 20 = 10.50.
    for (int i = 20; i >= 1; --i)
        twenty << double(i);
    QTest::newRow("twenty") << twenty << "10.50" << "19.00" << "20.00";
}

void StressRunTest::sampleStatistics()
{
    QFETCH(QList<double>, cpuMs);
    StageFigures f = passing();
    f.cpuMs = cpuMs;
    // The same samples go into both lists, so one set of expected texts checks the processor and
    // the GPU columns.
    f.gpuMs = cpuMs;
    // The mean is 101.0 and the largest, 101.6, is rounded to 102.
    f.memoryMb = {100.4, 101.6};
    // 25 % of 8 processors is 2.00 cores.
    f.processPercent = 25.0;
    f.cpus = 8;
    f.systemPercent = 61.24;
    // One byte over 3 x 1048576 still shows as 3: the figure is not rounded up to the next unit.
    f.gpuMemoryBytes = 3 * 1048576 + 1;
    f.threadCpuMs = 2500.0; // 2.5 s of one core in 10 s
    f.minorFaults = 12340;  // in 10 s
    const QStringList c = columns(f);
    QTEST(c.at(CpuAvg), "avg");
    QTEST(c.at(CpuP95), "p95");
    QTEST(c.at(CpuMax), "max");
    QTEST(c.at(GpuAvg), "avg");
    QTEST(c.at(GpuP95), "p95");
    QCOMPARE(c.at(MemAvg), QStringLiteral("101"));
    QCOMPARE(c.at(MemMax), QStringLiteral("102"));
    QCOMPARE(c.at(GpuMem), QStringLiteral("3"));
    QCOMPARE(c.at(Cores), QStringLiteral("2.00"));
    QCOMPARE(c.at(SystemPct), QStringLiteral("61.2"));
    QCOMPARE(c.at(ThreadPct), QStringLiteral("25.0"));
    QCOMPARE(c.at(MinorFaults), QStringLiteral("1234"));
}

void StressRunTest::verdict_data()
{
    QTest::addColumn<StageFigures>("figures");
    QTest::addColumn<QString>("verdict");
    // Each row starts from a fresh passing() and changes only what it names, so the expected
    // verdict can be put down to that change.
    const auto with = [](const std::function<void(StageFigures&)>& change) {
        StageFigures f = passing();
        change(f);
        return f;
    };
    QTest::newRow("all good") << passing() << "OK";
    QTest::newRow("drops within the allowance") << with([](StageFigures& f) { f.renderDrops = 2; }) << "OK";
    QTest::newRow("drops over the allowance") << with([](StageFigures& f) { f.renderDrops = 3; }) << "STRAINED";
    // 490 frames in 10 s are 49.0 fps, exactly 0.98 x 50: the limit itself still passes. One frame
    // fewer, 48.9 fps, does not.
    QTest::newRow("fps at 98 %") << with([](StageFigures& f) { f.frames = 490; }) << "OK";
    QTest::newRow("fps under 98 %") << with([](StageFigures& f) { f.frames = 489; }) << "STRAINED";
    // 42.5 fps is exactly 0.85 x 50 and only strains; at 42.4 fps the next row fails. Both edges
    // are tested because the comparison must be strict.
    QTest::newRow("fps at the stop share") << with([](StageFigures& f) { f.frames = 425; }) << "STRAINED";
    QTest::newRow("fps under the stop share") << with([](StageFigures& f) { f.frames = 424; }) << "FAIL";
    // The average stays at 50 fps, but 44.9 in the slowest second is under 0.9 x 50 = 45.
    QTest::newRow("a slow second") << with([](StageFigures& f) { f.fpsMin1s = 44.9; }) << "STRAINED";
    QTest::newRow("recording drops") << with([](StageFigures& f) {
        f.recording = true;
        // A full 50 fps for the recorder, so that the 3 drops against an allowance of 2.5 are what
        // decides.
        f.recFrames = 500;
        f.recDrops = 3;
    }) << "STRAINED";
    QTest::newRow("recording drops while not recording do not count") << with([](StageFigures& f) {
        f.recDrops = 30;
    }) << "OK";
    // Two streams share twice the allowance.
    QTest::newRow("stream drops within twice the allowance") << with([](StageFigures& f) {
        f.streamUrls = 2;
        // The drops are added up over the streams: 2 + 3 = 5 just meets 2 x 2.5. The second stream
        // alone would be over a single allowance. In the next row 3 + 3 = 6 is too many.
        f.streams = {{500, 2, 6000, QStringLiteral("libx264"), false, {}},
                     {500, 3, 6000, QStringLiteral("libx264"), false, {}}};
    }) << "OK";
    QTest::newRow("stream drops over twice the allowance") << with([](StageFigures& f) {
        f.streamUrls = 2;
        f.streams = {{500, 3, 6000, QStringLiteral("libx264"), false, {}},
                     {500, 3, 6000, QStringLiteral("libx264"), false, {}}};
    }) << "STRAINED";
    QTest::newRow("a slow stream") << with([](StageFigures& f) {
        f.streamUrls = 1;
        // 47.4 fps against a master of 50 strains the verdict without a single drop.
        f.streams = {{474, 0, 6000, QStringLiteral("libx264"), false, {}}};
    }) << "STRAINED";
    QTest::newRow("a stream that is off counts 0 fps") << with([](StageFigures& f) {
        f.streamUrls = 1;
        // The frame count is a full 500, so it is the flag for being off that turns the verdict.
        f.streams = {{500, 0, 6000, QStringLiteral("libx264"), true, {}}};
    }) << "STRAINED";
    // A URL is asked for but the list of stream figures stays empty, which must not count as a
    // stream at 0 fps.
    QTest::newRow("no output manager: the stream checks pass")
        << with([](StageFigures& f) { f.streamUrls = 1; }) << "OK";
}

void StressRunTest::verdict()
{
    QFETCH(StageFigures, figures);
    // The verdict is given twice, as a field of the result and as text in the line; both are
    // compared so that they cannot drift apart.
    QTEST(StressRun::row(figures).verdict, "verdict");
    QTEST(columns(figures).at(Verdict), "verdict");
}

void StressRunTest::recordingAndStreamColumns()
{
    StageFigures f = passing();
    f.recording = true;
    f.recFrames = 495;
    f.recDrops = 1;
    f.streamUrls = 2;
    // The first stream shows 498 / 10 = 49.8 fps and 6012.5 kbps rounded to 6013, and its message
    // is left out. The second is off: its negative count becomes "-", 0.4 kbps becomes 0, and its
    // message follows in brackets.
    f.streams = {{498, 1, 6012.5, QStringLiteral("libx264"), false, QStringLiteral("ignored while on")},
                 {-10, 0, 0.4, QString(), true, QStringLiteral("Connection refused")}};
    QStringList c = columns(f);
    QCOMPARE(c.at(RecFps), QStringLiteral("49.5"));
    QCOMPARE(c.at(RecDrop), QStringLiteral("1"));
    QCOMPARE(c.at(RecEncoder), QStringLiteral("?"));
    QCOMPARE(c.at(Streams), QStringLiteral("49.8/1/6013 [libx264] -/0/0 [?] (Connection refused)"));

    // A recorder whose count went back (a new recording) writes "-".
    f.recFrames = -5;
    f.recEncoder = QStringLiteral("libx264 (FFmpeg)");
    c = columns(f);
    QCOMPARE(c.at(RecFps), QStringLiteral("-"));
    QCOMPARE(c.at(RecEncoder), QStringLiteral("libx264 (FFmpeg)"));
}

void StressRunTest::frameTimingColumn()
{
    StageFigures f = passing();
    // The first number is the tick count and the others are totals in ms, each divided by it: 2.0
    // / 4 = 0.50, 20.0 / 4 = 5.00, 52.0 / 4 = 13.00. The GPU wait has its own divisor, 9.0 / 2
    // waits = 4.50.
    f.timings = {4, 2.0, 4.0, 1.0, 20.0, 0.0, 0.5, 52.0};
    f.gpuWaitMs = 9.0;
    f.gpuWaits = 2;
    QCOMPARE(columns(f).at(FrameMs), QStringLiteral("0.50/1.00/0.25/5.00[4.50]/0.00/0.13/13.00"));
    // No tick and no wait in the window: divided by 1, not by 0.
    f.timings = {0, 1.0, 0, 0, 0, 0, 0, 0};
    f.gpuWaitMs = 0.0;
    f.gpuWaits = 0;
    QCOMPARE(columns(f).at(FrameMs), QStringLiteral("1.00/0.00/0.00/0.00[0.00]/0.00/0.00/0.00"));
}

void StressRunTest::frameClockReason_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QString>("reason");
    QTest::newRow("default share") << 0.85 << 59.94 << "frame clock under 85 % of 59.94 fps";
    // 0.875 is exact in binary, so 87.5 is a true half and must give 88. The rate is written
    // without trailing zeros, 30 and not 30.00.
    QTest::newRow("half rounds away from zero") << 0.875 << 30.0 << "frame clock under 88 % of 30 fps";
}

void StressRunTest::frameClockReason()
{
    QFETCH(double, ratio);
    QFETCH(double, fps);
    QTEST(StressRun::frameClockReason(ratio, fps), "reason");
}

void StressRunTest::splitStreamUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    // The cut is at the last slash, which belongs to neither part. Text without a slash comes back
    // whole as both parts, and a slash at the end leaves the key empty.
    QTest::newRow("address and key") << "rtmp://host/app/name" << "rtmp://host/app" << "name";
    QTest::newRow("no slash") << "streamkey" << "streamkey" << "streamkey";
    QTest::newRow("slash at the end") << "rtmp://host/app/" << "rtmp://host/app" << "";
}

void StressRunTest::splitStreamUrl()
{
    QFETCH(QString, url);
    const auto [address, key] = StressRun::splitStreamUrl(url);
    QTEST(address, "address");
    QTEST(key, "key");
}

void StressRunTest::resultPath_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("path");
    QTest::newRow("own suffix") << "/tmp/st.tsv" << "/tmp/st.tsv";
    // The suffix is compared without regard to case and the name is kept as typed. A different
    // suffix is not replaced: ".tsv" is added after it.
    QTest::newRow("suffix in capitals") << "/tmp/st.TSV" << "/tmp/st.TSV";
    QTest::newRow("other suffix") << "/tmp/notes.txt" << "/tmp/notes.txt.tsv";
    QTest::newRow("no suffix") << "/tmp/st" << "/tmp/st.tsv";
}

void StressRunTest::resultPath()
{
    QFETCH(QString, named);
    QTEST(StressRun::resultPath(named), "path");
}

QStringList StressRunTest::run(test::Production& p, const media::StressOptions& options)
{
    // The frame rate is set before the renderer starts, and stagesEndToEnd expects it in the
    // master line of the file.
    Settings settings = p.engine.settings();
    settings.display.frameRate = 25.0;
    p.engine.setSettings(settings);
    // A programme sink makes every tick a drawn frame, as the recorder does.
    p.render.addProgramSink([](const CpuFrame&) {});
    p.render.start();
    StressRun stress(p.engine, p.render, nullptr, nullptr, options);
    // The spy is connected before start(). Its wait() counts only signals that arrive while it
    // runs the event loop, so the run has to finish from there and not inside start().
    QSignalSpy finished(&stress, &StressRun::finished);
    stress.start();
    // QVERIFY and QCOMPARE return without a value and cannot be used in this function, so a
    // failure is passed on as an empty list.
    if (!finished.wait(30000))
        return {};
    QFile file(options.resultFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Dropping empty parts removes the piece after the last line break, so the line counts in the
    // tests are exact.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void StressRunTest::stagesEndToEnd()
{
    test::Production p(QSize(160, 90));
    media::StressOptions options;
    options.video = clip_;
    // A step is a total to reach, not a number to add: with two videos already there, the step to
    // 1 neither adds nor removes one, and both rows show 2.
    options.steps = {2, 1}; // the second stage adds nothing
    options.stageSeconds = 2;
    options.warmupSeconds = 0;
    options.minFpsRatio = 0.0; // a loaded machine must not end the run early
    options.streamUrls = {QStringLiteral("rtmp://127.0.0.1:9/live/key")};
    options.resultFile = dir_.filePath(QStringLiteral("stress.tsv"));
    // What an earlier run left is replaced.
    QFile old(options.resultFile);
    // Closed again before the run, so that the old text is really on disk. Had the run appended to
    // it, both the line count and the first line would be wrong.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();

    const QStringList lines = run(p, options);
    // Three heading lines, the column names, two notes on outputs that did not start, two stage
    // rows and the end line.
    QCOMPARE(lines.size(), 9);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("# ZEVO ")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("# machine: ")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral(" | renderer CPU (QPainter)")));
    QCOMPARE(lines.at(2), QStringLiteral("# master 160x90 @ 25 fps | video %1 | record MP4 hardware | streams 1 "
                                         "(1080p H.264 6 Mbps) | stage 2 s after 0 s")
                              .arg(clip_));
    QCOMPARE(lines.at(3), StressRun::headerRow());
    QVERIFY(lines.at(4).startsWith(QStringLiteral("# recording did not start: ")));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("# streaming did not start: ")));
    // The rows at 6 and 7 belong to stages 1 and 2, hence i - 5. Figures that depend on the
    // machine's load are only checked for being present and plausible, and each of the three
    // verdicts is accepted.
    for (int i : {6, 7}) {
        const QStringList c = lines.at(i).split(QLatin1Char('\t'));
        QCOMPARE(c.size(), int(ColumnCount));
        QCOMPARE(c.at(Stage), QString::number(i - 5));
        QCOMPARE(c.at(Videos), QStringLiteral("2"));
        QVERIFY(c.at(Fps).toDouble() > 0.0);
        QVERIFY(c.at(FpsMin) != QStringLiteral("-"));
        QVERIFY(c.at(CpuAvg).toDouble() >= 0.0 && c.at(CpuAvg) != QStringLiteral("-"));
        QVERIFY(c.at(MemMax).toDouble() > 0.0);
        QCOMPARE(c.at(RecFps), QStringLiteral("-"));
        QCOMPARE(c.at(Streams), QStringLiteral("-"));
        QVERIFY(QStringList({"OK", "STRAINED", "FAIL"}).contains(c.at(Verdict)));
        QVERIFY(c.at(ThreadPct) != QStringLiteral("-"));
        QVERIFY(c.at(MinorFaults).toDouble() >= 0.0 && c.at(MinorFaults) != QStringLiteral("-"));
    }
    QCOMPARE(lines.at(8), QStringLiteral("# end: all stages done"));

    // The stream slot was set up from the URL with the run's quality; the
    // news bar input failed (no such inputs yet), so the comment inputs are
    // 1 and 2 and the videos 3 and 4.
    const StreamingConfig& streaming = p.engine.settings().outputs.config.streaming;
    QCOMPARE(streaming.streamSlots[0].destination, QStringLiteral("Custom RTMP Server"));
    QCOMPARE(streaming.streamSlots[0].url, QStringLiteral("rtmp://127.0.0.1:9/live"));
    QCOMPARE(streaming.streamSlots[0].key, QStringLiteral("key"));
    QCOMPARE(streaming.streamSlots[0].quality.videoKbps, 6000);
    QCOMPARE(streaming.streamSlots[0].quality.level, QStringLiteral("4.2"));
    // Two comment inputs and two videos. The programme shows input 3, the first of the videos.
    QCOMPARE(p.engine.state().inputs.size(), qsizetype(4));
    QCOMPARE(p.engine.state().program, p.engine.inputAt(3)->key);

    // A card and a chat read no chat of their own: each step of the run
    // brought a super chat onto the card and a line into the chat, both on
    // overlays over the programme.
    const InputItem* card = p.engine.inputAt(1);
    const InputItem* chat = p.engine.inputAt(2);
    // The pointers are checked before the lines below read through them.
    QVERIFY(card && chat);
    QCOMPARE(card->type, InputType::Comments);
    QCOMPARE(card->comments.mode, CommentMode::SuperChat);
    QCOMPARE(chat->comments.mode, CommentMode::Chat);
    QVERIFY(card->comments.destination == 0 && card->comments.video.isEmpty());
    QVERIFY(chat->comments.destination == 0 && chat->comments.video.isEmpty());
    QVERIFY(card->comments.showing);
    // The prefix shows that the message on air was made by the run itself.
    QVERIFY2(card->comments.onAir.id.startsWith(QStringLiteral("stress-")), qPrintable(card->comments.onAir.id));
    QVERIFY(!chat->comments.chat.isEmpty());
    // The indexes count from 0. The key shows which input an overlay holds and the state shows
    // that it is on; one does not prove the other.
    QCOMPARE(p.engine.state().overlays[2].key, card->key);
    QCOMPARE(p.engine.state().overlays[3].key, chat->key);
    QCOMPARE(p.engine.state().overlays[2].state, int(OverlayChannel::On));
    QCOMPARE(p.engine.state().overlays[3].state, int(OverlayChannel::On));
}

void StressRunTest::videoThatCannotBeAddedEndsTheRun()
{
    test::Production p(QSize(160, 90));
    media::StressOptions options;
    options.video = dir_.filePath(QStringLiteral("missing.mp4"));
    // With recording off and no stream URL there are no notes on outputs, so the file has just the
    // three heading lines, the column names and the end line.
    options.record = false;
    options.resultFile = dir_.filePath(QStringLiteral("missing.tsv"));
    const QStringList lines = run(p, options);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(3), StressRun::headerRow());
    QVERIFY2(lines.at(4).startsWith(QStringLiteral("# end: AddInput Video failed: ")), qPrintable(lines.at(4)));
    // Longer than the fixed text, so a reason for the failure must follow it.
    QVERIFY(lines.at(4).size() > QStringLiteral("# end: AddInput Video failed: ").size());
}

// The generated main calls initMain() before it creates the application object, so the input kinds
// are installed before any test builds a Production.
QTEST_MAIN(StressRunTest)
#include "tst_stressrun.moc"
