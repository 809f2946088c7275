// The news text primitives, source label pictures and the guide overlay,
// checked on their pixels: weight clamping, alignment and squeeze, the
// fitted lines' spacing, the label's parts and colours and its picture
// size, the guide regions' skipping, layer colours, tags, alphas and the
// placeholders that fill them.
#include "news/core/coordinator.h"
#include "news/core/newsgrid.h"
#include "news/core/newsguides.h"
#include "news/core/newslook.h"
#include "news/core/text/newstext.h"
#include "news/core/sourcelabel.h"
#include "news/core/text/textfit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace tolv::news;

namespace {

// Hangul, Latin letters, digits and spaces in one string, so the width and alignment checks run
// over glyphs of different scripts. Tests that predict a position measure this same string with
// newsFont at the size, weight and spacing that line() draws with.
const QString kText = QStringLiteral("자료화면 YTN 2024");

// A transparent picture with text drawn in white by draw.
template <typename Draw>
QImage paint(QSize size, Draw draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage's constructor leaves the pixels uninitialised. Without this fill, leftover memory
    // would count as ink in inkBox and break the comparisons of whole pictures.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    // Painting ends before the image is handed out, so no active painter still refers to it while
    // the caller reads or compares its pixels.
    painter.end();
    return image;
}

// One line of kText at size 36 in a picture 600 wide. The default anchor, 300, is the picture's
// middle, which leaves room on both sides whichever way the text is aligned. The result is a whole
// picture, so tests can compare two ways of drawing for exact equality.
QImage line(int weight, Qt::Alignment align = Qt::AlignLeft, double scale = 1.0, double x = 300.0)
{
    return paint(QSize(600, 80), [&](QPainter& p) {
        drawText(p, kText, QPointF(x, 50.0), 36, weight, Qt::white, 0.0, scale, align);
    });
}

// The smallest rectangle holding every pixel that passes keep.
template <typename Keep>
QRect inkBox(const QImage& image, Keep keep)
{
    // A null rectangle is the neutral start, because uniting it with another gives that other one
    // alone. Kept pixels at (3, 4) and (7, 9) give left 3, right 7, width 5 and height 6; right()
    // is the last inked column, not one past it. When no pixel is kept the box stays null and
    // isEmpty() holds.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (keep(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Any alpha above 0 counts as ink here, down to the faintest smoothed edge of a glyph. Tests that
// must tell text from the plate behind it pass their own predicate instead.
QRect inkBox(const QImage& image)
{
    return inkBox(image, [](QRgb p) { return qAlpha(p) > 0; });
}

bool isTransparent(const QImage& image)
{
    return inkBox(image).isEmpty();
}

// Colours far enough apart to tell the label's parts from its plate.
Theme labelTheme()
{
    // The green channel tells the parts apart: the accent has 0, the ink 255. The black plate
    // fails both reddish and whitish because its red and green are 0, although its alpha of 224
    // passes their alpha test.
    Theme theme;
    theme.surface = QColor(0, 0, 0);
    theme.ink = QColor(255, 255, 255);
    theme.accentText = QColor(255, 0, 0);
    return theme;
}

SourceLabelLayout label(const QString& kind, const QString& text)
{
    SourceLabelLayout layout;
    layout.kind = kind;
    layout.text = text;
    layout.width = 300.0;
    // The layout carries the measured width of its kind word, and labelParts uses the same number
    // to predict where the second part starts. An empty kind measures 0. The height is not set
    // here; labelPicture fills it in where the size matters.
    layout.kindWidth = QFontMetricsF(newsFont(22, 700, 0.0)).horizontalAdvance(kind);
    return layout;
}

// Strict enough to drop the half-covered edge pixels of a glyph, whose red falls to 120 or below
// over the black plate. No pixel can pass both this and whitish, since one needs green below 60
// and the other above 120.
bool reddish(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 120 && qGreen(p) < 60;
}
bool whitish(QRgb p)
{
    return qAlpha(p) > 200 && qGreen(p) > 120;
}

// The colour of a premultiplied pixel, each channel within 2 of colour
// (unpremultiplying rounds).
bool sameColour(QRgb pixel, const QColor& colour)
{
    // Premultiplied channels are scaled by alpha, so they are divided back first: 154 at alpha 242
    // is stored as 146 and comes back as 154. QColor built from a QRgb ignores the alpha, so
    // callers check that separately.
    const QColor c(qUnpremultiply(pixel));
    return std::abs(c.red() - colour.red()) <= 2 && std::abs(c.green() - colour.green()) <= 2
        && std::abs(c.blue() - colour.blue()) <= 2;
}

// A region that will be drawn: visible is switched on here, and zeroSizedRegionDrawsNothing shows
// that nothing appears without it. The rectangle is in 1920x1080 units.
Region region(const QRectF& rect, int layer, double opacity = 1.0)
{
    Region r;
    r.visible = true;
    r.rect = rect;
    r.layer = layer;
    r.opacity = opacity;
    return r;
}

// A map with nothing but its bottom line off the picture.
RegionMap emptyMap()
{
    RegionMap map;
    // Far enough above the top edge that the line leaves no pixel, so pictures made from this map
    // differ only by the regions a test adds.
    map.bottomLine = -100.0;
    return map;
}

Theme guideTheme()
{
    Theme theme;
    // A strong blue keeps the surface apart from the tag's dark box. At alpha 160 or more it would
    // show a premultiplied blue of at least 125, and tagNamesTheLayer accepts only blue below 40.
    theme.surface = QColor(10, 20, 200);
    return theme;
}

// At 1920x1080 one unit of the region map is one pixel, so tests can probe pixels at the
// coordinates they gave the regions.
QImage guides(const RegionMap& map, const QStringList& placeholders = {})
{
    return renderGuides(map, guideTheme(), QSize(1920, 1080), placeholders);
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the test of the same name, which then runs once for each row.
class NewsDrawTest : public QObject {
    Q_OBJECT

private slots:
    // The fonts have to be there before any text is measured or drawn. If this fails, QtTest skips
    // the tests that follow.
    void initTestCase() { QVERIFY(ensureFonts()); }

    void emptyTextDrawsNothing();
    void weightClamped();
    void alignment();
    void squeezedRightEndsAtAnchor();
    void fittedNothingBelowSizeOne();
    void fittedLineHeight_data();
    void fittedLineHeight();
    void labelParts();
    void labelPicture_data();
    void labelPicture();

    void zeroSizedRegionDrawsNothing();
    void layerColours_data();
    void layerColours();
    void tagNamesTheLayer();
    void transparentRegionStillShows();
    void placeholdersHighlight_data();
    void placeholdersHighlight();
    void bottomLine();
};

void NewsDrawTest::emptyTextDrawsNothing()
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The painter is made by hand instead of through paint(), because its font, pen and transform
    // have to be inspected after the call and before it ends.
    QPainter painter(&image);
    const QFont font = painter.font();
    // The pen differs from the white given to drawText, so a call that set its own pen before
    // noticing the empty text would be caught.
    painter.setPen(Qt::green);
    drawText(painter, QString(), QPointF(10, 50), 36, 500, Qt::white, 0.0, 1.0, Qt::AlignLeft);
    QCOMPARE(painter.font(), font);
    QCOMPARE(painter.pen().color(), QColor(Qt::green));
    QVERIFY(painter.transform().isIdentity());
    painter.end();
    QVERIFY(isTransparent(image));
}

void NewsDrawTest::weightClamped()
{
    QVERIFY(!isTransparent(line(500)));
    // Weights beyond the range 100 to 900 must give the very same pixels as the nearest limit.
    QCOMPARE(line(1000), line(900));
    QCOMPARE(line(50), line(100));
    QVERIFY(line(900) != line(100)); // the weight shows at all
}

void NewsDrawTest::alignment()
{
    const double width = QFontMetricsF(newsFont(36, 500, 0.0)).horizontalAdvance(kText);
    const QImage centred = line(500, Qt::AlignHCenter);
    // With both flags set, centring wins. The next check makes sure that this is a real choice, by
    // showing that right alignment alone gives a different picture.
    QCOMPARE(line(500, Qt::AlignRight | Qt::AlignHCenter), centred);
    QVERIFY(line(500, Qt::AlignRight) != centred);
    // Centred on the anchor, the ink's middle lies within a few pixels of it
    // (the side bearings of the first and last glyph).
    const QRect ink = inkBox(centred);
    QVERIFY2(std::abs(ink.center().x() - 300.0) < 4.0, qPrintable(QString::number(ink.center().x())));
    // Centring must come down to starting half the advance width left of the anchor. The pictures
    // are compared exactly, so even a fraction of a pixel in the starting point would show.
    QCOMPARE(centred, line(500, Qt::AlignLeft, 1.0, 300.0 - width / 2.0));
}

void NewsDrawTest::squeezedRightEndsAtAnchor()
{
    const double width = QFontMetricsF(newsFont(36, 500, 0.0)).horizontalAdvance(kText);
    const QImage right = line(500, Qt::AlignRight, 0.9, 500.0);
    // The squeeze has to be applied to the width before the start is worked out. If the text
    // advanced 300, it would start at 500 - 0.9 x 300 = 230; using the full width would start it
    // at 200 and leave a gap before the anchor.
    QCOMPARE(right, line(500, Qt::AlignLeft, 0.9, 500.0 - 0.9 * width));
    const QRect ink = inkBox(right);
    // The ink may end a little before the anchor because of the last glyph's side bearing, but it
    // must not run past it.
    QVERIFY2(ink.right() <= 500 && ink.right() >= 490, qPrintable(QString::number(ink.right())));
    // Squeezed, the ink is narrower than at full width.
    QVERIFY(ink.width() < inkBox(line(500, Qt::AlignRight, 1.0, 500.0)).width());
}

void NewsDrawTest::fittedNothingBelowSizeOne()
{
    FitResult fit;
    fit.lines = {QStringLiteral("가나다")};
    fit.size = 0;
    fit.weight = 500;
    QVERIFY(isTransparent(paint(QSize(300, 100), [&](QPainter& p) {
        drawFitted(p, fit, QRectF(0, 0, 300, 100), Qt::white, Qt::AlignLeft, false);
    })));
    // With a valid size restored, the missing lines are the one reason left for drawing nothing,
    // so the two conditions are tested apart.
    fit.size = 30;
    fit.lines.clear();
    QVERIFY(isTransparent(paint(QSize(300, 100), [&](QPainter& p) {
        drawFitted(p, fit, QRectF(0, 0, 300, 100), Qt::white, Qt::AlignLeft, false);
    })));
}

void NewsDrawTest::fittedLineHeight_data()
{
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("step");
    // A line height of 0 asks for the automatic step, which at size 40 is 54, or 1.35 times the
    // size. A positive one is taken as it is.
    QTest::newRow("automatic") << 0 << 54;
    QTest::newRow("given") << 60 << 60;
}

void NewsDrawTest::fittedLineHeight()
{
    QFETCH(int, lineHeight);
    QFETCH(int, step);
    FitResult fit;
    // The same glyph three times: its ink starts at the same depth in each line, so the distance
    // between two tops is exactly the line step.
    fit.lines = {QStringLiteral("가"), QStringLiteral("가"), QStringLiteral("가")};
    fit.size = 40;
    fit.weight = 500;
    fit.lineHeight = lineHeight;
    const QRectF box(20, 0, 200, 400);
    const QImage image = paint(QSize(240, 400), [&](QPainter& p) {
        drawFitted(p, fit, box, Qt::white, Qt::AlignLeft, true);
    });
    // The three lines' ink, one band of rows each, a step apart.
    QList<int> tops;
    // Remembers whether the row above had ink, so a top is recorded only where ink begins after a
    // blank row. This counts lines correctly as long as the glyph has no blank row inside it and
    // neighbouring lines do not touch.
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qAlpha(image.pixel(x, y)) > 0;
        if (ink && !inside)
            tops.append(y);
        inside = ink;
    }
    // Besides counting the bands, this guards the indexing below: a failed QCOMPARE leaves the
    // test before tops[1] is read.
    QCOMPARE(tops.size(), 3);
    QCOMPARE(tops[1] - tops[0], step);
    QCOMPARE(tops[2] - tops[1], step);
    // Centred: the block of lines sits in the middle of the box.
    const QRect ink = inkBox(image);
    // For the automatic step the block is 3 x 54 = 162 high, so it runs from (400 - 162) / 2 = 119
    // to 281; for the step of 60 it runs from 110 to 290.
    const double blockTop = (box.height() - 3.0 * step) / 2.0;
    QVERIFY(ink.top() >= blockTop && ink.bottom() <= blockTop + 3.0 * step);
}

void NewsDrawTest::labelParts()
{
    const Theme theme = labelTheme();
    auto draw = [&](const SourceLabelLayout& layout) {
        return paint(QSize(300, 40), [&](QPainter& p) { drawSourceLabel(p, layout, theme, QRectF(0, 0, 300, 40)); });
    };
    // Without either part even the plate is left out, so the picture stays fully transparent.
    QVERIFY(isTransparent(draw(label(QString(), QString()))));

    // Only the second part: in ink, from the left inset, no accent anywhere.
    const QImage second = draw(label(QString(), QStringLiteral("YTN · 2024. 3. 5.")));
    const QRect ink = inkBox(second, whitish);
    QVERIFY(!ink.isEmpty());
    // The text inset is 20; the extra three pixels allow for the first glyph's side bearing.
    QVERIFY2(ink.left() >= 20 && ink.left() <= 23, qPrintable(QString::number(ink.left())));
    QVERIFY(inkBox(second, reddish).isEmpty());
    // The plate: the surface at 0.88 (224 of 255), its corners rounded off.
    QCOMPARE(qAlpha(second.pixel(5, 20)), 224);
    QCOMPARE(qRed(second.pixel(5, 20)), 0);
    QVERIFY(qAlpha(second.pixel(0, 0)) < 224);

    // Both parts: the kind word in accentText first, then the rest in ink
    // after the kind's width and the gap.
    const SourceLabelLayout both = label(QStringLiteral("자료화면"), QStringLiteral("YTN"));
    const QImage image = draw(both);
    const QRect kind = inkBox(image, reddish);
    const QRect rest = inkBox(image, whitish);
    QVERIFY(!kind.isEmpty() && !rest.isEmpty());
    QVERIFY2(kind.left() >= 20 && kind.left() <= 23, qPrintable(QString::number(kind.left())));
    QVERIFY(kind.right() < rest.left());
    // The second part starts at the inset, plus the kind's width, plus a gap of 12. With a kind 88
    // wide that is 120, and ink from 119 to 124 is accepted to allow for rounding and side
    // bearing.
    QVERIFY2(rest.left() >= 20 + both.kindWidth + 12 - 1, qPrintable(QString::number(rest.left())));
    QVERIFY(rest.left() <= 20 + both.kindWidth + 12 + 4);
}

void NewsDrawTest::labelPicture_data()
{
    QTest::addColumn<QSize>("output");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("picture");
    const QString kind = QStringLiteral("자료화면");
    QTest::newRow("1080") << QSize(1920, 1080) << 300.0 << 40.0 << kind << QSize(300, 40);
    // The scale is 1280 / 1920, two thirds: 300 becomes 200, and 40 becomes 26.67, which gives 27
    // rows.
    QTest::newRow("720 rounds up") << QSize(1280, 720) << 300.0 << 40.0 << kind << QSize(200, 27);
    QTest::newRow("4K") << QSize(3840, 2160) << 250.5 << 40.0 << kind << QSize(501, 80);
    // An invalid QSize in the picture column stands for a null image. This row and the two after
    // it cover its three causes: no output size, no label size and no text at all.
    QTest::newRow("no output") << QSize(0, 0) << 300.0 << 40.0 << kind << QSize();
    QTest::newRow("no label size") << QSize(1920, 1080) << 0.0 << 0.0 << kind << QSize();
    QTest::newRow("no text") << QSize(1920, 1080) << 300.0 << 40.0 << QString() << QSize();
}

void NewsDrawTest::labelPicture()
{
    QFETCH(QSize, output);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, kind);
    QFETCH(QSize, picture);
    SourceLabelLayout layout = label(kind, QString());
    layout.width = width;
    layout.height = height;
    const QImage image = renderSourceLabel(layout, labelTheme(), output);
    QCOMPARE(image.isNull(), !picture.isValid());
    // The rows that expect a null image are done here, since the checks below need pixels.
    if (image.isNull())
        return;
    QCOMPARE(image.size(), picture);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    // The kind word must really be painted at each output size; an image of the right size holding
    // just the plate would fail.
    QVERIFY(!inkBox(image, reddish).isEmpty());
}

void NewsDrawTest::zeroSizedRegionDrawsNothing()
{
    const QImage none = guides(emptyMap());
    RegionMap map = emptyMap();
    // One region lacks height and the other lacks width, and either alone is enough to skip it,
    // tag and outline included.
    map.ticker = region(QRectF(0, 1028, 1920, 0), 8);
    map.nameTags = {region(QRectF(100, 100, 0, 50), 3)};
    QCOMPARE(guides(map), none);
    // The ticker now has a real size, 1028 + 52 = 1080, so in the next comparison only visible =
    // false can keep it away. Making it visible again then proves that the region would have
    // shown.
    map.ticker.rect.setHeight(52);
    map.ticker.visible = false;
    QCOMPARE(guides(map), none);
    map.ticker.visible = true;
    QVERIFY(guides(map) != none);
}

void NewsDrawTest::layerColours_data()
{
    QTest::addColumn<int>("layer");
    QTest::addColumn<QColor>("colour");
    // Layers below 0 take the colour of layer 0, and 14 takes the one of 10, so a layer number
    // outside the range still gets a colour.
    QTest::newRow("below 0") << -3 << QColor(0x9A, 0xA4, 0xB1);
    QTest::newRow("0") << 0 << QColor(0x9A, 0xA4, 0xB1);
    QTest::newRow("3") << 3 << QColor(0xFF, 0xD2, 0x1F);
    QTest::newRow("8") << 8 << QColor(0xE6, 0xED, 0xF9);
    QTest::newRow("10") << 10 << QColor(0xFF, 0xFF, 0xFF);
    QTest::newRow("14") << 14 << QColor(0xFF, 0xFF, 0xFF);
}

void NewsDrawTest::layerColours()
{
    QFETCH(int, layer);
    QFETCH(QColor, colour);
    QCOMPARE(guideLayerColour(layer), colour);
    RegionMap map = emptyMap();
    map.quote = region(QRectF(400, 300, 600, 300), layer);
    // The top edge of the outline, inside its first dash and above the tag.
    const QRgb edge = guides(map).pixel(408, 300);
    QCOMPARE(qAlpha(edge), 242); // 0.95 of full
    QVERIFY2(sameColour(edge, colour), qPrintable(QColor(qUnpremultiply(edge)).name()));
}

void NewsDrawTest::tagNamesTheLayer()
{
    // The tag's dark box is as wide as its text and 12 more: the label, a
    // middle dot and the layer number as written, sign and all.
    const QFont font = newsFont(18, 700, 0.0);
    // Both numbers lie outside the range that has colours of its own, so a tag built from the
    // clamped layer would show the wrong number and have the wrong width.
    for (const int layer : {-3, 14}) {
        RegionMap map = emptyMap();
        map.quote = region(QRectF(400, 300, 900, 300), layer);
        const QImage image = guides(map);
        // One row of pixels, ten below the region's top edge, cuts through the tag. Light letter
        // pixels fail the predicate, but the box still spans from the first dark pixel to the
        // last. The copy starts at x = 0, so its columns are those of the full picture.
        const QRect box = inkBox(image.copy(0, 310, 1920, 1), [](QRgb p) {
            return qAlpha(p) >= 160 && qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
        });
        const double expected = QFontMetricsF(font).horizontalAdvance(QStringLiteral("인용 · %1").arg(layer)) + 12.0;
        QVERIFY2(box.left() == 404 && std::abs(box.width() - expected) <= 1.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(box.left()).arg(box.width()).arg(expected)));
    }
}

void NewsDrawTest::transparentRegionStillShows()
{
    RegionMap map = emptyMap();
    map.quote = region(QRectF(400, 300, 600, 300), 4, 0.0);
    // An opacity of 0 is raised to 0.2 so that the guide can still be found: 0.2 x 0.95 x 255 =
    // 48.45, stored as 48. The next check shows that the middle stays empty, since no placeholder
    // fills this region.
    QCOMPARE(qAlpha(guides(map).pixel(408, 300)), 48); // 0.2 x 0.95
    QCOMPARE(qAlpha(guides(map).pixel(700, 450)), 0);
    const QImage highlighted = guides(map, {QStringLiteral("quote")});
    QCOMPARE(qAlpha(highlighted.pixel(700, 450)), 37); // 0.2 x 0.72
    // The outline over the fill.
    QVERIFY(std::abs(qAlpha(highlighted.pixel(408, 300)) - (48 + (255 - 48) * 37 / 255)) <= 1);
}

void NewsDrawTest::placeholdersHighlight_data()
{
    QTest::addColumn<QStringList>("placeholders");
    QTest::addColumn<QString>("filled");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("caption2") << QStringList{"caption2"} << "speech";
    QTest::newRow("caption1") << QStringList{"caption1"} << "speech";
    QTest::newRow("topic") << QStringList{"topic"} << "bug topic";
    // The placeholder "bug" fills the channel bug, while the region that this table calls "bug" is
    // the programme bug, which "topic" fills together with the topic tag.
    QTest::newRow("bug") << QStringList{"bug"} << "channel";
    QTest::newRow("headline2") << QStringList{"headline2"} << "headline folded";
    QTest::newRow("ticker") << QStringList{"ticker"} << "ticker floor";
    QTest::newRow("nametag") << QStringList{"nametag"} << "tag";
    QTest::newRow("livecaption comment") << QStringList{"livecaption", "comment"} << "live comment";
    // Names are matched exactly, in lower case. NewsGuidePlaceholders lowers what it is given
    // before storing it, so the drawing does not have to.
    QTest::newRow("case counts") << QStringList{"Ticker", "QUOTE"} << "";
}

void NewsDrawTest::placeholdersHighlight()
{
    QFETCH(QStringList, placeholders);
    QFETCH(QString, filled);
    // The member pointer lets one table both place the regions in the map and name them when the
    // result is checked.
    struct Named {
        const char* name;
        Region RegionMap::*member;
        QRectF rect;
    };
    // Side by side, each tall enough to show its middle clear of its tag.
    const Named regions[] = {
        {"bug", &RegionMap::programmeBug, QRectF(0, 100, 100, 200)},
        {"topic", &RegionMap::topicTag, QRectF(120, 100, 100, 200)},
        {"channel", &RegionMap::channelBug, QRectF(240, 100, 100, 200)},
        {"label", &RegionMap::sourceLabel, QRectF(360, 100, 100, 200)},
        {"quote", &RegionMap::quote, QRectF(480, 100, 100, 200)},
        {"comment", &RegionMap::commentCard, QRectF(600, 100, 100, 200)},
        {"speech", &RegionMap::speechCaption, QRectF(720, 100, 100, 200)},
        {"live", &RegionMap::liveCaption, QRectF(840, 100, 100, 200)},
        {"headline", &RegionMap::headline, QRectF(960, 100, 100, 200)},
        {"folded", &RegionMap::collapsedHeadline, QRectF(1080, 100, 100, 200)},
        {"ticker", &RegionMap::ticker, QRectF(1200, 100, 100, 200)},
        {"floor", &RegionMap::floor, QRectF(1320, 100, 100, 200)},
        {"sign", &RegionMap::sign, QRectF(1440, 100, 100, 200)},
    };
    RegionMap map = emptyMap();
    for (const Named& n : regions)
        map.*n.member = region(n.rect, 5);
    map.nameTags = {region(QRectF(0, 400, 100, 200), 3)};
    map.sourceLabels = {region(QRectF(120, 400, 100, 200), 2)};
    map.textBoxes = {region(QRectF(240, 400, 100, 200), 1)};
    const QImage image = guides(map, placeholders);
    // Skipping empty parts turns "" into an empty list, so in rows that expect no fill, contains()
    // is false for each name.
    const QStringList expected = filled.split(u' ', Qt::SkipEmptyParts);
    for (const Named& n : regions) {
        const QPoint middle = n.rect.center().toPoint();
        // Compared in both directions: a region that should be filled must be, and one that should
        // not must stay clear in its middle.
        QCOMPARE(qAlpha(image.pixel(middle)) > 0, expected.contains(QLatin1String(n.name)));
    }
    QCOMPARE(qAlpha(image.pixel(50, 500)) > 0, expected.contains(QLatin1String("tag")));
    QCOMPARE(qAlpha(image.pixel(170, 500)), 0);
    QCOMPARE(qAlpha(image.pixel(290, 500)), 0);
    // The lists' regions are outlined all the same.
    QVERIFY(qAlpha(image.pixel(128, 400)) > 0);
    QVERIFY(qAlpha(image.pixel(248, 400)) > 0);
}

void NewsDrawTest::bottomLine()
{
    RegionMap map = emptyMap();
    map.bottomLine = 1012.5; // the middle of a pixel row at 1920x1080
    const QImage image = guides(map);
    // A line one unit thick centred on 1012.5 covers row 1012 completely, so its full alpha of 160
    // can be read from a single row.
    const QRgb on = image.pixel(1, 1012);
    QCOMPARE(qAlpha(on), 160);
    QVERIFY(sameColour(on, QColor(255, 80, 80)));
    QCOMPARE(qAlpha(image.pixel(1, 1000)), 0);
    // At 1280x720 the line is one reference unit, two thirds of a pixel.
    const QImage small = renderGuides(map, guideTheme(), QSize(1280, 720), {});
    // At two thirds scale the centre falls on 675, the border between rows 674 and 675. The thin
    // line is shared between both rows, so neither reaches 160. The loop takes the strongest row
    // around it instead of relying on one.
    int strongest = 0;
    for (int y = 670; y < 680; ++y)
        strongest = std::max(strongest, qAlpha(small.pixel(1, y)));
    QVERIFY2(strongest > 0 && strongest < 160, qPrintable(QString::number(strongest)));
}

QTEST_MAIN(NewsDrawTest)
#include "tst_newsdraw.moc"
