/*
 * Moves outlets between their JSON and the Outlet struct and checks their id and names. Reading
 * lays the given keys over a base outlet, then takes the texts and logo from them; writing starts
 * from the kept JSON object and puts the current fields on top, so keys unknown here survive a
 * round trip. Reading does not validate: validateOutlet is a separate call.
 */
#include "news/outlets.h"

#include <QRegularExpression>

namespace tolv::news {

namespace {

constexpr int kNameLength = 16;
constexpr int kShortNameLength = 8;

void readText(const QJsonObject& json, const char* key, QString* field)
{
    // A missing key is undefined rather than null, so it leaves the field as it was; an explicit
    // null clears it.
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isString())
        *field = value.toString().trimmed();
    else if (value.isNull())
        field->clear();
}

} // namespace

QJsonObject outletToJson(const Outlet& outlet, bool withLogo)
{
    QJsonObject json = outlet.json;
    json.insert(QStringLiteral("id"), outlet.id);
    json.insert(QStringLiteral("name"), outlet.name);
    json.insert(QStringLiteral("shortName"), outlet.shortName);
    // The kept JSON may still hold the logo it was read with, hence the removal when no logo is to
    // be written.
    if (withLogo && !outlet.logo.isEmpty())
        json.insert(QStringLiteral("logoData"), QString::fromLatin1(outlet.logo.toBase64()));
    else
        json.remove(QStringLiteral("logoData"));
    return json;
}

bool outletFromJson(const QJsonObject& json, Outlet* out, const Outlet& base, QString*)
{
    // Works on a copy, so out may point at base itself.
    Outlet outlet = base;
    for (auto it = json.begin(); it != json.end(); ++it)
        outlet.json.insert(it.key(), it.value());
    readText(json, "id", &outlet.id);
    readText(json, "name", &outlet.name);
    readText(json, "shortName", &outlet.shortName);
    const QJsonValue logo = json.value(QLatin1String("logoData"));
    // An absent logo leaves base's in place; an empty string clears it.
    if (logo.isString())
        outlet.logo = QByteArray::fromBase64(logo.toString().toLatin1());
    *out = std::move(outlet);
    return true;
}

QString validateOutlet(const Outlet& outlet)
{
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_.-]{1,40}$"));
    if (!id.match(outlet.id).hasMatch())
        return QStringLiteral("Outlet id must be 1-40 letters, digits, '_', '.' or '-'.");
    if (outlet.name.trimmed().isEmpty())
        return QStringLiteral("Outlet name is required.");
    if (outlet.name.size() > kNameLength)
        return QStringLiteral("Outlet name is longer than %1 characters.").arg(kNameLength);
    if (outlet.shortName.size() > kShortNameLength)
        return QStringLiteral("Outlet short name is longer than %1 characters.").arg(kShortNameLength);
    return QString();
}

} // namespace tolv::news
