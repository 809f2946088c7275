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

// Three inputs A, B and a third (titled "C" unless given), A on programme
// and B in preview, with functions called by name.
struct Desk : Rig {
    QUuid a = add(QStringLiteral("A"));
    QUuid b = add(QStringLiteral("B"));
    QUuid c;

    explicit Desk(const QString& thirdTitle = QStringLiteral("C")) : c(add(thirdTitle))
    {
        state().program = a;
        state().preview = b;
    }

    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString(),
                        const QString& duration = QString())
    {
        return engine.dispatch(function, input, value, duration);
    }
    OverlayChannel& channel(int i) { return state().overlays[std::size_t(i)]; }
    OverlaySettings& record(int i) { return state().overlaySettings[std::size_t(i)]; }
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
