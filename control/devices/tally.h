#pragma once
// Tally lights on a serial Firmata board: each input may name a serial port
// and a tally number, and the number's pin pair lights one lamp while the
// input is in preview and one while it is on programme.
// - tolv::control::tally: the per-input states (from the TCP API's tally
//   text, which start-up hands over as a function object since control/
//   does not link api/), the web pages' colours, the pin layouts and their
//   settings text ("tally/arduinoPins"), and the Firmata bytes.
// - tolv::control::TallyManager: opens every port some input names at
//   57600 baud, programs the pins as outputs, writes the lamp levels when
//   they change and gives a status per input. A port that fails after it
//   opened is closed, shows its error and is opened again every 2500 ms.
//
// Threads: GUI thread only (the engine is read without locks; the ports
// live on the GUI thread).

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

#include <functional>

class QColor;
class QSerialPort;
class QTimer;

namespace tolv {

class Engine;

namespace control {

namespace tally {

enum class State : int { Off = 0, Program = 1, Preview = 2 };

struct PinPair {
    qint32 preview = 0;  // lit in preview; 0 = no pin
    qint32 active = 0;   // lit on programme; 0 = no pin
    bool operator==(const PinPair&) const = default;
};

constexpr int kPinPairs = 16;

// The TCP API's tally text: one character per input ("1" programme, "2"
// preview, "0" neither) for at most the first 1000 inputs.
using TallyText = std::function<QString(const Engine&)>;

// One state per input in input-list order; inputs the text does not cover
// are Off.
QList<State> inputStates(const Engine& engine, const TallyText& tallyText);
// "#rrggbb" of the programme or preview colour; "#1a3c75" when Off.
QString webColour(State state, const QColor& programme, const QColor& preview);

QList<PinPair> defaultPins();
QList<PinPair> legacyPins();
// The settings text ("3,2;5,4;...") as 16 pairs; empty text = the default layout.
QList<PinPair> parsePins(const QString& text);
// Empty for the default layout, else every pair as "preview,active" joined by ";".
QString pinsToString(const QList<PinPair>& pins);

QByteArray firmataSetPinMode(int pin, int mode);
// The digital port messages of pin levels (pins below 1 are never driven).
QByteArray firmataDigitalWrite(const QMap<int, bool>& levels);
// The level of every pin the layout names for tally number states.
QMap<int, bool> pinLevels(const QList<PinPair>& pins, const QHash<int, State>& numberStates);

} // namespace tally

class TallyManager : public QObject {
    Q_OBJECT

public:
    TallyManager(Engine& engine, tally::TallyText tallyText, QObject* parent = nullptr);
    ~TallyManager() override;

    void setPins(const QList<tally::PinPair>& pins);
    const QList<tally::PinPair>& pins() const { return pins_; }
    static QStringList availablePorts();
    // "Disabled", "Connected" or the port's error text.
    QString status(const QUuid& input) const;

    // Writes the lamp levels to every open port whose levels changed.
    void update();
    // Opens and closes ports to match the inputs' tally ports.
    void sync();

signals:
    void statusChanged();

private:
    struct PortRecord {
        QPointer<QSerialPort> port;
        QString error;
        QByteArray lastSent;
        bool lost = false;  // failed after it opened: opened again on the timer
    };

    QSerialPort* open(const QString& name, QString* error);
    void programPins(QSerialPort& port) const;
    // Writes the all-dark levels, flushes and closes the port.
    void darken(QSerialPort& port, const QByteArray& dark);
    void onPortError(const QString& name, QSerialPort* port);
    void resend();

    Engine& engine_;
    tally::TallyText tallyText_;
    QList<tally::PinPair> pins_;
    QHash<QString, PortRecord> ports_;
    QTimer* timer_;
};

} // namespace control
} // namespace tolv
