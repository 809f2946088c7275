/*
 * Parses and checks short call texts: whole numbers, switch words, Mix lists and IP addresses. The
 * parsers build their result in a local or write it last, so their output stays untouched when
 * they answer false.
 */
#include "extras/extrashelpers.h"

#include <QRegularExpression>

namespace tolv::extras {

bool readInteger(const QString& text, int* value)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return false;
    bool ok = false;
    // The pattern does not limit the length, so toInt catches overflow: "2147483648" matches but
    // does not fit.
    const int number = trimmed.toInt(&ok, 10);
    if (!ok)
        return false;
    *value = number;
    return true;
}

bool readSwitch(const QString& text, bool current, bool* on)
{
    const QString word = text.trimmed();
    auto is = [&word](const char* name) { return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (word.isEmpty())
        *on = !current;
    else if (is("On") || is("True"))
        *on = true;
    else if (is("Off") || is("False"))
        *on = false;
    else
        return false;
    return true;
}

bool parseMixList(const QString& text, quint32* mask, QString* error)
{
    quint32 bits = 0;
    // Empty parts are dropped, so "0,,3" gives bits 0 and 3, mask 9, while "," leaves no parts and
    // fails. A repeated number sets the same bit again.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    bool ok = !parts.isEmpty();
    for (const QString& part : parts) {
        int number = -1;
        if (!readInteger(part, &number) || number < 0 || number > 15) {
            ok = false;
            break;
        }
        bits |= 1u << number;
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("Mix must be 0 (main) or Mix input numbers 1-15, e.g. 0,1.");
        return false;
    }
    *mask = bits;
    return true;
}

bool isIpAddress(const QString& text)
{
    static const QRegularExpression ipv4(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:]+$"));
    const QString trimmed = text.trimmed();
    if (const QRegularExpressionMatch match = ipv4.match(trimmed); match.hasMatch()) {
        for (int i = 1; i <= 4; ++i) {
            if (match.capturedView(i).toInt() > 255)
                return false;
        }
        return true;
    }
    // The colon count keeps plain hexadecimal words such as "cafe" from passing.
    return trimmed.count(QLatin1Char(':')) >= 2 && ipv6.match(trimmed).hasMatch();
}

} // namespace tolv::extras
