#pragma once
// tolv::media::CameraSource: feeds a Camera input from the capture device
// its device id names (media/cameradevices.h). It picks the capture format
// closest to the input's requested size and frame rate, hands every frame to
// the media cache through deliverFrame and keeps a watchdog on the device.
//
// The watchdog, tolv::media::CameraWatch, is ticked every 250 ms once the
// camera has started. More than 2000 ms without a picture is a problem
// ("no picture" when none came since the start or the last restart, "the
// picture stopped" otherwise); a camera error is one too. After an error
// the camera is restarted 2 s later and, if it errs again, once more 4 s
// after that; then no more planned restarts. A missing or stopped picture
// is never restarted on a plan: only when the device list changes and the
// device is there, or when another program that held the device lets it
// go, and never within 2000 ms of the last restart. While another program
// holds the device a due restart is skipped. The problem shows as the
// input's message (one text at a time, reported when it changes) and is
// withdrawn, when the picture is back, only if the input still carries it.
//
// When the input names an audio device of its own, the camera's sound is a
// lease of that device's channels from the capture hub into the input's
// audio ring; a later channel pick only moves the lease.
//
// Threads: the source, its timer, the watch and all texts live on the GUI
// thread. The frame handler runs on the thread that delivers frames and
// touches only the two atomics and deliverFrame; the clock it reads must be
// safe to read there. The look-up of a system error code for an unreadable
// error text runs on the global thread pool and comes back queued to the
// GUI thread, where it is dropped when the source is gone.

#include "media/cameradevices.h"
#include "media/mediasource.h"

#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <span>

namespace tolv::media {

// The watchdog's state and rules, a plain value; times are ms on the
// source's clock.
struct CameraWatch {
    enum Problem : qint32 {
        NoProblem = 0,
        CameraError = 1, // the camera reported an error
        PictureStopped = 2, // frames came and then stopped
        NoPicture = 3, // no frame since the camera was started or restarted
    };
    struct TickResult {
        bool changed = false;
        bool restart = false;
        bool restartWithheld = false;
    };

    Problem problem = NoProblem;
    qint64 startedAt = -1; // -1 until the camera was started
    qint64 problemAt = -1;
    qint64 nextRetryAt = -1; // -1: no restart planned
    qint64 restartedAt = -1; // -1: never restarted
    int framesAtProblem = 0;
    int restarts = 0; // restarts since the problem began
    int retries = 0; // planned restarts used in this problem
    bool errorSinceRestart = false;

    void started(qint64 now);
    void restarted(qint64 now);
    // A camera error: the problem becomes CameraError and, unless one is
    // planned or both planned restarts are used, a restart is planned
    // 2000 ms (after one retry 4000 ms) from now.
    void error(qint64 now, int frames);
    // One watch step; nothing before the camera started. Notes a missing
    // picture, a recovery, an error that a restart left silent, or makes a
    // due planned restart (withheld while inUse, but counted).
    TickResult tick(qint64 now, qint64 lastFrameAt, int frames, bool inUse);
    // A restart asked for from outside the plan: made (and true) while a
    // problem exists, once started and at least 2000 ms after the last one.
    bool restartNow(qint64 now);
};

// Frames flow again after a problem: at least 2 since it, the newest after
// it and at most 500 ms old, and the problem at least 1000 ms old.
bool cameraErrorRecovered(qint64 problemAt, int framesSinceProblem, qint64 lastFrameAt, qint64 now);

// The operator's text for a system error code of a capture device; empty
// for a code it does not know.
QString cameraFailureText(quint32 code);
// The system error codes cameraFailureText knows, in the order they are
// matched against an error text.
std::span<const quint32> cameraErrorCodes();
// The input's message for a problem: empty without one; the headline (the
// error's detail, or that the picture stopped or never came), replaced by
// the programs that hold the device when there are any (with the line that
// closing them reconnects), else followed by a reconnecting line while a
// restart is planned.
QString cameraProblemText(CameraWatch::Problem problem, const QString& detail, const QStringList& users,
                          bool reconnecting);
// The trimmed text when it is not empty and holds no U+FFFD; else the fallback.
QString readableDeviceMessage(const QString& text, const QString& fallback);

// The index of the capture format that fits a request best, -1 for an empty
// list. With a size asked for (both above 0) an exact match counts most,
// else the nearest width; without one 1920x1080, else the widest. The rate
// asked for (60 when none) should be near the format's highest rate, and a
// format above 61 frames a second loses 1000. The first of equals wins.
int chooseCameraFormat(const QList<CameraFormat>& formats, int width, int height, double fps);

class CameraSource : public MediaSource {
    Q_OBJECT

public:
    // Milliseconds from any start; read on the GUI thread and on the thread
    // that delivers frames.
    using Clock = std::function<qint64()>;

    CameraSource(const InputItem& item, const MediaContext& context, QObject* parent = nullptr);
    // The same on another clock (tests).
    CameraSource(const InputItem& item, const MediaContext& context, Clock clock, QObject* parent = nullptr);
    ~CameraSource() override;

    // A changed channel pick moves the audio lease.
    void apply(const InputItem& item) override;

    const CameraWatch& cameraWatch() const { return cameraWatch_; }
    // Valid frames received so far.
    int frames() const { return frameCount_.load(std::memory_order_relaxed); }
    // The capture of the camera; null when the camera was not found.
    CameraCapture* capture() const { return capture_.get(); }

private slots:
    // Every 250 ms once the camera started.
    void watch();
    void devicesChanged();
    void cameraError(const QString& text);
    void showProblem();
    void reasonFound(const QString& text, quint32 code);

private:
    void onFrame(const QVideoFrame& frame);
    void restartCamera(const char* reason);
    // The lease of the input's audio device, when it names one.
    void openCameraAudio(const InputItem& item);
    // The input's title, or its key when the engine no longer has it.
    QString logName() const;
    qint64 now() const { return clock_(); }

    std::shared_ptr<CameraDevices> devices_;
    std::unique_ptr<CameraCapture> capture_;
    Clock clock_;
    std::atomic<qint64> lastFrameAt_{-1};
    std::atomic<int> frameCount_{0};
    CameraWatch cameraWatch_;
    QTimer* watchTimer_ = nullptr;
    QString lastErrorText_;
    QString problemDetail_;
    QString shownText_;
    QString cameraId_;
    QStringList otherUsers_;
    bool usageAcquired_ = false;
    bool restartWanted_ = false;
    std::shared_ptr<AudioCaptureHub::Lease> lease_; // the audio device's, when named
    bool channelWarning_ = false;
};

} // namespace tolv::media
