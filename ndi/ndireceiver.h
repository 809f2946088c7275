#pragma once
// tolv::ndi::NdiReceiver: receives one NDI source. start looks for the NDI
// runtime (ndiruntime.h); this build has no receive path over it, so the
// receiver goes to state Unavailable with the runtime's problem (kind 3 and
// the file looked for when the runtime is not installed) and delivers
// nothing. The interface is the one the media sources use; tests derive
// fake receivers from it that deliver what they script.
//
// Threads: made, started, stopped and destroyed on the GUI thread. The
// sinks are called on the receiver's own thread. setTally may be called
// from the GUI thread at any time: it stores the tally for the receiving
// thread. state, problem, source and stats may be read from any thread.
// stateChanged and formatChanged arrive on the GUI thread (queued when
// emitted on the receiving thread).

#include "ndi/ndiruntime.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace tolv::ndi {

enum class ReceiverState : int { Stopped = 0, Unavailable = 1, Connecting = 2, NoSource = 3, Receiving = 4 };

// "Stopped", "Unavailable", "Connecting", "NoSource", "Receiving".
QString stateName(ReceiverState state);

struct SourceInfo {
    QString name;
    QString address;
    bool operator==(const SourceInfo&) const = default;
};

struct ReceiveStats {
    qint64 videoFrames = 0;
    qint64 audioFrames = 0;
    qint64 droppedVideoFrames = 0;
    bool operator==(const ReceiveStats&) const = default;
};

struct VideoFrame {
    int width = 0;
    int height = 0;
    int frameRateN = 0;
    int frameRateD = 1;
    qint64 timestamp = 0;
};

struct AudioFrame {
    int sampleRate = 0;
    int channels = 0;
    int samplesPerChannel = 0;
    int channelStrideBytes = 0; // bytes from one plane to the next
    const float* data = nullptr; // planar float
    qint64 timestamp = 0;
};

struct ReceiverOptions {
    QString sourceName;
    QString url;
    bool lowBandwidth = false;
    bool receiveVideo = true;
    bool receiveAudio = true;
    QString receiverName;
    // A source name to the address to connect to (empty: not known).
    std::function<QString(const QString& name)> resolve;
};

class NdiReceiver : public QObject {
    Q_OBJECT

public:
    using VideoSink = std::function<void(const QImage& picture, const VideoFrame& frame)>;
    using AudioSink = std::function<void(const AudioFrame& frame)>;

    explicit NdiReceiver(QObject* parent = nullptr);
    ~NdiReceiver() override;

    // Set before start.
    void setVideoSink(VideoSink sink) { videoSink_ = std::move(sink); }
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }

    virtual void start(const ReceiverOptions& options);
    // Ends receiving and waits for the receiving thread; state Stopped.
    virtual void stop();
    virtual void setTally(bool program, bool preview);

    ReceiverState state() const { return ReceiverState(state_.load()); }
    Problem problem() const;
    SourceInfo source() const;
    ReceiveStats stats() const;

signals:
    void stateChanged(tolv::ndi::ReceiverState state);
    void formatChanged(int width, int height, int frameRateN, int frameRateD);

protected:
    // Stores the state and, when it changed, emits stateChanged. Any thread.
    void setState(ReceiverState state);
    void setProblem(const Problem& problem);
    void setSource(const SourceInfo& source);
    void setStats(const ReceiveStats& stats);
    const VideoSink& videoSink() const { return videoSink_; }
    const AudioSink& audioSink() const { return audioSink_; }

private:
    VideoSink videoSink_;
    AudioSink audioSink_;
    std::atomic<int> state_{int(ReceiverState::Stopped)};
    mutable QMutex lock_;
    Problem problem_;
    SourceInfo source_;
    ReceiveStats stats_;
};

} // namespace tolv::ndi

Q_DECLARE_METATYPE(tolv::ndi::ReceiverState)
