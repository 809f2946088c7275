// Audio inputs end to end on a private PulseAudio server
// (audio/tests/pulseserver.h), driven over the HTTP API on loopback: a
// microphone (a pipe source the test writes a 0.5 tone into) named by its
// description is heard on the programme, and picking channels 3+4 of that
// two-channel device silences it with the missing-channel message; the
// system's sound, from a preset, hears a player on the default output and
// gives the player's stream back when the input goes; an application's
// sound waits for the application by name, retrying, and then hears it.
//
// The production runs as the application wires it, with the audio area
// (media/tests/production.h); the mixer's blocks and the frame steps move
// when the test has sound for them. Players are started detached,
// outside this program's process tree, and stopped by their process ids.
// Skipped only when the pulseaudio program is not installed.
#include "audio/audioarea.h"
#include "audio/audioring.h"
#include "audio/tests/pulseserver.h"
#include "media/capturehub.h"
#include "sources/sourcekinds.h"
#include "sources/tests/production.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;

namespace {

constexpr int kBlock = 480;
const QSize kOutput(320, 180);

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<audio::AudioArea>(context); }});
}

// One second of a 1 kHz tone peaking at 0.5, interleaved stereo float at
// 48 kHz (a whole number of periods, so it loops without a seam).
std::vector<float> toneSecond()
{
    std::vector<float> tone(48000 * 2);
    for (int f = 0; f < 48000; ++f)
        tone[2 * f] = tone[2 * f + 1] = float(0.5 * std::sin(2.0 * M_PI * 1000.0 * f / 48000.0));
    return tone;
}

// Writes the tone into a FIFO in 10 ms pieces at about real time, on a
// thread of its own, until destroyed.
class FifoTone {
public:
    explicit FifoTone(const QString& path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd_ < 0)
            return;
        thread_ = std::thread([this] {
            const std::vector<float> tone = toneSecond();
            std::size_t at = 0;
            while (running_.load()) {
                const std::size_t floats = kBlock * 2;
                if (::write(fd_, tone.data() + at, floats * sizeof(float)) > 0)
                    at = (at + floats) % tone.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~FifoTone()
    {
        running_.store(false);
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

// The production as the start-up builds it, with the API started and the
// audio inputs' helpers.
struct Production : test::Production {
    Production()
        : test::Production(kOutput)
    {
        api.start(QStringLiteral("127.0.0.1"), 0);
    }

    double meter(const QUuid& key) { return input(key).value(QStringLiteral("meterF1")).toDouble(); }
    double masterMeter() { return element(QStringLiteral("master")).value(QStringLiteral("meterF1")).toDouble(); }
    QString message(const QUuid& key)
    {
        const InputItem* item = engine.input(key);
        return item ? item->mediaError : QStringLiteral("(no input)");
    }

    // Mixes ms of the input's sound block by block as it arrives (with the
    // ring's start level buffered, as the audio thread would find it), a
    // frame step every 40 ms; false when its sound stopped coming for 10 s
    // (a loaded machine can hold the sound server back for seconds; the bound
    // only ends a failing run).
    bool listen(const QUuid& key, int ms)
    {
        media::MediaSource* source = manager.source(key);
        if (!source || !source->ring())
            return false;
        audio::AudioRing& ring = *source->ring();
        const int level = std::max(kBlock, ring.targetLevel() + kBlock);
        for (int t = 0; t < ms; t += 10) {
            if (!QTest::qWaitFor([&] { return ring.bufferedFrames() >= level; }, 10000))
                return false;
            audio.mixer().mixAll(kBlock);
            if (t % 40 == 0)
                render.frameStep();
        }
        return true;
    }
};

// A player of the tone, started outside this program's process tree, and
// stopped by its process id.
class Player {
public:
    Player(const QString& program, const QString& file, const QProcessEnvironment& environment)
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments({QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                              QStringLiteral("--rate=48000"), QStringLiteral("--channels=2"), file});
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.startDetached(&pid_);
    }
    ~Player()
    {
        if (pid_ > 0)
            ::kill(pid_t(pid_), SIGTERM);
    }
    qint64 pid() const { return pid_; }

private:
    qint64 pid_ = 0;
};

} // namespace

class AudioInputsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain()
    {
        installTestAreas();
        installTestSourceKinds();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aMicrophoneIsHeardAndItsMissingChannelsAreSilent();
    void theSystemsSoundHearsAPlayer();
    void anApplicationsSoundWaitsForTheApplication();

private:
    QUuid add(Production& p, const QString& value);
    // The sink the server plays the stream of that process on, by name.
    QString sinkOf(qint64 pid);

    test::PulseServer server_;
    QString tone_; // ten seconds of the tone, raw
};

void AudioInputsTest::initTestCase()
{
    if (!test::PulseServer::installed())
        QSKIP("pulseaudio is not installed (Debian package pulseaudio)");
    // The default output is a null sink; the microphone a pipe source that
    // reads what the test writes into its FIFO.
    QVERIFY(server_.start("load-module module-null-sink sink_name=zevo_out "
                          "sink_properties=device.description=ZevoOut\n"
                          "set-default-sink zevo_out\n"));
    const QString fifo = server_.path() + QStringLiteral("/mic");
    QVERIFY(!server_
                 .pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-source"),
                         QStringLiteral("source_name=zevo_mic"), QStringLiteral("file=") + fifo,
                         QStringLiteral("format=float32le"), QStringLiteral("rate=48000"), QStringLiteral("channels=2"),
                         QStringLiteral("source_properties=device.description=ZevoMic")})
                 .isEmpty());
    tone_ = server_.path() + QStringLiteral("/tone.raw");
    QFile file(tone_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::vector<float> second = toneSecond();
    for (int s = 0; s < 10; ++s)
        file.write(reinterpret_cast<const char*>(second.data()), qint64(second.size() * sizeof(float)));
}

void AudioInputsTest::cleanupTestCase()
{
    server_.stop();
}

QUuid AudioInputsTest::add(Production& p, const QString& value)
{
    const test::Reply reply = p.call(QStringLiteral("AddInput"), QString(), value);
    if (reply.status != 200)
        qWarning("AddInput: %d %s", reply.status, reply.body.constData());
    return reply.status == 200 ? p.engine.lastAddedKey() : QUuid();
}

QString AudioInputsTest::sinkOf(qint64 pid)
{
    // "Sink Input #n", then "Sink: <index>", then properties with the pid.
    QHash<QString, QString> sinkNames;
    for (const QString& line : server_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2)
            sinkNames.insert(fields.at(0), fields.at(1));
    }
    QString sink;
    for (const QString& raw :
         server_.pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("Sink:")))
            sink = sinkNames.value(line.mid(5).trimmed());
        if (line == QStringLiteral("application.process.id = \"%1\"").arg(pid))
            return sink;
    }
    return QString();
}

void AudioInputsTest::aMicrophoneIsHeardAndItsMissingChannelsAreSilent()
{
    FifoTone tone(server_.path() + QStringLiteral("/mic"));
    QVERIFY(tone.isOpen());
    Production p;
    QCOMPARE(media::captureDeviceChannels(QStringLiteral("ZevoMic")), 2);
    const QUuid key = add(p, QStringLiteral("AudioInput|zevomic"));
    QVERIFY(!key.isNull());
    QCOMPARE(p.engine.input(key)->deviceName, QStringLiteral("ZevoMic"));
    QVERIFY(p.manager.source(key));
    QCOMPARE(p.message(key), QString());
    QCOMPARE(media::AudioCaptureHub::instance()->openDevices(), 1);

    QCOMPARE(p.call(QStringLiteral("CutDirect"), QStringLiteral("1")).status, 200);
    QVERIFY(p.listen(key, 1000));
    QVERIFY2(std::abs(p.meter(key) - 0.5) < 0.05, qPrintable(QString::number(p.meter(key))));
    QVERIFY2(std::abs(p.masterMeter() - 0.5) < 0.05, qPrintable(QString::number(p.masterMeter())));

    // Channels 3+4 of the two-channel device: silent, with the message.
    QCOMPARE(p.call(QStringLiteral("SetAudioInputChannels"), QStringLiteral("1"), QStringLiteral("3+4")).status, 200);
    QCOMPARE(p.message(key),
             QStringLiteral("이 장치에는 채널 3+4이(가) 없습니다 (2채널 장치). 그 채널은 소리가 나지 않습니다."));
    // Silent: 40 dB below the tone at least (the meters' fall and a loaded
    // machine's late blocks can leave a trace just above -60 dB).
    QVERIFY(p.listen(key, 2000));
    QVERIFY2(p.meter(key) < 0.01, qPrintable(QString::number(p.meter(key))));
    QVERIFY2(p.masterMeter() < 0.01, qPrintable(QString::number(p.masterMeter())));

    // 1+2 again: heard, and the message goes.
    QCOMPARE(p.call(QStringLiteral("SetAudioInputChannels"), QStringLiteral("1"), QStringLiteral("1+2")).status, 200);
    QCOMPARE(p.message(key), QString());
    QVERIFY(p.listen(key, 500));
    QVERIFY2(std::abs(p.meter(key) - 0.5) < 0.05, qPrintable(QString::number(p.meter(key))));

    // Removing the input closes the device.
    QCOMPARE(p.call(QStringLiteral("RemoveInput"), QStringLiteral("1")).status, 200);
    QCOMPARE(media::AudioCaptureHub::instance()->openDevices(), 0);
}

void AudioInputsTest::theSystemsSoundHearsAPlayer()
{
    // A preset with the system's sound.
    const QString preset = server_.path() + QStringLiteral("/system.zevo");
    {
        Production maker;
        QVERIFY(!add(maker, QStringLiteral("AudioInput|loopback:system")).isNull());
        QCOMPARE(maker.call(QStringLiteral("SavePreset"), QString(), preset).status, 200);
    }
    Production p;
    QCOMPARE(p.call(QStringLiteral("OpenPreset"), QString(), preset).status, 200);
    QCOMPARE(p.engine.state().inputs.size(), 1);
    const QUuid key = p.engine.state().inputs.first().key;
    QCOMPARE(p.engine.input(key)->deviceId, QStringLiteral("loopback:system"));
    QVERIFY(p.manager.source(key));
    QCOMPARE(p.message(key), QString());
    QCOMPARE(p.call(QStringLiteral("CutDirect"), QStringLiteral("1")).status, 200);

    Player player(QStringLiteral("pacat"), tone_, server_.environment());
    QVERIFY(player.pid() > 0);
    // The player's stream moves to the capture's own sink, and is heard.
    QTRY_VERIFY_WITH_TIMEOUT(sinkOf(player.pid()).startsWith(QLatin1String("zevo_loopback_")), 10000);
    QVERIFY(p.listen(key, 1500));
    QVERIFY2(std::abs(p.meter(key) - 0.5) < 0.05, qPrintable(QString::number(p.meter(key))));
    QVERIFY2(std::abs(p.masterMeter() - 0.5) < 0.05, qPrintable(QString::number(p.masterMeter())));

    // Without the input the stream plays where it played before.
    QCOMPARE(p.call(QStringLiteral("RemoveInput"), QStringLiteral("1")).status, 200);
    QCOMPARE(sinkOf(player.pid()), QStringLiteral("zevo_out"));
    QVERIFY(!server_.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
                 .contains(QLatin1String("zevo_loopback_")));
}

void AudioInputsTest::anApplicationsSoundWaitsForTheApplication()
{
    // The player under a name no other process has.
    const QString name = QStringLiteral("zevotone%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    const QString program = server_.path() + QLatin1Char('/') + name;
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("pacat")), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    Production p;
    const QUuid key = add(p, QStringLiteral("AudioInput|loopback:app:0:%1").arg(name));
    QVERIFY(!key.isNull());
    QCOMPARE(p.message(key), QStringLiteral("응용 프로그램이 실행 중이 아닙니다: %1").arg(name));
    QCOMPARE(p.call(QStringLiteral("CutDirect"), QStringLiteral("1")).status, 200);

    // The application starts: within one retry (3 s) it is captured.
    Player player(program, tone_, server_.environment());
    QVERIFY(player.pid() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(p.message(key), QString(), 8000);
    QTRY_VERIFY_WITH_TIMEOUT(sinkOf(player.pid()).startsWith(QLatin1String("zevo_loopback_")), 10000);
    QVERIFY(p.listen(key, 1500));
    QVERIFY2(std::abs(p.meter(key) - 0.5) < 0.05, qPrintable(QString::number(p.meter(key))));
}

QTEST_MAIN(AudioInputsTest)
#include "tst_audioinputs.moc"
