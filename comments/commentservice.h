#pragma once
// tolv::comments::CommentService connects the production's comment inputs to
// YouTube. For every comment input it works out which chat it reads (the
// signed-in channel linked to one of the five stream destinations, or a
// video) or why it cannot (no consent, no linked channel, no video, no client
// configuration); it keeps one chat source per distinct target, shared by
// every input with that target, and passes each source's status and messages
// to those inputs through the comments area's report operations.
//
// The super chat queue of each input in SuperChat mode is saved into a state
// file per live chat ("youtube-" and 32 digits of the chat id's SHA-256,
// ".json", compact JSON written atomically), coalesced to one write 400 ms
// after the first of a burst of changes; it is restored when an input joins
// that chat again, marked ended (its message content dropped) when the chat
// ends, and deleted 7 days after the end, 30 days after its last save while
// no source reads the chat, at once when unreadable, when its account is
// removed, and by clearAllData(). The purge runs at start and every hour.
//
// The service owns the account store and the network access manager its
// sign-in requests share; the chat sources read their pages on the
// outside-fetch thread (youtubechatsource.h). One process-wide instance (the first made)
// serves the comment windows through instance().
//
// Threads: GUI thread only; sources, timers, the account store and the
// engine's signals all arrive through the event loop.

#include "comments/chatsource.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

class QJsonObject;
class QNetworkAccessManager;
class QTimer;

namespace tolv {

class Engine;
struct InputItem;
struct StreamDestination;

namespace comments {

class YouTubeAuth;
class YouTubeChatSource;

// One stream slot that goes to YouTube.
struct CommentDestination {
    int number = 0;  // 1 to 5
    QString label;   // "송출 %1 · %2", or "송출 %1" without a label
    QString service; // the slot's destination name
    QString channelId;    // the channel linked to the destination; empty when none
    QString channelTitle; // that channel's account title; empty when none
    bool operator==(const CommentDestination&) const = default;
};

// True for a stream slot that goes to YouTube: its service name begins with
// "YouTube" or its address holds the service's main domain (any case).
bool isYouTubeStream(const StreamDestination& slot);

class CommentService : public QObject {
    Q_OBJECT

public:
    static constexpr int kSaveDelayMs = 400;
    static constexpr int kHousekeepingMs = 3600000;
    static constexpr qint64 kEndedKeepMs = 604800000;   // 7 days after a chat ended
    static constexpr qint64 kUnusedKeepMs = 2592000000; // 30 days after the last save
    static constexpr qint64 kStateFileLimit = 16 * 1024 * 1024;

    // An empty `stateFolder` is the application's local data folder followed
    // by "/comments"; an empty `secretsFolder` the secret store's default.
    // Reads and starts nothing.
    CommentService(Engine& engine, const QString& stateFolder, const QString& secretsFolder, QObject* parent = nullptr);
    // Writes pending saves, then deletes every source.
    ~CommentService() override;

    // The first service made, until it is destroyed; null otherwise.
    static CommentService* instance();

    YouTubeAuth* auth() const { return auth_; }
    QString stateFolder() const { return stateFolder_; }

    // Follows the engine, the account store and the consent, purges old
    // state files, retries pending revocations, re-checks the accounts on
    // the next event-loop turn and attaches the inputs. Only the first call
    // does anything.
    void start();
    // Brings the sources in line with the comment inputs.
    void sync();
    // The target of a comment input; an empty one with the status and
    // operator text that say why.
    ChatTarget targetOf(const InputItem& item, CommentStatus* status, QString* text) const;
    // The source the input is attached to; null when none.
    YouTubeChatSource* sourceOf(const QUuid& input) const;
    // Target keys of the running sources.
    QStringList targetKeys() const { return sources_.keys(); }
    QList<CommentDestination> destinations() const;
    QString stateFile(const QString& liveChatId) const;

    void scheduleSave(const QUuid& input);
    void saveDue();
    void restoreQueue(const QUuid& input, const QString& liveChatId);
    void chatEnded(const QString& liveChatId);
    // Deletes expired and unreadable state files; `now` 0 or less is the
    // current time (ms since the epoch). Returns how many were deleted.
    int purgeStateFiles(qint64 now);
    void housekeeping();

    void onStatus(const QString& targetKey, CommentStatus status, const QString& message, const QString& liveChatId,
                  const QString& channelTitle);
    void onMessages(const QString& targetKey, const QList<CommentMessage>& messages);
    void onAccountRemoved(const QString& channelId);

    // Deletes everything stored about YouTube: accounts, tokens and links,
    // state files, and every comment input's chat, queue and chat id.
    void clearAllData();

signals:
    void destinationsChanged();
    void dataCleared();

private:
    struct SourceEntry {
        YouTubeChatSource* source = nullptr;
        QSet<QUuid> inputs;
        QString liveChatId;
    };

    // The input leaves the entry of `key`; an entry left without inputs
    // loses its source and goes.
    void leave(const QString& key, const QUuid& input);
    void dropSource(YouTubeChatSource* source);
    // The state files of the folder.
    QStringList stateFiles() const;
    static qint64 nowMs();

    Engine& engine_;
    QNetworkAccessManager* network_;
    YouTubeAuth* auth_;
    QString stateFolder_;
    const PollTimings timings_;
    QHash<QString, SourceEntry> sources_;
    QHash<QUuid, QString> inputTargets_;
    QSet<QUuid> dirty_;
    QHash<QString, qint64> endedAt_;
    QTimer* saveTimer_;
    QTimer* housekeepingTimer_;
    bool started_ = false;
};

// The object of a state file and whether it was readable (a regular file of
// at most 16 MiB holding a JSON object).
QJsonObject readStateJson(const QString& path, bool* readable);
// Writes the object compact and atomically, making the folder first; on
// failure the old file stays and one warning is logged.
bool writeStateJson(const QString& path, const QJsonObject& object);

} // namespace comments
} // namespace tolv
