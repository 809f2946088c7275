// The sources of audio inputs without a sound server: the loopback source on
// a fake capture and fake process look-ups (system and application ids,
// unknown ids, an application that starts later, failed starts and their
// retry, the silence hint, sound into the ring, no server), and the source
// base's channel moves on a lease of a fake device.
#include "audio/mixer/audiomixer.h"
#include "audio/audioring.h"
#include "engine/tests/enginefixture.h"
#include "media/capturehub.h"
#include "render/mediacache.h"
#include "sources/audiodevicesource.h"

#include <QAudioDevice>
#include <QTest>

#include <memory>

using namespace tolv;
using namespace tolv::media;

namespace {

// What the fake capture saw and will answer; shared with the test.
struct CaptureLog {
    // Failed starts are listed too, so the size counts the tries.
    QList<QPair<int, qint64>> starts; // mode, pid
    // Counts only stops of a running capture.
    int stops = 0;
    int failuresLeft = 0; // starts that fail before one succeeds
    QString failure = QStringLiteral("PulseAudio 녹음 스트림을 시작할 수 없습니다 (Timeout)");
    QString hint;
    // Set by a successful start and null after a stop. Tests call it to deliver sound as a capture
    // would.
    platform::LoopbackCapture::AudioCallback onAudio;
};

// Keeps what the tests look at in the shared log and not in itself, because the source owns the
// capture and some checks come after both are gone.
class FakeCapture final : public platform::LoopbackCapture {
public:
    explicit FakeCapture(std::shared_ptr<CaptureLog> log)
        : log_(std::move(log))
    {
    }
    // Destroying a running capture counts as a stop. One that was stopped before is not counted
    // twice, since running_ is already false.
    ~FakeCapture() override { stop(); }
    bool start(int mode, qint64 pid, AudioCallback onAudio, QString* error) override
    {
        log_->starts.append({mode, pid});
        // With failuresLeft at 2, the first two starts fail with the log's text and the third one
        // stores the callback.
        if (log_->failuresLeft > 0) {
            --log_->failuresLeft;
            if (error)
                *error = log_->failure;
            return false;
        }
        log_->onAudio = std::move(onAudio);
        running_ = true;
        return true;
    }
    void stop() override
    {
        if (running_)
            ++log_->stops;
        running_ = false;
        log_->onAudio = nullptr;
    }
    QString silenceHint() const override { return log_->hint; }

private:
    std::shared_ptr<CaptureLog> log_;
    bool running_ = false;
};

// Plays this program's own process id; it differs from the pids in Bench::processes, so a mix-up
// of the two would show.
constexpr qint64 kSelf = 4000;

// Holds all that a source under test points to, so a test declares it before its sources and it
// outlives them. The cache is built on the rig's engine, so the rig comes first. The platform
// functions capture this object's address, so it must stay where it is.
struct Bench {
    test::Rig rig;
    MediaCache cache{rig.engine, QSize(320, 180)};
    audio::AudioMixer mixer;
    std::shared_ptr<CaptureLog> log = std::make_shared<CaptureLog>();
    // When false, createCapture returns null. Set it before making the source, as the tests expect
    // the constructor itself to try the capture.
    bool server = true;
    // Looked up anew at each call, so a test makes an application "start" by inserting an entry.
    QHash<qint64, QString> processes{{1234, QStringLiteral("Player")}, {77, QStringLiteral("music")}};

    LoopbackSource::Platform platform()
    {
        LoopbackSource::Platform p;
        p.createCapture = [this]() -> std::unique_ptr<platform::LoopbackCapture> {
            if (!server)
                return nullptr;
            return std::make_unique<FakeCapture>(log);
        };
        p.status = [] { return QStringLiteral("시스템·앱 오디오에는 PulseAudio 서버가 필요합니다"); };
        p.currentProcessId = [] { return kSelf; };
        p.processExe = [this](qint64 pid) { return processes.value(pid); };
        // Ignores case and answers 0 when no process has that name.
        p.findProcessByExe = [this](const QString& name) {
            for (auto it = processes.constBegin(); it != processes.constEnd(); ++it) {
                if (it.value().compare(name, Qt::CaseInsensitive) == 0)
                    return it.key();
            }
            return qint64(0);
        };
        return p;
    }

    // An AudioInput on that device id with its source.
    std::unique_ptr<LoopbackSource> source(const QString& deviceId)
    {
        const QUuid key = rig.add(QStringLiteral("Sound"), InputType::AudioInput);
        // Must come before the source is made, because the constructor is handed this item and
        // opens the device.
        rig.item(key).deviceId = deviceId;
        return std::make_unique<LoopbackSource>(rig.item(key), MediaContext{&rig.engine, &cache, &mixer, {320, 180}},
                                                platform());
    }
    QString message(const LoopbackSource& source) { return rig.engine.input(source.key())->mediaError; }
};

// Opens the base's channel move to the test.
class ProbeSource : public MediaSource {
public:
    using MediaSource::MediaSource;
    using MediaSource::openCapture;
    using MediaSource::updateChannels;
};

// Announces a stereo format, so picks of channel 0 or 1 exist on the device and a pick of channel
// 2 does not.
class FakeBackend final : public AudioCaptureHub::Backend {
public:
    QString open(ChannelFanout* fanout) override
    {
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Float);
        format.setChannelCount(2);
        format.setSampleRate(48000);
        fanout->setFormat(format);
        return QString();
    }
};

} // namespace

class AudioDeviceSourceTest : public QObject {
    Q_OBJECT

private slots:
    void theSystemIsEverythingButThisProgram();
    void anApplicationIsFoundByName_data();
    void anApplicationIsFoundByName();
    void anUnknownIdIsFinal();
    void anApplicationNotRunningIsAwaited();
    void aStartAfterFailuresClearsTheMessage();
    void theSilenceHintComesAndGoes();
    void soundGoesIntoTheRing();
    void withoutAServerNothingIsTried();
    void channelMovesShowAndClearTheMissingChannel();
    void aMissingDeviceIsReported();
};

void AudioDeviceSourceTest::theSystemIsEverythingButThisProgram()
{
    Bench bench;
    auto source = bench.source(QStringLiteral("loopback:system"));
    QCOMPARE(bench.log->starts, (QList<QPair<int, qint64>>{{0, kSelf}}));
    QVERIFY(source->capturing());
    QVERIFY(!source->retrying());
    QCOMPARE(bench.message(*source), QString());
    // The log outlives the source, so the stop made during its destruction can still be counted.
    source.reset();
    QCOMPARE(bench.log->stops, 1);
}

// The pid in an id counts only while it runs the named program. 1234 runs "Player", so "player"
// keeps it, whereas "Music" does not match and the search by name finds 77. Pid 0 goes by the name
// alone, and an id without a name takes the pid as it is.
void AudioDeviceSourceTest::anApplicationIsFoundByName_data()
{
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<qint64>("pid");
    QTest::newRow("pid that runs the name") << "loopback:app:1234:player" << qint64(1234);
    QTest::newRow("pid now another program") << "loopback:app:1234:Music" << qint64(77);
    QTest::newRow("name only") << "loopback:app:0:MUSIC" << qint64(77);
    QTest::newRow("pid only") << "loopback:app:1234" << qint64(1234);
}

void AudioDeviceSourceTest::anApplicationIsFoundByName()
{
    QFETCH(QString, deviceId);
    QFETCH(qint64, pid);
    Bench bench;
    auto source = bench.source(deviceId);
    QCOMPARE(bench.log->starts, (QList<QPair<int, qint64>>{{1, pid}}));
    QVERIFY(source->capturing());
}

// Waiting cannot make such an id valid, so the source must neither retry nor start a capture.
void AudioDeviceSourceTest::anUnknownIdIsFinal()
{
    Bench bench;
    auto source = bench.source(QStringLiteral("loopback:foo"));
    QCOMPARE(bench.message(*source), QStringLiteral("알 수 없는 오디오 장치: loopback:foo"));
    QVERIFY(!source->retrying());
    QVERIFY(!source->capturing());
    QVERIFY(bench.log->starts.isEmpty());
}

void AudioDeviceSourceTest::anApplicationNotRunningIsAwaited()
{
    Bench bench;
    // Pid 0 and a name missing from the process table leave nothing to capture, so the start list
    // must stay empty while the source waits.
    auto source = bench.source(QStringLiteral("loopback:app:0:Radio"));
    QCOMPARE(bench.message(*source), QStringLiteral("응용 프로그램이 실행 중이 아닙니다: Radio"));
    QVERIFY(source->retrying());
    QVERIFY(bench.log->starts.isEmpty());

    // Still not there: the same message, still waiting.
    source->open();
    QVERIFY(source->retrying());
    // The application starts: the next try captures it and the message goes.
    bench.processes.insert(900, QStringLiteral("radio"));
    // Calling open() directly stands in for the next retry, so the test need not wait. "radio"
    // matches "Radio" because the look-up ignores case.
    source->open();
    QCOMPARE(bench.log->starts, (QList<QPair<int, qint64>>{{1, 900}}));
    QVERIFY(!source->retrying());
    QVERIFY(source->capturing());
    QCOMPARE(bench.message(*source), QString());
}

// Construction is the first try and fails, the first open() fails as well, and the second open()
// is the third start, which succeeds.
void AudioDeviceSourceTest::aStartAfterFailuresClearsTheMessage()
{
    Bench bench;
    bench.log->failuresLeft = 2;
    auto source = bench.source(QStringLiteral("loopback:system"));
    QCOMPARE(bench.message(*source), bench.log->failure);
    QVERIFY(source->retrying());
    source->open();
    QCOMPARE(bench.message(*source), bench.log->failure);
    QVERIFY(source->retrying());
    source->open();
    QCOMPARE(bench.log->starts.size(), 3);
    QCOMPARE(bench.message(*source), QString());
    QVERIFY(!source->retrying());
    QVERIFY(source->capturing());
}

void AudioDeviceSourceTest::theSilenceHintComesAndGoes()
{
    Bench bench;
    auto source = bench.source(QStringLiteral("loopback:system"));
    bench.log->hint = QStringLiteral("no sound arrives");
    source->checkHint();
    QCOMPARE(bench.message(*source), QStringLiteral("no sound arrives"));
    // An unchanged hint is not reported again (another message stays).
    bench.rig.engine.reportMediaError(source->key(), QStringLiteral("other"));
    // If the source reported the hint at every check, it would overwrite "other" here.
    source->checkHint();
    QCOMPARE(bench.message(*source), QStringLiteral("other"));
    bench.log->hint.clear();
    // The change to no hint clears whatever message is showing, even one the source did not set.
    source->checkHint();
    QCOMPARE(bench.message(*source), QString());
}

void AudioDeviceSourceTest::soundGoesIntoTheRing()
{
    Bench bench;
    auto source = bench.source(QStringLiteral("loopback:system"));
    QVERIFY(source->ring());
    QVERIFY(bench.log->onAudio);
    // Interleaved stereo: four floats make two frames, which is the count passed and the fill
    // level expected.
    const float frames[] = {0.5f, -0.5f, 0.25f, -0.25f};
    bench.log->onAudio(frames, 2);
    QCOMPARE(source->ring()->bufferedFrames(), 2);
    // The callback keeps the ring alive beyond the source.
    std::weak_ptr<audio::AudioRing> ring = source->ring();
    // Copied before the reset, which clears the log's own callback. The ring is held here only
    // weakly, so it survives the source only if this copy owns a share of it.
    auto callback = bench.log->onAudio;
    source.reset();
    QVERIFY(!bench.log->onAudio);
    QVERIFY(!ring.expired());
    // A late call, as a capture thread might still make, must work without the source.
    callback(frames, 2);
}

// The id names a running application with the right pid, so the null capture is the only reason
// left for not starting.
void AudioDeviceSourceTest::withoutAServerNothingIsTried()
{
    Bench bench;
    bench.server = false;
    auto source = bench.source(QStringLiteral("loopback:app:1234:Player"));
    QCOMPARE(bench.message(*source), QStringLiteral("시스템·앱 오디오에는 PulseAudio 서버가 필요합니다"));
    QVERIFY(!source->retrying());
    QVERIFY(!source->capture());
}

// The warned flag lives with the caller and carries over from call to call: it tells
// updateChannels whether the message showing is its own to clear. The text "other" is planted to
// reveal an unwanted report or clearing.
void AudioDeviceSourceTest::channelMovesShowAndClearTheMissingChannel()
{
    AudioCaptureHub hub;
    // The factory must be in place before acquire, which opens the device through it.
    hub.setBackendFactory([](const QString&) { return std::make_unique<FakeBackend>(); });
    Bench bench;
    const QUuid key = bench.rig.add(QStringLiteral("Mic"), InputType::AudioInput);
    ProbeSource source(key, MediaContext{&bench.rig.engine, &bench.cache, &bench.mixer, {320, 180}});
    auto ring = std::make_shared<audio::AudioRing>(4800, 0, 4800);
    std::shared_ptr<AudioCaptureHub::Lease> lease
        = hub.acquire(QStringLiteral("mic"), ring, DeviceChannels{0}, nullptr);
    QVERIFY(lease);
    const auto message = [&] { return bench.rig.engine.input(key)->mediaError; };

    bool warned = false;
    source.updateChannels(lease.get(), DeviceChannels{2}, &warned);
    QVERIFY(warned);
    QCOMPARE(message(), AudioCaptureHub::missingChannelsText(DeviceChannels{2}, 2));
    QCOMPARE(lease->channels(), DeviceChannels{2});
    // The same pick again changes nothing.
    bench.rig.engine.reportMediaError(key, QStringLiteral("other"));
    source.updateChannels(lease.get(), DeviceChannels{2}, &warned);
    QCOMPARE(message(), QStringLiteral("other"));
    // A pick that fits clears the message and the flag.
    source.updateChannels(lease.get(), DeviceChannels{0}, &warned);
    QVERIFY(!warned);
    QCOMPARE(message(), QString());
    // Without a warning showing, a fitting pick leaves the message alone.
    bench.rig.engine.reportMediaError(key, QStringLiteral("other"));
    source.updateChannels(lease.get(), DeviceChannels{1, true}, &warned);
    QCOMPARE(message(), QStringLiteral("other"));
    // Channel 4 would be missing on the stereo device, so the flag staying false shows that
    // nothing is checked without a lease.
    source.updateChannels(nullptr, DeviceChannels{4}, &warned);
    QVERIFY(!warned);
}

void AudioDeviceSourceTest::aMissingDeviceIsReported()
{
    Bench bench;
    const QUuid key = bench.rig.add(QStringLiteral("Mic"), InputType::AudioInput);
    ProbeSource source(key, MediaContext{&bench.rig.engine, &bench.cache, &bench.mixer, {320, 180}});
    // Starts as true so that the check below proves openCapture resets it even when it fails.
    bool warned = true;
    // A default-built QAudioDevice is a null device, as when the chosen one is no longer present.
    QVERIFY(!source.openCapture(QAudioDevice(), std::make_shared<audio::AudioRing>(480, 0, 480), DeviceChannels{0},
                                &warned));
    QVERIFY(!warned);
    QCOMPARE(bench.rig.engine.input(key)->mediaError, QStringLiteral("오디오 장치를 찾을 수 없습니다"));
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(AudioDeviceSourceTest)
#include "tst_audiodevicesource.moc"
