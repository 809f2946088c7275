// The effect table (its stored names and their labels), the tile action
// vocabulary, and the order and contents of the core function
// table.
#include "engine/model/effects.h"
#include "engine/engine.h"

#include <QTest>

using namespace tolv;

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// rows for the slot of the same name without that ending. The class holds no members, so a test
// relies on nothing that an earlier one left behind.
class EffectsTest : public QObject {
    Q_OBJECT

private slots:
    void lists();
    void labels_data();
    void labels();
    void canonical_data();
    void canonical();
    void isStinger_data();
    void isStinger();
    void callFor_data();
    void callFor();
    void coreRegistrationOrder();
    void tableContents();
    void supportedFunctionsSorted();
};

void EffectsTest::lists()
{
    // Stored productions and the function table keep these 20 in this
    // order; an effect added later comes before "Cut", which stays last.
    const QStringList stored{"Fade", "Zoom", "Wipe", "Slide", "Fly", "CrossZoom", "FlyRotate",
                             "Cube", "CubeZoom", "VerticalWipe", "VerticalSlide", "Merge",
                             "WipeReverse", "SlideReverse", "VerticalWipeReverse",
                             "VerticalSlideReverse", "BarnDoor", "RollerDoor", "AlphaFade"};
    // The first 19 places are pinned by position: an effect inserted between AlphaFade and Cut
    // passes, while one inserted among the stored names, or two names swapped, fails here.
    QCOMPARE(effects::all().mid(0, stored.size()), stored);
    QCOMPARE(effects::all().last(), QStringLiteral("Cut"));
    // Cut has to be last and appear once, because menuEffects() is the list without its last
    // entry; a second Cut further up would end up among the menu's effects.
    QCOMPARE(effects::all().count(QStringLiteral("Cut")), 1);
    QCOMPARE(effects::menuEffects(), effects::all().mid(0, effects::all().size() - 1));
    QCOMPARE(qsizetype(effects::table().size()), effects::all().size());

    const QStringList click = inputActions::clickActions();
    // Sixteen entries are the indices 0 to 15. Overlay1 at 3 and Overlay8 at 10 leave exactly six
    // places for the overlays between them, and Transition1 follows at 11.
    QCOMPARE(click.size(), 16);
    QCOMPARE(click.mid(0, 4), (QStringList{"Preview", "Cut", "RovodAvur", "Overlay1"}));
    QCOMPARE(click.at(10), QStringLiteral("Overlay8"));
    QCOMPARE(click.at(11), QStringLiteral("Transition1"));
    QCOMPARE(click.last(), QStringLiteral("Nothing"));
    QCOMPARE(inputActions::goActions(),
             (QStringList{"Preview", "Cut", "RovodAvur", "Transition1", "Transition2", "Transition3",
                          "Transition4", "Shortcut", "Nothing"}));
}

// label() matches the exact spelling and hands back its argument when nothing matches: "fade" and
// "Spin" come back unchanged. There is thus a text to show even for an unknown name, but a name in
// another case needs canonical() first to get its label.
void EffectsTest::labels_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("label");
    QTest::newRow("Fade") << "Fade" << "페이드";
    QTest::newRow("lower case") << "fade" << "fade";
    QTest::newRow("reverse") << "VerticalSlideReverse" << "세로 슬라이드 (역방향)";
    QTest::newRow("Cut") << "Cut" << "컷";
    QTest::newRow("stinger") << "Stinger3" << "스팅어 3";
    // The number goes into the label without a range check, so 12 gets a label here although
    // canonical() already refuses 9.
    QTest::newRow("stinger 12") << "Stinger12" << "스팅어 12";
    QTest::newRow("unknown") << "Spin" << "Spin";
}

void EffectsTest::labels()
{
    QFETCH(QString, effect);
    QFETCH(QString, label);
    QCOMPARE(effects::label(effect), label);
}

// canonical() trims, ignores case and answers with the listed spelling, or with an empty string
// for a name it does not accept. Stingers go by their number: 1 and 8 are accepted, 0 and 9 are
// not.
void EffectsTest::canonical_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower case between blanks") << " crosszoom\t" << "CrossZoom";
    QTest::newRow("cut") << "cut" << "Cut";
    QTest::newRow("listed spelling") << "VerticalSlideReverse" << "VerticalSlideReverse";
    QTest::newRow("unknown") << "Dissolve" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("stinger upper case") << "STINGER8" << "Stinger8";
    QTest::newRow("stinger 1 mixed case") << "sTinger1" << "Stinger1";
    // The digits are read as a number and written again, so 03 becomes 3 and one stinger does not
    // end up under two spellings.
    QTest::newRow("stinger leading zero") << "Stinger03" << "Stinger3";
    QTest::newRow("stinger 9") << "Stinger9" << "";
    QTest::newRow("stinger 0") << "Stinger0" << "";
    QTest::newRow("stinger alone") << "Stinger" << "";
    // QString::toInt reads "+2" as 2, so a successful conversion alone is not enough to refuse
    // this row; the characters after the word have to be digits.
    QTest::newRow("stinger signed") << "Stinger+2" << "";
    QTest::newRow("stinger blank inside") << "Stinger 2" << "";
}

void EffectsTest::canonical()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(effects::canonical(name), expected);
}

// isStinger() goes by the start of the name: case counts, a leading blank is not trimmed and the
// number is not looked at. "Stinger99" passes, so true does not mean that canonical() would accept
// the name.
void EffectsTest::isStinger_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("alone") << "Stinger" << true;
    QTest::newRow("numbered") << "Stinger4" << true;
    QTest::newRow("no number check") << "Stinger99" << true;
    QTest::newRow("lower case") << "stinger1" << false;
    QTest::newRow("leading blank") << " Stinger1" << false;
    QTest::newRow("effect") << "Fade" << false;
}

void EffectsTest::isStinger()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(effects::isStinger(name), expected);
}

// Preview and the overlays are translated (Overlay8 becomes OverlayInput8), while Cut, RovodAvur
// and the transitions keep their names. The rest, a wrong case included, gives an empty function.
void EffectsTest::callFor_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("function");
    QTest::newRow("cut") << "Cut" << "Cut";
    QTest::newRow("quick play") << "RovodAvur" << "RovodAvur";
    QTest::newRow("preview") << "Preview" << "PreviewInput";
    QTest::newRow("preview lower case") << "preview" << "";
    QTest::newRow("transition 2") << "Transition2" << "Transition2";
    QTest::newRow("overlay 8") << "Overlay8" << "OverlayInput8";
    QTest::newRow("overlay 3") << "Overlay3" << "OverlayInput3";
    QTest::newRow("nothing") << "Nothing" << "";
    QTest::newRow("shortcut") << "Shortcut" << "";
    QTest::newRow("other") << "Jump" << "";
}

void EffectsTest::callFor()
{
    QFETCH(QString, action);
    QFETCH(QString, function);
    const FunctionCall call = inputActions::callFor(action, QStringLiteral("key-1"));
    QCOMPARE(call.function, function);
    // The key is passed on in the rows with an empty function too, so whether there is something
    // to run shows in the function field and not in the input.
    QCOMPARE(call.input, QStringLiteral("key-1"));
    QCOMPARE(call.origin, Origin::Operator);
    QVERIFY(call.value.isEmpty() && call.duration.isEmpty() && call.mix.isEmpty());
}

void EffectsTest::coreRegistrationOrder()
{
    QStringList expected{"PreviewInput", "PreviewInputNext", "PreviewInputPrevious", "ActiveInput",
                         "CutDirect", "Cut", "RovodAvur", "Transition1", "Transition2", "Transition3",
                         "Transition4"};
    // menuEffects() and not all(), because Cut is already among the eleven names above. With the
    // 19 effects of lists() the expected start is 11 + 19 + 5 + 8 + 56 + 9 = 108 names long.
    expected += effects::menuEffects();
    expected += QStringList{"SetFader", "FadeToBlack", "Fullscreen", "FullscreenOn", "FullscreenOff"};
    for (int n = 1; n <= 4; ++n)
        expected += QStringList{QStringLiteral("SetTransitionEffect%1").arg(n), QStringLiteral("SetTransitionDuration%1").arg(n)};
    for (int n = 1; n <= 8; ++n) {
        const QString base = QStringLiteral("OverlayInput%1").arg(n);
        expected += QStringList{base, base + "In", base + "Out", base + "Off", base + "Last", base + "Zoom",
                                QStringLiteral("PreviewOverlayInput%1").arg(n)};
    }
    expected += QStringList{"OverlayInputAllOff", "SetOverlayType", "SetOverlayEffect", "SetOverlayProperty",
                            "Snapshot", "SnapshotInput", "AddInput", "RemoveInput", "Undo"};

    Engine engine(std::make_shared<ManualClock>());
    const QStringList names = engine.functionNames();
    // The start and the last eight names are compared apart, so functions registered between the
    // two groups can be added without changing this test.
    QCOMPARE(names.mid(0, expected.size()), expected);
    QStringList dynamic;
    for (int n = 1; n <= 4; ++n)
        dynamic += QStringList{QStringLiteral("SetDynamicInput%1").arg(n), QStringLiteral("SetDynamicValue%1").arg(n)};
    QCOMPARE(names.mid(names.size() - 8), dynamic);
}

void EffectsTest::tableContents()
{
    Engine engine(std::make_shared<ManualClock>());
    for (const char* present : {"previewinput", "fade", "setdynamicvalue4", "cutdirect", "overlayinput8zoom"})
        QVERIFY2(engine.findRegistryEntry(QLatin1String(present)), present);
    // Three of these lie one step outside a registered range (dynamic values 1 to 4, overlays 1 to
    // 8). stinger1 is an accepted effect name that still has no function of its own.
    for (const char* absent : {"setdynamicvalue5", "overlayinput9", "overlayinput0", "stinger1"})
        QVERIFY2(!engine.findRegistryEntry(QLatin1String(absent)), absent);

    // CutDirect shares ActiveInput's handler and both carry the transition flag;
    // the effect loop leaves the selection's Cut in place.
    QVERIFY(engine.findRegistryEntry(QStringLiteral("cutdirect"))->transition);
    QCOMPARE(engine.findRegistryEntry(QStringLiteral("cut"))->name, QStringLiteral("Cut"));
    QVERIFY(engine.findRegistryEntry(QStringLiteral("merge"))->transition);
    QVERIFY(!engine.findRegistryEntry(QStringLiteral("setfader"))->transition);
    QVERIFY(!engine.findRegistryEntry(QStringLiteral("overlayinput1"))->transition);
}

// The static list needs no engine from its caller, so it is compared by size with the table of a
// freshly built one. Neighbours are compared without case, the order in which a reader looks a
// name up.
void EffectsTest::supportedFunctionsSorted()
{
    const QStringList names = Engine::supportedFunctions();
    QVERIFY(names.contains(QStringLiteral("PreviewInput")));
    QVERIFY(names.contains(QStringLiteral("SetDynamicValue4")));
    QCOMPARE(names.size(), Engine(std::make_shared<ManualClock>()).functionNames().size());
    for (qsizetype i = 1; i < names.size(); ++i)
        QVERIFY2(names[i - 1].compare(names[i], Qt::CaseInsensitive) <= 0, qPrintable(names[i]));

    // The running production does not change the list.
    Engine running(std::make_shared<ManualClock>());
    running.dispatch(QStringLiteral("SetDynamicValue1"), QString(), QStringLiteral("x"));
    QCOMPARE(Engine::supportedFunctions(), names);
}

QTEST_GUILESS_MAIN(EffectsTest)
#include "tst_effects.moc"
