// Tally lights: the pin layouts and their settings text, the Firmata bytes,
// the per-input states, and the manager driving boards that are
// pseudo-terminals in the test (the test holds the board's end).
#include "api/state/tallyevents.h"
#include "control/devices/tally.h"
#include "engine/model/switcherstate.h"
#include "engine/tests/enginefixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using namespace tolv;
using namespace tolv::control;
using tally::PinPair;
using tally::State;

Q_DECLARE_METATYPE(QList<tolv::control::tally::PinPair>)
using NumberStates = QHash<int, tolv::control::tally::State>;

namespace tolv::control::tally {
char* toString(const PinPair& p)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(p.preview).arg(p.active));
}
} // namespace tolv::control::tally

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// One pseudo-terminal pair: the manager opens the terminal side by its
// path, the test reads what the "board" receives on the controlling side.
struct Board {
    int master = -1;
    QString path;
    QByteArray received;

    Board()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        path = QString::fromLocal8Bit(ptsname(master));
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Board() { unplug(); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void unplug()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    // Everything received so far (reads what is waiting first).
    const QByteArray& bytes()
    {
        char buffer[256];
        while (master >= 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            received.append(buffer, int(n));
        }
        return received;
    }
    // The bytes received since the last take.
    QByteArray take()
    {
        bytes();
        const QByteArray out = received;
        received.clear();
        return out;
    }
};

QByteArray pinModes(const QList<PinPair>& pins)
{
    QByteArray out;
    for (const PinPair& p : pins) {
        if (p.preview > 0)
            out += tally::firmataSetPinMode(p.preview, 1);
        if (p.active > 0)
            out += tally::firmataSetPinMode(p.active, 1);
    }
    return out;
}

QByteArray defaultModes()
{
    return pinModes(tally::defaultPins());
}

// The board saw exactly `expected`, waiting for the bytes to arrive.
bool receives(Board& board, const QByteArray& expected)
{
    (void)QTest::qWaitFor([&] { return board.bytes().size() >= expected.size(); }, 3000);
    QTest::qWait(20);  // nothing more follows
    const QByteArray got = board.take();
    if (got != expected)
        qWarning("board got %s, expected %s", got.toHex(' ').constData(), expected.toHex(' ').constData());
    return got == expected;
}

struct TallyDesk : test::Desk {
    TallyManager manager{engine, [](const Engine& e) { return tcp::tallyString(e); }};

    void setPort(const QUuid& key, const QString& port, int number = 1)
    {
        item(key).tallyPort = port;
        item(key).tallyNumber = number;
    }
    void inputsChanged() { engine.inputsDirty(); }
    void stateChanged() { engine.changed(true); }
    void fireTimer() { QMetaObject::invokeMethod(manager.findChild<QTimer*>(QStringLiteral("tallyResend")), "timeout"); }
};

} // namespace

class TallyTest : public QObject {
    Q_OBJECT

private slots:
    void parsePins_data();
    void parsePins();
    void pinsToString();
    void firmata_data();
    void firmata();
    void inputStatesAndColours();
    void boardFollowsProgrammeAndPreview();
    void sharedNumberAndLayouts();
    void renamingPort();
    void portThatFailsToOpen();
    void lostBoardReconnects();
};

void TallyTest::parsePins_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<PinPair>>("head");
    QTest::newRow("empty") << "" << tally::defaultPins();
    QTest::newRow("white space") << " \t " << tally::defaultPins();
    QTest::newRow("one pair") << "3,2" << QList<PinPair>{{3, 2}};
    QTest::newRow("missing and bad fields") << "2;x,5" << QList<PinPair>{{2, 0}, {0, 5}};
    QTest::newRow("clamped") << "-4,200" << QList<PinPair>{{0, 69}};
    QTest::newRow("out of range") << "99999999999,7" << QList<PinPair>{{0, 7}};
    QTest::newRow("empty parts") << ";,;4,5" << QList<PinPair>{{0, 0}, {0, 0}, {4, 5}};
    QTest::newRow("legacy text") << tally::pinsToString(tally::legacyPins()) << tally::legacyPins();
    QStringList twenty;
    QList<PinPair> first16;
    for (int i = 1; i <= 20; ++i) {
        twenty.append(QStringLiteral("%1,%2").arg(i).arg(i + 40));
        if (i <= 16)
            first16.append({i, i + 40});
    }
    QTest::newRow("20 pairs") << twenty.join(';') << first16;
}

void TallyTest::parsePins()
{
    QFETCH(QString, text);
    QFETCH(QList<PinPair>, head);
    QList<PinPair> expected = head;
    while (expected.size() < 16)
        expected.append(PinPair{});
    QCOMPARE(tally::parsePins(text), expected);
}

void TallyTest::pinsToString()
{
    QCOMPARE(tally::pinsToString(tally::defaultPins()), QString());
    QCOMPARE(tally::pinsToString(tally::legacyPins()),
             QStringLiteral("3,2;5,4;7,6;9,8;11,10;13,12;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0;0,0"));
    QList<PinPair> pins(16);
    pins[0] = {20, 21};
    QCOMPARE(tally::parsePins(tally::pinsToString(pins)), pins);
    QCOMPARE(tally::legacyPins()[5], (PinPair{13, 12}));
    QCOMPARE(tally::defaultPins()[6], PinPair{});
}

void TallyTest::firmata_data()
{
    QTest::addColumn<QList<PinPair>>("pins");
    QTest::addColumn<NumberStates>("states");
    QTest::addColumn<QByteArray>("bytes");
    const QList<PinPair> defaults = tally::defaultPins();
    QTest::newRow("one preview") << defaults << QHash<int, State>{{1, State::Preview}} << hex("90 04 00 91 00 00");
    QTest::newRow("programme and preview")
        << defaults << QHash<int, State>{{1, State::Program}, {2, State::Preview}} << hex("90 18 00 91 00 00");
    QTest::newRow("all dark") << defaults << QHash<int, State>{} << hex("90 00 00 91 00 00");
    QTest::newRow("tally 6 on air") << defaults << QHash<int, State>{{6, State::Program}} << hex("90 00 00 91 20 00");
    QTest::newRow("number beyond the list") << defaults << QHash<int, State>{{17, State::Program}}
                                             << hex("90 00 00 91 00 00");
    QList<PinPair> pinOne(16);
    pinOne[0] = {1, 0};
    QTest::newRow("pin 1 driven") << pinOne << QHash<int, State>{{1, State::Preview}} << hex("90 02 00");
    QList<PinPair> shared(16);
    shared[0] = {7, 15};
    shared[1] = {7, 23};
    QTest::newRow("shared pin lit by either")
        << shared << QHash<int, State>{{1, State::Program}, {2, State::Preview}} << hex("90 00 01 91 00 01 92 00 00");
    QTest::newRow("high pin") << QList<PinPair>{{69, 0}} << QHash<int, State>{{1, State::Preview}}
                              << hex("98 20 00");
    QTest::newRow("all zero") << QList<PinPair>(16) << QHash<int, State>{{1, State::Program}} << QByteArray();
}

void TallyTest::firmata()
{
    QFETCH(QList<PinPair>, pins);
    QFETCH(NumberStates, states);
    QFETCH(QByteArray, bytes);
    QCOMPARE(tally::firmataDigitalWrite(tally::pinLevels(pins, states)).toHex(' '), bytes.toHex(' '));
    // Pin 0 is never driven, whatever its level.
    QVERIFY(tally::firmataDigitalWrite({{0, true}}).isEmpty());
    QCOMPARE(tally::firmataSetPinMode(130, 1).toHex(' '), hex("F4 02 01").toHex(' '));
}

void TallyTest::inputStatesAndColours()
{
    test::Desk desk;
    const tally::TallyText text = [](const Engine& e) { return tcp::tallyString(e); };
    QCOMPARE(tally::inputStates(desk.engine, text), (QList<State>{State::Program, State::Preview, State::Off}));
    // Beyond the 1000th input the tally text ends: those inputs are Off.
    for (int i = 0; i < 1000; ++i)
        desk.add(QStringLiteral("more"));
    desk.state().preview = desk.state().inputs.last().key;
    const QList<State> states = tally::inputStates(desk.engine, text);
    QCOMPARE(states.size(), 1003);
    QCOMPARE(states.last(), State::Off);
    QCOMPARE(states[0], State::Program);
    // Without a tally source every input is Off.
    QCOMPARE(tally::inputStates(desk.engine, {}).count(State::Off), 1003);

    const QColor programme(255, 45, 61);
    const QColor preview(31, 224, 106);
    QCOMPARE(tally::webColour(State::Program, programme, preview), QStringLiteral("#ff2d3d"));
    QCOMPARE(tally::webColour(State::Preview, programme, preview), QStringLiteral("#1fe06a"));
    QCOMPARE(tally::webColour(State::Off, programme, preview), QStringLiteral("#1a3c75"));
}

void TallyTest::boardFollowsProgrammeAndPreview()
{
    Board board;
    QVERIFY(!board.path.isEmpty());
    TallyDesk desk;
    QSignalSpy status(&desk.manager, &TallyManager::statusChanged);
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Disabled"));
    desk.setPort(desk.a, board.path, 1);
    desk.inputsChanged();
    QCOMPARE(status.size(), 1);
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Connected"));
    QCOMPARE(desk.manager.status(desk.b), QStringLiteral("Disabled"));
    // Pin modes of the default layout, then input A (tally 1) on programme.
    QVERIFY(receives(board, defaultModes() + hex("90 08 00 91 00 00")));

    // An unchanged state sends nothing.
    desk.stateChanged();
    QVERIFY(receives(board, QByteArray()));

    desk.state().program = desk.c;
    desk.state().preview = desk.a;
    desk.stateChanged();
    QVERIFY(receives(board, hex("90 04 00 91 00 00")));

    // The resend step writes the current levels again in full.
    desk.fireTimer();
    QVERIFY(receives(board, hex("90 04 00 91 00 00")));
}

void TallyTest::sharedNumberAndLayouts()
{
    Board board;
    TallyDesk desk;
    // A on programme and B in preview, both tally 2: programme wins.
    desk.setPort(desk.a, board.path, 2);
    desk.setPort(desk.b, board.path, 2);
    desk.inputsChanged();
    QVERIFY(receives(board, defaultModes() + hex("90 20 00 91 00 00")));

    // Pin 1 is driven by a layout that names it.
    QList<PinPair> pins(16);
    pins[1] = {1, 9};
    desk.manager.setPins(pins);
    QVERIFY(receives(board, hex("F4 01 01 F4 09 01 90 00 00 91 02 00")));

    // A layout of no pins programs nothing and writes nothing.
    desk.manager.setPins(QList<PinPair>(16));
    QVERIFY(receives(board, QByteArray()));
    desk.state().program = desk.c;
    desk.stateChanged();
    QVERIFY(receives(board, QByteArray()));
}

void TallyTest::renamingPort()
{
    Board first;
    Board second;
    TallyDesk desk;
    desk.setPort(desk.a, first.path, 1);
    desk.inputsChanged();
    QVERIFY(receives(first, defaultModes() + hex("90 08 00 91 00 00")));

    QSignalSpy status(&desk.manager, &TallyManager::statusChanged);
    desk.setPort(desk.a, second.path, 1);
    desk.inputsChanged();
    QCOMPARE(status.size(), 1);
    // The old board goes dark and is closed; the new one is programmed.
    QVERIFY(receives(first, hex("90 00 00 91 00 00")));
    QVERIFY(receives(second, defaultModes() + hex("90 08 00 91 00 00")));
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Connected"));
    // Nothing more reaches the closed board.
    desk.state().program = desk.b;
    desk.stateChanged();
    QVERIFY(receives(second, hex("90 00 00 91 00 00")));
    QVERIFY(receives(first, QByteArray()));
}

void TallyTest::portThatFailsToOpen()
{
    TallyDesk desk;
    const QString missing = QStringLiteral("/nonexistent/ttyTally");
    desk.setPort(desk.a, missing, 1);
    desk.setPort(desk.c, missing, 3);
    desk.inputsChanged();
    const QString error = desk.manager.status(desk.a);
    QVERIFY(error != QLatin1String("Connected") && error != QLatin1String("Disabled"));
    QVERIFY(!error.isEmpty());
    QCOMPARE(desk.manager.status(desk.c), error);
    QCOMPARE(desk.manager.status(desk.b), QStringLiteral("Disabled"));
    QCOMPARE(desk.manager.status(QUuid::createUuid()), QStringLiteral("Disabled"));
    // No input names it any more: the record and its error go.
    desk.setPort(desk.a, QString());
    desk.setPort(desk.c, QString());
    desk.inputsChanged();
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Disabled"));
}

void TallyTest::lostBoardReconnects()
{
    // The input names a link to the board, so that the test can plug a new
    // board in under the same name.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("tallyboard%1").arg(QCoreApplication::applicationPid()));
    auto first = std::make_unique<Board>();
    QVERIFY(QFile::link(first->path, link));
    TallyDesk desk;
    desk.setPort(desk.a, link, 1);
    desk.inputsChanged();
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Connected"));
    QVERIFY(receives(*first, defaultModes() + hex("90 08 00 91 00 00")));

    // Unplugged: the port reports a resource error and shows it.
    QSignalSpy status(&desk.manager, &TallyManager::statusChanged);
    first->unplug();
    QVERIFY(status.wait(3000));
    const QString error = desk.manager.status(desk.a);
    QVERIFY2(error != QLatin1String("Connected") && !error.isEmpty(), qPrintable(error));

    // While no board is there, the retry fails and keeps the error.
    QVERIFY(QFile::remove(link));
    desk.fireTimer();
    QVERIFY(desk.manager.status(desk.a) != QLatin1String("Connected"));

    // Plugged in again: the next retry opens it, programs the pins and
    // writes the levels.
    Board second;
    QVERIFY(QFile::link(second.path, link));
    desk.fireTimer();
    QCOMPARE(desk.manager.status(desk.a), QStringLiteral("Connected"));
    QVERIFY(receives(second, defaultModes() + hex("90 08 00 91 00 00")));
}

QTEST_GUILESS_MAIN(TallyTest)
#include "tst_tally.moc"
