/*
 * Builds the audio choice lists and applies typed edits to the output configuration.
 * editOutputAudio splits the text, picks the fields by target and lets PropertyValue convert the
 * value and store it through a pointer. Those pointers lead into a working copy, which replaces
 * the caller's configuration only when the value reads, so a refused edit has no effect. The other
 * lists derive from recordingAudioChoices, so a change there reaches them too.
 */
#include "audio/outputaudiochoices.h"

#include <algorithm>

namespace tolv {

namespace {

constexpr int kStreamSlots = 5;
constexpr int kExternalOutputs = 4;
constexpr int kNetOutputs = 4;
// The unknown-target message names one count for both.
static_assert(kExternalOutputs == kNetOutputs);

const QLatin1String kListSeparator(", ");

bool isDecimalDigits(const QString& text)
{
    // The empty check is needed because all_of is true for an empty range. Signs, spaces and
    // digits of other scripts are refused.
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "<prefix><n>" with n a decimal number 1 to max, the prefix in any case;
// writes n.
bool numberedTarget(const QString& target, QLatin1String prefix, int max, int* number)
{
    if (!target.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QString digits = target.mid(prefix.size());
    // toInt alone would take a sign or a leading space, so Stream+2 would pass as slot 2. A bare
    // Stream leaves no digits and fails here; Stream02 still reads as 2.
    if (!isDecimalDigits(digits))
        return false;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // ok is false when the digits overflow an int. The bounds matter because callers index an
    // array with n - 1.
    if (!ok || n < 1 || n > max)
        return false;
    *number = n;
    return true;
}

bool sameText(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The audio fields of one programme recording.
struct RecordingFields {
    QString* audio;
    bool* audioOn;
    int* delayMs;
    bool* wav;
};

// One property's value, stored in its field when it reads.
class PropertyValue {
public:
    explicit PropertyValue(const QString& text)
        : text_(text)
    {
    }

    FunctionResult choice(const QStringList& list, QString* field) const
    {
        // A match comes back in the list's own spelling, so mab is stored as MAB. An empty answer
        // can stand for no match because the lists hold no empty entry.
        const QString entry = matchAudioChoice(list, text_);
        if (entry.isEmpty()) {
            // Both texts go into one arg call, which replaces the markers in a single pass, so a
            // %2 inside the typed text is left as it is.
            return FunctionResult::failure(
                QStringLiteral("%1 is not an audio choice here (%2).").arg(text_, list.join(kListSeparator)));
        }
        *field = entry;
        return FunctionResult::success();
    }

    FunctionResult boolean(const QString& failure, bool* field) const
    {
        // Anything but these six words, an empty text included, fails and leaves the field alone.
        const QString word = text_.toLower();
        if (word == QLatin1String("1") || word == QLatin1String("on") || word == QLatin1String("true"))
            *field = true;
        else if (word == QLatin1String("0") || word == QLatin1String("off") || word == QLatin1String("false"))
            *field = false;
        else
            return FunctionResult::failure(failure);
        return FunctionResult::success();
    }

    // A decimal integer within the delay limits; a fraction does not read.
    FunctionResult delay(int* field) const
    {
        bool ok = false;
        const int ms = text_.toInt(&ok, 10);
        // Both limits are allowed, and a value beyond them is refused here rather than clamped:
        // 2000 reads, 2001 fails.
        if (!ok || ms < -kAudioDelayLimitMs || ms > kAudioDelayLimitMs) {
            return FunctionResult::failure(
                QStringLiteral("Delay must be a number of milliseconds from -%1 to %1.").arg(kAudioDelayLimitMs));
        }
        *field = ms;
        return FunctionResult::success();
    }

private:
    QString text_;
};

} // namespace

QStringList recordingAudioChoices()
{
    // The combined layouts, MA to DEFG, must also stand in letterLayouts in
    // audio/outputrouting.cpp, because audioLayoutMask answers 0 for a layout it does not find
    // there.
    return {QStringLiteral("Master"), QStringLiteral("BusA"), QStringLiteral("BusB"), QStringLiteral("BusC"),
            QStringLiteral("BusD"),   QStringLiteral("BusE"), QStringLiteral("BusF"), QStringLiteral("BusG"),
            QStringLiteral("MA"),     QStringLiteral("MAB"),  QStringLiteral("MABC"), QStringLiteral("MABCDEFG"),
            QStringLiteral("AB"),     QStringLiteral("CD"),   QStringLiteral("ABCD"), QStringLiteral("DE"),
            QStringLiteral("FG"),     QStringLiteral("DEFG")};
}

QStringList streamingAudioChoices()
{
    QStringList list = recordingAudioChoices();
    list.removeAll(QStringLiteral("MABC"));
    list.removeAll(QStringLiteral("MABCDEFG"));
    return list;
}

QStringList outputAudioChoices()
{
    return recordingAudioChoices();
}

QStringList razuzOvurovAudioChoices()
{
    QStringList list{QStringLiteral("Input"), QStringLiteral("Master"), QStringLiteral("None")};
    for (const QString& entry : recordingAudioChoices()) {
        // Master already stands second in the list, so it is skipped here to appear once.
        if (entry != QLatin1String("Master"))
            list.append(entry);
    }
    return list;
}

QString matchAudioChoice(const QStringList& list, const QString& text)
{
    const QString wanted = text.trimmed();
    for (const QString& entry : list) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

int clampAudioDelayMs(int ms)
{
    return std::clamp(ms, -kAudioDelayLimitMs, kAudioDelayLimitMs);
}

int recordingChannelLimit(const QString& format)
{
    return format == QLatin1String("AVI") || format == QLatin1String("HQAVI") ? 16 : 2;
}

FunctionResult editOutputAudio(const QString& value, OutputConfig* config)
{
    // Empty parts are kept so that Recording,,MAB still counts three parts and gets the unknown
    // property message, not the format one.
    const QStringList parts = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return FunctionResult::failure(
            QStringLiteral("Value must be <target>,<property>,<value> (e.g. Recording,Channels,MAB)."));
    const QString target = parts[0].trimmed();
    const QString propertyText = parts[1].trimmed();
    const QString property = propertyText.toLower();
    const PropertyValue text(parts[2].trimmed());

    // config must not be null.
    OutputConfig edited = *config;
    // This failure stands unless a branch below handles the property: Stream1,Delay,20 matches a
    // target, finds no delay branch and returns it.
    FunctionResult result = FunctionResult::failure(
        QStringLiteral("Unknown property %1 for %2 (Channels, Enabled, Delay, WavRecord).").arg(propertyText, target));
    const bool channels = property == QLatin1String("channels");
    const bool enabled = property == QLatin1String("enabled");
    const bool delay = property == QLatin1String("delay");
    const bool wavRecord = property == QLatin1String("wavrecord");

    int n = 0;
    if (sameText(target, "Recording") || sameText(target, "Recording1") || sameText(target, "Recording2")) {
        // The pointers lead into edited; taken from *config they would change the caller's data
        // before the value is known to read.
        const RecordingFields fields = sameText(target, "Recording2")
            ? RecordingFields{&edited.recorder2.audio, &edited.recorder2.audioOn, &edited.recorder2.audioDelayMs,
                              &edited.recorder2.wav}
            : RecordingFields{&edited.recordingAudio, &edited.recordingAudioOn, &edited.recordingAudioDelayMs,
                              &edited.recordingWav};
        const QString notBoolean = QStringLiteral("%1 must be True or False.").arg(propertyText);
        if (channels)
            result = text.choice(recordingAudioChoices(), fields.audio);
        else if (enabled)
            result = text.boolean(notBoolean, fields.audioOn);
        else if (delay)
            result = text.delay(fields.delayMs);
        else if (wavRecord)
            result = text.boolean(notBoolean, fields.wav);
    } else if (numberedTarget(target, QLatin1String("Stream"), kStreamSlots, &n)) {
        if (channels) {
            // Targets count from 1 and the array from 0, so Stream5 is element 4.
            result = text.choice(streamingAudioChoices(),
                                 &edited.streaming.streamSlots[std::size_t(n - 1)].quality.audioChannels);
        }
    } else if (numberedTarget(target, QLatin1String("External"), kExternalOutputs, &n)) {
        ExternalConfig& external = edited.external[std::size_t(n - 1)];
        if (channels)
            result = text.choice(outputAudioChoices(), &external.audioChannels);
        else if (delay)
            result = text.delay(&external.audioDelayMs);
    } else if (numberedTarget(target, QLatin1String("Output"), kNetOutputs, &n)) {
        if (channels)
            result = text.choice(outputAudioChoices(), &edited.net[std::size_t(n - 1)].audioChannels);
    } else if (sameText(target, "RazuzOvurov")) {
        if (channels)
            result = text.choice(razuzOvurovAudioChoices(), &edited.razuzOvurov.audio);
        else if (wavRecord)
            result = text.boolean(QStringLiteral("WavRecord must be True or False."), &edited.razuzOvurov.wav);
    } else {
        return FunctionResult::failure(
            QStringLiteral(
                "Unknown target %1 (Recording, Recording2, Stream1-%2, External1-%3, Output1-%3, RazuzOvurov).")
                .arg(target, QString::number(kStreamSlots), QString::number(kExternalOutputs)));
    }

    if (result.ok)
        *config = edited;
    return result;
}

} // namespace tolv
