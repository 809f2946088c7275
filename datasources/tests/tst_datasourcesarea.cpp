// The data sources area on a manual clock: the fifteen functions with their
// messages, local files read on the frame tick (changes, deletion, the same
// bytes twice), bindings of text and colour fields, the carrying over of
// selected rows, the automatic advance, the preset element with its key
// references, and calls from peers on the network; the bounds of what the
// sources hold (how many, how many bytes of tables and of content on its
// way, a caller's sources held to the whole budget) and what removing them
// gives back.
#include "datasources/datasourcesarea.h"
#include "datasources/presetdatasources.h"
#include "engine/area.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "engine/tests/enginefixture.h"
#include "platform/secrets.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "callers/secretdestination.h"
#include "platform/net/networkparts.h"
#include "platform/net/outsidefetch.h"

#include <QTest>

#include <limits>

using namespace tolv;
using namespace tolv::datasources;

namespace {

struct Studio : test::Rig {
    QTemporaryDir dir;
    QUuid title;

    Studio()
    {
        title = add(QStringLiteral("Lower third"), InputType::Title);
        for (const char* name : {"Headline.Text", "Name.Text", "Box.Fill"}) {
            TitleField field;
            field.name = QString::fromLatin1(name);
            field.kind = field.name.endsWith(QLatin1String(".Fill")) ? TitleFieldKind::Colour : TitleFieldKind::Text;
            item(title).titleData.fields.append(field);
        }
    }

    DataSourcesArea& area() { return *engine.area<DataSourcesArea>(); }
    TitleField& field(const QString& name)
    {
        for (TitleField& f : item(title).titleData.fields) {
            if (f.name == name)
                return f;
        }
        qFatal("no field %s", qPrintable(name));
    }
    QString text(const QString& name = QStringLiteral("Headline.Text")) { return field(name).text; }

    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

    FunctionResult call(const QString& function, const QString& value, const QString& selectedName = QString(),
                        const QString& input = QStringLiteral("1"), bool untrusted = false,
                        const QString& peer = QString())
    {
        FunctionCall c;
        c.function = function;
        c.value = value;
        c.selectedName = selectedName;
        c.input = input;
        c.untrustedPeer = untrusted;
        c.peer = peer;
        return engine.dispatch(c);
    }

    // One frame tick at ms, then the file reads it started.
    bool tickRead(qint64 ms)
    {
        tickAt(ms);
        return QTest::qWaitFor([this] { return area().readsRunning() == 0; }, 5000);
    }

    // scores.csv read with headers and bound to Headline.Text.
    void scores(const QByteArray& csv = "Name,Score\nKim,3.50\nLee,7\n")
    {
        const QString path = file(QStringLiteral("scores.csv"), csv);
        QCOMPARE(call(QStringLiteral("DataSourceAdd"), QStringLiteral("Excel/CSV|scores|") + path).message,
                 QStringLiteral("Data source added: scores"));
        QVERIFY(call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|FirstRowHeaders|True")).ok);
        QVERIFY(call(QStringLiteral("SetTitleDataSource"), QStringLiteral("scores||Score|Selected|{0} pts"),
                     QStringLiteral("Headline.Text"))
                    .ok);
        QVERIFY(tickRead(clock->now()));
    }
};

void installArea()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
        return std::make_unique<DataSourcesArea>(context);
    }});
}

} // namespace

class DataSourcesAreaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installArea(); }
    void aBoundFieldFollowsItsFile();
    void picturesOfACallersSourceAreHeld();
    void failures_data();
    void failures();
    void addNamesAndTypes();
    void rowsStopAtTheirEnds();
    void selectRowForms_data();
    void selectRowForms();
    void automaticAdvance();
    void refreshPeriodAndPause();
    void sameBytesParsedOnce();
    void largeContentReadAsideAndBacksOff();
    void contentWaitsForTheReadBeforeIt();
    void readsOfAnEarlierSourceAreDropped();
    void selectionsCarryOver();
    void bindingsOfEveryKind();
    void renameRemoveAndUnbind();
    void addedNames_data();
    void addedNames();
    void renamedNamesAreCapped();
    void storedLongNamesLoadCut_data();
    void storedLongNamesLoadCut();
    void localRssFile();
    void networkCallersAndLocalFiles();
    void aPresetACallerOpenedIsHeld();
    void presetKeepsSettingsAndKeyReferences();
    void presetReadingRules();
    void sourcesAndWhatTheyHoldAreBounded();
    void callersLeaveTheLastSourcesToThisComputer();
    void sourcesPerDevice();
    void callersKeysGoWithTheirSources();
    void contentOnItsWaySharesTheBudget();
    void aRefusedFileComesOnceThereIsRoom();
    void lengthsPastAnyBudget_data();
    void lengthsPastAnyBudget();
    void aPresetWithMoreSourcesReadsTheFirst();
};

void DataSourcesAreaTest::aBoundFieldFollowsItsFile()
{
    Studio s;
    s.scores();
    QCOMPARE(s.text(), QStringLiteral("3.5 pts"));
    QVERIFY(s.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("scores")).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    QVERIFY(s.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("scores")).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));

    // A changed file is read at the next refresh, a second later.
    s.file(QStringLiteral("scores.csv"), "Name,Score\nKim,3.50\nLee,9.25\n");
    QVERIFY(s.tickRead(500));
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    QVERIFY(s.tickRead(1000));
    QCOMPARE(s.text(), QStringLiteral("9.25 pts"));

    // Deleted: the text stays and the source says why, once.
    QSignalSpy changes(&s.engine, &Engine::dataSourcesChanged);
    QVERIFY(QFile::remove(s.dir.filePath(QStringLiteral("scores.csv"))));
    QVERIFY(s.tickRead(2000));
    QVERIFY(s.tickRead(3000));
    QCOMPARE(s.text(), QStringLiteral("9.25 pts"));
    QCOMPARE(s.area().find(QStringLiteral("SCORES"))->error,
             QStringLiteral("File not found: ") + s.dir.filePath(QStringLiteral("scores.csv")));
    QCOMPARE(changes.size(), 1);
}

void DataSourcesAreaTest::failures_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString types = QStringLiteral("Excel/CSV, Google Sheets, JSON, RSS, Text, XML, ZoomChat");
    QTest::newRow("unknown type") << "DataSourceAdd" << "csv|x|/a"
                                  << QStringLiteral("Data source type must be one of: ") + types;
    QTest::newRow("zoom") << "DataSourceAdd" << "zoomchat|z|"
                          << "Zoom Chat sources need the Zoom input (a later phase).";
    QTest::newRow("row range") << "DataSourceSelectRow" << "scores,9" << "Row must be 0-1.";
    QTest::newRow("row word") << "DataSourceSelectRow" << "scores,x" << "The row must be a number from 0.";
    QTest::newRow("row missing") << "DataSourceSelectRow" << "scores"
                                 << "Value must be \"<data source>,<table>,<row from 0>\".";
    QTest::newRow("refresh") << "DataSourceSet" << "scores|RefreshMs|99" << "RefreshMs must be 100 or more.";
    QTest::newRow("advance") << "DataSourceSet" << "scores|AutoNextSeconds|0" << "AutoNextSeconds must be 1 or more.";
    QTest::newRow("property") << "DataSourceSet" << "scores|Colour|red" << "Unknown data source property: Colour";
    QTest::newRow("set form") << "DataSourceSet" << "scores|Loop" << "Value must be \"<data source>|<property>|<value>\".";
    QTest::newRow("table") << "DataSourceSet" << "scores|Table|Sheet9" << "Table not found: Sheet9";
    QTest::newRow("name taken") << "DataSourceSet" << "scores|Name|other" << "The name is empty or taken: other";
    QTest::newRow("name empty") << "DataSourceSet" << "scores|Name| " << "The name is empty or taken: ";
    QTest::newRow("no source") << "DataSourceNextRow" << "nothing" << "Data source not found: nothing";
    QTest::newRow("no table") << "DataSourceNextRow" << "scores,Sheet9" << "Table not found: Sheet9";
    QTest::newRow("three pieces") << "DataSourceNextRow" << "a,b,c" << "Value must be \"<data source>[,<table>]\".";
    QTest::newRow("not loaded") << "DataSourcePreviousRow" << "other" << "Data source other has no data yet.";
    QTest::newRow("not loaded, comma") << "DataSourceAutoNextOn" << "other," << "Data source other has no data yet.";
    QTest::newRow("remove") << "DataSourceRemove" << "nothing" << "Data source not found: nothing";
    QTest::newRow("refresh missing") << "DataSourceRefresh" << "nothing" << "Data source not found: nothing";
}

void DataSourcesAreaTest::failures()
{
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Studio s;
    s.scores();
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|other|")).ok);
    const DataSourceSet before = s.area().sources();
    const FunctionResult result = s.call(function, value);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QVERIFY(s.area().sources() == before);
}

void DataSourcesAreaTest::addNamesAndTypes()
{
    Studio s;
    QCOMPARE(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("json")).message,
             QStringLiteral("Data source added: JSON"));
    QCOMPARE(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON")).message,
             QStringLiteral("Data source added: JSON 2"));
    QCOMPARE(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|t| a|b ")).message,
             QStringLiteral("Data source added: t"));
    const DataSourceSet& set = s.area().sources();
    QCOMPARE(set.sources.size(), 3);
    QCOMPARE(set.sources.at(0).type, QStringLiteral("JSON"));
    QCOMPARE(set.sources.at(2).url, QStringLiteral("a|b"));
    QCOMPARE(set.sources.at(2).refreshMs, 1000);
    QVERIFY(set.sources.at(2).loop);

    // Flags are on only for "True".
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("t|loop|yes")).ok);
    QVERIFY(!s.area().find(QStringLiteral("t"))->loop);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("t|Paused|TRUE")).ok);
    QVERIFY(s.area().find(QStringLiteral("t"))->paused);
    QVERIFY(s.call(QStringLiteral("DataSourceRemoveAll"), QString()).ok);
    QVERIFY(s.area().sources().sources.isEmpty());
}

void DataSourcesAreaTest::rowsStopAtTheirEnds()
{
    Studio s;
    s.scores();
    QVERIFY(s.call(QStringLiteral("DataSourcePreviousRow"), QStringLiteral("scores")).ok);
    QCOMPARE(s.text(), QStringLiteral("3.5 pts"));
    QVERIFY(s.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("scores,Default")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceNextRow"), QStringLiteral("scores,sheet1")).ok);
    QCOMPARE(s.area().find(QStringLiteral("scores"))->tables.at(0).selectedRow, 1);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
}

void DataSourcesAreaTest::selectRowForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("source and row") << "scores,1";
    QTest::newRow("empty table") << "scores,,1";
    QTest::newRow("named table") << "scores,Sheet1, 1 ";
}

void DataSourcesAreaTest::selectRowForms()
{
    QFETCH(QString, value);
    Studio s;
    s.scores();
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), value).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
}

void DataSourcesAreaTest::automaticAdvance()
{
    Studio s;
    s.scores("Name,Score\nA,1\nB,2\nC,3\n");
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|AutoNextSeconds|2")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourcePlay"), QStringLiteral("scores,Sheet1")).ok);
    DataSource& source = *s.area().find(QStringLiteral("scores"));
    QVERIFY(source.autoNext);
    QVERIFY(!source.paused);
    s.tickAt(1999);
    QCOMPARE(s.text(), QStringLiteral("1 pts"));
    s.tickAt(2000);
    QCOMPARE(s.text(), QStringLiteral("2 pts"));
    s.tickAt(4000);
    QCOMPARE(s.text(), QStringLiteral("3 pts"));
    // With loop the last row goes back to the first ...
    s.tickAt(6000);
    QCOMPARE(s.text(), QStringLiteral("1 pts"));
    // ... without it the row stays and nothing is said.
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), QStringLiteral("scores,2")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|Loop|False")).ok);
    QSignalSpy changes(&s.engine, &Engine::dataSourcesChanged);
    s.tickAt(8000);
    QCOMPARE(s.text(), QStringLiteral("3 pts"));
    QCOMPARE(changes.size(), 0);
    // PlayPause toggles; stopped, nothing moves.
    QVERIFY(s.call(QStringLiteral("DataSourcePlayPause"), QStringLiteral("scores")).ok);
    QVERIFY(!source.autoNext);
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), QStringLiteral("scores,0")).ok);
    s.tickAt(20000);
    QCOMPARE(s.text(), QStringLiteral("1 pts"));
}

void DataSourcesAreaTest::refreshPeriodAndPause()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|web|https://example.invalid/a.txt")).ok);
    DataSource& source = *s.area().find(QStringLiteral("web"));
    source.refreshMs = 50; // as a preset may carry it
    QSignalSpy requests(&s.area(), &DataSourcesArea::dataSourceFetchRequested);
    for (qint64 ms = 0; ms <= 300; ms += 50)
        s.tickAt(ms);
    QCOMPARE(requests.size(), 4); // 0, 100, 200, 300
    QCOMPARE(requests.first().at(0).toString(), QStringLiteral("web"));
    QCOMPARE(requests.first().at(1).toString(), QStringLiteral("https://example.invalid/a.txt"));

    // A paused source is not refreshed but still advances.
    s.area().provideDataSourceContent(QStringLiteral("web"), "a\nb\nc\n", QString());
    QCOMPARE(source.tables.at(0).rows.size(), 3);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("web|Paused|True")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAutoNextOn"), QStringLiteral("web")).ok);
    requests.clear();
    s.tickAt(5300);
    QCOMPARE(requests.size(), 0);
    QCOMPARE(source.tables.at(0).selectedRow, 1);
    // Without a period of at least a second it never advances.
    source.autoNextSeconds = 0;
    s.tickAt(60000);
    QCOMPARE(source.tables.at(0).selectedRow, 1);
}

void DataSourcesAreaTest::sameBytesParsedOnce()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|web|http://example.invalid/")).ok);
    DataSourcesArea& area = s.area();
    QSignalSpy changes(&s.engine, &Engine::dataSourcesChanged);
    area.provideDataSourceContent(QStringLiteral("web"), "one\n", QString());
    area.provideDataSourceContent(QStringLiteral("WEB"), "one\n", QString());
    QCOMPARE(changes.size(), 1);
    // The same error twice is said once; the tables stay.
    area.provideDataSourceContent(QStringLiteral("web"), QByteArray(), QStringLiteral("Timed out"));
    area.provideDataSourceContent(QStringLiteral("web"), QByteArray(), QStringLiteral("Timed out"));
    QCOMPARE(changes.size(), 2);
    QCOMPARE(area.find(QStringLiteral("web"))->error, QStringLiteral("Timed out"));
    QCOMPARE(area.find(QStringLiteral("web"))->tables.at(0).rows.size(), 1);
    // After an error the same bytes are parsed again and clear it.
    area.provideDataSourceContent(QStringLiteral("web"), "one\n", QString());
    QCOMPARE(changes.size(), 3);
    QVERIFY(area.find(QStringLiteral("web"))->error.isEmpty());
    // Answers for a source that is gone change nothing.
    area.provideDataSourceContent(QStringLiteral("gone"), "x", QString());
    QCOMPARE(changes.size(), 3);

    // DataSourceRefresh of an unchanged file reads and parses it again.
    const QString path = s.file(QStringLiteral("same.txt"), "a\n");
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|local|") + path).ok);
    QVERIFY(s.tickRead(0));
    changes.clear();
    QVERIFY(s.call(QStringLiteral("DataSourceRefresh"), QStringLiteral("local")).ok);
    QVERIFY(QTest::qWaitFor([&] { return area.readsRunning() == 0; }, 5000));
    QCOMPARE(changes.size(), 1);
}

namespace {

// Lines "row 1" .. "row n" of plain text: more than the area reads at once.
QByteArray manyLines(int n, const QByteArray& prefix = "row ")
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += prefix + QByteArray::number(i) + '\n';
    return text;
}

} // namespace

// Large content is read on a worker while frames go on; a read that took
// long keeps its source from refreshing for several times as long after it.
void DataSourcesAreaTest::largeContentReadAsideAndBacksOff()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|big|http://example.invalid/")).ok);
    DataSourcesArea& area = s.area();
    QSignalSpy requests(&area, &DataSourcesArea::dataSourceFetchRequested);
    s.tickAt(0);
    QCOMPARE(requests.size(), 1);
    const QByteArray content = manyLines(40000);
    QVERIFY(content.size() > DataSourcesArea::kParseAtOnceBytes);
    area.provideDataSourceContent(QStringLiteral("big"), content, QString());
    QCOMPARE(area.parsesRunning(), 1);
    QVERIFY(area.find(QStringLiteral("big"))->tables.isEmpty());
    // The read takes 3 s of the engine's clock; meanwhile the source is not
    // fetched again, however due it is.
    s.clock->set(3000);
    s.engine.tick();
    QCOMPARE(requests.size(), 1);
    QTRY_COMPARE(area.parsesRunning(), 0);
    const DataSource& source = *area.find(QStringLiteral("big"));
    QCOMPARE(source.tables.at(0).rows.size(), 40000);
    QCOMPARE(source.tables.at(0).rows.last(), QStringList{QStringLiteral("row 40000")});
    constexpr qint64 kAfter = 3000 + DataSourcesArea::kParseShare * 3000;
    s.tickAt(kAfter - 1);
    QCOMPARE(requests.size(), 1);
    s.tickAt(kAfter);
    QCOMPARE(requests.size(), 2);

    // The same bytes again are passed over on the worker as well, and a
    // read that took no time leaves the period as it is.
    area.provideDataSourceContent(QStringLiteral("big"), content, QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    s.tickAt(kAfter + 1000);
    QCOMPARE(requests.size(), 3);
}

// Content that comes while the source's content is read waits for that
// read, the newest only; a source removed meanwhile takes nothing.
void DataSourcesAreaTest::contentWaitsForTheReadBeforeIt()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|web|http://example.invalid/")).ok);
    DataSourcesArea& area = s.area();
    area.provideDataSourceContent(QStringLiteral("web"), manyLines(40000), QString());
    area.provideDataSourceContent(QStringLiteral("web"), "older\n", QString());
    area.provideDataSourceContent(QStringLiteral("WEB"), "newest\n", QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QCOMPARE(area.find(QStringLiteral("web"))->tables.at(0).rows, (QList<QStringList>{{"newest"}}));

    area.provideDataSourceContent(QStringLiteral("web"), manyLines(40000, "gone "), QString());
    QVERIFY(s.call(QStringLiteral("DataSourceRemove"), QStringLiteral("web")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|web|http://example.invalid/")).ok);
    QTRY_COMPARE(area.parsesRunning(), 0);
    QVERIFY(area.find(QStringLiteral("web"))->tables.isEmpty());
}

// A read still running when its source goes (or is read anew from another
// file) brings nothing to the source that takes its place.
void DataSourcesAreaTest::readsOfAnEarlierSourceAreDropped()
{
    Studio s;
    const QString first = s.file(QStringLiteral("first.txt"), "first\n");
    const QString second = s.file(QStringLiteral("second.txt"), "second\n");
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|t|") + first).ok);
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("t"), QStringLiteral("Headline.Text")).ok);
    s.tickAt(0); // the read of first.txt runs
    QVERIFY(s.call(QStringLiteral("DataSourceRemove"), QStringLiteral("t")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|t|") + second).ok);
    QVERIFY(s.tickRead(1));
    QCOMPARE(s.text(), QStringLiteral("second"));

    // The same through a new address.
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("t|Url|") + first).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("t|Url|") + second).ok);
    QVERIFY(QTest::qWaitFor([&] { return s.area().readsRunning() == 0; }, 5000));
    QCOMPARE(s.text(), QStringLiteral("second"));
    QCOMPARE(s.area().find(QStringLiteral("t"))->tables.at(0).rows.size(), 1);
}

void DataSourcesAreaTest::selectionsCarryOver()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|t|http://example.invalid/")).ok);
    DataSourcesArea& area = s.area();
    DataSource& source = *area.find(QStringLiteral("t"));
    area.provideDataSourceContent(QStringLiteral("t"), "1\n2\n3\n4\n5\n6\n7\n8\n", QString());
    const QString table = source.tables.at(0).name;
    source.tables[0].selectedRow = 7;
    source.currentTable = 3;
    area.provideDataSourceContent(QStringLiteral("t"), "1\n2\n3\n4\n5\n", QString());
    QCOMPARE(source.tables.at(0).name, table);
    QCOMPARE(source.tables.at(0).selectedRow, 4);
    QCOMPARE(source.currentTable, 0);
    source.tables[0].selectedRow = -1;
    area.provideDataSourceContent(QStringLiteral("t"), "1\n2\n", QString());
    QCOMPARE(source.tables.at(0).selectedRow, 0);
}

void DataSourcesAreaTest::bindingsOfEveryKind()
{
    Studio s;
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Excel/CSV|c|http://example.invalid/c.csv")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("c|FirstRowHeaders|True")).ok);
    for (const char* field : {"Headline.Text", "Name.Text", "Box.Fill"})
        QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("c"), QString::fromLatin1(field)).ok);
    s.field(QStringLiteral("Name.Text")).tickerType = true; // "Add" runs on
    s.clock->set(777);
    const quint64 revision = s.item(s.title).titleData.revision;
    // By name, by position: Headline.Text is column 0, Name.Text is named, Box.Fill is column 2.
    s.area().provideDataSourceContent(QStringLiteral("c"), "Lead,Name.Text,Colour\nHello,Kim,#ff0000\n", QString());
    QCOMPARE(s.text(), QStringLiteral("Hello"));
    QCOMPARE(s.text(QStringLiteral("Name.Text")), QStringLiteral("Kim"));
    QCOMPARE(s.field(QStringLiteral("Box.Fill")).colour, QColor(255, 0, 0));
    QCOMPARE(s.item(s.title).titleData.revision, revision + 1);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).textChangedAt, 777);
    QCOMPARE(s.field(QStringLiteral("Name.Text")).textChangedAt, 0);
    // A bare hexadecimal run or a word that names no colour leaves the colour.
    s.area().provideDataSourceContent(QStringLiteral("c"), "Lead,Name.Text,Colour\nHello,Kim,00ff00\n", QString());
    QCOMPARE(s.field(QStringLiteral("Box.Fill")).colour, QColor(255, 0, 0));
    s.area().provideDataSourceContent(QStringLiteral("c"), "Lead,Name.Text,Colour\nHello,Kim,nocolour\n", QString());
    QCOMPARE(s.field(QStringLiteral("Box.Fill")).colour, QColor(255, 0, 0));
    QCOMPARE(s.item(s.title).titleData.revision, revision + 1); // nothing new
    // A binding to a missing column or table keeps the text.
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("c|Sheet9"), QStringLiteral("Headline.Text")).ok);
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("c||Nope"), QStringLiteral("Name.Text")).ok);
    s.area().provideDataSourceContent(QStringLiteral("c"), "Lead,Name.Text,Colour\nBye,Lee,#ff0000\n", QString());
    QCOMPARE(s.text(), QStringLiteral("Hello"));
    QCOMPARE(s.text(QStringLiteral("Name.Text")), QStringLiteral("Kim"));
    // A fixed row; "default" in any case is the first table.
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("c|default|Lead|0|<{0}>"),
                   QStringLiteral("Headline.Text"))
                .ok);
    QCOMPARE(s.text(), QStringLiteral("<Bye>"));
    QCOMPARE(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("c|||-1"), QStringLiteral("Headline.Text")).message,
             QStringLiteral("Row must be Selected or a number from 0."));
}

void DataSourcesAreaTest::renameRemoveAndUnbind()
{
    Studio s;
    s.scores();
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|Name|Sport")).ok);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, QStringLiteral("Sport"));
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("sport|Name|SPORT")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), QStringLiteral("SPORT,1")).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    // Removed: the field keeps its binding and its text.
    QVERIFY(s.call(QStringLiteral("DataSourceRemove"), QStringLiteral(" sport ")).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, QStringLiteral("SPORT"));
    // Unbinding keeps the text.
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|SPORT|")).ok);
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QString(), QStringLiteral("headline.text")).ok);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding, TitleFieldBinding());
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    // Not a title, no such field.
    const QUuid plain = s.add(QStringLiteral("Plain"));
    Q_UNUSED(plain);
    QCOMPARE(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("SPORT"), QStringLiteral("x"), QStringLiteral("2"))
                 .message,
             QStringLiteral("Input 2 is not a title."));
    QCOMPARE(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("SPORT"), QStringLiteral("Nope")).message,
             QStringLiteral("Title field not found: Nope"));
}

void DataSourcesAreaTest::addedNames_data()
{
    QTest::addColumn<QStringList>("before"); // added first, each keeping its name
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("added");
    const QString n1000(1000, u'n');
    const QString n998(998, u'n');
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("free") << QStringList{} << "scores" << "scores";
    QTest::newRow("taken") << QStringList{"scores"} << "scores" << "scores 2";
    QTest::newRow("a percent one taken") << QStringList{"a%1"} << "a%1" << "a%1 2";
    QTest::newRow("a percent two taken") << QStringList{"b%2"} << "b%2" << "b%2 2";
    QTest::newRow("a percent two taken twice") << QStringList{"b%2", "b%2 2"} << "b%2" << "b%2 3";
    QTest::newRow("an escape taken") << QStringList{"c%2F%1"} << "c%2F%1" << "c%2F%1 2";
    QTest::newRow("a very long name") << QStringList{} << QString(500000, u'n') << n1000;
    QTest::newRow("a long name whose cut is taken") << QStringList{n1000} << QString(1500, u'n') << n998 + " 2";
    QTest::newRow("a long name whose cut is taken twice")
        << QStringList{n1000, n998 + " 2"} << QString(1500, u'n') << n998 + " 3";
    QTest::newRow("a character across the cap") << QStringList{} << QString(999, u'n') + smile << QString(999, u'n');
}

// A new source's name is the caller's text as it stands, at most as long
// as an input's name, numbered when it is taken.
void DataSourcesAreaTest::addedNames()
{
    QFETCH(QStringList, before);
    QFETCH(QString, given);
    QFETCH(QString, added);
    Studio s;
    for (const QString& name : before)
        QCOMPARE(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|") + name + QLatin1Char('|')).message,
                 QStringLiteral("Data source added: ") + name);
    QCOMPARE(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|") + given + QLatin1Char('|')).message,
             QStringLiteral("Data source added: ") + added);
    QCOMPARE(s.area().sources().sources.last().name, added);
    QVERIFY(s.area().sources().sources.last().name.size() <= kMaxNameLength);
}

// A new name given to a source is cut as an added one is; the bindings
// follow it, and the caller's long name still finds the source.
void DataSourcesAreaTest::renamedNamesAreCapped()
{
    Studio s;
    s.scores();
    const QString given(5000, u'r');
    const QString cut(1000, u'r');
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|Name|") + given).ok);
    QCOMPARE(s.area().sources().sources.first().name, cut);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, cut);
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), given + QStringLiteral(",1")).ok);
    QCOMPARE(s.text(), QStringLiteral("7 pts"));
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|other|")).ok);
    QCOMPARE(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("other|Name|") + QString(1200, u'r')).message,
             QStringLiteral("The name is empty or taken: ") + cut);
    // Bound by the caller's long name: the source's own is kept, and
    // follows the next rename.
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), given + QStringLiteral("||Score|Selected|{0} pts"),
                   QStringLiteral("Headline.Text"))
                .ok);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, cut);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), given + QStringLiteral("|Name|scores")).ok);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, QStringLiteral("scores"));
}

void DataSourcesAreaTest::storedLongNamesLoadCut_data()
{
    QTest::addColumn<QStringList>("stored"); // in the production's order; the title binds the first
    QTest::addColumn<QStringList>("loaded");
    const QString l1500(1500, u'l');
    const QString l1000(1000, u'l');
    const QString l998(998, u'l');
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("the cut name free") << QStringList{l1500, "other"} << QStringList{l1000, "other"};
    QTest::newRow("the cut name taken after it") << QStringList{l1500, l1000} << QStringList{l998 + " 2", l1000};
    QTest::newRow("the cut name taken before it") << QStringList{l1000, l1500} << QStringList{l1000, l998 + " 2"};
    QTest::newRow("two long names") << QStringList{l1500, QString(2000, u'l')} << QStringList{l1000, l998 + " 2"};
    QTest::newRow("a character across the cap") << QStringList{QString(999, u'l') + smile + "x"}
                                                << QStringList{QString(999, u'l')};
    QTest::newRow("names within the cap") << QStringList{l1000, "a%1"} << QStringList{l1000, "a%1"};
}

// A production whose stored name is longer than a name keeps opens with
// the name cut, numbered as a new one is when the cut name is taken, and
// the title bindings of that name follow it.
void DataSourcesAreaTest::storedLongNamesLoadCut()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, loaded);
    Studio s;
    TitleField& bound = s.field(QStringLiteral("Headline.Text"));
    bound.binding.source = stored.first();
    bound.binding.column = QStringLiteral("Auto");
    DataSourceSet set;
    for (const QString& name : stored) {
        DataSource source;
        source.name = name;
        source.type = QStringLiteral("Text");
        set.sources.append(source);
    }
    PresetData data;
    setPresetSources(data, set);
    s.area().loadPreset(data);
    QStringList names;
    for (const DataSource& source : s.area().sources().sources)
        names << source.name;
    QCOMPARE(names, loaded);
    QCOMPARE(s.field(QStringLiteral("Headline.Text")).binding.source, loaded.first());
}

void DataSourcesAreaTest::localRssFile()
{
    Studio s;
    const QString path = s.file(QStringLiteral("news.xml"), R"(<?xml version="1.0"?><rss version="2.0"><channel>
        <title>Feed</title><item><title>First story</title><link>http://a/1</link></item>
        <item><title>Second story</title></item></channel></rss>)");
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("RSS|news|") + QUrl::fromLocalFile(path).toString()).ok);
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("news||title"), QStringLiteral("Headline.Text")).ok);
    QVERIFY(s.tickRead(0));
    QCOMPARE(s.text(), QStringLiteral("First story"));
}

void DataSourcesAreaTest::networkCallersAndLocalFiles()
{
    Studio s;
    const QString path = s.file(QStringLiteral("key.txt"), "secret");
    const QString refused = QStringLiteral("Local files can be data sources over the network only with an API password.");
    const auto untrusted = [&](const QString& function, const QString& value) {
        return s.call(function, value, QString(), QStringLiteral("1"), true);
    };
    QCOMPARE(untrusted(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|x|") + path).message, refused);
    QCOMPARE(untrusted(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|x|file://") + path).message, refused);
    QVERIFY(s.area().sources().sources.isEmpty());
    QVERIFY(untrusted(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|x|https://example.invalid/a")).ok);
    QCOMPARE(untrusted(QStringLiteral("DataSourceSet"), QStringLiteral("x|Url|") + path).message, refused);
    QCOMPARE(s.area().find(QStringLiteral("x"))->url, QStringLiteral("https://example.invalid/a"));
    // The operator and callers on loopback may.
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("x|Url|") + path).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|y|") + path).ok);
}

// The sources of a preset that a caller on the network opened are held: no
// file of this computer is read for them, and their addresses are fetched
// under that caller's rule; the operator's opening of the same reads them.
void DataSourcesAreaTest::aPresetACallerOpenedIsHeld()
{
    Studio s;
    const QString path = s.file(QStringLiteral("secret.txt"), "the secret");
    DataSourceSet set;
    DataSource local;
    local.name = QStringLiteral("local");
    local.type = QStringLiteral("Text");
    local.url = path;
    DataSource remote;
    remote.name = QStringLiteral("remote");
    remote.type = QStringLiteral("Text");
    remote.url = QStringLiteral("https://example.invalid/a.txt");
    set.sources = {local, remote};
    PresetData data;
    setPresetSources(data, set);
    for (const bool held : {true, false}) {
        data.elsewhereOnly = held;
        s.area().loadPreset(data);
        QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("local||Text"), QStringLiteral("Headline.Text")).ok);
        QVERIFY(s.tickRead(s.clock->now() + 60000));
        const DataSource* read = s.area().find(QStringLiteral("local"));
        QVERIFY(read);
        QCOMPARE(read->elsewhereOnly, held);
        QCOMPARE(s.area().find(QStringLiteral("remote"))->elsewhereOnly, held);
        if (held) {
            QCOMPARE(read->error, DataSourcesArea::localFilesText());
            QVERIFY(read->tables.isEmpty());
            QVERIFY(!s.text().contains(QLatin1String("secret")));
        } else {
            QVERIFY2(read->error.isEmpty(), qPrintable(read->error));
            QCOMPARE(s.text(), QStringLiteral("the secret"));
        }
    }
}

// A picture address that a caller on the network's source puts into a
// title's picture is fetched under that caller's rule; one of the
// operator's source is not.
void DataSourcesAreaTest::picturesOfACallersSourceAreHeld()
{
    Studio s;
    TitleField picture;
    picture.name = QStringLiteral("Photo.Source");
    picture.kind = TitleFieldKind::Image;
    s.item(s.title).titleData.fields.append(picture);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Excel/CSV|caller|https://example.invalid/p.csv"),
                   QString(), QStringLiteral("1"), true)
                .ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Excel/CSV|own|https://example.invalid/o.csv")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("caller|FirstRowHeaders|True"), QString(),
                   QStringLiteral("1"), true)
                .ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("own|FirstRowHeaders|True")).ok);
    const QString held = QStringLiteral("http://example.invalid/caller-picture.png");
    const QString own = QStringLiteral("http://example.invalid/own-picture.png");
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("caller||Photo|Selected|{0}"),
                   QStringLiteral("Photo.Source"))
                .ok);
    s.area().provideDataSourceContent(QStringLiteral("caller"), ("Photo\n" + held + u'\n').toUtf8(), QString());
    QCOMPARE(s.text(QStringLiteral("Photo.Source")), held);
    QVERIFY(platform::net::isCallerAddress(held));
    QVERIFY(s.call(QStringLiteral("SetTitleDataSource"), QStringLiteral("own||Photo|Selected|{0}"),
                   QStringLiteral("Photo.Source"))
                .ok);
    s.area().provideDataSourceContent(QStringLiteral("own"), ("Photo\n" + own + u'\n').toUtf8(), QString());
    QCOMPARE(s.text(QStringLiteral("Photo.Source")), own);
    QVERIFY(!platform::net::isCallerAddress(own));
}

void DataSourcesAreaTest::presetKeepsSettingsAndKeyReferences()
{
    Studio s;
    s.scores();
    QVERIFY(s.call(QStringLiteral("DataSourceSelectRow"), QStringLiteral("scores,1")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("scores|ApiKey|k123")).ok);
    // A source a caller on the network gave stays held to its rule.
    FunctionCall network;
    network.function = QStringLiteral("DataSourceAdd");
    network.value = QStringLiteral("JSON|feed|https://example.invalid/feed.json");
    network.untrustedPeer = true;
    QVERIFY(s.engine.dispatch(network).ok);
    const QString file = s.dir.filePath(QStringLiteral("show.zevo"));
    QVERIFY(s.call(QStringLiteral("SavePreset"), file).ok);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.contains("<dataSources global=\"False\">"));
    QVERIFY(bytes.contains("<dsTable name=\"Sheet1\" selectedRow=\"1\"/>"));
    QVERIFY(!bytes.contains("k123"));
    const QString reference = s.area().find(QStringLiteral("scores"))->apiKeyRef;
    QVERIFY(isKeyReference(reference));
    QVERIFY(bytes.contains(QStringLiteral("apiKeyRef=\"%1\"").arg(reference).toUtf8()));
    const platform::secrets::SecretStore store;
    QVERIFY(QFile::exists(store.folder() + u'/' + reference + QStringLiteral(".token")));
    // Saved again: the same reference.
    QVERIFY(s.call(QStringLiteral("SavePreset"), file).ok);
    QCOMPARE(s.area().find(QStringLiteral("scores"))->apiKeyRef, reference);

    // Opened: the key back, every source unread, the row restored at the first load.
    test::Rig other;
    QSignalSpy changes(&other.engine, &Engine::dataSourcesChanged);
    QVERIFY(other.engine.openPreset(file, Origin::External).ok);
    QVERIFY(changes.size() >= 1);
    DataSourcesArea& area = *other.engine.area<DataSourcesArea>();
    const DataSource& back = area.sources().sources.at(0);
    QCOMPARE(back.apiKey, QStringLiteral("k123"));
    QCOMPARE(back.apiKeyRef, reference);
    QVERIFY(back.firstRowHeaders);
    QCOMPARE(back.tables.size(), 1);
    QVERIFY(back.tables.at(0).rows.isEmpty());
    QCOMPARE(back.nextRefreshMs, 0);
    QVERIFY(!back.elsewhereOnly);
    QVERIFY(area.find(QStringLiteral("feed"))->elsewhereOnly);
    QVERIFY(bytes.contains("elsewhereOnly=\"True\""));
    other.tickAt(0);
    QVERIFY(QTest::qWaitFor([&] { return area.readsRunning() == 0; }, 5000));
    QCOMPARE(area.sources().sources.at(0).tables.at(0).selectedRow, 1);
    QCOMPARE(area.sources().sources.at(0).tables.at(0).rows.size(), 2);
}

void DataSourcesAreaTest::presetReadingRules()
{
    PresetSection section;
    const auto read = [&](const QByteArray& body) {
        PresetData data;
        QString error;
        const QByteArray xml = "<?xml version=\"1.0\"?><zevoPreset version=\"1\">" + body + "</zevoPreset>";
        if (!preset::read(xml, &data, &error, {&section}))
            qWarning() << error;
        return presetSources(data);
    };
    // A key in clear gets a new reference; a reference of another form is dropped.
    DataSourceSet set = read(R"(<dataSources global="true"><dsTable name="lost"/>
        <dataSource name="a" apiKey="k123" apiKeyRef="article-service-token" loop="" refreshMs="abc"
            autoNext="yes" paused="TRUE" currentTable="x"><dsTable name="T1" selectedRow="3"/>
            <dsTable name="T2" selectedRow="-2"/></dataSource>
        <dataSource name="b" apiKeyRef="../../etc/passwd" refreshMs="50"/></dataSources>)");
    QVERIFY(set.global);
    QCOMPARE(set.sources.size(), 2);
    const DataSource& a = set.sources.at(0);
    QCOMPARE(a.apiKey, QStringLiteral("k123"));
    QVERIFY(isKeyReference(a.apiKeyRef));
    QVERIFY(a.loop);
    QCOMPARE(a.refreshMs, 1000);
    QVERIFY(!a.autoNext);
    QVERIFY(a.paused);
    QCOMPARE(a.currentTable, 0);
    QCOMPARE(a.tables.size(), 2);
    QCOMPARE(a.tables.at(0).name, QStringLiteral("T1"));
    QCOMPARE(a.tables.at(0).selectedRow, 3);
    QCOMPARE(a.tables.at(1).selectedRow, -2);
    QCOMPARE(set.sources.at(1).refreshMs, 50);
    QVERIFY(set.sources.at(1).apiKeyRef.isEmpty());
    QVERIFY(set.sources.at(1).apiKey.isEmpty());

    // Written back: only the reference, the key in the store.
    QTemporaryDir secrets;
    section.setSecretsFolder(secrets.path());
    PresetData data;
    setPresetSources(data, set);
    const QByteArray written = preset::write(data, {&section});
    QVERIFY(!written.contains("k123"));
    QVERIFY(!written.contains("apiKey=\""));
    QVERIFY(written.contains(QStringLiteral("apiKeyRef=\"%1\"").arg(a.apiKeyRef).toUtf8()));
    QCOMPARE(platform::secrets::SecretStore(secrets.path()).read(a.apiKeyRef), QByteArray("k123"));
    // Read back: the key from the store; written again, the same.
    PresetData again;
    QString error;
    QVERIFY(preset::read(written, &again, &error, {&section}));
    QCOMPARE(presetSources(again).sources.at(0).apiKey, QStringLiteral("k123"));
    QCOMPARE(preset::write(again, {&section}), written);

    // Nothing for no sources; an empty global element when global.
    PresetData none;
    QVERIFY(!preset::write(none, {&section}).contains("dataSources"));
    setPresetSources(none, DataSourceSet{{}, true});
    QVERIFY(preset::write(none, {&section}).contains("<dataSources global=\"True\"/>"));
}

// Callers on the network, whatever their addresses, leave the last places
// to this computer: their sources stop at 28, the operator's go on to 32.
void DataSourcesAreaTest::callersLeaveTheLastSourcesToThisComputer()
{
    Studio s;
    const int theirs = DataSourcesArea::kMaxSources - DataSourcesArea::kSourcesKeptForThisComputer;
    // Callers of many devices, each within its part.
    for (int i = 1; i <= theirs + 1; ++i) {
        const FunctionResult r
            = s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|s%1|http://example.invalid/%1").arg(i),
                     QString(), QStringLiteral("1"), true, QStringLiteral("10.77.0.%1").arg(10 + i));
        QCOMPARE(r.ok, i <= theirs);
        if (!r.ok)
            QCOMPARE(r.message,
                     QStringLiteral("Callers on the network add data sources while a production holds "
                                    "fewer than 28: the last 4 of the 32 it may hold are kept for this "
                                    "computer."));
    }
    QCOMPARE(s.area().sources().sources.size(), qsizetype(theirs));
    for (int i = theirs + 1; i <= DataSourcesArea::kMaxSources; ++i)
        QVERIFY(
            s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|s%1|http://example.invalid/%1").arg(i)).ok);
    QCOMPARE(s.area().sources().sources.size(), qsizetype(DataSourcesArea::kMaxSources));
}

// One device adds at most its part of the sources callers may add: past it
// it is refused with a clear refusal, another device and the operator add
// theirs, and a source of its that goes gives its place back.
void DataSourcesAreaTest::sourcesPerDevice()
{
    Studio s;
    const auto add = [&s](int i, const QString& peer) {
        return s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|d%1|http://example.invalid/%1").arg(i),
                      QString(), QStringLiteral("1"), true, peer);
    };
    for (int i = 0; i < DataSourcesArea::kSourcesPerNetwork; ++i)
        QVERIFY(add(i, QStringLiteral("fd77::%1").arg(i + 1)).ok);
    const FunctionResult refused = add(100, QStringLiteral("fd77::ff"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("Callers on the network add at most 8 data sources from one device, and "
                                             "this one's added as many: remove some of them, or add it from this "
                                             "computer or with an API password."));
    QVERIFY(add(101, QStringLiteral("10.77.0.30")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|mine|http://example.invalid/mine")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceRemove"), QStringLiteral("d0")).ok);
    QVERIFY(add(102, QStringLiteral("fd77::1")).ok);
    QVERIFY(!add(103, QStringLiteral("fd77::1")).ok);
}

// A device that gives keys to source after source, removing them as it
// goes, never fills its part of the secret notes: each note goes once its
// source is gone. Then the operator's key is the operator's, to be stored.
void DataSourcesAreaTest::callersKeysGoWithTheirSources()
{
    platform::net::forgetCallerSecretsForTests();
    static std::chrono::steady_clock::duration now{};
    platform::net::setCallerNotesClockForTests([] { return now; });
    Studio s;
    platform::net::setProductionText([&s] { return s.engine.presetContent(); });
    const QString device = QStringLiteral("10.77.0.2");
    int given = 0;
    for (int cycle = 0; given < 2 * platform::net::kCallerSecretsPerNetwork + 10; ++cycle) {
        for (int j = 0; j < DataSourcesArea::kSourcesPerNetwork; ++j) {
            const QString name = QStringLiteral("k%1x%2").arg(cycle).arg(j);
            QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|%1|").arg(name), QString(),
                           QStringLiteral("1"), true, device)
                        .ok);
            const FunctionResult key = s.call(QStringLiteral("DataSourceSet"),
                                              QStringLiteral("%1|ApiKey|CALLERKEY%2").arg(name).arg(given),
                                              QString(), QStringLiteral("1"), true, device);
            QVERIFY2(key.ok, qPrintable(key.message));
            ++given;
        }
        QVERIFY(s.call(QStringLiteral("DataSourceRemoveAll"), QString(), QString(), QStringLiteral("1"), true, device)
                    .ok);
        now += std::chrono::seconds(2);
    }
    QVERIFY(platform::net::callerSecretsNotedFor(platform::net::callerNetwork(device))
            < platform::net::kCallerSecretsPerNetwork);
    // The operator's source and key.
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("JSON|mine|")).ok);
    QVERIFY(s.call(QStringLiteral("DataSourceSet"), QStringLiteral("mine|ApiKey|OPERATORKEY")).ok);
    const DataSource* mine = s.area().find(QStringLiteral("mine"));
    QVERIFY(mine);
    QVERIFY(!platform::net::isCallerSecret(mine->apiKeyRef, QStringLiteral("OPERATORKEY")));
    QVERIFY(platform::net::isOperatorSecret(mine->apiKeyRef, QStringLiteral("OPERATORKEY")));
    platform::net::setProductionText({});
    platform::net::setCallerNotesClockForTests(nullptr);
    platform::net::forgetCallerSecretsForTests();
}

void DataSourcesAreaTest::sourcesAndWhatTheyHoldAreBounded()
{
    Studio s;
    DataSourcesArea& area = s.area();
    for (int i = 1; i <= DataSourcesArea::kMaxSources; ++i)
        QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|s%1|http://example.invalid/%1").arg(i)).ok);
    const FunctionResult refused = s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|more|http://example.invalid/"));
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, QStringLiteral("A production holds at most 32 data sources."));
    QCOMPARE(area.sources().sources.size(), qsizetype(DataSourcesArea::kMaxSources));

    // Tables of about 140 MB each: the first content is taken, the second
    // would make the sources hold more than 256 MB.
    const QByteArray content = (QByteArray(5'000'000, 'x') + '\n').repeated(14);
    area.provideDataSourceContent(QStringLiteral("s1"), content, QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QCOMPARE(area.find(QStringLiteral("s1"))->tables.at(0).rows.size(), 14);
    const qint64 first = area.heldBytes();
    QVERIFY(first > qint64(128) << 20);
    area.provideDataSourceContent(QStringLiteral("s2"), content + "more\n", QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QCOMPARE(area.find(QStringLiteral("s2"))->error,
             QStringLiteral("The data sources would hold more than 256 MB: this one is not read."));
    QVERIFY(area.find(QStringLiteral("s2"))->tables.isEmpty());
    QCOMPARE(area.heldBytes(), first);

    // The first removed: what it held is let go of, and the refused source
    // is read anew and now fits.
    QVERIFY(s.call(QStringLiteral("DataSourceRemove"), QStringLiteral("s1")).ok);
    QCOMPARE(area.heldBytes(), 0);
    QVERIFY(area.find(QStringLiteral("s2"))->contentHash.isEmpty());
    area.provideDataSourceContent(QStringLiteral("s2"), content + "more\n", QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QVERIFY(area.find(QStringLiteral("s2"))->error.isEmpty());
    QCOMPARE(area.find(QStringLiteral("s2"))->tables.at(0).rows.size(), 15);
    QVERIFY(area.heldBytes() > first);
    QVERIFY(s.call(QStringLiteral("DataSourceRemoveAll"), QString()).ok);
    QCOMPARE(area.heldBytes(), 0);
    area.waitForReleases();
}

// The sources' tables and their content on its way share one budget. A
// caller's source may take the room the others leave, its own tables left
// out (its new ones replace them); past that it is refused with the
// budget's message, keeps what it had, and is not asked for again until
// there is room for what it needed. The operator's sources always come.
void DataSourcesAreaTest::contentOnItsWaySharesTheBudget()
{
    Studio s;
    DataSourcesArea& area = s.area();
    constexpr qint64 mb = qint64(1) << 20;
    const auto source = [&](const char* name) { return area.find(QString::fromLatin1(name)); };
    for (const char* name : {"a", "b"})
        QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|%1|https://example.invalid/%1").arg(QLatin1String(name)),
                       QString(), QStringLiteral("1"), true)
                    .ok);
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|c|https://example.invalid/c")).ok);
    QVERIFY(source("a")->elsewhereOnly && source("b")->elsewhereOnly && !source("c")->elsewhereOnly);
    QSignalSpy asked(&area, &DataSourcesArea::dataSourceFetchRequested);
    const auto askedFor = [&](const QString& name) {
        return std::count_if(asked.cbegin(), asked.cend(), [&](const QList<QVariant>& a) { return a.at(0) == name; });
    };
    s.tickAt(0);
    QCOMPARE(asked.size(), 3);

    // A body of 20 MB takes 160 MB on its way: a second one of a caller's
    // does not fit beside it; the operator's comes all the same.
    QVERIFY(area.holdComing(QStringLiteral("a"), 20 * mb));
    QCOMPARE(area.usedBytes(), 160 * mb);
    QVERIFY(!area.holdComing(QStringLiteral("b"), 20 * mb));
    QCOMPARE(source("b")->error, DataSourcesArea::overBudgetText());
    QCOMPARE(source("b")->neededBytes, 160 * mb);
    QCOMPARE(area.usedBytes(), 160 * mb);
    QVERIFY(area.holdComing(QStringLiteral("c"), 8 * mb));
    QVERIFY(area.holdComing(QStringLiteral("a"), 21 * mb)); // what the others leave: 192 MB
    QCOMPARE(area.usedBytes(), 232 * mb);
    QVERIFY(!area.holdComing(QStringLiteral("gone"), 1));

    // Not asked for again while it does not fit; asked for once it does.
    s.tickAt(1000);
    QCOMPARE(askedFor(QStringLiteral("b")), 1);
    QCOMPARE(askedFor(QStringLiteral("a")), 2);
    area.provideDataSourceContent(QStringLiteral("a"), QByteArray(), QStringLiteral("Timed out"));
    QCOMPARE(area.usedBytes(), 64 * mb);
    s.tickAt(2000);
    QCOMPARE(askedFor(QStringLiteral("b")), 2);
    QVERIFY(!source("b")->overBudget);
    area.provideDataSourceContent(QStringLiteral("c"), "c\n", QString());
    area.provideDataSourceContent(QStringLiteral("b"), "b\n", QString());
    QVERIFY(source("b")->error.isEmpty());
    QCOMPARE(source("b")->tables.at(0).rows.at(0).at(0), QStringLiteral("b"));
    QCOMPARE(area.usedBytes(), area.heldBytes());

    // A caller's source's own tables are left out of what its new content
    // may take; another's are not.
    area.provideDataSourceContent(QStringLiteral("b"), (QByteArray(99, 'b') + '\n').repeated(30000), QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QCOMPARE(source("b")->tables.at(0).rows.size(), 30000);
    const qint64 own = source("b")->heldBytes;
    const qint64 body = (DataSourcesArea::kMaxHeldBytes - (area.usedBytes() - own)) / DataSourcesArea::kReadingFactor;
    QVERIFY(own + body * DataSourcesArea::kReadingFactor > DataSourcesArea::kMaxHeldBytes);
    QVERIFY(area.holdComing(QStringLiteral("b"), body));
    QVERIFY(!area.holdComing(QStringLiteral("a"), 1));
    QCOMPARE(source("a")->error, DataSourcesArea::overBudgetText());

    // Content handed in that does not fit is not read at all; the
    // operator's is, with the budget full.
    area.provideDataSourceContent(QStringLiteral("a"), QByteArray(4 * mb, 'x'), QString());
    QCOMPARE(area.parsesRunning(), 0);
    QCOMPARE(source("a")->neededBytes, 32 * mb);
    area.provideDataSourceContent(QStringLiteral("c"), QByteArray(2 * mb, 'y') + "\nz\n", QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QVERIFY(area.usedBytes() > DataSourcesArea::kMaxHeldBytes);
    QVERIFY2(source("c")->error.isEmpty(), qPrintable(source("c")->error));
    QCOMPARE(source("c")->tables.at(0).rows.size(), 2);

    // Removed, they give it all back.
    QVERIFY(s.call(QStringLiteral("DataSourceRemoveAll"), QString()).ok);
    QCOMPARE(area.usedBytes(), 0);
    area.waitForReleases();
}

// A file of the operator's whose tables did not fit beside another
// source's is read again once that other's tables have shrunk, although
// the file itself has not changed.
void DataSourcesAreaTest::aRefusedFileComesOnceThereIsRoom()
{
    Studio s;
    DataSourcesArea& area = s.area();
    const QByteArray line = QByteArray(5'000'000, 'x') + '\n';
    // Tables of about 150 MB from the network and 115 MB from a file (of
    // 60 MB, under the file cap): both do not fit.
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|web|https://example.invalid/web")).ok);
    area.provideDataSourceContent(QStringLiteral("web"), line.repeated(16), QString());
    QTRY_COMPARE(area.parsesRunning(), 0);
    QCOMPARE(area.find(QStringLiteral("web"))->tables.value(0).rows.size(), 16);
    const QString path = s.file(QStringLiteral("file.txt"), line.repeated(12));
    const auto readAt = [&](qint64 ms) {
        return s.tickRead(ms) && QTest::qWaitFor([&] { return area.parsesRunning() == 0; }, 20000);
    };
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|file|") + path).ok);
    QVERIFY(readAt(0));
    const DataSource* file = area.find(QStringLiteral("file"));
    QCOMPARE(file->error, DataSourcesArea::overBudgetText());
    QVERIFY(file->tables.isEmpty());

    // The other's tables shrink; the file, unchanged, comes at its next
    // refreshes.
    area.provideDataSourceContent(QStringLiteral("web"), "small\n", QString());
    QCOMPARE(area.find(QStringLiteral("web"))->tables.value(0).rows.size(), 1);
    for (const qint64 ms : {qint64(100000), qint64(200000)})
        QVERIFY(readAt(ms));
    file = area.find(QStringLiteral("file"));
    QVERIFY2(file->error.isEmpty(), qPrintable(file->error));
    QCOMPARE(file->tables.value(0).rows.size(), 12);
    QVERIFY(!file->overBudget);
    QVERIFY(s.call(QStringLiteral("DataSourceRemoveAll"), QString()).ok);
    area.waitForReleases();
}

// What a caller's source says its body will hold, however large or below
// zero: past the budget it is refused, below zero it holds nothing.
void DataSourcesAreaTest::lengthsPastAnyBudget_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<qint64>("held");
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    QTest::newRow("the largest") << most << false << qint64(0);
    QTest::newRow("a quarter of the largest") << most / 4 << false << qint64(0);
    QTest::newRow("an eighth of the budget and one") << DataSourcesArea::kMaxHeldBytes / 8 + 1 << false << qint64(0);
    QTest::newRow("an eighth of the budget") << DataSourcesArea::kMaxHeldBytes / 8 << true
                                             << DataSourcesArea::kMaxHeldBytes;
    QTest::newRow("below zero") << qint64(-1) << true << qint64(0);
    QTest::newRow("the least") << std::numeric_limits<qint64>::min() << true << qint64(0);
}

void DataSourcesAreaTest::lengthsPastAnyBudget()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, taken);
    QFETCH(qint64, held);
    Studio s;
    DataSourcesArea& area = s.area();
    QVERIFY(s.call(QStringLiteral("DataSourceAdd"), QStringLiteral("Text|a|https://example.invalid/a"), QString(),
                   QStringLiteral("1"), true)
                .ok);
    QCOMPARE(area.holdComing(QStringLiteral("a"), bytes), taken);
    QCOMPARE(area.usedBytes(), held);
    QCOMPARE(area.find(QStringLiteral("a"))->overBudget, !taken);
}

void DataSourcesAreaTest::aPresetWithMoreSourcesReadsTheFirst()
{
    PresetSection section;
    QByteArray body = "<dataSources>";
    for (int i = 1; i <= 40; ++i) {
        body += "<dataSource name=\"s" + QByteArray::number(i) + "\" type=\"Text\">";
        for (int t = 0; t < (i == 1 ? 1500 : 2); ++t)
            body += "<dsTable name=\"T" + QByteArray::number(t) + "\"/>";
        body += "</dataSource>";
    }
    body += "</dataSources>";
    PresetData data;
    QString error;
    QVERIFY(preset::read("<?xml version=\"1.0\"?><zevoPreset version=\"1\">" + body + "</zevoPreset>", &data,
                         &error, {&section}));
    const DataSourceSet set = presetSources(data);
    QCOMPARE(set.sources.size(), qsizetype(DataSourcesArea::kMaxSources));
    QCOMPARE(set.sources.last().name, QStringLiteral("s32"));
    QCOMPARE(set.leftOut, 8);
    QCOMPARE(set.sources.first().tables.size(), 1000);
    QCOMPARE(set.sources.last().tables.size(), 2); // none of the sources left out

    // Loading says how many were left out; a set of more given otherwise is
    // cut the same way.
    Studio s;
    QTest::ignoreMessage(QtWarningMsg,
                         "ZEVO: the preset holds 8 data sources more than the 32 a production holds; they are not read.");
    s.area().loadPreset(data);
    QCOMPARE(s.area().sources().sources.size(), qsizetype(DataSourcesArea::kMaxSources));
    QCOMPARE(s.area().sources().leftOut, 8);
    DataSourceSet many;
    for (int i = 1; i <= 35; ++i) {
        DataSource source;
        source.name = QStringLiteral("m%1").arg(i);
        source.type = QStringLiteral("Text");
        many.sources.append(source);
    }
    PresetData other;
    setPresetSources(other, many);
    QTest::ignoreMessage(QtWarningMsg,
                         "ZEVO: the preset holds 3 data sources more than the 32 a production holds; they are not read.");
    s.area().loadPreset(other);
    QCOMPARE(s.area().sources().sources.size(), qsizetype(DataSourcesArea::kMaxSources));
    QCOMPARE(s.area().sources().sources.last().name, QStringLiteral("m32"));
}

QTEST_MAIN(DataSourcesAreaTest)
#include "tst_datasourcesarea.moc"
