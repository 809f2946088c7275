/*
 * Carries MIDI between the system's sequencer ports and the application. Incoming events are read
 * in batches on the reader thread, parsed into messages and queued to the GUI thread, where
 * deliver matches the sender against connections_ and calls the receiver. Outgoing messages are
 * encoded on the caller's thread and sent at once to the permitted ports. The port list is asked
 * for anew at each use, so nothing here caches devices. Teardown has a fixed order: stop the wait,
 * join the thread, then disconnect and drop queued deliveries.
 */
#include "control/backends/midibackend_alsa.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <vector>

namespace tolv::control::midi {

namespace {

constexpr char kSequencerNode[] = "/dev/snd/seq";

class AlsaSequencer final : public Sequencer {
public:
    // Also runs after an open that failed halfway, so each handle is checked before it is
    // released.
    ~AlsaSequencer() override
    {
        if (encoder_)
            snd_midi_event_free(encoder_);
        if (decoder_)
            snd_midi_event_free(decoder_);
        if (seq_)
            snd_seq_close(seq_);
        if (stopFd_ >= 0)
            ::close(stopFd_);
    }

    bool open(QString* reason)
    {
        // Non-blocking mode is what lets wait drain the input until it is empty and then go back
        // to poll.
        int r = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (r < 0) {
            seq_ = nullptr;
            *reason = QStringLiteral("the ALSA sequencer cannot be opened: %1").arg(QString::fromLocal8Bit(snd_strerror(r)));
            return false;
        }
        snd_seq_set_client_name(seq_, "ZEVO");
        self_ = snd_seq_client_id(seq_);
        // Capabilities are seen from the other clients: they write to the input port and read from
        // the output port.
        in_ = snd_seq_create_simple_port(seq_, "ZEVO In", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                         SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        out_ = snd_seq_create_simple_port(seq_, "ZEVO Out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (in_ < 0 || out_ < 0 || stopFd_ < 0 || snd_midi_event_new(256, &encoder_) < 0
            || snd_midi_event_new(256, &decoder_) < 0) {
            *reason = QStringLiteral("the ALSA sequencer ports cannot be made");
            return false;
        }
        // Every event decodes to complete bytes of its own.
        snd_midi_event_no_status(decoder_, 1);
        return true;
    }

    QList<SeqPort> ports() override
    {
        QList<SeqPort> list;
        snd_seq_client_info_t* client = nullptr;
        snd_seq_port_info_t* port = nullptr;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        // -1 starts the query before the first client; the port query below is started over the
        // same way for each client.
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == self_ || id == SND_SEQ_CLIENT_SYSTEM)
                continue;
            const QString clientName = QString::fromUtf8(snd_seq_client_info_get_name(client));
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(port);
                if (caps & SND_SEQ_PORT_CAP_NO_EXPORT)
                    continue;
                SeqPort p;
                p.client = id;
                p.port = snd_seq_port_info_get_port(port);
                p.name = clientName + QLatin1Char(':') + QString::fromUtf8(snd_seq_port_info_get_name(port));
                // Plain access is not enough: a port must also allow subscriptions, since sources
                // are reached by subscribing to them. A port can be both source and destination.
                p.source = (caps & SND_SEQ_PORT_CAP_READ) && (caps & SND_SEQ_PORT_CAP_SUBS_READ);
                p.destination = (caps & SND_SEQ_PORT_CAP_WRITE) && (caps & SND_SEQ_PORT_CAP_SUBS_WRITE);
                if (p.source || p.destination)
                    list.append(p);
            }
        }
        return list;
    }

    void connectSource(int client, int port) override { snd_seq_connect_from(seq_, in_, client, port); }

    void disconnectSource(int client, int port) override { snd_seq_disconnect_from(seq_, in_, client, port); }

    void send(int client, int port, const QByteArray& bytes) override
    {
        // Drops any partial message left from an earlier send, which would otherwise mix with
        // these bytes.
        snd_midi_event_reset_encode(encoder_);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
        long left = bytes.size();
        while (left > 0) {
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            const long used = snd_midi_event_encode(encoder_, data, left, &ev);
            if (used <= 0)
                return;
            data += used;
            left -= used;
            // The bytes were taken in but do not complete an event yet.
            if (ev.type == SND_SEQ_EVENT_NONE)
                continue;
            snd_seq_ev_set_source(&ev, out_);
            snd_seq_ev_set_dest(&ev, client, port);
            // Direct events bypass the sequencer's queues. A long system exclusive event points
            // into the encoder's buffer, so it has to go out before the next encode call.
            snd_seq_ev_set_direct(&ev);
            snd_seq_event_output_direct(seq_, &ev);
        }
    }

    bool wait(QList<SeqEvent>* batch) override
    {
        batch->clear();
        const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
        // Slot 0 is the stop descriptor, and the sequencer's own descriptors follow it.
        std::vector<pollfd> fds(size_t(count) + 1);
        fds[0] = {stopFd_, POLLIN, 0};
        snd_seq_poll_descriptors(seq_, fds.data() + 1, unsigned(count), POLLIN);
        for (;;) {
            // An interrupted poll is no failure: the non-blocking read below then takes whatever
            // is there, and the loop waits again.
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                return false;
            // Stop goes before pending input. The eventfd is never read back, so it stays readable
            // and each later wait also returns false.
            if (fds[0].revents)
                return false;
            snd_seq_event_t* ev = nullptr;
            int r;
            // -ENOSPC reports that the input buffer overran and events were lost; reading goes on
            // with those that remain. Other errors, such as -EAGAIN for an empty queue, end the
            // drain.
            while ((r = snd_seq_event_input(seq_, &ev)) >= 0 || r == -ENOSPC) {
                if (r < 0 || !ev)
                    continue;
                unsigned char bytes[256];
                snd_midi_event_reset_decode(decoder_);
                const long n = snd_midi_event_decode(decoder_, bytes, sizeof bytes, ev);
                // Events that yield no MIDI bytes, such as subscription notices, are left out. If
                // nothing else came, the outer loop waits on, so true always comes with a
                // non-empty batch.
                if (n > 0)
                    batch->append({ev->source.client, ev->source.port, QByteArray(reinterpret_cast<char*>(bytes), n)});
            }
            if (!batch->isEmpty())
                return true;
        }
    }

    // Writing to the eventfd wakes the poll in wait, or makes the next one return at once if the
    // reader is busy elsewhere.
    void stop() override
    {
        const quint64 one = 1;
        [[maybe_unused]] const auto written = ::write(stopFd_, &one, sizeof one);
    }

private:
    snd_seq_t* seq_ = nullptr;
    int self_ = -1;
    int in_ = -1;
    int out_ = -1;
    int stopFd_ = -1;
    snd_midi_event_t* encoder_ = nullptr;
    snd_midi_event_t* decoder_ = nullptr;
};

} // namespace

std::unique_ptr<Sequencer> openAlsaSequencer(QString* reason)
{
    // Checked first, so a system without the sequencer gets a plain reason and the ALSA library is
    // not called.
    if (!QFileInfo::exists(QLatin1String(kSequencerNode))) {
        *reason = QStringLiteral("there is no ALSA sequencer (%1)").arg(QLatin1String(kSequencerNode));
        return nullptr;
    }
    auto sequencer = std::make_unique<AlsaSequencer>();
    if (!sequencer->open(reason))
        return nullptr;
    return sequencer;
}

// Never returns null: without a sequencer the caller gets a backend with no devices. The reason is
// logged once per process, however many backends are made.
std::unique_ptr<Backend> createBackend()
{
    QString reason;
    std::unique_ptr<Sequencer> sequencer = openAlsaSequencer(&reason);
    static bool logged = false;
    if (!sequencer && !logged) {
        logged = true;
        qInfo("MIDI: %s; no MIDI devices", qUtf8Printable(reason));
    }
    return std::make_unique<AlsaMidi>(std::move(sequencer));
}

AlsaMidi::AlsaMidi(std::unique_ptr<Sequencer> sequencer)
    : sequencer_(std::move(sequencer)), context_(std::make_unique<QObject>())
{
    qRegisterMetaType<Message>();
    // Started last, because the thread uses sequencer_ and context_ from its first moment.
    if (sequencer_)
        reader_ = std::thread([this] { readLoop(); });
}

AlsaMidi::~AlsaMidi()
{
    if (sequencer_) {
        // The join must come before the rest: afterwards nothing posts to context_ or uses the
        // sequencer from another thread. Resetting context_ then discards queued calls, which hold
        // a pointer to this object.
        sequencer_->stop();
        if (reader_.joinable())
            reader_.join();
        for (const Connection& c : std::as_const(connections_))
            sequencer_->disconnectSource(c.client, c.port);
    }
    context_.reset();
}

void AlsaMidi::readLoop()
{
    QThread::currentThread()->setObjectName(QStringLiteral("ZEVO MIDI"));
    QList<SeqEvent> batch;
    while (sequencer_->wait(&batch)) {
        for (const SeqEvent& event : std::as_const(batch)) {
            // One event may carry several messages: b0 07 40 08 10 uses running status and gives
            // two control changes, 7 to 64 and 8 to 16.
            for (const Message& message : parseStream(event.bytes)) {
                // Only the sender's numbers travel with the message. The name is looked up on the
                // GUI thread, so connections_ and receiver_ need no lock.
                QMetaObject::invokeMethod(
                    context_.get(), [this, client = event.client, port = event.port, message] {
                        deliver(client, port, message);
                    },
                    Qt::QueuedConnection);
            }
        }
    }
}

// Works with the connections of this moment, not those at arrival: a message queued before
// openInputs dropped its source finds no match and is discarded, and one whose source was kept
// goes to the new receiver.
void AlsaMidi::deliver(int client, int port, const Message& message)
{
    for (const Connection& c : std::as_const(connections_)) {
        if (c.client == client && c.port == port) {
            if (receiver_)
                receiver_(c.name, message);
            return;
        }
    }
}

QStringList AlsaMidi::inputNames() const
{
    QStringList names;
    if (sequencer_) {
        for (const SeqPort& p : sequencer_->ports())
            if (p.source)
                names.append(p.name);
    }
    return names;
}

QStringList AlsaMidi::outputNames() const
{
    QStringList names;
    if (sequencer_) {
        for (const SeqPort& p : sequencer_->ports())
            if (p.destination)
                names.append(p.name);
    }
    return names;
}

// Replaces the whole selection: sources that stay selected are disconnected and connected again.
// Ports sharing a selected name are all connected, and names without a source port are ignored.
void AlsaMidi::openInputs(const QStringList& names, Receiver receiver)
{
    if (sequencer_) {
        for (const Connection& c : std::as_const(connections_))
            sequencer_->disconnectSource(c.client, c.port);
    }
    connections_.clear();
    receiver_ = std::move(receiver);
    if (!sequencer_)
        return;
    for (const SeqPort& p : sequencer_->ports()) {
        if (p.source && names.contains(p.name)) {
            sequencer_->connectSource(p.client, p.port);
            connections_.append({p.client, p.port, p.name});
        }
    }
}

// Only the names are kept. They are matched at each send, so a destination that appears later is
// found without another call.
void AlsaMidi::setOutputs(const QStringList& names)
{
    outputs_ = names;
}

void AlsaMidi::send(const QString& device, const Message& message)
{
    // A message with no byte form encodes to nothing and is not sent.
    const QByteArray bytes = encode(message);
    if (bytes.isEmpty() || !sequencer_)
        return;
    for (const SeqPort& p : sequencer_->ports()) {
        // With synth and lights permitted, an empty device name reaches both and "Lights:Lights
        // In" just that one; a name outside outputs_ reaches none.
        if (p.destination && outputs_.contains(p.name) && (device.isEmpty() || p.name == device))
            sequencer_->send(p.client, p.port, bytes);
    }
}

} // namespace tolv::control::midi
