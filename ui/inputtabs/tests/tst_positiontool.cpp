// The position helpers over productions built with named functions: the
// content of titles, the movable pictures of the preview and their order,
// the hit margins, what is seen on the programme output (through layers,
// Mix inputs and loops, during transitions), pan moves and their clamp,
// snapping, the axis lock and the guides' pixels.
#include "engine/area.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/inputtabs/positiontool.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/tests/loadinputs.h"
#include "video/videoarea.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
namespace pt = tolv::ui::positiontool;

namespace {

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

struct Production {
    explicit Production(const QList<std::pair<InputType, QString>>& inputs)
    {
        engine.newProduction();
        keys = loadInputs(engine, inputs);
    }
    void call(const QString& function, int input, const QString& value = QString())
    {
        const FunctionResult result =
            ui::callFunction(engine, function, input < 0 ? QString() : keyText(keys[input]), value);
        QVERIFY2(result.ok, qPrintable(function + QLatin1Char(' ') + value + QLatin1String(": ") + result.message));
    }
    void layer(int input, int n, int shown)
    {
        call(QStringLiteral("SetLayer"), input, QStringLiteral("%1,%2").arg(n).arg(keyText(keys[shown])));
    }
    bool seen(int input) const { return pt::seenOnProgram(engine, keys[input]); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QList<QUuid> keys;
};

// A title input showing the template file of that JSON text.
QUuid titleInput(Engine& engine, const QString& path, const QByteArray& json)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        return {};
    file.close();
    PresetData data = engine.presetData();
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::Title;
    item.title = QStringLiteral("Title");
    item.titleData.templateId = path;
    data.inputs.append(item);
    engine.loadPresetData(data, QString());
    return item.key;
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class PositionToolTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(fonts::ensureBundled());
        installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
            return std::make_unique<video::VideoArea>(context);
        }});
    }

    // A title offers what it draws; one that draws nothing offers no target.
    void titleContent()
    {
        QTemporaryDir dir;
        Production p({{InputType::Colour, "Back"}});
        const QUuid drawn = titleInput(p.engine, dir.filePath(QStringLiteral("box.json")),
                                       R"({"id":"box","canvas":[400,200],"elements":[{"type":"rect","rect":[100,50,200,100]}]})");
        const QUuid blank = titleInput(p.engine, dir.filePath(QStringLiteral("blank.json")),
                                       R"({"id":"blank","canvas":[400,200],"elements":[{"type":"text","text":"  "}]})");
        QVERIFY(!drawn.isNull() && !blank.isNull());
        QCOMPARE(pt::contentRect(*p.engine.input(drawn)), QRectF(0.25, 0.25, 0.5, 0.5));
        QCOMPARE(pt::contentRect(*p.engine.input(blank)), QRectF(0, 0, 0, 0));
        QCOMPARE(pt::contentRect(*p.engine.input(p.keys[0])), QRectF(0, 0, 1, 1));
        InputItem missing = *p.engine.input(drawn);
        missing.titleData.templateId = dir.filePath(QStringLiteral("gone.json"));
        QCOMPARE(pt::contentRect(missing), QRectF(0, 0, 1, 1));

        ui::callFunction(p.engine, QStringLiteral("PreviewInput"), keyText(blank), QString());
        QCOMPARE(p.engine.state().preview, blank);
        QVERIFY(pt::targetsOnPreview(p.engine).isEmpty());
        ui::callFunction(p.engine, QStringLiteral("PreviewInput"), keyText(drawn), QString());
        const QList<pt::Target> targets = pt::targetsOnPreview(p.engine);
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets[0].rect, QRectF(0.25, 0.25, 0.5, 0.5));
        QCOMPARE(pt::targetAt(p.engine, QPointF(0.1, 0.1)).owner, QUuid());
    }

    void throughAPosition()
    {
        VideoPosition p;
        p.zoomX = 0.5;
        p.zoomY = 0.5;
        p.panX = 1;  // box (0.75, 0.25, 0.5, 0.5)
        QCOMPARE(pt::through(p, QRectF(0, 0, 1, 1)), QRectF(0.75, 0.25, 0.5, 0.5));
        QCOMPARE(pt::through(p, QRectF(0.5, 0.5, 0.5, 0.5)), QRectF(1, 0.5, 0.25, 0.25));
        p.cropX1 = 0.5;  // the crop switch is on for a main position
        QCOMPARE(pt::through(p, QRectF(0, 0, 1, 1)), QRectF(1, 0.25, 0.25, 0.5));
        // Content wholly outside the crop window: nothing.
        QCOMPARE(pt::through(p, QRectF(0, 0, 0.4, 1)), QRectF(0, 0, 0, 0));
    }

    // Overlays on preview first (16 down to 1), then the preview input's
    // layers (10 down to 1), then the preview input; an overlay on air, a
    // layer of the preview input itself, an empty crop window and a hidden
    // layer offer nothing.
    void targetsAndOrder()
    {
        Production p({{InputType::Colour, "Preview"}, {InputType::Colour, "One"}, {InputType::Colour, "Ten"},
                      {InputType::Colour, "Three"}, {InputType::Colour, "Seven"}, {InputType::Colour, "Air"},
                      {InputType::Colour, "Cropped"}});
        p.call(QStringLiteral("PreviewInput"), 0);
        p.layer(0, 1, 1);
        p.layer(0, 10, 2);
        p.layer(0, 4, 6);
        p.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("4,CropX1,1"));
        p.layer(0, 5, 3);
        p.call(QStringLiteral("LayerOff"), 0, QStringLiteral("5"));
        p.call(QStringLiteral("PreviewOverlayInput3"), 3);
        p.call(QStringLiteral("PreviewOverlayInput7"), 4);
        p.call(QStringLiteral("OverlayInput2In"), 5);
        // The preview input shown in its own layer is never a target.
        InputItem* preview = p.engine.mutableInput(p.keys[0]);
        preview->video.layers[7].input = p.keys[0];
        const QList<pt::Target> targets = pt::targetsOnPreview(p.engine);
        QList<std::pair<int, int>> order;  // (overlay, layer)
        for (const pt::Target& t : targets)
            order.append({t.overlay, t.layer});
        QCOMPARE(order, (QList<std::pair<int, int>>{{7, 0}, {3, 0}, {0, 10}, {0, 1}, {0, 0}}));
        QCOMPARE(targets[0].owner, p.keys[4]);
        QCOMPARE(targets[0].shown, p.keys[4]);
        QCOMPARE(targets[2].owner, p.keys[0]);
        QCOMPARE(targets[2].shown, p.keys[2]);
        QCOMPARE(targets[0].scale, QPointF(1, 1));
        // Channel 7 over channel 3, overlays over layers, layer 10 over 1.
        QCOMPARE(pt::targetAt(p.engine, QPointF(0.5, 0.5)).overlay, 7);
        QCOMPARE(pt::positionOf(p.engine, targets[2]), &p.engine.input(p.keys[0])->video.layers.at(9).position);
        QCOMPARE(pt::positionOf(p.engine, targets[4]), &p.engine.input(p.keys[0])->video.position);
        pt::Target beyond = targets[2];
        beyond.layer = 11;
        QVERIFY(!pt::positionOf(p.engine, beyond));
    }

    // A picture-in-picture channel puts its cropped window into its box.
    void overlayMapping()
    {
        Production p({{InputType::Colour, "Program"}, {InputType::Colour, "Pip"}});
        p.call(QStringLiteral("SetOverlayType"), -1, QStringLiteral("2,PictureInPicture"));
        p.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,ZoomX,0.4"));
        p.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,ZoomY,0.4"));
        p.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,PanX,0.5"));
        p.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,PanY,0"));
        p.call(QStringLiteral("SetOverlayProperty"), -1, QStringLiteral("2,CropLeft,0.2"));
        p.call(QStringLiteral("PreviewOverlayInput2"), 1);
        const QList<pt::Target> targets = pt::targetsOnPreview(p.engine);
        QCOMPARE(targets.size(), 1);
        const pt::Target& t = targets[0];
        QCOMPARE(t.overlay, 2);
        // Box origin (0.55, 0.3); the visible width 0.8 of the picture fills 0.4.
        QVERIFY(near(t.scale.x(), 0.5) && near(t.scale.y(), 0.4));
        QVERIFY(near(t.offset.x(), 0.45) && near(t.offset.y(), 0.3));
        QVERIFY(near(t.rect.x(), 0.45) && near(t.rect.width(), 0.5));
    }

    // The hit rectangle is grown by 0.004 across and 0.006 up and down.
    void hitMargins_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("hit");
        QTest::newRow("0.003 right") << QPointF(0.753, 0.5) << true;
        QTest::newRow("0.005 right") << QPointF(0.755, 0.5) << false;
        QTest::newRow("0.005 above") << QPointF(0.5, 0.245) << true;
        QTest::newRow("0.007 above") << QPointF(0.5, 0.243) << false;
        QTest::newRow("0.003 left") << QPointF(0.247, 0.5) << true;
    }
    void hitMargins()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, hit);
        Production p({{InputType::Colour, "Preview"}});
        p.call(QStringLiteral("SetInputPosition"), 0, QStringLiteral("0,Zoom,0.5"));
        p.call(QStringLiteral("PreviewInput"), 0);
        QCOMPARE(pt::targetAt(p.engine, point).owner == p.keys[0], hit);
    }

    void seenOnProgram()
    {
        Production p({{InputType::Mix, "Mix"}, {InputType::Colour, "Active"}, {InputType::Colour, "Nested"},
                      {InputType::Colour, "Deep"}, {InputType::Colour, "Loop A"}, {InputType::Colour, "Loop B"},
                      {InputType::Colour, "Elsewhere"}, {InputType::Colour, "Overlay"}});
        QVERIFY(!pt::seenOnProgram(p.engine, QUuid()));
        // A Mix input on programme: its active input's layer's layer.
        InputItem* mix = p.engine.mutableInput(p.keys[0]);
        mix->video.mixActive = p.keys[1];
        p.layer(1, 2, 2);
        p.layer(2, 1, 3);
        p.layer(4, 1, 5);
        p.layer(5, 1, 4);
        p.call(QStringLiteral("ActiveInput"), 0);
        QVERIFY(p.seen(0) && p.seen(1) && p.seen(2) && p.seen(3));
        QVERIFY(!p.seen(6));
        // A hidden layer hides what it shows.
        p.call(QStringLiteral("LayerOff"), 2, QStringLiteral("1"));
        QVERIFY(!p.seen(3));
        // Two inputs showing each other end the walk.
        p.layer(3, 1, 4);
        p.call(QStringLiteral("LayerOn"), 2, QStringLiteral("1"));
        QVERIFY(p.seen(5));
        QVERIFY(!p.seen(7));
        p.call(QStringLiteral("PreviewOverlayInput4"), 7);
        QVERIFY(!p.seen(7));
        // During a transition the overlay held on preview counts too, and
        // both sides of it.
        p.call(QStringLiteral("PreviewInput"), 6);
        ui::callFunction(p.engine, QStringLiteral("Fade"), QString(), QString());
        QVERIFY(p.engine.state().transition.running);
        QVERIFY(p.seen(6) && p.seen(0) && p.seen(7));
    }

    void movedAndLock()
    {
        VideoPosition p;
        p.panX = 1.9;
        p.panY = 0.5;
        const VideoPosition m = pt::moved(p, QPointF(0.2, 0.1), QRectF(0, 0, 1, 1));
        QCOMPARE(m.panX, 2.0);
        QVERIFY(near(m.panY, 0.3));
        QCOMPARE(m.zoomX, p.zoomX);
        // A source shown at half size moves its pan twice as far.
        QVERIFY(near(pt::moved(VideoPosition(), QPointF(0.1, 0), QRectF(0, 0, 0.5, 0.5)).panX, 0.4));
        QCOMPARE(pt::moved(VideoPosition(), QPointF(-5, 5), QRectF(0, 0, 0, 0)).panX, -2.0);
        QCOMPARE(pt::lockAxis(QPointF(0.1, -0.1)), QPointF(0.1, 0));
        QCOMPARE(pt::lockAxis(QPointF(0.05, -0.1)), QPointF(0, -0.1));
        QCOMPARE(pt::snapLines(), (QList<double>{0.05, 0.5, 0.95}));
    }

    void snapping_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<QPointF>("delta");
        QTest::addColumn<double>("lineX");
        QTest::addColumn<double>("lineY");
        const QPointF t(0.004, 0.004);
        QTest::newRow("left edge at 0.052") << QRectF(0.052, 0.2, 0.2, 0.2) << QPointF() << QPointF(-0.002, 0) << 0.05 << -1.0;
        // The start edge and the middle as near the centre line: the later edge wins.
        QTest::newRow("tie to the later edge") << QRectF(0.5 - 1.0 / 512, 0.2, 1.0 / 128, 0.2) << QPointF()
                                               << QPointF(-1.0 / 512, 0) << 0.5 << -1.0;
        // The middle nearer its line than the start edge is to the margin.
        QTest::newRow("nearer line wins") << QRectF(0.053, 0.2, 0.892, 0.2) << QPointF() << QPointF(0.001, 0) << 0.5 << -1.0;
        QTest::newRow("bottom to 0.95") << QRectF(0.2, 0.3, 0.1, 0.647) << QPointF(0, 0.001) << QPointF(0, 0.003) << -1.0 << 0.95;
        QTest::newRow("too far") << QRectF(0.06, 0.1, 0.1, 0.1) << QPointF(0.001, 0) << QPointF(0.001, 0) << -1.0 << -1.0;
    }
    void snapping()
    {
        QFETCH(QRectF, rect);
        QFETCH(QPointF, move);
        QFETCH(QPointF, delta);
        QFETCH(double, lineX);
        QFETCH(double, lineY);
        const pt::Snap snap = pt::snapMove(rect, move, QPointF(0.004, 0.004));
        QVERIFY2(near(snap.delta.x(), delta.x()) && near(snap.delta.y(), delta.y()),
                 qPrintable(QStringLiteral("%1 %2").arg(snap.delta.x()).arg(snap.delta.y())));
        QCOMPARE(snap.lineX, lineX);
        QCOMPARE(snap.lineY, lineY);
    }

    // The margin frame, the centre lines and the snapped guide in its own
    // colour, on a 200 x 100 frame at (10, 10).
    void guidePixels()
    {
        QImage image(220, 120, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pt::Snap snap;
        snap.lineX = 0.95;
        pt::paintGuides(painter, QRectF(10, 10, 200, 100), snap);
        painter.end();
        const auto lit = [&image](int x0, int x1, int y0, int y1, const QColor& colour) {
            int count = 0;
            for (int x = x0; x <= x1; ++x) {
                for (int y = y0; y <= y1; ++y)
                    count += colour.isValid() ? image.pixelColor(x, y) == colour : image.pixelColor(x, y).red() > 0;
            }
            return count;
        };
        // The guide at x 10 + 0.95 * 200, over the full height.
        QVERIFY(lit(199, 201, 20, 20, QColor(255, 79, 216)) >= 1);
        QVERIFY(lit(199, 201, 100, 100, QColor(255, 79, 216)) >= 1);
        QCOMPARE(lit(0, 219, 40, 40, QColor(255, 79, 216)), 2);
        // The margin's left side (dashed) and the vertical centre line (dotted).
        QVERIFY(lit(19, 21, 20, 100, QColor()) > 40);
        QVERIFY(lit(109, 111, 10, 109, QColor()) > 20);
        QCOMPARE(lit(40, 100, 25, 50, QColor()), 0);
        QCOMPARE(pt::Snap().lineX, -1.0);
        QCOMPARE(pt::Snap().lineY, -1.0);
    }
};

QTEST_MAIN(PositionToolTest)
#include "tst_positiontool.moc"
