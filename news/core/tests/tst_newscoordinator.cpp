// The on-air coordinator as tables of on-air states and the regions they
// give (ticker and floor, the headline's placements, the sign window with
// its cut-outs, captions, the comment card, the quote area, the claims' name
// tags, labels and text boxes, the top band and what the graphics cover),
// the guide placeholders, box labels, and the graphics director on times of
// its own.
#include "news/core/coordinator.h"
#include "news/core/newslook.h"

#include <QTest>

#include <functional>

using namespace tolv::news;

using Setup = std::function<void(OnAirState&)>;
// QTest keeps each data cell by its meta type, so the std::function behind Setup is declared here,
// at global scope, before any table uses it as a column.
Q_DECLARE_METATYPE(Setup)

namespace {

// Size, shape and rect keep their defaults, which the tables see as a 480 x 270 window with its
// right edge at 1824, standing on the bottom line. The input gets a random id, so no test can
// depend on a particular one.
SignSettings signOn(SignMode mode = SignMode::Shrink)
{
    SignSettings sign;
    sign.on = true;
    sign.input = QUuid::createUuid();
    sign.mode = mode;
    return sign;
}

// Starts from signOn(), so the mode is Shrink. Assigning the result to a state's sign replaces the
// mode and shape set there before. The rect is handed over unclipped; coordinate() cuts it to the
// frame.
SignSettings customSign(const QRectF& rect)
{
    SignSettings sign = signOn();
    sign.size = SignSize::Custom;
    sign.rect = rect;
    return sign;
}

// Sets the geometry and style alone. A test switches on the name tag, label or text box it wants
// on the returned claim.
Claim box(const QRectF& rect, BoxStyle style = BoxStyle::Bleed)
{
    Claim claim;
    claim.rect = rect;
    claim.style = style;
    return claim;
}

// Every region of the map but the lists, with its name.
QList<std::pair<const char*, const Region*>> singles(const RegionMap& m)
{
    // These names are the values of the "region" column in regions_data(). Note that "collapsed"
    // stands for collapsedHeadline. A region added to the map needs an entry here before a row can
    // name it and before nothingOnAir() checks it.
    return {{"programmeBug", &m.programmeBug},   {"topicTag", &m.topicTag},       {"channelBug", &m.channelBug},
            {"sourceLabel", &m.sourceLabel},     {"headline", &m.headline},       {"collapsed", &m.collapsedHeadline},
            {"ticker", &m.ticker},               {"floor", &m.floor},             {"speechCaption", &m.speechCaption},
            {"liveCaption", &m.liveCaption},     {"sign", &m.sign},               {"commentCard", &m.commentCard},
            {"quote", &m.quote}};
}

const Region& named(const RegionMap& map, const QString& name)
{
    for (auto [key, region] : singles(map)) {
        if (name == QLatin1String(key))
            return *region;
    }
    // Static because the function returns a reference, which must stay valid after the call.
    static const Region none;
    return none;
}

} // namespace

// QTest runs the private slots in the order they are declared, and runs a slot once per row where
// a slot of the same name with _data exists. The class has no fields: a test builds its own
// OnAirState, passes it to coordinate() and compares the resulting map, or feeds maps to a
// director of its own.
class NewsCoordinatorTest : public QObject {
    Q_OBJECT

private slots:
    void nothingOnAir_data();
    void nothingOnAir();
    void regions_data();
    void regions();
    void signCutouts();
    void claims();
    void occupied_data();
    void occupied();
    void placeholders();
    void boxLabels_data();
    void boxLabels();
    void directorShowsTheFirstTargetAtOnce();
    void directorMovesAndFades();
    void directorKeepsAnEqualTarget();
    void directorListsOfAnotherLength();
};

void NewsCoordinatorTest::nothingOnAir_data()
{
    QTest::addColumn<SafeProfile>("profile");
    QTest::addColumn<double>("bottom");
    // The bottom line lies 54 above the frame's lower edge online (1080 - 54) and 102 above it in
    // broadcast (1080 - 102).
    QTest::newRow("online") << SafeProfile::Online << 1026.0;
    QTest::newRow("broadcast") << SafeProfile::Broadcast << 978.0;
}

void NewsCoordinatorTest::nothingOnAir()
{
    QFETCH(SafeProfile, profile);
    QFETCH(double, bottom);
    OnAirState state;
    state.safeProfile = profile;
    const RegionMap map = coordinate(state);
    for (auto [name, region] : singles(map)) {
        QVERIFY2(!region->visible, name);
        QCOMPARE(region->opacity, 0.0);
    }
    QCOMPARE(map.bottomLine, bottom);
    // The content area starts at 128 and ends 24 above the bottom line, hence 152 = 128 + 24.
    // Online that is a height of 874, from 128 to 1002.
    QCOMPARE(map.contentArea, QRectF(96, 128, 1728, bottom - 152));
    QVERIFY(map.settled);
    QVERIFY(map.occupied.isEmpty());
    QVERIFY(map.nameTags.isEmpty());
    // Layers are set on invisible regions too.
    QCOMPARE(map.ticker.layer, 8);
    QCOMPARE(map.sign.layer, 9);
    // The window is off, yet its rectangle is worked out: right edge at 1824, lower edge on the
    // bottom line, so y is 756 online and 708 in broadcast.
    QCOMPARE(map.sign.rect, QRectF(1344, bottom - 270, 480, 270));
}

// A row's setup changes a default OnAirState, so whatever it leaves alone rests on the defaults:
// online profile, headline at the bottom, shrinking sign window. Rows with visible = false still
// give a rectangle, because hidden regions keep their computed place.
void NewsCoordinatorTest::regions_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("region");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QRectF>("rect");

    // The online ticker reaches the frame's lower edge (1028 + 52 = 1080), which is why the next
    // row finds no floor below it.
    QTest::newRow("ticker online") << Setup([](OnAirState& s) { s.ticker = true; }) << "ticker" << true
                                   << QRectF(0, 1028, 1920, 52);
    QTest::newRow("no floor online") << Setup([](OnAirState& s) { s.ticker = true; }) << "floor" << false
                                     << QRectF();
    // In broadcast the ticker stands higher, and the floor fills the 48 pixels from 1032 down to
    // 1080.
    QTest::newRow("floor broadcast") << Setup([](OnAirState& s) {
        s.ticker = true;
        s.safeProfile = SafeProfile::Broadcast;
    }) << "floor" << true << QRectF(0, 1032, 1920, 48);
    // The ticker lifts the bottom line from 1026 to 1012, 16 above the ticker's top at 1028. The
    // headline ends there: 908 + 104 = 1012.
    QTest::newRow("one line over the ticker") << Setup([](OnAirState& s) {
        s.ticker = true;
        s.headline = 1;
    }) << "headline" << true << QRectF(96, 908, 1728, 104);
    QTest::newRow("two lines") << Setup([](OnAirState& s) { s.headline = 2; }) << "headline" << true
                               << QRectF(96, 866, 1728, 160);
    // Attached parts span the whole frame width and touch without a gap: the headline ends at 829
    // + 156 = 985, where the row A ticker begins.
    QTest::newRow("attached, row A, on the attached ticker") << Setup([](OnAirState& s) {
        s.ticker = s.tickerAttached = true;
        s.tickerRow = AttachRow::A;
        s.headline = 1;
        s.headlinePlacement = HeadlinePlacement::Attached;
        s.headlineRow = AttachRow::A;
    }) << "headline" << true << QRectF(0, 829, 1920, 156);
    QTest::newRow("the attached ticker, row A") << Setup([](OnAirState& s) {
        s.ticker = s.tickerAttached = true;
        s.tickerRow = AttachRow::A;
    }) << "ticker" << true << QRectF(0, 985, 1920, 56);
    // The headline's row is left at its default. The bar ends at 820 + 156 = 976 instead of
    // standing on a ticker.
    QTest::newRow("attached without ticker, row B broadcast") << Setup([](OnAirState& s) {
        s.safeProfile = SafeProfile::Broadcast;
        s.headline = 1;
        s.headlinePlacement = HeadlinePlacement::Attached;
    }) << "headline" << true << QRectF(0, 820, 1920, 156);
    QTest::newRow("attached floor of row B broadcast") << Setup([](OnAirState& s) {
        s.safeProfile = SafeProfile::Broadcast;
        s.ticker = s.tickerAttached = true;
    }) << "floor" << true << QRectF(0, 1032, 1920, 48);
    // The label is 300 wide and ends at 1824, so it begins at 1524. The tag headline stops 24
    // before it, at 1500, which leaves 1500 - 96 = 1404.
    QTest::newRow("tag beside the source label") << Setup([](OnAirState& s) {
        s.headline = 2;
        s.headlinePlacement = HeadlinePlacement::Tag;
        s.sourceLabel = true;
        s.sourceLabelWidth = 300;
    }) << "headline" << true << QRectF(96, 122, 1404, 112);
    // A tag headline is already at the top, out of the caption's way, so the collapsed line stays
    // hidden although its place is computed.
    QTest::newRow("tag stays with a caption") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.headlinePlacement = HeadlinePlacement::Tag;
        s.caption = true;
    }) << "collapsed" << false << QRectF(96, 122, 1728, 46);
    QTest::newRow("a caption collapses the headline") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.caption = true;
    }) << "collapsed" << true << QRectF(96, 122, 1728, 46);
    QTest::newRow("the collapsed headline leaves the bottom") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.caption = true;
    }) << "headline" << false << QRectF(96, 922, 1728, 104);
    // With the headline collapsed the caption gets the bottom line to itself: 818 + 208 = 1026. It
    // is centred in the frame, (1920 - 1440) / 2 = 240.
    QTest::newRow("the caption sits on the bottom line") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.caption = true;
    }) << "speechCaption" << true << QRectF(240, 818, 1440, 208);
    QTest::newRow("a one-line caption") << Setup([](OnAirState& s) {
        s.caption = true;
        s.captionLines = 1;
    }) << "speechCaption" << true << QRectF(240, 880, 1440, 146);
    // The hidden card keeps the place it would have without the caption, ending 16 above the
    // bottom line: 850 + 160 = 1010.
    QTest::newRow("a caption hides the comment card") << Setup([](OnAirState& s) {
        s.comment = s.caption = true;
    }) << "commentCard" << false << QRectF(96, 850, 640, 160);
    QTest::newRow("a caption hides the quote") << Setup([](OnAirState& s) { s.quote = s.liveCaption = true; })
                                               << "quote" << false << QRectF(96, 128, 1728, 874);
    QTest::newRow("a speech caption hides the live caption") << Setup([](OnAirState& s) {
        s.caption = s.liveCaption = true;
    }) << "liveCaption" << false << QRectF(240, 890, 1440, 136);
    QTest::newRow("a quote that hides the headline") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.quote = s.quoteHidesHeadline = true;
    }) << "headline" << false << QRectF(96, 922, 1728, 104);
    // The area begins at 128 and ends 24 above the headline's top: 922 - 24 = 898, a height of
    // 770.
    QTest::newRow("the quote area over the headline") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.quote = true;
    }) << "quote" << true << QRectF(96, 128, 1728, 922 - 24 - 128);
    // The asked size of 900 x 20 is held to at most 640 wide and at least 40 high. The card then
    // ends 16 above the headline, at 906.
    QTest::newRow("a comment card over the headline, clamped") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.comment = true;
        s.commentSize = QSizeF(900, 20);
    }) << "commentCard" << true << QRectF(96, 922 - 16 - 40, 640, 40);
    // The two boxes together span the frame and end at 116 + 712 = 828. The headline starts 12
    // below them, at 840, and is stretched down to the bottom line at 1026, so it is 186 high
    // instead of 104.
    QTest::newRow("a headline below margins boxes") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.claims = {box(QRectF(0, 116, 960, 712), BoxStyle::Margins), box(QRectF(960, 116, 960, 712), BoxStyle::Margins)};
    }) << "headline" << true << QRectF(96, 840, 1728, 186);
    // This box covers 96 to 1056 and not the whole width, so the headline keeps its normal height
    // and place.
    QTest::newRow("margins narrower than the frame") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.claims = {box(QRectF(96, 116, 960, 712), BoxStyle::Margins)};
    }) << "headline" << true << QRectF(96, 922, 1728, 104);
    // The headline stops 24 before the window's left edge: 1344 - 24 = 1320, and 1320 - 96 = 1224.
    QTest::newRow("shrink: the headline ends before the window") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.sign = signOn();
    }) << "headline" << true << QRectF(96, 922, 1224, 104);
    QTest::newRow("shrink: the window") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.sign = signOn();
    }) << "sign" << true << QRectF(1344, 756, 480, 270);
    QTest::newRow("above: the headline keeps its width") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.sign = signOn(SignMode::Above);
    }) << "headline" << true << QRectF(96, 922, 1728, 104);
    // The window's lower edge is 16 above the headline's top: 922 - 16 = 906.
    QTest::newRow("above: the window stands on the headline") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.sign = signOn(SignMode::Above);
    }) << "sign" << true << QRectF(1344, 906 - 270, 480, 270);
    // The size is a share of the frame's area: a circle 576 across covers about 260,600 square
    // pixels, close to an eighth of 1920 x 1080 (259,200). It keeps the right edge at 1824 and
    // stands on the bottom line.
    QTest::newRow("a circle, an eighth") << Setup([](OnAirState& s) {
        s.sign = signOn();
        s.sign.shape = SignShape::Circle;
        s.sign.size = SignSize::Eighth;
    }) << "sign" << true << QRectF(1824 - 576, 1026 - 576, 576, 576);
    // A custom window may leave the margins but not the frame: 1920 - 1700 = 220 wide and 1080 -
    // 900 = 180 high.
    QTest::newRow("a custom window is clipped to the frame") << Setup([](OnAirState& s) {
        s.sign = customSign(QRectF(1700, 900, 400, 300));
    }) << "sign" << true << QRectF(1700, 900, 220, 180);
    QTest::newRow("an off window keeps its place") << Setup([](OnAirState& s) {
        s.sign.on = false;
        s.ticker = true;
    }) << "sign" << false << QRectF(1344, 1012 - 270, 480, 270);
    // The window would overlap the centred caption, so the caption moves to the left margin and
    // ends 24 before the window: 1400 - 24 - 96 = 1280.
    QTest::newRow("the speech caption beside a window at 1400") << Setup([](OnAirState& s) {
        s.caption = true;
        s.sign = customSign(QRectF(1400, 650, 424, 300));
    }) << "speechCaption" << true << QRectF(96, 818, 1280, 208);
    QTest::newRow("the live caption beside a window at 1400") << Setup([](OnAirState& s) {
        s.liveCaption = true;
        s.sign = customSign(QRectF(1400, 650, 424, 300));
    }) << "liveCaption" << true << QRectF(96, 890, 1280, 136);
    // The space beside the window is 250 - 24 - 96 = 130. The caption does not go below 200, so it
    // reaches 296 and runs under the window.
    QTest::newRow("a narrow gap keeps 200") << Setup([](OnAirState& s) {
        s.caption = true;
        s.sign = customSign(QRectF(250, 650, 424, 300));
    }) << "speechCaption" << true << QRectF(96, 818, 200, 208);
    // The space from 96 to 1576 is 1480 wide, more than the caption's 1440. The 40 left over are
    // split evenly, which puts the caption at 96 + 20 = 116.
    QTest::newRow("a wide gap centres the caption") << Setup([](OnAirState& s) {
        s.caption = true;
        s.sign = customSign(QRectF(1600, 650, 224, 300));
    }) << "speechCaption" << true << QRectF(116, 818, 1440, 208);
    // The centred caption ends at 240 + 1440 = 1680, exactly where the window begins. Touching is
    // not overlapping, so the caption stays.
    QTest::newRow("a window at 1680 leaves the speech caption") << Setup([](OnAirState& s) {
        s.caption = true;
        s.sign = customSign(QRectF(1680, 650, 200, 300));
    }) << "speechCaption" << true << QRectF(240, 818, 1440, 208);
    QTest::newRow("a window at 1680 leaves the live caption") << Setup([](OnAirState& s) {
        s.liveCaption = true;
        s.sign = customSign(QRectF(1680, 650, 200, 300));
    }) << "liveCaption" << true << QRectF(240, 890, 1440, 136);
    // The window's top is the nearer limit here: 756 - 16 = 740, which gives a height of 612.
    QTest::newRow("the quote ends above the window") << Setup([](OnAirState& s) {
        s.quote = true;
        s.sign = signOn();
    }) << "quote" << true << QRectF(96, 128, 1728, 756 - 16 - 128);
    // The smallest width is 24, and the bug stays aligned to the right margin: 1824 - 24 = 1800.
    QTest::newRow("the channel bug, clamped") << Setup([](OnAirState& s) {
        s.channelBug = true;
        s.channelBugWidth = 10;
    }) << "channelBug" << true << QRectF(1800, 54, 24, 72);
    QTest::newRow("the programme bug, clamped") << Setup([](OnAirState& s) {
        s.programmeBug = true;
        s.programmeBugWidth = 500;
    }) << "programmeBug" << true << QRectF(96, 54, 240, 56);
    // No width is set for either bug, so the limits 308 and 1640 depend on the state's default bug
    // widths; changing those defaults moves this row.
    QTest::newRow("the topic between both bugs") << Setup([](OnAirState& s) {
        s.programmeBug = s.topicTag = s.channelBug = true;
    }) << "topicTag" << true << QRectF(308, 58, 1332, 48);
    QTest::newRow("a topic of its own width") << Setup([](OnAirState& s) {
        s.topicTag = true;
        s.topicWidth = 400;
    }) << "topicTag" << true << QRectF(96, 58, 400, 48);
    // The label sits 12 below the channel bug: 54 + 72 + 12 = 138. Without the bug it moves up to
    // 54, as the next row shows, where its width is also raised from 12 to the smallest, 40.
    QTest::newRow("the source label under the channel bug") << Setup([](OnAirState& s) {
        s.channelBug = s.sourceLabel = true;
    }) << "sourceLabel" << true << QRectF(1584, 138, 240, 40);
    QTest::newRow("a narrow source label at the top") << Setup([](OnAirState& s) {
        s.sourceLabel = true;
        s.sourceLabelWidth = 12;
    }) << "sourceLabel" << true << QRectF(1784, 54, 40, 40);
}

void NewsCoordinatorTest::regions()
{
    QFETCH(Setup, setup);
    QFETCH(QString, region);
    OnAirState state;
    setup(state);
    const Region& found = named(coordinate(state), region);
    QTEST(found.visible, "visible");
    QTEST(found.rect, "rect");
    QCOMPARE(found.opacity, found.visible ? 1.0 : 0.0);
}

void NewsCoordinatorTest::signCutouts()
{
    // Shrink beside a bottom headline: the window in the headline's cut-outs.
    OnAirState state;
    state.headline = 1;
    state.sign = signOn();
    RegionMap map = coordinate(state);
    // The headline already ends before the window in this mode, but the window is still listed as
    // a cut-out.
    QCOMPARE(map.headline.cutouts, (QList<QRectF>{QRectF(1344, 756, 480, 270)}));
    QCOMPARE(map.signRadius, 0.0);
    QVERIFY(!map.signCircle);

    // Above: none.
    state.sign.mode = SignMode::Above;
    QVERIFY(coordinate(state).headline.cutouts.isEmpty());

    // An attached headline the window stands in.
    state.headlinePlacement = HeadlinePlacement::Attached;
    // customSign() brings the mode back to Shrink, replacing the Above set a few lines earlier.
    state.sign = customSign(QRectF(1500, 800, 300, 200));
    map = coordinate(state);
    QCOMPARE(map.headline.cutouts, (QList<QRectF>{QRectF(1500, 800, 300, 200)}));

    // Captions and the quote take the window wherever it is.
    state = OnAirState();
    state.caption = true;
    state.sign = signOn();
    state.sign.shape = SignShape::Circle;
    map = coordinate(state);
    // The default circle is 408 across, about the same area as the 480 x 270 rectangle. Right edge
    // 1824 and lower edge 1026 give x = 1416 and y = 618, and the radius below is half of 408.
    QCOMPARE(map.speechCaption.cutouts, (QList<QRectF>{QRectF(1416, 618, 408, 408)}));
    QVERIFY(map.signCircle);
    QCOMPARE(map.signRadius, 204.0);
    state.caption = false;
    state.quote = true;
    QCOMPARE(coordinate(state).quote.cutouts.size(), 1);
    // A sign window whose input is gone is simply off.
    state.sign.on = false;
    map = coordinate(state);
    QVERIFY(map.quote.cutouts.isEmpty());
    QVERIFY(!map.sign.visible);
}

void NewsCoordinatorTest::claims()
{
    // A full-frame name tag that meets the sign window moves 16 above it,
    // then 16 above the comment card it meets there.
    OnAirState state;
    Claim tag = box(QRectF(0, 0, 1920, 1080));
    tag.nameTag = true;
    tag.nameTagWidth = 420;
    state.claims = {tag};
    RegionMap map = coordinate(state);
    // The tag is 420 wide as asked, at the left margin, and ends 16 above the bottom line: 1026 -
    // 16 - 60 = 950.
    QCOMPARE(map.nameTags.first().rect, QRectF(96, 950, 420, 60));
    state.sign = customSign(QRectF(100, 900, 400, 200));
    map = coordinate(state);
    // The window begins at 900, so the tag rises to 900 - 16 - 60 = 824. It no longer meets the
    // window but still lists it as a cut-out, clipped to the frame (180 high, not 200).
    QCOMPARE(map.nameTags.first().rect, QRectF(96, 824, 420, 60));
    QCOMPARE(map.nameTags.first().cutouts, (QList<QRectF>{QRectF(100, 900, 400, 180)}));
    state.comment = true;
    map = coordinate(state);
    QCOMPARE(map.commentCard.rect, QRectF(96, 850, 640, 160));
    // After avoiding the window the tag covers 824 to 884 and meets the card at 850, so it rises
    // again to 850 - 16 - 60 = 774. The window has to be handled before the card to end up here.
    QCOMPARE(map.nameTags.first().rect, QRectF(96, 774, 420, 60));
    // Captions and a quote hide name tags.
    state.quote = true;
    QVERIFY(!coordinate(state).nameTags.first().visible);

    // A card box: inside its corner, as wide as the box less 32; a tall tag.
    state = OnAirState();
    Claim card = box(QRectF(960, 100, 300, 400), BoxStyle::Card);
    card.nameTag = card.tallNameTag = card.sourceLabel = card.textBox = true;
    card.sourceLabelWidth = 120;
    Claim margins = box(QRectF(0, 100, 900, 1000), BoxStyle::Margins);
    margins.nameTag = true;
    state.claims = {card, margins};
    state.headline = 1;
    map = coordinate(state);
    // The map's lists run parallel to the claims: index 1 below is the margins box, which has
    // entries for a label and a text box although it asked for neither. Those entries are just
    // invisible.
    QCOMPARE(map.nameTags.size(), 2);
    // The tag starts 16 inside the card (960 + 16) and ends 16 above its lower edge (396 + 88 =
    // 484, the card ends at 500). Its width of 252 is 48 less than the card's 300.
    QCOMPARE(map.nameTags.at(0).rect, QRectF(976, 396, 252, 88));
    QCOMPARE(map.nameTags.at(0).layer, 3);
    // The label ends 16 inside the card's right edge: 1260 - 16 - 120 = 1124. 16 below the card's
    // top would be 116, so the lower limit of 138 applies.
    QCOMPARE(map.sourceLabels.at(0).rect, QRectF(1124, 138, 120, 40)); // below the top band
    QVERIFY(map.sourceLabels.at(0).visible);
    QVERIFY(!map.sourceLabels.at(1).visible);
    QCOMPARE(map.textBoxes.at(0).rect, card.rect);
    QVERIFY(!map.textBoxes.at(1).visible);
    // Margins: the tag rests 12 above the headline that stands at the bottom.
    QCOMPARE(map.nameTags.at(1).rect, QRectF(96, 922 - 12 - 60, 852, 60));

    // A text box ends 16 above the sign window that overlaps it.
    state = OnAirState();
    card.rect = QRectF(1200, 300, 600, 700);
    state.claims = {card};
    state.sign = signOn();
    map = coordinate(state);
    // The window's top is at 756, so the box ends at 740 and keeps 440 of its 700 pixels.
    QCOMPARE(map.textBoxes.first().rect, QRectF(1200, 300, 600, 440));
    QCOMPARE(map.textBoxes.first().cutouts.size(), 1);
    // A window above the box leaves it no height.
    state.sign = customSign(QRectF(1300, 100, 400, 150));
    // Ending 16 above this window would mean 84, higher than the box's own top at 300. The height
    // stops at zero instead of turning negative.
    QCOMPARE(coordinate(state).textBoxes.first().rect.height(), 0.0);
}

void NewsCoordinatorTest::occupied_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QList<QRectF>>("occupied");
    // The result is bands, not single regions: both bugs merge into one from 54 to 126 that also
    // covers the space between them, and headline and ticker merge into one from 908 to 1080
    // across the frame.
    QTest::newRow("top and bottom bands") << Setup([](OnAirState& s) {
        s.programmeBug = s.channelBug = true;
        s.ticker = true;
        s.headline = 1;
    }) << QList<QRectF>{QRectF(96, 54, 1728, 72), QRectF(0, 908, 1920, 172)};
    // The ticker ends at 1041, but the band runs on to the frame's edge: 829 + 251 = 1080.
    QTest::newRow("an attached headline to the bottom edge") << Setup([](OnAirState& s) {
        s.ticker = s.tickerAttached = true;
        s.tickerRow = AttachRow::A;
        s.headline = 1;
        s.headlinePlacement = HeadlinePlacement::Attached;
        s.headlineRow = AttachRow::A;
    }) << QList<QRectF>{QRectF(0, 829, 1920, 251)};
    QTest::newRow("a tag headline in the top band") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.headlinePlacement = HeadlinePlacement::Tag;
    }) << QList<QRectF>{QRectF(96, 122, 1728, 64)};
    // The sign window stays apart from the headline's band, and the list is compared in order, so
    // the window has to come after it.
    QTest::newRow("the sign window last") << Setup([](OnAirState& s) {
        s.headline = 1;
        s.sign = signOn();
    }) << QList<QRectF>{QRectF(96, 922, 1224, 104), QRectF(1344, 756, 480, 270)};
}

void NewsCoordinatorTest::occupied()
{
    QFETCH(Setup, setup);
    OnAirState state;
    setup(state);
    QTEST(coordinate(state).occupied, "occupied");
}

void NewsCoordinatorTest::placeholders()
{
    QCOMPARE(placeholderNames(),
             (QStringList{"headline1", "headline2", "caption1", "caption2", "livecaption", "ticker", "nametag",
                          "comment", "quote", "topic", "bug", "breaking"}));
    OnAirState state;
    // Names are trimmed and compared without regard to case, and the unknown "foo" is skipped
    // without disturbing the rest. The digit is a line count: "headline2" gives two lines,
    // "caption1" one.
    addPlaceholderClaims({QStringLiteral(" Ticker "), QStringLiteral("foo"), QStringLiteral("NAMETAG"),
                          QStringLiteral("caption1"), QStringLiteral("headline2"), QStringLiteral("topic"),
                          QStringLiteral("bug"), QStringLiteral("breaking")},
                         state);
    QVERIFY(state.ticker);
    QCOMPARE(state.headline, 2);
    QVERIFY(state.caption);
    QCOMPARE(state.captionLines, 1);
    QVERIFY(state.programmeBug && state.topicTag && state.channelBug && state.breaking);
    QVERIFY(!state.quote && !state.comment && !state.liveCaption);
    QCOMPARE(state.claims.size(), 1);
    const Claim& tag = state.claims.first();
    QCOMPARE(tag.rect, QRectF(0, 0, 1920, 1080));
    QVERIFY(tag.nameTag && !tag.tallNameTag && !tag.textBox && !tag.sourceLabel);
    QCOMPARE(tag.nameTagWidth, 420.0);
    QCOMPARE(tag.role, BoxRole::Person);
    QCOMPARE(tag.style, BoxStyle::Bleed);
    const RegionMap map = coordinate(state);
    QVERIFY(map.breaking);
    QVERIFY(!map.nameTags.first().visible); // the caption hides it
    // Pages still to come keep the map unsettled even though no quote is showing in this state.
    state.quoteMorePages = true;
    QVERIFY(!coordinate(state).settled);
}

void NewsCoordinatorTest::boxLabels_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<double>("width");
    QTest::addColumn<QRectF>("label");
    // The label ends 16 inside the box's right edge (960 - 16 - 200 = 744). Its top is 16 below
    // the box's top but not above 138, which keeps it clear of the top band; the next box starts
    // at 540, so there 556 applies.
    QTest::newRow("a box at the top") << QRectF(0, 0, 960, 540) << 200.0 << QRectF(744, 138, 200, 40);
    QTest::newRow("a lower box") << QRectF(0, 540, 960, 540) << 200.0 << QRectF(744, 556, 200, 40);
    // 16 inside this box would be 1904, beyond the margin, so the label ends at 1824. A width of 0
    // is raised to 1, which puts its left edge at 1823.
    QTest::newRow("the right margin") << QRectF(960, 540, 960, 540) << 0.0 << QRectF(1823, 556, 1, 40);
}

void NewsCoordinatorTest::boxLabels()
{
    // This local hides the helper function box() inside the test.
    QFETCH(QRectF, box);
    QFETCH(double, width);
    QTEST(boxLabelRect(box, width), "label");
}

void NewsCoordinatorTest::directorShowsTheFirstTargetAtOnce()
{
    GraphicsDirector director;
    QVERIFY(!director.hasTarget());
    OnAirState state;
    state.ticker = true;
    const RegionMap map = coordinate(state);
    // With nothing shown before there is nothing to move from, so the map stands at once. The
    // negative move time is stored as 0, as moveMs() shows below.
    director.setTarget(map, 5000, -10, 160);
    QVERIFY(director.hasTarget());
    QVERIFY(!director.animating());
    QCOMPARE(director.current(), map);
    QCOMPARE(director.moveMs(), 0);
    QVERIFY(!director.update(5100));
}

void NewsCoordinatorTest::directorMovesAndFades()
{
    OnAirState state;
    state.headline = 1;
    state.comment = true;
    GraphicsDirector director;
    director.setTarget(coordinate(state), 0, 280, 160);
    // The ticker comes: the headline and the comment card move up, the
    // ticker fades in, the comment card goes.
    state.ticker = true;
    state.comment = false;
    const RegionMap target = coordinate(state);
    director.setTarget(target, 1000, 280, 160);
    QVERIFY(director.animating());
    // Setting a target does not move anything by itself: the first step still shows the old
    // picture, and update() advances it.
    QCOMPARE(director.current().headline.rect, QRectF(96, 922, 1728, 104)); // t = 0
    QCOMPARE(director.current().ticker.opacity, 0.0);
    // 140 of the 280 ms for moves have passed, so t is 0.5 for positions.
    QVERIFY(director.update(1140));
    const RegionMap& half = director.current();
    QCOMPARE(half.headline.rect.y(), 922 + (908 - 922) * ease(Ease::InOut, 0.5));
    QCOMPARE(half.bottomLine, 1026 + (1012 - 1026) * ease(Ease::InOut, 0.5));
    QVERIFY(half.ticker.visible);
    QCOMPARE(half.ticker.rect, target.ticker.rect); // fades in where it will stand
    // The two fades run at different lengths: a region that comes takes the move time (140 / 280),
    // one that goes takes the shorter fade time (140 / 160, below).
    QCOMPARE(half.ticker.opacity, ease(Ease::Out, 0.5));
    QVERIFY(half.commentCard.visible); // fades out where it stood
    QCOMPARE(half.commentCard.rect, QRectF(96, 922 - 16 - 160, 640, 160));
    QCOMPARE(half.commentCard.opacity, 1.0 - ease(Ease::In, 140.0 / 160.0));
    // The fade time ends here, but the move lasts until 1280, so update() still reports a change.
    QVERIFY(director.update(1160));
    QVERIFY(!director.current().commentCard.visible); // the fade is over, where it stood
    QCOMPARE(director.current().commentCard.rect, QRectF(96, 922 - 16 - 160, 640, 160));
    // Interrupted: the next movement starts from where it stands.
    state.ticker = false;
    const RegionMap back = coordinate(state);
    const double standing = director.current().headline.rect.y();
    director.setTarget(back, 1200, 280, 160);
    // The start is the position of the last update(), at 1160; the 40 ms up to this call are not
    // made up for, so the picture does not jump.
    QCOMPARE(director.current().headline.rect.y(), standing);
    QVERIFY(director.update(1479));
    QVERIFY(director.update(1480)); // the landing step is a move
    QCOMPARE(director.current(), back);
    QVERIFY(!director.animating());
    QVERIFY(!director.update(1500));
    // Snap ends a movement at once.
    director.setTarget(target, 2000, 280, 160);
    director.snap();
    // Reached without an update() call, and the update() that follows has nothing left to do.
    QCOMPARE(director.current(), target);
    QVERIFY(!director.update(2100));
}

void NewsCoordinatorTest::directorKeepsAnEqualTarget()
{
    OnAirState state;
    GraphicsDirector director;
    director.setTarget(coordinate(state), 0, 280, 160);
    state.headline = 1;
    const RegionMap target = coordinate(state);
    director.setTarget(target, 100, 280, 160);
    QVERIFY(director.update(200));
    const RegionMap moving = director.current();
    // A caller may therefore pass the same target on each tick. A restart here would run until
    // 1250 instead of ending at 380 (100 + 280).
    director.setTarget(target, 250, 1000, 1000); // equal: not restarted, durations kept
    QCOMPARE(director.moveMs(), 280);
    QVERIFY(director.update(380));
    QCOMPARE(director.current(), target);
    QVERIFY(!director.update(400));
    // Shows that the picture at 200 really was between the two maps, so the checks above did not
    // pass on a target reached at once.
    QVERIFY(moving != target);
}

void NewsCoordinatorTest::directorListsOfAnotherLength()
{
    OnAirState state;
    GraphicsDirector director;
    director.setTarget(coordinate(state), 0, 280, 160);
    Claim tag = box(QRectF(0, 0, 960, 1080));
    tag.nameTag = true;
    state.claims = {tag};
    const RegionMap target = coordinate(state);
    director.setTarget(target, 10, 280, 160);
    // The list switches at once, without movement.
    QCOMPARE(director.current().nameTags, target.nameTags);
    // Same lengths step together: the tag glides to its new box.
    tag.rect = QRectF(960, 0, 960, 1080);
    state.claims = {tag};
    const RegionMap moved = coordinate(state);
    // Ends the movement begun at 10 (10 + 280 = 290), so the next one starts from a picture at
    // rest.
    director.update(290);
    director.setTarget(moved, 300, 280, 160);
    QVERIFY(director.update(440));
    // In the left half the tag is held at the margin, 96; in the right half it stands 24 inside
    // its box, 960 + 24 = 984. At 440 half of the 280 ms have passed.
    QCOMPARE(director.current().nameTags.first().rect.x(), 96 + (984 - 96) * ease(Ease::InOut, 0.5));
}

// No application object is needed: coordinate() is called directly, and the director gets its
// times as arguments instead of reading a clock or running a timer.
QTEST_APPLESS_MAIN(NewsCoordinatorTest)
#include "tst_newscoordinator.moc"
