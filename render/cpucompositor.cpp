#include "render/cpucompositor.h"

#include "render/compose.h"
#include "render/cpudraw.h"
#include "video/cpupictures.h"

#include <QPainter>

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

} // namespace

// --- CpuMixFrames ------------------------------------------------------------

CpuMixFrames::CpuMixFrames(const FrameSource& wrapped) : source(wrapped) {}

const QImage& CpuMixFrames::frame(const QUuid& key) const
{
    const auto it = mixPictures.constFind(key);
    return it == mixPictures.constEnd() ? source.frame(key) : it.value();
}

quint64 CpuMixFrames::frameRevision(const QUuid& key) const
{
    const auto it = mixRevisions.constFind(key);
    return it == mixRevisions.constEnd() ? source.frameRevision(key) : it.value();
}

QList<QUuid> CpuMixFrames::keys() const { return source.keys(); }

QRectF CpuMixFrames::contentRect(const QUuid& key) const
{
    return mixPictures.contains(key) ? QRectF(0.0, 0.0, 1.0, 1.0) : source.contentRect(key);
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
    for (const QUuid& key : source.keys()) {
        if (!out.contains(key))
            out.insert(key, source.frameRevision(key));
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

CpuCompositor::CpuCompositor(const FrameSource& source, QSize size)
    : programImage(size, QImage::Format_ARGB32_Premultiplied),
      mixFrames_(std::make_unique<CpuMixFrames>(source)),
      pictures_(std::make_unique<video::CpuPictures>(*mixFrames_)),
      draw_(std::make_unique<CpuDraw>())
{
    programImage.fill(Qt::black);
    previewImage = programImage.copy();
}

CpuCompositor::~CpuCompositor()
{
    draw_.reset();
    pictures_.reset();
    mixFrames_.reset();
}

QString CpuCompositor::name() const { return QStringLiteral("CPU (QPainter)"); }

const QImage* CpuCompositor::busImage(Bus bus) const
{
    if (bus == Bus::Programme)
        return &programImage;
    if (previewStale_) {
        previewStale_ = false;
        previewRevisions_ = mixFrames_->revisions();
        renderScene(previewScene_, previewImage);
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
    return stats;
}

void CpuCompositor::composeMixes(const Scene& programme)
{
    QList<QUuid> composed;
    for (const SceneMix& mix : programme.mixes) {
        Scene scene;
        scene.base = mix.base;
        scene.target = mix.target;
        scene.progress = mix.progress;
        scene.effect = mix.effect;
        scene.layers = programme.mixLayers.value(mix.input);
        scene.mirrored = programme.mirrored;
        scene.looks = programme.looks;
        // Drawn into the picture of the frame before last, which nothing
        // reads any more, so that the scene may show the Mix input itself.
        QImage& picture = spareMixPictures_[mix.input];
        if (picture.size() != programImage.size() || picture.format() != QImage::Format_ARGB32_Premultiplied
            || !picture.isDetached())
            picture = QImage(programImage.size(), QImage::Format_ARGB32_Premultiplied);
        renderScene(scene, picture);
        picture = mixFrames_->setMixPicture(mix.input, picture);
        composed.append(mix.input);
    }
    mixFrames_->keepOnly(composed);
    for (auto it = spareMixPictures_.begin(); it != spareMixPictures_.end();)
        it = composed.contains(it.key()) ? std::next(it) : spareMixPictures_.erase(it);
}

void CpuCompositor::render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
{
    composeMixes(programme);
    // A copy: a receiver may replace the callback while it runs.
    const ProgramFrameCallback callback = programFrameCallback;
    // The frame handed on is made while the programme is drawn.
    if (callback)
        prepareRgba(programFrame_, programImage.size());
    drawScene(programme, programImage, callback ? &programFrame_ : nullptr);
    // The preview drawn last stays while its scene and every picture it may
    // read (a look's layers name other inputs) are what they were.
    if (previewStale_ || !(preview == previewScene_) || mixFrames_->revisions() != previewRevisions_) {
        previewScene_ = preview;
        previewStale_ = true;
    }
    if (callback)
        callback(CpuFrame{programFrame_, frameNumber, timeNs});
}

void CpuCompositor::renderScene(const Scene& scene, QImage& image) const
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

void CpuCompositor::drawScene(const Scene& scene, QImage& image, QImage* rgbaCopy) const
{
    const int w = image.width(), h = image.height();
    const QList<fx::DrawItem> items = fx::compose(scene, double(w) / std::max(h, 1));
    const auto pictureOf = [&](const QUuid& key) {
        const QImage* found = pictures_->picture(key, scene.looks, scene.mirrored, image.size());
        return found ? *found : mixFrames_->frame(key);
    };
    if (image.format() == QImage::Format_ARGB32_Premultiplied) {
        draw_->draw(image, items, pictureOf, rgbaCopy);
        return;
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const fx::DrawItem& item : items)
        CpuDraw::paintItem(painter, item, item.input.isNull() ? QImage() : pictureOf(item.input), image.size());
}

} // namespace tolv
