/*
 * Implements the device backends with no devices behind them: the MIDI backend lists no ports and
 * drops what it is sent, the pad poll reports no pad, and the UVC factory returns null. A
 * UvcPtzDriver keeps the device it is given but answers without consulting it, with a failure or
 * an invalid position.
 */
#include "control/startup_control.h"

#include "control/devicebackends.h"

namespace tolv::control {

namespace midi {

namespace {

// Sees no MIDI source or destination.
class NoMidi final : public Backend {
public:
    QStringList inputNames() const override { return {}; }
    QStringList outputNames() const override { return {}; }
    void openInputs(const QStringList&, Receiver) override {}
    void setOutputs(const QStringList&) override {}
    void send(const QString&, const Message&) override {}
};

} // namespace

std::unique_ptr<Backend> createBackend()
{
    return std::make_unique<NoMidi>();
}

} // namespace midi

namespace gamepad {

bool poll(int, PadState& state)
{
    // Clears the caller's state first, so values from an earlier poll can't pass for current ones.
    state = PadState{};
    return false;
}

} // namespace gamepad

std::unique_ptr<UvcDevice> createUvcDevice()
{
    return nullptr;
}

namespace {

FunctionResult noUvc()
{
    return FunctionResult::failure(QStringLiteral("UVC PTZ is not available on this system."));
}

} // namespace

UvcPtzDriver::UvcPtzDriver(std::unique_ptr<UvcDevice> device, QObject* parent)
    : QObject(parent), device_(std::move(device))
{
}

UvcPtzDriver::~UvcPtzDriver() = default;

FunctionResult UvcPtzDriver::command(const QString&, double)
{
    return noUvc();
}

FunctionResult UvcPtzDriver::moveTo(const PtzPosition& position)
{
    // A position never stored is refused first, so its message wins over the missing device.
    if (!position.valid)
        return FunctionResult::failure(QStringLiteral("The PTZ virtual input has no stored position."));
    return noUvc();
}

PtzPosition UvcPtzDriver::position() const
{
    return PtzPosition{};
}

} // namespace tolv::control
