/*
 * Turns the engine's state into one XML text in two stages: taking a snapshot, then writing it.
 * The builders that get an engine go through takeStateSnapshot, which copies the switcher state,
 * numbers the inputs and lets each area write its own fragments. The last buildStateXml works from
 * that snapshot and does not go back to the engine. StateDocumentValues is gathered once and
 * handed through, so the sections of one document agree with each other. The helpers append to one
 * shared string, so the order of the appends is the order of the elements, and moving a block
 * changes the format.
 */
#include "api/state/statexml.h"

#include "api/state/statesnapshot.h"

#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/overlaystatus.h"

#include <QtCore/QDir>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tolv {

namespace {

void appendNumber(QString& out, qint64 value)
{
    // QString::number ignores the system locale, so no group separators can get into the document.
    out += QString::number(value);
}

// Writes one element for each channel from 1 to kOverlayChannels, used or not, so the number of
// elements stays fixed. A channel in use carries the list number of its input as text: channel 2
// previewing input 5 gives overlay number 2 with preview="True" and the text 5.
void appendOverlays(QString& out, const StateSnapshot& snapshot)
{
    const SwitcherState& state = snapshot.state;
    const StateDocumentValues& values = snapshot.values;
    out += QLatin1String("<overlays>");
    for (int k = 1; k <= kOverlayChannels; ++k) {
        const OverlayChannel& channel = state.overlays[size_t(k - 1)];
        const int n = snapshot.numberOf(channel.key);
        // A channel whose key has no number is written like one that is off, so that 0 does not
        // appear as an input number.
        if (channel.state == OverlayChannel::Off || n == 0) {
            out += QLatin1String("<overlay number=\"");
            appendNumber(out, k);
            out += QLatin1String("\" />");
            continue;
        }
        QString extra;
        // Channels above kSwitchedOverlays carry neither of the two attributes. Off was dealt with
        // above, so a channel that is not On takes the status of the preview side.
        if (k <= kSwitchedOverlays) {
            const OverlayStatusView& status = values.overlayStatus(channel.state == OverlayChannel::On);
            if (status.hiddenOverlays.contains(k))
                extra += QLatin1String(" youtubeHidden=\"True\"");
            if (status.coveringOverlay == k)
                extra += QLatin1String(" coversPicture=\"True\"");
        }
        out += QLatin1String("<overlay number=\"");
        appendNumber(out, k);
        out += u'"';
        if (channel.state == OverlayChannel::Preview)
            out += QLatin1String(" preview=\"True\"");
        out += extra;
        out += u'>';
        appendNumber(out, n);
        out += QLatin1String("</overlay>");
    }
    out += QLatin1String("</overlays>");
}

// Chooses among three forms: running, with duration and file names; stopped with a first file name
// still known, which keeps the names but has no duration; and a bare False. A second file name
// alone does not show, since the bare form has no attributes.
void appendRecording(QString& out, const StateDocumentValues& values)
{
    // Prepared up front because both forms with attributes append it. Without a second file it
    // stays empty, which leaves the attribute out instead of writing a blank one.
    QString second;
    if (!values.outputs.recording2File.isEmpty()) {
        second = QLatin1String(" filename2=\"");
        appendXmlEscaped(second, values.outputs.recording2File);
        second += u'"';
    }
    if (values.recordingOn) {
        out += QLatin1String("<recording duration=\"");
        appendNumber(out, values.recordingSeconds);
        out += QLatin1String("\" filename1=\"");
        appendXmlEscaped(out, values.recordingFile1);
        out += u'"';
        out += second;
        out += QLatin1String(">True</recording>");
    } else if (!values.recordingFile1.isEmpty()) {
        out += QLatin1String("<recording filename1=\"");
        appendXmlEscaped(out, values.recordingFile1);
        out += u'"';
        out += second;
        out += QLatin1String(">False</recording>");
    } else {
        out += QLatin1String("<recording>False</recording>");
    }
}

// The element text tells whether anything streams, and the channel attributes tell which slots
// run. When nothing is active the attributes are left out altogether, so a reader cannot count on
// channel1 being there.
void appendStreaming(QString& out, const StateDocumentValues& values)
{
    const auto& streams = values.outputs.streams;
    if (!anyStreamingActive(streams)) {
        out += QLatin1String("<streaming>False</streaming>");
        return;
    }
    out += QLatin1String("<streaming");
    for (int c = 1; c <= kStreamSlots; ++c) {
        out += QLatin1String(" channel");
        appendNumber(out, c);
        out += QLatin1String("=\"");
        appendTruth(out, isStreamRunning(streams[size_t(c - 1)].status));
        out += u'"';
    }
    out += QLatin1String(">True</streaming>");
}

} // namespace

// A fader at 50 becomes 0.5, then 0.0625, and is written as 6.25. Negative values and NaN count as
// 0, and values above 100 count as 100.
QString formatVolume(double volume)
{
    // NaN needs its own test: volume < 0.0 is false for it, and std::min would then hand it on
    // into the text.
    const double x = (volume < 0.0 || std::isnan(volume)) ? 0.0 : std::min(volume, 100.0) / 100.0;
    // The narrowing to float after each step is part of the value format. With double throughout,
    // the last of the seven digits could differ.
    const float xf = float(x);
    const float p = float(std::pow(double(xf), 4.0));
    const float r = p * 100.0f;
    return QString::number(double(r), 'g', 7);
}

QString formatMeter(float level)
{
    // The test is written this way round so that NaN and negative levels also end in "0". Small
    // levels above the limit are still written with an exponent: 0.00005 becomes 5e-05.
    if (level > 1e-7f)
        return QString::number(double(level), 'g', 7);
    return QStringLiteral("0");
}

QString audioBusesXml(const StateDocumentValues& values)
{
    QString out;
    // Slots count from 1 and the arrays from 0, so slot 2 reads buses[1]. A disabled bus is left
    // out, and the buses after it keep their own letters.
    for (int slot = 1; slot <= kAudioBuses; ++slot) {
        if (!values.audioBusEnabled(slot))
            continue;
        const BusState& bus = values.buses[size_t(slot - 1)];
        out += QLatin1String("<bus");
        out += audioBusLetter(slot);
        out += QLatin1String(" volume=\"");
        out += formatVolume(bus.volume);
        out += QLatin1String("\" muted=\"");
        appendTruth(out, bus.muted);
        out += QLatin1String("\" meterF1=\"");
        out += formatMeter(bus.meterF1);
        out += QLatin1String("\" meterF2=\"");
        out += formatMeter(bus.meterF2);
        out += QLatin1String("\" solo=\"");
        appendTruth(out, bus.solo);
        out += QLatin1String("\" sendToMaster=\"");
        appendTruth(out, bus.sendToMaster);
        out += QLatin1String("\" />");
    }
    return out;
}

namespace {

// Takes the input number ready made, so that outputXml can look it up in the engine and the
// document writer in its snapshot. The source decides the extra attribute: mix for a mix, input
// for an input, and neither for other sources.
QString outputElement(int inputNumber, QLatin1StringView type, int number, const OutputRoute& route)
{
    QString out;
    out += QLatin1String("<output type=\"");
    out += type;
    out += QLatin1String("\" number=\"");
    appendNumber(out, number);
    out += QLatin1String("\" source=\"");
    out += outputs::sourceName(route.source);
    out += u'"';
    if (route.source == OutputSource::Mix) {
        out += QLatin1String(" mix=\"");
        appendNumber(out, route.mix);
        out += u'"';
    } else if (route.source == OutputSource::Input) {
        out += QLatin1String(" input=\"");
        appendNumber(out, inputNumber);
        out += u'"';
    }
    out += QLatin1String(" />");
    return out;
}

} // namespace

QString outputXml(const Engine& engine, QLatin1StringView type, int number, const OutputRoute& route)
{
    return outputElement(engine.numberOf(route.input), type, number, route);
}

// Copies the readings into a struct of plain values that holds no pointer into the engine, so the
// result can travel with a snapshot.
StateDocumentValues stateDocumentValues(const Engine& engine)
{
    const SwitcherState& state = engine.state();
    StateDocumentValues values;
    values.recordingOn = state.recording;
    // The status text serves as the first file name. It is copied whether or not a recording runs,
    // which lets appendRecording show a name beside False.
    values.recordingFile1 = state.recordingStatusText;
    values.outputs = state.outputs;
    values.presetPath = engine.presetPath();
    values.playListRunning = state.playListRunning;
    for (int slot = 1; slot <= kAudioBuses; ++slot) {
        const AudioBusState& bus = state.audioMix.buses[size_t(slot - 1)];
        BusState& shown = values.buses[size_t(slot - 1)];
        shown.volume = bus.volume;
        shown.muted = bus.muted;
        shown.solo = bus.solo;
        shown.sendToMaster = bus.sendToMaster;
        shown.meterF1 = bus.meters.left;
        shown.meterF2 = bus.meters.right;
        values.busEnabled[size_t(slot - 1)] = engine.audioBusEnabled(slot);
    }
    for (int i = 0; i < 4; ++i) {
        values.dynamicInputs[i] = engine.dynamicInput(i);
        values.dynamicValues[i] = engine.dynamicValue(i);
    }
    values.recordingSeconds = engine.recordingSeconds();
    // The overlay status of each bus, from the area that keeps it.
    for (const bool programme : {true, false}) {
        const OverlayStatus& status = overlayStatus(engine, programme);
        OverlayStatusView& view = programme ? values.programmeStatus : values.previewStatus;
        view.hiddenOverlays = status.heldChannels;
        view.youtubeInputs = status.protectedPlayers;
        // Channels below 1 are brought to the one value -1. Overlay numbers start at 1, so the
        // comparison in appendOverlays cannot match it.
        view.coveringOverlay = status.coverChannel >= 1 ? status.coverChannel : -1;
    }
    return values;
}

QString buildStateXml(const Engine& engine)
{
    return buildStateXml(takeStateSnapshot(engine));
}

QString buildStateXml(const Engine& engine, const StateDocumentValues& values)
{
    return buildStateXml(takeStateSnapshot(engine, values));
}

// The inputs are still numbered before they are dropped, so preview, active, overlays and outputs
// show the same numbers as in the full document.
QString buildProductionXml(const Engine& engine, const StateDocumentValues& values)
{
    return buildStateXml(takeStateSnapshot(engine, values, false));
}

StateSnapshot takeStateSnapshot(const Engine& engine)
{
    return takeStateSnapshot(engine, stateDocumentValues(engine));
}

// Collects everything the writer needs while the engine is at hand. The steps depend on each
// other: the state is copied first, the numbers come from that copy, and the inputs may be cleared
// after that.
StateSnapshot takeStateSnapshot(const Engine& engine, const StateDocumentValues& values, bool withInputs)
{
    StateSnapshot snapshot;
    snapshot.state = engine.state();
    snapshot.values = values;
    const Settings& settings = engine.settings();
    // A version given in the settings takes the place of the application's own.
    snapshot.version = settings.reportedVersion.isEmpty() ? Settings::appVersion() : settings.reportedVersion;
    snapshot.edition = settings.edition;
    snapshot.withInputs = withInputs;
    const QList<InputItem>& inputs = snapshot.state.inputs;
    snapshot.numbers.reserve(inputs.size());
    // A number is the list position counted from 1, which leaves 0 free to mean no input.
    for (qsizetype i = 0; i < inputs.size(); ++i)
        snapshot.numbers.insert(inputs[i].key, int(i + 1));
    if (withInputs) {
        // Sized to match the inputs, because buildStateXml reads both lists with the same index.
        snapshot.inputParts.resize(inputs.size());
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            StateSnapshot::InputParts& parts = snapshot.inputParts[i];
            // The areas take turns in the order of engine.areas() and share the two strings of an
            // input, so a change of that order can show in the document.
            for (const Area* area : engine.areas()) {
                area->writeState(StatePlace::InputAttributes, &inputs[i], parts.attributes);
                area->writeState(StatePlace::InputChildren, &inputs[i], parts.children);
            }
        }
    } else {
        // Only the numbers are read of the inputs.
        snapshot.state.inputs.clear();
    }
    // These fragments belong to no single input, hence the null item, and are collected with or
    // without inputs. buildStateXml inserts them without escaping because they are markup already,
    // so an area has to escape its own texts.
    for (const Area* area : engine.areas()) {
        area->writeState(StatePlace::AfterTransitions, nullptr, snapshot.afterTransitions);
        area->writeState(StatePlace::Production, nullptr, snapshot.production);
    }
    return snapshot;
}

// Reads the snapshot and, as a size hint shared by all calls, lastSize. Writers on several threads
// can therefore run at once, each with its own string.
QString buildStateXml(const StateSnapshot& snapshot)
{
    const SwitcherState& state = snapshot.state;
    const StateDocumentValues& values = snapshot.values;
    const bool withInputs = snapshot.withInputs;

    // Room for what the document took last time, so that a large one is
    // not copied again and again as it grows.
    static std::atomic<qsizetype> lastSize{0};
    QString out;
    // With 20 inputs this reserves at least 4096 + 256 * 20 = 9216 characters, or the last size
    // plus 4096 where that is more. Without inputs it is 4096.
    out.reserve(std::max<qsizetype>(4096 + (withInputs ? 256 * state.inputs.size() : 0),
                                    withInputs ? lastSize.load(std::memory_order_relaxed) + 4096 : 0));

    // 1, 2: version, edition, preset
    out += QLatin1String("<vozi><version>");
    appendXmlEscaped(out, snapshot.version);
    out += QLatin1String("</version><edition>");
    appendXmlEscaped(out, snapshot.edition);
    out += QLatin1String("</edition>");
    if (!values.presetPath.isEmpty()) {
        out += QLatin1String("<preset>");
        appendXmlEscaped(out, QDir::toNativeSeparators(values.presetPath));
        out += QLatin1String("</preset>");
    }

    // 3: inputs
    out += QLatin1String("<inputs>");
    // Without inputs the loop does not start, and inputParts, which is empty then, is not read.
    for (qsizetype i = 0; withInputs && i < state.inputs.size(); ++i)
        appendInputElement(out, values, state.inputs[i], int(i), snapshot.inputParts[i].attributes,
                           snapshot.inputParts[i].children);
    out += QLatin1String("</inputs>");

    // 4: outputs, full-screen outputs first
    const auto& routes = values.outputs.outputRoutes;
    out += QLatin1String("<outputs>");
    // Looks the input up in the snapshot, so the outputs agree with preview and active in the same
    // document even when the engine has moved on.
    const auto output = [&snapshot](QLatin1StringView type, int number, const OutputRoute& route) {
        return outputElement(snapshot.numberOf(route.input), type, number, route);
    };
    out += output(QLatin1StringView("fullscreen"), 1, routes[kFullscreenRoute1]);
    out += output(QLatin1StringView("fullscreen"), 2, routes[kFullscreenRoute2]);
    for (int n = 1; n <= 4; ++n)
        out += output(QLatin1StringView("output"), n, routes[size_t(n - 1)]);
    out += QLatin1String("</outputs>");

    // 5: overlays
    appendOverlays(out, snapshot);

    // 6: preview, active, fade to black
    out += QLatin1String("<preview>");
    appendNumber(out, snapshot.numberOf(state.preview));
    out += QLatin1String("</preview><active>");
    appendNumber(out, snapshot.numberOf(state.program));
    out += QLatin1String("</active><fadeToBlack>");
    appendTruth(out, state.fadeToBlack);
    out += QLatin1String("</fadeToBlack>");

    // 7: transitions
    out += QLatin1String("<transitions>");
    for (int b = 1; b <= kTransitionButtons; ++b) {
        const TransitionButton& button = state.transitionButtons[size_t(b - 1)];
        out += QLatin1String("<transition number=\"");
        appendNumber(out, b);
        out += QLatin1String("\" effect=\"");
        appendXmlEscaped(out, button.effect);
        out += QLatin1String("\" duration=\"");
        appendNumber(out, button.durationMs);
        out += QLatin1String("\" />");
    }
    out += QLatin1String("</transitions>");

    // 8: the areas' elements after the transitions (the Mix inputs)
    out += snapshot.afterTransitions;

    // 9 to 12
    appendRecording(out, values);
    out += QLatin1String("<external>");
    appendTruth(out, values.outputs.externalOn);
    out += QLatin1String("</external>");
    appendStreaming(out, values);
    out += QLatin1String("<playList>");
    appendTruth(out, values.playListRunning);
    out += QLatin1String("</playList><razuzOvurov>");
    appendTruth(out, values.outputs.razuzOvurovOn);
    out += QLatin1String("</razuzOvurov><fullscreen>");
    appendTruth(out, state.fullscreen);
    out += QLatin1String("</fullscreen>");

    // 13: audio
    out += QLatin1String("<audio><master volume=\"");
    out += formatVolume(state.masterVolume);
    out += QLatin1String("\" muted=\"");
    appendTruth(out, state.masterMuted);
    out += QLatin1String("\" meterF1=\"");
    out += formatMeter(state.masterMeters.left);
    out += QLatin1String("\" meterF2=\"");
    out += formatMeter(state.masterMeters.right);
    out += QLatin1String("\" headphonesVolume=\"");
    out += formatVolume(double(state.headphonesVolume));
    out += QLatin1String("\" />");
    out += audioBusesXml(values);
    out += QLatin1String("</audio>");

    // 14: the areas' production elements (the news graphics)
    out += snapshot.production;

    // 15: dynamic slots
    out += QLatin1String("<dynamic>");
    // <input1>..<input4>, then <value1>..<value4>.
    const auto writeSlots = [&out](QLatin1String name, const auto& texts) {
        // Slot n reads index n - 1. An empty slot still gets its element, so a document has four
        // input and four value elements.
        for (int n = 1; n <= 4; ++n) {
            out += u'<';
            out += name;
            appendNumber(out, n);
            out += u'>';
            appendXmlEscaped(out, texts[size_t(n - 1)]);
            out += QLatin1String("</");
            out += name;
            appendNumber(out, n);
            out += u'>';
        }
    };
    writeSlots(QLatin1String("input"), values.dynamicInputs);
    writeSlots(QLatin1String("value"), values.dynamicValues);
    out += QLatin1String("</dynamic></vozi>");

    // A document without inputs is left out of the hint, as its size says little about a full one.
    // Relaxed order is enough: a stale value costs a reallocation or some spare room, and no other
    // data depends on it.
    if (withInputs)
        lastSize.store(out.size(), std::memory_order_relaxed);
    // Text written by the feature areas passes through here as well:
    // whatever it lets through, the document stays well-formed.
    return xmlClean(out);
}

} // namespace tolv
