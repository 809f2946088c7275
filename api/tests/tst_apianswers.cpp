// How the HTTP API writes its answers to clients that do not read, and how
// it answers wrong logins: answers go out in pieces as the client reads,
// what all answers hold stays within the budget (a 503 beyond it), a client
// that takes nothing for the idle time-out is dropped while one that reads
// slowly stays, pipelined requests wait for the answer before them and keep
// their order; after ten wrong logins an address's answers wait, longer for
// each, one at a time, while the time-outs leave them be and another
// address is answered at once. Time runs on a manual clock.
#include "api/gate/apiquery.h"
#include "api/apiserver.h"
#include "api/gate/httpreply.h"
#include "api/gate/loginbackoff.h"
#include "api/tests/httpclient.h"
#include "api/tests/stalledclient.h"
#include "engine/clock.h"
#include "engine/engine.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

constexpr qint64 kBig = 4 * 1024 * 1024;

// An engine with a "Cut" that counts its calls, a server with a budget of
// its own and a page of kBig bytes (a pattern, so that order shows) made
// afresh for each request.
struct Fixture {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};
    ApiServer server{engine};
    std::shared_ptr<ReplyBudget> budget;
    int calls = 0;
    int pages = 0;

    explicit Fixture(qint64 cap = ReplyBudget::kSharedCap)
        : budget(std::make_shared<ReplyBudget>(cap))
    {
        server.gate().setBudget(budget);
        engine.reg(
            QStringLiteral("Cut"),
            [this](const FunctionCall&) {
                ++calls;
                return FunctionResult::success();
            },
            false, FunctionTable::Replaces);
        server.addPage(QStringLiteral("/big"), QStringLiteral("API"), [this](const PageRequest&) {
            ++pages;
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), bigBody());
        });
        server.addPage(QStringLiteral("/small"), QStringLiteral("API"), [](const PageRequest&) {
            return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArray("small"));
        });
    }
    bool start() { return server.start(QStringLiteral("127.0.0.1"), 0); }
    QByteArray get(const QByteArray& target, const QByteArray& extra = {}) const
    {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n" + extra
            + "\r\n";
    }
    void passTime(qint64 ms)
    {
        clock->advance(ms);
        server.gate().expire();
    }
    static QByteArray bigBody()
    {
        QByteArray body(kBig, Qt::Uninitialized);
        for (qint64 i = 0; i < kBig; ++i)
            body[i] = char('a' + (i / 4096) % 26);
        return body;
    }
    void requireLogin()
    {
        ApiAccess access;
        access.password = QStringLiteral("s3cret");
        access.localWithoutLogin = false;
        server.setAccess(access);
    }
};

QByteArray login(const QByteArray& userPassword)
{
    return "Authorization: Basic " + userPassword.toBase64() + "\r\n";
}

// What one answer of a page holds at most: its head, and the body's part
// that may wait in the write buffer, the body itself when it was made for it.
qint64 bigCharge()
{
    return HttpGate::kReplyWindow + kBig + 200;
}

} // namespace

class ApiAnswersTest : public QObject {
    Q_OBJECT

private slots:
    void answerWaitsInPiecesAndArrivesWhole();
    void budgetRefusesAnswersBeyondItsCap();
    void fullBudgetRefusesBeforeMaking();
    void budgetIsSharedFairly_data();
    void budgetIsSharedFairly();
    void budgetMakesRoomWithinTheFairShare_data();
    void budgetMakesRoomWithinTheFairShare();
    void refusedAnswerHoldsNothingOnceTheAddressHoldsNothing();
    void slowReadersOfSomeAddressesDoNotStarveAnother();
    void slowReadersOfTheStateLeaveAnotherDeviceItsAnswers();
    void sharedBodiesAreChargedOnce_data();
    void sharedBodiesAreChargedOnce();
    void readerHoldingNothingGetsOneWholeDocument();
    void idleTimeOutFollowsWhatTheClientTakes();
    void pipelinedRequestsWaitForTheAnswerBeforeThem();
    void backoffWaitsLongerForEachWrongLogin();
    void backoffLogKeepsAScopedAddressWhole();
    void backoffAnswersLoginsOneAtATime();
    void backoffStartsAfreshAfterARightLogin();
    void backoffCountsPerNetwork_data();
    void backoffCountsPerNetwork();
    void backoffPacesASlash64AsOneAddress();
    void backoffTableFullForgetsNoGuesser();
    void backoffBoundsTheWrongAnswersOfAll_data();
    void backoffBoundsTheWrongAnswersOfAll();
    void backoffHoldsACrowdBackFromItsFirstWrongLogin();
    void wrongLoginsAcrossASlash64AnsweredAsOne();
    void wrongLoginsOfManyAddressesAnsweredInTurn();
    void wrongLoginsAnsweredLater();
    void deferredAnswerOutlastsTheIdleTimeOut();
    void rightLoginOfAHeldBackAddressWaitsItsTurn();
    void wrongLoginWithABodyRefusedLater();
};

// Many readers each holding a different document of its moment leave each
// one's fair share smaller than one document: a reader that holds nothing
// still gets one whole, never more than a quarter, and one that holds some
// no more than its share.
void ApiAnswersTest::readerHoldingNothingGetsOneWholeDocument()
{
    ReplyBudget budget(1000);
    for (int i = 1; i <= 200; ++i)
        QVERIFY(budget.change(QHostAddress(QStringLiteral("10.0.1.%1").arg(i)), 3));
    const QHostAddress third(QStringLiteral("10.0.2.1"));
    QVERIFY(!budget.fits(third, 100));
    QVERIFY(budget.fits(third, 100, true));
    QVERIFY(budget.makeRoom(third, 100, true));
    QVERIFY(!budget.fits(third, 251, true));
    // One of the readers, holding its own, gets no second whole one.
    QVERIFY(!budget.fits(QHostAddress(QStringLiteral("10.0.1.1")), 100, true));
    // The last quarter stays for this computer whatever the allowance.
    QVERIFY(budget.fits(QHostAddress::LocalHost, 250));
}

void ApiAnswersTest::answerWaitsInPiecesAndArrivesWhole()
{
    Fixture f;
    QVERIFY(f.start());
    StalledClient client(f.server.port());
    QVERIFY(client.send(f.get("/big")));
    QTRY_COMPARE(f.pages, 1);
    // The client reads nothing: what waits for it stays within the window
    // (and its charge within what one answer may hold), not the 4 MB.
    QTest::qWait(200);
    QVERIFY(f.budget->used() > 0);
    QVERIFY2(f.budget->used() <= bigCharge(), QByteArray::number(f.budget->used()));
    const qint64 held = f.budget->used();
    QTest::qWait(200);
    QCOMPARE(f.budget->used(), held);

    // Once it reads, the whole answer arrives, in order, and nothing is held.
    const QByteArray expected = Fixture::bigBody();
    QVERIFY(client.readUntilContains("\r\n\r\n"));
    const qsizetype headEnd = client.received.indexOf("\r\n\r\n") + 4;
    QVERIFY(client.readUntil(headEnd + kBig));
    QVERIFY(client.received.startsWith("HTTP/1.1 200"));
    QVERIFY(client.received.contains("Content-Length: " + QByteArray::number(kBig)));
    QVERIFY(client.received.mid(headEnd) == expected);
    QTRY_COMPARE(f.budget->used(), qint64(0));
}

void ApiAnswersTest::budgetRefusesAnswersBeyondItsCap()
{
    // Room for two answers of the big page.
    Fixture f(2 * bigCharge());
    QVERIFY(f.start());
    std::vector<std::unique_ptr<StalledClient>> stalled;
    for (int i = 0; i < 2; ++i) {
        stalled.push_back(std::make_unique<StalledClient>(f.server.port()));
        QVERIFY(stalled.back()->send(f.get("/big")));
        QTRY_COMPARE(f.pages, i + 1);
    }
    QVERIFY(f.budget->used() <= f.budget->cap());

    // A third answer does not fit: 503, and the connection closes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answered .* with 503")));
    StalledClient third(f.server.port());
    QVERIFY(third.send(f.get("/big")));
    QVERIFY(third.waitClosed());
    QVERIFY(third.received.startsWith("HTTP/1.1 503"));
    QVERIFY(third.received.endsWith(busyMessage().toUtf8()));
    QVERIFY(f.budget->used() <= f.budget->cap());

    // Closing the stalled clients gives back what their answers held.
    stalled.clear();
    QTRY_COMPARE(f.server.connectionCount(), 0);
    QCOMPARE(f.budget->used(), qint64(0));
    const Reply served = httpRequest(f.server.port(), "/big");
    QCOMPARE(served.status, 200);
    QCOMPARE(served.body.size(), kBig);
}

// An answer the budget has no room for is made once and refused; while the
// address has no room for what that one would have held, its requests are
// answered 503 before their answers are made: making them would cost as
// much as writing them.
void ApiAnswersTest::fullBudgetRefusesBeforeMaking()
{
    qint64 cost = 0;
    {
        Fixture probe;
        QVERIFY(probe.start());
        StalledClient client(probe.server.port());
        QVERIFY(client.send(probe.get("/big")));
        QTRY_COMPARE(probe.pages, 1);
        QTRY_VERIFY(probe.budget->used() > kBig);
        cost = probe.budget->used();
    }
    // Room for one such answer and a half.
    Fixture f(cost + cost / 2);
    QVERIFY(f.start());
    auto first = std::make_unique<StalledClient>(f.server.port());
    QVERIFY(first->send(f.get("/big")));
    QTRY_COMPARE(f.pages, 1);
    QTRY_COMPARE(f.budget->used(), cost);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answered 127.0.0.1 with 503")));
    for (int made : {2, 2, 2}) {
        StalledClient refused(f.server.port());
        QVERIFY(refused.send(f.get("/big")));
        QVERIFY(refused.waitClosed());
        QVERIFY(refused.received.startsWith("HTTP/1.1 503"));
        QCOMPARE(f.pages, made);
    }
    // With room again, answers are made.
    first.reset();
    QTRY_COMPARE(f.budget->used(), qint64(0));
    StalledClient later(f.server.port());
    QVERIFY(later.send(f.get("/big")));
    QTRY_COMPARE(f.pages, 3);
    QVERIFY(later.readUntilContains("HTTP/1.1 200"));
}

void ApiAnswersTest::budgetIsSharedFairly_data()
{
    // Steps "address bytes fits": a change of what the address holds, and
    // whether it is taken. The cap is 1000: a quarter for one address off
    // this computer, three quarters for all of them.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("one device up to its quarter") << QStringList{"10.0.0.1 250 yes", "10.0.0.1 1 no"};
    QTest::newRow("devices leave loopback a quarter")
        << QStringList{"10.0.0.1 250 yes", "10.0.0.2 250 yes", "10.0.0.3 250 yes", "10.0.0.4 1 no",
                       "127.0.0.1 250 yes", "127.0.0.1 1 no"};
    QTest::newRow("loopback may take it all") << QStringList{"127.0.0.1 1000 yes", "10.0.0.1 1 no", "::1 1 no"};
    QTest::newRow("loopback addresses have no share, only the cap")
        << QStringList{"127.0.0.1 600 yes", "::1 300 yes", "127.0.0.2 100 yes", "127.0.0.2 1 no"};
    QTest::newRow("IPv4 in IPv6 form is its IPv4 address")
        << QStringList{"::ffff:10.0.0.1 200 yes", "10.0.0.1 51 no", "10.0.0.1 50 yes"};
    QTest::newRow("giving back makes room") << QStringList{"10.0.0.1 250 yes", "10.0.0.1 -100 yes", "10.0.0.1 100 yes",
                                                          "10.0.0.1 1 no"};
    QTest::newRow("nobody gives back more than it holds")
        << QStringList{"10.0.0.1 100 yes", "10.0.0.2 -500 yes", "10.0.0.1 150 yes", "10.0.0.1 1 no"};
    QTest::newRow("the share shrinks as addresses come")
        << QStringList{"10.0.0.1 187 yes", "10.0.0.2 187 yes", "10.0.0.3 187 yes", "10.0.0.4 10 yes",
                       "10.0.0.1 1 no", "10.0.0.4 177 yes", "10.0.0.4 1 no"};
    QTest::newRow("and grows as they leave")
        << QStringList{"10.0.0.1 150 yes", "10.0.0.2 150 yes", "10.0.0.3 150 yes", "10.0.0.4 150 yes",
                       "10.0.0.5 150 yes", "10.0.0.1 1 no", "10.0.0.5 -150 yes", "10.0.0.4 -150 yes",
                       "10.0.0.1 100 yes", "10.0.0.1 1 no"};
    QTest::newRow("a newcomer counts itself")
        << QStringList{"10.0.0.1 150 yes", "10.0.0.2 150 yes", "10.0.0.3 150 yes", "10.0.0.4 188 no",
                       "10.0.0.4 187 yes"};
    QTest::newRow("the addresses of one IPv6 /64 hold one share")
        << QStringList{"2001:db8::1 200 yes", "2001:db8::2 50 yes", "2001:db8::3 1 no", "2001:db8:0:1::1 250 yes"};
}

// No address off this computer holds more than a quarter of the budget, and
// the last quarter stays for callers on this computer.
void ApiAnswersTest::budgetIsSharedFairly()
{
    QFETCH(QStringList, steps);
    ReplyBudget budget(1000);
    QHash<QHostAddress, qint64> held;
    for (const QString& step : std::as_const(steps)) {
        const QStringList parts = step.split(u' ');
        const QHostAddress holder(parts[0]);
        const qint64 delta = parts[1].toLongLong();
        const bool fits = parts[2] == QLatin1String("yes");
        QVERIFY2(budget.change(holder, delta) == fits, qPrintable(step));
        const QHostAddress key = ReplyBudget::holderOf(holder);
        if (fits)
            held[key] = std::max<qint64>(0, held[key] + delta);
        QCOMPARE(budget.usedBy(holder), held.value(key));
    }
    qint64 total = 0;
    for (qint64 bytes : std::as_const(held))
        total += bytes;
    QCOMPARE(budget.used(), total);
}

void ApiAnswersTest::budgetMakesRoomWithinTheFairShare_data()
{
    // The cap is 1000: 750 for the addresses off this computer. Steps:
    // "address bytes" an answer the address holds (or, negative, what it
    // gave back of one); "room address bytes
    // yes|no dropped": whether makeRoom finds room for an answer (then held)
    // and the answers dropped for it, as "address:bytes", in turn.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("room is taken from the largest beyond its share")
        << QStringList{"10.0.0.1 100", "10.0.0.1 100", "10.0.0.2 100", "10.0.0.2 100", "10.0.0.2 50",
                       "10.0.0.3 100", "10.0.0.3 100", "10.0.0.3 40",
                       // Four holders with the newcomer: 187 each.
                       "room 10.0.0.4 187 yes 10.0.0.2:100 10.0.0.3:100"};
    QTest::newRow("more than the fair share finds no room")
        << QStringList{"10.0.0.1 250", "10.0.0.2 240", "10.0.0.3 230", "room 10.0.0.4 188 no",
                       "room 10.0.0.4 187 yes 10.0.0.1:250"};
    QTest::newRow("nothing is dropped while it fits")
        << QStringList{"10.0.0.1 250", "10.0.0.2 250", "room 10.0.0.3 250 yes"};
    QTest::newRow("nothing is dropped for an address at its share")
        << QStringList{"10.0.0.1 250", "10.0.0.2 250", "10.0.0.3 63", "10.0.0.4 187", "room 10.0.0.4 1 no"};
    QTest::newRow("an address holding more than half its share takes nothing")
        << QStringList{"10.0.0.1 250", "10.0.0.2 240", "10.0.0.3 160", "10.0.0.4 100", "room 10.0.0.4 50 no",
                       "10.0.0.4 -10", "room 10.0.0.4 50 yes 10.0.0.1:250"};
    QTest::newRow("answers of this computer are not dropped")
        << QStringList{"127.0.0.1 900", "10.0.0.1 50", "room 10.0.0.2 100 no"};
    QTest::newRow("loopback keeps its own and drops nothing")
        << QStringList{"10.0.0.1 250", "10.0.0.2 250", "10.0.0.3 250", "room 127.0.0.1 250 yes",
                       "room ::1 1 no"};
}

// An address that asks for no more than its fair share finds room: the
// budget drops answers of the addresses beyond theirs, largest holder first.
void ApiAnswersTest::budgetMakesRoomWithinTheFairShare()
{
    QFETCH(QStringList, steps);
    ReplyBudget budget(1000);
    // The answers each address holds, as the reclaimer drops them: the
    // largest first.
    QHash<QHostAddress, QList<qint64>> answers;
    QStringList dropped;
    budget.addReclaimer([&](const QHostAddress& holder) {
        QList<qint64>& held = answers[holder];
        if (held.isEmpty())
            return false;
        const auto largest = std::max_element(held.begin(), held.end());
        const qint64 bytes = *largest;
        held.erase(largest);
        budget.charge(holder, -bytes);
        dropped.append(holder.toString() + u':' + QString::number(bytes));
        return true;
    });
    // Another server's reclaimer that holds nothing is passed by.
    budget.addReclaimer([](const QHostAddress&) { return false; });
    for (const QString& step : std::as_const(steps)) {
        QStringList parts = step.split(u' ');
        if (parts[0] != QLatin1String("room")) {
            // A negative step: some of an answer was taken.
            const QHostAddress holder(parts[0]);
            const qint64 bytes = parts[1].toLongLong();
            budget.charge(holder, bytes);
            if (bytes > 0)
                answers[holder].append(bytes);
            continue;
        }
        const QHostAddress holder(parts[1]);
        const qint64 bytes = parts[2].toLongLong();
        const bool room = parts[3] == QLatin1String("yes");
        QCOMPARE(budget.makeRoom(holder, bytes), room);
        QCOMPARE(dropped, parts.mid(4));
        dropped.clear();
        // The answer that found room is held.
        if (room) {
            QVERIFY(budget.change(holder, bytes));
            answers[holder].append(bytes);
        }
    }
}

// A state document too large for the budget is answered 503, and the
// address's next requests of it are refused before they are made only
// while it still holds answers: once none of its answers is left, its
// function calls and, once the document is small again, the document
// itself are answered.
void ApiAnswersTest::refusedAnswerHoldsNothingOnceTheAddressHoldsNothing()
{
    Fixture f(64 * 1024);
    for (int i = 0; i < 100; ++i) {
        QVERIFY(f.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour|#102030")).ok);
        QVERIFY(f.engine.dispatch(QStringLiteral("SetInputName"), QString::number(i + 1), QString(900, u'n')).ok);
    }
    QVERIFY(f.start());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answered 127.0.0.1 with 503")));
    const Reply large = httpRequest(f.server.port(), "/api");
    QCOMPARE(large.status, 503);
    QCOMPARE(large.body, busyMessage().toUtf8());
    QTRY_COMPARE(f.budget->used(), qint64(0));

    const Reply call = httpRequest(f.server.port(), "/api?Function=Cut");
    QCOMPARE(call.status, 200);
    QCOMPARE(f.calls, 1);
    for (int i = 0; i < 100; ++i)
        QVERIFY(f.engine.dispatch(QStringLiteral("SetInputName"), QString::number(i + 1), QStringLiteral("In")).ok);
    const Reply state = httpRequest(f.server.port(), "/api");
    QCOMPARE(state.status, 200);
    QVERIFY(state.body.startsWith("<vozi>"));
    QTRY_COMPARE(f.budget->used(), qint64(0));
}

// Stalled readers of three addresses on the network fill what the network
// may hold; a fourth device is still answered (answers of the others
// beyond their fair share make room), and so is this computer.
void ApiAnswersTest::slowReadersOfSomeAddressesDoNotStarveAnother()
{
    // Room for eight answers of the big page: two for one address, six for
    // the network.
    Fixture f(8 * bigCharge());
    // Clients bound to 127.0.0.2 and up stand for devices 10.0.0.2 and up.
    f.server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 address = socket.peerAddress().toIPv4Address();
        return address == QHostAddress(QHostAddress::LocalHost).toIPv4Address()
            ? socket.peerAddress()
            : QHostAddress((10u << 24) | (address & 0xff));
    });
    QVERIFY(f.start());
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("answered 10.0.0.[234] with 503")));
    std::vector<std::unique_ptr<StalledClient>> stalled;
    for (const char* device : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        for (int i = 0; i < 3; ++i) {
            stalled.push_back(std::make_unique<StalledClient>(f.server.port(), device));
            QVERIFY(stalled.back()->send(f.get("/big")));
        }
    }
    // Two answers each are held; the third of each address is refused.
    QTRY_COMPARE(int(std::count_if(stalled.begin(), stalled.end(), [](const auto& c) { return c->hungUp(); })), 3);
    const qint64 held = f.budget->used();
    QVERIFY2(held > 5 * kBig, QByteArray::number(held));

    StalledClient newcomer(f.server.port(), "127.0.0.5");
    QVERIFY(newcomer.send(f.get("/big")));
    QVERIFY(newcomer.readUntilContains("HTTP/1.1 200"));
    QVERIFY(newcomer.readUntil(kBig));
    // One answer of one of the others went for it.
    QCOMPARE(int(std::count_if(stalled.begin(), stalled.end(), [](const auto& c) { return c->hungUp(); })), 4);
    const Reply local = httpRequest(f.server.port(), "/small");
    QCOMPARE(local.status, 200);

    stalled.clear();
    QTRY_COMPARE(f.server.connectionCount(), 1);
    newcomer.close();
    QTRY_COMPARE(f.budget->used(), qint64(0));
}

// Slow readers of the state document from many addresses hold one copy of
// it, charged to them once, split among them: another device that reads at
// once gets each answer it asks for, 20 of 20, and so does a caller on this
// computer.
void ApiAnswersTest::slowReadersOfTheStateLeaveAnotherDeviceItsAnswers()
{
    Fixture f(8 * 1024 * 1024);
    // A document of about 1 MB: inputs with long names.
    for (int i = 1; i <= 330; ++i) {
        QVERIFY(f.engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Colour")).ok);
        QVERIFY(f.engine.dispatch(QStringLiteral("SetInputName"), QString::number(i), QString(1000, u'x')).ok);
    }
    // Clients bound to 127.0.0.k (k > 1) stand for the devices 10.0.0.k.
    f.server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 address = socket.peerAddress().toIPv4Address();
        return (address & 0xff) <= 1 ? socket.peerAddress() : QHostAddress((10u << 24) | (address & 0xff));
    });
    QVERIFY(f.start());
    const qsizetype documentBytes = httpRequest(f.server.port(), "/api").body.size();
    QVERIFY2(documentBytes > 1000000, QByteArray::number(documentBytes));
    // (Some of the slow readers are answered 503: their addresses hold their
    // shares.)
    std::vector<std::unique_ptr<StalledClient>> stalled;
    constexpr int kDevices = 14;
    for (int k = 0; k < kDevices; ++k) {
        for (int i = 0; i < 4; ++i) {
            stalled.push_back(std::make_unique<StalledClient>(f.server.port(), qPrintable(QStringLiteral("127.0.0.%1").arg(k + 2))));
            QVERIFY(stalled.back()->send(f.get("/api")));
        }
    }
    // Each holds the document or was refused.
    QTRY_VERIFY(f.budget->sharedHolds()
                    + int(std::count_if(stalled.begin(), stalled.end(), [](const auto& c) { return c->hungUp(); }))
                == int(stalled.size()));
    QVERIFY(f.budget->sharedHolds() > kDevices);
    QVERIFY2(f.budget->used() <= f.budget->cap(), QByteArray::number(f.budget->used()));

    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        StalledClient device(f.server.port(), "127.0.0.40");
        QVERIFY(device.send(f.get("/api", "Connection: close\r\n")));
        if (device.waitClosed() && device.received.startsWith("HTTP/1.1 200") && device.received.endsWith("</vozi>"))
            ++answered;
    }
    QCOMPARE(answered, 20);
    const Reply local = httpRequest(f.server.port(), "/api");
    QCOMPARE(local.status, 200);
    QCOMPARE(local.body.size(), documentBytes);

    stalled.clear();
    QTRY_COMPARE(f.server.connectionCount(), 0);
    QTRY_COMPARE(f.budget->used(), qint64(0));
    QCOMPARE(f.budget->sharedHolds(), 0);
}

void ApiAnswersTest::sharedBodiesAreChargedOnce_data()
{
    // Steps "hold address" (an answer of the address holds the body) or
    // "let N" (the N-th hold, from 1, lets go); then what each address
    // holds, "address:bytes" or "address:least-most", and what all hold.
    // The body is 1,000 bytes.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<qint64>("total");
    QTest::newRow("alone, all of it") << QStringList{"hold 10.0.0.1"} << QStringList{"10.0.0.1:1000"} << qint64(1000);
    QTest::newRow("two addresses, half each")
        << QStringList{"hold 10.0.0.1", "hold 10.0.0.2"} << QStringList{"10.0.0.1:500", "10.0.0.2:500"} << qint64(1000);
    QTest::newRow("by the answers each holds")
        << QStringList{"hold 10.0.0.1", "hold 10.0.0.1", "hold 10.0.0.1", "hold 10.0.0.2"}
        << QStringList{"10.0.0.1:750", "10.0.0.2:250"} << qint64(1000);
    QTest::newRow("the rest of a division counts")
        << QStringList{"hold 10.0.0.1", "hold 10.0.0.2", "hold 10.0.0.3"}
        << QStringList{"10.0.0.1:333-334", "10.0.0.2:333-334", "10.0.0.3:333-334"} << qint64(1000);
    QTest::newRow("one that lets go leaves the others more")
        << QStringList{"hold 10.0.0.1", "hold 10.0.0.2", "let 1"} << QStringList{"10.0.0.1:0", "10.0.0.2:1000"}
        << qint64(1000);
    QTest::newRow("this computer's answers share it too")
        << QStringList{"hold 127.0.0.1", "hold 10.0.0.2"} << QStringList{"127.0.0.1:500", "10.0.0.2:500"}
        << qint64(1000);
    QTest::newRow("all let go, nothing held")
        << QStringList{"hold 10.0.0.1", "hold 10.0.0.2", "let 2", "let 1"} << QStringList{"10.0.0.1:0", "10.0.0.2:0"}
        << qint64(0);
}

// A body that answers share is charged once in all, split among them by the
// answers each address holds, and given back as they let go.
void ApiAnswersTest::sharedBodiesAreChargedOnce()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, held);
    QFETCH(qint64, total);
    ReplyBudget budget(100000);
    const QByteArray body(1000, 'b');
    std::vector<ReplyBudget::SharedHold> holds;
    for (const QString& step : std::as_const(steps)) {
        const QStringList parts = step.split(u' ');
        if (parts[0] == QLatin1String("hold"))
            holds.push_back(budget.holdShared(QHostAddress(parts[1]), body));
        else
            holds[size_t(parts[1].toInt() - 1)].reset();
    }
    for (const QString& entry : std::as_const(held)) {
        const QStringList parts = entry.split(u':');
        const QStringList range = parts[1].split(u'-');
        const qint64 bytes = budget.usedBy(QHostAddress(parts[0]));
        QVERIFY2(bytes >= range.first().toLongLong() && bytes <= range.last().toLongLong(),
                 qPrintable(entry + u' ' + QString::number(bytes)));
    }
    QCOMPARE(budget.used(), total);
    const int holding = int(std::count_if(holds.begin(), holds.end(), [](const auto& h) { return h.holds(); }));
    QCOMPARE(budget.sharedHolds(), holding);
    QCOMPARE(budget.sharedPart(body), qint64(1000 / (holding + 1)));
    holds.clear();
    QCOMPARE(budget.used(), qint64(0));
}

void ApiAnswersTest::idleTimeOutFollowsWhatTheClientTakes()
{
    Fixture f;
    QVERIFY(f.start());
    StalledClient slow(f.server.port());
    StalledClient stalled(f.server.port());
    QVERIFY(slow.send(f.get("/big")));
    QVERIFY(stalled.send(f.get("/big")));
    QTRY_COMPARE(f.pages, 2);

    // The slow client takes 64 KB every 20 s, for three times the idle
    // time-out in all; the stalled one takes nothing.
    const auto slowTakesAPiece = [&] {
        QTest::qWait(50);
        const bool took = slow.readUntil(slow.received.size() + 65536);
        QTest::qWait(50);
        f.passTime(20000);
        return took;
    };
    for (int i = 0; i < 5; ++i)
        QVERIFY(slowTakesAPiece());
    // The stalled client took what the system's buffers held while the
    // server filled them; on a busy machine that filling can run into the
    // first steps of the clock, and the time-out counts from its end. It is
    // dropped at the latest one time-out after that, while the slow one,
    // still taking a piece every 20 s, stays.
    for (int i = 0; i < 3 && !stalled.hungUp(); ++i)
        QVERIFY(slowTakesAPiece());
    QTRY_VERIFY(stalled.hungUp());
    QVERIFY(!slow.hungUp());
    QVERIFY(slow.readUntil(kBig));
    QVERIFY(!slow.closedByServer());
    QTRY_COMPARE(f.server.connectionCount(), 1);
}

void ApiAnswersTest::pipelinedRequestsWaitForTheAnswerBeforeThem()
{
    Fixture f;
    QVERIFY(f.start());
    StalledClient client(f.server.port());
    QVERIFY(client.send(f.get("/big") + f.get("/api?Function=Cut") + f.get("/nothing") + f.get("/small")));
    QTRY_COMPARE(f.pages, 1);
    // The requests after the big answer wait while it is written: the
    // function has not run.
    QTest::qWait(200);
    QCOMPARE(f.calls, 0);

    QVERIFY(client.readUntilContains("small"));
    QCOMPARE(f.calls, 1);
    const QByteArray& all = client.received;
    const qsizetype big = all.indexOf("HTTP/1.1 200");
    const qsizetype cut = all.indexOf("Function completed successfully.");
    const qsizetype missing = all.indexOf("HTTP/1.1 404", cut);
    const qsizetype small = all.lastIndexOf("HTTP/1.1 200");
    QVERIFY(big == 0);
    QVERIFY(cut > kBig);
    QVERIFY(missing > cut);
    QVERIFY(small > missing);
    QCOMPARE(all.mid(all.indexOf("\r\n\r\n") + 4, kBig), Fixture::bigBody());
}

void ApiAnswersTest::backoffLogKeepsAScopedAddressWhole()
{
    // A link-local address carries its scope ("%2"), which must reach the
    // log as it is, not be taken for a place of the line's own numbers.
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    const QHostAddress peer(QStringLiteral("fe80::5%2"));
    QCOMPARE(peer.scopeId(), QStringLiteral("2"));
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i)
        backoff.failed(peer);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^11 wrong API logins from fe80::5%2 since the last report "
                                                           "\\(1 answered late in all\\); its answers now wait 1 s")));
    backoff.failed(peer);
}

void ApiAnswersTest::backoffWaitsLongerForEachWrongLogin()
{
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    const QHostAddress peer(QStringLiteral("10.0.0.5"));
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i)
        QCOMPARE(backoff.failed(peer), qint64(0));
    QVERIFY(!backoff.holdsBack(peer));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^11 wrong API logins from 10.0.0.5 .* wait 1 s")));
    // Each answer waits for its turn after the one before, so the waits
    // add up, each twice the one before, to 60 s at the most.
    const qint64 expected[] = {1000, 3000, 7000, 15000, 31000, 63000, 123000, 183000};
    for (qint64 wait : expected) {
        QCOMPARE(backoff.failed(peer), wait);
        QVERIFY(backoff.holdsBack(peer));
    }
    // Once the queue has gone by, a new wrong login waits 60 s. A minute
    // has passed since the log line: another names the eight since.
    clock->advance(183000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^8 wrong API logins from 10.0.0.5")));
    QCOMPARE(backoff.failed(peer), qint64(60000));
    // Another address is not slowed.
    QCOMPARE(backoff.failed(QHostAddress(QStringLiteral("10.0.0.6"))), qint64(0));
    QCOMPARE(backoff.succeeded(QHostAddress(QStringLiteral("10.0.0.6"))), qint64(0));
    // Within the minute no line; the next one counts them all.
    for (int i = 0; i < 9; ++i)
        backoff.failed(peer);
    clock->advance(60000);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^10 wrong API logins from 10.0.0.5")));
    backoff.failed(peer);
}

void ApiAnswersTest::backoffAnswersLoginsOneAtATime()
{
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    const QHostAddress peer(QStringLiteral("::ffff:10.0.0.5"));
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i)
        backoff.failed(peer);
    // Failures spread over more than a minute start the count again.
    clock->advance(LoginBackoff::kWindowMs + 1);
    QCOMPARE(backoff.failed(QHostAddress(QStringLiteral("10.0.0.5"))), qint64(0));
    for (int i = 0; i < LoginBackoff::kFreeFailures - 1; ++i)
        backoff.failed(peer);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 10.0.0.5")));
    // 20 guesses at once: the last is answered after 1+2+4+...+60 s.
    qint64 last = 0;
    for (int i = 0; i < 20; ++i)
        last = backoff.failed(peer);
    QCOMPARE(last, qint64(1000 + 2000 + 4000 + 8000 + 16000 + 32000 + 14 * 60000));
    // An answer without a judged login waits its turn too.
    QCOMPARE(backoff.wait(peer), last + 60000);
    // An address without a wrong login for ten minutes is forgotten.
    clock->advance(last + 60000 + LoginBackoff::kForgetMs);
    QVERIFY(!backoff.holdsBack(peer));
    QCOMPARE(backoff.failed(peer), qint64(0));
}

void ApiAnswersTest::backoffStartsAfreshAfterARightLogin()
{
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    const QHostAddress peer(QStringLiteral("10.0.0.5"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 10.0.0.5")));
    for (int i = 0; i < LoginBackoff::kFreeFailures + 2; ++i)
        backoff.failed(peer);
    // A right login waits like a wrong one; wrong ones sent meanwhile keep
    // waiting behind it, so it is not told apart by being slow.
    const qint64 right = backoff.succeeded(peer);
    QCOMPARE(right, qint64(1000 + 2000 + 2000));
    QCOMPARE(backoff.failed(peer), right + 4000);
    // Once its answer is due the address starts afresh.
    clock->advance(right);
    QVERIFY(!backoff.holdsBack(peer));
    QCOMPARE(backoff.failed(peer), qint64(0));
}

void ApiAnswersTest::backoffCountsPerNetwork_data()
{
    QTest::addColumn<QStringList>("guesses"); // wrong logins, one an address, all at one moment
    QTest::addColumn<QString>("probe");       // the address of the next wrong login
    QTest::addColumn<bool>("slowed");         // whether it waits
    const auto many = [](const QString& pattern, int count, int each) {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < each; ++k)
                out << pattern.arg(i + 16, 0, 16);
        }
        return out;
    };
    // One device picks any address of its /64: 300 of them, once each.
    const QStringList slash64 = many(QStringLiteral("2001:db8:1:2::%1"), 300, 1);
    QTest::newRow("an address of a guessing /64") << slash64 << "2001:db8:1:2:ffff:1:2:3" << true;
    QTest::newRow("a /64 beside it") << slash64 << "2001:db8:1:3::1" << false;
    QTest::newRow("another /56 of its /48") << slash64 << "2001:db8:1:200::1" << false;
    QTest::newRow("another /48") << slash64 << "2001:db8:2::1" << false;
    QTest::newRow("IPv6 loopback") << slash64 << "::1" << false;
    QTest::newRow("IPv4 loopback") << slash64 << "127.0.0.1" << false;
    // IPv4 addresses are apart, however they are written.
    const QStringList v4 = many(QStringLiteral("10.0.0.5"), 1, 20);
    QTest::newRow("the guessing IPv4 address, mapped") << v4 << "::ffff:10.0.0.5" << true;
    QTest::newRow("the IPv4 address beside it") << v4 << "10.0.0.6" << false;
    // Three guessing /64s of a /56 hold it back; two do not.
    const QStringList three = many(QStringLiteral("2001:db8:1:%1::1"), 3, LoginBackoff::kFreeFailures);
    QTest::newRow("a clean /64 of a /56 where three guess") << three << "2001:db8:1:30::1" << true;
    QTest::newRow("a /56 beside it") << three << "2001:db8:1:100::1" << false;
    const QStringList two = many(QStringLiteral("2001:db8:1:%1::1"), 2, LoginBackoff::kFreeFailures);
    QTest::newRow("a clean /64 of a /56 where two guess") << two << "2001:db8:1:30::1" << false;
    // Nine guessing /64s of a /48 (two in each of four /56s, one in a
    // fifth: no /56 held back) hold it back; eight do not.
    QStringList nine;
    for (int n = 0; n < 9; ++n)
        nine << many(QStringLiteral("2001:db8:1:%1::%2").arg((n / 2 + 1) * 0x100 + n % 2, 0, 16).arg(QStringLiteral("%1")), 1,
                     LoginBackoff::kFreeFailures);
    QTest::newRow("a clean /56 of a /48 where nine /64s guess") << nine << "2001:db8:1:f000::1" << true;
    QTest::newRow("a /48 beside it") << nine << "2001:db8:2::1" << false;
    const QStringList eight = nine.mid(0, 8 * LoginBackoff::kFreeFailures);
    QTest::newRow("a clean /56 of a /48 where eight /64s guess") << eight << "2001:db8:1:f000::1" << false;
}

// Wrong logins count for the device (an IPv4 address, an IPv6 /64), and for
// the /56 and /48 around it what its devices guessed freely: one device
// never slows the others of its site, many do.
void ApiAnswersTest::backoffCountsPerNetwork()
{
    QFETCH(QStringList, guesses);
    QFETCH(QString, probe);
    QFETCH(bool, slowed);
    auto clock = std::make_shared<ManualClock>();
    // Up to 300 guesses of one moment would take the turns of all callers
    // together, and such a crowd slows every network's wrong logins
    // (backoffBoundsTheWrongAnswersOfAll); here the networks' own counts
    // are at stake, with turns enough for all of them.
    LoginBackoff backoff(clock, 1000);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!.*wrong API logins)")));
    for (const QString& address : guesses)
        backoff.failed(QHostAddress(address));
    const QHostAddress peer(probe);
    QCOMPARE(backoff.failed(peer) > 0, slowed);
    QCOMPARE(backoff.holdsBack(peer), slowed);
    QCOMPARE(backoff.wait(peer) > 0, slowed);
    QCOMPARE(backoff.succeeded(peer) > 0, slowed);
}

// One device with thousands of addresses fills the records: a guesser held
// back before stays held back (the records of free wrong logins make room,
// never one held back); once all are held back, a newcomer's wrong login
// waits the longest, while its right login, and this computer, are
// answered at once.
void ApiAnswersTest::backoffTableFullForgetsNoGuesser()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!.*wrong API logins)")));
    const QHostAddress guesser(QStringLiteral("10.0.0.5"));
    const QHostAddress device(QStringLiteral("10.9.0.1"));
    const QHostAddress loopback(QStringLiteral("127.0.0.1"));
    const auto flood = [](LoginBackoff& backoff, int octet) {
        for (int i = 0; i < LoginBackoff::kMaxAddresses + 100; ++i)
            backoff.failed(QHostAddress(QStringLiteral("10.%1.%2.%3").arg(octet).arg(i / 250).arg(1 + i % 250)));
    };
    {
        // Turns enough for all: each flood address guesses once, freely.
        auto clock = std::make_shared<ManualClock>();
        LoginBackoff backoff(clock, 1'000'000);
        for (int i = 0; i <= LoginBackoff::kFreeFailures; ++i)
            backoff.failed(guesser);
        QVERIFY(backoff.holdsBack(guesser));
        clock->advance(1000);
        flood(backoff, 1);
        QVERIFY(backoff.holdsBack(guesser));
        QVERIFY(backoff.failed(guesser) > 0);
        QCOMPARE(backoff.failed(device), 0);
        QCOMPARE(backoff.succeeded(device), 0);
        QCOMPARE(backoff.failed(loopback), 0);
    }
    {
        // A crowd: each flood address is held back from its first.
        auto clock = std::make_shared<ManualClock>();
        LoginBackoff backoff(clock);
        for (int i = 0; i <= LoginBackoff::kFreeFailures; ++i)
            backoff.failed(guesser);
        flood(backoff, 2);
        QVERIFY(backoff.holdsBack(guesser));
        QVERIFY(backoff.failed(device) >= LoginBackoff::kLongestWaitMs);
        QCOMPARE(backoff.succeeded(QHostAddress(QStringLiteral("10.9.0.2"))), 0);
        QCOMPARE(backoff.succeeded(loopback), 0);
        QCOMPARE(backoff.failed(loopback), 0);
    }
}

// 300 addresses of one /64, ten wrong logins each, are answered as one
// address's would be, wait for wait; and the right login from yet another
// address of it waits behind them all.
void ApiAnswersTest::backoffPacesASlash64AsOneAddress()
{
    auto oneClock = std::make_shared<ManualClock>();
    LoginBackoff one(oneClock);
    auto manyClock = std::make_shared<ManualClock>();
    LoginBackoff many(manyClock);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!.*wrong API logins)")));
    QList<qint64> alone;
    QList<qint64> together;
    int withinHalfAMinute = 0;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 300; ++i) {
            alone << one.failed(QHostAddress(QStringLiteral("2001:db8:1:2::1")));
            together << many.failed(QHostAddress(QStringLiteral("2001:db8:1:2::%1").arg(i + 16, 0, 16)));
            withinHalfAMinute += together.last() <= 30000;
        }
        oneClock->advance(100);
        manyClock->advance(100);
    }
    QCOMPARE(together, alone);
    QVERIFY2(withinHalfAMinute <= 20, QByteArray::number(withinHalfAMinute));
    const qint64 right = many.succeeded(QHostAddress(QStringLiteral("2001:db8:1:2:aaaa::1")));
    QVERIFY2(right > together.last(), QByteArray::number(right));
    // Another /64 of the same /56 was never slowed.
    QCOMPARE(many.succeeded(QHostAddress(QStringLiteral("2001:db8:1:3::1"))), qint64(0));
}

void ApiAnswersTest::backoffBoundsTheWrongAnswersOfAll_data()
{
    // Clients guessing side by side, each presenting its next wrong login
    // as soon as the last is answered (or its connection closed).
    QTest::addColumn<QStringList>("clients");
    QStringList v4;
    for (int i = 0; i < 250; ++i)
        v4 << QStringLiteral("10.87.%1.%2").arg(16 + i % 16).arg(2 + i / 16);
    QTest::newRow("250 IPv4 addresses over 16 /24s") << v4;
    const auto slash48s = [](int count) {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("2001:%1:%2::1").arg(0x1000 + i / 256, 0, 16).arg(i % 256, 0, 16);
        return out;
    };
    QTest::newRow("16 /48s") << slash48s(16);
    QTest::newRow("5,000 /48s") << slash48s(5000);
}

// However many addresses or networks guess together, the wrong logins
// answered in 20 s over all of them stay within the turns of three windows
// (20 s span at most three); meanwhile a right login from an address that
// presented none is answered at once, and this computer's wrong login is
// not slowed.
void ApiAnswersTest::backoffBoundsTheWrongAnswersOfAll()
{
    QFETCH(QStringList, clients);
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    QList<QHostAddress> addresses;
    for (const QString& client : std::as_const(clients))
        addresses << QHostAddress(client);
    QList<qint64> nextAt(addresses.size(), 0);
    int answered = 0;
    constexpr qint64 kSpan = 20000;
    for (qint64 time = 0; time < kSpan; time += 50) {
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            if (nextAt[i] > time)
                continue;
            bool given = true;
            const qint64 wait = backoff.failed(addresses[i], &given);
            if (given && time + wait < kSpan)
                ++answered;
            nextAt[i] = time + std::max<qint64>(wait, 50);
        }
        if (time == kSpan / 2) {
            QCOMPARE(backoff.succeeded(QHostAddress(QStringLiteral("10.87.0.50"))), qint64(0));
            QCOMPARE(backoff.succeeded(QHostAddress(QStringLiteral("2001:db8:ffff::1"))), qint64(0));
            QCOMPARE(backoff.failed(QHostAddress(QStringLiteral("127.0.0.1"))), qint64(0));
        }
        clock->advance(50);
    }
    QVERIFY2(answered >= 1, "no wrong login was answered at all");
    QVERIFY2(answered <= 3 * WrongLoginsInAll::kPerWindow, QByteArray::number(answered));
}

// While callers guess together, a client that presents its first wrong
// login is held back at once: its right login waits as its wrong one does,
// so that a crowd cannot learn a guess was wrong from the absence of a
// quick answer, ten guesses an address; a client that presented none is
// answered at once. Past the turns in all, a wrong answer is not given at
// all (its connection closes at its own time). The /48 around many /64s
// that guess once each counts them, and holds its other /64s back too.
void ApiAnswersTest::backoffHoldsACrowdBackFromItsFirstWrongLogin()
{
    auto clock = std::make_shared<ManualClock>();
    LoginBackoff backoff(clock);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from the network")));
    for (int i = 0; i < WrongLoginsInAll::kPerWindow; ++i)
        QCOMPARE(backoff.failed(QHostAddress(QStringLiteral("10.0.0.%1").arg(i + 1))), qint64(0));
    QVERIFY(!backoff.holdsBack(QHostAddress(QStringLiteral("10.0.0.1"))));

    const QHostAddress guesser(QStringLiteral("10.0.1.1"));
    bool given = false;
    const qint64 wrong = backoff.failed(guesser, &given);
    QVERIFY(given);
    // Its own wait of 1 s, then the next window's turn.
    QCOMPARE(wrong, WrongLoginsInAll::kWindowMs);
    QVERIFY(backoff.holdsBack(guesser));
    QVERIFY(backoff.succeeded(guesser) > 0);
    QCOMPARE(backoff.succeeded(QHostAddress(QStringLiteral("10.0.1.2"))), qint64(0));

    // The turns of the next windows, as far as an answer may wait for them.
    const int turns = int(WrongLoginsInAll::kMostWaitMs / WrongLoginsInAll::kWindowMs) * WrongLoginsInAll::kPerWindow;
    for (int i = 1; i < turns; ++i) {
        QVERIFY(backoff.failed(QHostAddress(QStringLiteral("10.0.2.%1").arg(i)), &given) > 0);
        QVERIFY(given);
    }
    const QHostAddress late(QStringLiteral("10.0.3.1"));
    QCOMPARE(backoff.failed(late, &given), LoginBackoff::kFirstWaitMs);
    QVERIFY(!given);
    QVERIFY(backoff.holdsBack(late));

    // 91 /64s of one /48, one wrong login each: the /48 holds back a /64
    // of it that never guessed.
    for (int i = 0; i <= 9 * LoginBackoff::kFreeFailures; ++i)
        backoff.failed(QHostAddress(QStringLiteral("2001:db8:1:%1::1").arg(i + 1, 0, 16)));
    QVERIFY(backoff.holdsBack(QHostAddress(QStringLiteral("2001:db8:1:ffff::1"))));
    QVERIFY(!backoff.holdsBack(QHostAddress(QStringLiteral("2001:db8:2::1"))));
}

// Through the real listener: wrong logins from many addresses of one /64
// (clients bound to 127.0.j.k stand for 2001:db8:1:j::k) are answered as
// one address's; the right login from another address of it waits its
// turn; a device of another /64 is answered at once.
void ApiAnswersTest::wrongLoginsAcrossASlash64AnsweredAsOne()
{
    Fixture f;
    f.requireLogin();
    f.server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        Q_IPV6ADDR bytes{};
        const quint8 site[] = {0x20, 0x01, 0x0d, 0xb8, 0x00, 0x01, 0x00, quint8((v4 >> 8) & 0xff)};
        std::copy(std::begin(site), std::end(site), bytes.c);
        bytes.c[15] = quint8(v4 & 0xff);
        return QHostAddress(bytes);
    });
    QVERIFY(f.start());
    const quint16 port = f.server.port();
    const auto from = [](int slash64, int host) { return QStringLiteral("127.0.%1.%2").arg(slash64).arg(host).toLatin1(); };
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i) {
        StalledClient guess(port, from(2, 10 + i).constData());
        QVERIFY(guess.send(f.get("/api?Function=Cut", login("admin:guess" + QByteArray::number(i)))));
        QVERIFY(guess.readUntilContains("Login required."));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^11 wrong API logins from 2001:db8:1:2::/64 ")));
    StalledClient wrong(port, from(2, 40).constData());
    QVERIFY(wrong.send(f.get("/api?Function=Cut", login("admin:guess"))));
    // The right login comes once the wrong one holds the /64 back.
    QTRY_VERIFY(f.server.loginBackoff().holdsBack(QHostAddress(QStringLiteral("2001:db8:1:2::29"))));
    StalledClient right(port, from(2, 41).constData());
    QVERIFY(right.send(f.get("/api?Function=Cut", login("admin:s3cret"))));
    // A device of another /64 is answered at once, wrong and right.
    StalledClient otherWrong(port, from(3, 10).constData());
    QVERIFY(otherWrong.send(f.get("/api?Function=Cut", login("admin:guess"))));
    QVERIFY(otherWrong.readUntilContains("Login required."));
    StalledClient otherRight(port, from(3, 11).constData());
    QVERIFY(otherRight.send(f.get("/api?Function=Cut", login("admin:s3cret"))));
    QVERIFY(otherRight.readUntilContains("Function completed successfully."));
    QCOMPARE(f.calls, 1);
    // The 11th guess of the /64 waits 1 s, its right login 1 s after that.
    f.passTime(999);
    QTest::qWait(50);
    wrong.readNow();
    QVERIFY(wrong.received.isEmpty());
    f.passTime(1);
    QVERIFY(wrong.readUntilContains("Login required."));
    f.passTime(999);
    QTest::qWait(50);
    right.readNow();
    QVERIFY(right.received.isEmpty());
    QCOMPARE(f.calls, 1);
    f.passTime(1);
    QVERIFY(right.readUntilContains("Function completed successfully."));
    QCOMPARE(f.calls, 2);
}

// Through the real listener: wrong logins from many devices (clients bound
// to 127.0.j.k stand for 10.87.j.k, over 16 /24s) are answered in turns
// over all of them, the first window's at once, the next ones' at their
// windows' starts; past the turns a wrong login gets no answer, its
// connection dropped at its own time (one with a body too). Meanwhile a
// right login from another device and this computer's wrong login are
// answered at once.
void ApiAnswersTest::wrongLoginsOfManyAddressesAnsweredInTurn()
{
    Fixture f;
    f.requireLogin();
    f.server.setPeerAddressSource([](const QTcpSocket& socket) {
        const quint32 v4 = socket.peerAddress().toIPv4Address();
        return (v4 & 0xffff00) == 0 ? socket.peerAddress() : QHostAddress((10u << 24) | (87u << 16) | (v4 & 0xffff));
    });
    QVERIFY(f.start());
    const quint16 port = f.server.port();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from the network")));
    const auto device = [](int d) { return QStringLiteral("0.%1.%2").arg(16 + d % 16).arg(2 + d / 16); };
    const auto guess = [&](int d, const QByteArray& request = {}) {
        auto client = std::make_unique<StalledClient>(port, qPrintable(QStringLiteral("127.") + device(d)));
        client->send(request.isEmpty() ? f.get("/api?Function=Cut", login("admin:guess" + QByteArray::number(d)))
                                       : request);
        return client;
    };
    const auto heldBack = [&](int d) {
        return f.server.loginBackoff().holdsBack(QHostAddress(QStringLiteral("10.87.") + device(d).mid(2)));
    };
    const auto answeredOf = [](const std::vector<std::unique_ptr<StalledClient>>& clients) {
        QTest::qWait(100);
        int answered = 0;
        for (const auto& client : clients) {
            client->readNow();
            answered += client->received.contains("Login required.");
        }
        return answered;
    };
    const int perWindow = WrongLoginsInAll::kPerWindow;
    std::vector<std::unique_ptr<StalledClient>> first;
    for (int d = 0; d < perWindow; ++d) {
        first.push_back(guess(d));
        QVERIFY(first.back()->readUntilContains("Login required."));
    }
    // Three windows' turns, and two more.
    std::vector<std::unique_ptr<StalledClient>> waiting;
    for (int d = perWindow; d < 4 * perWindow; ++d)
        waiting.push_back(guess(d));
    std::vector<std::unique_ptr<StalledClient>> past;
    past.push_back(guess(4 * perWindow));
    past.push_back(guess(4 * perWindow + 1, "POST /api?Function=Cut HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                + login("admin:guess") + "Content-Length: 4\r\n\r\nbody"));
    QTRY_VERIFY(heldBack(4 * perWindow - 1) && heldBack(4 * perWindow) && heldBack(4 * perWindow + 1));
    QCOMPARE(answeredOf(waiting), 0);

    StalledClient right(port, "127.0.40.2");
    QVERIFY(right.send(f.get("/api?Function=Cut", login("admin:s3cret"))));
    QVERIFY(right.readUntilContains("Function completed successfully."));
    QCOMPARE(f.calls, 1);
    QCOMPARE(httpRequest(port, "/api?Function=Cut", {{"Authorization", "Basic " + QByteArray("admin:x").toBase64()}})
                 .status,
             401);

    // Past the turns: no answer; the connection goes after its own wait.
    f.passTime(LoginBackoff::kFirstWaitMs);
    for (const auto& client : past) {
        QVERIFY(client->waitClosed());
        QVERIFY2(client->received.isEmpty(), client->received.constData());
    }
    QCOMPARE(answeredOf(waiting), 0);
    for (int window = 1; window <= 3; ++window) {
        f.passTime(window * WrongLoginsInAll::kWindowMs - f.clock->now());
        QTRY_COMPARE(answeredOf(waiting), window * perWindow);
    }
    QCOMPARE(f.calls, 1);
}

void ApiAnswersTest::wrongLoginsAnsweredLater()
{
    Fixture f;
    f.requireLogin();
    QVERIFY(f.start());
    const quint16 port = f.server.port();
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i)
        QCOMPARE(
            httpRequest(port, "/api?Function=Cut", {{"Authorization", "Basic " + QByteArray("admin:guess").toBase64()}})
                .status,
            401);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 127.0.0.1")));
    // Two more guesses over two connections: the first is answered after
    // 1 s, the second 2 s after that; nothing before its time.
    StalledClient first(port);
    StalledClient second(port);
    QVERIFY(first.send(f.get("/api?Function=Cut", login("admin:guess1"))));
    QTest::qWait(50);
    QVERIFY(second.send(f.get("/api?Function=Cut", login("admin:guess2"))));
    QTest::qWait(100);
    first.readNow();
    QVERIFY(first.received.isEmpty());
    f.passTime(999);
    QTest::qWait(50);
    first.readNow();
    QVERIFY(first.received.isEmpty());
    f.passTime(1);
    QVERIFY(first.readUntilContains("Login required."));
    QVERIFY(first.received.startsWith("HTTP/1.1 401"));
    f.passTime(1999);
    QTest::qWait(50);
    second.readNow();
    QVERIFY(second.received.isEmpty());
    f.passTime(1);
    QVERIFY(second.readUntilContains("Login required."));

    // The right login from another address is answered at once.
    StalledClient other(port, "127.0.0.2");
    QVERIFY(other.send(f.get("/api?Function=Cut", login("admin:s3cret"))));
    QVERIFY(other.readUntilContains("Function completed successfully."));
    QCOMPARE(f.calls, 1);
}

void ApiAnswersTest::deferredAnswerOutlastsTheIdleTimeOut()
{
    Fixture f;
    f.requireLogin();
    QVERIFY(f.start());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 127.0.0.1")));
    // Eleven failures and then five more, answered after 1+2+4+8+16 s and
    // the last one 32 s after that: 63 s, twice the idle time-out.
    std::vector<std::unique_ptr<StalledClient>> guesses;
    for (int i = 0; i < LoginBackoff::kFreeFailures + 6; ++i) {
        guesses.push_back(std::make_unique<StalledClient>(f.server.port()));
        QVERIFY(guesses.back()->send(f.get("/api", login("admin:guess" + QByteArray::number(i)))));
        QTest::qWait(20);
    }
    StalledClient& last = *guesses.back();
    for (int second = 0; second < 62; ++second)
        f.passTime(1000);
    QTest::qWait(50);
    last.readNow();
    QVERIFY(last.received.isEmpty());
    QVERIFY(!last.closedByServer());
    f.passTime(1000);
    QVERIFY(last.readUntilContains("Login required."));
}

void ApiAnswersTest::rightLoginOfAHeldBackAddressWaitsItsTurn()
{
    Fixture f;
    f.requireLogin();
    QVERIFY(f.start());
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i)
        httpRequest(f.server.port(), "/small", {{"Authorization", "Basic " + QByteArray("admin:guess").toBase64()}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 127.0.0.1")));
    StalledClient wrong(f.server.port());
    QVERIFY(wrong.send(f.get("/small", login("admin:guess"))));
    // The 11th wrong one waits 1 s; the right login waits its 1 s after it,
    // and only then runs.
    QTest::qWait(50);
    StalledClient right(f.server.port());
    QVERIFY(right.send(f.get("/api?Function=Cut", login("admin:s3cret"))));
    QTest::qWait(100);
    QCOMPARE(f.calls, 0);
    f.passTime(2000);
    QVERIFY(right.readUntilContains("Function completed successfully."));
    QCOMPARE(f.calls, 1);
    // The address starts afresh: a wrong login is answered at once.
    QCOMPARE(
        httpRequest(f.server.port(), "/small", {{"Authorization", "Basic " + QByteArray("admin:x").toBase64()}}).status,
        401);
}

void ApiAnswersTest::wrongLoginWithABodyRefusedLater()
{
    Fixture f;
    f.requireLogin();
    QVERIFY(f.start());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong API logins from 127.0.0.1")));
    const QByteArray post = "POST /api?Function=Cut HTTP/1.1\r\nHost: 127.0.0.1\r\n" + login("admin:guess")
        + "Content-Length: 4\r\n\r\nbody";
    for (int i = 0; i < LoginBackoff::kFreeFailures; ++i) {
        StalledClient client(f.server.port());
        QVERIFY(client.send(post));
        QVERIFY(client.readUntilContains("Login required."));
    }
    // The gate refuses the body before the login; the refusal waits too.
    StalledClient late(f.server.port());
    QVERIFY(late.send(post));
    QTest::qWait(100);
    late.readNow();
    QVERIFY(late.received.isEmpty());
    f.passTime(1000);
    QVERIFY(late.readUntilContains("Login required."));
    QVERIFY(late.waitClosed());
    QCOMPARE(f.calls, 0);
}

QTEST_GUILESS_MAIN(ApiAnswersTest)
#include "tst_apianswers.moc"
