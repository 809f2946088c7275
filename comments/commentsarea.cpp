/*
 * Connects comment and YouTube inputs to the engine: their preset elements, their state text,
 * their creation from a kind and fields, and the changes reported for a running comment input.
 * Each report finds its input by key, changes the record and ends in commentsDirty, which raises
 * the revision and notifies the engine; reports that bring nothing new return before that.
 * Messages go to the chat lines or to the queue by the input's mode, and queue changes go through
 * the commentqueue functions, which keep its index and id records in step. The stored queue can
 * come back only after the input knows its live chat id, since restoreCommentQueue compares the
 * two.
 */
#include "comments/commentsarea.h"

#include "comments/commentfilters.h"
#include "comments/commentinput.h"
#include "comments/commentqueue.h"
#include "youtube/youtubelink.h"
#include "youtube/youtubepreset.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "engine/model/switcherstate.h"

#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>

#include <algorithm>

namespace tolv::comments {

namespace {

// The chat lines a Chat-mode input keeps.
constexpr qsizetype kMostChatLines = 200;

// Compares the whole word, so "YouTubeList" does not match here and needs its own test.
bool isYouTubeKind(const QString& kind)
{
    return kind.compare(QLatin1String("YouTube"), Qt::CaseInsensitive) == 0;
}

bool isYouTubeListKind(const QString& kind)
{
    return kind.compare(QLatin1String("YouTubeList"), Qt::CaseInsensitive) == 0;
}

} // namespace

void PresetSection::writeInput(QXmlStreamWriter& writer, const InputItem& item) const
{
    youtube::writePreset(writer, item);
}

void PresetSection::writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const
{
    // After the AI camera's element.
    preset::writeInputComments(writer, item);
}

// False leaves the element to other readers, and without an item nothing is claimed.
bool PresetSection::readElement(QXmlStreamReader& reader, InputItem* item, PresetData&) const
{
    if (!item)
        return false;
    if (reader.name() == QLatin1String("youtube"))
        return youtube::readPreset(reader.attributes(), *item);
    if (reader.name() == QLatin1String("youtubeEntry"))
        return youtube::readPresetEntry(reader.attributes(), *item);
    // Claimed only when the item is already a comment input, so its type must be set before its
    // child elements are read.
    if (reader.name() == QLatin1String("comments") && item->type == InputType::Comments) {
        preset::readInputComments(reader.attributes(), *item);
        return true;
    }
    return false;
}

// Searches by type and returns the first match, or null when the engine has no such area; callers
// have to check.
CommentsArea* CommentsArea::of(const Engine& engine)
{
    for (Area* area : engine.areas()) {
        if (auto* comments = dynamic_cast<CommentsArea*>(area))
            return comments;
    }
    return nullptr;
}

// Appends to what `out` already holds; places other than the two below add nothing.
void CommentsArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (!item)
        return;
    if (place == StatePlace::InputAttributes) {
        out += youtube::xmlAttributes(*item);
        out += commentXmlAttributes(*item);
    } else if (place == StatePlace::InputChildren) {
        out += youtube::xmlChildren(*item);
    }
}

// The result says whether the kind belongs to this area, not whether the input could be built: a
// bad link also returns true, with the reason in `error`.
bool CommentsArea::buildInput(const QString& kind, const QString& fields, InputItem& item, QString& error)
{
    if (isCommentKind(kind)) {
        fillCommentInput(fields, item, &error);
        return true;
    }
    if (isYouTubeListKind(kind)) {
        youtube::fillListInput(fields, item, &error);
        return true;
    }
    if (!isYouTubeKind(kind))
        return false;
    // The general text is used only when fillInput failed without giving a reason of its own.
    if (!youtube::fillInput(fields, item, &error) && error.isEmpty())
        error = QStringLiteral("Paste a YouTube link.");
    return true;
}

// --- changes and reports ----------------------------------------------------------

void CommentsArea::commentsDirty(InputItem& item, bool inputs)
{
    // The revision is part of the renderer's frame key, so a change that skipped this could leave
    // the old picture on air.
    ++item.comments.revision;
    // Copied before the engine is notified, so the signal below does not depend on `item` still
    // being in place.
    const QUuid key = item.key;
    if (inputs)
        context_.inputsDirty();
    else
        context_.changed(true);
    emit context_.engine().commentsChanged(key);
}

// Looks through the read-only access first and asks for the mutable record only once the type
// fits. Null when the key is unknown or belongs to another type.
InputItem* CommentsArea::commentInput(const QUuid& key) const
{
    const InputItem* found = context_.input(key);
    if (!found || found->type != InputType::Comments)
        return nullptr;
    return context_.mutableInput(key);
}

void CommentsArea::reportCommentStatus(const QUuid& key, CommentStatus status, const QString& statusText,
                                       const QString& liveChatId, const QString& channelTitle)
{
    const InputItem* before = context_.input(key);
    if (!before || before->type != InputType::Comments)
        return;
    const CommentSettings& now = before->comments;
    // An empty chat id or channel title means the report does not know it; the stored value is
    // then kept and does not count as a change.
    const bool sameChat = liveChatId.isEmpty() || liveChatId == now.liveChatId;
    // Repeated reports of the same status end here, without a new revision or a signal.
    if (status == now.status && statusText == now.statusText && sameChat
        && (channelTitle.isEmpty() || channelTitle == now.channelTitle))
        return;

    // `before` and `now` are not used past this point, because mutable access may detach the list
    // they point into.
    InputItem& item = *context_.mutableInput(key);
    CommentSettings& c = item.comments;
    c.status = status;
    c.statusText = statusText;
    if (!channelTitle.isEmpty())
        c.channelTitle = channelTitle;
    // Queue and lines belong to the old chat and go with it. The message on air is left alone, so
    // a card being shown does not vanish when the chat changes.
    if (!sameChat) {
        c.liveChatId = liveChatId;
        c.queue = CommentQueue();
        c.chat.clear();
    }
    commentsDirty(item, false);
}

void CommentsArea::reportComments(const QUuid& key, const QList<CommentMessage>& messages)
{
    if (messages.isEmpty())
        return;
    InputItem* item = commentInput(key);
    if (!item)
        return;
    CommentSettings& c = item->comments;
    if (c.mode == CommentMode::Chat) {
        // Holds the ids already in the column and takes each new one as it is added, so a message
        // repeated within one batch is dropped as well.
        QSet<QString> known;
        known.reserve(c.chat.size() + messages.size());
        for (const CommentLine& line : std::as_const(c.chat))
            known.insert(line.message.id);
        // One arrival time for the whole batch, so its lines fade in together.
        const qint64 now = context_.now();
        const qsizetype before = c.chat.size();
        for (const CommentMessage& message : messages) {
            if (message.id.isEmpty() || known.contains(message.id))
                continue;
            known.insert(message.id);
            c.chat.append({message, now, false});
        }
        if (c.chat.size() == before)
            return;
        // The oldest lines go first: 195 kept and 12 new make 207, and the first 7 are removed.
        if (c.chat.size() > kMostChatLines)
            c.chat.remove(0, c.chat.size() - kMostChatLines);
    } else {
        QList<CommentMessage> accepted;
        for (const CommentMessage& message : messages) {
            if (queueAccepts(message, c))
                accepted.append(message);
        }
        // add counts only messages new to the queue, so a batch of known ones raises no revision.
        if (accepted.isEmpty() || commentqueue::add(c.queue, accepted, c.banned) == 0)
            return;
    }
    commentsDirty(*item, false);
}

void CommentsArea::restoreCommentQueue(const QUuid& key, const QString& liveChatId, const CommentQueue& queue)
{
    const InputItem* before = context_.input(key);
    // A stored queue is taken only for the chat the input is connected to now; an empty id matches
    // nothing.
    if (!before || before->type != InputType::Comments || liveChatId.isEmpty()
        || liveChatId != before->comments.liveChatId)
        return;
    InputItem& item = *context_.mutableInput(key);
    CommentSettings& c = item.comments;
    CommentQueue restored = queue;
    // add finds known ids through the index, so it must fit the items before anything is merged
    // in.
    commentqueue::reindex(restored);
    QList<CommentMessage> present;
    present.reserve(c.queue.items.size());
    for (const CommentQueue::Entry& entry : std::as_const(c.queue.items))
        present.append(entry.message);
    // Messages that came in before the restore are filed on top. Where an id is in both, the
    // restored copy wins and keeps its state.
    commentqueue::add(restored, present, c.banned);
    // The restored entries carry flags from the words in force when they were stored; this brings
    // the waiting ones in line with the current list.
    commentqueue::applyBannedWords(restored, c.banned);
    c.queue = std::move(restored);
    commentsDirty(item, false);
}

// Drops the content of messages published strictly before the limit: with 5000, one from 4999 goes
// and one from 5000 stays.
void CommentsArea::expireCommentData(qint64 before)
{
    // The keys first: changing an input may detach the list being walked.
    QList<QUuid> keys;
    for (const InputItem& item : context_.state().inputs) {
        if (item.type == InputType::Comments)
            keys.append(item.key);
    }
    for (const QUuid& key : std::as_const(keys)) {
        // A read-only look decides whether there is anything to do, so untouched inputs get no new
        // revision.
        const CommentSettings& seen = context_.input(key)->comments;
        const auto old = [before](const CommentMessage& m) { return m.published < before; };
        const bool anyEntry = std::any_of(seen.queue.items.cbegin(), seen.queue.items.cend(),
                                          [&](const CommentQueue::Entry& e) {
                                              // Leaves out the current entry just as
                                              // forgetContentBefore does; counting it here would
                                              // report a change on every call while it stays
                                              // current.
                                              return old(e.message) && e.message.id != seen.queue.current;
                                          });
        const bool anyLine = std::any_of(seen.chat.cbegin(), seen.chat.cend(),
                                         [&](const CommentLine& line) { return old(line.message); });
        // The outgoing message is cleared only while nothing is showing, so a swap in progress
        // keeps the card it is drawing. The result is stored now because `seen` may no longer be
        // valid after mutableInput.
        const bool leaving = !seen.showing && !seen.outgoing.id.isEmpty() && old(seen.outgoing);
        if (!anyEntry && !anyLine && !leaving)
            continue;

        InputItem& item = *context_.mutableInput(key);
        CommentSettings& c = item.comments;
        commentqueue::forgetContentBefore(c.queue, before);
        c.chat.removeIf([&](const CommentLine& line) { return old(line.message); });
        if (leaving)
            c.outgoing = CommentMessage();
        commentsDirty(item, false);
    }
}

// Forgets the chat and takes the card off at once, with no out animation. Settings such as mode,
// template and banned words stay.
void CommentsArea::resetCommentData(const QUuid& key)
{
    InputItem* item = commentInput(key);
    if (!item)
        return;
    CommentSettings& c = item->comments;
    c.queue = CommentQueue();
    c.chat.clear();
    c.onAir = CommentMessage();
    c.outgoing = CommentMessage();
    c.showing = false;
    c.transition = 0;
    // With the id gone, the next status report that brings one counts as a new chat, and
    // restoreCommentQueue refuses until then.
    c.liveChatId.clear();
    c.channelTitle.clear();
    commentsDirty(*item, false);
}

} // namespace tolv::comments
