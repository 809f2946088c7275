// The quote card editor's article import offscreen over an engine with the
// news areas, with page servers of the test on this machine's address that
// is not loopback: the address fetch filling only blank fields and its
// messages, addresses without a scheme and refused ones, the paste of
// addresses and its queue (the list's limit, lines skipped), a single fetch
// during the queue and an answer for a quote no longer shown, the article
// photo (relative to the page, and the page first when none is known), and
// live articles into the shown quote.
#include "engine/tests/enginefixture.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/outlets.h"
#include "news/core/newssettings.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/opengraph.h"
#include "news/quotes/quotemodel.h"
#include "platform/net/tests/httppeer.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/quoteeditor.h"
#include "ui/news/livenewspanel.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotecardsui.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace tolv;
using tolv::test::HttpPeer;
using ui::QuoteEditor;

namespace {

// An engine with one quote card and its editor, with the names of the
// functions the operator's windows ran.
struct Desk {
    // Holds the engine the editor works on. Members are destroyed after the destructor body, so
    // the editor deleted there goes first and does not outlive its engine.
    test::Rig rig;
    QUuid card;
    // In the order they ran, repeats included. Tests clear it just before the step whose calls
    // they count.
    QStringList sent;
    // Turns null by itself if the editor is destroyed earlier, which leaves the destructor a
    // harmless delete of null.
    QPointer<QuoteEditor> editor;

    explicit Desk(news::QuoteTemplate t = news::QuoteTemplate::Article)
    {
        card = rig.add(QStringLiteral("Card"), InputType::Quote);
        // Set before the editor opens, so that it starts on the wanted template, and before the
        // connection below, so that nothing of the setup lands in sent.
        quote().cardTemplate = t;
        // The lambda keeps this Desk's address, so a Desk has to stay where it was constructed.
        // With the engine as context object the connection ends with the engine.
        QObject::connect(&rig.engine, &Engine::functionExecuted, &rig.engine,
                         [this](const FunctionCall& call, const FunctionResult& result) {
                             // Calls of another origin and calls that failed are left out, so an
                             // exact comparison of sent speaks about successful operator edits
                             // alone.
                             if (call.origin == Origin::Operator && result.ok)
                                 sent.append(call.function);
                         });
        editor = QuoteEditor::openFor(rig.engine, card, nullptr);
        editor->finishTabs(); // the tests reach into every tab
        editor->activateWindow();
        if (!QTest::qWaitForWindowActive(editor))
            qWarning("the editor did not become active");
    }
    ~Desk() { delete editor.data(); }
    // Gives the engine's own item, not a copy, and looks it up by id on each call. Writing through
    // it runs no engine function and logs nothing in sent, which is why the tests call
    // engine.changed(true) after such writes.
    news::QuoteSettings& quote() { return rig.item(card).quote; }
    // Searches all descendants by object name and yields null for an unknown one. label() and
    // fetch() use the result unchecked, so the names given to them must exist in the editor.
    template <class T> T* find(const QString& name) const { return editor->findChild<T*>(name); }
    QString label(const QString& name) const { return find<QLabel>(name)->text(); }
    // Types the address into the field and presses its fetch button.
    void fetch(const QString& address, bool headline = false)
    {
        // Both tabs have an address field and a button of their own; the flag picks the pair and
        // has to match the card's template for the status label the test then reads.
        QLineEdit* edit = find<QLineEdit>(headline ? QStringLiteral("headlineUrl") : QStringLiteral("url"));
        edit->setText(address);
        // Goes through the real button, so a disabled one would start nothing. The call returns
        // before the page has answered; follow it with settled() or another wait.
        QTest::mouseClick(find<QPushButton>(headline ? QStringLiteral("headlineFetch") : QStringLiteral("articleFetch")),
                          Qt::LeftButton);
    }
    // Waits until no page fetch is due. The loopback pages answer at once;
    // the bound is for a busy machine, and only matters when something is
    // broken.
    bool settled()
    {
        // Both conditions are needed: the button can be enabled while the queue still holds an
        // address, as aSingleFetchDuringTheQueue() relies on. qWaitFor() runs the event loop and
        // returns at once when nothing is pending, for example after a refused address.
        return QTest::qWaitFor([&] { return find<QPushButton>(QStringLiteral("articleFetch"))->isEnabled()
                                            && editor->queuedUrls().isEmpty(); },
                               60000);
    }
    // A list of count empty quotes of the template, the first current.
    void list(int count, news::QuoteTemplate t)
    {
        // The template is kept by the settings and by each list entry, so both are written; an
        // entry left at its default could disagree with the card.
        quote().cardTemplate = t;
        quote().articles.clear();
        for (int i = 0; i < count; ++i) {
            news::QuoteContent content;
            content.cardTemplate = t;
            quote().articles.append(content);
        }
        quote().article = 0;
        rig.engine.changed(true);
    }
};

// Five tags that fill six fields, since published_time gives both date and time. The first raw
// string ends with an open quote and the second begins with the closing one, so title lands inside
// the attribute. It is not escaped: a quote or angle bracket in it would break the tag. The extra
// markup goes in at the end of the head.
QByteArray page(const QByteArray& title, const QByteArray& extra = {})
{
    return R"(<html><head><meta property="og:site_name" content="Daily News">
<meta property="og:title" content=")"
           + title + R"(">
<meta property="article:published_time" content="2026-03-05T09:41:00+09:00">
<meta property="article:section" content="Economy">
<meta property="article:author" content="Kim Haneul">)"
           + extra + "</head><body></body></html>";
}

// Encodes in memory, so no image file has to lie beside the test. The buffer is declared after the
// array it writes into and is therefore destroyed before it.
QByteArray png()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each test builds its own page server and Desk, so they can run alone or in another order. Where
// both exist the server is declared first and so outlives the editor that talks to it.
class TestQuoteImport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fetches_data();
    void fetches();
    void addresses_data();
    void addresses();
    void paste();
    void pasteIntoAFullList();
    void aSingleFetchDuringTheQueue();
    void anAnswerForAQuoteNoLongerShown();
    void articlePhoto();
    void photoBeforeAnyFetch();
    void liveArticles();

private:
    // Set once in initTestCase() and null on a machine without such an address. Tests that need a
    // page server then skip; pasteIntoAFullList() and liveArticles() run regardless, as they use
    // none.
    QHostAddress lan_;
};

void TestQuoteImport::initTestCase()
{
    // Sends standard paths to test locations, which keeps the user's own settings and library out
    // of the run. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    lan_ = test::lanAddress();
}

void TestQuoteImport::fetches_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("typed"); // headline and reporter typed first
    QTest::addColumn<bool>("full"); // every field typed first
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("headline");
    // The six are outlet, headline, author, section, date and time, all blank beforehand.
    QTest::newRow("a page") << page("Rates rise") << false << false
                            << QStringLiteral("가져왔습니다 (6 칸). 기사 사진은 별개 저작물이라 쓰지 않습니다.")
                            << "Rates rise";
    // Two of the six are taken already, the headline and the reporter, so the message counts 6 - 2
    // = 4.
    QTest::newRow("typed headline and reporter kept")
        << page("Rates rise") << true << false
        << QStringLiteral("가져왔습니다 (4 칸). 기사 사진은 별개 저작물이라 쓰지 않습니다.") << "Typed";
    // typed stays false although a headline is typed here as well: the typed checks in fetches()
    // expect the outlet from the page, while this row keeps its own.
    QTest::newRow("nothing new") << page("Rates rise") << false << true
                                 << QStringLiteral("새로 채울 칸이 없습니다 (이미 입력한 값은 바꾸지 않습니다).")
                                 << "Typed";
    // Author and section without a title or site name count as no article information, so not even
    // these two are filled.
    QTest::newRow("only author and section")
        << QByteArray(R"(<head><meta property="article:author" content="Kim">)"
                      R"(<meta property="article:section" content="Economy"></head>)")
        << false << false
        << QStringLiteral("기사 정보를 가져오지 못했습니다: 이 페이지에는 기사 정보(Open Graph)가 없습니다. 직접 입력하세요.")
        << "";
    // The empty body makes fetches() register no page, and the server answers the unknown path
    // with 404.
    QTest::newRow("404") << QByteArray() << false << false
                         << QStringLiteral("기사 정보를 가져오지 못했습니다: 페이지가 응답하지 않았습니다 (HTTP 404). "
                                           "직접 입력하세요.")
                         << "";
}

void TestQuoteImport::fetches()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, typed);
    QFETCH(bool, full);
    QFETCH(QString, message);
    QFETCH(QString, headline);
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    if (!body.isEmpty())
        peer.set("/article", HttpPeer::Answer::typed(body, "text/html; charset=utf-8"));
    Desk desk;
    if (typed || full) {
        // A field counts as typed when it is not blank, so writing the values directly stands in
        // for the keyboard.
        desk.quote().headline = QStringLiteral("Typed");
        desk.quote().source.author = QStringLiteral("Typed reporter");
    }
    if (full) {
        desk.quote().source.provider = QStringLiteral("Typed outlet");
        desk.quote().section = QStringLiteral("Typed");
        desk.quote().source.date = news::SourceDate{2020, 1, 2};
        desk.quote().time = QStringLiteral("10:00");
    }
    // The values above bypassed the engine's functions, so the change is announced by hand.
    // Clearing sent afterwards leaves the fetch's own calls to be counted.
    desk.rig.engine.changed(true);
    desk.sent.clear();
    desk.fetch(peer.url(lan_, "/article"));
    // Checked before the event loop has run again, so the page cannot have been handled yet. Both
    // buttons are locked together, which lets settled() watch just one of them for either tab.
    QCOMPARE(desk.label(QStringLiteral("fetchStatus")), QStringLiteral("가져오는 중..."));
    QVERIFY(!desk.find<QPushButton>(QStringLiteral("articleFetch"))->isEnabled());
    QVERIFY(!desk.find<QPushButton>(QStringLiteral("headlineFetch"))->isEnabled());
    QVERIFY(desk.settled());
    QCOMPARE(desk.label(QStringLiteral("fetchStatus")), message);
    const news::QuoteSettings& q = desk.quote();
    // The address is kept in every row, also when the page gave a 404 or nothing new.
    QCOMPARE(q.source.url, peer.url(lan_, "/article"));
    // Every field shows what the quote holds, also the one after the button.
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("outlet"))->text(), q.source.provider);
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("headline"))->text(), q.headline);
    // The two tabs' address fields show the same stored address, whichever one it was typed into.
    QCOMPARE(desk.find<QLineEdit>(QStringLiteral("headlineUrl"))->text(), q.source.url);
    QCOMPARE(q.headline, headline);
    // One patch for the address, one more only when something was filled.
    const bool filled = message.startsWith(QStringLiteral("가져왔습니다"));
    // The first row puts six fields into one second call, while the 404 row logs the address
    // alone. The outer parentheses are needed because the macro would split its arguments at the
    // commas inside the braces.
    QCOMPARE(desk.sent, (filled ? QStringList{"QuoteSet", "QuoteSet"} : QStringList{"QuoteSet"}));
    if (typed) {
        QCOMPARE(q.source.author, QStringLiteral("Typed reporter"));
        // A typed headline and reporter do not stop the still blank outlet from being filled.
        QCOMPARE(q.source.provider, QStringLiteral("Daily News"));
    }
    if (filled && !typed) {
        QCOMPARE(q.source.author, QStringLiteral("Kim Haneul"));
        QCOMPARE(q.section, QStringLiteral("Economy"));
        QCOMPARE(q.source.date, (news::SourceDate{2026, 3, 5}));
        // The page says 09:41:00+09:00 and the card takes the clock time as written there, so the
        // result does not depend on this machine's time zone.
        QCOMPARE(q.time, QStringLiteral("09:41"));
    }
    if (full) {
        QCOMPARE(q.source.provider, QStringLiteral("Typed outlet"));
        QCOMPARE(q.time, QStringLiteral("10:00"));
    }
}

void TestQuoteImport::addresses_data()
{
    QTest::addColumn<QString>("address"); // %1 = host:port of the page server
    QTest::addColumn<bool>("fetched");
    // The host and port alone must still reach the plain HTTP server.
    QTest::newRow("without a scheme") << "%1/article" << true;
    QTest::newRow("ftp") << "ftp://example.org/article" << false;
    // Spaces are trimmed first, so this is refused as an empty address.
    QTest::newRow("blank") << "   " << false;
}

void TestQuoteImport::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/article", HttpPeer::Answer::ok(page("Plain")));
    Desk desk(news::QuoteTemplate::Headline);
    desk.quote().source.url = QStringLiteral("https://news.invalid/x"); // makes the photo button ask for the page
    desk.rig.engine.changed(true);
    // The port is known only once the server exists, hence the placeholder in the table. Rows
    // without one skip arg(), which would print a warning about a missing placeholder.
    const QString typed = address.contains(QLatin1String("%1"))
                              ? address.arg(QStringLiteral("%1:%2").arg(lan_.toString()).arg(peer.serverPort()))
                              : address;
    desk.fetch(typed, true);
    QVERIFY(desk.settled());
    // A refused address must not cause a request.
    QCOMPARE(peer.requestsFor("/article"), fetched ? 1 : 0);
    if (fetched) {
        QCOMPARE(desk.quote().headline, QStringLiteral("Plain"));
        QVERIFY(desk.label(QStringLiteral("headlineFetchStatus")).startsWith(QStringLiteral("가져왔습니다")));
    } else {
        QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")),
                 QStringLiteral("http:// 또는 https:// 주소가 아닙니다. 기사 정보는 직접 입력하세요."));
        // A refused address is stored all the same, trimmed: the blank row replaces the earlier
        // address with an empty one.
        QCOMPARE(desk.quote().source.url, typed.trimmed());
    }
}

void TestQuoteImport::paste()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    peer.set("/a", HttpPeer::Answer::ok(page("First")));
    peer.set("/b", HttpPeer::Answer::ok(page("Second")));
    Desk desk;
    QString asked;
    // Replaces the paste dialog, so no window waits for an operator. It also records the title and
    // the action names for the check below.
    desk.editor->setPasteAsk([&](QWidget*, const QString& title, const QString&, const QString&,
                                 const QList<QString>& actions) {
        asked = title + QLatin1Char('|') + actions.join(QLatin1Char(','));
        // Three lines and a trailing break. The middle one has no scheme and is skipped, although
        // a single fetch accepts such an address, so two of three are added.
        return ui::PastedLines{0, peer.url(lan_, "/a") + QStringLiteral("\n  example.org/c\n") + peer.url(lan_, "/b")
                                      + QStringLiteral("\n")};
    });
    desk.sent.clear();
    QTest::mouseClick(desk.editor->articleList()->findChild<QWidget*>(QStringLiteral("listPaste")), Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("기사 주소 붙여 넣기|넣기"));
    QCOMPARE(desk.sent.count(QStringLiteral("QuoteItemAdd")), 2);
    // Read before waiting, so the items are in the list and reported before their pages have been
    // read.
    QCOMPARE(desk.editor->statusMessage, QStringLiteral("기사 2개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다."));
    QVERIFY(desk.settled());
    QCOMPARE(desk.label(QStringLiteral("fetchStatus")),
             QStringLiteral("기사 2개의 정보를 가져왔습니다. 가져오지 못한 칸은 직접 넣으세요."));
    const QList<news::QuoteContent> items = news::quoteArticles(desk.quote());
    // The quote shown at the start is the first entry and the two pasted ones follow it.
    QCOMPARE(items.size(), 3);
    // New items take the template of the card they were pasted into.
    QCOMPARE(items.at(1).cardTemplate, news::QuoteTemplate::Article);
    QCOMPARE(items.at(1).headline, QStringLiteral("First"));
    QCOMPARE(items.at(2).headline, QStringLiteral("Second"));
    QCOMPARE(items.at(2).source.provider, QStringLiteral("Daily News"));
    QCOMPARE(items.at(0).headline, QString()); // the shown quote is left alone
    // One call per page, addressed to a list item, which is how the queue fills entries without
    // touching the shown quote.
    QCOMPARE(desk.sent.count(QStringLiteral("QuoteItemSet")), 2);

    // Nothing usable: nothing added.
    desk.sent.clear();
    desk.editor->pasteArticleUrls(QStringLiteral("example.org/x\nftp://example.org/y\n\n"));
    QCOMPARE(desk.sent, QStringList());
    QCOMPARE(desk.label(QStringLiteral("fetchStatus")), QStringLiteral("http:// 또는 https:// 주소가 없습니다."));
    // The message of the earlier successful paste must not remain.
    QCOMPARE(desk.editor->statusMessage, QString());
}

void TestQuoteImport::pasteIntoAFullList()
{
    Desk desk;
    // Two places short of the limit of 50, so of the five addresses the first two are taken in
    // order: index 48 gets /0 and index 49 gets /1. The reserved .invalid domain does not resolve,
    // so no page server is needed.
    desk.list(48, news::QuoteTemplate::Headline);
    desk.editor->refresh();
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("https://news.invalid/%1").arg(i);
    desk.editor->pasteArticleUrls(lines.join(QLatin1Char('\n')));
    QCOMPARE(news::quoteArticles(desk.quote()).size(), 50);
    QCOMPARE(desk.quote().articles.at(49).source.url, QStringLiteral("https://news.invalid/1"));
    QCOMPARE(desk.quote().articles.at(49).cardTemplate, news::QuoteTemplate::Headline);
    QCOMPARE(desk.editor->statusMessage, QStringLiteral("기사 2개를 목록 끝에 넣었습니다. 송출 화면은 그대로입니다."));
    // The queue has to run empty even when no page can be reached; otherwise this wait would use
    // up its whole bound.
    QVERIFY(desk.settled());
    QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")),
             QStringLiteral("기사 2개의 정보를 가져왔습니다. 가져오지 못한 칸은 직접 넣으세요."));
    // An item whose page could not be read stays in the list with its address and a blank
    // headline.
    QCOMPARE(desk.quote().articles.at(49).headline, QString());
}

void TestQuoteImport::aSingleFetchDuringTheQueue()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    // The queue's first page answers late; a fetch of the shown quote
    // started meanwhile gets its own answer, and the queued item its own.
    HttpPeer peer;
    // The request is taken but left without an answer, which keeps the queue busy for as long as
    // the test needs.
    peer.set("/slow", HttpPeer::Answer::none());
    peer.set("/mine", HttpPeer::Answer::ok(page("Mine")));
    Desk desk;
    desk.editor->pasteArticleUrls(peer.url(lan_, "/slow"));
    // An address stays in the queue while its page is being asked for.
    QCOMPARE(desk.editor->queuedUrls().size(), 1);
    // The first request must have arrived before the answer is changed; otherwise it could get the
    // new page, and no second request would follow.
    QVERIFY(QTest::qWaitFor([&] { return peer.requestsFor("/slow") == 1; }, 5000));
    peer.set("/slow", HttpPeer::Answer::ok(page("Queued")));
    desk.fetch(peer.url(lan_, "/mine"));
    QVERIFY(desk.settled());
    const QList<news::QuoteContent> items = news::quoteArticles(desk.quote());
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).headline, QStringLiteral("Mine"));
    QCOMPARE(items.at(1).headline, QStringLiteral("Queued"));
    // One request left unanswered and one repeated.
    QCOMPARE(peer.requestsFor("/slow"), 2); // asked again after the single fetch
}

void TestQuoteImport::anAnswerForAQuoteNoLongerShown()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // Left unanswered so that the real reply cannot interfere; the test hands in the answer itself
    // further down.
    peer.set("/late", HttpPeer::Answer::none());
    Desk desk;
    desk.list(3, news::QuoteTemplate::Article);
    desk.editor->refresh();
    desk.fetch(peer.url(lan_, "/late"));
    QVERIFY(QTest::qWaitFor([&] { return peer.requestsFor("/late") == 1; }, 5000));
    // Another quote is edited aside before the page answers.
    desk.editor->editArticle(2);
    // Whatever switching the quote ran is not to be counted below.
    desk.sent.clear();
    news::OpenGraph late;
    late.siteName = QStringLiteral("Daily");
    late.title = QStringLiteral("Late");
    // The answer must be dropped entirely: no function runs, and neither the quote it was asked
    // for nor the one now edited takes its headline.
    desk.editor->applyFetched(late, QString());
    QCOMPARE(desk.sent, QStringList());
    for (const news::QuoteContent& item : news::quoteArticles(desk.quote()))
        QCOMPARE(item.headline, QString());
    // The abandoned fetch must not leave the button locked.
    QVERIFY(desk.find<QPushButton>(QStringLiteral("articleFetch"))->isEnabled());
}

void TestQuoteImport::articlePhoto()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // The image path begins with a slash, so it is resolved from the server's root: /news/article
    // and /img/a.png give /img/a.png, not /news/img/a.png.
    peer.set("/news/article", HttpPeer::Answer::ok(page("Photo", R"(<meta property="og:image" content="/img/a.png">)")));
    peer.set("/img/a.png", HttpPeer::Answer::typed(png(), "image/png"));
    Desk desk(news::QuoteTemplate::Headline);
    desk.fetch(peer.url(lan_, "/news/article"), true);
    QVERIFY(desk.settled());
    auto* photoButton = desk.find<QPushButton>(QStringLiteral("backdropArticlePhoto"));
    QVERIFY(photoButton);
    QVERIFY(photoButton->isEnabled());
    QTest::mouseClick(photoButton, Qt::LeftButton);
    QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")), QStringLiteral("기사 사진을 받는 중..."));
    // settled() watches the page button and the queue, not the photo, so the wait is on the flag
    // stored with the picture.
    QVERIFY(QTest::qWaitFor([&] { return desk.quote().backdrop.articlePhoto; }, 20000));
    QCOMPARE(peer.requestsFor("/img/a.png"), 1);
    QCOMPARE(desk.quote().background, news::QuoteBackground::Graphic);
    // The resolved, complete address is stored, not the relative path from the page.
    QCOMPARE(desk.quote().backdrop.imageUrl, peer.url(lan_, "/img/a.png"));
    // The picture's bytes are kept in the quote itself and must decode as an image.
    QVERIFY(!QImage::fromData(desk.quote().backdrop.imageData).isNull());
    QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")), news::backdropRightsNotice());
}

void TestQuoteImport::photoBeforeAnyFetch()
{
    if (lan_.isNull())
        QSKIP("this machine has no address besides loopback");
    HttpPeer peer;
    // Without a leading slash the path is taken relative to the page, here /article, which gives
    // /a.png.
    peer.set("/article", HttpPeer::Answer::ok(page("Photo", R"(<meta property="og:image" content="a.png">)")));
    peer.set("/a.png", HttpPeer::Answer::typed(png(), "image/png"));
    peer.set("/bare", HttpPeer::Answer::ok(page("No photo")));
    Desk desk(news::QuoteTemplate::Headline);
    auto* photoButton = desk.find<QPushButton>(QStringLiteral("backdropArticlePhoto"));
    // Called directly, with no address in the quote yet: the operator gets a hint.
    desk.editor->fetchArticlePhoto();
    QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")),
             QStringLiteral("기사 주소를 넣고 [기사 정보 가져오기]를 먼저 누르세요."));
    desk.quote().source.url = peer.url(lan_, "/article");
    desk.rig.engine.changed(true);
    // An address alone enables the button; the page need not have been read.
    QVERIFY(photoButton->isEnabled());
    QTest::mouseClick(photoButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return desk.quote().backdrop.articlePhoto; }, 20000));
    // One click leads to both requests, the page first to learn where the photo is, then the
    // photo.
    QCOMPARE(peer.requestsFor("/article"), 1);
    QCOMPARE(peer.requestsFor("/a.png"), 1);
    // The page read on the way to the photo also fills the blank headline, as an ordinary fetch
    // does.
    QCOMPARE(desk.quote().headline, QStringLiteral("Photo"));

    // A page without a photo says so.
    desk.quote().source.url = peer.url(lan_, "/bare");
    desk.editor->editArticle(-1); // the list command forgets the last page
    desk.rig.engine.changed(true);
    QTest::mouseClick(photoButton, Qt::LeftButton);
    // The photo flag is still set from the first half and would end a wait at once, so this waits
    // for the page fetch instead.
    QVERIFY(desk.settled());
    QCOMPARE(desk.label(QStringLiteral("headlineFetchStatus")),
             QStringLiteral("이 기사 페이지에는 대표 사진(og:image)이 없습니다."));
}

void TestQuoteImport::liveArticles()
{
    news::LiveArticle article;
    // One character more than the hint shows in full, to make the cut visible.
    article.title = QString(41, QChar(u'가'));
    article.press = QStringLiteral("Daily News");
    article.section = QStringLiteral("경제");
    article.time = QStringLiteral("2026-03-05 09:41");
    article.url = QStringLiteral("https://news.invalid/1");
    {
        // A blank speech card becomes a headline card linked to the
        // production's outlet of that name.
        Desk desk(news::QuoteTemplate::Speech);
        news::Outlet daily;
        daily.id = QStringLiteral("daily");
        daily.name = QStringLiteral("Daily News");
        // Adds the outlet through the engine's function, with a null id because it belongs to the
        // production and not to one input.
        const FunctionResult added = ui::callForInput(desk.rig.engine, QStringLiteral("OutletAdd"), QUuid(),
                                                      ui::compactJson(news::outletToJson(daily, true)));
        QVERIFY2(added.ok, qPrintable(added.message));
        desk.editor->refresh();
        auto* panel = desk.editor->findChild<ui::LiveNewsPanel*>();
        QVERIFY(panel);
        // Emitting the panel's signal tests its connection to the editor as well; the later blocks
        // call useArticle() directly.
        emit panel->articleChosen(article);
        const news::QuoteSettings& q = desk.quote();
        QCOMPARE(q.cardTemplate, news::QuoteTemplate::Headline);
        // The card takes the whole title; the shortening concerns the hint alone.
        QCOMPARE(q.headline, article.title);
        QCOMPARE(q.source.provider, QStringLiteral("Daily News"));
        QCOMPARE(q.source.url, article.url);
        QCOMPARE(q.source.date, (news::SourceDate{2026, 3, 5}));
        QCOMPARE(q.time, QStringLiteral("09:41"));
        QCOMPARE(q.section, QStringLiteral("경제"));
        // The press name is matched against the outlet's name, and the card stores the outlet's
        // id.
        QCOMPARE(q.outlet, QStringLiteral("daily"));
        // 41 characters become 39 and the ellipsis, 40 in all.
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("liveNewsHint"))->text(),
                 QStringLiteral("넣었습니다: ") + QString(39, QChar(u'가')) + QStringLiteral("…"));
    }
    {
        // A headline card takes an outlet of the user's library into the
        // production; a long press name is cut to 16 characters.
        Desk desk(news::QuoteTemplate::Headline);
        news::OutletLibrary* library = ui::quotecardsui::outletLibrary();
        QVERIFY(library);
        // The library is shared by the whole process, so its contents are saved here and replaced
        // for the one call.
        const QList<news::Outlet> kept = library->outlets;
        news::Outlet morning;
        morning.id = QStringLiteral("mp");
        morning.name = QStringLiteral("Morning Post");
        library->outlets = {morning};
        news::LiveArticle other = article;
        other.press = QStringLiteral("Morning Post");
        other.time = QStringLiteral("어제");
        QVERIFY(desk.editor->useArticle(other));
        // Put back before the comparisons below, since a failing one leaves the function at once.
        library->outlets = kept;
        QCOMPARE(desk.quote().outlet, QStringLiteral("mp"));
        // The outlet is found in the production although the library no longer holds the test's
        // entry, so the card does not depend on the library afterwards.
        QVERIFY(news::findOutlet(ui::newsui::production(desk.rig.engine).outlets, QStringLiteral("mp")));
        // A relative word such as the one given cannot be read as a date, so date and time stay
        // blank while the article is still used.
        QCOMPARE(desk.quote().source.date, news::SourceDate());
        QCOMPARE(desk.quote().time, QString());
        other.press = QStringLiteral("Evening Press Agency Daily");
        QVERIFY(desk.editor->useArticle(other));
        // Unlike a fetch, a chosen article replaces values already there. The 16 characters
        // include the spaces, so the cut falls inside the third word.
        QCOMPARE(desk.quote().source.provider, QStringLiteral("Evening Press Ag"));
        // No outlet has this name, so the link to the previous one is removed.
        QCOMPARE(desk.quote().outlet, QString());
    }
    {
        // A speech card with text keeps it.
        Desk desk(news::QuoteTemplate::Speech);
        // This text is the difference from the first block, where a blank speech card was turned
        // into a headline card.
        desk.quote().speakers[0].text = QStringLiteral("발언");
        desk.rig.engine.changed(true);
        desk.editor->refresh();
        desk.sent.clear();
        auto* panel = desk.editor->findChild<ui::LiveNewsPanel*>();
        // Refused as a whole: false is returned, no function runs and the template stays, with the
        // reason shown in the panel's hint.
        QVERIFY(!desk.editor->useArticle(article));
        QCOMPARE(desk.sent, QStringList());
        QCOMPARE(desk.quote().cardTemplate, news::QuoteTemplate::Speech);
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("liveNewsHint"))->text().startsWith(
            QStringLiteral("이 모양에는 기사 제목 칸이 없습니다.")));
    }
    // Exactly 40 characters pass unchanged, the other side of the limit from the 41 used above.
    QCOMPARE(ui::elidedArticleTitle(QString(40, QChar(u'a'))), QString(40, QChar(u'a')));
}

// Supplies main() with the application object. The moc file is included after it because the class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestQuoteImport)
#include "tst_quoteimport.moc"
