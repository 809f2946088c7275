/*
 * Compares news bar settings and reads them safely. Two helpers bind fields into tuples of
 * references, one for equality and one for the top band's colours, so a new field takes part only
 * once it is listed there.
 */
#include "engine/model/news/newsbarsettings.h"

#include <algorithm>
#include <tuple>

namespace tolv::news {

namespace {

auto topBand(const NewsBarColours& c)
{
    return std::tie(c.programBugFill, c.programBugText, c.topicFill, c.topicText, c.channelBugText, c.channelBugOutline,
                    c.liveChipFill, c.liveChipText);
}

// The stored fields, in their order.
auto stored(const NewsBarSettings& s)
{
    // References avoid copying the lists; the tuples must not outlive the settings.
    return std::tie(s.partTop, s.partHeadline, s.partTicker, s.programBug, s.topic, s.channelBug, s.liveChip, s.items,
                    s.current, s.headlineIn, s.breaking, s.placement, s.row, s.colours, s.style, s.quoteHidesHeadline,
                    s.autoPaging, s.autoSeconds, s.tickerItems, s.tickerMode, s.tickerSeconds, s.tickerSpeed, s.clock,
                    s.clockTime, s.clockFormat, s.cities, s.weatherSeconds, s.weatherSource, s.weatherRefresh,
                    s.animations, s.language);
}

} // namespace

bool NewsBarColours::isDefault() const
{
    return *this == NewsBarColours();
}

bool NewsBarColours::topBandDefault() const
{
    // A fully transparent but valid colour still counts as an override.
    return std::apply([](const auto&... colour) { return (!colour.isValid() && ...); }, topBand(*this));
}

const HeadlineItem* NewsBarSettings::currentItem() const
{
    // Must precede the clamp, whose upper bound would be -1 for an empty list. With three items,
    // current 7 reads index 2 and -1 reads index 0.
    if (items.isEmpty())
        return nullptr;
    return &items.at(std::clamp(current, 0, int(items.size()) - 1));
}

BarComposition NewsBarSettings::composition() const
{
    if (partHeadline && !partTicker)
        return BarComposition::Headline;
    if (!partHeadline && partTicker)
        return BarComposition::Ticker;
    return BarComposition::Both;
}

bool NewsBarSettings::operator==(const NewsBarSettings& other) const
{
    return stored(*this) == stored(other);
}

} // namespace tolv::news
