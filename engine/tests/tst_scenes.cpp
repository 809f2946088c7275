// The programme and preview scenes built from the switcher state.
#include "engine/tests/enginefixture.h"

#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// The three-input desk with a helper that puts an input on a channel.
struct SceneDesk : Desk {
    // Writes the channel's fields straight into the engine state instead of calling a function, so
    // a test can start from a chosen overlay state and progress. i counts from 0 while
    // SceneLayer::channel counts from 1, so put(2, ...) is expected back as channel 3.
    void put(int i, const QUuid& key, int channelState, double progress)
    {
        channel(i).key = key;
        channel(i).state = channelState;
        channel(i).progress = progress;
    }
};

} // namespace

class ScenesTest : public QObject {
    Q_OBJECT

private slots:
    void idleProgramme();
    void duringATransition();
    void channelLayersInChannelOrder();
    void previewScene();
    void layerGeometry_data();
    void layerGeometry();
    void mirroredInputs();
};

void ScenesTest::idleProgramme()
{
    SceneDesk d;
    const Scene s = d.engine.programScene();
    QCOMPARE(s.base, d.a);
    QVERIFY(s.target.isNull());
    QCOMPARE(s.progress, 0.0);
    QVERIFY(s.effect.isEmpty());
    QVERIFY(s.layers.isEmpty());
    QCOMPARE(s.fadeToBlack, 0.0);
}

void ScenesTest::duringATransition()
{
    SceneDesk d;
    d.put(2, d.c, OverlayChannel::Preview, 0.0);
    // The layer expected below carries Fade, which is neither this channel's own Zoom nor the
    // running Merge. An overlay that comes in with a transition must not pick up either of them.
    d.record(2).effect = QStringLiteral("Zoom");
    QVERIFY(d.engine.dispatch(QStringLiteral("Merge"), QString(), QString(), QStringLiteral("1000")).ok);
    // Before the first frame the preview overlay is not drawn.
    QVERIFY(d.engine.programScene().layers.isEmpty());
    // The transition lasts 1000 ms, so a tick at 300 gives 300 / 1000 = 0.3. The overlay follows
    // the same progress and not the 0.0 that put() stored.
    d.tickAt(300);
    const Scene s = d.engine.programScene();
    QCOMPARE(s.base, d.a);
    QCOMPARE(s.target, d.b);
    QCOMPARE(s.progress, 0.3);
    QCOMPARE(s.effect, QStringLiteral("Merge"));
    QCOMPARE(s.layers.size(), 1);
    QCOMPARE(s.layers[0].channel, 3);
    QCOMPARE(s.layers[0].input, d.c);
    QCOMPARE(s.layers[0].progress, 0.3);
    QCOMPARE(s.layers[0].effect, QStringLiteral("Fade"));
}

void ScenesTest::channelLayersInChannelOrder()
{
    SceneDesk d;
    // Index 4 is filled before index 0, so the expected order can come only from the channel index
    // and not from the order in which the overlays were set.
    d.put(4, d.b, OverlayChannel::On, 1.0);
    d.put(0, d.c, OverlayChannel::On, 0.5);
    d.record(0).effect = QStringLiteral("Wipe");
    d.put(1, d.a, OverlayChannel::On, 0.0);     // nothing shown yet
    d.put(2, d.b, OverlayChannel::Preview, 0.0);  // no transition: not on programme
    d.put(12, d.a, OverlayChannel::On, 1.0);
    d.state().fadeLevel = 0.7;
    const Scene s = d.engine.programScene();
    // Five channels were set and two drop out: index 1 because its progress is 0.0, index 2
    // because no transition is bringing it in. Indexes 0, 4 and 12 remain and read as channels 1,
    // 5 and 13.
    QCOMPARE(s.layers.size(), 3);
    QCOMPARE(s.layers[0].channel, 1);
    QCOMPARE(s.layers[0].progress, 0.5);
    QCOMPARE(s.layers[0].effect, QStringLiteral("Wipe"));
    QCOMPARE(s.layers[1].channel, 5);
    QCOMPARE(s.layers[2].channel, 13);
    QCOMPARE(s.fadeToBlack, 0.7);
}

void ScenesTest::previewScene()
{
    SceneDesk d;
    // This overlay is on programme already, so it must be absent from the preview scene. The
    // single layer expected below is channel 6, the one in Preview.
    d.put(0, d.c, OverlayChannel::On, 1.0);
    d.put(5, d.a, OverlayChannel::Preview, 0.0);
    // Programme is fully black here, yet the preview scene must report 0.0: the operator's view of
    // what comes next does not fade.
    d.state().fadeLevel = 1.0;
    // Starts a transition towards C and stops halfway, at 500 of 1000 ms. The preview scene still
    // shows B as its base, with no target, effect or progress.
    QVERIFY(d.engine.dispatch(QStringLiteral("Fade"), QStringLiteral("3"), QString(), QStringLiteral("1000")).ok);
    d.tickAt(500);
    const Scene s = d.engine.previewScene();
    QCOMPARE(s.base, d.b);
    QVERIFY(s.target.isNull());
    QCOMPARE(s.progress, 0.0);
    QVERIFY(s.effect.isEmpty());
    QCOMPARE(s.fadeToBlack, 0.0);
    QCOMPARE(s.layers.size(), 1);
    QCOMPARE(s.layers[0].channel, 6);
    QCOMPARE(s.layers[0].input, d.a);
    // The stored progress is 0.0, but preview shows the overlay as it will look once it is in, so
    // it is drawn complete and with Cut.
    QCOMPARE(s.layers[0].progress, 1.0);
    QCOMPARE(s.layers[0].effect, QStringLiteral("Cut"));
}

// Each row gives the overlay settings and the geometry expected from them. Rectangles are
// fractions of the frame, and layerGeometry() holds zoomY at 0.5 and both pans at 0.4. In the
// first row the centre lies at 0.5 + 0.4 / 2 = 0.7 across and 0.5 - 0.4 / 2 = 0.3 down; taking off
// half of 0.5 gives the corner 0.45, 0.05.
void ScenesTest::layerGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<double>("zoomX");
    QTest::addColumn<double>("cropLeft");
    QTest::addColumn<double>("cropRight");
    QTest::addColumn<double>("border");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("crop");
    QTest::addColumn<double>("borderWidth");
    const QRectF full(0, 0, 1, 1);
    QTest::newRow("picture in picture") << 1 << false << 0.5 << 0.0 << 0.0 << 0.0 << QRectF(0.45, 0.05, 0.5, 0.5)
                                        << full << 0.0;
    // A zoomed overlay fills the frame, so the crop of 0.1 and the border of 3 must have no
    // effect. Type 0 in the next row gives the same result without the zoomed flag.
    QTest::newRow("zoomed") << 1 << true << 0.5 << 0.1 << 0.0 << 3.0 << full << full << 0.0;
    QTest::newRow("full screen") << 0 << false << 0.5 << 0.1 << 0.0 << 3.0 << full << full << 0.0;
    // The width stops at 4, which puts the left edge at 0.7 - 4 / 2 = -1.3. The height keeps its
    // own zoom of 0.5.
    QTest::newRow("zoom 5 drawn as 4") << 1 << false << 5.0 << 0.0 << 0.0 << 0.0 << QRectF(-1.3, 0.05, 4.0, 0.5)
                                       << full << 0.0;
    // The two crops overlap: the left edge is at 0.6 and the right one would be at 1 - 0.6 = 0.4.
    // The width must stop at 0 and not become -0.2.
    QTest::newRow("crop leaves width 0") << 1 << false << 0.5 << 0.6 << 0.6 << 0.0
                                         << QRectF(0.45, 0.05, 0.5, 0.5) << QRectF(0.6, 0.0, 0.0, 1.0) << 0.0;
    QTest::newRow("border") << 1 << false << 0.5 << 0.0 << 0.0 << 4.0 << QRectF(0.45, 0.05, 0.5, 0.5) << full
                            << 4.0;
}

void ScenesTest::layerGeometry()
{
    QFETCH(int, type);
    QFETCH(bool, zoomed);
    QFETCH(double, zoomX);
    QFETCH(double, cropLeft);
    QFETCH(double, cropRight);
    QFETCH(double, border);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, crop);
    QFETCH(double, borderWidth);
    SceneDesk d;
    OverlaySettings& r = d.record(1);
    r.type = type;
    r.zoomX = zoomX;
    r.zoomY = 0.5;
    r.panX = 0.4;
    r.panY = 0.4;
    r.cropLeft = cropLeft;
    r.cropRight = cropRight;
    r.borderThickness = border;
    // Set in each row, so an invalid colour in the result shows that layerFor() left it out
    // because there is no border to draw.
    r.borderColour = Qt::red;
    d.channel(1).zoomed = zoomed;
    const SceneLayer l = d.engine.layerFor(1, d.c, 0.25, QStringLiteral("Zoom"));
    QCOMPARE(l.channel, 2);
    QCOMPARE(l.input, d.c);
    QCOMPARE(l.progress, 0.25);
    QCOMPARE(l.effect, QStringLiteral("Zoom"));
    QCOMPARE(l.rect, rect);
    QCOMPARE(l.crop, crop);
    QCOMPARE(l.borderWidth, borderWidth);
    QCOMPARE(l.borderColour.isValid(), borderWidth > 0.0);
}

void ScenesTest::mirroredInputs()
{
    SceneDesk d;
    // C is marked before A, but the list must follow input order. C is neither on programme nor in
    // preview, so the list covers mirrored inputs whether or not the scene draws them.
    d.item(d.c).mirror = true;
    d.item(d.a).mirror = true;
    const QList<QUuid> expected{d.a, d.c};
    QCOMPARE(d.engine.programScene().mirrored, expected);
    QCOMPARE(d.engine.previewScene().mirrored, expected);
}

QTEST_GUILESS_MAIN(ScenesTest)
#include "tst_scenes.moc"
