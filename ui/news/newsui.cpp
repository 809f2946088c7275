#include "ui/news/newsui.h"

namespace tolv::ui {

void newsui::install(QWidget*, PanelContext&) {}

void materialui::attachMonitor(QWidget*, PanelContext&) {}

} // namespace tolv::ui
