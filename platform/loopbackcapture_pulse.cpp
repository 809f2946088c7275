// The system and application sound capture on PulseAudio (libpulse's
// threaded main loop).
#include "platform/loopbackcapture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace tolv::platform {

namespace {

// The rate and channel count go into both the null sink's arguments and the record stream's sample
// spec, so the monitor is read in the format the sink plays. Users of the audio callback rely on
// 48 kHz stereo, so a change here changes that contract too.
constexpr int kRate = 48000;
constexpr int kChannels = 2;
// One frame is one float per channel, 4 * 2 = 8 bytes; deliver() cuts the byte stream at multiples
// of this.
constexpr std::size_t kFrameBytes = sizeof(float) * kChannels;
// The null sinks of every capture (of any ZEVO process) begin with this.
constexpr char kSinkPrefix[] = "zevo_loopback_";
// How long a process snapshot serves a burst of stream events.
constexpr qint64 kSnapshotMs = 200;

// Texts are looked up under the translation context "ProcessLoopback"; a text with no translation
// there comes back as it stands.
QString tr(const char* text)
{
    return QCoreApplication::translate("ProcessLoopback", text);
}

// Reads the last error kept by the context, so call it before a further request can replace that
// error and before the context is released. A null context gives the text for a refused
// connection.
QString pulseError(pa_context* context)
{
    return QString::fromUtf8(pa_strerror(context ? pa_context_errno(context) : PA_ERR_CONNECTIONREFUSED));
}

// One connection to the server on a threaded main loop of its own.
class Connection {
public:
    Connection() = default;
    // The object is the sole owner of its loop and context; a copy would release both a second
    // time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    // Connects (never starting a server); on failure the reason is in *error.
    bool open(QString* error)
    {
        // Opening again first releases the previous loop and context.
        close();
        loop_ = pa_threaded_mainloop_new();
        if (!loop_) {
            if (error)
                *error = QString::fromUtf8(pa_strerror(PA_ERR_INTERNAL));
            return false;
        }
        pa_threaded_mainloop_set_name(loop_, "zevo loopback");
        // The context is built before the loop's thread starts, so no lock is needed up to here.
        // Once the thread runs, the context is touched with the loop locked.
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "ZEVO");
        context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "ZEVO", properties);
        pa_proplist_free(properties);
        if (!context_ || pa_threaded_mainloop_start(loop_) < 0) {
            if (error)
                *error = QString::fromUtf8(pa_strerror(PA_ERR_INTERNAL));
            close();
            return false;
        }
        Locker lock(loop_);
        // Set before connecting, so that each state change from then on wakes the wait below.
        pa_context_set_state_callback(context_, &Connection::signal, loop_);
        bool ready = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        while (ready) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state)) {
                ready = false;
                break;
            }
            // The wait gives up the lock while it sleeps, which lets the loop's thread carry the
            // connection forward. The state is read again after every wake, since a wake alone
            // does not mean the connection is ready.
            pa_threaded_mainloop_wait(loop_);
        }
        if (!ready && error)
            *error = pulseError(context_);
        // The lock must be given back before close(), which stops the loop: stopping joins the
        // loop's thread, and that thread needs the lock to finish.
        lock.unlock();
        if (!ready)
            close();
        return ready;
    }

    // Works on a half-built connection as well as a full one, and does nothing on a closed one.
    // The callbacks are detached and the context is released under the lock, because the loop's
    // thread may be about to use them. The context goes before the loop it runs on. The caller
    // must not hold the lock and must not be on the loop's own thread.
    void close()
    {
        if (context_) {
            if (loop_)
                pa_threaded_mainloop_lock(loop_);
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
            if (loop_)
                pa_threaded_mainloop_unlock(loop_);
        }
        if (loop_) {
            pa_threaded_mainloop_stop(loop_);
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }

    bool isOpen() const { return context_ != nullptr; }
    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    // Waits (with the loop locked) until the operation is done or cancelled,
    // then lets it go. False for a null operation.
    bool wait(pa_operation* operation)
    {
        // A request gives a null operation when it could not be sent, for example on a lost
        // connection, and then no callback will come to wake anyone.
        if (!operation)
            return false;
        // All callbacks of a connection signal the same loop, so a wake may belong to something
        // else; the operation's own state decides. Call this from a thread other than the loop's,
        // because that thread is the one that has to make progress.
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop_);
        pa_operation_unref(operation);
        // True also covers a cancelled operation or a refused request, so callers that care about
        // success look at the result, such as the index in IndexResult.
        return true;
    }

    // A state or completion callback that only wakes the waiting caller.
    static void signal(pa_context*, void* loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // Holds the loop's lock for a scope. unlock() may end the hold early, after which the
    // destructor does nothing.
    class Locker {
    public:
        explicit Locker(pa_threaded_mainloop* loop)
            : loop_(loop)
        {
            pa_threaded_mainloop_lock(loop_);
        }
        ~Locker() { unlock(); }
        void unlock()
        {
            if (loop_)
                pa_threaded_mainloop_unlock(loop_);
            loop_ = nullptr;
        }

    private:
        pa_threaded_mainloop* loop_;
    };

private:
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// The result of a module load or a success call, with the loop to wake.
struct IndexResult {
    pa_threaded_mainloop* loop = nullptr;
    // Stays invalid when the server refuses the module or the operation is cancelled before its
    // callback, so one test after the wait covers every failure.
    uint32_t index = PA_INVALID_INDEX;
};

// Runs on the loop's thread, which holds the lock, so the waiting caller sees the index only once
// it is stored.
void indexDone(pa_context*, uint32_t index, void* data)
{
    auto* result = static_cast<IndexResult*>(data);
    result->index = index;
    pa_threaded_mainloop_signal(result->loop, 0);
}

// Wakes the waiter and drops the success flag: a failed move or unload during stop() does not hold
// up the remaining steps.
void successDone(pa_context*, int, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// The process id a playback stream's client gave; 0 when it gave none.
qint64 streamProcess(const pa_proplist* properties)
{
    const char* text = properties ? pa_proplist_gets(properties, PA_PROP_APPLICATION_PROCESS_ID) : nullptr;
    if (!text)
        return 0;
    // The property is text supplied by the client, so it is checked: "4321" gives 4321, while
    // "abc", "0" and "-5" all give 0, which takes() treats as no process.
    bool ok = false;
    const qint64 pid = QByteArray(text).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool isCaptureSink(const char* name)
{
    // Compares the 14 characters of the prefix without its terminating zero, so
    // "zevo_loopback_4321_1" matches whatever follows the prefix. The names made in start() must
    // keep this prefix, or captures would no longer recognise each other's sinks.
    return name && std::strncmp(name, kSinkPrefix, sizeof kSinkPrefix - 1) == 0;
}

// Tells apart the captures of one process, and is atomic so that captures on different threads get
// different numbers. The process id in the sink name tells the processes apart.
std::atomic<int> sinkCounter{0};

class PulseLoopbackCapture final : public LoopbackCapture {
public:
    ~PulseLoopbackCapture() override { stop(); }

    bool start(int mode, qint64 pid, AudioCallback onAudio, QString* error) override
    {
        // Comes before the new settings are stored, because stop() ends in resetState(), which
        // clears onAudio_.
        stop();
        mode_ = mode;
        pid_ = pid;
        onAudio_ = std::move(onAudio);
        QString reason;
        if (!connection_.open(&reason))
            return fail(tr("PulseAudio 서버에 연결할 수 없습니다 (%1)").arg(reason), error);

        Connection::Locker lock(connection_.loop());
        pa_context* context = connection_.context();
        pa_threaded_mainloop* loop = connection_.loop();

        // The private sink the taken streams play on, at the engine's format.
        sinkName_ = QStringLiteral("%1%2_%3")
                        .arg(QLatin1String(kSinkPrefix))
                        .arg(currentProcessId())
                        .arg(sinkCounter.fetch_add(1) + 1);
        const QString description
            = mode == 1 ? QStringLiteral("ZEVO Application Audio") : QStringLiteral("ZEVO System Audio");
        const QByteArray sinkArguments = QStringLiteral("sink_name=%1 rate=%2 channels=%3 format=float32le "
                                                        "sink_properties=\"device.description='%4'\"")
                                             .arg(sinkName_)
                                             .arg(kRate)
                                             .arg(kChannels)
                                             .arg(description)
                                             .toUtf8();
        // Lives on the stack while the loop's thread writes to it. That holds because wait()
        // returns only when the operation is done or cancelled, or when there was none.
        IndexResult sinkModule;
        sinkModule.loop = loop;
        connection_.wait(
            pa_context_load_module(context, "module-null-sink", sinkArguments.constData(), &indexDone, &sinkModule));
        if (sinkModule.index == PA_INVALID_INDEX)
            return failLocked(lock, tr("PulseAudio 캡처용 출력(null sink)을 만들 수 없습니다 (%1)"), error);
        // Kept at once, so that a failure in any later step unloads the module through stop().
        // This is a module index; the sink has an index of its own, which sinkInfo() finds by the
        // sink's name.
        sinkModule_ = sinkModule.index;

        // The sink's index and the capture sinks there are now.
        listSinks();
        if (sinkIndex_ == PA_INVALID_INDEX)
            return failLocked(lock, tr("PulseAudio 캡처용 출력(null sink)을 만들 수 없습니다 (%1)"), error);

        // What plays on the private sink goes on to the default output.
        const QByteArray loopbackArguments = QStringLiteral("source=%1.monitor source_dont_move=true latency_msec=40 "
                                                            "sink_input_properties=\"media.name='%2'\"")
                                                 .arg(sinkName_, description)
                                                 .toUtf8();
        // source_dont_move in the arguments ties the loop-back to this sink's monitor, so the
        // server does not move it to another source.
        IndexResult loopbackModule;
        loopbackModule.loop = loop;
        connection_.wait(pa_context_load_module(context, "module-loopback", loopbackArguments.constData(), &indexDone,
                                                &loopbackModule));
        if (loopbackModule.index == PA_INVALID_INDEX)
            return failLocked(lock, tr("PulseAudio 루프백을 만들 수 없습니다 (%1)"), error);
        loopbackModule_ = loopbackModule.index;

        // The sink's monitor, recorded at 48 kHz stereo float in 10 ms pieces.
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(kRate), uint8_t(kChannels)};
        record_ = pa_stream_new(context, "ZEVO loopback capture", &spec, nullptr);
        if (!record_)
            return failLocked(lock, tr("PulseAudio 녹음 스트림을 시작할 수 없습니다 (%1)"), error);
        pa_stream_set_state_callback(record_, &PulseLoopbackCapture::streamState, loop);
        pa_stream_set_read_callback(record_, &PulseLoopbackCapture::readable, this);
        pa_buffer_attr attributes;
        // All bits set means "server's default" for each field; only the fragment size is then
        // chosen.
        std::memset(&attributes, 0xff, sizeof attributes);
        // 48000 / 100 = 480 frames of 8 bytes, so 3840 bytes for 10 ms.
        attributes.fragsize = uint32_t(kRate / 100 * kFrameBytes);
        const QByteArray monitor = (sinkName_ + QStringLiteral(".monitor")).toUtf8();
        // PA_STREAM_DONT_MOVE keeps the recording on this monitor, so it cannot be moved to a
        // microphone or another sink's monitor.
        bool recording = pa_stream_connect_record(record_, monitor.constData(), &attributes,
                                                  pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE))
            >= 0;
        while (recording) {
            const pa_stream_state_t state = pa_stream_get_state(record_);
            if (state == PA_STREAM_READY)
                break;
            if (!PA_STREAM_IS_GOOD(state)) {
                recording = false;
                break;
            }
            pa_threaded_mainloop_wait(loop);
        }
        if (!recording)
            return failLocked(lock, tr("PulseAudio 녹음 스트림을 시작할 수 없습니다 (%1)"), error);

        // Streams are followed as they come and go; without the subscription
        // only the streams there now are taken.
        pa_context_set_subscribe_callback(context, &PulseLoopbackCapture::event, this);
        // Subscribing comes before the listing below, so a stream that appears between the two is
        // not missed. A stream reported by both does no harm: once moved it is already on the
        // private sink, and before that the same origin is stored again.
        if (pa_operation* subscribing = pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SINK_INPUT), nullptr,
                nullptr))
            pa_operation_unref(subscribing);
        // The loop stays locked until start() returns, so the replies to the listing reach
        // consider() after this is set.
        running_ = true;
        if (pa_operation* listing
            = pa_context_get_sink_input_info_list(context, &PulseLoopbackCapture::streamInfo, this))
            pa_operation_unref(listing);
        return true;
    }

    // The waits in restoreStreams() and unloadModule() let the loop's thread run. Hence running_
    // is cleared and the callbacks are removed first; otherwise a late reply could pull a stream
    // back onto the sink after it was restored. Do not call this from the audio callback: that
    // runs on the loop's thread, which close() has to join.
    void stop() override
    {
        // This is the way out for an idle capture and for a start() whose connection failed, since
        // open() has then closed itself.
        if (!connection_.isOpen()) {
            resetState();
            return;
        }
        {
            Connection::Locker lock(connection_.loop());
            // Streams seen from now on are left where they are.
            running_ = false;
            pa_context* context = connection_.context();
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            if (record_) {
                pa_stream_set_read_callback(record_, nullptr, nullptr);
                pa_stream_set_state_callback(record_, nullptr, nullptr);
                pa_stream_disconnect(record_);
                pa_stream_unref(record_);
                record_ = nullptr;
            }
            // On a lost connection the server can no longer be asked for anything, so only the
            // local objects are released.
            if (pa_context_get_state(context) == PA_CONTEXT_READY) {
                restoreStreams();
                // The order matters: streams leave the private sink first, then the loop-back that
                // reads its monitor is unloaded, then the sink itself.
                unloadModule(loopbackModule_);
                unloadModule(sinkModule_);
            }
        }
        connection_.close();
        // The loop's thread has ended by now, so the shared state is cleared without a lock and
        // onAudio_ cannot be running.
        resetState();
    }

    QString silenceHint() const override
    {
        // PulseAudio asks no recording permission: silence is never ours to explain.
        return QString();
    }

private:
    // Undoes whatever start() had built so far by way of stop(), so call it with the loop
    // unlocked.
    bool fail(const QString& text, QString* error)
    {
        if (error)
            *error = text;
        stop();
        return false;
    }

    // A failure while the loop is locked: the server's error fills %1.
    bool failLocked(Connection::Locker& lock, const QString& text, QString* error)
    {
        // The text is filled before the unlock and stop(), as both the error number and the
        // context may be gone afterwards.
        const QString filled = text.arg(pulseError(connection_.context()));
        lock.unlock();
        return fail(filled, error);
    }

    void resetState()
    {
        running_ = false;
        sinkModule_ = loopbackModule_ = sinkIndex_ = PA_INVALID_INDEX;
        captureSinks_.clear();
        moved_.clear();
        pending_.clear();
        // Makes the next takes() read a fresh process tree; the old one may belong to another pid.
        snapshotTimer_.invalidate();
        onAudio_ = nullptr;
    }

    // With the loop locked: the sinks now, our own among them.
    void listSinks()
    {
        connection_.wait(pa_context_get_sink_info_list(connection_.context(), &PulseLoopbackCapture::sinkInfo, this));
    }

    void unloadModule(uint32_t index)
    {
        // An invalid index means the module was not loaded, which lets stop() clean up after a
        // start() that failed halfway.
        if (index != PA_INVALID_INDEX)
            connection_.wait(pa_context_unload_module(connection_.context(), index, &successDone, connection_.loop()));
    }

    // With the loop locked: every stream taken that still plays on the
    // private sink goes back to the sink it came from (while that exists;
    // otherwise the server moves it to the default output with the sink).
    void restoreStreams()
    {
        // Works in two passes: restoreInfo() collects the moves on the loop's thread, then this
        // thread makes them one by one. With stream 12 taken from sink 3, moved_ holds 12 -> 3; if
        // 12 is still on the private sink, it is sent back to 3.
        restoring_.clear();
        connection_.wait(
            pa_context_get_sink_input_info_list(connection_.context(), &PulseLoopbackCapture::restoreInfo, this));
        for (auto it = restoring_.constBegin(); it != restoring_.constEnd(); ++it)
            connection_.wait(pa_context_move_sink_input_by_index(connection_.context(), it.key(), it.value(),
                                                                 &successDone, connection_.loop()));
        restoring_.clear();
    }

    // Whether a stream of process pid is one this capture takes.
    bool takes(qint64 pid)
    {
        // Applies in both modes. Without it, the "all but this tree" mode would also take streams
        // that name no process, as 0 is in no tree.
        if (pid <= 0)
            return false;
        // One snapshot serves calls up to 200 ms after it: streams seen at 0, 50 and 200 ms share
        // it, one at 201 ms takes a new one. A child process started in between is unknown until
        // then.
        if (!snapshotTimer_.isValid() || snapshotTimer_.elapsed() > kSnapshotMs) {
            const QList<qint64> list = ProcessTable::snapshot().tree(pid_);
            tree_ = QSet<qint64>(list.begin(), list.end());
            snapshotTimer_.start();
        }
        return mode_ == 1 ? tree_.contains(pid) : !tree_.contains(pid);
    }

    // A playback stream seen (at the start or when it appears): moved onto
    // the private sink when it is one to take and plays elsewhere than on a
    // capture sink.
    void consider(const pa_sink_input_info& info)
    {
        if (!running_)
            return;
        // Streams already on the private sink need no move, and those on another capture's sink
        // belong to that capture. Streams without a client include the server's own loop-backs;
        // moving this capture's loop-back onto the private sink would feed the sink with its own
        // monitor.
        if (info.sink == sinkIndex_ || captureSinks_.contains(info.sink) || info.client == PA_INVALID_INDEX)
            return;
        if (!takes(streamProcess(info.proplist)))
            return;
        // The origin is noted before the move, whose result is not awaited because this runs on
        // the loop's thread. If the move fails, the entry is harmless: restoreInfo() checks where
        // the stream really plays.
        moved_.insert(info.index, info.sink);
        if (pa_operation* moving
            = pa_context_move_sink_input_by_index(connection_.context(), info.index, sinkIndex_, nullptr, nullptr))
            pa_operation_unref(moving);
    }

    static void streamState(pa_stream*, void* loop)
    {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    static void sinkInfo(pa_context*, const pa_sink_info* info, int eol, void* data)
    {
        auto* self = static_cast<PulseLoopbackCapture*>(data);
        // A nonzero eol marks the end of the list or, when negative, an error; either way the
        // caller in listSinks() must be woken.
        if (eol != 0 || !info) {
            pa_threaded_mainloop_signal(self->connection_.loop(), 0);
            return;
        }
        if (!isCaptureSink(info->name))
            return;
        // The private sink is recognised by its full name and kept out of captureSinks_, which
        // holds those of other captures.
        if (self->sinkName_ == QLatin1String(info->name))
            self->sinkIndex_ = info->index;
        else
            self->captureSinks_.insert(info->index);
    }

    // Serves both the first listing and the query for one new stream. It signals nobody, because
    // no caller waits for either.
    static void streamInfo(pa_context*, const pa_sink_input_info* info, int eol, void* data)
    {
        if (eol == 0 && info)
            static_cast<PulseLoopbackCapture*>(data)->consider(*info);
    }

    static void restoreInfo(pa_context*, const pa_sink_input_info* info, int eol, void* data)
    {
        auto* self = static_cast<PulseLoopbackCapture*>(data);
        if (eol != 0 || !info) {
            pa_threaded_mainloop_signal(self->connection_.loop(), 0);
            return;
        }
        // A stream that has since been moved elsewhere, by the user for instance, fails the first
        // test and stays where it is.
        if (info->sink == self->sinkIndex_ && self->moved_.contains(info->index))
            self->restoring_.insert(info->index, self->moved_.value(info->index));
    }

    // Events carry just an index, so a new sink or stream is asked for in a second request. Change
    // events are ignored: a stream moved off the private sink while the capture runs is not taken
    // again.
    static void event(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* data)
    {
        auto* self = static_cast<PulseLoopbackCapture*>(data);
        const int facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const int kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK) {
            if (kind == PA_SUBSCRIPTION_EVENT_REMOVE)
                self->captureSinks_.remove(index);
            else if (kind == PA_SUBSCRIPTION_EVENT_NEW) {
                if (pa_operation* op
                    = pa_context_get_sink_info_by_index(context, index, &PulseLoopbackCapture::newSink, self))
                    pa_operation_unref(op);
            }
            return;
        }
        if (facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT)
            return;
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            // Forgets the origin of a stream that ended, so moved_ does not grow with every stream
            // that comes and goes.
            self->moved_.remove(index);
        } else if (kind == PA_SUBSCRIPTION_EVENT_NEW) {
            if (pa_operation* op
                = pa_context_get_sink_input_info(context, index, &PulseLoopbackCapture::streamInfo, self))
                pa_operation_unref(op);
        }
    }

    static void newSink(pa_context*, const pa_sink_info* info, int eol, void* data)
    {
        // No test for the private sink is needed, as it exists before the subscription begins.
        if (eol == 0 && info && isCaptureSink(info->name))
            static_cast<PulseLoopbackCapture*>(data)->captureSinks_.insert(info->index);
    }

    // The record stream's data: whole frames go to the callback, a partial
    // frame waits for the rest; holes are silence.
    static void readable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<PulseLoopbackCapture*>(data);
        // Empties everything buffered, since one call may stand for several fragments.
        while (pa_stream_readable_size(stream) > 0) {
            const void* bytes = nullptr;
            size_t size = 0;
            // A size of 0 means the buffer is empty, and then there is nothing to drop. A null
            // pointer with a size above 0 is a hole, which is passed on and must be dropped like
            // data.
            if (pa_stream_peek(stream, &bytes, &size) < 0 || size == 0)
                return;
            self->deliver(static_cast<const char*>(bytes), size);
            pa_stream_drop(stream);
        }
    }

    void deliver(const char* bytes, size_t size)
    {
        const std::size_t before = pending_.size();
        pending_.resize(before + size);
        if (bytes)
            std::memcpy(pending_.data() + before, bytes, size);
        else
            std::memset(pending_.data() + before, 0, size);
        // With 20 bytes pending, 20 / 8 * 8 = 16: two frames go out and 4 bytes wait for the next
        // piece.
        const std::size_t whole = pending_.size() / kFrameBytes * kFrameBytes;
        if (whole == 0)
            return;
        if (onAudio_) {
            // The copy gives the callback properly aligned floats. The block is reused by the next
            // call, so the callback must not keep the pointer.
            block_.resize(whole / sizeof(float));
            std::memcpy(block_.data(), pending_.data(), whole);
            onAudio_(block_.data(), int(whole / kFrameBytes));
        }
        // Whole frames are removed even without a callback, so pending_ keeps less than one frame
        // between calls.
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(whole));
    }

    Connection connection_;
    int mode_ = 0;
    qint64 pid_ = 0;
    AudioCallback onAudio_;
    QString sinkName_;
    uint32_t sinkModule_ = PA_INVALID_INDEX;
    uint32_t loopbackModule_ = PA_INVALID_INDEX;
    uint32_t sinkIndex_ = PA_INVALID_INDEX;
    pa_stream* record_ = nullptr;
    bool running_ = false; // streams seen are taken
    // Below: the PulseAudio thread's while running, the caller's (with the
    // loop locked) in start and stop.
    QSet<uint32_t> captureSinks_; // other captures' sinks
    QHash<uint32_t, uint32_t> moved_; // stream -> the sink it played on
    QHash<uint32_t, uint32_t> restoring_;
    QSet<qint64> tree_; // pid's process tree at the last snapshot
    QElapsedTimer snapshotTimer_;
    std::vector<char> pending_; // bytes not yet delivered (a partial frame)
    std::vector<float> block_; // the frames handed to the callback
};

bool serverReachable()
{
    // Makes a full connection and closes it again on return, so the caller blocks until the server
    // accepts or refuses.
    Connection connection;
    return connection.open(nullptr);
}

struct ClientList {
    pa_threaded_mainloop* loop = nullptr;
    QList<qint64> pids;
};

void clientInfo(pa_context*, const pa_client_info* info, int eol, void* data)
{
    auto* list = static_cast<ClientList*>(data);
    if (eol != 0 || !info) {
        pa_threaded_mainloop_signal(list->loop, 0);
        return;
    }
    // A process with several connections is added once for each; audioApplications() removes the
    // repeats.
    if (const qint64 pid = streamProcess(info->proplist))
        list->pids.append(pid);
}

} // namespace

QString AudioApplication::display() const
{
    return detail.isEmpty() ? name : QStringLiteral("%1 - %2").arg(name, detail);
}

std::unique_ptr<LoopbackCapture> createLoopbackCapture()
{
    // The probe uses a connection of its own. The server may still vanish before start(), which
    // then reports the failure itself.
    if (!serverReachable())
        return nullptr;
    return std::make_unique<PulseLoopbackCapture>();
}

QString loopbackStatus()
{
    return serverReachable() ? QStringLiteral("PulseAudio") : tr("시스템·앱 오디오에는 PulseAudio 서버가 필요합니다");
}

QList<AudioApplication> audioApplications()
{
    Connection connection;
    if (!connection.open(nullptr))
        return {};
    ClientList clients;
    clients.loop = connection.loop();
    {
        Connection::Locker lock(connection.loop());
        // The callback writes to the local list, which is complete and no longer touched once this
        // wait returns.
        connection.wait(pa_context_get_client_info_list(connection.context(), &clientInfo, &clients));
    }
    connection.close();

    const ProcessTable table = ProcessTable::snapshot();
    const QList<qint64> ownList = table.tree(currentProcessId());
    const QSet<qint64> own(ownList.begin(), ownList.end());
    QSet<qint64> listed;
    QList<AudioApplication> out;
    for (qint64 pid : std::as_const(clients.pids)) {
        if (own.contains(pid))
            continue;
        const qint64 root = table.root(pid);
        if (own.contains(root) || listed.contains(root))
            continue;
        // Noted before the name is looked up, so further clients of a nameless root are skipped
        // without another lookup.
        listed.insert(root);
        const QString name = appNameOf(table.paths.value(root));
        if (!name.isEmpty())
            out.append({root, name, QString()});
    }
    std::sort(out.begin(), out.end(), [](const AudioApplication& a, const AudioApplication& b) {
        return a.display().compare(b.display(), Qt::CaseInsensitive) < 0;
    });
    return out;
}

} // namespace tolv::platform
