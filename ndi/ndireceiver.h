#pragma once
// tolv::ndi::NdiReceiver: receives one NDI source on a thread of its own
// ("NDI receiver") through the NDI backend (ndibackend.h): it makes the
// backend's receiver, keeps reconnecting (every retryMs, the address asked
// of the options' resolver again each time), captures in 20 ms waits,
// converts a video frame into a picture only when no newer one waits
// (ndiimage.h), hands pictures and sound to the two sinks, sends the
// input's tally once per change and again after every reconnection, checks
// the connection every 200 ms and keeps statistics. Without a usable
// backend it goes to Unavailable with the backend's problem and ends.
//
// start, stop and setTally are virtual so that the media sources' tests
// can derive receivers that deliver what they script.
//
// Threads: made, started, stopped and destroyed on the GUI thread; start
// and stop join the receiving thread, so a sink may run until they return.
// The sinks are set before start and called on the receiving thread; they
// copy what they keep (the frame's data is freed after they return).
// setTally may be called from any thread. state, problem, source and stats
// may be read from any thread. stateChanged and formatChanged are emitted
// on the receiving thread (queued to receivers on other threads).

#include "ndi/ndibackend.h"

#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace tolv {
class Clock;
}

namespace tolv::ndi {

enum class ReceiverState : int { Stopped = 0, Unavailable = 1, Connecting = 2, NoSource = 3, Receiving = 4 };

// "Stopped", "Unavailable", "Connecting", "NoSource", "Receiving"; empty for
// any other value.
QString stateName(ReceiverState state);

// Whether a sender address ("ip:port", "[v6]:port") is a literal address
// elsewhere (platform::net::isElsewhereAddress): what a held receiver
// (ReceiverOptions::elsewhereOnly) connects to.
bool isElsewhereSenderAddress(const QString& url);

// Counters since the last start.
struct ReceiverStats {
    qint64 videoFrames = 0; // pictures delivered to the video sink
    qint64 audioFrames = 0; // audio frames received
    qint64 skippedFrames = 0; // not converted because newer ones waited
    qint64 droppedFrames = 0; // video frames the runtime reports dropped
    qint64 connects = 0;
    qint64 reconnects = 0; // failed receiver creations and reconnection attempts
    int width = 0;
    int height = 0;
    int frameRateN = 0;
    int frameRateD = 1;
    double fps = 0; // pictures delivered a second, over at least one second
    quint32 fourcc = 0;
    bool alpha = false;
    int audioChannels = 0;
    int audioSampleRate = 0;
    bool tallyProgram = false; // the tally last sent
    bool tallyPreview = false;
    bool operator==(const ReceiverStats&) const = default;
};

class NdiReceiver : public QObject {
    Q_OBJECT

public:
    // The picture and its frame record (whose data pointer is null: the
    // frame is freed by then).
    using VideoSink = std::function<void(const QImage& picture, const VideoFrame& frame)>;
    using AudioSink = std::function<void(const AudioFrame& frame)>;

    explicit NdiReceiver(QObject* parent = nullptr);
    ~NdiReceiver() override;

    void setVideoSink(VideoSink sink) { videoSink_ = std::move(sink); }
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }
    // The time source of the receiving thread (milliseconds; a steady clock
    // unless set). Set before start; read on the receiving thread only.
    void setClock(std::shared_ptr<const Clock> clock);

    // Stops what runs, clears the problem, takes the options' source,
    // zeroes the statistics and receives on a new thread.
    virtual void start(const ReceiverOptions& options);
    // Ends receiving and joins the thread; state Stopped (no signal). Safe
    // when not started.
    virtual void stop();
    // Stored for the receiving thread, which sends the last one given.
    virtual void setTally(bool program, bool preview);

    ReceiverState state() const { return ReceiverState(state_.load()); }
    Problem problem() const;
    Source source() const;
    ReceiverStats stats() const;

    // Stores the state and emits stateChanged when it changed. Any thread.
    void setState(ReceiverState state);

signals:
    void stateChanged(tolv::ndi::ReceiverState state);
    void formatChanged(int width, int height, int frameRateN, int frameRateD);

protected:
    void setProblem(const Problem& problem);
    void setSource(const Source& source);
    const VideoSink& videoSink() const { return videoSink_; }
    const AudioSink& audioSink() const { return audioSink_; }

private:
    void run(const ReceiverOptions& options, const Clock& clock);
    void join();

    VideoSink videoSink_;
    AudioSink audioSink_;
    std::shared_ptr<const Clock> clock_;
    QThread* thread_ = nullptr;
    std::atomic<bool> stop_{false};
    std::atomic<int> state_{int(ReceiverState::Stopped)};
    std::atomic<quint32> tally_{0}; // bit 0 programme, bit 1 preview, bit 2 once any tally was given
    std::atomic<quint64> tallyGeneration_{0};
    mutable QMutex mutex_; // guards the three below
    Problem problem_;
    Source source_;
    ReceiverStats stats_;
};

} // namespace tolv::ndi

Q_DECLARE_METATYPE(tolv::ndi::ReceiverState)
