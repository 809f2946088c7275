#pragma once
// What quote card and news bar inputs put on air and into their input's news
// JSON, as stand-ins until the news bar and quote card runtime lands: they
// claim nothing on screen, add no JSON and read none back.
//
// Threads: pure functions; any thread.

#include "news/coordinator.h"

#include <QJsonObject>

namespace tolv {

struct InputItem;

namespace news {

// A visible news bar's claims (ticker, top band, headline): none yet.
void addNewsBarClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// A visible quote card's claims (full-frame quote or its box): none yet.
void addQuoteClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// Adds "newsBar" or "quote" with the input's settings: nothing yet.
void addInputGraphicsJson(const InputItem& input, QJsonObject& json);
// Reads "newsBar" or "quote" back: nothing yet.
void readInputGraphicsJson(const QJsonObject& json, InputItem& input);

} // namespace news
} // namespace tolv
