#include "news/layouts/themesample.h"

#include "news/backdrops/gfx.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"
#include "news/core/text/textmeasure.h"

#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>

namespace tolv::news {

namespace {

// Each axis is scaled on its own, so a size of another shape stretches the drawing instead of
// cropping it; 960x540 gives 0.5 on both. Without NoPen the shapes drawn by rounded() and
// drawEllipse() would get outlines.
void prepare(QPainter& painter, QSize size)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(size.width() / kReferenceWidth, size.height() / kReferenceHeight);
    painter.setPen(Qt::NoPen);
}

void rounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour)
{
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
}

void text(QPainter& painter, const QString& value, QPointF at, int size, int weight, const QColor& colour,
          Qt::Alignment align = Qt::AlignLeft)
{
    drawText(painter, value, at, size, weight, colour, 0.0, 1.0, align);
}

// All parts hang on the centre cx, cy and the unit s, so changing these moves or resizes the
// figure, apart from the fixed lower edge of the body. The parts are painted from back to front:
// body, neck, head, hair, eyes.
void drawPerson(QPainter& painter)
{
    const QColor skin(0xE3, 0xB7, 0x9A);
    const QColor clothes(0x22, 0x2D, 0x45);
    const double cx = 960.0, cy = 403.0, s = 230.0;

    QPainterPath body;
    // The path ends at 1090, ten units below the picture, so its flat closing edge is never seen.
    body.moveTo(cx - 1.9 * s, 1090.0);
    body.cubicTo(QPointF(cx - 1.9 * s, cy + 1.6 * s), QPointF(cx - 0.9 * s, cy + 1.15 * s), QPointF(cx, cy + 1.15 * s));
    body.cubicTo(QPointF(cx + 0.9 * s, cy + 1.15 * s), QPointF(cx + 1.9 * s, cy + 1.6 * s), QPointF(cx + 1.9 * s, 1090.0));
    body.closeSubpath();
    painter.fillPath(body, clothes);

    // The neck runs from 506.5 to 679. The head, painted next, covers its top down to 541, and its
    // foot overlaps the shoulders, which peak at 667.5, so no gap shows.
    painter.fillRect(QRectF(cx - 0.22 * s, cy + 0.45 * s, 0.44 * s, 0.75 * s), skin.darker(115));
    painter.setBrush(skin);
    painter.drawEllipse(QPointF(cx, cy + 0.05 * s), 0.42 * s, 0.55 * s);

    QPainterPath hair;
    hair.addEllipse(QPointF(cx, cy - 0.3 * s), 0.45 * s, 0.3 * s);
    QPainterPath face;
    face.addEllipse(QPointF(cx, cy + 0.12 * s), 0.42 * s, 0.48 * s);
    // Cutting the face ellipse out of the hair leaves a cap: the hair starts at 265 and the face
    // at about 320, so the forehead stays free.
    painter.fillPath(hair.subtracted(face), QColor(0x2A, 0x22, 0x1E));

    painter.setBrush(skin.darker(160));
    painter.drawEllipse(QPointF(cx - 0.16 * s, cy), 0.04 * s, 0.03 * s);
    painter.drawEllipse(QPointF(cx + 0.16 * s, cy), 0.04 * s, 0.03 * s);
}

void drawLogo(QPainter& painter, const Theme& theme)
{
    QPainterPath logo;
    logo.addText(QPointF(0.0, 0.0), newsFont(36, 900, 0.0), QStringLiteral("ZEVO"));
    // The text is laid out at the origin because its width is known only afterwards; the shift
    // then puts its right edge at 1824, which is 96 units from the picture's edge.
    logo.translate(1824.0 - logo.boundingRect().right(), 90.0);
    // The stroke is centred on the outline, so two of its four units lie outside the letters. It
    // has to come before the fill, which would otherwise be darkened along its edges.
    painter.strokePath(logo, QPen(QColor(0, 0, 0, 90), 4.0));
    painter.fillPath(logo, gfx::withAlpha(theme.bug, 0.92));
}

void drawQuoteCard(QPainter& painter, const Theme& theme, const TextMeasurer& measurer)
{
    const double r = theme.radius;
    const QRectF card(1080.0, 250.0, 700.0, 360.0);
    // The shadow is the card's own shape moved down 12 units, painted first so that only its lower
    // rim shows beyond the card.
    rounded(painter, card.translated(0.0, 12.0), r, QColor(0, 0, 0, 70));
    rounded(painter, card, r, theme.card);
    painter.fillRect(QRectF(1120.0, 294.0, 22.0, 22.0), theme.accent);
    text(painter, QStringLiteral("한빛일보"), QPointF(1158.0, 316.0), 30, 900, theme.cardInk);
    text(painter, QStringLiteral("2026. 11. 9. 09:41"), QPointF(1740.0, 316.0), 22, 500, theme.cardInk2,
         Qt::AlignRight);
    painter.fillRect(QRectF(1120.0, 340.0, 620.0, 2.0), gfx::withAlpha(theme.cardInk2, 0.4));

    // The limit of 620 is the card's inner width, from 1120 to 1740, the same as the rule above.
    // The size and weight given here must match those used to draw the lines, or the breaks no
    // longer fit.
    const FitResult lines = breakLines(
        QStringLiteral("필요한 것은 약속이 아니라 입주 날짜입니다. 올해 공급한 2400호 가운데 900호만 입주했습니다."), 620.0,
        36, 500, 0.0, measurer, false);
    if (!lines.lines.isEmpty()) {
        // The marker follows the measured first line with 6 units to spare on each side. Its top
        // and height equal 400 - 0.9 * 36 and 1.12 * 36, so they need changing along with the text
        // size or baseline.
        rounded(painter, QRectF(1114.0, 367.6, lines.lineWidths.value(0) + 12.0, 40.32), 4.0, theme.highlight);
        text(painter, lines.lines.first(), QPointF(1120.0, 400.0), 36, 500, theme.highlightInk);
        // At most four lines are drawn, on baselines 400, 456, 512 and 568; further lines are
        // dropped.
        for (qsizetype i = 1; i < std::min<qsizetype>(lines.lines.size(), 4); ++i)
            text(painter, lines.lines.at(i), QPointF(1120.0, 400.0 + 56.0 * double(i)), 36, 500, theme.cardInk);
    }
    text(painter, QStringLiteral("서윤재 기자"), QPointF(1120.0, 580.0), 22, 500, theme.cardAccentText);
}

void drawHeadline(QPainter& painter, const Theme& theme, const TextMeasurer& measurer)
{
    const double r = theme.radius;
    rounded(painter, QRectF(96.0, 908.0, 1728.0, 104.0), r, theme.surface);
    rounded(painter, QRectF(96.0, 908.0, 160.0, 104.0), r, theme.accent);
    // The block's right side meets the headline square, whatever the radius.
    const double m = std::max(r, 1.0);
    // With a radius of 12 this covers 244 to 256, filling both rounded corners on the right.
    painter.fillRect(QRectF(256.0 - m, 908.0, m, 104.0), theme.accent);
    text(painter, QStringLiteral("4"), QPointF(168.0, 982.0), 64, 900, theme.accentInk, Qt::AlignHCenter);
    text(painter, QStringLiteral("위"), QPointF(206.0, 982.0), 26, 700, theme.accentInk, Qt::AlignHCenter);
    const FitResult headline =
        fit(QStringLiteral("한빛시, 대중교통 요금 내년까지 동결"), FitSpec::headline(1520.0, false), measurer);
    // The rectangle is as wide as the 1520 units given to fit(), and ends at 1800, 24 units inside
    // the bar.
    drawFitted(painter, headline, QRectF(280.0, 908.0, 1520.0, 104.0), theme.ink, Qt::AlignLeft, true);
}

void drawTicker(QPainter& painter, const Theme& theme)
{
    painter.fillRect(QRectF(0.0, 1028.0, 1920.0, 52.0), theme.ticker);
    painter.fillRect(QRectF(0.0, 1028.0, 216.0, 52.0), theme.accent);
    // The time is centred between the 96 unit margin and the block's end at 216, hence 156 and not
    // the block's own middle.
    text(painter, QStringLiteral("18:19"), QPointF(156.0, 1065.0), 30, 800, theme.accentInk, Qt::AlignHCenter);
    rounded(painter, QRectF(232.0, 1039.0, 88.0, 30.0), 4.0, theme.tickerChip);
    text(painter, QStringLiteral("경제"), QPointF(276.0, 1061.0), 21, 700, theme.tickerInk, Qt::AlignHCenter);
    text(painter, QStringLiteral("반도체 수출 석 달 연속 증가세, 무역수지 흑자"), QPointF(336.0, 1064.0), 27, 500,
         theme.tickerInk);
    text(painter, QStringLiteral("한빛 맑음 21°"), QPointF(1824.0, 1063.0), 26, 600, theme.tickerInk, Qt::AlignRight);
}

} // namespace

// The scene number is ignored. A new QImage of this kind holds undefined pixels, so the backdrop
// has to cover all of it before anything translucent is blended on top.
QImage samplePicture(QSize size, int)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    prepare(painter, size);
    QRadialGradient backdrop(QPointF(1300.0, 420.0), 1300.0);
    backdrop.setColorAt(0.0, QColor(0x3A, 0x5F, 0x9A));
    backdrop.setColorAt(1.0, QColor(0x0C, 0x16, 0x2C));
    // Filled in the image's own pixels with the gradient scaled to them, so
    // no edge pixel is left partly covered at any scale.
    QBrush fill(backdrop);
    // The brush takes over the scale that resetTransform() removes: at 960x540 the gradient's
    // centre lands on pixel 650, 210. The restore() afterwards brings reference units back for the
    // stripes and the person.
    fill.setTransform(painter.transform());
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRect(QPoint(0, 0), size), fill);
    painter.restore();
    static constexpr int kStripeAlpha[] = {10, 16, 22};
    for (int k = 0; k < 12; ++k)
        painter.fillRect(QRectF(80.0 + 160.0 * k, 120.0, 90.0, 520.0), QColor(255, 255, 255, kStripeAlpha[k % 3]));
    drawPerson(painter);
    return image;
}

QImage renderThemeSample(const Theme& theme, QSize size, bool overPicture)
{
    if (size.width() < 1 || size.height() < 1)
        return QImage();
    QImage image;
    if (overPicture) {
        image = samplePicture(size, 0);
    } else {
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(theme.backdropA);
    }
    QPainter painter(&image);
    // The scale belongs to a painter and not to the image, so it is set again even when
    // samplePicture() has already used it.
    prepare(painter, size);
    const FontMeasurer measurer;
    const double r = theme.radius;

    rounded(painter, QRectF(96.0, 54.0, 200.0, 56.0), r, theme.accent);
    text(painter, QStringLiteral("ZEVO 라이브"), QPointF(196.0, 92.0), 26, 900, theme.accentInk, Qt::AlignHCenter);

    const FitResult topic = fit(QStringLiteral("‘요금 동결’ 실효성 논쟁"),
                                FitSpec::singleLine(1008.0, typeStyle(TextRole::Topic)), measurer);
    // The widths in the fit are multiplied by its scale to get the drawn width. For 300 units the
    // tag is 364 wide, from 308 to 672, with the text from 348 to 648.
    const double topicWidth = topic.widest() * topic.scale;
    rounded(painter, QRectF(308.0, 58.0, topicWidth + 64.0, 48.0), r, theme.surface);
    rounded(painter, QRectF(324.0, 76.0, 12.0, 12.0), 2.0, theme.accent);
    drawFitted(painter, topic, QRectF(348.0, 58.0, topicWidth + 24.0, 48.0), theme.ink, Qt::AlignLeft, true);

    drawLogo(painter, theme);

    rounded(painter, QRectF(1752.0, 100.0, 72.0, 24.0), 3.0, theme.live);
    text(painter, QStringLiteral("LIVE"), QPointF(1788.0, 118.0), 17, 800, Qt::white, Qt::AlignHCenter);

    SourceInfo source;
    source.kind = SourceKind::Courtesy;
    source.provider = QStringLiteral("rivu");
    source.date = SourceDate{2025, 3, 0};
    source.dateStyle = DateStyle::Absolute;
    const SourceLabelLayout label =
        layoutSourceLabel(sourceLabelText(source, QDate(2026, 11, 10)), measurer, 1728.0);
    drawSourceLabel(painter, label, theme, QRectF(1824.0 - label.width, 138.0, label.width, 40.0));
    // rounded() strokes with whatever pen is set, so the pen is cleared before the quote card is
    // painted.
    painter.setPen(Qt::NoPen);

    drawQuoteCard(painter, theme, measurer);

    const QString name = QStringLiteral("김하늘");
    const QString title = QStringLiteral("국토교통부 대변인");
    // Both widths are measured with the size and weight used for drawing below. Widths of 100 and
    // 180 make a plate of 24 + 100 + 14 + 180 + 24 = 342, with the title starting 114 units after
    // the name.
    const double nameWidth = measurer.advance(name, 34, 700, 0.0);
    const double titleWidth = measurer.advance(title, 24, 500, 0.0);
    painter.fillRect(QRectF(96.0, 832.0, 24.0 + nameWidth + 14.0 + titleWidth + 24.0, 60.0),
                     gfx::withAlpha(theme.surface, 0.95));
    painter.fillRect(QRectF(96.0, 832.0, 6.0, 60.0), theme.accent);
    text(painter, name, QPointF(120.0, 874.0), 34, 700, theme.ink);
    text(painter, title, QPointF(120.0 + nameWidth + 14.0, 874.0), 24, 500, theme.ink2);

    drawHeadline(painter, theme, measurer);
    drawTicker(painter, theme);
    return image;
}

} // namespace tolv::news
