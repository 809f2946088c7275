/*
 * Carries sound from the audio thread to a recorder's drain() through a queue under a mutex. The
 * tap calls push(), which shapes a block and appends it; the timer calls drain(), where the
 * recorder can fetch everything at once with takeQueue(). stopTap() ends both but keeps the queue,
 * so blocks that already arrived can still be taken.
 */
#include "outputs/routefilerecorder.h"

#include "audio/audioengine.h"
#include "media/encode/routetap.h"
#include "outputs/freefile.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaObject>

namespace tolv::media {

RouteFileRecorder::RouteFileRecorder(AudioEngine& audio, QObject* parent)
    : QObject(parent)
    , audio_(audio)
{
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &RouteFileRecorder::drain);
}

RouteFileRecorder::~RouteFileRecorder()
{
    // The tap's lambda uses this object's mutex and queue, so it must go before they do.
    stopTap();
}

void RouteFileRecorder::startTap(const audio::AudioRoute& route, int channels, Shape shape)
{
    // Set before the tap is installed, because push() may read both on the audio thread at once.
    // tapId_ holds a single tap: call stopTap() before starting another.
    tapChannels_ = channels;
    shape_ = shape;
    tapId_ = addRouteTap(audio_, route, [this](const float* samples, int channels, int frames, qint64) {
        push(samples, channels, frames);
    });
    timer_.start();
}

void RouteFileRecorder::stopTap()
{
    if (tapId_) {
        audio_.removeTap(tapId_);
        tapId_ = 0;
    }
    timer_.stop();
}

void RouteFileRecorder::push(const float* samples, int channels, int frames)
{
    if (!samples || channels < 1 || frames < 1)
        return;
    // Shaped before locking, so the other thread never waits for the conversion.
    std::vector<float> block = shape_(samples, channels, frames, tapChannels_);
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(block));
    while (queue_.size() > kMaxBlocks) {
        // The queue holds interleaved floats: a block of 960 in 2 channels counts as 480 frames.
        // The channel count must not be 0.
        dropped_ += qint64(queue_.front().size()) / tapChannels_;
        queue_.pop_front();
    }
}

std::deque<std::vector<float>> RouteFileRecorder::takeQueue()
{
    std::deque<std::vector<float>> blocks;
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short, so the audio thread hardly waits however much is queued.
    blocks.swap(queue_);
    return blocks;
}

void RouteFileRecorder::clearQueue()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
    dropped_ = 0;
}

qint64 RouteFileRecorder::framesDropped() const
{
    std::lock_guard lock(mutex_);
    return dropped_;
}

void RouteFileRecorder::announceFailure(const QString& error)
{
    // Queued, so the caller finishes before any receiver runs; Qt discards the call if this object
    // is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, error] { emit failed(error); }, Qt::QueuedConnection);
}

QString RouteFileRecorder::createPart(const QString& stem, const QString& ext, int part, QFile* file, QString* error)
{
    // Splits the stem into folder and name. The name keeps its dots: "/a/b.c" gives "/a" and
    // "b.c".
    const QFileInfo info(stem);
    const QString path = createFreeFile(info.absolutePath(), info.fileName(), ext, part, file);
    if (path.isEmpty() && error)
        *error = tr("파일을 쓸 수 없습니다: %1").arg(numberedName(info.fileName(), ext, part));
    return path;
}

QString RouteFileRecorder::noSoundText()
{
    return tr("녹음할 소리가 없습니다.");
}

QString RouteFileRecorder::writeFailedText(const QString& fileName)
{
    return tr("파일에 쓸 수 없습니다 (디스크가 가득 찼을 수 있습니다): %1").arg(fileName);
}

} // namespace tolv::media

#include "moc_routefilerecorder.cpp"
