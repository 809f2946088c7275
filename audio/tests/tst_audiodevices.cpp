// The audio engine on real devices: a private PulseAudio server
// (audio/tests/pulseserver.h) with two null sinks ("ZevoA", the default, and
// "ZevoB"). What the server plays is read back with pactl.
// Skipped only when the pulseaudio program is not installed.
#include "audio/audioengine.h"
#include "audio/outputrouting.h"
#include "audio/tests/pulseserver.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/settings/settings.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::media;

namespace {

// One stream the server plays: its sink's name and its sample specification.
struct Stream {
    QString sink;
    QString spec;
    bool operator==(const Stream&) const = default;
    bool operator<(const Stream& other) const { return sink < other.sink; }
};

} // namespace

class AudioDevicesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaultDeviceFromStart();
    void routingOfSettings();

private:
    QString pactl(const QStringList& arguments);
    // The sink inputs the server plays now, sorted by sink name.
    QList<Stream> streams();

    test::PulseServer server_;
};

void AudioDevicesTest::initTestCase()
{
    if (!test::PulseServer::installed())
        QSKIP("pulseaudio is not installed (Debian package pulseaudio)");
    QVERIFY(server_.start("load-module module-null-sink sink_name=zevo_a sink_properties=device.description=ZevoA\n"
                          "load-module module-null-sink sink_name=zevo_b sink_properties=device.description=ZevoB\n"
                          "set-default-sink zevo_a\n"));
    QTRY_VERIFY_WITH_TIMEOUT(pactl({QStringLiteral("info")}).contains(QLatin1String("zevo_a")), 20000);
}

void AudioDevicesTest::cleanupTestCase()
{
    server_.stop();
}

QString AudioDevicesTest::pactl(const QStringList& arguments)
{
    return server_.pactl(arguments);
}

QList<Stream> AudioDevicesTest::streams()
{
    QHash<QString, QString> sinkNames; // index -> name
    for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 2)
            sinkNames.insert(fields.at(0), fields.at(1));
    }
    QList<Stream> out;
    for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // index, sink, client, driver, sample specification
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 5)
            out.append({sinkNames.value(fields.at(1)), fields.at(4).trimmed()});
    }
    std::sort(out.begin(), out.end());
    return out;
}

void AudioDevicesTest::defaultDeviceFromStart()
{
    AudioEngine engine;
    QSignalSpy messages(&engine, &AudioEngine::outputMessage);
    engine.start(QString());
    QTRY_COMPARE_WITH_TIMEOUT(engine.status().device, QStringLiteral("ZevoA"), 20000);
    QCOMPARE(engine.status().format, QStringLiteral("48000 Hz Float 2 ch"));
    QTRY_COMPARE_WITH_TIMEOUT(
        streams(), (QList<Stream>{{QStringLiteral("zevo_a"), QStringLiteral("float32le 2ch 48000Hz")}}), 20000);
    // The null sink takes the blocks in real time.
    QTRY_VERIFY_WITH_TIMEOUT(engine.status().writtenFrames >= 48000, 20000);
    QCOMPARE(messages.size(), 0);
    engine.stop();
    QTRY_VERIFY_WITH_TIMEOUT(streams().isEmpty(), 20000);
}

void AudioDevicesTest::routingOfSettings()
{
    AudioEngine engine;
    QSignalSpy messages(&engine, &AudioEngine::outputMessage);
    engine.start(QString());

    // The master on channels 3 + 4 of the default device, bus A on a device
    // of its own (named by its description), bus B on one that is not there.
    Settings settings;
    settings.audio.outputChannels = QStringLiteral("3 + 4");
    setAudioBusDevice(settings, 1, QStringLiteral("zevob"));
    setAudioBusDevice(settings, 2, QStringLiteral("Studio"));
    engine.setOutputRouting(audio::routingFromSettings(settings));

    const QList<Stream> expected{{QStringLiteral("zevo_a"), QStringLiteral("float32le 4ch 48000Hz")},
                                 {QStringLiteral("zevo_b"), QStringLiteral("float32le 2ch 48000Hz")}};
    QTRY_COMPARE_WITH_TIMEOUT(streams(), expected, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 20000);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Audio output device not found: Studio"));

    const AudioEngineStatus status = engine.status();
    QCOMPARE(status.device, QStringLiteral("ZevoA"));
    QCOMPARE(status.format, QStringLiteral("48000 Hz Float 4 ch"));
    QCOMPARE(status.devices.size(), 2);
    QCOMPARE(status.devices.at(0).feeds, QStringLiteral("Master"));
    QCOMPARE(status.devices.at(1).feeds, QStringLiteral("Bus A"));
    QCOMPARE(status.devices.at(1).description, QStringLiteral("ZevoB"));
    QVERIFY(status.bufferMs > 0);
    QTRY_VERIFY_WITH_TIMEOUT(engine.status().devices.value(1).writtenFrames >= 48000, 20000);
}

QTEST_GUILESS_MAIN(AudioDevicesTest)
#include "tst_audiodevices.moc"
