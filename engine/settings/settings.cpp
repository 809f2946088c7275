/*
 * Ties store keys to the members of a Settings value in one table and builds the equality test and
 * the merge of changes on it, so a member with a row there needs no code of its own for either.
 * Both walk the rows, ask the row's accessor for a typed pointer into each value, and let one
 * helper compare what the pointers lead to. The remaining functions derive labels, names, a folder
 * and a recording setup from settings, or turn loose text into a known choice with a fallback.
 * Only the merge changes a Settings value, and the only data shared between calls are constant
 * tables.
 */
#include "engine/settings/settings.h"

#include <cmath>

#include <QtCore/QStandardPaths>

namespace tolv {

// One table entry: the store key and an accessor for the member of that key.
#define ZEVO_SETTING(key, member) \
    Settings::Field { key, [](Settings& s) -> Settings::FieldRef { return &s.member; } }

// Each row pairs a key with a lambda that captures nothing, so it converts to the plain function
// pointer in Field. The member's type picks the alternative of FieldRef, and a type FieldRef does
// not list fails to compile. A member added to Settings without a row still compiles, but
// operator== then misses differences in it and takeChanges does not carry it over.
const std::vector<Settings::Field>& Settings::fields()
{
    // Built on the first call; C++ guards the initialisation of a local static, so threads may
    // race for it. The rows hold accessors and no pointer into a particular Settings value, which
    // is why one table serves them all.
    static const std::vector<Field> table{
        ZEVO_SETTING("api/enabled", api.enabled),
        ZEVO_SETTING("api/port", api.port),
        ZEVO_SETTING("api/bindAddress", api.bindAddress),
        ZEVO_SETTING("api/username", api.username),
        ZEVO_SETTING("api/password", api.password),
        ZEVO_SETTING("api/localWithoutLogin", api.localWithoutLogin),
        ZEVO_SETTING("api/lanOnly", api.lanOnly),
        ZEVO_SETTING("api/tcpEnabled", api.tcpEnabled),
        ZEVO_SETTING("api/tcpPort", api.tcpPort),
        ZEVO_SETTING("api/tcpLanOnly", api.tcpLanOnly),
        ZEVO_SETTING("api/noLoginPages", api.noLoginPages),
        ZEVO_SETTING("tally/arduinoPins", tally.arduinoPins),
        ZEVO_SETTING("tally/radioFar", tally.radioFar),
        ZEVO_SETTING("activators/list", activators.list),
        ZEVO_SETTING("activators/devices", activators.devices),
        ZEVO_SETTING("scripting/list", scripting.list),
        ZEVO_SETTING("controllers/midiInputs", controllers.midiInputs),
        ZEVO_SETTING("controllers/gamepad", controllers.gamepad),

        ZEVO_SETTING("display/outputSize", display.outputSize),
        ZEVO_SETTING("display/frameRate", display.frameRate),
        ZEVO_SETTING("display/theme", display.theme),
        ZEVO_SETTING("ui/language", ui.language),
        ZEVO_SETTING("display/previewColour", display.previewColour),
        ZEVO_SETTING("display/outputColour", display.outputColour),
        ZEVO_SETTING("ui/categoryNames", ui.categoryNames),
        ZEVO_SETTING("display/aspect", display.aspect),
        ZEVO_SETTING("display/inputSize", display.inputSize),
        ZEVO_SETTING("display/fullscreenDisplay", display.fullscreenDisplay),
        ZEVO_SETTING("display/fullscreenPositionOn", display.fullscreenPositionOn),
        ZEVO_SETTING("display/fullscreenX", display.fullscreenX),
        ZEVO_SETTING("display/fullscreenY", display.fullscreenY),
        ZEVO_SETTING("display/fullscreenW", display.fullscreenW),
        ZEVO_SETTING("display/fullscreenH", display.fullscreenH),
        ZEVO_SETTING("display/fullscreenHideCursor", display.fullscreenHideCursor),
        ZEVO_SETTING("display/fullscreenOnTop", display.fullscreenOnTop),
        ZEVO_SETTING("display/fullscreenMinimise", display.fullscreenMinimise),

        ZEVO_SETTING("options/rovodAvurEffect", options.rovodAvurEffect),
        ZEVO_SETTING("options/rovodAvurDuration", options.rovodAvurDuration),
        ZEVO_SETTING("options/ftbDuration", options.ftbDuration),
        ZEVO_SETTING("options/autoPlayActive", options.autoPlayActive),
        ZEVO_SETTING("options/autoRestartActive", options.autoRestartActive),
        ZEVO_SETTING("options/autoPausePreview", options.autoPausePreview),
        ZEVO_SETTING("options/startAdvanced", options.startAdvanced),
        ZEVO_SETTING("options/startFullscreen", options.startFullscreen),
        ZEVO_SETTING("options/startMaximised", options.startMaximised),
        ZEVO_SETTING("options/startExternal", options.startExternal),
        ZEVO_SETTING("options/startSrt", options.startSrt),
        ZEVO_SETTING("options/rememberWindowPosition", options.rememberWindowPosition),
        ZEVO_SETTING("options/confirmRecording", options.confirmRecording),
        ZEVO_SETTING("options/confirmInputClose", options.confirmInputClose),
        ZEVO_SETTING("options/showRovodAvur", options.showRovodAvur),
        ZEVO_SETTING("options/showTransitions24", options.showTransitions24),
        ZEVO_SETTING("options/showFtb", options.showFtb),
        ZEVO_SETTING("options/showOverlayButtons", options.showOverlayButtons),
        ZEVO_SETTING("options/showTBar", options.showTBar),
        ZEVO_SETTING("options/showProductionClocks", options.showProductionClocks),
        ZEVO_SETTING("options/rovodAvurOnPreviewClick", options.rovodAvurOnPreviewClick),
        ZEVO_SETTING("options/viscaOverNdi", options.viscaOverNdi),
        ZEVO_SETTING("options/tbarTriggers", options.tbarTriggers),
        ZEVO_SETTING("options/controlSurface", options.controlSurface),
        ZEVO_SETTING("options/controllerPlugAndPlay", options.controllerPlugAndPlay),
        ZEVO_SETTING("options/dataSourcesGlobal", options.dataSourcesGlobal),
        ZEVO_SETTING("options/multipleInstances", options.multipleInstances),
        ZEVO_SETTING("update/checkOnStartup", update.checkOnStartup),

        ZEVO_SETTING("audio/ftbIncludesAudio", audio.ftbIncludesAudio),
        ZEVO_SETTING("audio/autoMixing", audio.autoMixing),
        ZEVO_SETTING("audio/showMasterMeter", audio.showMasterMeter),
        ZEVO_SETTING("audio/showInputMeters", audio.showInputMeters),
        ZEVO_SETTING("audio/outputDevice", audio.outputDevice),
        ZEVO_SETTING("audio/hideMixersByCategory", audio.hideMixersByCategory),
        ZEVO_SETTING("audio/disableMixerScrollWheel", audio.disableMixerScrollWheel),
        ZEVO_SETTING("audio/notificationSounds", audio.notificationSounds),
        ZEVO_SETTING("audio/defaultDelayMs", audio.defaultDelayMs),
        ZEVO_SETTING("audio/gapHandling", audio.gapHandling),
        ZEVO_SETTING("audio/defaultSoloPFL", audio.defaultSoloPFL),
        ZEVO_SETTING("audio/defaultMetersPreFader", audio.defaultMetersPreFader),
        ZEVO_SETTING("audio/voiceShortcuts", audio.voiceShortcuts),
        ZEVO_SETTING("audio/voiceSource", audio.voiceSource),
        ZEVO_SETTING("audio/voiceConfidence", audio.voiceConfidence),
        ZEVO_SETTING("audio/outputChannels", audio.outputChannels),
        ZEVO_SETTING("audio/headphonesDevice", audio.headphonesDevice),
        ZEVO_SETTING("audio/headphonesChannels", audio.headphonesChannels),
        ZEVO_SETTING("audio/busDevices", audio.busDevices),
        ZEVO_SETTING("audio/busChannels", audio.busChannels),
        ZEVO_SETTING("audio/defaultBus", audio.defaultBus),
        ZEVO_SETTING("audio/showAllBusButtons", audio.showAllBusButtons),
        ZEVO_SETTING("audio/ai", audio.ai),

        ZEVO_SETTING("recording/folder", recording.folder),
        ZEVO_SETTING("recording/stem", recording.stem),
        ZEVO_SETTING("recording/bitrateMbps", recording.bitrateMbps),
        ZEVO_SETTING("recording/audioKbps", recording.audioKbps),
        ZEVO_SETTING("recording/profile", recording.profile),
        ZEVO_SETTING("recording/hardwareEncoder", recording.hardwareEncoder),
        ZEVO_SETTING("recording/newFileEvery", recording.newFileEvery),
        ZEVO_SETTING("recording/faultTolerant", recording.faultTolerant),
        ZEVO_SETTING("recording/configured", recording.configured),
        ZEVO_SETTING("recording/audioOffsetMs", recording.audioOffsetMs),
        ZEVO_SETTING("recording/memoryBuffer", recording.memoryBuffer),
        ZEVO_SETTING("recording/autoSetup", recording.autoSetup),

        ZEVO_SETTING("outputs/config", outputs.config),

        ZEVO_SETTING("alerts/volume", alerts.volume),
        ZEVO_SETTING("alerts/volumeDb", alerts.volumeDb),
        ZEVO_SETTING("alerts/fadeToBlack", alerts.fadeToBlack),
        ZEVO_SETTING("alerts/noRecording", alerts.noRecording),
        ZEVO_SETTING("call/port", call.port),
        ZEVO_SETTING("call/lanEnabled", call.lanEnabled),
        ZEVO_SETTING("call/hostAddress", call.hostAddress),
        ZEVO_SETTING("call/https", call.https),
        ZEVO_SETTING("call/certificate", call.certificate),
        ZEVO_SETTING("call/privateKey", call.privateKey),
        ZEVO_SETTING("call/iceServers", call.iceServers),
        ZEVO_SETTING("call/guestResolution", call.guestResolution),
        ZEVO_SETTING("call/relay", call.relay),
        ZEVO_SETTING("call/relayUrl", call.relayUrl),
        ZEVO_SETTING("call/relayKey", call.relayKey),
        ZEVO_SETTING("call/relayPins", call.relayPins),
        ZEVO_SETTING("call/roomSecret", call.roomSecret),
        ZEVO_SETTING("ticker/metNoBase", ticker.metNoBase),
        ZEVO_SETTING("ticker/contactUrl", ticker.contactUrl),
        ZEVO_SETTING("performance/lowLatencyCapture", performance.lowLatencyCapture),
        ZEVO_SETTING("performance/highInputMode", performance.highInputMode),
        ZEVO_SETTING("performance/ndiThumbnails", performance.ndiThumbnails),
        ZEVO_SETTING("ndi/extraIps", ndi.extraIps),
        ZEVO_SETTING("ndi/groups", ndi.groups),
        ZEVO_SETTING("performance/disableWindowsUpdate", performance.disableWindowsUpdate),
        ZEVO_SETTING("performance/gpuCpuAlerts", performance.gpuCpuAlerts),
        ZEVO_SETTING("performance/statusNetwork", performance.statusNetwork),
        ZEVO_SETTING("performance/displayMethod", performance.displayMethod),
        ZEVO_SETTING("performance/clockAdjustMs", performance.clockAdjustMs),
        ZEVO_SETTING("performance/renderAdapter", performance.renderAdapter),
        ZEVO_SETTING("performance/outputFormat", performance.outputFormat),
        ZEVO_SETTING("performance/videoRenderer", performance.videoRenderer),
        ZEVO_SETTING("performance/previewSkip", performance.previewSkip),
        ZEVO_SETTING("performance/priority", performance.priority),
        ZEVO_SETTING("performance/yuvRange", performance.yuvRange),
        ZEVO_SETTING("performance/disableInputEffects", performance.disableInputEffects),
        ZEVO_SETTING("performance/flipExFullscreen", performance.flipExFullscreen),
        ZEVO_SETTING("performance/flipExPreview", performance.flipExPreview),
        ZEVO_SETTING("performance/syncRefresh", performance.syncRefresh),
        ZEVO_SETTING("performance/gtSurfaceLock", performance.gtSurfaceLock),
        ZEVO_SETTING("performance/memoryLock", performance.memoryLock),
        ZEVO_SETTING("performance/highPower", performance.highPower),
        ZEVO_SETTING("performance/optimus", performance.optimus),
        ZEVO_SETTING("performance/feim", performance.feim),
        ZEVO_SETTING("decoders/deinterlaceCamera", decoders.deinterlaceCamera),
        ZEVO_SETTING("decoders/deinterlacePlayback", decoders.deinterlacePlayback),
        ZEVO_SETTING("decoders/ffmpegExtensions", decoders.ffmpegExtensions),
        ZEVO_SETTING("decoders/mpeg2Video", decoders.mpeg2Video),
        ZEVO_SETTING("decoders/mpegAudio", decoders.mpegAudio),
        ZEVO_SETTING("decoders/x264Video", decoders.x264Video),
        ZEVO_SETTING("decoders/useDeinterlacing", decoders.useDeinterlacing),

        ZEVO_SETTING("ai", ai),
        ZEVO_SETTING("shortcuts/list", shortcuts.list),
        ZEVO_SETTING("switcher/overlayModel", switcher.overlayModel),
    };
    return table;
}

#undef ZEVO_SETTING

namespace {

// The same member of two values: equal by its type's own equality (sizes as
// width and height, colours as colours, lists element by element).
bool sameMember(const Settings::FieldRef& a, const Settings::FieldRef& b)
{
    // Visiting a gives the lambda the concrete pointer type, and the same type is then asked of b.
    // Both arguments must therefore come from the same Field: with different alternatives std::get
    // throws std::bad_variant_access.
    return std::visit(
        [&b](auto* left) {
            using Pointer = decltype(left);
            // Compares the members themselves, not their addresses. Doubles are compared exactly,
            // without a tolerance, so 59.94 and 59.940001 count as a change, and a NaN differs
            // even from itself.
            return *left == *std::get<Pointer>(b);
        },
        a);
}

} // namespace

// Walks the table and stops at the first difference. Members without a row, such as
// reportedVersion or defaultTransitionMs, may differ while the two values still count as equal.
bool Settings::operator==(const Settings& other) const
{
    // The accessors take a mutable value only to serve the store as well;
    // nothing here writes through them.
    auto& self = const_cast<Settings&>(*this);
    auto& that = const_cast<Settings&>(other);
    for (const Field& field : fields()) {
        if (!sameMember(field.ref(self), field.ref(that)))
            return false;
    }
    return true;
}

// A three-way merge: before and after show what an edit changed, and this value may have moved on
// in the meantime. With api.port 8088 before and 8090 after, a port of 9000 here becomes 8090;
// with 8088 in both, the 9000 stays. A member changed on both sides takes the edit's value without
// any notice.
void Settings::takeChanges(const Settings& before, const Settings& after)
{
    auto& from = const_cast<Settings&>(before);
    auto& to = const_cast<Settings&>(after);
    // The unit of the merge is one row, not one inner member. The output configuration, the AI
    // settings and each list are single rows, so an edit of only streaming.delaySec brings over
    // the whole OutputConfig from after, replacing a recordingFormat changed here in the meantime.
    for (const Field& field : fields()) {
        const FieldRef afterRef = field.ref(to);
        if (sameMember(field.ref(from), afterRef))
            continue;
        // The target pointer comes from the same row as afterRef, so std::get finds the matching
        // type, and the assignment copies the member. The value taken over does not depend on
        // after once this returns.
        std::visit(
            [&afterRef](auto* mine) {
                using Pointer = decltype(mine);
                *mine = *std::get<Pointer>(afterRef);
            },
            field.ref(*this));
    }
}

bool Settings::isFrameRate(double fps)
{
    // Both ends are allowed: 1.0 and 240.0 pass, 0.5 and 240.01 do not. NaN and the infinities are
    // refused, so a rate that passed can be used as a divisor.
    return std::isfinite(fps) && fps >= 1.0 && fps <= 240.0;
}

QString Settings::appVersion()
{
    return QStringLiteral("0.1.29");
}

QString Settings::formatLabel() const
{
    // Two decimals are always written, with a point whatever the system's locale, and the trimming
    // below relies on that. The rate is rounded: 23.976 gives 23.98.
    QString rate = QString::number(display.frameRate, 'f', 2);
    // The point ends this loop, so zeros of the whole number survive: 60 goes from "60.00" to
    // "60." and not to "6". A rate of 59.5 goes from "59.50" to "59.5".
    while (rate.endsWith(QLatin1Char('0')))
        rate.chop(1);
    // Only a whole rate still ends in the point here, as in "50.", which becomes "50".
    if (rate.endsWith(QLatin1Char('.')))
        rate.chop(1);
    return QStringLiteral("%1p%2").arg(display.outputSize.height()).arg(rate);
}

QString Settings::overlayModelName(OverlayModel model)
{
    // These two words are the ones parseOverlayModel accepts, so a name written here reads back as
    // the same model. Change them in both places together.
    return model == OverlayModel::PerScene ? QStringLiteral("perScene") : QStringLiteral("output");
}

OverlayModel Settings::parseOverlayModel(const QString& text, bool* ok)
{
    const QString word = text.trimmed();
    OverlayModel model = OverlayModel::Output;
    bool known = true;
    // The second test only settles whether the word is known, since Output is already set. "
    // PERSCENE " gives PerScene; an empty text gives Output and counts as unknown.
    if (word.compare(QLatin1String("perScene"), Qt::CaseInsensitive) == 0)
        model = OverlayModel::PerScene;
    else if (word.compare(QLatin1String("output"), Qt::CaseInsensitive) != 0)
        known = false;
    // Written on success as well as on failure, so a caller need not set its flag beforehand.
    if (ok)
        *ok = known;
    return model;
}

// Only builds the path; it neither creates the folder nor checks that it exists. A folder of
// nothing but blanks counts as not set.
QString Settings::recordingDirectory() const
{
    const QString folder = recording.folder.trimmed();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/ZEVOStorage");
}

// Answers a copy, so later changes to the settings do not reach a setup already handed out. Any
// index other than 1 gives the programme recording.
Recorder2Config Settings::recordingSetup(int index) const
{
    const OutputConfig& c = outputs.config;
    // Recording 2 may come back with enabled false, its default, so a caller has to look at that
    // flag before starting it.
    if (index == 1)
        return c.recorder2;
    // The programme recording's fields are split between two groups: stem, bitrates, profile and
    // encoder choice come from recording, the rest from the output configuration. Every member of
    // Recorder2Config is assigned below; one added there needs a line here too, or the programme
    // recording silently runs with its default. The newFileEvery, faultTolerant and audioOffsetMs
    // settings have no member in this form and are not passed on.
    Recorder2Config r;
    r.enabled = true;
    r.source = c.recordingSource;
    r.format = c.recordingFormat;
    r.stem = recording.stem;
    r.bitrateMbps = recording.bitrateMbps;
    r.audioKbps = recording.audioKbps;
    r.profile = recording.profile;
    r.hardwareEncoder = recording.hardwareEncoder;
    r.codec = c.recordingCodec;
    r.audioOn = c.recordingAudioOn;
    r.audio = c.recordingAudio;
    r.audioDelayMs = c.recordingAudioDelayMs;
    r.wav = c.recordingWav;
    r.mp3Kbps = c.recordingMp3Kbps;
    return r;
}

// The first id is also the fallback of displayThemeId, so changing the order changes the theme an
// unknown name leads to.
QStringList displayThemeIds()
{
    return {QStringLiteral("graphite"), QStringLiteral("slate"), QStringLiteral("navy"),
            QStringLiteral("mahogany"), QStringLiteral("black")};
}

// Tries the current ids, then the older names, then falls back. The caller cannot tell a fallback
// from a real match.
QString displayThemeId(const QString& text)
{
    const QString name = text.trimmed();
    const QStringList ids = displayThemeIds();
    for (const QString& id : ids) {
        // Answers the id as the list spells it, not the caller's text: " Navy " gives "navy", so
        // the result can be compared exactly with the ids.
        if (name.compare(id, Qt::CaseInsensitive) == 0)
            return id;
    }
    // Theme names of earlier versions.
    static const std::pair<const char*, const char*> older[] = {
        {"Charcoal8", "graphite"}, {"Charcoal7", "slate"}, {"Blue", "navy"},
        {"RichMahogany", "mahogany"}, {"MDE", "black"},
    };
    // The right-hand id is returned without a check against displayThemeIds, so renaming a theme
    // there means changing this table as well. For example "charcoal7" gives "slate".
    for (const auto& [oldName, id] : older) {
        if (name.compare(QLatin1String(oldName), Qt::CaseInsensitive) == 0)
            return QLatin1String(id);
    }
    return ids.first();
}

} // namespace tolv
