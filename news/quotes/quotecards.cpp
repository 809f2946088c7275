/*
 * Turns a quote card's settings into a QuoteLayout: shapes, pictures, text runs and pages of lines
 * with their positions. layoutQuote sets the defaults, picks basic or full size and calls the
 * Builder method for the template. Apart from headlineCard, the methods here place the frame and
 * header first and then give the quote or body the height that is left. Header items are chained
 * by the width that text() returns. A placed card fills its own canvas from (0, 0); others sit in
 * the geometry's region. steps() runs last, once the pages are final.
 */
#include "news/quotes/quotecards.h"

#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotemodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::news {

namespace {

// round(value) within [low, 1000]: the full-size cards' pixel sizes.
int sized(double value, int low)
{
    return std::clamp(roundHalfAway(value), low, 1000);
}

// An index past the list gives a shared empty speaker, so a two-speaker card still lays out with
// one speaker or none. The reference is to a static or into settings, and callers keep it while
// they lay out; index must not be negative.
const QuoteSpeaker& speakerAt(const QuoteSettings& settings, int index)
{
    static const QuoteSpeaker none;
    return index < settings.speakers.size() ? settings.speakers.at(index) : none;
}

// Lines per page: 1 when not even one more fits, else up to most.
int linesFor(double limit, double top, int step, int most)
{
    // top is the first baseline and limit the lowest one allowed, so n whole steps between them
    // make n + 1 lines. The floor of 1 keeps a line on the page even when limit lies above top,
    // and a step of 0 is treated as 1 to avoid dividing by it.
    const double n = std::floor((limit - top) / std::max(step, 1));
    return n < 0 ? 1 : std::min(most, int(n) + 1);
}

// The card of a basic-size builder: the canvas when placed; else the
// standard rectangle when the area holds its height, or one as high as the
// area (120 up to the standard's height) centred in it.
QRectF basicCard(const QuoteGeometry& geometry, const QRectF& standard)
{
    if (geometry.boxed)
        return QRectF(0, 0, geometry.canvasWidth, geometry.canvasHeight);
    const QRectF& area = geometry.region;
    // Half a pixel of slack absorbs rounding in the region. For the standard rectangle (216, 186,
    // 1488 x 640), a region from y 300 with height 400 gives a card at y 300, 400 high. A region
    // only 100 high gives a card of 120 that starts at the region's top and runs past its bottom.
    if (area.y() - 0.5 <= standard.y() && area.bottom() + 0.5 >= standard.bottom())
        return standard;
    const double h = std::clamp(area.height(), 120.0, standard.height());
    return QRectF(standard.x(), area.y() + std::max((area.height() - h) / 2, 0.0), standard.width(), h);
}

// The scale of a placed basic-size card against its 1184 x 666 design.
double placedScale(const QuoteGeometry& geometry)
{
    // The tighter side decides, so the design keeps its proportions: a canvas of 592 x 666 gives
    // 0.5.
    return std::min(geometry.canvasWidth / 1184.0, geometry.canvasHeight / 666.0);
}

PageSpec quoteSpec(double width, int px, int lineStep, bool ellipsis, const QString& text)
{
    PageSpec spec;
    spec.width = width;
    spec.px = px;
    spec.weight = 700;
    spec.lineStep = lineStep;
    // Unlike body text, whose paragraph gap is half its line step, a quote keeps this gap at
    // whatever size it is set.
    spec.paragraphGap = 28;
    spec.ellipsis = ellipsis;
    // The marks are chosen from the quote's own text and handed to the page builder, so the text
    // itself stays unchanged.
    spec.openMark = quotelayout::openMark(text);
    spec.closeMark = quotelayout::closeMark(text);
    spec.balance = true;
    return spec;
}

PageSpec bodySpec(double width, int px, int lineStep, bool ellipsis)
{
    PageSpec spec;
    spec.width = width;
    spec.px = px;
    spec.weight = 500;
    spec.lineStep = lineStep;
    spec.paragraphGap = lineStep / 2.0;
    spec.ellipsis = ellipsis;
    spec.balance = true;
    return spec;
}

} // namespace

// Date and time joined by a space, or just the one that is there. The prefix is added only when
// there is something to follow it, so an article with neither gives an empty string and no lone
// label.
QString articleTime(const QuoteSettings& settings, bool withPrefix)
{
    const QString date = settings.source.date.year >= 1 ? formatAbsoluteDate(settings.source.date) : QString();
    const QString time = settings.time.trimmed();
    QString joined = date;
    if (!time.isEmpty())
        joined = joined.isEmpty() ? time : joined + QLatin1Char(' ') + time;
    if (joined.isEmpty() || !withPrefix)
        return joined;
    return QStringLiteral("입력 ") + joined;
}

namespace quotelayout {

int rpx(double value, int low, int high)
{
    // std::clamp needs low <= high, so crossed bounds are handled apart: with low 36 and high 30,
    // a value of 20 gives 36 and a value of 50 gives 30.
    const int r = roundHalfAway(value);
    if (low > high)
        return r < low ? low : high;
    return std::clamp(r, low, high);
}

double innerMargin(double width)
{
    // The proportional part applies between sides of about 533 and 1244: a side of 1080 gives
    // 48.6, a side of 400 the minimum of 24.
    return std::clamp(0.045 * width, 24.0, 56.0);
}

namespace {

// One speaker's page lines into page: at x, or right-aligned at x, below
// top, in the column, with the speaker's highlights marked.
void speakerLines(const Builder& builder, QuotePage& page, const PageText& text, double x, bool alignRight,
                  double top, int column, const QuoteSpeaker& speaker)
{
    // Works on a copy of the line, because the positions in text are relative to its page and the
    // same page may be laid out again for a later card page.
    for (QuoteLine line : text.lines) {
        line.x = alignRight ? x - line.width : x;
        line.y = top + line.y;
        line.role = QuoteRole::CardInk;
        line.column = column;
        // Marking follows the final text of the line; the page's highlight flag then collects the
        // outcome over its lines and, on two-speaker cards, over both columns.
        builder.mark(line, speaker.highlights);
        page.hasHighlights = page.hasHighlights || !line.highlights.isEmpty();
        page.chars += int(line.text.size());
        page.lines.append(line);
    }
}

// The one-speaker cards' pages.
void speakerPageList(Builder& builder, const QList<PageText>& texts, double x, double top,
                     const QuoteSpeaker& speaker)
{
    for (const PageText& text : texts) {
        QuotePage page;
        page.start = text.start;
        page.continued = text.continued;
        page.continues = text.continues;
        speakerLines(builder, page, text, x, false, top, 0, speaker);
        if (text.squeezed)
            builder.flag("quote");
        builder.layout->pages.append(page);
    }
    // An empty quote still yields one blank page, so code that takes the first page finds one.
    if (builder.layout->pages.isEmpty())
        builder.layout->pages.append(QuotePage());
}

// The two-speaker cards' pages: as many as the longer quote has, the shorter
// repeating its last; a page's start is its number.
struct SpeakerColumn {
    QList<PageText> pages;
    double x = 0.0; // left end, or the right end when right-aligned
    bool alignRight = false;
    double top = 0.0;
};

void twoSpeakerPages(Builder& builder, const std::array<SpeakerColumn, 2>& columns)
{
    // The leading 1 gives a blank page when both quotes are empty. With 3 pages on one side and 1
    // on the other there are 3 pages, and the min below picks page 0 of the shorter quote on each
    // of them.
    const int count = std::max({1, int(columns[0].pages.size()), int(columns[1].pages.size())});
    for (int p = 0; p < count; ++p) {
        QuotePage page;
        page.start = p;
        for (int i = 0; i < 2; ++i) {
            const SpeakerColumn& c = columns[i];
            if (c.pages.isEmpty())
                continue;
            const PageText& text = c.pages.at(std::min(p, int(c.pages.size()) - 1));
            speakerLines(builder, page, text, c.x, c.alignRight, c.top, i, speakerAt(builder.settings, i));
            if (text.squeezed)
                builder.flag("quote");
        }
        builder.layout->pages.append(page);
    }
}

} // namespace

// Lays out one speaker: photo at the left, and to its right a column with name and title, a rule,
// the quote and the context. The header hangs from the card's top and the context from its bottom,
// so the quote's line count is what absorbs a lower card. Most lengths come in pairs, the placed
// design times s and the basic design with heights times f.
void Builder::speech1()
{
    const bool placed = geometry.boxed;
    const QRectF card = basicCard(geometry, QRectF(216, 186, 1488, 640));
    const double x = card.x(), y = card.y(), w = card.width(), h = card.height();
    const double s = placed ? placedScale(geometry) : 1.0;
    // A basic card keeps its width and loses height, so f scales its vertical distances and type:
    // a card 400 high instead of 640 gives 0.625. A placed card scales evenly, and f equals s.
    const double f = placed ? s : std::min(h / 640.0, 1.0);
    shape(0, card, QuoteRole::Card, -1, true);

    const QPointF centre = placed ? QPointF(x + 150 * s, y + h / 2) : QPointF(x + 240, y + h / 2);
    // The basic photo keeps 40 pixels free above and below: radius 160 at full height, about 91 on
    // a card 400 high.
    picture(0, QuotePictureKind::Photo, centre, placed ? 110 * s : std::min((h - 80) / 560.0, 1.0) * 160, 0, false);
    const double d = placed ? 84 * s : 120 * f;
    picture(0, QuotePictureKind::QuoteBadge, centre - QPointF(d, d), placed ? 28 * s : 40 * f, 0, false);

    const double u = placed ? x + 300 * s : x + 464;
    const double right = placed ? x + w - 48 * s : x + w - 64;
    const double cw = right - u;
    const double baseline = y + (placed ? 92 * s : 104 * f);
    // The name may take up to 60 % of the column. Its returned width sets where the title starts
    // and how much room the title gets, so the name has to be placed first.
    const double nw = text(0, people.name, QPointF(u, baseline),
                           placed ? scaled(32, s, 24) : scaled(40, f, 28), 800, QuoteRole::CardInk, Qt::AlignLeft,
                           0.6 * cw, 24, "name");
    text(0, people.title, QPointF(u + nw + 16 * f, baseline), placed ? scaled(22, s, 18) : scaled(28, f, 20), 500,
         QuoteRole::CardInk2, Qt::AlignLeft, std::max(cw - nw - 16 * f, 40.0), 18, "name");
    shape(0, QRectF(u, y + (placed ? 116 * s : 132 * f), cw, 2), QuoteRole::CardRule, 0, false);

    const QuoteSpeaker& speaker = speakerAt(settings, 0);
    const double cb = y + h - (placed ? 40 * s : 56 * f);
    text(0, speaker.context, QPointF(u, cb), placed ? scaled(20, s, 18) : scaled(24, f, 18), 500,
         QuoteRole::CardInk2, Qt::AlignLeft, cw, 18, "context");

    const int P = placed ? scaled(44, s, 36) : 52;
    // Keeps the design's ratio of 60 to 44 after the size has been rounded and held at its
    // minimum: 36 pixels give a step of 49.
    const int S = placed ? std::max(roundHalfAway(P / 44.0 * 60.0), 1) : 72;
    const PageSpec spec = quoteSpec(cw, P, S, settings.continuation, speaker.text);
    const double T = y + (placed ? 196 * s : 218 * f);
    double limit = cb - (placed ? 44 * s : 78 * f);
    // A bottom limit of 0 or less means no limit here. Otherwise the quote ends above it even
    // though the card's shapes go on below.
    if (placed && geometry.bottomLimit > 0)
        limit = std::min(limit, geometry.bottomLimit - 24 * s);
    // On the full basic card the first baseline is 186 + 218 = 404 and the limit 770 - 78 = 692.
    // At a step of 72 that would hold 5 lines, and the cap makes it 4.
    const int L = linesFor(limit, T, S, placed ? 3 : 4);
    speakerPageList(*this, speakerPages(speaker.text, spec, 36, L, measurer), u, T, speaker);

    // Covers the room for L lines, however few the page has, so the area stays the same from page
    // to page. Here it starts 1.1 type sizes above the first baseline to take in the tall letters.
    layout->textArea = QRectF(u - 8, T - 1.1 * P, cw + 16, 0.6 * P + L * S);
    layout->regions.append(layout->textArea);
}

// Stacks two panels, the second a mirror image of the first: photo on the right and quote set
// flush right. Both are measured in the same loop, their quotes are paged separately, and
// twoSpeakerPages then pairs the pages up.
void Builder::speech2()
{
    const bool placed = geometry.boxed;
    const double W = geometry.canvasWidth;
    const double H = geometry.canvasHeight;
    const QRectF& area = geometry.region;
    std::array<QRectF, 2> panels;
    double a = 1;
    if (placed) {
        // A canvas 666 high gives a gap of 16 and two panels of 325; lower canvases shrink the gap
        // with the height.
        const double gap = std::min(H / 666.0, 1.0) * 16;
        const double ph = (H - gap) / 2;
        panels = {QRectF(0, 0, W, ph), QRectF(0, gap + ph, W, ph)};
        a = 1.25;
    } else {
        double ph = 320, y0 = 160;
        // 160 to 832 is two panels of 320 with 32 between them. A region that does not hold this
        // span gets panels cut to its height: 432 gives two of 200. Heights under 120 are treated
        // as 120.
        if (!(area.y() - 0.5 <= 160 && area.bottom() + 0.5 >= 832)) {
            const double t = std::min(std::max(area.height(), 120.0), 672.0);
            ph = (t - 32) / 2;
            y0 = area.y() + std::max((area.height() - t) / 2, 0.0);
        }
        panels = {QRectF(216, y0, 1488, ph), QRectF(216, y0 + ph + 32, 1488, ph)};
    }

    std::array<SpeakerColumn, 2> columns;
    for (int i = 0; i < 2; ++i) {
        const QRectF& panel = panels[i];
        const double x = panel.x(), y = panel.y(), w = panel.width(), h = panel.height();
        // One scale for the whole panel, from the tighter of width and height, with the height
        // part never enlarging. A basic panel 200 high gives 0.625; a placed one of 1184 x 325
        // gives about 0.99, thanks to the factor 1.25 on its width.
        const double O = std::min(a * w / 1488.0, std::min(h / 320.0, 1.0));
        const QuoteSpeaker& speaker = speakerAt(settings, i);
        shape(i, panel, QuoteRole::Card, -1, true);
        picture(i, QuotePictureKind::Photo, QPointF(i == 0 ? x + 140 * O : x + w - 140 * O, y + h / 2), 110 * O, i,
                false);
        // The wide inset of 284 clears the photo and the narrow one of 44 is the plain margin;
        // they swap sides for the second speaker.
        const double left = i == 0 ? x + 284 * O : x + 44 * O;
        const double right = i == 0 ? x + w - 44 * O : x + w - 284 * O;
        const double cw = right - left;
        const int N = scaled(34, O, 24);
        const int M = scaled(24, O, 18);
        const double baseline = y + 68 * O;
        if (i == 0) {
            const double nw = text(0, people.name, QPointF(left, baseline), N, 800, QuoteRole::CardInk,
                                   Qt::AlignLeft, 0.6 * cw, 24, "name");
            text(0, people.title, QPointF(left + nw + 12 * O, baseline), M, 500, QuoteRole::CardInk2, Qt::AlignLeft,
                 std::max(cw - nw - 12 * O, 40.0), 18, "name");
        } else {
            // The second speaker's name and title end at the right edge, so both are measured
            // before either is placed. The cap at cw keeps the start from moving left of the
            // column when they are too long.
            const double na = measurer.advance(people.name2, N, 800, 0.0);
            const double ta = measurer.advance(people.title2, M, 500, 0.0);
            const double nx = right - std::min(cw, na + 12 * O + ta);
            text(1, people.name2, QPointF(nx, baseline), N, 800, QuoteRole::CardInk, Qt::AlignLeft, 0.6 * cw, 24,
                 "name");
            text(1, people.title2, QPointF(nx + na + 12 * O, baseline), M, 500, QuoteRole::CardInk2, Qt::AlignLeft,
                 std::max(cw - na - 12 * O, 40.0), 18, "name");
        }
        shape(i, QRectF(left, y + 92 * O, cw, 2), QuoteRole::CardRule, 0, false);
        // The context sits on the side opposite to the quote's alignment: right for the first
        // speaker, left for the second.
        text(i, speaker.context, QPointF(i == 0 ? right : left, y + 288 * O), scaled(22, O, 18), 500,
             QuoteRole::CardInk2, i == 0 ? Qt::AlignRight : Qt::AlignLeft, cw, 18, "context");

        const int P = scaled(44, O, 36);
        const int S = std::max(roundHalfAway(P / 44.0 * 64.0), 1);
        const PageSpec spec = quoteSpec(cw, P, S, settings.continuation, speaker.text);
        const double T = y + 166 * O;
        // Two lines a page, or one when the limit cuts through or lies above this panel and leaves
        // no room for the second. The clamp keeps one line even for a panel that is wholly below
        // the limit.
        int L = 2;
        if (placed && geometry.bottomLimit > 0 && geometry.bottomLimit < y + h)
            L = std::clamp(int(std::floor((geometry.bottomLimit - 16 - T) / S)) + 1, 1, 2);
        columns[i] = {speakerPages(speaker.text, spec, 36, L, measurer), i == 0 ? left : right, i == 1, T};
        // Reserves two lines whatever L came to, so the region does not depend on the bottom
        // limit.
        layout->regions.append(QRectF(left - 8, T - 1.1 * P, cw + 16, 0.6 * P + 2 * S));
    }
    twoSpeakerPages(*this, columns);
    layout->textArea = layout->regions.front().united(layout->regions.back());
    layout->layerDelays[1] = 300;
}

namespace {

// The article cards' headline lines at (x, top + k x step); their count.
int headlineLines(Builder& builder, double width, int px, int minPx, int step, double x, double top, double* usedStep)
{
    *usedStep = step;
    // usedStep already holds the nominal step, so callers can work out the next baseline without a
    // headline too.
    if (builder.settings.headline.isEmpty())
        return 0;
    FitSpec spec;
    spec.width = width;
    // Either one line at the full size, or two lines at sizes from px down to minPx in steps of 2,
    // with at most 8 % of horizontal squeeze. A headline that still does not fit is kept and
    // flagged.
    spec.tiers = {FitTier{1, px, px, step}, FitTier{2, px, minPx, step}};
    spec.step = 2;
    spec.weight = 800;
    spec.tracking = 0.0;
    spec.maxSqueeze = 0.08;
    const FitResult fitted = fit(builder.settings.headline, spec, builder.measurer);
    if (fitted.overflow)
        builder.flag("headline");
    // The fitted line height replaces the nominal one here and reaches the caller through
    // usedStep, so the text below the headline moves with it.
    if (fitted.lineHeight > 0)
        *usedStep = fitted.lineHeight;
    for (qsizetype k = 0; k < fitted.lines.size(); ++k) {
        QuoteText run;
        run.text = fitted.lines.at(k);
        run.x = x;
        run.y = top + double(k) * *usedStep;
        run.px = fitted.size;
        run.weight = 800;
        run.scale = fitted.scale;
        run.role = QuoteRole::CardInk;
        builder.layout->texts.append(run);
    }
    return int(fitted.lines.size());
}

} // namespace

// Runs from top to bottom: outlet row, rule, headline, reporter, body. The headline's line count
// and step decide where the reporter stands, and that decides where the body starts and how many
// lines it holds. The pull-outs are placed last, over the finished card.
void Builder::article()
{
    const bool placed = geometry.boxed;
    const QRectF card = basicCard(geometry, QRectF(336, 150, 1248, 720));
    const double x = card.x(), y = card.y(), w = card.width(), h = card.height();
    const double s = placed ? placedScale(geometry) : 1.0;
    // First argument is the basic card's pixel distance, second the placed design's, which is
    // scaled: pick(56, 44) is 56 on a basic card and 22 on a placed one with s = 0.5.
    const auto pick = [placed, s](double basic, double perScale) { return placed ? perScale * s : basic; };
    const double m = pick(56, 44);
    const double cl = x + m;
    const double cr = x + w - m;
    const double cw = cr - cl;
    const int Q = placed ? scaled(20, s, 18) : 22;

    shape(0, card, QuoteRole::Card, -1, true);
    const double k = pick(22, 20);
    shape(0, QRectF(cl, y + pick(52, 43), k, k), QuoteRole::Accent, 3, false);

    const double hb = y + pick(72, 61);
    const QString time = articleTime(settings, !placed);
    // The time stands at the right end but is measured first, since the section gets what the
    // outlet and time leave over. With a column of 1136, an outlet of 200 and a time of 300, the
    // section has 576, and it gets at least 40 in a crowded row.
    const double tw = measurer.advance(time, Q, 500, 0.0);
    const double ox = cl + k + pick(12, 12);
    const double ow = text(0, settings.source.provider, QPointF(ox, hb), placed ? scaled(26, s, 20) : 30, 900,
                           QuoteRole::CardInk, Qt::AlignLeft, std::max(0.5 * cw, 80.0), 20, "outlet");
    text(0, settings.section, QPointF(ox + ow + pick(20, 18), hb - 1), Q, 600, QuoteRole::CardInk2, Qt::AlignLeft,
         std::max(cw - ow - tw - 60, 40.0), 18, "section");
    text(0, time, QPointF(cr, hb - 1), Q, 500, QuoteRole::CardInk2, Qt::AlignRight, 0.45 * cw, 18, "time");
    shape(0, QRectF(cl, y + pick(96, 81), cw, 2), QuoteRole::CardRule, 0, false);

    const int G = placed ? scaled(40, s, 32) : 52;
    const int gl = placed ? std::max(roundHalfAway(G / 40.0 * 50.0), 1) : 66;
    const double y1 = y + pick(168, 133);
    double ls = gl;
    const int n = headlineLines(*this, cw, G, std::max(G - 12, 28), gl, cl, y1, &ls);

    // No headline counts like a headline of one line. On the full basic card two lines at a step
    // of 66 put the reporter at 318 + 66 + 48 = 432; one line or none puts it at 366.
    const double rb = y1 + std::max(n - 1, 0) * ls + pick(48, 40);
    text(0, settings.source.author, QPointF(cl, rb), Q, 500, QuoteRole::CardInk2, Qt::AlignLeft, cw, 18, "reporter");

    const int P = placed ? scaled(30, s, 28) : 36;
    const int S = placed ? std::max(roundHalfAway(P / 30.0 * 46.0), 1) : 56;
    PageSpec spec = bodySpec(cw, P, S, settings.continuation);
    const double T = rb + pick(74, 60);
    // A quarter of a line step of slack lets a last line in that misses the limit by little. With
    // the reporter at 432 the body starts at 506 against a limit of 804, which would hold 6 lines
    // of 56; the cap makes it 5.
    double limit = y + h - pick(80, 58) + S / 4.0;
    if (placed && geometry.bottomLimit > 0)
        limit = std::min(limit, geometry.bottomLimit - 16);
    const int L = linesFor(limit, T, S, 5);
    spec.maxHeight = L * S;
    bodyPages(spec, cl, T, QuoteRole::CardInk);

    layout->textArea = QRectF(cl - 8, T - 1.1 * P, cw + 16, 0.6 * P + L * S);
    layout->regions.append(layout->textArea);
    layout->counterAt = QPointF(cr, y + h - pick(34, 31));
    layout->counterPx = Q;

    PulloutScheme scheme;
    scheme.px = placed ? scaled(46, s, 36) : 56;
    // The pull-out text may shrink by 4 pixels, but not below 36, so a size of 36 stays as it is.
    scheme.min1 = scheme.min2 = std::max(scheme.px - 4, 36);
    scheme.left = x + 24;
    // On a basic card the pull-outs may stick out 156 pixels to the right of the card; on a placed
    // one that space is outside the canvas, so they end inside the edge.
    scheme.right = placed ? x + w - 24 * s : x + w + 156;
    scheme.x = scheme.right;
    scheme.y = placed ? y + h - 24 * s : y + h - 14;
    placePullouts(scheme);
}

// A post with its account row on top, the body under it, and the counter and dots at the foot. The
// header has a fixed height, so unlike the article card the body's start does not depend on the
// texts above it.
void Builder::sns()
{
    const bool placed = geometry.boxed;
    const double W = geometry.canvasWidth;
    const QRectF K = basicCard(geometry, QRectF(420, 140, 1080, 740));
    const double f = placed ? placedScale(geometry) : 1.0;
    const double L = K.left(), T = K.top(), R = K.right(), B = K.bottom();
    const auto pick = [placed, f](double basic, double perScale) { return placed ? perScale * f : basic; };

    shape(0, K, QuoteRole::Card, -1, true);
    picture(0, QuotePictureKind::PosterPhoto, QPointF(L + pick(96, 76), T + pick(82, 76)), pick(44, 32), 0,
            settings.hideAccount);
    const double xN = L + pick(164, 124);
    const double yN = T + pick(74, 70);
    const double m = pick(48, 44);
    const int sN = placed ? scaled(30, f, 24) : 36;
    // A hidden account gets a soft bar in place of its name, sized from the type so that it covers
    // the same row: at 36 pixels it is about 151 x 32. The badge goes away with the name, and the
    // photo was given the same switch above.
    if (settings.hideAccount) {
        shape(0, QRectF(xN, yN - 0.78 * sN, 4.2 * sN, 0.9 * sN), QuoteRole::CardInk2Soft, 0.2 * sN, false);
    } else {
        const double w = text(0, snsName(settings, people), QPointF(xN, yN), sN, 800, QuoteRole::CardInk,
                              Qt::AlignLeft, 0.7 * (R - m - xN), 24, "account");
        if (settings.verified)
            picture(0, QuotePictureKind::VerifiedBadge, QPointF(xN + w + 0.6 * sN, yN - 0.34 * sN), 0.42 * sN, 0,
                    false);
    }
    text(0, snsSecondLine(settings), QPointF(xN, T + pick(114, 102)), placed ? scaled(20, f, 18) : 24, 500,
         QuoteRole::CardInk2, Qt::AlignLeft, R - m - xN, 18, "account");

    const int px = placed ? scaled(30, f, 28) : 36;
    const int ls = placed ? std::max(roundHalfAway(px / 30.0 * 46.0), 1) : 56;
    // The width is the card less a margin on both sides: 1080 - 2 x 48 = 984, or W - 2 x 44 x f
    // when placed. The body does not use the header's indent beside the photo.
    PageSpec spec = bodySpec(placed ? W - 88 * f : 984, px, ls, settings.continuation);
    const double xB = L + pick(48, 44);
    const double yB = T + pick(194, 160);
    double yL = B - pick(98, 64);
    if (placed && geometry.bottomLimit > 0)
        yL = std::min(yL, geometry.bottomLimit - 16);
    // The height is a whole number of lines. On the full basic card the first baseline is 334 and
    // the limit 782, exactly 8 steps of 56, so 9 lines and a height of 504.
    spec.maxHeight = linesFor(yL, yB, ls, placed ? 12 : 9) * double(ls);
    bodyPages(spec, xB, yB, QuoteRole::CardInk);
    layout->textArea = QRectF(xB - 8, yB - 1.1 * px, spec.width + 16, spec.maxHeight + 0.6 * px);
    layout->regions.append(layout->textArea);
    layout->counterAt = QPointF(R - m, B - pick(34, 22));
    layout->counterPx = placed ? scaled(20, f, 18) : 22;
    layout->dotsAt = QPointF(L + K.width() / 2, B - pick(42, 28));

    PulloutScheme scheme;
    scheme.px = placed ? scaled(46, f, 36) : 56;
    scheme.min1 = scheme.min2 = std::max(scheme.px - 4, 36);
    scheme.left = L + 24;
    // Basic pull-outs may reach 160 pixels past the card's right edge; placed ones stay inside the
    // canvas.
    scheme.right = placed ? R - 24 * f : R + 160;
    scheme.x = scheme.right;
    scheme.y = B - pick(40, 56);
    placePullouts(scheme);
}

namespace {

// The reference measures of the drawn devices.
struct DeviceSpec {
    QRectF body;
    double bodyRadius;
    QRectF screen;
    double screenRadius;
    QRectF slot;
    QPointF photo;
    double photoRadius;
    QPointF name;
    QPointF second;
    QPointF text;
    double right; // the content's right edge
    int namePx; // at k = 1
    int secondPx;
};

// Both drawings share one coordinate space in which the body's left edge is at x 300 and its top
// at 150 for the tablet and 128 for the phone. Callers that want the body at a given place must
// subtract these offsets times the scale.
const DeviceSpec& deviceSpec(bool tablet)
{
    static const DeviceSpec tabletSpec{QRectF(300, 150, 740, 990), 44, QRectF(324, 174, 692, 966), 26,
                                       QRectF(560, 186, 220, 6), QPointF(380, 250), 32, QPointF(428, 244),
                                       QPointF(428, 276), QPointF(356, 340), 984, 28, 20};
    static const DeviceSpec phoneSpec{QRectF(300, 128, 460, 1000), 56, QRectF(324, 152, 412, 976), 36,
                                      QRectF(480, 166, 100, 6), QPointF(372, 228), 28, QPointF(414, 222),
                                      QPointF(414, 252), QPointF(348, 312), 704, 26, 18};
    return tablet ? tabletSpec : phoneSpec;
}

// The device drawing at scale k from origin (ox, oy), its body text kept
// above lowest; the mapped device body.
QRectF drawDevice(Builder& b, bool tablet, double k, double ox, double oy, double lowest)
{
    const DeviceSpec& d = deviceSpec(tablet);
    // Maps a point of the reference drawing to the card; rect does the same for rectangles. Type
    // sizes are rounded separately, with lower bounds, so on a small device the text shrinks less
    // than the drawing.
    const auto at = [&](QPointF p) { return QPointF(ox + k * p.x(), oy + k * p.y()); };
    const auto rect = [&](const QRectF& r) { return QRectF(at(r.topLeft()), r.size() * k); };
    const QRectF body = rect(d.body);
    b.shape(0, body, QuoteRole::CardLine, d.bodyRadius * k, true);
    b.shape(0, rect(d.screen), QuoteRole::CardAlt, d.screenRadius * k, false);
    b.shape(0, rect(d.slot), QuoteRole::CardLineSoft, 3 * k, false);
    b.picture(0, QuotePictureKind::PosterPhoto, at(d.photo), d.photoRadius * k, 0, b.settings.hideAccount);

    const double xR = ox + k * d.right;
    const QPointF name = at(d.name);
    const int sN = scaled(d.namePx, k, 18);
    if (b.settings.hideAccount) {
        b.shape(0, QRectF(name.x(), name.y() - 0.78 * sN, 4.2 * sN, 0.9 * sN), QuoteRole::CardInk2Soft, 0.2 * sN,
                false);
    } else {
        const double w = b.text(0, snsName(b.settings, b.people), name, sN, 800, QuoteRole::CardInk, Qt::AlignLeft,
                                0.75 * (xR - name.x()), 16, "account");
        if (b.settings.verified)
            b.picture(0, QuotePictureKind::VerifiedBadge, QPointF(name.x() + w + 0.58 * sN, name.y() - 0.36 * sN),
                      0.43 * sN, 0, false);
    }
    const QPointF second = at(d.second);
    const int s2 = scaled(d.secondPx, k, 14);
    // Leaves 70 units at the right end of this line, because the page counter is put on the same
    // baseline below.
    b.text(0, snsSecondLine(b.settings), second, s2, 500, QuoteRole::CardInk2, Qt::AlignLeft,
           (xR - second.x()) - 70 * k, 12, "account");

    const QPointF origin = at(d.text);
    const int px = scaled(24, k, 14);
    const int ls = std::max(roundHalfAway(38 * k), 1);
    PageSpec spec = bodySpec(xR - origin.x(), px, ls, b.settings.continuation);
    // The line count has no cap here, so the body fills the screen down to lowest. The caller must
    // therefore pass a lowest that already respects the region, the screen and any bottom limit.
    spec.maxHeight = linesFor(lowest, origin.y(), ls, std::numeric_limits<int>::max()) * double(ls);
    b.bodyPages(spec, origin.x(), origin.y(), QuoteRole::CardInk);
    b.layout->textArea = QRectF(origin.x() - 6, origin.y() - 1.1 * px, spec.width + 12, spec.maxHeight + 0.6 * px);
    b.layout->regions.append(b.layout->textArea);
    b.layout->counterAt = QPointF(xR, second.y());
    b.layout->counterPx = s2;
    // Returned so that the caller can place the pull-outs over the device's right edge.
    return body;
}

} // namespace

// Places the device at the left, with its pull-outs starting over its right part and running down
// from the top. The device may run out of the picture at the bottom, which is why the text's
// lowest point is worked out apart from the drawing.
void Builder::device(bool tablet)
{
    const bool placed = geometry.boxed;
    const double W = geometry.canvasWidth;
    const double H = geometry.canvasHeight;
    double k = 1, ox = 0, oy = 0;
    // At scale 1 the bodies end at 1140 (tablet) and 1128 (phone), below a picture 1080 high, so
    // the region's bottom bounds the text instead of the device.
    double lowest = std::min(geometry.region.bottom(), 1080.0) - 16;
    if (placed) {
        // A canvas of 1184 x 666 gives a scale of about 0.72 from its height. The offsets then
        // bring the body's left edge to x 24, and the phone's top to y 8.
        k = std::min(1.4 * W / 1184.0, H / 930.0);
        ox = 24 - 300 * k;
        oy = 8 - 128 * k;
        lowest = H - 16;
        if (geometry.bottomLimit > 0)
            lowest = std::min(lowest, geometry.bottomLimit - 16);
    }
    const QRectF body = drawDevice(*this, tablet, k, ox, oy, lowest);

    PulloutScheme scheme;
    scheme.topDown = true;
    scheme.gap = 28;
    if (placed) {
        // The pull-outs stop shrinking at 0.72, where they are 40 pixels, so they stay readable
        // beside a small device.
        const double q = std::max(k, 0.72);
        scheme.px = std::max(roundHalfAway(56 * q), 36);
        scheme.x = body.right() - 220 * q;
        scheme.right = W - 16;
        scheme.y = 0.16 * H;
        scheme.overflow = H;
    } else {
        scheme.px = 56;
        scheme.x = body.right() - 220;
        scheme.right = 1824;
        scheme.y = 300;
        scheme.overflow = geometry.region.bottom();
    }
    scheme.left = scheme.x;
    scheme.min1 = scheme.min2 = std::max(scheme.px - 4, 36);
    placePullouts(scheme);
}

// Sets the headline's lines as one centred block, with the outlet above and date, time and
// reporter below when wanted. One type size is chosen for the whole block first, the block's
// height follows from it, then its top from the vertical alignment, and only then are the parts
// placed downwards from there. Basic size scales a fixed design by c; full size derives its type
// from the area through s0.
void Builder::headlineCard(bool full)
{
    const bool placed = geometry.boxed;
    const double W = geometry.canvasWidth;
    const double H = geometry.canvasHeight;
    const QRectF& area = geometry.region;
    const bool safe = settings.headlineWidth == HeadlineWidth::Safe
        || (settings.headlineWidth == HeadlineWidth::Auto && people.safeWidth);
    const double Wb = safe ? 1728 : 1860;
    const QStringList lines = headlineCardLines(settings.headline);
    const int n = int(lines.size());
    // Used in the height sums, so that an empty headline counts as one line and not as a negative
    // gap.
    const int n1 = std::max(n, 1);
    const bool extras = settings.headlineExtras;

    double c = 1, E = 1920, F = 1080, x0 = 0, Wmax = Wb, m = 0, s0 = 0, yc = 0, largest = 0, smallest = 0;
    QRectF A(0, 0, W, H);
    if (!full) {
        if (placed) {
            c = std::min(H / 1080.0, W / 1920.0);
            E = W;
            F = H;
            m = std::clamp(0.045 * std::min(W, H), 24.0, 56.0);
            Wmax = std::min(W - 2 * m, Wb * c);
        }
        yc = F * 435.0 / 1080.0;
        largest = 108 * c;
        smallest = 64 * c;
    } else {
        if (!placed)
            A = area;
        m = std::clamp(0.045 * std::min(A.width(), A.height()), 24.0, 56.0);
        Wmax = placed || safe ? A.width() - 2 * m : 1860;
        x0 = A.x();
        E = A.width();
        yc = A.y() + 0.48 * A.height();
        // The divisor is the block's height in type sizes: 1.3 per line, 1.12 for the rest and
        // 0.75 for the extras. In an area of 1920 x 1080 four lines with extras give 982.8 / 7.07
        // = 139, while a single line reaches the cap of 220.
        s0 = std::clamp(std::min(0.2 * A.width(), (A.height() - 2 * m) / (1.3 * n1 + 1.12 + (extras ? 0.75 : 0.0))),
                        24.0, 220.0);
        largest = s0;
        smallest = std::max(0.2 * s0, 20.0);
    }
    const int I = std::clamp(roundHalfAway(largest), 12, 1000);
    // The smallest size may not exceed the largest, or the fitting range would be reversed on very
    // small cards.
    const int J = std::min(std::max(roundHalfAway(smallest), 12), I);

    int b = I;
    FitSpec spec;
    spec.width = Wmax;
    spec.tiers = {FitTier{1, I, J, 0}};
    spec.step = 2;
    spec.weight = 800;
    spec.tracking = -1.0;
    spec.maxSqueeze = 0.0;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const FitResult fitted = fit(trimmed, spec, measurer);
        // The line that needs the smallest type sets the size for the block. One that does not fit
        // even at J leaves b at J, and the squeeze further down deals with it.
        b = std::min(b, fitted.overflow ? J : fitted.size);
    }

    const int ls = roundHalfAway(1.3 * b);
    const double N = b;
    const int X = std::clamp(full ? roundHalfAway(std::min(0.32 * b, 0.28 * s0)) : roundHalfAway(30 * c), 12, 1000);
    const QString outlet = people.outlet.trimmed();
    const bool hasOutlet = !outlet.isEmpty();
    const double M = full ? (0.68 * b < 16 ? 16.0 : std::min(0.62 * s0, 0.68 * b)) : 70 * c;
    const double G = !hasOutlet ? 0.0 : (full ? std::min(0.55 * b, 0.5 * s0) : 64 * c);
    const double P = hasOutlet ? M : 0.0;
    // Adds up the block from extras to last line. A basic card at c = 1 with an outlet, two lines
    // of 108 pixels and no extras gives 70 + 64 + 108 + 140 = 382, so T is 435 - 191 = 244.
    const double hB = (extras ? 2.0 * X : 0.0) + P + G + N + (n1 - 1) * ls;
    double T = yc - hB / 2;
    const double xc = x0 + E / 2;

    // Top can only move the block up and Bottom only down, because of the min and max with the
    // centred position. A placed card uses the band inside its margins, cut at the bottom limit
    // when there is one.
    if (settings.headlineVAlign != HeadlineVAlign::Middle) {
        double bt = area.y(), bb = area.bottom();
        if (full || placed) {
            const QRectF band = full ? A : QRectF(0, 0, W, H);
            bt = band.top() + m;
            bb = band.bottom() - m;
            if (placed && geometry.bottomLimit >= 0)
                bb = std::min(geometry.bottomLimit, band.bottom()) - m;
        }
        if (settings.headlineVAlign == HeadlineVAlign::Top)
            T = std::min(T, bt + (hasOutlet ? 0.1 * M : 0.0));
        else
            T = std::max(T, bb - 0.2 * N - hB);
    }

    // Centres mark, gap and outlet name as one group, so the name is measured before the group's
    // left end is known. With R = 70, a round logo and a name 200 wide, the group is 80.5 + 21 +
    // 200 = 301.5 wide.
    if (hasOutlet) {
        const int R = std::clamp(roundHalfAway(M), 10, 1000);
        double B = 0, v = 0, u = 0;
        if (people.hasLogo && people.roundLogo) {
            B = 1.15 * R;
        } else if (people.hasLogo) {
            v = 1.05 * R;
            // Wide logos stop at four times their height, and very narrow ones are given a fifth
            // of it, so the name keeps its room.
            u = std::min(4 * v, v * std::max(people.logoAspect, 0.2));
            B = u;
        } else if (settings.outletMark) {
            B = 0.5 * R;
        }
        const double gap = B > 0 ? 0.3 * R : 0.0;
        const double w = measurer.advance(outlet, R, 700, 0.0);
        const double ao = std::max(Wmax - B - gap, 60.0);
        const double U = xc - (B + gap + std::min(ao, w)) / 2;
        const double V = T + P / 2;
        if (people.hasLogo && people.roundLogo) {
            picture(0, QuotePictureKind::OutletLogo, QPointF(U + 0.575 * R, V), 0.575 * R, 0, false);
        } else if (people.hasLogo) {
            picture(0, QuotePictureKind::OutletLogo, QPointF(U + u / 2, V), v / 2, 0, false);
            // picture() was given half the height as a radius; the real rectangle of the logo
            // replaces what it stored. This must directly follow that call, as it changes the last
            // picture in the list.
            layout->pictures.last().rect = QRectF(U, V - v / 2, u, v);
        } else if (settings.outletMark) {
            picture(0, QuotePictureKind::Dot, QPointF(U + 0.25 * R, V), 0.25 * R, 0, false);
        }
        text(0, outlet, QPointF(U + B + gap, V + 0.36 * R), R, 700, QuoteRole::Ink, Qt::AlignLeft, ao,
             std::max(R * 2 / 3, 10), "outlet");
    }

    const double y1 = T + P + G + 0.86 * N;
    QRectF box;
    for (int i = 0; i < n; ++i) {
        // A blank line draws nothing but keeps its row, since the baseline comes from the index i.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const double r = measurer.advance(line, b, 800, -1.0);
        double w = 1.0;
        if (r > Wmax + 0.5) {
            // A line too wide at the common size is squeezed by up to 8 %. Against a width of
            // 1860, a line of 1900 is drawn at about 0.98; one of 2100 stops at 0.92, is still
            // 1932 wide and is flagged.
            w = std::max(Wmax / r, 0.92);
            if (r * w > Wmax + 0.5)
                flag("headline");
        }
        QuoteText run;
        run.text = line;
        run.x = xc - r * w / 2;
        run.y = y1 + i * ls;
        run.px = b;
        run.weight = 800;
        run.scale = w;
        run.spacing = -1.0;
        run.role = QuoteRole::Ink;
        layout->texts.append(run);
        // Uniting with the empty starting rectangle gives the line's own, so the box grows from
        // the first drawn line and stays empty without one.
        box = box.united(QRectF(run.x, run.y - 0.9 * b, r * w, 1.15 * b));
    }
    if (n > 3)
        flag("headline");

    if (extras) {
        QStringList parts;
        // Empty parts are left out before joining, so the dot appears only between two texts.
        for (const QString& part : {articleTime(settings, false), settings.source.author.trimmed()}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        const double yL = n > 0 ? y1 + (n - 1) * ls : y1;
        text(0, parts.join(QStringLiteral(" \u00B7 ")), QPointF(xc, yL + 0.3 * N + 1.45 * X), X, 500,
             QuoteRole::Ink2, Qt::AlignHCenter, Wmax, 12, "extras");
    }
    // The headline is made of text runs rather than page lines; this blank page gives the card its
    // single page.
    layout->pages.append(QuotePage());
    layout->textArea = box;
    layout->regions.append(box);
}

namespace {

// The full-size cards' frame: the card area, its shorter side and margin.
struct FullFrame {
    QRectF A;
    double S;
    double m;
};

FullFrame fullFrame(const QuoteGeometry& geometry)
{
    // The margin and the type sizes of full-size cards come from the shorter side, so a narrow
    // split and a wide picture get type in proportion. An area of 1920 x 1080 gives S = 1080 and a
    // margin of 48.6.
    const QRectF A = geometry.boxed ? QRectF(0, 0, geometry.canvasWidth, geometry.canvasHeight) : geometry.region;
    const double S = std::min(A.width(), A.height());
    return {A, S, innerMargin(S)};
}

// Where body text stops on a full-size card: lowest, or above the visible
// part of its box less by when that ends higher.
double fullLowest(const QuoteGeometry& geometry, double lowest, double by)
{
    if (geometry.boxed && geometry.bottomLimit > 0)
        return std::min(lowest, geometry.bottomLimit - by);
    return lowest;
}

} // namespace

// Has two arrangements. In a wide area the photo takes the left side and the text column stands
// beside it; in a narrow one the photo shrinks into the top corner next to the name, and the quote
// below uses the full width.
void Builder::speech1Full()
{
    const auto [A, S, m] = fullFrame(geometry);
    const double xL = A.x() + m;
    const double xR = A.right() - m;
    shape(0, A, QuoteRole::Card, -1, !geometry.boxed);
    const bool narrow = A.width() < 1.45 * A.height();
    double r = 0;
    QPointF c;
    if (narrow) {
        r = std::max(0.11 * S, 30.0);
        c = QPointF(xL + r, A.y() + m + r);
    } else {
        // The smallest of three bounds (inner height, a fifth of the width, 0.31 of the height)
        // keeps the photo from crowding the quote. At 1920 x 1080 they are 491.4, 384 and 334.8,
        // so the radius is 334.8.
        r = std::max(std::min({(A.height() - 2 * m) / 2, 0.2 * A.width(), 0.31 * A.height()}), 40.0);
        c = QPointF(xL + r, A.y() + A.height() / 2);
    }
    picture(0, QuotePictureKind::Photo, c, r, 0, false);
    picture(0, QuotePictureKind::QuoteBadge, c - QPointF(0.75 * r, 0.75 * r), 0.25 * r, 0, false);

    const double xN = c.x() + r + (narrow ? 0.04 : 0.06) * S;
    const int pN = sized(0.062 * S, 24);
    const double yN = narrow ? c.y() + 0.3 * pN : A.y() + m + 0.85 * pN;
    const double wN = text(0, people.name, QPointF(xN, yN), pN, 800, QuoteRole::CardInk, Qt::AlignLeft,
                           0.6 * (xR - xN), 24, "name");
    text(0, people.title, QPointF(xN + wN + 0.022 * S, yN), sized(0.042 * S, 18), 500, QuoteRole::CardInk2,
         Qt::AlignLeft, std::max(xR - xN - wN - 0.022 * S, 40.0), 18, "name");

    const double xC = narrow ? xL : xN;
    // The rule goes below the photo when narrow and below the name otherwise; the quote's start is
    // counted from it in both cases.
    const double yR = narrow ? c.y() + r + 0.03 * S : yN + 0.04 * S;
    shape(0, QRectF(xC, yR, xR - xC, 2), QuoteRole::CardRule, 0, false);
    const QuoteSpeaker& speaker = speakerAt(settings, 0);
    const int pC = sized(0.036 * S, 18);
    const double yC = A.bottom() - m - 0.22 * pC;
    text(0, speaker.context, QPointF(xC, yC), pC, 500, QuoteRole::CardInk2, Qt::AlignLeft, xR - xC, 18, "context");

    const int pQ = sized(0.105 * S, 36);
    const int lsQ = sized(1.38 * pQ, 1);
    const PageSpec spec = quoteSpec(xR - xC, pQ, lsQ, settings.continuation, speaker.text);
    const double yQ = yR + 0.05 * S + 0.95 * pQ;
    const double yL = fullLowest(geometry, yC - 1.1 * pC - 0.02 * S, 24);
    // At 1920 x 1080 the quote is 113 pixels with a step of 156. Its baselines may run from about
    // 310 to 958, which holds 5 lines.
    const int lines = linesFor(yL, yQ, lsQ, 5);
    speakerPageList(*this, speakerPages(speaker.text, spec, sized(0.06 * S, 36), lines, measurer), xC, yQ, speaker);
    layout->textArea = QRectF(xC - 8, yQ - 1.1 * pQ, xR - xC + 16, lines * lsQ + 0.6 * pQ);
    layout->regions.append(layout->textArea);
}

// Works in two passes: the first places both cards' frames and headers and notes the room for
// their quotes, the second pages the quotes. Between them one type size is searched for both, so
// the two speakers look equally important whatever the length of their quotes.
void Builder::speech2Full()
{
    const auto [A, S, m] = fullFrame(geometry);
    const double g = std::max(0.025 * S, 12.0);
    const double U = (A.height() - g) / 2;

    // Each card's measures, then one quote size for both.
    struct Card {
        double left, right, ruleY, lowest;
        const QuoteSpeaker* speaker;
    };
    std::array<Card, 2> cards;
    for (int k = 0; k < 2; ++k) {
        const double Tk = A.y() + k * (U + g);
        shape(k, QRectF(A.x(), Tk, A.width(), U), QuoteRole::Card, -1, !geometry.boxed);
        const double r = std::max(std::min({(U - 2 * m) / 2, 0.14 * A.width(), 0.36 * U}), 30.0);
        const double cx = k == 0 ? A.x() + m + r : A.right() - m - r;
        picture(k, QuotePictureKind::Photo, QPointF(cx, Tk + U / 2), r, k, false);
        const double left = k == 0 ? cx + r + 0.06 * U : A.x() + m;
        const double right = k == 0 ? A.right() - m : cx - r - 0.06 * U;
        const double d = right - left;
        const int pN = sized(0.095 * U, 22);
        const double yN = Tk + m + 0.8 * pN;
        const int pT = sized(0.065 * U, 16);
        const double gap = 12.0 * pN / 34.0;
        const QString& name = k == 0 ? people.name : people.name2;
        const QString& title = k == 0 ? people.title : people.title2;
        double x0 = left;
        double wN = 0;
        if (k == 0) {
            wN = text(0, name, QPointF(x0, yN), pN, 800, QuoteRole::CardInk, Qt::AlignLeft, 0.6 * d, 22, "name");
        } else {
            wN = measurer.advance(name, pN, 800, 0.0);
            // Measured ahead as on the basic card, so that name and title together end at the
            // second speaker's right edge.
            x0 = right - std::min(d, wN + gap + measurer.advance(title, pT, 500, 0.0));
            text(1, name, QPointF(x0, yN), pN, 800, QuoteRole::CardInk, Qt::AlignLeft, 0.6 * d, 22, "name");
        }
        text(k, title, QPointF(x0 + wN + gap, yN), pT, 500, QuoteRole::CardInk2, Qt::AlignLeft,
             std::max(d - wN - gap, 40.0), 16, "name");
        const double ruleY = yN + 0.06 * U;
        shape(k, QRectF(left, ruleY, d, 2), QuoteRole::CardRule, 0, false);
        const int pC = sized(0.055 * U, 16);
        const double yC = Tk + U - m - 0.22 * pC;
        const QuoteSpeaker& speaker = speakerAt(settings, k);
        text(k, speaker.context, QPointF(k == 0 ? right : left, yC), pC, 500, QuoteRole::CardInk2,
             k == 0 ? Qt::AlignRight : Qt::AlignLeft, d, 16, "context");
        double lowest = yC - 1.2 * pC;
        // Applies only when the visible part ends inside or above this card; a limit further down
        // does not touch it.
        if (geometry.boxed && geometry.bottomLimit > 0 && geometry.bottomLimit < Tk + U)
            lowest = std::min(lowest, geometry.bottomLimit - 16);
        cards[k] = {left, right, ruleY, lowest, &speaker};
    }

    // Builds the page settings of card k at type size c and writes the first baseline to top. Line
    // step, start and height all depend on c, so the search and the final paging must both go
    // through here to agree.
    const auto specAt = [&](int k, int c, double* top) {
        const Card& card = cards[k];
        PageSpec spec = quoteSpec(card.right - card.left, c, sized(1.3 * c, 1), settings.continuation,
                                  card.speaker->text);
        *top = card.ruleY + 0.05 * U + 0.92 * c;
        spec.maxHeight = linesFor(card.lowest, *top, spec.lineStep, 3) * double(spec.lineStep);
        return spec;
    };
    const int cMin = sized(0.11 * U, 36);
    int chosen = cMin;
    // Takes the first size, from large to small, at which both quotes fit one page. Cards 526.5
    // high try 90, 88 and so on down to 58. When none fits, chosen keeps its minimum and paginate
    // spreads the longer quote over several pages.
    for (int c = std::min(std::max(roundHalfAway(0.17 * U), 36), 1000); c >= cMin; c -= 2) {
        bool fits = true;
        for (int k = 0; k < 2 && fits; ++k) {
            double top = 0;
            fits = fitsOnePage(cards[k].speaker->text, specAt(k, c, &top), measurer);
        }
        if (fits) {
            chosen = c;
            break;
        }
    }

    std::array<SpeakerColumn, 2> columns;
    for (int k = 0; k < 2; ++k) {
        double top = 0;
        const PageSpec spec = specAt(k, chosen, &top);
        columns[k] = {paginate(cards[k].speaker->text, spec, measurer), k == 0 ? cards[k].left : cards[k].right,
                      k == 1, top};
        layout->regions.append(
            QRectF(cards[k].left - 8, top - 1.1 * chosen, spec.width + 16, spec.maxHeight + 0.6 * chosen));
    }
    twoSpeakerPages(*this, columns);
    layout->textArea = layout->regions.front().united(layout->regions.back());
    layout->layerDelays[1] = 300;
}

// The article card at full size: the same chain from outlet row to headline, reporter and body as
// on the basic card, with distances and type taken from the shorter side S. Changing a step near
// the top moves what follows and takes lines from the body.
void Builder::articleFull()
{
    const auto [A, S, m] = fullFrame(geometry);
    const double xL = A.x() + m;
    const double xR = A.right() - m;
    const double wC = A.width() - 2 * m;
    shape(0, A, QuoteRole::Card, -1, !geometry.boxed);

    const int pO = sized(0.046 * S, 20);
    const double yO = A.y() + m + 0.85 * pO;
    const int pS = sized(0.032 * S, 18);
    shape(0, QRectF(xL, yO - 0.74 * pO, 0.034 * S, 0.034 * S), QuoteRole::Accent, 3, false);
    const double wO = text(0, settings.source.provider, QPointF(xL + 0.052 * S, yO), pO, 900, QuoteRole::CardInk,
                           Qt::AlignLeft, std::max(0.5 * wC, 80.0), 20, "outlet");
    const QString time = articleTime(settings, true);
    const double wT = measurer.advance(time, pS, 500, 0.0);
    // The section gets what outlet, time and a reserve of 60 leave of the row, which is why the
    // time is measured before either is placed.
    text(0, settings.section, QPointF(xL + 0.052 * S + wO + 0.02 * S, yO - 1), pS, 600, QuoteRole::CardInk2,
         Qt::AlignLeft, std::max(wC - wO - wT - 60, 40.0), 18, "section");
    text(0, time, QPointF(xR, yO - 1), pS, 500, QuoteRole::CardInk2, Qt::AlignRight, 0.45 * wC, 18, "time");
    const double ruleY = yO + 0.3 * pO + 0.03 * S;
    shape(0, QRectF(xL, ruleY, wC, 2), QuoteRole::CardRule, 0, false);

    const int F = sized(0.078 * S, 32);
    const double yH = ruleY + 0.03 * S + 0.95 * F;
    double lsH = 0;
    const int n = headlineLines(*this, wC, F, sized(0.056 * S, 28), sized(1.27 * F, 1), xL, yH, &lsH);
    const double yRep = yH + std::max(n - 1, 0) * lsH + pS + 0.035 * S;
    text(0, settings.source.author, QPointF(xL, yRep), pS, 500, QuoteRole::CardInk2, Qt::AlignLeft, wC, 18,
         "reporter");

    // Body type stays between 28 and 60: S = 1080 gives 60, S = 400 would give 22 and is raised to
    // 28.
    const int pB = std::min(std::max(roundHalfAway(0.056 * S), 28), 60);
    const int ls = sized(1.5 * pB, 1);
    PageSpec spec = bodySpec(wC, pB, ls, settings.continuation);
    const double yB = yRep + 0.045 * S + 0.95 * pB;
    // Keeps 1.6 small-type sizes free above the margin for the counter's row, and caps a page at 8
    // lines.
    spec.maxHeight = linesFor(fullLowest(geometry, A.bottom() - m - 1.6 * pS, 16), yB, ls, 8) * double(ls);
    bodyPages(spec, xL, yB, QuoteRole::CardInk);
    layout->textArea = QRectF(xL - 8, yB - 1.1 * pB, wC + 16, spec.maxHeight + 0.6 * pB);
    layout->regions.append(layout->textArea);
    layout->counterAt = QPointF(xR, A.bottom() - m - 0.22 * pS);
    layout->counterPx = pS;
    fullPullouts(A, S, m);
}

void Builder::snsFull()
{
    const auto [A, S, m] = fullFrame(geometry);
    const double xL = A.x() + m;
    const double xR = A.right() - m;
    shape(0, A, QuoteRole::Card, -1, !geometry.boxed);
    const double r = std::max(0.075 * S, 22.0);
    const QPointF c(xL + r, A.y() + m + r);
    picture(0, QuotePictureKind::PosterPhoto, c, r, 0, settings.hideAccount);

    // The name starts right of the photo, whose width is 2r, and u is what remains of the row up
    // to the margin.
    const double xN = xL + 2 * r + 0.035 * S;
    const double yN = c.y() - 0.08 * r;
    const int sN = sized(0.058 * S, 24);
    const double u = xR - xN;
    if (settings.hideAccount) {
        shape(0, QRectF(xN, yN - 0.78 * sN, 4.2 * sN, 0.9 * sN), QuoteRole::CardInk2Soft, 0.2 * sN, false);
    } else {
        const double w = text(0, snsName(settings, people), QPointF(xN, yN), sN, 800, QuoteRole::CardInk,
                              Qt::AlignLeft, 0.7 * u, 24, "account");
        if (settings.verified)
            picture(0, QuotePictureKind::VerifiedBadge, QPointF(xN + w + 0.6 * sN, yN - 0.34 * sN), 0.42 * sN, 0,
                    false);
    }
    const int s2 = sized(0.036 * S, 18);
    text(0, snsSecondLine(settings), QPointF(xN, c.y() + 0.78 * r), s2, 500, QuoteRole::CardInk2, Qt::AlignLeft, u,
         18, "account");

    const int pB = std::clamp(roundHalfAway(0.06 * S), 28, 64);
    const int ls = sized(1.5 * pB, 1);
    PageSpec spec = bodySpec(A.width() - 2 * m, pB, ls, settings.continuation);
    const double yB = c.y() + r + 0.05 * S + 0.95 * pB;
    // As on the device cards the number of lines has no cap; the foot row with dots and counter,
    // or the bottom limit, ends the body.
    spec.maxHeight = linesFor(fullLowest(geometry, A.bottom() - m - 1.6 * s2, 16), yB, ls,
                              std::numeric_limits<int>::max())
        * double(ls);
    bodyPages(spec, xL, yB, QuoteRole::CardInk);
    layout->textArea = QRectF(xL - 8, yB - 1.1 * pB, spec.width + 16, spec.maxHeight + 0.6 * pB);
    layout->regions.append(layout->textArea);
    layout->dotsAt = QPointF(A.x() + A.width() / 2, A.bottom() - m - 0.6 * s2);
    layout->counterAt = QPointF(xR, A.bottom() - m - 0.22 * s2);
    layout->counterPx = s2;
    fullPullouts(A, S, m);
}

// Finds the largest scale at which the device suits the area, shifts its body to the margin and
// leaves the drawing to drawDevice, whose returned body anchors the pull-outs.
void Builder::deviceFull(bool tablet)
{
    const auto [A, S, m] = fullFrame(geometry);
    const bool placed = geometry.boxed;
    // A placed device is fitted whole, 990 or 1000 units high. Otherwise fewer units are counted
    // down to 1080, so the lower end runs out of the picture: for a phone in an area of 1920 x
    // 1080, 1031.4 / 952 gives a scale of about 1.08 and a body ending near 1132.
    const double V = placed ? (A.height() - 2 * m) / (tablet ? 990.0 : 1000.0)
                            : (1080 - (A.y() + m)) / (tablet ? 930.0 : 952.0);
    const double k = std::min(0.6 * A.width() / (tablet ? 740.0 : 460.0), V);
    const double ox = A.x() + m - 300 * k;
    const double oy = A.y() + m - (tablet ? 150 : 128) * k;
    // 16 pixels above the picture's bottom. A placed device is wholly visible, so there the text
    // ends 24 units above the bottom of its screen instead.
    double lowest = 1064;
    if (placed) {
        const DeviceSpec& d = deviceSpec(tablet);
        lowest = fullLowest(geometry, oy + k * d.screen.bottom() - 24 * k, 16);
    }
    const QRectF body = drawDevice(*this, tablet, k, ox, oy, lowest);

    PulloutScheme scheme;
    scheme.topDown = true;
    scheme.px = std::clamp(roundHalfAway(0.09 * S), 36, 100);
    scheme.min1 = std::max(scheme.px - 6, 36);
    scheme.min2 = 36;
    // Starts over the device's right part, but far enough left to keep 80 % of the inner width,
    // and not left of the margin. For that phone the device gives about 327 and the width rule
    // 413, so the pull-outs start at 327.
    scheme.x = std::max(A.x() + m, std::min(A.right() - m - 0.8 * (A.width() - 2 * m),
                                            body.right() - 220 * std::min(1.1 * k, 1.0)));
    scheme.left = scheme.x;
    scheme.right = A.right() - m;
    scheme.y = A.y() + std::max(m, 0.18 * A.height());
    scheme.gap = scheme.px / 2.0;
    scheme.overflow = placed ? A.bottom() - m : geometry.region.bottom();
    placePullouts(scheme);
}

} // namespace quotelayout

// Fills in the defaults first, because the builder writes into this same layout and the template
// methods override some of them, such as counterPx. settings, people, geometry and measurer are
// passed on to the builder for the duration of this call.
QuoteLayout layoutQuote(const QuoteSettings& settings, const QuotePeople& people, const QuoteGeometry& geometry,
                        const TextMeasurer& measurer)
{
    QuoteLayout layout;
    layout.geometry = geometry;
    layout.cardTemplate = settings.cardTemplate;
    layout.canvas = geometry.boxed ? QSizeF(geometry.canvasWidth, geometry.canvasHeight) : QSizeF(1920, 1080);
    layout.placed = geometry.boxed;
    layout.counterPx = 22;
    layout.layerDelays = {0.0, 300.0};
    layout.itemsAtStart = 1;
    // Automatic size means full for a placed card and basic otherwise; an explicit size is taken
    // as it is in both cases.
    layout.size = settings.size == QuoteSize::Auto ? (geometry.boxed ? QuoteSize::Full : QuoteSize::Basic)
                                                   : settings.size;
    const bool full = layout.size == QuoteSize::Full;

    quotelayout::Builder builder(settings, people, geometry, measurer, &layout);
    switch (settings.cardTemplate) {
    case QuoteTemplate::Speech:
        full ? builder.speech1Full() : builder.speech1();
        break;
    case QuoteTemplate::Speech2:
        full ? builder.speech2Full() : builder.speech2();
        break;
    case QuoteTemplate::Article:
        full ? builder.articleFull() : builder.article();
        break;
    case QuoteTemplate::Sns:
        full ? builder.snsFull() : builder.sns();
        break;
    case QuoteTemplate::Tablet:
        full ? builder.deviceFull(true) : builder.device(true);
        break;
    case QuoteTemplate::Phone:
        full ? builder.deviceFull(false) : builder.device(false);
        break;
    case QuoteTemplate::Headline:
        builder.headlineCard(full);
        break;
    default:
        builder.library();
        break;
    }

    if (settings.cardTemplate == QuoteTemplate::Speech || settings.cardTemplate == QuoteTemplate::Speech2) {
        for (QuotePage& page : layout.pages)
            page.pullouts.clear();
        // The counter goes into the lower right corner of the card added last, which on a
        // two-speaker card is the second one. The full basic speech card ends at (1704, 826), so
        // its counter is at (1664, 798).
        for (qsizetype i = layout.shapes.size() - 1; i >= 0; --i) {
            if (layout.shapes.at(i).role == QuoteRole::Card) {
                const QRectF& card = layout.shapes.at(i).rect;
                layout.counterAt = QPointF(card.right() - 40, card.bottom() - 28);
                break;
            }
        }
        layout.counterPx = 22;
    }
    // Has to follow the removal of pull-outs above, so that the steps are made from the pages as
    // they will be shown. The blank step after it guarantees that a layout has at least one.
    builder.steps();
    if (layout.steps.isEmpty())
        layout.steps.append(QuoteStep{0, 0, false, 0, 0});
    return layout;
}

} // namespace tolv::news
