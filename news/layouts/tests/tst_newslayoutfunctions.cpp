// The layout functions that edit a layout input, one table per group: box
// style, gap and sources; the boxes' lists, their editing and stepping; name
// tags and people; background, framing and focus; options and size guides.
// Each row runs its setup calls, then the call, and checks the answer, the
// layout element and the news revision: a failure changes nothing, a success
// raises the revision once. A few calls also go over the HTTP API.
#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/areacontext.h"
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "render/cpucompositor.h"
#include "video/tests/fakeframesource.h"
#include "video/videoarea.h"

#include <QTest>

#include <algorithm>

using namespace tolv;
using namespace tolv::news;

namespace {

// Hands the engine its list of area factories: video, then news, then layout. initMain calls it
// before the application exists. Studio dereferences newsAreaOf and layoutAreaOf with no null
// check, so an engine without these areas would crash the test rather than fail it.
void installTestAreas()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<LayoutArea>(c); },
    });
}

// The order carries meaning: entry i is the colour of input i + 1, both where Studio adds the
// inputs and where programme() paints them. With six entries the layout becomes input 7, a number
// many rows and messages use, so adding or moving a colour breaks them.
const QStringList kColours{"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"};

// Gives the key as text without braces, the form in which call() passes it as the Input of a
// function.
QString bare(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// Colour inputs 1 to 6 and input 7, a pm30 layout showing inputs 1 and 2,
// on a manual clock at 5 s.
struct Studio : test::Rig {
    // Key of input 7, kept from the constructor on. Setup steps may add further inputs, so
    // lastAddedKey() can name another one by the time a row runs.
    QUuid layout;

    Studio()
    {
        // The colours go in before the layout because its Box1=1 and Box2=2 refer to inputs by
        // number. These results are not checked here; a colour that failed to load would show up
        // as wrong numbers in the rows.
        for (const QString& colour : kColours)
            engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|") + colour);
        // Box 1 is the person box and starts with input 1, box 2 is the material box and starts
        // with input 2. Hence "shows=1,2" in an expectation means that the call left the pictures
        // where they were.
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|pm30|Box1=1|Box2=2"));
        // Must be read directly after the layout is added, while it still is the last added input.
        layout = engine.lastAddedKey();
        // A start time other than 0 lets a row tell a name-tag time that was just stamped
        // (tagsSince=5000) from one that was never set (tagsSince=0).
        clock->set(5000);
    }

    LayoutArea& area() { return *layoutAreaOf(engine); }
    qint64 revision() { return newsAreaOf(engine)->newsRevision(); }

    // "L" as the Input names the layout input.
    FunctionResult call(const QString& function, const QString& input, const QString& value,
                        const QString& duration = QString())
    {
        // Only the exact text "L" is replaced by the layout's key. Other text goes through
        // untouched, so an empty Input, a number such as 99 or a title reaches the engine as the
        // row wrote it.
        return engine.dispatch(function, input == QLatin1String("L") ? bare(layout) : input, value, duration);
    }

    // A setup step "Function|Input|Value|Duration"; false when it fails.
    bool step(const QString& text)
    {
        // Fields left off at the end are allowed: value(i) gives an empty string beyond the end of
        // the list, so "LayoutClear|L" runs with an empty value and an empty duration.
        const QStringList f = text.split(u'|');
        const FunctionResult r = call(f.value(0), f.value(1), f.value(2), f.value(3));
        // The caller's check prints just the text of the step, so the engine's reason for refusing
        // it is logged here.
        if (!r.ok)
            qWarning("%s: %s", qPrintable(text), qPrintable(r.message));
        return r.ok;
    }

    // A null key, meaning a box that shows nothing, becomes "0". That is why clearing box 2 is
    // expected as "shows=1,0".
    QString number(const QUuid& key) { return key.isNull() ? QStringLiteral("0") : QString::number(engine.numberOf(key)); }

    // The layout element, then facts of the settings and the runtime record
    // that the element does not show: what each box shows, the stored lists
    // of the boxes (a deleted input as x), the margins profile, focus,
    // colour, the name-tag time, the longest running layer animation and
    // leaving picture, and the background cross-fade.
    QString describe()
    {
        // Both references point into the engine's own data and serve only within this call;
        // nothing below adds or removes an input while they are in use.
        const InputItem& item = *engine.input(layout);
        const LayoutSettings& s = item.news.layout;
        QStringList facts;
        QStringList shows;
        // What a box shows is read from the video layer with the same index, not from the box
        // settings. The check therefore covers what is placed in the picture, and it needs at
        // least as many layers as boxes.
        for (int i = 0; i < s.boxes.size(); ++i)
            shows.append(number(item.video.layers[std::size_t(i)].input));
        // The facts are later joined by single spaces, so an expectation can end in a space to say
        // that a list stops there: "stored2=3,4 " does not match "stored2=3,4,5".
        facts.append(QStringLiteral("shows=") + shows.join(u','));
        for (int i = 0; i < s.boxes.size(); ++i) {
            QStringList stored;
            // A key whose input is gone stays in the stored list until some call cleans it.
            // Printing it as x makes that visible: kListWithDeleted starts as "stored2=3,x,4", and
            // a row can then tell whether the x was dropped.
            for (const QUuid& key : boxList(s, i))
                stored.append(engine.input(key) ? number(key) : QStringLiteral("x"));
            facts.append(QStringLiteral("stored%1=%2").arg(i + 1).arg(stored.join(u',')));
            const LayoutBox& box = s.boxes.at(i);
            // The focus is printed as the number of its enum value: the rows expect 0 for face, 1
            // for centre and 2 for a point. The point follows in every mode, which shows that
            // choosing face keeps an older point.
            facts.append(QStringLiteral("focus%1=%2,%3,%4")
                             .arg(i + 1)
                             .arg(int(box.focus))
                             .arg(box.focusPoint.x())
                             .arg(box.focusPoint.y()));
        }
        facts.append(QStringLiteral("profile=") + marginsProfileId(s.marginsProfile));
        // Written with alpha, so that "#80112233" ending up as "#ff112233" proves the transparency
        // was dropped. An invalid colour stands for the theme's own and prints as none.
        facts.append(QStringLiteral("colour=")
                     + (s.backgroundColour.isValid() ? s.backgroundColour.name(QColor::HexArgb) : QStringLiteral("none")));
        const LayoutInputState& st = area().runtime().stateFor(layout);
        // Engine time in milliseconds at which the name tags last started, taken from the runtime
        // record and not from the saved settings.
        facts.append(QStringLiteral("tagsSince=%1").arg(st.tagsSince));
        // Takes the longest of all layer animations the area holds, 0 if there are none. A row can
        // then expect "anim=600" without knowing how many layers move.
        int longest = 0;
        for (const LayerAnimation& a : std::as_const(*area().layerAnimations()))
            longest = std::max(longest, a.duration);
        facts.append(QStringLiteral("anim=%1").arg(longest));
        // A picture that leaves a box fades out on its own and is not among the layer animations,
        // so a material change shows up here: "leaving=300" can occur where a placement would give
        // "anim=600".
        int leaving = 0;
        for (const LeavingBox& l : st.leaving)
            leaving = std::max(leaving, l.durationMs);
        facts.append(QStringLiteral("leaving=%1").arg(leaving));
        // A negative start means that no background fade is set, and the stored length is then
        // reported as 0 so that a leftover value cannot mislead a row.
        facts.append(QStringLiteral("fade=%1").arg(st.backgroundFadeStart < 0 ? 0 : st.backgroundFadeMs));
        // The XML comes first and the facts follow in the same string, so one substring search
        // covers both, and comparing two descriptions compares everything at once.
        return area().layoutInputXml(item) + u'\n' + facts.join(u' ');
    }
};

// The programme as pixels, each colour input painted its colour.
QImage programme(Studio& studio, qint64 ms)
{
    // Serves the pictures by input key. No video is decoded, so the pixels depend only on how the
    // scene is laid out.
    test::FakeFrameSource frames;
    for (int i = 0; i < kColours.size(); ++i) {
        QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromString(kColours.at(i)));
        // Relies on the first six inputs of the state still being the colour inputs in the order
        // they were added.
        frames.set(studio.state().inputs.at(i).key, picture);
    }
    CpuCompositor compositor(frames, QSize(1920, 1080));
    // The engine has to reach this time before its scene is taken; otherwise the layers would be
    // drawn where they stood at the previous tick.
    studio.tickAt(ms);
    // The last argument is the same time in nanoseconds: 5040 ms becomes 5,040,000,000. That is
    // beyond 32 bits, but ms is a 64-bit value, so the product is too.
    compositor.render(studio.engine.programScene(), Scene(), ms, ms * 1000000);
    compositor.finishFrame();
    // Returned by value, so the picture outlives the compositor, which ends with this function.
    return *compositor.busImage(Bus::Programme);
}

// Declares the columns in the order in which every row below streams its values. Names and types
// must agree with the QFETCH calls in runRow(), and the call has to come before the first newRow
// of a data function.
void addColumns()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("duration");
    // Doubles as the switch between the two outcomes: an empty message means the call must
    // succeed, other text is the exact error it must give.
    QTest::addColumn<QString>("message");
    // Pieces of text that must occur in the description after the call. They are searched for in
    // any order and are checked for failures as well.
    QTest::addColumn<QStringList>("expect");
}

// Runs one row: the setup, then the call on the layout input (or the Input
// after an "@" in the function column). A row with an
// empty message must succeed and raise the news revision once; any other
// must fail with that message, leave the revision and, unless the row
// expects something, the whole description as it was.
void runRow()
{
    QFETCH(QStringList, setup);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, duration);
    QFETCH(QString, message);
    QFETCH(QStringList, expect);
    // A new studio for each row, so that no list, fade or revision of one row reaches the next.
    Studio studio;
    for (const QString& s : std::as_const(setup))
        QVERIFY2(studio.step(s), qPrintable(s));
    // Taken after the setup, so that only the effect of the tested call is measured. The setup
    // steps raise the revision themselves.
    const QString before = studio.describe();
    const qint64 revision = studio.revision();

    // "Function@Input" names another Input than the layout input.
    const qsizetype at = function.indexOf(u'@');
    // "LayoutGap@" gives an empty Input, "LayoutGap@99" gives 99, and no "@" at all gives L, the
    // layout. An "@L" in the column also ends up as the layout's key, because call() translates
    // it.
    const QString input = at < 0 ? QStringLiteral("L") : function.mid(at + 1);
    // Without an "@" the index is -1, and left() with a negative length returns the whole string,
    // so the plain function name needs no branch of its own.
    const FunctionResult r = studio.call(function.left(at), input, value, duration);
    const QString after = studio.describe();
    if (message.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, successMessage());
        // Exactly one more: this catches a success that forgets to raise the revision as well as
        // one that raises it twice.
        QCOMPARE(studio.revision(), revision + 1);
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(studio.revision(), revision);
        // A failing row with expectations has declared that something may change, as when a
        // refused add still cleans the list. Then only its expected pieces are checked, not
        // equality.
        if (expect.isEmpty())
            QCOMPARE(after, before);
    }
    for (const QString& e : std::as_const(expect))
        QVERIFY2(after.contains(e), qPrintable(QStringLiteral("%1 not in\n%2").arg(e, after)));
}

// Builds the start of a box element and leaves it open after the input attribute. A row can append
// text to it to check which attribute comes next; 0 as the input stands for an empty box.
QString box(int number, const char* role, int input)
{
    return QStringLiteral("<box number=\"%1\" role=\"%2\" input=\"%3\"").arg(number).arg(QLatin1String(role)).arg(input);
}

// Builds 6,4,5 in box 2: 4 and 5 are appended, then 6 goes in at position 1. The order differs
// from the input numbers, so a row that mixes up position and number fails. Input 2, which the box
// shows, is not in the list.
const QStringList kList645{"LayoutMaterialAdd|L|2,4", "LayoutMaterialAdd|L|2,5", "LayoutMaterialAdd|L|2,6,1"};
// Builds 3,4,5,6 in box 2 by appending, four entries so that a move can leave neighbours on both
// sides.
const QStringList kList3456{"LayoutMaterialAdd|L|2,3", "LayoutMaterialAdd|L|2,4", "LayoutMaterialAdd|L|2,5",
                            "LayoutMaterialAdd|L|2,6"};
// Input 8, a colour input after the layout, in box 2's list between 3 and 4,
// then deleted: no input is renumbered.
const QStringList kListWithDeleted{"AddInput||Colour|white", "LayoutMaterialAdd|L|2,3", "LayoutMaterialAdd|L|2,8",
                                   "LayoutMaterialAdd|L|2,4", "RemoveInput|8"};

} // namespace

// Qt Test pairs a slot with the function of the same name plus _data and runs the slot once per
// row. The table slots share runRow(); the five without a data function check what a row cannot
// express, such as pixels, a second layout or replies of the server.
class NewsLayoutFunctionsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    // Qt Test runs this once before the tests, and a failure here stops the others from running.
    void initTestCase();
    void common_data();
    void common() { runRow(); }
    void boxes_data();
    void boxes() { runRow(); }
    void listAdd_data();
    void listAdd() { runRow(); }
    void listEdit_data();
    void listEdit() { runRow(); }
    void stepping_data();
    void stepping() { runRow(); }
    void tagsAndPeople_data();
    void tagsAndPeople() { runRow(); }
    void looks_data();
    void looks() { runRow(); }
    void options_data();
    void options() { runRow(); }
    void optionsKeepBoxStates();
    void guidesOnEveryLayout();
    void studioBackgroundOnProgramme();
    void showPreparesOnAir();
    void overHttp();
};

// The bundled fonts must be available before layouts are built, so their absence ends the test
// here with a clear cause instead of in scattered rows.
void NewsLayoutFunctionsTest::initTestCase()
{
    QVERIFY(fonts::ensureBundled());
}

void NewsLayoutFunctionsTest::common_data()
{
    addColumns();
    // Function names are matched without regard to case, unlike the keys of LayoutOptions and the
    // person ids further down.
    QTest::newRow("name in any case") << QStringList() << "layoutgap" << "16" << "" << "" << QStringList{"gap=\"16\""};
    // An empty Input falls back to the input in preview, here input 1, a plain colour. The message
    // must name that input rather than complain about the empty text.
    QTest::newRow("preview without layout") << QStringList() << "LayoutGap@" << "16" << ""
                                            << "Input 1 has no news layout (LayoutSet gives it one)." << QStringList();
    QTest::newRow("no such input") << QStringList() << "LayoutGap@99" << "16" << "" << "Input not found: 99"
                                   << QStringList();
    // Also shows that a framing given in small letters is stored in capitals.
    QTest::newRow("by key") << QStringList() << "LayoutFraming@L" << "cu" << "" << "" << QStringList{"framing=\"CU\""};
    // LayoutClear removes the layout but keeps the input, so the error is about having no layout
    // and still uses number 7.
    QTest::newRow("no layout") << QStringList{"LayoutClear|L"} << "LayoutGap" << "16" << ""
                               << "Input 7 has no news layout (LayoutSet gives it one)." << QStringList();
}

void NewsLayoutFunctionsTest::boxes_data()
{
    addColumns();
    // The range in the message follows the number of boxes, two in this layout, so a layout with
    // more boxes would word it differently.
    const QString valueMessage = QStringLiteral("Value must be \"<box 1-2>,<input>\" (None clears the box).");
    const QString swapMessage = QStringLiteral("Value must be \"<box>,<box>\" (two different boxes 1-2).");
    QTest::newRow("set no comma") << QStringList() << "LayoutSetBox" << "2" << "" << valueMessage << QStringList();
    QTest::newRow("set box 3 of 2") << QStringList() << "LayoutSetBox" << "3,4" << "" << valueMessage << QStringList();
    // 7 is the layout's own number; showing it in a box would make it contain itself.
    QTest::newRow("set itself") << QStringList() << "LayoutSetBox" << "1,7" << ""
                                << "A layout cannot show itself in a box." << QStringList();
    QTest::newRow("set unknown") << QStringList() << "LayoutSetBox" << "1,99" << "" << "Input not found: 99"
                                 << QStringList();
    // One above the upper bound. The input is valid, so the refusal can only come from the
    // duration.
    QTest::newRow("set bad duration") << QStringList() << "LayoutSetBox" << "1,5" << "10001"
                                      << "Duration must be 0-10000 ms." << QStringList();
    // Duration 0 places the new picture without any animation, hence anim=0. Box 2 is checked too,
    // to show that it is left alone.
    QTest::newRow("set at once") << QStringList() << "LayoutSetBox" << "1,5" << "0" << ""
                                 << QStringList{box(1, "person", 5), box(2, "material", 2), "anim=0"};
    // The spaces around both fields are trimmed. An empty duration means the layout's own, 600 ms
    // by default.
    QTest::newRow("set animates") << QStringList() << "LayoutSetBox" << " 1 , 5 " << "" << ""
                                  << QStringList{"shows=5,2", "anim=360"}; // the entry: 0.6 of 600 ms
    // Input 2 is already in box 2, so it is not shown twice: the boxes trade contents and 1,2
    // becomes 2,1.
    QTest::newRow("set exchanges") << QStringList() << "LayoutSetBox" << "1,2" << "0" << ""
                                   << QStringList{"shows=2,1"};
    // An empty input after the comma clears the box, just as None and 0 do below. Without the
    // comma the value is refused.
    QTest::newRow("set bare comma") << QStringList() << "LayoutSetBox" << "2," << "0" << ""
                                    << QStringList{box(2, "material", 0), "shows=1,0"};
    QTest::newRow("set none") << QStringList() << "LayoutSetBox" << "2,NONE" << "0" << "" << QStringList{"shows=1,0"};
    QTest::newRow("set zero") << QStringList() << "LayoutSetBox" << "2,0" << "0" << "" << QStringList{"shows=1,0"};
    // The exchange also works with nothing to trade: box 1 is empty, so it takes input 2 and box 2
    // is left empty, giving 2,0.
    QTest::newRow("exchange into emptied") << QStringList{"LayoutSetBox|L|1,None|0"} << "LayoutSetBox" << "1,2"
                                           << "0" << "" << QStringList{"shows=2,0"};
    QTest::newRow("swap same") << QStringList() << "LayoutSwapBoxes" << "2,2" << "" << swapMessage << QStringList();
    QTest::newRow("swap one") << QStringList() << "LayoutSwapBoxes" << "1" << "" << swapMessage << QStringList();
    // Only the first two fields are read; a third is ignored, not refused.
    QTest::newRow("swap extra field") << QStringList() << "LayoutSwapBoxes" << "1,2,7" << "0" << ""
                                      << QStringList{"shows=2,1"};
    QTest::newRow("swap bad duration") << QStringList() << "LayoutSwapBoxes" << "1,2" << "-5"
                                       << "Duration must be 0-10000 ms." << QStringList();
    // Only the four listed sizes count. 12 lies within the range but is still refused.
    QTest::newRow("gap 12") << QStringList() << "LayoutGap" << "12" << "" << "Value must be 0, 4, 8 or 16."
                            << QStringList();
    QTest::newRow("gap word") << QStringList() << "LayoutGap" << "wide" << "" << "Value must be 0, 4, 8 or 16."
                              << QStringList();
    QTest::newRow("gap 16 spaced") << QStringList() << "LayoutGap" << " 16 " << "0" << ""
                                   << QStringList{"gap=\"16\"", "shows=1,2"};
    // With an empty duration the style change glides over the layout's 600 ms. A placement that
    // uses the full time gives anim=600, unlike the entry of a new picture, which takes 360.
    QTest::newRow("style glides") << QStringList() << "LayoutStyle" << "card" << "" << ""
                                  << QStringList{"style=\"card\"", "anim=600"};
    // Proves that the 600 comes from the layout's duration option and is not fixed: raised to
    // 1500, the glide lasts 1500.
    QTest::newRow("style glides longer") << QStringList{"LayoutOptions|L|{\"duration\":1500}"} << "LayoutStyle"
                                         << "card" << "" << "" << QStringList{"style=\"card\"", "anim=1500"};
    // A profile may follow only margins, so the extra field makes the whole value invalid.
    QTest::newRow("style card,tall") << QStringList() << "LayoutStyle" << "card,tall" << ""
                                     << "Value must be bleed, card or margins[,standard|tall|auto]." << QStringList();
    // Margins without a profile means auto, even where tall was chosen before; the earlier choice
    // is not kept.
    QTest::newRow("style margins") << QStringList{"LayoutStyle|L|margins,tall|0"} << "LayoutStyle" << "margins"
                                   << "0" << "" << QStringList{"style=\"margins\"", "marginsProfileChosen=\"auto\""};
    // The counterpart: a style other than margins leaves the stored profile alone, so tall is
    // still there after switching to card.
    QTest::newRow("card keeps profile") << QStringList{"LayoutStyle|L|margins,tall|0"} << "LayoutStyle" << "card"
                                        << "0" << "" << QStringList{"style=\"card\"", "profile=tall", "shows=1,2"};
}

void NewsLayoutFunctionsTest::listAdd_data()
{
    addColumns();
    const QString valueMessage = QStringLiteral("Value must be \"<box 1-2>,<input>[,<position>]\".");
    // Position 1 puts 6 before 4 and 5. The box goes on showing input 2, because adding to a list
    // does not change the picture.
    QTest::newRow("first at the front") << QStringList{"LayoutMaterialAdd|L|2,4", "LayoutMaterialAdd|L|2,5"}
                                        << "LayoutMaterialAdd" << "2,6,1" << "" << ""
                                        << QStringList{"list=\"6,4,5\"", "listCount=\"3\"", "shows=1,2"};
    // Duplicates are refused. The number in the message is the position in the list, and in 6,4,5
    // input 4 is number 2.
    QTest::newRow("already listed") << kList645 << "LayoutMaterialAdd" << "2,4" << ""
                                    << "Input 4 is already number 2 in box 2's list." << QStringList();
    // With three entries the range is 1-4, as a new entry may also go behind the last one.
    QTest::newRow("position 0") << kList645 << "LayoutMaterialAdd" << "2,3,0" << "" << "Position must be 1-4."
                                << QStringList();
    QTest::newRow("position word") << kList645 << "LayoutMaterialAdd" << "2,3,x" << "" << "Position must be 1-4."
                                   << QStringList();
    // Count plus one is the highest valid position and has the same effect as giving none.
    QTest::newRow("position at end") << kList645 << "LayoutMaterialAdd" << "2,3,4" << "" << ""
                                     << QStringList{"list=\"6,4,5,3\""};
    QTest::newRow("no input") << QStringList() << "LayoutMaterialAdd" << "2" << "" << valueMessage << QStringList();
    // Unlike in LayoutSetBox, an empty input is an error here, since there is no such thing as an
    // empty list entry.
    QTest::newRow("bare comma") << QStringList() << "LayoutMaterialAdd" << "2," << "" << valueMessage
                                << QStringList();
    QTest::newRow("box 0") << QStringList() << "LayoutMaterialAdd" << "0,5" << "" << valueMessage << QStringList();
    QTest::newRow("box 11") << QStringList() << "LayoutMaterialAdd" << "11,5" << "" << valueMessage << QStringList();
    QTest::newRow("itself") << QStringList() << "LayoutMaterialAdd" << "2,7" << ""
                            << "A layout cannot show itself in a box." << QStringList();
    QTest::newRow("unknown") << QStringList() << "LayoutMaterialAdd" << "2,99" << "" << "Input not found: 99"
                             << QStringList();
    // A list is not reserved for material boxes: the person box takes one as well, and box 2's
    // list stays empty.
    QTest::newRow("person box") << QStringList() << "LayoutMaterialAdd" << "1,3" << "" << ""
                                << QStringList{"stored1=3 ", "stored2= ", "shows=1,2"};
    // The deleted input is dropped before the position is applied: 3,x,4 becomes 3,4, and 5 at
    // position 3 gives 3,4,5. Had the dead entry counted, 5 would have landed before 4.
    QTest::newRow("deleted dropped") << kListWithDeleted << "LayoutMaterialAdd" << "2,5,3" << "" << ""
                                     << QStringList{"stored2=3,4,5 "};
    // Positions count in the cleaned list; the cleaning stays.
    QTest::newRow("deleted range") << kListWithDeleted << "LayoutMaterialAdd" << "2,5,4" << ""
                                   << "Position must be 1-3." << QStringList{"stored2=3,4 "};
}

void NewsLayoutFunctionsTest::listEdit_data()
{
    addColumns();
    // The upper bound is filled in row by row with the number of entries that still have an input,
    // which is 0 for a box that does not exist.
    const QString moveMessage = QStringLiteral("Value must be \"<box>,<from>,<to>\" (1-%1).");
    const QString removeMessage = QStringLiteral("Value must be \"<box>,<index 1-%1>\".");
    QTest::newRow("move 4 to 1") << kList3456 << "LayoutMaterialMove" << "2,4,1" << "" << ""
                                 << QStringList{"stored2=6,3,4,5 ", "shows=1,2"};
    // The target is the place in the finished list: 3 is taken out, leaving 4,5,6, and goes in at
    // position 4, giving 4,5,6,3.
    QTest::newRow("move 1 to 4") << kList3456 << "LayoutMaterialMove" << "2,1,4" << "" << ""
                                 << QStringList{"stored2=4,5,6,3 "};
    // Moving down past some entries is where an offset of one would show: 3 must end up third,
    // between 5 and 6.
    QTest::newRow("move 1 to 3") << kList3456 << "LayoutMaterialMove" << "2,1,3" << "" << ""
                                 << QStringList{"stored2=4,5,3,6 "};
    QTest::newRow("move 3 to 1") << kList3456 << "LayoutMaterialMove" << "2,3,1" << "" << ""
                                 << QStringList{"stored2=5,3,4,6 "};
    // Moving an entry onto itself counts as a success, so the revision rises, and the deleted
    // input disappears from the list on the way.
    QTest::newRow("move in place cleans") << kListWithDeleted << "LayoutMaterialMove" << "2,2,2" << "" << ""
                                          << QStringList{"stored2=3,4 "};
    QTest::newRow("move from 0") << kList3456 << "LayoutMaterialMove" << "2,0,1" << "" << moveMessage.arg(4)
                                 << QStringList();
    QTest::newRow("move to 5") << kList3456 << "LayoutMaterialMove" << "2,1,5" << "" << moveMessage.arg(4)
                               << QStringList();
    QTest::newRow("move no to") << kList3456 << "LayoutMaterialMove" << "2,1" << "" << moveMessage.arg(4)
                                << QStringList();
    // Box 3 does not exist and therefore has no entries, so the message ends in the odd range 1-0.
    QTest::newRow("move box 3") << kList3456 << "LayoutMaterialMove" << "3,1,1" << "" << moveMessage.arg(0)
                                << QStringList();
    // Removing an entry does not touch the picture, so both boxes keep showing what they did.
    QTest::newRow("remove first") << kList3456 << "LayoutMaterialRemove" << "2,1" << "" << ""
                                  << QStringList{"stored2=4,5,6 ", "shows=1,2"};
    // Removing entry 1 takes out 3, and the dead entry behind it goes as well, so only 4 is left.
    QTest::newRow("remove cleans") << kListWithDeleted << "LayoutMaterialRemove" << "2,1" << "" << ""
                                   << QStringList{"stored2=4 "};
    // Index 3 would exist if the deleted input counted, but only two live entries do. Unlike a
    // refused add, this failure must leave the stored list as it was, dead entry included, because
    // the row expects nothing.
    QTest::newRow("remove range of live list") << kListWithDeleted << "LayoutMaterialRemove" << "2,3" << ""
                                               << removeMessage.arg(2) << QStringList();
    QTest::newRow("remove box 0") << kList3456 << "LayoutMaterialRemove" << "0,1" << "" << removeMessage.arg(0)
                                  << QStringList();
    QTest::newRow("remove box 11") << kList3456 << "LayoutMaterialRemove" << "11,1" << "" << removeMessage.arg(0)
                                   << QStringList();
    QTest::newRow("remove box word") << kList3456 << "LayoutMaterialRemove" << "x,1" << "" << removeMessage.arg(0)
                                     << QStringList();
    QTest::newRow("clear box 3") << kList3456 << "LayoutMaterialClear" << "3" << "" << "Value must be a box 1-2."
                                 << QStringList();
    // Only the first field is read as the box. The picture stays, as clearing a list does not
    // clear its box.
    QTest::newRow("clear ignores the rest") << kList3456 << "LayoutMaterialClear" << "2,9" << "" << ""
                                            << QStringList{"stored2= ", "shows=1,2"};
    // Clearing a list that is already empty is still a success and raises the revision.
    QTest::newRow("clear empty") << QStringList() << "LayoutMaterialClear" << "1" << "" << ""
                                 << QStringList{"stored1= "};
}

void NewsLayoutFunctionsTest::stepping_data()
{
    addColumns();
    // State after one step: box 2 has gone from input 2, which is outside the list, to the first
    // entry, input 6.
    const QStringList next = kList645 + QStringList{"LayoutMaterialNext|L|2|0"};
    // When the shown input is not in the list, a step forward starts at the first entry, here 6.
    QTest::newRow("next from outside the list") << kList645 << "LayoutMaterialNext" << "2" << "0" << ""
                                                << QStringList{"shows=1,6", "listIndex=\"1\""};
    // Three steps in total, two in the setup and one as the call: 6, then 4, then 5, which is
    // index 3.
    QTest::newRow("next twice more")
        << next + QStringList{"LayoutMaterialNext|L|2|0"} << "LayoutMaterialNext" << "2" << "0" << ""
        << QStringList{"shows=1,5", "listIndex=\"3\""};
    // Stepping does not wrap around. At the last entry the call fails and the box keeps its
    // picture.
    QTest::newRow("next past the last")
        << next + QStringList{"LayoutMaterialNext|L|2|0", "LayoutMaterialNext|L|2|0"} << "LayoutMaterialNext" << "2"
        << "0" << "Box 2 already shows the last material (3 / 3)." << QStringList();
    // After three steps the box shows 5, the third entry, so one step back gives 4.
    QTest::newRow("prev after three")
        << next + QStringList{"LayoutMaterialNext|L|2|0", "LayoutMaterialNext|L|2|0"} << "LayoutMaterialPrev" << "2"
        << "0" << "" << QStringList{"shows=1,4"};
    QTest::newRow("prev before the first") << next << "LayoutMaterialPrev" << "2" << "0"
                                           << "Box 2 already shows the first material (1 / 3)." << QStringList();
    // From outside the list a step back starts at the end, so 5 comes up and not 6.
    QTest::newRow("prev from outside the list") << kList645 << "LayoutMaterialPrev" << "2" << "0" << ""
                                                << QStringList{"shows=1,5"};
    QTest::newRow("empty list") << kList645 << "LayoutMaterialNext" << "1" << ""
                                << "Box 1 has no material list (LayoutMaterialAdd first)." << QStringList();
    QTest::newRow("next bad box") << kList645 << "LayoutMaterialNext" << "3" << "" << "Value must be a box 1-2."
                                  << QStringList();
    QTest::newRow("select bad box") << kList645 << "LayoutMaterialSelect" << "x,1" << ""
                                    << "Value must be \"<box>,<index>\"." << QStringList();
    // A value without an index gives the range error, not the format error, which is kept for a
    // bad box.
    QTest::newRow("select no index") << kList645 << "LayoutMaterialSelect" << "2" << "" << "Index must be 1-3."
                                     << QStringList();
    QTest::newRow("select 4 of 3") << kList645 << "LayoutMaterialSelect" << "2,4" << "" << "Index must be 1-3."
                                   << QStringList();
    // Both arguments are wrong here, which pins the order of the checks: the index is reported
    // first.
    QTest::newRow("bad index before bad duration") << kList645 << "LayoutMaterialSelect" << "2,0" << "x"
                                                   << "Index must be 1-3." << QStringList();
    QTest::newRow("select third") << kList645 << "LayoutMaterialSelect" << "2,3" << "0" << ""
                                  << QStringList{"shows=1,5"};
    QTest::newRow("duration 10001") << kList645 << "LayoutMaterialNext" << "2" << "10001"
                                    << "Duration must be 0-10000 ms." << QStringList();
    QTest::newRow("duration -1") << kList645 << "LayoutMaterialNext" << "2" << "-1"
                                 << "Duration must be 0-10000 ms." << QStringList();
    // The shown entry again: no placement, but a revision.
    QTest::newRow("select the shown entry") << next << "LayoutMaterialSelect" << "2,1" << "" << ""
                                            << QStringList{"shows=1,6", "anim=0", "leaving=0"};
    // With an empty duration a material change uses the materialFade option, 300 ms by default,
    // and not the layout's 600. It appears under leaving because the old picture is what fades.
    QTest::newRow("fades over materialFade") << kList645 << "LayoutMaterialNext" << "2" << "" << ""
                                             << QStringList{"shows=1,6", "leaving=300"};
    // Set to 0, the option makes the change a plain cut: nothing animates and no old picture
    // lingers.
    QTest::newRow("material fade 0") << kList645 + QStringList{"LayoutOptions|L|{\"materialFade\":0}"}
                                     << "LayoutMaterialNext" << "2" << "" << "" << QStringList{"shows=1,6", "anim=0", "leaving=0"};
    // Show takes an input that is in no list, and it does not add it to one either.
    QTest::newRow("show any input") << QStringList() << "LayoutMaterialShow" << "1,3" << "0" << ""
                                    << QStringList{"shows=3,2", "stored1= "};
    QTest::newRow("show exchanges") << QStringList() << "LayoutMaterialShow" << "1,2" << "0" << ""
                                    << QStringList{"shows=2,1"};
    QTest::newRow("show into empty box") << QStringList{"LayoutSetBox|L|1,None|0"} << "LayoutMaterialShow" << "1,2"
                                         << "0" << "" << QStringList{"shows=2,0"};
    QTest::newRow("show itself") << QStringList() << "LayoutMaterialShow" << "1,7" << ""
                                 << "A layout cannot show itself in a box." << QStringList();
    // An empty input does not clear the box here as it does in LayoutSetBox; it is a format error.
    QTest::newRow("show no input") << QStringList() << "LayoutMaterialShow" << "1," << ""
                                   << "Value must be \"<box 1-2>,<input>\"." << QStringList();
    // Only the first comma separates, so an input title may contain commas: all of "cam,2" is
    // looked up as one name.
    QTest::newRow("show title with comma") << QStringList() << "LayoutMaterialShow" << "1,cam,2" << ""
                                           << "Input not found: cam,2" << QStringList();
}

void NewsLayoutFunctionsTest::tagsAndPeople_data()
{
    addColumns();
    const QString person = QStringLiteral("PersonAdd||{\"id\":\"p1\",\"name\":\"홍길동\",\"title\":\"기자\"}");
    const QString formatMessage =
        QStringLiteral("Value must be \"<box>,<person id>\" (empty id = the input's own cast).");
    // The name-tag functions take one box or nothing, so a list of boxes is refused.
    QTest::newRow("tags two boxes") << QStringList() << "LayoutNameTagsOff" << "2,3" << ""
                                    << "Value must be empty (all name tags) or a box 1-2." << QStringList();
    QTest::newRow("tags box 3") << QStringList() << "LayoutNameTagsOn" << "3" << ""
                                << "Value must be empty (all name tags) or a box 1-2." << QStringList();
    // Switching off does not stamp the time, so it keeps its initial 0 although the clock stands
    // at 5000.
    QTest::newRow("tags off") << QStringList() << "LayoutNameTagsOff" << "" << "" << ""
                              << QStringList{"nameTags=\"False\"", "tagsSince=0"};
    // Switching on, here by the toggle, starts the time anew from the clock, so timed tags count
    // from this moment.
    QTest::newRow("toggle on restarts the time") << QStringList{"LayoutNameTagsOff|L|"} << "LayoutNameTagsOnOff"
                                                 << "" << "" << "" << QStringList{"nameTags=\"True\"", "tagsSince=5000"};
    // The tags go off, on and off again. The second step stamped 5000 and the third must leave it.
    // The single space shows that a blank value counts as empty.
    QTest::newRow("toggle off keeps the time") << QStringList{"LayoutNameTagsOff|L|", "LayoutNameTagsOnOff|L|"}
                                               << "LayoutNameTagsOnOff" << " " << "" << ""
                                               << QStringList{"nameTags=\"False\"", "tagsSince=5000"};
    // Switching on one box's tag restarts the shared time as well, which lives in the layout's
    // record and not in the box.
    QTest::newRow("one box on") << QStringList() << "LayoutNameTagsOn" << " 2 " << "" << ""
                                << QStringList{"nameTags=\"True\"", "personName=\"\" nameTag=\"True\" tagShown",
                                               "tagsSince=5000"};
    QTest::newRow("person unknown") << QStringList() << "LayoutBoxPerson" << "1,nobody" << ""
                                    << "No person with id nobody in this production (PersonAdd first)."
                                    << QStringList();
    // Person ids are compared exactly, so P1 does not find p1.
    QTest::newRow("person case") << QStringList{person} << "LayoutBoxPerson" << "1,P1" << ""
                                 << "No person with id P1 in this production (PersonAdd first)." << QStringList();
    QTest::newRow("person no comma") << QStringList{person} << "LayoutBoxPerson" << "1" << "" << formatMessage
                                     << QStringList();
    QTest::newRow("person box 3") << QStringList{person} << "LayoutBoxPerson" << "3,p1" << "" << formatMessage
                                  << QStringList();
    // Spaces around the id are trimmed before the lookup.
    QTest::newRow("person set") << QStringList{person} << "LayoutBoxPerson" << "1, p1 " << "" << ""
                                << QStringList{"person=\"p1\" personName=\"홍길동\""};
    // The call succeeds, yet the element of a material box goes from its input straight to its
    // key, with no person attribute in between.
    QTest::newRow("person on material box") << QStringList{person} << "LayoutBoxPerson" << "2,p1" << "" << ""
                                            << QStringList{box(2, "material", 2) + " key"};
    // The comma is required even to empty the person; what follows it may be blank.
    QTest::newRow("person emptied") << QStringList{person, "LayoutBoxPerson|L|1,p1"} << "LayoutBoxPerson" << "1,"
                                    << "" << "" << QStringList{"person=\"\" personName=\"\""};
}

void NewsLayoutFunctionsTest::looks_data()
{
    addColumns();
    const QString focusMessage =
        QStringLiteral("Value must be \"<box>,face\", \"<box>,centre\" or \"<box>,<x 0-1>,<y 0-1>\".");
    QTest::newRow("own background") << QStringList() << "LayoutBackground" << "studio,7" << ""
                                    << "A layout cannot be its own background." << QStringList();
    // No studio input has been chosen before in this row, so there is none to fall back on.
    QTest::newRow("studio without input") << QStringList() << "LayoutBackground" << "studio" << ""
                                          << "Value studio needs an input: studio,<input>." << QStringList();
    QTest::newRow("studio unknown") << QStringList() << "LayoutBackground" << "studio,99" << ""
                                    << "Input not found: 99" << QStringList();
    QTest::newRow("unknown background") << QStringList() << "LayoutBackground" << "wood" << ""
                                        << "Value must be graphic, blur, studio,<input>, solid or none."
                                        << QStringList();
    // The input is looked up before the duration is read, so its error wins when both are wrong.
    QTest::newRow("studio input before duration") << QStringList() << "LayoutBackground" << "studio,99" << "x"
                                                  << "Input not found: 99" << QStringList();
    QTest::newRow("bad duration") << QStringList() << "LayoutBackground" << "blur" << "x"
                                  << "Duration must be 0-10000 ms." << QStringList();
    QTest::newRow("studio 3") << QStringList() << "LayoutBackground" << "studio,3" << "0" << ""
                              << QStringList{"background=\"studio\" studio=\"3\"", "shows=1,2", "fade=0"};
    // An empty duration makes the background cross-fade last as long as the layout's duration, 600
    // ms. In the row above, 0 gives no fade.
    QTest::newRow("fade of the layout's duration") << QStringList() << "LayoutBackground" << "solid" << "" << ""
                                                   << QStringList{"background=\"solid\"", "fade=600"};
    // Switching to blur does not forget the studio input, so a later studio without an input
    // brings back 3. Case and surrounding spaces do not matter.
    QTest::newRow("studio keeps its input") << QStringList{"LayoutBackground|L|studio,3|0", "LayoutBackground|L|blur|0"}
                                            << "LayoutBackground" << " Studio " << "0" << ""
                                            << QStringList{"background=\"studio\" studio=\"3\""};
    // The remembered input only counts while it exists. Once input 8 is gone, studio alone fails
    // as if none had ever been chosen.
    QTest::newRow("studio input deleted")
        << QStringList{"AddInput||Colour|white", "LayoutBackground|L|studio,8|0", "RemoveInput|8"}
        << "LayoutBackground" << "studio" << "" << "Value studio needs an input: studio,<input>." << QStringList();
    QTest::newRow("colour") << QStringList() << "LayoutBackgroundColour" << " #112233 " << "" << ""
                            << QStringList{"colour=#ff112233"};
    // The alpha of 80 is replaced by ff: a layout background is always stored opaque.
    QTest::newRow("colour drops alpha") << QStringList() << "LayoutBackgroundColour" << "#80112233" << "" << ""
                                        << QStringList{"colour=#ff112233"};
    // The setup sets a real colour first, so that none proves the colour was removed and was not
    // merely never set.
    QTest::newRow("colour theme") << QStringList{"LayoutBackgroundColour|L|red"} << "LayoutBackgroundColour"
                                  << "THEME" << "" << "" << QStringList{"colour=none"};
    QTest::newRow("colour empty") << QStringList{"LayoutBackgroundColour|L|red"} << "LayoutBackgroundColour" << ""
                                  << "" << "" << QStringList{"colour=none"};
    QTest::newRow("colour bad") << QStringList() << "LayoutBackgroundColour" << "#12345" << ""
                                << "Value must be a colour (#rrggbb) or theme." << QStringList();
    QTest::newRow("framing ms") << QStringList() << "LayoutFraming" << "ms" << "" << ""
                                << QStringList{"framing=\"MS\""};
    QTest::newRow("framing medium") << QStringList() << "LayoutFraming" << "medium" << ""
                                    << "Value must be MCU, MS or CU." << QStringList();
    // Both bounds are inclusive. A new focus applies at once without a glide, hence anim=0.
    QTest::newRow("focus upper bounds") << QStringList() << "LayoutBoxFocus" << "1,0.5,1" << "" << ""
                                        << QStringList{"focus1=2,0.5,1 ", "shows=1,2", "anim=0"};
    QTest::newRow("focus lower bounds") << QStringList() << "LayoutBoxFocus" << "1, 0 , 0 " << "" << ""
                                        << QStringList{"focus1=2,0,0 "};
    QTest::newRow("focus beyond 1") << QStringList() << "LayoutBoxFocus" << "1,0.5,1.01" << "" << focusMessage
                                    << QStringList();
    // A point needs exactly three parts with the box; this row has too few and the next has too
    // many.
    QTest::newRow("focus point needs y") << QStringList() << "LayoutBoxFocus" << "1,0.5" << "" << focusMessage
                                         << QStringList();
    QTest::newRow("focus point extra part") << QStringList() << "LayoutBoxFocus" << "1,0.5,0.5,1" << ""
                                            << focusMessage << QStringList();
    QTest::newRow("focus no part") << QStringList() << "LayoutBoxFocus" << "1" << "" << focusMessage
                                   << QStringList();
    QTest::newRow("focus box 3") << QStringList() << "LayoutBoxFocus" << "3,face" << "" << focusMessage
                                 << QStringList();
    // A focus by word reads no further than the word, so the junk after it does no harm. The mode
    // becomes 0 while the earlier point 0.2,0.3 stays stored.
    QTest::newRow("focus face keeps the point") << QStringList{"LayoutBoxFocus|L|1,0.2,0.3"} << "LayoutBoxFocus"
                                                << "1,Face,junk" << "" << "" << QStringList{"focus1=0,0.2,0.3 "};
    // The American spelling is accepted too. The expectation stops after the mode because the
    // point does not matter here.
    QTest::newRow("focus center") << QStringList() << "LayoutBoxFocus" << "2,center" << "" << ""
                                  << QStringList{"focus2=1,"};
}

void NewsLayoutFunctionsTest::options_data()
{
    addColumns();
    // Ends every message about an unknown key, so a new option must be added here in the same
    // order.
    const QString keys = QStringLiteral(
        "(tagRule, tagSeconds, divider, enter, exit, duration, nameTags, framing, materialFade).");
    // Option keys are compared exactly, so the capital T makes this an unknown key.
    QTest::newRow("capital key") << QStringList() << "LayoutOptions" << "{\"TagRule\":\"timed\"}" << ""
                                 << "Unknown layout option TagRule " + keys << QStringList();
    QTest::newRow("preset") << QStringList() << "LayoutOptions" << "{\"preset\":\"g22\"}" << ""
                            << "Unknown layout option preset " + keys << QStringList();
    // Unknown keys are looked for before any value is checked, so the bad tagRule is not reported.
    // A JSON object in Qt yields its keys in sorted order, which is why boxes is named and not
    // zoom, although zoom comes first in the text.
    QTest::newRow("unknown before bad value") << QStringList() << "LayoutOptions"
                                              << "{\"tagRule\":\"never\",\"zoom\":1,\"boxes\":[]}" << ""
                                              << "Unknown layout option boxes " + keys << QStringList();
    QTest::newRow("array") << QStringList() << "LayoutOptions" << "[1]" << "" << "Value must be a JSON object."
                           << QStringList();
    QTest::newRow("nothing") << QStringList() << "LayoutOptions" << "" << "" << "Value must be a JSON object."
                             << QStringList();
    QTest::newRow("bad value") << QStringList() << "LayoutOptions" << "{\"tagRule\":\"never\"}" << ""
                               << "tagRule must be auto, always or timed." << QStringList();
    QTest::newRow("duration") << QStringList() << "LayoutOptions" << " {\"duration\":1200} " << "" << ""
                              << QStringList{"duration=\"1200\"", "shows=1,2"};
    // Changing nothing is still a success, with the usual rise of the revision.
    QTest::newRow("empty object") << QStringList() << "LayoutOptions" << "{}" << "" << ""
                                  << QStringList{"duration=\"600\""};
    QTest::newRow("several") << QStringList() << "LayoutOptions"
                             << "{\"tagRule\":\"timed\",\"tagSeconds\":4,\"framing\":\"CU\",\"divider\":true}" << ""
                             << ""
                             << QStringList{"framing=\"CU\"", "tagRule=\"timed\" tagSeconds=\"4\" divider=\"True\""};
    // Too large a number inside the options is cut to the limit: 20000 becomes 10000. The Duration
    // argument of a call is refused instead.
    QTest::newRow("fade clamped") << QStringList() << "LayoutOptions" << "{\"materialFade\":20000}" << "" << ""
                                  << QStringList{"materialFade=\"10000\""};
    QTest::newRow("guides yes") << QStringList() << "LayoutSizeGuides" << "yes" << ""
                                << "Value must be On, Off or empty (toggle)." << QStringList();
    QTest::newRow("guides on") << QStringList() << "LayoutSizeGuides" << "ON" << "" << ""
                               << QStringList{"sizeGuides=\"True\""};
    // The setup gives no Input at all: the guides belong to the area and not to one layout.
    QTest::newRow("guides toggled") << QStringList{"LayoutSizeGuides||on"} << "LayoutSizeGuides" << "TOGGLE" << ""
                                    << "" << QStringList{"sizeGuides=\"False\""};
    // The guides are off at first, so an empty value turns them on.
    QTest::newRow("guides empty toggles") << QStringList() << "LayoutSizeGuides" << "" << "" << ""
                                          << QStringList{"sizeGuides=\"True\""};
}

void NewsLayoutFunctionsTest::optionsKeepBoxStates()
{
    // Lists, a focus, a person and a studio background survive the options'
    // trip through the layout JSON.
    Studio studio;
    // Fills the fields most easily lost in a round trip: two lists, a focus point, a studio input
    // and a colour.
    for (const QString& s : kList645 + QStringList{"LayoutMaterialAdd|L|1,3", "LayoutBoxFocus|L|1,0.25,0.75",
                                                   "LayoutBackground|L|studio,5|0", "LayoutBackgroundColour|L|#123456"})
        QVERIFY2(studio.step(s), qPrintable(s));
    // A copy and not a reference, as the call below changes the settings in place.
    const LayoutSettings before = studio.item(studio.layout).news.layout;
    QVERIFY(studio.call("LayoutOptions", "L", "{}").ok);
    QVERIFY(studio.item(studio.layout).news.layout == before);

    // One state per box, set directly in the item since these values are not reachable through the
    // options JSON.
    QList<BoxState> states(2);
    states[0].nameTagOn = true;
    states[0].nameTagWidth = 312.0;
    studio.item(studio.layout).news.layout.boxStates = states;
    // This time an option really changes, so the check also covers the path that writes new
    // settings, not only the one where nothing differs.
    QVERIFY(studio.call("LayoutOptions", "L", "{\"tagSeconds\":3}").ok);
    QCOMPARE(studio.item(studio.layout).news.layout.tagSeconds, 3);
    QCOMPARE(studio.item(studio.layout).news.layout.boxStates, states);
}

void NewsLayoutFunctionsTest::guidesOnEveryLayout()
{
    // Whatever Input names, even no input, and on every layout input.
    Studio studio;
    // A second layout, input 8, to show that one call reaches both.
    QVERIFY(studio.engine.dispatch("AddInput", QString(), "Layout|g22").ok);
    const QUuid second = studio.engine.lastAddedKey();
    // There is no input 99, and the call still succeeds because Input is not looked up for this
    // function.
    QVERIFY(studio.call("LayoutSizeGuides", "99", "on").ok);
    QVERIFY(studio.area().layoutSizeGuides());
    QVERIFY(studio.area().layoutInputXml(studio.item(studio.layout)).contains("sizeGuides=\"True\""));
    QVERIFY(studio.area().layoutInputXml(studio.item(second)).contains("sizeGuides=\"True\""));
    // "0" is accepted as off, besides the words in the error message.
    QVERIFY(studio.call("LayoutSizeGuides", "", "0").ok);
    QVERIFY(studio.area().layoutInputXml(studio.item(second)).contains("sizeGuides=\"False\""));
}

void NewsLayoutFunctionsTest::studioBackgroundOnProgramme()
{
    Studio studio;
    // Put on air directly in the state, so no transition is involved and the programme is the
    // layout alone.
    studio.state().program = studio.layout;
    // Duration 0 matters: with a cross-fade still running at the time of the picture, the
    // background would be a mix and not pure blue.
    QVERIFY(studio.call("LayoutBackground", "L", "studio,3", "0").ok);
    // Drawn before the positions are read below, because drawing also ticks the engine to 5040 ms,
    // and the rectangles must belong to that moment.
    const QImage picture = programme(studio, 5040);
    const InputItem& item = studio.item(studio.layout);
    const QRectF person = positionRect(item.video.layers[0].position);
    const QRectF material = positionRect(item.video.layers[1].position);
    // Where neither box lies, input 3's blue; inside them their inputs.
    QPointF outside;
    // Tries the four corners, 4 pixels in, then the middle of the top edge, and takes the first
    // point that neither box covers. This way the test does not depend on the exact placement of
    // the boxes.
    for (const QPointF p : {QPointF(4, 4), QPointF(1916, 4), QPointF(4, 1076), QPointF(1916, 1076), QPointF(960, 4)}) {
        if (!person.contains(p) && !material.contains(p)) {
            outside = p;
            break;
        }
    }
    // A default point is (0, 0) and counts as null. None of the candidates is (0, 0), so null can
    // only mean that the boxes covered all five.
    QVERIFY(!outside.isNull());
    QCOMPARE(QColor(picture.pixel(outside.toPoint())), QColor(0, 0, 255));
    QCOMPARE(QColor(picture.pixel(person.center().toPoint())), QColor(255, 0, 0));
    QCOMPARE(QColor(picture.pixel(material.center().toPoint())), QColor(0, 255, 0));
}

void NewsLayoutFunctionsTest::showPreparesOnAir()
{
    // Inputs 4 and 5 play files that start on air; input 2, in box 2, has
    // automatic audio.
    Studio studio;
    // A reference to the engine's own list. The keys are copied from it because the checks below
    // find the inputs by key.
    const QList<InputItem>& inputs = studio.state().inputs;
    const QUuid two = inputs.at(1).key;
    const QUuid four = inputs.at(3).key;
    const QUuid five = inputs.at(4).key;
    for (const QUuid& key : {four, five}) {
        // Turns a colour input into a stopped video that starts by itself. If playing is true
        // later, the call must have started it.
        InputItem& media = studio.item(key);
        media.type = InputType::Video;
        media.autoPlay = true;
        media.playing = false;
    }
    studio.item(two).hasAudio = true;
    studio.item(two).audioAuto = true;
    // Starts audible, so that a muted input afterwards is the work of the call.
    studio.item(two).muted = false;

    // On air: the new content starts, the old one settles off air.
    studio.state().program = studio.layout;
    // Input 4 replaces input 2 in box 2 of a layout that is on air, so both effects are expected
    // from this one call.
    QVERIFY(studio.call("LayoutMaterialShow", "L", "2,4", "0").ok);
    QVERIFY(studio.item(four).playing);
    QVERIFY(studio.item(two).muted);

    // Off air the new content is left alone.
    studio.state().program = inputs.at(0).key;
    QVERIFY(studio.call("LayoutMaterialShow", "L", "2,5", "0").ok);
    // First makes sure that input 5 really is in box 2; otherwise the check below would pass
    // simply because nothing had happened.
    QCOMPARE(studio.engine.numberOf(studio.item(studio.layout).video.layers[1].input), 5);
    QVERIFY(!studio.item(five).playing);
}

void NewsLayoutFunctionsTest::overHttp()
{
    Studio studio;
    // Declared after the studio, so it is destroyed first and never outlives the engine it serves.
    ApiServer server(studio.engine);
    QString error;
    // Port 0 lets the system pick a free port, so parallel test runs do not collide. The requests
    // ask the server which one it got.
    QVERIFY2(server.start(QStringLiteral("127.0.0.1"), 0, &error), qPrintable(error));
    // Sends the call as a query for input 7, the layout's number, in place of its key. Duration is
    // left out of the query when it is empty, so the server also has to cope with its absence.
    auto call = [&](const QString& function, const QString& value, const QString& duration = QString()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("Function"), function);
        query.addQueryItem(QStringLiteral("Input"), QStringLiteral("7"));
        query.addQueryItem(QStringLiteral("Value"), value);
        if (!duration.isEmpty())
            query.addQueryItem(QStringLiteral("Duration"), duration);
        // Full encoding is needed because the JSON value contains quotes and braces that may not
        // stand bare in a URL.
        return test::httpRequest(server.port(), "/api/?" + query.toString(QUrl::FullyEncoded).toUtf8());
    };
    // A failed function answers with status 500 and its message, word for word, as the body.
    test::Reply reply = call("LayoutSetBox", "2");
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray(R"(Value must be "<box 1-2>,<input>" (None clears the box).)"));
    reply = call("LayoutMaterialAdd", "2,4");
    QCOMPARE(reply.status, 200);
    // The list holds just input 4 and box 2 shows input 2, so the first step brings up 4 and the
    // same step again is already past the end.
    reply = call("LayoutMaterialNext", "2", "0");
    QCOMPARE(reply.status, 200);
    QCOMPARE(studio.engine.numberOf(studio.item(studio.layout).video.layers[1].input), 4);
    reply = call("LayoutMaterialNext", "2", "0");
    QCOMPARE(reply.status, 500);
    QCOMPARE(reply.body, QByteArray("Box 2 already shows the last material (1 / 1)."));
    reply = call("LayoutOptions", R"({"duration":1200})");
    QCOMPARE(reply.status, 200);
    // Shows that the JSON came through the URL encoding intact: 1200 reached the settings as a
    // number.
    QCOMPARE(studio.item(studio.layout).news.layout.duration, 1200);
}

// Supplies main(), which calls the static initMain() before it creates the application. The moc
// include below is needed because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(NewsLayoutFunctionsTest)
#include "tst_newslayoutfunctions.moc"
