#pragma once
// tolv::CpuCompositor: the compositor that paints scenes into pictures in
// memory. It draws exactly the draw items of tolv::fx::compose, as QPainter
// would draw them (tolv::CpuDraw: the same pixels, in parallel bands), takes
// each input's picture from the per-input picture stage
// (tolv::video::CpuPictures) and, where that has none, from its frame source.
// Mix inputs are composed by the compositor itself: tolv::CpuMixFrames keeps
// their pictures and serves them as if they were input pictures.
//
// The render engine calls render only when something changed (isGpu is
// false). render does not draw: it takes a snapshot of what the frame reads
// (shallow copies of the pictures the scenes show, with their revisions;
// the scenes themselves are copies), starts drawing on a worker thread of
// its own and returns. The drawn frame is published - swapped into the bus
// pictures that busImage gives and handed to the programme frame callback
// with its own frame number and time - by the next collectFrame, finishFrame
// or render. The worker tells the frame drawn notifier as soon as it has
// drawn, and the render engine then collects it at once from its event
// loop, so that the programme goes out as soon as it is drawn rather than at
// the next tick; a GUI thread busy meanwhile publishes it at its next tick
// at the latest. The GUI thread never waits for the drawing. A programme
// frame callback set while a frame is drawn receives frames from the next
// one on.
//
// tolv::OutputFrames owns one for its route, output and multiview pictures
// and calls composeMixes and renderScene directly: those draw at once from
// the live frame source, after finishing any frame in flight.
//
// The preview, which the operator only looks at, is drawn apart from the
// programme so that it yields when the machine is short: by a drawing of its
// own (its own picture stage, Mix pictures and drawing state) on a
// low-priority thread with low-priority band threads (platform/lowpriority.h),
// which the programme never waits for. Publishing a frame starts it, from
// that frame's pictures and Mix pictures, when the preview moved (its scene
// or the revision of a picture it may read changed since it was last drawn;
// a preview that stays during a programme transition is drawn once) and the
// one before is done; a later collectFrame, finishFrame or render publishes
// it. A frame that finds it still drawing leaves it: the monitor skips that
// frame, the programme does not. It is drawn only once it has been asked for
// (busImage), so that a run where nothing shows the preview does not pay
// for it; until then busImage draws it at once when nothing is in flight.
// The programme frame handed on, the bus pictures and the Mix pictures reuse
// their memory from frame to frame unless a receiver still holds them.
//
// Threads: created, called and destroyed on the GUI thread, like every
// compositor. While a frame is in flight (from render to its publishing)
// its worker owns the Mix pictures, the picture stage, the drawing state and
// the back pictures; the GUI thread then touches only the published bus
// pictures, the callback and the snapshot of the next frame, so mixFrames()
// and pictures() may be read only with no frame in flight. While the
// preview is drawn its thread owns the preview's drawing (its snapshot, Mix
// pictures, picture stage and back picture). The snapshots share the pixels
// of the source's pictures: their writers replace or detach them (QImage
// copy on write), never write into a shared buffer.

#include "render/compositor.h"
#include "video/framesource.h"

#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <memory>

namespace tolv {

namespace platform {
class LowPriorityPool;
}

class CpuDraw;

namespace video {
class CpuPictures;
}

// What one frame reads of a frame source, taken on the GUI thread: the
// revision and content rectangle of every key the source holds, and the
// picture of each key the frame draws (other keys serve a null picture).
class FrameSnapshot final : public FrameSource {
public:
    void take(const FrameSource& source, const QSet<QUuid>& drawn);

    const QImage& frame(const QUuid& key) const override;
    quint64 frameRevision(const QUuid& key) const override;
    QList<QUuid> keys() const override { return keys_; }
    QRectF contentRect(const QUuid& key) const override;
    // Always empty: no partial-change information for any key.
    QRegion changedSince(const QUuid& key, quint64 revision) const override;

private:
    struct Entry {
        QImage picture;
        quint64 revision = 0;
        QRectF content{0.0, 0.0, 1.0, 1.0};
    };
    QHash<QUuid, Entry> entries_;
    QList<QUuid> keys_;
    QImage none_;
};

// The wrapped frame source plus the composed picture of each Mix input.
class CpuMixFrames final : public FrameSource {
public:
    // Mix picture revisions start above this, far from the source's own.
    static constexpr quint64 kFirstRevision = quint64(1) << 57;

    explicit CpuMixFrames(const FrameSource& source);

    // Reads another source from now on (the live one or a frame's snapshot).
    void setSource(const FrameSource& wrapped) { source = &wrapped; }

    const QImage& frame(const QUuid& key) const override;
    quint64 frameRevision(const QUuid& key) const override;
    QList<QUuid> keys() const override;
    QRectF contentRect(const QUuid& key) const override;
    // Always empty: no partial-change information for any key.
    QRegion changedSince(const QUuid& key, quint64 revision) const override;

    // Stores the composed picture of a Mix input under a new revision and
    // gives back the picture it replaces (null when there was none).
    QImage setMixPicture(const QUuid& key, const QImage& picture);
    // The composed pictures, by Mix input.
    const QHash<QUuid, QImage>& mixPictureList() const { return mixPictures; }
    // Drops every composed picture whose key is not in `keep`.
    void keepOnly(const QList<QUuid>& keep);
    bool hasMixPicture(const QUuid& key) const { return mixPictures.contains(key); }
    // The revision of every picture it serves: the source's keys and the
    // composed Mix inputs.
    QHash<QUuid, quint64> revisions() const;

private:
    const FrameSource* source;
    QHash<QUuid, QImage> mixPictures;
    QHash<QUuid, quint64> mixRevisions;
    quint64 revisionCounter = kFirstRevision;
};

class CpuCompositor final : public Compositor {
public:
    // Both bus pictures are `size`, premultiplied ARGB, black at first.
    CpuCompositor(const FrameSource& source, QSize size);
    ~CpuCompositor() override;

    QString name() const override;
    bool isGpu() const override { return false; }
    void render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs) override;
    bool frameInFlight() const override { return inFlight_; }
    bool collectFrame() override;
    void finishFrame() override;
    void setFrameDrawnNotifier(std::function<void()> notifier) override;
    void present() override {}
    const QImage* busImage(Bus bus) const override;
    QWindow* createMonitorWindow(Bus) override { return nullptr; }
    void setMonitorOverlay(QWindow*, const QImage&) override {}
    void setProgramFrameCallback(ProgramFrameCallback callback) override;
    void setRgbaCopyWanted(bool wanted) override { rgbaCopyWanted_ = wanted; }
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return 0; }
    GpuStats gpuStats() const override;

    // Composes the Mix inputs of the programme scene at the bus size and
    // drops the pictures of Mix inputs no longer in it. render does this
    // first; callers that draw with renderScene alone call it before drawing
    // anything that shows a Mix input. Both draw at once, from the live
    // frame source.
    void composeMixes(const Scene& programme);
    // Paints one scene into `image`, whatever its size.
    void renderScene(const Scene& scene, QImage& image);

    const CpuMixFrames& mixFrames() const { return *mixFrames_; }
    video::CpuPictures& pictures() const { return *pictures_; }
    // The thread the preview is drawn on.
    platform::LowPriorityPool& previewThread() const;

private:
    // One frame between render and its publishing.
    struct Frame {
        QImage whole; // CpuFrame::whole of the programme
        QImage base;  // CpuFrame::base, overTop and overBottom
        int overTop = 0;
        int overBottom = 0;
        QSize size;   // the programme's
        Scene programme;
        Scene preview;
        quint64 frameNumber = 0;
        qint64 timeNs = 0;
        bool handOn = false;        // hands the frame to the callback
        bool rgbaCopy = true;       // with its RGBA copy
        bool copied = false;        // set by the worker: frameBack_ holds the copy
        double drawMs = 0.0;        // set by the worker
    };
    struct Preview;

    // Both run on the frame's worker, or on the GUI thread with no frame in
    // flight.
    void drawFrame(Frame& frame);
    void composeMixesFrom(const Scene& programme);
    // Paints one scene into `image` from the source read now.
    void drawInto(const Scene& scene, QImage& image) const;
    // Draws a scene into `image`; `rgbaCopy`, when given, receives an RGBA
    // copy of the finished picture (an ARGB image only).
    void drawScene(const Scene& scene, QImage& image, QImage* rgbaCopy) const;
    // The input picture a scene at `size` shows whole and alone, else null
    // (CpuFrame::whole).
    QImage wholePicture(const Scene& scene, QSize size) const;
    void publish();
    // Waits for the programme frame in flight, if any, and publishes it.
    void finishProgramme();
    // Notes whether the preview moved and starts its drawing when it did,
    // it is wanted and the one before is done; when the frame of that
    // preview is published (its pictures and Mix pictures are the frame's).
    void startPreview(const Scene& preview);
    // Publishes the preview drawn since the last call; true when there was one.
    bool collectPreview();
    // Reads the live frame source again after a frame's snapshot.
    void useLiveSource();

    const FrameSource& source_;
    // Published: what busImage gives; the GUI thread's.
    QImage programImage;
    mutable QImage previewImage;
    QImage programFrame_;           // the RGBA copy handed to the callback
    // Drawn by the frame in flight, swapped in when it is published.
    QImage programBack_;
    QImage frameBack_;
    mutable bool previewAsked_ = false;
    mutable Scene previewScene_;    // drawn into previewImage when asked for
    mutable bool previewStale_ = false;
    mutable QHash<QUuid, quint64> previewRevisions_; // of the pictures when the preview was drawn
    mutable QImage scratch_;        // pictures asked for in RGBA are drawn here first
    QHash<QUuid, QImage> spareMixPictures_;  // each Mix input's picture before last
    ProgramFrameCallback programFrameCallback;
    // Called by the worker once a frame is drawn; changed only while no
    // frame is being drawn.
    std::function<void()> drawnNotifier_;
    bool rgbaCopyWanted_ = true;
    FrameSnapshot snapshot_;
    std::unique_ptr<CpuMixFrames> mixFrames_;
    std::unique_ptr<video::CpuPictures> pictures_;
    std::unique_ptr<CpuDraw> draw_;
    Frame frame_;
    bool inFlight_ = false;          // a frame was started and not published
    std::atomic<bool> drawn_{false}; // its worker has finished drawing it
    double lastDrawMs_ = -1.0;
    QThreadPool worker_;             // one thread: the frames' drawing
    std::unique_ptr<Preview> preview_; // the preview's own drawing
};

} // namespace tolv
