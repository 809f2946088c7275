// The script runner and the script bridge on the engine's three-input desk:
// the syntax check of both languages, starting, stopping and the console, and
// what a JavaScript script reaches through API, Input, Console and Sleep.
// Script threads are real; the test waits for them by spinning the event
// loop, and every wait for a script ends on its stop.
#include "api/gate/apiquery.h"
#include "api/state/statexml.h"
#include "control/scriptbridge.h"
#include "control/scriptrunner.h"
#include "control/tests/controlfixture.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace tolv;
using namespace tolv::control;

namespace {

// Called from initMain, which Qt Test runs before it creates the application object, so the area
// list is in place before a test builds its desk.
void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<ControlArea>(context); }});
}

// The runner reaches the query parser and the state XML through these two hooks. They are wired to
// the real functions, so the line checks and API.XML() run the same code here as in the program.
ScriptApi realApi()
{
    ScriptApi api;
    api.parseQuery = [](const QString& query, bool* hasFunction) { return functionCallFromQuery(query, hasFunction); };
    api.stateXml = [](const Engine& engine) { return buildStateXml(engine); };
    return api;
}

ScriptDef script(const QString& name, const QString& code, const QString& language = QStringLiteral("JavaScript"))
{
    ScriptDef s;
    s.name = name;
    s.code = code;
    s.language = language;
    return s;
}

// QUuid's default text form has braces, while scripts and function calls carry keys without them,
// so expected keys go through here before they are compared.
QString noBraces(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// The desk with a runner and a "Probe" function that notes every call.
struct ScriptDesk : test::Desk {
    QList<FunctionCall> probes;
    // The base desk with its engine is built before this member and destroyed after it, so the
    // runner never outlives the engine it works on.
    ScriptRunnerImpl runner{engine, realApi()};

    ScriptDesk()
    {
        // Appends without a lock: a script's call is posted to the test's thread and runs there,
        // not on the script's own thread.
        engine.reg(QStringLiteral("Probe"), [this](const FunctionCall& call) {
            probes.append(call);
            return FunctionResult::success();
        });
        engine.setScriptRunner(&runner);
    }
    // The destructor body runs before the members go, so the engine lets go of the runner while
    // the runner is still whole.
    ~ScriptDesk() { engine.setScriptRunner(nullptr); }

    // Runs a script to its end; the console lines it wrote between the
    // start and stop notices.
    QStringList run(const ScriptDef& def)
    {
        // A position counted from the front, so it holds as long as the console drops no old lines
        // during the run. consoleCap overflows the console and reads the runner's lines itself.
        const qsizetype before = runner.consoleLines().size();
        QString error;
        if (!runner.start(def, error)) {
            qWarning() << "start failed:" << error;
            // The test macros cannot leave a function that returns a value, so a failure comes
            // back as a marker line that matches no expected console text and fails the caller's
            // comparison.
            return {QStringLiteral("<not started>")};
        }
        // Handles events while it waits. The script needs that, because its API calls are answered
        // on this thread; a plain blocking wait would leave both sides stuck until the time ran
        // out.
        if (!QTest::qWaitFor([&] { return !runner.isRunning(def.name); }, 10000))
            return {QStringLiteral("<still running>")};
        QStringList lines = runner.consoleLines().mid(before);
        // Takes off the start and stop notices. A script that writes nothing leaves just those two
        // lines and so gives an empty list, as "Short" does in startAndStop.
        if (lines.size() >= 2) {
            lines.removeFirst();
            lines.removeLast();
        }
        return lines;
    }
};

} // namespace

class ScriptsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain() { installTestAreas(); }

private slots:
    void check_data();
    void check();
    void lineScriptRunsItsLines();
    void startAndStop();
    void startFailures();
    void consoleCap();
    void waitIdle();
    void javaScriptErrors();
    void apiFunction();
    void inputObjects();
    void stateTexts();
    void consoleAndSleep();
    void stopWhileGuiBusy();
};

void ScriptsTest::check_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ok");
    // Counted from 1; 0 stands for a script that passes the check.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("error");  // the error's start

    const QString js = QStringLiteral("JavaScript");
    const QString web = QStringLiteral("WebScripting");
    QTest::newRow("js fine") << js << "var a = 1;\nAPI.Function('Cut');" << true << 0 << "";
    QTest::newRow("js syntax error on line 3") << js << "var a = 1;\nvar b = 2;\nvar c = ;\nvar d = 4;" << false
                                               << 3 << "Error Line 3: ";
    QTest::newRow("js unclosed brace on line 1") << js << "if (x) {" << false << 2 << "Error Line 2: ";
    QTest::newRow("empty language is javascript") << "" << "var = ;" << false << 1 << "Error Line 1: ";
    // The line language takes its keywords in any case.
    QTest::newRow("lower-case sleep") << web << "sleep 500" << true << 0 << "";
    QTest::newRow("calls and pauses") << web << "Function=Cut\nSleep 10\nFunction=Fade&Input=1&Duration=500" << true
                                      << 0 << "";
    // The language name matches in lower case and with a space too, and a line of blanks counts as
    // empty.
    QTest::newRow("empty lines skipped") << "web scripting" << "\n\n  \nFunction=Cut\n\n" << true << 0 << "";
    QTest::newRow("sleep with a unit") << web << "Sleep 5s" << false << 1
                                       << "Line 1: expected \"Function=...\" or \"Sleep <ms>\".";
    QTest::newRow("empty function") << web << "Function=&Input=1" << false << 1 << "Line 1: expected";
    QTest::newRow("no function key") << web << "Input=1&Value=2" << false << 1 << "Line 1: expected";
    QTest::newRow("second invalid line") << web << "Function=Cut\nFunction= \nnonsense" << false << 2
                                         << "Line 2: expected \"Function=...\" or \"Sleep <ms>\".";
    QTest::newRow("line counted past empty lines") << web << "\nFunction=Cut\n\nSleep" << false << 4 << "Line 4: ";
}

void ScriptsTest::check()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(bool, ok);
    QFETCH(int, line);
    QFETCH(QString, error);
    // Both start with values that check would not write. A passing script has to leave the message
    // alone but still set the line to 0, so the -1 must be gone in either case.
    QString message = QStringLiteral("untouched");
    int at = -1;
    QCOMPARE(ScriptRunnerImpl::check(script(QStringLiteral("S"), code, language), realApi(), &message, &at), ok);
    QCOMPARE(at, line);
    if (ok)
        QCOMPARE(message, QStringLiteral("untouched"));
    else
        QVERIFY2(message.startsWith(error), qPrintable(message));
}

void ScriptsTest::lineScriptRunsItsLines()
{
    ScriptDesk desk;
    // The first line ends in \r\n, and its Input must arrive as "2" without the carriage return.
    // The unknown function in the middle writes its failure and does not end the script: the last
    // Probe still runs.
    const QStringList console = desk.run(
        script(QStringLiteral("Lines"),
               QStringLiteral("Function=Probe&Value=one&Input=2\r\n\nSleep 0\nFunction=NoSuch\nFunction=Probe&Value=two"),
               QStringLiteral("WebScripting")));
    QCOMPARE(desk.probes.size(), 2);
    QCOMPARE(desk.probes[0].value, QStringLiteral("one"));
    QCOMPARE(desk.probes[0].input, QStringLiteral("2"));
    QCOMPARE(desk.probes[0].origin, Origin::Automatic);
    QCOMPARE(desk.probes[1].value, QStringLiteral("two"));
    QCOMPARE(console,
             QStringList{QStringLiteral("Lines: Function NoSuch failed: No suitable Function could be found.")});
}

void ScriptsTest::startAndStop()
{
    ScriptDesk desk;
    QSignalSpy changed(&desk.runner, &ScriptRunnerImpl::runningChanged);
    // Each pause is 100 seconds and the test waits 5 at most, so stop has to break into a running
    // Sleep rather than wait for it to end.
    const ScriptDef loop = script(QStringLiteral("Loop"), QStringLiteral("while (true) { Sleep(100000); }"));
    // Filled beforehand to show that a successful start clears the text instead of leaving an old
    // error standing.
    QString error = QStringLiteral("stale");
    QVERIFY(desk.runner.start(loop, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(desk.runner.consoleLines().last(), QStringLiteral("Starting Script \"Loop\""));
    QVERIFY(desk.runner.runningMs(QStringLiteral("Loop")) >= 0);
    // -1 marks a name that is not running; 0 is a valid time for a script that has just started.
    QCOMPARE(desk.runner.runningMs(QStringLiteral("Other")), qint64(-1));
    QCOMPARE(desk.runner.runningNames(), QStringList{QStringLiteral("Loop")});

    // A second start of the running name: success, nothing written.
    const qsizetype lines = desk.runner.consoleLines().size();
    error = QStringLiteral("stale");
    QVERIFY(desk.runner.start(loop, error));
    QVERIFY(error.isEmpty());
    QCOMPARE(desk.runner.consoleLines().size(), lines);
    QCOMPARE(changed.size(), 1);

    // False tells the caller that no script of that name was running; nothing else changes.
    QVERIFY(!desk.runner.stop(QStringLiteral("Other")));
    QVERIFY(desk.runner.stop(QStringLiteral("Loop")));
    QVERIFY(desk.runner.isRunning(QStringLiteral("Loop")));  // until its thread has ended
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.size(), 2);
    QVERIFY(!desk.runner.isRunning(QStringLiteral("Loop")));
    QCOMPARE(desk.runner.consoleLines().last(), QStringLiteral("Stopping Script \"Loop\""));

    // A tight loop without pauses stops too; and the engine's functions reach the runner.
    QVERIFY(desk.call(QStringLiteral("ScriptStartDynamic"), QString(), QStringLiteral("for (;;) {}")).ok == false);
    // The helper's call above has to fail. This one is built by hand to carry the Operator origin,
    // and it has to succeed.
    FunctionCall dynamic;
    dynamic.function = QStringLiteral("ScriptStartDynamic");
    dynamic.value = QStringLiteral("var n = 0; for (;;) { ++n; }");
    dynamic.origin = Origin::Operator;
    QVERIFY(desk.engine.dispatch(dynamic).ok);
    // A script started from bare code has no name of its own and runs as "Dynamic".
    QVERIFY(desk.runner.isRunning(QStringLiteral("Dynamic")));
    QVERIFY(desk.call(QStringLiteral("ScriptStopDynamic")).ok);
    QTRY_VERIFY(!desk.runner.isRunning(QStringLiteral("Dynamic")));

    // A script that ends by itself writes the stop notice too.
    QCOMPARE(desk.run(script(QStringLiteral("Short"), QStringLiteral("var x = 1;"))), QStringList());
    QCOMPARE(desk.runner.consoleLines().last(), QStringLiteral("Stopping Script \"Short\""));
}

void ScriptsTest::startFailures()
{
    ScriptDesk desk;
    QString error;
    QVERIFY(!desk.runner.start(script(QStringLiteral("Bad"), QStringLiteral("Function=Cut\nSleep 5s"),
                                      QStringLiteral("WebScripting")),
                               error));
    QCOMPARE(error, QStringLiteral("Line 2: expected \"Function=...\" or \"Sleep <ms>\"."));
    // The same text goes to the caller and to the console, where the script's name is put in
    // front.
    QCOMPARE(desk.runner.consoleLines().last(), QStringLiteral("Bad: ") + error);
    QVERIFY(!desk.runner.isRunning(QStringLiteral("Bad")));
    QVERIFY(desk.probes.isEmpty());
}

void ScriptsTest::consoleCap()
{
    ScriptDesk desk;
    desk.run(script(QStringLiteral("Many"), QStringLiteral("for (var i = 0; i < 310; ++i) console.log('l' + i);")));
    const QStringList lines = desk.runner.consoleLines();
    // The start notice, 310 lines and the stop notice: the first 12 are gone.
    QCOMPARE(lines.size(), ScriptRunnerImpl::kConsoleCap);
    // 1 + 310 + 1 = 312 lines against a cap of 300. The 12 dropped are the start notice and l0 to
    // l10, which leaves l11 in front.
    QCOMPARE(lines.first(), QStringLiteral("l11"));
    // The stop notice is last, so the script's final line is the one before it.
    QCOMPARE(lines[lines.size() - 2], QStringLiteral("l309"));
}

void ScriptsTest::waitIdle()
{
    ScriptDesk desk;
    QVERIFY(desk.runner.waitIdle(0));
    QString error;
    QVERIFY(desk.runner.start(script(QStringLiteral("Wait"), QStringLiteral("Sleep(100000);")), error));
    QVERIFY(!desk.runner.waitIdle(0));
    desk.runner.stopAll();
    // The names are read right after this without another turn of the event loop, so waitIdle may
    // return true only once the ended script has left the running list.
    QVERIFY(desk.runner.waitIdle(5000));
    QVERIFY(desk.runner.runningNames().isEmpty());
}

void ScriptsTest::javaScriptErrors()
{
    ScriptDesk desk;
    const QStringList console =
        desk.run(script(QStringLiteral("Throws"), QStringLiteral("var x = 1;\nnoSuchFunction();\nconsole.log('after');")));
    // An uncaught error ends the script: one line is written and 'after' never is.
    QCOMPARE(console.size(), 1);
    QVERIFY2(console[0].startsWith(QStringLiteral("Throws: Error Line 2: ReferenceError")), qPrintable(console[0]));
    // A name with place markers of its own is written as it is.
    const QStringList marked = desk.run(script(QStringLiteral("Throws %1"), QStringLiteral("\nnoSuchFunction();")));
    // Filling a message with chained QString::arg calls would put the next argument into the
    // name's own %1; the name has to come out unchanged.
    QCOMPARE(marked.size(), 1);
    QVERIFY2(marked[0].startsWith(QStringLiteral("Throws %1: Error Line 2: ReferenceError")), qPrintable(marked[0]));
}

void ScriptsTest::apiFunction()
{
    ScriptDesk desk;
    // Noting SetText in the same list shows what an input object's Text(name, value) sends.
    desk.engine.reg(QStringLiteral("SetText"), [&desk](const FunctionCall& call) {
        desk.probes.append(call);
        return FunctionResult::success();
    });
    const QStringList console = desk.run(script(QStringLiteral("Api"), QStringLiteral(R"(
console.log(API.Function("Probe", "1", "v"));
console.log(API.Function("NoSuch"));
API.Function("Probe", {Input: "2", Value: "fromObject", SelectedName: "sel", Duration: 300});
API.Function("Probe", Input.Find("0"), "byKey");
API.Function("Probe", "", "", "", "", "7");
Input.Find("1").Text("Headline", "Hello");
Input.Find("C").Function("Probe", "onInput");
)")));
    // The failure line comes before "false" because API.Function writes it before it returns, and
    // console.log prints the result after that.
    QCOMPARE(console, (QStringList{QStringLiteral("true"),
                                   QStringLiteral("Api: Function NoSuch failed: No suitable Function could be found."),
                                   QStringLiteral("false")}));
    // Seven calls are made, but NoSuch reaches no handler, which leaves six.
    QCOMPARE(desk.probes.size(), 6);
    QCOMPARE(desk.probes[0].input, QStringLiteral("1"));
    QCOMPARE(desk.probes[0].value, QStringLiteral("v"));
    QCOMPARE(desk.probes[1].input, QStringLiteral("2"));
    QCOMPARE(desk.probes[1].value, QStringLiteral("fromObject"));
    QCOMPARE(desk.probes[1].selectedName, QStringLiteral("sel"));
    // The script gives the number 300; the call carries it as text.
    QCOMPARE(desk.probes[1].duration, QStringLiteral("300"));
    // "0" finds the input in preview, here B. An input object passed as the input argument is sent
    // as its key.
    QCOMPARE(desk.probes[2].input, noBraces(desk.b));
    QCOMPARE(desk.probes[2].value, QStringLiteral("byKey"));
    // The sixth positional argument is the selected index; the empty strings just hold the places
    // before it.
    QCOMPARE(desk.probes[3].selectedIndex, QStringLiteral("7"));
    QCOMPARE(desk.probes[4].function, QStringLiteral("SetText"));
    QCOMPARE(desk.probes[4].input, noBraces(desk.a));
    QCOMPARE(desk.probes[4].value, QStringLiteral("Hello"));
    // Text's first argument becomes the selected name and its second the value.
    QCOMPARE(desk.probes[4].selectedName, QStringLiteral("Headline"));
    QVERIFY(desk.probes[4].duration.isEmpty());
    QCOMPARE(desk.probes[5].input, noBraces(desk.c));
    for (const FunctionCall& call : std::as_const(desk.probes))
        QCOMPARE(call.origin, Origin::Automatic);
}

void ScriptsTest::inputObjects()
{
    ScriptDesk desk;
    const QStringList console = desk.run(script(QStringLiteral("In"), QStringLiteral(R"(
var p = Input.Find("0");
console.log(p.Key, p.Title, p.Number);
console.log(Input.Find("no such input") === null, Input.Output().Title, Input.Preview().Key === p.Key);
console.log(Input.Find("A").Text("missing") === "", typeof API.XML(), API.ReplayXML() === "");
)")));
    // B is in preview and is input 2. console.log joins its arguments with a space. A search that
    // finds nothing gives null, while a missing text field gives an empty string.
    QCOMPARE(console, (QStringList{noBraces(desk.b) + QStringLiteral(" B 2"), QStringLiteral("true A true"),
                                   QStringLiteral("true string true")}));
}

void ScriptsTest::stateTexts()
{
    ScriptDesk desk;
    // Neither flag is set on the camera or on "Held", yet the camera reads Running and the video
    // Paused: the input's type decides when the flags say nothing.
    const QUuid camera = desk.add(QStringLiteral("Cam"), InputType::Camera);
    const QUuid ended = desk.add(QStringLiteral("Ended"), InputType::Video);
    desk.item(ended).completed = true;
    desk.add(QStringLiteral("Held"), InputType::Video);
    const QUuid playing = desk.add(QStringLiteral("Playing"), InputType::Video);
    desk.item(playing).playing = true;
    Q_UNUSED(camera);
    // An input that has already completed answers true at once. "Held" would never complete, so
    // its wait gets a limit of 0 and gives up with false.
    const QStringList console = desk.run(script(QStringLiteral("St"), QStringLiteral(R"(
console.log(Input.Find("Cam").State, Input.Find("Ended").State, Input.Find("Held").State, Input.Find("Playing").State);
console.log(Input.Find("Ended").WaitForCompletion(), Input.Find("Held").WaitForCompletion(0));
)")));
    QCOMPARE(console, (QStringList{QStringLiteral("Running Completed Paused Running"), QStringLiteral("true false")}));
}

void ScriptsTest::consoleAndSleep()
{
    ScriptDesk desk;
    // A negative time, a text that is no number and a fraction below 1 must all pass without an
    // error; an exception would add a console line and skip the two outputs.
    const QStringList console = desk.run(script(QStringLiteral("C"), QStringLiteral(R"(
Sleep(-5);
Sleep("not a number");
Sleep(0.9);
console.log("a", 1);
Console.WriteLine(2);
)")));
    QCOMPARE(console, (QStringList{QStringLiteral("a 1"), QStringLiteral("2")}));
}

// A script waits for a GUI thread that never answers (this test's thread does
// not handle events): a stop ends the wait and the posted call never runs.
void ScriptsTest::stopWhileGuiBusy()
{
    ScriptDesk desk;
    auto shared = std::make_shared<ScriptShared>();
    std::atomic<bool> calling{false};
    // -1 means that the call has not returned; 0 and 1 are its result.
    std::atomic<int> answer{-1};
    QThread* worker = QThread::create([&] {
        ScriptBridge bridge(desk.runner, desk.engine, shared, QStringLiteral("Busy"));
        calling.store(true);
        answer.store(bridge.call(QStringLiteral("Probe"), QString(), QStringLiteral("late"), QString(), QString(),
                                 QString())
                         ? 1
                         : 0);
    });
    worker->start();
    // Yields without handling events: the event loop would run the posted Probe and give the call
    // its answer.
    while (!calling.load())
        QThread::yieldCurrentThread();
    // Without the stop the call would wait for ever.
    shared->stop.store(true);
    // QThread::wait blocks without handling this thread's events, so the stop flag alone can end
    // the call. The flag may be set before the call is posted or while it waits; the answer is 0
    // either way.
    QVERIFY(worker->wait(5000));
    delete worker;
    QCOMPARE(answer.load(), 0);
    // Now the events are handled, so a call the bridge left in the queue gets its chance to run.
    // It has to notice that it was abandoned and leave the probe list empty.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(desk.probes.isEmpty());
    // Nothing is written for a call abandoned by a stop.
    QVERIFY(!desk.runner.consoleLines().join(u'\n').contains(QLatin1String("failed")));
}

QTEST_GUILESS_MAIN(ScriptsTest)
#include "tst_scripts.moc"
