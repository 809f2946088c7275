#pragma once
// tolv::call::ReturnVideoHub: the small return pictures that call guests,
// remote camera operators and screen senders see - an output, the preview or
// one input - made from the output frames and written into each call
// session's return-video buffer.
//
// The return-video buffer of a session (little-endian 32-bit words, W x H its
// frame size): a 64-byte header (the magic "ZCVI", the slot count 3, the slot
// size 16 + 4 x W x H, W, H, the rest zero) and three slots. A slot holds
// the frame's sequence number (written last, after a full barrier), its
// width w and height h (at most W and H), the row length 4 x w, then h rows
// of w pixels, four bytes each in the order red, green, blue, alpha. A
// reader told (slot, sequence, w, h) skips the slot when its first word is
// no longer that sequence number.
//
// Sessions that want the same picture at the same size share one feed, one
// sink of the output frames. A feed thins the frames to the return rate,
// keeps at most one job in flight (later frames are dropped, never queued),
// hands each kept frame's picture, shared, to a pool of at most two threads
// that scales, converts and writes it (the GUI thread copies no pixels),
// then notifies each session by a queued call on its own thread.
//
// Threads: the hub lives on the GUI thread with the output frames;
// subscribe, unsubscribe, onFrame and the destructor run there. Jobs run on
// the hub's pool. A VideoTarget is written by jobs and by its session, always
// under its mutex; writeFrame may run on any thread.

#include "engine/model/outputstate.h"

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

namespace tolv {

class OutputFrames;
struct CpuFrame;

namespace call {

// Bytes of a return-video buffer of frame size w x h: 112 + 12 x w x h.
qint64 videoBufferSize(int w, int h);
// Where slot 0, 1 or 2 starts: 64 + slot x (16 + 4 x w x h).
qint64 videoSlotOffset(int w, int h, int slot);
// Writes the 64-byte header of a new buffer of frame size w x h.
void writeVideoBufferHeader(uchar* buffer, int w, int h);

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

    // Writes a frame of 8-bit RGBA (premultiplied or not) into the target's
    // next slot and queues its notification; drops it when the target has no
    // buffer or the frame is larger than its slots.
    static void writeFrame(const QImage& image, VideoTarget& target);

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
    // Waits until no job runs (tests and benchmarks).
    void waitForJobs();

private:
    struct Feed {
        QSize size;
        int step = 0; // 0: the hub's divider
        int sinkId = 0;
        quint64 counter = 0;
        std::shared_ptr<std::atomic_bool> busy = std::make_shared<std::atomic_bool>(false);
        QMap<int, std::shared_ptr<VideoTarget>> targets; // by subscription id, in order
    };

    int addSubscription(const QString& key, QSize size, int step, std::shared_ptr<VideoTarget> target,
                        const std::function<int(std::function<void(const CpuFrame&)>)>& addSink);

    QPointer<OutputFrames> frames_;
    double frameRate_ = 30.0;
    int divider_ = 1;
    QThreadPool pool_;
    QHash<QString, Feed> feeds_;
    QHash<int, QString> subscriptions_;
    int nextId_ = 1;
};

} // namespace call
} // namespace tolv
