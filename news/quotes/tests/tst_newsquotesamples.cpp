// The template samples (every template's sample lays out; the templates
// without rows show the base story; highlights cover their phrases; the
// bars sample's values) and the starters of new articles, read through
// newQuoteItem as a new card's article.
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotecards.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "news/quotes/quotesamples.h"
#include "news/quotes/quotestarters.h"

#include <QTest>

using namespace tolv::news;

Q_DECLARE_METATYPE(tolv::news::QuoteTemplate)

namespace {

const ModelMeasurer kMeasurer;

// The geometry the template picker lays its thumbnails out in.
QuoteGeometry thumbnailGeometry()
{
    QuoteGeometry g;
    g.boxed = false;
    g.region = QRectF(96, 128, 1728, 756);
    return g;
}

void addTemplateRows()
{
    QTest::addColumn<QuoteTemplate>("t");
    for (QuoteTemplate t : quoteTemplates())
        QTest::newRow(qPrintable(quoteTemplateId(t))) << t;
}

} // namespace

class NewsQuoteSamplesTest : public QObject {
    Q_OBJECT

private slots:
    void everySampleLaysOut_data();
    void everySampleLaysOut();
    void templatesWithoutRowsShowTheBaseStory();
    void highlightsCoverTheirPhrases_data();
    void highlightsCoverTheirPhrases();
    void barsSampleValues();
    void starters_data();
    void starters();
};

void NewsQuoteSamplesTest::everySampleLaysOut_data()
{
    addTemplateRows();
}

void NewsQuoteSamplesTest::everySampleLaysOut()
{
    QFETCH(QuoteTemplate, t);
    const QuoteSettings sample = quoteTemplateSample(t);
    QCOMPARE(sample.cardTemplate, t);
    QVERIFY(sample.articles.isEmpty());
    // A finished sample raises none of the warnings shown before going on air.
    QCOMPARE(quoteWarnings(sample), QList<QuoteWarning>());
    // It survives its own JSON form: nothing over a reader's limits.
    QuoteSettings read;
    QString error;
    QVERIFY2(quoteFromJson(quoteToJson(sample), &read, QuoteSettings(), &error), qPrintable(error));
    QCOMPARE(read, sample);

    const QuoteLayout layout = layoutQuote(sample, resolveQuotePeople(sample, {}), thumbnailGeometry(), kMeasurer);
    QVERIFY(!layout.pages.isEmpty());
    QVERIFY(!layout.steps.isEmpty());
    // Every card is drawn on a visible card area inside the frame.
    if (isDataCard(t)) {
        QVERIFY(!layout.cardRect.isEmpty());
        QVERIFY(QRectF(0, 0, 1920, 1080).contains(layout.cardRect));
    } else {
        QVERIFY(!layout.texts.isEmpty());
    }
    // Rows that do not step show all at once, so the fact check's verdict and
    // every comment and message stand on the card's first step.
    if (t == QuoteTemplate::Comments || t == QuoteTemplate::Chat || t == QuoteTemplate::FactCheck)
        QVERIFY(!quoteItemSteps(sample));
    for (const QuoteItem& item : sample.items)
        QVERIFY2(quoteItemShown(t, item), qPrintable(quoteItemLine(t, item)));
}

void NewsQuoteSamplesTest::templatesWithoutRowsShowTheBaseStory()
{
    const QuoteSettings base = quoteTemplateSample(QuoteTemplate::Speech);
    QCOMPARE(base.speakers.size(), 2);
    QVERIFY(!base.speakers.at(0).name.isEmpty() && !base.speakers.at(1).name.isEmpty());
    QCOMPARE(base.account, base.speakers.at(0).name);
    QVERIFY(base.verified);
    for (QuoteTemplate t : quoteTemplates()) {
        QuoteSettings sample = quoteTemplateSample(t);
        sample.cardTemplate = QuoteTemplate::Speech;
        const bool plain = int(t) < int(QuoteTemplate::Headline);
        QVERIFY2((sample == base) == plain, qPrintable(quoteTemplateId(t)));
    }
    // Built anew on every call.
    QCOMPARE(quoteTemplateSample(QuoteTemplate::Bars), quoteTemplateSample(QuoteTemplate::Bars));
}

void NewsQuoteSamplesTest::highlightsCoverTheirPhrases_data()
{
    QTest::addColumn<QuoteTemplate>("t");
    QTest::addColumn<int>("speaker"); // -1: the article's own text
    QTest::addColumn<QString>("phrase");
    QTest::newRow("portrait") << QuoteTemplate::Portrait << 0 << QStringLiteral("제때 쓰는 것이 먼저");
    QTest::newRow("document") << QuoteTemplate::Document << -1 << QStringLiteral("착공 시기를 2027년 하반기로 조정한다");
    QTest::newRow("factcheck") << QuoteTemplate::FactCheck << -1 << QStringLiteral("절반으로 줄었다");
}

void NewsQuoteSamplesTest::highlightsCoverTheirPhrases()
{
    QFETCH(QuoteTemplate, t);
    QFETCH(int, speaker);
    QFETCH(QString, phrase);
    const QuoteSettings sample = quoteTemplateSample(t);
    const QString& text = speaker < 0 ? sample.text : sample.speakers.at(speaker).text;
    const QList<TextSpan>& spans = speaker < 0 ? sample.highlights : sample.speakers.at(speaker).highlights;
    QCOMPARE(spans.size(), 1);
    QCOMPARE(text.mid(spans.at(0).start, spans.at(0).end - spans.at(0).start), phrase);
    QCOMPARE(spans.at(0).start, int(text.indexOf(phrase)));
}

void NewsQuoteSamplesTest::barsSampleValues()
{
    const QuoteSettings sample = quoteTemplateSample(QuoteTemplate::Bars);
    QCOMPARE(sample.items.size(), 4);
    QList<double> values;
    for (const QuoteItem& item : sample.items) {
        double v = 0;
        QVERIFY2(quoteItemNumber(item.value, &v), qPrintable(item.value));
        QVERIFY(item.unit.isEmpty()); // shown as percentages
        values.append(v);
    }
    // The first option is the most chosen, so its bar is the full track.
    QCOMPARE(values.at(0), *std::max_element(values.cbegin(), values.cend()));
    QCOMPARE(values, (QList<double>{42.5, 31.2, 18.4, 7.9}));

    // The accent bar of the largest value is as wide as its track (the
    // widest shape of its row) and wider than every other bar.
    const QuoteLayout layout = layoutQuote(sample, resolveQuotePeople(sample, {}), thumbnailGeometry(), kMeasurer);
    QHash<int, double> bar, track;
    for (const QuoteShape& shape : layout.shapes) {
        if (shape.item < 0 || shape.kind != QuoteShapeKind::Rect)
            continue;
        if (shape.role == QuoteRole::Accent)
            bar[shape.item] = std::max(bar.value(shape.item), shape.rect.width());
        track[shape.item] = std::max(track.value(shape.item), shape.rect.width());
    }
    QVERIFY(bar.contains(0));
    QCOMPARE(bar.value(0), track.value(0));
    for (int i = 1; i < 4; ++i)
        QVERIFY(bar.value(i) < bar.value(0));
}

void NewsQuoteSamplesTest::starters_data()
{
    QTest::addColumn<QuoteTemplate>("t");
    QTest::addColumn<QStringList>("labels"); // one per row of the new article
    QTest::addColumn<QList<int>>("sides");
    QTest::addColumn<bool>("hideAccount");
    const QStringList none;
    const QString blank;
    for (QuoteTemplate t : {QuoteTemplate::Speech, QuoteTemplate::Speech2, QuoteTemplate::Article, QuoteTemplate::Sns,
                            QuoteTemplate::Tablet, QuoteTemplate::Phone, QuoteTemplate::Headline,
                            QuoteTemplate::Portrait, QuoteTemplate::Document, QuoteTemplate::Post,
                            QuoteTemplate::PhotoPost, QuoteTemplate::FactCheck, QuoteTemplate::Versus})
        QTest::newRow(qPrintable(quoteTemplateId(t))) << t << none << QList<int>() << false;
    QTest::newRow("comments") << QuoteTemplate::Comments << QStringList{blank, blank} << QList<int>{0, 0} << true;
    QTest::newRow("chat") << QuoteTemplate::Chat << QStringList{blank, blank} << QList<int>{0, 1} << false;
    QTest::newRow("number") << QuoteTemplate::Number << QStringList{blank} << QList<int>{0} << false;
    QTest::newRow("bars") << QuoteTemplate::Bars << QStringList{blank, blank, blank} << QList<int>{0, 0, 0} << false;
    QTest::newRow("timeline") << QuoteTemplate::Timeline << QStringList{blank, blank, blank} << QList<int>{0, 0, 0}
                              << false;
    QTest::newRow("notice") << QuoteTemplate::Notice
                            << QStringList{QStringLiteral("일시"), QStringLiteral("장소"), QStringLiteral("대상")}
                            << QList<int>{0, 0, 0} << false;
}

void NewsQuoteSamplesTest::starters()
{
    QFETCH(QuoteTemplate, t);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, sides);
    QFETCH(bool, hideAccount);
    const QJsonObject starter = quoteTemplateStarter(t);
    // An empty starter adds nothing to a new input's value.
    QCOMPARE(starter.isEmpty(), labels.isEmpty() && !hideAccount);

    // A new article of the template from a card of another template with rows.
    const QuoteSettings current = quoteTemplateSample(t == QuoteTemplate::Timeline ? QuoteTemplate::Bars
                                                                                   : QuoteTemplate::Timeline);
    const QuoteContent article = newQuoteItem(t, current);
    QCOMPARE(article.cardTemplate, t);
    QCOMPARE(article.itemSteps, -1);
    QCOMPARE(article.hideAccount, hideAccount);
    QVERIFY(article.text.isEmpty() && article.headline.isEmpty());
    QCOMPARE(article.items.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        const QuoteItem& row = article.items.at(i);
        QCOMPARE(row.label, labels.at(i));
        QCOMPARE(row.side, sides.at(i));
        QVERIFY(row.value.isEmpty() && row.text.isEmpty() && row.note.isEmpty() && row.unit.isEmpty());
    }
}

QTEST_GUILESS_MAIN(NewsQuoteSamplesTest)
#include "tst_newsquotesamples.moc"
