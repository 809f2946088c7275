/*
 * Fetches a picture from an outside address and hands it on as a normalised JPEG. fetchPicture
 * puts the class's constants into the transfer limits, starts the request with this object as its
 * context and passes the outcome to the done callback.
 */
#include "news/quotes/articlefetcher.h"

#include "news/quotes/quotemodel.h"

#include <QNetworkAccessManager>

namespace tolv::news {

namespace {

platform::net::OutsideLimits limits(qint64 maxBytes, bool cut)
{
    platform::net::OutsideLimits l;
    l.maxBytes = maxBytes;
    l.timeoutMs = ArticleFetcher::kTimeoutMs;
    l.maxRedirects = ArticleFetcher::kRedirects;
    l.cutAtMax = cut;
    return l;
}

} // namespace

ArticleFetcher::ArticleFetcher(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , network_(network)
{
    // A manager made here is this object's child and is deleted with it; one passed in stays the
    // caller's.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
}

ArticleFetcher::~ArticleFetcher() = default;

void ArticleFetcher::fetchPicture(const QUrl& url,
                                  std::function<void(const QByteArray& jpeg, const QString& error)> done)
{
    platform::net::fetchOutside(*network_, url, "image/*", limits(kPictureBytes, false), this,
                                [done = std::move(done)](const platform::net::OutsideResult& result) {
                                    if (!result.error.isEmpty()) {
                                        done(QByteArray(), result.error);
                                        return;
                                    }
                                    // Bytes that arrived but give no picture count as a failure,
                                    // so done gets either a JPEG or an error text, not both.
                                    const QByteArray jpeg = normalizeQuoteImage(result.body);
                                    done(jpeg, jpeg.isEmpty() ? QStringLiteral("not a picture") : QString());
                                });
}

} // namespace tolv::news

#include "moc_articlefetcher.cpp"
