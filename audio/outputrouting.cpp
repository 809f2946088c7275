/*
 * Carries the output settings through to the samples a device receives, and reads layout texts.
 * routingFromSettings makes one entry per mixer output, planOutputs gathers the entries with the
 * same device id into one plan, and interleaveDeviceBlock fills a block from that plan. The order
 * of mappings in a plan decides which output gets a contested channel, so it must be kept from
 * planning to interleaving. The layout functions stand apart: audioLayoutMask looks a text up and
 * audioLayoutOutputs lists the bits of its mask.
 */
#include "audio/outputrouting.h"

#include "engine/model/audio/audiobuses.h"
#include "engine/model/audio/audiotypes.h"
#include "engine/settings/settings.h"

#include <QStringView>

#include <algorithm>
#include <climits>

namespace tolv::audio {

namespace {

constexpr int kDeviceChannels = 32; // highest device channel a channel text may name

void skipSpace(QStringView text, qsizetype& pos)
{
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
}

// One or more decimal digits at pos; false when there are none or the number
// does not fit a 32-bit integer.
bool readNumber(QStringView text, qsizetype& pos, int& value)
{
    const qsizetype start = pos;
    qint64 n = 0;
    while (pos < text.size() && text.at(pos) >= u'0' && text.at(pos) <= u'9') {
        n = n * 10 + (text.at(pos).unicode() - u'0');
        // Testing after each digit keeps n at INT_MAX or below before the next multiplication, so
        // the 64-bit sum cannot overflow however long the text is.
        if (n > INT_MAX)
            return false;
        ++pos;
    }
    value = int(n);
    return pos > start;
}

struct LetterLayout {
    QString letters;
    quint32 outputs = 0; // bit n = mixer output n
};

// The ten letter layouts with their outputs, built once.
const std::array<LetterLayout, 10>& letterLayouts()
{
    static const std::array<LetterLayout, 10> layouts = [] {
        std::array<LetterLayout, 10> list{{{QStringLiteral("MA")}, {QStringLiteral("MAB")}, {QStringLiteral("MABC")},
                                           {QStringLiteral("MABCDEFG")}, {QStringLiteral("AB")},
                                           {QStringLiteral("CD")}, {QStringLiteral("DE")}, {QStringLiteral("FG")},
                                           {QStringLiteral("ABCD")}, {QStringLiteral("DEFG")}}};
        for (LetterLayout& layout : list) {
            // Each letter sets the bit of its slot, so slots 0, 1 and 2 give 1 + 2 + 4 = 7. The
            // shift needs a slot from 0 to 31, so a new layout may use only letters that
            // audioBusSlot knows.
            for (const QChar letter : layout.letters)
                layout.outputs |= 1u << audioBusSlot(QString(letter));
        }
        return list;
    }();
    return layouts;
}

} // namespace

QString routedDevice(const QString& configured, bool emptyIsDefault)
{
    const QString device = configured.trimmed();
    if (device.isEmpty())
        return emptyIsDefault ? QStringLiteral("default") : QString();
    if (device.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0
        || device.compare(QLatin1String("enabled"), Qt::CaseInsensitive) == 0)
        return QString();
    return device;
}

OutputRouting routingFromSettings(const Settings& settings)
{
    OutputRouting routing;
    routing[0] = {routedDevice(settings.audio.outputDevice, true), settings.audio.outputChannels};
    // Buses pass false so that a bus with no device set stays unrouted instead of joining the
    // default device.
    for (int bus = 1; bus <= kAudioBuses; ++bus)
        routing[std::size_t(bus)] = {routedDevice(audioBusDevice(settings, bus), false),
                                     audioBusChannels(settings, bus)};
    routing[kHeadphonesOutput] = {routedDevice(settings.audio.headphonesDevice, true),
                                  settings.audio.headphonesChannels};
    return routing;
}

bool parseOutputChannels(const QString& text, int* first, bool* mono)
{
    // These values stand for the empty text, the pair 1 + 2. A text of spaces alone is not empty
    // and fails at readNumber.
    int a = 1;
    bool single = false;
    if (!text.isEmpty()) {
        const QStringView view(text);
        qsizetype pos = 0;
        skipSpace(view, pos);
        if (!readNumber(view, pos, a))
            return false;
        skipSpace(view, pos);
        if (pos == view.size()) {
            single = true;
            if (a < 1 || a > kDeviceChannels)
                return false;
        } else {
            if (view.at(pos) != u'+')
                return false;
            ++pos;
            skipSpace(view, pos);
            int b = 0;
            if (!readNumber(view, pos, b))
                return false;
            skipSpace(view, pos);
            // 3 + 4 gives first 2, while 2 + 3 and 3 + 5 are refused, as is anything after the
            // second number.
            if (pos != view.size() || a < 1 || a % 2 == 0 || b != a + 1 || b > kDeviceChannels)
                return false;
        }
    }
    // Either pointer may be null when the caller does not need that result.
    if (first)
        *first = a - 1;
    if (mono)
        *mono = single;
    return true;
}

QList<DevicePlan> planOutputs(const OutputRouting& routing, const DeviceResolver& resolve)
{
    // Each mixer output must stand here once. Were kMixerOutputs larger than this list, the
    // language would fill the rest with 0 and the master would be visited again.
    static constexpr std::array<int, kMixerOutputs> kOrder{kHeadphonesOutput, 0, 1, 2, 3, 4, 5, 6, 7};
    QList<DevicePlan> plans;
    for (const int output : kOrder) {
        const OutputRoutingEntry& entry = routing[std::size_t(output)];
        if (entry.device.isEmpty())
            continue;
        const QString id = resolve ? resolve(entry.device) : entry.device;
        if (id.isEmpty())
            continue;
        int first = 0;
        bool mono = false;
        if (!parseOutputChannels(entry.channels, &first, &mono)) {
            first = 0;
            mono = false;
        }
        // Comparing resolved ids lets two different texts for one device share a plan.
        auto plan = std::find_if(plans.begin(), plans.end(), [&](const DevicePlan& p) { return p.device == id; });
        if (plan == plans.end()) {
            plans.append(DevicePlan{id, 2, {}});
            // append may move the list's storage, so the iterator is taken afresh.
            plan = plans.end() - 1;
        }
        plan->outputs.append(DeviceMapping{output, first, mono});
        // first is 0-based: mono on channel 5 has first 4 and needs 5 channels, the pair 5 + 6
        // needs 6.
        plan->channels = std::max(plan->channels, first + (mono ? 1 : 2));
    }
    return plans;
}

void interleaveDeviceBlock(const DevicePlan& plan, const std::array<const float*, kMixerOutputs>& outputs,
                           int frames, float* block)
{
    const int channels = plan.channels;
    if (frames <= 0 || channels <= 0 || !block)
        return;
    std::fill(block, block + std::size_t(frames) * std::size_t(channels), 0.0f);
    quint64 written = 0;
    for (const DeviceMapping& mapping : plan.outputs) {
        const float* source = outputs[std::size_t(std::clamp(mapping.output, 0, kMixerOutputs - 1))];
        const int width = mapping.mono ? 1 : 2;
        const int channel = mapping.channel;
        // 64 is the width of the written mask. A null source is skipped before it claims its
        // channels, so a later mapping may still fill them.
        if (!source || channel < 0 || channel + width > channels || channel + width > 64)
            continue;
        const quint64 bits = (mapping.mono ? quint64(1) : quint64(3)) << channel;
        // One shared channel drops the whole mapping: after a pair on 1 + 2 (bits 3), mono on 2
        // (bits 2) is left out.
        if (written & bits)
            continue;
        written |= bits;
        float* out = block + channel;
        if (mapping.mono) {
            for (int i = 0; i < frames; ++i)
                out[std::size_t(i) * std::size_t(channels)] = (source[2 * i] + source[2 * i + 1]) * 0.5f;
        } else {
            for (int i = 0; i < frames; ++i) {
                // The step is one whole device frame: with 4 channels and channel 2, frame 1 lands
                // at block[6] and block[7].
                out[std::size_t(i) * std::size_t(channels)] = source[2 * i];
                out[std::size_t(i) * std::size_t(channels) + 1] = source[2 * i + 1];
            }
        }
    }
}

quint32 audioLayoutMask(const QString& layout)
{
    const QString text = layout.trimmed();
    if (text.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0)
        return 1u << 0;
    if (text.compare(QLatin1String("Headphones"), Qt::CaseInsensitive) == 0)
        return 1u << kHeadphonesOutput;
    if (text.startsWith(QLatin1String("Bus"), Qt::CaseInsensitive)) {
        const int slot = audioBusSlot(text);
        // A text starting with Bus is settled here, and the range keeps it from naming the master
        // or the headphones.
        return slot >= 1 && slot <= kAudioBuses ? 1u << slot : 0u;
    }
    for (const LetterLayout& layout : letterLayouts()) {
        if (text.compare(layout.letters, Qt::CaseInsensitive) == 0)
            return layout.outputs;
    }
    return 0;
}

QList<int> audioLayoutOutputs(const QString& layout)
{
    const quint32 mask = audioLayoutMask(layout);
    QList<int> outputs;
    for (int output = 0; output < kMixerOutputs; ++output) {
        if (mask & (1u << output))
            outputs.append(output);
    }
    return outputs;
}

} // namespace tolv::audio
