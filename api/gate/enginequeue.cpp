/*
 * Work posted from any thread is sorted under one mutex into a line for this computer or one per
 * holder, and runPass takes it out piece by piece through next. The pieces run with the mutex
 * free, so a piece may itself post more. scheduled_ keeps at most one pass waiting in the event
 * loop.
 */
#include "api/gate/enginequeue.h"

#include "engine/clock.h"
#include "engine/engine.h"

namespace tolv {

EngineQueue::EngineQueue(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent)
    , clock_(clock ? std::move(clock) : std::make_shared<SteadyClock>())
{
}

EngineQueue::~EngineQueue() = default;

EngineQueue& EngineQueue::of(Engine& engine)
{
    auto* queue = engine.findChild<EngineQueue*>(QString(), Qt::FindDirectChildrenOnly);
    if (!queue)
        queue = new EngineQueue(engine.clock(), &engine);
    return *queue;
}

void EngineQueue::post(bool thisComputer, const QHostAddress& holder, std::function<void()> work, int weight)
{
    bool schedule = false;
    {
        QMutexLocker lock(&mutex_);
        // A weight below 1 would let a piece run without using up its pass or turn.
        Work piece{std::move(work), std::max(1, weight)};
        if (thisComputer) {
            local_.push_back(std::move(piece));
        } else {
            // The running holder's line may be empty here because next erases it with its last
            // piece; queuing the holder again now would put it in line twice.
            std::deque<Work>& queue = byHolder_[holder];
            // The holder whose turn runs goes back in line when its turn ends.
            if (queue.empty() && holder != turnOf_)
                holders_.push_back(holder);
            queue.push_back(std::move(piece));
        }
        ++count_;
        schedule = !std::exchange(scheduled_, true);
    }
    if (schedule)
        QMetaObject::invokeMethod(this, &EngineQueue::runPass, Qt::QueuedConnection);
}

int EngineQueue::waiting() const
{
    QMutexLocker lock(&mutex_);
    return count_;
}

bool EngineQueue::next(Work* work, int room)
{
    QMutexLocker lock(&mutex_);
    if (!local_.empty()) {
        // A pass takes at least one piece, however heavy.
        if (local_.front().weight > room && room < kWeightPerPass)
            return false;
        *work = std::move(local_.front());
        local_.pop_front();
        --count_;
        return true;
    }
    for (;;) {
        if (turnLeft_ <= 0 || !byHolder_.contains(turnOf_)) {
            // The holder whose turn ended goes to the back while it has
            // more; the next one's turn begins.
            if (turnLeft_ <= 0 && byHolder_.contains(turnOf_))
                holders_.push_back(turnOf_);
            if (holders_.empty()) {
                turnLeft_ = 0;
                return false;
            }
            turnOf_ = holders_.front();
            holders_.pop_front();
            turnLeft_ = kWeightPerTurn;
        }
        const auto queue = byHolder_.find(turnOf_);
        if (queue == byHolder_.end() || queue->empty()) {
            if (queue != byHolder_.end())
                byHolder_.erase(queue);
            turnLeft_ = 0;
            continue;
        }
        if (queue->front().weight > room && room < kWeightPerPass)
            return false;
        *work = std::move(queue->front());
        queue->pop_front();
        if (queue->empty())
            byHolder_.erase(queue);
        // This may go below zero: a piece of 40 leaves -8, which ends the turn, and the holder's
        // next turn starts at 32 again.
        turnLeft_ -= work->weight;
        --count_;
        return true;
    }
}

void EngineQueue::runPass()
{
    const qint64 ends = clock_->now() + kPassMs;
    int used = 0;
    Work work;
    // Time is checked only between pieces, so a long one overruns the pass.
    while (used < kWeightPerPass && clock_->now() < ends && next(&work, kWeightPerPass - used)) {
        used += work.weight;
        std::exchange(work.run, nullptr)();
    }
    bool more = false;
    {
        // Count and flag change under one lock, so a post arriving now is either counted here or
        // finds the flag false and schedules its own pass.
        QMutexLocker lock(&mutex_);
        more = count_ > 0;
        scheduled_ = more;
    }
    // The rest after the event loop has run.
    if (more)
        QMetaObject::invokeMethod(this, &EngineQueue::runPass, Qt::QueuedConnection);
}

} // namespace tolv

#include "moc_enginequeue.cpp"
