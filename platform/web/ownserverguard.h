#pragma once
// tolv::platform::web::OwnServerGuard: the request interceptor of a web
// host's profile. It refuses the requests of pages that are not the
// program's own to the program's own servers on this computer
// (platform::net::reachesOwnServer), then hands every other request to the
// next interceptor (the file guard).
//
// The servers trust callers on this computer more than those on the
// network (no login for loopback, local files allowed), and a web host's
// page calls from this computer: a page of an outside address (a Browser
// input's, or one it leads to) would act with that trust. A request of the
// program's own pages goes through: one that a page of the host's local
// content makes (its initiator is of the "zevo-host" scheme, or
// https://<local content host>), and every request of a host whose pages are
// all the program's own (WebHostOptions::ownPages). The first refused
// request of each page address is logged.
//
// WebSocket handshakes do not reach request interceptors in this web engine;
// the servers refuse those of pages of other sites by their Origin header.
// Nor does blocking a frame's redirect here always come before the
// redirected request is sent: the page asks refusesNavigation for every
// navigation of its frames (redirects included) before it goes on, with the
// page the frame shows as the one that asks.
//
// Threads: made on the GUI thread; interceptRequest and setPages may run on
// any thread (the state is kept under a lock).

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>

namespace tolv::platform::web {

// Whether a request to url that a page of initiator makes is refused (see
// above).
bool refusesOwnServerRequest(const QUrl& url, const QUrl& initiator, bool ownPages, const QString& localHost);

class OwnServerGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    OwnServerGuard(QWebEngineUrlRequestInterceptor* next, QObject* parent);
    // Whether every page is the program's own, and the host of the local
    // content (lower case; empty when none).
    void setPages(bool ownPages, const QString& localHost);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    // Whether a navigation to url of a frame that shows `current` (empty
    // when it shows nothing yet) is refused, by the same rule.
    bool refusesNavigation(const QUrl& url, const QUrl& current);

private:
    // Whether a request to url of a page of initiator is refused; the
    // first refusal of each page is logged.
    bool refuses(const QUrl& url, const QUrl& initiator, const QUrl& page);

    QWebEngineUrlRequestInterceptor* next_;
    QMutex mutex_;
    bool ownPages_ = false;
    QString localHost_;
    QSet<QString> logged_;
};

} // namespace tolv::platform::web
