/*
 * Decides which chat messages get through, keeping no state between calls. visibleChat combines
 * the hidden flag, the delay, filterAccepts and containsBannedWord, while queueAccepts goes by the
 * message's kind and two switches and looks at neither the filter nor the banned words.
 */
#include "comments/commentfilters.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tolv::comments {

namespace {

using Kind = CommentMessage::Kind;

} // namespace

QStringList parseBannedWords(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\n\\r]"));
    QStringList words;
    QSet<QString> seen;
    for (const QString& piece : text.split(separators)) {
        const QString word = piece.trimmed();
        if (word.isEmpty())
            continue;
        // Folded only for comparing: "Spam, spam;SPAM" gives the one word "Spam".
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
        // An empty word occurs in every string, so without this test it would ban every message.
        // Words match inside longer ones: "art" bans "Party".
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
        // The range tests the enum's numbers, so reordering the kinds changes what Major lets
        // through.
        return message.owner || message.moderator || message.member || message.verified || (kind >= 1 && kind <= 5);
    case CommentFilter::All:
        break;
    }
    return true;
}

QList<CommentLine> visibleChat(const CommentSettings& settings, qint64 now)
{
    // A delay of 45 is held to 30 and gives 30000 ms; -5 gives 0.
    const qint64 delayMs = qint64(std::clamp(settings.delay, 0, 30)) * 1000;
    const qsizetype most = std::max(settings.lines, 1);
    QList<CommentLine> shown;
    // Lines passed over do not count towards the limit: with lines = 2 and chat A, B, C, D where C
    // is hidden, this collects D, B, which the reversal turns into B, D.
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

} // namespace tolv::comments
