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
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QHash>
#include <QString>

#include <typeindex>

namespace tolv {

class Engine;

namespace ui {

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
    // (ui/theme/callfunction.h) on this context's engine.
    FunctionResult dispatch(const QString& function, const QString& input = QString(),
                            const QString& value = QString()) const;

    // Hands over the service of type T (null takes it back).
    template <class T> void provide(T* service)
    {
        if (service)
            services_.insert(std::type_index(typeid(T)), service);
        else
            services_.remove(std::type_index(typeid(T)));
    }
    // The service of type T; null when start-up provided none.
    template <class T> T* service() const
    {
        return static_cast<T*>(services_.value(std::type_index(typeid(T)), nullptr));
    }

private:
    Engine& engine_;
    QHash<std::type_index, void*> services_;
};

} // namespace ui
} // namespace tolv
