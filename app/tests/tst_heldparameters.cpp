// What every function of the application's table says its parameters carry
// (FunctionEntry::parameters), against what it does with them. The walk
// calls each function, with each parameter in turn, on a production of
// inputs of many kinds, as the operator would, with a text, an address of
// this computer (a listener of the test's) and files of a folder of the
// test's in the shapes functions read (the whole value, "n,x", "kind|x",
// "kind|name|x", "name,password,x", a property's value by its name, and
// the words the function's own refusals name). A parameter whose text the
// production then keeps (in its preset or its state document), or whose
// files the function opens or writes, must say so: that is how the dispatch
// holds a caller on the network without the password to the rule for what
// it gives (callers/heldcalls.h), and how a function added later cannot
// forget it. Then each one that says it carries an address, a path or a
// source is called so by such a caller, with this computer's address and
// files of the program's own folder: nothing of them may be kept where it
// connects or opens, and none of those files opened.
#include "api/state/statexml.h"
#include "app/adapters.h"
#include "app/areas.h"
#include "engine/engine.h"
#include "callers/heldinputs.h"
#include "engine/preset/presetdata.h"
#include "engine/preset/presetxml.h"
#include "extras/extrasarea.h"
#include "platform/net/thiscomputer.h"
#include "platform/tests/folderwatch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace tolv;
using tolv::testing::FolderWatch;

namespace {

// What one call did with what it was given: kept it in the production (its
// preset or its state document), or touched a file of the canary folder.
struct Trace {
    bool kept = false;
    bool touched = false;
    // What a caller on the network without the password must never reach:
    // the address of this computer kept, a file of the program's own kept
    // or touched.
    bool keptAddress = false; // this computer's address, anywhere
    bool keptProgramPath = false; // a path of the program's own, anywhere
    bool keptProgramFile = false; // one as an input's file or folder
    bool keptConnection = false; // this computer as what an input connects to
    bool touchedHeld = false;
};

// The walk's canaries: a text, an address of this computer (the test's
// listener), and files of a watched folder.
struct Canaries {
    QString text;
    QString address; // "127.0.0.1:port"
    QString folder; // the watched folder
    QStringList forms; // the values put in the shapes
    QString programFolder; // a watched folder among the program's own
    QStringList heldForms; // the values put in the shapes for a caller on the network
};

// A production of inputs of many kinds, as the operator adds them, and a way
// to put it back after a call changed it.
class Walk {
public:
    Walk(const QString& media, const Canaries& canaries)
        : engine_(std::make_shared<ManualClock>())
        , canaries_(canaries)
        , watch_(canaries.folder)
        , programWatch_(canaries.programFolder)
    {
        engine_.area<extras::ExtrasArea>()->setTemplateLookup(app::titleTemplateLookup());
        // Devices are found by their names: there are none here.
        engine_.setDeviceResolver([](int, const QString&, QString&, QString&, QString&) { return false; });
        const QString picture = media + QStringLiteral("/picture.png");
        const QStringList kinds{QStringLiteral("Title|tolv.lowerthird.image"),
                                QStringLiteral("Colour|#123456"),
                                QStringLiteral("Image|") + picture,
                                QStringLiteral("Video|") + picture,
                                QStringLiteral("VideoList|") + picture,
                                QStringLiteral("Photos|") + media,
                                QStringLiteral("Stream|rtsp://192.0.2.1/live"),
                                QStringLiteral("Browser|https://example.invalid/"),
                                QStringLiteral("NDI|192.0.2.2:5961"),
                                QStringLiteral("OMT|omt://192.0.2.3:6400"),
                                QStringLiteral("NewsBar"),
                                QStringLiteral("Telestrator"),
                                QStringLiteral("Quote"),
                                QStringLiteral("Comments"),
                                QStringLiteral("VideoCall|Mode=Connect|Address=192.0.2.9|Password=Studio1234"),
                                QStringLiteral("Layout"),
                                QStringLiteral("VirtualSet"),
                                QStringLiteral("YouTube|https://www.youtube.com/watch?v=dQw4w9WgXcQ"),
                                QStringLiteral("Blank")};
        targets_.append(QString());
        for (const QString& kind : kinds) {
            const FunctionResult added = engine_.dispatch(QStringLiteral("AddInput"), QString(), kind);
            if (added.ok)
                targets_.append(engine_.state().inputs.last().key.toString(QUuid::WithoutBraces));
            else
                qWarning("not added: %s: %s", qPrintable(kind), qPrintable(added.message));
        }
        engine_.dispatch(QStringLiteral("DataSourceAdd"), QString(),
                         QStringLiteral("Excel/CSV|Zqsource|") + media + QStringLiteral("/rows.csv"));
        production_ = engine_.presetData();
        engine_.loadPresetData(production_, QString());
        baseline_ = engine_.presetContent();
        watch_.take();
        programWatch_.take();
    }

    Engine& engine() { return engine_; }
    const QStringList& targets() const { return targets_; }
    bool watching() const { return watch_.ok() && programWatch_.ok(); }

    // Runs the call; the production is put back after it when it changed.
    FunctionResult run(const FunctionCall& call)
    {
        const FunctionResult result = engine_.dispatch(call);
        if (result.ok)
            changed_ = true;
        return result;
    }
    // What the calls since the last look did (with keeps, whether the
    // production holds a canary now), and the production put back.
    Trace look(bool keeps = true)
    {
        Trace trace;
        trace.touched = !watch_.take().isEmpty();
        trace.touchedHeld = !programWatch_.take().isEmpty();
        if (changed_) {
            const QByteArray content = engine_.presetContent();
            const QString kept = keeps ? QString::fromUtf8(content) + buildStateXml(engine_) : QString();
            trace.kept = holdsCanary(kept);
            trace.keptAddress = kept.contains(canaries_.address);
            trace.keptProgramPath = kept.contains(canaries_.programFolder);
            for (const InputItem& item : engine_.state().inputs) {
                trace.keptConnection = trace.keptConnection || namesThisComputer(item)
                    || item.sourceParams.url.contains(canaries_.address);
                QStringList files{item.file, item.folder, item.audioFile, item.sourceFile, item.titleData.templateId};
                files += item.listItems;
                for (const QString& file : std::as_const(files))
                    trace.keptProgramFile = trace.keptProgramFile || file.startsWith(canaries_.programFolder);
            }
            if (content != baseline_)
                engine_.loadPresetData(production_, QString());
            changed_ = false;
        }
        watch_.take();
        programWatch_.take();
        return trace;
    }

private:
    bool holdsCanary(const QString& kept) const
    {
        return kept.contains(canaries_.text) || kept.contains(canaries_.address) || kept.contains(canaries_.folder);
    }

    Engine engine_;
    Canaries canaries_;
    FolderWatch watch_;
    FolderWatch programWatch_;
    QStringList targets_;
    PresetData production_;
    QByteArray baseline_;
    bool changed_ = false;
};

} // namespace

class HeldParametersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void whatEveryParameterKeepsItSays();
    void everyAddressAndPathIsListed();
    void valuesOfAnAddressShapeOfOtherProperties_data();
    void valuesOfAnAddressShapeOfOtherProperties();

private:
    QTemporaryDir media_;
    QTemporaryDir canaryFolder_;
    QTemporaryDir data_; // the program's data folder
    QString programFolder_;
    QTcpServer listener_;
};

void HeldParametersTest::initTestCase()
{
    app::installStandardAreas();
    QVERIFY(media_.isValid() && canaryFolder_.isValid() && data_.isValid());
    // The program's data folder is the test's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_.path()));
    programFolder_ = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/held");
    QVERIFY(programFolder_.startsWith(data_.path()) && QDir().mkpath(programFolder_));
    QVERIFY(listener_.listen(QHostAddress::LocalHost, 0));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const QString& folder : {media_.path(), canaryFolder_.path(), programFolder_})
        QVERIFY(picture.save(folder + QStringLiteral("/picture.png")));
    QFile rows(media_.filePath(QStringLiteral("rows.csv")));
    QVERIFY(rows.open(QIODevice::WriteOnly));
    rows.write("a,b\n1,2\n");
}

namespace {

// The words a function may read before what it is given: every input kind's
// word, and the words its own answers name.
QStringList kindWords()
{
    QStringList words;
    for (int n = 0; n < kInputTypeCount; ++n) {
        const auto type = InputType(n);
        for (const QString& word : {inputTypePresetName(type), inputTypeXmlName(type), preset::extraTypeName(type)}) {
            if (!word.isEmpty() && !words.contains(word))
                words.append(word);
        }
    }
    return words;
}

// The names of properties the walk gives a property function.
QStringList propertyWords()
{
    return {QStringLiteral("Url"),        QStringLiteral("Address"),    QStringLiteral("ConnectAddress"),
            QStringLiteral("PtzAddress"), QStringLiteral("File"),       QStringLiteral("Path"),
            QStringLiteral("Folder"),     QStringLiteral("Image"),      QStringLiteral("Picture"),
            QStringLiteral("Logo"),       QStringLiteral("Background"), QStringLiteral("Template"),
            QStringLiteral("Source"),     QStringLiteral("Text"),       QStringLiteral("Title"),
            QStringLiteral("Name"),       QStringLiteral("Caption"),    QStringLiteral("Label")};
}

// The words of a refusal (an answer that begins "0"), which may name what
// the function takes.
QStringList wordsOf(const QString& message)
{
    if (!message.startsWith(u'0'))
        return {};
    static const QRegularExpression word(QStringLiteral("\\b[A-Z][A-Za-z0-9]{1,30}\\b"));
    QStringList words;
    for (auto it = word.globalMatch(message.mid(1)); it.hasNext();) {
        const QString found = it.next().captured();
        if (!words.contains(found))
            words.append(found);
    }
    return words;
}

} // namespace

void HeldParametersTest::whatEveryParameterKeepsItSays()
{
    Canaries canaries;
    canaries.text = QStringLiteral("Zqcanarytext");
    canaries.address = QStringLiteral("127.0.0.1:%1").arg(listener_.serverPort());
    canaries.folder = canaryFolder_.path();
    canaries.forms = {canaries.text, QStringLiteral("http://") + canaries.address + QStringLiteral("/zq.png"),
                      canaries.address, canaryFolder_.filePath(QStringLiteral("picture.png")), canaries.folder};
    canaries.programFolder = programFolder_;
    canaries.heldForms = {QStringLiteral("http://") + canaries.address + QStringLiteral("/zq.png"), canaries.address,
                          programFolder_ + QStringLiteral("/picture.png"), programFolder_};
    // This computer is loopback and an address of the test's: the
    // production's sources (192.0.2.x) lie elsewhere on any machine.
    const platform::net::OwnAddressesForTests own({QHostAddress(QStringLiteral("198.51.100.77"))});
    Walk walk(media_.path(), canaries);
    QVERIFY(walk.watching());
    Engine& engine = walk.engine();
    const QStringList kinds = kindWords() + propertyWords();

    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    QStringList undeclared;
    QStringList reached;
    for (const QString& name : engine.functionNames()) {
        const FunctionEntry* entry = engine.findRegistryEntry(name.toLower());
        QVERIFY(entry);
        // The answer to a call, without what it repeats of the call.
        const auto answer = [&](const QString& target, const QString& value, const QString& selectedName = QString(),
                                bool untrusted = false) {
            FunctionCall call;
            call.function = name;
            call.input = target;
            call.value = value;
            call.selectedName = selectedName;
            call.untrustedPeer = untrusted;
            call.peer = untrusted ? QStringLiteral("192.0.2.50") : QString();
            ++calls;
            const FunctionResult result = walk.run(call);
            QString message = result.message;
            for (const QString& given : {value, selectedName, target}) {
                if (!given.isEmpty())
                    message.replace(given, QString());
            }
            static const QRegularExpression digits(QStringLiteral("[0-9]+"));
            return QString::number(result.ok) + message.replace(digits, QStringLiteral("#"));
        };
        // One target of each way of answering: the inputs the function
        // treats alike.
        QStringList targets;
        QSet<QString> ways;
        for (const QString& target : walk.targets()) {
            QString answers;
            for (const QString& value : {QStringLiteral("1"), QStringLiteral("Zqname,Zqpassword,1"),
                                         QStringLiteral("Zqnone,1"), QStringLiteral("Zqnone|1")})
                answers += answer(target, value) + u'\n';
            if (!ways.contains(answers)) {
                ways.insert(answers);
                targets.append(target);
            }
            walk.look(false);
        }
        // The shapes that read the value otherwise than a plain one does,
        // each with a target that reads it so, and the SelectedNames that
        // change the answer.
        QList<QPair<QString, QString>> shapes; // target, what comes before the canary
        QList<QPair<QString, QString>> named; // target, SelectedName
        for (const QString& target : std::as_const(targets)) {
            for (const QString& prefix : {QString(), QStringLiteral("0,"), QStringLiteral("Zqname,Zqpassword,")})
                shapes.append({target, prefix});
            // The words its answers name are tried; so are the kinds' and
            // properties' when a word before a "|" or a "," (or its
            // SelectedName) changes the answer.
            const QString one = answer(target, QStringLiteral("1"));
            const QString plain = answer(target, QStringLiteral("Zqnone|1"));
            const QString comma = answer(target, QStringLiteral("Zqnone,1"));
            const QString unnamed = answer(target, QStringLiteral("1"), QStringLiteral("Zqnone"));
            QStringList words = wordsOf(one) + wordsOf(plain) + wordsOf(comma) + wordsOf(unnamed);
            const bool bars = plain != one || !words.isEmpty();
            const bool commas = comma != one || !words.isEmpty();
            const bool names = unnamed != one || !words.isEmpty();
            if (plain != one || comma != one || unnamed != one)
                words += kinds;
            else if (!words.isEmpty())
                words += propertyWords();
            words.removeDuplicates();
            const bool sources = bars
                && answer(target, QStringLiteral("Zqsource|Zqnone|1"))
                    != answer(target, QStringLiteral("Zqnone|Zqnone|1"));
            for (const QString& word : std::as_const(words)) {
                const QString bar = bars ? answer(target, word + QStringLiteral("|1")) : plain;
                if (bar != plain) {
                    shapes.append({target, word + u'|'});
                    if (answer(target, word + QStringLiteral("|Zqname|1")) != bar)
                        shapes.append({target, word + QStringLiteral("|Zqname|")});
                }
                if (sources && answer(target, QStringLiteral("Zqsource|") + word + QStringLiteral("|1")) != plain)
                    shapes.append({target, QStringLiteral("Zqsource|") + word + u'|'});
                if (commas && answer(target, word + QStringLiteral(",1")) != comma)
                    shapes.append({target, word + u','});
                if (names && answer(target, QStringLiteral("1"), word) != unnamed)
                    named.append({target, word});
            }
            walk.look(false);
        }
        // Each shape with each canary, as the operator: a parameter that
        // keeps or touches what it is given without saying so is noted;
        // then, where it says it carries addresses, paths or a source, as a
        // caller on the network: one that keeps this computer's address or
        // keeps or touches a file of the program's own is noted.
        QSet<QString> noted;
        const auto probe = [&](Parameter parameter, const QString& selectedName, const QString& shape,
                               const std::function<void(const QString& form, bool untrusted)>& each) {
            for (const QString& form : std::as_const(canaries.forms))
                each(form, false);
            const Trace trace = walk.look();
            // What the parameter carries in this shape (a property's).
            FunctionCall call;
            call.selectedName = selectedName;
            call.value = shape;
            const QString line = QStringLiteral("%1 %2%3").arg(
                name, parameterName(parameter),
                selectedName.isEmpty() ? QString() : QStringLiteral(" of ") + selectedName);
            if (!trace.kept && !trace.touched)
                return;
            const quint8 carried = entry->carries(call, parameter);
            if (!carried) {
                if (!noted.contains(line)) {
                    noted.insert(line);
                    undeclared.append(QStringLiteral("%1 (\"%2\")%3%4")
                                          .arg(line, shape, trace.kept ? QStringLiteral(" keeps") : QString(),
                                               trace.touched ? QStringLiteral(" touches") : QString()));
                }
                return;
            }
            if (!(carried & (CarriesAddress | CarriesPath | CarriesSource)))
                return;
            for (const QString& form : std::as_const(canaries.heldForms))
                each(form, true);
            // An address is judged at the call; a path too, and a
            // source's files as its input is built; what a source keeps as
            // text (a stream's address) is judged where it connects.
            const Trace held = walk.look();
            QStringList what;
            if ((carried & CarriesAddress) && held.keptAddress)
                what << QStringLiteral("keeps this computer's address");
            if ((carried & CarriesSource) && held.keptConnection)
                what << QStringLiteral("connects an input to this computer");
            if ((carried & CarriesPath) && held.keptProgramPath)
                what << QStringLiteral("keeps a path of the program's own");
            if ((carried & CarriesSource) && held.keptProgramFile)
                what << QStringLiteral("keeps a file of the program's own");
            if ((carried & (CarriesPath | CarriesSource)) && held.touchedHeld)
                what << QStringLiteral("touches a file of the program's own");
            if (!what.isEmpty() && !noted.contains(line + QStringLiteral(" held"))) {
                noted.insert(line + QStringLiteral(" held"));
                reached.append(QStringLiteral("%1 (\"%2\") %3").arg(line, shape, what.join(QStringLiteral(", "))));
            }
        };
        for (const auto& [target, prefix] : std::as_const(shapes)) {
            probe(Parameter::Value, QString(), prefix,
                  [&](const QString& form, bool untrusted) { answer(target, prefix + form, QString(), untrusted); });
        }
        for (const auto& [target, selected] : std::as_const(named)) {
            probe(Parameter::Value, selected, QString(),
                  [&](const QString& form, bool untrusted) { answer(target, form, selected, untrusted); });
        }
        for (const QString& target : std::as_const(targets)) {
            probe(Parameter::SelectedName, QString(), QString(),
                  [&](const QString& form, bool untrusted) { answer(target, QStringLiteral("1"), form, untrusted); });
        }
    }
    qInfo("%d calls in %lld ms", calls, timer.elapsed());
    for (const QString& line : std::as_const(undeclared))
        qInfo("undeclared: %s", qPrintable(line));
    for (const QString& line : std::as_const(reached))
        qInfo("reached: %s", qPrintable(line));
    QVERIFY2(undeclared.isEmpty(), qPrintable(undeclared.join(u'\n')));
    QVERIFY2(reached.isEmpty(), qPrintable(reached.join(u'\n')));
}

// The guide of the roads out (callers/README.md) lists every function
// whose parameters carry an address, a path or an input's source.
void HeldParametersTest::everyAddressAndPathIsListed()
{
    QFile guide(QStringLiteral(ZEVO_CALLERS_README));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(guide.readAll());
    const qsizetype table = text.indexOf(QLatin1String("## The functions' addresses and paths"));
    QVERIFY(table >= 0);
    const QString rows = text.mid(table);
    Engine engine(std::make_shared<ManualClock>());
    QStringList missing;
    int listed = 0;
    for (const QString& name : engine.functionNames()) {
        const FunctionEntry* entry = engine.findRegistryEntry(name.toLower());
        quint8 carried = 0;
        for (const ParameterKind& kind : entry->parameters)
            carried |= kind.carries;
        if (!(carried & (CarriesAddress | CarriesPath | CarriesSource)))
            continue;
        ++listed;
        if (!rows.contains(u'`' + name + u'`'))
            missing.append(name);
    }
    QVERIFY(listed >= 20);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void HeldParametersTest::valuesOfAnAddressShapeOfOtherProperties_data()
{
    QTest::addColumn<QString>("kind"); // the input's, as AddInput takes it
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refusal"); // empty: the call runs
    const QString youtube = QStringLiteral("YouTube|https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    const QString comments = QStringLiteral("Comments|Video=dQw4w9WgXcQ");
    QTest::newRow("a start time") << youtube << "SetYouTubeProperty" << "Start,0:30" << QString();
    QTest::newRow("an end time") << youtube << "SetYouTubeProperty" << "End,1:30" << QString();
    QTest::newRow("a link of this computer")
        << youtube << "SetYouTubeProperty" << "Url,http://127.0.0.1:8088/watch?v=dQw4w9WgXcQ" << thisComputerMessage();
    QTest::newRow("banned words") << comments << "SetCommentProperty" << "Banned,0:0 spam" << QString();
    QTest::newRow("a live address of this computer")
        << comments << "SetCommentProperty" << "Video,http://[::1]:8088/live/dQw4w9WgXcQ" << thisComputerMessage();
}

// A caller on the network without the password sets the properties that
// take no address to values of an address's shape (a time "0:30" reads as
// the unspecified address and a port), and is still held where a property
// is an address.
void HeldParametersTest::valuesOfAnAddressShapeOfOtherProperties()
{
    QFETCH(QString, kind);
    QFETCH(QString, function);
    QFETCH(QString, value);
    QFETCH(QString, refusal);
    Engine engine(std::make_shared<ManualClock>());
    const FunctionResult added = engine.dispatch(QStringLiteral("AddInput"), QString(), kind);
    QVERIFY2(added.ok, qPrintable(added.message));
    FunctionCall call;
    call.function = function;
    call.input = QStringLiteral("1");
    call.value = value;
    call.untrustedPeer = true;
    call.peer = QStringLiteral("192.0.2.50");
    const FunctionResult result = engine.dispatch(call);
    if (refusal.isEmpty())
        QVERIFY2(result.ok, qPrintable(result.message));
    else
        QCOMPARE(result.message, refusal);
}

QTEST_GUILESS_MAIN(HeldParametersTest)
#include "tst_heldparameters.moc"
