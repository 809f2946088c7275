#pragma once
// tolv::media::MediaSource: the base of every object that feeds an input
// whose pictures or sound are made outside the engine (a media file, a
// camera, an audio device, a stream, a web page). A source owns what makes
// them and hands the results to two shared sinks: pictures to the media
// cache under the input's key, sound to the one audio ring the mixer keeps
// for that input. It also reports problems as the input's message.
//
// tolv::media::MediaContext is what every source is given: the engine, the
// media cache, the audio mixer and the output size as it was when the
// sources' manager was built.
//
// Threads: a source is made, called and destroyed on the GUI thread.
// deliverFrame, deliverPicture, deliverTimedPicture and withdrawPictures may
// be called from any thread: they read
// only the key and the output size, which never change, and hand the picture
// to the media cache, which takes its own lock. Sound reaches the mixer only
// through the ring, which has its own mutex.

#include "engine/model/audio/audiotypes.h"
#include "media/capturehub.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

class QAudioDevice;
class QVideoFrame;

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
struct InputItem;

namespace audio {
class AudioMixer;
class AudioRing;
} // namespace audio

namespace media {

class PlayClock;

struct MediaContext {
    Engine* engine = nullptr; // not owned
    MediaCache* cache = nullptr; // not owned
    audio::AudioMixer* mixer = nullptr; // not owned: the audio engine's mixer
    QSize outputSize{-1, -1}; // the programme output size when the managers were built
    // What some kinds need besides: the frame clock (video delays take its
    // programme pictures; null when there is none), the master frame rate
    // (titles time their animations by it) and the clock that paces media
    // files (null: real time).
    RenderEngine* render = nullptr; // not owned
    double frameRate = 59.94;
    std::shared_ptr<PlayClock> playClock{};
};

// A picture padded (never scaled) to the aspect of outputSize: when the two
// aspects differ by more than 0.01 the picture is centred on a transparent
// premultiplied RGBA canvas of the output aspect; otherwise it comes back as
// it is, without a copy. Any thread.
QImage padToAspect(const QImage& picture, QSize outputSize);

// Asks for the use of the camera (or, with microphone, the microphone) and
// calls done with the answer. This platform has no permission requests (the
// device node's own permissions decide when it is opened): granted at once
// while an application object exists, refused at once without one. context
// receives a later answer where one comes later. GUI thread.
void withMediaPermission(bool microphone, QObject* context, const std::function<void(bool granted)>& done);

class MediaSource : public QObject {
    Q_OBJECT

public:
    MediaSource(const QUuid& key, const MediaContext& context, QObject* parent = nullptr);
    // Takes the source's registration out of the mixer when it holds a ring;
    // derived classes release what they own before this runs.
    ~MediaSource() override;

    // The input item after every engine state change; nothing by default.
    virtual void apply(const InputItem& item);
    // A position asked for by the engine, in ms; nothing by default.
    virtual void seek(qint64 ms);
    // The input item at every frame tick, for the sources the input source
    // manager keeps; nothing by default.
    virtual void update(const InputItem& item);

    const QUuid& key() const { return key_; }
    const MediaContext& context() const { return context_; }
    // The ring the source writes its sound into; empty until openAudio.
    const std::shared_ptr<audio::AudioRing>& ring() const { return ring_; }
    // Pictures handed to the media cache so far. Any thread.
    quint64 deliveredPictures() const { return delivered_.load(std::memory_order_relaxed); }

protected:
    // Registers the input with the mixer under the source's key, with name
    // shown in the mixer's statistics, and answers the ring to write into.
    // A source registers once: a second call renames nothing and answers the
    // ring it already holds, so the destructor's one removal balances it.
    // Empty without a mixer.
    std::shared_ptr<audio::AudioRing> openAudio(const QString& name);
    // The same with the ring's own start and high-water levels (frames) and
    // its resampling, fixed or following drift (AudioMixer::addSource); they
    // apply to a new ring only.
    std::shared_ptr<audio::AudioRing> openAudio(const QString& name, int target, int highWater, bool fixedResample);
    // The text becomes the input's message; an empty text clears it. GUI thread.
    void reportError(const QString& text);
    // A lease of the capture hub's share of device, its pick written into
    // ring: the input's own channel pick while the engine has the input,
    // else channels. A device that is null, cannot be opened or lacks the
    // picked channels is reported as the input's message; *warned tells
    // whether a lease came with such a message (missing channels). Empty
    // when there is no lease. GUI thread.
    std::shared_ptr<AudioCaptureHub::Lease> openCapture(const QAudioDevice& device,
                                                        std::shared_ptr<audio::AudioRing> ring, DeviceChannels channels,
                                                        bool* warned);
    // The sound of the audio input device that text names (findAudioInput):
    // after the microphone permission, the input's ring is registered under
    // title and *lease becomes openCapture's lease of the device with
    // channels and warned. Without the permission the input says so. GUI
    // thread; lease and warned are the caller's members.
    void openDeviceAudio(const QString& text, const QString& title, DeviceChannels channels,
                         std::shared_ptr<AudioCaptureHub::Lease>* lease, bool* warned);
    // Moves a lease to a new pick (nothing when it has that pick or there is
    // no lease): a missing channel is reported and sets *warned; a pick that
    // fits clears the message the lease had put up.
    void updateChannels(AudioCaptureHub::Lease* lease, DeviceChannels channels, bool* warned);
    // A video frame of the platform's players and cameras, converted to a
    // picture and handed on as deliverPicture does. Invalid frames and frames
    // that do not convert are ignored. The conversion (QVideoFrame::toImage)
    // needs a GUI application object, as the program has.
    void deliverFrame(const QVideoFrame& frame);
    // A decoded picture, padded to the output aspect, becomes the input's
    // newest live frame in the media cache. Null pictures are ignored.
    void deliverPicture(const QImage& picture);
    // A decoded picture due at dueUs on the media cache's live clock and
    // showing for durationUs, padded as above, waits in the cache for the
    // frame tick it is due at (MediaCache::queueLiveFrame).
    void deliverTimedPicture(const QImage& picture, qint64 dueUs, qint64 durationUs);
    // The pictures waiting from fromUs on are not shown after all.
    void withdrawPictures(qint64 fromUs);

private:
    const QUuid key_;
    const MediaContext context_;
    std::shared_ptr<audio::AudioRing> ring_;
    std::atomic<quint64> delivered_{0};
};

} // namespace media
} // namespace tolv
