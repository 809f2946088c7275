/*
 * Writes and reads the one settings object that matches input.type, so the type has to be set
 * before reading; for other types neither function changes anything.
 */
#include "news/gfxarea/newsgfxinputs.h"

#include "engine/model/inputitem.h"
#include "news/bars/newsbarjson.h"
#include "news/quotes/quotejson.h"

namespace tolv::news {

void addInputGraphicsJson(const InputItem& input, QJsonObject& json)
{
    if (input.type == InputType::NewsBar)
        json.insert(QStringLiteral("newsBar"), newsBarToJson(input.newsBar));
    else if (input.type == InputType::Quote)
        json.insert(QStringLiteral("quote"), quoteToJson(input.quote));
}

void readInputGraphicsJson(const QJsonObject& json, InputItem& input)
{
    // The whole value is replaced, runtime fields included; a bad object
    // leaves the input as it was.
    if (input.type == InputType::NewsBar) {
        // A missing key gives an undefined value, which isObject() turns down like any other
        // non-object.
        const QJsonValue value = json.value(QLatin1String("newsBar"));
        NewsBarSettings read;
        // Parsing fills a local value first, so a parse that fails halfway can't leave
        // input.newsBar half changed.
        if (value.isObject() && newsBarFromJson(value.toObject(), &read, NewsBarSettings(), nullptr))
            input.newsBar = read;
    } else if (input.type == InputType::Quote) {
        const QJsonValue value = json.value(QLatin1String("quote"));
        QuoteSettings read;
        if (value.isObject() && quoteFromJson(value.toObject(), &read, QuoteSettings(), nullptr))
            input.quote = read;
    }
}

} // namespace tolv::news
