// The text formats of title fields: spans of milliseconds, dates through a
// pattern and cell values through a data format.
#include "engine/model/titledata.h"

#include <QLocale>
#include <QTest>

using namespace tolv;

class TitleDataTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after each test function and each data row, also when a comparison failed
    // and returned early, so the Korean locale cannot leak into a later test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void spans_data();
    void spans();
    void dataFormats_data();
    void dataFormats();
    void datesTakeTheLocalesNames();
};

void TitleDataTest::spans_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes and seconds") << qint64(90500) << "mm:ss" << "01:30";
    // Without hours or minutes in the pattern the seconds hold the whole span: 90500 ms is 90 and
    // not 30.
    QTest::newRow("seconds alone") << qint64(90500) << "ss" << "90";
    QTest::newRow("hours unpadded") << qint64(90500) << "H:mm:ss" << "0:01:30";
    QTest::newRow("tenths") << qint64(90500) << "mm:ss.f" << "01:30.5";
    // 3725 seconds are 62 full minutes; no hour letter is there to take 60 of them.
    QTest::newRow("minutes beyond the hour") << qint64(3725000) << "mm" << "62";
    QTest::newRow("hours of two digits") << qint64(3725000) << "HH:mm:ss" << "01:02:05";
    // Nine letters are held at seven digits: 234 followed by four zeros.
    QTest::newRow("seven fraction digits at most") << qint64(1234) << "s.FFFFFFFFF" << "1.2340000";
    QTest::newRow("escaped letter") << qint64(5000) << "s\\s" << "5s";
    QTest::newRow("other text copied") << qint64(65000) << "m' / 's" << "1' / '5";
    QTest::newRow("negative") << qint64(-1500) << "s.ff" << "-1.50";
    QTest::newRow("empty, negative") << qint64(-1) << "" << "-";
    // This magnitude does not fit a signed 64-bit number. 9223372036854775808 ms divided by
    // 3600000 gives the hours shown.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "H" << "-2562047788015";
}

void TitleDataTest::spans()
{
    QFETCH(qint64, ms);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(titletext::formatSpan(ms, pattern), text);
}

void TitleDataTest::dataFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "{0}" << "abc" << "abc";
    QTest::newRow("empty format") << "" << "abc" << "abc";
    QTest::newRow("text around, other braces") << "Now {0} of {1}" << "3" << "Now 3 of {1}";
    // "{0:}" has an empty spec and counts as the same token as "{0}".
    QTest::newRow("twice") << "{0}-{0:}" << "x" << "x-x";
    // The inserted value is not searched again, so its own "{0}" stays, and its backslash is no
    // group reference.
    QTest::newRow("value with backslashes and tokens") << "[{0}]" << "\\1 {0}" << "[\\1 {0}]";
}

void TitleDataTest::dataFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(titletext::applyDataFormat(format, value), text);
}

void TitleDataTest::datesTakeTheLocalesNames()
{
    const QDateTime at(QDate(2026, 12, 16), QTime(9, 5, 7, 250));
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // The weekday comes from the default locale, while the Korean letters in the pattern are
    // copied as they stand.
    QCOMPARE(titletext::formatDateTime(QStringLiteral("yyyy년 M월 d일 dddd"), at), QStringLiteral("2026년 12월 16일 수요일"));
    QCOMPARE(titletext::formatDateTime(QStringLiteral("HH:mm:ss"), at), QStringLiteral("09:05:07"));
}

QTEST_GUILESS_MAIN(TitleDataTest)
#include "tst_titledata.moc"
