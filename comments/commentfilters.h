#pragma once
// Which live chat messages a comment input takes: the banned words, the
// super chat queue's choice and the running chat's filter, and the chat
// lines a Chat-mode input shows.
//
// Threads: pure functions; any thread.

#include "engine/model/commentsettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tolv::comments {

// The words of a text split at ",", ";" and line breaks, trimmed, without
// empty pieces and repeats (any letter case; the first spelling stays), in
// the order of first appearance.
QStringList parseBannedWords(const QString& text);
// True when a non-empty word occurs in the message's text or author, in any
// letter case.
bool containsBannedWord(const CommentMessage& message, const QStringList& words);
// Whether the super chat queue takes the message: paid messages always,
// stickers and membership events by the settings' switches, chat text never.
bool queueAccepts(const CommentMessage& message, const CommentSettings& settings);
// Whether the running chat's filter lets the message through.
bool filterAccepts(CommentFilter filter, const CommentMessage& message);

// The chat lines a Chat-mode input shows at engine time `now` (ms), oldest
// first: from the newest line back, at most max(lines, 1) lines, passing
// over hidden lines, lines not due yet (now before arrived + delay seconds,
// the delay held within 0 to 30), lines the filter rejects and lines whose
// text or author holds a banned word.
QList<CommentLine> visibleChat(const CommentSettings& settings, qint64 now);

} // namespace tolv::comments
