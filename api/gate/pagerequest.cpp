/*
 * Holds its own copy of each part of a request, so that reading it later needs nothing of the
 * server's request object.
 */
#include "api/gate/pagerequest.h"

namespace tolv {

PageRequest::PageRequest(const QHttpServerRequest& request)
    : method_(request.method())
    , url_(request.url())
    , headers_(request.headers())
    , body_(request.body())
    , remoteAddress_(request.remoteAddress())
{
}

PageRequest::PageRequest(QHttpServerRequest::Method method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                         QByteArray body, QHostAddress remoteAddress)
    : method_(method)
    , url_(std::move(url))
    , headers_(std::move(headers))
    , body_(std::move(body))
    , remoteAddress_(std::move(remoteAddress))
{
}

QByteArray PageRequest::value(const QByteArray& key) const
{
    // Walks in list order, so the first of repeated headers wins; one sent with an empty value
    // reads like a missing one.
    for (const auto& [name, value] : headers_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

} // namespace tolv
