/*
 * Paints a virtual set into an image with plain QPainter calls, in one of three looks picked by
 * the set's style. Positions are fractions of the picture's width W and height H, and line widths
 * and insets are multiples of u, a 120th of the height, so a look scales with its size. The
 * painters share no state but the QPainter; its pen and brush carry over from one step to the
 * next, so the order of calls decides what covers what and what gets an outline. The preview
 * starts from the finished background and draws placeholders for the dynamic layers over it.
 */
#include "render/virtualsetbackground.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tolv {

// Static layers are skipped without leaving a gap: Background, Screen (dynamic), Frame, Talent
// (dynamic) gives Screen as 1 and Talent as 2. Reordering a set's dynamic layers therefore
// renumbers them.
QStringList VirtualSetDef::dynamicLayers() const
{
    QStringList names;
    for (const VirtualSetLayer& layer : layers) {
        if (layer.dynamic)
            names.append(layer.name);
    }
    return names;
}

namespace render {

namespace {

// Ignores case, so "desk" hides "Desk", whereas layerNamed wants the exact spelling.
bool isHidden(const QList<QString>& hidden, QLatin1String name)
{
    for (const QString& entry : hidden) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The first layer with exactly that name; null when the set has none.
const VirtualSetLayer* layerNamed(const VirtualSetDef& set, QLatin1String name)
{
    for (const VirtualSetLayer& layer : set.layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

QPen solidPen(const QColor& colour, double width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The colour comes in by value, so the caller's own accent keeps its alpha.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// A wall above the horizon fraction f, a floor below it and a faint line between.
void paintRoom(QPainter& p, double W, double H, double f, const QColor& wallTop, const QColor& wallBottom,
               const QColor& floorTop, const QColor& floorBottom)
{
    // Gradient points are picture coordinates, not relative to the filled rectangle, so the
    // floor's gradient has to start at f * H just as its rectangle does.
    QLinearGradient wall(0.0, 0.0, 0.0, f * H);
    wall.setColorAt(0.0, wallTop);
    wall.setColorAt(1.0, wallBottom);
    p.fillRect(QRectF(0.0, 0.0, W, f * H), wall);
    QLinearGradient floor(0.0, f * H, 0.0, H);
    floor.setColorAt(0.0, floorTop);
    floor.setColorAt(1.0, floorBottom);
    p.fillRect(QRectF(0.0, f * H, W, H * (1.0 - f)), floor);
    // Three pixels high at any picture size and centred on the horizon, so it hides the seam
    // between the two fills.
    p.fillRect(QRectF(0.0, f * H - 1.5, W, 3.0), QColor(255, 255, 255, 40));
}

// The glow, bezel, dark screen and rim around a screen layer; the rim's pen
// stays set on the painter.
void paintScreenFrame(QPainter& p, const VirtualSetLayer& layer, double W, double H, double u, const QColor& accent)
{
    const QRectF r(layer.x * W, layer.y * H, layer.w * W, layer.h * H);
    // The bezel reaches 1.4 u beyond the screen on each side: 12.6 pixels in a picture 1080 high,
    // where u is 9.
    const QRectF o = r.adjusted(-1.4 * u, -1.4 * u, 1.4 * u, 1.4 * u);
    QRadialGradient glow(o.center(), 0.75 * o.width());
    glow.setColorAt(0.0, withAlpha(accent, 70));
    glow.setColorAt(1.0, withAlpha(accent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // A quarter of the width added to half of it makes 0.75 widths from the centre, which is the
    // glow's radius, so the light has faded out at the left and right edges.
    p.drawRect(o.adjusted(-o.width() / 4.0, -o.height() / 4.0, o.width() / 4.0, o.height() / 4.0));
    // Painted after the glow, so the bezel and screen cover its bright middle and only the halo
    // around them stays visible.
    p.setBrush(QColor(27, 31, 38));
    p.drawRoundedRect(o, u, u, Qt::AbsoluteSize);
    p.fillRect(r, QColor(8, 10, 14));
    p.setPen(solidPen(accent, 0.35 * u));
    // Without this the rim's rectangle would be filled and cover the dark screen.
    p.setBrush(Qt::NoBrush);
    // The inset of 0.2 u is more than half the pen's 0.35 u, so the rim stays inside the bezel's
    // edge. The corner radius shrinks by the same 0.2 u, which keeps both curves concentric.
    p.drawRoundedRect(o.adjusted(0.2 * u, 0.2 * u, -0.2 * u, -0.2 * u), 0.8 * u, 0.8 * u, Qt::AbsoluteSize);
}

void paintNews(QPainter& p, const VirtualSetDef& set, double W, double H, double u, bool frame, bool desk)
{
    paintRoom(p, W, H, 0.7, QColor(20, 34, 58), QColor(42, 69, 110), QColor(29, 38, 54), QColor(12, 16, 24));
    if (W >= 1.0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(16, 26, 44, 200));
        double x = 0.0;
        // Widths run through 0.035, 0.075, 0.115, 0.055 and 0.095 of W, heights through 0.12,
        // 0.17, 0.22 and 0.27 of H. The uneven cycles keep the skyline from repeating: 13 blocks
        // take 0.975 W and the 14th runs over the right edge. No width is zero, so x grows and the
        // loop ends.
        for (int i = 0; x < W; ++i) {
            const double w = ((37 * i % 5) * 0.02 + 0.035) * W;
            const double h = ((i % 4) * 0.05 + 0.12) * H;
            // Stands on the horizon paintRoom was given (0.7); a tenth of each width stays free as
            // a gap.
            p.drawRect(QRectF(x, 0.7 * H - h, 0.9 * w, h));
            x += w;
        }
    }
    QLinearGradient strip(0.0, 0.08 * H, 0.0, 0.11 * H);
    strip.setColorAt(0.0, QColor(111, 182, 255, 0));
    strip.setColorAt(0.5, QColor(111, 182, 255, 140));
    strip.setColorAt(1.0, QColor(111, 182, 255, 0));
    p.fillRect(QRectF(0.0, 0.08 * H, W, 0.03 * H), strip);
    const VirtualSetLayer* screen = layerNamed(set, QLatin1String("Screen"));
    if (frame && screen)
        paintScreenFrame(p, *screen, W, H, u, QColor(111, 182, 255));
    if (!desk)
        return;
    QPainterPath path;
    // The desk's rear edge at 0.74 H is also where virtualSetPreview starts to put the desk back
    // over the presenter; the two must change together.
    path.moveTo(0.1 * W, 0.74 * H);
    path.lineTo(0.9 * W, 0.74 * H);
    path.lineTo(0.98 * W, H);
    path.lineTo(0.02 * W, H);
    path.closeSubpath();
    QLinearGradient top(0.0, 0.74 * H, 0.0, H);
    top.setColorAt(0.0, QColor(233, 238, 244));
    top.setColorAt(0.08, QColor(154, 168, 186));
    top.setColorAt(1.0, QColor(42, 51, 64));
    // Outlined with the pen the screen frame left, if any.
    p.setBrush(top);
    p.drawPath(path);
    p.fillRect(QRectF(0.1 * W, 0.8 * H, 0.8 * W, 0.012 * H), QColor(45, 127, 249));
}

void paintRound(QPainter& p, const VirtualSetDef& set, double W, double H, double u, bool frame)
{
    p.fillRect(QRectF(0.0, 0.0, W, H), QColor(7, 9, 16));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        const QPointF centre((0.08 + 0.14 * i) * W, 0.05 * H);
        const double radius = 0.45 * H;
        QRadialGradient light(centre, radius);
        light.setColorAt(0.0, QColor(61, 90, 254, 90));
        light.setColorAt(1.0, QColor(61, 90, 254, 0));
        // The gradient is clear from its radius on, so filling the circle's
        // square (inside the picture) paints what filling the circle would,
        // without tracing its edge.
        const QRectF square(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius);
        p.fillRect(square.intersected(QRectF(0.0, 0.0, W, H)), light);
    }
    // Its centre, (0.5 W, 0.81 H), is also the centre of the floor gradient, and the gradient's
    // radius is half its width.
    const QRectF stage(0.12 * W, 0.66 * H, 0.76 * W, 0.3 * H);
    QRadialGradient floor(QPointF(0.5 * W, 0.81 * H), 0.38 * W);
    floor.setColorAt(0.0, QColor(58, 66, 85));
    floor.setColorAt(1.0, QColor(18, 21, 29));
    p.setBrush(floor);
    p.drawEllipse(stage);
    p.setBrush(Qt::NoBrush);
    const int alphas[] = {160, 115, 70};
    const double widths[] = {0.5, 0.38, 0.26};
    // Each ring is fainter, thinner and further in than the last. In a 16:9 picture the stage is
    // about 162 u by 36 u, and the third ring, inset by 15 u and 6 u, about 132 u by 24 u.
    for (int k = 0; k < 3; ++k) {
        p.setPen(solidPen(QColor(125, 155, 255, alphas[k]), widths[k] * u));
        p.drawEllipse(stage.adjusted(7.5 * k * u, 3.0 * k * u, -7.5 * k * u, -3.0 * k * u));
    }
    if (!frame)
        return;
    // A name the set lacks is passed over, so a set with one of the two screens gets one frame.
    for (const char* name : {"Screen 1", "Screen 2"}) {
        if (const VirtualSetLayer* screen = layerNamed(set, QLatin1String(name)))
            paintScreenFrame(p, *screen, W, H, u, QColor(125, 155, 255));
    }
}

void paintStudio(QPainter& p, const VirtualSetDef& set, double W, double H, double u, bool frame)
{
    paintRoom(p, W, H, 0.68, QColor(15, 26, 46), QColor(34, 60, 99), QColor(26, 36, 51), QColor(10, 13, 19));
    // Panels 0.04 W wide at steps of 0.08 W, so the gaps are as wide as the panels; the last ends
    // at 0.96 W.
    for (const double at : {0.52, 0.60, 0.68, 0.76, 0.84, 0.92}) {
        const double x0 = at * W;
        QLinearGradient panel(x0, 0.0, x0 + 0.04 * W, 0.0);
        panel.setColorAt(0.0, QColor(159, 208, 255, 0));
        panel.setColorAt(0.5, QColor(159, 208, 255, 70));
        panel.setColorAt(1.0, QColor(159, 208, 255, 0));
        p.fillRect(QRectF(x0, 0.1 * H, 0.04 * W, 0.5 * H), panel);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(solidPen(QColor(95, 168, 255, 90), 0.4 * u));
    // Centred on (0.64 W, 0.86 H), the spot where the preview's figure stands in this look.
    p.drawEllipse(QRectF(0.48 * W, 0.8 * H, 0.32 * W, 0.12 * H));
    const VirtualSetLayer* screen = layerNamed(set, QLatin1String("Screen"));
    if (frame && screen)
        paintScreenFrame(p, *screen, W, H, u, QColor(95, 168, 255));
}

} // namespace

QImage virtualSetBackground(const VirtualSetDef& set, QSize size, const QList<QString>& hidden)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared even when nothing is painted on
    // it.
    picture.fill(Qt::transparent);
    if (isHidden(hidden, QLatin1String("Background")))
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A fresh painter has a black pen; with the frame hidden, the news desk would be outlined with
    // it.
    p.setPen(Qt::NoPen);
    const double W = size.width();
    const double H = size.height();
    const double u = H / 120.0;
    const bool frame = !isHidden(hidden, QLatin1String("Frame"));
    // A style that is neither "news" nor "round" gets the studio look, unknown and empty ones
    // included.
    if (set.style == QLatin1String("news"))
        paintNews(p, set, W, H, u, frame, !isHidden(hidden, QLatin1String("Desk")));
    else if (set.style == QLatin1String("round"))
        paintRound(p, set, W, H, u, frame);
    else
        paintStudio(p, set, W, H, u, frame);
    return picture;
}

QImage virtualSetPreview(const VirtualSetDef& set, QSize size)
{
    QImage picture = virtualSetBackground(set, size, {});
    if (picture.isNull())
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = size.width();
    const double H = size.height();
    // The figure's measures all derive from its height d. With H = 1000: d is 550, the body's
    // width e 198, the head's half width f about 59 and half height h about 67, and the top g is
    // 310, which puts the feet at 860.
    const double d = 0.55 * H;
    const double e = 0.36 * d;
    const double f = 0.3 * e;
    const double h = 0.34 * e;
    const double g = 0.86 * H - d;
    const double t = set.style == QLatin1String("round") ? 0.5 : set.style == QLatin1String("news") ? 0.42 : 0.64;
    // Layers are drawn in the set's order, so a later placeholder covers an earlier one. A screen
    // uses its layer's rectangle; the figure's place comes from the style alone.
    for (const VirtualSetLayer& layer : set.layers) {
        if (!layer.dynamic)
            continue;
        if (layer.name.startsWith(QLatin1String("Screen"))) {
            const QRectF r(layer.x * W, layer.y * H, layer.w * W, layer.h * H);
            QLinearGradient fill(r.topLeft(), r.bottomRight());
            fill.setColorAt(0.0, QColor(45, 127, 249));
            fill.setColorAt(1.0, QColor(142, 77, 255));
            p.fillRect(r, fill);
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(217, 222, 230, 210));
        p.drawEllipse(QRectF(t * W - f, g + 0.42 * e - h, 2.0 * f, 2.0 * h));
        p.drawRoundedRect(QRectF(t * W - e / 2.0, g + 0.85 * e, e, d - 0.85 * e), f, f, Qt::AbsoluteSize);
        if (set.style == QLatin1String("news")) {
            // The desk stands in front of the presenter.
            const QRectF strip(0.0, 0.74 * H, W, 0.26 * H);
            // Painted afresh because the figure is already in the picture. It has the same size,
            // so the strip maps one to one; whatever earlier layers drew below 0.74 H goes back to
            // the bare set too.
            const QImage clean = virtualSetBackground(set, size, {});
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(strip, clean, strip);
            // In Source mode the next layer's half-transparent figure would replace the pixels
            // beneath it instead of blending with them.
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    return picture;
}

} // namespace render
} // namespace tolv
