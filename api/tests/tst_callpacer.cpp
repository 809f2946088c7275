// The pacing of untrusted callers' heavy calls, on a manual clock and a
// manual processor-time clock: a caller looping on a heavy call holds the
// GUI thread at most three times in 20 s, the others are refused before they
// run; light calls, callers on this computer and the windows are never
// paced; the kinds heavy from the start; one call over a frame, which may
// be work done once, makes no kind heavy, a second one does; turns for the
// roads that wait, and turns given back.
#include "api/callpacer.h"
#include "engine/area.h"
#include "engine/areacontext.h"
#include "engine/engine.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolv;

namespace {

// An engine on a manual clock whose pacer reads a manual processor-time
// clock, with functions that cost the GUI thread what a test says; its
// AddInput costs 2 ms unless told otherwise and adds nothing (it fails for a Value ending in
// "|fail"), counted by kind word.
struct Paced {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    double cpuMs = 0.0;
    std::unique_ptr<Engine> engine;
    QHash<QString, double> costs; // what each function costs, in ms
    QHash<QString, int> runs;     // how often each ran

    explicit Paced(qint64 spacingMs = CallPacer::kSpacingMs)
    {
        installAreas({[this, spacingMs](AreaContext& c) -> std::unique_ptr<Area> {
            return std::make_unique<CallPacer>(c, [this] { return cpuMs; }, spacingMs);
        }});
        engine = std::make_unique<Engine>(clock);
        for (const char* name : {"Heavy", "Light", "Sometimes"}) {
            const QString function = QLatin1String(name);
            engine->reg(function, [this, function](const FunctionCall&) {
                ++runs[function];
                cpuMs += costs.value(function);
                return FunctionResult::success();
            });
        }
        costs[QStringLiteral("Heavy")] = 40.0;
        costs[QStringLiteral("Light")] = 2.0;
        engine->reg(
            QStringLiteral("AddInput"),
            [this](const FunctionCall& call) {
                ++runs[QStringLiteral("AddInput ") + call.value.section(u'|', 0, 0)];
                cpuMs += costs.value(QStringLiteral("AddInput"), 2.0);
                return call.value.endsWith(QLatin1String("|fail")) ? FunctionResult::failure(QStringLiteral("No."))
                                                                 : FunctionResult::success();
            },
            false, FunctionTable::Replaces);
        // A call that runs another one inside it, as a caller on the network.
        engine->reg(QStringLiteral("Outer"), [this](const FunctionCall& call) {
            FunctionCall inner = call;
            inner.function = QStringLiteral("Heavy");
            return engine->dispatch(inner);
        });
    }
    ~Paced()
    {
        engine.reset();
        installAreas({});
    }
    CallPacer& pacer() const { return *engine->area<CallPacer>(); }
    static FunctionCall callOf(const QString& function, bool untrusted = true, const QString& value = QString(),
                               const QString& peer = QString())
    {
        FunctionCall call;
        call.function = function;
        call.value = value;
        call.untrustedPeer = untrusted;
        call.peer = !peer.isEmpty() ? peer : untrusted ? QStringLiteral("192.168.1.20") : QStringLiteral("127.0.0.1");
        return call;
    }
    FunctionResult call(const QString& function, bool untrusted = true)
    {
        return engine->dispatch(callOf(function, untrusted));
    }
    FunctionResult callFrom(const QString& peer, const QString& function, const QString& value = QString())
    {
        return engine->dispatch(callOf(function, true, value, peer));
    }
    // Calls the function from the network until its kind is heavy (the
    // strikes, at this moment): true when each ran and the kind is heavy.
    bool makeHeavy(const QString& function)
    {
        for (int i = 0; i < CallPacer::kStrikes; ++i) {
            if (pacer().heavy(callOf(function)) || !call(function).ok)
                return false;
        }
        return pacer().heavy(callOf(function));
    }
};

} // namespace

class CallPacerTest : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void loopingCaller_data();
    void loopingCaller();
    void refusalSaysWhen();
    void heavyFromTheStart();
    void lightCallsBetweenHeavyOnes();
    void oneCallOverAFrameMakesNoKindHeavy_data();
    void oneCallOverAFrameMakesNoKindHeavy();
    void lightCallOfAHeavyKindGivesItsTurnBack();
    void kindsAreForgottenAfterAWhile();
    void callsInsideACallAreItsOwn();
    void turnsForRoadsThatWait();
    void releasedTurnsGiveTheirTimeBack();
    void kindsThatLeaveWorkBehind_data();
    void kindsThatLeaveWorkBehind();
    void pacedKindsShareOneBound();
    void failedLightCallOfAPacedKindGivesItsTurnBack();
    void anotherCallerTakesItsTurnDuringALoop_data();
    void anotherCallerTakesItsTurnDuringALoop();
    void turnsGoRoundTheCallers_data();
    void turnsGoRoundTheCallers();
    void roadsThatWaitHandTurnsRoundTheCallers();
    void callersFullFromOneDevice();
};

namespace {

// The seconds a refusal tells its caller to wait; -1 when it tells none.
int secondsToWait(const FunctionResult& refused)
{
    static const QRegularExpression again(QStringLiteral("Try again in (\\d+) s"));
    const QRegularExpressionMatch match = again.match(refused.message);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

void CallPacerTest::kinds_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    QTest::newRow("function, lower-cased") << " OpenPreset " << "x.zevo" << "openpreset";
    QTest::newRow("AddInput with its kind word") << "AddInput" << "Browser|https://example.com" << "addinput:browser";
    QTest::newRow("AddInput, kind alone") << "addinput" << " Colour " << "addinput:colour";
    QTest::newRow("AddInput, kind of any case") << "ADDINPUT" << "ViDeO | a.mp4" << "addinput:video";
    QTest::newRow("AddInput without a Value") << "AddInput" << "" << "addinput:";
    QTest::newRow("AddInput, a page under its other word") << "AddInput" << "WebBrowser|https://example.com"
                                                           << "addinput:browser";
    QTest::newRow("AddInput, a stream under its other words") << "AddInput" << "SRT|srt://10.0.0.2:9000"
                                                               << "addinput:stream";
    QTest::newRow("AddInput, RTSP") << "AddInput" << "rtsp|rtsp://10.0.0.2/a" << "addinput:stream";
    QTest::newRow("AddInput, a call") << "AddInput" << "Call" << "addinput:videocall";
    QTest::newRow("AddInput, a player list") << "AddInput" << "YouTubeList|x" << "addinput:youtube";
    QTest::newRow("another function's Value is no part") << "SetText" << "Browser|x" << "settext";
}

void CallPacerTest::kinds()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QCOMPARE(CallPacer::kindOf(Paced::callOf(function, true, value)), kind);
}

// A caller that calls a function every 100 ms for 20 s: heavy calls of a
// caller on the network run once every spacing (the two that showed the
// kind heavy at 0 and 0.1 s, using the turns of 0 and 12 s, and then none
// before 24 s), at most three times, the rest are refused before they run;
// a light one, or a caller on this computer, runs every time.
void CallPacerTest::loopingCaller_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("untrusted");
    QTest::addColumn<bool>("paced");
    QTest::newRow("heavy, from the network") << "Heavy" << true << true;
    QTest::newRow("heavy, from this computer") << "Heavy" << false << false;
    QTest::newRow("light, from the network") << "Light" << true << false;
}

void CallPacerTest::loopingCaller()
{
    QFETCH(QString, function);
    QFETCH(bool, untrusted);
    QFETCH(bool, paced);
    const int runs = paced ? int(1 + 20000 / CallPacer::kSpacingMs) : 201;
    QVERIFY(!paced || runs <= 3);
    Paced p;
    int answered = 0;
    int refused = 0;
    int heldOverAFrame = 0;
    for (qint64 t = 0; t <= 20000; t += 100) {
        p.clock->set(1000 + t);
        const double before = p.cpuMs;
        const FunctionResult result = p.call(function, untrusted);
        answered += result.ok ? 1 : 0;
        refused += result.ok ? 0 : 1;
        heldOverAFrame += p.cpuMs - before > CallPacer::kFrameMs ? 1 : 0;
        if (!result.ok)
            QVERIFY2(result.message.startsWith(QLatin1String("Too many requests")), qPrintable(result.message));
    }
    QCOMPARE(p.runs.value(function), runs);
    QCOMPARE(answered, runs);
    QCOMPARE(refused, 201 - runs);
    if (untrusted)
        QVERIFY(heldOverAFrame <= 3);
}

void CallPacerTest::refusalSaysWhen()
{
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    p.clock->advance(CallPacer::kSpacingMs + 2500);
    const FunctionResult refused = p.call(QStringLiteral("Heavy"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, p.pacer().refusedMessage(CallPacer::kSpacingMs - 2500));
    const QString when = QStringLiteral("once every %1 s. Try again in %2 s.")
                             .arg(CallPacer::kSpacingMs / 1000)
                             .arg((CallPacer::kSpacingMs - 2500 + 999) / 1000);
    QVERIFY2(refused.message.contains(when), qPrintable(refused.message));
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), CallPacer::kStrikes);
}

// Opening and making a production are paced before any of them is
// measured: after a heavy call, one is refused at once. One that turns
// out light (a file that is not there) gives its turn back.
void CallPacerTest::heavyFromTheStart()
{
    Paced p;
    for (const char* name : {"OpenPreset", "LastPreset", "NewPreset"})
        QVERIFY2(p.pacer().heavy(Paced::callOf(QLatin1String(name))), name);
    QVERIFY(!p.pacer().heavy(Paced::callOf(QStringLiteral("Heavy"))));
    QVERIFY(p.call(QStringLiteral("Heavy")).ok);
    for (const char* name : {"OpenPreset", "NewPreset"}) {
        const FunctionResult refused = p.call(QLatin1String(name));
        QVERIFY2(refused.message.startsWith(QLatin1String("Too many requests")), qPrintable(refused.message));
    }
    // The same from this computer runs.
    QVERIFY(p.call(QStringLiteral("NewPreset"), false).ok);

    p.clock->advance(CallPacer::kSpacingMs);
    const FunctionResult missing = p.engine->dispatch(
        Paced::callOf(QStringLiteral("OpenPreset"), true, QStringLiteral("not-there-%1.zevo").arg(QUuid::createUuid().toString(QUuid::Id128))));
    QVERIFY(missing.message.startsWith(QLatin1String("Preset file cannot be opened")));
    // Light: the next heavy call does not wait for it.
    QVERIFY(p.call(QStringLiteral("Heavy")).ok);
    QVERIFY(!p.call(QStringLiteral("OpenPreset")).ok);
}

// Light calls run between heavy ones, while the heavy kind waits.
void CallPacerTest::lightCallsBetweenHeavyOnes()
{
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    for (int i = 0; i < 50; ++i) {
        p.clock->advance(100);
        QVERIFY(p.call(QStringLiteral("Light")).ok);
        QVERIFY(!p.call(QStringLiteral("Heavy")).ok);
    }
    QCOMPARE(p.runs.value(QStringLiteral("Light")), 50);
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), CallPacer::kStrikes);
}

// One call over a frame may be work the program does once, for whichever
// call comes first (the first title reads the built-in templates): it makes
// no kind heavy, and the light calls after it all run. A second one within
// the memory of the first makes the kind heavy, light calls between them or
// not; one further off than the memory starts over. Each call is made
// after gap ms (clock) and costs cost ms of the GUI thread.
void CallPacerTest::oneCallOverAFrameMakesNoKindHeavy_data()
{
    QTest::addColumn<QList<qint64>>("gaps");
    QTest::addColumn<QList<double>>("costs");
    QTest::addColumn<bool>("heavy");
    QList<qint64> tenMsApart(200, 10);
    QList<double> warmUpThenLight(200, 2.0);
    warmUpThenLight[0] = 30.0;
    QTest::newRow("a warm-up, then light calls") << tenMsApart << warmUpThenLight << false;
    QTest::newRow("a warm-up, then calls just under a frame")
        << QList<qint64>{0, 10, 10, 10} << QList<double>{30.0, 16.0, 16.0, 16.0} << false;
    QTest::newRow("two over a frame, light calls between")
        << QList<qint64>{0, 10, 10, 10} << QList<double>{30.0, 2.0, 2.0, 30.0} << true;
    QTest::newRow("two over a frame, in a row") << QList<qint64>{0, 10} << QList<double>{17.0, 17.0} << true;
    QTest::newRow("two over a frame, within the memory")
        << QList<qint64>{0, CallPacer::kHeavyMemoryMs - 1} << QList<double>{30.0, 30.0} << true;
    QTest::newRow("two over a frame, further apart than the memory")
        << QList<qint64>{0, CallPacer::kHeavyMemoryMs} << QList<double>{30.0, 30.0} << false;
}

void CallPacerTest::oneCallOverAFrameMakesNoKindHeavy()
{
    QFETCH(QList<qint64>, gaps);
    QFETCH(QList<double>, costs);
    QFETCH(bool, heavy);
    Paced p;
    const QString sometimes = QStringLiteral("Sometimes");
    for (qsizetype i = 0; i < gaps.size(); ++i) {
        p.clock->advance(gaps[i]);
        p.costs[sometimes] = costs[i];
        const FunctionResult result = p.call(sometimes);
        QVERIFY2(result.ok, qPrintable(QStringLiteral("call %1: %2").arg(i).arg(result.message)));
    }
    QCOMPARE(p.runs.value(sometimes), int(gaps.size()));
    QCOMPARE(p.pacer().heavy(Paced::callOf(sometimes)), heavy);
    // The next call, light or not, waits for a turn only once the kind is heavy.
    p.clock->advance(10);
    p.costs[sometimes] = 2.0;
    QCOMPARE(p.call(sometimes).ok, !heavy);
}

// A kind becomes heavy when two of its calls took more than a frame; the
// same kind's call that then turns out light gives its turn back, so the
// next one runs at once, and is refused again once it was heavy.
void CallPacerTest::lightCallOfAHeavyKindGivesItsTurnBack()
{
    Paced p;
    const QString sometimes = QStringLiteral("Sometimes");
    p.costs[sometimes] = 25.0;
    QVERIFY(p.makeHeavy(sometimes));
    QVERIFY(!p.call(sometimes).ok);
    p.clock->advance(CallPacer::kStrikes * CallPacer::kSpacingMs);
    p.costs[sometimes] = 3.0;
    QVERIFY(p.call(sometimes).ok);
    QVERIFY(p.call(sometimes).ok);
    p.costs[sometimes] = 25.0;
    QVERIFY(p.call(sometimes).ok);
    QVERIFY(!p.call(sometimes).ok);
    QCOMPARE(p.runs.value(sometimes), CallPacer::kStrikes + 3);
}

void CallPacerTest::kindsAreForgottenAfterAWhile()
{
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    p.clock->advance(CallPacer::kHeavyMemoryMs - 1);
    QVERIFY(p.pacer().heavy(Paced::callOf(QStringLiteral("Heavy"))));
    p.clock->advance(1);
    QVERIFY(!p.pacer().heavy(Paced::callOf(QStringLiteral("Heavy"))));
    // Light again: it runs, is measured heavy twice, and is paced once more.
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    QVERIFY(!p.call(QStringLiteral("Heavy")).ok);
}

// What a call of a caller on the network runs inside it is its own work:
// measured with it, never refused apart.
void CallPacerTest::callsInsideACallAreItsOwn()
{
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    QVERIFY(!p.call(QStringLiteral("Heavy")).ok);
    // Heavy waits for its turn, but not inside another call.
    QVERIFY(p.makeHeavy(QStringLiteral("Outer")));
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), 2 * CallPacer::kStrikes);
    // The outer call held the GUI thread over a frame: it is heavy now.
    QVERIFY(!p.call(QStringLiteral("Outer")).ok);
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), 2 * CallPacer::kStrikes);
}

// A road that can wait asks for the call's turn: one at most the longest
// wait off is given it, one further off is refused (and told when to come
// back), as is one after a turn already handed out; a call run in its
// turn is not refused, while a call dispatched without a turn then is.
void CallPacerTest::turnsForRoadsThatWait()
{
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    // Each strike used a turn: the next is free from here.
    const qint64 freeAt = 1000 + CallPacer::kStrikes * CallPacer::kSpacingMs;
    const FunctionCall heavy = Paced::callOf(QStringLiteral("Heavy"));
    // Not paced: no turn needed.
    const CallPacer::Turn light = p.pacer().reserve(Paced::callOf(QStringLiteral("Light")));
    QVERIFY(light.ticket == 0 && !light.refused);
    const CallPacer::Turn local = p.pacer().reserve(Paced::callOf(QStringLiteral("Heavy"), false));
    QVERIFY(local.ticket == 0 && !local.refused);

    p.clock->advance(1000);
    const CallPacer::Turn early = p.pacer().reserve(heavy);
    QVERIFY(early.refused);
    QCOMPARE(early.ticket, quint64(0));
    QCOMPARE(early.waitMs, freeAt - 2000);
    QVERIFY(CallPacer::kMaxWaitMs < CallPacer::kSpacingMs - 1000);

    const qint64 ahead = CallPacer::kMaxWaitMs - 500;
    p.clock->set(freeAt - ahead);
    const CallPacer::Turn second = p.pacer().reserve(heavy);
    QVERIFY(second.ticket != 0 && !second.refused);
    QCOMPARE(second.waitMs, ahead);
    const CallPacer::Turn third = p.pacer().reserve(heavy);
    QVERIFY(third.refused);
    QCOMPARE(third.ticket, quint64(0));
    QCOMPARE(third.waitMs, ahead + CallPacer::kSpacingMs);
    QCOMPARE(p.pacer().waitingTurns(), 1);

    p.clock->advance(second.waitMs);
    QVERIFY(!p.call(QStringLiteral("Heavy")).ok);
    QVERIFY(p.pacer().run(heavy, second.ticket).ok);
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), CallPacer::kStrikes + 1);
    QCOMPARE(p.pacer().waitingTurns(), 0);
    // Its turn is used: the ticket runs nothing more.
    QVERIFY(!p.pacer().run(heavy, second.ticket).ok);
    QCOMPARE(p.runs.value(QStringLiteral("Heavy")), CallPacer::kStrikes + 1);
}

// A turn whose caller went gives its time back when no later turn was
// handed out; otherwise the later turns keep their times.
void CallPacerTest::releasedTurnsGiveTheirTimeBack()
{
    const FunctionCall heavy = Paced::callOf(QStringLiteral("Heavy"));
    Paced p;
    QVERIFY(p.makeHeavy(QStringLiteral("Heavy")));
    p.clock->advance(CallPacer::kStrikes * CallPacer::kSpacingMs);
    const CallPacer::Turn first = p.pacer().reserve(heavy);
    QCOMPARE(first.waitMs, qint64(0));
    QVERIFY(first.ticket != 0);
    QVERIFY(p.pacer().reserve(heavy).refused);
    p.pacer().release(first.ticket);
    const CallPacer::Turn again = p.pacer().reserve(heavy);
    QVERIFY(again.ticket != 0);
    QCOMPARE(again.waitMs, qint64(0));

    // The first of two released: the second keeps its time.
    Paced q;
    QVERIFY(q.makeHeavy(QStringLiteral("Heavy")));
    q.clock->advance(CallPacer::kStrikes * CallPacer::kSpacingMs);
    const CallPacer::Turn a = q.pacer().reserve(heavy);
    q.clock->advance(CallPacer::kSpacingMs - 1000);
    const CallPacer::Turn b = q.pacer().reserve(heavy);
    QVERIFY(b.ticket != 0);
    QCOMPARE(b.waitMs, qint64(1000));
    q.pacer().release(a.ticket);
    q.clock->advance(1000);
    const CallPacer::Turn c = q.pacer().reserve(heavy);
    QVERIFY(c.refused);
    QCOMPARE(c.waitMs, CallPacer::kSpacingMs);
}

// The kinds that leave work on the GUI thread after the call returns (a
// page made and torn down, a call's or a stream's connections, a
// presentation's slides) are paced by count, from the first call, however
// little the call itself takes: a caller adding one every 100 ms for 20 s
// adds one every second. Opening or making a production is paced from the
// start at the whole spacing: one at 0 and one at 12 s. Light kinds run
// every time.
void CallPacerTest::kindsThatLeaveWorkBehind_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("runs");
    const int inputs = int(1 + 20000 / CallPacer::kInputSpacingMs);
    const int productions = int(1 + 20000 / CallPacer::kSpacingMs);
    QTest::newRow("a page") << "AddInput" << "Browser|http://10.0.0.2/" << inputs;
    QTest::newRow("a page, other word") << "AddInput" << "webbrowser|http://10.0.0.2/" << inputs;
    QTest::newRow("a player page") << "AddInput" << "YouTube|abc" << inputs;
    QTest::newRow("a call") << "AddInput" << "VideoCall" << inputs;
    QTest::newRow("a presentation") << "AddInput" << "PowerPoint|http://10.0.0.2/a.pptx" << inputs;
    QTest::newRow("a stream") << "AddInput" << "Stream|rtmp://10.0.0.2/live" << inputs;
    QTest::newRow("a stream, other word") << "AddInput" << "SRT|srt://10.0.0.2:9000" << inputs;
    QTest::newRow("a production made") << "NewPreset" << "" << productions;
    QTest::newRow("a colour") << "AddInput" << "Colour|#ff0000" << 201;
    QTest::newRow("a title") << "AddInput" << "Title|tolv.lowerthird.blue" << 201;
}

void CallPacerTest::kindsThatLeaveWorkBehind()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(int, runs);
    Paced p;
    QCOMPARE(p.pacer().heavy(Paced::callOf(function, true, value)), runs < 201);
    int ran = 0;
    for (qint64 t = 0; t <= 20000; t += 100) {
        p.clock->set(1000 + t);
        const FunctionResult result = p.engine->dispatch(Paced::callOf(function, true, value));
        ran += result.ok ? 1 : 0;
        if (!result.ok)
            QVERIFY2(result.message.startsWith(QLatin1String("Too many requests")), qPrintable(result.message));
    }
    QCOMPARE(ran, runs);
    // This computer's are never paced.
    for (int i = 0; i < 5; ++i)
        QVERIFY(p.engine->dispatch(Paced::callOf(function, false, value)).ok);
}

// A call of a kind that leaves work behind which itself held the GUI thread
// over a frame takes the whole spacing; so does one of another heavy kind
// after a page's shorter one, whichever caller asks.
void CallPacerTest::pacedKindsShareOneBound()
{
    Paced p;
    const QString page = QStringLiteral("Browser|http://10.0.0.2/");
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), page).ok);
    p.clock->advance(CallPacer::kInputSpacingMs);
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.21"), QStringLiteral("NewPreset")).ok);
    p.clock->advance(CallPacer::kInputSpacingMs);
    const FunctionResult refused = p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), page);
    QVERIFY(!refused.ok);
    QCOMPARE(secondsToWait(refused), int((CallPacer::kSpacingMs - CallPacer::kInputSpacingMs) / 1000));
    QVERIFY2(refused.message.contains(QStringLiteral("once every %1 s").arg(CallPacer::kInputSpacingMs / 1000)),
             qPrintable(refused.message));

    p.clock->advance(CallPacer::kSpacingMs);
    p.costs[QStringLiteral("AddInput")] = 30.0;
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), page).ok);
    p.clock->advance(CallPacer::kSpacingMs - 1);
    QVERIFY(!p.callFrom(QStringLiteral("192.168.1.22"), QStringLiteral("AddInput"), page).ok);
    p.clock->advance(1);
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.22"), QStringLiteral("AddInput"), page).ok);
}

// Such a kind's call that failed and took less than a frame (a page at an
// address refused, the production full) left nothing behind: its turn is
// given back. One that succeeded keeps its turn, light as the call was, as
// does a production made anew.
void CallPacerTest::failedLightCallOfAPacedKindGivesItsTurnBack()
{
    Paced p;
    const QString browser = QStringLiteral("AddInput Browser");
    QVERIFY(!p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), QStringLiteral("Browser|fail")).ok);
    QVERIFY(!p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), QStringLiteral("Browser|fail")).ok);
    QCOMPARE(p.runs.value(browser), 2);
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), QStringLiteral("Browser|x")).ok);
    QCOMPARE(p.runs.value(browser), 3);
    const FunctionResult refused
        = p.callFrom(QStringLiteral("192.168.1.20"), QStringLiteral("AddInput"), QStringLiteral("Browser|x"));
    QVERIFY2(refused.message.startsWith(QLatin1String("Too many requests")), qPrintable(refused.message));
    QCOMPARE(p.runs.value(browser), 3);

    p.clock->advance(CallPacer::kSpacingMs);
    QVERIFY(p.call(QStringLiteral("NewPreset")).ok);
    QVERIFY(!p.call(QStringLiteral("NewPreset")).ok);
}

// While one caller loops on making a production, another caller's call is
// refused and told when to come back, within one spacing; when it does,
// the turn is its own, not the looping caller's, and the spacing holds over
// both. A caller is an IPv4 address, or an IPv6 /64 (one device picks any
// address of its /64): an address of the looping caller's /64 waits behind
// it.
void CallPacerTest::anotherCallerTakesItsTurnDuringALoop_data()
{
    QTest::addColumn<QString>("looping");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("taken");
    QTest::newRow("another IPv4 address") << "192.168.1.20" << "192.168.1.21" << true;
    QTest::newRow("another IPv6 /64") << "2001:db8:0:1::20" << "2001:db8:0:2::20" << true;
    QTest::newRow("the same IPv6 /64") << "2001:db8:0:1::20" << "2001:db8:0:1:8a2e::7" << false;
    QTest::newRow("the same address, mapped") << "192.168.1.20" << "::ffff:192.168.1.20" << false;
}

void CallPacerTest::anotherCallerTakesItsTurnDuringALoop()
{
    QFETCH(QString, looping);
    QFETCH(QString, other);
    QFETCH(bool, taken);
    Paced p;
    const QString make = QStringLiteral("NewPreset");
    QList<qint64> ran; // when a call of either ran
    qint64 comeBack = -1;
    bool otherTaken = false;
    for (qint64 t = 0; t <= 40000; t += 100) {
        p.clock->set(1000 + t);
        if (p.callFrom(looping, make).ok)
            ran.append(t);
        if (t == 5000 || t == comeBack) {
            const FunctionResult result = p.callFrom(other, make);
            if (t == 5000) {
                QVERIFY(!result.ok);
                const int wait = secondsToWait(result);
                QVERIFY2(wait > 0 && wait * 1000 <= CallPacer::kSpacingMs, qPrintable(result.message));
                comeBack = t + wait * 1000;
            } else {
                otherTaken = result.ok;
                if (result.ok)
                    ran.append(t);
            }
        }
    }
    QCOMPARE(otherTaken, taken);
    for (qsizetype i = 1; i < ran.size(); ++i)
        QVERIFY2(ran[i] - ran[i - 1] >= CallPacer::kSpacingMs, qPrintable(QString::number(ran[i])));
    QCOMPARE(int(ran.size()), int(1 + 40000 / CallPacer::kSpacingMs));
}

// Four callers looping on a paced kind, asking in the same order every
// 100 ms: the turns go round them, one spacing apart, each caller's next
// turn after every other's.
void CallPacerTest::turnsGoRoundTheCallers_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("spacing");
    QTest::newRow("making a production") << "NewPreset" << "" << CallPacer::kSpacingMs;
    QTest::newRow("adding a page") << "AddInput" << "Browser|http://10.0.0.2/" << CallPacer::kInputSpacingMs;
}

void CallPacerTest::turnsGoRoundTheCallers()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(qint64, spacing);
    Paced p;
    const QStringList callers{QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.21"),
                              QStringLiteral("fd00:0:0:7::1"), QStringLiteral("192.168.1.23")};
    QList<std::pair<qint64, int>> ran;
    const qint64 span = 10 * spacing;
    for (qint64 t = 0; t <= span; t += 100) {
        p.clock->set(1000 + t);
        for (int c = 0; c < callers.size(); ++c) {
            if (p.callFrom(callers[c], function, value).ok)
                ran.append({t, c});
        }
    }
    QCOMPARE(int(ran.size()), int(1 + span / spacing));
    for (qsizetype i = 1; i < ran.size(); ++i) {
        QVERIFY(ran[i].first - ran[i - 1].first >= spacing);
        // Each caller's turns four apart.
        if (i >= callers.size())
            QCOMPARE(ran[i].second, ran[i - callers.size()].second);
    }
    QSet<int> served;
    for (qsizetype i = 0; i < callers.size(); ++i)
        served.insert(ran[i].second);
    QCOMPARE(int(served.size()), int(callers.size()));
}

// On the roads that wait: a looping caller that asks for the next turn
// within the longest wait gets none while another caller waits for it; the
// other gets it, told to come back before it is due; after it, the first
// caller's turn.
void CallPacerTest::roadsThatWaitHandTurnsRoundTheCallers()
{
    Paced p;
    const FunctionCall first = Paced::callOf(QStringLiteral("NewPreset"), true, QString(), QStringLiteral("192.168.1.20"));
    const FunctionCall second
        = Paced::callOf(QStringLiteral("NewPreset"), true, QString(), QStringLiteral("192.168.1.21"));
    const CallPacer::Turn now = p.pacer().reserve(first);
    QVERIFY(now.ticket != 0);
    QCOMPARE(now.waitMs, qint64(0));
    QVERIFY(p.pacer().run(first, now.ticket).ok);

    p.clock->advance(1000);
    const CallPacer::Turn later = p.pacer().reserve(second);
    QVERIFY(later.refused);
    QCOMPARE(later.waitMs, CallPacer::kSpacingMs - 1000);

    p.clock->advance(CallPacer::kSpacingMs - 1000 - CallPacer::kMaxWaitMs);
    const CallPacer::Turn notYours = p.pacer().reserve(first);
    QVERIFY(notYours.refused);
    QCOMPARE(notYours.waitMs, CallPacer::kMaxWaitMs + CallPacer::kSpacingMs);
    const CallPacer::Turn yours = p.pacer().reserve(second);
    QVERIFY(yours.ticket != 0 && !yours.refused);
    QCOMPARE(yours.waitMs, CallPacer::kMaxWaitMs);
    p.clock->advance(yours.waitMs);
    QVERIFY(p.pacer().run(second, yours.ticket).ok);

    p.clock->advance(CallPacer::kSpacingMs - CallPacer::kMaxWaitMs);
    const CallPacer::Turn again = p.pacer().reserve(first);
    QVERIFY(again.ticket != 0);
    QCOMPARE(again.waitMs, CallPacer::kMaxWaitMs);
}

// One device with thousands of IPv4 addresses, each a caller, fills the
// callers remembered: the one served longest ago makes room, so a looping
// caller keeps its last turn and a second device's call runs before the
// loop's next; once every caller remembered waits for a turn, a newcomer
// is told to come back and those waiting keep their places; this computer
// is never paced.
void CallPacerTest::callersFullFromOneDevice()
{
    constexpr qint64 spacing = 10;
    Paced p(spacing);
    const auto flood = [](int i) { return QStringLiteral("10.%1.%2.%3").arg(50 + i / 62500).arg(i / 250 % 250).arg(1 + i % 250); };
    qint64 t = 1000;
    for (int i = 0; i < int(CallPacer::kMostCallers); ++i) {
        p.clock->set(t += spacing);
        QVERIFY(p.callFrom(flood(i), QStringLiteral("NewPreset")).ok);
    }
    const QString looping = QStringLiteral("192.168.1.20");
    p.clock->set(t += spacing);
    QVERIFY(p.callFrom(looping, QStringLiteral("NewPreset")).ok);
    // Within the spacing: the loop asks again, then the second device.
    p.clock->set(t += 1);
    QVERIFY(!p.callFrom(looping, QStringLiteral("NewPreset")).ok);
    QVERIFY(!p.callFrom(QStringLiteral("192.168.1.30"), QStringLiteral("NewPreset")).ok);
    p.clock->set(t += spacing);
    QVERIFY(!p.callFrom(looping, QStringLiteral("NewPreset")).ok);
    QVERIFY(p.callFrom(QStringLiteral("192.168.1.30"), QStringLiteral("NewPreset")).ok);
    p.clock->set(t += spacing);
    QVERIFY(p.callFrom(looping, QStringLiteral("NewPreset")).ok);
    QVERIFY(p.call(QStringLiteral("NewPreset"), false).ok);

    // All at one moment: every caller remembered waits for its turn.
    Paced full(spacing);
    full.clock->set(5000);
    for (int i = 0; i < int(CallPacer::kMostCallers) + 10; ++i)
        full.callFrom(flood(i), QStringLiteral("NewPreset"));
    const FunctionResult refused = full.callFrom(QStringLiteral("192.168.1.30"), QStringLiteral("NewPreset"));
    QVERIFY(!refused.ok);
    QCOMPARE(secondsToWait(refused), 1);
    QVERIFY(full.call(QStringLiteral("NewPreset"), false).ok);
    // The first that waited takes the next turn when it comes.
    full.clock->set(5000 + spacing);
    QVERIFY(full.callFrom(flood(1), QStringLiteral("NewPreset")).ok);
}

QTEST_GUILESS_MAIN(CallPacerTest)
#include "tst_callpacer.moc"
