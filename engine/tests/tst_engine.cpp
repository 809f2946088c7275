// Dispatch, the function table, the deferred-call queue, revisions and input lookup.
#include "engine/tests/enginefixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;

namespace {

// The fresh key is what tells inputs apart: two inputs made here with the same title are still
// different inputs to the engine.
InputItem makeInput(const QString& title)
{
    InputItem item;
    item.key = QUuid::createUuid();
    item.title = title;
    return item;
}

// A new engine for each caller keeps the functions a test registers, and the state it alters, away
// from the other tests.
std::unique_ptr<Engine> makeEngine()
{
    return std::make_unique<Engine>(std::make_shared<ManualClock>());
}

} // namespace

// EngineTestAccess lets the tests write the switcher state and the queue directly, so a running
// transition or a set of inputs is a matter of a few assignments and does not depend on the
// functions that normally bring it about.
class EngineTest : public QObject {
    Q_OBJECT

private slots:
    void resultFactories();
    void nameMatchesWithoutCaseOrBlanks();
    void missingAndUnknownFunctions_data();
    void missingAndUnknownFunctions();
    void secondRegistrationMustSayItReplaces();
    void queuedCallsRunWhenTheTransitionEnds();
    void revisionsAndSignals();
    void nullClockMeasuresFromConstruction();
    void perSceneOverlayModelFallsBackToOutput();
    void resolveInput_data();
    void resolveInput();
    void resolveOrPreviewUsesPreview();
    void removedKeyIsNotFound();
};

void EngineTest::resultFactories()
{
    QCOMPARE(FunctionResult::success().message, QStringLiteral("Function completed successfully."));
    QCOMPARE(FunctionResult::success(QStringLiteral("Ignored (same transition in progress).")).message,
             QStringLiteral("Ignored (same transition in progress)."));
    const FunctionResult q = FunctionResult::queuedForLater();
    // A deferred call counts as ok, so ok alone does not tell a caller that the function has run;
    // queued has to be read as well.
    QVERIFY(q.ok && q.queued);
    QCOMPARE(q.message, QStringLiteral("Function queued (transition in progress)."));
    // success() without an argument fills in a standard text, while failure() keeps even an empty
    // text as it is. The reason for a failure is up to whoever reports it.
    const FunctionResult f = FunctionResult::failure(QString());
    QVERIFY(!f.ok && !f.queued && f.message.isEmpty());
}

// dispatch() trims the name and ignores its case before the lookup. The entry is found under the
// lower-case name but keeps the spelling it was registered with, and that spelling is what a list
// of functions shows.
void EngineTest::nameMatchesWithoutCaseOrBlanks()
{
    auto engine = makeEngine();
    int calls = 0;
    engine->reg(QStringLiteral("TestCut"), [&](const FunctionCall& c) {
        ++calls;
        return FunctionResult::success(c.value);
    });
    for (const char* name : {"TestCut", "  testcut ", "TESTCUT", "tEsTcUt\t"}) {
        const FunctionResult r = engine->dispatch(QString::fromLatin1(name), QString(), QStringLiteral("v"));
        QVERIFY2(r.ok, name);
        QCOMPARE(r.message, QStringLiteral("v"));
    }
    // Four spellings, four runs: each one reached the same handler exactly once.
    QCOMPARE(calls, 4);
    QVERIFY(engine->findRegistryEntry(QStringLiteral("testcut")));
    QCOMPARE(engine->findRegistryEntry(QStringLiteral("testcut"))->name, QStringLiteral("TestCut"));
}

// A name that is empty after trimming and a name that is not in the table are told apart by their
// messages; neither counts as queued.
void EngineTest::missingAndUnknownFunctions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << "Function parameter is required.";
    QTest::newRow("blank") << "   " << "Function parameter is required.";
    QTest::newRow("unknown") << "NoSuchThing" << "No suitable Function could be found.";
}

void EngineTest::missingAndUnknownFunctions()
{
    QFETCH(QString, function);
    QFETCH(QString, message);
    auto engine = makeEngine();
    QSignalSpy executed(engine.get(), &Engine::functionExecuted);
    const FunctionResult r = engine->dispatch(function);
    QVERIFY(!r.ok);
    QVERIFY(!r.queued);
    QCOMPARE(r.message, message);
    // A failure is still reported to the listeners.
    QCOMPARE(executed.size(), 1);
    // The spy stores the signal's arguments as variants, and the result is the second one, hence
    // index 1. Reordering the signal's parameters breaks this line at run time, not at compile
    // time.
    QCOMPARE(executed.at(0).at(1).value<FunctionResult>().message, message);
}

void EngineTest::secondRegistrationMustSayItReplaces()
{
    auto engine = makeEngine();
    // The engine's own registrations leave no errors, so the counts of one and two further down
    // come from this test's calls alone.
    QVERIFY(engine->registrationErrors().isEmpty());
    // Builds handlers that answer with a text of their own, so the message of a dispatch shows
    // which registration is in force.
    const auto answer = [](const char* text) {
        return [text](const FunctionCall&) { return FunctionResult::success(QString::fromLatin1(text)); };
    };
    engine->reg(QStringLiteral("Twice"), answer("first"), true);

    // A plain second registration is an error and changes nothing.
    engine->reg(QStringLiteral("TWICE"), answer("second"), false);
    // The error quotes the name as the second caller wrote it, TWICE, and not the stored spelling,
    // which points to the registration that has to change.
    QCOMPARE(engine->registrationErrors(), QStringList{QStringLiteral("Function TWICE is registered twice.")});
    QCOMPARE(engine->dispatch(QStringLiteral("twice")).message, QStringLiteral("first"));
    QVERIFY(engine->findRegistryEntry(QStringLiteral("twice"))->transition);

    // One that says it replaces wins, and the name keeps its spelling and place.
    const qsizetype place = engine->functionNames().indexOf(QStringLiteral("Twice"));
    // Replacing swaps the handler and the transition flag (true before, false now) but not the
    // name or its position. Code that relies on the order of functionNames() is therefore not
    // disturbed by a replacement.
    engine->reg(QStringLiteral("TWICE"), answer("third"), false, FunctionTable::Replaces);
    const FunctionEntry* entry = engine->findRegistryEntry(QStringLiteral("twice"));
    QCOMPARE(entry->name, QStringLiteral("Twice"));
    QVERIFY(!entry->transition);
    QCOMPARE(engine->dispatch(QStringLiteral("twice")).message, QStringLiteral("third"));
    QCOMPARE(engine->functionNames().indexOf(QStringLiteral("Twice")), place);
    QCOMPARE(engine->functionNames().count(QStringLiteral("Twice")), 1);

    // Replacing a name that does not exist is an error too.
    engine->reg(QStringLiteral("Nowhere"), answer("x"), false, FunctionTable::Replaces);
    // One error from the refused duplicate and one from this call. The name is not added either,
    // so a misspelt replacement shows up as an error and not as a new function.
    QCOMPARE(engine->registrationErrors().size(), 2);
    QVERIFY(!engine->findRegistryEntry(QStringLiteral("nowhere")));
}

void EngineTest::queuedCallsRunWhenTheTransitionEnds()
{
    auto engine = makeEngine();
    SwitcherState& st = EngineTestAccess::state(*engine);
    QStringList ran;
    engine->reg(QStringLiteral("Note"), [&](const FunctionCall& c) {
        ran << c.value;
        // The handler sets the flag itself to play the part of a call that starts a transition,
        // which lets the test see whether the queue looks at the flag again after each call.
        if (c.value == QLatin1String("starts"))
            st.transition.running = true;
        return FunctionResult::success();
    });
    FunctionCall a;
    a.function = QStringLiteral("Note");
    a.value = QStringLiteral("starts");
    FunctionCall b = a;
    b.value = QStringLiteral("second");
    // Both calls are put straight into the queue, so the test covers how the queue is emptied and
    // not how dispatch() decides to defer a call.
    EngineTestAccess::queue(*engine) << a << b;

    QSignalSpy executed(engine.get(), &Engine::functionExecuted);
    st.transition.running = true;
    engine->processQueue();
    QVERIFY(ran.isEmpty());  // nothing runs while a transition runs

    st.transition.running = false;
    engine->processQueue();
    // The first deferred call starts a transition: the second waits for it.
    QCOMPARE(ran, QStringList{QStringLiteral("starts")});
    QCOMPARE(engine->queuedCallCount(), 1);
    // One signal for the one call that ran; the blocked processQueue() before it reported nothing.
    // A deferred call is thus announced when it runs.
    QCOMPARE(executed.size(), 1);

    st.transition.running = false;
    engine->processQueue();
    QCOMPARE(ran, (QStringList{QStringLiteral("starts"), QStringLiteral("second")}));
    QCOMPARE(engine->queuedCallCount(), 0);
    QCOMPARE(executed.size(), 2);
}

// The render revision can move without the state revision, but changed(true) moves both. The state
// revision goes 1, 1, 2, 3 through the first three steps, and stateChanged is emitted 0, 1, 2, 3
// times over all four, as inputsDirty() and setSettings() emit it besides their own signals.
void EngineTest::revisionsAndSignals()
{
    auto engine = makeEngine();
    QCOMPARE(engine->renderRevision(), 1u);
    QCOMPARE(engine->stateRevision(), 1u);
    QSignalSpy state(engine.get(), &Engine::stateChanged);
    QSignalSpy inputs(engine.get(), &Engine::inputsChanged);
    QSignalSpy settings(engine.get(), &Engine::settingsChanged);

    engine->changed(false);
    QCOMPARE(engine->renderRevision(), 2u);
    QCOMPARE(engine->stateRevision(), 1u);
    QCOMPARE(state.size(), 0);

    engine->changed(true);
    QCOMPARE(engine->renderRevision(), 3u);
    QCOMPARE(engine->stateRevision(), 2u);
    QCOMPARE(state.size(), 1);

    engine->inputsDirty();
    QCOMPARE(engine->stateRevision(), 3u);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(state.size(), 2);

    Settings s;
    s.switcher.overlayModel = OverlayModel::PerScene;
    engine->setSettings(s);
    // setSettings() applies the same fallback as the constructor, so perScene cannot be brought in
    // later through new settings.
    QCOMPARE(engine->settings().switcher.overlayModel, OverlayModel::Output);
    QCOMPARE(settings.size(), 1);
    QCOMPARE(state.size(), 3);
}

void EngineTest::nullClockMeasuresFromConstruction()
{
    Engine engine;
    QVERIFY(engine.clock());
    QVERIFY(engine.clock()->now() >= 0);
    // A clock that counts from the epoch would read far more than 60000, so the limit tells the
    // two apart while leaving wide room for a slow machine.
    QVERIFY(engine.clock()->now() < 60000);
}

void EngineTest::perSceneOverlayModelFallsBackToOutput()
{
    Settings s;
    s.switcher.overlayModel = OverlayModel::PerScene;
    // The expected warning is announced before the engine is built because the constructor writes
    // it. Qt Test compares the text exactly and fails the test if the message does not come.
    QTest::ignoreMessage(QtWarningMsg, "ZEVO: overlayModel=perScene is not implemented, using output");
    Engine engine(std::make_shared<ManualClock>(), s);
    QCOMPARE(engine.settings().switcher.overlayModel, OverlayModel::Output);
}

void EngineTest::resolveInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expectedNumber");  // 0 = expect failure
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << "" << 0 << "Input parameter is required.";
    QTest::newRow("blank") << "  " << 0 << "Input parameter is required.";
    QTest::newRow("number with blanks") << " 2 " << 2 << "";
    // With the inputs set up in resolveInput(), -1 means the one on program (number 1) and 0 the
    // one in preview (number 3); positive numbers count from one.
    QTest::newRow("programme") << "-1" << 1 << "";
    QTest::newRow("preview") << "0" << 3 << "";
    QTest::newRow("above count") << "5" << 0 << "Input not found: 5";
    QTest::newRow("minus two") << "-2" << 0 << "Input not found: -2";
    // The value does not fit into an int. It has to end as an input that is not found, with the
    // digits quoted as typed and not as a wrapped number.
    QTest::newRow("too large for 32 bits") << "99999999999" << 0 << "Input not found: 99999999999";
    QTest::newRow("title exact") << "camera" << 2 << "";
    QTest::newRow("title other case") << "Camera" << 3 << "";
    QTest::newRow("duplicate title first wins") << "Same" << 1 << "";
    // The message quotes the trimmed text, not what was passed in.
    QTest::newRow("unknown title") << " nobody " << 0 << "Input not found: nobody";
}

void EngineTest::resolveInput()
{
    QFETCH(QString, text);
    QFETCH(int, expectedNumber);
    QFETCH(QString, error);
    auto engine = makeEngine();
    SwitcherState& st = EngineTestAccess::state(*engine);
    // Titles that differ only in case, and a title used twice.
    st.inputs << makeInput(QStringLiteral("Same")) << makeInput(QStringLiteral("camera"))
              << makeInput(QStringLiteral("Camera")) << makeInput(QStringLiteral("Same"));
    st.program = st.inputs[0].key;
    st.preview = st.inputs[2].key;
    QString message;
    const QUuid key = engine->resolveInput(text, &message);
    // Zero can stand for failure in the table because input numbers start at one, and numberOf()
    // gives 0 for a null key.
    if (expectedNumber == 0) {
        QVERIFY(key.isNull());
        QCOMPARE(message, error);
    } else {
        // Compared by number and not by title, since inputs 1 and 4 are both called "Same" and the
        // title would not show which of them was found.
        QCOMPARE(engine->numberOf(key), expectedNumber);
    }
}

void EngineTest::resolveOrPreviewUsesPreview()
{
    auto engine = makeEngine();
    SwitcherState& st = EngineTestAccess::state(*engine);
    QString message;
    // A blank text falls back to preview here, whereas resolveInput() rejects it as a missing
    // parameter. With nothing in preview the answer is a null key and a message of its own.
    QVERIFY(engine->resolveOrPreview(QStringLiteral(" "), &message).isNull());
    QCOMPARE(message, QStringLiteral("No input in Preview."));
    QVERIFY(engine->resolveInput(QStringLiteral("-1"), &message).isNull());
    QCOMPARE(message, QStringLiteral("No input in Output."));

    st.inputs << makeInput(QStringLiteral("A")) << makeInput(QStringLiteral("B"));
    st.preview = st.inputs[1].key;
    QCOMPARE(engine->resolveOrPreview(QString()), st.inputs[1].key);
    // A text that is given wins over preview: the second input is in preview, yet "1" finds the
    // first.
    QCOMPARE(engine->resolveOrPreview(QStringLiteral("1")), st.inputs[0].key);
    // The key written with or without braces names the input.
    QCOMPARE(engine->resolveInput(st.inputs[0].key.toString(QUuid::WithoutBraces)), st.inputs[0].key);
    QCOMPARE(engine->resolveInput(st.inputs[0].key.toString()), st.inputs[0].key);
    // Positions count from one, so with two inputs 0 and 3 are both just outside, and the answer
    // is a null pointer that callers have to test for.
    QVERIFY(engine->inputAt(0) == nullptr);
    QVERIFY(engine->inputAt(3) == nullptr);
    QCOMPARE(engine->inputAt(2)->title, QStringLiteral("B"));
}

void EngineTest::removedKeyIsNotFound()
{
    auto engine = makeEngine();
    SwitcherState& st = EngineTestAccess::state(*engine);
    st.inputs << makeInput(QStringLiteral("A"));
    const QUuid gone = st.inputs[0].key;
    st.inputs.clear();
    QString message;
    const QString text = gone.toString(QUuid::WithoutBraces);
    // The text still parses as a key, but that is not enough: the key has to belong to a present
    // input, or callers would get a key that leads nowhere.
    QVERIFY(engine->resolveInput(text, &message).isNull());
    QCOMPARE(message, QStringLiteral("Input not found: %1").arg(text));
    QCOMPARE(engine->numberOf(QUuid()), 0);
}

QTEST_GUILESS_MAIN(EngineTest)
#include "tst_engine.moc"
