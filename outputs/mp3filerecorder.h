#pragma once
// tolv::media::Mp3FileRecorder: records one audio route into an MP3 file at
// 48 kHz with LAME (media/lameruntime.h), at a constant bit rate of 128, 192,
// 256 or 320 kbit/s, mono or stereo. Before a part would pass 4 GiB the
// recording goes on in "<name> (2).mp3", "<name> (3).mp3", and so on; every
// part is created exclusively under the first free name, so a file that
// exists is never truncated. The route's delay is applied at the start: a
// positive delay begins the file with that much silence, a negative one
// skips that much of the first sound.
//
// Every part begins with a placeholder frame that LAME's information tag
// (length and seek table) replaces when the part is finished. An encoder
// error, a failed write (a full disk) or a part that cannot be made stops
// the encoding and emits failed() once; the file stays open until stop(),
// which finishes it as far as it goes.
//
// Threads: construct, start, stop and destroy on one thread (the GUI
// thread), where the 100 ms timer encodes and writes. Only the tap runs on
// the audio thread: it converts its block to the recording's channels and
// queues it (RouteFileRecorder). framesDropped() may be called from any
// thread.

#include "outputs/lameruntime.h"
#include "outputs/routefilerecorder.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <vector>

namespace tolv::media {

class Mp3FileRecorder : public RouteFileRecorder {
    Q_OBJECT

public:
    // The most bytes one part file holds (1 MiB and 1 byte below 4 GiB).
    static constexpr qint64 kPartLimit = 4293918719;

    Mp3FileRecorder(AudioEngine& audio, QObject* parent = nullptr);
    // Stops.
    ~Mp3FileRecorder() override;

    // The bit rate recorded for a request: 192 for 0 or less, else the
    // nearest of 128, 192, 256 and 320 (the lower on a tie).
    static int clampKbps(int kbps);

    // Ends a running recording, then records `route` into `path` (".mp3"
    // appended when it has another suffix) at clampKbps(kbps). False with
    // *error when the route carries no sound, LAME is unavailable, or the
    // file or the encoder cannot be made.
    bool start(const QString& path, const audio::AudioRoute& route, int kbps, QString* error);
    // Removes the tap, encodes what is queued and finishes the file.
    void stop();

    bool isRecording() const { return handle_ != nullptr; }
    // The part being written (native separators).
    QString currentFile() const { return current_; }
    // The files written, in order.
    QStringList parts() const { return parts_; }
    int channels() const { return channels_; }
    int kbps() const { return kbps_; }
    qint64 framesEncoded() const { return framesEncoded_; }
    qint64 bytesWritten() const { return totalBytes_; }
    // The first error; empty while all is well.
    QString error() const { return error_; }
    // Tests: a smaller part size than kPartLimit.
    void setPartLimit(qint64 bytes) { partLimit_ = bytes; }

    // The timer's work: encodes and writes every queued block.
    void drain() override;

private:
    bool open(const QString& path, int channels, int kbps, int delayMs, QString* error);
    bool openPart(QString* error);
    bool finishPart();
    void encode(const float* samples, qint64 frames);
    bool writeMp3(const unsigned char* data, int size);
    void fail(const QString& error);

    const lame::Api* api_ = nullptr;
    lame::Handle handle_ = nullptr;
    QString path_; // folder and name without ".mp3" of part 1
    QString current_;
    QStringList parts_;
    int part_ = 1;
    QFile file_;
    int channels_ = 2;
    int kbps_ = 192;
    qint64 skipFrames_ = 0;
    qint64 framesEncoded_ = 0;
    qint64 partBytes_ = 0;
    qint64 totalBytes_ = 0;
    qint64 partLimit_ = kPartLimit;
    QString error_;
    std::vector<unsigned char> buffer_;
};

} // namespace tolv::media
