#pragma once
// The live chat comment record of an input item: the input's comment
// configuration, the super chat queue and the runtime state the engine
// keeps for the card renderer, the windows and the state document, as plain
// values; and the names and parsers of the record's choices (with the video
// id inside a link and the card template ids). What the
// comments area does with them (the queue's operations and stored form,
// the filters and banned words) is in comments/commentqueue.h and
// comments/commentfilters.h.
//
// Threads: plain values and pure functions; any thread.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tolv {

// One live chat message as the chat source delivers it.
struct CommentMessage {
    enum class Kind : qint32 {
        Text = 0,
        SuperChat = 1,
        SuperSticker = 2,
        Membership = 3,
        Milestone = 4,
        Gift = 5,
        Other = 6,
    };

    QString id;
    QString author;
    QString channel;
    QString avatar;
    qint64 published = 0;  // ms since the epoch, 0 when unknown
    QString text;
    Kind kind = Kind::Text;
    QString amount;
    qint64 micros = 0;
    QString currency;
    qint32 tier = 0;
    bool owner = false;
    bool moderator = false;
    bool member = false;
    bool verified = false;

    bool operator==(const CommentMessage&) const = default;
};

enum class CommentMode : qint32 { SuperChat = 0, Chat = 1 };
enum class CommentFilter : qint32 { All = 0, Major = 1, SuperChat = 2 };

enum class CommentStatus : qint32 {
    NotConfigured = 0,
    NeedsConsent = 1,
    NotConnected = 2,
    WaitingForLive = 3,
    Connecting = 4,
    Connected = 5,
    QuotaExceeded = 6,
    Error = 7,
};

// One line of the running chat.
struct CommentLine {
    CommentMessage message;
    qint64 arrived = 0;  // engine clock ms
    bool hidden = false;
    bool operator==(const CommentLine&) const = default;
};

// The super chat queue of one comment input: the queued messages in
// (published, id) order with their states, the history of what went on air,
// the message on air last and what is kept of messages whose content was
// dropped. Its operations, which keep its invariants, are those of
// comments/commentqueue.h.
struct CommentQueue {
    enum class State : qint32 { Pending = 0, Shown = 1, Skipped = 2 };

    struct Entry {
        CommentMessage message;
        State state = State::Pending;
        qint32 shown = 0;  // times put on air or returned to
        bool blocked = false;
        bool banned = false;
        bool operator==(const Entry&) const = default;
    };

    // What is kept of a message after its content was dropped.
    struct IdRecord {
        State state = State::Pending;
        qint64 published = 0;
        qint32 shown = 0;
        bool operator==(const IdRecord&) const = default;
    };

    // Entries and id records beyond these are pruned (waiting entries excepted).
    static constexpr qsizetype kMostEntries = 3000;
    static constexpr qsizetype kMostIds = 3000;

    QList<Entry> items;  // ordered by published, then id
    QHash<QString, qint32> index;  // id to position in items; never stored
    QStringList history;  // ids put on air, the most recent last, each once
    QString current;
    qint64 prunedBefore = 0;  // unknown messages published up to here are refused
    QHash<QString, IdRecord> ids;

    // Everything but `index`.
    bool operator==(const CommentQueue& other) const;
};

struct CommentSettings {
    // Configuration (AddInput, SetCommentProperty, the preset element).
    CommentMode mode = CommentMode::SuperChat;
    QString platform = QStringLiteral("YouTube");
    qint32 destination = 1;  // 1 to 5, or 0 to read the chat of `video`
    QString video;
    QString cardTemplate = QStringLiteral("zevo.comment.card");
    bool stickers = false;
    bool memberships = false;
    CommentFilter filter = CommentFilter::All;
    qint32 lines = 8;
    qint32 width = 560;
    bool avatars = true;
    qint32 delay = 0;
    QStringList banned;

    // Runtime state; never stored in presets.
    CommentStatus status = CommentStatus::NotConnected;
    QString statusText;
    QString liveChatId;
    QString channelTitle;
    CommentQueue queue;
    QList<CommentLine> chat;
    bool showing = false;
    CommentMessage onAir;
    CommentMessage outgoing;
    qint32 transition = 0;  // 0 none, 1 in, 2 out, 3 swap
    qint64 transitionStart = 0;
    qint64 revision = 1;

    bool operator==(const CommentSettings&) const = default;
};

namespace comments {

// "Chat" for Chat, "SuperChat" for every other value.
QString modeName(CommentMode mode);
// "SuperChat" or "SuperChats" (SuperChat), "Chat" or "LiveChat" (Chat), in
// any case after trimming; false and the mode untouched otherwise.
bool parseMode(const QString& text, CommentMode* mode);
// "Major", "SuperChat", and "All" for every other value.
QString filterName(CommentFilter filter);
// "All", "Major" or "SuperChat" in any case after trimming; false and the
// filter untouched otherwise.
bool parseFilter(const QString& text, CommentFilter* filter);
// "NotConfigured" ... "QuotaExceeded"; "Error" for every other value.
QString statusName(CommentStatus status);

// The host names of the video service that its links use.
inline constexpr char kYouTubeShortHost[] = "youtu.be";
inline constexpr char kYouTubeMainHost[] = "youtube.com";
// True for an 11-character video id (letters, digits, "_" and "-").
bool isVideoId(const QString& text);
// The video id of a bare id, a short link or a main-domain link ("v" query
// item, or a /live/, /shorts/, /embed/ or /v/ path); empty when none.
QString videoIdFromText(const QString& text);

// The card templates a comment input may use, the default first.
QStringList cardTemplateIds();

} // namespace comments

} // namespace tolv

