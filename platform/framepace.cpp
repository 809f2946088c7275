/*
 * Keeps each job as a shared run of callables that is in one of two places: the waiting queue
 * while paced, or its context's event queue. schedule picks the place, post hands over a single
 * callable, and that callable's call schedules the rest. The state is one unguarded static, so all
 * calls must come from one thread.
 */
#include "platform/framepace.h"

#include <QtCore/QPointer>

#include <deque>
#include <memory>
#include <utility>

namespace tolv::platform {

namespace {

struct Run {
    QPointer<QObject> context;
    std::deque<std::function<void()>> pieces;
};

struct Pace {
    bool paced = false;
    // Runs whose next piece waits for a frame step, oldest first.
    std::deque<std::shared_ptr<Run>> waiting;
};

Pace& pace()
{
    static Pace state;
    return state;
}

void schedule(const std::shared_ptr<Run>& run);

// The run's next piece as a queued call; the one after waits for a step of
// its own.
void post(const std::shared_ptr<Run>& run)
{
    QObject* context = run->context.data();
    if (!context)
        return;
    QMetaObject::invokeMethod(
        context,
        [run] {
            if (!run->context || run->pieces.empty())
                return;
            const std::function<void()> piece = std::move(run->pieces.front());
            run->pieces.pop_front();
            piece();
            // The piece may have destroyed the context, so it is checked again. A run with pieces
            // left goes behind the others waiting, so two runs take turns.
            if (run->context && !run->pieces.empty())
                schedule(run);
        },
        Qt::QueuedConnection);
}

void schedule(const std::shared_ptr<Run>& run)
{
    if (pace().paced)
        pace().waiting.push_back(run);
    else
        post(run);
}

} // namespace

void runInPieces(QObject* context, std::vector<std::function<void()>> pieces)
{
    if (!context || pieces.empty())
        return;
    auto run = std::make_shared<Run>();
    run->context = context;
    for (std::function<void()>& piece : pieces)
        run->pieces.push_back(std::move(piece));
    schedule(run);
}

void frameStepped()
{
    std::deque<std::shared_ptr<Run>>& waiting = pace().waiting;
    while (!waiting.empty()) {
        const std::shared_ptr<Run> run = std::move(waiting.front());
        waiting.pop_front();
        // A run whose context is gone is dropped without using up the step.
        if (run->context) {
            post(run);
            return;
        }
    }
}

void setFramePaced(bool paced)
{
    pace().paced = paced;
    if (paced)
        return;
    // paced is already false here, so the later pieces of these runs go through post too.
    const std::deque<std::shared_ptr<Run>> waiting = std::exchange(pace().waiting, {});
    for (const std::shared_ptr<Run>& run : waiting)
        post(run);
}

// Counts pieces, not runs. A run whose next piece is already posted is left out whole: three
// waiting pieces count 3, then 0 after frameStepped, then 2 once the piece has run.
int piecesWaiting()
{
    int count = 0;
    for (const std::shared_ptr<Run>& run : pace().waiting) {
        if (run->context)
            count += int(run->pieces.size());
    }
    return count;
}

} // namespace tolv::platform
