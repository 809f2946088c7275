/*
 * Handles calls that retype a bound title field, set one stream property, swap the source of an
 * existing input, add system or application sound, and run a stinger with a title's own lengths.
 * registerExtrasFunctions puts these handlers into the function table as lambdas. Each finds its
 * target through the AreaContext and answers a FunctionResult, with the reason as text on a
 * refusal. Two kinds of handler wrap the one registered before them, so registration has to come
 * after AddInput and the stingers are in the table. Source swapping in turn runs the AddInput
 * handler and moves the result into the existing input.
 */
#include "extras/extrasfunctions.h"

#include "audio/devices/deviceids.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "callers/heldinputs.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"
#include "extras/dataformat.h"
#include "extras/extrashelpers.h"
#include "extras/inputfunctions.h"
#include "extras/mixoverlay.h"
#include "extras/presetextras.h"
#include "callers/secretdestination.h"
#include "sources/streamplan.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tolv::extras {

namespace {

// --- SetTitleDataFormatType ------------------------------------------------------

FunctionResult setTitleDataFormatType(AreaContext& context, const DataBindings& dataBindings, const FunctionCall& call)
{
    // titleFieldOfCall writes the reason into this when it answers null, so it is returned as it
    // stands.
    FunctionResult failure;
    InputItem* item = nullptr;
    TitleField* field = titleFieldOfCall(context, call, &failure, &item);
    if (!field)
        return failure;
    const QString value = call.value.trimmed();
    QString type;
    // An empty value and "Auto" both leave the type empty, and that empty type is what gets stored
    // for automatic. Any other word is stored in the spelling of dataFormatTypes(), not the
    // caller's, so "number" and "NUMBER" give the same stored text.
    if (!value.isEmpty() && value.compare(QLatin1String("Auto"), Qt::CaseInsensitive) != 0) {
        for (const QString& known : dataFormatTypes()) {
            if (known.compare(value, Qt::CaseInsensitive) == 0)
                type = known;
        }
        if (type.isEmpty())
            return FunctionResult::failure(
                QStringLiteral("Format type must be Text, Number, Milliseconds, DateTime or Auto."));
    }
    // The new type must be in the field before the bindings run, because they show the cells anew
    // from it. The revision goes up with it, so the title data counts as altered even if the same
    // type is set again.
    field->binding.formatType = type;
    ++item->titleData.revision;
    // Calling an empty std::function throws, and start-up may not have installed one, hence the
    // test.
    if (dataBindings)
        dataBindings();
    context.changed(true);
    return FunctionResult::success();
}

// --- SetStreamProperty -------------------------------------------------------------

bool readTruth(const QString& text, bool* on)
{
    // Unlike readSwitch this takes "1" and "0" and never turns the current value over. Text that
    // is neither kind of word leaves *on untouched.
    if (isAnyWord(text, {"True", "1", "On"}))
        *on = true;
    else if (isAnyWord(text, {"False", "0", "Off"}))
        *on = false;
    else
        return false;
    return true;
}

// An integer from low to high into *member, else false.
bool readRange(const QString& text, int low, int high, qint32* member)
{
    // The number is read into a local first, so a refused text leaves *member as it was;
    // setStreamProperty relies on this to leave its params alone on failure. Both bounds are
    // allowed values.
    int number = 0;
    if (!readInteger(text, &number) || number < low || number > high)
        return false;
    *member = number;
    return true;
}

// Sets one property of a stream input from a Value of the form "Property,value". The change is
// made on a copy of the settings, and the copy goes back into the item only after every check has
// passed, so a refused call leaves the stream's settings as they were.
FunctionResult streamProperty(AreaContext& context, const FunctionCall& call)
{
    FunctionResult failure;
    InputItem* item
        = inputOfKind(context, call, InputType::Stream, "Input %1 is not a Stream / SRT input.", &failure);
    if (!item)
        return failure;
    // Only the first comma separates, so "StreamId,a,b" sets the stream id to "a,b". Without a
    // comma the value is empty: "Passphrase" alone clears the passphrase, while "Url" alone is
    // refused by setStreamProperty.
    const qsizetype comma = call.value.indexOf(QLatin1Char(','));
    const QString property = (comma < 0 ? call.value : call.value.left(comma)).trimmed();
    const QString value = comma < 0 ? QString() : call.value.mid(comma + 1).trimmed();
    SourceParams params = item->sourceParams;
    const QString refusal = setStreamProperty(params, property, value);
    if (!refusal.isEmpty())
        return FunctionResult::failure(refusal);
    // These two are the properties that can bring a secret with them, so they decide below which
    // secrets are noted or forgotten.
    const bool passphrase = property.compare(QLatin1String("Passphrase"), Qt::CaseInsensitive) == 0;
    const bool url = property.compare(QLatin1String("Url"), Qt::CaseInsensitive) == 0;
    // What a caller on the network changes is its stream from then on: no
    // address of this computer, now or wherever it leads. An address a
    // trusted caller gives is that caller's own.
    if (call.untrustedPeer) {
        // An address of the same destination without the credentials the
        // one in force carries keeps them, rather than clearing them.
        bool carried = false;
        // The addresses compared are those planStream works out from the settings, not the raw
        // texts. When credentials are carried over, `carried` keeps them from being noted below as
        // the caller's own.
        if (url && platform::net::sameDestination(QUrl(media::planStream(item->sourceParams).url),
                                                  QUrl(media::planStream(params).url)))
            params.url = platform::net::withCredentials(item->sourceParams.url, params.url, &carried);
        // namesThisComputer judges a whole input, so the new settings are tried on a copy of the
        // item.
        InputItem changed = *item;
        changed.sourceParams = params;
        if (namesThisComputer(changed))
            return FunctionResult::failure(thisComputerMessage());
        // Nor does it point the operator's SRT passphrase at another
        // sender; the passphrase it gives is its own, and so are the
        // credentials of an address it gives.
        if (!mayMoveStream(*item, params, false))
            return FunctionResult::failure(secretDestinationMessage());
        // What is noted depends on what this call brought. A passphrase is noted alone. An address
        // with no passphrase in the settings has the stream's secrets noted together. If a
        // passphrase is set, it was there before this call, so only the address password is noted
        // as the caller's. Other properties, and an address with carried credentials, note nothing
        // and pass.
        bool noted = true;
        if (passphrase)
            noted = preset::noteCallerStreamSecret(preset::passphraseSecretName(*item), params.srtPassphrase, *item);
        else if (url && !carried && params.srtPassphrase.isEmpty())
            noted = preset::noteCallerStreamSecrets(changed);
        else if (url && !carried)
            noted = preset::noteCallerStreamSecret(preset::addressPasswordSecretName(*item),
                                                   QUrl(params.url, QUrl::TolerantMode).password(QUrl::FullyDecoded),
                                                   *item);
        // This refusal has to come before the item is written, or the stream would run on a secret
        // that was not noted as the caller's.
        if (!noted)
            return FunctionResult::failure(platform::net::callerSecretsFullMessage());
        // Any property set this way marks the input, even one such as Buffer that leaves the
        // address alone.
        item->elsewhereOnly = true;
    } else {
        // Only a new Url or Host lifts the mark. A trusted change of, say, Latency says nothing
        // about where the stream leads, so the mark stays.
        if (url || property.compare(QLatin1String("Host"), Qt::CaseInsensitive) == 0)
            item->elsewhereOnly = false;
        // What a trusted caller gives is no longer such a caller's.
        if (passphrase || url) {
            // Both names are dropped whichever of the two properties was given.
            platform::net::forgetCallerSecret(preset::passphraseSecretName(*item));
            platform::net::forgetCallerSecret(preset::addressPasswordSecretName(*item));
        }
    }
    item->sourceParams = params;
    context.changed(true);
    return FunctionResult::success();
}

// --- ChangeInputSource ---------------------------------------------------------------

// The AddInput type word a bare source of an input of this type gets.
QString sourceWord(InputType type)
{
    // Types not listed fall to "Video". For an Image input the bare value "a.png" thus becomes
    // "Image|a.png" in changeInputSource.
    switch (type) {
    case InputType::Colour: return QStringLiteral("Colour");
    case InputType::Image: return QStringLiteral("Image");
    case InputType::Camera: return QStringLiteral("Camera");
    case InputType::AudioInput: return QStringLiteral("AudioInput");
    case InputType::Title: return QStringLiteral("Title");
    case InputType::Photos: return QStringLiteral("Photos");
    case InputType::ImageSequence: return QStringLiteral("ImageSequence");
    case InputType::Stream: return QStringLiteral("Stream");
    case InputType::PowerPoint: return QStringLiteral("PowerPoint");
    case InputType::Browser: return QStringLiteral("Browser");
    case InputType::YouTube: return QStringLiteral("YouTube");
    case InputType::Graphic: return QStringLiteral("Graphic");
    default: return QStringLiteral("Video");
    }
}

// What an input takes from the item its new source was read into; its key,
// number, category, actions, audio, picture, triggers and layers stay.
void takeSource(InputItem& input, const InputItem& source)
{
    // A title the operator typed stays; one the old source gave goes with it.
    const bool sourceTitle = (!input.file.isEmpty() && input.title == QFileInfo(input.file).fileName())
                             || (!input.deviceName.isEmpty() && input.title == input.deviceName)
                             || (input.file.isEmpty() && input.deviceName.isEmpty());
    // sourceTitle is worked out above because it compares the title with the old file and device
    // name, which are overwritten from here on. An input with neither has nothing to compare with
    // and takes the new title. A member not assigned in this function keeps the input's old value,
    // so a new member of InputItem that belongs to the source needs a line here.
    input.type = source.type;
    input.colour = source.colour;
    input.file = source.file;
    input.deviceId = source.deviceId;
    input.deviceName = source.deviceName;
    input.width = source.width;
    input.height = source.height;
    input.fps = source.fps;
    input.audioDeviceId = source.audioDeviceId;
    input.titleData = source.titleData;
    // The list settings.
    input.listItems = source.listItems;
    // The state of the list moves together with its items, so no selection made in the old list is
    // left standing on the new one.
    input.listEnabled = source.listEnabled;
    input.listHighlighted = source.listHighlighted;
    input.listSelected = source.listSelected;
    input.autoNext = source.autoNext;
    input.autoFirst = source.autoFirst;
    input.disableThumbnails = source.disableThumbnails;
    input.slideSeconds = source.slideSeconds;
    input.slideEffect = source.slideEffect;
    input.slideEffectMs = source.slideEffectMs;
    input.listSelectedAt = source.listSelectedAt;
    input.slidePlayingSeen = source.slidePlayingSeen;
    input.slideShownIndex = source.slideShownIndex;
    input.folder = source.folder;
    input.audioFile = source.audioFile;
    input.sourceFile = source.sourceFile;
    // The settings of each kind of source, held as the new source is.
    input.elsewhereOnly = source.elsewhereOnly;
    input.sourceParams = source.sourceParams;
    input.captureTarget = source.captureTarget;
    input.captureMethod = source.captureMethod;
    input.delaySource = source.delaySource;
    input.delaySeconds = source.delaySeconds;
    input.delayRecording = source.delayRecording;
    input.delaySpeed = source.delaySpeed;
    input.delaySaveSeconds = source.delaySaveSeconds;
    input.browserWidth = source.browserWidth;
    input.browserHeight = source.browserHeight;
    input.css = source.css;
    input.keyboard = source.keyboard;
    input.mouse = source.mouse;
    input.audioCapture = source.audioCapture;
    input.virtualSet = source.virtualSet;
    input.virtualShot = source.virtualShot;
    input.virtualSpeed = source.virtualSpeed;
    input.virtualHidden = source.virtualHidden;
    input.youtube = source.youtube;
    input.omtSource = source.omtSource;
    input.omtLowBandwidth = source.omtLowBandwidth;
    input.omtAudioOnly = source.omtAudioOnly;
    input.omtIncreaseBuffer = source.omtIncreaseBuffer;
    input.omtQuality = source.omtQuality;
    input.omtDevice = source.omtDevice;
    input.omtDeviceName = source.omtDeviceName;
    input.ndiSource = source.ndiSource;
    input.ndiUrl = source.ndiUrl;
    input.ndiLowBandwidth = source.ndiLowBandwidth;
    input.ndiAudioOnly = source.ndiAudioOnly;
    input.ndiAudio = source.ndiAudio;
    input.ndiLowLatency = source.ndiLowLatency;
    input.graphic = source.graphic;
    input.hasAudio = source.hasAudio;
    input.duration = source.duration;
    // A new source starts from the top, with no old error.
    input.playing = false;
    // Playback state is reset rather than copied, so nothing that happened to the temporary item
    // while it was being added shows on the input.
    input.completed = false;
    input.position = 0;
    input.mediaError.clear();
    input.fileMissing = false;
    // For these two types the loop setting comes with the source; for the others the input keeps
    // its own.
    if (source.type == InputType::PowerPoint || source.type == InputType::Photos)
        input.loop = source.loop;
    if (sourceTitle)
        input.title = source.title;
}

// Swaps the source of an input while its key and place in the list stay. The registered AddInput
// handler reads the new source into a temporary input, which is taken out of the list again and
// emptied into the target by takeSource. That way each form AddInput understands works here
// without a second parser.
FunctionResult changeInputSource(AreaContext& context, const FunctionCall& call)
{
    Engine& engine = context.engine();
    QString error;
    // An empty Input means the preview; a null key comes with its reason in `error`.
    const QUuid key = engine.resolveOrPreview(call.input, &error);
    if (key.isNull())
        return FunctionResult::failure(error);
    const InputItem* input = context.input(key);
    if (input->type == InputType::Virtual || input->type == InputType::Mix)
        return FunctionResult::failure(
            QStringLiteral("Input %1 has no source to change.").arg(engine.numberOf(key)));
    QString value = call.value.trimmed();
    if (value.isEmpty())
        return FunctionResult::failure(
            QStringLiteral("Value must be the new source (AddInput form, e.g. Video|C:\\clip.mp4)."));
    // The part before the first "|" is tested, and without a "|" that is the whole value, so a
    // bare "Mix" is refused too.
    if (value.section(QLatin1Char('|'), 0, 0).trimmed().compare(QLatin1String("Mix"), Qt::CaseInsensitive) == 0)
        return FunctionResult::failure(QStringLiteral("A Mix is not a source."));
    // A bare source is read as the type the input has now: "C:\new.mp4" on a Video input becomes
    // "Video|C:\new.mp4".
    if (!value.contains(QLatin1Char('|')))
        value = sourceWord(input->type) + QLatin1Char('|') + value;

    // The copy keeps the rest of the call, untrustedPeer included, so AddInput judges the same
    // caller. Input is cleared because it names the target here, not anything AddInput should act
    // on.
    FunctionCall add = call;
    add.function = QStringLiteral("AddInput");
    add.value = value;
    add.input.clear();

    // Preview, program and the last added key are kept so they can be put back after the temporary
    // input is gone; otherwise they could go on naming a key that is no longer in the list.
    SwitcherState& state = context.mutableState();
    const QUuid preview = state.preview;
    const QUuid program = state.program;
    const QUuid lastAdded = engine.lastAddedKey();
    QSet<QUuid> before;
    for (const InputItem& item : std::as_const(state.inputs))
        before.insert(item.key);

    const FunctionEntry* entry = engine.findRegistryEntry(QStringLiteral("addinput"));
    if (!entry || !entry->handler)
        return FunctionResult::failure(QStringLiteral("No suitable Function could be found."));
    // The handler is copied out of the entry, so the call does not depend on the table's entry
    // while it runs.
    const FunctionHandler addInput = entry->handler;
    // Listeners must not hear of an input that is about to vanish. blockSignals answers the
    // earlier state, and putting that back instead of false respects a block that was already in
    // force.
    const bool wasBlocked = engine.blockSignals(true);
    const FunctionResult added = addInput(add);
    engine.blockSignals(wasBlocked);
    if (!added.ok)
        return added;

    // Every input the call added is taken off again, whatever it added.
    QList<InputItem> taken;
    // Walking from the end means takeAt(i) does not shift the indexes still to come, and prepend
    // restores the order of adding. With A and B known and C added, i = 2 takes C out, then B and
    // A stay.
    for (qsizetype i = state.inputs.size() - 1; i >= 0; --i) {
        if (!before.contains(state.inputs.at(i).key))
            taken.prepend(state.inputs.takeAt(i));
    }
    state.preview = preview;
    state.program = program;
    context.setLastAddedKey(lastAdded);
    // Only exactly one new input can become the source. The list has been altered and put back
    // with signals blocked, so inputsDirty is called on this way out as well.
    if (taken.size() != 1) {
        context.inputsDirty();
        return FunctionResult::failure(QStringLiteral("The new source could not be read."));
    }
    // Looked up afresh by key, because the list has grown and shrunk since `input` was fetched and
    // the old pointer may no longer hold.
    InputItem* target = context.mutableInput(key);
    // The secrets of a source a caller on the network gave are its own,
    // under the input's names now: a source whose secrets its part cannot
    // hold is refused.
    if (call.untrustedPeer && taken.first().type == InputType::Stream
        && !platform::net::mayNoteCallerSecrets(
            {preset::passphraseSecretName(*target), preset::addressPasswordSecretName(*target)})) {
        context.inputsDirty();
        return FunctionResult::failure(platform::net::callerSecretsFullMessage());
    }
    // The secret names are built from the target, not the temporary item, and checked before this
    // point, so a stream refused there leaves the target untouched.
    takeSource(*target, taken.first());
    // This runs after the take because it reads the secrets from the target, which holds the new
    // source's settings only now.
    if (call.untrustedPeer && !preset::noteCallerStreamSecrets(*target)) {
        context.inputsDirty();
        return FunctionResult::failure(platform::net::callerSecretsFullMessage());
    }
    context.inputsDirty();
    return FunctionResult::success();
}

// --- AddInput: system and application sound -------------------------------------------

// Answers nullopt for a value that is not a system or application sound.
std::optional<FunctionResult> addSoundCapture(AreaContext& context, const QString& value)
{
    // Nullopt sends the call on to the earlier AddInput handler. Once the value is known to be one
    // of these two sounds, a mistake in it is answered as a failure here instead. "Audio|System
    // Audio" is taken; "Audio" followed by any other device name is passed on.
    const QStringList parts = value.split(QLatin1Char('|'));
    if (parts.size() < 2 || !isAnyWord(parts.at(0).trimmed(), {"AudioInput", "Audio", "AudioCapture"}))
        return std::nullopt;
    const QString what = parts.at(1).trimmed();
    const bool system = isAnyWord(what, {"System Audio"});
    if (!system && !isAnyWord(what, {"Application Audio"}))
        return std::nullopt;

    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::AudioInput;
    item.hasAudio = true;
    if (system) {
        item.deviceId = systemAudioDeviceId();
        item.deviceName = item.title = QStringLiteral("System Audio");
        return context.appendNewInput(std::move(item));
    }

    // value(2) answers an empty string when the part is absent, so a missing process and a blank
    // one end in the same failure.
    const QString process = parts.value(2).trimmed();
    if (process.isEmpty())
        return FunctionResult::failure(
            QStringLiteral("Application Audio needs a process: AudioInput|Application Audio|<pid or exe name>."));
    // Digits mean a process id, anything else a name, and this shifts the later parts.
    // "1234|player.exe|Music" has the name second and the description third; "player.exe|Music"
    // has the description second.
    bool isNumber = false;
    const qint64 pid = process.toLongLong(&isNumber, 10);
    QString name;
    QString description;
    if (isNumber) {
        // Zero must be refused here because processId 0 below stands for a process given by name
        // alone.
        if (pid <= 0)
            return FunctionResult::failure(QStringLiteral("Invalid process id: %1").arg(process));
        name = parts.value(3).trimmed();
        description = parts.value(4).trimmed();
    } else {
        name = process;
        description = parts.value(3).trimmed();
    }
    // A colon marks a full path, of which only the last part is kept: "C:\Apps\player.exe" becomes
    // "player.exe".
    if (name.contains(QLatin1Char(':'))) {
        static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
        name = name.section(separators, -1);
    }
    const qint64 processId = isNumber ? pid : 0;
    // The shown text loses the extension while the device id keeps the full name. "player.exe"
    // shows as "player"; a bare id of 1234 has no name and shows as "PID 1234".
    QString shown = name;
    if (shown.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        shown.chop(4);
    if (shown.isEmpty())
        shown = QStringLiteral("PID %1").arg(processId);
    item.deviceId = applicationAudioDeviceId(processId, name);
    item.title = shown;
    // With the description "Music" the device name reads "player - Music", while the title stays
    // "player".
    item.deviceName = description.isEmpty() ? shown : QStringLiteral("%1 - %2").arg(shown, description);
    return context.appendNewInput(std::move(item));
}

// --- Stinger1 ... Stinger8: title stingers --------------------------------------------------

FunctionResult titleStinger(AreaContext& context, const TemplateLookup& lookup, MixOverlays& mixOverlays, int n,
                            const FunctionHandler& previous, const FunctionCall& call)
{
    // The stingers' overlay slots follow the switched overlays, so n = 1 is index
    // kSwitchedOverlays.
    const std::size_t k = std::size_t(kSwitchedOverlays + n - 1);
    const QUuid stingerKey = context.state().overlaySettings[k].stingerInput;
    const std::optional<TitleTemplateInfo> title = titleTemplateOf(lookup, context.input(stingerKey));
    // The earlier handler gets the call unchanged while a transition runs, when the channel's
    // input has no title template, or when its in animation has no length to cut at.
    if (context.state().transition.running || !title || title->inDurationMs < 1)
        return previous(call);

    // The stinger runs with the template's lengths; the channel's own
    // settings come back whatever the result.
    OverlaySettings& settings = context.mutableState().overlaySettings[k];
    const int cutPoint = settings.stingerCutPoint;
    const int autoOff = settings.autoOff;
    // The cut falls where the in animation ends, and the overlay stays long enough for the out
    // animation too. With 500 ms in and 300 ms out the cut is at 500 and the overlay goes off at
    // 900; an out length of 0 counts as 1 and gives 601.
    settings.stingerCutPoint = title->inDurationMs;
    settings.autoOff = title->inDurationMs + std::max(title->outDurationMs, 1) + 100;
    const FunctionResult result = previous(call);
    // The state is fetched again since the handler has just run and may have changed it. Both
    // settings go back before the result is looked at, so a failed call restores them as well.
    OverlaySettings& after = context.mutableState().overlaySettings[k];
    after.stingerCutPoint = cutPoint;
    after.autoOff = autoOff;

    // The animation starts only if the stinger really is on its overlay now; a queued call or
    // another input in the slot leaves the title alone.
    if (result.ok && !result.queued && context.state().overlays[k].key == stingerKey) {
        // One time reading serves both the start and the out time, so they cannot drift apart:
        // started at 10000 with 500 ms in, the out time is 10500.
        const qint64 now = context.now();
        startTitleAnimation(*context.mutableInput(stingerKey), TitleAnim::In, title->inDurationMs, now);
        mixOverlays.setStingerOutAt(n, now + title->inDurationMs);
        context.changed(true);
    }
    return result;
}

} // namespace

bool mayMoveStream(const InputItem& item, const SourceParams& next, bool stored)
{
    // Both sides are judged by the address planStream would open, so a change of host, port or
    // stream type counts as far as it alters that address.
    const media::StreamOpenPlan after = media::planStream(next);
    QList<platform::net::KeptSecret> secrets;
    // The current and the next passphrase go in under the same name, since either may be the one
    // that is kept.
    if (after.srt) {
        const QString name = preset::passphraseSecretName(item);
        secrets = {{name, item.sourceParams.srtPassphrase}, {name, next.srtPassphrase}};
    }
    // streamProperty passes false here, because an address given in a live call brings its own
    // password.
    if (stored)
        secrets.append(
            {preset::addressPasswordSecretName(item), QUrl(next.url.trimmed(), QUrl::TolerantMode).password()});
    return platform::net::mayMoveSecrets(QUrl(media::planStream(item.sourceParams).url), QUrl(after.url), secrets);
}

QString setStreamProperty(SourceParams& params, const QString& property, const QString& value)
{
    // Property names match in any case. Each branch writes its member only once the value has
    // passed, so a failure leaves params alone.
    const auto is = [&property](const char* name) { return property.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Url")) {
        if (value.isEmpty())
            return QStringLiteral("Value must be \"Url,<address>\".");
        params.url = value;
    } else if (is("StreamType")) {
        static const char* const types[] = {"RTSP over UDP",
                                            "RTSP over TCP",
                                            "Transport Stream over UDP",
                                            "Transport Stream over TCP",
                                            "Transport Stream over TCP Pull",
                                            "VLC",
                                            "URL",
                                            "SRT (Caller)",
                                            "SRT (Listener)",
                                            "SRT (Rendezvous)"};
        // The list's spelling is stored, not the caller's: "srt (caller)" is kept as "SRT
        // (Caller)", so streamType set here is one of these exact texts.
        const auto found = std::find_if(std::begin(types), std::end(types), [&value](const char* type) {
            return value.compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
        });
        if (found == std::end(types))
            return QStringLiteral("Unknown stream type: %1").arg(value);
        params.streamType = QLatin1String(*found);
    } else if (is("Buffer")) {
        if (!readRange(value, 0, 5000, &params.bufferMs))
            return QStringLiteral("Buffer must be 0-5000 ms.");
    } else if (is("LowLatency")) {
        if (!readTruth(value, &params.lowLatency))
            return QStringLiteral("LowLatency must be True or False.");
    } else if (is("Host")) {
        // The host is taken unchecked and may be empty, which clears it; StreamId below works the
        // same way.
        params.srtHost = value;
    } else if (is("Port")) {
        if (!readRange(value, 1, 65535, &params.srtPort))
            return QStringLiteral("Port must be 1-65535.");
    } else if (is("Latency")) {
        if (!readRange(value, 0, 10000, &params.srtLatencyMs))
            return QStringLiteral("Latency must be 0-10000 ms.");
    } else if (is("DecoderDelay")) {
        if (!readRange(value, 0, 10000, &params.srtDecoderDelayMs))
            return QStringLiteral("DecoderDelay must be 0-10000 ms.");
    } else if (is("StreamId")) {
        params.srtStreamId = value;
    } else if (is("Passphrase")) {
        // Empty is allowed and removes the passphrase. Otherwise 10 and 79 characters still pass,
        // while 9 and 80 do not.
        if (!value.isEmpty() && (value.size() < 10 || value.size() > 79))
            return QStringLiteral("An SRT passphrase has 10-79 characters.");
        params.srtPassphrase = value;
    } else if (is("KeyLength")) {
        // Read into a local so that a whole number that is not a permitted length, such as 20,
        // never reaches params.
        int length = 0;
        if (!readInteger(value, &length) || (length != 16 && length != 24 && length != 32))
            return QStringLiteral("KeyLength must be 16, 24 or 32.");
        params.srtKeyLength = length;
    } else if (is("HardwareDecoder")) {
        if (!readTruth(value, &params.hardwareDecoder))
            return QStringLiteral("HardwareDecoder must be True or False.");
    } else if (is("AudioTrack")) {
        if (!readRange(value, 0, 8, &params.audioTrack))
            return QStringLiteral("AudioTrack must be 0 (All) or 1-8.");
    } else if (is("BindAddress")) {
        if (!value.isEmpty() && !isIpAddress(value))
            return QStringLiteral("BindAddress must be an IP address (empty = every adapter).");
        params.bindAddress = value;
    } else {
        return QStringLiteral("Unknown stream property: %1").arg(property);
    }
    // An empty text means success, so every refusal above must carry a message.
    return QString();
}

TitleField* titleFieldOfCall(AreaContext& context, const FunctionCall& call, FunctionResult* failure, InputItem** item)
{
    InputItem* title = inputOfKind(context, call, InputType::Title, "Input %1 is not a title.", failure);
    if (!title)
        return nullptr;
    // Set as soon as the title is found, so *item is filled even when the field lookup below then
    // fails.
    if (item)
        *item = title;
    const QString name = call.selectedName.trimmed();
    // The loop runs by reference because the answer points into the title's own field list; it
    // must not be held across a change to that list. If two fields share a name, the first one is
    // answered.
    for (TitleField& candidate : title->titleData.fields) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    *failure = FunctionResult::failure(QStringLiteral("Title field not found: %1").arg(call.selectedName));
    return nullptr;
}

void registerExtrasFunctions(FunctionTable& table, AreaContext& context, const TemplateLookup& lookup,
                             const DataBindings& dataBindings,
                             MixOverlays& mixOverlays)
{
    // The handlers keep pointers, so all four objects must outlive the table's use of them.
    // Copying dataBindings instead would freeze whatever was installed at registration.
    AreaContext* c = &context;
    const TemplateLookup* templates = &lookup;
    const DataBindings* bindings = &dataBindings;
    MixOverlays* mixes = &mixOverlays;
    table.add(FunctionGroup::Extras, QStringLiteral("SetTitleDataFormatType"),
              [c, bindings](const FunctionCall& call) { return setTitleDataFormatType(*c, *bindings, call); });
    table
        .add(FunctionGroup::Extras, QStringLiteral("SetStreamProperty"),
             [c](const FunctionCall& call) { return streamProperty(*c, call); })
        .carries(Parameter::Value, CarriesSource);
    table
        .add(FunctionGroup::Extras, QStringLiteral("ChangeInputSource"),
             [c](const FunctionCall& call) { return changeInputSource(*c, call); })
        .carries(Parameter::Value, CarriesSource | CarriesText);

    // AddInput must already be in the table, or the sound captures are not registered at all. The
    // earlier handler is copied into the lambda, so it survives its entry being replaced.
    if (const FunctionEntry* entry = table.find(QStringLiteral("addinput"))) {
        table.add(
            FunctionGroup::Extras, QStringLiteral("AddInput"),
            [c, previous = entry->handler](const FunctionCall& call) {
                // A failure from addSoundCapture is also a filled optional and ends the call; only
                // nullopt reaches the earlier handler.
                if (std::optional<FunctionResult> added = addSoundCapture(*c, call.value))
                    return *added;
                return previous(call);
            },
            entry->transition, FunctionTable::Replaces);
    }

    for (int n = 1; n <= MixOverlays::kStingers; ++n) {
        const QString name = QStringLiteral("Stinger%1").arg(n);
        // Entries are looked up in lower case, "stinger1" for Stinger1. A stinger that nobody
        // registered has no handler to wrap and is skipped.
        const FunctionEntry* entry = table.find(name.toLower());
        if (!entry)
            continue;
        table.add(
            FunctionGroup::Extras, name,
            [c, templates, mixes, n, previous = entry->handler](const FunctionCall& call) {
                return titleStinger(*c, *templates, *mixes, n, previous, call);
            },
            true, FunctionTable::Replaces);
    }
}

} // namespace tolv::extras
