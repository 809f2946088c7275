/*
 * Turns version text into comparable lists and orders them. Text passes through one regular
 * expression into Version::parse, which fills the number and identifier lists; the two
 * text-printing methods rebuild strings from those lists. The text overload of compareVersions
 * parses both sides and settles validity first, so the list overload it then calls sees two valid
 * versions.
 */
#include "update/version.h"

#include <QtCore/QRegularExpression>

namespace tolv::update {

namespace {

const QRegularExpression& grammar()
{
    // Built on the first call and shared afterwards. The nine-digit limit keeps each number at
    // 999999999 or less, so toUInt in parse cannot overflow 32 bits.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,9}(?:\\.[0-9]{1,9}){0,3})(?:-([0-9A-Za-z]+(?:\\.[0-9A-Za-z]+)*))?$"));
    return pattern;
}

int sign(qint64 difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Only all-digit identifiers compare by value: "10" is above "9", but "rc10" is below "rc9"
// because words compare character by character. Digits too large for 64 bits fail the conversion
// and rank as a word.
int compareIdentifiers(const QString& a, const QString& b)
{
    bool aNumber = false;
    bool bNumber = false;
    const quint64 aValue = a.toULongLong(&aNumber, 10);
    const quint64 bValue = b.toULongLong(&bNumber, 10);
    if (aNumber && bNumber)
        return aValue < bValue ? -1 : (aValue > bValue ? 1 : 0);
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return sign(a.compare(b, Qt::CaseInsensitive));
}

} // namespace

Version Version::parse(const QString& text)
{
    Version version;
    const QRegularExpressionMatch match = grammar().match(text.trimmed());
    if (!match.hasMatch())
        return version;
    const QStringList numbers = match.captured(1).split(QLatin1Char('.'));
    for (const QString& number : numbers)
        version.parts.append(number.toUInt());
    if (match.hasCaptured(2) && !match.captured(2).isEmpty())
        version.preRelease = match.captured(2).split(QLatin1Char('.'));
    version.valid = true;
    return version;
}

QString Version::numeric() const
{
    QStringList numbers;
    for (const quint32 part : parts)
        numbers.append(QString::number(part));
    // Pads but never cuts: four numbers stay four.
    while (numbers.size() < 3)
        numbers.append(QStringLiteral("0"));
    return numbers.join(QLatin1Char('.'));
}

QString Version::toString() const
{
    if (!valid)
        return QString();
    QStringList numbers;
    for (const quint32 part : parts)
        numbers.append(QString::number(part));
    // Numbers are printed from their values, so "1.02" comes back as "1.2".
    QString text = numbers.join(QLatin1Char('.'));
    if (!preRelease.isEmpty())
        text += QLatin1Char('-') + preRelease.join(QLatin1Char('.'));
    return text;
}

int compareVersions(const Version& a, const Version& b)
{
    const qsizetype count = qMax(a.parts.size(), b.parts.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 x = a.parts.value(i, 0);
        const quint32 y = b.parts.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Reached only when all numbers are equal.
    if (a.preRelease.isEmpty() || b.preRelease.isEmpty()) {
        if (a.preRelease.isEmpty() == b.preRelease.isEmpty())
            return 0;
        return a.preRelease.isEmpty() ? 1 : -1;
    }
    const qsizetype pairs = qMin(a.preRelease.size(), b.preRelease.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        const int order = compareIdentifiers(a.preRelease.at(i), b.preRelease.at(i));
        if (order != 0)
            return order;
    }
    // All shared identifiers are equal here: "rc" against "rc.1" gives 1 - 2, so -1.
    return sign(a.preRelease.size() - b.preRelease.size());
}

int compareVersions(const QString& a, const QString& b)
{
    const Version x = Version::parse(a);
    const Version y = Version::parse(b);
    if (x.valid != y.valid)
        return x.valid ? 1 : -1;
    // Both flags are equal by now, so testing one covers both.
    if (!x.valid)
        return 0;
    return compareVersions(x, y);
}

} // namespace tolv::update
