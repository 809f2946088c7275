#pragma once
// tolv::PageRequest: a request of the HTTP API as a page reads it, copied
// from the HTTP server's request on the network thread so that the page
// can answer it on the GUI thread, beside the engine, while the connection
// it came on is the network thread's. It reads as the server's request
// does: header names match without regard to case, the address is the
// socket's other end.
//
// Threads: a plain value; made on the network thread, read on any.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtHttpServer/QHttpServerRequest>
#include <QtNetwork/QHostAddress>

namespace tolv {

class PageRequest {
public:
    PageRequest() = default;
    explicit PageRequest(const QHttpServerRequest& request);
    // For tests and pages made by hand: a request of method for url from
    // address, with headers and body.
    PageRequest(QHttpServerRequest::Method method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers = {},
                QByteArray body = {}, QHostAddress remoteAddress = QHostAddress(QHostAddress::LocalHost));

    // The first header of that name (case does not matter); empty when none.
    QByteArray value(const QByteArray& key) const;
    QUrl url() const { return url_; }
    QUrlQuery query() const { return QUrlQuery(url_); }
    QHttpServerRequest::Method method() const { return method_; }
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }
    const QByteArray& body() const { return body_; }
    QHostAddress remoteAddress() const { return remoteAddress_; }

private:
    QHttpServerRequest::Method method_ = QHttpServerRequest::Method::Unknown;
    QUrl url_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    QByteArray body_;
    QHostAddress remoteAddress_;
};

} // namespace tolv
