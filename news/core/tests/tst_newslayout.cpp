// The multi-box layout model: ids and lookups of the records, the presets'
// rectangles in every style, boxes and new layouts, size targets, box
// positions and layer templates, the layout JSON with each of its refusals,
// box pairing, name tags on measurers of our own and on the news font, and
// the claims of a layout input.
#include "engine/model/inputitem.h"
#include "i18n/fonts.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/text/textmeasure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tolv;
using namespace tolv::news;

using Rects = QList<QRectF>;
using Keys = QList<PairKey>;
using Ints = QList<int>;
using Edit = std::function<void(LayoutSettings&)>;
// Lets a std::function be the type of a test table column, so that a row can carry code. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Edit)

namespace {

QJsonObject object(const char* text)
{
    // Text that does not parse gives an empty object rather than an error. A typing mistake in a
    // row's JSON therefore shows up as an unknown preset, not as a parse failure.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Widths per text: a known text is `unit` pixels wide per pixel of type
// size; any other text is one em per code unit.
class TableMeasurer final : public TextMeasurer {
public:
    // Width per pixel of type size, so one entry serves all sizes: a text 300 wide at 24 is stored
    // as 12.5 and measures 250 at 20 and 275 at 22.
    QHash<QString, double> unit;
    double advance(QStringView text, int pixelSize, int, double) const override
    {
        // A text missing from the table is as wide as its number of UTF-16 code units times the
        // size: "Sh" at 24 is 48. Weight and letter spacing are ignored, which keeps the expected
        // widths easy to work out by hand.
        const auto it = unit.constFind(text.toString());
        return it == unit.cend() ? double(text.size()) * pixelSize : *it * pixelSize;
    }
};

// A text of that width at that size.
void give(TableMeasurer& m, const QString& text, double width, int size)
{
    m.unit.insert(text, width / size);
}

} // namespace

// Several slots share their name with the function they test. Inside the class the plain name
// finds the slot, so those calls are written with tolv::news:: in front. Keep that when adding a
// test of this kind.
class NewsLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void idsAndParsing();
    void boxLookups();
    void equalityIgnoresBoxStates();
    void presetLookups();
    void parseStyleValue_data();
    void parseStyleValue();
    void presetRects_data();
    void presetRects();
    void boxesAndNewLayouts();
    void sizeTarget_data();
    void sizeTarget();
    void boxPosition_data();
    void boxPosition();
    void presetTemplate();
    void layoutFromJsonReads_data();
    void layoutFromJsonReads();
    void layoutBoxesRead();
    void layoutFromJsonRefuses_data();
    void layoutFromJsonRefuses();
    void layoutJsonRoundTrip();
    void pairBoxes_data();
    void pairBoxes();
    void layoutNameTag_data();
    void layoutNameTag();
    void nameTagOnTheNewsFont();
    void layoutClaims();
};

void NewsLayoutTest::idsAndParsing()
{
    BoxStyle style = BoxStyle::Bleed;
    // Parsing ignores case and surrounding blanks but wants the whole word: "margin" is refused,
    // and the output keeps its former value.
    QVERIFY(parseBoxStyle(QStringLiteral(" Margins "), &style));
    QCOMPARE(style, BoxStyle::Margins);
    QVERIFY(!parseBoxStyle(QStringLiteral("margin"), &style));
    QCOMPARE(style, BoxStyle::Margins);
    // A number outside the enum still gives a usable id, the fallback of its type: "bleed" here,
    // "MCU" for framing and "none" for the background.
    QCOMPARE(boxStyleId(BoxStyle(7)), QStringLiteral("bleed"));
    QCOMPARE(framingId(LayoutFraming(3)), QStringLiteral("MCU"));

    LayoutFraming framing = LayoutFraming::MCU;
    QVERIFY(parseFraming(QStringLiteral("cu"), &framing));
    QCOMPARE(framing, LayoutFraming::CU);
    LayoutBackground background = LayoutBackground::None;
    QVERIFY(parseBackground(QStringLiteral("SOLID"), &background));
    QCOMPARE(background, LayoutBackground::Solid);
    QVERIFY(!parseBackground(QStringLiteral("colour"), &background));
    BoxRole role = BoxRole::Person;
    QVERIFY(parseBoxRole(QStringLiteral("remote"), &role));
    QCOMPARE(boxRoleId(role), QStringLiteral("remote"));
    MarginsProfile profile = MarginsProfile::Auto;
    // Empty text is refused and does not stand for auto, so a caller has to treat a missing value
    // itself.
    QVERIFY(!parseMarginsProfile(QString(), &profile));
    QVERIFY(parseMarginsProfile(QStringLiteral("Tall"), &profile));
    QCOMPARE(marginsProfileId(profile), QStringLiteral("tall"));
    NameTagRule rule = NameTagRule::Auto;
    QVERIFY(parseNameTagRule(QStringLiteral("timed"), &rule));
    QCOMPARE(nameTagRuleId(rule), QStringLiteral("timed"));
    QCOMPARE(backgroundId(LayoutBackground(-1)), QStringLiteral("none"));

    QVERIFY(validGap(0) && validGap(4) && validGap(8) && validGap(16));
    QVERIFY(!validGap(12) && !validGap(-4));
    // The head heights are shares of the 764 pixels between y 128 and y 892, the height of the
    // frame in the size target rows: 0.3 x 764 = 229.2, 0.22 x 764 = 168.08 and 0.4 x 764 = 305.6.
    QCOMPARE(framingHead(LayoutFraming::MCU), 229.2);
    QCOMPARE(framingHead(LayoutFraming::MS), 168.08);
    QCOMPARE(framingHead(LayoutFraming::CU), 305.6);
}

void NewsLayoutTest::boxLookups()
{
    LayoutBox box;
    // A new box looks at the face point, halfway across and 403 pixels down in a picture of 1080.
    // Centre ignores the stored point, and Custom uses it but holds each coordinate between 0 and
    // 1, so (-0.2, 1.4) becomes (0, 1).
    QCOMPARE(box.focusIn(), QPointF(0.5, 403.0 / 1080.0));
    box.focus = BoxFocus::Centre;
    QCOMPARE(box.focusIn(), QPointF(0.5, 0.5));
    box.focus = BoxFocus::Custom;
    box.focusPoint = QPointF(-0.2, 1.4);
    QCOMPARE(box.focusIn(), QPointF(0.0, 1.0));

    // Person, material, person, material.
    LayoutSettings layout;
    for (BoxRole role : {BoxRole::Person, BoxRole::Material, BoxRole::Remote, BoxRole::Material}) {
        LayoutBox b;
        b.role = role;
        layout.boxes.append(b);
    }
    // The cast index counts a box within its own group. Person and remote boxes count together,
    // material boxes separately, so box 2 is the second of the people and box 3 the second of the
    // material; both get index 1.
    QCOMPARE(boxCastIndex(layout.boxes, 0), 0);
    QCOMPARE(boxCastIndex(layout.boxes, 2), 1);
    QCOMPARE(boxCastIndex(layout.boxes, 3), 1);
    const QUuid a = QUuid::createUuid();
    layout.materialLists = {{}, {a}};
    // Box 3 is material number 1, so it reads entry 1 of the material lists. Reading is forgiving:
    // a missing entry or a box number outside the layout gives an empty list and changes nothing,
    // unlike boxListRef() below.
    QCOMPARE(boxList(layout, 3), QList<QUuid>{a});
    QVERIFY(boxList(layout, 2).isEmpty()); // no entry 1 of the people lists
    QVERIFY(boxList(layout, 4).isEmpty());
    QVERIFY(boxList(layout, -1).isEmpty());
    // The reference extends the outer list up to the box's entry.
    boxListRef(layout, 2).append(a);
    QCOMPARE(layout.peopleLists.size(), 2);
    QVERIFY(layout.peopleLists.at(0).isEmpty());
    QCOMPARE(boxList(layout, 2), QList<QUuid>{a});
    // Box 1 is the first material box, so this goes to entry 0, which already exists, and the
    // outer list does not grow.
    boxListRef(layout, 1).append(a);
    QCOMPARE(layout.materialLists.at(0), QList<QUuid>{a});

    const Rects rects{QRectF(0, 0, 100, 100), QRectF(50, 50, 100, 100)};
    // The point lies in both rectangles and the later one wins, as later boxes lie on top. A point
    // outside all of them gives -1.
    QCOMPARE(boxAt(rects, QPointF(75, 75)), 1);
    QCOMPARE(boxAt(rects, QPointF(10, 10)), 0);
    QCOMPARE(boxAt(rects, QPointF(300, 10)), -1);
    QCOMPARE(boxAt({}, QPointF(0, 0)), -1);
}

void NewsLayoutTest::equalityIgnoresBoxStates()
{
    LayoutSettings a = newLayout(QStringLiteral("t11"));
    LayoutSettings b = a;
    // The box states are left out of the comparison, so two layouts with the same settings stay
    // equal while their tags and labels change. Code that has to notice a change of the states
    // must compare them itself.
    b.boxStates = {BoxState{true, 300.0, true, false, 0.0}};
    QVERIFY(a == b);
    // A difference of 1e-15, as rounding can leave behind, does not count, while 1e-3 does.
    // Without that tolerance a layout could differ from itself after a calculation or a trip
    // through JSON.
    b.boxes[0].focusPoint.ry() += 1e-15;
    QVERIFY(a == b);
    b.boxes[0].focusPoint.ry() += 1e-3;
    QVERIFY(!(a == b));
    // Starts again from the equal copy, so that the one field changed next decides the result.
    b = a;
    b.materialFade = 301;
    QVERIFY(!(a == b));
    b = a;
    b.backgroundColour = QColor(Qt::red);
    QVERIFY(!(a == b));
}

void NewsLayoutTest::presetLookups()
{
    QCOMPARE(layoutPresets().size(), 12);
    // The lookup trims and ignores case but returns the preset with its plain id. An unknown id
    // gives null here, while layoutPresetName() hands the id back, so a display always has some
    // text.
    QVERIFY(layoutPreset(QStringLiteral("PM30 ")));
    QCOMPARE(layoutPreset(QStringLiteral("PM30 "))->id, QStringLiteral("pm30"));
    QVERIFY(!layoutPreset(QStringLiteral("pm50")));
    QCOMPARE(layoutPresetName(QStringLiteral("single")), QStringLiteral("단독"));
    QCOMPARE(layoutPresetName(QStringLiteral("nope")), QStringLiteral("nope"));
    QCOMPARE(layoutPreset(QStringLiteral("remote12"))->speakers, 3);

    // Auto is decided by the preset, tall for t11 and standard for g22. An explicit profile wins
    // over the preset, and an unknown preset counts as standard.
    QCOMPARE(resolvedProfile(QStringLiteral("T11"), MarginsProfile::Auto), MarginsProfile::Tall);
    QCOMPARE(resolvedProfile(QStringLiteral("g22"), MarginsProfile::Auto), MarginsProfile::Standard);
    QCOMPARE(resolvedProfile(QStringLiteral("t11"), MarginsProfile::Standard), MarginsProfile::Standard);
    QCOMPARE(resolvedProfile(QStringLiteral("nope"), MarginsProfile::Auto), MarginsProfile::Standard);
    QVERIFY(styleFits(QStringLiteral("pip"), BoxStyle::Card));
    QVERIFY(!styleFits(QStringLiteral("pip"), BoxStyle::Margins));
    QVERIFY(!styleFits(QStringLiteral("nope"), BoxStyle::Bleed));
    // In the margins style the gap belongs to the preset: 2 for t11 and 4 for t111. The fallback
    // for an unknown id is 4. The gap of the layout plays no part in this style.
    QCOMPARE(marginsGap(QStringLiteral("t11")), 2);
    QCOMPARE(marginsGap(QStringLiteral("t111")), 4);
    QCOMPARE(marginsGap(QStringLiteral("nope")), 4);

    QCOMPARE(presetStyleGroups().size(), 4);
    // The style value joins style and profile with a comma, the form that parseStyleValue() reads
    // back. Card has no profile and so no comma.
    QCOMPARE(presetStyleGroups().at(3).styleValue(), QStringLiteral("margins,tall"));
    QCOMPARE(presetStyleGroups().at(1).styleValue(), QStringLiteral("card"));
    QCOMPARE(presetStyleGroupName(2), QStringLiteral("위아래 여백 · 표준"));
    QVERIFY(presetStyleGroupName(4).isEmpty());
    QCOMPARE(presetStyleGroupPresets(0).size(), 12);
    // Ten of the twelve presets have a margins form. The two left out are single, checked on the
    // next line, and pip, which styleFits() refused above.
    QCOMPARE(presetStyleGroupPresets(2).size(), 10);
    QVERIFY(!presetStyleGroupPresets(2).contains(QStringLiteral("single")));
    QVERIFY(presetStyleGroupPresets(-1).isEmpty());
    // A preset without a margins form falls back to bleed, so single in the margins style is found
    // in group 0 and not in one of the margins groups.
    QCOMPARE(presetStyleGroupOf(QStringLiteral("single"), BoxStyle::Margins, MarginsProfile::Auto), 0);
    QCOMPARE(presetStyleGroupOf(QStringLiteral("t11"), BoxStyle::Margins, MarginsProfile::Auto), 3);
    QCOMPARE(presetStyleGroupOf(QStringLiteral("g22"), BoxStyle::Margins, MarginsProfile::Auto), 2);
    // The profile matters within the margins style alone: card with the tall profile is still the
    // card group.
    QCOMPARE(presetStyleGroupOf(QStringLiteral("g22"), BoxStyle::Card, MarginsProfile::Tall), 1);
    QCOMPARE(presetStyleGroupOf(QStringLiteral("nope"), BoxStyle::Card, MarginsProfile::Auto), -1);
}

void NewsLayoutTest::parseStyleValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<BoxStyle>("style");
    QTest::addColumn<MarginsProfile>("profile");
    // Margins without a profile sets auto. The test starts from standard, so this row proves that
    // the profile is written and not just left alone.
    QTest::newRow("margins") << "margins" << true << BoxStyle::Margins << MarginsProfile::Auto;
    QTest::newRow("margins, tall") << "margins, tall" << true << BoxStyle::Margins << MarginsProfile::Tall;
    // Nothing after the comma is accepted and counts as no profile. For bleed the profile is then
    // left as it was, here the standard the test starts with.
    QTest::newRow("bleed,") << "bleed," << true << BoxStyle::Bleed << MarginsProfile::Standard;
    // The tall profile is a valid word, but not together with card. The value is refused as a
    // whole, and both outputs keep what they held.
    QTest::newRow("card,tall") << "card,tall" << false << BoxStyle::Card << MarginsProfile::Standard;
    QTest::newRow("margins,wide") << "margins,wide" << false << BoxStyle::Card << MarginsProfile::Standard;
    QTest::newRow("stripes") << "stripes" << false << BoxStyle::Card << MarginsProfile::Standard;
}

void NewsLayoutTest::parseStyleValue()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(BoxStyle, style);
    QFETCH(MarginsProfile, profile);
    // Starts from card and standard, which a refusal keeps.
    BoxStyle s = BoxStyle::Card;
    MarginsProfile p = MarginsProfile::Standard;
    QCOMPARE(tolv::news::parseStyleValue(text, &s, &p), ok);
    QCOMPARE(s, style);
    QCOMPARE(p, profile);
}

void NewsLayoutTest::presetRects_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<BoxStyle>("style");
    QTest::addColumn<int>("gap");
    QTest::addColumn<MarginsProfile>("profile");
    QTest::addColumn<Rects>("rects");
    const auto A = MarginsProfile::Auto;
    // The gap is taken off first and the rest shared out: (1920 - 8) / 2 = 956, and the second box
    // starts at 956 + 8 = 964.
    QTest::newRow("t11 bleed") << "t11" << BoxStyle::Bleed << 8 << A
                               << Rects{{0, 0, 956, 1080}, {964, 0, 956, 1080}};
    // Each box is (1920 - 16) / 3 = 634.67 wide. The edges are rounded, not the widths: the second
    // box runs from 642.67 to 1277.33, so from 643 to 1277, which is 634, while its neighbours get
    // 635. That keeps both gaps at 8 and the last edge at 1920.
    QTest::newRow("t111 bleed (642.67 rounded)")
        << "t111" << BoxStyle::Bleed << 8 << A << Rects{{0, 0, 635, 1080}, {643, 0, 634, 1080}, {1285, 0, 635, 1080}};
    // Cards lie in an area of 1728 x 756 at (96, 128). Two columns give (1728 - 8) / 2 = 860 and
    // two rows (756 - 8) / 2 = 374, so the second row starts at 128 + 374 + 8 = 510.
    QTest::newRow("g22 card") << "g22" << BoxStyle::Card << 8 << A
                              << Rects{{96, 128, 860, 374}, {964, 128, 860, 374}, {96, 510, 860, 374},
                                       {964, 510, 860, 374}};
    // The 8 passed in is not used: the preset's own margins gap of 2 gives (1920 - 2) / 2 = 959.
    // The tall band is 788 high and starts at 116; the standard one is 712 high.
    QTest::newRow("t11 margins auto is tall, own gap")
        << "t11" << BoxStyle::Margins << 8 << A << Rects{{0, 116, 959, 788}, {961, 116, 959, 788}};
    // The preset's gap of 4 applies both ways, although 0 is passed in: the right column starts at
    // 768 + 4 = 772, and its two boxes are (712 - 4) / 2 = 354 high, the second one at 116 + 354 +
    // 4 = 474.
    QTest::newRow("remote12 margins") << "remote12" << BoxStyle::Margins << 0 << A
                                      << Rects{{0, 116, 768, 712}, {772, 116, 1148, 354}, {772, 474, 1148, 354}};
    QTest::newRow("pm30 card") << "pm30" << BoxStyle::Card << 8 << A
                               << Rects{{96, 128, 480, 756}, {640, 173, 1184, 666}};
    // single and pip have no margins form, so asking for one returns their bleed rectangles rather
    // than an empty list.
    QTest::newRow("single margins is bleed") << "single" << BoxStyle::Margins << 8 << A << Rects{{0, 0, 1920, 1080}};
    QTest::newRow("pip margins is bleed") << "pip" << BoxStyle::Margins << 8 << A
                                          << Rects{{0, 0, 1920, 1080}, {1248, 128, 576, 324}};
    // This preset has a hand-set list of rectangles for the bleed style. The space between its
    // boxes is 1012 - 956 = 56, whatever gap is asked for.
    QTest::newRow("fixed lists ignore the gap") << "remote11" << BoxStyle::Bleed << 16 << A
                                                << Rects{{0, 0, 956, 1080}, {1012, 278, 812, 457}};
    QTest::newRow("t1111 gap 0") << "t1111" << BoxStyle::Bleed << 0 << A
                                 << Rects{{0, 0, 480, 1080}, {480, 0, 480, 1080}, {960, 0, 480, 1080},
                                          {1440, 0, 480, 1080}};
    QTest::newRow("negative gap counts as 0") << "t11" << BoxStyle::Bleed << -8 << A
                                              << Rects{{0, 0, 960, 1080}, {960, 0, 960, 1080}};
    QTest::newRow("remote11 margins tall") << "remote11" << BoxStyle::Margins << 8 << MarginsProfile::Tall
                                           << Rects{{0, 116, 959, 788}, {961, 116, 959, 788}};
    // The person's share ends at 30 per cent of 1920, which is 576. The gap of 2 comes off the
    // first box, leaving 574, and the material starts exactly at 576. The mp presets mirror this
    // with the material first.
    QTest::newRow("pm30 margins") << "pm30" << BoxStyle::Margins << 8 << A
                                  << Rects{{0, 116, 574, 712}, {576, 116, 1344, 712}};
    QTest::newRow("pm40 margins") << "pm40" << BoxStyle::Margins << 8 << A
                                  << Rects{{0, 116, 766, 712}, {768, 116, 1152, 712}};
    QTest::newRow("mp70 margins") << "mp70" << BoxStyle::Margins << 8 << A
                                  << Rects{{0, 116, 1344, 712}, {1346, 116, 574, 712}};
    // The id is matched without regard to case, here in upper case.
    QTest::newRow("mp60 margins standard") << "MP60" << BoxStyle::Margins << 8 << MarginsProfile::Standard
                                           << Rects{{0, 116, 1152, 712}, {1154, 116, 766, 712}};
    QTest::newRow("mp70 card") << "mp70" << BoxStyle::Card << 8 << A
                               << Rects{{96, 173, 1184, 666}, {1344, 128, 480, 756}};
    QTest::newRow("remote12 bleed") << "remote12" << BoxStyle::Bleed << 8 << A
                                    << Rects{{0, 0, 768, 1080}, {832, 150, 992, 320}, {832, 494, 992, 320}};
    // An unknown id gives an empty list, not the rectangles of a fallback preset. newLayout()
    // below does fall back, so the two must not be mixed up.
    QTest::newRow("unknown") << "t22" << BoxStyle::Bleed << 8 << A << Rects{};
}

void NewsLayoutTest::presetRects()
{
    QFETCH(QString, id);
    QFETCH(BoxStyle, style);
    QFETCH(int, gap);
    QFETCH(MarginsProfile, profile);
    QFETCH(Rects, rects);
    QCOMPARE(tolv::news::presetRects(id, style, gap, profile), rects);
}

void NewsLayoutTest::boxesAndNewLayouts()
{
    const QList<LayoutBox> boxes = presetBoxes(QStringLiteral("remote12"), BoxStyle::Card, 8, MarginsProfile::Auto);
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes.at(0).role, BoxRole::Person);
    QCOMPARE(boxes.at(0).rect, QRectF(96, 128, 672, 756));
    // The role decides the defaults: a person has a name tag and no border, while a remote box has
    // a border and looks at the face. Material boxes are centred and have no tag.
    QVERIFY(boxes.at(0).nameTag && !boxes.at(0).border);
    QCOMPARE(boxes.at(1).role, BoxRole::Remote);
    QVERIFY(boxes.at(1).border);
    QCOMPARE(boxes.at(1).focus, BoxFocus::Face);
    const QList<LayoutBox> material = presetBoxes(QStringLiteral("mp60"), BoxStyle::Bleed, 8, MarginsProfile::Auto);
    QCOMPARE(material.at(0).role, BoxRole::Material);
    QCOMPARE(material.at(0).focus, BoxFocus::Centre);
    QVERIFY(!material.at(0).nameTag);
    // The focus point keeps its default even though the box is centred, because focusIn() reads it
    // for the custom focus alone.
    QCOMPARE(material.at(0).focusPoint, QPointF(0.5, 403.0 / 1080.0));

    // The stored id is the trimmed, lower-case one. The boxes are filled at once from the default
    // style and gap, which is why the middle one matches the rounded bleed row above.
    const LayoutSettings t111 = newLayout(QStringLiteral(" T111"));
    QCOMPARE(t111.preset, QStringLiteral("t111"));
    QCOMPARE(t111.background, LayoutBackground::Solid);
    QCOMPARE(t111.boxes.size(), 3);
    QCOMPARE(t111.boxes.at(1).rect, QRectF(643, 0, 634, 1080));
    QCOMPARE(t111.style, BoxStyle::Bleed);
    QCOMPARE(t111.gap, 8);
    // An unknown preset becomes pm30, so a new layout has boxes in any case. The id that was asked
    // for is lost; a caller that has to report it must look the preset up first.
    const LayoutSettings unknown = newLayout(QStringLiteral("nothing"));
    QCOMPARE(unknown.preset, QStringLiteral("pm30"));
    QCOMPARE(unknown.background, LayoutBackground::Graphic);
    QCOMPARE(unknown.boxes.size(), 2);
}

void NewsLayoutTest::sizeTarget_data()
{
    QTest::addColumn<BoxRole>("role");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<BoxStyle>("style");
    QTest::addColumn<LayoutFraming>("framing");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("boxRelative");
    QTest::addColumn<double>("faceY");
    QTest::addColumn<double>("faceSize");
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("shift");
    // A box of full height puts the face line at 403, which is 275 below the top of the 764 high
    // frame at y 128. The shift is the look room, 0.06 x 960 = 57.6, and direction 1 marks a box
    // left of the screen's centre, -1 one to the right.
    QTest::newRow("full height, left of centre")
        << BoxRole::Person << QRectF(0, 0, 960, 1080) << BoxStyle::Bleed << LayoutFraming::MCU << 2 << false << 403.0
        << 229.2 << QRectF(0, 128, 960, 764) << 1 << 57.6;
    QTest::newRow("full height, right of centre, close-up")
        << BoxRole::Person << QRectF(964, 0, 956, 1080) << BoxStyle::Bleed << LayoutFraming::CU << 2 << false
        << 403.0 << 305.6 << QRectF(964, 128, 956, 764) << -1 << 57.36;
    // The same box as in the first row, but the only one in the layout. There is nobody to look
    // at, so direction and shift are 0.
    QTest::newRow("alone: no look room") << BoxRole::Person << QRectF(0, 0, 960, 1080) << BoxStyle::Bleed
                                         << LayoutFraming::MCU << 1 << false << 403.0 << 229.2
                                         << QRectF(0, 128, 960, 764) << 0 << 0.0;
    // The centre of this box is at 1000, just 40 pixels from the middle of the screen at 960. That
    // is too near to count as a side, so there is no look room although the layout has three
    // boxes.
    QTest::newRow("near the centre: no look room")
        << BoxRole::Person << QRectF(600, 0, 800, 1080) << BoxStyle::Bleed << LayoutFraming::MCU << 3 << false
        << 403.0 << 229.2 << QRectF(600, 128, 800, 764) << 0 << 0.0;
    // The band replaces the 764 high frame and everything scales by 788 / 764: the face line lies
    // 283.64 below the top of the band, and the head grows from 229.2 to 236.4.
    QTest::newRow("margins band") << BoxRole::Person << QRectF(0, 116, 959, 788) << BoxStyle::Margins
                                  << LayoutFraming::MCU << 2 << false << 116.0 + 788.0 * 275.0 / 764.0
                                  << 229.2 * 788.0 / 764.0 << QRectF(0, 116, 959, 788) << 1 << 57.54;
    // A box-relative target goes by the height of the box: the face sits 0.38 of the way down, and
    // the head takes 0.34 of the height for MCU. Other framings scale by their head height, so MS
    // in the card row gives 0.34 x 374 x 168.08 / 229.2 = 93.25.
    QTest::newRow("remote in the band is box relative")
        << BoxRole::Remote << QRectF(961, 116, 959, 788) << BoxStyle::Margins << LayoutFraming::MCU << 2 << true
        << 116.0 + 0.38 * 788.0 << 229.2 * 0.34 * 788.0 / 229.2 << QRectF(961, 116, 959, 788) << 0 << 0.0;
    QTest::newRow("card") << BoxRole::Person << QRectF(96, 128, 860, 374) << BoxStyle::Card << LayoutFraming::MS << 4
                          << true << 128.0 + 0.38 * 374.0 << 168.08 * 0.34 * 374.0 / 229.2
                          << QRectF(96, 128, 860, 374) << 0 << 0.0;
    QTest::newRow("material, full height") << BoxRole::Material << QRectF(1344, 0, 576, 1080) << BoxStyle::Bleed
                                           << LayoutFraming::MCU << 2 << false << 403.0 << 229.2
                                           << QRectF(1344, 128, 576, 764) << 0 << 0.0;
}

void NewsLayoutTest::sizeTarget()
{
    QFETCH(BoxRole, role);
    QFETCH(QRectF, box);
    QFETCH(BoxStyle, style);
    QFETCH(LayoutFraming, framing);
    QFETCH(int, count);
    const SizeTarget t = tolv::news::sizeTarget(role, box, style, framing, count);
    // Person and remote both count as people, even though a remote box is measured by its own
    // height and gets no look room.
    QCOMPARE(t.personLike, role != BoxRole::Material);
    QTEST(t.boxRelative, "boxRelative");
    QTEST(t.faceY, "faceY");
    QTEST(t.faceSize, "faceSize");
    QTEST(t.frame, "frame");
    QTEST(t.direction, "direction");
    QTEST(t.shift, "shift");
    // The centre is that of the box itself, before any look room. Whoever places the face has to
    // apply direction and shift on top.
    QCOMPARE(t.centreX, box.x() + box.width() / 2.0);
    QCOMPARE(t.box, box);
}

void NewsLayoutTest::boxPosition_data()
{
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<BoxFit>("fit");
    QTest::addColumn<QPointF>("focus");
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("panX");
    QTest::addColumn<double>("panY");
    QTest::addColumn<bool>("crop");
    QTest::addColumn<QRectF>("cropEdges"); // left, top, right, bottom as x, y, w, h
    // The picture has to be 1080 high to cover the box, so the zoom is 1 and it is 1920 wide.
    // Centred on x 480 it runs from -480 to 1440; the box shows 0.25 to 0.75 of it. The pan counts
    // in half frames: 2 x (0.25 - 0.5) = -0.5.
    QTest::newRow("cover, centred") << QRectF(0, 0, 960, 1080) << BoxFit::Cover << QPointF(0.5, 0.5)
                                    << QPointF(480, 540) << 1.0 << -0.5 << 0.0 << true << QRectF(0.25, 0, 0.75, 1);
    // The wanted place would uncover the box; the picture stops at its edge.
    QTest::newRow("cover, held at the edge") << QRectF(0, 0, 960, 1080) << BoxFit::Cover << QPointF(0.0, 0.5)
                                             << QPointF(960, 540) << 1.0 << 0.0 << 0.0 << true
                                             << QRectF(0, 0, 0.5, 1);
    // The width limits the picture: 960 / 1920 = 0.5, so it is 540 high in a box of 1080 and
    // nothing is cut. It is centred on the box, and the target (0, 0) has no effect.
    QTest::newRow("contain, centred") << QRectF(960, 0, 960, 1080) << BoxFit::Contain << QPointF(0.5, 0.5)
                                      << QPointF(0, 0) << 0.5 << 0.5 << 0.0 << false << QRectF(0, 0, 1, 1);
    // A box without an area has no scale to work out. The default position comes back, so no
    // division by zero reaches the zoom.
    QTest::newRow("empty box keeps the default") << QRectF(10, 10, 0, 0) << BoxFit::Cover << QPointF(0.5, 0.5)
                                                 << QPointF(0, 0) << 1.0 << 0.0 << 0.0 << false
                                                 << QRectF(0, 0, 1, 1);
}

void NewsLayoutTest::boxPosition()
{
    QFETCH(QRectF, box);
    QFETCH(BoxFit, fit);
    QFETCH(QPointF, focus);
    QFETCH(QPointF, target);
    QFETCH(double, zoom);
    QFETCH(QRectF, cropEdges);
    const VideoPosition p = tolv::news::boxPosition(box, fit, focus, target);
    QCOMPARE(p.zoomX, zoom);
    QCOMPARE(p.zoomY, zoom);
    QTEST(p.panX, "panX");
    QTEST(p.panY, "panY");
    QTEST(p.crop, "crop");
    // The crop fields hold edges, not sizes, so this QRectF serves as a holder for four numbers.
    // Its width and height are the right and bottom edges.
    QCOMPARE(QRectF(p.cropX1, p.cropY1, p.cropX2, p.cropY2), cropEdges);
    // The picture shows exactly the box (for a box that has an area).
    if (box.width() > 0.0 && fit == BoxFit::Cover)
        QCOMPARE(positionRect(p), box);
}

void NewsLayoutTest::presetTemplate()
{
    // An unknown preset gives a template without positions, which a caller has to check before
    // using it.
    QVERIFY(tolv::news::presetTemplate(QStringLiteral("none"), BoxStyle::Bleed, MarginsProfile::Auto)
                .positions.isEmpty());
    const video::LayerTemplate pm30 =
        tolv::news::presetTemplate(QStringLiteral("PM30"), BoxStyle::Bleed, MarginsProfile::Auto);
    QCOMPARE(pm30.name, QStringLiteral("pm30"));
    QCOMPARE(pm30.positions.size(), 2);
    QCOMPARE(pm30.positions.at(0).first, 1);
    QCOMPARE(pm30.positions.at(1).first, 2);
    // Layer numbers in a template start at 1 and the rectangles at index 0, hence the minus one. A
    // template takes no gap argument; its positions match the rectangles for a gap of 8.
    for (const auto& [number, position] : pm30.positions)
        QCOMPARE(positionRect(position), tolv::news::presetRects(QStringLiteral("pm30"), BoxStyle::Bleed, 8, MarginsProfile::Auto)
                                             .at(number - 1));
    // The person box left of centre: its face point, 0.06 w left of the box
    // centre on the face line 403, where the face of the picture (x 0.5,
    // y 403/1080) goes as near as the box allows.
    const VideoPosition person = pm30.positions.at(0).second;
    QCOMPARE(person.zoomX, 1.0);
    QVERIFY(person.crop);
    // The box is 576 wide, so its centre is at 288 and the face point 34.56 further left, at
    // 253.44. As a share of 1920 that is 0.132, and with the face in the middle of the picture the
    // left edge lies at 0.132 - 0.5 = -0.368. The crop therefore starts at 0.368 and the pan is
    // -0.736.
    const double left = (288.0 - 0.06 * 576.0) / 1920.0 - 0.5; // picture left edge, frame fractions
    QCOMPARE(person.cropX1, -left);
    QCOMPARE(person.panX, 2.0 * (left + 0.5 - 0.5));
    // The material box (centre focus) is centred on its box.
    const VideoPosition material = pm30.positions.at(1).second;
    // 1184 x 666 has the frame's 16:9 shape, so the picture fits the box exactly and nothing is
    // cut at top or bottom.
    QCOMPARE(material.zoomX, 1184.0 / 1920.0);
    QCOMPARE(material.cropY1, 0.0);
    QCOMPARE(material.cropY2, 1.0);
}

void NewsLayoutTest::layoutFromJsonReads_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<Edit>("expected"); // applied to the defaults
    // The background follows the preset when the JSON names none: solid for t11, none for single.
    // The reader does not fill in boxes from the preset; without a "boxes" key the list stays
    // empty.
    QTest::newRow("preset only") << R"({"preset":"T11"})" << Edit([](LayoutSettings& l) {
        l.preset = QStringLiteral("t11");
        l.background = LayoutBackground::Solid;
    });
    // The fraction is dropped before the gap is checked, so 8.5 passes as 8, the default, and
    // needs no edit of its own.
    QTest::newRow("gap 8.5 reads as 8") << R"({"preset":"t11","gap":8.5})" << Edit([](LayoutSettings& l) {
        l.preset = QStringLiteral("t11");
        l.background = LayoutBackground::Solid;
    });
    QTest::newRow("background as text") << R"({"preset":"pm30","background":"blur"})" << Edit([](LayoutSettings& l) {
        l.preset = QStringLiteral("pm30");
        l.background = LayoutBackground::Blur;
    });
    // The alpha part of the colour is thrown away. An empty type keeps the preset's background,
    // and an input that is no key is read as no input; neither is an error.
    QTest::newRow("background colour made opaque")
        << R"({"preset":"pm30","background":{"type":"","colour":"#80ff0000","input":"nokey"}})"
        << Edit([](LayoutSettings& l) {
               l.preset = QStringLiteral("pm30");
               l.backgroundColour = QColor(255, 0, 0);
           });
    // Numbers outside their range are pulled to the nearest limit and not refused. The gap is the
    // exception: it must be one of four values, so 12 is an error in the refusals below.
    QTest::newRow("limits") << R"({"preset":"single","tagSeconds":0,"duration":-5,"materialFade":20000})"
                            << Edit([](LayoutSettings& l) {
                                   l.preset = QStringLiteral("single");
                                   l.background = LayoutBackground::None;
                                   l.tagSeconds = 1;
                                   l.duration = 0;
                                   l.materialFade = 10000;
                               });
    // An unknown "enter" such as "fly" silently keeps the default, whereas an unknown framing or
    // tag rule is refused. The accepted words may differ in case and have blanks around them.
    QTest::newRow("upper limits and fallbacks")
        << R"({"preset":"single","tagSeconds":9999,"enter":"fly","exit":"SLIDE","framing":" ms ","tagRule":"Timed",)"
           R"("nameTags":false,"divider":true,"style":"card","marginsProfile":"tall"})"
        << Edit([](LayoutSettings& l) {
               l.preset = QStringLiteral("single");
               l.background = LayoutBackground::None;
               l.tagSeconds = 600;
               l.exit = LayoutExit::Slide;
               l.framing = LayoutFraming::MS;
               l.tagRule = NameTagRule::Timed;
               l.nameTags = false;
               l.divider = true;
               l.style = BoxStyle::Card;
               l.marginsProfile = MarginsProfile::Tall;
           });
    // With no "nameTag" key the role decides, and a material box gets none. The second test of
    // boxes below shows the other side, a person box that has one.
    QTest::newRow("material box") << R"({"preset":"pm30","boxes":[{"role":"material","rect":[0,0,100,100]}]})"
                                  << Edit([](LayoutSettings& l) {
                                         l.preset = QStringLiteral("pm30");
                                         LayoutBox box;
                                         box.role = BoxRole::Material;
                                         box.rect = QRectF(0, 0, 100, 100);
                                         box.nameTag = false;
                                         l.boxes = {box};
                                     });
    // Empty and unreadable keys stay in the list as null keys. Dropping them would move the third
    // person to the first box, since the position in the list is what ties a key to its box. Keys
    // are read with or without braces.
    QTest::newRow("people keep their positions")
        << R"({"preset":"t111","people":["","nokey","6f1c6a3e-44a2-4d3f-9d0e-6c3f1a2b3c4d"],)"
           R"("peopleLists":[[],["{6f1c6a3e-44a2-4d3f-9d0e-6c3f1a2b3c4d}",""]]})"
        << Edit([](LayoutSettings& l) {
               const QUuid key(QStringLiteral("6f1c6a3e-44a2-4d3f-9d0e-6c3f1a2b3c4d"));
               l.preset = QStringLiteral("t111");
               l.background = LayoutBackground::Solid;
               l.people = {QUuid(), QUuid(), key};
               l.peopleLists = {{}, {key, QUuid()}};
           });
}

void NewsLayoutTest::layoutFromJsonReads()
{
    QFETCH(QString, json);
    QFETCH(Edit, expected);
    LayoutSettings want;
    expected(want);
    LayoutSettings out;
    // A state left over from an earlier layout. Reading must clear it, as it described other
    // boxes. The comparison of layouts ignores the states, so that needs its own check below.
    out.boxStates = {BoxState{true, 1.0, false, false, 0.0}};
    QString error;
    QVERIFY2(layoutFromJson(object(json.toUtf8().constData()), &out, &error), qPrintable(error));
    QCOMPARE(out, want);
    QVERIFY(out.boxStates.isEmpty());
    QCOMPARE(out.backgroundColour, want.backgroundColour);
}

void NewsLayoutTest::layoutBoxesRead()
{
    // A box that is no object reads as an empty one, which has no rect.
    LayoutSettings out;
    QString error;
    QVERIFY(!layoutFromJson(object(R"({"preset":"pm30","boxes":[7]})"), &out, &error));
    QCOMPARE(error, QStringLiteral("A box needs \"rect\": [x, y, w, h] in 1920x1080 pixels."));
    // An entry that is no number counts as 0, so [1, 2, 3, "x"] has no height.
    QVERIFY(!layoutFromJson(object(R"({"preset":"pm30","boxes":[{"rect":[1,2,3,"x"]}]})"), &out, &error));
    QVERIFY(layoutFromJson(object(R"({"preset":"pm30","boxes":[{"rect":[1,2,3,4]},{"rect":[0,0,9,9],)"
                                  R"("fit":"Contain","focus":"custom","focusPoint":[2,-1],"person":" p1",)"
                                  R"("border":true,"nameTag":false,"role":" Remote"}]})"),
                           &out, &error));
    QCOMPARE(out.boxes.size(), 2);
    // The first box gives nothing but a rectangle and so shows the defaults: a person with a name
    // tag. The second sets the rest; its focus point is held to 0..1, the role is trimmed, and the
    // person's id keeps its leading blank.
    QCOMPARE(out.boxes.at(0).role, BoxRole::Person);
    QVERIFY(out.boxes.at(0).nameTag);
    const LayoutBox& b = out.boxes.at(1);
    QCOMPARE(b.role, BoxRole::Remote);
    QCOMPARE(b.fit, BoxFit::Contain);
    QCOMPARE(b.focus, BoxFocus::Custom);
    QCOMPARE(b.focusPoint, QPointF(1.0, 0.0));
    QCOMPARE(b.person, QStringLiteral(" p1"));
    QVERIFY(b.border && !b.nameTag);
}

void NewsLayoutTest::layoutFromJsonRefuses_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    // The message repeats the text as it was given, blank included, hence the two spaces.
    QTest::newRow("preset") << R"({"preset":" t22"})" << "Unknown layout preset:  t22";
    QTest::newRow("no preset") << R"({"gap":8})" << "Unknown layout preset: ";
    QTest::newRow("style") << R"({"preset":"t11","style":"margin"})" << "Layout style must be bleed, card or margins.";
    // A value of the wrong type gets the same message as an unknown word. It is not treated as
    // missing, which would quietly keep the default.
    QTest::newRow("style of another type") << R"({"preset":"t11","style":1})"
                                           << "Layout style must be bleed, card or margins.";
    QTest::newRow("marginsProfile") << R"({"preset":"t11","marginsProfile":"wide"})"
                                    << "marginsProfile must be auto, standard or tall.";
    QTest::newRow("gap 12") << R"({"preset":"t11","gap":12})" << "Layout gap must be 0, 4, 8 or 16.";
    QTest::newRow("background") << R"({"preset":"t11","background":{"type":"video"}})"
                                << "Unknown layout background: video";
    QTest::newRow("framing") << R"({"preset":"t11","framing":"wide"})" << "Framing must be MCU, MS or CU.";
    QTest::newRow("tagRule") << R"({"preset":"t11","tagRule":"never"})" << "tagRule must be auto, always or timed.";
    // The boxes have no rectangles and would each be refused for that. The message about the
    // number shows that the count is checked first.
    QTest::newRow("eleven boxes")
        << R"({"preset":"t11","boxes":[{},{},{},{},{},{},{},{},{},{},{}]})" << "A layout has at most 10 boxes.";
    QTest::newRow("box role") << R"({"preset":"t11","boxes":[{"role":"guest","rect":[0,0,1,1]}]})"
                              << "Box role must be person, material or remote.";
    QTest::newRow("three numbers") << R"({"preset":"t11","boxes":[{"rect":[0,0,100]}]})"
                                   << "A box needs \"rect\": [x, y, w, h] in 1920x1080 pixels.";
    QTest::newRow("no width") << R"({"preset":"t11","boxes":[{"rect":[0,0,0,100]}]})"
                              << "A box needs \"rect\": [x, y, w, h] in 1920x1080 pixels.";
}

void NewsLayoutTest::layoutFromJsonRefuses()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    // Starts from a layout that none of the rows describe, with a box state set. A reader that
    // wrote fields before it met the error would leave a trace here; a refusal has to change
    // nothing at all.
    LayoutSettings out = newLayout(QStringLiteral("g22"));
    out.boxStates = {BoxState{true, 1.0, false, false, 0.0}};
    const LayoutSettings before = out;
    QString error;
    QVERIFY(!layoutFromJson(object(json.toUtf8().constData()), &out, &error));
    QCOMPARE(error, message);
    QCOMPARE(out, before);
    QCOMPARE(out.boxStates, before.boxStates);
    QVERIFY(!layoutFromJson(object(json.toUtf8().constData()), &out, nullptr)); // no error text asked for
}

void NewsLayoutTest::layoutJsonRoundTrip()
{
    // Defaults: the two keys at their defaults are left out, the lists too.
    const LayoutSettings plain = newLayout(QStringLiteral("pm30"));
    const QJsonObject json = layoutToJson(plain);
    QVERIFY(!json.contains(QLatin1String("marginsProfile")));
    QVERIFY(!json.contains(QLatin1String("materialFade")));
    QVERIFY(!json.contains(QLatin1String("peopleLists")));
    QCOMPARE(json.value(QLatin1String("speakers")).toInt(), 1);
    QCOMPARE(json.value(QLatin1String("role")).toString(), QStringLiteral("material"));
    QCOMPARE(json.value(QLatin1String("background")).toObject(), QJsonObject({{"type", "graphic"}}));
    const QJsonObject box = json.value(QLatin1String("boxes")).toArray().at(1).toObject();
    // Slots count from 1. Keys that would say nothing are absent: there is no border, no person
    // and no focus point, as the focus is not custom. The missing name tag is written out as
    // false.
    QCOMPARE(box, QJsonObject({{"slot", 2}, {"role", "material"}, {"rect", QJsonArray{640, 173, 1184, 666}},
                               {"fit", "cover"}, {"focus", "centre"}, {"nameTag", false}}));
    LayoutSettings back;
    QVERIFY(layoutFromJson(json, &back, nullptr));
    QCOMPARE(back, plain);

    // Everything set.
    LayoutSettings full = newLayout(QStringLiteral("remote12"));
    // Everything set from here on moves the layout away from its defaults, so a field that is
    // forgotten in writing or in reading makes the comparison at the end fail. A new field of the
    // layout belongs in this list too.
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    full.style = BoxStyle::Margins;
    full.marginsProfile = MarginsProfile::Tall;
    full.gap = 16;
    full.background = LayoutBackground::Studio;
    full.backgroundInput = a;
    full.backgroundColour = QColor(0x12, 0x34, 0x56);
    full.framing = LayoutFraming::CU;
    full.nameTags = false;
    full.tagRule = NameTagRule::Always;
    full.tagSeconds = 30;
    full.divider = true;
    full.enter = LayoutEnter::Slide;
    full.exit = LayoutExit::Slide;
    full.duration = 1200;
    full.boxes[0].person = QStringLiteral("p1");
    full.boxes[0].focus = BoxFocus::Custom;
    // Quarters are exact in binary, so the trip through JSON cannot change them.
    full.boxes[0].focusPoint = QPointF(0.25, 0.75);
    full.boxes[2].fit = BoxFit::Contain;
    full.people = {a, QUuid(), b};
    full.material = {b};
    full.peopleLists = {{}, {a, b}};
    full.materialLists = {{b}};
    full.materialFade = 450;
    const QJsonObject written = layoutToJson(full);
    QCOMPARE(written.value(QLatin1String("marginsProfile")).toString(), QStringLiteral("tall"));
    QCOMPARE(written.value(QLatin1String("background")).toObject(),
             QJsonObject({{"type", "studio"}, {"input", a.toString(QUuid::WithoutBraces)}, {"colour", "#123456"}}));
    // A place without a person is written as an empty string and read back as a null key, which
    // keeps the later people in their boxes.
    QCOMPARE(written.value(QLatin1String("people")).toArray().at(1).toString(), QString());
    QCOMPARE(written.value(QLatin1String("role")).toString(), QStringLiteral("talk"));
    QCOMPARE(written.value(QLatin1String("speakers")).toInt(), 3);
    back = LayoutSettings();
    QVERIFY(layoutFromJson(written, &back, nullptr));
    QCOMPARE(back, full);
    // Writing the layout that was read gives the same JSON again. This also catches a change that
    // the comparison of layouts ignores.
    QCOMPARE(layoutToJson(back), written);
}

void NewsLayoutTest::pairBoxes_data()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString p1 = QStringLiteral("p1");
    QTest::addColumn<Keys>("from");
    QTest::addColumn<Keys>("to");
    QTest::addColumn<Ints>("pairs");
    // The result has one entry per new box: the index of the old box it continues, or -1 for none.
    // New box 0 shows B, which was in old box 1, and the other way round, so the pairs are {1, 0}.
    QTest::newRow("swapped inputs") << Keys{{a, {}}, {b, {}}} << Keys{{b, {}}, {a, {}}} << Ints{1, 0};
    QTest::newRow("same person, no input") << Keys{{{}, p1}} << Keys{{{}, p1}} << Ints{0};
    // Boxes with neither input nor person pair in order. The third new box finds no blank one left
    // and gets -1.
    QTest::newRow("blank boxes") << Keys{{}, {}} << Keys{{}, {}, {}} << Ints{0, 1, -1};
    // The inputs differ, so the person decides, and the box counts as the same one with a new
    // picture.
    QTest::newRow("other input, same person") << Keys{{a, p1}} << Keys{{b, p1}} << Ints{0};
    // An old box can be continued once. The first new box takes it, and the second, though it
    // shows the same input, starts afresh.
    QTest::newRow("used once") << Keys{{a, {}}} << Keys{{a, {}}, {a, {}}} << Ints{0, -1};
    // The input pass comes first: the later box takes A, the first the blank.
    QTest::newRow("input before blank") << Keys{{a, {}}, {}} << Keys{{}, {a, {}}} << Ints{1, 0};
    QTest::newRow("a blank takes no box with a person") << Keys{{{}, p1}} << Keys{{}} << Ints{-1};
    QTest::newRow("new input") << Keys{{a, {}}} << Keys{{b, {}}} << Ints{-1};
}

void NewsLayoutTest::pairBoxes()
{
    QFETCH(Keys, from);
    QFETCH(Keys, to);
    QFETCH(Ints, pairs);
    QCOMPARE(tolv::news::pairBoxes(from, to), pairs);
}

void NewsLayoutTest::layoutNameTag_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shortTitle");
    QTest::addColumn<double>("maxWidth");
    QTest::addColumn<QList<double>>("widths"); // name at 34 and title at 24 (one em per pixel otherwise)
    QTest::addColumn<int>("nameSize");
    QTest::addColumn<int>("titleSize");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("shortChosen");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("squeezed");
    using W = QList<double>;
    // On one line the parts are 200 + 300 and 62 pixels of fixed space: 48 for the sides and 14
    // between name and title. With 600 allowed, the largest sizes fit and nothing else is tried.
    QTest::newRow("one line") << "Title" << "" << 600.0 << W{200, 300} << 34 << 24 << false << false << 562.0 << 60.0
                              << 1.0 << false;
    // Title 300 at 24 is 250 at 20: 200 + 250 + 62 = 512.
    QTest::newRow("smaller title") << "Title" << "" << 520.0 << W{200, 300} << 34 << 20 << false << false << 512.0
                                   << 60.0 << 1.0 << false;
    // Two lines at 34 / 22: max(200, 275) + 48.
    QTest::newRow("two lines") << "Title" << "" << 400.0 << W{200, 300} << 34 << 22 << true << false << 323.0
                               << 88.0 << 1.0 << false;
    // Two lines at 34 / 22 are 348 wide; at 28 / 22: max(247.1, 275) + 48.
    QTest::newRow("two lines, smaller name") << "Title" << "" << 323.0 << W{300, 300} << 28 << 22 << true << false
                                             << 323.0 << 88.0 << 1.0 << false;
    // The short title "Sh" (one em per code unit): 200 + 48 + 14 + 48.
    QTest::newRow("short title") << "Title" << "Sh" << 320.0 << W{200, 700} << 34 << 24 << false << true << 310.0
                                 << 60.0 << 1.0 << false;
    // A short title that repeats the title could not save any space. The title is 641.67 wide at
    // 22 and the text space 52, so the tag ends at the smallest sizes and the lowest scale, 0.92,
    // and is still too wide.
    QTest::newRow("a short title equal to the title adds nothing")
        << "Title" << "Title" << 100.0 << W{200, 700} << 28 << 22 << true << false << 48.0 + 700.0 * 22.0 / 24.0 * 0.92 << 88.0
        << 0.92 << true;
    // Fits no variant; the last is 500 wide: r = 252 / 452.
    QTest::newRow("squeezed") << "Title" << "" << 300.0 << W{200, 452.0 * 24.0 / 22.0} << 28 << 22 << true << false
                              << 463.84 << 88.0 << 0.92 << true;
    // r = 0.95: drawn at that scale, exactly as wide as allowed.
    QTest::newRow("narrowed") << "Title" << "" << 48.0 + 0.95 * 452.0 << W{200, 452.0 * 24.0 / 22.0} << 28 << 22
                              << true << false << 48.0 + 0.95 * 452.0 << 88.0 << 0.95 << false;
    // At 34 the tag would be 204 + 48 = 252, two more than allowed, so the name drops to 28 and
    // the tag is 216 wide. Without a title the short title is not used either, and the tag stays
    // on one line.
    QTest::newRow("no title: name 28") << "" << "Sh" << 250.0 << W{204, 0} << 28 << 24 << false << false
                                       << 204.0 * 28.0 / 34.0 + 48.0 << 60.0 << 1.0 << false;
}

void NewsLayoutTest::layoutNameTag()
{
    QFETCH(QString, title);
    QFETCH(QString, shortTitle);
    QFETCH(double, maxWidth);
    QFETCH(QList<double>, widths);
    TableMeasurer m;
    const QString name = QStringLiteral("Name");
    // The name is given at 34 and the title at 24, the largest sizes. The measurer scales both
    // down, so one pair of numbers covers all variants that are tried.
    give(m, name, widths.at(0), 34);
    if (!title.isEmpty())
        give(m, title, widths.at(1), 24);
    const NameTagLayout tag = tolv::news::layoutNameTag(name, title, shortTitle, maxWidth, m);
    QCOMPARE(tag.name, name);
    QTEST(tag.nameSize, "nameSize");
    QTEST(tag.titleSize, "titleSize");
    QTEST(tag.stacked, "stacked");
    QTEST(tag.shortTitle, "shortChosen");
    QCOMPARE(tag.title, tag.shortTitle ? shortTitle : title);
    QTEST(tag.width, "width");
    QTEST(tag.height, "height");
    QTEST(tag.scale, "scale");
    QTEST(tag.squeezed, "squeezed");
    // The stored text widths are the measured ones at the chosen sizes, before the scale. Whoever
    // draws the tag has to apply the scale to them; the outer width already includes it.
    QCOMPARE(tag.nameWidth, m.advance(name, tag.nameSize, 700, 0.0));
    QCOMPARE(tag.titleWidth, tag.title.isEmpty() ? 0.0 : m.advance(tag.title, tag.titleSize, 500, 0.0));
}

void NewsLayoutTest::nameTagOnTheNewsFont()
{
    // Nothing to show: an empty one-line tag.
    TableMeasurer table;
    // A short title by itself is no reason for a tag: with name and title empty, the result equals
    // a default one.
    const NameTagLayout empty = tolv::news::layoutNameTag({}, {}, QStringLiteral("x"), 100.0, table);
    QCOMPARE(empty, NameTagLayout());

    // The bundled fonts have to be loaded before the measurer is made, or it might measure with
    // another font. usesFont() confirms that it found the right one.
    QVERIFY(fonts::ensureBundled());
    FontMeasurer font;
    QVERIFY(font.usesFont());
    const QString name = QStringLiteral("김하늘");
    const QString title = QStringLiteral("경제부 기자");
    const NameTagLayout wide = tolv::news::layoutNameTag(name, title, {}, 1000.0, font);
    QVERIFY(!wide.stacked);
    QCOMPARE(wide.nameSize, 34);
    QCOMPARE(wide.width, font.advance(name, 34, 700, 0.0) + font.advance(title, 24, 500, 0.0) + 62.0);
    // Exact widths depend on the font, so the loop checks the rule instead: a tag fits the allowed
    // width, give or take rounding, or says that it is squeezed. The first width is a single pixel
    // too narrow, just enough to rule out the widest form.
    for (double maxWidth : {wide.width - 1.0, 260.0, 200.0, 120.0}) {
        const NameTagLayout tag = tolv::news::layoutNameTag(name, title, QStringLiteral("기자"), maxWidth, font);
        QVERIFY2(tag.squeezed || tag.width <= maxWidth + 0.01, qPrintable(QString::number(maxWidth)));
        QVERIFY(tag.width < wide.width);
    }
}

void NewsLayoutTest::layoutClaims()
{
    InputItem input;
    input.key = QUuid::createUuid();
    input.video.layers[1].input = QUuid::createUuid();
    input.video.layers[5].input = QUuid::createUuid();
    // 480 x 270 has the picture's own shape, so contain fills the rectangle completely and the
    // claim can be compared with it exactly.
    input.video.layers[5].position = tolv::news::boxPosition(QRectF(100, 200, 480, 270), BoxFit::Contain, {}, {});
    QVERIFY(tolv::news::layoutClaims(input).isEmpty()); // no layout

    input.news.layout = newLayout(QStringLiteral("t111"));
    // Set after the boxes were made, so the rectangles stay those of the bleed style. Claims take
    // the style and the rectangles as they find them and do not work them out again.
    input.news.layout.style = BoxStyle::Card;
    input.news.layout.boxes[1].role = BoxRole::Material;
    for (int i = 0; i < 3; ++i) {
        input.video.layers[i].position =
            tolv::news::boxPosition(input.news.layout.boxes.at(i).rect, BoxFit::Cover, {0.5, 0.5}, input.news.layout.boxes.at(i).rect.center());
    }
    input.video.layers[7].visible = false;
    input.video.layers[7].input = QUuid::createUuid(); // switched off
    // Two states for three boxes, to show that a missing state is allowed. The last two values of
    // each are the source label and its width.
    input.news.layout.boxStates = {BoxState{true, 320.0, true, true, 150.0}, BoxState{true, 280.0, false, false, 0.0}};

    const QList<Claim> claims = tolv::news::layoutClaims(input);
    QCOMPARE(claims.size(), 4);
    const QList<int> boxes{claims.at(0).box, claims.at(1).box, claims.at(2).box, claims.at(3).box};
    // The layout's three boxes make a claim whether or not their layer has an input; of the three
    // just layer 1 has one. Layer 5 has no box but shows a picture, so it claims its own place.
    // Layer 7 has an input but is hidden and claims nothing.
    QCOMPARE(boxes, (QList<int>{0, 1, 2, 5}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(claims.at(i).rect, input.news.layout.boxes.at(i).rect);
    QCOMPARE(claims.at(3).rect, QRectF(100, 200, 480, 270));
    QCOMPARE(claims.at(1).role, BoxRole::Material);
    // A layer beyond the boxes has no role of its own and is claimed as a person.
    QCOMPARE(claims.at(3).role, BoxRole::Person);
    for (const Claim& claim : claims) {
        QCOMPARE(claim.style, BoxStyle::Card);
        QCOMPARE(claim.input, input.key);
    }
    // Box 0's tag is on but shows no input, so it is not on air; its widths
    // and label are copied all the same.
    QVERIFY(!claims.at(0).nameTag);
    QCOMPARE(claims.at(0).nameTagWidth, 320.0);
    QVERIFY(claims.at(0).tallNameTag);
    QVERIFY(claims.at(0).sourceLabel);
    QCOMPARE(claims.at(0).sourceLabelWidth, 150.0);
    QVERIFY(claims.at(1).nameTag);
    QCOMPARE(claims.at(1).nameTagWidth, 280.0);
    QVERIFY(!claims.at(2).nameTag && claims.at(2).nameTagWidth == 0.0); // no state for it

    // The coordinator's input claims map them into the input's place.
    OnAirState state;
    // The input fills the lower right quarter, so everything is halved and moved by (960, 540): x
    // becomes 960 + 100 / 2 = 1010, y 540 + 200 / 2 = 640, and the size 240 x 135. Tag widths
    // shrink as well, from 280 to 140.
    addInputClaims(input, ClaimContext{1.0, false, QRectF(960, 540, 960, 540), true}, state);
    QCOMPARE(state.claims.size(), 4);
    QCOMPARE(state.claims.at(3).rect, QRectF(1010, 640, 240, 135));
    QCOMPARE(state.claims.at(1).nameTagWidth, 140.0);
}

QTEST_MAIN(NewsLayoutTest)
#include "tst_newslayout.moc"
