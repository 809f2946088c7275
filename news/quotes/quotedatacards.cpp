// Seven data cards: portrait, document, post and photo post (their pages are
// the body text's), comments and chat (their items spread over as many
// pages as they need) and number (one page of one or two numbers). Every
// length is the card's scale s times its value on the reference card.
#include "news/quotes/quotecards.h"
#include "news/quotes/quotedataparts.h"

#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"
#include "news/quotes/quotemodel.h"

#include <algorithm>
#include <cmath>

namespace tolv::news::quotelayout {

namespace {

// A picture with a rectangle (the portrait photo, the article picture).
void boxedPicture(Builder& b, QuotePictureKind kind, const QRectF& rect, double radius, int index)
{
    // last() has to be the picture that picture() has just appended, so no other picture may be
    // added between these two statements. picture() is handed the centre and the radius; the full
    // rectangle is stored on the entry afterwards.
    b.picture(0, kind, rect.center(), radius, index, false);
    b.layout->pictures.last().rect = rect;
}

// The i-th part of a "|"-separated text, trimmed; empty when absent.
QString partOf(const QString& text, int i)
{
    // Empty parts are kept, so positions stay fixed: in "12||45" part 1 is empty and part 2 is
    // "45". An index past the last part gives an empty string.
    const QStringList parts = text.split(QLatin1Char('|'));
    return i < parts.size() ? parts.at(i).trimmed() : QString();
}

// A post's head: the poster's avatar of radius a at (left + a, top + a),
// the account size n and the small size t, the trimmed platform and its
// width at t.
struct PosterHead {
    // post and photoPost unpack this struct with structured bindings, which go by position and not
    // by name. Reordering or inserting a field here means changing both of those lists and the
    // initialiser in posterHead.
    double a, ax, ay;
    int n, t;
    QString platform;
    double pwid;
};

// Draws the avatar and returns the measures the caller needs to set the rest of the head. Name,
// handle and platform are left to post and photoPost, which arrange them differently around the
// same avatar centre.
PosterHead posterHead(Builder& b, double left, double top, double a, int n, int t)
{
    PosterHead head{a, left + a, top + a, n, t, b.settings.platform.trimmed(), 0.0};
    // Measured at size t and weight 600, the same values with which both callers draw the
    // platform, so the room they keep free for it matches the drawn text.
    head.pwid = b.measurer.advance(head.platform, t, 600, 0.0);
    b.picture(0, QuotePictureKind::PosterPhoto, QPointF(head.ax, head.ay), a, 0, b.settings.hideAccount);
    return head;
}

} // namespace

// Fills a column with the body text, spread over pages, from the first baseline b0 down to bottom.
// b0 is a baseline and not a top edge, which is why callers add 0.95 of the text size to the top
// they want.
void Builder::bodyColumn(double left, double width, int px, int lineStep, double b0, double bottom, QuoteRole role)
{
    // Counts the line steps that fit after the first baseline, keeping 0.3 of the text size below
    // the last one for descenders. With b0 200, bottom 500, px 30 and a step of 48: (300 - 9) / 48
    // = 6.06, so 6 further lines.
    const double n = std::floor((bottom - b0 - 0.3 * px) / lineStep);
    PageSpec spec;
    spec.width = width;
    spec.px = px;
    spec.weight = 500;
    spec.lineStep = lineStep;
    // The first line adds one to the count: 6 further lines give 7 steps, 7 * 48 = 336. A negative
    // count, when bottom lies too close to b0 or above it, still leaves room for one line, so
    // pagination is never asked to work with no height.
    spec.maxHeight = n < 0 ? lineStep : lineStep * (n + 1);
    spec.paragraphGap = lineStep / 2.0;
    spec.ellipsis = settings.continuation;
    spec.balance = true;
    textPages(paginate(settings.text, spec, measurer), left, b0, role, settings.highlights, 0);
    // The box starts 1.1 of the text size above the first baseline, to take in the ascenders, and
    // reaches 8 units past the column on both sides.
    layout->textArea = QRectF(left - 8, b0 - 1.1 * px, width + 16, 0.6 * px + spec.maxHeight);
    layout->regions.append(layout->textArea);
}

// Works from both ends of the text column: context, name and accent rule are stacked upwards from
// the bottom edge, then the quote takes what is left between Y and the rule. The number of quote
// lines depends on G, so the lower block has to be placed first.
void Builder::portrait(const Frame& f)
{
    openCard(f);
    const Edges e(*this, f);
    const double s = f.scale;
    const QuoteSpeaker speaker = settings.speakers.isEmpty() ? QuoteSpeaker() : settings.speakers.first();

    double pw, ph, X, Y;
    if (f.narrow) {
        pw = e.W;
        // The photo sits above the text here, and the smaller share wins: a content width of 600
        // and a height of 1000 give min(540, 440) = 440. The text column then starts below the
        // photo instead of beside it.
        ph = std::min(0.9 * e.W, 0.44 * (e.B - e.T));
        X = e.L;
        Y = e.T + ph + roundHalfAway(36 * s);
    } else {
        pw = std::min(0.42 * e.W, 0.8 * (e.B - e.T));
        ph = e.B - e.T;
        X = e.L + pw + roundHalfAway(56 * s);
        Y = e.T;
    }
    boxedPicture(*this, QuotePictureKind::PhotoRect, QRectF(e.L, e.T, pw, ph), std::max(10 * s, 4.0), 0);
    const double c = roundHalfAway(34 * s);
    picture(0, QuotePictureKind::QuoteBadge, QPointF(e.L + pw - 0.2 * c, e.T + 1.4 * c), c, 0, false);

    const int n = rpx(40 * s, 22, 1000);
    const int t = rpx(28 * s, 16, 1000);
    const int k = rpx(24 * s, 16, 1000);
    const double CW = e.R - X;
    double y0 = e.B;
    const QString context = speaker.context.trimmed();
    // Without a context y0 stays at the bottom edge, so the name moves down into the free row.
    if (!context.isEmpty()) {
        put(-1, context, QPointF(X, y0 - 0.24 * k), k, 500, QuoteRole::CardInk2, Qt::AlignLeft, CW, 14, "context");
        y0 -= 1.55 * k;
    }
    const double nameY = y0 - 0.24 * n;
    // The result of put is used as the name's width, which lets the title follow on the same
    // baseline. The name is offered 0.62 of the column so that a long one leaves space; the title
    // gets the remainder, but no less than 40.
    const double nw = put(-1, people.name, QPointF(X, nameY), n, 800, QuoteRole::CardInk, Qt::AlignLeft, 0.62 * CW,
                          20, "name");
    put(-1, people.title, QPointF(X + nw + roundHalfAway(16 * s), nameY), t, 500, QuoteRole::CardInk2, Qt::AlignLeft,
        std::max(CW - nw - 16 * s, 40.0), 14, "name");
    const double G = nameY - 1.05 * n - roundHalfAway(22 * s);
    shapeAt(-1, QRectF(X, G, roundHalfAway(84 * s), std::max(roundHalfAway(6 * s), 3)), QuoteRole::Accent, 2);

    const int q = rpx(60 * s, 28, 1000);
    PageSpec spec;
    spec.width = CW;
    spec.px = q;
    spec.weight = 700;
    spec.lineStep = rpx(1.36 * q, 1, 1000);
    spec.paragraphGap = 28;
    spec.ellipsis = settings.continuation;
    spec.openMark = openMark(speaker.text);
    spec.closeMark = closeMark(speaker.text);
    spec.balance = true;
    const double b0 = Y + q * (f.narrow ? 0.95 : 1.1);
    // Counts the lines after the first that fit above the rule, with a gap of 30 * s kept free.
    // The first line takes 1.18 q and each further one a line step. With 300 units free, q 60 and
    // a step of 82: (300 - 70.8) / 82 = 2.79, so 2 further lines.
    const double k0 = std::floor((G - roundHalfAway(30 * s) - (b0 - 0.95 * q) - 1.18 * q) / spec.lineStep);
    // Turns the count into 1 to 6 lines: 2 further lines make 3, a negative count still makes 1,
    // and 5 or more are held at 6. The comparisons come before the cast, so only a small value is
    // converted to int.
    const int lines = k0 < 0 ? 1 : k0 < 5 ? int(k0) + 1 : 6;
    const QList<PageText> pages
        = speakerPages(speaker.text, spec, std::max(rpx(40 * s, 1, 1000), 24), lines, measurer);
    textPages(pages, X, b0, QuoteRole::CardInk, speaker.highlights, 0);
    // speakerPages may settle on a smaller size than q, so the size is read back from the first
    // line; q stands in when there are no lines.
    const int p = !pages.isEmpty() && !pages.first().lines.isEmpty() ? pages.first().lines.first().px : q;
    // The line step shrinks in proportion to the chosen size: a step of 82 at q 60 becomes 65.6,
    // rounded to 66, at p 48. The text area below is measured with this step and not with the one
    // in spec.
    const int step = roundHalfAway(double(spec.lineStep) * p / q);
    layout->textArea = QRectF(X - 8, b0 - 1.1 * p, CW + 16, 0.6 * p + lines * step);
    layout->regions.append(layout->textArea);
    const int indicator = rpx(22 * s, 16, 1000);
    layout->counterAt = QPointF(e.R, f.rect.y() + f.margin + indicator);
    layout->counterPx = indicator;
}

// Moves a running top edge down through the head row, the optional number, the double rule and the
// optional title, and gives the body what remains above the page counter. A row that is absent
// adds no height, so the body starts higher.
void Builder::document(const Frame& f)
{
    const double s = f.scale;
    openCard(f, QuoteRole::Paper, std::max(4 * s, 2.0));
    const Edges e(*this, f);
    const int c = rpx(26 * s, 16, 1000);
    const int i = rpx(30 * s, 18, 1000);
    const int d = rpx(22 * s, 15, 1000);
    const double k = std::max(3 * s, 2.0);
    const double hh = roundHalfAway(1.7 * c);
    const double yc = e.T + hh / 2;

    double ix = e.L;
    const QString kind = settings.section.trimmed();
    if (!kind.isEmpty()) {
        // The box is the label plus 0.6 c of padding on either side, capped at 0.4 of the width.
        // The label is then offered cw - 1.2 * c, so a capped box also narrows its text.
        const double cw = std::min(measurer.advance(kind, c, 800, 0.0) + 1.2 * c, 0.4 * e.W);
        shapeAt(-1, QRectF(e.L, e.T, cw, hh), QuoteRole::Night, k).stroke = std::max(2.5 * s, 1.5);
        put(-1, kind, QPointF(e.L + 0.6 * c, yc + 0.36 * c), c, 800, QuoteRole::Night, Qt::AlignLeft, cw - 1.2 * c, 12,
            "kind");
        ix = e.L + cw + roundHalfAway(20 * s);
    }
    // A year below 1 counts as no date. The string is then empty and dw is 0, which hands the
    // date's room to the issuer.
    const QString date = settings.source.date.year >= 1 ? formatAbsoluteDate(settings.source.date) : QString();
    const double dw = date.isEmpty() ? 0.0 : measurer.advance(date, d, 500, 0.0);
    // The baseline lies 0.36 of the text size below the row's centre line yc. Kind, issuer and
    // date use the same factor with their own sizes, so texts of different sizes look centred on
    // one row.
    put(-1, settings.source.provider.trimmed(), QPointF(ix, yc + 0.36 * i), i, 800, QuoteRole::Night, Qt::AlignLeft,
        std::max(e.R - ix - dw - 24 * s, 60.0), 16, "issuer");
    put(-1, date, QPointF(e.R, yc + 0.36 * d), d, 500, QuoteRole::Slate, Qt::AlignRight, 0.3 * e.W, 13, "date");

    double y1 = e.T + hh;
    const QString number = settings.note.trimmed();
    if (!number.isEmpty()) {
        put(-1, number, QPointF(e.R, y1 + 1.3 * d), d, 500, QuoteRole::Slate, Qt::AlignRight, 0.6 * e.W, 13,
            "number");
        y1 += 1.6 * d;
    }
    const double r = y1 + roundHalfAway(14 * s);
    shapeAt(-1, QRectF(e.L, r, e.W, k), QuoteRole::Night, 0);
    // The thin line starts at twice the thickness k of the rule above, since max(6s, 4) = 2 *
    // max(3s, 2). The two therefore stay apart at small scales too.
    shapeAt(-1, QRectF(e.L, r + std::max(6 * s, 4.0), e.W, 1), QuoteRole::Sand, 0);

    double y2 = r + roundHalfAway(34 * s);
    const double H = block(-1, settings.headline, e.L, y2, e.W, rpx(40 * s, 22, 1000), rpx(30 * s, 18, 1000), 800,
                           1.28, 2, QuoteRole::Night, Qt::AlignHCenter, "title");
    // The gap after the title is added only when block reports a height, so a card without a title
    // keeps no blank band there.
    if (H > 0)
        y2 += H + roundHalfAway(30 * s);

    const int p = rpx(32 * s, 20, 64);
    const int small = rpx(20 * s, 14, 1000);
    // The body ends 1.8 counter sizes above the content bottom, which reserves the strip where the
    // page counter is set just below.
    bodyColumn(e.L, e.W, p, rpx(1.62 * p, 1, 1000), y2 + 0.95 * p, e.B - 1.8 * small, QuoteRole::Night);
    layout->counterAt = QPointF(e.R, e.B - 0.22 * small);
    layout->counterPx = small;
    layout->counterRole = QuoteRole::Slate;
    fullPullouts(f.rect, std::min(f.rect.width(), f.rect.height()), f.margin);
}

// Lays out the head from the top and the reactions, rule and posting time from the bottom, then
// fits the body between them. y3 has to be final before bodyColumn is called, because the page
// breaks depend on it.
void Builder::post(const Frame& f)
{
    openCard(f);
    const Edges e(*this, f);
    const double s = f.scale;
    const auto [a, ax, ay, n, t, platform, pwid]
        = posterHead(*this, e.L, e.T, roundHalfAway(42 * s), rpx(34 * s, 20, 1000), rpx(24 * s, 15, 1000));
    const double X = e.L + 2 * a + roundHalfAway(22 * s);
    if (settings.hideAccount) {
        // With the account hidden a plain bar takes the place of the name, and the verified badge
        // and the handle are left out too, as they sit in the other branch.
        shapeAt(-1, QRectF(X, ay - n, 4.2 * n, 0.9 * n), QuoteRole::CardInk2Soft, 0.2 * n);
    } else {
        // Only 0.8 of the room up to the platform is offered to the name, so that the badge placed
        // after its returned width aw has space left.
        const double aw = put(-1, snsName(settings, people), QPointF(X, ay - 0.12 * n), n, 800, QuoteRole::CardInk,
                              Qt::AlignLeft, 0.8 * (e.R - X - pwid), 18, "account");
        if (settings.verified)
            picture(0, QuotePictureKind::VerifiedBadge, QPointF(X + aw + 0.6 * n, ay - 0.46 * n), 0.42 * n, 0, false);
        put(-1, settings.handle.trimmed(), QPointF(X, ay + 1.15 * t), t, 500, QuoteRole::CardInk2, Qt::AlignLeft,
            e.R - X - pwid - 20 * s, 13, "account");
    }
    put(-1, platform, QPointF(e.R, e.T + t), t, 600, QuoteRole::CardInk2, Qt::AlignRight, 0.3 * e.W, 13, "platform");

    const int r = rpx(24 * s, 15, 1000);
    const double q = roundHalfAway(1.2 * r);
    const double yb = e.B - 0.3 * r;
    const QuoteIcon icons[] = {QuoteIcon::Comment, QuoteIcon::Repost, QuoteIcon::Heart, QuoteIcon::Chart};
    // Each reaction owns a quarter of the width: with 800 units the icons start at 0, 200, 400 and
    // 600. The note supplies the figures by position, in the order of icons, so "12|3" gives
    // comments and reposts, and the last two icons stand without a figure.
    for (int i = 0; i < 4; ++i) {
        const double xi = e.L + i * e.W / 4;
        icon(-1, icons[i], QRectF(xi, yb - 0.82 * q, q, q), QuoteRole::CardInk2);
        put(-1, partOf(settings.note, i), QPointF(xi + q + 10 * s, yb), r, 500, QuoteRole::CardInk2, Qt::AlignLeft,
            e.W / 4 - q - 20 * s, 12, "reactions");
    }
    const double yd = yb - q - roundHalfAway(18 * s);
    shapeAt(-1, QRectF(e.L, yd, e.W, 2), QuoteRole::CardRule, 0);
    double y3 = yd - roundHalfAway(18 * s);
    const QString posted = settings.posted.trimmed();
    // The posting time takes 1.6 t from the foot of the body; without one the body reaches down to
    // y3 as it is.
    if (!posted.isEmpty()) {
        put(-1, posted, QPointF(e.L, y3 - 0.24 * t), t, 500, QuoteRole::CardInk2, Qt::AlignLeft, e.W, 13, "posted");
        y3 -= 1.6 * t;
    }
    const int p = rpx(40 * s, 24, 72);
    bodyColumn(e.L, e.W, p, rpx(1.42 * p, 1, 1000), ay + a + roundHalfAway(30 * s) + 0.95 * p, y3,
               QuoteRole::CardInk);
    layout->counterAt = QPointF(e.R, yd - roundHalfAway(14 * s) - 0.24 * t);
    layout->counterPx = t;
    fullPullouts(f.rect, std::min(f.rect.width(), f.rect.height()), f.margin);
}

// Places the square photo beside the text on wide cards and between head and icons on narrow ones.
// Its size is settled at two different points for that reason: before the head when X depends on
// it, after the head when its top depends on yh.
void Builder::photoPost(const Frame& f)
{
    openCard(f);
    const Edges e(*this, f);
    const double s = f.scale;
    double ps = 0, photoX = e.L, photoY = e.T, X = e.L;
    if (!f.narrow) {
        // The square is limited by both directions: a width of 1000 and a height of 500 give
        // min(560, 500) = 500. If the width share wins, the photo is centred vertically in the
        // space left over.
        ps = std::min(0.56 * e.W, e.B - e.T);
        photoY = e.T + (e.B - e.T - ps) / 2;
        X = e.L + ps + roundHalfAway(40 * s);
    }
    const auto [a, ax, ay, n, t, platform, pwid]
        = posterHead(*this, X, e.T, roundHalfAway(30 * s), rpx(30 * s, 18, 1000), rpx(22 * s, 14, 1000));
    const double N = ax + a + roundHalfAway(16 * s);
    if (settings.hideAccount) {
        shapeAt(-1, QRectF(N, ay - 0.62 * n, 4.2 * n, 0.9 * n), QuoteRole::CardInk2Soft, 0.2 * n);
    } else {
        const double aw = put(-1, snsName(settings, people), QPointF(N, ay + 0.36 * n), n, 800, QuoteRole::CardInk,
                              Qt::AlignLeft, 0.85 * (e.R - N - pwid), 16, "account");
        if (settings.verified)
            picture(0, QuotePictureKind::VerifiedBadge, QPointF(N + aw + 0.62 * n, ay), 0.42 * n, 0, false);
    }
    put(-1, platform, QPointF(e.R, ay + 0.36 * t), t, 600, QuoteRole::CardInk2, Qt::AlignRight, 0.32 * (e.R - X), 12,
        "platform");

    const double yh = ay + a + roundHalfAway(20 * s);
    double yi = yh;
    if (f.narrow) {
        // At most 0.55 of the height under the head goes to the photo, which leaves the rest for
        // icons, likes and text. It is centred across the column, and yi moves below it so that
        // the icon row follows.
        ps = std::min(0.55 * (e.B - yh), e.R - X);
        photoX = X + (e.R - X - ps) / 2;
        photoY = yh;
        yi = yh + ps + roundHalfAway(18 * s);
    }
    boxedPicture(*this, QuotePictureKind::Image, QRectF(photoX, photoY, ps, ps), std::max(8 * s, 3.0), 0);
    const double q = roundHalfAway(34 * s);
    icon(-1, QuoteIcon::Heart, QRectF(X, yi, q, q), QuoteRole::CardInk);
    icon(-1, QuoteIcon::Comment, QRectF(X + 1.5 * q, yi, q, q), QuoteRole::CardInk);
    icon(-1, QuoteIcon::Share, QRectF(X + 3 * q, yi, q, q), QuoteRole::CardInk);
    icon(-1, QuoteIcon::Bookmark, QRectF(e.R - q, yi, q, q), QuoteRole::CardInk);

    double y4 = yi + q + roundHalfAway(16 * s);
    const QString likes = settings.note.trimmed();
    // Without likes the row is skipped and the body moves up by 1.6 l.
    if (!likes.isEmpty()) {
        const int l = rpx(26 * s, 15, 1000);
        put(-1, likes, QPointF(X, y4 + 0.92 * l), l, 800, QuoteRole::CardInk, Qt::AlignLeft, e.R - X, 13, "likes");
        y4 += 1.6 * l;
    }
    double bottom = e.B;
    const QString posted = settings.posted.trimmed();
    if (!posted.isEmpty()) {
        put(-1, posted, QPointF(X, e.B - 0.24 * t), t, 500, QuoteRole::CardInk2, Qt::AlignLeft, e.R - X, 12, "posted");
        bottom = e.B - 1.6 * t;
    }
    const int p = rpx(30 * s, 18, 60);
    bodyColumn(X, e.R - X, p, rpx(1.45 * p, 1, 1000), y4 + roundHalfAway(6 * s) + 0.95 * p, bottom,
               QuoteRole::CardInk);
    layout->counterAt = QPointF(e.R, e.B - 0.24 * t);
    layout->counterPx = t;
}

// Measures each comment before drawing it and starts a new page when it would cross the footer.
// Each page begins again at G0, so comments of different pages share the same coordinates and are
// told apart by their item index and the page's item list.
void Builder::comments(const Frame& f)
{
    openCard(f);
    const Edges e(*this, f);
    const double s = f.scale;
    const int l = rpx(22 * s, 14, 1000);
    double c = e.T;
    const QString title = settings.headline.trimmed();
    if (!title.isEmpty()) {
        put(-1, title, QPointF(e.L, c + 0.92 * l), l, 500, QuoteRole::CardInk2, Qt::AlignLeft, e.W, 12, "title");
        c += 1.6 * l;
    }
    const int u = rpx(32 * s, 18, 1000);
    const QString count = settings.note.trimmed();
    const QString heading = count.isEmpty() ? QStringLiteral("댓글") : QStringLiteral("댓글 ") + count;
    put(-1, heading, QPointF(e.L, c + 0.92 * u), u, 800, QuoteRole::CardInk, Qt::AlignLeft, e.W, 16, "title");
    c += 1.35 * u + roundHalfAway(14 * s);
    shapeAt(-1, QRectF(e.L, c, e.W, 2), QuoteRole::CardRule, 0);
    // The footer is laid out before the comments because its top edge fb is the limit that decides
    // the page breaks.
    const double fb = footer(f, sourceLine(settings, QStringLiteral("출처")), QString(), QuoteRole::CardInk2);

    const QList<QuoteItem> items = shownItems();
    const int a = rpx(24 * s, 14, 1000);
    const int q = rpx(30 * s, 18, 1000);
    const int qMin = rpx(24 * s, 16, 1000);
    const int k = rpx(22 * s, 13, 1000);
    const double r = roundHalfAway(26 * s);
    const double X = e.L + 2 * r + roundHalfAway(20 * s);
    const double D = e.R - X;
    const double z = roundHalfAway(1.25 * k);
    const double G0 = c + roundHalfAway(24 * s);
    double g = G0;
    QuotePage page;
    for (int i = 0; i < items.size(); ++i) {
        const QuoteItem& item = items.at(i);
        // The height of one comment: name row, text and likes row. The arguments of blockHeight
        // must match those of the block call further down, or the page break would be decided on a
        // height other than the one drawn.
        const double eh = 1.5 * a + blockHeight(item.text, D, q, qMin, 500, 1.4, 4) + 1.9 * k;
        // A page is closed only if it already holds a comment. One that is too tall for a whole
        // page is therefore drawn alone and flagged below, rather than leaving an empty page
        // before it.
        if (g + eh > fb && !page.items.isEmpty()) {
            layout->pages.append(page);
            page = QuotePage();
            page.start = i;
            g = G0;
        }
        if (g + eh > fb + 0.5)
            flag("items");
        picture(0, QuotePictureKind::Avatar, QPointF(e.L + r, g + r), r, i, settings.hideAccount);
        // picture() takes no item number, so it is set on the entry just appended. This has to
        // stay directly after the call.
        layout->pictures.last().item = i;
        const double nb = g + 0.95 * a;
        const QString label = item.label.trimmed();
        // 4 * a is the width of the bar drawn for a hidden name, so the time starts after the bar
        // in that case and after the measured name otherwise.
        double nw = 4 * a;
        if (settings.hideAccount)
            shapeAt(i, QRectF(X, nb - 0.82 * a, 4 * a, 0.95 * a), QuoteRole::CardInk2Soft, 0.2 * a);
        else
            nw = put(i, label, QPointF(X, nb), a, 700, QuoteRole::CardInk, Qt::AlignLeft, 0.6 * D, 12, "name");
        put(i, item.note.trimmed(), QPointF(X + nw + roundHalfAway(14 * s), nb), a, 500, QuoteRole::CardInk2,
            Qt::AlignLeft, std::max(D - nw - 14 * s, 40.0), 12, "time");
        const double H = block(i, item.text, X, g + 1.5 * a, D, q, qMin, 500, 1.4, 4, QuoteRole::CardInk,
                               Qt::AlignLeft, "comment");
        // The likes row starts 0.6 k below the text and its icon is about 1.25 k high, together
        // 1.85 k, which fits in the 1.9 k counted in eh.
        const double ly = g + 1.5 * a + H + 0.6 * k;
        icon(i, QuoteIcon::ThumbsUp, QRectF(X, ly, z, z), QuoteRole::CardInk2);
        put(i, item.value.trimmed(), QPointF(X + z + roundHalfAway(10 * s), ly + 0.8 * z), k, 500,
            QuoteRole::CardInk2, Qt::AlignLeft, 0.5 * D, 12, "likes");
        page.items.append(i);
        page.chars += int(label.size() + item.text.trimmed().size());
        g += eh + r;
    }
    // Pages are appended in the loop only when the next one begins, so the last page is still
    // pending here. With no comments this appends one page without items.
    closeCard(*layout, page, QRectF(e.L, G0, e.W, fb - G0));
    // This is the baseline of the heading, worked out again because c has since moved on past the
    // rule: the heading starts 1.6 l lower when there is a title above it.
    layout->counterAt = QPointF(e.R, e.T + 0.92 * u + (title.isEmpty() ? 0.0 : 1.6 * l));
    layout->counterPx = l;
}

// Fixes the header band and the input bar first, then fills the space between them with bubbles,
// page by page. A bubble's size comes from its fitted text, so the fitting has to precede the page
// break test.
void Builder::chat(const Frame& f)
{
    openCard(f);
    const Edges e(*this, f);
    const double s = f.scale;
    const double m = f.margin;
    const QRectF& card = f.rect;
    const double hb = roundHalfAway(std::max(92 * s, 56.0));
    shapeAt(-1, QRectF(card.x(), card.y(), card.width(), hb), QuoteRole::CardTint, -1);
    // The lower half of the band is painted over with radius 0, which leaves the band's bottom
    // edge with square corners where it meets the chat.
    shapeAt(-1, QRectF(card.x(), card.y() + hb / 2, card.width(), hb / 2), QuoteRole::CardTint, 0);
    const double cy = card.y() + hb / 2;

    const double t = roundHalfAway(30 * s);
    icon(-1, QuoteIcon::Back, QRectF(card.x() + 0.6 * m, cy - t / 2, t, t), QuoteRole::CardInk);
    icon(-1, QuoteIcon::More, QRectF(card.right() - 0.6 * m - t, cy - t / 2, t, t), QuoteRole::CardInk);
    const double v = roundHalfAway(24 * s);
    const double avatarX = card.x() + 0.6 * m + t + roundHalfAway(16 * s) + v;
    picture(0, QuotePictureKind::Avatar, QPointF(avatarX, cy), v, 0, settings.hideAccount);

    const QString source = sourceLine(settings, QStringLiteral("제공"));
    const int fs = rpx(20 * s, 13, 1000);
    // The same cap of 0.42 of the width is passed to put, so the account name is kept clear of the
    // source by no more than the source can use.
    const double sw = source.isEmpty() ? 0.0 : std::min(measurer.advance(source, fs, 500, 0.0), 0.42 * e.W);
    const double sourceRight = card.right() - 0.6 * m - t - roundHalfAway(18 * s);
    put(-1, source, QPointF(sourceRight, cy + 0.36 * fs), fs, 500, QuoteRole::CardInk2, Qt::AlignRight, 0.42 * e.W, 11,
        "source");
    const int n = rpx(30 * s, 17, 1000);
    const double ax = avatarX + v + roundHalfAway(14 * s);
    if (settings.hideAccount)
        shapeAt(-1, QRectF(ax, cy - 0.5 * n, 4 * n, n), QuoteRole::CardInk2Soft, 0.2 * n);
    else
        put(-1, settings.account.trimmed(), QPointF(ax, cy + 0.36 * n), n, 800, QuoteRole::CardInk, Qt::AlignLeft,
            std::max(sourceRight - sw - ax - 20 * s, 40.0), 14, "account");

    const double ib = roundHalfAway(std::max(58 * s, 36.0));
    const double N = e.B - ib + 0.4 * m;
    shapeAt(-1, QRectF(e.L, N, e.W, ib), QuoteRole::CardTint, ib / 2);

    const QList<QuoteItem> items = shownItems();
    const int p0 = rpx(30 * s, 18, 1000);
    const int pMin = rpx(24 * s, 15, 1000);
    const int te = rpx(18 * s, 12, 1000);
    const double pd = roundHalfAway(22 * s);
    const double vi = roundHalfAway(14 * s);
    // The padding is taken off before fitting, so the whole bubble keeps to its share. With a
    // width of 700 and pd 22 a wide card allows 462 - 44 = 418 for the text.
    const double MW = e.W * (f.narrow ? 0.8 : 0.66) - 2 * pd;
    const double G0 = card.y() + hb + roundHalfAway(26 * s);
    const double LB = N - pd;
    double g = G0;
    QuotePage page;
    for (int i = 0; i < items.size(); ++i) {
        const QuoteItem& item = items.at(i);
        const FitResult fitted = fitBlock(item.text.trimmed(), MW, p0, pMin, 500, 8, measurer);
        if (fitted.overflow)
            flag("bubble");
        const int p = fitted.size > 0 ? fitted.size : p0;
        // At least one line is counted, so a message without text still gets a bubble of normal
        // height.
        const int lines = std::max(int(fitted.lines.size()), 1);
        const int step = roundHalfAway(1.36 * p);
        // Three lines at p 30 with vi 14 have a step of 41 and give 35.4 + 2 * 41 + 28 = 145.4.
        const double bh = 1.18 * p + (lines - 1) * step + 2 * vi;
        const double bw = fitted.widest() * fitted.scale + 2 * pd;
        // Messages from the same side as the one before stand closer together than those where the
        // side changes. The first message has no gap, and the gap is dropped again when a message
        // opens a new page.
        double gap = i == 0 ? 0.0 : (item.side == items.at(i - 1).side ? 12 * s : 26 * s);
        if (g + gap + bh > LB && !page.items.isEmpty()) {
            layout->pages.append(page);
            page = QuotePage();
            page.start = i;
            g = G0;
            gap = 0.0;
        }
        const double top = g + gap;
        g = top + bh;
        if (LB + 0.5 < g)
            flag("items");
        const bool own = item.side == 1;
        const double bx = own ? e.R - bw : e.L;
        const QuoteRole role = own ? QuoteRole::Accent : QuoteRole::CardShade;
        const QuoteRole ink = own ? QuoteRole::AccentInk : QuoteRole::CardInk;
        shapeAt(i, QRectF(bx, top, bw, bh), role, pd);
        // A small square with radius 0 covers the rounded top corner on the bubble's outer side:
        // right for side 1, left for the others.
        shapeAt(i, QRectF(own ? e.R - pd : e.L, top, pd, pd), role, 0);
        // The lines go straight into the layout instead of through put, because fitBlock has
        // already broken and sized them. All of them share its scale, the one used for the
        // bubble's width.
        for (int j = 0; j < fitted.lines.size(); ++j) {
            QuoteText run;
            run.text = fitted.lines.at(j);
            run.x = bx + pd;
            run.y = top + vi + 0.92 * p + j * step;
            run.px = p;
            run.weight = 500;
            run.scale = fitted.scale;
            run.role = ink;
            run.item = i;
            layout->texts.append(run);
        }
        const QString time = item.note.trimmed();
        const double room = (own ? bx - e.L : e.R - (e.L + bw)) - 10 * s;
        // The time stands in the free space beside the bubble, level with its foot, and is left
        // out when that space is not wider than twice its text size. With a width of 800, a bubble
        // of 500 and s = 1 the room is 290.
        if (!time.isEmpty() && room > 2 * te) {
            const double tx = own ? bx - roundHalfAway(10 * s) : e.L + bw + roundHalfAway(10 * s);
            put(i, time, QPointF(tx, g - 0.3 * te), te, 500, QuoteRole::CardInk2,
                own ? Qt::AlignRight : Qt::AlignLeft, room, 10, "time");
        }
        page.items.append(i);
        page.chars += int(item.text.trimmed().size());
    }
    closeCard(*layout, page, QRectF(e.L, G0, e.W, LB - G0));
    layout->counterAt = QPointF(e.R - ib / 2, N + ib / 2 + 0.36 * fs);
    layout->counterPx = fs;
}

// Divides the content into equal cells, stacked or side by side, and in each one shrinks the
// number until number, label, note and caption fit. All cells go on one page.
void Builder::number(const Frame& f)
{
    const auto [top, bottom] = openContent(*this, f, false, QString(), QStringLiteral("출처"), QString());
    const Edges e(*this, f);
    const double s = f.scale;
    const QList<QuoteItem> items = shownItems();
    const int count = int(items.size());
    const bool stacked = f.narrow && count > 1;
    const double G = roundHalfAway(40 * s);
    // Keeps the divisor at 1 or more when there are no items.
    const int nc = std::max(count, 1);
    const double K = bottom - top;

    const int a = rpx(30 * s, 16, 1000);
    const int c = rpx(32 * s, 18, 1000);
    const int cMin = rpx(24 * s, 15, 1000);
    const int k = rpx(26 * s, 14, 1000);
    const int nMin = rpx(60 * s, 30, 1000);
    QuotePage page;
    for (int i = 0; i < count; ++i) {
        const QuoteItem& item = items.at(i);
        double x, ew, et, eh;
        if (stacked) {
            x = e.L;
            ew = e.W;
            // The gap G is added before dividing and taken off each cell, so that the cells and
            // the gaps between them fill K exactly. With K 460, G 40 and two cells the step is
            // 250: the cells run from 0 to 210 and from 250 to 460. The columns below do the same
            // with the width.
            et = top + i * (K + G) / nc;
            eh = (K + G) / nc - G;
            if (i > 0)
                shapeAt(i, QRectF(e.L + 0.1 * e.W, et - G / 2 - 1, 0.8 * e.W, 2), QuoteRole::CardRule, 0);
        } else {
            x = e.L + i * (e.W + G) / nc;
            ew = (e.W + G) / nc - G;
            et = top;
            eh = K;
            if (i > 0)
                shapeAt(i, QRectF(x - G / 2 - 1, top + 0.1 * K, 2, 0.8 * K), QuoteRole::CardRule, 0);
        }
        const QString label = item.label.trimmed();
        const QString value = item.value.trimmed();
        const QString unit = item.unit.trimmed();
        const QString note = item.note.trimmed();
        const QString caption = item.text.trimmed();
        const double captionHeight = blockHeight(caption, ew, c, cMin, 500, 1.38, 3);
        int size = rpx(s * (count == 1 ? 176 : 136), 40, 1000);
        const auto unitSize = [](int N) { return std::max(roundHalfAway(0.42 * N), 14); };
        const auto valueWidth = [&](int N) { return measurer.advance(value, N, 800, -2.0); };
        const auto numberWidth = [&](int N) {
            // Value and unit are measured with the same spacing, -2.0 and 0.0, that their text
            // runs carry below; the unit is set at 0.42 of the number size.
            return valueWidth(N)
                + (unit.isEmpty() ? 0.0 : 0.06 * N + measurer.advance(unit, unitSize(N), 800, 0.0));
        };
        // These parts mirror the steps taken while drawing: 1.55 a after the label, 2 k for the
        // note and 14 * s before the caption. A change to one of those steps has to be made here
        // as well.
        const auto entryHeight = [&](int N) {
            return 1.04 * N + (label.isEmpty() ? 0.0 : 1.55 * a) + (note.isEmpty() ? 0.0 : 2.0 * k) + 14 * s
                + captionHeight;
        };
        // Tries sizes in steps of 2 and stops at the first that fits both ways, or once the size
        // is no longer above nMin.
        while (size > nMin) {
            if (numberWidth(size) <= ew && entryHeight(size) <= eh)
                break;
            size -= 2;
        }
        // The entry is centred in its cell, but never starts above it. One that is too tall thus
        // runs out at the foot, where the next test flags it.
        double q = std::max(et, et + eh / 2 - entryHeight(size) / 2);
        if (q + entryHeight(size) > et + eh + 0.5)
            flag("number");
        const double cx = x + ew / 2;
        if (!label.isEmpty()) {
            put(i, label, QPointF(cx, q + 0.95 * a), a, 700, QuoteRole::CardInk2, Qt::AlignHCenter, ew, 13, "label");
            q += 1.55 * a;
        }
        const double NW = numberWidth(size);
        // If the smallest size is still too wide, the run is narrowed to no less than 0.92. A
        // width of 500 in a cell of 480 gives 0.96 and fits; 600 stops at 0.92, still 552 wide,
        // and is flagged.
        const double squeeze = NW > ew ? std::max(ew / NW, 0.92) : 1.0;
        if (NW * squeeze > ew + 0.5)
            flag("number");
        QuoteText run;
        run.text = value;
        run.x = cx - NW * squeeze / 2;
        run.y = q + 0.86 * size;
        run.px = size;
        run.weight = 800;
        run.spacing = -2.0;
        run.scale = squeeze;
        run.role = QuoteRole::CardAccentText;
        run.item = i;
        layout->texts.append(run);
        if (!unit.isEmpty()) {
            // The copy keeps the number's baseline, weight, squeeze, colour and item, so the two
            // read as one figure. The offset is squeezed as well, since the value before it is
            // drawn narrower.
            QuoteText unitRun = run;
            unitRun.text = unit;
            unitRun.x = run.x + (valueWidth(size) + 0.06 * size) * squeeze;
            unitRun.px = unitSize(size);
            unitRun.spacing = 0.0;
            layout->texts.append(unitRun);
        }
        double captionTop = q + 1.04 * size;
        if (!note.isEmpty()) {
            const double ny = q + 1.04 * size;
            const double pw = std::min(measurer.advance(note, k, 700, 0.0) + 1.3 * k, ew);
            const double ph = roundHalfAway(1.6 * k);
            shapeAt(i, QRectF(cx - pw / 2, ny + 0.15 * k, pw, ph), QuoteRole::Accent, ph / 2).stroke
                = std::max(2.5 * s, 1.5);
            put(i, note, QPointF(cx, ny + 0.15 * k + ph / 2 + 0.36 * k), k, 700, QuoteRole::CardAccentText,
                Qt::AlignHCenter, pw - 1.3 * k, 11, "note");
            captionTop += 2 * k;
        }
        block(i, caption, x, captionTop + 14 * s, ew, c, cMin, 500, 1.38, 3, QuoteRole::CardInk, Qt::AlignHCenter,
              "caption");
        page.items.append(i);
        page.chars += int(label.size() + value.size() + caption.size());
    }
    closeCard(*layout, page, QRectF(e.L, top, e.W, bottom - top));
}

} // namespace tolv::news::quotelayout
