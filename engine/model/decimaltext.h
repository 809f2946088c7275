#pragma once
// The decimal number readers that the record rules below the engine and the
// function groups above it share. Plain functions; any thread.

#include <QString>
#include <cmath>
#include <optional>

namespace tolv {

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

} // namespace tolv
