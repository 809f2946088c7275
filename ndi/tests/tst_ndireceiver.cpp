// The NDI receiver over the stand-in runtime of ndifixture.h: its states
// and retries on a clock moved by hand, the tally it sends, what it asks the
// runtime for, and the frames it converts, delivers, skips and frees.
#include "ndi/ndireceiver.h"
#include "ndi/tests/ndifixturetest.h"
#include "platform/net/thiscomputer.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using ndi::ReceiverState;

namespace {

// The stand-in backend, loaded here so that its log line is the test's.
std::shared_ptr<ndi::Backend> loadedBackend()
{
    // The expected message is registered before status() runs, because QTest swallows only
    // messages that come later. A registered message that never comes fails the test, so the
    // backend has to load and log inside this call, not later on the receiver's thread.
    auto backend = ndifixture::backend();
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^NDI: runtime 6.0.1 fixture from ")));
    backend->status(nullptr);
    return backend;
}

// The states a receiver went through, gathered on the test's thread.
struct States {
    // Build it before start(), or the first states are missed. The receiver's thread emits the
    // signal, but the queued connection runs the lambda on the thread of context, so seen needs no
    // lock. Entries appear once events are processed, which QTRY_COMPARE does while it waits.
    explicit States(ndi::NdiReceiver& receiver)
    {
        QObject::connect(&receiver, &ndi::NdiReceiver::stateChanged, &context,
                         [this](ReceiverState state) { seen.append(state); }, Qt::QueuedConnection);
    }
    // The life of context bounds the connection: when it is destroyed, Qt drops the connection and
    // the calls still queued for it.
    QObject context;
    QList<ReceiverState> seen;
};

// Returns a copy made while the lock is held. A list such as tallies can then be compared at
// leisure while the receiver's thread goes on adding to the original.
template <typename T> T fixtureValue(T ndifixture::State::*field)
{
    auto held = ndifixture::state()->lock();
    return ndifixture::state()->*field;
}

// Wakes whoever waits on changed, so that a receiver blocked in the runtime sees the new value
// instead of sleeping on. The waiter goes on when the lock is released at the end of the function.
void setFixture(int ndifixture::State::*field, int value)
{
    auto held = ndifixture::state()->lock();
    ndifixture::state()->*field = value;
    ndifixture::state()->changed.notify_all();
}

// Frames are appended, and the tests count on that order: the statistics of the last format must
// be those of the last frame pushed.
void push(ndifixture::Capture capture)
{
    auto held = ndifixture::state()->lock();
    ndifixture::state()->captures.push_back(std::move(capture));
    ndifixture::state()->changed.notify_all();
}

} // namespace

// Each test makes its receiver as a local, so its thread has ended before init() resets the shared
// fixture for the next one. Locals that a callback uses are declared ahead of the receiver, so
// they outlive it.
class NdiReceiverTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void stopBeforeStart();
    void unavailableBackends();
    void retryFloor();
    void statesAndReconnection();
    void tallyOncePerRoundAndAfterReconnecting();
    void askedBandwidth_data();
    void askedBandwidth();
    void videoFrames();
    void audioFrames_data();
    void audioFrames();
    void restartClearsTheStatistics();
    void heldReceiverAsksOnlyForAddressesElsewhere_data();
    void heldReceiverAsksOnlyForAddressesElsewhere();
};

void NdiReceiverTest::init()
{
    // QTest calls this before each test function and each data row. The fixture's state is shared
    // by the whole process, so without the reset counters such as recvCreates would carry over.
    ndifixture::state()->reset();
}

void NdiReceiverTest::stopBeforeStart()
{
    ndi::NdiReceiver receiver;
    States states(receiver);
    // Stopping a receiver that was never started must return at once, leave it Stopped and signal
    // nothing.
    receiver.stop();
    QCOMPARE(receiver.state(), ReceiverState::Stopped);
    // The state signals are queued, so the empty list proves nothing until pending events have
    // been delivered.
    QCoreApplication::processEvents();
    QVERIFY(states.seen.isEmpty());
    // 9 is no state of the enum; such a value gives an empty name rather than a wrong one.
    QCOMPARE(ndi::stateName(ReceiverState(9)), QString());
    QCOMPARE(ndi::stateName(ReceiverState::NoSource), QStringLiteral("NoSource"));
}

void NdiReceiverTest::unavailableBackends()
{
    // No runtime in either place nor on the library path: kind 3 with what
    // was looked at, and the receiver's thread ends in Unavailable.
    QTemporaryDir root;
    // The candidates are built from a fresh temporary directory, so no runtime can lie at the
    // paths derived from it.
    const QStringList candidates = ndi::runtime::candidatePaths(root.filePath(QStringLiteral("bin")));
    const auto missing = ndi::runtime::makeBackend(candidates, QStringLiteral("libzevo-ndi-absent.so.6"));
    // The same text is expected twice: in the warning, and as the detail of the problem that the
    // receiver reports. The library name comes last, after the candidate paths.
    const QString looked = candidates.join(QStringLiteral(", ")) + QStringLiteral(", libzevo-ndi-absent.so.6");
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("NDI: runtime not found (%1)").arg(looked)));
    // Asking here first makes the warning appear on the test's thread, where it is expected,
    // before the receiver uses the same backend.
    QVERIFY(!missing->status(nullptr));

    // Both pairs need the same type for the list to be deduced, hence the explicit conversion of
    // the null backend to a pointer to its base.
    for (const auto& [backend, problem] :
         {std::pair{missing, ndi::Problem{ndi::Problem::RuntimeMissing, looked}},
          std::pair{std::shared_ptr<ndi::Backend>(std::make_shared<ndi::NullBackend>()),
                    ndi::Problem{ndi::Problem::NotEnabled, QString()}}}) {
        ndi::NdiReceiver receiver;
        States states(receiver);
        ndi::ReceiverOptions options;
        options.name = QStringLiteral("PC (Cam)");
        options.backend = backend;
        receiver.start(options);
        // The list holds Unavailable alone: a receiver without a runtime does not pass through
        // Connecting.
        QTRY_COMPARE(states.seen, QList<ReceiverState>{ReceiverState::Unavailable});
        QCOMPARE(receiver.problem(), problem);
        // The source name is set from the options even though no runtime was there to ask for it.
        QCOMPARE(receiver.source().name, QStringLiteral("PC (Cam)"));
        // The receiver's thread has already ended by itself; stop() still has to turn Unavailable
        // into Stopped.
        receiver.stop();
        QCOMPARE(receiver.state(), ReceiverState::Stopped);
    }
}

void NdiReceiverTest::retryFloor()
{
    // Receiver creation keeps failing; 10 ms between attempts counts as 50.
    setFixture(&ndifixture::State::recvCreateFailures, -1);
    auto clock = std::make_shared<ndifixture::HandClock>();
    ndi::NdiReceiver receiver;
    // The clock is handed over before start(), so that the first attempt is already timed by it.
    receiver.setClock(clock);
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.retryMs = 10;
    options.backend = loadedBackend();
    receiver.start(options);
    // The first attempt, at time 0, must be over before the clock moves. Otherwise the move to 40
    // could become the first attempt and shift the counts below.
    QTRY_COMPARE(fixtureValue(&ndifixture::State::recvCreates), 1);
    QCOMPARE(receiver.state(), ReceiverState::Connecting);
    // A jump over many periods makes one attempt.
    for (const auto& [time, attempts] : {std::pair{40, 1}, std::pair{49, 1}, std::pair{50, 2}, std::pair{99, 2},
                                         std::pair{100, 3}, std::pair{3999, 4}}) {
        // With the first attempt at 0 and a floor of 50 ms, 49 still shows one attempt and 50
        // shows two; 99 shows two and 100 three. The jump to 3999 passes 77 full periods and adds
        // just one. The count is read without waiting, so the test relies on moveTo() returning
        // after the receiver has acted on the new time.
        QVERIFY(clock->moveTo(time));
        QCOMPARE(fixtureValue(&ndifixture::State::recvCreates), attempts);
    }
    // The four failed creations count as reconnects, the first one included, though there was
    // never a connection.
    QCOMPARE(receiver.stats().reconnects, qint64(4));
    QCOMPARE(receiver.state(), ReceiverState::Connecting);
    // Without any connection for noSourceMs (4000 by default) since the start.
    QVERIFY(clock->moveTo(4000));
    // The limit is inclusive: at 3999 the state was still Connecting, and at exactly 4000 it
    // becomes NoSource.
    QTRY_COMPARE(receiver.state(), ReceiverState::NoSource);
}

void NdiReceiverTest::statesAndReconnection()
{
    // A noSourceMs of -5 counts as 0: the first check without a connection
    // already says NoSource. The address is asked of the resolver before
    // the first creation and again before each reconnection.
    QMutex addressLock;
    // The resolver reads this on the receiver's thread while the test changes it, so both take
    // addressLock. Being declared before the receiver, it outlives the thread that reads it.
    QString address = QStringLiteral("10.0.0.7:5961");
    auto clock = std::make_shared<ndifixture::HandClock>();
    ndi::NdiReceiver receiver;
    receiver.setClock(clock);
    States states(receiver);
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.url = QStringLiteral("10.0.0.1:5961");
    options.noSourceMs = -5;
    options.retryMs = 100;
    // Answers for the one configured name. A request for another name would get an empty address
    // and show up in the comparisons below.
    options.resolve = [&](const QString& name) {
        QMutexLocker lock(&addressLock);
        return name == QStringLiteral("PC (Cam)") ? address : QString();
    };
    options.backend = loadedBackend();
    receiver.start(options);
    // Both states arrive without the clock being moved, Connecting first.
    QTRY_COMPARE(states.seen, (QList<ReceiverState>{ReceiverState::Connecting, ReceiverState::NoSource}));
    {
        // The block frees the lock before the test goes on to setFixture(), which takes it again.
        auto held = ndifixture::state()->lock();
        QCOMPARE(ndifixture::state()->lastReceiver.url, ndifixture::Text("10.0.0.7:5961"));
    }
    QCOMPARE(receiver.source(), (ndi::Source{QStringLiteral("PC (Cam)"), QStringLiteral("10.0.0.7:5961")}));

    // The runtime connects: Receiving at the next check, 200 ms on.
    setFixture(&ndifixture::State::connections, 1);
    // The connection is there already, but the receiver looks only at its next check: 199 is one
    // millisecond too early.
    QVERIFY(clock->moveTo(199));
    QCOMPARE(receiver.state(), ReceiverState::NoSource);
    QVERIFY(clock->moveTo(200));
    QTRY_COMPARE(receiver.state(), ReceiverState::Receiving);
    QCOMPARE(receiver.stats().connects, qint64(1));

    // The sender goes: Connecting, and at once NoSource; the next attempt
    // comes retryMs after the loss, with the address the resolver knows now.
    setFixture(&ndifixture::State::connections, 0);
    {
        // Changed before the loss is noticed, so an address kept from the first creation would be
        // caught.
        QMutexLocker lock(&addressLock);
        address = QStringLiteral("10.0.0.8:5961");
    }
    // The loss is noticed at 400, so with a retryMs of 100 the retry is due at 500. The empty list
    // at 400 shows that no attempt is made at once; the clock then goes past 500 to 600.
    QVERIFY(clock->moveTo(400));
    QTRY_COMPARE(receiver.state(), ReceiverState::NoSource);
    QCOMPARE(fixtureValue(&ndifixture::State::connects).size(), std::size_t(0));
    QVERIFY(clock->moveTo(600));
    QTRY_COMPARE(fixtureValue(&ndifixture::State::connects).size(), std::size_t(1));
    {
        // The reconnection goes through the runtime's connect call on the receiver that exists,
        // with name and fresh address, not through a new creation.
        auto held = ndifixture::state()->lock();
        QCOMPARE(ndifixture::state()->connects[0].name, ndifixture::Text("PC (Cam)"));
        QCOMPARE(ndifixture::state()->connects[0].url, ndifixture::Text("10.0.0.8:5961"));
    }
    QCOMPARE(receiver.source().url, QStringLiteral("10.0.0.8:5961"));
    QCOMPARE(receiver.stats().reconnects, qint64(1));

    // Back again: Receiving, a second connect.
    setFixture(&ndifixture::State::connections, 1);
    QVERIFY(clock->moveTo(800));
    QTRY_COMPARE(receiver.state(), ReceiverState::Receiving);
    QCOMPARE(receiver.stats().connects, qint64(2));
    // With a noSourceMs of 0 the loss passes through Connecting into NoSource in one check, so the
    // second half of the list repeats the first.
    QTRY_COMPARE(states.seen,
                 (QList<ReceiverState>{ReceiverState::Connecting, ReceiverState::NoSource, ReceiverState::Receiving,
                                       ReceiverState::Connecting, ReceiverState::NoSource, ReceiverState::Receiving}));
    // One runtime receiver served both connections. Its destruction is counted right after stop()
    // without waiting, so stop() has to return only when the runtime's receiver is gone.
    QCOMPARE(fixtureValue(&ndifixture::State::recvCreates), 1);
    receiver.stop();
    QCOMPARE(fixtureValue(&ndifixture::State::recvDestroys), 1);
}

void NdiReceiverTest::tallyOncePerRoundAndAfterReconnecting()
{
    auto clock = std::make_shared<ndifixture::HandClock>();
    ndi::NdiReceiver receiver;
    receiver.setClock(clock);
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.backend = loadedBackend();
    // The gate exists before start(), so the first capture already meets it and the test can count
    // rounds from the beginning. Declared after the receiver, it is gone again before the
    // receiver's destructor runs.
    ndifixture::Gate gate;
    receiver.start(options);
    QVERIFY(gate.waitForCapture());
    const auto tallies = [] { return fixtureValue(&ndifixture::State::tallies); };
    using Sent = std::vector<std::pair<bool, bool>>;

    // Before any tally was given nothing is sent.
    QVERIFY(gate.round());
    // A receiver that was never given a tally must not announce false and false by itself.
    QCOMPARE(tallies(), Sent{});

    // Two calls between two rounds: only the last, once.
    receiver.setTally(true, false);
    receiver.setTally(false, true);
    QVERIFY(gate.round());
    // The first call, true and false, was overwritten before a round could send it. The pairs hold
    // programme first and preview second, as in setTally().
    QCOMPARE(tallies(), (Sent{{false, true}}));
    QVERIFY(gate.round());
    // A further round without a new call adds nothing.
    QCOMPARE(tallies(), (Sent{{false, true}}));
    QCOMPARE(receiver.stats().tallyPreview, true);
    QCOMPARE(receiver.stats().tallyProgram, false);

    // Connecting sends the current tally again.
    setFixture(&ndifixture::State::connections, 1);
    // 200 is the time of the next check, so the coming round notices the connection.
    clock->set(200);
    QVERIFY(gate.round());
    QCOMPARE(receiver.state(), ReceiverState::Receiving);
    // The value has not changed since it was last sent; the new connection alone is the reason for
    // the second entry.
    QCOMPARE(tallies(), (Sent{{false, true}, {false, true}}));

    // After losing and regaining the connection, once more.
    setFixture(&ndifixture::State::connections, 0);
    // The round at 400 notices the loss and the one at 600 the return. Together they add one
    // entry, so losing the connection sends nothing.
    clock->set(400);
    QVERIFY(gate.round());
    setFixture(&ndifixture::State::connections, 1);
    clock->set(600);
    QVERIFY(gate.round());
    QCOMPARE(tallies(), (Sent{{false, true}, {false, true}, {false, true}}));

    receiver.setTally(true, true);
    QVERIFY(gate.round());
    QVERIFY(gate.round());
    // Two rounds follow the new tally and it is sent once, after the three entries from before.
    QCOMPARE(tallies(), (Sent{{false, true}, {false, true}, {false, true}, {true, true}}));
    QCOMPARE(receiver.stats().tallyProgram, true);
}

void NdiReceiverTest::askedBandwidth_data()
{
    // The first two columns are what the options ask for, the third is the value the runtime must
    // be given. Switching video off outranks the bandwidth, so both such rows expect audio only.
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("bandwidth");
    QTest::addColumn<int>("runtime");
    QTest::newRow("highest") << true << 0 << ndi::runtime::abi::kBandwidthHighest;
    QTest::newRow("lowest") << true << 1 << ndi::runtime::abi::kBandwidthLowest;
    QTest::newRow("audio only asked") << true << 2 << ndi::runtime::abi::kBandwidthAudioOnly;
    QTest::newRow("video off") << false << 0 << ndi::runtime::abi::kBandwidthAudioOnly;
    QTest::newRow("video off whatever the bandwidth") << false << 1 << ndi::runtime::abi::kBandwidthAudioOnly;
}

void NdiReceiverTest::askedBandwidth()
{
    QFETCH(bool, video);
    QFETCH(int, bandwidth);
    QFETCH(int, runtime);
    ndi::NdiReceiver receiver;
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.receiverName = QStringLiteral("ZEVO - Stage");
    options.video = video;
    options.bandwidth = bandwidth;
    options.backend = loadedBackend();
    receiver.start(options);
    // The receiver is created on its own thread, so its arguments can be read only after the count
    // has gone up.
    QTRY_COMPARE(fixtureValue(&ndifixture::State::recvCreates), 1);
    // Declared after the receiver, so the lock is released before the receiver's destructor stops
    // a thread that may need it.
    auto held = ndifixture::state()->lock();
    QCOMPARE(ndifixture::state()->lastReceiver.bandwidth, runtime);
    QCOMPARE(ndifixture::state()->lastReceiver.name, ndifixture::Text("PC (Cam)"));
    // With neither a url nor a resolver the address stays empty and the runtime gets the name
    // alone.
    QCOMPARE(ndifixture::state()->lastReceiver.url, ndifixture::Text());
    QCOMPARE(ndifixture::state()->lastReceiver.receiverName, ndifixture::Text("ZEVO - Stage"));
}

void NdiReceiverTest::videoFrames()
{
    // Filled on the receiver's thread and read by the test, so both sides take the lock. It is
    // declared before the receiver because the sink refers to it until the thread ends.
    struct Delivered {
        QMutex lock;
        QList<QImage> pictures;
        QList<ndi::VideoFrame> records;
    } delivered;
    auto clock = std::make_shared<ndifixture::HandClock>();
    ndi::NdiReceiver receiver;
    receiver.setClock(clock);
    // Set before start(), so the first frame already finds a sink. Picture and record are appended
    // under one lock and therefore share an index.
    receiver.setVideoSink([&](const QImage& picture, const ndi::VideoFrame& frame) {
        QMutexLocker lock(&delivered.lock);
        delivered.pictures.append(picture);
        delivered.records.append(frame);
    });
    QList<QList<int>> formats;
    QObject context;
    // Queued to context, the lambda fills formats on the test's thread without a lock. context is
    // declared after formats and dies first, so no late call can reach a dead list.
    connect(&receiver, &ndi::NdiReceiver::formatChanged, &context,
            [&](int w, int h, int n, int d) { formats.append({w, h, n, d}); }, Qt::QueuedConnection);
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.backend = loadedBackend();
    setFixture(&ndifixture::State::connections, 1);
    {
        auto held = ndifixture::state()->lock();
        ndifixture::state()->droppedVideo = 5;
    }
    receiver.start(options);

    // A UYVY frame becomes a picture; one 16385 pixels wide becomes none
    // and reaches no sink; both are freed.
    std::vector<std::uint8_t> grey;
    // UYVY packs two pixels into four bytes, so 4 x 2 pixels take four groups, 16 bytes. Chroma
    // 128 is neutral and luma 235 is the white of video range, hence the expected pixel
    // 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i)
        grey.insert(grey.end(), {128, 235, 128, 235});
    push(ndifixture::videoCapture(ndi::fourcc('U', 'Y', 'V', 'Y'), 4, 2, grey));
    // One pixel past 16384, at four bytes per pixel. The different rate, 60/1, makes this frame a
    // format change of its own.
    push(ndifixture::videoCapture(ndi::fourcc('B', 'G', 'R', 'A'), 16385, 1, std::vector<std::uint8_t>(4 * 16385, 1),
                                  60, 1));
    // A picture's frame is freed before its sink runs, so one free would not prove a delivery. The
    // second free does: the receiver's one thread takes the next frame only after the first has
    // been through the sink.
    QTRY_COMPARE(fixtureValue(&ndifixture::State::videoFrees), 2);
    {
        QMutexLocker lock(&delivered.lock);
        QCOMPARE(delivered.pictures.size(), 1);
        QCOMPARE(delivered.pictures[0].size(), QSize(4, 2));
        QCOMPARE(delivered.pictures[0].pixel(3, 1), 0xFFFFFFFFu);
        QCOMPARE(delivered.records[0].width, 4);
        QCOMPARE(delivered.records[0].frameRateN, 30000);
        QCOMPARE(delivered.records[0].data, nullptr); // freed by the time the sink runs
    }
    // The frame that was too wide still sets width, rate, fourcc and alpha, since the statistics
    // describe what arrives. videoFrames counts only the picture that was made.
    ndi::ReceiverStats stats = receiver.stats();
    QCOMPARE(stats.videoFrames, qint64(1));
    QCOMPARE(stats.width, 16385);
    QCOMPARE(stats.frameRateN, 60);
    QCOMPARE(stats.fourcc, ndi::fourcc('B', 'G', 'R', 'A'));
    QCOMPARE(stats.alpha, true);
    // The format is signalled for the unconverted frame too, in the order of arrival.
    QTRY_COMPARE(formats, (QList<QList<int>>{{4, 2, 30000, 1001}, {16385, 1, 60, 1}}));

    // A frame while a newer one waits is not converted: skipped, freed.
    setFixture(&ndifixture::State::queuedVideo, 1);
    push(ndifixture::videoCapture(ndi::fourcc('U', 'Y', 'V', 'Y'), 4, 2, grey, 60, 1));
    // This free is the sign that the frame has been dealt with; only then are the counters below
    // final.
    QTRY_COMPARE(fixtureValue(&ndifixture::State::videoFrees), 3);
    stats = receiver.stats();
    QCOMPARE(stats.skippedFrames, qint64(1));
    QCOMPARE(stats.videoFrames, qint64(1));
    QCOMPARE(fixtureValue(&ndifixture::State::strayFrees), 0);

    // The runtime's dropped count and the rate: one picture in two seconds.
    QVERIFY(clock->moveTo(2000));
    // The skipped frame and the one that was too wide do not enter the rate: 1 picture / 2 s =
    // 0.5.
    QTRY_COMPARE(receiver.stats().fps, 0.5);
    QCOMPARE(receiver.stats().droppedFrames, qint64(5));
    // Declared after the receiver, so it is released before the receiver's thread is stopped, and
    // a sink call could not be left waiting for it.
    QMutexLocker lock(&delivered.lock);
    QCOMPARE(delivered.pictures.size(), 1);
}

void NdiReceiverTest::audioFrames_data()
{
    QTest::addColumn<bool>("audio");
    QTest::newRow("audio on") << true;
    QTest::newRow("audio off still frees") << false;
}

void NdiReceiverTest::audioFrames()
{
    QFETCH(bool, audio);
    // The sink writes these on the receiver's thread while the test reads them, hence atomics.
    // They are declared before the receiver and outlive it.
    std::atomic<int> calls{0};
    std::atomic<int> lastChannels{0};
    std::atomic<bool> planesThere{true};
    ndi::NdiReceiver receiver;
    // Planes lie one after another, and the stride is in bytes; divided by the four bytes of a
    // float it gives the index where the second plane starts. A packed plane of 441 samples has
    // 1764 bytes, so index 441.
    receiver.setAudioSink([&](const ndi::AudioFrame& frame) {
        ++calls;
        lastChannels = frame.channels;
        if (frame.data[frame.channelStrideBytes / 4] != 0.25f) // the second plane
            planesThere = false;
    });
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.audio = audio;
    options.backend = loadedBackend();
    receiver.start(options);
    push(ndifixture::audioCapture(48000, 0, 480)); // no channels: no sink call
    push(ndifixture::audioCapture(44100, 4, 441));
    push(ndifixture::audioCapture(48000, 2, 480));
    // Sound is read in place by the sink, so its frame is freed after the call. Three frees
    // therefore mean that no sink call is still to come.
    QTRY_COMPARE(fixtureValue(&ndifixture::State::audioFrees), 3);
    QCOMPARE(calls.load(), audio ? 2 : 0);
    QCOMPARE(lastChannels.load(), audio ? 2 : 0);
    QVERIFY(planesThere.load());
    const ndi::ReceiverStats stats = receiver.stats();
    // Counted in both rows, the frame without channels included: the statistics follow what
    // arrives, not what the sink gets.
    QCOMPARE(stats.audioFrames, qint64(3));
    QCOMPARE(stats.audioChannels, 2);
    QCOMPARE(stats.audioSampleRate, 48000);
    QCOMPARE(fixtureValue(&ndifixture::State::strayFrees), 0);
}

void NdiReceiverTest::restartClearsTheStatistics()
{
    ndi::NdiReceiver receiver;
    States states(receiver);
    ndi::ReceiverOptions options;
    options.name = QStringLiteral("PC (Cam)");
    options.backend = loadedBackend();
    setFixture(&ndifixture::State::connections, 1);
    receiver.start(options);
    QTRY_COMPARE(receiver.state(), ReceiverState::Receiving);
    QCOMPARE(receiver.stats().connects, qint64(1));
    receiver.stop();
    QCOMPARE(receiver.state(), ReceiverState::Stopped);
    QCOMPARE(fixtureValue(&ndifixture::State::recvDestroys), 1);

    // The receiver keeps the options it was started with; the new name takes effect with the next
    // start().
    options.name = QStringLiteral("PC (Other)");
    // Without this the second run could connect and raise connects before the statistics are
    // compared.
    setFixture(&ndifixture::State::connections, 0);
    receiver.start(options);
    // Compared right after start(), so the old figures, such as the one connect, have to be
    // cleared before it returns.
    QCOMPARE(receiver.stats(), ndi::ReceiverStats{});
    QCOMPARE(receiver.source().name, QStringLiteral("PC (Other)"));
    // The restart makes a second runtime receiver; the first was destroyed by stop().
    QTRY_COMPARE(fixtureValue(&ndifixture::State::recvCreates), 2);
    receiver.stop();
    // Neither stop was signalled.
    QCoreApplication::processEvents();
    // A caller that stops the receiver learns of Stopped from state(), not from the signal.
    QVERIFY(!states.seen.contains(ReceiverState::Stopped));
}

void NdiReceiverTest::heldReceiverAsksOnlyForAddressesElsewhere_data()
{
    QTest::addColumn<QString>("url");  // the input's own sender address
    QTest::addColumn<QString>("found");  // what discovery knows of its name
    QTest::addColumn<QString>("asked");  // the address the runtime is given; empty: never made
    // The rows with an empty last column are refused: loopback, the unspecified address, an
    // address of this computer, a host name and a source known by name alone. The last two rows
    // show that a literal address elsewhere passes, whether configured or discovered.
    QTest::newRow("loopback") << "127.0.0.1:5961" << "" << "";
    QTest::newRow("IPv6 loopback") << "[::1]:5961" << "" << "";
    QTest::newRow("unspecified") << "0.0.0.0:5961" << "" << "";
    QTest::newRow("an address of its own") << "192.0.2.77:5961" << "" << "";
    QTest::newRow("a host name") << "studio.example:5961" << "" << "";
    QTest::newRow("discovered at loopback") << "" << "127.0.0.1:5961" << "";
    QTest::newRow("found by the runtime alone") << "" << "" << "";
    QTest::newRow("elsewhere") << "192.0.2.10:5961" << "" << "192.0.2.10:5961";
    QTest::newRow("discovered elsewhere") << "" << "192.0.2.10:5961" << "192.0.2.10:5961";
}

// A held receiver (the input of a caller on the network) gives the runtime
// only a sender address elsewhere, never one of this computer, nor a bare
// name that the runtime would find wherever it leads.
void NdiReceiverTest::heldReceiverAsksOnlyForAddressesElsewhere()
{
    QFETCH(QString, url);
    QFETCH(QString, found);
    QFETCH(QString, asked);
    const tolv::platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("192.0.2.77"))});
    auto clock = std::make_shared<ndifixture::HandClock>();
    ndi::NdiReceiver receiver;
    receiver.setClock(clock);
    ndi::ReceiverOptions options;
    // The name is given only when there is no url, so that each row tests one way to an address.
    options.name = url.isEmpty() ? QStringLiteral("PC (Cam)") : QString();
    options.url = url;
    // found is captured by value because the resolver runs on the receiver's thread. Where it is
    // empty, the configured url is what remains, as the row "elsewhere" expects.
    options.resolve = [found](const QString&) { return found; };
    options.retryMs = 50;
    options.elsewhereOnly = true;
    options.backend = loadedBackend();
    receiver.start(options);
    if (asked.isEmpty()) {
        // With a retryMs of 50, the times 60 and 120 each allow a further attempt, and 4000 is the
        // default limit for NoSource. The refusal thus has to hold on retries as well as at the
        // start.
        for (const qint64 time : {0, 60, 120, 4000})
            QVERIFY(clock->moveTo(time));
        QTRY_COMPARE(receiver.state(), ReceiverState::NoSource);
        // Not one runtime receiver was made, so the runtime never got a name or an address to
        // follow.
        QCOMPARE(fixtureValue(&ndifixture::State::recvCreates), 0);
        receiver.stop();
        return;
    }
    QTRY_COMPARE(fixtureValue(&ndifixture::State::recvCreates), 1);
    // Taken after the receiver was declared and so released before its destructor runs.
    auto held = ndifixture::state()->lock();
    QCOMPARE(ndifixture::state()->lastReceiver.url, ndifixture::Text(asked.toStdString()));
}

// Queued signals need an event loop, and the QCoreApplication of the guiless main is enough for
// it.
QTEST_GUILESS_MAIN(NdiReceiverTest)
#include "tst_ndireceiver.moc"
