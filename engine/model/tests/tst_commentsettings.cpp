// The comment record's names and parsers and the video id inside a link.
#include "engine/model/commentsettings.h"

#include <QTest>

using namespace tolv;

class TestCommentSettings : public QObject {
    Q_OBJECT

private slots:
    void namesAndParsers()
    {
        QCOMPARE(comments::modeName(CommentMode::Chat), QStringLiteral("Chat"));
        // Numbers outside an enum still get a name, and the fallback differs: SuperChat for the
        // mode, All for the filter and Error for the status.
        QCOMPARE(comments::modeName(CommentMode(7)), QStringLiteral("SuperChat"));
        QCOMPARE(comments::filterName(CommentFilter(9)), QStringLiteral("All"));
        QCOMPARE(comments::statusName(CommentStatus(9)), QStringLiteral("Error"));
        CommentMode mode = CommentMode::SuperChat;
        QVERIFY(comments::parseMode(QStringLiteral(" livechat "), &mode));
        QCOMPARE(mode, CommentMode::Chat);
        // The mode holds Chat from the parse above, so the change to SuperChat shows that the
        // value was stored. The plural is a second word for this mode, while the plural Chats is
        // refused below and leaves the output at Chat.
        QVERIFY(comments::parseMode(QStringLiteral("SUPERCHATS"), &mode));
        QCOMPARE(mode, CommentMode::SuperChat);
        mode = CommentMode::Chat;
        QVERIFY(!comments::parseMode(QStringLiteral("Chats"), &mode));
        QCOMPARE(mode, CommentMode::Chat);
        CommentFilter filter = CommentFilter::All;
        QVERIFY(comments::parseFilter(QStringLiteral(" superchat"), &filter));
        QCOMPARE(filter, CommentFilter::SuperChat);
        QVERIFY(!comments::parseFilter(QStringLiteral("Everything"), &filter));
        QCOMPARE(filter, CommentFilter::SuperChat);
    }

    // An empty id in the second column means that no video is found. An id has eleven characters,
    // and the rows with ten and twelve keep a bare text of another length from passing as one.
    void videoIdFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        const QString id = QStringLiteral("dQw4w9WgXcQ");
        QTest::newRow("bare id") << QStringLiteral("  %1 ").arg(id) << id;
        QTest::newRow("short link with more path and query")
            << QStringLiteral("https://youtu.be/%1/extra?t=5").arg(id) << id;
        QTest::newRow("short link without scheme") << QStringLiteral("youtu.be/%1").arg(id) << id;
        QTest::newRow("v query item") << QStringLiteral("https://www.youtube.com/watch?feature=x&v=%1").arg(id) << id;
        QTest::newRow("sub-domain") << QStringLiteral("https://m.youtube.com/watch?v=%1").arg(id) << id;
        QTest::newRow("live path") << QStringLiteral("youtube.com/live/%1?si=abc").arg(id) << id;
        QTest::newRow("shorts path") << QStringLiteral("https://www.youtube.com/shorts/%1").arg(id) << id;
        QTest::newRow("embed path") << QStringLiteral("https://www.youtube.com/embed/%1/more").arg(id) << id;
        QTest::newRow("v path") << QStringLiteral("https://www.youtube.com/v/%1").arg(id) << id;
        // The words in front of the id, such as live, are matched with their exact case.
        QTest::newRow("path prefix case matters") << QStringLiteral("https://www.youtube.com/LIVE/%1").arg(id)
                                                  << QString();
        QTest::newRow("v of another length") << QStringLiteral("https://www.youtube.com/watch?v=abc") << QString();
        // Once the link has a v item, that item decides: short isn't an id, and the good id in the
        // path isn't used in its place.
        QTest::newRow("v wins over the path") << QStringLiteral("https://www.youtube.com/live/%1?v=short").arg(id)
                                              << QString();
        QTest::newRow("other host") << QStringLiteral("https://example.com/watch?v=%1").arg(id) << QString();
        // The text ends in youtube.com but isn't a sub-domain of it. The host must be equal or
        // have a dot in front, so a plain test of the ending would let this row through.
        QTest::newRow("look-alike host") << QStringLiteral("https://notyoutube.com/watch?v=%1").arg(id) << QString();
        QTest::newRow("ten characters") << QStringLiteral("dQw4w9WgXc") << QString();
        QTest::newRow("twelve characters") << QStringLiteral("dQw4w9WgXcQQ") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void videoIdFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QCOMPARE(comments::videoIdFromText(text), id);
    }
};

QTEST_GUILESS_MAIN(TestCommentSettings)
#include "tst_commentsettings.moc"
