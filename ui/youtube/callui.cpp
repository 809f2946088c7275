#include "ui/youtube/callui.h"

namespace tolv::ui {

void callui::install(QWidget*, PanelContext&) {}

} // namespace tolv::ui
