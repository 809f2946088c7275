/*
 * Converts between MIDI bytes, Message records, shortcut key texts and function values. Incoming
 * bytes pass through parseStream or parseShort, which share fromBytes; the resulting messages can
 * then be compared with keys read by parseKey. scaledValue and jogSteps turn a controller value
 * into something a function can use. In the other direction, activatorMessages builds feedback
 * messages and encode turns messages into bytes. Nothing is carried over from one call to the
 * next, so a message split between two buffers is not joined.
 */
#include "control/devices/midi.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace tolv::control::midi {

namespace {

// Expects data bytes already below 128. Fields that a message type does not use keep the defaults
// of Message.
Message fromBytes(int status, int data1, int data2)
{
    Message m;
    m.channel = (status & 0x0F) + 1;
    switch (status & 0xF0) {
    case 0x80:
        m.type = NoteOff;
        m.number = data1;
        m.value = data2;
        break;
    case 0x90:
        // MIDI lets a device send a note-on with velocity 0 as its release, so it is stored as
        // NoteOff.
        m.type = data2 == 0 ? NoteOff : NoteOn;
        m.number = data1;
        m.value = data2;
        break;
    case 0xB0:
        m.type = ControlChange;
        m.number = data1;
        m.value = data2;
        break;
    case 0xC0:
        m.type = ProgramChange;
        m.number = data1;
        break;
    case 0xE0:
        m.type = PitchBend;
        // The low seven bits come first: data bytes 0 and 64 give 8192, the centre position.
        m.value = data1 + 128 * data2;
        break;
    default:
        m.type = Other;
        break;
    }
    return m;
}

// The spellings that parseKey stores, whatever case the key text used.
const QStringList& jogModes()
{
    static const QStringList modes = {QStringLiteral("JogWheel"), QStringLiteral("JogWheel2X"),
                                      QStringLiteral("JogWheel5X"), QStringLiteral("JogWheel10X")};
    return modes;
}

// A decimal integer with an optional sign and nothing else.
bool decimal(const QString& text, int* out)
{
    // Nine digits at most, so toInt cannot overflow.
    static const QRegularExpression form(QStringLiteral("^[+-]?\\d{1,9}$"));
    if (!form.match(text).hasMatch())
        return false;
    *out = text.toInt();
    return true;
}

} // namespace

// Fixed-point with `decimals` places, trailing zeros and a bare point removed.
QString trimmedFixed(double v, int decimals)
{
    // The pattern also eats zeros of a whole number when there is no point: "100" would become
    // "1". This is why callers must ask for at least one decimal.
    static const QRegularExpression tail(QStringLiteral("\\.?0+$"));
    QString text = QString::number(v, 'f', decimals);
    text.replace(tail, QString());
    if (text.isEmpty() || text == QLatin1String("-"))
        text += u'0';
    return text;
}

// The status is kept after a complete message, so later data bytes can reuse it: 90 3C 64 3E 64
// gives note-ons for 60 and 62, both with velocity 100. A message still incomplete at the end of
// the buffer is dropped.
QList<Message> parseStream(const QByteArray& bytes)
{
    QList<Message> out;
    int status = 0;
    int count = 0;
    int data1 = 0;
    for (char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        // Real-time bytes may fall between the bytes of another message, so the half-read message
        // is left as it is.
        if (b >= 0xF8)
            continue;
        // With the status cleared, the data bytes of a system exclusive block are skipped until
        // the next channel status.
        if (b >= 0xF0) {
            status = 0;
            count = 0;
            continue;
        }
        if (b >= 0x80) {
            status = b;
            count = 0;
            continue;
        }
        if (status == 0)
            continue;
        const int high = status & 0xF0;
        // Program change and channel pressure carry one data byte, the other channel messages two.
        const int needed = (high == 0xC0 || high == 0xD0) ? 1 : 2;
        if (count == 0) {
            data1 = b;
            count = 1;
            if (needed == 1) {
                out.append(fromBytes(status, data1, 0));
                count = 0;
            }
        } else {
            out.append(fromBytes(status, data1, b));
            count = 0;
        }
    }
    return out;
}

QByteArray encode(const Message& message)
{
    const int channel = std::clamp(message.channel, 1, 16) - 1;
    // Wraps into 0 to 127, negative numbers too: 200 becomes 72 and -1 becomes 127. A data byte
    // with its top bit set would be read as a status.
    auto data = [](int v) { return static_cast<char>(((v % 128) + 128) % 128); };
    QByteArray out;
    switch (message.type) {
    case NoteOn:
    case NoteOff:
    case ControlChange: {
        const int status = message.type == NoteOn ? 0x90 : message.type == NoteOff ? 0x80 : 0xB0;
        out.append(static_cast<char>(status | channel));
        out.append(data(message.number));
        out.append(data(message.value));
        break;
    }
    case ProgramChange:
        out.append(static_cast<char>(0xC0 | channel));
        out.append(data(message.number));
        break;
    case PitchBend:
        out.append(static_cast<char>(0xE0 | channel));
        out.append(data(message.value));
        // Splits the 14-bit value the way fromBytes joins it: 8192 is sent as 0, then 64.
        out.append(data(message.value / 128));
        break;
    default:
        break;
    }
    return out;
}

// The word 0x643C90 is a note-on on channel 1 for note 60 with velocity 100.
Message parseShort(quint32 word)
{
    const int status = static_cast<int>(word & 0xFF);
    const int data1 = static_cast<int>((word >> 8) & 0xFF) % 128;
    const int data2 = static_cast<int>((word >> 16) & 0xFF) % 128;
    Message m = fromBytes(status, data1, data2);
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xB0:
    case 0xC0:
    case 0xE0:
        break;
    default:
        m = Message{Other, (status & 0x0F) + 1, 0, 0};
        break;
    }
    return m;
}

bool isMidiKey(const QString& key)
{
    return key.startsWith(QLatin1String("MIDI/"), Qt::CaseInsensitive);
}

// The first four parts are required and in fixed order; the value and mode parts may follow in
// either order, and a later one replaces an earlier one of its kind. An empty part, as after a
// trailing slash, makes the key invalid. The result is gathered in a local KeySpec and copied out
// only when the whole text has been accepted.
bool parseKey(const QString& key, KeySpec* spec)
{
    const QStringList parts = key.split(u'/');
    if (parts.size() < 4 || parts[0].compare(QLatin1String("MIDI"), Qt::CaseInsensitive) != 0)
        return false;
    KeySpec s;
    if (parts[1].compare(QLatin1String("Note"), Qt::CaseInsensitive) == 0)
        s.note = true;
    else if (parts[1].compare(QLatin1String("CC"), Qt::CaseInsensitive) == 0)
        s.note = false;
    else
        return false;
    if (!decimal(parts[2], &s.channel) || s.channel < 1 || s.channel > 16)
        return false;
    if (!decimal(parts[3], &s.number) || s.number < 0 || s.number > 127)
        return false;
    for (qsizetype i = 4; i < parts.size(); ++i) {
        const QString& part = parts[i];
        int value = 0;
        if (part.startsWith(QLatin1String("v="), Qt::CaseInsensitive)) {
            if (!decimal(part.mid(2), &value) || value > 127)
                return false;
            // Every negative value is "any value", as the key text writes it
            // (without a value), so that the text reads back the same.
            s.value = value < 0 ? -1 : value;
        } else if (part.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
            s.mode = QStringLiteral("Default");
        } else if (part.startsWith(QLatin1String("JogWheel"), Qt::CaseInsensitive)) {
            // The table's spelling is stored, so "jogwheel2x" becomes "JogWheel2X" and keyText
            // writes it uniformly.
            const auto it = std::find_if(jogModes().begin(), jogModes().end(), [&part](const QString& mode) {
                return mode.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it == jogModes().end())
                return false;
            s.mode = *it;
        } else {
            return false;
        }
    }
    *spec = s;
    return true;
}

// Press and release of a note give the same key, so a release can be traced to what the press
// started. The value is left out.
QString keyFor(const Message& message)
{
    if (message.type == NoteOn || message.type == NoteOff)
        return QStringLiteral("MIDI/Note/%1/%2").arg(message.channel).arg(message.number);
    if (message.type == ControlChange)
        return QStringLiteral("MIDI/CC/%1/%2").arg(message.channel).arg(message.number);
    return QString();
}

QString keyText(const KeySpec& spec)
{
    QString text = QStringLiteral("MIDI/%1/%2/%3")
                       .arg(spec.note ? QStringLiteral("Note") : QStringLiteral("CC"))
                       .arg(spec.channel)
                       .arg(spec.number);
    // Any-value and the default mode are left unwritten; parseKey fills in the same defaults when
    // it reads the text back.
    if (spec.value >= 0)
        text += QStringLiteral("/v=%1").arg(spec.value);
    if (spec.mode != QLatin1String("Default"))
        text += u'/' + spec.mode;
    return text;
}

// The jog mode plays no part in matching; it only affects how the value is used afterwards.
bool matches(const KeySpec& spec, const Message& message)
{
    const bool isNote = message.type == NoteOn || message.type == NoteOff;
    if (!isNote && message.type != ControlChange)
        return false;
    if (spec.note != isNote)
        return false;
    if (spec.channel != message.channel || spec.number != message.number)
        return false;
    return spec.value == -1 || spec.value == message.value;
}

// The tests run from exact names to parts of names, and the first hit wins. For 64, setbalance
// gives "0.008", setfader "129", a gain function "12.09", a volume function "50.39" and a ptz
// function "0.504". A volume function with "fade" in its name passes on to the later tests and
// normally gets the plain number.
QString scaledValue(const QString& function, int value)
{
    const int v = std::clamp(value, 0, 127);
    const double f = v / 127.0;
    const QString name = function.toLower();
    if (name == QLatin1String("setbalance"))
        return trimmedFixed(2 * f - 1, 3);
    if (name == QLatin1String("setfader"))
        return QString::number(std::lround(f * 255));
    if (name.contains(QLatin1String("gain")))
        return trimmedFixed(f * 24, 2);
    if (name.contains(QLatin1String("volume")) && !name.contains(QLatin1String("fade")))
        return trimmedFixed(f * 100, 2);
    if (name.startsWith(QLatin1String("ptz")))
        return trimmedFixed(f, 3);
    return QString::number(v);
}

// Values from 65 up are negative steps counted back from 128: 127 is -1 and 126 is -2, or -20 in
// JogWheel10X. 0 and 64 mean no movement.
int jogSteps(const QString& mode, int value)
{
    int multiplier = 1;
    if (mode.endsWith(QLatin1String("10X"), Qt::CaseInsensitive))
        multiplier = 10;
    else if (mode.endsWith(QLatin1String("5X"), Qt::CaseInsensitive))
        multiplier = 5;
    else if (mode.endsWith(QLatin1String("2X"), Qt::CaseInsensitive))
        multiplier = 2;
    int steps = 0;
    if (value >= 1 && value <= 63)
        steps = value;
    else if (value >= 65 && value <= 127)
        steps = value - 128;
    return multiplier * steps;
}

QList<Message> activatorMessages(const QString& control, int channel, int from, int to, const QString& type,
                                 double x)
{
    if (type == QLatin1String("Off"))
        return {};
    // NaN has no defined conversion to int, so it is taken as 0 before scaling.
    if (std::isnan(x))
        x = 0;
    int data = 0;
    // These types show a level, so 0.5 is sent as 64. The other types are on or off: a value above
    // 0 sends 127.
    if (type == QLatin1String("Fader") || type.contains(QLatin1String("Encoder Ring"))
        || type.contains(QLatin1String("Pitch Meter")))
        data = static_cast<int>(std::round(std::clamp(x, 0.0, 1.0) * 127));
    else
        data = x > 0 ? 127 : 0;
    // Anything but ControlChange is sent as a note-on, where the data value 0 acts as the release.
    const qint32 kind = control.compare(QLatin1String("ControlChange"), Qt::CaseInsensitive) == 0 ? ControlChange
                                                                                                   : NoteOn;
    const int ch = std::clamp(channel, 1, 16);
    QList<Message> out;
    // The ends may be given in either order: 5 to 3 yields messages for 3, 4 and 5.
    for (int n = std::min(from, to); n <= std::max(from, to); ++n)
        out.append(Message{kind, ch, std::clamp(n, 0, 127), data});
    return out;
}

} // namespace tolv::control::midi
