// The extras' shared rules: the text of data-bound title fields in each data
// format type, Mix lists, IP addresses and the choice of the production alert.
#include "engine/model/titles/titletext.h"
#include "extras/alerts.h"
#include "extras/dataformat.h"
#include "extras/extrashelpers.h"

#include <QLocale>
#include <QTest>

using namespace tolv;

class ExtrasHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void dataFormats_data();
    void dataFormats();
    void dataFormatsFollowTheLocale_data();
    void dataFormatsFollowTheLocale();
    void dataFormatTypes();
    void mixLists_data();
    void mixLists();
    void ipAddresses_data();
    void ipAddresses();
    void alertIsKeptWhileItLasts_data();
    void alertIsKeptWhileItLasts();
    void alertTexts();
};

void ExtrasHelpersTest::dataFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    // The worked examples of the Number type.
    const QString n = QStringLiteral("Number");
    QTest::newRow("N2 groups") << "{0:N2}" << n << "1234.5" << "1,234.50";
    QTest::newRow("F0") << "{0:F0}" << n << "2.25" << "2";
    QTest::newRow("P1") << "{0:P1}" << n << "0.256" << "25.6 %";
    QTest::newRow("D4 negative") << "{0:D4}" << n << "-42" << "-0042";
    QTest::newRow("X") << "{0:X}" << n << "255" << "FF";
    QTest::newRow("x4") << "{0:x4}" << n << "255" << "00ff";
    QTest::newRow("E2") << "{0:E2}" << n << "1234.5" << "1.23E+003";
    QTest::newRow("e default precision") << "{0:e}" << n << "0.5" << "5.000000e-001";
    QTest::newRow("custom grouped, fraction kept") << "{0:#,##0.##}" << n << "1234.5" << "1,234.5";
    QTest::newRow("custom grouped, no fraction") << "{0:#,##0.##}" << n << "1234" << "1,234";
    QTest::newRow("custom percent") << "{0:0.00%}" << n << "0.1234" << "12.34%";
    QTest::newRow("custom without integer zero") << "{0:#.##}" << n << "0.5" << ".5";
    QTest::newRow("custom nothing left") << "{0:#}" << n << "0.4" << "0";
    QTest::newRow("custom negative zero") << "{0:0.00}" << n << "-0.001" << "0.00";
    QTest::newRow("custom with text around") << "Score {0:00} pts" << n << "7" << "Score 07 pts";
    QTest::newRow("custom without digits") << "{0:abc}" << n << "5" << "abc";
    QTest::newRow("general") << "{0}" << n << "2.50" << "2.5";
    QTest::newRow("not a number") << "{0:N2}" << n << "n/a" << "n/a";
    QTest::newRow("other braces stay") << "Value {0} of {1}" << n << "3" << "Value 3 of {1}";
    QTest::newRow("text") << "{0} items" << "Text" << "12" << "12 items";

    // More of the Number type.
    QTest::newRow("D rounds halves away") << "{0:D}" << n << "-2.5" << "-3";
    QTest::newRow("x rounds") << "{0:x}" << n << "3.5" << "4";
    QTest::newRow("X negative") << "{0:X}" << n << "-255" << "-FF";
    QTest::newRow("G3") << "{0:G3}" << n << "1234.5" << "1.23e+03";
    QTest::newRow("N0 negative") << "{0:N0}" << n << "-1234567" << "-1,234,567";
    QTest::newRow("custom prefix and minimum fraction") << "{0:$#,##0.0#}" << n << "1234" << "$1,234.0";
    QTest::newRow("three digits are a custom pattern") << "{0:F123}" << n << "5" << "F123";
    QTest::newRow("value read trimmed, shown as given") << "[{0:N2}]" << n << " x " << "[ x ]";
    QTest::newRow("two placeholders") << "{0:F1} / {0:D3}" << n << " 7 " << "7.0 / 007";
    QTest::newRow("empty format") << "" << n << "2.50" << "2.5";

    // The type word.
    QTest::newRow("number in capitals") << "{0:N2}" << "NUMBER" << "1234.5" << "1,234.50";
    QTest::newRow("type with blanks") << "{0:N2}" << " number " << "1234.5" << "1,234.50";
    QTest::newRow("a word is shown as given") << "{0:N2} x" << "Fancy" << "1234.5" << "1234.5 x";
    const QString autoShown = titletext::applyDataFormat(QStringLiteral("{0:N2}"), QStringLiteral("1234.5"));
    QTest::newRow("auto in lower case") << "{0:N2}" << "auto" << "1234.5" << autoShown;
    QTest::newRow("empty type is auto") << "{0:N2}" << "" << "1234.5" << autoShown;

    // Milliseconds.
    const QString ms = QStringLiteral("Milliseconds");
    QTest::newRow("ms default pattern") << "{0}" << ms << "90500" << "00:01:30";
    QTest::newRow("ms escaped colon") << "{0:mm\\:ss}" << ms << "90500" << "01:30";
    QTest::newRow("ms fraction, rounded") << "{0:mm:ss.f}" << ms << "90500.4" << "01:30.5";
    QTest::newRow("ms hh reads as hours") << "{0:hh:mm}" << ms << "3720000" << "01:02";
    QTest::newRow("ms minutes beyond the hour") << "{0:mm}" << ms << "3725000" << "62";
    QTest::newRow("ms not a number") << "{0:mm:ss}" << ms << "soon" << "soon";

    // DateTime.
    const QString dt = QStringLiteral("DateTime");
    QTest::newRow("date through the pattern") << "{0:yyyy}" << dt << "2024-03-05" << "2024";
    QTest::newRow("seventh pattern") << "{0:yyyy-MM-dd HH:mm}" << dt << "31/12/2024 23:59" << "2024-12-31 23:59";
    QTest::newRow("ISO with milliseconds") << "{0:HH:mm:ss.fff}" << dt << "2024-03-05T10:20:30.250" << "10:20:30.250";
    QTest::newRow("RFC 2822") << "{0:yyyy-MM-dd}" << dt << "Tue, 05 Mar 2024 10:20:30 +0000" << "2024-03-05";
    QTest::newRow("twelve-hour clock") << "{0:HH:mm}" << dt << "3/5/2024 2:30 PM" << "14:30";
    QTest::newRow("time alone") << "{0:HH:mm}" << dt << " 23:59 " << "23:59";
    QTest::newRow("date alone at midnight") << "{0:HH:mm}" << dt << "2024/03/05" << "00:00";
    QTest::newRow("a word") << "{0:yyyy}" << dt << "tomorrow" << "tomorrow";
}

void ExtrasHelpersTest::dataFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(extras::formatDataValue(format, type, value), shown);
}

void ExtrasHelpersTest::dataFormatsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // empty: the locale's own form, see below

    QTest::newRow("currency") << "en_US" << "{0:C}" << "Number" << "1234.5" << "$1,234.50";
    QTest::newRow("currency precision") << "en_US" << "{0:C1}" << "Number" << "3.14" << "$3.1";
    // A number in the locale's notation, read after the C notation failed.
    QTest::newRow("decimal comma") << "de_DE" << "{0:F1}" << "Number" << "1234,5" << "1234.5";
    QTest::newRow("N stays locale-independent") << "de_DE" << "{0:N1}" << "Number" << "1234.5" << "1,234.5";
    QTest::newRow("short date and time") << "en_US" << "{0}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("G") << "ko_KR" << "{0:G}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("short date") << "en_US" << "{0:d}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("long date") << "ko_KR" << "{0:D}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("short time") << "en_US" << "{0:t}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("long time") << "en_US" << "{0:T}" << "DateTime" << "2024-03-05 14:30:00" << "";
    QTest::newRow("names through the pattern") << "ko_KR" << "{0:dddd}" << "DateTime" << "2024-03-05" << "화요일";
}

void ExtrasHelpersTest::dataFormatsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const QLocale named(locale);
    QLocale::setDefault(named);
    if (shown.isEmpty()) {
        // The one-letter forms are the locale's own short and long forms.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 30));
        const QString spec = format.mid(3, format.size() - 4);
        if (spec.isEmpty() || spec == QLatin1String("G"))
            shown = named.toString(at, QLocale::ShortFormat);
        else if (spec == QLatin1String("d") || spec == QLatin1String("D"))
            shown = named.toString(at.date(), spec == QLatin1String("d") ? QLocale::ShortFormat : QLocale::LongFormat);
        else
            shown = named.toString(at.time(), spec == QLatin1String("t") ? QLocale::ShortFormat : QLocale::LongFormat);
    }
    QCOMPARE(extras::formatDataValue(format, type, value), shown);
}

void ExtrasHelpersTest::dataFormatTypes()
{
    QCOMPARE(extras::dataFormatTypes(), QStringList({"Text", "Number", "Milliseconds", "DateTime"}));
}

void ExtrasHelpersTest::mixLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("mask");
    QTest::newRow("empty part dropped") << "0,,1" << true << 3u;
    QTest::newRow("blank-padded") << " 2 " << true << 4u;
    QTest::newRow("main and the last Mix") << "0,15" << true << 0x8001u;
    QTest::newRow("repeated") << "3,3" << true << 8u;
    QTest::newRow("sign") << "+1" << true << 2u;
    QTest::newRow("16") << "16" << false << 0u;
    QTest::newRow("-1") << "-1" << false << 0u;
    QTest::newRow("letter") << "a" << false << 0u;
    QTest::newRow("one bad part fails all") << "1,x" << false << 0u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("commas only") << ",," << false << 0u;
    QTest::newRow("beyond 32 bits") << "4294967297" << false << 0u;
}

void ExtrasHelpersTest::mixLists()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, mask);
    quint32 got = 0xdeadu;
    QString error;
    QCOMPARE(extras::parseMixList(text, &got, &error), ok);
    if (ok) {
        QCOMPARE(got, mask);
        QVERIFY(error.isEmpty());
    } else {
        QCOMPARE(got, 0xdeadu);
        QCOMPARE(error, QStringLiteral("Mix must be 0 (main) or Mix input numbers 1-15, e.g. 0,1."));
        QVERIFY(!extras::parseMixList(text, &got, nullptr));
    }
}

void ExtrasHelpersTest::ipAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("address");
    QTest::newRow("IPv4") << "192.168.1.255" << true;
    QTest::newRow("blank-padded") << " 10.0.0.1 " << true;
    QTest::newRow("any") << "0.0.0.0" << true;
    QTest::newRow("above 255") << "256.1.1.1" << false;
    QTest::newRow("three numbers") << "1.2.3" << false;
    QTest::newRow("with a port") << "1.2.3.4:80" << false;
    QTest::newRow("five numbers") << "1.2.3.4.5" << false;
    QTest::newRow("four digits") << "1.2.3.0255" << false;
    QTest::newRow("other digits") << QString::fromUtf8("١.2.3.4") << false;
    QTest::newRow("lone colon") << ":" << false;
    QTest::newRow("loopback v6") << "::1" << true;
    QTest::newRow("link-local") << "fe80::1" << true;
    QTest::newRow("groups are not counted") << "1:2:3:4:5:6:7:8:9" << true;
    QTest::newRow("one colon") << "1:2" << false;
    QTest::newRow("scope") << "fe80::1%eth0" << false;
    QTest::newRow("name") << "eth0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
}

void ExtrasHelpersTest::ipAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, address);
    QCOMPARE(extras::isIpAddress(text), address);
}

void ExtrasHelpersTest::alertIsKeptWhileItLasts_data()
{
    // The switches and states: volume alert, volume low, fade alert, fade to
    // black, recording alert, recording; then the alert on show and the pick.
    QTest::addColumn<QList<bool>>("conditions");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("picked");
    QTest::newRow("all active, not recording kept") << QList<bool>{1, 1, 1, 1, 1, 0} << 3 << 3;
    QTest::newRow("all active, none on show") << QList<bool>{1, 1, 1, 1, 1, 0} << 0 << 1;
    QTest::newRow("fade kept when the volume drops") << QList<bool>{1, 1, 1, 1, 0, 0} << 2 << 2;
    QTest::newRow("fade over, the volume next") << QList<bool>{1, 1, 1, 0, 0, 0} << 2 << 1;
    QTest::newRow("alert switched off") << QList<bool>{0, 1, 0, 1, 1, 1} << 1 << 0;
    QTest::newRow("recording") << QList<bool>{0, 0, 0, 0, 1, 0} << 0 << 3;
    QTest::newRow("unknown kind on show") << QList<bool>{0, 0, 1, 1, 0, 0} << 7 << 2;
    QTest::newRow("nothing") << QList<bool>{1, 0, 1, 0, 1, 1} << 1 << 0;
}

void ExtrasHelpersTest::alertIsKeptWhileItLasts()
{
    QFETCH(QList<bool>, conditions);
    QFETCH(int, current);
    QFETCH(int, picked);
    QCOMPARE(extras::pickAlert(conditions[0], conditions[1], conditions[2], conditions[3], conditions[4], conditions[5],
                               current),
             picked);
}

void ExtrasHelpersTest::alertTexts()
{
    QVERIFY(extras::alertText(0).isEmpty());
    QVERIFY(extras::alertText(7).isEmpty());
    QCOMPARE(extras::alertText(1), QStringLiteral("볼륨 낮음"));
    QCOMPARE(extras::alertText(2), QStringLiteral("페이드 투 블랙"));
    QCOMPARE(extras::alertText(3), QStringLiteral("녹화 안 함"));
}

QTEST_GUILESS_MAIN(ExtrasHelpersTest)
#include "tst_extrashelpers.moc"
