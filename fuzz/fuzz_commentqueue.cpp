// The stored super chat queue as the comment state files hold it, and the
// comment texts an operator or an API client writes. The input is read as
// a JSON object by CommentQueue::fromJson: the queue read keeps its
// invariants (index, order, one place per id, current and history among its
// entries), keeps them through a walk of its operations, and its stored form
// settles after two rounds. The same bytes as text go through
// videoIdFromText (empty or an 11-character id) and parseBannedWords
// (trimmed words, none empty, no repeats in any letter case).

#include "engine/model/commentsettings.h"
#include "fuzz/fuzzsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

namespace {

using tolv::CommentQueue;

void checkSound(const CommentQueue& q)
{
    using tolv::fuzz::check;
    check(q.index.size() == q.items.size(), "an index of another size");
    for (qsizetype i = 0; i < q.items.size(); ++i) {
        const CommentQueue::Entry& e = q.items.at(i);
        check(!e.message.id.isEmpty(), "an entry without id");
        check(q.indexOf(e.message.id) == i, "an index pointing elsewhere");
        check(!q.ids.contains(e.message.id), "an id both queued and recorded");
        if (i > 0) {
            const CommentQueue::Entry& p = q.items.at(i - 1);
            check(p.message.published < e.message.published
                      || (p.message.published == e.message.published && p.message.id < e.message.id),
                  "entries out of order");
        }
    }
    check(q.current.isEmpty() || q.find(q.current), "a current message that is not queued");
    check(QSet<QString>(q.history.cbegin(), q.history.cend()).size() == q.history.size(), "a repeated history id");
    check(q.pendingCount() >= 0 && q.pendingCount() <= q.items.size(), "a waiting count out of range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    const QByteArray bytes = fuzz::bytes(data, size);
    const QString text = fuzz::text(data, size);

    CommentQueue queue = CommentQueue::fromJson(QJsonDocument::fromJson(bytes).object());
    checkSound(queue);
    // Stored and read again, the queue settles: the first round turns what
    // is not waiting into id records, the second drops the paid details of
    // entries without an amount (only a hand-edited file has such); from
    // then on the stored form reads back the same.
    const CommentQueue once = CommentQueue::fromJson(queue.toJson(0, true));
    checkSound(once);
    const CommentQueue twice = CommentQueue::fromJson(once.toJson(0, true));
    fuzz::check(CommentQueue::fromJson(twice.toJson(0, true)) == twice, "a stored form that reads back otherwise");

    // A walk over the queue keeps it sound.
    const QStringList words = comments::parseBannedWords(text.left(64));
    queue.applyBannedWords(words);
    const QString first = queue.next();
    fuzz::check(first.isEmpty() || queue.current == first, "next without a current message");
    queue.previous();
    queue.skip(QString());
    if (!queue.items.isEmpty()) {
        queue.setBlocked(queue.items.first().message.id, true);
        queue.show(queue.items.last().message.id);
    }
    CommentMessage again;
    again.id = queue.history.isEmpty() ? QStringLiteral("x") : queue.history.first();
    again.published = queue.prunedBefore + 1;
    queue.add({again}, words);
    queue.forgetContentBefore(queue.items.isEmpty() ? 0 : queue.items.last().message.published);
    queue.prune();
    checkSound(queue);

    const QString id = comments::videoIdFromText(text);
    fuzz::check(id.isEmpty() || comments::isVideoId(id), "a video id of another form");

    const QStringList banned = comments::parseBannedWords(text);
    QSet<QString> folded;
    for (const QString& word : banned) {
        fuzz::check(!word.isEmpty() && word == word.trimmed(), "an empty or untrimmed banned word");
        folded.insert(word.toCaseFolded());
    }
    fuzz::check(folded.size() == banned.size(), "a banned word repeated");
    return 0;
}
