/*
 * Connects comment inputs to live chats: sync() works out a target for each input and keeps one
 * source per distinct target, shared by the inputs that want it. A source's statuses and messages
 * come back under its target key and are passed through CommentsArea into the engine, whose
 * commentsChanged signal then schedules a delayed write of super chat queues to one JSON file per
 * chat. inputTargets_ and the input sets in sources_ describe the same links from both sides, so
 * they have to change together. start() makes the connections that drive all this. Stored queues
 * are read back when an input gets its chat, and files are deleted by age, by account or all
 * together.
 */
#include "comments/commentservice.h"

#include "comments/commentqueue.h"
#include "comments/commentsarea.h"
#include "youtube/consent.h"
#include "youtube/youtubeapi.h"
#include "youtube/youtubeauth.h"
#include "comments/youtubechatsource.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "platform/files.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTimer>

namespace tolv::comments {

namespace {

// The first instance constructed while none is registered. A second one does not replace it, and a
// destructor clears the pointer only if it is its own.
CommentService* g_instance = nullptr;

// One day: 24 × 60 × 60 × 1000 ms.
constexpr qint64 kAccountRecheckMs = 86400000;
// Has to match the names stateFile() builds, or purging and deletion would pass the files by.
const QString kStatePattern = QStringLiteral("youtube-*.json");

// Times are stored as decimal strings. A missing key, a JSON number or malformed text gives 0,
// which the callers take as "not set".
qint64 decimalOf(const QJsonObject& object, const char* key)
{
    bool ok = false;
    const qint64 value = object.value(QLatin1String(key)).toString().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// `readable` must not be null. It tells a valid but empty object from a failed read, a parse error
// or a top level that is not an object; purgeStateFiles() deletes on that difference.
QJsonObject readStateJson(const QString& path, bool* readable)
{
    *readable = false;
    QByteArray bytes;
    if (!platform::files::readRegular(path, CommentService::kStateFileLimit, &bytes))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    *readable = true;
    return document.object();
}

// Creates the folder on demand. A failure is logged with the bare file name, without its folder,
// and returned as false.
bool writeStateJson(const QString& path, const QJsonObject& object)
{
    const QFileInfo info(path);
    QString error;
    if (!QDir().mkpath(info.absolutePath()))
        error = QStringLiteral("cannot create the folder");
    else if (platform::files::writeAtomic(path, QJsonDocument(object).toJson(QJsonDocument::Compact), &error))
        return true;
    qWarning("Comments: cannot write %s: %s", qUtf8Printable(info.fileName()), qUtf8Printable(error));
    return false;
}

// Only builds the parts; nothing listens to the engine until start(). An empty stateFolder selects
// the application's local data folder.
CommentService::CommentService(Engine& engine, const QString& stateFolder, const QString& secretsFolder,
                               QObject* parent)
    : QObject(parent)
    , engine_(engine)
    , network_(new QNetworkAccessManager(this))
    , auth_(new YouTubeAuth(network_, secretsFolder, this))
    , stateFolder_(stateFolder.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/comments")
                       : stateFolder)
    , saveTimer_(new QTimer(this))
    , housekeepingTimer_(new QTimer(this))
{
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, &CommentService::saveDue);
    housekeepingTimer_->setInterval(kHousekeepingMs);
    connect(housekeepingTimer_, &QTimer::timeout, this, &CommentService::housekeeping);
    if (!g_instance)
        g_instance = this;
}

CommentService::~CommentService()
{
    // Runs while sources_ is still filled, because the saved account is looked up through the
    // input's source. The engine must still be alive here.
    saveDue();
    // Deleted directly rather than through dropSource(): the sources hold auth_, and a deferred
    // deletion would come after auth_ is gone.
    for (const SourceEntry& entry : std::as_const(sources_))
        delete entry.source;
    sources_.clear();
    if (g_instance == this)
        g_instance = nullptr;
    // The account store goes before the network access manager it uses.
    delete auth_;
}

CommentService* CommentService::instance()
{
    return g_instance;
}

qint64 CommentService::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void CommentService::start()
{
    // A second call would double the connections and so run each handler twice.
    if (started_)
        return;
    started_ = true;
    connect(&engine_, &Engine::inputsChanged, this, &CommentService::sync);
    connect(&engine_, &Engine::settingsChanged, this, &CommentService::destinationsChanged);
    // The stream slots change through the output configuration, which
    // announces itself apart from the other settings.
    connect(&engine_, &Engine::outputsChanged, this, &CommentService::destinationsChanged);
    // Reports made through the area raise this signal too, so nothing that changes a queue has to
    // ask for a save itself.
    connect(&engine_, &Engine::commentsChanged, this, &CommentService::scheduleSave);
    connect(auth_, &YouTubeAuth::accountRemoved, this, &CommentService::onAccountRemoved);
    // A changed account can link a destination to another channel, which gives its inputs another
    // target.
    connect(auth_, &YouTubeAuth::accountsChanged, this, [this] {
        sync();
        emit destinationsChanged();
    });
    connect(youtubeconsent::notifier(), &youtubeconsent::Notifier::changed, this, &CommentService::sync);

    // sources_ is still empty, so no file counts as in use: an old file is deleted before sync()
    // could restore from it. 0 stands for the present time.
    purgeStateFiles(0);
    auth_->retryRevocations();
    housekeepingTimer_->start();
    // Waits until control is back in the event loop, so start() returns first.
    QTimer::singleShot(0, this, [this] { auth_->refreshAccounts(kAccountRecheckMs); });
    // Picks up the inputs that existed before the signals were connected.
    sync();
}

// Returns a target with either the channel or the video set, or an empty one; status and text are
// written only in the empty case. Consent is checked first, and a destination of 1 or more takes
// precedence over the video. For example destination 2 with a linked channel gives {channel, ""},
// while destination 0 with a video address gives {"", id}.
ChatTarget CommentService::targetOf(const InputItem& item, CommentStatus* status, QString* text) const
{
    if (!youtubeconsent::accepted()) {
        *status = CommentStatus::NeedsConsent;
        *text = tr("YouTube 서비스 약관과 ZEVO 개인정보처리방침에 동의해야 댓글을 읽습니다.");
        return {};
    }
    const youtube::Config config = youtube::config();
    const int destination = item.comments.destination;
    if (destination >= 1) {
        // A linked channel is enough by itself; the client id below only decides which reason is
        // shown when there is none.
        const QString channel = auth_->linkedChannel(destination);
        if (!channel.isEmpty())
            return {channel, QString()};
        if (!config.clientId.isEmpty()) {
            *status = CommentStatus::NotConnected;
            *text = tr("송출 %1에 연결한 YouTube 채널이 없습니다.").arg(destination);
        } else {
            *status = CommentStatus::NotConfigured;
            *text = tr("YouTube 연결 준비 중");
        }
        return {};
    }
    const QString video = videoIdFromText(item.comments.video);
    if (video.isEmpty()) {
        *status = CommentStatus::NotConnected;
        *text = tr("라이브 주소나 동영상 ID를 넣으세요.");
        return {};
    }
    // A video can be followed with either a client id or an API key.
    if (!config.clientId.isEmpty() || !config.apiKey.isEmpty())
        return {QString(), video};
    *status = CommentStatus::NotConfigured;
    *text = tr("YouTube 연결 준비 중");
    return {};
}

// Brings sources_ in line with the inputs and can be called at any time, as unchanged inputs are
// skipped. With two inputs on the same video, the first creates the source and the second joins
// it.
void CommentService::sync()
{
    CommentsArea* area = CommentsArea::of(engine_);
    QSet<QUuid> seen;
    // A copy: the reports below may change the engine's list.
    const QList<InputItem> inputs = engine_.state().inputs;
    for (const InputItem& item : inputs) {
        if (item.type != InputType::Comments)
            continue;
        seen.insert(item.key);
        CommentStatus status = CommentStatus::NotConnected;
        QString text;
        const ChatTarget target = targetOf(item, &status, &text);
        const QString key =
            target.channelId.isEmpty() && target.videoId.isEmpty() ? QString() : comments::targetKey(target);
        const auto known = inputTargets_.constFind(item.key);
        const QString old = known == inputTargets_.constEnd() ? QString() : *known;
        // With a target, the same key means nothing to do, as the source reports its own changes.
        // Without one, the status and text are compared as well, so that a new reason is reported
        // once and not on each pass.
        if (key == old && (!key.isEmpty() || (item.comments.status == status && item.comments.statusText == text)))
            continue;
        // Leaving the old target may erase from sources_, so it comes before the reference into
        // sources_ is taken below.
        if (key != old && !old.isEmpty())
            leave(old, item.key);
        inputTargets_.insert(item.key, key);
        if (key.isEmpty()) {
            if (area)
                area->reportCommentStatus(item.key, status, text, QString(), QString());
            continue;
        }
        // Creates an entry with no source when the target is new; the null pointer then leads to
        // the creation below.
        SourceEntry& entry = sources_[key];
        entry.inputs.insert(item.key);
        if (entry.source) {
            // The chat is reported before the queue is restored, because the area accepts a stored
            // queue only for the chat the input has at that moment.
            const QString chat = entry.source->liveChatId();
            if (!chat.isEmpty()) {
                if (area)
                    area->reportCommentStatus(item.key, CommentStatus::Connected, QString(), chat, QString());
                restoreQueue(item.key, chat);
            } else if (area) {
                // The source reports only changes: a newcomer takes the
                // status it has now (waiting, an error, no credentials).
                area->reportCommentStatus(item.key, entry.source->status(), entry.source->statusText(), QString(),
                                          entry.source->channelTitle());
            }
            continue;
        }
        auto* source = new YouTubeChatSource(auth_, target, timings_, this);
        entry.source = source;
        // The handlers capture the key, not the entry, and look it up again, since the entry may
        // be gone by then. They are connected before start() so that nothing emitted during it is
        // lost.
        connect(source, &ChatSource::statusChanged, this,
                [this, key](CommentStatus status, const QString& message, const QString& chat, const QString& title) {
                    onStatus(key, status, message, chat, title);
                });
        connect(source, &ChatSource::messagesArrived, this,
                [this, key](const QList<CommentMessage>& messages) { onMessages(key, messages); });
        source->start();
    }
    // Drops inputs that were removed or are no longer comment inputs. leave() changes sources_ but
    // not inputTargets_, so the iterator stays valid.
    for (auto it = inputTargets_.begin(); it != inputTargets_.end();) {
        if (seen.contains(it.key())) {
            ++it;
            continue;
        }
        if (!it.value().isEmpty())
            leave(it.value(), it.key());
        it = inputTargets_.erase(it);
    }
}

// Takes one input off a target and drops the source with its last input. inputTargets_ is left to
// the caller.
void CommentService::leave(const QString& key, const QUuid& input)
{
    const auto entry = sources_.find(key);
    if (entry == sources_.end())
        return;
    entry->inputs.remove(input);
    if (!entry->inputs.isEmpty())
        return;
    YouTubeChatSource* source = entry->source;
    // Erased before the source is stopped, so a signal raised by stop() finds no entry and is
    // ignored. The pointer was copied first because the iterator ends here.
    sources_.erase(entry);
    dropSource(source);
}

void CommentService::dropSource(YouTubeChatSource* source)
{
    if (!source)
        return;
    // Stopped at once; deleted later, as this may run inside the source's own signal.
    source->stop();
    disconnect(source, nullptr, this, nullptr);
    source->deleteLater();
}

// Null when the input has no target or its target has no entry.
YouTubeChatSource* CommentService::sourceOf(const QUuid& input) const
{
    const auto target = inputTargets_.constFind(input);
    if (target == inputTargets_.constEnd() || target->isEmpty())
        return nullptr;
    const auto entry = sources_.constFind(*target);
    return entry == sources_.constEnd() ? nullptr : entry->source;
}

// Tracks the target's current chat. Going from chat A to chat B, or from A to an empty id, ends A;
// an empty id followed by B ends nothing.
void CommentService::onStatus(const QString& targetKey, CommentStatus status, const QString& message,
                              const QString& liveChatId, const QString& channelTitle)
{
    const auto found = sources_.find(targetKey);
    if (found == sources_.end())
        return;
    SourceEntry& entry = *found;
    // chatEnded touches only the file and endedAt, so the entry stands.
    if (!entry.liveChatId.isEmpty() && entry.liveChatId != liveChatId)
        chatEnded(entry.liveChatId);
    entry.liveChatId = liveChatId;
    // A chat that is reported again counts as running, so later saves leave out endedAt.
    if (!liveChatId.isEmpty())
        endedAt_.remove(liveChatId);
    CommentsArea* area = CommentsArea::of(engine_);
    // A copy, so the loop does not depend on the entry should a report lead to a change of
    // sources_.
    const QSet<QUuid> inputs = entry.inputs;
    for (const QUuid& input : inputs) {
        const InputItem* item = engine_.input(input);
        // Has to be worked out before the report, which stores the new chat id in the item and
        // would make the comparison false.
        const bool restore = item && !liveChatId.isEmpty() && item->comments.liveChatId != liveChatId;
        if (area)
            area->reportCommentStatus(input, status, message, liveChatId, channelTitle);
        if (restore)
            restoreQueue(input, liveChatId);
    }
}

// Passes the whole batch to each input on the target; the area sorts out by mode and id what an
// input takes.
void CommentService::onMessages(const QString& targetKey, const QList<CommentMessage>& messages)
{
    const auto entry = sources_.constFind(targetKey);
    if (entry == sources_.constEnd())
        return;
    CommentsArea* area = CommentsArea::of(engine_);
    if (!area)
        return;
    const QSet<QUuid> inputs = entry->inputs;
    for (const QUuid& input : inputs)
        area->reportComments(input, messages);
}

// Only super chat queues with a known chat are stored. Lines of Chat mode are not written to disk.
void CommentService::scheduleSave(const QUuid& input)
{
    const InputItem* item = engine_.input(input);
    if (!item || item->type != InputType::Comments || item->comments.mode != CommentMode::SuperChat
        || item->comments.liveChatId.isEmpty())
        return;
    dirty_.insert(input);
    // A running timer is not restarted, so a steady flow of changes cannot put off the write: it
    // comes kSaveDelayMs after the first change and covers the later ones.
    if (!saveTimer_->isActive())
        saveTimer_->start();
}

void CommentService::saveDue()
{
    saveTimer_->stop();
    // Emptied up front, so a change marked during the loop waits for the next save instead of
    // altering the set being walked.
    const QSet<QUuid> due = std::exchange(dirty_, {});
    const qint64 now = nowMs();
    for (const QUuid& input : due) {
        const InputItem* item = engine_.input(input);
        // Checked again because the input may have been removed, switched to another mode or lost
        // its chat since it was marked.
        if (!item || item->type != InputType::Comments || item->comments.mode != CommentMode::SuperChat
            || item->comments.liveChatId.isEmpty())
            continue;
        const QString chat = item->comments.liveChatId;
        const YouTubeChatSource* source = sourceOf(input);
        // 0 means the chat is not known to have ended. The file then gets no endedAt, and toJson()
        // is told so by its last argument.
        const qint64 ended = endedAt_.value(chat, 0);
        QJsonObject object{
            {QStringLiteral("version"), 2},
            {QStringLiteral("liveChatId"), chat},
            {QStringLiteral("account"), source ? source->authAccount() : QString()},
            {QStringLiteral("savedAt"), QString::number(now)},
            {QStringLiteral("queue"), commentqueue::toJson(item->comments.queue, now, ended == 0)},
        };
        if (ended > 0)
            object.insert(QStringLiteral("endedAt"), QString::number(ended));
        writeStateJson(stateFile(chat), object);
    }
}

// Does nothing when the chat has no readable file, so the input keeps the queue it has.
void CommentService::restoreQueue(const QUuid& input, const QString& liveChatId)
{
    const InputItem* item = engine_.input(input);
    if (!item || item->type != InputType::Comments || item->comments.mode != CommentMode::SuperChat)
        return;
    bool readable = false;
    const QJsonObject state = readStateJson(stateFile(liveChatId), &readable);
    // The file name carries just part of a digest, so the id stored inside decides whether the
    // file belongs to this chat.
    if (!readable || state.value(QLatin1String("liveChatId")).toString() != liveChatId)
        return;
    if (CommentsArea* area = CommentsArea::of(engine_))
        area->restoreCommentQueue(input, liveChatId,
                                  commentqueue::fromJson(state.value(QLatin1String("queue")).toObject()));
}

// Marks the end in memory and, if the chat has a file, in that too. Without a file, a later
// saveDue() still finds the time in endedAt_.
void CommentService::chatEnded(const QString& liveChatId)
{
    const qint64 now = nowMs();
    // The first end time is kept. Chats reported as ended twice would otherwise have their
    // deletion pushed back.
    if (!endedAt_.contains(liveChatId))
        endedAt_.insert(liveChatId, now);
    const QString path = stateFile(liveChatId);
    bool readable = false;
    QJsonObject state = readStateJson(path, &readable);
    if (!readable)
        return;
    state.insert(QStringLiteral("endedAt"), QString::number(endedAt_.value(liveChatId)));
    state.insert(QStringLiteral("savedAt"), QString::number(now));
    // The stored queue is read and written again in the form for an ended chat, the same false
    // that saveDue() passes once endedAt_ has the id.
    state.insert(QStringLiteral("queue"),
                 commentqueue::toJson(commentqueue::fromJson(state.value(QLatin1String("queue")).toObject()), now, false));
    writeStateJson(path, state);
}

// Hashing gives a name of fixed length free of the id's own characters. The 32 hex digits are the
// first 16 of the digest's 32 bytes.
QString CommentService::stateFile(const QString& liveChatId) const
{
    const QByteArray digest = QCryptographicHash::hash(liveChatId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return stateFolder_ + QStringLiteral("/youtube-") + QString::fromLatin1(digest.left(32)) + QStringLiteral(".json");
}

// A folder that does not exist yet gives an empty list.
QStringList CommentService::stateFiles() const
{
    const QDir folder(stateFolder_);
    QStringList paths;
    for (const QString& name : folder.entryList({kStatePattern}, QDir::Files, QDir::Unsorted))
        paths.append(folder.filePath(name));
    return paths;
}

// Deletes files that are unreadable or too old and returns how many went; a file that could not be
// removed is not counted. A `now` of 0 or less means the present time.
int CommentService::purgeStateFiles(qint64 now)
{
    if (now <= 0)
        now = nowMs();
    int deleted = 0;
    for (const QString& path : stateFiles()) {
        bool readable = false;
        const QJsonObject state = readStateJson(path, &readable);
        bool expired = !readable;
        if (readable) {
            qint64 saved = decimalOf(state, "savedAt");
            const qint64 ended = decimalOf(state, "endedAt");
            // Without a usable savedAt, the file's modification time stands in, so the file still
            // ages.
            if (saved <= 0)
                saved = QFileInfo(path).lastModified().toMSecsSinceEpoch();
            const QString chat = state.value(QLatin1String("liveChatId")).toString();
            bool inUse = false;
            for (const SourceEntry& entry : std::as_const(sources_))
                inUse = inUse || (!entry.liveChatId.isEmpty() && entry.liveChatId == chat);
            // The end time counts even while a source is on the chat; the age since the last save
            // counts only when none is. A running chat with no endedAt is thus kept however long
            // ago it was saved.
            expired = (ended >= 1 && now - ended > kEndedKeepMs) || (!inUse && now - saved > kUnusedKeepMs);
        }
        if (expired && QFile::remove(path))
            ++deleted;
    }
    if (deleted > 0)
        qInfo("Comments: %d expired chat state file(s) deleted", deleted);
    return deleted;
}

// Pending queues are saved first, so their files carry a fresh savedAt when the purge judges them.
// Content in memory is held to the same limit as unused files.
void CommentService::housekeeping()
{
    saveDue();
    purgeStateFiles(0);
    if (CommentsArea* area = CommentsArea::of(engine_))
        area->expireCommentData(nowMs() - kUnusedKeepMs);
    auth_->refreshAccounts(kAccountRecheckMs);
}

// Removes what was stored or shown through the account: files first, then sources and their
// inputs' data. The final sync() gives the inputs a new target or the reason they have none.
void CommentService::onAccountRemoved(const QString& channelId)
{
    for (const QString& path : stateFiles()) {
        bool readable = false;
        const QJsonObject state = readStateJson(path, &readable);
        if (readable && state.value(QLatin1String("account")).toString() == channelId)
            QFile::remove(path);
    }
    CommentsArea* area = CommentsArea::of(engine_);
    for (auto it = sources_.begin(); it != sources_.end();) {
        YouTubeChatSource* source = it->source;
        // Also catches a source that follows a video or another channel but reads it with this
        // account.
        const bool affected = source && (source->authAccount() == channelId || source->target().channelId == channelId);
        if (!affected) {
            ++it;
            continue;
        }
        for (const QUuid& input : std::as_const(it->inputs)) {
            // A pending save must not bring back a file deleted above.
            dirty_.remove(input);
            if (area)
                area->resetCommentData(input);
            // Forgetting the target makes sync() treat the input as new, so it can join a source
            // again even under the same key.
            inputTargets_.remove(input);
        }
        if (!it->liveChatId.isEmpty())
            endedAt_.remove(it->liveChatId);
        it = sources_.erase(it);
        dropSource(source);
    }
    sync();
}

void CommentService::clearAllData()
{
    // Accounts go first: the handlers connected to their removal can run sync() and open sources
    // again, and whatever they open is dropped below.
    auth_->removeAllAccounts();
    for (const SourceEntry& entry : std::as_const(sources_))
        dropSource(entry.source);
    sources_.clear();
    inputTargets_.clear();
    dirty_.clear();
    endedAt_.clear();
    for (const QString& path : stateFiles())
        QFile::remove(path);
    if (CommentsArea* area = CommentsArea::of(engine_)) {
        // A copy, since each reset changes the engine's inputs.
        const QList<InputItem> inputs = engine_.state().inputs;
        for (const InputItem& item : inputs) {
            if (item.type == InputType::Comments)
                area->resetCommentData(item.key);
        }
    }
    qInfo("Comments: all stored YouTube data deleted");
    // The inputs keep their configuration, so those that still have a target, such as a video with
    // an API key, get a new source here.
    sync();
    emit dataCleared();
}

// Either sign is enough: a slot with another service name still counts when its address contains
// the main host.
bool isYouTubeStream(const StreamDestination& slot)
{
    return slot.destination.startsWith(QLatin1String("YouTube"), Qt::CaseInsensitive)
        || slot.url.contains(QLatin1String(kYouTubeMainHost), Qt::CaseInsensitive);
}

// Numbers are slot positions counted from 1 and are not closed up over skipped slots: with YouTube
// in the first and third slot, the list holds 1 and 3. linkedChannel() and an input's destination
// use the same numbers.
QList<CommentDestination> CommentService::destinations() const
{
    QList<CommentDestination> result;
    const auto& streams = engine_.settings().outputs.config.streaming.streamSlots;
    for (int i = 0; i < int(streams.size()); ++i) {
        const StreamDestination& slot = streams.at(i);
        if (!isYouTubeStream(slot))
            continue;
        CommentDestination destination;
        destination.number = i + 1;
        const QString label = slot.label.trimmed();
        destination.label = label.isEmpty() ? tr("송출 %1").arg(destination.number)
                                            : tr("송출 %1 · %2").arg(destination.number).arg(label);
        destination.service = slot.destination;
        destination.channelId = auth_->linkedChannel(destination.number);
        if (!destination.channelId.isEmpty())
            destination.channelTitle = auth_->account(destination.channelId).title;
        result.append(destination);
    }
    return result;
}

} // namespace tolv::comments

#include "moc_commentservice.cpp"
