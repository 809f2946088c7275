// What the comments area does with a comment input's record: which chat
// lines a Chat-mode input shows (count, hidden lines, the delay and its
// bounds, the three filters, banned words), banned words and which messages
// the queue and the chat take; and the super chat queue: filing, order,
// pruning, forgotten content, walking it, and its stored form.
#include "comments/commentfilters.h"
#include "comments/commentqueue.h"
#include "engine/model/commentsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tolv;

namespace {

// Text and author are derived from the id, so a banned word or an expected list can single out one
// line. The remaining fields, `hidden` among them, keep their defaults until a test sets them.
CommentLine line(const QString& id, qint64 arrived, CommentMessage::Kind kind = CommentMessage::Kind::Text)
{
    CommentLine l;
    l.message.id = id;
    l.message.author = QStringLiteral("author ") + id;
    l.message.text = QStringLiteral("text ") + id;
    l.message.kind = kind;
    l.arrived = arrived;
    return l;
}

// Keeps the order of the lines, so that one comparison checks both which lines were chosen and how
// they are sorted.
QStringList ids(const QList<CommentLine>& lines)
{
    QStringList out;
    for (const CommentLine& l : lines)
        out.append(l.message.id);
    return out;
}

using State = CommentQueue::State;

// The text "text <id>" is relied on elsewhere: nextPassesOverBlockedAndBanned bans "text a" to hit
// exactly that entry. Changing the pattern here breaks such rows.
CommentMessage message(const QString& id, qint64 published, CommentMessage::Kind kind = CommentMessage::Kind::SuperChat)
{
    CommentMessage m;
    m.id = id;
    m.published = published;
    m.kind = kind;
    m.author = QStringLiteral("author ") + id;
    m.text = QStringLiteral("text ") + id;
    return m;
}

// Messages written "id@published", separated by blanks.
QList<CommentMessage> batch(const QString& text)
{
    QList<CommentMessage> out;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The id is what stands before the '@' and may be empty: "@5" gives at = 0, so left(0) is
        // an empty id and the publish time is 5. The "empty id ignored" row depends on this.
        const qsizetype at = part.indexOf(QLatin1Char('@'));
        out.append(message(part.left(at), part.mid(at + 1).toLongLong()));
    }
    return out;
}

// Reads `items` alone, in stored order. An id whose content was dropped lives on in `ids` and does
// not show up here.
QStringList queueIds(const CommentQueue& queue)
{
    QStringList out;
    for (const CommentQueue::Entry& e : queue.items)
        out.append(e.message.id);
    return out;
}

// The index matches the entries: every id at its position, nothing else.
bool indexSound(const CommentQueue& queue)
{
    // The loop below looks up just the ids of existing entries, so a leftover key of a removed
    // entry would escape it. Equal sizes rule that out.
    if (queue.index.size() != queue.items.size())
        return false;
    for (qsizetype i = 0; i < queue.items.size(); ++i) {
        // Fails when a position is out of date, for instance when an entry was inserted in the
        // middle and those behind it were not renumbered.
        if (commentqueue::indexOf(queue, queue.items.at(i).message.id) != i)
            return false;
    }
    return true;
}

// A queue of n messages "m0".."m<n-1>" published at 1000, 1001, ...
CommentQueue filled(int n)
{
    QList<CommentMessage> messages;
    messages.reserve(n);
    // The rising publish times decide the order, not the ids: by text "m10" would come before
    // "m2", but 1010 is later than 1002.
    for (int i = 0; i < n; ++i)
        messages.append(message(QStringLiteral("m%1").arg(i), 1000 + i));
    CommentQueue queue;
    // One call files the whole batch as waiting entries. Waiting entries are not pruned, so
    // filled(3001) really holds 3001, which pruneBoundsIdRecords needs.
    commentqueue::add(queue, messages, {});
    return queue;
}

} // namespace

// The tests work on plain values: every test builds its own settings or queue and there is no
// shared fixture, so they can run singly and in any order. A function ending in _data supplies the
// rows for the test of the same name without that ending.
class TestCommentQueue : public QObject {
    Q_OBJECT

private slots:
    // The newest `lines` lines, oldest first; hidden ones passed over (an
    // older line takes their place); 0 lines counts as 1.
    void visibleChatTakesTheNewest_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three") << 3 << QStringList() << QStringList{"c", "d", "e"};
        QTest::newRow("more than held") << 30 << QStringList() << QStringList{"a", "b", "c", "d", "e"};
        // Taken literally, a limit of 0 would give an empty picture; the row expects the newest
        // line, "e", instead.
        QTest::newRow("zero counts as one") << 0 << QStringList() << QStringList{"e"};
        // Going back from the newest: e is hidden, d is taken, c is hidden, b is taken. The two
        // are then listed oldest first, as b, d.
        QTest::newRow("hidden passed over") << 2 << QStringList{"e", "c"} << QStringList{"b", "d"};
    }
    void visibleChatTakesTheNewest()
    {
        QFETCH(int, lines);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, expected);
        CommentSettings settings;
        settings.lines = lines;
        // The lines arrive at 0 and are asked for at 0, so the order in the list, not the arrival
        // time, tells which one is newest.
        for (const char* id : {"a", "b", "c", "d", "e"}) {
            CommentLine l = line(QLatin1String(id), 0);
            l.hidden = hidden.contains(l.message.id);
            settings.chat.append(l);
        }
        QCOMPARE(ids(comments::visibleChat(settings, 0)), expected);
    }

    // A line is due `delay` seconds after it arrived; the delay is held
    // within 0 to 30 s.
    void visibleChatWaitsForTheDelay_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no delay, at arrival") << 0 << qint64(1000) << true;
        QTest::newRow("no delay, before arrival") << 0 << qint64(999) << false;
        // Arrival 1000 plus 5 × 1000 ms makes the line due at 6000. This row and the next sit on
        // both sides of that moment, which shows that the due time itself already counts.
        QTest::newRow("5 s, 1 ms early") << 5 << qint64(5999) << false;
        QTest::newRow("5 s, due") << 5 << qint64(6000) << true;
        // With the delay held to 30 the line is due at 1000 + 30000 = 31000; an unbounded 45 would
        // put it at 46000 and hide it here.
        QTest::newRow("45 s counts as 30, due") << 45 << qint64(31000) << true;
        QTest::newRow("45 s counts as 30, early") << 45 << qint64(30999) << false;
        QTest::newRow("negative counts as 0") << -5 << qint64(1000) << true;
    }
    void visibleChatWaitsForTheDelay()
    {
        QFETCH(int, delay);
        QFETCH(qint64, now);
        QFETCH(bool, shown);
        CommentSettings settings;
        settings.delay = delay;
        settings.chat = {line(QStringLiteral("a"), 1000)};
        QCOMPARE(comments::visibleChat(settings, now).size(), shown ? 1 : 0);
    }

    // "member" is an ordinary text line whose author has the member flag, so Major takes it
    // because of who wrote it, while the other three it takes pass by their kind. SuperChat
    // ignores the flag and accepts the two paid kinds.
    void visibleChatFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("All") << int(CommentFilter::All)
                             << QStringList{"text", "member", "super", "sticker", "gift", "other"};
        QTest::newRow("Major") << int(CommentFilter::Major) << QStringList{"member", "super", "sticker", "gift"};
        QTest::newRow("SuperChat") << int(CommentFilter::SuperChat) << QStringList{"super", "sticker"};
    }
    void visibleChatFilters()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, expected);
        CommentSettings settings;
        // More than the six lines below, so that a missing line can be put down to the filter and
        // not to the line limit.
        settings.lines = 30;
        settings.filter = CommentFilter(filter);
        CommentLine member = line(QStringLiteral("member"), 0);
        member.message.member = true;
        settings.chat = {line(QStringLiteral("text"), 0), member,
                         line(QStringLiteral("super"), 0, CommentMessage::Kind::SuperChat),
                         line(QStringLiteral("sticker"), 0, CommentMessage::Kind::SuperSticker),
                         line(QStringLiteral("gift"), 0, CommentMessage::Kind::Gift),
                         line(QStringLiteral("other"), 0, CommentMessage::Kind::Other)};
        QCOMPARE(ids(comments::visibleChat(settings, 0)), expected);
    }

    // Banned words match the text or the author in any case; an empty word
    // bans nothing; a banned line leaves its place to an older one.
    void visibleChatDropsBannedWords()
    {
        CommentSettings settings;
        settings.lines = 2;
        // A plain substring search finds the empty word in every text, so without special
        // treatment it would ban the whole chat. "SPAM" has to match "Spammer" and "spam"
        // regardless of case.
        settings.banned = {QString(), QStringLiteral("SPAM")};
        CommentLine byAuthor = line(QStringLiteral("c"), 0);
        byAuthor.message.author = QStringLiteral("Spammer");
        CommentLine byText = line(QStringLiteral("d"), 0);
        byText.message.text = QStringLiteral("buy spam now");
        settings.chat = {line(QStringLiteral("a"), 0), line(QStringLiteral("b"), 0), byAuthor, byText};
        // Both newer lines, c by its author and d by its text, are banned. The limit of 2 is
        // counted after that, so a and b move up instead of leaving an empty picture.
        QCOMPARE(ids(comments::visibleChat(settings, 0)), (QStringList{"a", "b"}));
        // With the empty word alone left, the same chat gives its two newest lines, c and d.
        settings.banned = {QString()};
        QCOMPARE(ids(comments::visibleChat(settings, 0)), (QStringList{"c", "d"}));
    }

    // --- banned words and the filters -----------------------------------------

    void parseBannedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // Comma, semicolon and line break all separate. The doubled ";;" yields an empty piece
        // that is dropped, and "A" is dropped as a repeat of "a".
        QTest::newRow("separators, repeats in any case") << QStringLiteral("a, b;; A\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("first spelling stays") << QStringLiteral("Spam\r\nSPAM;spam") << QStringList{"Spam"};
        // Blanks are trimmed at the ends but do not separate: "buy now" stays one entry of two
        // words.
        QTest::newRow("trimmed, blanks dropped") << QStringLiteral("  buy now ,  , \n") << QStringList{"buy now"};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void parseBannedWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(comments::parseBannedWords(text), words);
    }

    // Checks two independent decisions: queueAccepts, which depends on the kind and the input's
    // switches, and filterAccepts, which depends on the chosen filter and also on the author.
    void queueAndFilterAccept()
    {
        using K = CommentMessage::Kind;
        CommentSettings settings;
        // The message is rebuilt for every call but `settings` is captured by reference, so the
        // same lambda gives new answers once the switches are changed below.
        const auto accepts = [&](K kind) { return comments::queueAccepts(message(QStringLiteral("x"), 0, kind), settings); };
        QVERIFY(accepts(K::SuperChat));
        QVERIFY(!accepts(K::SuperSticker));
        QVERIFY(!accepts(K::Gift));
        QVERIFY(!accepts(K::Text));
        // With both switches on, stickers and the three membership kinds are let in. Text and
        // Other stay out whatever the switches say, since no setting here opens the queue to them.
        settings.stickers = true;
        settings.memberships = true;
        for (K kind : {K::SuperSticker, K::Membership, K::Milestone, K::Gift})
            QVERIFY(accepts(kind));
        QVERIFY(!accepts(K::Text));
        QVERIFY(!accepts(K::Other));

        CommentMessage owner = message(QStringLiteral("o"), 0, K::Text);
        // The owner flag lifts an ordinary text line into Major, but it does not turn it into a
        // super chat: the same message is refused by the narrower filter.
        owner.owner = true;
        QVERIFY(comments::filterAccepts(CommentFilter::Major, owner));
        QVERIFY(!comments::filterAccepts(CommentFilter::SuperChat, owner));
        QVERIFY(!comments::filterAccepts(CommentFilter::Major, message(QStringLiteral("t"), 0, K::Text)));
        QVERIFY(!comments::filterAccepts(CommentFilter::Major, message(QStringLiteral("t"), 0, K::Other)));
    }

    // --- the queue -------------------------------------------------------------

    // Each batch is added in turn; the last add's count and the order after it.
    void addFilesInOrder_data()
    {
        QTest::addColumn<QStringList>("batches");
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("empty id ignored") << QStringList{QStringLiteral("@5 a@6")} << 1 << QStringList{"a"};
        // Both ids are known, so nothing is added. The time given the second time for a, 1, is
        // ignored as well; it changes neither the entry nor its place.
        QTest::newRow("already queued") << QStringList{QStringLiteral("a@5 b@6"), QStringLiteral("b@6 a@1")} << 0
                                        << QStringList{"a", "b"};
        // The order proves which copy won: with a@5 kept, b@2 comes first. Had a@1 replaced it,
        // the result would be a, b.
        QTest::newRow("second copy in one call") << QStringList{QStringLiteral("a@5 a@1 b@2")} << 2
                                                 << QStringList{"b", "a"};
        QTest::newRow("out of order") << QStringList{QStringLiteral("c@30 a@10 b@20")} << 3
                                      << QStringList{"a", "b", "c"};
        // Inserting b between two existing entries shifts c from position 1 to 2, so this row also
        // exercises the index check in the test.
        QTest::newRow("late arrival in place") << QStringList{QStringLiteral("a@10 c@30"), QStringLiteral("b@20")}
                                               << 1 << QStringList{"a", "b", "c"};
        QTest::newRow("ties by id") << QStringList{QStringLiteral("b@10 c@10"), QStringLiteral("a@10")} << 1
                                    << QStringList{"a", "b", "c"};
        // Ids are compared by character code, where capital B (66) comes before small a (97). A
        // comparison that ignores case would give a, B.
        QTest::newRow("ties by id, case-sensitive") << QStringList{QStringLiteral("a@10 B@10")} << 2
                                                    << QStringList{"B", "a"};
    }
    void addFilesInOrder()
    {
        QFETCH(QStringList, batches);
        QFETCH(int, added);
        QFETCH(QStringList, order);
        CommentQueue queue;
        // The count of the last call is what a row expects. Starting at -1, which is no possible
        // count, makes a row without batches fail instead of passing as 0.
        int last = -1;
        for (const QString& b : batches)
            last = commentqueue::add(queue, batch(b), {});
        QCOMPARE(last, added);
        QCOMPARE(queueIds(queue), order);
        QVERIFY(indexSound(queue));
        // Nothing has been shown, skipped, blocked or banned yet, so the number of waiting
        // messages must equal the number of entries.
        QCOMPARE(commentqueue::pendingCount(queue), order.size());
    }

    // The flag is decided by the text that was kept. If the second copy of "a", which contains
    // SPAM, had any influence, "a" would be stored with the wrong text or marked as banned.
    void addKeepsTheFirstCopyAndMarksBanned()
    {
        CommentQueue queue;
        CommentMessage first = message(QStringLiteral("a"), 5);
        first.text = QStringLiteral("hello");
        CommentMessage second = first;
        second.text = QStringLiteral("buy SPAM");
        CommentMessage banned = message(QStringLiteral("b"), 6);
        banned.text = QStringLiteral("cheap spam here");
        // Three messages go in and two count: the repeat of "a" does not, the banned "b" does. A
        // banned message is still stored, it is just left out of pendingCount, which is 1 below.
        QCOMPARE(commentqueue::add(queue, {first, second, banned}, {QStringLiteral("spam")}), 2);
        QCOMPARE(commentqueue::find(queue, QStringLiteral("a"))->message.text, QStringLiteral("hello"));
        QVERIFY(!commentqueue::find(queue, QStringLiteral("a"))->banned);
        QVERIFY(commentqueue::find(queue, QStringLiteral("b"))->banned);
        QCOMPARE(commentqueue::pendingCount(queue), 1);
        QVERIFY(!commentqueue::find(queue, QStringLiteral("zz")));
        QCOMPARE(commentqueue::indexOf(queue, QStringLiteral("zz")), -1);

        // New banned words change waiting entries only.
        commentqueue::next(queue);
        // The new list takes the place of the old one, so flags are cleared as well as set. "cheap
        // spam here" contains neither new word, and b becomes free; a would now match "hello" but
        // has already been shown.
        commentqueue::applyBannedWords(queue, {QStringLiteral("hello"), QStringLiteral("nothing")});
        QVERIFY(!commentqueue::find(queue, QStringLiteral("a"))->banned);  // shown: keeps its flag
        QVERIFY(!commentqueue::find(queue, QStringLiteral("b"))->banned);
    }

    // A queue of 3000 shown messages receives one more: the oldest shown one
    // that is not current goes, and prunedBefore keeps it (and older unknown
    // messages) out.
    void pruneAt3000_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<qint64>("at");
        // The expected bound is the publish time of the dropped entry: m0 was published at 1000,
        // and m1 in the next row at 1001.
        QTest::newRow("oldest dropped") << QStringLiteral("m2999") << QStringLiteral("m0") << qint64(1000);
        QTest::newRow("current kept") << QStringLiteral("m0") << QStringLiteral("m1") << qint64(1001);
    }
    void pruneAt3000()
    {
        QFETCH(QString, current);
        QFETCH(QString, dropped);
        QFETCH(qint64, at);
        CommentQueue queue = filled(3000);
        // Calling next until it returns an empty id marks all 3000 as shown. Without this the
        // queue could not shrink, because waiting entries are kept even above the limit.
        while (!commentqueue::next(queue).isEmpty()) {
        }
        QCOMPARE(commentqueue::shownCount(queue), 3000);
        // Showing an already shown message again makes it current and moves its id to the end of
        // the history. It adds no second entry there, hence still 3000 below.
        QCOMPARE(commentqueue::show(queue, current), current);
        QCOMPARE(queue.history.size(), 3000);

        // This is entry 3001, and add prunes by itself: there is no separate call. The return
        // value counts what came in, not the change in size, which is zero.
        QCOMPARE(commentqueue::add(queue, {message(QStringLiteral("new"), 9000)}, {}), 1);
        QCOMPARE(queue.items.size(), 3000);
        QVERIFY(!commentqueue::find(queue, dropped));
        QVERIFY(commentqueue::find(queue, current));
        QCOMPARE(queue.current, current);
        QVERIFY(!queue.history.contains(dropped));
        // 3000 less the dropped id. "new" is still waiting and so has no place in the history yet.
        QCOMPARE(queue.history.size(), 2999);
        QVERIFY(indexSound(queue));
        QCOMPARE(queue.prunedBefore, at);
        QVERIFY(queue.ids.isEmpty());  // dropped entries leave no id record

        // The bound includes its own time: the dropped message comes back with exactly `at` and is
        // refused. With no id record left, this comparison is the one thing that keeps it from
        // being queued and shown a second time.
        QCOMPARE(commentqueue::add(queue, {message(dropped, at)}, {}), 0);
        QCOMPARE(commentqueue::add(queue, {message(QStringLiteral("older"), at - 1)}, {}), 0);
        // One millisecond past the bound is enough for an unknown id to be accepted, so in the
        // first row 1001 passes where 1000 did not.
        QCOMPARE(commentqueue::add(queue, {message(QStringLiteral("later"), at + 1)}, {}), 1);
        QVERIFY(commentqueue::find(queue, QStringLiteral("later")));
        // The latest publish time among messages already shown or skipped: m2999 has 1000 + 2999 =
        // 3999. "new" at 9000 is later but still waiting, so it does not count.
        QCOMPARE(commentqueue::introducedUntil(queue), qint64(2999 + 1000));
    }

    // Even a message older than everything else, published at 1, stays as long as it waits. The
    // limit of 3000 gives way, and prunedBefore remains 0 because nothing was dropped.
    void pruneNeverDropsWaitingMessages()
    {
        CommentQueue queue = filled(3000);
        QCOMPARE(commentqueue::add(queue, {message(QStringLiteral("new"), 1)}, {}), 1);
        QCOMPARE(queue.items.size(), 3001);
        QCOMPARE(queue.prunedBefore, qint64(0));
        QCOMPARE(commentqueue::pendingCount(queue), 3001);
    }

    // Id records have a limit of their own. The test turns 3001 entries into records without
    // content and then calls prune directly, since the limit is not enforced by
    // forgetContentBefore.
    void pruneBoundsIdRecords()
    {
        CommentQueue queue = filled(3001);
        commentqueue::show(queue, QStringLiteral("m0"));
        commentqueue::show(queue, QStringLiteral("m5"));
        // The current entry keeps its content when the rest is forgotten. Without clearing it, m5
        // would stay in `items` and just 3000 records would be made, too few to exceed the limit.
        queue.current.clear();
        QCOMPARE(commentqueue::forgetContentBefore(queue, 100000), 3001);
        QVERIFY(queue.items.isEmpty());
        QVERIFY(queue.index.isEmpty());
        QCOMPARE(queue.ids.size(), 3001);
        // Shown messages are counted over the records too, so m0 and m5 still count although their
        // content is gone.
        QCOMPARE(commentqueue::shownCount(queue), 2);
        commentqueue::prune(queue);
        QCOMPARE(queue.ids.size(), 3000);
        QVERIFY(!queue.ids.contains(QStringLiteral("m0")));
        // Dropping a record raises the bound just as dropping an entry does: m0 was published at
        // 1000. The history and the shown count lose it in the same step.
        QCOMPARE(queue.prunedBefore, qint64(1000));
        QCOMPARE(queue.history, QStringList{"m5"});
        QCOMPARE(commentqueue::shownCount(queue), 1);
    }

    // Content dropped by forgetContentBefore comes back with its state when
    // the message is delivered again, and does not count as new.
    void forgottenContentReturns()
    {
        CommentQueue queue;
        commentqueue::add(queue, batch(QStringLiteral("a@10 b@20 c@30")), {});
        commentqueue::show(queue, QStringLiteral("a"));
        // Showing the same message twice raises its count to 2. The record made below has to carry
        // that number, or it would be lost by the time the content returns.
        commentqueue::show(queue, QStringLiteral("a"));
        commentqueue::skip(queue, QStringLiteral("b"));
        commentqueue::show(queue, QStringLiteral("c"));
        // All three were published before 40, but c is on display and keeps its content, so two
        // are dropped.
        QCOMPARE(commentqueue::forgetContentBefore(queue, 40), 2);  // c is current
        QCOMPARE(queueIds(queue), QStringList{"c"});
        QVERIFY(indexSound(queue));
        // A record holds the state, the publish time and how often the message was shown: a was
        // shown twice, while b was skipped without ever being shown.
        QCOMPARE(queue.ids.value(QStringLiteral("a")), (CommentQueue::IdRecord{State::Shown, 10, 2}));
        QCOMPARE(queue.ids.value(QStringLiteral("b")), (CommentQueue::IdRecord{State::Skipped, 20, 0}));
        QCOMPARE(commentqueue::shownCount(queue), 2);
        QCOMPARE(commentqueue::introducedUntil(queue), qint64(30));

        // d is new, a is merely a known message delivered again, so the count is 1. It still goes
        // back to its place by time, before c.
        QCOMPARE(commentqueue::add(queue, batch(QStringLiteral("a@10 d@50")), {}), 1);
        QCOMPARE(queueIds(queue), (QStringList{"a", "c", "d"}));
        const CommentQueue::Entry* a = commentqueue::find(queue, QStringLiteral("a"));
        QCOMPARE(a->state, State::Shown);
        QCOMPARE(a->shown, 2);
        QCOMPARE(a->message.text, QStringLiteral("text a"));
        // An id is either an entry or a record, not both. Leaving the record behind would count a
        // twice in shownCount.
        QVERIFY(!queue.ids.contains(QStringLiteral("a")));
        const CommentQueue before = queue;
        // No message here was published before 0, so the call must change nothing; comparing with
        // the copy covers the history, the current id and the records as well.
        QCOMPARE(commentqueue::forgetContentBefore(queue, 0), 0);
        QCOMPARE(queue, before);
    }

    // next() shows the first waiting message that is neither blocked nor banned.
    void nextPassesOverBlockedAndBanned_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("banned");
        QTest::addColumn<QString>("next");
        QTest::newRow("first") << QStringList() << QStringList() << QStringLiteral("a");
        QTest::newRow("blocked passed over") << QStringList{"a"} << QStringList() << QStringLiteral("b");
        // The banned words are the full texts that message() makes, so each one hits a single
        // entry.
        QTest::newRow("banned passed over") << QStringList() << QStringList{"text a", "text b"}
                                            << QStringLiteral("c");
        // Messages are still waiting, yet none can be shown, and next has to answer with an empty
        // id instead of falling back to one of them.
        QTest::newRow("only blocked and banned wait") << QStringList{"a", "c"} << QStringList{"text b"} << QString();
    }
    void nextPassesOverBlockedAndBanned()
    {
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, banned);
        QFETCH(QString, next);
        CommentQueue queue;
        // Words given to add set the banned flag while the messages are filed; blocking is set
        // afterwards by id. The two flags are separate, and next respects both.
        commentqueue::add(queue, batch(QStringLiteral("a@1 b@2 c@3")), banned);
        for (const QString& id : blocked)
            QVERIFY(commentqueue::setBlocked(queue, id, true));
        QCOMPARE(commentqueue::next(queue), next);
        QCOMPARE(queue.current, next);
        if (next.isEmpty()) {
            QVERIFY(queue.history.isEmpty());
            // pendingCount leaves out blocked and banned entries, so 0 does not mean that none are
            // waiting: skipAll still finds three.
            QCOMPARE(commentqueue::pendingCount(queue), 0);
            // skipAll skips the blocked and banned ones too.
            QCOMPARE(commentqueue::skipAll(queue), 3);
            // The first call left all three skipped, and an entry that is no longer waiting is not
            // counted again.
            QCOMPARE(commentqueue::skipAll(queue), 0);
        } else {
            QCOMPARE(commentqueue::find(queue, next)->state, State::Shown);
            QCOMPARE(commentqueue::find(queue, next)->shown, 1);
        }
        // An unknown id is reported with false and creates nothing.
        QVERIFY(!commentqueue::setBlocked(queue, QStringLiteral("zz"), true));
    }

    // Walks back and forth with attention to the history, which lists ids by their latest showing
    // through next or show. previous moves `current` along that list without reordering it, so
    // going back and then asking for the next one does not replay b.
    void previousAndHistory()
    {
        CommentQueue queue;
        commentqueue::add(queue, batch(QStringLiteral("a@1 b@2 c@3")), {});
        QCOMPARE(commentqueue::previous(queue), QString());  // no current
        QCOMPARE(commentqueue::next(queue), QStringLiteral("a"));
        QCOMPARE(commentqueue::previous(queue), QString());  // current is first in the history
        QCOMPARE(commentqueue::next(queue), QStringLiteral("b"));
        QCOMPARE(commentqueue::previous(queue), QStringLiteral("a"));
        QCOMPARE(queue.current, QStringLiteral("a"));
        QCOMPARE(queue.history, (QStringList{"a", "b"}));
        // Going back is a showing too: once by next and once by previous makes 2, although the
        // history still holds the id a single time.
        QCOMPARE(commentqueue::find(queue, QStringLiteral("a"))->shown, 2);
        QCOMPARE(commentqueue::previous(queue), QString());
        // next does not walk forward through the history.
        QCOMPARE(commentqueue::next(queue), QStringLiteral("c"));
        QCOMPARE(queue.history, (QStringList{"a", "b", "c"}));
        // show moves an id to the end of the history, whatever its state.
        QCOMPARE(commentqueue::show(queue, QStringLiteral("a")), QStringLiteral("a"));
        QCOMPARE(queue.history, (QStringList{"b", "c", "a"}));
        // previous looks for the id in front of the current one in the reordered history b, c, a,
        // which is c and not the neighbour by publish time.
        QCOMPARE(commentqueue::previous(queue), QStringLiteral("c"));
        QCOMPARE(commentqueue::show(queue, QStringLiteral("zz")), QString());
        // An earlier id whose content was dropped cannot be returned to.
        CommentQueue gone;
        commentqueue::add(gone, batch(QStringLiteral("a@1 b@2")), {});
        commentqueue::next(gone);
        commentqueue::next(gone);
        // The limit is exclusive: a@1 lies before 2 and loses its content. Its id stays in the
        // history all the same, which sets up the case below.
        QCOMPARE(commentqueue::forgetContentBefore(gone, 2), 1);
        QCOMPARE(gone.history, (QStringList{"a", "b"}));
        // The id in front of b is a, but there is no content to draw. The call returns an empty id
        // and leaves b current rather than clearing the picture.
        QCOMPARE(commentqueue::previous(gone), QString());
        QCOMPARE(gone.current, QStringLiteral("b"));
    }

    // skip acts on waiting messages only: one that was shown, already skipped or is unknown gives
    // an empty id and keeps its state.
    void skip()
    {
        CommentQueue queue;
        commentqueue::add(queue, batch(QStringLiteral("a@1 b@2 c@3")), {});
        QCOMPARE(commentqueue::next(queue), QStringLiteral("a"));
        QCOMPARE(commentqueue::skip(queue, QStringLiteral("a")), QString());  // shown: left alone
        QCOMPARE(commentqueue::find(queue, QStringLiteral("a"))->state, State::Shown);
        // An empty id stands for the message that next would show. a has been shown, so that is b.
        QCOMPARE(commentqueue::skip(queue, QString()), QStringLiteral("b"));
        QCOMPARE(commentqueue::find(queue, QStringLiteral("b"))->state, State::Skipped);
        QCOMPARE(commentqueue::skip(queue, QStringLiteral("b")), QString());
        QCOMPARE(commentqueue::skip(queue, QStringLiteral("zz")), QString());
        commentqueue::setBlocked(queue, QStringLiteral("c"), true);
        QCOMPARE(commentqueue::skip(queue, QString()), QString());  // the next waiting one is blocked
        QCOMPARE(commentqueue::skip(queue, QStringLiteral("c")), QStringLiteral("c"));  // by id it is skipped
        QCOMPARE(commentqueue::pendingCount(queue), 0);
        // Skipped messages count as introduced like shown ones do, which makes c@3 the latest
        // although a is the only one that was ever shown.
        QCOMPARE(commentqueue::introducedUntil(queue), qint64(3));
    }

    // The stored form: recent waiting entries in full, everything else by id;
    // read back, those become id records and take history and current with them.
    void storedForm()
    {
        const qint64 day = 86400000;
        // A fixed time instead of the real clock, so that the ages below lie exactly on the limits
        // in every run.
        const qint64 now = 100 * day;
        CommentQueue queue;
        // Exactly 30 days old and still stored in full; "old", at 31 days, is reduced to its id.
        // The pair marks the limit from both sides.
        CommentMessage rich = message(QStringLiteral("rich"), now - 30 * day);
        rich.channel = QStringLiteral("UC1");
        rich.avatar = QStringLiteral("https://example.com/a.png");
        rich.amount = QStringLiteral("₩10,000");
        // 10,000 won in millionths is 10,000,000,000, more than 32 bits can hold. The stored form
        // writes it as decimal text, as it does the times.
        rich.micros = 10000000000LL;
        rich.currency = QStringLiteral("KRW");
        rich.tier = 4;
        rich.moderator = true;
        rich.verified = true;
        // Leaves the optional fields at their defaults on purpose, so that the key check below can
        // show that such fields are not written.
        CommentMessage sticker = message(QStringLiteral("sticker"), now - day, CommentMessage::Kind::SuperSticker);
        commentqueue::add(queue, {message(QStringLiteral("old"), now - 31 * day), message(QStringLiteral("shown"), now - 2 * day),
                   rich, sticker},
                  {});
        commentqueue::show(queue, QStringLiteral("shown"));
        commentqueue::setBlocked(queue, QStringLiteral("sticker"), true);
        // A record put in by hand, with no entry behind it: it must reach the file next to those
        // that toJson derives from entries.
        queue.ids.insert(QStringLiteral("gone"), {State::Skipped, 5, 0});
        queue.prunedBefore = 4;

        const QJsonObject stored = commentqueue::toJson(queue, now, true);
        QCOMPARE(stored.value(QLatin1String("version")).toInt(), 2);
        QCOMPARE(stored.value(QLatin1String("prunedBefore")).toString(), QStringLiteral("4"));
        QCOMPARE(stored.value(QLatin1String("current")).toString(), QStringLiteral("shown"));
        QCOMPARE(stored.value(QLatin1String("history")).toArray(), QJsonArray{QStringLiteral("shown")});
        const QJsonArray full = stored.value(QLatin1String("items")).toArray();
        // By time the entries are old, rich, shown, sticker. "old" is past the age limit and
        // "shown" no longer waits, which leaves rich and sticker, in that order.
        QCOMPARE(full.size(), 2);
        const QJsonObject richJson = full.at(0).toObject();
        QCOMPARE(richJson.value(QLatin1String("id")).toString(), QStringLiteral("rich"));
        QCOMPARE(richJson.value(QLatin1String("published")).toString(), QString::number(now - 30 * day));
        QCOMPARE(richJson.value(QLatin1String("micros")).toString(), QStringLiteral("10000000000"));
        QCOMPARE(richJson.value(QLatin1String("tier")).toInt(), 4);
        // The author's marks share one number with a bit for each: moderator and verified together
        // give 2 + 8 = 10.
        QCOMPARE(richJson.value(QLatin1String("flags")).toInt(), 2 | 8);
        QCOMPARE(richJson.value(QLatin1String("kind")).toString(), QStringLiteral("superChat"));
        QCOMPARE(richJson.value(QLatin1String("state")).toString(), QStringLiteral("pending"));
        QVERIFY(!richJson.contains(QLatin1String("blocked")));
        QVERIFY(!richJson.contains(QLatin1String("shown")));
        const QJsonObject stickerJson = full.at(1).toObject();
        QCOMPARE(stickerJson.value(QLatin1String("kind")).toString(), QStringLiteral("superSticker"));
        QCOMPARE(stickerJson.value(QLatin1String("blocked")), QJsonValue(true));
        // Default values are left out of the file. Passing the key as the message names the one
        // that was written after all.
        for (const char* key : {"channel", "avatar", "amount", "micros", "currency", "tier", "flags", "banned"})
            QVERIFY2(!stickerJson.contains(QLatin1String(key)), key);
        QStringList brief;
        for (const QJsonValue& v : stored.value(QLatin1String("ids")).toArray())
            brief.append(v.toObject().value(QLatin1String("id")).toString());
        // Entries reduced to their id come first, in queue order, followed by the records that
        // already existed.
        QCOMPARE(brief, (QStringList{"old", "shown", "gone"}));
        const QJsonObject shownJson = stored.value(QLatin1String("ids")).toArray().at(1).toObject();
        QCOMPARE(shownJson.value(QLatin1String("state")).toString(), QStringLiteral("shown"));
        QCOMPARE(shownJson.value(QLatin1String("shown")).toInt(), 1);
        // Reduced to its id, a message keeps its state and times for recognising it, but nothing
        // of what the viewer wrote or was called.
        QVERIFY(!shownJson.contains(QLatin1String("author")));
        QVERIFY(!stored.value(QLatin1String("ids")).toArray().at(0).toObject().contains(QLatin1String("shown")));

        // Through text and back.
        const CommentQueue back = commentqueue::fromJson(QJsonDocument::fromJson(QJsonDocument(stored).toJson()).object());
        QCOMPARE(queueIds(back), (QStringList{"rich", "sticker"}));
        QVERIFY(indexSound(back));
        QCOMPARE(commentqueue::find(back, QStringLiteral("rich"))->message, rich);
        QVERIFY(commentqueue::find(back, QStringLiteral("sticker"))->blocked);
        QCOMPARE(commentqueue::find(back, QStringLiteral("sticker"))->message, sticker);
        QCOMPARE(back.ids.size(), 3);
        // It comes back as waiting but without content, so there is nothing to show until the
        // message is delivered again.
        QCOMPARE(back.ids.value(QStringLiteral("old")), (CommentQueue::IdRecord{State::Pending, now - 31 * day, 0}));
        QCOMPARE(back.ids.value(QStringLiteral("shown")), (CommentQueue::IdRecord{State::Shown, now - 2 * day, 1}));
        QCOMPARE(back.ids.value(QStringLiteral("gone")), (CommentQueue::IdRecord{State::Skipped, 5, 0}));
        // "shown" was both the history and the current message, but it is now a mere record. An id
        // that cannot be drawn is not allowed to stay in either.
        QVERIFY(back.history.isEmpty());
        QVERIFY(back.current.isEmpty());
        QCOMPARE(back.prunedBefore, qint64(4));
        // The count survives the round trip through the record, even though the history is empty.
        QCOMPARE(commentqueue::shownCount(back), 1);

        // Without a time every waiting entry keeps its content; without
        // content nothing does.
        QCOMPARE(commentqueue::toJson(queue, 0, true).value(QLatin1String("items")).toArray().size(), 3);
        const QJsonObject bare = commentqueue::toJson(queue, now, false);
        QVERIFY(!bare.contains(QLatin1String("items")));
        // Four entries and the record "gone" make five: without content, rich and sticker are
        // reduced to ids as well.
        QCOMPARE(bare.value(QLatin1String("ids")).toArray().size(), 5);
        const CommentQueue ids = commentqueue::fromJson(bare);
        QVERIFY(ids.items.isEmpty());
        QCOMPARE(ids.ids.size(), 5);
        QCOMPARE(ids.ids.value(QStringLiteral("sticker")).state, State::Pending);

        // A queue whose every entry is stored in full reads back equal.
        CommentQueue whole;
        // Here no entry is shown or too old, so nothing is reduced. The word "plain" matches "text
        // plain", which brings the banned flag into the comparison.
        commentqueue::add(whole, {rich, sticker, message(QStringLiteral("plain"), now)}, {QStringLiteral("plain")});
        QVERIFY(commentqueue::find(whole, QStringLiteral("plain"))->banned);
        QCOMPARE(commentqueue::fromJson(commentqueue::toJson(whole, now, true)), whole);
        // An object without a single key reads as a fresh queue, so missing fields do not count as
        // an error.
        QCOMPARE(commentqueue::fromJson(QJsonObject()), CommentQueue());
    }

    // Texts as viewers write them come back character for character:
    // quotes, backslashes, control characters, emoji and Hangul.
    void storedFormKeepsEveryCharacter()
    {
        const QStringList texts{QStringLiteral("say \"hi\" \\o/"), QStringLiteral("tab\there\nline\r\x01\x1f end"),
                                QStringLiteral("안녕하세요 👋🏽 ✓"), QStringLiteral("\\u0041 is not A"), QString()};
        CommentQueue queue;
        QList<CommentMessage> messages;
        for (qsizetype n = 0; n < texts.size(); ++n) {
            // The ids hold a quote and a backslash too, since they are written in several places:
            // with the entry, in the history, as the current id and in the records.
            CommentMessage m = message(QStringLiteral("id\"%1\\").arg(n), 10 + n);
            m.text = texts.at(n);
            // The authors take the texts in reverse. Message 0 is shown below and loses its
            // content, but its text still makes the round trip as the author of message 4.
            m.author = texts.at(texts.size() - 1 - n);
            messages.append(m);
        }
        commentqueue::add(queue, messages, {});
        commentqueue::show(queue, QStringLiteral("id\"0\\"));
        queue.ids.insert(QStringLiteral("gone\n\"x\""), {State::Skipped, 5, 2});
        // Time 0 switches the age limit off; only the state decides here what is stored in full.
        const QJsonObject stored = commentqueue::toJson(queue, 0, true);
        const QJsonArray full = stored.value(QLatin1String("items")).toArray();
        // Five messages less the one that was shown. That is why index 0 below is message 1, and
        // why the loop further down starts at 1.
        QCOMPARE(full.size(), texts.size() - 1);
        QCOMPARE(full.at(0).toObject().value(QLatin1String("text")).toString(), texts.at(1));
        QCOMPARE(stored.value(QLatin1String("history")).toArray(), QJsonArray{QStringLiteral("id\"0\\")});
        QCOMPARE(stored.value(QLatin1String("current")).toString(), QStringLiteral("id\"0\\"));
        const CommentQueue back = commentqueue::fromJson(stored);
        for (qsizetype n = 1; n < texts.size(); ++n)
            QCOMPARE(commentqueue::find(back, QStringLiteral("id\"%1\\").arg(n))->message, messages.at(n));
        QCOMPARE(back.ids.value(QStringLiteral("gone\n\"x\"")), (CommentQueue::IdRecord{State::Skipped, 5, 2}));
        QCOMPARE(back.ids.value(QStringLiteral("id\"0\\")).state, State::Shown);
    }

    // Hand-edited files: unknown names, numbers where decimal texts belong,
    // repeated ids, history and current of entries that are not there.
    void storedFormReadsWhatItCan_data()
    {
        // The JSON is kept as raw bytes and parsed in the test; `check` names the branch there
        // that holds the expectations for the row.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("check");
        // Times are read from decimal text, so the number 1234 counts as 0. The micros "7" beside
        // it is read properly, which shows that one bad field does not spoil the entry.
        QTest::newRow("published as a number")
            << QByteArray(R"({"items":[{"id":"a","published":1234,"micros":"7"}]})") << QStringLiteral("published 0");
        QTest::newRow("micros as a number")
            << QByteArray(R"({"items":[{"id":"a","published":"5","micros":7000000}]})") << QStringLiteral("micros 0");
        QTest::newRow("prunedBefore as a number") << QByteArray(R"({"prunedBefore":99})")
                                                  << QStringLiteral("prunedBefore 0");
        QTest::newRow("id published as a number") << QByteArray(R"({"ids":[{"id":"a","published":5,"state":"shown"}]})")
                                                  << QStringLiteral("record 0");
        // State names are matched exactly: "Shown" with a capital is not "shown" and falls back to
        // pending, just as the unknown kind becomes Other.
        QTest::newRow("unknown kind and state")
            << QByteArray(R"({"items":[{"id":"a","kind":"poll","state":"Shown"}]})") << QStringLiteral("other pending");
        QTest::newRow("empty ids passed over") << QByteArray(R"({"items":[{"id":""}],"ids":[{"id":""}]})")
                                               << QStringLiteral("empty");
        // b exists as a record only and x not at all, so a is what remains of the history. The
        // current id b is emptied for the same reason.
        QTest::newRow("history and current of unknown entries")
            << QByteArray(R"({"items":[{"id":"a","published":"1"}],"ids":[{"id":"b"}],"history":["b","a","x"],"current":"b"})")
            << QStringLiteral("history a");
        // The first copy under "items" wins with its text "hi", and the record for the same id is
        // dropped, so that no id is held in both places.
        QTest::newRow("id under items and ids")
            << QByteArray(R"({"items":[{"id":"a","text":"hi"},{"id":"a","text":"again"}],"ids":[{"id":"a","state":"shown"}]})")
            << QStringLiteral("one entry");
        // c has the earliest time; a and b share time 2 and are ordered by id. Readers of the
        // queue can therefore count on the order even after a file was rearranged.
        QTest::newRow("sorted on reading")
            << QByteArray(R"({"items":[{"id":"b","published":"2"},{"id":"c","published":"1"},{"id":"a","published":"2"}]})")
            << QStringLiteral("order c a b");
    }
    void storedFormReadsWhatItCan()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, check);
        const CommentQueue q = commentqueue::fromJson(QJsonDocument::fromJson(json).object());
        // Holds for every row, including those that leave no entries, since the index is not part
        // of the file and has to be rebuilt while reading.
        QVERIFY(indexSound(q));
        if (check == QLatin1String("published 0")) {
            QCOMPARE(q.items.first().message.published, qint64(0));
            QCOMPARE(q.items.first().message.micros, qint64(7));
        } else if (check == QLatin1String("micros 0")) {
            QCOMPARE(q.items.first().message.published, qint64(5));
            QCOMPARE(q.items.first().message.micros, qint64(0));
        } else if (check == QLatin1String("prunedBefore 0")) {
            QCOMPARE(q.prunedBefore, qint64(0));
        } else if (check == QLatin1String("record 0")) {
            QCOMPARE(q.ids.value(QStringLiteral("a")), (CommentQueue::IdRecord{State::Shown, 0, 0}));
        } else if (check == QLatin1String("other pending")) {
            QCOMPARE(q.items.first().message.kind, CommentMessage::Kind::Other);
            QCOMPARE(q.items.first().state, State::Pending);
        } else if (check == QLatin1String("empty")) {
            QCOMPARE(q, CommentQueue());
        } else if (check == QLatin1String("history a")) {
            QCOMPARE(q.history, QStringList{"a"});
            QVERIFY(q.current.isEmpty());
            QVERIFY(q.ids.contains(QStringLiteral("b")));
        } else if (check == QLatin1String("one entry")) {
            QCOMPARE(queueIds(q), QStringList{"a"});
            QCOMPARE(q.items.first().message.text, QStringLiteral("hi"));
            QVERIFY(q.ids.isEmpty());
        } else if (check == QLatin1String("order c a b")) {
            QCOMPARE(queueIds(q), (QStringList{"c", "a", "b"}));
        } else {
            // A row whose `check` matches no branch would otherwise pass without testing anything.
            QFAIL("unknown check");
        }
    }

    // Equality leaves the index out.
    void equalityIgnoresTheIndex()
    {
        CommentQueue a = filled(3);
        CommentQueue b = a;
        // Only the index differs now. It can be derived from the entries, so two queues with the
        // same content must compare equal without it.
        b.index.clear();
        QCOMPARE(a, b);
        // The counterpart: a single extra id in the history is a real difference, so the
        // comparison does not simply answer true.
        b.history.append(QStringLiteral("m0"));
        QVERIFY(!(a == b));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCommentQueue)
#include "tst_commentqueue.moc"
