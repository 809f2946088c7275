#pragma once
// tolv::media::RouteFileRecorder: the part the file recorders of one audio
// route (WavFileRecorder, Mp3FileRecorder) share. Their route tap shapes
// every block into the recording's channels on the audio thread and queues
// it under a mutex (at most kMaxBlocks; beyond that the oldest are dropped
// and counted); a 100 ms timer on the owner's thread hands the queue to
// drain(), which the recorder implements. stopTap removes both; a recorder
// reports that it stopped by itself through failed(), once, queued. Both
// make their part files through createPart and tell the operator of the
// same failures in the same (translated) texts.
//
// Threads: construct, start, stop and destroy on one thread (the GUI
// thread), where the timer and drain() run. Only the tap runs on the audio
// thread. framesDropped() may be called from any thread.

#include "audio/audioroutes.h"

#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <deque>
#include <mutex>
#include <vector>

namespace tolv::media {

class AudioEngine;

class RouteFileRecorder : public QObject {
    Q_OBJECT

public:
    // Blocks that wait at most (30 s of 480-frame blocks).
    static constexpr std::size_t kMaxBlocks = 3000;

    // Frames lost because the queue was full.
    qint64 framesDropped() const;

    // The timer's work: takes the queued blocks and writes them.
    virtual void drain() = 0;

signals:
    // The recording stopped by itself; sent through the event loop, once.
    void failed(const QString& error);

protected:
    // Turns a tap block of `channels` channels and `frames` frames into
    // `out` channels a frame; runs on the audio thread.
    using Shape = std::vector<float> (*)(const float* samples, int channels, int frames, int out);

    RouteFileRecorder(AudioEngine& audio, QObject* parent);
    // Removes the tap.
    ~RouteFileRecorder() override;

    // Installs the tap of `route`, its blocks shaped into `channels`
    // channels, and starts the timer.
    void startTap(const audio::AudioRoute& route, int channels, Shape shape);
    // Removes the tap (once this returns no block arrives) and stops the timer.
    void stopTap();
    // The queued blocks, the queue left empty.
    std::deque<std::vector<float>> takeQueue();
    // Empties the queue and its count of dropped frames.
    void clearQueue();
    // Sends failed(error) through the event loop.
    void announceFailure(const QString& error);
    // Creates and opens part `part` of the recording named from `stem` with
    // the suffix `ext` under its first free name (createFreeFile,
    // freefile.h): the path, or an empty text with *error (when given)
    // saying which file cannot be written.
    static QString createPart(const QString& stem, const QString& ext, int part, QFile* file, QString* error);
    // The operator's texts of a route without sound and of a write that
    // failed (the file's name).
    static QString noSoundText();
    static QString writeFailedText(const QString& fileName);

    AudioEngine& audio_;

private:
    void push(const float* samples, int channels, int frames);

    int tapId_ = 0;
    int tapChannels_ = 2;
    Shape shape_ = nullptr;
    QTimer timer_;
    mutable std::mutex mutex_;
    std::deque<std::vector<float>> queue_;
    qint64 dropped_ = 0;
};

} // namespace tolv::media
