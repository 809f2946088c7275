/*
 * Holds the current picture of each input and gives it out as a frame, a thumbnail or a solid
 * colour, with a revision that moves when the picture is replaced. sync() matches the entries to
 * the engine's inputs and build() gives a new or altered one its first picture. Live pictures wait
 * in queues guarded by liveMutex_, and each poll moves what is due into the entries, which have no
 * lock of their own. Graphics and some thumbnails are painted by worker jobs whose results return
 * as queued calls and are checked against a generation or revision. sync() and finished graphics
 * also move revision_ and emit changed().
 */
#include "render/mediacache.h"

#include "engine/engine.h"
#include "platform/files.h"
#include "platform/lowpriority.h"
#include "platform/sysinfo.h"
#include "render/colourbars.h"
#include "render/compose.h"

#include <QMutexLocker>
#include <QPainter>
#include <QSet>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tolv {

namespace {

// The largest picture file an Image input reads.
constexpr qint64 kMaxPictureBytes = qint64(256) * 1024 * 1024;

// The content of a live picture from its middle row and middle column: the
// span between the first and the last pixel with alpha above 0 on each. A
// placed picture counts as the whole frame of the master size it makes.
QRectF detectContent(const QImage& picture, const QRectF& placed, QSize master)
{
    // For a placed picture the scan walks the pixels of the master frame, not those of the
    // picture, so the result is in fractions of the frame.
    const bool isPlaced = !placed.isEmpty();
    const int w = isPlaced ? master.width() : picture.width();
    const int h = isPlaced ? master.height() : picture.height();
    const QRectF whole(0.0, 0.0, 1.0, 1.0);
    if (w < 1 || h < 1 || picture.isNull())
        return whole;
    // The scan reads each line as 32-bit QRgb values, so other formats are converted first. RGB32
    // holds full alpha in its spare byte and counts as opaque.
    const QImage argb = picture.format() == QImage::Format_ARGB32_Premultiplied
                            || picture.format() == QImage::Format_ARGB32
                            || picture.format() == QImage::Format_RGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A frame pixel of a placed picture is the picture's pixel under its
    // middle, or nothing outside the placed part.
    const QRectF area(placed.x() * w, placed.y() * h, placed.width() * w, placed.height() * h);
    // With a master 1920 wide and a picture of 240 pixels placed at x 0.5, width 0.25, the area
    // starts at 960 and is 480 wide. Frame pixel 960 maps to 0.25, picture pixel 0; pixel 1439
    // maps to 239.75, pixel 239; pixel 1440 maps to 240.25 and is outside.
    const auto counts = [&](int x, int y) {
        if (isPlaced) {
            const double px = (x + 0.5 - area.x()) * argb.width() / area.width();
            const double py = (y + 0.5 - area.y()) * argb.height() / area.height();
            // Tested before the cast to int, which would turn -0.5 into pixel 0.
            if (px < 0 || py < 0 || px >= argb.width() || py >= argb.height())
                return false;
            x = int(px);
            y = int(py);
        }
        return qAlpha(reinterpret_cast<const QRgb*>(argb.constScanLine(y))[x]) > 0;
    };

    const int midY = h / 2;
    int left = -1;
    int right = -1;
    // Stops one short of the last column so that a right edge beyond the left one can still exist.
    // Content a single pixel wide finds no right edge and the whole frame is answered.
    for (int x = 0; x <= w - 2 && left < 0; ++x)
        if (counts(x, midY))
            left = x;
    if (left >= 0)
        for (int x = w - 1; x > left && right < 0; --x)
            if (counts(x, midY))
                right = x;

    const int midX = w / 2;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y <= h - 2 && top < 0; ++y)
        if (counts(midX, y))
            top = y;
    if (top >= 0)
        for (int y = h - 1; y > top && bottom < 0; --y)
            if (counts(midX, y))
                bottom = y;

    // Also covers a middle row or column without any content, as the search for the second edge
    // then never ran.
    if (right < 0 || bottom < 0)
        return whole;
    // Both edges belong to the content, hence the + 1. On 1920 columns, left 240 and right 1679
    // give x 0.125 and width 1440 / 1920 = 0.75.
    return QRectF(double(left) / w, double(top) / h, double(right - left + 1) / w, double(bottom - top + 1) / h);
}

// The whole frame of the master size that a placed picture shows in:
// transparent but for the placed part, a picture of that part's size put
// there as it is.
QImage placedWhole(const QImage& picture, const QRectF& placed, QSize master)
{
    QImage whole(master, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    const QRectF area(placed.x() * master.width(), placed.y() * master.height(), placed.width() * master.width(),
                      placed.height() * master.height());
    QPainter painter(&whole);
    // Source mode writes the picture's alpha as it is instead of blending it with what lies below.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect exact = area.toRect();
    // When the area falls on whole pixels and has the picture's size, the pixels are copied
    // without resampling; otherwise they are scaled smoothly into the fractional area.
    if (QRectF(exact) == area && exact.size() == picture.size()) {
        painter.drawImage(exact.topLeft(), picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, picture);
    }
    return whole;
}

} // namespace

MediaCache::MediaCache(Engine& engine, QSize masterSize, QObject* parent)
    : QObject(parent), engine_(engine), masterSize_(masterSize),
      thumbnailWorkers_(std::make_unique<platform::LowPriorityPool>(2))
{
    connect(&engine_, &Engine::inputsChanged, this, &MediaCache::sync);
    // Fills the entries from the inputs the engine already has; later changes come through the
    // signal.
    sync();
}

MediaCache::~MediaCache()
{
    // No job may outlive the cache it posts to; what the last jobs posted
    // goes with the cache's pending events.
    thumbnailWorkers_.reset();
    QMutexLocker lock(&graphicWork_->mutex);
    // Graphic jobs run in the global thread pool, which does not end with the cache, so they are
    // counted. A job lowers the count only after its last use of the cache.
    while (graphicWork_->pending > 0)
        graphicWork_->done.wait(&graphicWork_->mutex);
}

void MediaCache::setGraphicPainter(GraphicPainter painter)
{
    graphicPainter_ = std::move(painter);
    bool anything = false;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        Entry& entry = it.value();
        // Entries made by setGraphicFrame() are left out: their picture comes from the caller, not
        // from the painter.
        if (entry.type != InputType::Graphic || entry.graphicFrame)
            continue;
        build(entry);
        entry.revision = nextRevision();
        requestGraphic(it.key(), entry);
        anything = true;
    }
    if (anything) {
        ++revision_;
        emit changed();
    }
}

// A PTZ virtual input has no picture of its own to show, so its key is exchanged for that of the
// input it is made from. One step only; a chain is not followed.
QUuid MediaCache::pictureKey(const QUuid& key) const
{
    const InputItem* item = engine_.input(key);
    if (item && !item->ptzVirtualOf.isNull())
        return item->ptzVirtualOf;
    return key;
}

const MediaCache::Entry* MediaCache::entryFor(const QUuid& key) const
{
    const auto it = entries_.constFind(pictureKey(key));
    return it == entries_.constEnd() ? nullptr : &it.value();
}

// Notes the request, which demand() reports for a while; frameAhead() gives the same picture
// without leaving that mark. The reference points into the cache, so a caller that needs the
// picture beyond the next poll or sync copies the QImage.
const QImage& MediaCache::frame(const QUuid& key) const
{
    const Entry* entry = entryFor(key);
    if (!entry)
        return blank_;
    // One more than the tick, so that 0 can mean never asked.
    entry->askedAt = tick_ + 1;
    return pictureOf(*entry);
}

const QImage& MediaCache::frameAhead(const QUuid& key) const
{
    const Entry* entry = entryFor(key);
    return entry ? pictureOf(*entry) : blank_;
}

const QImage& MediaCache::pictureOf(const Entry& entry) const
{
    if (entry.solid)
        return solidPicture(entry.solidColour);
    if (entry.placed.isEmpty() || entry.picture.isNull())
        return entry.picture;
    // The full frame of a placed picture is made when somebody first wants it and then kept. A new
    // picture clears it, and takeLiveFrames() drops it when it goes unused.
    if (entry.whole.isNull())
        entry.whole = placedWhole(entry.picture, entry.placed, masterSize_);
    entry.wholeUsed = tick_;
    return entry.whole;
}

MediaCache::Demand MediaCache::demand(const QUuid& key) const
{
    // The scenes are built again only after the engine's render revision moved.
    if (drawnRevision_ != engine_.renderRevision()) {
        drawnRevision_ = engine_.renderRevision();
        drawnKeys_ = fx::drawnInputs(engine_.programScene(), engine_.previewScene(), true);
    }
    Demand result;
    result.drawn = drawnKeys_.contains(key);
    // The input's own entry (a lookup of what a PTZ virtual input shows
    // would walk the engine's inputs, once per source and tick).
    if (const auto it = entries_.constFind(key); it != entries_.constEnd()) {
        const Entry* entry = &it.value();
        // Asked at tick 10, askedAt is 11; at tick 12 the difference is 13 - 11 = 2 ticks, which
        // is compared with kAskedTicks.
        result.asked = entry->askedAt != 0 && tick_ + 1 - entry->askedAt <= kAskedTicks;
        if (entry->thumbnailAskedAt != 0 && tick_ + 1 - entry->thumbnailAskedAt <= kAskedTicks)
            result.thumbnail = entry->thumbnailAsked;
    }
    return result;
}

// Inputs of the same colour share one full-size picture, made at the first request. With an empty
// master size it stays null.
const QImage& MediaCache::solidPicture(QRgb colour) const
{
    SolidPicture& solid = solids_[colour];
    if (solid.picture.isNull() && masterSize_.width() > 0 && masterSize_.height() > 0) {
        solid.picture = QImage(masterSize_, QImage::Format_ARGB32_Premultiplied);
        solid.picture.fill(QColor::fromRgba(colour));
    }
    solid.lastUsed = tick_;
    return solid.picture;
}

// Counts the pixels held by entries and solid colours. Pictures still waiting in the live queues
// are not included.
qint64 MediaCache::pictureBytes() const
{
    qint64 bytes = 0;
    for (const Entry& entry : entries_) {
        bytes += entry.picture.sizeInBytes() + entry.whole.sizeInBytes();
        for (const QImage& thumb : entry.thumbnails)
            bytes += thumb.sizeInBytes();
        for (const QImage& thumb : entry.lastThumbnails)
            bytes += thumb.sizeInBytes();
    }
    for (const auto& [colour, solid] : solids_)
        bytes += solid.picture.sizeInBytes();
    return bytes;
}

quint64 MediaCache::frameRevision(const QUuid& key) const
{
    const Entry* entry = entryFor(key);
    return entry ? entry->revision : 0;
}

QList<QUuid> MediaCache::keys() const { return entries_.keys(); }

QRectF MediaCache::contentRect(const QUuid& key) const
{
    const auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? QRectF(0.0, 0.0, 1.0, 1.0) : it->contentRect;
}

// Answers a region only to a caller that holds exactly the picture before the current one. If
// revision 7 was replaced by 8 with region R, asking since 7 gives R and asking since 6 gives an
// empty region, which means that the extent of the change is unknown. A base of 0 marks a picture
// without a region.
QRegion MediaCache::changedSince(const QUuid& key, quint64 revision) const
{
    const Entry* entry = entryFor(key);
    if (revision == 0 || !entry || revision != entry->regionBase)
        return QRegion();
    return entry->changedRegion;
}

bool MediaCache::hasError(const QUuid& key) const
{
    // Looks up the key itself, as contentRect() does, without going through pictureKey().
    const auto it = entries_.constFind(key);
    return it != entries_.constEnd() && it->error;
}

namespace {

// A thumbnail of a picture (or of a solid colour) that fills a frame of the
// master size (a placed picture its part of it), letterboxed on black.
QImage makeThumbnail(const QImage& picture, bool solid, QRgb colour, const QRectF& placed, QSize master, QSize size)
{
    QImage thumb(size, QImage::Format_RGB32);
    thumb.fill(Qt::black);
    // A 1920 x 1080 master in a 160 x 120 thumbnail becomes 160 x 90, placed 15 lines from the
    // top.
    const QSize target = master.scaled(size, Qt::KeepAspectRatio);
    const QRect targetRect(QPoint((size.width() - target.width()) / 2, (size.height() - target.height()) / 2), target);
    QPainter painter(&thumb);
    if (solid) {
        // Drawn from the colour; no full picture is made for it.
        painter.fillRect(targetRect, QColor::fromRgba(colour));
    } else if (!placed.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The placed fractions are applied to the letterboxed rectangle directly, so no full frame
        // has to be made for a thumbnail.
        painter.drawImage(QRectF(targetRect.x() + placed.x() * targetRect.width(),
                                 targetRect.y() + placed.y() * targetRect.height(), placed.width() * targetRect.width(),
                                 placed.height() * targetRect.height()),
                          picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(targetRect, picture);
    }
    return thumb;
}

} // namespace

QImage MediaCache::thumbnail(const QUuid& key, QSize size)
{
    return thumbnailFor(key, size, false);
}

QImage MediaCache::thumbnailSoon(const QUuid& key, QSize size)
{
    return thumbnailFor(key, size, true);
}

// A thumbnail of the current picture is answered from the cache. Failing that, `soon` answers the
// last older one of that size and leaves the new one to a worker; otherwise it is drawn here, on
// the caller's thread.
QImage MediaCache::thumbnailFor(const QUuid& key, QSize size, bool soon)
{
    const QUuid shown = pictureKey(key);
    const auto it = entries_.find(shown);
    if (it == entries_.end() || size.width() < 1 || size.height() < 1)
        return QImage();
    // Sizes asked for within kAskedTicks are joined for demand(): 160 x 90 and then 100 x 100 give
    // 160 x 100. After a longer silence the newest size stands alone.
    Entry& entry = it.value();
    // Asked for lately: a source draws its picture at least this large.
    if (entry.thumbnailAskedAt == 0 || tick_ + 1 - entry.thumbnailAskedAt > kAskedTicks)
        entry.thumbnailAsked = size;
    else
        entry.thumbnailAsked = entry.thumbnailAsked.expandedTo(size);
    entry.thumbnailAskedAt = tick_ + 1;
    const auto cached = entry.thumbnails.constFind(size);
    if (cached != entry.thumbnails.constEnd())
        return cached.value();
    const auto last = entry.lastThumbnails.constFind(size);
    // At the first request for a size there is no older thumbnail to show meanwhile, so even a
    // `soon` call draws it at once.
    if (!soon || last == entry.lastThumbnails.constEnd()) {
        const QImage thumb
            = makeThumbnail(entry.picture, entry.solid, entry.solidColour, entry.placed, masterSize_, size);
        entry.thumbnails.insert(size, thumb);
        return thumb;
    }
    const std::pair<QUuid, QSize> job{shown, size};
    // One job at a time for each input and size. If the picture changes while it runs, the result
    // lands among the older thumbnails and the next request starts another job.
    if (!thumbnailJobs_.contains(job)) {
        thumbnailJobs_.insert(job);
        // The job works on copies. QImage shares its pixels, so the entry may get a new picture
        // while the worker still draws the old one. The queued call brings the result back to the
        // cache's thread.
        thumbnailWorkers_->start([this, shown, size, revision = entry.revision, picture = entry.picture,
                                  solid = entry.solid, colour = entry.solidColour, placed = entry.placed,
                                  master = masterSize_] {
            const QImage thumb = makeThumbnail(picture, solid, colour, placed, master, size);
            QMetaObject::invokeMethod(
                this, [this, shown, size, revision, thumb] { thumbnailReady(shown, size, revision, thumb); },
                Qt::QueuedConnection);
        });
    }
    return last.value();
}

void MediaCache::thumbnailReady(const QUuid& key, QSize size, quint64 revision, const QImage& thumbnail)
{
    thumbnailJobs_.remove({key, size});
    // The input may have been removed while the job ran.
    const auto it = entries_.find(key);
    if (it == entries_.end())
        return;
    // Of the current picture it is its thumbnail; of one since replaced it
    // is still newer than the one shown.
    if (it->revision == revision)
        it->thumbnails.insert(size, thumbnail);
    else
        it->lastThumbnails.insert(size, thumbnail);
    // Tells users of thumbnailSoon() that asking again will give something newer.
    ++thumbnailRevision_;
}

// Called when a picture is replaced: its thumbnails become the ones shown until new ones are
// drawn. Sizes that had none for this picture keep their earlier entry.
void MediaCache::keepLastThumbnails(Entry& entry)
{
    for (auto it = entry.thumbnails.cbegin(); it != entry.thumbnails.cend(); ++it)
        entry.lastThumbnails.insert(it.key(), it.value());
    entry.thumbnails.clear();
}

void MediaCache::sync()
{
    bool anything = false;
    QSet<QUuid> seen;
    for (const InputItem& item : engine_.state().inputs) {
        seen.insert(item.key);
        auto it = entries_.find(item.key);
        if (it != entries_.end()) {
            const Entry& e = it.value();
            // The graphic's look is compared only for Graphic inputs; a difference in it does not
            // rebuild an input of another type.
            const bool unchanged = e.type == item.type && e.colour == item.colour && e.file == item.file
                                   && e.held == item.elsewhereOnly
                                   && (item.type != InputType::Graphic || e.graphic == item.graphic);
            if (unchanged)
                continue;
        } else {
            it = entries_.insert(item.key, Entry());
        }
        Entry& entry = it.value();
        // A restyled graphic shows its old picture until the new one is painted.
        const bool restyled = entry.type == InputType::Graphic && item.type == InputType::Graphic
                              && !entry.picture.isNull();
        // Copied only now, since `restyled` above needed the entry's old type.
        entry.type = item.type;
        entry.colour = item.colour;
        entry.file = item.file;
        entry.held = item.elsewhereOnly;
        entry.graphic = item.graphic;
        build(entry, restyled);
        entry.revision = nextRevision();
        if (entry.type == InputType::Graphic)
            requestGraphic(item.key, entry);
        anything = true;
    }
    bool removed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries of setGraphicFrame() are not inputs of the engine and would vanish at each sync
        // without this test; removeGraphicFrame() takes them out.
        if (!seen.contains(it.key()) && !it->graphicFrame) {
            it = entries_.erase(it);
            anything = true;
            removed = true;
        } else {
            ++it;
        }
    }
    // The pictures of removed inputs go back to the system, not only to the heap.
    if (removed)
        platform::releaseFreeMemory();
    // One signal for the whole pass, however many inputs changed.
    if (anything) {
        ++revision_;
        emit changed();
    }
}

// Brings the entry back to the state before any live frame and gives it the picture its type calls
// for. The caller assigns the new revision. `keepPicture` leaves the old picture in place, which
// the Graphic case then shows instead of a preview.
void MediaCache::build(Entry& entry, bool keepPicture) const
{
    entry.error = false;
    entry.thumbnails.clear();
    entry.lastThumbnails.clear();
    entry.live = false;
    entry.solid = false;
    entry.placed = QRectF();
    entry.whole = QImage();
    if (!keepPicture)
        entry.picture = QImage();
    entry.regionBase = 0;
    entry.changedRegion = QRegion();
    entry.contentRect = QRectF(0.0, 0.0, 1.0, 1.0);
    const int W = masterSize_.width();
    const int H = masterSize_.height();

    switch (entry.type) {
    case InputType::Colour:
        // Only the colour is stored; solidPicture() makes the pixels if a frame is asked for.
        entry.solid = true;
        entry.solidColour = entry.colour.rgba();
        break;
    case InputType::Image: {
        QImage picture(masterSize_, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // Only a regular file is read (a pipe or device named here reads
        // as missing and cannot hold the GUI thread); a held input's only
        // as a held picture (a text file named ".png" shows nothing).
        const QImage source = platform::files::readPicture(entry.file, kMaxPictureBytes, entry.held);
        if (source.isNull() || W < 1 || H < 1) {
            // Only a failed read is an error; an empty master size is not. Either way the input
            // shows the transparent picture.
            entry.error = source.isNull();
            entry.picture = picture;
            break;
        }
        const QImage scaled = source.scaled(masterSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A 1000 x 1000 picture on a 1920 x 1080 master is scaled to 1080 x 1080 and put at x =
        // 420, y = 0. Its content rectangle is then x 420 / 1920 = 0.21875 and width 1080 / 1920 =
        // 0.5625.
        const int x = (W - scaled.width()) / 2;
        const int y = (H - scaled.height()) / 2;
        {
            // The inner block ends the painter before the picture is shared with the entry.
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(x, y), scaled);
        }
        entry.picture = picture;
        entry.contentRect = QRectF(double(x) / W, double(y) / H, double(scaled.width()) / W,
                                   double(scaled.height()) / H);
        break;
    }
    case InputType::ColourBars:
        entry.picture = colourBarsImage(masterSize_);
        break;
    case InputType::Graphic:
        // Without a painter the graphic is transparent. With one, the preview is painted here on
        // the caller's thread, while requestGraphic() calls the painter from the thread pool, so a
        // painter has to work in both places.
        if (!graphicPainter_ || W < 1 || H < 1) {
            entry.solid = true;
            entry.solidColour = 0;
        } else if (entry.picture.isNull()) {
            // A quick preview at a sixth of the size until the job's picture comes.
            const QImage preview = graphicPainter_(entry.graphic, QSize(std::max(qRound(W / 6.0), 16),
                                                                        std::max(qRound(H / 6.0), 9)));
            if (!preview.isNull())
                entry.picture = preview.scaled(masterSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        break;
    default:
        // Live inputs show transparency until their first live frame.
        entry.solid = true;
        entry.solidColour = 0;
        break;
    }
}

void MediaCache::requestGraphic(const QUuid& key, Entry& entry)
{
    if (!graphicPainter_ || masterSize_.isEmpty())
        return;
    // Each job gets a new number and the entry remembers the last. If jobs 5 and 6 run for the
    // same input, the result of 5 is ignored whichever ends first.
    entry.jobGeneration = ++graphicGeneration_;
    {
        QMutexLocker lock(&graphicWork_->mutex);
        // Counted before the job starts, so that the destructor cannot miss it.
        ++graphicWork_->pending;
    }
    QThreadPool::globalInstance()->start([this, work = graphicWork_, key, generation = entry.jobGeneration,
                                          look = entry.graphic, size = masterSize_, paint = graphicPainter_] {
        const QImage picture = paint(look, size);
        QMetaObject::invokeMethod(
            this, [this, key, generation, picture] { graphicReady(key, generation, picture); },
            Qt::QueuedConnection);
        // The count falls after the result was posted. Once it reaches 0 the cache may be gone, so
        // nothing below may touch `this`.
        QMutexLocker lock(&work->mutex);
        --work->pending;
        work->done.wakeAll();
    });
}

// Drops a result whose input was removed, changed its type or was given a newer job. A null
// picture is dropped too, and the preview stays.
void MediaCache::graphicReady(const QUuid& key, quint64 generation, const QImage& picture)
{
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->type != InputType::Graphic || it->jobGeneration != generation
        || picture.isNull())
        return;
    setWholePicture(it.value(), picture);
    ++revision_;
    emit changed();
}

// Puts in a complete picture that is not a live frame. With `live` false and no region base, the
// next live frame counts as changed all over.
void MediaCache::setWholePicture(Entry& entry, const QImage& picture)
{
    entry.solid = false;
    entry.picture = picture;
    entry.placed = QRectF();
    entry.whole = QImage();
    entry.contentRect = QRectF(0.0, 0.0, 1.0, 1.0);
    keepLastThumbnails(entry);
    entry.live = false;
    entry.regionBase = 0;
    entry.changedRegion = QRegion();
    entry.revision = nextRevision();
}

void MediaCache::setLiveFrame(const QUuid& key, const QImage& picture)
{
    QMutexLocker lock(&liveMutex_);
    pendingFrames_.insert(key, picture);
    // A region or placement left by an earlier waiting frame describes that frame, so it must go
    // along with it.
    pendingRegions_.remove(key);
    pendingPlacements_.remove(key);
}

void MediaCache::setPlacedFrame(const QUuid& key, const QImage& picture, const QRectF& placed)
{
    QMutexLocker lock(&liveMutex_);
    pendingFrames_.insert(key, picture);
    pendingRegions_.remove(key);
    // An empty placement means that the picture fills the frame.
    if (placed.isEmpty())
        pendingPlacements_.remove(key);
    else
        pendingPlacements_.insert(key, placed);
}

void MediaCache::setLiveFrame(const QUuid& key, const QImage& picture, const QRegion& changed)
{
    QMutexLocker lock(&liveMutex_);
    // Read before the insertion below, after which the key is there in any case.
    const bool hadFrame = pendingFrames_.contains(key);
    pendingFrames_.insert(key, picture);
    pendingPlacements_.remove(key);
    // An empty region means that the whole picture changed. Otherwise regions add up: if two
    // frames come before one poll, the entry still holds the picture before both, so the second
    // frame must carry the first one's changes too.
    if (changed.isEmpty()) {
        pendingRegions_.remove(key);
    } else if (hadFrame) {
        // An earlier frame without a region already counts as whole and stays so.
        const auto it = pendingRegions_.find(key);
        if (it != pendingRegions_.end())
            *it = it->united(changed);
    } else {
        pendingRegions_.insert(key, changed);
    }
}

// Pictures passed here are shown one per tick in order, unlike setLiveFrame(), where a newer
// picture replaces the waiting one.
void MediaCache::passLiveFrame(const QUuid& key, const QImage& picture)
{
    QImage lost; // let go of after the lock
    QMutexLocker lock(&liveMutex_);
    PassQueue& queue = passed_[key];
    ++queue.counts.handed;
    // In a full queue of two holding A and B, a new C pushes out B and leaves A and C. Taking from
    // the back needs kPassWaiting to be at least 1.
    if (int(queue.waiting.size()) >= kPassWaiting) {
        // The oldest still goes first, the one after it gives way.
        lost = std::move(queue.waiting.back());
        queue.waiting.pop_back();
        ++queue.counts.lost;
    }
    queue.waiting.push_back(picture);
}

MediaCache::PassedPictures MediaCache::passedPictures(const QUuid& key) const
{
    QMutexLocker lock(&liveMutex_);
    const auto it = passed_.constFind(key);
    return it == passed_.constEnd() ? PassedPictures() : it->counts;
}

void MediaCache::setLiveClock(std::function<qint64()> nowUs)
{
    // The due times given to queueLiveFrame() must be read from this same clock.
    liveClock_ = std::move(nowUs);
}

qint64 MediaCache::liveNowUs() const
{
    if (liveClock_)
        return liveClock_();
    // The file players' steady clock.
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MediaCache::queueLiveFrame(const QUuid& key, const QImage& picture, qint64 dueUs, qint64 durationUs)
{
    QImage lost; // let go of after the lock
    QMutexLocker lock(&liveMutex_);
    TimedQueue& queue = timed_[key];
    // With a length of 40000 us and the last picture ending at 1000000, a picture due at 1015000
    // is 15000 off and follows on; one due at 1030000 is more than 20000 off and starts a new run.
    TimedPicture timed{picture, dueUs, durationUs, false};
    // A picture that does not follow on from the one before (by more than
    // half its length) starts a new run.
    timed.fresh = queue.broken || std::abs(dueUs - queue.endUs) > std::max<qint64>(durationUs, 1) / 2;
    queue.broken = false;
    queue.endUs = dueUs + durationUs;
    queue.pictures.push_back(std::move(timed));
    if (++queue.withImages > kMaxQueued) {
        // No tick took them (a stall): the oldest keeps only its time.
        for (TimedPicture& queued : queue.pictures) {
            if (!queued.image.isNull()) {
                // One picture came in, so letting one go brings the count back to the limit. The
                // emptied entry stays in the queue, and the lane counts it as a skip when its time
                // passes.
                lost = std::move(queued.image);
                queued.image = QImage();
                --queue.withImages;
                break;
            }
        }
        // Times of lost pictures are kept for as long as a tick can count
        // them; beyond that only how many went.
        while (queue.pictures.size() > size_t(4 * kMaxQueued) && queue.pictures.front().image.isNull()) {
            queue.pictures.pop_front();
            ++queue.dropped;
        }
    }
}

// Takes back the pictures due at or after `fromUs`, from the end of the queue. With pictures due
// at 0, 40000 and 80000, a `fromUs` of 40000 leaves only the first.
void MediaCache::withdrawLiveFrames(const QUuid& key, qint64 fromUs)
{
    std::vector<QImage> withdrawn; // let go of after the lock
    QMutexLocker lock(&liveMutex_);
    const auto it = timed_.find(key);
    if (it == timed_.end())
        return;
    TimedQueue& queue = it.value();
    while (!queue.pictures.empty() && queue.pictures.back().dueUs >= fromUs) {
        if (!queue.pictures.back().image.isNull())
            --queue.withImages;
        withdrawn.push_back(std::move(queue.pictures.back().image));
        queue.pictures.pop_back();
    }
    // This has two effects: the next picture queued starts a new run, and until then the lane is
    // told that nothing follows, so its run ends with the queue.
    queue.broken = true;
}

MediaCache::LiveQueue MediaCache::liveQueue(const QUuid& key) const
{
    LiveQueue result;
    // The lanes are read outside the lock, here and in frameNotDrawn(), so both belong on the
    // thread that polls.
    const auto lane = lanes_.constFind(key);
    if (lane != lanes_.constEnd())
        result.slips = lane->slips();
    QMutexLocker lock(&liveMutex_);
    const auto it = timed_.constFind(key);
    if (it != timed_.constEnd()) {
        result.queued = it->withImages;
        result.untilUs = it->endUs;
    }
    return result;
}

// Call it after the poll of the tick concerned and before the next one, because a passed picture
// is recognised by having been taken at the current tick_.
void MediaCache::frameNotDrawn()
{
    for (LiveLane& lane : lanes_)
        lane.notDrawn();
    QMutexLocker lock(&liveMutex_);
    for (PassQueue& queue : passed_) {
        if (queue.takenAt == tick_)
            queue.undrawn = true;
    }
}

void MediaCache::pollLiveFrames()
{
    takeLiveFrames(nullptr);
}

// If the frame clock reads 3000000 ns past the tick's ideal time and the live clock reads 10000000
// us, the tick lies at 9997000 us. Only differences are used, so the two clocks need no common
// zero. The + 500 rounds the interval: 16666667 ns become 16667 us.
void MediaCache::pollLiveFrames(const FrameTick& tick)
{
    // The tick's ideal time on the live clock: as long before the live
    // clock's now as the frame clock's now is after it.
    const LiveLane::Tick at{liveNowUs() - (tick.nowNs - tick.idealNs) / 1000, (tick.intervalNs + 500) / 1000};
    takeLiveFrames(&at);
}

void MediaCache::takeLiveFrames(const LiveLane::Tick* tick)
{
    // Solid pictures and whole frames of placed ones no frame asked for
    // lately are dropped.
    ++tick_;
    for (auto it = solids_.begin(); it != solids_.end();) {
        if (tick_ - it->second.lastUsed > kSolidKeepTicks)
            it = solids_.erase(it);
        else
            ++it;
    }
    for (Entry& entry : entries_) {
        if (!entry.whole.isNull() && tick_ - entry.wholeUsed > kSolidKeepTicks)
            entry.whole = QImage();
    }

    QHash<QUuid, QImage> frames;
    QHash<QUuid, QRegion> regions;
    QHash<QUuid, QRectF> placements;
    std::vector<QImage> released; // pictures passed over, let go of after the lock
    QHash<QUuid, QImage> timedFrames;
    {
        // Without a tick the live clock decides what is due; it is read before the lock is taken.
        const qint64 nowUs = tick ? 0 : liveNowUs();
        QMutexLocker lock(&liveMutex_);
        // Swapping empties the pending tables at once, so the threads that hand over frames wait
        // only briefly; the pictures are applied after the lock.
        frames.swap(pendingFrames_);
        regions.swap(pendingRegions_);
        placements.swap(pendingPlacements_);
        for (auto it = timed_.begin(); it != timed_.end();) {
            TimedQueue& queue = it.value();
            if (!entries_.contains(it.key())) {
                // The input is gone.
                for (TimedPicture& picture : queue.pictures)
                    released.push_back(std::move(picture.image));
                lanes_.remove(it.key());
                it = timed_.erase(it);
                continue;
            }
            LiveLane& lane = lanes_[it.key()];
            // Must come before take(), which may end the run: the lane counts these losses only
            // while a run is under way. Without a tick they are forgotten.
            if (tick && queue.dropped > 0)
                lane.droppedUntaken(queue.dropped);
            queue.dropped = 0;
            QImage shown = tick ? lane.take(queue.pictures, *tick, released, queue.broken)
                                : lane.takeDue(queue.pictures, nowUs, released);
            // Counted afresh, because the lane took an unknown number of pictures and some left in
            // the queue may be empty.
            queue.withImages = int(std::count_if(queue.pictures.cbegin(), queue.pictures.cend(),
                                                 [](const TimedPicture& p) { return !p.image.isNull(); }));
            // A null picture means nothing new for this tick; the entry keeps the one it has.
            if (!shown.isNull())
                timedFrames.insert(it.key(), std::move(shown));
            ++it;
        }
        for (auto it = passed_.begin(); it != passed_.end();) {
            PassQueue& queue = it.value();
            if (!entries_.contains(it.key())) {
                for (QImage& picture : queue.waiting)
                    released.push_back(std::move(picture));
                it = passed_.erase(it);
                continue;
            }
            if (!tick) {
                // No frame clock: the newest, as a live frame's.
                if (!queue.waiting.empty())
                    frames.insert(it.key(), std::move(queue.waiting.back()));
                for (size_t i = 0; i + 1 < queue.waiting.size(); ++i)
                    released.push_back(std::move(queue.waiting[i]));
                queue.waiting.clear();
                queue.undrawn = false;
                ++it;
                continue;
            }
            // A picture the last tick took in without drawing it shows at
            // this one, unless the queue is full.
            const bool keep = queue.undrawn && int(queue.waiting.size()) < kPassWaiting;
            // The undrawn picture is already in the entry and gets this tick too. Renewing takenAt
            // lets it be kept again if this frame is not drawn either.
            if (keep) {
                queue.takenAt = tick_;
            } else if (!queue.waiting.empty()) {
                // The queue is full, so the undrawn picture gives way to the next one and is
                // counted as lost.
                if (queue.undrawn)
                    ++queue.counts.lost;
                frames.insert(it.key(), std::move(queue.waiting.front()));
                queue.waiting.pop_front();
                queue.takenAt = tick_;
            }
            queue.undrawn = false;
            ++it;
        }
    }
    // The entries are changed only here, outside the lock. A frame for an unknown key is dropped,
    // and a null one leaves the old picture.
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        const auto found = entries_.find(it.key());
        if (found == entries_.end() || it.value().isNull())
            continue;
        applyLiveFrame(found.value(), it.value(), regions.value(it.key()), placements.value(it.key()));
    }
    // Applied last, so a timed picture wins over an untimed one for the same input.
    for (auto it = timedFrames.cbegin(); it != timedFrames.cend(); ++it) {
        const auto found = entries_.find(it.key());
        if (found != entries_.end())
            applyLiveFrame(found.value(), it.value(), QRegion(), QRectF());
    }
}

void MediaCache::applyLiveFrame(Entry& entry, const QImage& picture, const QRegion& region, const QRectF& placed)
{
    // Size and placement of the old picture are read before the new ones overwrite them; the
    // region base below depends on both.
    const QSize oldSize = entry.picture.size();
    const bool wasPlaced = !entry.placed.isEmpty();
    entry.solid = false;
    entry.picture = picture;
    entry.placed = placed;
    entry.whole = QImage();
    entry.contentRect = detectContent(entry.picture, placed, masterSize_);
    entry.error = false;
    keepLastThumbnails(entry);
    // A region counts only between two whole pictures of one size.
    entry.regionBase
        = entry.picture.size() == oldSize && entry.live && !wasPlaced && placed.isEmpty() ? entry.revision : 0;
    entry.changedRegion = region;
    entry.live = true;
    // Has to come after regionBase took the old revision, which is the one changedSince() compares
    // with.
    entry.revision = nextRevision();
}

// The pictures stay as they are; only the revisions move, so whoever compares frameRevision()
// takes each picture again. revision_ stays and changed() is not emitted.
void MediaCache::touchAll()
{
    for (Entry& entry : entries_)
        entry.revision = nextRevision();
}

void MediaCache::setGraphicFrame(const QUuid& key, const QImage& picture)
{
    // Makes the entry if the key is new. The mark set next keeps sync() from removing it, although
    // no input of the engine has this key.
    Entry& entry = entries_[key];
    entry.graphicFrame = true;
    setWholePicture(entry, picture.format() == QImage::Format_ARGB32_Premultiplied
                               ? picture
                               : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void MediaCache::removeGraphicFrame(const QUuid& key)
{
    const auto it = entries_.find(key);
    // The entry of an ordinary input is never removed from here.
    if (it == entries_.end() || !it->graphicFrame)
        return;
    entries_.erase(it);
    ++revision_;
}

QList<QUuid> MediaCache::graphicKeys() const
{
    QList<QUuid> result;
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
        if (it->graphicFrame)
            result << it.key();
    return result;
}

} // namespace tolv

#include "moc_mediacache.cpp"
