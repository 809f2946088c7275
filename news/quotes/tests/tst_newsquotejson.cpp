// Quote card JSON (patches read over a base, the article list with its
// inheriting entries, round trips, picture files), quote list files, and
// article import from a page's meta tags (cut, head, character sets,
// references) into a card.
#include "news/backdrops/backdrops.h"
#include "news/core/library/tests/newspictures.h"
#include "news/quotes/opengraph.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv::news;
using tolv::news::test::encoded;
using tolv::news::test::filled;

// Makes the type known to Qt's meta-type system for the base and result columns of the patch rows.
// The macro has to stand outside every namespace and before the columns are added.
Q_DECLARE_METATYPE(QuoteSettings)

namespace {

// Aborts on a fixture that is not a JSON object. Many tests expect a patch to be refused, and a
// typing error in one must not pass for that refusal.
QJsonObject object(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (!document.isObject())
        qFatal("bad fixture %s: %s", json, qPrintable(error.errorString()));
    return document.object();
}

// Every other field keeps its default, which lets the inheriting test use the result as the
// picture of an entry that starts afresh.
QuoteContent article(QuoteTemplate t, const QString& headline, const QString& text = QString())
{
    QuoteContent a;
    a.cardTemplate = t;
    a.headline = headline;
    a.text = text;
    return a;
}

// A card of three articles showing the second, part way through it.
QuoteSettings threeArticles()
{
    QuoteSettings s;
    s.articles = {article(QuoteTemplate::Article, "one"), article(QuoteTemplate::Sns, "two"),
                  article(QuoteTemplate::Headline, "three")};
    // Brings entry 1 up as the current article, so the top level and the list entry agree from the
    // start.
    loadArticle(s, 1);
    // A reveal position away from zero, so that a test can tell a kept position from a reset one.
    s.anchor = 12;
    s.stage = 2;
    return s;
}

// A rich article: every kind of field away from its default.
QuoteContent richArticle()
{
    QuoteContent a;
    a.cardTemplate = QuoteTemplate::FactCheck;
    a.speakers[0] = QuoteSpeaker{"p1", "Kim", "Minister", "We will", {TextSpan{0, 2}}, "in parliament"};
    a.speakers[1].name = "Lee";
    a.text = "A claim that is checked";
    a.highlights = {TextSpan{2, 7}};
    // Anchor 4 ties a box to a place in the text, and -1 marks a box without one.
    a.pullouts = {QuotePullout{"box", 4}, QuotePullout{"free", -1}};
    a.headline = "Headline";
    a.section = "Politics";
    a.time = "09:30";
    a.platform = "x";
    a.account = "@acc";
    a.handle = "handle";
    a.verified = true;
    a.person = "p2";
    // These bytes are no picture. The round trip must still return them exactly, unlike the image
    // data further down, which is refused when it is not a picture.
    a.photo = QByteArray("photo bytes");
    a.posted = "1h";
    a.hideAccount = true;
    a.source.provider = "Outlet";
    a.source.author = "Reporter";
    a.source.date = SourceDate{2024, 5, 1};
    a.highlightStep = false;
    a.autoPage = true;
    a.autoSeconds = 30;
    a.background = QuoteBackground::None;
    a.backdrop.kind = BackdropKind::Photo;
    // The pictures are normalised here already, so that the fixture holds them in the form the
    // module stores and the round trip can compare bytes.
    a.backdrop.imageData = normalizeBackdropImage(encoded(filled(8, 4, Qt::red), "PNG"));
    a.backdrop.articlePhoto = true;
    a.size = QuoteSize::Full;
    a.outlet = "yna";
    a.outletShort = true;
    a.outletMark = false;
    a.headlineExtras = true;
    a.headlineWidth = HeadlineWidth::Wide;
    a.headlineVAlign = HeadlineVAlign::Bottom;
    a.animations = false;
    a.continuation = false;
    // One item uses the label, value and unit fields, the other only the free text. Both forms
    // have to survive writing and reading.
    a.items = {QuoteItem{"GDP", "2.5", "%", "", "est.", 1}, QuoteItem{"", "", "", "plain", "", 0}};
    a.verdict = QuoteVerdict::MostlyFalse;
    a.note = "note";
    a.imageData = normalizeQuoteImage(encoded(filled(6, 6, Qt::blue), "PNG"));
    // 0 switches item steps off. The default is -1 for automatic, so a lost key would show.
    a.itemSteps = 0;
    return a;
}

// The file at path holding bytes; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Counting the bytes catches a short write. The file is closed when the function returns,
    // before a test opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray page(const QByteArray& head, const QByteArray& body = QByteArray())
{
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
}

} // namespace

class QuoteJsonTest : public QObject {
    Q_OBJECT

private slots:
    void patches_data();
    void patches();
    void itemsAndNumbers();
    void articleLists_data();
    void articleLists();
    void inheritingEntries();
    void roundTrips();
    void pictureFiles();
    void newItems();
    void listFiles();
    void listFileFailures_data();
    void listFileFailures();
    void pageReading();
    void characterSets();
    void contentCleaning();
    void fillingACard();
};

// An empty message means that the patch must be accepted and give the result. For a refused patch
// the result column is not compared, so those rows simply repeat the base.
void QuoteJsonTest::patches_data()
{
    QTest::addColumn<QuoteSettings>("base");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QuoteSettings>("result");
    QTest::addColumn<QString>("message");

    QuoteSettings plain;
    plain.text = "Hello big world";
    // Characters 6 to 9, end not included, are "big". The pull-out below sits at 10, where "world"
    // starts.
    plain.highlights = {TextSpan{6, 9}};
    plain.pullouts = {QuotePullout{"box", 10}};
    QuoteSettings oneSpeaker = plain;
    oneSpeaker.speakers = {QuoteSpeaker{"", "Kim", "", "", {}, ""}};
    QuoteSettings padded = oneSpeaker;
    // Even an empty patch returns two speakers: a shorter list is filled up with empty ones, so
    // code that indexes the second speaker finds it.
    padded.speakers.append(QuoteSpeaker());
    QTest::newRow("empty object") << oneSpeaker << QByteArray("{}") << padded << QString();

    const QString seconds = QStringLiteral("autoSeconds must be 0 (by length) to 120.");
    QTest::newRow("autoSeconds 121") << plain << QByteArray(R"({"autoSeconds":121})") << plain << seconds;
    // A number written as text is refused although 10 lies in the range.
    QTest::newRow("autoSeconds text") << plain << QByteArray(R"({"autoSeconds":"10"})") << plain << seconds;
    QuoteSettings byLength = plain;
    byLength.autoSeconds = 0;
    // The lower bound is itself a valid value and means that the length of the text decides.
    QTest::newRow("autoSeconds 0") << plain << QByteArray(R"({"autoSeconds":0})") << byLength << QString();
    QTest::newRow("three speakers") << plain << QByteArray(R"({"speakers":[{},{},{}]})") << plain
                                    << QStringLiteral("speakers must be a list of at most 2 objects.");

    // The highlighted passage moves to its nearest occurrence; the pull-out
    // anchor follows the text after it.
    QuoteSettings moved = plain;
    // The passage "big" occurs at 4 and at 15. It used to start at 6, so the one at 4 is nearer
    // and the highlight becomes 4 to 7. The pull-out goes from 10 to 8, where "world" now starts.
    moved.text = "Oh, big world, big";
    moved.highlights = {TextSpan{4, 7}};
    moved.pullouts = {QuotePullout{"box", 8}};
    QTest::newRow("highlight remap") << plain << QByteArray(R"({"text":"Oh, big world, big"})") << moved << QString();
    QuoteSettings cleared = moved;
    // Highlights named in the same patch win over moving the old ones. The pull-out is still
    // moved, because the patch does not mention it.
    cleared.highlights.clear();
    QTest::newRow("highlights cleared") << plain << QByteArray(R"({"text":"Oh, big world, big","highlights":[]})")
                                        << cleared << QString();
    // The new text no longer holds the passage, so its highlight is dropped. The pull-out is kept,
    // with its anchor brought from 10 down to the text's length of 7.
    QuoteSettings gone = plain;
    gone.text = "Nothing";
    gone.highlights.clear();
    gone.pullouts = {QuotePullout{"box", 7}};
    QTest::newRow("passage gone") << plain << QByteArray(R"({"text":"Nothing"})") << gone << QString();
    QTest::newRow("bad highlights") << plain << QByteArray(R"({"highlights":[[1,2,3]]})") << plain
                                    << QStringLiteral("highlights must be a list of [start, end] pairs.");

    QuoteSettings three = plain;
    // A plain string becomes a box without an anchor, a blank one is left out, and an anchor of 99
    // is brought down to the text's length of 15. The blanks around "c" are kept.
    three.pullouts = {QuotePullout{"a", -1}, QuotePullout{"b", 5}, QuotePullout{" c ", 15}};
    QTest::newRow("pullouts")
        << plain << QByteArray(R"({"pullouts":["a",{"text":"b","anchor":5},"  ",{"text":" c ","anchor":99}]})") << three
        << QString();
    QTest::newRow("four pullouts") << plain << QByteArray(R"({"pullouts":["a","b","c","d"]})") << plain
                                   << QStringLiteral("At most 3 pull-out boxes.");

    // In the settings -1 is automatic and 0 is off. In JSON the words are read trimmed and in any
    // case.
    QuoteSettings automatic = plain;
    automatic.itemSteps = -1;
    QuoteSettings stepsOff = plain;
    stepsOff.itemSteps = 0;
    QTest::newRow("itemSteps auto") << stepsOff << QByteArray(R"({"itemSteps":" AUTO "})") << automatic << QString();
    // The stored form is a number, but JSON must use a boolean or the word, so even 1 is refused.
    QTest::newRow("itemSteps number") << plain << QByteArray(R"({"itemSteps":1})") << plain
                                      << QStringLiteral("itemSteps must be true, false or \"auto\".");
    QuoteSettings none = plain;
    // "transparent" is accepted as a second word for none, in any case.
    none.background = QuoteBackground::None;
    QTest::newRow("background transparent") << plain << QByteArray(R"({"background":"Transparent"})") << none
                                            << QString();
    QTest::newRow("background blur") << plain << QByteArray(R"({"background":"blur"})") << plain
                                     << QStringLiteral("background must be graphic or none.");
    QTest::newRow("template") << plain << QByteArray(R"({"template":"poster"})") << plain
                              << QStringLiteral("template must be %1.").arg(quoteTemplateIdList());

    QuoteSettings red = plain;
    // The check ends the data function if the sample does not exist, because the rows below would
    // otherwise compare against an unchanged backdrop.
    QVERIFY(backdropSample(QStringLiteral("theme.red"), &red.backdrop));
    QTest::newRow("backdrop sample text") << plain << QByteArray(R"({"backdrop":"theme.red"})") << red << QString();
    // A bare string and an object with a sample key must give the same backdrop.
    QTest::newRow("backdrop sample object") << plain << QByteArray(R"({"backdrop":{"sample":"theme.red"}})") << red
                                            << QString();
    // Null is not the same as a missing key: it returns the backdrop to its default, while a
    // missing key would keep the red one.
    QTest::newRow("backdrop null") << red << QByteArray(R"({"backdrop":null})") << plain << QString();
    QTest::newRow("backdrop message") << plain << QByteArray(R"({"backdrop":"nowhere"})") << plain
                                      << QStringLiteral("Unknown background sample: nowhere");
    // Wrong types raise no error here. A headline that is not text becomes empty instead of
    // keeping the base's, an animations value that is not a boolean leaves the setting alone, and
    // unknown keys are skipped.
    QuoteSettings wrongTypes = plain;
    wrongTypes.headline.clear();
    QuoteSettings withHeadline = plain;
    withHeadline.headline = "kept?";
    QTest::newRow("wrong types") << withHeadline << QByteArray(R"({"headline":5,"animations":"no","unknown":1})")
                                 << wrongTypes << QString();
    QuoteSettings step = plain;
    // A negative anchor is raised to 0, the start of the text.
    step.anchor = 0;
    step.stage = 3;
    QTest::newRow("step") << plain << QByteArray(R"({"step":{"anchor":-4,"stage":3}})") << step << QString();
}

void QuoteJsonTest::patches()
{
    QFETCH(QuoteSettings, base);
    QFETCH(QByteArray, patch);
    QFETCH(QuoteSettings, result);
    QFETCH(QString, message);
    QuoteSettings out;
    // A marker for both outcomes: after a failure it must still be there, and after a success it
    // must be gone, since the result is built from the base and not from what the target held
    // before.
    out.note = "untouched";
    QString error;
    const bool ok = quoteFromJson(object(patch.constData()), &out, base, &error);
    // Compared before the return value, so that a row that fails unexpectedly shows its message.
    QCOMPARE(error, message);
    QCOMPARE(ok, message.isEmpty());
    if (ok)
        QCOMPARE(out, result);
    else
        QCOMPARE(out.note, QStringLiteral("untouched"));
}

// Numbers given as item values are turned into text, and the side is reduced to 0 or 1. The
// integers up to 2 to the 53rd power are where the number format changes.
void QuoteJsonTest::itemsAndNumbers()
{
    QuoteSettings out;
    QString error;
    QVERIFY(quoteFromJson(object(R"({"items":[{"label":"A","value":1234567,"unit":"%"},{"value":42.5,"side":"Me"},
        {"value":1.5e20,"side":-2},{"value":true,"side":0.5},"plain",{"side":" 나 "}]})"),
                          &out, QuoteSettings(), &error));
    // Side "Me", " 나 " and -2 count as 1, while 0.5 counts as 0. The value true is neither text
    // nor number and leaves the value empty. A bare string becomes an item's text.
    const QList<QuoteItem> expected{QuoteItem{"A", "1234567", "%", "", "", 0}, QuoteItem{"", "42.5", "", "", "", 1},
                                    QuoteItem{"", "1.5e+20", "", "", "", 1}, QuoteItem{"", "", "", "", "", 0},
                                    QuoteItem{"", "", "", "plain", "", 0}, QuoteItem{"", "", "", "", "", 1}};
    QCOMPARE(out.items, expected);
    // The largest size up to which every integer and its neighbours are exact in a double. It is
    // written out in full, digit by digit.
    QCOMPARE(quoteNumberText(-9007199254740991.0), QStringLiteral("-9007199254740991"));
    // One more, and the short form with up to six significant digits takes over.
    QCOMPARE(quoteNumberText(9007199254740992.0), QStringLiteral("9.0072e+15"));
    QCOMPARE(quoteNumberText(0.1234567), QStringLiteral("0.123457"));

    const QString listMessage = QStringLiteral("items must be a list of objects (label, value, unit, text, note, side).");
    // A string is accepted as an entry, but a number is not, and it fails the whole list.
    QVERIFY(!quoteFromJson(object(R"({"items":[5]})"), &out, QuoteSettings(), &error));
    QCOMPARE(error, listMessage);
    QVERIFY(!quoteFromJson(object(R"({"items":"a"})"), &out, QuoteSettings(), &error));
    QCOMPARE(error, listMessage);
    QJsonArray many;
    for (int i = 0; i < 25; ++i)
        many.append(QStringLiteral("x"));
    // One entry over the limit refuses the patch instead of cutting the list.
    QVERIFY(!quoteFromJson(QJsonObject{{QStringLiteral("items"), many}}, &out, QuoteSettings(), &error));
    QCOMPARE(error, QStringLiteral("At most 24 items."));
}

// Each patch is read over a card whose second article is current and part way revealed. The anchor
// column tells whether that position lives on.
void QuoteJsonTest::articleLists_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<int>("article");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<int>("anchor");

    // The index is brought down to the last entry, 2, and since that is another article the reveal
    // starts again.
    QTest::newRow("beyond the end selects the last") << QByteArray(R"({"article":5})") << 2 << "three" << 0;
    QTest::newRow("same index keeps the reveal") << QByteArray(R"({"article":1})") << 1 << "two" << 12;
    QTest::newRow("other index resets it") << QByteArray(R"({"article":0})") << 0 << "one" << 0;
    // The index is applied first and the other keys then change the article it selects, so the
    // headline lands in entry 0 and not in entry 1.
    QTest::newRow("top level over the chosen one") << QByteArray(R"({"article":0,"headline":"new"})") << 0 << "new" << 0;
}

void QuoteJsonTest::articleLists()
{
    QFETCH(QByteArray, patch);
    QFETCH(int, article);
    QFETCH(QString, headline);
    QFETCH(int, anchor);
    QuoteSettings out;
    QString error;
    QVERIFY2(quoteFromJson(object(patch.constData()), &out, threeArticles(), &error), qPrintable(error));
    QCOMPARE(out.article, article);
    QCOMPARE(out.articles.size(), 3);
    QCOMPARE(out.headline, headline);
    // The list holds its own copy of the current article, and reading has to leave both the same.
    QCOMPARE(out.articles.at(article).headline, headline);
    QCOMPARE(out.anchor, anchor);
    // Anchor and stage are kept or reset together, so an anchor of 12 comes with stage 2 and an
    // anchor of 0 with stage 0.
    QCOMPARE(out.stage, anchor ? 2 : 0);
}

// An entry of the article list without a template takes its look from the top level and only its
// per-article keys from itself. An entry with a template takes nothing from the top level. The
// cases below go through both, then the single entry, the claimant and photo rules, and the
// failures.
void QuoteJsonTest::inheritingEntries()
{
    // The base has a size, a speaker and an anchor away from their defaults, so each check can
    // tell an inherited value from a default one.
    QuoteSettings base;
    base.cardTemplate = QuoteTemplate::Article;
    base.size = QuoteSize::Full;
    base.speakers[0].name = "Kim";
    base.anchor = 7;
    QuoteSettings out;
    QString error;
    QVERIFY2(quoteFromJson(object(R"({"backdrop":"theme.red","articles":[
        {"headline":"H1","text":"T1","items":["i"],"size":"basic","speakers":[{"name":"ignored"}],"outlet":" o1 "},
        {"template":"headline","headline":"H2"},
        {"headline":"H3","source":{"provider":"P"}}]})"),
                           &out, base, &error),
             qPrintable(error));
    QCOMPARE(out.articles.size(), 3);
    QCOMPARE(out.article, 0);
    // A new list starts its first article from the beginning, so the base's anchor of 7 does not
    // carry over.
    QCOMPARE(out.anchor, 0);
    Backdrop red;
    QVERIFY(backdropSample(QStringLiteral("theme.red"), &red));
    // Inheriting entries: the look and speakers of the top level, their own
    // per-article keys; other keys of the entry are ignored.
    const QuoteContent& first = out.articles.at(0);
    QCOMPARE(first.cardTemplate, QuoteTemplate::Article);
    // The entry asks for the basic size, but without a template of its own it gets the top
    // level's.
    QCOMPARE(first.size, QuoteSize::Full);
    QCOMPARE(first.backdrop, red);
    QCOMPARE(first.speakers.at(0).name, QStringLiteral("Kim"));
    QCOMPARE(first.headline, QStringLiteral("H1"));
    // The outlet is trimmed when it is read.
    QCOMPARE(first.outlet, QStringLiteral("o1"));
    QCOMPARE(first.items, (QList<QuoteItem>{QuoteItem{"", "", "", "i", "", 0}}));
    QCOMPARE(out.articles.at(2).headline, QStringLiteral("H3"));
    QCOMPARE(out.articles.at(2).text, QString());
    QCOMPARE(out.articles.at(2).source.provider, QStringLiteral("P"));
    // An entry with a template starts afresh.
    QuoteContent fresh = article(QuoteTemplate::Headline, "H2");
    // Comparing the whole entry proves that neither the red backdrop nor the full size nor the
    // speaker of the top level reached it.
    QCOMPARE(out.articles.at(1), fresh);
    // The current article is the first entry with the top level over it.
    QCOMPARE(currentArticle(out), first);

    // A single entry leaves no list.
    QVERIFY(quoteFromJson(object(R"({"articles":[{"template":"sns","text":"only"}]})"), &out, threeArticles(), &error));
    // The base had three articles. They are gone, and the one entry's content sits at the top
    // level alone.
    QVERIFY(out.articles.isEmpty());
    QCOMPARE(out.text, QStringLiteral("only"));
    QCOMPARE(out.cardTemplate, QuoteTemplate::Sns);

    // A fact-check entry names its own claimant; a photo backdrop that shows
    // the article's photo takes the entry's photo.
    QuoteSettings check;
    check.cardTemplate = QuoteTemplate::FactCheck;
    check.speakers[0] = QuoteSpeaker{"p", "Old", "Old title", "said", {}, ""};
    // Both conditions matter for the photo check: the backdrop is of the photo kind and is marked
    // as showing the article's photo.
    check.backdrop.kind = BackdropKind::Photo;
    check.backdrop.articlePhoto = true;
    const QString photo = QString::fromLatin1(QByteArray("jpeg").toBase64());
    QVERIFY2(quoteFromJson(object(QStringLiteral(R"({"articles":[{"speaker":{"name":"New"},"photoData":"%1",
        "photoUrl":"http://example.org/p.jpg"},{}]})")
                                      .arg(photo)
                                      .toUtf8()
                                      .constData()),
                           &out, check, &error),
             qPrintable(error));
    QCOMPARE(out.articles.at(0).speakers.at(0).name, QStringLiteral("New"));
    // The person id belonged to the old claimant, so it must be cleared together with the name.
    // Otherwise the new name would be tied to another person's record.
    QCOMPARE(out.articles.at(0).speakers.at(0).person, QString());
    // The statement is not part of who the claimant is and stays.
    QCOMPARE(out.articles.at(0).speakers.at(0).text, QStringLiteral("said"));
    // The entry's photo data and address both go to its backdrop, unchanged.
    QCOMPARE(out.articles.at(0).backdrop.imageData, QByteArray("jpeg"));
    QCOMPARE(out.articles.at(0).backdrop.imageUrl, QStringLiteral("http://example.org/p.jpg"));
    // An entry without a speaker gets an empty name. The top level's claimant is not passed on to
    // a claim that may be someone else's.
    QCOMPARE(out.articles.at(1).speakers.at(0).name, QString());

    // List failures.
    QVERIFY(!quoteFromJson(object(R"({"articles":5})"), &out, base, &error));
    QCOMPARE(error, QStringLiteral("articles must be a list of quote objects."));
    QJsonArray many;
    // 51 entries, one over the limit.
    for (int i = 0; i < 51; ++i)
        many.append(QJsonObject());
    QVERIFY(!quoteFromJson(QJsonObject{{QStringLiteral("articles"), many}}, &out, base, &error));
    QCOMPARE(error, QStringLiteral("At most 50 items."));
    // The first entry is valid, yet the fault in the second refuses the whole patch. The message
    // is the entry's own, without its position.
    QVERIFY(!quoteFromJson(object(R"({"articles":[{},{"template":"sns","size":"huge"}]})"), &out, base, &error));
    QCOMPARE(error, QStringLiteral("size must be auto, basic or full."));
}

void QuoteJsonTest::roundTrips()
{
    // An article written and read back is equal, the default one too.
    for (const QuoteContent& a : {richArticle(), QuoteContent()}) {
        const QJsonObject json = articleToJson(a);
        // These two keys are written even at their default values, so that an entry read over
        // another base replaces that base's look.
        QVERIFY(json.contains(QStringLiteral("backdrop")) && json.contains(QStringLiteral("itemSteps")));
        QuoteContent back;
        QString error;
        QVERIFY2(articleFromJson(json, &back, QuoteContent(), &error), qPrintable(error));
        QCOMPARE(back, a);
        // Over any base: every entry names its look.
        QVERIFY(articleFromJson(json, &back, richArticle(), &error));
        // The base here has a photo backdrop and item steps off. Only the written keys can bring
        // back the default backdrop and -1.
        if (a == QuoteContent()) {
            QCOMPARE(back.backdrop, Backdrop());
            QCOMPARE(back.itemSteps, -1);
        }
    }
    // The default backdrop and automatic item steps are left out of a card.
    const QJsonObject plain = quoteToJson(QuoteSettings());
    // A card is the opposite of a list entry: default values of these keys are left out, and so is
    // an empty list of articles.
    QVERIFY(!plain.contains(QStringLiteral("backdrop")));
    QVERIFY(!plain.contains(QStringLiteral("itemSteps")));
    QVERIFY(!plain.contains(QStringLiteral("articles")));

    // A card with its list and reveal position.
    QuoteSettings card = threeArticles();
    // Assigns only the content part of the card. The list, the index and the reveal position,
    // which belong to the settings, stay as they are.
    static_cast<QuoteContent&>(card) = richArticle();
    // Copies the new content into entry 1. Without this the list would still hold the old article,
    // and the card read back could not equal this one.
    syncArticle(card);
    card.anchor = 3;
    card.stage = 1;
    QuoteSettings back;
    QString error;
    QVERIFY2(quoteFromJson(quoteToJson(card), &back, QuoteSettings(), &error), qPrintable(error));
    // Whole settings are compared, so the list, the index, anchor 3 and stage 1 all have to come
    // back.
    QCOMPARE(back, card);
}

// A picture can be named by its path, but the path is followed only when the caller passes
// NamedFiles::Read. By default the key has no effect.
void QuoteJsonTest::pictureFiles()
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    // Larger than a card's picture may be, to make the reader scale it down.
    QVERIFY(writeFile(picture, encoded(filled(3000, 1500, Qt::green), "PNG")));
    QVERIFY(writeFile(text, "not a picture"));
    QuoteSettings base;
    // The picture that has to survive whenever a path is not followed.
    base.imageData = normalizeQuoteImage(encoded(filled(4, 4, Qt::blue), "PNG"));
    QuoteSettings out;
    QString error;
    const auto patch = [](const QString& path) { return QJsonObject{{QStringLiteral("imageFile"), path}}; };

    // Read only when the caller asks: a stored document keeps its picture.
    QVERIFY(quoteFromJson(patch(picture), &out, base, &error));
    QCOMPARE(out.imageData, base.imageData);
    QVERIFY(quoteFromJson(patch(QString()), &out, base, &error));
    // By default an empty path does not clear the picture either.
    QCOMPARE(out.imageData, base.imageData);

    // The path is trimmed before the file is opened.
    QVERIFY2(quoteFromJson(patch(QStringLiteral(" %1 ").arg(picture)), &out, base, &error, NamedFiles::Read),
             qPrintable(error));
    const QImage image = QImage::fromData(out.imageData, "JPG");
    // The longer side comes down from 3000 to 1600 and the other follows in proportion, 1500 to
    // 800. Decoding as JPG also shows that the PNG was stored in another format.
    QCOMPARE(image.size(), QSize(1600, 800));
    QVERIFY(quoteFromJson(patch(QString()), &out, base, &error, NamedFiles::Read));
    // With reading allowed, an empty path removes the picture.
    QVERIFY(out.imageData.isEmpty());
    // A file that is no picture, a directory and a missing file share one message, which names the
    // path.
    for (const QString& bad : {text, dir.path(), dir.filePath(QStringLiteral("missing.png"))}) {
        QVERIFY(!quoteFromJson(patch(bad), &out, base, &error, NamedFiles::Read));
        QCOMPARE(error, QStringLiteral("imageFile could not be read as a picture: %1").arg(bad));
    }
    // Data given inline is checked without NamedFiles::Read too, since no file is involved.
    QVERIFY(!quoteFromJson(object(R"({"imageData":"bm90IGEgcGljdHVyZQ=="})"), &out, base, &error));
    QCOMPARE(error, QStringLiteral("imageData is not a picture."));
}

void QuoteJsonTest::newItems()
{
    // Its backdrop is marked as showing the article's photo and holds image data, which the last
    // check of this test needs.
    QuoteContent current = richArticle();
    current.cardTemplate = QuoteTemplate::Bars;
    const QuoteContent same = newQuoteItem(QuoteTemplate::Bars, current);
    QCOMPARE(same.cardTemplate, QuoteTemplate::Bars);
    // A new item with the same template carries on with the current one's set-up: item steps stay
    // off and the size is kept.
    QCOMPARE(same.itemSteps, 0);
    QCOMPARE(same.size, current.size);
    // The bars starter's three empty rows.
    QVERIFY(same.text.isEmpty());
    // Three items at their defaults. The two rows of the current article must not be carried over.
    QCOMPARE(same.items, QList<QuoteItem>(3));
    const QuoteContent other = newQuoteItem(QuoteTemplate::Speech, current);
    QCOMPARE(other.cardTemplate, QuoteTemplate::Speech);
    // With another template the item steps go back to automatic, although the current article has
    // them off.
    QCOMPARE(other.itemSteps, -1);
    // The article's own photo stays with that article.
    QVERIFY(other.backdrop.imageData.isEmpty());
}

// quoteListFile() writes the articles with a version number and parseQuoteListFile() reads them
// back. The test also covers a higher version and entries that name files.
void QuoteJsonTest::listFiles()
{
    const QList<QuoteContent> articles{richArticle(), article(QuoteTemplate::Headline, "two"),
                                       article(QuoteTemplate::Speech, "three", "said")};
    const QByteArray bytes = quoteListFile(articles);
    // The file is written indented, so it stays readable as text.
    QVERIFY(bytes.contains("\n    \"items\""));
    QCOMPARE(QJsonDocument::fromJson(bytes).object().value(QStringLiteral("zevoQuotes")).toInt(), 1);
    QList<QuoteContent> read;
    QString error;
    QVERIFY2(parseQuoteListFile(bytes, &read, &error), qPrintable(error));
    QCOMPARE(read, articles);

    // A version above the one written is still accepted, and an entry without keys becomes a
    // default article.
    QVERIFY(parseQuoteListFile(R"({"zevoQuotes":2,"items":[{}]})", &read, &error));
    QCOMPARE(read, (QList<QuoteContent>{QuoteContent()}));
    QCOMPARE(read.first().cardTemplate, QuoteTemplate::Sns);

    // A list file names no picture file that is read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    // The picture exists and is valid, so the empty results below can only mean that it was not
    // opened.
    QVERIFY(writeFile(path, encoded(filled(4, 4, Qt::green), "PNG")));
    const QByteArray named = QJsonDocument(QJsonObject{
                                               {QStringLiteral("zevoQuotes"), 1},
                                               {QStringLiteral("items"),
                                                QJsonArray{QJsonObject{{QStringLiteral("imageFile"), path},
                                                                       {QStringLiteral("backdrop"),
                                                                        QJsonObject{{QStringLiteral("type"), "photo"},
                                                                                    {QStringLiteral("imageFile"), path}}}}}},
                                           })
                                 .toJson();
    // Naming a file is not an error: the list is read, and both the article's picture and its
    // backdrop's stay empty.
    QVERIFY2(parseQuoteListFile(named, &read, &error), qPrintable(error));
    QVERIFY(read.first().imageData.isEmpty());
    QVERIFY(read.first().backdrop.imageData.isEmpty());
}

// The rows fall into three groups: bytes that are not a list file at all, a wrong number of
// entries, and an entry that cannot be read.
void QuoteJsonTest::listFileFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString notAList = QStringLiteral("Not an ZEVO quote list (.zevoquotes).");
    const QString count = QStringLiteral("A quote list has 1-50 items.");
    QTest::newRow("version 0") << QByteArray(R"({"zevoQuotes":0,"items":[{}]})") << notAList;
    // The version has to be a JSON number; the text "1" is refused.
    QTest::newRow("version text") << QByteArray(R"({"zevoQuotes":"1","items":[{}]})") << notAList;
    QTest::newRow("no items") << QByteArray(R"({"zevoQuotes":1})") << notAList;
    // The entries are right, but the outermost value has to be an object.
    QTest::newRow("array") << QByteArray(R"([{"zevoQuotes":1,"items":[{}]}])") << notAList;
    QTest::newRow("not json") << QByteArray("zevoQuotes") << notAList;
    QTest::newRow("empty") << QByteArray(R"({"zevoQuotes":1,"items":[]})") << count;
    QByteArray many = R"({"zevoQuotes":1,"items":[{})";
    // Counting starts at 1 because the string already holds the first entry, which makes 51 in
    // all.
    for (int i = 1; i < 51; ++i)
        many += ",{}";
    QTest::newRow("51 items") << QByteArray(many + "]}") << count;
    // The position in the message counts from 0, so it names the second entry.
    QTest::newRow("not an object") << QByteArray(R"({"zevoQuotes":1,"items":[{},5]})")
                                   << QStringLiteral("items[1] must be an object.");
    // A fault inside an entry passes on the message of the article reader unchanged.
    QTest::newRow("entry message") << QByteArray(R"({"zevoQuotes":1,"items":[{"template":"poster"}]})")
                                   << QStringLiteral("template must be %1.").arg(quoteTemplateIdList());
}

void QuoteJsonTest::listFileFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Stands for a list the caller already has. A failed read must leave it alone, even when some
    // entries were valid.
    QList<QuoteContent> read{article(QuoteTemplate::Speech, "kept")};
    QString error;
    QVERIFY(!parseQuoteListFile(bytes, &read, &error));
    QCOMPARE(error, message);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().headline, QStringLiteral("kept"));
}

void QuoteJsonTest::pageReading()
{
    // Only the first 512 KiB, and only up to the end of the head.
    const QByteArray padding(int(kOpenGraphPageBytes), ' ');
    // The padding alone is as long as the part that is read, so the second tag begins beyond it,
    // while the first lies before it and is found.
    OpenGraph og = parseOpenGraph(page(R"(<meta property="og:site_name" content="Site">)" + padding
                                       + R"(<meta property="og:title" content="Late">)"),
                                  QString());
    QCOMPARE(og.siteName, QStringLiteral("Site"));
    QCOMPARE(og.title, QString());
    // Tag and attribute names in capitals are recognised, and name serves as well as property. The
    // tag in the body is ignored although its key is a known one.
    og = parseOpenGraph(page(R"(<META NAME="og:title" CONTENT="In head">)",
                             R"(<meta property="article:section" content="Body">)"),
                        QString());
    QCOMPARE(og.title, QStringLiteral("In head"));
    QCOMPARE(og.section, QString());

    // The first non-empty value wins; keys trimmed and in any case.
    og = parseOpenGraph(page(R"(<meta property="og:title" content=""><meta property=" OG:Title " content="Second">
        <meta property="og:title" content="Third"><meta property="og:image:url" content=http://e.org/a.jpg>
        <meta property="og:image" content="http://e.org/b.jpg">
        <meta name="article:author" content="HTTPS://e.org/me"><meta name="article:author" content="Park">
        <meta name="article:published_time" content="2024-05-01T09:30:00+09:00">
        <meta content="no key"><meta property="og:description" content="ignored">)"),
                        QString());
    // The empty first title does not count as a value, and the third comes too late.
    QCOMPARE(og.title, QStringLiteral("Second"));
    // og:image:url and og:image fill the same field, so the one that comes first in the page wins.
    // Its value has no quotes, which is read as well.
    QCOMPARE(og.image, QStringLiteral("http://e.org/a.jpg"));
    // An author that is a web address, in any case, is passed over in favour of a later name.
    QCOMPARE(og.author, QStringLiteral("Park"));
    QCOMPARE(og.publishedTime, QStringLiteral("2024-05-01T09:30:00+09:00"));
    // Bytes without any tag, and not valid UTF-8 either, give an empty result and no failure.
    QCOMPARE(parseOpenGraph("not html at all \xff\xfe", QString()), OpenGraph());
}

void QuoteJsonTest::characterSets()
{
    QStringEncoder euckr("EUC-KR");
    // Without the converter the fixture cannot be made, so the test fails with a clear reason
    // instead of comparing empty titles.
    QVERIFY2(euckr.isValid(), "the framework has no EUC-KR converter");
    const QString korean = QStringLiteral("한국 뉴스");
    const QByteArray title = euckr.encode(korean);
    // Makes sure that the bytes really differ from UTF-8. Otherwise the checks below would pass
    // without any conversion.
    QVERIFY(!title.isEmpty() && title != korean.toUtf8());
    // Named by a meta tag of the head.
    OpenGraph og = parseOpenGraph(page(R"(<meta charset="euc-kr"><meta property="og:title" content=")" + title + "\">"),
                                  QString());
    // The bytes have to be searched for the character set before they are decoded, since the title
    // depends on it.
    QCOMPARE(og.title, korean);
    // The older form, where the set is part of a content type, has to work too.
    og = parseOpenGraph(page(R"(<meta http-equiv="Content-Type" content="text/html; charset=EUC-KR">)"
                             R"(<meta property="og:title" content=")"
                             + title + "\">"),
                        QString());
    QCOMPARE(og.title, korean);
    // Named by the response, which wins over the page.
    og = parseOpenGraph(page(R"(<meta charset="utf-8"><meta property="og:title" content=")" + title + "\">"),
                        QStringLiteral(" euc-kr "));
    // The page claims UTF-8 but its bytes are EUC-KR, so only the set named by the response gives
    // the right title. The name is trimmed.
    QCOMPARE(og.title, korean);
    // UTF-8 when nothing is named, or a set without a decoder is.
    const QByteArray utf8 = page(R"(<meta property="og:title" content=")" + korean.toUtf8() + "\">");
    // Reads correctly without any hint, which shows that UTF-8 is the default.
    QCOMPARE(parseOpenGraph(utf8, QString()).title, korean);
    QCOMPARE(parseOpenGraph(utf8, QStringLiteral("no-such-set")).title, korean);
}

void QuoteJsonTest::contentCleaning()
{
    // Sends one content value through the whole page reader and returns the title. The content
    // stands before the property, so the order of the attributes must not matter.
    const auto title = [](const QByteArray& content) {
        return parseOpenGraph(page("<meta content='" + content + "' property='og:title'>"), QString()).title;
    };
    // Entities are decoded once. A second pass would turn the remaining &amp; into a bare
    // ampersand.
    QCOMPARE(title("A &amp;amp; B"), QStringLiteral("A &amp; B"));
    // The first part is the same rule: &amp;lt; becomes the text &lt; and not an opening bracket.
    QCOMPARE(title("&amp;lt;b&quot;&apos;&lt;&gt;"), QStringLiteral("&lt;b\"'<>"));
    // 44032 is AC00 in hexadecimal, so all three references name the same character. The hex
    // digits may be in either case.
    QCOMPARE(title("&#44032;&#xac00;&#xAC00;"), QStringLiteral("가가가"));
    // Zero, 1114112 (one past the last Unicode code point, 10FFFF) and a number too large for 32
    // bits are removed. A reference with a capital X is not recognised and stays as text.
    QCOMPARE(title("a&#0;b&#1114112;c&#99999999999;d&#X41;"), QStringLiteral("abcd&#X41;"));
    // Line breaks, tabs and no-break spaces count as white space: a run becomes one space, and the
    // ends are trimmed.
    QCOMPARE(title("  two\n\t lines&nbsp; "), QStringLiteral("two lines"));
}

// applyOpenGraph() fills only the fields of the card that are still empty and returns the names of
// those it filled. An empty list therefore means that nothing changed.
void QuoteJsonTest::fillingACard()
{
    OpenGraph og;
    og.siteName = "A site name of twenty";
    og.title = "Title";
    og.section = "Economy";
    og.author = "Reporter";
    og.publishedTime = " 2024-05-01T09:30:00+09:00";
    QuoteSettings card;
    QCOMPARE(applyOpenGraph(og, card), (QStringList{"outlet", "headline", "section", "reporter", "date", "time"}));
    // The outlet name is cut to 16 characters, here in the middle of the last word.
    QCOMPARE(card.source.provider, QStringLiteral("A site name of t"));
    QCOMPARE(card.headline, QStringLiteral("Title"));
    QCOMPARE(card.section, QStringLiteral("Economy"));
    QCOMPARE(card.source.author, QStringLiteral("Reporter"));
    // The leading blank in the published time does no harm.
    QCOMPARE(card.source.date, (SourceDate{2024, 5, 1}));
    // The time is taken as written, without converting the offset of +09:00.
    QCOMPARE(card.time, QStringLiteral("09:30"));
    // Nothing already filled is overwritten.
    QCOMPARE(applyOpenGraph(og, card), QStringList());
    // Empty values are not reported and do not clear what the card has.
    QCOMPARE(applyOpenGraph(OpenGraph(), card), QStringList());

    QuoteSettings dated;
    og = OpenGraph();
    // A date without a time fills the date only.
    og.publishedTime = "2024-05-01";
    QCOMPARE(applyOpenGraph(og, dated), QStringList{"date"});
    QVERIFY(dated.time.isEmpty());
    dated = QuoteSettings();
    // A year alone already counts as a filled date, so it is not completed from the page. The time
    // is judged apart from it and is filled.
    dated.source.date = SourceDate{2020, 0, 0};
    // A space may stand between date and time in place of the T.
    og.publishedTime = "2024-05-01 18:05";
    QCOMPARE(applyOpenGraph(og, dated), QStringList{"time"});
    QCOMPARE(dated.source.date, (SourceDate{2020, 0, 0}));
    QCOMPARE(dated.time, QStringLiteral("18:05"));
    // A date that does not start with the year is not understood, and then the time after it is
    // not taken either.
    og.publishedTime = "01-05-2024 09:30";
    QuoteSettings other;
    QCOMPARE(applyOpenGraph(og, other), QStringList());
    // The form is right but there is no month 13 or day 45, so the date is left unset while the
    // time is still used.
    og.publishedTime = "2024-13-45T10:00";
    QCOMPARE(applyOpenGraph(og, other), QStringList{"time"});
    QCOMPARE(other.source.date.year, 0);

    // The current article's copy in the list follows it.
    QuoteSettings listed = threeArticles();
    // Only the section is given, so the rest of the current article must stay as it is.
    og = OpenGraph();
    og.section = "World";
    QCOMPARE(applyOpenGraph(og, listed), QStringList{"section"});
    // Entry 1 is the current one. If its copy did not follow, the section would be lost on the
    // next load from the list.
    QCOMPARE(listed.articles.at(1).section, QStringLiteral("World"));
}

// No GUI application is needed, because the tests handle pictures as encoded bytes and QImage
// only.
QTEST_GUILESS_MAIN(QuoteJsonTest)
#include "tst_newsquotejson.moc"
