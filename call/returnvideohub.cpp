#include "call/returnvideohub.h"

#include "call/callmedia.h"
#include "render/outputframes.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>

namespace tolv::call {

namespace {

constexpr int kSlots = 3;
constexpr qint64 kHeaderBytes = 64;
constexpr qint64 kSlotHeaderBytes = 16;

void putWord(uchar* at, quint32 value)
{
    qToLittleEndian(value, at);
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A job: the kept frame made the feed's size in 8-bit RGBA, stamped when a
// target asks for it, and written to every target of the snapshot.
void runJob(QImage image, QSize size, const QList<std::shared_ptr<VideoTarget>>& targets)
{
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGBA8888 && image.format() != QImage::Format_RGBA8888_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGBA8888);
    bool stamp = false;
    for (const auto& target : targets) {
        QMutexLocker lock(&target->mutex);
        stamp = stamp || target->stamp;
    }
    if (stamp)
        stampTime(image, QDateTime::currentMSecsSinceEpoch());
    for (const auto& target : targets)
        ReturnVideoHub::writeFrame(image, *target);
}

} // namespace

qint64 videoBufferSize(int w, int h)
{
    return kHeaderBytes + kSlots * (kSlotHeaderBytes + 4 * qint64(w) * h);
}

qint64 videoSlotOffset(int w, int h, int slot)
{
    return kHeaderBytes + slot * (kSlotHeaderBytes + 4 * qint64(w) * h);
}

void writeVideoBufferHeader(uchar* buffer, int w, int h)
{
    std::memset(buffer, 0, kHeaderBytes);
    std::memcpy(buffer, "ZCVI", 4);
    putWord(buffer + 4, kSlots);
    putWord(buffer + 8, quint32(kSlotHeaderBytes + 4 * qint64(w) * h));
    putWord(buffer + 12, quint32(w));
    putWord(buffer + 16, quint32(h));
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
    const int step = feed->step > 0 ? feed->step : divider_;
    if (n % quint64(step) != 0)
        return;
    // At most one job a feed; a frame that finds it busy is dropped.
    if (feed->busy->exchange(true))
        return;
    const QList<std::shared_ptr<VideoTarget>> targets = feed->targets.values();
    // The job shares the frame's picture: pictures handed on are never
    // written again while anyone holds them (their makers reuse only
    // pictures nobody else holds), and the job's scaling, conversion or
    // stamp makes a picture of its own. So the GUI thread copies nothing.
    const QSize size = feed->size;
    std::shared_ptr<std::atomic_bool> busy = feed->busy;
    pool_.start([image = frame.image, size, targets, busy]() mutable {
        runJob(std::move(image), size, targets);
        busy->store(false);
    });
}

void ReturnVideoHub::writeFrame(const QImage& image, VideoTarget& target)
{
    QMutexLocker lock(&target.mutex);
    const int w = image.width();
    const int h = image.height();
    if (!target.buffer || image.isNull() || image.depth() != 32 || w > target.slotWidth || h > target.slotHeight)
        return;
    const int slot = target.nextSlot;
    target.nextSlot = (slot + 1) % kSlots;
    const int sequence = ++target.sequence;
    uchar* at = target.buffer + videoSlotOffset(target.slotWidth, target.slotHeight, slot);
    const qsizetype row = qsizetype(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(at + kSlotHeaderBytes + y * row, image.constScanLine(y), std::size_t(row));
    putWord(at + 4, quint32(w));
    putWord(at + 8, quint32(h));
    putWord(at + 12, quint32(row));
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
