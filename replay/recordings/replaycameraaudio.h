#pragma once
// tolv::replay::ReplayCameraAudio: the sound of each replay camera beside
// its pictures - the sound of the input a camera shows, or the sound
// selection of the output it records - in float WAV segments with sound
// indexes (replaystorage.h) numbered like the camera, so that a replay of
// one camera can play that camera's own sound. The replay recorder starts
// it with its cameras, drains it on every frame tick and stops it.
//
// An input route records 2 channels; an output route 2 for one output and
// 4 for two or more (the first two outputs). A segment ends after 20
// minutes of sound; a segment that cannot be opened leaves that camera
// silent (at start its sound is dropped with a warning in the application
// log). A sound write that comes up short is counted and logged once per
// segment.
//
// Threads: the taps run on the audio engine's thread and only copy and
// queue under their track's mutex; every member runs on the GUI thread. The
// track list changes only in start and stop, before the taps exist and after
// they are removed.

#include "audio/audioroutes.h"
#include "replay/recordings/replaystorage.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace tolv::media {
class AudioEngine;
}

namespace tolv::replay {

// `frames` frames of `fromChannels` interleaved channels fitted to
// `toChannels`: the first min(from, to) channels of each frame, silence in
// the rest.
std::vector<float> fitChannels(const float* samples, int fromChannels, int frames, int toChannels);

class ReplayCameraAudio {
public:
    struct Camera {
        int number = 1; // 1 to 8
        audio::AudioRoute route;
        QString folder; // the camera's storage folder
    };

    explicit ReplayCameraAudio(media::AudioEngine& audio);
    ~ReplayCameraAudio();
    ReplayCameraAudio(const ReplayCameraAudio&) = delete;
    ReplayCameraAudio& operator=(const ReplayCameraAudio&) = delete;

    // Ends any previous run, then opens one segment and one tap per camera
    // whose route names an input or an output. A block's time is startNowMs
    // plus its distance from startSample at 48 kHz.
    void start(const QString& sessionFolder, qint64 startMs, qint64 startSample, double startNowMs,
               const QList<Camera>& cameras);
    // Writes every queued block.
    void drain();
    // Removes the taps, writes what is queued, closes every segment.
    void stop();

    // The sound and sound index files being written (absolute paths).
    QStringList currentFiles() const;
    // Channels recorded for a camera, 0 without a track.
    int channelsOf(int number) const;
    // Sum over the tracks of channels x 4 x 48000.
    double bytesPerSecond() const;
    // Sound writes of a camera that came up short since the last start.
    int failedWrites(int number) const { return failures_.value(number); }

private:
    struct Block {
        qint64 position = 0;
        std::vector<float> samples;
    };
    struct Track {
        int number = 1;
        int channels = 2;
        QString folder;
        int tapId = 0;
        AudioSegmentWriter writer;
        qint64 segmentStartMs = 0;
        bool failureLogged = false; // in this segment
        QMutex mutex;
        std::deque<Block> queue; // guarded by mutex
    };

    void drainTrack(Track& track);
    bool openSegment(Track& track, qint64 ms, QString* error);

    media::AudioEngine& audio_;
    QString sessionFolder_;
    qint64 startSample_ = 0;
    double startNowMs_ = 0.0;
    std::vector<std::unique_ptr<Track>> tracks_;
    QHash<int, int> failures_; // camera number to short writes
};

} // namespace tolv::replay
