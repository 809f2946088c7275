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
// openInBrowser opens an address of the program's own (the web
// controller) in the system's browser, and where no browser could be
// started says so, with the address to open by hand.
//
// Threads: GUI thread only.

#include <QList>
#include <QString>

#include <functional>

class QScreen;
class QUrl;
class QWidget;

namespace tolv::ui {

bool hasDisplay();

// How addresses reach a browser: open hands the address to the system and
// later says whether a browser started (false when none could). On X11 and
// Wayland that is xdg-open's own answer, which the toolkit's hand-over
// does not wait for; elsewhere the toolkit's (QDesktopServices, whose
// handlers tests may set). tell shows the operator a text in a box over a
// window (nothing without a display, where nothing asks). Tests put their
// own in.
struct BrowserOpening {
    std::function<void(const QUrl& url, std::function<void(bool started)> done)> open;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> tell;
};
BrowserOpening& browserOpening();
// Opens url; when no browser could be started, tells so under title over
// parent (while it lives): "브라우저를 열 수 없습니다. 브라우저에서 이 주소를
// 여세요: %1".
void openInBrowser(const QUrl& url, QWidget* parent, const QString& title);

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
