#pragma once
// tolv::news::ArticleFetcher: downloads an article's picture as a card
// picture, under the rule for addresses taken from outside content
// (platform/net/outsidefetch.h: http and https only, no loopback or
// link-local host, as written or resolved, at every one of at most 5
// redirects; 15 s a transfer): fetchPicture reads at most 64 MiB and stores
// the picture as a card picture (normalizeQuoteImage). The article's page
// is read by the quote editor's page fetcher (ui/news/editors/opengraphfetcher.h).
//
// Threads: made, called and destroyed on the GUI thread (the thread of the
// network access manager); the callbacks come on that thread, never after
// the fetcher is destroyed.

#include "platform/net/outsidefetch.h"

#include <QObject>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace tolv::news {

class ArticleFetcher : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kPictureBytes = 64LL << 20;
    static constexpr int kRedirects = 5;
    static constexpr int kTimeoutMs = 15000;

    // network: the access manager to use (null = one of its own).
    explicit ArticleFetcher(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~ArticleFetcher() override;

    // The picture as JPEG of quality 88 at most 1600 pixels, or an error.
    void fetchPicture(const QUrl& url, std::function<void(const QByteArray& jpeg, const QString& error)> done);

private:
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace tolv::news
