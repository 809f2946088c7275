/*
 * Turns bytes that were already fetched into ticker text, and builds the request address for the
 * live news service. Feed titles run from the XML reader through the word filter; articles run
 * from the JSON answer into a list and from there into one line each. Text from the JSON articles
 * is cut to fixed lengths while it is read, so later steps work with bounded strings. The sort
 * word links the address, the key and the line text, and is compared exactly in all three. No
 * state is kept between calls.
 */
#include "news/bars/newsfeeds.h"

#include "engine/model/news/newsinput.h"
#include "platform/textcut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

namespace tolv::news {

namespace {

constexpr int kTitleLength = 300;
constexpr int kPressLength = 40;
constexpr int kSectionLength = 12;
constexpr int kTimeLength = 19;
constexpr int kQueryLength = 40;

// A JSON number as an int in [low, int max]; anything else gives low.
int jsonInt(const QJsonValue& value, int low)
{
    // The clamp must come before the cast, as converting a double outside int's range is
    // undefined. With low 0, -5 gives 0, 3.9 gives 3 and 1e12 gives 2147483647.
    if (!value.isDouble())
        return low;
    return int(std::clamp(value.toDouble(), double(low), double(std::numeric_limits<int>::max())));
}

QString simplified(const QJsonObject& object, const char* key, int length)
{
    // A key that is absent or holds no string reads as empty. White space is simplified before the
    // cut so that runs of blanks do not use up the length.
    return platform::cutShownText(object.value(QLatin1String(key)).toString().simplified(), length);
}

} // namespace

QStringList parseFeedTitles(const QByteArray& document, QString* error)
{
    QXmlStreamReader reader(document);
    QStringList titles;
    int depth = 0;
    int itemDepth = -1; // the depth of the item being read; -1 outside one
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView name = reader.name();
            if (itemDepth < 0) {
                // depth counts the open elements including this one. In rss > channel > item the
                // item is at 3, so only a title at 4 counts: the channel's own title lies outside
                // an item, and one nested deeper in the item is passed over.
                if (name == QLatin1String("item") || name == QLatin1String("entry"))
                    itemDepth = depth;
            } else if (depth == itemDepth + 1 && name == QLatin1String("title")) {
                const QString title = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                --depth; // the reader stands on the title's end now
                if (!title.isEmpty())
                    titles.append(title);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compared before the count drops, because itemDepth was taken with the item itself
            // counted.
            if (depth == itemDepth)
                itemDepth = -1;
            --depth;
        }
    }
    if (titles.isEmpty() && error)
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("no titles");
    return titles;
}

QStringList filterFeedTitles(const QStringList& titles, const QString& filter, int max)
{
    QStringList words;
    for (const QString& part : filter.split(u',')) {
        const QString word = part.trimmed();
        // An empty word is contained in every title, so a stray comma as in "경제,," would switch
        // the filter off if blank parts were kept.
        if (!word.isEmpty())
            words.append(word);
    }
    const qsizetype most = std::max(max, 1);
    QStringList taken;
    for (const QString& title : titles) {
        if (taken.size() >= most)
            break;
        if (words.isEmpty() || std::any_of(words.cbegin(), words.cend(), [&title](const QString& word) {
                return title.contains(word, Qt::CaseInsensitive);
            }))
            taken.append(title);
    }
    return taken;
}

QStringList liveNewsSections()
{
    return {QStringLiteral("정치"), QStringLiteral("경제"), QStringLiteral("사회"), QStringLiteral("세계")};
}

QUrl liveNewsUrl(const QUrl& base, const QString& sort, const QString& section, const QString& query, int limit)
{
    QUrl url = base;
    QString path = url.path(QUrl::FullyDecoded);
    // Trailing slashes go first, so the paths "/app//" and "/app" both give "/app/api/news".
    // Reading fully decoded and writing in decoded mode belong together; otherwise a percent sign
    // in the path would change its meaning.
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/api/news"), QUrl::DecodedMode);
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("sort"), sort == kLiveNewsComments ? kLiveNewsComments : kLiveNewsLatest);
    // QUrlQuery takes percent sequences as already encoded. Escaping the sign keeps a typed "%41"
    // as these three characters instead of an "A".
    if (!section.isEmpty())
        items.addQueryItem(QStringLiteral("section"), QString(section).replace(u'%', QLatin1String("%25")));
    // The cut comes before the percent signs are escaped, so the limit counts the words themselves
    // and no escape is split.
    const QString words = platform::cutText(QString(query).replace(u'+', u' ').simplified(), kQueryLength);
    if (!words.isEmpty())
        items.addQueryItem(QStringLiteral("q"), QString(words).replace(u'%', QLatin1String("%25")));
    items.addQueryItem(QStringLiteral("limit"), QString::number(std::clamp(limit, 1, 60)));
    url.setQuery(items);
    return url;
}

bool parseLiveNews(const QByteArray& answer, LiveNewsList* out, QString* error)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    const QJsonValue items = document.object().value(QLatin1String("items"));
    // object() of a document that is no object is empty, so the lookup above finds nothing and
    // both checks can stand together here.
    if (!document.isObject() || !items.isArray()) {
        if (error)
            *error = QStringLiteral("not the news answer");
        return false;
    }
    const QJsonObject root = document.object();
    LiveNewsList list;
    list.sort = root.value(QLatin1String("sort")).toString();
    list.section = root.value(QLatin1String("section")).toString();
    list.query = root.value(QLatin1String("q")).toString();
    list.fetchedAt = root.value(QLatin1String("fetched_at")).toString();
    list.total = jsonInt(root.value(QLatin1String("total")), std::numeric_limits<int>::min());
    // For a value that is no number jsonInt returns its lower bound, here int's minimum, which is
    // replaced by 0. A negative number stays as it came.
    if (!root.value(QLatin1String("total")).isDouble())
        list.total = 0;
    list.stale = root.value(QLatin1String("stale")).toBool(false);
    for (const QJsonValue& value : items.toArray()) {
        const QJsonObject object = value.toObject();
        LiveArticle article;
        article.title = simplified(object, "title", kTitleLength);
        // An array entry that is no object reads as an empty one and is dropped here too.
        if (article.title.isEmpty())
            continue;
        article.press = simplified(object, "press", kPressLength);
        article.section = simplified(object, "section", kSectionLength);
        article.time = platform::cutText(object.value(QLatin1String("time")).toString(), kTimeLength);
        const QUrl link(object.value(QLatin1String("url")).toString(), QUrl::StrictMode);
        // Another scheme or a malformed address leaves url empty, but the article itself is still
        // listed.
        if (link.isValid() && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http")))
            article.url = link.toString();
        article.comments = jsonInt(object.value(QLatin1String("comments")), 0);
        list.articles.append(std::move(article));
    }
    *out = std::move(list);
    return true;
}

QString liveNewsClock(const LiveArticle& article)
{
    const QString& time = article.time;
    // In "2026-11-10 18:19:05" the blank is at 10, the colon at 13 and the clock at 11 to 15, so
    // 16 characters are the least that will do. The digits themselves are not checked.
    if (time.size() >= 16 && time.at(10) == u' ' && time.at(13) == u':')
        return time.mid(11, 5);
    return QString();
}

QString liveNewsKey(const QString& sort, const QString& section)
{
    // Any sort but "latest" counts as comments here, so an empty sort and section give
    // "comments|".
    return (sort == kLiveNewsLatest ? kLiveNewsLatest : kLiveNewsComments) + u'|' + section;
}

QString liveNewsTickerText(const LiveArticle& article, int rank, const QString& sort, bool withPress)
{
    QString text;
    if (sort == kLiveNewsLatest) {
        const QString clock = liveNewsClock(article);
        text = clock.isEmpty() ? article.title : clock + u' ' + article.title;
    } else {
        // The title is put in last, so a "%1" inside it is not taken for a marker. The press is
        // appended through a template of its own for the same reason.
        text = QStringLiteral("%1위 %2").arg(rank).arg(article.title);
    }
    if (withPress && !article.press.isEmpty())
        text += QStringLiteral(" (%1)").arg(article.press);
    return text;
}

} // namespace tolv::news
