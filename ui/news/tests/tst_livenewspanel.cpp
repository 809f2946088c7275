// The live articles panel offscreen against a fake article service on this
// machine's address that is not loopback, driven with real clicks and keys:
// when it asks and with what, the rows and meta lines it shows, its status
// texts after answers and failures, selection and scroll across a refresh,
// the context menu and the hint line. The request runs on the outside-fetch
// thread and its answer is read on a reading thread; the panel and the fake
// service are on the test's thread.
#include "i18n/languages.h"
#include "platform/net/tests/httppeer.h"
#include "ui/news/livenewspanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

using namespace tolv;
using tolv::test::HttpPeer;

namespace {

// The second line of the status label after an answer or a failure; the text shown while a request
// runs comes without it. It is compared exactly, so a change of the panel's wording has to be made
// here too.
const QString kNotice = QStringLiteral("제목은 각 언론사의 것입니다. 송출 전에 확인하세요.");

// Builds the service's answer with `count` articles numbered from 1, so article i lands in row i -
// 1. answer(3) gives the titles "기사 1" to "기사 3", timed 09:01 to 09:03.
QByteArray answer(int count, int comments = 12345, const QString& prefix = QStringLiteral("기사"))
{
    QJsonArray items;
    for (int i = 1; i <= count; ++i) {
        QJsonObject item{{"title", QStringLiteral("%1 %2").arg(prefix).arg(i)},
                         {"press", QStringLiteral("연합")},
                         {"section", QStringLiteral("경제")},
                         {"time", QStringLiteral("2025-03-01 09:%1").arg(i % 60, 2, 10, QLatin1Char('0'))},
                         {"comments", comments}};
        // Article 2 has no address, which gives the menu test a row (row 1) whose open entry must
        // be disabled.
        if (i != 2)
            item.insert("url", QStringLiteral("https://news.example/%1").arg(i));
        items.append(item);
    }
    // The total does not follow `count`: it is a number large enough to need a thousands
    // separator, so three rows still read "오늘 1,234건" in the status.
    return QJsonDocument(QJsonObject{{"items", items}, {"total", 1234}}).toJson();
}

// Records the addresses given to the system's browser.
class Browser : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The desktop services call this through the meta-object by the name "open", so it has to stay
    // a slot with that name; the compiler would not notice a rename.
    void open(const QUrl& url) { opened.append(url); }
};

// The menu that opens from a zero-time timer, answered by `answer`.
void onMenu(std::function<void(QMenu*)> answer)
{
    // Call this before contextMenuAt. The timer fires inside the event loop the menu runs while it
    // is open, so the callback is done by the time contextMenuAt returns and the checks after it
    // can read what it stored. With no menu it fires at the next turn of the test's own loop and
    // hands over a null pointer.
    QTimer::singleShot(0, [answer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        answer(menu);
        // Triggering an entry from code leaves the menu open; closing it ends the menu's loop and
        // lets the test go on.
        if (menu)
            menu->close();
    });
}

// One panel with its own service for one test. The order of the members matters: the child
// pointers and the spy are built from the panel and so come after it, and the panel is destroyed
// before the token and the peer that its requests use.
struct Rig {
    QHostAddress lan = tolv::test::lanAddress();
    HttpPeer peer;
    QByteArray token = "panel-token";
    ui::LiveNewsPanel panel;
    // The children are looked up by object name, so these names are part of what the tests rely
    // on: a renamed child leaves a null pointer here.
    QListWidget* list = panel.findChild<QListWidget*>(QStringLiteral("liveNewsList"));
    QLabel* status = panel.findChild<QLabel*>(QStringLiteral("liveNewsStatus"));
    QLabel* hint = panel.findChild<QLabel*>(QStringLiteral("liveNewsHint"));
    QLineEdit* search = panel.findChild<QLineEdit*>(QStringLiteral("liveNewsSearch"));
    QComboBox* section = panel.findChild<QComboBox*>(QStringLiteral("liveNewsSection"));
    // Counts finished attempts, not only good lists: the tests wait on it after a 503, an
    // oversized answer and a missing token as well.
    QSignalSpy changed{&panel, &ui::LiveNewsPanel::listChanged};

    Rig()
    {
        peer.set("/svc/api/news", HttpPeer::Answer::ok(answer(3)));
        // The panel is given a function instead of the token itself, so clearing `token` signs the
        // rig out for the next request. The function holds `this`, so a Rig has to stay where it
        // was built.
        panel.setService(QUrl(peer.url(lan, "/svc")), [this] { return token; });
        panel.resize(400, 600);
    }

    // Shows the panel and waits for its first answer.
    bool showAndWait()
    {
        // Waits for a count of at least one, which is met at once if an answer has come before;
        // use it for the first showing and answered() from then on.
        panel.show();
        return QTest::qWaitFor([this] { return changed.count() >= 1; }, 20000);
    }
    // Waits for the next answer after `before`.
    bool answered(int before) { return QTest::qWaitFor([&] { return changed.count() > before; }, 20000); }
    // Reads the query out of the request line. "GET /svc/api/news?sort=latest&limit=40 HTTP/1.1"
    // split at the blanks has the path with its query at position 1; value() gives an empty query
    // instead of an assertion when nothing was received.
    QUrlQuery lastQuery() const
    {
        const QByteArray line = peer.lastHead().left(peer.lastHead().indexOf("\r\n"));
        return QUrlQuery(QUrl(QString::fromLatin1(line.split(' ').value(1))).query());
    }
    // The rows keep their texts in item data: the title under UserRole + 1 and the meta line under
    // UserRole + 2. The row must exist.
    QString meta(int row) const { return list->item(row)->data(Qt::UserRole + 2).toString(); }
    // The clock time as the status writes it. Call it right after the answer, so that both name
    // the same minute.
    QString received() const { return QTime::currentTime().toString(QStringLiteral("HH:mm")); }
    // Rectangles of rows are in viewport coordinates, hence the click on the viewport and not on
    // the list. The row has to be scrolled into view.
    void clickRow(int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Sends the event directly, so the call returns only when the panel has handled it, the menu
    // included. `pos` is in viewport coordinates.
    void contextMenuAt(const QPoint& pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &event);
    }
};

} // namespace

// The tests share no rig, but they do share the installed language, the default locale and the
// clipboard. They run in the order declared here; helpers() switches the language and puts Korean
// back, which the texts of the later tests need.
class LiveNewsPanelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void helpers();
    void asksOnlyWhileShown();
    void sortSectionAndSearch();
    void rankedMetaLines();
    void statusTexts();
    void anAnswerThatIsNotTheListFails_data();
    void anAnswerThatIsNotTheListFails();
    void signedOut();
    void selectionAndScrollSurviveARefresh();
    void choosingAndTheMenu();
    void flashAndHint();
    void rowHeights();
};

void LiveNewsPanelTest::initTestCase()
{
    // The expected texts hold grouped numbers such as 1,234 and 12,345. A fixed default locale
    // keeps text formatted through it from following the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs before each test and each data row, so without a usable address they are all reported as
// skipped instead of failing in the rig.
void LiveNewsPanelTest::init()
{
    if (tolv::test::lanAddress().isNull())
        QSKIP("this machine has no address besides loopback");
}

void LiveNewsPanelTest::helpers()
{
    QVERIFY(ui::liveNewsAvailable()); // Korean until a catalogue is installed
    QCOMPARE(ui::liveNewsSectionName(QStringLiteral("정치")), QStringLiteral("정치"));
    QCOMPARE(ui::liveNewsSectionName(QStringLiteral("스포츠")), QStringLiteral("스포츠"));
    QVERIFY(ui::liveNewsToggleStyle().startsWith(QStringLiteral("QPushButton:checked { background: #2a6dc0;")));
    QVERIFY(i18n::install(QStringLiteral("en")));
    QVERIFY(!ui::liveNewsAvailable());
    QCOMPARE(ui::liveNewsSectionName(QStringLiteral("경제")), QStringLiteral("Economy"));
    // Korean has to be back before the panel below is built, as its title is checked in Korean.
    QVERIFY(i18n::install(QStringLiteral("ko")));
    QVERIFY(ui::liveNewsAvailable());
    ui::LiveNewsPanel panel;
    QCOMPARE(panel.title(), QStringLiteral("실시간 기사"));
    QVERIFY(panel.sizeHint().width() >= 380);
    QVERIFY(!panel.serviceBase().isValid()); // no ticker sources, no service of its own
}

void LiveNewsPanelTest::asksOnlyWhileShown()
{
    Rig rig;
    // With a period of 10 ms a timer that ran while hidden would have about ten chances to ask
    // during the wait.
    rig.panel.setIntervalMs(10);
    QTest::qWait(100);
    QCOMPARE(rig.peer.requests(), 0); // never shown
    rig.peer.set("/svc/api/news", HttpPeer::Answer::none());
    // A long period leaves showing the panel as the only cause of a request, so the exact counts
    // below hold. The answer set before it leaves that request open.
    rig.panel.setIntervalMs(60000);
    rig.panel.show();
    QTRY_COMPARE(rig.peer.requests(), 1);
    QCOMPARE(rig.status->text(), QStringLiteral("받는 중..."));
    // Showing it again while that request runs sends none.
    rig.panel.hide();
    rig.panel.show();
    QTest::qWait(100);
    QCOMPARE(rig.peer.requests(), 1);
    // The request carries the token, asks for JSON and names the product.
    const QByteArray head = rig.peer.lastHead();
    // The line ends on both sides make the whole header match, not a part of a longer one; the
    // user agent is checked up to the slash only, as a version follows.
    QVERIFY(head.contains("\r\nAuthorization: Bearer panel-token\r\n"));
    QVERIFY(head.contains("\r\nAccept: application/json\r\n"));
    QVERIFY(head.contains("\r\nUser-Agent: ZEVO/"));
    // Hidden, the timer sends nothing.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(answer(1)));
    rig.panel.hide();
    rig.panel.setIntervalMs(10);
    QTest::qWait(100);
    QCOMPARE(rig.peer.requests(), 1);
    // Shown, it asks at once and then on its period.
    rig.panel.show();
    // Three are the unanswered first request, the one sent on showing and at least one from the
    // timer.
    QTRY_VERIFY(rig.peer.requests() >= 3);
}

void LiveNewsPanelTest::sortSectionAndSearch()
{
    Rig rig;
    QVERIFY(rig.showAndWait());
    QUrlQuery query = rig.lastQuery();
    // The defaults: newest first and 40 articles. A filter that is not set is left out of the
    // query altogether, not sent empty.
    QCOMPARE(query.queryItemValue("sort"), QStringLiteral("latest"));
    QVERIFY(!query.hasQueryItem("section"));
    QVERIFY(!query.hasQueryItem("q"));
    QCOMPARE(query.queryItemValue("limit"), QStringLiteral("40"));

    // The count is taken before the click. Taken after it, an answer that had already come would
    // be counted in and the wait would run out.
    int before = rig.changed.count();
    QTest::mouseClick(rig.panel.findChild<QPushButton*>(QStringLiteral("liveNewsComments")), Qt::LeftButton);
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.lastQuery().queryItemValue("sort"), QStringLiteral("comments"));
    QCOMPARE(rig.panel.sort(), QStringLiteral("comments"));

    // A section chosen in the combo box, then all of them again.
    before = rig.changed.count();
    rig.section->setFocus();
    // One step down from "all sections" at index 0 reaches the first real section.
    QTest::keyClick(rig.section, Qt::Key_Down);
    QVERIFY(rig.answered(before));
    // The name travels percent-encoded, so it is compared fully decoded.
    QCOMPARE(rig.lastQuery().queryItemValue("section", QUrl::FullyDecoded), QStringLiteral("정치"));
    before = rig.changed.count();
    // This section has a name in helpers() but no entry in the combo box, so the panel falls back
    // to all sections and asks without one.
    rig.panel.setSection(QStringLiteral("스포츠"));
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.section->currentIndex(), 0);
    QCOMPARE(rig.section->currentText(), QStringLiteral("전체 분야"));
    QVERIFY(!rig.lastQuery().hasQueryItem("section"));

    // Typing asks nothing until Enter; clearing asks at once.
    const int requests = rig.peer.requests();
    QTest::keyClicks(rig.search, QStringLiteral("chips"));
    QTest::qWait(100);
    QCOMPARE(rig.peer.requests(), requests);
    before = rig.changed.count();
    QTest::keyClick(rig.search, Qt::Key_Return);
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.lastQuery().queryItemValue("q", QUrl::FullyDecoded), QStringLiteral("chips"));
    before = rig.changed.count();
    rig.search->clear();
    QVERIFY(rig.answered(before));
    QVERIFY(!rig.lastQuery().hasQueryItem("q"));
    // The field takes 40 characters: of 50 typed the last ten are dropped.
    QTest::keyClicks(rig.search, QString(50, QLatin1Char('x')));
    QCOMPARE(rig.search->text().size(), 40);
    // setQuery asks once.
    before = rig.peer.requests();
    // `before` now counts requests, not answers. The count is checked again after a pause, since
    // the first check passes as soon as one request is in and would miss a second sent for the
    // same change.
    rig.panel.setQuery(QStringLiteral("국회"));
    QTRY_COMPARE(rig.peer.requests(), before + 1);
    QTest::qWait(100);
    QCOMPARE(rig.peer.requests(), before + 1);
}

void LiveNewsPanelTest::rankedMetaLines()
{
    Rig rig;
    QVERIFY(rig.showAndWait());
    QCOMPARE(rig.list->count(), 3);
    // Only the clock time of "2025-03-01 09:01" is shown. In the newest-first order the line has
    // neither a rank nor the number of comments.
    QCOMPARE(rig.meta(0), QStringLiteral("09:01 · 연합 · 경제"));
    QCOMPARE(rig.list->item(0)->data(Qt::UserRole + 1).toString(), QStringLiteral("기사 1"));
    QCOMPARE(rig.list->item(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("기사 1"));
    QCOMPARE(rig.list->item(0)->toolTip(), QStringLiteral("기사 1\n연합"));
    const int before = rig.changed.count();
    rig.panel.setSort(QStringLiteral("comments"));
    QVERIFY(rig.answered(before));
    // Sorted by comments, row 1 is second place, and the comment count is added with its
    // separator.
    QCOMPARE(rig.meta(1), QStringLiteral("2위 · 09:02 · 연합 · 경제 · 댓글 12,345"));
}

// The steps build on each other: the list and the time of the one good answer are what the later
// failures have to go on naming.
void LiveNewsPanelTest::statusTexts()
{
    Rig rig;
    // A failure before any answer shows the error alone.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok("down", 503));
    QVERIFY(rig.showAndWait());
    QCOMPARE(rig.status->text(), QStringLiteral("HTTP 503\n") + kNotice);
    // A good answer.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(answer(3)));
    int before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    // Kept for the failures below, whose status gives the time of the last good list and not their
    // own.
    const QString at = rig.received();
    QCOMPARE(rig.status->text(), QStringLiteral("%1 받음 · 오늘 1,234건\n").arg(at) + kNotice);
    // A failure after it keeps the rows and names the earlier list.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(R"({"error":"upstream"})", 502));
    before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.list->count(), 3);
    // A 502 with the service's JSON error is put in words, while the plain text 503 above showed
    // only its number.
    QCOMPARE(rig.status->text(), QStringLiteral("지난 목록 (%1): 기사 서비스가 답하지 않습니다\n").arg(at) + kNotice);
    // An answer past the cap is a failure too.
    HttpPeer::Answer huge = HttpPeer::Answer::unsized(QByteArray(int(ui::LiveNewsPanel::kMaxBytes) + 10, ' '));
    // The body is ten bytes past kMaxBytes, which the message below gives as 1048576 bytes.
    rig.peer.set("/svc/api/news", huge);
    before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.status->text(),
             QStringLiteral("지난 목록 (%1): larger than 1048576 bytes\n").arg(at) + kNotice);
    // A good answer without articles.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(R"({"items":[],"total":0})"));
    before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    // An empty list is a good answer, so it replaces the rows, where the failures above kept them.
    QCOMPARE(rig.list->count(), 0);
    QCOMPARE(rig.status->text(), QStringLiteral("%1 받음 · 맞는 기사가 없습니다\n").arg(rig.received()) + kNotice);
    // The service's own stale flag.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(R"({"items":[{"title":"a"}],"total":1,"stale":true})"));
    before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.status->text(),
             QStringLiteral("%1 받음 · 오늘 1건 (기사 서비스의 지난 목록)\n").arg(rig.received()) + kNotice);
}

void LiveNewsPanelTest::anAnswerThatIsNotTheListFails_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("a web page") << QByteArray("<!doctype html><html><head><title>Portal</title></head></html>");
    QTest::newRow("an empty object") << QByteArray("{}");
    QTest::newRow("items not a list") << QByteArray(R"({"items":{"title":"a"}})");
}

// The answers carry status 200 all the same: it is the body that makes them failures, and the
// status text then falls back to the code.
void LiveNewsPanelTest::anAnswerThatIsNotTheListFails()
{
    QFETCH(QByteArray, body);
    Rig rig;
    // Before any list: the failure alone.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::typed(body, "text/html"));
    QVERIFY(rig.showAndWait());
    QCOMPARE(rig.list->count(), 0);
    QCOMPARE(rig.status->text(), QStringLiteral("HTTP 200\n") + kNotice);
    // After a good list: that list, named as the earlier one.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(answer(3)));
    int before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    const QString at = rig.received();
    // The same body without the web page type, so the content alone has to be enough to refuse it.
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(body));
    before = rig.changed.count();
    rig.panel.refresh();
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.list->count(), 3);
    QCOMPARE(rig.status->text(), QStringLiteral("지난 목록 (%1): HTTP 200\n").arg(at) + kNotice);
}

void LiveNewsPanelTest::signedOut()
{
    Rig rig;
    QVERIFY(rig.showAndWait());
    const QString at = rig.received();
    rig.token.clear();
    const int before = rig.changed.count();
    const int requests = rig.peer.requests();
    // Without a token the panel reports back within this call, so the count is compared without
    // waiting.
    rig.panel.refresh();
    QCOMPARE(rig.changed.count(), before + 1); // at once, nothing sent
    QCOMPARE(rig.peer.requests(), requests);
    QCOMPARE(rig.list->count(), 3);
    QCOMPARE(rig.status->text(), QStringLiteral("지난 목록 (%1): ZEVO에 로그인하면 받습니다\n").arg(at) + kNotice);
    // Without any list the text stands alone.
    Rig fresh;
    // Cleared before the panel is shown, because showing it asks at once.
    fresh.token.clear();
    fresh.panel.show();
    QCOMPARE(fresh.changed.count(), 1);
    QCOMPARE(fresh.status->text(), QStringLiteral("ZEVO에 로그인하면 받습니다\n") + kNotice);
    QCOMPARE(fresh.peer.requests(), 0);
}

void LiveNewsPanelTest::selectionAndScrollSurviveARefresh()
{
    Rig rig;
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(answer(30)));
    // Thirty rows in a low window give the list something to scroll; the check of the bar's
    // maximum below makes sure of it.
    rig.panel.resize(400, 400);
    QVERIFY(rig.showAndWait());
    QCOMPARE(rig.list->count(), 30);
    QScrollBar* bar = rig.list->verticalScrollBar();
    QVERIFY(bar->maximum() > 100);
    bar->setValue(bar->maximum() / 2);
    const int scroll = bar->value();
    // The row under a point near the top of the scrolled view. Being above 0 rules out both the
    // first row and the -1 for no row at all.
    const int row = rig.list->indexAt(QPoint(20, 40)).row();
    QVERIFY(row > 0);
    rig.clickRow(row);
    QCOMPARE(rig.list->currentRow(), row);
    // The click itself must not scroll, or the comparison after the refresh would start from a
    // wrong position.
    QCOMPARE(bar->value(), scroll);
    // The same articles, one more on top: the selection follows the title.
    QJsonObject root = QJsonDocument::fromJson(answer(30)).object();
    QJsonArray items = root.value("items").toArray();
    items.prepend(QJsonObject{{"title", "맨 위 기사"}});
    root.insert("items", items);
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(QJsonDocument(root).toJson()));
    // Read before the reload, while `row` still means this article; afterwards it is one row
    // further down.
    const QString title = rig.list->item(row)->data(Qt::UserRole + 1).toString();
    const int before = rig.changed.count();
    QTest::mouseClick(rig.panel.findChild<QToolButton*>(QStringLiteral("liveNewsReload")), Qt::LeftButton);
    QVERIFY(rig.answered(before));
    QCOMPARE(rig.list->count(), 31);
    QCOMPARE(rig.list->currentRow(), row + 1);
    QCOMPARE(rig.list->currentItem()->data(Qt::UserRole + 1).toString(), title);
    QVERIFY(rig.list->currentItem()->isSelected());
    QCOMPARE(bar->value(), scroll);
}

void LiveNewsPanelTest::choosingAndTheMenu()
{
    Rig rig;
    QVERIFY(rig.showAndWait());
    QSignalSpy chosen(&rig.panel, &ui::LiveNewsPanel::articleChosen);
    rig.clickRow(2);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).value<news::LiveArticle>().title, QStringLiteral("기사 3"));
    rig.list->setFocus();
    // Making a row current chooses nothing by itself: the count of two below is the click and the
    // Return key.
    rig.list->setCurrentRow(0);
    QTest::keyClick(rig.list, Qt::Key_Return);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.last().at(0).value<news::LiveArticle>().title, QStringLiteral("기사 1"));

    Browser browser;
    // Takes over https addresses for this test, so that no real browser opens. `browser` is a
    // local, so the handler has to be removed again before the end.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    // Row 1 has no address: its open entry is disabled; copying works.
    QStringList texts;
    bool openEnabled = true;
    onMenu([&](QMenu* menu) {
        QVERIFY(menu);
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == QStringLiteral("기사 열기 (브라우저)"))
                openEnabled = action->isEnabled();
        }
        // The entries are reached by position: 0 puts the article into the edited item, 1 copies
        // its title, 2 opens it.
        menu->actions().at(1)->trigger();
    });
    rig.contextMenuAt(rig.list->visualItemRect(rig.list->item(1)).center());
    QCOMPARE(texts, (QStringList{QStringLiteral("편집 중인 항목에 넣기"), QStringLiteral("제목 복사"),
                                 QStringLiteral("기사 열기 (브라우저)")}));
    QVERIFY(!openEnabled);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("기사 2"));
    // Row 0 opens in the browser; the first entry chooses.
    onMenu([](QMenu* menu) { menu->actions().at(2)->trigger(); });
    rig.contextMenuAt(rig.list->visualItemRect(rig.list->item(0)).center());
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("https://news.example/1"))});
    onMenu([](QMenu* menu) { menu->actions().at(0)->trigger(); });
    rig.contextMenuAt(rig.list->visualItemRect(rig.list->item(0)).center());
    // The third choice comes from the first entry; copying and opening chose nothing.
    QCOMPARE(chosen.count(), 3);
    // Below the last row no menu opens.
    bool opened = false;
    onMenu([&](QMenu* menu) { opened = menu != nullptr; });
    // Five pixels above the lower edge: three rows do not reach that far down in a panel 600 high.
    rig.contextMenuAt(QPoint(20, rig.list->viewport()->height() - 5));
    // With no menu there is no loop inside the call above, so the timer fires during this wait,
    // while `opened` is still alive.
    QTest::qWait(50);
    QVERIFY(!opened);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void LiveNewsPanelTest::flashAndHint()
{
    Rig rig;
    QCOMPARE(rig.hint->text(), QStringLiteral("누르면 편집 중인 항목에 들어갑니다."));
    rig.panel.setTargetHint(QStringLiteral("제목에 넣습니다"));
    QCOMPARE(rig.hint->text(), QStringLiteral("제목에 넣습니다"));
    rig.panel.flash(QStringLiteral("넣었습니다"), 300);
    QCOMPARE(rig.hint->text(), QStringLiteral("넣었습니다"));
    rig.panel.setTargetHint(QStringLiteral("다음 항목에 넣습니다"));
    // A hint set during a flash is kept back, not lost: it appears when the 300 ms are over,
    // instead of the hint from before the flash.
    QCOMPARE(rig.hint->text(), QStringLiteral("넣었습니다"));
    QTRY_COMPARE(rig.hint->text(), QStringLiteral("다음 항목에 넣습니다"));
}

void LiveNewsPanelTest::rowHeights()
{
    Rig rig;
    // The second title has 261 characters, far more than two lines of a panel 400 wide can hold,
    // so its row shows where the height stops growing.
    QJsonArray items{QJsonObject{{"title", "짧은 제목"}},
                     QJsonObject{{"title", QString(60, QChar(0xAC00)) + QStringLiteral(" ") + QString(200, QChar(0xAC00))}}};
    rig.peer.set("/svc/api/news", HttpPeer::Answer::ok(QJsonDocument(QJsonObject{{"items", items}}).toJson()));
    QVERIFY(rig.showAndWait());
    QCOMPARE(rig.list->count(), 2);
    const int one = rig.list->visualItemRect(rig.list->item(0)).height();
    const int two = rig.list->visualItemRect(rig.list->item(1)).height();
    const QFontMetrics metrics(rig.list->font());
    // Both rows have the same margins and meta line, so the difference is the title alone: one
    // line against two.
    QCOMPARE(two - one, metrics.lineSpacing()); // never more than two lines
}

QTEST_MAIN(LiveNewsPanelTest)
#include "tst_livenewspanel.moc"
