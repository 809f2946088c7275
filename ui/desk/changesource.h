#pragma once
// tolv::ui::changeInputSource: gives an existing input a new source while
// it keeps its key, number and settings (the "변경" button of an input's
// settings). The operator is asked in the way that suits the input's type:
// an open-file dialog for images and videos, the add-input folder's camera,
// audio input or picker dialogs for cameras, audio inputs, titles and
// graphics (through the kit's add-input parts), and a text box with an
// AddInput value for every other type. The answer goes to the engine as
// ChangeInputSource; a refusal is shown in a warning box.
//
// Threads: GUI thread only; the dialogs are modal.

#include <QUuid>

class QWidget;

namespace tolv {

class Engine;

namespace ui {

// True when the engine changed the source; false for an unknown input, a
// cancelled or empty answer (nothing sent) and a refusal (after showing it).
bool changeInputSource(Engine& engine, const QUuid& key, QWidget* parent);

} // namespace ui
} // namespace tolv
