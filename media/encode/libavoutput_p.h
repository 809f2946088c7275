#pragma once
// The state of one LibavOutput, shared by its two source files (the output
// itself and its encoder choice). Not for use outside media/encode/.
//
// Threads: the queue mutex guards the queue, its counts, the flags, the
// finish callback and the error handler; the statistics mutex guards the
// counters, the encoder label, the error, the log and the packet window
// (queue mutex first when both are taken). Everything under "worker only" is
// touched by the worker thread alone, but for the scaler, which the
// converter's thread alone uses while it lives, and the audio encoders,
// which the audio encoder's thread alone uses while it lives. A queue item
// the converter works on stays in the queue until the converter has
// settled it.

#include "media/addressmask.h"
#include "media/encode/libavoutput.h"
#include "media/encode/yuvconvert.h"
#include "media/libav.h"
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

// The blocks one output's converted planes live in, all of one size, kept
// for the next pictures once the encoder has let go of them. The planes of
// a 1080p 4:2:0 picture take about 3 MB, below the size that gets a mapping
// of its own (platform::mapLargeBlocks); a new block for every picture came
// from the end of a heap, which gives what is freed there beyond its kept
// top back to the system, so that each picture's planes were new memory, a
// page fault for every 4 KiB written. Up to keep() blocks wait for reuse;
// more, freed when a burst of queued pictures has been encoded, go back to
// the system. (FFmpeg's own buffer pool would keep every block a burst
// made until the output ends.)
//
// Threads: take() is called by the converter alone; a block comes back from
// whichever thread lets go of the last reference to its frame. The keeper
// lives until the output and the last of its blocks are gone.
class PlaneBlocks : public std::enable_shared_from_this<PlaneBlocks> {
public:
    static constexpr std::size_t kAlign = 64; // of each block and each plane's rows
    static constexpr std::size_t kKeptBytes = std::size_t(48) << 20;
    static constexpr int kMinKept = 4;

    explicit PlaneBlocks(std::size_t bytes);
    ~PlaneBlocks();
    PlaneBlocks(const PlaneBlocks&) = delete;
    PlaneBlocks& operator=(const PlaneBlocks&) = delete;

    // A reference to a block of bytes(), a kept one when one waits; null
    // when memory is short. The block comes back when the reference goes.
    AVBufferRef* take();
    std::size_t bytes() const { return bytes_; }
    int keep() const { return keep_; }
    int allocations() const { return allocations_.load(std::memory_order_relaxed); }

private:
    static void giveBack(void* opaque, uint8_t* data);

    const std::size_t bytes_;
    const int keep_;
    std::atomic<int> allocations_{0};
    std::mutex mutex_;
    std::vector<uint8_t*> spare_; // under mutex_
};

// Converts the queued 32-bit pictures into the encoder's pixel format on a
// thread of its own, in queue order and ahead of the encoder: each queued
// picture is replaced in its queue item by its converted planes (a third of
// the bytes at 4:2:0), so that a file's queue holds seconds of pictures in
// the memory it is given, and converting overlaps encoding. Pictures that
// stay at their size into 8-bit 4:2:0 or NV12 go through rgbaToYuv
// (yuvconvert.h), the rest through the scaler. It also decides, in the same
// order, which pictures and repeats the encoder takes (frameStep, size,
// rising frame indices).
//
// Threads: made and destroyed by the output's worker. Its thread takes the
// queue mutex to find the next item and to hand the result back, and
// converts without it; it alone touches the scaler. FFmpeg lines it writes
// go to the output's log, cleaned with its mask.
class PictureConverter {
public:
    // The scaler converts the part of width x height (its source size)
    // starting at column x of each picture; the planes are `format` at
    // outWidth x outHeight. fast: the colours rgbaToYuv writes instead of
    // the scaler, when set.
    PictureConverter(LibavOutput::Private* output, SwsContext* scaler, int x, int width, int height,
                     std::optional<YuvColours> fast, int format, int outWidth, int outHeight);
    ~PictureConverter(); // finishes the picture under way, then ends the thread
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

private:
    void run();
    // Under the queue mutex: settles the items from the next one on that
    // need no conversion (sound, repeats, pictures the encoder does not
    // take) and takes the first picture to convert into *job; false when
    // none waits.
    struct Job;
    bool nextJob(Job* job);
    int convert(const QImage& source, AVFrame* into, const YuvTwin* twin, YuvRows over);

    LibavOutput::Private* output_;
    SwsContext* scaler_;
    const std::optional<YuvColours> fast_;
    const int x_;
    const int width_;
    const int height_;
    const int format_;
    const int outWidth_;
    const int outHeight_;
    std::shared_ptr<PlaneBlocks> blocks_; // the planes' memory, kept for the next pictures
    qint64 lastStamp_ = -1; // the last encoded frame index given
    bool stopping_ = false; // under the queue mutex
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

    // Frees an AVFrame.
    struct FrameFree {
        void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    };
    using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

    struct Item {
        // Repeat: the picture before once more, for a frame slot the live
        // picture missed.
        enum Kind { Video, Audio, Finish, Repeat } kind = Video;
        qint64 seq = 0; // the item's place in the order of all items queued
        QImage picture; // until converted
        // The decoded planes of pushVideo's base picture, taken when it was
        // pushed (the decoder may reuse the picture once it is let go), and
        // the rows drawn over it; until converted.
        std::shared_ptr<const YuvTwin> twin;
        YuvRows over{0, 0};
        qint64 stamp = 0; // frame index or sample position
        QByteArray audio;
        qint64 bytes = 0; // what the item counts in queuedBytes
        // Set by the converter: the item is settled. Its planes, or no
        // planes and `skip` when the encoder does not take it, or the
        // FFmpeg error of its conversion; `encodedStamp` the encoder's
        // frame index.
        bool ready = false;
        bool skip = false;
        int convertError = 0;
        qint64 encodedStamp = 0;
        FramePtr frame;
    };

    EncodeConfig config;
    AddressMask mask;
    std::thread worker;
    bool started = false;

    mutable QMutex queueMutex;
    QWaitCondition wake; // the worker: an item is ready, sound packets, closing
    QWaitCondition convertWake; // the converter: a picture or repeat was queued
    std::deque<Item> queue;
    qint64 frontSeq = 0; // seq of the queue's first item
    qint64 nextSeq = 0; // seq of the next item queued
    qint64 convertSeq = 0; // the first item the converter has not settled
    int queuedPictures = 0; // pictures and repeats
    qint64 queuedBytes = 0; // of the queued pictures (converted or not) and sound
    qint64 queuePeakBytes = 0;
    qint64 queuedAudioFrames = 0;
    bool open = false;
    bool failed = false;
    bool closing = false;
    bool finishRequested = false;
    bool audioPackets = false; // the audio encoder's thread has packets ready
    std::atomic<bool> aborted{false};
    ResultHandler done;
    ErrorHandler errorHandler;

    // Under the queue mutex: the queued item of that seq, null once it left.
    Item* itemAt(qint64 seq);
    // Under the queue mutex: the worker may take the first item now.
    bool frontReady() const;
    // Under the queue mutex: queues an item with the next seq.
    void enqueue(Item item);
    // Under the queue mutex: the queue takes a picture of `bytes`, or a
    // repeat, now (a file's by its bytes, a live output's by its count).
    bool roomForPicture(qint64 bytes) const;
    bool roomForRepeat() const;

    mutable QMutex statsMutex;
    Stats stats; // queued is filled in by stats()
    QStringList log;
    std::deque<std::pair<qint64, int>> window; // (elapsed ms, packet bytes)
    QElapsedTimer elapsed;

    // ---- worker only ----
    qint64 writingNs = 0; // inside av_interleaved_write_frame since the open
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
    // The last picture handed to the video encoder, for repeats; the frame
    // indices of repeats that came before any picture, which the first
    // picture takes.
    FramePtr lastPicture;
    std::vector<qint64> earlyRepeats;
    qint64 picturesEncoded = 0; // handed to the video encoder
    AVBufferRef* hwDevice = nullptr; // a VAAPI encoder's device and frames
    AVBufferRef* hwFrames = nullptr;
    bool countsAsEncoder = false; // holds a share of the encoder threads
    Crop crop;
    std::vector<float> audioBuffer; // interleaved, from audioHead on
    size_t audioHead = 0; // floats already taken from the front
    qint64 audioTaken = 0; // frames taken since the start
    qint64 audioStamp = 0; // running time stamp in samples

    // Worker steps (libavoutput.cpp).
    void run(ResultHandler opened);
    QString openAll();
    void closeAll();
    void handleVideo(Item& item);
    void handleRepeat(const Item& item);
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
    // Keeps the destination open for config.closeHoldMs after the trailer
    // (cut short by an abort).
    void holdOpen();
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
