#pragma once
// tolv::control::gamepad: game pad snapshots turned into shortcut key events.
// The platform reader fills a StandardPad and cleans it with fromStandard;
// the control hub hands each pair of successive snapshots of one pad to
// diff, whose events press and release shortcut keys such as
// "Joystick/1/A" or "Joystick/1/LeftUp".
//
// Threads: free functions without state; any thread.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace tolv::control::gamepad {

// Button indices; each is its bit in PadState::buttons.
enum Button : int {
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Start,
    Back,
    LS,
    RS,
    LB,
    RB,
    A,
    B,
    X,
    Y,
    ButtonCount
};

// One raw snapshot of a pad: sticks -1 to 1 (up and right positive),
// triggers 0 to 1.
struct StandardPad {
    std::array<bool, ButtonCount> pressed{};
    double leftX = 0;
    double leftY = 0;
    double rightX = 0;
    double rightY = 0;
    double leftTrigger = 0;
    double rightTrigger = 0;
};

// One cleaned snapshot; all zero when not connected.
struct PadState {
    bool connected = false;
    int buttons = 0;
    double leftX = 0;
    double leftY = 0;
    double rightX = 0;
    double rightY = 0;
    double leftTrigger = 0;
    double rightTrigger = 0;

    bool operator==(const PadState&) const = default;
};

struct Event {
    QString key;  // "Joystick/<pad>/<button or axis>"
    bool pressed = false;
    double value = 0;  // 1 for buttons; the deflection (0.2 to 1) or 0 for axes

    bool operator==(const Event&) const = default;
};

// The 14 button names in button order.
const QStringList& buttonNames();
// Whether the text starts with "Joystick/" in any case.
bool isJoystickKey(const QString& key);
// The snapshot after the sticks' dead zones and the triggers' threshold.
PadState fromStandard(const StandardPad& pad);
// The key events between two snapshots of pad number `pad` (1 to 4):
// buttons first, then the axes.
QList<Event> diff(int pad, const PadState& before, const PadState& after);

} // namespace tolv::control::gamepad
