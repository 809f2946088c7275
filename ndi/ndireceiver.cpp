/*
 * Receives one NDI source on a thread of its own and hands its pictures and audio to the sinks.
 * start joins any earlier thread, resets the shared data and launches run, which makes the
 * receiver, captures at most one frame per pass, watches the connection and forwards the tally.
 * Owner and thread share source_, stats_ and problem_ under mutex_, and stop_, state_ and the
 * tally words as atomics. Sinks and signals are called on the receiver thread with the mutex
 * released, so they may read the stats.
 */
#include "ndi/ndireceiver.h"

#include "engine/clock.h"
#include "ndi/ndiimage.h"
#include "platform/net/hostlookup.h"
#include "platform/net/thiscomputer.h"

#include <QThread>

#include <algorithm>

namespace tolv::ndi {

namespace {

constexpr int kCaptureWaitMs = 20;
constexpr int kIdleSleepMs = 20;
constexpr qint64 kCheckIntervalMs = 200;
constexpr qint64 kFpsWindowMs = 1000;

} // namespace

bool isElsewhereSenderAddress(const QString& url)
{
    const QString text = url.trimmed();
    // The last colon separates the port, since an IPv6 host has colons of its own. No colon, or
    // nothing before it, means no usable host.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 1)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    const QHostAddress address = platform::net::literalAddress(host);
    // A host that yields no literal address counts as not elsewhere, so a held receiver does not
    // connect to it.
    return !address.isNull() && platform::net::isElsewhereAddress(address);
}

QString stateName(ReceiverState state)
{
    switch (state) {
    case ReceiverState::Stopped:
        return QStringLiteral("Stopped");
    case ReceiverState::Unavailable:
        return QStringLiteral("Unavailable");
    case ReceiverState::Connecting:
        return QStringLiteral("Connecting");
    case ReceiverState::NoSource:
        return QStringLiteral("NoSource");
    case ReceiverState::Receiving:
        return QStringLiteral("Receiving");
    }
    return QString();
}

NdiReceiver::NdiReceiver(QObject* parent) : QObject(parent), clock_(std::make_shared<SteadyClock>())
{
    // Lets the state travel through queued connections, as stateChanged is emitted on the receiver
    // thread.
    qRegisterMetaType<tolv::ndi::ReceiverState>();
}

NdiReceiver::~NdiReceiver()
{
    // run uses the members until it returns, so the thread has to end before they are destroyed.
    join();
}

void NdiReceiver::setClock(std::shared_ptr<const Clock> clock)
{
    // A running thread keeps the clock start gave it; the new one counts from the next start.
    clock_ = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

void NdiReceiver::join()
{
    // thread_ has no lock, so start, stop and destruction belong on one thread. It must not be the
    // receiver thread, which would wait for itself; that rules out calling them from a sink.
    if (!thread_)
        return;
    stop_.store(true);
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // Stored directly, without setState, so no stateChanged is emitted for it.
    state_.store(int(ReceiverState::Stopped));
}

void NdiReceiver::start(const ReceiverOptions& options)
{
    // The old thread must be gone before the data is reset, or it could still write its own source
    // and counts over the new ones.
    join();
    {
        QMutexLocker lock(&mutex_);
        problem_ = Problem{};
        source_ = Source{options.name, options.url};
        stats_ = ReceiverStats{};
    }
    stop_.store(false);
    thread_ = QThread::create([this, options, clock = clock_] { run(options, *clock); });
    thread_->setObjectName(QStringLiteral("NDI receiver"));
    thread_->start();
}

void NdiReceiver::stop()
{
    join();
    state_.store(int(ReceiverState::Stopped));
}

void NdiReceiver::setTally(bool program, bool preview)
{
    // Bit 1 is program, bit 2 preview, and 4 marks that a tally was ever set, so "both off" is the
    // word 4 and is still sent. The word is stored before the generation grows: a reader between
    // the two sends the new word once more later, whereas the other order could lose it.
    tally_.store((program ? 1u : 0u) | (preview ? 2u : 0u) | 4u);
    tallyGeneration_.fetch_add(1);
}

Problem NdiReceiver::problem() const
{
    QMutexLocker lock(&mutex_);
    return problem_;
}

Source NdiReceiver::source() const
{
    QMutexLocker lock(&mutex_);
    return source_;
}

ReceiverStats NdiReceiver::stats() const
{
    QMutexLocker lock(&mutex_);
    return stats_;
}

void NdiReceiver::setState(ReceiverState state)
{
    // The exchange makes repeated calls silent, so run can set the same state on each check.
    if (state_.exchange(int(state)) != int(state))
        emit stateChanged(state);
}

void NdiReceiver::setProblem(const Problem& problem)
{
    QMutexLocker lock(&mutex_);
    problem_ = problem;
}

void NdiReceiver::setSource(const Source& source)
{
    QMutexLocker lock(&mutex_);
    source_ = source;
}

void NdiReceiver::run(const ReceiverOptions& options, const Clock& clock)
{
    const std::shared_ptr<Backend> ndi = options.backend ? options.backend : backend();
    Problem problem;
    if (!ndi->status(&problem)) {
        setProblem(problem);
        setState(ReceiverState::Unavailable);
        return;
    }

    // The address: the options' own, or what the resolver knows now.
    const auto addressOf = [&options]() {
        if (options.resolve && !options.name.isEmpty()) {
            // Asked on the receiver thread at every attempt, so the function must be callable
            // there. An empty answer falls back to the url in the options.
            const QString found = options.resolve(options.name);
            if (!found.isEmpty())
                return found;
        }
        return options.url;
    };
    // A held receiver is made, and told to connect, only at an address elsewhere.
    const auto mayConnect = [&options](const QString& url) {
        return !options.elsewhereOnly || isElsewhereSenderAddress(url);
    };
    ReceiverOptions create = options;
    create.url = addressOf();
    if (!options.video)
        create.bandwidth = 2;
    setSource(Source{create.name, create.url});
    setState(ReceiverState::Connecting);

    const qint64 retryMs = std::max(options.retryMs, kMinRetryMs);
    const qint64 noSourceMs = std::max(options.noSourceMs, 0);
    // Frames nobody wants are still captured and freed. Audio is counted even then, video only
    // when it was converted.
    const bool wantVideo = options.video && bool(videoSink_);
    const bool wantAudio = options.audio && bool(audioSink_);
    const qint64 t0 = clock.now();
    // Dated back beyond the 200 ms interval, so the first captured pass checks the connection at
    // once.
    qint64 lastCheck = t0 - 1000;
    qint64 lastAttempt = t0;
    qint64 lostSince = t0;
    qint64 sampleStart = t0;
    qint64 sampleFrames = 0;
    bool firstPass = true;
    bool connected = false;
    bool resendTally = false;
    quint64 sentGeneration = 0;
    std::unique_ptr<Receiver> receiver;

    while (!stop_.load()) {
        if (!receiver) {
            const qint64 now = clock.now();
            if (firstPass || now - lastAttempt >= retryMs) {
                // A held receiver not made yet asks for the address again.
                if (!firstPass && options.elsewhereOnly)
                    create.url = addressOf();
                firstPass = false;
                if (mayConnect(create.url))
                    receiver = ndi->createReceiver(create);
                // Set after failures and successes alike: a receiver just made gets a full retry
                // interval before it is told to connect again.
                lastAttempt = now;
                if (!receiver) {
                    QMutexLocker lock(&mutex_);
                    ++stats_.reconnects;
                }
            }
            if (!receiver) {
                if (now - t0 >= noSourceMs)
                    setState(ReceiverState::NoSource);
                // Nothing else waits in this branch; the short sleep keeps the loop from spinning
                // and still lets stop_ be seen soon.
                QThread::msleep(kIdleSleepMs);
                continue;
            }
        }

        VideoFrame video;
        AudioFrame audio;
        bool checkNow = false;
        switch (receiver->capture(&video, &audio, kCaptureWaitMs)) {
        case FrameType::Audio: {
            if (wantAudio && audio.data && audio.channels > 0 && audio.samplesPerChannel > 0)
                audioSink_(audio);
            {
                QMutexLocker lock(&mutex_);
                ++stats_.audioFrames;
                stats_.audioChannels = audio.channels;
                stats_.audioSampleRate = audio.sampleRate;
            }
            // Comes after the sink, which reads the runtime's buffer. The sink has to copy any
            // samples it keeps.
            receiver->freeAudio(audio);
            break;
        }
        case FrameType::Video: {
            QImage picture;
            bool skipped = false;
            if (wantVideo) {
                // Only the newest frame is worth converting: with others already waiting this one
                // is skipped, so a slow sink drops frames instead of falling behind.
                if (receiver->queuedVideo() == 0)
                    picture = toImage(video);
                else
                    skipped = true;
            }
            // Possible this early because the picture owns its pixels; the buffer goes back to the
            // runtime before the sink runs.
            receiver->freeVideo(video);
            bool formatChangedNow = false;
            {
                QMutexLocker lock(&mutex_);
                if (skipped)
                    ++stats_.skippedFrames;
                if (!picture.isNull()) {
                    ++stats_.videoFrames;
                    ++sampleFrames;
                }
                formatChangedNow = video.width != stats_.width || video.height != stats_.height
                    || video.frameRateN != stats_.frameRateN || video.frameRateD != stats_.frameRateD;
                stats_.width = video.width;
                stats_.height = video.height;
                stats_.frameRateN = video.frameRateN;
                stats_.frameRateD = video.frameRateD;
                stats_.fourcc = video.fourcc;
                stats_.alpha = hasAlpha(video.fourcc);
            }
            // Sent before the picture goes to the sink, and also for frames that were skipped or
            // not converted.
            if (formatChangedNow)
                emit formatChanged(video.width, video.height, video.frameRateN, video.frameRateD);
            if (!picture.isNull()) {
                VideoFrame record = video;
                // The buffer has been freed, so the sink gets the frame's details without a
                // pointer to it.
                record.data = nullptr;
                videoSink_(picture, record);
            }
            break;
        }
        case FrameType::Error:
            // An error while connected checks the connection right away. While unconnected, errors
            // wait for the normal interval.
            checkNow = connected;
            break;
        default:
            break;
        }

        const qint64 now = clock.now();
        if (checkNow || now - lastCheck >= kCheckIntervalMs) {
            lastCheck = now;
            const int count = receiver->connections();
            if (count >= 1 && !connected) {
                {
                    QMutexLocker lock(&mutex_);
                    ++stats_.connects;
                }
                setState(ReceiverState::Receiving);
                connected = true;
                // A new connection has not had the tally yet, even if the generation was sent
                // before.
                resendTally = true;
            } else if (count <= 0 && connected) {
                setState(ReceiverState::Connecting);
                lostSince = now;
                // Starts a full retry interval at the loss, leaving the runtime's receiver that
                // long to come back before it is told to connect.
                lastAttempt = now;
                connected = false;
            }
            // With noSourceMs 3000 and retryMs 5000, a lost source shows as Connecting, as
            // NoSource from about 3 s, and connect is called after about 5 s. With noSourceMs 0
            // the loss shows as NoSource in the same pass.
            if (count <= 0 && !connected) {
                if (now - lostSince >= noSourceMs)
                    setState(ReceiverState::NoSource);
                if (now - lastAttempt >= retryMs) {
                    create.url = addressOf();
                    if (mayConnect(create.url))
                        receiver->connect(Source{create.name, create.url});
                    {
                        QMutexLocker lock(&mutex_);
                        // The address just looked up is shown and the attempt counted even where
                        // mayConnect held it back.
                        source_ = Source{create.name, create.url};
                        ++stats_.reconnects;
                    }
                    lastAttempt = now;
                }
            }
            const Performance performance = receiver->performance();
            QMutexLocker lock(&mutex_);
            stats_.droppedFrames = performance.droppedVideo;
            if (now - sampleStart >= kFpsWindowMs) {
                // Divided by the time that really passed, as checks seldom fall on the full
                // second: 30 pictures in 1200 ms give 25 fps. Only converted pictures count.
                stats_.fps = double(sampleFrames) * 1000.0 / double(now - sampleStart);
                sampleFrames = 0;
                sampleStart = now;
            }
        }

        // The generation is read before the word: a newer generation comes
        // with a word at least as new.
        const quint64 generation = tallyGeneration_.load();
        const quint32 word = tally_.load();
        if ((word & 4u) && (resendTally || generation != sentGeneration)) {
            const bool program = word & 1u;
            const bool preview = word & 2u;
            receiver->setTally(program, preview);
            sentGeneration = generation;
            resendTally = false;
            QMutexLocker lock(&mutex_);
            stats_.tallyProgram = program;
            stats_.tallyPreview = preview;
        }
    }
    // Destroying the runtime's receiver closes the connection.
    receiver.reset();
}

} // namespace tolv::ndi

#include "moc_ndireceiver.cpp"
