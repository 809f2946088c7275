// The comment record's pure functions: which chat lines a Chat-mode input
// shows (count, hidden lines, the delay and its bounds, the three filters,
// banned words) and the Super Chat tier colours.
#include "engine/model/commentsettings.h"

#include <QTest>

using namespace tolv;

namespace {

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

QStringList ids(const QList<CommentLine>& lines)
{
    QStringList out;
    for (const CommentLine& l : lines)
        out.append(l.message.id);
    return out;
}

} // namespace

class TestCommentSettings : public QObject {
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
        QTest::newRow("zero counts as one") << 0 << QStringList() << QStringList{"e"};
        QTest::newRow("hidden passed over") << 2 << QStringList{"e", "c"} << QStringList{"b", "d"};
    }
    void visibleChatTakesTheNewest()
    {
        QFETCH(int, lines);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, expected);
        CommentSettings settings;
        settings.lines = lines;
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
        QTest::newRow("5 s, 1 ms early") << 5 << qint64(5999) << false;
        QTest::newRow("5 s, due") << 5 << qint64(6000) << true;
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
        settings.banned = {QString(), QStringLiteral("SPAM")};
        CommentLine byAuthor = line(QStringLiteral("c"), 0);
        byAuthor.message.author = QStringLiteral("Spammer");
        CommentLine byText = line(QStringLiteral("d"), 0);
        byText.message.text = QStringLiteral("buy spam now");
        settings.chat = {line(QStringLiteral("a"), 0), line(QStringLiteral("b"), 0), byAuthor, byText};
        QCOMPARE(ids(comments::visibleChat(settings, 0)), (QStringList{"a", "b"}));
        settings.banned = {QString()};
        QCOMPARE(ids(comments::visibleChat(settings, 0)), (QStringList{"c", "d"}));
    }

    void tierColours_data()
    {
        QTest::addColumn<int>("tier");
        QTest::addColumn<bool>("sticker");
        QTest::addColumn<QString>("colour");
        QTest::newRow("1") << 1 << false << "#2a6fdb";
        QTest::newRow("2") << 2 << false << "#1fa8d6";
        QTest::newRow("3") << 3 << false << "#1eb57a";
        QTest::newRow("4") << 4 << true << "#e0b01e";
        QTest::newRow("5") << 5 << false << "#ec7c1a";
        QTest::newRow("6") << 6 << false << "#d92f86";
        QTest::newRow("7") << 7 << false << "#c8222b";
        QTest::newRow("99 takes the seventh") << 99 << false << "#c8222b";
        QTest::newRow("none") << 0 << false << "#e0b01e";
        QTest::newRow("none, sticker") << -3 << true << "#ec7c1a";
    }
    void tierColours()
    {
        QFETCH(int, tier);
        QFETCH(bool, sticker);
        QFETCH(QString, colour);
        const QColor c = comments::tierColour(tier, sticker);
        QCOMPARE(c.name(), colour);
        QCOMPARE(c.alpha(), 255);
    }
};

QTEST_GUILESS_MAIN(TestCommentSettings)
#include "tst_commentsettings.moc"
