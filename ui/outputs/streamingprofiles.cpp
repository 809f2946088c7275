/*
 * Keeps each named profile as one settings text, with its secrets in the secret store under names
 * derived from the profile name. Writing, reading and deleting all go through the same two
 * derivations, one for the settings key and one for the secret names, so changing either would
 * leave stored profiles or their secrets unreachable.
 */
#include "ui/outputs/streamingprofiles.h"

#include "platform/secrets.h"
#include "ui/outputs/outputconfigstore.h"

#include <QCryptographicHash>
#include <QSettings>

namespace tolv::ui::streamingprofiles {

namespace {

const QString kGroup = QStringLiteral("outputs/streamingProfiles");

// Secret names are at most 64 characters: "profile-" + id + "-stream-1-password"
// leaves 38 for the id; longer names use a digest, which the "x" keeps apart
// from any hexadecimal id.
QString idOf(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    const QByteArray hex = bytes.toHex();
    // Two digits per byte: "Main" gives 4d61696e, and 16 bytes just fit. A name of 17 bytes would
    // need 34 digits, so its id is x plus 32 digest digits.
    if (hex.size() <= 32)
        return QString::fromLatin1(hex);
    return QLatin1Char('x')
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(32));
}

OutputConfig::SecretNaming namingOf(const QString& name)
{
    return [name](const QString& liveName) { return secretName(name, liveName); };
}

} // namespace

QString secretName(const QString& name, const QString& liveName)
{
    return QStringLiteral("profile-%1-%2").arg(idOf(name), liveName);
}

QString keyOf(const QString& name)
{
    // Hexadecimal has no slash, so a name like "a/b" stays a direct child key of the group, which
    // names() relies on.
    return kGroup + QLatin1Char('/') + QString::fromLatin1(name.toUtf8().toHex());
}

QStringList names()
{
    QSettings store;
    store.beginGroup(kGroup);
    QStringList out;
    for (const QString& key : store.childKeys())
        out.append(QString::fromUtf8(QByteArray::fromHex(key.toLatin1())));
    return out;
}

void write(const QString& name, const StreamingConfig& streaming)
{
    OutputConfig config;
    config.streaming = streaming;
    config.streaming.profile = name;
    QSettings().setValue(keyOf(name), config.toJson(operatorsKeeper(namingOf(name))));
}

bool read(const QString& name, StreamingConfig* streaming)
{
    const QString text = QSettings().value(keyOf(name)).toString();
    // An absent key also reads as empty text; *streaming is then left untouched.
    if (text.isEmpty())
        return false;
    *streaming = OutputConfig::fromJson(text, namingOf(name)).streaming;
    return true;
}

void remove(const QString& name)
{
    QSettings().remove(keyOf(name));
    platform::secrets::SecretStore vault;
    for (const QString& liveName : OutputConfig::secretNames())
        vault.remove(secretName(name, liveName));
}

} // namespace tolv::ui::streamingprofiles
