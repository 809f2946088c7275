// The news graphics runtime on a manual clock: card geometry from placement
// and regions, the layout key, bar measuring, applying staged bars, the
// per-frame pass (settling geometries, quote steps with their floor, bar
// paging and its timer, staged bars applied off the programme, re-measuring
// on production changes, ticker data delivered twice), AddInput of quote
// cards and news bars and their state-document attributes.
#include "engine/tests/enginefixture.h"
#include "news/bars/weather.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/tests/newsgfxareas.h"
#include "news/quotes/quotemodel.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace tolv;

namespace {

using test::headline;

// A test rig with shortcuts to the news areas, to dispatched functions and to the state document.
// A test that needs an engine builds its own Desk, so inputs, caches and the clock are not carried
// over from one test or data row to the next.
struct Desk : test::Rig {
    // This accessor and the next dereference the looked-up area directly, so the rig's engine must
    // have both news areas in place.
    news::NewsGfxArea& gfx() { return *news::newsGfxAreaOf(engine); }
    news::NewsArea& newsArea() { return *news::newsAreaOf(engine); }

    // Goes through the engine's dispatch, so a test sees the same result and message as a function
    // caller. The input field stays unset; a function that needs one, such as RemoveInput, has to
    // be given a FunctionCall built by hand.
    FunctionResult call(const QString& function, const QString& value = QString())
    {
        FunctionCall call;
        call.function = function;
        call.value = value;
        return engine.dispatch(call);
    }
    // AddInput's new input.
    QUuid added() const { return engine.state().inputs.isEmpty() ? QUuid() : engine.state().inputs.last().key; }
    // The input's "newsGraphics" child of the state document.
    QString stateOf(const QUuid& key)
    {
        QString out;
        newsArea().writeState(StatePlace::InputChildren, engine.input(key), out);
        return out;
    }
    QString attribute(const QUuid& key, const QString& name)
    {
        // The leading space stops a name from matching the tail of a longer attribute name, and
        // the quote right after the equals sign keeps "headline" from matching "headlines". The
        // name goes into the pattern unescaped, so it must be plain letters.
        const QRegularExpression pattern(QStringLiteral(" %1=\"([^\"]*)\"").arg(name));
        const QRegularExpressionMatch match = pattern.match(stateOf(key));
        // A marker that differs from an empty value: headlineText="" gives an empty string, a
        // missing attribute gives this text.
        return match.hasMatch() ? match.captured(1) : QStringLiteral("<absent>");
    }
    // Writes the headlines straight into the input with the ids h1, h2 and so on, past AddInput
    // and its measuring. The bar is measured at the first tick after this.
    QUuid addBar(const QStringList& headlines)
    {
        const QUuid key = add(QStringLiteral("Bar"), InputType::NewsBar);
        for (int i = 0; i < headlines.size(); ++i)
            item(key).newsBar.items.append(headline(QStringLiteral("h%1").arg(i + 1), headlines.at(i)));
        return key;
    }
};

QByteArray base64Json(const QByteArray& json)
{
    // Base64 has no "|" in its alphabet, so the encoded text cannot be split by the separator
    // between AddInput's parts. It can end in "=" padding ("[]" becomes "W10="), which belongs to
    // the value.
    return json.toBase64();
}

} // namespace

class NewsGfxRuntimeTest : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs a slot with its rows by the _data suffix: it runs the _data slot first, then the
    // test once for each row. Rename the two together, or QFETCH finds no data.
    void geometryFollowsPlacementAndRegions_data();
    void geometryFollowsPlacementAndRegions();
    void theLayoutKeyFollowsWhatTheCardShows();
    void barWidths_data();
    void barWidths();
    void aStagedCopyKeepsTheCurrentHeadlineById();
    void aStagedCopyMarksWhatChanged();
    void theStepIntervalHasAFloor_data();
    void theStepIntervalHasAFloor();
    void aCardFirstSeenIsNotRedrawn();
    void aMovingGeometrySettlesOnlyWithAnimations_data();
    void aMovingGeometrySettlesOnlyWithAnimations();
    void aPagingCardStepsAndWraps();
    void aBarPagesOnTheProgrammeOnly();
    void theFramePassCopiesNoInputsItLeavesAlone();
    void aStagedBarGoesOnAirOffTheProgramme();
    void productionChangesRemeasureBars();
    void aReadingDeliveredTwiceRefreshesOnce();
    void theCacheForgetsRemovedCards();
    void addInputFailures_data();
    void addInputFailures();
    void addInputMakesNewsBars();
    void addInputMakesQuoteCards();
    void anAddedBarPagesByItself();
};

void NewsGfxRuntimeTest::geometryFollowsPlacementAndRegions_data()
{
    QTest::addColumn<QRectF>("place");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("quoteRegion");
    QTest::addColumn<bool>("boxed");
    QTest::addColumn<double>("bottomLimit");
    QTest::addColumn<QRectF>("region");
    // The region expected whenever the quote region is not used. It spans y 128 to 884, and the
    // boxed rows report it as well.
    const QRectF defaultRegion(96, 128, 1728, 756);
    const QRectF place(100, 100, 600, 400);
    // The box is off by 0.5 and 1 pixel and is still matched to the placement. Its bottom is 101 +
    // 300 = 401, and the limit counts from the placement's top: 401 - 100 = 301.
    QTest::newRow("box cut short") << place << QRectF(100.5, 101, 600, 300) << QRectF() << true << 301.0
                                   << defaultRegion;
    // The box ends at 500, where the placement ends too, so nothing is cut off and the limit is
    // -1, meaning none.
    QTest::newRow("box of full height") << place << QRectF(100, 100, 600, 400) << QRectF() << true << -1.0
                                        << defaultRegion;
    // Three pixels is too far for a match. The card is still boxed by its placement, but this
    // box's height of 300 sets no limit.
    QTest::newRow("box 3 pixels to the right") << place << QRectF(103, 100, 600, 300) << QRectF() << true << -1.0
                                               << defaultRegion;
    // A placement 8 pixels wide is not used as a box. The quote region is taken instead, with its
    // numbers brought to whole pixels: 96.4 to 96, 128.6 to 129 and 1500.5 to 1501.
    QTest::newRow("too narrow: the quote region")
        << QRectF(0, 0, 8, 300) << QRectF() << QRectF(96.4, 128.6, 1500.5, 600) << false << -1.0
        << QRectF(96, 129, 1501, 600);
    // A quote region only 100 pixels wide is passed over for the default, although it is not
    // empty.
    QTest::newRow("small quote region: the default")
        << QRectF(0, 0, 8, 300) << QRectF() << QRectF(96, 128, 100, 600) << false << -1.0 << defaultRegion;
}

void NewsGfxRuntimeTest::geometryFollowsPlacementAndRegions()
{
    QFETCH(QRectF, place);
    QFETCH(QRectF, box);
    QFETCH(QRectF, quoteRegion);
    QFETCH(bool, boxed);
    QFETCH(double, bottomLimit);
    QFETCH(QRectF, region);
    news::Placement placement;
    placement.visible = true;
    placement.fullFrame = false;
    placement.rect = place;
    news::RegionMap regions;
    regions.quote.rect = quoteRegion;
    // Rows with an empty box leave the list of text boxes empty, so those cards have no box to
    // match.
    if (!box.isEmpty()) {
        news::Region hidden; // an invisible region is never taken
        hidden.rect = QRectF(place.x(), place.y(), place.width(), 50);
        news::Region shown;
        shown.visible = true;
        shown.rect = box;
        // The hidden region comes first and lines up exactly with the placement. A lookup that
        // ignored visibility would take it and report a limit of 50 instead of 301.
        regions.textBoxes = {hidden, shown};
    }
    const news::QuoteGeometry geometry = news::quoteGeometryFor(placement, regions);
    QCOMPARE(geometry.boxed, boxed);
    QCOMPARE(geometry.bottomLimit, bottomLimit);
    QCOMPARE(geometry.region, region);
    // The canvas takes the placement's size, not the text box's: 400 high even where the box is
    // 300. The literals hold because the boxed rows share one placement.
    if (boxed) {
        QCOMPARE(geometry.canvasWidth, 600.0);
        QCOMPARE(geometry.canvasHeight, 400.0);
    }
}

void NewsGfxRuntimeTest::theLayoutKeyFollowsWhatTheCardShows()
{
    // Equal arguments must give an equal key, and a change to any one of the values tried here
    // must give another. A value left out of the key would let a card keep a layout that no longer
    // fits what it shows.
    news::QuotePeople people;
    people.name = QStringLiteral("김민수");
    const quint64 key = news::quoteLayoutKey(3, people, false);
    QCOMPARE(news::quoteLayoutKey(3, people, false), key);
    QVERIFY(news::quoteLayoutKey(4, people, false) != key);
    QVERIFY(news::quoteLayoutKey(3, people, true) != key);
    news::QuotePeople other = people;
    other.title2 = QStringLiteral("기자");
    QVERIFY(news::quoteLayoutKey(3, other, false) != key);
    // Start again from the unchanged people before each change, so that each check rests on a
    // single difference.
    other = people;
    other.hasPhoto2 = true;
    QVERIFY(news::quoteLayoutKey(3, other, false) != key);
    other = people;
    other.logoAspect = 1.5;
    QVERIFY(news::quoteLayoutKey(3, other, false) != key);
}

void NewsGfxRuntimeTest::barWidths_data()
{
    QTest::addColumn<QString>("programBug");
    QTest::addColumn<QString>("channelBug");
    QTest::addColumn<bool>("liveChip");
    QTest::addColumn<double>("programWidth");
    QTest::addColumn<double>("channelWidth");
    // A channel bug of two spaces counts as no text and takes no width.
    QTest::newRow("nothing") << QString() << QStringLiteral("  ") << false << 0.0 << 0.0;
    // The expected widths are exact: 120 for a single letter here, and 240 for the 26 characters
    // of the next row.
    QTest::newRow("one character") << QStringLiteral("A") << QString() << false << 120.0 << 0.0;
    QTest::newRow("long") << QStringLiteral("A VERY LONG PROGRAMME NAME") << QString() << false << 240.0 << 0.0;
    // The live chip has its place in the channel bug, so it gives that one 72 even without text
    // and leaves the programme bug at 0.
    QTest::newRow("live chip alone") << QString() << QString() << true << 0.0 << 72.0;
}

void NewsGfxRuntimeTest::barWidths()
{
    QFETCH(QString, programBug);
    QFETCH(QString, channelBug);
    QFETCH(bool, liveChip);
    QFETCH(double, programWidth);
    QFETCH(double, channelWidth);
    news::NewsBarSettings bar;
    bar.programBug = programBug;
    bar.channelBug = channelBug;
    bar.liveChip = liveChip;
    // The widths are written into the bar passed in. The measurer and the production are handed
    // over directly, so this test needs no engine.
    news::measureNewsBar(bar, news::ProductionNews(), false, news::ModelMeasurer(), nullptr);
    QCOMPARE(bar.programBugWidth, programWidth);
    QCOMPARE(bar.channelBugWidth, channelWidth);
    QCOMPARE(bar.topicWidth, 0.0);
    QVERIFY(bar.prepared);

    // A channel bug text is measured, and wider than the chip alone.
    bar.channelBug = QStringLiteral("ZEVO NEWS 24");
    // The same bar is measured again, with the row's programme bug and live chip still set. The
    // text must therefore come out wider than 72 both with and without the chip.
    news::measureNewsBar(bar, news::ProductionNews(), false, news::ModelMeasurer(), nullptr);
    QVERIFY(bar.channelBugWidth > 72.0);
    // A topic takes room within its area.
    bar.topic = QStringLiteral("대선 토론");
    news::measureNewsBar(bar, news::ProductionNews(), false, news::ModelMeasurer(), nullptr);
    // The upper bound is 1824 - 96 = 1728: a short topic must not fill the whole area.
    QVERIFY(bar.topicWidth > 64.0 && bar.topicWidth < 1824.0 - 96.0);
}

void NewsGfxRuntimeTest::aStagedCopyKeepsTheCurrentHeadlineById()
{
    news::NewsBarSettings live;
    live.items = {headline("h1", "하나"), headline("h2", "둘"), headline("h3", "셋")};
    // Index 2 is h3. The staged list holds h3 at index 0, so following the id gives 0, while
    // keeping the index would run past the two items.
    live.current = 2;
    live.revision = 7;
    live.headlineLines = 2;
    // Copied from the live bar, so only the items, the revision and the line count differ. The
    // last two are set to values that must not come through.
    news::NewsBarSettings copy = live;
    copy.items = {headline("h3", "셋"), headline("h1", "하나")};
    copy.revision = 1;
    copy.headlineLines = 1;
    news::NewsBarSettings applied = live;
    // The first argument is changed in place, and 500 is the time that any change is stamped with.
    // That is why applied is reset from live before each further call.
    news::applyStagedCopy(applied, copy, {}, 500);
    QCOMPARE(applied.current, 0); // the live headline, moved to the front
    QCOMPARE(applied.items, copy.items);
    QCOMPARE(applied.revision, quint64(8)); // the live revision, raised
    QCOMPARE(applied.headlineLines, 2); // runtime fields stay the live ones
    QCOMPARE(applied.contentChangedMs, news::kNewsBarNever); // the same text stays on air

    // Without the live headline's id the live index is clamped.
    copy.items = {headline("h7", "일곱"), headline("h8", "여덟")};
    applied = live;
    news::applyStagedCopy(applied, copy, {}, 500);
    // Neither id is the live h3, so index 2 is cut to 1, the last of two items. The text on air
    // changes from h3's to h8's, which stamps the content with 500.
    QCOMPARE(applied.current, 1);
    QCOMPARE(applied.contentChangedMs, qint64(500));
    // And a copy without headlines points at 0.
    copy.items.clear();
    applied = live;
    news::applyStagedCopy(applied, copy, {}, 500);
    // An empty list has no last index to clamp to, and the current index must not go negative.
    QCOMPARE(applied.current, 0);
}

void NewsGfxRuntimeTest::aStagedCopyMarksWhatChanged()
{
    news::NewsBarSettings live;
    live.items = {headline("h1", "하나")};
    live.topic = QStringLiteral("old");
    live.headlineIn = false;
    live.breaking = true;
    // Topic, look and headline content have separate change times. The copy changes the topic and
    // the placement but not the headline, so two of the stamps move and the third stays at never.
    news::NewsBarSettings copy = live;
    copy.headlineIn = true;
    copy.breaking = false;
    copy.topic = QStringLiteral("new");
    copy.placement = news::HeadlinePlacement::Attached;
    // Here the live bar itself is the target. The old topic has to be kept as previousTopic before
    // the new one overwrites it.
    news::applyStagedCopy(live, copy, {}, 900);
    QCOMPARE(live.topic, QStringLiteral("new"));
    QCOMPARE(live.previousTopic, QStringLiteral("old"));
    QCOMPARE(live.topicChangedMs, qint64(900));
    QCOMPARE(live.lookChangedMs, qint64(900));
    QCOMPARE(live.contentChangedMs, news::kNewsBarNever);
    QVERIFY(!live.headlineIn); // what is on air stays
    QVERIFY(live.breaking);
}

void NewsGfxRuntimeTest::theStepIntervalHasAFloor_data()
{
    QTest::addColumn<int>("stagesOnPage");
    QTest::addColumn<int>("chars");
    QTest::addColumn<int>("autoSeconds");
    QTest::addColumn<qint64>("interval");
    // 5000 ms shared by 3 stages would be 1667 ms each, which the floor raises to 2000.
    QTest::newRow("3 stages of a 5 s page: the floor") << 3 << 40 << 0 << qint64(2000);
    // A page time set in seconds wins over the length of the text: 40 characters alone would give
    // 5000 ms, not 9000.
    QTest::newRow("9 s a page") << 1 << 40 << 9 << qint64(9000);
    // 100 characters at 125 ms each make a page of 12500 ms, and its 2 stages get 6250 each.
    QTest::newRow("long page by its text") << 2 << 100 << 0 << qint64(6250);
    // 1000 characters at 125 ms would be 125000 ms, so the page time is cut to 15000.
    QTest::newRow("page time capped") << 1 << 1000 << 0 << qint64(15000);
}

void NewsGfxRuntimeTest::theStepIntervalHasAFloor()
{
    QFETCH(int, stagesOnPage);
    QFETCH(int, chars);
    QFETCH(int, autoSeconds);
    QFETCH(qint64, interval);
    news::QuoteLayout layout;
    layout.pages.resize(2);
    layout.pages[0].chars = chars;
    // A second page of very different length. Taking the characters and stages from the wrong page
    // would give 15000 in the first and third rows.
    layout.pages[1].chars = 1000;
    for (int stage = 0; stage < stagesOnPage; ++stage)
        layout.steps.append({0, stage});
    layout.steps.append({1, 0});
    // Asks for the last step of the first page, the one just before the page turns. The time must
    // still be divided by all the stages of that page.
    QCOMPARE(news::quoteStepInterval(layout, stagesOnPage - 1, autoSeconds), interval);
}

void NewsGfxRuntimeTest::aCardFirstSeenIsNotRedrawn()
{
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Card"), InputType::Quote);
    desk.item(key).quote.text = QStringLiteral("처음 보는 인용");
    desk.state().program = key;
    desk.tickAt(0);
    // The first geometry has no earlier one to differ from, so storing it must not count as a
    // move. If it did, a card would be redrawn as soon as it appeared.
    QCOMPARE(desk.item(key).quote.stepRevision, qint64(0));
    QVERIFY(desk.gfx().runtime().quoteCache.value(key).geometryValid);
    QVERIFY(desk.item(key).quote.onProgram);
}

void NewsGfxRuntimeTest::aMovingGeometrySettlesOnlyWithAnimations_data()
{
    QTest::addColumn<bool>("animations");
    QTest::newRow("animations on") << true;
    QTest::newRow("animations off") << false;
}

void NewsGfxRuntimeTest::aMovingGeometrySettlesOnlyWithAnimations()
{
    QFETCH(bool, animations);
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Card"), InputType::Quote);
    // The sign window needs an input to show; a plain colour is enough.
    const QUuid signer = desk.add(QStringLiteral("Signer"), InputType::Colour);
    desk.item(key).quote.text = QStringLiteral("자리가 바뀌는 인용");
    desk.item(key).quote.animations = animations;
    desk.state().program = key;
    desk.tickAt(0);
    const qint64 before = desk.item(key).quote.stepRevision;
    // A custom sign window that moves at every frame pushes the quote
    // region's bottom up and down.
    news::ProductionNews& production = desk.newsArea().mutableProduction();
    production.sign.on = true;
    production.sign.input = signer;
    production.sign.size = news::SignSize::Custom;
    qint64 now = 0;
    // The 20 frames last 320 ms, more than twice the 150 ms wait. With animations on the revision
    // must not move, so each move has to start the wait afresh and not merely let it run on.
    for (int frame = 0; frame < 20; ++frame) {
        now += 16;
        // The window's top alternates between 600 and 680, which puts the region's bottom at 584
        // or 664. The last frame is odd and leaves it at 680.
        production.sign.rect = QRectF(1400, 600 + (frame % 2) * 80, 400, 300);
        // The rectangle was written through a plain reference, so the change has to be announced
        // before the tick.
        desk.newsArea().newsDirty(false);
        desk.tickAt(now);
        // The programme's target map follows at the news step; the pass
        // sees it at the next frame.
        if (animations)
            QCOMPARE(desk.item(key).quote.stepRevision, before);
    }
    if (!animations) {
        // Without animations a new geometry is applied at once. The bound is loose because the
        // pass sees the target map later than the move, so the count need not be exactly 20.
        QVERIFY(desk.item(key).quote.stepRevision >= before + 10);
        return;
    }
    // Held still, it is laid out again once the geometry has stood 150 ms.
    desk.tickAt(now += 16);
    QCOMPARE(desk.item(key).quote.stepRevision, before);
    desk.tickAt(now + 140);
    QCOMPARE(desk.item(key).quote.stepRevision, before);
    desk.tickAt(now + 150);
    QCOMPARE(desk.item(key).quote.stepRevision, before + 1);
    const news::QuoteGeometry settled = desk.gfx().runtime().quoteCache.value(key).geometry;
    // The layout in use must have been made for the settled geometry, not for one the card passed
    // through on the way.
    QCOMPARE(news::quoteLayout(desk.engine, key)->geometry, settled);
    QCOMPARE(settled.region.bottom(), 600.0 + 80.0 - 16.0); // the sign window's top, 16 clear
}

void NewsGfxRuntimeTest::aPagingCardStepsAndWraps()
{
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Card"), InputType::Quote);
    news::QuoteSettings& quote = desk.item(key).quote;
    quote.cardTemplate = news::QuoteTemplate::Article;
    // Long enough for several pages; the check on the step count below fails if a layout change
    // ever makes it fit on one.
    quote.text = QString(QStringLiteral("긴 기사의 본문이 여러 쪽에 걸쳐 이어진다. ")).repeated(60);
    quote.autoPage = true;
    quote.autoSeconds = 9;
    // Without highlight steps a page keeps its full 9 s. With several stages the time would be
    // divided among them and the ticks below would not match.
    quote.highlightStep = false;
    desk.state().program = key;
    desk.tickAt(1000);
    // The shared pointer keeps this layout alive whatever the cache does. It stays a fair
    // reference for the anchors because neither the text nor the geometry changes during the test.
    const std::shared_ptr<const news::QuoteLayout> layout = news::quoteLayout(desk.engine, key);
    QVERIFY(layout);
    const int steps = int(layout->steps.size());
    QVERIFY2(steps >= 2, "the text must take several pages");
    QCOMPARE(desk.item(key).quote.lastAutoStepMs, qint64(1000)); // came on air
    // On air since 1000, the first step is due at 10000, so 9999 is the last millisecond without
    // one.
    desk.tickAt(9999);
    QCOMPARE(desk.item(key).quote.stepIndex, 0);
    qint64 now = 1000;
    for (int i = 1; i <= steps; ++i) {
        now += 9000;
        desk.tickAt(now);
        // With 3 steps the indexes run 1, 2, 0: the last round of the loop is the wrap to the
        // start.
        const int expected = i % steps;
        QCOMPARE(desk.item(key).quote.stepIndex, expected);
        QCOMPARE(desk.item(key).quote.previousStep, (i - 1) % steps);
        // The anchor follows the step and holds the start of the page that the step belongs to.
        QCOMPARE(desk.item(key).quote.anchor, layout->pages.at(layout->steps.at(expected).page).start);
    }
    QCOMPARE(desk.item(key).quote.stepIndex, 0); // wrapped
    // Off the programme it stays.
    desk.state().program = QUuid();
    // The programme was set directly in the state, so the engine has to be told before the pass
    // looks again. Two full intervals then go by without a step.
    desk.engine.changed(true);
    desk.tickAt(now += 9000);
    desk.tickAt(now += 9000);
    QCOMPARE(desk.item(key).quote.stepIndex, 0);
}

// The input list is shared with whoever took a copy of the state (a render,
// a preset being written): a pass that writes nothing leaves it shared, where
// a write access would copy every input at every frame.
void NewsGfxRuntimeTest::theFramePassCopiesNoInputsItLeavesAlone()
{
    Desk desk;
    for (int i = 0; i < 50; ++i)
        desk.add(QStringLiteral("Colour %1").arg(i), InputType::Colour);
    desk.addBar({QStringLiteral("하나"), QStringLiteral("둘")}); // neither paging nor staged
    // The first tick measures the new bar, which writes to the inputs. It has to happen before the
    // copy is taken.
    desk.tickAt(1000);
    // The copy shares its storage with the engine's list, and a QList copies its items on a write
    // access only while they are shared. Without this copy a stray write access would leave the
    // pointer unchanged and go unnoticed.
    const QList<InputItem> taken = desk.engine.state().inputs;
    for (const qint64 at : {1100, 1200, 1300}) {
        desk.engine.changed(true); // a new picture to draw: the pass looks again
        desk.tickAt(at);
        // Equal data pointers show that the list was never detached. Comparing the contents would
        // not show it, as a needless copy has equal items.
        QCOMPARE(desk.engine.state().inputs.constData(), taken.constData());
    }
}

void NewsGfxRuntimeTest::aBarPagesOnTheProgrammeOnly()
{
    Desk desk;
    const QUuid key = desk.addBar({QStringLiteral("하나"), QStringLiteral("둘"), QStringLiteral("셋")});
    // The reference is kept across ticks. Adding an input or holding a copy of the input list
    // meanwhile could move the items and leave it on old storage.
    news::NewsBarSettings& bar = desk.item(key).newsBar;
    bar.autoPaging = true;
    bar.autoSeconds = 5;
    // Starts on the last of three headlines, so the first page turn is the wrap.
    bar.current = 2;
    desk.state().program = key;
    desk.tickAt(1000);
    QVERIFY(bar.autoOnAir);
    const quint64 revision = bar.revision;
    desk.tickAt(5999);
    QCOMPARE(bar.current, 2);
    desk.tickAt(6000);
    QCOMPARE(bar.current, 0);
    QCOMPARE(bar.previousItem, 2);
    // The wrap from 2 to 0 still counts as a step forward, although the index falls.
    QCOMPARE(bar.itemDirection, 1);
    QCOMPARE(bar.itemChangedMs, qint64(6000));
    QVERIFY(bar.revision > revision);

    // Off the programme and back: the timer starts again.
    desk.state().program = QUuid();
    desk.engine.changed(true);
    desk.tickAt(9000);
    QVERIFY(!bar.autoOnAir);
    desk.tickAt(20000);
    QCOMPARE(bar.current, 0);
    desk.state().program = key;
    desk.engine.changed(true);
    desk.tickAt(21000);
    // Coming back on air starts a new interval at 21000. If the time were still counted from 6000,
    // the bar would turn at once instead of at 26000.
    QCOMPARE(bar.autoAdvanceMs, qint64(21000));
    desk.tickAt(25999);
    QCOMPARE(bar.current, 0);
    desk.tickAt(26000);
    QCOMPARE(bar.current, 1);
}

void NewsGfxRuntimeTest::aStagedBarGoesOnAirOffTheProgramme()
{
    Desk desk;
    const QUuid key = desk.addBar({QStringLiteral("방송 중")});
    const QUuid other = desk.add(QStringLiteral("Other"), InputType::Colour);
    desk.item(key).newsBar.autoPaging = true; // pages only on air
    desk.state().program = key;
    // A copy of the live settings, taken after autoPaging is set so that the staged bar keeps it.
    news::NewsBarSettings staged = desk.item(key).newsBar;
    staged.items = {headline(QStringLiteral("h2"), QStringLiteral("고친 제목")), headline(QStringLiteral("h3"), QStringLiteral("셋"))};
    staged.current = 1;
    desk.gfx().runtime().stagedBars.insert(key, staged);
    desk.tickAt(100);
    QVERIFY(desk.gfx().newsBarStaged(key)); // kept while on air
    QCOMPARE(desk.attribute(key, QStringLiteral("staged")), QStringLiteral("True"));
    QCOMPARE(desk.item(key).newsBar.items.first().text, QStringLiteral("방송 중"));
    // Cut away: it goes on air at the next frame.
    desk.state().program = other;
    desk.engine.changed(true);
    desk.tickAt(116);
    QVERIFY(!desk.gfx().newsBarStaged(key));
    QCOMPARE(desk.item(key).newsBar.items.first().text, QStringLiteral("고친 제목"));
    // The live headline h1 is not in the staged list, so the live index 0 is kept. The staged
    // copy's own index of 1 is not used.
    QCOMPARE(desk.item(key).newsBar.current, 0); // the live index, clamped
    QCOMPARE(desk.item(key).newsBar.contentChangedMs, qint64(116));
    // The new texts have been measured in the same frame as they were applied, so the bar is not
    // drawn with the old widths.
    QVERIFY(desk.item(key).newsBar.prepared);
    QCOMPARE(desk.attribute(key, QStringLiteral("staged")), QStringLiteral("False"));

    // A staged copy of an input that is gone is dropped.
    desk.gfx().runtime().stagedBars.insert(QUuid::createUuid(), staged);
    desk.engine.changed(true);
    desk.tickAt(132);
    QVERIFY(desk.gfx().runtime().stagedBars.isEmpty());
}

void NewsGfxRuntimeTest::productionChangesRemeasureBars()
{
    Desk desk;
    const QUuid signer = desk.add(QStringLiteral("Signer"), InputType::Colour);
    // Long enough for one line over the whole width, not beside a sign window.
    const QString text = QString(QStringLiteral("가나다라마바사 ")).repeated(4).trimmed();
    const QUuid key = desk.addBar({text});
    desk.tickAt(0);
    news::NewsBarSettings& bar = desk.item(key).newsBar;
    QVERIFY(bar.prepared);
    QCOMPARE(bar.headlineLines, 1);
    const quint64 first = bar.revision;

    // Renaming a person no bar shows re-measures without a redraw.
    news::ProductionNews& production = desk.newsArea().mutableProduction();
    news::Person person;
    person.id = QStringLiteral("p1");
    person.name = QStringLiteral("김민수");
    production.people = {person};
    desk.newsArea().newsDirty(false);
    bar.prepared = false;
    desk.tickAt(16);
    QVERIFY(bar.prepared);
    QCOMPARE(bar.revision, first);

    // An engine change that leaves the production alone measures nothing.
    bar.prepared = false;
    desk.engine.changed(true);
    desk.tickAt(32);
    QVERIFY(!bar.prepared);

    // A large sign window in shrink mode narrows the headline: two lines.
    production.sign.on = true;
    production.sign.input = signer;
    production.sign.size = news::SignSize::Eighth;
    desk.newsArea().newsDirty(false);
    desk.tickAt(48);
    QCOMPARE(bar.headlineLines, 2);
    // The step from one line to two changes the picture, so here the revision has to rise.
    QVERIFY(bar.revision > first);

    // A custom size without a width avoids the sixteenth's box instead.
    production.sign.size = news::SignSize::Custom;
    production.sign.rect = QRectF(200, 600, 0, 300);
    desk.newsArea().newsDirty(false);
    desk.tickAt(64);
    // A copy measured by hand as the reference. The production is changed for it without newsDirty
    // or a tick, so the live bar keeps the result from the custom size.
    news::NewsBarSettings sixteenth = bar;
    production.sign.size = news::SignSize::Sixteenth;
    news::measureNewsBar(sixteenth, production, true, desk.newsArea().runtime().measurer, nullptr);
    QCOMPARE(bar.headlineLines, sixteenth.headlineLines);
    QCOMPARE(bar.textOverflow, sixteenth.textOverflow);
}

void NewsGfxRuntimeTest::aReadingDeliveredTwiceRefreshesOnce()
{
    Desk desk;
    const QUuid key = desk.add(QStringLiteral("Bar"), InputType::NewsBar);
    const QUuid manual = desk.add(QStringLiteral("Manual"), InputType::NewsBar);
    news::WeatherCity city;
    city.name = QStringLiteral("서울");
    city.hasLocation = true;
    city.latitude = 37.57;
    city.longitude = 126.98;
    // Both bars get the same city and the same weather item. They differ in the source set below,
    // so any difference in the outcome comes from that.
    for (const QUuid& bar : {key, manual}) {
        desk.item(bar).newsBar.cities = {city};
        news::TickerItem weather;
        weather.kind = news::TickerKind::Weather;
        desk.item(bar).newsBar.tickerItems = {weather};
    }
    desk.item(key).newsBar.weatherSource = news::WeatherSource::MetNo;
    // The first measuring is done here, so the revisions taken next rise only through the
    // deliveries that follow.
    desk.tickAt(0);
    const quint64 revision = desk.item(key).newsBar.revision;
    const quint64 manualRevision = desk.item(manual).newsBar.revision;
    const quint64 render = desk.engine.renderRevision();

    news::WeatherNow reading;
    reading.ok = true;
    reading.temperature = 23;
    reading.icon = news::WeatherIcon::Rain;
    // A reading is filed under its coordinates, not the city's name. It reaches the bars within
    // the call, with no tick in between.
    desk.gfx().setNewsWeather(news::weatherKey(city.latitude, city.longitude), reading);
    QCOMPARE(desk.item(key).newsBar.revision, revision + 1);
    QCOMPARE(desk.item(key).newsBar.resolvedCities.value(0).temperature, 23);
    QCOMPARE(desk.item(manual).newsBar.revision, manualRevision); // typed weather ignores readings
    QVERIFY(desk.engine.renderRevision() > render);

    const quint64 after = desk.engine.renderRevision();
    // Clearing the flag makes a repeated resolve visible: an equal reading must be turned away
    // before any bar is touched.
    desk.item(key).newsBar.prepared = false;
    desk.gfx().setNewsWeather(news::weatherKey(city.latitude, city.longitude), reading);
    QVERIFY(!desk.item(key).newsBar.prepared); // not even resolved again
    QCOMPARE(desk.item(key).newsBar.revision, revision + 1);
    QCOMPARE(desk.engine.renderRevision(), after);
    // The second delivery replaced the entry or was dropped; it did not add another one.
    QCOMPARE(news::newsTickerData(desk.engine).weather.size(), 1);

    // A feed result reaches only the bars with that feed.
    news::TickerItem feed;
    feed.kind = news::TickerKind::Feed;
    feed.url = QStringLiteral("https://example.org/rss");
    desk.item(manual).newsBar.tickerItems.append(feed);
    news::FeedNow titles;
    titles.ok = true;
    titles.titles = {QStringLiteral("첫 소식")};
    // The feed is on the manual bar alone. Its typed weather does not stop it from taking feed
    // titles, while the other bar stays at its earlier revision.
    desk.gfx().setNewsFeed(feed.url, titles);
    QCOMPARE(desk.item(manual).newsBar.revision, manualRevision + 1);
    QCOMPARE(desk.item(key).newsBar.revision, revision + 1);
}

void NewsGfxRuntimeTest::theCacheForgetsRemovedCards()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("Quote")).ok);
    const QUuid key = desk.added();
    QVERIFY(news::quoteLayout(desk.engine, key));
    QVERIFY(desk.gfx().runtime().quoteCache.contains(key));
    // Built by hand because Desk::call sets no input.
    FunctionCall remove;
    remove.function = QStringLiteral("RemoveInput");
    remove.input = key.toString();
    QVERIFY(desk.engine.dispatch(remove).ok);
    // The entry goes with the input, before any tick. Asking for the layout afterwards gives null
    // and not a card built anew.
    QVERIFY(!desk.gfx().runtime().quoteCache.contains(key));
    QVERIFY(!news::quoteLayout(desk.engine, key));
}

void NewsGfxRuntimeTest::addInputFailures_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("template on a bar") << "NewsBar|Template=bars" << "Unknown NewsBar option: Template";
    // The option's name is reported without the spaces around it.
    QTest::newRow("unknown quote option") << "Quote| Colour =red" << "Unknown Quote option: Colour";
    // The ids come from the same list the runtime offers, so a new template does not break this
    // row.
    QTest::newRow("unknown template")
        << "Quote|Template=nope" << QStringLiteral("Template must be %1.").arg(news::quoteTemplateIdList());
    // An empty array is valid JSON, so the parser has nothing to report and the reason reads "not
    // an object".
    QTest::newRow("an array") << QStringLiteral("NewsBar|Json=") + base64Json("[]")
                              << "Json must be a base64 JSON object: Value must be a JSON object (not an object).";
    // 1 is just below the lowest value allowed; the paging test at the end uses 2, which is
    // accepted.
    QTest::newRow("bad seconds") << QStringLiteral("NewsBar|Json=") + base64Json(R"({"autoSeconds":1})")
                                 << "autoSeconds must be 2-600.";
}

void NewsGfxRuntimeTest::addInputFailures()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    const FunctionResult result = desk.call(QStringLiteral("AddInput"), value);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    // A refused call must leave no half-made input behind, even when the fault lies in the last
    // part of the value.
    QVERIFY(desk.engine.state().inputs.isEmpty());

    // Broken JSON names the parser's complaint.
    const FunctionResult broken = desk.call(QStringLiteral("AddInput"), QStringLiteral("Quote|Json=") + base64Json("{\"a\":"));
    QVERIFY(broken.message.startsWith(QStringLiteral("Json must be a base64 JSON object: Value must be a JSON object (")));
    // The text breaks off after the colon, so the reason in brackets has to come from the parser
    // and not be the fixed wording used for arrays.
    QVERIFY(!broken.message.contains(QStringLiteral("not an object")));
    QVERIFY(desk.engine.state().inputs.isEmpty());
}

void NewsGfxRuntimeTest::addInputMakesNewsBars()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("NewsBar|Name=Ticker")).ok);
    const QUuid key = desk.added();
    // This refers into the engine's input list and must not be used after the next AddInput, which
    // can move the items.
    const InputItem& item = *desk.engine.input(key);
    QCOMPARE(item.type, InputType::NewsBar);
    QCOMPARE(item.title, QStringLiteral("Ticker"));
    // The first input of an empty engine goes to both programme and preview.
    QCOMPARE(desk.engine.state().program, key);
    QCOMPARE(desk.engine.state().preview, key);
    QVERIFY(item.newsBar.prepared);
    // Compared as one string, so the order of the attributes is fixed too. A bar without headlines
    // reports headline 0; with headlines the number counts from 1.
    QVERIFY(desk.stateOf(key).contains(
        QStringLiteral(" headline=\"0\" headlines=\"0\" headlineIn=\"True\" headlineText=\"\" headlineForm=\"plain\" "
                       "breaking=\"False\" placement=\"bottom\"")));
    QCOMPARE(desk.attribute(key, QStringLiteral("staged")), QStringLiteral("False"));
    QCOMPARE(desk.attribute(key, QStringLiteral("template")), QStringLiteral("classic"));
    QCOMPARE(desk.attribute(key, QStringLiteral("colours")), QStringLiteral("theme"));
    QCOMPARE(desk.attribute(key, QStringLiteral("row")), QStringLiteral("B"));

    // Other words, the last name wins, empty parts are passed over, and a
    // quote headline's typed speaker becomes the production's person.
    news::Person person;
    person.id = QStringLiteral("p7");
    person.name = QStringLiteral("이서연");
    desk.newsArea().mutableProduction().people = {person};
    // An unusual time, so that a tickerStartMs of 4242 can only have come from the clock at the
    // moment of adding.
    desk.clock->set(4242);
    const QByteArray json = R"({"items":[{"form":"quote","name":"이서연","text":"말"},{"text":"둘"}],"current":1})";
    const FunctionResult added = desk.call(
        QStringLiteral("AddInput"), QStringLiteral(" 뉴스 바 |Name=A||Title=B|Json=%1|").arg(QString::fromLatin1(base64Json(json))));
    QVERIFY2(added.ok, qPrintable(added.message));
    const InputItem& bar = *desk.engine.input(desk.added());
    QCOMPARE(bar.title, QStringLiteral("B"));
    QCOMPARE(bar.newsBar.items.size(), 2);
    // The typed name matches the person in the production, so the headline stores the id p7 and
    // its own name is emptied. The name is then held in one place.
    QCOMPARE(bar.newsBar.items.first().person, QStringLiteral("p7"));
    QVERIFY(bar.newsBar.items.first().name.isEmpty());
    QCOMPARE(bar.newsBar.tickerStartMs, qint64(4242));
    QCOMPARE(desk.engine.state().program, key); // the first input stays on air

    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("News Bar")).ok);
    QCOMPARE(desk.engine.input(desk.added())->title, QStringLiteral("뉴스 바"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("headlines")).ok);
    QCOMPARE(desk.engine.input(desk.added())->type, InputType::NewsBar);
    // Other kinds reach the engine's own AddInput.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("Colour|#ff0000")).ok);
    QCOMPARE(desk.engine.input(desk.added())->type, InputType::Colour);
    QCOMPARE(desk.stateOf(desk.added()), QString());
}

void NewsGfxRuntimeTest::addInputMakesQuoteCards()
{
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("Quote")).ok);
    const QUuid key = desk.added();
    QCOMPARE(desk.engine.input(key)->type, InputType::Quote);
    QCOMPARE(desk.engine.input(key)->title, QStringLiteral("인용"));
    QVERIFY(desk.stateOf(key).contains(QStringLiteral(" quoteTemplate=\"sns\" step=\"1\" steps=\"1\" page=\"1\" pages=\"1\"")));
    // A card put into the state directly stays at revision 0 after its first tick, but one made by
    // AddInput starts at 1.
    QCOMPARE(desk.engine.input(key)->quote.stepRevision, qint64(1)); // refreshed with force

    // A Template after Json replaces the JSON's; one before it stays unless
    // the JSON names one.
    const QString json = QString::fromLatin1(base64Json(R"({"template":"article","text":"본문"})"));
    // The parts take effect from left to right: the JSON sets article, then Template sets speech.
    // The text from the JSON stays.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("quotes|Json=%1|Template=speech").arg(json)).ok);
    QCOMPARE(desk.attribute(desk.added(), QStringLiteral("quoteTemplate")), QStringLiteral("speech"));
    QCOMPARE(desk.engine.input(desk.added())->quote.text, QStringLiteral("본문"));
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("Quote|Template=speech|Json=%1").arg(json)).ok);
    QCOMPARE(desk.attribute(desk.added(), QStringLiteral("quoteTemplate")), QStringLiteral("article"));
    const QString textOnly = QString::fromLatin1(base64Json(R"({"text":"본문"})"));
    // The JSON names no template, so the notice set before it must survive. A JSON read that reset
    // absent fields would lose it.
    QVERIFY(desk.call(QStringLiteral("AddInput"), QStringLiteral("인 용|Template=notice|Json=%1").arg(textOnly)).ok);
    QCOMPARE(desk.attribute(desk.added(), QStringLiteral("quoteTemplate")), QStringLiteral("notice"));
    QCOMPARE(desk.attribute(desk.added(), QStringLiteral("itemSteps")), QStringLiteral("False"));
}

void NewsGfxRuntimeTest::anAddedBarPagesByItself()
{
    Desk desk;
    // Headlines may be given as plain strings, and 2 is the shortest page time accepted.
    const QByteArray json = R"({"auto":true,"autoSeconds":2,"items":["a","b","c"]})";
    const FunctionResult added =
        desk.call(QStringLiteral("AddInput"), QStringLiteral("NewsBar|Json=") + QString::fromLatin1(base64Json(json)));
    QVERIFY2(added.ok, qPrintable(added.message));
    const QUuid key = desk.added();
    QCOMPARE(desk.attribute(key, QStringLiteral("headline")), QStringLiteral("1"));
    QCOMPARE(desk.attribute(key, QStringLiteral("headlineText")), QStringLiteral("a"));
    qint64 now = 0;
    // As the first input the bar is already on the programme, so its timer starts at this tick
    // without any cut.
    desk.tickAt(now);
    for (const char* expected : {"2", "3", "1"}) {
        const QString before = desk.attribute(key, QStringLiteral("headline"));
        // A page lasts 2000 ms, exactly 125 frames of 16 ms. After 124 the headline must be
        // unchanged, and the next frame turns it. Three rounds give 2, 3 and 1, and a timer that
        // drifted would miss its frame in a later round.
        for (int frame = 0; frame < 124; ++frame) // 1984 ms of 16 ms frames
            desk.tickAt(now += 16);
        QCOMPARE(desk.attribute(key, QStringLiteral("headline")), before);
        desk.tickAt(now += 16);
        QCOMPARE(desk.attribute(key, QStringLiteral("headline")), QString::fromLatin1(expected));
    }
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it, under this file's base name. Renaming the file means changing that include.
QTEST_MAIN(NewsGfxRuntimeTest)
#include "tst_newsgfxruntime.moc"
