/*
 * Gives every media source its way out to the mixer, the media cache and the input's message.
 * Pictures are dropped when null, padded to the output aspect, handed to the cache under the
 * source's key and then counted. Sound goes through one ring, which openAudio registers once and
 * the destructor takes out of the mixer. Device sound runs from the device lookup through the
 * permission answer to a capture lease, and later channel changes act on that lease.
 */
#include "media/mediasource.h"

#include "audio/mixer/audiomixer.h"
#include "engine/engine.h"
#include "media/devices.h"
#include "render/mediacache.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QPainter>
#include <QtMultimedia/QVideoFrame>

#include <algorithm>
#include <cmath>

namespace tolv::media {

// Keeps every source pixel and only adds transparent borders. With a 1920x1080 output, a 1440x1080
// picture gets a 1920x1080 canvas and starts at x = 240, while a 2000x1000 picture gets a
// 2000x1125 canvas and starts at y = 62.
QImage padToAspect(const QImage& picture, QSize outputSize)
{
    if (picture.isNull())
        return picture;
    const int w = picture.width();
    const int h = picture.height();
    const double aspect = double(w) / double(std::max(h, 1));
    const double outputAspect = double(outputSize.width()) / double(std::max(outputSize.height(), 1));
    // An unfilled output size says nothing about the aspect.
    if (outputAspect <= 0.0 || std::abs(aspect - outputAspect) <= 0.01)
        return picture;
    // std::lround rounds halves away from zero.
    const QSize canvas = aspect > outputAspect ? QSize(w, int(std::lround(double(w) / outputAspect)))
                                               : QSize(int(std::lround(outputAspect * double(h))), h);
    QImage padded(canvas, QImage::Format_RGBA8888_Premultiplied);
    // A canvas that could not be allocated comes back as a null image, which the deliver methods
    // drop.
    if (padded.isNull())
        return QImage();
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    // Source mode copies the picture's own alpha instead of blending it over the canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint((canvas.width() - w) / 2, (canvas.height() - h) / 2), picture);
    // The return value is formed before local destructors run, so the painter must let go of the
    // image here.
    painter.end();
    return padded;
}

void withMediaPermission(bool microphone, QObject* context, const std::function<void(bool granted)>& done)
{
    Q_UNUSED(microphone);
    Q_UNUSED(context);
    if (done)
        done(QCoreApplication::instance() != nullptr);
}

MediaSource::MediaSource(const QUuid& key, const MediaContext& context, QObject* parent)
    : QObject(parent)
    , key_(key)
    , context_(context)
{
}

MediaSource::~MediaSource()
{
    // Only a source holding a ring was registered by openAudio, so only that one is removed.
    if (ring_ && context_.mixer)
        context_.mixer->removeSource(key_);
    ring_.reset();
}

void MediaSource::apply(const InputItem&) { }

void MediaSource::seek(qint64) { }

void MediaSource::update(const InputItem&) { }

std::shared_ptr<audio::AudioRing> MediaSource::openAudio(const QString& name)
{
    // When no ring came back, ring_ stays empty and a later call tries again.
    if (!ring_ && context_.mixer)
        ring_ = context_.mixer->addSource(key_, name);
    return ring_;
}

std::shared_ptr<audio::AudioRing> MediaSource::openAudio(const QString& name, int target, int highWater,
                                                         bool fixedResample)
{
    if (!ring_ && context_.mixer)
        ring_ = context_.mixer->addSource(key_, name, target, highWater, fixedResample);
    return ring_;
}

void MediaSource::reportError(const QString& text)
{
    if (context_.engine)
        context_.engine->reportMediaError(key_, text);
}

std::shared_ptr<AudioCaptureHub::Lease> MediaSource::openCapture(const QAudioDevice& device,
                                                                 std::shared_ptr<audio::AudioRing> ring,
                                                                 DeviceChannels channels, bool* warned)
{
    // Cleared first, so the early return below does not leave an old warning standing.
    if (warned)
        *warned = false;
    if (device.isNull()) {
        reportError(AudioCaptureHub::deviceNotFoundText());
        return {};
    }
    // The engine's present pick replaces the caller's, which was captured before the permission
    // was answered.
    if (const InputItem* item = context_.engine ? context_.engine->input(key_) : nullptr)
        channels = item->deviceChannels;
    QString message;
    std::shared_ptr<AudioCaptureHub::Lease> lease
        = AudioCaptureHub::instance()->acquire(QString::fromUtf8(device.id()), std::move(ring), channels, &message);
    // A message with a lease is a warning; a message without one is a failure.
    if (warned)
        *warned = lease && !message.isEmpty();
    // An empty message is not passed on, because that would clear whatever the input is showing.
    if (!message.isEmpty())
        reportError(message);
    return lease;
}

void MediaSource::openDeviceAudio(const QString& text, const QString& title, DeviceChannels channels,
                                  std::shared_ptr<AudioCaptureHub::Lease>* lease, bool* warned)
{
    const QAudioDevice device = findAudioInput(text);
    // The answer writes through lease and warned, so both must still exist when it arrives.
    // openAudio runs as an argument of openCapture, so the ring is registered even when the device
    // turns out to be null.
    withMediaPermission(true, this, [this, device, title, channels, lease, warned](bool granted) {
        if (!granted) {
            reportError(QCoreApplication::translate(
                "tolv::media::MediaSource",
                "마이크 사용 권한이 없습니다 (시스템 설정 > 개인정보 보호 및 보안 > 마이크에서 허용)"));
            return;
        }
        *lease = openCapture(device, openAudio(title), channels, warned);
    });
}

void MediaSource::updateChannels(AudioCaptureHub::Lease* lease, DeviceChannels channels, bool* warned)
{
    if (!lease || lease->channels() == channels)
        return;
    const QString message = lease->setChannels(channels);
    if (!message.isEmpty()) {
        reportError(message);
        // The old message is cleared only when the lease had put it up, so other messages of the
        // input survive.
        if (warned)
            *warned = true;
    } else if (warned && *warned) {
        reportError(QString());
        *warned = false;
    }
}

void MediaSource::deliverFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    deliverPicture(frame.toImage());
}

void MediaSource::deliverPicture(const QImage& picture)
{
    if (picture.isNull() || !context_.cache)
        return;
    const QImage fitted = padToAspect(picture, context_.outputSize);
    if (fitted.isNull())
        return;
    context_.cache->setLiveFrame(key_, fitted);
    // The counter is only a statistic and orders no other data, so relaxed is enough from any
    // thread.
    delivered_.fetch_add(1, std::memory_order_relaxed);
}

void MediaSource::deliverTimedPicture(const QImage& picture, qint64 dueUs, qint64 durationUs)
{
    if (picture.isNull() || !context_.cache)
        return;
    const QImage fitted = padToAspect(picture, context_.outputSize);
    if (fitted.isNull())
        return;
    context_.cache->queueLiveFrame(key_, fitted, dueUs, durationUs);
    delivered_.fetch_add(1, std::memory_order_relaxed);
}

// Pictures taken back stay in the delivered count.
void MediaSource::withdrawPictures(qint64 fromUs)
{
    if (context_.cache)
        context_.cache->withdrawLiveFrames(key_, fromUs);
}

} // namespace tolv::media

#include "moc_mediasource.cpp"
