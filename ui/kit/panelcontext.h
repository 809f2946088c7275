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
// What one window folder offers the others is registered process-wide
// (ui/kit/serviceregistry.h) and answered here too when the context was
// given none of that type; the interfaces left in ui/kit/windowservices.h
// are provided to the context.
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
#include "ui/kit/serviceregistry.h"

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
            services_.insert(detail::serviceKey<T>(), service);
        else
            services_.remove(detail::serviceKey<T>());
    }
    // The service of type T: the one provided here, else the window service
    // registered for T; null when there is neither.
    template <class T> T* service() const
    {
        if (void* own = services_.value(detail::serviceKey<T>(), nullptr))
            return static_cast<T*>(own);
        return windowService<T>();
    }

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
    Engine& engine_;
    QHash<const void*, void*> services_;
    StatusSink statusSink_;
};

} // namespace ui
} // namespace tolv
