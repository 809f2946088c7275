// The building blocks the data cards share (their frame, runs with items,
// fitted blocks, shapes, the title row, the footer, shown items), the
// verdict colours, and the dispatch from a data-card template to its card.
#include "news/quotes/quotecards.h"

#include "news/core/newslook.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotemodel.h"

#include <algorithm>
#include <cmath>

namespace tolv::news {

// Supplies the verdict colours and the parts from which data cards are built, and runs the card
// that belongs to the template. library finds the template's row, frame turns its box into a
// rectangle with margin and scale, and the card's method draws into the layout from there.
// titleRow works down from the top and footer up from the bottom, each returning the edge left for
// the content between them. blockHeight and block share one fit and one height rule, so a text
// measured first takes the same room when drawn with the same arguments. Runs and shapes are
// tagged with an item index, or -1 when they belong to no item.
QColor quoteVerdictColour(QuoteVerdict verdict)
{
    switch (verdict) {
    case QuoteVerdict::True: return QColor(0x13, 0x80, 0x4A);
    case QuoteVerdict::MostlyTrue: return QColor(0x4F, 0x8A, 0x21);
    case QuoteVerdict::Half: return QColor(0xC9, 0x8A, 0x06);
    case QuoteVerdict::MostlyFalse: return QColor(0xD2, 0x60, 0x1A);
    case QuoteVerdict::False: return QColor(0xC0, 0x28, 0x2D);
    default: return QColor(0x5E, 0x66, 0x75);
    }
}

// The ink is chosen by measured contrast rather than listed per verdict, so a changed verdict
// colour brings its matching ink along.
QColor quoteVerdictInk(QuoteVerdict verdict)
{
    const QColor white(0xFF, 0xFF, 0xFF);
    return contrastRatio(white, quoteVerdictColour(verdict)) >= 3.0 ? white : QColor(0x15, 0x18, 0x1D);
}

namespace quotelayout {

namespace {

// The height is 1.18 of the size for the first line plus a rounded step for each further one. Two
// lines at size 40 with spacing 1.24 take 47.2 + 50 = 97.2. The step must be rounded as in block,
// or measured and drawn heights drift apart.
double blockExtent(const FitResult& fitted, int size, double lineSpacing, int* sizeOut)
{
    const int p = fitted.size > 0 ? fitted.size : size;
    if (sizeOut)
        *sizeOut = p;
    const int n = std::max(int(fitted.lines.size()), 1);
    return 1.18 * p + (n - 1) * roundHalfAway(lineSpacing * p);
}

// The card box of each data card on the reference frame and its layout;
// a template without a card of its own yet gets its frame only.
struct CardBox {
    QuoteTemplate cardTemplate;
    QRectF box;
    // May be null; library then only records the frame's rectangle.
    void (Builder::*card)(const Frame&);
};

// Each template has at most one row, since library stops at the first match. The boxes are all
// centred on x = 960, the middle of the 1920 wide frame.
const CardBox kCardBoxes[] = {
    {QuoteTemplate::Portrait, QRectF(216, 150, 1488, 720), &Builder::portrait},
    {QuoteTemplate::Document, QRectF(300, 138, 1320, 740), &Builder::document},
    {QuoteTemplate::Post, QRectF(420, 140, 1080, 740), &Builder::post},
    {QuoteTemplate::PhotoPost, QRectF(300, 150, 1320, 720), &Builder::photoPost},
    {QuoteTemplate::Comments, QRectF(420, 140, 1080, 740), &Builder::comments},
    {QuoteTemplate::Chat, QRectF(480, 140, 960, 740), &Builder::chat},
    {QuoteTemplate::Number, QRectF(216, 150, 1488, 720), &Builder::number},

    {QuoteTemplate::Bars, QRectF(216, 150, 1488, 720), &Builder::bars},
    {QuoteTemplate::Timeline, QRectF(216, 150, 1488, 720), &Builder::timeline},
    {QuoteTemplate::FactCheck, QRectF(216, 150, 1488, 720), &Builder::factCheck},
    {QuoteTemplate::Versus, QRectF(216, 150, 1488, 720), &Builder::versus},
    {QuoteTemplate::Notice, QRectF(216, 150, 1488, 720), &Builder::notice},
};

} // namespace

FitResult fitBlock(const QString& text, double width, int size, int minSize, int weight, int maxLines,
                   const TextMeasurer& measurer)
{
    FitSpec spec;
    // Callers subtract margins and indents from their widths, so a tiny or negative width can
    // arrive here.
    spec.width = std::max(width, 10.0);
    // The smallest size is held between 1 and size, so a minimum above the starting size just
    // means no shrinking.
    spec.tiers = {FitTier{std::max(maxLines, 1), size, std::min(std::max(minSize, 1), size), 0}};
    spec.step = 2;
    spec.weight = weight;
    spec.tracking = 0.0;
    spec.maxSqueeze = 0.08;
    return fit(text, spec, measurer);
}

// The label is added only when the provider has no colon of its own: label "출처" with "A" gives
// "출처: A", while "자료: A" stays as it is. Without a provider the line is empty, even if a date is
// set.
QString sourceLine(const QuoteSettings& settings, const QString& label)
{
    const QString provider = settings.source.provider.trimmed();
    if (provider.isEmpty())
        return QString();
    QString line = !provider.contains(QLatin1Char(':')) && !label.isEmpty()
        ? label + QStringLiteral(": ") + provider
        : provider;
    if (settings.source.date.year > 0)
        line += QStringLiteral(" · ") + formatAbsoluteDate(settings.source.date);
    return line;
}

void Builder::library()
{
    for (const CardBox& entry : kCardBoxes) {
        if (entry.cardTemplate != settings.cardTemplate)
            continue;
        const Frame f = frame(entry.box, layout->size == QuoteSize::Full);
        if (entry.card)
            (this->*entry.card)(f);
        else
            layout->cardRect = f.rect;
        break;
    }
    // A template without a row, or a card that added no page, still leaves one empty page, so the
    // layout is not without a step.
    if (layout->pages.isEmpty())
        layout->pages.append(QuotePage());
}

// A basic card outside a box keeps its reference shape and a fixed margin, and its scale comes
// from the height fitCard left it, at most 1. Full and boxed cards fill their area and derive
// narrow, margin and scale from it.
Frame Builder::frame(QRectF box, bool full) const
{
    Frame f;
    f.full = full;
    f.boxed = geometry.boxed;
    double scale = 1.0;
    if (!full && !geometry.boxed) {
        f.rect = fitCard(box);
        f.margin = 56.0;
        scale = box.height() > 0.0 ? std::min(f.rect.height() / box.height(), 1.0) : 1.0;
    } else {
        f.rect = geometry.boxed ? QRectF(0, 0, geometry.canvasWidth, geometry.canvasHeight) : geometry.region;
        const double w = f.rect.width();
        const double h = f.rect.height();
        // Narrow means less than 1.3 times as wide as high. A full card of 1000 x 800 is narrow,
        // since 1000 < 1040; its margin is 36 and its scale is min(800 / 960, 1000 / 760) = 0.83.
        f.narrow = w < 1.3 * h;
        if (full) {
            f.margin = innerMargin(std::min(w, h));
            scale = f.narrow ? std::min(h / 960.0, w / 760.0) : std::min(w / 1200.0, h / 640.0);
        } else {
            scale = f.narrow ? std::min(w / 940.0, h / 1140.0) : std::min(w / box.width(), h / box.height());
            f.margin = std::clamp(44.0 * scale, 20.0, 56.0);
        }
    }
    // Applied last, so the boxed margin above was worked out from the unclamped scale but has its
    // own limits of 20 and 56.
    f.scale = std::clamp(scale, 0.3, 1.8);
    return f;
}

// In a box, content also ends 16 above the geometry's own limit, if that is higher up; a limit of
// 0 or less means none is set.
double Builder::bottomLimit(const Frame& f) const
{
    double bottom = f.rect.bottom() - f.margin;
    if (geometry.boxed && geometry.bottomLimit > 0.0)
        bottom = std::min(bottom, geometry.bottomLimit - 16.0);
    return bottom;
}

void Builder::openCard(const Frame& f, QuoteRole role, double radius)
{
    layout->cardRect = f.rect;
    shape(0, f.rect, role, radius, !f.boxed);
}

double Builder::put(int item, const QString& text, QPointF at, int size, int weight, QuoteRole role,
                    Qt::Alignment align, double maxWidth, int minSize, const char* flagName, const QColor& colour)
{
    // text may add no run. Comparing the count keeps the item and colour from landing on a run
    // that some earlier call added.
    const qsizetype before = layout->texts.size();
    const double width = this->text(0, text, at, size, weight, role, align, maxWidth, minSize, flagName);
    if (layout->texts.size() > before) {
        QuoteText& run = layout->texts.last();
        run.item = item;
        run.colour = colour;
    }
    return width;
}

// Adds no run and raises no flag, so it can be called repeatedly while a card looks for its size.
// Empty text has height 0 and reports the requested size.
double Builder::blockHeight(const QString& text, double width, int size, int minSize, int weight,
                            double lineSpacing, int maxLines, int* sizeOut) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (sizeOut)
            *sizeOut = size;
        return 0.0;
    }
    const FitResult fitted = fitBlock(trimmed, width, size, minSize, weight, maxLines, measurer);
    return blockExtent(fitted, size, lineSpacing, sizeOut);
}

// top is the upper edge of the block, not a baseline. Returns the height used, or 0 for blank
// text, so callers can add it to their position without a check.
double Builder::block(int item, const QString& text, double x, double top, double width, int size, int minSize,
                      int weight, double lineSpacing, int maxLines, QuoteRole role, Qt::Alignment align,
                      const char* flagName, int* sizeOut)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (sizeOut)
            *sizeOut = size;
        return 0.0;
    }
    const FitResult fitted = fitBlock(trimmed, width, size, minSize, weight, maxLines, measurer);
    // An overflow is only flagged; the lines that fit returned are still drawn.
    if (fitted.overflow)
        flag(flagName);
    int p = size;
    const double height = blockExtent(fitted, size, lineSpacing, &p);
    if (sizeOut)
        *sizeOut = p;
    const int gap = roundHalfAway(lineSpacing * p);
    for (int i = 0; i < fitted.lines.size(); ++i) {
        // The runs are drawn with the fitted scale, so the width used for centring or right
        // alignment has to include it.
        const double lineWidth = (i < fitted.lineWidths.size() ? fitted.lineWidths.at(i) : 0.0) * fitted.scale;
        double lineX = x;
        if (align & Qt::AlignHCenter)
            lineX = x + (width - lineWidth) / 2.0;
        else if (align & Qt::AlignRight)
            lineX = x + width - lineWidth;
        QuoteText run;
        run.text = fitted.lines.at(i);
        run.x = lineX;
        // With top 100, size 40 and spacing 1.24 the baselines are 136.8 and 186.8.
        run.y = top + 0.92 * p + i * gap;
        run.px = p;
        run.weight = weight;
        run.scale = fitted.scale;
        run.role = role;
        run.item = item;
        layout->texts.append(run);
    }
    return height;
}

// The reference points into the layout's list. Set further fields through it at once, because
// adding another shape may move the elements.
QuoteShape& Builder::shapeAt(int item, QRectF rect, QuoteRole role, double radius, QuoteShapeKind kind)
{
    shape(0, rect, role, radius, false, kind);
    QuoteShape& s = layout->shapes.last();
    s.item = item;
    return s;
}

QuoteShape& Builder::icon(int item, QuoteIcon icon, QRectF rect, QuoteRole role, const QColor& colour)
{
    QuoteShape& s = shapeAt(item, rect, role, 0.0, QuoteShapeKind::Icon);
    s.icon = icon;
    s.colour = colour;
    return s;
}

// Returns the y where content may start: below the chip and the headline with their gaps, or the
// given y when both are blank.
double Builder::titleRow(const Frame& f, double y, bool centred, const QString& chip, QuoteRole role)
{
    const double L = f.rect.x() + f.margin;
    const double W = f.rect.width() - 2 * f.margin;
    const double s = f.scale;
    const QString chipText = chip.trimmed();
    if (!chipText.isEmpty()) {
        const int c = rpx(24 * s, 16, 1000);
        // The text gets 0.65 of its size as padding on either side. A chip wider than the card is
        // cut to W, and put then gets the remaining inner width, with 12 as the smallest size.
        const double cw = std::min(measurer.advance(chipText, c, 800, 0.0) + 1.3 * c, W);
        const double ch = roundHalfAway(1.62 * c);
        const double cx = centred ? f.rect.center().x() - cw / 2.0 : L;
        shapeAt(-1, QRectF(cx, y, cw, ch), QuoteRole::Accent, 0.2 * ch);
        put(-1, chipText, QPointF(cx + 0.65 * c, y + ch / 2.0 + 0.36 * c), c, 800, QuoteRole::AccentInk,
            Qt::AlignLeft, cw - 1.3 * c, 12, "title");
        y += ch + 18 * s;
    }
    const QString headline = settings.headline.trimmed();
    if (!headline.isEmpty()) {
        const int size = rpx(44 * s, 24, 1000);
        const int minSize = rpx(32 * s, 20, 1000);
        const double b = std::max(roundHalfAway(7 * s), 4);
        // A headline that is not centred stands to the right of an accent bar. At scale 1 the bar
        // is 7 wide and the text starts 25 in, so its width is reduced by the same amount.
        const double indent = centred ? 0.0 : roundHalfAway(18 * s) + b;
        const double H = block(-1, headline, L + indent, y, W - indent, size, minSize, 800, 1.24, 2, role,
                               centred ? Qt::AlignHCenter : Qt::AlignLeft, "title");
        if (!centred)
            shapeAt(-1, QRectF(L, y + 0.06 * size, b, std::max(0.9 * size, H - 0.22 * size)), QuoteRole::Accent,
                    b / 2.0);
        y += H + 30 * s;
    }
    return y;
}

// Returns the y where content must end. At scale 1 with a bottom of 800, a source line alone has
// its baseline at 794.72 and leaves 750.76; with neither source nor note the bottom comes back
// unchanged.
double Builder::footer(const Frame& f, const QString& source, const QString& note, QuoteRole role)
{
    double bottom = bottomLimit(f);
    const double s = f.scale;
    const int size = rpx(22 * s, 16, 1000);
    const double W = f.rect.width() - 2 * f.margin;
    const double L = f.rect.x() + f.margin;
    const bool hasSource = !source.isEmpty();
    if (hasSource) {
        put(-1, source, QPointF(L, bottom - 0.24 * size), size, 500, role, Qt::AlignLeft, W, 13, "source");
        bottom -= 1.42 * size;
    }
    if (note.trimmed().isEmpty())
        return hasSource ? bottom - 18 * s : bottom;
    // The note sits on top of the source line and grows upward, so its height must be known before
    // it is placed. Both calls need the same width, sizes, spacing and line limit.
    const double H = blockHeight(note, W, size, 13, 500, 1.36, 2);
    block(-1, note, L, bottom - H + 0.18 * size, W, size, 13, 500, 1.36, 2, role, Qt::AlignLeft, "survey");
    return bottom - H - 0.25 * size - 18 * s;
}

// Items are filtered before they are counted, so hidden ones use up no places. Indexes used by the
// cards refer to this list, not to settings.items. Items beyond the template's maximum are dropped
// from the end and flagged; a maximum of 0 or less sets no limit.
QList<QuoteItem> Builder::shownItems()
{
    QList<QuoteItem> shown;
    for (const QuoteItem& item : settings.items) {
        if (quoteItemShown(settings.cardTemplate, item))
            shown.append(item);
    }
    const int most = maxQuoteItems(settings.cardTemplate);
    if (most > 0 && shown.size() > most) {
        shown.resize(most);
        flag("items");
    }
    return shown;
}

} // namespace quotelayout

} // namespace tolv::news
