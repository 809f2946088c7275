#include "engine/model/commentsettings.h"

namespace tolv::comments {

QString statusName(CommentStatus status)
{
    switch (status) {
    case CommentStatus::NotConfigured: return QStringLiteral("NotConfigured");
    case CommentStatus::NeedsConsent: return QStringLiteral("NeedsConsent");
    case CommentStatus::NotConnected: return QStringLiteral("NotConnected");
    case CommentStatus::WaitingForLive: return QStringLiteral("WaitingForLive");
    case CommentStatus::Connecting: return QStringLiteral("Connecting");
    case CommentStatus::Connected: return QStringLiteral("Connected");
    case CommentStatus::QuotaExceeded: return QStringLiteral("QuotaExceeded");
    case CommentStatus::Error: break;
    }
    return QStringLiteral("Error");
}

} // namespace tolv::comments
