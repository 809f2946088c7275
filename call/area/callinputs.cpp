/*
 * Builds new call inputs from a type word and a list of options separated by "|", and holds the
 * value rules that the call functions share with it. addInputCall picks one of two builders by the
 * type word; each gathers the options in local settings, checks them against the existing inputs
 * and fills the item as its last step, so a refused list leaves the item unfilled. In the other
 * direction reportCallStatus takes a call's new status into its input, signals a connection made
 * or lost and keeps an automatic title up to date.
 */
#include "call/area/callinputs.h"

#include "call/area/callchoices.h"
#include "call/area/callpreset.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/model/inputitem.h"
#include "engine/preset/presetsecrets.h"
#include "engine/valuetext.h"
#include "callers/secretdestination.h"
#include "platform/textcut.h"

namespace tolv::call {

namespace {

// Plain and remote exclude each other and together cover the call inputs. The limit is counted for
// each group on its own, so a full set of calls does not block a remote camera.
bool isPlainCall(const InputItem& item)
{
    return item.type == InputType::VideoCall && item.call.remote.isEmpty();
}

bool isRemote(const InputItem& item)
{
    return item.type == InputType::VideoCall && !item.call.remote.isEmpty();
}

int countInputs(const QList<InputItem>& inputs, bool (*test)(const InputItem&))
{
    int n = 0;
    for (const InputItem& item : inputs) {
        if (test(item))
            ++n;
    }
    return n;
}

// One part of an option list: "key=value" (both trimmed) or a bare word.
struct OptionPart {
    // The untrimmed meaning is kept for error texts: whole is the complete part. For a bare word
    // key holds that same text and value stays empty, so keyed is what tells "Connect" from
    // "Connect=".
    QString whole;
    QString key;
    QString value;
    bool keyed = false;
};

// Splits at the first equals sign only: "Connect|Name = Anna|Address=x=1" gives the bare word
// Connect, then Name with "Anna", then Address with "x=1". Empty parts between two bars are
// dropped, and a repeated option stays in the list, so the later one wins in the builders.
QList<OptionPart> optionParts(const QString& value)
{
    QList<OptionPart> parts;
    for (const QString& raw : value.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        OptionPart part;
        part.whole = raw.trimmed();
        const qsizetype equals = part.whole.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            part.keyed = true;
            part.key = part.whole.left(equals).trimmed();
            part.value = part.whole.mid(equals + 1).trimmed();
        } else {
            part.key = part.whole;
        }
        parts.append(part);
    }
    return parts;
}

QString limitMessage(bool remote)
{
    return remote ? QStringLiteral("Up to %1 remote camera / screen inputs can be open at once.").arg(kCallLimit)
                  : QStringLiteral("Up to %1 video call inputs can be open at once.").arg(kCallLimit);
}

// Starts the input with a blank status and sets title and autoTitle to the same text. That
// equality is what lets reportCallStatus rename the input later; with a different title it would
// be taken for one the user chose.
void fillItem(InputItem& item, CallSettings settings, const QString& title)
{
    settings.runtime = CallRuntime();
    settings.autoTitle = title;
    item.type = InputType::VideoCall;
    item.title = title;
    item.call = std::move(settings);
    item.hasAudio = true;
}

// Returns true on every path, because the type word was recognised. Success or refusal is told by
// error alone.
bool addPlainCall(const AreaContext& context, const QString& value, InputItem& item, QString& error)
{
    const QList<InputItem>& inputs = context.state().inputs;
    if (countInputs(inputs, isPlainCall) >= kCallLimit) {
        error = limitMessage(false);
        return true;
    }

    CallSettings settings;
    // Bandwidth is common to the plain calls, so a new one takes it from the first that exists. A
    // Bandwidth option replaces it and is then carried to the others at the end.
    for (const InputItem& other : inputs) {
        if (isPlainCall(other)) {
            settings.bandwidth = other.call.bandwidth;
            break;
        }
    }
    bool passwordGiven = false;
    bool bandwidthGiven = false;
    const auto unknown
        = [&error](const OptionPart& part) { error = QStringLiteral("Unknown video call option: %1").arg(part.whole); };

    for (const OptionPart& part : optionParts(value)) {
        const QString& v = part.value;
        if (!part.keyed) {
            // The two mode words are tried before the password rule, and any other bare word that
            // passes the rule is taken as the password. Switches must therefore be written with a
            // value, as in "LowLatency=1".
            if (isAnyWord(part.key, {"Connect"})) {
                settings.mode = true;
            } else if (isAnyWord(part.key, {"Host"})) {
                settings.mode = false;
            } else if (validPassword(part.key)) {
                settings.password = part.key;
                passwordGiven = true;
            } else {
                unknown(part);
                return true;
            }
            continue;
        }
        if (isAnyWord(part.key, {"Password"})) {
            if (!validPassword(v)) {
                error = QStringLiteral("Password must be 8-32 letters or digits.");
                return true;
            }
            settings.password = v;
            passwordGiven = true;
        } else if (isAnyWord(part.key, {"VideoSource"})) {
            // Assigned before it is checked, which does no harm: settings is local and is dropped
            // when the list is refused. Adding an input is the one place where None is accepted as
            // a video source.
            settings.videoSource = canonicalVideoSource(v, true);
            if (settings.videoSource.isEmpty()) {
                error = QStringLiteral("VideoSource must be Output1-Output4 or None.");
                return true;
            }
        } else if (isAnyWord(part.key, {"AudioSource"})) {
            settings.audioSource = canonicalAudioSource(v);
            if (settings.audioSource.isEmpty()) {
                error = QStringLiteral("AudioSource must be Master, Headphones or BusA-BusG.");
                return true;
            }
        } else if (isAnyWord(part.key, {"Bandwidth"})) {
            const BandwidthPreset* preset = findBandwidth(v);
            if (!preset) {
                error = QStringLiteral("Unknown bandwidth: %1").arg(v);
                return true;
            }
            settings.bandwidth = preset->name;
            bandwidthGiven = true;
        } else if (isAnyWord(part.key, {"RemoteBandwidth"})) {
            if (!parseRemoteBandwidth(v, settings.remoteBandwidth)) {
                error = QStringLiteral("RemoteBandwidth must be Auto or 100-20000 (kbps).");
                return true;
            }
        } else if (isAnyWord(part.key, {"Mode"})) {
            if (isAnyWord(v, {"Host"})) {
                settings.mode = false;
            } else if (isAnyWord(v, {"Connect"})) {
                settings.mode = true;
            } else {
                error = QStringLiteral("Mode must be Host or Connect.");
                return true;
            }
        } else if (isAnyWord(part.key, {"Address"})) {
            // Taken as written. Whether an address is needed depends on the mode, which may come
            // later in the list, so that is decided after the loop.
            settings.connectAddress = v;
        } else if (isAnyWord(part.key, {"Name"})) {
            settings.connectName = v;
        } else {
            bool* flag = isAnyWord(part.key, {"P2POnly"})    ? &settings.p2pOnly
                : isAnyWord(part.key, {"DebugLogging"})      ? &settings.debugLogging
                : isAnyWord(part.key, {"LowLatency"})        ? &settings.lowLatency
                : isAnyWord(part.key, {"BlankOnDisconnect"}) ? &settings.blankOnDisconnect
                                                             : nullptr;
            // An unknown name and a bad value share one refusal, which quotes the whole part. The
            // order matters: flag must be tested for null before it is dereferenced.
            if (!flag || !parseCallFlag(v, *flag)) {
                unknown(part);
                return true;
            }
        }
    }

    // Also covers an audio source that was not given, since the default is tested too. The
    // assignment clears error when there is nothing to refuse.
    error = disabledBusRefusal(context.engine(), settings.audioSource);
    if (!error.isEmpty())
        return true;
    // After the loop, so the order of the options does not matter:
    // "Address=x|Password=abcd1234|Connect" means the same with Connect first.
    if (settings.mode) {
        if (settings.connectAddress.isEmpty() || settings.password.isEmpty()) {
            error = QStringLiteral("Connect to Call needs Address and Password.");
            return true;
        }
    } else if (passwordGiven) {
        // Only a hosting input needs a password of its own, as it has to tell the rooms apart. A
        // connecting one carries the password of a host elsewhere, which may well equal one used
        // here.
        if (callPasswordInUse(inputs, settings.password)) {
            error = QStringLiteral("Another call input already uses this password.");
            return true;
        }
    } else {
        do {
            settings.password = newPassword();
        } while (callPasswordInUse(inputs, settings.password));
    }

    // The password a caller on the network without the API password gives
    // (its input is held from the start) is that caller's own, while the
    // input is there; one its device's part of the notes cannot hold is
    // refused.
    if (settings.mode && item.elsewhereOnly
        && !platform::net::noteCallerSecret(preset::callPasswordSecretName(item), settings.password,
                                            preset::inputSecretHolder(item.key))) {
        error = platform::net::callerSecretsFullMessage();
        return true;
    }
    // Comes after the last refusal, so a list that is turned down has changed no other input.
    if (bandwidthGiven) {
        // Keys are collected first and the inputs changed afterwards, because mutableInput gives
        // write access to the very list this loop walks and could invalidate its iterators.
        QList<QUuid> plain;
        for (const InputItem& other : inputs) {
            if (isPlainCall(other) && other.call.bandwidth != settings.bandwidth)
                plain.append(other.key);
        }
        for (const QUuid& key : plain)
            context.mutableInput(key)->call.bandwidth = settings.bandwidth;
    }
    // Must stay last: the settings are moved out here, and the loop above still reads the
    // bandwidth.
    fillItem(item, std::move(settings), connectBrand());
    return true;
}

// kindWord is only a starting value: RemoteCamera with the option "Kind=Screen" becomes a screen
// input. It is empty for the general type words, which then need the kind among the options. Like
// addPlainCall, it returns true throughout and reports through error.
bool addRemote(const AreaContext& context, const QString& kindWord, const QString& value, InputItem& item,
               QString& error)
{
    const QList<InputItem>& inputs = context.state().inputs;
    CallSettings settings;
    // A remote input has no return feed of the call kind; what it sends back is set by
    // remoteReturn. It counts as hosting, which puts its token under the same uniqueness rule as
    // the passwords of hosted calls.
    settings.videoSource = QStringLiteral("None");
    settings.mode = false;
    QString kind = kindWord;
    QString network = QStringLiteral("Auto");
    // Kept as raw text until the loop is over, since the valid qualities depend on the kind and
    // Kind may follow Quality.
    QString quality;
    bool audioGiven = false;
    bool tokenGiven = false;
    const auto unknown = [&error](const OptionPart& part) {
        error = QStringLiteral("Unknown remote source option: %1").arg(part.whole);
    };

    for (const OptionPart& part : optionParts(value)) {
        const QString& v = part.value;
        if (!part.keyed) {
            // A bare word can be a kind or a network, and the kind is tried first. Unlike in
            // addPlainCall, a bare word is never taken as the token, which needs "Token=" or
            // "Password=".
            if (const QString k = canonicalRemoteKind(part.key); !k.isEmpty()) {
                kind = k;
            } else if (const QString n = canonicalNetwork(part.key); !n.isEmpty()) {
                network = n;
            } else {
                unknown(part);
                return true;
            }
            continue;
        }
        if (isAnyWord(part.key, {"Kind", "Source"})) {
            kind = canonicalRemoteKind(v);
            if (kind.isEmpty()) {
                error = QStringLiteral("Kind must be Camera, Screen or PhoneScreen.");
                return true;
            }
        } else if (isAnyWord(part.key, {"Network", "Connection"})) {
            network = canonicalNetwork(v);
            if (network.isEmpty()) {
                error = QStringLiteral("Network must be Auto, Lan or External.");
                return true;
            }
        } else if (isAnyWord(part.key, {"Quality"})) {
            quality = v;
        } else if (isAnyWord(part.key, {"Audio"})) {
            if (!parseCallFlag(v, settings.remoteAudio)) {
                unknown(part);
                return true;
            }
            // Remembers that the choice was made, because the default set below depends on the
            // kind and would otherwise overwrite an "Audio=0" on a camera.
            audioGiven = true;
        } else if (isAnyWord(part.key, {"Return", "ReturnView"})) {
            if (!resolveRemoteReturn(inputs, v, settings.remoteReturn, settings.remoteReturnInput)) {
                error = QStringLiteral("Return must be Program, Preview, None or Input:<input>.");
                return true;
            }
        } else if (isAnyWord(part.key, {"Token", "Password"})) {
            if (!validPassword(v)) {
                error = QStringLiteral("Token must be 8-32 letters or digits.");
                return true;
            }
            settings.password = v;
            tokenGiven = true;
        } else if (isAnyWord(part.key, {"Device"})) {
            if (!validDeviceId(v)) {
                error = QStringLiteral("Device must be a paired device id (pd_...).");
                return true;
            }
            settings.remoteDevice = v;
        } else if (isAnyWord(part.key, {"DeviceName"})) {
            // Never refused: runs of white space are collapsed and a long name is cut instead.
            settings.remoteDeviceName = platform::cutShownText(v.simplified(), 40);
        } else {
            bool* flag = isAnyWord(part.key, {"DebugLogging"}) ? &settings.debugLogging
                : isAnyWord(part.key, {"LowLatency"})          ? &settings.lowLatency
                                                               : nullptr;
            if (!flag || !parseCallFlag(v, *flag)) {
                unknown(part);
                return true;
            }
        }
    }

    if (kind.isEmpty()) {
        error = QStringLiteral("Kind must be Camera, Screen or PhoneScreen.");
        return true;
    }
    // A device can feed one input only, and the refusal names the input that has it. Without a
    // device there is nothing to compare, so several inputs may have an empty one.
    if (!settings.remoteDevice.isEmpty()) {
        for (const InputItem& other : inputs) {
            if (other.type == InputType::VideoCall && other.call.remoteDevice == settings.remoteDevice) {
                error = QStringLiteral("This device is already input %1.").arg(other.title);
                return true;
            }
        }
    }
    if (countInputs(inputs, isRemote) >= kCallLimit) {
        error = limitMessage(true);
        return true;
    }
    settings.remote = kind;
    settings.network = network;
    // No quality given yields the kind's default, so an empty result means that the given one does
    // not fit the kind. "Quality=720p" is fine for Camera and refused for the screens.
    settings.quality = canonicalRemoteQuality(kind, quality);
    if (settings.quality.isEmpty()) {
        error = kind == QLatin1String("Camera") ? QStringLiteral("Quality must be 720p or 1080p.")
                                                : QStringLiteral("Quality must be 1080p30 or 1080p60.");
        return true;
    }
    // Sound is on by default for a camera and off for both screen kinds.
    if (!audioGiven)
        settings.remoteAudio = kind == QLatin1String("Camera");
    if (settings.remoteReturn.isEmpty())
        settings.remoteReturn = defaultRemoteReturn(kind);
    if (tokenGiven) {
        if (callPasswordInUse(inputs, settings.password)) {
            error = QStringLiteral("Another input already uses this token.");
            return true;
        }
    } else {
        // Draws again until no hosting input, call or remote, has the same text.
        do {
            settings.password = newToken();
        } while (callPasswordInUse(inputs, settings.password));
    }
    fillItem(item, std::move(settings), remoteBaseTitle(kind));
    return true;
}

} // namespace

// False means that the type is not a call type, with item and error untouched, so the caller can
// try other types. True with a text in error is a refusal. Pass an empty error in: addRemote does
// not clear it when it succeeds.
bool addInputCall(const AreaContext& context, const QString& type, const QString& value, InputItem& item,
                  QString& error)
{
    if (isAnyWord(type, {"VideoCall", "Call", "vOziCall"}))
        return addPlainCall(context, value, item, error);
    if (isAnyWord(type, {"RemoteCamera"}))
        return addRemote(context, QStringLiteral("Camera"), value, item, error);
    if (isAnyWord(type, {"RemoteScreen"}))
        return addRemote(context, QStringLiteral("Screen"), value, item, error);
    if (isAnyWord(type, {"RemotePhoneScreen"}))
        return addRemote(context, QStringLiteral("PhoneScreen"), value, item, error);
    // The general words bring no kind, so a list without one is refused in addRemote.
    if (isAnyWord(type, {"Remote", "RemoteSource"}))
        return addRemote(context, QString(), value, item, error);
    return false;
}

// Auto and "0" both give 0. Otherwise a whole number from 100 to 20000 is needed, with or without
// the unit: "2500 kbps" loses its last four characters, is trimmed and gives 2500, while "50kbps"
// gives 50 and is refused. On refusal out keeps its value, which callers rely on when they pass a
// stored field.
bool parseRemoteBandwidth(const QString& text, qint32& out)
{
    QString t = text.trimmed();
    if (isAnyWord(t, {"Auto"}) || t == QLatin1String("0")) {
        out = 0;
        return true;
    }
    if (t.endsWith(QLatin1String("kbps"), Qt::CaseInsensitive))
        t = t.chopped(4).trimmed();
    bool ok = false;
    const int kbps = t.toInt(&ok, 10);
    if (!ok || kbps < 100 || kbps > 20000)
        return false;
    out = kbps;
    return true;
}

// Connecting inputs are passed over, as their password belongs to another host. The comparison is
// exact, so "Abcd1234" and "abcd1234" are two passwords. skip leaves out the input whose own
// password is being changed.
bool callPasswordInUse(const QList<InputItem>& inputs, const QString& password, const QUuid& skip)
{
    for (const InputItem& item : inputs) {
        if (item.type == InputType::VideoCall && !item.call.mode && item.key != skip && item.call.password == password)
            return true;
    }
    return false;
}

QString disabledBusRefusal(const Engine& engine, const QString& audioSource)
{
    const int output = audioSourceOutput(audioSource);
    // Outputs 1 to 7 are the buses that can be switched off. Any other source passes, and the
    // range test also keeps such numbers away from audioBusEnabled.
    if (output < 1 || output > 7 || engine.audioBusEnabled(output))
        return QString();
    return QStringLiteral("Bus %1 is not enabled (Settings > Audio Outputs).").arg(audioBusLetter(output));
}

// value is written only when the text is accepted. Callers depend on this, since they pass the
// stored setting itself and must find it unchanged after a refusal.
bool parseCallFlag(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (isAnyWord(t, {"True"}) || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (isAnyWord(t, {"False"}) || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

void reportCallStatus(Engine& engine, const QUuid& key, const CallRuntime& runtime)
{
    InputItem* item = engine.mutableInput(key);
    // A report equal to the stored status ends here, so the service may repeat itself without
    // causing signals or redraws.
    if (!item || item->type != InputType::VideoCall || item->call.runtime == runtime)
        return;
    // Read before the status is overwritten, since the signal is sent only when the connected
    // state flips. The new status is stored before the signal, so receivers that look at the input
    // see it.
    const bool wasConnected = item->call.runtime.state == CallState::Connected;
    item->call.runtime = runtime;
    const bool connected = runtime.state == CallState::Connected;
    if (connected != wasConnected)
        emit engine.callConnectionChanged(key, connected);

    // The signal's receivers may have changed the input list: look again.
    item = engine.mutableInput(key);
    if (!item)
        return;
    // Built from the base title each time, not from the present one, so guests do not pile up.
    // With the base "Call" and the guest "Anna" it is "Call - Anna", and "Call" again once the
    // connection ends.
    QString title = baseTitle(item->call);
    const QString guest = runtime.guest.trimmed();
    if (connected && !guest.isEmpty())
        title += QStringLiteral(" - ") + guest;
    // The title follows the call only while it still equals the last automatic one. After the user
    // has renamed the input the two differ and the name is left alone.
    if (item->title == item->call.autoTitle && item->title != title) {
        item->title = title;
        // Has to change together with the title. If it kept the old text, the next report would
        // take the title for the user's and stop updating it.
        item->call.autoTitle = title;
        engine.inputsDirty();
    } else {
        // The status is new even when the title is not, so the change is still announced.
        engine.changed(true);
    }
}

} // namespace tolv::call
