// The text formats of title fields, each case under a Korean and a C
// default locale where the locale may matter: dates and times through a
// pattern, spans of milliseconds, clock and countdown-to tokens, countdown
// texts, time entry, number steps and data formats of cell values.
#include "engine/model/titles/titletext.h"

#include <QLocale>
#include <QTest>

using namespace tolv;

namespace {

// Wednesday 16 December 2026, 09:05:07.250, local time.
QDateTime sample()
{
    // Local time with 250 ms, so that fraction letters and rounding up have something to show.
    return QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7, 250));
}

QLocale korean()
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea);
}

// A five-minute count-down (or count-up) that started at 1000 ms.
CountdownState countdown(qint32 runState, bool reverse = false, qint64 stop = 0)
{
    CountdownState state;
    state.enabled = true;
    state.duration = 300000;
    state.format = QStringLiteral("mm:ss");
    state.runState = runState;
    // The run ends at 301000 on the clock, 1000 + 300000. The rows below choose their times around
    // these two points.
    state.startedAt = 1000;
    state.reverse = reverse;
    state.stop = stop;
    return state;
}

} // namespace

class TitleTextTest : public QObject {
    Q_OBJECT

private slots:
    // Most tests here leave a changed default locale behind; running after every data row, this
    // makes each one start from the C locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void dates_data();
    void dates();
    void offsets_data();
    void offsets();
    void spans_data();
    void spans();
    void clocks_data();
    void clocks();
    void refreshIntervals_data();
    void refreshIntervals();
    void countdowns_data();
    void countdowns();
    void elapsedAndFinished();
    void timeEntry_data();
    void timeEntry();
    void increments_data();
    void increments();
    void dataFormats_data();
    void dataFormats();
};

// Each pattern has one expected text per locale. They differ only where the locale supplies a name
// or a day-half text.
void TitleTextTest::dates_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("korean");
    QTest::addColumn<QString>("c");
    QTest::newRow("names in the pattern") << "yyyy년 M월 d일 dddd" << "2026년 12월 16일 수요일"
                                          << "2026년 12월 16일 Wednesday";
    // Two letters give hundredths, 250 ms being .25.
    QTest::newRow("hundredths") << "HH:mm:ss.ff" << "09:05:07.25" << "09:05:07.25";
    QTest::newRow("short names") << "ddd MMM" << "수 12월" << "Wed Dec";
    QTest::newRow("long month") << "MMMM" << "12월" << "December";
    // The percent sign is dropped and the letter after it is read as usual.
    QTest::newRow("percent before a letter") << "%M" << "12" << "12";
    QTest::newRow("quoted literal") << "'at' HH" << "at 09" << "at 09";
    // A quote left open runs to the end of the pattern, and the other kind of quote is plain text
    // inside it.
    QTest::newRow("double quotes, open to the end") << "H \"mm 'x" << "9 mm 'x" << "9 mm 'x";
    QTest::newRow("escaped letter") << "\\H" << "H" << "H";
    // In a date pattern a final backslash is written out; in a span pattern it disappears.
    QTest::newRow("backslash at the end") << "H\\" << "9\\" << "9\\";
    QTest::newRow("five-digit year") << "yyyyy" << "02026" << "02026";
    // Both forms take the year within its century. They differ only for one digit, as the 2005
    // case in dates() shows for y.
    QTest::newRow("year of two digits") << "yy/y" << "26/26" << "26/26";
    // The fraction has seven digits at most, so eight letters still give 2500000.
    QTest::newRow("f runs") << "f ff fff ffffffff" << "2 25 250 2500000" << "2 25 250 2500000";
    // Capital F drops trailing zeros: five digits would be 25000, and 25 is left.
    QTest::newRow("F trims zeros") << "FFFFF" << "25" << "25";
    // A single t takes the first character of the day-half text, two take all of it.
    QTest::newRow("twelve-hour clock") << "h:mm t tt" << "9:05 오 오전" << "9:05 A AM";
    QTest::newRow("other letters copied") << "HH시 mm분 Q" << "09시 05분 Q" << "09시 05분 Q";
}

void TitleTextTest::dates()
{
    QFETCH(QString, pattern);
    QFETCH(QString, korean);
    QFETCH(QString, c);
    // The leading :: is needed because QFETCH has declared a local variable with the same name as
    // the function.
    QLocale::setDefault(::korean());
    QCOMPARE(titletext::formatDateTime(pattern, sample()), korean);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(titletext::formatDateTime(pattern, sample()), c);

    // Midnight and noon on the twelve-hour clock, zero milliseconds.
    const QDateTime midnight(QDate(2005, 1, 2), QTime(0, 7));
    // Hour 0 shows as 12 and the year 2005 as 5. With zero milliseconds F writes nothing, hence
    // the two blanks in a row, while f still writes 0.
    QCOMPARE(titletext::formatDateTime(QStringLiteral("h hh y F f"), midnight), QStringLiteral("12 12 5  0"));
    QCOMPARE(titletext::formatDateTime(QStringLiteral("h tt"), midnight.addSecs(12 * 3600)), QStringLiteral("12 PM"));
}

void TitleTextTest::offsets_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text"); // z | zz | zzz
    QTest::newRow("nine hours ahead") << 9 * 3600 << "+9|+09|+09:00";
    // The sign follows the offset in whole minutes. Thirty seconds behind is 0 minutes and so gets
    // a plus.
    QTest::newRow("thirty seconds behind") << -30 << "+0|+00|+00:00";
    // 19800 seconds are 5 h 30 min; z and zz drop the half hour and do not round it.
    QTest::newRow("five and a half behind") << -(5 * 3600 + 1800) << "-5|-05|-05:30";
    // One minute behind keeps its minus even where only the hour 0 is written.
    QTest::newRow("a minute behind") << -60 << "-0|-00|-00:01";
}

void TitleTextTest::offsets()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // The offset belongs to the value itself, so the zone of the machine does not matter here.
    const QDateTime at(QDate(2026, 12, 16), QTime(9, 5), Qt::OffsetFromUTC, seconds);
    QCOMPARE(titletext::formatDateTime(QStringLiteral("z|zz|zzz"), at), text);
}

void TitleTextTest::spans_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes and seconds") << qint64(90500) << "mm:ss" << "01:30";
    QTest::newRow("seconds alone") << qint64(90500) << "ss" << "90";
    QTest::newRow("hours unpadded") << qint64(90500) << "H:mm:ss" << "0:01:30";
    QTest::newRow("tenths") << qint64(90500) << "mm:ss.f" << "01:30.5";
    QTest::newRow("minutes beyond the hour") << qint64(3725000) << "mm" << "62";
    // 3725 s is 1:02:05. Units missing from the pattern are cut off and not rounded into the next
    // one.
    QTest::newRow("seconds dropped with the pattern") << qint64(3725000) << "H:mm" << "1:02";
    QTest::newRow("hours of two digits") << qint64(3725000) << "HH:mm:ss" << "01:02:05";
    QTest::newRow("seven fraction digits at most") << qint64(1234) << "s.FFFFFFFFF" << "1.2340000";
    QTest::newRow("escaped letter") << qint64(5000) << "s\\s" << "5s";
    // The lone backslash has no character to protect and writes nothing.
    QTest::newRow("backslash at the end") << qint64(5000) << "s\\" << "5";
    QTest::newRow("other text copied") << qint64(65000) << "m' / 's" << "1' / '5";
    // Digits are taken from the absolute value, 1.5 s, and the sign is put in front once.
    QTest::newRow("negative") << qint64(-1500) << "ss.f" << "-01.5";
    QTest::newRow("zero, empty pattern") << qint64(0) << "" << "";
    // The sign is written even when the pattern writes nothing, whereas a zero span with an empty
    // pattern gives an empty text.
    QTest::newRow("empty, negative") << qint64(-1) << "" << "-";
    // 2^63 ms, one more than the largest qint64, so plain negation would overflow.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "H" << "-2562047788015";
}

void TitleTextTest::spans()
{
    QFETCH(qint64, ms);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(titletext::formatSpan(ms, pattern), text);
}

void TitleTextTest::clocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("korean");
    QTest::addColumn<QString>("c");
    QTest::newRow("no token") << "Live" << "Live" << "Live";
    // Without a spec the token has a default pattern down to the seconds; an empty spec gives the
    // same.
    QTest::newRow("plain token") << "{0}" << "2026-12-16 09:05:07" << "2026-12-16 09:05:07";
    QTest::newRow("empty spec") << "[{0:}]" << "[2026-12-16 09:05:07]" << "[2026-12-16 09:05:07]";
    QTest::newRow("two tokens and the text between") << "{0:HH:mm} KST {0:yyyy.MM.dd (ddd)}!"
                                                      << "09:05 KST 2026.12.16 (수)!" << "09:05 KST 2026.12.16 (Wed)!";
    // The first token has a brace inside its spec and the second is never closed, so the text
    // comes back unchanged.
    QTest::newRow("no well-formed token") << "{0:HH{mm} {0" << "{0:HH{mm} {0" << "{0:HH{mm} {0";
    // 52.75 s are left until 09:06:00. Without fraction letters that is rounded up to 53, so a
    // countdown reaches 00:00 only when the time is there.
    QTest::newRow("countdown to, rounded up") << "{0:2026-12-16 09:06:00|mm:ss}" << "00:53" << "00:53";
    // With fraction letters the remaining time is shown as it is, not rounded up.
    QTest::newRow("countdown to, fractions") << "{0:2026-12-16 09:06:00|mm:ss.ff}" << "00:52.75" << "00:52.75";
    // The day stands first, as 16 can be no month. 59 min 52.75 s remain and round up to 59:53.
    QTest::newRow("day first with AP") << "{0:16/12/2026 10:05 AM|H:mm:ss}" << "0:59:53" << "0:59:53";
    // Blanks around the target are ignored and the day half may be in lower case.
    QTest::newRow("time of today, lower case") << "{0: 9:06 am |ss}" << "53" << "53";
    // A target without a date means today. 11:59:52.75 remain, and rounding up the seconds does
    // not reach the next minute.
    QTest::newRow("time of today, 24 h") << "{0:21:05|HH:mm}" << "11:59" << "11:59";
    // A time already past gives zero and does not move on to tomorrow.
    QTest::newRow("time that passed today") << "{0:8:00|mm:ss}" << "00:00" << "00:00";
    // A target that cannot be read counts as reached; neither an error nor the raw token is shown.
    QTest::newRow("unreadable target") << "{0:soon|mm:ss}" << "00:00" << "00:00";
}

void TitleTextTest::clocks()
{
    QFETCH(QString, text);
    QFETCH(QString, korean);
    QFETCH(QString, c);
    QLocale::setDefault(::korean());
    QCOMPARE(titletext::expandClock(text, sample()), korean);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(titletext::expandClock(text, sample()), c);
}

void TitleTextTest::refreshIntervals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms");
    // 0 means that the text needs no refresh. "{1}" is not a clock token.
    QTest::newRow("no token") << "Hello {1}" << 0;
    QTest::newRow("broken token") << "{0:HH" << 0;
    // A text that shows no seconds changes once a minute; seconds need 1000 ms and fractions 100
    // ms.
    QTest::newRow("minutes") << "{0:HH:mm}" << 60000;
    QTest::newRow("seconds") << "{0:HH:mm:ss}" << 1000;
    // The default pattern of a plain token contains seconds.
    QTest::newRow("plain") << "{0}" << 1000;
    // A countdown token is refreshed every second even though its pattern ends at the minutes.
    QTest::newRow("countdown to") << "{0:2027-01-01 00:00|HH:mm}" << 1000;
    QTest::newRow("fractions") << "{0:mm.FF}" << 100;
    // One interval serves the whole text, so the token that changes fastest decides.
    QTest::newRow("smallest of several") << "{0:HH:mm} {0:s.f} {0:ss}" << 100;
}

void TitleTextTest::refreshIntervals()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    QCOMPARE(titletext::clockRefreshMs(text), ms);
    // Ties the two functions together: a text has a clock exactly when it has a refresh interval.
    QCOMPARE(titletext::hasClock(text), ms > 0);
}

void TitleTextTest::countdowns_data()
{
    QTest::addColumn<CountdownState>("state");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QString>("text");
    using C = CountdownState;
    // 299999 ms are left and round up to 300 s, so the full five minutes stay visible through the
    // first second.
    QTest::newRow("first ms of a count-down") << countdown(C::kRunning) << qint64(1001) << "05:00";
    QTest::newRow("its whole first second") << countdown(C::kRunning) << qint64(1999) << "05:00";
    // 299001 ms have run and 999 are left, which still shows as one second.
    QTest::newRow("its last second") << countdown(C::kRunning) << qint64(300001) << "00:01";
    // Long past its end the countdown stays at zero and does not turn negative.
    QTest::newRow("held at its end") << countdown(C::kRunning) << qint64(900000) << "00:00";
    // The stop is added to the remaining time: the text runs from 300000 + 60000, six minutes,
    // down to the stop of one minute.
    QTest::newRow("with a stop, at the start") << countdown(C::kRunning, false, 60000) << qint64(1000) << "06:00";
    QTest::newRow("with a stop, at the end") << countdown(C::kRunning, false, 60000) << qint64(301000) << "01:00";
    // A count-up rounds down: 2500 ms have run and show as 2 seconds.
    QTest::newRow("count-up") << countdown(C::kRunning, true) << qint64(3500) << "00:02";
    // The stop is where a count-up begins, so 60000 + 2500 ms gives 01:02.
    QTest::newRow("count-up from a stop") << countdown(C::kRunning, true, 60000) << qint64(3500) << "01:02";
    CountdownState paused = countdown(C::kPaused);
    paused.elapsedBefore = 61500;
    // The clock no longer matters when paused. 300000 - 61500 leaves 238500 ms, rounded up to 239
    // s or 03:59.
    QTest::newRow("paused") << paused << qint64(900000) << "03:59";
    CountdownState fraction = countdown(C::kRunning);
    fraction.format = QStringLiteral("mm:ss.f");
    // 299750 ms remain. With a fraction letter nothing is rounded up, and the second decimal is
    // cut: 04:59.7.
    QTest::newRow("fractions are not rounded") << fraction << qint64(1250) << "04:59.7";
    CountdownState finished = countdown(C::kStopped);
    finished.finished = true;
    finished.elapsedBefore = 300000;
    QTest::newRow("finished") << finished << qint64(5000) << "00:00";
    // A stopped countdown shows zero by default, not its full duration.
    QTest::newRow("stopped") << countdown(C::kStopped) << qint64(5000) << "00:00";
    CountdownState shown = countdown(C::kStopped, false, 60000);
    shown.showWhenStopped = true;
    // With showWhenStopped the text is the one a start would begin with: duration plus stop for a
    // count-down, the stop alone for a count-up.
    QTest::newRow("stopped, start shown") << shown << qint64(5000) << "06:00";
    shown.reverse = true;
    QTest::newRow("stopped count-up, start shown") << shown << qint64(5000) << "01:00";
}

void TitleTextTest::countdowns()
{
    QFETCH(CountdownState, state);
    QFETCH(qint64, now);
    QFETCH(QString, text);
    QCOMPARE(titletext::countdownText(state, now), text);
}

void TitleTextTest::elapsedAndFinished()
{
    CountdownState state = countdown(CountdownState::kRunning);
    // A clock before the start gives 0 and no negative time.
    QCOMPARE(titletext::countdownElapsed(state, 500), qint64(0)); // before its start
    QCOMPARE(titletext::countdownElapsed(state, 2000), qint64(1000));
    // The end is inclusive: at 300999 one millisecond is missing, at 301000 the full duration has
    // run.
    QVERIFY(!titletext::countdownFinished(state, 300999));
    QVERIFY(titletext::countdownFinished(state, 301000));
    QCOMPARE(titletext::countdownElapsed(state, 10'000'000), qint64(300000));
    // Times far apart do not overflow.
    state.startedAt = std::numeric_limits<qint64>::min();
    QCOMPARE(titletext::countdownElapsed(state, std::numeric_limits<qint64>::max()), qint64(300000));
    // A countdown without a duration never counts as finished, whatever the clock says.
    state.duration = 0;
    QVERIFY(!titletext::countdownFinished(state, 5000));
}

void TitleTextTest::timeEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("ms");
    // A single part is seconds; further parts are read from the right as minutes and hours.
    QTest::newRow("seconds") << "90" << true << qint64(90000);
    QTest::newRow("minutes and seconds") << " 1:30 " << true << qint64(90000);
    QTest::newRow("hours") << "1:02:03" << true << qint64(3723000);
    QTest::newRow("fraction of the last part") << "0:00:1.5" << true << qint64(1500);
    // 0.4 ms rounds to 0, and the entry is still valid.
    QTest::newRow("fraction rounded to ms") << "0.0004" << true << qint64(0);
    // Only the last part may add a fraction: 1.5 minutes counts as 1, giving 60000 and not 90000.
    QTest::newRow("fraction of an earlier part dropped") << "1.5:00" << true << qint64(60000);
    // Parts are not limited to 59, so 100 minutes need not be written as hours.
    QTest::newRow("minutes beyond the hour") << "100:00" << true << qint64(6000000);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("empty part") << "1::2" << false << qint64(0);
    QTest::newRow("negative") << "-1" << false << qint64(0);
    QTest::newRow("four parts") << "1:2:3:4" << false << qint64(0);
    QTest::newRow("not a number") << "abc" << false << qint64(0);
    // QString's number parsing accepts "inf" as a value, so a successful conversion alone is not
    // enough to take the entry.
    QTest::newRow("infinite") << "inf" << false << qint64(0);
    // That many hours are about 3.6e22 ms, while a qint64 ends near 9.2e18.
    QTest::newRow("too long for 64 bits") << "9999999999999999:00:00" << false << qint64(0);
}

void TitleTextTest::timeEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, ms);
    // A refused entry must leave the caller's value alone; -7 is a result no valid row has.
    qint64 got = -7;
    QCOMPARE(titletext::parseHms(text, &got), valid);
    QCOMPARE(got, valid ? ms : qint64(-7));
}

void TitleTextTest::increments_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("value");
    // Says whether the value has the form of an increment, not whether it succeeded: a broken one
    // gives true together with an error, and plain text gives false without one.
    QTest::addColumn<bool>("increment");
    QTest::addColumn<QString>("out");   // untouched: "before"
    QTest::addColumn<QString>("error"); // none: empty
    QTest::newRow("up") << "10" << "+=5" << true << "15" << "";
    QTest::newRow("down") << "1" << "-=2.5" << true << "-1.5" << "";
    // An empty field counts as 0.
    QTest::newRow("from empty") << "" << "+=1" << true << "1" << "";
    // In doubles the sum is 0.30000000000000004; written with fifteen digits it becomes 0.3.
    QTest::newRow("fifteen digits") << "0.2" << "+=0.1" << true << "0.3" << "";
    QTest::newRow("blanks around") << " 10 " << "  -= 3 " << true << "7" << "";
    // At this size a double cannot hold the added 1, and the result is written with an exponent.
    QTest::newRow("large") << "1e20" << "+=1" << true << "1e+20" << "";
    QTest::newRow("no number") << "10" << "+=" << true << "before" << "Value must be +=<number> or -=<number>.";
    // The message quotes the field text untrimmed, with its trailing blank.
    QTest::newRow("field not a number") << "abc " << "+=1" << true << "before" << "The field text \"abc \" is not a number.";
    QTest::newRow("space inside the operator") << "10" << "+ =5" << false << "before" << "";
    QTest::newRow("plain text") << "10" << "15" << false << "before" << "";
}

void TitleTextTest::increments()
{
    QFETCH(QString, current);
    QFETCH(QString, value);
    QFETCH(bool, increment);
    QFETCH(QString, out);
    QFETCH(QString, error);
    // Shows whether the output was written; it must survive both a failed increment and plain
    // text.
    QString got = QStringLiteral("before");
    QString message;
    QCOMPARE(titletext::applyIncrement(current, value, &got, &message), increment);
    QCOMPARE(got, out);
    QCOMPARE(message, error);
}

void TitleTextTest::dataFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("korean");
    QTest::addColumn<QString>("c");
    QTest::newRow("plain") << "{0}" << "abc" << "abc" << "abc";
    QTest::newRow("empty format") << "" << "abc" << "abc" << "abc";
    QTest::newRow("text around") << "Score {0} pts" << "3" << "Score 3 pts" << "Score 3 pts";
    QTest::newRow("other braces") << "Now {0} of {1}" << "3" << "Now 3 of {1}" << "Now 3 of {1}";
    QTest::newRow("twice") << "{0}-{0:}" << "x" << "x-x" << "x-x";
    // A token inside the value is text and is not expanded.
    QTest::newRow("value with tokens") << "[{0}]" << "\\1 {0}" << "[\\1 {0}]" << "[\\1 {0}]";
    QTest::newRow("F1") << "{0:F1}" << "2" << "2.0" << "2.0";
    // Blanks around the number are ignored, and F without a digit count gives two decimals.
    QTest::newRow("F without digits") << "{0:f}" << " 2.345 " << "2.35" << "2.35";
    // The value is multiplied by 100, so 25.6 rounds to 26, and a blank precedes the sign.
    QTest::newRow("P0") << "{0:P0}" << "0.256" << "26 %" << "26 %";
    // D cuts the fraction, 7.9 to 7, and pads to the digits asked for. A minus sign does not count
    // towards that width, as the next row shows.
    QTest::newRow("D3") << "{0:D3}" << "7.9" << "007" << "007";
    QTest::newRow("D negative") << "{0:D3}" << "-7.9" << "-007" << "-007";
    QTest::newRow("D without digits") << "{0:D}" << "12.5" << "12" << "12";
    QTest::newRow("N2 grouped") << "{0:N2}" << "1234.5" << "1,234.50" << "1,234.50";
    // A digit count that cannot be read counts as none: 2.7 rounds to 3.
    QTest::newRow("digits not a number") << "{0:Fx}" << "2.7" << "3" << "3";
    // Korean won have no decimals, so 1234.5 rounds to 1,235 behind the sign. The C locale adds
    // neither a sign nor grouping and keeps two decimals.
    QTest::newRow("currency") << "{0:C}" << "1234.5" << "₩1,235" << "1234.50";
    QTest::newRow("ISO date-time") << "{0:HH:mm}" << "2026-12-16T18:30:00" << "18:30" << "18:30";
    QTest::newRow("spaced date-time") << "{0:ddd HH:mm}" << "2026-12-16 18:30:00" << "수 18:30" << "Wed 18:30";
    // A number under a spec with time letters is taken as milliseconds: 90500 is 1 min 30 s.
    QTest::newRow("milliseconds as a span") << "{0:mm:ss}" << "90500" << "01:30" << "01:30";
    // Only D with an optional digit count is a number format; dd leaves the 5 as it is.
    QTest::newRow("number with a date-like D spec") << "{0:dd}" << "5" << "5" << "5";
    QTest::newRow("number, no span letters") << "{0:X2}" << "255" << "255" << "255";
    // A value that is neither a number nor a date passes through unchanged, whatever the spec.
    QTest::newRow("neither number nor date") << "{0:N2}" << "n/a" << "n/a" << "n/a";
    // The digit count is held at 99, so a large number in a format cannot blow up the text.
    QTest::newRow("digits bounded") << "{0:F9999}" << "1" << "1." + QString(99, u'0') << "1." + QString(99, u'0');
}

void TitleTextTest::dataFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, value);
    QFETCH(QString, korean);
    QFETCH(QString, c);
    // The locale is switched between two calls with the same arguments, so a result kept from the
    // first call would fail the second check.
    QLocale::setDefault(::korean());
    QCOMPARE(titletext::applyDataFormat(format, value), korean);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(titletext::applyDataFormat(format, value), c);
}

QTEST_GUILESS_MAIN(TitleTextTest)
#include "tst_titletext.moc"
