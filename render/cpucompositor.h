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
// false); tolv::OutputFrames owns one for its route, output and multiview
// pictures and calls composeMixes and renderScene directly. The preview is
// drawn when its picture is asked for (busImage), once per rendered frame,
// so that a run where nothing shows the preview does not pay for it, and
// only when its scene or the revision of an input's picture moved since it
// was last drawn (a preview that stays during a programme transition is
// drawn once). The
// programme frame handed on and the Mix pictures reuse their memory from
// frame to frame unless a receiver still holds the last one.
//
// Threads: GUI thread only, like every compositor; CpuMixFrames has no lock.
// The drawing itself runs on the global thread pool while the caller waits.

#include "render/compositor.h"
#include "video/framesource.h"

#include <QHash>
#include <memory>

namespace tolv {

class CpuDraw;

namespace video {
class CpuPictures;
}

// The wrapped frame source plus the composed picture of each Mix input.
class CpuMixFrames final : public FrameSource {
public:
    // Mix picture revisions start above this, far from the source's own.
    static constexpr quint64 kFirstRevision = quint64(1) << 57;

    explicit CpuMixFrames(const FrameSource& source);

    const QImage& frame(const QUuid& key) const override;
    quint64 frameRevision(const QUuid& key) const override;
    QList<QUuid> keys() const override;
    QRectF contentRect(const QUuid& key) const override;
    // Always empty: no partial-change information for any key.
    QRegion changedSince(const QUuid& key, quint64 revision) const override;

    // Stores the composed picture of a Mix input under a new revision and
    // gives back the picture it replaces (null when there was none).
    QImage setMixPicture(const QUuid& key, const QImage& picture);
    // Drops every composed picture whose key is not in `keep`.
    void keepOnly(const QList<QUuid>& keep);
    bool hasMixPicture(const QUuid& key) const { return mixPictures.contains(key); }
    // The revision of every picture it serves: the source's keys and the
    // composed Mix inputs.
    QHash<QUuid, quint64> revisions() const;

private:
    const FrameSource& source;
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
    void present() override {}
    const QImage* busImage(Bus bus) const override;
    QWindow* createMonitorWindow(Bus) override { return nullptr; }
    void setMonitorOverlay(QWindow*, const QImage&) override {}
    void setProgramFrameCallback(ProgramFrameCallback callback) override;
    void setThumbnailSize(QSize) override {}
    QImage thumbnail(const QUuid&) const override { return QImage(); }
    quint64 thumbnailRevision() const override { return 0; }
    GpuStats gpuStats() const override;

    // Composes the Mix inputs of the programme scene at the bus size and
    // drops the pictures of Mix inputs no longer in it. render does this
    // first; callers that draw with renderScene alone call it before drawing
    // anything that shows a Mix input.
    void composeMixes(const Scene& programme);
    // Paints one scene into `image`, whatever its size.
    void renderScene(const Scene& scene, QImage& image) const;

    const CpuMixFrames& mixFrames() const { return *mixFrames_; }
    video::CpuPictures& pictures() const { return *pictures_; }

private:
    // Draws a scene into `image`; `rgbaCopy`, when given, receives an RGBA
    // copy of the finished picture (an ARGB image only).
    void drawScene(const Scene& scene, QImage& image, QImage* rgbaCopy) const;

    QImage programImage;
    mutable QImage previewImage;
    mutable Scene previewScene_;    // drawn into previewImage when asked for
    mutable bool previewStale_ = false;
    mutable QHash<QUuid, quint64> previewRevisions_; // of the pictures when the preview was drawn
    QImage programFrame_;           // the RGBA copy handed to the callback
    mutable QImage scratch_;        // pictures asked for in RGBA are drawn here first
    QHash<QUuid, QImage> spareMixPictures_;  // each Mix input's picture before last
    ProgramFrameCallback programFrameCallback;
    std::unique_ptr<CpuMixFrames> mixFrames_;
    std::unique_ptr<video::CpuPictures> pictures_;
    std::unique_ptr<CpuDraw> draw_;
};

} // namespace tolv
