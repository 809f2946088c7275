// The production news defaults at start-up: without a defaults file the
// built-in defaults hold; a file this build cannot read is refused with a
// message rather than taken as read.
#include "news/startup_news.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tolv;

class NewsDefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void withoutAFileTheBuiltInDefaultsHold();
    void aFileIsNotTakenAsRead();
};

void NewsDefaultsTest::withoutAFileTheBuiltInDefaultsHold()
{
    QFile::remove(news::defaultsPath());
    news::ProductionNews loaded;
    loaded.themeId = QStringLiteral("something else");
    QString error;
    QVERIFY(news::loadDefaults(&loaded, &error));
    QCOMPARE(loaded, news::ProductionNews());
}

void NewsDefaultsTest::aFileIsNotTakenAsRead()
{
    const QString path = news::defaultsPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"theme": {"id": "zevo.red"}})");
    file.close();
    news::ProductionNews loaded;
    QString error;
    QVERIFY(!news::loadDefaults(&loaded, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(loaded, news::ProductionNews());
    QVERIFY(QFile::remove(path));
}

QTEST_GUILESS_MAIN(NewsDefaultsTest)
#include "tst_newsdefaults.moc"
