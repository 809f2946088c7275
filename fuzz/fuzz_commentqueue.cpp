// The stored super chat queue as the comment state files hold it, and the
// comment texts an operator or an API client writes. The input is read as
// a JSON object by CommentQueue::fromJson: the queue read keeps its
// invariants (index, order, one place per id, current and history among its
// entries), keeps them through a walk of its operations, and its stored form
// settles after two rounds. The same bytes as text go through
// videoIdFromText (empty or an 11-character id) and parseBannedWords
// (trimmed words, none empty, no repeats in any letter case).

#include "comments/commentfilters.h"
#include "comments/commentqueue.h"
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
        check(tolv::commentqueue::indexOf(q, e.message.id) == i, "an index pointing elsewhere");
        check(!q.ids.contains(e.message.id), "an id both queued and recorded");
        if (i > 0) {
            const CommentQueue::Entry& p = q.items.at(i - 1);
            check(p.message.published < e.message.published
                      || (p.message.published == e.message.published && p.message.id < e.message.id),
                  "entries out of order");
        }
    }
    check(q.current.isEmpty() || tolv::commentqueue::find(q, q.current), "a current message that is not queued");
    check(QSet<QString>(q.history.cbegin(), q.history.cend()).size() == q.history.size(), "a repeated history id");
    check(tolv::commentqueue::pendingCount(q) >= 0 && tolv::commentqueue::pendingCount(q) <= q.items.size(), "a waiting count out of range");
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

    CommentQueue queue = tolv::commentqueue::fromJson(QJsonDocument::fromJson(bytes).object());
    checkSound(queue);
    // Stored and read again, the queue settles: the first round turns what
    // is not waiting into id records, the second drops the paid details of
    // entries without an amount (only a hand-edited file has such); from
    // then on the stored form reads back the same.
    const CommentQueue once = tolv::commentqueue::fromJson(tolv::commentqueue::toJson(queue, 0, true));
    checkSound(once);
    const CommentQueue twice = tolv::commentqueue::fromJson(tolv::commentqueue::toJson(once, 0, true));
    fuzz::check(tolv::commentqueue::fromJson(tolv::commentqueue::toJson(twice, 0, true)) == twice, "a stored form that reads back otherwise");

    // A walk over the queue keeps it sound.
    const QStringList words = comments::parseBannedWords(text.left(64));
    tolv::commentqueue::applyBannedWords(queue, words);
    const QString first = tolv::commentqueue::next(queue);
    fuzz::check(first.isEmpty() || queue.current == first, "next without a current message");
    tolv::commentqueue::previous(queue);
    tolv::commentqueue::skip(queue, QString());
    if (!queue.items.isEmpty()) {
        tolv::commentqueue::setBlocked(queue, queue.items.first().message.id, true);
        tolv::commentqueue::show(queue, queue.items.last().message.id);
    }
    CommentMessage again;
    again.id = queue.history.isEmpty() ? QStringLiteral("x") : queue.history.first();
    again.published = queue.prunedBefore + 1;
    tolv::commentqueue::add(queue, {again}, words);
    tolv::commentqueue::forgetContentBefore(queue, queue.items.isEmpty() ? 0 : queue.items.last().message.published);
    tolv::commentqueue::prune(queue);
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
