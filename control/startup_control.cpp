#include "control/startup_control.h"

namespace tolv::control {

namespace midi {

std::unique_ptr<Backend> createBackend()
{
    return std::make_unique<Backend>();
}

} // namespace midi

FunctionResult PtzManager::velocity(const QUuid&, double, double, double)
{
    return FunctionResult::failure(QStringLiteral("PTZ control is not available."));
}

ControlHub::ControlHub(Engine&, const Settings&, std::unique_ptr<midi::Backend> midi, QObject* parent)
    : QObject(parent), midi_(std::move(midi))
{
}

ControlHub::~ControlHub() = default;

WebController::WebController(ApiServer&, QObject* parent) : QObject(parent) {}

WebController::~WebController() = default;

} // namespace tolv::control

#include "moc_startup_control.cpp"
