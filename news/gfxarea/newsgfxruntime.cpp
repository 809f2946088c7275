/*
 * Computes layout geometry, measurements and change keys for quote cards and news bars, keeping no
 * state of its own: results go into the arguments or the return value. A card gets its geometry, a
 * hash for its cached layout and a paging interval; a bar gets its widths, line count and ticker
 * lines. Putting a staged bar on air runs followLiveHeadline, then the comparisons with live, then
 * copyRuntimeFields, so the resulting bar carries live's old measurements until measureNewsBar
 * runs on it.
 */
#include "news/gfxarea/newsgfxruntime.h"

#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/core/newssettings.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotemodel.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

constexpr quint64 kFnvOffset = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;

// Each value is mixed into the running hash, so the order of calls is part of the result; the
// multiplication wraps modulo 2^64, which is well defined for unsigned values.
void fnv(quint64& hash, quint64 value)
{
    hash ^= value;
    hash *= kFnvPrime;
}

QRectF rounded(const QRectF& r)
{
    return QRectF(std::round(r.x()), std::round(r.y()), std::round(r.width()), std::round(r.height()));
}

} // namespace

// The list is kept by hand: a runtime field left out here would take the staged copy's value when
// applyStagedCopy replaces live.
void copyRuntimeFields(const NewsBarSettings& from, NewsBarSettings& to)
{
    to.revision = from.revision;
    to.previousItem = from.previousItem;
    to.itemDirection = from.itemDirection;
    to.itemChangedMs = from.itemChangedMs;
    to.headlineInChangedMs = from.headlineInChangedMs;
    to.breakingChangedMs = from.breakingChangedMs;
    to.topicChangedMs = from.topicChangedMs;
    to.previousTopic = from.previousTopic;
    to.tickerStartMs = from.tickerStartMs;
    to.autoAdvanceMs = from.autoAdvanceMs;
    to.autoOnAir = from.autoOnAir;
    to.headlineLines = from.headlineLines;
    to.topicWidth = from.topicWidth;
    to.programBugWidth = from.programBugWidth;
    to.channelBugWidth = from.channelBugWidth;
    to.textOverflow = from.textOverflow;
    to.contentChangedMs = from.contentChangedMs;
    to.lookChangedMs = from.lookChangedMs;
    to.prepared = from.prepared;
    to.resolvedLines = from.resolvedLines;
    to.resolvedCities = from.resolvedCities;
    to.resolvedStale = from.resolvedStale;
}

void followLiveHeadline(const NewsBarSettings& live, NewsBarSettings& copy)
{
    const HeadlineItem* liveItem = live.currentItem();
    if (copy.items.isEmpty()) {
        copy.current = 0;
    } else {
        int found = -1;
        // An empty id is not searched for, since it could match an unrelated item without an id;
        // the index decides then.
        if (liveItem && !liveItem->id.isEmpty()) {
            for (int i = 0; i < copy.items.size() && found < 0; ++i) {
                if (copy.items.at(i).id == liveItem->id)
                    found = i;
            }
        }
        // With live.current 4 and three items in the copy, an id that isn't found gives index 2,
        // the last item.
        copy.current = found >= 0 ? found : std::clamp(live.current, 0, int(copy.items.size()) - 1);
    }
    copy.headlineIn = live.headlineIn;
    copy.breaking = live.breaking;
}

QuoteGeometry quoteGeometryFor(const Placement& placement, const RegionMap& regions)
{
    QuoteGeometry geometry;
    const QRectF& p = placement.rect;
    if (placement.visible && !placement.fullFrame && p.width() > 8.0 && p.height() > 8.0) {
        geometry.boxed = true;
        geometry.canvasWidth = std::round(p.width());
        geometry.canvasHeight = std::round(p.height());
        // For a placement at y 100 and 400 high, a matching box at y 101 and 250 high ends at 251
        // from the card's top, which becomes bottomLimit.
        for (const Region& box : regions.textBoxes) {
            const QRectF& r = box.rect;
            if (!box.visible || std::abs(r.x() - p.x()) > 2.0 || std::abs(r.y() - p.y()) > 2.0
                || std::abs(r.width() - p.width()) > 2.0)
                continue;
            const double bottom = std::round(r.y() + r.height() - p.y());
            if (bottom < geometry.canvasHeight - 0.5)
                geometry.bottomLimit = bottom;
            // The first matching box settles it, even when it ends too low to set a limit.
            break;
        }
        return geometry;
    }
    const QRectF& quote = regions.quote.rect;
    // A smaller region is not taken over, and geometry.region keeps its default.
    if (quote.width() > 100.0 && quote.height() > 100.0)
        geometry.region = rounded(quote);
    return geometry;
}

quint64 quoteLayoutKey(qint64 contentRevision, const QuotePeople& people, bool broadcast)
{
    quint64 hash = kFnvOffset;
    fnv(hash, quint64(contentRevision));
    for (const QString* text : {&people.name, &people.name2, &people.title, &people.title2, &people.outlet})
        fnv(hash, quint64(qHash(*text, 0)));
    // Two flags share one number from 0 to 3: a first photo alone gives 2, a second alone 1.
    fnv(hash, quint64(people.hasPhoto) * 2 + quint64(people.hasPhoto2));
    fnv(hash, quint64(people.hasLogo) * 2 + quint64(people.roundLogo));
    // The aspect counts in thousandths, so 1.7778 enters as 1778 and smaller differences usually
    // leave the key alone.
    fnv(hash, quint64(std::llround(people.logoAspect * 1000.0)));
    fnv(hash, broadcast ? 7 : 8);
    return hash;
}

QString newsBarSignature(const ProductionNews& news, bool signInputExists)
{
    const SignSettings& sign = news.sign;
    QString out = QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(sign.on ? 1 : 0)
                      .arg(signInputExists ? 1 : 0)
                      .arg(int(sign.size))
                      .arg(int(sign.mode))
                      .arg(QString::number(sign.rect.x(), 'g', QLocale::FloatingPointShortest))
                      .arg(news.people.size());
    for (const Person& person : news.people)
        out += person.id + person.name;
    return out;
}

void measureNewsBar(NewsBarSettings& bar, const ProductionNews& news, bool signInputExists,
                    const TextMeasurer& measurer, const TickerData* data)
{
    const QString programBug = bar.programBug.trimmed();
    // Text 100 wide gives 148 with its padding; text 40 wide gives 88 and is raised to 120.
    bar.programBugWidth =
        programBug.isEmpty() ? 0.0 : std::clamp(measurer.advance(programBug, 26, 900, 0.0) + 48.0, 120.0, 240.0);

    const QString channelBug = bar.channelBug.trimmed();
    if (!channelBug.isEmpty() || bar.liveChip) {
        double width = channelBug.isEmpty() ? 0.0 : measurer.advance(channelBug, 36, 900, 3.0) + 8.0;
        if (bar.liveChip)
            width = std::max(width, 72.0);
        bar.channelBugWidth = width;
    } else {
        bar.channelBugWidth = 0.0;
    }

    bool topicOverflow = false;
    const QString topic = bar.topic.trimmed();
    if (!topic.isEmpty()) {
        // Both bug widths must be measured before this. With a programme bug of 148 and a channel
        // bug of 100, the topic runs from 256 to 1700, an area of 1444.
        const double left = bar.programBugWidth > 0.0 ? bar.programBugWidth + 96.0 + 12.0 : 96.0;
        const double right = bar.channelBugWidth > 0.0 ? 1824.0 - bar.channelBugWidth - 24.0 : 1824.0;
        const double area = right - left;
        const FitResult fitted =
            fit(topic, FitSpec::singleLine(std::max(area - 64.0, 40.0), typeStyle(TextRole::Topic)), measurer);
        bar.topicWidth = std::min(fitted.widest() * fitted.scale + 40.0 + 24.0, area);
        topicOverflow = fitted.overflow;
    } else {
        bar.topicWidth = 0.0;
    }

    bar.headlineLines = 1;
    bool headlineOverflow = false;
    if (const HeadlineItem* item = bar.currentItem()) {
        const HeadlineText text = headlineText(*item, news.people);
        const bool attached = bar.placement == HeadlinePlacement::Attached;
        QRectF base = attached ? QRectF(0, 0, 1920, 156) : QRectF(96, 0, 1728, 104);
        QList<QRectF> obstacles;
        const SignSettings& sign = news.sign;
        if (sign.on && signInputExists && sign.mode == SignMode::Shrink && bar.placement != HeadlinePlacement::Tag) {
            const bool custom = sign.size == SignSize::Custom && sign.rect.width() > 0.0 && sign.rect.height() > 0.0;
            // A custom rectangle counts only with a positive size; otherwise the sign box is taken
            // to end at 1824, so a box 400 wide has its edge at 1424.
            const double edge = custom ? sign.rect.x() : 1824.0 - sign.boxSize().width();
            if (attached)
                obstacles.append(QRectF(edge, 0, std::max(1920.0 - edge, 1.0), base.height()));
            else
                base.setWidth(std::max(edge - 24.0, 296.0) - base.x());
        }
        const bool chipRoom = item->chip != HeadlineChip::None || bar.breaking;
        const BarStyle style = effectiveStyle(bar);
        const auto [left, right] = headlineSpan(bar.placement, base, chipRoom, obstacles, style);
        const FitResult fitted = attached
                                     ? fitStyledHeadline(style, text, right - left, item->lines, chipRoom, measurer)
                                     : fitHeadline(text, right - left, item->lines, false, measurer);
        // An item set to two lines counts as two even when its text fits on one.
        bar.headlineLines = fitted.lines.size() > 1 || item->lines == 2 ? 2 : 1;
        headlineOverflow = fitted.overflow;
    }
    bar.textOverflow = topicOverflow || headlineOverflow;
    bar.resolvedLines = resolveTicker(bar, data, &bar.resolvedCities, &bar.resolvedStale);
    bar.prepared = true;
}

void applyStagedCopy(NewsBarSettings& live, NewsBarSettings copy, const QList<Person>& people, qint64 now)
{
    const HeadlineItem* liveItem = live.currentItem();
    // This must come before the comparison below, which would otherwise set live's headline
    // against whichever item the copy had selected.
    followLiveHeadline(live, copy);

    const HeadlineItem* copyItem = copy.currentItem();
    // If either side has no current headline, the text doesn't count as changed.
    const bool textChanged = liveItem && copyItem
                             && headlineText(*liveItem, people).text != headlineText(*copyItem, people).text;
    const bool contentChanged = textChanged || live.tickerItems != copy.tickerItems;
    const bool lookChanged = live.style != copy.style || live.colours != copy.colours
                             || live.placement != copy.placement || live.row != copy.row;
    const bool topicChanged = live.topic != copy.topic;

    // Runs after the comparisons and before the new times are set, because it overwrites those
    // same time fields with live's.
    copyRuntimeFields(live, copy);
    if (contentChanged)
        copy.contentChangedMs = now;
    if (lookChanged)
        copy.lookChangedMs = now;
    if (topicChanged) {
        copy.topicChangedMs = now;
        copy.previousTopic = live.topic;
    }
    live = std::move(copy);
    // The revision was just carried over from live, so the count goes on from there: 7 becomes 8.
    ++live.revision;
}

void takeArticles(QuoteSettings& to, const QuoteSettings& from)
{
    // Assigns only the QuoteContent part of the settings; members that QuoteSettings adds stay as
    // they were, apart from the two copied below.
    static_cast<QuoteContent&>(to) = from;
    to.articles = from.articles;
    to.article = from.article;
}

qint64 quoteStepInterval(const QuoteLayout& layout, int step, int autoSeconds)
{
    if (layout.steps.isEmpty())
        return kQuoteStepFloorMs;
    const int current = std::clamp(step, 0, int(layout.steps.size()) - 1);
    const int page = layout.steps.at(current).page;
    qint64 pageMs = 0;
    if (autoSeconds >= 1)
        pageMs = qint64(autoSeconds) * 1000;
    else
        pageMs = autoPageMs(page >= 0 && page < layout.pages.size() ? layout.pages.at(page).chars : 0);
    // Nine seconds over three stages gives 3000 ms a step; five seconds over four gives 1250,
    // raised to 2000, so such a page stays longer than its page time.
    return std::max<qint64>(pageMs / layout.stagesOf(page), kQuoteStepFloorMs);
}

} // namespace tolv::news
