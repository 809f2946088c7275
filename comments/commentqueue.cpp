#include "comments/commentqueue.h"

#include "comments/commentfilters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

#include <algorithm>

namespace tolv::commentqueue {

namespace {

using Kind = CommentMessage::Kind;
using State = CommentQueue::State;

// Waiting messages older than this before `now` are stored without content.
constexpr qint64 kContentDays = 2592000000LL;  // 30 days in ms

bool isWaiting(const CommentQueue::Entry& entry)
{
    return entry.state == State::Pending && !entry.blocked && !entry.banned;
}

// The queue order: published ascending, ties by id.
bool comesBefore(qint64 publishedA, const QString& idA, qint64 publishedB, const QString& idB)
{
    if (publishedA != publishedB)
        return publishedA < publishedB;
    return idA < idB;
}

bool entryBefore(const CommentQueue::Entry& a, const CommentQueue::Entry& b)
{
    return comesBefore(a.message.published, a.message.id, b.message.published, b.message.id);
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text: return QStringLiteral("text");
    case Kind::SuperChat: return QStringLiteral("superChat");
    case Kind::SuperSticker: return QStringLiteral("superSticker");
    case Kind::Membership: return QStringLiteral("membership");
    case Kind::Milestone: return QStringLiteral("milestone");
    case Kind::Gift: return QStringLiteral("gift");
    case Kind::Other: break;
    }
    return QStringLiteral("other");
}

Kind kindFromName(const QString& name)
{
    for (Kind kind : {Kind::Text, Kind::SuperChat, Kind::SuperSticker, Kind::Membership, Kind::Milestone, Kind::Gift}) {
        if (name == kindName(kind))
            return kind;
    }
    return Kind::Other;
}

QString stateName(State state)
{
    switch (state) {
    case State::Shown: return QStringLiteral("shown");
    case State::Skipped: return QStringLiteral("skipped");
    case State::Pending: break;
    }
    return QStringLiteral("pending");
}

State stateFromName(const QString& name)
{
    if (name == QLatin1String("shown"))
        return State::Shown;
    if (name == QLatin1String("skipped"))
        return State::Skipped;
    return State::Pending;
}

// A 64-bit value stored as decimal text; 0 for anything else (a JSON number too).
qint64 decimalValue(const QJsonValue& value)
{
    if (!value.isString())
        return 0;
    bool ok = false;
    const qint64 v = value.toString().toLongLong(&ok, 10);
    return ok ? v : 0;
}

int flagBits(const CommentMessage& m)
{
    return (m.owner ? 1 : 0) | (m.moderator ? 2 : 0) | (m.member ? 4 : 0) | (m.verified ? 8 : 0);
}

// The stored form as JSON text, read back in one pass: Qt's parser fills its
// containers directly, where a full queue built value by value into thousands
// of small objects takes about twice as long. Keys go in in sorted order, the
// order a JSON object keeps them in.
class StoredText {
public:
    StoredText() { text.reserve(1 << 16); }

    void beginObject(const char* key = nullptr) { open(key, '{'); }
    void endObject() { close('}'); }
    void beginArray(const char* key) { open(key, '['); }
    void endArray() { close(']'); }

    void field(const char* key, const QString& value)
    {
        name(key);
        string(value);
    }
    void field(const char* key, int value)
    {
        name(key);
        text += QByteArray::number(value);
    }
    void flag(const char* key)
    {
        name(key);
        text += "true";
    }
    // Decimal text: the 64-bit times and amounts stay exact in any reader.
    void decimal(const char* key, qint64 value)
    {
        name(key);
        text += '"';
        text += QByteArray::number(value);
        text += '"';
    }
    void element(const QString& value)
    {
        separate();
        string(value);
    }

    QJsonObject object() const { return QJsonDocument::fromJson(text).object(); }

private:
    void separate()
    {
        if (!first)
            text += ',';
        first = false;
    }
    void name(const char* key)
    {
        separate();
        text += '"';
        text += key;
        text += "\":";
    }
    void open(const char* key, char bracket)
    {
        if (key)
            name(key);
        else
            separate();
        text += bracket;
        first = true;
    }
    void close(char bracket)
    {
        text += bracket;
        first = false;
    }
    // A JSON string: quotes, backslashes and control characters escaped,
    // everything else as UTF-8.
    void string(const QString& value)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        const QByteArray utf8 = value.toUtf8();
        text += '"';
        qsizetype plain = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8.at(i));
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            text.append(utf8.constData() + plain, i - plain);
            plain = i + 1;
            if (c == '"' || c == '\\') {
                text += '\\';
                text += char(c);
            } else {
                text += "\\u00";
                text += kHex[c >> 4];
                text += kHex[c & 15];
            }
        }
        text.append(utf8.constData() + plain, utf8.size() - plain);
        text += '"';
    }

    QByteArray text;
    bool first = true;
};

void writeFullEntry(StoredText& out, const CommentQueue::Entry& entry)
{
    const CommentMessage& m = entry.message;
    const bool paid = !m.amount.isEmpty();
    out.beginObject();
    if (paid)
        out.field("amount", m.amount);
    out.field("author", m.author);
    if (!m.avatar.isEmpty())
        out.field("avatar", m.avatar);
    if (entry.banned)
        out.flag("banned");
    if (entry.blocked)
        out.flag("blocked");
    if (!m.channel.isEmpty())
        out.field("channel", m.channel);
    if (paid)
        out.field("currency", m.currency);
    if (const int flags = flagBits(m))
        out.field("flags", flags);
    out.field("id", m.id);
    out.field("kind", kindName(m.kind));
    if (paid)
        out.decimal("micros", m.micros);
    out.decimal("published", m.published);
    out.field("state", stateName(entry.state));
    out.field("text", m.text);
    if (paid)
        out.field("tier", m.tier);
    out.endObject();
}

void writeShortEntry(StoredText& out, const QString& id, State state, qint64 published, qint32 shown)
{
    out.beginObject();
    out.field("id", id);
    out.decimal("published", published);
    if (shown != 0)
        out.field("shown", int(shown));
    out.field("state", stateName(state));
    out.endObject();
}

CommentQueue::Entry entryFromJson(const QJsonObject& o)
{
    CommentQueue::Entry entry;
    CommentMessage& m = entry.message;
    m.id = o.value(QLatin1String("id")).toString();
    m.author = o.value(QLatin1String("author")).toString();
    m.text = o.value(QLatin1String("text")).toString();
    m.channel = o.value(QLatin1String("channel")).toString();
    m.avatar = o.value(QLatin1String("avatar")).toString();
    m.amount = o.value(QLatin1String("amount")).toString();
    m.currency = o.value(QLatin1String("currency")).toString();
    m.published = decimalValue(o.value(QLatin1String("published")));
    m.micros = decimalValue(o.value(QLatin1String("micros")));
    m.kind = kindFromName(o.value(QLatin1String("kind")).toString());
    m.tier = o.value(QLatin1String("tier")).toInt();
    const int flags = o.value(QLatin1String("flags")).toInt();
    m.owner = flags & 1;
    m.moderator = flags & 2;
    m.member = flags & 4;
    m.verified = flags & 8;
    entry.state = stateFromName(o.value(QLatin1String("state")).toString());
    entry.shown = o.value(QLatin1String("shown")).toInt();
    entry.blocked = o.value(QLatin1String("blocked")).toBool();
    entry.banned = o.value(QLatin1String("banned")).toBool();
    return entry;
}

} // namespace
void reindex(CommentQueue& q)
{
    q.index.clear();
    q.index.reserve(q.items.size());
    for (qsizetype i = 0; i < q.items.size(); ++i)
        q.index.insert(q.items.at(i).message.id, qint32(i));
}

qint32 indexOf(const CommentQueue& q, const QString& id)
{
    return q.index.value(id, -1);
}

const CommentQueue::Entry* find(const CommentQueue& q, const QString& id)
{
    const qint32 i = indexOf(q, id);
    return i < 0 ? nullptr : &q.items.at(i);
}

int add(CommentQueue& q, const QList<CommentMessage>& messages, const QStringList& bannedWords)
{
    int added = 0;
    QSet<QString> accepted;
    for (const CommentMessage& message : messages) {
        const QString& id = message.id;
        if (id.isEmpty() || q.index.contains(id) || accepted.contains(id))
            continue;
        const auto record = q.ids.constFind(id);
        if (record == q.ids.cend() && q.prunedBefore > 0 && message.published <= q.prunedBefore)
            continue;
        accepted.insert(id);
        CommentQueue::Entry entry;
        entry.message = message;
        entry.banned = comments::containsBannedWord(message, bannedWords);
        if (record != q.ids.cend()) {
            entry.state = record->state;
            entry.shown = record->shown;
            q.ids.erase(record);
        } else {
            ++added;
        }
        const auto at = std::upper_bound(q.items.begin(), q.items.end(), entry, entryBefore);
        q.items.insert(at, std::move(entry));
    }
    if (!accepted.isEmpty()) {
        // prune rebuilds the index itself when it has entries to drop.
        if (q.items.size() <= CommentQueue::kMostEntries)
            reindex(q);
        prune(q);
    }
    return added;
}

void prune(CommentQueue& q)
{
    QSet<QString> dropped;
    if (q.ids.size() > CommentQueue::kMostIds) {
        struct Old {
            qint64 published;
            QString id;
        };
        QList<Old> order;
        order.reserve(q.ids.size());
        for (auto it = q.ids.cbegin(); it != q.ids.cend(); ++it)
            order.append({it->published, it.key()});
        const qsizetype extra = q.ids.size() - CommentQueue::kMostIds;
        std::partial_sort(order.begin(), order.begin() + extra, order.end(), [](const Old& a, const Old& b) {
            return comesBefore(a.published, a.id, b.published, b.id);
        });
        for (qsizetype i = 0; i < extra; ++i) {
            q.prunedBefore = std::max(q.prunedBefore, order.at(i).published);
            q.ids.remove(order.at(i).id);
            dropped.insert(order.at(i).id);
        }
    }
    if (q.items.size() > CommentQueue::kMostEntries) {
        qsizetype toDrop = q.items.size() - CommentQueue::kMostEntries;
        q.items.removeIf([&](const CommentQueue::Entry& entry) {
            if (toDrop == 0 || entry.state == State::Pending || entry.message.id == q.current)
                return false;
            q.prunedBefore = std::max(q.prunedBefore, entry.message.published);
            dropped.insert(entry.message.id);
            --toDrop;
            return true;
        });
        reindex(q);
    }
    if (!dropped.isEmpty())
        q.history.removeIf([&dropped](const QString& id) { return dropped.contains(id); });
}

int forgetContentBefore(CommentQueue& q, qint64 time)
{
    int forgotten = 0;
    q.items.removeIf([&](const CommentQueue::Entry& entry) {
        if (entry.message.published >= time || entry.message.id == q.current)
            return false;
        q.ids.insert(entry.message.id, {entry.state, entry.message.published, entry.shown});
        ++forgotten;
        return true;
    });
    if (forgotten > 0)
        reindex(q);
    return forgotten;
}

void applyBannedWords(CommentQueue& q, const QStringList& words)
{
    for (CommentQueue::Entry& entry : q.items) {
        if (entry.state == State::Pending)
            entry.banned = comments::containsBannedWord(entry.message, words);
    }
}

int pendingCount(const CommentQueue& q)
{
    return int(std::count_if(q.items.cbegin(), q.items.cend(), isWaiting));
}

int shownCount(const CommentQueue& q)
{
    int count = int(std::count_if(q.items.cbegin(), q.items.cend(),
                                  [](const CommentQueue::Entry& e) { return e.state == State::Shown; }));
    for (const CommentQueue::IdRecord& record : q.ids) {
        if (record.state == State::Shown)
            ++count;
    }
    return count;
}

qint64 introducedUntil(const CommentQueue& q)
{
    qint64 until = q.prunedBefore;
    for (const CommentQueue::Entry& entry : q.items) {
        if (entry.state != State::Pending)
            until = std::max(until, entry.message.published);
    }
    for (const CommentQueue::IdRecord& record : q.ids) {
        if (record.state != State::Pending)
            until = std::max(until, record.published);
    }
    return until;
}

void markShown(CommentQueue& q, int position)
{
    if (position < 0 || position >= q.items.size())
        return;
    CommentQueue::Entry& entry = q.items[position];
    entry.state = State::Shown;
    ++entry.shown;
    q.current = entry.message.id;
    q.history.removeAll(q.current);
    q.history.append(q.current);
}

QString next(CommentQueue& q)
{
    const auto it = std::find_if(q.items.cbegin(), q.items.cend(), isWaiting);
    if (it == q.items.cend())
        return QString();
    markShown(q, int(it - q.items.cbegin()));
    return q.current;
}

QString previous(CommentQueue& q)
{
    const qsizetype at = q.current.isEmpty() ? -1 : q.history.indexOf(q.current);
    if (at <= 0)
        return QString();
    const QString id = q.history.at(at - 1);
    const qint32 position = indexOf(q, id);
    if (position < 0)
        return QString();
    ++q.items[position].shown;
    q.current = id;
    return id;
}

QString show(CommentQueue& q, const QString& id)
{
    const qint32 position = indexOf(q, id);
    if (position < 0)
        return QString();
    markShown(q, position);
    return id;
}

QString skip(CommentQueue& q, const QString& id)
{
    qsizetype position = -1;
    if (!id.isEmpty()) {
        position = indexOf(q, id);
    } else {
        const auto it = std::find_if(q.items.cbegin(), q.items.cend(), isWaiting);
        if (it != q.items.cend())
            position = it - q.items.cbegin();
    }
    if (position < 0 || q.items.at(position).state != State::Pending)
        return QString();
    CommentQueue::Entry& entry = q.items[position];
    entry.state = State::Skipped;
    return entry.message.id;
}

int skipAll(CommentQueue& q)
{
    int skipped = 0;
    for (CommentQueue::Entry& entry : q.items) {
        if (entry.state == State::Pending) {
            entry.state = State::Skipped;
            ++skipped;
        }
    }
    return skipped;
}

bool setBlocked(CommentQueue& q, const QString& id, bool blocked)
{
    const qint32 position = indexOf(q, id);
    if (position < 0)
        return false;
    q.items[position].blocked = blocked;
    return true;
}

QJsonObject toJson(const CommentQueue& q, qint64 now, bool withContent)
{
    const auto stored = [&](const CommentQueue::Entry& entry) {
        const bool recent = now <= 0 || entry.message.published >= now - kContentDays;
        return withContent && entry.state == State::Pending && recent;
    };
    StoredText out;
    out.beginObject();
    out.field("current", q.current);
    out.beginArray("history");
    for (const QString& id : q.history)
        out.element(id);
    out.endArray();
    out.beginArray("ids");
    for (const CommentQueue::Entry& entry : q.items) {
        if (!stored(entry))
            writeShortEntry(out, entry.message.id, entry.state, entry.message.published, entry.shown);
    }
    for (auto it = q.ids.cbegin(); it != q.ids.cend(); ++it)
        writeShortEntry(out, it.key(), it->state, it->published, it->shown);
    out.endArray();
    if (withContent) {
        out.beginArray("items");
        for (const CommentQueue::Entry& entry : q.items) {
            if (stored(entry))
                writeFullEntry(out, entry);
        }
        out.endArray();
    }
    out.decimal("prunedBefore", q.prunedBefore);
    out.field("version", 2);
    out.endObject();
    return out.object();
}

CommentQueue fromJson(const QJsonObject& object)
{
    CommentQueue queue;
    QSet<QString> read;
    const QJsonArray items = object.value(QLatin1String("items")).toArray();
    queue.items.reserve(items.size());
    for (const QJsonValue& value : items) {
        CommentQueue::Entry entry = entryFromJson(value.toObject());
        // A hand-edited file may repeat an id: the first copy stays.
        if (entry.message.id.isEmpty() || read.contains(entry.message.id))
            continue;
        read.insert(entry.message.id);
        queue.items.append(std::move(entry));
    }
    for (const QJsonValue& value : object.value(QLatin1String("ids")).toArray()) {
        const QJsonObject o = value.toObject();
        const QString id = o.value(QLatin1String("id")).toString();
        // An id that also stands under "items" keeps its content.
        if (id.isEmpty() || read.contains(id))
            continue;
        queue.ids.insert(id, {stateFromName(o.value(QLatin1String("state")).toString()),
                              decimalValue(o.value(QLatin1String("published"))),
                              qint32(o.value(QLatin1String("shown")).toInt())});
    }
    std::stable_sort(queue.items.begin(), queue.items.end(), entryBefore);
    reindex(queue);
    QSet<QString> inHistory;
    for (const QJsonValue& value : object.value(QLatin1String("history")).toArray()) {
        const QString id = value.toString();
        if (read.contains(id) && !inHistory.contains(id)) {
            inHistory.insert(id);
            queue.history.append(id);
        }
    }
    const QString current = object.value(QLatin1String("current")).toString();
    if (read.contains(current))
        queue.current = current;
    queue.prunedBefore = decimalValue(object.value(QLatin1String("prunedBefore")));
    return queue;
}

} // namespace tolv::commentqueue
