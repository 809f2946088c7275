// The rule at the call for what a caller on the network without the
// password gives, read from what a function's parameters carry: the
// addresses and files a text names, the fields of a JSON text, the
// refusals by kind (a JSON field's against real files: pictures, text
// files, folders, a pipe, files of the program's own by every spelling),
// and the engine's dispatch refusing such a call before its handler runs,
// for functions registered with their parameters, replaced, or declared
// later.
#include "engine/engine.h"
#include "callers/heldcalls.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/thiscomputer.h"
#include "platform/tests/folderwatch.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/stat.h>

using namespace tolv;

// The kinds a parameter carries decide what is held: tests from addressHosts() to fieldTexts()
// look at the parts of the rule, fieldRefusals() sets it against real files, and the last one goes
// through the engine. The folders belong to the object, so they last through all tests and are
// removed with it.
class HeldCallsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void addressHosts_data();
    void addressHosts();
    void filePaths_data();
    void filePaths();
    void refusals_data();
    void refusals();
    void kindsOfSomeProperties_data();
    void kindsOfSomeProperties();
    void noteOfWebAddresses();
    void fieldTexts_data();
    void fieldTexts();
    void fieldRefusals_data();
    void fieldRefusals();
    void dispatchRefusesBeforeTheHandler();

private:
    QTemporaryDir data_;
    QTemporaryDir media_; // the user's files, outside the program's folders
    // Just a path inside the program's data folder; the tests do not create the file. What is
    // refused about it is therefore decided by its place and not by its being there.
    QString programFile_;
    // A real picture in the program's data folder, with the same contents as photo.png in media_.
    // Only its place gives a reason to refuse it.
    QString programPicture_;
};

// Qt Test calls this once before the other tests and skips them if a check in it fails, so the
// tests can take the paths and files for granted.
void HeldCallsTest::initTestCase()
{
    QVERIFY(data_.isValid());
    // The program's data folder is the test's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // The prefix check comes before mkpath(), so if the variable had no effect the test stops here
    // and nothing is created in the real data folder of whoever runs it.
    QVERIFY(folder.startsWith(data_.path()) && QDir().mkpath(folder));
    programFile_ = folder + QStringLiteral("/LastPreset.zevo");
    // A picture of the program's own (a downloaded one, say) and the user's
    // files: a picture, text files (one named as a picture), a folder and a
    // pipe named as pictures.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/pics")) && media_.isValid());
    programPicture_ = folder + QStringLiteral("/pics/private.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(programPicture_) && picture.save(media_.filePath(QStringLiteral("photo.png"))));
    // The same text under two names: notes.nfo is refused by its name, notes.png gets as far as
    // its bytes. The file object is closed at the end of each turn, which writes the text out
    // before a test reads it.
    for (const char* name : {"notes.nfo", "notes.png"}) {
        QFile text(media_.filePath(QLatin1String(name)));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("private notes\n") > 0);
    }
    QVERIFY(QDir(media_.path()).mkdir(QStringLiteral("folder.png")));
    // Opening a pipe for reading normally blocks until somebody writes to it, so a check that
    // opened this one in the plain way would hang the test.
    QCOMPARE(::mkfifo(QFile::encodeName(media_.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
}

void HeldCallsTest::addressHosts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("a web address") << "http://127.0.0.1:8080/a.png" << QStringList{"127.0.0.1"};
    // The address need not start the text. Functions take values such as "0,address", so the
    // pieces between commas are looked at as well.
    QTest::newRow("after a number") << "0,rtmp://live.example/app" << QStringList{"live.example"};
    // A host and port count without a scheme. "Guest" and "secret" have no port and give no host.
    QTest::newRow("host and port") << "Guest,secret,127.0.0.1:9000" << QStringList{"127.0.0.1"};
    // The brackets belong to the way an IPv6 host is written next to a port, so they are dropped
    // from the answer, as the port is.
    QTest::newRow("bracketed IPv6 and port") << "[::1]:80" << QStringList{"::1"};
    QTest::newRow("bracketed IPv6") << "[fe80::1]" << QStringList{"fe80::1"};
    QTest::newRow("another spelling") << "0x7f000001:80" << QStringList{"0x7f000001"};
    // The part before the @ is a user name. Taking it for the host would judge "guest" and miss
    // 127.0.0.1.
    QTest::newRow("with a user") << "http://guest@127.0.0.1/" << QStringList{"127.0.0.1"};
    QTest::newRow("in quotes") << "\"https://localhost/x.png\"" << QStringList{"localhost"};
    QTest::newRow("after a key") << "Url=http://10.1.2.3/feed" << QStringList{"10.1.2.3"};
    QTest::newRow("among words") << "see http://a.example/ and ftp://b.example/x"
                                 << QStringList{"a.example", "b.example"};
    // A host is listed once however many addresses name it, in the order of first appearance.
    QTest::newRow("twice the same") << "http://a.example/1|http://a.example/2" << QStringList{"a.example"};
    QTest::newRow("fields of a source") << "Web|My data|https://example.com:8443/x" << QStringList{"example.com"};
    // In a UDP or RTP address the unspecified address is the one the program receives on, so there
    // is no host it would connect to.
    QTest::newRow("UDP reception") << "udp://0.0.0.0:9000" << QStringList{};
    QTest::newRow("RTP reception") << "rtp://[::]:5004" << QStringList{};
    QTest::newRow("an SRT listener") << "srt://0.0.0.0:9000?mode=listener" << QStringList{};
    QTest::newRow("an SRT listener without a host") << "srt://:9000?mode=listener" << QStringList{};
    QTest::newRow("an SRT caller to the unspecified address") << "srt://0.0.0.0:9000" << QStringList{"0.0.0.0"};
    QTest::newRow("a TCP listener") << "tcp://0.0.0.0:9000?listen=1" << QStringList{};
    // The value of the option counts, not its presence: listen=0 makes it a connection again.
    QTest::newRow("a TCP listener turned off") << "tcp://0.0.0.0:9000?listen=0" << QStringList{"0.0.0.0"};
    QTest::newRow("RTMP to the unspecified address") << "rtmp://0.0.0.0/live" << QStringList{"0.0.0.0"};
    QTest::newRow("a file address") << "file:///etc/passwd" << QStringList{};
    QTest::newRow("a path") << "/srv/clips/a.mp4" << QStringList{};
    // "C:" looks like the start of host:port, but no port number follows the colon. In the next
    // row a blank follows it, with the same outcome.
    QTest::newRow("a drive path") << "C:\\clips\\a.mp4" << QStringList{};
    QTest::newRow("plain words") << "Breaking news: 3 dead" << QStringList{};
    // A time has the shape of host:port: it is judged, and leads elsewhere.
    QTest::newRow("a time") << "10:30" << QStringList{"10"};
}

void HeldCallsTest::addressHosts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, hosts);
    // The namespace is spelled out because the test method of the same name hides the free
    // function inside this class. The lists are compared in order.
    QCOMPARE(tolv::addressHosts(text), hosts);
}

void HeldCallsTest::filePaths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("a path") << "/a/b.png" << QStringList{"/a/b.png"};
    QTest::newRow("after a word") << "LUT,/x/y.cube" << QStringList{"/x/y.cube"};
    // Both fields are listed and then the whole text, because "|" is allowed in a file name and
    // the function may read the value as a single path.
    QTest::newRow("fields") << "/home/me/a.mp4|/srv/b.mp4"
                            << QStringList{"/home/me/a.mp4", "/srv/b.mp4", "/home/me/a.mp4|/srv/b.mp4"};
    // A comma may be part of the name or end it, so both readings are given: the whole
    // "/x/a,b.png" and the piece "/x/a". A file named by either one is judged.
    QTest::newRow("a comma in a name") << "/x/a,b.png" << QStringList{"/x/a,b.png", "/x/a"};
    QTest::newRow("a file address") << "file:///x/y.png" << QStringList{"/x/y.png"};
    // The path is cleaned before it is returned: "/x/.." cancels out and "/etc/y" is left.
    // Comparing the uncleaned text with a folder would look at the wrong place.
    QTest::newRow("climbing") << "/x/../etc/y" << QStringList{"/etc/y"};
    QTest::newRow("built-in") << ":/titles/a.png" << QStringList{":/titles/a.png"};
    // Built-in paths start with a colon and are cleaned as if they were rooted there: climbing
    // above the root stays at the root, so ":/../x/y.png" becomes ":/x/y.png".
    QTest::newRow("built-in, climbing") << ":/../x/y.png" << QStringList{":/x/y.png"};
    QTest::newRow("built-in, no slash") << ":x/../y.png" << QStringList{":/y.png"};
    QTest::newRow("built-in, the root") << ":/.." << QStringList{":"};
    // A relative path is not picked out of a plain text, as any word could be one. For JSON
    // fields, where the whole text is known to be a path, fieldRefusals() expects relative ones to
    // be judged.
    QTest::newRow("relative") << "clips/a.mp4" << QStringList{};
    QTest::newRow("a web address") << "http://a.example/x.png" << QStringList{};
    QTest::newRow("words") << "Title|Headline" << QStringList{};
}

void HeldCallsTest::filePaths()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QCOMPARE(tolv::filePaths(text), paths);
}

// Each row is one declared parameter and one call. %PROGRAM% becomes the path of programFile_ in
// refusals(), in the value as well as in the expected message.
void HeldCallsTest::refusals_data()
{
    QTest::addColumn<int>("carries");
    QTest::addColumn<QStringList>("whenNamed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("selectedName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("untrusted");
    QTest::addColumn<QString>("message"); // empty: the call runs
    const QString here = QStringLiteral("http://127.0.0.1:8088/api");
    const QString program = QStringLiteral("%PROGRAM%");
    QTest::newRow("an address of this computer")
        << int(CarriesAddress) << QStringList() << QString() << QString() << here << true << thisComputerMessage();
    QTest::newRow("from this computer") << int(CarriesAddress) << QStringList() << QString() << QString() << here
                                        << false << QString();
    QTest::newRow("an address elsewhere") << int(CarriesAddress) << QStringList() << QString() << QString()
                                          << "https://pictures.example/a.png" << true << QString();
    // A refusal text declared with the parameter takes the place of the general one, so the answer
    // fits the function. The host is recognised here without a scheme.
    QTest::newRow("the function's own answer") << int(CarriesAddress) << QStringList() << pagesOfThisComputerMessage()
                                               << QString() << "localhost:8088" << true << pagesOfThisComputerMessage();
    // The kind holds only if the call names one of the listed properties, compared without case:
    // "url" matches "Url". With "Name" in the next row the same value is let through.
    QTest::newRow("a property that is an address")
        << int(CarriesAddress) << QStringList{"Url"} << QString() << "url" << here << true << thisComputerMessage();
    QTest::newRow("a property that is not")
        << int(CarriesAddress) << QStringList{"Url"} << QString() << "Name" << here << true << QString();
    QTest::newRow("a program file") << int(CarriesPath) << QStringList() << QString() << QString() << program << true
                                    << "File not found: " + program;
    // %1 in a declared text is replaced by the file; a text without it, as in the next row, is
    // given unchanged.
    QTest::newRow("a program file, the kind's text")
        << int(CarriesPath) << QStringList() << QStringLiteral("Image file not found: %1") << QString() << program
        << true << "Image file not found: " + program;
    QTest::newRow("a program file, a text without the path")
        << int(CarriesPath) << QStringList() << localFilesMessage() << QString() << "LUT," + program << true
        << localFilesMessage();
    // The blank after the comma is not part of the path, and the message names the path alone,
    // without "LUT".
    QTest::newRow("a program file after a word") << int(CarriesPath) << QStringList() << QString() << QString()
                                                 << "LUT, " + program << true << "File not found: " + program;
    // The path is judged without its scheme, but the message quotes the file address as the caller
    // wrote it.
    QTest::newRow("a program file as a file address")
        << int(CarriesPath) << QStringList() << QString() << QString() << "file://" + program << true
        << "File not found: file://" + program;
    QTest::newRow("a program file from this computer")
        << int(CarriesPath) << QStringList() << QString() << QString() << program << false << QString();
    QTest::newRow("a file of the user's")
        << int(CarriesPath) << QStringList() << QString() << QString() << "/srv/clips/a.mp4" << true << QString();
    // The kinds do not spill over into each other: a path passes where only an address is
    // declared, and an address passes where only a path is. A parameter that can take either has
    // to declare both.
    QTest::newRow("a path where an address is carried")
        << int(CarriesAddress) << QStringList() << QString() << QString() << program << true << QString();
    QTest::newRow("an address where a path is carried")
        << int(CarriesPath) << QStringList() << QString() << QString() << here << true << QString();
    QTest::newRow("both, the address") << int(CarriesAddress | CarriesPath) << QStringList() << QString() << QString()
                                       << here << true << thisComputerMessage();
    QTest::newRow("both, the path") << int(CarriesAddress | CarriesPath) << QStringList() << QString() << QString()
                                    << program << true << "File not found: " + program;
    // A source is judged as its input is built; a text is the budget's.
    QTest::newRow("a source") << int(CarriesSource) << QStringList() << QString() << QString()
                              << "Stream|rtsp://127.0.0.1/live" << true << QString();
    QTest::newRow("a text") << int(CarriesText) << QStringList() << QString() << QString() << here << true << QString();
}

void HeldCallsTest::refusals()
{
    QFETCH(int, carries);
    QFETCH(QStringList, whenNamed);
    QFETCH(QString, refusal);
    QFETCH(QString, selectedName);
    QFETCH(QString, value);
    QFETCH(bool, untrusted);
    QFETCH(QString, message);
    // Replaced in both strings, since most of the messages repeat the path that was refused.
    value.replace(QLatin1String("%PROGRAM%"), programFile_);
    message.replace(QLatin1String("%PROGRAM%"), programFile_);
    FunctionEntry entry;
    entry.name = QStringLiteral("Probe");
    // The entry is filled by hand, without a FunctionTable, so the rule is tested on exactly these
    // kinds. The initialisers go by position: parameter, kinds, property names, refusal text, then
    // two members left empty.
    entry.parameters = {ParameterKind{Parameter::Value, quint8(carries), whenNamed, refusal, {}, {}}};
    FunctionCall call;
    call.function = entry.name;
    call.value = value;
    call.selectedName = selectedName;
    call.untrustedPeer = untrusted;
    const std::optional<FunctionResult> refused = heldRefusal(entry, call);
    // An empty message column means that the call is let through, so the presence of a refusal is
    // compared first and its text only if there is one.
    QCOMPARE(refused.has_value(), !message.isEmpty());
    if (refused) {
        QVERIFY(!refused->ok);
        QCOMPARE(refused->message, message);
    }
}

void HeldCallsTest::kindsOfSomeProperties_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("address"); // the Value carries an address
    QTest::addColumn<bool>("refused");
    QTest::newRow("the address property") << "Url,http://127.0.0.1/x" << true << true;
    QTest::newRow("the address property, another case") << " url , http://[::1]/x" << true << true;
    QTest::newRow("the other address property") << "List,http://localhost/a" << true << true;
    QTest::newRow("the address property elsewhere") << "Url,https://video.example/x" << true << false;
    QTest::newRow("another property") << "Start,0:30" << false << false;
    QTest::newRow("another property naming this computer") << "Name,http://127.0.0.1/x" << false << false;
    // Without a comma there is no property name, so the kind declared for Url and List does not
    // apply, although the text itself is an address of this computer.
    QTest::newRow("no property") << "http://127.0.0.1/x" << false << false;
}

// A property function whose Value is an address for some properties only
// holds those; the others' values may have the shape of an address (a time
// "0:30" reads as the unspecified address and a port).
void HeldCallsTest::kindsOfSomeProperties()
{
    QFETCH(QString, value);
    QFETCH(bool, address);
    QFETCH(bool, refused);
    FunctionTable table;
    // The two declarations add up: the text kind holds for each Value, the address kind only when
    // the Value starts with Url or List.
    table.add(FunctionGroup::Core, QStringLiteral("Probe"), [](const FunctionCall&) { return FunctionResult::success(); })
        .carries(Parameter::Value, CarriesText)
        .carriesFor({QStringLiteral("Url"), QStringLiteral("List")}, Parameter::Value, CarriesAddress);
    const FunctionEntry* entry = table.find(QStringLiteral("probe"));
    QVERIFY(entry);
    FunctionCall call;
    call.function = QStringLiteral("Probe");
    call.value = value;
    call.untrustedPeer = true;
    const std::optional<FunctionResult> refusal = heldRefusal(*entry, call);
    QCOMPARE(refusal.has_value(), refused);
    if (refusal)
        QCOMPARE(refusal->message, thisComputerMessage());
    QCOMPARE(entry->carries(call, Parameter::Value) & CarriesAddress, address ? int(CarriesAddress) : 0);
    QVERIFY(entry->carries(call, Parameter::Value) & CarriesText);
}

// What such a caller gives to be fetched later is fetched under its rule,
// whoever asks; an address it is refused is not noted, nor one from this
// computer.
void HeldCallsTest::noteOfWebAddresses()
{
    // Noted addresses outlast the call that gave them, so each run uses names of its own; an
    // address noted earlier cannot make a check below succeed or fail.
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString picture = QStringLiteral("https://pictures.example/%1.png").arg(stem);
    const QString stream = QStringLiteral("rtmp://live.example/%1").arg(stem);
    const QString own = QStringLiteral("https://own.example/%1.png").arg(stem);
    const QString here = QStringLiteral("http://127.0.0.1/%1.png").arg(stem);
    FunctionEntry entry;
    entry.parameters = {ParameterKind{Parameter::Value, CarriesAddress, {}, {}, {}, {}}};
    FunctionCall call;
    call.untrustedPeer = true;
    // A number, a stream and a quoted picture address in one value. The picture has to be noted
    // without its quotes, or the later question for the plain address would not find it.
    call.value = QStringLiteral("0,%1|\"%2\"").arg(stream, picture);
    QVERIFY(!heldRefusal(entry, call));
    QVERIFY(platform::net::isCallerAddress(picture));
    QVERIFY(!platform::net::isCallerAddress(stream)); // no web address: the stream's own rule holds it
    // The value is refused because of its first address. The second would pass alone, but nothing
    // of a refused call is noted, so it stays unknown.
    call.value = here + QStringLiteral(",") + own;
    QVERIFY(heldRefusal(entry, call));
    QVERIFY(!platform::net::isCallerAddress(own));
    call.untrustedPeer = false;
    call.value = own;
    QVERIFY(!heldRefusal(entry, call));
    QVERIFY(!platform::net::isCallerAddress(own));
}

void HeldCallsTest::fieldTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a key") << R"({"name":"A","photoFile":"/a.png"})" << "photoFile" << QStringList{"/a.png"};
    // A dot steps into an object and [] goes through a list, so one field name can describe texts
    // at some depth.
    QTest::newRow("inside an object") << R"({"backdrop":{"imageFile":"b.png"}})" << "backdrop.imageFile"
                                      << QStringList{"b.png"};
    // Entries that are not objects or lack the key are passed over without ending the search: the
    // second is a string and the third has no url, and the fourth is still found.
    QTest::newRow("each entry of a list")
        << R"({"ticker":{"items":[{"url":"http://a.example/"},"{feed:http://c.example/}",{"kind":"text"},)"
           R"({"url":"http://b.example/"}]}})"
        << "ticker.items[].url" << QStringList{"http://a.example/", "http://b.example/"};
    // Where the name says [] a single object is read as a list of one, so a value written in that
    // shorter form does not slip past the rule.
    QTest::newRow("one value where a list may be")
        << R"({"articles":{"imageFile":"z.png"}})" << "articles[].imageFile" << QStringList{"z.png"};
    QTest::newRow("a list at the top") << R"([{"url":"u1"},{"url":"u2"}])" << "[].url" << QStringList{"u1", "u2"};
    // Blanks around the JSON do not matter, but those inside the string are kept: the field's text
    // is handed on exactly as it was given.
    QTest::newRow("white space around") << "  {\"photoFile\":\" /a.png\"}\n" << "photoFile" << QStringList{" /a.png"};
    QTest::newRow("not a text") << R"({"photoFile":["/a.png"]})" << "photoFile" << QStringList{};
    QTest::newRow("not there") << R"({"photo":"/a.png"})" << "photoFile" << QStringList{};
    QTest::newRow("below a text") << R"({"backdrop":"paper"})" << "backdrop.imageFile" << QStringList{};
    QTest::newRow("no JSON") << "/a.png" << "photoFile" << QStringList{};
    // The closing brace is missing, so there is no JSON value and no field, even though the path
    // can be seen in the text.
    QTest::newRow("broken JSON") << R"({"photoFile":"/a.png")" << "photoFile" << QStringList{};
}

void HeldCallsTest::fieldTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QStringList, texts);
    QCOMPARE(tolv::fieldTexts(text, field), texts);
}

// The opened column says whether judging may touch the file in media_. It separates a refusal by
// name or place from one that needed the contents, which the answer alone does not show.
void HeldCallsTest::fieldRefusals_data()
{
    QTest::addColumn<int>("carries");
    QTest::addColumn<QString>("file"); // the field's text
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("opened"); // the file is opened to be judged
    const int picture = CarriesPath | CarriesPicture;
    const int path = CarriesPath;
    // The one accepted picture row. It has to be opened, because the name alone does not prove
    // that the bytes are a picture.
    QTest::newRow("a picture") << picture << "%MEDIA%/photo.png" << false << true;
    QTest::newRow("a picture as a file address") << picture << "file://%MEDIA%/photo.png" << true << false;
    // Refused without an open, and with the same text as a file that exists but is no picture, so
    // the answer does not give away which files are there.
    QTest::newRow("a missing picture") << picture << "%MEDIA%/missing.png" << true << false;
    QTest::newRow("a text file") << picture << "%MEDIA%/notes.nfo" << true << false;
    QTest::newRow("a text file named as a picture") << picture << "%MEDIA%/notes.png" << true << true;
    // Opened without waiting for a writer, and let go of unread.
    QTest::newRow("a folder named as a picture") << picture << "%MEDIA%/folder.png" << true << true;
    QTest::newRow("a pipe named as a picture") << picture << "%MEDIA%/pipe.png" << true << true;
    QTest::newRow("a picture of the program's own") << picture << "%PROGRAM%" << true << false;
    QTest::newRow("one of the program's own, relative") << picture << "%RELATIVE%" << true << false;
    // The text begins with the user's folder and climbs out of it into the program's. Comparing
    // beginnings without resolving ".." would take it for a file of the user's.
    QTest::newRow("one of the program's own, climbing") << picture << "%MEDIA%/%CLIMB%" << true << false;
    QTest::newRow("one of the program's own as a file address") << picture << "file://%PROGRAM%" << true << false;
    // A file the function keeps only as a name is judged by its folder.
    QTest::newRow("a name") << path << "%MEDIA%/photo.png" << false << false;
    // For a plain path the file's existence is not looked at: a missing file passes just as
    // photo.png does, and so the answer tells nothing about either.
    QTest::newRow("a name of a missing file") << path << "%MEDIA%/missing.png" << false << false;
    QTest::newRow("a name of a text file") << path << "%MEDIA%/notes.nfo" << false << false;
    QTest::newRow("a name of the program's own") << path << "%PROGRAM%" << true << false;
    QTest::newRow("a name of the program's own, relative") << path << "%RELATIVE%" << true << false;
    // An address field holds addresses.
    QTest::newRow("an address of this computer") << int(CarriesAddress) << "http://127.0.0.1:8088/x.png" << true
                                                 << false;
    QTest::newRow("an address elsewhere") << int(CarriesAddress) << "https://pictures.example/x.png" << false
                                          << false;
    QTest::newRow("a path in an address field") << int(CarriesAddress) << "%PROGRAM%" << false << false;
}

// A field of a JSON value is judged text by text as the function reads it:
// a file the function opens as a picture must be a regular file outside the
// program's folders named as a picture whose bytes are one, and one of
// another name is refused before it is opened; every refusal is the kind's
// text for a missing file, so a file that is there answers as one that is
// not.
void HeldCallsTest::fieldRefusals()
{
    QFETCH(int, carries);
    QFETCH(QString, file);
    QFETCH(bool, refused);
    QFETCH(bool, opened);
    const QString climb = QDir(media_.path()).relativeFilePath(programPicture_);
    file.replace(QLatin1String("%MEDIA%"), media_.path())
        .replace(QLatin1String("%PROGRAM%"), programPicture_)
        .replace(QLatin1String("%RELATIVE%"), QDir::current().relativeFilePath(programPicture_))
        .replace(QLatin1String("%CLIMB%"), climb);
    // Makes sure that each marker was replaced. A misspelt one would name a missing file, and a
    // row that expects a refusal would then pass for the wrong reason.
    QVERIFY(!file.contains(u'%'));
    FunctionTable table;
    // The Value as a whole is declared a text and only person.photoFile has the kinds under test,
    // so a refusal can come from that field alone.
    table.add(FunctionGroup::Core, QStringLiteral("Probe"), [](const FunctionCall&) { return FunctionResult::success(); })
        .carries(Parameter::Value, CarriesText)
        .carriesField(Parameter::Value, QStringLiteral("person.photoFile"), quint8(carries),
                      carries & CarriesPath ? QStringLiteral("photoFile cannot be read as a picture: %1") : QString());
    const FunctionEntry* entry = table.find(QStringLiteral("probe"));
    QVERIFY(entry);
    FunctionCall call;
    call.function = QStringLiteral("Probe");
    // The JSON is built from objects and not pasted together, so characters in the path that need
    // escaping reach the field intact.
    call.value = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("person"), QJsonObject{{QStringLiteral("photoFile"), file}}}})
            .toJson(QJsonDocument::Compact));
    call.untrustedPeer = true;
    // The watch starts after the files were made and just before the call, so what it records
    // comes from the judging.
    testing::FolderWatch watch(media_.path());
    QVERIFY(watch.ok());
    const std::optional<FunctionResult> refusal = heldRefusal(*entry, call);
    QCOMPARE(refusal.has_value(), refused);
    if (refusal) {
        QVERIFY(!refusal->ok);
        QCOMPARE(refusal->message, carries & CarriesAddress
                                       ? thisComputerMessage()
                                       : QStringLiteral("photoFile cannot be read as a picture: ") + file);
    }
    // take() hands over what was recorded and starts afresh, so the second take() at the end of
    // this test covers just the call in between.
    const QStringList touched = watch.take();
    QCOMPARE(!touched.isEmpty(), opened);
    // The operator's own calls are never held.
    call.untrustedPeer = false;
    QVERIFY(!heldRefusal(*entry, call));
    // A call from this computer is let through without even opening the file, in the rows that had
    // it opened before as well.
    QVERIFY(watch.take().isEmpty());
}

void HeldCallsTest::dispatchRefusesBeforeTheHandler()
{
    Engine engine(std::make_shared<ManualClock>());
    int ran = 0;
    // The probes share one counter, so it shows for the whole test whether any handler ran: a
    // refusal has to leave it where it was.
    const FunctionHandler handler = [&ran](const FunctionCall&) {
        ++ran;
        return FunctionResult::success();
    };
    // reg() returns something the kinds can be declared on, so a registration and what its
    // parameters carry stand in one statement.
    engine.reg(QStringLiteral("HeldProbe"), handler).carries(Parameter::Value, CarriesAddress);
    engine.reg(QStringLiteral("NamedProbe"), handler)
        .carries(Parameter::SelectedName, CarriesPath, {}, QStringLiteral("Probe file not found: %1"));
    engine.reg(QStringLiteral("PlainProbe"), handler);
    const auto call
        = [&engine](const char* function, const QString& value, const QString& selectedName, bool untrusted) {
              FunctionCall c;
              c.function = QLatin1String(function);
              c.value = value;
              c.selectedName = selectedName;
              c.untrustedPeer = untrusted;
              return engine.dispatch(c);
          };
    const QString here = QStringLiteral("http://[::1]:9/x");
    // The lower-case name has to lead to the same entry and its kinds; otherwise a different
    // spelling would be a way past the rule.
    FunctionResult result = call("heldprobe", here, QString(), true);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, thisComputerMessage());
    QCOMPARE(ran, 0);
    QVERIFY(call("HeldProbe", here, QString(), false).ok);
    QVERIFY(call("PlainProbe", here, QString(), true).ok);
    // The same address ran twice: once from this computer, and once for a function that declares
    // no kinds. The rule holds what is declared, so a function without a declaration is not held.
    QCOMPARE(ran, 2);
    // The file is in the selected name and the Value is empty: each parameter is judged by the
    // kinds declared for it.
    result = call("NamedProbe", QString(), programFile_, true);
    QCOMPARE(result.message, QStringLiteral("Probe file not found: ") + programFile_);
    QCOMPARE(ran, 2);
    // So is one whose JSON Value names one in a field.
    engine.reg(QStringLiteral("FieldProbe"), handler)
        .carriesField(Parameter::Value, QStringLiteral("photoFile"), CarriesPath | CarriesPicture,
                      QStringLiteral("photoFile cannot be read as a picture: %1"));
    const QString named = QStringLiteral(R"({"photoFile":"%1"})").arg(programPicture_);
    result = call("FieldProbe", named, QString(), true);
    QCOMPARE(result.message, QStringLiteral("photoFile cannot be read as a picture: ") + programPicture_);
    QCOMPARE(ran, 2);
    QVERIFY(call("FieldProbe", named, QString(), false).ok);
    QCOMPARE(ran, 3);

    // A function that replaces another keeps what the other said; one
    // declared after its registration is held from then on.
    FunctionTable table;
    table.add(FunctionGroup::Core, QStringLiteral("Probe"), handler).carries(Parameter::Value, CarriesAddress);
    // Replacing adds to the declared kinds and does not reset them, so the new handler cannot lose
    // the address rule by leaving it out. The check below finds the address from the first
    // registration together with the text from this one.
    table.add(FunctionGroup::Core, QStringLiteral("Probe"), handler, false, FunctionTable::Replaces)
        .carries(Parameter::Value, CarriesText);
    table.declared(QStringLiteral("PROBE")).carries(Parameter::Input, CarriesText);
    // Declaring kinds for a name that is not registered creates no function and is no error, as
    // the last two checks show.
    table.declared(QStringLiteral("Missing")).carries(Parameter::Value, CarriesPath);
    const FunctionEntry* entry = table.find(QStringLiteral("probe"));
    QVERIFY(entry);
    // The answer is a set of bits for one parameter, and one for which nothing was declared, such
    // as Duration, gives 0.
    QCOMPARE(entry->carries(FunctionCall(), Parameter::Value), quint8(CarriesAddress | CarriesText));
    QCOMPARE(entry->carries(FunctionCall(), Parameter::Input), quint8(CarriesText));
    QCOMPARE(entry->carries(FunctionCall(), Parameter::Duration), quint8(0));
    // A field's kinds are the parameter's too.
    table.declared(QStringLiteral("Probe")).carriesField(Parameter::Value, QStringLiteral("logoFile"), CarriesPath);
    // The entry was fetched before the last declaration and still shows it: find() gives a pointer
    // into the table and not a copy.
    QCOMPARE(entry->carries(FunctionCall(), Parameter::Value), quint8(CarriesAddress | CarriesText | CarriesPath));
    QVERIFY(!table.find(QStringLiteral("missing")));
    QVERIFY(table.errors().isEmpty());
}

// No GUI application is started. QImage, which writes and checks the pictures here, works without
// one.
QTEST_GUILESS_MAIN(HeldCallsTest)
#include "tst_heldcalls.moc"
