#pragma once
// What the comments area does with the super chat queue of a comment input
// (tolv::CommentQueue, a plain value of the input's record in
// engine/model/commentsettings.h): files messages in, prunes, puts them on
// air, returns, skips and blocks them, and the queue's stored form in the
// comment state files.
//
// The queue's invariants: an id is either in `items` or in `ids`, never
// both; `index` maps every id of `items` to its position (reindex rebuilds
// it after every change of positions); `current` is empty or the id of an
// entry of `items`; `history` may hold ids whose entries became id records.
// Every function here keeps them.
//
// Threads: pure functions on the value they are given; any thread.

#include "engine/model/commentsettings.h"

#include <QJsonObject>

namespace tolv::commentqueue {

// Rebuilds `index` from `items`.
void reindex(CommentQueue& queue);
// Position of the entry with that id, -1 when absent.
qint32 indexOf(const CommentQueue& queue, const QString& id);
const CommentQueue::Entry* find(const CommentQueue& queue, const QString& id);

// Files the messages in (published, id) order, each id once (the first
// copy wins); messages without id, already queued or published up to
// prunedBefore without an id record are passed over. A message known by
// its id record returns with the record's state and does not count. Then
// prunes. Returns the number of new messages.
int add(CommentQueue& queue, const QList<CommentMessage>& messages, const QStringList& bannedWords);
// Bounds the id records and the entries that are not waiting to
// CommentQueue::kMostIds and kMostEntries.
void prune(CommentQueue& queue);
// Turns the entries published before `time` (the current one excepted)
// into id records; returns how many.
int forgetContentBefore(CommentQueue& queue, qint64 time);
// Waiting entries take `banned` from the words; others keep their flag.
void applyBannedWords(CommentQueue& queue, const QStringList& words);

// Waiting entries that are neither blocked nor banned.
int pendingCount(const CommentQueue& queue);
// Entries and id records in Shown.
int shownCount(const CommentQueue& queue);
// The greatest of prunedBefore and the publication times of every entry
// and id record that is not waiting.
qint64 introducedUntil(const CommentQueue& queue);

// The entry becomes Shown and current, its count rises, and its id moves
// to the end of the history.
void markShown(CommentQueue& queue, int position);
// Shows the first waiting entry that is neither blocked nor banned.
QString next(CommentQueue& queue);
// Returns to the message shown before the current one in the history.
QString previous(CommentQueue& queue);
// Shows the entry with that id whatever its state and flags.
QString show(CommentQueue& queue, const QString& id);
// Skips the waiting entry with that id (empty: the next waiting one).
QString skip(CommentQueue& queue, const QString& id);
// Skips every waiting entry, blocked and banned ones too.
int skipAll(CommentQueue& queue);
bool setBlocked(CommentQueue& queue, const QString& id, bool blocked);

// The stored form: waiting entries of the last 30 days with their content
// (only withContent; `now` 0 or below: every waiting entry), everything
// else by id, state, publication time and count.
QJsonObject toJson(const CommentQueue& queue, qint64 now, bool withContent);
// Never fails: unreadable values read as empty, zero, Pending or Other.
CommentQueue fromJson(const QJsonObject& object);

} // namespace tolv::commentqueue
