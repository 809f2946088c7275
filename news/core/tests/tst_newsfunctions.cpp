// The news functions through the engine's dispatch: every function's answers
// and what each success marks (news revision, the engine's state or inputs
// change, newsChanged; nothing on a failure or an unchanged value), then
// what the look, sign, people, source, guide, date and settings families
// store.
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/core/tests/newsareas.h"

#include "callers/callerwrites.h"
#include "platform/files.h"
#include "platform/net/networkparts.h"
#include "platform/tests/folderwatch.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::news;

namespace {

// What a call leaves behind. None: the revision stays and no signal is sent. Production: the
// revision goes up by one, and newsChanged and stateChanged are sent once. Inputs: the same, plus
// inputsChanged once, because an input's own news data changed as well.
enum class Mark { None, Production, Inputs };

// The names in the order in which the refusal lists them. The message is compared word for word,
// so a new or moved placeholder has to be changed here too.
const QString kPlaceholders = QStringLiteral(
    "headline1, headline2, caption1, caption2, livecaption, ticker, nametag, comment, quote, topic, bug, breaking");

// Three inputs, A on programme and B in preview; the production has a person
// "kim" assigned to C, and C carries an AI-generated source.
struct Desk : test::Desk {
    Desk()
    {
        Person kim;
        kim.id = QStringLiteral("kim");
        kim.name = QStringLiteral("김기자");
        // The setup writes straight into the production and the inputs instead of calling
        // functions. Tests take the revision and start their spies after building a Desk, so none
        // of this is counted.
        news().mutableProduction().people = {kim};
        item(c).news.person = QStringLiteral("kim");
        item(c).news.source.kind = SourceKind::Ai;
    }
    NewsArea& news() { return *newsAreaOf(engine); }
    const ProductionNews& production() { return news().production(); }
};

} // namespace

// Lets QTest carry a Mark in a data column, which stores its values as QVariant. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Mark)

class NewsFunctionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAndMarks_data();
    void answersAndMarks();
    void look();
    void signWindow();
    void people();
    void photoFilesOfCallersOnTheNetwork_data();
    void photoFilesOfCallersOnTheNetwork();
    void callersPeopleCountAmongTheirFiles();
    void sources();
    void guidesAndDay();
    void settings();

private:
    QTemporaryDir cacheHome_; // the program's cache is the test's
};

void NewsFunctionsTest::initTestCase()
{
    QVERIFY(cacheHome_.isValid());
    // QStandardPaths takes the cache folder from this variable on Linux, so it has to be set
    // before a test asks for the cache location. The folder belongs to the test object and is
    // deleted with it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome_.path()));
}

void NewsFunctionsTest::answersAndMarks_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message"); // "*": not compared
    QTest::addColumn<Mark>("mark");
    const QString done = QStringLiteral("Function completed successfully.");
    // Function and input are read as Latin-1, so Korean text can only be passed in value, which is
    // a QString already.
    auto row = [](const char* name, const char* function, const char* input, const QString& value, bool ok,
                  const QString& message, Mark mark) {
        QTest::newRow(name) << QString::fromLatin1(function) << QString::fromLatin1(input) << value << ok << message
                            << mark;
    };
    const QString sign16 = QStringLiteral("Value must be 16, 8 or custom,x,y,w,h.");
    const QString signNeeds = QStringLiteral("Value custom needs x,y,w,h in 1920x1080 pixels.");
    const QString signInside = QStringLiteral("The custom sign window must lie inside 1920x1080 and be at least 32x32.");
    const QString noSign = QStringLiteral("No sign-language input: give Input or use SignInput first.");

    // Names are trimmed and compared without regard to case. The short name and the full id in the
    // next row are both accepted.
    row("theme navy", "ThemeSet", "", " Navy ", true, done, Mark::Production);
    row("theme full id", "ThemeSet", "", "zevo.dark", true, done, Mark::Production);
    row("theme blue", "ThemeSet", "", "blue", false, "Value must be navy, white or dark.", Mark::None);
    row("accent", "AccentSet", "", "#1E78E0", true, done, Mark::Production);
    row("accent short", "AccentSet", "", "#ABC", true, done, Mark::Production);
    row("accent name", "AccentSet", "", "red", false, "Value must be a colour #RRGGBB (or default).", Mark::None);
    row("accent bad hex", "AccentSet", "", "#12345", false, "Value must be a colour #RRGGBB (or default).", Mark::None);
    row("accent default", "AccentSet", "", "DEFAULT", true, done, Mark::Production);
    row("safe", "SafeProfile", "", "broadcast", true, done, Mark::Production);
    row("safe bad", "SafeProfile", "", "tv", false, "Value must be online or broadcast.", Mark::None);
    // A new Desk has no sign input, so switching on is refused both directly and through the
    // toggle. The row "sign on 3" gives the input in the same call and succeeds.
    row("sign on none", "SignOn", "", "", false, noSign, Mark::None);
    row("sign toggle none", "SignOnOff", "", "", false, noSign, Mark::None);
    row("sign on 3", "SignOn", "3", "", true, done, Mark::Production);
    row("sign off bad input", "SignOff", "9", "", false, "Input not found: 9", Mark::None);
    row("sign off", "SignOff", "", "", true, done, Mark::Production);
    row("sign input", "SignInput", "2", "", true, done, Mark::Production);
    // The Value "None" takes precedence over the Input, which is why a valid input beside it does
    // no harm.
    row("sign input none", "SignInput", "2", "None", true, done, Mark::Production);
    row("sign input bad", "SignInput", "Z", "", false, "Input not found: Z", Mark::None);
    row("sign size 8", "SignSize", "", "8", true, done, Mark::Production);
    row("sign size custom", "SignSize", "", "custom,100,100,480,270", true, done, Mark::Production);
    // A success whose message is a warning: 400 x 200 = 80,000 pixels is less than a sixteenth of
    // the screen, 1920 x 1080 / 16 = 129,600. The row before it, 480 x 270, is exactly that
    // minimum and gets the normal answer.
    row("sign size small", "SignSize", "", "custom,0,0,400,200", true,
        "Sign window is smaller than 1/16 of the screen (guideline minimum).", Mark::Production);
    // The right edge would be 1700 + 480 = 2180, past 1920. The next two rows break the same rule
    // in other ways: a width one short of 32, and a negative x.
    row("sign size outside", "SignSize", "", "custom,1700,100,480,270", false, signInside, Mark::None);
    row("sign size narrow", "SignSize", "", "custom,0,0,31,100", false, signInside, Mark::None);
    row("sign size negative", "SignSize", "", "custom,-1,0,100,100", false, signInside, Mark::None);
    // Too few numbers, or one that is not a number, gets a different answer from a window that is
    // well formed but in the wrong place.
    row("sign size three", "SignSize", "", "custom,1,2,3", false, signNeeds, Mark::None);
    row("sign size word", "SignSize", "", "custom,1,2,3,x", false, signNeeds, Mark::None);
    row("sign size 12", "SignSize", "", "12", false, sign16, Mark::None);
    row("sign size empty", "SignSize", "", "", false, sign16, Mark::None);
    row("sign shape", "SignShape", "", "circle", true, done, Mark::Production);
    row("sign shape bad", "SignShape", "", "oval", false, "Value must be rect or circle.", Mark::None);
    row("sign mode", "SignMode", "", "above", true, done, Mark::Production);
    row("sign mode bad", "SignMode", "", "under", false, "Value must be shrink or above.", Mark::None);
    // The message on success is the id made up for the new person, so it cannot be written in the
    // table; people() checks its form.
    row("person add", "PersonAdd", "", QStringLiteral("{\"name\":\"홍길동\"}"), true, "*", Mark::Production);
    row("person add twice", "PersonAdd", "", R"({"id":"kim","name":"X"})", false,
        "Person kim already exists (PersonUpdate changes it).", Mark::None);
    row("person add invalid", "PersonAdd", "", R"({"name":""})", false, "*", Mark::None);
    row("person add bad json", "PersonAdd", "", "{nope", false, "*", Mark::None);
    row("person add array", "PersonAdd", "", "[1]", false, "Value must be a JSON object (not an object).", Mark::None);
    // The id is trimmed before the lookup, and the update touches the production only, even though
    // input C shows this person.
    row("person update", "PersonUpdate", "", QStringLiteral("{\"id\":\" kim \",\"title\":\"소장\"}"), true, done,
        Mark::Production);
    row("person update none", "PersonUpdate", "", R"({"id":"lee"})", false, "No person with id lee.", Mark::None);
    // kim is assigned to C, so removing her also clears that assignment and the inputs change.
    // people() covers the removal of someone whom no input shows.
    row("person remove", "PersonRemove", "", "kim", true, done, Mark::Inputs);
    row("person remove none", "PersonRemove", "", "lee", false, "No person with id lee.", Mark::None);
    row("person assign", "PersonAssign", "1", "kim", true, done, Mark::Inputs);
    // An empty Input means the preview input, and an empty Value takes the assignment away.
    row("person assign preview", "PersonAssign", "", "", true, done, Mark::Inputs);
    row("person assign unknown", "PersonAssign", "1", "lee", false,
        "No person with id lee in this production (PersonAdd first).", Mark::None);
    row("person assign bad input", "PersonAssign", "Z", "kim", false, "Input not found: Z", Mark::None);
    row("source set", "SourceSet", "1", R"({"kind":"footage","provider":"ZBC"})", true, done, Mark::Inputs);
    // C already has an AI source from the Desk constructor, so the call succeeds without marking
    // anything.
    row("source set same", "SourceSet", "3", R"({"kind":"ai"})", true, done, Mark::None);
    // Hiding the label of an AI source needs an explicit confirmation in the same object; without
    // it the whole change is refused and the kind is not stored either.
    row("source set hide ai", "SourceSet", "1", R"({"kind":"ai","label":"hide"})", false,
        R"(An AI-generated source keeps its label; hiding it needs "confirmHideAi": true.)", Mark::None);
    row("source set not json", "SourceSet", "1", "kind=ai", false, "*", Mark::None);
    row("source clear", "SourceClear", "", "", true, done, Mark::Inputs);
    row("source clear ai", "SourceClear", "3", "", false,
        "An AI-generated source keeps its label: change it with SourceSet.", Mark::None);
    // The switch words are read without regard to case, and an empty Value toggles. Anything else,
    // such as "yes", is refused instead of being read as off.
    row("guides true", "NewsGuides", "", "TRUE", true, done, Mark::Production);
    row("guides toggle", "NewsGuides", "", "", true, done, Mark::Production);
    row("guides yes", "NewsGuides", "", "yes", false, "Value must be On, Off or empty (toggle).", Mark::None);
    row("placeholders", "NewsGuidePlaceholders", "", "Ticker,,ticker,bug", true, done, Mark::Production);
    // The refusal shows the name in lower case, because the list is normalised before it is
    // checked. The valid "ticker" before it is not stored.
    row("placeholders unknown", "NewsGuidePlaceholders", "", "ticker,Foo", false,
        QStringLiteral("Unknown placeholder foo (%1).").arg(kPlaceholders), Mark::None);
    row("date", "NewsDate", "", "2026-01-15", true, done, Mark::Production);
    row("date today", "NewsDate", "", "Today", true, done, Mark::Production);
    // The form is right but the day does not exist, so the check has to go by the calendar and not
    // by the pattern alone.
    row("date 30 feb", "NewsDate", "", "2026-02-30", false, "Value must be YYYY-MM-DD or today.", Mark::None);
    row("date words", "NewsDate", "", "15.01.2026", false, "Value must be YYYY-MM-DD or today.", Mark::None);
    row("settings", "NewsSettings", "", R"({"typography":false})", true, done, Mark::Production);
    // Typography starts out as true, so this changes nothing; the row above, which sends false, is
    // the one that marks.
    row("settings same", "NewsSettings", "", R"({"typography":true})", true, done, Mark::None);
    // The people key is accepted but has no effect, although the list it gives would remove kim.
    row("settings people ignored", "NewsSettings", "", R"({"people":[]})", true, done, Mark::None);
    row("settings bad", "NewsSettings", "", R"({"safeProfile":"tv"})", false, "*", Mark::None);
}

void NewsFunctionsTest::answersAndMarks()
{
    QFETCH(QString, function);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(Mark, mark);

    // Each row gets a desk of its own, so no row depends on what an earlier one stored.
    Desk desk;
    NewsArea& news = desk.news();
    // A copy and not a reference: the comparison after a refused call needs the values as they
    // were before it.
    const ProductionNews before = news.production();
    const QList<InputItem> inputsBefore = desk.state().inputs;
    const qint64 revision = news.newsRevision();
    // The spies start after the setup, so they count just the signals of the one call below.
    QSignalSpy changed(&news, &NewsArea::newsChanged);
    QSignalSpy state(&desk.engine, &Engine::stateChanged);
    QSignalSpy inputs(&desk.engine, &Engine::inputsChanged);

    const FunctionResult result = desk.call(function, input, value);
    QCOMPARE(result.ok, ok);
    // Rows marked "*" still have to answer something; it is only the wording that is left open.
    if (message != QLatin1String("*"))
        QCOMPARE(result.message, message);
    else
        QVERIFY(!result.message.isEmpty());

    // The revision must go up by exactly one. A function that changes both the production and
    // several inputs still counts as one change.
    QCOMPARE(news.newsRevision(), revision + (mark == Mark::None ? 0 : 1));
    QCOMPARE(changed.size(), mark == Mark::None ? 0 : 1);
    QCOMPARE(state.size(), mark == Mark::None ? 0 : 1);
    QCOMPARE(inputs.size(), mark == Mark::Inputs ? 1 : 0);
    // A refusal must leave no trace. Both the production and the whole input list are compared, so
    // a function that stored part of its value before failing would be caught.
    if (!ok) {
        QCOMPARE(news.production(), before);
        QCOMPARE(desk.state().inputs, inputsBefore);
    }
}

void NewsFunctionsTest::look()
{
    Desk desk;
    QVERIFY(desk.call("AccentSet", "", "#abc").ok);
    // The short form doubles each digit: #abc becomes AA, BB, CC.
    QCOMPARE(desk.production().accent, QColor(0xAA, 0xBB, 0xCC));
    QCOMPARE(desk.production().accent.spec(), QColor::Rgb);
    // A theme brings its own accent back.
    QVERIFY(desk.call("ThemeSet", "", "Dark").ok);
    QCOMPARE(desk.production().themeId, QStringLiteral("zevo.dark"));
    QVERIFY(!desk.production().accent.isValid());
    QVERIFY(desk.call("AccentSet", "", "#1E78E0").ok);
    // An empty Value resets the accent just as "default" does. An invalid colour is the stored
    // form of having no accent of one's own.
    QVERIFY(desk.call("AccentSet", "", "").ok);
    QVERIFY(!desk.production().accent.isValid());
    QVERIFY(desk.call("SafeProfile", "", "broadcast").ok);
    QCOMPARE(desk.production().safeProfile, SafeProfile::Broadcast);
}

void NewsFunctionsTest::signWindow()
{
    Desk desk;
    // A reference into the live production, so each check below reads the settings as the latest
    // call left them.
    const SignSettings& sign = desk.news().production().sign;
    // An Input is stored before the switch, so SignOn with one turns it on at once.
    QVERIFY(desk.call("SignOn", "3").ok);
    QCOMPARE(sign.input, desk.c);
    QVERIFY(sign.on);
    QVERIFY(desk.call("SignOnOff").ok);
    QVERIFY(!sign.on);
    QVERIFY(desk.call("SignOnOff").ok);
    QVERIFY(sign.on);
    // SignOff with an Input changes the sign input too.
    QVERIFY(desk.call("SignOff", "A").ok);
    QCOMPARE(sign.input, desk.a);
    QVERIFY(!sign.on);
    // A failed resolution leaves the window as it was.
    QVERIFY(desk.call("SignOn").ok);
    // The input is resolved before anything is switched, so an unknown name leaves the window on
    // and its input in place.
    QVERIFY(!desk.call("SignOff", "nothing").ok);
    QVERIFY(sign.on);
    QCOMPARE(sign.input, desk.a);
    // A sign input that was removed no longer turns the window on.
    QVERIFY(desk.call("SignOff").ok);
    // A is the stored sign input here. Its key stays in the settings after the removal, so SignOn
    // has to look the input up again instead of just checking that a key is set.
    desk.state().inputs.removeFirst();
    QVERIFY(!desk.call("SignOn").ok);
    QVERIFY(!sign.on);
    // "None" clears even with an Input, and turns the window off.
    QVERIFY(desk.call("SignOn", "2").ok);
    QVERIFY(desk.call("SignInput", "2", "none").ok);
    QVERIFY(sign.input.isNull());
    QVERIFY(!sign.on);
    // "C" still finds the same input although A has left the list, so the letter is not a position
    // in it.
    QVERIFY(desk.call("SignInput", "C").ok);
    QCOMPARE(sign.input, desk.c);

    // Spaces around the numbers are allowed.
    QVERIFY(desk.call("SignSize", "", "custom, 100 ,100,480,270").ok);
    QCOMPARE(sign.size, SignSize::Custom);
    QCOMPARE(sign.rect, QRectF(100, 100, 480, 270));
    // 16 and 8 keep the custom rectangle; a refused custom window keeps both.
    QVERIFY(desk.call("SignSize", "", "8").ok);
    QCOMPARE(sign.size, SignSize::Eighth);
    // The custom rectangle outlives the fixed sizes, so it is still there when the custom size is
    // chosen again.
    QCOMPARE(sign.rect, QRectF(100, 100, 480, 270));
    QVERIFY(!desk.call("SignSize", "", "custom,1700,100,480,270").ok);
    QCOMPARE(sign.size, SignSize::Eighth);
    QCOMPARE(sign.rect, QRectF(100, 100, 480, 270));
    // 1440 + 480 = 1920 and 810 + 270 = 1080: a window may end exactly on the right and bottom
    // edges.
    QVERIFY(desk.call("SignSize", "", "custom,1440,810,480,270").ok); // touches both edges
    QCOMPARE(sign.rect, QRectF(1440, 810, 480, 270));

    QVERIFY(desk.call("SignShape", "", "circle").ok);
    QCOMPARE(sign.shape, SignShape::Circle);
    QVERIFY(desk.call("SignMode", "", "above").ok);
    QCOMPARE(sign.mode, SignMode::Above);
}

void NewsFunctionsTest::people()
{
    Desk desk;
    const FunctionResult added = desk.call(
        "PersonAdd", "", QStringLiteral("{\"name\":\"홍길동\",\"affiliation\":\"연구소\",\"title\":\"소장\"}"));
    QVERIFY(added.ok);
    // The answer to PersonAdd is the new id, "p_" and eight hexadecimal digits, and the calls
    // below use it to name this person.
    QVERIFY(QRegularExpression(QStringLiteral("^p_[0-9a-f]{8}$")).match(added.message).hasMatch());
    QCOMPARE(desk.production().people.size(), 2);
    const Person* person = desk.production().person(added.message);
    QVERIFY(person);
    QCOMPARE(person->name, QStringLiteral("홍길동"));
    QCOMPARE(person->display, QStringLiteral("{affiliation}{title}"));
    // The template puts affiliation and title side by side, but the syllable that ends one and
    // starts the other is written once: 연구소 and 소장 give 연구소장, not 연구소소장.
    QCOMPARE(person->displayText(), QStringLiteral("연구소장"));
    QCOMPARE(desk.call("PersonAdd", "", QStringLiteral(R"({"id":"%1","name":"X"})").arg(added.message)).message,
             QStringLiteral("Person %1 already exists (PersonUpdate changes it).").arg(added.message));

    // An update keeps the keys it does not give, and the id.
    QVERIFY(desk.call("PersonUpdate", "", QStringLiteral(R"({"id":"%1","title":"원장"})").arg(added.message)).ok);
    // The person is looked up again after the update. A pointer into the people list should not be
    // kept across a call that may change that list.
    person = desk.production().person(added.message);
    QCOMPARE(person->name, QStringLiteral("홍길동"));
    QCOMPARE(person->title, QStringLiteral("원장"));
    // A refused update leaves the person as it was.
    QVERIFY(!desk.call("PersonUpdate", "", QStringLiteral(R"({"id":"%1","name":""})").arg(added.message)).ok);
    QCOMPARE(desk.production().person(added.message)->name, QStringLiteral("홍길동"));

    // Assigning checks the id; an empty Value unassigns the preview input.
    QVERIFY(desk.call("PersonAssign", "A", "kim").ok);
    QCOMPARE(desk.item(desk.a).news.person, QStringLiteral("kim"));
    // Set directly, so that the next call has an assignment to take away. Its Value is a single
    // space, which counts as empty after trimming.
    desk.item(desk.b).news.person = QStringLiteral("kim");
    QVERIFY(desk.call("PersonAssign", "", " ").ok);
    QVERIFY(desk.item(desk.b).news.person.isEmpty());
    // Removing clears every assignment of that person.
    desk.item(desk.b).news.person = QStringLiteral("kim");
    // At this point A, B and C all show kim, so the loop below proves that the removal reaches
    // every one of them and not just the first match.
    QVERIFY(desk.call("PersonRemove", "", " kim ").ok);
    QVERIFY(!desk.production().person(QStringLiteral("kim")));
    for (const QUuid& key : {desk.a, desk.b, desk.c})
        QVERIFY(desk.item(key).news.person.isEmpty());
    // A person nobody shows: a production change only.
    QSignalSpy inputs(&desk.engine, &Engine::inputsChanged);
    QVERIFY(desk.call("PersonRemove", "", added.message).ok);
    // The added person was never assigned, so no input had to be touched and inputsChanged must
    // stay silent.
    QCOMPARE(inputs.size(), 0);
    QVERIFY(desk.production().people.isEmpty());
}

void NewsFunctionsTest::photoFilesOfCallersOnTheNetwork_data()
{
    QTest::addColumn<QString>("file"); // %MEDIA%: the user's files, %CACHE%: the program's cache
    QTest::addColumn<bool>("taken"); // from a caller on the network without the password
    QTest::newRow("a picture of the user's") << "%MEDIA%/photo.png" << true;
    QTest::newRow("a missing picture") << "%MEDIA%/missing.png" << false;
    QTest::newRow("a text file") << "%MEDIA%/notes.nfo" << false;
    // The name passes as a picture but the content is text, so this row needs the content to be
    // checked, not just the name.
    QTest::newRow("a text file named as a picture") << "%MEDIA%/notes.png" << false;
    QTest::newRow("a picture of the program's cache") << "%CACHE%/pics/private.png" << false;
    // The same cached picture reached from the working directory. A check that compared the given
    // text with the cache folder's path would miss it; the path has to be resolved first.
    QTest::newRow("one of the cache by a relative path") << "%RELATIVE%" << false;
}

// A person's photo file, from a caller on the network without the password,
// is copied into the production (and so into the people library) only when
// it is a picture outside the program's folders: every other file answers
// as a missing one, nothing is copied, and a file not named as a picture is
// never opened. The operator's own PersonAdd takes every picture as before.
void NewsFunctionsTest::photoFilesOfCallersOnTheNetwork()
{
    QFETCH(QString, file);
    QFETCH(bool, taken);
    QTemporaryDir media;
    QVERIFY(media.isValid());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Makes sure that the cache folder is the temporary one before anything is written there.
    // Otherwise the test would put its files among those of the user running it.
    QVERIFY(cache.startsWith(cacheHome_.path()) && QDir().mkpath(cache + QStringLiteral("/pics")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(cache + QStringLiteral("/pics/private.png")));
    QVERIFY(picture.save(media.filePath(QStringLiteral("photo.png"))));
    for (const char* name : {"notes.nfo", "notes.png"}) {
        QFile text(media.filePath(QLatin1String(name)));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("private notes\n") > 0);
    }
    // The replacements change file itself. The person lambda below holds it by reference, so the
    // JSON it builds carries the finished path.
    file.replace(QLatin1String("%MEDIA%"), media.path())
        .replace(QLatin1String("%CACHE%"), cache)
        .replace(QLatin1String("%RELATIVE%"), QDir::current().relativeFilePath(cache + QStringLiteral("/pics/private.png")));

    Desk desk;
    const ProductionNews before = desk.production();
    // Built through QJsonDocument, so that characters in the path that JSON treats specially are
    // escaped.
    const auto person = [&file](const char* id) {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("id"), QLatin1String(id)},
                                                           {QStringLiteral("name"), QStringLiteral("E")},
                                                           {QStringLiteral("photoFile"), file}})
                                     .toJson(QJsonDocument::Compact));
    };
    // Goes to the engine's dispatch directly, because the call has to carry the mark of a caller
    // on the network and that caller's address.
    const auto fromNetwork = [&desk](const char* function, const QString& value) {
        FunctionCall call;
        call.function = QLatin1String(function);
        call.value = value;
        call.untrustedPeer = true;
        call.peer = QStringLiteral("192.0.2.50");
        return desk.engine.dispatch(call);
    };
    // Started once the files are in place, so that writing them does not show up among the files
    // opened.
    testing::FolderWatch watch(media.path());
    QVERIFY(watch.ok());
    const FunctionResult added = fromNetwork("PersonAdd", person("evil"));
    const FunctionResult updated = fromNetwork("PersonUpdate", person("kim"));
    // Taken before the operator's call further down, which may open the same file and would blur
    // the result.
    const QStringList opened = watch.take();
    if (taken) {
        QVERIFY2(added.ok, qPrintable(added.message));
        QVERIFY2(updated.ok, qPrintable(updated.message));
        QVERIFY(!desk.production().person(QStringLiteral("evil"))->photo.isEmpty());
        QVERIFY(!desk.production().person(QStringLiteral("kim"))->photo.isEmpty());
    } else {
        // Missing, unreadable as a picture or inside the program's folders: the answer is the same
        // text with the path as it was given, so a caller cannot tell from it which files exist.
        QCOMPARE(added.message, photoFileRefusal().arg(file));
        QCOMPARE(updated.message, photoFileRefusal().arg(file));
        // Neither call may leave anything: no person "evil", and kim unchanged, including her
        // name, which the update also carried.
        QCOMPARE(desk.production(), before);
    }
    // Applies to notes.nfo, the one row whose name is not that of a picture. For the .png names
    // the file may be opened, since its content has to be looked at.
    if (!platform::files::hasPictureName(file))
        QVERIFY2(!opened.contains(QFileInfo(file).fileName()), qPrintable(opened.join(u',')));

    // The operator's own call takes any picture, the program's own too.
    Desk own;
    const FunctionResult operators = own.call("PersonAdd", "", person("own"));
    // Worked out from the file name: photo.png and private.png are real pictures, while notes.png
    // holds text and missing.png does not exist, so even the operator is refused those two.
    const bool isPicture = file.endsWith(QLatin1String("photo.png")) || file.endsWith(QLatin1String("private.png"));
    QCOMPARE(operators.ok, isPicture);
    if (isPicture)
        QVERIFY(!own.production().person(QStringLiteral("own"))->photo.isEmpty());
    else
        QCOMPARE(operators.message, photoFileRefusal().arg(file));
}

// The people one device on the network gives are kept in the people
// library as files such callers leave, in that device's part: past it the
// device is refused with the reason, while another device and the
// operator add theirs; the production notes whose each person is.
void NewsFunctionsTest::callersPeopleCountAmongTheirFiles()
{
    // The counter is shared by the whole process, so the limits set here hold for other tests as
    // well until the reset at the end.
    platform::CallerWrites& writes = platform::CallerWrites::shared();
    // The overall limits stay as they are, while one device may now leave just 3 files, so the
    // loop below can use up its share.
    writes.reset(platform::CallerWrites::kMostFiles, platform::CallerWrites::kMostBytes, 3, 1'000'000);
    Desk desk;
    const auto add = [&desk](const QString& id, const QString& peer, bool untrusted = true) {
        FunctionCall call;
        call.function = QStringLiteral("PersonAdd");
        call.value = QStringLiteral("{\"id\":\"%1\",\"name\":\"E\"}").arg(id);
        call.untrustedPeer = untrusted;
        call.peer = peer;
        return desk.engine.dispatch(call);
    };
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("a%1").arg(i);
        QVERIFY(add(id, QStringLiteral("10.77.0.2")).ok);
        {
            // Marks this thread as working for the device while keep() runs, so the file is
            // counted as that device's. The object lives for this block only, and the next add
            // does not run under it.
            const platform::net::CallerOnThisThread caller(QStringLiteral("10.77.0.2"));
            QVERIFY(writes.keep(NewsArea::keptPersonKey(id), 0));
        }
    }
    // The fourth person is refused at the call itself. The device already has 3 files counted, so
    // its person must not enter the production only to fail later when the library is written.
    const FunctionResult refused = add(QStringLiteral("a3"), QStringLiteral("10.77.0.2"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("Person a3 cannot be kept in the people library: callers on the network "
                                             "may leave at most 200 files in one run, and one device at most 3 of "
                                             "them"));
    QVERIFY(!desk.production().person(QStringLiteral("a3")));
    // The share belongs to one device: another address still has its own.
    QVERIFY(add(QStringLiteral("b0"), QStringLiteral("10.77.0.30")).ok);
    // The operator's call is not marked as coming from the network, so it is not held to the limit
    // and, as checked below, its person is not listed under any device.
    QVERIFY(add(QStringLiteral("mine"), QStringLiteral("127.0.0.1"), false).ok);
    const NewsArea* area = newsAreaOf(desk.engine);
    // Maps a person's id to the address of the device that gave it.
    QCOMPARE(area->callersPeople().value(QStringLiteral("a0")), QStringLiteral("10.77.0.2"));
    QCOMPARE(area->callersPeople().value(QStringLiteral("b0")), QStringLiteral("10.77.0.30"));
    QVERIFY(!area->callersPeople().contains(QStringLiteral("mine")));
    // Restores the usual limits and forgets what was counted, so that later tests start afresh.
    writes.reset();
}

void NewsFunctionsTest::sources()
{
    Desk desk;
    QVERIFY(desk.call("SourceSet", "A", R"({"kind":"footage","provider":"ZBC","date":"2024-03-05"})").ok);
    // A reference into the input itself, used for the rest of the test. It follows each call on A
    // and also lets the test add a mask by hand.
    SourceInfo& source = desk.item(desk.a).news.source;
    QCOMPARE(source.kind, SourceKind::Footage);
    QCOMPARE(source.provider, QStringLiteral("ZBC"));
    // Keys not given keep their values; the preview input by default.
    QVERIFY(desk.call("SourceSet", "-1", R"({"date":"2026-01-14","dateStyle":"relative"})").ok);
    QCOMPARE(source.provider, QStringLiteral("ZBC"));
    QCOMPARE(source.dateStyle, DateStyle::Relative);
    QVERIFY(desk.call("SourceSet", "", R"({"provider":"KTV"})").ok);
    QCOMPARE(desk.item(desk.b).news.source.provider, QStringLiteral("KTV"));
    // "clear" starts from an empty label.
    QVERIFY(desk.call("SourceSet", "A", R"({"clear":true,"kind":"cctv"})").ok);
    QCOMPARE(source.kind, SourceKind::Cctv);
    QVERIFY(source.provider.isEmpty());
    // The masks go with SourceClear.
    source.masks.append(SourceMask());
    QVERIFY(desk.call("SourceClear", "1").ok);
    // Compared with a newly built SourceInfo, so a field that SourceClear forgot, such as the mask
    // added above, would show.
    QCOMPARE(source, SourceInfo());
    // An AI source cannot be cleared, but SourceSet still changes it.
    QVERIFY(!desk.call("SourceClear", "C").ok);
    // Once the kind is no longer AI the label loses its protection, and the SourceClear that was
    // refused two calls earlier succeeds.
    QVERIFY(desk.call("SourceSet", "C", R"({"kind":"footage"})").ok);
    QCOMPARE(desk.item(desk.c).news.source.kind, SourceKind::Footage);
    QVERIFY(desk.call("SourceClear", "C").ok);
}

void NewsFunctionsTest::guidesAndDay()
{
    Desk desk;
    QVERIFY(desk.call("NewsGuides", "", "on").ok);
    QVERIFY(desk.production().guides);
    QVERIFY(desk.call("NewsGuides", "", "toggle").ok);
    QVERIFY(!desk.production().guides);
    // "1" has to switch the guides on first; they were off after the toggle, so "Off" would
    // otherwise prove nothing.
    QVERIFY(desk.call("NewsGuides", "", "1").ok);
    QVERIFY(desk.call("NewsGuides", "", "Off").ok);
    QVERIFY(!desk.production().guides);

    // Traced through: lower case and trimming give ticker, bug, ticker, an empty entry and
    // nametag. The repeat and the empty entry are dropped, and the rest keep the order in which
    // they first appeared.
    QVERIFY(desk.call("NewsGuidePlaceholders", "", "Ticker,BUG, ticker ,,nametag").ok);
    QCOMPARE(desk.production().guidePlaceholders, (QStringList{"ticker", "bug", "nametag"}));
    // One unknown name refuses the whole list, so the three stored names stay and "bug" alone does
    // not replace them.
    QVERIFY(!desk.call("NewsGuidePlaceholders", "", "bug,foo").ok);
    QCOMPARE(desk.production().guidePlaceholders.size(), 3);
    QVERIFY(desk.call("NewsGuidePlaceholders", "", "").ok);
    QVERIFY(desk.production().guidePlaceholders.isEmpty());

    QVERIFY(desk.call("NewsDate", "", " 2026-01-15 ").ok);
    QCOMPARE(desk.news().newsBroadcastDay(), QDate(2026, 1, 15));
    // A refused date keeps the day set before; it does not fall back to today.
    QVERIFY(!desk.call("NewsDate", "", "2026-02-30").ok);
    QCOMPARE(desk.news().newsBroadcastDay(), QDate(2026, 1, 15));
    // An empty Value clears the stored day instead of writing today's date into it.
    // newsBroadcastDay() then gives the current date, so it will follow the calendar past
    // midnight.
    QVERIFY(desk.call("NewsDate", "", "").ok);
    QVERIFY(!desk.news().runtime().broadcastDay.isValid());
    QCOMPARE(desk.news().newsBroadcastDay(), QDate::currentDate());
}

void NewsFunctionsTest::settings()
{
    Desk desk;
    QVERIFY(desk.call("NewsSettings", "", R"({"typography":false,"people":[]})").ok);
    QVERIFY(!desk.production().typography);
    QCOMPARE(desk.production().people.size(), 1); // people change only through the person functions
    QVERIFY(desk.call("NewsSettings", "", R"({"theme":{"id":"zevo.white"},"safeProfile":"broadcast"})").ok);
    QCOMPARE(desk.production().themeId, QStringLiteral("zevo.white"));
    QCOMPARE(desk.production().safeProfile, SafeProfile::Broadcast);
    // A refusal is all or nothing.
    const ProductionNews before = desk.production();
    // The typography value is valid and would change something, but the bad profile beside it
    // refuses the whole object. A function that stored keys one by one would fail the comparison
    // below.
    QVERIFY(!desk.call("NewsSettings", "", R"({"typography":true,"safeProfile":"tv"})").ok);
    QCOMPARE(desk.production(), before);
    // Sending the current settings back changes nothing.
    const QString current = QString::fromUtf8(
        QJsonDocument(productionToJson(desk.production(), true)).toJson(QJsonDocument::Compact));
    // The spy starts after the earlier changes, so any signal it counts comes from sending the
    // settings back. Silence here requires that what productionToJson writes is read back to the
    // same values.
    QSignalSpy changed(&desk.news(), &NewsArea::newsChanged);
    QVERIFY(desk.call("NewsSettings", "", current).ok);
    QCOMPARE(changed.size(), 0);
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included at
// the end of this same file.
QTEST_MAIN(NewsFunctionsTest)
#include "tst_newsfunctions.moc"
