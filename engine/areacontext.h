#pragma once
// tolv::AreaContext: what a feature area may reach of its engine. The state
// and its inputs (to read and to change), the change marks, dispatch, the
// clock, the settings, the other areas, and the engine's public operations.
// The engine makes one context and hands it to every area it makes.
//
// Threads: GUI thread only, like the engine.

#include "engine/model/functioncall.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tolv {

class Area;
class Engine;
struct InputItem;
struct Settings;
struct SwitcherState;

// Whether a new input takes the sound defaults of new inputs (the default bus,
// delay, solo and meter point, muted off air under automatic audio). Inputs
// that play no sound of their own (a live pen, a layout, a virtual set) take
// none, so their stored sound settings stay as they were made.
enum class NewInputSound { Defaults, None };

class AreaContext {
public:
    explicit AreaContext(Engine& engine) : engine_(engine) {}

    // The engine's public operations (overlays, transitions, inputs, services).
    Engine& engine() const { return engine_; }

    const SwitcherState& state() const;
    // The state to change; mark every change with changed() or inputsDirty().
    SwitcherState& mutableState() const;
    const InputItem* input(const QUuid& key) const;
    InputItem* mutableInput(const QUuid& key) const;
    // Resolves an input text as the functions do (-1, 0, number, key, title).
    QUuid resolveInput(const QString& text, QString* error = nullptr) const;

    // Raises the render revision; with stateToo also the state revision and stateChanged.
    void changed(bool stateToo) const;
    // The input list or an input's settings changed.
    void inputsDirty() const;
    // Appends an input that an area built whole, as it is (none of the
    // defaults of AddInput's new inputs is applied), makes it the input added
    // last and marks the input list changed. Preview and programme stay.
    // A production that holds kMaxInputs already takes none: the failure
    // says so.
    FunctionResult appendInput(InputItem item) const;
    // Appends an input the way AddInput appends the inputs it builds: the
    // settings' switches of new inputs (auto play, restart, pause, automatic
    // audio), programme and preview when they are empty, and with
    // NewInputSound::Defaults the sound defaults above.
    FunctionResult appendNewInput(InputItem item, NewInputSound sound = NewInputSound::Defaults) const;
    // Puts back the key of the input added last (a call that added an input
    // only for a moment).
    void setLastAddedKey(const QUuid& key) const;

    FunctionResult dispatch(const FunctionCall& call) const;
    // The engine clock, in milliseconds.
    qint64 now() const;
    const Settings& settings() const;

    // Every area of the engine, in area order.
    const QList<Area*>& areas() const;

private:
    Engine& engine_;
};

} // namespace tolv
