/*
 * Decides whether a request would reach the program's own servers for a page that is not the
 * program's, and blocks it if so. Requests come in through interceptRequest and frame navigations
 * through refusesNavigation. Both end in refuses, which applies one stateless rule to the settings
 * kept under the lock. What passes goes on to the next interceptor.
 */
#include "platform/web/ownserverguard.h"

#include "platform/net/thiscomputer.h"
#include "platform/textcut.h"

#include <QtCore/QLoggingCategory>
#include <QtWebEngineCore/QWebEngineUrlRequestInfo>

namespace tolv::platform::web {

namespace {

Q_LOGGING_CATEGORY(lcGuard, "tolv.webhost")

// The most page addresses whose refusals are logged.
constexpr qsizetype kMostLogged = 64;

} // namespace

bool refusesOwnServerRequest(const QUrl& url, const QUrl& initiator, bool ownPages, const QString& localHost)
{
    if (ownPages || !net::reachesOwnServer(url))
        return false;
    const QString scheme = initiator.scheme().toLower();
    if (scheme == QLatin1String("zevo-host"))
        return false;
    // With no local content, only the zevo-host scheme passes. The host is compared exactly, so
    // localHost must already be lower case, as setPages makes it.
    return localHost.isEmpty() || scheme != QLatin1String("https") || initiator.host().toLower() != localHost;
}

OwnServerGuard::OwnServerGuard(QWebEngineUrlRequestInterceptor* next, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , next_(next)
{
}

void OwnServerGuard::setPages(bool ownPages, const QString& localHost)
{
    QMutexLocker lock(&mutex_);
    ownPages_ = ownPages;
    localHost_ = localHost.toLower();
}

bool OwnServerGuard::refuses(const QUrl& url, const QUrl& initiator, const QUrl& page)
{
    bool log = false;
    {
        QMutexLocker lock(&mutex_);
        if (!refusesOwnServerRequest(url, initiator, ownPages_, localHost_))
            return false;
        const QString text = page.toString();
        // Once 64 pages are remembered, further ones are still refused but no longer logged, so
        // the set stays bounded.
        if (logged_.size() < kMostLogged && !logged_.contains(text)) {
            logged_.insert(text);
            log = true;
        }
    }
    if (log)
        qCWarning(lcGuard).noquote()
            << QStringLiteral("refused a request of the page %1 to the program's server %2:%3 "
                              "(a page of another address may not call the program's servers)")
                   .arg(cutText(page.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo), 200), url.host(),
                        QString::number(url.port(url.scheme() == QLatin1String("https") ? 443 : 80)));
    return true;
}

bool OwnServerGuard::refusesNavigation(const QUrl& url, const QUrl& current)
{
    // The rule still gets the empty initiator here; the target stands in only as the page named in
    // the log.
    return refuses(url, current, current.isEmpty() ? url : current);
}

void OwnServerGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl page = info.initiator().isEmpty() ? info.firstPartyUrl() : info.initiator();
    if (refuses(info.requestUrl(), info.initiator(), page)) {
        info.block(true);
        return;
    }
    if (next_)
        next_->interceptRequest(info);
}

} // namespace tolv::platform::web

#include "moc_ownserverguard.cpp"
