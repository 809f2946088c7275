/*
 * Decides whether and where the updater looks for a manifest, keeps that decision for the whole
 * process, and supplies the requests and the way to abandon a reply. makeSession only computes a
 * value; it takes effect once setSession copies it into the function-local static that session
 * reads. A reference obtained from session therefore shows a later setSession too.
 */
#include "update/session.h"

#include "engine/settings/settings.h"
#include "update/manifest.h"

#include <QtCore/QSysInfo>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace tolv::update {

namespace {

Session& stored()
{
    static Session value;
    return value;
}

} // namespace

Session makeSession(const QString& overrideUrl, bool overrideGiven, bool installed, const QString& installDescription,
                    const QByteArray& noUpdateCheck)
{
    Session result;
    result.installed = installed;
    result.installDescription = installDescription;
    if (overrideGiven) {
        result.manifestUrl = QUrl::fromUserInput(overrideUrl, QString());
        result.overridden = true;
        result.allowLoopback = isLoopbackUrl(result.manifestUrl);
    } else {
        result.manifestUrl = defaultManifestUrl();
    }
    // The environment switch is tested first, so it wins over an override and over an installed
    // copy, and its reason is the one kept when both conditions hold. " 1 " trims to "1" and turns
    // the check off; "11" and "yes" leave it on.
    if (noUpdateCheck.trimmed() == "1") {
        result.enabled = false;
        result.disabledReason = QStringLiteral("ZEVO_NO_UPDATE_CHECK=1");
    } else if (!overrideGiven && !installed) {
        result.enabled = false;
        result.disabledReason = QStringLiteral("not an installed ZEVO (%1)").arg(installDescription);
    }
    return result;
}

void setSession(const Session& session)
{
    stored() = session;
}

const Session& session()
{
    return stored();
}

QString userAgent()
{
    return QStringLiteral("ZEVO/%1 (%2; %3)")
        .arg(Settings::appVersion(), platformKey(), QSysInfo::currentCpuArchitecture());
}

QNetworkRequest updateRequest(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setTransferTimeout(timeoutMs);
    return request;
}

void dropReply(QPointer<QNetworkReply>* reply, QObject* owner)
{
    // The caller's pointer is cleared first because abort emits finished at once, and a slot that
    // looks at it must already find null. Disconnecting before the abort keeps the owner's own
    // slots from running on that signal.
    QNetworkReply* running = *reply;
    *reply = nullptr;
    if (!running)
        return;
    running->disconnect(owner);
    running->abort();
    running->deleteLater();
}

} // namespace tolv::update
