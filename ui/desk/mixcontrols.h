#pragma once
// tolv::ui::MixControlsDialog: the mix controls window of a Mix input. In
// its least form until the window is built: openFor opens nothing. Other
// window folders reach it through the kit's MixControls (opener()).
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

namespace tolv::ui {

class MixControlsDialog {
public:
    // Opens, or raises, the mix controls window of that Mix input.
    static void openFor(Engine& engine, const QUuid& key, QWidget* parent);
    // openFor as the kit's MixControls, for the window's context.
    static MixControls& opener();
};

} // namespace tolv::ui
