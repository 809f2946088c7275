// The layout pictures on their pixels: backgrounds and dividers, the name
// tags and their reveal, the size guides, the preset thumbnail; and the
// sample picture and the theme sample of the news setup windows.
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsgrid.h"
#include "news/core/newslook.h"
#include "news/layouts/layoutpictures.h"
#include "news/layouts/layoutruntime.h"
#include "news/layouts/themesample.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tolv;
using namespace tolv::news;

namespace {

Theme navy()
{
    return builtinTheme(QStringLiteral("navy"));
}

// The colour a translucent colour gives over an opaque one.
QColor over(const QColor& base, const QColor& top)
{
    QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
    one.fill(base);
    QPainter(&one).fillRect(0, 0, 1, 1, top);
    return QColor(one.pixel(0, 0));
}

QColor faint(QColor colour, double factor)
{
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A one-line tag at (100, 800), 400x60, fully shown.
NameTagDraw tag(double text = 1.0)
{
    NameTagDraw t;
    t.rect = QRectF(100.0, 800.0, 400.0, 60.0);
    t.tag.name = QStringLiteral("김하늘");
    t.tag.title = QStringLiteral("기자");
    t.tag.nameWidth = 100.0;
    t.opacity = 1.0;
    t.textReveal = text;
    return t;
}

// The rows of the image that hold any non-transparent pixel: first and last.
std::pair<int, int> inkRows(const QImage& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

int maxAlpha(const QImage& image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(image.pixel(x, y)));
    return most;
}

// A full-height person box of a two-box layout at x with a direction.
SizeTarget person(double x, int direction)
{
    SizeTarget t;
    t.personLike = true;
    t.boxRelative = false;
    t.faceY = 403.0;
    t.faceSize = 229.2;
    t.centreX = x + 480.0;
    t.shift = direction ? 57.6 : 0.0;
    t.direction = direction;
    t.box = QRectF(x, 0.0, 960.0, 1080.0);
    t.frame = QRectF(x, 128.0, 960.0, 764.0);
    return t;
}

QImage guides(const QList<SizeTarget>& targets)
{
    LayoutDraw draw;
    draw.targets = targets;
    return renderSizeGuides(draw, navy(), QSize(1920, 1080));
}

bool anyInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

} // namespace

class NewsLayoutPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ensureFonts()); }

    void backgroundSizes_data();
    void backgroundSizes();
    void graphicDesign();
    void dividers_data();
    void dividers();
    void tint();
    void nameTagsPicture();
    void nameTagReveal();
    void nameTagText();
    void guidesLookRoom();
    void guidesFrontal();
    void guidesSkipMaterial();
    void thumbnailUnknownPreset();
    void thumbnailPictures();
    void samplePictureOpaque_data();
    void samplePictureOpaque();
    void themeSampleElements();
    void themeSampleOverPicture();
    void themeSampleAccentBlock_data();
    void themeSampleAccentBlock();
};

void NewsLayoutPicturesTest::backgroundSizes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("dividers");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("fill"); // the theme colour at (20, 20)
    const int solid = int(LayoutBackground::Solid), graphic = int(LayoutBackground::Graphic);
    QTest::newRow("solid") << solid << false << QSize(1920, 1080) << QSize(16, 9) << "surface2";
    QTest::newRow("solid 720") << solid << false << QSize(1280, 720) << QSize(16, 9) << "surface2";
    QTest::newRow("solid dividers") << solid << true << QSize(1280, 720) << QSize(1280, 720) << "surface2";
    QTest::newRow("graphic") << graphic << false << QSize(1280, 720) << QSize(1280, 720) << "";
    QTest::newRow("blur") << int(LayoutBackground::Blur) << false << QSize(640, 360) << QSize(640, 360)
                          << "backdropA";
    QTest::newRow("none") << int(LayoutBackground::None) << true << QSize(640, 360) << QSize(640, 360) << "backdropA";
}

void NewsLayoutPicturesTest::backgroundSizes()
{
    QFETCH(int, kind);
    QFETCH(bool, dividers);
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QString, fill);
    const Theme theme = navy();
    const QImage image = renderLayoutBackground(LayoutBackground(kind), theme, asked, {}, dividers);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    if (fill == QLatin1String("surface2"))
        QCOMPARE(at(image, 10, 5), theme.surface2);
    else if (fill == QLatin1String("backdropA"))
        QCOMPARE(at(image, 20, 20), theme.backdropA);
}

void NewsLayoutPicturesTest::graphicDesign()
{
    // Bottom right lies under both backdropB planes and past the sheen's end;
    // the bottom left under neither plane.
    const Theme theme = navy();
    const QImage image = renderLayoutBackground(LayoutBackground::Graphic, theme, QSize(1920, 1080), {}, false);
    const QColor planes = over(over(theme.backdropA, faint(theme.backdropB, 0.28)), faint(theme.backdropB, 0.32));
    QVERIFY2(near(at(image, 1900, 1070), planes), qPrintable(at(image, 1900, 1070).name()));
    const QColor left = at(image, 20, 1070);
    QVERIFY(!near(left, planes));
    QVERIFY2(near(left, theme.backdropA, 24), qPrintable(left.name())); // only the faint sheen over it
    // A custom colour's theme is what the layout layers paint with; the
    // picture follows the theme it is given.
    Theme red = theme;
    red.backdropA = Qt::red;
    QCOMPARE(at(renderLayoutBackground(LayoutBackground::Graphic, red, QSize(192, 108), {}, false), 2, 100).red(),
             255);
}

void NewsLayoutPicturesTest::dividers_data()
{
    QTest::addColumn<QList<QRectF>>("boxes");
    QTest::addColumn<QPoint>("line"); // where a divider would be
    QTest::addColumn<bool>("drawn");
    const QRectF a(100.0, 100.0, 400.0, 300.0); // right 500, bottom 400
    QTest::newRow("gap 32") << QList<QRectF>{a, QRectF(532.0, 100.0, 400.0, 300.0)} << QPoint(515, 250) << true;
    QTest::newRow("gap 33") << QList<QRectF>{a, QRectF(533.0, 100.0, 400.0, 300.0)} << QPoint(516, 250) << false;
    QTest::newRow("gap 0") << QList<QRectF>{a, QRectF(500.0, 100.0, 400.0, 300.0)} << QPoint(499, 250) << true;
    QTest::newRow("overlap") << QList<QRectF>{a, QRectF(490.0, 100.0, 400.0, 300.0)} << QPoint(495, 250) << false;
    QTest::newRow("shared 40") << QList<QRectF>{a, QRectF(532.0, 360.0, 400.0, 300.0)} << QPoint(515, 380) << false;
    QTest::newRow("shared 41") << QList<QRectF>{a, QRectF(532.0, 359.0, 400.0, 300.0)} << QPoint(515, 380) << true;
    QTest::newRow("stacked") << QList<QRectF>{QRectF(100.0, 420.0, 400.0, 300.0), a} << QPoint(300, 409) << true;
    QTest::newRow("t11 bleed") << QList<QRectF>{QRectF(0.0, 0.0, 956.0, 1080.0), QRectF(964.0, 0.0, 956.0, 1080.0)}
                               << QPoint(959, 540) << true;
}

void NewsLayoutPicturesTest::dividers()
{
    QFETCH(QList<QRectF>, boxes);
    QFETCH(QPoint, line);
    QFETCH(bool, drawn);
    const Theme theme = navy();
    const QImage image = renderLayoutBackground(LayoutBackground::Solid, theme, QSize(1920, 1080), boxes, true);
    QCOMPARE(image.size(), QSize(1920, 1080));
    const QColor divider = over(theme.surface2, faint(theme.ink2, 0.3));
    QVERIFY(divider != theme.surface2);
    QCOMPARE(at(image, line.x(), line.y()), drawn ? divider : theme.surface2);
    QCOMPARE(at(image, 1900, 1070), theme.surface2);
}

void NewsLayoutPicturesTest::tint()
{
    const Theme theme = navy();
    const QImage tint = renderLayoutTint(theme);
    QCOMPARE(tint.size(), QSize(16, 9));
    QCOMPARE(tint.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(near(at(tint, 8, 4), faint(theme.backdropA, 0.55)), qPrintable(at(tint, 8, 4).name(QColor::HexArgb) + faint(theme.backdropA, 0.55).name(QColor::HexArgb)));
}

void NewsLayoutPicturesTest::nameTagsPicture()
{
    LayoutDraw draw;
    draw.tags = {tag()};
    draw.tags[0].rect = QRectF(96.0, 832.0, 500.0, 100.0);
    draw.tagBounds = QRectF(96.0, 832.0, 500.0, 100.0);
    QRect placed;
    const QImage image = renderNameTags(draw, navy(), QSize(1280, 720), &placed);
    QCOMPARE(image.size(), QSize(334, 68));
    QCOMPARE(placed, QRect(64, 554, 334, 68));
    // The accent bar at the tag's left edge, in the picture's own pixels.
    QCOMPARE(at(image, 1, 30), navy().accent);

    // Nothing to show: null, the placement left alone.
    const QRect untouched(1, 2, 3, 4);
    placed = untouched;
    LayoutDraw empty = draw;
    empty.tags.clear();
    QVERIFY(renderNameTags(empty, navy(), QSize(1280, 720), &placed).isNull());
    QCOMPARE(placed, untouched);
    LayoutDraw flat = draw;
    flat.tagBounds.setHeight(0.0);
    QVERIFY(renderNameTags(flat, navy(), QSize(1280, 720), &placed).isNull());
    QCOMPARE(placed, untouched);
}

void NewsLayoutPicturesTest::nameTagReveal()
{
    // With text progress 0 only the panel and the bar: the panel as wide as
    // its progress, the bar grown from the bottom by its own.
    const Theme theme = navy();
    NameTagDraw t = tag(0.0);
    t.panelReveal = 0.5;
    t.barReveal = 0.5;
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawNameTag(painter, t, theme);
    painter.end();
    const QColor panel = faint(theme.surface, 0.95);
    QVERIFY2(near(at(image, 290, 805), panel), qPrintable(at(image, 290, 805).name(QColor::HexArgb) + panel.name(QColor::HexArgb)));
    QCOMPARE(qAlpha(image.pixel(310, 805)), 0); // past half the width
    QCOMPARE(at(image, 102, 855), theme.accent); // the lower half of the bar
    QVERIFY(near(at(image, 102, 805), panel)); // above the bar: the panel
    // No text anywhere: every pixel is the panel, the bar or nothing.
    for (int y = 790; y < 870; ++y) {
        for (int x = 90; x < 520; ++x) {
            const QColor c = at(image, x, y);
            QVERIFY2(c.alpha() == 0 || near(c, panel) || c == theme.accent, qPrintable(c.name(QColor::HexArgb)));
        }
    }
    // Without opacity or without text: nothing at all.
    QImage blank(600, 900, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QPainter second(&blank);
    NameTagDraw hidden = tag();
    hidden.opacity = 0.0;
    drawNameTag(second, hidden, theme);
    NameTagDraw unnamed = tag();
    unnamed.tag.name.clear();
    unnamed.tag.title.clear();
    drawNameTag(second, unnamed, theme);
    second.end();
    QCOMPARE(maxAlpha(blank), 0);
}

void NewsLayoutPicturesTest::nameTagText()
{
    // Panel and bar transparent, so only the text shows: at text progress
    // 0.5 it sits 4 units lower at half the opacity; the painter is left as
    // it was found.
    Theme theme = navy();
    theme.surface = QColor(0, 0, 0, 0);
    theme.accent = QColor(0, 0, 0, 0);
    theme.ink = Qt::white;
    theme.ink2 = Qt::white;
    const auto render = [&](double text) {
        QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QTransform before = painter.transform();
        drawNameTag(painter, tag(text), theme);
        [&] {
            QCOMPARE(painter.opacity(), 1.0);
            QVERIFY(!painter.hasClipping());
            QCOMPARE(painter.transform(), before);
        }();
        return image;
    };
    const QImage full = render(1.0);
    const QImage half = render(0.5);
    const auto [top, bottom] = inkRows(full);
    QVERIFY(top > 800 && bottom < 860);
    const auto [halfTop, halfBottom] = inkRows(half);
    QCOMPARE(halfTop, top + 4);
    QCOMPARE(halfBottom, bottom + 4);
    const int most = maxAlpha(full);
    QVERIFY(most >= 250);
    QVERIFY2(std::abs(maxAlpha(half) - most / 2) <= 2, qPrintable(QString::number(maxAlpha(half))));
    for (int y = top; y <= bottom; y += 3) {
        for (int x = 120; x < 300; ++x)
            QVERIFY(std::abs(qAlpha(half.pixel(x, y + 4)) - qAlpha(full.pixel(x, y)) / 2) <= 2);
    }
    // The title follows the name's width and the squeeze.
    NameTagDraw squeezed = tag();
    squeezed.tag.name.clear();
    squeezed.tag.scale = 0.5;
    QImage title(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    title.fill(Qt::transparent);
    QPainter painter(&title);
    drawNameTag(painter, squeezed, theme);
    painter.end();
    QVERIFY(!anyInk(title, QRect(100, 790, 80, 80))); // left of 124 + 114 x 0.5 = 181
    QVERIFY(anyInk(title, QRect(181, 790, 40, 80)));
}

void NewsLayoutPicturesTest::guidesLookRoom()
{
    // A person right of the centre looks left: the face sits right of the box
    // centre, the arrow runs to its left. The mirror for a person on the left.
    // cx = 960 + 480 + 57.6, arrow at y = min(bottom + 64, 1040) = 565.
    const QImage left = guides({person(960.0, -1)});
    QVERIFY(anyInk(left, QRect(1420, 563, 20, 4)));
    QVERIFY(!anyInk(left, QRect(1560, 563, 60, 4)));
    const QImage right = guides({person(0.0, 1)});
    QVERIFY(anyInk(right, QRect(480, 563, 20, 4)));
    QVERIFY(!anyInk(right, QRect(300, 563, 60, 4)));
    // The dark bands above and below the framing zone of a full-height box.
    QCOMPARE(at(left, 1200, 60), QColor(0, 0, 0, 90));
    QCOMPARE(at(left, 1200, 1000), QColor(0, 0, 0, 90));
    QCOMPARE(qAlpha(left.pixel(1000, 700)), 0);
    // Clipped to the box: nothing of the right box spills to the left half.
    QVERIFY(!anyInk(left, QRect(0, 0, 960, 1080)));
    // The amber eye line.
    QCOMPARE(at(left, 1001, 403).red(), 0xFF);
}

void NewsLayoutPicturesTest::guidesFrontal()
{
    // A frontal face gets the "정면" label under it only when the layout has
    // two or more size targets; the second target here is a material box
    // that draws nothing itself.
    SizeTarget material;
    material.box = QRectF(960.0, 0.0, 960.0, 1080.0);
    const QRect label(420, 575, 120, 30); // around (480, 565 + 34)
    QVERIFY(!anyInk(guides({person(0.0, 0)}), label));
    const QImage two = guides({person(0.0, 0), material});
    QVERIFY(anyInk(two, label));
    QVERIFY(!anyInk(two, QRect(960, 0, 960, 1080)));
}

void NewsLayoutPicturesTest::guidesSkipMaterial()
{
    // No targets, or none that applies: a transparent picture of the frame.
    const QImage none = guides({});
    QCOMPARE(none.size(), QSize(1920, 1080));
    QCOMPARE(maxAlpha(none), 0);
    SizeTarget flat = person(0.0, 0);
    flat.box.setWidth(0.0);
    QCOMPARE(maxAlpha(guides({flat})), 0);
    QVERIFY(renderSizeGuides(LayoutDraw(), navy(), QSize(0, 1080)).isNull());
}

void NewsLayoutPicturesTest::thumbnailUnknownPreset()
{
    QImage image(192, 108, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::green);
    QPainter painter(&image);
    painter.translate(3, 4);
    painter.setPen(Qt::red);
    painter.setBrush(Qt::blue);
    painter.setOpacity(0.5);
    const QTransform transform = painter.transform();
    drawLayoutThumbnail(painter, QRectF(0, 0, 192, 108), QStringLiteral("nosuch"), BoxStyle::Bleed, 8, navy(), {},
                        nullptr, MarginsProfile::Auto);
    QCOMPARE(painter.transform(), transform);
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
    QCOMPARE(painter.brush().color(), QColor(Qt::blue));
    QCOMPARE(painter.opacity(), 0.5);
    QVERIFY(!painter.hasClipping());
    painter.end();
    QImage green(192, 108, QImage::Format_ARGB32_Premultiplied);
    green.fill(Qt::green);
    QCOMPARE(image, green);
}

void NewsLayoutPicturesTest::thumbnailPictures()
{
    // t11 in a 480x270 thumbnail (a quarter of the reference frame): box 1
    // shows its red picture, box 2 has none and shows the placeholder person
    // (its head darker than the plain box) on the theme's surface.
    const Theme theme = navy();
    QImage red(320, 180, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    int asked = 0;
    const BoxPictureProvider pictures = [&](int i) {
        ++asked;
        return i == 0 ? red : QImage();
    };
    QImage image(480, 270, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const LayoutBackground solid = LayoutBackground::Solid;
    drawLayoutThumbnail(painter, QRectF(0, 0, 480, 270), QStringLiteral("T11"), BoxStyle::Bleed, 8, theme, pictures,
                        &solid, MarginsProfile::Auto);
    QVERIFY(!painter.hasClipping());
    painter.end();
    QCOMPARE(asked, 2);
    QCOMPARE(at(image, 60, 40), QColor(Qt::red));
    const QList<LayoutBox> boxes = presetBoxes(QStringLiteral("t11"), BoxStyle::Bleed, 8, MarginsProfile::Auto);
    QCOMPARE(boxes.size(), 2);
    const QRectF second = boxes.at(1).rect;
    const double r = 0.22 * std::min(second.width(), second.height());
    const double u = std::min(second.y() + 0.42 * second.height(), second.y() + second.height() - 1.4 * r);
    const QPoint head(int((second.x() + second.width() / 2.0) / 4.0), int(u / 4.0));
    QVERIFY(near(at(image, head.x(), head.y()), over(theme.surface, faint(theme.ink2, 0.55))));
    QCOMPARE(at(image, int(second.right() / 4.0) - 4, int(second.y() / 4.0) + 4), theme.surface);
    // The gap between the boxes shows the solid background asked for.
    QCOMPARE(at(image, 240, 20), theme.surface2);
}

void NewsLayoutPicturesTest::samplePictureOpaque_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1080p") << QSize(1920, 1080);
    QTest::newRow("odd") << QSize(333, 187);
    QTest::newRow("tall") << QSize(7, 1000);
    QTest::newRow("one pixel") << QSize(1, 1);
}

void NewsLayoutPicturesTest::samplePictureOpaque()
{
    QFETCH(QSize, size);
    const QImage image = samplePicture(size, 0);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QVERIFY2(qAlpha(image.pixel(x, y)) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    if (size == QSize(1920, 1080)) {
        QCOMPARE(at(image, 960, 440), QColor(0xE3, 0xB7, 0x9A)); // the face
        QCOMPARE(at(image, 960, 1000), QColor(0x22, 0x2D, 0x45)); // the clothes
        QCOMPARE(at(image, 960, 300), QColor(0x2A, 0x22, 0x1E)); // the hair
    }
    QVERIFY(samplePicture(QSize(0, 10), 0).isNull());
}

void NewsLayoutPicturesTest::themeSampleElements()
{
    const Theme theme = navy();
    const QImage image = renderThemeSample(theme, QSize(1920, 1080), false);
    QCOMPARE(image.size(), QSize(1920, 1080));
    // Between the elements: the backdrop colour.
    for (const QPoint p : {QPoint(500, 500), QPoint(960, 700), QPoint(1900, 800), QPoint(20, 20), QPoint(1000, 200)})
        QCOMPARE(at(image, p.x(), p.y()), theme.backdropA);
    QCOMPARE(at(image, 104, 60), theme.accent); // the bug
    QCOMPARE(at(image, 1756, 104), theme.live); // the live badge
    QCOMPARE(at(image, 1700, 600), theme.card); // the quote card
    QCOMPARE(at(image, 1120, 296), theme.accent); // its square
    QCOMPARE(at(image, 98, 850), theme.accent); // the name tag's bar
    QCOMPARE(at(image, 1810, 915), theme.surface); // the headline
    QCOMPARE(at(image, 100, 1000), theme.accent); // its accent block
    QCOMPARE(at(image, 1000, 1031), theme.ticker); // the ticker
    QCOMPARE(at(image, 10, 1031), theme.accent); // the clock's block
    // The card's shadow below it.
    QCOMPARE(at(image, 1400, 618), over(theme.backdropA, QColor(0, 0, 0, 70)));
}

void NewsLayoutPicturesTest::themeSampleOverPicture()
{
    const Theme theme = navy();
    const QImage picture = samplePicture(QSize(1280, 720), 0);
    const QImage image = renderThemeSample(theme, QSize(1280, 720), true);
    for (const QPoint p : {QPoint(333, 333), QPoint(640, 466), QPoint(1266, 533)})
        QCOMPARE(image.pixel(p), picture.pixel(p));
    QVERIFY(renderThemeSample(theme, QSize(), true).isNull());
}

void NewsLayoutPicturesTest::themeSampleAccentBlock_data()
{
    QTest::addColumn<double>("radius");
    QTest::newRow("0") << 0.0;
    QTest::newRow("6") << 6.0;
    QTest::newRow("24") << 24.0;
}

void NewsLayoutPicturesTest::themeSampleAccentBlock()
{
    // The accent block's right corners are square whatever the radius; its
    // left ones follow the radius.
    QFETCH(double, radius);
    Theme theme = navy();
    theme.radius = radius;
    const QImage image = renderThemeSample(theme, QSize(1920, 1080), false);
    QCOMPARE(at(image, 255, 908), theme.accent);
    QCOMPARE(at(image, 255, 1011), theme.accent);
    if (radius > 4.0)
        QVERIFY(at(image, 96, 908) != theme.accent);
    else
        QCOMPARE(at(image, 96, 908), theme.accent);
}

QTEST_MAIN(NewsLayoutPicturesTest)
#include "tst_newslayoutpictures.moc"
