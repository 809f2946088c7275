/*
 * Carries sound from the audio engine's taps to one segment writer per camera. A tap fits each
 * block to the track's channel count and queues it; drain later empties the queues on the caller's
 * thread, dates each block by its sample position and changes segments when one is long enough.
 * The queue is all that the two threads exchange, under the track's mutex. stop removes the taps
 * before the last drain, so nothing arrives while tracks are closed and destroyed.
 */
#include "replay/recordings/replaycameraaudio.h"

#include "audio/audioengine.h"
#include "media/encode/routetap.h"

#include <QtCore/QMutexLocker>

#include <algorithm>

namespace tolv::replay {

namespace {

// At most ten seconds of 480-frame blocks wait; older ones are dropped.
constexpr size_t kMaxQueuedBlocks = 1000;

} // namespace

// Going from 1 channel to 2, the frame {s} becomes {s, 0}; from 4 to 2 the last two are left out.
// Zero or negative counts give an empty result.
std::vector<float> fitChannels(const float* samples, int fromChannels, int frames, int toChannels)
{
    std::vector<float> out(size_t(std::max(frames, 0)) * size_t(std::max(toChannels, 0)), 0.0f);
    const int copied = std::min(fromChannels, toChannels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < copied; ++c)
            out[size_t(i) * size_t(toChannels) + size_t(c)] = samples[size_t(i) * size_t(fromChannels) + size_t(c)];
    }
    return out;
}

ReplayCameraAudio::ReplayCameraAudio(media::AudioEngine& audio) : audio_(audio) {}

ReplayCameraAudio::~ReplayCameraAudio()
{
    stop();
}

// Names the sound file and its index from the same time and camera number, so they stay a pair.
// The caller updates segmentStartMs, and only after success. Each attempt also allows one new
// failure message.
bool ReplayCameraAudio::openSegment(Track& track, qint64 ms, QString* error)
{
    const QString base = segmentBaseName(ms, track.number);
    track.failureLogged = false;
    return track.writer.open(track.folder + u'/' + base + QStringLiteral(".wav"),
                             dataFolder(sessionFolder_) + u'/' + base + QStringLiteral(".wav.aidx"), track.channels,
                             error);
}

void ReplayCameraAudio::start(const QString& sessionFolder, qint64 startMs, qint64 startSample, double startNowMs,
                              const QList<Camera>& cameras)
{
    // Ends the old run while its start values still stand, because draining the queued blocks
    // dates them with these fields.
    stop();
    sessionFolder_ = sessionFolder;
    startSample_ = startSample;
    startNowMs_ = startNowMs;
    failures_.clear();
    for (const Camera& camera : cameras) {
        // An input wins over outputs when a route names both. A route with neither gets no track.
        const bool fromInput = !camera.route.input.isNull();
        if (!fromInput && camera.route.outputs.isEmpty())
            continue;
        auto track = std::make_unique<Track>();
        track->number = camera.number;
        track->folder = camera.folder;
        // One output gives 2 channels, three outputs give 4.
        track->channels = fromInput || camera.route.outputs.size() == 1 ? 2 : 4;
        QString error;
        if (!openSegment(*track, startMs, &error)) {
            qWarning("Replay: camera %d audio cannot be written: %s", camera.number, error.toLocal8Bit().constData());
            continue;
        }
        track->segmentStartMs = startMs;
        // The track lives on the heap, so this pointer stays valid when the unique_ptr moves into
        // tracks_ and when that vector grows. stop removes the tap before the track is destroyed.
        Track* raw = track.get();
        track->tapId = media::addRouteTap(audio_, camera.route,
                                          [raw](const float* samples, int channels, int frames, qint64 position) {
                                              // Copying and fitting happen before the lock, which
                                              // then covers only the queue work.
                                              Block block{position, fitChannels(samples, channels, frames, raw->channels)};
                                              QMutexLocker lock(&raw->mutex);
                                              raw->queue.push_back(std::move(block));
                                              while (raw->queue.size() > kMaxQueuedBlocks)
                                                  raw->queue.pop_front();
                                          });
        tracks_.push_back(std::move(track));
    }
}

void ReplayCameraAudio::drainTrack(Track& track)
{
    std::deque<Block> blocks;
    {
        // Takes the whole queue in one swap, so the audio thread never waits for the disk writes
        // below.
        QMutexLocker lock(&track.mutex);
        blocks.swap(track.queue);
    }
    for (const Block& block : blocks) {
        // 48000 samples after startSample_ is 1000 ms after startNowMs_. As the time comes from
        // the position and not from a count of blocks, dropped blocks do not shift later ones.
        const double x = startNowMs_ + double(block.position - startSample_) * 1000.0 / kSoundRate;
        // Checked before the write, so the block that reaches the limit opens the new segment.
        // Blocks are never split.
        if (x - double(track.segmentStartMs) >= double(kSegmentMs)) {
            track.writer.close();
            // If opening fails the old start stays, so the next block meets the limit again and
            // retries.
            if (openSegment(track, qint64(x), nullptr))
                track.segmentStartMs = qint64(x);
        }
        const int frames = int(block.samples.size() / size_t(track.channels));
        if (!track.writer.append(block.samples.data(), frames, x)) {
            ++failures_[track.number];
            if (!track.failureLogged) {
                track.failureLogged = true;
                qWarning("Replay: camera %d audio write failed", track.number);
            }
        }
    }
}

void ReplayCameraAudio::drain()
{
    for (const auto& track : tracks_)
        drainTrack(*track);
}

// Harmless without tracks, so start and the destructor can call it at any time. The failure counts
// survive until the next start.
void ReplayCameraAudio::stop()
{
    for (const auto& track : tracks_) {
        if (track->tapId != 0) {
            audio_.removeTap(track->tapId);
            track->tapId = 0;
        }
    }
    // Must follow the removal of the taps and precede the closing, or the last queued blocks would
    // be lost.
    drain();
    for (const auto& track : tracks_)
        track->writer.close();
    tracks_.clear();
}

QStringList ReplayCameraAudio::currentFiles() const
{
    QStringList out;
    for (const auto& track : tracks_) {
        // A track whose next segment could not be opened is left out.
        if (track->writer.isOpen())
            out << track->writer.wavPath() << track->writer.indexPath();
    }
    return out;
}

int ReplayCameraAudio::channelsOf(int number) const
{
    for (const auto& track : tracks_) {
        if (track->number == number)
            return track->channels;
    }
    return 0;
}

// Samples are 4-byte floats, so one 2-channel track adds 384000. Tracks count even while their
// writer is closed.
double ReplayCameraAudio::bytesPerSecond() const
{
    double total = 0.0;
    for (const auto& track : tracks_)
        total += double(track->channels) * 4.0 * kSoundRate;
    return total;
}

} // namespace tolv::replay
