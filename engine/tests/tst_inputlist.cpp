// SetInputName, MoveInput and SetInputProperty through the function table.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// Drives the engine's input-list functions by name through dispatch and compares the answer, the
// stored state and the change signal with expected values. The table-driven tests build a fresh
// ListRig per row, start a signal spy once the rig is filled, send one call, then read the inputs
// back through the engine. An empty message column stands for success; a refused call must leave
// the list as it was and emit no inputsChanged. titles() turns the input order into a list of
// strings, which works as a check of order because the rig titles its inputs by their starting
// numbers.
QStringList titles(Engine& engine)
{
    QStringList out;
    for (const InputItem& item : engine.state().inputs)
        out << item.title;
    return out;
}

// Inputs "1" .. "n"; n at least 2: input 2 on preview, input 1 on programme.
struct ListRig : Rig {
    // Keys in order of creation, so keys.at(0) belongs to the input titled "1". A key goes on
    // naming the same input after a move, while its number changes.
    QList<QUuid> keys;
    explicit ListRig(int n)
    {
        for (int i = 1; i <= n; ++i)
            keys << add(QString::number(i));
        // Both places are written straight into the state, so no switching call runs during setup.
        // They give the input texts "-1" and "0" something to resolve to: inputs 1 and 2.
        state().program = keys.at(0);
        state().preview = keys.at(1);
    }
};

} // namespace

class InputListTest : public QObject {
    Q_OBJECT

private slots:
    void registeredAfterUndo();
    void setInputName_data();
    void setInputName();
    void moveInput_data();
    void moveInput();
    void moveKeepsReferences();
    void setInputProperty_data();
    void setInputProperty();
    void switchesSetAndClear();
};

void InputListTest::registeredAfterUndo()
{
    Rig rig;
    const QStringList names = rig.engine.functionNames();
    const qsizetype undo = names.indexOf(QStringLiteral("Undo"));
    // Without this check a missing "Undo" would give -1, and mid(0, 3) would compare the start of
    // the list instead.
    QVERIFY(undo >= 0);
    QCOMPARE(names.mid(undo + 1, 3),
             (QStringList{QStringLiteral("SetInputName"), QStringLiteral("MoveInput"), QStringLiteral("SetInputProperty")}));
}

void InputListTest::setInputName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty = success
    QTest::addColumn<int>("renamed");      // number of the renamed input
    QTest::addColumn<QString>("title");

    QTest::newRow("number") << "3" << "Camera" << "" << 3 << "Camera";
    QTest::newRow("keeps spaces") << "1" << "  Host  " << "" << 1 << "  Host  ";
    // "0" means whatever is on preview and "-1" whatever is on programme, which ListRig sets to
    // inputs 2 and 1.
    QTest::newRow("preview") << "0" << "Next" << "" << 2 << "Next";
    QTest::newRow("programme") << "-1" << "Live" << "" << 1 << "Live";
    // A value of blanks alone counts as missing, although blanks around a real name are kept as
    // typed. The 0 in the renamed column is a filler, since failing rows never look up a renamed
    // input.
    QTest::newRow("blank value") << "1" << "   " << "Value (new name) is required." << 0 << "";
    QTest::newRow("empty input") << "" << "A" << "Input parameter is required." << 0 << "";
    QTest::newRow("unknown input") << "Nope" << "A" << "Input not found: Nope" << 0 << "";
    // An overlong name is shortened and accepted, not refused: 30000 letters go in and the first
    // kMaxNameLength are stored. The next row shows that a name of just that length is not cut.
    QTest::newRow("30 KB name cut to the cap") << "2" << QString(30000, u'n') << "" << 2
                                              << QString(kMaxNameLength, u'n');
    QTest::newRow("name at the cap kept") << "2" << QString(kMaxNameLength, u'k') << "" << 2
                                          << QString(kMaxNameLength, u'k');
}

void InputListTest::setInputName()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, renamed);
    QFETCH(QString, title);
    ListRig rig(3);
    // Created after the rig is filled, so the count covers the dispatched call alone.
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("SetInputName"), input, value);
    QCOMPARE(r.ok, message.isEmpty());
    if (!message.isEmpty()) {
        QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
        QCOMPARE(titles(rig.engine), (QStringList{"1", "2", "3"}));
        QCOMPARE(inputs.count(), 0);
        return;
    }
    QCOMPARE(rig.engine.inputAt(renamed)->title, title);
    QCOMPARE(inputs.count(), 1);
}

void InputListTest::moveInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("order");

    const QStringList same{"1", "2", "3", "4", "5"};
    // The value is the place the input has after the move. Taking out "1" leaves 2, 3, 4, 5, and
    // putting it back at place 4 gives 2, 3, 4, 1, 5 in the row below, whose value also shows that
    // blanks around the number are ignored.
    QTest::newRow("5 to 2") << "5" << "2" << "" << QStringList{"1", "5", "2", "3", "4"};
    QTest::newRow("1 to 4") << "1" << " 4 " << "" << QStringList{"2", "3", "4", "1", "5"};
    // A move to its own place still counts as a success: the order stays the same, but moveInput
    // expects one signal and a higher revision.
    QTest::newRow("own place") << "3" << "3" << "" << same;
    QTest::newRow("to last") << "2" << "5" << "" << QStringList{"1", "3", "4", "5", "2"};
    // The upper bound in the message is the number of inputs in the rig, so these rows depend on
    // ListRig rig(5).
    QTest::newRow("zero") << "2" << "0" << "Value must be an input position 1-5." << same;
    QTest::newRow("too high") << "2" << "6" << "Value must be an input position 1-5." << same;
    QTest::newRow("fraction") << "2" << "2.5" << "Value must be an input position 1-5." << same;
    QTest::newRow("empty value") << "2" << "" << "Value must be an input position 1-5." << same;
    QTest::newRow("empty input") << "" << "1" << "Input parameter is required." << same;
}

void InputListTest::moveInput()
{
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QStringList, order);
    ListRig rig(5);
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    const quint64 before = rig.engine.stateRevision();
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("MoveInput"), input, value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(titles(rig.engine), order);
    QCOMPARE(inputs.count(), message.isEmpty() ? 1 : 0);
    // The revision must rise for an accepted move and stay put for a refused one, so both sides
    // are compared as bools.
    QCOMPARE(rig.engine.stateRevision() > before, message.isEmpty());
}

void InputListTest::moveKeepsReferences()
{
    ListRig rig(5);
    // Input 5 is placed on the first overlay channel, so programme, preview and overlay each refer
    // to a different input.
    rig.state().overlays[0].key = rig.keys.at(4);
    QVERIFY(rig.engine.dispatch(QStringLiteral("MoveInput"), QStringLiteral("1"), QStringLiteral("5")).ok);
    QCOMPARE(rig.engine.state().program, rig.keys.at(0));
    QCOMPARE(rig.engine.state().preview, rig.keys.at(1));
    QCOMPARE(rig.engine.state().overlays[0].key, rig.keys.at(4));
    // After 1 moves to 5 the order is 2, 3, 4, 5, 1. The moved input is now number 5 and the
    // overlay's input slid from 5 to 4, yet the state still holds the same keys.
    QCOMPARE(rig.engine.numberOf(rig.keys.at(0)), 5);
    QCOMPARE(rig.engine.numberOf(rig.keys.at(4)), 4);
    QCOMPARE(rig.engine.inputAt(5)->key, rig.keys.at(0));
}

void InputListTest::setInputProperty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");  // what to read back
    QTest::addColumn<QString>("stored");

    // Property names and values match in any case, and what gets stored is the engine's own
    // spelling, here "Widescreen". In failing rows the stored column holds the value the input had
    // before the call.
    QTest::newRow("aspect") << "aspectratio,widescreen" << "" << "aspectRatio" << "Widescreen";
    QTest::newRow("aspect spaces") << " AspectRatio , anamorphic " << "" << "aspectRatio" << "Anamorphic";
    QTest::newRow("aspect bad") << "AspectRatio,Wide" << "Unknown aspect ratio: Wide" << "aspectRatio" << "Source";
    QTest::newRow("click") << "ClickAction,overlay3" << "" << "clickAction" << "Overlay3";
    QTest::newRow("click bad") << "ClickAction,Shortcut" << "Unknown click action: Shortcut" << "clickAction" << "Preview";
    QTest::newRow("go") << "goaction,transition2" << "" << "goAction" << "Transition2";
    QTest::newRow("go bad") << "GoAction,Overlay1" << "Unknown GO action: Overlay1" << "goAction" << "RovodAvur";
    const QString catMessage = QStringLiteral("Category must be 0 (none) to 6, or 7 (AI Track).");
    QTest::newRow("category 7") << "Category,7" << "" << "category" << "7";
    QTest::newRow("category 0") << "category,0" << "" << "category" << "0";
    QTest::newRow("category 8") << "Category,8" << catMessage << "category" << "0";
    QTest::newRow("category -1") << "Category,-1" << catMessage << "category" << "0";
    QTest::newRow("category word") << "Category,two" << catMessage << "category" << "0";
    QTest::newRow("mirror") << "mirror,TRUE" << "" << "mirror" << "true";
    QTest::newRow("mirror yes") << "Mirror,yes" << "Unknown input property or value: Mirror,yes" << "mirror" << "false";
    // The two Blur rows get different messages: a true or false value for an unknown name blames
    // the property, any other value blames the pair. Mirror is read back just to show that nothing
    // was switched.
    QTest::newRow("blur true") << "Blur,True" << "Unknown input property: Blur" << "mirror" << "false";
    QTest::newRow("blur 7") << "Blur,7" << "Unknown input property or value: Blur,7" << "mirror" << "false";
    const QString format = QStringLiteral("Value must be \"<Property>,<value>\".");
    QTest::newRow("no comma") << "Mirror" << format << "mirror" << "false";
    QTest::newRow("empty") << "" << format << "mirror" << "false";
}

void InputListTest::setInputProperty()
{
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    ListRig rig(3);
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("SetInputProperty"), QStringLiteral("2"), value);
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(inputs.count(), message.isEmpty() ? 1 : 0);
    const InputItem& item = *rig.engine.inputAt(2);
    QString actual;
    // All fields are turned into text so one "stored" column can serve strings, a number and a
    // bool. A field name not matched above falls through to mirror.
    if (field == QLatin1String("aspectRatio"))
        actual = item.aspectRatio;
    else if (field == QLatin1String("clickAction"))
        actual = item.clickAction;
    else if (field == QLatin1String("goAction"))
        actual = item.goAction;
    else if (field == QLatin1String("category"))
        actual = QString::number(item.category);
    else
        actual = item.mirror ? QStringLiteral("true") : QStringLiteral("false");
    QCOMPARE(actual, stored);
}

void InputListTest::switchesSetAndClear()
{
    ListRig rig(2);
    // Pairs a property name with a pointer to the bool it controls, so one loop can cover all the
    // switches. A new switch needs just a new pair here.
    const QList<QPair<QString, bool InputItem::*>> switches{
        {"AutoPlay", &InputItem::autoPlay},       {"AutoRestart", &InputItem::autoRestart},
        {"AutoPause", &InputItem::autoPause},     {"AudioAuto", &InputItem::audioAuto},
        {"Mirror", &InputItem::mirror},           {"Sharpen", &InputItem::sharpen},
        {"DeinterlaceBlend", &InputItem::deinterlaceBlend}, {"FlattenLayers", &InputItem::flattenLayers}};
    for (const auto& [name, field] : switches) {
        // Going true, false, true forces at least two real changes whatever value the input starts
        // with. A switch that can be set but not cleared fails on the second step.
        for (const bool v : {true, false, true}) {
            const QString value = name + QLatin1Char(',') + (v ? "true" : "False");
            QVERIFY2(rig.engine.dispatch(QStringLiteral("SetInputProperty"), QStringLiteral("1"), value).ok,
                     qPrintable(value));
            QCOMPARE(rig.engine.inputAt(1)->*field, v);
        }
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(InputListTest)
#include "tst_inputlist.moc"
