/*
 * Hands out one shared state document and decides when it must be written again. Engine signals
 * end in forget, which drops the held document and advances the generation, or in the two moved
 * handlers, which only mark it as moving. now() builds on the spot; whenReady queues the caller
 * and lets buildAway write from a snapshot, whose result returns through built to take. The
 * generation noted with the snapshot decides whether the result is kept and which waiters it may
 * serve.
 */
#include "api/state/statecache.h"

#include "api/state/statesnapshot.h"
#include "api/state/statexml.h"
#include "api/state/xpath.h"
#include "engine/engine.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFutureWatcher>
#include <QtCore/QThreadPool>

namespace tolv {

namespace {

// The thread the documents are written on: one at a time, so that a crowd
// of changes costs one core at most.
QThreadPool& documentThread()
{
    static QThreadPool pool;
    // Runs at the first call only, after the pool exists, so later calls leave its settings alone.
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("state documents"));
        return true;
    }();
    Q_UNUSED(once);
    return pool;
}

} // namespace

StateDocument::~StateDocument() = default;

// The lock covers both the reading and the query, so queries of one document run one after another
// while other documents are not held up. A document that nobody queries is never parsed.
XPathTextResult StateDocument::evaluate(const QString& expression) const
{
    QMutexLocker lock(&mutex_);
    if (!queries_)
        queries_ = std::make_shared<XPathDocument>(QString::fromUtf8(bytes_));
    return queries_->evaluate(expression);
}

SharedStateDocument::SharedStateDocument(const Engine& engine, QObject* parent)
    : QObject(parent)
    , engine_(engine)
{
    // What the document shows that may change without a revision.
    for (auto signal : {&Engine::stateChanged, &Engine::inputsChanged, &Engine::recordingChanged,
                        &Engine::outputsChanged, &Engine::overlayStatusChanged, &Engine::presetChanged,
                        &Engine::settingsChanged, &Engine::replayChanged, &Engine::dataSourcesChanged})
        connect(&engine_, signal, this, &SharedStateDocument::forget);
    connect(&engine_, &Engine::functionExecuted, this, &SharedStateDocument::forget);
    connect(&engine_, &Engine::metersChanged, this, &SharedStateDocument::metersMoved);
    connect(&engine_, &Engine::playbackProgress, this, &SharedStateDocument::playbackMoved);
}

SharedStateDocument::~SharedStateDocument() = default;

SharedStateDocument& SharedStateDocument::of(const Engine& engine)
{
    auto* shared = engine.findChild<SharedStateDocument*>(QString(), Qt::FindDirectChildrenOnly);
    if (!shared)
        shared = new SharedStateDocument(engine, const_cast<Engine*>(&engine));
    return *shared;
}

bool SharedStateDocument::fresh() const
{
    if (!built_ || stateRevision_ != engine_.stateRevision() || renderRevision_ != engine_.renderRevision())
        return false;
    const qint64 age = engine_.clock()->now() - builtAt_;
    // A moved document ages out earlier: built in 4 ms, it is stale from 40 ms on instead of 100.
    // With a build time of 10 ms or more, kFreshMs alone decides.
    return age < kFreshMs && !(moved_ && age >= kMovingHold * buildMs_);
}

// Advancing the generation keeps a build already under way from becoming the held document. last_
// stays, so that take can still compare the next build with it.
void SharedStateDocument::forget()
{
    ++generation_;
    built_ = false;
    moved_ = false;
    current_.reset();
    meters_.clear();
}

void SharedStateDocument::metersMoved()
{
    // Levels that stay (silence stays silence) change nothing the document shows.
    if (built_ && !moved_ && meterLevels() != meters_)
        moved_ = true;
}

void SharedStateDocument::playbackMoved()
{
    if (built_)
        moved_ = true;
}

// The lists are compared value by value, so the order must not vary. Each input gives 9 values,
// the mixes 6 and each bus 2: four inputs make 42 plus the buses. A level newly shown in the
// document belongs here too, or its movement alone goes unnoticed.
std::vector<float> SharedStateDocument::meterLevels() const
{
    const SwitcherState& state = engine_.state();
    std::vector<float> levels;
    levels.reserve(size_t(state.inputs.size()) * 9 + 6 + 2 * size_t(kAudioBuses));
    for (const InputItem& item : state.inputs) {
        levels.insert(levels.end(), {item.meterF1, item.meterF2, item.audio.meters.left, item.audio.meters.right,
                                     item.aiLive.aiGainDb, float(item.aiLive.active), float(item.aiLive.talking),
                                     float(item.aiLive.heard), float(item.aiLive.ducking)});
    }
    levels.insert(levels.end(), {state.masterMeters.left, state.masterMeters.right, state.audioMix.master.meters.left,
                                 state.audioMix.master.meters.right, state.headphonesMeters.left,
                                 state.headphonesMeters.right});
    for (const AudioBusState& bus : state.audioMix.buses)
        levels.insert(levels.end(), {bus.meters.left, bus.meters.right});
    return levels;
}

void SharedStateDocument::take(std::shared_ptr<const StateDocument> document, quint64 generation,
                               quint64 stateRevision, quint64 renderRevision, qint64 builtAt, qint64 buildMs,
                               std::vector<float> meters)
{
    ++builds_;
    // The same words as the one before, for the same revisions, while
    // answers still hold that one: its readers and the new ones share it.
    if (last_ && last_ != document && last_.use_count() > 1 && stateRevision == stateRevision_
        && renderRevision == renderRevision_ && last_->bytes() == document->bytes())
        document = last_;
    // Set before the generation is checked, because built serves its waiters from last_ even when
    // the document is not kept.
    last_ = document;
    // A change came while it was written: it is of its moment only.
    if (generation != generation_)
        return;
    current_ = std::move(document);
    built_ = true;
    moved_ = false;
    stateRevision_ = stateRevision;
    renderRevision_ = renderRevision;
    builtAt_ = builtAt;
    buildMs_ = buildMs;
    meters_ = std::move(meters);
}

std::shared_ptr<const StateDocument> SharedStateDocument::now()
{
    if (!fresh()) {
        const qint64 start = engine_.clock()->now();
        auto document = std::make_shared<const StateDocument>(buildStateXml(engine_).toUtf8());
        const qint64 end = engine_.clock()->now();
        // Passing the present generation makes take accept the document, so current_ is set on
        // return. Queued waiters are not touched; the build under way answers them.
        take(std::move(document), generation_, engine_.stateRevision(), engine_.renderRevision(), end, end - start,
             meterLevels());
    }
    return current_;
}

// The reference points into the held document and lasts only as long as that is held; a change or
// a new build can end it.
const QByteArray& SharedStateDocument::bytes()
{
    return now()->bytes();
}

QString SharedStateDocument::text()
{
    return QString::fromUtf8(bytes());
}

// The function may run before this call returns. Only one build is under way at a time; later
// callers just join the queue.
void SharedStateDocument::whenReady(Ready ready)
{
    if (fresh()) {
        ready(current_);
        return;
    }
    waiting_.push_back(Waiter{generation_, std::move(ready)});
    if (!building_)
        buildAway();
}

void SharedStateDocument::buildAway()
{
    building_ = true;
    ++buildsAway_;
    const qint64 startedAt = engine_.clock()->now();
    // What the snapshot saw: the waiters of this generation are served by it.
    auto snapshot = std::make_shared<StateSnapshot>(takeStateSnapshot(engine_));
    // Generation, revisions and levels are read in the same turn of the GUI thread as the
    // snapshot, so that they describe the same moment.
    const quint64 generation = generation_;
    const quint64 stateRevision = engine_.stateRevision();
    const quint64 renderRevision = engine_.renderRevision();
    std::vector<float> meters = meterLevels();
    using Made = std::shared_ptr<const StateDocument>;
    auto* watcher = new QFutureWatcher<Made>(this);
    // Connected before setFuture, so that a build that ends quickly cannot finish unheard.
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, generation, stateRevision, renderRevision, startedAt, meters = std::move(meters)]() mutable {
                watcher->deleteLater();
                built(watcher->result(), generation, stateRevision, renderRevision, startedAt, std::move(meters));
            });
    watcher->setFuture(QtConcurrent::run(&documentThread(), [snapshot]() mutable {
        Made document = std::make_shared<const StateDocument>(buildStateXml(*snapshot).toUtf8());
        // The copy of the production goes here, not on the GUI thread.
        snapshot.reset();
        return document;
    }));
}

void SharedStateDocument::built(std::shared_ptr<const StateDocument> document, quint64 generation,
                                quint64 stateRevision, quint64 renderRevision, qint64 startedAt,
                                std::vector<float> meters)
{
    // Cleared before any waiter runs, so that a function asking again can start the next build.
    building_ = false;
    const qint64 end = engine_.clock()->now();
    take(document, generation, stateRevision, renderRevision, end, end - startedAt, std::move(meters));
    // The one taken may be the one before, when it says the same.
    const std::shared_ptr<const StateDocument> served = last_;
    std::vector<Waiter> later;
    // Taken out of the member first, since the functions called below may add to waiting_ during
    // the loop.
    std::vector<Waiter> due = std::exchange(waiting_, {});
    for (Waiter& waiter : due) {
        // With a snapshot of generation 5, a waiter stamped 5 is served and one stamped 6 waits
        // for the next.
        if (waiter.generation <= generation)
            waiter.ready(served);
        else
            later.push_back(std::move(waiter));
    }
    // A reader's function may have asked again meanwhile.
    for (Waiter& waiter : waiting_)
        later.push_back(std::move(waiter));
    waiting_ = std::move(later);
    if (!waiting_.empty() && !building_) {
        // A waiter's function may have called now() and made a fresh document, which then serves
        // the rest without another build.
        if (fresh()) {
            for (Waiter& waiter : std::exchange(waiting_, {}))
                waiter.ready(current_);
        } else {
            buildAway();
        }
    }
}

} // namespace tolv

#include "moc_statecache.cpp"
