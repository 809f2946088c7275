/*
 * Merges bursts of state changes into one queued refresh per follower, and passes a context's
 * function calls on to its engine.
 */
#include "ui/kit/panelcontext.h"

#include "engine/engine.h"
#include "ui/kit/callfunction.h"

#include <QObject>

namespace tolv::ui {

namespace {

// The receiver's refresh, asked for once however often the state changes
// before it runs.
class StateFollower final : public QObject {
public:
    // As a child of the receiver the follower is deleted with it, which also ends the connection
    // and drops a queued refresh.
    StateFollower(QObject* receiver, std::function<void()> refresh)
        : QObject(receiver)
        , refresh_(std::move(refresh))
    {
    }

    void changed()
    {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the refresh runs, so a state change the refresh itself causes
                // queues another run and is not lost.
                pending_ = false;
                refresh_();
            },
            Qt::QueuedConnection);
    }

private:
    std::function<void()> refresh_;
    bool pending_ = false;
};

} // namespace

void followState(Engine& engine, QObject* receiver, std::function<void()> refresh)
{
    auto* follower = new StateFollower(receiver, std::move(refresh));
    QObject::connect(&engine, &Engine::stateChanged, follower, &StateFollower::changed);
}

FunctionResult PanelContext::dispatch(const QString& function, const QString& input, const QString& value) const
{
    return callFunction(engine_, function, input, value);
}

} // namespace tolv::ui
