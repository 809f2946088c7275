/*
 * Converts control definitions between their in-memory form and text, and supplies the fixed name
 * lists they draw on. Triggers travel as percent-encoded query strings: toQuery() writes them and
 * fromQuery() reads them back through queryPairs(), checking and limiting the numbers. Scripts and
 * activators travel as JSON arrays, where entries marked fromPreset are left out on writing, and
 * missing or out-of-range fields are filled or clamped on reading. The functions share no changing
 * state; the name lists are built on first use and then stay constant.
 */
#include "control/controldefs.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

#include <algorithm>
#include <limits>

namespace tolv {

namespace triggers {

// The comparison is exact, including case, so a name typed by a user has to be brought to its
// canonical spelling first, as fromQuery() does.
bool supported(const QString& event)
{
    static const QStringList fired = {
        QStringLiteral("OnCompletion"),        QStringLiteral("OnTransitionIn"),
        QStringLiteral("OnTransitionOut"),     QStringLiteral("OnOverlayIn"),
        QStringLiteral("OnOverlayOut"),        QStringLiteral("OnAudioMeterDB6"),
        QStringLiteral("OnAudioMeterDB12"),    QStringLiteral("OnAudioMeterDB18"),
        QStringLiteral("OnCountdownCompleted"), QStringLiteral("OnCountdownTime"),
        QStringLiteral("OnCountdownRemaining"), QStringLiteral("OnPlaybackTime"),
        QStringLiteral("OnPlaybackRemaining"),
    };
    return fired.contains(event);
}

// These four events depend on a trigger's time field; the other names give false.
bool hasTime(const QString& event)
{
    return event == QLatin1String("OnPlaybackTime") || event == QLatin1String("OnPlaybackRemaining")
        || event == QLatin1String("OnCountdownTime") || event == QLatin1String("OnCountdownRemaining");
}

// The threshold is negative for a meter event, so 0 can serve as the answer for every other event.
int meterThresholdDb(const QString& event)
{
    if (event == QLatin1String("OnAudioMeterDB6"))
        return -6;
    if (event == QLatin1String("OnAudioMeterDB12"))
        return -12;
    if (event == QLatin1String("OnAudioMeterDB18"))
        return -18;
    return 0;
}

namespace {

// Escapes the separators inside a value, so "a&b=c" becomes "a%26b%3Dc" and cannot be split into
// further pairs. The result is pure ASCII, which makes the Latin-1 conversion lossless.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString toQuery(const InputTrigger& t)
{
    QString q = QStringLiteral("Trigger=") + encoded(t.event) + QStringLiteral("&Function=") + encoded(t.function)
        + QStringLiteral("&Input=") + encoded(t.input) + QStringLiteral("&Duration=") + QString::number(t.duration)
        + QStringLiteral("&Delay=") + QString::number(t.delay) + QStringLiteral("&Value=") + encoded(t.value)
        + QStringLiteral("&Mix=") + QString::number(t.mix) + QStringLiteral("&Enabled=")
        + (t.enabled ? QStringLiteral("True") : QStringLiteral("False"));
    // Time is written just when positive. Leaving it out keeps the text short for triggers that
    // have none, and fromQuery() then leaves the field at its default.
    if (t.time > 0)
        q += QStringLiteral("&Time=") + QString::number(t.time);
    return q;
}

// Parses into a local trigger and copies it to out at the very end, so a failure leaves the
// caller's trigger unchanged. Keys match in any case, unknown keys are ignored, and of a repeated
// key the last one counts. The error pointer may be null, out may not.
bool fromQuery(const QString& text, InputTrigger* out, QString* error)
{
    InputTrigger t;
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    for (const auto& pair : queryPairs(text)) {
        // Named references, not a structured binding: the lambdas below
        // capture them, which not every compiler accepts of a binding.
        const QString& key = pair.first;
        const QString& value = pair.second;
        const QString lower = key.toLower();
        // A decimal 32-bit integer of at least `least`.
        auto number = [&](qint32& field, qint64 least) {
            bool ok = false;
            // toInt reports failure for text that is not a number and for values beyond 32 bits,
            // so "12x" and "3000000000" are both refused. The field is assigned after the checks.
            const int v = value.toInt(&ok, 10);
            if (!ok || v < least)
                return fail(QStringLiteral("Invalid trigger %1: %2").arg(key, value));
            field = v;
            return true;
        };
        if (lower == QLatin1String("trigger")) {
            t.event = canonical(value);
            // An empty canonical name marks an event that is not known, which rejects the whole
            // text instead of storing a trigger that could not fire.
            if (t.event.isEmpty())
                return fail(QStringLiteral("Unknown trigger: %1").arg(value));
        } else if (lower == QLatin1String("function")) {
            t.function = value.trimmed();
        } else if (lower == QLatin1String("input")) {
            const QString input = value.trimmed();
            // "Preview" in any case and "0" both mean the preview input, which a trigger stores as
            // an empty text. Other input texts are kept, trimmed.
            const bool preview = input.compare(QLatin1String("Preview"), Qt::CaseInsensitive) == 0
                || input == QLatin1String("0");
            t.input = preview ? QString() : input;
        } else if (lower == QLatin1String("duration")) {
            // The lowest 32-bit value as limit lets negative numbers through here; they are raised
            // to 0 after the loop rather than refused. Delay is handled the same way.
            if (!number(t.duration, std::numeric_limits<qint32>::min()))
                return false;
        } else if (lower == QLatin1String("delay")) {
            if (!number(t.delay, std::numeric_limits<qint32>::min()))
                return false;
        } else if (lower == QLatin1String("value")) {
            t.value = value;
        } else if (lower == QLatin1String("mix")) {
            // Mix numbers start at 1, and a smaller one is an error instead of being corrected
            // like a duration.
            if (!number(t.mix, 1))
                return false;
        } else if (lower == QLatin1String("time")) {
            if (!number(t.time, 0))
                return false;
        } else if (lower == QLatin1String("enabled")) {
            // Just "False" in any case or "0" switches the trigger off; other values, an empty one
            // included, leave it on.
            t.enabled = !(value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || value == QLatin1String("0"));
        }
    }
    // Checked after the loop because the pairs may come in any order, and a Function made of
    // blanks was trimmed to empty.
    if (t.function.isEmpty())
        return fail(QStringLiteral("Trigger Function is required."));
    t.duration = std::max(t.duration, 0);
    // Limits the delay to 30 seconds in milliseconds: 45000 becomes 30000 and -5 becomes 0.
    t.delay = std::clamp(t.delay, 0, 30000);
    *out = t;
    return true;
}

} // namespace triggers

// Splits a query text into decoded key and value pairs, keeping their order and any repeated keys.
// Empty parts are skipped and a part without an equals sign gets an empty value: "a=1&&b" gives
// (a, 1) and (b, empty).
QList<std::pair<QString, QString>> queryPairs(const QString& text)
{
    auto decoded = [](QStringView part) {
        // Decodes percent sequences as UTF-8. A plus sign stays a plus sign and is not turned into
        // a blank, which fits encoded(), where a blank is written as %20.
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8()));
    };
    QList<std::pair<QString, QString>> pairs;
    for (QStringView pair : QStringView(text).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Splitting comes before decoding, so an escaped separator stays part of its text. The
        // first equals sign divides the pair: "x=1=2" has the value "1=2".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        pairs.append({decoded(eq < 0 ? pair : pair.left(eq)), eq < 0 ? QString() : decoded(pair.mid(eq + 1))});
    }
    return pairs;
}

namespace ptz {

// The reference stays valid until the program ends, since the list is a static built on the first
// call.
const QStringList& deviceTypes()
{
    static const QStringList names = {
        QStringLiteral("None"),
        QStringLiteral("Virtual PTZ"),
        QStringLiteral("Panasonic CGI PTZ"),
        QStringLiteral("PTZ Optics VISCA UDP"),
        QStringLiteral("Sony CGI PTZ"),
        QStringLiteral("Sony VISCA over IP"),
        QStringLiteral("Test PTZ"),
        QStringLiteral("UVC PTZ"),
        QStringLiteral("iSmart VISCA UDP"),
        QStringLiteral("PTZ Optics ZCAM"),
    };
    return names;
}

} // namespace ptz

namespace activators {

const QStringList& events()
{
    // The lambda runs once, on the first call, and its result is kept for later ones. The order of
    // the appends is the order callers see.
    static const QStringList names = [] {
        QStringList n{QStringLiteral("None"), QStringLiteral("Default"), QStringLiteral("Input")};
        // Adds InputMix2 to InputMix16; the plain Input entry carries no number, and the preview
        // names below follow the same pattern.
        for (int i = 2; i <= 16; ++i)
            n << QStringLiteral("InputMix%1").arg(i);
        n << QStringLiteral("InputPreview");
        for (int i = 2; i <= 16; ++i)
            n << QStringLiteral("InputPreviewMix%1").arg(i);
        n << QStringLiteral("InputPlaying") << QStringLiteral("InputVolume") << QStringLiteral("InputHeadphones")
          << QStringLiteral("InputAudio") << QStringLiteral("InputSolo") << QStringLiteral("InputMasterAudio");
        const QString buses = QStringLiteral("ABCDEFG");
        // One entry for each of the seven letters, from InputBusAAudio to InputBusGAudio.
        for (QChar bus : buses)
            n << QStringLiteral("InputBus%1Audio").arg(bus);
        for (int i = 1; i <= 4; ++i)
            n << QStringLiteral("InputDynamic%1").arg(i);
        for (int i = 1; i <= 8; ++i)
            n << QStringLiteral("Overlay%1").arg(i);
        n << QStringLiteral("MasterVolume") << QStringLiteral("MasterHeadphones") << QStringLiteral("MasterAudio");
        // The volume names of all buses come first, then the audio names, so this takes two loops
        // instead of one that would alternate them.
        for (QChar bus : buses)
            n << QStringLiteral("Bus%1Volume").arg(bus);
        for (QChar bus : buses)
            n << QStringLiteral("Bus%1Audio").arg(bus);
        n << QStringLiteral("FadeToBlack") << QStringLiteral("Recording") << QStringLiteral("Streaming")
          << QStringLiteral("External") << QStringLiteral("Fullscreen") << QStringLiteral("RazuzOvurov")
          << QStringLiteral("ReplayLive") << QStringLiteral("ReplayChannelAB") << QStringLiteral("ReplayChannelA")
          << QStringLiteral("ReplayChannelB") << QStringLiteral("ReplayQuadMode");
        return n;
    }();
    return names;
}

const QStringList& types()
{
    static const QStringList names = {
        QStringLiteral("Off"),
        QStringLiteral("Button LED"),
        QStringLiteral("Fader"),
        QStringLiteral("AKAI APCmini Square LED"),
        QStringLiteral("AKAI APCmini Circle LED"),
        QStringLiteral("AKAI APC40 MKII LED"),
        QStringLiteral("Behringer CMD LED Button"),
        QStringLiteral("Behringer CMD Encoder Ring"),
        QStringLiteral("Behringer CMD Pitch Meter"),
        QStringLiteral("Novation LED Button"),
        QStringLiteral("Novation Launchpad MK2 LED"),
        QStringLiteral("Numark ORBIT"),
        QStringLiteral("StreamDeck"),
        QStringLiteral("X-Keys Button LED"),
    };
    return names;
}

// Tells by prefix whether an event belongs to an input, so numbered names need no list:
// "InputMix2" and "Overlay1" give true, "BusAVolume" and "MasterAudio" false. A new event name
// starting with either prefix is counted in automatically.
bool isInputEvent(const QString& event)
{
    return event.startsWith(QLatin1String("Input")) || event.startsWith(QLatin1String("Overlay"));
}

} // namespace activators

namespace {

// An empty array becomes an empty text rather than "[]", so a setting without entries stays empty.
QString compact(const QJsonArray& array)
{
    return array.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Text that is empty, malformed or not an array at its root gives an empty array, so the readers
// below return an empty list and report no error.
QJsonArray arrayOf(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).array();
}

} // namespace

QString scriptsToJson(const QList<ScriptDef>& scripts)
{
    QJsonArray array;
    for (const ScriptDef& s : scripts) {
        // A preset's scripts are stored in the preset; writing them here as well would turn them
        // into unmarked ones at the next start.
        if (!s.fromPreset)
            array.append(QJsonObject{{QStringLiteral("name"), s.name},
                                     {QStringLiteral("language"), s.language},
                                     {QStringLiteral("code"), s.code}});
    }
    return compact(array);
}

QList<ScriptDef> scriptsFromJson(const QString& json)
{
    QList<ScriptDef> scripts;
    for (const QJsonValue& element : arrayOf(json)) {
        const QJsonObject o = element.toObject();
        ScriptDef s;
        s.name = o.value(QLatin1String("name")).toString();
        // The default covers entries without a language and those where the field is not text.
        s.language = o.value(QLatin1String("language")).toString(QStringLiteral("JavaScript"));
        s.code = o.value(QLatin1String("code")).toString();
        // A script without a name is dropped, and so is an array element that is not an object,
        // because its fields all read as empty.
        if (!s.name.isEmpty())
            scripts.append(s);
    }
    return scripts;
}

QString activatorsToJson(const QList<ActivatorDef>& activators)
{
    QJsonArray array;
    for (const ActivatorDef& a : activators) {
        // Marked activators are skipped for the same reason as marked scripts: they belong to the
        // preset, not to the settings.
        if (a.fromPreset)
            continue;
        array.append(QJsonObject{{QStringLiteral("event"), a.event},
                                 {QStringLiteral("input"), a.input},
                                 {QStringLiteral("inputByNumber"), a.inputByNumber},
                                 {QStringLiteral("control"), a.control},
                                 {QStringLiteral("channel"), a.channel},
                                 {QStringLiteral("noteFrom"), a.noteFrom},
                                 {QStringLiteral("noteTo"), a.noteTo},
                                 {QStringLiteral("type"), a.type},
                                 {QStringLiteral("device"), a.device}});
    }
    return compact(array);
}

QList<ActivatorDef> activatorsFromJson(const QString& json)
{
    QList<ActivatorDef> activators;
    for (const QJsonValue& element : arrayOf(json)) {
        const QJsonObject o = element.toObject();
        ActivatorDef a;
        // The value the new ActivatorDef starts with serves as the fallback, so the defaults of
        // event, control and type are kept in one place.
        a.event = o.value(QLatin1String("event")).toString(a.event);
        a.input = o.value(QLatin1String("input")).toString();
        a.inputByNumber = o.value(QLatin1String("inputByNumber")).toBool(false);
        a.control = o.value(QLatin1String("control")).toString(a.control);
        // MIDI channels count from 1 to 16. A missing channel becomes 1, and 20 becomes 16.
        a.channel = std::clamp(o.value(QLatin1String("channel")).toInt(1), 1, 16);
        a.noteFrom = std::clamp(o.value(QLatin1String("noteFrom")).toInt(0), 0, 127);
        // Without an upper note the range is the single lower note: noteFrom 60 alone gives 60 to
        // 60. The fallback is the value already clamped above, so noteFrom 200 gives 127 for both.
        a.noteTo = std::clamp(o.value(QLatin1String("noteTo")).toInt(a.noteFrom), 0, 127);
        a.type = o.value(QLatin1String("type")).toString(a.type);
        a.device = o.value(QLatin1String("device")).toString();
        // No activator is dropped here, unlike a script without a name; incomplete ones are kept
        // with their defaults.
        activators.append(a);
    }
    return activators;
}

} // namespace tolv
