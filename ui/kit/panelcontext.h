#pragma once
// tolv::ui::PanelContext: what a window may reach, as tolv::AreaContext is
// for a feature area: the engine (its state and signals, and dispatch with
// the operator's origin) and the services start-up hands over by type (the
// media cache, the render engine, the audio engine, the recorder, ...). A
// window never reaches a service another way, so what a window uses is
// what its context was given; a service start-up did not provide is null,
// and the window does without it.
//
// Start-up makes one context for the whole run, provides each service once
// it is built and takes it back (provide(nullptr)) before the service goes.
// What one window folder offers the others goes the same way, as the
// interfaces of ui/kit/windowservices.h.
//
// A window that shows the engine's state follows it with followState: its
// refresh runs once at the next pass of the event loop after the state
// changed, however many changes came first. A burst of API calls, a script
// or a control surface changes the state many times between two frames,
// and a window shows only the last of them.
//
// Short feedback of a window (a refusal, a confirmation, a result) goes to
// showStatus, which the main window points at its status bar; without one
// the text is dropped.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QHash>
#include <QString>

#include <functional>

class QObject;

namespace tolv {

class Engine;

namespace ui {

// Runs refresh after engine's state changed (stateChanged), once at the next
// pass of the event loop for every change before it; nothing runs once
// receiver is gone.
void followState(Engine& engine, QObject* receiver, std::function<void()> refresh);

class PanelContext {
public:
    explicit PanelContext(Engine& engine)
        : engine_(engine)
    {
    }

    PanelContext(const PanelContext&) = delete;
    PanelContext& operator=(const PanelContext&) = delete;

    Engine& engine() const { return engine_; }

    // A named function as the operator runs it: the window function call
    // (ui/kit/callfunction.h) on this context's engine.
    FunctionResult dispatch(const QString& function, const QString& input = QString(),
                            const QString& value = QString()) const;

    // Hands over the service of type T (null takes it back). T may be a
    // type the caller only declares.
    template <class T> void provide(T* service)
    {
        if (service)
            services_.insert(keyOf<T>(), service);
        else
            services_.remove(keyOf<T>());
    }
    // The service of type T; null when start-up provided none.
    template <class T> T* service() const { return static_cast<T*>(services_.value(keyOf<T>(), nullptr)); }

    // Where showStatus goes: a text and its time-out in ms (empty: nowhere).
    using StatusSink = std::function<void(const QString& text, int ms)>;
    void setStatusSink(StatusSink sink) { statusSink_ = std::move(sink); }
    // Shows the text for ms milliseconds; a new text replaces the last one.
    void showStatus(const QString& text, int ms) const
    {
        if (statusSink_)
            statusSink_(text, ms);
    }

private:
    // One address per type in the whole program (a template's static is
    // merged across the libraries), so no complete type is needed.
    template <class T> static const void* keyOf()
    {
        static const char key = 0;
        return &key;
    }

    Engine& engine_;
    QHash<const void*, void*> services_;
    StatusSink statusSink_;
};

} // namespace ui
} // namespace tolv
