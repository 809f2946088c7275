#include "control/controlfunctions.h"

#include "control/controlarea.h"
#include "control/controldefs.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "callers/heldinputs.h"
#include "engine/model/switcherstate.h"

#include <QtCore/QRegularExpression>

#include <cmath>
#include <optional>

namespace tolv::control {

namespace {

FunctionResult fail(const QString& message)
{
    return FunctionResult::failure(message);
}

const QString& dynamicRefused()
{
    static const QString text = QStringLiteral("ScriptStartDynamic is disabled from the API for security.");
    return text;
}

const QString& noScripting()
{
    static const QString text = QStringLiteral("Scripting is not available.");
    return text;
}

bool named(const QString& function, const char* name)
{
    return function.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// True when the trigger would run code sent with it: it calls
// ScriptStartDynamic, or it adds or edits a trigger that would (when it
// fires, its call has the automatic origin, which may start dynamic code).
// Chains deeper than a few links are taken as such.
bool runsSentCode(const InputTrigger& trigger, int depth = 0)
{
    if (named(trigger.function, "ScriptStartDynamic"))
        return true;
    QString query;
    if (named(trigger.function, "TriggerAdd")) {
        query = trigger.value;
    } else if (named(trigger.function, "TriggerEdit")) {
        const qsizetype bar = trigger.value.indexOf(QLatin1Char('|'));
        if (bar < 0)
            return false;
        query = trigger.value.mid(bar + 1);
    } else {
        return false;
    }
    if (query.trimmed().isEmpty())
        return false;  // the default trigger
    if (depth >= 8)
        return true;
    InputTrigger nested;
    // A query that does not read adds or edits nothing when the trigger fires.
    return triggers::fromQuery(query, &nested, nullptr) && runsSentCode(nested, depth + 1);
}

// A decimal 32-bit integer after trimming.
std::optional<int> integer(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The common step of the input-editing functions: the call's Input (empty:
// the preview input), the edit on the item itself, the input list marked
// changed when the edit succeeded.
template <class Edit>
FunctionResult withControlInput(AreaContext& context, const FunctionCall& call, Edit edit)
{
    QString error;
    const QUuid key = context.engine().resolveOrPreview(call.input, &error);
    if (key.isNull())
        return fail(error);
    InputItem* item = context.mutableInput(key);
    if (!item)
        return fail(QStringLiteral("Input not found: %1").arg(call.input.trimmed()));
    const FunctionResult result = edit(*item);
    if (result.ok)
        context.inputsDirty();
    return result;
}

// Reads a trigger query onto a default trigger; from the APIs, a trigger that
// would run code sent with it is refused.
std::optional<FunctionResult> readTrigger(const QString& query, const FunctionCall& call, InputTrigger* out)
{
    QString error;
    if (!triggers::fromQuery(query, out, &error))
        return fail(error);
    if (call.origin == Origin::External && runsSentCode(*out))
        return fail(dynamicRefused());
    return std::nullopt;
}

FunctionResult rowMissing(int row)
{
    return fail(QStringLiteral("Trigger row %1 does not exist.").arg(row));
}

// --- scripts ---------------------------------------------------------------------

FunctionResult scriptStart(AreaContext& context, const ControlArea& area, const FunctionCall& call)
{
    const QString name = call.value.trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("Value (script name) is required."));
    // A script of the open production wins over the settings' script of that name.
    const ScriptDef* found = nullptr;
    for (bool fromPreset : {true, false}) {
        for (const ScriptDef& script : area.scripts()) {
            if (script.fromPreset == fromPreset && script.name == name) {
                found = &script;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return fail(QStringLiteral("Script not found: %1").arg(name));
    ScriptRunner* runner = context.engine().scriptRunner();
    if (!runner)
        return fail(noScripting());
    const ScriptDef script = *found;
    QString error;
    if (!runner->start(script, error))
        return fail(error);
    return FunctionResult::success();
}

FunctionResult scriptStop(AreaContext& context, const FunctionCall& call)
{
    const QString name = call.value.trimmed();
    if (name.isEmpty())
        return fail(QStringLiteral("Value (script name) is required."));
    ScriptRunner* runner = context.engine().scriptRunner();
    if (!runner)
        return fail(noScripting());
    runner->stop(name);
    return FunctionResult::success();
}

FunctionResult scriptStartDynamic(AreaContext& context, const FunctionCall& call)
{
    if (call.origin == Origin::External)
        return fail(dynamicRefused());
    if (call.value.trimmed().isEmpty())
        return fail(QStringLiteral("Value (script code) is required."));
    ScriptRunner* runner = context.engine().scriptRunner();
    if (!runner)
        return fail(noScripting());
    static const QRegularExpression lineScript(QStringLiteral("^\\s*(Function=|Sleep\\s)"),
                                               QRegularExpression::CaseInsensitiveOption);
    ScriptDef script;
    script.name = QStringLiteral("Dynamic");
    script.code = call.value;
    script.fromPreset = false;
    script.language = lineScript.match(call.value).hasMatch() ? QStringLiteral("WebScripting")
                                                              : QStringLiteral("JavaScript");
    QString error;
    if (!runner->start(script, error))
        return fail(error);
    return FunctionResult::success();
}

// --- triggers ----------------------------------------------------------------------

FunctionResult triggerAdd(AreaContext& context, const FunctionCall& call)
{
    InputTrigger trigger;
    if (!call.value.trimmed().isEmpty()) {
        if (std::optional<FunctionResult> refused = readTrigger(call.value, call, &trigger))
            return *refused;
    }
    // A trigger that a caller on the network without the password sets
    // calls in that caller's name whoever later changes its input
    // (control/triggerruntime.h); the input itself stays as it is.
    trigger.fromNetwork = call.untrustedPeer;
    return withControlInput(context, call, [&trigger](InputItem& item) {
        item.triggers.append(trigger);
        return FunctionResult::success();
    });
}

FunctionResult triggerEdit(AreaContext& context, const FunctionCall& call)
{
    const qsizetype bar = call.value.indexOf(QLatin1Char('|'));
    const std::optional<int> row = bar < 0 ? std::nullopt : integer(call.value.left(bar));
    if (!row)
        return fail(QStringLiteral("Value must be \"<row>|<trigger>\"."));
    InputTrigger trigger;
    if (std::optional<FunctionResult> refused = readTrigger(call.value.mid(bar + 1), call, &trigger))
        return *refused;
    trigger.fromNetwork = call.untrustedPeer;
    return withControlInput(context, call, [&trigger, row = *row](InputItem& item) {
        if (row < 0 || row >= item.triggers.size())
            return rowMissing(row);
        item.triggers[row] = trigger;
        return FunctionResult::success();
    });
}

FunctionResult triggerRemove(AreaContext& context, const FunctionCall& call)
{
    const std::optional<int> row = integer(call.value);
    if (!row)
        return fail(QStringLiteral("Value must be the trigger row (from 0)."));
    return withControlInput(context, call, [row = *row](InputItem& item) {
        if (row < 0 || row >= item.triggers.size())
            return rowMissing(row);
        item.triggers.removeAt(row);
        return FunctionResult::success();
    });
}

FunctionResult triggerMove(AreaContext& context, const FunctionCall& call)
{
    const QStringList parts = call.value.split(QLatin1Char(','));
    const std::optional<int> row = parts.size() == 2 ? integer(parts[0]) : std::nullopt;
    const std::optional<int> step = parts.size() == 2 ? integer(parts[1]) : std::nullopt;
    if (!row || !step || (*step != -1 && *step != 1))
        return fail(QStringLiteral("Value must be \"<row>,<-1|1>\"."));
    return withControlInput(context, call, [row = *row, step = *step](InputItem& item) {
        const qsizetype count = item.triggers.size();
        const qint64 other = qint64(row) + step;
        if (row < 0 || row >= count || other < 0 || other >= count)
            return fail(QStringLiteral("Trigger row cannot move there."));
        item.triggers.swapItemsAt(row, qsizetype(other));
        return FunctionResult::success();
    });
}

// --- tally and PTZ settings ------------------------------------------------------------

// A finite number from 0 to 1.
std::optional<double> unitNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0.0 || v > 1.0)
        return std::nullopt;
    return v;
}

FunctionResult setControlProperty(InputItem& item, const QString& property, const QString& value)
{
    auto is = [&property](const char* name) { return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("TallyPort")) {
        item.tallyPort = value.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0 ? QString() : value;
    } else if (is("TallyNumber")) {
        const std::optional<int> n = integer(value);
        if (!n || *n < 1 || *n > 1000)
            return fail(QStringLiteral("Tally number must be 1-1000."));
        item.tallyNumber = *n;
    } else if (is("PtzDevice")) {
        const QStringList& types = ptz::deviceTypes();
        const auto it = std::find_if(types.begin(), types.end(), [&value](const QString& type) {
            return type.compare(value, Qt::CaseInsensitive) == 0;
        });
        if (it == types.end())
            return fail(QStringLiteral("Unknown PTZ device type: %1").arg(value));
        item.ptzDevice = *it;
    } else if (is("PtzAddress")) {
        item.ptzAddress = value;
    } else if (is("PtzSpeed") || is("PtzZoomSpeed")) {
        const std::optional<double> speed = unitNumber(value);
        if (!speed)
            return fail(QStringLiteral("Speed must be 0-1."));
        (is("PtzSpeed") ? item.ptzSpeed : item.ptzZoomSpeed) = *speed;
    } else if (is("PtzAlwaysShowPreviewImage")) {
        item.ptzAlwaysShowPreviewImage = value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    } else {
        return fail(QStringLiteral("Unknown input control property: %1").arg(property));
    }
    return FunctionResult::success();
}

FunctionResult setInputControlProperty(AreaContext& context, const FunctionCall& call)
{
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    if (comma < 1)
        return fail(QStringLiteral("Value must be \"property,value\"."));
    const QString property = call.value.left(comma).trimmed();
    const QString value = call.value.mid(comma + 1).trimmed();
    return withControlInput(context, call, [&call, &property, &value](InputItem& item) {
        InputItem changed = item;
        const FunctionResult result = setControlProperty(changed, property, value);
        if (!result.ok)
            return result;
        // A camera address a caller on the network gives is held to the
        // rule for what such callers give, with the rest of the input.
        if (call.untrustedPeer && changed.ptzAddress != item.ptzAddress) {
            if (namesThisComputer(changed))
                return fail(thisComputerMessage());
            changed.elsewhereOnly = true;
        }
        item = std::move(changed);
        return result;
    });
}

} // namespace

void registerControlFunctions(FunctionTable& table, AreaContext& context, const ControlArea& area)
{
    AreaContext* ctx = &context;
    const ControlArea* control = &area;
    auto add = [&table](const char* name, FunctionHandler handler) {
        return table.add(FunctionGroup::Control, QString::fromLatin1(name), std::move(handler));
    };
    add("ScriptStart", [ctx, control](const FunctionCall& call) { return scriptStart(*ctx, *control, call); });
    add("ScriptStop", [ctx](const FunctionCall& call) { return scriptStop(*ctx, call); });
    add("ScriptStopAll", [ctx](const FunctionCall&) {
        if (ScriptRunner* runner = ctx->engine().scriptRunner())
            runner->stopAll();
        return FunctionResult::success();
    });
    add("ScriptStartDynamic", [ctx](const FunctionCall& call) {
        return scriptStartDynamic(*ctx, call);
    }).carries(Parameter::Value, CarriesText);
    add("ScriptStopDynamic", [ctx](const FunctionCall&) {
        if (ScriptRunner* runner = ctx->engine().scriptRunner())
            runner->stop(QStringLiteral("Dynamic"));
        return FunctionResult::success();
    });
    add("KeyPress", [ctx](const FunctionCall& call) {
        const QString key = call.value.trimmed();
        if (key.isEmpty())
            return fail(QStringLiteral("Value (key) is required."));
        if (ctx->engine().runShortcut(key) == 0)
            return fail(QStringLiteral("No shortcut uses the key %1.").arg(key));
        return FunctionResult::success();
    });
    add("ActivatorRefresh", [ctx](const FunctionCall&) {
        if (ControlDevices* devices = ctx->engine().controlDevices())
            devices->activatorRefresh();
        return FunctionResult::success();
    });
    // A trigger's call is judged when it fires, as its caller's
    // (InputTrigger::fromNetwork).
    add("TriggerAdd", [ctx](const FunctionCall& call) {
        return triggerAdd(*ctx, call);
    }).carries(Parameter::Value, CarriesText);
    add("TriggerEdit", [ctx](const FunctionCall& call) {
        return triggerEdit(*ctx, call);
    }).carries(Parameter::Value, CarriesText);
    add("TriggerRemove", [ctx](const FunctionCall& call) { return triggerRemove(*ctx, call); });
    add("TriggerMove", [ctx](const FunctionCall& call) { return triggerMove(*ctx, call); });
    add("SetInputControlProperty", [ctx](const FunctionCall& call) {
        return setInputControlProperty(*ctx, call);
    }).carries(Parameter::Value, CarriesAddress | CarriesText);
}

} // namespace tolv::control
