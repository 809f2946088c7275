// Shortcuts: which entries a key runs, and how one entry becomes a call.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// An engine with a "Probe" function that records every call it gets.
struct ShortcutRig : Rig {
    QList<FunctionCall> calls;
    ShortcutRig()
    {
        // The handler holds a pointer to this rig and appends to its list, so a rig must not be
        // copied or moved after construction: the handler would go on writing to the old object.
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            calls.append(call);
            return FunctionResult::success();
        });
    }
};

Shortcut entry(const QString& key, const QString& value, bool presetOnly = false, const QString& input = QString())
{
    Shortcut s;
    s.key = key;
    s.function = QStringLiteral("Probe");
    s.input = input;
    s.value = value;
    s.presetOnly = presetOnly;
    return s;
}

// The tests give each entry its own Value as a label, so this list shows which entries ran and in
// what order.
QStringList values(const QList<FunctionCall>& calls)
{
    QStringList out;
    for (const FunctionCall& c : calls)
        out << c.value;
    return out;
}

} // namespace

class ShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void setShortcuts();
    void runByKey_data();
    void runByKey();
    void entryCall();
    void dynamicSlots_data();
    void dynamicSlots();
};

void ShortcutsTest::setShortcuts()
{
    ShortcutRig rig;
    QSignalSpy spy(&rig.engine, &Engine::shortcutsChanged);
    // The whole list is replaced in one step: two entries give one signal, and the list comes back
    // with its order and preset flags intact.
    const QList<Shortcut> list{entry("F1", "a"), entry("F1", "b", true)};
    rig.engine.setShortcuts(list);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(rig.engine.shortcuts(), list);
}

void ShortcutsTest::runByKey_data()
{
    QTest::addColumn<QList<Shortcut>>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("ran");

    const QList<Shortcut> general{entry("F1", "a"), entry("F2", "x"), entry("F1", "b")};
    QTest::newRow("both general, in order") << general << "F1" << QStringList{"a", "b"};
    // One preset-only entry for the key silences both general ones, a and b, even though it stands
    // last in the list.
    QTest::newRow("preset-only overrides")
        << (general + QList<Shortcut>{entry("F1", "p", true)}) << "F1" << QStringList{"p"};
    // With several preset-only entries they all run in list order, and the general a between them
    // is skipped.
    QTest::newRow("two preset-only")
        << QList<Shortcut>{entry("F1", "p", true), entry("F1", "a"), entry("F1", "q", true)} << "F1"
        << QStringList{"p", "q"};
    QTest::newRow("other key untouched by preset-only")
        << (general + QList<Shortcut>{entry("F1", "p", true)}) << "F2" << QStringList{"x"};
    QTest::newRow("case matters") << general << "f1" << QStringList{};
    QTest::newRow("unknown key") << general << "F9" << QStringList{};
    // An empty key runs nothing, even though the list holds an entry whose key is empty too.
    QTest::newRow("empty key") << (general + QList<Shortcut>{entry("", "e")}) << "" << QStringList{};
}

void ShortcutsTest::runByKey()
{
    QFETCH(QList<Shortcut>, list);
    QFETCH(QString, key);
    QFETCH(QStringList, ran);
    ShortcutRig rig;
    rig.engine.setShortcuts(list);
    // The return value is the number of entries run, 0 when none matched.
    QCOMPARE(rig.engine.runShortcut(key), int(ran.size()));
    QCOMPARE(values(rig.calls), ran);
}

void ShortcutsTest::entryCall()
{
    ShortcutRig rig;
    Shortcut s = entry("F1", "v", false, "3");
    // The entry keeps its duration as a number, while a call carries text, so 2500 must arrive as
    // the string 2500.
    s.duration = 2500;
    const FunctionResult r = rig.engine.runShortcutEntry(s);
    QVERIFY(r.ok);
    QCOMPARE(rig.calls.size(), 1);
    const FunctionCall& c = rig.calls.at(0);
    QCOMPARE(c.function, QStringLiteral("Probe"));
    QCOMPARE(c.input, QStringLiteral("3"));
    QCOMPARE(c.value, QStringLiteral("v"));
    QCOMPARE(c.duration, QStringLiteral("2500"));
    QVERIFY(c.selectedName.isEmpty());
    QVERIFY(c.mix.isEmpty());
    QCOMPARE(c.origin, Origin::Operator);
    // The call's result is passed back.
    s.function = QStringLiteral("MoveInput");
    // This rig has no inputs, so MoveInput fails on 3. Probe accepted the same 3 above because the
    // Input text goes to the function unresolved.
    QCOMPARE(rig.engine.runShortcutEntry(s).message, QStringLiteral("Input not found: 3"));
}

void ShortcutsTest::dynamicSlots_data()
{
    QTest::addColumn<QString>("text");
    // Each row joins the Input and the Value the function received with a bar, so in2|val2 means
    // both were replaced.
    QTest::addColumn<QString>("expected");  // as Input and as Value
    QTest::newRow("slot 2, lower case") << "dynamic2" << "in2|val2";
    // Slot 4 exists but was never filled, so the text becomes empty. Dynamic5 and Dynamic0 name no
    // slot and pass through as written.
    QTest::newRow("slot 4") << "DYNAMIC4" << "|";
    QTest::newRow("slot 1") << "Dynamic1" << "in1|val1";
    QTest::newRow("slot 5") << "Dynamic5" << "Dynamic5|Dynamic5";
    QTest::newRow("slot 0") << "Dynamic0" << "Dynamic0|Dynamic0";
    // The match covers the whole text without trimming: a leading blank or a further digit makes
    // it ordinary text.
    QTest::newRow("spaces") << " Dynamic1" << " Dynamic1| Dynamic1";
    QTest::newRow("longer") << "Dynamic12" << "Dynamic12|Dynamic12";
}

void ShortcutsTest::dynamicSlots()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ShortcutRig rig;
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetDynamicInput%1").arg(n), QString(), QStringLiteral("in%1").arg(n)).ok);
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetDynamicValue%1").arg(n), QString(), QStringLiteral("val%1").arg(n)).ok);
    }
    // The same text is used as Input and as Value, to show that each is replaced from its own set
    // of slots.
    QVERIFY(rig.engine.runShortcutEntry(entry("K", text, false, text)).ok);
    QCOMPARE(rig.calls.size(), 1);
    QCOMPARE(rig.calls.at(0).input + QLatin1Char('|') + rig.calls.at(0).value, expected);
}

QTEST_GUILESS_MAIN(ShortcutsTest)
#include "tst_shortcuts.moc"
