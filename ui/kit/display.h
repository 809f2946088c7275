#pragma once
// tolv::ui::hasDisplay(): whether windows can be seen. False without a GUI
// application and on Qt's "offscreen" and "minimal" platforms (headless
// runs and the tests), where windows are built (and grabs render them) but
// never shown, and nothing asks the operator a question.
//
// The numbering of the connected displays, which the full-screen outputs
// (ui/desk) open on and the settings window (ui/settings) offers: by the
// number in their names when every name ends in "DISPLAY<n>", else 1, 2,
// 3 ... in the system's order.
//
// Threads: GUI thread only.

#include <QList>
#include <QString>

class QScreen;

namespace tolv::ui {

bool hasDisplay();

struct Display {
    int number = 0;
    QScreen* screen = nullptr;
};

// The connected displays in number order.
QList<Display> displays();
// The display of that number, else the first that is not the primary,
// else the primary.
QScreen* screenFor(int number);
// The display number of a screen; 0 when it is not connected.
int numberOf(const QScreen* screen);
// "<n> — <w>x<h>", with " (주 모니터)" for the primary.
QString displayLabel(const Display& display);

} // namespace tolv::ui
