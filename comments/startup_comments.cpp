#include "comments/startup_comments.h"

#include "comments/youtube/youtubeauth.h"

#include <QNetworkAccessManager>

namespace tolv::comments {

CommentService::CommentService(Engine&, const QString&, const QString& tokenStore, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), auth_(new YouTubeAuth(network_, tokenStore, this))
{
}

CommentService::~CommentService()
{
    // The account store goes before the network access manager it uses.
    delete auth_;
}

} // namespace tolv::comments

#include "moc_startup_comments.cpp"
