#pragma once
// The MIDI backend over the ALSA sequencer: the client "ZEVO" with the
// ports "ZEVO In" (sources are connected to it) and "ZEVO Out" (feedback
// goes from it straight to the destinations). A device is named
// "<client>:<port>" as the sequencer reports them. The sequencer sits behind
// `Sequencer`, so tests drive the backend with a fake one.
//
// Threads: AlsaMidi is made, used and destroyed on the GUI thread; it owns
// the "ZEVO MIDI" thread, which only waits for input events, parses them and
// posts each message to the GUI thread, where the receiver runs. Sequencer's
// wait runs on that thread, stop on any thread, the rest on the GUI thread.

#include "control/backends/devicebackends.h"

#include <QtCore/QList>

#include <memory>
#include <thread>

namespace tolv::control::midi {

// A sequencer port other than the backend's own.
struct SeqPort {
    int client = 0;
    int port = 0;
    QString name;  // "<client>:<port>"
    bool source = false;       // can be read from (connect to "ZEVO In")
    bool destination = false;  // can be written to
};

// One input event: its sender and its MIDI bytes.
struct SeqEvent {
    int client = 0;
    int port = 0;
    QByteArray bytes;
};

class Sequencer {
public:
    virtual ~Sequencer() = default;
    // The ports of the other clients, in the sequencer's order.
    virtual QList<SeqPort> ports() = 0;
    // Connects that source to the input port, or disconnects it.
    virtual void connectSource(int client, int port) = 0;
    virtual void disconnectSource(int client, int port) = 0;
    // Sends the bytes of one message from the output port to that port, now.
    virtual void send(int client, int port, const QByteArray& bytes) = 0;
    // Waits for input and fills *batch with every event pending; false once
    // stop was called.
    virtual bool wait(QList<SeqEvent>* batch) = 0;
    virtual void stop() = 0;
};

// The system's sequencer with the client and its two ports, or null with
// the reason (no "/dev/snd/seq", the sequencer refused).
std::unique_ptr<Sequencer> openAlsaSequencer(QString* reason);

class AlsaMidi final : public Backend {
public:
    // Without a sequencer the backend lists no device and sends nothing.
    explicit AlsaMidi(std::unique_ptr<Sequencer> sequencer);
    ~AlsaMidi() override;

    QStringList inputNames() const override;
    QStringList outputNames() const override;
    void openInputs(const QStringList& names, Receiver receiver) override;
    void setOutputs(const QStringList& names) override;
    void send(const QString& device, const Message& message) override;

private:
    struct Connection {
        int client = 0;
        int port = 0;
        QString name;
    };
    void readLoop();
    void deliver(int client, int port, const Message& message);

    std::unique_ptr<Sequencer> sequencer_;
    // Queued deliveries are posted to it; deleting it drops those not made.
    std::unique_ptr<QObject> context_;
    QList<Connection> connections_;
    QStringList outputs_;
    Receiver receiver_;
    std::thread reader_;
};

} // namespace tolv::control::midi
