/*
 * Turns the text Value of a call function into a change of one input's call settings or into a
 * request to the call service, and enters the handlers in the function table. A settings handler
 * hands a lambda to withCallInput, which finds the input, runs the lambda on it and announces the
 * change only when it succeeded. A service handler resolves the input's key first and then goes
 * through askService, which refuses when there is no service. VideoCallConnect does both in that
 * order, so that the service reconnects with settings already stored. Callers on the network
 * without the API password pass extra checks inside the handlers.
 */
#include "call/area/callfunctions.h"

#include "call/area/callchoices.h"
#include "call/area/callinputs.h"
#include "call/area/callpreset.h"
#include "call/area/connectaddress.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "callers/heldinputs.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetsecrets.h"
#include "engine/valuetext.h"
#include "callers/secretdestination.h"

#include <functional>

namespace tolv::call {

namespace {

using Change = std::function<FunctionResult(InputItem&)>;

// Answers two cases: no call service in askService, and an empty guessTurn in resetPassword.
const QString kNoService = QStringLiteral("Video calls are not available (no call service).");
const QString kNoReturnFeed = QStringLiteral("A remote camera / screen input has no return feed.");
const QString kPasswordRule = QStringLiteral("Password must be 8-32 letters or digits.");

// Looks at the remote kind alone, not at the input type. A caller must know already that the item
// is a call input: the lambdas run by withCallInput do, and bandwidth tests the type first.
bool isRemote(const InputItem& item)
{
    return !item.call.remote.isEmpty();
}

// Gives the input's number, because an empty Input falls back to the preview and the caller may
// not know which input was meant.
QString notACall(const Engine& engine, const QUuid& key)
{
    return QStringLiteral("Input %1 is not a video call input.").arg(engine.numberOf(key));
}

// Resolves Input (empty = preview), checks that it is a call input, runs the
// change on it and marks the inputs changed when the change succeeded.
FunctionResult withCallInput(const AreaContext& context, const FunctionCall& call, const Change& change)
{
    Engine& engine = context.engine();
    QString error;
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = engine.mutableInput(key);
    if (!item || item->type != InputType::VideoCall)
        return FunctionResult::failure(notACall(engine, key));
    // The change works on the stored item, not on a copy. Whatever it writes before it fails stays
    // written and is not announced, so a change should finish its checks before its first write
    // unless the partial result is wanted, as in connect.
    const FunctionResult result = change(*item);
    if (result.ok)
        engine.inputsDirty();
    return result;
}

// The first steps of the functions that hand an input to the call service:
// the resolved input's key, or the null key with the refusal in result.
QUuid serviceInput(const AreaContext& context, const FunctionCall& call, bool allowPairedOmt, FunctionResult& result)
{
    Engine& engine = context.engine();
    QString error;
    // The input is only looked up here, never changed. On success result is left as it came in, so
    // callers go by the null key and not by result.ok.
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull()) {
        result = FunctionResult::failure(error);
        return QUuid();
    }
    const InputItem* item = engine.input(key);
    // An OMT input counts only when it is bound to a device and the caller allows it. An OMT input
    // with an empty omtDevice gets the same refusal as an input of some other type.
    const bool pairedOmt = allowPairedOmt && item && item->type == InputType::OMT && !item->omtDevice.isEmpty();
    if (!item || (item->type != InputType::VideoCall && !pairedOmt)) {
        result = FunctionResult::failure(notACall(engine, key));
        return QUuid();
    }
    return key;
}

// One request to the call service: its refusal text passes through.
FunctionResult askService(const AreaContext& context, const std::function<bool(CallControl&, QString&)>& ask)
{
    // Fetched anew for each request and tested for null here, so the lambdas can take a reference
    // and need no test of their own.
    CallControl* service = context.engine().callControl();
    if (!service)
        return FunctionResult::failure(kNoService);
    QString error;
    return ask(*service, error) ? FunctionResult::success() : FunctionResult::failure(error);
}

FunctionResult audioSource(const AreaContext& context, const FunctionCall& call)
{
    // The lambda stores the canonical spelling, not the caller's text, so that later comparisons
    // can be exact. An empty result means the word was not recognised.
    const QString source = canonicalAudioSource(call.value);
    if (source.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be Master, Headphones or BusA-BusG."));
    // Checked before the input is looked up: a disabled bus is reported even when Input is wrong
    // as well.
    if (const QString refusal = disabledBusRefusal(context.engine(), source); !refusal.isEmpty())
        return FunctionResult::failure(refusal);
    return withCallInput(context, call, [&source](InputItem& item) {
        if (isRemote(item))
            return FunctionResult::failure(kNoReturnFeed);
        item.call.audioSource = source;
        return FunctionResult::success();
    });
}

FunctionResult videoSource(const AreaContext& context, const FunctionCall& call)
{
    // Caught ahead of the general check so that None gets its own explanation instead of the list
    // of outputs.
    if (isAnyWord(call.value.trimmed(), {"None"}))
        return FunctionResult::failure(QStringLiteral("None can only be chosen when the call input is added."));
    const QString source = canonicalVideoSource(call.value, false);
    if (source.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be Output1-Output4."));
    return withCallInput(context, call, [&source](InputItem& item) {
        if (isRemote(item))
            return FunctionResult::failure(kNoReturnFeed);
        // None is fixed when the input is added. This function neither sets it, by the check at
        // the top, nor replaces it, by this one.
        if (item.call.videoSource == QLatin1String("None"))
            return FunctionResult::failure(QStringLiteral("This call was added without a return feed (None)."));
        item.call.videoSource = source;
        return FunctionResult::success();
    });
}

FunctionResult connect(const AreaContext& context, const FunctionCall& call)
{
    // A password holds letters and digits only, so a comma can safely end it. The name ends at the
    // first comma and may be empty; the password may not.
    const QStringList parts = call.value.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.at(1).trimmed().isEmpty())
        return FunctionResult::failure(QStringLiteral("Value must be \"name,password[,address]\"."));
    // Filled by the lambda's last step, so it is a real key only when changed.ok is true. The code
    // below returns before using it otherwise.
    QUuid key;
    // The name and password stay stored when the address is missing, so the
    // change stores them before it looks for one; a missing address is then
    // refused without marking the inputs changed.
    const FunctionResult changed = withCallInput(context, call, [&](InputItem& item) {
        // call.mode is true for an input that connects to a call elsewhere and false for one that
        // hosts.
        if (!item.call.mode)
            return FunctionResult::failure(
                QStringLiteral("This input hosts a call; VideoCallConnect is for Connect to Call inputs."));
        const QString password = parts.at(1).trimmed();
        if (!validPassword(password))
            return FunctionResult::failure(kPasswordRule);
        // Everything after the second comma is the address, with its own commas put back:
        // "Anna,abcd1234,x,y" gives the name "Anna", the password "abcd1234" and the address
        // "x,y".
        const QString address = parts.size() >= 3 ? parts.mid(2).join(QLatin1Char(',')).trimmed() : QString();
        if (!address.isEmpty()) {
            // The address is the caller's: a caller on the network without
            // the password names none of this computer and holds the input.
            InputItem chosen = item;
            // namesThisComputer judges a whole item, so the new address is tried on a copy. A
            // refusal then leaves the stored address as it was.
            chosen.call.connectAddress = address;
            if (call.untrustedPeer && namesThisComputer(chosen))
                return FunctionResult::failure(thisComputerMessage());
        }
        // The password such a caller gives is its own, wherever it goes.
        if (call.untrustedPeer
            && !platform::net::noteCallerSecret(preset::callPasswordSecretName(item), password,
                                                preset::inputSecretHolder(item.key)))
            return FunctionResult::failure(platform::net::callerSecretsFullMessage());
        // The first write to the item. The refusals above come before it and leave the settings
        // alone, including the one for a password that could not be noted.
        item.call.connectName = parts.at(0).trimmed();
        item.call.password = password;
        if (!address.isEmpty()) {
            item.call.connectAddress = address;
            // The flag belongs to the address and changes only together with it. An operator's new
            // address clears it, an untrusted caller's sets it, and a Value without an address
            // keeps both the old address and its flag.
            item.elsewhereOnly = call.untrustedPeer;
        }
        // Tests the stored address, not the given one: "name,password" is enough for an input that
        // already has an address from an earlier call.
        if (item.call.connectAddress.isEmpty())
            return FunctionResult::failure(
                QStringLiteral("No address to connect to (Value \"name,password,address\")."));
        key = item.key;
        return FunctionResult::success();
    });
    // Without a call service the changed settings are the whole answer.
    if (!changed.ok || !context.engine().callControl())
        return changed;
    // Runs after withCallInput has stored and announced the settings, so the join uses the new
    // name, password and address.
    const FunctionResult asked
        = askService(context, [&key](CallControl& service, QString& error) { return service.reconnect(key, error); });
    // A refusal by the service becomes the answer, but the settings are not rolled back.
    return asked.ok ? changed : asked;
}

// VideoCallReconnect (OMT inputs bound to a paired device too) and
// VideoCallDisconnect: one request for the input.
using InputRequest = bool (CallControl::*)(const QUuid&, QString&);

// Taking the request as a member pointer lets reconnect and disconnect share the lookup, the
// refusals and the null check of the service. The item itself is not written here, so the inputs
// are not marked changed.
FunctionResult requestFor(const AreaContext& context, const FunctionCall& call, bool allowPairedOmt,
                          InputRequest request)
{
    FunctionResult refused;
    const QUuid key = serviceInput(context, call, allowPairedOmt, refused);
    if (key.isNull())
        return refused;
    return askService(context,
                      [&key, request](CallControl& service, QString& error) { return (service.*request)(key, error); });
}

FunctionResult resetPassword(const AreaContext& context, const FunctionCall& call, NetworkCallers& callers)
{
    // An empty Value asks for a generated password; a given one must pass the password rule before
    // the input is looked up.
    const QString given = call.value.trimmed();
    if (!given.isEmpty() && !validPassword(given))
        return FunctionResult::failure(kPasswordRule);
    // Kept as a closure because it runs either at once or through guessTurn. It holds its own
    // copies of call and given but only a reference to context, which must still exist when it
    // runs.
    const auto reset = [&context, call, given] {
        const QList<InputItem>& inputs = context.state().inputs;
        return withCallInput(context, call, [&](InputItem& item) {
            if (item.call.mode)
                return FunctionResult::failure(
                    QStringLiteral("Connect to Call inputs use the host's password (VideoCallConnect)."));
            // The input's own key is skipped, so its present password does not count as used by
            // another input.
            if (!given.isEmpty() && callPasswordInUse(inputs, given, item.key))
                return FunctionResult::failure(QStringLiteral("Another call input already uses this password."));
            QString candidate = given;
            // Ends only with a password that is not empty, that no other hosting input uses and
            // that differs from the present one. With an empty Value the first test is true at
            // once, so at least one password is drawn. Remote inputs draw tokens, calls draw
            // passwords, as when they are added.
            while (candidate.isEmpty() || callPasswordInUse(inputs, candidate, item.key)
                   || candidate == item.call.password)
                candidate = isRemote(item) ? newToken() : newPassword();
            item.call.password = candidate;
            return FunctionResult::success();
        });
    };
    // Operators skip the ownership check and the turn. The checks inside reset still hold for
    // them.
    if (!call.untrustedPeer)
        return reset();
    // Such a caller's own rooms only; which input is meant is no secret.
    FunctionResult refused;
    const QUuid key = serviceInput(context, call, false, refused);
    if (key.isNull())
        return refused;
    // Used without a null test because serviceInput has just found this key and checked that it is
    // a call input.
    const InputItem* item = context.input(key);
    // A Connect to Call input passes this test whoever added it: reset refuses it anyway, with the
    // message that explains why, and touches no password.
    if (!item->call.mode && !callers.addedInputs.contains(key))
        return FunctionResult::failure(operatorsRoomMessage());
    // A new password of the program's own choice tells nothing of another
    // room's; one the caller names is a guess.
    if (given.isEmpty() || item->call.mode)
        return reset();
    // An empty std::function must not be called, as that would throw, so the missing turn is
    // answered here.
    if (!callers.guessTurn)
        return FunctionResult::failure(kNoService);
    // The reset looks up Input again when it runs, through withCallInput, and repeats the checks
    // on the item as it is then.
    return callers.guessTurn(call.peer, reset);
}

// The join code is kept by the service and not written in the item, so nothing is marked changed
// here. serviceInput runs first because the mode test needs an input that exists and is a call
// input.
FunctionResult resetCode(const AreaContext& context, const FunctionCall& call)
{
    FunctionResult refused;
    const QUuid key = serviceInput(context, call, false, refused);
    if (key.isNull())
        return refused;
    if (context.input(key)->call.mode)
        return FunctionResult::failure(
            QStringLiteral("Connect to Call inputs have no join code (the host's input has it)."));
    return askService(context,
                      [&key](CallControl& service, QString& error) { return service.resetJoinCode(key, error); });
}

FunctionResult bandwidth(const AreaContext& context, const FunctionCall& call)
{
    // Input is not read at all: the bandwidth is common to the call inputs, hosting and connecting
    // alike. Remote camera and screen inputs are left out, as they have a setting of their own.
    const BandwidthPreset* preset = findBandwidth(call.value);
    if (!preset)
        return FunctionResult::failure(QStringLiteral("Value must be Default, Mobile, Low, Medium, High or High1080."));
    // Tells that a call input was found, not that a value changed. Choosing the present bandwidth
    // again still succeeds and marks the inputs changed.
    bool any = false;
    for (InputItem& item : context.mutableState().inputs) {
        if (item.type != InputType::VideoCall || isRemote(item))
            continue;
        item.call.bandwidth = preset->name;
        any = true;
    }
    if (!any)
        return FunctionResult::failure(QStringLiteral("There is no video call input."));
    // Once after the loop, so several changed inputs are announced together.
    context.inputsDirty();
    return FunctionResult::success();
}

FunctionResult sendChat(const AreaContext& context, const FunctionCall& call)
{
    const QString message = call.value.trimmed();
    if (message.isEmpty())
        return FunctionResult::failure(QStringLiteral("Value (message) is required."));
    // Counted after trimming and in UTF-16 units. A character outside the basic plane, such as
    // most emoji, counts as two, so 1000 of them reach the limit.
    if (message.size() > 2000)
        return FunctionResult::failure(QStringLiteral("The message is too long (2000 characters)."));
    Engine& engine = context.engine();
    // Stays null when Input is empty. Unlike in the other functions, an empty Input does not mean
    // the preview here: the null key goes to the service as it is.
    QUuid target;
    if (!call.input.trimmed().isEmpty()) {
        QString error;
        target = engine.resolveInput(call.input, &error);
        if (target.isNull())
            return FunctionResult::failure(error);
        const InputItem* item = engine.input(target);
        if (!item || item->type != InputType::VideoCall)
            return FunctionResult::failure(notACall(engine, target));
    }
    return askService(context, [&target, &message](CallControl& service, QString& error) {
        return service.sendChat(target, message, error);
    });
}

// Repeats the steps of withCallInput by hand, because that helper refuses any input that is not a
// call and this one needs a browser input.
FunctionResult browserAudioCapture(const AreaContext& context, const FunctionCall& call)
{
    Engine& engine = context.engine();
    QString error;
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    InputItem* item = engine.mutableInput(key);
    if (!item || item->type != InputType::Browser)
        return FunctionResult::failure(
            QStringLiteral("Input %1 is not a Web Browser input.").arg(engine.numberOf(key)));
    // The item is written only when a word matches, so an unknown Value leaves the capture mode
    // alone and returns before the inputs are marked changed.
    const QString value = call.value.trimmed();
    if (isAnyWord(value, {"Page"}))
        item->audioCapture = false;
    else if (isAnyWord(value, {"Loopback", "ProcessLoopback"}))
        item->audioCapture = true;
    else
        return FunctionResult::failure(QStringLiteral("Value must be Page or Loopback."));
    engine.inputsDirty();
    return FunctionResult::success();
}

// SetCallProperty: "<Property>,<value>" on one call input.
FunctionResult callProperty(const AreaContext& context, const FunctionCall& call)
{
    // Only the first comma separates. "ConnectAddress,x,y" sets the property ConnectAddress to
    // "x,y".
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return FunctionResult::failure(QStringLiteral("Value must be \"<Property>,<value>\"."));
    const QString property = call.value.left(comma).trimmed();
    const QString value = call.value.mid(comma + 1).trimmed();
    const QList<InputItem>& inputs = context.state().inputs;
    return withCallInput(context, call, [&](InputItem& item) {
        CallSettings& s = item.call;
        if (isAnyWord(property, {"ReturnView", "Return"})) {
            if (!isRemote(item))
                return FunctionResult::failure(QStringLiteral(
                    "ReturnView is for remote camera / screen inputs (calls use VideoCallVideoSource)."));
            // Locals take the result first, so a value that cannot be resolved leaves the stored
            // return view whole. Name and key are then written as a pair, since the name alone
            // does not tell which input is shown.
            QString name;
            QUuid key;
            if (!resolveRemoteReturn(inputs, value, name, key))
                return FunctionResult::failure(
                    QStringLiteral("ReturnView must be Program, Preview, None or Input:<input>."));
            s.remoteReturn = name;
            s.remoteReturnInput = key;
            return FunctionResult::success();
        }
        if (isAnyWord(property, {"RemoteBandwidth"})) {
            // The stored field can be passed directly because parseRemoteBandwidth writes to it
            // only when it accepts the text. There is no test of the input's kind: this property
            // holds for calls and remote inputs.
            if (!parseRemoteBandwidth(value, s.remoteBandwidth))
                return FunctionResult::failure(QStringLiteral("RemoteBandwidth must be Auto or 100-20000 (kbps)."));
            return FunctionResult::success();
        }
        if (isAnyWord(property, {"Network", "Quality", "RemoteAudio"})) {
            if (!isRemote(item))
                return FunctionResult::failure(
                    QStringLiteral("%1 is for remote camera / screen inputs.").arg(property));
            if (isAnyWord(property, {"Network"})) {
                const QString network = canonicalNetwork(value);
                if (network.isEmpty())
                    return FunctionResult::failure(QStringLiteral("Network must be Auto, Lan or External."));
                s.network = network;
            } else if (isAnyWord(property, {"Quality"})) {
                // An empty value is refused, although the quality rule would
                // give the kind's default for it.
                const QString quality = value.isEmpty() ? QString() : canonicalRemoteQuality(s.remote, value);
                if (quality.isEmpty())
                    return FunctionResult::failure(s.remote == QLatin1String("Camera")
                                                       ? QStringLiteral("Quality must be 720p or 1080p.")
                                                       : QStringLiteral("Quality must be 1080p30 or 1080p60."));
                s.quality = quality;
            } else if (!parseCallFlag(value, s.remoteAudio)) {
                // What remains of the three names is RemoteAudio. A new name added to the list
                // above needs its own branch before this one, or it would be parsed as this flag.
                return FunctionResult::failure(QStringLiteral("RemoteAudio must be True or False."));
            }
            return FunctionResult::success();
        }
        if (isAnyWord(property, {"ConnectAddress", "ConnectName"})) {
            // A hosting input has no use for an address or a name to connect with, and remote
            // inputs always host, so both are refused here.
            if (!s.mode)
                return FunctionResult::failure(QStringLiteral("%1 is for Connect to Call inputs.").arg(property));
            if (isAnyWord(property, {"ConnectAddress"})) {
                InputItem chosen = item;
                chosen.call.connectAddress = value;
                if (call.untrustedPeer && namesThisComputer(chosen))
                    return FunctionResult::failure(thisComputerMessage());
                // The join carries the stored password: such a caller sends
                // none of the operator's to another system.
                if (call.untrustedPeer && !mayMoveConnect(item, value, s.password))
                    return FunctionResult::failure(secretDestinationMessage());
                // Must come after mayMoveConnect, which compares the new address with the one
                // still stored in the item. Written earlier, the two would match and every move
                // would be allowed. An empty value is accepted and clears the address.
                s.connectAddress = value;
                item.elsewhereOnly = call.untrustedPeer;
            } else {
                s.connectName = value;
            }
            return FunctionResult::success();
        }
        // The value is parsed before the name is known. "LowLatency,maybe" is therefore refused
        // with the text that quotes both, and "Foo,True" with the one that names only the
        // property.
        bool flag = false;
        if (!parseCallFlag(value, flag))
            return FunctionResult::failure(
                QStringLiteral("Unknown call property or value: %1,%2").arg(property, value));
        // The four switches differ only in the field they set, so the name picks a pointer and one
        // write serves them all. addPlainCall accepts the same four names as options.
        bool* field = isAnyWord(property, {"P2POnly"})   ? &s.p2pOnly
            : isAnyWord(property, {"DebugLogging"})      ? &s.debugLogging
            : isAnyWord(property, {"LowLatency"})        ? &s.lowLatency
            : isAnyWord(property, {"BlankOnDisconnect"}) ? &s.blankOnDisconnect
                                                         : nullptr;
        if (!field)
            return FunctionResult::failure(QStringLiteral("Unknown call property: %1").arg(property));
        *field = flag;
        return FunctionResult::success();
    });
}

} // namespace

bool mayMoveConnect(const InputItem& item, const QString& address, const QString& password)
{
    // The same secret name under which connect and addPlainCall note a caller's password. With a
    // different name here, such a password would not be recognised as the caller's own.
    const QString name = preset::callPasswordSecretName(item);
    // The tests run from left to right, and the passwords matter only when the address really
    // moves. Then both count, the stored one and the one about to be sent; callProperty passes the
    // stored one as both, as it brings no new password.
    return address.trimmed().isEmpty() || sameCallDestination(item.call.connectAddress, address)
        || (!platform::net::isOperatorSecret(name, item.call.password)
            && !platform::net::isOperatorSecret(name, password));
}

QString operatorsRoomMessage()
{
    return QStringLiteral("This call input's password can be changed over the network only with an API password.");
}

void registerCallFunctions(FunctionTable& table, const AreaContext& context, NetworkCallers& callers)
{
    using Handler = std::function<FunctionResult(const AreaContext&, const FunctionCall&)>;
    // Handlers keep this pointer and ctx below, not copies, so both objects must outlive the
    // table's use of the handlers. In return a reset sees inputs added to addedInputs after the
    // registration.
    NetworkCallers* kept = &callers;
    struct Function {
        const char* name;
        Handler handler;
        quint8 value = 0; // what its Value carries
    };
    // The table is filled in this order, which the header lists as well; keep the two in step.
    const Function functions[] = {
        {"VideoCallAudioSource", audioSource},
        {"VideoCallVideoSource", videoSource},
        // "name,password[,address]"
        {"VideoCallConnect", connect, CarriesAddress | CarriesText},
        {"VideoCallReconnect",
         [](const AreaContext& c, const FunctionCall& call) {
             // Only this request allows a paired OMT input. Disconnect passes false and refuses
             // one.
             return requestFor(c, call, true, &CallControl::reconnect);
         }},
        {"VideoCallDisconnect",
         [](const AreaContext& c, const FunctionCall& call) {
             return requestFor(c, call, false, &CallControl::disconnect);
         }},
        {"CallManagerShowHide",
         [](const AreaContext& c, const FunctionCall&) {
             // Success means that the signal was sent. Neither an input nor the call service is
             // needed for it.
             emit c.engine().callManagerToggleRequested();
             return FunctionResult::success();
         }},
        {"VideoCallResetPassword",
         [kept](const AreaContext& c, const FunctionCall& call) { return resetPassword(c, call, *kept); }},
        {"VideoCallResetCode", resetCode},
        {"VideoCallBandwidth", bandwidth},
        {"VideoCallSendChat", sendChat, CarriesText},
        {"SetBrowserAudioCapture", browserAudioCapture},
        // "ConnectAddress,<address>", "ConnectName,<name>", ...
        {"SetCallProperty", callProperty, CarriesAddress | CarriesText},
    };
    const AreaContext* ctx = &context;
    for (const Function& function : functions) {
        // The lambda below captures the function object by copy although this is a reference. It
        // has to, because the array is gone when the registration returns.
        const Handler& handler = function.handler;
        FunctionTable::Declaration declared
            = table.add(FunctionGroup::Calls, QLatin1String(function.name),
                        [ctx, handler](const FunctionCall& call) { return handler(*ctx, call); });
        // Functions whose Value carries neither an address nor free text have 0 here and get no
        // declaration. A new function that takes either needs the flags in its row.
        if (function.value)
            declared.carries(Parameter::Value, function.value);
    }
}

} // namespace tolv::call
