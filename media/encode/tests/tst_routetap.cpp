// Route taps: a route becomes the tap it asks for (none, one output, a layout
// of several outputs, one input) and calls back with 2 or 2 x n channels,
// the samples of the outputs it names in list order, and the audio engine's
// block positions; an empty callback or an empty route installs nothing, and
// a removed tap is never called again.
//
// The audio engine runs on test devices and a clock moved by hand; the test
// runs its block clock itself, so the taps are called on the test's thread.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "media/encode/routetap.h"

#include <QTest>

#include <algorithm>
#include <vector>

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;
using tolv::test::ManualBlockClock;

Q_DECLARE_METATYPE(tolv::audio::AudioRoute)

namespace {

constexpr int kBlock = 480;

// An audio engine whose master and buses A and B carry different sound.
struct Desk {
    ManualBlockClock clock;
    AudioEngine engine{std::make_shared<FakeOutputs>(), clock.function()};
    QUuid source = tolv::test::feedSource(engine.mixer());
    qint64 mixed = 0;

    // Mixes the next block and hands it to the taps.
    void block()
    {
        mixed += kBlock;
        clock.setFrames(mixed);
        engine.process();
    }
};

// What a route callback received, with the samples the route should have
// delivered, read from the mixer during the call.
struct Received {
    QList<qint64> positions;
    QList<int> channels;
    QList<int> frames;
    bool matches = true; // every sample was the expected one
    bool sounding = false; // some sample was not zero

    RouteTapCallback callback(Desk& desk, const audio::AudioRoute& route)
    {
        return [this, &desk, route](const float* samples, int channelCount, int frameCount, qint64 position) {
            positions << position;
            channels << channelCount;
            frames << frameCount;
            std::vector<float> expected(std::size_t(channelCount) * std::size_t(frameCount), 0.0f);
            if (!route.input.isNull()) {
                if (!desk.engine.mixer().readInputCapture(route.input, route.point, expected.data(), frameCount))
                    std::fill(expected.begin(), expected.end(), 0.0f);
            } else {
                const qsizetype pairs = route.outputs.size();
                for (qsizetype j = 0; j < pairs; ++j) {
                    const float* output = desk.engine.mixer().output(route.outputs.at(j));
                    for (int i = 0; i < frameCount; ++i) {
                        expected[std::size_t((i * pairs + j) * 2)] = output[2 * i];
                        expected[std::size_t((i * pairs + j) * 2 + 1)] = output[2 * i + 1];
                    }
                }
            }
            for (std::size_t k = 0; k < expected.size(); ++k) {
                if (samples[k] != expected[k])
                    matches = false;
                if (samples[k] != 0.0f)
                    sounding = true;
            }
        };
    }
};

} // namespace

class RouteTapTest : public QObject {
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void emptyCallbackInstallsNothing_data();
    void emptyCallbackInstallsNothing();
    void removedTapIsSilent();
};

void RouteTapTest::routes_data()
{
    QTest::addColumn<audio::AudioRoute>("route");
    QTest::addColumn<bool>("inputRoute");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("sounding");

    QTest::newRow("None installs nothing") << audio::audioRouteFor(QStringLiteral("None"), 16) << false << 0 << false;
    QTest::newRow("master alone: stereo") << audio::audioRouteFor(QStringLiteral("Master"), 16) << false << 2 << true;
    QTest::newRow("buses A and B: four channels, A first")
        << audio::audioRouteFor(QStringLiteral("AB"), 16) << false << 4 << true;
    QTest::newRow("master, A and B: six channels")
        << audio::audioRouteFor(QStringLiteral("MAB"), 16) << false << 6 << true;
    QTest::newRow("the source's input after its fader: stereo")
        << audio::inputRoute(QUuid(), audio::InputTapPoint::PostFader) << true << 2 << true;
    QTest::newRow("an input without sound: stereo silence")
        << audio::inputRoute(QUuid::createUuid(), audio::InputTapPoint::PreFader) << false << 2 << false;
}

void RouteTapTest::routes()
{
    QFETCH(audio::AudioRoute, route);
    QFETCH(bool, inputRoute);
    QFETCH(int, channels);
    QFETCH(bool, sounding);
    Desk desk;
    if (inputRoute)
        route.input = desk.source;
    route.delayMs = 500; // left to the consumer: the blocks are not held back
    Received received;
    const int id = addRouteTap(desk.engine, route, received.callback(desk, route));
    desk.block();
    desk.block();
    desk.block();
    if (channels == 0) {
        QCOMPARE(id, 0);
        QVERIFY(received.positions.isEmpty());
        return;
    }
    QVERIFY(id > 0);
    QCOMPARE(received.positions, (QList<qint64>{0, kBlock, 2 * kBlock}));
    QCOMPARE(received.channels, (QList<int>{channels, channels, channels}));
    QCOMPARE(received.frames, (QList<int>{kBlock, kBlock, kBlock}));
    QVERIFY(received.matches);
    QCOMPARE(received.sounding, sounding);
}

void RouteTapTest::emptyCallbackInstallsNothing_data()
{
    QTest::addColumn<audio::AudioRoute>("route");
    QTest::newRow("one output") << audio::audioRouteFor(QStringLiteral("Master"), 2);
    QTest::newRow("a layout") << audio::audioRouteFor(QStringLiteral("MAB"), 16);
    QTest::newRow("an input") << audio::inputRoute(QUuid::createUuid(), audio::InputTapPoint::PostMute);
}

void RouteTapTest::emptyCallbackInstallsNothing()
{
    QFETCH(audio::AudioRoute, route);
    Desk desk;
    QCOMPARE(addRouteTap(desk.engine, route, RouteTapCallback()), 0);
    // Nothing was registered: the next tap gets the engine's first id.
    QCOMPARE(desk.engine.addTap([](const float*, int, qint64) {}, 0), 1);
}

void RouteTapTest::removedTapIsSilent()
{
    Desk desk;
    const QList<audio::AudioRoute> routes{audio::audioRouteFor(QStringLiteral("Master"), 2),
                                          audio::audioRouteFor(QStringLiteral("AB"), 16),
                                          audio::inputRoute(desk.source, audio::InputTapPoint::PreFader)};
    std::vector<Received> received(std::size_t(routes.size()));
    QList<int> ids;
    for (qsizetype k = 0; k < routes.size(); ++k)
        ids << addRouteTap(desk.engine, routes[k], received[std::size_t(k)].callback(desk, routes[k]));
    QCOMPARE(ids, (QList<int>{1, 2, 3}));
    desk.block();
    for (const int id : ids)
        desk.engine.removeTap(id);
    desk.block();
    for (const Received& r : received)
        QCOMPARE(r.positions, QList<qint64>{0});
}

QTEST_GUILESS_MAIN(RouteTapTest)
#include "tst_routetap.moc"
