#include "news/gfxarea/newsgfxinputs.h"

#include "engine/model/inputitem.h"
#include "news/bars/newsbarjson.h"
#include "news/quotes/quotejson.h"

namespace tolv::news {

void addNewsBarClaims(const InputItem& input, const ClaimContext& context, OnAirState& state)
{
    const NewsBarSettings& bar = input.newsBar;
    if (bar.partTicker) {
        state.ticker = true;
        state.tickerAttached = bar.placement == HeadlinePlacement::Attached;
        state.tickerRow = bar.row;
    }
    if (bar.partTop) {
        if (!bar.programBug.trimmed().isEmpty()) {
            state.programmeBug = true;
            state.programmeBugWidth = bar.programBugWidth;
        }
        if (!bar.topic.trimmed().isEmpty()) {
            state.topicTag = true;
            state.topicWidth = bar.topicWidth;
        }
        if (!bar.channelBug.trimmed().isEmpty() || bar.liveChip) {
            state.channelBug = true;
            state.channelBugWidth = bar.channelBugWidth;
        }
    }
    // A draft headline claims its place on the preview only.
    const HeadlineItem* current = bar.currentItem();
    if (bar.partHeadline && bar.headlineIn && current && (current->approved || !context.program)) {
        state.headline = bar.headlineLines > 1 ? 2 : 1;
        state.headlinePlacement = bar.placement;
        state.headlineRow = bar.row;
    }
    if (bar.quoteHidesHeadline)
        state.quoteHidesHeadline = true;
    if (bar.breaking)
        state.breaking = true;
}

void addQuoteClaims(const InputItem& input, const ClaimContext& context, OnAirState& state)
{
    if (context.fullFrame) {
        state.quote = true;
    } else {
        // The card's box becomes a text box region, where its geometry is
        // looked up again.
        Claim claim;
        claim.rect = context.rect;
        claim.role = BoxRole::Material;
        claim.style = BoxStyle::Card;
        claim.textBox = true;
        claim.input = input.key;
        state.claims.append(claim);
    }
    if (context.program && input.quote.stepIndex + 1 < input.quote.stepCount)
        state.quoteMorePages = true;
}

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
        const QJsonValue value = json.value(QLatin1String("newsBar"));
        NewsBarSettings read;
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
