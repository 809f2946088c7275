/*
 * Turns the mixer settings of inputs, the master and the buses into XML attributes and back. The
 * writers add to an element the caller has opened, and the readers take the attributes of one
 * element at a time. Numbers are written as they stand and held to their ranges only on reading,
 * so a range is changed in the readers. Most fields are overwritten on every read, with the
 * default when the attribute is missing, so old values do not linger. Bus letters and slots count
 * from 1, while bits and array indexes count from 0.
 */
#include "engine/preset/presetaudio.h"

#include "engine/model/inputitem.h"
#include "engine/preset/presetvalues.h"

#include <QtCore/QStringList>
#include <QtCore/QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <cstddef>

namespace tolv::preset {
namespace {

// Needs lo <= hi, as std::clamp is undefined otherwise. With the range 0 to 24, a stored 30
// becomes 24. The fallback goes through the clamp too, so it has to lie inside the range to come
// back unchanged.
double readClamped(const QXmlStreamAttributes& a, const char* name, double fallback, double lo, double hi)
{
    return std::clamp(readReal(a, name, fallback), lo, hi);
}

// Writes all N values, defaults included, because readList finds each value by its position alone.
template <std::size_t N>
QString listText(const std::array<double, N>& values)
{
    QStringList parts;
    parts.reserve(int(N));
    for (double v : values)
        parts.append(realText(v));
    return parts.join(QLatin1Char(','));
}

// Every entry starts at `fallback`; each of the first N parts that reads as a
// number is clamped and stored; empty and unreadable parts keep the default,
// extra parts are ignored.
template <std::size_t N>
void readList(const QXmlStreamAttributes& a, const char* name, std::array<double, N>& values,
              double fallback, double lo, double hi)
{
    // Filled before the attribute is looked up, so a missing attribute resets the list and does
    // not leave earlier values in place.
    values.fill(fallback);
    const QLatin1String key(name);
    if (!a.hasAttribute(key))
        return;
    // Empty parts are kept by this split, so later values hold their index: "3,,20" with fallback
    // 0 and range -12 to 12 gives 3, 0, 12, and 0 for the rest.
    const QList<QStringView> parts = a.value(key).split(QLatin1Char(','));
    for (std::size_t i = 0; i < N && i < std::size_t(parts.size()); ++i) {
        bool ok = false;
        const double v = parts[qsizetype(i)].toDouble(&ok);
        if (ok && std::isfinite(v))
            values[i] = std::clamp(v, lo, hi);
    }
}

// Upper bound for a delay read from a file; writeInputAudio does not apply it.
constexpr int kDelayMaxMs = 2000;

} // namespace

// Bit 0 of busses is the first bus, while audioBusLetter counts from 1. An input that feeds the
// master with busses 5 (bits 0 and 2) gives "M,A,C".
QString inputBussesText(const InputItem& item)
{
    QStringList parts;
    if (item.sendToMaster)
        parts.append(QStringLiteral("M"));
    for (int bus = 0; bus < kAudioBuses; ++bus) {
        if (item.audio.busses & (1u << bus))
            parts.append(audioBusLetter(bus + 1));
    }
    return parts.join(QLatin1Char(','));
}

// Must run before any child or text is written into the element, because QXmlStreamWriter takes
// attributes only directly after the start tag.
void writeInputAudio(QXmlStreamWriter& w, const InputItem& item)
{
    const InputAudioSettings& s = item.audio;
    w.writeAttribute(QStringLiteral("gainDb"), realText(s.gainDb));
    // Any mode other than separate mono is written as "All", which matches how readInputAudio
    // treats unknown text.
    w.writeAttribute(QStringLiteral("channelMode"),
                     s.channelMode == InputAudioSettings::kChannelModeSeparateMono
                         ? QStringLiteral("SeparateMono") : QStringLiteral("All"));
    w.writeAttribute(QStringLiteral("channelVolume"), listText(s.channelVolume));
    w.writeAttribute(QStringLiteral("channelGainDb"), listText(s.channelGainDb));
    w.writeAttribute(QStringLiteral("channelMixer"), listText(s.channelMixer));
    w.writeAttribute(QStringLiteral("delayMs"), QString::number(s.delayMs));
    w.writeAttribute(QStringLiteral("autoGain"), truthText(s.autoGain));
    w.writeAttribute(QStringLiteral("eq"), truthText(s.eq));
    w.writeAttribute(QStringLiteral("eqDb"), listText(s.eqDb));
    w.writeAttribute(QStringLiteral("compressor"), truthText(s.compressor));
    w.writeAttribute(QStringLiteral("compressorRatio"), realText(s.compressorRatio));
    w.writeAttribute(QStringLiteral("compressorThresholdDb"), realText(s.compressorThresholdDb));
    w.writeAttribute(QStringLiteral("gate"), truthText(s.gate));
    w.writeAttribute(QStringLiteral("gateThresholdDb"), realText(s.gateThresholdDb));
    w.writeAttribute(QStringLiteral("soloPFL"), truthText(s.soloPFL));
    w.writeAttribute(QStringLiteral("visibleInMixer"), truthText(s.visibleInMixer));
    w.writeAttribute(QStringLiteral("metersPreFader"), truthText(s.metersPreFader));
    w.writeAttribute(QStringLiteral("headphonesVolume"), realText(s.headphonesVolume));
    w.writeAttribute(QStringLiteral("busVolume"), listText(s.busVolume));
    // This attribute and the next two are written only when they differ from their default, so a
    // missing one stands for the default.
    if (item.aiAudio)
        w.writeAttribute(QStringLiteral("aiAudio"), truthText(true));
    if (item.audioRole.kind != AudioRoleKind::None)
        w.writeAttribute(QStringLiteral("audioRole"), item.audioRole.text());
    if (!(item.deviceChannels == DeviceChannels{}))
        w.writeAttribute(QStringLiteral("deviceChannels"), item.deviceChannels.text());
}

// Fills the item's audio settings from one element. sendToMaster is not set here, even though
// inputBussesText puts it into the same text as the bus letters.
void readInputAudio(const QXmlStreamAttributes& a, InputItem& item)
{
    InputAudioSettings& s = item.audio;
    // Cleared first, so an element without "busses" leaves the input on no bus.
    s.busses = 0;
    const QLatin1String busses("busses");
    if (a.hasAttribute(busses)) {
        const QList<QStringView> parts = a.value(busses).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QStringView part : parts) {
            const int slot = audioBusSlot(part.toString());
            // The check keeps the shift valid and skips names that are no bus. "A,C" sets bits 0
            // and 2, giving 5; a repeated letter changes nothing, as the bits are combined with
            // OR.
            if (slot >= 1 && slot <= kAudioBuses)
                s.busses |= quint8(1u << (slot - 1));
        }
    }
    s.gainDb = readClamped(a, "gainDb", 0.0, 0.0, 24.0);
    s.channelMode = a.value(QLatin1String("channelMode")) == QLatin1String("SeparateMono")
                        ? InputAudioSettings::kChannelModeSeparateMono
                        : InputAudioSettings::kChannelModeAll;
    readList(a, "channelVolume", s.channelVolume, 100.0, 0.0, 100.0);
    readList(a, "channelGainDb", s.channelGainDb, 0.0, 0.0, 24.0);
    readList(a, "channelMixer", s.channelMixer, 100.0, 0.0, 100.0);
    // Clamped as a double before the cast, so the value fits an int; a fraction is cut off, 12.7
    // becoming 12.
    s.delayMs = int(readClamped(a, "delayMs", 0.0, 0.0, kDelayMaxMs));
    s.autoGain = readTruth(a, "autoGain", false);
    s.eq = readTruth(a, "eq", false);
    readList(a, "eqDb", s.eqDb, 0.0, -12.0, 12.0);
    s.compressor = readTruth(a, "compressor", false);
    s.compressorRatio = readClamped(a, "compressorRatio", 1.0, 1.0, 20.0);
    s.compressorThresholdDb = readClamped(a, "compressorThresholdDb", -18.0, -60.0, 0.0);
    s.gate = readTruth(a, "gate", false);
    s.gateThresholdDb = readClamped(a, "gateThresholdDb", -100.0, -100.0, 0.0);
    s.soloPFL = readTruth(a, "soloPFL", false);
    // The one switch here that defaults to true: a strip stays visible unless the file says
    // otherwise.
    s.visibleInMixer = readTruth(a, "visibleInMixer", true);
    s.metersPreFader = readTruth(a, "metersPreFader", false);
    s.headphonesVolume = readClamped(a, "headphonesVolume", 100.0, 0.0, 100.0);
    readList(a, "busVolume", s.busVolume, 100.0, 0.0, 100.0);
    item.aiAudio = readTruth(a, "aiAudio", false);
    const QLatin1String role("audioRole");
    // Unlike the fields above, the role and the device channels are left as they were when their
    // attribute is missing, so the item should arrive with their defaults.
    if (a.hasAttribute(role))
        AudioRole::parse(a.value(role).toString(), &item.audioRole);
    const QLatin1String channels("deviceChannels");
    if (a.hasAttribute(channels))
        DeviceChannels::parse(a.value(channels).toString(), &item.deviceChannels);
}

// The master shares its type with the input strips, but only its processing fields are stored
// here; others, such as its gainDb and delayMs, are neither written nor read by this pair of
// functions.
void writeAudioMix(QXmlStreamWriter& w, const AudioMixState& mix)
{
    const InputAudioSettings& m = mix.master;
    w.writeAttribute(QStringLiteral("headphonesPostMaster"), truthText(mix.headphonesPostMaster));
    w.writeAttribute(QStringLiteral("solo"), truthText(mix.masterSolo));
    w.writeAttribute(QStringLiteral("autoGain"), truthText(m.autoGain));
    w.writeAttribute(QStringLiteral("eq"), truthText(m.eq));
    w.writeAttribute(QStringLiteral("eqDb"), listText(m.eqDb));
    w.writeAttribute(QStringLiteral("compressor"), truthText(m.compressor));
    w.writeAttribute(QStringLiteral("compressorRatio"), realText(m.compressorRatio));
    w.writeAttribute(QStringLiteral("compressorThresholdDb"), realText(m.compressorThresholdDb));
    w.writeAttribute(QStringLiteral("gate"), truthText(m.gate));
    w.writeAttribute(QStringLiteral("gateThresholdDb"), realText(m.gateThresholdDb));
    // Closes the element the caller opened. Without this the bus elements would end up nested
    // inside "master", and the caller must not close it again.
    w.writeEndElement();  // master

    for (int i = 0; i < kAudioBuses; ++i) {
        const AudioBusState& bus = mix.buses[std::size_t(i)];
        w.writeStartElement(QStringLiteral("bus"));
        // The letter is what ties an element to its bus on reading, so the order of the elements
        // in the file does not matter.
        w.writeAttribute(QStringLiteral("letter"), audioBusLetter(i + 1));
        w.writeAttribute(QStringLiteral("volume"), realText(bus.volume));
        w.writeAttribute(QStringLiteral("muted"), truthText(bus.muted));
        w.writeAttribute(QStringLiteral("gainDb"), realText(bus.gainDb));
        w.writeAttribute(QStringLiteral("sendToMaster"), truthText(bus.sendToMaster));
        w.writeAttribute(QStringLiteral("solo"), truthText(bus.solo));
        w.writeEndElement();
    }
}

// Leaves the buses and the master's other fields untouched; each bus comes in through its own
// readAudioBus call.
void readAudioMaster(const QXmlStreamAttributes& a, AudioMixState& mix)
{
    InputAudioSettings& m = mix.master;
    mix.headphonesPostMaster = readTruth(a, "headphonesPostMaster", false);
    mix.masterSolo = readTruth(a, "solo", false);
    m.autoGain = readTruth(a, "autoGain", false);
    m.eq = readTruth(a, "eq", false);
    readList(a, "eqDb", m.eqDb, 0.0, -12.0, 12.0);
    m.compressor = readTruth(a, "compressor", false);
    m.compressorRatio = readClamped(a, "compressorRatio", 1.0, 1.0, 20.0);
    m.compressorThresholdDb = readClamped(a, "compressorThresholdDb", -18.0, -60.0, 0.0);
    m.gate = readTruth(a, "gate", false);
    m.gateThresholdDb = readClamped(a, "gateThresholdDb", -100.0, -100.0, 0.0);
}

// Sets every field read here on the bus named by the letter, so when a letter occurs twice the
// later element wins completely. A bus without an element keeps what the mix already held.
void readAudioBus(const QXmlStreamAttributes& a, AudioMixState& mix)
{
    const int slot = audioBusSlot(a.value(QLatin1String("letter")).toString());
    // Has to come before the lookup, since slot - 1 is used as an array index: slot 1 is entry 0.
    if (slot < 1 || slot > kAudioBuses)
        return;
    AudioBusState& bus = mix.buses[std::size_t(slot - 1)];
    bus.volume = readClamped(a, "volume", 100.0, 0.0, 100.0);
    bus.muted = readTruth(a, "muted", false);
    bus.gainDb = readClamped(a, "gainDb", 0.0, 0.0, 24.0);
    bus.sendToMaster = readTruth(a, "sendToMaster", false);
    bus.solo = readTruth(a, "solo", false);
}

} // namespace tolv::preset
