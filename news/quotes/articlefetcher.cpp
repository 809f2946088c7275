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
    if (!network_)
        network_ = new QNetworkAccessManager(this);
}

ArticleFetcher::~ArticleFetcher() = default;

QString ArticleFetcher::charsetOf(const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.size() > 8 && p.left(8).toLower() == "charset=") {
            QByteArray name = p.mid(8).trimmed();
            if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
                name = name.mid(1, name.size() - 2);
            return QString::fromLatin1(name).trimmed();
        }
    }
    return QString();
}

void ArticleFetcher::fetchPage(const QUrl& url, std::function<void(const OpenGraph& og, const QString& error)> done)
{
    platform::net::fetchOutside(*network_, url, "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5",
                                limits(kOpenGraphPageBytes, true), this,
                                [done = std::move(done)](const platform::net::OutsideResult& result) {
                                    if (!result.error.isEmpty())
                                        done(OpenGraph(), result.error);
                                    else
                                        done(parseOpenGraph(result.body, charsetOf(result.contentType)), QString());
                                });
}

void ArticleFetcher::fetchPicture(const QUrl& url,
                                  std::function<void(const QByteArray& jpeg, const QString& error)> done)
{
    platform::net::fetchOutside(*network_, url, "image/*", limits(kPictureBytes, false), this,
                                [done = std::move(done)](const platform::net::OutsideResult& result) {
                                    if (!result.error.isEmpty()) {
                                        done(QByteArray(), result.error);
                                        return;
                                    }
                                    const QByteArray jpeg = normalizeQuoteImage(result.body);
                                    done(jpeg, jpeg.isEmpty() ? QStringLiteral("not a picture") : QString());
                                });
}

} // namespace tolv::news

#include "moc_articlefetcher.cpp"
