/*
 * Maps a template to a small JSON object whose "items" array holds the rows a new article starts
 * with. Row templates differ in the number of rows and in what is preset, and the small helpers
 * wrap and build those arrays; every other template falls to the default and gets an empty object.
 */
#include "news/quotes/quotestarters.h"

#include <QJsonArray>

namespace tolv::news {

namespace {

QJsonObject withItems(const QJsonArray& items)
{
    return QJsonObject{{QStringLiteral("items"), items}};
}

QJsonArray emptyRows(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject());
    return rows;
}

} // namespace

QJsonObject quoteTemplateStarter(QuoteTemplate t)
{
    switch (t) {
    case QuoteTemplate::Comments: {
        QJsonObject starter = withItems(emptyRows(2));
        starter.insert(QStringLiteral("hideAccount"), true);
        return starter;
    }
    case QuoteTemplate::Chat:
        return withItems({QJsonObject{{QStringLiteral("side"), 0}}, QJsonObject{{QStringLiteral("side"), 1}}});
    case QuoteTemplate::Number:
        return withItems(emptyRows(1));
    case QuoteTemplate::Bars:
    case QuoteTemplate::Timeline:
        return withItems(emptyRows(3));
    case QuoteTemplate::Notice: {
        QJsonArray rows;
        // The labels are narrow literals, so they are decoded from UTF-8 explicitly.
        for (const char* label : {"일시", "장소", "대상"})
            rows.append(QJsonObject{{QStringLiteral("label"), QString::fromUtf8(label)}});
        return withItems(rows);
    }
    default:
        return QJsonObject();
    }
}

} // namespace tolv::news
