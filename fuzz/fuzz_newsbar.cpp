// The readers of a news bar's words, each on the whole input: a headline
// list file, a MET Norway answer, a feed document and a live news answer;
// then every line as a headline and as a ticker item. A refused input
// leaves the output alone and says why; what was read keeps the readers'
// limits, and headline lists, headline lines and ticker lines written back
// read back the same.

#include "fuzz/fuzzsupport.h"
#include "news/bars/headlines.h"
#include "news/bars/newsfeeds.h"
#include "news/bars/tickeritems.h"
#include "news/bars/weather.h"

#include <QtCore/QCoreApplication>

// Passes one input through separate blocks, so a refusal by one reader does not stop the next from
// running. Outputs start from a recognisable value, which a refusing reader must leave as it was;
// headline and ticker data that is accepted goes through its writer and the same reader again, and
// the two values are compared. The blocks share only the error string, which has to be emptied
// between readers.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    using namespace tolv::news;
    const QByteArray bytes = fuzz::bytes(data, size);

    // One default item rather than an empty list, so a reader that clears its output before
    // refusing is caught below.
    QList<HeadlineItem> list{HeadlineItem()};
    QString error;
    if (parseHeadlineListFile(bytes, &list, &error)) {
        fuzz::check(!list.isEmpty() && list.size() <= 500, "a headline list beyond 1 to 500");
        QList<HeadlineItem> again;
        fuzz::check(parseHeadlineListFile(headlineListFile(list), &again, nullptr), "a written list did not read");
        fuzz::check(again == list, "a written list read back otherwise");
    } else {
        fuzz::check(!error.isEmpty(), "a refused headline list without a message");
        fuzz::check(list == QList<HeadlineItem>{HeadlineItem()}, "a refused headline list changed the list");
    }

    WeatherNow kept;
    kept.symbol = QStringLiteral("kept");
    // The marked copy is compared as a whole after a refusal, so a half-filled reading fails too.
    WeatherNow reading = kept;
    if (parseMetNo(bytes, &reading))
        fuzz::check(reading.ok && reading.source.isEmpty(), "a MET Norway reading not marked usable");
    else
        fuzz::check(reading == kept, "a refused reading changed");

    // A message left by the headline list reader would satisfy the next check even if this reader
    // gave no reason.
    error.clear();
    const QStringList titles = parseFeedTitles(bytes, &error);
    // Titles and a message may both be present; only having neither fails.
    fuzz::check(!titles.isEmpty() || !error.isEmpty(), "no titles and no reason");
    for (const QString& title : titles)
        fuzz::check(!title.isEmpty() && title == title.simplified(), "a feed title not simplified");

    LiveNewsList live;
    live.query = QStringLiteral("kept");
    error.clear();
    if (parseLiveNews(bytes, &live, &error)) {
        for (const LiveArticle& article : live.articles) {
            // Sizes count UTF-16 units, so a character outside the basic plane uses two of the
            // 300.
            fuzz::check(!article.title.isEmpty() && article.title.size() <= 300, "an article title beyond 1 to 300");
            fuzz::check(article.press.size() <= 40 && article.section.size() <= 12 && article.time.size() <= 19,
                        "an article text beyond its length");
            fuzz::check(article.comments >= 0, "negative comments");
            fuzz::check(article.url.isEmpty() || article.url.startsWith(QLatin1String("http")), "an article address of another scheme");
            // The text is discarded: the call only runs the formatter on articles the reader
            // accepted.
            liveNewsTickerText(article, 1, live.sort, true);
        }
    } else {
        fuzz::check(error == QLatin1String("not the news answer"), "a refused answer with another message");
        fuzz::check(live.query == QLatin1String("kept") && live.articles.isEmpty(), "a refused answer changed the list");
    }

    // Empty parts are kept, so "a\n\nb" gives three lines and an empty input still gives one.
    // Blank lines therefore reach both parsers.
    for (const QString& line : fuzz::text(data, size).split(QLatin1Char('\n'))) {
        HeadlineItem headline;
        if (parseHeadlineLine(line, {}, &headline)) {
            HeadlineItem again;
            fuzz::check(parseHeadlineLine(headlineLine(headline, {}), {}, &again), "a headline line did not read");
            fuzz::check(again == headline, "a headline line read back otherwise");
        } else {
            // Only a blank line may be refused; any other text has to become a headline.
            fuzz::check(line.trimmed().isEmpty(), "a headline line refused");
        }
        TickerItem item;
        if (parseTickerLine(line, &item)) {
            TickerItem again;
            fuzz::check(parseTickerLine(tickerLine(item), &again), "a ticker line did not read");
            fuzz::check(again == item, "a ticker line read back otherwise");
        } else {
            fuzz::check(line.trimmed().isEmpty(), "a ticker line refused");
        }
    }
    return 0;
}
