#include "render/cpucompositor.h"

#include "render/compose.h"
#include "render/cpudraw.h"
#include "video/cpupictures.h"
#include "video/pixelprocess.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace tolv {

namespace {

// A premultiplied ARGB picture converted to premultiplied RGBA8888 (the red
// and blue bytes swapped) in parallel bands of rows: the programme frame
// handed on at every tick. `out` is written in place when it has the size and
// nobody else holds it.
void toRgba(const QImage& picture, QImage& out)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) {
        out = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        return;
    }
    if (out.size() != picture.size() || out.format() != QImage::Format_RGBA8888_Premultiplied || !out.isDetached())
        out = QImage(picture.size(), QImage::Format_RGBA8888_Premultiplied);
    const uchar* srcBits = picture.constBits();
    uchar* dstBits = out.bits();
    const qsizetype srcStride = picture.bytesPerLine(), dstStride = out.bytesPerLine();
    const int w = picture.width();
    video::forBands(picture.height(), 32, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(srcBits + srcStride * y);
            auto* dst = reinterpret_cast<std::uint32_t*>(dstBits + dstStride * y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = src[x];
                dst[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        }
    });
#else
    out = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
#endif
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
    renderScene(programme, programImage);
    previewScene_ = preview;
    previewStale_ = true;
    // A copy: a receiver may replace the callback while it runs.
    if (const ProgramFrameCallback callback = programFrameCallback) {
        toRgba(programImage, programFrame_);
        callback(CpuFrame{programFrame_, frameNumber, timeNs});
    }
}

void CpuCompositor::renderScene(const Scene& scene, QImage& image) const
{
    const int w = image.width(), h = image.height();
    const QList<fx::DrawItem> items = fx::compose(scene, double(w) / std::max(h, 1));
    const auto pictureOf = [&](const QUuid& key) {
        const QImage* found = pictures_->picture(key, scene.looks, scene.mirrored, image.size());
        return found ? *found : mixFrames_->frame(key);
    };
    if (image.format() == QImage::Format_ARGB32_Premultiplied) {
        draw_->draw(image, items, pictureOf);
        return;
    }
    if (image.format() == QImage::Format_RGBA8888_Premultiplied && !image.isNull()) {
        // The pictures of outputs: drawn in the compositor's own format, then
        // their red and blue swapped, which is what QPainter's blending in
        // this format comes to.
        if (scratch_.size() != image.size())
            scratch_ = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        draw_->draw(scratch_, items, pictureOf);
        toRgba(scratch_, image);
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
