// Graphic inputs: AddInput of the Graphic kinds, the three restyling
// functions with their targets and messages, the state document's
// attributes, and the media cache's pictures of Graphic inputs (every style,
// the quick preview, the pool jobs of which only the newest counts, the wait
// for running jobs when the cache goes).
#include "api/state/statexml.h"
#include "engine/tests/enginefixture.h"
#include "graphics/catalogue.h"
#include "graphics/graphicsarea.h"
#include "graphics/renderer.h"
#include "graphics/tests/looks.h"
#include "render/mediacache.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace tolv;
using namespace tolv::graphics;
using namespace tolv::graphics::styletest;
using test::Rig;

namespace {

// The engine gets the graphic functions from its areas, so this must run before a Rig is built;
// initMain sees to that.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<GraphicsArea>(context); }});
}

// Fills a whole FunctionCall because SetGraphicColour also needs SelectedName, for which the
// three-text form of dispatch used elsewhere has no place.
FunctionResult run(Rig& rig, const QString& function, const QString& input, const QString& value,
                   const QString& selectedName = QString())
{
    FunctionCall c;
    c.function = function;
    c.input = input;
    c.value = value;
    c.selectedName = selectedName;
    return rig.engine.dispatch(c);
}

// Returns a reference into the engine, so the rig must outlive its use. It looks up the last added
// key without a null check: call it once the add is known to have worked.
const InputItem& added(Rig& rig)
{
    return *rig.engine.input(rig.engine.lastAddedKey());
}

// A production of two Graphic inputs (1 on preview, 2 on programme) and a
// Colour input 3.
struct Desk : Rig {
    QUuid one;
    QUuid two;
    QUuid colour;
    // The order of the adds gives the inputs the numbers 1, 2 and 3 that the tests use as targets.
    // Preview and programme are written straight into the state, so no switching function takes
    // part.
    Desk()
    {
        one = add(QStringLiteral("Graphic"));
        two = add(QStringLiteral("Graphics|news.glass|red|Title=Headlines"));
        colour = add(QStringLiteral("Colour|#102030"));
        state().preview = one;
        state().program = two;
    }
    // QVERIFY returns without a value and so can't stand in a function that returns a key; a
    // failed add is logged as a warning instead.
    QUuid add(const QString& value)
    {
        const FunctionResult r = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        if (!r.ok)
            qWarning("AddInput %s: %s", qPrintable(value), qPrintable(r.message));
        return engine.lastAddedKey();
    }
    // A live reference: it shows later changes to the input, so a test that compares before and
    // after has to take a copy.
    const GraphicSettings& look(const QUuid& key) { return item(key).graphic; }
};

// A graphic painter whose pool jobs for one style wait until released.
struct GatedPainter {
    // Read by the pool threads, so set it before the painter is given to a cache.
    QString blockedStyle;
    // Gains one permit when a held job has reached the gate; acquiring it tells a test that the
    // job really is running.
    QSemaphore entered;
    // One permit lets one held job go on.
    QSemaphore release;
    // Counts the pictures painted at full size, previews left out; atomic because pool threads
    // raise it.
    std::atomic<int> finished{0};

    // The returned painter keeps a pointer to this object, so the gate must outlive the cache. The
    // tests declare the gate first, which makes it the last of the two to be destroyed.
    MediaCache::GraphicPainter painter(QSize master)
    {
        return [this, master](const GraphicSettings& look, QSize size) {
            // The size tells a pool job from the quick preview, which is smaller. Holding the
            // preview as well would block the caller that is waiting for it, and with it the test
            // that has to open the gate.
            if (size == master && look.style == blockedStyle) {
                entered.release();
                release.acquire();
            }
            QImage picture = render(look, size);
            if (size == master)
                ++finished;
            return picture;
        };
    }
};

} // namespace

class GraphicInputsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void initTestCase();
    void addInput_data();
    void addInput();
    void addInputFailures_data();
    void addInputFailures();
    void targets();
    void setGraphic();
    void setGraphicPalette();
    void setGraphicColour_data();
    void setGraphicColour();
    void stateDocument();
    void cachePaintsPreviewThenPicture();
    void everyStyleAsAnInput();
    void cacheDropsOlderJobs();
    void cacheWaitsForJobsWhenItGoes();
};

// Expected specs are in the form specOf writes: the palette key when the colours match one,
// otherwise both colours.
void GraphicInputsTest::addInput_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("title");
    QTest::newRow("the default graphic") << "Graphic"
                                         << "studio.beams|navy"
                                         << "스튜디오 조명";
    // The kind is accepted in lower case and in its plural form, and the given title replaces the
    // style's name.
    QTest::newRow("kind in any case, a title") << "graphics|rings|Title=Election night"
                                               << "rings|navy"
                                               << "Election night";
    // The palette red sets both colours, then the loose colour replaces the primary. The secondary
    // stays red's #ffc247, so the spec lists colours instead of a key.
    QTest::newRow("palette and colour") << "Graphic | news.glass | red | #00FF00"
                                        << "news.glass|#00ff00|#ffc247"
                                        << "유리 띠";
    // An empty name counts as no name, so the title falls back to that of the style.
    QTest::newRow("empty title option") << "Graphic|spotlight|Name="
                                        << "spotlight|navy"
                                        << "스포트라이트";
}

void GraphicInputsTest::addInput()
{
    QFETCH(QString, value);
    QFETCH(QString, spec);
    QFETCH(QString, title);
    Rig rig;
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(r.message, QStringLiteral("Function completed successfully."));
    const InputItem& item = added(rig);
    QCOMPARE(item.type, InputType::Graphic);
    QCOMPARE(specOf(item.graphic), spec);
    QCOMPARE(item.title, title);
    QCOMPARE(item.category, 3);
    // The input's own colour must follow the primary of its look; the restyling tests check the
    // same after a change.
    QCOMPARE(item.colour, item.graphic.primary);
}

void GraphicInputsTest::addInputFailures_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QStringList keys;
    // Collected in catalogue order, the order in which the message lists the styles.
    for (const Style& style : styles())
        keys << style.key;
    QTest::newRow("unknown word")
        << "Graphic|rings|banana"
        << "Unknown graphic option: banana (a palette: navy, red, blue, green, purple, orange, gold, teal, wine, "
           "redblue, mono, or a colour #RRGGBB)";
    QTest::newRow("unknown option") << "Graphic|Size=3"
                                    << "Unknown graphic option: Size";
    QTest::newRow("three colours") << "Graphic|rings|#111111|#222222|#333333"
                                   << "A graphic has two colours (primary, secondary).";
    QTest::newRow("unknown style") << "Graphic|no.such"
                                   << "Unknown graphic: no.such. Graphics: " + keys.join(", ");
}

// A refused add must leave no trace: no input in the list and no inputsChanged signal, which would
// also give away an input that was added and then taken out again.
void GraphicInputsTest::addInputFailures()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Rig rig;
    QSignalSpy changes(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value);
    QVERIFY(!r.ok);
    QCOMPARE(r.message, message);
    QVERIFY(rig.state().inputs.isEmpty());
    QCOMPARE(changes.count(), 0);
}

void GraphicInputsTest::targets()
{
    Desk desk;
    // No Input: the preview first, even when the programme is a graphic too.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QString(), QStringLiteral("rings")).ok);
    QCOMPARE(desk.look(desk.one).style, QStringLiteral("rings"));
    // The programme input is a graphic too and must be left alone, since one call restyles one
    // input.
    QCOMPARE(desk.look(desk.two).style, QStringLiteral("news.glass"));
    // The programme when the preview is no graphic.
    desk.state().preview = desk.colour;
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QString(), QStringLiteral("spotlight")).ok);
    QCOMPARE(desk.look(desk.two).style, QStringLiteral("spotlight"));
    // A title, a number, a key.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("Headlines"), QStringLiteral("rings")).ok);
    QCOMPARE(desk.look(desk.two).style, QStringLiteral("rings"));
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), desk.one.toString(), QStringLiteral("spotlight")).ok);
    QCOMPARE(desk.look(desk.one).style, QStringLiteral("spotlight"));

    struct Refusal {
        QString input;
        QString message;
    };
    // The blanks around 3 are trimmed before the look-up, as the message shows. An input that
    // exists but is of another kind gets a different message from one that is not found.
    for (const Refusal& refusal : {Refusal{QStringLiteral(" 3 "), QStringLiteral("Input 3 is not a Graphic input.")},
                                   Refusal{QStringLiteral("9"), QStringLiteral("Input not found: 9")},
                                   Refusal{QStringLiteral("Nobody"), QStringLiteral("Input not found: Nobody")}}) {
        const FunctionResult r = run(desk, QStringLiteral("SetGraphic"), refusal.input, QStringLiteral("rings"));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, refusal.message);
    }
    // Now neither preview nor programme is a graphic, so a call without an Input has no target.
    desk.state().program = desk.colour;
    // red is both a palette key and a colour name, so for the last two functions the value is good
    // and the refusal can come from the missing target alone.
    for (const char* function : {"SetGraphic", "SetGraphicPalette", "SetGraphicColour"}) {
        const FunctionResult r = run(desk, QString::fromLatin1(function), QString(), QStringLiteral("red"));
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QStringLiteral("Neither the Preview nor the Program input is a Graphic input."));
    }
}

void GraphicInputsTest::setGraphic()
{
    Desk desk;
    // Counts the signals from here on; the inputs the Desk added while it was built are not
    // included.
    QSignalSpy changes(&desk.engine, &Engine::inputsChanged);
    // A title that followed its style follows the new one; one the user set stays.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("news.glass")).ok);
    // Input 1 was added without a title and carried the name of studio.beams; the restyle replaces
    // it with the name of news.glass.
    QCOMPARE(desk.item(desk.one).title, QStringLiteral("유리 띠"));
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("2"), QStringLiteral("rings")).ok);
    QCOMPARE(desk.item(desk.two).title, QStringLiteral("Headlines"));
    QCOMPARE(changes.count(), 2);

    // A colour alone keeps the style and the other colour.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("|#FF0000")).ok);
    // The text starts with a bar, so the style part is empty and the input's present look is the
    // base: news.glass and navy's secondary stay.
    QCOMPARE(specOf(desk.look(desk.one)), QStringLiteral("news.glass|#ff0000|#4fc3f7"));
    QCOMPARE(desk.look(desk.one).palette, QStringLiteral("custom"));
    QCOMPARE(desk.item(desk.one).colour, QColor(0xFF0000));
    QCOMPARE(changes.count(), 3);

    // The same look again: success without a change; a title option is ignored.
    const quint64 revision = desk.engine.stateRevision();
    // Names the primary and not the secondary; the missing colour comes from the present look, so
    // the result equals it.
    const FunctionResult same
        = run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("news.glass|#FF0000|Title=x"));
    QVERIFY(same.ok);
    QCOMPARE(same.message, QStringLiteral("Function completed successfully."));
    QCOMPARE(changes.count(), 3);
    QCOMPARE(desk.engine.stateRevision(), revision);
    QCOMPARE(desk.item(desk.one).title, QStringLiteral("유리 띠"));

    // A copy, not the reference look() returns, which would change along with the input and make
    // the later comparison pass in any case.
    const GraphicSettings before = desk.look(desk.one);
    FunctionResult r = run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("  "));
    QCOMPARE(r.message, QStringLiteral("Value must be a graphic (e.g. studio.beams, or studio.beams|navy)."));
    // The style alone would be valid. One bad part refuses the whole text, so the style must not
    // change either.
    r = run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("rings|Primary=zz"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Invalid colour: zz"));
    QCOMPARE(desk.look(desk.one), before);
    QCOMPARE(changes.count(), 3);
}

// Changes both colours and leaves the style: news.glass stays while red gives way to teal.
void GraphicInputsTest::setGraphicPalette()
{
    Desk desk;
    QVERIFY(run(desk, QStringLiteral("SetGraphicPalette"), QStringLiteral("2"), QStringLiteral(" TEAL ")).ok);
    QCOMPARE(specOf(desk.look(desk.two)), QStringLiteral("news.glass|teal"));
    QCOMPARE(desk.look(desk.two).primary, QColor(0x0E7C86));
    // The input's colour follows the new palette's primary as well.
    QCOMPARE(desk.item(desk.two).colour, QColor(0x0E7C86));
    // custom is accepted inside a spec text but is refused here, as it names no colours. The empty
    // value gives a message with nothing between the colon and the full stop.
    for (const char* value : {"custom", "sunset", ""}) {
        const FunctionResult r
            = run(desk, QStringLiteral("SetGraphicPalette"), QStringLiteral("2"), QString::fromLatin1(value));
        QVERIFY(!r.ok);
        QCOMPARE(r.message,
                 QStringLiteral("Unknown palette: %1. Palettes: navy, red, blue, green, purple, orange, "
                                "gold, teal, wine, redblue, mono")
                     .arg(QString::fromLatin1(value)));
    }
    // Three refusals later the palette set at the start must still be there.
    QCOMPARE(desk.look(desk.two).palette, QStringLiteral("teal"));
}

void GraphicInputsTest::setGraphicColour_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("value");
    // The spec and message columns exclude each other: a filled message marks a row that must be
    // refused.
    QTest::addColumn<QString>("spec"); // after the call; empty for a refusal
    QTest::addColumn<QString>("message"); // of a refusal
    // Input 1 starts as studio.beams with the secondary #FFFFFF.
    QTest::newRow("secondary back to navy") << "2"
                                            << "#4FC3F7"
                                            << "studio.beams|navy"
                                            << "";
    QTest::newRow("accent, any case") << "ACCENT"
                                      << "4fc3f7"
                                      << "studio.beams|navy"
                                      << "";
    // Without a SelectedName the primary is meant; the white secondary stays.
    QTest::newRow("primary by default") << ""
                                        << "#000000"
                                        << "studio.beams|#000000|#ffffff"
                                        << "";
    QTest::newRow("primary by number") << "1"
                                       << "steelblue"
                                       << "studio.beams|#4682b4|#ffffff"
                                       << "";
    // Both the selection and the value are bad; the message shows that the selection is checked
    // first.
    QTest::newRow("unknown selection first") << "Left"
                                             << ""
                                             << ""
                                             << "SelectedName must be Primary or Secondary.";
    QTest::newRow("empty value") << "Primary"
                                 << "  "
                                 << ""
                                 << "Value must be a colour #RRGGBB.";
    QTest::newRow("no colour") << "Secondary"
                               << "zz"
                               << ""
                               << "Invalid colour: zz";
    // The value is not split at the bar, so the whole text is judged as one colour and quoted in
    // full.
    QTest::newRow("one colour, not a spec") << "Primary"
                                            << "#FF0000|Style=rings"
                                            << ""
                                            << "Invalid colour: #FF0000|Style=rings";
}

void GraphicInputsTest::setGraphicColour()
{
    QFETCH(QString, selected);
    QFETCH(QString, value);
    QFETCH(QString, spec);
    QFETCH(QString, message);
    Desk desk;
    // Makes the secondary white first, so that a row can tell which of the two colours was
    // changed.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("|Secondary=#FFFFFF")).ok);
    const GraphicSettings before = desk.look(desk.one);
    const FunctionResult r = run(desk, QStringLiteral("SetGraphicColour"), QStringLiteral("1"), value, selected);
    if (!message.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(desk.look(desk.one), before);
        // A refused row has no spec to compare, so it ends once the look is shown to be unchanged.
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(specOf(desk.look(desk.one)), spec);
    QCOMPARE(desk.look(desk.one).primary.alpha(), 255);
}

void GraphicInputsTest::stateDocument()
{
    Desk desk;
    const QString xml = buildStateXml(desk.engine);
    // The document gives a Graphic input the type Colour; what tells it from a real Colour input
    // are the graphic attributes checked next.
    QVERIFY2(xml.contains(QStringLiteral("type=\"Colour\" title=\"스튜디오 조명\"")), qPrintable(xml.left(600)));
    // Matched as one run of text, so the order of the attributes and the blanks between them are
    // part of the check.
    QVERIFY(xml.contains(QLatin1String(" graphic=\"studio.beams\" graphicPalette=\"navy\" graphicPrimary=\"#1b3f8b\""
                                       " graphicSecondary=\"#4fc3f7\"")));
    QVERIFY(xml.contains(QLatin1String(" graphic=\"news.glass\" graphicPalette=\"red\"")));
    QVERIFY(desk.engine.functionNames().contains(QStringLiteral("SetGraphicColour")));
}

void GraphicInputsTest::cachePaintsPreviewThenPicture()
{
    Desk desk;
    // A sixth of this is 32x18, above the 16x9 minimum, so the preview checked below really is a
    // sixth of the size.
    const QSize master(192, 108);
    // Without a painter a Graphic input has no picture.
    MediaCache cache(desk.engine, master);
    QCOMPARE(qAlpha(cache.frame(desk.two).pixel(10, 10)), 0);

    // The preview at a sixth of the size (at least 16x9) comes at once, the
    // full picture from the pool.
    QSignalSpy changed(&cache, &MediaCache::changed);
    cache.setGraphicPainter(&render);
    const GraphicSettings glass = lookOf(QStringLiteral("news.glass|red"));
    // Repeats the steps of the quick preview, painting small and then stretching smoothly, since
    // the comparison is pixel for pixel.
    const QImage preview = render(glass, QSize(32, 18)).scaled(master, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Must come before events are handled: the waits below run the event loop, through which the
    // finished picture takes the preview's place.
    QCOMPARE(cache.frame(desk.two), preview);
    QTRY_COMPARE(cache.frame(desk.two), render(glass, master));
    QTRY_COMPARE(cache.frame(desk.one), render(defaults(), master));
    QVERIFY(changed.count() >= 3);

    // Two inputs of one look show the same pixels.
    const QUuid other = desk.add(QStringLiteral("Graphic|news.glass|red"));
    QTRY_COMPARE(cache.frame(other), cache.frame(desk.two));
    QCOMPARE(cache.frame(other).format(), QImage::Format_ARGB32_Premultiplied);

    // A restyled input keeps its picture until the new one is painted.
    const quint64 before = cache.frameRevision(desk.two);
    QVERIFY(run(desk, QStringLiteral("SetGraphicPalette"), QStringLiteral("2"), QStringLiteral("blue")).ok);
    // The revision rises with the restyle itself, although the frame still shows the red picture
    // until the blue one is ready.
    QVERIFY(cache.frameRevision(desk.two) > before);
    QCOMPARE(cache.frame(desk.two), render(glass, master));
    QTRY_COMPARE(cache.frame(desk.two), render(lookOf(QStringLiteral("news.glass|blue")), master));
}

void GraphicInputsTest::everyStyleAsAnInput()
{
    // Two inputs of every style show the renderer's picture of their look,
    // the same pixels for both.
    Rig rig;
    // A sixth of this is 16x9, the smallest preview, and the small size keeps painting every style
    // quick.
    const QSize master(96, 54);
    MediaCache cache(rig.engine, master);
    cache.setGraphicPainter(&render);
    struct Pair {
        QString key;
        QUuid first, second;
    };
    // The inputs are added first and compared afterwards, so many pictures are under way while the
    // test waits for the first.
    QList<Pair> pairs;
    for (const Style& style : styles()) {
        const QString value = QStringLiteral("Graphic|%1|navy").arg(style.key);
        Pair pair{style.key, {}, {}};
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value).ok);
        pair.first = rig.engine.lastAddedKey();
        QVERIFY(rig.engine.dispatch(QStringLiteral("AddInput"), QString(), value).ok);
        pair.second = rig.engine.lastAddedKey();
        pairs << pair;
    }
    for (const Pair& pair : std::as_const(pairs)) {
        // Painted on the test's thread and compared with pictures from the pool, so a style has to
        // give the same pixels on whichever thread it runs.
        const QImage picture = render(lookOf(pair.key + QStringLiteral("|navy")), master);
        QTRY_COMPARE(cache.frame(pair.first), picture);
        QTRY_COMPARE(cache.frame(pair.second), picture);
    }
}

// Qt Test runs this slot once, before the first test function.
void GraphicInputsTest::initTestCase()
{
    // The gated painter holds a thread of the pool while a later job goes
    // on, as on a machine of several cores; one core (or a process kept to
    // one) gives the pool a single thread, which the held job would take.
    QThreadPool* pool = QThreadPool::globalInstance();
    // Raises the limit to 4 threads where it is lower and leaves a larger pool as it is.
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), 4));
}

void GraphicInputsTest::cacheDropsOlderJobs()
{
    Desk desk;
    const QSize master(96, 54);
    GatedPainter gate;
    gate.blockedStyle = QStringLiteral("rings");
    MediaCache cache(desk.engine, master);
    cache.setGraphicPainter(gate.painter(master));
    // Two pictures, one for each Graphic input; the Colour input does not use the painter. Once
    // they are done, the later counts start from a known number.
    QTRY_COMPARE(gate.finished.load(), 2);

    // A job that ends after a newer one of the same input is dropped.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("rings")).ok);
    // Waits until the rings job is inside the painter. Without this the newer look could be
    // requested before the older job has started, and there would be no late finish to test.
    QVERIFY(gate.entered.tryAcquire(1, 5000));
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("1"), QStringLiteral("spotlight")).ok);
    const QImage spotlight = render(lookOf(QStringLiteral("spotlight")), master);
    QTRY_COMPARE(cache.frame(desk.one), spotlight);
    // Taken with the newer picture in place; an old result that got through would raise it.
    const quint64 revision = cache.frameRevision(desk.one);
    gate.release.release();
    // Two pictures from the start, then spotlight, then the rings job just let go: 4.
    QTRY_COMPARE(gate.finished.load(), 4);
    // Lets posted results be handled before the picture and its revision are compared again.
    QCoreApplication::processEvents();
    QCOMPARE(cache.frame(desk.one), spotlight);
    QCOMPARE(cache.frameRevision(desk.one), revision);

    // So is the job of an input that is gone.
    QVERIFY(run(desk, QStringLiteral("SetGraphic"), QStringLiteral("2"), QStringLiteral("rings")).ok);
    QVERIFY(gate.entered.tryAcquire(1, 5000));
    // The input goes while its job is held at the gate, so the result comes for a key that no
    // longer exists.
    QVERIFY(desk.engine.dispatch(QStringLiteral("RemoveInput"), QStringLiteral("2"), QString()).ok);
    gate.release.release();
    // The held job still runs to its end, which makes 5; its result is what must be dropped.
    QTRY_COMPARE(gate.finished.load(), 5);
    QCoreApplication::processEvents();
    // A late result must not bring back the entry of the removed input.
    QVERIFY(!cache.keys().contains(desk.two));
}

void GraphicInputsTest::cacheWaitsForJobsWhenItGoes()
{
    Desk desk;
    const QSize master(96, 54);
    GatedPainter gate;
    // The style of input 1, so that its first picture is held; input 2 has news.glass and passes
    // the gate.
    gate.blockedStyle = QStringLiteral("studio.beams");
    // On the heap, so that the test chooses the moment the cache is destroyed while the gate still
    // exists.
    auto cache = std::make_unique<MediaCache>(desk.engine, master);
    cache->setGraphicPainter(gate.painter(master));
    QVERIFY(gate.entered.tryAcquire(1, 5000));
    // The job is held; the cache goes while another thread lets it go on
    // once the cache is going.
    std::atomic<bool> going{false};
    // The gate has to be opened from another thread, as this one is blocked in reset() until the
    // held job has ended.
    std::thread releaser([&gate, &going] {
        while (!going.load())
            std::this_thread::yield();
        gate.release.release();
    });
    // Set just before reset(), so the job is still held up to the point where the cache starts to
    // go.
    going.store(true);
    cache.reset();
    // Both pictures are finished by the time reset() returns, which shows that the destructor
    // waited; a cache that left early could be seen here with a count below 2.
    QCOMPARE(gate.finished.load(), 2);
    // The thread uses gate and going by reference, so it has to end before they do.
    releaser.join();
    // What the last job posted went with the cache.
    QCoreApplication::processEvents();
}

QTEST_MAIN(GraphicInputsTest)
#include "tst_graphicinputs.moc"
