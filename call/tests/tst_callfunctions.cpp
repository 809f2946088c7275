// The video call functions and SetCallProperty: every refusal in its order
// (value checks before the input where they come first), what a success
// changes and whether the inputs are marked changed, and the requests to the
// call service.
#include "call/area/callchoices.h"
#include "call/tests/callrig.h"
#include "engine/model/callsettings.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolv;
using namespace tolv::test;

namespace {

// The desk of the function tests, by input number:
//  1 Colour "Studio"         2 host call (Host12345, the preview input)
//  3 Connect to Call (Guest1234 at a.example)
//  4 remote camera (token camtoken12)    5 remote screen
//  6 web browser             7 OMT input bound to a paired device
//  8 OMT input without one   9 host call added without a return feed
struct FunctionDesk : CallDesk {
    // The order of these calls gives the inputs their numbers, and the rows of functions_data()
    // and the other tests rely on them. A new input belongs after the last one, or rows such as
    // "Input 8 is not a video call input." would meet another input.
    FunctionDesk()
    {
        append(InputType::Colour, QStringLiteral("Studio"));
        add(QStringLiteral("VideoCall|Password=Host12345"));
        add(QStringLiteral("VideoCall|Connect|Address=a.example|Guest1234"));
        add(QStringLiteral("RemoteCamera|Token=camtoken12"));
        add(QStringLiteral("RemoteScreen"));
        append(InputType::Browser, QStringLiteral("Page"));
        const QUuid paired = append(InputType::OMT, QStringLiteral("Phone"));
        // Set on the engine's own item after the append. This field separates input 7 from input
        // 8: VideoCallReconnect accepts 7 and refuses 8 as no video call input.
        engine.mutableInput(paired)->omtDevice = QStringLiteral("pd_phone1234");
        append(InputType::OMT, QStringLiteral("Desk"));
        add(QStringLiteral("VideoCall|VideoSource=None"));
        // Input 2 has to exist by now. From here an empty input, or "0", leads the call functions
        // to input 2, which is why rows with an empty input have target 2. VideoCallSendChat
        // differs: empty means all calls there, and "0" the preview input.
        run(QStringLiteral("PreviewInput"), QStringLiteral("2"));
    }
};

// What every input's call settings and browser switch hold, to see that a
// refused call changed nothing.
QList<std::pair<CallSettings, bool>> callsOf(const Engine& engine)
{
    // The list follows the input order, so an input added, removed or moved by a refused call
    // shows up as well as a changed setting. audioCapture is stored beside the call settings, not
    // in them, and so is paired with them.
    QList<std::pair<CallSettings, bool>> all;
    for (const InputItem& item : engine.state().inputs)
        all.append({item.call, item.audioCapture});
    return all;
}

} // namespace

// Each test builds its own FunctionDesk, and functions() builds one per row, so no test or row
// sees what another one changed.
class CallFunctionsTest : public QObject {
    Q_OBJECT
public:
    // Before the application, and only for this test: the folder's tests share one program.
    static void initMain() { tolv::test::installCallsArea(); }

private slots:
    void functions_data();
    void functions();
    void resetPasswordMakesNewOnes();
    void callersResetOnlyTheirOwnRooms();
    void connectWithoutAddress();
    void addressesFromTheNetwork_data();
    void addressesFromTheNetwork();
    void callersMoveNoPassword_data();
    void callersMoveNoPassword();
    void callService();
    void managerAndTable();
};

// A row is made by bad() or ok(). Since each row starts from a fresh desk, rows can be moved
// freely, but their grouping shows the order of checks: a row with two things wrong expects the
// message of the check that comes first.
void CallFunctionsTest::functions_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<int>("target"); // the input the checks read
    // Pairs of field=value separated by semicolons, read by mismatch(). A comma can therefore be
    // part of a value, as in "connectAddress=host.example, port 2".
    QTest::addColumn<QString>("checks");

    // Exactly the longest chat message allowed; one more character makes 2001 and is refused.
    const QString long2000(2000, u'x');
    // Shared by both lambdas, so that row names stay distinct where function and value repeat, as
    // with VideoCallAudioSource and "Master". The value is cut to 30 characters in the name
    // because one of them is over 2000 long.
    int row = 0;
    // Target 0 and the empty checks are fillers: functions() returns before it reads them when a
    // message is expected.
    auto bad = [&row](const char* function, const QString& input, const QString& value, const QString& message) {
        QTest::addRow("%d %s %s", ++row, function, qPrintable(value.left(30)))
            << function << input << value << message << 0 << QString();
    };
    // The empty message is what makes functions() take the success path.
    auto ok
        = [&row](const char* function, const QString& input, const QString& value, int target, const QString& checks) {
              QTest::addRow("%d %s %s", ++row, function, qPrintable(value.left(30)))
                  << function << input << value << QString() << target << checks;
          };
    const QString notCall1 = QStringLiteral("Input 1 is not a video call input.");
    const QString noService = QStringLiteral("Video calls are not available (no call service).");
    const QString noReturn = QStringLiteral("A remote camera / screen input has no return feed.");
    const QString passwordRule = QStringLiteral("Password must be 8-32 letters or digits.");

    // Input 99 does not exist, yet the first two rows expect the message about the value: the name
    // of the bus and whether it is enabled are checked before the input. With a good value the
    // missing input is reported, then the wrong kind of input, then the missing return feed.
    bad("VideoCallAudioSource", "99", "BusQ", "Value must be Master, Headphones or BusA-BusG.");
    bad("VideoCallAudioSource", "99", "BusD", "Bus D is not enabled (Settings > Audio Outputs).");
    bad("VideoCallAudioSource", "99", "Master", "Input not found: 99");
    bad("VideoCallAudioSource", "1", "Master", notCall1);
    bad("VideoCallAudioSource", "4", "Headphones", noReturn);
    // The value may be the bare bus letter in lower case; the full name BusC is what gets stored.
    ok("VideoCallAudioSource", "", "c", 2, "audioSource=BusC");
    ok("VideoCallAudioSource", "3", "Headphones", 3, "audioSource=Headphones");

    // None has a refusal of its own, ahead of both the Output1-Output4 check and the input lookup,
    // and is recognised with spaces around it and in lower case.
    bad("VideoCallVideoSource", "99", " none ", "None can only be chosen when the call input is added.");
    bad("VideoCallVideoSource", "99", "Output5", "Value must be Output1-Output4.");
    bad("VideoCallVideoSource", "5", "Output2", noReturn);
    bad("VideoCallVideoSource", "9", "Output2", "This call was added without a return feed (None).");
    // An input of only spaces counts as empty and so means the preview input; the space inside
    // "output 3" is ignored as well.
    ok("VideoCallVideoSource", " ", "output 3", 2, "videoSource=Output3");

    const QString connectForm = QStringLiteral("Value must be \"name,password[,address]\".");
    // The form is checked first: one part, or a blank password after the comma, is refused as
    // malformed, not as a bad password.
    bad("VideoCallConnect", "3", "Booth", connectForm);
    bad("VideoCallConnect", "3", "Booth, ", connectForm);
    // "bad" is also too short for a password, so this row shows that the kind of input is checked
    // before the password rule.
    bad("VideoCallConnect", "2", "Booth,bad",
        "This input hosts a call; VideoCallConnect is for Connect to Call inputs.");
    bad("VideoCallConnect", "3", "Booth,short", passwordRule);
    // Only the first two commas split the value, and each part is trimmed: the name is "Booth",
    // the password "NewPass123", and everything after that, comma included, is the address
    // "host.example, port 2". Without a call service the function still succeeds once the settings
    // are stored.
    ok("VideoCallConnect", "3", " Booth , NewPass123 , host.example, port 2 ", 3,
       "connectName=Booth;password=NewPass123;connectAddress=host.example, port 2");
    // An empty name is stored as empty, while a blank address keeps the stored a.example.
    // SetCallProperty with "ConnectAddress," is the way to clear it.
    ok("VideoCallConnect", "3", ",NewPass123,  ", 3, "connectName=;password=NewPass123;connectAddress=a.example");

    bad("VideoCallReconnect", "1", "", notCall1);
    bad("VideoCallReconnect", "8", "", "Input 8 is not a video call input.");
    // The desk has no call service, and that is checked last. This message therefore means that
    // the input itself was accepted, here the OMT input with a paired device; VideoCallDisconnect
    // below refuses the same input.
    bad("VideoCallReconnect", "7", "", noService);
    bad("VideoCallReconnect", "", "", noService);
    bad("VideoCallDisconnect", "7", "", "Input 7 is not a video call input.");
    // Inputs can be named by title too; the message still gives the number.
    bad("VideoCallDisconnect", "Studio", "", notCall1);
    bad("VideoCallDisconnect", "0", "", noService);

    // A given password is checked against the rule before the input is looked up. An empty value
    // asks for a generated password, so there is nothing to check and the missing input is
    // reported in the next row.
    bad("VideoCallResetPassword", "99", "short", passwordRule);
    bad("VideoCallResetPassword", "99", "", "Input not found: 99");
    bad("VideoCallResetPassword", "3", "", "Connect to Call inputs use the host's password (VideoCallConnect).");
    // camtoken12 is the token of input 4: host calls and remote inputs may not share a password.
    // Guest1234 of input 3 is the exception in the next row.
    bad("VideoCallResetPassword", "2", "camtoken12", "Another call input already uses this password.");
    // A Connect to Call input's password is not counted.
    ok("VideoCallResetPassword", "2", " Guest1234 ", 2, "password=Guest1234");
    ok("VideoCallResetPassword", "4", "Fresh12345", 4, "password=Fresh12345");

    bad("VideoCallResetCode", "1", "", notCall1);
    bad("VideoCallResetCode", "3", "", "Connect to Call inputs have no join code (the host's input has it).");
    bad("VideoCallResetCode", "", "", noService);

    // The message is checked before the input: blank text and 2001 characters are refused although
    // input 1 is no call either. Exactly 2000 characters pass and get as far as the missing input
    // 99.
    bad("VideoCallSendChat", "1", "   ", "Value (message) is required.");
    bad("VideoCallSendChat", "1", long2000 + u'y', "The message is too long (2000 characters).");
    bad("VideoCallSendChat", "99", long2000, "Input not found: 99");
    bad("VideoCallSendChat", "1", "hello", notCall1);
    bad("VideoCallSendChat", "", "hello", noService);
    bad("VideoCallSendChat", "0", "hello", noService);

    bad("SetBrowserAudioCapture", "99", "Page", "Input not found: 99");
    bad("SetBrowserAudioCapture", "2", "Page", "Input 2 is not a Web Browser input.");
    bad("SetBrowserAudioCapture", "6", "Speaker", "Value must be Page or Loopback.");
    // "processloopback" is taken as another word for Loopback. Page is stored as audioCapture
    // False and Loopback as True.
    ok("SetBrowserAudioCapture", "6", " processloopback ", 6, "audioCapture=True");
    // "Page" is the input here, the title of input 6, and not the value of that name.
    ok("SetBrowserAudioCapture", "Page", "LOOPBACK", 6, "audioCapture=True");
    ok("SetBrowserAudioCapture", "6", "page", 6, "audioCapture=False");

    const QString propertyForm = QStringLiteral("Value must be \"<Property>,<value>\".");
    const QString returnRule = QStringLiteral("ReturnView must be Program, Preview, None or Input:<input>.");
    // The form is checked before the input: input 1 is no call, but this is only reported once the
    // value has a property, a comma and a value.
    bad("SetCallProperty", "1", "", propertyForm);
    bad("SetCallProperty", "1", "P2POnly", propertyForm);
    bad("SetCallProperty", "1", "P2POnly,1", notCall1);
    // The choice and the input it points to are stored in two fields. "Input:1" gives Input and 1,
    // a title finds the same input whatever its case, and Program sets the second field to 0.
    ok("SetCallProperty", "4", "returnview,Input:1", 4, "remoteReturn=Input;remoteReturnInput=1");
    ok("SetCallProperty", "4", "Return , input:studio", 4, "remoteReturn=Input;remoteReturnInput=1");
    ok("SetCallProperty", "5", "ReturnView,PGM", 5, "remoteReturn=Program;remoteReturnInput=0");
    // An input may be its own return view.
    ok("SetCallProperty", "4", "ReturnView,Input:4", 4, "remoteReturn=Input;remoteReturnInput=4");
    // An input that does not exist, Input without one, and another choice with one all get the
    // same text.
    bad("SetCallProperty", "4", "ReturnView,Input:99", returnRule);
    bad("SetCallProperty", "4", "ReturnView,Input", returnRule);
    bad("SetCallProperty", "4", "ReturnView,Program:1", returnRule);
    bad("SetCallProperty", "2", "ReturnView,Program",
        "ReturnView is for remote camera / screen inputs (calls use VideoCallVideoSource).");
    // The number may carry its unit. Auto is stored as 0, and the accepted range includes both its
    // ends: 100 passes, while 99 and 20001 are refused.
    ok("SetCallProperty", "2", "RemoteBandwidth,2500 kbps", 2, "remoteBandwidth=2500");
    ok("SetCallProperty", "3", "RemoteBandwidth,auto", 3, "remoteBandwidth=0");
    ok("SetCallProperty", "4", "remotebandwidth,100", 4, "remoteBandwidth=100");
    bad("SetCallProperty", "2", "RemoteBandwidth,99", "RemoteBandwidth must be Auto or 100-20000 (kbps).");
    bad("SetCallProperty", "3", "RemoteBandwidth,20001", "RemoteBandwidth must be Auto or 100-20000 (kbps).");
    // The refusal repeats the property name as the caller typed it, hence the lower case "network"
    // here and "connectname" further down.
    bad("SetCallProperty", "2", "network,lan", "network is for remote camera / screen inputs.");
    bad("SetCallProperty", "3", "Quality,720p", "Quality is for remote camera / screen inputs.");
    bad("SetCallProperty", "2", "RemoteAudio,True", "RemoteAudio is for remote camera / screen inputs.");
    // "relay" is accepted for External, and External is what gets stored.
    ok("SetCallProperty", "4", "Network,relay", 4, "network=External");
    bad("SetCallProperty", "4", "Network,wifi", "Network must be Auto, Lan or External.");
    // The allowed qualities depend on the kind of input: 720p is right for the camera (4) and
    // refused for the screen (5). Short forms are completed, so "60" becomes 1080p60 and " 720 "
    // becomes 720p.
    bad("SetCallProperty", "4", "Quality,", "Quality must be 720p or 1080p.");
    bad("SetCallProperty", "5", "Quality,", "Quality must be 1080p30 or 1080p60.");
    bad("SetCallProperty", "5", "Quality,720p", "Quality must be 1080p30 or 1080p60.");
    ok("SetCallProperty", "5", "Quality,60", 5, "quality=1080p60");
    ok("SetCallProperty", "4", "quality, 720 ", 4, "quality=720p");
    ok("SetCallProperty", "4", "RemoteAudio,false", 4, "remoteAudio=False");
    bad("SetCallProperty", "4", "RemoteAudio,off", "RemoteAudio must be True or False.");
    bad("SetCallProperty", "2", "ConnectAddress,x", "ConnectAddress is for Connect to Call inputs.");
    bad("SetCallProperty", "4", "connectname,x", "connectname is for Connect to Call inputs.");
    // An empty value is allowed here and clears the address; connectWithoutAddress() starts from
    // this state.
    ok("SetCallProperty", "3", "ConnectAddress,", 3, "connectAddress=");
    // The value is split at its first comma only, so the name keeps its own comma.
    ok("SetCallProperty", "3", "ConnectName,Studio, Seoul", 3, "connectName=Studio, Seoul");
    // The switches take 1, 0, true or false in any of the letter cases used here, and apply to
    // several kinds of call input, unlike the properties above.
    ok("SetCallProperty", "2", "LowLatency,1", 2, "lowLatency=True");
    ok("SetCallProperty", "", "lowlatency,TRUE", 2, "lowLatency=True");
    ok("SetCallProperty", "3", "BlankOnDisconnect,1", 3, "blankOnDisconnect=True");
    ok("SetCallProperty", "4", "P2POnly,true", 4, "p2pOnly=True");
    ok("SetCallProperty", "2", "DebugLogging,0", 2, "debugLogging=False");
    // Two texts for two cases: if the value reads as a switch, only the property can be unknown
    // and it alone is named ("Volume,True"); otherwise the text names both, trimmed and joined
    // again ("Volume,loud").
    bad("SetCallProperty", "2", "LowLatency,yes", "Unknown call property or value: LowLatency,yes");
    bad("SetCallProperty", "2", "Volume,True", "Unknown call property: Volume");
    bad("SetCallProperty", "2", " Volume , loud ", "Unknown call property or value: Volume,loud");
    // The kind of input is checked before the property name, so an unknown property on input 1 is
    // not mentioned.
    bad("SetCallProperty", "1", "Volume,loud", notCall1);
}

void CallFunctionsTest::functions()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, target);
    QFETCH(QString, checks);

    FunctionDesk d;
    // Snapshot and spy are set up after the desk is built, so that its own appends and the
    // PreviewInput call are not counted.
    const auto before = callsOf(d.engine);
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    const FunctionResult result = d.run(function, input, value);
    if (!message.isEmpty()) {
        QCOMPARE(result.message, message);
        QVERIFY(!result.ok);
        // A refusal must neither mark the inputs as changed nor alter a setting. Functions that
        // store something before they fail cannot have a row here; connectWithoutAddress() and
        // callService() cover those.
        QCOMPARE(inputs.count(), 0);
        QVERIFY(callsOf(d.engine) == before);
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.message, QStringLiteral("Function completed successfully."));
    // Exactly one signal: a success that marked the inputs twice would fail as well.
    QCOMPARE(inputs.count(), 1);
    const QString wrong = mismatch(d.engine, d.at(target), checks);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void CallFunctionsTest::resetPasswordMakesNewOnes()
{
    FunctionDesk d;
    const auto reset = [&d](const QString& input, const QString& value) {
        const FunctionResult r = d.run(QStringLiteral("VideoCallResetPassword"), input, value);
        QVERIFY2(r.ok, qPrintable(r.message));
        // The new password is read after the call, so this proves that the answer does not give it
        // away. The input must be passed as a number here, because toInt() is used to find it.
        QVERIFY(!r.message.contains(d.at(input.toInt()).call.password));
    };
    // Starts with the desk's own password, so 20 resets must give 20 values that differ from it
    // and from each other.
    QSet<QString> seen{d.at(2).call.password};
    for (int i = 0; i < 20; ++i) {
        reset(QStringLiteral("2"), QString());
        const QString password = d.at(2).call.password;
        QCOMPARE(password.size(), 10);
        QVERIFY(call::validPassword(password));
        QVERIFY(!seen.contains(password));
        seen.insert(password);
    }
    // The current password given again is replaced by a generated one.
    const QString current = d.at(2).call.password;
    reset(QStringLiteral("2"), current);
    QVERIFY(d.at(2).call.password != current);
    // A remote input gets a new token.
    const QString token = d.at(4).call.password;
    reset(QStringLiteral("4"), QString());
    // A generated token has 26 characters, a generated host password 10.
    QCOMPARE(d.at(4).call.password.size(), 26);
    QVERIFY(d.at(4).call.password != token);
}

// A caller on the network without the API password resets the password
// only of a call input such a caller added (its host room and its remote
// input), with a password of the program's choice or, given the call
// service's turns, one it names; the operator's rooms, remote inputs and
// inputs of this computer's callers are refused with the same text and
// keep theirs, and the operator resets them all as before. Without the
// call service a named password is refused.
void CallFunctionsTest::callersResetOnlyTheirOwnRooms()
{
    FunctionDesk d;
    // Goes to dispatch() directly, because whether a caller is trusted is carried in the
    // FunctionCall itself.
    const auto fromNetwork = [&](const QString& function, const QString& input, const QString& value) {
        FunctionCall call;
        call.function = function;
        call.input = input;
        call.value = value;
        call.untrustedPeer = true;
        call.peer = QStringLiteral("10.0.0.9");
        return d.engine.dispatch(call);
    };
    // The desk has 9 inputs, so the caller's room becomes input 10, its camera 11 and the local
    // caller's room 12. at() on the state's list counts from 0, d.at() from 1: index 9 and
    // d.at(10) are the same input.
    const int operators = int(d.engine.state().inputs.size());
    QVERIFY(fromNetwork(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoCall|Host|Password=Caller1234")).ok);
    QVERIFY(fromNetwork(QStringLiteral("AddInput"), QString(), QStringLiteral("RemoteCamera|Token=callertoken")).ok);
    const QString room = QString::number(operators + 1);
    const QString camera = QString::number(operators + 2);
    QCOMPARE(d.of(d.engine.state().inputs.at(operators).key).call.password, QStringLiteral("Caller1234"));

    // Taken before the local caller's room is added, so it covers inputs 1 to 11; that room is
    // compared by its text after the loop.
    const QList<CallSettings> before = [&] {
        QList<CallSettings> all;
        for (const InputItem& item : d.engine.state().inputs)
            all.append(item.call);
        return all;
    }();
    // The operator's host room (2), remote inputs (4, 5) and a room added by
    // a caller of this computer.
    QVERIFY(!d.add(QStringLiteral("VideoCall|Password=Local12345")).isNull());
    const QString local = QString::number(operators + 3);
    for (const QString& input : {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"), local}) {
        // Both ways of resetting are tried, generated and named. Neither may get through, and the
        // text must not differ between the inputs.
        for (const QString& value : {QString(), QStringLiteral("Mine88888")}) {
            const FunctionResult r = fromNetwork(QStringLiteral("VideoCallResetPassword"), input, value);
            QVERIFY2(!r.ok, qPrintable(input));
            QCOMPARE(r.message, call::operatorsRoomMessage());
        }
    }
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(d.engine.state().inputs.at(i).call.password, before.at(i).password);
    QCOMPARE(d.at(operators + 3).call.password, QStringLiteral("Local12345"));

    // The caller's own: a new password of the program's own choice.
    QVERIFY(fromNetwork(QStringLiteral("VideoCallResetPassword"), room, QString()).ok);
    QVERIFY(fromNetwork(QStringLiteral("VideoCallResetPassword"), camera, QString()).ok);
    QVERIFY(d.at(operators + 1).call.password != QStringLiteral("Caller1234"));
    QVERIFY(d.at(operators + 2).call.password != QStringLiteral("callertoken"));
    // One it names needs the call service's turns.
    const FunctionResult named = fromNetwork(QStringLiteral("VideoCallResetPassword"), room, QStringLiteral("Named12345"));
    QVERIFY(!named.ok);
    QCOMPARE(named.message, QStringLiteral("Video calls are not available (no call service)."));

    // The operator resets any of them.
    QVERIFY(d.run(QStringLiteral("VideoCallResetPassword"), QStringLiteral("2"), QStringLiteral("Oper12345")).ok);
    QCOMPARE(d.at(2).call.password, QStringLiteral("Oper12345"));
    QVERIFY(d.run(QStringLiteral("VideoCallResetPassword"), room, QStringLiteral("Oper67890")).ok);
    QCOMPARE(d.at(operators + 1).call.password, QStringLiteral("Oper67890"));
}

void CallFunctionsTest::connectWithoutAddress()
{
    FunctionDesk d;
    // Clears a.example, since VideoCallConnect would otherwise fall back on the stored address.
    // The spy comes after this call so that its change is not counted.
    QVERIFY(d.run(QStringLiteral("SetCallProperty"), QStringLiteral("3"), QStringLiteral("ConnectAddress,")).ok);
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    const FunctionResult r
        = d.run(QStringLiteral("VideoCallConnect"), QStringLiteral("3"), QStringLiteral("Booth,NewPass123"));
    // This refusal comes after the name and password are stored, so the case does not fit
    // functions(), which expects refused calls to leave the settings alone.
    QCOMPARE(r.message, QStringLiteral("No address to connect to (Value \"name,password,address\")."));
    QVERIFY(!r.ok);
    // The name and password stay stored, unmarked.
    QCOMPARE(d.at(3).call.connectName, QStringLiteral("Booth"));
    QCOMPARE(d.at(3).call.password, QStringLiteral("NewPass123"));
    QCOMPARE(inputs.count(), 0);
}

void CallFunctionsTest::addressesFromTheNetwork_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taken");
    // Each refused row is another way to write this computer: by number, by name, in IPv6, as the
    // unspecified address in full or as a bare 0, and inside a link with path and fragment.
    QTest::newRow("loopback") << "127.0.0.1:8098" << false;
    QTest::newRow("localhost") << "https://localhost:8098" << false;
    QTest::newRow("IPv6 loopback") << "[::1]:8098" << false;
    QTest::newRow("the unspecified address") << "0.0.0.0:8098" << false;
    QTest::newRow("zero") << "http://0:8098" << false;
    QTest::newRow("a relay link of loopback") << "http://127.0.0.1:9000/j/abcdef12#p=x" << false;
    QTest::newRow("elsewhere") << "studio-b.example:8098" << true;
}

// A Connect to Call address that a caller on the network without the
// password gives names no address of this computer and holds the input;
// one a trusted caller gives is its own.
void CallFunctionsTest::addressesFromTheNetwork()
{
    QFETCH(QString, address);
    QFETCH(bool, taken);
    // Both functions that can set the address are tried: false is VideoCallConnect, true is
    // SetCallProperty.
    for (const bool property : {false, true}) {
        FunctionDesk d;
        // The password the caller gave (VideoCallConnect gives one itself)
        // goes with the address it gives.
        FunctionCall own;
        own.function = QStringLiteral("VideoCallConnect");
        own.input = QStringLiteral("3");
        // No address is given, so a.example stays. Without this step the SetCallProperty pass
        // would be refused for moving the operator's password, as callersMoveNoPassword() shows,
        // and not for the address under test.
        own.value = QStringLiteral("Booth,Caller1234");
        own.untrustedPeer = true;
        QVERIFY(d.engine.dispatch(own).ok);
        QCOMPARE(d.at(3).call.password, QStringLiteral("Caller1234"));
        FunctionCall call;
        call.function = property ? QStringLiteral("SetCallProperty") : QStringLiteral("VideoCallConnect");
        call.input = QStringLiteral("3");
        call.value = property ? QStringLiteral("ConnectAddress,") + address : QStringLiteral("Booth,NewPass123,") + address;
        call.untrustedPeer = true;
        const QString before = d.at(3).call.connectAddress;
        const FunctionResult r = d.engine.dispatch(call);
        QCOMPARE(r.ok, taken);
        if (taken) {
            QCOMPARE(d.at(3).call.connectAddress, address);
            // The mark is stored with the input when the untrusted caller's address is taken.
            // After a refusal it must still be off, although the caller's earlier call without an
            // address succeeded.
            QVERIFY(d.at(3).elsewhereOnly);
        } else {
            QCOMPARE(r.message, thisComputerMessage());
            QCOMPARE(d.at(3).call.connectAddress, before);
            QVERIFY(!d.at(3).elsewhereOnly);
        }
        // The same call from a trusted caller is accepted for every row, loopback included, and
        // removes the mark set above.
        call.untrustedPeer = false;
        QVERIFY(d.engine.dispatch(call).ok);
        QCOMPARE(d.at(3).call.connectAddress, address);
        QVERIFY(!d.at(3).elsewhereOnly);
    }
}

void CallFunctionsTest::callersMoveNoPassword_data()
{
    QTest::addColumn<QString>("before");  // the operator's address; empty: input 3's "a.example"
    QTest::addColumn<bool>("callers");    // the caller gave its own password first
    QTest::addColumn<QString>("address"); // the caller's new one
    QTest::addColumn<bool>("taken");
    QTest::newRow("another system") << "" << false << "studio-b.example" << false;
    QTest::newRow("another port") << "" << false << "a.example:8099" << false;
    QTest::newRow("another scheme") << "" << false << "http://a.example:8098" << false;
    QTest::newRow("the same system written out") << "" << false << "https://A.example:8098/call" << true;
    // Clearing the address is allowed, since the password is then sent nowhere.
    QTest::newRow("no address") << "" << false << "" << true;
    QTest::newRow("the caller's own password") << "" << true << "studio-b.example" << true;
    // On a relay the room belongs to the destination: roomtwo2 is refused on the same host, and so
    // is the bare host. ROOMONE1 with a fragment is still the same room.
    const QString relay = QStringLiteral("https://relay.example/j/roomone1");
    QTest::newRow("another room of the relay") << relay << false << "https://relay.example/j/roomtwo2" << false;
    QTest::newRow("the same room") << relay << false << "https://relay.example/j/ROOMONE1#p=x" << true;
    QTest::newRow("the relay's own system") << relay << false << "relay.example" << false;
}

// The join of a Connect to Call input carries its stored password: a caller
// on the network without the API password does not point an input keeping
// the operator's password at another system (another host, port, scheme or
// relay room), and the password and address stay; its own password it may
// take anywhere (VideoCallConnect gives one with the address), and a
// trusted caller moves any.
void CallFunctionsTest::callersMoveNoPassword()
{
    QFETCH(QString, before);
    QFETCH(bool, callers);
    QFETCH(QString, address);
    QFETCH(bool, taken);
    FunctionDesk d;
    FunctionCall call;
    call.function = QStringLiteral("SetCallProperty");
    call.input = QStringLiteral("3");
    // call is not yet marked untrusted, so this sets the address as the operator.
    if (!before.isEmpty()) {
        call.value = QStringLiteral("ConnectAddress,") + before;
        QVERIFY(d.engine.dispatch(call).ok);
    }
    if (callers) {
        FunctionCall own = call;
        own.function = QStringLiteral("VideoCallConnect");
        own.value = QStringLiteral("Booth,Caller1234");
        own.untrustedPeer = true;
        d.engine.dispatch(own);
    }
    // A copy of the whole input, taken after both preparing steps, so that the comparisons below
    // see only the effect of the call under test.
    const InputItem kept = d.at(3);
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);
    call.value = QStringLiteral("ConnectAddress,") + address;
    call.untrustedPeer = true;
    const FunctionResult r = d.engine.dispatch(call);
    QCOMPARE(r.ok, taken);
    if (taken) {
        // The address is stored as written, not in the form used for the comparison.
        QCOMPARE(d.at(3).call.connectAddress, address);
    } else {
        QCOMPARE(r.message, secretDestinationMessage());
        QCOMPARE(d.at(3).call, kept.call);
        QCOMPARE(d.at(3).elsewhereOnly, kept.elsewhereOnly);
        QCOMPARE(inputs.count(), 0);
    }
    // Holds for both outcomes: SetCallProperty changes where the password goes, never the
    // password.
    QCOMPARE(d.at(3).call.password, kept.call.password);

    // The operator's own change goes as before, and a caller that gives
    // its own password with the address takes it there.
    call.untrustedPeer = false;
    // The very call that may just have been refused, now from a trusted caller: it must succeed in
    // every row.
    QVERIFY(d.engine.dispatch(call).ok);
    QCOMPARE(d.at(3).call.connectAddress, address);
    FunctionCall connect = call;
    connect.function = QStringLiteral("VideoCallConnect");
    connect.value = QStringLiteral("Booth,Other5678,studio-c.example");
    connect.untrustedPeer = true;
    QVERIFY(d.engine.dispatch(connect).ok);
    QCOMPARE(d.at(3).call.connectAddress, QStringLiteral("studio-c.example"));
    QCOMPARE(d.at(3).call.password, QStringLiteral("Other5678"));
}

void CallFunctionsTest::callService()
{
    FunctionDesk d;
    FakeCallService service;
    d.engine.setCallControl(&service);
    // The service is asked by input key, not by number, so the expected log lines are built from
    // the keys.
    const QString host = d.at(2).key.toString();
    const QString connect = d.at(3).key.toString();
    const QString omt = d.at(7).key.toString();
    QSignalSpy inputs(&d.engine, &Engine::inputsChanged);

    QVERIFY(d.run(QStringLiteral("VideoCallReconnect"), QStringLiteral("7")).ok);
    QVERIFY(d.run(QStringLiteral("VideoCallDisconnect")).ok);
    QVERIFY(d.run(QStringLiteral("VideoCallResetCode"), QStringLiteral("4")).ok);
    QVERIFY(d.run(QStringLiteral("VideoCallSendChat"), QString(), QStringLiteral("  on air soon ")).ok);
    QVERIFY(d.run(QStringLiteral("VideoCallSendChat"), QStringLiteral("0"), QStringLiteral("hi")).ok);
    // The five requests above only reach the service; none of them marks the inputs as changed.
    // VideoCallConnect below does, because it stores settings before it asks for a reconnect.
    QCOMPARE(inputs.count(), 0);
    QVERIFY(d.run(QStringLiteral("VideoCallConnect"), QStringLiteral("3"), QStringLiteral("Booth,NewPass123")).ok);
    QCOMPARE(inputs.count(), 1);
    // The whole log is compared, so an extra request or another order fails too. An empty input
    // gives "chat all" and "0" the preview input's key, and the message arrives trimmed.
    QCOMPARE(service.log,
             QStringList({"reconnect " + omt, "disconnect " + host, "code " + d.at(4).key.toString(),
                          "chat all on air soon", "chat " + host + " hi", "reconnect " + connect}));

    // The service's own refusals pass through unchanged; a refused reconnect
    // after VideoCallConnect keeps the changed settings.
    service.refusal = QStringLiteral("이 통화 입력이 준비되지 않았습니다");
    // Emptied so that the count below covers only the refused requests: three from the loop, one
    // chat and the reconnect of VideoCallConnect make 5. The fake logs a request even when it
    // refuses it.
    service.log.clear();
    for (const char* function : {"VideoCallReconnect", "VideoCallDisconnect", "VideoCallResetCode"})
        QCOMPARE(d.run(QLatin1String(function), QStringLiteral("2")).message, service.refusal);
    QCOMPARE(d.run(QStringLiteral("VideoCallSendChat"), QString(), QStringLiteral("x")).message, service.refusal);
    const FunctionResult r
        = d.run(QStringLiteral("VideoCallConnect"), QStringLiteral("3"), QStringLiteral("Booth,Other1234,b.example"));
    QCOMPARE(r.message, service.refusal);
    QCOMPARE(d.at(3).call.connectAddress, QStringLiteral("b.example"));
    QCOMPARE(d.at(3).call.password, QStringLiteral("Other1234"));
    QCOMPARE(service.log.size(), 5);
    // The settings functions never ask the service.
    QVERIFY(d.run(QStringLiteral("SetCallProperty"), QStringLiteral("2"), QStringLiteral("LowLatency,1")).ok);
    QCOMPARE(service.log.size(), 5);
    // service is declared after the desk and so is destroyed before it; the engine must let go of
    // the pointer while it is still valid.
    d.engine.setCallControl(nullptr);
}

void CallFunctionsTest::managerAndTable()
{
    FunctionDesk d;
    QSignalSpy toggles(&d.engine, &Engine::callManagerToggleRequested);
    // The function ignores its input and value: neither the unknown input nor the stray value is
    // refused, and no call service is needed.
    const FunctionResult r
        = d.run(QStringLiteral("CallManagerShowHide"), QStringLiteral("nonsense"), QStringLiteral("x"));
    QVERIFY(r.ok);
    QCOMPARE(toggles.count(), 1);

    // Twelve functions in their order, none of them a transition function.
    const QStringList names = d.engine.functionNames();
    const QStringList calls{"VideoCallAudioSource",   "VideoCallVideoSource",   "VideoCallConnect",
                            "VideoCallReconnect",     "VideoCallDisconnect",    "CallManagerShowHide",
                            "VideoCallResetPassword", "VideoCallResetCode",     "VideoCallBandwidth",
                            "VideoCallSendChat",      "SetBrowserAudioCapture", "SetCallProperty"};
    // Only the run of twelve is fixed, not its place: other functions may come before or after it,
    // but none in between. The start is checked first because mid() needs a valid position.
    const qsizetype first = names.indexOf(calls.first());
    QVERIFY(first >= 0);
    QCOMPARE(names.mid(first, calls.size()), calls);
    // Registry entries are looked up by the name in lower case.
    for (const QString& name : calls)
        QVERIFY(!d.engine.findRegistryEntry(name.toLower())->transition);
}

// Runs initMain() first and then creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(CallFunctionsTest)
#include "tst_callfunctions.moc"
