/*
 * On the delivery thread onFrame puts the time and the count of valid frames into two atomics; on
 * the GUI thread watch passes them to CameraWatch::tick, which decides whether a restart is due
 * and leaves the restarting to CameraSource. Errors enter through cameraError. A changed device
 * list or a freed device just sets restartWanted_, which a later watch step turns into a restart
 * if restartNow agrees. CameraWatch has no timer or clock of its own and works from the times
 * passed in. Problem texts go out through showProblem, and watch withdraws them on recovery.
 */
#include "sources/camerasource.h"

#include "engine/engine.h"
#include "media/devices.h"
#include "platform/sysinfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThreadPool>
#include <QtMultimedia/QVideoFrame>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tolv::media {

namespace {

// The watch's limits, in ms.
constexpr qint64 kWatchIntervalMs = 250;
constexpr qint64 kSilenceMs = 2000; // without a picture: a problem
constexpr qint64 kFirstRetryMs = 2000; // after an error; doubled after one retry
constexpr qint64 kSecondRetryMs = 4000; // after the first planned restart
constexpr qint64 kRestartGapMs = 2000; // between restarts asked for from outside the plan
constexpr qint64 kRecoveryAgeMs = 1000;
constexpr qint64 kFreshFrameMs = 500;

// Keep this list in step with the switch in cameraFailureText: cameraError uses that text
// unchecked for a matched code, so a code without a case would leave the problem with an empty
// detail.
constexpr std::array<quint32, 9> kErrorCodes{0xC00D3EA3, 0x80070964, 0x800700AA, 0xC00D3EA2, 0x8007048F,
                                             0x8007001F, 0x80070005, 0xC00D3704, 0x80070015};

const char* const kContext = "tolv::media::CameraSource";

// Free functions have no tr() of the class; naming its context here puts their texts with those
// the members translate.
QString text(const char* source)
{
    return QCoreApplication::translate(kContext, source);
}

QByteArray joined(const QStringList& names)
{
    return names.join(QStringLiteral(", ")).toUtf8();
}

} // namespace

void CameraWatch::started(qint64 now)
{
    startedAt = now;
}

void CameraWatch::restarted(qint64 now)
{
    ++restarts;
    startedAt = now;
    restartedAt = now;
    errorSinceRestart = false;
}

void CameraWatch::error(qint64 now, int frames)
{
    // An error reported before started() counts as the start. With startedAt still negative, tick
    // would return at once and the planned restart would not come due.
    if (startedAt < 0)
        startedAt = now;
    // The counts begin anew with a new problem. An error during a problem already noted keeps
    // them, so a camera that errs repeatedly cannot earn further planned restarts.
    if (problem == NoProblem) {
        restarts = 0;
        retries = 0;
    }
    // Each error moves the baseline for recovery, so frames that came before the latest error do
    // not count towards it.
    problem = CameraError;
    problemAt = now;
    framesAtProblem = frames;
    errorSinceRestart = true;
    // The shift gives 2000 ms with no retry used and 4000 ms after one. The second case arises
    // when tick turned a silent error into NoPicture, which cancelled the plan but kept retries at
    // 1.
    if (nextRetryAt < 0 && retries <= 1)
        nextRetryAt = now + (kFirstRetryMs << retries);
}

CameraWatch::TickResult CameraWatch::tick(qint64 now, qint64 lastFrameAt, int frames, bool inUse)
{
    TickResult result;
    if (startedAt < 0)
        return result;
    if (problem == NoProblem) {
        // Counting from the later of start and last frame gives a restarted camera the full time
        // again. Started at 1000 with no frame, it is still fine at 3000 and has a problem at
        // 3250; lastFrameAt is then -1, below startedAt, hence NoPicture.
        if (now - std::max(startedAt, lastFrameAt) > kSilenceMs) {
            problem = lastFrameAt < startedAt ? NoPicture : PictureStopped;
            problemAt = now;
            nextRetryAt = -1;
            retries = 0;
            framesAtProblem = frames;
            restarts = 0;
            result.changed = true;
        }
        return result;
    }
    // Recovery is tested before the retry below, so a camera that delivers again is not restarted
    // in the same step.
    if (cameraErrorRecovered(problemAt, frames - framesAtProblem, lastFrameAt, now)) {
        problem = NoProblem;
        nextRetryAt = -1;
        retries = 0;
        restarts = 0;
        result.changed = true;
        return result;
    }
    // The restart brought no new error but no recovery either, so the old error text no longer
    // fits and the planned retry is dropped.
    if (problem == CameraError && !errorSinceRestart && now - restartedAt > kSilenceMs) {
        problem = NoPicture;
        nextRetryAt = -1;
        result.changed = true;
        return result;
    }
    if (nextRetryAt >= 0 && now >= nextRetryAt) {
        // The second retry is planned as the first comes due. An error at 10000 sets 12000; a tick
        // at 12000 restarts and sets 16000. A new error at 12500 leaves that time alone, and the
        // tick at 16000 makes the last planned restart and sets -1.
        nextRetryAt = retries == 0 ? now + kSecondRetryMs : -1;
        ++retries;
        if (inUse) {
            result.restartWithheld = true;
        } else {
            restarted(now);
            result.restart = true;
        }
    }
    return result;
}

bool CameraWatch::restartNow(qint64 now)
{
    // With the last restart at 5000, a request at 6900 is refused and one at 7000 is made. A
    // refusal changes no state, so the caller may ask again at each step.
    if (problem == NoProblem || startedAt < 0 || (restartedAt >= 0 && now - restartedAt < kRestartGapMs))
        return false;
    restarted(now);
    return true;
}

bool cameraErrorRecovered(qint64 problemAt, int framesSinceProblem, qint64 lastFrameAt, qint64 now)
{
    // Example: a problem at 10000 with 40 frames counted. At 11000, with 42 frames and the newest
    // at 10900, it is over; with the newest at 10400 it is not, as that frame is 600 ms old.
    return problemAt >= 0 && lastFrameAt > problemAt && framesSinceProblem >= 2 && now - problemAt >= kRecoveryAgeMs
        && now - lastFrameAt <= kFreshFrameMs;
}

QString cameraFailureText(quint32 code)
{
    switch (code) {
    case 0x80070005:
        return text("카메라 사용 권한이 없습니다 (Windows 설정 > 개인 정보 및 보안 > 카메라에서 허용)");
    case 0x80070015:
        return text("캡처 장치가 준비되지 않았습니다");
    case 0x8007001F:
    case 0x8007048F:
    case 0xC00D3EA2:
        return text("캡처 장치 연결이 끊겼습니다");
    case 0x800700AA:
    case 0x80070964:
    case 0xC00D3EA3:
        return text("다른 프로그램이 이 캡처 장치를 쓰고 있습니다");
    case 0xC00D3704:
        return text("캡처 장치를 시작할 수 없습니다");
    default:
        return QString();
    }
}

std::span<const quint32> cameraErrorCodes()
{
    return kErrorCodes;
}

QString cameraProblemText(CameraWatch::Problem problem, const QString& detail, const QStringList& users,
                          bool reconnecting)
{
    QString headline;
    switch (problem) {
    case CameraWatch::NoProblem:
        return QString();
    case CameraWatch::CameraError:
        headline = detail;
        break;
    case CameraWatch::PictureStopped:
        headline = text("영상이 멈췄습니다");
        break;
    case CameraWatch::NoPicture:
        headline = text("영상이 들어오지 않습니다");
        break;
    }
    QString second;
    if (!users.isEmpty()) {
        headline = text("다른 프로그램이 이 캡처 장치를 쓰고 있습니다: %1").arg(users.join(QStringLiteral(", ")));
        second = text("그 프로그램을 닫으면 다시 연결합니다");
    } else if (reconnecting) {
        second = text("다시 연결하는 중…");
    }
    return second.isEmpty() ? headline : headline + QLatin1Char('\n') + second;
}

QString readableDeviceMessage(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QChar::ReplacementCharacter))
        return fallback;
    return trimmed;
}

int chooseCameraFormat(const QList<CameraFormat>& formats, int width, int height, double fps)
{
    const bool sized = width > 0 && height > 0;
    const double wanted = fps > 0.0 ? fps : 60.0;
    double best = -1e9;
    int chosen = -1;
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const CameraFormat& format = formats.at(i);
        const int w = format.resolution.width();
        const int h = format.resolution.height();
        double sizePenalty = 0.0;
        if (sized)
            sizePenalty = w == width && h == height ? 0.0 : std::abs(w - width) + 1000000.0;
        else
            sizePenalty = w == 1920 && h == 1080 ? 0.0 : 100000.0 - w;
        // Each frame a second off the wanted rate costs 10 points. With no size and no rate asked
        // for, 1920x1080 at 30 scores -300, at 120 it scores -600 - 1000 = -1600, and 3840x2160 at
        // 60 scores -96160, so the first is chosen. Among inexact sizes, one frame a second weighs
        // as much as 10 pixels of width.
        double score = -sizePenalty - 10.0 * std::abs(double(format.maxFrameRate) - wanted);
        if (format.maxFrameRate > 61.0f)
            score -= 1000.0;
        if (score > best) {
            best = score;
            chosen = int(i);
        }
    }
    return chosen;
}

namespace {

// The default clock: ms since the source was made, safe on any thread.
CameraSource::Clock elapsedClock()
{
    // The timer is shared so that every copy of the clock counts from the same start; after
    // start() it is only read.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

} // namespace

CameraSource::CameraSource(const InputItem& item, const MediaContext& context, QObject* parent)
    : CameraSource(item, context, elapsedClock(), parent)
{
}

CameraSource::CameraSource(const InputItem& item, const MediaContext& context, Clock clock, QObject* parent)
    : MediaSource(item.key, context, parent)
    , devices_(cameraDevices())
    , clock_(std::move(clock))
{
    const CameraDevice device = findCamera(item.deviceId);
    if (!device.isNull())
        capture_ = devices_->open(device);
    if (!capture_) {
        // The camera's sound is a device of its own, so it is opened even when the picture cannot
        // be.
        reportError(tr("카메라를 찾을 수 없습니다"));
        openCameraAudio(item);
        return;
    }
    const int format = chooseCameraFormat(device.formats, item.width, item.height, item.fps);
    if (format >= 0)
        capture_->setFormat(format);

    // The handler and the connections are in place before permission is asked for, so no early
    // frame or error is missed once the capture starts.
    watchTimer_ = new QTimer(this);
    watchTimer_->setInterval(int(kWatchIntervalMs));
    connect(watchTimer_, &QTimer::timeout, this, &CameraSource::watch);
    capture_->setFrameHandler([this](const QVideoFrame& frame) { onFrame(frame); });
    connect(capture_.get(), &CameraCapture::errorOccurred, this, &CameraSource::cameraError);
    cameraId_ = QString::fromUtf8(device.id());
    connect(devices_.get(), &CameraDevices::videoInputsChanged, this, &CameraSource::devicesChanged);

    withMediaPermission(false, this, [this](bool granted) {
        if (!granted) {
            reportError(tr("카메라 사용 권한이 없습니다 (시스템 설정 > 개인정보 보호 및 보안 > 카메라에서 허용)"));
            return;
        }
        capture_->start();
        cameraWatch_.started(now());
        watchTimer_->start();
        // The flag records that acquire was called, so the destructor releases only what was
        // taken; without permission there is nothing to release.
        platform::camerausage::acquire();
        usageAcquired_ = true;
    });
    openCameraAudio(item);
}

void CameraSource::openCameraAudio(const InputItem& item)
{
    if (item.audioDeviceId.isEmpty())
        return;
    openDeviceAudio(item.audioDeviceId, item.title, item.deviceChannels, &lease_, &channelWarning_);
}

void CameraSource::apply(const InputItem& item)
{
    updateChannels(lease_.get(), item.deviceChannels, &channelWarning_);
}

CameraSource::~CameraSource()
{
    if (usageAcquired_)
        platform::camerausage::release();
    if (capture_) {
        capture_->stop();
        // Waits for a frame being delivered now; none comes after.
        capture_->setFrameHandler(nullptr);
    }
    lease_.reset();
    capture_.reset();
}

void CameraSource::onFrame(const QVideoFrame& frame)
{
    // Invalid frames are still passed on but do not count as a picture, so a device that sends
    // nothing else is reported as silent.
    if (frame.isValid()) {
        lastFrameAt_.store(now(), std::memory_order_relaxed);
        frameCount_.fetch_add(1, std::memory_order_relaxed);
    }
    deliverFrame(frame);
}

QString CameraSource::logName() const
{
    const Engine* engine = context().engine;
    const InputItem* item = engine ? engine->input(key()) : nullptr;
    return item ? item->title : key().toString(QUuid::WithoutBraces);
}

void CameraSource::watch()
{
    const qint64 at = now();
    bool freed = false;
    const QStringList users = platform::camerausage::users(cameraId_, false, &freed);
    // Only a change of the list is acted on, so the warning is logged once per change and not at
    // each tick.
    if (users != otherUsers_) {
        if (!users.isEmpty())
            qWarning("Camera %s: also used by %s", qUtf8Printable(logName()), joined(users).constData());
        else if (freed)
            restartWanted_ = true;
    }
    otherUsers_ = users;

    const CameraWatch::Problem before = cameraWatch_.problem;
    const CameraWatch::TickResult result
        = cameraWatch_.tick(at, lastFrameAt_.load(std::memory_order_relaxed),
                            frameCount_.load(std::memory_order_relaxed), !otherUsers_.isEmpty());
    if (result.restartWithheld)
        qInfo("Camera %s: no restart while %s uses the device", qUtf8Printable(logName()),
              joined(otherUsers_).constData());
    // One step makes at most one restart. restartNow stands last in the condition because it
    // already records the restart when it agrees; if it refuses, restartWanted_ stays set for a
    // later step.
    if (result.restart) {
        restartCamera("planned");
    } else if (restartWanted_ && cameraWatch_.problem != CameraWatch::NoProblem && cameraWatch_.restartNow(at)) {
        restartWanted_ = false;
        restartCamera("the device is free again");
    }

    if (cameraWatch_.problem != CameraWatch::NoProblem) {
        if (before == CameraWatch::NoProblem && cameraWatch_.problem != CameraWatch::CameraError)
            qWarning("Camera %s: %s", qUtf8Printable(logName()),
                     cameraWatch_.problem == CameraWatch::PictureStopped ? "the picture stopped" : "no picture");
        showProblem();
        return;
    }
    // A wish for a restart does not outlive the problem, so it cannot restart a working camera or
    // carry over into the next problem.
    restartWanted_ = false;
    if (before == CameraWatch::NoProblem)
        return;
    qInfo("Camera %s: the picture is back", qUtf8Printable(logName()));
    // Clearing the text makes the same error count as new next time, and a code look-up still
    // running for it is then dropped by reasonFound.
    lastErrorText_.clear();
    problemDetail_.clear();
    const Engine* engine = context().engine;
    const InputItem* item = engine ? engine->input(key()) : nullptr;
    // A message another part of the system put there since is left alone.
    if (!shownText_.isEmpty() && item && item->mediaError == shownText_)
        reportError(QString());
    shownText_.clear();
}

void CameraSource::devicesChanged()
{
    // A working camera is left alone when other devices come and go. Otherwise just the flag is
    // set, so that the restart goes through watch and keeps the gap between restarts.
    if (cameraWatch_.problem == CameraWatch::NoProblem || findCamera(cameraId_).isNull())
        return;
    qInfo("Camera %s: the device list changed", qUtf8Printable(logName()));
    restartWanted_ = true;
}

void CameraSource::restartCamera(const char* reason)
{
    QElapsedTimer took;
    took.start();
    // Both calls run on the GUI thread, hence the timing in the log. The watch has counted this
    // restart already, so the number logged includes it.
    capture_->stop();
    capture_->start();
    qInfo("Camera %s: restart %d (%s) took %lld ms", qUtf8Printable(logName()), cameraWatch_.restarts, reason,
          took.elapsed());
}

void CameraSource::cameraError(const QString& errorText)
{
    cameraWatch_.error(now(), frameCount_.load(std::memory_order_relaxed));
    // The watch hears of each error, but a repeated text is logged and looked up once, which keeps
    // a camera that errs in a loop from filling the log and the thread pool.
    if (errorText != lastErrorText_ || problemDetail_.isEmpty()) {
        lastErrorText_ = errorText;
        const quint32 code = platform::matchSystemError(errorText, cameraErrorCodes());
        problemDetail_ = code ? cameraFailureText(code) : readableDeviceMessage(errorText, tr("카메라 오류"));
        if (code) {
            qWarning("Camera %s: error 0x%08X (%s)", qUtf8Printable(logName()), code, qUtf8Printable(problemDetail_));
        } else if (!errorText.isEmpty() && errorText.contains(QChar::ReplacementCharacter)) {
            qWarning("Camera %s: an error in unreadable text, looking up its code", qUtf8Printable(logName()));
            // The look-up may be slow; its answer comes back to the GUI thread
            // and is dropped when this source is gone by then.
            QPointer<CameraSource> self(this);
            // The worker just carries the pointer along; it is tested on the GUI thread, where the
            // source is destroyed. The call is queued to the application object because the source
            // may be gone by then.
            QThreadPool::globalInstance()->start([self, errorText] {
                const quint32 found = platform::findSystemError(errorText);
                if (QCoreApplication* app = QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(
                        app,
                        [self, errorText, found] {
                            if (self)
                                self->reasonFound(errorText, found);
                        },
                        Qt::QueuedConnection);
                }
            });
        } else {
            qWarning("Camera %s: %s", qUtf8Printable(logName()), qUtf8Printable(problemDetail_));
        }
    }
    showProblem();
}

void CameraSource::reasonFound(const QString& errorText, quint32 code)
{
    // A newer error or a recovery has replaced the text that was looked up, so this answer would
    // describe the wrong problem.
    if (errorText != lastErrorText_)
        return;
    if (code == 0) {
        qWarning("Camera %s: no Windows code has that text", qUtf8Printable(logName()));
        return;
    }
    // A code without a text of its own gets the system's message, and if that is unreadable too,
    // the detail shown so far stays.
    QString detail = cameraFailureText(code);
    if (detail.isEmpty())
        detail = readableDeviceMessage(platform::systemErrorText(code), problemDetail_);
    qWarning("Camera %s: error 0x%08X (%s)", qUtf8Printable(logName()), code, qUtf8Printable(detail));
    problemDetail_ = detail;
    // The other problems do not show the detail, so there is nothing to update for them.
    if (cameraWatch_.problem == CameraWatch::CameraError)
        showProblem();
}

void CameraSource::showProblem()
{
    const QString problemText
        = cameraProblemText(cameraWatch_.problem, problemDetail_, otherUsers_, cameraWatch_.nextRetryAt >= 0);
    // An empty text does not clear the message here; withdrawing it is left to watch, which first
    // checks that the input still carries it.
    if (problemText.isEmpty() || problemText == shownText_)
        return;
    shownText_ = problemText;
    reportError(problemText);
}

} // namespace tolv::media

#include "moc_camerasource.cpp"
