#pragma once
// tolv::call::ReturnVideoHub: the small return pictures that call guests,
// remote camera operators and screen senders see - an output, the preview or
// one input - made from the output frames and written into each call
// session's return-video buffer.
//
// Return pictures travel as the encoders of the call pages take them: 8-bit
// 4:2:0 planes (BT.601, limited range), 1.4 MB at 1280x720 where 32-bit
// pixels would be 3.7 MB.
//
// The return-video buffer of a session (little-endian 32-bit words, W x H its
// frame size): a 64-byte header (the magic "ZCVI", the slot count 3, the slot
// size 16 + returnPictureBytes(W, H), W, H, the format "I420", the rest
// zero) and three slots. A slot holds the frame's sequence number (written
// last, after a full barrier), its width w and height h (at most W and H),
// the luma row length w, then the planes packed at the frame's own size: h
// rows of w luma bytes, then (h + 1) / 2 rows of (w + 1) / 2 bytes of U, and
// as many of V. A reader told (slot, sequence, w, h) skips the slot when its
// first word is no longer that sequence number.
//
// Sessions that want the same picture at the same size share one feed, one
// sink of the output frames. A feed thins the frames to the return rate (a
// frame a step after the last one sent; where the frame is one input's
// picture whole and alone, a clip or a call, each new picture goes on the
// first frame that shows it: a frame sooner than the step while the last
// two sends keep to the rate, or once after a picture went a frame late,
// and a still picture again at half the rate),
// keeps at most one job in flight (later frames are dropped, never queued),
// hands each kept frame's picture, shared, to a pool of at most two threads
// that scales and converts it (the GUI thread copies no pixels) and writes
// it, then notifies each session by a queued call on its own thread. Feeds
// that get the same frame (picture and frame number) at the same size
// (outputs that show the same mix, a route of the programme beside an output
// of it) convert it once: the hub keeps the newest conversions, and a second
// job waits for the first.
//
// Threads: the hub lives on the GUI thread with the output frames;
// subscribe, unsubscribe, onFrame and the destructor run there. Jobs run on
// the hub's pool. A VideoTarget is written by jobs and by its session, always
// under its mutex; writeFrame and makeReturnPicture may run on any thread
// (the conversion spreads its rows over the global thread pool).

#include "engine/model/outputstate.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tolv {

class OutputFrames;
struct CpuFrame;

namespace call {

// Bytes of the planes of a w x h picture: w x h + 2 x ((w + 1) / 2) x ((h + 1) / 2).
qint64 returnPictureBytes(int w, int h);
// Bytes of a return-video buffer of frame size w x h: 64 + 3 x (16 +
// returnPictureBytes(w, h)).
qint64 videoBufferSize(int w, int h);
// Where slot 0, 1 or 2 starts: 64 + slot x (16 + returnPictureBytes(w, h)).
qint64 videoSlotOffset(int w, int h, int slot);
// Writes the 64-byte header of a new buffer of frame size w x h.
void writeVideoBufferHeader(uchar* buffer, int w, int h);

// A return picture as the slots hold it: the three planes, packed, of a
// width x height picture (empty for none).
struct ReturnPicture {
    int width = 0;
    int height = 0;
    QByteArray planes;
    bool isNull() const { return planes.isEmpty(); }
};

// The picture scaled to exactly `size` (aspect ratio ignored, bilinear, each
// halving of a side by two first averaged in pairs) and converted, with the
// current time stamped into it when `stamp` is set. Any format: 32-bit ones
// are read as they are (alpha is not read, so premultiplied pixels give their
// colour over black); others are converted to 32 bits first. Null for a null
// picture or an empty size. The planes go into `reuse` when it is of their
// size and held by nobody else (no fresh memory a picture).
ReturnPicture makeReturnPicture(const QImage& image, QSize size, bool stamp, QByteArray reuse = QByteArray());

// One session's end of the return video.
struct VideoTarget {
    QMutex mutex;              // guards every field below
    uchar* buffer = nullptr;   // the session's buffer; null while there is none (frames are dropped)
    int slotWidth = 0;         // W
    int slotHeight = 0;        // H
    int nextSlot = 0;          // 0 to 2: where the next frame goes
    int sequence = 0;          // frames written so far; never reset
    bool stamp = false;        // draw a time stamp into every frame
    QPointer<QObject> receiver; // on whose thread notify runs
    std::function<void(int slot, int sequence, int w, int h)> notify;
};

class ReturnVideoHub : public QObject {
    Q_OBJECT

public:
    // frameRate: the master frame rate, from which the return rate follows.
    ReturnVideoHub(OutputFrames* frames, double frameRate, QObject* parent = nullptr);
    // Removes every sink, then waits for the running jobs.
    ~ReturnVideoHub() override;

    // Return pictures of output 1 to 4 at the size, at the return rate. 0 (and
    // nothing done) for another output, an empty size or no output frames.
    int subscribe(int output, QSize size, std::shared_ptr<VideoTarget> target);
    // Return pictures of a route at the size, at most about maxFps a second.
    // 0 for an empty size or no output frames.
    int subscribeRoute(const OutputRoute& route, QSize size, double maxFps, std::shared_ptr<VideoTarget> target);
    // Ends a subscription (an unknown id does nothing). A job already under
    // way may still write one frame to its target.
    void unsubscribe(int id);

    // Writes a picture into the target's next slot and queues its
    // notification; drops it when the target has no buffer, the picture is
    // null or larger than the slots.
    static void writeFrame(const ReturnPicture& picture, VideoTarget& target);

    // A frame of the feed with that key (the sink callback of every feed).
    void onFrame(const QString& key, const CpuFrame& frame);

    // The master rate / 30 rounded (halves up), at least 1.
    static int frameDivider(double frameRate);
    // A route's frame step for maxFps: rate / max(maxFps, 1) - 0.01 rounded
    // up, at least 1.
    static int routeFrameStep(double frameRate, double maxFps);

    int divider() const { return divider_; }
    double returnFps() const { return frameRate_ / divider_; }
    int feedCount() const { return int(feeds_.size()); }
    // Pictures converted so far (shared ones once).
    quint64 conversionsMade() const { return conversionsMade_.load(); }
    // Waits until no job runs (tests and benchmarks).
    void waitForJobs();

private:
    struct Feed {
        QSize size;
        int step = 0; // 0: the hub's divider
        int sinkId = 0;
        quint64 counter = 0;
        quint64 lastSent = 0;     // the counter of the last frame a job took, + 1; 0 before the first
        quint64 sentBefore = 0;   // the same of the one before it
        qint64 lastWhole = 0;     // the cache key of the last frame's whole input picture, 0 for none
        qint64 sentWhole = 0;     // the same of the last frame sent
        bool catchUp = false;     // the last one sent came a frame after its picture: the next may go sooner
        std::shared_ptr<std::atomic_bool> busy = std::make_shared<std::atomic_bool>(false);
        QMap<int, std::shared_ptr<VideoTarget>> targets; // by subscription id, in order
    };

    // A conversion that feeds share: the first job to want it makes it, the
    // others wait for it.
    struct Conversion {
        qint64 imageKey = 0;
        quint64 frameNumber = 0;
        QSize size;
        bool stamp = false;
        std::once_flag made;
        ReturnPicture picture;
        QByteArray spare; // the planes of the conversion this one pushed out
    };
    struct Conversions {
        QMutex mutex;
        std::vector<std::shared_ptr<Conversion>> newest; // at most kConversions, newest last
        std::shared_ptr<Conversion> find(const QImage& image, quint64 frameNumber, QSize size, bool stamp);
    };

    int addSubscription(const QString& key, QSize size, int step, std::shared_ptr<VideoTarget> target,
                        const std::function<int(std::function<void(const CpuFrame&)>)>& addSink);
    void runJob(const QImage& image, quint64 frameNumber, QSize size, const QList<std::shared_ptr<VideoTarget>>& targets);

    QPointer<OutputFrames> frames_;
    double frameRate_ = 30.0;
    int divider_ = 1;
    QThreadPool pool_;
    Conversions conversions_;
    std::atomic<quint64> conversionsMade_{0};
    QHash<QString, Feed> feeds_;
    QHash<int, QString> subscriptions_;
    int nextId_ = 1;
};

} // namespace call
} // namespace tolv
