#include "ui/control/controlui.h"

namespace tolv::ui {

void applyControlSettings(Engine&, const SettingsDialog&, const Settings&) {}

} // namespace tolv::ui
