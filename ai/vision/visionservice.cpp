/*
 * Analyses pictures of registered inputs on one worker thread and keeps the latest result of each.
 * poll fetches pictures that are due, or submit takes one directly, and both put it into the
 * input's single slot, where a newer picture replaces a waiting one. The worker picks a slot, runs
 * the analyser and that input's Tracker, stores the result and emits resultReady. Service and
 * worker meet only in Shared, under its mutex, which is released during slow work and signals. The
 * thread starts with the first setAnalysed that has a positive rate, and the analyser is made when
 * the first picture waits.
 */
#include "ai/vision/visionservice.h"

#include "ai/vision/analyzer.h"
#include "platform/sysinfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>
#include <QtGui/QImage>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>

namespace tolv::vision {

namespace {

// The first service alive takes this place, and only that one clears it again.
std::atomic<VisionService*> registered{nullptr};
// Any value from 0 up replaces the running clock in nowMs; -1 lets it run.
std::atomic<qint64> heldClock{-1};

double threadCpuMs()
{
    const double ms = platform::sysinfo::threadCpuMs();
    return ms < 0.0 ? 0.0 : ms;
}

// One registered input.
struct InputState {
    double requestedFps = 0;
    // Stretches the period between polls: it grows when pictures are replaced unseen and shrinks
    // when the worker keeps up.
    double slowdown = 1.0;
    qint64 nextDueMs = 0;
    quint64 revision = 0;
    qint64 lastQueuedMs = -1;
    QImage picture;
    qint64 frameMs = 0;
    // Kept when a waiting picture is replaced, so that fresh pictures do not cost an input its
    // place in the queue.
    qint64 pendingSinceMs = 0;
    qint64 lastStartMs = -1;
    bool pending = false;
    bool busy = false;
    qint64 analysed = 0;
    qint64 dropped = 0;
    double avgMs = 0;
    // End times of the analyses of about the last second, from which stats counts the measured
    // rate.
    std::deque<qint64> completions;
    FrameResult result;
    // Differs for each registration, so that a result begun before a removal is not stored in a
    // later registration of the same key.
    qint64 serial = 0;
};

} // namespace

// What the service and its worker share; every field under mutex.
struct VisionService::Shared {
    QMutex mutex;
    QWaitCondition workReady;
    QWaitCondition idle;
    bool stop = false;
    bool preferGpu = true;
    AnalyzerFactory analyzerFactory;
    State state = Idle;
    QString backend;
    QString error;
    QString note;
    QHash<QUuid, InputState> inputs;
    qint64 lastSerial = 0;
    qint64 windowStartMs = 0;
    double windowWallMs = 0;
    double windowCpuMs = 0;
    int windowFrames = 0;
    double busyPercent = 0;
    double cpuPercent = 0;
    double msPerFrame = 0;
    double maxPollMs = 0;

    // Puts a picture into the input's slot; the lock is held.
    void queueFrame(InputState& in, const QImage& picture, qint64 now)
    {
        if (in.pending) {
            // The waiting picture was never analysed, so polling slows by a quarter. The cap
            // leaves about 2 pictures a second: at 10 fps it is 5. From 16 fps up the limit of 8
            // applies instead, which leaves 3.75 at 30 fps.
            ++in.dropped;
            in.slowdown = std::min({in.slowdown * 1.25, std::max(in.requestedFps / 2.0, 1.0), 8.0});
        } else {
            // Only an input whose last picture is finished speeds up again, and by smaller steps
            // than it slowed down.
            if (!in.busy)
                in.slowdown = std::max(in.slowdown / 1.05, 1.0);
            in.slowdown = std::min(in.slowdown, 8.0);
            in.pendingSinceMs = now;
        }
        in.picture = picture;
        in.frameMs = now;
        in.pending = true;
        in.lastQueuedMs = now;
        workReady.wakeOne();
    }

    // Reads the inputs, so the caller must hold the lock.
    bool anyPendingOrBusy() const
    {
        for (const InputState& in : inputs) {
            if (in.pending || in.busy)
                return true;
        }
        return false;
    }
};

class VisionService::Worker final : public QThread {
public:
    Worker(std::shared_ptr<Shared> shared, VisionService* service) : shared_(std::move(shared)), service_(service)
    {
        setObjectName(QStringLiteral("ZEVO vision"));
    }

protected:
    void run() override
    {
        Shared& s = *shared_;
        s.mutex.lock();
        while (!s.stop) {
            // The least recently served pending input; never-analysed ones
            // (-1) first, then the one waiting longest.
            QHash<QUuid, InputState>::iterator chosen = s.inputs.end();
            for (auto it = s.inputs.begin(); it != s.inputs.end(); ++it) {
                if (!it->pending)
                    continue;
                if (chosen == s.inputs.end() || it->lastStartMs < chosen->lastStartMs
                    || (it->lastStartMs == chosen->lastStartMs && it->pendingSinceMs < chosen->pendingSinceMs))
                    chosen = it;
            }
            if (chosen == s.inputs.end()) {
                s.idle.wakeAll();
                // The wait releases the mutex, so pictures can be queued meanwhile. The timeout
                // makes the loop look again even without a wake.
                s.workReady.wait(&s.mutex, 250);
                continue;
            }
            // Making the analyser failed once and is not tried again. The waiting pictures are
            // dropped so that waitIdle can finish and their memory is freed.
            if (!analyzer_ && s.state == Unavailable) {
                for (InputState& in : s.inputs) {
                    in.picture = QImage();
                    in.pending = false;
                }
                continue;
            }
            if (!analyzer_) {
                // The lock is released inside, so the chosen iterator may no longer hold; the loop
                // starts over and chooses again.
                makeAnalyzer();
                continue;
            }
            analyse(chosen.key());
        }
        s.mutex.unlock();
        // The analyser is destroyed on the thread that made and used it, and after the unlock, so
        // that getters need not wait for it.
        analyzer_.reset();
        trackers_.clear();
        frameTimes_.clear();
    }

private:
    void postStateChanged()
    {
        // Queued, so the signal is emitted on the service's own thread. The state may have moved
        // on by then; a receiver should read it anew.
        if (VisionService* service = service_.data())
            QMetaObject::invokeMethod(service, &VisionService::stateChanged, Qt::QueuedConnection);
    }

    // Lock held on entry and exit; released while the analyser is made.
    void makeAnalyzer()
    {
        Shared& s = *shared_;
        s.state = Starting;
        // Both settings are copied under the lock because setters may change them meanwhile. They
        // are read only here, so a change after this has no effect on the analyser.
        const AnalyzerFactory factory = s.analyzerFactory;
        const bool preferGpu = s.preferGpu;
        s.mutex.unlock();
        postStateChanged();
        QString error;
        std::unique_ptr<Analyzer> made = factory ? factory(&error) : OnnxAnalyzer::create(preferGpu, &error);
        s.mutex.lock();
        if (made) {
            s.state = Ready;
            s.backend = made->backend();
            s.note = made->note();
            s.error.clear();
            const QString note = s.note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(s.note);
            qInfo("AI vision ready: %s%s", qPrintable(s.backend), qPrintable(note));
            analyzer_ = std::move(made);
        } else {
            s.state = Unavailable;
            s.error = error.isEmpty() ? QStringLiteral("no analyzer") : error;
            qWarning("AI vision unavailable: %s", qPrintable(s.error));
        }
        // The signal is posted without the lock, which is then taken again because run expects to
        // hold it.
        s.mutex.unlock();
        postStateChanged();
        s.mutex.lock();
    }

    // Lock held on entry and exit; released during the analysis.
    void analyse(const QUuid& key)
    {
        Shared& s = *shared_;
        InputState& in = s.inputs[key];
        // The picture is moved out and the slot emptied, so a new one can be queued during the
        // analysis without counting as dropped.
        const QImage picture = std::move(in.picture);
        in.picture = QImage();
        in.pending = false;
        in.busy = true;
        in.lastStartMs = nowMs();
        // Copied because in must not be used after the unlock: the hash may change, and its
        // entries with it.
        const qint64 frameMs = in.frameMs;
        const qint64 serial = in.serial;
        const qint64 analysed = in.analysed;
        s.mutex.unlock();

        const auto last = frameTimes_.constFind(key);
        // The tracker's step is the time between the two pictures being queued, so waiting for the
        // worker does not distort it. The first picture has no predecessor and gets 0.1 s.
        const double dt = last != frameTimes_.cend() && *last >= 0
                              ? std::clamp(double(frameMs - *last) / 1000.0, 0.0, 1.0)
                              : 0.1;
        const qint64 t0 = nowMs();
        const double c0 = threadCpuMs();
        Detections detections;
        QString error;
        const bool ok = analyzer_->analyse(picture, &detections, &error);
        const QSize size = picture.size();
        QList<Subject> subjects;
        if (ok) {
            subjects = trackers_[key].update(detections, dt);
            // Stored only on success: when a picture fails, the next step spans the gap from the
            // last one the tracker saw.
            frameTimes_.insert(key, frameMs);
        } else {
            qWarning("AI vision: analysis failed: %s", qPrintable(error));
        }
        const qint64 t1 = nowMs();
        const double c1 = threadCpuMs();

        s.mutex.lock();
        const auto it = s.inputs.find(key);
        // The input is looked up anew, as it may be gone by now. The serial tells whether it is
        // still the same registration.
        if (it != s.inputs.end() && it->serial == serial) {
            InputState& now = *it;
            now.busy = false;
            ++now.analysed;
            // A failure replaces the result too, with ok false and no subjects, and it counts in
            // the sequence.
            now.result = FrameResult{key, analysed + 1, frameMs, t1, size, subjects, double(t1 - t0), ok};
            // A running mean in which the newest analysis weighs a tenth: 20 ms followed by 30 ms
            // gives 21 ms.
            now.avgMs = now.analysed == 1 ? double(t1 - t0) : now.avgMs * 0.9 + double(t1 - t0) * 0.1;
            now.completions.push_back(t1);
            while (!now.completions.empty() && now.completions.front() < t1 - 1000)
                now.completions.pop_front();
        } else {
            // Removed, or removed and registered anew, while it was analysed.
            trackers_.remove(key);
            frameTimes_.remove(key);
        }

        qint64 span = 0;
        if (s.windowStartMs == 0) {
            s.windowStartMs = t0;
            span = t1 - t0;
        } else {
            // Later spans run from the start of the window and so include the idle time between
            // analyses.
            span = t1 - s.windowStartMs;
        }
        s.windowWallMs += double(t1 - t0);
        s.windowCpuMs += c1 - c0;
        ++s.windowFrames;
        // The figures change only when an analysis ends a window of at least a second; with
        // nothing to analyse they keep their last values.
        if (span >= 1000) {
            // With 300 ms of analysis in a span of 1200 ms this is 25. The processor figure below
            // is also divided by the number of hardware threads, so 600 ms of processor time on 8
            // threads gives 6.25.
            s.busyPercent = s.windowWallMs * 100.0 / double(span);
            s.cpuPercent = s.windowCpuMs * 100.0 / double(span) / std::max(QThread::idealThreadCount(), 1);
            s.msPerFrame = s.windowFrames > 0 ? s.windowWallMs / s.windowFrames : 0.0;
            s.windowStartMs = t1;
            s.windowWallMs = 0;
            s.windowCpuMs = 0;
            s.windowFrames = 0;
        }

        // Released before the signal, which is emitted on this thread: a directly connected
        // receiver that calls result would otherwise wait for a lock this thread holds.
        s.mutex.unlock();
        if (ok) {
            if (VisionService* service = service_.data())
                emit service->resultReady(key);
        }
        s.mutex.lock();
    }

    std::shared_ptr<Shared> shared_;
    QPointer<VisionService> service_;
    // This and the two hashes below are used by the running worker alone and need no lock.
    std::unique_ptr<Analyzer> analyzer_;
    QHash<QUuid, Tracker> trackers_;
    QHash<QUuid, qint64> frameTimes_;
};

VisionService::VisionService(QObject* parent) : QObject(parent), shared_(std::make_shared<Shared>())
{
    VisionService* none = nullptr;
    // The exchange writes to its first argument on failure, hence the local variable; a service
    // made while another is registered leaves that one in place.
    registered.compare_exchange_strong(none, this);
}

VisionService::~VisionService()
{
    VisionService* self = this;
    registered.compare_exchange_strong(self, nullptr);
    if (worker_) {
        {
            QMutexLocker lock(&shared_->mutex);
            // Set under the mutex, so the worker cannot miss it between testing stop and starting
            // to wait.
            shared_->stop = true;
            shared_->workReady.wakeAll();
        }
        // A running analysis is finished first, so destruction can take that long. The thread must
        // have ended before its QThread is destroyed.
        worker_->wait();
    }
    frames_ = nullptr;
    revisions_ = nullptr;
    worker_.reset();
}

VisionService* VisionService::instance()
{
    return registered.load();
}

qint64 VisionService::nowMs()
{
    const qint64 held = heldClock.load();
    if (held >= 0)
        return held;
    // The clock starts at the first call that needs it and never goes back; the initialisation of
    // a local static is thread-safe.
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void VisionService::holdClock(qint64 ms)
{
    // While held, poll makes no input due again beyond the held time and measured analyses last 0
    // ms; waitIdle and the poll timing use timers of their own.
    heldClock.store(ms < 0 ? -1 : ms);
}

void VisionService::setFrameSource(FrameFunction frames, RevisionFunction revisions)
{
    // Stored without the lock because poll, which calls them, takes none to read them; both must
    // therefore run on the same thread.
    frames_ = std::move(frames);
    revisions_ = std::move(revisions);
}

void VisionService::setPreferGpu(bool on)
{
    QMutexLocker lock(&shared_->mutex);
    shared_->preferGpu = on;
}

bool VisionService::preferGpu() const
{
    QMutexLocker lock(&shared_->mutex);
    return shared_->preferGpu;
}

void VisionService::setAnalyzerFactory(AnalyzerFactory factory)
{
    QMutexLocker lock(&shared_->mutex);
    shared_->analyzerFactory = std::move(factory);
}

void VisionService::setAnalysed(const QUuid& input, double fps)
{
    {
        QMutexLocker lock(&shared_->mutex);
        // Written this way round so that NaN also removes the input. Its counters, result and
        // waiting picture go with it.
        if (!(fps > 0.0)) {
            shared_->inputs.remove(input);
            return;
        }
        auto it = shared_->inputs.find(input);
        if (it == shared_->inputs.end()) {
            it = shared_->inputs.insert(input, InputState());
            it->serial = ++shared_->lastSerial;
        }
        // For a known input only the rate changes and its history stays. A rate of 0.1 becomes 0.5
        // and one of 100 becomes 60.
        it->requestedFps = std::clamp(fps, 0.5, 60.0);
    }
    ensureWorker();
}

void VisionService::ensureWorker()
{
    if (worker_)
        return;
    worker_ = std::make_unique<Worker>(shared_, this);
    worker_->start(QThread::LowPriority);
}

QList<QUuid> VisionService::analysedInputs() const
{
    QMutexLocker lock(&shared_->mutex);
    return shared_->inputs.keys();
}

double VisionService::requestedFps(const QUuid& input) const
{
    QMutexLocker lock(&shared_->mutex);
    const auto it = shared_->inputs.constFind(input);
    return it == shared_->inputs.cend() ? 0.0 : it->requestedFps;
}

void VisionService::poll()
{
    if (!frames_)
        return;
    QElapsedTimer timer;
    timer.start();
    const qint64 now = nowMs();
    QList<QUuid> due;
    {
        // Only the due inputs are gathered under the lock. The callbacks run without it, so a slow
        // fetch does not hold up the worker.
        QMutexLocker lock(&shared_->mutex);
        for (auto it = shared_->inputs.begin(); it != shared_->inputs.end(); ++it) {
            InputState& in = *it;
            if (!(in.requestedFps > 0.0) || now < in.nextDueMs)
                continue;
            const double period = 1000.0 / in.requestedFps * in.slowdown;
            // Keeps the rhythm when a poll is a little late, but does not catch up after a long
            // delay. At 10 fps and due at 1000, a poll at 1030 sets 1100, while one at 1200 sets
            // 1250.
            in.nextDueMs = std::max(in.nextDueMs + qint64(period), now + qint64(period / 2.0));
            due.append(it.key());
        }
    }
    for (const QUuid& key : std::as_const(due)) {
        // Read before the picture: if the input changes in between, the next poll sees another
        // revision and fetches again. 0 means unknown and never counts as unchanged.
        const quint64 revision = revisions_ ? revisions_(key) : 0;
        {
            QMutexLocker lock(&shared_->mutex);
            const auto it = shared_->inputs.constFind(key);
            if (it == shared_->inputs.cend())
                continue;
            // An unchanged picture is fetched again only once a second.
            if (revision != 0 && revision == it->revision && it->lastQueuedMs >= 0 && now - it->lastQueuedMs < 1000)
                continue;
        }
        const QImage picture = frames_(key);
        // The turn is used up all the same, since nextDueMs has already moved on.
        if (picture.isNull())
            continue;
        QMutexLocker lock(&shared_->mutex);
        const auto it = shared_->inputs.find(key);
        if (it == shared_->inputs.end())
            continue;
        it->revision = revision;
        shared_->queueFrame(*it, picture, now);
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    QMutexLocker lock(&shared_->mutex);
    shared_->maxPollMs = std::max(shared_->maxPollMs, elapsed);
}

bool VisionService::submit(const QUuid& input, const QImage& picture)
{
    if (picture.isNull())
        return false;
    QMutexLocker lock(&shared_->mutex);
    const auto it = shared_->inputs.find(input);
    if (it == shared_->inputs.end())
        return false;
    // Goes around the schedule of poll but into the same slot, so submitting faster than the
    // worker analyses counts as drops and slows polling too.
    shared_->queueFrame(*it, picture, nowMs());
    return true;
}

FrameResult VisionService::result(const QUuid& input) const
{
    QMutexLocker lock(&shared_->mutex);
    const auto it = shared_->inputs.constFind(input);
    return it == shared_->inputs.cend() ? FrameResult() : it->result;
}

VisionService::State VisionService::state() const
{
    QMutexLocker lock(&shared_->mutex);
    return shared_->state;
}

QString VisionService::backend() const
{
    QMutexLocker lock(&shared_->mutex);
    return shared_->backend;
}

QString VisionService::error() const
{
    QMutexLocker lock(&shared_->mutex);
    return shared_->error;
}

VisionService::Stats VisionService::stats() const
{
    QMutexLocker lock(&shared_->mutex);
    const Shared& s = *shared_;
    const qint64 now = nowMs();
    Stats out;
    out.backend = s.state == Ready ? s.backend : QString();
    out.note = s.note;
    out.error = s.state == Unavailable ? s.error : QString();
    out.cpuPercent = s.cpuPercent;
    out.busyPercent = s.busyPercent;
    out.msPerFrame = s.msPerFrame;
    out.inputCount = int(s.inputs.size());
    for (auto it = s.inputs.cbegin(); it != s.inputs.cend(); ++it) {
        const InputState& in = *it;
        InputStats one;
        one.input = it.key();
        one.requestedFps = in.requestedFps;
        // Old entries are removed only when another analysis ends, so they are filtered here as
        // well; the rate thus falls to 0 once an input gets no more pictures.
        one.measuredFps = double(std::count_if(in.completions.cbegin(), in.completions.cend(),
                                               [now](qint64 t) { return t >= now - 1000; }));
        one.avgMs = in.avgMs;
        one.analysed = in.analysed;
        one.dropped = in.dropped;
        one.subjects = int(in.result.subjects.size());
        // The sum covers the inputs registered now, so it can fall when one is removed.
        out.dropped += in.dropped;
        out.inputs.append(one);
    }
    return out;
}

double VisionService::takeMaxPollMs()
{
    QMutexLocker lock(&shared_->mutex);
    const double ms = shared_->maxPollMs;
    // Each call starts a new measurement, so two callers would take values from each other.
    shared_->maxPollMs = 0;
    return ms;
}

bool VisionService::waitIdle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        {
            QMutexLocker lock(&shared_->mutex);
            // If the input is removed while the analyser is being made, nothing is pending
            // although the worker is still starting, hence the second test.
            if (!shared_->anyPendingOrBusy() && shared_->state != Starting)
                break;
            shared_->idle.wait(&shared_->mutex, 20);
        }
        // Delivers signals queued for this thread. The lock is released by now, since their
        // receivers may call the getters.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QMutexLocker lock(&shared_->mutex);
    // False when the time ran out first. With ms at 0 or below the loop is skipped and only the
    // present state is told.
    return !shared_->anyPendingOrBusy();
}

} // namespace tolv::vision

#include "moc_visionservice.cpp"
