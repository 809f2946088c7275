#pragma once
// Readers of the small value texts that several function groups share.
// Plain functions; any thread.

#include <QString>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace tolv {

// A whole decimal number of milliseconds, 0 or more, that fits a signed
// 32-bit integer, read after trimming (a leading sign or zeros allowed).
inline std::optional<int> parseMilliseconds(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

// A finite decimal number read after trimming with the plain C notation; no
// value for any other text, for infinity and for NaN.
inline std::optional<double> parseDecimal(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// parseDecimal within low..high, both included.
inline std::optional<double> parseDecimalIn(const QString& text, double low, double high)
{
    const std::optional<double> v = parseDecimal(text);
    if (!v || *v < low || *v > high)
        return std::nullopt;
    return v;
}

// A truth value, read after trimming and without regard to case: "True", "1"
// or "On" give true, "False", "0" or "Off" give false. Any other text answers
// false and leaves value as it was.
inline bool parseBoolText(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    for (const char* word : {"True", "1", "On"}) {
        if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            value = true;
            return true;
        }
    }
    for (const char* word : {"False", "0", "Off"}) {
        if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            value = false;
            return true;
        }
    }
    return false;
}

// True when the text is one of the words, ignoring case (kind words of
// AddInput, option keys).
inline bool isAnyWord(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace tolv
