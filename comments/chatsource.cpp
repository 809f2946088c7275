/*
 * Turns a target into a key whose prefix keeps equal channel and video ids apart.
 */
#include "comments/chatsource.h"

namespace tolv::comments {

QString targetKey(const ChatTarget& target)
{
    return target.channelId.isEmpty() ? QStringLiteral("v:") + target.videoId : QStringLiteral("c:") + target.channelId;
}

} // namespace tolv::comments

#include "moc_chatsource.cpp"
