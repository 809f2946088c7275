// The title renderer on pixels: the frame and its element kinds (shapes with
// gradients and polygons, pictures and placeholders, tickers, QR codes),
// binding to fields, every animation in both directions with delays and
// wipes, the refresh interval, the text layout (fonts, single-line and
// wrapped fits, placement, bars, content bounds) and the soft shadows
// (radius, keys, the cache and its limit, the box blur).
#include "i18n/fonts.h"
#include "titles/softshadow.h"
#include "titles/tests/titlefixture.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"
#include "titles/titletextdraw.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::titlerender;

namespace {

TitleTemplate parsed(const QByteArray& json)
{
    return test::parsedTemplate(json);
}

// One element on a 400x400 canvas, drawn at 400x400.
TitleTemplate single(const QByteArray& element)
{
    return parsed(R"({"id":"t","canvas":[400,400],"elements":[)" + element + "]}");
}

QImage draw(const TitleTemplate& tpl, const TitleData& data = TitleData(), qint64 timeMs = 0, double fps = 59.94,
            QSize size = QSize(400, 400))
{
    return render(tpl, data, size, timeMs, QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)), fps);
}

using test::opaqueBox;

bool near(const QRect& a, const QRect& b, int slack = 1)
{
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack
           && std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

TitleField field(const QString& name, const QString& text = QString())
{
    TitleField f;
    f.name = name;
    f.text = text;
    return f;
}

QColor pixel(const QImage& image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

} // namespace

class TitleRenderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(fonts::ensureBundled()); }

    void theFrame();
    void animations_data();
    void animations();
    void animationEnds();
    void drawingOverAPictureClearsWhatItDrewLast();
    void binding();
    void shapes();
    void pictures();
    void picturesAreKeptAsLargeAsTheyAreDrawn_data();
    void picturesAreKeptAsLargeAsTheyAreDrawn();
    void tickers_data();
    void tickers();
    void tickerLineBreaksAndRates();
    void qrCodes();
    void refreshIntervals_data();
    void refreshIntervals();
    void previewsDrawTheDefaults();

    void fonts_data();
    void fonts();
    void singleLineFits();
    void wrappedFits();
    void placement_data();
    void placement();
    void barsAndContentBounds();
    void textEffects();

    void shadowRadius_data();
    void shadowRadius();
    void shadowCache();
    void shadowsAreBoundedInSize();
    void boxBlurSample();
};

void TitleRenderTest::theFrame()
{
    // The picture of the shipped example: red quarter, a QR code with its
    // quiet zone, a placeholder for a missing photo, transparent elsewhere.
    const TitleTemplate tpl = parsed(R"({"id":"r","elements":[
        {"type":"rect","rect":[0,0,960,540],"fill":"#FF0000"},
        {"type":"qr","rect":[1200,100,400,400],"text":"hello"},
        {"type":"image","rect":[100,700,300,300],"text":"/nonexistent.png","placeholder":"No photo"}]})");
    const QImage frame = draw(tpl, {}, 0, 59.94, QSize(1920, 1080));
    QCOMPARE(frame.size(), QSize(1920, 1080));
    QCOMPARE(frame.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(frame.pixel(480, 270), qRgba(255, 0, 0, 255));
    QCOMPARE(qAlpha(frame.pixel(1500, 1000)), 0);
    QCOMPARE(frame.pixel(1210, 110), qRgba(255, 255, 255, 255));
    QCOMPARE(frame.pixel(1262, 162), qRgba(0, 0, 0, 255));
    QCOMPARE(frame.pixel(110, 710), qRgba(0xD5, 0xDB, 0xE2, 255));
    // The placeholder's text is drawn in its grey.
    bool grey = false;
    for (int x = 100; x < 400 && !grey; ++x)
        grey = pixel(frame, x, 850).red() < 180;
    QVERIFY(grey);
    // Scaled to any size; an empty size gives nothing.
    QCOMPARE(draw(tpl, {}, 0, 59.94, QSize(448, 252)).pixel(112, 63), qRgba(255, 0, 0, 255));
    QVERIFY(draw(tpl, {}, 0, 59.94, QSize(0, 10)).isNull());
}

void TitleRenderTest::animations_data()
{
    // A 100x100 square at (100, 100), its motion of 400 ms after a delay of
    // 100 ms, seen halfway (300 ms), where M is 0.875 either way.
    QTest::addColumn<QString>("anim");
    QTest::addColumn<bool>("in");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QRect>("box"); // empty: not drawn
    QTest::addColumn<int>("alpha");
    const QRect still(100, 100, 100, 100);
    QTest::newRow("before its delay") << "fade" << true << qint64(90) << QRect() << 0;
    QTest::newRow("at its start") << "slideUp" << true << qint64(100) << QRect() << 0;
    QTest::newRow("fade") << "fade" << true << qint64(300) << still << 223;
    QTest::newRow("fade out") << "fade" << false << qint64(300) << still << 223;
    QTest::newRow("slideLeft") << "slideLeft" << true << qint64(300) << QRect(94, 100, 100, 100) << 255;
    QTest::newRow("slideLeft out") << "slideLeft" << false << qint64(300) << QRect(94, 100, 100, 100) << 255;
    QTest::newRow("slideRight") << "slideRight" << true << qint64(300) << QRect(106, 100, 100, 100) << 255;
    QTest::newRow("slideUp") << "slideUp" << true << qint64(300) << QRect(100, 83, 100, 100) << 255;
    QTest::newRow("slideDown") << "slideDown" << true << qint64(300) << QRect(100, 118, 100, 100) << 255;
    QTest::newRow("zoom") << "zoom" << true << qint64(300) << QRect(101, 101, 98, 98) << 223;
    QTest::newRow("scaleX") << "scaleX" << true << qint64(300) << QRect(100, 100, 88, 100) << 255;
    QTest::newRow("scaleY") << "scaleY" << true << qint64(300) << QRect(100, 106, 100, 88) << 255;
    QTest::newRow("wipeLeft") << "wipeLeft" << true << qint64(300) << QRect(112, 100, 88, 100) << 255;
    QTest::newRow("wipeLeft out") << "wipeLeft" << false << qint64(300) << QRect(100, 100, 88, 100) << 255;
    QTest::newRow("wipeRight") << "wipeRight" << true << qint64(300) << QRect(100, 100, 88, 100) << 255;
    QTest::newRow("wipeRight out") << "wipeRight" << false << qint64(300) << QRect(112, 100, 88, 100) << 255;
    QTest::newRow("wipeDown") << "wipeDown" << true << qint64(300) << QRect(100, 100, 100, 88) << 255;
    QTest::newRow("wipeDown out") << "wipeDown" << false << qint64(300) << QRect(100, 112, 100, 88) << 255;
    QTest::newRow("other wipe grows upwards") << "wipeUp" << true << qint64(300) << QRect(100, 112, 100, 88) << 255;
    QTest::newRow("other wipe out") << "wipe" << false << qint64(300) << QRect(100, 100, 100, 88) << 255;
    QTest::newRow("unknown name") << "spin" << true << qint64(300) << still << 255;
    QTest::newRow("letter case counts") << "Fade" << true << qint64(300) << still << 255;
    QTest::newRow("in, finished") << "slideLeft" << true << qint64(9000) << still << 255;
    QTest::newRow("out, at its end") << "fade" << false << qint64(500) << QRect() << 0;
}

void TitleRenderTest::animations()
{
    QFETCH(QString, anim);
    QFETCH(bool, in);
    QFETCH(qint64, at);
    QFETCH(QRect, box);
    QFETCH(int, alpha);
    const QByteArray motion = QStringLiteral(R"({"anim":"%1","delay":100,"ms":400})").arg(anim).toUtf8();
    const TitleTemplate tpl =
        single(R"({"type":"rect","rect":[100,100,100,100],"fill":"#00FF00","in":)" + motion + R"(,"out":)" + motion + "}");
    TitleData data;
    data.anim = in ? TitleAnim::In : TitleAnim::Out;
    data.animStart = 1000;
    const QImage frame = draw(tpl, data, 1000 + at);
    const QRect got = opaqueBox(frame);
    QVERIFY2(box.isEmpty() ? got.isEmpty() : near(got, box),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    if (!box.isEmpty())
        QVERIFY(std::abs(qAlpha(frame.pixel(box.center())) - alpha) <= 1);
}

void TitleRenderTest::animationEnds()
{
    // No motion (length 0, or "none"): drawn at once, in and out.
    const TitleTemplate tpl = single(R"({"type":"rect","rect":[0,0,50,50],"in":{"anim":"fade","ms":0},"out":"none"})");
    for (TitleAnim anim : {TitleAnim::None, TitleAnim::In, TitleAnim::Out}) {
        TitleData data;
        data.anim = anim;
        data.animStart = 500;
        QCOMPARE(qAlpha(draw(tpl, data, 500).pixel(25, 25)), 255);
    }
    // An opacity that ends at most 0.001 draws nothing.
    const TitleTemplate faint = single(R"({"type":"rect","rect":[0,0,50,50],"in":{"anim":"fade","ms":1000000}})");
    TitleData data;
    data.anim = TitleAnim::In;
    QVERIFY(opaqueBox(draw(faint, data, 1)).isEmpty());
}

// A title drawn at every tick over two pictures by turns (the one shown
// stays with the cache for a tick), as a title source draws it: each frame
// of every built-in template and of texts reaching far beyond their boxes,
// moving in and out, is the frame drawn into a new picture; and nothing of
// a new picture reaches the edge of the area that the next drawing over it
// clears (the drawing is kept inside that area: what reaches its edge was
// cut off).
void TitleRenderTest::drawingOverAPictureClearsWhatItDrewLast()
{
    QList<TitleTemplate> templates = titles::builtInTemplates();
    const QByteArray moves = R"("in":{"anim":"slideUp","ms":300},"out":{"anim":"zoom","ms":300})";
    templates.append(parsed(R"({"id":"reach","elements":[
        {"type":"text","rect":[200,500,300,20],"text":"높은 글자 Ågy","size":120,"softShadow":20,"shadowOffset":[30,40],)"
                            + moves + R"(},
        {"type":"text","rect":[900,100,400,60],"text":"Outlined and shadowed","size":90,"italic":true,"outline":8,"shadow":true,"bar":"end",)"
                            + moves + R"(},
        {"type":"text","rect":[100,900,600,40],"text":"A wrapped text far too long for its box, line after line after line","size":50,"wrap":true,"shrink":false,"softShadow":6,)"
                            + moves + R"(},
        {"type":"rect","rect":[1700,900,100,100],"points":[[1600,1000],[1920,700],[1920,1080]],"fill":"#FF0000",)"
                            + moves + "}]}"));
    const QSize size(480, 270);
    const QDateTime clock(QDate(2026, 12, 16), QTime(9, 5, 7));
    QImage canvases[2];
    int drawn = 0;
    for (const TitleTemplate& tpl : std::as_const(templates)) {
        TitleData data;
        data.fields = tpl.defaultFields();
        // The title still, going out, coming in and gone: every area met.
        QList<std::pair<TitleAnim, qint64>> frames{{TitleAnim::None, 0}};
        for (const TitleAnim anim : {TitleAnim::Out, TitleAnim::In, TitleAnim::Out}) {
            const int length = anim == TitleAnim::In ? tpl.inDurationMs() : tpl.outDurationMs();
            for (qint64 t = 0; t <= length + 60; t += 60)
                frames.append({anim, t});
        }
        for (qsizetype i = 0; i < frames.size(); ++i) {
            data.anim = frames[i].first;
            data.animStart = 10000;
            const qint64 at = 10000 + frames[i].second;
            QImage& canvas = canvases[drawn++ % 2];
            renderInto(canvas, tpl, data, size, at, clock, 59.94);
            const QImage fresh = render(tpl, data, size, at, clock, 59.94);
            QVERIFY2(canvas == fresh, qPrintable(QStringLiteral("%1 frame %2").arg(tpl.id).arg(i)));
            const QRect box = opaqueBox(fresh);
            const QRect area = drawnArea(tpl, data, size, at);
            const QRect inside = area.adjusted(area.left() > 0 ? 1 : 0, area.top() > 0 ? 1 : 0,
                                               area.right() < size.width() - 1 ? -1 : 0,
                                               area.bottom() < size.height() - 1 ? -1 : 0);
            QVERIFY2(box.isEmpty() || inside.contains(box),
                     qPrintable(QStringLiteral("%1 frame %2").arg(tpl.id).arg(i)));
        }
    }
    QVERIFY(drawn > 10 * templates.size());

    // A picture drawn over clears only the area it was drawn in last (a pixel
    // outside it, set behind the picture's back, stays); once changed since,
    // the whole picture.
    const TitleTemplate corner = parsed(R"({"id":"c","elements":[{"type":"rect","rect":[0,0,100,100]}]})");
    QImage picture;
    renderInto(picture, corner, TitleData(), size, 0, clock, 0);
    const_cast<QRgb*>(reinterpret_cast<const QRgb*>(picture.constScanLine(200)))[400] = qRgba(9, 9, 9, 9);
    renderInto(picture, corner, TitleData(), size, 0, clock, 0);
    QCOMPARE(picture.pixel(400, 200), qRgba(9, 9, 9, 9));
    QCOMPARE(qAlpha(picture.pixel(10, 10)), 255);
    picture.setPixel(400, 200, qRgba(9, 9, 9, 9));
    renderInto(picture, corner, TitleData(), size, 0, clock, 0);
    QCOMPARE(picture.pixel(400, 200), 0u);
}

void TitleRenderTest::binding()
{
    const TitleTemplate tpl = single(R"({"type":"rect","field":"Bg.Fill","rect":[0,0,100,100],"fill":"#FF0000","fill2":"#0000FF"},
                                        {"type":"rect","field":"Hidden.Fill","rect":[200,0,100,100],"fill":"#FF0000"})");
    TitleData data;
    TitleField bg = field(QStringLiteral("bg.FILL"));
    bg.colour = QColor(0, 255, 0);
    TitleField hidden = field(QStringLiteral("Hidden.Fill"));
    hidden.visible = false;
    data.fields = {bg, hidden};
    const QImage frame = draw(tpl, data);
    // Bound in any letter case; a field's colour replaces the gradient.
    QCOMPARE(frame.pixel(50, 2), qRgba(0, 255, 0, 255));
    QCOMPARE(frame.pixel(50, 97), qRgba(0, 255, 0, 255));
    QCOMPARE(qAlpha(frame.pixel(250, 50)), 0);
    // An invalid field colour replaces nothing.
    data.fields[0].colour = QColor();
    QVERIFY(pixel(draw(tpl, data), 50, 1).red() > 240);
}

void TitleRenderTest::shapes()
{
    const TitleTemplate tpl = single(R"({"type":"rect","rect":[0,0,100,200],"fill":"#FF0000","fill2":"#0000FF"},
        {"type":"polygon","points":[[200,0],[300,0],[200,100]],"radius":40,"fill":"#00FF00"},
        {"type":"ellipse","rect":[0,300,100,100],"fill":"#FFFF00","opacity":0.5},
        {"type":"rect","rect":[200,300,100,100],"radius":30,"fill":"#FFFFFF"})");
    const QImage frame = draw(tpl);
    // The gradient runs from the fill at the top to fill2 at the bottom.
    QVERIFY(pixel(frame, 50, 2).red() > 240 && pixel(frame, 50, 2).blue() < 15);
    QVERIFY(pixel(frame, 50, 197).blue() > 240 && pixel(frame, 50, 197).red() < 15);
    // A polygon ignores its radius: its corner is sharp, its far side empty.
    QCOMPARE(frame.pixel(202, 2), qRgba(0, 255, 0, 255));
    QCOMPARE(qAlpha(frame.pixel(290, 90)), 0);
    // An ellipse inside its rect, at its opacity.
    QVERIFY(std::abs(qAlpha(frame.pixel(50, 350)) - 128) <= 1);
    QCOMPARE(qAlpha(frame.pixel(2, 302)), 0);
    // Rounded corners.
    QCOMPARE(qAlpha(frame.pixel(201, 301)), 0);
    QCOMPARE(qAlpha(frame.pixel(250, 350)), 255);
}

void TitleRenderTest::pictures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blue.png"));
    QImage blue(64, 64, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    QVERIFY(blue.save(path));
    const TitleTemplate tpl = single(QStringLiteral(R"({"type":"image","rect":[100,100,200,100],"text":"%1","circle":true,"cover":true},
        {"type":"image","rect":[0,300,200,100],"field":"Logo.Source","text":"%1"})")
                                         .arg(path)
                                         .toUtf8());
    TitleData data;
    data.fields = {field(QStringLiteral("Logo.Source"), path)};
    // Until the file is decoded: the placeholder, a disc inside the circle.
    QImage frame = draw(tpl, data);
    QCOMPARE(frame.pixel(200, 150), qRgba(0xD5, 0xDB, 0xE2, 255));
    QTRY_VERIFY(!cachedImage(path).isNull());
    frame = draw(tpl, data);
    // Covered and clipped to its circle; fitted without cover.
    QCOMPARE(frame.pixel(200, 150), qRgba(0, 0, 255, 255));
    QCOMPARE(frame.pixel(295, 150), qRgba(0, 0, 255, 255));
    QCOMPARE(qAlpha(frame.pixel(105, 105)), 0);
    QCOMPARE(qAlpha(frame.pixel(295, 105)), 0);
    QCOMPARE(frame.pixel(100, 350), qRgba(0, 0, 255, 255));
    QCOMPARE(qAlpha(frame.pixel(20, 350)), 0); // a square fitted into 200x100 leaves the sides
    // The field's source replaces the element's: an empty one is the placeholder.
    data.fields[0].text.clear();
    QCOMPARE(draw(tpl, data).pixel(100, 350), qRgba(0xD5, 0xDB, 0xE2, 255));
}

// A picture is decoded no larger than its element draws it at the size of
// the title's picture (fitted or covering), at most that picture and the
// file's own; drawn larger later, it is decoded again, larger.
void TitleRenderTest::picturesAreKeptAsLargeAsTheyAreDrawn_data()
{
    QTest::addColumn<QSize>("file");
    QTest::addColumn<QString>("rect");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<QSize>("size"); // of the title's picture (its canvas is 400 x 400)
    QTest::addColumn<QSize>("kept");
    QTest::newRow("fitted, drawn smaller") << QSize(4000, 1000) << "[100,100,200,100]" << false << QSize(400, 400)
                                          << QSize(200, 50);
    QTest::newRow("covering") << QSize(4000, 1000) << "[100,100,200,100]" << true << QSize(400, 400)
                              << QSize(400, 100);
    QTest::newRow("a title of twice the canvas") << QSize(4000, 1000) << "[100,100,200,100]" << false
                                                 << QSize(800, 800) << QSize(400, 100);
    QTest::newRow("a box past the title") << QSize(4000, 1000) << "[0,100,1000,200]" << false << QSize(400, 400)
                                          << QSize(400, 100);
    QTest::newRow("smaller than its box") << QSize(64, 32) << "[100,100,200,100]" << true << QSize(400, 400)
                                          << QSize(64, 32);
}

void TitleRenderTest::picturesAreKeptAsLargeAsTheyAreDrawn()
{
    QFETCH(QSize, file);
    QFETCH(QString, rect);
    QFETCH(bool, cover);
    QFETCH(QSize, size);
    QFETCH(QSize, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage picture(file, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    QVERIFY(picture.save(path));
    const TitleTemplate tpl = single(QStringLiteral(R"({"type":"image","rect":%1,"text":"%2","cover":%3})")
                                         .arg(rect, path, cover ? QStringLiteral("true") : QStringLiteral("false"))
                                         .toUtf8());
    const PictureUse use = pictureUse(tpl, tpl.elements.first(), size);
    draw(tpl, TitleData(), 0, 59.94, size);
    QTRY_VERIFY_WITH_TIMEOUT(!pictureComing(path, use), 20000);
    QCOMPARE(cachedImage(path).size(), kept);
    // Drawn with it.
    const QImage frame = draw(tpl, TitleData(), 0, 59.94, size);
    QCOMPARE(frame.pixel(size.width() * 3 / 8, size.height() * 3 / 8 + 1), qRgb(0, 128, 0));
    // Drawn at twice the size: decoded again, twice as large (at most its own).
    const QSize larger = size * 2;
    draw(tpl, TitleData(), 0, 59.94, larger);
    QTRY_VERIFY_WITH_TIMEOUT(!pictureComing(path, pictureUse(tpl, tpl.elements.first(), larger)), 20000);
    QCOMPARE(cachedImage(path).size(), (kept * 2).boundedTo(file));
    // Drawn smaller again: the larger picture serves.
    draw(tpl, TitleData(), 0, 59.94, size);
    QVERIFY(!pictureComing(path, use));
    QCOMPARE(cachedImage(path).size(), (kept * 2).boundedTo(file));
}

void TitleRenderTest::tickers_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("speed");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<int>("left");   // expected left of the drawn text, -1: nothing drawn
    QTest::addColumn<int>("top");    // for the vertical ones
    // 4 units a frame at 60 fps are 240 a second.
    QTest::newRow("left, at its start") << "Left" << 4 << qint64(1000) << -1 << -1;
    QTest::newRow("left, after a second") << "Left" << 4 << qint64(2000) << 400 - 240 << -1;
    QTest::newRow("speed 0") << "Left" << 0 << qint64(5000) << -1 << -1;
    QTest::newRow("before its start") << "Left" << 4 << qint64(500) << -1 << -1;
    QTest::newRow("top, after a quarter second") << "Top" << 4 << qint64(1250) << -2 << 100 + 100 - 60;
}

void TitleRenderTest::tickers()
{
    QFETCH(QString, direction);
    QFETCH(int, speed);
    QFETCH(qint64, at);
    QFETCH(int, left);
    QFETCH(int, top);
    const TitleTemplate tpl =
        single(R"({"type":"ticker","field":"Ticker.Text","rect":[0,100,400,100],"text":"x","size":30,"color":"#FFFFFF"})");
    TitleData data;
    TitleField ticker = field(QStringLiteral("Ticker.Text"), QStringLiteral("HEADLINE"));
    ticker.tickerSpeed = speed;
    ticker.tickerDirection = direction;
    ticker.textChangedAt = 1000;
    data.fields = {ticker};
    const QRect box = opaqueBox(draw(tpl, data, at, 60));
    if (left == -1 && top == -1) {
        QVERIFY(box.isEmpty());
        return;
    }
    QVERIFY(!box.isEmpty());
    QVERIFY(box.top() >= 100 && box.bottom() < 200); // clipped to its box
    if (left >= 0)
        QVERIFY2(std::abs(box.left() - left) <= 3, qPrintable(QString::number(box.left())));
    if (top >= 0)
        QVERIFY2(box.top() >= top && box.top() <= top + 15, qPrintable(QString::number(box.top())));
}

void TitleRenderTest::tickerLineBreaksAndRates()
{
    const TitleTemplate tpl = single(R"({"type":"ticker","field":"T.Text","rect":[0,0,400,100],"size":30})");
    TitleData broken;
    broken.fields = {field(QStringLiteral("T.Text"), QStringLiteral("ONE\nTWO"))};
    TitleData spaced;
    spaced.fields = {field(QStringLiteral("T.Text"), QStringLiteral("ONE   TWO"))};
    QCOMPARE(draw(tpl, broken, 1000), draw(tpl, spaced, 1000));
    // A rate of 1 or less is 59.94.
    QCOMPARE(draw(tpl, broken, 1000, 0), draw(tpl, broken, 1000, 59.94));
    QCOMPARE(draw(tpl, broken, 1000, 1), draw(tpl, broken, 1000, 59.94));
    QVERIFY(draw(tpl, broken, 1000, 25) != draw(tpl, broken, 1000, 59.94));
    // Without a field: speed 4, from time 0, to the left.
    const TitleTemplate fixed = single(R"({"type":"ticker","rect":[0,0,400,100],"text":"FIXED","size":30})");
    QVERIFY(!opaqueBox(draw(fixed, {}, 1000, 60)).isEmpty());
}

void TitleRenderTest::qrCodes()
{
    const TitleTemplate tpl = single(R"({"type":"qr","field":"Link.Text","rect":[0,0,290,290],"fill":"#FFFF00","color":"#0000FF"})");
    TitleData data;
    TitleField link = field(QStringLiteral("Link.Text"), QStringLiteral("  hello  "));
    link.colour = QColor(Qt::red); // a QR code takes no colour from its field
    data.fields = {link};
    QImage frame = draw(tpl, data);
    // 21 modules and 8 of quiet zone in 290: 10 units a module.
    QCOMPARE(qrCodeModules(QStringLiteral("hello")).size(), 21);
    QCOMPARE(frame.pixel(35, 35), qRgba(255, 255, 0, 255)); // quiet zone
    QCOMPARE(frame.pixel(45, 45), qRgba(0, 0, 255, 255));   // the finder pattern
    QCOMPARE(frame.pixel(55, 55), qRgba(255, 255, 0, 255)); // its light ring
    QCOMPARE(frame.pixel(75, 75), qRgba(0, 0, 255, 255));   // its centre
    // Empty, or too long for any version: the background only.
    for (const QString& text : {QString(), QStringLiteral("   "), QString(4000, u'x')}) {
        data.fields[0].text = text;
        frame = draw(tpl, data);
        QCOMPARE(frame.pixel(45, 45), qRgba(255, 255, 0, 255));
        QCOMPARE(frame.pixel(145, 145), qRgba(255, 255, 0, 255));
    }
    QVERIFY(qrCodeModules(QString()).isEmpty());
    QVERIFY(qrCodeModules(QString(4000, u'x')).isEmpty());
    const QrModules longer = qrCodeModules(QString(300, u'x'));
    QVERIFY(longer.size() > 21);
    QCOMPARE(longer.first().size(), longer.size());
    // A U+0000 does not end the text: what follows it is in the code too.
    const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    const QrModules whole = qrCodeModules(withNul);
    QVERIFY(!whole.isEmpty());
    QVERIFY(whole != qrCodeModules(QStringLiteral("ab")));
    QVERIFY(whole != qrCodeModules(QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("ce")));
    QCOMPARE(whole.first().size(), whole.size());
    QVERIFY(qrCodeModules(QString(4000, QChar(u'\0'))).isEmpty());
}

void TitleRenderTest::refreshIntervals_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<int>("anim");
    QTest::addColumn<int>("interval");
    QTest::newRow("nothing moves") << QByteArray(R"({"type":"text","text":"Hi"},{"type":"rect"})") << 0 << -1;
    QTest::newRow("animating") << QByteArray(R"({"type":"rect"})") << 1 << 0;
    QTest::newRow("going out") << QByteArray(R"({"type":"rect"})") << 2 << 0;
    QTest::newRow("smallest clock") << QByteArray(R"({"type":"text","text":"{0:HH:mm}"},{"type":"text","text":"{0:ss}"})") << 0
                                    << 1000;
    QTest::newRow("hidden clock") << QByteArray(R"({"type":"text","field":"Hidden.Text","text":"{0:ss.f}"},{"type":"text","text":"{0:HH:mm}"})")
                                  << 0 << 60000;
    QTest::newRow("clock in a picture does not count") << QByteArray(R"({"type":"image","text":"{0:ss}"})") << 0 << -1;
    QTest::newRow("ticker with text") << QByteArray(R"({"type":"ticker","text":"news"})") << 0 << 0;
    QTest::newRow("empty ticker") << QByteArray(R"({"type":"ticker","text":""})") << 0 << -1;
    QTest::newRow("stopped ticker") << QByteArray(R"({"type":"ticker","field":"Stopped.Text"})") << 0 << -1;
    QTest::newRow("hidden ticker") << QByteArray(R"({"type":"ticker","field":"Hidden.Text","text":"x"})") << 0 << -1;
}

void TitleRenderTest::refreshIntervals()
{
    QFETCH(QByteArray, elements);
    QFETCH(int, anim);
    QFETCH(int, interval);
    const TitleTemplate tpl = parsed(R"({"id":"t","elements":[)" + elements + "]}");
    TitleData data;
    data.anim = TitleAnim(anim);
    TitleField hidden = field(QStringLiteral("Hidden.Text"), QStringLiteral("{0:ss.f}"));
    hidden.visible = false;
    TitleField stopped = field(QStringLiteral("Stopped.Text"), QStringLiteral("news"));
    stopped.tickerSpeed = 0;
    data.fields = {hidden, stopped};
    QCOMPARE(refreshInterval(tpl, data), interval);
    QCOMPARE(refreshInterval(TitleTemplate(), TitleData()), -1);
}

void TitleRenderTest::previewsDrawTheDefaults()
{
    const TitleTemplate tpl = single(R"({"type":"rect","field":"Bg.Fill","rect":[0,0,400,400],"fill":"#123456",
        "in":{"anim":"fade","delay":5000,"ms":100}})");
    const QImage preview = previewImage(tpl, QSize(448, 252));
    QCOMPARE(preview.size(), QSize(448, 252));
    QCOMPARE(preview.pixel(200, 100), qRgba(0x12, 0x34, 0x56, 255)); // without animation
}

void TitleRenderTest::fonts_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("withField");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("family"); // empty: the user-interface families
    QTest::addColumn<bool>("strike");
    QTest::newRow("tiny and light") << QByteArray(R"({"type":"text","size":2,"weight":50})") << false << 4 << 100 << "" << false;
    QTest::newRow("heavy") << QByteArray(R"({"type":"text","weight":1000})") << false << 40 << 900 << "" << false;
    QTest::newRow("own family, struck") << QByteArray(R"({"type":"text","font":"Serif","strike":true})") << false << 40 << 400
                                        << "Serif" << true;
    QTest::newRow("a field's zero size and empty family") << QByteArray(R"({"type":"text","font":"Serif","size":30,"strike":true})")
                                                          << true << 30 << 400 << "Serif" << false;
}

void TitleRenderTest::fonts()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, withField);
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(QString, family);
    QFETCH(bool, strike);
    const TitleElement e = single(element).elements.first();
    TitleField f; // size 0, weight 0, no family, no strike-out
    const QFont font = fontOf(e, withField ? &f : nullptr);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(font.families(), family.isEmpty() ? fonts::uiFamilies() : QStringList{family});
    QCOMPARE(font.strikeOut(), strike);
    QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
}

void TitleRenderTest::singleLineFits()
{
    TitleElement e = single(R"({"type":"text","rect":[0,0,100,60],"size":40})").elements.first();
    QFont font = fontOf(e, nullptr);
    const QString text = QStringLiteral("MMMMMM");
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    // Twice as wide as its box: half the size (truncated).
    e.rect.setWidth(advance / 2);
    SingleLine half = fitSingleLine(e.rect, text, font, true);
    QCOMPARE(half.font.pixelSize(), int(e.rect.width() * 40 / advance));
    QVERIFY(half.scale < 0.51 && half.scale > 0.45);
    // Ten times as wide: 40 % of its size and cut with an ellipsis.
    e.rect.setWidth(advance / 10);
    const SingleLine tenth = fitSingleLine(e.rect, text, font, true);
    QCOMPARE(tenth.font.pixelSize(), 16);
    QVERIFY(tenth.elided);
    QVERIFY(tenth.shown.endsWith(QChar(0x2026)));
    // Without shrinking: its size, only cut.
    const SingleLine kept = fitSingleLine(e.rect, text, font, false);
    QCOMPARE(kept.font.pixelSize(), 40);
    QVERIFY(kept.elided);
    // Through fitText, a field's size counts.
    TitleField f;
    f.fontSize = 20;
    e.rect.setWidth(advance);
    QCOMPARE(fitText(e, &f, text).scale, 1.0);
    QVERIFY(!fitText(e, &f, text).elided);
}

void TitleRenderTest::wrappedFits()
{
    TitleElement e = single(R"({"type":"text","rect":[0,0,200,40],"size":40,"wrap":true})").elements.first();
    const QString longText = QString(QStringLiteral("many words here ")).repeated(40);
    // Never fits: shrinks to 8 pixels at most (or stops after 12 layouts).
    const Wrapped never = layoutWrapped(e.rect, longText, fontOf(e, nullptr), true, 1.0);
    QVERIFY(never.overflow);
    QVERIFY(never.font.pixelSize() >= 8);
    QCOMPARE(never.font.pixelSize(), 9); // 40 36 32 28 25 22 19 17 15 13 11 9: the twelfth layout stands
    const TextFit fit = fitText(e, nullptr, longText);
    QVERIFY(fit.overflow);
    QVERIFY(fit.lines > 1);
    // From a small size it stops below 9 pixels: 10, 9, 8.
    QFont small = fontOf(e, nullptr);
    small.setPixelSize(10);
    QCOMPARE(layoutWrapped(e.rect, longText, small, true, 1.0).font.pixelSize(), 8);
    // Without shrinking: one layout at its size.
    QCOMPARE(layoutWrapped(e.rect, longText, fontOf(e, nullptr), false, 1.0).font.pixelSize(), 40);
    // A line break makes wrapped text even with wrap off; line spacing sets the pitch.
    e.wrap = false;
    e.rect.setHeight(400);
    QCOMPARE(fitText(e, nullptr, QStringLiteral("one\ntwo")).lines, 2);
    QCOMPARE(fitText(e, nullptr, QStringLiteral("one two")).lines, 1);
    const Wrapped spaced = layoutWrapped(e.rect, QStringLiteral("one\ntwo"), fontOf(e, nullptr), true, 1.5);
    QCOMPARE(spaced.pitch, 1.5 * QFontMetricsF(spaced.font).height());
    QCOMPARE(spaced.lines.first().text, QStringLiteral("one"));
    QVERIFY(!spaced.overflow);
    // A word longer than the line breaks anywhere.
    QVERIFY(layoutWrapped(QRectF(0, 0, 60, 400), QString(30, u'W'), fontOf(e, nullptr), false, 1.0).lines.size() > 1);
    // Placeholders: shrunk while too wide.
    TitleElement image = single(R"({"type":"image","rect":[0,0,100,100]})").elements.first();
    const TextFit placeholder = fitText(image, nullptr, QStringLiteral("Photograph"));
    QVERIFY(placeholder.scale < 1);
    QCOMPARE(placeholder.lines, 1);
    QVERIFY(fitText(image, nullptr, QString(200, u'W')).overflow);
}

void TitleRenderTest::placement_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("where"); // 0 left/top, 1 centre, 2 right/bottom
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << 0;
    QTest::newRow("centre") << int(Qt::AlignHCenter | Qt::AlignVCenter) << 1;
    QTest::newRow("right, bottom") << int(Qt::AlignRight | Qt::AlignBottom) << 2;
}

void TitleRenderTest::placement()
{
    QFETCH(int, align);
    QFETCH(int, where);
    QFont font;
    font.setPixelSize(20);
    const QRectF box(10, 20, 300, 100);
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(QStringLiteral("Hello"));
    const LinePlace place = placeSingleLine(box, font, QStringLiteral("Hello"), Qt::Alignment(align));
    QCOMPARE(place.advance, advance);
    const double x[] = {10, 10 + (300 - advance) / 2, 10 + 300 - advance};
    const double baseline[] = {20 + metrics.ascent(), 20 + (100 - metrics.height()) / 2 + metrics.ascent(),
                               120 - metrics.descent()};
    QCOMPARE(place.x, x[where]);
    QCOMPARE(place.baseline, baseline[where]);
}

void TitleRenderTest::barsAndContentBounds()
{
    const TitleTemplate tpl = single(R"({"type":"text","field":"Name.Text","rect":[100,100,200,60],"text":"Lee","bar":"start","barWidth":4,"barGap":10},
        {"type":"text","rect":[0,300,400,50],"text":"   "},
        {"type":"rect","field":"Gone.Fill","rect":[0,0,400,20]},
        {"type":"rect","rect":[350,350,20,20]})");
    const TitleElement& e = tpl.elements.first();
    QCOMPARE(textBox(e), QRectF(114, 100, 186, 60));
    TitleElement wide = e;
    wide.barWidth = 200;
    QCOMPARE(textBox(wide), QRectF(200, 100, 100, 60)); // at most half the width
    TitleData data;
    TitleField gone = field(QStringLiteral("Gone.Fill"));
    gone.visible = false;
    data.fields = {gone};
    const QDateTime now = QDateTime::currentDateTime();
    const QRectF bounds = contentBounds(tpl, data, now);
    // The bar stands left of the text, barGap from its start; the blank text
    // and the hidden shape add nothing.
    QVERIFY2(std::abs(bounds.left() - 100) < 0.01, qPrintable(QString::number(bounds.left())));
    QVERIFY(bounds.top() > 100 && bounds.top() < 130);
    QCOMPARE(bounds.right(), 370.0);
    QCOMPARE(bounds.bottom(), 370.0);
    data.fields.append(field(QStringLiteral("Name.Text")));
    data.fields.last().visible = false;
    QCOMPARE(contentBounds(tpl, data, now), QRectF(350, 350, 20, 20));
    QVERIFY(contentBounds(single(R"({"type":"text","text":""})"), {}, now).isEmpty());
    // Drawn, the bar is in the text colour beside the text.
    const QImage frame = draw(single(R"({"type":"text","rect":[100,100,200,60],"text":"Lee","bar":"start","barWidth":4,"barGap":10,
        "softShadow":0.5,"color":"#FF0000"})"));
    QVERIFY(pixel(frame, 101, 130).red() > 200 && qAlpha(frame.pixel(101, 130)) > 200);
    QCOMPARE(qAlpha(frame.pixel(107, 130)), 0);
}

void TitleRenderTest::textEffects()
{
    const QByteArray text = R"({"type":"text","rect":[20,20,360,100],"text":"Shadow","size":60,"color":"#FFFFFF")";
    const QImage plain = draw(single(text + "}"));
    // A soft shadow in a transparent colour draws nothing and stores nothing.
    const quint64 before = shadowsComputed();
    QCOMPARE(draw(single(text + R"(,"softShadow":8,"shadowColor":"transparent"})")), plain);
    QCOMPARE(shadowsComputed(), before);
    // A soft shadow draws below the text; a field named by shadowField gives its colour.
    const TitleTemplate soft = single(text + R"(,"softShadow":8,"shadowOffset":[0,30],"shadowField":"Shade.Fill"})");
    const QImage shadowed = draw(soft);
    QVERIFY(opaqueBox(shadowed).bottom() > opaqueBox(plain).bottom() + 20);
    TitleData data;
    TitleField shade = field(QStringLiteral("Shade.Fill"));
    shade.colour = QColor(255, 0, 0);
    shade.visible = false; // the visibility of a style field does not matter
    data.fields = {shade};
    const QImage red = draw(soft, data);
    const QPoint below(opaqueBox(plain).center().x(), opaqueBox(plain).bottom() + 25);
    QVERIFY(pixel(red, below.x(), below.y()).red() > pixel(red, below.x(), below.y()).green());
    QVERIFY(qAlpha(red.pixel(below)) > 0);
    // A hard shadow below and right of the text, an outline around it.
    const QImage hard = draw(single(text + R"(,"shadow":true})"));
    QVERIFY(opaqueBox(hard).right() >= opaqueBox(plain).right() + 2);
    const QImage outlined = draw(single(text + R"(,"outline":4,"outlineColor":"#00FF00"})"));
    QVERIFY(opaqueBox(outlined).width() >= opaqueBox(plain).width() + 6);
    bool green = false;
    for (int x = 0; x < 400 && !green; ++x) {
        const QColor c = pixel(outlined, x, opaqueBox(plain).center().y());
        green = c.green() > 200 && c.red() < 60;
    }
    QVERIFY(green);
    // Without a field the element's strike-out draws a line through the text;
    // with one, the field's flag counts.
    const TitleTemplate struck = single(R"({"type":"text","field":"S.Text","rect":[20,20,360,100],"text":"____","size":60,"strike":true})");
    TitleData plainField;
    plainField.fields = {field(QStringLiteral("S.Text"), QStringLiteral("oooo"))};
    TitleData struckField = plainField;
    struckField.fields[0].strikeout = true;
    QVERIFY(draw(struck, plainField) != draw(struck, struckField));
}

void TitleRenderTest::shadowRadius_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("softness");
    QTest::addColumn<int>("spread"); // how far the shadow reaches beyond its shape, 3r at most
    QTest::newRow("half scale, softness 10: r = 3") << 0.5 << 10.0 << 9;
    QTest::newRow("softness 1: r = 1") << 0.5 << 1.0 << 3;
    QTest::newRow("unscaled, softness 4: r = 2") << 1.0 << 4.0 << 6;
}

void TitleRenderTest::shadowRadius()
{
    QFETCH(double, scale);
    QFETCH(double, softness);
    QFETCH(int, spread);
    // A 20x20 square whose shadow is laid over nothing else.
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    const QRectF square(100 / scale, 100 / scale, 20 / scale, 20 / scale);
    drawSoftShadow(
        painter,
        [&] {
            QPainterPath path;
            path.addRect(square);
            return ShadowShape{path};
        },
        QStringLiteral("radius|%1|%2").arg(scale).arg(softness), QPointF(), QColor(0, 0, 0, 255), softness);
    painter.end();
    // Each pass reaches r further; the faintest edge rounds down to 0, so
    // the spread lies within one r of 3r.
    const QRect box = opaqueBox(image);
    const int r = spread / 3;
    QVERIFY2(box.left() <= 100 - (spread - r) && box.left() >= 100 - spread, qPrintable(QString::number(box.left())));
    QVERIFY(box.right() >= 119 + (spread - r) && box.right() <= 119 + spread);
}

void TitleRenderTest::shadowCache()
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const auto shape = [] {
        QPainterPath path;
        path.addEllipse(QRectF(10, 10, 30, 30));
        return ShadowShape{path};
    };
    const QColor black(0, 0, 0, 200);
    quint64 computed = shadowsComputed();
    drawSoftShadow(painter, shape, QStringLiteral("moving"), QPointF(2, 2), black, 6);
    QCOMPARE(shadowsComputed(), ++computed);
    // Moved: the cached picture, drawn at the new place.
    painter.translate(150.4, 100);
    drawSoftShadow(painter, shape, QStringLiteral("moving"), QPointF(2, 2), black, 6);
    QCOMPARE(shadowsComputed(), computed);
    painter.resetTransform();
    QCOMPARE(qAlpha(image.pixel(27, 27)), qAlpha(image.pixel(177, 127)));
    // Scaled: another picture.
    painter.scale(2, 2);
    drawSoftShadow(painter, shape, QStringLiteral("moving"), QPointF(2, 2), black, 6);
    QCOMPARE(shadowsComputed(), ++computed);
    painter.resetTransform();
    // Nothing drawn nor stored: no softness, an empty shape, a clear colour, a flat transform.
    const int size = shadowCacheSize();
    drawSoftShadow(painter, shape, QStringLiteral("none1"), QPointF(), black, 0);
    drawSoftShadow(painter, [] { return ShadowShape{QPainterPath()}; }, QStringLiteral("none2"), QPointF(), black, 5);
    drawSoftShadow(painter, shape, QStringLiteral("none3"), QPointF(), QColor(0, 0, 0, 0), 5);
    painter.scale(1, 0);
    drawSoftShadow(painter, shape, QStringLiteral("none4"), QPointF(), black, 5);
    painter.resetTransform();
    QCOMPARE(shadowCacheSize(), size);
    QCOMPARE(shadowsComputed(), computed);
    // The 50th key empties the cache first.
    for (int i = shadowCacheSize(); i < 49; ++i)
        drawSoftShadow(painter, shape, QStringLiteral("fill%1").arg(i), QPointF(), black, 2);
    QCOMPARE(shadowCacheSize(), 49);
    drawSoftShadow(painter, shape, QStringLiteral("the next"), QPointF(), black, 2);
    QCOMPARE(shadowCacheSize(), 1);
    painter.end();
}

void TitleRenderTest::shadowsAreBoundedInSize()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor black(0, 0, 0, 200);
    const auto square = [](double side) {
        return [side] {
            QPainterPath path;
            path.addRect(QRectF(0, 0, side, side));
            return ShadowShape{path};
        };
    };
    // A shadow of 4,500 pixels a side (above 2^24 pixels with its margins):
    // nothing computed, nothing kept.
    const quint64 computed = shadowsComputed();
    const int size = shadowCacheSize();
    drawSoftShadow(painter, square(4500), QStringLiteral("huge"), QPointF(), black, 10);
    QCOMPARE(shadowsComputed(), computed);
    QCOMPARE(shadowCacheSize(), size);
    // Shadows of 2,000 pixels a side (16 MB each): the cache keeps at most
    // 256 MiB of them.
    qint64 most = 0;
    for (int i = 0; i < 20; ++i) {
        drawSoftShadow(painter, square(2000), QStringLiteral("large%1").arg(i), QPointF(), black, 2);
        most = std::max(most, shadowCacheBytes());
    }
    QCOMPARE(shadowsComputed(), computed + 20);
    QVERIFY(most > qint64(128) << 20);
    QVERIFY(most <= qint64(256) << 20);
    painter.end();
}

void TitleRenderTest::boxBlurSample()
{
    // A single 255 in a zero plane, r = 1: 16 at its place, nothing beyond
    // the 7x7 square around it.
    constexpr int n = 15;
    std::vector<int> plane(n * n, 0);
    plane[7 * n + 7] = 255;
    boxBlur(plane.data(), n, n, 1);
    QCOMPARE(plane[7 * n + 7], 16);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (std::abs(x - 7) > 3 || std::abs(y - 7) > 3)
                QCOMPARE(plane[y * n + x], 0);
        }
    }
    QVERIFY(plane[7 * n + 10] > 0 || plane[7 * n + 9] > 0);
}

QTEST_MAIN(TitleRenderTest)
#include "tst_titlerender.moc"
