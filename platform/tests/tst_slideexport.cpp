// The slide export: slide order, the choice of exporter, the messages, and
// whole exports through fake soffice and pdftoppm programs that succeed,
// fail, exit without a PDF or a page, hang past the time limit or cannot
// start; two exports of one file at once; an export again of a file whose
// pictures are there, which replaces them only once it succeeded; folders
// an export was built in that a crash left; and the conversion of a held
// presentation, which reaches no network, converts only what is a
// presentation, as a private copy without its links, out of reach of every
// other file. The temporary location is a folder of the test's own.
#include "platform/slidedecks.h"
#include "platform/slideexport.h"
#include "platform/tests/deckfiles.h"
#include "platform/tests/fakeslidetools.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tolv;
using namespace tolv::platform;
using slides::App;

namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// What lies beside an export folder under a name that begins with its own
// and a dot: the folders an export is built in.
QStringList besideFolder(const QString& folder)
{
    const QString prefix = QFileInfo(folder).fileName() + QLatin1Char('.');
    QStringList found;
    for (const QString& name : QDir(QFileInfo(folder).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                                         | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix))
            found.append(name);
    }
    return found;
}

// The names in an export folder and what each holds.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile file(QDir(folder).filePath(name));
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return contents;
}

} // namespace

class SlideExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void orderedSlides_data();
    void orderedSlides();
    void pickApp_data();
    void pickApp();
    void neededMessage_data();
    void neededMessage();
    void scriptError_data();
    void scriptError();
    void exportFolderIsNamedByPathAndTime();
    void exportsTwelveSlidesInOrder();
    void failuresBecomeMessages_data();
    void failuresBecomeMessages();
    void aTimeOutEndsTheConversion();
    void aFolderOfSomeoneElseIsLeftAlone();
    void twoExportsOfOneFileShareOneRun();
    void aReExportReplacesThePicturesOnlyOnceItSucceeds_data();
    void aReExportReplacesThePicturesOnlyOnceItSucceeds();
    void stagingFoldersLeftBehindGo_data();
    void stagingFoldersLeftBehindGo();
    void aHeldPresentationReachesNoNetwork();
    void aHeldDeckConvertsAsAPrivateCopyOutOfReach_data();
    void aHeldDeckConvertsAsAPrivateCopyOutOfReach();
    void aHeldFileThatIsNoPresentationIsNotConverted_data();
    void aHeldFileThatIsNoPresentationIsNotConverted();

private:
    QTemporaryDir temp_;
    QString deck_;
    QString realDeck_; // a PPTX, as a held export takes it
};

void SlideExportTest::initTestCase()
{
    qputenv("TMPDIR", QFile::encodeName(temp_.filePath(QStringLiteral("tmp"))));
    QDir().mkpath(temp_.filePath(QStringLiteral("tmp")));
    deck_ = temp_.filePath(QStringLiteral("deck \"one\".pptx"));
    touch(deck_);
    realDeck_ = temp_.filePath(QStringLiteral("talk.pptx"));
    QVERIFY(test::writeBytes(realDeck_, test::pptx()));
}

void SlideExportTest::cleanup()
{
    slides::setTools(std::nullopt);
}

void SlideExportTest::orderedSlides_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QStringList twelve;
    for (int i = 12; i >= 1; --i)
        twelve.append(QStringLiteral("slides/Slide%1.png").arg(i));
    QStringList inOrder;
    for (int i = 1; i <= 12; ++i)
        inOrder.append(QStringLiteral("slides/Slide%1.png").arg(i));
    QTest::newRow("numeric order") << twelve << inOrder;
    QTest::newRow("two levels down are left out")
        << QStringList{QStringLiteral("a/b/Slide1.png"), QStringLiteral("Slide2.PNG"), QStringLiteral("a/Slide3.png")}
        << QStringList{QStringLiteral("Slide2.PNG"), QStringLiteral("a/Slide3.png")};
    QTest::newRow("no number first, ties by name")
        << QStringList{QStringLiteral("s/b7.png"), QStringLiteral("s/a7.png"), QStringLiteral("s/title.png")}
        << QStringList{QStringLiteral("s/title.png"), QStringLiteral("s/a7.png"), QStringLiteral("s/b7.png")};
    QTest::newRow("the last digits count")
        << QStringList{QStringLiteral("s/deck2-10.png"), QStringLiteral("s/deck3-9.png")}
        << QStringList{QStringLiteral("s/deck3-9.png"), QStringLiteral("s/deck2-10.png")};
    QTest::newRow("other files are left out") << QStringList{QStringLiteral("s/deck.pdf"), QStringLiteral("s/1.png")}
                                              << QStringList{QStringLiteral("s/1.png")};
}

void SlideExportTest::orderedSlides()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    for (const QString& file : files)
        touch(dir.filePath(file));
    QStringList relative;
    for (const QString& path : slides::orderedSlides(dir.path()))
        relative.append(QDir(dir.path()).relativeFilePath(path));
    QCOMPARE(relative, expected);
}

void SlideExportTest::pickApp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("powerPoint");
    QTest::addColumn<bool>("keynote");
    QTest::addColumn<int>("app");
    QTest::newRow("pptx, both") << "/a.pptx" << true << true << int(App::PowerPoint);
    QTest::newRow("pptx, keynote only") << "/a.pptx" << false << true << int(App::Keynote);
    QTest::newRow("key, both") << "/a.key" << true << true << int(App::Keynote);
    QTest::newRow("KEY, powerpoint only") << "/a.KEY" << true << false << int(App::None);
    QTest::newRow("ppt, none") << "/a.ppt" << false << false << int(App::None);
    QTest::newRow("no suffix, powerpoint") << "/a" << true << false << int(App::PowerPoint);
}

void SlideExportTest::pickApp()
{
    QFETCH(QString, path);
    QFETCH(bool, powerPoint);
    QFETCH(bool, keynote);
    QTEST(int(slides::pickApp(path, powerPoint, keynote)), "app");
}

void SlideExportTest::neededMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString any = QStringLiteral("LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.");
    const QString key
        = QStringLiteral("Keynote 파일에는 LibreOffice가 필요합니다. 슬라이드를 PNG로 내보낸 뒤 사진 입력을 쓰세요.");
    QTest::newRow("pptx") << "/a.pptx" << any;
    QTest::newRow("key") << "/a.key" << key;
    QTest::newRow("KEY") << "/b/deck.KEY" << key;
    QTest::newRow("keynote word in the name") << "/key/a.keynote" << any;
}

void SlideExportTest::neededMessage()
{
    QFETCH(QString, path);
    QTEST(slides::neededMessage(path), "message");
}

void SlideExportTest::scriptError_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("time-out") << "execution error -1712"
                              << "LibreOffice이(가) 응답하지 않습니다 (시간 초과)";
    QTest::newRow("open or save -43") << "-43"
                                      << "LibreOffice이(가) 파일을 열거나 저장할 수 없습니다";
    QTest::newRow("open or save -10660") << "x -10660"
                                         << "LibreOffice이(가) 파일을 열거나 저장할 수 없습니다";
    QTest::newRow("position removed")
        << "  12:40: Error: source file could not be loaded\nsecond line"
        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded";
    QTest::newRow("empty") << ""
                           << "LibreOffice에서 슬라이드를 내보내지 못했습니다: 알 수 없는 오류";
    QTest::newRow("blank lines around") << "\n\n 7:1: only\n"
                                        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: only";
    QTest::newRow("the reason after a warning")
        << "Warning: failed to launch javaldx - java may not function correctly\n"
           "Error: source file could not be loaded\n"
        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded";
    QTest::newRow("the line that names the failure")
        << "Warning: failed to launch javaldx - java may not function correctly\nconvert /a.pptx\n"
           "the document could not be loaded\n"
        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: the document could not be loaded";
    QTest::newRow("only warnings")
        << "Warning: failed to launch javaldx - java may not function correctly\n"
        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: 알 수 없는 오류";
}

void SlideExportTest::scriptError()
{
    QFETCH(QString, text);
    QTEST(slides::scriptError(App::PowerPoint, text), "message");
}

void SlideExportTest::exportFolderIsNamedByPathAndTime()
{
    const QString folder = slides::exportFolder(deck_);
    QCOMPARE(QFileInfo(folder).path(), QDir::tempPath());
    QVERIFY(QFileInfo(folder).fileName().startsWith(QCoreApplication::applicationName() + QStringLiteral("-pptx-")));
    QCOMPARE(QFileInfo(folder).fileName().size(), QCoreApplication::applicationName().size() + 6 + 12);
    const QFileInfo info(deck_);
    const QByteArray text = (info.absoluteFilePath() + info.lastModified().toString(Qt::ISODate)).toUtf8();
    QVERIFY(folder.endsWith(
        QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(12))));
    // Another time names another folder.
    QFile file(deck_);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(info.lastModified().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(slides::exportFolder(deck_) != folder);
}

void SlideExportTest::exportsTwelveSlidesInOrder()
{
    test::FakeSlideTools fake;
    fake.use(fake.soffice(), fake.pdftoppm(12));
    QVERIFY(powerPointInstalled());
    QStringList list{QStringLiteral("old")};
    QString error;
    QVERIFY2(exportPowerPointSlides(deck_, 640, &list, &error), qPrintable(error));
    const QString folder = slides::exportFolder(deck_);
    QCOMPARE(list.size(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(list.at(i), folder + QStringLiteral("/Slide%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
    QCOMPARE(QFileInfo(list.first()).fileName(), QStringLiteral("Slide001.png"));
    QVERIFY(QFileInfo::exists(list.last()));
    // The work folders are gone; the pictures stay.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/slides")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/profile")));
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // soffice: a private profile in the folder the export is built in,
    // beside the export folder and gone afterwards; the file as one
    // argument, quotes intact.
    const QStringList office = fake.arguments(QStringLiteral("soffice"));
    QVERIFY(office.contains(QStringLiteral("--headless")));
    const QString setting = QStringLiteral("-env:UserInstallation=");
    QVERIFY2(office.first().startsWith(setting), qPrintable(office.first()));
    const QString profile = QUrl(office.first().mid(setting.size())).toLocalFile();
    QCOMPARE(office.first(), setting + QUrl::fromLocalFile(profile).toString());
    QCOMPARE(QFileInfo(profile).fileName(), QStringLiteral("profile"));
    const QFileInfo staging(QFileInfo(profile).path());
    QCOMPARE(staging.path(), QFileInfo(folder).path());
    QVERIFY2(staging.fileName().startsWith(QFileInfo(folder).fileName() + QLatin1Char('.')),
             qPrintable(staging.fileName()));
    QVERIFY(!staging.exists());
    QCOMPARE(besideFolder(folder), QStringList());
    QCOMPARE(office.last(), QFileInfo(deck_).absoluteFilePath());
    // pdftoppm: the PDF at the output width.
    const QStringList draw = fake.arguments(QStringLiteral("pdftoppm"));
    QCOMPARE(draw.mid(0, 5), (QStringList{"-png", "-scale-to-x", "640", "-scale-to-y", "-1"}));
    QVERIFY(draw.at(5).endsWith(QStringLiteral("/slides/deck \"one\".pdf")));

    // Exporting again clears the folder first.
    fake.use(fake.soffice(), fake.pdftoppm(2));
    QVERIFY2(exportPowerPointSlides(deck_, 640, &list, &error), qPrintable(error));
    QCOMPARE(list.size(), 2);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/Slide003.png")));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("Slide001.png"), QStringLiteral("Slide002.png")}));
    QCOMPARE(besideFolder(folder), QStringList());
}

void SlideExportTest::failuresBecomeMessages_data()
{
    QTest::addColumn<QString>("sofficeExtra"); // "missing" = not a program
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("no presentation") << "" << 1 << "/nowhere/deck.pptx"
                                     << "파워포인트 파일이 없습니다: /nowhere/deck.pptx";
    QTest::newRow("non-zero exit") << "echo '1:2: Error: bad file' >&2; echo more >&2; exit 3" << 1 << ""
                                   << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: bad file";
    QTest::newRow("the reason after a warning")
        << "echo 'Warning: failed to launch javaldx - java may not function correctly' >&2; "
           "echo 'Error: source file could not be loaded' >&2; exit 1"
        << 1 << "" << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded";
    QTest::newRow("a warning, then the exit status")
        << "echo 'Warning: failed to launch javaldx - java may not function correctly' >&2; exit 81" << 1 << ""
        << "LibreOffice에서 슬라이드를 내보내지 못했습니다: exit status 81";
    QTest::newRow("no PDF, and why") << "echo 'Error: source file could not be loaded' >&2; exit 0" << 1 << ""
                                     << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded";
    QTest::newRow("crash") << "kill -SEGV $$" << 1 << ""
                           << "LibreOffice에서 슬라이드를 내보내지 못했습니다: 알 수 없는 오류";
    QTest::newRow("no PDF") << "exit 0" << 1 << ""
                            << "LibreOffice이(가) 파일을 열거나 저장할 수 없습니다";
    QTest::newRow("no pages") << "" << 0 << ""
                              << "내보낸 슬라이드가 없습니다.";
    QTest::newRow("cannot start") << "missing" << 1 << ""
                                  << "soffice을(를) 시작할 수 없습니다: ";
}

void SlideExportTest::failuresBecomeMessages()
{
    QFETCH(QString, sofficeExtra);
    QFETCH(int, pages);
    QFETCH(QString, file);
    QFETCH(QString, message);
    test::FakeSlideTools fake;
    QString office = fake.soffice(sofficeExtra);
    if (sofficeExtra == QLatin1String("missing")) {
        office = fake.dir.filePath(QStringLiteral("soffice"));
        QFile::setPermissions(office, QFile::ReadOwner | QFile::WriteOwner); // not executable
    }
    fake.use(office, fake.pdftoppm(pages));
    QStringList list{QStringLiteral("kept")};
    QString error;
    QVERIFY(!exportPowerPointSlides(file.isEmpty() ? deck_ : file, 320, &list, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QCOMPARE(list, QStringList{QStringLiteral("kept")});
    // Without the programs nothing is started at all.
    fake.use(QString(), fake.pdftoppm(pages));
    QVERIFY(!powerPointInstalled());
    if (file.isEmpty()) {
        QVERIFY(!exportPowerPointSlides(deck_, 320, &list, &error));
        QCOMPARE(error, slides::neededMessage(deck_));
    }
}

void SlideExportTest::aTimeOutEndsTheConversion()
{
    test::FakeSlideTools fake;
    // A helper in the background that would outlive a plain kill of the
    // script; it notes its process id (well within the time-out, on a busy
    // machine too).
    const QString helper = fake.dir.filePath(QStringLiteral("helper.pid"));
    fake.use(fake.soffice(QStringLiteral("sleep 30 & echo $! > '%1'; sleep 30").arg(helper)), fake.pdftoppm(1), 1000);
    QStringList list;
    QString error;
    QVERIFY(!exportPowerPointSlides(deck_, 320, &list, &error));
    QCOMPARE(error, QStringLiteral("LibreOffice이(가) 응답하지 않습니다 (시간 초과)"));
    QVERIFY(list.isEmpty());
    // The helper went with the script: no process, or one ended that only
    // waits to be reaped.
    QFile pidFile(helper);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QByteArray pid = pidFile.readAll().trimmed();
    QVERIFY(pid.toLong() > 0);
    const auto ended = [&pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        // "pid (name) state ...": the state follows the name's closing bracket.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.mid(close + 2, 1) == "Z";
    };
    QTRY_VERIFY(ended());
}

void SlideExportTest::aFolderOfSomeoneElseIsLeftAlone()
{
    test::FakeSlideTools fake;
    fake.use(fake.soffice(), fake.pdftoppm(1));
    const QString folder = slides::exportFolder(deck_);
    QDir(folder).removeRecursively();
    QTemporaryDir elsewhere;
    touch(elsewhere.filePath(QStringLiteral("keep.txt")));
    QVERIFY(QFile::link(elsewhere.path(), folder));
    QStringList list;
    QString error;
    QVERIFY(!exportPowerPointSlides(deck_, 320, &list, &error));
    QVERIFY2(error.startsWith(QStringLiteral("LibreOffice에서 슬라이드를 내보내지 못했습니다: ")), qPrintable(error));
    QVERIFY(QFileInfo::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
    QVERIFY(fake.arguments(QStringLiteral("soffice")).isEmpty());
    QFile::remove(folder);
}

// Two exports of one file at once (two inputs of it, or a production
// holding both reopened): the second waits for the first and takes its
// slides, so that LibreOffice runs once and neither clears the folder the
// other fills.
void SlideExportTest::twoExportsOfOneFileShareOneRun()
{
    test::FakeSlideTools fake;
    const QString go = fake.dir.filePath(QStringLiteral("go"));
    const QString runs = fake.dir.filePath(QStringLiteral("runs"));
    fake.use(fake.soffice(QStringLiteral("echo run >> '%1'; while [ ! -e '%2' ]; do sleep 0.02; done").arg(runs, go)),
             fake.pdftoppm(3));
    struct Outcome {
        bool ok = false;
        QStringList slides;
        QString error;
    };
    const auto start = [this](Outcome* outcome) {
        QThread* thread = QThread::create([this, outcome] {
            outcome->ok = exportPowerPointSlides(deck_, 320, &outcome->slides, &outcome->error);
        });
        thread->start();
        return std::unique_ptr<QThread>(thread);
    };
    Outcome first;
    Outcome second;
    const std::unique_ptr<QThread> one = start(&first);
    QTRY_VERIFY(QFileInfo::exists(runs)); // the first runs LibreOffice
    const std::unique_ptr<QThread> two = start(&second);
    QTRY_COMPARE(slides::exportsWaiting(), 1);
    touch(go);
    QVERIFY(one->wait(20000) && two->wait(20000));
    QVERIFY2(first.ok, qPrintable(first.error));
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(first.slides.size(), 3);
    QCOMPARE(second.slides, first.slides);
    for (const QString& slide : std::as_const(first.slides))
        QVERIFY2(QFileInfo::exists(slide), qPrintable(slide));
    QFile ran(runs);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    QCOMPARE(ran.readAll(), QByteArray("run\n"));
    // Only the slides are left in the folder: no profile, no work folder.
    const QString folder = slides::exportFolder(deck_);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("Slide001.png"), QStringLiteral("Slide002.png"),
                          QStringLiteral("Slide003.png")}));
    QCOMPARE(slides::exportsWaiting(), 0);
}

void SlideExportTest::aReExportReplacesThePicturesOnlyOnceItSucceeds_data()
{
    QTest::addColumn<QString>("sofficeExtra"); // after it was let go
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("runMs");
    QTest::addColumn<QString>("message"); // empty: the export succeeds
    QTest::newRow("fewer pages") << "" << 2 << 20000 << "";
    QTest::newRow("more pages") << "" << 4 << 20000 << "";
    QTest::newRow("LibreOffice fails") << "echo 'Error: source file could not be loaded' >&2; exit 1" << 2 << 20000
                                       << "LibreOffice에서 슬라이드를 내보내지 못했습니다: Error: source file could not be loaded";
    QTest::newRow("no PDF") << "exit 0" << 2 << 20000 << "LibreOffice이(가) 파일을 열거나 저장할 수 없습니다";
    QTest::newRow("no pages") << "" << 0 << 20000 << "내보낸 슬라이드가 없습니다.";
    QTest::newRow("a crash") << "kill -SEGV $$" << 2 << 20000
                             << "LibreOffice에서 슬라이드를 내보내지 못했습니다: 알 수 없는 오류";
    QTest::newRow("a time-out") << "sleep 30" << 2 << 1500 << "LibreOffice이(가) 응답하지 않습니다 (시간 초과)";
}

// A second export of a file whose pictures are already in its export folder
// (an input added after the first one's export ended, or a production
// reopened and the file added again): the first export's pictures stay in
// place and readable while it runs and, when it fails, for good; once it
// succeeded the folder holds the new pictures only, named as before. No
// folder it was built in is left.
void SlideExportTest::aReExportReplacesThePicturesOnlyOnceItSucceeds()
{
    QFETCH(QString, sofficeExtra);
    QFETCH(int, pages);
    QFETCH(int, runMs);
    QFETCH(QString, message);
    test::FakeSlideTools fake;
    const QString folder = slides::exportFolder(deck_);
    for (int i = 1; i <= 3; ++i)
        write(fake.dir.filePath(QStringLiteral("page%1.png").arg(i)), "first " + QByteArray::number(i));
    fake.use(fake.soffice(), fake.pdftoppm(3));
    QStringList first;
    QString error;
    QVERIFY2(exportPowerPointSlides(deck_, 320, &first, &error), qPrintable(error));
    const QMap<QString, QByteArray> before = folderContents(folder);
    QCOMPARE(before.keys(), (QStringList{QStringLiteral("Slide001.png"), QStringLiteral("Slide002.png"),
                                         QStringLiteral("Slide003.png")}));
    QCOMPARE(before.value(QStringLiteral("Slide002.png")), QByteArray("first 2"));

    // The second waits to be let go once LibreOffice runs.
    for (int i = 1; i <= 4; ++i)
        write(fake.dir.filePath(QStringLiteral("page%1.png").arg(i)), "second " + QByteArray::number(i));
    const QString go = fake.dir.filePath(QStringLiteral("go"));
    const QString running = fake.dir.filePath(QStringLiteral("running"));
    fake.use(fake.soffice(QStringLiteral("touch '%1'; while [ ! -e '%2' ]; do sleep 0.02; done\n%3")
                              .arg(running, go, sofficeExtra)),
             fake.pdftoppm(pages), runMs);
    QStringList second{QStringLiteral("kept")};
    bool ok = false;
    const std::unique_ptr<QThread> thread(
        QThread::create([&] { ok = exportPowerPointSlides(deck_, 320, &second, &error); }));
    thread->start();
    // Let go and ended also when a check below fails.
    const auto end = qScopeGuard([&] {
        QFile(go).open(QIODevice::WriteOnly);
        thread->wait();
    });
    QTRY_VERIFY(QFileInfo::exists(running));
    QCOMPARE(folderContents(folder), before);
    for (const QString& slide : std::as_const(first))
        QVERIFY2(QFileInfo(slide).isReadable(), qPrintable(slide));
    touch(go);
    QVERIFY(thread->wait(30000));

    if (message.isEmpty()) {
        QVERIFY2(ok, qPrintable(error));
        QMap<QString, QByteArray> expected;
        QStringList paths;
        for (int i = 1; i <= pages; ++i) {
            const QString name = QStringLiteral("Slide%1.png").arg(i, 3, 10, QLatin1Char('0'));
            expected.insert(name, "second " + QByteArray::number(i));
            paths.append(folder + QLatin1Char('/') + name);
        }
        QCOMPARE(second, paths);
        QCOMPARE(folderContents(folder), expected);
    } else {
        QVERIFY(!ok);
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QCOMPARE(second, QStringList{QStringLiteral("kept")});
        QCOMPARE(folderContents(folder), before);
    }
    QCOMPARE(besideFolder(folder), QStringList());
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
             QFile::Permissions());
}

namespace {

// A process id that no process has now: a child that ended and was reaped.
qint64 endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return qint64(child);
}

} // namespace

void SlideExportTest::stagingFoldersLeftBehindGo_data()
{
    QTest::addColumn<QString>("left"); // whose: "ended", "this", "running", "link", "no number"
    QTest::addColumn<bool>("removed");
    QTest::newRow("of a process that ended (a crash)") << "ended" << true;
    QTest::newRow("of this process") << "this" << true;
    QTest::newRow("of a process still running") << "running" << false;
    QTest::newRow("a link named as one") << "link" << false;
    QTest::newRow("a name with no process id") << "no number" << false;
}

// A folder an export was built in that a crash or a kill left behind goes
// with the next export of that folder, with whatever it holds; one that a
// running program may still use stays, and what is no folder of this
// user's is neither followed nor removed.
void SlideExportTest::stagingFoldersLeftBehindGo()
{
    QFETCH(QString, left);
    QFETCH(bool, removed);
    test::FakeSlideTools fake;
    fake.use(fake.soffice(), fake.pdftoppm(2));
    const QString folder = slides::exportFolder(deck_);
    pid_t running = 0;
    qint64 pid = 0;
    if (left == QLatin1String("ended")) {
        pid = endedProcess();
    } else if (left == QLatin1String("this")) {
        pid = qint64(::getpid());
    } else {
        running = ::fork();
        if (running == 0) {
            ::pause();
            ::_exit(0);
        }
        QVERIFY(running > 0);
        pid = qint64(running);
    }
    const QString name = left == QLatin1String("no number")
        ? folder + QStringLiteral(".staging-notes")
        : folder + QStringLiteral(".staging-%1-0123456789abcdef").arg(pid);
    QTemporaryDir target;
    const QString inside = (left == QLatin1String("link") ? target.path() : name) + QStringLiteral("/slides/Slide1.png");
    if (left == QLatin1String("link"))
        QVERIFY(QFile::link(target.path(), name));
    touch(inside);
    QVERIFY(QFileInfo::exists(inside));

    QStringList list;
    QString error;
    const bool ok = exportPowerPointSlides(deck_, 320, &list, &error);
    if (running > 0) {
        ::kill(running, SIGKILL);
        ::waitpid(running, nullptr, 0);
    }
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(list, (QStringList{folder + QStringLiteral("/Slide001.png"), folder + QStringLiteral("/Slide002.png")}));
    QCOMPARE(QFileInfo::exists(name) || QFileInfo(name).isSymLink(), !removed);
    QCOMPARE(QFileInfo::exists(inside), !removed);
    QCOMPARE(besideFolder(folder), removed ? QStringList() : QStringList{QFileInfo(name).fileName()});
    if (left == QLatin1String("link"))
        QFile::remove(name);
    else
        QDir(name).removeRecursively();
}

namespace {

QStringList logged;

void noteMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    logged.append(message);
}

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The log lines of one held export, and whether it ran in the file system
// of its own (the log says which).
struct HeldRun {
    bool ok = false;
    QStringList slides;
    QString error;
    QStringList log;
    bool walled() const
    {
        return std::any_of(log.begin(), log.end(),
                           [](const QString& line) { return line.contains(QLatin1String("a file system of its own")); });
    }
};

HeldRun heldExport(const QString& path)
{
    HeldRun run;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(noteMessage);
    run.ok = exportPowerPointSlides(path, 320, &run.slides, &run.error, true);
    qInstallMessageHandler(before);
    run.log = logged;
    return run;
}

} // namespace

// A presentation a caller on the network without the password added
// converts in a private profile that fetches nothing and, where the system
// allows it, in a network of its own: a listener on loopback hears nothing
// from it. The operator's own converts as before and reaches that listener.
void SlideExportTest::aHeldPresentationReachesNoNetwork()
{
    QTcpServer canary;
    QVERIFY(canary.listen(QHostAddress::LocalHost, 0));
    test::FakeSlideTools fake;
    // bash for its /dev/tcp: the fake notes its network namespace, keeps
    // the profile's settings and tries the listener.
    const QString extra = QStringLiteral(
                              "readlink /proc/self/ns/net > \"$out/soffice.netns.note\"\n"
                              "for a in \"$@\"; do case \"$a\" in -env:UserInstallation=file://*) "
                              "p=\"${a#-env:UserInstallation=file://}\";; esac; done\n"
                              "cp \"$p/user/registrymodifications.xcu\" \"$out/profile.xcu.note\" 2>/dev/null\n"
                              "(exec 3<>/dev/tcp/127.0.0.1/%1) 2>/dev/null && echo yes > \"$out/soffice.reached.note\"\n")
                              .arg(canary.serverPort());
    fake.use(fake.soffice(extra, QStringLiteral("/bin/bash")), fake.pdftoppm(2));
    char link[64] = {};
    QVERIFY(::readlink("/proc/self/ns/net", link, sizeof link - 1) > 0);
    const QByteArray ownNetwork(link);

    // The operator's own: as before.
    QStringList list;
    QString error;
    QVERIFY2(exportPowerPointSlides(realDeck_, 320, &list, &error), qPrintable(error));
    QCOMPARE(list.size(), 2);
    QCOMPARE(fileText(fake.dir.filePath(QStringLiteral("soffice.netns"))), ownNetwork);
    QCOMPARE(fileText(fake.dir.filePath(QStringLiteral("soffice.reached"))), QByteArray("yes"));
    QVERIFY(!QFileInfo::exists(fake.dir.filePath(QStringLiteral("profile.xcu"))));
    QVERIFY(canary.waitForNewConnection(5000));
    delete canary.nextPendingConnection();

    // A held one.
    QFile::remove(fake.dir.filePath(QStringLiteral("soffice.reached")));
    const HeldRun held = heldExport(realDeck_);
    QVERIFY2(held.ok, qPrintable(held.error));
    QCOMPARE(held.slides.size(), 2);
    const QByteArray settings = fileText(fake.dir.filePath(QStringLiteral("profile.xcu")));
    for (const char* part : {"\"BlockUntrustedRefererLinks\" oor:op=\"fuse\"><value>true",
                             "\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true",
                             "<node oor:name=\"Provider3\" oor:op=\"remove\"/>",   // http
                             "<node oor:name=\"Provider12\" oor:op=\"remove\"/>",  // https
                             "<node oor:name=\"Provider4\" oor:op=\"remove\"/>",   // WebDAV
                             "<node oor:name=\"Provider6\" oor:op=\"remove\"/>",   // FTP
                             "<node oor:name=\"Provider43\" oor:op=\"remove\"/>"}) // CMIS
        QVERIFY2(settings.contains(part), part);
    QVERIFY(!QFileInfo::exists(slides::exportFolder(realDeck_, true) + QStringLiteral("/profile")));
    QCOMPARE(besideFolder(slides::exportFolder(realDeck_, true)), QStringList());
    QCOMPARE(held.log.size(), 1);
    const bool sealed = fileText(fake.dir.filePath(QStringLiteral("soffice.netns"))) != ownNetwork;
    if (sealed) {
        QVERIFY2(held.log.first().contains(QLatin1String("with no network")), qPrintable(held.log.first()));
        QVERIFY(!QFileInfo::exists(fake.dir.filePath(QStringLiteral("soffice.reached"))));
        QVERIFY(!canary.waitForNewConnection(0));
    } else {
        // A system that gives no network namespace says so in the log.
        QVERIFY2(held.log.first().contains(QLatin1String("but with the network")), qPrintable(held.log.first()));
    }
}

void SlideExportTest::aHeldDeckConvertsAsAPrivateCopyOutOfReach_data()
{
    QTest::addColumn<QByteArray>("deck");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("linksOut"); // its links to other files are taken out
    const QByteArray link = "<draw:frame><draw:object xlink:href=\"file://"
        + QFile::encodeName(temp_.filePath(QStringLiteral("statement.txt")))
        + "\"/></draw:frame><draw:frame><draw:image xlink:href=\"Pictures/in.png\"/></draw:frame>";
    QTest::newRow("an ODP whose object links a file") << test::odp(link, {{"Pictures/in.png", "p"}}) << "odp"
                                                      << "impress8" << true;
    QTest::newRow("a PPTX") << test::pptx() << "pptx"
                            << "Impress MS PowerPoint 2007 XML" << true;
    QTest::newRow("a PPT, named .pptx")
        << test::compoundFileOf({QStringLiteral("PowerPoint Document")}) << "ppt"
        << "MS PowerPoint 97" << false;
}

// A held deck is converted as a private copy in its export folder, read as
// its own kind and written with Impress's PDF export; the copy links to no
// file, and the converter finds none of this computer's files: not a
// secret beside the deck, not the folders of people or of the program.
void SlideExportTest::aHeldDeckConvertsAsAPrivateCopyOutOfReach()
{
    QFETCH(QByteArray, deck);
    QFETCH(QString, suffix);
    QFETCH(QString, filter);
    QFETCH(bool, linksOut);
    const QString secret = temp_.filePath(QStringLiteral("statement.txt"));
    QVERIFY(test::writeBytes(secret, "ACCOUNT 1234\n"));
    const QString path = temp_.filePath(QStringLiteral("linked.pptx"));
    QVERIFY(test::writeBytes(path, deck));
    test::FakeSlideTools fake;
    // The fake keeps the deck it was given, tries the secret and lists the
    // top of the file system it sees.
    fake.use(fake.soffice(QStringLiteral("cp \"$last\" \"$out/deck.note\"\n"
                                         "cat '%1' > \"$out/secret.note\" 2>/dev/null\n"
                                         "ls / > \"$out/top.note\"\n"
                                         "ls '%2' > \"$out/beside.note\" 2>/dev/null\n")
                              .arg(secret, temp_.path())),
             fake.pdftoppm(1));
    const HeldRun held = heldExport(path);
    QVERIFY2(held.ok, qPrintable(held.error));
    const QString folder = slides::exportFolder(path, true);
    QVERIFY(folder.endsWith(QLatin1String("-held")));
    QCOMPARE(held.slides, QStringList{folder + QStringLiteral("/Slide001.png")});
    // The copy, not the file, in the folder the export was built in beside
    // the export folder; its kind's filter; Impress's export.
    const QStringList office = fake.arguments(QStringLiteral("soffice"));
    const QString copy = office.last();
    QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("deck.") + suffix);
    QCOMPARE(QFileInfo(QFileInfo(copy).path()).path(), QFileInfo(folder).path());
    QVERIFY2(QFileInfo(QFileInfo(copy).path()).fileName().startsWith(QFileInfo(folder).fileName() + QLatin1Char('.')),
             qPrintable(copy));
    QVERIFY2(office.contains(QStringLiteral("--infilter=") + filter), qPrintable(office.join(u' ')));
    QCOMPARE(office.at(office.indexOf(QStringLiteral("--convert-to")) + 1), QStringLiteral("pdf:impress_pdf_Export"));
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Slide001.png")});
    QCOMPARE(besideFolder(folder), QStringList());
    QFile given(fake.dir.filePath(QStringLiteral("deck")));
    QVERIFY(given.open(QIODevice::ReadOnly));
    const QByteArray bytes = given.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(decks::kindOf(buffer) != decks::Kind::None);
    if (linksOut) {
        QVERIFY(!bytes.contains(secret.toUtf8()));
        QVERIFY(bytes.contains("Pictures/in.png") || suffix != QLatin1String("odp"));
    } else {
        QCOMPARE(bytes, deck);
    }
    if (!held.walled()) {
        // A system that gives no file system of its own says so; a PPT
        // is then not converted at all (it would have failed above).
        QVERIFY2(held.log.join(u'\n').contains(QLatin1String("on this computer's file system"))
                     || held.log.join(u'\n').contains(QLatin1String("with the network")),
                 qPrintable(held.log.join(u'\n')));
        QVERIFY(linksOut);
        QSKIP("this system gives the conversion no file system of its own");
    }
    QCOMPARE(fileText(fake.dir.filePath(QStringLiteral("secret"))), QByteArray());
    const QByteArray beside = fileText(fake.dir.filePath(QStringLiteral("beside")));
    QVERIFY2(!beside.contains("statement.txt") && !beside.contains("linked.pptx"), beside.constData());
    const QStringList top = QString::fromUtf8(fileText(fake.dir.filePath(QStringLiteral("top"))))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* name : {"home", "root", "etc", "usr", "proc", "tmp", "dev"})
        QCOMPARE(top.contains(QLatin1String(name)), QByteArrayList({"etc", "usr", "proc", "tmp", "dev"}).contains(name));
}

void SlideExportTest::aHeldFileThatIsNoPresentationIsNotConverted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a PDF") << test::pdf();
    QTest::newRow("text") << QByteArray("SECRET-LINE-1 the quick brown fox\n");
    QTest::newRow("a Word document") << test::zipOf({{"[Content_Types].xml", "<Types/>"},
                                                     {"word/document.xml", "<w:document/>"}});
    QTest::newRow("Word 97") << test::compoundFileOf({QStringLiteral("WordDocument")});
}

// What is not a presentation fails as a missing presentation does and is
// never handed to LibreOffice (which would convert it); the operator's own
// export of the same file runs as before.
void SlideExportTest::aHeldFileThatIsNoPresentationIsNotConverted()
{
    QFETCH(QByteArray, bytes);
    const QString path = temp_.filePath(QStringLiteral("statement.pptx"));
    QVERIFY(test::writeBytes(path, bytes));
    test::FakeSlideTools fake;
    fake.use(fake.soffice(), fake.pdftoppm(1));
    const HeldRun held = heldExport(path);
    QVERIFY(!held.ok);
    QCOMPARE(held.error, QStringLiteral("파워포인트 파일이 없습니다: %1").arg(path));
    QVERIFY(fake.arguments(QStringLiteral("soffice")).isEmpty());
    QVERIFY(!QFileInfo::exists(slides::exportFolder(path, true)));
    QCOMPARE(besideFolder(slides::exportFolder(path, true)), QStringList());
    QStringList list;
    QString error;
    QVERIFY2(exportPowerPointSlides(path, 320, &list, &error), qPrintable(error));
    QCOMPARE(fake.arguments(QStringLiteral("soffice")).last(), path);
}

QTEST_GUILESS_MAIN(SlideExportTest)
#include "tst_slideexport.moc"
