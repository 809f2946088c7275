/*
 * Connects the function table to the fields of video delay, browser and OMT inputs. Most handlers
 * run through onInput, which finds the item with inputOfKind, lets a small change function edit it
 * and marks the context changed on success. The changes only write fields or raise counters on the
 * InputItem. Where the input's source has to be built anew, the handler also calls inputsDirty.
 * Selecting an OMT source goes its own way, because it checks its Value before it looks for the
 * input.
 */
#include "extras/inputfunctions.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/functiontable.h"
#include "callers/heldinputs.h"
#include "extras/extrashelpers.h"
#include "platform/net/thiscomputer.h"

#include <QUrl>

namespace tolv::extras {

namespace {

// In each of these messages %1 is filled by inputOfKind with the number of the input that was
// found.
const char* const kNotVideoDelay = "Input %1 is not a Video Delay input.";
const char* const kNotBrowser = "Input %1 is not a Web Browser input.";
const char* const kNotOmt = "Input %1 is not an OMT input.";

using Change = std::function<FunctionResult(InputItem&)>;

// Runs change on the input of the kind and marks the state changed when it succeeded.
FunctionResult onInput(AreaContext& context, const FunctionCall& call, InputType type, const char* kindMessage,
                       const Change& change)
{
    // Filled by inputOfKind only when it returns null, so the early return below hands on its
    // message.
    FunctionResult result;
    InputItem* item = inputOfKind(context, call, type, kindMessage, &result);
    if (!item)
        return result;
    result = change(*item);
    // A refused change leaves the context unmarked, so a change function must do its checks before
    // it writes to the item.
    if (result.ok)
        context.changed(true);
    return result;
}

// Takes the call's Value as the page address. Both checks come before the first write, so a
// refused call leaves the old page and its elsewhereOnly mark as they were.
FunctionResult navigate(const FunctionCall& call, InputItem& item)
{
    const QString text = call.value.trimmed();
    // fromUserInput completes what a person types, such as a host name without a scheme. Empty
    // text becomes an invalid QUrl and so ends in the same message as text that cannot be read as
    // an address.
    const QUrl url = text.isEmpty() ? QUrl() : QUrl::fromUserInput(text, QString());
    if (!url.isValid())
        return FunctionResult::failure(QStringLiteral("Value must be a URL."));
    if (call.untrustedPeer && !platform::net::isOutsidePageAddress(url))
        return FunctionResult::failure(refusedPageMessage(url.toString()));
    item.sourceParams.url = url.toString();
    // The page is now the caller's: held to the rule for callers on the
    // network, or, given by a trusted caller, no longer.
    item.elsewhereOnly = call.untrustedPeer;
    return FunctionResult::success();
}

// Compares without regard to case but stores the spelling of the table: " high " is kept as
// "High", so code reading omtQuality meets only one form of each word from here.
FunctionResult setQuality(const FunctionCall& call, InputItem& item)
{
    const QString word = call.value.trimmed();
    for (const char* quality : {"Default", "Low", "Medium", "High"}) {
        if (word.compare(QLatin1String(quality), Qt::CaseInsensitive) == 0) {
            item.omtQuality = QLatin1String(quality);
            return FunctionResult::success();
        }
    }
    return FunctionResult::failure(QStringLiteral("Value must be Default, Low, Medium or High."));
}

// Looks at the form of the name only, not at whether such a source exists. "CAM (Wide)" passes by
// its brackets, while "CAM Wide" is refused.
bool isOmtSourceName(const QString& name)
{
    return name.startsWith(QLatin1String("omt://"), Qt::CaseInsensitive)
        || (name.contains(QLatin1Char('(')) && name.endsWith(QLatin1Char(')')));
}

// The new source of an OMT input; a title that named the old source or the
// paired device follows it, one the operator chose stays.
void selectOmtSource(InputItem& item, const QString& name)
{
    // Has to run before the lines below overwrite the names it compares with. With title and
    // source both "CAM (A)", choosing "CAM (B)" renames the input; with the title "Stage left" it
    // stays. The device name counts only while a device is paired.
    if (item.title == item.omtSource || (!item.omtDevice.isEmpty() && item.title == item.omtDeviceName))
        item.title = cutName(name);
    item.omtSource = name;
    // The input now follows a source by name, so the pairing with a device ends here.
    item.omtDevice.clear();
    item.omtDeviceName.clear();
}

} // namespace

// Goes from the call's Input to a key and from the key to an item that can be edited. *failure is
// written only when null is returned, so it must point to a result the caller can hand back.
InputItem* inputOfKind(AreaContext& context, const FunctionCall& call, InputType type, const char* kindMessage,
                       FunctionResult* failure)
{
    QString error;
    const QUuid key = context.engine().resolveOrPreview(call.input, &error);
    InputItem* item = key.isNull() ? nullptr : context.mutableInput(key);
    if (!item) {
        *failure = FunctionResult::failure(error);
        return nullptr;
    }
    // The kind is tested after the input was found, which is why the message can name the input's
    // number.
    if (item->type != type) {
        *failure = FunctionResult::failure(QString::fromLatin1(kindMessage).arg(context.engine().numberOf(key)));
        return nullptr;
    }
    return item;
}

// The present value goes in along with the target, because a word that turns the switch over needs
// to know where it stands.
FunctionResult switchField(const FunctionCall& call, bool& field)
{
    if (!readSwitch(call.value, field, &field))
        return FunctionResult::failure(QStringLiteral("Value must be On or Off."));
    return FunctionResult::success();
}

// Called to fill the table; the handlers it adds run later, long after its local variables are
// gone. They therefore hold copies of what they need, and the context they point to must live as
// long as they can be called.
void registerInputFunctions(FunctionTable& table, AreaContext& context)
{
    AreaContext* const ctx = &context;
    // Wraps a change function into a handler for one kind of input. It returns what table.add
    // gives, so that a caller can chain carries onto the entry.
    auto add = [&table, ctx](const char* name, InputType type, const char* kindMessage,
                             std::function<FunctionResult(const FunctionCall&, InputItem&)> change) {
        return table.add(FunctionGroup::InputTypes, QLatin1String(name),
                         [ctx, type, kindMessage, change = std::move(change)](const FunctionCall& call) {
                             // Capturing by reference is enough here, since onInput runs this
                             // lambda before it returns.
                             return onInput(*ctx, call, type, kindMessage,
                                            [&](InputItem& item) { return change(call, item); });
                         });
    };
    // Adapts a step that cannot fail to the form add expects: the call is ignored and the result
    // is success.
    auto done = [](auto&& step) {
        return [step](const FunctionCall&, InputItem& item) {
            step(item);
            return FunctionResult::success();
        };
    };

    // Video delay: 1 starts, 0 stops, -1 turns the recording over.
    struct DelayMode {
        const char* name;
        int mode;
    };
    for (const DelayMode& d : {DelayMode{"VideoDelayStartRecording", 1}, DelayMode{"VideoDelayStopRecording", 0},
                               DelayMode{"VideoDelayStartStopRecording", -1}}) {
        // The mode is copied into the lambda because d refers to an element of a temporary list
        // that ends with the loop.
        add(d.name, InputType::VideoDelay, kNotVideoDelay, done([mode = d.mode](InputItem& item) {
                // With mode -1 a running recording (true) becomes false and a stopped one true.
                // Modes 1 and 0 set the flag outright, so starting twice leaves it on.
                item.delayRecording = mode < 0 ? !item.delayRecording : mode == 1;
            }));
    }

    // A page held to addresses elsewhere, or no longer, is built anew
    // (its source signature says so).
    add("BrowserNavigate", InputType::Browser, kNotBrowser, [ctx](const FunctionCall& call, InputItem& item) {
        // Read before navigate, which overwrites the mark; afterwards there would be nothing to
        // compare with.
        const bool held = item.elsewhereOnly;
        const FunctionResult result = navigate(call, item);
        // Going from one page to another under the same rule needs no rebuild; the change that
        // onInput marks is enough.
        if (result.ok && item.elsewhereOnly != held)
            ctx->inputsDirty();
        return result;
    }).carries(Parameter::Value, CarriesAddress, {}, pagesOfThisComputerMessage());
    // Back, forward and reload are counters rather than flags, so two calls before the source is
    // next applied raise the number by 2 and are not merged into one.
    add("BrowserBack", InputType::Browser, kNotBrowser, done([](InputItem& item) { ++item.backRequests; }));
    add("BrowserForward", InputType::Browser, kNotBrowser, done([](InputItem& item) { ++item.forwardRequests; }));
    add("BrowserReload", InputType::Browser, kNotBrowser, done([](InputItem& item) { ++item.reloadRequests; }));
    struct Access {
        const char* name;
        // A pointer to a bool member lets one lambda serve both the keyboard and the mouse field.
        bool InputItem::*field;
        bool on;
    };
    for (const Access& a : {Access{"BrowserKeyboardEnabled", &InputItem::keyboard, true},
                            Access{"BrowserKeyboardDisabled", &InputItem::keyboard, false},
                            Access{"BrowserMouseEnabled", &InputItem::mouse, true},
                            Access{"BrowserMouseDisabled", &InputItem::mouse, false}}) {
        add(a.name, InputType::Browser, kNotBrowser,
            done([field = a.field, on = a.on](InputItem& item) { item.*field = on; }));
    }

    add("SetOMTLowBandwidth", InputType::OMT, kNotOmt,
        [](const FunctionCall& call, InputItem& item) { return switchField(call, item.omtLowBandwidth); });
    add("SetOMTAudioOnly", InputType::OMT, kNotOmt,
        [](const FunctionCall& call, InputItem& item) { return switchField(call, item.omtAudioOnly); });
    add("SetOMTSuggestedQuality", InputType::OMT, kNotOmt, setQuality);
    table
        .add(FunctionGroup::InputTypes, QStringLiteral("OMTSelectSourceByName"),
             [ctx](const FunctionCall& call) {
                 // The name is checked before the Input is looked at.
                 const QString name = call.value.trimmed();
                 if (!isOmtSourceName(name))
                     return FunctionResult::failure(
                         QStringLiteral("Value must be \"HOST (Name)\" or omt://host:port."));
                 FunctionResult result;
                 InputItem* item = inputOfKind(*ctx, call, InputType::OMT, kNotOmt, &result);
                 if (!item)
                     return result;
                 // The new source is tried on a copy, because namesThisComputer judges a whole
                 // item. A refusal below then leaves the real input with its old source, title and
                 // pairing.
                 InputItem chosen = *item;
                 selectOmtSource(chosen, name);
                 // The new source is the caller's: held when it came from the network.
                 if (call.untrustedPeer && namesThisComputer(chosen))
                     return FunctionResult::failure(thisComputerMessage());
                 chosen.elsewhereOnly = call.untrustedPeer;
                 *item = std::move(chosen);
                 // A new source signature: the input's source is built anew.
                 ctx->inputsDirty();
                 return FunctionResult::success();
             })
        .carries(Parameter::Value, CarriesAddress);
}

} // namespace tolv::extras
