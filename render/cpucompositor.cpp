#include "render/cpucompositor.h"

#include "platform/lowpriority.h"
#include "render/compose.h"
#include "render/cpudraw.h"
#include "render/opaquepictures.h"
#include "video/cpupictures.h"
#include "video/pixelprocess.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstdint>

namespace tolv {

namespace {

// Makes `out` an RGBA picture of `size` that nobody else holds, keeping its
// memory when it already is one.
void prepareRgba(QImage& out, QSize size)
{
    if (out.size() != size || out.format() != QImage::Format_RGBA8888_Premultiplied || !out.isDetached())
        out = QImage(size, QImage::Format_RGBA8888_Premultiplied);
}

// Makes `out` an ARGB picture of `size` that nobody else holds.
void prepareArgb(QImage& out, QSize size)
{
    if (out.size() != size || out.format() != QImage::Format_ARGB32_Premultiplied || !out.isDetached())
        out = QImage(size, QImage::Format_ARGB32_Premultiplied);
}

// The scene a Mix input's own bus shows in the programme, with the
// programme's looks for the picture stage.
Scene mixScene(const Scene& programme, const SceneMix& mix)
{
    Scene scene = fx::mixScene(programme, mix);
    scene.looks = programme.looks;
    return scene;
}

// Every input a scene draws, directly or through a look (its source, key
// fill, underlay and layers, at any depth).
void addDrawnInputs(const Scene& scene, double aspect, QSet<QUuid>& drawn)
{
    QList<QUuid> pending;
    const auto add = [&](const QUuid& key) {
        if (!key.isNull() && !drawn.contains(key)) {
            drawn.insert(key);
            pending.append(key);
        }
    };
    for (const fx::DrawItem& item : fx::compose(scene, aspect))
        add(item.input);
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeLast();
        const auto it = scene.looks.constFind(key);
        if (it == scene.looks.constEnd())
            continue;
        add(it->liveVirtualSource);
        add(it->key.keyFillInput);
        add(it->quoteUnderlay);
        for (const VideoLayer& layer : it->layers)
            add(layer.input);
    }
}

// Draws a scene into `image` from that picture stage and those Mix pictures;
// `rgbaCopy`, when given, receives an RGBA copy of the finished picture (an
// ARGB image only).
void drawSceneWith(video::CpuPictures& pictures, const CpuMixFrames& mixes, CpuDraw& draw, const Scene& scene,
                   QImage& image, QImage* rgbaCopy)
{
    const int w = image.width(), h = image.height();
    const QList<fx::DrawItem> items = fx::compose(scene, double(w) / std::max(h, 1));
    const auto pictureOf = [&](const QUuid& key) {
        const QImage* found = pictures.picture(key, scene.looks, scene.mirrored, image.size());
        return found ? *found : mixes.frame(key);
    };
    if (image.format() == QImage::Format_ARGB32_Premultiplied) {
        draw.draw(image, items, pictureOf, rgbaCopy);
        return;
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const fx::DrawItem& item : items)
        CpuDraw::paintItem(painter, item, item.input.isNull() ? QImage() : pictureOf(item.input), image.size());
}

} // namespace

// --- FrameSnapshot -----------------------------------------------------------

void FrameSnapshot::take(const FrameSource& source, const QSet<QUuid>& drawn)
{
    entries_.clear();
    keys_ = source.keys();
    for (const QUuid& key : std::as_const(keys_)) {
        Entry& entry = entries_[key];
        entry.revision = source.frameRevision(key);
        entry.content = source.contentRect(key);
    }
    for (const QUuid& key : drawn) {
        Entry& entry = entries_[key];
        entry.picture = source.frame(key);
        entry.revision = source.frameRevision(key);
        entry.content = source.contentRect(key);
    }
}

const QImage& FrameSnapshot::frame(const QUuid& key) const
{
    const auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? none_ : it->picture;
}

quint64 FrameSnapshot::frameRevision(const QUuid& key) const
{
    const auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? 0 : it->revision;
}

QRectF FrameSnapshot::contentRect(const QUuid& key) const
{
    const auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? QRectF(0.0, 0.0, 1.0, 1.0) : it->content;
}

QRegion FrameSnapshot::changedSince(const QUuid&, quint64) const { return QRegion(); }

// --- CpuMixFrames ------------------------------------------------------------

CpuMixFrames::CpuMixFrames(const FrameSource& wrapped) : source(&wrapped) {}

const QImage& CpuMixFrames::frame(const QUuid& key) const
{
    const auto it = mixPictures.constFind(key);
    return it == mixPictures.constEnd() ? source->frame(key) : it.value();
}

quint64 CpuMixFrames::frameRevision(const QUuid& key) const
{
    const auto it = mixRevisions.constFind(key);
    return it == mixRevisions.constEnd() ? source->frameRevision(key) : it.value();
}

QList<QUuid> CpuMixFrames::keys() const { return source->keys(); }

QRectF CpuMixFrames::contentRect(const QUuid& key) const
{
    return mixPictures.contains(key) ? QRectF(0.0, 0.0, 1.0, 1.0) : source->contentRect(key);
}

QRegion CpuMixFrames::changedSince(const QUuid&, quint64) const { return QRegion(); }

QImage CpuMixFrames::setMixPicture(const QUuid& key, const QImage& picture)
{
    QImage& stored = mixPictures[key];
    QImage previous = std::move(stored);
    stored = picture;
    mixRevisions.insert(key, ++revisionCounter);
    return previous;
}

QHash<QUuid, quint64> CpuMixFrames::revisions() const
{
    QHash<QUuid, quint64> out = mixRevisions;
    for (const QUuid& key : source->keys()) {
        if (!out.contains(key))
            out.insert(key, source->frameRevision(key));
    }
    return out;
}

void CpuMixFrames::keepOnly(const QList<QUuid>& keep)
{
    for (auto it = mixPictures.begin(); it != mixPictures.end();) {
        if (keep.contains(it.key())) {
            ++it;
        } else {
            mixRevisions.remove(it.key());
            it = mixPictures.erase(it);
        }
    }
}

// --- CpuCompositor -----------------------------------------------------------

// The preview's own drawing: what it reads, its picture stage and drawing
// state, the picture it draws into, and its low-priority threads.
struct CpuCompositor::Preview {
    FrameSnapshot snapshot;
    CpuMixFrames mixes{snapshot};
    video::CpuPictures pictures{mixes};
    CpuDraw draw;
    Scene scene;
    QSize size;
    QImage back;                   // drawn here, swapped in when published
    bool running = false;          // GUI thread: started and not published
    std::atomic<bool> drawn{false}; // set by its thread
    platform::LowPriorityPool bands{std::max(1, QThread::idealThreadCount() - 1)};
    platform::LowPriorityPool thread{1}; // last: it ends first, before what it draws with
};

CpuCompositor::CpuCompositor(const FrameSource& source, QSize size)
    : source_(source),
      programImage(size, QImage::Format_ARGB32_Premultiplied),
      mixFrames_(std::make_unique<CpuMixFrames>(source)),
      pictures_(std::make_unique<video::CpuPictures>(*mixFrames_)),
      draw_(std::make_unique<CpuDraw>()),
      preview_(std::make_unique<Preview>())
{
    programImage.fill(Qt::black);
    previewImage = programImage.copy();
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

CpuCompositor::~CpuCompositor()
{
    // The workers read everything below: they end first.
    preview_.reset();
    worker_.waitForDone();
    draw_.reset();
    pictures_.reset();
    mixFrames_.reset();
}

QString CpuCompositor::name() const { return QStringLiteral("CPU (QPainter)"); }

const QImage* CpuCompositor::busImage(Bus bus) const
{
    if (bus == Bus::Programme)
        return &programImage;
    previewAsked_ = true;
    // With a frame in flight its worker owns the drawing state, and a
    // preview being drawn comes by itself. Otherwise a preview that moved
    // is drawn now.
    if (!inFlight_ && !preview_->running && previewStale_) {
        previewStale_ = false;
        previewRevisions_ = mixFrames_->revisions();
        drawInto(previewScene_, previewImage);
    }
    return &previewImage;
}

void CpuCompositor::setProgramFrameCallback(ProgramFrameCallback callback)
{
    programFrameCallback = std::move(callback);
}

GpuStats CpuCompositor::gpuStats() const
{
    GpuStats stats;
    stats.gpuMs = -1.0;
    stats.memoryUsed = -1;
    stats.memoryBudget = -1;
    stats.drawMs = lastDrawMs_;
    return stats;
}

void CpuCompositor::useLiveSource()
{
    finishFrame();
    mixFrames_->setSource(source_);
}

void CpuCompositor::composeMixes(const Scene& programme)
{
    useLiveSource();
    composeMixesFrom(programme);
}

void CpuCompositor::composeMixesFrom(const Scene& programme)
{
    QList<QUuid> composed;
    for (const SceneMix& mix : programme.mixes) {
        // Drawn into the picture of the frame before last, which nothing
        // reads any more, so that the scene may show the Mix input itself.
        QImage& picture = spareMixPictures_[mix.input];
        prepareArgb(picture, programImage.size());
        drawInto(mixScene(programme, mix), picture);
        picture = mixFrames_->setMixPicture(mix.input, picture);
        composed.append(mix.input);
    }
    mixFrames_->keepOnly(composed);
    for (auto it = spareMixPictures_.begin(); it != spareMixPictures_.end();)
        it = composed.contains(it.key()) ? std::next(it) : spareMixPictures_.erase(it);
}

void CpuCompositor::render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
{
    collectPreview();
    finishProgramme();

    // Everything the worker reads is taken here: copies of the scenes and a
    // snapshot of the pictures they draw, the Mix inputs' own buses included.
    const QSize size = programImage.size();
    const double aspect = double(size.width()) / std::max(size.height(), 1);
    QSet<QUuid> drawn;
    addDrawnInputs(programme, aspect, drawn);
    addDrawnInputs(preview, aspect, drawn);
    for (const SceneMix& mix : programme.mixes)
        addDrawnInputs(mixScene(programme, mix), aspect, drawn);
    snapshot_.take(source_, drawn);
    mixFrames_->setSource(snapshot_);

    frame_ = Frame();
    frame_.programme = programme;
    frame_.preview = preview;
    frame_.frameNumber = frameNumber;
    frame_.timeNs = timeNs;
    frame_.size = size;
    frame_.handOn = bool(programFrameCallback);
    frame_.rgbaCopy = rgbaCopyWanted_;
    // The back pictures are the ones published before; a receiver that
    // still holds one keeps it, and the frame gets fresh memory (the
    // programme's when the worker draws it).
    if (frame_.handOn && frame_.rgbaCopy)
        prepareRgba(frameBack_, size);

    inFlight_ = true;
    drawn_.store(false, std::memory_order_relaxed);
    worker_.start([this] {
        drawFrame(frame_);
        drawn_.store(true, std::memory_order_release);
        if (drawnNotifier_)
            drawnNotifier_();
    });
}

void CpuCompositor::setFrameDrawnNotifier(std::function<void()> notifier)
{
    // The worker reads the notifier once it has drawn: never while it changes.
    worker_.waitForDone();
    drawnNotifier_ = std::move(notifier);
}

void CpuCompositor::startPreview(const Scene& scene)
{
    // The preview drawn last stays while its scene and every picture it may
    // read (a look's layers name other inputs) are what they were.
    const QHash<QUuid, quint64> revisions = mixFrames_->revisions();
    if (previewStale_ || !(scene == previewScene_) || revisions != previewRevisions_) {
        previewScene_ = scene;
        previewStale_ = true;
    }
    Preview& p = *preview_;
    if (!previewStale_ || !previewAsked_ || p.running)
        return;
    previewStale_ = false;
    previewRevisions_ = revisions;
    // What the preview reads: the frame's pictures and its Mix pictures.
    p.snapshot = snapshot_;
    const QHash<QUuid, QImage>& mixes = mixFrames_->mixPictureList();
    for (auto it = mixes.cbegin(); it != mixes.cend(); ++it) {
        if (!p.mixes.hasMixPicture(it.key()) || p.mixes.frame(it.key()).cacheKey() != it.value().cacheKey())
            p.mixes.setMixPicture(it.key(), it.value());
    }
    p.mixes.keepOnly(mixes.keys());
    p.scene = previewScene_;
    p.size = programImage.size();
    p.running = true;
    p.drawn.store(false, std::memory_order_relaxed);
    p.thread.start([&p] {
        const video::BandPool bands(p.bands);
        prepareArgb(p.back, p.size);
        drawSceneWith(p.pictures, p.mixes, p.draw, p.scene, p.back, nullptr);
        p.drawn.store(true, std::memory_order_release);
    });
}

platform::LowPriorityPool& CpuCompositor::previewThread() const
{
    return preview_->thread;
}

bool CpuCompositor::collectPreview()
{
    Preview& p = *preview_;
    if (!p.running || !p.drawn.load(std::memory_order_acquire))
        return false;
    std::swap(previewImage, p.back);
    p.running = false;
    return true;
}

void CpuCompositor::drawFrame(Frame& frame)
{
    QElapsedTimer took;
    took.start();
    composeMixesFrom(frame.programme);
    if (frame.handOn)
        frame.whole = wholePicture(frame.programme, frame.size);
    // An opaque input picture shown whole and alone is, drawn onto black,
    // that picture: the programme shares it and only its RGBA copy is made
    // (one pass in place of drawing it and copying the drawing). A picture
    // with any pixel not opaque is drawn as any scene is.
    // When no receiver wants the copy of such a picture, only its opacity
    // is checked (unless its maker said, opaquepictures.h) and the frame
    // goes on without image.
    const bool wholeArgb = Q_BYTE_ORDER == Q_LITTLE_ENDIAN && !frame.whole.isNull()
        && frame.whole.format() == QImage::Format_ARGB32_Premultiplied;
    const bool shared = wholeArgb
        && (frame.rgbaCopy ? draw_->copyIfOpaque(frame.whole, frameBack_)
                           : knownOpaque(frame.whole.cacheKey()) || draw_->isOpaque(frame.whole));
    if (shared) {
        programBack_ = frame.whole;
        frame.copied = frame.rgbaCopy;
        frame.base = frame.whole;
    } else {
        frame.whole = QImage();
        const bool copy = frame.handOn && frame.rgbaCopy;
        prepareArgb(programBack_, frame.size);
        drawScene(frame.programme, programBack_, copy ? &frameBack_ : nullptr);
        frame.copied = copy;
        // A picture known to be opaque under the rest (its maker said so:
        // checking would cost a pass over it) is the frame but for the rows
        // drawn over it.
        const CpuDraw::Base& base = draw_->lastBase();
        if (frame.handOn && !base.picture.isNull() && knownOpaque(base.picture.cacheKey())) {
            frame.base = base.picture;
            frame.overTop = base.top;
            frame.overBottom = base.bottom;
        }
    }
    frame.drawMs = double(took.nsecsElapsed()) / 1e6;
}

bool CpuCompositor::collectFrame()
{
    const bool preview = collectPreview();
    if (!inFlight_ || !drawn_.load(std::memory_order_acquire))
        return preview;
    publish();
    return true;
}

void CpuCompositor::finishProgramme()
{
    if (!inFlight_)
        return;
    worker_.waitForDone();
    publish();
}

void CpuCompositor::finishFrame()
{
    finishProgramme();
    if (preview_->running) {
        preview_->thread.waitForDone();
        collectPreview();
    }
}

void CpuCompositor::publish()
{
    inFlight_ = false;
    std::swap(programImage, programBack_);
    lastDrawMs_ = frame_.drawMs;
    // The frame's preview, from the same pictures and Mix pictures.
    startPreview(frame_.preview);
    if (!frame_.handOn)
        return;
    // A receiver that wants the copy came after the frame started without
    // it: the copy is made now.
    if (!frame_.copied && rgbaCopyWanted_) {
        prepareRgba(frameBack_, frame_.size);
        draw_->copyIfOpaque(programImage, frameBack_);
        frame_.copied = true;
    }
    if (frame_.copied)
        std::swap(programFrame_, frameBack_);
    // A copy: a receiver may replace the callback while it runs.
    const ProgramFrameCallback callback = programFrameCallback;
    if (!callback)
        return;
    CpuFrame frame(frame_.copied ? programFrame_ : QImage(), frame_.frameNumber, frame_.timeNs, frame_.whole);
    frame.argb = programImage;
    frame.base = frame_.base;
    frame.overTop = frame_.overTop;
    frame.overBottom = frame_.overBottom;
    // The frame's hold on the input pictures ends with the callback.
    frame_.whole = QImage();
    frame_.base = QImage();
    callback(frame);
}

void CpuCompositor::renderScene(const Scene& scene, QImage& image)
{
    useLiveSource();
    drawInto(scene, image);
}

void CpuCompositor::drawInto(const Scene& scene, QImage& image) const
{
    if (image.format() == QImage::Format_RGBA8888_Premultiplied && !image.isNull()) {
        // The pictures of outputs: drawn in the compositor's own format and
        // copied with their red and blue swapped, which is what QPainter's
        // blending in this format comes to.
        if (scratch_.size() != image.size())
            scratch_ = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        prepareRgba(image, image.size());
        drawScene(scene, scratch_, &image);
        return;
    }
    drawScene(scene, image, nullptr);
}

QImage CpuCompositor::wholePicture(const Scene& scene, QSize size) const
{
    const QList<fx::DrawItem> items = fx::compose(scene, double(size.width()) / std::max(size.height(), 1));
    if (items.size() != 1)
        return QImage();
    const fx::DrawItem& item = items.front();
    fx::DrawItem plain;
    plain.input = item.input;
    plain.colour = item.colour;
    if (item.input.isNull() || !(item == plain))
        return QImage();
    const QImage* found = pictures_->picture(item.input, scene.looks, scene.mirrored, size);
    const QImage picture = found ? *found : mixFrames_->frame(item.input);
    return picture.size() == size ? picture : QImage();
}

void CpuCompositor::drawScene(const Scene& scene, QImage& image, QImage* rgbaCopy) const
{
    drawSceneWith(*pictures_, *mixFrames_, *draw_, scene, image, rgbaCopy);
}

} // namespace tolv
