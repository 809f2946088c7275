/*
 * Registers the area's audio functions and implements those for AI roles, the AI switch and the
 * pick of capture channels. Text values are parsed first, then the change is made on the input
 * item, mostly through the engine's withAudio. AddInput is wrapped rather than rewritten: the
 * wrapper removes its own field, calls the held handler and then sets the pick on the input just
 * added. Order matters in registerFunctions, since the wrapper needs an AddInput entry already in
 * the table.
 */
#include "audio/audioarea.h"

#include "audio/aiaudioconfig.h"
#include "audio/outputaudiofunctions.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

namespace tolv::audio {

namespace {

// Used for the error text; the numbers accepted are decided in AudioRole::parse, so the two must
// agree.
constexpr int kMicRoles = 10;
const QLatin1String kChannelsField("Channels=");

bool isAudioDeviceKind(const QString& kind)
{
    return kind.compare(QLatin1String("AudioInput"), Qt::CaseInsensitive) == 0
        || kind.compare(QLatin1String("AudioCapture"), Qt::CaseInsensitive) == 0;
}

} // namespace

void AudioArea::registerFunctions(FunctionTable& table)
{
    registerAudioFunctions(table);

    Engine* const engine = &context_.engine();
    // Holds the table by reference and is used during registration, whereas the handlers outlive
    // this call and so capture engine, mode or this by value.
    auto reg = [&table](const char* name, FunctionHandler handler) {
        table.add(FunctionGroup::AiAudio, QLatin1String(name), std::move(handler));
    };
    // -1 flips the switch, 0 clears it, 1 sets it.
    auto aiSwitch = [engine](int mode) {
        return [engine, mode](const FunctionCall& call) {
            return engine->withAudio(call, [mode](InputItem& item) {
                item.aiAudio = mode < 0 ? !item.aiAudio : mode == 1;
                return FunctionResult::success();
            });
        };
    };

    reg("SetAudioRole", [this](const FunctionCall& call) { return setAudioRole(call); });
    reg("AudioAI", aiSwitch(-1));
    reg("AudioAIOn", aiSwitch(1));
    reg("AudioAIOff", aiSwitch(0));
    reg("SetAudioInputChannels", [this](const FunctionCall& call) { return setAudioInputChannels(call); });

    // Wraps the AddInput handler registered so far (the engine's, or an
    // earlier area's wrapper); areas registered later may wrap this one.
    if (const FunctionEntry* entry = table.find(QStringLiteral("addinput")); entry && entry->handler) {
        // Copied, since the wrapper needs the earlier handler after its table entry has been
        // replaced.
        FunctionHandler held = entry->handler;
        table.add(
            FunctionGroup::AiAudio, entry->name,
            [this, held](const FunctionCall& call) { return addInput(call, held); }, entry->transition,
            FunctionTable::Replaces);
    }

    // SetOutputAudioProperty, in the second audio group.
    registerAudio2Functions(table, *engine);
}

FunctionResult AudioArea::setAudioRole(const FunctionCall& call)
{
    // The role and its music type are checked before the input is looked up.
    AudioRole role;
    if (!AudioRole::parse(call.value, &role))
        return FunctionResult::failure(QStringLiteral("Value must be None, MIC1..MIC%1 or BGM:<type>.").arg(kMicRoles));
    if (role.kind == AudioRoleKind::Bgm) {
        const QString id = aiAudioConfig(context_.settings()).resolveBgm(role.bgmType);
        if (id.isEmpty()) {
            return FunctionResult::failure(
                QStringLiteral("Unknown BGM type: %1 (Settings > Audio > AI audio).").arg(role.bgmType));
        }
        // Stores the id instead of the text typed, so the role survives a later renaming of the
        // type.
        role.bgmType = id;
    }
    return context_.engine().withAudio(call, [role](InputItem& item) {
        item.audioRole = role;
        return FunctionResult::success();
    });
}

FunctionResult AudioArea::setAudioInputChannels(const FunctionCall& call)
{
    DeviceChannels channels;
    if (!DeviceChannels::parse(call.value, &channels)) {
        return FunctionResult::failure(
            QStringLiteral("Value must be a channel pair 1+2, 3+4, ... or one channel 1, 2, ..."));
    }
    Engine& engine = context_.engine();
    return engine.withAudio(call, [&engine, channels](InputItem& item) {
        // Checked inside the callback because the answer depends on the input, which is known
        // there.
        if (!hasSelectableDeviceChannels(item)) {
            return FunctionResult::failure(
                QStringLiteral("Input %1 is not an audio capture device.").arg(engine.numberOf(item.key)));
        }
        item.deviceChannels = channels;
        return FunctionResult::success();
    });
}

FunctionResult AudioArea::addInput(const FunctionCall& call, const FunctionHandler& held)
{
    QStringList fields = call.value.split(QLatin1Char('|'));
    // At least three fields are required: "AudioInput|Mic|Channels=3+4" matches, while
    // "AudioInput|Channels=1+2" goes to the held handler unchanged.
    const bool withChannels = fields.size() >= 3 && isAudioDeviceKind(fields.first().trimmed())
        && fields.last().trimmed().startsWith(kChannelsField, Qt::CaseInsensitive);
    if (!withChannels)
        return held(call);

    DeviceChannels channels;
    // takeLast both reads the field and removes it, leaving "AudioInput|Mic" for the held handler;
    // mid drops the prefix and leaves "3+4". A bad pick fails here, before an input has been
    // added.
    if (!DeviceChannels::parse(fields.takeLast().trimmed().mid(kChannelsField.size()), &channels)) {
        return FunctionResult::failure(
            QStringLiteral("Channels must be a channel pair 1+2, 3+4, ... or one channel 1, 2, ..."));
    }
    FunctionCall inner = call;
    inner.value = fields.join(QLatin1Char('|'));
    // Comparing this key before and after the held call tells whether an input was added; without
    // that check the pick could land on an older input.
    const QUuid addedBefore = context_.engine().lastAddedKey();
    const FunctionResult result = held(inner);
    const QUuid key = context_.engine().lastAddedKey();
    if (!result.ok || key == addedBefore)
        return result;
    // A system or application sound capture keeps its default pair.
    InputItem* added = context_.mutableInput(key);
    if (added && hasSelectableDeviceChannels(*added)) {
        added->deviceChannels = channels;
        context_.inputsDirty();
    }
    return result;
}

} // namespace tolv::audio
