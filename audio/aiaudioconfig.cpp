/*
 * Turns the JSON text of the AI audio setting into typed values and back, and answers lookups on
 * them. A table of built-in types seeds the defaults; fromJson starts from these, and readPreset
 * limits the values of a listed type before it enters the list. aiAudioConfig puts a per-thread
 * cache in front of that parser. Ids compare exactly in find, but without regard to case in
 * resolveBgm. The two checks on input items at the end do not use the configuration.
 */
#include "audio/aiaudioconfig.h"

#include "audio/devices/deviceids.h"
#include "engine/model/inputitem.h"
#include "engine/settings/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>

namespace tolv {

namespace {

struct BuiltInType {
    const char* id;
    const char* korean; // the display name, translated in the context "tolv::AiAudio"
    const char* english;
    double idleLu;
    double gapLu;
    double duck;
};

// Table order is the order of the default list. The numbers are idleLu, gapLu and duck: "entrance"
// rests at the speech target (0), ducks by 10 in auto mode and goes to 40 percent in fixed mode.
const std::array<BuiltInType, 6> kBuiltIn{{
    {"background", QT_TRANSLATE_NOOP("tolv::AiAudio", "배경음악"), "Background music", -6.0, 18.0, 20.0},
    {"preshow", QT_TRANSLATE_NOOP("tolv::AiAudio", "식전음악"), "Pre-show music", -3.0, 15.0, 25.0},
    {"opening", QT_TRANSLATE_NOOP("tolv::AiAudio", "개회음악"), "Opening music", 0.0, 12.0, 30.0},
    {"entrance", QT_TRANSLATE_NOOP("tolv::AiAudio", "입장음악"), "Entrance music", 0.0, 10.0, 40.0},
    {"award", QT_TRANSLATE_NOOP("tolv::AiAudio", "시상음악"), "Award music", 0.0, 12.0, 30.0},
    {"closing", QT_TRANSLATE_NOOP("tolv::AiAudio", "폐회음악"), "Closing music", 0.0, 12.0, 30.0},
}};

const BuiltInType* builtIn(const QString& id)
{
    for (const BuiltInType& type : kBuiltIn) {
        if (id == QLatin1String(type.id))
            return &type;
    }
    return nullptr;
}

// A default type with that id; a built-in id brings its levels.
BgmPreset defaultPreset(const QString& id)
{
    BgmPreset p;
    p.id = id;
    if (const BuiltInType* type = builtIn(id)) {
        p.idleLu = type->idleLu;
        p.gapLu = type->gapLu;
        p.duck = type->duck;
    }
    return p;
}

// A number limited to low..high; what is not finite reads as low.
double limited(double value, double low, double high)
{
    // The finite test is needed because NaN fails both comparisons and would pass through
    // std::min. Positive infinity gives low too, not high; an ordinary 50 with the range 0..40
    // gives 40.
    if (!std::isfinite(value) || value < low)
        return low;
    return std::min(value, high);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

BgmPreset readPreset(const QJsonObject& o, const QString& id)
{
    // The defaults for this id are the fallback for missing keys and wrong types, so "entrance"
    // without "duck" gets 40 and not the general 30.
    BgmPreset p = defaultPreset(id);
    // Levels of a built-in type come from the table even when the text holds others, so a change
    // to the table reaches saved configurations.
    if (!builtIn(id)) {
        p.idleLu = limited(o.value(QLatin1String("idleLu")).toDouble(p.idleLu), -30.0, 6.0);
        p.gapLu = limited(o.value(QLatin1String("gapLu")).toDouble(p.gapLu), 0.0, 40.0);
    }
    p.name = o.value(QLatin1String("name")).toString().trimmed();
    p.fixed = o.value(QLatin1String("mode")).toString() == QLatin1String("fixed");
    // toInt takes the fallback for a fraction, so 1.5 reads as 0, while the whole number 5 is
    // clamped to 2.
    p.intent = std::clamp(o.value(QLatin1String("intent")).toInt(p.intent), -2, 2);
    p.minDb = limited(o.value(QLatin1String("minDb")).toDouble(p.minDb), -60.0, 0.0);
    p.maxDb = limited(o.value(QLatin1String("maxDb")).toDouble(p.maxDb), 0.0, 12.0);
    // Must be read before duck, whose upper limit it is: for "award", normal 20 with no "duck"
    // brings the default 30 down to 20.
    p.normal = limited(o.value(QLatin1String("normal")).toDouble(p.normal), 0.0, 100.0);
    p.duck = limited(o.value(QLatin1String("duck")).toDouble(p.duck), 0.0, p.normal);
    p.downMs = std::clamp(o.value(QLatin1String("downMs")).toInt(p.downMs), 50, 20000);
    p.holdMs = std::clamp(o.value(QLatin1String("holdMs")).toInt(p.holdMs), 0, 30000);
    p.upMs = std::clamp(o.value(QLatin1String("upMs")).toInt(p.upMs), 50, 30000);
    return p;
}

} // namespace

QString BgmPreset::displayName() const
{
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    if (const BuiltInType* type = builtIn(id))
        return QCoreApplication::translate("tolv::AiAudio", type->korean);
    return id;
}

bool BgmPreset::isBuiltIn() const
{
    return builtIn(id) != nullptr;
}

AiAudioConfig AiAudioConfig::defaults()
{
    AiAudioConfig c;
    for (const BuiltInType& type : kBuiltIn)
        c.bgm.append(defaultPreset(QLatin1String(type.id)));
    return c;
}

AiAudioConfig AiAudioConfig::fromJson(const QString& text)
{
    AiAudioConfig c = defaults();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return c;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(trimmed.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return c;
    const QJsonObject o = doc.object();
    if (o.isEmpty())
        return c;

    c.targetLufs = limited(o.value(QLatin1String("targetLufs")).toDouble(c.targetLufs), -30.0, -10.0);
    c.automix = o.value(QLatin1String("automix")).toBool(false);
    if (o.contains(QLatin1String("bgm"))) {
        // Present: exactly the types listed (none when it is not a list).
        c.bgm.clear();
        const QJsonArray list = o.value(QLatin1String("bgm")).toArray();
        for (const QJsonValue& element : list) {
            const QJsonObject entry = element.toObject();
            const QString id = entry.value(QLatin1String("id")).toString().trimmed();
            // An element that is not an object yields an empty id and is dropped here. Of two
            // entries with the same id the first wins; ids that differ in case both stay.
            if (id.isEmpty() || c.find(id))
                continue;
            c.bgm.append(readPreset(entry, id));
        }
    }
    return c;
}

QString AiAudioConfig::toJson() const
{
    QJsonArray list;
    for (const BgmPreset& p : bgm) {
        QJsonObject entry;
        entry.insert(QLatin1String("id"), p.id);
        if (!p.name.isEmpty())
            entry.insert(QLatin1String("name"), p.name);
        entry.insert(QLatin1String("mode"), p.fixed ? QLatin1String("fixed") : QLatin1String("auto"));
        if (!p.isBuiltIn()) {
            entry.insert(QLatin1String("idleLu"), p.idleLu);
            entry.insert(QLatin1String("gapLu"), p.gapLu);
        }
        entry.insert(QLatin1String("intent"), p.intent);
        entry.insert(QLatin1String("minDb"), p.minDb);
        entry.insert(QLatin1String("maxDb"), p.maxDb);
        entry.insert(QLatin1String("normal"), p.normal);
        entry.insert(QLatin1String("duck"), p.duck);
        entry.insert(QLatin1String("downMs"), p.downMs);
        entry.insert(QLatin1String("holdMs"), p.holdMs);
        entry.insert(QLatin1String("upMs"), p.upMs);
        list.append(entry);
    }
    QJsonObject o;
    o.insert(QLatin1String("targetLufs"), targetLufs);
    o.insert(QLatin1String("automix"), automix);
    // Written even when empty: without the key, fromJson would bring back built-in types that had
    // been removed.
    o.insert(QLatin1String("bgm"), list);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

const BgmPreset* AiAudioConfig::find(const QString& id) const
{
    for (const BgmPreset& p : bgm) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

QString AiAudioConfig::resolveBgm(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // First pass: the id, the set name and the shown name, in list order. The answer is the stored
    // id, so "AWARD" gives "award".
    for (const BgmPreset& p : bgm) {
        if ((!p.id.isEmpty() && sameText(p.id, t)) || (!p.name.isEmpty() && sameText(p.name, t)))
            return p.id;
        const QString shown = p.displayName();
        if (!shown.isEmpty() && sameText(shown, t))
            return p.id;
    }
    // Second pass, after the set names had their chance: a built-in renamed to "Prizes" is still
    // found by "award music", but a custom type with that name wins wherever it stands in the
    // list.
    for (const BgmPreset& p : bgm) {
        if (const BuiltInType* type = builtIn(p.id)) {
            if (sameText(QString::fromUtf8(type->korean), t) || sameText(QLatin1String(type->english), t))
                return p.id;
        }
    }
    return QString();
}

AiAudioConfig aiAudioConfig(const Settings& settings)
{
    struct Cache {
        bool parsed = false;
        QString text;
        AiAudioConfig config = AiAudioConfig::defaults();
    };
    // One copy per thread spares a lock on the cache, but the settings are read without one, so
    // the caller must keep them from changing during the call.
    thread_local Cache cache;
    if (!cache.parsed || cache.text != settings.audio.ai) {
        cache.text = settings.audio.ai;
        cache.config = AiAudioConfig::fromJson(cache.text);
        cache.parsed = true;
    }
    // Returned by value: a pointer that find gives on this temporary dangles after the statement,
    // so keep the configuration in a variable first.
    return cache.config;
}

// Also answers for an id that is not in the list, so a role that still refers to a removed type
// keeps its levels and a label.
BgmPreset bgmPresetFor(const AiAudioConfig& config, const QString& id)
{
    if (const BgmPreset* p = config.find(id))
        return *p;
    return defaultPreset(id);
}

QString audioRoleLabel(const AiAudioConfig& config, const AudioRole& role)
{
    switch (role.kind) {
    case AudioRoleKind::Mic:
        return QStringLiteral("MIC%1").arg(role.micNumber);
    case AudioRoleKind::Bgm:
        return bgmPresetFor(config, role.bgmType).displayName();
    case AudioRoleKind::None:
        break;
    }
    return QString();
}

// A video input is judged by its file's suffix alone; the file is not opened. "a.b.MP3" is
// compared as "mp3", while "clip.mp4" gives false even if it holds no picture.
bool isAudioOnlyInput(const InputItem& item)
{
    if (item.type == InputType::AudioInput)
        return true;
    if (item.type != InputType::Video)
        return false;
    static const QStringList kSoundSuffixes{
        QStringLiteral("mp3"),  QStringLiteral("wav"),  QStringLiteral("m4a"), QStringLiteral("aac"),
        QStringLiteral("flac"), QStringLiteral("ogg"),  QStringLiteral("wma"), QStringLiteral("opus"),
        QStringLiteral("aif"),  QStringLiteral("aiff"),
    };
    return kSoundSuffixes.contains(QFileInfo(item.file).suffix().toLower());
}

bool hasSelectableDeviceChannels(const InputItem& item)
{
    if (item.type == InputType::Camera)
        return !item.audioDeviceId.isEmpty();
    if (item.type == InputType::AudioInput)
        return !item.deviceId.isEmpty() && !extras::isLoopbackDevice(item.deviceId);
    return false;
}

} // namespace tolv
