/*
 * Lays out and paints a news bar without an engine behind it. The settings first become a region
 * map, laid out once to learn the headline's space and again when its line count is known; the
 * still paints with that map, and the framed picture runs both steps over a background. The sample
 * settings are ordinary settings that can go down the same path. Nothing is kept between calls:
 * the layout state, the frame input and the renderer are all locals.
 */
#include "news/bars/newsbarstills.h"

#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarrenderer.h"
#include "news/core/text/textmeasure.h"

#include <QCoreApplication>
#include <QPainter>

namespace tolv::news {

namespace {

// A sample's words, in the interface language.
QString sampleText(const char* text)
{
    // translate returns the source text when no translator knows it, so the Korean words below are
    // both the lookup key and the fallback.
    return QCoreApplication::translate("NewsBarSample", text);
}

} // namespace

RegionMap newsBarRegions(const NewsBarSettings& settings, const QList<Person>& people, SafeProfile profile)
{
    OnAirState state;
    state.safeProfile = profile;
    state.ticker = settings.partTicker;
    state.tickerAttached = settings.placement == HeadlinePlacement::Attached;
    state.tickerRow = settings.row;
    if (settings.partTop) {
        state.programmeBug = !settings.programBug.trimmed().isEmpty();
        state.topicTag = !settings.topic.trimmed().isEmpty();
        state.channelBug = !settings.channelBug.trimmed().isEmpty() || settings.liveChip;
    }
    state.programmeBugWidth = 200.0;
    state.channelBugWidth = 140.0;
    state.topicWidth = 0.0;
    state.breaking = settings.breaking;

    const HeadlineItem* item = settings.currentItem();
    if (settings.partHeadline && settings.headlineIn && item) {
        state.headlinePlacement = settings.placement;
        state.headlineRow = settings.row;
        // A wish for anything but two lines starts as one, automatic (0) included; the fitting
        // below can raise this to two but never lowers it.
        state.headline = item->lines == 2 ? 2 : 1;
        if (settings.placement != HeadlinePlacement::Tag) {
            // A first layout is needed because the text width depends on the headline's rectangle
            // and cut-outs, which are known only after coordinating. The line count found from it
            // goes into the second coordinate call at the end.
            const RegionMap first = coordinate(state);
            const bool kicker = item->chip != HeadlineChip::None || settings.breaking;
            const BarStyle style = effectiveStyle(settings);
            const auto [left, right]
                = headlineSpan(settings.placement, first.headline.rect, kicker, first.headline.cutouts, style);
            const HeadlineText text = headlineText(*item, people);
            const FontMeasurer measurer;
            const FitResult fitted = settings.placement == HeadlinePlacement::Attached
                ? fitStyledHeadline(style, text, right - left, item->lines, kicker, measurer)
                : fitHeadline(text, right - left, item->lines, false, measurer);
            if (fitted.lines.size() > 1)
                state.headline = 2;
        }
    }
    return coordinate(state);
}

QImage renderNewsBarStill(const NewsBarSettings& settings, const QList<Person>& people, const Theme& theme,
                          const RegionMap& regions, QSize size, bool onAir, const QString& clockText, qint64 now,
                          QTime time, QDate date)
{
    // The frame input holds the settings by address, so they must outlive the render call; this
    // local copy does.
    const NewsBarSettings copy = settings;
    NewsBarFrameInput input;
    input.settings = &copy;
    input.people = &people;
    input.theme = theme;
    input.regions = regions;
    input.settledRegions = regions;
    input.onAir = onAir;
    input.now = now;
    input.clockText = clockText;
    // With no valid time, the text "18:19" gives 18:19:00. A text in another form leaves the time
    // invalid.
    input.time = time.isValid() ? time : QTime::fromString(clockText, QStringLiteral("HH:mm"));
    input.date = date.isValid() ? date : QDate(2026, 11, 10);
    NewsBarRenderer renderer;
    bool changed = false;
    // copy() makes a deep copy, so the returned picture does not depend on pixels held by the
    // renderer, which is destroyed on return.
    return renderer.render(input, size, &changed).copy();
}

QImage renderNewsBarFrame(const NewsBarSettings& settings, const QList<Person>& people, const Theme& theme,
                          QSize size, const QImage& background, SafeProfile profile)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An empty size or a failed allocation gives a null image, on which no painter can start.
    if (image.isNull())
        return image;
    // A new QImage has undefined pixels, which would show wherever neither the background nor the
    // bar paints.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The target is the entire image, so proportions are not kept: a square picture is widened to
    // fill a 1920x1080 frame.
    if (!background.isNull())
        painter.drawImage(image.rect(), background);
    const RegionMap regions = newsBarRegions(settings, people, profile);
    painter.drawImage(0, 0,
                      renderNewsBarStill(settings, people, theme, regions, size, true, QStringLiteral("18:19"), 100000,
                                         QTime(), QDate()));
    painter.end();
    return image;
}

NewsBarSettings newsBarSample(const NewsBarSettings& settings)
{
    // Starting from defaults, not from a copy, keeps the caller's own headlines, ticker lines,
    // cities and breaking mode out of the sample.
    NewsBarSettings sample;
    sample.partTop = settings.partTop;
    sample.partHeadline = settings.partHeadline;
    sample.partTicker = settings.partTicker;
    sample.placement = settings.placement;
    sample.row = settings.row;
    sample.style = settings.style;
    sample.colours = settings.colours;
    sample.clock = settings.clock;
    sample.language = settings.language;

    sample.programBug = sampleText("ZEVO 뉴스");
    sample.topic = sampleText("‘요금 동결’ 실효성 논쟁");
    sample.channelBug = QStringLiteral("ZEVO");
    sample.liveChip = true;
    HeadlineItem item;
    item.id = QStringLiteral("h1");
    item.text = sampleText("한빛시, 대중교통 요금 내년까지 동결");
    item.chip = HeadlineChip::Rank;
    item.rank = 2;
    sample.items = {item};
    TickerItem line;
    line.kind = TickerKind::Text;
    line.section = sampleText("교통");
    line.text = sampleText("한빛시 2호선 연장 구간 지반 조사 결과 공개");
    sample.tickerItems = {line};
    WeatherCity city;
    city.name = sampleText("한빛");
    city.icon = WeatherIcon::Sun;
    city.temperature = 21;
    sample.cities = {city};
    return sample;
}

} // namespace tolv::news
