#pragma once
// tolv::omt::OmtReceiver: receives one OMT source. Its network side is not
// built yet, so the receiver never connects: start reports once,
// through statusChanged, that receiving is not available, and no picture or
// sound is ever delivered. The interface is the one the media sources use;
// tests derive fake receivers from it that deliver what they script.
//
// Threads: made, started, stopped and destroyed on the GUI thread. The
// sinks are called on the receiver's own thread. setTally,
// setSuggestedQuality and setPreview may be called from the GUI thread while
// the receiver runs. connectedChanged and statusChanged arrive on the GUI
// thread (queued when emitted elsewhere). peer may be called from any thread.

#include "omt/omtcontrol.h"
#include "omt/omtframe.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

namespace tolv::omt {

struct ReceiverOptions {
    QString source; // full name "HOST (Name)" or an omt:// address
    QString device; // a paired device id, or empty
    bool receiveVideo = true;
    bool receiveAudio = true;
    bool preview = false; // the sender's low-bandwidth preview stream
    Quality quality = Quality::Default;
};

class OmtReceiver : public QObject {
    Q_OBJECT

public:
    // A decoded picture, its header and a timestamp (100 ns units).
    using VideoSink = std::function<void(const QImage& picture, const VideoHeader& header, qint64 timestamp)>;
    // Planar float samples (the second plane follows the first after
    // samplesPerChannel floats), channels, samples per channel, rate, timestamp.
    using AudioSink = std::function<void(const float* samples, int channels, int samplesPerChannel, int sampleRate,
                                         qint64 timestamp)>;

    explicit OmtReceiver(QObject* parent = nullptr);
    ~OmtReceiver() override;

    // Set before start.
    void setVideoSink(VideoSink sink) { videoSink_ = std::move(sink); }
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }

    // (Re)starts receiving with the options. This build: reports once that
    // OMT receiving is not available and stays unconnected.
    virtual void start(const ReceiverOptions& options);
    virtual void stop();
    virtual void setTally(const Tally& tally);
    virtual void setSuggestedQuality(Quality quality);
    virtual void setPreview(bool preview);
    // The connected sender's address; empty while unconnected.
    QString peer() const;

signals:
    void connectedChanged(bool connected);
    void statusChanged(const QString& status);

protected:
    void setPeer(const QString& peer);
    const VideoSink& videoSink() const { return videoSink_; }
    const AudioSink& audioSink() const { return audioSink_; }

private:
    VideoSink videoSink_;
    AudioSink audioSink_;
    mutable QMutex peerLock_;
    QString peer_;
    bool reported_ = false;
};

} // namespace tolv::omt
