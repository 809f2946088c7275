// The news entries of the main window over an engine with the news area:
// the no-source warning on each change of the programme input (which
// productions, inputs and sources warn, once per change), the people merge
// into the shared library on disk (written only when someone was added, an
// unreadable file left alone), the Tools menu entries and the typography
// tidying of a field when typing ends.
#include "callers/callerwrites.h"
#include "engine/tests/enginefixture.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/tests/newsareas.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/newsui.h"
#include "ui/news/tests/typing.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;

namespace {

QString warningFor(int number, const QString& title)
{
    return QStringLiteral("입력 %1 \"%2\": 출처가 없습니다 (입력 설정 > 출처·가림)").arg(number).arg(title);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A main window with the news entries installed over three inputs:
// "Start" on Program, "Other" and "Clip" of the given type.
struct Main {
    test::Rig rig;
    QUuid start = rig.add(QStringLiteral("Start"));
    QUuid other = rig.add(QStringLiteral("Other"));
    QUuid clip;
    ui::PanelContext context{rig.engine};
    QWidget window;
    QStringList status;
    QList<int> times;

    explicit Main(InputType type = InputType::Video)
        : clip(rig.add(QStringLiteral("Clip"), type))
    {
        rig.state().program = start;
        context.setStatusSink([this](const QString& text, int ms) {
            status.append(text);
            times.append(ms);
        });
    }
    void install() { ui::newsui::install(&window, context); }
    news::ProductionNews& production() { return news::newsAreaOf(rig.engine)->mutableProduction(); }
    void cut(const QUuid& key) { QVERIFY(rig.engine.dispatch(QStringLiteral("Cut"), key.toString()).ok); }
    FunctionResult call(const QString& function, const QString& value)
    {
        return rig.engine.dispatch(function, QString(), value);
    }
};

news::Person person(const QString& id, const QString& name)
{
    news::Person p;
    p.id = id;
    p.name = name;
    return p;
}

} // namespace

class NewsEntriesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noSourceWarning_data();
    void noSourceWarning();
    void onceForEachChangeOfTheProgramme();
    void switchedOnWhileOnProgram();
    void mergeWritesOnlyWhenSomeoneWasAdded();
    void mergeLeavesAnUnreadableFileAlone();
    void mergeKeepsCallersPeopleInTheirPart();
    void toolsMenuEntries();
    void typography();
};

void NewsEntriesTest::initTestCase()
{
    // The shared library lives under this run's own data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QDir(news::PeopleLibrary::defaultFolder()).removeRecursively();
}

void NewsEntriesTest::noSourceWarning_data()
{
    QTest::addColumn<QString>("uses"); // how the production uses news features
    QTest::addColumn<InputType>("type");
    QTest::addColumn<QString>("source"); // the clip's SourceSet value, or empty
    QTest::addColumn<bool>("warns");
    QTest::newRow("no news features") << "" << InputType::Video << "" << false;
    QTest::newRow("people") << "people" << InputType::Video << "" << true;
    QTest::newRow("a sign input") << "sign" << InputType::Video << "" << true;
    QTest::newRow("an input with a person") << "person" << InputType::Video << "" << true;
    QTest::newRow("an input with a source") << "source" << InputType::Video << "" << true;
    QTest::newRow("an input with a layout") << "layout" << InputType::Video << "" << true;
    QTest::newRow("the clip's own provider") << "" << InputType::Video << R"({"provider":"시청"})" << true;
    QTest::newRow("the clip's own masks") << "" << InputType::Video << R"({"masks":[{}]})" << true;
    QTest::newRow("a kind") << "people" << InputType::Video << R"({"kind":"footage"})" << false;
    QTest::newRow("an ai kind") << "people" << InputType::Video << R"({"kind":"ai"})" << false;
    QTest::newRow("a camera") << "people" << InputType::Camera << "" << false;
    QTest::newRow("an image") << "people" << InputType::Image << "" << false;
    QTest::newRow("a stream") << "people" << InputType::Stream << "" << false;
    QTest::newRow("warning off") << "people,off" << InputType::Video << "" << false;
}

void NewsEntriesTest::noSourceWarning()
{
    QFETCH(QString, uses);
    QFETCH(InputType, type);
    QFETCH(QString, source);
    QFETCH(bool, warns);
    Main main(type);
    if (uses.contains(QLatin1String("people")))
        main.production().people = {person(QStringLiteral("kim"), QStringLiteral("김기자"))};
    if (uses.contains(QLatin1String("sign")))
        main.production().sign.input = main.other;
    if (uses.contains(QLatin1String("person")))
        main.rig.item(main.other).news.person = QStringLiteral("kim");
    if (uses.contains(QLatin1String("source")))
        main.rig.item(main.other).news.source.kind = news::SourceKind::Courtesy;
    if (uses.contains(QLatin1String("layout")))
        main.rig.item(main.other).news.layout.preset = QStringLiteral("two");
    if (uses.contains(QLatin1String("off")))
        main.production().warnNoSource = false;
    if (!source.isEmpty())
        QVERIFY(main.rig.engine.dispatch(QStringLiteral("SourceSet"), main.clip.toString(), source).ok);
    main.install();
    QVERIFY(main.status.isEmpty());
    main.cut(main.clip);
    QCOMPARE(main.status, warns ? QStringList{warningFor(3, QStringLiteral("Clip"))} : QStringList());
    if (warns)
        QCOMPARE(main.times, QList<int>{6000});
}

void NewsEntriesTest::onceForEachChangeOfTheProgramme()
{
    Main main;
    main.production().people = {person(QStringLiteral("kim"), QStringLiteral("김기자"))};
    main.install();
    main.cut(main.clip);
    QCOMPARE(main.status.size(), 1);
    // The same input again, and other changes of the state: nothing.
    main.cut(main.clip);
    QVERIFY(main.rig.engine.dispatch(QStringLiteral("PreviewInput"), main.other.toString()).ok);
    main.rig.engine.changed(true);
    QCOMPARE(main.status.size(), 1);
    // Away and back: again.
    main.cut(main.other);
    QCOMPARE(main.status.size(), 1);
    main.cut(main.clip);
    QCOMPARE(main.status, QStringList(2, warningFor(3, QStringLiteral("Clip"))));
    // A programme key without an input ends quietly and is remembered.
    main.rig.state().program = QUuid::createUuid();
    main.rig.engine.changed(true);
    QCOMPARE(main.status.size(), 2);
    main.cut(main.clip);
    QCOMPARE(main.status.size(), 3);
    // The input moved: its number now.
    QVERIFY(main.rig.engine.dispatch(QStringLiteral("MoveInput"), main.clip.toString(), QStringLiteral("1")).ok);
    main.cut(main.start);
    main.cut(main.clip);
    QCOMPARE(main.status.last(), warningFor(1, QStringLiteral("Clip")));
}

void NewsEntriesTest::switchedOnWhileOnProgram()
{
    // The clip is on Program when the window installs: not checked until
    // another input has been on Program.
    Main main;
    main.production().people = {person(QStringLiteral("kim"), QStringLiteral("김기자"))};
    main.production().warnNoSource = false;
    main.rig.state().program = main.clip;
    main.install();
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"warnNoSource":true})").ok);
    QVERIFY(main.production().warnNoSource);
    main.rig.engine.changed(true);
    QVERIFY(main.status.isEmpty());
    main.cut(main.other);
    main.cut(main.clip);
    QCOMPARE(main.status, QStringList{warningFor(3, QStringLiteral("Clip"))});
    // Switched on while the clip is on Program after a change: nothing
    // until the programme changes again.
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"warnNoSource":false})").ok);
    main.cut(main.other);
    main.cut(main.clip);
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"warnNoSource":true})").ok);
    QCOMPARE(main.status.size(), 1);
    main.cut(main.other);
    main.cut(main.clip);
    QCOMPARE(main.status.size(), 2);
}

void NewsEntriesTest::mergeWritesOnlyWhenSomeoneWasAdded()
{
    // The library is the run's one object: the people other tests' news
    // changes merged into it stay; this test's people are its own.
    const QString folder = news::PeopleLibrary::defaultFolder();
    const QString file = folder + QStringLiteral("/people.json");
    QDir(folder).removeRecursively();
    Main main;
    main.install();
    // A news change that adds nobody writes nothing.
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"typography":false})").ok);
    QVERIFY(!QFile::exists(file));
    QVERIFY(main.call(QStringLiteral("PersonAdd"), R"({"id":"han","name":"한기자","title":"기자"})").ok);
    // Written off the GUI thread.
    news::PeopleLibrary::waitForSaves();
    QVERIFY(QFile::exists(file));
    const news::Person* kept = ui::newsui::library().find(QStringLiteral("han"));
    QVERIFY(kept);
    QCOMPARE(kept->title, QStringLiteral("기자"));
    news::PeopleLibrary onDisk(folder);
    QVERIFY(onDisk.load(nullptr));
    QVERIFY(onDisk.find(QStringLiteral("han")));

    // A mark in the file shows whether it was written again.
    const QByteArray marked = contents(file).replace("\"version\": 1", "\"version\": 1, \"mark\": true");
    write(file, marked);
    // The person changed in the production, and another news change:
    // nothing added, nothing written, the library's copy kept.
    QVERIFY(main.call(QStringLiteral("PersonUpdate"), R"({"id":"han","title":"앵커"})").ok);
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"typography":true})").ok);
    news::PeopleLibrary::waitForSaves();
    QCOMPARE(contents(file), marked);
    QCOMPARE(ui::newsui::library().find(QStringLiteral("han"))->title, QStringLiteral("기자"));

    // Someone new: written with both.
    QVERIFY(main.call(QStringLiteral("PersonAdd"), R"({"id":"yoo","name":"유기자"})").ok);
    news::PeopleLibrary::waitForSaves();
    QVERIFY(contents(file) != marked);
    QVERIFY(onDisk.load(nullptr));
    QCOMPARE(onDisk.find(QStringLiteral("han"))->title, QStringLiteral("기자"));
    QVERIFY(onDisk.find(QStringLiteral("yoo")));
    // The same object for every caller.
    QCOMPARE(&ui::newsui::library(), &ui::newsui::library());
}

void NewsEntriesTest::mergeLeavesAnUnreadableFileAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.json"));
    const QByteArray broken = "{\"version\": 1, \"people\": [{\"id\": \"park\", \"name\": \"박";
    write(file, broken);
    news::PeopleLibrary library(dir.path());
    QVERIFY(!library.load(nullptr));
    Main main;
    main.production().people = {person(QStringLiteral("kim"), QStringLiteral("김기자"))};
    // Someone is added to the library in memory; the file stays as it was.
    QCOMPARE(ui::newsui::mergePeople(main.rig.engine, library), 1);
    QVERIFY(library.find(QStringLiteral("kim")));
    QCOMPARE(contents(file), broken);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("people"))));
}

// The people a device on the network gave go to the library only within
// that device's part of the files such callers leave; the operator's go
// as before, and the library is written in the background.
void NewsEntriesTest::mergeKeepsCallersPeopleInTheirPart()
{
    platform::CallerWrites& writes = platform::CallerWrites::shared();
    writes.reset(platform::CallerWrites::kMostFiles, platform::CallerWrites::kMostBytes, 2, 1'000'000);
    QTemporaryDir dir;
    news::PeopleLibrary library(dir.path());
    Main main;
    main.production().people = {person(QStringLiteral("c1"), QStringLiteral("가")),
                                 person(QStringLiteral("c2"), QStringLiteral("나")),
                                 person(QStringLiteral("c3"), QStringLiteral("다")),
                                 person(QStringLiteral("mine"), QStringLiteral("라"))};
    news::NewsArea* area = news::newsAreaOf(main.rig.engine);
    for (const char* id : {"c1", "c2", "c3"})
        area->noteCallersPerson(QLatin1String(id), QStringLiteral("10.77.0.2"));
    QCOMPARE(ui::newsui::mergePeople(main.rig.engine, library), 3);
    QVERIFY(library.find(QStringLiteral("c2")));
    QVERIFY(!library.find(QStringLiteral("c3")));
    QVERIFY(library.find(QStringLiteral("mine")));
    QCOMPARE(writes.filesOf(QStringLiteral("10.77.0.2")), 2);
    news::PeopleLibrary::waitForSaves();
    const QByteArray saved = contents(dir.filePath(QStringLiteral("people.json")));
    QVERIFY2(saved.contains("\"c2\"") && saved.contains("\"mine\"") && !saved.contains("\"c3\""), saved.constData());
    writes.reset();
}

void NewsEntriesTest::toolsMenuEntries()
{
    Main main;
    QMenu menu;
    menu.addAction(QStringLiteral("first"));
    ui::newsui::addToolsMenuItems(&menu, main.context, &main.window);
    const QList<QAction*> actions = menu.actions();
    QCOMPARE(actions.size(), 4);
    QVERIFY(actions.at(1)->isSeparator());
    QCOMPARE(actions.at(2)->text(), QStringLiteral("뉴스 그래픽..."));
    QCOMPARE(actions.at(3)->text(), QStringLiteral("인물 목록..."));
    QVERIFY(actions.at(2)->isEnabled() && actions.at(3)->isEnabled());
    // Each opens its window over the main window, once.
    actions.at(2)->trigger();
    actions.at(3)->trigger();
    actions.at(2)->trigger();
    const QList<QDialog*> windows = main.window.findChildren<QDialog*>();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows.at(0)->objectName(), QStringLiteral("newsGraphicsWindow"));
    QCOMPARE(windows.at(1)->objectName(), QStringLiteral("newsPeopleDialog"));
    QVERIFY(windows.at(0)->isVisible() && windows.at(1)->isVisible());
    qDeleteAll(windows);
    // Each call adds its own entries.
    ui::newsui::addToolsMenuItems(&menu, main.context, nullptr);
    QCOMPARE(menu.actions().size(), 7);
}

void NewsEntriesTest::typography()
{
    Main main;
    QLineEdit edit;
    ui::newsui::installTypography(&edit, main.rig.engine);
    edit.show();
    edit.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    const auto finish = [&edit](const QString& typed) {
        edit.clear();
        test::typeText(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Return);
    };
    // Nothing to tidy: the field is left untouched (no new text set, which
    // would move the cursor and drop the undo history).
    finish(QStringLiteral("다 됐다"));
    QCOMPARE(edit.text(), QStringLiteral("다 됐다"));
    QCOMPARE(edit.cursorPosition(), 0);
    QVERIFY(edit.isUndoAvailable());
    // Quotes, ellipsis and blanks tidied.
    finish(QStringLiteral(" 그는  \"곧...\" 이라고 "));
    QCOMPARE(edit.text(), QStringLiteral("그는 “곧…” 이라고"));
    // With the production's switch off the field keeps what was typed.
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"typography":false})").ok);
    finish(QStringLiteral(" 그는  \"곧...\" "));
    QCOMPARE(edit.text(), QStringLiteral(" 그는  \"곧...\" "));
    // Text set from outside is never touched.
    QVERIFY(main.call(QStringLiteral("NewsSettings"), R"({"typography":true})").ok);
    edit.setText(QStringLiteral("a  b"));
    QCOMPARE(edit.text(), QStringLiteral("a  b"));
}

QTEST_MAIN(NewsEntriesTest)
#include "tst_newsentries.moc"
