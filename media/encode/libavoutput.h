#pragma once
// tolv::media::LibavOutput: one FFmpeg output. It turns pictures (RGBX 8888,
// as the render engine's CPU frames are) and interleaved float audio into one
// container file or one network stream (RTMP, RTMPS, SRT, UDP). Each output
// owns one worker thread that does every FFmpeg call of the output: opening
// the encoders and the destination, pixel conversion, encoding and writing.
// Callers only queue data; the queues are bounded, so a stalled destination
// costs bounded memory and never blocks a caller: a live output's queue holds
// 10 pictures and 10 seconds of audio, a file's holds pictures and sound up
// to the configuration's queueBytes (EncodeConfig), the pictures as the
// encoder's converted planes once converted, which a converter thread does
// ahead of the encoder.
//
// FFmpeg's process-wide side (its one-time initialisation, the capture of
// its log lines, the "--probe-ffmpeg" mode) is media/libav.h, which the
// decoders share; a line FFmpeg emits on an output's threads is first
// cleaned of the output's address and secrets (AddressMask) and kept in the
// output's own log (takeLog).
//
// Threads: the static members may be called from any thread. An output's
// members are called from its owner's thread; pushVideo, pushAudio and stats
// may also be called from other threads (audio comes from the audio thread).
// The open, finish and error callbacks run on the worker thread: a caller
// that owns Qt objects passes the results on to its own thread.

#include "media/encode/encodeconfig.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace tolv::media {

// What a pushed picture is made of, when it is an input picture with or
// without something over it (CpuFrame::base): that picture, and the rows
// [overTop, overBottom) drawn over it (none: the picture is the input's).
struct PictureBase {
    QImage input;
    int overTop = 0;
    int overBottom = 0;
};

class LibavOutput {
public:
    struct Stats {
        QString encoder; // the opened video encoder with its label
        QString level; // H.264 level the encoder was opened with, such as "3.2"; empty: the encoder's own
        qint64 framesIn = 0; // pictures offered while open
        qint64 framesWritten = 0; // video packets written
        qint64 framesDropped = 0; // pictures refused by a full queue
        qint64 framesRepeated = 0; // repeats queued (repeatVideo; framesIn counts none)
        qint64 audioFrames = 0; // audio frames handed to the audio encoder
        qint64 bytes = 0; // bytes of all packets written
        // Time spent handing packets to the network or the file, since the
        // output opened: a queue that grows while it stays small is the
        // encoder's, not the connection's.
        qint64 writingMs = 0;
        double kbps = 0; // bit rate over the last two seconds
        int queued = 0; // pictures and repeats waiting now
        qint64 queuedBytes = 0; // what the waiting pictures and sound take now
        qint64 queuePeakBytes = 0; // the most they took since the output opened
        qint64 framesFromPlanes = 0; // pictures encoded from their decoded planes
        qint64 framesPartlyFromPlanes = 0; // of those, pictures with rows drawn over them
        QString error; // the first error; empty while all is well
    };

    using ResultHandler = std::function<void(bool ok, const QString& error)>;
    using ErrorHandler = std::function<void(const QString& error)>;

    // ---- process-wide ----
    // False for "AV1" (any case), which has no encoder; true otherwise.
    static bool hasEncoderFor(const QString& codec);
    // The outputs alive in the process: each output's state lives until the
    // output is destroyed and its worker has ended, and frees its FFmpeg
    // objects when it goes. For leak checks: a failed stream attempt whose
    // output was deleted leaves none behind.
    static int liveCount();
    // Tests: every output's worker calls the gate (when set) before it
    // hands a picture to the video encoder, with the number of pictures
    // handed over before it; a gate that waits makes an encoder slow, at
    // its start or later. An empty function removes it.
    static void setEncodeGate(std::function<void(qint64 encoded)> gate);

    // ---- rules of opening, pure ----
    // The FFmpeg muxer of a configuration: `format` when set, else from the
    // address ("rtmp..." flv, "srt:" and "udp:" mpegts) or the file suffix
    // (mpg vob, mkv matroska, mov, avi, ts mpegts, anything else mp4).
    static QString muxerName(const EncodeConfig& config);
    // The encoded columns of a width x height picture: "Square" the middle
    // min(width, height), "Vertical" the middle 9:16 part, "Original" all;
    // width and offset even.
    struct Crop {
        int x = 0;
        int width = 0;
    };
    static Crop cropOf(int width, int height, const QString& crop);
    // The hardware video encoders whose device this computer has.
    enum HardwareDevice { NoDevice = 0, Nvidia = 1, IntelQsv = 2, Vaapi = 4 };
    static int hardwareDevices();
    // The video encoder candidates of a codec choice, in the order they are
    // tried: a hardware candidate ("name:hw") first when asked for and its
    // device is present, then the software one ("name:sw"); none for AV1.
    static QStringList videoCandidates(const QString& videoCodec, bool hardwareEncoder, int devices);
    // The H.264 level (times ten, 31 for "3.1") an encoder opens with when
    // `asked` is chosen: the lowest level at or above it whose limits carry
    // the picture size, the frame rate, the maximum bit rate and the rate
    // buffer of the profile (`high`: the High profile's larger rate
    // limits); the highest level when none does. Asked 0 or below (no
    // level) answers 0: the encoder picks its own.
    static int fittingH264Level(int asked, int width, int height, double fps, qint64 maxBitRate,
                                qint64 bufferBits, bool high);

    // ---- one output ----
    LibavOutput();
    ~LibavOutput();
    LibavOutput(const LibavOutput&) = delete;
    LibavOutput& operator=(const LibavOutput&) = delete;

    // Copies config and starts the worker, which opens everything and calls
    // opened(ok, error). Without FFmpeg (libav::available), opened(false,
    // reason) is called at
    // once on this thread. An output opens once: a second call does nothing.
    void openAsync(const EncodeConfig& config, ResultHandler opened);
    // Queues a picture of frame index `index` (counted at fpsNum/fpsDen,
    // before frameStep); false when the output is not open or the queue is
    // full (counted as dropped). A live output's queue holds 10 pictures, a
    // file's what its queueBytes allow. The picture's rows are read as RGBX
    // 8888, or as B, G, R bytes for the ARGB32 formats (the compositor's own
    // pictures). base: when its input has decoded planes (yuvtwins.h) of the
    // encoder's matrix, range and size, those are encoded in place of
    // converting the picture, but for the rows drawn over, which alone are
    // converted.
    bool pushVideo(const QImage& picture, qint64 index, const PictureBase& base = {});
    // Queues the picture before once more, at frame index `index`: a slot
    // of the frame clock the live picture missed, so that a file's pictures
    // follow the clock without a hole. It costs no conversion and no memory
    // (the encoder takes the same planes again). False as pushVideo, but not
    // counted: the slot was missed already. With no picture before, the next
    // picture fills the slot.
    bool repeatVideo(qint64 index);
    // Whether pushVideo would take a picture of `bytes` bytes now, and
    // repeatVideo a repeat, without offering one (nothing is counted): a
    // caller that holds pictures back hands them over as the queue frees.
    // Only the worker shortens the queue, so a caller that alone pushes
    // keeps the answer until it pushes.
    bool takesPicture(qint64 bytes) const;
    bool takesRepeat() const;
    // Queues interleaved float frames (audioChannels each) whose first frame
    // is at 48 kHz sample `position` of this output's audio. Gaps become
    // silence, overlaps are cut.
    void pushAudio(const QByteArray& samples, qint64 position);
    // Encodes what is queued, flushes, writes the trailer and closes; done
    // runs on the worker (at once on this thread when the output is not
    // open).
    void finish(ResultHandler done);
    // Stops at once, dropping what is queued; no trailer; waits for the
    // worker (unless called from it).
    void abort();
    Stats stats() const;
    // handler(error) runs on the worker with the first error after a
    // successful open.
    void setErrorHandler(ErrorHandler handler);
    // The collected log lines (at most 2000), leaving the log empty.
    QStringList takeLog();

    struct Private;

private:
    std::shared_ptr<Private> _d; // shared with the worker, which may outlive the output
};

} // namespace tolv::media
