// The stateless MIDI and game pad layer: byte streams parsed and encoded,
// shortcut key texts, matching, value scaling, jog wheel steps, activator
// feedback messages, and game pad snapshots turned into key events.
#include "control/devices/gamepad.h"
#include "control/devices/midi.h"

#include <QTest>

using namespace tolv::control;
using midi::Message;

// Lets these types serve as columns of the test tables. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<tolv::control::midi::Message>)
Q_DECLARE_METATYPE(tolv::control::gamepad::PadState)
Q_DECLARE_METATYPE(QList<tolv::control::gamepad::Event>)

namespace {

// Takes ints because values such as 0x90 would be a narrowing error in a braced list of signed
// chars.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(static_cast<char>(b));
    return out;
}

// A connected pad, idle by default. A plain gamepad::PadState() plays the disconnected pad in the
// tables below.
gamepad::PadState pad(int buttons = 0, double leftY = 0, double leftTrigger = 0)
{
    gamepad::PadState s;
    s.connected = true;
    s.buttons = buttons;
    s.leftY = leftY;
    s.leftTrigger = leftTrigger;
    return s;
}

} // namespace

namespace tolv::control::midi {
// Lets QCOMPARE print a message when a comparison fails. It stands in the namespace of Message so
// that argument-dependent look-up finds it; Qt Test frees the returned string.
char* toString(const Message& m)
{
    return QTest::toString(QStringLiteral("{%1 ch%2 n%3 v%4}").arg(m.type).arg(m.channel).arg(m.number).arg(m.value));
}
} // namespace tolv::control::midi

// Qt Test runs a slot ending in _data first to fill the table, then calls the slot of the same
// name without the suffix once for each row.
class DeviceKeysTest : public QObject {
    Q_OBJECT

private slots:
    void parseStream_data();
    void parseStream();
    void encode();
    void parseShort();
    void keys_data();
    void keys();
    void matching();
    void scaledValue_data();
    void scaledValue();
    void jogSteps();
    void activatorMessages();
    void padCleaning();
    void padEvents_data();
    void padEvents();
    void padKeys();
};

void DeviceKeysTest::parseStream_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QList<Message>>("out");
    // The second pair of data bytes has no status byte and reuses 0x90; its velocity of 0 turns
    // the note on into a NoteOff.
    QTest::newRow("running status") << bytes({0x90, 0x3C, 0x64, 0x3C, 0x00})
                                    << QList<Message>{{midi::NoteOn, 1, 60, 100}, {midi::NoteOff, 1, 60, 0}};
    // 0xF8 is a real-time byte and may fall between the data bytes of another message, which must
    // still come out whole. The low four bits of 0xB3 are 3, hence channel 4.
    QTest::newRow("clock inside a control change")
        << bytes({0xB3, 0x07, 0xF8, 0x40}) << QList<Message>{{midi::ControlChange, 4, 7, 64}};
    // The 0x10 after the closing 0xF7 has no status to belong to, so it is dropped and parsing
    // resumes at 0x80.
    QTest::newRow("system exclusive ignored up to a channel status")
        << bytes({0xF0, 0x7E, 0x01, 0x02, 0xF7, 0x10, 0x80, 0x01, 0x02})
        << QList<Message>{{midi::NoteOff, 1, 1, 2}};
    // A program change takes one data byte, so 0x05 and 0x06 make two messages under the same
    // status, while the leading 0x40 is skipped.
    QTest::newRow("lone data byte at the start") << bytes({0x40, 0xC2, 0x05, 0x06})
                                                 << QList<Message>{{midi::ProgramChange, 3, 5, 0},
                                                                   {midi::ProgramChange, 3, 6, 0}};
    // The low seven bits come first: 0x00 + 0x40 * 128 = 8192, the centre of the range.
    QTest::newRow("pitch bend") << bytes({0xE1, 0x00, 0x40}) << QList<Message>{{midi::PitchBend, 2, 0, 8192}};
    // Channel pressure has one data byte and key pressure two. A wrong length for either would
    // change the number of messages; their data is not kept, hence the zeros.
    QTest::newRow("pressure is other") << bytes({0xD0, 0x10, 0xA0, 0x01, 0x02})
                                       << QList<Message>{{midi::Other, 1, 0, 0}, {midi::Other, 1, 0, 0}};
    QTest::newRow("incomplete message dropped") << bytes({0x90, 0x3C}) << QList<Message>{};
}

void DeviceKeysTest::parseStream()
{
    QFETCH(QByteArray, in);
    QFETCH(QList<Message>, out);
    QCOMPARE(midi::parseStream(in), out);
}

void DeviceKeysTest::encode()
{
    QCOMPARE(midi::encode({midi::PitchBend, 2, 0, 8192}), bytes({0xE1, 0x00, 0x40}));
    // 16383 fills both 7-bit data bytes and 16 is the last channel, so the round trip covers the
    // upper ends.
    QCOMPARE(midi::parseStream(midi::encode({midi::PitchBend, 16, 0, 16383})),
             (QList<Message>{{midi::PitchBend, 16, 0, 16383}}));
    // Channel and number are treated differently when out of range: channel 0 is raised to 1, but
    // 200 keeps its low seven bits and becomes 72.
    QCOMPARE(midi::encode({midi::NoteOn, 0, 200, 127}), bytes({0x90, 200 % 128, 0x7F}));
    // Channel 17 is lowered to 16, which gives the low four bits 0xF.
    QCOMPARE(midi::encode({midi::NoteOff, 17, 1, 2}), bytes({0x8F, 0x01, 0x02}));
    QCOMPARE(midi::encode({midi::ControlChange, 3, 7, 64}), bytes({0xB2, 0x07, 0x40}));
    // A program change has no second data byte, so the 99 is left out.
    QCOMPARE(midi::encode({midi::ProgramChange, 1, 9, 99}), bytes({0xC0, 0x09}));
    QVERIFY(midi::encode({midi::Other, 1, 1, 1}).isEmpty());
}

void DeviceKeysTest::parseShort()
{
    // The message is packed with the status in the lowest byte: 0x90, then 0x3C = 60, then 0x64 =
    // 100.
    QCOMPARE(midi::parseShort(0x00643C90u), (Message{midi::NoteOn, 1, 60, 100}));
    QCOMPARE(midi::parseShort(0x00003C91u), (Message{midi::NoteOff, 2, 60, 0}));
    // The first data byte 0xC0 has its top bit set; masked to seven bits it is 0x40, so the value
    // is 64 * 128 + 64 = 8256.
    QCOMPARE(midi::parseShort(0x0040C0E0u), (Message{midi::PitchBend, 1, 0, 0x40 * 128 + 0x40}));
    QCOMPARE(midi::parseShort(0x00FFFFF8u).type, qint32(midi::Other));
}

// The "written" column is the form keyText() gives back, which may differ from the text in letter
// case and in dropped parts.
void DeviceKeysTest::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("written");
    QTest::newRow("note") << "MIDI/Note/1/60" << true << "MIDI/Note/1/60";
    QTest::newRow("lower case") << "midi/cc/16/127/V=5/jogwheel10x" << true << "MIDI/CC/16/127/v=5/JogWheel10X";
    // Of repeated parts the last one counts: v=9 replaces v=1, and default replaces JogWheel and
    // is itself not written.
    QTest::newRow("later part replaces") << "MIDI/Note/2/3/v=1/v=9/JogWheel/default" << true << "MIDI/Note/2/3/v=9";
    // A negative value stands for any value, so the written key has no v part. The next two rows
    // hold this for other negative numbers.
    QTest::newRow("negative value is any") << "MIDI/Note/2/3/v=-1" << true << "MIDI/Note/2/3";
    QTest::newRow("any negative value is any") << "MIDI/Note/1/60/v=-2/Default" << true << "MIDI/Note/1/60";
    QTest::newRow("a large negative value") << "MIDI/CC/3/7/v=-999999999/JogWheel" << true << "MIDI/CC/3/7/JogWheel";
    // From here on the keys must be refused: channels outside 1 to 16, numbers and values above
    // 127, unknown parts and malformed text.
    QTest::newRow("channel 0") << "MIDI/Note/0/60" << false << "";
    QTest::newRow("channel 17") << "MIDI/Note/17/60" << false << "";
    QTest::newRow("number 128") << "MIDI/CC/1/128" << false << "";
    QTest::newRow("value 128") << "MIDI/CC/1/1/v=128" << false << "";
    QTest::newRow("unknown part") << "MIDI/CC/1/1/fast" << false << "";
    QTest::newRow("unknown jog wheel") << "MIDI/CC/1/1/JogWheel3X" << false << "";
    QTest::newRow("unknown kind") << "MIDI/PC/1/1" << false << "";
    QTest::newRow("too short") << "MIDI/Note/1" << false << "";
    QTest::newRow("not midi") << "Joystick/1/A/5" << false << "";
    QTest::newRow("empty number") << "MIDI/Note/1/" << false << "";
    QTest::newRow("not decimal") << "MIDI/Note/0x1/5" << false << "";
}

void DeviceKeysTest::keys()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, written);
    midi::KeySpec spec;
    // A number unlike the default makes it visible if a refused key writes to the output.
    spec.number = 99;
    const midi::KeySpec untouched = spec;
    QCOMPARE(midi::parseKey(text, &spec), ok);
    if (!ok) {
        QCOMPARE(spec, untouched);
        return;
    }
    QCOMPARE(midi::keyText(spec), written);
    midi::KeySpec again;
    // The written form must parse back to an equal spec, so saving and loading a key loses
    // nothing.
    QVERIFY(midi::parseKey(written, &again));
    QCOMPARE(again, spec);
    QVERIFY(midi::isMidiKey(text));
}

void DeviceKeysTest::matching()
{
    midi::KeySpec any;
    QVERIFY(midi::parseKey(QStringLiteral("MIDI/Note/1/60"), &any));
    midi::KeySpec full;
    QVERIFY(midi::parseKey(QStringLiteral("MIDI/Note/1/60/v=127"), &full));
    midi::KeySpec cc;
    QVERIFY(midi::parseKey(QStringLiteral("MIDI/CC/1/60"), &cc));
    const Message press{midi::NoteOn, 1, 60, 127};
    const Message release{midi::NoteOff, 1, 60, 0};
    // A note key without a value matches the release as well as the press; with v=127 it matches
    // the press but not the release, whose value is 0.
    QVERIFY(midi::matches(any, press));
    QVERIFY(midi::matches(any, release));
    QVERIFY(midi::matches(full, press));
    QVERIFY(!midi::matches(full, release));
    QVERIFY(!midi::matches(cc, press));
    QVERIFY(midi::matches(cc, {midi::ControlChange, 1, 60, 3}));
    QVERIFY(!midi::matches(any, {midi::NoteOn, 2, 60, 127}));
    QVERIFY(!midi::matches(any, {midi::NoteOn, 1, 61, 127}));
    QVERIFY(!midi::matches(any, {midi::PitchBend, 1, 60, 0}));
    // The key made from a message carries no value, so it is the same text as the key called any
    // above and matches both press and release.
    QCOMPARE(midi::keyFor(press), QStringLiteral("MIDI/Note/1/60"));
    QCOMPARE(midi::keyFor({midi::ControlChange, 5, 7, 1}), QStringLiteral("MIDI/CC/5/7"));
    // A program change has no key form, so the result is empty.
    QVERIFY(midi::keyFor({midi::ProgramChange, 1, 1, 0}).isEmpty());
    // The check looks at the start of the text, not at whether the key parses; without the slash
    // it fails.
    QVERIFY(midi::isMidiKey(QStringLiteral("midi/x")));
    QVERIFY(!midi::isMidiKey(QStringLiteral("MIDI")));
}

void DeviceKeysTest::scaledValue_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // 64 / 127 of 255 is 128.5, which agrees with the expected 129.
    QTest::newRow("fader") << "SetFader" << 64 << "129";
    QTest::newRow("balance 0") << "SetBalance" << 0 << "-1";
    QTest::newRow("balance 127") << "setbalance" << 127 << "1";
    // 64 / 127 = 0.50394, written here with three decimals; the volume row below is the same share
    // of 100 with two.
    QTest::newRow("ptz") << "PTZMoveUp" << 64 << "0.504";
    QTest::newRow("volume 64") << "SetVolume" << 64 << "50.39";
    QTest::newRow("volume 127") << "SetVolume" << 127 << "100";
    // The name begins like SetVolume but gets the plain value, so a match on the beginning of the
    // name would fail here.
    QTest::newRow("volume fade") << "SetVolumeFade" << 64 << "64";
    QTest::newRow("gain") << "SetGain" << 127 << "24";
    QTest::newRow("gain 0") << "SetGain" << 0 << "0";
    QTest::newRow("other") << "Cut" << 64 << "64";
    // 300 lies above the MIDI range and is limited to 127 before it is written.
    QTest::newRow("clamped") << "Cut" << 300 << "127";
}

void DeviceKeysTest::scaledValue()
{
    QFETCH(QString, function);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(midi::scaledValue(function, value), text);
}

void DeviceKeysTest::jogSteps()
{
    // Values above 64 count backwards from 128: 65 is -63, doubled to -126, and 127 is -1, times
    // ten -10. Values below 64 are forward steps, 63 * 5 = 315.
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel2X"), 65), -126);
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel2X"), 1), 2);
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel2X"), 64), 0);
    QCOMPARE(midi::jogSteps(QStringLiteral("jogwheel10x"), 127), -10);
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel5X"), 63), 315);
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel"), 0), 0);
    // 200 is no 7-bit value and gives no steps.
    QCOMPARE(midi::jogSteps(QStringLiteral("JogWheel"), 200), 0);
}

void DeviceKeysTest::activatorMessages()
{
    // Channel 0 becomes 1, the range 5 to 3 is taken in ascending order, and a level of 0.2 is
    // enough for the full 127.
    QCOMPARE(midi::activatorMessages(QStringLiteral("Note"), 0, 5, 3, QStringLiteral("Button LED"), 0.2),
             (QList<Message>{{midi::NoteOn, 1, 3, 127}, {midi::NoteOn, 1, 4, 127}, {midi::NoteOn, 1, 5, 127}}));
    QVERIFY(midi::activatorMessages(QStringLiteral("Note"), 1, 1, 1, QStringLiteral("Off"), 1).isEmpty());
    // Channel 20 becomes 16 and the level is scaled: 0.5 * 127 = 63.5, rounded to 64.
    QCOMPARE(midi::activatorMessages(QStringLiteral("controlchange"), 20, 7, 7, QStringLiteral("Fader"), 0.5),
             (QList<Message>{{midi::ControlChange, 16, 7, 64}}));
    QCOMPARE(midi::activatorMessages(QStringLiteral("Note"), 2, 126, 130, QStringLiteral("Behringer CMD Encoder Ring"),
                                     3)
                 .first(),
             (Message{midi::NoteOn, 2, 126, 127}));
    // A level of 0 still produces a message, with value 0, unlike the "Off" effect above, which
    // produces none.
    QCOMPARE(midi::activatorMessages(QStringLiteral("Note"), 1, 9, 9, QStringLiteral("Novation LED Button"), 0),
             (QList<Message>{{midi::NoteOn, 1, 9, 0}}));
}

void DeviceKeysTest::padCleaning()
{
    gamepad::StandardPad raw;
    raw.pressed[gamepad::A] = true;
    raw.pressed[gamepad::Y] = true;
    // The two sticks have different dead zones: 0.25 survives on the left stick but becomes 0 on
    // the right one. Values beyond 1 are limited, so 1.5 becomes 1.
    raw.leftX = 0.23;
    raw.leftY = -0.25;
    raw.rightX = 0.25;
    raw.rightY = 1.5;
    raw.leftTrigger = 0.1;
    raw.rightTrigger = 0.15;
    const gamepad::PadState s = gamepad::fromStandard(raw);
    QVERIFY(s.connected);
    // Each pressed button sets the bit at its own index.
    QCOMPARE(s.buttons, (1 << gamepad::A) | (1 << gamepad::Y));
    QCOMPARE(s.leftX, 0.0);
    QCOMPARE(s.leftY, -0.25);
    QCOMPARE(s.rightX, 0.0);
    QCOMPARE(s.rightY, 1.0);
    QCOMPARE(s.leftTrigger, 0.0);
    QCOMPARE(s.rightTrigger, 0.15);
    // A trigger past its threshold but under the press threshold makes no event.
    gamepad::PadState triggerOnly = pad();
    triggerOnly.rightTrigger = s.rightTrigger;
    QVERIFY(gamepad::diff(1, pad(), triggerOnly).isEmpty());
}

void DeviceKeysTest::padEvents_data()
{
    using gamepad::Event;
    QTest::addColumn<gamepad::PadState>("before");
    QTest::addColumn<gamepad::PadState>("after");
    QTest::addColumn<QList<Event>>("events");
    QTest::newRow("button press") << pad() << pad(1 << gamepad::A)
                                  << QList<Event>{{QStringLiteral("Joystick/2/A"), true, 1}};
    // Losing the pad must release what was held, or a shortcut would stay pressed: the button ends
    // with value 1, the stick direction with value 0.
    QTest::newRow("disconnect releases held")
        << pad(1 << gamepad::A, 0.5) << gamepad::PadState()
        << QList<Event>{{QStringLiteral("Joystick/2/A"), false, 1}, {QStringLiteral("Joystick/2/LeftUp"), false, 0}};
    // A change of 0.05 is too small to report, while the 0.15 of the next row gives an event.
    QTest::newRow("small stick move") << pad(0, 0.3) << pad(0, 0.35) << QList<Event>{};
    QTest::newRow("stick step") << pad(0, 0.3) << pad(0, 0.45)
                                << QList<Event>{{QStringLiteral("Joystick/2/LeftUp"), true, 0.45}};
    // The sign of the axis picks the key and the event carries the magnitude, so -1 becomes
    // LeftDown with 1.
    QTest::newRow("full down") << pad() << pad(0, -1)
                               << QList<Event>{{QStringLiteral("Joystick/2/LeftDown"), true, 1}};
    QTest::newRow("trigger press") << pad() << pad(0, 0, 0.6)
                                   << QList<Event>{{QStringLiteral("Joystick/2/LT"), true, 0.6}};
    // The order of the events is part of the comparison: both button events come before the
    // stick's, and the DPadUp press before the Back release.
    QTest::newRow("buttons before axes")
        << pad(1 << gamepad::Back, 0.5) << pad(1 << gamepad::DPadUp, 0)
        << QList<Event>{{QStringLiteral("Joystick/2/DPadUp"), true, 1},
                        {QStringLiteral("Joystick/2/Back"), false, 1},
                        {QStringLiteral("Joystick/2/LeftUp"), false, 0}};
}

void DeviceKeysTest::padEvents()
{
    QFETCH(gamepad::PadState, before);
    QFETCH(gamepad::PadState, after);
    QFETCH(QList<gamepad::Event>, events);
    // Pad number 2 is where the "Joystick/2/" in the expected keys comes from.
    QCOMPARE(gamepad::diff(2, before, after), events);
}

void DeviceKeysTest::padKeys()
{
    QCOMPARE(gamepad::buttonNames().size(), 14);
    // The list of names is indexed by the button constants, so the two must keep the same order.
    QCOMPARE(gamepad::buttonNames()[gamepad::LB], QStringLiteral("LB"));
    QVERIFY(gamepad::isJoystickKey(QStringLiteral("joystick/1/A")));
    QVERIFY(!gamepad::isJoystickKey(QStringLiteral("Joystick1/A")));
}

// Runs without a window system. The moc output is included after it because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(DeviceKeysTest)
#include "tst_devicekeys.moc"
