// Reading files a caller named: only regular files, checked on the file
// opened (a named pipe neither blocks nor reads), sizes capped; the path
// a function's Value names; and which paths are the program's own files.
#include "platform/files.h"
#include "platform/tests/filesizelimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace tolv::platform;

class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsRegularFiles();
    void refusesWhatIsNoRegularFile_data();
    void refusesWhatIsNoRegularFile();
    void picturesThroughTheSameCheck();
    void userFilePaths_data();
    void userFilePaths();
    void programFiles_data();
    void programFiles();
    void writesWholeFilesOrNothing();
    void writesThroughLinks_data();
    void writesThroughLinks();
    void longNamesKeepTheirTemporaryWithinTheLimit();
    void fullDiskKeepsTheEarlierFile();
    void builtinFiles();

private:
    QTemporaryDir dir_;
    QString fifo_;
    QTemporaryDir home_;
};

void FilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    fifo_ = dir_.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    QFile file(dir_.filePath(QStringLiteral("small.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0123456789");

    // The program's folders in a home of the test's own.
    QCoreApplication::setOrganizationName(QStringLiteral("ZEVO"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEVO"));
    QVERIFY(home_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home_.filePath(QStringLiteral("cache"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral("config"))));
    for (const char* folder : {"data/ZEVO/ZEVO", "cache/ZEVO/ZEVO/title-pictures", "config/ZEVO", "media"})
        QVERIFY(QDir().mkpath(home_.filePath(QLatin1String(folder))));
    for (const char* name : {"cache/ZEVO/ZEVO/title-pictures/deck.fodp", "data/ZEVO/ZEVO/LastPreset.zevo",
                             "config/ZEVO/ZEVO.conf", "config/ZEVO/Other.conf", "media/clip.mp4"}) {
        QFile made(home_.filePath(QLatin1String(name)));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(home_.filePath(QStringLiteral("cache/ZEVO/ZEVO/title-pictures/deck.fodp")),
                        home_.filePath(QStringLiteral("media/deck.pptx"))));
    QVERIFY(QFile::link(home_.filePath(QStringLiteral("cache/ZEVO/ZEVO")), home_.filePath(QStringLiteral("media/shelf"))));
    QVERIFY(QFile::link(home_.filePath(QStringLiteral("media/clip.mp4")),
                        home_.filePath(QStringLiteral("data/ZEVO/ZEVO/clip.mp4"))));
}

void FilesTest::readsRegularFiles()
{
    QByteArray bytes;
    QVERIFY(files::readRegular(dir_.filePath(QStringLiteral("small.txt")), 10, &bytes));
    QCOMPARE(bytes, QByteArray("0123456789"));
    QFile file;
    QVERIFY(files::openRegular(dir_.filePath(QStringLiteral("small.txt")), 10, &file));
    QCOMPARE(file.readAll(), QByteArray("0123456789"));
}

void FilesTest::refusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "pipe" << qint64(100) << "not a regular file";
    QTest::newRow("folder") << "" << qint64(100) << "not a regular file";
    QTest::newRow("device") << "/dev/zero" << qint64(100) << "not a regular file";
    QTest::newRow("above the cap") << "small.txt" << qint64(9) << "larger than 9 bytes";
    QTest::newRow("missing") << "none.txt" << qint64(100) << "No such file or directory";
}

void FilesTest::refusesWhatIsNoRegularFile()
{
    QFETCH(QString, name);
    QFETCH(qint64, cap);
    QFETCH(QString, reason);
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir_.filePath(name);
    QByteArray bytes("kept");
    QString error;
    // A pipe without a writer would hold a blocking open for ever.
    QVERIFY(!files::readRegular(path, cap, &bytes, &error));
    QCOMPARE(error, reason);
    QCOMPARE(bytes, QByteArray("kept"));
    QFile file;
    QVERIFY(!files::openRegular(path, cap, &file));
    QVERIFY(!file.isOpen());
    QVERIFY(files::readPicture(path, cap).isNull());
}

void FilesTest::picturesThroughTheSameCheck()
{
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = dir_.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(path));
    const QImage back = files::readPicture(path, 1 << 20);
    QCOMPARE(back.size(), QSize(4, 2));
    QCOMPARE(back.pixelColor(3, 1), QColor(Qt::red));
    QVERIFY(files::readPicture(path, 10).isNull());  // above the cap
}

void FilesTest::userFilePaths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::newRow("relative goes into the base") << "shows/a.zevo" << "/base/shows/a.zevo";
    QTest::newRow("blanks around") << "  a.png  " << "/base/a.png";
    QTest::newRow("absolute kept") << "/elsewhere/a.png" << "/elsewhere/a.png";
    QTest::newRow("cleaned") << "x/../a.png" << "/base/a.png";
    QTest::newRow("a folder") << "shows/" << "";
    QTest::newRow("a folder, backslash") << "shows\\" << "";
    QTest::newRow("NUL cuts no name short") << QStringLiteral("a") + QChar(0) + QStringLiteral("b.zevo") << "";
    QTest::newRow("control character") << "a\tb.png" << "";
    QTest::newRow("delete character") << QStringLiteral("a\x7f.png") << "";
    QTest::newRow("empty") << "   " << "";
    // Qt's name for a built-in resource is a plain name here.
    QTest::newRow("a name starting with a colon") << ":x.zevo" << "/base/:x.zevo";
    QTest::newRow("a resource's name") << ":/snap.png" << "/base/:/snap.png";
}

void FilesTest::userFilePaths()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(files::userFilePath(text, QStringLiteral("/base")), path);
}

void FilesTest::programFiles_data()
{
    // Paths below the test's home.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("own");
    QTest::newRow("a download") << "cache/ZEVO/ZEVO/title-pictures/deck.fodp" << true;
    QTest::newRow("the cache folder") << "cache/ZEVO/ZEVO" << true;
    QTest::newRow("the last production") << "data/ZEVO/ZEVO/LastPreset.zevo" << true;
    QTest::newRow("a file that is not there yet") << "data/ZEVO/ZEVO/secrets/none" << true;
    QTest::newRow("the settings file") << "config/ZEVO/ZEVO.conf" << true;
    QTest::newRow("climbing back in") << "media/../cache/ZEVO/ZEVO/title-pictures/deck.fodp" << true;
    QTest::newRow("a link to a download") << "media/deck.pptx" << true;
    QTest::newRow("through a linked folder") << "media/shelf/title-pictures/deck.fodp" << true;
    QTest::newRow("a missing file in a linked folder") << "media/shelf/other.fodp" << true;
    QTest::newRow("climbing out of where a link led") << "media/shelf/../ZEVO/title-pictures/deck.fodp" << true;
    QTest::newRow("climbing out of a link to a missing file") << "media/shelf/../ZEVO/none/x" << true;
    QTest::newRow("a link inside, to media") << "data/ZEVO/ZEVO/clip.mp4" << true;
    QTest::newRow("media") << "media/clip.mp4" << false;
    QTest::newRow("a missing media file") << "media/none.mp4" << false;
    QTest::newRow("a name that only begins alike") << "cache/ZEVO/ZEVO-other/x.png" << false;
    QTest::newRow("another program's settings beside") << "config/ZEVO/Other.conf" << false;
    QTest::newRow("the folder above") << "cache/ZEVO" << false;
    QTest::newRow("empty") << "" << false;
}

void FilesTest::programFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, own);
    QCOMPARE(files::isProgramFile(path.isEmpty() ? path : home_.filePath(path)), own);
}

void FilesTest::writesWholeFilesOrNothing()
{
    const QString path = dir_.filePath(QStringLiteral("written.bin"));
    QVERIFY(files::writeAtomic(path, QByteArray(6000, 'a')));
    QByteArray back;
    QVERIFY(files::readRegular(path, 10000, &back));
    QCOMPARE(back, QByteArray(6000, 'a'));

    // A write that cannot be completed (here: past the process's file size
    // limit) leaves the earlier file as it was and no temporary file behind.
    QString error;
    {
        tolv::testing::FileSizeLimit limit(1000);
        QVERIFY(!files::writeAtomic(path, QByteArray(6000, 'b'), &error));
    }
    QCOMPARE(error, QStringLiteral("File too large"));
    QVERIFY(files::readRegular(path, 10000, &back));
    QCOMPARE(back, QByteArray(6000, 'a'));
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("written.bin*")}, QDir::Files),
             QStringList{QStringLiteral("written.bin")});

    // A folder that does not exist: the system's reason.
    QVERIFY(!files::writeAtomic(dir_.filePath(QStringLiteral("none/x.bin")), "x", &error));
    QCOMPARE(error, QStringLiteral("No such file or directory"));
}

// A name that is a symbolic link is written through: the file it leads to
// gets the bytes (its temporary file in that file's folder, so another
// volume's folder works too), and the link stays. Links are followed link
// after link; a relative one is read in its own folder.
void FilesTest::writesThroughLinks_data()
{
    QTest::addColumn<QString>("target"); // the file the link chain ends in, in the scratch folder
    QTest::addColumn<QStringList>("links"); // "name>points-to", made in order
    QTest::addColumn<QString>("written");   // the name written
    QTest::addColumn<bool>("existing");     // the target exists before the write
    QTest::newRow("a relative link to a file in a sub-folder")
        << "real/show.zevo" << QStringList{"link.zevo>real/show.zevo"} << "link.zevo" << true;
    QTest::newRow("a link to a file that is not there yet")
        << "real/new.zevo" << QStringList{"new.zevo>real/new.zevo"} << "new.zevo" << false;
    QTest::newRow("a link climbing out of a linked folder")
        << "real/show.zevo" << QStringList{"shows>real", "up.zevo>shows/../real/show.zevo"} << "up.zevo" << true;
    QTest::newRow("a link to a link") << "real/show.zevo"
                                      << QStringList{"inner/one.zevo>../real/show.zevo", "two.zevo>inner/one.zevo"}
                                      << "two.zevo" << true;
    QTest::newRow("an absolute link") << "real/show.zevo" << QStringList{"abs.zevo>@real/show.zevo"} << "abs.zevo"
                                      << true;
}

void FilesTest::writesThroughLinks()
{
    QFETCH(QString, target);
    QFETCH(QStringList, links);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QDir root(scratch.path());
    QVERIFY(root.mkpath(QStringLiteral("real")));
    QVERIFY(root.mkpath(QStringLiteral("inner")));
    if (existing)
        QVERIFY(files::writeAtomic(root.filePath(target), "old"));
    for (const QString& link : links) {
        QString to = link.section(QLatin1Char('>'), 1);
        if (to.startsWith(QLatin1Char('@')))
            to = root.filePath(to.mid(1));
        QCOMPARE(::symlink(QFile::encodeName(to).constData(),
                           QFile::encodeName(root.filePath(link.section(QLatin1Char('>'), 0, 0))).constData()),
                 0);
    }

    QString error;
    QVERIFY2(files::writeAtomic(root.filePath(written), "new production", &error), qPrintable(error));
    QVERIFY(QFileInfo(root.filePath(written)).isSymLink());
    QByteArray back;
    QVERIFY(files::readRegular(root.filePath(target), 1000, &back));
    QCOMPARE(back, QByteArray("new production"));
    QVERIFY(!QFileInfo(root.filePath(target)).isSymLink());
    // No temporary file is left beside either name.
    QCOMPARE(root.entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::System), QStringList());
    QCOMPARE(QDir(root.filePath(QStringLiteral("real"))).entryList({QStringLiteral("*.tmp-*")}, QDir::Files),
             QStringList());
}

// A name near the file system's limit (a long title in a generated name)
// is written: the temporary file beside it gets a shorter name of its own.
void FilesTest::longNamesKeepTheirTemporaryWithinTheLimit()
{
    for (const QString& name : {QString(files::kMostNameBytes - 4, QLatin1Char('T')) + QStringLiteral(".png"),
                                QString(83, QChar(0xAC00)) + QStringLiteral(".png")}) {
        QCOMPARE(name.toUtf8().size() <= files::kMostNameBytes, true);
        const QString path = dir_.filePath(name);
        QString error;
        QVERIFY2(files::writeAtomic(path, "picture", &error), qPrintable(error));
        QByteArray back;
        QVERIFY(files::readRegular(path, 100, &back));
        QCOMPARE(back, QByteArray("picture"));
        const QByteArray temporary = files::temporaryBeside(path);
        const QByteArray base = temporary.mid(temporary.lastIndexOf('/') + 1);
        QVERIFY(base.size() <= files::kMostNameBytes);
        // Cut at a character's end: the name reads back as UTF-8 whole.
        QCOMPARE(QString::fromUtf8(base).toUtf8(), base);
    }
}

// On a small disk that fills up, a small write (one that fits every buffer)
// fails with the disk's reason and the earlier file keeps its bytes. The
// disk is a tmpfs mounted in a child process of this test with its own user
// and mount namespaces; where the system allows no such namespace the test
// says so and skips.
void FilesTest::fullDiskKeepsTheEarlierFile()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--full-disk"), dir_.path()});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray out = child.readAllStandardOutput();
    if (child.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("no small disk can be mounted here: ") + QString::fromLocal8Bit(out)));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, out.constData());
    QCOMPARE(out.trimmed(), QByteArray("No space left on device"));
}

namespace {

// The child of fullDiskKeepsTheEarlierFile: mounts a 64 KiB tmpfs under
// folder, writes an earlier file, fills the disk, then writes the file again.
int fullDiskChild(const QString& folder)
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        std::printf("unshare: %s\n", std::strerror(errno));
        return 77;
    }
    const auto writeText = [](const char* file, const QByteArray& text) {
        QFile f(QString::fromLatin1(file));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    writeText("/proc/self/setgroups", "deny");
    writeText("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1");
    writeText("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
    const QString disk = folder + QStringLiteral("/disk");
    QDir().mkpath(disk);
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0) {
        std::printf("mount: %s\n", std::strerror(errno));
        return 77;
    }
    const QString target = disk + QStringLiteral("/a.png");
    if (!files::writeAtomic(target, QByteArray(6000, 'a')))
        return 2;
    // Fill what is left.
    QFile filler(disk + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return 3;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QString error;
    if (files::writeAtomic(target, QByteArray(300, 'b'), &error))
        return 4;
    QByteArray back;
    if (!files::readRegular(target, 10000, &back) || back != QByteArray(6000, 'a'))
        return 5;
    std::printf("%s\n", qPrintable(error));
    return 0;
}

} // namespace

void FilesTest::builtinFiles()
{
    // One stored as it is is answered where it lies, without a copy.
    const QResource plain(QStringLiteral(":/builtin/plain.txt"));
    QCOMPARE(plain.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray bytes = files::builtinFile(QStringLiteral(":/builtin/plain.txt"));
    QCOMPARE(bytes, QByteArray("stored as it is ").repeated(64));
    QCOMPARE(static_cast<const void*>(bytes.constData()), static_cast<const void*>(plain.data()));
    // A compressed one is uncompressed.
    QVERIFY(QResource(QStringLiteral(":/builtin/packed.txt")).compressionAlgorithm() != QResource::NoCompression);
    QCOMPARE(files::builtinFile(QStringLiteral(":/builtin/packed.txt")), QByteArray("stored compressed ").repeated(4096));
    // None.
    QVERIFY(files::builtinFile(QStringLiteral(":/builtin/none.txt")).isEmpty());
    QVERIFY(files::builtinFile(QStringLiteral(":/builtin")).isEmpty());
}

int main(int argc, char** argv)
{
    // The child makes its namespaces before anything could start a thread.
    if (argc == 3 && qstrcmp(argv[1], "--full-disk") == 0)
        return fullDiskChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    FilesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_files.moc"
