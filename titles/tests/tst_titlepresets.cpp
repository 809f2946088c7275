// The whole-title functions through the engine: title presets (add, select,
// next and previous without wrapping, remove, clear) and the import row
// reader, guests over a fixture people list (numbers, ids, next and previous,
// a title without a name field, no people, each guest's own photo in the
// photo field), pausing the redraw (seen in the title source's picture),
// TitleBeginAnimation and TitleReload.
#include "i18n/languages.h"
#include "news/core/newsarea.h"
#include "render/mediacache.h"
#include "titles/tests/titlesrig.h"
#include "titles/titlepresets.h"
#include "titles/titlesource.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using test::TitlesRig;

namespace {

// Calls the title functions by name through an engine, with input and value passed as strings,
// then reads the title's stored data or picture to see what changed. Apart from the CSV row
// reader, which is called directly, a test builds a rig, adds a title from a small JSON template
// and compares its fields, presets and indexes. A preset is a row of strings in the order of the
// title's fields, so imported rows depend on that order. Guest tests write people straight into
// the news area's production. The areas must be installed before a rig is built, and the test that
// swaps them puts them back.
const QByteArray kPresetTitle = R"({"id":"presets","elements":[
    {"type":"rect","field":"Bg.Fill","fill":"#ff0000"},
    {"type":"text","field":"Headline.Text","text":"Hello"},
    {"type":"text","field":"Clock.Text","countdown":"00:01:00"}]})";

// Has one text field for each of the name, affiliation and title that person() sets, and no image
// field, so it also serves as the name tag without a photo.
const QByteArray kNameTitle = R"({"id":"name","elements":[
    {"type":"text","field":"Name.Text","text":"Name"},
    {"type":"text","field":"Affiliation.Text","text":"Org"},
    {"type":"text","field":"Title.Text","text":"Role"}]})";

// Leaves the photo unset; a test that needs one assigns it to the returned person afterwards.
news::Person person(const QString& id, const QString& name, const QString& affiliation, const QString& title)
{
    news::Person p;
    p.id = id;
    p.name = name;
    p.affiliation = affiliation;
    p.title = title;
    return p;
}

// Titles with the news area beside them, which keeps the people.
struct GuestRig : TitlesRig {
    // A member initialiser runs after the TitlesRig base is built and before the constructor body,
    // so the title already exists when the body puts it in preview. It is the first input, which
    // calls may also name as "1".
    QUuid title = addTitle(templateFile(QStringLiteral("name.json"), kNameTitle));
    // The people are written directly into the production, not added by PersonAdd. This needs the
    // news area to be installed, because the result of newsAreaOf is used without a check.
    GuestRig(int count = 3)
    {
        // The digit in each id equals the person's position, so guest number 1 and id p1 mean the
        // same person.
        QList<news::Person> people{person("p0", "Kim", "KBS", "Anchor"), person("p1", "Lee", "MBC", "Reporter"),
                                   person("p2", "Park", "SBS", "Editor")};
        // Keeps the first count people: 3 gives the whole list, 0 an empty one for the messages
        // about a production without people.
        news::newsAreaOf(engine)->mutableProduction().people = people.mid(0, count);
        // Guest calls that pass an empty input rely on this title being the one in preview.
        state().preview = title;
    }
    QString text(const QString& name) { return field(title, name).text; }
    // Joins the three fields so that one comparison covers them all, as in "Kim/KBS/Anchor"; a
    // field left behind from another guest shows up at once.
    QString shown() { return text("Name.Text") + "/" + text("Affiliation.Text") + "/" + text("Title.Text"); }
};

// Hands over factories, not finished areas: they are run later with an area context. A rig built
// before this call would not have the news area that GuestRig needs.
void installTitlesAndNews()
{
    installAreas({[](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<titles::TitlesArea>(c); },
                  [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<news::NewsArea>(c); }});
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row.
class TitlePresetsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the rigs built below find both
    // areas.
    void initTestCase() { installTitlesAndNews(); }
    void addAndSelect();
    void applyingSkipsCountdownsAndShortRows();
    void nextAndPreviousDoNotWrap();
    void removeAndClear();
    void aTitleWithoutPresets_data();
    void aTitleWithoutPresets();
    void csvRows_data();
    void csvRows();
    void import();
    void picturesOfACallerOnTheNetwork_data();
    void picturesOfACallerOnTheNetwork();
    void guests_data();
    void guests();
    void guestFailuresChangeNothing();
    void guestSwitchesOffACountdown();
    void eachGuestBringsTheirPhoto();
    void noNewsArea();
    void pauseKeepsThePicture();
    void beginAnimation();
    void reload();
};

// Adding a preset records the present field values and makes the new preset current; selecting one
// writes the values back.
void TitlePresetsTest::addAndSelect()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p1.json"), kPresetTitle));
    QVERIFY(rig.call(QStringLiteral("TitlePresetAdd"), QStringLiteral("1")).ok);
    // This reference points into the engine's state and is read before the next call; the later
    // checks look the item up again.
    const TitleData& data = rig.item(key).titleData;
    // The row follows the field order, not the order of the template's elements: headline, clock,
    // fill. The countdown's text is recorded as empty, and the colour is written with its alpha
    // first, so #ff0000 becomes #ffff0000.
    QCOMPARE(data.presets, QList<QStringList>{QStringList({"Hello", "", "#ffff0000"})});
    QCOMPARE(data.presetIndex, 0);

    // Both the text and the colour are changed, so selecting preset 0 later has to bring back two
    // values of different kinds.
    rig.field(key, QStringLiteral("Headline.Text")).text = QStringLiteral("Other");
    rig.field(key, QStringLiteral("Bg.Fill")).colour = Qt::blue;
    QVERIFY(rig.call(QStringLiteral("TitlePresetAdd"), QStringLiteral("1")).ok);
    QCOMPARE(rig.item(key).titleData.presetIndex, 1);
    // Blanks around the number are ignored: " 0 " selects preset 0.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral(" 0 ")).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Headline.Text")).text, QStringLiteral("Hello"));
    QCOMPARE(rig.field(key, QStringLiteral("Bg.Fill")).colour, QColor(Qt::red));
    QCOMPARE(rig.item(key).titleData.presetIndex, 0);
    // With two presets the range is 0-1. The number one past the end, a negative one, a word and
    // an empty value all get the same answer.
    for (const char* bad : {"2", "-1", "x", ""}) {
        QCOMPARE(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QLatin1String(bad)).message,
                 QStringLiteral("Value must be a title preset number 0-1."));
    }
}

// Values go to fields by position. A value without a field is ignored, a field without a value
// keeps what it has, and a field run by a countdown is passed over.
void TitlePresetsTest::applyingSkipsCountdownsAndShortRows()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p2.json"), kPresetTitle));
    // The tick lets the countdown write its text, turning the minute of 00:01:00 into "01:00".
    // Without it there would be no countdown text to compare after the preset is applied.
    rig.tickAt(0);
    QCOMPARE(rig.field(key, QStringLiteral("Clock.Text")).text, QStringLiteral("01:00"));
    // Field order: Headline.Text, Clock.Text, Bg.Fill.
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("A,B,#ff00ff00,extra\nC")).ok);
    // Row 0 is A, B, #ff00ff00, extra: A goes to the headline, B is dropped because a countdown
    // owns the clock, the colour becomes opaque green, and extra has no fourth field to go to.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Headline.Text")).text, QStringLiteral("A"));
    QCOMPARE(rig.field(key, QStringLiteral("Clock.Text")).text, QStringLiteral("01:00")); // a countdown runs it
    QCOMPARE(rig.field(key, QStringLiteral("Bg.Fill")).colour, QColor(0, 255, 0));
    // Row 1 holds the single value C, so the headline changes and the green fill from row 0 stays.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("1")).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Headline.Text")).text, QStringLiteral("C"));
    QCOMPARE(rig.field(key, QStringLiteral("Bg.Fill")).colour, QColor(0, 255, 0)); // beyond the row: kept
    // An unreadable colour is passed over silently.
    rig.item(key).titleData.presets[1] = QStringList{"D", "", "nocolour"};
    // The colour test expects success as well as an unchanged fill: one bad value does not make
    // the whole selection fail.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("1")).ok);
    QCOMPARE(rig.field(key, QStringLiteral("Bg.Fill")).colour, QColor(0, 255, 0));
}

// An index of -1 means that no preset is current. Stepping past either end still succeeds and
// stays on the end preset.
void TitlePresetsTest::nextAndPreviousDoNotWrap()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p3.json"), kPresetTitle));
    QVERIFY(rig.call(QStringLiteral("NextTitlePreset"), QStringLiteral("1")).ok); // no presets: nothing
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("one\ntwo")).ok);
    // Importing adds rows but selects none of them, so the first Next below starts from -1.
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
    QString seen;
    // Traced from -1: Next gives 0 (one), then 1 (two), then stays at 1; Previous gives 0 (one)
    // and stays there twice.
    for (const char* step : {"Next", "Next", "Next", "Previous", "Previous", "Previous"}) {
        QVERIFY(rig.call(QLatin1String(step) + QStringLiteral("TitlePreset"), QStringLiteral("1")).ok);
        seen += rig.field(key, QStringLiteral("Headline.Text")).text + QLatin1Char(' ');
    }
    QCOMPARE(seen, QStringLiteral("one two two one one one "));
    QCOMPARE(rig.item(key).titleData.presetIndex, 0);
}

// Removing a preset changes the list and the current index but leaves the title's fields alone.
void TitlePresetsTest::removeAndClear()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p4.json"), kPresetTitle));
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("a\nb\nc")).ok);
    // Makes "c", the last of three, current, so that removing it has to move the index.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("2")).ok);
    QCOMPARE(rig.call(QStringLiteral("TitlePresetRemove"), QStringLiteral("1"), QStringLiteral("3")).message,
             QStringLiteral("Value must be a title preset number from 0."));
    // Removing the current and last preset makes the one before it current.
    QVERIFY(rig.call(QStringLiteral("TitlePresetRemove"), QStringLiteral("1"), QStringLiteral("2")).ok);
    QCOMPARE(rig.item(key).titleData.presetIndex, 1);
    QCOMPARE(rig.field(key, QStringLiteral("Headline.Text")).text, QStringLiteral("c")); // fields untouched
    // The current index is 1, which is "b". Removing the row before it moves the index down to 0,
    // so "b" stays current.
    QVERIFY(rig.call(QStringLiteral("TitlePresetRemove"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QCOMPARE(rig.item(key).titleData.presets, QList<QStringList>{QStringList{"b"}});
    QCOMPARE(rig.item(key).titleData.presetIndex, 0);
    // The only row left goes, and the index falls back to -1 because there is nothing to be
    // current.
    QVERIFY(rig.call(QStringLiteral("TitlePresetRemove"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("x\ny")).ok);
    // Moves the index to 1 first, so the check after the clear proves that the index is reset
    // along with the list.
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("1")).ok);
    QVERIFY(rig.call(QStringLiteral("TitlePresetClear"), QStringLiteral("1")).ok);
    QVERIFY(rig.item(key).titleData.presets.isEmpty());
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
}

// Pairs a readable number with an unreadable value for both functions: the missing presets are
// reported before the value is looked at.
void TitlePresetsTest::aTitleWithoutPresets_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::newRow("select 0") << "SelectTitlePreset" << "0";
    QTest::newRow("select, no number") << "SelectTitlePreset" << "x";
    QTest::newRow("remove 0") << "TitlePresetRemove" << "0";
    QTest::newRow("remove, no number") << "TitlePresetRemove" << "";
}

// A preset number asked of a title without presets (none yet, or all
// removed) is answered with a sentence, in the interface language, not a
// range of no numbers.
void TitlePresetsTest::aTitleWithoutPresets()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p5.json"), kPresetTitle));
    // Asked before any preset exists and with Korean as the interface language.
    const FunctionResult none = rig.call(function, QStringLiteral("1"), value);
    QVERIFY(!none.ok);
    QCOMPARE(none.message, QStringLiteral("이 타이틀에는 프리셋이 없습니다."));
    // Adding and removing one preset empties a list that was once filled, the second way for a
    // title to have none.
    QVERIFY(rig.call(QStringLiteral("TitlePresetAdd"), QStringLiteral("1")).ok);
    QVERIFY(rig.call(QStringLiteral("TitlePresetRemove"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QVERIFY(i18n::install(QStringLiteral("en")));
    // A failed check returns from the function early, so a scope guard puts Korean back. The next
    // data row begins by expecting the Korean sentence.
    const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
    const FunctionResult removed = rig.call(function, QStringLiteral("1"), value);
    QVERIFY(!removed.ok);
    QCOMPARE(removed.message, QStringLiteral("This title has no presets."));
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
}

// A double quote switches quoting on or off wherever it stands, and a comma inside quotes is text.
// A doubled quote within quotes gives one quote character.
void TitlePresetsTest::csvRows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("quotes and commas") << R"(a,"b,c","d""e")" << QStringList{"a", "b,c", "d\"e"};
    // A trailing comma opens one more value, so "a," is two values, the second empty.
    QTest::newRow("empty last value") << "a," << QStringList{"a", ""};
    QTest::newRow("one value") << "x" << QStringList{"x"};
    QTest::newRow("blanks kept") << "a , b" << QStringList{"a ", " b"};
    // In ab"c,d"e the first quote starts quoting after ab, the comma is taken as text, and the
    // second quote ends it, giving the single value abc,de.
    QTest::newRow("quote inside a value") << R"(ab"c,d"e)" << QStringList{"abc,de"};
    QTest::newRow("empty quoted") << R"("",x)" << QStringList{"", "x"};
}

void TitlePresetsTest::csvRows()
{
    QFETCH(QString, line);
    QTEST(titles::readCsvRow(line), "values");
}

// Import splits the value into records, trims each one and adds its row to the presets already
// there.
void TitlePresetsTest::import()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("p5.json"), kPresetTitle));
    // Splits into "  a,b ", an empty line and " c". The empty line is skipped and the outer blanks
    // are trimmed by the import, since the row reader itself keeps blanks.
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("  a,b \r\n\n c\r\n")).ok);
    QCOMPARE(rig.item(key).titleData.presets, (QList<QStringList>{{"a", "b"}, {"c"}}));
    QCOMPARE(rig.item(key).titleData.presetIndex, -1);
    // A copy, not a reference, so the comparison after the refused import sees the data as it was
    // before.
    const TitleData before = rig.item(key).titleData;
    QCOMPARE(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral("\n\n")).message,
             QStringLiteral("Value must hold at least one CSV line."));
    QCOMPARE(rig.item(key).titleData, before);
    // A record of white space only is a preset of one empty text; a line
    // feed inside double quotes belongs to the value.
    QVERIFY(rig.call(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), QStringLiteral(" \n\r\n\"x\ny\",z")).ok);
    // Skips the two rows of the first import, which are still there because importing adds to the
    // list.
    QCOMPARE(rig.item(key).titleData.presets.mid(2),
             (QList<QStringList>{{""}, {""}, {"x\ny", "z"}}));
    // Not a title.
    const QUuid colour = rig.add(QStringLiteral("Colour"), InputType::Colour);
    // An input can be named by its id as well as by its number; the message still gives the
    // number, here 2 for the second input added.
    QCOMPARE(rig.call(QStringLiteral("TitlePresetClear"), colour.toString()).message,
             QStringLiteral("Input 2 is not a title."));
}

// The names between percent signs are filled in by the test, because its temporary folders do not
// exist until it runs.
void TitlePresetsTest::picturesOfACallerOnTheNetwork_data()
{
    // Where the value goes (a picture or a text field), what it is, who
    // imports it; the refusal, empty when the preset is taken.
    QTest::addColumn<bool>("toPicture");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fromNetwork");
    QTest::addColumn<QString>("refusal");
    // The %1 is kept open here and receives the final path in the test.
    const QString notFound = QStringLiteral("Image file not found: %1");
    QTest::newRow("a picture of the user's") << true << "%USER%" << true << QString();
    QTest::newRow("a file of the program's own") << true << "%PROGRAM%" << true << notFound;
    // Starts inside the user's folder and climbs out to the program's file, so a check of the
    // path's beginning alone would take it.
    QTest::newRow("a file of the program's own, climbing")
        << true << "%USERFOLDER%/../%PROGRAMREL%" << true << notFound;
    QTest::newRow("a folder") << true << "%USERFOLDER%" << true << notFound;
    QTest::newRow("a device") << true << "/dev/zero" << true << notFound;
    QTest::newRow("a web address, held where it is fetched") << true << "https://pictures.example/a.png" << true
                                                             << QString();
    // The same path that a picture field refuses is taken for a text field, where it is plain
    // words to show.
    QTest::newRow("a program's path as a text") << false << "%PROGRAM%" << true << QString();
    QTest::newRow("a file of the program's own, from this computer") << true << "%PROGRAM%" << false << QString();
}

// A caller on the network without the password names in a title preset's
// picture only the files SetImage takes from it: whoever selects the
// preset later puts the file in the picture field.
void TitlePresetsTest::picturesOfACallerOnTheNetwork()
{
    QFETCH(bool, toPicture);
    QFETCH(QString, value);
    QFETCH(bool, fromNetwork);
    QFETCH(QString, refusal);
    // Two separate folders: data takes the place of the program's data folder, user holds a file
    // outside it.
    QTemporaryDir data;
    QTemporaryDir user;
    QVERIFY(data.isValid() && user.isValid());
    // The program's data folder is the test's while it runs.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Must be set before QStandardPaths is asked for the location below, which is derived from
    // this variable.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Restores the environment on every way out, including a failed check. A variable that was
    // empty before is removed.
    const auto restore = qScopeGuard([&dataHome] {
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    });
    const QString programFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Checks that the redirection has taken effect before anything is created; otherwise the test
    // would write into the real data folder.
    QVERIFY(programFolder.startsWith(data.path()) && QDir().mkpath(programFolder));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString programFile = programFolder + QStringLiteral("/held.png");
    const QString userFile = user.filePath(QStringLiteral("mine.png"));
    QVERIFY(picture.save(programFile) && picture.save(userFile));
    value.replace(QLatin1String("%USERFOLDER%"), user.path());
    // The row already writes one "../" after the user folder, so mid(3) drops the one
    // relativeFilePath begins with. With /tmp/u and /tmp/d/held.png the relative path is
    // ../d/held.png, and the value becomes /tmp/u/../d/held.png.
    value.replace(QLatin1String("%PROGRAMREL%"), QDir(user.path()).relativeFilePath(programFile).mid(3));
    value.replace(QLatin1String("%PROGRAM%"), programFile);
    value.replace(QLatin1String("%USER%"), userFile);
    // Comes after the replacements so that the expected message quotes the real path.
    refusal = refusal.arg(value);

    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("pictures.json"), R"({"id":"pictures","elements":[
        {"type":"text","field":"Headline.Text","text":"Hello"},
        {"type":"image","field":"Logo.Source","rect":[0,0,1920,1080]}]})"));
    const QList<TitleField>& fields = rig.item(key).titleData.fields;
    QStringList row;
    qsizetype at = -1;
    // Builds a row with one place per field and the value in the first field of the wanted kind,
    // so the test does not depend on where the title puts its image field.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const bool picked = (fields.at(i).kind == TitleFieldKind::Image) == toPicture && at < 0;
        // The quotes keep a comma in a path from splitting the value in two.
        row.append(picked ? QStringLiteral("\"%1\"").arg(value) : QString());
        if (picked)
            at = i;
    }
    QVERIFY(at >= 0);
    const QString name = fields.at(at).name;
    // The call is put together by hand so that untrustedPeer and peer can be set.
    FunctionCall import;
    import.function = QStringLiteral("TitlePresetImport");
    import.input = QStringLiteral("1");
    import.value = row.join(u',');
    import.untrustedPeer = fromNetwork;
    import.peer = fromNetwork ? QStringLiteral("192.0.2.50") : QString();
    const FunctionResult imported = rig.engine.dispatch(import);
    // A refused import must leave no preset behind, not even one with an empty picture.
    if (!refusal.isEmpty()) {
        QCOMPARE(imported.message, refusal);
        QVERIFY(rig.item(key).titleData.presets.isEmpty());
        return;
    }
    QVERIFY2(imported.ok, qPrintable(imported.message));
    QVERIFY(rig.call(QStringLiteral("SelectTitlePreset"), QStringLiteral("1"), QStringLiteral("0")).ok);
    // The value has to reach the field exactly as it was given, without the quotes of the CSV row.
    QCOMPARE(rig.field(key, name).text, value);
}

// Unlike the presets, stepping through guests wraps round at both ends.
void TitlePresetsTest::guests_data()
{
    // Steps of function=value, then what the title shows and its guest.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("guest");
    QTest::newRow("by number") << "TitleGuestSelect=1" << "Lee/MBC/Reporter" << "p1";
    QTest::newRow("by id") << "TitleGuestSelect= p2 " << "Park/SBS/Editor" << "p2";
    // The guest id is emptied while the name, affiliation and title of the last guest stay on the
    // title.
    QTest::newRow("empty clears the guest only") << "TitleGuestSelect=0;TitleGuestSelect=" << "Kim/KBS/Anchor" << "";
    QTest::newRow("next without a guest: the first") << "TitleGuestNext" << "Kim/KBS/Anchor" << "p0";
    QTest::newRow("previous without a guest: the last") << "TitleGuestPrevious" << "Park/SBS/Editor" << "p2";
    QTest::newRow("next after the last: the first") << "TitleGuestSelect=2;TitleGuestNext" << "Kim/KBS/Anchor" << "p0";
    QTest::newRow("previous before the first: the last") << "TitleGuestSelect=0;TitleGuestPrevious"
                                                         << "Park/SBS/Editor" << "p2";
    QTest::newRow("next steps on") << "TitleGuestSelect=0;TitleGuestNext;TitleGuestNext" << "Park/SBS/Editor" << "p2";
    QTest::newRow("a guest no longer listed: next gives the first")
        << "TitleGuestSelect=1;@gone;TitleGuestNext" << "Kim/KBS/Anchor" << "p0";
}

// Plays the steps in order on one rig, then compares what the title shows and the guest id it has
// stored.
void TitlePresetsTest::guests()
{
    QFETCH(QString, steps);
    GuestRig rig;
    for (const QString& step : steps.split(QLatin1Char(';'))) {
        // Not a function call: it stores an id that nobody in the list has, as if the guest had
        // since been removed.
        if (step == QLatin1String("@gone")) {
            rig.item(rig.title).titleData.guest = QStringLiteral("someone-else");
            continue;
        }
        // value(1) gives an empty string when the step has no equals sign, so "TitleGuestNext" is
        // called with an empty value.
        const QStringList call = step.split(QLatin1Char('='));
        const FunctionResult result = rig.call(call.at(0), QString(), call.value(1));
        QVERIFY2(result.ok, qPrintable(result.message));
    }
    QTEST(rig.shown(), "shown");
    QTEST(rig.item(rig.title).titleData.guest, "guest");
}

// Each refusal is checked by its message, and the title's data is compared with a copy taken
// beforehand.
void TitlePresetsTest::guestFailuresChangeNothing()
{
    GuestRig rig;
    const TitleData before = rig.item(rig.title).titleData;
    QCOMPARE(rig.call(QStringLiteral("TitleGuestSelect"), QString(), QStringLiteral("3")).message,
             QStringLiteral("Value must be a guest number 0-2 or a person id."));
    // -1 is read as a number out of range, so it gets the range message, while zz below is taken
    // for an id.
    QCOMPARE(rig.call(QStringLiteral("TitleGuestSelect"), QString(), QStringLiteral("-1")).message,
             QStringLiteral("Value must be a guest number 0-2 or a person id."));
    QCOMPARE(rig.call(QStringLiteral("TitleGuestSelect"), QString(), QStringLiteral("zz")).message,
             QStringLiteral("No person with id zz in this production (PersonAdd first)."));
    QCOMPARE(rig.item(rig.title).titleData, before);

    // A title without a name field.
    const QUuid plain = rig.addTitle(rig.templateFile(QStringLiteral("plain.json"), R"({"id":"plain","elements":[
        {"type":"text","field":"Headline.Text","text":"x"}]})"));
    const TitleData plainBefore = rig.item(plain).titleData;
    for (const char* function : {"TitleGuestNext", "TitleGuestPrevious"}) {
        QCOMPARE(rig.call(QLatin1String(function), QStringLiteral("2")).message,
                 QStringLiteral("Title 2 has no name field (Name.Text) a guest can fill."));
    }
    // p1 is in the list, so the refusal here comes from the title and not from the person.
    QCOMPARE(rig.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("2"), QStringLiteral("p1")).message,
             QStringLiteral("Title 2 has no name field (Name.Text) a guest can fill."));
    QCOMPARE(rig.item(plain).titleData, plainBefore);

    // No people.
    GuestRig empty(0);
    const QString none = QStringLiteral("This production has no people yet (the people list, PersonAdd).");
    QCOMPARE(empty.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("1"), QStringLiteral("0")).message, none);
    QCOMPARE(empty.call(QStringLiteral("TitleGuestNext"), QStringLiteral("1")).message, none);
    QCOMPARE(empty.call(QStringLiteral("TitleGuestPrevious"), QStringLiteral("1")).message, none);
}

// Choosing a guest has to end a countdown on the name field, or the countdown would write its time
// over the name.
void TitlePresetsTest::guestSwitchesOffACountdown()
{
    GuestRig rig;
    TitleField& name = rig.field(rig.title, QStringLiteral("Name.Text"));
    name.countdown.enabled = true;
    name.countdown.duration = 5000;
    QVERIFY(rig.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("1"), QStringLiteral("p0")).ok);
    // Comparing with a default state shows that the 5000 duration is cleared too, not just the
    // enabled flag.
    QCOMPARE(rig.field(rig.title, QStringLiteral("Name.Text")).countdown, CountdownState());
    QCOMPARE(rig.text(QStringLiteral("Name.Text")), QStringLiteral("Kim"));
    // A template without an affiliation fills Title.Text with the display text.
    const QUuid role = rig.addTitle(rig.templateFile(QStringLiteral("role.json"), R"({"id":"role","elements":[
        {"type":"text","field":"Name.Text"},{"type":"text","field":"Title.Text"}]})"));
    QVERIFY(rig.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("2"), QStringLiteral("p1")).ok);
    // The expected text comes from the same displayText() method, so this test settles which text
    // is used, not how it is formatted.
    QCOMPARE(rig.field(role, QStringLiteral("Title.Text")).text, person("p1", "Lee", "MBC", "Reporter").displayText());
}

// A name tag with a photo: the person chosen puts their own photo into the
// photo field, stepping on puts the next person's (replacing one put in by
// hand), and a person without a photo leaves the field empty rather than
// with the face before. Each photo becomes one file, named by its bytes.
void TitlePresetsTest::eachGuestBringsTheirPhoto()
{
    // The program's data folder, where the photos' files go, is the test's.
    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // Set before the photo folder's path is worked out below, since that path follows this
    // variable.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const auto restore = qScopeGuard([&dataHome] {
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    });
    const QDir photos(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                      + QStringLiteral("/guest-photos"));
    // Makes sure the folder lies inside the temporary one before a guest is chosen and a photo
    // file is written.
    QVERIFY(photos.path().startsWith(data.path()));
    // Encodes a plain square in memory and returns the encoded bytes, which are later compared
    // with the contents of the file the title points to.
    const auto photo = [](Qt::GlobalColor colour, const char* format) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    TitlesRig rig;
    QList<news::Person> people{person("p0", "Kim", "KBS", "Anchor"), person("p1", "Park", "SBS", "Editor"),
                               person("p2", "Lee", "MBC", "Reporter")};
    people[0].photo = photo(Qt::red, "PNG");
    // A second format, so the file's extension has to follow the photo: .png for Kim, .jpg for
    // Park.
    people[1].photo = photo(Qt::blue, "JPEG");
    news::newsAreaOf(rig.engine)->mutableProduction().people = people;
    const QUuid tag = rig.addTitle(rig.templateFile(QStringLiteral("photo.json"), R"({"id":"photo","elements":[
        {"type":"image","field":"Photo.Source","rect":[0,0,100,100]},
        {"type":"text","field":"Name.Text","text":"Name"},
        {"type":"text","field":"Title.Text","text":"Role"}]})"));
    const QString byHand = rig.templateFile(QStringLiteral("hand.png"), photo(Qt::green, "PNG"));
    // Reads the file through the path now in the field. A missing file gives empty bytes, which
    // match neither photo.
    const auto shownPhoto = [&] {
        QFile file(rig.field(tag, QStringLiteral("Photo.Source")).text);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    QVERIFY(rig.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("1"), QStringLiteral("0")).ok);
    QCOMPARE(rig.field(tag, QStringLiteral("Name.Text")).text, QStringLiteral("Kim"));
    // Equal byte for byte, so the photo is stored as it was received and not encoded again.
    QCOMPARE(shownPhoto(), people[0].photo);
    const QString kimFile = rig.field(tag, QStringLiteral("Photo.Source")).text;
    QVERIFY2(kimFile.endsWith(QLatin1String(".png")), qPrintable(kimFile));

    // Puts another picture in by hand, so the next step has to replace a file that did not come
    // from a guest.
    QVERIFY(rig.call(QStringLiteral("SetImage"), QStringLiteral("1"), byHand, QStringLiteral("Photo.Source")).ok);
    QVERIFY(rig.call(QStringLiteral("TitleGuestNext"), QStringLiteral("1")).ok);
    QCOMPARE(rig.field(tag, QStringLiteral("Name.Text")).text, QStringLiteral("Park"));
    QCOMPARE(shownPhoto(), people[1].photo);
    QVERIFY(rig.field(tag, QStringLiteral("Photo.Source")).text.endsWith(QLatin1String(".jpg")));

    // No photo: the placeholder, not Park's face.
    QVERIFY(rig.call(QStringLiteral("TitleGuestNext"), QStringLiteral("1")).ok);
    QCOMPARE(rig.field(tag, QStringLiteral("Name.Text")).text, QStringLiteral("Lee"));
    QCOMPARE(rig.field(tag, QStringLiteral("Photo.Source")).text, QString());

    // Kim again: the same file, not a second copy.
    QVERIFY(rig.call(QStringLiteral("TitleGuestNext"), QStringLiteral("1")).ok);
    QCOMPARE(rig.field(tag, QStringLiteral("Photo.Source")).text, kimFile);
    QCOMPARE(QFileInfo(kimFile).absoluteDir(), photos);
    // Three selections brought a photo, but Kim's came twice, leaving one file for Kim and one for
    // Park. The picture set by hand lies outside this folder.
    QCOMPARE(photos.entryList(QDir::Files).size(), 2);

    // A name tag without a photo field keeps its fields as they were.
    const QUuid plain = rig.addTitle(rig.templateFile(QStringLiteral("nophoto.json"), kNameTitle));
    QVERIFY(rig.call(QStringLiteral("TitleGuestSelect"), QStringLiteral("2"), QStringLiteral("p1")).ok);
    QCOMPARE(rig.field(plain, QStringLiteral("Name.Text")).text, QStringLiteral("Park"));
    // Filling in a guest with a photo must not add an image field that the template lacks.
    for (const TitleField& field : rig.item(plain).titleData.fields)
        QVERIFY(field.kind != TitleFieldKind::Image);
}

// Without a news area the guest functions answer as they do for an empty people list.
void TitlePresetsTest::noNewsArea()
{
    // Replaces the installed areas before the rig is built; changing them afterwards would be too
    // late for its engine.
    test::installTitlesArea();
    TitlesRig rig;
    rig.addTitle(rig.templateFile(QStringLiteral("name2.json"), kNameTitle));
    QCOMPARE(rig.call(QStringLiteral("TitleGuestNext"), QStringLiteral("1")).message,
             QStringLiteral("This production has no people yet (the people list, PersonAdd)."));
    // Puts the news area back for the tests that run after this one.
    installTitlesAndNews();
}

// Pausing holds the picture while the stored colour may still change; resuming shows the latest
// colour without another call.
void TitlePresetsTest::pauseKeepsThePicture()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("bg.json"), R"({"id":"bg","elements":[
        {"type":"rect","field":"Bg.Fill","rect":[0,0,1920,1080],"fill":"#000000"}]})"));
    // Has the same shape as the 1920 by 1080 rectangle, which therefore fills the small picture,
    // middle included.
    const QSize size(64, 36);
    MediaCache cache(rig.engine, size);
    cache.sync();
    media::TitleSource source(rig.item(key), {&rig.engine, &cache, nullptr, size}, 30);
    // The order matters: pass the title's present state to the source, wait for its rendering to
    // finish, let the cache pick up the frame, then read it. Reading earlier could return the
    // frame before. Pixel 32, 18 is the middle of 64 by 36.
    auto centre = [&]() {
        source.update(rig.item(key));
        source.waitForRenders();
        cache.pollLiveFrames();
        return QColor(cache.frame(key).pixel(32, 18));
    };
    QVERIFY(rig.call(QStringLiteral("SetColor"), QStringLiteral("1"), QStringLiteral("#FF0000"),
                     QStringLiteral("Bg.Fill")).ok);
    // The template begins black, so red proves that changes reach the picture before the pause is
    // tested.
    QCOMPARE(centre(), QColor(255, 0, 0));
    QVERIFY(rig.call(QStringLiteral("PauseRender"), QStringLiteral("1")).ok);
    QVERIFY(rig.item(key).titleData.renderPaused);
    // Changes the colour while paused, this time without a field name and without the leading
    // hash, both of which are accepted.
    QVERIFY(rig.call(QStringLiteral("SetColor"), QStringLiteral("1"), QStringLiteral("0000ff")).ok);
    QCOMPARE(centre(), QColor(255, 0, 0));
    QVERIFY(rig.call(QStringLiteral("ResumeRender"), QStringLiteral("1")).ok);
    QVERIFY(!rig.item(key).titleData.renderPaused);
    QCOMPARE(centre(), QColor(0, 0, 255));
}

// The animation's length comes from the template's motion for the direction asked: 300 for in, 500
// for out.
void TitlePresetsTest::beginAnimation()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("anim.json"), R"({"id":"anim","elements":[
        {"type":"text","field":"A.Text","in":{"anim":"fade","ms":300},"out":{"anim":"fade","ms":500}}]})"));
    rig.clock->set(100);
    // The name is matched without regard to case or outer blanks.
    QVERIFY(rig.call(QStringLiteral("TitleBeginAnimation"), QStringLiteral("1"), QStringLiteral(" transitionout ")).ok);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::Out);
    QCOMPARE(rig.item(key).titleData.animDuration, 500);
    QCOMPARE(rig.item(key).titleData.animStart, 100);
    // Not started by an overlay: it ends with the title at rest and no channel touched.
    rig.state().overlays[0].key = key;
    rig.state().overlays[0].state = OverlayChannel::On;
    // Started at 100 and lasting 500, the animation is over at 600.
    rig.tickAt(600);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::None);
    QCOMPARE(rig.state().overlays[0].state, OverlayChannel::On);
    // Leaves a channel number behind from an earlier use; starting the animation by function has
    // to reset it to -1.
    rig.item(key).titleData.animChannel = 3;
    QVERIFY(rig.call(QStringLiteral("TitleBeginAnimation"), QStringLiteral("1"), QStringLiteral("TransitionIn")).ok);
    QCOMPARE(rig.item(key).titleData.anim, TitleAnim::In);
    QCOMPARE(rig.item(key).titleData.animDuration, 300);
    QCOMPARE(rig.item(key).titleData.animChannel, -1);
    // The refused name is quoted without its blanks but with its capital letter kept.
    QCOMPARE(rig.call(QStringLiteral("TitleBeginAnimation"), QStringLiteral("1"), QStringLiteral(" Bounce ")).message,
             QStringLiteral("This title has no animation Bounce (TransitionIn, TransitionOut)."));

    // A template without motions: success, nothing moves.
    const QUuid still = rig.addTitle(rig.templateFile(QStringLiteral("still.json"), R"({"id":"still","elements":[
        {"type":"text","field":"A.Text"}]})"));
    QVERIFY(rig.call(QStringLiteral("TitleBeginAnimation"), QStringLiteral("2"), QStringLiteral("TransitionIn")).ok);
    QCOMPARE(rig.item(still).titleData.anim, TitleAnim::None);
    QCOMPARE(rig.item(still).titleData.animDuration, 0);
}

// Reload keeps the fields that are there, with their values and order, and adds the template's
// missing ones at the end.
void TitlePresetsTest::reload()
{
    TitlesRig rig;
    const QUuid key = rig.addTitle(rig.templateFile(QStringLiteral("reload.json"), kPresetTitle));
    // An input from an older preset: one field missing, one the template no longer has.
    QList<TitleField>& fields = rig.item(key).titleData.fields;
    // The order is headline, clock, fill, so this removes the headline and makes the clock field
    // number 0 on the next line.
    fields.removeAt(0);
    fields[0].text = QStringLiteral("kept");
    TitleField old;
    old.name = QStringLiteral("Old.Text");
    fields.append(old);
    QVERIFY(rig.call(QStringLiteral("TitleReload"), QStringLiteral("1")).ok);
    QStringList names;
    for (const TitleField& f : rig.item(key).titleData.fields)
        names << f.name + QLatin1Char('=') + f.text;
    // The clock keeps its changed text, the field unknown to the template survives, and the
    // headline returns last with the template's own text.
    QCOMPARE(names, QStringList({"Clock.Text=kept", "Bg.Fill=", "Old.Text=", "Headline.Text=Hello"}));

    // Points the title at a file that was not written, so the reload has no template to read.
    rig.item(key).titleData.templateId = rig.dir.filePath(QStringLiteral("gone.json"));
    const FunctionResult result = rig.call(QStringLiteral("TitleReload"), QStringLiteral("1"));
    QVERIFY(!result.ok);
    // Checks just the beginning, because the rest of the message depends on the temporary folder.
    QVERIFY2(result.message.startsWith(QLatin1String("Title template not found: ")), qPrintable(result.message));
}

// Supplies main() and runs the class. The include after it is needed because a class with Q_OBJECT
// is declared in a source file, not in a header.
QTEST_MAIN(TitlePresetsTest)
#include "tst_titlepresets.moc"
