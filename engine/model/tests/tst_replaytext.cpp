// The text forms of replay values: timecodes and display times in a pinned
// time zone (one with daylight saving time), frame rates, canonical names,
// camera sources, event ids and speeds.
#include "engine/model/effects.h"
#include "engine/model/replaytext.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <ctime>

using namespace tolv;
using namespace tolv::replay;

namespace {

// Central European time: UTC+1, UTC+2 from the last Sunday of March 02:00
// to the last Sunday of October 03:00.
const char* const kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

// The fields are read as local time, so the result depends on the zone main() sets: 12:00 on 1 May
// 2024 is 10:00 UTC, as summer time applies.
qint64 localMs(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch();
}

// The default locale for one scope.
struct LocaleScope {
    // Filled by QLocale's default constructor with the default locale, which happens before the
    // constructor body replaces it. Each scope puts back what it found, so scopes can nest.
    QLocale before;
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(before); }
};

} // namespace

// Lets the test columns and QFETCH carry the type in a QVariant. The macro has to stand at global
// scope and before the first use as a column type.
Q_DECLARE_METATYPE(ReplayCameraSource)

class ReplayTextTest : public QObject {
    Q_OBJECT

private slots:
    void zonePinned();
    void formatting_data();
    void formatting();
    void parsing_data();
    void parsing();
    void refusedTextKeepsTime();
    void displayTexts();
    void frameRates_data();
    void frameRates();
    void canonicalNames_data();
    void canonicalNames();
    void cameraSources_data();
    void cameraSources();
    void lists();
};

void ReplayTextTest::zonePinned()
{
    // 12:00 UTC in July is 14:00 here, in January 13:00.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch())
                 .toLocalTime()
                 .time()
                 .hour(),
             14);
    // Goes through formatTimecode, which shows that it writes local time and not UTC. The winter
    // date covers the other offset, 12 + 1 = 13.
    QCOMPARE(formatTimecode(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()),
             QStringLiteral("2024-01-01T13:00:00"));
}

// The calls under test run while the table is built; formatting() only compares two finished
// strings.
void ReplayTextTest::formatting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Time 0 is not written as an instant of 1970 but as the first second of year 1, the same text
    // that parsing reads back as 0.
    QTest::newRow("time 0") << formatTimecode(0) << "0001-01-01T00:00:00";
    QTest::newRow("whole second") << formatTimecode(localMs(2024, 5, 6, 23, 59, 58, 0)) << "2024-05-06T23:59:58";
    // Trailing zeros of the fraction are dropped and leading ones kept: 500 ms gives .5 and 120 ms
    // gives .12, but 7 ms gives .007.
    QTest::newRow("500 ms") << formatTimecode(localMs(2024, 5, 1, 12, 0, 0, 500)) << "2024-05-01T12:00:00.5";
    QTest::newRow("100 ms") << formatTimecode(localMs(2024, 5, 6, 1, 2, 3, 100)) << "2024-05-06T01:02:03.1";
    QTest::newRow("120 ms") << formatTimecode(localMs(2024, 5, 6, 1, 2, 3, 120)) << "2024-05-06T01:02:03.12";
    QTest::newRow("7 ms") << formatTimecode(localMs(2024, 5, 6, 1, 2, 3, 7)) << "2024-05-06T01:02:03.007";
    QTest::newRow("winter") << formatTimecode(localMs(2024, 12, 24, 18, 0, 0, 0)) << "2024-12-24T18:00:00";
    QTest::newRow("id digits 3") << eventIdText(42, 3) << "042";
    QTest::newRow("id digits 4") << eventIdText(42, 4) << "0042";
    // A width of 5 gives four digits, just as 4 does: 7 becomes 0007. The width is a minimum, so
    // 12345 keeps its five digits at width 3.
    QTest::newRow("id digits other") << eventIdText(7, 5) << "0007";
    QTest::newRow("long id") << eventIdText(12345, 3) << "12345";
    // A negative id is written like id 0, without a sign.
    QTest::newRow("negative id") << eventIdText(-7, 4) << "0000";
    // A negative speed means no speed and gives dashes, while 0 is a real speed. Others become
    // whole percents: 1/3 is 33.33 and shows as 33%.
    QTest::newRow("speed none") << speedText(-1.0) << "--";
    QTest::newRow("speed 0") << speedText(0.0) << "0%";
    QTest::newRow("speed 1") << speedText(1.0) << "100%";
    QTest::newRow("speed half") << speedText(0.5) << "50%";
    QTest::newRow("speed third") << speedText(1.0 / 3.0) << "33%";
    QTest::newRow("speed 0.333") << speedText(0.333) << "33%";
}

void ReplayTextTest::formatting()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Rows with ok false carry 0 in the ms column as a filler; parsing() returns before it would
// compare it.
void ReplayTextTest::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("ms");
    const qint64 noon = localMs(2024, 5, 1, 12, 0, 0, 0);
    QTest::newRow("zero") << "0001-01-01T00:00:00" << true << qint64(0);
    // The year 1 text stands for 0 as a whole, so its fraction adds nothing: the result is 0 and
    // not 250.
    QTest::newRow("zero with a fraction") << "0001-01-01T00:00:00.25" << true << qint64(0);
    QTest::newRow("blanks around") << "  2024-05-01T12:00:00 " << true << noon;
    QTest::newRow("fraction 5") << "2024-05-01T12:00:00.5" << true << noon + 500;
    QTest::newRow("fraction 500") << "2024-05-01T12:00:00.500" << true << noon + 500;
    QTest::newRow("fraction 12") << "2024-05-01T12:00:00.12" << true << noon + 120;
    // Seven fraction digits are the most that is accepted, though only milliseconds are kept:
    // .1234567 gives 123 ms. The row with eight digits is refused.
    QTest::newRow("fraction of 7") << "2024-05-01T12:00:00.1234567" << true << noon + 123;
    QTest::newRow("winter time") << "2024-01-15T08:30:00" << true << localMs(2024, 1, 15, 8, 30, 0, 0);
    QTest::newRow("empty fraction") << "2024-05-01T12:00:00." << false << qint64(0);
    QTest::newRow("fraction of 8") << "2024-05-01T12:00:00.12345678" << false << qint64(0);
    QTest::newRow("fraction not a number") << "2024-05-01T12:00:00.ab" << false << qint64(0);
    QTest::newRow("one-digit month") << "2024-5-01T12:00:00" << false << qint64(0);
    QTest::newRow("blank for T") << "2024-05-01 12:00:00" << false << qint64(0);
    QTest::newRow("no seconds") << "2024-05-01T12:00" << false << qint64(0);
    QTest::newRow("month 13") << "2024-13-01T12:00:00" << false << qint64(0);
    // On 31 March 2024 the clocks jump from 02:00 to 03:00, so 02:30 does not exist in this zone.
    // It is refused and not moved to a neighbouring hour.
    QTest::newRow("inside the spring gap") << "2024-03-31T02:30:00" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void ReplayTextTest::parsing()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, ms);
    // No row expects -42, so a parser that returned true without storing a time would fail the
    // comparison below.
    qint64 read = -42;
    QCOMPARE(parseTimecode(text, &read), ok);
    if (!ok)
        return;
    QCOMPARE(read, ms);
    // What reads writes back the same way.
    if (ms != 0)
        QCOMPARE(formatTimecode(read), formatTimecode(ms));
}

void ReplayTextTest::refusedTextKeepsTime()
{
    // One variable goes through all the refused texts, so a write by any of them shows in the
    // comparison after the loop.
    qint64 time = 1234;
    // The third text is the one for time 0 with a digit of the seconds missing; the last has nine
    // fraction digits, two more than allowed.
    for (const char* text : {"2024-05-01T12:00:00.", "nonsense", "0001-01-01T00:00:0", "2024-05-01T12:00:00.123456789"})
        QVERIFY2(!parseTimecode(QString::fromLatin1(text), &time), text);
    QCOMPARE(time, qint64(1234));

    // Every millisecond survives the round trip.
    const qint64 start = localMs(2024, 11, 3, 23, 59, 59, 0);
    // From 23:59:59 the hour steps also cross midnight, one hour giving 00:59:59 on 4 November.
    // The start lies after the October change, so no local time here occurs twice and each text
    // names one instant.
    for (qint64 step : {1, 5, 120, 999, 3600000, 7200000}) {
        qint64 back = 0;
        QVERIFY(parseTimecode(formatTimecode(start + step), &back));
        QCOMPARE(back, start + step);
    }
}

void ReplayTextTest::displayTexts()
{
    // Pins the decimal point for the first group of checks. The German scope below is destroyed
    // first and restores this one, which then restores the locale from before the test.
    const LocaleScope c(QLocale::c());
    // Time 0 shows as empty text, whereas a duration of 0 is a real value and is written out; for
    // durations a negative value gives the empty text.
    QCOMPARE(displayTime(0), QString());
    QCOMPARE(displayTime(localMs(2024, 5, 6, 14, 5, 9, 370)), QStringLiteral("14:05:09.37"));
    QCOMPARE(displayDuration(-1), QString());
    QCOMPARE(displayDuration(0), QStringLiteral("00:00:00.00"));
    // 3723450 ms is 3600000 + 120000 + 3000 + 450, that is 1 h, 2 min, 3 s and 45 hundredths.
    QCOMPARE(displayDuration(3723450), QStringLiteral("01:02:03.45"));
    // Hours do not wrap at a day and may take three digits. The 9 ms left over are cut to .00, not
    // rounded up to .01.
    QCOMPARE(displayDuration(qint64(100) * 3600 * 1000 + 9), QStringLiteral("100:00:00.00"));
    QCOMPARE(frameRateLabel(QStringLiteral("59.94p")), QStringLiteral("NTSC 59.94p"));

    // From here the same values are formatted again; only the decimal sign may change, which shows
    // that the default locale is looked up at each call.
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(displayDuration(0), QStringLiteral("00:00:00,00"));
    QCOMPARE(displayTime(localMs(2024, 5, 6, 14, 5, 9, 370)), QStringLiteral("14:05:09,37"));
    QCOMPARE(frameRateLabel(QStringLiteral("59.94p")), QStringLiteral("NTSC 59,94p"));
}

void ReplayTextTest::frameRates_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("interlaced");
    // An interlaced rate counts fields, two to a frame, so its value is half its number: 50i gives
    // 25 and 59.94i gives 29.97.
    QTest::newRow("50i") << "50i" << "PAL 50i" << 25.0 << true;
    QTest::newRow("25p") << "25p" << "PAL 25p" << 25.0 << false;
    QTest::newRow("59.94i") << "59.94i" << "NTSC 59.94i" << 29.97 << true;
    QTest::newRow("30p") << "30p" << "NTSC 30p" << 30.0 << false;
    QTest::newRow("120p") << "120p" << "120p" << 120.0 << false;
    QTest::newRow("90p") << "90p" << "90p" << 90.0 << false;
    // The i is matched by case here: 50I counts as 50 full frames and gets no PAL prefix.
    // canonicalFrameRate is what turns such a spelling into 50i.
    QTest::newRow("upper-case I") << "50I" << "50I" << 50.0 << false;
    // Text without a usable number falls back to 59.94, and so does a rate of zero. The label
    // still repeats the text as given.
    QTest::newRow("empty") << "" << "" << 59.94 << false;
    QTest::newRow("no number") << "fast" << "fast" << 59.94 << false;
    QTest::newRow("zero") << "0p" << "0p" << 59.94 << false;
}

void ReplayTextTest::frameRates()
{
    QFETCH(QString, rate);
    QFETCH(QString, label);
    QFETCH(double, value);
    QFETCH(bool, interlaced);
    // Labels take their decimal sign from the default locale, so the expected texts with a point
    // need the C locale.
    const LocaleScope c(QLocale::c());
    QCOMPARE(frameRateLabel(rate), label);
    // QCOMPARE compares doubles with a tolerance, so a halved rate need not match 29.97 to the
    // last bit.
    QCOMPARE(frameRateValue(rate), value);
    QCOMPARE(isInterlaced(rate), interlaced);
}

// An empty expected text means that the name is refused. The calls run while the table is built.
void ReplayTextTest::canonicalNames_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // Outer blanks, the standard's prefix and the letter case are all normalised: "  pal 50I "
    // ends as 50i.
    QTest::newRow("pal 50I") << canonicalFrameRate(QStringLiteral("  pal 50I ")) << "50i";
    QTest::newRow("59,94p") << canonicalFrameRate(QStringLiteral("59,94p")) << "59.94p";
    QTest::newRow("NTSC 29,97P") << canonicalFrameRate(QStringLiteral("NTSC 29,97P")) << "29.97p";
    // Well formed, but not one of the listed rates; being a number with a p is not enough.
    QTest::newRow("45p") << canonicalFrameRate(QStringLiteral("45p")) << "";
    QTest::newRow("PAL alone") << canonicalFrameRate(QStringLiteral("PAL")) << "";
    QTest::newRow("camera3") << canonicalAudioSource(QStringLiteral("camera3")) << "Camera3";
    QTest::newRow("follow") << canonicalAudioSource(QStringLiteral(" FOLLOW ")) << "Follow";
    QTest::newRow("camera9") << canonicalAudioSource(QStringLiteral("Camera9")) << "";
    QTest::newRow("busa") << canonicalMasterChannels(QStringLiteral("busa")) << "BusA";
    QTest::newRow("de") << canonicalMasterChannels(QStringLiteral("de")) << "DE";
    QTest::newRow("EF") << canonicalMasterChannels(QStringLiteral("EF")) << "";
    QTest::newRow("merge") << canonicalTransitionEffect(QStringLiteral(" merge ")) << "Merge";
    QTest::newRow("stinger3") << canonicalTransitionEffect(QStringLiteral("stinger3")) << "Stinger3";
    // Stingers run from 1 to 8, so the numbers just outside on both sides are refused and not
    // clamped.
    QTest::newRow("Stinger9") << canonicalTransitionEffect(QStringLiteral("Stinger9")) << "";
    QTest::newRow("Stinger0") << canonicalTransitionEffect(QStringLiteral("Stinger0")) << "";
    QTest::newRow("unknown effect") << canonicalTransitionEffect(QStringLiteral("Dissolve")) << "";
}

void ReplayTextTest::canonicalNames()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void ReplayTextTest::cameraSources_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ReplayCameraSource>("source");
    QTest::addColumn<QString>("written");
    const QUuid key = QUuid::fromString(QStringLiteral("{6f1c1a7e-3a0f-4c7e-9b1d-2b7a9c0e5d11}"));
    // A default-constructed source is the None source; text that cannot be read gives this value
    // too.
    const ReplayCameraSource none;
    QTest::newRow("None") << "None" << none << "None";
    QTest::newRow("empty") << "" << none << "None";
    QTest::newRow("unknown") << "Camera 1" << none << "None";
    QTest::newRow("clips") << " clips " << ReplayCameraSource{ReplayCameraSource::Clips, QUuid(), 1} << "Clips";
    QTest::newRow("output 2") << "output 2" << ReplayCameraSource{ReplayCameraSource::Output, QUuid(), 2}
                              << "Output2";
    QTest::newRow("Output4") << "Output4" << ReplayCameraSource{ReplayCameraSource::Output, QUuid(), 4}
                             << "Output4";
    // A number outside the range gives None and is not moved to the nearest output; 4 is accepted
    // and 5 is not.
    QTest::newRow("Output 5") << "Output 5" << none << "None";
    QTest::newRow("Output0") << "Output0" << none << "None";
    // Braces are optional when reading and left out when writing, so both spellings of the key end
    // as the same bare text.
    QTest::newRow("braced key") << "{6f1c1a7e-3a0f-4c7e-9b1d-2b7a9c0e5d11}"
                                << ReplayCameraSource{ReplayCameraSource::Input, key, 1}
                                << "6f1c1a7e-3a0f-4c7e-9b1d-2b7a9c0e5d11";
    QTest::newRow("bare key") << "6f1c1a7e-3a0f-4c7e-9b1d-2b7a9c0e5d11"
                              << ReplayCameraSource{ReplayCameraSource::Input, key, 1}
                              << "6f1c1a7e-3a0f-4c7e-9b1d-2b7a9c0e5d11";
}

void ReplayTextTest::cameraSources()
{
    QFETCH(QString, text);
    QFETCH(ReplayCameraSource, source);
    QFETCH(QString, written);
    // The input text is not compared with the written one, as they may differ: "output 2" is
    // written Output2. The last check reads the written form and must reach the same source.
    QCOMPARE(cameraSourceFromText(text), source);
    QCOMPARE(cameraSourceText(source), written);
    QCOMPARE(cameraSourceFromText(written), source);
}

void ReplayTextTest::lists()
{
    // The qualifier is needed because the test slot frameRates() hides the function of that name
    // inside this class.
    QCOMPARE(replay::frameRates().size(), 15);
    QCOMPARE(audioSources().size(), 10);
    QCOMPARE(audioSources().at(7), QStringLiteral("Camera8"));
    QCOMPARE(masterChannelChoices().size(), 13);
    // The effects, "Cut" last of them, then the eight stingers.
    QCOMPARE(transitionEffects().size(), effects::all().size() + 8);
    // The list begins with the effects in their own order, so an index into effects::all() is
    // valid here with the same meaning; stingers are only appended.
    QCOMPARE(transitionEffects().mid(0, effects::all().size()), effects::all());
    QCOMPARE(transitionEffects().at(effects::all().size() - 1), QStringLiteral("Cut"));
    QCOMPARE(transitionEffects().last(), QStringLiteral("Stinger8"));
    // Every listed name reads back as itself.
    for (const QString& rate : replay::frameRates())
        QCOMPARE(canonicalFrameRate(rate), rate);
    // The upper-case spelling goes in, so this also shows that each effect name is matched without
    // regard to case.
    for (const QString& effect : transitionEffects())
        QCOMPARE(canonicalTransitionEffect(effect.toUpper()), effect);
}

int main(int argc, char** argv)
{
    // The zone must be in place before the first local time is converted, and tzset() makes the C
    // library take it over. The data functions run inside qExec, after this, so localMs() uses the
    // pinned zone.
    qputenv("TZ", kZone);
    tzset();
    QCoreApplication app(argc, argv);
    ReplayTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_replaytext.moc"
