// The comment inputs' tile badge and texts: the badge text and colour for
// every status and mode, the waiting count that leaves blocked and banned
// entries out, the filter labels and the status text of unknown values.
#include "comments/commentqueue.h"
#include "engine/model/inputitem.h"
#include "ui/comments/commentui.h"

#include <QColor>
#include <QTest>

using namespace tolv;

// The entries column of the badge table holds whole queues. QTest stores column values by meta
// type, so the list type is declared here, at global scope as the macro requires.
Q_DECLARE_METATYPE(QList<tolv::CommentQueue::Entry>)

namespace {

// The expected colours are spelled out instead of being read from the UI code, so changing a badge
// colour there makes these rows fail.
const QColor kGreen(60, 210, 110);
const QColor kAmber(224, 176, 30);
const QColor kRed(255, 45, 61);
const QColor kGrey(154, 161, 169);

// Sets just what the waiting count can depend on. Pending is the default state, so a row names a
// state only where it is the exception.
CommentQueue::Entry entry(const QString& id, bool blocked, bool banned,
                          CommentQueue::State state = CommentQueue::State::Pending)
{
    CommentQueue::Entry e;
    e.message.id = id;
    e.state = state;
    e.blocked = blocked;
    e.banned = banned;
    return e;
}

} // namespace

class TestCommentUi : public QObject {
    Q_OBJECT

private slots:
    void badge_data();
    void badge();
    void texts();
};

void TestCommentUi::badge_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<CommentQueue::Entry>>("entries");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");

    // Enums travel through the table as ints. That lets a row carry a number with no enumerator
    // behind it; badge() casts it back.
    const int chat = int(CommentMode::Chat);
    const int superChat = int(CommentMode::SuperChat);
    const int connected = int(CommentStatus::Connected);
    const QList<CommentQueue::Entry> none;
    QTest::newRow("chat major") << connected << chat << int(CommentFilter::Major) << none
                                << QStringLiteral("실시간 · 주요") << kGreen;
    QTest::newRow("chat superchat") << connected << chat << int(CommentFilter::SuperChat) << none
                                    << QStringLiteral("실시간 · 슈퍼챗") << kGreen;
    QTest::newRow("chat all") << connected << chat << int(CommentFilter::All) << none
                              << QStringLiteral("실시간 · 전체") << kGreen;
    QTest::newRow("superchat empty") << connected << superChat << 0 << none << QStringLiteral("0개 대기") << kGreen;
    // b is blocked, c is banned and e has already been shown, so of the five entries a and d
    // remain and the badge reads 2.
    QTest::newRow("superchat blocked and banned not counted")
        << connected << superChat << 0
        << QList<CommentQueue::Entry>{entry("a", false, false), entry("b", true, false), entry("c", false, true),
                                      entry("d", false, false), entry("e", false, false, CommentQueue::State::Shown)}
        << QStringLiteral("2개 대기") << kGreen;
    // From here on the input is not connected, and the expected text names the status alone, with
    // neither a count nor a filter in it.
    QTest::newRow("needs consent") << int(CommentStatus::NeedsConsent) << superChat << 0 << none
                                   << QStringLiteral("약관 동의 필요") << kAmber;
    QTest::newRow("waiting for live") << int(CommentStatus::WaitingForLive) << superChat << 0 << none
                                      << QStringLiteral("라이브 대기 중") << kAmber;
    QTest::newRow("connecting") << int(CommentStatus::Connecting) << chat << 0 << none
                                << QStringLiteral("연결 중") << kAmber;
    QTest::newRow("quota") << int(CommentStatus::QuotaExceeded) << chat << 0 << none
                           << QStringLiteral("할당량 초과") << kRed;
    QTest::newRow("error") << int(CommentStatus::Error) << chat << 0 << none << QStringLiteral("오류") << kRed;
    // 42 becomes a CommentStatus by cast in badge(). The expected result is the same text and red
    // as in the Error row, so an unknown status never passes for a working one.
    QTest::newRow("unknown status") << 42 << chat << 0 << none << QStringLiteral("오류") << kRed;
    QTest::newRow("not configured") << int(CommentStatus::NotConfigured) << chat << 0 << none
                                    << QStringLiteral("YouTube 연결 준비 중") << kGrey;
    QTest::newRow("not connected") << int(CommentStatus::NotConnected) << superChat << 0 << none
                                   << QStringLiteral("연결 안 됨") << kGrey;
}

void TestCommentUi::badge()
{
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(int, filter);
    QFETCH(QList<CommentQueue::Entry>, entries);
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    InputItem input;
    input.type = InputType::Comments;
    input.comments.status = CommentStatus(status);
    input.comments.mode = CommentMode(mode);
    input.comments.filter = CommentFilter(filter);
    input.comments.queue.items = entries;
    // The entries were assigned straight to the list, not added through an engine, so the queue is
    // reindexed before the badge code reads it.
    commentqueue::reindex(input.comments.queue);

    // A default QColor is invalid and equals none of the expected colours, so the comparison also
    // proves that tileBadge wrote to its out parameter.
    QColor seen;
    QCOMPARE(ui::commentui::tileBadge(input, &seen), text);
    QCOMPARE(seen, colour);
    QCOMPARE(seen.alpha(), 255);
    // The kit's badge service answers the same.
    QColor kit;
    QCOMPARE(ui::commentui::tileBadges().tileBadge(input, &kit), text);
    QCOMPARE(kit, colour);
}

void TestCommentUi::texts()
{
    QCOMPARE(ui::commentui::filterLabel(CommentFilter::All), QStringLiteral("전체"));
    QCOMPARE(ui::commentui::filterLabel(CommentFilter::Major), QStringLiteral("주요"));
    QCOMPARE(ui::commentui::filterLabel(CommentFilter::SuperChat), QStringLiteral("슈퍼챗"));
    // A filter value outside the enum gets the same label as All.
    QCOMPARE(ui::commentui::filterLabel(CommentFilter(9)), QStringLiteral("전체"));
    // Compares the opening words alone, so the rest of the explanation can be reworded without
    // touching this test.
    QVERIFY(ui::commentui::majorRuleText().startsWith(QStringLiteral("YouTube API에는 '인기 채팅' 순위가 없어")));
    CommentSettings settings;
    settings.status = CommentStatus(-1);
    QCOMPARE(ui::commentui::statusText(settings), QStringLiteral("오류"));
    settings.status = CommentStatus::Connected;
    // The status text of a connected input is a plain "연결됨", while its badge shows the filter or
    // the waiting count instead.
    QCOMPARE(ui::commentui::statusText(settings), QStringLiteral("연결됨"));
}

QTEST_MAIN(TestCommentUi)
#include "tst_commentui.moc"
