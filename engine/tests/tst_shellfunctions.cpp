// SetInputCollapsed and InputPreviewShowHide through the function table.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

class ShellFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void registeredInOrder();
    void collapsedValues_data();
    void collapsedValues();
    void collapsedToggleAndPreview();
    void previewShowHide();
};

void ShellFunctionsTest::registeredInOrder()
{
    Rig rig;
    const QStringList names = rig.engine.functionNames();
    // indexOf() gives -1 for a missing name, which can never be greater than another index, so the
    // next check also fails if the function is not registered at all.
    const qsizetype at = names.indexOf(QStringLiteral("SetInputCollapsed"));
    QVERIFY(at > names.indexOf(QStringLiteral("StartStopRecording")));
    // value() returns an empty string past the end of the list, so a missing neighbour shows up as
    // a failed comparison and not as an out-of-range access.
    QCOMPARE(names.value(at + 1), QStringLiteral("InputPreviewShowHide"));
}

// In a refused row the state after equals the state before and nothing is emitted. Accepted rows
// emit once if the state really changes and not at all otherwise.
void ShellFunctionsTest::collapsedValues_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("emitted");  // inputsChanged emitted

    QTest::newRow("true folds") << false << "tRUe" << true << true << 1;
    QTest::newRow("1 folds") << false << " 1 " << true << true << 1;
    // Asking for the state the input already has succeeds, but must not announce a change.
    QTest::newRow("true again") << true << "True" << true << true << 0;
    QTest::newRow("false unfolds") << true << "FALSE" << true << false << 1;
    QTest::newRow("0 unfolds") << true << "0" << true << false << 1;
    QTest::newRow("0 again") << false << "0" << true << false << 0;
    // Empty and blank values both toggle, because the value is trimmed before it is looked at.
    QTest::newRow("empty flips") << false << "" << true << true << 1;
    QTest::newRow("blank flips") << true << "  " << true << false << 1;
    QTest::newRow("yes") << false << "yes" << false << false << 0;
    QTest::newRow("2") << true << "2" << false << true << 0;
    // The accepted words are compared as text, so 01 is refused although it equals 1 as a number.
    QTest::newRow("01") << false << "01" << false << false << 0;
}

void ShellFunctionsTest::collapsedValues()
{
    QFETCH(bool, before);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(bool, after);
    QFETCH(int, emitted);
    Rig rig;
    const QUuid key = rig.add(QStringLiteral("Cam"));
    rig.item(key).collapsed = before;
    // The spy is attached after the input was added and its flag set by hand, so emitted counts
    // the dispatched call alone.
    QSignalSpy inputs(&rig.engine, &Engine::inputsChanged);
    const quint64 revision = rig.engine.stateRevision();
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("SetInputCollapsed"), QStringLiteral("1"), value);
    QCOMPARE(r.ok, ok);
    QCOMPARE(r.message, ok ? successMessage() : QStringLiteral("Value must be True, False or empty (toggle)."));
    QCOMPARE(rig.item(key).collapsed, after);
    QCOMPARE(inputs.count(), emitted);
    // The revision has to move in exactly the rows that emit inputsChanged; a watcher of either
    // one sees the same changes.
    QCOMPARE(rig.engine.stateRevision() > revision, emitted > 0);
}

void ShellFunctionsTest::collapsedToggleAndPreview()
{
    Rig rig;
    rig.add(QStringLiteral("A"));
    const QUuid b = rig.add(QStringLiteral("B"));
    // No preview input: an empty Input fails with the resolver's message.
    FunctionResult r = rig.engine.dispatch(QStringLiteral("SetInputCollapsed"));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("No input in Preview."));
    rig.state().preview = b;
    // The input starts unfolded, so three calls without a Value give true, false, true. With an
    // empty Input each call lands on the preview input, B.
    for (const bool expected : {true, false, true}) {
        QVERIFY(rig.engine.dispatch(QStringLiteral("SetInputCollapsed")).ok);
        QCOMPARE(rig.item(b).collapsed, expected);
    }
    // Input 1 is A, which must stay as it was while B is toggled.
    QVERIFY(!rig.engine.inputAt(1)->collapsed);
    r = rig.engine.dispatch(QStringLiteral("SetInputCollapsed"), QStringLiteral("Nope"));
    QCOMPARE(r.message, QStringLiteral("Input not found: Nope"));
}

void ShellFunctionsTest::previewShowHide()
{
    Rig rig;
    rig.add(QStringLiteral("A"));
    const QUuid b = rig.add(QStringLiteral("B"));
    rig.state().preview = b;
    QSignalSpy toggles(&rig.engine, &Engine::inputPreviewToggleRequested);
    QSignalSpy state(&rig.engine, &Engine::stateChanged);
    const quint64 revision = rig.engine.stateRevision();
    const SwitcherState before = rig.engine.state();
    // The first call names B by title and the second leaves Input empty and falls back to the
    // preview. Both must carry B's key in the signal.
    QVERIFY(rig.engine.dispatch(QStringLiteral("InputPreviewShowHide"), QStringLiteral("B")).ok);
    QVERIFY(rig.engine.dispatch(QStringLiteral("InputPreviewShowHide")).ok);
    QCOMPARE(toggles.count(), 2);
    QCOMPARE(toggles.at(0).at(0).value<QUuid>(), b);
    QCOMPARE(toggles.at(1).at(0).value<QUuid>(), b);
    // The function just passes on a request. Engine state, revision and input list stay the same,
    // so whoever shows the preview has to act on the signal.
    QCOMPARE(state.count(), 0);
    QCOMPARE(rig.engine.stateRevision(), revision);
    QCOMPARE(rig.engine.state().inputs, before.inputs);
    const FunctionResult r = rig.engine.dispatch(QStringLiteral("InputPreviewShowHide"), QStringLiteral("9"));
    QVERIFY(!r.ok);
    // An unknown input is refused before anything is announced, so the count stays at the two
    // earlier calls.
    QCOMPARE(toggles.count(), 2);
}

QTEST_GUILESS_MAIN(ShellFunctionsTest)
#include "tst_shellfunctions.moc"
