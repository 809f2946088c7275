#pragma once
// Readers of the small value texts that several function groups share (the
// decimal numbers with the record rules below the engine).
// Plain functions; any thread.

#include "engine/model/decimaltext.h"

#include <QString>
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
