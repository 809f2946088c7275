#include "i18n/fonts.h"
#include "i18n/languages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtCore/QProcess>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRawFont>
#include <QtTest/QtTest>

#include <malloc.h>

using namespace tolv;

namespace {

// "Noto Sans KR" already known to the font database before the first call:
// nothing more is registered.
int runPreinstalledChild(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoSansKR-Regular.otf"));
    if (id != 0)
        return 2;
    if (!fonts::ensureBundled())
        return 3;
    // A face registered after ours would have id 1.
    if (!QFontDatabase::applicationFontFamilies(1).isEmpty())
        return 4;
    const int next = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/NotoSansKR-Bold.otf"));
    return next == 1 ? 0 : 5;
}

// The Windows-platform (3) records of a font's naming table, UTF-16BE, keyed
// by language and name id: (language << 16) | id.
QMap<quint32, QString> windowsNames(const QByteArray &name)
{
    QMap<quint32, QString> names;
    const auto at = [&](qsizetype offset) { return qFromBigEndian<quint16>(name.constData() + offset); };
    if (name.size() < 6)
        return names;
    const qsizetype storage = at(4);
    for (qsizetype i = 0, count = at(2); i < count && 6 + (i + 1) * 12 <= name.size(); ++i) {
        const qsizetype r = 6 + i * 12;
        const qsizetype length = at(r + 8);
        const qsizetype offset = storage + at(r + 10);
        if (at(r) != 3 || offset + length > name.size())
            continue;
        QString text;
        for (qsizetype k = 0; k + 1 < length; k += 2)
            text.append(QChar(at(offset + k)));
        names.insert(quint32(at(r + 4)) << 16 | at(r + 6), text);
    }
    return names;
}

} // namespace

class TstFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!QFontDatabase::families().contains(fonts::notoFamily()));
    }

    void resourcesAreCompiledIn()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/fonts/NotoSansKR-Regular.otf")));
        QVERIFY(QFile::exists(QStringLiteral(":/fonts/NotoSansKR-Bold.otf")));
        QFile licence(QStringLiteral(":/fonts/NotoSansKR-OFL.txt"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        QVERIFY(licence.readAll().contains("SIL OPEN FONT LICENSE Version 1.1"));
    }

    void registersTheFamily()
    {
        QVERIFY(fonts::ensureBundled());
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Noto Sans KR")));
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Noto Sans KR"));
        QVERIFY2(styles.contains(QStringLiteral("Regular")), qPrintable(styles.join(',')));
        QVERIFY2(styles.contains(QStringLiteral("Bold")), qPrintable(styles.join(',')));
        if (QFile::exists(QStringLiteral(":/fonts/NotoSansKR-Medium.otf")))
            QVERIFY2(styles.contains(QStringLiteral("Medium")), qPrintable(styles.join(',')));
        QVERIFY(fonts::ensureBundled()); // the cached answer
    }

    // Each face is the collection's Korean one, and no name of the collection's
    // family is left, in either of its PostScript spellings.
    void facesAreRenamed()
    {
        for (const QString weight : {"Regular", "Medium", "Bold"}) {
            QFile file(QStringLiteral(":/fonts/NotoSansKR-%1.otf").arg(weight));
            if (weight == "Medium" && !file.exists())
                continue;
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QRawFont raw(file.readAll(), 12);
            QVERIFY(raw.isValid());
            const QMap<quint32, QString> names = windowsNames(raw.fontTable("name"));
            for (const QString &text : names)
                QVERIFY2(!text.contains(QLatin1String("CJK")), qPrintable(text));
            QCOMPARE(names.value(1033u << 16 | 1), QStringLiteral("Noto Sans KR"));
            QCOMPARE(names.value(1042u << 16 | 1), QStringLiteral("Noto Sans KR")); // the Korean face
            QCOMPARE(names.value(1033u << 16 | 6), QStringLiteral("NotoSansKR-") + weight);
        }
    }

    // The family resolves to the built-in faces, covers Hangul and Latin and
    // paints Korean text.
    void rendersKorean()
    {
        QVERIFY(fonts::ensureBundled());
        QFont font(fonts::notoFamily(), 32);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Noto Sans KR"));
        const QRawFont raw = QRawFont::fromFont(font);
        QVERIFY(raw.isValid());
        QVERIFY(raw.supportsCharacter(QChar(0xD55C))); // 한
        QVERIFY(raw.supportsCharacter(QLatin1Char('A')));
        font.setBold(true);
        QCOMPARE(QRawFont::fromFont(font).style(), QFont::StyleNormal);
        QVERIFY(QRawFont::fromFont(font).weight() >= QFont::Bold);

        QImage image(200, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(QFont(fonts::notoFamily(), 32));
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("한국어"));
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        QVERIFY(dark > 300);
    }

    // Qt's FreeType faces belong to a thread: a thread that first draws with
    // the built-in family makes faces of its own, while it holds the font
    // database's lock that the GUI thread needs for any text. They read the
    // registered bytes in place; a copy of a face (about 16 MB each) in every
    // such thread is what held the lock for tens of milliseconds.
    void aNewThreadsFacesCopyNoFontFile()
    {
        QVERIFY(fonts::ensureBundled());
        qint64 grownBytes = -1;
        double firstTextMs = -1.0;
        QThread *worker = QThread::create([&] {
            const auto heapBytes = [] {
                const struct mallinfo2 info = mallinfo2();
                return qint64(info.uordblks + info.hblkhd);
            };
            const qint64 before = heapBytes();
            QElapsedTimer timer;
            timer.start();
            QImage image(400, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            for (const bool bold : {false, true}) {
                QFont font(fonts::notoFamily(), 28);
                font.setBold(bold);
                painter.setFont(font);
                painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("한국어 Title"));
            }
            painter.end();
            firstTextMs = double(timer.nsecsElapsed()) / 1e6;
            // Measured while the thread, and with it its faces, still lives.
            grownBytes = heapBytes() - before;
        });
        worker->start();
        QVERIFY(worker->wait(30000));
        delete worker;
        qInfo("a new thread's first text in two built-in faces: %.1f ms, heap +%lld KB", firstTextMs,
              grownBytes / 1024);
        QVERIFY(grownBytes >= 0);
        // Under half of one face's bytes.
        QVERIFY2(grownBytes < 8 * 1024 * 1024, qPrintable(QString::number(grownBytes)));
    }

    void uiFamilies_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        const QStringList kr{"Apple SD Gothic Neo"};
        const QStringList ja{"Hiragino Sans", "Hiragino Kaku Gothic ProN"};
        const QStringList zh{"PingFang SC", "Hiragino Sans GB"};
        const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        for (const char *code : {"ko", "en", "de", "fr", "es"})
            QTest::newRow(code) << code << QStringList{"Noto Sans KR"} + kr + ja + zh;
        QTest::newRow("ja") << "ja" << QStringList{system} + ja + kr + zh;
        QTest::newRow("zh_CN") << "zh_CN" << QStringList{system} + zh + kr + ja;
    }
    void uiFamilies()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        i18n::install(code);
        QCOMPARE(fonts::uiFamilies(), expected);
    }

    void monospaceFamilies()
    {
        i18n::install(QStringLiteral("ko"));
        QCOMPARE(fonts::monospaceFamilies(),
                 (QStringList{"Menlo", "Noto Sans KR"} + i18n::cjkFallbackFamilies()));
        i18n::install(QStringLiteral("ja"));
        QCOMPARE(fonts::monospaceFamilies(QStringLiteral("DejaVu Sans Mono")),
                 (QStringList{"DejaVu Sans Mono"} + i18n::cjkFallbackFamilies()));
    }

    void alreadyInstalledFamilyIsNotRegisteredAgain()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--preinstalled")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    // The test sees none of the machine's fonts: fontconfig reads a
    // configuration of its own that names one empty folder, so a family
    // installed system-wide can neither stand in for the built-in faces nor
    // hide them. The child process of the last test inherits it.
    QTemporaryDir fontHome;
    if (!fontHome.isValid())
        return 1;
    QDir(fontHome.path()).mkpath(QStringLiteral("fonts"));
    QFile config(fontHome.filePath(QStringLiteral("fonts.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>")
                     .arg(fontHome.filePath(QStringLiteral("fonts")), fontHome.filePath(QStringLiteral("cache")))
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));

    if (argc > 1 && qstrcmp(argv[1], "--preinstalled") == 0)
        return runPreinstalledChild(argc, argv);
    QGuiApplication app(argc, argv);
    TstFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"
