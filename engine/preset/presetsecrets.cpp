#include "engine/preset/presetsecrets.h"

#include "platform/secrets.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QMessageAuthenticationCode>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>

namespace tolv::preset {

namespace {

thread_local bool t_comparing = false;

// The key of the marks: random, made once per process, never stored.
const QByteArray& markKey()
{
    static const QByteArray key = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        return bytes;
    }();
    return key;
}

} // namespace

ComparingWrite::ComparingWrite() : outer_(!t_comparing)
{
    t_comparing = true;
}

ComparingWrite::~ComparingWrite()
{
    if (outer_)
        t_comparing = false;
}

QString secretMark(const QString& secret)
{
    if (!t_comparing || secret.isEmpty())
        return QString();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(secret.toUtf8(), markKey(), QCryptographicHash::Sha256).toHex());
}

QString inputSecretName(const QUuid& key, QLatin1StringView what)
{
    return QStringLiteral("input-%1-%2").arg(key.toString(QUuid::WithoutBraces), what);
}

void keepSecret(platform::secrets::SecretStore& secrets, const QString& name, const QString& secret)
{
    if (t_comparing)
        return;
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
