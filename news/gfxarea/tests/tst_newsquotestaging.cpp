// Staged quote cards and their underlays: the staging functions over the
// HTTP API on loopback, finding the card of a call, the states of a staged
// copy (staged, replaced, dropped, applied, reverted, pruned, applied by the
// frame tick), the staged layout and its revisions, the underlay rules and
// backdrop references, AddInput's Json backdrops, the preview's staged
// cards, the shared article-list edit, article numbers and the
// registration of the quote card functions.
#include "news/core/library/tests/newspictures.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/quotefunctions.h"
#include "news/gfxarea/tests/quotedesk.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

// Exercises staged quote cards from call to picture. QuoteStage builds a separate copy of a card's
// settings, which reaches the live card through QuoteApply or, once the card is off the programme,
// through the frame tick; QuoteRevert throws it away. Tests that need an engine build their own
// QuoteDesk or QuoteServer, so cards and copies do not carry over from one test to the next. Most
// edit the engine's state directly to set up a situation and then check settings, scenes, layouts
// and the engine's state revision.
class NewsQuoteStagingTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installQuoteAreas(); }

private slots:
    // Qt Test runs the private slots as tests, in the order they are declared here.
    void overHttp();
    void findingTheCard();
    void stagingNothingLeavesNoCopy();
    void stagingReadsOverTheStagedCopy();
    // Qt Test pairs a slot named with _data with the slot of the same name without it: the first
    // fills a table, the second runs once for each row and reads it with QFETCH.
    void stagingFailuresChangeNothing_data();
    void stagingFailuresChangeNothing();
    void onlyTrustedCallersOpenFiles();
    void applyingKeepsTheRevealPosition();
    void applyAndRevert();
    void theTickAppliesACopyOffTheProgramme();
    void copiesOfGoneCardsArePruned();
    void theStagedKeyIsFixed();
    void underlayProblems_data();
    void underlayProblems();
    void backdropReferencesAreResolved_data();
    void backdropReferencesAreResolved();
    void stagedUnderlaysAreChecked();
    void theUnderlayReachesTheLook();
    void addInputResolvesItsBackdrop();
    void thePreviewShowsTheStagedCard();
    void aCardFoundNowhereComesOnTop();
    void thePreviewSceneCarriesTheStagedCard();
    void editsReachTheLiveCardAndItsCopy();
    void itemNumbers_data();
    void itemNumbers();
    void personKeys();
    void registrationOrder();
};

// Follows one session over HTTP, where each step builds on the inputs the earlier ones left. A
// failed function answers with status 500 and its message as the body, a successful one with 200.
void NewsQuoteStagingTest::overHttp()
{
    QuoteServer s;
    QString error;
    QVERIFY2(s.server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));

    // Asked before there are any inputs, so the search for a card has nothing to find.
    Reply reply = s.http(QStringLiteral("QuoteApply"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray("There is no Quote input."));

    // Input 1 is deliberately no card: it is the wrong target for the next call and later the
    // backdrop of another card.
    QCOMPARE(s.http(QStringLiteral("AddInput"), QStringLiteral("Colour|#ff0000")).status, 200);
    reply = s.http(QStringLiteral("QuoteApply"), QString(), QStringLiteral("1"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray("Input 1 is not a Quote input."));

    QCOMPARE(s.http(QStringLiteral("AddInput"), QStringLiteral("Quote|Template=sns")).status, 200);
    // Index 1 is input number 2. The key is kept because numbers are positions in the list, while
    // the key identifies the card in the state and in the document.
    const QUuid card = s.engine.state().inputs.at(1).key;
    // An empty array is valid JSON, so there is no parser complaint to quote and the text in
    // brackets is the fixed "not an object".
    reply = s.http(QStringLiteral("QuoteStage"), QStringLiteral("[]"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray("Value must be a JSON object (not an object)."));

    // The card on the programme, the colour in preview: the call without
    // Input finds the card on the programme.
    QCOMPARE(s.http(QStringLiteral("PreviewInput"), QString(), QStringLiteral("2")).status, 200);
    QCOMPARE(s.http(QStringLiteral("Cut")).status, 200);
    QCOMPARE(s.engine.state().program, card);
    QCOMPARE(s.http(QStringLiteral("QuoteStage"), QStringLiteral(R"({"text":"x"})")).status, 200);
    QCOMPARE(attribute(s.document(), card, QStringLiteral("staged")), QStringLiteral("True"));
    QVERIFY(s.engine.input(card)->quote.text.isEmpty()); // the audience sees nothing yet

    reply = s.http(QStringLiteral("QuoteApply"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("Function completed successfully."));
    QCOMPARE(s.engine.input(card)->quote.text, QStringLiteral("x"));
    QCOMPARE(attribute(s.document(), card, QStringLiteral("staged")), QStringLiteral("False"));
    // The first apply used up the copy. A second one is still a success, and just the body tells
    // the caller that nothing was waiting.
    reply = s.http(QStringLiteral("QuoteApply"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("Nothing staged."));

    // A Json backdrop names input 1 by its number; the card stores its key.
    const QString backdrop = base64(R"({"backdrop":{"type":"input","input":"1"}})");
    // The JSON travels as base64 inside the value of AddInput, after "Quote|Json=".
    QCOMPARE(s.http(QStringLiteral("AddInput"), QStringLiteral("Quote|Json=") + backdrop).status, 200);
    const InputItem& over = s.engine.state().inputs.last();
    QCOMPARE(over.quote.backdrop.kind, news::BackdropKind::Input);
    QCOMPARE(over.quote.backdrop.input, s.engine.state().inputs.first().key);
    // The document turns the stored key back into the input's number, so a client reads "1" here
    // and not the key.
    QCOMPARE(attribute(s.document(), over.key, QStringLiteral("backgroundInput")), QStringLiteral("1"));
    reply = s.http(QStringLiteral("AddInput"),
                   QStringLiteral("Quote|Json=") + base64(R"({"backdrop":{"type":"input","input":"9"}})"));
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray("Input not found: 9"));
    // The colour and two cards: the refused AddInput left no half-made card behind.
    QCOMPARE(s.engine.state().inputs.size(), 3);
}

// Sets up the places a card can be found in from the weakest to the strongest, so that each new
// one must win over those before it: the list, the overlay channels, the programme, the preview.
void NewsQuoteStagingTest::findingTheCard()
{
    QuoteDesk desk;
    const QUuid camera = desk.add(QStringLiteral("Camera"), InputType::Camera);
    const QUuid first = desk.card(QStringLiteral("First"));
    const QUuid second = desk.card(QStringLiteral("Second"));
    const QUuid third = desk.card(QStringLiteral("Third"));
    // Calls withQuoteInput with an empty FunctionCall, which names no input, and notes the key of
    // the card it hands over. The answer stays a null key if the function is not run.
    const auto target = [&desk] {
        QUuid found;
        const FunctionCall call;
        news::withQuoteInput(desk.gfx(), call, [&found](InputItem& item) {
            found = item.key;
            return FunctionResult::success();
        });
        return found;
    };
    // The list in order when no bus or channel holds a card.
    QCOMPARE(target(), first);
    // Overlay channels that are on, from 16 down: channel 5 before channel 2.
    desk.overlay(2, second);
    desk.overlay(5, third);
    QCOMPARE(target(), third);
    // overlays counts from 0, so index 4 is channel 5. A channel that is merely in Preview does
    // not count as on, and the search moves down to channel 2.
    desk.state().overlays[4].state = OverlayChannel::Preview;
    QCOMPARE(target(), second);
    // The programme before the channels, the preview before the programme.
    desk.state().program = first;
    QCOMPARE(target(), first);
    desk.state().preview = third;
    QCOMPARE(target(), third);
    // A preview that holds something other than a card does not end the search; it goes on to the
    // programme.
    desk.state().preview = camera;
    QCOMPARE(target(), first);

    // A named input must be a card.
    FunctionResult result = desk.call(QStringLiteral("QuoteRevert"), QStringLiteral(" 1 "));
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Input 1 is not a Quote input."));
    result = desk.call(QStringLiteral("QuoteRevert"), QStringLiteral("7"));
    QCOMPARE(result.message, QStringLiteral("Input not found: 7"));
    // A title works as well. Nothing is staged here, but QuoteRevert succeeds all the same, so the
    // result depends on the lookup alone.
    QVERIFY(desk.call(QStringLiteral("QuoteRevert"), QStringLiteral("Second")).ok);

    QuoteDesk empty;
    empty.add(QStringLiteral("Camera"), InputType::Camera);
    QCOMPARE(empty.call(QStringLiteral("QuoteStage"), QString(), QStringLiteral("{}")).message,
             QStringLiteral("There is no Quote input."));
}

// A copy exists just as long as it differs from the live card. An edit that ends up equal to the
// live settings leaves no copy, whether there was one before or not.
void NewsQuoteStagingTest::stagingNothingLeavesNoCopy()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    desk.onProgramme(key);
    // The state revision shows whether a change was announced: it must stand still when nothing
    // changed and rise when a copy appears or goes.
    const quint64 revision = desk.engine.stateRevision();
    // desk.stage returns the error message, so an empty string means success.
    QCOMPARE(desk.stage(key, "{}"), QString());
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.engine.stateRevision(), revision); // nothing announced

    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    QVERIFY(desk.staged(key));
    QCOMPARE(desk.staged(key)->text, QStringLiteral("x"));
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("live"));
    QVERIFY(desk.engine.stateRevision() > revision);
    // Staging the live text back removes the copy, and says so.
    const quint64 staged = desk.engine.stateRevision();
    // "live" is the text the desk gives its cards, as the check on the live card above shows. The
    // copy now equals the card and has no reason to stay.
    QCOMPARE(desk.stage(key, R"({"text":"live"})"), QString());
    QVERIFY(!desk.staged(key));
    QVERIFY(desk.engine.stateRevision() > staged);
}

// A second QuoteStage starts from the copy already staged, not from the live card, so a caller can
// send one field at a time. Text staged first must survive a later call that names nothing but the
// size.
void NewsQuoteStagingTest::stagingReadsOverTheStagedCopy()
{
    QuoteDesk desk;
    const QUuid key = desk.cardOnAir();
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    const qint64 first = desk.staged(key)->contentRevision;
    // Holding the shared pointer keeps the first layout alive, so its address cannot be used again
    // and the pointer comparison further down really tells a new layout from the old one.
    const std::shared_ptr<const news::QuoteLayout> firstLayout = desk.gfx().quoteStagedLayout(key);
    QVERIFY(firstLayout);
    QCOMPARE(desk.gfx().quoteStagedLayout(key), firstLayout); // cached
    // The live layout's geometry, so the preview shows the copy in place.
    QCOMPARE(firstLayout->geometry, desk.gfx().quoteLayout(key)->geometry);

    QCOMPARE(desk.stage(key, R"({"size":"full"})"), QString());
    const news::QuoteSettings& copy = *desk.staged(key);
    QCOMPARE(copy.text, QStringLiteral("x")); // the earlier edit stays
    QCOMPARE(copy.size, news::QuoteSize::Full);
    // Each staging gives the copy a higher content revision, and the first is already above the
    // live card's. With this check and the next the order is live card, first copy, second copy.
    QVERIFY(copy.contentRevision > first);
    QVERIFY(first > desk.item(key).quote.contentRevision);
    const std::shared_ptr<const news::QuoteLayout> second = desk.gfx().quoteStagedLayout(key);
    QVERIFY(second);
    QVERIFY(second != firstLayout);
    // The live card is untouched and has its own layout.
    QCOMPARE(desk.item(key).quote.size, news::QuoteSize::Auto);
    // Live card and copy have separate layouts; if they shared one, the staged text or size would
    // show on air.
    QVERIFY(desk.gfx().quoteLayout(key) != second);
}

// An empty message means that any error will do, since the wording comes from the quote reader and
// not from the staging functions.
void NewsQuoteStagingTest::stagingFailuresChangeNothing_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("an array") << "[1]" << "Value must be a JSON object (not an object).";
    QTest::newRow("a quote reading failure") << R"({"template":"nope"})" << "";
    QTest::newRow("an unknown backdrop input") << R"({"backdrop":{"type":"input","input":"Nobody"}})"
                                               << "Input not found: Nobody";
    // The card is the desk's first input, so "1" in its own backdrop names the card itself.
    QTest::newRow("the card itself") << R"({"backdrop":{"type":"input","input":"1"}})"
                                     << "A Quote input cannot be its own background.";
}

// A refused edit must leave both sides as they were. The test stages a good edit first, so there
// is a copy that a half-done change could spoil.
void NewsQuoteStagingTest::stagingFailuresChangeNothing()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QuoteDesk desk;
    const QUuid key = desk.card();
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    // Both are copies by value, taken before the failing call, so they cannot change along with
    // the settings they are compared to.
    const news::QuoteSettings before = *desk.staged(key);
    const news::QuoteSettings live = desk.item(key).quote;
    const QString answer = desk.stage(key, value.toUtf8());
    QVERIFY(!answer.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(answer, message);
    QVERIFY(desk.staged(key));
    QCOMPARE(*desk.staged(key), before);
    QCOMPARE(desk.item(key).quote, live);

    // Text that is no JSON names the parser's complaint.
    const QString broken = desk.stage(key, "{\"text\":");
    QVERIFY(broken.startsWith(QStringLiteral("Value must be a JSON object (")));
    QVERIFY(!broken.contains(QStringLiteral("not an object")));
}

// The same call is sent twice with just untrustedPeer changed, so the difference in the result
// comes from that flag.
void NewsQuoteStagingTest::onlyTrustedCallersOpenFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(news::test::encoded(news::test::filled(40, 30, Qt::red), "PNG"));
    // Closing writes out what QFile still holds in its buffer; the picture must be complete on
    // disk before the card reads it.
    file.close();
    // Built with QJsonDocument and not by joining strings, so that characters of the path which
    // JSON has to escape cannot break the value.
    const QString value = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("template"), QStringLiteral("photopost")},
                                  {QStringLiteral("imageFile"), path}})
            .toJson(QJsonDocument::Compact));
    QuoteDesk desk;
    const QUuid key = desk.card();
    FunctionCall call;
    call.function = QStringLiteral("QuoteStage");
    call.input = keyText(key);
    call.value = value;
    // From the network without a password the name stays text, and a file
    // of the program's own answers as one that cannot be read, the card's
    // or its backdrop's, its own or an article's.
    call.untrustedPeer = true;
    QVERIFY(desk.engine.dispatch(call).ok);
    // The call succeeds even so: the file name is accepted as a setting, but no picture data is
    // loaded for it.
    QVERIFY(desk.staged(key)->imageData.isEmpty());
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/pictures/private.png");
    const QJsonObject ownFile{{QStringLiteral("imageFile"), own}};
    const QJsonObject photo{{QStringLiteral("type"), QStringLiteral("photo")}, {QStringLiteral("imageFile"), own}};
    const QJsonObject template_{{QStringLiteral("template"), QStringLiteral("photopost")}};
    // The three places that can name a file: the card, its backdrop and an article. In the list it
    // is the second article that names it, so a check of the first alone would not do.
    for (QJsonObject named : {ownFile, QJsonObject{{QStringLiteral("backdrop"), photo}},
                              QJsonObject{{QStringLiteral("articles"), QJsonArray{template_, ownFile}}}}) {
        named.insert(QStringLiteral("template"), QStringLiteral("photopost"));
        // Works on a copy of the call, because the trusted call after the loop needs the original
        // value with the temporary picture.
        FunctionCall refused = call;
        refused.value = QString::fromUtf8(QJsonDocument(named).toJson(QJsonDocument::Compact));
        QCOMPARE(desk.engine.dispatch(refused).message,
                 QStringLiteral("imageFile could not be read as a picture: ") + own);
    }
    call.untrustedPeer = false;
    QVERIFY(desk.engine.dispatch(call).ok);
    // For a trusted caller the data is filled in and decodes as a picture, so the file itself was
    // read and not just its name kept.
    QVERIFY(!news::test::decoded(desk.staged(key)->imageData).isNull());
}

// The reveal position belongs to the live card and goes on moving while a copy waits. QuoteApply
// must therefore bring in the staged content without the position that was copied along at staging
// time.
void NewsQuoteStagingTest::applyingKeepsTheRevealPosition()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    // A reference to the live settings, not a copy: it is used to move the card and, after the
    // apply, to read what arrived there.
    news::QuoteSettings& quote = desk.item(key).quote;
    quote.cardTemplate = news::QuoteTemplate::Article;
    quote.text = kLongQuoteText;
    quote.highlightStep = false;
    desk.onProgramme(key);
    desk.tickAt(10);
    const std::shared_ptr<const news::QuoteLayout> layout = desk.gfx().quoteLayout(key);
    // The test later moves to the third page; with a shorter layout pages.at(2) would be out of
    // range.
    QVERIFY2(layout && layout->pages.size() >= 3, "the text must take three pages");
    // Staged while the card shows its first page ...
    const QJsonObject edit{{QStringLiteral("text"), kLongQuoteText + QStringLiteral(" 덧붙임")}};
    QCOMPARE(desk.stage(key, QJsonDocument(edit).toJson(QJsonDocument::Compact)), QString());
    QCOMPARE(desk.staged(key)->anchor, 0);
    // ... applied while it shows its third.
    quote.anchor = layout->pages.at(2).start;
    desk.gfx().refreshQuote(desk.item(key), true);
    QCOMPARE(quote.stepPage, 2);
    const qint64 revision = quote.contentRevision;
    const quint64 applies = quote.applyCount;
    QVERIFY(desk.call(QStringLiteral("QuoteApply"), keyText(key)).ok);
    QCOMPARE(quote.text, kLongQuoteText + QStringLiteral(" 덧붙임"));
    QCOMPARE(quote.anchor, layout->pages.at(2).start);
    // One apply counts as one change of content, however much the copy altered, and applyCount
    // rises by one along with it.
    QCOMPARE(quote.contentRevision, revision + 1);
    QCOMPARE(quote.applyCount, applies + 1);
    QVERIFY(desk.gfx().quoteLayout(key) != layout); // laid out again
    QCOMPARE(quote.stepPage, 2);
}

// Reverting drops the copy and leaves the live card alone. Both functions may be called when
// nothing is staged: they succeed and change nothing.
void NewsQuoteStagingTest::applyAndRevert()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    desk.onProgramme(key);
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    quint64 revision = desk.engine.stateRevision();
    QVERIFY(desk.call(QStringLiteral("QuoteRevert"), keyText(key)).ok);
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("live"));
    QVERIFY(desk.engine.stateRevision() > revision);
    // Reverting nothing succeeds and announces nothing.
    revision = desk.engine.stateRevision();
    const FunctionResult again = desk.call(QStringLiteral("QuoteRevert"), keyText(key));
    QVERIFY(again.ok);
    QCOMPARE(again.message, QStringLiteral("Function completed successfully."));
    QCOMPARE(desk.engine.stateRevision(), revision);
    // Applying nothing changes nothing.
    const news::QuoteSettings live = desk.item(key).quote;
    // Here QuoteApply answers with its own "Nothing staged.", while QuoteRevert gives the general
    // success message in the same situation.
    const FunctionResult nothing = desk.call(QStringLiteral("QuoteApply"), keyText(key));
    QVERIFY(nothing.ok);
    QCOMPARE(nothing.message, QStringLiteral("Nothing staged."));
    QCOMPARE(desk.item(key).quote, live);
}

// A copy waits for QuoteApply as long as the audience can see the card. Once the card is off the
// programme there is nothing to surprise, and the next frame tick applies the copy by itself.
void NewsQuoteStagingTest::theTickAppliesACopyOffTheProgramme()
{
    QuoteDesk desk;
    const QUuid key = desk.cardOnAir();
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    desk.tickAt(20);
    QVERIFY(desk.staged(key)); // waits while on air
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("live"));
    // A null key empties the programme and so takes the card off air. The copy stays until a tick
    // comes.
    desk.onProgramme(QUuid());
    desk.tickAt(30);
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("x"));

    // Staged while off the programme: the next frame applies it.
    QCOMPARE(desk.stage(key, R"({"text":"y"})"), QString());
    QVERIFY(desk.staged(key));
    desk.tickAt(40);
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("y"));
}

// Copies are kept by the card's key, so a copy has to go when its input is removed or is no longer
// a card. The third card shows that pruning spares the copies that are still wanted.
void NewsQuoteStagingTest::copiesOfGoneCardsArePruned()
{
    QuoteDesk desk;
    const QUuid kept = desk.card(QStringLiteral("Kept"));
    const QUuid removed = desk.card(QStringLiteral("Removed"));
    const QUuid retyped = desk.card(QStringLiteral("Retyped"));
    for (const QUuid& key : {kept, removed, retyped})
        QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    QVERIFY(desk.call(QStringLiteral("RemoveInput"), keyText(removed)).ok);
    QVERIFY(!desk.staged(removed));
    QVERIFY(desk.staged(kept));
    // The type is changed directly in the item, past the engine, so inputsDirty has to be called
    // for the copies to be compared with the list again.
    desk.item(retyped).type = InputType::Colour;
    desk.engine.inputsDirty();
    QVERIFY(!desk.staged(retyped));
    QVERIFY(desk.staged(kept));
}

// Pins how the staged key is made: a name-based UUID of version 5 (SHA-1) from a fixed namespace
// and "quote-staged/" followed by the input's key without braces. The same input gives the same
// key every time, and a change to either part would change the staged keys of all cards.
void NewsQuoteStagingTest::theStagedKeyIsFixed()
{
    const QUuid input(QStringLiteral("{0f8e2a44-91c3-4b6d-8e7f-1a2b3c4d5e6f}"));
    const QUuid space(QStringLiteral("{3b7f5a10-6c2e-4f8a-9d41-5e2b7c9a0d28}"));
    const QUuid expected = QUuid::createUuidV5(space, QByteArray("quote-staged/0f8e2a44-91c3-4b6d-8e7f-1a2b3c4d5e6f"));
    QCOMPARE(news::quoteStagedKey(input), expected);
    QCOMPARE(news::quoteStagedKey(input), news::quoteStagedKey(input));
    // The staged key must differ from the card's own key and from newsStagedKey of the same input,
    // or a scene could not tell which picture a layer means.
    QVERIFY(news::quoteStagedKey(input) != input);
    QVERIFY(news::quoteStagedKey(input) != news::newsStagedKey(input));
    QCOMPARE(news::quoteStagedKey(input).version(), QUuid::Sha1);
}

// An input may lie under a quote if it does not show that quote itself, directly or through other
// inputs; otherwise the card would be drawn inside its own background. An empty message marks a
// topology that is allowed.
void NewsQuoteStagingTest::underlayProblems_data()
{
    QTest::addColumn<QString>("topology");
    QTest::addColumn<QString>("message");
    // Shared by the rows that close a loop. The number is that of the input named as background,
    // even when the card sits further down the chain.
    const QString shows = QStringLiteral(
        "Input 2 shows this quote (in its layers or its background): it cannot be the quote's background.");
    QTest::newRow("no input named") << "null" << "Name the input to draw under the quote (its number, name or key).";
    QTest::newRow("the card itself") << "self" << "A Quote input cannot be its own background.";
    QTest::newRow("a key of no input") << "missing" << "There is no input 5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11.";
    QTest::newRow("a plain input") << "plain" << "";
    QTest::newRow("a layer shows the card") << "layer" << shows;
    QTest::newRow("through a chain of layers") << "chain" << shows;
    QTest::newRow("the input it copies") << "virtual" << shows;
    QTest::newRow("a Mix input's active input") << "mix" << shows;
    QTest::newRow("a live pen's background") << "livepen" << shows;
    QTest::newRow("a layout's studio background") << "studio" << shows;
    // The row sets the same backgroundInput as the studio row. With a graphic background that
    // input is not drawn, so the leftover key does not count.
    QTest::newRow("a layout's graphic background") << "graphic layout" << "";
    QTest::newRow("another card's article backdrop") << "article backdrop" << shows;
    // Both are in the programme picture at once, but neither input contains the other, so there is
    // no loop.
    QTest::newRow("only together on an overlay channel") << "overlay" << "";
}

// Builds the topology named in the row around three inputs: the card (1), the proposed background
// (2) and one in between (3). Rows that do not use the middle one leave it unconnected.
void NewsQuoteStagingTest::underlayProblems()
{
    QFETCH(QString, topology);
    QFETCH(QString, message);
    QuoteDesk desk;
    const QUuid quote = desk.card();
    const QUuid under = desk.add(QStringLiteral("Under"), InputType::Colour); // input 2
    const QUuid middle = desk.add(QStringLiteral("Middle"), InputType::Colour);
    // Taken after the last add, because adding an input may move the items in the list and leave
    // an earlier reference pointing nowhere.
    InputItem& u = desk.item(under);
    QUuid named = under;
    if (topology == QLatin1String("null")) {
        named = QUuid();
    } else if (topology == QLatin1String("self")) {
        named = quote;
    } else if (topology == QLatin1String("missing")) {
        named = QUuid(QStringLiteral("{5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11}"));
    } else if (topology == QLatin1String("layer")) {
        u.video.layers[3].input = quote;
    } else if (topology == QLatin1String("chain")) {
        // Two steps: input 2 shows input 3 in a layer, and input 3 shows the card. A check that
        // looked at the direct layers alone would let this pass.
        u.video.layers[0].input = middle;
        desk.item(middle).video.layers[9].input = quote;
    } else if (topology == QLatin1String("virtual")) {
        u.video.virtualSource = quote;
    } else if (topology == QLatin1String("mix")) {
        u.type = InputType::Mix;
        u.video.mixActive = quote;
    } else if (topology == QLatin1String("livepen")) {
        u.type = InputType::LivePen;
        u.livePen.background = quote;
    } else if (topology == QLatin1String("studio") || topology == QLatin1String("graphic layout")) {
        u.news.layout.preset = QStringLiteral("two");
        u.news.layout.background =
            topology == QLatin1String("studio") ? news::LayoutBackground::Studio : news::LayoutBackground::Graphic;
        u.news.layout.backgroundInput = quote;
    } else if (topology == QLatin1String("article backdrop")) {
        // Input 2 becomes a card with two articles, and the second has input 3 as its backdrop,
        // which shows the first card in a layer. The search must look past the first article and
        // then go on through the backdrop into the layers.
        u.type = InputType::Quote;
        news::QuoteContent other;
        news::QuoteContent over;
        over.backdrop.kind = news::BackdropKind::Input;
        over.backdrop.input = middle;
        desk.item(middle).video.layers[1].input = quote;
        u.quote.articles = {other, over};
    } else if (topology == QLatin1String("overlay")) {
        desk.state().program = under;
        desk.overlay(1, quote);
    }
    QCOMPARE(desk.gfx().quoteUnderlayProblem(quote, named), message);
    // Ties the two functions together: inputShows is true in just those rows that expect the loop
    // message. In the null, self and missing rows input 2 is a plain colour and shows nothing.
    QCOMPARE(desk.gfx().inputShows(under, quote), message == QStringLiteral(
        "Input 2 shows this quote (in its layers or its background): it cannot be the quote's background."));
}

void NewsQuoteStagingTest::backdropReferencesAreResolved_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("input"); // the "input" afterwards; "<third>" for input 3's key
    QTest::addColumn<QString>("error");
    QTest::newRow("a number") << QByteArray(R"({"backdrop":{"type":"input","input":" 3 "}})") << "<third>" << "";
    QTest::newRow("a JSON number") << QByteArray(R"({"backdrop":{"input":3}})") << "<third>" << "";
    QTest::newRow("a title") << QByteArray(R"({"backdrop":{"input":"Third"}})") << "<third>" << "";
    // No input of the desk has this key, yet it passes: the resolver just translates references,
    // and whether the input exists is decided later by the underlay check.
    QTest::newRow("a key stays") << QByteArray(R"({"backdrop":{"input":"{5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11}"}})")
                                 << "{5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11}" << "";
    // Blank text names nothing and is kept as it came, blanks included.
    QTest::newRow("empty stays") << QByteArray(R"({"backdrop":{"input":"  "}})") << "  " << "";
    QTest::newRow("no backdrop") << QByteArray(R"({"text":"x"})") << "<none>" << "";
    QTest::newRow("a backdrop that is no object") << QByteArray(R"({"backdrop":"theme"})") << "<none>" << "";
    QTest::newRow("no such input") << QByteArray(R"({"backdrop":{"input":"Fourth"}})") << "" << "Input not found: Fourth";
    QTest::newRow("no such number") << QByteArray(R"({"backdrop":{"input":"12"}})") << "" << "Input not found: 12";
}

// The object is changed in place, so a copy from before the call shows what was touched.
void NewsQuoteStagingTest::backdropReferencesAreResolved()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QuoteDesk desk;
    desk.card();
    desk.add(QStringLiteral("Second"), InputType::Colour);
    const QUuid third = desk.add(QStringLiteral("Third"), InputType::Colour);
    QJsonObject object = QJsonDocument::fromJson(json).object();
    const QJsonObject before = object;
    QString reason;
    const bool ok = desk.gfx().resolveQuoteUnderlay(object, &reason);
    QCOMPARE(ok, error.isEmpty());
    QCOMPARE(reason, error);
    if (!ok) {
        // A failed lookup must not leave a half-resolved object: the caller gets the reason and
        // its object as it was.
        QCOMPARE(object, before);
        return;
    }
    if (input == QLatin1String("<none>")) {
        QCOMPARE(object, before);
        return;
    }
    const QString expected = input == QLatin1String("<third>") ? keyText(third) : input;
    // Going through toVariant turns a JSON number into text as well, so an input that was not
    // resolved would show up as "3" and not as an empty string.
    QCOMPARE(object.value(QStringLiteral("backdrop")).toObject().value(QStringLiteral("input")).toVariant().toString(),
             expected);
    // Some rows give no type. Both sides are then undefined and compare equal, which shows that
    // the resolver adds none.
    QCOMPARE(object.value(QStringLiteral("backdrop")).toObject().value(QStringLiteral("type")),
             before.value(QStringLiteral("backdrop")).toObject().value(QStringLiteral("type")));
}

// The loop check also guards staging, but it looks at changes alone: an underlay that was already
// there is not tested again.
void NewsQuoteStagingTest::stagedUnderlaysAreChecked()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    const QUuid frame = desk.add(QStringLiteral("Frame"), InputType::Colour); // input 2
    const QUuid plain = desk.add(QStringLiteral("Plain"), InputType::Colour); // input 3
    // Input 2 shows the card in a layer, so it must be refused as the card's background; input 3
    // has no link to it and is accepted.
    desk.item(frame).video.layers[0].input = key;
    QCOMPARE(desk.stage(key, R"({"backdrop":{"type":"input","input":"2"}})"),
             QStringLiteral("Input 2 shows this quote (in its layers or its background): it cannot be the quote's "
                            "background."));
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.stage(key, R"({"backdrop":{"type":"input","input":"3"}})"), QString());
    QCOMPARE(desk.staged(key)->backdrop.input, plain);
    // The same underlay again needs no check; the live card keeps its own.
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    QCOMPARE(desk.staged(key)->backdrop.input, plain);
    QCOMPARE(desk.item(key).quote.backdrop.kind, news::BackdropKind::Theme);

    // checkQuoteUnderlay: only a new input backdrop is tested.
    news::QuoteSettings before;
    news::QuoteSettings after;
    after.backdrop.kind = news::BackdropKind::Input;
    after.backdrop.input = frame;
    QVERIFY(!desk.gfx().checkQuoteUnderlay(key, before, after).isEmpty());
    // Before and after now name the same input, which still shows the card. No problem is
    // reported, so an unrelated edit is not blocked by a backdrop it did not touch.
    before = after;
    QCOMPARE(desk.gfx().checkQuoteUnderlay(key, before, after), QString());
    // The input's key is still set, but with a Solid backdrop it is not used; the kind decides.
    after.backdrop.kind = news::BackdropKind::Solid;
    QCOMPARE(desk.gfx().checkQuoteUnderlay(key, news::QuoteSettings(), after), QString());
}

// Follows the backdrop's key from the card's settings through underlayOf into the look that the
// programme scene carries for the card.
void NewsQuoteStagingTest::theUnderlayReachesTheLook()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    const QUuid under = desk.add(QStringLiteral("Under"), InputType::Colour);
    news::QuoteSettings& quote = desk.item(key).quote;
    quote.backdrop.kind = news::BackdropKind::Input;
    quote.backdrop.input = under;
    desk.onProgramme(key);
    QCOMPARE(desk.engine.underlayOf(desk.item(key)), under);
    QCOMPARE(desk.engine.programScene().lookOf(key).quoteUnderlay, under);
    // Its background off, or a picture that shows the card: no underlay.
    quote.background = news::QuoteBackground::None;
    QCOMPARE(desk.engine.underlayOf(desk.item(key)), QUuid());
    // Without an underlay the card's look holds nothing special, and a plain look is not stored in
    // the scene.
    QVERIFY(!desk.engine.programScene().looks.contains(key));
    quote.background = news::QuoteBackground::Graphic;
    // This closes a loop after the backdrop was set, past the check made when staging. underlayOf
    // has to notice it by itself and answer with a null key, or the card would be drawn into its
    // own background.
    desk.item(under).video.layers[0].input = key;
    QCOMPARE(desk.engine.underlayOf(desk.item(key)), QUuid());
    QCOMPARE(desk.engine.underlayOf(desk.item(under)), QUuid()); // no card
}

// AddInput takes the same route as staging: first the reference is resolved to a key, then the
// underlay is checked. A failure in either step adds no input.
void NewsQuoteStagingTest::addInputResolvesItsBackdrop()
{
    QuoteDesk desk;
    const QUuid colour = desk.add(QStringLiteral("Colour"), InputType::Colour);
    FunctionResult result = desk.call(QStringLiteral("AddInput"), QString(),
                                      QStringLiteral("Quote|Json=") + base64(R"({"backdrop":{"type":"input","input":"Colour"}})"));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(desk.engine.state().inputs.last().quote.backdrop.input, colour);
    QCOMPARE(desk.engine.underlayOf(desk.engine.state().inputs.last()), colour);
    // A key of no input passes the resolver but not the underlay check.
    result = desk.call(QStringLiteral("AddInput"), QString(),
                       QStringLiteral("Quote|Json=") +
                           base64(R"({"backdrop":{"type":"input","input":"5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11"}})"));
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("There is no input 5d1c0c7e-3b3e-4f43-9f55-0b0c2a0e1d11."));
    // Still the colour and the first card: the refused one is not in the list.
    QCOMPARE(desk.engine.state().inputs.size(), 2);
}

// Substitution replaces the live card's key by the staged key wherever a scene mentions it. The
// scene is built by hand to hold the card in each of those places at once: as base, as target, in
// an overlay layer and inside another input's look.
void NewsQuoteStagingTest::thePreviewShowsTheStagedCard()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    const QUuid frame = desk.add(QStringLiteral("Frame"), InputType::Colour);
    const QUuid under = desk.add(QStringLiteral("Under"), InputType::Colour);
    desk.onProgramme(key);
    const QUuid staged = news::quoteStagedKey(key);

    Scene scene;
    scene.base = key;
    scene.target = key;
    SceneLayer overlay;
    overlay.channel = 3;
    overlay.input = key;
    SceneLayer other;
    other.channel = 4;
    other.input = frame;
    scene.layers = {overlay, other};
    // Channel 4 shows the frame and not the card. The card appears there just through the frame's
    // third layer, so the looks have to be searched too.
    InputLook framed;
    framed.layers[2].input = key;
    scene.looks.insert(frame, framed);
    InputLook live;
    // A zoom of its own lets the test see that the live card's look is carried over to the staged
    // key and not replaced by a default one.
    live.position.zoomX = 0.5;
    scene.looks.insert(key, live);

    // No staged copy: nothing changes.
    Scene unchanged = scene;
    // Works on a copy of the scene, since the substitution changes it in place and the original is
    // needed again below.
    desk.gfx().substituteStagedQuotes(unchanged);
    QCOMPARE(unchanged, scene);

    QCOMPARE(desk.stage(key, QStringLiteral(R"({"text":"x","backdrop":{"type":"input","input":"%1"}})")
                                 .arg(keyText(under))
                                 .toUtf8()),
             QString());
    desk.gfx().substituteStagedQuotes(scene);
    QCOMPARE(scene.base, staged);
    QCOMPARE(scene.target, staged);
    QCOMPARE(scene.layers.size(), 2); // found: nothing appended
    QCOMPARE(scene.layers.at(0).input, staged);
    QCOMPARE(scene.layers.at(1).input, frame);
    QCOMPARE(scene.looks.value(frame).layers[2].input, staged);
    // The live card's look with the copy's underlay.
    InputLook expected = live;
    expected.quoteUnderlay = under;
    QCOMPARE(scene.looks.value(staged), expected);

    // A copy of a card off the programme is not shown.
    desk.onProgramme(frame);
    Scene off;
    off.base = key;
    desk.gfx().substituteStagedQuotes(off);
    QCOMPARE(off.base, key);
    QVERIFY(off.layers.isEmpty());
}

// The preview shows the camera alone, so there is no place in it to swap the card. The staged card
// is then added as a layer of its own, placed as the live card is on the programme.
void NewsQuoteStagingTest::aCardFoundNowhereComesOnTop()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    const QUuid camera = desk.add(QStringLiteral("Camera"), InputType::Camera);
    desk.state().program = camera;
    // The card on the programme in a picture-in-picture overlay channel.
    desk.state().overlaySettings[0].type = 1;
    desk.overlay(1, key);
    // The state was edited directly, so the engine has to be told before placement and scenes are
    // asked for.
    desk.engine.changed(true);
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    const news::Placement placement = news::newsPlacement(desk.engine, key);
    // Makes sure of the setup: the card must be on air but smaller than the picture, or the
    // comparison with the programme's layer would prove little.
    QVERIFY(placement.onProgram && !placement.fullFrame);

    Scene preview;
    preview.base = camera;
    desk.gfx().substituteStagedQuotes(preview);
    QCOMPARE(preview.base, camera);
    QCOMPARE(preview.layers.size(), 1);
    const SceneLayer& layer = preview.layers.first();
    QCOMPARE(layer.input, news::quoteStagedKey(key));
    // Progress 1 with the effect "Cut" shows the layer at once and in full, not part of the way
    // through a transition.
    QCOMPARE(layer.progress, 1.0);
    QCOMPARE(layer.effect, QStringLiteral("Cut"));
    // Where the programme shows the live card.
    const SceneLayer onAir = desk.engine.switcherScene(true).layers.first();
    QCOMPARE(layer.rect.x(), onAir.rect.x());
    QCOMPARE(layer.rect.y(), onAir.rect.y());
    QCOMPARE(layer.rect.width(), onAir.rect.width());
    QCOMPARE(layer.rect.height(), onAir.rect.height());
    QCOMPARE(layer.crop, placement.crop);
    QVERIFY(!preview.looks.contains(news::quoteStagedKey(key))); // a plain look is not stored

    // Full frame: the whole picture.
    desk.state().overlaySettings[0].type = 0;
    desk.engine.changed(true);
    Scene full;
    full.base = camera;
    desk.gfx().substituteStagedQuotes(full);
    QCOMPARE(full.layers.size(), 1);
    // Rectangles are fractions of the picture, so 0, 0, 1, 1 covers all of it, uncropped.
    QCOMPARE(full.layers.first().rect, QRectF(0, 0, 1, 1));
    QCOMPARE(full.layers.first().crop, QRectF(0, 0, 1, 1));
}

// Runs the substitution where it is used, inside the engine's own preview scene, and not on a
// scene built by hand.
void NewsQuoteStagingTest::thePreviewSceneCarriesTheStagedCard()
{
    QuoteDesk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote|Template=sns")).ok);
    const QUuid key = desk.engine.state().inputs.first().key;
    // The first input added goes to the programme and to the preview, so the calls below need no
    // Input, and both scenes start from the same card.
    QCOMPARE(desk.engine.state().program, key);
    QCOMPARE(desk.engine.state().preview, key);
    QVERIFY(desk.call(QStringLiteral("QuoteStage"), QString(), QStringLiteral(R"({"text":"x"})")).ok);
    QCOMPARE(desk.engine.previewScene().base, news::quoteStagedKey(key));
    // The programme keeps the live key while the preview has the staged one; swapping it here too
    // would put the unapplied edit on air.
    QCOMPARE(desk.engine.programScene().base, key);
    QVERIFY(desk.call(QStringLiteral("QuoteRevert")).ok);
    QCOMPARE(desk.engine.previewScene().base, key);
}

// editLiveAndStaged runs one edit on the live card and, if there is one, on its copy. Were the
// copy left out, applying it later would undo the edit on the live card.
void NewsQuoteStagingTest::editsReachTheLiveCardAndItsCopy()
{
    QuoteDesk desk;
    const QUuid key = desk.card();
    const auto append = [](news::QuoteSettings& settings) {
        news::QuoteContent added;
        added.text = QStringLiteral("added");
        settings.articles.append(added);
    };
    // Without a copy: the live card alone, its one article made explicit first.
    const qint64 revision = desk.item(key).quote.contentRevision;
    const qint64 steps = desk.item(key).quote.stepRevision;
    news::editLiveAndStaged(desk.gfx(), desk.item(key), append);
    // A card without a list still has one article, held in its own settings. It becomes the first
    // entry before the edit runs, so appending gives "live" and "added", not "added" alone.
    QCOMPARE(news::quoteArticles(desk.item(key).quote).size(), 2);
    QCOMPARE(desk.item(key).quote.articles.at(0).text, QStringLiteral("live"));
    QCOMPARE(desk.item(key).quote.contentRevision, revision + 1);
    QVERIFY(desk.item(key).quote.stepRevision > steps); // refreshed

    // With a copy: the same edit on both; the copy takes a new revision.
    QCOMPARE(desk.stage(key, R"({"text":"x"})"), QString());
    const qint64 stagedRevision = desk.staged(key)->contentRevision;
    news::editLiveAndStaged(desk.gfx(), desk.item(key), append);
    // The live card had two articles and the copy was staged from it with two, so the same append
    // brings both to three.
    QCOMPARE(desk.item(key).quote.articles.size(), 3);
    QCOMPARE(desk.staged(key)->articles.size(), 3);
    // The copy keeps its own staged text in the first article: the edit is run on each side, and
    // the result is not copied from one to the other.
    QCOMPARE(desk.staged(key)->articles.at(0).text, QStringLiteral("x"));
    QVERIFY(desk.staged(key)->contentRevision > stagedRevision);
    // An edit that makes the copy equal to the live card drops it.
    news::editLiveAndStaged(desk.gfx(), desk.item(key), [](news::QuoteSettings& settings) {
        settings.text = QStringLiteral("same");
    });
    QVERIFY(!desk.staged(key));
    QCOMPARE(desk.item(key).quote.text, QStringLiteral("same"));
    // settings.text and the first article are kept in step, so an edit of the one shows in the
    // other.
    QCOMPARE(desk.item(key).quote.articles.at(0).text, QStringLiteral("same"));
}

// Numbers count from 1 and the index from 0, so "3" on the three articles of the test gives 2.
// extra allows places beyond the last article, as a call that inserts one would need: with 1, "4"
// is accepted and gives index 3.
void NewsQuoteStagingTest::itemNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("index");
    // 7 is the default the test passes in. It comes back as it is, although the card has just
    // three articles: the range check is for numbers that were typed.
    QTest::newRow("empty: the default") << " " << 0 << true << 7;
    QTest::newRow("the first") << "1" << 0 << true << 0;
    QTest::newRow("the last") << " 3 " << 0 << true << 2;
    QTest::newRow("past the last") << "4" << 0 << false << -1;
    QTest::newRow("a place after the last") << "4" << 1 << true << 3;
    QTest::newRow("zero") << "0" << 0 << false << -1;
    QTest::newRow("negative") << "-1" << 0 << false << -1;
    QTest::newRow("no number") << "two" << 0 << false << -1;
    QTest::newRow("a fraction") << "1.5" << 0 << false << -1;
    // 4294967297 is 2 to the power of 32, plus 1. Cut down to 32 bits it would become 1 and
    // wrongly pass as the first article.
    QTest::newRow("beyond 32 bits") << "4294967297" << 0 << false << -1;
}

void NewsQuoteStagingTest::itemNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, extra);
    QFETCH(bool, ok);
    QFETCH(int, index);
    QuoteDesk desk;
    const QUuid key = desk.card();
    desk.item(key).quote.articles = {news::QuoteContent(), news::QuoteContent(), news::QuoteContent()};
    int out = -1;
    QCOMPARE(news::parseItemNumber(desk.item(key), text, 7, extra, &out), ok);
    // The index is compared on success alone; what is left in it after a failure is not laid down
    // here.
    if (ok)
        QCOMPARE(out, index);
    // A card of one article has one number.
    QuoteDesk single;
    // This card has no article list, but its own content counts as article 1, so "1" is valid and
    // "2" is past the end.
    const QUuid one = single.card();
    QVERIFY(news::parseItemNumber(single.item(one), QStringLiteral("1"), 0, 0, &out));
    QVERIFY(!news::parseItemNumber(single.item(one), QStringLiteral("2"), 0, 0, &out));
}

// The key lets names match regardless of spacing and letter case: "  Kim Min  Su " loses its five
// plain spaces, doubled and outer ones included, and becomes "kimminsu".
void NewsQuoteStagingTest::personKeys()
{
    QCOMPARE(news::personMatchKey(QStringLiteral("  Kim Min  Su ")), QStringLiteral("kimminsu"));
    QCOMPARE(news::personMatchKey(QStringLiteral("이 서 연")), QStringLiteral("이서연"));
    // Only the plain space goes.
    QCOMPARE(news::personMatchKey(QStringLiteral("A\tB")), QStringLiteral("a\tb"));
}

// The three functions must stand next to each other in this order in the engine's list of names.
void NewsQuoteStagingTest::registrationOrder()
{
    QuoteDesk desk;
    const QStringList names = desk.engine.functionNames();
    const qsizetype stage = names.indexOf(QStringLiteral("QuoteStage"));
    QVERIFY(stage >= 0);
    QCOMPARE(names.mid(stage, 3), (QStringList{"QuoteStage", "QuoteApply", "QuoteRevert"}));
    // The registry is asked with names in lower case, and none of the three entries may be marked
    // as a transition.
    for (const char* name : {"quotestage", "quoteapply", "quoterevert"})
        QVERIFY(!desk.engine.findRegistryEntry(QLatin1String(name))->transition);
    // Calls reach them in any letter case.
    QCOMPARE(desk.call(QStringLiteral("quoteapply")).message, QStringLiteral("There is no Quote input."));
}

// QTEST_MAIN calls initMain before it creates the application. The .moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(NewsQuoteStagingTest)
#include "tst_newsquotestaging.moc"
