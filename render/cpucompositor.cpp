#include "render/cpucompositor.h"

#include "render/compose.h"
#include "video/cpupictures.h"
#include "video/pixelprocess.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cstdint>

namespace tolv {

namespace {

// A premultiplied ARGB picture converted to premultiplied RGBA8888 (the red
// and blue bytes swapped) in parallel bands of rows: the programme frame
// handed on at every tick.
QImage toRgba(const QImage& picture)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(picture.size(), QImage::Format_RGBA8888_Premultiplied);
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
    return out;
#else
    return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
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

void CpuMixFrames::setMixPicture(const QUuid& key, const QImage& picture)
{
    mixPictures.insert(key, picture);
    mixRevisions.insert(key, ++revisionCounter);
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
      pictures_(std::make_unique<video::CpuPictures>(*mixFrames_))
{
    programImage.fill(Qt::black);
    previewImage = programImage.copy();
}

CpuCompositor::~CpuCompositor()
{
    pictures_.reset();
    mixFrames_.reset();
}

QString CpuCompositor::name() const { return QStringLiteral("CPU (QPainter)"); }

const QImage* CpuCompositor::busImage(Bus bus) const
{
    return bus == Bus::Programme ? &programImage : &previewImage;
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
        QImage picture(programImage.size(), QImage::Format_ARGB32_Premultiplied);
        renderScene(scene, picture);
        mixFrames_->setMixPicture(mix.input, picture);
        composed.append(mix.input);
    }
    mixFrames_->keepOnly(composed);
}

void CpuCompositor::render(const Scene& programme, const Scene& preview, quint64 frameNumber, qint64 timeNs)
{
    composeMixes(programme);
    renderScene(programme, programImage);
    renderScene(preview, previewImage);
    // A copy: a receiver may replace the callback while it runs.
    if (const ProgramFrameCallback callback = programFrameCallback)
        callback(CpuFrame{toRgba(programImage), frameNumber, timeNs});
}

void CpuCompositor::renderScene(const Scene& scene, QImage& image) const
{
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const int w = image.width(), h = image.height();
    const QSizeF size(w, h);
    const QList<fx::DrawItem> items = fx::compose(scene, double(w) / std::max(h, 1));
    for (const fx::DrawItem& item : items) {
        QPolygonF polygon;
        for (const QVector3D& corner : item.corners)
            polygon << fx::project(corner, size);

        painter.resetTransform();
        painter.setClipping(false);
        if (item.hasClip())
            painter.setClipRect(QRectF(item.clip.x() * w, item.clip.y() * h, item.clip.width() * w,
                                       item.clip.height() * h),
                                Qt::ReplaceClip);
        painter.setOpacity(item.opacity);
        painter.setCompositionMode(item.blend == fx::DrawItem::Additive ? QPainter::CompositionMode_Plus
                                                                          : QPainter::CompositionMode_SourceOver);

        if (item.input.isNull()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(item.colour.isValid() ? item.colour : QColor(Qt::black));
            painter.drawPolygon(polygon, Qt::OddEvenFill);
            continue;
        }

        const QImage* found = pictures_->picture(item.input, scene.looks, scene.mirrored, image.size());
        const QImage& frame = found ? *found : mixFrames_->frame(item.input);
        if (frame.isNull())
            continue;
        QImage faded;
        const QImage* picture = &frame;
        if (item.blend == fx::DrawItem::Additive && item.opacity < 1.0f) {
            faded = QImage(frame.size(), QImage::Format_ARGB32_Premultiplied);
            faded.fill(Qt::transparent);
            QPainter fade(&faded);
            fade.setOpacity(item.opacity);
            fade.drawImage(0, 0, frame);
            fade.end();
            picture = &faded;
            painter.setOpacity(1.0);
        }
        const QRectF source(item.source.x() * picture->width(), item.source.y() * picture->height(),
                            item.source.width() * picture->width(), item.source.height() * picture->height());
        const QPolygonF from = QPolygonF() << source.topLeft() << source.topRight() << source.bottomRight()
                                           << source.bottomLeft();
        QTransform transform;
        if (!QTransform::quadToQuad(from, polygon, transform))
            continue;
        painter.setTransform(transform);
        painter.drawImage(source, *picture, source);
    }
    painter.end();
}

} // namespace tolv
