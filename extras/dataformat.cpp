/*
 * Turns a data cell's text into the text shown, by format and type. formatDataValue() settles the
 * type, then has replaceTokens() call formatOne() for the tokens, which passes spec and value to
 * the number, milliseconds or date formatter. Each of these first parses the value and returns it
 * unchanged when that fails, so bad data stays visible. Number specs split again into standard
 * letters and custom patterns. No state lasts between calls except constant tables built on first
 * use.
 */
#include "extras/dataformat.h"

#include "engine/model/titles/titletext.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tolv::extras {

const QStringList& dataFormatTypes()
{
    static const QStringList types{QStringLiteral("Text"), QStringLiteral("Number"), QStringLiteral("Milliseconds"),
                                   QStringLiteral("DateTime")};
    return types;
}

namespace {

enum class Type { Text, Number, Milliseconds, DateTime };

// The trimmed value as a finite number: C notation first, then the default
// locale's.
bool readNumber(const QString& value, double* x)
{
    // "1.5" reads the same under every locale, because the C reading wins; "1,5" fails there and
    // is left to the default locale.
    const QString text = value.trimmed();
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok)
        number = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return false;
    *x = number;
    return true;
}

// Digits of a whole, non-negative number in base 16 (exact for every double).
QString hexDigits(double whole)
{
    if (whole < 1)
        return QStringLiteral("0");
    QString digits;
    // Takes the lowest digit first and prepends it: 255 gives 15 ("f"), then (255 - 15) / 16 = 15
    // gives the second "f". Removing the digit before dividing keeps the quotient whole.
    while (whole >= 1) {
        const double digit = std::fmod(whole, 16.0);
        digits.prepend(QLatin1Char("0123456789abcdef"[int(digit)]));
        whole = (whole - digit) / 16.0;
    }
    return digits;
}

// "," between groups of three digits, counted from the right.
QString grouped(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // In "1234567" a comma goes before index 1 (six digits left) and index 4 (three left),
        // giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// Scientific notation rewritten with a signed exponent of three digits at least.
QString scientific(double x, char letter, int precision)
{
    // 1234.5 with "E" and precision 2 comes as "1.23E+03" and leaves as "1.23E+003".
    const QString text = QString::number(x, letter, precision);
    qsizetype at = -1;
    for (qsizetype i = 1; i < text.size() && at < 0; ++i) {
        if (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))
            at = i;
    }
    if (at < 0)
        return text;
    QStringView exponent = QStringView(text).mid(at + 1);
    QChar sign = QLatin1Char('+');
    if (!exponent.isEmpty() && (exponent.front() == QLatin1Char('+') || exponent.front() == QLatin1Char('-'))) {
        sign = exponent.front();
        exponent = exponent.mid(1);
    }
    return text.left(at) + QLatin1Char(letter) + sign + exponent.toString().rightJustified(3, QLatin1Char('0'));
}

// A pattern such as "#,##0.00" between a prefix and a suffix.
QString customNumber(double x, const QString& spec)
{
    // The percent sign may stand anywhere in the spec and is still printed as part of the prefix
    // or suffix: "0.0%" shows 0.256 as "25.6%".
    if (spec.contains(QLatin1Char('%')))
        x *= 100;
    qsizetype start = -1;
    for (qsizetype i = 0; i < spec.size() && start < 0; ++i) {
        if (spec.at(i) == QLatin1Char('0') || spec.at(i) == QLatin1Char('#'))
            start = i;
    }
    if (start < 0)
        return spec;
    // Only the first unbroken run of pattern characters takes the number; a "0" or "#" after any
    // other character is printed as plain suffix text.
    qsizetype end = start;
    while (end < spec.size() && QStringView(u"0#,.").contains(spec.at(end)))
        ++end;
    const QStringView numeric = QStringView(spec).mid(start, end - start);
    const qsizetype point = numeric.indexOf(QLatin1Char('.'));
    const QStringView integerPart = point < 0 ? numeric : numeric.left(point);
    const QStringView fractionPart = point < 0 ? QStringView() : numeric.mid(point + 1);
    const int zeros = int(fractionPart.count(QLatin1Char('0')));
    const int hashes = int(fractionPart.count(QLatin1Char('#')));
    const int integerZeros = int(integerPart.count(QLatin1Char('0')));

    // Rounds to the most decimals allowed, then drops trailing zeros down to the count of "0"
    // places: 2.5 through "0.0##" is "2.500", then "2.5". The sign is left out here and added
    // last.
    const QString fixed = QString::number(std::abs(x), 'f', zeros + hashes);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString integerDigits = dot < 0 ? fixed : fixed.left(dot);
    QString fractionDigits = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (fractionDigits.size() > zeros && fractionDigits.endsWith(QLatin1Char('0')))
        fractionDigits.chop(1);
    // Without a "0" before the point, a lone zero is dropped: "#.##" shows 0.5 as ".5".
    if (integerDigits == QLatin1String("0") && integerZeros == 0)
        integerDigits.clear();
    // Padding must come before grouping so that the added zeros are grouped too: "0,000" shows 7
    // as "0,007".
    integerDigits = integerDigits.rightJustified(integerZeros, QLatin1Char('0'));
    if (integerPart.contains(QLatin1Char(',')))
        integerDigits = grouped(integerDigits);

    QString number = integerDigits;
    if (!fractionDigits.isEmpty())
        number += QLatin1Char('.') + fractionDigits;
    // A pattern of "#" alone would otherwise show zero as nothing.
    if (number.isEmpty())
        number = QStringLiteral("0");
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // A value that rounds to zero gets no minus: -0.001 through "0.00" is "0.00". The minus
    // follows the prefix, so "$0" shows -5 as "$-5".
    if (x < 0 && number.contains(nonZero))
        number.prepend(QLatin1Char('-'));
    return spec.left(start) + number + spec.mid(end);
}

QString formatNumber(const QString& spec, const QString& value)
{
    double x = 0;
    if (!readNumber(value, &x))
        return value;
    if (spec.isEmpty())
        return QString::number(x, 'g', 15);
    // "F2" is a standard format, while "0.00" does not match and goes to customNumber().
    static const QRegularExpression standard(QStringLiteral("^([FfNnDdPpCcEeGgXx])([0-9]{0,2})$"));
    const QRegularExpressionMatch match = standard.match(spec);
    if (!match.hasMatch())
        return customNumber(x, spec);
    const QChar letter = spec.at(0);
    const bool hasPrecision = match.capturedLength(2) > 0;
    // -1 marks a missing precision, which the cases below replace by their own default; an
    // explicit 0, as in "F0", is kept apart from it.
    const int precision = hasPrecision ? match.capturedView(2).toInt() : -1;
    const int decimals = hasPrecision ? precision : 2;
    switch (letter.toUpper().toLatin1()) {
    case 'F':
        return QString::number(x, 'f', decimals);
    case 'N': {
        // Qt's C locale leaves out group separators by default. Resetting the options brings them
        // back, so 1234.5 shows as "1,234.50" whatever the process locale is.
        static const QLocale separated = [] {
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::DefaultNumberOptions);
            return c;
        }();
        return separated.toString(x, 'f', decimals);
    }
    case 'P':
        return QString::number(x * 100, 'f', decimals) + QLatin1String(" %");
    case 'C': {
        const QLocale locale;
        return locale.toCurrencyString(x, locale.currencySymbol(), decimals);
    }
    case 'D': {
        const double whole = std::round(x);
        QString digits = QString::number(std::abs(whole), 'f', 0);
        // Pads the digits before the sign is added, so "D3" shows -7 as "-007".
        if (precision > 0)
            digits = digits.rightJustified(precision, QLatin1Char('0'));
        return whole < 0 ? QLatin1Char('-') + digits : digits;
    }
    case 'X': {
        const double whole = std::round(x);
        QString digits = hexDigits(std::abs(whole));
        if (letter == QLatin1Char('X'))
            digits = digits.toUpper();
        if (whole < 0)
            digits.prepend(QLatin1Char('-'));
        return digits.rightJustified(std::max(precision, 0), QLatin1Char('0'));
    }
    case 'E':
        return scientific(x, letter == QLatin1Char('e') ? 'e' : 'E', hasPrecision ? precision : 6);
    default: // G
        // Both a missing precision and "G0" mean 15 digits here.
        return QString::number(x, 'g', precision >= 1 ? precision : 15);
    }
}

QString formatMilliseconds(const QString& spec, const QString& value)
{
    double x = 0;
    if (!readNumber(value, &x))
        return value;
    QString pattern = spec.isEmpty() ? QStringLiteral("hh:mm:ss") : spec;
    // Drops the escapes first, so "hh\:mm" becomes "hh:mm" and then "HH:mm".
    pattern.remove(QLatin1Char('\\'));
    pattern.replace(QLatin1String("hh"), QLatin1String("HH"));
    // Halves away from zero; held inside what 64 bits of milliseconds hold.
    constexpr double kLimit = 9.2e18;
    // The clamp must come before the cast, since converting a double outside the range of qint64
    // is undefined; 1e19 is held at 9.2e18.
    const qint64 ms = qint64(std::clamp(std::round(x), -kLimit, kLimit));
    return titletext::formatSpan(ms, pattern);
}

// The trimmed value as a date and time; invalid when no reading fits.
QDateTime readDateTime(const QString& value)
{
    const QString text = value.trimmed();
    // The first reading that fits wins, so the order decides ambiguous texts. Day-first patterns
    // stand before month-first ones: "03/04/2024" is 3 April, while "12/25/2024" has no month 25
    // and falls through to "M/d/yyyy". A time alone gets Qt's default date, 1 January 1900.
    for (Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate, Qt::RFC2822Date}) {
        const QDateTime read = QDateTime::fromString(text, format);
        if (read.isValid())
            return read;
    }
    static const QStringList patterns{
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("yyyy/MM/dd HH:mm:ss"),
        QStringLiteral("yyyy/MM/dd"),
        QStringLiteral("dd/MM/yyyy HH:mm:ss"),
        QStringLiteral("dd/MM/yyyy HH:mm"),
        QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"),
        QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy"),
        QStringLiteral("HH:mm:ss"),
        QStringLiteral("HH:mm"),
    };
    for (const QString& pattern : patterns) {
        const QDateTime read = QDateTime::fromString(text, pattern);
        if (read.isValid())
            return read;
        const QDate date = QDate::fromString(text, pattern);
        // startOfDay() gives the first moment that exists on that day, even where a clock change
        // skips midnight.
        if (date.isValid())
            return date.startOfDay();
    }
    return QDateTime();
}

QString formatDate(const QString& spec, const QString& value)
{
    const QDateTime dateTime = readDateTime(value);
    if (!dateTime.isValid())
        return value;
    const QLocale locale;
    // These single letters are taken before the pattern formatter sees them, so "d" alone is a
    // short date and not a day number. Unlike the number letters, case matters: "d" and "D"
    // differ.
    if (spec.isEmpty() || spec == QLatin1String("G") || spec == QLatin1String("g"))
        return locale.toString(dateTime, QLocale::ShortFormat);
    if (spec == QLatin1String("d"))
        return locale.toString(dateTime.date(), QLocale::ShortFormat);
    if (spec == QLatin1String("D"))
        return locale.toString(dateTime.date(), QLocale::LongFormat);
    if (spec == QLatin1String("t"))
        return locale.toString(dateTime.time(), QLocale::ShortFormat);
    if (spec == QLatin1String("T"))
        return locale.toString(dateTime.time(), QLocale::LongFormat);
    return titletext::formatDateTime(spec, dateTime);
}

QString formatOne(Type type, const QString& spec, const QString& value)
{
    switch (type) {
    case Type::Number:
        return formatNumber(spec, value);
    case Type::Milliseconds:
        return formatMilliseconds(spec, value);
    case Type::DateTime:
        return formatDate(spec, value);
    case Type::Text:
        break;
    }
    return value;
}

} // namespace

QString formatDataValue(const QString& format, const QString& type, const QString& value)
{
    const QString word = type.trimmed();
    if (word.isEmpty() || word.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0)
        return titletext::applyDataFormat(format, value);
    // Stays Text for an unknown word, so a mistyped type shows the raw value in the tokens.
    Type kind = Type::Text;
    if (word.compare(QLatin1String("Number"), Qt::CaseInsensitive) == 0)
        kind = Type::Number;
    else if (word.compare(QLatin1String("Milliseconds"), Qt::CaseInsensitive) == 0)
        kind = Type::Milliseconds;
    else if (word.compare(QLatin1String("DateTime"), Qt::CaseInsensitive) == 0)
        kind = Type::DateTime;

    // The value is formatted anew for each token, so one format can show it twice: as Number,
    // "{0:F1} / {0:F3}" turns 2 into "2.0 / 2.000".
    return titletext::replaceTokens(format,
                                    [kind, &value](const QString& spec) { return formatOne(kind, spec, value); });
}

} // namespace tolv::extras
