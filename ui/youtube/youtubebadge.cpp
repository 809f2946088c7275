// The tile badge and tooltip of a YouTube input (youtubeui.h).
#include "youtube/youtubearea.h"
#include "youtube/youtubelink.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "ui/theme/theme.h"
#include "ui/youtube/youtubeui.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tolv::ui::youtubeui {

namespace {

// Turns the state of a YouTube input into a small tile badge, with an extra mark while overlays
// are held back, and into a tooltip. tileBadge gathers the texts in order of preference,
// layoutTileBadge takes the first that fits and places text and mark, and paintTileBadge draws
// that layout. The minimum width and the shown text come from the same badge data and the same
// cached fonts, so paddings and gaps must stay equal in the measuring and the layout code.
const QColor kLive(204, 16, 16);
const QColor kError(255, 45, 61);
const QColor kBuffering(154, 106, 0);
const QColor kHeld(238, 136, 14);
const QColor kDark(0x0b, 0x0d, 0x0f);
// Upper limit in pixels for the text pill and the mark; a taller tile row only centres them.
constexpr int kMaxHeight = 15;

// One translation context for the texts here. Without a translation Qt returns the text as given.
QString tx(const char* text)
{
    return QCoreApplication::translate("YouTubeUi", text);
}

QString heldLabel()
{
    return tx("오버레이 차단");
}

// The badge's 1-based list position: 1 before the first entry, the last
// past the end.
int listPosition(const youtube::Params& params)
{
    const int count = int(params.entries.size());
    // For 10 entries, -1 gives 1, entry 2 gives 3 and entry 12 gives min(12, 9) + 1 = 10.
    return params.entry < 0 ? 1 : std::min(params.entry, count - 1) + 1;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are made
// linear before weighting, because sRGB values do not grow evenly with light.
double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The order of the colours does not matter. Equal colours give 1, black and white 1.05 / 0.05 =
// 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// White or the dark ink on the held mark, whichever reads better.
const QColor& markInk()
{
    // Both colours are constants, so once is enough. White reaches about 2.6 against the orange
    // and the dark ink about 7.6, so the dark ink is used; changing kHeld can turn the choice.
    static const QColor ink = contrast(Qt::white, kHeld) >= contrast(kDark, kHeld) ? QColor(Qt::white) : kDark;
    return ink;
}

// The two badge fonts and their metrics, made once per theme font.
struct BadgeFonts {
    // Member order matters: the metrics are built from the fonts above them and the label width
    // from the bold metrics.
    QFont regular = theme::uiFont(10, false);
    QFont bold = theme::uiFont(10, true);
    QFontMetrics regularMetrics{regular};
    QFontMetrics boldMetrics{bold};
    int heldLabelWidth = boldMetrics.horizontalAdvance(heldLabel());
};

const BadgeFonts& fonts()
{
    static BadgeFonts cached;
    // The regular font stands for both. When the theme font changes, the contents are replaced in
    // place, so a reference from an earlier call then shows the new fonts.
    if (cached.regular != theme::uiFont(10, false))
        cached = BadgeFonts();
    return cached;
}

void drawPill(QPainter& painter, const QRect& rect, const QColor& fill)
{
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    painter.setBrush(fill);
    // The half pixel inset puts the 1 px outline on pixel centres, which keeps it sharp and inside
    // the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

} // namespace

// A default badge, with no text and no mark, means nothing to show. An invalid colour means plain
// text without a pill.
TileBadge tileBadge(const Engine& engine, const InputItem& input)
{
    TileBadge badge;
    if (input.type != InputType::YouTube)
        return badge;
    const youtube::Params& params = input.youtube;
    const youtube::Status& status = params.status;
    QString prefix;
    if (youtube::isList(params))
        prefix = QStringLiteral("%1/%2 · ").arg(listPosition(params)).arg(params.entries.size());

    QStringList candidates;
    // An error comes before everything else: no LIVE, time or overlay mark is added. Negative
    // values get one common text, positive ones show their number.
    if (status.error != 0) {
        candidates << (status.error < 0 ? tx("연결 안 됨") : tx("오류 %1").arg(status.error));
        badge.colour = kError;
    } else {
        // The hint alone is enough, so LIVE can show before the player's status says so.
        if (status.live || params.liveHint) {
            candidates << QStringLiteral("LIVE");
            badge.colour = kLive;
            badge.live = true;
        }
        if (status.buffering) {
            // A live stream keeps its red colour and LIVE stays first. The longer text goes in
            // front, so LIVE alone remains as the shorter choice.
            if (!candidates.isEmpty())
                candidates.prepend(candidates.first() + QStringLiteral(" · ") + tx("버퍼링"));
            else
                candidates << tx("버퍼링");
            if (!badge.live)
                badge.colour = kBuffering;
        } else if (!badge.live) {
            // The position alone is the fallback for a narrow tile. A ready player without a
            // duration gets no text of its own, only the list position if it is in a list.
            if (input.duration > 0) {
                const QString position = youtube::formatTime(input.position);
                candidates << position + QStringLiteral(" / ") + youtube::formatTime(input.duration) << position;
            } else if (!status.ready) {
                candidates << tx("불러오는 중");
            }
        }
        badge.overlaysHidden = overlaysHidden(engine, input);
    }

    if (!prefix.isEmpty()) {
        // Cuts the three characters " · " off the end, so "3/10 · " becomes "3/10".
        const QString bare = prefix.chopped(3);
        if (candidates.isEmpty()) {
            candidates << bare;
        } else {
            // Copied before the loop puts the prefix on the candidates. At 3 of 10 with "A / B"
            // and "A", the order becomes "3/10 · A / B", "3/10 · A", "3/10·A", "A".
            const QString last = candidates.last();
            for (QString& candidate : candidates)
                candidate.prepend(prefix);
            candidates << bare + QStringLiteral("·") + last << last;
        }
    }
    if (!candidates.isEmpty()) {
        badge.text = candidates.takeFirst();
        badge.shorter = candidates;
    }
    return badge;
}

// The narrowest width that shows the shortest text uncut, plus the mark without its label.
int tileBadgeMinWidth(const Engine& engine, const InputItem& input, int markSize)
{
    const TileBadge badge = tileBadge(engine, input);
    int width = 0;
    if (!badge.text.isEmpty()) {
        const QString& shortest = badge.shorter.isEmpty() ? badge.text : badge.shorter.last();
        const QFontMetrics& metrics = badge.live ? fonts().boldMetrics : fonts().regularMetrics;
        // 10 with a pill and 4 without, the same padding as in layoutTileBadge.
        width = metrics.horizontalAdvance(shortest) + (badge.colour.isValid() ? 10 : 4);
    }
    if (!badge.overlaysHidden)
        return width;
    // A mark size of 20 counts as 15. With 40 px of text this gives 15 + 2 + 40 + 4 = 61, where
    // the last 4 is the gap.
    return std::clamp(markSize, 1, kMaxHeight) + 2 + (width > 0 ? width + 4 : 0);
}

// Text has priority: it gets its width first, and the mark takes its label only if enough is left.
// Empty rectangles in the result mean that part is not drawn.
TileBadgeLayout layoutTileBadge(const TileBadge& badge, const QRect& r)
{
    TileBadgeLayout layout;
    if ((badge.text.isEmpty() && !badge.overlaysHidden) || r.width() < 8)
        return layout;
    const int h = std::clamp(r.height(), 1, kMaxHeight);
    int textWidth = 0;
    if (!badge.text.isEmpty()) {
        const int pad = badge.colour.isValid() ? 10 : 4;
        int available = r.width();
        if (badge.overlaysHidden)
            available -= h + 6;
        // The mark and its gap were taken off first, h + 2 + 4. This keeps at least 4 px for text
        // in a very narrow tile, even if the parts then exceed it.
        available = std::max(available, pad + 4);
        const QFontMetrics& metrics = badge.live ? fonts().boldMetrics : fonts().regularMetrics;
        QString shown;
        int advance = 0;
        // Stores the text and its width even when it does not fit, because the code below needs
        // the last one tried.
        const auto tryText = [&](const QString& text) {
            advance = metrics.horizontalAdvance(text);
            shown = text;
            return advance <= available - pad;
        };
        bool fits = tryText(badge.text);
        for (int i = 0; !fits && i < badge.shorter.size(); ++i)
            fits = tryText(badge.shorter.at(i));
        // When nothing fits, the last tried is the shortest.
        textWidth = std::min(advance + pad, available);
        // The limit is 2 px more than the measured text when it fits, so only a text that was
        // really too long gets an ellipsis.
        layout.text = metrics.elidedText(shown, Qt::ElideRight, textWidth - (badge.colour.isValid() ? 8 : 2));
    }
    int markWidth = 0;
    if (badge.overlaysHidden) {
        const int labelled = fonts().heldLabelWidth + h + 10;
        // The label needs its full width; it is left out, not shortened. The 4 is the gap to the
        // text, if there is one.
        layout.markLabel = labelled <= r.width() - textWidth - (textWidth > 0 ? 4 : 0);
        markWidth = layout.markLabel ? labelled : h + 2;
    }
    const int gap = textWidth > 0 && markWidth > 0 ? 4 : 0;
    const int top = r.top() + (r.height() - h) / 2;
    // Centres text, gap and mark as one group. When they are wider than the tile, they start at
    // its left edge and are not pushed out on both sides.
    const int left = r.left() + std::max((r.width() - textWidth - markWidth - gap) / 2, 0);
    if (textWidth > 0)
        layout.textRect = QRect(left, top, textWidth, h);
    if (markWidth > 0)
        layout.markRect = QRect(left + textWidth + gap, top, markWidth, h);
    return layout;
}

// Uses the layout that is painted, so the answer includes any shortening or ellipsis.
QString tileBadgeShown(const Engine& engine, const InputItem& input, const QRect& rect)
{
    return layoutTileBadge(tileBadge(engine, input), rect).text;
}

int paintTileBadge(QPainter& painter, const QRect& rect, const Engine& engine, const InputItem& input,
                   const QColor& colour)
{
    const TileBadge badge = tileBadge(engine, input);
    const TileBadgeLayout layout = layoutTileBadge(badge, rect);
    // Uniting with an empty rectangle gives the other one, so a single part works too. With both
    // empty the width is 0 and the painter is left untouched.
    const QRect both = layout.textRect.united(layout.markRect);
    if (both.width() <= 0)
        return 0;
    const BadgeFonts& f = fonts();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!layout.textRect.isNull()) {
        if (badge.colour.isValid())
            drawPill(painter, layout.textRect, badge.colour);
        painter.setFont(badge.live ? f.bold : f.regular);
        // On a pill the text is white; without one it takes the caller's colour to suit the tile
        // behind it.
        painter.setPen(badge.colour.isValid() ? QColor(Qt::white) : colour);
        painter.drawText(layout.textRect, Qt::AlignCenter, layout.text);
    }
    if (!layout.markRect.isNull()) {
        const QRect& mark = layout.markRect;
        drawPill(painter, mark, kHeld);
        const int h = mark.height();
        // The symbol scales with the height: at h = 15 it is 12 wide and 11 high, inset 3 from the
        // left and 2 from the top. Two overlapping frames are crossed by a thicker line from
        // bottom left to top right.
        const double x0 = mark.left() + 3;
        const double y0 = mark.top() + 2;
        const double w = h - 3;
        const double hh = h - 4;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(markInk(), 1.2));
        painter.drawRect(QRectF(x0 + 1, y0 + 0.45 * hh, 0.62 * w, 0.5 * hh));
        painter.drawRect(QRectF(x0 + 0.32 * w, y0 + 1, 0.62 * w, 0.5 * hh));
        painter.setPen(QPen(markInk(), 1.6));
        painter.drawLine(QPointF(x0, y0 + hh), QPointF(x0 + w, y0));
        if (layout.markLabel) {
            painter.setFont(f.bold);
            // Starts after the h + 2 px kept for the symbol. A QRect made from two points includes
            // both corners.
            painter.drawText(QRect(QPoint(mark.left() + h + 2, mark.top()), QPoint(mark.right() - 2, mark.bottom())),
                             Qt::AlignCenter, heldLabel());
        }
    }
    painter.restore();
    // The width covers text, gap and mark, so the caller knows how much room was used.
    return both.width();
}

QString tileTooltip(const Engine& engine, const InputItem& input)
{
    if (input.type != InputType::YouTube)
        return QString();
    const youtube::Params& params = input.youtube;
    QStringList lines;
    const QString title = params.videoTitle.trimmed();
    // A title of spaces counts as missing and is replaced by the default one.
    lines << (title.isEmpty() ? youtube::defaultTitle(params) : title);
    if (!params.author.trimmed().isEmpty())
        lines << tx("채널: %1").arg(params.author.trimmed());
    if (youtube::isList(params))
        lines << tx("YouTube 목록: %1개 중 %2번째 영상").arg(params.entries.size()).arg(listPosition(params));
    // Unlike the badge, the tooltip does not stop at an error: the lines about overlays and direct
    // control can still follow.
    if (params.status.error != 0)
        lines << errorText(params.status.error);
    if (overlaysHidden(engine, input))
        lines << policyHelp();
    if (params.directControl)
        lines << tx("직접 조작 중: 플레이어의 조작부가 보입니다. 창을 닫으면 보통 모드로 돌아갑니다.");
    const youtube::YouTubeArea* area = youtube::YouTubeArea::of(engine);
    // The sound rule is left out only while the area reports this picture on air. An engine
    // without the YouTube area gives null here, and the line is then shown.
    if (!(area && area->youtubePictureOnAir(input.key)))
        lines << soundRuleText();
    return lines.join(QLatin1Char('\n'));
}

} // namespace tolv::ui::youtubeui
