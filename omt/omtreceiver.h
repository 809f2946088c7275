#pragma once
// tolv::omt::OmtReceiver: receives one OMT source. It finds the sender (an
// "omt://" address, a name OMT discovery knows, or the endpoint a paired
// device published), opens one TCP connection for video and metadata and,
// when sound is wanted, a second one for audio, subscribes, decodes the
// newest VMX picture of each read and every FPA1 sound frame into the two
// sinks, tells the sender the tally, quality and preview wish, keeps what
// the sender tells (its information and tally) and reconnects on its own
// until stopped. The network work runs in a worker (ReceiverNet) on a
// thread of the receiver's own named "OMT receiver". A held receiver
// (ReceiverOptions::elsewhereOnly) connects only to addresses elsewhere.
//
// Without libvmx VMX pictures cannot be decoded: they count in badFrames
// and the status says so once; sound still plays.
//
// The operations are virtual so that the media sources' tests can derive
// fake receivers that deliver what they script.
//
// Threads: made, started, stopped and destroyed on the owner's thread (the
// GUI thread). start and stop wait for the network thread: never call them
// from a sink or from a slot connected directly to a signal. The sinks are
// installed before start and called on the network thread. setTally,
// setSuggestedQuality and setPreview are called from the owner's thread
// and posted to the worker (dropped while stopped). The signals are emitted
// on the network thread (queued to receivers on other threads). senderInfo,
// senderTally, peer and stats may be called from any thread.

#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QThread;

namespace tolv::omt {

class ReceiverNet;

// The floors of the two delays.
inline constexpr int kMinRetryMs = 100;
inline constexpr int kMinConnectTimeoutMs = 200;

struct ReceiverOptions {
    QString source; // an "omt://host:port" address or a full name "MACHINE (Source)"
    QString device; // a paired device id, or empty
    bool video = true;
    bool audio = true;
    bool preview = false; // the sender's preview-size video
    Quality quality = Quality::Default;
    int retryMs = 1000; // before the next attempt after a failure; at least kMinRetryMs
    int connectTimeoutMs = 2000; // for one address; at least kMinConnectTimeoutMs
    // A held input's (InputItem::elsewhereOnly): every host the source
    // leads to is looked up once (platform/net/hostlookup.h) and tried only
    // when all its addresses lie elsewhere (platform/net/thiscomputer.h),
    // at the addresses judged; no loopback way to this machine's senders.
    bool elsewhereOnly = false;
};

struct ReceiverStats {
    qint64 videoFrames = 0; // decoded into a picture
    qint64 audioFrames = 0; // decoded
    qint64 droppedFrames = 0; // replaced by a newer one of the same read before decoding
    qint64 badFrames = 0; // another codec than VMX1, or no picture from the decoder
    qint64 bytesReceived = 0;
    qint64 connects = 0; // completed connection set-ups
    double decodeMs = 0; // of the last decoded picture
    int width = 0;
    int height = 0;
    int frameRateN = 0;
    int frameRateD = 1;
    bool alpha = false;
};

class OmtReceiver : public QObject {
    Q_OBJECT

public:
    // A decoded picture, its frame's video header and time stamp (100 ns units).
    using VideoSink = std::function<void(const QImage& picture, const VideoHeader& header, qint64 timestamp)>;
    // Planar float samples (channel c starts at c * samplesPerChannel),
    // channels, samples per channel, rate, time stamp.
    using AudioSink = std::function<void(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                                         qint64 timestamp)>;

    explicit OmtReceiver(QObject* parent = nullptr);
    ~OmtReceiver() override;

    void setVideoSink(VideoSink sink) { videoSink_ = std::move(sink); }
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }

    // Stops what runs, then receives with these options.
    virtual void start(const ReceiverOptions& options);
    // Ends the link and the thread; after it returns no sink runs. Safe
    // when not started.
    virtual void stop();
    virtual void setTally(const Tally& tally);
    virtual void setSuggestedQuality(Quality quality);
    virtual void setPreview(bool preview);

    // What the sender told, the peer ("host:port") of the last connection
    // and the statistics; kept when a connection drops, cleared by start.
    SenderInfo senderInfo() const;
    Tally senderTally() const;
    QString peer() const;
    ReceiverStats stats() const;

signals:
    void connectedChanged(bool connected);
    void statusChanged(const QString& status);
    void senderTallyChanged(bool preview, bool program);
    void senderInfoChanged();

protected:
    void setPeer(const QString& peer);
    const VideoSink& videoSink() const { return videoSink_; }
    const AudioSink& audioSink() const { return audioSink_; }

private:
    friend class ReceiverNet;

    ReceiverOptions options_;
    VideoSink videoSink_;
    AudioSink audioSink_;
    std::atomic<bool> connected_{false};
    mutable QMutex mutex_; // guards the four values below
    SenderInfo senderInfo_;
    std::optional<Tally> senderTally_;
    QString peer_;
    ReceiverStats stats_;
    QThread* thread_ = nullptr;
    ReceiverNet* worker_ = nullptr;
    bool discoveryUse_ = false; // start took a use of discovery
};

} // namespace tolv::omt
