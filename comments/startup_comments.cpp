#include "comments/startup_comments.h"

namespace tolv::comments {

CommentService::CommentService(Engine&, const QString&, const QString&, QObject* parent) : QObject(parent) {}

CommentService::~CommentService() = default;

} // namespace tolv::comments

#include "moc_startup_comments.cpp"
