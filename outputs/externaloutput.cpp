/*
 * Publishes pictures and sound into a named shared memory block, and holds the matching picture
 * reader. A picture passes through a one-place mailbox to a writer thread, which converts and
 * scales it in private memory and then copies it into the block between two steps of a sequence
 * counter. Sound skips the mailbox: the calling thread copies it into a ring behind the picture
 * and then advances a position. Opening fills the header before the writer starts, and closing
 * joins the writer before the block is released, so the copy needs no lock on the block. The
 * reader uses the same counter to reject torn copies.
 */
#include "outputs/externaloutput.h"

#include "audio/audioroutes.h"
#include "platform/sharedblock.h"
#include "video/cpublend.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtEndian>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace tolv::media {

namespace {

// Header offsets of the block (see the header file).
constexpr qint64 kMagic = 0;
constexpr qint64 kVersionAt = 8;
constexpr qint64 kVideoOffsetAt = 12;
constexpr qint64 kWidthAt = 16;
constexpr qint64 kHeightAt = 20;
constexpr qint64 kStrideAt = 24;
constexpr qint64 kFormatAt = 28;
constexpr qint64 kRateNumAt = 32;
constexpr qint64 kRateDenAt = 36;
constexpr qint64 kSampleRateAt = 40;
constexpr qint64 kChannelsAt = 44;
constexpr qint64 kRingAt = 48;
constexpr qint64 kActiveAt = 52;
constexpr qint64 kSequenceAt = 64;
constexpr qint64 kFramesAt = 72;
constexpr qint64 kTimeAt = 80;
constexpr qint64 kAudioPosAt = 88;
constexpr char kMagicText[8] = {'T', 'O', 'L', 'V', 'E', 'X', 'T', '\0'};
constexpr int kReadAttempts = 50;
// Bytes of ring for one channel: 48000 frames of 4-byte floats, 192000.
constexpr qint64 kRingBytesPerChannel = qint64(SharedMemoryExternal::kRingFrames) * 4;

quint32 readU32(const uchar* base, qint64 at)
{
    return qFromLittleEndian<quint32>(base + at);
}

void writeU32(uchar* base, qint64 at, quint32 value)
{
    qToLittleEndian<quint32>(value, base + at);
}

// The 64-bit counters are shared with other processes; the block is mapped
// page aligned, so each is naturally aligned.
std::atomic_ref<quint64> counter(uchar* base, qint64 at)
{
    return std::atomic_ref<quint64>(*reinterpret_cast<quint64*>(base + at));
}

// The const_cast is there because atomic_ref needs a non-const object; nothing but a load goes
// through it. Acquire keeps the reads that follow from moving ahead of the counter.
quint64 loadCounter(const uchar* base, qint64 at)
{
    return counter(const_cast<uchar*>(base), at).load(std::memory_order_acquire);
}

qint64 nearest(double x)
{
    return qint64(std::round(x)); // halves away from zero
}

// The names' base a test set; empty for the real names.
QString& keyBase()
{
    static QString base;
    return base;
}

} // namespace

// The mutex guards pending, pendingTime, hasPending and stop. scaled and scratch are touched by
// the writer thread alone, so they need no lock, and they are kept between pictures to reuse their
// memory.
struct SharedMemoryExternal::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    QImage pending;
    qint64 pendingTime = 0;
    bool hasPending = false;
    bool stop = false;
    std::thread thread;
    // The writer's own: a picture at the block's size and the scaler's halvings.
    std::vector<std::uint32_t> scaled;
    cpublend::ScaleScratch scratch;
};

SharedMemoryExternal::SharedMemoryExternal() = default;

// Closing here joins the writer before the members it uses go away; destroying a std::thread that
// is still joinable would end the program.
SharedMemoryExternal::~SharedMemoryExternal()
{
    close();
}

QString SharedMemoryExternal::kind() const
{
    return QStringLiteral("virtual");
}

QString SharedMemoryExternal::name() const
{
    return QCoreApplication::translate("ExternalOutput", "가상 출력 장치 (공유 메모리)");
}

QList<QString> SharedMemoryExternal::devices() const
{
    return {keyFor(1), keyFor(2), keyFor(3), keyFor(4)};
}

QString SharedMemoryExternal::keyFor(int n)
{
    return (keyBase().isEmpty() ? QStringLiteral("ZEVO_External") : keyBase()) + QString::number(n);
}

void SharedMemoryExternal::setKeyBase(const QString& base)
{
    keyBase() = base;
}

// Recognises the 1000/1001 rates by multiplying back: 29.97 gives 29.99997, close to 30, so the
// result is 30000/1001. 25 gives 25.025, too far from a whole number, and becomes 25000/1000. The
// second test is for low whole rates: 5 gives 5.005, within the tolerance, yet must stay
// 5000/1000.
void SharedMemoryExternal::rateFraction(double fps, quint32* num, quint32* den)
{
    const double drop = fps * 1.001;
    if (std::abs(drop - double(nearest(drop))) <= 0.01 && std::abs(fps - double(nearest(fps))) > 0.01) {
        *num = quint32(nearest(drop) * 1000);
        *den = 1001;
    } else {
        *num = quint32(std::max<qint64>(0, nearest(fps * 1000)));
        *den = 1000;
    }
}

// A route with an input counts as two channels; otherwise each entry of its outputs adds a pair,
// so three entries give 6. No entries give 0, which pushAudio takes as nothing to write.
int SharedMemoryExternal::channelsFor(const QString& audioChannels)
{
    const audio::AudioRoute route = audio::audioRouteFor(audioChannels, 16);
    return route.input.isNull() ? int(2 * route.outputs.size()) : 2;
}

bool SharedMemoryExternal::open(int number, const ExternalConfig& config, QSize size, double fps, QString* error)
{
    close();
    // A size with a negative side, such as a default QSize, becomes one pixel, so the sizes
    // computed below stay positive.
    size_ = size.isValid() ? size : QSize(1, 1);
    fps_ = fps;
    lastSlot_ = -1;
    written_.store(0);
    replaced_.store(0);
    missed_.store(0);
    const int channels = channelsFor(config.audioChannels);
    const qint64 stride = qint64(size_.width()) * 4;
    // Header, picture, then ring. For 1920 x 1080 in stereo: 4096 + 7680 * 1080 + 2 * 192000 =
    // 8682496 bytes.
    const qint64 bytes = kVideoOffset + stride * size_.height() + channels * kRingBytesPerChannel;
    QString why;
    block_ = platform::createSharedBlock(keyFor(number), bytes, &why);
    if (!block_ || !block_->writableData()) {
        block_.reset();
        if (error)
            *error = why;
        return false;
    }
    auto* base = static_cast<uchar*>(block_->writableData());
    // Zeroing also puts the sequence at an even value, so a reader arriving before the first
    // picture is not held off; it sees a frames-written count of 0.
    std::memset(base, 0, kVideoOffset);
    std::memcpy(base + kMagic, kMagicText, sizeof kMagicText);
    quint32 num = 0;
    quint32 den = 1000;
    rateFraction(fps, &num, &den);
    writeU32(base, kVersionAt, kVersion);
    writeU32(base, kVideoOffsetAt, kVideoOffset);
    writeU32(base, kWidthAt, quint32(size_.width()));
    writeU32(base, kHeightAt, quint32(size_.height()));
    writeU32(base, kStrideAt, quint32(stride));
    writeU32(base, kFormatAt, kPixelFormatRgba);
    writeU32(base, kRateNumAt, num);
    writeU32(base, kRateDenAt, den);
    writeU32(base, kSampleRateAt, kSampleRate);
    writeU32(base, kChannelsAt, quint32(channels));
    writeU32(base, kRingAt, kRingFrames);
    writeU32(base, kActiveAt, 1);
    std::atomic_thread_fence(std::memory_order_seq_cst);

    // Started last, since writePicture relies on size_, the mapped block and worker_ being in
    // place. The thread holds plain pointers to this object and its Worker, so both must outlive
    // it; close sees to that by joining.
    worker_ = std::make_unique<Worker>();
    Worker* worker = worker_.get();
    worker->thread = std::thread([this, worker] {
        for (;;) {
            std::unique_lock lock(worker->mutex);
            worker->wake.wait(lock, [worker] { return worker->stop || worker->hasPending; });
            // Stop is tested before the mailbox is emptied, so a picture still waiting at close is
            // dropped, and close counts it.
            if (worker->stop)
                return;
            QImage picture = std::move(worker->pending);
            worker->pending = QImage();
            const qint64 time = worker->pendingTime;
            worker->hasPending = false;
            // Unlocked before the slow part, so pushVideo waits at most for the handover and not
            // for scaling or copying.
            lock.unlock();
            writePicture(picture, time);
        }
    });
    return true;
}

void SharedMemoryExternal::pushVideo(const QImage& picture, qint64 timeNs)
{
    if (!worker_)
        return;
    if (fps_ > 0.0) {
        // The time is rounded to the nearest frame slot. At 50 fps a picture at 100 ms falls in
        // slot 5; if the last slot was 2, slots 3 and 4 were passed over and missed_ grows by 2.
        // The first picture has no predecessor and counts nothing.
        const qint64 slot = std::llround(double(timeNs) * fps_ / 1e9);
        if (lastSlot_ >= 0 && slot > lastSlot_ + 1)
            missed_.fetch_add(quint64(slot - lastSlot_ - 1), std::memory_order_relaxed);
        // A picture with an earlier time does not move the slot back, otherwise the same gap could
        // be counted twice.
        lastSlot_ = std::max(lastSlot_, slot);
    }
    {
        std::lock_guard lock(worker_->mutex);
        // Tested under the same lock as the replacement, so the writer cannot take the old picture
        // in between and have it counted as both written and replaced.
        if (worker_->hasPending)
            replaced_.fetch_add(1, std::memory_order_relaxed);
        // QImage shares its pixels on assignment, so this copies no picture data.
        worker_->pending = picture;
        worker_->pendingTime = timeNs;
        worker_->hasPending = true;
    }
    worker_->wake.notify_one();
}

// Runs on the writer thread. A null picture leaves the block and the written count as they were.
void SharedMemoryExternal::writePicture(const QImage& picture, qint64 timeNs)
{
    if (!block_ || !block_->writableData() || picture.isNull())
        return;
    QImage image = picture;
    // 0xAARRGGBB words are scaled as they are and turned into R, G, B, A
    // bytes at the block's size; other formats become RGBA first.
    bool swap = false;
    switch (image.format()) {
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX8888:
        break;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
        // On a little-endian machine these words lie in memory as B, G, R, A, so exchanging red
        // and blue during the final copy is enough and saves a separate conversion pass.
        swap = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
        if (!swap)
            image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        break;
    default:
        image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        break;
    }
    const int w = size_.width();
    const int h = size_.height();
    const qint64 stride = qint64(w) * 4;
    // Scaled outside the block first, so that readers meet a picture being
    // written only for the copy.
    const uchar* rows = image.constBits();
    qint64 rowStride = image.bytesPerLine();
    if (image.size() != size_) {
        worker_->scaled.resize(std::size_t(w) * std::size_t(h));
        cpublend::scalePicture(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine(),
                               image.width(), image.height(), worker_->scaled.data(), stride, w, h, worker_->scratch);
        rows = reinterpret_cast<const uchar*>(worker_->scaled.data());
        rowStride = stride;
    }
    auto* base = static_cast<uchar*>(block_->writableData());
    // The shorter of the two row lengths, so that neither padding in the source nor a short source
    // row carries the copy past a row's end.
    const qint64 rowBytes = std::min<qint64>(stride, rowStride);

    // Makes the sequence odd before any pixel changes, and the fence keeps the row writes behind
    // it. Each picture adds 2 in total: after three pictures it is 6, then 7 during the fourth and
    // 8 once that is complete.
    counter(base, kSequenceAt).fetch_add(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (int row = 0; row < h; ++row) {
        uchar* to = base + kVideoOffset + row * stride;
        const uchar* from = rows + row * rowStride;
        if (swap)
            cpublend::swapRedBlue(reinterpret_cast<std::uint32_t*>(to), reinterpret_cast<const std::uint32_t*>(from),
                                  int(rowBytes / 4));
        else
            std::memcpy(to, from, size_t(rowBytes));
    }
    // Time and count change while the sequence is still odd, so they belong to the same update as
    // the pixels.
    qToLittleEndian<qint64>(timeNs, base + kTimeAt);
    counter(base, kFramesAt).fetch_add(1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    counter(base, kSequenceAt).fetch_add(1, std::memory_order_seq_cst);
    written_.fetch_add(1, std::memory_order_relaxed);
}

// Three separate loads, so while pictures are flowing the numbers may come from slightly different
// moments.
ExternalBackend::Counts SharedMemoryExternal::counts() const
{
    Counts c;
    c.written = written_.load(std::memory_order_relaxed);
    c.replaced = replaced_.load(std::memory_order_relaxed);
    c.missed = missed_.load(std::memory_order_relaxed);
    return c;
}

void SharedMemoryExternal::pushAudio(const float* samples, int frames)
{
    if (!block_ || frames <= 0 || !samples)
        return;
    auto* base = static_cast<uchar*>(block_->writableData());
    if (!base)
        return;
    const quint32 channels = readU32(base, kChannelsAt);
    const quint32 ring = readU32(base, kRingAt);
    // Without channels there is nothing to store, and a ring length of 0 would make the modulo
    // below divide by zero.
    if (channels == 0 || ring == 0)
        return;
    auto* ringStart
        = reinterpret_cast<float*>(base + kVideoOffset + qint64(readU32(base, kStrideAt)) * readU32(base, kHeightAt));
    std::atomic_ref<quint64> position = counter(base, kAudioPosAt);
    // Relaxed is enough here, because the audio thread is the one that advances the position while
    // the block is open.
    const quint64 p = position.load(std::memory_order_relaxed);
    // Whole runs up to the ring's end, then from its start again.
    int done = 0;
    while (done < frames) {
        // With the position at 47900 and 480 frames to write, the first run puts 100 frames at
        // index 47900, the second puts 380 at index 0, and the position becomes 48380. The
        // position itself is not wrapped.
        const quint64 index = (p + quint64(done)) % ring;
        const int run = int(std::min<quint64>(quint64(frames - done), ring - index));
        std::memcpy(ringStart + index * channels, samples + qint64(done) * channels,
                    size_t(run) * channels * sizeof(float));
        done += run;
    }
    // Stored after the samples with release, so a reader that acquires the new position also sees
    // the samples it covers.
    position.store(p + quint64(frames), std::memory_order_release);
}

void SharedMemoryExternal::close()
{
    if (worker_) {
        {
            std::lock_guard lock(worker_->mutex);
            // Set under the mutex, so the writer cannot miss it between testing its wait condition
            // and falling asleep.
            worker_->stop = true;
            if (worker_->hasPending)
                replaced_.fetch_add(1, std::memory_order_relaxed);
        }
        worker_->wake.notify_one();
        // The join must come before the block is released, since the writer may still be copying
        // into it.
        if (worker_->thread.joinable())
            worker_->thread.join();
        worker_.reset();
    }
    if (block_ && block_->writableData()) {
        auto* base = static_cast<uchar*>(block_->writableData());
        std::atomic_ref<quint32>(*reinterpret_cast<quint32*>(base + kActiveAt)).store(0, std::memory_order_release);
    }
    block_.reset();
}

QImage SharedMemoryExternal::readFrame(int n, quint64* frameNumber)
{
    const std::unique_ptr<platform::SharedBlock> block = platform::openSharedBlock(keyFor(n));
    if (!block || block->size() < kVideoOffset)
        return {};
    const auto* base = static_cast<const uchar*>(block->data());
    if (std::memcmp(base + kMagic, kMagicText, sizeof kMagicText) != 0 || readU32(base, kFormatAt) != kPixelFormatRgba)
        return {};
    const qint64 offset = readU32(base, kVideoOffsetAt);
    const qint64 width = readU32(base, kWidthAt);
    const qint64 height = readU32(base, kHeightAt);
    const qint64 stride = readU32(base, kStrideAt);
    // The header comes from shared memory, so its geometry is checked against the real block size
    // before anything is allocated or copied. The sums are 64-bit and cannot overflow with these
    // limits.
    if (width < 1 || height < 1 || width > 32768 || height > 32768 || stride < width * 4
        || offset + height * stride > block->size())
        return {};
    QImage picture(int(width), int(height), QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull())
        return {};
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const quint64 before = loadCounter(base, kSequenceAt);
        // Odd means a picture is being written; the try is used up and the next follows at once,
        // without sleeping.
        if (before & 1)
            continue;
        for (qint64 row = 0; row < height; ++row)
            std::memcpy(picture.scanLine(int(row)), base + offset + row * stride, size_t(width * 4));
        std::atomic_thread_fence(std::memory_order_seq_cst);
        // An unchanged sequence proves that no write began during the copy. Otherwise the next try
        // overwrites the same picture from the top.
        if (loadCounter(base, kSequenceAt) == before) {
            if (frameNumber)
                *frameNumber = loadCounter(base, kFramesAt);
            return picture;
        }
    }
    return {};
}

QList<std::shared_ptr<ExternalBackend>> externalBackends()
{
    return {std::make_shared<SharedMemoryExternal>()};
}

} // namespace tolv::media
