#pragma once
// tolv::MediaCache: the current picture of every input at the master output
// size. It builds the pictures it can make itself (colours, still images,
// colour bars), takes live pictures that source threads hand over and the
// graphic frames of the news and layout layers, and serves them all to the
// compositors as a tolv::FrameSource with a revision per picture.
//
// Graphic inputs are painted by the graphic painter that start-up installs
// (setGraphicPainter; a cache without one paints no Graphic picture): a
// quick sixth-size preview on the GUI thread at once, then the full picture
// in a job on Qt's global thread pool. Only the newest job of an input
// counts; the destructor waits for every job still running.
//
// The input tiles' thumbnails of a picture that moved are made on a
// low-priority pool of the cache's own (thumbnailSoon), so that this work
// yields to the programme when the machine is short.
//
// Pictures of solid colours (Colour inputs, and the transparency of inputs
// without a picture yet) are not kept per input: inputs of one colour share
// one picture, made when a frame asks for it and dropped when no frame has
// for a while, so a production of many such inputs holds little memory.
// Likewise a live picture that covers only part of the frame (a title's
// drawn part, setPlacedFrame) is kept as that part: its whole frame is made
// when a consumer takes the picture and dropped when none has for a while.
//
// What shows an input (demand) tells a source how large its picture needs
// to be now: the programme and preview scenes as the engine has them (so a
// cut is seen before the tick draws it; the looks' key fills with them, as
// the CPU compositor draws those too), any consumer that took its picture
// lately (a multiview, an output, a recording; the GPU compositor's uploads
// ahead of use do not count), and the largest thumbnail asked lately.
//
// A playing file's pictures come ahead of their time, each with the time it
// is due at on the live clock (queueLiveFrame): every tick takes the one due
// by its ideal time with a steady phase (LiveLane), so that a late tick or a
// picture handed over late within the queue's lead shows no picture twice
// and none not at all, and counts what the cadence lost (liveQueue).
//
// Threads: the cache lives on the GUI thread and every member is called
// there, except setLiveFrame, queueLiveFrame and withdrawLiveFrames, which
// any thread may call: they only store under the live-frame mutex. The
// render engine takes the stored pictures over once per frame tick with
// pollLiveFrames on the GUI thread: at each full step, at each tick
// it draws inside a window's job (a catch-up step, renderengine.h), where
// they are taken inside an event delivery of that job, and at each tick it
// rides out after a hold, by that tick's ideal time, so that a timed
// picture still queued shows at the past tick it is due at.
// Graphic jobs read only their own copies of the look, the size and the
// painter (which must be safe to call on any thread), thumbnail jobs only
// their own copy of the picture; their pictures come back to the GUI thread
// as queued calls.

#include "engine/model/inputitem.h"
#include "engine/model/graphicsettings.h"
#include "render/livelane.h"
#include "video/framesource.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>

namespace tolv {

namespace platform {
class LowPriorityPool;
}

class Engine;

class MediaCache : public QObject, public FrameSource {
    Q_OBJECT

public:
    struct Entry {
        InputType type = InputType::Blank;  // the input's type when built
        QColor colour;                      // of a Colour input
        QString file;                       // the input's source file
        bool held = false;                  // a held input's (InputItem::elsewhereOnly): a held picture only
        graphics::GraphicSettings graphic;  // of a Graphic input
        quint64 jobGeneration = 0;          // the newest graphic job asked for this entry
        QImage picture;
        QRectF contentRect{0.0, 0.0, 1.0, 1.0};
        bool error = false;        // the input's media failed to load
        quint64 revision = 0;      // of `picture`
        QHash<QSize, QImage> thumbnails;  // made from `picture`, by size
        // Made from an earlier picture, by size: shown while a thumbnail of
        // the current one is made (thumbnailSoon).
        QHash<QSize, QImage> lastThumbnails;
        quint64 regionBase = 0;    // the revision `changedRegion` is relative to; 0 = none
        QRegion changedRegion;     // changed by the last live frame
        bool live = false;         // the picture came from a live frame
        bool graphicFrame = false; // made by setGraphicFrame, not tied to an input
        // A solid picture (a colour, or transparency until a live frame
        // comes) holds no pixels of its own: `picture` stays null and the
        // cache serves a shared full picture of `solidColour` while in use.
        bool solid = false;
        QRgb solidColour = 0;  // unpremultiplied ARGB
        // The part of the frame `picture` shows in (setPlacedFrame),
        // normalised; empty when it fills the frame.
        QRectF placed;
        // The whole frame of a placed picture, made when a consumer takes
        // it and dropped kSolidKeepTicks ticks after the last one did.
        mutable QImage whole;
        mutable quint64 wholeUsed = 0;
        // When a consumer last took the picture, and the largest thumbnail
        // asked lately and when: ticks (pollLiveFrames) plus one, 0 = never.
        mutable quint64 askedAt = 0;
        mutable QSize thumbnailAsked;
        mutable quint64 thumbnailAskedAt = 0;
    };

    // The tick a take-over serves: its ideal time and the time it is now,
    // both on the frame clock, and the clock's interval (ns).
    struct FrameTick {
        qint64 idealNs = 0;
        qint64 nowNs = 0;
        qint64 intervalNs = 0;
    };
    // A live input's timed pictures: what their take cost the programme's
    // cadence, how many wait and until when the last of them shows (due
    // time plus duration, -1 when none ever came).
    struct LiveQueue {
        LiveLane::Slips slips;
        int queued = 0;
        qint64 untilUs = -1;
    };
    // Pictures waiting to be taken, per input; a source hands its pictures
    // over a few ticks ahead, so more only gather while no tick runs.
    static constexpr int kMaxQueued = 12;

    // Paints a graphic look at a pixel size; called on pool threads.
    using GraphicPainter = std::function<QImage(const graphics::GraphicSettings&, QSize)>;

    MediaCache(Engine& engine, QSize masterSize, QObject* parent = nullptr);
    // Waits for the graphic jobs still running.
    ~MediaCache() override;

    // Installs the painter of Graphic inputs and paints every Graphic input
    // with it (start-up installs tolv::graphics::render).
    void setGraphicPainter(GraphicPainter painter);

    // --- tolv::FrameSource -------------------------------------------------
    const QImage& frame(const QUuid& key) const override;
    const QImage& frameAhead(const QUuid& key) const override;
    quint64 frameRevision(const QUuid& key) const override;
    QList<QUuid> keys() const override;
    QRectF contentRect(const QUuid& key) const override;
    QRegion changedSince(const QUuid& key, quint64 revision) const override;

    bool hasError(const QUuid& key) const;
    // The picture as it fills the output frame, letterboxed on black; made
    // once per size and picture.
    QImage thumbnail(const QUuid& key, QSize size);
    // The same for the input tiles, which the operator only looks at: when
    // the picture moved since its last thumbnail of that size, that one
    // comes back and the new one is made on the cache's low-priority pool
    // (thumbnailRevision moves when it is there); the first of a size is
    // made at once.
    QImage thumbnailSoon(const QUuid& key, QSize size);
    // Moves whenever a thumbnail made on the pool came in.
    quint64 thumbnailRevision() const { return thumbnailRevision_; }
    // The cache revision; only grows.
    quint64 revision() const { return revision_; }
    // Bytes of picture memory the cache holds now (pictures, shared solid
    // pictures, thumbnails); for memory checks.
    qint64 pictureBytes() const;
    QSize masterSize() const { return masterSize_; }

    // Any thread: the newest picture of a live input, taken over at the next
    // pollLiveFrames. Without a region the whole picture counts as changed.
    void setLiveFrame(const QUuid& key, const QImage& picture);
    void setLiveFrame(const QUuid& key, const QImage& picture, const QRegion& changed);
    // Any thread: a picture of a live input every picture of which is to
    // show (a call's: each is a moment of a guest), however close together
    // they come: a picture no tick has taken in yet is not replaced by a
    // newer one, which waits for the next tick; and a picture taken in by a
    // tick that drew no frame (frameNotDrawn) stays for the next tick. Only
    // beyond kPassWaiting waiting pictures is one replaced (the one waiting
    // longest but for the oldest), counted as lost, as is an undrawn one
    // that a full queue makes the next tick pass over. Without a frame
    // clock (pollLiveFrames()) the newest is taken, as setLiveFrame's.
    void passLiveFrame(const QUuid& key, const QImage& picture);
    static constexpr int kPassWaiting = 2;
    // What became of an input's passed pictures since its first: handed
    // over, and lost (never taken in by a tick that drew its frame).
    struct PassedPictures {
        quint64 handed = 0;
        quint64 lost = 0;
    };
    PassedPictures passedPictures(const QUuid& key) const;
    // Any thread: the newest picture of a live input, which shows only in
    // `placed` of the frame (normalised; the picture is scaled into it) with
    // transparency around it. frame() answers the whole frame.
    void setPlacedFrame(const QUuid& key, const QImage& picture, const QRectF& placed);

    // What shows the input's picture now.
    struct Demand {
        // The programme or the preview scene draws it (through a layer, a
        // look or a Mix input's bus too): the tick's drawing takes it.
        bool drawn = false;
        // A consumer took its whole picture within the last kAskedTicks ticks.
        bool asked = false;
        // The largest thumbnail of it asked for within kAskedTicks ticks.
        QSize thumbnail;
    };
    Demand demand(const QUuid& key) const;
    static constexpr quint64 kAskedTicks = 60;
    // Any thread: a picture of a live input due at dueUs on the live clock,
    // showing for durationUs; the tick it is due at takes it (LiveLane).
    // Pictures come in due order; one that does not follow on from the one
    // before starts a new run. Beyond kMaxQueued the oldest is lost (and
    // counted when the frame clock passes it).
    void queueLiveFrame(const QUuid& key, const QImage& picture, qint64 dueUs, qint64 durationUs);
    // Any thread: the input's queued pictures due at fromUs or later are not
    // shown after all (a pause, a seek), and nothing follows the others for
    // now (with the largest fromUs: the last picture before a pause or the
    // end); the next one starts a new run.
    void withdrawLiveFrames(const QUuid& key, qint64 fromUs);
    // The clock timed pictures are due by, in microseconds: the machine's
    // steady clock, as the file players', unless set (tests set the manual
    // clock their players run on). Set it before anything is queued.
    void setLiveClock(std::function<qint64()> nowUs);
    LiveQueue liveQueue(const QUuid& key) const;
    // GUI thread, once per frame tick (full, caught up inside a window's
    // job, or ridden out after a hold): takes the handed-over pictures in,
    // the timed ones as the tick's ideal time has them due.
    void pollLiveFrames(const FrameTick& tick);
    // The same without a frame clock: timed pictures as the live clock has
    // them due now, nothing counted.
    void pollLiveFrames();
    // GUI thread: the tick that took the pictures in last drew no frame (the
    // one before was still being drawn); what that cost is counted.
    void frameNotDrawn();
    // Gives every entry a new revision so every consumer takes every picture again.
    void touchAll();

    // Pictures that are not an input's own, under keys chosen by the caller.
    void setGraphicFrame(const QUuid& key, const QImage& picture);
    void removeGraphicFrame(const QUuid& key);
    QList<QUuid> graphicKeys() const;

public slots:
    // Brings the entries in line with the engine's input list.
    void sync();

signals:
    // After a sync that changed the entries; not for live or graphic frames.
    void changed();

private:
    // The key whose picture an input shows: a PTZ virtual input shows its camera's.
    QUuid pictureKey(const QUuid& key) const;
    // The entry's picture as consumers take it: a shared solid picture, the
    // whole frame of a placed picture, or its own.
    const QImage& pictureOf(const Entry& entry) const;
    const Entry* entryFor(const QUuid& key) const;
    // keepPicture: a restyled graphic keeps its picture until its job ends.
    void build(Entry& entry, bool keepPicture = false) const;
    // Starts a pool job that paints the entry's graphic at the master size.
    void requestGraphic(const QUuid& key, Entry& entry);
    // A whole new picture that is no live frame (no region, full content).
    void setWholePicture(Entry& entry, const QImage& picture);
    // A job's picture: taken when it is the entry's newest job.
    void graphicReady(const QUuid& key, quint64 generation, const QImage& picture);
    // thumbnail, or with `soon` thumbnailSoon.
    QImage thumbnailFor(const QUuid& key, QSize size, bool soon);
    // The entry's thumbnails become the ones shown until new ones are made.
    static void keepLastThumbnails(Entry& entry);
    // A pool job's thumbnail of the entry's picture of that revision.
    void thumbnailReady(const QUuid& key, QSize size, quint64 revision, const QImage& thumbnail);
    quint64 nextRevision() { return ++revision_; }
    qint64 liveNowUs() const;
    // The take-over, with a tick or (null) without.
    void takeLiveFrames(const LiveLane::Tick* tick);
    // A live picture becomes the entry's (region: what changed, empty: all;
    // placed: the part of the frame it shows in, empty: all of it).
    void applyLiveFrame(Entry& entry, const QImage& picture, const QRegion& region, const QRectF& placed);
    // The full picture of a solid colour, made on first use and kept while
    // frames ask for it.
    const QImage& solidPicture(QRgb colour) const;

    Engine& engine_;
    QSize masterSize_;
    QHash<QUuid, Entry> entries_;
    QImage blank_;
    quint64 revision_ = 1;
    // Solid pictures by colour, with the tick they were last asked for; a
    // node-based map, so a reference handed out stays valid while others
    // are added. Pictures unused for kSolidKeepTicks ticks are dropped.
    struct SolidPicture {
        QImage picture;
        quint64 lastUsed = 0;
    };
    mutable std::unordered_map<QRgb, SolidPicture> solids_;
    quint64 tick_ = 0;  // counts pollLiveFrames
    // The inputs the engine's scenes draw, as of its render revision.
    mutable QSet<QUuid> drawnKeys_;
    mutable quint64 drawnRevision_ = 0;
    static constexpr quint64 kSolidKeepTicks = 120;
    mutable QMutex liveMutex_;
    QHash<QUuid, QImage> pendingFrames_;   // guarded by liveMutex_
    QHash<QUuid, QRegion> pendingRegions_; // guarded by liveMutex_; no entry = whole picture
    QHash<QUuid, QRectF> pendingPlacements_; // guarded by liveMutex_; no entry = fills the frame
    // Passed pictures (passLiveFrame), per input; guarded by liveMutex_.
    struct PassQueue {
        std::deque<QImage> waiting;
        quint64 takenAt = 0;   // the tick that took the entry's picture in from here, 0 = none
        bool undrawn = false;  // that tick drew no frame
        PassedPictures counts;
    };
    QHash<QUuid, PassQueue> passed_;
    struct TimedQueue {
        std::deque<TimedPicture> pictures;
        qint64 endUs = 0;    // the due time plus duration of the last picture queued
        bool broken = true;  // the next picture starts a new run
        int withImages = 0;  // pictures still holding their image
        // Lost pictures whose times went too before a tick took them (a
        // long stall); the next take counts them.
        quint64 dropped = 0;
    };
    QHash<QUuid, TimedQueue> timed_; // guarded by liveMutex_
    QHash<QUuid, LiveLane> lanes_;   // what taking each timed queue cost
    std::function<qint64()> liveClock_;

    // Shared by the cache and its running graphic jobs, so the cache can
    // wait for them when it goes.
    struct GraphicWork {
        QMutex mutex;
        QWaitCondition done;
        int pending = 0;  // jobs started and not yet finished
    };
    GraphicPainter graphicPainter_;
    std::shared_ptr<GraphicWork> graphicWork_ = std::make_shared<GraphicWork>();
    quint64 graphicGeneration_ = 0;

    // The thumbnails being made, by key and size; the pool that makes them.
    QSet<std::pair<QUuid, QSize>> thumbnailJobs_;
    quint64 thumbnailRevision_ = 0;
    std::unique_ptr<platform::LowPriorityPool> thumbnailWorkers_;
};

} // namespace tolv
