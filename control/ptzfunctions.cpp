// The 22 PTZ functions: camera motion through the control devices, and the
// PTZ virtual inputs that each keep one camera position.
#include "control/controlfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/switcherstate.h"

#include <cmath>

namespace tolv::control {

namespace {

// Motion, zoom and focus: the name is the command the control devices carry out.
constexpr const char* kMotionFunctions[] = {
    "PTZMoveUp",      "PTZMoveDown",     "PTZMoveLeft",     "PTZMoveRight",  "PTZMoveUpLeft", "PTZMoveUpRight",
    "PTZMoveDownLeft", "PTZMoveDownRight", "PTZMoveStop",    "PTZZoomIn",     "PTZZoomOut",    "PTZZoomStop",
    "PTZFocusNear",   "PTZFocusFar",     "PTZFocusStop",    "PTZFocusAuto",  "PTZFocusManual", "PTZHome",
};

// Each of these has its own branch in ptzFunction. A name without a branch falls through to the
// motion code and is sent to the device as a command.
constexpr const char* kVirtualFunctions[] = {
    "PTZCreateVirtualInput",
    "PTZUpdateVirtualInput",
    "PTZMoveToVirtualInputPosition",
    "PTZMoveToVirtualInputPositionByIndex",
};

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

// The comparison is case-sensitive; the names compared are the ones registered below, not text
// typed by a caller.
bool named(const QString& name, const char* function)
{
    return name == QLatin1String(function);
}

// Counts the virtual inputs that point at this camera, wherever they stand in the input list.
int virtualCount(const SwitcherState& s, const QUuid& camera)
{
    int n = 0;
    for (const InputItem& item : s.inputs) {
        if (item.ptzVirtualOf == camera)
            ++n;
    }
    return n;
}

// Starts from a full copy of the camera input, then resets what must not be shared: the key, the
// triggers, the tally and the PTZ connection settings. With two virtual inputs already there, a
// camera titled "Stage" gives "Stage - PTZ 3".
FunctionResult createVirtualInput(AreaContext& context, const InputItem& camera, ControlDevices& devices)
{
    InputItem copy = camera;
    copy.key = QUuid::createUuid();
    copy.title = QStringLiteral("%1 - PTZ %2")
                     .arg(camera.title, QString::number(virtualCount(context.state(), camera.key) + 1));
    copy.triggers.clear();
    copy.tallyPort.clear();
    copy.tallyNumber = 1;
    // The device name stays copied but the address does not; commands for the virtual input go to
    // the camera's key, so the camera's own address and speeds apply.
    copy.ptzAddress.clear();
    copy.ptzSpeed = 0.5;
    copy.ptzZoomSpeed = 0.5;
    copy.ptzAlwaysShowPreviewImage = false;
    // This link is what makes the input virtual. It names the real camera, since ptzFunction has
    // already followed the link of a virtual input it was called on.
    copy.ptzVirtualOf = camera.key;
    copy.ptzPosition = devices.ptzPosition(camera.key);
    copy.ptzPosition.valid = true;
    return context.appendInput(std::move(copy));
}

} // namespace

// Every PTZ function runs through here. The call's input is resolved first, then the camera behind
// it, then the device; two keys stay in play, key for the input named and cameraKey for the camera
// that moves.
FunctionResult ptzFunction(AreaContext& context, const FunctionCall& call, const QString& name)
{
    Engine& engine = context.engine();
    QString error;
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull())
        return fail(error);
    const InputItem* item = context.input(key);
    // One step is followed: a virtual input stands for its camera, any other input for itself.
    const QUuid cameraKey = item->ptzVirtualOf.isNull() ? key : item->ptzVirtualOf;
    const InputItem* camera = context.input(cameraKey);
    // A virtual input can outlive its camera, in which case there is nothing left to move.
    if (!camera)
        return fail(QStringLiteral("The camera input of this PTZ virtual input was closed."));
    if (camera->ptzDevice == QLatin1String("None"))
        return fail(QStringLiteral("Input %1 has no PTZ device (Input Settings > PTZ).").arg(engine.numberOf(cameraKey)));
    ControlDevices* devices = engine.controlDevices();
    if (!devices)
        return fail(QStringLiteral("PTZ control is not available."));

    if (named(name, "PTZCreateVirtualInput"))
        return createVirtualInput(context, *camera, *devices);

    // Both need the virtual input itself, not just its camera: one recalls the position stored in
    // it, the other overwrites that position with the camera's current one.
    if (named(name, "PTZUpdateVirtualInput") || named(name, "PTZMoveToVirtualInputPosition")) {
        if (item->ptzVirtualOf.isNull())
            return fail(QStringLiteral("Input %1 is not a PTZ virtual input.").arg(engine.numberOf(key)));
        if (named(name, "PTZMoveToVirtualInputPosition"))
            return devices->ptzMoveTo(cameraKey, item->ptzPosition);
        PtzPosition position = devices->ptzPosition(cameraKey);
        position.valid = true;
        context.mutableInput(key)->ptzPosition = position;
        // The position is part of the input's data, so the engine has to be told that the inputs
        // changed.
        context.inputsDirty();
        return FunctionResult::success();
    }

    if (named(name, "PTZMoveToVirtualInputPositionByIndex")) {
        bool ok = false;
        // Counting starts at 0 and follows the order of the input list. If the camera's virtual
        // inputs are the 3rd, 5th and 8th inputs, index 1 recalls the 5th.
        const int index = call.value.trimmed().toInt(&ok, 10);
        if (!ok || index < 0 || index > 100)
            return fail(QStringLiteral("Value must be the virtual input index 0-100."));
        int n = 0;
        for (const InputItem& other : context.state().inputs) {
            if (other.ptzVirtualOf != cameraKey)
                continue;
            if (n++ == index) {
                // Copied out of the input list before the device call, so the call does not depend
                // on the list staying unchanged.
                const PtzPosition position = other.ptzPosition;
                return devices->ptzMoveTo(cameraKey, position);
            }
        }
        return fail(QStringLiteral("Input %1 has no PTZ virtual input %2.").arg(engine.numberOf(cameraKey)).arg(index));
    }

    // Motion, zoom and focus.
    double speed = -1.0;
    // An empty value leaves speed at -1, which PtzManager::command reads as a request for the
    // input's stored speed. A given value must lie in 0 to 1, so a caller cannot pass the -1
    // itself.
    const QString value = call.value.trimmed();
    if (!value.isEmpty()) {
        bool ok = false;
        speed = value.toDouble(&ok);
        if (!ok || !std::isfinite(speed) || speed < 0.0 || speed > 1.0)
            return fail(QStringLiteral("Value must be a speed 0-1."));
    }
    return devices->ptzCommand(cameraKey, name, speed);
}

// The handlers keep a plain pointer to the context, which must therefore live as long as the table
// can call them.
void registerPtzFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* ctx = &context;
    // The name is captured by value, letting one shared handler tell later which function was
    // called.
    auto add = [&table, ctx](const char* name) {
        const QString function = QString::fromLatin1(name);
        table.add(FunctionGroup::Control, function,
                  [ctx, function](const FunctionCall& call) { return ptzFunction(*ctx, call, function); });
    };
    for (const char* name : kMotionFunctions)
        add(name);
    for (const char* name : kVirtualFunctions)
        add(name);
}

} // namespace tolv::control
