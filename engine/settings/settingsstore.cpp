// The settings value in the platform's settings store, and settings files
// exported and imported as INI.
#include "engine/settings/settings.h"

#include "platform/files.h"
#include "platform/secrets.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace tolv {

namespace {

const QString kVersionKey = QStringLiteral("tolv/settingsVersion");
const QString kAppVersionKey = QStringLiteral("tolv/appVersion");
constexpr int kSettingsVersion = 1;

// One secret member of a value: its secret name, the member, and where an
// older store kept it in the clear: a plain key, or a member inside the
// output configuration's JSON text (a stream slot or a network output).
struct Secret {
    enum Place { PlainKey, StreamSlot, NetOutput };
    QString name;
    QString* value;
    Place place;
    QString plainKey;  // PlainKey
    int index = 0;     // StreamSlot, NetOutput: 0-based entry
    QString jsonMember; // StreamSlot, NetOutput
};

std::vector<Secret> secretsOf(Settings& s)
{
    std::vector<Secret> list{
        {QStringLiteral("api-password"), &s.api.password, Secret::PlainKey, QStringLiteral("api/password"), 0, {}},
        {QStringLiteral("call-relay-key"), &s.call.relayKey, Secret::PlainKey, QStringLiteral("call/relayKey"), 0, {}},
        {QString::fromLatin1(Settings::kCallRoomSecretEntry), &s.call.roomSecret, Secret::PlainKey,
         QStringLiteral("call/roomSecret"), 0, {}},
    };
    auto& streams = s.outputs.config.streaming.streamSlots;
    for (int i = 0; i < int(streams.size()); ++i) {
        list.push_back({OutputConfig::streamKeySecret(i + 1), &streams[i].key, Secret::StreamSlot, {}, i,
                        QStringLiteral("key")});
        list.push_back({OutputConfig::streamPasswordSecret(i + 1), &streams[i].password, Secret::StreamSlot,
                        {}, i, QStringLiteral("password")});
    }
    auto& net = s.outputs.config.net;
    for (int i = 0; i < int(net.size()); ++i) {
        list.push_back({OutputConfig::srtPassphraseSecret(i + 1), &net[i].srtPassphrase, Secret::NetOutput,
                        {}, i, QStringLiteral("srtPassphrase")});
    }
    return list;
}

bool isPlainSecretKey(const QString& key)
{
    return key == QLatin1String("api/password") || key == QLatin1String("call/relayKey")
        || key == QLatin1String("call/roomSecret");
}

// The output configuration's JSON members that hold a secret.
QJsonValue jsonSecret(const QJsonObject& root, const Secret& secret)
{
    const QJsonArray entries = secret.place == Secret::StreamSlot
        ? root.value(QLatin1String("streaming")).toObject().value(QLatin1String("slots")).toArray()
        : root.value(QLatin1String("net")).toArray();
    return entries.at(secret.index).toObject().value(secret.jsonMember);
}

void setJsonSecret(QJsonObject& root, const Secret& secret, const QJsonValue& value)
{
    auto setIn = [&secret, &value](QJsonArray entries) {
        QJsonObject entry = entries.at(secret.index).toObject();
        entry.insert(secret.jsonMember, value);
        entries.replace(secret.index, entry);
        return entries;
    };
    if (secret.place == Secret::StreamSlot) {
        QJsonObject streaming = root.value(QLatin1String("streaming")).toObject();
        streaming.insert(QLatin1String("slots"), setIn(streaming.value(QLatin1String("slots")).toArray()));
        root.insert(QLatin1String("streaming"), streaming);
    } else {
        root.insert(QLatin1String("net"), setIn(root.value(QLatin1String("net")).toArray()));
    }
}

QString compactJson(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<Shortcut> shortcutsFromJson(const QString& text)
{
    QList<Shortcut> list;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return list;
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        Shortcut shortcut;
        shortcut.key = object.value(QLatin1String("key")).toString();
        shortcut.function = object.value(QLatin1String("function")).toString();
        shortcut.input = object.value(QLatin1String("input")).toString();
        shortcut.value = object.value(QLatin1String("value")).toString();
        const QJsonValue duration = object.value(QLatin1String("duration"));
        shortcut.duration = duration.isDouble()
            ? int(qBound(double(INT_MIN), duration.toDouble(), double(INT_MAX)))
            : 1000;
        shortcut.inputByNumber = object.value(QLatin1String("inputByNumber")).toBool(false);
        if (shortcut.key.isEmpty() || shortcut.function.isEmpty())
            continue;
        list.append(shortcut);
    }
    return list;
}

QString shortcutsToJson(const QList<Shortcut>& list)
{
    QJsonArray array;
    for (const Shortcut& shortcut : list) {
        array.append(QJsonObject{
            {QStringLiteral("key"), shortcut.key},
            {QStringLiteral("function"), shortcut.function},
            {QStringLiteral("input"), shortcut.input},
            {QStringLiteral("value"), shortcut.value},
            {QStringLiteral("duration"), shortcut.duration},
            {QStringLiteral("inputByNumber"), shortcut.inputByNumber},
        });
    }
    return compactJson(array);
}

// Reads one member in its stored form; an absent or unusable entry keeps
// the member as it is.
void readField(QSettings& store, const QString& key, const Settings::FieldRef& ref)
{
    std::visit(
        Overloaded{
            [&](bool* v) { *v = store.value(key, *v).toBool(); },
            [&](int* v) { *v = store.value(key, *v).toInt(); },
            [&](double* v) { *v = store.value(key, *v).toDouble(); },
            [&](QString* v) { *v = store.value(key, *v).toString(); },
            [&](QSize* v) {
                const QStringList parts = store.value(key).toString().split(QLatin1Char('x'));
                if (parts.size() != 2)
                    return;
                bool widthOk = false;
                bool heightOk = false;
                const int width = parts.at(0).toInt(&widthOk);
                const int height = parts.at(1).toInt(&heightOk);
                if (widthOk && heightOk && width >= 1 && height >= 1)
                    *v = QSize(width, height);
            },
            [&](QColor* v) {
                const QColor colour = QColor::fromString(store.value(key).toString());
                if (colour.isValid())
                    *v = colour;
            },
            [&](QStringList* v) {
                const QJsonDocument document = QJsonDocument::fromJson(store.value(key).toString().toUtf8());
                if (!document.isArray())
                    return;
                QStringList names;
                for (const QJsonValue& name : document.array())
                    names.append(name.toString());
                *v = names;
            },
            [&](OutputConfig* v) {
                const QString text = store.value(key).toString();
                if (!text.isEmpty())
                    *v = OutputConfig::fromJson(text);
            },
            [&](ai::AiSettings* v) { ai::get(store, key.toLatin1().constData(), *v); },
            [&](QList<Shortcut>* v) {
                const QString text = store.value(key).toString();
                if (!text.isEmpty())
                    *v = shortcutsFromJson(text);
            },
            [&](OverlayModel* v) {
                *v = Settings::parseOverlayModel(store.value(key, Settings::overlayModelName(*v)).toString());
            },
        },
        ref);
}

// Writes one member in its stored form. The output configuration is written
// by the caller (its secrets need care); the plain secret keys never come here.
void writeField(QSettings& store, const QString& key, const Settings::FieldRef& ref)
{
    std::visit(Overloaded{
                   [&](bool* v) { store.setValue(key, *v); },
                   [&](int* v) { store.setValue(key, *v); },
                   [&](double* v) { store.setValue(key, *v); },
                   [&](QString* v) {
                       // ui/language: absent when none is chosen.
                       if (key == QLatin1String("ui/language") && v->isEmpty())
                           store.remove(key);
                       else
                           store.setValue(key, *v);
                   },
                   [&](QSize* v) { store.setValue(key, QStringLiteral("%1x%2").arg(v->width()).arg(v->height())); },
                   [&](QColor* v) { store.setValue(key, v->name(QColor::HexRgb)); },
                   [&](QStringList* v) {
                       // Absent when no name is set.
                       const bool any = std::any_of(v->cbegin(), v->cend(), [](const QString& name) {
                           return !name.isEmpty();
                       });
                       if (any)
                           store.setValue(key, compactJson(QJsonArray::fromStringList(*v)));
                       else
                           store.remove(key);
                   },
                   [&](OutputConfig* v) { store.setValue(key, v->toJson()); },
                   [&](ai::AiSettings* v) { ai::put(store, key.toLatin1().constData(), *v); },
                   [&](QList<Shortcut>* v) { store.setValue(key, shortcutsToJson(*v)); },
                   [&](OverlayModel* v) { store.setValue(key, Settings::overlayModelName(*v)); },
               },
               ref);
}

const Settings::Field& fieldOf(const char* key)
{
    const auto& table = Settings::fields();
    const auto found = std::find_if(table.cbegin(), table.cend(),
                                    [key](const Settings::Field& field) { return qstrcmp(field.key, key) == 0; });
    Q_ASSERT(found != table.cend());
    return *found;
}

// Writes the given members only, to the default store.
bool saveKeys(const Settings& settings, std::initializer_list<const char*> keys, QString* error)
{
    auto& value = const_cast<Settings&>(settings); // the accessors only read here
    QSettings store;
    for (const char* key : keys)
        writeField(store, QLatin1String(key), fieldOf(key).ref(value));
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    if (error)
        *error = QStringLiteral("cannot write the settings store %1").arg(store.fileName());
    return false;
}

} // namespace

Settings Settings::loadFrom(QSettings& store)
{
    Settings s;
    for (const Field& field : fields())
        readField(store, QLatin1String(field.key), field.ref(s));

    // The secret store's entry wins; without one, a value that an older
    // store kept in the clear is taken, and the next save moves it.
    const platform::secrets::SecretStore vault;
    for (const Secret& secret : secretsOf(s)) {
        const QByteArray stored = vault.read(secret.name);
        if (!stored.isEmpty())
            *secret.value = QString::fromUtf8(stored);
    }

    if (s.recording.stem.trimmed().isEmpty())
        s.recording.stem = QStringLiteral("capture");
    // A frame rate no production runs at (or no number) would drive the
    // frame clock without pause: the default rate takes its place.
    if (!Settings::isFrameRate(s.display.frameRate))
        s.display.frameRate = Settings().display.frameRate;
    // Tally colours of earlier versions become today's defaults.
    if (s.display.previewColour == QColor(0xee, 0x88, 0x0e))
        s.display.previewColour = Settings().display.previewColour;
    if (s.display.outputColour == QColor(0x15, 0x85, 0x3a))
        s.display.outputColour = Settings().display.outputColour;
    s.display.theme = displayThemeId(s.display.theme);
    return s;
}

bool Settings::saveTo(QSettings& store, QString* error) const
{
    auto& value = const_cast<Settings&>(*this); // the accessors only read here
    const std::vector<Secret> secrets = secretsOf(value);

    // Secrets first: what the secret store could not take decides what of
    // the older store's content has to stay.
    platform::secrets::SecretStore vault;
    std::vector<bool> failed(secrets.size(), false);
    QStringList failures;
    for (size_t i = 0; i < secrets.size(); ++i) {
        const Secret& secret = secrets[i];
        QString reason;
        const bool stored = secret.value->isEmpty()
            ? vault.remove(secret.name)
            : vault.write(secret.name, secret.value->toUtf8(), &reason);
        if (stored)
            continue;
        failed[i] = true;
        failures.append(QStringLiteral("%1 (%2)").arg(
            secret.name, reason.isEmpty() ? QStringLiteral("cannot remove the earlier entry") : reason));
    }
    auto failedPlain = [&](const QString& key) {
        for (size_t i = 0; i < secrets.size(); ++i) {
            if (secrets[i].place == Secret::PlainKey && secrets[i].plainKey == key)
                return bool(failed[i]);
        }
        return false;
    };

    for (const Field& field : fields()) {
        const QString key = QLatin1String(field.key);
        if (isPlainSecretKey(key)) {
            // Never written; an older store's clear value goes once the
            // secret store holds it.
            if (!failedPlain(key))
                store.remove(key);
            continue;
        }
        if (std::holds_alternative<OutputConfig*>(field.ref(value))) {
            // Written with its secrets empty, except that a secret the secret
            // store could not take keeps the value the older store held.
            QJsonObject written =
                QJsonDocument::fromJson(value.outputs.config.toJson().toUtf8()).object();
            const QJsonObject before = QJsonDocument::fromJson(store.value(key).toString().toUtf8()).object();
            bool kept = false;
            for (size_t i = 0; i < secrets.size(); ++i) {
                if (!failed[i] || secrets[i].place == Secret::PlainKey)
                    continue;
                const QJsonValue old = jsonSecret(before, secrets[i]);
                if (old.isString() && !old.toString().isEmpty()) {
                    setJsonSecret(written, secrets[i], old);
                    kept = true;
                }
            }
            store.setValue(key, kept ? QString::fromUtf8(QJsonDocument(written).toJson(QJsonDocument::Compact))
                                     : value.outputs.config.toJson());
            continue;
        }
        writeField(store, key, field.ref(value));
    }

    if (failures.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("the secret store did not take %1").arg(failures.join(QStringLiteral(", ")));
    return false;
}

namespace {

// Secrets an older store (or a hand-edited INI file) holds in the clear move
// into the secret store now, not at the next save: a run that never saves its
// settings would otherwise keep them in the clear for ever. A secret the
// secret store does not take stays where it is.
void moveClearSecrets(QSettings& store, Settings& s)
{
    platform::secrets::SecretStore vault;
    const QString configKey = QStringLiteral("outputs/config");
    const QJsonObject config = QJsonDocument::fromJson(store.value(configKey).toString().toUtf8()).object();
    bool configHoldsSecrets = false;
    bool configSecretsStored = true;
    for (const Secret& secret : secretsOf(s)) {
        if (secret.place == Secret::PlainKey) {
            if (!store.value(secret.plainKey).toString().isEmpty() && vault.write(secret.name, secret.value->toUtf8()))
                store.remove(secret.plainKey);
            continue;
        }
        const QJsonValue clear = jsonSecret(config, secret);
        if (clear.isString() && !clear.toString().isEmpty()) {
            configHoldsSecrets = true;
            configSecretsStored = vault.write(secret.name, secret.value->toUtf8()) && configSecretsStored;
        }
    }
    const QJsonArray streamSlots =
        config.value(QLatin1String("streaming")).toObject().value(QLatin1String("slots")).toArray();
    for (const QJsonValue& slot : streamSlots) {
        const QUrl address(slot.toObject().value(QLatin1String("url")).toString(), QUrl::TolerantMode);
        configHoldsSecrets = configHoldsSecrets || !address.password().isEmpty()
            || QUrlQuery(address).hasQueryItem(QStringLiteral("passphrase"));
    }
    // Written again, the configuration text keeps its secrets in the store;
    // when the store did not take one, the text stays as it was.
    if (configHoldsSecrets && configSecretsStored) {
        const QString text = s.outputs.config.toJson();
        bool addressesStored = true;
        for (int i = 0; i < int(s.outputs.config.streaming.streamSlots.size()); ++i) {
            const QUrl address(s.outputs.config.streaming.streamSlots[std::size_t(i)].url, QUrl::TolerantMode);
            const bool carries = !address.password().isEmpty() || QUrlQuery(address).hasQueryItem(QStringLiteral("passphrase"));
            addressesStored = addressesStored && (!carries || !vault.read(OutputConfig::streamAddressSecret(i + 1)).isEmpty());
        }
        if (addressesStored)
            store.setValue(configKey, text);
    }
    store.sync();
}

} // namespace

Settings Settings::load()
{
    QSettings store;
    Settings s = loadFrom(store);
    moveClearSecrets(store, s);
    return s;
}

bool Settings::save(QString* error) const
{
    QSettings store;
    const bool secretsStored = saveTo(store, error);
    store.sync();
    if (store.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("cannot write the settings store %1").arg(store.fileName());
        return false;
    }
    return secretsStored;
}

bool Settings::saveRecording(QString* error) const
{
    return saveKeys(*this,
                    {"recording/folder", "recording/stem", "recording/bitrateMbps", "recording/audioKbps",
                     "recording/profile", "recording/hardwareEncoder", "recording/newFileEvery",
                     "recording/faultTolerant", "recording/configured", "recording/audioOffsetMs"},
                    error);
}

bool Settings::saveCategoryNames(QString* error) const
{
    return saveKeys(*this, {"ui/categoryNames"}, error);
}

bool Settings::saveRelayPins(QString* error) const
{
    return saveKeys(*this, {"call/relayPins"}, error);
}

bool Settings::exportTo(const QString& path, QString* error) const
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("no file name"));
    QString target = path;
    if (!target.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
        target += QStringLiteral(".ini");

    // The settings are put together in a scratch file, then written beside
    // the target and moved over it only when complete and on the disk, so a
    // failed export (a full disk) never costs the file that stood there.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("cannot write %1: %2").arg(target, scratch.errorString()));
    const QString temporary = scratch.filePath(QStringLiteral("export.ini"));
    QString reason;
    bool written = false;
    {
        QSettings store(temporary, QSettings::IniFormat);
        store.clear();
        store.setValue(kVersionKey, kSettingsVersion);
        store.setValue(kAppVersionKey, appVersion());
        written = saveTo(store, &reason);
        store.sync();
        if (store.status() != QSettings::NoError) {
            written = false;
            reason = QStringLiteral("cannot write %1").arg(target);
        }
    }
    if (!written)
        return fail(reason);
    QByteArray bytes;
    if (!platform::files::readRegular(temporary, kMaxImportBytes, &bytes, &reason)
        || !platform::files::writeAtomic(target, bytes, &reason))
        return fail(QStringLiteral("cannot write %1: %2").arg(target, reason));
    return true;
}

bool Settings::importFrom(const QString& path, Settings* out, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("%1 does not exist").arg(path));
    if (!info.isFile())
        return fail(QStringLiteral("%1 is not a settings file").arg(path));
    if (info.size() > kMaxImportBytes)
        return fail(QStringLiteral("%1 is too large for a settings file").arg(path));

    // The settings reader opens the path itself: it gets a private copy of
    // what was read from the regular file, so that nothing swapped in at the
    // path (a pipe, a device) can hold it up.
    QByteArray bytes;
    QString reason;
    if (!platform::files::readRegular(path, kMaxImportBytes, &bytes, &reason))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(path, reason));
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return fail(QStringLiteral("%1 cannot be read: %2").arg(path, copy.errorString()));
    QSettings store(copy.fileName(), QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return fail(QStringLiteral("%1 is not a readable settings file").arg(path));
    const int version = store.value(kVersionKey).toInt(); // absent: 0
    if (version != kSettingsVersion)
        return fail(QStringLiteral("settings version %1 is not supported (only %2)").arg(version).arg(kSettingsVersion));
    *out = loadFrom(store);
    return true;
}

} // namespace tolv
