/*
 * Builds and reads the text ids of sound captures; the application prefix itself begins with the
 * loopback prefix, so isLoopbackDevice accepts both kinds.
 */
#include "audio/devices/deviceids.h"

namespace tolv::extras {

namespace {

const QLatin1String kLoopbackPrefix("loopback:");
const QLatin1String kApplicationPrefix("loopback:app:");

} // namespace

QString systemAudioDeviceId()
{
    return QStringLiteral("loopback:system");
}

QString applicationAudioDeviceId(qint64 processId, const QString& name)
{
    // A name may contain colons, since parsing ends the process id at the first one.
    return kApplicationPrefix + QString::number(processId) + QLatin1Char(':') + name;
}

bool isLoopbackDevice(const QString& deviceId)
{
    return deviceId.startsWith(kLoopbackPrefix);
}

bool isSystemAudioDevice(const QString& deviceId)
{
    return deviceId == systemAudioDeviceId();
}

bool parseApplicationDevice(const QString& deviceId, qint64* pid, QString* name)
{
    if (!deviceId.startsWith(kApplicationPrefix))
        return false;
    const QStringView rest = QStringView(deviceId).mid(kApplicationPrefix.size());
    // "loopback:app:42:a:b" gives 42 and "a:b"; "loopback:app:42" gives 42 and an empty name.
    const qsizetype colon = rest.indexOf(u':');
    const QStringView digits = colon < 0 ? rest : rest.left(colon);
    if (digits.isEmpty())
        return false;
    // Digits only: no sign, no blanks.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Digits too large for qint64 fail here, before either output is written.
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok || number < 0)
        return false;
    if (pid)
        *pid = number;
    if (name)
        *name = colon < 0 ? QString() : rest.mid(colon + 1).toString();
    return true;
}

} // namespace tolv::extras
