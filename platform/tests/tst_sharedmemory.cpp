#include "platform/sharedblock.h"

#include <QtTest/QtTest>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolv::platform;

namespace {

int g_serial = 0;

QString uniqueName()
{
    return QStringLiteral("zevo-test-%1-%2").arg(::getpid()).arg(++g_serial);
}

QByteArray posixName(const QString &name)
{
    return '/' + name.toUtf8();
}

bool exists(const QString &name)
{
    const int fd = ::shm_open(posixName(name).constData(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A block made by "someone else": created, sized and left behind.
void makeForeign(const QString &name, off_t size, const char *fill)
{
    const int fd = ::shm_open(posixName(name).constData(), O_CREAT | O_EXCL | O_RDWR, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, size), 0);
    if (fill)
        QCOMPARE(::pwrite(fd, fill, std::strlen(fill), 0), ssize_t(std::strlen(fill)));
    ::close(fd);
}

qint64 foreignSize(const QString &name)
{
    const int fd = ::shm_open(posixName(name).constData(), O_RDONLY, 0);
    if (fd < 0)
        return -1;
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    return st.st_size;
}

} // namespace

class TstSharedMemory : public QObject
{
    Q_OBJECT

private slots:
    // A fresh name: owner-only, exactly the size asked for, visible under
    // /dev/shm, readable by name, and gone when the creator goes.
    void createOpenAndRemove()
    {
        const QString name = uniqueName();
        QString error;
        auto writer = createSharedBlock(name, 4096, &error);
        QVERIFY2(writer, qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(writer->size(), qint64(4096));
        QVERIFY(writer->writableData());
        QCOMPARE(writer->writableData(), writer->data());

        struct stat st {};
        QCOMPARE(::stat(QByteArray("/dev/shm/" + name.toUtf8()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(qint64(st.st_size), qint64(4096));
        QCOMPARE(st.st_uid, ::geteuid());

        std::memcpy(writer->writableData(), "frame 1", 8);

        {
            auto reader = openSharedBlock(name);
            QVERIFY(reader);
            QCOMPARE(reader->size(), qint64(4096));
            QVERIFY(!reader->writableData());
            QCOMPARE(QByteArray(static_cast<const char *>(reader->data())), QByteArray("frame 1"));
            // The memory is shared, not copied.
            std::memcpy(writer->writableData(), "frame 2", 8);
            QCOMPARE(QByteArray(static_cast<const char *>(reader->data())), QByteArray("frame 2"));
        }
        QVERIFY(exists(name)); // a reader never removes the name

        auto laterReader = openSharedBlock(name);
        QVERIFY(laterReader);
        writer.reset();
        QVERIFY(!exists(name));
        QVERIFY(!openSharedBlock(name));
        // A view mapped before the removal stays valid.
        QCOMPARE(QByteArray(static_cast<const char *>(laterReader->data())), QByteArray("frame 2"));
    }

    void umaskDoesNotWidenOrNarrow()
    {
        const mode_t old = ::umask(0277);
        const QString name = uniqueName();
        auto block = createSharedBlock(name, 64);
        ::umask(old);
        QVERIFY(block);
        struct stat st {};
        QCOMPARE(::stat(QByteArray("/dev/shm/" + name.toUtf8()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
    }

    // A larger block left behind by a crashed run is taken over with its
    // whole size, keeps its content and is removed by the new owner.
    void takeOverLargerLeftover()
    {
        const QString name = uniqueName();
        makeForeign(name, 8192, "leftover");
        QString error;
        auto block = createSharedBlock(name, 1000, &error);
        QVERIFY2(block, qPrintable(error));
        QCOMPARE(block->size(), qint64(8192));
        QVERIFY(block->writableData());
        QCOMPARE(QByteArray(static_cast<const char *>(block->data())), QByteArray("leftover"));
        block.reset();
        QVERIFY(!exists(name));
    }

    void equalSizeLeftoverIsTakenOver()
    {
        const QString name = uniqueName();
        makeForeign(name, 1000, nullptr);
        auto block = createSharedBlock(name, 1000);
        QVERIFY(block);
        QCOMPARE(block->size(), qint64(1000));
        block.reset();
        QVERIFY(!exists(name));
    }

    // A smaller existing block belongs to someone else: refused with the
    // message, not resized, not removed.
    void smallerExistingIsRefused()
    {
        const QString name = uniqueName();
        makeForeign(name, 100, "theirs");
        QString error;
        QVERIFY(!createSharedBlock(name, 4096, &error));
        QCOMPARE(error, QStringLiteral("공유 메모리 /%1이(가) 이미 있고 더 작습니다 (다른 실행 중인 인스턴스?)").arg(name));
        QCOMPARE(foreignSize(name), qint64(100));
        auto reader = openSharedBlock(name);
        QVERIFY(reader);
        QCOMPARE(QByteArray(static_cast<const char *>(reader->data())), QByteArray("theirs"));
        reader.reset();
        QCOMPARE(::shm_unlink(posixName(name).constData()), 0);
    }

    void openFailures()
    {
        QVERIFY(!openSharedBlock(uniqueName()));
        const QString empty = uniqueName();
        makeForeign(empty, 0, nullptr);
        QVERIFY(!openSharedBlock(empty));
        QVERIFY(exists(empty));
        ::shm_unlink(posixName(empty).constData());
    }

    // Failures name the step and leave no new name behind.
    void createFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("step");
        QTest::newRow("slash inside the name") << "zevo/test" << qint64(64) << "shm_open: ";
        QTest::newRow("negative size") << uniqueName() << qint64(-1) << "ftruncate: ";
        QTest::newRow("empty block") << uniqueName() << qint64(0) << "mmap: ";
        // Far more than any memory file system holds: the reservation fails
        // instead of a bus error on first write.
        QTest::newRow("beyond memory") << uniqueName() << (qint64(1) << 50) << "";
    }
    void createFailures()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, step);
        QString error;
        QVERIFY(!createSharedBlock(name, size, &error));
        if (step.isEmpty())
            QVERIFY2(error.startsWith(QStringLiteral("posix_fallocate: ")) || error.startsWith(QStringLiteral("ftruncate: ")),
                     qPrintable(error));
        else
            QVERIFY2(error.startsWith(step), qPrintable(error));
        QVERIFY(error.size() > step.size());
        QVERIFY(!exists(name));
    }

    // Without an error pointer the failure is still just null.
    void nullErrorPointer()
    {
        const QString name = uniqueName();
        makeForeign(name, 10, nullptr);
        QVERIFY(!createSharedBlock(name, 20, nullptr));
        ::shm_unlink(posixName(name).constData());
    }
};

QTEST_GUILESS_MAIN(TstSharedMemory)
#include "tst_sharedmemory.moc"
