#pragma once
// The words a news setting accepts for its values: the text, trimmed and
// lower-cased, must be one of the aliases exactly (UTF-8, so Korean words
// too).
//
// Threads: pure functions; any thread.

#include <QString>

#include <initializer_list>

namespace tolv::news {

template <class Value> struct Alias {
    const char* text; // lower case, UTF-8
    Value value;
};

// *out written only when the text is one of the aliases.
template <class Value> bool parseAlias(const QString& text, std::initializer_list<Alias<Value>> aliases, Value* out)
{
    const QString word = text.trimmed().toLower();
    for (const Alias<Value>& alias : aliases) {
        if (word == QString::fromUtf8(alias.text)) {
            *out = alias.value;
            return true;
        }
    }
    return false;
}

} // namespace tolv::news
