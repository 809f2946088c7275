/*
 * Supplies one constant closed replay state for every engine and formats replay times, event ids
 * and speeds as text.
 */
#include "api/replaystate.h"

#include <QtCore/QDateTime>

#include <cmath>

namespace tolv {

const ReplayState& replayState(const Engine&)
{
    static const ReplayState closed;
    return closed;
}

namespace replay {

QString formatTimecode(qint64 msSinceEpoch)
{
    if (msSinceEpoch == 0)
        return QStringLiteral("0001-01-01T00:00:00");
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime();
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const int ms = time.time().msec();
    if (ms != 0) {
        QString digits = QStringLiteral("%1").arg(ms, 3, 10, QLatin1Char('0'));
        // 50 ms is padded to "050" and ends as "05", 500 ms as "5"; ms is not zero here, so a
        // digit is left to stop the loop.
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return text;
}

QString eventIdText(int id, int digits)
{
    // The width is a minimum: with 4 digits, 7 becomes "0007" and 12345 stays whole.
    return QStringLiteral("%1").arg(id < 0 ? 0 : id, digits == 3 ? 3 : 4, 10, QLatin1Char('0'));
}

QString speedText(double speed)
{
    if (speed < 0.0)
        return QStringLiteral("--");
    return QString::number(qRound64(speed * 100.0)) + u'%';
}

} // namespace replay

} // namespace tolv
