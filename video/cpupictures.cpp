#include "video/cpupictures.h"

#include "video/cpublend.h"
#include "video/framepool.h"
#include "video/lut.h"
#include "video/pixelprocess.h"
#include "video/placement.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace tolv::video {

namespace {

constexpr quint64 kOwnRevisionBit = quint64(1) << 62;
constexpr quint64 kPlaceholderRevision = 1;

// An input at one picture size: the caches keep each size apart.
struct SizedKey {
    QUuid key;
    QSize size;
    bool operator==(const SizedKey&) const = default;
};

size_t qHash(const SizedKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.key, k.size.width(), k.size.height());
}

struct Picture {
    const QImage* image = nullptr;
    quint64 revision = 0;
    explicit operator bool() const { return image != nullptr; }
};

// One picture drawn inside an input's picture: its underlay or a layer.
struct SubPicture {
    Picture picture;
    VideoLayer layer;  // input and position
    bool mirror = false;
};

// `frame` reduced into `into`, a premultiplied ARGB picture of a smaller
// size: pairs of pixels averaged while a side halves, then bilinear
// (cpublend::scalePicture).
void reduceInto(const QImage& frame, QImage& into, cpublend::ScaleScratch& scratch)
{
    QImage source = frame;
    bool swap = false;
    switch (frame.format()) {
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        break;
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        swap = true;
        break;
    default:
        source = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        break;
    }
    const int w = into.width(), h = into.height();
    cpublend::scalePicture(reinterpret_cast<const std::uint32_t*>(source.constBits()), source.bytesPerLine(),
                           source.width(), source.height(), reinterpret_cast<std::uint32_t*>(into.bits()),
                           into.bytesPerLine(), w, h, scratch);
    if (!swap)
        return;
    // RGBA bytes to ARGB words, a row at a time.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(into.scanLine(y));
        cpublend::swapRedBlue(row.data(), line, w);
        std::copy(row.cbegin(), row.cend(), line);
    }
}

QList<QDateTime> effectFileTimes(const InputLook& look)
{
    QList<QDateTime> times;
    times.reserve(look.effects.size());
    for (const InputEffect& effect : look.effects)
        times.append(effect.file.isEmpty() ? QDateTime() : QFileInfo(effect.file).lastModified());
    return times;
}

// The revision of the table each enabled LUT effect reads (0 for other
// effects, and while a table is still being read): LUT files are read off the
// frame path, so a picture made before its table was ready is made again
// when the table lands.
QList<quint64> lutRevisions(const InputLook& look)
{
    QList<quint64> revisions;
    for (const InputEffect& effect : look.effects) {
        const bool lut = effect.enabled && effect.type == InputEffectType::LUT && !effect.file.isEmpty();
        revisions.append(lut ? lutFromCache(effect.file).revision : 0);
    }
    return revisions;
}

// Draws `picture` placed by `position` into a target of tw x th pixels.
void drawPlaced(QPainter& painter, const QImage& picture, const VideoPosition& position, bool rotateSource,
                bool mirror, QSize borderScale, const QRectF& sourceRect, const QRectF& frameRect, int tw, int th)
{
    if (picture.isNull())
        return;
    const PlacedQuad q = place(position, double(tw) / std::max(th, 1), rotateSource, sourceRect, frameRect);
    QPolygonF target;
    for (const QVector3D& c : q.corners) {
        const double w = c.z() == 0.0f ? 1.0 : double(c.z());
        target << QPointF(c.x() / w * tw, c.y() / w * th);
    }
    const QRectF src(q.source.x() * picture.width(), q.source.y() * picture.height(),
                     q.source.width() * picture.width(), q.source.height() * picture.height());
    if (src.width() <= 0.0 || src.height() <= 0.0)
        return;
    QPolygonF from;
    if (mirror)
        from << src.topRight() << src.topLeft() << src.bottomLeft() << src.bottomRight();
    else
        from << src.topLeft() << src.topRight() << src.bottomRight() << src.bottomLeft();
    QTransform transform;
    if (!QTransform::quadToQuad(from, target, transform))
        return;

    painter.save();
    painter.setTransform(transform);
    if (!rotateSource && position.border && (position.borderThickness > 0.0 || position.borderRadius > 0.0)) {
        const double sx = picture.width() / double(borderScale.width() < 2 ? 1 : borderScale.width());
        const double sy = picture.height() / double(borderScale.height() < 2 ? 1 : borderScale.height());
        QPainterPath rounded;
        rounded.addRoundedRect(src, position.borderRadius * sx, position.borderRadius * sy);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipPath(rounded);
        painter.drawImage(src, picture, src);
        if (position.borderThickness > 0.0) {
            QPen pen(position.borderColour);
            pen.setWidthF((sx + sy) * position.borderThickness);
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::BevelJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(rounded);
        }
    } else {
        painter.drawImage(src, picture, src);
    }
    painter.restore();
}

} // namespace

struct CpuPictures::Impl {
    struct FrameEntry {
        quint64 used = 0;  // the scene count when last drawn
        quint64 revision = 0;
        QSize target;
        // The reduced frame (one of the entry's frames), drawn anew into a
        // frame nothing else holds any more when the source moves on.
        FramePool frames;
        const QImage* picture = nullptr;
    };
    struct PixelEntry {
        quint64 used = 0;
        quint64 sourceRevision = 0;
        quint64 fillRevision = 0;
        QList<QDateTime> fileTimes;
        QList<quint64> luts;
        InputLook look;
        // The processed picture (one of the entry's frames), drawn anew
        // into a frame nothing else holds any more when the source moves on.
        FramePool frames;
        const QImage* picture = nullptr;
        quint64 revision = 0;
    };
    struct ScaledEntry {
        quint64 used = 0;
        quint64 revision = 0;
        VideoPosition position;
        QList<quint64> subRevisions;
        QList<VideoLayer> subLayers;
        QByteArray mirrors;
        QSize target;
        AspectMode aspectMode = AspectMode::Source;
        QRectF contentRect;
        bool underlay = false;
        FramePool frames; // as a PixelEntry's
        const QImage* picture = nullptr;
        quint64 pictureRevision = 0;
    };

    explicit Impl(const FrameSource& s) : source(s) {}

    const FrameSource& source;
    QHash<SizedKey, std::shared_ptr<FrameEntry>> frames;
    QHash<SizedKey, std::shared_ptr<PixelEntry>> pixels;  // by the processed picture's size
    QHash<SizedKey, std::shared_ptr<ScaledEntry>> scaledPictures[3];
    quint64 revisionCounter = 1;
    QHash<QUuid, InputLook> looks;
    QList<QUuid> mirrored;
    QSize target{-1, -1};
    QSize master{-1, -1};
    QImage placeholder;
    quint64 scenes = 0;  // calls with a new set of looks so far
    Clock clock;
    // The float pictures of every pixel pass and the halved pictures of
    // every reduction, kept from call to call (passes and reductions run
    // one after another) and let go of once none ran for a while.
    PixelScratch pixelScratch;
    cpublend::ScaleScratch scaleScratch;
    bool scaled = false; // a reduction ran since the last call
    qint64 scaledAtMs = 0;

    quint64 nextRevision() { return (revisionCounter++) | kOwnRevisionBit; }

    void beginCall(const QHash<QUuid, InputLook>& callLooks, const QList<QUuid>& callMirrored, QSize size);
    void prune();
    Picture sourceFrame(const QUuid& key);
    Picture buildPicture(const QUuid& key, int depth);
};

void CpuPictures::Impl::beginCall(const QHash<QUuid, InputLook>& callLooks, const QList<QUuid>& callMirrored,
                                  QSize size)
{
    // A new set of looks means a new scene: the time to give back what
    // belongs to inputs that are gone.
    const bool newLooks = !callLooks.isSharedWith(looks);
    const qint64 now = clock();
    pixelScratch.settle(now);
    if (std::exchange(scaled, false))
        scaledAtMs = now;
    else if (now - scaledAtMs >= PixelScratch::kIdleMs)
        scaleScratch = cpublend::ScaleScratch();
    looks = callLooks;
    mirrored = callMirrored;
    target = size;
    if (newLooks) {
        ++scenes;
        prune();
    }
}

void CpuPictures::Impl::prune()
{
    // An input that neither the frame source holds nor a look names, and
    // that no scene drew for a few scenes, was removed: every picture cached
    // for it is freed. The few scenes spare an input that only some of the
    // scenes of a tick carry a look for (programme, preview, an input route
    // without looks).
    constexpr quint64 kSpareScenes = 4;
    const QList<QUuid> held = source.keys();
    const QSet<QUuid> present(held.cbegin(), held.cend());
    const auto dropGone = [&](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            const bool gone = !present.contains(it.key().key) && !looks.contains(it.key().key)
                           && it.value()->used + kSpareScenes < scenes;
            it = gone ? cache.erase(it) : std::next(it);
        }
    };
    dropGone(frames);
    dropGone(pixels);
    for (auto& cache : scaledPictures)
        dropGone(cache);
}

Picture CpuPictures::Impl::sourceFrame(const QUuid& key)
{
    const QImage& frame = source.frame(key);
    if (frame.isNull())
        return {};
    const quint64 revision = source.frameRevision(key);
    if (frame.width() <= 1.01 * target.width() && frame.height() <= 1.01 * target.height())
        return {&frame, revision};
    auto& entry = frames[SizedKey{key, target}];
    if (!entry)
        entry = std::make_shared<FrameEntry>();
    entry->used = scenes;
    if (!entry->picture || entry->revision != revision || entry->target != target) {
        entry->revision = revision;
        entry->target = target;
        const QSize size = frame.size().scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        QImage& into = entry->frames.next(size);
        reduceInto(frame, into, scaleScratch);
        entry->picture = &into;
        scaled = true;
    }
    return {entry->picture, revision};
}

Picture CpuPictures::Impl::buildPicture(const QUuid& key, int depth)
{
    const auto lookIt = looks.constFind(key);
    const InputLook* look = lookIt == looks.constEnd() ? nullptr : &lookIt.value();
    const QUuid sourceKey = look && !look->liveVirtualSource.isNull() ? look->liveVirtualSource : key;

    Picture current = sourceFrame(sourceKey);
    if (!current) {
        if (!look || !(look->hasLayers() || !look->quoteUnderlay.isNull()))
            return {};
        if (placeholder.isNull()) {
            placeholder = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            placeholder.fill(Qt::transparent);
        }
        current = {&placeholder, kPlaceholderRevision};
    }
    if (!look)
        return current;

    if (look->hasPixelOps()) {
        Picture fill;
        if (!look->key.keyFillInput.isNull())
            fill = sourceFrame(look->key.keyFillInput);
        const QList<QDateTime> fileTimes = effectFileTimes(*look);
        const QList<quint64> luts = lutRevisions(*look);
        auto& entry = pixels[SizedKey{key, current.image->size()}];
        if (!entry)
            entry = std::make_shared<PixelEntry>();
        entry->used = scenes;
        if (!entry->picture || entry->sourceRevision != current.revision
            || entry->fillRevision != fill.revision || !(entry->look == *look) || entry->fileTimes != fileTimes
            || entry->luts != luts) {
            entry->sourceRevision = current.revision;
            entry->fillRevision = fill.revision;
            entry->look = *look;
            entry->fileTimes = fileTimes;
            entry->luts = luts;
            QImage& into = entry->frames.next(current.image->size());
            processPixelsInto(into, *current.image, *look, fill ? *fill.image : QImage(), &pixelScratch);
            entry->picture = &into;
            entry->revision = nextRevision();
        }
        current = {entry->picture, entry->revision};
    }

    const bool wanted = depth <= 1 && (look->hasLayers() || !look->quoteUnderlay.isNull());
    if (!wanted && look->position.isIdentity() && look->aspectMode == AspectMode::Source)
        return current;

    QList<SubPicture> subs;
    bool underlay = false;
    if (wanted) {
        if (!look->quoteUnderlay.isNull()) {
            const Picture under = buildPicture(look->quoteUnderlay, depth + 1);
            if (under) {
                VideoLayer record;
                record.input = look->quoteUnderlay;
                subs.append({under, record, mirrored.contains(record.input)});
                underlay = true;
            }
        }
        for (const VideoLayer& layer : look->layers) {
            if (!layer.visible || layer.input.isNull())
                continue;
            const Picture sub = buildPicture(layer.input, depth + 1);
            if (sub)
                subs.append({sub, layer, mirrored.contains(layer.input)});
        }
    }

    QList<quint64> subRevisions;
    QList<VideoLayer> subLayers;
    QByteArray mirrors;
    for (const SubPicture& sub : subs) {
        subRevisions.append(sub.picture.revision);
        subLayers.append(sub.layer);
        mirrors.append(char(sub.mirror ? 1 : 0));
    }
    const QRectF contentRect = source.contentRect(sourceKey);

    auto& entry = scaledPictures[std::clamp(depth, 0, 2)][SizedKey{key, target}];
    if (!entry)
        entry = std::make_shared<ScaledEntry>();
    entry->used = scenes;
    if (entry->picture && entry->revision == current.revision && entry->position == look->position
        && entry->subRevisions == subRevisions && entry->subLayers == subLayers && entry->mirrors == mirrors
        && entry->target == target && entry->aspectMode == look->aspectMode && entry->contentRect == contentRect
        && entry->underlay == underlay)
        return {entry->picture, entry->pictureRevision};

    entry->revision = current.revision;
    entry->position = look->position;
    entry->subRevisions = subRevisions;
    entry->subLayers = subLayers;
    entry->mirrors = mirrors;
    entry->target = target;
    entry->aspectMode = look->aspectMode;
    entry->contentRect = contentRect;
    entry->underlay = underlay;

    // Drawn over one of the entry's pictures that nothing else holds any
    // more: a new frame of memory at every picture of a playing video is a
    // page fault for every page drawn.
    QImage& picture = entry->frames.next(target);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QSize borderScale = master.width() > 0 && master.height() > 0 ? master : target;
        const int tw = target.width(), th = target.height();
        const QRectF unit(0.0, 0.0, 1.0, 1.0);
        const int mode = int(look->aspectMode);
        const QRectF sourceRect = mode != 0 ? contentRect : unit;
        const QRectF frameRect = aspectBox(mode, double(tw) / (th < 2 ? 1 : th));
        qsizetype next = 0;
        if (underlay) {
            const SubPicture& sub = subs.at(next++);
            drawPlaced(painter, *sub.picture.image, sub.layer.position, false, sub.mirror, borderScale, unit, unit,
                       tw, th);
        }
        drawPlaced(painter, *current.image, look->position, true, false, borderScale, sourceRect, frameRect, tw,
                   th);
        for (; next < subs.size(); ++next) {
            const SubPicture& sub = subs.at(next);
            drawPlaced(painter, *sub.picture.image, sub.layer.position, false, sub.mirror, borderScale, unit, unit,
                       tw, th);
        }
    }
    entry->picture = &picture;
    entry->pictureRevision = nextRevision();
    return {entry->picture, entry->pictureRevision};
}

CpuPictures::CpuPictures(const FrameSource& source) : d(std::make_unique<Impl>(source))
{
    setClock({});
}

CpuPictures::~CpuPictures() = default;

void CpuPictures::setMasterSize(QSize size) { d->master = size; }

void CpuPictures::setClock(Clock clock)
{
    if (!clock) {
        clock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    }
    d->clock = std::move(clock);
}

CpuPictures::Memory CpuPictures::memory() const
{
    Memory memory;
    memory.scratchBytes = d->pixelScratch.bytes();
    for (const std::vector<std::uint32_t>& halved : d->scaleScratch.halved)
        memory.scratchBytes += qint64(halved.capacity() * sizeof(std::uint32_t));
    memory.scratchAllocations = d->pixelScratch.allocations();
    for (const auto& entry : std::as_const(d->frames))
        memory.frameAllocations += entry->frames.allocations();
    for (const auto& entry : std::as_const(d->pixels))
        memory.frameAllocations += entry->frames.allocations();
    for (const auto& cache : d->scaledPictures) {
        for (const auto& entry : cache)
            memory.frameAllocations += entry->frames.allocations();
    }
    return memory;
}

const QImage* CpuPictures::picture(const QUuid& key, const QHash<QUuid, InputLook>& looks,
                                   const QList<QUuid>& mirrored, QSize size)
{
    d->beginCall(looks, mirrored, size);
    if (!looks.contains(key))
        return nullptr;
    return d->buildPicture(key, 0).image;
}

QImage CpuPictures::pictureOrSource(const QUuid& key, const QHash<QUuid, InputLook>& looks,
                                    const QList<QUuid>& mirrored, QSize size)
{
    d->beginCall(looks, mirrored, size);
    const Picture picture = d->buildPicture(key, 0);
    return picture ? *picture.image : QImage();
}

} // namespace tolv::video
