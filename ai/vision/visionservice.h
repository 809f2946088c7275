#pragma once
// tolv::vision::VisionService: the on-device person and face analysis of the
// AI camera. It keeps the inputs to analyse, each with its own rate. On the
// GUI thread poll() fetches a picture of every input whose turn has come into
// that input's one-picture slot (a newer picture replaces one not analysed
// yet); one worker thread ("ZEVO vision", low priority) takes one picture at
// a time, analyses it with an Analyzer, follows the input's subjects with its
// own Tracker, stores the newest FrameResult and emits resultReady. The
// fetch interval of an input stretches while the worker falls behind it and
// shrinks back when it keeps up; an unchanged picture (same revision) is
// analysed again at most once a second. The service measures its own load.
//
// Every time here is on one process-wide monotonic millisecond clock,
// nowMs(), started by its first reading.
//
// Threads: construct, destroy and call every member on the GUI thread; the
// frame and revision functions run on the thread that calls poll, outside
// the lock. The worker alone uses the analyser, the trackers and its frame
// times. resultReady is emitted on the worker thread (receivers on the GUI
// thread get it queued); stateChanged is emitted on the service's thread.
// The readers copy under the service's one mutex, so a page may call them
// between frames.

#include "ai/vision/tracker.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <functional>
#include <memory>

class QImage;

namespace tolv::vision {

class Analyzer;

// The newest analysis of one input.
struct FrameResult {
    QUuid input;
    qint64 sequence = 0; // analyses of the input so far, this one included; 0 = none yet
    qint64 frameMs = 0;  // when the analysed picture was queued
    qint64 resultMs = 0; // when the analysis (with tracking) ended
    QSize size;          // of the analysed picture; invalid without one
    QList<Subject> subjects;
    double inferenceMs = 0; // analysis and tracking, wall time
    bool ok = false;        // the analyser succeeded
};

class VisionService : public QObject {
    Q_OBJECT

public:
    enum State : int { Idle = 0, Starting = 1, Ready = 2, Unavailable = 3 };

    using FrameFunction = std::function<QImage(const QUuid&)>;
    using RevisionFunction = std::function<quint64(const QUuid&)>;
    // Makes the analyser; null with the reason in *error (which may be empty).
    using AnalyzerFactory = std::function<std::unique_ptr<Analyzer>(QString* error)>;

    struct InputStats {
        QUuid input;
        double requestedFps = 0;
        double measuredFps = 0; // analyses ended in the last second
        double avgMs = 0;
        qint64 analysed = 0;
        qint64 dropped = 0;
        int subjects = 0; // in the last result
    };
    struct Stats {
        QString backend; // empty unless Ready
        QString note;
        QString error;   // empty unless Unavailable
        double cpuPercent = 0;
        double busyPercent = 0;
        double msPerFrame = 0;
        int inputCount = 0;
        qint64 dropped = 0;
        QList<InputStats> inputs;
    };

    // Starts no thread; the first service made while none is registered
    // becomes instance().
    explicit VisionService(QObject* parent = nullptr);
    // Stops the worker and waits for it.
    ~VisionService() override;

    static VisionService* instance();
    // Milliseconds since the process first read this clock.
    static qint64 nowMs();
    // Tests: holds nowMs() at ms for every thread; a negative value lets the
    // clock run again.
    static void holdClock(qint64 ms);

    // Called once at start-up, before any input is registered. Either may
    // be empty; without a frame function poll does nothing.
    void setFrameSource(FrameFunction frames, RevisionFunction revisions);
    // Both take effect when the analyser is made, which happens once.
    void setPreferGpu(bool on);
    bool preferGpu() const;
    // Used instead of the built-in analyser when set.
    void setAnalyzerFactory(AnalyzerFactory factory);

    // fps of 0 or less removes the input (its slot, result and counters);
    // otherwise registers it (a new serial when missing) at fps clamped to
    // 0.5 to 60 and starts the worker when it is not running yet.
    void setAnalysed(const QUuid& input, double fps);
    QList<QUuid> analysedInputs() const;
    // 0 for an unregistered input.
    double requestedFps(const QUuid& input) const;

    // GUI thread, every frame: fetches a picture of each due input.
    void poll();
    // Queues a picture at once (no rate or revision check); false for a null
    // picture or an unregistered input.
    bool submit(const QUuid& input, const QImage& picture);

    // A copy; the default result for an unregistered input.
    FrameResult result(const QUuid& input) const;
    State state() const;
    QString backend() const;
    QString error() const;
    Stats stats() const;
    // The longest poll since the last call, ms; resets it.
    double takeMaxPollMs();
    // Waits up to ms (processing the caller's events) until no picture is
    // pending or being analysed and no analyser is being made; true when
    // nothing is pending or being analysed at the end.
    bool waitIdle(int ms);

signals:
    void resultReady(const QUuid& input);
    void stateChanged();

private:
    struct Shared;
    class Worker;

    void ensureWorker();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Worker> worker_;
    FrameFunction frames_;
    RevisionFunction revisions_;
};

} // namespace tolv::vision
