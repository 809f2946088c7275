/*
 * Keeps the acceptance record as two keys in the default QSettings store and announces each write
 * through one shared notifier. accept() and withdraw() close their store before they emit, so a
 * listener that calls accepted() from the signal reads the new record. Nothing is cached here: a
 * query opens the store again.
 */
#include "youtube/consent.h"

#include "i18n/languages.h"

#include <QDateTime>
#include <QSettings>

namespace tolv::youtubeconsent {

namespace {

const QString kVersionKey = QStringLiteral("youtube/consentVersion");
const QString kAtKey = QStringLiteral("youtube/consentAt");

} // namespace

QString acceptedVersion()
{
    return QSettings().value(kVersionKey).toString();
}

bool accepted()
{
    // A missing key reads as an empty string, which never equals the non-empty kVersion, so no
    // record means not accepted.
    return acceptedVersion() == QLatin1String(kVersion);
}

void accept()
{
    {
        QSettings store;
        store.setValue(kVersionKey, QString::fromLatin1(kVersion));
        store.setValue(kAtKey, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        store.sync();
    }
    emit notifier()->changed();
}

void withdraw()
{
    {
        QSettings store;
        store.remove(kVersionKey);
        store.remove(kAtKey);
        store.sync();
    }
    emit notifier()->changed();
}

Notifier* notifier()
{
    // Never deleted, so connections to it stay valid during static destruction.
    static Notifier* const instance = new Notifier;
    return instance;
}

QString termsUrl()
{
    return QStringLiteral("https://www.youtube.com/t/terms");
}

QString googlePrivacyUrl()
{
    return QStringLiteral("https://policies.google.com/privacy");
}

QString googlePermissionsUrl()
{
    return QStringLiteral("https://myaccount.google.com/permissions");
}

QString zevoPrivacyUrl()
{
    return i18n::current() == QLatin1String("ko") ? QStringLiteral("https://zevo.app/ko/privacy#youtube")
                                                  : QStringLiteral("https://zevo.app/privacy#youtube");
}

} // namespace tolv::youtubeconsent

#include "moc_consent.cpp"
