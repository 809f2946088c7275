/*
 * Cleans raw pad snapshots and turns the differences between two of them into key presses and
 * releases. fromStandard removes stick and trigger noise first, so diff can compare plain values.
 * Sticks are split by kAxes into directions that behave as separate keys with a strength. No
 * snapshot is remembered here: the caller keeps the previous PadState and passes it back in.
 */
#include "control/devices/gamepad.h"

#include <algorithm>
#include <cmath>

namespace tolv::control::gamepad {

namespace {

// About 0.24, 0.27 and 0.12 of full travel. Both stick dead zones lie above kPressThreshold, so a
// stick that leaves its dead zone is pressed at once.
constexpr double kLeftDeadZone = 7849.0 / 32767.0;
constexpr double kRightDeadZone = 8689.0 / 32767.0;
constexpr double kTriggerThreshold = 30.0 / 255.0;
constexpr double kPressThreshold = 0.2;
constexpr double kChangeThreshold = 0.1;

double stick(double v, double deadZone)
{
    if (std::isnan(v) || std::abs(v) <= deadZone)
        return 0;
    return std::clamp(v, -1.0, 1.0);
}

double trigger(double v)
{
    if (std::isnan(v) || v <= kTriggerThreshold)
        return 0;
    return std::min(v, 1.0);
}

// One direction of a stick, or one trigger; sign turns that direction positive.
struct Axis {
    const char* name;
    double PadState::*control;
    double sign;
};

constexpr std::array<Axis, 10> kAxes = {{
    {"LeftUp", &PadState::leftY, 1},
    {"LeftDown", &PadState::leftY, -1},
    {"LeftLeft", &PadState::leftX, -1},
    {"LeftRight", &PadState::leftX, 1},
    {"RightUp", &PadState::rightY, 1},
    {"RightDown", &PadState::rightY, -1},
    {"RightLeft", &PadState::rightX, -1},
    {"RightRight", &PadState::rightX, 1},
    {"LT", &PadState::leftTrigger, 1},
    {"RT", &PadState::rightTrigger, 1},
}};

// With leftX at -0.6, LeftLeft gives 0.6 and LeftRight 0.
double axisValue(const PadState& state, const Axis& axis)
{
    if (!state.connected)
        return 0;
    return std::max(0.0, state.*axis.control * axis.sign);
}

} // namespace

// diff looks names up by bit number, so the order must stay that of Button.
const QStringList& buttonNames()
{
    static const QStringList names = {
        QStringLiteral("DPadUp"), QStringLiteral("DPadDown"), QStringLiteral("DPadLeft"), QStringLiteral("DPadRight"),
        QStringLiteral("Start"),  QStringLiteral("Back"),     QStringLiteral("LS"),       QStringLiteral("RS"),
        QStringLiteral("LB"),     QStringLiteral("RB"),       QStringLiteral("A"),        QStringLiteral("B"),
        QStringLiteral("X"),      QStringLiteral("Y"),
    };
    return names;
}

bool isJoystickKey(const QString& key)
{
    return key.startsWith(QLatin1String("Joystick/"), Qt::CaseInsensitive);
}

PadState fromStandard(const StandardPad& pad)
{
    PadState s;
    s.connected = true;
    for (int i = 0; i < ButtonCount; ++i) {
        if (pad.pressed[static_cast<size_t>(i)])
            s.buttons |= 1 << i;
    }
    s.leftX = stick(pad.leftX, kLeftDeadZone);
    s.leftY = stick(pad.leftY, kLeftDeadZone);
    s.rightX = stick(pad.rightX, kRightDeadZone);
    s.rightY = stick(pad.rightY, kRightDeadZone);
    s.leftTrigger = trigger(pad.leftTrigger);
    s.rightTrigger = trigger(pad.rightTrigger);
    return s;
}

QList<Event> diff(int pad, const PadState& before, const PadState& after)
{
    const QString prefix = QStringLiteral("Joystick/%1/").arg(pad);
    QList<Event> events;
    for (int i = 0; i < ButtonCount; ++i) {
        // A disconnected pad counts as having nothing pressed, so unplugging it releases the held
        // buttons.
        const bool was = before.connected && (before.buttons & (1 << i));
        const bool is = after.connected && (after.buttons & (1 << i));
        if (was != is)
            events.append({prefix + buttonNames()[i], is, 1});
    }
    for (const Axis& axis : kAxes) {
        const double a = axisValue(before, axis);
        const double b = axisValue(after, axis);
        const QString key = prefix + QLatin1String(axis.name);
        // From 0 to 0.5 is a press; from 0.5 to 0.55 gives no event; from 0.5 to 0.7 repeats the
        // press with the new value, without a release between.
        if (a < kPressThreshold && b >= kPressThreshold)
            events.append({key, true, std::min(b, 1.0)});
        else if (a >= kPressThreshold && b < kPressThreshold)
            events.append({key, false, 0});
        else if (a >= kPressThreshold && b >= kPressThreshold && std::abs(b - a) >= kChangeThreshold)
            events.append({key, true, std::min(b, 1.0)});
    }
    return events;
}

} // namespace tolv::control::gamepad
