// The quote card article, outlet and quote list functions: the HTTP API on
// loopback, choosing and adding articles with the article shown staying on
// screen, the 50-article limit before the place, copying, removing, moving
// and replacing articles on the live card and its staged copy (also a copy
// with fewer articles), the production's outlets and the cards that show
// them, the rows of data cards in lines and JSON, their reveal steps, the
// verdict and the post picture.
#include "news/core/library/tests/newspictures.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/quotedesk.h"
#include "news/quotes/quotemodel.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tolv;
using namespace tolv::test;
using news::QuoteTemplate;
using namespace tolv::news::test;

namespace {

// Fixture for the tests that dispatch functions without the network. It builds cards directly in
// the engine's settings, so a test chooses its starting state without going through the functions
// it checks. Articles are 0-based here, while the functions take and answer 1-based places: index
// 1 in a test is item 2 in a call.
struct ItemDesk : QuoteDesk {
    // A card whose articles have these texts (template sns unless a text
    // names a template id), showing article shown (0-based).
    QUuid cardOf(const QStringList& texts, int shown = 0)
    {
        // A card straight from card() answers as a quote of one item. The loop adds exactly the
        // given articles to its list, so texts() afterwards gives the same texts in the same
        // order.
        const QUuid key = card();
        news::QuoteSettings& quote = item(key).quote;
        for (const QString& text : texts) {
            news::QuoteContent article;
            article.text = text;
            // The result is not checked because most texts, such as "a", are no template id. A
            // text like "bars" would set the template and still be the article's text.
            news::parseQuoteTemplate(text, &article.cardTemplate);
            quote.articles.append(article);
        }
        // This has to follow the loop, as shown is an index into the finished list. Afterwards the
        // tests read the shown article from the quote's own fields, such as text and backdrop, and
        // its position from article.
        news::loadArticle(quote, shown);
        news::syncArticle(quote);
        return key;
    }
    // Returns the live settings by reference. Tests write starting values through it and read
    // results back without copying, so a change made through it acts at once on the card that the
    // next call edits.
    news::QuoteSettings& quote(const QUuid& key) { return item(key).quote; }
    // Reads the list through news::quoteArticles instead of the articles field, so the shown
    // article appears with its current text: after QuoteItemSet on the shown article, the new text
    // stands at its place.
    QStringList texts(const QUuid& key)
    {
        QStringList out;
        for (const news::QuoteContent& article : news::quoteArticles(quote(key)))
            out.append(article.text);
        return out;
    }
    // Sends a function to one card, addressed by its id and not by its input number, so tests may
    // add further inputs without changing which card is meant. An empty selectedIndex stands for a
    // call that names no place.
    FunctionResult on(const QUuid& key, const QString& function, const QString& value,
                      const QString& selectedIndex = QString())
    {
        return call(function, key.toString(), value, selectedIndex);
    }
    // Gives the production itself for changing, so a test can put outlets in the list that
    // OutletAdd would refuse, such as two with the same id.
    news::ProductionNews& production() { return news::newsAreaOf(engine)->mutableProduction(); }
};

// The same reading as ItemDesk::texts, but for settings given directly. The staged copy needs this
// because it is reached through staged(key) and not through item(key).
QStringList stagedTexts(const news::QuoteSettings& settings)
{
    QStringList out;
    for (const news::QuoteContent& article : news::quoteArticles(settings))
        out.append(article.text);
    return out;
}

// Writes the rows as text so that a whole list compares in one step and a failure prints readably.
// Each row gives six parts, empty ones included: label A with value 1 becomes "A|1||||0". The
// order is fixed as label, value, unit, text, note, side and is not the order in which every
// template reads a line.
QString rowLines(const news::QuoteSettings& quote)
{
    QStringList lines;
    for (const news::QuoteItem& row : quote.items)
        lines.append(QStringList{row.label, row.value, row.unit, row.text, row.note, QString::number(row.side)}.join(u'|'));
    return lines.join(u'\n');
}

} // namespace

// Each slot builds its own desk or server, so no card, outlet or staged copy passes from one test
// to the next and the slots can run alone. Qt Test pairs a slot with its table by name: rows()
// runs once for each row that rows_data() adds, so the two must be renamed together.
class NewsQuoteItemsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installQuoteAreas(); }

private slots:
    void overHttp();
    void choosingTheArticle_data();
    void choosingTheArticle();
    void addingArticles_data();
    void addingArticles();
    void fiftyArticlesComeFirst();
    void addingTheStagedArticle();
    void editingTheList_data();
    void editingTheList();
    void stagedCopyFollows();
    void stagedCopyWithFewerArticles();
    void replacingAnArticle();
    void outlets();
    void outletsOnCards();
    void rows_data();
    void rows();
    void rowSetAndSteps();
    void verdicts_data();
    void verdicts();
    void postPicture();
};

// One long session on one card, where each step starts from the state the last one left. Moving a
// step changes the counts and messages expected further down; the table tests below cover the
// single cases.
void NewsQuoteItemsTest::overHttp()
{
    QuoteServer s;
    QString error;
    // Port 0 lets the system pick a free port, so test runs side by side do not collide.
    QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // An empty body means that the body is not compared, only the status. The lambda returns a
    // bool and prints the real answer on a mismatch, so QVERIFY still fails at the caller's line.
    const auto expect = [&s](const QString& function, const QString& value, int status, const QByteArray& body,
                             const QString& selectedIndex = QString()) {
        const Reply reply = s.http(function, value, QString(), selectedIndex);
        if (reply.status != status || (!body.isEmpty() && reply.body != body))
            qWarning() << function << value << reply.status << reply.body;
        return reply.status == status && (body.isEmpty() || reply.body == body);
    };
    const QUuid card = s.card();
    QCOMPARE(s.engine.numberOf(card), 1);
    // Fetches the state document anew on each call, so every check sees the card as the API
    // reports it after the last request. The card is captured by value and the server by
    // reference, so the lambda must not outlive s.
    const auto attr = [&s, card](const char* name) { return attribute(s.document(), card, QLatin1String(name)); };

    // Articles.
    QVERIFY(expect(QStringLiteral("QuoteItemNext"), QString(), 500,
                   "The quote has one item (QuoteItemAdd / QuoteItemNew add more)."));
    // The answer "2" is the place of the new article, right after the only one. The article
    // attribute stays 1 below, since adding does not switch what is shown.
    QVERIFY(expect(QStringLiteral("QuoteItemNew"), QStringLiteral("bars"), 200, "2"));
    QCOMPARE(attr("articles"), QStringLiteral("2"));
    QCOMPARE(attr("article"), QStringLiteral("1"));
    QCOMPARE(attr("articleTemplates"), QStringLiteral("sns,bars"));
    QVERIFY(expect(QStringLiteral("QuoteItemSelect"), QStringLiteral("2"), 200, ""));
    QCOMPARE(attr("article"), QStringLiteral("2"));
    QCOMPARE(attr("quoteTemplate"), QStringLiteral("bars"));
    // The new bars article already has three rows. The refused 25-row request further down is
    // checked against this number, so a change of the starting rows changes both checks.
    QCOMPARE(attr("items"), QStringLiteral("3"));
    QVERIFY(expect(QStringLiteral("QuoteItemSelect"), QStringLiteral("5"), 500, "Value must be an item 1-2."));

    // Rows of the bars card.
    QStringList lines;
    // Builds 25 rows, one more than the limit of 24. The request is refused as a whole: the card
    // keeps its three rows and does not take the first 24.
    for (int i = 1; i <= 25; ++i)
        lines.append(QStringLiteral("row %1|%1").arg(i));
    QVERIFY(expect(QStringLiteral("QuoteRows"), lines.join(u'\n'), 500, "At most 24 rows."));
    QCOMPARE(attr("items"), QStringLiteral("3"));
    QVERIFY(expect(QStringLiteral("QuoteRows"), QStringLiteral("서울|52|%\n부산|31|%\n대구|17|%"), 200, ""));
    QCOMPARE(attr("items"), QStringLiteral("3"));
    QCOMPARE(s.engine.input(card)->quote.items.at(1).label, QStringLiteral("부산"));
    // Three rows leave four places, before each row and after the last, so the range in the
    // message ends at 4.
    QVERIFY(expect(QStringLiteral("QuoteRowAdd"), QStringLiteral("광주|9|%"), 500,
                   "SelectedIndex must be a place 1-4.", QStringLiteral("9")));
    // Goes back to the sns article, because the row functions act on the article shown. The same
    // call that worked on the bars article is refused here.
    QVERIFY(expect(QStringLiteral("QuoteItemSelect"), QStringLiteral("1"), 200, ""));
    QVERIFY(expect(QStringLiteral("QuoteRows"), QStringLiteral("a|1"), 500,
                   "The quote's template has no rows (number, bars, timeline, chat, comments and notice have)."));

    // Removing down to the last article.
    QVERIFY(expect(QStringLiteral("QuoteItemRemove"), QString(), 200, ""));
    QCOMPARE(attr("articles"), QStringLiteral("1"));
    QVERIFY(expect(QStringLiteral("QuoteItemRemove"), QString(), 500, "The last item stays (the quote shows it)."));

    // Outlets.
    const Reply added = s.http(QStringLiteral("OutletAdd"), QStringLiteral(R"({"name":"한빛일보"})"));
    QCOMPARE(added.status, 200);
    // The request gave no id, so one is made: "o_" and eight lower-case hex digits. It differs
    // from run to run, which is why a pattern is compared and the id is then taken from the
    // answer.
    QVERIFY2(QRegularExpression(QStringLiteral("^o_[0-9a-f]{8}$")).match(QString::fromUtf8(added.body)).hasMatch(),
             added.body.constData());
    const QString id = QString::fromUtf8(added.body);
    QVERIFY(expect(QStringLiteral("OutletAdd"), QStringLiteral(R"({"id":"%1","name":"다른 이름"})").arg(id), 500,
                   QStringLiteral("Outlet %1 already exists (OutletUpdate changes it).").arg(id).toUtf8()));
    // Seventeen characters, one over the limit. The limit counts characters and not bytes: each of
    // these takes three bytes in UTF-8.
    QVERIFY(expect(QStringLiteral("OutletAdd"), QStringLiteral(R"({"name":"%1"})").arg(QString(17, u'가')), 500,
                   "Outlet name is longer than 16 characters."));
    // The outlet is found by name with spaces ignored, also the one inside the name. The card then
    // holds the outlet's own spelling and not the text that was sent.
    QVERIFY(expect(QStringLiteral("QuoteOutlet"), QStringLiteral(" 한빛 일보 "), 200, ""));
    QCOMPARE(attr("outlet"), QStringLiteral("한빛일보"));

    // The post picture: a text file and a named pipe answer alike, at once.
    QTemporaryDir dir;
    const QString text = fileWith(dir, QStringLiteral("hostname"), "host\n");
    QVERIFY(expect(QStringLiteral("QuotePostImage"), text, 500,
                   QStringLiteral("Value could not be read as a picture: %1").arg(text).toUtf8()));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // here, so a function that simply opened the path would hang the request and the test.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(expect(QStringLiteral("QuotePostImage"), fifo, 500,
                   QStringLiteral("Value could not be read as a picture: %1").arg(fifo).toUtf8()));
    QVERIFY(expect(QStringLiteral("QuoteVerdict"), QStringLiteral("half"), 200, ""));
}

// Tables the choice of an article by count and starting position. The value is 1-based and the
// last column 0-based, so selecting " 3 " of three ends at 2. Refused rows repeat the starting
// position, from which the test concludes that nothing moved.
void NewsQuoteItemsTest::choosingTheArticle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<int>("after"); // the article shown afterwards, 0-based

    const QString one = QStringLiteral("The quote has one item (QuoteItemAdd / QuoteItemNew add more).");
    QTest::newRow("next of one") << 1 << 0 << "QuoteItemNext" << "" << one << 0;
    QTest::newRow("prev of one") << 1 << 0 << "QuoteItemPrev" << "" << one << 0;
    // Selecting the article already shown succeeds but is no move, so the test expects neither a
    // new revision nor a switch for this row.
    QTest::newRow("select the one") << 1 << 0 << "QuoteItemSelect" << "1" << "" << 0;
    QTest::newRow("select 2 of one") << 1 << 0 << "QuoteItemSelect" << "2" << "Value must be an item 1-1." << 0;
    // From index 2 of three, the next article is index 0, and from index 0 the previous is index
    // 2. With a single article both are refused instead of wrapping onto itself, as the first two
    // rows show.
    QTest::newRow("next wraps") << 3 << 2 << "QuoteItemNext" << "" << "" << 0;
    QTest::newRow("prev wraps") << 3 << 0 << "QuoteItemPrev" << "" << "" << 2;
    QTest::newRow("previous") << 3 << 1 << "QuoteItemPrevious" << "" << "" << 0;
    QTest::newRow("select") << 3 << 0 << "QuoteItemSelect" << " 3 " << "" << 2;
    QTest::newRow("select empty") << 3 << 0 << "QuoteItemSelect" << "" << "Value must be an item 1-3." << 0;
    QTest::newRow("select 0") << 3 << 1 << "QuoteItemSelect" << "0" << "Value must be an item 1-3." << 1;
    QTest::newRow("select word") << 3 << 1 << "QuoteItemSelect" << "two" << "Value must be an item 1-3." << 1;
}

// Every row is judged by whether the position changed, not by whether the call succeeded. This
// covers three outcomes with one set of checks: a move, a refusal, and a success that changes
// nothing.
void NewsQuoteItemsTest::choosingTheArticle()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, after);
    ItemDesk d;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("a%1").arg(i + 1));
    // The single-article rows use a plain card, whose article list the test has not filled. It has
    // no text from names either, so the text check at the end is left out for them.
    const QUuid key = count == 1 ? d.card() : d.cardOf(names, shown);
    // The three values differ from what a switch sets (0, 0 and -1). Without them the test could
    // not tell a reset from fields that were never touched.
    d.quote(key).anchor = 7;
    d.quote(key).stage = 1;
    d.quote(key).previousStep = 2;
    const qint64 revision = d.quote(key).contentRevision;
    const quint64 switches = d.quote(key).applyCount;

    const FunctionResult result = d.on(key, function, value);
    QCOMPARE(result.message, message.isEmpty() ? QStringLiteral("Function completed successfully.") : message);
    QCOMPARE(result.ok, message.isEmpty());
    const news::QuoteSettings& quote = d.quote(key);
    QCOMPARE(quote.article, after);
    const bool moved = after != shown;
    QCOMPARE(quote.contentRevision, revision + (moved ? 1 : 0));
    QCOMPARE(quote.applyCount, switches + (moved ? 1 : 0));
    // Another article starts at its first page and stage, without a step transition.
    QCOMPARE(quote.anchor, moved ? 0 : 7);
    QCOMPARE(quote.stage, moved ? 0 : 1);
    QCOMPARE(quote.previousStep, moved ? -1 : 2);
    if (count > 1)
        QCOMPARE(quote.text, names.at(after));
}

// Tables the adding of articles to a card that shows b at index 1. Inserting at place 1 or 2
// pushes b to index 2, while inserting behind it leaves it at 1. Without a place the new article
// goes right after the shown one, which is place 3.
void NewsQuoteItemsTest::addingArticles_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("message"); // the answer
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("order"); // texts afterwards; "*" the new article
    QTest::addColumn<int>("after"); // the article shown afterwards

    // A card of a, b, c showing b.
    QTest::newRow("new after the shown") << "QuoteItemNew" << "" << "" << "3" << true << "a,b,*,c" << 1;
    QTest::newRow("add at 1") << "QuoteItemAdd" << "" << "1" << "1" << true << "*,a,b,c" << 2;
    QTest::newRow("add at the shown") << "QuoteItemAdd" << "" << "2" << "2" << true << "a,*,b,c" << 2;
    // Three articles have four places, so 4 appends and 5 is refused. The new article has the text
    // "*" here, which matches the mark that the test gives to articles without text.
    QTest::newRow("add at the end") << "QuoteItemAdd" << R"({"text":"*"})" << "4" << "4" << true << "a,b,c,*" << 1;
    QTest::newRow("add past the end") << "QuoteItemAdd" << "" << "5" << "SelectedIndex must be a place 1-4."
                                      << false << "a,b,c" << 1;
    // "poll" is accepted as another name for the bars template; the test checks for
    // QuoteTemplate::Bars.
    QTest::newRow("add with a template") << "QuoteItemAdd" << R"({"template":"poll","text":"*"})" << "" << "3"
                                         << true << "a,b,*,c" << 1;
    QTest::newRow("add a bad template") << "QuoteItemAdd" << R"({"template":"opera"})" << ""
                                        << "template must be " + news::quoteTemplateIdList() + "." << false
                                        << "a,b,c" << 1;
    QTest::newRow("add an array") << "QuoteItemAdd" << "[1]" << "" << "Value must be a JSON object (not an object)."
                                  << false << "a,b,c" << 1;
    // The underlay is checked before the place.
    QTest::newRow("add over its own picture") << "QuoteItemAdd" << R"({"backdrop":{"type":"input","input":"1"}})"
                                              << "9" << "A Quote input cannot be its own background." << false
                                              << "a,b,c" << 1;
    QTest::newRow("new of a bad template") << "QuoteItemNew" << "opera" << ""
                                           << "Value must be a template: " + news::quoteTemplateIdList() + "."
                                           << false << "a,b,c" << 1;
}

// Besides the order, this checks that the output does not change: b is still the text shown and
// applyCount has not risen, even where b's index moved from 1 to 2.
void NewsQuoteItemsTest::addingArticles()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, place);
    QFETCH(QString, message);
    QFETCH(bool, ok);
    QFETCH(QString, order);
    QFETCH(int, after);
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 1);
    // Set on the live settings after the card is built, so a new article can only have this
    // backdrop if it was taken from the article shown. It must differ from the Theme backdrop a
    // card starts with, or the check below proves nothing.
    d.quote(key).backdrop.kind = news::BackdropKind::Pattern;
    const quint64 switches = d.quote(key).applyCount;

    const FunctionResult result = d.on(key, function, value, place);
    QCOMPARE(result.message, message);
    QCOMPARE(result.ok, ok);
    QStringList texts = d.texts(key);
    // An article added without text has an empty one. It is marked "*" so that it stays visible in
    // the joined order: "a,b,*,c" and not "a,b,,c".
    for (QString& text : texts) {
        if (text.isEmpty())
            text = QStringLiteral("*");
    }
    QCOMPARE(texts.join(u','), order);
    QCOMPARE(d.quote(key).article, after);
    QCOMPARE(d.quote(key).text, QStringLiteral("b"));
    QCOMPARE(d.quote(key).applyCount, switches);
    if (ok) {
        // A new article takes the look of the one shown.
        const news::QuoteContent added = news::quoteArticles(d.quote(key)).at(message.toInt() - 1);
        QCOMPARE(added.backdrop.kind, news::BackdropKind::Pattern);
        if (value.contains(QLatin1String("poll")))
            QCOMPARE(added.cardTemplate, QuoteTemplate::Bars);
    }
}

// The places 99 and 0 are both invalid, and yet the limit is what gets reported. The copy is
// staged beforehand because QuoteItemAddStaged without one answers "Nothing staged" on a card
// below the limit.
void NewsQuoteItemsTest::fiftyArticlesComeFirst()
{
    ItemDesk d;
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names.append(QString::number(i));
    const QUuid key = d.cardOf(names, 0);
    QVERIFY(d.stage(key, R"({"text":"staged"})").isEmpty());
    const QString limit = QStringLiteral("At most 50 items.");
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemAdd"), QString(), QStringLiteral("99")).message, limit);
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemNew"), QStringLiteral("bars")).message, limit);
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemAddStaged"), QString(), QStringLiteral("0")).message, limit);
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemDuplicate"), QString()).message, limit);
    // An article number out of range is reported before the limit.
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemDuplicate"), QStringLiteral("51")).message,
             QStringLiteral("Value must be an item 1-50."));
    QCOMPARE(d.texts(key).size(), 50);
    // A refused QuoteItemAddStaged must not use up the copy, or the edits waiting in it would be
    // lost.
    QVERIFY(d.staged(key));
}

// QuoteItemAddStaged turns the staged copy into an article of its own and leaves the shown one as
// it is. The steps go from no copy, through a refusal that keeps it, to a success that consumes
// it.
void NewsQuoteItemsTest::addingTheStagedArticle()
{
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b")}, 0);
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemAddStaged"), QString()).message,
             QStringLiteral("Nothing staged (the editor's edits of the quote on air wait there)."));
    QVERIFY(d.stage(key, R"({"text":"edited"})").isEmpty());
    // Kept to compare after the refusal. An equal revision together with the equal text shows that
    // the refused call left no trace in the copy.
    const qint64 revision = d.staged(key)->contentRevision;

    // A refused place puts the copy back as it was.
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemAddStaged"), QString(), QStringLiteral("4")).message,
             QStringLiteral("SelectedIndex must be a place 1-3."));
    QVERIFY(d.staged(key));
    QCOMPARE(d.staged(key)->contentRevision, revision);
    QCOMPARE(d.staged(key)->text, QStringLiteral("edited"));

    // Two articles have three places, so 3 appends. "edited" becomes the third article, and the
    // live text is still "a", so the edit was added and not applied to the article it came from.
    const FunctionResult added = d.on(key, QStringLiteral("QuoteItemAddStaged"), QString(), QStringLiteral("3"));
    QCOMPARE(added.message, QStringLiteral("3"));
    QVERIFY(!d.staged(key));
    QCOMPARE(d.texts(key), (QStringList{"a", "b", "edited"}));
    QCOMPARE(d.quote(key).text, QStringLiteral("a"));
}

// Each row gives the shown index before and after and whether the picture switches. The index
// follows the article and not the position: on a, b, c showing c, removing item 1 leaves b, c and
// the index drops from 2 to 1 with c still shown.
void NewsQuoteItemsTest::editingTheList_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("switches"); // rises of the article change counter

    const QString ok = QStringLiteral("Function completed successfully.");
    const QString fromTo = QStringLiteral("Value must be \"from,to\" (items 1-3).");
    QTest::newRow("duplicate the shown") << 1 << "QuoteItemDuplicate" << "" << "3" << "a,b,b,c" << 1 << 0;
    QTest::newRow("duplicate before the shown") << 1 << "QuoteItemDuplicate" << "1" << "2" << "a,a,b,c" << 2 << 0;
    QTest::newRow("duplicate out of range") << 1 << "QuoteItemDuplicate" << "4" << "Value must be an item 1-3."
                                            << "a,b,c" << 1 << 0;
    // An empty value removes the shown article. It was the last, so the one before it takes over:
    // c at index 2 goes, b at index 1 is shown, and the switch counter rises.
    QTest::newRow("remove the last shown") << 2 << "QuoteItemRemove" << "" << ok << "a,b" << 1 << 1;
    // The index is 0 before and after, but the article is another: a goes and b takes its place.
    // The switch is therefore seen in the counter and not in the index.
    QTest::newRow("remove the first shown") << 0 << "QuoteItemRemove" << "1" << ok << "b,c" << 0 << 1;
    QTest::newRow("remove before the shown") << 2 << "QuoteItemRemove" << "1" << ok << "b,c" << 1 << 0;
    QTest::newRow("remove out of range") << 2 << "QuoteItemRemove" << "0" << "Value must be an item 1-3."
                                         << "a,b,c" << 2 << 0;
    // The moved article is taken out first and then put at the target place: a, b, c becomes b, c,
    // a. The shown a travels from index 0 to 2, while a shown b in the next row slides from 1 to
    // 0.
    QTest::newRow("move 1 to 3, first shown") << 0 << "QuoteItemMove" << "1,3" << ok << "b,c,a" << 2 << 0;
    QTest::newRow("move 1 to 3, second shown") << 1 << "QuoteItemMove" << " 1 , 3 " << ok << "b,c,a" << 0 << 0;
    QTest::newRow("move 3 to 1, second shown") << 1 << "QuoteItemMove" << "3,1" << ok << "c,a,b" << 2 << 0;
    // A move onto itself counts as a success, so the test expects the revision to rise by one
    // although order, index and text stay the same.
    QTest::newRow("move onto itself") << 1 << "QuoteItemMove" << "2,2" << ok << "a,b,c" << 1 << 0;
    QTest::newRow("move three parts") << 1 << "QuoteItemMove" << "1,2,3" << fromTo << "a,b,c" << 1 << 0;
    QTest::newRow("move empty part") << 1 << "QuoteItemMove" << "1," << fromTo << "a,b,c" << 1 << 0;
    QTest::newRow("move from 0") << 1 << "QuoteItemMove" << "0,2" << fromTo << "a,b,c" << 1 << 0;
}

void NewsQuoteItemsTest::editingTheList()
{
    QFETCH(int, shown);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, order);
    QFETCH(int, after);
    QFETCH(int, switches);
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, shown);
    d.quote(key).anchor = 5;
    const qint64 revision = d.quote(key).contentRevision;
    const quint64 counter = d.quote(key).applyCount;
    // The refusals in this table begin with "Value must", while the successes are a place number
    // or the standard sentence. A new row whose refusal begins otherwise would be taken for a
    // success and expect a raised revision.
    const bool failed = message.startsWith(QLatin1String("Value must"));

    QCOMPARE(d.on(key, function, value).message, message);
    QCOMPARE(d.texts(key).join(u','), order);
    QCOMPARE(d.quote(key).article, after);
    // Derives the expected text from the order column, so each row also proves that index and
    // content agree: "b,c,a" with index 2 must show "a".
    QCOMPARE(d.quote(key).text, order.split(u',').at(after));
    QCOMPARE(d.quote(key).applyCount, counter + quint64(switches));
    QCOMPARE(d.quote(key).contentRevision, revision + (failed ? 0 : 1));
    // Only a new article shown starts at its first page.
    QCOMPARE(d.quote(key).anchor, switches ? 0 : 5);
}

// List edits on the live card are repeated on the staged copy, so an edit waiting for article a
// stays with a when a moves. The steps build on each other up to the point where both are equal.
void NewsQuoteItemsTest::stagedCopyFollows()
{
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0);
    QVERIFY(d.stage(key, R"({"text":"a2"})").isEmpty());
    const qint64 revision = d.staged(key)->contentRevision;

    QCOMPARE(d.on(key, QStringLiteral("QuoteItemMove"), QStringLiteral("1,3")).ok, true);
    QCOMPARE(d.texts(key), (QStringList{"b", "c", "a"}));
    // The copy differs only in its edited article, so the same move gives b, c, a2. If only the
    // live card were reordered, applying the copy later would bring back the old order.
    QCOMPARE(stagedTexts(*d.staged(key)), (QStringList{"b", "c", "a2"}));
    QVERIFY(d.staged(key)->contentRevision > revision);
    // Choosing an article switches the copy as well: it now shows b, and a2 stays in its list as
    // the third article.
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSelect"), QStringLiteral("1")).ok, true);
    QCOMPARE(d.staged(key)->text, QStringLiteral("b"));

    // An article edit of the shown article changes the live card only.
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral(R"({"text":"b2"})")).ok, true);
    QCOMPARE(d.quote(key).text, QStringLiteral("b2"));
    QCOMPARE(d.staged(key)->text, QStringLiteral("b"));

    // A copy that comes out equal to the live card goes.
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral(R"({"text":"b"})")).ok, true);
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemRemove"), QStringLiteral("3")).ok, true);
    QVERIFY(!d.staged(key));
}

// The live card has four articles and its staged copy two, so most item numbers used below have no
// counterpart in the copy. Each edit must succeed on the live card without using an index outside
// the shorter list.
void NewsQuoteItemsTest::stagedCopyWithFewerArticles()
{
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, 0);
    QVERIFY(d.stage(key, R"({"articles":[{"text":"x"},{"text":"y"}],"article":0,"text":"x"})").isEmpty());
    QCOMPARE(stagedTexts(*d.staged(key)), (QStringList{"x", "y"}));

    // The steps run in order on one card and each list is the live order after its step. The shown
    // a moves along: "1,4" takes it to place 4, so QuoteItemSelect finds it already shown, and the
    // last step removes the shown article at a place the copy does not have.
    const struct {
        const char* function;
        const char* value;
        const char* index;
        QStringList live;
    } steps[] = {
        {"QuoteItemSet", R"({"text":"D"})", "4", {"a", "b", "c", "D"}},
        {"QuoteItemDuplicate", "3", "", {"a", "b", "c", "c", "D"}},
        {"QuoteItemMove", "5,2", "", {"a", "D", "b", "c", "c"}},
        {"QuoteItemMove", "1,4", "", {"D", "b", "c", "a", "c"}},
        {"QuoteItemRemove", "5", "", {"D", "b", "c", "a"}},
        {"QuoteItemSelect", "4", "", {"D", "b", "c", "a"}},
        {"QuoteItemRemove", "4", "", {"D", "b", "c"}},
    };
    for (const auto& step : steps) {
        const FunctionResult result = d.on(key, QLatin1String(step.function), QLatin1String(step.value),
                                           QLatin1String(step.index));
        QVERIFY2(result.ok, qPrintable(QLatin1String(step.function) + u' ' + result.message));
        QCOMPARE(d.texts(key), step.live);
        // The copy never grows articles it lacked and keeps the two it has.
        QVERIFY(d.staged(key));
        const QStringList staged = stagedTexts(*d.staged(key));
        QCOMPARE(staged.size(), 2);
        // Only the presence of both texts is checked and not their order, since a move on the live
        // card may reorder the copy too.
        QVERIFY(staged.contains(QStringLiteral("x")) && staged.contains(QStringLiteral("y")));
        // An index beyond the copy's two articles would point at nothing when the copy is shown,
        // so it is checked after every step, above all after those on items 3 to 5.
        QVERIFY(d.staged(key)->article >= 0 && d.staged(key)->article < 2);
    }
}

// First come the refusals, each of which must leave both articles as they were, then one edit of
// the article that is not shown. Without a place QuoteItemSet acts on the shown article; with one
// it changes that article and does not switch to it.
void NewsQuoteItemsTest::replacingAnArticle()
{
    ItemDesk d;
    const QUuid key = d.cardOf({QStringLiteral("a"), QStringLiteral("b")}, 0);
    // The card was made first, so it is input 1 and this one is input 2. The backdrops below name
    // inputs by these numbers, so the order of the two lines matters.
    const QUuid other = d.add(QStringLiteral("Camera"));
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral("[]")).message,
             QStringLiteral("Value must be a JSON object (not an object)."));
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral("{}"), QStringLiteral("3")).message,
             QStringLiteral("SelectedIndex must be an item 1-2."));
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral(R"({"backdrop":{"type":"input","input":"1"}})"),
                  QStringLiteral("2"))
                 .message,
             QStringLiteral("A Quote input cannot be its own background."));
    QCOMPARE(d.on(key, QStringLiteral("QuoteItemSet"), QStringLiteral(R"({"backdrop":{"type":"input","input":"9"}})"))
                 .message,
             QStringLiteral("Input not found: 9"));
    QCOMPARE(d.texts(key), (QStringList{"a", "b"}));

    // The list keys are no article's own: only "text" and the backdrop change.
    const FunctionResult set = d.on(
        key, QStringLiteral("QuoteItemSet"),
        QStringLiteral(R"({"text":"B","articles":[{"text":"z"}],"article":0,"backdrop":{"type":"input","input":"2"}})"),
        QStringLiteral("2"));
    QVERIFY2(set.ok, qPrintable(set.message));
    QCOMPARE(d.texts(key), (QStringList{"a", "B"}));
    QCOMPARE(d.quote(key).article, 0);
    // The JSON names the input by number, but the article stores its id. The shown article keeps
    // its Theme backdrop, so the edit reached item 2 alone.
    QCOMPARE(news::quoteArticles(d.quote(key)).at(1).backdrop.input, other);
    QCOMPARE(d.quote(key).backdrop.kind, news::BackdropKind::Theme);
}

// Adding, updating and removing outlets, with the production's list carried from step to step.
// These calls name no input, because outlets belong to the production and not to a card.
void NewsQuoteItemsTest::outlets()
{
    ItemDesk d;
    const auto add = [&d](const QString& json) { return d.call(QStringLiteral("OutletAdd"), QString(), json); };
    QCOMPARE(add(QStringLiteral("[]")).message, QStringLiteral("Value must be a JSON object (not an object)."));
    QCOMPARE(add(QStringLiteral(R"({"name":"가","shape":"square"})")).message,
             QStringLiteral("shape must be circle or plain."));
    // The shape is read without surrounding spaces and without regard to case, so " Plain " is
    // accepted. The answer is the id, here the one given.
    QCOMPARE(add(QStringLiteral(R"({"id":"kbn","name":"KBN 뉴스","shortName":"KBN","shape":" Plain "})")).message,
             QStringLiteral("kbn"));
    // An existing id is reported before the name is checked.
    QCOMPARE(add(QStringLiteral(R"({"id":"kbn","name":""})")).message,
             QStringLiteral("Outlet kbn already exists (OutletUpdate changes it)."));
    QCOMPARE(add(QStringLiteral(R"({"name":"새 신문","shortName":"123456789"})")).message,
             QStringLiteral("Outlet short name is longer than 8 characters."));
    QCOMPARE(add(QStringLiteral(R"({"id":"a b","name":"x"})")).message,
             QStringLiteral("Outlet id must be 1-40 letters, digits, '_', '.' or '-'."));
    // One outlet from all the calls above, so none of the refused ones left an entry behind.
    QCOMPARE(d.production().outlets.size(), 1);

    const auto update = [&d](const QString& json) { return d.call(QStringLiteral("OutletUpdate"), QString(), json); };
    QCOMPARE(update(QStringLiteral(R"({"id":"nope","name":"x"})")).message, QStringLiteral("No outlet with id nope."));
    // A missing id is treated as an empty one, which the message shows as nothing before its full
    // stop.
    QCOMPARE(update(QStringLiteral(R"({"name":"x"})")).message, QStringLiteral("No outlet with id ."));
    QCOMPARE(update(QStringLiteral(R"({"id":" kbn ","name":""})")).message, QStringLiteral("Outlet name is required."));
    // Only the name is sent. The short name and the shape must survive, so an update changes the
    // given fields and keeps the others.
    QVERIFY(update(QStringLiteral(R"({"id":" kbn ","name":"KBN 방송"})")).ok);
    // Refers to the entry inside the list and is no copy. It must not be read after the list has
    // grown below, since the appends can move the entries.
    const news::Outlet& kbn = d.production().outlets.at(0);
    QCOMPARE(kbn.id, QStringLiteral("kbn"));
    QCOMPARE(kbn.name, QStringLiteral("KBN 방송"));
    QCOMPARE(kbn.shortName, QStringLiteral("KBN"));
    QCOMPARE(kbn.shape, news::OutletShape::Plain);

    const auto remove = [&d](const QString& value) { return d.call(QStringLiteral("OutletRemove"), QString(), value); };
    QCOMPARE(remove(QString()).message, QStringLiteral("No outlet ."));
    QCOMPARE(remove(QStringLiteral(" nope ")).message, QStringLiteral("No outlet nope."));
    // Held twice under one id: both go, by the name in other case and without its space.
    d.production().outlets.append(kbn);
    d.production().outlets.append(news::Outlet{QStringLiteral("ytn"), QStringLiteral("와이"), {}, {}, {}});
    QVERIFY(remove(QStringLiteral("kbn방송")).ok);
    QCOMPARE(d.production().outlets.size(), 1);
    QCOMPARE(d.production().outlets.at(0).id, QStringLiteral("ytn"));
}

// A card stores the outlet's id and also its name as text in source.provider. Here an outlet is
// renamed and then removed, to see which articles follow: the shown article of each live card
// does, while articles not shown and the staged copy do not.
void NewsQuoteItemsTest::outletsOnCards()
{
    ItemDesk d;
    d.production().outlets.append(news::Outlet{QStringLiteral("kbn"), QStringLiteral("KBN"), {}, {}, {}});
    const QUuid first = d.cardOf({QStringLiteral("a"), QStringLiteral("b")}, 0);
    const QUuid second = d.card();
    const QUuid none = d.card();
    for (const QUuid& key : {first, second}) {
        QVERIFY(d.on(key, QStringLiteral("QuoteOutlet"), QStringLiteral("kbn")).ok);
    }
    // The duplicate and then the staged copy are made while the outlet is still called KBN. Both
    // have to exist before the update, or they could not show the old name afterwards.
    QVERIFY(d.on(first, QStringLiteral("QuoteItemDuplicate"), QString()).ok);
    QVERIFY(d.stage(first, R"({"text":"staged"})").isEmpty());
    const qint64 untouched = d.quote(none).contentRevision;
    const qint64 revision = d.quote(second).contentRevision;

    // Sixteen characters, the longest name that an outlet may have, so the full text must also fit
    // on the cards.
    const QString longName = QStringLiteral("가나다라마바사아자차카타파하가나");
    QVERIFY(d.call(QStringLiteral("OutletUpdate"), QString(), QStringLiteral(R"({"id":"kbn","name":"%1"})").arg(longName))
                .ok);
    QCOMPARE(d.quote(first).source.provider, longName);
    QCOMPARE(d.quote(second).source.provider, longName);
    QCOMPARE(d.quote(second).contentRevision, revision + 1);
    QCOMPARE(d.quote(none).contentRevision, untouched);
    // The card's other articles and its staged copy keep the old text.
    QCOMPARE(news::quoteArticles(d.quote(first)).at(1).source.provider, QStringLiteral("KBN"));
    QCOMPARE(d.staged(first)->source.provider, QStringLiteral("KBN"));

    QVERIFY(d.call(QStringLiteral("OutletRemove"), QString(), QStringLiteral("kbn")).ok);
    // Removing the outlet clears the link on the shown article but keeps the name as plain text,
    // so the picture does not lose its source line.
    QVERIFY(d.quote(first).outlet.isEmpty());
    QCOMPARE(d.quote(first).source.provider, longName);
    QCOMPARE(news::quoteArticles(d.quote(first)).at(1).outlet, QStringLiteral("kbn"));
    QCOMPARE(d.staged(first)->outlet, QStringLiteral("kbn"));
    QVERIFY(d.quote(second).outlet.isEmpty());
}

// Tables the row functions, all starting from the same two rows. Refused rows expect these rows
// unchanged. QuoteRowAdd and QuoteRowSet take the place from SelectedIndex, while QuoteRowRemove
// and QuoteRowMove take it from the value.
void NewsQuoteItemsTest::rows_data()
{
    QTest::addColumn<QString>("templateId");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows"); // label|value|unit|text|note|side lines afterwards

    const QString ok = QStringLiteral("Function completed successfully.");
    const QString noRows =
        QStringLiteral("The quote's template has no rows (number, bars, timeline, chat, comments and notice have).");
    // Every card starts with the rows "A|1" and "B|2" (label and value).
    const QString start = QStringLiteral("A|1||||0\nB|2||||0");
    QTest::newRow("rows cleared") << "bars" << "QuoteRows" << "" << "" << ok << "";
    // Blank lines are skipped and the parts lose their surrounding spaces. A bars line has three
    // parts, so "extra" is dropped, and "y" alone gives a row with only a label.
    QTest::newRow("rows with blanks") << "bars" << "QuoteRows" << "\n x | 5 | % | extra \n\n y \n" << "" << ok
                                      << "x|5|%|||0\ny|||||0";
    QTest::newRow("rows of a speech card") << "speech" << "QuoteRows" << "" << "" << noRows << start;
    // In a chat line the first part names the side and is not stored as a label: "나" and "R" give
    // side 1, "상대" gives side 0. The text follows, then the time, which goes into the note.
    QTest::newRow("chat rows") << "chat" << "QuoteRows" << "나|안녕|09:00\nR|hi\n상대|응" << "" << ok
                               << "|||안녕|09:00|1\n|||hi||1\n|||응||0";
    // On a number card the fourth part is the note and the fifth the text, so 주 and 본 change
    // places in the result, which is written with the text first.
    QTest::newRow("add appends") << "number" << "QuoteRowAdd" << "C|3|명|주|본" << "" << "3"
                                 << start + "\nC|3|명|본|주|0";
    QTest::newRow("add at the top") << "timeline" << "QuoteRowAdd" << "1월|시작" << "1" << "1"
                                    << "1월|||시작||0\n" + start;
    QTest::newRow("add past the end") << "bars" << "QuoteRowAdd" << "C" << "4"
                                      << "SelectedIndex must be a place 1-3." << start;
    // The sns template has no rows, so a plain line is refused. The JSON object in the next row is
    // accepted on the same template, as its keys name the fields themselves.
    QTest::newRow("add a line without rows") << "sns" << "QuoteRowAdd" << "C|3" << "" << noRows << start;
    QTest::newRow("add JSON without rows") << "sns" << "QuoteRowAdd" << R"({"label":"C"})" << "" << "3"
                                           << start + "\nC|||||0";
    // A JSON number becomes text with all its digits. Qt's default conversion of a double keeps
    // six significant digits and would give 1.23457e+06 here.
    QTest::newRow("add whole number") << "bars" << "QuoteRowAdd" << R"({"value":1234567,"unit":12.5})" << "" << "3"
                                      << start + "\n|1234567|12.5|||0";
    // true does not count as the right side and leaves 0. The next two rows show what does: the
    // number 1 and the word "Right" in any case. An array as the note leaves the note empty.
    QTest::newRow("add side true") << "chat" << "QuoteRowAdd" << R"({"text":"t","side":true})" << "" << "3"
                                   << start + "\n|||t||0";
    QTest::newRow("add side 1") << "chat" << "QuoteRowAdd" << R"({"side":1,"note":[1]})" << "" << "3"
                                << start + "\n|||||1";
    QTest::newRow("add side Right") << "chat" << "QuoteRowAdd" << R"({"side":"Right"})" << "" << "3"
                                    << start + "\n|||||1";
    // The opening brace makes the value count as JSON. It is refused with the parser's message and
    // not taken as a row labelled "{label".
    QTest::newRow("add broken JSON") << "bars" << "QuoteRowAdd" << "{label" << ""
                                     << "Value must be a row line or a JSON object (unterminated object)." << start;
    // Setting changes only the parts that were given: "B2" replaces the label and the value 2
    // stays. The JSON form does the same with its keys.
    QTest::newRow("set over the row") << "bars" << "QuoteRowSet" << "B2" << "2" << ok << "A|1||||0\nB2|2||||0";
    QTest::newRow("set JSON over the row") << "bars" << "QuoteRowSet" << R"({"unit":"%"})" << "1" << ok
                                           << "A|1|%|||0\nB|2||||0";
    // The value is broken as well, but the message is about the place, so the place is checked
    // before the value is read.
    QTest::newRow("set out of range") << "bars" << "QuoteRowSet" << "{broken" << "3"
                                      << "SelectedIndex must be a row 1-2." << start;
    QTest::newRow("remove") << "bars" << "QuoteRowRemove" << " 1 " << "" << ok << "B|2||||0";
    QTest::newRow("remove out of range") << "bars" << "QuoteRowRemove" << "3" << "" << "Value must be a row 1-2."
                                         << start;
    QTest::newRow("move") << "bars" << "QuoteRowMove" << "2, 1" << "" << ok << "B|2||||0\nA|1||||0";
    QTest::newRow("move bad") << "bars" << "QuoteRowMove" << "2,3" << ""
                              << "Value must be \"from,to\" (rows 1-2)." << start;
}

// Compares the answer, the complete rows and the revision for each table row. The revision shows
// that a refusal did not even count as an edit.
void NewsQuoteItemsTest::rows()
{
    QFETCH(QString, templateId);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, index);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    ItemDesk d;
    const QUuid key = d.card();
    QVERIFY(news::parseQuoteTemplate(templateId, &d.quote(key).cardTemplate));
    // The rows are written directly, so templates without rows, such as speech and sns, can hold
    // some too. That lets the test see that a refused call does not clear them.
    d.quote(key).items = {news::QuoteItem{QStringLiteral("A"), QStringLiteral("1"), {}, {}, {}, 0},
                          news::QuoteItem{QStringLiteral("B"), QStringLiteral("2"), {}, {}, {}, 0}};
    const qint64 revision = d.quote(key).contentRevision;
    // A success answers either with the new row's place or with the standard sentence; every other
    // message is a refusal. Only the flag from toInt is used and not the number.
    bool answeredANumber = false;
    message.toInt(&answeredANumber);
    const bool failed = !answeredANumber && message != QLatin1String("Function completed successfully.");

    QCOMPARE(d.on(key, function, value, index).message, message);
    QCOMPARE(rowLines(d.quote(key)), rows);
    QCOMPARE(d.quote(key).contentRevision, revision + (failed ? 0 : 1));
}

// Covers two opposite habits of the row functions: QuoteRowSet with an unchanged row leaves the
// revision alone, while QuoteRowSteps raises it even if the setting stays the same.
void NewsQuoteItemsTest::rowSetAndSteps()
{
    ItemDesk d;
    const QUuid key = d.card();
    news::QuoteSettings& quote = d.quote(key);
    quote.cardTemplate = QuoteTemplate::Chat;
    quote.items = {news::QuoteItem{{}, {}, {}, QStringLiteral("hi"), {}, 1}};
    QVERIFY(d.stage(key, R"({"text":"staged"})").isEmpty());
    qint64 revision = quote.contentRevision;

    // The same row again changes nothing.
    QVERIFY(d.on(key, QStringLiteral("QuoteRowSet"), QStringLiteral("me|hi"), QStringLiteral("1")).ok);
    QCOMPARE(quote.contentRevision, revision);

    // The values run in order on one card, because toggle depends on the last one: 0 becomes 1,
    // and 1 becomes 0 again. The stored numbers are 1 for on, 0 for off and -1 for auto, and case
    // does not matter.
    const struct {
        const char* value;
        int stored;
    } steps[] = {{"", 0}, {"toggle", 1}, {"TOGGLE", 0}, {"Auto", -1}, {"auto", -1}, {"on", 1}, {"false", 0}};
    for (const auto& step : steps) {
        QVERIFY(d.on(key, QStringLiteral("QuoteRowSteps"), QLatin1String(step.value)).ok);
        QCOMPARE(quote.itemSteps, step.stored);
        // Stored and laid out even when it was already so.
        QCOMPARE(quote.contentRevision, ++revision);
    }
    QCOMPARE(d.on(key, QStringLiteral("QuoteRowSteps"), QStringLiteral("maybe")).message,
             QStringLiteral("Value must be On, Off, Auto or toggle."));
    // The row functions edit the live card only.
    QCOMPARE(d.staged(key)->itemSteps, -1);
    QCOMPARE(d.staged(key)->items.size(), 1);
}

// Tables the spellings of a verdict. Case, hyphens, underscores and spaces make no difference, and
// the Korean names work as well. The enum is stored as an int so that -1 can stand for a refusal.
void NewsQuoteItemsTest::verdicts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("verdict"); // -1: refused
    QTest::newRow("id") << "half" << int(news::QuoteVerdict::Half);
    QTest::newRow("capitals") << "MOSTLYTRUE" << int(news::QuoteVerdict::MostlyTrue);
    QTest::newRow("hyphen") << "mostly-true" << int(news::QuoteVerdict::MostlyTrue);
    QTest::newRow("underscore") << " Mostly_True " << int(news::QuoteVerdict::MostlyTrue);
    QTest::newRow("Korean") << "대체로사실" << int(news::QuoteVerdict::MostlyTrue);
    QTest::newRow("Korean with space") << "판단 유보" << int(news::QuoteVerdict::Unproven);
    QTest::newRow("unknown") << "maybe" << -1;
    QTest::newRow("empty") << "" << -1;
}

void NewsQuoteItemsTest::verdicts()
{
    QFETCH(QString, value);
    QFETCH(int, verdict);
    ItemDesk d;
    const QUuid key = d.card();
    d.quote(key).cardTemplate = QuoteTemplate::FactCheck;
    // Starts from a verdict that no row of the table sets, so each accepted value is a real change
    // and raises the revision by one. A row for "false" would break that expectation.
    d.quote(key).verdict = news::QuoteVerdict::False;
    const qint64 revision = d.quote(key).contentRevision;
    const FunctionResult result = d.on(key, QStringLiteral("QuoteVerdict"), value);
    QCOMPARE(result.ok, verdict >= 0);
    if (verdict < 0) {
        QCOMPARE(result.message,
                 QStringLiteral("Value must be true, mostlytrue, half, mostlyfalse, false or unproven."));
        QCOMPARE(d.quote(key).verdict, news::QuoteVerdict::False);
    } else {
        QCOMPARE(int(d.quote(key).verdict), verdict);
    }
    QCOMPARE(d.quote(key).contentRevision, revision + (verdict >= 0 ? 1 : 0));
    // The verdict already set changes nothing.
    if (verdict >= 0) {
        // Sends the same spelling again. The call succeeds, but the revision stays at one above
        // the start, so repeating a verdict causes no new edit.
        QVERIFY(d.on(key, QStringLiteral("QuoteVerdict"), value).ok);
        QCOMPARE(d.quote(key).contentRevision, revision + 1);
    }
}

// Loads a picture from disk into the post, then tries paths that are no picture and finally clears
// it. The large picture stays stored through all the refusals, which the check after them relies
// on.
void NewsQuoteItemsTest::postPicture()
{
    ItemDesk d;
    const QUuid key = d.card();
    d.quote(key).cardTemplate = QuoteTemplate::PhotoPost;
    QTemporaryDir dir;
    const QString png = fileWith(dir, QStringLiteral("big.png"), encoded(filled(2400, 1200, Qt::red), "PNG"));
    QVERIFY(d.on(key, QStringLiteral("QuotePostImage"), QStringLiteral(" %1 ").arg(png)).ok);
    const QImage stored = decoded(d.quote(key).imageData);
    // The longer side is reduced to 1600 and the other keeps the proportion: 2400 x 1200 times two
    // thirds is 1600 x 800.
    QCOMPARE(stored.size(), QSize(1600, 800));
    // These two bytes begin every JPEG, so the PNG was encoded anew for storage and its file bytes
    // were not taken over.
    QVERIFY(d.quote(key).imageData.startsWith("\xff\xd8"));

    const QString refused = QStringLiteral("Value could not be read as a picture: %1");
    const QString text = fileWith(dir, QStringLiteral("note.txt"), "not a picture");
    QCOMPARE(d.on(key, QStringLiteral("QuotePostImage"), text).message, refused.arg(text));
    const QString missing = dir.filePath(QStringLiteral("missing.png"));
    QCOMPARE(d.on(key, QStringLiteral("QuotePostImage"), missing).message, refused.arg(missing));
    // A directory can exist and be readable and still is no picture, so it gets the same answer as
    // a missing file.
    QCOMPARE(d.on(key, QStringLiteral("QuotePostImage"), dir.path()).message, refused.arg(dir.path()));
    // A named pipe is refused without waiting for a writer.
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(d.on(key, QStringLiteral("QuotePostImage"), fifo).message, refused.arg(fifo));
    // The picture from the first step is still there, so a refused path does not clear what the
    // post shows.
    QVERIFY(!d.quote(key).imageData.isEmpty());

    // A caller from the network without a password opens no file.
    FunctionCall call;
    call.function = QStringLiteral("QuotePostImage");
    call.input = key.toString();
    call.value = png;
    call.untrustedPeer = true;
    QCOMPARE(d.engine.dispatch(call).message, refused.arg(png));

    // A value of spaces counts as empty and removes the picture, where an unreadable path would
    // leave it in place.
    QVERIFY(d.on(key, QStringLiteral("QuotePostImage"), QStringLiteral("  ")).ok);
    QVERIFY(d.quote(key).imageData.isEmpty());
}

// Runs on QCoreApplication, so no display is needed; QImage works without a GUI application. The
// moc file is included after it because a class with Q_OBJECT in a source file needs its generated
// code in that same file.
QTEST_GUILESS_MAIN(NewsQuoteItemsTest)
#include "tst_newsquoteitems.moc"
