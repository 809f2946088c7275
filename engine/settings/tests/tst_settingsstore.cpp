// Tests of the settings store: every key through save and load, the stored
// forms and the fix-ups of loading, secrets kept only in the secret store
// (also when it fails), and settings files exported and imported.
//
// The default store, the data folder with the secret store and the config
// folder all live in one temporary folder; the user's own store is never
// touched.
#include "engine/settings/settings.h"
#include "platform/secrets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tolv;
using platform::secrets::SecretStore;

namespace {

// A linear search through the field table by key. An unknown key ends the whole program through
// qFatal, so a misspelt key in a test stops the run instead of passing as a case without effect.
const Settings::Field& fieldOf(const QString& key)
{
    for (const Settings::Field& field : Settings::fields()) {
        if (key == QLatin1String(field.key))
            return field;
    }
    qFatal("no settings field %s", qPrintable(key));
}

// A plain member's value; compound members give an invalid variant.
QVariant valueOf(Settings& settings, const QString& key)
{
    // ref() gives a variant of typed pointers into `settings`, and the overload for the exact
    // pointer type is preferred to the auto* one. The overlay model becomes an int, so rows that
    // expect one must hold int(OverlayModel::...) too.
    return std::visit(Overloaded{
                          [](bool* v) { return QVariant(*v); },
                          [](int* v) { return QVariant(*v); },
                          [](double* v) { return QVariant(*v); },
                          [](QString* v) { return QVariant(*v); },
                          [](QSize* v) { return QVariant(*v); },
                          [](QColor* v) { return QVariant(*v); },
                          [](QStringList* v) { return QVariant(*v); },
                          [](OverlayModel* v) { return QVariant(int(*v)); },
                          [](auto*) { return QVariant(); },
                      },
                      fieldOf(key).ref(settings));
}

// Gives the member of `key` a value other than its default that survives
// loading (the theme stays a theme id, the stem is not blank).
void change(Settings& settings, const QString& key)
{
    // Unlike valueOf, this has no catch-all overload: a member of a new type stops the build here
    // until it gets a change of its own. The changes are relative where they can be, so they
    // differ from the default whatever it is.
    std::visit(Overloaded{
                   [](bool* v) { *v = !*v; },
                   [](int* v) { *v += 7; },
                   [](double* v) { *v += 0.25; },
                   [&key](QString* v) {
                       // Loading turns an unknown theme into "graphite", so appended text would
                       // not come back. The other texts get a blank and a comma, which an ini file
                       // has to quote; the stem "capture" becomes "capturex y,z".
                       if (key == QLatin1String("display/theme"))
                           *v = QStringLiteral("navy");
                       else
                           v->append(QStringLiteral("x y,z"));
                   },
                   [](QSize* v) { *v = QSize(1280, 720); },
                   [](QColor* v) { *v = QColor(1, 2, 3); },
                   [](QStringList* v) { *v = {QString(), QStringLiteral("News")}; },
                   [](OutputConfig* v) {
                       // Plain members and secrets are mixed on purpose: the flag and the address
                       // are stored with the settings, the other three in the secret store, and
                       // loading has to join them again. Different indexes make a mix-up between
                       // slots or outputs show.
                       v->net[3].srtLowPower = false;
                       v->streaming.streamSlots[1].url = QStringLiteral("rtmp://example.invalid/live");
                       v->streaming.streamSlots[0].key = QStringLiteral("key-1");
                       v->streaming.streamSlots[4].password = QStringLiteral("pass-5");
                       v->net[2].srtPassphrase = QStringLiteral("phrase-3");
                   },
                   [](ai::AiSettings* v) {
                       v->entries[QStringLiteral("speech/deepgram")].model = QStringLiteral("nova-3");
                       v->entries[QStringLiteral("speech/deepgram")].enabled = true;
                   },
                   [](QList<Shortcut>* v) {
                       // presetOnly stays at its default, because the stored form has no member
                       // for it and a value set here could not come back.
                       Shortcut s;
                       s.key = QStringLiteral("Ctrl+F1");
                       s.function = QStringLiteral("Cut");
                       s.input = QStringLiteral("3");
                       s.value = QStringLiteral("Dynamic2");
                       s.duration = 250;
                       s.inputByNumber = true;
                       v->append(s);
                   },
                   [](OverlayModel* v) { *v = OverlayModel::PerScene; },
               },
               fieldOf(key).ref(settings));
}

// Every secret of a value set to a value of its own.
Settings withAllSecrets()
{
    // The result holds 3 + 5 * 2 + 4 = 17 secrets. They all differ, so two entries swapped in
    // storing are noticed, and the accented letter makes the password longer in UTF-8 than in
    // characters.
    Settings s;
    s.api.password = QStringLiteral("api-pass-\u00e9");
    s.call.relayKey = QStringLiteral("relay-key-value");
    s.call.roomSecret = QStringLiteral("room-secret-value");
    for (int i = 0; i < 5; ++i) {
        s.outputs.config.streaming.streamSlots[i].key = QStringLiteral("stream-key-value-%1").arg(i + 1);
        s.outputs.config.streaming.streamSlots[i].password = QStringLiteral("stream-pass-value-%1").arg(i + 1);
    }
    for (int i = 0; i < 4; ++i)
        s.outputs.config.net[i].srtPassphrase = QStringLiteral("srt-phrase-value-%1").arg(i + 1);
    return s;
}

// The order has to match secretNames(), because the tests pair both lists by index: 0 to 2 are the
// single secrets, 3 and 4 the key and password of the first stream slot, 13 the first SRT
// passphrase.
QStringList secretValues(const Settings& s)
{
    QStringList values{s.api.password, s.call.relayKey, s.call.roomSecret};
    for (const StreamDestination& slot : s.outputs.config.streaming.streamSlots)
        values << slot.key << slot.password;
    for (const OutputNetConfig& net : s.outputs.config.net)
        values << net.srtPassphrase;
    return values;
}

// Names in the secret store count from 1 while the arrays count from 0, so net[1] belongs to
// "srt-2-passphrase". The order is that of secretValues(), key before password in each slot.
QStringList secretNames()
{
    QStringList names{QStringLiteral("api-password"), QStringLiteral("call-relay-key"),
                      QStringLiteral("call-room-secret")};
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("stream-%1-key").arg(i) << QStringLiteral("stream-%1-password").arg(i);
    for (int i = 1; i <= 4; ++i)
        names << QStringLiteral("srt-%1-passphrase").arg(i);
    return names;
}

// A file that cannot be opened gives the same empty result as an empty file. A test that looks for
// the absence of some text must therefore first know that there is content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in, so this must return void. On
// failure only the helper is left early: the test is marked as failed, but its next lines still
// run.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Gives -1 when the file cannot be examined, which equals no mode a test compares with. The mask
// keeps the set-id and sticky bits besides the nine permission bits, so a comparison with 0600
// also fails when one of those is set.
int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Makes the secret store unable to take `name` in this process: a folder
// stands where its temporary file would go.
void blockSecret(const QString& name)
{
    // Only writing is blocked. The entry at pathOf(name) is not touched, so a value stored earlier
    // can still be read, which the failure tests depend on. The process id is part of the name, so
    // the block has to be made by the process that saves. init() removes it with the data folder.
    const SecretStore vault;
    QVERIFY(QDir().mkpath(vault.pathOf(name) + QStringLiteral(".tmp-%1").arg(::getpid())));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase once, then init
// before every test function and again before every data row. A slot ending in _data fills the
// table for the test of the same name. The tests share only the temporary folder and the
// process-wide settings made in initTestCase.
class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTripEveryKey_data();
    void roundTripEveryKey();
    void roundTripAllAtOnce();
    void textsAndNumbers_data();
    void textsAndNumbers();
    void storedForms();
    void loading_data();
    void loading();
    void shortcutsLoading();

    void secretsOnlyInSecretStore();
    void emptySecretRemovesEntry();
    void clearSecretsOfOlderStoreMove();
    void failedSecretKeepsEarlierValue();
    void failedSecretKeepsOlderClearValue();

    void saveRecordingAndCategoryNames();
    void exportAndImport();
    void exportKeepsEarlierFileOnFailure();
    void importRefusals_data();
    void importRefusals();

private:
    // QSettings builds this path from the folder given to setPath, the organization name and the
    // application name. initTestCase checks that both agree, so a change of either name there
    // needs the same change here.
    QString settingsFile() const { return dir_.filePath(QStringLiteral("settings/ZEVO/ZEVO.ini")); }

    // Deleted together with the test object. Files that tests put directly into it, such as
    // exports, outlive init(), so each test uses file names of its own there.
    QTemporaryDir dir_;
};

// The environment and the names have to be in place before the first QSettings or SecretStore is
// made, since both derive their folders from them.
void TestSettingsStore::initTestCase()
{
    QVERIFY(dir_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    // What start-up does with ZEVO_SETTINGS_DIR set.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    // Organization and application name are the same, hence the doubled ZEVO in the paths checked
    // below.
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    const QString folder = dir_.filePath(QStringLiteral("settings"));
    // A QSettings made without arguments uses the default format. The paths below are set for the
    // ini format alone, so without this line they would not apply to it.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    // QSettings falls back to the system scope for keys the user scope lacks. Redirecting that as
    // well keeps a machine-wide file from supplying values where a test expects defaults.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder);

    // If either path is not the redirected one, this fails, and Qt Test then runs none of the
    // tests, so nothing is written to another store.
    QCOMPARE(QSettings().fileName(), settingsFile());
    QCOMPARE(SecretStore::defaultFolder(), dir_.filePath(QStringLiteral("data/ZEVO/ZEVO/secrets")));
}

// Every test and every data row starts with no settings and no secrets. removeRecursively() also
// succeeds for a folder that does not exist, as before the first test.
void TestSettingsStore::init()
{
    QVERIFY(QDir(dir_.filePath(QStringLiteral("settings"))).removeRecursively());
    QVERIFY(QDir(dir_.filePath(QStringLiteral("data"))).removeRecursively());
}

// The rows come from the field table itself, so a field added there is tested alone without an
// edit here, and a failure names its key.
void TestSettingsStore::roundTripEveryKey_data()
{
    QTest::addColumn<QString>("key");
    for (const Settings::Field& field : Settings::fields())
        QTest::newRow(field.key) << QString::fromLatin1(field.key);
}

void TestSettingsStore::roundTripEveryKey()
{
    QFETCH(QString, key);
    Settings changed;
    change(changed, key);
    // Shows that the change took effect and that comparing settings notices this member. Without
    // it the comparison after loading could hold for a field that is not compared or was never
    // changed.
    QVERIFY(!(changed == Settings()));
    QString error;
    QVERIFY2(changed.save(&error), qPrintable(error));
    const Settings loaded = Settings::load();
    QVERIFY(loaded == changed);
}

// Changing one field at a time cannot show two fields writing to the same place. With all of them
// changed together, such a clash would make the loaded value differ.
void TestSettingsStore::roundTripAllAtOnce()
{
    Settings changed;
    for (const Settings::Field& field : Settings::fields())
        change(changed, QLatin1String(field.key));
    QString error;
    QVERIFY2(changed.save(&error), qPrintable(error));
    Settings loaded = Settings::load();
    QVERIFY(loaded == changed);

    // Saving over a store that holds another value leaves no trace of it.
    QVERIFY(Settings().save());
    QVERIFY(Settings::load() == Settings());
    // The stored changes included secrets of the first and fifth stream slot and of the third SRT
    // output. Saving empty ones has to delete their entries, which is asked here by name and not
    // only through what loading returns.
    for (const QString& name : secretNames())
        QVERIFY2(!SecretStore().contains(name), qPrintable(name));
}

// The texts are ones the ini format treats specially: outer blanks are lost unless quoted, a bare
// comma separates list items, and a leading at sign marks a serialized value. Each must come back
// unchanged and as one text, so "0012" keeps its zeros.
void TestSettingsStore::textsAndNumbers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    const QString text = QStringLiteral("api/noLoginPages");
    QTest::newRow("blanks around") << text << QVariant(QStringLiteral("  a  "));
    QTest::newRow("commas") << text << QVariant(QStringLiteral("*.mov, *.qt,*.mxf"));
    QTest::newRow("one comma") << text << QVariant(QStringLiteral(","));
    QTest::newRow("quotes") << text << QVariant(QStringLiteral("say \"hi\" 'x'"));
    QTest::newRow("at sign first") << text << QVariant(QStringLiteral("@Variant(x)"));
    QTest::newRow("looks like a flag") << text << QVariant(QStringLiteral("true"));
    QTest::newRow("looks like a number") << text << QVariant(QStringLiteral("0012"));
    QTest::newRow("line breaks") << text << QVariant(QStringLiteral("a\nb\r\nc\t"));
    QTest::newRow("ini syntax") << text << QVariant(QStringLiteral("[x]\n; c\nk=v # h\\"));
    QTest::newRow("korean") << text << QVariant(QStringLiteral("\uc548\ub155 \u00e9"));
    QTest::newRow("json") << QStringLiteral("call/iceServers")
                          << QVariant(QStringLiteral("[{\"urls\":[\"stun:a:3478\",\"turn:b\"]}]"));
    QTest::newRow("frame rate 23.976") << QStringLiteral("display/frameRate") << QVariant(23.976);
    // 30000 / 1001 is 29.97002997 and so on without end, so a stored form with only a few decimals
    // would come back as another rate.
    QTest::newRow("frame rate 29.97") << QStringLiteral("display/frameRate") << QVariant(30000.0 / 1001.0);
    QTest::newRow("negative real") << QStringLiteral("alerts/volumeDb") << QVariant(-62.5);
    QTest::newRow("tiny real") << QStringLiteral("alerts/volumeDb") << QVariant(1e-9);
    // Written as a subtraction because 2147483648 does not fit an int: with a minus sign before
    // it, the literal would have a wider type than the member.
    QTest::newRow("negative integer") << QStringLiteral("performance/clockAdjustMs") << QVariant(-2147483647 - 1);
    QTest::newRow("largest integer") << QStringLiteral("api/port") << QVariant(2147483647);
    // The upper limit of a side, the largest int, is still accepted. The row "size too large" in
    // loading_data holds the value one above it, which is refused.
    QTest::newRow("largest size") << QStringLiteral("display/outputSize") << QVariant(QSize(2147483647, 1));
    QTest::newRow("colour") << QStringLiteral("display/previewColour") << QVariant(QColor(0xab, 0xcd, 0xef));
}

void TestSettingsStore::textsAndNumbers()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    Settings s;
    // The member's own type decides how the row's value is converted. QFAIL in the last overload
    // only leaves the lambda, but the test counts as failed, so a row for an unhandled type cannot
    // pass.
    std::visit(Overloaded{
                   [&](QString* v) { *v = value.toString(); },
                   [&](double* v) { *v = value.toDouble(); },
                   [&](int* v) { *v = value.toInt(); },
                   [&](QSize* v) { *v = value.toSize(); },
                   [&](QColor* v) { *v = value.value<QColor>(); },
                   [](auto*) { QFAIL("no case for this member type"); },
               },
               fieldOf(key).ref(s));
    QVERIFY(s.save());
    // Not const, because valueOf takes its member pointers from a Settings that can be changed.
    Settings loaded = Settings::load();
    QCOMPARE(valueOf(loaded, key), value);
}

// A round trip passes with any form that saving and loading agree on. This test reads the ini keys
// directly and so pins the spelling itself; changing a stored form means that stores already
// written must still load.
void TestSettingsStore::storedForms()
{
    Settings s;
    s.display.outputSize = QSize(1280, 720);
    // The colour has an alpha of 0x80 to show that the stored form leaves it out: only "#abcdef"
    // is written.
    s.display.previewColour = QColor(0xAB, 0xCD, 0xEF, 0x80);
    s.ui.categoryNames = {QString(), QStringLiteral("News")};
    Shortcut shortcut;
    shortcut.key = QStringLiteral("F2");
    shortcut.function = QStringLiteral("Fade");
    // Set here so that the comparison of the stored object shows the flag is dropped in saving,
    // not merely left at its default.
    shortcut.presetOnly = true;
    s.shortcuts.list = {shortcut};
    s.switcher.overlayModel = OverlayModel::PerScene;
    QVERIFY(s.save());

    QSettings raw(settingsFile(), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("display/outputSize")).toString(), QStringLiteral("1280x720"));
    QCOMPARE(raw.value(QStringLiteral("display/previewColour")).toString(), QStringLiteral("#abcdef"));
    QCOMPARE(raw.value(QStringLiteral("ui/categoryNames")).toString(), QStringLiteral("[\"\",\"News\"]"));
    QCOMPARE(raw.value(QStringLiteral("switcher/overlayModel")).toString(), QStringLiteral("perScene"));
    // A setting that was not touched is written with its default, here 8088. An empty language is
    // an exception: its key stays out of the store.
    QCOMPARE(raw.value(QStringLiteral("api/port")).toInt(), 8088);
    QVERIFY(!raw.contains(QStringLiteral("ui/language")));
    QVERIFY(raw.contains(QStringLiteral("ai/text/anthropic/enabled")));

    const QJsonArray shortcuts =
        QJsonDocument::fromJson(raw.value(QStringLiteral("shortcuts/list")).toString().toUtf8()).array();
    QCOMPARE(shortcuts.size(), 1);
    // The whole object is compared, so an extra member fails as well as a lacking one. Empty input
    // and value are written as empty strings, and 1000 is the duration a new Shortcut starts with.
    QCOMPARE(shortcuts.at(0).toObject(),
             (QJsonObject{{QStringLiteral("key"), QStringLiteral("F2")},
                          {QStringLiteral("function"), QStringLiteral("Fade")},
                          {QStringLiteral("input"), QString()},
                          {QStringLiteral("value"), QString()},
                          {QStringLiteral("duration"), 1000},
                          {QStringLiteral("inputByNumber"), false}}));
    // Loaded shortcuts never carry the preset-only flag.
    QCOMPARE(Settings::load().shortcuts.list.at(0).presetOnly, false);

    // A chosen language is written; all-empty category names and an empty
    // language take their keys away.
    s.ui.language = QStringLiteral("ko");
    // Puts the language into the store, so that the next save has to remove a key that exists and
    // not just leave it out.
    QVERIFY(s.save());
    s.ui.categoryNames = {QString(), QString()};
    s.ui.language.clear();
    QVERIFY(s.save());
    // raw was opened before these saves; sync() takes in what has changed in the file since.
    raw.sync();
    QVERIFY(!raw.contains(QStringLiteral("ui/categoryNames")));
    QVERIFY(!raw.contains(QStringLiteral("ui/language")));
    // Two empty names come back as an empty list, not as a list of two, so a list of only empty
    // names does not survive a round trip as it was.
    QVERIFY(Settings::load().ui.categoryNames.isEmpty());
}

// Each row puts one raw text under a key and names the value loading must make of it. What happens
// to bad text depends on the field: sizes, colours, frame rates and the stem fall back to their
// default, while plain numbers become 0.
void TestSettingsStore::loading_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");

    const QString size = QStringLiteral("display/outputSize");
    const QVariant defaultSize(QSize(1920, 1080));
    // A size is accepted only as two positive integers joined by one lower-case x. Everything else
    // gives 1920x1080 as a whole: "1280x" does not keep its usable width.
    QTest::newRow("size 1280x720") << size << QStringLiteral("1280x720") << QVariant(QSize(1280, 720));
    QTest::newRow("size 1280X720") << size << QStringLiteral("1280X720") << defaultSize;
    QTest::newRow("size 0x720") << size << QStringLiteral("0x720") << defaultSize;
    QTest::newRow("size 1280x") << size << QStringLiteral("1280x") << defaultSize;
    QTest::newRow("size 1280x720x1") << size << QStringLiteral("1280x720x1") << defaultSize;
    QTest::newRow("size -1280x720") << size << QStringLiteral("-1280x720") << defaultSize;
    QTest::newRow("size too large") << size << QStringLiteral("2147483648x720") << defaultSize;
    QTest::newRow("size no number") << size << QStringLiteral("widex720") << defaultSize;

    const QString stem = QStringLiteral("recording/stem");
    // Blanks count only for deciding whether there is a name at all. A stem with other characters
    // keeps the blanks around it.
    QTest::newRow("stem of blanks") << stem << QStringLiteral("   ") << QVariant(QStringLiteral("capture"));
    QTest::newRow("stem empty") << stem << QString() << QVariant(QStringLiteral("capture"));
    QTest::newRow("stem kept untrimmed") << stem << QStringLiteral(" show ") << QVariant(QStringLiteral(" show "));

    const QString preview = QStringLiteral("display/previewColour");
    const QVariant defaultPreview(QColor(0x1f, 0xe0, 0x6a));
    // This is a valid colour, yet loading replaces it with the present default. The upper-case row
    // shows that letter case does not matter. A test that needs a preview colour of its own must
    // not pick this one.
    QTest::newRow("old preview colour") << preview << QStringLiteral("#ee880e") << defaultPreview;
    QTest::newRow("old preview colour upper case") << preview << QStringLiteral("#EE880E") << defaultPreview;
    QTest::newRow("invalid colour") << preview << QStringLiteral("#12345") << defaultPreview;
    QTest::newRow("colour name") << preview << QStringLiteral("red") << QVariant(QColor(Qt::red));
    const QString rate = QStringLiteral("display/frameRate");
    QTest::newRow("frame rate 50") << rate << QStringLiteral("50") << QVariant(50.0);
    // This and the next row lie outside the accepted range on either side and give the default of
    // 59.94.
    QTest::newRow("frame rate no production runs at") << rate << QStringLiteral("1e9") << QVariant(59.94);
    QTest::newRow("frame rate below 1") << rate << QStringLiteral("0.5") << QVariant(59.94);
    // Qt converts this text to a real NaN, for which every ordered comparison is false. A check
    // that only asks whether the rate is too low or too high would let it through.
    QTest::newRow("frame rate not a number") << rate << QStringLiteral("nan") << QVariant(59.94);
    QTest::newRow("old programme colour")
        << QStringLiteral("display/outputColour") << QStringLiteral("#15853a") << QVariant(QColor(0xff, 0x2d, 0x3d));

    const QString theme = QStringLiteral("display/theme");
    // Two earlier theme names are translated to present ids; a name that is neither an id nor one
    // of these ends as "graphite".
    QTest::newRow("theme Blue") << theme << QStringLiteral("Blue") << QVariant(QStringLiteral("navy"));
    QTest::newRow("theme RichMahogany") << theme << QStringLiteral("RichMahogany")
                                        << QVariant(QStringLiteral("mahogany"));
    QTest::newRow("theme unknown") << theme << QStringLiteral("purple") << QVariant(QStringLiteral("graphite"));

    const QString names = QStringLiteral("ui/categoryNames");
    // The number becomes an empty name and is not skipped, so the names after it keep their
    // positions: three elements in, three out.
    QTest::newRow("names with a number")
        << names << QStringLiteral("[\"a\",3,\"\"]") << QVariant(QStringList{QStringLiteral("a"), QString(), QString()});
    QTest::newRow("names not an array") << names << QStringLiteral("{\"a\":1}") << QVariant(QStringList());
    QTest::newRow("names no JSON") << names << QStringLiteral("News,Sport") << QVariant(QStringList());

    const QString model = QStringLiteral("switcher/overlayModel");
    // Blanks around the word and its letter case are ignored; a word that is still unknown after
    // that gives the Output model.
    QTest::newRow("model perScene") << model << QStringLiteral(" PERSCENE ") << QVariant(int(OverlayModel::PerScene));
    QTest::newRow("model unknown") << model << QStringLiteral("scene") << QVariant(int(OverlayModel::Output));

    QTest::newRow("flag text false") << QStringLiteral("api/enabled") << QStringLiteral("false") << QVariant(false);
    QTest::newRow("flag text true") << QStringLiteral("tally/radioFar") << QStringLiteral("true") << QVariant(true);
    // Text that is no number loads as 0 and not as the default, which is 8088 for the port. Only
    // fields with a check of their own, such as the frame rate, return to the default.
    QTest::newRow("integer no number") << QStringLiteral("api/port") << QStringLiteral("abc") << QVariant(0);
    QTest::newRow("real no number") << QStringLiteral("alerts/volumeDb") << QStringLiteral("fast") << QVariant(0.0);
}

void TestSettingsStore::loading()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    {
        // The block ends the life of raw before loading, and its destructor writes the pending
        // value to the file.
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(key, stored);
    }
    Settings loaded = Settings::load();
    QCOMPARE(valueOf(loaded, key), expected);
}

void TestSettingsStore::shortcutsLoading()
{
    auto loadList = [this](const QString& text) {
        {
            QSettings raw(settingsFile(), QSettings::IniFormat);
            raw.setValue(QStringLiteral("shortcuts/list"), text);
        }
        return Settings::load().shortcuts.list;
    };

    // Of five elements two survive. F2 lacks a function, the third lacks a key and the last is no
    // object, so they are dropped whole. F3 has both, so its members of the wrong type only fall
    // back: duration "long" to 1000, input 7 to an empty text.
    const QList<Shortcut> list = loadList(QStringLiteral(
        "[{\"key\":\"F1\",\"function\":\"Cut\",\"input\":\"2\",\"value\":\"v\",\"duration\":250,"
        "\"inputByNumber\":true,\"presetOnly\":true},"
        "{\"key\":\"F2\",\"input\":\"x\"},"
        "{\"function\":\"Fade\"},"
        "{\"key\":\"F3\",\"function\":\"Fade\",\"duration\":\"long\",\"input\":7},"
        "\"not an object\"]"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).key, QStringLiteral("F1"));
    QCOMPARE(list.at(0).input, QStringLiteral("2"));
    QCOMPARE(list.at(0).value, QStringLiteral("v"));
    QCOMPARE(list.at(0).duration, 250);
    QVERIFY(list.at(0).inputByNumber);
    // The stored text sets this flag to true, so loading ignores the member even when a file has
    // it.
    QVERIFY(!list.at(0).presetOnly);
    QCOMPARE(list.at(1).key, QStringLiteral("F3"));
    QCOMPARE(list.at(1).duration, 1000);
    QCOMPARE(list.at(1).input, QString());
    QVERIFY(!list.at(1).inputByNumber);

    // Valid JSON of another kind and text that is no JSON both give an empty list.
    QVERIFY(loadList(QStringLiteral("{}")).isEmpty());
    QVERIFY(loadList(QStringLiteral("garbage")).isEmpty());
}

void TestSettingsStore::secretsOnlyInSecretStore()
{
    const Settings s = withAllSecrets();
    QString error;
    QVERIFY2(s.save(&error), qPrintable(error));

    const QByteArray ini = contentOf(settingsFile());
    // contentOf() returns nothing for a file it cannot read, and every search below would then
    // succeed without having looked at anything.
    QVERIFY(!ini.isEmpty());
    for (const QString& value : secretValues(s))
        QVERIFY2(!ini.contains(value.toUtf8()), qPrintable(value));
    // An ini file may hold the accented letter in escaped form, which the search for the whole
    // UTF-8 value would miss. The plain ASCII start of the password is found either way.
    QVERIFY(!ini.contains("api-pass"));
    QSettings raw(settingsFile(), QSettings::IniFormat);
    QVERIFY(!raw.contains(QStringLiteral("api/password")));
    QVERIFY(!raw.contains(QStringLiteral("call/relayKey")));
    QVERIFY(!raw.contains(QStringLiteral("call/roomSecret")));

    // One private file per secret, holding its UTF-8 bytes.
    const SecretStore vault;
    QCOMPARE(modeOf(vault.folder()), 0700);
    const QStringList names = secretNames();
    const QStringList values = secretValues(s);
    // Pairs the two lists by index, so besides the content this checks that each secret lies under
    // its own name.
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(contentOf(vault.pathOf(names.at(i))), values.at(i).toUtf8());
        QCOMPARE(modeOf(vault.pathOf(names.at(i))), 0600);
    }
    // As many token files as secrets, 17, so no entry is written beyond the expected names.
    QCOMPARE(QDir(vault.folder()).entryList({QStringLiteral("*.token")}, QDir::Files).size(), names.size());
    // Beside the stream slots' and SRT outputs' secrets, private too, the
    // addresses they were kept for; no other file.
    const QStringList destinations = QDir(vault.folder()).entryList({QStringLiteral("*.destination")}, QDir::Files);
    QVERIFY(!destinations.isEmpty());
    for (const QString& file : destinations)
        QCOMPARE(modeOf(QDir(vault.folder()).filePath(file)), 0600);
    // Tokens and destinations together make up all files of the folder, so a temporary file left
    // behind by saving would break the sum.
    QCOMPARE(QDir(vault.folder()).entryList(QDir::Files).size(), names.size() + destinations.size());

    QVERIFY(Settings::load() == s);
}

void TestSettingsStore::emptySecretRemovesEntry()
{
    Settings s = withAllSecrets();
    QVERIFY(s.save());
    s.api.password.clear();
    // net[1] is the second output, stored as "srt-2-passphrase". The first output's entry is
    // checked as well, to show that its neighbour is left alone.
    s.outputs.config.net[1].srtPassphrase.clear();
    QVERIFY(s.save());
    const SecretStore vault;
    QVERIFY(!vault.contains(QStringLiteral("api-password")));
    QVERIFY(!vault.contains(QStringLiteral("srt-2-passphrase")));
    QVERIFY(vault.contains(QStringLiteral("srt-1-passphrase")));
    QVERIFY(Settings::load() == s);
}

void TestSettingsStore::clearSecretsOfOlderStoreMove()
{
    // A store written before secrets moved out of it.
    OutputConfig config;
    config.streaming.streamSlots[0].url = QStringLiteral("rtmp://a/b");
    // Starting from the JSON that toJson() writes gives the other members the form loading
    // expects; only the clear key is added by hand.
    QJsonObject json = QJsonDocument::fromJson(config.toJson().toUtf8()).object();
    QJsonObject streaming = json.value(QStringLiteral("streaming")).toObject();
    QJsonArray streamSlots = streaming.value(QStringLiteral("slots")).toArray();
    QJsonObject slot = streamSlots.at(0).toObject();
    slot.insert(QStringLiteral("key"), QStringLiteral("old-stream-key"));
    // Qt's JSON values are copies, so a change to the inner object does not reach the outer ones.
    // Each level has to be put back in turn: slot into the list, list into streaming, streaming
    // into the whole.
    streamSlots.replace(0, slot);
    streaming.insert(QStringLiteral("slots"), streamSlots);
    json.insert(QStringLiteral("streaming"), streaming);
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("api/password"), QStringLiteral("old-pass"));
        raw.setValue(QStringLiteral("call/roomSecret"), QStringLiteral("old-room"));
        raw.setValue(QStringLiteral("outputs/config"),
                     QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }

    // This call writes as well as reads: it takes the clear values, puts them into the secret
    // store and removes them from the ini file.
    const Settings loaded = Settings::load();
    QCOMPARE(loaded.api.password, QStringLiteral("old-pass"));
    QCOMPARE(loaded.call.roomSecret, QStringLiteral("old-room"));
    QCOMPARE(loaded.outputs.config.streaming.streamSlots[0].key, QStringLiteral("old-stream-key"));
    QCOMPARE(loaded.outputs.config.streaming.streamSlots[0].url, QStringLiteral("rtmp://a/b"));

    // Loading moves them at once: a run that never saves its settings keeps
    // no secret in the clear.
    QByteArray ini = contentOf(settingsFile());
    QVERIFY(!ini.contains("old-pass"));
    QVERIFY(!ini.contains("old-room"));
    QVERIFY(!ini.contains("old-stream-key"));
    // The second load no longer finds clear values, so the equal result shows that the secrets now
    // come from the secret store.
    QVERIFY(Settings::load() == loaded);

    // A save keeps them out.
    QVERIFY(loaded.save());
    ini = contentOf(settingsFile());
    QVERIFY(!ini.contains("old-pass"));
    QVERIFY(!ini.contains("old-room"));
    QVERIFY(!ini.contains("old-stream-key"));
    const SecretStore vault;
    QCOMPARE(vault.read(QStringLiteral("api-password")), QByteArray("old-pass"));
    QCOMPARE(vault.read(QStringLiteral("call-room-secret")), QByteArray("old-room"));
    QCOMPARE(vault.read(QStringLiteral("stream-1-key")), QByteArray("old-stream-key"));
    QVERIFY(Settings::load() == loaded);

    // The secret store's entry wins over a clear value still in a store.
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("api/password"), QStringLiteral("stale"));
    }
    // Without this order of precedence, an outdated clear value would replace the current password
    // at the next start.
    QCOMPARE(Settings::load().api.password, QStringLiteral("old-pass"));
}

void TestSettingsStore::failedSecretKeepsEarlierValue()
{
    Settings s;
    s.api.password = QStringLiteral("first-password");
    s.outputs.config.net[0].srtPassphrase = QStringLiteral("first-phrase");
    QVERIFY(s.save());

    // The blocks come after the first save, since there must be an earlier value in the store for
    // the failed save to keep.
    blockSecret(QStringLiteral("api-password"));
    blockSecret(QStringLiteral("srt-1-passphrase"));
    s.api.password = QStringLiteral("second-password");
    s.outputs.config.net[0].srtPassphrase = QStringLiteral("second-phrase");
    // The port and the relay key are not blocked. They change in the same save to show that a
    // secret that fails does not hold up the rest.
    s.api.port = 9000;
    s.call.relayKey = QStringLiteral("relay");
    QString error;
    // False means that something could not be stored, not that nothing was: the message names
    // every secret that failed, and the other changes are already in place.
    QVERIFY(!s.save(&error));
    QVERIFY2(error.contains(QStringLiteral("api-password")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("srt-1-passphrase")), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("second")), qPrintable(error)); // no secret in the message

    // The earlier secrets stay in force; the other settings were saved.
    const Settings loaded = Settings::load();
    QCOMPARE(loaded.api.password, QStringLiteral("first-password"));
    QCOMPARE(loaded.outputs.config.net[0].srtPassphrase, QStringLiteral("first-phrase"));
    QCOMPARE(loaded.api.port, 9000);
    QCOMPARE(loaded.call.relayKey, QStringLiteral("relay"));
    // And nothing went into the settings store in their place.
    const QByteArray ini = contentOf(settingsFile());
    // The hyphen makes one search cover both "first-password" and "second-password" without
    // matching a key such as api/password.
    QVERIFY(!ini.contains("-password"));
    QVERIFY(!ini.contains("-phrase"));

    // Clearing a secret that cannot be removed is reported as well.
    QVERIFY(QDir(SecretStore().pathOf(QStringLiteral("call-room-secret"))).mkpath(QStringLiteral("x")));
    // These two return to the values the store still holds. The room secret is empty in s, so
    // saving has to remove its entry, but a folder with something in it now stands at that path
    // and cannot be removed like a file.
    s.api.password = QStringLiteral("first-password");
    s.outputs.config.net[0].srtPassphrase = QStringLiteral("first-phrase");
    QVERIFY(!s.save(&error));
    QVERIFY2(error.contains(QStringLiteral("call-room-secret")), qPrintable(error));
}

void TestSettingsStore::failedSecretKeepsOlderClearValue()
{
    // An older store with secrets in the clear, and a secret store that cannot
    // take two of them: those stay where they were, the others move.
    OutputConfig config;
    QJsonObject json = QJsonDocument::fromJson(config.toJson().toUtf8()).object();
    QJsonArray net = json.value(QStringLiteral("net")).toArray();
    QJsonObject entry = net.at(1).toObject();
    entry.insert(QStringLiteral("srtPassphrase"), QStringLiteral("clear-phrase"));
    // The second output, whose secret is named "srt-2-passphrase". As copies, the entry and the
    // list both have to be put back.
    net.replace(1, entry);
    json.insert(QStringLiteral("net"), net);
    {
        QSettings raw(settingsFile(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("api/password"), QStringLiteral("clear-pass"));
        raw.setValue(QStringLiteral("call/relayKey"), QStringLiteral("clear-relay"));
        raw.setValue(QStringLiteral("outputs/config"),
                     QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }
    // The blocks must stand before loading, because loading already tries to move the clear
    // values.
    blockSecret(QStringLiteral("api-password"));
    blockSecret(QStringLiteral("srt-2-passphrase"));

    Settings loaded = Settings::load();
    QCOMPARE(loaded.api.password, QStringLiteral("clear-pass"));
    // An unrelated change, to show after the failed save that ordinary settings were written all
    // the same.
    loaded.display.theme = QStringLiteral("slate");
    QVERIFY(!loaded.save());

    QSettings raw(settingsFile(), QSettings::IniFormat);
    // A clear value may leave the ini file only once the secret store has taken it; otherwise the
    // password would be in neither place. The relay key, which was not blocked, has moved.
    QCOMPARE(raw.value(QStringLiteral("api/password")).toString(), QStringLiteral("clear-pass"));
    QVERIFY(!raw.contains(QStringLiteral("call/relayKey")));
    QCOMPARE(SecretStore().read(QStringLiteral("call-relay-key")), QByteArray("clear-relay"));
    const Settings again = Settings::load();
    QCOMPARE(again.api.password, QStringLiteral("clear-pass"));
    QCOMPARE(again.outputs.config.net[1].srtPassphrase, QStringLiteral("clear-phrase"));
    QCOMPARE(again.display.theme, QStringLiteral("slate"));
}

// Both calls are partial saves. Every field is changed first, so a key outside the group that gets
// written shows up in the list of keys.
void TestSettingsStore::saveRecordingAndCategoryNames()
{
    Settings s;
    for (const Settings::Field& field : Settings::fields())
        change(s, QLatin1String(field.key));
    QVERIFY(s.saveRecording());
    QSettings raw(settingsFile(), QSettings::IniFormat);
    // allKeys() returns the keys sorted, so the expected list must stay in alphabetical order. Ten
    // keys are written, and nothing of the other groups.
    QCOMPARE(raw.allKeys(),
             (QStringList{QStringLiteral("recording/audioKbps"), QStringLiteral("recording/audioOffsetMs"),
                          QStringLiteral("recording/bitrateMbps"), QStringLiteral("recording/configured"),
                          QStringLiteral("recording/faultTolerant"), QStringLiteral("recording/folder"),
                          QStringLiteral("recording/hardwareEncoder"), QStringLiteral("recording/newFileEvery"),
                          QStringLiteral("recording/profile"), QStringLiteral("recording/stem")}));
    const Settings loaded = Settings::load();
    QCOMPARE(loaded.recording.bitrateMbps, s.recording.bitrateMbps);
    QCOMPARE(loaded.recording.stem, s.recording.stem);
    // The memory buffer is not among the ten keys, so loading gives its default.
    QCOMPARE(loaded.recording.memoryBuffer, Settings().recording.memoryBuffer);

    QVERIFY(s.saveCategoryNames());
    raw.sync();
    // The ten recording keys and ui/categoryNames: the second partial save adds its key and leaves
    // the earlier ones.
    QCOMPARE(raw.allKeys().size(), 11);
    QCOMPARE(Settings::load().ui.categoryNames, s.ui.categoryNames);
}

// s is never saved, so what comes back has passed through the export alone. The three changed
// fields cover a size, a JSON list and the group of AI entries.
void TestSettingsStore::exportAndImport()
{
    Settings s = withAllSecrets();
    change(s, QStringLiteral("display/outputSize"));
    change(s, QStringLiteral("shortcuts/list"));
    change(s, QStringLiteral("ai"));
    s.api.port = 9100;

    const QString path = dir_.filePath(QStringLiteral("exported"));
    QString error;
    QVERIFY2(s.exportTo(path, &error), qPrintable(error));
    const QString file = path + QStringLiteral(".ini");
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(file));
    // The suffix is added to the name, and no temporary file remains beside the result.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("exported*")}), QStringList{QStringLiteral("exported.ini")});

    QSettings raw(file, QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("tolv/settingsVersion")).toInt(), 1);
    QCOMPARE(raw.value(QStringLiteral("tolv/appVersion")).toString(), QStringLiteral("0.1.29"));
    QCOMPARE(raw.value(QStringLiteral("api/port")).toInt(), 9100);
    const QByteArray content = contentOf(file);
    for (const QString& value : secretValues(s))
        QVERIFY2(!content.contains(value.toUtf8()), qPrintable(value));

    Settings imported;
    // A value that differs from both the default and the exported 9100, so the comparison shows
    // that importing replaced it.
    imported.api.port = 1;
    QVERIFY2(Settings::importFrom(file, &imported, &error), qPrintable(error));
    // Equal including the secrets, though the file holds none: exporting put them into the secret
    // store and importing takes them from there. The file alone would not carry them to another
    // machine.
    QVERIFY(imported == s);

    // A suffix of any case is kept; exporting again replaces the file.
    const QString upper = dir_.filePath(QStringLiteral("upper.INI"));
    QVERIFY(s.exportTo(upper));
    // The second export has only defaults, so the import after it also shows that the secrets of
    // the first export are no longer picked up.
    QVERIFY(Settings().exportTo(upper));
    QVERIFY(Settings::importFrom(upper, &imported));
    QVERIFY(imported == Settings());
}

void TestSettingsStore::exportKeepsEarlierFileOnFailure()
{
    const QString file = dir_.filePath(QStringLiteral("keep.ini"));
    // A small but complete earlier export, with a content that can be compared byte by byte after
    // the failure.
    writeFile(file, "[tolv]\nsettingsVersion=1\n");

    // The secret store cannot take the password: nothing replaces the file.
    blockSecret(QStringLiteral("api-password"));
    Settings s;
    s.api.password = QStringLiteral("pw");
    QString error;
    QVERIFY(!s.exportTo(file, &error));
    QVERIFY2(error.contains(QStringLiteral("api-password")), qPrintable(error));
    // A failed export must leave the old file whole, so the target may be replaced only after
    // everything else has succeeded.
    QCOMPARE(contentOf(file), QByteArray("[tolv]\nsettingsVersion=1\n"));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("keep*")}), QStringList{QStringLiteral("keep.ini")});

    // A folder that cannot exist (a file stands in its way).
    QVERIFY(!Settings().exportTo(dir_.filePath(QStringLiteral("keep.ini/x.ini")), &error));
    QVERIFY(!error.isEmpty());
    // A target that cannot be replaced.
    const QString folder = dir_.filePath(QStringLiteral("taken.ini"));
    // The folder inside keeps the target from being empty, so it could not be removed to make room
    // either.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    QVERIFY(!Settings().exportTo(folder, &error));
    QVERIFY(QFileInfo(folder).isDir());
    // The failed attempt has to clear away its own temporary file too.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("taken*")}), QStringList{QStringLiteral("taken.ini")});
}

// Contents in parentheses are markers that importRefusals() turns into a kind of file; other
// contents are written as they stand.
void TestSettingsStore::importRefusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("version 2") << QByteArray("[tolv]\nsettingsVersion=2\n[api]\nport=1\n")
                               << QStringLiteral("settings version 2 is not supported (only 1)");
    // No version, a version that is no number and an empty file all read as 0, so they share one
    // message.
    QTest::newRow("no version") << QByteArray("[api]\nport=1\n")
                                << QStringLiteral("settings version 0 is not supported (only 1)");
    QTest::newRow("version text") << QByteArray("[tolv]\nsettingsVersion=one\n")
                                  << QStringLiteral("settings version 0 is not supported (only 1)");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("settings version 0 is not supported (only 1)");
    QTest::newRow("missing file") << QByteArray("(none)") << QStringLiteral("does not exist");
    QTest::newRow("folder") << QByteArray("(folder)") << QStringLiteral("is not a settings file");
    // Opening a pipe to read waits until somebody writes to it. The kind of file must be checked
    // before opening, or the import would hang here.
    QTest::newRow("named pipe") << QByteArray("(pipe)") << QStringLiteral("is not a settings file");
    QTest::newRow("too large") << QByteArray("(large)") << QStringLiteral("is too large for a settings file");
}

void TestSettingsStore::importRefusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // The row's tag gives every row its own path. init() does not clear this folder, so with a
    // shared name a file from one row would still be there in the next.
    const QString path = dir_.filePath(QStringLiteral("import-%1.ini").arg(QTest::currentDataTag()));
    if (content == "(folder)") {
        QVERIFY(QDir().mkpath(path));
    } else if (content == "(pipe)") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (content == "(large)") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[tolv]\nsettingsVersion=1\n");
        // One byte over the limit, with a valid header at the start, so that only the size can be
        // the reason for refusing. The file is closed at the end of this block, before the import.
        QVERIFY(file.resize(Settings::kMaxImportBytes + 1));
    } else if (content != "(none)") {
        writeFile(path, content);
    }

    Settings target;
    // Neither the default 8088 nor the 1 in some of the files, so both a reset to defaults and a
    // partly applied import would be noticed.
    target.api.port = 4242;
    const Settings before = target;
    QString error;
    QVERIFY(!Settings::importFrom(path, &target, &error));
    // Only the end of the message is compared, which leaves the text before it open.
    QVERIFY2(error.endsWith(message), qPrintable(error));
    // A refused import must leave the target as it was, so nothing may be assigned before the
    // whole file is accepted.
    QVERIFY(target == before);
    QCOMPARE(target.api.port, 4242);
}

// Runs with a QCoreApplication only, so no display is needed. The class with Q_OBJECT is defined
// in this source file, which is why its generated moc code is included at the end.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
