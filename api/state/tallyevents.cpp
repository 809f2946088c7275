/*
 * Answers questions about single activators, builds the tally text and finds what changed between
 * two moments. The catalogue lists the known activator names; activatorSnapshot walks it to read
 * their values, activatorChanges compares two such lists, and actsQuery looks one name up in it.
 * Queries and snapshots get their values from the same two functions, inputValue and globalValue,
 * so an answer and a change line agree in form. EventTracker keeps the previous snapshot and tally
 * between calls of collect, and its first call for either just records them.
 */
#include "api/state/tallyevents.h"

#include "api/state/statexml.h"
#include "api/state/tcpreplay.h"
#include "engine/engine.h"
#include "engine/model/audio/audiotypes.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tolv::tcp {

namespace {

// Inputs after this many get no digit in the tally text.
constexpr int kTallyLimit = 1000;

// activatorChanges compares with the text "0" to tell off from on, so this form has to stay as it
// is.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The rest of name after prefix as a decimal integer n, giving n - 1.
int indexAfter(const QString& name, QLatin1StringView prefix)
{
    if (!name.startsWith(prefix))
        return -1;
    bool ok = false;
    // The rest "3" gives 2. An empty or non-numeric rest fails and gives -1, and so does "0", so a
    // caller's test for a negative index covers these cases together.
    const int n = QStringView(name).mid(prefix.size()).toInt(&ok);
    return ok ? n - 1 : -1;
}

// Marks names that stay in the catalogue, and so can be queried, but are kept out of snapshots and
// change lines.
bool isMixName(const QString& name)
{
    return name.startsWith(QLatin1String("InputMix")) || name.startsWith(QLatin1String("InputPreviewMix"));
}

// An index out of range and a slot with blank text both give a null key, which inputValue reads as
// off. Blank text is caught before resolveInput is asked.
QUuid dynamicInputKey(const Engine& engine, int index)
{
    if (index < 0 || index >= Engine::kDynamicSlots)
        return QUuid();
    const QString text = engine.dynamicInput(index);
    if (text.trimmed().isEmpty())
        return QUuid();
    return engine.resolveInput(text);
}

// Gives one reading as text: "1" or "0" for a state, a level for a volume. A name that no branch
// knows reads as "0", and the mix activators end there too.
QString inputValue(const Engine& engine, const StateDocumentValues& values, const QString& name,
                   const InputItem& item)
{
    const SwitcherState& state = engine.state();
    if (name == QLatin1String("Input"))
        return flag(item.key == state.program);
    if (name == QLatin1String("InputPreview"))
        return flag(item.key == state.preview);
    if (name == QLatin1String("InputPlaying"))
        return flag(item.playing);
    if (name == QLatin1String("InputVolume"))
        return levelValue(item.volume);
    if (name == QLatin1String("InputHeadphones"))
        return levelValue(item.audio.headphonesVolume);
    // An input without sound reads as 0 here even when it is not muted.
    if (name == QLatin1String("InputAudio"))
        return flag(item.hasAudio && !item.muted);
    if (name == QLatin1String("InputSolo"))
        return flag(item.solo);
    if (name == QLatin1String("InputMasterAudio"))
        return flag(item.sendToMaster);
    if (name.startsWith(QLatin1String("Overlay"))) {
        // The index counts from 0, so Overlay3 reads overlays[2]. A channel that shows the input
        // in preview still reads as 0.
        const int k = overlayActivatorIndex(name);
        if (k < 0 || k >= kOverlayChannels)
            return flag(false);
        const OverlayChannel& channel = state.overlays[size_t(k)];
        return flag(channel.state == OverlayChannel::On && channel.key == item.key);
    }
    if (name.startsWith(QLatin1String("InputDynamic"))) {
        // The null test keeps an unset slot from matching by an empty key.
        const QUuid key = dynamicInputKey(engine, dynamicActivatorIndex(name));
        return flag(!key.isNull() && key == item.key);
    }
    if (name.startsWith(QLatin1String("InputBus"))) {
        // The bus letter is the ninth character: InputBusBAudio gives B, slot 2 and the mask bit
        // 1u << 1 = 2. The range test stands before the shift because a negative shift count is
        // undefined. A disabled bus reads as 0 even when its bit is set.
        const int slot = audioBusSlot(name.mid(8, 1));
        const bool member = slot >= 1 && slot <= kAudioBuses && (item.audio.busses & (1u << (slot - 1)));
        return flag(member && values.audioBusEnabled(slot));
    }
    return flag(false);
}

// The counterpart of inputValue for readings that belong to no input. Unknown names read as "0"
// here as well.
QString globalValue(const Engine& engine, const StateDocumentValues& values, const QString& name)
{
    const SwitcherState& state = engine.state();
    if (name == QLatin1String("MasterVolume"))
        return levelValue(state.masterVolume);
    if (name == QLatin1String("MasterHeadphones"))
        return levelValue(state.headphonesVolume);
    if (name == QLatin1String("MasterAudio"))
        return flag(!state.masterMuted);
    // BusAAudio has 9 characters and BusAVolume has 10, and the letter is the fourth one.
    if (name.startsWith(QLatin1String("Bus")) && (name.size() == 9 || name.size() == 10)) {
        const int slot = audioBusSlot(name.mid(3, 1));
        // A disabled bus reads as 0 for its volume as well as for its audio, whatever its fader
        // stands at.
        if (slot <= 0 || !values.audioBusEnabled(slot))
            return flag(false);
        const BusState& bus = values.buses[size_t(slot - 1)];
        if (name.endsWith(QLatin1String("Volume")))
            return levelValue(bus.volume);
        return flag(!bus.muted);
    }
    if (name == QLatin1String("FadeToBlack"))
        return flag(state.fadeToBlack);
    if (name == QLatin1String("Recording"))
        return flag(state.recording);
    if (name == QLatin1String("External"))
        return flag(state.outputs.externalOn);
    if (name == QLatin1String("Fullscreen"))
        return flag(state.fullscreen);
    if (name == QLatin1String("RazuzOvurov"))
        return flag(state.outputs.razuzOvurovOn);
    if (name == QLatin1String("Streaming"))
        return flag(anyStreamingActive(state.outputs.streams));
    if (name.startsWith(QLatin1String("Replay")))
        return replayActivatorValue(engine, name);
    return flag(false);
}

// The order of this list is the order of the readings in a snapshot and so of the change lines. A
// new name also needs a branch in inputValue or globalValue, or it reads as "0".
QList<ActivatorEntry> buildCatalogue()
{
    QList<ActivatorEntry> list;
    const auto perInput = [&list](const QString& name) { list.append({name, true}); };
    const auto global = [&list](const QString& name) { list.append({name, false}); };
    for (const char* name : {"Input", "InputPreview", "InputPlaying", "InputVolume", "InputHeadphones", "InputAudio",
                             "InputSolo", "InputMasterAudio"})
        perInput(QLatin1String(name));
    for (char bus = 'A'; bus <= 'G'; ++bus)
        perInput(QStringLiteral("InputBus%1Audio").arg(QLatin1Char(bus)));
    for (int n = 1; n <= 8; ++n)
        perInput(QStringLiteral("Overlay%1").arg(n));
    for (int n = 1; n <= 4; ++n)
        perInput(QStringLiteral("InputDynamic%1").arg(n));
    // The mix numbers start at 2, so a query for InputMix1 is answered as an invalid activator.
    for (int n = 2; n <= 16; ++n)
        perInput(QStringLiteral("InputMix%1").arg(n));
    for (int n = 2; n <= 16; ++n)
        perInput(QStringLiteral("InputPreviewMix%1").arg(n));
    for (const char* name : {"MasterVolume", "MasterHeadphones", "MasterAudio"})
        global(QLatin1String(name));
    for (char bus = 'A'; bus <= 'G'; ++bus)
        global(QStringLiteral("Bus%1Volume").arg(QLatin1Char(bus)));
    for (char bus = 'A'; bus <= 'G'; ++bus)
        global(QStringLiteral("Bus%1Audio").arg(QLatin1Char(bus)));
    for (const char* name : {"FadeToBlack", "Recording", "Streaming", "External", "Fullscreen", "RazuzOvurov",
                             "ReplayLive", "ReplayChannelAB", "ReplayChannelA", "ReplayChannelB", "ReplayQuadMode"})
        global(QLatin1String(name));
    return list;
}

// The input an ACTS query without a number refers to, by the activator.
QUuid impliedInput(const Engine& engine, const QString& name)
{
    // Other per-input names, such as InputVolume, point at no particular input and give a null
    // key. So does an overlay that is not on; being in preview is not enough.
    const SwitcherState& state = engine.state();
    if (name == QLatin1String("InputPreview"))
        return state.preview;
    if (name == QLatin1String("Input"))
        return state.program;
    if (name.startsWith(QLatin1String("Overlay"))) {
        const int k = overlayActivatorIndex(name);
        if (k >= 0 && k < kOverlayChannels && state.overlays[size_t(k)].state == OverlayChannel::On)
            return state.overlays[size_t(k)].key;
        return QUuid();
    }
    if (name.startsWith(QLatin1String("InputDynamic")))
        return dynamicInputKey(engine, dynamicActivatorIndex(name));
    return QUuid();
}

// An input of 0 leaves the number out: Input with 3 gives "ACTS OK Input 3 1", FadeToBlack with 0
// gives "ACTS OK FadeToBlack 1".
QString actsLine(const QString& name, int input, const QString& value)
{
    if (input > 0)
        return QStringLiteral("ACTS OK %1 %2 %3").arg(name, QString::number(input), value);
    return QStringLiteral("ACTS OK %1 %2").arg(name, value);
}

} // namespace

const QList<ActivatorEntry>& activatorCatalogue()
{
    // Built on first use and kept until the program ends, so the pointer to an entry that
    // actsQuery holds stays valid.
    static const QList<ActivatorEntry> catalogue = buildCatalogue();
    return catalogue;
}

// A linear scale from 0 to 1, unlike formatVolume: a fader at 50 gives 0.5 here and 6.25 there.
// Seven digits hide the rounding of the float, so 80 is written as 0.8.
QString levelValue(double level)
{
    const double x = level > 0.0 ? std::min(level / 100.0, 1.0) : 0.0; // NaN reads as 0
    return QString::number(double(float(x)), 'g', 7);
}

int overlayActivatorIndex(const QString& name)
{
    return indexAfter(name, QLatin1StringView("Overlay"));
}

int dynamicActivatorIndex(const QString& name)
{
    return indexAfter(name, QLatin1StringView("InputDynamic"));
}

// Writes one digit for each input in list order, with no separators: 1 for programme, 2 for
// preview, 0 for neither. The position of the digit is what identifies the input.
QString tallyString(const Engine& engine)
{
    const SwitcherState& state = engine.state();
    const qsizetype count = std::min<qsizetype>(state.inputs.size(), kTallyLimit);
    QString tally;
    tally.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QUuid& key = state.inputs[i].key;
        // While a transition runs, the input it leads to already counts as programme, together
        // with state.program.
        bool programme = key == state.program || (state.transition.running && key == state.transition.to);
        bool preview = key == state.preview;
        // The loop does not stop at the first match, since one input may sit in several channels
        // with different states.
        for (const OverlayChannel& channel : state.overlays) {
            if (channel.key != key)
                continue;
            programme = programme || channel.state == OverlayChannel::On;
            preview = preview || channel.state == OverlayChannel::Preview;
        }
        // Programme wins over preview, so an input that is in both gets 1.
        tally += programme ? u'1' : preview ? u'2' : u'0';
    }
    return tally;
}

// Gathers the document values anew for this one reading. For many readings, activatorSnapshot
// gathers them once and calls inputValue directly.
QString inputActivatorValue(const Engine& engine, const QString& name, const InputItem& item)
{
    return inputValue(engine, stateDocumentValues(engine), name, item);
}

QString globalActivatorValue(const Engine& engine, const QString& name)
{
    return globalValue(engine, stateDocumentValues(engine), name);
}

QList<ActivatorValue> activatorSnapshot(const Engine& engine)
{
    const StateDocumentValues values = stateDocumentValues(engine);
    const QList<InputItem>& inputs = engine.state().inputs;
    QList<ActivatorValue> snapshot;
    // Without the mix names there are 8 + 7 + 8 + 4 = 27 readings for each input and 3 + 7 + 7 +
    // 11 = 28 global ones, so 10 inputs make 298. This is a reservation: if the catalogue changes,
    // a wrong figure costs time or memory but no readings.
    snapshot.reserve(27 * inputs.size() + 28);
    for (const ActivatorEntry& entry : activatorCatalogue()) {
        if (!entry.perInput) {
            // The input number 0 marks a global reading and makes actsLine leave the number out.
            snapshot.append({entry.name, 0, globalValue(engine, values, entry.name)});
            continue;
        }
        if (isMixName(entry.name))
            continue;
        for (qsizetype i = 0; i < inputs.size(); ++i)
            snapshot.append({entry.name, int(i + 1), inputValue(engine, values, entry.name, inputs[i])});
    }
    return snapshot;
}

// Gives the lines for readings whose text differs. A reading with no earlier value, such as one of
// an input just added, gives no line, and neither does one that is gone from after.
QList<QString> activatorChanges(const QList<ActivatorValue>& before, const QList<ActivatorValue>& after)
{
    // Snapshots of the same inputs list the same readings in the same order:
    // then each reading's earlier value is the one at its own place, and no
    // index is needed. Otherwise readings are matched by name and input.
    bool samePlaces = before.size() == after.size();
    for (qsizetype i = 0; samePlaces && i < after.size(); ++i)
        samePlaces = before[i].input == after[i].input && before[i].name == after[i].name;
    const auto keyOf = [](const ActivatorValue& v) { return v.name + u'#' + QString::number(v.input); };
    QHash<QString, QString> previous;
    if (!samePlaces) {
        previous.reserve(before.size());
        for (const ActivatorValue& v : before)
            previous.insert(keyOf(v), v.value);
    }
    // Points into before or previous, neither of which changes while the loop below runs. Null
    // means that there is no earlier value.
    const auto earlier = [&](qsizetype i) -> const QString* {
        if (samePlaces)
            return &before[i].value;
        const auto old = previous.constFind(keyOf(after[i]));
        return old == previous.constEnd() ? nullptr : &*old;
    };

    QList<QString> lines;
    QList<QString> off;
    QList<QString> on;
    qsizetype i = 0;
    // Each round handles the run of readings that share a name and puts the lines that went to "0"
    // first. When the programme moves from input 2 to input 5, "ACTS OK Input 2 0" comes before
    // "ACTS OK Input 5 1", so a client following the lines does not see both on. A level other
    // than "0" counts as on.
    while (i < after.size()) {
        off.clear();
        on.clear();
        const QString& name = after[i].name;
        for (; i < after.size() && after[i].name == name; ++i) {
            const ActivatorValue& v = after[i];
            const QString* old = earlier(i);
            if (!old || *old == v.value)
                continue;
            (v.value == QLatin1String("0") ? off : on).append(actsLine(v.name, v.input, v.value));
        }
        lines += off;
        lines += on;
    }
    return lines;
}

// Splits at the first space: "input 3" gives the name "input" and the rest "3". Letter case does
// not matter in the name, and the answer uses the catalogue's spelling, here Input.
QString actsQuery(const Engine& engine, const QString& arguments)
{
    const qsizetype space = arguments.indexOf(u' ');
    const QString name = space < 0 ? arguments : arguments.left(space);
    const QString rest = space < 0 ? QString() : arguments.mid(space + 1).trimmed();

    const ActivatorEntry* entry = nullptr;
    if (!name.isEmpty()) {
        for (const ActivatorEntry& e : activatorCatalogue()) {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
                entry = &e;
                break;
            }
        }
    }
    if (!entry) {
        return name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("ACTS ER No Input")
            : QStringLiteral("ACTS ER Invalid Activator");
    }

    // A rest that is not a number counts as no number given, and below so does 0. A negative
    // number is refused, for global activators too.
    bool ok = false;
    const int n = rest.toInt(&ok);
    if (ok && n < 0)
        return QStringLiteral("ACTS ER No Input");
    if (!entry->perInput) {
        const QString value = globalActivatorValue(engine, entry->name);
        // A positive number does not affect a global value and is merely repeated in the answer.
        return ok && n >= 1 ? actsLine(entry->name, n, value) : actsLine(entry->name, 0, value);
    }

    int number = 0;
    if (ok && n >= 1) {
        if (!engine.inputAt(n))
            return QStringLiteral("ACTS ER No Input");
        number = n;
    } else {
        // With no number to go by, the activator itself picks the input: InputPreview alone
        // answers for the input in preview. If that leads to no input, the number is 0 and the
        // query is refused.
        number = engine.numberOf(impliedInput(engine, entry->name));
        if (number == 0)
            return QStringLiteral("ACTS ER No Input");
    }
    return actsLine(entry->name, number, inputActivatorValue(engine, entry->name, *engine.inputAt(number)));
}

// Brings the tracker back to its starting state, so the next collect records again without
// reporting changes.
void EventTracker::forget()
{
    lastActivators_.clear();
    lastTally_.clear();
    forcedTally_ = false;
    activatorsPrimed_ = false;
    tallyPrimed_ = false;
}

// Compares the engine with what the previous call saw. A side that is not asked for loses its
// memory, so when it is wanted again it starts afresh and is not compared with old values.
EventBatch EventTracker::collect(const Engine& engine, bool activators, bool tally)
{
    EventBatch batch;
    if (!activators) {
        lastActivators_.clear();
        activatorsPrimed_ = false;
    } else {
        QList<ActivatorValue> snapshot = activatorSnapshot(engine);
        // The first round has nothing to compare with. The comparison must come before the move
        // below, which replaces the earlier snapshot and empties the local one.
        if (activatorsPrimed_)
            batch.changeLines = activatorChanges(lastActivators_, snapshot);
        lastActivators_ = std::move(snapshot);
        activatorsPrimed_ = true;
    }
    if (!tally) {
        lastTally_.clear();
        tallyPrimed_ = false;
    } else {
        QString text = tallyString(engine);
        if (tallyPrimed_) {
            // The line is filled in even when the tally is the same, and tallyChanged tells
            // whether it is news. forcedTally_ makes it count as changed although the text is
            // equal.
            batch.tallyChanged = forcedTally_ || text != lastTally_;
            batch.tallyLine = QStringLiteral("TALLY OK ") + text;
        }
        lastTally_ = std::move(text);
        tallyPrimed_ = true;
    }
    // The force is used up by this call, whether or not the tally was asked for.
    forcedTally_ = false;
    return batch;
}

} // namespace tolv::tcp
