// What a caller on the network without the password gave stays held across
// every save and opening after, with the application's areas: its input,
// stream destination, SRT sender, data source, title pictures (a field and
// a title preset's value) and trigger, saved by the operator (SavePreset)
// or by the autosave, then opened by the operator (OpenPreset) or at start
// (the last preset, in an engine of a program just started: no address
// noted yet). The file is read as it says, never as trusted because the
// program wrote it: a picture of a held title, at this computer's own
// address (a real listener there), is still never asked for, while the
// operator's own things stay as they were. Such a caller's titles take
// built-in templates only: a template file it names, in AddInput,
// ChangeInputSource or a production it opens, is never read (real files
// watched), and answers as a missing one.
#include "api/callpacer.h"
#include "api/state/statexml.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "datasources/datasourcesarea.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "platform/files.h"
#include "platform/net/outsidefetch.h"
#include "platform/net/tests/httppeer.h"
#include "platform/net/thiscomputer.h"
#include "platform/tests/folderwatch.h"
#include "titles/picturefetcher.h"
#include "titles/titlelibrary.h"
#include "titles/titlerender.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tolv;

namespace {

QByteArray bluePng()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An engine with the application's areas and its title templates.
struct Program {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};

    Program() { engine.area<extras::ExtrasArea>()->setTemplateLookup(app::titleTemplateLookup()); }
    FunctionResult call(const QString& function, const QString& input, const QString& value, bool fromNetwork,
                        const QString& selectedName = QString())
    {
        FunctionCall c;
        c.function = function;
        c.input = input;
        c.value = value;
        c.selectedName = selectedName;
        c.untrustedPeer = fromNetwork;
        c.peer = fromNetwork ? QStringLiteral("192.0.2.50") : QString();
        return engine.dispatch(c);
    }
    const InputItem& input(int number) const { return *engine.inputAt(number); }
    const TitleField& field(int number, const QString& name) const
    {
        for (const TitleField& f : input(number).titleData.fields) {
            if (f.name == name)
                return f;
        }
        qFatal("no field %s", qPrintable(name));
    }
    const DataSource& source(const QString& name) const
    {
        for (const DataSource& s : engine.area<datasources::DataSourcesArea>()->sources().sources) {
            if (s.name == name)
                return s;
        }
        qFatal("no data source %s", qPrintable(name));
    }
};

} // namespace

class HeldPresetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void heldMarksOutliveSavesAndStarts_data();
    void heldMarksOutliveSavesAndStarts();
    void aCallersTitleReadsNoTemplateFile();
    void titleTemplatesOfCallersOnTheNetwork_data();
    void titleTemplatesOfCallersOnTheNetwork();
    void titlesOfAPresetACallerOpens();
    void aCallersPresetMovesNoKey();
    void aCallersPresetMovesNoInputsSecret();

private:
    QTemporaryDir home_;
};

void HeldPresetsTest::initTestCase()
{
    QVERIFY(home_.isValid());
    // The user's documents and the program's data (the autosave) are the test's.
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("data"))));
    QVERIFY(QDir().mkpath(platform::files::documentsFolder()));
    QVERIFY(platform::files::documentsFolder().startsWith(home_.path()));
    QVERIFY(Engine::lastPresetPath().startsWith(home_.path()));
    QVERIFY(QDir().mkpath(QFileInfo(Engine::lastPresetPath()).path()));
    QVERIFY(fonts::ensureBundled());
    app::installStandardAreas();
}

void HeldPresetsTest::heldMarksOutliveSavesAndStarts_data()
{
    QTest::addColumn<bool>("autosave");
    // A file written before pictures carried their own mark: the title a
    // caller added is held, and so are its pictures.
    QTest::addColumn<bool>("earlier");
    QTest::newRow("SavePreset, then OpenPreset") << false << false;
    QTest::newRow("the autosave, then the last preset at start") << true << false;
    QTest::newRow("an earlier file at start") << true << true;
}

void HeldPresetsTest::heldMarksOutliveSavesAndStarts()
{
    QFETCH(bool, autosave);
    QFETCH(bool, earlier);
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/held.png", test::HttpPeer::Answer::ok(bluePng()));
    peer.set("/own.png", test::HttpPeer::Answer::ok(bluePng()));
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString held = peer.url(lan, "/held.png?" + stem.toLatin1());
    const QString own = peer.url(lan, "/own.png?" + stem.toLatin1());
    const QString file = platform::files::documentsFolder() + QStringLiteral("/%1.zevo").arg(stem);

    {
        Program before;
        // The operator's own: a title whose picture is the operator's, an
        // input and a data source.
        QVERIFY(before.call("AddInput", {}, "Title|tolv.lowerthird.image", false).ok);
        QVERIFY(before.call("SetImage", "1", own, false, "Photo.Source").ok);
        QVERIFY(before.call("AddInput", {}, "Stream|rtsp://198.51.100.4/own", false).ok);
        QVERIFY(before.call("DataSourceAdd", {}, "RSS|Own|https://198.51.100.8/feed", false).ok);
        // A caller's: a title preset whose picture is at this computer's
        // own address, selected; a stream, a stream destination, a data
        // source, a trigger on the operator's title.
        QVERIFY(before.call("AddInput", {}, "Title|tolv.lowerthird.image", earlier).ok);
        // (its fields: Name, Title, Date, Photo, Accent)
        QVERIFY(before.call("TitlePresetImport", "3", "Kim,Reporter,," + held, true).ok);
        QVERIFY(before.call("SelectTitlePreset", "3", "0", true).ok);
        QCOMPARE(before.field(3, QStringLiteral("Photo.Source")).text, held);
        QVERIFY(before.call("AddInput", {}, "Stream|rtsp://198.51.100.5/live", true).ok);
        QVERIFY(before.call("StreamingSetURL", {}, "1,rtmp://198.51.100.6/live", true).ok);
        QVERIFY(before.call("DataSourceAdd", {}, "RSS|Theirs|https://198.51.100.7/feed", true).ok);
        QVERIFY(before.call("TriggerAdd", "1", "Trigger=OnTransitionIn&Function=Cut", true).ok);
        // An SRT sender as a preset such a caller opens brings one.
        OutputConfig config = before.engine.settings().outputs.config;
        config.net[0].srtElsewhereOnly = true;
        before.engine.setOutputConfig(config);
        if (autosave) {
            QString error;
            QVERIFY2(before.engine.writeLastPreset(&error), qPrintable(error));
        } else {
            QVERIFY(before.call("SavePreset", {}, file, false).ok);
        }
    }
    if (earlier) {
        QFile saved(Engine::lastPresetPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(saved.readAll());
        saved.close();
        static const QRegularExpression marks(QStringLiteral("(<(field|v)\\b[^>]*) elsewhereOnly=\"True\""));
        QVERIFY(text.contains(marks));
        text.replace(marks, QStringLiteral("\\1"));
        QVERIFY(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
        saved.write(text.toUtf8());
    }

    // A program just started: nothing noted as a caller's yet.
    const platform::net::FreshCallerAddressesForTests started;
    QVERIFY(!platform::net::isCallerAddress(held));
    Program after;
    const FunctionResult opened
        = autosave ? after.call("LastPreset", {}, {}, false) : after.call("OpenPreset", {}, file, false);
    QFile::remove(file);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(after.engine.state().inputs.size(), 4);
    QVERIFY(!after.input(1).elsewhereOnly);
    QVERIFY(!after.input(2).elsewhereOnly);
    QVERIFY(!after.source(QStringLiteral("Own")).elsewhereOnly);
    QVERIFY(!platform::net::isCallerAddress(own));
    QCOMPARE(after.input(3).elsewhereOnly, earlier);
    QVERIFY(after.input(4).elsewhereOnly);
    QVERIFY(after.engine.settings().outputs.config.streaming.streamSlots[1].elsewhereOnly);
    QVERIFY(!after.engine.settings().outputs.config.streaming.streamSlots[0].elsewhereOnly);
    QVERIFY(after.engine.settings().outputs.config.net[0].srtElsewhereOnly);
    QVERIFY(after.source(QStringLiteral("Theirs")).elsewhereOnly);
    QCOMPARE(after.input(1).triggers.size(), 1);
    QVERIFY(after.input(1).triggers.first().fromNetwork);
    QVERIFY(platform::net::isCallerAddress(held));

    // What the titles show: the caller's picture is never asked for, the
    // operator's is.
    QTemporaryDir pictures;
    titlerender::takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(pictures.filePath(QStringLiteral("pictures")));
    const auto frame = [&](int number) {
        const TitleData& data = after.input(number).titleData;
        const TitleTemplate* tpl = titles::findTemplate(data.templateId, nullptr);
        return tpl ? titlerender::render(*tpl, data, QSize(64, 36), 0, QDateTime(), 60) : QImage();
    };
    QVERIFY(!frame(3).isNull());
    QTRY_COMPARE(fetcher.finishedCount(), 1);
    QCOMPARE(peer.requestsFor("/held.png"), 0);
    QVERIFY(!frame(1).isNull());
    QTRY_COMPARE(fetcher.finishedCount(), 2);
    QCOMPARE(peer.requestsFor("/own.png"), 1);
}

// A title a caller on the network adds is held from the start: it names a
// built-in template only, so a template file whose picture lies at this
// computer's own address (a real listener there) is neither read nor its
// picture asked for; the operator's title of a template of the same server
// is read and its picture fetched.
void HeldPresetsTest::aCallersTitleReadsNoTemplateFile()
{
    const QHostAddress lan = test::lanAddress();
    if (lan.isNull())
        QSKIP("this machine has no address besides loopback");
    test::HttpPeer peer;
    peer.set("/held.png", test::HttpPeer::Answer::ok(bluePng()));
    peer.set("/own.png", test::HttpPeer::Answer::ok(bluePng()));
    QTemporaryDir templates;
    QVERIFY(templates.isValid());
    const auto templateFile = [&](const char* name, const QByteArray& path) {
        const QString file = templates.filePath(QLatin1String(name));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return QString();
        out.write(R"({"id":")" + QByteArray(name) + R"(","elements":[{"type":"image","field":"Logo.Source","text":")"
                  + peer.url(lan, path).toUtf8() + R"(","rect":[0,0,1920,1080]}]})");
        return file;
    };
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString held = templateFile("held", "/held.png?" + stem.toLatin1());
    const QString own = templateFile("own", "/own.png?" + stem.toLatin1());
    QVERIFY(!held.isEmpty() && !own.isEmpty());

    const platform::net::FreshCallerAddressesForTests started;
    Program program;
    testing::FolderWatch watch(templates.path());
    QVERIFY(watch.ok());
    QCOMPARE(program.call("AddInput", {}, "Title|" + held, true).message,
             QStringLiteral("Title template not found: ") + held);
    QCOMPARE(watch.take(), QStringList());
    QVERIFY(program.engine.state().inputs.isEmpty());
    QVERIFY(program.call("AddInput", {}, "Title|" + own, false).ok);
    QVERIFY(watch.take().contains(QStringLiteral("own")));

    QTemporaryDir pictures;
    titlerender::takeRemoteImageRequests(); // those of other tests
    titles::PictureFetcher fetcher(pictures.filePath(QStringLiteral("pictures")));
    const TitleTemplate* tpl = titles::templateOf(program.input(1), nullptr);
    QVERIFY(tpl);
    QVERIFY(!titlerender::render(*tpl, program.input(1).titleData, QSize(64, 36), 0, QDateTime(), 60).isNull());
    QTRY_COMPARE(fetcher.finishedCount(), 1);
    QCOMPARE(peer.requestsFor("/own.png"), 1);
    QCOMPARE(peer.requestsFor("/held.png"), 0);
}

void HeldPresetsTest::titleTemplatesOfCallersOnTheNetwork_data()
{
    QTest::addColumn<QString>("function"); // AddInput, or ChangeInputSource of input 1
    QTest::addColumn<QString>("reference"); // %DIR%: a folder of the test's, %SETTINGS%: the settings file
    QTest::addColumn<bool>("added");
    for (const char* function : {"AddInput", "ChangeInputSource"}) {
        const auto row = [function](const char* name, const char* reference, bool added) {
            QTest::addRow("%s, %s", function, name) << QString::fromLatin1(function) << QString::fromLatin1(reference)
                                                  << added;
        };
        row("a built-in template", "tolv.lowerthird.blue", true);
        row("a built-in template in another case", " TOLV.Clock ", true);
        row("a text file", "%DIR%/notes.nfo", false);
        row("a missing file", "%DIR%/missing.nfo", false);
        row("a template file", "%DIR%/tpl.json", false);
        row("the settings file", "%SETTINGS%", false);
        row("the settings file by a relative path", "%RELATIVE%", false);
    }
}

// A caller on the network without the password takes a title template by a
// built-in id only: any other reference, a file that is there or not, a
// JSON template whose texts would show in the state document, the settings
// file by an absolute or a relative path, answers the one text of a missing
// template, and no file is opened. The operator's own titles read template
// files as before.
void HeldPresetsTest::titleTemplatesOfCallersOnTheNetwork()
{
    QFETCH(QString, function);
    QFETCH(QString, reference);
    QFETCH(bool, added);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray secret = "SECRET-JSON-TEXT-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("notes.nfo"), QByteArrayLiteral("SECRET-LINE private notes\n")},
        {QStringLiteral("tpl.json"),
         R"({"id":"x","elements":[{"type":"text","field":"Headline","text":")" + secret + R"("}]})"}};
    for (const auto& [name, bytes] : files) {
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }
    // The settings file, with something in it.
    QSettings().setValue(QStringLiteral("heldTitleProbe"), 1);
    QSettings().sync();
    const QString settings = QSettings().fileName();
    QVERIFY(QFileInfo(settings).isFile());
    reference.replace(QLatin1String("%DIR%"), dir.path())
        .replace(QLatin1String("%SETTINGS%"), settings)
        .replace(QLatin1String("%RELATIVE%"), QDir(platform::files::documentsFolder()).relativeFilePath(settings));

    Program program;
    QVERIFY(program.call("AddInput", {}, "Colour|#123456", false).ok);
    const QString value = "Title|" + reference;
    const auto call = [&](bool fromNetwork) {
        return function == QLatin1String("AddInput") ? program.call(function, {}, value, fromNetwork)
                                                     : program.call(function, "1", value, fromNetwork);
    };
    testing::FolderWatch watch(dir.path());
    testing::FolderWatch settingsWatch(QFileInfo(settings).path());
    QVERIFY(watch.ok() && settingsWatch.ok());
    settingsWatch.take();
    const FunctionResult result = call(true);
    QCOMPARE(watch.take(), QStringList());
    QCOMPARE(settingsWatch.take(), QStringList());
    if (added) {
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(program.input(function == QLatin1String("AddInput") ? 2 : 1).type, InputType::Title);
        return;
    }
    // The answer for a file that is there is the answer for one that is not.
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Title template not found: ") + reference.trimmed());
    QCOMPARE(program.engine.state().inputs.size(), 1);
    QCOMPARE(program.input(1).type, InputType::Colour);
    const QString state = buildStateXml(program.engine);
    QVERIFY(!state.contains(QString::fromLatin1(secret)));
    QVERIFY(!state.contains(QLatin1String("SECRET-LINE")));

    // The operator's own call reads the template file as before.
    if (reference.endsWith(QLatin1String("tpl.json"))) {
        QVERIFY(call(false).ok);
        QVERIFY(buildStateXml(program.engine).contains(QString::fromLatin1(secret)));
    }
}

// A production a caller on the network opens brings its titles held: one
// of a template file reads no file, whoever shows it, while the same
// production opened by the operator shows the template as before.
void HeldPresetsTest::titlesOfAPresetACallerOpens()
{
    QTemporaryDir templates;
    QVERIFY(templates.isValid());
    const QString path = templates.filePath(QStringLiteral("show.json"));
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(R"({"id":"show","elements":[{"type":"text","field":"Headline.Text","text":"Show"}]})");
    }
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString file = platform::files::documentsFolder() + QStringLiteral("/%1.zevo").arg(stem);
    {
        Program before;
        QVERIFY(before.call("AddInput", {}, "Title|" + path, false).ok);
        QVERIFY(before.call("SavePreset", {}, file, false).ok);
    }
    testing::FolderWatch watch(templates.path());
    QVERIFY(watch.ok());
    Program network;
    const FunctionResult opened = network.call("OpenPreset", {}, stem + QStringLiteral(".zevo"), true);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QVERIFY(network.input(1).elsewhereOnly);
    QCOMPARE(network.input(1).titleData.templateId, path);
    QString error;
    QVERIFY(!titles::templateOf(network.input(1), &error));
    QCOMPARE(error, QStringLiteral("Title template not found: ") + path);
    QCOMPARE(network.call("TitleReload", "1", {}, true).message, error);
    QCOMPARE(network.call("TitleReload", "1", {}, false).message, error);
    QCOMPARE(watch.take(), QStringList());

    Program own;
    QVERIFY(own.call("OpenPreset", {}, file, false).ok);
    QVERIFY(!own.input(1).elsewhereOnly);
    const TitleTemplate* tpl = titles::templateOf(own.input(1), nullptr);
    QVERIFY(tpl);
    QCOMPARE(tpl->sourcePath, path);
    QFile::remove(file);
}

// A preset a caller on the network without the password opens points no
// stream of the operator's, with its key, at another destination: a file
// the caller saved while stream 2 was its own and had no key, opened after
// the operator gave stream 2 an address and a key (kept in the secret
// store, where the file's empty key is read from), leaves stream 2 as the
// operator set it, and the answer says so. The operator's own opening of
// the file takes its address.
void HeldPresetsTest::aCallersPresetMovesNoKey()
{
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString key = QStringLiteral("operator-key-") + stem;
    Program p;
    QVERIFY(p.call("StreamingSetURL", {}, "1,rtmp://198.51.100.6/live", true).ok);
    QVERIFY(p.call("SavePreset", {}, stem, true).ok);
    const QString file = platform::files::documentsFolder() + QStringLiteral("/%1.zevo").arg(stem);
    const auto removed = qScopeGuard([&] { QFile::remove(file); });
    QVERIFY(p.call("StreamingSetURL", {}, "1,rtmp://198.51.100.9/live", false).ok);
    QVERIFY(p.call("StreamingSetKey", {}, "1," + key, false).ok);
    p.engine.settings().outputs.config.toJson(); // as the settings are kept
    const StreamDestination& stream2 = p.engine.settings().outputs.config.streaming.streamSlots[1];

    const FunctionResult opened = p.call("OpenPreset", {}, stem + ".zevo", true);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(stream2.key, key);
    QCOMPARE(stream2.url, QStringLiteral("rtmp://198.51.100.9/live"));
    QCOMPARE(opened.message,
             QStringLiteral("Preset opened; 1 destination(s) that keep a stored key or password stay as they were."));
    QVERIFY(!stream2.elsewhereOnly);

    QVERIFY(p.call("OpenPreset", {}, stem + ".zevo", false).ok);
    QCOMPARE(stream2.url, QStringLiteral("rtmp://198.51.100.6/live"));
}

// The same for inputs: an SRT stream and a Connect to Call input a caller
// on the network added without secrets of the operator's and saved, then
// given another sender and system and the operator's passphrase and
// password (kept in the secret store under the inputs' keys, where the
// file's empty ones are read from), keep the operator's destinations when
// that caller opens its file again; the operator's own opening takes the
// file's.
void HeldPresetsTest::aCallersPresetMovesNoInputsSecret()
{
    const QString stem = QUuid::createUuid().toString(QUuid::Id128);
    const QString file = platform::files::documentsFolder() + QStringLiteral("/%1.zevo").arg(stem);
    const auto removed = qScopeGuard([&] { QFile::remove(file); });
    Program p;
    QVERIFY(p.call("AddInput", {}, "Stream|srt://198.51.100.6:9000", true).ok);
    p.clock->advance(CallPacer::kInputSpacingMs); // its next input of a kind paced by count
    QVERIFY(p.call("AddInput", {}, "VideoCall|Connect|Address=198.51.100.6|Password=Caller123", true).ok);
    QVERIFY(p.call("SavePreset", {}, stem, true).ok);
    QVERIFY(p.call("SetStreamProperty", "1", "Host,198.51.100.9", false).ok);
    QVERIFY(p.call("SetStreamProperty", "1", "Passphrase,operatorpass01", false).ok);
    QVERIFY(p.call("VideoCallConnect", "2", "Booth,Operator1,198.51.100.9", false).ok);
    QString error;
    QVERIFY2(p.engine.writeLastPreset(&error), qPrintable(error)); // the secrets go to the store

    p.clock->advance(CallPacer::kInputSpacingMs);
    const FunctionResult opened = p.call("OpenPreset", {}, stem + ".zevo", true);
    QVERIFY2(opened.ok, qPrintable(opened.message));
    QCOMPARE(p.input(1).sourceParams.srtPassphrase, QStringLiteral("operatorpass01"));
    QCOMPARE(p.input(1).sourceParams.srtHost, QStringLiteral("198.51.100.9"));
    QCOMPARE(p.input(2).call.password, QStringLiteral("Operator1"));
    QCOMPARE(p.input(2).call.connectAddress, QStringLiteral("198.51.100.9"));
    QCOMPARE(opened.message,
             QStringLiteral("Preset opened; 2 destination(s) that keep a stored key or password stay as they were."));

    QVERIFY(p.call("OpenPreset", {}, stem + ".zevo", false).ok);
    QCOMPARE(p.input(1).sourceParams.srtHost, QStringLiteral("198.51.100.6"));
    QCOMPARE(p.input(2).call.connectAddress, QStringLiteral("198.51.100.6"));
}

QTEST_MAIN(HeldPresetsTest)
#include "tst_heldpresets.moc"
