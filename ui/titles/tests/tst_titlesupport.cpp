// The title support the main window installs: the global data source store
// (off and on, replacing and keeping sources, API keys moved into the
// secret entry and removed with the last keyed source, no save while a load
// runs) and what install makes (the fetchers as children of the window, the
// picture folder emptied of stale files, never through a link).
#include "datasources/fetcher.h"
#include "datasources/presetdatasources.h"
#include "engine/preset/presetdata.h"
#include "platform/secrets.h"
#include "titles/picturefetcher.h"
#include "ui/titles/datasourcelist.h"
#include "ui/titles/tests/datasourcesrig.h"
#include "ui/titles/titlesupport.h"
#include "ui/titles/titleui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tolv;
using namespace tolv::ui;
using titleui::DataSourceStore;

namespace {

// Settings with the global data source option as given and the rest at their defaults. The rig
// takes them at construction, so the option is set before a DataSourceStore is made on its engine.
Settings globalOn(bool on = true)
{
    Settings settings;
    settings.options.dataSourcesGlobal = on;
    return settings;
}

// Reads the raw bytes from the settings, not through a DataSourceStore, so a test compares what
// was really written. An absent value gives an empty array.
QByteArray storedValue()
{
    return QSettings().value(QLatin1String(DataSourceStore::kKey)).toByteArray();
}

// Stands in for what an earlier run left behind, so the tests call it before they create the
// DataSourceStore that is to load the value.
void store(const QByteArray& value)
{
    QSettings settings;
    settings.setValue(QLatin1String(DataSourceStore::kKey), value);
}

// Runs the saves that are due.
void settle()
{
    // Saving is deferred to the event loop. Two turns are given so that work queued during the
    // first one also gets its chance before the test looks at the result.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

QStringList namesOf(test::SourcesRig& rig)
{
    QStringList names;
    for (const DataSource& source : rig.area().sources().sources)
        names.append(source.name);
    return names;
}

} // namespace

class TitleSupportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first init() and so before a rig is built in this program.
    void initTestCase() { test::installDataSourceAreas(); }
    // Runs before each test function. Removing the value and taking a new folder keeps sources and
    // keys of one test from loading in the next, because the settings outlive the single test.
    void init()
    {
        QSettings().remove(QLatin1String(DataSourceStore::kKey));
        secrets_.reset(new QTemporaryDir);
    }

    void offWritesAndLoadsNothing();
    void onSavesTheList();
    void onReplacesOtherSources();
    void equalSourcesAreLeftAlone();
    void oldKeysMoveToTheSecretEntry();
    void theLastKeyRemovesTheEntry();
    void noSaveDuringALoad();
    void installMakesTheServices();

private:
    QString secretsFolder() const { return secrets_->path(); }
    // Opens the secret entry through a SecretStore of its own, so the result comes from the stored
    // entry and not from something the tested DataSourceStore remembers.
    QByteArray keyEntry() const
    {
        return platform::secrets::SecretStore(secretsFolder()).read(QLatin1String(DataSourceStore::kSecret));
    }
    // Held as a member because QTemporaryDir deletes its folder when destroyed: the folder has to
    // last for the whole test function. The reset in init() drops the previous one.
    std::unique_ptr<QTemporaryDir> secrets_;
};

// With the option off, neither direction may work: the stored list must not replace the rig's
// sources, and the rig's sources and key must not reach the settings or the secret entry.
void TitleSupportTest::offWritesAndLoadsNothing()
{
    store(R"([{"name":"stored","type":"JSON","url":""}])");
    test::SourcesRig rig(globalOn(false));
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|own|"));
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Google Sheets|keyed|"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("keyed|ApiKey|k"));
    // This signal sets off a load when the option is on. The fixed wait that follows gives a wrong
    // load or save time to happen; something that must not happen can't be polled for with
    // QTRY_COMPARE.
    emit rig.engine.presetChanged();
    QTest::qWait(20);
    QCOMPARE(namesOf(rig), (QStringList{"own", "keyed"}));
    QCOMPARE(storedValue(), QByteArray(R"([{"name":"stored","type":"JSON","url":""}])"));
    QVERIFY(!platform::secrets::SecretStore(secretsFolder()).contains(QLatin1String(DataSourceStore::kSecret)));
}

void TitleSupportTest::onSavesTheList()
{
    test::SourcesRig rig(globalOn());
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("XML|rows|/a.xml"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("rows|XPath|//r"));
    rig.call(QStringLiteral("DataSourceAutoNextOn"), QStringLiteral("rows"));
    // The three calls only mark a save as due. It runs in settle(), so the pending flag has to be
    // checked on both sides of it.
    QVERIFY(keeper.savePending());
    settle();
    QVERIFY(!keeper.savePending());
    const QByteArray value = storedValue();
    QVERIFY(!value.contains('\n')); // compact
    QCOMPARE(QJsonDocument::fromJson(value).array(), datasourcelist::toJson(rig.engine));
    QCOMPARE(QJsonDocument::fromJson(value).array().at(0)[QLatin1String("xpath")].toString(), QStringLiteral("//r"));
    // The closing quote belongs to the search text: it matches a member called exactly autoNext,
    // while autoNextSeconds, which may be in the value, does not match. Whether auto next is
    // running is thus not stored.
    QVERIFY(!value.contains("autoNext\""));
}

void TitleSupportTest::onReplacesOtherSources()
{
    // Each entry leaves out what the other one sets, so the checks below cover read values and
    // defaults alike: scores has no autoNextSeconds and gets 5, feed has no refreshMs and gets
    // 1000.
    store(R"([{"name":"scores","type":"Excel/CSV","url":"/s.csv","firstRowHeaders":true,"refreshMs":2500},)"
          R"({"name":"feed","type":"RSS","url":"https://example.com/f","loop":false,"autoNextSeconds":8}])");
    test::SourcesRig rig(globalOn());
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|own|"));
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    // The load comes on the next turn of the event loop.
    QCOMPARE(namesOf(rig), QStringList{"own"});
    QTRY_COMPARE(namesOf(rig), (QStringList{"scores", "feed"}));
    const DataSource* scores = rig.source(QStringLiteral("scores"));
    QVERIFY(scores->firstRowHeaders);
    QCOMPARE(scores->refreshMs, 2500);
    QCOMPARE(scores->autoNextSeconds, 5);
    QVERIFY(scores->loop);
    const DataSource* feed = rig.source(QStringLiteral("feed"));
    QVERIFY(!feed->loop);
    QCOMPARE(feed->autoNextSeconds, 8);
    QCOMPARE(feed->refreshMs, 1000);
    // The load empties the list through a function before it adds the stored sources, which is why
    // "own" is gone instead of standing next to them.
    QCOMPARE(rig.functions().first(), QStringLiteral("DataSourceRemoveAll"));

    // A change is stored; a new production (without sources of its own)
    // gets them all back.
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|extra|"));
    // The save has to run before newProduction() empties the list, so that "extra" is part of the
    // value that comes back.
    settle();
    rig.engine.newProduction();
    QVERIFY(namesOf(rig).isEmpty());
    QTRY_COMPARE(namesOf(rig), (QStringList{"scores", "feed", "extra"}));
    // So does a production that has sources of its own.
    PresetData data = rig.engine.presetData();
    DataSourceSet own;
    own.sources.append(DataSource());
    own.sources.first().name = QStringLiteral("own");
    own.sources.first().type = QStringLiteral("JSON");
    datasources::setPresetSources(data, own);
    rig.engine.loadPresetData(data, QString());
    QCOMPARE(namesOf(rig), QStringList{"own"});
    QTRY_COMPARE(namesOf(rig), (QStringList{"scores", "feed", "extra"}));
}

// The stored value is the one link between the two rigs. The second rig already holds the same
// source when its DataSourceStore starts, so neither that start nor a later presetChanged may send
// a function.
void TitleSupportTest::equalSourcesAreLeftAlone()
{
    test::SourcesRig first(globalOn());
    {
        DataSourceStore keeper(first.engine, nullptr, secretsFolder());
        first.addSource(QStringLiteral("scores"), "Name\nKim\nLee\n");
    }
    test::SourcesRig rig(globalOn());
    rig.addSource(QStringLiteral("scores"), "Name\nKim\nLee\n");
    // Moves the selection to row 1 before the load could come. A source removed and added again
    // would lose that selection, so row 1 at the end shows that it was left in place.
    rig.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("scores"));
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    QTest::qWait(20);
    emit rig.engine.presetChanged();
    QTest::qWait(20);
    QVERIFY(rig.sent.isEmpty());
    QCOMPARE(rig.source(QStringLiteral("scores"))->tables.at(0).selectedRow, 1); // tables and rows kept
}

void TitleSupportTest::oldKeysMoveToTheSecretEntry()
{
    store(R"([{"name":"sheet","type":"Google Sheets","url":"","apiKey":"old-key"},)"
          R"({"name":"other","type":"Google Sheets","url":""},{"name":"plain","type":"JSON","url":""}])");
    // A key the secret entry holds comes with its source; an apiKey member wins.
    platform::secrets::SecretStore(secretsFolder())
        .write(QLatin1String(DataSourceStore::kSecret), R"({"other":"entry-key","sheet":"stale"})");
    test::SourcesRig rig(globalOn());
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    QTRY_COMPARE(namesOf(rig), (QStringList{"sheet", "other", "plain"}));
    QCOMPARE(rig.source(QStringLiteral("sheet"))->apiKey, QStringLiteral("old-key"));
    QCOMPARE(rig.source(QStringLiteral("other"))->apiKey, QStringLiteral("entry-key"));
    QCOMPARE(rig.source(QStringLiteral("plain"))->apiKey, QString());
    // The value is written without keys; they live in the secret entry only.
    const QByteArray value = storedValue();
    QVERIFY(!value.contains("apiKey"));
    QVERIFY(!value.contains("old-key"));
    QCOMPARE(QJsonDocument::fromJson(keyEntry()).object(),
             QJsonObject({{"sheet", "old-key"}, {"other", "entry-key"}}));
    QVERIFY(!keyEntry().contains('\n'));
    QFile file(platform::secrets::SecretStore(secretsFolder()).pathOf(QLatin1String(DataSourceStore::kSecret)));
    // In QFile's permission bits 0x0070 stands for the group and 0x0007 for others. Owner read and
    // write, 0x6600, leaves 0 under the mask; a file readable by everybody, 0x6644, would leave
    // 0x0044.
    QCOMPARE(int(file.permissions() & 0x0077), 0); // owner only
}

// Removes two keyed sources one after the other. The first removal must rewrite the entry with the
// remaining key; the second must delete the entry itself, not leave an empty object, while the
// source list stays stored as an empty array.
void TitleSupportTest::theLastKeyRemovesTheEntry()
{
    test::SourcesRig rig(globalOn());
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Google Sheets|a|"));
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Google Sheets|b|"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("a|ApiKey|ka"));
    rig.call(QStringLiteral("DataSourceSet"), QStringLiteral("b|ApiKey|kb"));
    settle();
    QCOMPARE(QJsonDocument::fromJson(keyEntry()).object(), QJsonObject({{"a", "ka"}, {"b", "kb"}}));
    rig.call(QStringLiteral("DataSourceRemove"), QStringLiteral("a"));
    settle();
    QCOMPARE(QJsonDocument::fromJson(keyEntry()).object(), QJsonObject({{"b", "kb"}}));
    rig.call(QStringLiteral("DataSourceRemove"), QStringLiteral("b"));
    settle();
    QVERIFY(!platform::secrets::SecretStore(secretsFolder()).contains(QLatin1String(DataSourceStore::kSecret)));
    QCOMPARE(QJsonDocument::fromJson(storedValue()).array(), QJsonArray());
}

void TitleSupportTest::noSaveDuringALoad()
{
    const QByteArray stored = R"([{"name":"a","type":"JSON","url":""},)"
                              R"({"name":"zoom","type":"ZoomChat","url":"z","apiKey":"zk"},)"
                              R"({"name":"b","type":"JSON","url":""}])";
    store(stored);
    test::SourcesRig rig(globalOn());
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|own|"));
    DataSourceStore keeper(rig.engine, nullptr, secretsFolder());
    // Every change the load makes finds the stored value as it was.
    QList<QByteArray> seen;
    // Looks at the settings from inside the load. A save started by one of these changes would
    // write a half-loaded list, and a crash at that moment would lose the sources not yet added.
    connect(&rig.engine, &Engine::dataSourcesChanged, this, [&] {
        if (keeper.loading())
            seen.append(storedValue());
    });
    QTRY_COMPARE(namesOf(rig), (QStringList{"a", "b"}));
    // At least three changes are expected: "own" goes, "a" and "b" come. The check also keeps the
    // loop below from passing on an empty list.
    QVERIFY(seen.size() >= 3);
    for (const QByteArray& value : std::as_const(seen))
        QCOMPARE(value, stored);
    // One save at the end keeps the entry the engine refused, its key in the
    // secret entry.
    const QJsonArray after = QJsonDocument::fromJson(storedValue()).array();
    // "zoom" was the second stored entry and is now the last: the sources the engine holds come
    // first, the refused one is put after them with its url kept.
    QCOMPARE(after.size(), 3);
    QCOMPARE(after.at(2)[QLatin1String("name")].toString(), QStringLiteral("zoom"));
    QCOMPARE(after.at(2)[QLatin1String("url")].toString(), QStringLiteral("z"));
    QVERIFY(!storedValue().contains("zk"));
    QCOMPARE(QJsonDocument::fromJson(keyEntry()).object(), QJsonObject({{"zoom", "zk"}}));
}

void TitleSupportTest::installMakesTheServices()
{
    // A stale picture from an earlier run goes; a link in the folder is not
    // followed (its target stays).
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/title-pictures");
    QVERIFY(platform::secrets::makePrivateFolder(folder));
    QFile stale(folder + QStringLiteral("/stale.png"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old");
    stale.close();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("keep.txt"));
    QFile keep(target);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    // QFile::link() fails when the name is taken, so a link left by a run that stopped early is
    // removed first.
    QFile::remove(folder + QStringLiteral("/link.png"));
    QVERIFY(QFile::link(target, folder + QStringLiteral("/link.png")));

    test::SourcesRig rig;
    auto window = std::make_unique<QWidget>();
    titleui::install(window.get(), rig.context);
    QVERIFY(window->findChild<datasources::DataSourceFetcher*>());
    QVERIFY(window->findChild<DataSourceStore*>());
    auto* pictures = window->findChild<titles::PictureFetcher*>();
    QVERIFY(pictures);
    QCOMPARE(pictures->folder(), folder);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/stale.png")));
    QVERIFY(QFile::exists(target));
    QFile::remove(folder + QStringLiteral("/link.png"));

    // The fetcher answers the area: a refused address becomes the source's error.
    rig.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|web|http://127.0.0.1:9/x.json"));
    // Emits the area's request by hand, so the test doesn't depend on when the area would ask for
    // itself. The refusal names the host alone, without port or path.
    emit rig.area().dataSourceFetchRequested(QStringLiteral("web"), QStringLiteral("http://127.0.0.1:9/x.json"));
    QTRY_COMPARE(rig.source(QStringLiteral("web"))->error, QStringLiteral("Address not allowed: 127.0.0.1"));
    // The services are children of the window and go with it here, while the rig whose engine and
    // context they were given still exists.
    window.reset();
}

// The Qt Widgets form of this macro creates a QApplication, which the QWidget above needs. The moc
// file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TitleSupportTest)
#include "tst_titlesupport.moc"
