#include "engine/model/commentsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace tolv {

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

// --- the queue ------------------------------------------------------------------

void CommentQueue::reindex()
{
    index.clear();
    index.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        index.insert(items.at(i).message.id, qint32(i));
}

qint32 CommentQueue::indexOf(const QString& id) const
{
    return index.value(id, -1);
}

const CommentQueue::Entry* CommentQueue::find(const QString& id) const
{
    const qint32 i = indexOf(id);
    return i < 0 ? nullptr : &items.at(i);
}

int CommentQueue::add(const QList<CommentMessage>& messages, const QStringList& bannedWords)
{
    int added = 0;
    QSet<QString> accepted;
    for (const CommentMessage& message : messages) {
        const QString& id = message.id;
        if (id.isEmpty() || index.contains(id) || accepted.contains(id))
            continue;
        const auto record = ids.constFind(id);
        if (record == ids.cend() && prunedBefore > 0 && message.published <= prunedBefore)
            continue;
        accepted.insert(id);
        Entry entry;
        entry.message = message;
        entry.banned = comments::containsBannedWord(message, bannedWords);
        if (record != ids.cend()) {
            entry.state = record->state;
            entry.shown = record->shown;
            ids.erase(record);
        } else {
            ++added;
        }
        const auto at = std::upper_bound(items.begin(), items.end(), entry, entryBefore);
        items.insert(at, std::move(entry));
    }
    if (!accepted.isEmpty()) {
        // prune rebuilds the index itself when it has entries to drop.
        if (items.size() <= kMostEntries)
            reindex();
        prune();
    }
    return added;
}

void CommentQueue::prune()
{
    QSet<QString> dropped;
    if (ids.size() > kMostIds) {
        struct Old {
            qint64 published;
            QString id;
        };
        QList<Old> order;
        order.reserve(ids.size());
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            order.append({it->published, it.key()});
        const qsizetype extra = ids.size() - kMostIds;
        std::partial_sort(order.begin(), order.begin() + extra, order.end(), [](const Old& a, const Old& b) {
            return comesBefore(a.published, a.id, b.published, b.id);
        });
        for (qsizetype i = 0; i < extra; ++i) {
            prunedBefore = std::max(prunedBefore, order.at(i).published);
            ids.remove(order.at(i).id);
            dropped.insert(order.at(i).id);
        }
    }
    if (items.size() > kMostEntries) {
        qsizetype toDrop = items.size() - kMostEntries;
        items.removeIf([&](const Entry& entry) {
            if (toDrop == 0 || entry.state == State::Pending || entry.message.id == current)
                return false;
            prunedBefore = std::max(prunedBefore, entry.message.published);
            dropped.insert(entry.message.id);
            --toDrop;
            return true;
        });
        reindex();
    }
    if (!dropped.isEmpty())
        history.removeIf([&dropped](const QString& id) { return dropped.contains(id); });
}

int CommentQueue::forgetContentBefore(qint64 time)
{
    int forgotten = 0;
    items.removeIf([&](const Entry& entry) {
        if (entry.message.published >= time || entry.message.id == current)
            return false;
        ids.insert(entry.message.id, {entry.state, entry.message.published, entry.shown});
        ++forgotten;
        return true;
    });
    if (forgotten > 0)
        reindex();
    return forgotten;
}

void CommentQueue::applyBannedWords(const QStringList& words)
{
    for (Entry& entry : items) {
        if (entry.state == State::Pending)
            entry.banned = comments::containsBannedWord(entry.message, words);
    }
}

int CommentQueue::pendingCount() const
{
    return int(std::count_if(items.cbegin(), items.cend(), isWaiting));
}

int CommentQueue::shownCount() const
{
    int count = int(std::count_if(items.cbegin(), items.cend(),
                                  [](const Entry& e) { return e.state == State::Shown; }));
    for (const IdRecord& record : ids) {
        if (record.state == State::Shown)
            ++count;
    }
    return count;
}

qint64 CommentQueue::introducedUntil() const
{
    qint64 until = prunedBefore;
    for (const Entry& entry : items) {
        if (entry.state != State::Pending)
            until = std::max(until, entry.message.published);
    }
    for (const IdRecord& record : ids) {
        if (record.state != State::Pending)
            until = std::max(until, record.published);
    }
    return until;
}

void CommentQueue::markShown(int position)
{
    if (position < 0 || position >= items.size())
        return;
    Entry& entry = items[position];
    entry.state = State::Shown;
    ++entry.shown;
    current = entry.message.id;
    history.removeAll(current);
    history.append(current);
}

QString CommentQueue::next()
{
    const auto it = std::find_if(items.cbegin(), items.cend(), isWaiting);
    if (it == items.cend())
        return QString();
    markShown(int(it - items.cbegin()));
    return current;
}

QString CommentQueue::previous()
{
    const qsizetype at = current.isEmpty() ? -1 : history.indexOf(current);
    if (at <= 0)
        return QString();
    const QString id = history.at(at - 1);
    const qint32 position = indexOf(id);
    if (position < 0)
        return QString();
    ++items[position].shown;
    current = id;
    return id;
}

QString CommentQueue::show(const QString& id)
{
    const qint32 position = indexOf(id);
    if (position < 0)
        return QString();
    markShown(position);
    return id;
}

QString CommentQueue::skip(const QString& id)
{
    qsizetype position = -1;
    if (!id.isEmpty()) {
        position = indexOf(id);
    } else {
        const auto it = std::find_if(items.cbegin(), items.cend(), isWaiting);
        if (it != items.cend())
            position = it - items.cbegin();
    }
    if (position < 0 || items.at(position).state != State::Pending)
        return QString();
    Entry& entry = items[position];
    entry.state = State::Skipped;
    return entry.message.id;
}

int CommentQueue::skipAll()
{
    int skipped = 0;
    for (Entry& entry : items) {
        if (entry.state == State::Pending) {
            entry.state = State::Skipped;
            ++skipped;
        }
    }
    return skipped;
}

bool CommentQueue::setBlocked(const QString& id, bool blocked)
{
    const qint32 position = indexOf(id);
    if (position < 0)
        return false;
    items[position].blocked = blocked;
    return true;
}

QJsonObject CommentQueue::toJson(qint64 now, bool withContent) const
{
    const auto stored = [&](const Entry& entry) {
        const bool recent = now <= 0 || entry.message.published >= now - kContentDays;
        return withContent && entry.state == State::Pending && recent;
    };
    StoredText out;
    out.beginObject();
    out.field("current", current);
    out.beginArray("history");
    for (const QString& id : history)
        out.element(id);
    out.endArray();
    out.beginArray("ids");
    for (const Entry& entry : items) {
        if (!stored(entry))
            writeShortEntry(out, entry.message.id, entry.state, entry.message.published, entry.shown);
    }
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        writeShortEntry(out, it.key(), it->state, it->published, it->shown);
    out.endArray();
    if (withContent) {
        out.beginArray("items");
        for (const Entry& entry : items) {
            if (stored(entry))
                writeFullEntry(out, entry);
        }
        out.endArray();
    }
    out.decimal("prunedBefore", prunedBefore);
    out.field("version", 2);
    out.endObject();
    return out.object();
}

CommentQueue CommentQueue::fromJson(const QJsonObject& object)
{
    CommentQueue queue;
    QSet<QString> read;
    const QJsonArray items = object.value(QLatin1String("items")).toArray();
    queue.items.reserve(items.size());
    for (const QJsonValue& value : items) {
        Entry entry = entryFromJson(value.toObject());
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
    queue.reindex();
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

bool CommentQueue::operator==(const CommentQueue& other) const
{
    return items == other.items && history == other.history && current == other.current
           && prunedBefore == other.prunedBefore && ids == other.ids;
}

// --- free functions ---------------------------------------------------------------

namespace comments {

QString modeName(CommentMode mode)
{
    return mode == CommentMode::Chat ? QStringLiteral("Chat") : QStringLiteral("SuperChat");
}

bool parseMode(const QString& text, CommentMode* mode)
{
    const QString t = text.trimmed();
    auto is = [&t](const char* word) { return t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("SuperChat") || is("SuperChats")) {
        *mode = CommentMode::SuperChat;
        return true;
    }
    if (is("Chat") || is("LiveChat")) {
        *mode = CommentMode::Chat;
        return true;
    }
    return false;
}

QString filterName(CommentFilter filter)
{
    switch (filter) {
    case CommentFilter::Major: return QStringLiteral("Major");
    case CommentFilter::SuperChat: return QStringLiteral("SuperChat");
    case CommentFilter::All: break;
    }
    return QStringLiteral("All");
}

bool parseFilter(const QString& text, CommentFilter* filter)
{
    const QString t = text.trimmed();
    for (CommentFilter f : {CommentFilter::All, CommentFilter::Major, CommentFilter::SuperChat}) {
        if (t.compare(filterName(f), Qt::CaseInsensitive) == 0) {
            *filter = f;
            return true;
        }
    }
    return false;
}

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

QStringList parseBannedWords(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\n\\r]"));
    QStringList words;
    QSet<QString> seen;
    for (const QString& piece : text.split(separators)) {
        const QString word = piece.trimmed();
        if (word.isEmpty())
            continue;
        const QString folded = word.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        words.append(word);
    }
    return words;
}

bool containsBannedWord(const CommentMessage& message, const QStringList& words)
{
    for (const QString& word : words) {
        if (!word.isEmpty()
            && (message.text.contains(word, Qt::CaseInsensitive) || message.author.contains(word, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

bool queueAccepts(const CommentMessage& message, const CommentSettings& settings)
{
    switch (message.kind) {
    case Kind::SuperChat: return true;
    case Kind::SuperSticker: return settings.stickers;
    case Kind::Membership:
    case Kind::Milestone:
    case Kind::Gift: return settings.memberships;
    case Kind::Text:
    case Kind::Other: break;
    }
    return false;
}

bool filterAccepts(CommentFilter filter, const CommentMessage& message)
{
    const qint32 kind = qint32(message.kind);
    switch (filter) {
    case CommentFilter::SuperChat:
        return message.kind == Kind::SuperChat || message.kind == Kind::SuperSticker;
    case CommentFilter::Major:
        return message.owner || message.moderator || message.member || message.verified || (kind >= 1 && kind <= 5);
    case CommentFilter::All:
        break;
    }
    return true;
}

QList<CommentLine> visibleChat(const CommentSettings& settings, qint64 now)
{
    const qint64 delayMs = qint64(std::clamp(settings.delay, 0, 30)) * 1000;
    const qsizetype most = std::max(settings.lines, 1);
    QList<CommentLine> shown;
    for (qsizetype i = settings.chat.size() - 1; i >= 0 && shown.size() < most; --i) {
        const CommentLine& line = settings.chat.at(i);
        if (line.hidden || now < line.arrived + delayMs || !filterAccepts(settings.filter, line.message)
            || containsBannedWord(line.message, settings.banned))
            continue;
        shown.append(line);
    }
    std::reverse(shown.begin(), shown.end());
    return shown;
}

bool isVideoId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(text).hasMatch();
}

QString videoIdFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (isVideoId(trimmed))
        return trimmed;
    const QUrl url = QUrl::fromUserInput(trimmed);
    if (!url.isValid())
        return QString();
    const QString host = url.host().toLower();
    const QString path = url.path();
    const QLatin1String mainHost(kYouTubeMainHost);
    QString candidate;
    if (host == QLatin1String(kYouTubeShortHost)) {
        candidate = path.mid(1).section(QLatin1Char('/'), 0, 0);
    } else if (host == mainHost || host.endsWith(QLatin1Char('.') + mainHost)) {
        candidate = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
        if (candidate.isEmpty()) {
            for (const char* prefix : {"/live/", "/shorts/", "/embed/", "/v/"}) {
                const QLatin1String start(prefix);
                if (path.startsWith(start)) {
                    candidate = path.mid(start.size()).section(QLatin1Char('/'), 0, 0);
                    break;
                }
            }
        }
    }
    return isVideoId(candidate) ? candidate : QString();
}

QStringList cardTemplateIds()
{
    return {QStringLiteral("zevo.comment.card"), QStringLiteral("zevo.comment.bar"),
            QStringLiteral("zevo.comment.bubble")};
}

QColor tierColour(int tier, bool sticker)
{
    static constexpr QRgb kTiers[] = {0xFF2A6FDB, 0xFF1FA8D6, 0xFF1EB57A, 0xFFE0B01E,
                                      0xFFEC7C1A, 0xFFD92F86, 0xFFC8222B};
    if (tier <= 0)
        return QColor::fromRgb(sticker ? 0xFFEC7C1A : 0xFFE0B01E);
    return QColor::fromRgb(kTiers[std::min(tier, 7) - 1]);
}

} // namespace comments

} // namespace tolv
