#include "call/returnvideohub.h"

#include "call/callmedia.h"
#include "media/encode/yuvconvert.h"
#include "render/outputframes.h"
#include "video/cpublend.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tolv::call {

namespace {

constexpr int kSlots = 3;
constexpr qint64 kHeaderBytes = 64;
constexpr qint64 kSlotHeaderBytes = 16;
// Conversions kept for feeds that get the same picture.
constexpr std::size_t kConversions = 4;

using u32 = std::uint32_t;

void putWord(uchar* at, quint32 value)
{
    qToLittleEndian(value, at);
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// 32-bit pixels somewhere in memory: w x h, stride bytes a row.
struct Pixels {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int w = 0;
    int h = 0;
    const u32* row(int y) const { return reinterpret_cast<const u32*>(bits + y * stride); }
};

// A picture of 32-bit pixels of the job's own, kept per thread between jobs.
struct Scratch {
    std::vector<u32> pixels;
    int w = 0;
    int h = 0;
    u32* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(w); }
    Pixels view() const { return {reinterpret_cast<const uchar*>(pixels.data()), qsizetype(w) * 4, w, h}; }
    void resize(int width, int height)
    {
        w = width;
        h = height;
        if (pixels.size() < std::size_t(w) * std::size_t(h))
            pixels.resize(std::size_t(w) * std::size_t(h));
    }
};

// The converter's planes over a block of bytes: w x h luma, then U and V.
media::YuvPlanes planesIn(uchar* bytes, int w, int h)
{
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    media::YuvPlanes planes;
    planes.width = w;
    planes.height = h;
    planes.y = bytes;
    planes.yStride = w;
    planes.u = bytes + qsizetype(w) * h;
    planes.uStride = cw;
    planes.v = planes.u + qsizetype(cw) * ch;
    planes.vStride = cw;
    return planes;
}

} // namespace

qint64 returnPictureBytes(int w, int h)
{
    return qint64(w) * h + 2 * qint64((w + 1) / 2) * ((h + 1) / 2);
}

ReturnPicture makeReturnPicture(const QImage& image, QSize size, bool stamp, QByteArray reuse)
{
    const int w = size.width();
    const int h = size.height();
    if (image.isNull() || w < 1 || h < 1)
        return {};
    QImage source = image;
    media::PixelOrder order = media::PixelOrder::Rgba;
    switch (source.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        // 0xAARRGGBB words: blue, green, red in bytes 0 to 2.
        order = media::PixelOrder::Bgra;
        break;
    default:
        source = source.convertToFormat(QImage::Format_RGBA8888);
        break;
    }
    Pixels pixels{source.constBits(), source.bytesPerLine(), source.width(), source.height()};

    // The converter takes even sides of at least 8 x 6: other sizes are
    // converted with their last column and row repeated, then cut.
    const int cw = std::max(8, w + (w & 1));
    const int ch = std::max(6, h + (h & 1));
    const bool direct = pixels.w == w && pixels.h == h && cw == w && ch == h && !stamp;
    thread_local cpublend::ScaleScratch halved;
    thread_local Scratch scaled;
    if (!direct) {
        scaled.resize(cw, ch);
        cpublend::scalePicture(pixels.row(0), pixels.stride, pixels.w, pixels.h, scaled.row(0), qsizetype(cw) * 4, w, h,
                               halved);
        if (stamp) {
            QImage view(reinterpret_cast<uchar*>(scaled.pixels.data()), w, h, qsizetype(cw) * 4,
                        order == media::PixelOrder::Rgba ? QImage::Format_RGBA8888 : QImage::Format_ARGB32);
            stampTime(view, QDateTime::currentMSecsSinceEpoch());
        }
        for (int y = 0; y < ch; ++y) {
            u32* row = scaled.row(y);
            if (y >= h)
                std::memcpy(row, scaled.row(h - 1), std::size_t(cw) * 4);
            else
                std::fill(row + w, row + cw, row[w - 1]);
        }
        pixels = scaled.view();
    }

    ReturnPicture picture;
    picture.width = w;
    picture.height = h;
    if (reuse.size() == returnPictureBytes(w, h) && reuse.isDetached())
        picture.planes = std::move(reuse);
    else
        picture.planes.resize(returnPictureBytes(w, h));
    auto* out = reinterpret_cast<uchar*>(picture.planes.data());
    const media::YuvColours colours{false, false};
    if (cw == w && ch == h) {
        media::rgbaToYuv(pixels.bits, int(pixels.stride), colours, planesIn(out, w, h), order);
        return picture;
    }
    thread_local std::vector<uchar> padded;
    padded.resize(std::size_t(returnPictureBytes(cw, ch)));
    media::YuvPlanes whole = planesIn(padded.data(), cw, ch);
    media::rgbaToYuv(pixels.bits, int(pixels.stride), colours, whole, order);
    whole.width = w; // the top-left part, at the whole's strides
    whole.height = h;
    media::copyYuv420(whole, planesIn(out, w, h));
    return picture;
}

qint64 videoBufferSize(int w, int h)
{
    return kHeaderBytes + kSlots * (kSlotHeaderBytes + returnPictureBytes(w, h));
}

qint64 videoSlotOffset(int w, int h, int slot)
{
    return kHeaderBytes + slot * (kSlotHeaderBytes + returnPictureBytes(w, h));
}

void writeVideoBufferHeader(uchar* buffer, int w, int h)
{
    std::memset(buffer, 0, kHeaderBytes);
    std::memcpy(buffer, "ZCVI", 4);
    putWord(buffer + 4, kSlots);
    putWord(buffer + 8, quint32(kSlotHeaderBytes + returnPictureBytes(w, h)));
    putWord(buffer + 12, quint32(w));
    putWord(buffer + 16, quint32(h));
    std::memcpy(buffer + 20, "I420", 4);
}

ReturnVideoHub::ReturnVideoHub(OutputFrames* frames, double frameRate, QObject* parent)
    : QObject(parent)
    , frames_(frames)
    , frameRate_(frameRate > 0.0 ? frameRate : 30.0)
    , divider_(frameDivider(frameRate_))
{
    pool_.setMaxThreadCount(2);
}

ReturnVideoHub::~ReturnVideoHub()
{
    if (frames_) {
        for (const Feed& feed : std::as_const(feeds_))
            frames_->removeSink(feed.sinkId);
    }
    // Jobs hold their own copies of the targets; none may outlive the hub.
    pool_.waitForDone(-1);
}

int ReturnVideoHub::frameDivider(double frameRate)
{
    return std::max(1, int(std::lround(frameRate / 30.0)));
}

int ReturnVideoHub::routeFrameStep(double frameRate, double maxFps)
{
    return std::max(1, int(std::ceil(frameRate / std::max(maxFps, 1.0) - 0.01)));
}

int ReturnVideoHub::subscribe(int output, QSize size, std::shared_ptr<VideoTarget> target)
{
    if (output < 1 || output > 4 || !frames_ || size.width() < 1 || size.height() < 1 || !target)
        return 0;
    const QString key = QStringLiteral("output/%1/%2").arg(output).arg(sizeText(size));
    return addSubscription(key, size, 0, std::move(target), [this, output](OutputFrames::FrameCallback callback) {
        return frames_->addOutputSink(output, std::move(callback));
    });
}

int ReturnVideoHub::subscribeRoute(const OutputRoute& route, QSize size, double maxFps,
                                   std::shared_ptr<VideoTarget> target)
{
    if (!frames_ || size.width() < 1 || size.height() < 1 || !target)
        return 0;
    const int step = routeFrameStep(frameRate_, maxFps);
    // The mix number does not change a route's frames, so it is no part of
    // the feed's identity.
    const QString key = QStringLiteral("route/%1/%2/%3/%4/%5")
                            .arg(int(route.source))
                            .arg(route.input.toString())
                            .arg(route.overlays)
                            .arg(sizeText(size))
                            .arg(step);
    return addSubscription(key, size, step, std::move(target), [this, route](OutputFrames::FrameCallback callback) {
        return frames_->addRouteSink(route, std::move(callback));
    });
}

int ReturnVideoHub::addSubscription(const QString& key, QSize size, int step, std::shared_ptr<VideoTarget> target,
                                    const std::function<int(std::function<void(const CpuFrame&)>)>& addSink)
{
    auto feed = feeds_.find(key);
    if (feed == feeds_.end()) {
        Feed created;
        created.size = size;
        created.step = step;
        feed = feeds_.insert(key, created);
        feed->sinkId = addSink([this, key](const CpuFrame& frame) { onFrame(key, frame); });
    }
    const int id = nextId_++;
    feed->targets.insert(id, std::move(target));
    subscriptions_.insert(id, key);
    return id;
}

void ReturnVideoHub::unsubscribe(int id)
{
    const auto subscription = subscriptions_.constFind(id);
    if (subscription == subscriptions_.constEnd())
        return;
    const QString key = *subscription;
    subscriptions_.erase(subscription);
    const auto feed = feeds_.find(key);
    if (feed == feeds_.end())
        return;
    feed->targets.remove(id);
    if (!feed->targets.isEmpty())
        return;
    const int sinkId = feed->sinkId;
    feeds_.erase(feed);
    if (frames_)
        frames_->removeSink(sinkId);
}

void ReturnVideoHub::onFrame(const QString& key, const CpuFrame& frame)
{
    const auto feed = feeds_.find(key);
    if (feed == feeds_.end() || frame.image.isNull())
        return;
    const quint64 n = feed->counter++;
    const quint64 step = quint64(feed->step > 0 ? feed->step : divider_);
    const qint64 whole = frame.whole.isNull() ? 0 : frame.whole.cacheKey();
    const bool fresh = whole != 0 && whole != feed->lastWhole;
    feed->lastWhole = whole;
    const quint64 since = feed->lastSent == 0 ? step : n + 1 - feed->lastSent;
    const quint64 span = feed->sentBefore == 0 ? 2 * step : n + 1 - feed->sentBefore;
    bool take = since >= step;
    bool late = false;
    if (whole != 0 && step > 1) {
        if (fresh) {
            // A new picture of the programme's one input goes on its first
            // frame: a frame sooner than the step while the last two sends
            // keep to the rate, or once after one went a frame late.
            take = take || (since + 1 == step && (span >= 2 * step || feed->catchUp));
        } else if (whole != feed->sentWhole) {
            // A picture the step made wait a frame: it goes now, and the
            // next one may go a frame sooner to come back to first frames.
            late = take && since == step;
        } else {
            // The picture sent last, still: at half the rate.
            take = since >= 2 * step;
        }
    }
    if (!take)
        return;
    // At most one job a feed; a frame that finds it busy is dropped.
    if (feed->busy->exchange(true))
        return;
    feed->catchUp = late;
    feed->sentWhole = whole;
    feed->sentBefore = feed->lastSent;
    feed->lastSent = n + 1;
    const QList<std::shared_ptr<VideoTarget>> targets = feed->targets.values();
    // The job shares the frame's picture: pictures handed on are never
    // written again while anyone holds them (their makers reuse only
    // pictures nobody else holds), and the job's conversion reads it into
    // planes of its own. So the GUI thread copies nothing.
    const QSize size = feed->size;
    std::shared_ptr<std::atomic_bool> busy = feed->busy;
    pool_.start([this, image = frame.image, number = frame.frameNumber, size, targets, busy] {
        runJob(image, number, size, targets);
        busy->store(false);
    });
}

std::shared_ptr<ReturnVideoHub::Conversion> ReturnVideoHub::Conversions::find(const QImage& image,
                                                                              quint64 frameNumber, QSize size,
                                                                              bool stamp)
{
    QMutexLocker lock(&mutex);
    const qint64 key = image.cacheKey();
    for (const auto& conversion : newest) {
        if (conversion->imageKey == key && conversion->frameNumber == frameNumber && conversion->size == size
            && conversion->stamp == stamp)
            return conversion;
    }
    auto made = std::make_shared<Conversion>();
    made->imageKey = key;
    made->frameNumber = frameNumber;
    made->size = size;
    made->stamp = stamp;
    if (newest.size() >= kConversions) {
        // The oldest conversion's memory serves the new one once no job
        // holds it any more.
        std::shared_ptr<Conversion>& oldest = newest.front();
        if (oldest.use_count() == 1)
            made->spare = std::move(oldest->picture.planes);
        newest.erase(newest.begin());
    }
    newest.push_back(made);
    return made;
}

// A job: the kept frame made the feed's size in planes, stamped when a
// target asks for it, and written to every target of the snapshot. A feed
// that got the same picture at the same size meanwhile shares the planes.
void ReturnVideoHub::runJob(const QImage& image, quint64 frameNumber, QSize size,
                            const QList<std::shared_ptr<VideoTarget>>& targets)
{
    bool stamp = false;
    for (const auto& target : targets) {
        QMutexLocker lock(&target->mutex);
        stamp = stamp || target->stamp;
    }
    const std::shared_ptr<Conversion> conversion = conversions_.find(image, frameNumber, size, stamp);
    std::call_once(conversion->made, [&] {
        conversion->picture = makeReturnPicture(image, size, stamp, std::move(conversion->spare));
        conversionsMade_.fetch_add(1);
    });
    for (const auto& target : targets)
        writeFrame(conversion->picture, *target);
}

void ReturnVideoHub::writeFrame(const ReturnPicture& picture, VideoTarget& target)
{
    QMutexLocker lock(&target.mutex);
    const int w = picture.width;
    const int h = picture.height;
    if (!target.buffer || picture.isNull() || picture.planes.size() != returnPictureBytes(w, h)
        || w > target.slotWidth || h > target.slotHeight)
        return;
    const int slot = target.nextSlot;
    target.nextSlot = (slot + 1) % kSlots;
    const int sequence = ++target.sequence;
    uchar* at = target.buffer + videoSlotOffset(target.slotWidth, target.slotHeight, slot);
    std::memcpy(at + kSlotHeaderBytes, picture.planes.constData(), std::size_t(picture.planes.size()));
    putWord(at + 4, quint32(w));
    putWord(at + 8, quint32(h));
    putWord(at + 12, quint32(w));
    // A reader that sees the sequence number sees the pixels.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    putWord(at, quint32(sequence));
    if (target.receiver && target.notify) {
        auto notify = target.notify;
        QMetaObject::invokeMethod(
            target.receiver.data(), [notify, slot, sequence, w, h] { notify(slot, sequence, w, h); },
            Qt::QueuedConnection);
    }
}

void ReturnVideoHub::waitForJobs()
{
    pool_.waitForDone(-1);
}

} // namespace tolv::call

#include "moc_returnvideohub.cpp"
