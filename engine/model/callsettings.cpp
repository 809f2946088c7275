/*
 * Checks paired-device ids and builds the automatic titles of call inputs; baseTitle picks between
 * the remote titles and the plain call's brand, and the brands follow the application name set at
 * run time.
 */
#include "engine/model/callsettings.h"

#include <QCoreApplication>

namespace tolv::call {

bool validDeviceId(const QString& id)
{
    // 11 and 43 are the 3 characters of "pd_" plus 8 and 40.
    if (!id.startsWith(QLatin1String("pd_")) || id.size() < 11 || id.size() > 43)
        return false;
    for (QChar c : QStringView(id).mid(3)) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString remoteBaseTitle(const QString& kind)
{
    if (kind == QLatin1String("PhoneScreen"))
        return QCoreApplication::translate("RemoteSource", "휴대폰 화면");
    if (kind == QLatin1String("Camera"))
        return cameraBrand();
    // Every other kind lands here, even an empty one, so baseTitle tests for empty first.
    return QCoreApplication::translate("RemoteSource", "PC 화면");
}

QString baseTitle(const CallSettings& settings)
{
    return settings.remote.isEmpty() ? connectBrand() : remoteBaseTitle(settings.remote);
}

QString cameraBrand()
{
    return QCoreApplication::applicationName() + QStringLiteral(" Camera");
}

QString connectBrand()
{
    return QCoreApplication::applicationName() + QStringLiteral(" Call");
}

QString captureBrand()
{
    return QCoreApplication::applicationName() + QStringLiteral(" Capture");
}

} // namespace tolv::call
