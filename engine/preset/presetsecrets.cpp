#include "engine/preset/presetsecrets.h"

#include "platform/secrets.h"

#include <QtCore/QDebug>
#include <QtCore/QUuid>

namespace tolv::preset {

QString inputSecretName(const QUuid& key, QLatin1StringView what)
{
    return QStringLiteral("input-%1-%2").arg(key.toString(QUuid::WithoutBraces), what);
}

void keepSecret(platform::secrets::SecretStore& secrets, const QString& name, const QString& secret)
{
    if (secret.isEmpty()) {
        secrets.remove(name);
        return;
    }
    const QByteArray bytes = secret.toUtf8();
    QString error;
    if (secrets.read(name) != bytes && !secrets.write(name, bytes, &error))
        qWarning().noquote() << QStringLiteral("preset: the secret store did not take %1 (%2); the preset is "
                                               "written without it")
                                    .arg(name, error);
}

QString keptSecret(const platform::secrets::SecretStore& secrets, const QString& name)
{
    return QString::fromUtf8(secrets.read(name));
}

} // namespace tolv::preset
