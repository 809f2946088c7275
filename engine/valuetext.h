#pragma once
// Readers of the small value texts that several function groups share.
// Plain functions; any thread.

#include <QString>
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

} // namespace tolv
