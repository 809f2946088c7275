#pragma once
// The state of one LibavOutput, shared by its two source files (the output
// itself and its encoder choice). Not for use outside media/.
//
// Threads: the queue mutex guards the queue, its counts, the flags, the
// finish callback and the error handler; the statistics mutex guards the
// counters, the encoder label, the error, the log and the packet window
// (queue mutex first when both are taken). Everything under "worker only" is
// touched by the worker thread alone.

#include "media/addressmask.h"
#include "media/libavoutput.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libswscale/swscale.h>
}

namespace tolv::media {

// FFmpeg's text for an error code (at most 64 bytes).
QString libavErrorText(int code);

// While it lives, FFmpeg's log lines written on the thread that made it are
// cleaned with mask before they reach the log (a decoder thread's own
// address and secrets). Made and destroyed on that one thread; mask must
// outlive it.
class LibavThreadMask {
public:
    explicit LibavThreadMask(const AddressMask* mask);
    ~LibavThreadMask();
    LibavThreadMask(const LibavThreadMask&) = delete;
    LibavThreadMask& operator=(const LibavThreadMask&) = delete;

private:
    const void* target_; // this thread's log target
};

// The thread count of a software H.264 or HEVC encoder about to open, which
// counts it among the open ones; release gives the share back. Together the
// open encoders use about as many threads as one alone would (one and a half
// per processor thread), so several outputs do not oversubscribe the cores.
int takeEncoderThreads();
void releaseEncoderThreads();

struct LibavOutput::Private {
    struct Item {
        enum Kind { Video, Audio, Finish } kind = Video;
        QImage picture;
        qint64 stamp = 0; // frame index or sample position
        QByteArray audio;
    };

    EncodeConfig config;
    AddressMask mask;
    std::thread worker;
    bool started = false;

    mutable QMutex queueMutex;
    QWaitCondition wake;
    std::deque<Item> queue;
    int queuedPictures = 0;
    qint64 queuedAudioFrames = 0;
    bool open = false;
    bool failed = false;
    bool closing = false;
    bool finishRequested = false;
    std::atomic<bool> aborted{false};
    ResultHandler done;
    ErrorHandler errorHandler;

    mutable QMutex statsMutex;
    Stats stats; // queued is filled in by stats()
    QStringList log;
    std::deque<std::pair<qint64, int>> window; // (elapsed ms, packet bytes)
    QElapsedTimer elapsed;

    // ---- worker only ----
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    std::vector<AVCodecContext*> extraAudio; // split stereo, tracks 2 and on
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    std::vector<AVStream*> extraStreams;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr; // the converted picture, reused
    AVBufferRef* hwDevice = nullptr; // a VAAPI encoder's device and frames
    AVBufferRef* hwFrames = nullptr;
    bool countsAsEncoder = false; // holds a share of the encoder threads
    Crop crop;
    qint64 lastStamp = -1;
    std::vector<float> audioBuffer; // interleaved, from audioHead on
    size_t audioHead = 0; // floats already taken from the front
    qint64 audioTaken = 0; // frames taken since the start
    qint64 audioStamp = 0; // running time stamp in samples

    // Worker steps (libavoutput.cpp).
    void run(ResultHandler opened);
    QString openAll();
    void closeAll();
    void handleVideo(const Item& item);
    void handleAudio(const Item& item);
    bool feedAudio(bool flushing);
    bool writePackets(AVCodecContext* encoder, AVStream* stream);
    bool flushEncoder(AVCodecContext* encoder, AVStream* stream);
    void finishOutput();
    void fail(const QString& message);
    void keepLogLine(const QString& line);
    int channels() const;

    // Encoder choice (libavencoders.cpp).
    QString openVideoEncoder();
    // Frees a video encoder with its hardware frames and thread share.
    void closeVideoEncoder(AVCodecContext** context);
    QString openAudioEncoder(AVCodecContext** context);
};

} // namespace tolv::media
