#pragma once
// tolv::media::WavFileRecorder: records one audio route (the mixer outputs of
// a bus layout, or one input) into 16-bit PCM WAV files at 48 kHz. The sound
// comes from a route tap and is queued under a mutex; every 100 ms the
// queued blocks are written from the recorder's own thread, and the file's
// header is rewritten after every batch, so the file on disk is a valid WAV
// at any moment. Before a part's data would pass 0xFFEFFFFF bytes (the 32-bit
// size fields) the recording goes on in "<name> (2).wav", "<name> (3).wav",
// and so on.
//
// Every file is created exclusively under the first free name: a file that
// exists is never truncated. A write that fails (a full disk) or a part file
// that cannot be made ends the recording: the tap is removed, the file closed
// with a header that matches what was written, and failed() reports why.
// The route's delay is not applied: blocks are written as they arrive.
//
// Threads: construct, start, stop and destroy on one thread (the owner's,
// the GUI thread); the timer and the file run there. The tap runs on the
// audio thread and only copies its block into the queue
// (RouteFileRecorder).

#include "outputs/routefilerecorder.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

namespace tolv::media {

class WavFileRecorder : public RouteFileRecorder {
    Q_OBJECT

public:
    // The most sample bytes one part file holds (1 MiB below 4 GiB).
    static constexpr qint64 kPartLimit = 0xFFEFFFFF;

    WavFileRecorder(AudioEngine& audio, QObject* parent = nullptr);
    // Stops.
    ~WavFileRecorder() override;

    // The path in the same folder with the complete base name and ".wav",
    // native separators.
    static QString pathFor(const QString& path);
    // The header of a file of `channels` channels holding dataBytes of
    // samples: 44 bytes of PCM for 1 or 2 channels, 68 bytes of the
    // extensible format (channel mask 0) for more.
    static QByteArray header(int channels, unsigned dataBytes);
    // A float sample as written: round(x * 32767), halves away from zero,
    // limited to -32767..32767.
    static qint16 sample(float x);

    // Ends a running recording, then records `route` into `path` (".wav"
    // appended when it has another suffix). False with *error when the
    // route carries no sound or the file cannot be made.
    bool start(const QString& path, const audio::AudioRoute& route, QString* error);
    // Removes the tap, writes what is queued and completes the file.
    void stop();

    // The file being written, or the last one (native separators).
    QString file() const;
    int channels() const { return channels_; }
    quint64 framesWritten() const { return framesWritten_; }
    // Tests: a smaller part size than kPartLimit.
    void setPartLimit(qint64 bytes) { partLimit_ = bytes; }

    // The timer's work: writes every queued block and updates the header.
    // A write that fails or a part file that cannot be made ends the
    // recording (failed()).
    void drain() override;

private:
    bool openPart(QString* error);
    bool finishPart();
    void fail(const QString& error);

    QString base_; // folder and name without ".wav" of part 1
    int part_ = 1;
    QFile file_;
    QString lastFile_;
    int channels_ = 2;
    qint64 partBytes_ = 0;
    quint64 framesWritten_ = 0;
    qint64 partLimit_ = kPartLimit;
    bool failed_ = false;
};

} // namespace tolv::media
