#include "ui/titles/titleui.h"

namespace tolv::ui {

void titleui::install(QWidget*, PanelContext&) {}

} // namespace tolv::ui
