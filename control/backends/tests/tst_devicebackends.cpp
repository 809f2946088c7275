// The MIDI backend over a fake sequencer (its input arrives on the backend's
// own thread, as the ALSA sequencer's does), the game pad reader over a fake
// controller list and over SDL's virtual joysticks.
#include "control/backends/gamepad_sdl.h"
#include "control/backends/midibackend_alsa.h"

#include <QTest>

#include <SDL2/SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace tolv::control;
using namespace tolv::control::midi;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Ports set by the test; connections and sent bytes recorded; input
// batches queued by the test and handed to the backend's thread.
class FakeSequencer final : public Sequencer {
public:
    struct Sent {
        int client;
        int port;
        QByteArray bytes;
        bool operator==(const Sent&) const = default;
    };

    QList<SeqPort> portList;
    QList<QPair<int, int>> connected;
    QList<Sent> sent;
    int waits = 0;  // guarded by mutex_

    QList<SeqPort> ports() override { return portList; }
    void connectSource(int client, int port) override { connected.append({client, port}); }
    void disconnectSource(int client, int port) override { connected.removeAll(QPair<int, int>{client, port}); }
    void send(int client, int port, const QByteArray& bytes) override { sent.append({client, port, bytes}); }

    bool wait(QList<SeqEvent>* batch) override
    {
        std::unique_lock lock(mutex_);
        ++waits;
        cv_.notify_all();
        cv_.wait(lock, [this] { return stopped_ || !queue_.isEmpty(); });
        if (stopped_)
            return false;
        *batch = queue_.takeFirst();
        return true;
    }
    void stop() override
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        cv_.notify_all();
    }
    // Blocks, without running the event loop, until the backend's thread
    // has entered wait `count` times (so it has posted all it was given).
    bool awaitWaits(int count)
    {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return waits >= count; });
    }
    void push(const QList<SeqEvent>& batch)
    {
        std::lock_guard lock(mutex_);
        queue_.append(batch);
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    QList<QList<SeqEvent>> queue_;
    bool stopped_ = false;
};

struct Received {
    QString device;
    Message message;
    bool operator==(const Received&) const = default;
};

// A keyboard (source), a synth (both) and a light board (destination).
struct MidiRig {
    FakeSequencer* seq = new FakeSequencer;
    std::unique_ptr<AlsaMidi> backend;
    QList<Received> received;

    MidiRig()
    {
        seq->portList = {
            {20, 0, QStringLiteral("Keys:Keys MIDI 1"), true, false},
            {24, 0, QStringLiteral("Synth:Synth Port"), true, true},
            {24, 1, QStringLiteral("Synth:Synth Port 2"), false, true},
            {28, 0, QStringLiteral("Lights:Lights In"), false, true},
        };
        backend = std::make_unique<AlsaMidi>(std::unique_ptr<Sequencer>(seq));
    }
    Backend::Receiver receiver()
    {
        return [this](const QString& device, const Message& message) { received.append({device, message}); };
    }
};

// Controllers listed by the test; update calls counted.
class FakePads final : public gamepad::PadSource {
public:
    QList<QPair<bool, gamepad::StandardPad>> controllers;  // game pad layout?, values
    int updates = 0;

    void update() override { ++updates; }
    int count() override { return int(controllers.size()); }
    bool isGamePad(int i) override { return controllers[i].first; }
    gamepad::StandardPad read(int i) override { return controllers[i].second; }
};

} // namespace

class DeviceBackendsTest : public QObject {
    Q_OBJECT

private slots:
    void listsAndOpen();
    void inputReachesTheGuiThread();
    void sendFollowsTheOutputList_data();
    void sendFollowsTheOutputList();
    void withoutSequencer();
    void gamePads();
    void sdlVirtualPads();
};

void DeviceBackendsTest::listsAndOpen()
{
    MidiRig rig;
    QCOMPARE(rig.backend->inputNames(), (QStringList{"Keys:Keys MIDI 1", "Synth:Synth Port"}));
    QCOMPARE(rig.backend->outputNames(), (QStringList{"Synth:Synth Port", "Synth:Synth Port 2", "Lights:Lights In"}));

    // Only sources named exactly are connected; a destination-only port never.
    rig.backend->openInputs({"Synth:Synth Port", "keys:keys midi 1", "Lights:Lights In"}, rig.receiver());
    QCOMPARE(rig.seq->connected, (QList<QPair<int, int>>{{24, 0}}));
    rig.backend->openInputs({"Keys:Keys MIDI 1", "Synth:Synth Port"}, rig.receiver());
    QCOMPARE(rig.seq->connected, (QList<QPair<int, int>>{{20, 0}, {24, 0}}));

    // An empty list disconnects everything: input then reaches nobody.
    rig.backend->openInputs({}, rig.receiver());
    QVERIFY(rig.seq->connected.isEmpty());
    rig.seq->push({{20, 0, hex("90 3c 7f")}});
    QVERIFY(rig.seq->awaitWaits(2));
    QCoreApplication::processEvents();
    QVERIFY(rig.received.isEmpty());

    // Destruction disconnects what it listens to.
    rig.backend->openInputs({"Keys:Keys MIDI 1"}, rig.receiver());
    auto* seq = new FakeSequencer;
    seq->portList = rig.seq->portList;
    {
        AlsaMidi backend{std::unique_ptr<Sequencer>(seq)};
        backend.openInputs({"Keys:Keys MIDI 1"}, rig.receiver());
        QCOMPARE(seq->connected.size(), 1);
        // Not delivered before the backend goes: dropped with it.
        seq->push({{20, 0, hex("90 3c 7f")}});
        QVERIFY(seq->awaitWaits(2));
    }
    QCoreApplication::processEvents();
    QVERIFY(rig.received.isEmpty());
}

void DeviceBackendsTest::inputReachesTheGuiThread()
{
    MidiRig rig;
    QThread* gui = QThread::currentThread();
    QList<QThread*> threads;
    rig.backend->openInputs({"Keys:Keys MIDI 1", "Synth:Synth Port"},
                            [&](const QString& device, const Message& message) {
                                threads.append(QThread::currentThread());
                                rig.received.append({device, message});
                            });
    // Two events in one batch from the keyboard (one of them carrying two
    // messages in running status), then one from the synth.
    rig.seq->push({{20, 0, hex("90 3c 7f")}, {20, 0, hex("b0 07 40 08 10")}});
    rig.seq->push({{24, 0, hex("c2 05")}});
    const QList<Received> expected = {
        {"Keys:Keys MIDI 1", Message{NoteOn, 1, 60, 127}},
        {"Keys:Keys MIDI 1", Message{ControlChange, 1, 7, 64}},
        {"Keys:Keys MIDI 1", Message{ControlChange, 1, 8, 16}},
        {"Synth:Synth Port", Message{ProgramChange, 3, 5, 0}},
    };
    QTRY_COMPARE(rig.received.size(), expected.size());
    QCOMPARE(rig.received, expected);
    QCOMPARE(threads, QList<QThread*>(4, gui));

    // The receiver current at delivery time gets the message; events from a
    // source no longer listened to are dropped.
    QList<Received> second;
    rig.backend->openInputs({"Synth:Synth Port"},
                            [&](const QString& device, const Message& message) { second.append({device, message}); });
    rig.seq->push({{20, 0, hex("90 3c 7f")}, {24, 0, hex("e0 00 40")}});
    QTRY_COMPARE(second.size(), 1);
    QCOMPARE(second.first(), (Received{"Synth:Synth Port", Message{PitchBend, 1, 0, 8192}}));
    QCOMPARE(rig.received.size(), 4);
}

void DeviceBackendsTest::sendFollowsTheOutputList_data()
{
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QList<int>>("ports");  // client * 10 + port of each destination sent to
    const QStringList two = {"Synth:Synth Port", "Lights:Lights In", "Keys:Keys MIDI 1"};
    QTest::newRow("no name: every listed destination") << two << "" << QList<int>{240, 280};
    QTest::newRow("a listed name") << two << "Lights:Lights In" << QList<int>{280};
    QTest::newRow("a name not in the list") << two << "Synth:Synth Port 2" << QList<int>{};
    QTest::newRow("a source is no destination") << two << "Keys:Keys MIDI 1" << QList<int>{};
    QTest::newRow("empty list") << QStringList{} << "" << QList<int>{};
}

void DeviceBackendsTest::sendFollowsTheOutputList()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, device);
    QFETCH(QList<int>, ports);
    MidiRig rig;
    rig.backend->setOutputs(outputs);
    rig.backend->send(device, Message{NoteOn, 2, 36, 127});
    QList<int> got;
    for (const FakeSequencer::Sent& s : std::as_const(rig.seq->sent)) {
        QCOMPARE(s.bytes, hex("91 24 7f"));
        got.append(s.client * 10 + s.port);
    }
    QCOMPARE(got, ports);
    // A message without bytes sends nothing.
    rig.seq->sent.clear();
    rig.backend->send(device, Message{Other, 1, 0, 0});
    QVERIFY(rig.seq->sent.isEmpty());
}

void DeviceBackendsTest::withoutSequencer()
{
    AlsaMidi backend(nullptr);
    QVERIFY(backend.inputNames().isEmpty());
    QVERIFY(backend.outputNames().isEmpty());
    bool called = false;
    backend.openInputs({"Keys:Keys MIDI 1"}, [&](const QString&, const Message&) { called = true; });
    backend.setOutputs({"Lights:Lights In"});
    backend.send(QString(), Message{NoteOn, 1, 60, 127});
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void DeviceBackendsTest::gamePads()
{
    // A joystick without the game pad layout first, then one game pad.
    gamepad::StandardPad pad;
    pad.pressed[gamepad::A] = true;
    pad.pressed[gamepad::Start] = true;
    pad.leftX = 1.0;
    pad.rightTrigger = 1.0;
    FakePads pads;
    pads.controllers = {{false, gamepad::StandardPad{}}, {true, pad}};

    gamepad::PadState state;
    state.buttons = 0x7;
    state.leftY = 0.5;
    QVERIFY(!gamepad::pollFrom(pads, 1, state));
    QCOMPARE(state, gamepad::PadState{});

    QVERIFY(gamepad::pollFrom(pads, 0, state));
    QCOMPARE(state, gamepad::fromStandard(pad));
    QVERIFY(state.connected);
    QCOMPARE(state.buttons, (1 << gamepad::A) | (1 << gamepad::Start));
    QCOMPARE(state.leftX, 1.0);
    QCOMPARE(pads.updates, 2);

    pads.controllers.clear();
    QVERIFY(!gamepad::pollFrom(pads, 0, state));
    QCOMPARE(state, gamepad::PadState{});
}

void DeviceBackendsTest::sdlVirtualPads()
{
    // Pads of the machine, if it has any, come first.
    gamepad::PadState state;
    int before = 0;
    while (gamepad::poll(before, state))
        ++before;
    // One game controller, then a joystick SDL has no game controller mapping for.
    const int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    QVERIFY2(pad >= 0, SDL_GetError());
    const int plain = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 0);
    QVERIFY2(plain >= 0, SDL_GetError());
    SDL_Joystick* joystick = SDL_JoystickOpen(pad);
    QVERIFY(joystick);
    // Plugged in at rest (SDL takes a device's first values as its rest
    // position), then buttons pressed, the left stick up, the right trigger in.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    QVERIFY(gamepad::poll(before, state));
    QCOMPARE(state.buttons, 0);
    QCOMPARE(state.rightTrigger, 0.0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // fully up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);

    QVERIFY(gamepad::poll(before, state));
    QVERIFY(state.connected);
    QCOMPARE(state.buttons, (1 << gamepad::Start) | (1 << gamepad::A));
    QCOMPARE(state.leftY, 1.0);
    QCOMPARE(state.leftX, 0.0);
    QCOMPARE(state.leftTrigger, 0.0);
    QCOMPARE(state.rightTrigger, 1.0);
    QVERIFY(!gamepad::poll(before + 1, state));
    QCOMPARE(state, gamepad::PadState{});

    // Unplugged: gone at the next poll.
    SDL_JoystickClose(joystick);
    QCOMPARE(SDL_JoystickDetachVirtual(plain), 0);
    QCOMPARE(SDL_JoystickDetachVirtual(pad), 0);
    QVERIFY(!gamepad::poll(before, state));
    QCOMPARE(state, gamepad::PadState{});
}

QTEST_GUILESS_MAIN(DeviceBackendsTest)
#include "tst_devicebackends.moc"
