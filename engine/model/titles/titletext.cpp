/*
 * Turns title text patterns into the text to show. Clock and data formats share one token scanner:
 * nextToken finds "{0}" or "{0:spec}", replaceEach swaps it for what a callback returns, and
 * clockToken or dataToken picks the formatter for the spec. Points in time end in formatDateTime
 * and lengths of time in formatSpan, which the countdown functions also use. Nothing is kept
 * between calls: the caller passes the current time and the countdown state, while names, AM/PM
 * marks and currency follow the default QLocale.
 */
#include "engine/model/titles/titletext.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolv::titletext {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit was passed.
qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? kMax : kMin;
    return sum;
}

// A difference overflows only when the signs differ: taking away a negative b runs past the top, a
// positive b past the bottom.
qint64 saturatedSub(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        return b < 0 ? kMax : kMin;
    return difference;
}

// n at least `width` digits wide.
QString padded(quint64 n, qsizetype width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

// The milliseconds as three digits followed by "0000", cut to n characters
// (at most 7).
QString fraction(int ms, qsizetype n)
{
    // Digits are cut, not rounded: 45 ms gives "0450000", so two characters show "04" and five
    // show "04500".
    return (padded(quint64(ms), 3) + QLatin1String("0000")).left(std::min<qsizetype>(n, 7));
}

// A number read without the locale: sign, digits, point, exponent, blanks at
// either end; never infinite or not-a-number.
bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double x = text.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return false;
    *value = x;
    return true;
}

// One clock or data-format token: "{0}" or "{0:spec}", spec without braces.
struct Token {
    qsizetype start = -1;
    qsizetype end = -1; // one past the closing brace
    // Points into the scanned text, which must outlive the token.
    QStringView spec;
};

// The first token at or after `from`; start -1 when there is none.
Token nextToken(QStringView text, qsizetype from)
{
    for (qsizetype i = text.indexOf(u"{0", from); i >= 0; i = text.indexOf(u"{0", i + 1)) {
        const qsizetype after = i + 2;
        if (after >= text.size())
            break;
        if (text.at(after) == u'}')
            return {i, after + 1, QStringView()};
        // "{0" followed by anything but a colon or closing brace, as in "{01}", is plain text and
        // the search moves on.
        if (text.at(after) != u':')
            continue;
        for (qsizetype j = after + 1; j < text.size(); ++j) {
            const QChar c = text.at(j);
            if (c == u'}')
                return {i, j + 1, text.mid(after + 1, j - after - 1)};
            // A second opening brace gives up this candidate but not the search: in "{0:a{0}" the
            // token found is the inner "{0}" at index 4, and "{0:a" stays as text.
            if (c == u'{')
                break;
        }
    }
    return {};
}

// Copies the text between tokens unchanged and puts the callback's result in place of each token.
// The result is not scanned again, so a data value that itself contains "{0}" is shown literally
// and cannot cause a loop.
QString replaceEach(QStringView text, const std::function<QString(const QString&)>& token)
{
    QString out;
    qsizetype copied = 0;
    for (Token t = nextToken(text, 0); t.start >= 0; t = nextToken(text, t.end)) {
        out += text.mid(copied, t.start - copied);
        out += token(t.spec.toString());
        copied = t.end;
    }
    out += text.mid(copied);
    return out;
}

// Offset from UTC as sign, hours and optionally minutes.
QString offsetText(const QDateTime& dateTime, qsizetype run)
{
    const int minutes = dateTime.offsetFromUtc() / 60; // whole minutes, toward zero
    // The sign is taken before the split into hours and minutes, so an offset of minus 30 minutes
    // keeps it although its hours are 0. For -210 minutes a run of 1 gives "-3", 2 gives "-03" and
    // 3 or more gives "-03:30".
    const QChar sign = minutes < 0 ? u'-' : u'+';
    const int magnitude = std::abs(minutes);
    const int hours = magnitude / 60;
    if (run == 1)
        return sign + QString::number(hours);
    QString text = sign + padded(quint64(hours), 2);
    if (run >= 3)
        text += u':' + padded(quint64(magnitude % 60), 2);
    return text;
}

// Writes one run of a repeated pattern letter; the run length picks the form. Day and month are
// numbers up to two letters, a short name at three and a long name from four. The clock numbers
// use at most two digits as their minimum width, so "HHHH" reads like "HH".
QString dateTimeRun(QChar c, qsizetype run, const QDateTime& dateTime, const QLocale& locale)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const qsizetype width = run == 1 ? 1 : 2;
    switch (c.unicode()) {
    case 'd':
        if (run <= 2)
            return padded(quint64(date.day()), width);
        return locale.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    case 'M':
        if (run <= 2)
            return padded(quint64(date.month()), width);
        return locale.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    case 'y': {
        const int year = date.year();
        // Up to two letters show the year within its century, so 2005 gives "5" or "05"; longer
        // runs are a minimum width for the full year.
        if (run <= 2)
            return padded(quint64(std::abs(year) % 100), width);
        const QString digits = padded(quint64(std::abs(year)), run);
        return year < 0 ? u'-' + digits : digits;
    }
    case 'H':
        return padded(quint64(time.hour()), width);
    case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour = time.hour() % 12;
        return padded(quint64(hour == 0 ? 12 : hour), width);
    }
    case 'm':
        return padded(quint64(time.minute()), width);
    case 's':
        return padded(quint64(time.second()), width);
    case 'f':
        return fraction(time.msec(), run);
    case 'F': {
        // Like 'f' but without trailing zeros: "FFF" gives "25" for 250 ms and nothing at all for
        // 0 ms.
        QString digits = fraction(time.msec(), run);
        while (digits.endsWith(u'0'))
            digits.chop(1);
        return digits;
    }
    case 't': {
        const QString marker = time.hour() >= 12 ? locale.pmText() : locale.amText();
        return run == 1 && marker.size() > 1 ? marker.left(1) : marker;
    }
    case 'z':
        return offsetText(dateTime, run);
    default:
        return QString(run, c);
    }
}

bool isDateTimeLetter(QChar c)
{
    return QStringView(u"dMyHhmsfFtz").contains(c);
}

// The countdown-to target of a token: the first pattern that reads it, else
// a time of today.
QDateTime readTarget(const QString& target, const QDateTime& now)
{
    // The order decides between readings: dates with slashes are taken day first, so "03/04/2025
    // 18:00" is 3 April.
    static const char* const kDateTimes[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",   "dd/MM/yyyy HH:mm:ss",
                                             "dd/MM/yyyy HH:mm",    "dd/MM/yyyy h:mm AP", "yyyy-MM-ddTHH:mm:ss"};
    for (const char* pattern : kDateTimes) {
        const QDateTime read = QDateTime::fromString(target, QLatin1String(pattern));
        if (read.isValid())
            return read;
    }
    static const char* const kTimes[] = {"h:mm AP", "h:mm:ss AP", "h:mmAP", "H:mm:ss", "H:mm", "h AP"};
    const QString upper = target.toUpper();
    for (const char* pattern : kTimes) {
        const QTime time = QTime::fromString(upper, QLatin1String(pattern));
        // A bare time stays on today's date even when it has passed; it does not move on to
        // tomorrow.
        if (time.isValid())
            return QDateTime(now.date(), time, now.timeSpec());
    }
    return QDateTime();
}

// A spec with a bar is a countdown: the target stands before the first bar and the span pattern
// after it, as in "18:00|mm:ss". Without a bar the whole spec is a date pattern.
QString clockToken(const QString& spec, const QDateTime& now)
{
    if (spec.isEmpty())
        return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qsizetype bar = spec.indexOf(u'|');
    if (bar < 0)
        return formatDateTime(spec, now);
    const QString spanPattern = spec.mid(bar + 1);
    const QDateTime target = readTarget(spec.left(bar).trimmed(), now);
    // A target that has passed and one that cannot be read both show as zero.
    qint64 remaining = target.isValid() ? std::max<qint64>(now.msecsTo(target), 0) : 0;
    // Without a fraction on show, the rest is rounded up to whole seconds, so zero appears only
    // once the target is reached: 59001 ms becomes 60000 and "mm:ss" shows "01:00".
    if (!spanPattern.contains(u'f') && !spanPattern.contains(u'F'))
        remaining = (remaining + 999) / 1000 * 1000;
    return formatSpan(remaining, spanPattern);
}

// A number written in its shortest form with at most 15 significant digits.
QString shortNumber(double x)
{
    if (x == 0)
        x = 0; // no "-0"
    // Fifteen digits hide the binary error of a sum: 0.1 + 0.2 gives "0.3". Very large values come
    // out with an exponent, which readNumber accepts when the text is incremented again.
    return QString::number(x, 'g', 15);
}

// The digits of a data-format spec: bounded, so a spec cannot ask for a
// text of unbounded size.
constexpr int kMaxDigits = 99;

QString numberToken(QChar letter, int digits, bool hasDigits, double x)
{
    // The digits mean decimals for F, N and P, defaulting to 2, but a minimum width for D; C
    // ignores them.
    const int decimals = hasDigits ? digits : 2;
    switch (letter.unicode()) {
    case 'C': {
        const QLocale locale;
        return locale.toCurrencyString(x);
    }
    case 'D': {
        // Cuts toward zero and pads before the sign is added, so -7.9 with "D3" gives "-007".
        const double whole = std::trunc(x);
        QString text = QString::number(std::abs(whole), 'f', 0);
        if (hasDigits)
            text = text.rightJustified(digits, u'0');
        return whole < 0 ? u'-' + text : text;
    }
    case 'F':
        return QString::number(x, 'f', decimals);
    case 'N': {
        QLocale locale;
        locale.setNumberOptions(QLocale::DefaultNumberOptions); // grouped, even in the C locale
        return locale.toString(x, 'f', decimals);
    }
    case 'P':
        return QString::number(x * 100, 'f', decimals) + QLatin1String(" %");
    default:
        return QString();
    }
}

// Tries the readings in a fixed order: number format, date, span of milliseconds. A value that
// fits none is returned as it came, so a bad spec never blanks the field.
QString dataToken(const QString& spec, const QString& value)
{
    if (spec.isEmpty())
        return value;
    const QString trimmed = value.trimmed();
    double x = 0;
    const bool isNumber = readNumber(trimmed, &x);
    const QChar letter = spec.at(0).toUpper();
    // Only the first letter is tested, in either case, so a plain number with a spec such as
    // "dd/MM" is formatted as a number. "2024-05-01" is not a number and goes on to the date
    // reading.
    if (isNumber && QStringView(u"CDFNP").contains(letter)) {
        const QStringView rest = QStringView(spec).mid(1);
        bool hasDigits = !rest.isEmpty();
        int digits = 0;
        if (hasDigits) {
            bool ok = false;
            digits = rest.toInt(&ok);
            if (!ok || digits < 0)
                digits = 0;
            digits = std::min(digits, kMaxDigits);
        }
        return numberToken(letter, digits, hasDigits, x);
    }
    QDateTime dateTime = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dateTime.isValid())
        return formatDateTime(spec, dateTime);
    // The number counts as milliseconds: "90000" with "mm:ss" gives "01:30".
    if (isNumber && (spec.contains(u'm') || spec.contains(u's'))) {
        constexpr double kLimit = 9.2e18;
        // Converting a double outside the range of qint64 is undefined, hence the clamp just below
        // 2^63.
        return formatSpan(qint64(std::clamp(std::trunc(x), -kLimit, kLimit)), spec);
    }
    return value;
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& dateTime)
{
    const QLocale locale;
    QString out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == u'\'' || c == u'"') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            const qsizetype end = close < 0 ? n : close;
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        // The percent sign writes nothing; "%H" gives the same as "H".
        if (c == u'%') {
            ++i;
            continue;
        }
        if (c == u'\\') {
            out += i + 1 < n ? pattern.at(i + 1) : c;
            i += 2;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run) == c)
            ++run;
        if (isDateTimeLetter(c))
            out += dateTimeRun(c, run, dateTime, locale);
        else
            out += QStringView(pattern).mid(i, run);
        i += run;
    }
    return out;
}

QString formatSpan(qint64 ms, const QString& pattern)
{
    // The magnitude as unsigned, so that the most negative span has one too.
    const quint64 span = ms < 0 ? quint64(0) - quint64(ms) : quint64(ms);
    // The largest unit in the pattern takes up everything above it, and hours do not wrap at 24.
    // For 5400000 ms, "HH:mm" gives "01:30", "mm:ss" gives "90:00" and "ss" gives "5400".
    const bool withHours = pattern.contains(u'H') || pattern.contains(u'h');
    const bool withMinutes = pattern.contains(u'm');
    const quint64 totalSeconds = span / 1000;
    const quint64 hours = totalSeconds / 3600;
    const quint64 minutes = withHours ? totalSeconds / 60 % 60 : totalSeconds / 60;
    const quint64 seconds = withHours || withMinutes ? totalSeconds % 60 : totalSeconds;

    QString out = ms < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // The backslash is the only escape here; quotes are written out, unlike in formatDateTime.
        if (c == u'\\') {
            if (i + 1 < pattern.size())
                out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        const qsizetype width = run == 1 ? 1 : 2;
        if (c == u'H' || c == u'h')
            out += padded(hours, width);
        else if (c == u'm')
            out += padded(minutes, width);
        else if (c == u's')
            out += padded(seconds, width);
        else if (c == u'f' || c == u'F')
            out += fraction(int(span % 1000), run);
        else
            out += QStringView(pattern).mid(i, run);
        i += run;
    }
    return out;
}

QString replaceTokens(const QString& format, const std::function<QString(const QString& spec)>& token)
{
    // An empty format stands for the bare value.
    return replaceEach(format.isEmpty() ? QStringView(u"{0}") : QStringView(format), token);
}

QString expandClock(const QString& text, const QDateTime& now)
{
    if (!text.contains(QLatin1String("{0")))
        return text;
    return replaceEach(text, [&now](const QString& spec) { return clockToken(spec, now); });
}

bool hasClock(const QString& text)
{
    // The quick search alone is not enough, since "{0" may never be closed.
    return text.contains(QLatin1String("{0")) && nextToken(text, 0).start >= 0;
}

// Returns how often the text needs redrawing, set by its fastest token, or 0 without a token.
// "{0:HH:mm}" gives 60000, "{0:HH:mm:ss}" 1000 and "{0:HH:mm:ss.f}" 100.
int clockRefreshMs(const QString& text)
{
    if (!text.contains(QLatin1String("{0")))
        return 0;
    Token t = nextToken(text, 0);
    if (t.start < 0)
        return 0;
    int result = 60000;
    for (; t.start >= 0; t = nextToken(text, t.end)) {
        // An empty spec counts too, because its default pattern shows seconds.
        if (t.spec.isEmpty() || t.spec.contains(u's') || t.spec.contains(u'|'))
            result = std::min(result, 1000);
        if (t.spec.contains(u'f') || t.spec.contains(u'F'))
            result = std::min(result, 100);
    }
    return result;
}

// Only a running countdown adds the time since startedAt, so nowMs must come from the same clock;
// otherwise elapsedBefore stands alone. With 4000 before, a start at 10000, now 13000 and a
// duration of 6000, the sum 7000 is held to 6000.
qint64 countdownElapsed(const CountdownState& state, qint64 nowMs)
{
    qint64 elapsed = state.elapsedBefore;
    if (state.runState == CountdownState::kRunning)
        elapsed = saturatedAdd(elapsed, std::max<qint64>(saturatedSub(nowMs, state.startedAt), 0));
    const qint64 duration = std::max<qint64>(state.duration, 0);
    return std::clamp<qint64>(elapsed, 0, duration);
}

bool countdownFinished(const CountdownState& state, qint64 nowMs)
{
    // Without this a zero duration would count as finished at once, as 0 elapsed reaches 0.
    if (state.duration < 1)
        return false;
    return countdownElapsed(state, nowMs) >= state.duration;
}

QString countdownText(const CountdownState& state, qint64 nowMs)
{
    // A finished countdown keeps showing its end value even when its run state is stopped; it then
    // depends on elapsedBefore still holding the full run.
    const bool moving = state.runState == CountdownState::kRunning || state.runState == CountdownState::kPaused
                        || state.finished;
    if (moving) {
        const qint64 elapsed = countdownElapsed(state, nowMs);
        if (state.reverse)
            return formatSpan(saturatedAdd(state.stop, elapsed), state.format);
        // The duration is the length of the run, not the first value shown: 10000 with a stop of
        // 3000 counts from 13 seconds down to 3.
        qint64 remaining = saturatedAdd(saturatedSub(std::max<qint64>(state.duration, 0), elapsed), state.stop);
        if (!state.format.contains(u'f'))
            remaining = saturatedAdd(remaining, 999) / 1000 * 1000;
        return formatSpan(remaining, state.format);
    }
    // At rest this shows the value the run begins from, or else zero.
    if (state.showWhenStopped)
        return formatSpan(state.reverse ? state.stop : saturatedAdd(state.stop, state.duration), state.format);
    return formatSpan(0, state.format);
}

// Reads seconds, minutes:seconds or hours:minutes:seconds. "1:02:03.5" builds 60, then 3720 whole
// seconds, adds 3.5 and gives 3723500. Parts may exceed 59, so "90:00" is 90 minutes; an empty or
// negative part fails, and *ms is then left alone.
bool parseHms(const QString& text, qint64* ms)
{
    const QStringList parts = text.trimmed().split(u':', Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return false;
    double whole = 0; // whole seconds of the earlier parts, in base 60
    double last = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        double value = 0;
        if (!readNumber(parts[i], &value) || value < 0)
            return false;
        if (i + 1 < parts.size())
            whole = (whole + std::trunc(value)) * 60;
        else
            last = value;
    }
    // The fraction is rounded on its own and may carry: 1.9996 gives 1000 + 1000 ms.
    const double total = (whole + std::trunc(last)) * 1000 + std::round((last - std::trunc(last)) * 1000);
    // Below 2^63 with room for the rounding of a double.
    if (!(total < 9.2e18))
        return false;
    *ms = qint64(total);
    return true;
}

// The result says whether the value was an increment at all, not whether it worked: a bad number
// also returns true, with *error set and *out untouched. "10" with "-= 2.5" gives "7.5".
bool applyIncrement(const QString& current, const QString& value, QString* out, QString* error)
{
    const QString trimmed = value.trimmed();
    const bool up = trimmed.startsWith(QLatin1String("+="));
    if (!up && !trimmed.startsWith(QLatin1String("-=")))
        return false;
    double step = 0;
    if (!readNumber(trimmed.mid(2).trimmed(), &step)) {
        if (error)
            *error = QStringLiteral("Value must be +=<number> or -=<number>.");
        return true;
    }
    double base = 0;
    const QString currentText = current.trimmed();
    // An empty field counts as 0, so "+=1" starts it at "1".
    if (!currentText.isEmpty() && !readNumber(currentText, &base)) {
        if (error)
            *error = QStringLiteral("The field text \"%1\" is not a number.").arg(current);
        return true;
    }
    if (out)
        *out = shortNumber(up ? base + step : base - step);
    return true;
}

// Each token receives the same value: "{0:F1} pts" with "3.14159" gives "3.1 pts".
QString applyDataFormat(const QString& format, const QString& value)
{
    return replaceTokens(format, [&value](const QString& spec) { return dataToken(spec, value); });
}

} // namespace tolv::titletext
