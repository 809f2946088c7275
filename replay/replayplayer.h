#pragma once
// tolv::replay::ReplayPlayer: turns the replay channels of the engine's
// replay state into pictures and sound. The engine moves the channels
// (replayplayback.cpp); on every frame tick the player works out which
// recorded picture each channel shows, decodes it on the pool
// "ReplayDecoders" (at most 4 threads) and hands it to the media cache under
// the key of replay input A or B. Channel B follows channel A's transport in
// "AB" mode, C and D always do (quad mode); each keeps its own camera. A
// running event transition cross-fades from the outgoing picture in 16
// steps.
//
// Sound: channels A and B feed the mixer sources "Replay A" and "Replay B"
// with the sound of the session's audio source ("Follow": the channel's
// camera; a camera without recorded sound falls back to the master). At
// speed 1 and above the sound is resampled; slower, with "audio below 100%"
// on, it is time-stretched (pitch kept), reading 64 ms ahead; at 0.05 and
// below, backwards and in fast wind it is silent. A jump of the play head by
// more than 250 ms restarts the sound at the new place. While channel A
// plays a queue the session's background music loops under it.
//
// The replay multiview (renderMultiView): channels A and B (or A to D in
// quad mode) with their tally colours, and the eight camera angles.
//
// Each channel slot decodes at most one picture at a time and keeps at most
// one newer request, which replaces an older waiting one; a request equal to
// the shown one is not decoded again.
//
// Threads: the constructor, the destructor, onTick, syncInputs, setMusic,
// requestAngle and renderMultiView on the GUI thread; decoding on the pool.
// One mutex guards the slots' requests, flags, images and input keys, the
// angle slots and the music; decoding and the hand-over to the media cache
// run outside it.

#include "replay/recordings/replayreader.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QThreadPool>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <array>
#include <memory>
#include <vector>

namespace tolv {

class Engine;
class MediaCache;
class RenderEngine;
struct ReplayState;

namespace audio {
class AudioRing;
class TimeStretch;
} // namespace audio

namespace media {
class AudioEngine;
}

namespace replay {

class ReplayPlayer : public QObject {
    Q_OBJECT

public:
    // What one channel slot is to show.
    struct Request {
        FrameRef frame;
        int camera = 0;
        FrameRef fromFrame; // the picture a running transition comes from
        int fromCamera = 0;
        int mix = -1; // cross-fade step 0 to 15; -1: none
        bool blank = false; // nothing recorded: a small black picture

        // Frames compare by place in the files, not by time.
        bool operator==(const Request& other) const;
    };

    ReplayPlayer(Engine& engine, RenderEngine& render, MediaCache& cache, media::AudioEngine& audio,
                 ReplayReader& reader, QObject* parent = nullptr);
    // Waits up to 3 s for the decoding tasks and removes the mixer sources.
    ~ReplayPlayer() override;

    // The background music: interleaved stereo floats at 48 kHz; played
    // from its start at the next queue.
    void setMusic(const QString& file, std::vector<float> samples);
    QString musicFile() const;

    // The picture a slot (0 A, 1 B, 2 C, 3 D) shows now; null outside.
    QImage channelImage(int slot) const;
    // Paints the replay multiview over the whole image.
    void renderMultiView(QImage& image);
    // The sound source of a slot: 1 to 8 a camera, 9 the master.
    int audioCameraFor(const ReplayState& state, int slot) const;

    // Decoding tasks started so far (slots and angles), for checks.
    int decodesStarted() const;
    QThreadPool& decodePool() { return pool_; }

public slots:
    void onTick();
    // Binds slots A and B to the replay inputs.
    void syncInputs();

private:
    friend struct ReplayPlayerTestAccess;

    struct ChannelSlot {
        QUuid inputKey;
        Request current;
        bool currentValid = false;
        Request pending;
        bool hasPending = false;
        bool busy = false;
        QImage image;
        std::shared_ptr<audio::AudioRing> ring;
        // GUI thread only:
        double lastAudioMs = 0.0;
        bool audioSynced = false;
        int audioSource = 0;
        std::shared_ptr<audio::TimeStretch> stretch;
        bool stretchPrimed = false;
        double stretchReadMs = 0.0;
    };
    struct AngleSlot {
        FrameRef frame;
        bool busy = false;
        QImage image;
    };

    void schedule(int slot, const Request& request);
    void runDecode(int slot, Request request);
    void tickAudio(int slot, double elapsedMs);
    void requestAngle(int camera, qint64 ms);
    QImage decodePicture(const Request& request, QSize size) const;

    Engine& engine_;
    MediaCache& cache_;
    media::AudioEngine& audio_;
    ReplayReader& reader_;
    QThreadPool pool_;
    std::array<ChannelSlot, 4> channelSlots_;
    mutable QMutex mutex_;
    std::array<AngleSlot, 8> angles_;
    QString musicPath_;
    std::vector<float> musicSamples_;
    quint64 musicFrame_ = 0;
    // Engine clock readings: the last refresh of the reader (-1: none yet)
    // and the previous tick (-1 before the first).
    qint64 refreshMs_ = -1;
    qint64 lastTickMs_ = -1;
    int decodes_ = 0; // guarded by mutex_
};

} // namespace replay
} // namespace tolv
