// The title field functions through the engine: the targeting rule and its
// messages, number steps, colours checked before the input, pictures
// (addresses, files, folders and pipes), ticker speeds, every countdown
// transition, numbers too large for the clock, and SetTitleProperty's table.
#include "platform/net/networkparts.h"
#include "platform/net/outsidefetch.h"
#include "titles/tests/titlesrig.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

using namespace tolv;
using test::TitlesRig;

namespace {

// The order of the elements is part of what the tests check, because a field asked for without a
// name is found by counting within its kind. Texts are Headline.Text (0) and Name.Text (1),
// pictures Logo.Source (0) and Photo.Source (1), colours Bg.Fill (0) and Bar.Fill (1).
// Headline.Text starts as the number "10" so that SetText steps such as "+=5" have something to
// count from.
const QByteArray kFields = R"({"id":"fields","elements":[
    {"type":"rect","field":"Bg.Fill","fill":"#112233"},
    {"type":"text","field":"Headline.Text","text":"10"},
    {"type":"text","field":"Name.Text","text":"Kim"},
    {"type":"image","field":"Logo.Source"},
    {"type":"image","field":"Photo.Source"},
    {"type":"rect","field":"Bar.Fill","fill":"#445566"}]})";

// A rig with the fields title as input 1 (also in preview) and a colour input 2.
struct Desk : TitlesRig {
    QUuid title;
    QUuid colour;
    explicit Desk(const QString& file = QStringLiteral("fields.json"))
    {
        // The title must be added before the colour: the tests address them as inputs "1" and "2".
        // Setting the preview as well lets a call with an empty input reach the title.
        title = addTitle(templateFile(file, kFields));
        colour = add(QStringLiteral("Colour"), InputType::Colour);
        state().preview = title;
    }
    // Returns a reference into the live input, so a test can also write a field through it. The
    // name must match exactly, capitals included, and an unknown one ends the whole run through
    // qFatal.
    TitleField& f(const QString& name) { return field(title, name); }
};

// One property of a field as text, for the tables.
QString show(const TitleField& f, const QString& what)
{
    if (what == QLatin1String("text"))
        return f.text;
    // Colours are written as #aarrggbb, so a row also checks the alpha: "red" has to come out as
    // "#ffff0000".
    if (what == QLatin1String("colour"))
        return f.colour.name(QColor::HexArgb);
    if (what == QLatin1String("visible"))
        return f.visible ? QStringLiteral("yes") : QStringLiteral("no");
    if (what == QLatin1String("fontSize"))
        return QString::number(f.fontSize);
    if (what == QLatin1String("fontWeight"))
        return QString::number(f.fontWeight);
    if (what == QLatin1String("lineSpacing"))
        return QString::number(f.lineSpacing);
    if (what == QLatin1String("fontFamily"))
        return f.fontFamily;
    if (what == QLatin1String("tickerDirection"))
        return f.tickerDirection;
    if (what == QLatin1String("tickerType"))
        return f.tickerType ? QStringLiteral("Add") : QStringLiteral("Replace");
    if (what == QLatin1String("tickerSpeed"))
        return QString::number(f.tickerSpeed);
    if (what == QLatin1String("italic"))
        return f.italic ? QStringLiteral("yes") : QStringLiteral("no");
    // Duration and stop time in milliseconds, as in "90000/0" for a countdown of a minute and a
    // half without a stop time.
    if (what == QLatin1String("countdown"))
        return f.countdown.enabled ? QStringLiteral("%1/%2").arg(f.countdown.duration).arg(f.countdown.stop)
                                   : QStringLiteral("off");
    // An unknown property name gives a text that no row expects, so a typing error in a table
    // fails its row.
    return QStringLiteral("?");
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// its _data slot. Tests share no Desk: each builds its own, so input numbers, clock and revisions
// start afresh for every row.
class TitleFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the titles area is registered before any Desk builds
    // its engine.
    void initTestCase() { test::installTitlesArea(); }
    void targeting_data();
    void targeting();
    void failuresChangeNothing();
    void setTextSteps();
    void setTextCountdownAndTicker();
    void pictures();
    void callersAddressesPerDevice();
    void tickerSpeed_data();
    void tickerSpeed();
    void countdowns_data();
    void countdowns();
    void countdownNeedsOne();
    void numbersTooLarge_data();
    void numbersTooLarge();
    void titleProperty_data();
    void titleProperty();
};

// One row is one call on a new Desk. A row with a message expects a refusal and leaves the last
// three columns empty; a row without one names the field to look at, the property of it and the
// text that show() must give.
void TitleFunctionsTest::targeting_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<QString>("field");   // the field checked on success
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    // The return type is spelled out because a plain auto would return QTestData by value, and
    // that class cannot be copied.
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    // Field names match without regard to case or outer blanks, so " headline.TEXT " finds
    // Headline.Text.
    row("name in other case with blanks") << "SetText" << "1" << " headline.TEXT " << "" << "x" << "" << "Headline.Text"
                                          << "text" << "x";
    // The part before the dot is not enough to find a field. The message quotes the name without
    // its outer blanks.
    row("name without its suffix") << "SetText" << "1" << " Headline " << "" << "x"
                                   << "Title field not found: Headline (use the full name, e.g. Headline.Text)."
                                   << "" << "" << "";
    // The hint names one of this title's own fields, of the kind asked for.
    row("a name the title lacks") << "SetText" << "1" << "Ticker.Text" << "" << "x"
                                  << "Title field not found: Ticker.Text (use the full name, e.g. Headline.Text)."
                                  << "" << "" << "";
    row("a picture name the title lacks") << "SetImageVisible" << "1" << "Headline.Source" << "" << ""
                                          << "Title field not found: Headline.Source (use the full name, e.g. "
                                             "Logo.Source)."
                                          << "" << "" << "";
    row("a colour name the title lacks") << "SetColour" << "1" << "Frame" << "" << "red"
                                         << "Title field not found: Frame (use the full name, e.g. Bg.Fill)." << ""
                                         << "" << "";
    // A field that exists but is of another kind gets its own message, distinct from that of a
    // name the title lacks.
    row("name of another kind") << "SetImageVisibleOff" << "1" << "Headline.Text" << "" << ""
                                << "Title field Headline.Text is not a image field." << "" << "" << "";
    // By name, the colour functions also take a text field and set the text's colour. Row 'no
    // name: first colour, not a text' shows that without a name they pick among the fill fields
    // only, and the next row that the text colour function does not take a fill.
    row("colour function names a text") << "SetColor" << "1" << "Name.Text" << "" << "red" << "" << "Name.Text"
                                        << "colour" << "#ffff0000";
    row("text function names a colour") << "SetTextColour" << "1" << "Bg.Fill" << "" << "red"
                                        << "Title field Bg.Fill is not a text field." << "" << "" << "";
    // Without On or Off in its name, the function is expected to leave the first text of a new
    // title hidden.
    row("no name: first text") << "SetTextVisible" << "1" << "" << "" << "" << "" << "Headline.Text" << "visible"
                               << "no";
    row("no name: first image") << "SetImageVisible" << "1" << "" << "" << "" << "" << "Logo.Source" << "visible"
                                << "no";
    row("no name: first colour, not a text") << "SetColour" << "1" << "" << "" << "00ff00" << "" << "Bg.Fill"
                                             << "colour" << "#ff00ff00";
    // Index 1 is the second colour field, Bar.Fill, although four fields of other kinds stand
    // between it and Bg.Fill. Eight digits without a hash are read as AARRGGBB, so the leading 80
    // is the alpha.
    row("index counts colours only") << "SetColor" << "1" << "" << "1" << "80FF0000" << "" << "Bar.Fill" << "colour"
                                     << "#80ff0000";
    row("index 1 of images") << "SetImageVisibleOff" << "1" << "" << " 1 " << "" << "" << "Photo.Source" << "visible"
                             << "no";
    row("negative index") << "SetTextVisible" << "1" << "" << "-1" << "" << "SelectedIndex must be a field number from 0."
                          << "" << "" << "";
    row("index not a number") << "SetTextVisible" << "1" << "" << "one" << ""
                              << "SelectedIndex must be a field number from 0." << "" << "" << "";
    // The title has two pictures, numbered 0 and 1, so 2 is the first index past the end.
    row("index past the fields") << "SetImageVisible" << "1" << "" << "2" << "" << "Title has no image field 2." << ""
                                 << "" << "";
    row("empty input: the preview") << "SetText" << "" << "Name.Text" << "" << "Lee" << "" << "Name.Text" << "text"
                                    << "Lee";
    // Text that is too long is shortened and the call still succeeds. The row tests the cut only
    // while kMaxFreeTextLength is below 30000.
    row("a text past the cap is cut") << "SetText" << "1" << "Name.Text" << "" << QString(30000, u'x') << ""
                                      << "Name.Text" << "text" << QString(kMaxFreeTextLength, u'x');
    row("input not a title") << "SetText" << "2" << "" << "" << "x" << "Input 2 is not a title." << "" << "" << "";
    row("input not found") << "SetText" << "999" << "" << "" << "x" << "Input not found: 999" << "" << "" << "";
    // Both the colour and the input are wrong here, so the message shows which is checked first.
    row("colour checked before the input") << "SetTextColour" << "999" << "" << "" << "blorp"
                                           << "Value must be a colour such as #FF0000." << "" << "" << "";
    // The same order holds for field colours, but their message asks for the form with alpha, so
    // the two functions cannot share one expected text.
    row("field colour checked before the input") << "SetColour" << "999" << "" << "" << "blorp"
                                                 << "Value must be a colour such as #FFFF0000 (#AARRGGBB)." << "" << ""
                                                 << "";
    row("hex without hash") << "SetTextColor" << "1" << "" << "" << " ff0000 " << "" << "Headline.Text" << "colour"
                            << "#ffff0000";
    row("no image field by default") << "SetTextVisibleOn" << "1" << "" << "" << "" << "" << "Headline.Text" << "visible"
                                     << "yes";
}

void TitleFunctionsTest::targeting()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, name);
    QFETCH(QString, index);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    Desk desk;
    // Both revisions are read before the call, since the checks below compare against them.
    const quint64 revision = desk.item(desk.title).titleData.revision;
    const quint64 state = desk.engine.stateRevision();
    const FunctionResult result = desk.call(function, input, value, name, index);
    // The message is compared before the ok flag, so a row that fails unexpectedly prints the
    // engine's reason and not just a false.
    QCOMPARE(result.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(result.ok, message.isEmpty());
    if (!message.isEmpty()) {
        // A refused call must not count as a change. The early return is needed as well: these
        // rows name no field, and looking up an empty name would end the run.
        QCOMPARE(desk.item(desk.title).titleData.revision, revision);
        return;
    }
    QCOMPARE(show(desk.f(field), what), expected);
    // The title's revision moves by exactly one for each call, while the engine's state revision
    // only has to grow.
    QCOMPARE(desk.item(desk.title).titleData.revision, revision + 1);
    QVERIFY(desk.engine.stateRevision() > state);
}

void TitleFunctionsTest::failuresChangeNothing()
{
    Desk desk;
    // A full copy of the title's data, so the comparison in the loop covers every field and not
    // only the one that was named.
    const TitleData before = desk.item(desk.title).titleData;
    const quint64 state = desk.engine.stateRevision();
    // Each call fails for a reason of its own: a step that is no number, a speed one above the
    // limit of 1000, a word in place of a time, a start without a countdown, and a font size one
    // below the smallest, 8. StartCountdown can fail only because the SetCountdown before it was
    // refused and left no countdown behind.
    for (const auto& [function, value] : QList<QPair<QString, QString>>{{"SetText", "+=x"},
                                                                      {"SetTickerSpeed", "1001"},
                                                                      {"SetCountdown", "soon"},
                                                                      {"StartCountdown", ""},
                                                                      {"SetTitleProperty", "FontSize,7"}}) {
        const FunctionResult result = desk.call(function, QStringLiteral("1"), value, QStringLiteral("Headline.Text"));
        QVERIFY2(!result.ok, qPrintable(function));
        QCOMPARE(desk.item(desk.title).titleData, before);
    }
    // Checked once after all five calls, so none of them may have moved the state revision.
    QCOMPARE(desk.engine.stateRevision(), state);
}

void TitleFunctionsTest::setTextSteps()
{
    Desk desk;
    const QString headline = QStringLiteral("Headline.Text");
    // "+=" and "-=" count from the text the field holds: 10 + 5 gives "15", and 15 - 2.5 gives
    // "12.5", written without trailing zeros.
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("+=5"), headline).ok);
    QCOMPARE(desk.f(headline).text, QStringLiteral("15"));
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("-=2.5"), headline).ok);
    QCOMPARE(desk.f(headline).text, QStringLiteral("12.5"));
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("abc"), headline).ok);
    // A step on a text that is not a number is refused and quotes that text; it does not count
    // from 0 or replace the text.
    const FunctionResult result = desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("+=1"), headline);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("The field text \"abc\" is not a number."));
    QCOMPARE(desk.f(headline).text, QStringLiteral("abc"));
    // Blanks are kept as written.
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("  lead"), headline).ok);
    QCOMPARE(desk.f(headline).text, QStringLiteral("  lead"));
}

void TitleFunctionsTest::setTextCountdownAndTicker()
{
    Desk desk;
    const QString headline = QStringLiteral("Headline.Text");
    desk.clock->set(100);
    // The countdown is set at 100 and the text at 200, so the change time checked below can only
    // come from the SetText call.
    QVERIFY(desk.call(QStringLiteral("SetCountdown"), QStringLiteral("1"), QStringLiteral("00:01:00"), headline).ok);
    QVERIFY(desk.f(headline).countdown.enabled);
    desk.clock->set(200);
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("Hello"), headline).ok);
    // Writing a text takes the countdown off the field completely: its state must equal a newly
    // constructed one, not merely be stopped.
    QCOMPARE(desk.f(headline).countdown, CountdownState());
    QCOMPARE(desk.f(headline).text, QStringLiteral("Hello"));
    QCOMPARE(desk.f(headline).textChangedAt, 200);
    // An "Add" ticker keeps scrolling: its change time stays.
    desk.f(headline).tickerType = true;
    desk.clock->set(300);
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("More"), headline).ok);
    QCOMPARE(desk.f(headline).text, QStringLiteral("More"));
    // The text is new but the time is still 200, not 300.
    QCOMPARE(desk.f(headline).textChangedAt, 200);
    // The same text changes nothing of the field.
    desk.f(headline).tickerType = false;
    desk.clock->set(400);
    QVERIFY(desk.call(QStringLiteral("SetText"), QStringLiteral("1"), QStringLiteral("More"), headline).ok);
    // The call at 400 succeeds, yet the time stays at 200. The field is a "Replace" ticker again,
    // so this is due to the equal text and not to the ticker type.
    QCOMPARE(desk.f(headline).textChangedAt, 200);
}

void TitleFunctionsTest::pictures()
{
    Desk desk;
    const QString logo = QStringLiteral("Logo.Source");
    // Blanks around an address are dropped, unlike those around a text given to SetText.
    QVERIFY(desk.call(QStringLiteral("SetImage"), QStringLiteral("1"), QStringLiteral(" https://example.org/a.png "), logo).ok);
    QCOMPARE(desk.f(logo).text, QStringLiteral("https://example.org/a.png"));

    // These three bytes are no real picture; the call accepts the file without decoding it.
    const QString file = desk.templateFile(QStringLiteral("logo.png"), QByteArray("png"));
    QVERIFY(desk.call(QStringLiteral("SetImage"), QStringLiteral("1"), file, logo).ok);
    QCOMPARE(desk.f(logo).text, QFileInfo(file).absoluteFilePath());

    // A folder, a named pipe and a missing file are no picture; the value is
    // checked before the input.
    const QString pipe = desk.dir.filePath(QStringLiteral("pipe"));
    // A named pipe exists as a path, and opening one to read waits for a writer, so it has to be
    // told apart from a regular file by its type and not by whether it is there.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& bad : {desk.dir.path(), pipe, desk.dir.filePath(QStringLiteral("none.png")),
                               QStringLiteral("/dev/null")}) {
        // Input 999 does not exist either, so getting the picture message proves that the value is
        // checked first.
        const FunctionResult result = desk.call(QStringLiteral("SetImage"), QStringLiteral("999"), bad, logo);
        QCOMPARE(result.message, QStringLiteral("Image file not found: %1").arg(bad));
    }
    QCOMPARE(desk.f(logo).text, QFileInfo(file).absoluteFilePath());
    // A blank value is no error: it clears the picture.
    QVERIFY(desk.call(QStringLiteral("SetImage"), QStringLiteral("1"), QStringLiteral("  "), logo).ok);
    QCOMPARE(desk.f(logo).text, QString());

    // A caller on the network names no picture of this computer, in any
    // spelling; its picture elsewhere is fetched under its rule.
    FunctionCall network;
    network.function = QStringLiteral("SetImage");
    network.input = QStringLiteral("1");
    network.selectedName = logo;
    // This flag makes the call one from the network. The calls made through desk.call() leave it
    // at its default and count as the operator's.
    network.untrustedPeer = true;
    for (const char* address : {"http://127.1:8088/thumbnail", "http://0x7f000001/a.png", "http://[::ffff:127.0.0.1]/a.png",
                                "https://localhost./a.png", "http://0.0.0.0:8088/thumbnail"}) {
        network.value = QLatin1String(address);
        const FunctionResult refused = desk.engine.dispatch(network);
        QVERIFY2(!refused.ok, address);
        QCOMPARE(refused.message,
                 QStringLiteral("Addresses of this computer can be used over the network only with an API password."));
        // A refused address must not be noted as a caller's either.
        QVERIFY(!platform::net::isCallerAddress(network.value));
    }
    QCOMPARE(desk.f(logo).text, QString());
    network.value = QStringLiteral("https://example.org/caller.png");
    QVERIFY(desk.engine.dispatch(network).ok);
    QVERIFY(platform::net::isCallerAddress(network.value));
    // Notes are kept for a whole address, not for its host: the operator set a.png at the start of
    // this test, and a caller's picture from the same host does not mark it.
    QVERIFY(!platform::net::isCallerAddress(QStringLiteral("https://example.org/a.png")));

    // A title without a picture field.
    TitlesRig rig;
    const QUuid t2 = rig.addTitle(rig.templateFile(QStringLiteral("t2.json"), R"({"id":"t2","elements":[
        {"type":"text","field":"Headline.Text","text":"10"}]})"));
    // The call gives neither a name nor a value. An empty value is allowed, so the call gets as
    // far as looking for picture 0, which this title lacks. The input is given by its key here,
    // not by its number.
    QCOMPARE(rig.call(QStringLiteral("SetImage"), t2.toString()).message, QStringLiteral("Title has no image field 0."));
}

// An address is the caller's only for a call that is carried out: a
// picture for an input that is not there notes nothing. One device that
// names as many addresses as its part holds is refused its next with a
// clear refusal, while another device and the operator go on, and the
// operator's picture is never marked as a caller's.
void TitleFunctionsTest::callersAddressesPerDevice()
{
    // The notes are asked of free functions in platform::net and not of a Desk, and pictures() has
    // already noted an address in this process. The object stays alive until the end of the test.
    const platform::net::FreshCallerAddressesForTests fresh;
    Desk desk;
    const QString logo = QStringLiteral("Logo.Source");
    FunctionCall call;
    call.function = QStringLiteral("SetImage");
    call.selectedName = logo;
    call.untrustedPeer = true;
    call.peer = QStringLiteral("10.77.0.2");
    // The notes are counted under this value derived from the peer's address, so the test asks for
    // the count with it and not with the address itself.
    const QString deviceA = platform::net::callerNetwork(call.peer);
    call.input = QStringLiteral("9999");
    // Three times as many addresses as one device may have noted. If refused calls counted, device
    // A would have nothing left for the calls to input 1 below.
    for (int i = 0; i < 3 * platform::net::kCallerAddressesPerNetwork; ++i) {
        call.value = QStringLiteral("http://pictures.example/missing%1.png").arg(i);
        QVERIFY(!desk.engine.dispatch(call).ok);
    }
    QCOMPARE(platform::net::callerAddressesNotedFor(deviceA), 0);
    QVERIFY(!platform::net::isCallerAddress(QStringLiteral("http://pictures.example/missing0.png")));

    call.input = QStringLiteral("1");
    // Every address is different, so this uses up the device's part exactly, and each call up to
    // the last must still succeed.
    for (int i = 0; i < platform::net::kCallerAddressesPerNetwork; ++i) {
        call.value = QStringLiteral("http://pictures.example/a%1.png").arg(i);
        QVERIFY2(desk.engine.dispatch(call).ok, qPrintable(call.value));
    }
    QCOMPARE(platform::net::callerAddressesNotedFor(deviceA), platform::net::kCallerAddressesPerNetwork);
    call.value = QStringLiteral("http://pictures.example/one-more.png");
    const FunctionResult refused = desk.engine.dispatch(call);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, platform::net::callerAddressesFullMessage());
    // The refused call leaves the field at the last accepted picture, whose number is one below
    // the limit because counting starts at 0.
    QCOMPARE(desk.f(logo).text, QStringLiteral("http://pictures.example/a%1.png")
                                    .arg(platform::net::kCallerAddressesPerNetwork - 1));
    QVERIFY(!platform::net::isCallerAddress(call.value));
    // An address it noted already is no new note.
    call.value = QStringLiteral("http://pictures.example/a0.png");
    // The device's part is still full here, so this call can pass only because a0.png is among its
    // notes.
    QVERIFY(desk.engine.dispatch(call).ok);

    // Another device of the LAN, and the operator.
    call.peer = QStringLiteral("10.77.0.30");
    call.value = QStringLiteral("http://pictures.example/device-b.png");
    QVERIFY(desk.engine.dispatch(call).ok);
    QVERIFY(platform::net::isCallerAddress(call.value));
    const QString own = QStringLiteral("http://10.77.0.1:8081/logo2.png");
    // The operator may name a host on the local network, and doing so leaves no note.
    QVERIFY(desk.call(QStringLiteral("SetImage"), QStringLiteral("1"), own, logo).ok);
    QCOMPARE(desk.f(logo).text, own);
    QVERIFY(!platform::net::isCallerAddress(own));
}

// Both ends of the range 0 to 1000 are accepted and the next whole number beyond each is refused,
// as is a fraction. The row with blanks shows that the value is trimmed.
void TitleFunctionsTest::tickerSpeed_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("1000") << " 1000 " << true;
    QTest::newRow("1001") << "1001" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("fraction") << "2.5" << false;
}

void TitleFunctionsTest::tickerSpeed()
{
    QFETCH(QString, value);
    QFETCH(bool, ok);
    Desk desk;
    // No field is named, so the speed goes to the first text, Headline.Text, which is the one read
    // below.
    const FunctionResult result = desk.call(QStringLiteral("SetTickerSpeed"), QStringLiteral("1"), value);
    QCOMPARE(result.ok, ok);
    if (ok)
        QCOMPARE(desk.f(QStringLiteral("Headline.Text")).tickerSpeed, value.trimmed().toInt());
    else
        QCOMPARE(result.message, QStringLiteral("Value must be a ticker speed 0-1000."));
}

void TitleFunctionsTest::countdowns_data()
{
    // Steps "ms Function[=Value]" or "ms tick", separated by ";".
    QTest::addColumn<QString>("script");
    // These columns describe the countdown after the last step only; the durations are in
    // milliseconds.
    QTest::addColumn<int>("runState");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("duration");
    // Copied into const int because Qt Test checks the type of each value against its column, and
    // runState is an int column.
    const int S = CountdownState::kStopped, R = CountdownState::kRunning, P = CountdownState::kPaused;
    // Setting a countdown does not start it, and a stopped one shows zero and not its length of
    // 300000 ms.
    QTest::newRow("set shows zero") << "0 SetCountdown=00:05:00" << S << false << "00:00:00" << qint64(300000);
    // Started at 1000 and drawn at 3000, it has run 2 s, and 5:00 less 2 s is 4:58.
    QTest::newRow("start counts down") << "0 SetCountdown=00:05:00;1000 StartCountdown;3000 tick" << R << false
                                       << "00:04:58" << qint64(300000);
    // The second start at 4000 is ignored: at 5000 the countdown has run 5 of its 10 s. Had it
    // begun again, it would show 00:00:09.
    QTest::newRow("start while running changes nothing")
        << "0 SetCountdown=10;0 StartCountdown;4000 StartCountdown;5000 tick" << R << false << "00:00:05" << qint64(10000);
    // The second pause resumes. It runs from 0 to 2000 and from 5000 to 6000, 3 s in all, so 7 are
    // left; the 3 s of the pause do not count.
    QTest::newRow("pause twice resumes") << "0 SetCountdown=10;0 StartCountdown;2000 PauseCountdown;5000 PauseCountdown;6000 tick"
                                         << R << false << "00:00:07" << qint64(10000);
    // Suspend only ever pauses: the second call does not resume, so the 8 s left at 2000 are still
    // there at 6000.
    QTest::newRow("suspend twice stays paused")
        << "0 SetCountdown=10;0 StartCountdown;2000 SuspendCountdown;5000 SuspendCountdown;6000 tick" << P << false
        << "00:00:08" << qint64(10000);
    QTest::newRow("suspend of a stopped one") << "0 SetCountdown=10;1000 SuspendCountdown" << S << false << "00:00:00"
                                              << qint64(10000);
    QTest::newRow("pause of a stopped one starts it") << "0 SetCountdown=10;1000 PauseCountdown;2000 tick" << R
                                                      << false << "00:00:09" << qint64(10000);
    // The tick comes half a second after the end; the text stops at zero and does not go below it.
    QTest::newRow("end reached") << "0 SetCountdown=2;0 StartCountdown;2500 tick" << S << true << "00:00:00"
                                 << qint64(2000);
    QTest::newRow("start after the end from the full length")
        << "0 SetCountdown=2;0 StartCountdown;2500 tick;3000 StartCountdown;3000 tick" << R << false << "00:00:02"
        << qint64(2000);
    QTest::newRow("stop goes back to zero") << "0 SetCountdown=10;0 StartCountdown;3000 StopCountdown" << S << false
                                            << "00:00:00" << qint64(10000);
    QTest::newRow("set again while running") << "0 SetCountdown=10;0 StartCountdown;3000 SetCountdown=00:00:20" << S
                                             << false << "00:00:00" << qint64(20000);
    QTest::newRow("adjust +10 on a stopped one") << "0 SetCountdown=5;0 AdjustCountdown=10" << S << false << "00:00:00"
                                                 << qint64(15000);
    // After 4 of 30 s there are 26 left, and 10 less makes 16. On a running countdown the
    // adjustment changes the time left and keeps the duration at 30000, while on a stopped one, as
    // in the row above, it changes the duration. No tick follows, so the call itself must update
    // the text.
    QTest::newRow("adjust -10 with 26 left") << "0 SetCountdown=30;0 StartCountdown;4000 AdjustCountdown=-10" << R
                                             << false << "00:00:16" << qint64(30000);
    // 0.0005 s is half a millisecond, which rounds up to 1 and makes 5001 ms.
    QTest::newRow("adjust +0.0005 rounds half away") << "0 SetCountdown=5;0 AdjustCountdown=0.0005" << S << false
                                                     << "00:00:00" << qint64(5001);
    // Six seconds have run, more than the new length of 5. A paused countdown gets no frame that
    // would end it, so the change itself marks it finished while its state stays paused.
    QTest::newRow("change below the time run, paused")
        << "0 SetCountdown=10;0 StartCountdown;6000 PauseCountdown;6000 ChangeCountdown=5" << P << true << "00:00:00"
        << qint64(5000);
    QTest::newRow("change below the time run, running: the next frame ends it")
        << "0 SetCountdown=10;0 StartCountdown;6000 ChangeCountdown=5;6000 tick" << S << true << "00:00:00"
        << qint64(5000);
    // The 2 s already run are taken from the new length: 60 - 2 leaves 58.
    QTest::newRow("change keeps the time run") << "0 SetCountdown=10;0 StartCountdown;2000 ChangeCountdown=00:01:00;2000 tick"
                                               << R << false << "00:00:58" << qint64(60000);
}

void TitleFunctionsTest::countdowns()
{
    QFETCH(QString, script);
    Desk desk;
    const QString headline = QStringLiteral("Headline.Text");
    for (const QString& step : script.split(QLatin1Char(';'))) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // The times are absolute settings of the clock, not waits. Steps are split at blanks, so a
        // value in a script cannot contain one.
        desk.clock->set(parts.at(0).toLongLong());
        if (parts.at(1) == QLatin1String("tick")) {
            desk.engine.tick();
            continue;
        }
        const QStringList call = parts.at(1).split(QLatin1Char('='));
        // value(1) gives an empty string for a step without "=", where at(1) would stop on an
        // index out of range.
        const FunctionResult result = desk.call(call.at(0), QStringLiteral("1"), call.value(1), headline);
        QVERIFY2(result.ok, qPrintable(step + QStringLiteral(": ") + result.message));
        // A running field must also set the running flag of its title. This is checked after each
        // call, but not after a tick, which has moved on to the next step by then.
        if (desk.f(headline).countdown.runState == CountdownState::kRunning)
            QVERIFY(desk.item(desk.title).titleData.running);
    }
    const CountdownState& cd = desk.f(headline).countdown;
    QTEST(cd.runState, "runState");
    QTEST(cd.finished, "finished");
    QTEST(desk.f(headline).text, "text");
    QTEST(cd.duration, "duration");
}

void TitleFunctionsTest::countdownNeedsOne()
{
    Desk desk;
    // The value "5" would be valid for AdjustCountdown and ChangeCountdown, so the refusal can
    // only be about the absent countdown. The message spells the field as the title does, not as
    // the call did.
    for (const char* function : {"StartCountdown", "StopCountdown", "PauseCountdown", "SuspendCountdown",
                                 "AdjustCountdown", "ChangeCountdown"}) {
        const FunctionResult result = desk.call(QLatin1String(function), QStringLiteral("1"), QStringLiteral("5"),
                                                QStringLiteral("headline.text"));
        QCOMPARE(result.message, QStringLiteral("Title field Headline.Text has no countdown (SetCountdown first)."));
    }
}

void TitleFunctionsTest::numbersTooLarge_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString time = QStringLiteral("Value must be a time hh:mm:ss.");
    const QString seconds = QStringLiteral("Value must be a number of seconds (negative to subtract).");
    // That many hours is about 3.6e22 ms, far beyond the 9.2e18 that a signed 64-bit number holds.
    // The time must be refused before the product wraps round to a plausible length.
    QTest::newRow("SetCountdown") << "SetCountdown" << "9999999999999999:00:00" << time;
    QTest::newRow("ChangeCountdown") << "ChangeCountdown" << "99999999999999999999" << time;
    // 1e17 still fits 64 bits as seconds, but not once it is turned into milliseconds, 1e20.
    QTest::newRow("AdjustCountdown") << "AdjustCountdown" << "1e17" << seconds;
    QTest::newRow("AdjustCountdown, negative") << "AdjustCountdown" << "-1e17" << seconds;
    QTest::newRow("AdjustCountdown, not a number") << "AdjustCountdown" << "ten" << seconds;
    // Qt reads "inf" as a valid double, so checking that the text parses is not enough to refuse
    // it.
    QTest::newRow("AdjustCountdown, infinite") << "AdjustCountdown" << "inf" << seconds;
    QTest::newRow("CountdownDuration") << "SetTitleProperty" << "CountdownDuration,9999999999999999:00:00"
                                       << "CountdownDuration must be hh:mm:ss.";
    // The message repeats the property as the caller wrote it, in lower case here.
    QTest::newRow("CountdownStopTime") << "SetTitleProperty" << "countdownstoptime, x"
                                       << "countdownstoptime must be hh:mm:ss.";
}

void TitleFunctionsTest::numbersTooLarge()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Desk desk;
    const QString headline = QStringLiteral("Headline.Text");
    // The countdown has to exist first: without it AdjustCountdown and ChangeCountdown would be
    // refused for that reason and the value would never be tested.
    QVERIFY(desk.call(QStringLiteral("SetCountdown"), QStringLiteral("1"), QStringLiteral("10"), headline).ok);
    const TitleData before = desk.item(desk.title).titleData;
    QCOMPARE(desk.call(function, QStringLiteral("1"), value, headline).message, message);
    QCOMPARE(desk.item(desk.title).titleData, before);
}

void TitleFunctionsTest::titleProperty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* tag) -> QTestData& { return QTest::newRow(tag); };
    const QString h = QStringLiteral("Headline.Text");
    // An empty value after the comma is valid for the font family and clears it.
    row("font family, empty") << h << "FontFamily," << "" << "fontFamily" << "";
    row("font family") << h << " fontfamily , Noto Sans " << "" << "fontFamily" << "Noto Sans";
    row("font size 7") << h << "FontSize,7" << "FontSize must be 8-144." << "" << "";
    row("font size 144") << h << "FontSize,144" << "" << "fontSize" << "144";
    row("font weight 950") << h << "FontWeight,950" << "FontWeight must be 100-900." << "" << "";
    row("font weight 700") << h << "FontWeight,700" << "" << "fontWeight" << "700";
    row("line spacing 0.05") << h << "LineSpacing,0.05" << "LineSpacing must be 0.1-2." << "" << "";
    row("line spacing 1.5") << h << "LineSpacing,1.5" << "" << "lineSpacing" << "1.5";
    // The direction is accepted in any case but stored in its fixed spelling, "Right".
    row("ticker direction") << h << "tickerdirection,right" << "" << "tickerDirection" << "Right";
    row("ticker direction up") << h << "TickerDirection,Up" << "TickerDirection must be Left, Right, Top or Bottom."
                               << "" << "";
    row("ticker type") << h << "TickerType,add" << "" << "tickerType" << "Add";
    row("ticker type bad") << h << "TickerType,Append" << "TickerType must be Add or Replace." << "" << "";
    row("ticker speed") << h << "TickerSpeed,1001" << "TickerSpeed must be 0-1000." << "" << "";
    // Setting a duration or a stop time switches the countdown on without a SetCountdown before
    // it; 1:30 is 90000 ms. In the next row a lone "5" means seconds, giving a stop time of 5000
    // beside a duration of 0.
    row("countdown duration") << h << "CountdownDuration,00:01:30" << "" << "countdown" << "90000/0";
    row("countdown stop time") << h << "CountdownStopTime,5" << "" << "countdown" << "0/5000";
    // Unlike property names, formats are compared with their case.
    row("countdown format bad case") << h << "CountdownFormat,MM:SS"
                                     << "CountdownFormat must be HH:mm:ss, mm:ss, ss, HH or mm." << "" << "";
    // The field's text "10" gives way to a stopped countdown's zero in the chosen format, so this
    // property also puts a countdown on the field. CountdownOff, three rows on, leaves "10" alone.
    row("countdown format without a countdown") << h << "CountdownFormat,ss" << "" << "text" << "00";
    row("countdown reverse without a countdown") << h << "CountdownReverse,1" << "" << "text" << "00:00:00";
    row("countdown shown when stopped") << h << "CountdownShowWhenStopped,False" << "" << "text" << "00:00:00";
    row("countdown off keeps the text") << h << "CountdownOff,x" << "" << "text" << "10";
    row("italic") << h << "Italic,TRUE" << "" << "italic" << "yes";
    row("italic yes") << h << "Italic,yes" << "Unknown title property or value: Italic,yes" << "" << "";
    // The message depends on the value: "True" is a valid yes or no, so only the property is
    // reported, while "maybe" in the next row is neither and the whole text is quoted.
    row("unknown property") << h << "Bold,True" << "Unknown title property: Bold" << "" << "";
    row("unknown property, bad value") << h << "Bold,maybe" << "Unknown title property or value: Bold,maybe" << ""
                                       << "";
    row("visible 0") << h << "Visible,0" << "" << "visible" << "no";
    row("no comma") << h << "Italic" << "Value must be \"<Property>,<value>\"." << "" << "";
    row("empty value") << h << "" << "Value must be \"<Property>,<value>\"." << "" << "";
    row("picture field") << "logo.source" << "Visible,false" << "" << "visible" << "no";
    // This function does not fall back to the first field when no name is given, unlike those in
    // targeting_data(). The next row shows that it also quotes an unknown name with its blanks.
    row("no name") << "" << "Visible,0" << "Title field not found: " << "" << "";
    row("unknown name as given") << " Nope " << "Visible,0" << "Title field not found:  Nope " << "" << "";
}

void TitleFunctionsTest::titleProperty()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    Desk desk;
    const TitleData before = desk.item(desk.title).titleData;
    const FunctionResult result = desk.call(QStringLiteral("SetTitleProperty"), QStringLiteral("1"), value, name);
    QCOMPARE(result.message, message.isEmpty() ? successMessage() : message);
    if (!message.isEmpty()) {
        QCOMPARE(desk.item(desk.title).titleData, before);
        return;
    }
    const QString field = name.isEmpty() ? QString() : name.trimmed();
    // Searched without regard to case and not through desk.f(), which needs the exact spelling and
    // would end the run on "logo.source".
    for (const TitleField& f : desk.item(desk.title).titleData.fields) {
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            QCOMPARE(show(f, what), expected);
    }
    QCOMPARE(desk.item(desk.title).titleData.revision, before.revision + 1);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TitleFunctionsTest)
#include "tst_titlefunctions.moc"
