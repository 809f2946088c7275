// The replay cameras' sound: which routes record how many channels (an
// input, "None", "Master", "MA", "MABC"), fitting a delivery to a track's
// channels, the data rate, the files while recording and after stop, and
// the 20-minute rollover named after the block that starts the new segment.
//
// The audio engine runs on test devices and a clock moved by hand; the test
// runs its block clock itself, so the taps are called on the test's thread.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "replay/recordings/replaycameraaudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <time.h>

using namespace tolv;
using namespace tolv::replay;

Q_DECLARE_METATYPE(tolv::audio::AudioRoute)

namespace {

constexpr qint64 kStart = 1740924309000; // 2 March 2025 14:05:09 UTC

struct Desk {
    test::ManualBlockClock clock;
    media::AudioEngine engine{std::make_shared<test::FakeOutputs>(), clock.function()};
    QUuid source = test::feedSource(engine.mixer());
    qint64 mixed = 0;
    QTemporaryDir dir;

    void blocks(int count)
    {
        for (int i = 0; i < count; ++i) {
            mixed += 480;
            clock.setFrames(mixed);
            engine.process();
        }
    }
    QString wav(qint64 ms, int number) const { return dir.path() + u'/' + segmentBaseName(ms, number) + ".wav"; }
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ReplayCameraAudioTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
    void routes_data();
    void routes();
    void fitChannels_data();
    void fitChannels();
    void rollover();
};

void ReplayCameraAudioTest::routes_data()
{
    QTest::addColumn<audio::AudioRoute>("route");
    QTest::addColumn<bool>("fromInput");
    QTest::addColumn<int>("channels");

    QTest::newRow("an input: 2") << audio::AudioRoute() << true << 2;
    QTest::newRow("None: no track") << audio::audioRouteFor(QStringLiteral("None"), 4) << false << 0;
    QTest::newRow("Master: 2") << audio::audioRouteFor(QStringLiteral("Master"), 4) << false << 2;
    QTest::newRow("MA: 4") << audio::audioRouteFor(QStringLiteral("MA"), 4) << false << 4;
    QTest::newRow("MABC: 4, the first two outputs") << audio::audioRouteFor(QStringLiteral("MABC"), 4) << false << 4;
    QTest::newRow("MABC uncut: still 4") << audio::audioRouteFor(QStringLiteral("MABC"), 16) << false << 4;
}

void ReplayCameraAudioTest::routes()
{
    QFETCH(audio::AudioRoute, route);
    QFETCH(bool, fromInput);
    QFETCH(int, channels);
    Desk desk;
    if (fromInput)
        route = audio::inputRoute(desk.source, audio::InputTapPoint::PreFader);
    ReplayCameraAudio sound(desk.engine);
    // Camera 2 always records the master beside camera 1's route.
    sound.start(desk.dir.path(), kStart, 0, double(kStart),
                {{1, route, desk.dir.path()}, {2, audio::audioRouteFor(QStringLiteral("Master"), 4), desk.dir.path()}});
    QCOMPARE(sound.channelsOf(1), channels);
    QCOMPARE(sound.channelsOf(2), 2);
    QCOMPARE(sound.channelsOf(3), 0);
    QCOMPARE(sound.bytesPerSecond(), double(channels + 2) * 4 * 48000);
    const QString wav = desk.wav(kStart, 1);
    const QString index = dataFolder(desk.dir.path()) + u'/' + segmentBaseName(kStart, 1) + ".wav.aidx";
    if (channels == 0) {
        QCOMPARE(sound.currentFiles().size(), 2);
        QVERIFY(!QFile::exists(wav));
        return;
    }
    QVERIFY(sound.currentFiles().contains(QFileInfo(wav).absoluteFilePath()));
    QVERIFY(sound.currentFiles().contains(QFileInfo(index).absoluteFilePath()));
    desk.blocks(3);
    sound.drain();
    desk.blocks(2);
    sound.stop();
    QVERIFY(sound.currentFiles().isEmpty());
    QCOMPARE(sound.channelsOf(1), 0);

    const QByteArray bytes = readAll(wav);
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 22), quint16(channels));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(5 * 480 * channels * 4));
    QCOMPARE(bytes.size(), 44 + 5 * 480 * channels * 4);
    // The source sounds on the master and on its input.
    const float first = qFromLittleEndian<float>(bytes.constData() + 44);
    QVERIFY(first != 0.0f);
    QCOMPARE(sound.failedWrites(1), 0);
}

void ReplayCameraAudioTest::fitChannels_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<float>>("expected");

    // Two frames; the sample of frame f, channel c is 10 f + c + 1.
    QTest::newRow("2 into 4: silence in 3 and 4") << 2 << 4 << QList<float>{1, 2, 0, 0, 11, 12, 0, 0};
    QTest::newRow("8 into 4: the first four") << 8 << 4 << QList<float>{1, 2, 3, 4, 11, 12, 13, 14};
    QTest::newRow("2 into 2") << 2 << 2 << QList<float>{1, 2, 11, 12};
    QTest::newRow("1 into 2") << 1 << 2 << QList<float>{1, 0, 11, 0};
}

void ReplayCameraAudioTest::fitChannels()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<float>, expected);
    std::vector<float> samples;
    for (int f = 0; f < 2; ++f) {
        for (int c = 0; c < from; ++c)
            samples.push_back(float(10 * f + c + 1));
    }
    const std::vector<float> out = replay::fitChannels(samples.data(), from, 2, to);
    QCOMPARE(QList<float>(out.begin(), out.end()), expected);
}

void ReplayCameraAudioTest::rollover()
{
    Desk desk;
    ReplayCameraAudio sound(desk.engine);
    // The first block lies 10 ms before the segment's 20 minutes are full,
    // the second exactly at them.
    const qint64 startSample = -(1200000 - 10) * 48;
    sound.start(desk.dir.path(), kStart, startSample, double(kStart),
                {{3, audio::audioRouteFor(QStringLiteral("MA"), 4), desk.dir.path()}});
    desk.blocks(3);
    sound.drain();
    const QString second = desk.wav(kStart + 1200000, 3);
    QCOMPARE(segmentBaseName(kStart + 1200000, 3), QStringLiteral("stream-20250302-142509-3"));
    QVERIFY(sound.currentFiles().contains(QFileInfo(second).absoluteFilePath()));
    sound.stop();

    QCOMPARE(readAll(desk.wav(kStart, 3)).size(), 44 + 480 * 4 * 4);
    QCOMPARE(readAll(second).size(), 44 + 2 * 480 * 4 * 4);
    const QByteArray index =
        readAll(dataFolder(desk.dir.path()) + u'/' + segmentBaseName(kStart + 1200000, 3) + ".wav.aidx");
    const qsizetype records = 24 + qFromLittleEndian<qint32>(index.constData() + 20);
    QCOMPARE(index.size(), records + 16);
    QCOMPARE(qFromLittleEndian<qint64>(index.constData() + records), (kStart + 1200000) * 1000);
    QCOMPARE(qFromLittleEndian<qint64>(index.constData() + records + 8), qint64(0));
}

QTEST_GUILESS_MAIN(ReplayCameraAudioTest)
#include "tst_replaycameraaudio.moc"
