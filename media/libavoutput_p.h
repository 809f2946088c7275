#pragma once
// The state of one LibavOutput, shared by its two source files (the output
// itself and its encoder choice). Not for use outside media/.
//
// Threads: the queue mutex guards the queue, its counts, the flags, the
// finish callback and the error handler; the statistics mutex guards the
// counters, the encoder label, the error, the log and the packet window
// (queue mutex first when both are taken). Everything under "worker only" is
// touched by the worker thread alone, but for the scaler and the picture of
// a conversion under way, which the converter's thread uses until the
// worker's next wait on it returns, and the audio encoders, which the audio
// encoder's thread alone uses while it lives.

#include "media/addressmask.h"
#include "media/libavoutput.h"
#include "media/yuvconvert.h"
#include "media/yuvtwins.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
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

// How x264 or x265 uses a thread share: `threads` is the encoder context's
// thread count (x264's threads; x265's frame threads), `pool` the threads of
// x265's pool (0 for x264). x265 refuses 16 or more frame threads and
// libavcodec warns that more than 16 x264 threads are not recommended, so a
// share from a machine with many processor threads is capped there; x265's
// pool keeps the whole share.
struct SoftwareEncoderThreads {
    int threads = 1;
    int pool = 0;
};
SoftwareEncoderThreads softwareEncoderThreads(bool hevc, int share);

// Converts pushed 32-bit pictures into an encoder's pixel format on a thread
// of its own, one picture at a time, so that converting the next picture
// overlaps encoding the one before (converting a 1080p picture takes about as
// long as x264 keeps the worker for one). Pictures that stay at their size
// into 8-bit 4:2:0 or NV12 go through rgbaToYuv (yuvconvert.h), the rest
// through the scaler.
//
// Threads: start, wait and the destructor are called by the output's worker
// alone. The converter's thread touches the scaler, the source and the frame
// of the job under way, and nothing else, until wait returns; FFmpeg lines
// it writes go to the output's log, cleaned with its mask.
class PictureConverter {
public:
    // The scaler converts the part of width x height (its source size)
    // starting at column x of each picture.
    // fast: the colours rgbaToYuv writes instead of the scaler, when set.
    PictureConverter(LibavOutput::Private* output, SwsContext* scaler, int x, int width, int height,
                     std::optional<YuvColours> fast);
    ~PictureConverter(); // waits for the job under way, then ends the thread
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // Starts converting source into a writable frame; waits for a job under
    // way first. twin: the decoded planes to copy instead, when they fit,
    // but for luma rows `over`, converted from source.
    void start(const QImage& source, AVFrame* into, std::shared_ptr<const YuvTwin> twin, YuvRows over);
    // Returns once no job is under way: 0, or the FFmpeg error code of the
    // job that ended since the last call.
    int wait();

private:
    void run();
    int convert();

    LibavOutput::Private* output_;
    SwsContext* scaler_;
    const std::optional<YuvColours> fast_;
    const int x_;
    const int width_;
    const int height_;
    std::mutex mutex_;
    std::condition_variable wake_;
    QImage source_;
    std::shared_ptr<const YuvTwin> twin_;
    YuvRows over_;
    AVFrame* into_ = nullptr;
    int result_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_; // started last, once the fields above are set
};

// Encodes an output's sound on a thread of its own. AAC encoding of real
// programme sound takes about half a core; on the worker it came after every
// picture's hand-over to the video encoder, and the two together left the
// worker too little room to catch up after a slow moment. The worker hands
// over the frames of each track in order and writes the packets that are
// ready, on its own thread, with the muxer.
//
// Threads: encode, drain, take and the destructor are called by the output's
// worker alone. While the thread lives it alone calls the audio encoders;
// FFmpeg lines it writes go to the output's log, cleaned with its mask.
class AudioEncoder {
public:
    struct Packet {
        size_t track = 0; // 0: the main audio encoder, then the extra ones
        AVPacket* packet = nullptr; // owned by the receiver
    };
    // Frames waiting before encode waits for the thread (about 5 s of one
    // track at 1,024 samples a frame).
    static constexpr size_t kMaxQueued = 256;

    AudioEncoder(LibavOutput::Private* output, std::vector<AVCodecContext*> encoders);
    // Ends the thread after the frame under way; frames and packets still
    // held are freed.
    ~AudioEncoder();
    AudioEncoder(const AudioEncoder&) = delete;
    AudioEncoder& operator=(const AudioEncoder&) = delete;

    // Queues a frame for the encoder of `track`, taking it over; waits while
    // kMaxQueued frames wait.
    void encode(size_t track, AVFrame* frame);
    // Returns once every queued frame is encoded.
    void drain();
    // Appends the packets finished since the last call, in the order they
    // were made, and answers the first FFmpeg error since then (0: none).
    int take(std::vector<Packet>& packets);

private:
    void run();
    int encodeOne(size_t track, AVFrame* frame, std::vector<Packet>& out);

    LibavOutput::Private* output_;
    const std::vector<AVCodecContext*> encoders_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<size_t, AVFrame*>> queue_;
    std::vector<Packet> finished_;
    int error_ = 0;
    bool busy_ = false; // a frame taken from the queue is being encoded
    bool stopping_ = false;
    std::thread thread_; // started last, once the fields above are set
};

struct LibavOutput::Private {
    Private();
    ~Private(); // frees whatever FFmpeg objects are still open
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    struct Item {
        enum Kind { Video, Audio, Finish } kind = Video;
        QImage picture;
        // The decoded planes of pushVideo's base picture, taken when it was
        // pushed (the decoder may reuse the picture once it is let go), and
        // the rows drawn over it.
        std::shared_ptr<const YuvTwin> twin;
        YuvRows over{0, 0};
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
    qint64 queuedPictureBytes = 0;
    // The encoder is starting: the queue may hold startQueueBytes of
    // pictures. Ends once a picture has come out of the encoder and the
    // queue is below its usual depth again.
    bool starting = false;
    std::atomic<bool> firstPictureOut{false};
    qint64 queuedAudioFrames = 0;
    bool open = false;
    bool failed = false;
    bool closing = false;
    bool finishRequested = false;
    bool audioPackets = false; // the audio encoder's thread has packets ready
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
    std::unique_ptr<PictureConverter> converter;
    std::unique_ptr<AudioEncoder> audioEncoder; // while audio encoders are open
    AVPacket* packet = nullptr;
    // Two converted pictures, used in turn: the converter fills one while
    // the other is encoded.
    AVFrame* pictures[2] = {nullptr, nullptr};
    int nextPicture = 0; // the one the next conversion fills
    AVFrame* pending = nullptr; // converted or being converted, not yet sent
    qint64 pendingStamp = 0;
    qint64 picturesEncoded = 0; // handed to the video encoder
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
    // Sends the pending picture to the encoder once its conversion is done.
    void sendPending();
    void encodePicture(AVFrame* picture, qint64 stamp);
    void handleAudio(const Item& item);
    bool feedAudio(bool flushing);
    bool writePackets(AVCodecContext* encoder, AVStream* stream);
    // Writes one packet of the encoder with that time base to the stream;
    // the packet is left empty.
    bool writePacket(AVPacket* packet, AVRational timeBase, AVStream* stream, bool isVideo);
    // Writes the packets the audio encoder's thread has finished.
    bool writeAudioPackets();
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
