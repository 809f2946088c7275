// OMT and NDI inputs over fake receivers that deliver pictures, sound,
// states and format changes on a thread of their own: tally, picture
// fitting, sound conversion into the input's ring, the input's messages and
// the published NDI status.
#include "audio/mixer/audiomixer.h"
#include "audio/audioring.h"
#include "engine/tests/enginefixture.h"
#include "media/receivedinput.h"
#include "ndi/ndidiscovery.h"
#include "ndi/ndireceiver.h"
#include "ndi/ndisource.h"
#include "ndi/ndistatus.h"
#include "omt/omtreceiver.h"
#include "omt/omtsource.h"
#include "render/mediacache.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <thread>

using namespace tolv;

namespace {

// Records what the source asks of it and does nothing by itself. The deliver functions run the
// sinks on a short-lived thread and join it before they return, so the recorded fields need no
// lock and the test can check results at once.
class FakeOmt : public omt::OmtReceiver {
public:
    omt::ReceiverOptions options;
    int starts = 0;
    int stops = 0;
    // The source owns the fake, so its own counters are gone once the source is destroyed. This
    // pointer leads to an int of the test, which can still be read then.
    int* stopCount = nullptr; // counts on past the receiver's end
    QList<omt::Tally> tallies;
    QList<bool> previews;
    QList<omt::Quality> qualities;

    void start(const omt::ReceiverOptions& o) override
    {
        options = o;
        ++starts;
    }
    void stop() override
    {
        // Counted twice: in the fake for tests where the source lives on, and through the pointer
        // for those that destroy it.
        ++stops;
        if (stopCount)
            ++*stopCount;
    }
    void setTally(const omt::Tally& tally) override { tallies.append(tally); }
    void setPreview(bool preview) override { previews.append(preview); }
    void setSuggestedQuality(omt::Quality quality) override { qualities.append(quality); }

    // On a thread of the receiver's own, as the real one delivers.
    void deliverPicture(const QImage& picture)
    {
        // The header is made from the picture's own size, so the two cannot disagree. Capturing by
        // reference is fine here because the thread is joined within the statement.
        const omt::VideoHeader header = omt::videoHeaderFor(picture.width(), picture.height(), 30, 1, false);
        std::thread([&] { videoSink()(picture, header, 0); }).join();
    }
    void deliverAudio(const std::vector<float>& planar, int channels, int rate)
    {
        // The samples per channel follow from the length: 480 floats in one channel are 480
        // samples, 882 in two are 441. channels must not be 0.
        std::thread([&] { audioSink()(planar.data(), channels, int(planar.size()) / channels, rate, 0); }).join();
    }
    void connectTo(bool connected, const QString& peer)
    {
        // The peer is set before the signal, so a slot that asks for it on connectedChanged finds
        // the new one.
        std::thread([&] {
            setPeer(peer);
            emit connectedChanged(connected);
        }).join();
        // The signal came from another thread and is queued for objects of this one; without this
        // the source's slot would not have run when the test looks.
        QCoreApplication::processEvents();
    }
};

// The NDI counterpart: start() just keeps the options, so the state stays where the test puts it
// with moveTo().
class FakeNdi : public ndi::NdiReceiver {
public:
    ndi::ReceiverOptions options;
    int* stopCount = nullptr; // counts on past the receiver's end
    QList<QPair<bool, bool>> tallies; // programme, preview

    void start(const ndi::ReceiverOptions& o) override { options = o; }
    void stop() override
    {
        if (stopCount)
            ++*stopCount;
    }
    void setTally(bool program, bool preview) override { tallies.append({program, preview}); }

    // Leaving out problem and source clears both, so a later move does not inherit them from an
    // earlier one.
    void moveTo(ndi::ReceiverState state, const ndi::Problem& problem = {}, const ndi::Source& source = {})
    {
        // Problem and source go first because the state change is what the source reacts to; in
        // the other order it could read the old ones.
        std::thread([&] {
            setProblem(problem);
            setSource(source);
            setState(state);
        }).join();
        // Delivers what the other thread queued, so the message and the published status can be
        // checked on return.
        QCoreApplication::processEvents();
    }
    void deliverAudio(const ndi::AudioFrame& frame)
    {
        std::thread([&] { audioSink()(frame); }).join();
    }
    // Shows whether the source installed a sink at all, without having to deliver sound.
    bool hasAudioSink() const { return bool(audioSink()); }
};

// An engine with two inputs, a picture cache and a mixer for one source under test. The members
// depend on the ones above them, so their order matters. A source keeps pointers into the desk and
// has to be destroyed before it, which holds when the desk is declared first.
struct Desk {
    test::Rig rig;
    // Added first, so this input has index 0, which message() relies on.
    QUuid key = rig.add(QStringLiteral("Net"), InputType::OMT);
    QUuid other = rig.add(QStringLiteral("Other"));
    MediaCache cache{rig.engine, QSize(1920, 1080)};
    audio::AudioMixer mixer;

    Desk(QSize output = QSize(1920, 1080)) : output_(output) { cache.sync(); }
    // Hands out pointers to the members, not copies; changes a test makes through rig are
    // therefore seen by the source.
    media::MediaContext context() { return {&rig.engine, &cache, &mixer, output_}; }
    InputItem& item() { return rig.item(key); }
    QString message() { return rig.engine.state().inputs.at(0).mediaError; }
    // Pictures are handed over on another thread and taken up by the poll, so without it frame()
    // would not yet show the new one.
    QImage shown()
    {
        cache.pollLiveFrames();
        return cache.frame(key);
    }
    std::unique_ptr<media::ExtraSource> omt(FakeOmt** fake)
    {
        // The raw pointer is taken before the receiver is moved into the source. It is valid as
        // long as that source lives.
        auto receiver = std::make_unique<FakeOmt>();
        *fake = receiver.get();
        return std::unique_ptr<media::ExtraSource>(
            media::createOmtSource(item(), context(), nullptr, std::move(receiver)));
    }
    std::unique_ptr<media::ExtraSource> ndi(FakeNdi** fake)
    {
        // The input was added as OMT, so its type is changed before the source is made from it.
        item().type = InputType::NDI;
        auto receiver = std::make_unique<FakeNdi>();
        *fake = receiver.get();
        return std::unique_ptr<media::ExtraSource>(
            media::createNdiSource(item(), context(), nullptr, std::move(receiver)));
    }

private:
    QSize output_;
};

// An input without a published status gives -1, which matches no state, so a missing entry fails
// the comparison instead of passing for Stopped.
ndi::ReceiverState publishedState(const QUuid& key)
{
    ndi::InputStatus status;
    if (!ndi::inputStatus(key, &status))
        return ndi::ReceiverState(-1);
    return status.state;
}

// Opaque red in a format with alpha, so the bars added around a picture can be told from it by
// their alpha of 0.
QImage filled(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    return picture;
}

// Left plane then right plane of n samples.
std::vector<float> ramp(int n, int channels, float start, float stepPerSample)
{
    // Plane c starts at c * n. Odd planes are negated, so swapped or mixed channels show by their
    // sign: ramp(3, 2, 1, 1) gives 1, 2, 3, -1, -2, -3.
    std::vector<float> planar(size_t(n) * size_t(channels));
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < n; ++i)
            planar[size_t(c) * size_t(n) + size_t(i)] = (c % 2 ? -1.0f : 1.0f) * (start + stepPerSample * float(i));
    }
    return planar;
}

} // namespace

class NetVideoSourceTest : public QObject {
    Q_OBJECT

private slots:
    void tallyOf_data();
    void tallyOf();
    void omtTallyGoesOutOnlyOnChange();
    void omtPreviewAndQualityChangeWithoutReconnecting();
    void omtOptionsAndDisplayName_data();
    void omtOptionsAndDisplayName();
    void omtConnectionTexts();
    void omtRetriesLogOncePerMinute();
    void picturesFitTheOutputAspect_data();
    void picturesFitTheOutputAspect();
    void omtMonoBlocksFillBothSides();
    void resampledBlocksJoinWithoutASeam();
    void interleavesAt48kHz();
    void unusableBlocksGiveNothing();
    void ndiUsesTheFirstTwoPlanesAtTheirStride_data();
    void ndiUsesTheFirstTwoPlanesAtTheirStride();
    void ringLevelsFollowTheOptions_data();
    void ringLevelsFollowTheOptions();
    void ndiOptionsAndResolver();
    void ndiStateTexts_data();
    void ndiStateTexts();
    void ndiTallyGoesOutOnlyOnChange();
    void ndiStatusIsPublishedAndRemoved();
    void problemTexts_data();
    void problemTexts();
};

void NetVideoSourceTest::tallyOf_data()
{
    // setup picks the case in tallyOf(); 0 falls to the default and leaves the input unused.
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("program");
    QTest::newRow("nowhere") << 0 << false << false;
    QTest::newRow("preview input") << 1 << true << false;
    QTest::newRow("programme input") << 2 << false << true;
    QTest::newRow("preview and overlay on air") << 3 << true << true;
    QTest::newRow("overlay on preview") << 4 << true << false;
    QTest::newRow("target of a running transition") << 5 << false << true;
}

void NetVideoSourceTest::tallyOf()
{
    QFETCH(int, setup);
    SwitcherState state;
    const QUuid key = QUuid::createUuid();
    // Some other input is on programme, so the key under test is there only where a case puts it.
    state.program = QUuid::createUuid();
    switch (setup) {
    case 1:
        state.preview = key;
        break;
    case 2:
        state.program = key;
        break;
    case 3:
        // Preview and an overlay on air at once: the two flags are independent, and neither hides
        // the other.
        state.preview = key;
        state.overlays[3].key = key;
        state.overlays[3].state = OverlayChannel::On;
        break;
    case 4:
        // An overlay that is only being previewed counts as preview, not as programme.
        state.overlays[15].key = key;
        state.overlays[15].state = OverlayChannel::Preview;
        break;
    case 5:
        // The target of a running transition is already partly visible, so it counts as programme
        // before it becomes state.program.
        state.transition.running = true;
        state.transition.to = key;
        break;
    default:
        break;
    }
    // Start from the opposite answers, so both flags must be written.
    QFETCH(bool, preview);
    QFETCH(bool, program);
    // preview and program serve as the output variables below, so the expected values are set
    // aside first.
    const bool wantPreview = preview;
    const bool wantProgram = program;
    preview = !wantPreview;
    program = !wantProgram;
    media::tallyOf(state, key, &preview, &program);
    QCOMPARE(preview, wantPreview);
    QCOMPARE(program, wantProgram);
}

void NetVideoSourceTest::omtTallyGoesOutOnlyOnChange()
{
    Desk desk;
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    QCOMPARE(fake->tallies.size(), 1); // the first is always sent
    QCOMPARE(fake->tallies.last(), (omt::Tally{false, false}));
    // Nothing in the switcher has changed, so two more calls send nothing.
    source->apply(desk.item());
    source->apply(desk.item());
    QCOMPARE(fake->tallies.size(), 1);
    // The state is changed directly, and the source notices at its next apply(), which works out
    // the tally anew and compares it with the last one sent.
    desk.rig.state().preview = desk.key;
    source->apply(desk.item());
    QCOMPARE(fake->tallies.size(), 2);
    QCOMPARE(fake->tallies.last(), (omt::Tally{true, false}));
    desk.rig.state().program = desk.key;
    source->apply(desk.item());
    // Tally has preview first and programme second, the reverse of NDI's setTally().
    QCOMPARE(fake->tallies.last(), (omt::Tally{true, true}));
    source->apply(desk.item());
    QCOMPARE(fake->tallies.size(), 3);
}

void NetVideoSourceTest::omtPreviewAndQualityChangeWithoutReconnecting()
{
    Desk desk;
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    // Both settings change on a running source, and the second apply() must not repeat them.
    desk.item().omtLowBandwidth = true;
    desk.item().omtQuality = QStringLiteral("High");
    source->apply(desk.item());
    source->apply(desk.item());
    // One entry each: the values at creation went out with the options of start(), not through
    // these setters.
    QCOMPARE(fake->previews, QList<bool>{true});
    QCOMPARE(fake->qualities, QList<omt::Quality>{omt::Quality::High});
    // A quality text that is not known falls back to Default instead of keeping the High set
    // before.
    desk.item().omtQuality = QStringLiteral("nonsense");
    source->apply(desk.item());
    QCOMPARE(fake->qualities.last(), omt::Quality::Default);
    // Neither setting restarted the receiver, so the picture is not interrupted.
    QCOMPARE(fake->starts, 1);
    QCOMPARE(fake->stops, 0);
}

void NetVideoSourceTest::omtOptionsAndDisplayName_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("shown");
    // Without a device the name shown is the source and the device name is ignored. With a device
    // it is the device's name, and if that is empty the input's own, "Net" from the desk.
    QTest::newRow("source") << "" << "Phone" << "HOST (Cam)";
    QTest::newRow("device with a name") << "pd_abcdefgh" << "Phone" << "Phone";
    QTest::newRow("device without a name") << "pd_abcdefgh" << "" << "Net";
}

void NetVideoSourceTest::omtOptionsAndDisplayName()
{
    QFETCH(QString, device);
    QFETCH(QString, deviceName);
    QFETCH(QString, shown);
    Desk desk;
    desk.item().omtSource = QStringLiteral("HOST (Cam)");
    desk.item().omtDevice = device;
    desk.item().omtDeviceName = deviceName;
    // Audio only reaches the receiver as video switched off; low bandwidth reaches it as the
    // preview stream.
    desk.item().omtAudioOnly = true;
    desk.item().omtLowBandwidth = true;
    // Written in lower case here and as "High" in the test above: the case of the text does not
    // matter.
    desk.item().omtQuality = QStringLiteral("medium");
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    QCOMPARE(fake->options.source, QStringLiteral("HOST (Cam)"));
    QCOMPARE(fake->options.device, device);
    QCOMPARE(fake->options.video, false);
    QCOMPARE(fake->options.audio, true);
    QCOMPARE(fake->options.preview, true);
    QCOMPARE(fake->options.quality, omt::Quality::Medium);
    // The message is there as soon as the source exists, before the receiver has reported
    // anything.
    QCOMPARE(desk.message(), QStringLiteral("OMT 소스에 연결하는 중: %1").arg(shown));
}

void NetVideoSourceTest::omtConnectionTexts()
{
    Desk desk;
    desk.item().omtSource = QStringLiteral("HOST (Cam)");
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    QCOMPARE(desk.message(), QStringLiteral("OMT 소스에 연결하는 중: HOST (Cam)"));
    // The line names the input by its key without braces and the peer by address; it has to be
    // registered before connectTo() causes it.
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("OMT input %1: connected to HOST (Cam) (10.1.2.3:6400)")
                                                   .arg(desk.key.toString(QUuid::WithoutBraces))));
    fake->connectTo(true, QStringLiteral("10.1.2.3:6400"));
    // A connection clears the message, and its loss brings the same text back.
    QCOMPARE(desk.message(), QString());
    fake->connectTo(false, QString());
    QCOMPARE(desk.message(), QStringLiteral("OMT 소스에 연결하는 중: HOST (Cam)"));
    // Declared after source and so destroyed before it. The explicit reset() below is therefore
    // needed: a source left to the end of the test would count into a dead int.
    int stops = 0;
    fake->stopCount = &stops;
    source.reset();
    QCOMPARE(stops, 1); // stopped before it went with the source
}

void NetVideoSourceTest::omtRetriesLogOncePerMinute()
{
    // A source that cannot be reached: its receiver goes round the same
    // two texts every second. Each is logged the first time, then once a
    // minute with the attempts since; a new text at once; after a
    // connection every text is new again.
    omt::StatusLog log;
    const QString connecting = QStringLiteral("connecting to 10.0.0.9:6400");
    const QString unreachable = QStringLiteral("cannot reach omt://10.0.0.9:6400");
    QStringList lines;
    // 126 rounds of both texts, one per second. They are logged at 0 s, at 60 s with the attempts
    // of seconds 1 to 60, and at 120 s with those of 61 to 120: six lines in all. The rounds from
    // 121 to 125 stay silent.
    for (qint64 s = 0; s <= 125; ++s) {
        for (const QString& status : {connecting, unreachable}) {
            // An empty result means there is nothing to log this time.
            const QString line = log.take(status, s * 1000);
            if (!line.isEmpty())
                lines << line;
        }
    }
    QCOMPARE(lines, (QStringList{connecting, unreachable, connecting + QStringLiteral(" (60 attempts in 60 s)"),
                                 unreachable + QStringLiteral(" (60 attempts in 60 s)"),
                                 connecting + QStringLiteral(" (60 attempts in 60 s)"),
                                 unreachable + QStringLiteral(" (60 attempts in 60 s)")}));
    // A text not seen before is logged at once, although the last line went out only six seconds
    // earlier.
    QCOMPARE(log.take(QStringLiteral("waiting for omt://10.0.0.9:6400 on the network"), 126000),
             QStringLiteral("waiting for omt://10.0.0.9:6400 on the network"));
    // The other text in between does not make this one new again: it was last logged at 120 s, 6.5
    // s before.
    QCOMPARE(log.take(connecting, 126500), QString());
    // What the source does after a connection: the texts and their counts are forgotten, so the
    // next failure is logged straight away.
    log.reset();
    QCOMPARE(log.take(connecting, 127000), connecting);
}

void NetVideoSourceTest::picturesFitTheOutputAspect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<int>("left");
    QTest::newRow("16:9 unchanged") << QSize(1280, 720) << QSize(1280, 720) << 0;
    // 576 lines at 16:9 are 1024 pixels wide, which leaves (1024 - 720) / 2 = 152 on the left. In
    // the next row 1000 x 9 / 16 = 562.5 is rounded to 563 lines.
    QTest::newRow("4:3 on a 16:9 canvas") << QSize(720, 576) << QSize(1024, 576) << 152;
    QTest::newRow("wider than the output") << QSize(1000, 200) << QSize(1000, 563) << 0;
}

void NetVideoSourceTest::picturesFitTheOutputAspect()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    QFETCH(int, left);
    Desk desk;
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    const QImage sent = filled(picture);
    fake->deliverPicture(sent);
    const QImage got = desk.shown();
    QCOMPARE(got.size(), shown);
    if (shown == picture) {
        // The same address means that the pixels are shared from the sink to the cache; a copy of
        // each full-size frame would cost time at every picture.
        QCOMPARE(got.constBits(), sent.constBits()); // handed on without a copy
        return;
    }
    // The division rounds down: (563 - 200) / 2 = 181 lines lie above the picture.
    const int top = (shown.height() - picture.height()) / 2;
    // The first pixel of the picture is opaque and its neighbours outside are transparent, so the
    // picture sits exactly at this offset and the bars are not painted.
    QCOMPARE(qAlpha(got.pixel(left, top)), 255);
    if (left > 0)
        QCOMPARE(qAlpha(got.pixel(left - 1, top)), 0);
    if (top > 0)
        QCOMPARE(qAlpha(got.pixel(left, top - 1)), 0);
}

void NetVideoSourceTest::omtMonoBlocksFillBothSides()
{
    Desk desk;
    FakeOmt* fake = nullptr;
    auto source = desk.omt(&fake);
    // OMT sound is on by default, so a ring is there before the first block arrives.
    QVERIFY(source->ring());
    fake->deliverAudio(ramp(480, 1, 0.25f, 0.0f), 1, 48000);
    // written counts frames, not floats: 480 mono samples become 480 stereo frames.
    QCOMPARE(source->ring()->stats().written, 480);
    std::vector<float> out;
    media::ReceivedAudioConverter converter;
    const std::vector<float> mono = ramp(4, 1, 0.1f, 0.1f);
    // The ring only tells the amount, so the values are checked on a converter of its own: 4
    // samples give 8 floats, each sample twice in a row.
    converter.convert(mono.data(), 1, 4, 48000, out);
    QCOMPARE(out.size(), size_t(8));
    for (size_t i = 0; i < 4; ++i) {
        QCOMPARE(out[2 * i], mono[i]);
        QCOMPARE(out[2 * i + 1], mono[i]);
    }
}

void NetVideoSourceTest::resampledBlocksJoinWithoutASeam()
{
    // A ramp that rises by 1 per input sample, cut into 441-sample blocks at
    // 44.1 kHz: the output rises by 44100/48000 per frame across the joins.
    media::ReceivedAudioConverter converter;
    std::vector<float> out;
    std::vector<float> all;
    QList<size_t> sizes;
    for (int block = 0; block < 20; ++block) {
        // Each block starts where the last one ended, at 441, 882 and so on, so a sample lost or
        // repeated at a join shows as a step of the wrong size.
        const std::vector<float> planar = ramp(441, 2, float(block * 441), 1.0f);
        converter.convert(planar.data(), 2, 441, 44100, out);
        const size_t capacity = out.capacity();
        sizes.append(out.size() / 2);
        all.insert(all.end(), out.begin(), out.end());
        if (block > 0)
            QCOMPARE(out.capacity(), capacity);
    }
    // 441 samples at 44.1 kHz last as long as 480 frames at 48 kHz. A block may give 479 when its
    // last frame lies between its own end and the next block's start.
    for (size_t frames : sizes)
        QVERIFY2(frames == 479 || frames == 480, qPrintable(QString::number(frames)));
    // 0.91875 input samples per output frame, the slope the output must keep.
    const double step = 44100.0 / 48000.0;
    // The output is interleaved, so index 2 * i is the left side of frame i, and 2 * i - 2 that of
    // the frame before. The right side is the negated ramp, so the two add up to 0.
    for (size_t i = 1; i < all.size() / 2; ++i) {
        QVERIFY2(std::abs(all[2 * i] - all[2 * i - 2] - step) < 1e-3, qPrintable(QString::number(i)));
        QVERIFY(std::abs(all[2 * i + 1] + all[2 * i]) < 1e-3);
    }
    // A new rate starts afresh: nothing is carried from the other rate.
    const std::vector<float> at32 = ramp(320, 2, 1000.0f, 1.0f);
    converter.convert(at32.data(), 2, 320, 32000, out);
    // The earlier ramp ended near 8819. Had its last sample been carried over, the first output
    // would not be exactly 1000.
    QCOMPARE(out.front(), 1000.0f);
}

void NetVideoSourceTest::interleavesAt48kHz()
{
    media::ReceivedAudioConverter converter;
    // The old content has to vanish: convert() replaces what is in out and does not append to it.
    std::vector<float> out{9.0f};
    const std::vector<float> planar = ramp(3, 2, 1.0f, 1.0f);
    converter.convert(planar.data(), 2, 3, 48000, out);
    QCOMPARE(out, (std::vector<float>{1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f}));
}

void NetVideoSourceTest::unusableBlocksGiveNothing()
{
    media::ReceivedAudioConverter omtConverter;
    media::NdiAudioConverter ndiConverter;
    const std::vector<float> planar = ramp(16, 2, 1.0f, 1.0f);
    // out starts non-empty in each case, so an empty result proves that convert() cleared it and
    // did not merely return. A caller would otherwise play the block before once more.
    std::vector<float> out{1.0f};
    omtConverter.convert(nullptr, 2, 8, 48000, out);
    QVERIFY(out.empty());
    // No channels, no samples, no rate and a negative channel count, with otherwise valid values,
    // so each row has a single reason to be refused.
    for (auto [channels, samples, rate] : {std::tuple{0, 8, 48000}, {2, 0, 48000}, {2, 8, 0}, {-1, 8, 48000}}) {
        out = {1.0f};
        omtConverter.convert(planar.data(), channels, samples, rate, out);
        QVERIFY(out.empty());
        out = {1.0f};
        // A stride of 0 stands for packed planes and is valid; it is not what makes these blocks
        // unusable.
        ndiConverter.convert(planar.data(), channels, samples, 0, rate, out);
        QVERIFY(out.empty());
    }
    out = {1.0f};
    // 28 bytes hold seven samples, but the block has eight; reading on would run from one plane
    // into the next.
    ndiConverter.convert(planar.data(), 2, 8, 4 * 7, 48000, out); // stride shorter than the block
    QVERIFY(out.empty());
}

void NetVideoSourceTest::ndiUsesTheFirstTwoPlanesAtTheirStride_data()
{
    // strideFloats is how the test lays out the planes, strideBytes what the converter is told.
    // They agree at four bytes per float, 6 and 24, except that 0 stands for packed.
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("strideFloats");
    QTest::addColumn<int>("strideBytes");
    QTest::newRow("stereo, packed planes") << 2 << 4 << 0;
    QTest::newRow("stereo, padded planes") << 2 << 6 << 24;
    QTest::newRow("four channels") << 4 << 4 << 16;
    QTest::newRow("mono") << 1 << 4 << 0;
}

void NetVideoSourceTest::ndiUsesTheFirstTwoPlanesAtTheirStride()
{
    QFETCH(int, channels);
    QFETCH(int, strideFloats);
    QFETCH(int, strideBytes);
    // Padding keeps the value 99 and sample i of plane c is 10 * c + i, so a read from the padding
    // or from a wrong plane gives itself away.
    std::vector<float> data(size_t(channels * strideFloats), 99.0f);
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < 4; ++i)
            data[size_t(c * strideFloats + i)] = float(10 * c + i);
    }
    media::NdiAudioConverter converter;
    std::vector<float> out;
    // Four samples are converted in each row. With four channels, the values 20 to 33 of the last
    // two planes must not show up in the output.
    converter.convert(data.data(), channels, 4, strideBytes, 48000, out);
    QCOMPARE(out.size(), size_t(8));
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(out[size_t(2 * i)], float(i));
        // Right comes from the second plane, 10 to 13; with one channel the first plane serves
        // both sides.
        QCOMPARE(out[size_t(2 * i + 1)], channels > 1 ? float(10 + i) : float(i));
    }
}

void NetVideoSourceTest::ringLevelsFollowTheOptions_data()
{
    // option is the setting that belongs to the row's type: a deeper buffer for OMT, low latency
    // for NDI.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("target");
    QTest::newRow("OMT") << int(InputType::OMT) << false << 4800;
    QTest::newRow("OMT deeper buffer") << int(InputType::OMT) << true << 9600;
    QTest::newRow("NDI") << int(InputType::NDI) << false << 4800;
    QTest::newRow("NDI low latency") << int(InputType::NDI) << true << 1920;
}

void NetVideoSourceTest::ringLevelsFollowTheOptions()
{
    QFETCH(int, type);
    QFETCH(bool, option);
    QFETCH(int, target);
    Desk desk;
    // Both settings get the value, though a row is about one of them. OMT must still reach 9600
    // with low latency set, and NDI 1920 with the deeper buffer set.
    desk.item().omtIncreaseBuffer = option;
    desk.item().ndiLowLatency = option;
    FakeOmt* omtFake = nullptr;
    FakeNdi* ndiFake = nullptr;
    auto source = type == int(InputType::OMT) ? desk.omt(&omtFake) : desk.ndi(&ndiFake);
    QVERIFY(source->ring());
    QCOMPARE(source->ring()->targetLevel(), target);
    // The high-water mark is the same in all rows; only the target follows the options.
    QCOMPARE(source->ring()->highWaterLevel(), 24000);
    QVERIFY(desk.mixer.hasSource(desk.key));
    source.reset();
    // The prefill depends on the option alone and needs no source. For the OMT rows target belongs
    // to OMT, so the NDI figure is written out: 1920 with low latency, 4800 without.
    QCOMPARE(media::ndiAudioPrefill(option), type == int(InputType::NDI) ? target : (option ? 1920 : 4800));
}

void NetVideoSourceTest::ndiOptionsAndResolver()
{
    Desk desk;
    desk.item().ndiSource = QStringLiteral("MACHINE (Cam)");
    desk.item().ndiAudio = false;
    desk.item().ndiLowBandwidth = true;
    FakeNdi* fake = nullptr;
    auto plain = desk.ndi(&fake);
    QVERIFY(!plain->ring()); // no sound asked for
    QVERIFY(!fake->hasAudioSink());
    QCOMPARE(fake->options.video, true);
    QCOMPARE(fake->options.audio, false);
    // Low bandwidth is passed on as 1, the value for which the receiver asks the runtime for its
    // lowest stream.
    QCOMPARE(fake->options.bandwidth, 1);
    // The input's name comes last in the receiver's name, so that inputs of one program can be
    // told apart.
    QVERIFY(fake->options.receiverName.endsWith(QStringLiteral(" - Net")));
    QCOMPARE(fake->options.resolve(QStringLiteral("MACHINE (Cam)")), QString()); // discovery knows no source here
    // The old source goes before a new one is made for the same input. The status is published
    // under the input's key and removed with the source, so a late end of the old one would take
    // away the new one's entry.
    plain.reset();

    // ndiAudio is still false here; asking for audio only switches sound on regardless and video
    // off.
    desk.item().ndiAudioOnly = true;
    desk.item().ndiUrl = QStringLiteral("10.0.0.2:5961");
    auto audioOnly = desk.ndi(&fake);
    QVERIFY(audioOnly->ring());
    QCOMPARE(fake->options.video, false);
    QCOMPARE(fake->options.audio, true);
    // With an address configured, the resolver answers with it for a name that is not the input's
    // too.
    for (const char* name : {"MACHINE (Cam)", "OTHER (X)"})
        QCOMPARE(fake->options.resolve(QLatin1String(name)), QStringLiteral("10.0.0.2:5961"));
    // Four channels at 44.1 kHz reach the ring as stereo at 48 kHz.
    const std::vector<float> planes = ramp(441, 4, 0.0f, 0.001f);
    // The stride is given in bytes: 441 samples of four bytes each.
    fake->deliverAudio(ndi::AudioFrame{44100, 4, 441, 441 * 4, planes.data(), 0});
    // Output frame 478 lies at input position 478 x 0.91875 = 439.16, within the block. Frame 479
    // would lie at 440.08, past the last sample, 440, and has to wait for the next block.
    QCOMPARE(audioOnly->ring()->stats().written, 479); // a first block carries nothing in
    audioOnly.reset();

    // A held input's sender at a literal address, IPv6 in brackets too, is
    // that address, with no look-up.
    desk.item().elsewhereOnly = true;
    for (const char* url : {"198.51.100.7:5961", "[2001:db8::5]:5961"}) {
        desk.item().ndiUrl = QLatin1String(url);
        fake = nullptr;
        // Lives for one turn of the loop, so it is gone before the next source for the same input
        // is made.
        auto held = desk.ndi(&fake);
        QCOMPARE(fake->options.resolve(QStringLiteral("MACHINE (Cam)")), QLatin1String(url));
    }
}

void NetVideoSourceTest::ndiStateTexts_data()
{
    // The numbers are the values of ReceiverState; publishedState() is compared with them after
    // the move.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("name");
    QTest::newRow("connecting") << 2 << "NDI 소스에 연결하는 중: MACHINE (Cam)" << "Connecting";
    QTest::newRow("no source") << 3 << "NDI 소스를 찾을 수 없습니다: MACHINE (Cam)" << "NoSource";
    QTest::newRow("receiving") << 4 << "" << "Receiving";
    QTest::newRow("unavailable") << 1 << "NDI 런타임 파일이 없습니다 (libndi.so.6). ZEVO를 다시 설치하세요"
                                 << "Unavailable";
    // Stopped changes no text, so the user goes on seeing why there was no picture.
    QTest::newRow("stopped keeps the message") << 0 << "NDI 소스를 찾을 수 없습니다: MACHINE (Cam)" << "Stopped";
}

void NetVideoSourceTest::ndiStateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, message);
    QFETCH(QString, name);
    Desk desk;
    desk.item().ndiSource = QStringLiteral("MACHINE (Cam)");
    FakeNdi* fake = nullptr;
    auto source = desk.ndi(&fake);
    QCOMPARE(desk.message(), QStringLiteral("NDI 소스에 연결하는 중: MACHINE (Cam)"));
    const QString key = desk.key.toString(QUuid::WithoutBraces);
    // The other rows pass through NoSource first, so there is an earlier message that the new
    // state has to replace, clear or, when stopped, keep. The NoSource row itself skips this, or
    // the final move would change nothing.
    if (state != 3) {
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("NDI input %1: NoSource").arg(key)));
        fake->moveTo(ndi::ReceiverState::NoSource);
    }
    // Receiving writes two lines, the state and the connection with its address, so one more has
    // to be expected.
    if (state == 4)
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("NDI input %1: connected to MACHINE (Cam) (10.0.0.7:5961)").arg(key)));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("NDI input %1: %2").arg(key, name)));
    // Problem and source are given in every row, though only Unavailable may show the problem's
    // text; the other rows prove that it does not leak into their messages.
    fake->moveTo(ndi::ReceiverState(state), ndi::Problem{ndi::Problem::RuntimeMissing, QStringLiteral("libndi.so.6")},
                 ndi::Source{QStringLiteral("MACHINE (Cam)"), QStringLiteral("10.0.0.7:5961")});
    QCOMPARE(desk.message(), message);
    QCOMPARE(publishedState(desk.key), ndi::ReceiverState(state));
}

void NetVideoSourceTest::ndiTallyGoesOutOnlyOnChange()
{
    Desk desk;
    FakeNdi* fake = nullptr;
    auto source = desk.ndi(&fake);
    // The first tally goes out when the source is made, as with OMT.
    QCOMPARE(fake->tallies.size(), 1);
    source->apply(desk.item());
    QCOMPARE(fake->tallies.size(), 1);
    // Three changes before a single apply() go out as one tally, since the source compares results
    // and not single edits.
    desk.rig.state().transition.running = true;
    desk.rig.state().transition.to = desk.key;
    desk.rig.state().preview = desk.key;
    source->apply(desk.item());
    source->apply(desk.item());
    QCOMPARE(fake->tallies.size(), 2);
    QCOMPARE(fake->tallies.last(), qMakePair(true, true)); // programme first here
}

void NetVideoSourceTest::ndiStatusIsPublishedAndRemoved()
{
    Desk desk;
    // Discovery is one object for the whole process, so the count is taken relative to what it was
    // before.
    const int users = ndi::Discovery::instance()->users();
    FakeNdi* fake = nullptr;
    auto source = desk.ndi(&fake);
    QCOMPARE(ndi::Discovery::instance()->users(), users + 1);
    // A null pointer just asks whether there is an entry.
    QVERIFY(ndi::inputStatus(desk.key, nullptr)); // published at once
    // The fake's start() changes no state, so the first status published is still Stopped.
    QCOMPARE(publishedState(desk.key), ndi::ReceiverState::Stopped);

    // After every state change.
    ndi::removeInputStatus(desk.key);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("NDI input .*: Connecting")));
    // The entry was taken away just before, so finding it again proves that this change published
    // it.
    fake->moveTo(ndi::ReceiverState::Connecting);
    QCOMPARE(publishedState(desk.key), ndi::ReceiverState::Connecting);

    // And every 500 ms by the repeating timer, fired here by hand.
    QTimer* timer = source->findChild<QTimer*>();
    // The timer has to be a child of the source to be found here, and it is destroyed along with
    // it.
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 500);
    QVERIFY(timer->isActive());
    ndi::removeInputStatus(desk.key);
    // Emits the signal directly, so the test need not wait half a second. The entry was removed
    // once more, so only the timer can have brought it back.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(publishedState(desk.key), ndi::ReceiverState::Connecting);

    int stops = 0;
    fake->stopCount = &stops;
    // Ending the source stops the receiver once, withdraws the status and gives up its use of
    // discovery; an entry left behind would report an input that no longer exists.
    source.reset();
    QCOMPARE(stops, 1);
    QVERIFY(!ndi::inputStatus(desk.key, nullptr));
    QCOMPARE(ndi::Discovery::instance()->users(), users);
}

void NetVideoSourceTest::problemTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // No problem gives an empty text, and so does a kind that is not known, 7 in the last row.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("not built") << 1 << "이 ZEVO는 NDI 지원 없이 빌드되었습니다";
    QTest::newRow("not enabled") << 2 << "이 프로그램에서는 NDI를 켜지 않았습니다";
    // The detail, here f, appears for a missing runtime, for one that cannot be loaded and for one
    // that cannot start. The other texts leave it out.
    QTest::newRow("missing") << 3 << "NDI 런타임 파일이 없습니다 (f). ZEVO를 다시 설치하세요";
    QTest::newRow("unloadable") << 4 << "NDI 런타임을 불러올 수 없습니다 (f)";
    QTest::newRow("cpu") << 5 << "이 컴퓨터의 CPU는 NDI를 지원하지 않습니다";
    QTest::newRow("cannot start") << 6 << "NDI를 시작할 수 없습니다 (f)";
    QTest::newRow("unknown") << 7 << "";
}

void NetVideoSourceTest::problemTexts()
{
    QFETCH(int, kind);
    // f is passed for each kind, so a text that shows the detail where it should not would fail.
    // QTEST compares with the column of that name in the current row.
    QTEST(media::ndiProblemText(ndi::Problem{kind, QStringLiteral("f")}), "text");
}

// QImage works without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(NetVideoSourceTest)
#include "tst_netvideosource.moc"
