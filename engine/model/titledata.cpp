/*
 * Works out how far a countdown has run and turns spans, dates and cell values into text. It keeps
 * no state between calls: countdown times come in as arguments, and only formatDateTime reads
 * something global, the default locale. applyDataFormat is replaceTokens with a callback that
 * ignores the spec. formatSpan first splits the span by the letters the pattern contains, then
 * walks the pattern once to write it.
 */
#include "engine/model/titledata.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace tolv::titletext {

qint64 countdownElapsed(const CountdownState& state, qint64 nowMs)
{
    qint64 elapsed = state.elapsedBefore;
    // Only a running state adds the time since startedAt; otherwise elapsedBefore stands alone. A
    // clock before the start adds 0.
    if (state.runState == CountdownState::kRunning)
        elapsed += std::max<qint64>(nowMs - state.startedAt, 0);
    // std::clamp needs its upper bound not below the lower one, so a negative duration counts as
    // 0.
    const qint64 duration = std::max<qint64>(state.duration, 0);
    return std::clamp<qint64>(elapsed, 0, duration);
}

bool countdownFinished(const CountdownState& state, qint64 nowMs)
{
    if (state.duration < 1)
        return false;
    return countdownElapsed(state, nowMs) >= state.duration;
}

QString replaceTokens(const QString& format, const std::function<QString(const QString& spec)>& token)
{
    // The captured spec is empty for both "{0}" and "{0:}". Specs cannot contain braces.
    static const QRegularExpression pattern(QStringLiteral("\\{0(?::([^{}]*))?\\}"));
    const QString text = format.isEmpty() ? QStringLiteral("{0}") : format;
    QString out;
    qsizetype copied = 0;
    // Matching runs over the original text, so tokens inside inserted text are not expanded.
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(copied, match.capturedStart() - copied);
        out += token(match.captured(1));
        copied = match.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString applyDataFormat(const QString& format, const QString& value)
{
    return replaceTokens(format, [&value](const QString&) { return value; });
}

namespace {

// n at least `width` digits wide.
QString padded(quint64 n, qsizetype width)
{
    return QString::number(n).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString formatSpan(qint64 ms, const QString& pattern)
{
    // The magnitude as unsigned, so that the most negative span has one too.
    const quint64 span = ms < 0 ? quint64(0) - quint64(ms) : quint64(ms);
    const bool withHours = pattern.contains(QLatin1Char('H')) || pattern.contains(QLatin1Char('h'));
    const bool withMinutes = pattern.contains(QLatin1Char('m'));
    const quint64 totalSeconds = span / 1000;
    const quint64 hours = totalSeconds / 3600;
    // With hours, 3725 s gives 2 minutes; without, 62.
    const quint64 minutes = withHours ? totalSeconds / 60 % 60 : totalSeconds / 60;
    const quint64 seconds = withHours || withMinutes ? totalSeconds % 60 : totalSeconds;
    // Always seven digits, so that up to seven can be cut from the left.
    const QString fraction = padded(span % 1000, 3) + QLatin1String("0000");

    QString out = ms < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash at the end of the pattern writes nothing.
            if (i + 1 < pattern.size())
                out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        const qsizetype width = run == 1 ? 1 : 2;
        if (c == QLatin1Char('H') || c == QLatin1Char('h'))
            out += padded(hours, width);
        else if (c == QLatin1Char('m'))
            out += padded(minutes, width);
        else if (c == QLatin1Char('s'))
            out += padded(seconds, width);
        else if (c == QLatin1Char('f') || c == QLatin1Char('F'))
            out += fraction.left(std::min<qsizetype>(run, 7));
        else
            out += pattern.mid(i, run);
        i += run;
    }
    return out;
}

QString formatDateTime(const QString& pattern, const QDateTime& dateTime)
{
    return QLocale().toString(dateTime, pattern);
}

} // namespace tolv::titletext
