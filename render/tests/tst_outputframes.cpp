// Output frames: sinks per route (programme, preview, inputs, replay, overlay
// masks), one composition per route and tick, the render engine's programme
// sink, Mix inputs shown in routes and tiles, and the multiview layouts, their
// input numbering, hit testing and painting.
#include "engine/tests/enginefixture.h"
#include "render/cpucompositor.h"
#include "render/mediacache.h"
#include "render/outputframes.h"
#include "render/renderengine.h"
#include "video/tests/fakeframesource.h"
#include "video/videoarea.h"

#include <QTest>

using namespace tolv;

namespace {

// Engines made here get the video area (looks and Mix inputs), as the
// application makes them.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); }});
}

const QSize kSize(160, 90);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

Settings smallSettings()
{
    Settings s;
    s.display.outputSize = kSize;
    return s;
}

// An engine on a manual clock, its media cache, the render engine on a CPU
// compositor and the output frames, with a few colour inputs: red on
// programme, blue in preview.
struct Studio {
    test::Rig rig{smallSettings()};
    Engine& engine = rig.engine;
    MediaCache cache{engine, kSize};
    CpuCompositor main{cache, kSize};
    RenderEngine render{engine, cache, main, 50.0};
    OutputFrames frames{engine, cache, render};
    QUuid red = colour(QStringLiteral("Red"), kRed);
    QUuid blue = colour(QStringLiteral("Blue"), kBlue);
    QUuid green = colour(QStringLiteral("Green"), kGreen);

    Studio()
    {
        render.setTimeSource([] { return qint64(0); });
        render.setSceneBuilders([this] { return engine.programScene(); }, [this] { return engine.previewScene(); });
        rig.state().program = red;
        rig.state().preview = blue;
    }

    QUuid colour(const QString& title, const QColor& c)
    {
        const QUuid key = rig.add(title, InputType::Colour);
        rig.item(key).colour = c;
        cache.sync();
        return key;
    }

    OutputRoute& route(int index) { return rig.state().outputs.outputRoutes[std::size_t(index)]; }

    // A picture-in-picture overlay of channel index i, loaded on preview or on air.
    void overlay(int i, const QUuid& key, double panX, double panY, int state)
    {
        OverlaySettings& s = rig.state().overlaySettings[std::size_t(i)];
        s.type = 1;
        s.zoomX = s.zoomY = 0.5;
        s.panX = panX;
        s.panY = panY;
        OverlayChannel& ch = rig.state().overlays[std::size_t(i)];
        ch.key = key;
        ch.state = state;
        ch.progress = 1.0;
    }

    void step()
    {
        render.frameStep();
        main.finishFrame();
    }
};

// The colour at a normalised point of a picture, opaque.
QColor at(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}

bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

OutputRoute routeOf(OutputSource source, quint32 overlays = 0xffff, const QUuid& input = QUuid())
{
    OutputRoute r;
    r.source = source;
    r.overlays = overlays;
    r.input = input;
    return r;
}

// Collects every frame a sink gets.
struct Received {
    QList<CpuFrame> frames;
    OutputFrames::FrameCallback callback()
    {
        return [this](const CpuFrame& f) { frames.append(f); };
    }
    QColor centre() const { return frames.isEmpty() ? QColor() : at(frames.last().image, 0.5, 0.5); }
};

} // namespace

class TestOutputFrames : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void sinkNumbersAndRoutes_data();
    void sinkNumbersAndRoutes();
    void plainProgrammeUsesRenderEngineFrame();
    void overlayMasks_data();
    void overlayMasks();
    void sameRouteComposedOnce();
    void keptFramesStayAsTheyWere();
    void replayRoute();
    void inputRoutes();
    void inputRoutesTakeTicksCaughtUpInAJob();
    void sinkRemovedInsideCallback();
    void mixInputsAreComposedFirst();
    void layouts_data();
    void layouts();
    void multiViewInputs_data();
    void multiViewInputs();
    void hitTesting_data();
    void hitTesting();
    void multiViewPicture();
    void legacyLayoutAndMeters();
};

void TestOutputFrames::sinkNumbersAndRoutes_data()
{
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("shows");  // title of the input that the sink's route shows

    QTest::newRow("output 0 is output 1") << false << 0 << "Red";
    QTest::newRow("output 2") << false << 2 << "Blue";
    QTest::newRow("output 9 is output 4") << false << 9 << "Yellow";
    QTest::newRow("full-screen -1 is 1") << true << -1 << "Green";
    QTest::newRow("full-screen 5 is 2") << true << 5 << "White";
}

void TestOutputFrames::sinkNumbersAndRoutes()
{
    QFETCH(bool, fullscreen);
    QFETCH(int, n);
    QFETCH(QString, shows);
    Studio s;
    const QUuid yellow = s.colour(QStringLiteral("Yellow"), kYellow);
    const QUuid white = s.colour(QStringLiteral("White"), kWhite);
    const QHash<QString, std::pair<QUuid, QColor>> inputs{{"Red", {s.red, kRed}},
                                                          {"Blue", {s.blue, kBlue}},
                                                          {"Green", {s.green, kGreen}},
                                                          {"Yellow", {yellow, kYellow}},
                                                          {"White", {white, kWhite}}};
    // Outputs 1 to 4 and full-screen outputs 1 and 2 each show one input.
    const QUuid shown[] = {s.red, s.blue, s.green, yellow, s.green, white};
    for (int i = 0; i < kOutputRoutes; ++i)
        s.route(i) = routeOf(OutputSource::Input, 0xffff, shown[i]);

    Received got;
    if (fullscreen)
        s.frames.addFullscreenSink(n, got.callback());
    else
        s.frames.addOutputSink(n, got.callback());
    QCOMPARE(s.frames.programSinkId(), 0);
    s.step();
    QCOMPARE(got.frames.size(), 1);
    QCOMPARE(got.frames[0].image.size(), kSize);
    QCOMPARE(got.frames[0].image.format(), QImage::Format_RGBA8888_Premultiplied);
    QCOMPARE(got.frames[0].frameNumber, s.render.frameNumber());
    QVERIFY2(near(got.centre(), inputs.value(shows).second), qPrintable(got.centre().name()));
}

void TestOutputFrames::plainProgrammeUsesRenderEngineFrame()
{
    Studio s;
    Received output;
    QList<CpuFrame> programme;
    s.render.addProgramSink([&programme](const CpuFrame& f) { programme.append(f); });
    s.frames.addOutputSink(1, output.callback());
    QVERIFY(s.frames.programSinkId() != 0);
    s.step();
    QCOMPARE(output.frames.size(), 1);
    QCOMPARE(programme.size(), 1);
    // The render engine's own frame, not a composition of its own.
    QCOMPARE(output.frames[0].image.cacheKey(), programme[0].image.cacheKey());
    QCOMPARE(output.frames[0].frameNumber, programme[0].frameNumber);
    QVERIFY(near(output.centre(), kRed));

    // Routed to the preview, the sink gets composed frames and the programme sink goes.
    s.route(0) = routeOf(OutputSource::Preview);
    s.step();
    QCOMPARE(s.frames.programSinkId(), 0);
    QVERIFY(near(output.centre(), kBlue));
    const int frames = output.frames.size();
    s.step();
    QCOMPARE(output.frames.size(), frames + 1);
}

void TestOutputFrames::overlayMasks_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<double>("fade");
    QTest::addColumn<QColor>("topLeft");      // overlay channel 1's place
    QTest::addColumn<QColor>("bottomRight");  // overlay channel 2's place

    // On air: channel 1 green at the top left, channel 2 blue at the bottom right, red base.
    QTest::newRow("programme, all channels") << int(OutputSource::Output) << quint32(0xffff) << 0.0 << kGreen
                                             << kBlue;
    QTest::newRow("programme, channel 1 only") << int(OutputSource::Output) << quint32(0x0001) << 0.0 << kGreen
                                               << kRed;
    QTest::newRow("programme, channel 2 only") << int(OutputSource::Output) << quint32(0x0002) << 0.0 << kRed
                                               << kBlue;
    QTest::newRow("mask 0 keeps the base") << int(OutputSource::Output) << quint32(0) << 0.0 << kRed << kRed;
    QTest::newRow("mask 0 still fades to black") << int(OutputSource::Output) << quint32(0) << 1.0 << kBlack
                                                 << kBlack;
    QTest::newRow("mix route shows the programme") << int(OutputSource::Mix) << quint32(0x0001) << 0.0 << kGreen
                                                    << kRed;
    // Loaded on preview: channel 3 green at the top left over the blue preview.
    QTest::newRow("preview, all channels") << int(OutputSource::Preview) << quint32(0xffff) << 0.0 << kGreen
                                           << kBlue;
    QTest::newRow("preview, other channels") << int(OutputSource::Preview) << quint32(0x0003) << 0.0 << kBlue
                                             << kBlue;
}

void TestOutputFrames::overlayMasks()
{
    QFETCH(int, source);
    QFETCH(quint32, mask);
    QFETCH(double, fade);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    Studio s;
    s.overlay(0, s.green, -0.5, 0.5, OverlayChannel::On);
    s.overlay(1, s.blue, 0.5, -0.5, OverlayChannel::On);
    s.overlay(2, s.green, -0.5, 0.5, OverlayChannel::Preview);
    s.rig.state().fadeLevel = fade;
    const QImage image = s.frames.composite(routeOf(OutputSource(source), mask));
    QCOMPARE(image.size(), kSize);
    QVERIFY2(near(at(image, 0.25, 0.25), topLeft), qPrintable(at(image, 0.25, 0.25).name()));
    QVERIFY2(near(at(image, 0.75, 0.75), bottomRight), qPrintable(at(image, 0.75, 0.75).name()));
}

void TestOutputFrames::sameRouteComposedOnce()
{
    Studio s;
    s.overlay(0, s.green, -0.5, 0.5, OverlayChannel::Preview);
    Received first, second, masked;
    s.frames.addRouteSink(routeOf(OutputSource::Preview), first.callback());
    s.frames.addRouteSink(routeOf(OutputSource::Preview), second.callback());
    s.frames.addRouteSink(routeOf(OutputSource::Preview, 0x0002), masked.callback());
    s.step();
    QCOMPARE(first.frames.size(), 1);
    QCOMPARE(second.frames.size(), 1);
    QCOMPARE(first.frames[0].image.cacheKey(), second.frames[0].image.cacheKey());
    QVERIFY(masked.frames[0].image.cacheKey() != first.frames[0].image.cacheKey());
    QVERIFY(near(at(first.frames[0].image, 0.25, 0.25), kGreen));
    QVERIFY(near(at(masked.frames[0].image, 0.25, 0.25), kBlue));
    QCOMPARE(first.frames[0].frameNumber, s.render.frameNumber());
}

void TestOutputFrames::keptFramesStayAsTheyWere()
{
    // A route's picture is drawn in the same memory tick after tick while
    // its receivers let it go; a frame a receiver keeps is never drawn over.
    Studio s;
    QList<CpuFrame> kept;
    const uchar* lastBits = nullptr;
    int sameMemory = 0;
    const int id = s.frames.addRouteSink(routeOf(OutputSource::Preview), [&](const CpuFrame& f) {
        if (f.image.constBits() == lastBits)
            ++sameMemory;
        lastBits = f.image.constBits();
    });
    s.step();
    s.step();
    s.step();
    QCOMPARE(sameMemory, 2);
    s.frames.removeSink(id);

    s.frames.addRouteSink(routeOf(OutputSource::Preview), [&](const CpuFrame& f) { kept.append(f); });
    s.step();
    s.rig.state().preview = s.green;
    s.step();
    QCOMPARE(kept.size(), 2);
    QVERIFY(kept[0].image.constBits() != kept[1].image.constBits());
    QVERIFY(near(at(kept[0].image, 0.5, 0.5), kBlue));
    QVERIFY(near(at(kept[1].image, 0.5, 0.5), kGreen));
}

void TestOutputFrames::replayRoute()
{
    Studio s;
    QVERIFY(near(at(s.frames.composite(routeOf(OutputSource::Replay)), 0.5, 0.5), kBlack));
    QSize painted;
    s.frames.replayPicture = [&painted](QImage& image) {
        painted = image.size();
        image.fill(kYellow);
    };
    QVERIFY(near(at(s.frames.render(routeOf(OutputSource::Replay)), 0.5, 0.5), kYellow));
    QCOMPARE(painted, kSize);
}

void TestOutputFrames::inputRoutes()
{
    Studio s;
    const QUuid camera = s.rig.add(QStringLiteral("Camera"));
    s.cache.sync();
    QImage halves(kSize, QImage::Format_ARGB32_Premultiplied);
    halves.fill(kRed);
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = kSize.width() / 2; x < kSize.width(); ++x)
            halves.setPixelColor(x, y, kBlue);
    }
    s.cache.setLiveFrame(camera, halves);
    s.cache.pollLiveFrames();
    // The input's look is not applied.
    s.rig.item(camera).video.adjust.red = -255;

    Received plain, nobody;
    s.frames.addInputSink(camera, plain.callback());
    s.frames.addInputSink(QUuid::createUuid(), nobody.callback());
    QCOMPARE(s.frames.programSinkId(), 0);
    s.step();
    QVERIFY(near(at(plain.frames.last().image, 0.1, 0.5), kRed));
    QVERIFY(near(at(plain.frames.last().image, 0.9, 0.5), kBlue));
    QVERIFY(near(nobody.centre(), kBlack));

    s.rig.item(camera).mirror = true;
    s.step();
    QVERIFY(near(at(plain.frames.last().image, 0.1, 0.5), kBlue));
    QVERIFY(near(at(plain.frames.last().image, 0.9, 0.5), kRed));
}

void TestOutputFrames::inputRoutesTakeTicksCaughtUpInAJob()
{
    // A window's job over three ticks, with only an input's picture and the
    // preview out (no programme sink): the render engine draws those ticks
    // inside the job for the input route, whose sink gets each tick's
    // picture with its own number and time, in order, at the next full
    // tick; the preview route gets the newest there.
    Studio s;
    qint64 nowNs = 0;
    s.render.setTimeSource([&nowNs] { return nowNs; });
    const QUuid camera = s.rig.add(QStringLiteral("Camera"));
    s.cache.sync();
    const auto show = [&](const QColor& colour) {
        s.cache.setLiveFrame(camera, test::solid(kSize, colour));
        s.cache.pollLiveFrames();
    };
    Received input, preview;
    s.frames.addInputSink(camera, input.callback());
    s.frames.addRouteSink(routeOf(OutputSource::Preview), preview.callback());
    QCOMPARE(s.frames.programSinkId(), 0);
    show(kRed);
    s.render.start();
    s.main.finishFrame();
    const QList<QColor> caughtUp{kGreen, kYellow, kWhite};
    for (int i = 0; i < caughtUp.size(); ++i) {
        show(caughtUp.at(i));
        nowNs = qint64(20 * (i + 1) + 4) * 1000000;
        QVERIFY(s.render.catchUp(nullptr, true));
    }
    QCOMPARE(input.frames.size(), 1);
    show(kBlue);
    nowNs = 80 * 1000000;
    s.step();

    QCOMPARE(input.frames.size(), 5);
    const QList<QColor> colours{kRed, kGreen, kYellow, kWhite, kBlue};
    // Each frame carries its tick's ideal time, as the programme's frames do.
    const QList<qint64> times{0, 20, 40, 60, 80};
    for (int i = 0; i < input.frames.size(); ++i) {
        const CpuFrame& frame = input.frames.at(i);
        QCOMPARE(frame.frameNumber, quint64(i + 1));
        QCOMPARE(frame.timeNs, times.at(i) * 1000000);
        QVERIFY2(near(at(frame.image, 0.5, 0.5), colours.at(i)), qPrintable(QString::number(i)));
    }
    QCOMPARE(preview.frames.size(), 2);
    QCOMPARE(preview.frames.last().frameNumber, quint64(5));
}

void TestOutputFrames::sinkRemovedInsideCallback()
{
    Studio s;
    int calls = 0;
    int selfId = 0;
    int otherCalls = 0;
    // Both sinks share a route: the second still gets the first's composition.
    selfId = s.frames.addRouteSink(routeOf(OutputSource::Preview), [&](const CpuFrame&) {
        ++calls;
        s.frames.removeSink(selfId);
    });
    s.frames.addRouteSink(routeOf(OutputSource::Preview), [&](const CpuFrame&) { ++otherCalls; });
    s.step();
    s.step();
    QCOMPARE(calls, 1);
    QCOMPARE(otherCalls, 2);

    // A programme sink that removes another one before its turn.
    int later = 0;
    int laterId = 0;
    s.frames.addOutputSink(1, [&](const CpuFrame&) { s.frames.removeSink(laterId); });
    laterId = s.frames.addOutputSink(1, [&](const CpuFrame&) { ++later; });
    s.step();
    QCOMPARE(later, 0);
    s.frames.removeSink(12345);  // not registered: nothing changes
    QVERIFY(s.frames.programSinkId() != 0);
}

void TestOutputFrames::mixInputsAreComposedFirst()
{
    Studio s;
    const QUuid mix = s.rig.add(QStringLiteral("Mix"), InputType::Mix);
    s.rig.item(mix).video.mixActive = s.green;
    s.cache.sync();
    Received route;
    s.frames.addInputSink(mix, route.callback());
    s.step();
    QVERIFY2(near(route.centre(), kGreen), qPrintable(route.centre().name()));
    // Outside a tick too.
    s.rig.item(mix).video.mixActive = s.blue;
    QVERIFY(near(at(s.frames.composite(routeOf(OutputSource::Input, 0xffff, mix)), 0.5, 0.5), kBlue));
    // And in a multiview tile: input 4 is the Mix input.
    s.rig.engine.setSettings([&] {
        Settings settings = s.engine.settings();
        settings.outputs.config.multiView[0].cellSlots = {mix.toString()};
        settings.outputs.config.multiView[0].titlesBottom = true;
        return settings;
    }());
    QImage view(320, 180, QImage::Format_RGBA8888_Premultiplied);
    s.frames.renderMultiView(view, 0);
    QVERIFY2(near(at(view, 0.125, 0.58), kBlue), qPrintable(at(view, 0.125, 0.58).name()));
}

void TestOutputFrames::layouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRectF>("tile");

    QTest::newRow("0: preview") << 0 << 10 << 0 << QRectF(0, 0, 0.5, 0.5);
    QTest::newRow("0: output") << 0 << 10 << 1 << QRectF(0.5, 0, 0.5, 0.5);
    QTest::newRow("0: sixth input") << 0 << 10 << 7 << QRectF(0.25, 0.75, 0.25, 0.25);
    QTest::newRow("1: grid") << 1 << 16 << 6 << QRectF(0.5, 0.25, 0.25, 0.25);
    QTest::newRow("1: last") << 1 << 16 << 15 << QRectF(0.75, 0.75, 0.25, 0.25);
    QTest::newRow("2: second input") << 2 << 4 << 3 << QRectF(0.5, 0.5, 0.5, 0.5);
    QTest::newRow("3: empty first tile") << 3 << 2 << 0 << QRectF(0, 0, 0, 0);
    QTest::newRow("3: full tile") << 3 << 2 << 1 << QRectF(0, 0, 1, 1);
    QTest::newRow("4: as 0") << 4 << 10 << 9 << QRectF(0.75, 0.75, 0.25, 0.25);
    QTest::newRow("other: as 0") << 17 << 10 << 2 << QRectF(0, 0.5, 0.25, 0.25);
}

void TestOutputFrames::layouts()
{
    QFETCH(int, layout);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QRectF, tile);
    const QList<QRectF> tiles = OutputFrames::multiViewTiles(layout, false);
    QCOMPARE(tiles.size(), count);
    QCOMPARE(tiles[index], tile);
    QCOMPARE(OutputFrames::multiViewTiles(layout, true), tiles);
    QCOMPARE(OutputFrames::multiViewLayoutNames().size(), 5);
}

void TestOutputFrames::multiViewInputs_data()
{
    QTest::addColumn<QStringList>("cells");  // "1".."3" name an input, "gone" a removed one
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("numbers");

    QTest::newRow("no slots: inputs then empty") << QStringList() << 8 << QList<int>{1, 2, 3, 0, 0, 0, 0, 0};
    QTest::newRow("configured slot, others in sequence") << QStringList{"", "3"} << 4 << QList<int>{1, 3, 2, 3};
    QTest::newRow("removed input takes the next number") << QStringList{"gone", "", "1"} << 4
                                                         << QList<int>{1, 2, 1, 3};
    QTest::newRow("no tiles") << QStringList{"2"} << 0 << QList<int>{};
}

void TestOutputFrames::multiViewInputs()
{
    QFETCH(QStringList, cells);
    QFETCH(int, count);
    QFETCH(QList<int>, numbers);
    Studio s;
    Settings settings = s.engine.settings();
    QStringList keys;
    for (const QString& slot : cells) {
        if (slot == QLatin1String("gone"))
            keys.append(QUuid::createUuid().toString(QUuid::WithoutBraces));
        else if (slot.isEmpty())
            keys.append(QString());
        else
            keys.append(s.engine.inputAt(slot.toInt())->key.toString(QUuid::WithoutBraces));
    }
    settings.outputs.config.multiView[1].cellSlots = keys;
    s.engine.setSettings(settings);
    QCOMPARE(s.frames.multiViewInputs(1, count), numbers);
    QCOMPARE(s.frames.multiViewInputs(0, 3), (QList<int>{1, 2, 3}));  // the first multiview is not configured
}

void TestOutputFrames::hitTesting_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("inputsOnly");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("number");

    // Programme is input 1, preview input 2; inputs 1 to 3 exist.
    QTest::newRow("preview tile") << 0 << false << QPointF(0.25, 0.25) << 2;
    QTest::newRow("output tile") << 0 << false << QPointF(0.75, 0.25) << 1;
    QTest::newRow("shared edge hits the first tile") << 0 << false << QPointF(0.5, 0.25) << 2;
    QTest::newRow("first input tile") << 0 << false << QPointF(0.1, 0.6) << 1;
    QTest::newRow("third input tile") << 0 << false << QPointF(0.6, 0.6) << 3;
    QTest::newRow("empty input tile") << 0 << false << QPointF(0.9, 0.9) << 0;
    QTest::newRow("outside") << 0 << false << QPointF(1.5, 0.5) << 0;
    QTest::newRow("inputs only: first tile") << 0 << true << QPointF(0.25, 0.25) << 1;
    QTest::newRow("inputs only: sixth tile") << 1 << true << QPointF(0.3, 0.3) << 0;
    QTest::newRow("layout 3: only the programme") << 3 << false << QPointF(0.0, 0.0) << 1;
    QTest::newRow("layout 3 inputs only: second slot") << 3 << true << QPointF(0.5, 0.5) << 2;
    QTest::newRow("layout 2: second input") << 2 << false << QPointF(0.75, 0.75) << 2;
}

void TestOutputFrames::hitTesting()
{
    QFETCH(int, layout);
    QFETCH(bool, inputsOnly);
    QFETCH(QPointF, point);
    QFETCH(int, number);
    Studio s;
    Settings settings = s.engine.settings();
    settings.outputs.config.multiView[0].layout = layout;
    settings.outputs.config.multiView[0].inputsOnly = inputsOnly;
    s.engine.setSettings(settings);
    QCOMPARE(s.frames.multiViewInputAt(0, point), number);
    QCOMPARE(s.frames.multiViewInputAt(-3, point), number);
    QCOMPARE(s.frames.multiViewInputAt(1, QPointF(0.25, 0.25)), 2);  // MultiView2 keeps layout 0
}

void TestOutputFrames::multiViewPicture()
{
    Studio s;
    Settings settings = s.engine.settings();
    settings.display.outputColour = QColor(255, 0, 255);
    settings.display.previewColour = QColor(0, 255, 255);
    settings.outputs.config.multiView[0].titlesBottom = false;
    s.engine.setSettings(settings);
    // 300 lines: border width 2.
    QImage view(400, 300, QImage::Format_RGBA8888_Premultiplied);
    s.frames.renderMultiView(view, 0);

    QVERIFY(near(at(view, 0.25, 0.3), kBlue));   // preview picture
    QVERIFY(near(at(view, 0.75, 0.3), kRed));    // programme picture
    QVERIFY(near(at(view, 0.125, 0.7), kRed));   // input 1
    QVERIFY(near(at(view, 0.875, 0.9), kBlack)); // empty input tile
    QCOMPARE(view.pixelColor(1, 100), QColor(0, 255, 255));   // preview border
    QCOMPARE(view.pixelColor(398, 100), QColor(255, 0, 255)); // programme border
    QCOMPARE(view.pixelColor(1, 200), QColor(255, 0, 255));   // input 1 is on programme
    QCOMPARE(view.pixelColor(101, 200), QColor(0, 255, 255)); // input 2 is in preview
    QCOMPARE(view.pixelColor(201, 200), QColor(70, 70, 70));  // input 3, no tally
    QCOMPARE(view.pixelColor(398, 280), QColor(70, 70, 70));  // empty tile
    // Label bands at the top darken the pictures; none on the empty tile.
    QVERIFY(at(view, 0.25, 0.02).blue() < 150);
    QVERIFY(view.pixelColor(70, 158).red() < 150);
}

void TestOutputFrames::legacyLayoutAndMeters()
{
    Studio s;
    s.rig.state().masterMeters = MeterValues{1.0f, 0.0f};
    s.frames.alertText = [] { return QStringLiteral("페이드 투 블랙"); };
    Settings settings = s.engine.settings();
    settings.outputs.config.multiView[0].titlesBottom = false;
    s.engine.setSettings(settings);
    QImage labelled(400, 300, QImage::Format_RGBA8888_Premultiplied);
    s.frames.renderMultiView(labelled, 0);
    // Meters on the programme tile: p = max(197 / 60, 4) = 4, q = 6; left bar
    // lit in red at full level, right bar dark on the red picture.
    const int leftBar = int(200 + 1 + 198 - 12 - 2 + 1);
    const int rightBar = int(200 + 1 + 198 - 6 - 2 + 1);
    QCOMPARE(labelled.pixelColor(leftBar, 100), QColor(220, 50, 40));
    QVERIFY(labelled.pixelColor(rightBar, 100).red() < 120);
    // The alert box sits in the upper middle of the programme tile, its
    // fill over the label band.
    const QColor alertBox = labelled.pixelColor(300, 13);
    QVERIFY2(near(alertBox, QColor(165, 26, 26), 4), qPrintable(alertBox.name()));

    settings.outputs.config.multiView[0].layout = 4;
    s.engine.setSettings(settings);
    QImage legacy(400, 300, QImage::Format_RGBA8888_Premultiplied);
    s.frames.renderMultiView(legacy, 0);
    QVERIFY(near(at(legacy, 0.25, 0.02), kBlue));              // no label band
    QVERIFY(near(legacy.pixelColor(leftBar, 100), kRed));      // no meters
    QVERIFY(near(legacy.pixelColor(300, 13), QColor(185, 26, 26), 4));  // the alert stays
    QCOMPARE(legacy.pixelColor(1, 100), s.engine.settings().display.previewColour);  // borders stay
}

QTEST_MAIN(TestOutputFrames)
#include "tst_outputframes.moc"
