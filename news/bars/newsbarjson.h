#pragma once
// The JSON form of a news bar's stored settings: the "newsBar" value of an
// input's graphics JSON in presets, the Json of AddInput, the value of the
// functions that set several fields at once, and what the editors exchange
// with the engine. The runtime fields are never written.
//
// Threads: pure functions; any thread.

#include "engine/model/news/newsbarsettings.h"

#include <QJsonObject>
#include <QString>

namespace tolv::news {

// Every key ("palette" is only read): the ticker's clock as its fixed time
// when one is set, colours as "#rrggbb" or "none" for the overridden ones
// only.
QJsonObject newsBarToJson(const NewsBarSettings& settings);
// Reads object over base: absent keys keep the base's values (runtime fields
// included) and current is clamped to the headline list. All or nothing:
// false with the first bad key's message in *error (when given) and *out
// untouched, also when out and base are one object. Unreadable headline or
// ticker lines and cities without a name are skipped; weather seconds and
// refresh and the numbers of feed and news items are clamped.
bool newsBarFromJson(const QJsonObject& object, NewsBarSettings* out, const NewsBarSettings& base, QString* error);

} // namespace tolv::news
