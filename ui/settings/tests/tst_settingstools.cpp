// The statistics window and the diagnostics dialog offscreen: the overview
// rows and the audio cell with its reset, the encoder and SRT rows of the
// stream slots, the multi-recorder and the SRT outputs, the hardware rule
// and codec labels, the vision summary and table; the diagnostics match of
// process names and the power findings from fake platform answers.
#include "ai/vision/analyzer.h"
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "i18n/languages.h"
#include "platform/sysinfo.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/renderengine.h"
#include "ui/kit/panelcontext.h"
#include "ui/settings/diagnosticsdialog.h"
#include "ui/settings/statisticsdialog.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace tolv;
using ui::DiagnosticsDialog;
using ui::StatisticsDialog;
using Info = media::OutputManager::StreamInfo;

namespace {

// These values are both the table argument of cellText() and the tab positions in the window,
// since theColumnsReadWhole() clicks tabRect(Encoders). They must therefore follow the order of
// the tabs.
enum Table { Overview = 0, Srt = 1, Encoders = 2, Omt = 3, Vision = 4 };

// The engine is declared before the context because the context is built on a reference to it and
// must be destroyed first. Tests create their windows after the rig, so the windows go before
// both.
struct Rig {
    Rig() { engine.newProduction(); }
    // Appends an input by copying the whole preset, adding to the copy and loading it back. The
    // returned key is the one set here, and tests use it to find the input again after the load.
    // Because this reloads everything, don't keep a reference into an input across a call.
    QUuid add(InputType type, const QString& title)
    {
        PresetData data = engine.presetData();
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        item.title = title;
        data.inputs.append(item);
        engine.loadPresetData(data, QString());
        return item.key;
    }

    Engine engine{std::make_shared<ManualClock>(1000)};
    ui::PanelContext context{engine};
};

// Searches all descendants and returns the first button whose text is exactly equal, or null if
// none is. The texts are the Korean labels, so the lookup depends on the language in force.
QPushButton* button(const QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A live stream whose figures exercise rounding and sums: 2499.6 kbps must show as 2500, and 3 *
// 1048576 + 524288 bytes is 3.5 MB. Of the 4 dropped frames 1 is a timing drop and the readback
// count is left at its default, so 3 remain for the encoder queue. The frame rate is not set here;
// the rows derive it from the 3000 frames and liveMs.
Info streaming(const QString& url, qint64 liveMs)
{
    Info info;
    info.status = StreamStatus::Live;
    info.url = url;
    info.liveMs = liveMs;
    info.encoder = QStringLiteral("libx264");
    info.frames = 3000;
    info.dropped = 4;
    info.droppedTiming = 1;
    info.kbps = 2499.6;
    info.bytes = 3 * 1048576 + 524288;
    return info;
}

} // namespace

// Qt Test runs each private slot as a test in one process, so anything global a test changes, such
// as the language, must be put back before the next one. A slot ending in _data fills the table
// for the test of the same name, which then runs once per row; the names and types in QFETCH must
// match the columns added there.
class SettingsToolsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests, and a failed check here keeps them from running. The fonts
    // and theme have to be in place first because theColumnsReadWhole() compares column widths
    // with measured text.
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        theme::apply(*qApp);
    }

    // Only video inputs get rows; without them only "Output"; no output
    // manager: no encoder or SRT rows; the OMT table stays empty.
    void theOverview()
    {
        Rig rig;
        {
            StatisticsDialog window(rig.context);
            // The count includes the "Output" row, which is row 0; inputs start at row 1.
            QCOMPARE(window.overviewRowCount(), 1);
            QCOMPARE(window.cellText(Overview, 0, 0), QStringLiteral("Output"));
            QCOMPARE(window.cellText(Overview, 0, 5), QStringLiteral("0.00 fps · 렌더 0.0 ms"));
            QCOMPARE(window.encoderRowCount(), 0);
            QCOMPARE(window.srtRowCount(), 0);
            QCOMPARE(window.omtRowCount(), 0);
            QCOMPARE(window.windowTitle(), QStringLiteral("통계"));
            // The program's share of the whole machine, said once, as the
            // status bar says it: of the machine's cores online, which a
            // process pinned to fewer (a container, taskset) still counts.
            QCOMPARE(window.processCpuShown(),
                     QStringLiteral("CPU ZEVO: 코어 %1개 중 0 %").arg(platform::CpuMonitor().sample().cpus));
            // 11.4 is rounded to 11 and 15 is the core count; the 40.0 does not appear in the
            // text. Fixed figures are used because the check above depends on the machine it runs
            // on.
            QCOMPARE(StatisticsDialog::processCpuText(platform::CpuSample{11.4, 40.0, 15}),
                     QStringLiteral("CPU ZEVO: 코어 15개 중 11 %"));
        }
        // The colour input gets no row, yet it takes a number: the clip stands in row 1 but is
        // labelled with the total number of inputs.
        rig.add(InputType::Colour, QStringLiteral("Colour"));
        // The title holds a literal %1 on purpose. If the label were built by putting the title
        // into a format string and calling arg() on it again, the marker would be replaced and the
        // comparison below would fail.
        rig.add(InputType::Video, QStringLiteral("Clip %1"));
        StatisticsDialog window(rig.context);
        QCOMPARE(window.overviewRowCount(), 2);
        const int number = int(rig.engine.state().inputs.size());
        QCOMPARE(window.cellText(Overview, 1, 0), QString::number(number) + QStringLiteral(" Clip %1"));
        QCOMPARE(window.cellText(Overview, 1, 5), QStringLiteral("일시정지"));
        QCOMPARE(window.cellText(Overview, 1, 6), QString());
        // An SRT output running does not show without an output manager.
        rig.engine.setSrtOutputStatus(0, true, QString());
        // Refreshing first makes sure the zero counts reflect the new status and not just a table
        // filled before it was set.
        window.refresh();
        QCOMPARE(window.srtRowCount(), 0);
        QCOMPARE(window.encoderRowCount(), 0);
    }

    // A call input's row: the guest's pictures lost before the call's page
    // showed them and those it showed that no frame took in, and while
    // connected the receiver's counts and freezes and the sound's figures,
    // in Korean and in English; a call that is down shows no figures.
    void aCallsRow()
    {
        Rig rig;
        const QUuid call = rig.add(InputType::VideoCall, QStringLiteral("Call - Ana"));
        StatisticsDialog window(rig.context);
        QCOMPARE(window.overviewRowCount(), 2);
        const QString number = QString::number(rig.engine.numberOf(call));
        QCOMPARE(window.cellText(Overview, 1, 0), number + QStringLiteral(" Call - Ana"));
        // The loss columns read "0" even before the call connects, while the receiver text in
        // column 5 stays empty until then.
        QCOMPARE(window.cellText(Overview, 1, 1), QStringLiteral("0"));
        QCOMPARE(window.cellText(Overview, 1, 5), QString());

        // A reference into the engine's own input, so writes through it are what the next
        // refresh() reads. No input may be added while it is in use.
        CallRuntime& r = rig.engine.mutableInput(call)->call.runtime;
        r.state = CallState::Connected;
        r.audio = QStringLiteral("48000hz 64 kbps 10 ms");
        r.framesReceived = 1350;
        r.framesDecoded = 1340;
        // Three different losses that must not be mixed up: framesDropped goes into the text of
        // column 5, picturesLost into column 1 and picturesNotShown into column 2. Every figure
        // set here is different, so a swap shows up as a wrong number.
        r.framesDropped = 6;
        r.packetsLost = 212;
        r.picturesLost = 97;
        r.picturesNotShown = 5;
        r.freezes = 4;
        r.freezeMs = 3750;
        window.refresh();
        QCOMPARE(window.cellText(Overview, 1, 1), QStringLiteral("97"));
        QCOMPARE(window.cellText(Overview, 1, 2), QStringLiteral("5"));
        QCOMPARE(window.cellText(Overview, 1, 5),
                 QStringLiteral("받은 그림 1350 · 디코딩 1340 · 버림 6 · 잃은 패킷 212 · 멈춤 4번 (3750 ms)"));
        QCOMPARE(window.cellText(Overview, 1, 6), r.audio);
        {
            QVERIFY(i18n::install(QStringLiteral("en")));
            // A failing QCOMPARE returns from the function at once. The guard still switches back
            // to Korean then; otherwise the later tests that compare Korean texts would fail as
            // well.
            const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
            // The window was built in Korean, so this also checks that the cell text is translated
            // at each refresh and not kept from construction.
            window.refresh();
            QCOMPARE(window.cellText(Overview, 1, 5),
                     QStringLiteral("received 1350 · decoded 1340 · dropped 6 · packets lost 212 · "
                                    "4 freezes (3750 ms)"));
        }
        // A default runtime is no longer connected and has no audio text, so both columns must go
        // empty rather than keep the last figures.
        rig.engine.mutableInput(call)->call.runtime = CallRuntime();
        window.refresh();
        QCOMPARE(window.cellText(Overview, 1, 5), QString());
        QCOMPARE(window.cellText(Overview, 1, 6), QString());
    }

    // The audio cell shows the mixer's totals until "초기화", then 0/0, then
    // what was lost since; a video input the mixer does not know has none.
    void theAudioCell()
    {
        Rig rig;
        const QUuid clip = rig.add(InputType::Video, QStringLiteral("Clip"));
        rig.add(InputType::Video, QStringLiteral("Silent"));
        // Fake outputs and a clock fixed at 0 keep sound devices and real time out of the test, so
        // the figures change only through the writes below.
        media::AudioEngine audio(std::make_shared<test::FakeOutputs>(), [] { return qint64(0); });
        rig.context.provide(&audio);
        std::shared_ptr<audio::AudioRing> ring = audio.mixer().addSource(clip, QStringLiteral("Clip"));
        // Nothing reads from the ring, so writing 4800 frames more than it holds must lose some.
        // That gives the cell a nonzero total to show before the reset.
        const int frames = ring->capacity() + 4800;
        // Two samples per frame, whereas write() is given the number of frames.
        std::vector<float> samples(size_t(frames) * 2, 0.25f);
        ring->write(samples.data(), frames);
        const audio::AudioMixer::SourceStats before = audio.mixer().sourceStats().first();
        QVERIFY(before.ring.dropped > 0);

        StatisticsDialog window(rig.context);
        const QString total = QStringLiteral("%1/50 ms 드롭: %2/%3 리샘플: 0/0")
                                  .arg(before.latencyMs)
                                  .arg(before.ring.silence)
                                  .arg(before.ring.dropped);
        QCOMPARE(window.cellText(Overview, 1, 6), total);
        // Row 2 is the input "Silent", which the engine has but which was never added as a mixer
        // source.
        QCOMPARE(window.cellText(Overview, 2, 6), QString());

        QTest::mouseClick(button(window, QStringLiteral("초기화")), Qt::LeftButton);
        QVERIFY(window.cellText(Overview, 1, 6).contains(QStringLiteral("드롭: 0/0 ")));
        // The ring is still full because nothing has read from it, so all 4800 new frames count as
        // lost: the cell goes from 0/0 to 0/4800.
        ring->write(samples.data(), 4800);
        QTest::mouseClick(button(window, QStringLiteral("새로 고침")), Qt::LeftButton);
        // The space at the end of the pattern closes the number; without it 0/48000 would match
        // too.
        QVERIFY2(window.cellText(Overview, 1, 6).contains(QStringLiteral("드롭: 0/4800 ")),
                 qPrintable(window.cellText(Overview, 1, 6)));
        // The audio engine was declared after the rig and is destroyed before it, so the context
        // must not keep pointing at it. The type is spelled out because nullptr alone does not
        // tell provide() which service to clear.
        rig.context.provide<media::AudioEngine>(nullptr);
    }

    // A video file input's row counts what the frame clock's take of its
    // pictures lost: a picture handed over after its tick shows the one
    // before again (a repeat) and is passed over for the next (a skip); the
    // queue column shows the pictures waiting.
    void aFileInputsCadence()
    {
        Rig rig;
        const QUuid clip = rig.add(InputType::Video, QStringLiteral("Clip"));
        MediaCache cache(rig.engine, QSize(16, 9));
        CpuCompositor compositor(cache, QSize(16, 9));
        // 50 frames a second makes one tick 20 ms, which is the 20000 µs and 20000000 ns used in
        // the steps below.
        RenderEngine render(rig.engine, cache, compositor, 50.0);
        rig.context.provide(&render);
        qint64 liveUs = 0;
        cache.setLiveClock([&liveUs] { return liveUs; });
        QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red);
        // Moves the live clock to 1 ms past the start of tick n and lets the cache take its
        // picture. The clock counts in microseconds and the poll in nanoseconds: tick(3) sets
        // liveUs to 61000 and passes 60000000, 61000000 and a length of 20000000.
        const auto tick = [&](int n) {
            liveUs = qint64(n) * 20000 + 1000;
            cache.pollLiveFrames({qint64(n) * 20000000, liveUs * 1000, 20000000});
        };
        // Ten pictures, 20 ms apart and each stamped 5 ms into its tick, are queued ahead for ten
        // ticks. Every tick finds its own picture, so this stretch adds neither a skip nor a
        // repeat and leaves the queue empty.
        for (int i = 0; i < 10; ++i)
            cache.queueLiveFrame(clip, picture, qint64(i) * 20000 + 5000, 20000);
        for (int n = 0; n < 10; ++n)
            tick(n);
        // Picture 10 comes after its tick, with 11 and 12 behind it.
        tick(10);
        cache.queueLiveFrame(clip, picture, 10 * 20000 + 5000, 20000);
        cache.queueLiveFrame(clip, picture, 11 * 20000 + 5000, 20000);
        cache.queueLiveFrame(clip, picture, 12 * 20000 + 5000, 20000);
        // Tick 10 found the queue empty and repeated picture 9. This tick takes picture 11,
        // passing over the late picture 10, and leaves 12 in the queue: one repeat, one skip, one
        // waiting.
        tick(11);

        StatisticsDialog window(rig.context);
        QVERIFY(window.cellText(Overview, 1, 0).endsWith(QStringLiteral(" Clip")));
        QCOMPARE(window.cellText(Overview, 1, 1), QStringLiteral("1")); // skipped
        QCOMPARE(window.cellText(Overview, 1, 2), QStringLiteral("1")); // repeated
        QCOMPARE(window.cellText(Overview, 1, 4), QStringLiteral("1")); // picture 12 waits
        rig.context.provide<RenderEngine>(nullptr);
    }

    // The stream slots, the multi-recorder and the SRT outputs through the
    // window's output feeds.
    void theOutputs()
    {
        Rig rig;
        Settings s = rig.engine.settings();
        s.outputs.config.razuzOvurov.codec = QStringLiteral("hevc_videotoolbox");
        s.outputs.config.net[1].srtHost.clear();
        // The index counts from 0 while the labels count from 1, so net[1] appears as "SRT 출력 2".
        s.outputs.config.net[1].srtPort = 9001;
        s.outputs.config.net[1].srtType = QStringLiteral("Listener");
        s.outputs.config.net[1].srtCodec = QStringLiteral("H264");
        s.outputs.config.net[1].srtHardwareEncoder = false;
        s.outputs.config.net[1].audioChannels = QStringLiteral("Master");
        s.display.outputSize = QSize(1280, 720);
        rig.engine.setSettings(s);
        // Only an output reported as running gets rows. This one gives a row in both the encoder
        // and the SRT table.
        rig.engine.setSrtOutputStatus(1, true, QString());

        StatisticsDialog window(rig.context);
        StatisticsDialog::OutputFeeds feeds;
        feeds.streamInfo = [](int slot) {
            // 3 hours, 4 minutes and 5 seconds are 11045 s, shown as 03:04:05. The scheme is in
            // capitals to check that SRT is recognised in any case.
            if (slot == 1)
                return streaming(QStringLiteral("SRT://example.net:9000"), (3 * 3600 + 4 * 60 + 5) * 1000);
            Info idle;
            idle.status = StreamStatus::Off;
            return idle;
        };
        feeds.razuzOvurovRows = [] {
            media::OutputManager::McRow on;
            on.name = QStringLiteral("Output 1");
            on.running = true;
            on.dropped = 7;
            // A copy that differs only in not running. It must add no row, which the count of 4
            // below proves.
            media::OutputManager::McRow done = on;
            done.running = false;
            return QList<media::OutputManager::McRow>{on, done};
        };
        feeds.externalRows = [] {
            media::OutputManager::ExternalRow row;
            row.number = 2;
            row.name = QStringLiteral("가상 출력 장치 (공유 메모리)");
            row.size = QSize(1280, 720);
            row.fps = 58.3;
            row.written = 3498;
            row.notWritten = 98;
            return QList<media::OutputManager::ExternalRow>{row};
        };
        // Setting the feeds fills the tables at once; the counts are checked without a refresh().
        // The four encoder rows are stream slot 2, the running recorder row, the virtual output
        // and SRT output 2, in that order.
        window.setOutputFeeds(feeds);
        QCOMPARE(window.encoderRowCount(), 4);
        QCOMPARE(window.srtRowCount(), 2);
        // The 3000 frames over 11045 s are about 0.27 fps, shown as 0. The 4 drops split into 0
        // for readback, 1 for timing and the remaining 3 for the encoder queue.
        const QStringList stream = {QStringLiteral("송출 2"), QStringLiteral("Output 1"), QStringLiteral("마스터"),
                                    QStringLiteral("1280x720"), QStringLiteral("libx264 (CPU)"),
                                    QStringLiteral("0"),
                                    QStringLiteral("4 (렌더 리드백 0 · 렌더 타이밍 1 · 인코더 대기열 3)")};
        for (int c = 0; c < stream.size(); ++c)
            QCOMPARE(window.cellText(Encoders, 0, c), stream.at(c));
        const QStringList srt = {QStringLiteral("SRT://example.net:9000"), QStringLiteral("03:04:05"),
                                 QStringLiteral("2500 kbps"), QStringLiteral("-"), QStringLiteral("3.5 MB"),
                                 QStringLiteral("-")};
        for (int c = 0; c < srt.size(); ++c)
            QCOMPARE(window.cellText(Srt, 0, c), srt.at(c));
        QCOMPARE(window.cellText(Encoders, 1, 0), QStringLiteral("멀티코더"));
        // The recorder row from the feed carries no codec here; the name comes from the settings
        // made above, and its GPU mark from that name.
        QCOMPARE(window.cellText(Encoders, 1, 4), QStringLiteral("hevc_videotoolbox (GPU)"));
        QCOMPARE(window.cellText(Encoders, 1, 6), QStringLiteral("7"));
        // The virtual output: the programme frames it did not write are its dropped frames.
        const QStringList external = {QStringLiteral("가상 출력 장치 (공유 메모리) 2"), QStringLiteral("Output 2"),
                                      QStringLiteral("-"), QStringLiteral("1280x720"), QStringLiteral("RGBA"),
                                      QStringLiteral("58.30"), QStringLiteral("98")};
        for (int c = 0; c < external.size(); ++c)
            QCOMPARE(window.cellText(Encoders, 2, c), external.at(c));
        QCOMPARE(window.cellText(Encoders, 3, 0), QStringLiteral("SRT 출력 2"));
        QCOMPARE(window.cellText(Encoders, 3, 1), QStringLiteral("Output 2"));
        QCOMPARE(window.cellText(Encoders, 3, 3), QStringLiteral("1280x720"));
        QCOMPARE(window.cellText(Encoders, 3, 4), QStringLiteral("H264 (CPU)"));
        QCOMPARE(window.cellText(Srt, 1, 0), QStringLiteral("srt://0.0.0.0:9001 (Listener)"));
        QCOMPARE(window.cellText(Srt, 1, 2), QStringLiteral("2128 kbps"));

        // Taking the outputs away empties both tables.
        window.setOutputs(nullptr);
        // The engine still reports SRT output 2 as running, so its rows depend on the output
        // source as well as on that status.
        QCOMPARE(window.encoderRowCount(), 0);
        QCOMPARE(window.srtRowCount(), 0);
    }

    void streamRows_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("liveMs");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fps");
        QTest::addColumn<QString>("elapsed"); // empty: no SRT row
        QTest::newRow("srt in capitals") << "SRT://h:1" << qint64(11045000) << "" << "송출 3" << "0" << "03:04:05";
        // The hours must neither wrap at 24 nor be cut to two digits. 3000 frames over 450000 s
        // round to 0 fps.
        QTest::newRow("125 hours") << "srt://h:1" << qint64(125) * 3600000 << "SRT" << "송출 3 (SRT)" << "0"
                                   << "125:00:00";
        // 3000 frames in 100 s give 30 fps. A stream that is not SRT still gets its encoder row.
        QTest::newRow("rtmp has no srt row") << "rtmp://h/app" << qint64(100000) << "YouTube" << "송출 3 (YouTube)"
                                             << "30" << "";
        // With no time elapsed there is nothing to divide by, so the rate must come out as 0.
        QTest::newRow("under 1 ms: 0 fps") << "srts://h" << qint64(0) << "" << "송출 3" << "0" << "";
    }
    void streamRows()
    {
        QFETCH(QString, url);
        QFETCH(qint64, liveMs);
        QFETCH(QString, destination);
        QFETCH(QString, name);
        QFETCH(QString, fps);
        QFETCH(QString, elapsed);
        Info info = streaming(url, liveMs);
        info.destination = destination;
        StreamQuality quality;
        quality.source = 2;
        quality.audioChannels = QStringLiteral("Bus A");
        QList<StatisticsDialog::Row> encoders;
        QList<StatisticsDialog::Row> srt;
        // The rows are appended to the two lists, which start empty here. The slot counts from 0,
        // so 2 is labelled "송출 3", while the source already counts from 1 and 2 is "Output 2".
        StatisticsDialog::streamRows(2, info, quality, encoders, srt);
        QCOMPARE(encoders.size(), 1);
        QCOMPARE(encoders.first().at(0), name);
        QCOMPARE(encoders.first().at(1), QStringLiteral("Output 2"));
        // "Master" is translated in the table, as theOutputs() shows, but a bus name is passed
        // through unchanged.
        QCOMPARE(encoders.first().at(2), QStringLiteral("Bus A"));
        QCOMPARE(encoders.first().at(5), fps);
        QCOMPARE(srt.size(), elapsed.isEmpty() ? 0 : 1);
        if (!elapsed.isEmpty())
            QCOMPARE(srt.first().at(1), elapsed);
    }

    void codecs_data()
    {
        // Whether an encoder is hardware is judged from its name alone, in any case. A bare codec
        // name such as h264 counts as CPU, and an empty name gives "-" with no mark after it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<QString>("label");
        QTest::newRow("videotoolbox") << "h264_videotoolbox" << true << "h264_videotoolbox (GPU)";
        QTest::newRow("plain h264") << "h264" << false << "h264 (CPU)";
        QTest::newRow("nvenc any case") << "H264_NVENC" << true << "H264_NVENC (GPU)";
        QTest::newRow("quick sync") << "Intel Quick Sync" << true << "Intel Quick Sync (GPU)";
        QTest::newRow("libx264") << "libx264 (FFmpeg)" << false << "libx264 (FFmpeg) (CPU)";
        QTest::newRow("empty") << "" << false << "-";
    }
    void codecs()
    {
        QFETCH(QString, name);
        QFETCH(bool, hardware);
        QFETCH(QString, label);
        QCOMPARE(StatisticsDialog::isHardwareEncoder(name), hardware);
        QCOMPARE(StatisticsDialog::codecLabel(name), label);
    }

    // The recording row: an empty encoder name is H.264 on the CPU; the
    // three lost-frame counts add up, each shown beside the total.
    // Rows wider than the window: every column still shows its header and
    // its cells whole (the window scrolls), the last one too.
    void theColumnsReadWhole()
    {
        Rig rig;
        StatisticsDialog window(rig.context);
        StatisticsDialog::OutputFeeds feeds;
        feeds.streamInfo = [](int slot) {
            Info info = streaming(QStringLiteral("rtmp://live.example.net/app"), 5000);
            // The destination becomes part of the first column's text, so a long one forces that
            // column to be wide.
            info.destination = QStringLiteral("A streaming service with a long name");
            // Slots 0 to 2 stay live, which provides the two or more rows checked below.
            if (slot > 2)
                info.status = StreamStatus::Off;
            return info;
        };
        window.setOutputFeeds(feeds);
        // Deliberately narrower than the columns need, so that they could only fit by being
        // squeezed.
        window.resize(700, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* tabs = window.findChild<QTabWidget*>();
        QTabBar* bar = tabs->tabBar();
        // The tab is brought to the front by a real click so that the table is the visible page
        // when it is measured; the widths of a page never shown need not be final.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Encoders).center());
        auto* table = qobject_cast<QTableWidget*>(tabs->currentWidget());
        QVERIFY(table);
        QVERIFY(table->rowCount() >= 2);
        window.refresh();
        QHeaderView* header = table->horizontalHeader();
        int total = 0;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QString name = table->horizontalHeaderItem(c)->text();
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(name));
            for (int r = 0; r < table->rowCount(); ++r) {
                const QString text = table->item(r, c)->text();
                // Strictly greater, because a section exactly as wide as its text would leave no
                // room for the cell's margins and the text would be cut.
                QVERIFY2(header->sectionSize(c) > table->fontMetrics().horizontalAdvance(text), qPrintable(text));
            }
            total += header->sectionSize(c);
        }
        // Wider than the window: the table scrolls to the last column.
        QVERIFY(total > table->viewport()->width());
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
    }

    // 29.6 fps is rounded to 30, and the drops 1 + 2 + 3 give the 6 in front of the breakdown. The
    // encoder name is left empty to get the default label.
    void theRecordingRow()
    {
        media::Recorder::Stats stats;
        stats.fps = 29.6;
        stats.droppedRenderReadback = 1;
        stats.droppedRenderTiming = 2;
        stats.droppedEncoderQueue = 3;
        const StatisticsDialog::Row row = StatisticsDialog::recordingRow(stats, QSize(1920, 1080));
        QCOMPARE(row, (StatisticsDialog::Row{QStringLiteral("녹화"), QStringLiteral("Output"), QStringLiteral("마스터"),
                                              QStringLiteral("1920x1080"), QStringLiteral("H.264 (CPU)"),
                                              QStringLiteral("30"),
                                              QStringLiteral("6 (렌더 리드백 1 · 렌더 타이밍 2 · 인코더 대기열 3)")}));
        // With no drops the cell is a plain "0", without the breakdown in brackets.
        stats = media::Recorder::Stats();
        QCOMPARE(StatisticsDialog::recordingRow(stats, QSize(1920, 1080)).last(), QStringLiteral("0"));
    }

    void visionTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("text");
        // Every row is given the same statistics, so this one and the next also check that no
        // figures appear before the analysis is running.
        QTest::newRow("idle") << 0 << "" << "AI 비전: 분석하는 입력 없음";
        QTest::newRow("starting") << 1 << "" << "AI 비전: 준비 중…";
        QTest::newRow("cpu") << 2 << "CPU (ONNX)"
                             << "AI 비전: CPU (ONNX) · CPU 코어 15개 중 12.3 % · 분석 시간 45.7 % · 프레임당 8.1 ms · 드롭 9";
        // The name contains "cpu" in small letters but is not the CPU backend. It must get the GPU
        // wording for the busy time, so a loose search for "cpu" would be wrong.
        QTest::newRow("gpu") << 2 << "cpu-like GPU"
                             << "AI 비전: cpu-like GPU · CPU 코어 15개 중 12.3 % · GPU 사용 시간 45.7 % · 프레임당 8.1 ms · 드롭 9";
        // Only this state shows the error text; the figures are left out.
        QTest::newRow("unavailable") << 3 << "" << "AI 비전을 쓸 수 없습니다: no model";
    }
    void visionTexts()
    {
        QFETCH(int, state);
        QFETCH(QString, backend);
        QFETCH(QString, text);
        vision::VisionService::Stats stats;
        stats.backend = backend;
        stats.cpuPercent = 12.34;
        stats.busyPercent = 45.66;
        stats.msPerFrame = 8.05;
        stats.dropped = 9;
        stats.error = QStringLiteral("no model");
        QCOMPARE(StatisticsDialog::visionSummaryText(state, stats, 15), text);
        QCOMPARE(StatisticsDialog::aiStatusText(4), QStringLiteral("추적 중"));
        // A status number without a text gives an empty string.
        QCOMPARE(StatisticsDialog::aiStatusText(7), QString());
    }

    // Without a vision service the summary says so and the table is empty;
    // with one, each analysed input that exists has a row.
    void theVisionTab()
    {
        Rig rig;
        const QUuid cam = rig.add(InputType::Camera, QStringLiteral("Cam"));
        {
            // This part has to come before the service below is created, because the window finds
            // the service through instance() and is not handed it.
            QVERIFY(!vision::VisionService::instance());
            StatisticsDialog window(rig.context);
            QCOMPARE(window.visionSummary(), QStringLiteral("AI 비전이 이 실행에 없습니다."));
            QCOMPARE(window.visionRowCount(), 0);
        }
        vision::VisionService service;
        // The factory reports an error and returns no analyzer, which brings the service to
        // Unavailable without needing a model.
        service.setAnalyzerFactory([](QString* error) {
            *error = QStringLiteral("no model");
            return std::unique_ptr<vision::Analyzer>();
        });
        // This key belongs to no input. It is analysed like the camera, yet only the camera may
        // get a row.
        const QUuid gone = QUuid::createUuid();
        service.setAnalysed(cam, 5);
        service.setAnalysed(gone, 5);
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(service.submit(cam, picture));
        QVERIFY(service.waitIdle(5000));
        // The state is polled because it may change shortly after the service goes idle.
        QTRY_COMPARE(int(service.state()), int(vision::VisionService::Unavailable));
        StatisticsDialog window(rig.context);
        QCOMPARE(window.visionSummary(), QStringLiteral("AI 비전을 쓸 수 없습니다: no model"));
        QCOMPARE(window.visionRowCount(), 1);
        const int number = int(rig.engine.state().inputs.size());
        QCOMPARE(window.cellText(Vision, 0, 0), QStringLiteral("%1 Cam").arg(number));
        QCOMPARE(window.cellText(Vision, 0, 1), QStringLiteral("꺼짐"));
        QCOMPARE(window.cellText(Vision, 0, 2), QStringLiteral("디지털"));
        // The 5 is the figure given to setAnalysed(), and the 0 is there because no picture could
        // be analysed.
        QCOMPARE(window.cellText(Vision, 0, 3), QStringLiteral("0 / 5"));
    }

    void findInterfering_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("processes"); // of the findings, in order
        QTest::newRow("any case") << QStringList{"EqMac", "RTSS.EXE", "bash"} << QStringList{"EqMac", "RTSS.EXE"};
        // A name must match as a whole: neither extra characters before or after it nor only its
        // first word is enough.
        QTest::newRow("no partial match") << QStringList{"eqmac2", "xeqmac", "boom", "boom 3d helper"}
                                          << QStringList{};
        // Spellings that differ only in case belong to the same program. They give one finding,
        // which keeps the first spelling in the list.
        QTest::newRow("two processes, one finding") << QStringList{"soundsource", "SoundSource"}
                                                    << QStringList{"soundsource"};
        QTest::newRow("names with spaces") << QStringList{"Boom 3D", "Audio Hijack"}
                                           << QStringList{"Boom 3D", "Audio Hijack"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void findInterfering()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, processes);
        QStringList found;
        for (const DiagnosticsDialog::Finding& finding : DiagnosticsDialog::findInterfering(names))
            found << finding.process;
        QCOMPARE(found, processes);
    }
    void aFinding()
    {
        // The finding's program is a display name and not the process name, and its advice is in
        // the interface language.
        const QList<DiagnosticsDialog::Finding> findings =
            DiagnosticsDialog::findInterfering({QStringLiteral("NAHIMIC3.exe")});
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().program, QStringLiteral("Nahimic 오디오"));
        QCOMPARE(findings.first().action,
                 QStringLiteral("Nahimic 서비스를 중지하거나 제거하세요 (Windows 업데이트로 다시 설치될 수 있음)"));
    }

    // The machine's own process list, this test among it.
    void theRunningProcesses()
    {
        const QStringList running = DiagnosticsDialog::runningProcesses();
        // The list holds bare file names without folders, so the test's own path is cut to its
        // last part.
        QVERIFY(running.contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    // Scans on fake platform answers: the power rows, nothing found, an
    // unknown power source; "검사" scans again.
    void theScan_data()
    {
        QTest::addColumn<QStringList>("processes");
        // The value 2 means battery and is the only one that produces a finding; 0 and 1 add none.
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("lowPower");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("status");
        QTest::newRow("battery and low power") << QStringList{"bash"} << 2 << true
                                               << QStringList{"배터리 전원", "저전력 모드"}
                                               << "2개 항목을 찾았습니다.";
        QTest::newRow("nothing") << QStringList{"bash"} << 1 << false << QStringList{}
                                 << "문제가 될 프로그램을 찾지 못했습니다.";
        QTest::newRow("power unknown") << QStringList{} << 0 << false << QStringList{}
                                       << "문제가 될 프로그램을 찾지 못했습니다.";
        // Found programs come before the power rows, and the row numbers checked in theScan() rely
        // on that order.
        QTest::newRow("a program on battery") << QStringList{"steam_osx"} << 2 << false
                                              << QStringList{"Steam", "배터리 전원"} << "2개 항목을 찾았습니다.";
    }
    void theScan()
    {
        QFETCH(QStringList, processes);
        QFETCH(int, power);
        QFETCH(bool, lowPower);
        QFETCH(QStringList, programs);
        QFETCH(QString, status);
        QStringList running = {QStringLiteral("eqmac")};
        DiagnosticsDialog::Platform platform;
        // Captured by reference, so changing the list later changes what the next scan sees.
        platform.processes = [&running] { return running; };
        platform.powerSource = [power] { return power; };
        platform.lowPowerMode = [lowPower] { return lowPower; };
        DiagnosticsDialog dialog(QString(), platform);
        // The constructor has already scanned: "eqmac" is one finding, and battery and low power
        // add one each. For "battery and low power" that makes 3.
        QCOMPARE(dialog.findingCount(), 1 + (power == 2) + int(lowPower));
        // Swapping the list before the click shows that a new scan replaces the old findings; the
        // eqmac row must be gone.
        running = processes;
        dialog.show();
        QTest::mouseClick(button(dialog, QStringLiteral("검사")), Qt::LeftButton);
        QCOMPARE(dialog.findingCount(), programs.size());
        for (int r = 0; r < programs.size(); ++r)
            QCOMPARE(dialog.cellText(r, 0), programs.at(r));
        // A power finding has no process behind it, so its process column shows "-".
        if (power == 2)
            QCOMPARE(dialog.cellText(programs.indexOf(QStringLiteral("배터리 전원")), 1), QStringLiteral("-"));
        QCOMPARE(dialog.statusText(), status);
    }
};

// QTEST_MAIN creates the QApplication that qApp and the widgets need. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SettingsToolsTest)
#include "tst_settingstools.moc"
