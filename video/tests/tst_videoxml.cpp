// The video elements of the state document: each input's layer overlays,
// position, crop and colour correction, and the Mix inputs, written by the
// video area at their places in the document.
#include "api/state/statexml.h"
#include "engine/tests/enginefixture.h"
#include "video/videoarea.h"
#include "video/videoxml.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace tolv;

namespace {

// Engines made here get the video area, as the application makes them.
void installTestAreas()
{
    // Hands over a factory, not a finished area, because a VideoArea is bound to the context of
    // one engine and each engine needs its own.
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

// atEnd() also turns true at the first error, so the loop ends on broken XML too, and hasError()
// then tells the two cases apart.
bool wellFormed(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

// Most tests call videoInputXml or videoMixXml directly and compare the exact text, so attribute
// order and spacing count. The last one builds the whole document and so relies on the area that
// initMain installs.
class VideoXmlTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void neutralInputIsEmpty();
    void layerOverlays();
    void ownPositionCropAndColour_data();
    void ownPositionCropAndColour();
    void mixElements();
    void stateDocumentCarriesVideo();
};

// The changes pile up on one item: the cutting edge set while cropping is off is still there when
// liftY is tested.
void VideoXmlTest::neutralInputIsEmpty()
{
    test::Rig r;
    const QUuid key = r.add(QStringLiteral("A"));
    InputItem& item = r.item(key);
    QCOMPARE(videoInputXml(r.engine, item), QString());
    // Cropping on with the full edges, or off with cutting edges, writes nothing.
    item.video.position.crop = true;
    QCOMPARE(videoInputXml(r.engine, item), QString());
    item.video.position.crop = false;
    item.video.position.cropX1 = 0.2;
    QCOMPARE(videoInputXml(r.engine, item), QString());
    // liftY alone writes no lift attributes.
    item.video.colourCorrection.lift[3] = 0.2;
    QCOMPARE(videoInputXml(r.engine, item), QString());
}

// The index is the layer's place in the array, counted from 0, and a skipped layer does not shift
// the later ones. In a 1920x1080 frame, a zoom of 0.5 gives 960x540 and leaves (1920 - 960) / 2 =
// 480 to the left and 270 above.
void VideoXmlTest::layerOverlays()
{
    test::Rig r;
    const QUuid key = r.add(QStringLiteral("A"));
    const QUuid shown = r.add(QStringLiteral("B"));
    InputItem& item = r.item(key);
    item.video.layers[0].input = QUuid::createUuid(); // removed input: skipped
    item.video.layers[2].input = shown;               // neutral: no position
    item.video.layers[3].input = shown;
    item.video.layers[3].position.zoomX = 0.5;
    item.video.layers[3].position.zoomY = 0.5;
    const QString bare = shown.toString(QUuid::WithoutBraces);
    QCOMPARE(videoInputXml(r.engine, item),
             QStringLiteral("<overlay index=\"2\" key=\"%1\" /><overlay index=\"3\" key=\"%1\"><position zoomX=\"0.5\" "
                            "zoomY=\"0.5\" x=\"480\" y=\"270\" width=\"960\" height=\"540\" /></overlay>")
                 .arg(bare));

    // Inside an input placed in the right half, with a cropped layer.
    item.video.position.zoomX = 0.5;
    item.video.position.panX = 0.5;
    // A positive panY moves up, and a pan of 1 is half the frame. So -1/3 moves the layer down by
    // 1080 / 6 = 180, from y 270 to 450.
    item.video.layers[3].position.panY = -1.0 / 3.0;
    item.video.layers[3].position.crop = true;
    item.video.layers[3].position.cropX2 = 0.9;
    item.video.layers[2].input = QUuid();
    // The pixel values include the input's own placement: it starts at 960 and is 960 wide, so the
    // layer sits at 960 + 0.25 * 960 = 1200 with width 480. The crop does not reduce that width.
    // The input's own position follows the overlays and has no pixel values.
    QCOMPARE(videoInputXml(r.engine, item),
             QStringLiteral("<overlay index=\"3\" key=\"%1\"><position panY=\"-0.3333333\" zoomX=\"0.5\" zoomY=\"0.5\" "
                            "x=\"1200\" y=\"450\" width=\"480\" height=\"540\" /><crop X1=\"0\" Y1=\"0\" X2=\"0.9\" "
                            "Y2=\"1\" /></overlay><position panX=\"0.5\" zoomX=\"0.5\" />")
                 .arg(bare));
}

// A position lists only the values that differ from neutral, a crop lists all four edges as soon
// as one cuts, and a colour group is written with all four values or not at all.
void VideoXmlTest::ownPositionCropAndColour_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pan and zoom") << 0 << "<position panX=\"-0.25\" panY=\"0.1\" zoomX=\"1.5\" />";
    QTest::newRow("crop") << 1 << "<crop X1=\"0.1\" Y1=\"0\" X2=\"1\" Y2=\"0.75\" />";
    // Y is written here because R differs; on its own it would write nothing.
    QTest::newRow("lift R") << 2 << "<cc liftR=\"0.1\" liftG=\"0\" liftB=\"0\" liftY=\"0.2\" />";
    QTest::newRow("hue, saturation, gain") << 3 << "<cc hue=\"0.3\" saturation=\"-0.5\" gainR=\"1\" gainG=\"2\" "
                                                   "gainB=\"1\" gainY=\"1\" />";
    QTest::newRow("gamma") << 4 << "<cc gammaR=\"0\" gammaG=\"0\" gammaB=\"-1.25\" gammaY=\"0\" />";
}

void VideoXmlTest::ownPositionCropAndColour()
{
    QFETCH(int, change);
    QFETCH(QString, expected);
    test::Rig r;
    InputItem& item = r.item(r.add(QStringLiteral("A")));
    InputVideo& v = item.video;
    switch (change) {
    case 0:
        v.position.panX = -0.25;
        v.position.panY = 0.1;
        v.position.zoomX = 1.5;
        break;
    case 1:
        // The crop flag is left alone and the edges are still written, so a newly added input has
        // cropping on.
        v.position.cropX1 = 0.1;
        v.position.cropY2 = 0.75;
        break;
    case 2:
        v.colourCorrection.lift = {0.1, 0.0, 0.0, 0.2};
        break;
    case 3:
        v.colourCorrection.hue = 0.3;
        v.colourCorrection.saturation = -0.5;
        v.colourCorrection.gain = {1.0, 2.0, 1.0, 1.0};
        break;
    case 4:
        v.colourCorrection.gamma = {0.0, 0.0, -1.25, 0.0};
        v.colourCorrection.enabled = false; // written from the values alone
        break;
    }
    QCOMPARE(videoInputXml(r.engine, item), expected);
}

// Mix numbers start at 2 and count the Mix inputs alone: Mix A is input 5 but mix 2, and Mix B is
// input 9 but mix 3. The plain inputs in between keep the two counts apart. Preview and active
// give input numbers from 1, with 0 for an unset or removed input.
void VideoXmlTest::mixElements()
{
    test::Rig r;
    QCOMPARE(videoMixXml(r.engine), QString());
    const QUuid one = r.add(QStringLiteral("1"));
    const QUuid two = r.add(QStringLiteral("2"));
    r.add(QStringLiteral("3"));
    r.add(QStringLiteral("4"));
    const QUuid mixA = r.add(QStringLiteral("Mix A"), InputType::Mix);
    r.add(QStringLiteral("6"));
    r.add(QStringLiteral("7"));
    r.add(QStringLiteral("8"));
    const QUuid mixB = r.add(QStringLiteral("Mix B"), InputType::Mix);
    r.item(mixA).video.mixPreview = two;
    r.item(mixA).video.mixActive = one;
    r.item(mixB).video.mixActive = QUuid::createUuid(); // removed
    QCOMPARE(videoMixXml(r.engine), QStringLiteral("<mix number=\"2\"><preview>2</preview><active>1</active></mix>"
                                                   "<mix number=\"3\"><preview>0</preview><active>0</active></mix>"));
}

void VideoXmlTest::stateDocumentCarriesVideo()
{
    test::Rig r;
    const QUuid key = r.add(QStringLiteral("A"));
    r.add(QStringLiteral("M"), InputType::Mix);
    r.item(key).video.position.zoomX = 0.5;
    const QString xml = buildStateXml(r.engine);
    // The fragments can hold several top-level elements, so only the full document can be parsed
    // as XML.
    QVERIFY(wellFormed(xml));
    QVERIFY(xml.contains(QStringLiteral("<position zoomX=\"0.5\" />")));
    // Matching from the closing tag of the transitions fixes the place of the mix elements:
    // directly after it, with nothing in between.
    QVERIFY(xml.contains(QStringLiteral("</transitions><mix number=\"2\"><preview>0</preview><active>0</active></mix>")));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(VideoXmlTest)
#include "tst_videoxml.moc"
