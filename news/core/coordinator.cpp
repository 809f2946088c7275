/*
 * Gathers what is on air on a bus into an OnAirState, turns that state into one RegionMap, and
 * moves the shown map towards each new one. The claim functions run first and write into the
 * shared state, where inputs added later replace widths, rows and placements set earlier.
 * coordinate then works from the outer edges inwards: ticker, bottom line, top band, headline,
 * sign window, and last what must give way to them, so its steps depend on their order. The
 * director keeps the start, the target and the map of the moment, and computes each step from the
 * first two.
 */
#include "news/core/coordinator.h"

#include "engine/model/inputitem.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/newslook.h"

#include <algorithm>
#include <optional>

namespace tolv::news {

namespace {

// The whole reference frame: it clips a custom sign window and serves as the box of the
// placeholder name tag.
const QRectF kFrame(0.0, 0.0, kReferenceWidth, kReferenceHeight);

// Sets a region's place, visibility and layer; visible regions show fully.
void place(Region& region, const QRectF& rect, bool visible, int layer)
{
    region.rect = rect;
    region.visible = visible;
    region.layer = layer;
    region.opacity = visible ? 1.0 : 0.0;
}

// The half-open vertical spans [a.y, a.bottom) and [y, y + h) meet.
bool overlapsVertically(const QRectF& a, double y, double h)
{
    // Both comparisons are strict, so spans that merely touch do not meet: with a from 100 to 200,
    // y = 200 gives false and y = 199 gives true.
    return a.y() < y + h && y < a.y() + a.height();
}

// Rectangles that share just an edge do not meet, on either axis, so an element may rest directly
// against another without being moved or cut.
bool meets(const QRectF& a, const QRectF& b)
{
    return a.x() < b.x() + b.width() && b.x() < a.x() + a.width() && overlapsVertically(a, b.y(), b.height());
}

bool hasArea(const QRectF& r)
{
    return r.width() > 0.0 && r.height() > 0.0;
}

// The union of the visible regions' rectangles; empty when none shows.
QRectF visibleUnion(std::initializer_list<const Region*> regions)
{
    // The first visible rectangle is taken as it is, so the empty start value does not enter the
    // union. Naming the same region twice in the list is harmless.
    QRectF all;
    bool any = false;
    for (const Region* region : regions) {
        if (!region->visible)
            continue;
        all = any ? all.united(region->rect) : region->rect;
        any = true;
    }
    return all;
}

} // namespace

void addInputClaims(const InputItem& input, const ClaimContext& context, OnAirState& state)
{
    if (context.weight <= 0.0)
        return;
    // Layout claims are independent of the input's type: a news bar with a layout preset adds both
    // its boxes and its bar claims.
    if (!input.news.layout.preset.isEmpty()) {
        QList<Claim> claims = layoutClaims(input);
        // Layout rectangles are in full-frame pixels and are scaled into the input's place. With a
        // context rectangle of (960, 0, 960, 540) both factors are 0.5, so a box (100, 200, 400,
        // 300) becomes (1010, 100, 200, 150). A rectangle without area leaves the claims unscaled.
        if (!context.fullFrame && context.rect.width() > 0.0 && context.rect.height() > 0.0) {
            const double sx = context.rect.width() / kReferenceWidth;
            const double sy = context.rect.height() / kReferenceHeight;
            for (Claim& claim : claims) {
                const QRectF r = claim.rect;
                claim.rect = QRectF(context.rect.x() + r.x() * sx, context.rect.y() + r.y() * sy, r.width() * sx,
                                    r.height() * sy);
                claim.nameTagWidth *= sx;
            }
        }
        state.claims += claims;
    }
    if (input.type == InputType::NewsBar)
        addNewsBarClaims(input, context, state);
    else if (input.type == InputType::Quote)
        addQuoteClaims(input, context, state);
}

void addNewsBarClaims(const InputItem& input, const ClaimContext& context, OnAirState& state)
{
    const NewsBarSettings& bar = input.newsBar;
    // Placement and row travel with the ticker and are plain assignments, so of several bars with
    // a ticker the last one added decides where it goes.
    if (bar.partTicker) {
        state.ticker = true;
        state.tickerAttached = bar.placement == HeadlinePlacement::Attached;
        state.tickerRow = bar.row;
    }
    // Each element of the top band is claimed by its content: blank text leaves the flag and the
    // width as they were, so another input's claim survives.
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
    // The null test must stay before the read of approved, as currentItem may yield no headline.
    // Line counts above 2 are claimed as 2, the tallest form coordinate lays out.
    if (bar.partHeadline && bar.headlineIn && current && (current->approved || !context.program)) {
        state.headline = bar.headlineLines > 1 ? 2 : 1;
        state.headlinePlacement = bar.placement;
        state.headlineRow = bar.row;
    }
    // These two flags are set but not cleared here, so one bar that asks is enough, whatever bars
    // come after it.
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
        // box stays -1 and the name tag and source label stay off. coordinate still makes an
        // invisible region for both, which keeps its three per-claim lists aligned with the
        // claims.
        claim.rect = context.rect;
        claim.role = BoxRole::Material;
        claim.style = BoxStyle::Card;
        claim.textBox = true;
        claim.input = input.key;
        state.claims.append(claim);
    }
    // stepIndex counts from 0: with 3 steps, index 1 still has pages left (2 < 3) and index 2 has
    // none. A quote on the preview leaves the flag alone.
    if (context.program && input.quote.stepIndex + 1 < input.quote.stepCount)
        state.quoteMorePages = true;
}

const QStringList& placeholderNames()
{
    // Built once and returned by reference. The names must match the branches of
    // addPlaceholderClaims, which passes over a name it does not know without any sign.
    static const QStringList names{
        QStringLiteral("headline1"), QStringLiteral("headline2"), QStringLiteral("caption1"),
        QStringLiteral("caption2"),  QStringLiteral("livecaption"), QStringLiteral("ticker"),
        QStringLiteral("nametag"),   QStringLiteral("comment"),   QStringLiteral("quote"),
        QStringLiteral("topic"),     QStringLiteral("bug"),       QStringLiteral("breaking")};
    return names;
}

void addPlaceholderClaims(const QStringList& names, OnAirState& state)
{
    // Names are applied in list order, so with both "headline1" and "headline2" the later one sets
    // the line count. Placement, rows and widths keep what the state already holds.
    for (const QString& raw : names) {
        const QString name = raw.trimmed().toLower();
        if (name == QLatin1String("headline1")) {
            state.headline = 1;
        } else if (name == QLatin1String("headline2")) {
            state.headline = 2;
        } else if (name == QLatin1String("caption1") || name == QLatin1String("caption2")) {
            state.caption = true;
            state.captionLines = name == QLatin1String("caption1") ? 1 : 2;
        } else if (name == QLatin1String("livecaption")) {
            state.liveCaption = true;
        } else if (name == QLatin1String("ticker")) {
            state.ticker = true;
        } else if (name == QLatin1String("nametag")) {
            Claim claim;
            // With the whole frame as its box and the default role and style, the tag lands at x =
            // 96 with its bottom 16 above the headline or the bottom line.
            claim.rect = kFrame;
            claim.nameTag = true;
            claim.nameTagWidth = 420.0;
            state.claims.append(claim);
        } else if (name == QLatin1String("comment")) {
            state.comment = true;
        } else if (name == QLatin1String("quote")) {
            state.quote = true;
        } else if (name == QLatin1String("topic")) {
            // The programme bug comes along, so the topic tag is laid out beside it: with the
            // default width of 200 it starts at 96 + 200 + 12 = 308.
            state.programmeBug = true;
            state.topicTag = true;
        } else if (name == QLatin1String("bug")) {
            state.channelBug = true;
        } else if (name == QLatin1String("breaking")) {
            state.breaking = true;
        }
    }
}

QRectF boxLabelRect(const QRectF& box, double width)
{
    // The right edge stays within x = 1824. A box (960, 0, 960, 540) with a 240 label gives
    // min(1904, 1824) - 240 = 1584 and y = 138; a box at y = 200 gives y = 216.
    const double w = std::max(width, 1.0);
    const double x = std::min(box.x() + box.width() - 16.0, 1824.0) - w;
    const double y = box.y() < 128.0 ? 138.0 : box.y() + 16.0;
    return QRectF(x, y, w, 40.0);
}

RegionMap coordinate(const OnAirState& s)
{
    RegionMap map;
    const SafeProfile profile = s.safeProfile;

    // 1. Ticker and floor.
    QRectF tickerRect;
    QRectF floorRect;
    // The rectangles are worked out even when no ticker is on air, because hidden regions keep a
    // place to fade from. An attached ticker takes its row from attachedRects, a free one its band
    // from the safe profile.
    if (s.tickerAttached) {
        const AttachedRects rows = attachedRects(s.tickerRow, profile);
        tickerRect = rows.ticker;
        floorRect = rows.floor;
    } else {
        tickerRect = tickerBand(profile);
        floorRect = tickerFloor(profile);
    }
    place(map.ticker, tickerRect, s.ticker, 8);
    // An attached ticker has a floor where its row leaves one; a free ticker has one in the
    // Broadcast profile alone. Without a ticker the floor is hidden in both cases.
    const bool floorShows = s.tickerAttached ? !floorRect.isEmpty() : profile == SafeProfile::Broadcast;
    place(map.floor, floorRect, s.ticker && floorShows, 8);

    // 2. The bottom line.
    const double B = s.ticker ? tickerRect.y() - 16.0 : bottomLine(profile, false);
    map.bottomLine = B;
    map.breaking = s.breaking;
    map.settled = !s.quoteMorePages;

    // 3 to 6. The top band.
    const double channelW = std::clamp(s.channelBugWidth, 24.0, 480.0);
    place(map.channelBug, QRectF(1824.0 - channelW, 54.0, channelW, 72.0), s.channelBug, 10);
    const double programmeW = std::clamp(s.programmeBugWidth, 24.0, 240.0);
    place(map.programmeBug, QRectF(96.0, 54.0, programmeW, 56.0), s.programmeBug, 10);
    // The topic gets what the two bugs leave. With bugs of 200 and 160 it runs from 308 to 1664 -
    // 24 = 1640, so room is 1332; a measured width above that is cut to it, and 0 takes it whole.
    const double topicLeft = s.programmeBug ? 96.0 + programmeW + 12.0 : 96.0;
    const double topicRight = s.channelBug ? map.channelBug.rect.x() - 24.0 : 1824.0;
    const double room = std::max(topicRight - topicLeft, 0.0);
    const double topicW = s.topicWidth > 0.0 ? std::min(s.topicWidth, room) : room;
    place(map.topicTag, QRectF(topicLeft, 58.0, topicW, 48.0), s.topicTag, 10);
    // An unmeasured label counts as 240 wide. Under a channel bug, which ends at y = 126, the
    // label drops to 138; otherwise it takes the bug's place at 54.
    const double labelW = std::clamp(s.sourceLabelWidth > 0.0 ? s.sourceLabelWidth : 240.0, 40.0, 1728.0);
    place(map.sourceLabel, QRectF(1824.0 - labelW, s.channelBug ? 138.0 : 54.0, labelW, 40.0), s.sourceLabel, 10);

    // 7. Headline facts.
    const bool shown = s.headline != 0 && !(s.quote && s.quoteHidesHeadline);
    const bool anyCaption = s.caption || s.liveCaption;
    const HeadlinePlacement placement = s.headlinePlacement;
    // The Tag placement is left out because that headline already stands at the top, clear of the
    // captions. The other two give up the bottom and show their one-line form instead.
    const bool collapsed = shown && placement != HeadlinePlacement::Tag && anyCaption;
    map.headlineCollapsed = collapsed;
    // Over a ticker the 156 high headline stands directly on the ticker's top edge; without one
    // its own row decides.
    const double attachedY = s.ticker ? tickerRect.y() - 156.0 : attachedRects(s.headlineRow, profile).headline.y();

    // 8. The planned sign window.
    const QSizeF signSize = s.sign.boxSize();
    const double sw = signSize.width();
    const double sh = signSize.height();
    const bool customSign = s.sign.size == SignSize::Custom && s.sign.rect.width() > 0.0 && s.sign.rect.height() > 0.0;
    // The sign window is planned before the headline, since a shrinking headline needs to know it,
    // while the final window may in turn depend on the headline. Taking the anchor from fixed
    // lines breaks that circle.
    const double plannedAnchor = placement == HeadlinePlacement::Attached ? attachedY + 156.0 : B;
    const QRectF planned = customSign ? s.sign.rect : QRectF(1824.0 - sw, plannedAnchor - sh, sw, sh);
    const bool shrink = s.sign.on && s.sign.mode == SignMode::Shrink;

    // 9. The headline.
    const double tagW = std::max(s.sourceLabel ? map.sourceLabel.rect.x() - 120.0 : 1728.0, 200.0);
    // H is the top of whatever occupies the bottom: the bottom line B until a headline visible
    // there raises it. Comment card, quote, name tags and content area are all measured from H, so
    // it must be final before they are placed.
    double H = B;
    bool atBottom = false;
    if (placement == HeadlinePlacement::Tag) {
        place(map.headline, QRectF(96.0, 122.0, tagW, s.headline == 2 ? 112.0 : 64.0), shown, 7);
        place(map.collapsedHeadline, QRectF(96.0, 122.0, tagW, 46.0), false, 7);
    } else {
        QRectF rect;
        if (placement == HeadlinePlacement::Attached) {
            rect = QRectF(0.0, attachedY, 1920.0, 156.0);
        } else {
            // Boxes of style Margins are joined, and when together they span at least 1824 the
            // headline fills the strip beneath them. With their bottom F at 800 and B at 1000 it
            // gets y = 812 and h = 188. Otherwise F is 0 and the headline stands on B with a fixed
            // height.
            QRectF margins;
            bool anyMargins = false;
            for (const Claim& claim : s.claims) {
                if (claim.style != BoxStyle::Margins)
                    continue;
                margins = anyMargins ? margins.united(claim.rect) : claim.rect;
                anyMargins = true;
            }
            const double F = anyMargins && margins.width() >= 1824.0 ? margins.y() + margins.height() : 0.0;
            double y = 0.0;
            double h = 0.0;
            if (F > 0.0) {
                y = F + 12.0;
                h = std::max(B - F - 12.0, 64.0);
            } else {
                h = s.headline == 2 ? 160.0 : 104.0;
                y = B - h;
            }
            double w = 1728.0;
            // The headline is narrowed to end 24 before the planned window: a window at x = 1500
            // gives 1476 - 96 = 1380. The floor of 296 keeps it at least 200 wide even when the
            // window is far to the left.
            if (shrink && overlapsVertically(planned, y, h) && planned.x() < 1824.0
                && planned.x() + planned.width() > 96.0)
                w = std::max(planned.x() - 24.0, 296.0) - 96.0;
            rect = QRectF(96.0, y, w, h);
        }
        // Both forms get their rectangles whichever one shows, so the director can fade one out
        // and the other in at their own places.
        place(map.headline, rect, shown && !collapsed, 7);
        place(map.collapsedHeadline, QRectF(96.0, 122.0, tagW, 46.0), collapsed, 7);
        // True for an attached headline too, but false once it is hidden or collapsed; H then
        // stays at B and the elements above move down.
        atBottom = map.headline.visible;
        if (atBottom)
            H = rect.y();
        // Narrowing alone does not clear a window at the left, so the overlap is also cut out. In
        // Shrink mode the final window equals the planned one, apart from a custom one being
        // clipped to the frame.
        if (atBottom && shrink && placement != HeadlinePlacement::Attached
            && overlapsVertically(planned, rect.y(), rect.height()))
            map.headline.cutouts.append(planned);
    }

    // 10. The sign window.
    std::optional<QRectF> S;
    if (s.sign.on) {
        QRectF rect;
        // A custom window stays where it was set, even in Above mode; nothing but the frame limits
        // it.
        if (customSign) {
            rect = s.sign.rect.intersected(kFrame);
        } else {
            // Above lifts the window to 16 over the headline, and only while a headline shows at
            // the bottom. In every other case the planned anchor holds.
            const double anchor = atBottom && s.sign.mode == SignMode::Above ? H - 16.0 : plannedAnchor;
            rect = QRectF(1824.0 - sw, anchor - sh, sw, sh);
        }
        place(map.sign, rect, true, 9);
        S = rect;
    } else {
        place(map.sign, QRectF(1824.0 - sw, plannedAnchor - sh, sw, sh), false, 9);
    }
    map.signCircle = s.sign.shape == SignShape::Circle;
    // An attached headline keeps its full width in every sign mode, so any overlap is cut out of
    // it. The Shrink cutout skips this placement, which keeps the window from being added twice.
    if (S && placement == HeadlinePlacement::Attached && map.headline.visible && meets(*S, map.headline.rect))
        map.headline.cutouts.append(*S);

    // 11, 12. Captions.
    {
        const double h = s.captionLines < 2 ? 146.0 : 208.0;
        const double y = B - h;
        double x = 240.0;
        double w = 1440.0;
        // 1680 is the right edge of the centred caption (240 + 1440), so a window further right
        // leaves it alone. Otherwise it is centred in the room to the left: a window at x = 1600
        // gives M = 1480, w = 1440 and x = 116.
        if (S && overlapsVertically(*S, y, h) && S->x() < 1680.0) {
            const double M = std::max(S->x() - 120.0, 200.0);
            w = std::min(M, 1440.0);
            x = 96.0 + (M - w) / 2.0;
        }
        place(map.speechCaption, QRectF(x, y, w, h), s.caption, 6);
    }
    {
        const double y = B - 136.0;
        double x = 240.0;
        double w = 1440.0;
        // Unlike the speech caption, this one takes the whole room from x = 96: a window at x =
        // 1600 gives a width of 1480. It is hidden while a speech caption shows, as both rest on
        // B.
        if (S && overlapsVertically(*S, y, 136.0) && S->x() < 1680.0) {
            w = std::max(S->x() - 120.0, 200.0);
            x = 96.0;
        }
        place(map.liveCaption, QRectF(x, y, w, 136.0), s.liveCaption && !s.caption, 6);
    }
    if (S) {
        for (Region* caption : {&map.speechCaption, &map.liveCaption}) {
            if (caption->visible)
                caption->cutouts.append(*S);
        }
    }

    // 13. Comment card.
    {
        // The measured size is held to 100 to 640 by 40 to 160. The card stands 16 above H and
        // yields to either kind of caption.
        const double w = std::clamp(s.commentSize.width(), 100.0, 640.0);
        const double h = std::clamp(s.commentSize.height(), 40.0, 160.0);
        place(map.commentCard, QRectF(96.0, H - 16.0 - h, w, h), s.comment && !anyCaption, 5);
    }

    // 14. Quote area.
    {
        // The quote ends at the higher of two limits: with H = 1000 and the window at y = 700 that
        // is min(684, 976) = 684. The height does not go below 0.
        const double bottom = S && S->y() - 16.0 < H - 24.0 ? S->y() - 16.0 : H - 24.0;
        place(map.quote, QRectF(96.0, 128.0, 1728.0, std::max(bottom - 128.0, 0.0)), s.quote && !anyCaption, 4);
        if (S && map.quote.visible)
            map.quote.cutouts.append(*S);
    }

    // 15. The claims' name tags, source labels and text boxes.
    for (const Claim& c : s.claims) {
        // Each pass appends exactly one tag, one label and one text box, visible or not, so index
        // i in these lists belongs to claim i. Skipping a claim would shift the rest.
        const QRectF& box = c.rect;
        Region tag;
        const double th = c.tallNameTag ? 88.0 : 60.0;
        const double tagRoom = std::max(box.width() - 48.0, 40.0);
        double tw = c.nameTagWidth > 0.0 ? std::min(c.nameTagWidth, tagRoom) : tagRoom;
        double x = 0.0;
        double bottom = 0.0;
        const double boxBottom = box.y() + box.height();
        // Cards and remote boxes carry the tag 16 inside their own corner, whatever the headline
        // does. The other styles keep x at 96 or more and raise the tag to clear the headline.
        if (c.style == BoxStyle::Card || c.role == BoxRole::Remote) {
            x = box.x() + 16.0;
            bottom = boxBottom - 16.0;
            tw = std::min(box.width() - 32.0, tw);
        } else if (c.style == BoxStyle::Margins) {
            x = std::max(box.x() + 24.0, 96.0);
            // The tag rests on the box's lower edge and moves up only when a bottom headline comes
            // within 12 of it.
            bottom = atBottom && H - 12.0 < boxBottom ? H - 12.0 : boxBottom;
        } else {
            x = std::max(box.x() + 24.0, 96.0);
            bottom = std::min(boxBottom, H - 16.0);
        }
        QRectF tagRect(x, bottom - th, tw, th);
        // moveTop keeps the size, so the tag is lifted whole to 16 above the obstacle. The comment
        // card is tested second, against the place the sign window may already have given the tag.
        if (S && meets(*S, tagRect))
            tagRect.moveTop(S->y() - 16.0 - th);
        if (map.commentCard.visible && meets(map.commentCard.rect, tagRect))
            tagRect.moveTop(map.commentCard.rect.y() - 16.0 - th);
        place(tag, tagRect, c.nameTag && !anyCaption && !s.quote, 3);
        if (S && tag.visible)
            tag.cutouts.append(*S);
        map.nameTags.append(tag);

        Region label;
        place(label, boxLabelRect(box, c.sourceLabelWidth > 0.0 ? c.sourceLabelWidth : 240.0), c.sourceLabel, 2);
        map.sourceLabels.append(label);

        Region text;
        QRectF textRect = box;
        // The box is shortened when the window shares some of its columns and its bottom comes
        // closer than 16 to the window's top. A box from y = 200 to 1000 over a window at 700 is
        // cut to 684, a height of 484.
        if (S && S->x() < box.x() + box.width() && box.x() < S->x() + S->width() && boxBottom > S->y() - 16.0)
            textRect.setHeight(std::max(box.y(), S->y() - 16.0) - box.y());
        place(text, textRect, c.textBox, 1);
        if (S && text.visible)
            text.cutouts.append(*S);
        map.textBoxes.append(text);
    }

    // 16. Content area.
    map.contentArea = QRectF(96.0, 128.0, 1728.0, std::max(H - 24.0 - 128.0, 0.0));

    // 17. What the graphics cover.
    const Region* tagHeadline = placement == HeadlinePlacement::Tag ? &map.headline : &map.collapsedHeadline;
    // Outside the Tag placement tagHeadline repeats the collapsed headline, which does not change
    // the union. A bottom headline is thus kept out of the top band.
    const QRectF top = visibleUnion(
        {&map.programmeBug, &map.topicTag, &map.channelBug, &map.sourceLabel, &map.collapsedHeadline, tagHeadline});
    if (hasArea(top))
        map.occupied.append(top);
    const Region* bottomHeadline = atBottom ? &map.headline : &map.ticker;
    const QRectF low = visibleUnion({&map.speechCaption, &map.liveCaption, &map.ticker, &map.floor, bottomHeadline});
    if (hasArea(low)) {
        // Attached graphics claim the full width down to the frame's bottom edge: a band starting
        // at y = 860 is stored as (0, 860, 1920, 220). Other graphics store their plain union.
        const bool attachedHeadline = placement == HeadlinePlacement::Attached && map.headline.visible;
        if (attachedHeadline || (map.ticker.visible && s.tickerAttached)) {
            const double h = kReferenceHeight - low.y();
            if (h > 0.0)
                map.occupied.append(QRectF(0.0, low.y(), kReferenceWidth, h));
        } else {
            map.occupied.append(low);
        }
    }
    if (S)
        map.occupied.append(*S);

    // 18.
    map.signRadius = map.signCircle ? map.sign.rect.width() / 2.0 : 0.0;
    return map;
}

// --- the director -----------------------------------------------------------------

namespace {

QRectF lerp(const QRectF& a, const QRectF& b, double m)
{
    return QRectF(a.x() + (b.x() - a.x()) * m, a.y() + (b.y() - a.y()) * m, a.width() + (b.width() - a.width()) * m,
                  a.height() + (b.height() - a.height()) * m);
}

// Each value runs from 0 at the start to 1 at the end. The default 1 means finished, which is what
// a duration of 0 leaves in place.
struct Progress {
    double move = 1.0;
    double fadeIn = 1.0;
    double fadeOut = 1.0;
};

// Writes c from the fixed ends a and b. Layer and cutouts switch to the target at once; a region
// visible at both ends glides at full opacity, while one that appears or vanishes fades without
// moving.
void stepRegion(Region& c, const Region& a, const Region& b, const Progress& p)
{
    c.layer = b.layer;
    c.cutouts = b.cutouts;
    if (a.visible && b.visible) {
        c.visible = true;
        c.rect = lerp(a.rect, b.rect, p.move);
        c.opacity = 1.0;
    } else if (b.visible) {
        c.visible = true;
        c.rect = b.rect;
        c.opacity = p.fadeIn;
    } else if (a.visible) {
        c.visible = p.fadeOut < 1.0;
        c.rect = a.rect;
        c.opacity = 1.0 - p.fadeOut;
    } else {
        // A region hidden at both ends takes the target's rectangle straight away, ready for the
        // next movement to start from.
        c.visible = false;
        c.rect = b.rect;
        c.opacity = 0.0;
    }
}

void stepList(QList<Region>& c, const QList<Region>& a, const QList<Region>& b, const Progress& p)
{
    // Regions are paired by index, so when the number of claims changes there is nothing to pair
    // and the whole list jumps to the target. The comparison avoids copying it again on later
    // steps.
    if (a.size() != b.size() || c.size() != b.size()) {
        if (c != b)
            c = b;
        return;
    }
    for (qsizetype i = 0; i < b.size(); ++i)
        stepRegion(c[i], a.at(i), b.at(i), p);
}

} // namespace

void GraphicsDirector::setTarget(const RegionMap& map, qint64 now, int moveMs, int fadeMs)
{
    // Compared with the target, not with the map of the moment, so sending the same map repeatedly
    // does not restart a movement in progress.
    if (hasTarget_ && map == to_)
        return;
    moveMs_ = std::max(moveMs, 0);
    fadeMs_ = std::max(fadeMs, 0);
    to_ = map;
    if (!hasTarget_) {
        // The first map shows at once.
        from_ = map;
        current_ = map;
        hasTarget_ = true;
        return;
    }
    // A movement that is interrupted goes on from where it stands.
    from_ = current_;
    start_ = now;
    animating_ = true;
    // The first step is taken here, so fields that switch at once are current on return, and with
    // both durations 0 the movement has already landed.
    update(now);
}

bool GraphicsDirector::update(qint64 now)
{
    if (!animating_)
        return false;
    const double t = double(now - start_);
    Progress p;
    // Fading in runs on the move's duration, and fadeMs_ governs fading out alone. The tests also
    // keep a duration of 0 out of the division.
    if (moveMs_ >= 1) {
        p.move = ease(Ease::InOut, t / moveMs_);
        p.fadeIn = ease(Ease::Out, t / moveMs_);
    }
    if (fadeMs_ >= 1)
        p.fadeOut = ease(Ease::In, t / fadeMs_);

    // Each step is computed afresh from from_ and to_, so uneven or skipped steps do not add up to
    // an error.
    const RegionMap& a = from_;
    const RegionMap& b = to_;
    RegionMap& c = current_;
    auto mix = [&p](double x, double y) { return x + (y - x) * p.move; };
    c.bottomLine = mix(a.bottomLine, b.bottomLine);
    c.contentArea = lerp(a.contentArea, b.contentArea, p.move);
    c.signRadius = mix(a.signRadius, b.signRadius);
    c.signCircle = b.signCircle;
    c.occupied = b.occupied;
    c.headlineCollapsed = b.headlineCollapsed;
    c.breaking = b.breaking;
    c.settled = b.settled;
    // Single regions are stepped through this list of members. A Region added to RegionMap must be
    // entered here too, or it will stand still until the landing step copies the target.
    for (Region RegionMap::*region :
         {&RegionMap::programmeBug, &RegionMap::topicTag, &RegionMap::channelBug, &RegionMap::sourceLabel,
          &RegionMap::headline, &RegionMap::collapsedHeadline, &RegionMap::ticker, &RegionMap::floor,
          &RegionMap::speechCaption, &RegionMap::liveCaption, &RegionMap::sign, &RegionMap::commentCard,
          &RegionMap::quote})
        stepRegion(c.*region, a.*region, b.*region, p);
    stepList(c.nameTags, a.nameTags, b.nameTags, p);
    stepList(c.sourceLabels, a.sourceLabels, b.sourceLabels, p);
    stepList(c.textBoxes, a.textBoxes, b.textBoxes, p);

    // The step that lands on the target moved the map too: it reports the
    // move, so that whoever redraws on moves shows the settled map.
    if (t >= double(std::max(moveMs_, fadeMs_))) {
        // Copying the target makes the end exact, whatever rounding the steps left. The longer
        // duration decides: with 300 and 200 the movement lands at 300.
        current_ = to_;
        animating_ = false;
    }
    return true;
}

void GraphicsDirector::snap()
{
    // Setting all three maps alike leaves no old start behind. Unlike update, this does not report
    // a move, so the caller has to redraw by itself.
    from_ = to_;
    current_ = to_;
    animating_ = false;
}

} // namespace tolv::news
