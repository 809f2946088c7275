// Presentation inputs end to end, with fake soffice and pdftoppm programs:
// AddInput exports the slides into the export folder, appends them to the
// input's list with ListAdd and shows the first one; an input whose list is
// filled never exports; deleting the input while the export runs changes
// nothing afterwards; failures become the input's message; a missing file
// is refused; a presentation a caller on the network added converts with a
// profile that fetches nothing; two inputs of one file, added or reopened
// together, both keep their slides, and so do two added one after the
// other, also when the second one's export fails. ListAdd itself: files and playlists by
// list kind, and its refusals.
#include "audio/audioengine.h"
#include "audio/tests/fakeoutputs.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"
#include "media/inputsourcemanager.h"
#include "platform/slideexport.h"
#include "platform/tests/deckfiles.h"
#include "platform/tests/fakeslidetools.h"
#include "render/mediacache.h"
#include "sources/powerpointsource.h"
#include "sources/sourcekinds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The input kinds of sources/, as the application installs them.
static void installTestSourceKinds()
{
    tolv::media::installSourceKinds(tolv::media::standardSourceKinds());
}

using namespace tolv;
using namespace tolv::media;
using tolv::test::FakeOutputs;

namespace {

const QSize kOutput(64, 36);

void installTestAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<extras::ExtrasArea>(context); }});
}

Settings outputSettings()
{
    Settings settings;
    settings.display.outputSize = kOutput;
    return settings;
}

struct Desk {
    test::Rig rig{outputSettings()};
    Engine& engine = rig.engine;
    MediaCache cache{engine, kOutput};
    AudioEngine audio{std::make_shared<FakeOutputs>(), {}};
    InputSourceManager manager{engine, cache, audio, nullptr, outputSettings()};

    Desk() { QObject::connect(&engine, &Engine::inputsChanged, &cache, &MediaCache::sync); }
    FunctionResult call(const QString& function, const QString& input, const QString& value)
    {
        return engine.dispatch(function, input, value);
    }
    QUuid last() const { return engine.state().inputs.isEmpty() ? QUuid() : engine.state().inputs.last().key; }
    const InputItem& item(const QUuid& key) { return *engine.input(key); }
    QColor shown(const QUuid& key)
    {
        cache.pollLiveFrames();
        return QColor::fromRgba(cache.frame(key).pixel(kOutput.width() / 2, kOutput.height() / 2));
    }
};

bool exportsDone()
{
    if (powerPointExportsRunning() > 0)
        return false;
    QCoreApplication::processEvents(); // the queued result
    return true;
}

} // namespace

class PresentationInputsTest : public QObject {
    Q_OBJECT
public:
    // The areas go in as this test starts: the folder's tests share one program.
    static void initMain()
    {
        installTestAreas();
        installTestSourceKinds();
    }

private slots:
    void initTestCase();
    void cleanup();
    void anAddedPresentationShowsItsSlides();
    void aFilledListNeverExports();
    void deletingTheInputDuringTheExportChangesNothing();
    void aFailedExportIsTheInputsMessage();
    void aMissingFileIsRefused();
    void whoAddedItDecidesHowItConverts_data();
    void whoAddedItDecidesHowItConverts();
    void twoInputsOfOneFileBothKeepTheirSlides_data();
    void twoInputsOfOneFileBothKeepTheirSlides();
    void anInputOfTheFileAddedLaterLeavesTheFirstsSlides_data();
    void anInputOfTheFileAddedLaterLeavesTheFirstsSlides();
    void listAdd_data();
    void listAdd();

private:
    QTemporaryDir temp_;
    QString deck_;
};

void PresentationInputsTest::initTestCase()
{
    QDir().mkpath(temp_.filePath(QStringLiteral("tmp")));
    qputenv("TMPDIR", QFile::encodeName(temp_.filePath(QStringLiteral("tmp"))));
    deck_ = temp_.filePath(QStringLiteral("deck.pptx"));
    QVERIFY(test::writeBytes(deck_, test::pptx()));
}

void PresentationInputsTest::cleanup()
{
    QTRY_VERIFY(exportsDone());
    platform::slides::setTools(std::nullopt);
}

void PresentationInputsTest::anAddedPresentationShowsItsSlides()
{
    test::FakeSlideTools fake;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < colours.size(); ++i) {
        QImage page(128, 72, QImage::Format_RGB32);
        page.fill(colours.at(i));
        QVERIFY(page.save(fake.dir.filePath(QStringLiteral("page%1.png").arg(i + 1))));
    }
    fake.use(fake.soffice(), fake.pdftoppm(3));
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
    const QUuid key = desk.last();
    QCOMPARE(desk.item(key).type, InputType::PowerPoint);
    QCOMPARE(desk.item(key).sourceFile, deck_);
    QVERIFY(qobject_cast<PowerPointSource*>(desk.manager.source(key)));
    QSignalSpy calls(&desk.engine, &Engine::functionExecuted);
    QTRY_VERIFY(exportsDone());
    const QString folder = platform::slides::exportFolder(deck_);
    QVERIFY(QFileInfo(folder).fileName().startsWith(QCoreApplication::applicationName() + QStringLiteral("-pptx-")));
    QCOMPARE(desk.item(key).listItems,
             (QStringList{folder + QStringLiteral("/Slide001.png"), folder + QStringLiteral("/Slide002.png"),
                          folder + QStringLiteral("/Slide003.png")}));
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.first().first().value<FunctionCall>().function, QStringLiteral("ListAdd"));
    QCOMPARE(int(calls.first().first().value<FunctionCall>().origin), int(Origin::Automatic));
    QCOMPARE(desk.item(key).mediaError, QString());
    // The first slide, fitted to the output, once the photo fade is over.
    desk.rig.clock->set(1000);
    desk.manager.onFrame();
    QCOMPARE(desk.shown(key), QColor(Qt::red));
    // The same source stays: the list changed, not the signature.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Slide003.png")));
    QVERIFY(desk.call(QStringLiteral("ListAdd"), key.toString(), folder + QStringLiteral("/Slide002.png")).ok);
    QCOMPARE(powerPointExportsRunning(), 0);
}

void PresentationInputsTest::aFilledListNeverExports()
{
    test::FakeSlideTools fake;
    fake.use(fake.soffice(), fake.pdftoppm(1));
    Desk desk;
    InputItem item;
    item.key = QUuid::createUuid();
    item.type = InputType::PowerPoint;
    item.sourceFile = deck_;
    item.listItems = {deck_};
    item.listEnabled = {true};
    desk.rig.state().inputs.append(item);
    desk.engine.inputsDirty();
    QVERIFY(desk.manager.source(item.key));
    QCOMPARE(powerPointExportsRunning(), 0);
    QTRY_VERIFY(exportsDone());
    QVERIFY(fake.arguments(QStringLiteral("soffice")).isEmpty());
    QCOMPARE(desk.item(item.key).listItems, QStringList{deck_});
}

void PresentationInputsTest::deletingTheInputDuringTheExportChangesNothing()
{
    test::FakeSlideTools fake;
    const QString go = fake.dir.filePath(QStringLiteral("go"));
    fake.use(fake.soffice(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done").arg(go)), fake.pdftoppm(2));
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
    const QUuid key = desk.last();
    QCOMPARE(powerPointExportsRunning(), 1);
    QVERIFY(desk.call(QStringLiteral("RemoveInput"), key.toString(), QString()).ok);
    QVERIFY(!desk.manager.source(key));
    QSignalSpy calls(&desk.engine, &Engine::functionExecuted);
    QSignalSpy inputs(&desk.engine, &Engine::inputsChanged);
    const quint64 revision = desk.engine.stateRevision();
    QFile flag(go);
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.close();
    QTRY_VERIFY(exportsDone());
    QCOMPARE(calls.size(), 0);
    QCOMPARE(inputs.size(), 0);
    QCOMPARE(desk.engine.stateRevision(), revision);
}

void PresentationInputsTest::aFailedExportIsTheInputsMessage()
{
    test::FakeSlideTools fake;
    fake.use(fake.soffice(QStringLiteral("echo 'Error: source file could not be loaded' >&2; exit 1")),
             fake.pdftoppm(1));
    Desk desk;
    QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
    const QUuid key = desk.last();
    QTRY_VERIFY(exportsDone());
    QCOMPARE(desk.item(key).mediaError,
             QStringLiteral("LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded"));
    QVERIFY(desk.item(key).listItems.isEmpty());
}

void PresentationInputsTest::aMissingFileIsRefused()
{
    Desk desk;
    const QString missing = temp_.filePath(QStringLiteral("gone.pptx"));
    const FunctionResult result
        = desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + missing);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("PowerPoint file not found: %1").arg(missing));
    QVERIFY(desk.engine.state().inputs.isEmpty());
    QCOMPARE(powerPointExportsRunning(), 0);
}

void PresentationInputsTest::whoAddedItDecidesHowItConverts_data()
{
    QTest::addColumn<bool>("network"); // a caller on the network without the password
    QTest::newRow("the operator") << false;
    QTest::newRow("a caller on the network") << true;
}

// The held input's conversion runs with the private profile that reaches no
// network (the fake keeps what it finds there); the operator's runs as ever.
void PresentationInputsTest::whoAddedItDecidesHowItConverts()
{
    QFETCH(bool, network);
    test::FakeSlideTools fake;
    const QString kept = fake.dir.filePath(QStringLiteral("profile.xcu"));
    fake.use(fake.soffice(QStringLiteral("for a in \"$@\"; do case \"$a\" in -env:UserInstallation=file://*) "
                                         "p=\"${a#-env:UserInstallation=file://}\";; esac; done\n"
                                         "cp \"$p/user/registrymodifications.xcu\" \"$out/profile.xcu.note\" "
                                         "2>/dev/null || true")),
             fake.pdftoppm(2));
    Desk desk;
    FunctionCall call;
    call.function = QStringLiteral("AddInput");
    call.value = QStringLiteral("PowerPoint|") + deck_;
    call.untrustedPeer = network;
    QVERIFY(desk.engine.dispatch(call).ok);
    const QUuid key = desk.last();
    QCOMPARE(desk.item(key).elsewhereOnly, network);
    QTRY_VERIFY(exportsDone());
    QCOMPARE(desk.item(key).listItems.size(), 2);
    QFile profile(kept);
    QCOMPARE(profile.exists(), network);
    if (network) {
        QVERIFY(profile.open(QIODevice::ReadOnly));
        QVERIFY(profile.readAll().contains("<node oor:name=\"Provider3\" oor:op=\"remove\"/>"));
    }
}

void PresentationInputsTest::twoInputsOfOneFileBothKeepTheirSlides_data()
{
    QTest::addColumn<bool>("reopened"); // both in a production opened, else added one after the other
    QTest::newRow("added twice") << false;
    QTest::newRow("a production holding both, reopened") << true;
}

// Both inputs of one presentation export into its one folder: the second
// waits for the first's export and takes its slides, so both keep them all
// and the folder holds nothing but the slides.
void PresentationInputsTest::twoInputsOfOneFileBothKeepTheirSlides()
{
    QFETCH(bool, reopened);
    test::FakeSlideTools fake;
    const QString go = fake.dir.filePath(QStringLiteral("go"));
    fake.use(fake.soffice(QStringLiteral("while [ ! -e '%1' ]; do sleep 0.02; done").arg(go)), fake.pdftoppm(2));
    Desk desk;
    QList<QUuid> keys;
    if (reopened) {
        for (int i = 0; i < 2; ++i) {
            InputItem item;
            item.key = QUuid::createUuid();
            item.type = InputType::PowerPoint;
            item.sourceFile = deck_;
            item.loop = true;
            desk.rig.state().inputs.append(item);
            keys.append(item.key);
        }
        desk.engine.inputsDirty();
    } else {
        for (int i = 0; i < 2; ++i) {
            QVERIFY(desk.call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
            keys.append(desk.last());
        }
    }
    QCOMPARE(powerPointExportsRunning(), 2);
    QTRY_COMPARE(platform::slides::exportsWaiting(), 1);
    QFile flag(go);
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.close();
    QTRY_VERIFY(exportsDone());
    const QString folder = platform::slides::exportFolder(deck_);
    const QStringList slides{folder + QStringLiteral("/Slide001.png"), folder + QStringLiteral("/Slide002.png")};
    for (const QUuid& key : std::as_const(keys)) {
        QCOMPARE(desk.item(key).listItems, slides);
        QCOMPARE(desk.item(key).mediaError, QString());
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("Slide001.png"), QStringLiteral("Slide002.png")}));
    // "Value must be an item number 1-0." no more: each selects its second slide.
    for (const QUuid& key : std::as_const(keys))
        QVERIFY(desk.call(QStringLiteral("SelectIndex"), key.toString(), QStringLiteral("2")).ok);
}

void PresentationInputsTest::anInputOfTheFileAddedLaterLeavesTheFirstsSlides_data()
{
    QTest::addColumn<bool>("reopened"); // the first comes back with its slides in a production reopened
    QTest::addColumn<bool>("fails"); // the second input's export fails
    QTest::newRow("added once the first's export ended") << false << false;
    QTest::newRow("added once the first's export ended, and failing") << false << true;
    QTest::newRow("added to a production reopened") << true << false;
    QTest::newRow("added to a production reopened, and failing") << true << true;
}

// A second input of a file added once the first input's export ended (or
// once a production holding the first is reopened) exports again into the
// file's one folder: the first input's slides stay there, readable, while
// that export runs and, when it fails, for good, so the first input keeps
// showing them; once it succeeded both inputs have the slides, under the
// names they had, and nothing else is left beside the folder.
void PresentationInputsTest::anInputOfTheFileAddedLaterLeavesTheFirstsSlides()
{
    QFETCH(bool, reopened);
    QFETCH(bool, fails);
    test::FakeSlideTools fake;
    const QList<QColor> colours{Qt::red, Qt::green};
    for (int i = 0; i < colours.size(); ++i) {
        QImage page(128, 72, QImage::Format_RGB32);
        page.fill(colours.at(i));
        QVERIFY(page.save(fake.dir.filePath(QStringLiteral("page%1.png").arg(i + 1))));
    }
    fake.use(fake.soffice(), fake.pdftoppm(2));
    const QString folder = platform::slides::exportFolder(deck_);
    const QStringList slides{folder + QStringLiteral("/Slide001.png"), folder + QStringLiteral("/Slide002.png")};
    auto desk = std::make_unique<Desk>();
    QVERIFY(desk->call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
    const QUuid first = desk->last();
    QTRY_VERIFY(exportsDone());
    QCOMPARE(desk->item(first).listItems, slides);
    if (reopened) {
        const InputItem item = desk->item(first);
        desk = std::make_unique<Desk>();
        desk->rig.state().inputs.append(item);
        desk->engine.inputsDirty();
        QVERIFY(desk->manager.source(first));
        QCOMPARE(powerPointExportsRunning(), 0);
    }

    // The second input's export waits to be let go once LibreOffice runs.
    const QString go = fake.dir.filePath(QStringLiteral("go"));
    const QString running = fake.dir.filePath(QStringLiteral("running"));
    fake.use(fake.soffice(QStringLiteral("touch '%1'; while [ ! -e '%2' ]; do sleep 0.02; done\n%3")
                              .arg(running, go,
                                   fails ? QStringLiteral("echo 'Error: source file could not be loaded' >&2; exit 1")
                                         : QString())),
             fake.pdftoppm(2));
    QVERIFY(desk->call(QStringLiteral("AddInput"), QString(), QStringLiteral("PowerPoint|") + deck_).ok);
    const QUuid second = desk->last();
    // Let go also when a check below fails.
    const auto letGo = qScopeGuard([&go] { QFile(go).open(QIODevice::WriteOnly); });
    QVERIFY(second != first);
    QTRY_VERIFY(QFileInfo::exists(running));
    for (const QString& slide : slides)
        QVERIFY2(!QImage(slide).isNull(), qPrintable(slide));
    QFile flag(go);
    QVERIFY(flag.open(QIODevice::WriteOnly));
    flag.close();
    QTRY_VERIFY(exportsDone());

    QCOMPARE(desk->item(first).listItems, slides);
    QCOMPARE(desk->item(first).mediaError, QString());
    if (fails) {
        QCOMPARE(desk->item(second).mediaError,
                 QStringLiteral("LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded"));
        QVERIFY(desk->item(second).listItems.isEmpty());
    } else {
        QCOMPARE(desk->item(second).listItems, slides);
        QCOMPARE(desk->item(second).mediaError, QString());
        QVERIFY(desk->call(QStringLiteral("SelectIndex"), second.toString(), QStringLiteral("2")).ok);
    }
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("Slide001.png"), QStringLiteral("Slide002.png")}));
    const QString prefix = QFileInfo(folder).fileName() + QLatin1Char('.');
    for (const QString& name : QDir(QFileInfo(folder).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QVERIFY2(!name.startsWith(prefix), qPrintable(name));
    // The first input shows its second slide, read from its file.
    QVERIFY(desk->call(QStringLiteral("SelectIndex"), first.toString(), QStringLiteral("2")).ok);
    desk->rig.clock->set(60000);
    desk->manager.onFrame();
    QCOMPARE(desk->shown(first), QColor(Qt::green));
}

void PresentationInputsTest::listAdd_data()
{
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QString>("input"); // "key", "", or a text
    QTest::addColumn<QString>("value"); // "deck", "playlist", or a text
    QTest::addColumn<QString>("message"); // empty for success
    QTest::addColumn<int>("added");
    QTest::newRow("photos take the playlist file itself") << InputType::Photos << "key"
                                                          << "playlist"
                                                          << "" << 1;
    QTest::newRow("a video list takes what the playlist names") << InputType::VideoList << "key"
                                                                << "playlist"
                                                                << "" << 2;
    QTest::newRow("presentation") << InputType::PowerPoint << "key"
                                  << "deck"
                                  << "" << 1;
    QTest::newRow("empty Input: the first video list") << InputType::VideoList << ""
                                                       << "deck"
                                                       << "" << 1;
    QTest::newRow("missing file") << InputType::Photos << "key"
                                  << "/nowhere/x.png"
                                  << "File not found: /nowhere/x.png" << 0;
    QTest::newRow("a folder is no file") << InputType::Photos << "key"
                                         << "/"
                                         << "File not found: /" << 0;
    QTest::newRow("not a list") << InputType::Title << "key"
                                << "deck"
                                << "Input 1 is not a List, Photos or PowerPoint input." << 0;
    QTest::newRow("unknown input") << InputType::Photos << "nothing"
                                   << "deck"
                                   << "Input not found: nothing" << 0;
}

void PresentationInputsTest::listAdd()
{
    QFETCH(InputType, type);
    QFETCH(QString, input);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, added);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp4"));
    const QString b = dir.filePath(QStringLiteral("b.mp4"));
    const QString list = dir.filePath(QStringLiteral("show.m3u"));
    for (const QString& path : {a, b})
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QFile playlist(list);
    QVERIFY(playlist.open(QIODevice::WriteOnly));
    playlist.write("#EXTM3U\na.mp4\nmissing.mp4\nb.mp4\n");
    playlist.close();

    test::Rig rig;
    const QUuid key = rig.add(QStringLiteral("List"), type);
    rig.item(key).listItems = {QStringLiteral("/old.png")};
    rig.item(key).listSelected = 0;
    const QString target = input == QLatin1String("key") ? key.toString() : input;
    const QString file = value == QLatin1String("deck") ? deck_ : value == QLatin1String("playlist") ? list : value;
    const FunctionResult result
        = rig.engine.dispatch(QStringLiteral("ListAdd"), target, QStringLiteral(" %1 ").arg(file));
    QCOMPARE(result.message, message.isEmpty() ? successMessage() : message);
    QCOMPARE(result.ok, message.isEmpty());
    const InputItem& item = rig.item(key);
    QCOMPARE(item.listItems.size(), 1 + added);
    QCOMPARE(item.listEnabled, QList<bool>(added, true));
    QCOMPARE(item.listSelected, 0);
    if (type == InputType::VideoList && value == QLatin1String("playlist"))
        QCOMPARE(item.listItems.mid(1), (QStringList{a, b}));
    else if (added == 1)
        QCOMPARE(item.listItems.last(), file);
}

QTEST_MAIN(PresentationInputsTest)
#include "tst_presentationinputs.moc"
