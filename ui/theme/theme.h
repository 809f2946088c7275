#pragma once
// The look every window shares: the theme picked in the settings, applied
// to the application, and the monitors' tally colours. A stand-in until the
// theme lands: it keeps the theme's id and draws nothing.
//
// Threads: GUI thread only.

#include <QString>

class QApplication;
class QColor;

namespace tolv::theme {

void setTheme(const QString& id);
QString currentTheme();
void apply(QApplication& application);
void setMonitorColours(const QColor& preview, const QColor& program);

} // namespace tolv::theme
