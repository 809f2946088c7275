/*
 * Turns a quote card's settings into resolved names and outlet data, and supplies the building
 * steps that fill one shared layout with texts, shapes, pictures, pages and pullout boxes. Body
 * text runs through bodyPages and textPages, where mark turns highlighted source ranges into
 * horizontal extents. placePullouts then assigns pullouts to the finished pages, and steps counts
 * each page's items and pullouts to list its reveal stages, so these calls must come in that
 * order. Anything that had to be squeezed or did not fit is recorded through flag. The step
 * lookups translate a text anchor and a stage into an index in the finished list.
 */
#include "news/quotes/quotelayout.h"

#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotemodel.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace tolv::news {

namespace {

// Relative comparison to about 12 digits: 1920 and 1920 + 1e-9 are equal (1000 <= 1920), 1920 and
// 1920 + 1e-8 are not (10000 > 1920).
bool fuzzyEqual(double a, double b)
{
    // Next to a zero the relative test would accept only an exact match, so a fixed tolerance
    // takes over.
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// A speaker's shown name, title and photo state.
void resolveSpeaker(const QuoteSpeaker& speaker, const QList<Person>& people, QString* name, QString* title,
                    bool* hasPhoto)
{
    const Person* match = nullptr;
    if (!speaker.person.isEmpty()) {
        for (const Person& person : people) {
            if (person.id == speaker.person)
                match = &person; // the last of several
        }
    }
    // A matched person's title replaces the typed one even when it is empty, while an empty name
    // falls back to the typed name. An id that matches nobody behaves like no id: typed texts and
    // no photo.
    if (match) {
        *name = match->name.isEmpty() ? speaker.name : match->name;
        *title = match->displayText();
        *hasPhoto = !match->photo.isEmpty();
    } else {
        *name = speaker.name;
        *title = speaker.title;
        *hasPhoto = false;
    }
}

} // namespace

// For these templates steps() adds no separate highlight stage.
bool speechLike(QuoteTemplate t)
{
    return t == QuoteTemplate::Speech || t == QuoteTemplate::Speech2 || t == QuoteTemplate::Portrait;
}

// Coordinates compare with tolerance, so rounding noise does not make two geometries differ; boxed
// and bottomLimit must match exactly.
bool QuoteGeometry::operator==(const QuoteGeometry& other) const
{
    return boxed == other.boxed && fuzzyEqual(region.x(), other.region.x())
        && fuzzyEqual(region.y(), other.region.y()) && fuzzyEqual(region.width(), other.region.width())
        && fuzzyEqual(region.height(), other.region.height()) && fuzzyEqual(canvasWidth, other.canvasWidth)
        && fuzzyEqual(canvasHeight, other.canvasHeight) && bottomLimit == other.bottomLimit;
}

// The last page that starts at or before anchor: with starts 0, 40 and 90, anchor 60 gives page 1.
// An anchor before the first start gives 0, and so does an empty page list, so 0 does not prove
// that a page exists.
int QuoteLayout::pageOf(int anchor) const
{
    int found = 0;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).start <= anchor)
            found = i;
    }
    return found;
}

// Index of the page's stage 0, since steps() appends the stages of a page in order. A page without
// steps gives 0.
int QuoteLayout::firstStepOf(int page) const
{
    for (int i = 0; i < steps.size(); ++i) {
        if (steps.at(i).page == page)
            return i;
    }
    return 0;
}

int QuoteLayout::stagesOf(int page) const
{
    const auto n = std::count_if(steps.cbegin(), steps.cend(), [page](const QuoteStep& s) { return s.page == page; });
    return std::max(int(n), 1);
}

// Stages beyond the page's last are held there, so a stored stage stays usable after an edit
// removes some. If page 0 has 3 steps and page 1 has 2, stage 5 on page 1 gives 3 + 1 = 4.
int QuoteLayout::stepIndexFor(int anchor, int stage) const
{
    if (steps.isEmpty())
        return 0;
    const int page = pageOf(anchor);
    const auto n = std::count_if(steps.cbegin(), steps.cend(), [page](const QuoteStep& s) { return s.page == page; });
    const int last = std::max(int(n) - 1, 0);
    return firstStepOf(page) + std::clamp(stage, 0, last);
}

// Only the first two speakers count; the fields of an absent one keep their defaults.
QuotePeople resolveQuotePeople(const QuoteSettings& settings, const QList<Person>& people)
{
    QuotePeople result;
    if (!settings.speakers.isEmpty())
        resolveSpeaker(settings.speakers.at(0), people, &result.name, &result.title, &result.hasPhoto);
    if (settings.speakers.size() >= 2)
        resolveSpeaker(settings.speakers.at(1), people, &result.name2, &result.title2, &result.hasPhoto2);
    return result;
}

// Resets and fills only the outlet fields, so names and photo states already in *result survive.
void resolveQuoteOutlet(const QuoteSettings& settings, const QList<Outlet>& outlets, QuotePeople* result)
{
    result->outlet.clear();
    result->hasLogo = false;
    result->roundLogo = true;
    result->logoAspect = 1.0;
    const Outlet* outlet = settings.outlet.isEmpty() ? nullptr : findOutlet(outlets, settings.outlet);
    if (!outlet) {
        // An outlet id that is not found ends here too, just like an empty one.
        result->outlet = settings.source.provider.trimmed();
        return;
    }
    const QString shortName = outlet->shortName.trimmed();
    result->outlet = settings.outletShort && !shortName.isEmpty() ? shortName : outlet->name;
    if (!outlet->logo.isEmpty()) {
        // The logo is decoded in full here: bytes that are not a readable image count as no logo,
        // and the aspect needs the real size (300 x 100 gives 3.0).
        const QImage logo = QImage::fromData(outlet->logo);
        if (!logo.isNull()) {
            result->hasLogo = true;
            result->roundLogo = outlet->shape == OutletShape::Circle;
            result->logoAspect = double(logo.width()) / std::max(logo.height(), 1);
        }
    }
}

QuotePeople resolveQuotePeople(const QuoteSettings& settings, const QList<Person>& people,
                               const QList<Outlet>& outlets)
{
    QuotePeople result = resolveQuotePeople(settings, people);
    resolveQuoteOutlet(settings, outlets, &result);
    return result;
}

namespace quotelayout {

// The minimum applies after rounding: scaled(10, 0.3, 4) rounds to 3 and returns 4.
int scaled(double value, double scale, int minimum)
{
    return std::max(minimum, roundHalfAway(value * scale));
}

// Empty when the trimmed text already opens with a curly, straight or corner quote, so the mark is
// not doubled. Blank text still gets one.
QString openMark(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        const char16_t c = t.front().unicode();
        if (c == 0x201C || c == u'"' || c == 0x300C)
            return QString();
    }
    return QStringLiteral("\u201C");
}

// Judged apart from openMark: a text that opens with its own mark but does not end with one still
// gets a closing mark here.
QString closeMark(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        const char16_t c = t.back().unicode();
        if (c == 0x201D || c == u'"' || c == 0x300D)
            return QString();
    }
    return QStringLiteral("\u201D");
}

// Blank parts are dropped before joining, so no separator is left dangling at an end or doubled in
// the middle.
QString snsSecondLine(const QuoteSettings& settings)
{
    QStringList parts;
    for (const QString& part : {settings.handle, settings.posted, settings.platform}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString snsName(const QuoteSettings& settings, const QuotePeople& people)
{
    const QString account = settings.account.trimmed();
    return account.isEmpty() ? people.name : account;
}

// Per page: the base step, then the highlights, then the remaining items one by one, then the
// pullouts one by one. Later stages keep what earlier ones revealed. A page with highlights, 3
// items (1 at start) and 1 pullout, with both step settings on and a template that is not
// speech-like, gets 5 steps with 1, 1, 2, 3 and 3 items.
void Builder::steps()
{
    const bool speech = speechLike(settings.cardTemplate);
    const bool itemSteps = quoteItemSteps(settings);
    for (int i = 0; i < layout->pages.size(); ++i) {
        const QuotePage& page = layout->pages.at(i);
        const int n = int(page.items.size());
        const int p = int(page.pullouts.size());
        const bool highlightStage = !speech && settings.highlightStep && page.hasHighlights;
        // Without item steps shown equals n, so the item loop below adds nothing.
        const int shown = itemSteps ? std::min(std::max(layout->itemsAtStart, 0), n) : n;
        int stage = 0;
        layout->steps.append({i, stage++, page.hasHighlights && !highlightStage, 0, shown});
        if (highlightStage)
            layout->steps.append({i, stage++, true, 0, shown});
        for (int k = shown + 1; k <= n; ++k)
            layout->steps.append({i, stage++, page.hasHighlights, 0, k});
        for (int j = 1; j <= p; ++j)
            layout->steps.append({i, stage++, page.hasHighlights, j, n});
    }
}

// A card within half a pixel of the region vertically is left alone. Otherwise it is cut to the
// region's height and centred: in a region from 100 to 500, a 300 high card at y 300 moves to 150.
// Under a region lower than 120 the card may keep up to 120 and run past the bottom. x and width
// are not adjusted.
QRectF Builder::fitCard(QRectF rect) const
{
    const QRectF& area = geometry.region;
    if (rect.y() >= area.y() - 0.5 && rect.bottom() <= area.bottom() + 0.5)
        return rect;
    const double h = std::min(rect.height(), std::max(area.height(), 120.0));
    return QRectF(rect.x(), area.y() + std::max((area.height() - h) / 2.0, 0.0), rect.width(), h);
}

// Appends one single-line run and returns its final width, 0 for empty text. pos.x() is the left
// edge, right edge or centre depending on align. A maxWidth of 0 or less turns fitting off.
double Builder::text(int layer, const QString& text, QPointF pos, int px, int weight, QuoteRole role,
                     Qt::Alignment align, double maxWidth, int minPx, const char* flagName)
{
    if (text.isEmpty())
        return 0.0;
    double width = measurer.advance(text, px, weight, 0.0);
    double scale = 1.0;
    if (maxWidth > 0.0 && width > maxWidth) {
        FitSpec spec;
        spec.width = maxWidth;
        // A minPx of 0, or one not below px, pins the size to px, leaving only the horizontal
        // squeeze.
        spec.tiers = {FitTier{1, px, minPx > 0 && minPx < px ? minPx : px, 0}};
        spec.step = 2;
        spec.weight = weight;
        spec.tracking = 0.0;
        spec.maxSqueeze = 0.08;
        const FitResult fitted = fit(text, spec, measurer);
        px = fitted.size;
        scale = fitted.scale;
        width = measurer.advance(text, px, weight, 0.0) * scale;
        // The run keeps the whole text on one line even when the fit overflowed or wanted two, so
        // the returned width can then exceed maxWidth.
        if (fitted.overflow || fitted.lines.size() > 1)
            flag(flagName);
    }
    double x = pos.x();
    if (align & Qt::AlignRight)
        x -= width;
    else if (align & Qt::AlignHCenter)
        x -= width / 2.0;
    QuoteText run;
    run.text = text;
    run.x = x;
    run.y = pos.y();
    run.px = px;
    run.weight = weight;
    run.scale = scale;
    run.role = role;
    run.layer = layer;
    layout->texts.append(run);
    return width;
}

// A name is listed once however often it is raised.
void Builder::flag(const char* name)
{
    layout->squeezed = true;
    const QString text = QString::fromLatin1(name);
    if (!layout->flags.contains(text))
        layout->flags.append(text);
}

void Builder::shape(int layer, QRectF rect, QuoteRole role, double radius, bool shadow, QuoteShapeKind kind)
{
    QuoteShape s;
    s.kind = kind;
    s.rect = rect;
    s.radius = radius;
    s.role = role;
    s.shadow = shadow;
    s.layer = layer;
    layout->shapes.append(s);
}

void Builder::picture(int layer, QuotePictureKind kind, QPointF centre, double radius, int index, bool muted)
{
    QuotePicture p;
    p.kind = kind;
    p.centre = centre;
    p.radius = radius;
    p.index = index;
    p.muted = muted;
    p.layer = layer;
    layout->pictures.append(p);
}

// Spans are source positions, cut to the line's half-open range: for a line covering 40 to 52, a
// span 45 to 60 becomes 45 to 52. The stored extents are measured from the line's own start, not
// from the card.
void Builder::mark(QuoteLine& line, const QList<TextSpan>& spans) const
{
    const auto xAt = [&](int source) {
        // offset shifts source positions to places in the shown text. The clamps keep the prefix
        // length valid for first().
        const int n = std::min(source - line.start + line.offset, int(line.text.size()));
        return measurer.advance(QStringView(line.text).first(std::max(n, 0)), line.px, line.weight, line.spacing)
            * line.scale;
    };
    for (const TextSpan& span : spans) {
        const int s = std::max(int(span.start), line.start);
        const int e = std::min(int(span.end), line.end);
        if (s >= e)
            continue;
        const double x0 = xAt(s);
        const double x1 = xAt(e);
        if (x0 < x1)
            line.highlights.append({x0, x1});
    }
}

// The highlights are positions in settings.text, so exactly that string must be paginated.
void Builder::bodyPages(const PageSpec& spec, double x, double top, QuoteRole role)
{
    textPages(paginate(settings.text, spec, measurer), x, top, role, settings.highlights, 0);
}

void Builder::textPages(const QList<PageText>& pages, double x, double top, QuoteRole role,
                        const QList<TextSpan>& highlights, int tag)
{
    for (const PageText& text : pages) {
        QuotePage page;
        page.start = text.start;
        page.continued = text.continued;
        page.continues = text.continues;
        for (QuoteLine line : text.lines) {
            line.x = x;
            // Lines arrive with y relative to the text block; top moves them onto the card.
            line.y = top + line.y;
            line.role = role;
            line.column = tag;
            mark(line, highlights);
            page.hasHighlights = page.hasHighlights || !line.highlights.isEmpty();
            page.chars += int(line.text.size());
            page.lines.append(line);
        }
        if (text.squeezed)
            flag("body");
        layout->pages.append(page);
    }
    // Guarantees at least one page, so even empty text gets a step from steps().
    if (layout->pages.isEmpty())
        layout->pages.append(QuotePage());
}

// Assigns up to three pullouts to pages by anchor, then fits and stacks them per page. With
// topDown, x and y are the stack's left and top; without it they are its right and bottom.
void Builder::placePullouts(const PulloutScheme& scheme)
{
    QList<QuotePage>& pages = layout->pages;
    for (QuotePage& page : pages)
        page.pullouts.clear();
    if (pages.isEmpty())
        return;
    const int count = std::min(int(settings.pullouts.size()), 3);
    for (int i = 0; i < count; ++i) {
        const int anchor = settings.pullouts.at(i).anchor;
        int page = 0;
        // A negative anchor means the first page; others follow the same rule as pageOf.
        if (anchor >= 0) {
            for (int k = 0; k < pages.size(); ++k) {
                if (pages.at(k).start <= anchor)
                    page = k;
            }
        }
        pages[page].pullouts.append(i);
    }

    // Spacing scales from a 56 px size: line step 76 and padding 36 there, 136 and about 64.3 at
    // 100 px.
    const int p = scheme.px;
    const int ls = std::max(roundHalfAway(p / 56.0 * 76.0), 1);
    const double pad = 36.0 * p / 56.0;
    const double maxW = std::min(15.04 * p + 4.0, scheme.right - scheme.left - 2.0 * pad);
    FitSpec spec;
    spec.width = maxW;
    spec.tiers = {FitTier{1, p, scheme.min1, ls}, FitTier{2, p, scheme.min2, ls}};
    spec.step = 2;
    spec.weight = 800;
    spec.tracking = 0.0;
    spec.maxSqueeze = 0.08;

    for (const QuotePage& page : pages) {
        struct Fitted {
            int index;
            FitResult result;
            QSizeF size;
            double step;
        };
        // All boxes of a page are fitted before any is placed, because a stack growing upwards
        // needs its total height to find its top.
        QList<Fitted> boxes;
        double total = 0.0;
        for (int index : page.pullouts) {
            FitResult result = fit(settings.pullouts.at(index).text, spec, measurer);
            if (result.overflow)
                flag("pullout");
            // The step of the fitted size, not the nominal one, drives the box height: two lines
            // at step 76 give 152 + 28 = 180.
            const double step = result.lineHeight > 0 ? result.lineHeight : ls;
            const QSizeF size(result.widest() * result.scale + 2.0 * pad,
                              step * double(result.lines.size()) + 28.0 * step / 76.0);
            total += size.height();
            boxes.append({index, std::move(result), size, step});
        }
        total += 24.0 * std::max(int(boxes.size()) - 1, 0);
        // With y 1000 and boxes 180 and 104 high, the total is 308: tops fall at 692 and 896, and
        // the last box ends at 1000.
        double top = scheme.topDown ? scheme.y : scheme.y - total;
        for (const Fitted& box : boxes) {
            const double left = scheme.topDown ? scheme.x : scheme.x - box.size.width();
            const QRectF rect(QPointF(left, top), box.size);
            if (scheme.topDown && rect.bottom() > scheme.overflow + 0.5)
                flag("pullout");
            QuotePulloutBox out;
            out.index = box.index;
            out.rect = rect;
            for (qsizetype k = 0; k < box.result.lines.size(); ++k) {
                QuoteLine line;
                line.text = box.result.lines.at(k);
                line.start = box.result.ranges.at(k).first;
                line.end = box.result.ranges.at(k).second;
                line.x = left + pad;
                // For step 76 and size 56 the first line's y is 14 + 38 + 20.16 = 72.16 below the
                // box top, and each further line is 76 lower.
                line.y = top + 14.0 * box.step / 76.0 + box.step / 2.0 + 0.36 * box.result.size
                    + double(k) * box.step;
                line.px = box.result.size;
                line.weight = 800;
                line.scale = box.result.scale;
                line.width = box.result.scale * box.result.lineWidths.at(k);
                line.role = QuoteRole::PulloutInk;
                out.lines.append(line);
            }
            layout->pullouts.append(out);
            // The 24 must equal the gap counted in total, or an upward stack would miss its bottom
            // edge.
            top += box.size.height() + (scheme.topDown ? scheme.gap : 24.0);
        }
    }
}

// The size is 8.5% of side, held to 36 to 100: side 1080 gives 92 with a one-line minimum of 86,
// side 400 gives 36 for both. The anchor point is the card's bottom right corner, inset by margin.
void Builder::fullPullouts(const QRectF& card, double side, double margin)
{
    PulloutScheme scheme;
    scheme.px = std::clamp(roundHalfAway(0.085 * side), 36, 100);
    scheme.min1 = std::max(scheme.px - 6, 36);
    scheme.min2 = 36;
    scheme.left = card.x() + margin;
    scheme.right = card.right() - margin;
    scheme.x = scheme.right;
    scheme.y = card.bottom() - margin;
    placePullouts(scheme);
}

} // namespace quotelayout

} // namespace tolv::news
