/*
 * Implements two audio sources for the media layer: one holds a lease on an audio device, the
 * other captures the sound of the system or of a single process. For the second, open() finds the
 * process and starts the capture. If that fails, a timer calls open() again until it works; after
 * a start, another timer passes on hints about silence. The system calls go through a table of
 * functions given to the constructor.
 */
#include "sources/audiodevicesource.h"

#include "audio/audioring.h"
#include "audio/devices/deviceids.h"
#include "engine/engine.h"
#include "platform/processtable.h"

#include <QCoreApplication>

namespace tolv::media {

namespace {

QString loopbackText(const char* text)
{
    return QCoreApplication::translate("ProcessLoopback", text);
}

} // namespace

AudioDeviceSource::AudioDeviceSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : MediaSource(item.key, context, parent)
{
    openDeviceAudio(item.deviceId, item.title, item.deviceChannels, &lease_, &channelWarning_);
}

AudioDeviceSource::~AudioDeviceSource()
{
    lease_.reset();
}

// Only the channels are taken over; a changed device id has no effect here.
void AudioDeviceSource::apply(const InputItem& item)
{
    updateChannels(lease_.get(), item.deviceChannels, &channelWarning_);
}

LoopbackSource::Platform LoopbackSource::Platform::system()
{
    // The functions are matched by position, so their order has to follow the fields of Platform.
    return {&platform::createLoopbackCapture, &platform::loopbackStatus, &platform::currentProcessId,
            &platform::processExe, &platform::findProcessByExe};
}

LoopbackSource::LoopbackSource(const InputItem& item, const MediaContext& context, Platform platform, QObject* parent)
    : MediaSource(item.key, context, parent)
    , deviceId_(item.deviceId)
    , platform_(std::move(platform))
{
    // open() may start either timer, so the intervals are set before it runs.
    retryTimer_.setInterval(kRetryMs);
    hintTimer_.setInterval(kHintMs);
    openAudio(item.title);
    connect(&retryTimer_, &QTimer::timeout, this, &LoopbackSource::open);
    connect(&hintTimer_, &QTimer::timeout, this, &LoopbackSource::checkHint);
    open();
}

LoopbackSource::~LoopbackSource()
{
    if (loopback_)
        loopback_->stop();
    retryTimer_.stop();
    hintTimer_.stop();
    loopback_.reset();
}

void LoopbackSource::open()
{
    if (!loopback_) {
        loopback_ = platform_.createCapture ? platform_.createCapture() : nullptr;
        if (!loopback_) {
            // No sound server: final, there is nothing to try again.
            retryTimer_.stop();
            reportError(platform_.status ? platform_.status() : QString());
            return;
        }
    }

    int mode = 0;
    qint64 pid = platform_.currentProcessId();
    if (!extras::isSystemAudioDevice(deviceId_)) {
        qint64 parsed = 0;
        QString name;
        if (!extras::parseApplicationDevice(deviceId_, &parsed, &name)) {
            // The device id stays the same, so trying again would not help.
            retryTimer_.stop();
            reportError(loopbackText("알 수 없는 오디오 장치: %1").arg(deviceId_));
            return;
        }
        // A process id can be reused after the application restarts. With a name given, the stored
        // id counts only while it still belongs to that program; otherwise the process is looked
        // up by name.
        if (name.isEmpty())
            pid = parsed;
        else if (parsed > 0 && platform_.processExe(parsed).compare(name, Qt::CaseInsensitive) == 0)
            pid = parsed;
        else
            pid = platform_.findProcessByExe(name);
        if (pid <= 0) {
            reportError(loopbackText("응용 프로그램이 실행 중이 아닙니다: %1").arg(name));
            // Starting an active timer would begin its interval again.
            if (!retryTimer_.isActive())
                retryTimer_.start();
            return;
        }
        mode = 1;
    }

    // The callback keeps the ring alive while the capture's thread uses it.
    std::shared_ptr<audio::AudioRing> ring = this->ring();
    QString error;
    const bool started = loopback_->start(
        mode, pid,
        [ring](const float* data, int frames) {
            if (ring)
                ring->write(data, frames);
        },
        &error);
    if (started) {
        retryTimer_.stop();
        reportError(QString());
        // The error was just cleared, so the hint has to start empty as well; otherwise an
        // unchanged hint would not be reported again.
        lastHint_.clear();
        hintTimer_.start();
        qInfo("Loopback %s: capturing %s", qUtf8Printable(deviceId_),
              mode == 1 ? qPrintable(QStringLiteral("process %1").arg(pid)) : "the system");
        return;
    }
    reportError(error);
    if (!retryTimer_.isActive())
        retryTimer_.start();
}

void LoopbackSource::checkHint()
{
    const QString hint = loopback_ ? loopback_->silenceHint() : QString();
    if (hint == lastHint_)
        return;
    lastHint_ = hint;
    reportError(hint);
}

MediaSource* createLoopbackSource(const InputItem& item, const MediaContext& context, QObject* parent)
{
    return new LoopbackSource(item, context, LoopbackSource::Platform::system(), parent);
}

} // namespace tolv::media

#include "moc_audiodevicesource.cpp"
