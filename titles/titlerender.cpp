/*
 * Draws a title, a template's elements filled with an input's field values, into a premultiplied
 * ARGB picture for a given moment. renderInto has planOf pick the visible elements with their
 * motion and the pixels they may reach, then drawWithin clears what the last drawing left and
 * opens a painter clipped to that area, in which each element is drawn by its type. Positions
 * follow from the time passed in, not from earlier calls, so timeMs must be on the same clock as
 * animStart and textChangedAt. The only state kept between calls is the mutex-guarded table of
 * recently drawn areas.
 */
#include "titles/titlerender.h"

#include "engine/model/titles/titletext.h"
#include "titles/titletextdraw.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace tolv::titlerender {

namespace {

// Stands in when renderInto is given a rate of 1 or less.
constexpr double kDefaultFps = 59.94;
const QColor kPlaceholderFill(213, 219, 226);
const QColor kPlaceholderText(107, 117, 128);

// An element's motion at one moment: how far it is in (1 = in place) and
// what that does to it.
struct Motion {
    double opacity = 1;
    QPointF offset;
    QRectF wipe;         // empty: no wipe
    double scaleX = 1;
    double scaleY = 1;
    // The point that stays put while the element is scaled, in canvas units.
    QPointF scaleOrigin;
};

// M of an element's in or out motion, or 1 without one.
double progressOf(const TitleElementAnim& anim, TitleAnim direction, qint64 elapsed)
{
    // An element without a duration rests in place for the whole animation, in either direction.
    if (anim.ms < 1)
        return 1;
    // Clamping makes the wait and the end simple: before the delay has passed p is 0, after the
    // motion it stays 1. With a delay of 200 and a duration of 400, p is 0.5 at 400 ms.
    const double p = std::clamp((double(elapsed) - anim.delay) / anim.ms, 0.0, 1.0);
    // Cubic easing: coming in is fast at first and settles, going out starts slowly and speeds up.
    // At p = 0.5 both give 0.875.
    return direction == TitleAnim::In ? 1 - std::pow(1 - p, 3) : 1 - std::pow(p, 3);
}

// False when the element is not drawn at this moment.
bool motionOf(const TitleElement& e, const TitleData& data, qint64 timeMs, Motion* motion)
{
    // Outside the in and out animations the motion keeps its defaults: in place, opaque and
    // unscaled.
    if (data.anim != TitleAnim::In && data.anim != TitleAnim::Out)
        return true;
    const bool in = data.anim == TitleAnim::In;
    const TitleElementAnim& anim = in ? e.in : e.out;
    const double m = progressOf(anim, data.anim, timeMs - data.animStart);
    // True before an element's delay has passed on the way in, and after its motion has ended on
    // the way out.
    if (m <= 0)
        return false;
    const QRectF& r = e.rect;
    // Without a distance of its own, an element travels a way that follows from its box, at most
    // 320 units. A box of 400 by 100 moves 200 sideways, or 100 * 1.2 + 20 = 140 up or down.
    const double dh = anim.distance > 0 ? anim.distance : std::min(std::max(r.width(), r.height()) * 0.5, 320.0);
    const double dv = anim.distance > 0 ? anim.distance : std::min(r.height() * 1.2 + 20, 320.0);
    const QString& name = anim.anim;
    // Slides reach full opacity at m = 0.625, well before they come to rest.
    const double slideOpacity = std::min(1.6 * m, 1.0);
    if (name == QLatin1String("fade")) {
        motion->opacity = m;
    } else if (name == QLatin1String("slideLeft")) {
        // The name tells the side: slideLeft enters from the left and leaves to the left. With dh
        // = 200 and m = 0.25 the element stands 150 units left of its place.
        motion->offset = QPointF(-(1 - m) * dh, 0);
        motion->opacity = slideOpacity;
    } else if (name == QLatin1String("slideRight")) {
        motion->offset = QPointF((1 - m) * dh, 0);
        motion->opacity = slideOpacity;
    } else if (name == QLatin1String("slideUp")) {
        motion->offset = QPointF(0, -(1 - m) * dv);
        motion->opacity = slideOpacity;
    } else if (name == QLatin1String("slideDown")) {
        motion->offset = QPointF(0, (1 - m) * dv);
        motion->opacity = slideOpacity;
    } else if (name == QLatin1String("zoom")) {
        motion->scaleX = motion->scaleY = 0.8 + 0.2 * m;
        motion->scaleOrigin = r.center();
        motion->opacity = m;
    } else if (name == QLatin1String("scaleX")) {
        motion->scaleX = m;
        // scaleX grows from the left edge, while scaleY opens from the middle.
        motion->scaleOrigin = QPointF(r.x(), r.y() + r.height() / 2);
    } else if (name == QLatin1String("scaleY")) {
        motion->scaleY = m;
        motion->scaleOrigin = r.center();
    } else if (name == QLatin1String("wipeLeft") || name == QLatin1String("wipeRight")) {
        const double w = m * r.width();
        // wipeLeft grows from the right edge coming in, wipeRight from the left.
        const bool fromRight = (name == QLatin1String("wipeLeft")) == in;
        // The strip is 200 units higher than the box at top and bottom, so that shadows, outlines
        // and tall glyphs are not cut by a sideways wipe. Because the anchored side swaps between
        // in and out, the moving edge of wipeLeft runs leftwards both times.
        motion->wipe = QRectF(fromRight ? r.right() - w : r.x(), r.y() - 200, w, r.height() + 400);
    } else if (name.startsWith(QLatin1String("wipe"))) {
        const double h = m * r.height();
        // wipeDown grows from the top edge coming in; the others from the bottom.
        const bool fromTop = (name == QLatin1String("wipeDown")) == in;
        // The same for vertical wipes, with 400 units to spare at each side. A box 100 high at m =
        // 0.25 shows a strip of 25.
        motion->wipe = QRectF(r.x() - 400, fromTop ? r.y() : r.bottom() - h, r.width() + 800, h);
    }
    // A name matched by no branch leaves the motion at its defaults, so the element appears or
    // vanishes at once when m leaves or reaches 0.
    return true;
}

// The element's motion as a transform of canvas units (before the
// picture's scale).
QTransform motionTransform(const Motion& motion)
{
    // QTransform applies the last call first: a point is scaled about scaleOrigin and then moved
    // by offset.
    QTransform transform;
    transform.translate(motion.offset.x(), motion.offset.y());
    if (motion.scaleX != 1 || motion.scaleY != 1) {
        transform.translate(motion.scaleOrigin.x(), motion.scaleOrigin.y());
        // The floor keeps the matrix invertible when a scale comes close to 0.
        transform.scale(std::max(motion.scaleX, 0.001), std::max(motion.scaleY, 0.001));
        transform.translate(-motion.scaleOrigin.x(), -motion.scaleOrigin.y());
    }
    return transform;
}

// Canvas units around the element that its drawing may reach, before its
// motion: its box, or its corners; a text also its glyphs beyond the box
// (a line is fitted to the box's width, not to its height), its outline,
// its hard shadow and its soft shadow's blur and offset.
QRectF reachOf(const TitleElement& e, const TitleField* field)
{
    // This must not come out too small: drawWithin clips to the area built from it, so anything
    // drawn beyond it would be cut off.
    QRectF reach = e.rect;
    if (!e.points.isEmpty())
        reach = reach.united(QPolygonF(e.points).boundingRect());
    if (e.type != TitleElementType::Text)
        return reach;
    // One font size in each direction allows for glyphs that stand out of the box.
    const double glyphs = fontOf(e, field).pixelSize();
    // With a soft shadow of 4, an offset of (2, 3), an outline of 1 and the hard shadow set, this
    // is 12 + 5 + 2 + 3 + 4 = 26 units.
    const double grow = 3 * e.softShadow + std::abs(e.shadowOffset.x()) + std::abs(e.shadowOffset.y())
                      + 2 * e.outline + (e.shadow ? 3 : 0) + 4;
    return reach.adjusted(-grow - glyphs, -grow - glyphs, grow + glyphs, grow + glyphs);
}

// The pictures renderInto drew last (a few, from every thread): each one's
// cacheKey as the drawing left it, which any later change of its pixels
// changes, and the rectangle outside which it is transparent. A picture
// drawn over again needs only that rectangle cleared, not the whole frame:
// the whole frame is a block of memory as large as the processor's caches,
// written at every tick.
struct DrawnAreas {
    struct Entry {
        // 0 marks an unused slot. Only a null image has that cacheKey, and null images are not
        // noted.
        qint64 key = 0;
        QRect area;
    };
    QMutex mutex;
    std::array<Entry, 32> entries;
    // The slot to overwrite next. The table is a ring, and a picture that has dropped out of it is
    // simply cleared whole the next time.
    std::size_t next = 0;

    // The area of `picture` when it is unchanged since renderInto drew it;
    // else none.
    std::optional<QRect> of(const QImage& picture)
    {
        const qint64 key = picture.cacheKey();
        QMutexLocker lock(&mutex);
        for (const Entry& entry : entries) {
            if (entry.key == key)
                return entry.area;
        }
        return std::nullopt;
    }
    void note(const QImage& picture, const QRect& area)
    {
        const qint64 key = picture.cacheKey();
        QMutexLocker lock(&mutex);
        // A known key is updated in place, so that no key stands in two slots with different
        // areas.
        for (Entry& entry : entries) {
            if (entry.key == key) {
                entry.area = area;
                return;
            }
        }
        entries[next] = Entry{key, area};
        next = (next + 1) % entries.size();
    }
    static DrawnAreas& shared()
    {
        static DrawnAreas areas;
        return areas;
    }
};

// `area` of the picture made transparent.
void clearArea(QImage& picture, const QRect& area)
{
    // Limited to the picture, since the memset below writes to its memory without any further
    // check.
    const QRect clear = area.intersected(picture.rect());
    if (clear.isEmpty())
        return;
    if (clear == picture.rect()) {
        picture.fill(Qt::transparent);
        return;
    }
    // From here on a pixel must be four bytes with all zero bits meaning transparent, as in the
    // premultiplied ARGB format drawWithin ensures.
    uchar* bits = picture.bits();
    // Rows are addressed by the stride, which need not equal width times four.
    const qsizetype stride = picture.bytesPerLine();
    for (int y = clear.top(); y <= clear.bottom(); ++y)
        std::memset(bits + y * stride + qsizetype(clear.left()) * 4, 0, std::size_t(clear.width()) * 4);
}

// Draws a polygon, an ellipse, a rounded or a plain rectangle, in that order of preference. A
// valid colour in the field replaces the element's fill.
void drawShape(QPainter& painter, const TitleElement& e, const TitleField* field)
{
    const bool fromField = field && field->colour.isValid();
    // The element's opacity goes into the brush: the painter keeps its
    // opacity in 1/256 steps cut downwards (0.94 would give alpha 239).
    const auto faded = [&e](QColor colour) {
        colour.setAlphaF(float(colour.alphaF() * std::clamp(e.opacity, 0.0, 1.0)));
        return colour;
    };
    const QColor colour = faded(fromField ? field->colour : e.fill);
    painter.setPen(Qt::NoPen);
    // The second colour applies only to the template's own fill; a colour from the field is drawn
    // flat.
    if (e.fill2.isValid() && !fromField) {
        // Runs from the top edge of the box to the bottom edge, for polygons too.
        QLinearGradient gradient(e.rect.topLeft(), e.rect.bottomLeft());
        gradient.setColorAt(0, colour);
        gradient.setColorAt(1, faded(e.fill2));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(colour);
    }
    const bool polygon = !e.points.isEmpty();
    // Plain rectangles are drawn without antialiasing and so keep hard edges; curves and slanted
    // sides need it.
    painter.setRenderHint(QPainter::Antialiasing, e.radius > 0 || e.ellipse || polygon);
    // The bounds must cover the whole shape, because rows outside them get no band. A polygon may
    // leave the element's box, so its own bounds are used.
    fillInBands(painter, polygon ? QPolygonF(e.points).boundingRect() : e.rect, [&] {
        if (polygon)
            painter.drawPolygon(e.points.constData(), int(e.points.size()), Qt::OddEvenFill);
        else if (e.ellipse)
            painter.drawEllipse(e.rect);
        else if (e.radius > 0)
            painter.drawRoundedRect(e.rect, e.radius, e.radius);
        else
            painter.drawRect(e.rect);
    });
}

void drawImageElement(QPainter& painter, const TitleElement& e, const TitleField* field, const PictureUse& use)
{
    const QImage picture = cachedImage(field ? field->text : e.text, use);
    // Multiplied, not set: the painter already carries the opacity of the element's motion.
    painter.setOpacity(painter.opacity() * e.opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (e.circle) {
        QPainterPath circle;
        circle.addEllipse(e.rect);
        // Intersecting keeps the wipe and the drawn area in force; replacing the clip would let
        // the picture show outside them.
        painter.setClipPath(circle, Qt::IntersectClip);
    } else {
        painter.setClipRect(e.rect, Qt::IntersectClip);
    }
    // Covers a picture that is missing or cannot be had: the box is filled in a neutral colour,
    // with the placeholder text if there is one.
    if (picture.isNull()) {
        painter.fillRect(e.rect, kPlaceholderFill);
        if (!e.placeholder.isEmpty()) {
            painter.setFont(fitPlaceholder(e).font);
            painter.setPen(kPlaceholderText);
            painter.drawText(e.rect, Qt::AlignCenter | Qt::TextWordWrap, e.placeholder);
        }
        return;
    }
    // A picture of 1600 by 900 in a box of 400 by 400 becomes about 711 by 400 when it covers the
    // box and 400 by 225 when it fits inside.
    const QSizeF scaled = QSizeF(picture.size()).scaled(e.rect.size(), e.cover ? Qt::KeepAspectRatioByExpanding
                                                                                : Qt::KeepAspectRatio);
    QRectF target(QPointF(), scaled);
    // Centred on the box, so a covering picture loses equal parts at both ends to the clip above.
    target.moveCenter(e.rect.center());
    painter.drawImage(target, picture);
}

// Places running text by time alone: the offset is worked out from when the text last changed, so
// a late or dropped frame does not slow it down.
void drawTicker(QPainter& painter, const TitleElement& e, const TitleField* field, qint64 timeMs,
                const QDateTime& now, double fps)
{
    QString text = resolveText(e, field, now);
    const QFont font = fontOf(e, field);
    const QColor colour = field && field->colour.isValid() ? field->colour : e.color;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double speed = field ? field->tickerSpeed : 4;
    const qint64 start = field ? field->textChangedAt : 0;
    const QString direction = field ? field->tickerDirection : QStringLiteral("Left");
    // The speed is in canvas units per frame: 4 at 50 frames a second is 200 units a second, 400
    // after two seconds. A start later than timeMs counts as 0.
    const double offset = speed * fps * double(std::max<qint64>(timeMs - start, 0)) / 1000.0;
    const QRectF& r = e.rect;
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setPen(colour);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (direction == QLatin1String("Left") || direction == QLatin1String("Right")) {
        text.replace(QLatin1Char('\n'), QLatin1String("   "));
        // At least 1, so an empty text does not make the run length zero.
        const double length = std::max(metrics.horizontalAdvance(text), 1.0);
        // One run takes the text from just outside one edge to just outside the other, then starts
        // over. A text 600 long in a box 1000 wide repeats every 1600 units.
        const double s = std::fmod(offset, length + r.width());
        const double x = direction == QLatin1String("Left") ? r.x() + r.width() - s : r.x() - length + s;
        // Centres the line's ascent and descent on the middle of the box; drawText takes the
        // baseline, not the top.
        const double baseline = r.y() + r.height() / 2 + (metrics.ascent() - metrics.descent()) / 2;
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    // QTextLayout does not break at a line feed, only at the Unicode line separator.
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, y));
        // Lines are stacked by hand, as QTextLayout does not place them itself. The sum becomes
        // the length of the run.
        y += metrics.height();
    }
    layout.endLayout();
    const double total = y;
    const double s = std::fmod(offset, total + r.height());
    // Top moves the text upwards from below the box; any other direction left at this point moves
    // it downwards from above.
    const double top = direction == QLatin1String("Top") ? r.y() + r.height() - s : r.y() - total + s;
    layout.draw(&painter, QPointF(r.x(), top));
}

// Draws the plate in the fill colour first and the modules on top. When there are no modules, the
// plate alone remains.
void drawQr(QPainter& painter, const TitleElement& e, const TitleField* field)
{
    painter.setOpacity(painter.opacity() * e.opacity);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, e.radius > 0);
    painter.setBrush(e.fill);
    if (e.radius > 0)
        painter.drawRoundedRect(e.rect, e.radius, e.radius);
    else
        painter.drawRect(e.rect);
    const QrModules modules = qrCodeModules((field ? field->text : e.text).trimmed());
    if (modules.isEmpty())
        return;
    const int n = int(modules.size());
    const QRectF& r = e.rect;
    const double side = std::min(r.width(), r.height());
    // Eight more than the code's own modules leaves a quiet border of four on every side, which
    // scanners need. With 21 modules and a side of 290, a module is 10 units and the border 40.
    const double unit = side / (n + 8);
    // The code is a centred square, also in a box that is not square.
    const QPointF origin(r.x() + r.width() / 2 - side / 2 + 4 * unit, r.y() + r.height() / 2 - side / 2 + 4 * unit);
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (modules[i][j])
                dark.addRect(QRectF(origin.x() + j * unit, origin.y() + i * unit, unit, unit));
        }
    }
    // Antialiased edges would leave faint seams between neighbouring modules.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(dark, e.color);
}

} // namespace

// Runs the same fill once for each band of 16 device rows, clipped to that band, when it is
// between 17 and 256 rows high. The callback may run many times, so it must draw the same thing
// each time and change nothing else. Bands do not overlap, so a translucent fill is still blended
// once per pixel.
void fillInBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& fill)
{
    constexpr int kBandRows = 16;
    // Taller fills are worth the threads.
    constexpr int kMostBandedRows = 256;
    const QTransform transform = painter.transform();
    // A pixel more each way for antialiased edges.
    const QRect device = transform.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (device.height() <= kBandRows || device.height() > kMostBandedRows) {
        fill();
        return;
    }
    for (int top = device.top(); top <= device.bottom(); top += kBandRows) {
        painter.save();
        // The bands are in device pixels, so the clip is set without a transform. The transform is
        // put back before the fill, which draws in its own units.
        painter.resetTransform();
        painter.setClipRect(QRect(device.left(), top, device.width(), kBandRows), Qt::IntersectClip);
        painter.setTransform(transform);
        fill();
        // Drops this band's clip; without it the next band would intersect with this one and come
        // out empty.
        painter.restore();
    }
}

// Tells how often time alone changes the picture: 0 for continuously, a number of milliseconds for
// clock texts, -1 for not at all. Hidden fields do not count.
int refreshInterval(const TitleTemplate& tpl, const TitleData& data)
{
    if (data.anim == TitleAnim::In || data.anim == TitleAnim::Out)
        return 0;
    int result = -1;
    for (const TitleElement& e : tpl.elements) {
        const TitleField* field = findField(data.fields, e.field);
        if (field && !field->visible)
            continue;
        const QString& text = field ? field->text : e.text;
        if (e.type == TitleElementType::Text) {
            const int period = titletext::clockRefreshMs(text);
            // The shortest period wins, so that the fastest clock stays right: periods of 1000 and
            // 100 give 100.
            if (period >= 1 && (result < 0 || period < result))
                result = period;
        } else if (e.type == TitleElementType::Ticker && !text.isEmpty() && (!field || field->tickerSpeed > 0)) {
            // One moving ticker settles the answer. Without a field it runs at drawTicker's
            // default speed and so counts as moving.
            return 0;
        }
    }
    return result;
}

QImage render(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs, const QDateTime& now,
              double fps)
{
    QImage picture;
    renderInto(picture, tpl, data, size, timeMs, now, fps);
    return picture;
}

namespace {

// The elements drawn at one moment, each with its motion, and the device
// pixels of a picture of `size` they may reach (two more each way for
// antialiased edges).
struct Plan {
    struct Drawing {
        // Both pointers lead into the template and the title data, so a plan must not outlive them
        // or any change to their lists.
        const TitleElement* e;
        const TitleField* field;
        Motion motion;
    };
    std::vector<Drawing> drawings;
    QRect area;
};

// Works out everything that is drawn without touching a picture. renderInto and drawnArea share
// it, so the area reported is the area drawn.
Plan planOf(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs)
{
    Plan plan;
    // An empty canvas would mean dividing by zero below. The empty plan makes drawWithin clear the
    // picture without calling the drawing function.
    if (tpl.canvas.isEmpty() || size.isEmpty())
        return plan;
    // Width and height scale separately, so a picture of other proportions than the canvas is
    // stretched.
    const QTransform canvasScale =
        QTransform::fromScale(double(size.width()) / tpl.canvas.width(), double(size.height()) / tpl.canvas.height());
    plan.drawings.reserve(std::size_t(tpl.elements.size()));
    for (const TitleElement& e : tpl.elements) {
        const TitleField* field = findField(data.fields, e.field);
        if (field && !field->visible)
            continue;
        Motion motion;
        if (!motionOf(e, data, timeMs, &motion) || motion.opacity <= 0.001)
            continue;
        plan.drawings.push_back({&e, field, motion});
        // The left factor applies first: the motion in canvas units, then the scale to pixels.
        QRectF reach = (motionTransform(motion) * canvasScale).mapRect(reachOf(e, field));
        // The wipe is compared with the element after its motion and only scaled, because
        // renderInto also sets it before applying the motion. A strip of zero width still counts
        // as a wipe, one that shows nothing.
        if (motion.wipe.width() != 0 || motion.wipe.height() != 0)
            reach = reach.intersected(canvasScale.mapRect(motion.wipe));
        if (!reach.isEmpty())
            plan.area |= reach.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    plan.area &= QRect(QPoint(), size);
    return plan;
}

} // namespace

void drawWithin(QImage& picture, QSize size, const QRect& area, const std::function<void(QPainter&)>& draw)
{
    // What the picture holds outside the area cleared below: nothing when it
    // is new (cleared whole) or unchanged since a drawing here.
    std::optional<QRect> before;
    // A picture that shares its pixels is replaced rather than drawn over: writing to it would
    // first copy all of them, only to clear them. A new one starts with undefined contents, hence
    // the full clear below.
    if (picture.size() != size || picture.format() != QImage::Format_ARGB32_Premultiplied || !picture.isDetached())
        picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    else
        before = DrawnAreas::shared().of(picture);
    const QRect drawn = area & picture.rect();
    // Clears what the last drawing left together with what this one will cover. If the last
    // covered columns 0 to 99 and this one 50 to 149, columns 0 to 149 are cleared.
    clearArea(picture, before ? *before | drawn : picture.rect());
    if (!drawn.isEmpty()) {
        QPainter painter(&picture);
        // Nothing is drawn outside the area noted for the next drawing over
        // this picture, which clears only that.
        painter.setClipRect(drawn);
        draw(painter);
        // Must end before the note below: the area is stored under the picture's key as it stands
        // after the last change to its pixels.
        painter.end();
    }
    DrawnAreas::shared().note(picture, drawn);
}

void renderInto(QImage& picture, const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs,
                const QDateTime& now, double fps)
{
    if (size.isEmpty()) {
        picture = QImage();
        return;
    }
    const Plan plan = planOf(tpl, data, size, timeMs);
    // The scale inside divides by the canvas size. That cannot be zero there, since an empty
    // canvas gives an empty area and the function is then not called.
    drawWithin(picture, size, plan.area, [&](QPainter& painter) {
        const double rate = fps > 1 ? fps : kDefaultFps;
        painter.scale(double(size.width()) / tpl.canvas.width(), double(size.height()) / tpl.canvas.height());
        for (const Plan::Drawing& drawing : plan.drawings) {
            const TitleElement& e = *drawing.e;
            const TitleField* field = drawing.field;
            const Motion& motion = drawing.motion;
            // Clip, opacity, transform and hints set for one element must not reach the next.
            painter.save();
            painter.setOpacity(painter.opacity() * motion.opacity);
            // Set before the motion's transform, because the wipe is given in canvas units at the
            // element's resting place.
            if (motion.wipe.width() != 0 || motion.wipe.height() != 0)
                painter.setClipRect(motion.wipe, Qt::IntersectClip);
            // Combined with the canvas scale already on the painter; replacing it would draw in
            // raw pixels.
            painter.setTransform(motionTransform(motion), true);
            switch (e.type) {
            case TitleElementType::Shape:
                drawShape(painter, e, field);
                break;
            case TitleElementType::Text:
                drawTextElement(painter, e, field, data.fields, now);
                break;
            case TitleElementType::Image:
                drawImageElement(painter, e, field, pictureUse(tpl, e, size));
                break;
            case TitleElementType::Ticker:
                drawTicker(painter, e, field, timeMs, now, rate);
                break;
            case TitleElementType::Qr:
                drawQr(painter, e, field);
                break;
            }
            painter.restore();
        }
    });
}

QRect drawnArea(const TitleTemplate& tpl, const TitleData& data, QSize size, qint64 timeMs)
{
    return planOf(tpl, data, size, timeMs).area;
}

PictureUse pictureUse(const TitleTemplate& tpl, const TitleElement& e, QSize size)
{
    if (tpl.canvas.isEmpty() || size.isEmpty())
        return {};
    // The element's box at the picture's size, at most the picture: no
    // animation makes it larger than it rests.
    const double sx = double(size.width()) / tpl.canvas.width();
    const double sy = double(size.height()) / tpl.canvas.height();
    // Rounded up, so the picture is not prepared smaller than it is shown. On a canvas of 1920 by
    // 1080 drawn at 960 by 540, a box of 300 by 200.5 gives 150 by 101.
    const QSize box(int(std::ceil(std::abs(e.rect.width()) * sx)), int(std::ceil(std::abs(e.rect.height()) * sy)));
    // Never below one pixel each way, so an empty box in the result means only that the canvas or
    // the size was empty.
    return {box.boundedTo(size).expandedTo(QSize(1, 1)), e.cover};
}

// One request that suits every image element showing the field: the greatest width and the
// greatest height, taken separately, and covering if any element covers. Boxes of 300 by 100 and
// 100 by 200 give 300 by 200. A field no image element shows gives 1 by 1.
PictureUse fieldPictureUse(const TitleTemplate& tpl, const QString& field, QSize size)
{
    PictureUse use{QSize(1, 1), false};
    for (const TitleElement& e : tpl.elements) {
        if (e.type != TitleElementType::Image || e.field != field)
            continue;
        const PictureUse one = pictureUse(tpl, e, size);
        if (one.box.isEmpty())
            return {};
        use.box = use.box.expandedTo(one.box);
        use.cover = use.cover || one.cover;
    }
    return use;
}

// Draws the template with its default field values, at time 0 and with the current date and time
// for clock texts; no input is needed.
QImage previewImage(const TitleTemplate& tpl, QSize size)
{
    TitleData data;
    data.templateId = tpl.id;
    data.fields = tpl.defaultFields();
    return render(tpl, data, size, 0, QDateTime::currentDateTime(), kDefaultFps);
}

} // namespace tolv::titlerender
