// Preset files handed over by the system: the command-line arguments, the
// verdict on a file, the programme picture test and the
// queue that holds files until the program is ready, and the boxes that
// say why a file does not open.
#include "ui/fileopen/fileopen.h"

#include "engine/engine.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetxml.h"
#include "i18n/languages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace tolv;
using namespace tolv::ui::fileopen;

namespace {

// The clock is declared before the engine because members are built in that order and the engine
// takes the clock in its initialiser. The rig keeps its own pointer to the same clock, so a test
// can set the time and then call tick().
struct Rig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{clock};

    // Adds a Blank input through the AddInput command, then writes the type and colour straight
    // into the stored item. The key is read right after the dispatch, since a later add would
    // change lastAddedKey(), and it is returned for commands that name an input, such as
    // OverlayInput1In.
    QUuid add(InputType type, const QColor& colour = QColor())
    {
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Blank"));
        const QUuid key = engine.lastAddedKey();
        InputItem* item = engine.mutableInput(key);
        item->type = type;
        item->colour = colour;
        return key;
    }
};

// A queue whose runs happen only when the test calls process().
struct QueueRig {
    OpenQueue queue;
    QList<int> delays;  // every run asked for, in ms
    QList<ShellRequest> requests;

    QueueRig()
    {
        // The scheduler notes the delay and starts no timer, so nothing runs unless the test asks
        // for it. Both lambdas capture this, so a QueueRig must stay where it was built and not be
        // copied or moved.
        queue.setScheduler([this](int ms) { delays.append(ms); });
        queue.setHandler([this](const ShellRequest& r) { requests.append(r); });
    }
};

// Ends the whole test run with qFatal if the file cannot be opened, because QVERIFY returns
// without a value and does not fit a function that has a result. The QFile closes when it goes out
// of scope, so the bytes are written out before the caller uses the path.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
    return path;
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a test once for each
// row filled in by the slot of the same name plus _data. Renaming just one of such a pair would
// leave the test without its rows.
class FileOpenTest : public QObject {
    Q_OBJECT

private slots:
    void fileArgument();
    void presetFiles_data();
    void presetFiles();
    void checkVerdicts_data();
    void checkVerdicts();
    void checkCanOpen();
    void problemBoxesInEnglish_data();
    void problemBoxesInEnglish();
    void programPicture_data();
    void programPicture();
    void queueHoldsUntilReady();
    void queueWaitsForModal();
    void queueModalWithoutFiles();
    void queueWithoutHandler();
    void queueFilesDuringHandler();
    void fileOpenEvents();
    void headlessHandler();
};

void FileOpenTest::fileArgument()
{
    QCommandLineParser parser;
    addFileArgument(parser);
    QVERIFY(parser.helpText().contains(QStringLiteral("[preset.zevo]")));
    QVERIFY(parser.helpText().contains(QStringLiteral("ZEVO preset (.zevo) to open once ZEVO has started")));
    // parse() reports an error through its result, where process() would end the test program. The
    // first entry counts as the program name, so show.zevo is the one positional argument left.
    QVERIFY(parser.parse({QStringLiteral("zevo"), QStringLiteral("show.zevo")}));
    QCOMPARE(parser.positionalArguments(), QStringList{QStringLiteral("show.zevo")});
}

void FileOpenTest::presetFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("files");

    // An argument that starts with -psn_, an empty one and one made of spaces name no file and are
    // dropped without leaving an empty entry in the result.
    QTest::newRow("skipped") << QStringList{"-psn_0_1234", "", "   "} << "/Users/x" << QStringList{};
    // The prefix is matched by case, so -PSN_1 is taken for a relative file name and joined to the
    // folder.
    QTest::newRow("psn case matters") << QStringList{"-PSN_1"} << "/Users/x" << QStringList{"/Users/x/-PSN_1"};
    QTest::newRow("url") << QStringList{"file:///tmp/a.zevo"} << "/Users/x" << QStringList{"/tmp/a.zevo"};
    QTest::newRow("url any case") << QStringList{"FILE:///tmp/a.zevo"} << "/Users/x" << QStringList{"/tmp/a.zevo"};
    QTest::newRow("relative") << QStringList{"b.zevo"} << "/Users/x" << QStringList{"/Users/x/b.zevo"};
    // Relative names are joined to the folder first and cleaned afterwards: /Users/x/y/../c.zevo
    // becomes /Users/x/c.zevo.
    QTest::newRow("dot dot") << QStringList{"../c.zevo"} << "/Users/x/y" << QStringList{"/Users/x/c.zevo"};
    QTest::newRow("cleaned") << QStringList{"/a//b/./d.zevo"} << "/Users/x" << QStringList{"/a/b/d.zevo"};
    // Spaces are looked at just to skip blank arguments; a name keeps its leading space. The
    // suffix is not judged at this stage either, since check() decides by content whether a file
    // is a preset.
    QTest::newRow("untrimmed, any suffix") << QStringList{" e.txt", "f"} << "/w"
                                           << QStringList{"/w/ e.txt", "/w/f"};
}

void FileOpenTest::presetFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    // The full qualification is needed: inside this class the plain name presetFiles finds the
    // test slot and hides the function under test.
    QCOMPARE(tolv::ui::fileopen::presetFiles(arguments, folder), files);
}

// The expected status is written as a bare number, so renumbering the enum shows up here: 0 can
// open, 1 no such file, 2 too large to read, 3 not a preset or damaged, 4 newer version, 5 locked,
// 6 recording.
void FileOpenTest::checkVerdicts_data()
{
    QTest::addColumn<QString>("name");        // file in the test folder; "" = empty path
    QTest::addColumn<QByteArray>("content");  // "" = no file; "<dir>" = a folder
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");  // %1 = the path; "*" = any non-empty text

    const QByteArray good = "<?xml version=\"1.0\"?>\n<zevoPreset version=\"1\"/>";
    QTest::newRow("empty path") << "" << QByteArray() << false << false << 1 << "";
    QTest::newRow("missing") << "gone.zevo" << QByteArray() << false << false << 1 << "";
    QTest::newRow("folder") << "folder.zevo" << QByteArray("<dir>") << false << false << 3 << "Not a file: %1";
    QTest::newRow("too large") << "huge.zevo" << QByteArray("<huge>") << false << false << 2 << "*";
    QTest::newRow("other xml") << "x.svg" << QByteArray("<svg/>") << false << false << 3
                               << "Not an ZEVO preset file.";
    QTest::newRow("not xml") << "x.txt" << QByteArray("hello") << false << false << 3 << "*";
    QTest::newRow("newer") << "new.zevo" << QByteArray("<zevoPreset version=\"2\"/>") << false << false << 4
                           << "Unsupported preset version 2.";
    // A tolvPreset root is recognised as well as zevoPreset. Version 7 of it is therefore reported
    // as newer (4), not as a foreign file (3) like the svg above.
    QTest::newRow("newer old root") << "new2.zevo" << QByteArray("<tolvPreset version=\"7\"/>") << false << false
                                    << 4 << "Unsupported preset version 7.";
    // 2147483648 is one more than a 32-bit int can hold. Such a number counts as a damaged file,
    // not as a newer version, although it is larger than 1.
    QTest::newRow("version too big") << "big.zevo" << QByteArray("<zevoPreset version=\"2147483648\"/>") << false
                                     << false << 3 << "*";
    // A root without a version attribute is read as version 0. The wording matches that of a newer
    // version, but the status is 3, so updating the program is not suggested.
    QTest::newRow("version 0") << "v0.zevo" << QByteArray("<zevoPreset/>") << false << false << 3
                               << "Unsupported preset version 0.";
    // The root and its version are fine here and the text breaks off inside inputs, so this row
    // passes only if check() reads beyond the root element.
    QTest::newRow("damaged") << "cut.zevo" << QByteArray("<zevoPreset version=\"1\"><inputs>") << false << false << 3
                             << "*";
    // Locked and recording are both set, and the answer is 5: the lock is reported ahead of the
    // recording. The next row clears the lock and gets 6 for the same file.
    QTest::newRow("locked") << "good.zevo" << good << true << true << 5 << "";
    QTest::newRow("recording") << "good.zevo" << good << false << true << 6 << "";
    QTest::newRow("good") << "good.zevo" << good << false << false << 0 << "";
}

void FileOpenTest::checkVerdicts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, locked);
    QFETCH(bool, recording);
    QFETCH(int, status);
    QFETCH(QString, detail);

    QTemporaryDir dir;
    // An empty name has to stay an empty path; dir.filePath() would turn it into the test folder,
    // which is a different case.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (content == "<dir>") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (content == "<huge>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that counts as too large.
        QVERIFY(file.resize(preset::kMaxPresetFileBytes + 1));  // sparse: costs no disk
    } else if (!content.isEmpty()) {
        writeFile(path, content);
    }
    Rig rig;
    rig.add(InputType::Camera);
    const QByteArray before = rig.engine.presetContent();
    if (recording)
        rig.engine.setRecordingStatus(true, QString());

    const Check result = check(rig.engine, path, locked, false);
    QCOMPARE(result.status, status);
    // The star stands for text that this test does not pin down, such as a parser's message; it
    // just has to be there. Other rows compare the detail exactly, including the rows where it
    // must be empty.
    if (detail == QLatin1String("*"))
        QVERIFY(!result.detail.isEmpty());
    else
        QCOMPARE(result.detail, detail.contains(QLatin1String("%1")) ? detail.arg(QDir::toNativeSeparators(path))
                                                                      : detail);
    // The rig has a camera on programme, which would call for a question if the file could be
    // opened. A refused file must not ask it, so confirm stays false and no live outputs are
    // listed.
    if (status != 0) {
        QVERIFY(result.liveOutputs.isEmpty());
        QVERIFY(!result.confirm);
    }
    // Checking is read-only: whatever the verdict, the preset content of the engine is the same as
    // before the call.
    QCOMPARE(rig.engine.presetContent(), before);
}

void FileOpenTest::checkCanOpen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.zevo"));
    // An empty PresetData is enough for a valid preset, as the content plays no part in the
    // question of what is on air.
    QVERIFY(preset::writeFile(path, PresetData(), nullptr));

    // Nothing on air: no question.
    Rig quiet;
    quiet.add(InputType::Blank);
    Check c = check(quiet.engine, path, false, false);
    QCOMPARE(c.status, 0);
    QVERIFY(c.liveOutputs.isEmpty());
    QVERIFY(!c.programPicture);
    QVERIFY(!c.confirm);

    // A picture on programme asks, except for files that came at start-up.
    Rig live;
    live.add(InputType::Camera);
    c = check(live.engine, path, false, false);
    QVERIFY(c.programPicture);
    QVERIFY(c.confirm);
    // The last argument says that the file came at start-up. It takes away the question alone; the
    // camera is still on programme.
    QVERIFY(!check(live.engine, path, false, true).confirm);

    // A running output alone asks too.
    quiet.engine.dispatch(QStringLiteral("FullscreenOn"));
    c = check(quiet.engine, path, false, false);
    QCOMPARE(c.liveOutputs, QStringList{QStringLiteral("fullscreen")});
    QVERIFY(!c.programPicture);
    QVERIFY(c.confirm);
}

// One row for each status that refuses a file; status 0 has no box. The locked and recording texts
// name the step that clears the way instead of saying that the production stays as it is.
void FileOpenTest::problemBoxesInEnglish_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative"); // after the path and a blank line
    QTest::newRow("not found") << int(Check::NotFound) << "The preset file cannot be found."
                               << "It may have been moved or deleted. The current production stays as it is.";
    QTest::newRow("unreadable") << int(Check::Unreadable) << "The preset file cannot be read."
                                << "Another program is using it, or it may not be read. The current production "
                                   "stays as it is.";
    QTest::newRow("not a preset") << int(Check::NotPreset) << "This file is not a ZEVO preset, or it is damaged."
                                  << "The current production stays as it is.";
    QTest::newRow("newer") << int(Check::Newer) << "This preset was saved by a newer ZEVO."
                           << "Update ZEVO to the latest version, then open it. The current production stays as it "
                              "is.";
    QTest::newRow("locked") << int(Check::Locked) << "A preset cannot be opened while ZEVO is locked."
                            << "Unlock, then open the file again.";
    QTest::newRow("recording") << int(Check::Recording) << "A preset cannot be opened while recording."
                               << "Stop the recording, then open the file again.";
}

// Each box that says why a file does not open speaks the interface
// language, its words and its button alike.
void FileOpenTest::problemBoxesInEnglish()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QVERIFY(i18n::install(QStringLiteral("en")));
    // The guard puts Korean back even when a failing QCOMPARE returns early. Without it the tests
    // that run afterwards would find English installed.
    const auto korean = qScopeGuard([] { i18n::install(QStringLiteral("ko")); });
    Check c;
    c.status = status;
    // The same detail is used for all rows, because the box passes it on unchanged whatever the
    // status is.
    c.detail = QStringLiteral("Not an ZEVO preset file.");
    const QString path = QStringLiteral("/shows/morning.zevo");
    // The box gets no parent, so the unique_ptr is its sole owner. It is never shown or run, only
    // read.
    const std::unique_ptr<QMessageBox> box(problemBox(nullptr, c, path));
    QCOMPARE(box->windowTitle(), QStringLiteral("Open Preset"));
    QCOMPARE(box->text(), text);
    QCOMPARE(box->informativeText(), QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + informative);
    QCOMPARE(box->detailedText(), c.detail);
    // The button is looked up by object name, since its text is the very thing that depends on the
    // language.
    const auto* ok = box->findChild<QPushButton*>(QStringLiteral("accept"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
}

void FileOpenTest::programPicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("colour");
    // This value picks a route through the test and is not the level reached: 0 means no fade,
    // 0.999 a complete fade to black, and a smaller value such as 0.99 a fade that has just
    // started to come back.
    QTest::addColumn<double>("fade");
    QTest::addColumn<bool>("inOverlay");  // the input is in an overlay channel, programme is Blank
    QTest::addColumn<bool>("picture");

    const int colour = int(InputType::Colour);
    QTest::newRow("blank") << int(InputType::Blank) << QColor() << 0.0 << false << false;
    QTest::newRow("camera") << int(InputType::Camera) << QColor() << 0.0 << false << true;
    QTest::newRow("colour red") << colour << QColor(200, 0, 0) << 0.0 << false << true;
    // The brightest channel decides. A single channel at 5 counts as a picture, while all three at
    // 4 in the next row still count as black.
    QTest::newRow("colour 5") << colour << QColor(0, 5, 0) << 0.0 << false << true;
    QTest::newRow("colour all 4") << colour << QColor(4, 4, 4) << 0.0 << false << false;
    // White with alpha 0 adds nothing to the output, so transparency is weighed before brightness.
    QTest::newRow("colour alpha 0") << colour << QColor(255, 255, 255, 0) << 0.0 << false << false;
    QTest::newRow("faded out") << int(InputType::Camera) << QColor() << 0.999 << false << false;
    QTest::newRow("nearly faded") << int(InputType::Camera) << QColor() << 0.99 << false << true;
    QTest::newRow("overlay camera") << int(InputType::Camera) << QColor() << 0.0 << true << true;
    QTest::newRow("overlay dark") << colour << QColor(Qt::black) << 0.0 << true << false;
}

void FileOpenTest::programPicture()
{
    QFETCH(int, type);
    QFETCH(QColor, colour);
    QFETCH(double, fade);
    QFETCH(bool, inOverlay);
    QFETCH(bool, picture);
    Rig rig;
    // The Blank goes in first and stays on programme, so the input added second can be seen only
    // through the overlay channel. The clock is moved on before the tick to give the overlay time
    // to come in.
    if (inOverlay) {
        rig.add(InputType::Blank);
        const QUuid key = rig.add(InputType(type), colour);
        QVERIFY(rig.engine.dispatch(QStringLiteral("OverlayInput1In"), key.toString()).ok);
        rig.clock->set(10000);
        rig.engine.tick();
    } else {
        rig.add(InputType(type), colour);
    }
    if (fade > 0.0) {
        QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
        // The fade runs on the engine clock; set the level it has reached.
        rig.clock->set(rig.clock->now() + 100000);
        rig.engine.tick();
        QVERIFY(rig.engine.programScene().fadeToBlack >= 0.999);
        if (fade < 0.999) {
            // The same command works as a toggle: sent at full black, it starts the way back.
            QVERIFY(rig.engine.dispatch(QStringLiteral("FadeToBlack")).ok);
            // Coming back from black: a little of the picture shows at once.
            rig.clock->set(rig.clock->now() + 1);
            rig.engine.tick();
            QVERIFY(rig.engine.programScene().fadeToBlack < 0.999);
        }
    }
    QCOMPARE(programShowsPicture(rig.engine), picture);
}

void FileOpenTest::queueHoldsUntilReady()
{
    QueueRig rig;
    rig.queue.add({QStringLiteral("/a.zevo"), QStringLiteral("/b.zevo")});
    rig.queue.add({QStringLiteral("/c.zevo")});
    rig.queue.process();
    QVERIFY(rig.requests.isEmpty());
    // pending() counts calls to add(), not files: three files came in two calls.
    QCOMPARE(rig.queue.pending(), 2);

    rig.queue.setReady();
    QVERIFY(rig.queue.isScheduled());
    rig.queue.process();
    QCOMPARE(rig.requests.size(), 1);
    // The waiting files collapse into one request that carries the last file, the number of the
    // others and the start-up mark. Here c.zevo is opened, a.zevo and b.zevo make 2, and the mark
    // is true because they arrived before setReady(). The extra parentheses keep the macro from
    // splitting at the commas.
    QCOMPARE(rig.requests.first(), (ShellRequest{QStringLiteral("/c.zevo"), 2, true}));
    QCOMPARE(rig.queue.pending(), 0);

    // After ready: not at start-up; a lone "come to the front" still reaches the handler.
    rig.queue.add({});
    rig.queue.process();
    QCOMPARE(rig.requests.last(), (ShellRequest{QString(), 0, false}));
    rig.queue.add({QStringLiteral("/d.zevo")});
    rig.queue.process();
    QCOMPARE(rig.requests.last(), (ShellRequest{QStringLiteral("/d.zevo"), 0, false}));
}

void FileOpenTest::queueWaitsForModal()
{
    QueueRig rig;
    rig.queue.setReady();
    // setReady() asks for a run of its own. That run is used up and the list cleared, so the
    // delays below come from the files alone.
    rig.queue.process();
    rig.delays.clear();

    QWindow dialog;
    dialog.setModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QGuiApplication::modalWindow() == &dialog);

    for (const char* file : {"/1.zevo", "/2.zevo", "/3.zevo"})
        rig.queue.add({QLatin1String(file)});
    QCOMPARE(rig.delays, QList<int>{0});  // one run pending, not three
    rig.queue.process();
    rig.queue.process();
    QVERIFY(rig.requests.isEmpty());
    // A run that meets a modal window keeps the files and asks for another try after
    // kModalRetryMs. The 0 comes from the first add(), and each of the two process() calls adds
    // one retry.
    QCOMPARE(rig.delays, (QList<int>{0, OpenQueue::kModalRetryMs, OpenQueue::kModalRetryMs}));
    QCOMPARE(rig.queue.pending(), 3);

    dialog.hide();
    rig.queue.process();
    QCOMPARE(rig.requests.size(), 1);
    QCOMPARE(rig.requests.first(), (ShellRequest{QStringLiteral("/3.zevo"), 2, false}));
}

void FileOpenTest::queueModalWithoutFiles()
{
    QueueRig rig;
    rig.queue.setReady();
    rig.queue.process();
    QWindow dialog;
    dialog.setModality(Qt::ApplicationModal);
    dialog.show();
    rig.queue.add({});
    // Cleared after add(), so a delay found below could come only from process() asking for a
    // retry.
    rig.delays.clear();
    rig.queue.process();
    // Only "come to the front" was asked: dropped, no retry.
    QCOMPARE(rig.queue.pending(), 0);
    QVERIFY(rig.delays.isEmpty());
    dialog.hide();
    rig.queue.process();
    QVERIFY(rig.requests.isEmpty());
}

void FileOpenTest::queueWithoutHandler()
{
    QueueRig rig;
    rig.queue.setReady();
    rig.queue.setHandler(nullptr);
    rig.queue.add({QStringLiteral("/a.zevo")});
    // Without a handler a run empties the queue all the same, so files do not pile up for a
    // receiver that may never come.
    rig.queue.process();
    QCOMPARE(rig.queue.pending(), 0);
    // A handler installed later does not get what was dropped.
    rig.queue.setHandler([&](const ShellRequest& r) { rig.requests.append(r); });
    rig.queue.process();
    QVERIFY(rig.requests.isEmpty());
}

void FileOpenTest::queueFilesDuringHandler()
{
    QueueRig rig;
    rig.queue.setReady();
    rig.queue.process();
    rig.queue.setHandler([&](const ShellRequest& r) {
        rig.requests.append(r);
        if (rig.requests.size() == 1) {
            rig.queue.add({QStringLiteral("/later.zevo")});
            // A run asked for while the handler runs hands out nothing.
            rig.queue.process();
        }
    });
    // The queue is empty, so this run must not reach the handler. If it did, the request count
    // checked below would no longer be 1.
    rig.queue.process();
    rig.delays.clear();
    rig.queue.add({QStringLiteral("/first.zevo")});
    rig.queue.process();
    QCOMPARE(rig.requests.size(), 1);
    // The first 0 comes from adding first.zevo. The other two were asked for during the process()
    // call, so later.zevo does not wait without a run to fetch it.
    QCOMPARE(rig.delays, (QList<int>{0, 0, 0}));
    rig.queue.process();
    QCOMPARE(rig.requests.size(), 2);
    QCOMPARE(rig.requests.last().file, QStringLiteral("/later.zevo"));
}

void FileOpenTest::fileOpenEvents()
{
    QueueRig rig;
    QFileOpenEvent byFile(QStringLiteral("/x/show.zevo"));
    // The filter is called directly. True means that the queue took the event; false lets it
    // travel on, as for the remote address and the Show event below.
    QVERIFY(rig.queue.eventFilter(qApp, &byFile));
    QFileOpenEvent byUrl(QUrl(QStringLiteral("file:///y/other.zevo")));
    QVERIFY(rig.queue.eventFilter(qApp, &byUrl));
    QFileOpenEvent remote(QUrl(QStringLiteral("https://example.invalid/a.zevo")));
    QVERIFY(!rig.queue.eventFilter(qApp, &remote));
    QEvent other(QEvent::Show);
    QVERIFY(!rig.queue.eventFilter(qApp, &other));
    QCOMPARE(rig.queue.pending(), 2);
    rig.queue.setReady();
    rig.queue.process();
    // Each accepted event is an add() of its own, so the later file is opened and the earlier one
    // counted. Both came before setReady(), hence the start-up mark.
    QCOMPARE(rig.requests.first(), (ShellRequest{QStringLiteral("/y/other.zevo"), 1, true}));
}

void FileOpenTest::headlessHandler()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show.zevo"));
    PresetData data;
    InputItem colour;
    colour.key = QUuid::createUuid();
    colour.type = InputType::Colour;
    colour.title = QStringLiteral("Saved");
    colour.colour = Qt::red;
    data.inputs.append(colour);
    QVERIFY(preset::writeFile(path, data, nullptr));

    // A camera on programme: only a file that came at start-up replaces it.
    Rig live;
    live.add(InputType::Camera);
    // There is no box in this path, so a file that would need a question is turned down and the
    // camera stays.
    QVERIFY(!openFromShell(live.engine, ShellRequest{path, 0, false}));
    QCOMPARE(live.engine.state().inputs.first().type, InputType::Camera);
    // The count of 1 other file does not hold up the opening; the named file is opened.
    QVERIFY(openFromShell(live.engine, ShellRequest{path, 1, true}));
    QCOMPARE(live.engine.state().inputs.first().title, QStringLiteral("Saved"));
    QCOMPARE(live.engine.presetPath(), path);

    // Nothing on air: opened at once; refused files and "come to the front" open nothing.
    Rig quiet;
    QVERIFY(!openFromShell(quiet.engine, ShellRequest{}));
    QVERIFY(!openFromShell(quiet.engine, ShellRequest{dir.filePath(QStringLiteral("gone.zevo")), 0, false}));
    // The same file and request are refused with the last argument set to true and accepted
    // without it two checks further down, so the refusal comes from that argument alone.
    QVERIFY(!openFromShell(quiet.engine, ShellRequest{path, 0, false}, true));
    QVERIFY(quiet.engine.state().inputs.isEmpty());
    QVERIFY(openFromShell(quiet.engine, ShellRequest{path, 0, false}));
    QCOMPARE(quiet.engine.state().inputs.size(), 1);
}

// The boxes are widgets and need a QApplication, which QTEST_MAIN creates when the Widgets module
// is linked. The moc output is included because the class is declared in a source file.
QTEST_MAIN(FileOpenTest)
#include "tst_fileopen.moc"
