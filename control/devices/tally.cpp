/*
 * Lights preview and programme lamps on serial Firmata boards from the engine's inputs. sync()
 * makes the open ports match the port names the inputs carry and then calls update(), which
 * reduces the input states to one state per tally number, turns those into pin levels and writes
 * the packed bytes where they differ from the port's lastSent. Clearing lastSent is therefore how
 * other methods force a fresh write. A port that fails is marked lost, and the single-shot timer
 * brings resend() round to open it again.
 */
#include "control/devices/tally.h"

#include "engine/engine.h"
#include "engine/model/switcherstate.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtSerialPort/QSerialPort>
#include <QtSerialPort/QSerialPortInfo>

#include <algorithm>

namespace tolv::control {

namespace tally {

namespace {

constexpr int kMaxPin = 69;
constexpr int kModeOutput = 1;

// A missing or non-numeric field gives 0, which means no pin; numbers out of range are clamped, so
// "80" becomes 69 and "-3" becomes 0.
int pinField(const QStringList& fields, int index)
{
    if (index >= fields.size())
        return 0;
    bool ok = false;
    const int v = fields[index].toInt(&ok, 10);
    if (!ok)
        return 0;
    return std::clamp(v, 0, kMaxPin);
}

} // namespace

QList<State> inputStates(const Engine& engine, const TallyText& tallyText)
{
    const QString text = tallyText ? tallyText(engine) : QString();
    const qsizetype count = engine.state().inputs.size();
    QList<State> states;
    states.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The text may be shorter than the input list: "12" with three inputs gives Program,
        // Preview, Off.
        const QChar c = i < text.size() ? text[i] : QChar(u'0');
        states.append(c == u'1' ? State::Program : c == u'2' ? State::Preview : State::Off);
    }
    return states;
}

QString webColour(State state, const QColor& programme, const QColor& preview)
{
    switch (state) {
    case State::Program:
        return programme.name(QColor::HexRgb);
    case State::Preview:
        return preview.name(QColor::HexRgb);
    case State::Off:
        break;
    }
    return QStringLiteral("#1a3c75");
}

QList<PinPair> defaultPins()
{
    QList<PinPair> pins;
    // Number 1 gets preview pin 2 and programme pin 3, number 6 gets 12 and 13; numbers 7 to 16
    // have no pins.
    for (int n = 1; n <= kPinPairs; ++n)
        pins.append(n <= 6 ? PinPair{2 * n, 2 * n + 1} : PinPair{});
    return pins;
}

QList<PinPair> legacyPins()
{
    QList<PinPair> pins = defaultPins();
    for (PinPair& pair : pins)
        std::swap(pair.preview, pair.active);
    return pins;
}

// The result has exactly kPinPairs entries: "3,2;5" gives {3,2}, {5,0} and 14 empty pairs, and
// parts after the sixteenth are ignored.
QList<PinPair> parsePins(const QString& text)
{
    if (text.trimmed().isEmpty())
        return defaultPins();
    QList<PinPair> pins;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        if (pins.size() == kPinPairs)
            break;
        const QStringList fields = part.split(QLatin1Char(','));
        pins.append({pinField(fields, 0), pinField(fields, 1)});
    }
    while (pins.size() < kPinPairs)
        pins.append(PinPair{});
    return pins;
}

QString pinsToString(const QList<PinPair>& pins)
{
    // parsePins() reads empty text as the default layout, so the round trip still holds.
    if (pins == defaultPins())
        return QString();
    QStringList parts;
    for (const PinPair& pair : pins)
        parts.append(QStringLiteral("%1,%2").arg(pair.preview).arg(pair.active));
    return parts.join(QLatin1Char(';'));
}

// Firmata data bytes keep their top bit clear, hence the 7-bit masks. Pin 13 as output becomes F4
// 0D 01.
QByteArray firmataSetPinMode(int pin, int mode)
{
    QByteArray out;
    out.append(char(0xF4));
    out.append(char(pin & 0x7F));
    out.append(char(mode & 0x7F));
    return out;
}

// Packs eight pins into one three-byte message per port. Pins 2 and 9 high with pin 3 low give 90
// 04 00 91 02 00.
QByteArray firmataDigitalWrite(const QMap<int, bool>& levels)
{
    QMap<int, int> masks;  // port -> mask, ports in ascending order
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        if (it.key() < 1)
            continue;
        // The look-up creates the port's mask even for a low pin, so a port whose pins are all low
        // still gets a message that turns them off.
        int& mask = masks[it.key() / 8];
        if (it.value())
            mask |= 1 << (it.key() % 8);
    }
    QByteArray out;
    for (auto it = masks.cbegin(); it != masks.cend(); ++it) {
        out.append(char(0x90 | (it.key() & 0x0F)));
        out.append(char(it.value() & 0x7F));
        // A data byte holds seven bits, so the port's eighth pin travels in a second byte: pin 7
        // alone gives 90 00 01.
        out.append(char((it.value() >> 7) & 0x01));
    }
    return out;
}

QMap<int, bool> pinLevels(const QList<PinPair>& pins, const QHash<int, State>& numberStates)
{
    QMap<int, bool> levels;
    for (int n = 1; n <= pins.size(); ++n) {
        const State s = numberStates.value(n, State::Off);
        const PinPair& pair = pins[n - 1];
        // Pairs may share a pin, so a level already set high is kept: a later number that is Off
        // must not darken a lamp an earlier number lit.
        if (pair.preview > 0)
            levels[pair.preview] = s == State::Preview || levels.value(pair.preview, false);
        if (pair.active > 0)
            levels[pair.active] = s == State::Program || levels.value(pair.active, false);
    }
    return levels;
}

} // namespace tally

using tally::State;

TallyManager::TallyManager(Engine& engine, tally::TallyText tallyText, QObject* parent)
    : QObject(parent), engine_(engine), tallyText_(std::move(tallyText)), pins_(tally::defaultPins()),
      timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("tallyResend"));
    timer_->setSingleShot(true);
    timer_->setInterval(2500);
    // A state change can alter lamp levels alone, while an input change can also alter which ports
    // are needed. The closing sync() takes in the inputs that exist already.
    connect(&engine_, &Engine::stateChanged, this, &TallyManager::update);
    connect(&engine_, &Engine::inputsChanged, this, &TallyManager::sync);
    connect(timer_, &QTimer::timeout, this, &TallyManager::resend);
    sync();
}

TallyManager::~TallyManager()
{
    // With no number states each pin the layout names comes out low, so these bytes switch the
    // lamps off.
    const QByteArray dark = tally::firmataDigitalWrite(tally::pinLevels(pins_, {}));
    for (PortRecord& record : ports_) {
        if (QSerialPort* port = record.port)
            darken(*port, dark);
    }
}

void TallyManager::darken(QSerialPort& port, const QByteArray& dark)
{
    // Its errors no longer matter: the port is going.
    port.disconnect(this);
    port.write(dark);
    // write() only queues the bytes; flush() passes them on before close() discards what is still
    // buffered.
    port.flush();
    port.close();
}

QStringList TallyManager::availablePorts()
{
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    return names;
}

QString TallyManager::status(const QUuid& input) const
{
    const InputItem* item = engine_.input(input);
    if (!item || item->tallyPort.isEmpty())
        return QStringLiteral("Disabled");
    // value() yields an empty record for a name not in ports_, which ends as "Disabled" below. An
    // error is looked at first, so a failed port shows its text.
    const PortRecord record = ports_.value(item->tallyPort);
    if (!record.error.isEmpty())
        return record.error;
    if (record.port && record.port->isOpen())
        return QStringLiteral("Connected");
    return QStringLiteral("Disabled");
}

void TallyManager::setPins(const QList<tally::PinPair>& pins)
{
    pins_ = pins;
    for (PortRecord& record : ports_) {
        // Pin modes go out before update() writes levels, so that newly named pins are outputs by
        // then.
        if (record.port && record.port->isOpen())
            programPins(*record.port);
        record.lastSent.clear();
    }
    update();
}

void TallyManager::update()
{
    if (ports_.isEmpty())
        return;
    const QList<State> states = tally::inputStates(engine_, tallyText_);
    const QList<InputItem>& inputs = engine_.state().inputs;
    for (auto it = ports_.begin(); it != ports_.end(); ++it) {
        PortRecord& record = it.value();
        if (!record.port || !record.port->isOpen())
            continue;
        QHash<int, State> numbers;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            if (inputs[i].tallyPort != it.key())
                continue;
            const State t = i < states.size() ? states[i] : State::Off;
            const State a = numbers.value(inputs[i].tallyNumber, State::Off);
            // Inputs may share a port and number; programme beats preview, and preview beats off.
            // One input in preview and another on programme, both with number 2, give Program for
            // 2.
            numbers[inputs[i].tallyNumber] = (t == State::Program || a == State::Program)   ? State::Program
                                             : (t == State::Preview || a == State::Preview) ? State::Preview
                                                                                            : State::Off;
        }
        const QByteArray bytes = tally::firmataDigitalWrite(tally::pinLevels(pins_, numbers));
        if (bytes == record.lastSent)
            continue;
        record.port->write(bytes);
        record.lastSent = bytes;
    }
}

void TallyManager::sync()
{
    QSet<QString> wanted;
    for (const InputItem& item : engine_.state().inputs) {
        if (!item.tallyPort.isEmpty())
            wanted.insert(item.tallyPort);
    }
    bool changed = false;
    const QByteArray dark = tally::firmataDigitalWrite(tally::pinLevels(pins_, {}));
    for (auto it = ports_.begin(); it != ports_.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        if (QSerialPort* port = it.value().port) {
            darken(*port, dark);
            // The record goes at once, the port object when control is back in the event loop.
            port->deleteLater();
        }
        it = ports_.erase(it);
        changed = true;
    }
    for (const QString& name : wanted) {
        // A port that failed to open keeps its record too, so it is not tried again here while
        // some input still names it.
        if (ports_.contains(name))
            continue;
        PortRecord record;
        record.port = open(name, &record.error);
        // A new port gets its levels from update() below and once more from resend() when the
        // timer fires.
        if (record.port)
            timer_->start();
        ports_.insert(name, record);
        changed = true;
    }
    if (changed)
        emit statusChanged();
    // Runs even when no port came or went, because an input's tally number may have changed.
    update();
}

// Returns an open, programmed port owned by the manager, or null with the reason in *error. On
// success *error is emptied, which resend() relies on to notice a recovery.
QSerialPort* TallyManager::open(const QString& name, QString* error)
{
    auto* port = new QSerialPort(name, this);
    port->setBaudRate(QSerialPort::Baud57600, QSerialPort::AllDirections);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = port->errorString();
        delete port;
        return nullptr;
    }
    error->clear();
    programPins(*port);
    // A board that goes away (unplugged, its driver gone) reports a resource error.
    connect(port, &QSerialPort::errorOccurred, this, [this, name, port](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError)
            onPortError(name, port);
    });
    // What the board sends (its version report) is not needed.
    connect(port, &QSerialPort::readyRead, port, [port] { port->readAll(); });
    return port;
}

void TallyManager::programPins(QSerialPort& port) const
{
    for (const tally::PinPair& pair : pins_) {
        if (pair.preview > 0)
            port.write(tally::firmataSetPinMode(pair.preview, tally::kModeOutput));
        if (pair.active > 0)
            port.write(tally::firmataSetPinMode(pair.active, tally::kModeOutput));
    }
}

void TallyManager::onPortError(const QString& name, QSerialPort* port)
{
    auto it = ports_.find(name);
    // Ignores an error from a port object that the record no longer holds.
    if (it == ports_.end() || it->port != port)
        return;
    // The text is read first because close() resets it. Disconnecting before close() keeps further
    // errors from coming back here, and deleteLater() is needed because this runs inside the
    // port's own signal.
    it->error = port->errorString();
    it->lost = true;
    it->lastSent.clear();
    it->port = nullptr;
    port->disconnect(this);
    port->close();
    port->deleteLater();
    timer_->start();
    emit statusChanged();
}

void TallyManager::resend()
{
    bool changed = false;
    for (auto it = ports_.begin(); it != ports_.end(); ++it) {
        PortRecord& record = it.value();
        if (!record.lost)
            continue;
        QString error;
        // The local error is compared with the stored one, so a retry failing with the same text
        // does not emit statusChanged().
        record.port = open(it.key(), &error);
        if (record.port)
            record.lost = false;
        if (record.error != error)
            changed = true;
        record.error = error;
        // Runs after success as well as failure: either to send the levels again or to try the
        // port again.
        timer_->start();
    }
    for (PortRecord& record : ports_)
        record.lastSent.clear();
    if (changed)
        emit statusChanged();
    update();
}

} // namespace tolv::control

#include "moc_tally.cpp"
