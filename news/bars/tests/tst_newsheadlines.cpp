// Headlines of news bars: their display text (speakers and quotation marks),
// fitting into the bar and the attached row with the model measurer
// (balancing, the speaker kept together), new ids, the line syntax both
// ways, the JSON of one headline and the headline list file.
#include "news/bars/headlines.h"
#include "news/core/text/textmeasure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tolv::news;

namespace {

// Builds one entry for the people list. The arguments are UTF-8 so that Korean names can be
// written as plain literals.
Person person(const char* id, const char* name)
{
    Person p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    return p;
}

// The people that the display, line and list tests look up. Expected values depend on these
// entries: the first name has three characters, which gives the speaker length 3 in
// displayText_data, and p2 gives the name written by lineForm.
const QList<Person> kPeople{person("p1", "홍길동"), person("p2", "김영희")};

// Sets both the person id and the typed name, because a headline may carry either or both. The
// rows use this to show which one wins: an id found in the people list beats the name, and an id
// not found there leaves the typed name to speak.
HeadlineItem quote(const QString& text, const QString& personId, const QString& name)
{
    HeadlineItem item;
    item.form = HeadlineForm::Quote;
    item.text = text;
    item.person = personId;
    item.name = name;
    return item;
}

// Fills in nothing but the id, so comparing a list or an item with a fresh withId() also proves
// that the other fields kept their defaults.
HeadlineItem withId(const char* id)
{
    HeadlineItem item;
    item.id = QString::fromLatin1(id);
    return item;
}

// Text that is not valid JSON gives an empty object here, not an error. A typing mistake in a row
// would therefore be read like "{}", so check the literal first when a row unexpectedly yields
// defaults.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Flattens an item into one line, so a row can state its expected fields as text and a failure
// shows them all at once. The id, topic, lines, approved and ai fields are left out; tests that
// care about those check them separately.
QString describe(const HeadlineItem& item)
{
    // Form and chip appear as their enum numbers. In the tables below, form 0 is plain and 1 is a
    // quote, while chip 0 is none, 1 a rank, 2 a topic and 3 breaking. Reordering either enum
    // would break these expectations.
    return QStringLiteral("form %1 chip %2 rank %3 person %4 name %5 text %6")
        .arg(int(item.form))
        .arg(int(item.chip))
        .arg(item.rank)
        .arg(item.person, item.name, item.text);
}

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data is called first to
// fill the table for the slot of the same name. Renaming one of a pair means renaming the other.
// Slots without a partner run once.
class NewsHeadlinesTest : public QObject {
    Q_OBJECT

private slots:
    void displayText_data();
    void displayText();
    void fitting_data();
    void fitting();
    void theSpeakerStaysTogether();
    void newIds_data();
    void newIds();
    void lineSyntax_data();
    void lineSyntax();
    void lineForm_data();
    void lineForm();
    void jsonReads_data();
    void jsonReads();
    void jsonRefuses_data();
    void jsonRefuses();
    void jsonRoundTrip();
    void listFiles_data();
    void listFiles();
    void aWrittenListReadsBack();
};

// The speaker column is the length of the name at the start of the display text, without the space
// after it. Zero means that nobody is named.
void NewsHeadlinesTest::displayText_data()
{
    QTest::addColumn<HeadlineItem>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("speaker");
    HeadlineItem plain;
    plain.text = QStringLiteral("  그대로 ");
    QTest::newRow("plain, unchanged") << plain << "  그대로 " << 0;
    QTest::newRow("a known person's current name")
        << quote(QStringLiteral("말씀"), QStringLiteral("p1"), QStringLiteral("옛이름")) << "홍길동 \u201C말씀\u201D" << 3;
    // The id matches nobody, so the typed name is used. The name loses its outer blanks, but the
    // words keep theirs: the leading space ends up inside the added quotation marks.
    QTest::newRow("a typed name, trimmed") << quote(QStringLiteral(" 말씀"), QStringLiteral("nobody"), QStringLiteral(" 박 "))
                                          << "박 \u201C 말씀\u201D" << 1;
    // Words that bring their own marks get no second pair, even when a blank comes before the
    // opening mark. That blank is kept, hence two spaces after the name.
    QTest::newRow("its own curly marks") << quote(QStringLiteral(" \u201C말씀\u201D"), QString(), QStringLiteral("박"))
                                         << "박  \u201C말씀\u201D" << 1;
    QTest::newRow("its own straight marks") << quote(QStringLiteral("\"말씀\""), QString(), QStringLiteral("박"))
                                            << "박 \"말씀\"" << 1;
    // A name of blanks trims to nothing, so neither a speaker nor a separating space is written,
    // yet the words still get their marks.
    QTest::newRow("nobody speaks") << quote(QStringLiteral("말씀"), QString(), QStringLiteral("  ")) << "\u201C말씀\u201D" << 0;
}

void NewsHeadlinesTest::displayText()
{
    QFETCH(HeadlineItem, item);
    QFETCH(int, speaker);
    const HeadlineText text = headlineText(item, kPeople);
    QTEST(text.text, "text");
    QCOMPARE(text.speakerLength, speaker);
    // With a speaker, exactly one range is kept together and it covers the name from the start of
    // the text. Without one the list must be empty, not hold a range of length zero.
    QCOMPARE(text.keepTogether, speaker ? QList<TextRange>{TextRange(0, speaker)} : QList<TextRange>());
    // Without a people list the typed name speaks.
    if (!item.person.isEmpty() && item.person != QLatin1String("nobody"))
        QVERIFY(headlineText(item, {}).text.startsWith(item.name));
}

// In the lines column 0 means automatic, while 1 and 2 ask for that many lines. The sizes hold for
// the 1520 wide box used in fitting() and for the model measurer's widths, so a change to either
// calls for new numbers.
void NewsHeadlinesTest::fitting_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("preferTwo");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lineCount");

    const QString shortText = QStringLiteral("가나다라 마바사아");
    const QString oneWord = QStringLiteral("가나다라마바사아");
    // Eight rounds of eight characters make 64, too long for one line at the sizes used here, so
    // the automatic setting has to go to two lines.
    QString longText;
    for (int i = 0; i < 8; ++i)
        longText += QStringLiteral("가나다라 마바 ");
    QTest::newRow("bar, automatic: one big line") << false << shortText << 0 << false << 58 << 1;
    QTest::newRow("bar, one line wanted") << false << shortText << 1 << false << 58 << 1;
    // Preferring two lines lowers the size from 58 to 50 but does not force a break: the short
    // text still comes out on one line. Asking for 2, as in the next row, does split it.
    QTest::newRow("bar, two lines preferred") << false << shortText << 0 << true << 50 << 1;
    QTest::newRow("bar, two lines balanced") << false << shortText << 2 << false << 50 << 2;
    // There is no space to break at, so the text stays on one line although two were asked for. It
    // still takes the two-line size of 50.
    QTest::newRow("bar, one word stays one line") << false << oneWord << 2 << false << 50 << 1;
    QTest::newRow("bar, a long text on two lines") << false << longText << 0 << false << 50 << 2;
    // The attached row has its own sizes: 80 for one line and 54 for two, against 58 and 50 in the
    // bar.
    QTest::newRow("attached, automatic") << true << shortText << 0 << false << 80 << 1;
    QTest::newRow("attached, one line") << true << shortText << 1 << false << 80 << 1;
    QTest::newRow("attached, two lines balanced") << true << shortText << 2 << false << 54 << 2;
    QTest::newRow("attached, a long text") << true << longText << 0 << false << 54 << 2;
}

void NewsHeadlinesTest::fitting()
{
    QFETCH(bool, attached);
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(bool, preferTwo);
    const ModelMeasurer measurer;
    HeadlineItem item;
    item.text = text;
    const HeadlineText headline = headlineText(item, {});
    // The attached row takes no two-line preference, so the preferTwo column has no effect on the
    // rows where attached is true.
    const FitResult fitted = attached ? fitAttachedHeadline(headline, 1520.0, lines, measurer)
                                      : fitHeadline(headline, 1520.0, lines, preferTwo, measurer);
    QTEST(fitted.size, "size");
    QTEST(int(fitted.lines.size()), "lineCount");
    // Scale 1.0 without overflow means the text fitted at the chosen size alone, with no squeezing
    // in width and nothing running out of the box.
    QCOMPARE(fitted.scale, 1.0);
    QVERIFY(!fitted.overflow);
    QCOMPARE(fitted.weight, 800);
    // The length test picks the short text, which has 9 characters and one space, so splitting
    // there gives the two expected lines of four characters. The long text has many spaces and its
    // split would not match two lines.
    if (fitted.lines.size() == 2 && text.size() < 20)
        QCOMPARE(fitted.lines, text.split(u' ')); // balanced, not squeezed
}

void NewsHeadlinesTest::theSpeakerStaysTogether()
{
    const ModelMeasurer measurer;
    const HeadlineText text = headlineText(quote(QStringLiteral("가나 다라 마바"), QString(), QStringLiteral("남궁 민수")), {});
    // Two characters, a space and two more make 5. The space inside the name is what matters:
    // without the range to keep together it would be an ordinary place to break the line.
    QCOMPARE(text.speakerLength, 5);
    // A box that holds about one word a line: the speaker's two words stay on one line.
    const FitResult fitted = fitHeadline(text, 300.0, 2, false, measurer);
    // Checked before first() is called, because first() must not be used on an empty list.
    QVERIFY(!fitted.lines.isEmpty());
    QVERIFY2(fitted.lines.first().startsWith(QStringLiteral("남궁 민수")), qPrintable(fitted.lines.join(u'|')));
}

// The expected ids fit a search that starts at the number of items plus one and goes up to the
// first free number. With h3 and h5 it starts at h3, finds it taken and gives h4. The free h1 and
// h2 are not handed out.
void NewsHeadlinesTest::newIds_data()
{
    QTest::addColumn<QList<HeadlineItem>>("items");
    QTest::addColumn<QString>("id");
    QTest::newRow("none") << QList<HeadlineItem>() << "h1";
    QTest::newRow("h1 and h2") << QList<HeadlineItem>{withId("h1"), withId("h2")} << "h3";
    QTest::newRow("h3 and h5") << QList<HeadlineItem>{withId("h3"), withId("h5")} << "h4";
    QTest::newRow("h3 and h4 taken") << QList<HeadlineItem>{withId("h3"), withId("h4")} << "h5";
}

void NewsHeadlinesTest::newIds()
{
    QFETCH(QList<HeadlineItem>, items);
    QTEST(newHeadlineId(items), "id");
}

// Expected items are in the form written by describe(). An empty person or name leaves two spaces
// in a row, which must be kept when editing a row.
void NewsHeadlinesTest::lineSyntax_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("item");
    QTest::newRow("plain") << "  소식  "
                           << "form 0 chip 0 rank 0 person  name  text 소식";
    QTest::newRow("rank 3") << "3 | 세 번째"
                            << "form 0 chip 1 rank 3 person  name  text 세 번째";
    QTest::newRow("rank 999") << "999|끝"
                              << "form 0 chip 1 rank 999 person  name  text 끝";
    // A number counts as a rank from 1 to 999. Outside that range the prefix is not cut off: the
    // whole line, bar included, becomes the text of a plain headline.
    QTest::newRow("prefix 0 is no rank") << "0|영"
                                         << "form 0 chip 0 rank 0 person  name  text 0|영";
    QTest::newRow("prefix 1000 is no rank") << "1000|천"
                                            << "form 0 chip 0 rank 0 person  name  text 1000|천";
    // A name found in the people list is stored as the id and the name field stays empty. In the
    // next row the name is unknown, so it is kept as typed and the id stays empty.
    QTest::newRow("a known speaker") << "@ 홍길동 | 말씀"
                                     << "form 1 chip 0 rank 0 person p1 name  text 말씀";
    QTest::newRow("an unknown speaker") << "@박|말씀"
                                        << "form 1 chip 0 rank 0 person  name 박 text 말씀";
    QTest::newRow("breaking !") << "!|불"
                                << "form 0 chip 3 rank 0 person  name  text 불";
    QTest::newRow("breaking word") << "속보 | 불"
                                   << "form 0 chip 3 rank 0 person  name  text 불";
    // The prefix has to match the breaking word as a whole; merely starting with it is not enough,
    // and the line stays plain text.
    QTest::newRow("another prefix") << "속보다|빠른"
                                    << "form 0 chip 0 rank 0 person  name  text 속보다|빠른";
    QTest::newRow("a bar first") << "|처음"
                                 << "form 0 chip 0 rank 0 person  name  text |처음";
}

void NewsHeadlinesTest::lineSyntax()
{
    QFETCH(QString, line);
    HeadlineItem item;
    // An id set beforehand shows that a successful parse replaces the whole item. Callers must
    // therefore give the id after parsing, as aWrittenListReadsBack() does.
    item.id = QStringLiteral("kept");
    QVERIFY(parseHeadlineLine(line, kPeople, &item));
    QTEST(describe(item), "item");
    QVERIFY(item.id.isEmpty());
    QVERIFY(item.approved && !item.ai && item.lines == 0);
    // A blank line leaves the item alone.
    QVERIFY(!parseHeadlineLine(QStringLiteral("  \t "), kPeople, &item));
    QVERIFY(item.id.isEmpty());
}

void NewsHeadlinesTest::lineForm_data()
{
    QTest::addColumn<HeadlineItem>("item");
    QTest::addColumn<QString>("line");
    HeadlineItem rank;
    rank.chip = HeadlineChip::Rank;
    rank.rank = 7;
    rank.text = QStringLiteral("순위");
    HeadlineItem breaking;
    breaking.chip = HeadlineChip::Breaking;
    breaking.text = QStringLiteral("불");
    HeadlineItem topic;
    topic.chip = HeadlineChip::Topic;
    topic.topic = {QStringLiteral("경제"), QStringLiteral("증시")};
    topic.text = QStringLiteral("주가");
    QTest::newRow("rank") << rank << "7|순위";
    QTest::newRow("breaking") << breaking << "속보|불";
    // The line syntax has no place for a topic, so the chip is dropped and the text alone is
    // written.
    QTest::newRow("a topic is not carried") << topic << "주가";
    // The line takes the current name from the people list, not the older name stored in the item.
    QTest::newRow("a known person") << quote(QStringLiteral("말씀"), QStringLiteral("p2"), QStringLiteral("옛")) << "@김영희|말씀";
    QTest::newRow("a typed name") << quote(QStringLiteral("말씀"), QStringLiteral("gone"), QStringLiteral("박")) << "@박|말씀";
}

void NewsHeadlinesTest::lineForm()
{
    QFETCH(HeadlineItem, item);
    QFETCH(QString, line);
    QCOMPARE(headlineLine(item, kPeople), line);
    HeadlineItem back;
    QVERIFY(parseHeadlineLine(line, kPeople, &back));
    // The lines are compared, not the items, because a line can hold less than an item. The topic
    // is lost, and an id that matches nobody comes back empty, but writing the parsed item again
    // must give the same line.
    QCOMPARE(headlineLine(back, kPeople), line);
}

void NewsHeadlinesTest::jsonReads_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("approved");
    QTest::addColumn<bool>("ai");
    // Shows the defaults for absent keys: a plain form, no chip, automatic lines, approved and not
    // made by AI.
    QTest::newRow("nothing") << "{}"
                             << "form 0 chip 0 rank 0 person  name  text " << 0 << true << false;
    // For a quote the "quote" key wins over "text"; the next row shows that "text" is used when
    // "quote" is absent.
    QTest::newRow("a quote's words") << R"({"form":"quote","quote":"말","person":"p1","name":"홍","text":"x"})"
                                     << "form 1 chip 0 rank 0 person p1 name 홍 text 말" << 0 << true << false;
    QTest::newRow("a quote from its text") << R"({"form":"quote","text":"말"})"
                                           << "form 1 chip 0 rank 0 person  name  text 말" << 0 << true << false;
    QTest::newRow("a plain one has no speaker") << R"({"text":"t","person":"p1","name":"홍"})"
                                                << "form 0 chip 0 rank 0 person  name  text t" << 0 << true << false;
    // A text value reads as automatic even when it spells a number. Numbers are judged more
    // strictly: jsonRefuses_data() has 3, -1 and 1.5 turned down.
    QTest::newRow("lines text is automatic") << R"({"lines":"2"})"
                                             << "form 0 chip 0 rank 0 person  name  text " << 0 << true << false;
    QTest::newRow("two lines, a draft by AI") << R"({"lines":2,"status":"draft","origin":"ai"})"
                                              << "form 0 chip 0 rank 0 person  name  text " << 2 << false << true;
    // Both values are compared with case. "DRAFT" is not a draft, so the item counts as approved,
    // and "AI" does not mark it as made by AI.
    QTest::newRow("other status and AI in capitals") << R"({"status":"DRAFT","origin":"AI"})"
                                                     << "form 0 chip 0 rank 0 person  name  text " << 0 << true << false;
    // Having the rank key is enough to choose the rank chip. A value of 0 or one that is no number
    // becomes 1, while 5000 is kept, so the 999 limit of the line syntax does not apply here.
    QTest::newRow("rank 0 reads as 1") << R"({"chip":{"rank":0}})"
                                       << "form 0 chip 1 rank 1 person  name  text " << 0 << true << false;
    QTest::newRow("rank and topic: a rank") << R"({"chip":{"topic":["a","b"],"rank":5000}})"
                                            << "form 0 chip 1 rank 5000 person  name  text " << 0 << true << false;
    QTest::newRow("a rank that is no number") << R"({"chip":{"rank":"x"}})"
                                              << "form 0 chip 1 rank 1 person  name  text " << 0 << true << false;
    QTest::newRow("a topic") << R"({"chip":{"topic":["a"]}})"
                             << "form 0 chip 2 rank 0 person  name  text " << 0 << true << false;
    QTest::newRow("breaking false") << R"({"chip":{"breaking":false}})"
                                    << "form 0 chip 0 rank 0 person  name  text " << 0 << true << false;
}

void NewsHeadlinesTest::jsonReads()
{
    QFETCH(QString, json);
    HeadlineItem item;
    QString error;
    // The temporary UTF-8 bytes live until the end of the full expression, so the pointer stays
    // valid while object() parses them.
    QVERIFY2(headlineItemFromJson(object(json.toUtf8().constData()), &item, &error), qPrintable(error));
    QTEST(describe(item), "item");
    QTEST(item.lines, "lines");
    QTEST(item.approved, "approved");
    QTEST(item.ai, "ai");
}

void NewsHeadlinesTest::jsonRefuses_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("form") << R"({"form":"Quote"})"
                          << "Headline form must be plain or quote.";
    QTest::newRow("form not a text") << R"({"form":1})"
                                     << "Headline form must be plain or quote.";
    QTest::newRow("lines 3") << R"({"lines":3})"
                             << "Headline lines must be auto, 1 or 2.";
    QTest::newRow("lines -1") << R"({"lines":-1})"
                              << "Headline lines must be auto, 1 or 2.";
    QTest::newRow("lines 1.5") << R"({"lines":1.5})"
                               << "Headline lines must be auto, 1 or 2.";
}

void NewsHeadlinesTest::jsonRefuses()
{
    QFETCH(QString, json);
    HeadlineItem item = withId("kept");
    QString error;
    QVERIFY(!headlineItemFromJson(object(json.toUtf8().constData()), &item, &error));
    QTEST(error, "message");
    // A refusal must leave the caller's item as it was, with no fields half filled in.
    QCOMPARE(item, withId("kept"));
    // The error pointer is optional: passing null must still give a plain refusal.
    QVERIFY(!headlineItemFromJson(object(json.toUtf8().constData()), &item, nullptr));
}

void NewsHeadlinesTest::jsonRoundTrip()
{
    HeadlineItem q = quote(QStringLiteral("말씀"), QStringLiteral("p1"), QStringLiteral("홍"));
    q.id = QStringLiteral("h2");
    q.lines = 2;
    q.approved = false;
    q.ai = true;
    q.chip = HeadlineChip::Topic;
    q.topic = {QStringLiteral("경제"), QStringLiteral("증시")};
    const QJsonObject json = headlineItemToJson(q);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. There is no
    // "text" key, since the words of a quote are written under "quote".
    QCOMPARE(json.keys(), (QStringList{"chip", "form", "id", "lines", "name", "origin", "person", "quote", "status"}));
    HeadlineItem back;
    QVERIFY(headlineItemFromJson(json, &back, nullptr));
    QCOMPARE(back, q);

    HeadlineItem plain = withId("h1");
    plain.text = QStringLiteral("t");
    // A plain headline has no speaker, so this id must not reach the JSON.
    plain.person = QStringLiteral("ignored");
    const QJsonObject plainJson = headlineItemToJson(plain);
    QCOMPARE(plainJson.value(QLatin1String("lines")).toString(), QStringLiteral("auto"));
    QVERIFY(!plainJson.contains(QLatin1String("person")) && !plainJson.contains(QLatin1String("chip")));
    QCOMPARE(plainJson.value(QLatin1String("status")).toString(), QStringLiteral("approved"));
    QCOMPARE(plainJson.value(QLatin1String("origin")).toString(), QStringLiteral("manual"));
    HeadlineItem rank = plain;
    // Cleared because it is not written for a plain headline; left in place, the item read back
    // could not equal this one.
    rank.person.clear();
    rank.chip = HeadlineChip::Rank;
    rank.rank = 4;
    QVERIFY(headlineItemFromJson(headlineItemToJson(rank), &back, nullptr));
    QCOMPARE(back, rank);
    rank.chip = HeadlineChip::Breaking;
    // A breaking chip reads back with rank 0, so the 4 from the step before has to go for the two
    // items to be equal.
    rank.rank = 0;
    QVERIFY(headlineItemFromJson(headlineItemToJson(rank), &back, nullptr));
    QCOMPARE(back, rank);
}

void NewsHeadlinesTest::listFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QJsonArray many;
    // 501 is one above the limit. Each item is valid by itself, so the count alone is the reason
    // for the refusal.
    for (int i = 0; i < 501; ++i)
        many.append(QJsonObject{{QStringLiteral("text"), QStringLiteral("t")}});
    const QByteArray tooMany
        = QJsonDocument(QJsonObject{{QStringLiteral("zevoHeadlines"), 1}, {QStringLiteral("items"), many}}).toJson();
    QTest::newRow("not JSON") << QByteArray("zevo") << "Not an ZEVO headline list (.zevoheadlines).";
    QTest::newRow("an array") << QByteArray("[]") << "Not an ZEVO headline list (.zevoheadlines).";
    QTest::newRow("version 0") << QByteArray(R"({"zevoHeadlines":0,"items":[{}]})")
                               << "Not an ZEVO headline list (.zevoheadlines).";
    QTest::newRow("no version") << QByteArray(R"({"items":[{}]})") << "Not an ZEVO headline list (.zevoheadlines).";
    QTest::newRow("items not a list") << QByteArray(R"({"zevoHeadlines":1,"items":{}})")
                                      << "Not an ZEVO headline list (.zevoheadlines).";
    QTest::newRow("no items") << QByteArray(R"({"zevoHeadlines":1,"items":[]})") << "A headline list has 1-500 items.";
    QTest::newRow("501 items") << tooMany << "A headline list has 1-500 items.";
    QTest::newRow("an item no object") << QByteArray(R"({"zevoHeadlines":1,"items":[{"text":"a"},"b"]})")
                                       << "A headline must be an object.";
    // Version 2 passes the header check, unlike 0 or a missing version, so the error comes from
    // the second item. One bad item refuses the whole file, although the first is fine.
    QTest::newRow("one bad item") << QByteArray(R"({"zevoHeadlines":2,"items":[{"text":"a"},{"lines":7}]})")
                                  << "Headline lines must be auto, 1 or 2.";
}

void NewsHeadlinesTest::listFiles()
{
    QFETCH(QByteArray, file);
    QList<HeadlineItem> list{withId("old")};
    QString error;
    QVERIFY(!parseHeadlineListFile(file, &list, &error));
    QTEST(error, "message");
    // The earlier list must survive each refusal, including the rows where valid items come before
    // the bad one.
    QCOMPARE(list, QList<HeadlineItem>{withId("old")});
}

void NewsHeadlinesTest::aWrittenListReadsBack()
{
    QList<HeadlineItem> items;
    for (const QString& line : {QStringLiteral("1|첫째"), QStringLiteral("@홍길동|말씀"), QStringLiteral("속보|불")}) {
        HeadlineItem item;
        QVERIFY(parseHeadlineLine(line, kPeople, &item));
        // The id comes after parsing, which clears it, and before appending, so the new id is
        // chosen against the items already in the list. The three rounds give h1, h2 and h3.
        item.id = newHeadlineId(items);
        items.append(item);
    }
    // Makes one item differ from the parsed default, so the comparison below also shows that the
    // status gets through the file.
    items[1].approved = false;
    const QByteArray file = headlineListFile(items);
    // The version must come first. QJsonObject sorts its keys and would put "items" ahead of
    // "zevoHeadlines", so writing the whole file from one such object would fail here.
    QVERIFY(file.startsWith("{\n    \"zevoHeadlines\": 1,\n    \"items\": ["));
    QVERIFY(file.contains("\n        {")); // indented
    QList<HeadlineItem> back;
    QString error;
    QVERIFY2(parseHeadlineListFile(file, &back, &error), qPrintable(error));
    QCOMPARE(back, items);
    QCOMPARE(back.at(2).id, QStringLiteral("h3"));
}

// Runs the tests without creating an application object, so what they call must work without one.
// The moc file is included below because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_APPLESS_MAIN(NewsHeadlinesTest)
#include "tst_newsheadlines.moc"
