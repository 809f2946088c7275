// The audio functions of the audio area: bus routing of inputs, the buses'
// switches, sends, solo, levels, gains and volume fades, the headphones
// level, solo, the per-input gains, channel and bus mixes, the input and
// master processing properties; and the frame step of the bus fades.
//
// Every handler checks its Value first, then (for buses A to G) that the bus
// is enabled, then resolves the input; a failed call changes nothing.
#include "audio/audioarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "engine/model/inputitem.h"
#include "engine/valuetext.h"

#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace tolv::audio {

namespace {

// SetGainChannel and SetVolumeChannel are registered once for each of these channels, and
// setChannelMix refuses any channel above this number.
constexpr int kInputChannels = 2; // every input's sound is a stereo pair
// Channel numbers up to this are accepted as Values and have their own SetVolumeChannelMixer
// functions, yet setChannelMix writes only those up to kInputChannels.
constexpr int kChannelMixerEntries = 16;
constexpr int kEqBands = 10;

// -1 flips a flag, 1 sets it, 0 clears it.
void applyMode(bool& flag, int mode)
{
    // Any mode other than a negative one or 1 clears the flag. Only the flip depends on the old
    // value, so repeating an On or Off call changes nothing further.
    flag = mode < 0 ? !flag : mode == 1;
}

QString busValueMessage()
{
    return QStringLiteral("Value must be a bus: M, A, B, C, D, E, F or G.");
}

QString rangeMessage()
{
    return QStringLiteral("Value must be 0-100.");
}

QString gainMessage()
{
    return QStringLiteral("Value must be 0-24 (dB).");
}

QString notEnabledMessage(int slot)
{
    return QStringLiteral("Audio bus %1 is not enabled (Settings > Audio Outputs).").arg(audioBusLetter(slot));
}

// A Value of two parts split at its first comma, both trimmed.
struct Pair {
    QString first;
    QString second;
};

// Later commas stay in the second part: "A,80,5" gives "A" and "80,5". Either part may be empty,
// as the second is for "A,"; only a text without a comma gives nullopt. The callers judge the
// parts themselves.
std::optional<Pair> splitPair(const QString& value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    return Pair{value.left(comma).trimmed(), value.mid(comma + 1).trimmed()};
}

// Rounded half away from zero.
int roundedInt(double value)
{
    // Callers check the range first, since converting a double that does not fit into an int is
    // undefined.
    return int(std::round(value));
}

// A change of one strip's processing settings, or the message why the value
// is wrong.
struct PropertyChange {
    // Empty when the change was refused. Callers test this member, not error, to tell the two
    // outcomes apart, so a successful result must carry a function.
    std::function<void(InputAudioSettings&)> apply;
    QString error;
};

// The processing properties that an input and the master share; nullopt
// when the name is none of them.
std::optional<PropertyChange> processingProperty(const QString& name, const QString& value)
{
    // There are three outcomes: nullopt lets the caller try names of its own, a result without
    // apply is a known name with a bad value, and a result with apply is ready to run on an
    // input's or the master's settings.
    auto is = [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    auto failure = [](const QString& message) { return PropertyChange{{}, message}; };

    // Each name with this prefix ends in this block, so "EQBandX" gets the band message and not
    // nullopt. Plain "EQ" is shorter than the prefix and goes on to the switches below.
    if (name.startsWith(QLatin1String("EQBand"), Qt::CaseInsensitive)) {
        bool ok = false;
        // The prefix is six characters long: "EQBand10" leaves "10". A bare "EQBand" leaves an
        // empty text, which toInt reports through ok.
        const int band = name.mid(6).toInt(&ok, 10);
        if (!ok || band < 1 || band > kEqBands)
            return failure(QStringLiteral("EQ band must be EQBand1-EQBand10."));
        const std::optional<double> db = parseDecimalIn(value, -12.0, 12.0);
        if (!db)
            return failure(QStringLiteral("EQ band gain must be -12 to 12 (dB)."));
        // Bands count from 1 and the array from 0, so EQBand3 writes eqDb[2]. The number is copied
        // into the function, which runs after db is gone.
        return PropertyChange{[band, v = *db](InputAudioSettings& s) { s.eqDb[std::size_t(band - 1)] = v; }, {}};
    }
    // The value is ignored, but the callers split at a comma first, so "EQReset," works while
    // "EQReset" alone is refused by them.
    if (is("EQReset"))
        return PropertyChange{[](InputAudioSettings& s) { s.eqDb.fill(0.0); }, {}};

    struct Ranged {
        const char* name;
        double low;
        double high;
        double InputAudioSettings::*field;
        const char* message;
    };
    // One row joins a name, its inclusive limits, the member it writes and its message. A row
    // added here becomes a property of both the inputs and the master.
    static constexpr Ranged kRanged[] = {
        {"CompressorRatio", 1.0, 20.0, &InputAudioSettings::compressorRatio, "Compressor ratio must be 1-20."},
        {"CompressorThreshold", -60.0, 0.0, &InputAudioSettings::compressorThresholdDb,
         "Compressor threshold must be -60 to 0 (dB)."},
        {"GateThreshold", -100.0, 0.0, &InputAudioSettings::gateThresholdDb, "Gate threshold must be -100 to 0 (dB)."},
    };
    for (const Ranged& row : kRanged) {
        if (!is(row.name))
            continue;
        const std::optional<double> v = parseDecimalIn(value, row.low, row.high);
        if (!v)
            return failure(QLatin1String(row.message));
        // The member pointer and the number are captured by value because the function is applied
        // later, once the checks of the caller have passed.
        return PropertyChange{[field = row.field, v = *v](InputAudioSettings& s) { s.*field = v; }, {}};
    }

    struct Switch {
        const char* name;
        bool InputAudioSettings::*field;
    };
    // Names are compared whole, so the order of the rows does not matter and "EQ" cannot catch
    // "EQReset".
    static constexpr Switch kSwitches[] = {
        {"AutoGain", &InputAudioSettings::autoGain},
        {"EQ", &InputAudioSettings::eq},
        {"Compressor", &InputAudioSettings::compressor},
        {"Gate", &InputAudioSettings::gate},
    };
    for (const Switch& row : kSwitches) {
        if (!is(row.name))
            continue;
        bool on = false;
        // The name is known at this point, so a bad value has to be a failure; nullopt would make
        // the caller go on looking for another property of that name.
        if (!parseBoolText(value, on))
            return failure(QStringLiteral("Unknown audio property or value: %1,%2").arg(name, value));
        return PropertyChange{[field = row.field, on](InputAudioSettings& s) { s.*field = on; }, {}};
    }
    return std::nullopt;
}

// The properties of SetInputAudioProperty: the processing ones, then channel
// mode, delay, headphones level, mixer visibility and meter point.
PropertyChange inputProperty(const QString& whole, const QString& name, const QString& value)
{
    // Shared names come first. A refused value of a shared property also returns here, with its
    // message, and is not tried against the names below.
    if (std::optional<PropertyChange> processing = processingProperty(name, value))
        return *processing;
    auto is = [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    auto failure = [](const QString& message) { return PropertyChange{{}, message}; };

    if (is("ChannelMode")) {
        // -1 means that neither word matched, which the test below relies on; both mode constants
        // must therefore stay non-negative.
        int mode = -1;
        if (value.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
            mode = InputAudioSettings::kChannelModeAll;
        else if (value.compare(QLatin1String("SeparateMono"), Qt::CaseInsensitive) == 0)
            mode = InputAudioSettings::kChannelModeSeparateMono;
        if (mode < 0)
            return failure(QStringLiteral("ChannelMode must be All or SeparateMono."));
        return PropertyChange{[mode](InputAudioSettings& s) { s.channelMode = mode; }, {}};
    }
    if (is("Delay")) {
        const std::optional<double> ms = parseDecimalIn(value, 0.0, 2000.0);
        if (!ms)
            return failure(QStringLiteral("Delay must be 0-2000 (ms)."));
        // The delay is kept in whole milliseconds: 12.5 is stored as 13. As the range is checked
        // before rounding, the result stays within 0 to 2000.
        return PropertyChange{[ms = roundedInt(*ms)](InputAudioSettings& s) { s.delayMs = ms; }, {}};
    }
    if (is("HeadphonesVolume")) {
        const std::optional<double> v = parseDecimalIn(value, 0.0, 100.0);
        if (!v)
            return failure(QStringLiteral("HeadphonesVolume must be 0-100."));
        return PropertyChange{[v = *v](InputAudioSettings& s) { s.headphonesVolume = v; }, {}};
    }
    // Only switches are left, so the value is read before the name is compared. An unknown name
    // with an unreadable value therefore gets the message with the whole text, and one with a
    // readable value gets the last message, which gives the name alone.
    bool on = false;
    if (!parseBoolText(value, on))
        return failure(QStringLiteral("Unknown audio property or value: %1").arg(whole));
    if (is("VisibleInMixer"))
        return PropertyChange{[on](InputAudioSettings& s) { s.visibleInMixer = on; }, {}};
    if (is("MetersPreFader"))
        return PropertyChange{[on](InputAudioSettings& s) { s.metersPreFader = on; }, {}};
    return failure(QStringLiteral("Unknown audio property: %1").arg(name));
}

} // namespace

// Builds the handlers as closures and adds them to the table; several loops generate families of
// names from one body. Handlers run long after this method has returned, so they copy the helper
// lambdas and loop values they need. The context and the engine are held as plain pointers and
// must outlive the handlers.
void AudioArea::registerAudioFunctions(FunctionTable& table)
{
    AreaContext* const context = &context_;
    Engine* const engine = &context_.engine();
    auto reg = [&table](const QString& name, FunctionHandler handler) {
        table.add(FunctionGroup::Audio, name, std::move(handler));
    };
    // Runs change on the switcher state and marks it changed.
    auto changeState = [context](const std::function<void(SwitcherState&)>& change) {
        // The change runs before the state is marked as changed. The result is success in every
        // case, so a handler must finish all its checks before it comes here.
        change(context->mutableState());
        context->changed(true);
        return FunctionResult::success();
    };
    // The failure of a bus that is not enabled, or nothing.
    auto busRefused = [engine](int slot) -> std::optional<FunctionResult> {
        // Slot 0, the master, passes because it has no enabled switch here. A negative slot passes
        // too, so callers must turn away unreadable bus names first.
        if (slot >= 1 && slot <= kAudioBuses && !engine->audioBusEnabled(slot))
            return FunctionResult::failure(notEnabledMessage(slot));
        return std::nullopt;
    };
    auto bus = [context](int slot) -> AudioBusState& {
        // Needs a slot from 1 upwards: bus slots count from 1 and the array from 0, and slot 0
        // would wrap to a huge index. The handlers call this only inside a change, after
        // busRefused.
        return context->mutableState().audioMix.buses[std::size_t(slot - 1)];
    };

    // --- input routing to the master and the buses ---------------------------
    struct Form {
        const char* suffix;
        int mode;
    };
    // Each use of this table registers three functions: AudioBus flips, AudioBusOn sets and
    // AudioBusOff clears.
    static constexpr Form kForms[] = {{"", -1}, {"On", 1}, {"Off", 0}};
    for (const Form& form : kForms) {
        const int mode = form.mode;
        const QLatin1String suffix(form.suffix);
        reg(QStringLiteral("AudioBus") + suffix, [engine, busRefused, mode](const FunctionCall& call) {
            const QString text = call.value.trimmed();
            // An empty Value means the master here, so AudioBusOn without a Value routes the input
            // to the master.
            const int slot = text.isEmpty() ? 0 : audioBusSlot(text);
            if (slot < 0)
                return FunctionResult::failure(busValueMessage());
            if (std::optional<FunctionResult> refused = busRefused(slot))
                return *refused;
            return engine->withAudio(call, [slot, mode](InputItem& item) {
                if (slot == 0) {
                    // Routing to the master is a flag of its own on the input, not a bit of
                    // busses.
                    applyMode(item.sendToMaster, mode);
                } else {
                    // Slot 1 is bit 0. For slot 3 the bit is 4, so busses 1 becomes 5 when set and
                    // goes back to 1 when cleared.
                    const quint8 bit = quint8(1u << (slot - 1));
                    // applyMode needs a bool to refer to, so the bit is taken out, changed and
                    // written back; the other buses' bits stay as they are.
                    bool member = (item.audio.busses & bit) != 0;
                    applyMode(member, mode);
                    item.audio.busses = member ? quint8(item.audio.busses | bit) : quint8(item.audio.busses & ~bit);
                }
                return FunctionResult::success();
            });
        });
    }

    // --- bus switches, sends and solo, in the bare, On and Off forms ---------
    for (const Form& form : kForms) {
        const int mode = form.mode;
        const QLatin1String suffix(form.suffix);
        // On switches a bus on: it clears the muted flag.
        const int muteMode = mode < 0 ? -1 : 1 - mode;
        // These two buses also have functions with the letter in the name, which take no Value.
        for (const int fixed : {1, 2}) {
            reg(QStringLiteral("Bus%1Audio%2").arg(audioBusLetter(fixed), suffix),
                [changeState, busRefused, bus, fixed, muteMode](const FunctionCall&) {
                    if (std::optional<FunctionResult> refused = busRefused(fixed))
                        return *refused;
                    // muteMode is the form's mode turned round: On gives 0 and clears muted, Off
                    // gives 1 and sets it, and the bare form keeps -1 and flips.
                    return changeState([&](SwitcherState&) { applyMode(bus(fixed).muted, muteMode); });
                });
        }
        // A bus named by the Value; below lowest, the message. flag picks the
        // bus's (or the master's) switch.
        using Flag = bool& (*)(SwitcherState&, int slot);
        // The outer lambda may capture by reference since it is called only while registering; the
        // handler it creates copies what it uses. Flag is a plain function pointer, so the lambdas
        // passed for it cannot capture anything.
        auto named = [&](const QString& name, int lowest, const QString& message, Flag flag, int flagMode) {
            reg(name, [changeState, busRefused, lowest, message, flag, flagMode](const FunctionCall& call) {
                // The Value goes to audioBusSlot as it stands, without the rule of AudioBus that
                // an empty text means the master.
                const int slot = audioBusSlot(call.value);
                // With lowest 0 this turns away only unreadable names; with lowest 1 it turns away
                // the master as well.
                if (slot < lowest)
                    return FunctionResult::failure(message);
                if (std::optional<FunctionResult> refused = busRefused(slot))
                    return *refused;
                return changeState([&](SwitcherState& state) { applyMode(flag(state, slot), flagMode); });
            });
        };
        named(
            QStringLiteral("BusXAudio") + suffix, 0, busValueMessage(),
            [](SwitcherState& s, int slot) -> bool& {
                // The master's mute flag lies directly in the switcher state, while its solo flag
                // lies in audioMix.
                return slot == 0 ? s.masterMuted : s.audioMix.buses[std::size_t(slot - 1)].muted;
            },
            muteMode);
        // The master has no such flag. Lowest is 1 because the accessor has no case for slot 0 and
        // would index below the array.
        named(
            QStringLiteral("BusXSendToMaster") + suffix, 1, QStringLiteral("Value must be a bus A-G."),
            [](SwitcherState& s, int slot) -> bool& { return s.audioMix.buses[std::size_t(slot - 1)].sendToMaster; },
            mode);
        named(
            QStringLiteral("BusXSolo") + suffix, 0, busValueMessage(),
            [](SwitcherState& s, int slot) -> bool& {
                // Solo is stored in the sense of the function name, so this registration passes
                // mode and not muteMode.
                return slot == 0 ? s.audioMix.masterSolo : s.audioMix.buses[std::size_t(slot - 1)].solo;
            },
            mode);
    }

    // --- bus levels, fades and gains, bus by bus -----------------------------
    for (int slot = 1; slot <= kAudioBuses; ++slot) {
        // Functions are registered for disabled buses too. Whether a bus is enabled is asked at
        // each call, so switching one on later needs no new registration.
        const QString letter = audioBusLetter(slot);
        reg(QStringLiteral("SetBus%1Volume").arg(letter),
            [changeState, busRefused, bus, slot](const FunctionCall& call) {
                const std::optional<double> volume = parseDecimalIn(call.value, 0.0, 100.0);
                if (!volume)
                    return FunctionResult::failure(rangeMessage());
                if (std::optional<FunctionResult> refused = busRefused(slot))
                    return *refused;
                return changeState([&](SwitcherState&) {
                    AudioBusState& b = bus(slot);
                    b.volume = *volume;
                    // A fade left active would be advanced again by tickAudio and move the level
                    // away from the one just set.
                    b.fade.active = false;
                });
            });
        reg(QStringLiteral("SetBus%1VolumeFade").arg(letter),
            [context, changeState, busRefused, bus, slot](const FunctionCall& call) {
                // "50,2000" asks for level 50 after 2000 milliseconds. A missing comma leaves both
                // numbers empty, so it ends in the same message as a bad number.
                const std::optional<Pair> pair = splitPair(call.value);
                const std::optional<double> volume
                    = pair ? parseDecimalIn(pair->first, 0.0, 100.0) : std::optional<double>();
                // The duration is stored in 32 bits.
                const std::optional<double> ms
                    = pair ? parseDecimalIn(pair->second, 0.0, double(INT_MAX)) : std::optional<double>();
                if (!volume || !ms)
                    return FunctionResult::failure(QStringLiteral("Value must be \"<volume 0-100>,<milliseconds>\"."));
                if (std::optional<FunctionResult> refused = busRefused(slot))
                    return *refused;
                const qint64 now = context->now();
                return changeState([&](SwitcherState&) {
                    AudioBusState& b = bus(slot);
                    // Only the fade is set up here; b.volume keeps its value until tickAudio
                    // advances it. A new call replaces a running fade.
                    b.fade.active = true;
                    b.fade.startMs = now;
                    // INT_MAX is exact in a double, so even the largest accepted duration still
                    // fits after rounding.
                    b.fade.durationMs = roundedInt(*ms);
                    // The start is the level of this moment, not the target of an earlier fade, so
                    // a fade that interrupts another goes on without a jump.
                    b.fade.from = b.volume;
                    b.fade.to = *volume;
                });
            });
        reg(QStringLiteral("SetBus%1Gain").arg(letter), [changeState, busRefused, bus, slot](const FunctionCall& call) {
            const std::optional<double> gain = parseDecimalIn(call.value, 0.0, 24.0);
            if (!gain)
                return FunctionResult::failure(gainMessage());
            if (std::optional<FunctionResult> refused = busRefused(slot))
                return *refused;
            // The gain is separate from the volume, so a running fade goes on.
            return changeState([&](SwitcherState&) { bus(slot).gainDb = *gain; });
        });
    }

    // --- headphones and solo ---------------------------------------------------
    reg(QStringLiteral("SetHeadphonesVolume"), [changeState](const FunctionCall& call) {
        const std::optional<double> volume = parseDecimalIn(call.value, 0.0, 100.0);
        if (!volume)
            return FunctionResult::failure(rangeMessage());
        // This level is kept as a whole number, unlike the bus volumes: 72.5 is stored as 73.
        return changeState([&](SwitcherState& state) { state.headphonesVolume = roundedInt(*volume); });
    });
    // Clears the solo flags of the inputs, of the buses, enabled or not, and of the master in one
    // change. The soloPFL flags of the inputs are not touched; SoloPFLOff clears those, one input
    // per call.
    reg(QStringLiteral("SoloAllOff"), [changeState](const FunctionCall&) {
        return changeState([](SwitcherState& state) {
            for (InputItem& item : state.inputs)
                item.solo = false;
            for (AudioBusState& b : state.audioMix.buses)
                b.solo = false;
            state.audioMix.masterSolo = false;
        });
    });
    for (const Form& form : kForms) {
        const int mode = form.mode;
        reg(QStringLiteral("SoloPFL") + QLatin1String(form.suffix), [engine, mode](const FunctionCall& call) {
            return engine->withAudio(call, [mode](InputItem& item) {
                applyMode(item.audio.soloPFL, mode);
                return FunctionResult::success();
            });
        });
    }

    // --- per-input gains and channel levels ----------------------------------
    // A number within low..high written by set; else message.
    auto inputNumber
        = [engine](double low, double high, const QString& message, std::function<void(InputItem&, double)> set) {
              // Everything is captured by value because the parameters of inputNumber are gone by
              // the time the handler runs.
              return [engine, low, high, message, set](const FunctionCall& call) {
                  const std::optional<double> v = parseDecimalIn(call.value, low, high);
                  if (!v)
                      return FunctionResult::failure(message);
                  // set is borrowed from the handler, which holds only while withAudio runs this
                  // function before it returns.
                  return engine->withAudio(call, [&set, v](InputItem& item) {
                      set(item, *v);
                      return FunctionResult::success();
                  });
              };
          };
    // This writes gainDb alone; the two channel gains below are separate fields and keep their
    // values.
    reg(QStringLiteral("SetGain"),
        inputNumber(0.0, 24.0, gainMessage(), [](InputItem& item, double v) { item.audio.gainDb = v; }));
    for (int channel = 1; channel <= kInputChannels; ++channel) {
        // Channel 1 is entry 0 of the channel arrays.
        const std::size_t at = std::size_t(channel - 1);
        reg(QStringLiteral("SetGainChannel%1").arg(channel),
            inputNumber(0.0, 24.0, gainMessage(),
                        [at](InputItem& item, double v) { item.audio.channelGainDb[at] = v; }));
        reg(QStringLiteral("SetVolumeChannel%1").arg(channel),
            inputNumber(0.0, 100.0, rangeMessage(),
                        [at](InputItem& item, double v) { item.audio.channelVolume[at] = v; }));
    }

    // --- per-input bus mix -----------------------------------------------------
    auto setBusMix = [engine, busRefused](const FunctionCall& call, int slot, const QString& volumeText) {
        // Both ways of naming the bus, in the Value or in the function name, end here, so they
        // share the order of checks: volume, then bus, then input.
        const std::optional<double> volume = parseDecimalIn(volumeText, 0.0, 100.0);
        if (!volume)
            return FunctionResult::failure(rangeMessage());
        if (std::optional<FunctionResult> refused = busRefused(slot))
            return *refused;
        return engine->withAudio(call, [slot, v = *volume](InputItem& item) {
            // Indexed by the slot itself, with the master in entry 0, unlike the buses array,
            // where slot 1 is entry 0. The array therefore needs kAudioBuses + 1 entries.
            item.audio.busVolume[std::size_t(slot)] = v;
            return FunctionResult::success();
        });
    };
    reg(QStringLiteral("SetVolumeBusMixer"), [setBusMix](const FunctionCall& call) {
        const std::optional<Pair> pair = splitPair(call.value);
        if (!pair)
            return FunctionResult::failure(QStringLiteral("Value must be \"<bus>,<volume 0-100>\" (e.g. A,80)."));
        const int slot = audioBusSlot(pair->first);
        // A negative slot must stop here, as busRefused would let it through and it would then
        // index busVolume.
        if (slot < 0)
            return FunctionResult::failure(QStringLiteral("Bus must be M, A, B, C, D, E, F or G."));
        return setBusMix(call, slot, pair->second);
    });
    // Starts at 0 so that the master gets its own function as well.
    for (int slot = 0; slot <= kAudioBuses; ++slot) {
        reg(QStringLiteral("SetVolumeBusMixer") + audioBusLetter(slot),
            [setBusMix, slot](const FunctionCall& call) { return setBusMix(call, slot, call.value); });
    }

    // --- per-input channel mixer -----------------------------------------------
    auto setChannelMix = [engine](const FunctionCall& call, int channel, const QString& volumeText) {
        const std::optional<double> volume = parseDecimalIn(volumeText, 0.0, 100.0);
        if (!volume)
            return FunctionResult::failure(rangeMessage());
        // Channels 3 to 16 end here. The volume is checked earlier, so "5,200" gets the range
        // message and "5,80" gets this one.
        if (channel > kInputChannels) {
            return FunctionResult::failure(
                QStringLiteral("Input audio has 2 channels (channel %1 does not exist).").arg(channel));
        }
        return engine->withAudio(call, [channel, v = *volume](InputItem& item) {
            item.audio.channelMixer[std::size_t(channel - 1)] = v;
            return FunctionResult::success();
        });
    };
    reg(QStringLiteral("SetVolumeChannelMixer"), [setChannelMix](const FunctionCall& call) {
        const std::optional<Pair> pair = splitPair(call.value);
        if (!pair) {
            return FunctionResult::failure(QStringLiteral("Value must be \"<channel>,<volume 0-100>\" (e.g. 1,80)."));
        }
        const int channel = pair->first.toInt(nullptr, 10); // unreadable: 0
        // Text that is not a number has become 0 and is refused here, together with real numbers
        // outside the range.
        if (channel < 1 || channel > kChannelMixerEntries)
            return FunctionResult::failure(QStringLiteral("Channel must be 1-16."));
        return setChannelMix(call, channel, pair->second);
    });
    // The functions for channels 3 to 16 exist as well; with a valid volume they answer that the
    // channel does not exist.
    for (int channel = 1; channel <= kChannelMixerEntries; ++channel) {
        reg(QStringLiteral("SetVolumeChannelMixer%1").arg(channel),
            [setChannelMix, channel](const FunctionCall& call) { return setChannelMix(call, channel, call.value); });
    }

    // --- processing properties -------------------------------------------------
    const QString propertyMessage = QStringLiteral("Value must be \"<Property>,<value>\".");
    reg(QStringLiteral("SetInputAudioProperty"), [engine, propertyMessage](const FunctionCall& call) {
        const std::optional<Pair> pair = splitPair(call.value);
        if (!pair)
            return FunctionResult::failure(propertyMessage);
        // The property is worked out before the input is looked up, so a wrong Value is reported
        // whether or not the input exists.
        const PropertyChange change = inputProperty(call.value, pair->first, pair->second);
        if (!change.apply)
            return FunctionResult::failure(change.error);
        return engine->withAudio(call, [&change](InputItem& item) {
            change.apply(item.audio);
            return FunctionResult::success();
        });
    });
    reg(QStringLiteral("SetMasterAudioProperty"), [changeState, propertyMessage](const FunctionCall& call) {
        const std::optional<Pair> pair = splitPair(call.value);
        if (!pair)
            return FunctionResult::failure(propertyMessage);
        // A value in the optional only means that the name is known; apply still has to be tested
        // for a refused value.
        if (std::optional<PropertyChange> change = processingProperty(pair->first, pair->second)) {
            if (!change->apply)
                return FunctionResult::failure(change->error);
            return changeState([&](SwitcherState& state) { change->apply(state.audioMix.master); });
        }
        // The one property that only the master has. Names that only inputs have, such as Delay,
        // are unknown here.
        if (pair->first.compare(QLatin1String("HeadphonesPostMasterFader"), Qt::CaseInsensitive) != 0)
            return FunctionResult::failure(QStringLiteral("Unknown master audio property: %1").arg(pair->first));
        bool on = false;
        if (!parseBoolText(pair->second, on))
            return FunctionResult::failure(QStringLiteral("Value must be \"HeadphonesPostMasterFader,True|False\"."));
        return changeState([on](SwitcherState& state) { state.audioMix.headphonesPostMaster = on; });
    });
}

void AudioArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    // Other steps of the frame do nothing in this area. moved is only ever raised, so what the
    // caller has already gathered in it is kept.
    if (step == TickStep::BeforeFade)
        tickAudio(nowMs, moved);
}

void AudioArea::tickAudio(qint64 nowMs, bool& moved)
{
    // Reads first, so a frame without a running fade writes nothing.
    const auto& buses = context_.state().audioMix.buses;
    for (int k = 0; k < kAudioBuses; ++k) {
        // There is no test for an enabled bus, so a fade goes on when its bus is disabled midway.
        if (!buses[std::size_t(k)].fade.active)
            continue;
        AudioBusState& b = context_.mutableState().audioMix.buses[std::size_t(k)];
        // Works on the stored fade and level directly; a true result from any bus is enough to
        // report movement for the frame.
        if (advanceVolumeFade(b.fade, b.volume, nowMs))
            moved = true;
    }
}

} // namespace tolv::audio
