/*
 * Paints the preview's guide overlay from a region map, either on a caller's painter or into a new
 * transparent picture. Coordinates are reference units throughout; the picture variant scales its
 * painter first and then runs the same drawing. Safe areas go down first, then the regions, then
 * the bottom line, so later items lie over earlier ones. Placeholder ids do not decide whether a
 * region appears, only whether it is filled; visibility and size come from the map.
 */
#include "news/core/newsguides.h"

#include "news/core/coordinator.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/newstext.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <initializer_list>

namespace tolv::news {

namespace {

// Works on its own copy of the colour, so theme colours passed in stay unchanged. The clamp keeps
// the value in the range setAlphaF accepts.
QColor withAlphaF(QColor colour, double alpha)
{
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

// True as soon as one id is in the list; an empty placeholder list gives false.
bool holdsAny(const QStringList& placeholders, std::initializer_list<const char*> ids)
{
    return std::any_of(ids.begin(), ids.end(),
                       [&](const char* id) { return placeholders.contains(QLatin1String(id), Qt::CaseSensitive); });
}

// One region's outline and tag, filled first when highlighted.
void drawRegion(QPainter& painter, const Region& region, const QString& label, bool highlighted, const Theme& theme)
{
    const QRectF r = region.rect;
    if (!region.visible || r.width() <= 0.0 || r.height() <= 0.0)
        return;
    const QColor colour = guideLayerColour(region.layer);
    // The floor of 0.2 keeps a visible region recognisable while it is faded out: at opacity 0 the
    // outline still has alpha 0.2 x 0.95 = 0.19. At opacity 1 the fill reaches 0.72 and the
    // outline 0.95.
    const double strength = std::max(region.opacity, 0.2);
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlphaF(theme.surface, std::min(strength * 0.72, 1.0)));
        painter.drawRoundedRect(r, theme.radius, theme.radius);
    }
    painter.setBrush(Qt::NoBrush);
    QPen outline(withAlphaF(colour, std::min(strength * 0.95, 1.0)), 2.0);
    // Dash lengths count in pen widths, so with the 2-unit pen a dash is 12 units long and a gap
    // 8.
    outline.setDashPattern({6.0, 4.0});
    painter.setPen(outline);
    // Inset by half the pen width, so the 2-unit stroke stays inside the region instead of
    // straddling its edge.
    painter.drawRect(QRectF(r.x() + 1.0, r.y() + 1.0, r.width() - 2.0, r.height() - 2.0));

    const QString tag = QStringLiteral("%1 · %2").arg(label).arg(region.layer);
    // Size 18 and weight 700 must match the drawText call below, or the dark plate no longer fits
    // the tag. The plate starts at x + 4 and the text at x + 10; the 12 extra units leave 6 on
    // either side.
    const double tagWidth = QFontMetricsF(newsFont(18, 700, 0.0)).horizontalAdvance(tag);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRectF(r.x() + 4.0, r.y() + 4.0, tagWidth + 12.0, 26.0), QColor(0, 0, 0, 170));
    drawText(painter, tag, QPointF(r.x() + 10.0, r.y() + 23.0), 18, 700, colour, 0.0, 1.0, Qt::AlignLeft);
}

// The context must equal the one in the callers' QT_TRANSLATE_NOOP marks. Those marks are needed
// because the text arrives here as a variable, which the translation tools cannot extract; without
// a translation the Korean source text is shown.
QString label(const char* text)
{
    return QCoreApplication::translate("NewsGuides", text);
}

} // namespace

QColor guideLayerColour(int layer)
{
    static constexpr QRgb kColours[] = {0x9AA4B1, 0x5BC0FF, 0x7DD8A0, 0xFFD21F, 0xC88CFF, 0xFF9F5A,
                                        0x19D3FF, 0xFF3DBE, 0xE6EDF9, 0x3DFF9E, 0xFFFFFF};
    // The table has eleven entries, matching the clamp. fromRgb ignores the alpha byte, which is
    // zero in these values, and gives an opaque colour.
    return QColor::fromRgb(kColours[std::clamp(layer, 0, 10)]);
}

void drawGuides(QPainter& painter, const RegionMap& map, const Theme& theme, const QStringList& placeholders)
{
    // Paired with the restore at the end, so the caller gets its pen, brush and render hints back.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Without this, a brush left on the caller's painter would fill the safe-area rectangles.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1.0, Qt::DotLine));
    painter.drawRect(kActionSafe);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1.0, Qt::DashLine));
    painter.drawRect(kGraphicsSafe);

    // Some ids cover two regions: "topic" fills the programme bug and the topic tag, either
    // headline id fills the full and the collapsed headline, and "ticker" fills the band and its
    // floor.
    const bool topic = holdsAny(placeholders, {"topic"});
    const bool headline = holdsAny(placeholders, {"headline1", "headline2"});
    const bool ticker = holdsAny(placeholders, {"ticker"});
    const QString sourceLabel = label(QT_TRANSLATE_NOOP("NewsGuides", "출처 표시"));
    drawRegion(painter, map.programmeBug, label(QT_TRANSLATE_NOOP("NewsGuides", "프로그램 버그")), topic, theme);
    drawRegion(painter, map.topicTag, label(QT_TRANSLATE_NOOP("NewsGuides", "주제 태그")), topic, theme);
    drawRegion(painter, map.channelBug, label(QT_TRANSLATE_NOOP("NewsGuides", "채널 버그")), holdsAny(placeholders, {"bug"}), theme);
    // Source labels, text boxes and the sign window have no placeholder id, so they are outlined
    // but not filled.
    drawRegion(painter, map.sourceLabel, sourceLabel, false, theme);
    for (const Region& region : map.sourceLabels)
        drawRegion(painter, region, sourceLabel, false, theme);
    const QString textBox = label(QT_TRANSLATE_NOOP("NewsGuides", "글 상자"));
    for (const Region& region : map.textBoxes)
        drawRegion(painter, region, textBox, false, theme);
    drawRegion(painter, map.quote, label(QT_TRANSLATE_NOOP("NewsGuides", "인용")), holdsAny(placeholders, {"quote"}), theme);
    drawRegion(painter, map.commentCard, label(QT_TRANSLATE_NOOP("NewsGuides", "댓글 카드")), holdsAny(placeholders, {"comment"}), theme);
    const QString nameTag = label(QT_TRANSLATE_NOOP("NewsGuides", "이름표"));
    // One id switches the fill for all name tags together.
    const bool nameTags = holdsAny(placeholders, {"nametag"});
    for (const Region& region : map.nameTags)
        drawRegion(painter, region, nameTag, nameTags, theme);
    drawRegion(painter, map.speechCaption, label(QT_TRANSLATE_NOOP("NewsGuides", "발언 자막")), holdsAny(placeholders, {"caption1", "caption2"}), theme);
    drawRegion(painter, map.liveCaption, label(QT_TRANSLATE_NOOP("NewsGuides", "라이브 자막")), holdsAny(placeholders, {"livecaption"}), theme);
    drawRegion(painter, map.headline, label(QT_TRANSLATE_NOOP("NewsGuides", "헤드라인")), headline, theme);
    drawRegion(painter, map.collapsedHeadline, label(QT_TRANSLATE_NOOP("NewsGuides", "접힌 헤드라인")), headline, theme);
    drawRegion(painter, map.ticker, label(QT_TRANSLATE_NOOP("NewsGuides", "티커")), ticker, theme);
    drawRegion(painter, map.floor, label(QT_TRANSLATE_NOOP("NewsGuides", "바닥 채움")), ticker, theme);
    drawRegion(painter, map.sign, label(QT_TRANSLATE_NOOP("NewsGuides", "수어")), false, theme);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 80, 80, 160), 1.0, Qt::DashDotLine));
    // Taken from the map rather than computed here, so the line shows the value the coordinator
    // worked with.
    painter.drawLine(QPointF(0.0, map.bottomLine), QPointF(kReferenceWidth, map.bottomLine));
    painter.restore();
}

QImage renderGuides(const RegionMap& map, const Theme& theme, QSize size, const QStringList& placeholders)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The axes scale separately: 1280x720 gives 2/3 on both, while a size that is not 16:9
    // stretches the overlay to fill it.
    painter.scale(size.width() / kReferenceWidth, size.height() / kReferenceHeight);
    drawGuides(painter, map, theme, placeholders);
    return image;
}

} // namespace tolv::news
