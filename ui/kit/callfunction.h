#pragma once
// tolv::ui::callFunction: the one call through which a window changes the
// production. A button, menu entry, drag, key or dialog names a function,
// an input reference and a value; the engine runs it as the operator's call
// (origin 0) and its answer comes back unchanged. The engine emits its
// change signals before the call returns, so windows connected to them have
// refreshed already, and then functionExecuted, on which the main window
// shows a failure; this call itself shows nothing.
//
// A window that needs Duration, SelectedName or Mix calls
// tolv::Engine::dispatch itself with Origin::Operator.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QString>

namespace tolv {

class Engine;

namespace ui {

FunctionResult callFunction(Engine& engine, const QString& function, const QString& input = QString(),
                            const QString& value = QString());

} // namespace ui
} // namespace tolv
