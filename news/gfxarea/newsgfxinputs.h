#pragma once
// What quote card and news bar inputs put on air and into their input's news
// JSON. The claims tell the on-air coordinator which news elements a visible
// input puts on screen; they only ever add to a state, so the claims of
// several inputs add up. The input JSON carries the settings under "newsBar"
// or "quote" (by the input's type) in the input's "newsGraphics" preset
// element; reading it never fails: a bad object leaves the input as it was,
// and a quote's "imageFile" reads no file.
//
// Threads: pure functions; any thread.

#include "news/core/coordinator.h"

#include <QJsonObject>

namespace tolv {

struct InputItem;

namespace news {

// A visible news bar's claims: its ticker, the top band's programme bug,
// topic and channel bug (the live chip counts as a channel bug) with their
// measured widths, the headline (when in, and on the programme only when
// approved) with its lines, placement and row, and its breaking state.
void addNewsBarClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// A visible quote card's claims: the full-frame quote, or its box as a text
// box region; on the programme, whether steps are still to come.
void addQuoteClaims(const InputItem& input, const ClaimContext& context, OnAirState& state);
// Adds (or replaces) "newsBar" or "quote" with the input's settings.
void addInputGraphicsJson(const InputItem& input, QJsonObject& json);
// Reads "newsBar" or "quote" back over the defaults: on success the whole
// settings value is replaced, its runtime fields starting afresh.
void readInputGraphicsJson(const QJsonObject& json, InputItem& input);

} // namespace news
} // namespace tolv
