// The quote stepping, text and look functions: the HTTP API on loopback,
// the card a call finds, stepping that stops at both ends, text edits that
// keep highlights and pull-outs on their words, highlights, pull-out boxes,
// automatic stepping, templates and whole cards from JSON, the one-field
// looks, outlets, posters and backgrounds; every function edits the live
// card only.
#include "news/backdrops/backdrops.h"
#include "news/core/library/tests/newspictures.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/quotedesk.h"
#include "news/quotes/quotelayout.h"
#include "news/quotes/quotemodel.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Adds to the shared desk what the function tests need: calls with SelectedName and SelectedIndex,
// a card long enough to step through, and direct access to a card's live settings and current
// layout.
struct CardDesk : QuoteDesk {
    // Unlike the inherited call, this fills SelectedName and SelectedIndex as well, which choose
    // the field and the position for text functions. The card is always named by its key, so the
    // search for a default card plays no part.
    FunctionResult edit(const QString& function, const QUuid& key, const QString& value,
                        const QString& selectedName = QString(), const QString& selectedIndex = QString())
    {
        FunctionCall c;
        c.function = function;
        c.input = key.toString();
        c.value = value;
        c.selectedName = selectedName;
        c.selectedIndex = selectedIndex;
        return engine.dispatch(c);
    }
    // A card of several pages on the programme, laid out by a first frame.
    QUuid longCard()
    {
        // The order matters: the text is set first, then the card goes on the programme, and the
        // tick draws the frame that creates the layout. Only after that can the refresh find the
        // pages and steps that the stepping tests ask for.
        const QUuid key = card();
        news::QuoteSettings& quote = item(key).quote;
        quote.cardTemplate = news::QuoteTemplate::Article;
        quote.text = kLongQuoteText;
        // With highlight steps off, each page is one step, so step numbers and page numbers run
        // alike in the tests that use this card.
        quote.highlightStep = false;
        onProgramme(key);
        tickAt(10);
        // Its step count and pages as a refresh finds them.
        gfx().refreshQuote(item(key), false);
        return key;
    }
    // This is a reference to the live settings, not a copy, so tests see what a function changed
    // without asking again. Take it after the last input has been added, because adding one may
    // move the stored items.
    news::QuoteSettings& quote(const QUuid& key) { return item(key).quote; }
    // The pointer is shared, so a test can keep a layout and compare it later: the same pointer
    // means that the card was not laid out again.
    std::shared_ptr<const news::QuoteLayout> layout(const QUuid& key) { return gfx().quoteLayout(key); }
};

// Turns pairs into spans, start included and end excluded.
QList<news::TextSpan> spans(std::initializer_list<std::pair<int, int>> pairs)
{
    QList<news::TextSpan> list;
    for (const auto& [start, end] : pairs)
        list.append(news::TextSpan{start, end});
    return list;
}

// Twenty characters, with Hello at 0-5, world at 6-11, and at 12-15 and more at 16-20. The
// positions in the tests below are counted from this string.
const QString kHello = QStringLiteral("Hello world and more");

} // namespace

// The first test goes through the server and looks at status codes, message texts and attributes.
// The others dispatch straight to the engine, where revisions, anchors and the clock can be
// checked too. Most follow one pattern: a change raises the content revision by one, while a
// failure or a repeated value leaves it alone.
class NewsQuoteFunctionsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installQuoteAreas(); }

private slots:
    void overHttp();
    void findingTheCard();
    void steppingStopsAtBothEnds();
    void aStepMovesOnlyThePosition();
    void selectingAPage();
    void textFields_data();
    void textFields();
    void textEditsKeepTheirWords();
    void highlights_data();
    void highlights();
    void pullouts();
    void automaticStepping_data();
    void automaticStepping();
    void templatesAndWholeCards();
    void editsLeaveTheStagedCopy();
    void oneFieldLooks_data();
    void oneFieldLooks();
    void outlets();
    void posters();
    void backgrounds_data();
    void backgrounds();
    void backgroundSwitchKeepsTheBackdrop();
    void backgroundPictureFiles();
};

void NewsQuoteFunctionsTest::overHttp()
{
    QuoteServer s;
    QString error;
    QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // Sends one call and compares status and body. An empty expected body means that the body is
    // not compared, so the rows with 200 and "" accept whatever text comes back. A mismatch is
    // logged with the actual reply, since the QVERIFY around it would only report false.
    const auto expect = [&s](const QString& function, const QString& value, int status, const QByteArray& body,
                             const QString& input = QString()) {
        const Reply reply = s.http(function, value, input);
        if (reply.status != status || (!body.isEmpty() && reply.body != body))
            qWarning() << function << value << reply.status << reply.body;
        return reply.status == status && (body.isEmpty() || reply.body == body);
    };
    // Asked before anything has been added, so there is no card to fall back on, and the call has
    // to say so.
    QVERIFY(expect(QStringLiteral("QuoteSize"), QStringLiteral("full"), 500, "There is no Quote input."));

    const QByteArray json = R"({"text":"Hello world and more","highlights":[[0,5]]})";
    QVERIFY(expect(QStringLiteral("AddInput"), QStringLiteral("Quote|Json=") + base64(json), 200, ""));
    QVERIFY(expect(QStringLiteral("AddInput"), QStringLiteral("Colour|#ff0000"), 200, ""));
    // The card is input 1 and the colour input 2; the messages below depend on these numbers. The
    // first input added has also become the programme, so later calls without an input reach this
    // card.
    const QUuid card = s.engine.state().inputs.at(0).key;
    QCOMPARE(s.engine.state().program, card);
    const auto attr = [&s, card](const char* name) { return attribute(s.document(), card, QLatin1String(name)); };
    QVERIFY(expect(QStringLiteral("QuoteSize"), QStringLiteral("full"), 500, "Input 2 is not a Quote input.",
                   QStringLiteral("2")));

    // The look.
    QVERIFY(expect(QStringLiteral("QuoteSize"), QStringLiteral("xyz"), 500, "Value must be auto, basic or full."));
    // Several spellings are accepted, but one id is stored, so the attribute reads "full". The
    // Korean word for the width is turned into "wide" in the same way.
    QVERIFY(expect(QStringLiteral("QuoteSize"), QStringLiteral("fullsize"), 200, ""));
    QCOMPARE(attr("size"), QStringLiteral("full"));
    QVERIFY(expect(QStringLiteral("QuoteHeadlineWidth"), QStringLiteral("넓게"), 200, ""));
    QCOMPARE(attr("headlineWidth"), QStringLiteral("wide"));
    QVERIFY(expect(QStringLiteral("QuoteBackground"), QStringLiteral("input:1"), 500,
                   "A Quote input cannot be its own background."));
    QVERIFY(expect(QStringLiteral("QuoteBackground"), QStringLiteral("input:"), 500,
                   "background type input needs the input (its number, name or key)."));
    QVERIFY(expect(QStringLiteral("QuoteBackground"), QStringLiteral("/nonexistent/a.png"), 500,
                   "imageFile could not be read as a picture: /nonexistent/a.png"));

    // Staging.
    QVERIFY(expect(QStringLiteral("QuoteStage"), QStringLiteral(R"({"size":"basic"})"), 200, ""));
    QCOMPARE(attr("staged"), QStringLiteral("True"));
    QVERIFY(expect(QStringLiteral("QuoteApply"), QString(), 200, ""));
    QCOMPARE(attr("staged"), QStringLiteral("False"));
    QCOMPARE(attr("size"), QStringLiteral("basic"));
    // Applying with nothing staged is not an error: the status is 200 and the body says that
    // nothing happened.
    QVERIFY(expect(QStringLiteral("QuoteApply"), QString(), 200, "Nothing staged."));
    QVERIFY(expect(QStringLiteral("QuoteStage"), QStringLiteral("[]"), 500,
                   "Value must be a JSON object (not an object)."));

    // Stepping: the page, then its highlight.
    QCOMPARE(attr("steps"), QStringLiteral("2"));
    QVERIFY(expect(QStringLiteral("QuoteNext"), QString(), 200, ""));
    QCOMPARE(attr("step"), QStringLiteral("2"));
    QVERIFY(expect(QStringLiteral("QuoteNext"), QString(), 500, "The quote is at its last step (2 of 2)."));
    QVERIFY(expect(QStringLiteral("QuotePrev"), QString(), 200, ""));
    QVERIFY(expect(QStringLiteral("QuotePrev"), QString(), 500, "The quote is at its first step."));
    QVERIFY(expect(QStringLiteral("QuoteStep"), QStringLiteral("LAST"), 200, ""));
    QCOMPARE(attr("step"), QStringLiteral("2"));

    // Texts, highlights, pull-outs, automatic stepping.
    QVERIFY(expect(QStringLiteral("QuoteSetHighlight"), QStringLiteral("5,30"), 500,
                   "A highlight lies outside the text (length 20)."));
    QVERIFY(expect(QStringLiteral("QuoteSetText"), QStringLiteral("Hello there"), 200, ""));
    QCOMPARE(s.engine.input(card)->quote.text, QStringLiteral("Hello there"));
    // Hello occupies 0 to 5 in the old text and in the new one, so its highlight survives the
    // edit.
    QCOMPARE(attr("highlights"), QStringLiteral("1"));
    for (const char* box : {"one", "two", "three"})
        QVERIFY(expect(QStringLiteral("QuoteAddPullout"), QLatin1String(box), 200, ""));
    QVERIFY(expect(QStringLiteral("QuoteAddPullout"), QStringLiteral("four"), 500, "At most 3 pull-out boxes."));
    QCOMPARE(attr("pullouts"), QStringLiteral("3"));
    // The longest interval is 120 seconds. The refused value must not switch stepping on either,
    // which the next line checks.
    QVERIFY(expect(QStringLiteral("QuoteAuto"), QStringLiteral("121"), 500,
                   "Value must be On, Off, toggle or 1-120 seconds."));
    QCOMPARE(attr("auto"), QStringLiteral("False"));
    QVERIFY(expect(QStringLiteral("QuoteAuto"), QStringLiteral("5"), 200, ""));
    QCOMPARE(attr("auto"), QStringLiteral("True"));
}

// Settles which card is meant when a call names none: the preview if it is a card, then the
// programme, then the overlay channels that are on from the highest down, and at last the first
// card in the list. The test adds these sources from the weakest to the strongest, so each new one
// has to beat those before it.
void NewsQuoteFunctionsTest::findingTheCard()
{
    CardDesk desk;
    const QUuid first = desk.card(QStringLiteral("First"));
    const QUuid second = desk.card(QStringLiteral("Second"));
    const QUuid camera = desk.add(QStringLiteral("Camera"), InputType::Camera); // input 3
    const QUuid third = desk.card(QStringLiteral("Third"));
    const QUuid fourth = desk.card(QStringLiteral("Fourth"));
    // Which card a call without Input renames.
    const auto target = [&desk] {
        FunctionCall call;
        call.function = QStringLiteral("QuoteSetText");
        call.selectedName = QStringLiteral("note");
        call.value = QUuid::createUuid().toString();
        if (!desk.engine.dispatch(call).ok)
            return QUuid();
        for (const InputItem& item : desk.state().inputs) {
            if (item.quote.note == call.value)
                return item.key;
        }
        return QUuid();
    };
    // Neither overlays, programme nor preview have been set by the test yet, so the first card in
    // the list is taken.
    QCOMPARE(target(), first);
    // Overlay channels that are on, the highest first.
    desk.overlay(2, second);
    desk.overlay(5, third);
    QCOMPARE(target(), third);
    // The list counts from 0, so index 4 is channel 5. With that off, channel 2 is the highest
    // left.
    desk.state().overlays[4].state = OverlayChannel::Off;
    QCOMPARE(target(), second);
    // The programme before the channels, the preview before the programme.
    desk.state().program = fourth;
    QCOMPARE(target(), fourth);
    desk.state().preview = third;
    desk.state().overlays[4].state = OverlayChannel::On;
    QCOMPARE(target(), third);
    // A preview that holds no card is passed over rather than refused, and the search goes on with
    // the programme.
    desk.state().preview = camera;
    QCOMPARE(target(), fourth);

    // An input that is named is never replaced by another: spaces around the number are dropped,
    // and a camera is refused even though cards exist.
    FunctionResult result = desk.call(QStringLiteral("QuoteNext"), QStringLiteral(" 3 "));
    QCOMPARE(result.message, QStringLiteral("Input 3 is not a Quote input."));
    result = desk.call(QStringLiteral("QuoteAuto"), QStringLiteral("9"));
    QCOMPARE(result.message, QStringLiteral("Input not found: 9"));
    // QuoteAuto without a value would toggle, so a fallback to some card would show here as
    // stepping switched on.
    QVERIFY(!desk.quote(first).autoPage);

    // A desk whose single input is a camera gives the same answer as an empty one.
    CardDesk empty;
    empty.add(QStringLiteral("Camera"), InputType::Camera);
    QCOMPARE(empty.call(QStringLiteral("QuoteNext")).message, QStringLiteral("There is no Quote input."));
}

// Checks both ends, the aliases of the step functions and the values QuoteStep takes. Values count
// steps from 1, while stepIndex counts from 0, so "2" leads to index 1.
void NewsQuoteFunctionsTest::steppingStopsAtBothEnds()
{
    CardDesk desk;
    const QUuid key = desk.longCard();
    const int steps = int(desk.layout(key)->steps.size());
    // With fewer than three steps, the one before the last could be the first, and going back from
    // the end would not be told apart from jumping to the start.
    QVERIFY2(steps >= 3, "the text must take three steps");
    const QString input = keyText(key);

    // Refused at the start, so the index must stay 0 and not wrap round to the last step.
    FunctionResult result = desk.call(QStringLiteral("QuotePreviousStep"), input);
    QCOMPARE(result.message, QStringLiteral("The quote is at its first step."));
    QCOMPARE(desk.quote(key).stepIndex, 0);
    QVERIFY(desk.call(QStringLiteral("QuoteStep"), input, QStringLiteral(" Last ")).ok);
    // With three steps, for example, "Last" gives index 2, the refused next call leaves it there,
    // and going back gives 1.
    QCOMPARE(desk.quote(key).stepIndex, steps - 1);
    result = desk.call(QStringLiteral("QuoteNextStep"), input);
    QCOMPARE(result.message, QStringLiteral("The quote is at its last step (%1 of %1).").arg(steps));
    QCOMPARE(desk.quote(key).stepIndex, steps - 1);
    QVERIFY(desk.call(QStringLiteral("QuotePrevious"), input).ok);
    QCOMPARE(desk.quote(key).stepIndex, steps - 2);
    QVERIFY(desk.call(QStringLiteral("QuoteStep"), input, QStringLiteral("first")).ok);
    QCOMPARE(desk.quote(key).stepIndex, 0);
    QVERIFY(desk.call(QStringLiteral("QuoteStep"), input, QStringLiteral("2")).ok);
    QCOMPARE(desk.quote(key).stepIndex, 1);
    // The message names the valid range of this card, so it depends on the number of steps in its
    // layout.
    const QString wrong = QStringLiteral("Value must be a step 1-%1, first or last.").arg(steps);
    for (const QString& value : {QStringLiteral("0"), QString::number(steps + 1), QStringLiteral("two")})
        QCOMPARE(desk.call(QStringLiteral("QuoteStep"), input, value).message, wrong);
    // Index 1 was set by the valid "2" before the loop, so none of the three refused values may
    // have moved it.
    QCOMPARE(desk.quote(key).stepIndex, 1);
}

// A step changes the position, never the content. If it raised a revision or caused a new layout,
// every step would cost as much as an edit.
void NewsQuoteFunctionsTest::aStepMovesOnlyThePosition()
{
    CardDesk desk;
    const QUuid key = desk.longCard();
    const std::shared_ptr<const news::QuoteLayout> layout = desk.layout(key);
    news::QuoteSettings& quote = desk.quote(key);
    // Both revisions are noted before the step and must be the same after it.
    const qint64 content = quote.contentRevision;
    const qint64 picture = quote.stepRevision;
    // A time of its own, so that the moment of the step can be recognised in lastAutoStepMs. A
    // manual step restarts the automatic interval, which then runs in full.
    desk.clock->set(5000);
    QVERIFY(desk.call(QStringLiteral("QuoteNext"), keyText(key)).ok);
    const news::QuoteStep& step = layout->steps.at(1);
    QCOMPARE(quote.stepIndex, 1);
    QCOMPARE(quote.previousStep, 0);
    QCOMPARE(quote.lastAutoStepMs, qint64(5000));
    // The anchor is the place in the text where the page begins. It is stored next to the index so
    // that the position can be found again by content.
    QCOMPARE(quote.anchor, layout->pages.at(step.page).start);
    QCOMPARE(quote.stage, step.stage);
    QCOMPARE(quote.stepPage, step.page);
    QCOMPARE(quote.contentRevision, content);
    QCOMPARE(quote.stepRevision, picture);
    // This compares pointers: the very same layout object must still be in use, not an equal one
    // made anew.
    QCOMPARE(desk.layout(key), layout);

    // Going to the step shown succeeds and announces nothing.
    const quint64 state = desk.engine.stateRevision();
    // The clock moves on to 9000 first. Had the call restarted the interval, lastAutoStepMs would
    // read 9000 and not 5000.
    desk.clock->set(9000);
    QVERIFY(desk.call(QStringLiteral("QuoteStep"), keyText(key), QStringLiteral("2")).ok);
    QCOMPARE(desk.engine.stateRevision(), state);
    QCOMPARE(quote.lastAutoStepMs, qint64(5000));
    QCOMPARE(quote.previousStep, 0);

    // The remembered position decides the step, not a stale step index.
    quote.anchor = layout->pages.at(2).start;
    // stepIndex is still 1 while the anchor now points at the third page. With one step per page,
    // firstStepOf(2) is 2 and going back gives 1. A step counted from the stale index would end at
    // 0.
    quote.stage = 0;
    QVERIFY(desk.call(QStringLiteral("QuotePrev"), keyText(key)).ok);
    QCOMPARE(quote.stepIndex, layout->firstStepOf(2) - 1);
}

// Selecting a page has to land on its first step, before any highlight is revealed, and that
// step's number differs from the page number as soon as earlier pages have more than one stage.
void NewsQuoteFunctionsTest::selectingAPage()
{
    CardDesk desk;
    const QUuid key = desk.card();
    news::QuoteSettings& quote = desk.quote(key);
    quote.cardTemplate = news::QuoteTemplate::Article;
    // Highlights on every page reveal each page in two stages.
    quote.text = kLongQuoteText;
    // A highlight of four characters every 60: 0-4, 60-64, 120-124 and so on. The condition keeps
    // the last span inside the text. Highlight steps are not switched off here, unlike on the card
    // for the stepping tests.
    for (int at = 0; at + 4 < quote.text.size(); at += 60)
        quote.highlights.append(news::TextSpan{at, at + 4});
    desk.onProgramme(key);
    desk.tickAt(10);
    const std::shared_ptr<const news::QuoteLayout> layout = desk.layout(key);
    const int pages = int(layout->pages.size());
    QVERIFY(pages >= 2);
    // With a single stage per page, page and step numbers would agree, and the test could not tell
    // them apart.
    QVERIFY2(layout->stagesOf(1) >= 2, "the second page must reveal in stages");
    QVERIFY(desk.call(QStringLiteral("QuoteSelectPage"), keyText(key), QStringLiteral("2")).ok);
    QCOMPARE(quote.stepIndex, layout->firstStepOf(1));
    QCOMPARE(quote.stepPage, 1);
    // Stage 0 is the page before its highlights appear. If the first page has two stages, for
    // instance, page 2 begins at step index 2.
    QCOMPARE(quote.stage, 0);
    const QString wrong = QStringLiteral("Value must be a page 1-%1.").arg(pages);
    // The empty value is refused as well; it does not stand for the current page.
    for (const QString& value : {QStringLiteral("0"), QString::number(pages + 1), QString()})
        QCOMPARE(desk.call(QStringLiteral("QuoteSelectPage"), keyText(key), value).message, wrong);
    QCOMPARE(quote.stepPage, 1);
}

// The same name can lead to different fields. "text" and its synonyms mean the main text on
// article and sns cards, but speaker 1's words on speech and portrait cards. A name with a number,
// such as speech1, names the speaker on any template. Case and surrounding spaces do not count.
void NewsQuoteFunctionsTest::textFields_data()
{
    QTest::addColumn<QString>("cardTemplate");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field");
    QTest::newRow("text of an sns card") << "sns" << "" << "text";
    QTest::newRow("body of an article") << "article" << " Body " << "text";
    QTest::newRow("text of a speech card") << "speech" << "text" << "speaker1";
    QTest::newRow("excerpt of a portrait") << "portrait" << "EXCERPT" << "speaker1";
    QTest::newRow("speech1 of an sns card") << "sns" << "speech1" << "speaker1";
    QTest::newRow("quote2") << "speech2" << "quote2" << "speaker2";
    QTest::newRow("name") << "speech" << "name" << "name1";
    QTest::newRow("name2") << "speech2" << "name2" << "name2";
    QTest::newRow("title2") << "speech2" << "title2" << "title2";
    QTest::newRow("context") << "speech" << "context" << "context1";
    QTest::newRow("headline") << "article" << "title" << "headline";
    QTest::newRow("reporter") << "article" << "reporter" << "author";
    QTest::newRow("outlet") << "article" << "outlet" << "provider";
    QTest::newRow("handle") << "sns" << "handle" << "handle";
}

// One call may touch one field only, so the test reads eleven fields afterwards and expects the
// value in just the one named by the row.
void NewsQuoteFunctionsTest::textFields()
{
    QFETCH(QString, cardTemplate);
    QFETCH(QString, name);
    QFETCH(QString, field);
    CardDesk desk;
    const QUuid key = desk.card();
    news::QuoteSettings& quote = desk.quote(key);
    QVERIFY(news::parseQuoteTemplate(cardTemplate, &quote.cardTemplate));
    const QString value = QStringLiteral(" new words ");
    const qint64 revision = quote.contentRevision;
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, value, name).ok);
    // These are copies taken after the call, so the table shows the card as the edit left it.
    const QHash<QString, QString> fields{
        {QStringLiteral("text"), quote.text},
        {QStringLiteral("speaker1"), quote.speakers.at(0).text},
        {QStringLiteral("speaker2"), quote.speakers.at(1).text},
        {QStringLiteral("name1"), quote.speakers.at(0).name},
        {QStringLiteral("name2"), quote.speakers.at(1).name},
        {QStringLiteral("title2"), quote.speakers.at(1).title},
        {QStringLiteral("context1"), quote.speakers.at(0).context},
        {QStringLiteral("headline"), quote.headline},
        {QStringLiteral("author"), quote.source.author},
        {QStringLiteral("provider"), quote.source.provider},
        {QStringLiteral("handle"), quote.handle},
    };
    // The one field holds the Value untrimmed; the others are untouched.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // The desk's card starts with "live" as its main text and the other fields in the table
        // empty, so an untouched field must still show that.
        const QString expected = it.key() == field ? value : (it.key() == QLatin1String("text") ? "live" : "");
        QCOMPARE(it.value(), expected);
    }
    QCOMPARE(quote.contentRevision, revision + 1);

    // The same text again changes nothing.
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, value, name).ok);
    QCOMPARE(quote.contentRevision, revision + 1);
    const FunctionResult unknown = desk.edit(QStringLiteral("QuoteSetText"), key, value, QStringLiteral(" Nope"));
    // Two spaces before the name are right: the message repeats the name as it was given, with its
    // leading space.
    QCOMPARE(unknown.message, QStringLiteral("Unknown quote field:  Nope"));
}

// After an edit the marks are moved to where their words now stand. Plain offsets would end up on
// other words, and a mark whose words are gone has to disappear.
void NewsQuoteFunctionsTest::textEditsKeepTheirWords()
{
    CardDesk desk;
    const QUuid key = desk.card();
    news::QuoteSettings& quote = desk.quote(key);
    // One highlight on "world" and one pull-out at the start of "more". The second pull-out has
    // the anchor -1, which means no place in the text, and must not be shifted.
    quote.text = kHello;
    quote.highlights = spans({{6, 11}}); // "world"
    quote.pullouts = {news::QuotePullout{QStringLiteral("box"), 16}, news::QuotePullout{QStringLiteral("x"), -1}};
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, QStringLiteral("Oh! Hello world and more")).ok);
    // "Oh! " puts four characters in front, so 6-11 becomes 10-15 and the anchor goes from 16 to
    // 20.
    QCOMPARE(quote.highlights, spans({{10, 15}}));
    QCOMPARE(quote.pullouts.at(0).anchor, 20); // still at "more"
    QCOMPARE(quote.pullouts.at(1).anchor, -1);
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, QStringLiteral("Oh! Hello and more")).ok);
    QVERIFY(quote.highlights.isEmpty()); // "world" is gone

    // On a speech card the text is speaker 1's: its highlights follow, the
    // article's text and its pull-outs stay.
    quote.cardTemplate = news::QuoteTemplate::Speech;
    quote.speakers[0].text = kHello;
    quote.speakers[0].highlights = spans({{0, 5}});
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, QStringLiteral("So: Hello world")).ok);
    // "So: " moves Hello from 0-5 to 4-9, and the part of the text beyond the highlight has no say
    // in it.
    QCOMPARE(quote.speakers.at(0).highlights, spans({{4, 9}}));
    QCOMPARE(quote.text, QStringLiteral("Oh! Hello and more"));
    // The anchor was 20 before "world " was removed and is now 14, where "more" begins in the
    // shorter text. The edit of the speaker's words left it alone.
    QCOMPARE(quote.pullouts.at(0).anchor, 14);
}

// The stored column has two uses: it holds either the spans expected afterwards or, for a refused
// call, the exact message. Every row starts from the highlight 0-2, so Set rows show it replaced
// and Add rows show it kept.
void NewsQuoteFunctionsTest::highlights_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // the spans afterwards, or the failure
    QTest::newRow("overlapping spans merge") << "QuoteSetHighlight" << "" << "3,8; 6,12" << "3,12";
    // Spans that merely touch are joined, and the empty parts after the extra semicolons are
    // skipped.
    QTest::newRow("touching spans merge") << "QuoteSetHighlight" << "text" << "0,5;5,6;;" << "0,6";
    QTest::newRow("empty removes") << "QuoteSetHighlight" << "" << "" << "";
    // A value that is not a list of spans is searched for in the text, after trimming. "world" is
    // found at 6-11.
    QTest::newRow("a phrase") << "QuoteSetHighlight" << "" << " world " << "6,11";
    // The end is excluded, so 20 is allowed in a text of 20 characters.
    QTest::newRow("added") << "QuoteAddHighlight" << "" << "16,20" << "0,2;16,20";
    QTest::newRow("added phrase") << "QuoteAddHighlight" << "body" << "and" << "0,2;12,15";
    QTest::newRow("past the end") << "QuoteSetHighlight" << "" << "5,30"
                                  << "A highlight lies outside the text (length 20).";
    QTest::newRow("before the start") << "QuoteAddHighlight" << "" << "-1,3"
                                      << "A highlight lies outside the text (length 20).";
    // The search minds upper and lower case: the text has "world", so "World" is not found.
    QTest::newRow("a missing phrase") << "QuoteAddHighlight" << "" << "World"
                                      << "Value must be start,end;… (UTF-16 positions) or a phrase of the text.";
    // "8,3" is no valid span because it ends before it starts. It is then taken as a phrase, and
    // since the text does not contain it, the message is the one for a missing phrase.
    QTest::newRow("a reversed span is a phrase") << "QuoteSetHighlight" << "" << "8,3"
                                                 << "Value must be start,end;… (UTF-16 positions) or a phrase of "
                                                    "the text.";
    QTest::newRow("a field without") << "QuoteSetHighlight" << "name" << "0,2"
                                     << "Highlights belong to text, speaker1 or speaker2.";
    QTest::newRow("an unknown field") << "QuoteAddHighlight" << "nope" << "0,2"
                                      << "Highlights belong to text, speaker1 or speaker2.";
}

// Whether a row expects success is decided by its stored column: if that reads as spans, the call
// must succeed.
void NewsQuoteFunctionsTest::highlights()
{
    QFETCH(QString, function);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    CardDesk desk;
    const QUuid key = desk.card();
    news::QuoteSettings& quote = desk.quote(key);
    quote.text = kHello;
    quote.highlights = spans({{0, 2}});
    // A copy, because quote is a reference to the live card and would change along with it.
    const news::QuoteSettings before = quote;
    const FunctionResult result = desk.edit(function, key, value, name);
    QList<news::TextSpan> expected;
    // The empty string counts as a valid list of no spans, which is what the row for removing
    // expects. A message does not parse and leads to the failure branch.
    if (!news::parseSpans(stored, &expected)) {
        QCOMPARE(result.message, stored);
        // The whole card is compared, so a refused call must not leave even a partial change.
        QCOMPARE(quote, before);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(quote.highlights, expected);
    QCOMPARE(quote.contentRevision, before.contentRevision + 1);
}

// Covers where a new box is anchored, the limit of three, and removal by a number that counts from
// 1.
void NewsQuoteFunctionsTest::pullouts()
{
    CardDesk desk;
    const QUuid key = desk.card();
    news::QuoteSettings& quote = desk.quote(key);
    // The text is doubled, so "and more" occurs twice, at 12 and at 32.
    quote.text = kHello + kHello; // 40 characters
    QCOMPARE(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral("  ")).message,
             QStringLiteral("Value must be the pull-out's text."));
    QVERIFY(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral(" far "), QString(),
                      QStringLiteral("999"))
                .ok);
    QVERIFY(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral("and more")).ok);
    QVERIFY(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral("absent"), QString(),
                      QStringLiteral("-2"))
                .ok);
    // An index past the end is brought down to the length, 999 to 40. Without an index the box
    // goes to the first place where its own words occur, here 12. A negative index gives -1, no
    // place. The box text is stored trimmed.
    QCOMPARE(quote.pullouts,
             (QList<news::QuotePullout>{{QStringLiteral("far"), 40}, {QStringLiteral("and more"), 12},
                                        {QStringLiteral("absent"), -1}}));
    const qint64 revision = quote.contentRevision;
    QCOMPARE(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral("four")).message,
             QStringLiteral("At most 3 pull-out boxes."));
    QCOMPARE(quote.pullouts.size(), 3);
    // The refused fourth box must neither be added nor count as a change.
    QCOMPARE(quote.contentRevision, revision);

    for (const QString& value : {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("x")})
        QCOMPARE(desk.edit(QStringLiteral("QuoteRemovePullout"), key, value).message,
                 QStringLiteral("Value must be a pull-out 1-3."));
    QVERIFY(desk.edit(QStringLiteral("QuoteRemovePullout"), key, QStringLiteral(" 2 ")).ok);
    // " 2 " removes the second box and keeps the order of the others.
    QCOMPARE(quote.pullouts,
             (QList<news::QuotePullout>{{QStringLiteral("far"), 40}, {QStringLiteral("absent"), -1}}));
    QVERIFY(desk.edit(QStringLiteral("QuoteClearPullouts"), key, QString()).ok);
    QVERIFY(quote.pullouts.isEmpty());
    // Two changes, the removal and the clearing; the three refused numbers add nothing.
    QCOMPARE(quote.contentRevision, revision + 2);
    // With no boxes left the range in the message reads 1-0, so no number is valid.
    QCOMPARE(desk.edit(QStringLiteral("QuoteRemovePullout"), key, QStringLiteral("1")).message,
             QStringLiteral("Value must be a pull-out 1-0."));
}

// Seven seconds is the interval set beforehand, so 7 in the last column means that the interval
// was left alone. "1" is an interval of one second, not a way to say On, while "0" switches off
// and keeps the interval.
void NewsQuoteFunctionsTest::automaticStepping_data()
{
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("seconds");
    QTest::newRow("1 second") << false << "1" << true << true << 1;
    QTest::newRow("120 seconds") << false << " 120 " << true << true << 120;
    QTest::newRow("121 seconds") << false << "121" << false << false << 7;
    QTest::newRow("negative") << false << "-3" << false << false << 7;
    QTest::newRow("On") << false << "On" << true << true << 7;
    QTest::newRow("true") << false << "TRUE" << true << true << 7;
    QTest::newRow("0") << true << "0" << true << false << 7;
    QTest::newRow("off") << true << "off" << true << false << 7;
    QTest::newRow("empty toggles") << false << "" << true << true << 7;
    QTest::newRow("toggle") << true << "Toggle" << true << false << 7;
    QTest::newRow("a word") << true << "yes" << false << true << 7;
}

// A new interval or switch must restart the timer and announce a changed state, but must not touch
// the revisions, because the card looks the same as before.
void NewsQuoteFunctionsTest::automaticStepping()
{
    QFETCH(bool, wasOn);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(bool, on);
    QFETCH(int, seconds);
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::QuoteSettings& quote = desk.quote(key);
    quote.autoPage = wasOn;
    quote.autoSeconds = 7;
    // An old time, so that a restart at 4000 can be told from no restart at all.
    quote.lastAutoStepMs = 10;
    const qint64 content = quote.contentRevision;
    const qint64 picture = quote.stepRevision;
    const quint64 state = desk.engine.stateRevision();
    desk.clock->set(4000);
    const FunctionResult result = desk.call(QStringLiteral("QuoteAuto"), keyText(key), value);
    QCOMPARE(result.ok, ok);
    QCOMPARE(quote.autoPage, on);
    QCOMPARE(quote.autoSeconds, seconds);
    QCOMPARE(quote.contentRevision, content);
    QCOMPARE(quote.stepRevision, picture);
    // A refused value leaves everything as it was: the timer still reads 10 and no new state is
    // announced.
    if (!ok) {
        QCOMPARE(result.message, QStringLiteral("Value must be On, Off, toggle or 1-120 seconds."));
        QCOMPARE(quote.lastAutoStepMs, qint64(10));
        QCOMPARE(desk.engine.stateRevision(), state);
        return;
    }
    // The timer starts again now.
    QCOMPARE(quote.lastAutoStepMs, qint64(4000));
    QVERIFY(desk.engine.stateRevision() > state);
}

// QuoteSetTemplate changes one field; QuoteSet reads a JSON object over the whole card. Both leave
// the revision alone when the card comes out the same.
void NewsQuoteFunctionsTest::templatesAndWholeCards()
{
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    // The second input serves as the underlay named "2" further down. It is added before the
    // reference to the card is taken.
    const QUuid under = desk.add(QStringLiteral("Under"), InputType::Colour); // input 2
    news::QuoteSettings& quote = desk.quote(key);
    const QString input = keyText(key);

    QCOMPARE(desk.call(QStringLiteral("QuoteSetTemplate"), input, QStringLiteral("poster")).message,
             QStringLiteral("Value must be speech, speech2, article, sns, tablet, phone, headline, portrait, document, "
                            "post, photopost, comments, chat, number, bars, timeline, factcheck, versus or notice."));
    qint64 revision = quote.contentRevision;
    // The desk's card is already an sns card, so this succeeds without counting as a change. Case
    // and spaces are ignored.
    QVERIFY(desk.call(QStringLiteral("QuoteSetTemplate"), input, QStringLiteral(" SNS ")).ok);
    QCOMPARE(quote.contentRevision, revision);
    QVERIFY(desk.call(QStringLiteral("QuoteSetTemplate"), input, QStringLiteral("speech2")).ok);
    QCOMPARE(quote.cardTemplate, news::QuoteTemplate::Speech2);
    QCOMPARE(quote.contentRevision, revision + 1);

    QCOMPARE(desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral("[1]")).message,
             QStringLiteral("Value must be a JSON object (not an object)."));
    // The card is input 1, so it would be drawn behind itself. The input is checked before
    // anything is taken over, and the revision noted below does not have to allow for these
    // refused calls.
    QCOMPARE(desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral(R"({"backdrop":{"type":"input","input":"1"}})"))
                 .message,
             QStringLiteral("A Quote input cannot be its own background."));
    QCOMPARE(desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral(R"({"backdrop":{"type":"input","input":"8"}})"))
                 .message,
             QStringLiteral("Input not found: 8"));
    QVERIFY(!desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral(R"({"template":"nope"})")).ok);
    revision = quote.contentRevision;
    QVERIFY(desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral(R"({"text":"live"})")).ok);
    QCOMPARE(quote.contentRevision, revision); // the same card

    // A whole card: keys the object lacks keep the card's values; the reveal
    // position and automatic stepping come with it, the live fields stay.
    quote.onProgram = true;
    const qint64 stepRevision = quote.stepRevision;
    QVERIFY(desk.call(QStringLiteral("QuoteSet"), input,
                      QStringLiteral(R"({"text":"whole","auto":true,"autoSeconds":9,)"
                                     R"("backdrop":{"type":"input","input":"2"}})"))
                .ok);
    QCOMPARE(quote.text, QStringLiteral("whole"));
    // The object names no template, so Speech2 from the call above stays.
    QCOMPARE(quote.cardTemplate, news::QuoteTemplate::Speech2);
    QVERIFY(quote.autoPage);
    QCOMPARE(quote.autoSeconds, 9);
    // The number is resolved when the call is made and stored as the input's key.
    QCOMPARE(quote.backdrop.input, under);
    QCOMPARE(quote.contentRevision, revision + 1);
    QVERIFY(quote.stepRevision > stepRevision);
    QVERIFY(quote.onProgram);
}

// Eight functions run while a staged copy is waiting. Were one of them to write to the copy, the
// operator would later apply something never staged.
void NewsQuoteFunctionsTest::editsLeaveTheStagedCopy()
{
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    desk.quote(key).text = kHello;
    QCOMPARE(desk.stage(key, R"({"text":"staged words","size":"basic"})"), QString());
    // Taken by value, since the staged card itself is what might change.
    const news::QuoteSettings staged = *desk.staged(key);
    const QString input = keyText(key);
    QVERIFY(desk.edit(QStringLiteral("QuoteSetText"), key, QStringLiteral("Hello there")).ok);
    // "there" occurs in the new live text but not in the staged words, so the success of this call
    // also shows which of the two was searched.
    QVERIFY(desk.edit(QStringLiteral("QuoteAddHighlight"), key, QStringLiteral("there")).ok);
    QVERIFY(desk.edit(QStringLiteral("QuoteAddPullout"), key, QStringLiteral("box")).ok);
    QVERIFY(desk.call(QStringLiteral("QuoteAuto"), input, QStringLiteral("on")).ok);
    QVERIFY(desk.call(QStringLiteral("QuoteSize"), input, QStringLiteral("full")).ok);
    QVERIFY(desk.call(QStringLiteral("QuoteHeadlineVAlign"), input, QStringLiteral("bottom")).ok);
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral("solid.navy")).ok);
    QVERIFY(desk.call(QStringLiteral("QuoteSet"), input, QStringLiteral(R"({"headline":"H"})")).ok);
    // Asked first, because the comparison after it reads through the pointer.
    QVERIFY(desk.staged(key));
    QCOMPARE(*desk.staged(key), staged);
    const news::QuoteSettings& live = desk.quote(key);
    QCOMPARE(live.text, QStringLiteral("Hello there"));
    QCOMPARE(live.size, news::QuoteSize::Full);
    QCOMPARE(live.headlineVAlign, news::HeadlineVAlign::Bottom);
    QCOMPARE(live.backdrop.kind, news::BackdropKind::Solid);
}

// An empty id marks a value that must be refused. The rows mix English and Korean names, upper and
// lower case and spaces, and each accepted name has to end up as one of the plain ids.
void NewsQuoteFunctionsTest::oneFieldLooks_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("id"); // the id stored, or empty for a failure
    QTest::newRow("size basic") << "QuoteSize" << " Basic " << "basic";
    QTest::newRow("size fullsize") << "QuoteSize" << "fullsize" << "full";
    QTest::newRow("size 풀사이즈") << "QuoteSize" << "풀사이즈" << "full";
    QTest::newRow("size auto again") << "QuoteSize" << "자동" << "auto";
    QTest::newRow("size xyz") << "QuoteSize" << "xyz" << "";
    QTest::newRow("width 넓게") << "QuoteHeadlineWidth" << "넓게" << "wide";
    QTest::newRow("width 안전 폭") << "QuoteHeadlineWidth" << "안전 폭" << "safe";
    QTest::newRow("width empty") << "QuoteHeadlineWidth" << "" << "";
    QTest::newRow("align centre") << "QuoteHeadlineVAlign" << "Centre" << "middle";
    QTest::newRow("align 위") << "QuoteHeadlineVAlign" << "위" << "top";
    QTest::newRow("align left") << "QuoteHeadlineVAlign" << "left" << "";
}

// One body serves all three functions, since they behave alike: read the name, store it if it
// differs, otherwise leave the card alone.
void NewsQuoteFunctionsTest::oneFieldLooks()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, id);
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::QuoteSettings& quote = desk.quote(key);
    // Starting from Basic makes the row "size basic" a repeat that changes nothing, and the row
    // for auto a real change.
    quote.size = news::QuoteSize::Basic;
    // Reads the field that belongs to the row's function. It looks at the live card on each call,
    // so it serves for before and after.
    const auto stored = [&quote, &function] {
        if (function == QLatin1String("QuoteSize"))
            return news::quoteSizeId(quote.size);
        if (function == QLatin1String("QuoteHeadlineWidth"))
            return news::headlineWidthId(quote.headlineWidth);
        return news::headlineVAlignId(quote.headlineVAlign);
    };
    const QString before = stored();
    const qint64 revision = quote.contentRevision;
    const quint64 state = desk.engine.stateRevision();
    const FunctionResult result = desk.call(function, keyText(key), value);
    if (id.isEmpty()) {
        const QHash<QString, QString> messages{
            {QStringLiteral("QuoteSize"), QStringLiteral("Value must be auto, basic or full.")},
            {QStringLiteral("QuoteHeadlineWidth"), QStringLiteral("Value must be auto, safe or wide.")},
            {QStringLiteral("QuoteHeadlineVAlign"), QStringLiteral("Value must be top, middle or bottom.")}};
        QCOMPARE(result.message, messages.value(function));
        QCOMPARE(stored(), before);
        QCOMPARE(quote.contentRevision, revision);
        return;
    }
    QVERIFY(result.ok);
    QCOMPARE(stored(), id);
    // A value the card has already changes nothing.
    const bool same = id == before;
    QCOMPARE(quote.contentRevision, same ? revision : revision + 1);
    // A new state is announced exactly when the field changed. A repeated value must not wake
    // those who watch the state.
    QCOMPARE(desk.engine.stateRevision() > state, !same);
}

// Choosing an outlet does two things: it stores the outlet's id and writes its name into the
// source line. Clearing it undoes just the first.
void NewsQuoteFunctionsTest::outlets()
{
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::ProductionNews& production = news::newsAreaOf(desk.engine)->mutableProduction();
    news::Outlet outlet;
    outlet.id = QStringLiteral("o_wire");
    outlet.name = QStringLiteral("Twenty Letters Wire!"); // 20 characters
    outlet.shortName = QStringLiteral("TLW");
    production.outlets.append(outlet);
    news::QuoteSettings& quote = desk.quote(key);
    const QString input = keyText(key);

    // The name in the message is trimmed, and the card is left as it is.
    QCOMPARE(desk.call(QStringLiteral("QuoteOutlet"), input, QStringLiteral(" Daily ")).message,
             QStringLiteral("No outlet Daily in this production (OutletAdd first)."));
    qint64 revision = quote.contentRevision;
    // The search ignores case and spaces, so the name matches without its blanks. The source takes
    // just the first 16 of the 20 characters, "Twenty Letters W".
    QVERIFY(desk.call(QStringLiteral("QuoteOutlet"), input, QStringLiteral("twentyletterswire!")).ok);
    QCOMPARE(quote.outlet, QStringLiteral("o_wire"));
    QCOMPARE(quote.source.provider, QStringLiteral("Twenty Letters W"));
    QCOMPARE(quote.contentRevision, revision + 1);
    // The same outlet again is written again.
    quote.source.provider = QStringLiteral("typed");
    // The short name finds the outlet too. Choosing an outlet that is already set still counts as
    // a change here, because the source line had been typed over and is written again.
    QVERIFY(desk.call(QStringLiteral("QuoteOutlet"), input, QStringLiteral("tlw")).ok);
    QCOMPARE(quote.source.provider, QStringLiteral("Twenty Letters W"));
    QCOMPARE(quote.contentRevision, revision + 2);
    // Empty clears the outlet, the source text stays; then changes nothing.
    QVERIFY(desk.call(QStringLiteral("QuoteOutlet"), input, QStringLiteral(" ")).ok);
    QVERIFY(quote.outlet.isEmpty());
    QCOMPARE(quote.source.provider, QStringLiteral("Twenty Letters W"));
    revision = quote.contentRevision;
    const quint64 state = desk.engine.stateRevision();
    // The outlet is empty already, so this second clearing changes neither the card nor the state.
    QVERIFY(desk.call(QStringLiteral("QuoteOutlet"), input, QString()).ok);
    QCOMPARE(quote.contentRevision, revision);
    QCOMPARE(desk.engine.stateRevision(), state);
}

// A poster is looked for by id, then by name, then by the account name. The test builds a case in
// which the first two lead to different people.
void NewsQuoteFunctionsTest::posters()
{
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::ProductionNews& production = news::newsAreaOf(desk.engine)->mutableProduction();
    news::Person kim;
    kim.id = QStringLiteral("p_kim");
    kim.name = QStringLiteral("Kim Min Ji");
    kim.snsPlatform = QStringLiteral("X");
    kim.snsAccount = QStringLiteral("minji_news");
    kim.snsHandle = QStringLiteral("@minji");
    kim.snsVerified = true;
    news::Person lee;
    lee.id = QStringLiteral("Kim Min Ji"); // an id that is another's name
    lee.name = QStringLiteral("Lee");
    production.people = {kim, lee};
    news::QuoteSettings& quote = desk.quote(key);
    const QString input = keyText(key);

    // An empty value is no way to clear the poster: it is looked up like any other and not found,
    // which leaves a gap of two spaces in the message.
    for (const QString& value : {QString(), QStringLiteral("Park")})
        QCOMPARE(desk.call(QStringLiteral("QuotePoster"), input, value).message,
                 QStringLiteral("No poster %1 in this production (PersonAdd with the SNS fields first).")
                     .arg(value));
    // The id first.
    QVERIFY(desk.call(QStringLiteral("QuotePoster"), input, QStringLiteral("Kim Min Ji")).ok);
    // This value is Lee's id and Kim's name at once. The id wins, so the stored person is Lee.
    QCOMPARE(quote.person, QStringLiteral("Kim Min Ji"));
    // A name in other letters and spaces, then the poster name.
    const qint64 revision = quote.contentRevision;
    QVERIFY(desk.call(QStringLiteral("QuotePoster"), input, QStringLiteral(" kimminji ")).ok);
    QCOMPARE(quote.person, QStringLiteral("p_kim"));
    // The poster's account, handle and mark are copied onto the card together, and all of it
    // counts as one change.
    QCOMPARE(quote.account, QStringLiteral("minji_news"));
    QCOMPARE(quote.handle, QStringLiteral("@minji"));
    QVERIFY(quote.verified);
    QCOMPARE(quote.contentRevision, revision + 1);
    // Emptied first, since p_kim is already stored and would hide a lookup that found nobody.
    quote.person.clear();
    QVERIFY(desk.call(QStringLiteral("QuotePoster"), input, QStringLiteral("MINJI_NEWS")).ok);
    QCOMPARE(quote.person, QStringLiteral("p_kim"));
}

// Values are told apart by their form: sample ids, the prefixes input: and graphic:, JSON objects
// and file names. A row with an empty kind must fail, and where its message is empty too, the
// wording is not checked.
void NewsQuoteFunctionsTest::backgrounds_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind"); // the backdrop kind afterwards, or empty for a failure
    QTest::addColumn<QString>("message");
    const QString help = QStringLiteral(
        "Value must be a background sample (theme, theme.red, solid.navy, pattern.dots.white …, transparent), none, "
        "graphic, input:<number | name>, graphic:<style>[|<palette>], a JSON object or an image file.");
    QTest::newRow("empty") << "" << "" << help;
    QTest::newRow("a word") << "sunset" << "" << help;
    // A slash alone does not make a file name. Without a picture suffix a relative name gets the
    // general help, while "missing/a.JPG" below is tried as a file, its suffix in capitals
    // notwithstanding.
    QTest::newRow("a relative name without picture suffix") << "backdrops/sunset" << "" << help;
    QTest::newRow("a sample") << " Solid.Navy " << "solid" << "";
    QTest::newRow("the theme sample") << "theme.red" << "theme" << "";
    // Prefix and number are read without regard to case and spaces. This row and the next lead to
    // the same input.
    QTest::newRow("an underlay by number") << "INPUT: 2 " << "input" << "";
    QTest::newRow("an underlay by name") << "input:Under" << "input" << "";
    QTest::newRow("the card itself") << "input:1" << "" << "A Quote input cannot be its own background.";
    QTest::newRow("no underlay") << "input:" << ""
                                 << "background type input needs the input (its number, name or key).";
    QTest::newRow("an unknown underlay") << "input:Nobody" << "" << "Input not found: Nobody";
    QTest::newRow("a graphic") << "graphic:studio.beams|red" << "graphic" << "";
    QTest::newRow("an unknown graphic") << "graphic:nothing" << "" << "";
    QTest::newRow("JSON") << R"({"type":"pattern","pattern":"grid","blur":40})" << "pattern" << "";
    QTest::newRow("JSON underlay") << R"({"type":"input","input":2})" << "input" << "";
    QTest::newRow("JSON dim") << R"({"dim":0.95})" << "" << "dim must be 0 to 0.9.";
    // 40 is the highest blur allowed, as the pattern row above shows, so 40.5 is just outside.
    QTest::newRow("JSON blur") << R"({"blur":40.5})" << "" << "blur must be 0 to 40 px.";
    QTest::newRow("broken JSON") << R"({"dim":)" << "" << "";
    QTest::newRow("a missing file") << "/nonexistent/a.png" << ""
                                    << "imageFile could not be read as a picture: /nonexistent/a.png";
    QTest::newRow("a missing relative picture") << "missing/a.JPG" << ""
                                                << "imageFile could not be read as a picture: missing/a.JPG";
}

// Runs one value through three checks: what it stores, that a refusal leaves no trace, and that
// giving it twice changes the card once.
void NewsQuoteFunctionsTest::backgrounds()
{
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    const QUuid under = desk.add(QStringLiteral("Under"), InputType::Colour); // input 2
    news::QuoteSettings& quote = desk.quote(key);
    // Switched off beforehand, so that choosing a background also has to switch it on, and a
    // refused value must leave it off.
    quote.background = news::QuoteBackground::None;
    const news::QuoteSettings before = quote;
    const FunctionResult result = desk.call(QStringLiteral("QuoteBackground"), keyText(key), value);
    if (kind.isEmpty()) {
        QVERIFY(!result.ok);
        if (!message.isEmpty())
            QCOMPARE(result.message, message);
        QCOMPARE(quote, before);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(news::backdropKindId(quote.backdrop.kind), kind);
    QCOMPARE(quote.background, news::QuoteBackground::Graphic);
    QCOMPARE(quote.contentRevision, before.contentRevision + 1);
    // By number, by name or from JSON, the stored value is the same key.
    if (kind == QLatin1String("input"))
        QCOMPARE(quote.backdrop.input, under);
    // The part before the bar is the style, the part after it the palette.
    if (kind == QLatin1String("graphic")) {
        QCOMPARE(quote.backdrop.style, QStringLiteral("studio.beams"));
        QCOMPARE(quote.backdrop.palette, QStringLiteral("red"));
    }
    // The same value again changes nothing.
    const quint64 state = desk.engine.stateRevision();
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), keyText(key), value).ok);
    QCOMPARE(quote.contentRevision, before.contentRevision + 1);
    QCOMPARE(desk.engine.stateRevision(), state);
}

// The switch and the backdrop are separate fields, so an operator can take the background away and
// bring the same one back without choosing again.
void NewsQuoteFunctionsTest::backgroundSwitchKeepsTheBackdrop()
{
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::QuoteSettings& quote = desk.quote(key);
    const QString input = keyText(key);
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral("pattern.dots.white")).ok);
    const news::Backdrop backdrop = quote.backdrop;
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral("OFF")).ok);
    // Off changes the switch alone. "none" means the same as "OFF", so the call after it finds
    // nothing to change.
    QCOMPARE(quote.background, news::QuoteBackground::None);
    QCOMPARE(quote.backdrop, backdrop);
    const qint64 revision = quote.contentRevision;
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral("none")).ok);
    QCOMPARE(quote.contentRevision, revision);
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral("on")).ok);
    QCOMPARE(quote.background, news::QuoteBackground::Graphic);
    QCOMPARE(quote.backdrop, backdrop);
    QCOMPARE(quote.contentRevision, revision + 1);
    // A JSON object reads over the current backdrop.
    QVERIFY(desk.call(QStringLiteral("QuoteBackground"), input, QStringLiteral(R"({"dim":0.5})")).ok);
    // The object names just dim, so kind and pattern stay those of the dotted sample.
    QCOMPARE(quote.backdrop.kind, backdrop.kind);
    QCOMPARE(quote.backdrop.pattern, backdrop.pattern);
    QCOMPARE(quote.backdrop.dim, 0.5);
}

// A picture counts by its content. The name alone proves nothing, which is why the text file and
// the folder both end in .png.
void NewsQuoteFunctionsTest::backgroundPictureFiles()
{
    QTemporaryDir dir;
    // 40 x 30 px, an uneven size that is recognised again in the stored picture at the end.
    const QString picture =
        fileWith(dir, QStringLiteral("photo.png"), news::test::encoded(news::test::filled(40, 30, Qt::red), "PNG"));
    const QString notPicture = fileWith(dir, QStringLiteral("notes.png"), QByteArrayLiteral("just words"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    CardDesk desk;
    const QUuid key = desk.cardOnAir();
    news::QuoteSettings& quote = desk.quote(key);
    // One copy serves for every refused call below, since none of them may change the card.
    const news::QuoteSettings before = quote;
    // A file that is no picture, a folder and a missing file answer alike.
    for (const QString& path : {notPicture, folder, dir.filePath(QStringLiteral("gone.png"))}) {
        QCOMPARE(desk.call(QStringLiteral("QuoteBackground"), keyText(key), path).message,
                 QStringLiteral("imageFile could not be read as a picture: %1").arg(path));
        QCOMPARE(quote, before);
    }
    // From the network without a password no file is opened, picture or not.
    FunctionCall call;
    call.function = QStringLiteral("QuoteBackground");
    call.input = keyText(key);
    call.value = picture;
    call.untrustedPeer = true;
    // The file is a real picture, yet the answer is the one given for a missing file, so the
    // caller learns nothing about what is on the disk.
    QCOMPARE(desk.engine.dispatch(call).message,
             QStringLiteral("imageFile could not be read as a picture: %1").arg(picture));
    QCOMPARE(quote, before);
    // The same call with only this flag changed succeeds, so it was the flag that held the file
    // back and not the path.
    call.untrustedPeer = false;
    QVERIFY(desk.engine.dispatch(call).ok);
    QCOMPARE(quote.backdrop.kind, news::BackdropKind::Photo);
    QCOMPARE(quote.backdrop.imageFile, picture);
    // The card keeps the picture's data as well as its path, and the data decodes to the full 40 x
    // 30 px.
    QCOMPARE(news::test::decoded(quote.backdrop.imageData).size(), QSize(40, 30));
}

QTEST_MAIN(NewsQuoteFunctionsTest)
#include "tst_newsquotefunctions.moc"
