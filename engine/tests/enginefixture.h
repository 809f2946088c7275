#pragma once
// A small engine on a manual clock for the engine's tests, with direct access
// to its private state. Include it in one source file per test executable.

#include "engine/engine.h"

#include <memory>

namespace tolv {

// Reaches the engine's private state for the tests.
struct EngineTestAccess {
    static SwitcherState& state(Engine& e) { return e.state_; }
    static QList<FunctionCall>& queue(Engine& e) { return e.queue_; }
    static qsizetype undoCount(const Engine& e) { return e.undoList_.size(); }
};

namespace test {

// An engine whose time moves only when the test moves it.
struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine;

    explicit Rig(const Settings& settings = Settings()) : engine(clock, settings) {}

    SwitcherState& state() { return EngineTestAccess::state(engine); }

    // Appends an input directly, without AddInput and its defaults.
    QUuid add(const QString& title, InputType type = InputType::Blank)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.title = title;
        item.type = type;
        state().inputs.append(item);
        return item.key;
    }

    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }

    // Sets the clock and runs one frame tick.
    void tickAt(qint64 ms)
    {
        clock->set(ms);
        engine.tick();
    }
};

inline FunctionCall makeCall(const QString& input = QString(), Origin origin = Origin::External,
                         const QString& value = QString())
{
    FunctionCall c;
    c.input = input;
    c.origin = origin;
    c.value = value;
    return c;
}

} // namespace test
} // namespace tolv
