#pragma once
// tolv::control::midi: the stateless MIDI pieces the control hub, the MIDI
// backend and the shortcut and activator editors share: the channel message
// record, the byte-stream parser and encoder, the text form of MIDI shortcut
// keys, key matching, control values turned into function values, jog wheel
// steps and the feedback messages of one activator rule.
//
// Threads: free functions without state; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

namespace tolv::control::midi {

enum MessageType : qint32 {
    NoteOn = 0,
    NoteOff = 1,
    ControlChange = 2,
    ProgramChange = 3,
    PitchBend = 4,
    Other = 5,  // polyphonic and channel pressure
};

// One MIDI channel message.
struct Message {
    qint32 type = Other;
    qint32 channel = 1;  // 1 to 16
    qint32 number = 0;   // note or controller number; the program; 0 for pitch bend
    qint32 value = 0;    // velocity or controller value; the 14-bit pitch bend value

    bool operator==(const Message&) const = default;
};

// A parsed MIDI shortcut key ("MIDI/Note/1/60/v=127/JogWheel2X").
struct KeySpec {
    bool note = true;  // false: a control change key
    int channel = 1;
    int number = 0;
    int value = -1;  // -1 matches any value
    QString mode = QStringLiteral("Default");

    bool operator==(const KeySpec&) const = default;
};

// The complete channel messages in one buffer of one source, in order. The
// running status lasts for this buffer only; real-time bytes are skipped,
// system bytes end the running status, stray data bytes are dropped.
QList<Message> parseStream(const QByteArray& bytes);
// The message's bytes; empty for `Other`.
QByteArray encode(const Message& message);
// A short message packed in one word: status in the lowest byte, then data 1 and 2.
Message parseShort(quint32 word);

// Whether the text starts with "MIDI/" in any case.
bool isMidiKey(const QString& key);
// True and *spec filled when the text is a valid MIDI key; *spec untouched otherwise.
bool parseKey(const QString& key, KeySpec* spec);
// The key a message produces ("MIDI/Note/1/60"); empty for messages that
// never trigger a shortcut.
QString keyFor(const Message& message);
QString keyText(const KeySpec& spec);
bool matches(const KeySpec& spec, const Message& message);

// Fixed-point with `decimals` places (at least 1), trailing zeros and a bare
// point removed ("12.5", "100", "0").
QString trimmedFixed(double v, int decimals);

// The function value of a control change (0 to 127) without a fixed value.
QString scaledValue(const QString& function, int value);
// Signed steps of a relative encoder in one of the jog wheel modes.
int jogSteps(const QString& mode, int value);
// The feedback messages of one activator rule for the feedback value x.
QList<Message> activatorMessages(const QString& control, int channel, int from, int to, const QString& type,
                                 double x);

} // namespace tolv::control::midi

Q_DECLARE_METATYPE(tolv::control::midi::Message)
