// The news settings of a production and of its inputs: the JSON readers
// (over the current value, all or nothing, invalid and repeated people
// dropped, a "photoFile" never opened), the process-wide defaults, the
// defaults file in the test's own data folder, both preset elements with the
// version rule, and a preset opened and saved again through the engine with
// its state-document elements.
#include "api/state/statexml.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "news/core/layout/layoutmodel.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/newsarea.h"
#include "news/core/newssettings.h"
#include "news/core/tests/newsareas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using namespace tolv::news;

namespace {

// Text that does not parse, or whose top level is not an object, comes back as an empty object. A
// mistyped literal in a test therefore reads like "{}" and raises no parse error here.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// QJsonObject keeps its keys sorted, so the text is the same on every run and can be compared with
// a literal whose keys are in alphabetical order.
QString compact(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// QVERIFY returns from the function it stands in. A failure here marks the test as failed, but the
// calling test goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the contents and not only that the call returned.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real picture that decodes. It serves both as a file on disk and as base64 in "photoData", so
// the two ways of giving a photo differ only in how the bytes arrive.
QByteArray pngPhoto()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The preset XML of data with the news area's section.
QString presetXml(const Engine& engine, const PresetData& data)
{
    // Sections are asked of the engine's areas and not named here, so the text carries whatever
    // the installed areas add. An area without a preset section gives null and is passed over.
    QList<const preset::Section*> sections;
    for (const Area* area : engine.areas()) {
        if (const preset::Section* section = area->presetSection())
            sections.append(section);
    }
    return QString::fromUtf8(preset::write(data, sections));
}

// The text from the first "<newsGraphics" to its end tag.
QString newsElement(const QString& xml, qsizetype from = 0)
{
    // Input elements and the production element share this tag name. The caller picks one by
    // starting the search at the right place, for instance at the input's title attribute; from 0
    // it finds the first in the document.
    const qsizetype start = xml.indexOf(QLatin1String("<newsGraphics"), from);
    const qsizetype end = xml.indexOf(QLatin1String("</newsGraphics>"), start);
    // 15 is the length of "</newsGraphics>", so the end tag is part of the result and the text can
    // be used as it is to replace the whole element. A missing start or end tag gives a null
    // string.
    return start < 0 || end < 0 ? QString() : xml.mid(start, end + 15 - start);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a slot with a "_data" partner once
// for each row. All of them share one process, and with it the process-wide defaults and the
// defaults file, so a test that changes either puts it back or removes it at its end.
class NewsSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void productionJsonReadsOverTheValue_data();
    void productionJsonReadsOverTheValue();
    void productionJsonRefusesAndKeeps_data();
    void productionJsonRefusesAndKeeps();
    void peopleAreValidUniqueAndWithoutFiles();
    void productionJsonWritesItsKeys();
    void inputNewsJson();
    void processWideDefaultsDropPeopleSignAndGuides();
    void defaultsFile_data();
    void defaultsFile();
    void defaultsSaveAndLoadBack();
    void productionElement();
    void productionElementVersions_data();
    void productionElementVersions();
    void inputElement();
    void aPresetOpenedAndSavedAgain();
};

void NewsSettingsTest::productionJsonReadsOverTheValue_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("themeId");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<bool>("typography");

    // The value read over: theme white with a red accent, typography off.
    QTest::newRow("nothing given keeps all") << "{}"
                                             << "zevo.white"
                                             << "#FF0000" << false;
    // The accent is given in lower case and expected in upper case, because the check goes through
    // colourText and compares its spelling.
    QTest::newRow("a short id is stored in full") << R"({"theme":{"id":"dark","accent":"#00ff00"}})"
                                                  << "zevo.dark"
                                                  << "#00FF00" << false;
    // The "theme" object decides about the accent: present without "accent" it clears the red one,
    // while the first row, with no "theme" at all, keeps it.
    QTest::newRow("an empty id keeps the theme, no accent clears it") << R"({"theme":{"id":""}})"
                                                                      << "zevo.white"
                                                                      << "" << false;
    QTest::newRow("an unreadable accent is none") << R"({"theme":{"accent":"nope"}})"
                                                  << "zevo.white"
                                                  << "" << false;
    // The value read over has typography off, so true can only come from the reader's own fallback
    // for a value that is no boolean, not from the old value being kept.
    QTest::newRow("a switch that is no boolean is on") << R"({"typography":"no"})"
                                                       << "zevo.white"
                                                       << "#FF0000" << true;
    QTest::newRow("unknown keys are passed over") << R"({"colour":"blue","typography":true})"
                                                  << "zevo.white"
                                                  << "#FF0000" << true;
}

void NewsSettingsTest::productionJsonReadsOverTheValue()
{
    QFETCH(QString, json);
    // Each field starts away from its default (navy, no accent, typography on). A reader that
    // began from a fresh value would fail the row that gives nothing.
    ProductionNews news;
    news.themeId = QStringLiteral("zevo.white");
    news.accent = QColor(255, 0, 0);
    news.typography = false;
    QString error;
    // The temporary QByteArray lives until the end of the full expression, and object() copies the
    // bytes, so the raw pointer is valid for as long as it is used.
    QVERIFY2(productionFromJson(object(json.toUtf8().constData()), &news, &error), qPrintable(error));
    QTEST(news.themeId, "themeId");
    QTEST(colourText(news.accent), "accent");
    QTEST(news.typography, "typography");
}

// Every row fails on one key. Each also carries "typography":false, a valid change that would show
// in the comparison afterwards if the reader applied keys one by one.
void NewsSettingsTest::productionJsonRefusesAndKeeps_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown theme") << R"({"theme":{"id":"zevo.red"},"typography":false})"
                                   << "Unknown theme: zevo.red";
    QTest::newRow("safe profile") << R"({"typography":false,"safeProfile":"sideways"})"
                                  << "safeProfile must be online or broadcast.";
    // An empty message marks a row whose expected text is not written here but taken from
    // signFromJson in the test itself.
    QTest::newRow("the sign window's own message") << R"({"typography":false,"sign":{"size":"huge"}})"
                                                   << "";
}

void NewsSettingsTest::productionJsonRefusesAndKeeps()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    ProductionNews news;
    QString error;
    QVERIFY(!productionFromJson(object(json.toUtf8().constData()), &news, &error));
    if (message.isEmpty()) {
        // The same refused size is given to the sign reader directly, so the test holds that its
        // message is passed on unchanged and does not depend on the wording.
        SignSettings sign;
        QString signError;
        QVERIFY(!signFromJson(object(R"({"size":"huge"})"), &sign, &signError));
        QCOMPARE(error, signError);
    } else {
        QCOMPARE(error, message);
    }
    // A default value has typography on. Had the row's "typography":false been stored before the
    // failure, the two would differ here.
    QCOMPARE(news, ProductionNews());
    QVERIFY(!productionFromJson(object(json.toUtf8().constData()), &news, nullptr)); // no error text asked for
}

void NewsSettingsTest::peopleAreValidUniqueAndWithoutFiles()
{
    QTemporaryDir folder;
    // The file exists and holds a valid picture. An empty photo for "d" therefore means that the
    // path was not followed, not that reading it went wrong.
    const QString photoPath = folder.filePath(QStringLiteral("face.png"));
    writeFile(photoPath, pngPhoto());
    QJsonArray people{object(R"({"id":"a","name":"Kim"})"), object(R"({"id":"a","name":"Lee"})"),
                      object(R"({"id":"b"})"), object(R"({"id":"c","name":"Park","photoData":"bm90IGEgcGljdHVyZQ=="})")};
    QJsonObject withFile = object(R"({"id":"d","name":"Choi"})");
    withFile.insert(QStringLiteral("photoFile"), photoPath);
    people.append(withFile);
    QJsonObject withPhoto = object(R"({"id":"e","name":"Jung"})");
    withPhoto.insert(QStringLiteral("photoData"), QString::fromLatin1(pngPhoto().toBase64()));
    people.append(withPhoto);

    ProductionNews news;
    // One blank person stands in the list beforehand. It would show up as "/" in the ids below, so
    // its absence proves that the given list replaces the old one and is not added to it.
    news.people = {Person()};
    QVERIFY(productionFromJson(QJsonObject{{QStringLiteral("people"), people}}, &news, nullptr));
    QStringList ids;
    for (const Person& person : news.people)
        ids << person.id + QLatin1Char('/') + person.name;
    // "a" twice keeps the first; "b" has no name; "c"'s photo is no picture.
    QCOMPARE(ids, (QStringList{"a/Kim", "d/Choi", "e/Jung"}));
    QVERIFY(news.person(QStringLiteral("d"))->photo.isEmpty()); // the file was not opened
    QVERIFY(!news.person(QStringLiteral("e"))->photo.isEmpty()); // a carried photo is kept
    // Ids are matched with their case, so "A" does not find "a". An empty id, as an input without
    // a person has, finds nobody.
    QCOMPARE(news.person(QStringLiteral("A")), nullptr);
    QCOMPARE(news.person(QString()), nullptr);
}

void NewsSettingsTest::productionJsonWritesItsKeys()
{
    ProductionNews news;
    news.accent = QColor(0x12, 0xab, 0xef);
    news.safeProfile = SafeProfile::Broadcast;
    Person kim;
    kim.id = QStringLiteral("a");
    kim.name = QStringLiteral("Kim");
    news.people = {kim};
    // The second argument decides whether people are written. Kim is in the list, yet with false
    // there is no "people" key.
    QCOMPARE(compact(productionToJson(news, false)),
             QStringLiteral(R"({"safeProfile":"broadcast","sign":{"input":"","mode":"shrink","on":false,"shape":"rect",)"
                            R"("size":"1/16"},"theme":{"accent":"#12ABEF","id":"zevo.navy"},"typography":true,)"
                            R"("warnNoSource":true})"));
    const QJsonObject full = productionToJson(news, true);
    QCOMPARE(full.value(QLatin1String("people")).toArray().size(), 1);
    QVERIFY(!full.contains(QLatin1String("outlets"))); // only when there are some
    // Unlike "outlets", "people" is written even when empty. Reading it back then empties a list,
    // where a missing key would leave the old one in place.
    QVERIFY(productionToJson(ProductionNews(), true).value(QLatin1String("people")).isArray());

    // Read back: everything but the guides, which are never stored.
    news.guides = true;
    news.outlets = {Outlet{QStringLiteral("o1"), QStringLiteral("ZBC"), QString(), QByteArray(), OutletShape::Circle}};
    ProductionNews back;
    // back starts from the defaults, and the reader works over the current value, so whatever the
    // JSON does not carry shows up as a default.
    QVERIFY(productionFromJson(productionToJson(news, true), &back, nullptr));
    QCOMPARE(back.people, news.people);
    QCOMPARE(back.outlets.size(), 1);
    QCOMPARE(back.outlets.first().name, QStringLiteral("ZBC"));
    QCOMPARE(back.accent, news.accent);
    QCOMPARE(back.safeProfile, SafeProfile::Broadcast);
    QVERIFY(!back.guides);
}

// Input news is read differently from production news. Production JSON changes only what it names,
// input JSON describes the whole value, and what it leaves out goes back to its default. In both,
// a refused part leaves the target untouched.
void NewsSettingsTest::inputNewsJson()
{
    // Defaults give an empty object.
    QCOMPARE(inputNewsToJson(InputNews()), QJsonObject());

    InputNews news;
    news.person = QStringLiteral("p1");
    news.source.kind = SourceKind::Footage;
    news.layout.preset = QStringLiteral("t11");
    const QJsonObject json = inputNewsToJson(news);
    QCOMPARE(json.keys(), (QStringList{"layout", "person", "source"}));

    // A new value: a missing key resets that part.
    InputNews read = news;
    // read begins with a footage source and the "t11" layout, so their defaults afterwards prove a
    // reset and not merely that nothing was set.
    QVERIFY(inputNewsFromJson(object(R"({"person":"p2"})"), &read, nullptr));
    QCOMPARE(read.person, QStringLiteral("p2"));
    QCOMPARE(read.source, SourceInfo());
    QVERIFY(read.layout.preset.isEmpty());

    // The layout goes through the layout JSON: read with its defaults and
    // written back in full; a refused layout's message is passed on.
    QVERIFY(inputNewsFromJson(object(R"({"layout":{"preset":"T11","gap":4,"future":[1]}})"), &read, nullptr));
    // Preset names are stored in lower case: "T11" is read as "t11".
    QCOMPARE(read.layout.preset, QStringLiteral("t11"));
    QCOMPARE(read.layout.gap, 4);
    // The JSON names no background, so Solid is what the reader fills in for this preset. The
    // default depends on the preset: "single" gets None in inputElement.
    QCOMPARE(read.layout.background, LayoutBackground::Solid);
    QCOMPARE(inputNewsToJson(read).value(QLatin1String("layout")).toObject(), layoutToJson(read.layout));
    InputNews kept = read;
    QString layoutError;
    // The person in this JSON is valid, only the gap of 12 is not. Comparing the whole of kept
    // with read shows that "x" was not stored on the way to the error.
    QVERIFY(!inputNewsFromJson(object(R"({"person":"x","layout":{"preset":"t11","gap":12}})"), &kept, &layoutError));
    QCOMPARE(layoutError, QStringLiteral("Layout gap must be 0, 4, 8 or 16."));
    QCOMPARE(kept, read);

    // A refused source keeps everything.
    read = news;
    QString error;
    QVERIFY(!inputNewsFromJson(object(R"({"person":"x","source":{"kind":"cartoon"}})"), &read, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(read, news);
}

void NewsSettingsTest::processWideDefaultsDropPeopleSignAndGuides()
{
    // These defaults belong to the process and every new engine starts from them. They are put
    // back at the end, or the tests after this one would begin with the dark theme.
    const ProductionNews before = productionDefaults();
    ProductionNews news;
    news.themeId = QStringLiteral("zevo.dark");
    news.people = {Person()};
    news.sign.on = true;
    news.sign.input = QUuid::createUuid();
    // Only the sign's on state and input are dropped. The way it is shown is a preference and
    // stays, which is why the mode is set to something other than its default, Shrink.
    news.sign.mode = SignMode::Above;
    news.guides = true;
    news.guidePlaceholders = {QStringLiteral("ticker")};
    news.outlets = {Outlet{QStringLiteral("o1"), QStringLiteral("ZBC"), QString(), QByteArray(), OutletShape::Circle}};
    setProductionDefaults(news);
    const ProductionNews stored = productionDefaults();
    QCOMPARE(stored.themeId, QStringLiteral("zevo.dark"));
    QVERIFY(stored.people.isEmpty());
    QVERIFY(!stored.sign.on);
    QVERIFY(stored.sign.input.isNull());
    QCOMPARE(stored.sign.mode, SignMode::Above);
    QVERIFY(!stored.guides);
    QVERIFY(stored.guidePlaceholders.isEmpty());
    // Outlets stay in the defaults held in memory, although saveDefaults leaves them out of the
    // file.
    QCOMPARE(stored.outlets, news.outlets);

    // A new engine starts from them.
    {
        // The rig lives in its own block, so its engine is gone before the defaults are restored.
        test::Rig rig;
        QCOMPARE(newsAreaOf(rig.engine)->production().themeId, QStringLiteral("zevo.dark"));
    }
    setProductionDefaults(before);
}

// The value loaded into starts with the dark theme. The rows that end in "zevo.navy" thus show
// that a missing or refused file gives the built-in settings and does not leave the caller's.
void NewsSettingsTest::defaultsFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file
    QTest::addColumn<bool>("folder"); // a folder stands at the path
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("themeId");
    // A missing file is no error: the result is true, the message stays empty and the built-in
    // settings apply.
    QTest::newRow("no file") << QByteArray() << false << true << "" << "zevo.navy";
    QTest::newRow("a JSON array") << QByteArray("[1]") << false << false << "newsgraphics.json is not a JSON object"
                                  << "zevo.navy";
    QTest::newRow("not JSON") << QByteArray("theme=dark") << false << false
                              << "newsgraphics.json is not a JSON object"
                              << "zevo.navy";
    // The theme in this file is valid and comes first, yet navy is expected and not dark: one
    // refused key discards the whole file.
    QTest::newRow("no profile") << QByteArray(R"({"theme":{"id":"dark"},"safeProfile":"sideways"})") << false << false
                                << "safeProfile must be online or broadcast."
                                << "zevo.navy";
    QTest::newRow("not a file") << QByteArray() << true << false << "not a regular file"
                                << "zevo.navy";
    // The person and the sign's on state are in the file but not taken over. The test checks this
    // for every row, and the sign's mode for this one only.
    QTest::newRow("valid") << QByteArray(R"({"theme":{"id":"white"},"people":[{"id":"a","name":"Kim"}],)"
                                         R"("sign":{"on":true,"mode":"above"}})")
                           << false << true << "" << "zevo.white";
}

void NewsSettingsTest::defaultsFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, folder);
    const QString path = defaultsPath();
    // The location is checked before the removals below, which delete whatever stands at the path,
    // a folder with its contents included.
    QVERIFY2(path.startsWith(qEnvironmentVariable("XDG_DATA_HOME")), qPrintable(path)); // the test's own folder
    QVERIFY(path.endsWith(QLatin1String("/news/newsgraphics.json")));
    // An earlier row may have left a file or a folder at this path. QFile::remove deals with the
    // first and removeRecursively with the second; the call that does not apply fails without
    // harm.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else if (!contents.isEmpty())
        writeFile(path, contents);

    ProductionNews loaded;
    loaded.themeId = QStringLiteral("zevo.dark");
    QString error;
    QTEST(loadDefaults(&loaded, &error), "ok");
    QTEST(error, "message");
    QTEST(loaded.themeId, "themeId");
    QVERIFY(loaded.people.isEmpty());
    QVERIFY(!loaded.sign.on);
    // Only the "valid" row ends with the white theme, so this picks the one row whose file sets a
    // sign mode.
    if (loaded.themeId == QLatin1String("zevo.white"))
        QCOMPARE(loaded.sign.mode, SignMode::Above);
    QFile::remove(path);
    QDir(path).removeRecursively();
}

// Every setting that should survive the file is given a value other than its default. A key lost
// in writing or reading would come back as a default and break the comparison with expected.
void NewsSettingsTest::defaultsSaveAndLoadBack()
{
    QDir(PeopleLibrary::defaultFolder()).removeRecursively(); // the folder is made
    ProductionNews news;
    news.themeId = QStringLiteral("zevo.dark");
    news.accent = QColor(0x10, 0x20, 0x30);
    news.safeProfile = SafeProfile::Broadcast;
    news.sign.on = true;
    news.sign.input = QUuid::createUuid();
    news.sign.shape = SignShape::Circle;
    news.typography = false;
    news.warnNoSource = false;
    Person kim;
    kim.id = QStringLiteral("a");
    kim.name = QStringLiteral("Kim");
    news.people = {kim};
    news.outlets = {Outlet{QStringLiteral("o1"), QStringLiteral("ZBC"), QString(), QByteArray(), OutletShape::Circle}};
    QString error;
    QVERIFY2(saveDefaults(news, &error), qPrintable(error));
    const QByteArray file = readFile(defaultsPath());
    // Searching the raw bytes shows that the keys are not written at all, not just ignored on
    // loading.
    QVERIFY(!file.contains("people"));
    QVERIFY(!file.contains("outlets"));
    QVERIFY(file.contains("\n")); // indented

    ProductionNews loaded;
    QVERIFY(loadDefaults(&loaded, &error));
    // The expected value is the saved one less what belongs to a single production: people,
    // outlets, and the sign's on state and input. The sign's shape, Circle, must come back.
    ProductionNews expected = news;
    expected.people.clear();
    expected.outlets.clear();
    expected.sign.on = false;
    expected.sign.input = QUuid();
    QCOMPARE(loaded, expected);

    // A folder that cannot be made: the reason, and no file.
    QFile::remove(defaultsPath());
    QDir(PeopleLibrary::defaultFolder()).removeRecursively();
    // A plain file at the folder's path keeps the folder from being created, also for a user whose
    // permissions would otherwise allow it.
    writeFile(PeopleLibrary::defaultFolder(), "a file where the folder goes");
    error.clear();
    QVERIFY(!saveDefaults(news, &error));
    QVERIFY(!error.isEmpty());
    // The blocking file has to go, or later tests could not create the folder.
    QFile::remove(PeopleLibrary::defaultFolder());
}

void NewsSettingsTest::productionElement()
{
    test::Rig rig;
    QVERIFY(rig.engine.dispatch(QStringLiteral("NewPreset")).ok);
    const QString xml = presetXml(rig.engine, rig.engine.presetData());
    const QString element = newsElement(xml);
    // The back reference \1 ties the end tag to its start tag, and the lazy match stops at the
    // first "]]>". Only children whose whole content is one CDATA block are found, in document
    // order, so the comparison below fixes that order too.
    QRegularExpression children(QStringLiteral("<(\\w+)><!\\[CDATA\\[(.*?)\\]\\]></\\1>"));
    QStringList found;
    for (const QRegularExpressionMatch& m : children.globalMatch(element))
        found << m.captured(1) + QLatin1Char('=') + m.captured(2);
    QCOMPARE(found, (QStringList{R"(theme={"accent":"","id":"zevo.navy"})",
                                 R"(settings={"safeProfile":"online","typography":true,"warnNoSource":true})",
                                 R"(sign={"input":"","mode":"shrink","on":false,"shape":"rect","size":"1/16"})",
                                 R"(people=[])"}));
    QVERIFY(element.startsWith(QLatin1String("<newsGraphics version=\"1\">")));
    // The last child of the root: only the root's end tag follows.
    const QString after = xml.mid(xml.indexOf(element) + element.size()).trimmed();
    QVERIFY(after.startsWith(QLatin1String("</")));
    // After trimming, a single "<" is left, that of the root's end tag, so nothing can stand
    // between the element and the end of the document.
    QCOMPARE(after.count(u'<'), 1);

    // The guides never go into a preset; outlets only when there are some.
    NewsArea& area = *newsAreaOf(rig.engine);
    area.mutableProduction().guides = true;
    area.mutableProduction().guidePlaceholders = {QStringLiteral("ticker")};
    PresetData data = rig.engine.presetData();
    QVERIFY(!presetNews(data)->guides);
    QVERIFY(presetNews(data)->guidePlaceholders.isEmpty());
    QVERIFY(!presetXml(rig.engine, data).contains(QLatin1String("<outlets>")));
    area.mutableProduction().outlets = {
        Outlet{QStringLiteral("o1"), QStringLiteral("ZBC"), QString(), QByteArray(), OutletShape::Circle}};
    // presetData is a snapshot. The one taken above knows nothing of the outlets set since, so it
    // has to be taken again.
    data = rig.engine.presetData();
    QVERIFY(newsElement(presetXml(rig.engine, data)).contains(QLatin1String("<outlets><![CDATA[[{")));

    // Without production news nothing is written.
    PresetData bare;
    // A PresetData built by hand has no production news attached, and the section then writes no
    // element, not even an empty one.
    QVERIFY(!presetXml(rig.engine, bare).contains(QLatin1String("newsGraphics")));
}

// A version that is missing or is no number is read like version 1. A higher one, such as 2, is
// not understood, and the element's contents are then ignored, which leaves the built-in navy
// theme.
void NewsSettingsTest::productionElementVersions_data()
{
    QTest::addColumn<QString>("version"); // the attribute, "-" for none
    QTest::addColumn<QString>("themeId");
    QTest::newRow("1") << "version=\"1\""
                       << "zevo.dark";
    QTest::newRow("none") << ""
                          << "zevo.dark";
    QTest::newRow("not a number") << "version=\"x\""
                                  << "zevo.dark";
    QTest::newRow("2") << "version=\"2\""
                       << "zevo.navy";
}

void NewsSettingsTest::productionElementVersions()
{
    QFETCH(QString, version);
    test::Rig rig;
    NewsArea& area = *newsAreaOf(rig.engine);
    // White differs from both expected themes, so neither the running production nor the text it
    // wrote can be mistaken for the result of reading.
    area.mutableProduction().themeId = QStringLiteral("zevo.white"); // not what a preset starts from
    QString xml = presetXml(rig.engine, rig.engine.presetData());
    const QString element = newsElement(xml);
    // Each child tests one case: a short theme id, settings with one refused key beside a valid
    // one, people that are no array, an unknown child, and a sign given as plain text beside a
    // child element. An empty %1 gives "<newsGraphics >", which is still well-formed.
    QString changed = QStringLiteral("<newsGraphics %1><theme><![CDATA[{\"id\":\"dark\"}]]></theme>"
                                     "<settings><![CDATA[{\"safeProfile\":\"sideways\",\"typography\":false}]]></settings>"
                                     "<people><![CDATA[{\"not\":\"an array\"}]]></people>"
                                     "<other><![CDATA[{}]]></other><sign><x/>{\"mode\":\"above\"}</sign>"
                                     "</newsGraphics>")
                          .arg(version);
    xml.replace(element, changed);
    QList<const preset::Section*> sections{area.presetSection()};
    PresetData data;
    QString error;
    // Reading the preset succeeds in every row. Neither a refused child nor an unknown version of
    // this element makes the whole preset fail.
    QVERIFY2(preset::read(xml.toUtf8(), &data, &error, sections), qPrintable(error));
    const ProductionNews* read = presetNews(data);
    QVERIFY(read);
    QTEST(read->themeId, "themeId");
    // The failing settings child changes nothing, the sign (with a child
    // element skipped) applies, unless the version is not understood.
    QVERIFY(read->typography);
    // Only the row for version 2 has a "2" in its attribute text. There the sign keeps its
    // default, Shrink; in the other rows Above is read.
    QCOMPARE(read->sign.mode, version.contains(QLatin1Char('2')) ? SignMode::Shrink : SignMode::Above);
}

void NewsSettingsTest::inputElement()
{
    test::Rig rig;
    rig.add(QStringLiteral("Plain"), InputType::Colour);
    const QUuid labelled = rig.add(QStringLiteral("Labelled"), InputType::Colour);
    rig.item(labelled).news.person = QStringLiteral("p1");
    rig.item(labelled).news.source.kind = SourceKind::Courtesy;
    // "]]>" would end a CDATA block early. The provider must come back unchanged in the comparison
    // after reading, so the writer has to split or escape it.
    rig.item(labelled).news.source.provider = QStringLiteral("A]]>B");
    rig.item(labelled).news.layout = newLayout(QStringLiteral("remote12"));
    // The null key in the middle marks an empty place. It must survive the round trip, or the
    // person after it would move up by one; the empty first list below it is there for the same
    // reason.
    rig.item(labelled).news.layout.people = {QUuid::createUuid(), QUuid(), QUuid::createUuid()};
    rig.item(labelled).news.layout.peopleLists = {{}, {QUuid::createUuid()}};
    const QString xml = presetXml(rig.engine, rig.engine.presetData());
    const qsizetype first = xml.indexOf(QLatin1String("title=\"Plain\""));
    const qsizetype second = xml.indexOf(QLatin1String("title=\"Labelled\""));
    QVERIFY(first >= 0 && second > first);
    // Everything from the first title to the second belongs to the plain input, so this shows that
    // default news writes no element.
    QVERIFY(!xml.mid(first, second - first).contains(QLatin1String("newsGraphics")));
    const QString element = newsElement(xml, second);
    // The input's last child.
    QVERIFY(xml.mid(second).indexOf(QLatin1String("</input>")) > xml.mid(second).indexOf(element));
    QVERIFY(xml.mid(second + xml.mid(second).indexOf(element) + element.size()).trimmed().startsWith(
        QLatin1String("</input>")));

    // Read back whole; then an element without "source" resets the label.
    PresetData data;
    QList<const preset::Section*> sections{newsAreaOf(rig.engine)->presetSection()};
    QVERIFY(preset::read(xml.toUtf8(), &data, nullptr, sections));
    // Inputs are read in the order they were added: index 0 is "Plain", index 1 "Labelled". The
    // comparison covers person, source and layout at once.
    QCOMPARE(data.inputs.at(1).news, rig.item(labelled).news);
    QCOMPARE(data.inputs.at(0).news, InputNews());
    QString personOnly = xml;
    personOnly.replace(element, QStringLiteral("<newsGraphics><![CDATA[{\"person\":\"p9\"}]]></newsGraphics>"));
    QVERIFY(preset::read(personOnly.toUtf8(), &data, nullptr, sections));
    QCOMPARE(data.inputs.at(1).news.person, QStringLiteral("p9"));
    QCOMPARE(data.inputs.at(1).news.source, SourceInfo());
    QVERIFY(data.inputs.at(1).news.layout.preset.isEmpty());
    // A stored layout takes its defaults and limits.
    QString limited = xml;
    limited.replace(element, QStringLiteral(R"(<newsGraphics><![CDATA[{"layout":{"preset":"Single","tagSeconds":9999,)"
                                            R"("duration":-5}}]]></newsGraphics>)"));
    QVERIFY(preset::read(limited.toUtf8(), &data, nullptr, sections));
    const LayoutSettings& layout = data.inputs.at(1).news.layout;
    QCOMPARE(layout.preset, QStringLiteral("single"));
    QCOMPARE(layout.background, LayoutBackground::None);
    // Out-of-range numbers are brought to the nearest limit and not refused: 9999 seconds become
    // 600, and a duration of -5 becomes 0. The gap in inputNewsJson, by contrast, is refused when
    // it is not one of its fixed values.
    QCOMPARE(layout.tagSeconds, 600);
    QCOMPARE(layout.duration, 0);
    // Text that is no JSON object changes nothing.
    QString broken = xml;
    broken.replace(element, QStringLiteral("<newsGraphics>[1,2]</newsGraphics>"));
    QVERIFY(preset::read(broken.toUtf8(), &data, nullptr, sections));
    // data still held the limited layout from the read before. That it is now empty shows that
    // each read builds its inputs anew.
    QCOMPARE(data.inputs.at(1).news, InputNews());
}

// The path runs from a saved file, edited as text, through a second engine and back to a file. The
// repeated and nameless people and the shortened source are put in by hand, because the writer
// would not produce them.
void NewsSettingsTest::aPresetOpenedAndSavedAgain()
{
    QTemporaryDir folder;
    test::Rig rig;
    const QUuid colour = rig.add(QStringLiteral("Red"), InputType::Colour);
    rig.state().program = colour;
    // Without any news setting the input would have no element, and there would be nothing to
    // replace below.
    rig.item(colour).news.person = QStringLiteral("x"); // an element to put the label in
    const QString first = folder.filePath(QStringLiteral("first.zevo"));
    QVERIFY(rig.engine.savePreset(first).ok);
    QString xml = QString::fromUtf8(readFile(first));
    xml.replace(QLatin1String("<people><![CDATA[[]]]></people>"),
                QLatin1String(R"(<people><![CDATA[[{"id":"a","name":"Kim"},{"id":"a","name":"Lee"},{"id":"b"}]]]></people>)"));
    // QString::replace does nothing when it finds no match. This check makes sure that the edit
    // below really takes place.
    QVERIFY(xml.contains(QLatin1String(R"(<newsGraphics><![CDATA[{"person":"x"}]]></newsGraphics>)")));
    xml.replace(QLatin1String(R"(<newsGraphics><![CDATA[{"person":"x"}]]></newsGraphics>)"),
                QLatin1String(R"(<newsGraphics><![CDATA[{"source":{"kind":"footage","provider":"ZBC",)"
                              R"("date":"2024-03-05"}}]]></newsGraphics>)"));
    const QString second = folder.filePath(QStringLiteral("second.zevo"));
    writeFile(second, xml.toUtf8());

    // A new engine, so whatever it holds afterwards came from the file.
    test::Rig other;
    QSignalSpy news(newsAreaOf(other.engine), &NewsArea::newsChanged);
    const qint64 revision = newsAreaOf(other.engine)->newsRevision();
    QVERIFY(other.engine.openPreset(second, Origin::External).ok);
    // The file carries both production and input news, yet opening it counts as one change: one
    // signal and a revision one higher.
    QCOMPARE(news.size(), 1);
    QCOMPARE(newsAreaOf(other.engine)->newsRevision(), revision + 1);
    const QString third = folder.filePath(QStringLiteral("third.zevo"));
    QVERIFY(other.engine.savePreset(third).ok);
    const QString saved = QString::fromUtf8(readFile(third));
    // Each person's keys in the order of the person form.
    QVERIFY2(saved.contains(QLatin1String(R"(<people><![CDATA[[{"id":"a","name":"Kim","affiliation":"",)")),
             qPrintable(saved));
    // Cuts out the text between the two markers: first all that follows the opening one, then of
    // that the part before the closing one.
    const QString people = saved.section(QLatin1String("<people><![CDATA["), 1).section(QLatin1String("]]></people>"), 0, 0);
    const QJsonArray list = QJsonDocument::fromJson(people.toUtf8()).array();
    // Three people went in. The second "a" and the nameless "b" were dropped on opening, so they
    // are also gone from the saved file.
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.at(0).toObject().value(QLatin1String("name")).toString(), QStringLiteral("Kim"));
    // The kind was read as "footage" but is saved under its Korean name, while the state document
    // below still uses "footage". The label and date style, not given in the edited file, are
    // written out with their defaults.
    QVERIFY2(saved.contains(QStringLiteral(
        R"(<newsGraphics><![CDATA[{"source":{"date":"2024-03-05","dateStyle":"absolute","kind":"자료화면",)"
        R"("label":"auto","provider":"ZBC"}}]]></newsGraphics>)")),
             qPrintable(saved));

    // The state document: the production element after the audio, the input's child.
    const QString state = buildStateXml(other.engine);
    // The preset sets no accent of its own, yet the document gives a colour, so clients need not
    // know the theme. The theme id appears in its short form, signInput 0 means no input, and the
    // size 1/16 is written as 16.
    const QString production = QStringLiteral(
        R"(</audio><newsGraphics theme="navy" accent="#1E78E0" safeProfile="online" sign="False" signInput="0" )"
        R"(signSize="16" signShape="rect" signMode="shrink" people="1" guides="False" date="%1" />)")
                                   .arg(QDate::currentDate().toString(Qt::ISODate));
    QVERIFY2(state.contains(production), qPrintable(state));
    // The label text is made up of the kind's name, the provider and the date, whose month and day
    // have no leading zeros: 2024-03-05 becomes "2024. 3. 5.". The closing input tag in the match
    // shows that the element is the last child.
    QVERIFY2(state.contains(QStringLiteral(
                 R"(<newsGraphics source="footage" provider="ZBC" date="2024-03-05" dateStyle="absolute" )"
                 R"(label="True" labelText="자료화면 ZBC · 2024. 3. 5." masks="0" /></input>)")),
             qPrintable(state));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it, or the test would not link.
QTEST_MAIN(NewsSettingsTest)
#include "tst_newssettings.moc"
