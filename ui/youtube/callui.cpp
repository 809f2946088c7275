#include "ui/youtube/callui.h"

namespace tolv::ui {

void callui::install(QWidget*, PanelContext&) {}

void callui::grab(const QString&, PanelContext&, QWidget*) {}

} // namespace tolv::ui
