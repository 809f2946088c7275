#pragma once
// A chat source reads one live chat for one target and reports what it sees:
// its status (with an operator text, the chat id it reads and the channel
// title) and batches of messages. It keeps no queue and no files; the comment
// service shares one source among every comment input with the same target.
//
// Threads: GUI thread only; signals are emitted from its timer and its
// network replies.

#include "engine/model/commentsettings.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tolv::comments {

// What a source reads: the active broadcast of a signed-in channel, or one video.
struct ChatTarget {
    QString channelId;  // when set the video id is ignored
    QString videoId;
    bool operator==(const ChatTarget&) const = default;
};

// "c:" and the channel id when there is one, else "v:" and the video id.
QString targetKey(const ChatTarget& target);

// The waits of a source, in milliseconds; the defaults are the service's.
struct PollTimings {
    qint32 minPollMs = 3000;          // least wait between two polls; added to the rate-limit back-off
    qint32 resolveRetryMs = 60000;    // before looking for the live chat again
    qint32 firstErrorRetryMs = 10000; // first wait after a network or unclassified error
    qint32 quotaRetryMs = 900000;     // after the daily quota ran out
};

class ChatSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString platform() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // The chat read now; empty when none is known.
    virtual QString liveChatId() const = 0;

signals:
    void statusChanged(tolv::CommentStatus status, const QString& message, const QString& liveChatId,
                       const QString& channelTitle);
    // One page's messages; never empty.
    void messagesArrived(const QList<tolv::CommentMessage>& messages);
};

} // namespace tolv::comments
