#pragma once
// tolv::media::YouTubeOEmbed: fetches a video's title, author and thumbnail
// address from YouTube's public oEmbed service, and a thumbnail picture.
// Both requests follow the rule for addresses taken from outside content:
// the information request goes only to the oEmbed endpoint (redirects are
// not followed) and its answer is capped at 64 KB; a thumbnail address is
// fetched only over https from a host that is neither loopback nor
// link-local, without redirects, capped at 2 MB. A new request of either
// kind replaces the running one; deleting the fetcher aborts both.
//
// Threads: GUI thread only.

#include "youtube/youtubelink.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tolv::media {

struct OEmbedResult {
    bool ok = false;
    int httpStatus = 0;
    bool embeddingDisabled = false;
    bool notFound = false;
    QString title;
    QString author;
    QString thumbnailUrl;
    QString error;
};

class YouTubeOEmbed : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kAnswerLimit = 64 * 1024;
    static constexpr qint64 kThumbnailLimit = 2 * 1024 * 1024;

    explicit YouTubeOEmbed(QObject* parent = nullptr);
    ~YouTubeOEmbed() override;

    // Starts an information request for the link.
    void fetch(const youtube::Link& link);
    // Starts a thumbnail request; an address that breaks the rule above does nothing.
    void fetchThumbnail(const QString& address);

    // The oEmbed endpoint of every fetcher; YouTube's public one by default.
    static QString endpoint();
    // Replaces it for every fetcher made from now on (an empty text restores the default).
    static void setEndpoint(const QString& address);
    // Makes the network access manager of every fetcher made from now on
    // (null restores the default); lets a process serve requests itself.
    using AccessFactory = std::function<QNetworkAccessManager*(QObject* parent)>;
    static void setAccessFactory(AccessFactory factory);

    // An answer of the given status and body, parsed.
    static OEmbedResult parse(int httpStatus, const QByteArray& body);
    // The address may be fetched as a thumbnail.
    static bool thumbnailAllowed(const QString& address);

signals:
    void finished(const tolv::media::OEmbedResult& result);
    void thumbnailReady(const QImage& picture);

private:
    void infoFinished(QNetworkReply* reply);
    void thumbnailFinished(QNetworkReply* reply);

    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> info_;
    QPointer<QNetworkReply> thumbnail_;
};

} // namespace tolv::media
