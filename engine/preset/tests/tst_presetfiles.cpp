// Preset files on disk: the suffix, atomic replacement, files their
// owner's only, refused names, the size cap, missing media files and
// locating them in a folder.

#include "callers/callerwrites.h"
#include "engine/preset/presetfiles.h"
#include "engine/preset/presetxml.h"
#include "presetfixture.h"
#include "platform/tests/filesizelimit.h"

#include <QtTest/QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolv;
using namespace tolv::testing;

namespace {

// Returns the same empty array for an empty file and for one that cannot be opened, so a match
// with non-empty expected bytes also proves that the file is there and readable.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Leaves a file of one byte, "x", which writtenForTheOwnerOnly later looks for. A failing QVERIFY
// returns from this helper only; the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

// Qt Test runs the slots in the order they are declared, and many of them share dir_.
// writeThenReadRoundTrip lists the whole of dir_ and expects a single file, so it must stay ahead
// of the tests that add files there. The others use names of their own in dir_, or a QTemporaryDir
// of their own where they count or list a whole folder.
class TestPresetFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the user folders are dealt with before any
    // preset is written or read.
    void initTestCase() { isolateUserFolders(home_); }
    void writeThenReadRoundTrip();
    void suffixIsKept_data();
    void suffixIsKept();
    void missingFoldersAreCreated();
    void failedWriteKeepsEarlierFile();
    void writtenForTheOwnerOnly();
    void savedThroughALink();
    void readOnlyFolderKeepsEarlierFile();
    void unwritablePathReportsWhy();
    void readRefusesWhatIsNoRegularFile();
    void readRefusesOversizedFile();
    void readFailureLeavesValueUntouched();
    void missingFiles();
    void locateInFolder();
    void storedFileNames_data();
    void storedFileNames();

private:
    // Both folders live as long as the test object, across all its tests, and are removed with it.
    QTemporaryDir home_;
    QTemporaryDir dir_;
};

void TestPresetFiles::writeThenReadRoundTrip()
{
    QVERIFY(dir_.isValid());
    const QString path = dir_.filePath(QStringLiteral("show.zevo"));
    QString error;
    QVERIFY2(preset::writeFile(path, richPreset(), &error), qPrintable(error));
    // The file holds exactly the bytes preset::write gives, with nothing added. Here and below
    // richPreset() is called anew for each comparison, so it has to return equal values every
    // time.
    QCOMPARE(fileBytes(path), preset::write(richPreset()));

    PresetData back;
    QVERIFY2(preset::readFile(path, &back, &error), qPrintable(error));
    QVERIFY(back == richPreset());
    // No temporary file is left beside the target.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("show.zevo")});
}

// Each row gives the name asked for and the name expected on disk. A foreign suffix is not
// replaced but added to: "notes.png" becomes "notes.png.zevo". The suffix is matched in any case
// and keeps its spelling, and ".xml" is left alone.
void TestPresetFiles::suffixIsKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("bare") << QStringLiteral("evening") << QStringLiteral("evening.zevo");
    QTest::newRow("has suffix") << QStringLiteral("late.zevo") << QStringLiteral("late.zevo");
    QTest::newRow("suffix any case") << QStringLiteral("LOUD.ZEVO") << QStringLiteral("LOUD.ZEVO");
    QTest::newRow("plain XML suffix") << QStringLiteral("notes.xml") << QStringLiteral("notes.xml");
    QTest::newRow("other suffix") << QStringLiteral("notes.png") << QStringLiteral("notes.png.zevo");
}

void TestPresetFiles::suffixIsKept()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // presetFilePath and writeFile have to agree on the name. The write below gets the bare path,
    // yet the file must turn up under the name worked out here.
    QCOMPARE(preset::presetFilePath(path), dir.filePath(written));
    QVERIFY(preset::writeFile(path, PresetData{}, nullptr));
    QVERIFY(QFileInfo(dir.filePath(written)).isFile());
    // One entry in all rules out a second file under the name without its suffix.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

void TestPresetFiles::missingFoldersAreCreated()
{
    // None of a, b and c exists yet, so writeFile has to make the whole chain of folders before it
    // can create the file.
    const QString path = dir_.filePath(QStringLiteral("a/b/c/new.zevo"));
    QString error;
    QVERIFY2(preset::writeFile(path, PresetData{}, &error), qPrintable(error));
    QVERIFY(QFileInfo(path).isFile());
}

void TestPresetFiles::failedWriteKeepsEarlierFile()
{
    const QString path = dir_.filePath(QStringLiteral("keep.zevo"));
    QVERIFY(preset::writeFile(path, PresetData{}, nullptr));
    // Kept as the reference for both failed writes below; each must leave these bytes as they are.
    const QByteArray earlier = fileBytes(path);

    // The rich preset is far larger than the limit: writing it fails part way.
    const rlim_t cap = rlim_t(earlier.size()) + 512;
    // Guards the test itself: should the fixture shrink below twice the limit, this line fails
    // instead of the write succeeding unnoticed.
    QVERIFY(rlim_t(preset::write(richPreset()).size()) > 2 * cap);
    QString error;
    // Starts as true so that the check for false can only pass on what writeFile returned.
    bool written = true;
    {
        // The inner block destroys limit right after the write, before the checks read files.
        testing::FileSizeLimit limit(cap);
        written = preset::writeFile(path, richPreset(), &error);
    }
    QVERIFY(!written);
    // Only the start and the closing bracket are compared here; the system's reason between them
    // is pinned word for word in the second case below.
    QVERIFY2(error.startsWith(QStringLiteral("Preset file cannot be written: %1 (").arg(path)), qPrintable(error));
    QVERIFY(error.endsWith(QLatin1Char(')')));
    QCOMPARE(fileBytes(path), earlier);
    // The filter is needed because other tests leave files in dir_. It would still show a leftover
    // whose name begins with that of the target.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("keep*")}, QDir::Files),
             QStringList{QStringLiteral("keep.zevo")});

    // A small preset, one that fits any write buffer at once, fails the same
    // way when the last bytes cannot be written.
    PresetData small;
    small.inputs.append(makeInput(1, InputType::Blank, QStringLiteral("One")));
    // Holds the premise that the data fits one buffer, in which case the error may first show when
    // the buffer is flushed. An implementation that checked only its write calls would report
    // success.
    QVERIFY(preset::write(small).size() < 16 * 1024);
    {
        testing::FileSizeLimit limit(100);
        written = preset::writeFile(path, small, &error);
    }
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Preset file cannot be written: %1 (File too large)").arg(path));
    QCOMPARE(fileBytes(path), earlier);
}

// A new file and one that replaces a file readable by all are both the
// owner's only; the replacement is a new file renamed over the old one, so
// another name of the old file keeps the old bytes and nothing else is left.
void TestPresetFiles::writtenForTheOwnerOnly()
{
    // A folder of its own, since the last check lists everything in it.
    QTemporaryDir dir;
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        // The mask drops the file type and keeps the permission bits together with set-user,
        // set-group and sticky, so a stray special bit fails the comparison too. A failed stat
        // gives -1, which equals no mode.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const QString fresh = dir.filePath(QStringLiteral("fresh.zevo"));
    QString error;
    QVERIFY2(preset::writeFile(fresh, richPreset(), &error), qPrintable(error));
    QCOMPARE(modeOf(fresh), 0600);

    const QString shared = dir.filePath(QStringLiteral("shared.zevo"));
    touch(shared);
    // Sets the mode outright, as the one touch leaves depends on the umask of the process.
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0644) == 0);
    const QString other = dir.filePath(QStringLiteral("other name"));
    // A hard link gives the same file a second name. Writing in place would change the bytes seen
    // through both names; a rename over "shared.zevo" leaves this one with the old bytes and mode,
    // as checked below.
    QVERIFY(::link(QFile::encodeName(shared).constData(), QFile::encodeName(other).constData()) == 0);
    QVERIFY2(preset::writeFile(shared, richPreset(), &error), qPrintable(error));
    QCOMPARE(modeOf(shared), 0600);
    QCOMPARE(fileBytes(shared), preset::write(richPreset()));
    QCOMPARE(fileBytes(other), QByteArray("x"));
    QCOMPARE(modeOf(other), 0644);
    // entryList sorts by name, so the expected list is in that order. The parentheses around it
    // keep the commas within the braces from splitting the macro's arguments.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("fresh.zevo"), QStringLiteral("other name"), QStringLiteral("shared.zevo")}));
}

void TestPresetFiles::readOnlyFolderKeepsEarlierFile()
{
    if (geteuid() == 0)
        QSKIP("folder permissions do not bind the superuser");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.zevo"));
    QVERIFY(preset::writeFile(path, PresetData{}, nullptr));
    const QByteArray earlier = fileBytes(path);
    // Without write permission on the folder no entry can be created or renamed in it, though
    // locked.zevo itself could still be opened for writing. The refusal thus shows that the old
    // file is never written in place.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString error;
    const bool written = preset::writeFile(path, richPreset(), &error);
    // Comes before the checks, because a failing QVERIFY leaves the function at once and
    // QTemporaryDir could then not empty the locked folder. That is why the result is held in a
    // variable first.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QVERIFY(error.startsWith(QStringLiteral("Preset file cannot be written: %1 (").arg(path)));
    QCOMPARE(fileBytes(path), earlier);
}

void TestPresetFiles::unwritablePathReportsWhy()
{
    // A folder in the way of the file's folder: neither can be made.
    const QString blocker = dir_.filePath(QStringLiteral("blocker"));
    // A plain file with the name of a folder: "blocker/sub" cannot be created beneath it.
    touch(blocker);
    const QString path = blocker + QStringLiteral("/sub/x.zevo");
    QString error;
    QVERIFY(!preset::writeFile(path, PresetData{}, &error));
    // The reason in brackets may be any text but not an empty one.
    QVERIFY2(QRegularExpression(QStringLiteral("^Preset file cannot be written: .+/blocker/sub/x\\.zevo \\(.+\\)$"))
                 .match(error)
                 .hasMatch(),
             qPrintable(error));
    // An empty path is refused as well; its message is not compared.
    QVERIFY(!preset::writeFile(QString(), PresetData{}, &error));
}

void TestPresetFiles::readRefusesWhatIsNoRegularFile()
{
    const QString fifo = dir_.filePath(QStringLiteral("pipe.zevo"));
    // No one opens the pipe for writing, so a plain blocking open for reading would wait for ever.
    // The reader has to turn it down without getting stuck.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // A folder, a name that does not exist, a pipe and an empty path all give the same message,
    // which carries no reason in brackets.
    const QStringList paths = {dir_.path(), dir_.filePath(QStringLiteral("absent.zevo")), fifo, QString()};
    for (const QString& path : paths) {
        PresetData data;
        QString error;
        QVERIFY(!preset::readFile(path, &data, &error));
        QCOMPARE(error, QStringLiteral("Preset file cannot be opened: %1").arg(path));
    }
}

void TestPresetFiles::readRefusesOversizedFile()
{
    const QString path = dir_.filePath(QStringLiteral("huge.zevo"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte above the cap, the smallest size that exceeds it. The block closes the file
        // before it is read.
        QVERIFY(f.resize(preset::kMaxPresetFileBytes + 1));  // sparse: costs no disk
    }
    PresetData data;
    QString error;
    QVERIFY(!preset::readFile(path, &data, &error));
    // The size is refused with the same words as a file that cannot be opened.
    QCOMPARE(error, QStringLiteral("Preset file cannot be opened: %1").arg(path));
}

void TestPresetFiles::readFailureLeavesValueUntouched()
{
    // Well-formed XML with a foreign root: the file opens, so the failure comes from its content
    // and has a message of its own.
    const QString path = dir_.filePath(QStringLiteral("foreign.zevo"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<other/>");
    }
    // Starts filled, so that a reader which cleared or partly overwrote the value before failing
    // would be caught.
    PresetData data = richPreset();
    QString error;
    QVERIFY(!preset::readFile(path, &data, &error));
    QCOMPARE(error, QStringLiteral("Not an ZEVO preset file."));
    QVERIFY(data == richPreset());
}

void TestPresetFiles::missingFiles()
{
    QTemporaryDir media;
    const QString present = media.filePath(QStringLiteral("present.mp4"));
    touch(present);

    PresetData d;
    auto add = [&](InputType type, const QString& title, const QString& file) {
        // Inputs are numbered from 1, taken from the list's size before the append, while
        // MissingFile holds the index from 0: "gone" is input 2 and is reported as 1.
        InputItem item = makeInput(int(d.inputs.size()) + 1, type, title);
        item.file = file;
        d.inputs.append(item);
    };
    add(InputType::Video, QStringLiteral("here"), present);
    add(InputType::Video, QStringLiteral("gone"), media.filePath(QStringLiteral("gone.mp4")));
    add(InputType::Colour, QStringLiteral("colour"), QString());
    add(InputType::Video, QStringLiteral("no path"), QString());
    add(InputType::Camera, QStringLiteral("camera"), QStringLiteral("/nowhere/cam"));
    add(InputType::Image, QStringLiteral("folder"), media.path());
    add(InputType::Image, QStringLiteral("logo"), QStringLiteral("/nowhere/logo.png"));

    const QList<preset::MissingFile> missing = preset::missingFiles(d);
    // Video and image inputs are reported when their path is empty, absent or a folder. The colour
    // input without a path and the camera with a path that does not exist are left out, which is
    // why the indexes skip 2 and 4.
    const QList<preset::MissingFile> expected = {
        {1, QStringLiteral("gone"), media.filePath(QStringLiteral("gone.mp4")), QString()},
        {3, QStringLiteral("no path"), QString(), QString()},
        {5, QStringLiteral("folder"), media.path(), QString()},
        {6, QStringLiteral("logo"), QStringLiteral("/nowhere/logo.png"), QString()},
    };
    QCOMPARE(missing, expected);
}

// The operator's show saved under a second name, a link to it: the show
// file gets the production and the link stays. A caller on the network is
// refused that name.
void TestPresetFiles::savedThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString show = dir.filePath(QStringLiteral("real/show.zevo"));
    const QString link = dir.filePath(QStringLiteral("link.zevo"));
    QString error;
    QVERIFY2(preset::writeFile(show, PresetData(), &error), qPrintable(error));
    // The target is relative and counts from the link's own folder, so writeFile must resolve it
    // there and not from the working directory.
    QCOMPARE(::symlink("real/show.zevo", QFile::encodeName(link).constData()), 0);

    QVERIFY2(preset::writeFile(link, richPreset(), &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(show), preset::write(richPreset()));
    // The replacement happens beside the real file, so this is the folder where a leftover would
    // lie.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files),
             QStringList{QStringLiteral("show.zevo")});

    platform::CallerWrites caller;
    // The same link as before, now refused because a caller is passed along. The preset is an
    // empty one, so the last check would show if it had reached the show file.
    QVERIFY(!preset::writeFile(link, PresetData(), &error, {}, &caller));
    QVERIFY2(error.endsWith(
                 QStringLiteral("(the name is a link, and a caller on the network writes no file through a link)")),
             qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(show), preset::write(richPreset()));
}

void TestPresetFiles::locateInFolder()
{
    QTemporaryDir moved;
    touch(moved.filePath(QStringLiteral("clip.mp4")));
    QVERIFY(QDir(moved.path()).mkdir(QStringLiteral("deeper")));
    touch(moved.filePath(QStringLiteral("deeper/inner.mp4")));

    // Entries 0 and 1 come from different folders but share a file name, so one file serves both.
    // Entry 2 exists only in a sub-folder, entry 3 has no name to look for, and entry 4 has
    // already been found.
    QList<preset::MissingFile> files = {
        {0, QStringLiteral("a"), QStringLiteral("/old/one/clip.mp4"), QString()},
        {1, QStringLiteral("b"), QStringLiteral("/old/two/clip.mp4"), QString()},
        {2, QStringLiteral("c"), QStringLiteral("/old/inner.mp4"), QString()},
        {3, QStringLiteral("d"), QString(), QString()},
        {4, QStringLiteral("e"), QStringLiteral("/old/clip.mp4"), QStringLiteral("/chosen/clip.mp4")},
    };
    // A folder path with "." and doubled separators still gives clean paths.
    const QString folder = moved.path() + QStringLiteral("/./deeper/..//");
    // The result counts the entries filled in by this call: 0 and 1, but not 4, which had its path
    // before.
    QCOMPARE(preset::locateInFolder(files, folder), 2);
    const QString clean = moved.path() + QStringLiteral("/clip.mp4");
    QCOMPARE(files[0].found, clean);
    QCOMPARE(files[1].found, clean);
    QVERIFY(files[2].found.isEmpty());  // sub-folders are not searched
    QVERIFY(files[3].found.isEmpty());
    QCOMPARE(files[4].found, QStringLiteral("/chosen/clip.mp4"));  // untouched

    // A second pass finds nothing new: three entries have their paths and the other two still have
    // no match.
    QCOMPARE(preset::locateInFolder(files, folder), 0);

    // Paths stored on another computer, with its separators.
    touch(moved.filePath(QStringLiteral("pic.png")));
    QList<preset::MissingFile> windows = {
        {0, QStringLiteral("pic"), QStringLiteral("D:\\show\\media\\pic.png"), QString()},
        {1, QStringLiteral("share"), QStringLiteral("\\\\studio\\media/clip.mp4"), QString()},
        {2, QStringLiteral("folder"), QStringLiteral("D:\\show\\"), QString()},
    };
    // The name is what follows the last separator of either kind, so the share's mixed path gives
    // "clip.mp4". "D:\show\" ends in a separator, has no name and stays unfound.
    QCOMPARE(preset::locateInFolder(windows, moved.path()), 2);
    QCOMPARE(windows[0].found, moved.path() + QStringLiteral("/pic.png"));
    QCOMPARE(windows[1].found, clean);
    QVERIFY(windows[2].found.isEmpty());
}

// Backslashes must be split by the code itself, since on Unix they are ordinary characters in a
// file name. A path that ends in a separator gives an empty name. Qt Test stores the plain
// literals as QString, which matches the column type.
void TestPresetFiles::storedFileNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::newRow("this computer's") << "/media/show/pic.png" << "pic.png";
    QTest::newRow("a drive letter") << "D:\\show\\media\\pic.png" << "pic.png";
    QTest::newRow("both separators") << "D:\\show/media\\pic.png" << "pic.png";
    QTest::newRow("a share") << "\\\\studio\\clips\\open.mov" << "open.mov";
    QTest::newRow("a bare name") << "pic.png" << "pic.png";
    QTest::newRow("a folder") << "D:\\show\\" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPresetFiles::storedFileNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QCOMPARE(preset::storedFileName(stored), name);
}

// Runs the tests with a QCoreApplication, without a display. The class is declared in this source
// file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestPresetFiles)
#include "tst_presetfiles.moc"
