// Reading files a caller named: only regular files, checked on the file
// opened (a named pipe neither blocks nor reads), sizes capped; and the path
// a function's Value names.
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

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

private:
    QTemporaryDir dir_;
    QString fifo_;
};

void FilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    fifo_ = dir_.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
    QFile file(dir_.filePath(QStringLiteral("small.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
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
}

void FilesTest::userFilePaths()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(files::userFilePath(text, QStringLiteral("/base")), path);
}

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
